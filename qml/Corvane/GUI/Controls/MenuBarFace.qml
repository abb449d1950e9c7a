import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// The face of MenuBarButton and MenuBarToggle: the command's icon over its label, a drop target, and
// the caption of an accepted drag above it.
ToolButton {
    id: button
    required property QtObject control
    readonly property QtObject command: control.menuCommand
    property bool toggle: false

    enabled: command !== null && command.MenuEnabled
    checked: toggle && control.checked
    padding: 4
    implicitWidth: Math.max(Theme.touchTarget + Theme.spacing * 2, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget + 8, implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.TabFocus

    Accessible.name: command ? command.MenuLabel : ""
    Accessible.role: toggle ? Accessible.CheckBox : Accessible.Button
    Accessible.checkable: toggle
    Accessible.checked: checked
    ToolTip.text: Accessible.name
    ToolTip.visible: hovered && !Theme.mobile
    ToolTip.delay: 600

    readonly property color ink: enabled ? Universal.foreground : Universal.baseLowColor

    contentItem: Column {
        spacing: 2
        Item {
            width: Theme.iconSize
            height: Theme.iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                anchors.centerIn: parent
                visible: text !== ""
                text: button.control.IconGlyph
                font.family: Theme.iconFont
                font.pixelSize: Theme.iconSize
                Accessible.ignored: true
                color: button.ink
            }
            Image {
                // Small package pictures, read again rather than cached: a cached picture's texture would
                // outlive the view that showed it, until the window closes.
                cache: false
                anchors.fill: parent
                visible: source != ""
                source: button.control.IconSource
                sourceSize: Qt.size(width, height)
                fillMode: Image.PreserveAspectFit
                opacity: button.enabled ? 1 : 0.4
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Theme.touchTarget * 2)
            text: button.command ? button.command.MenuLabel : ""
            font.pixelSize: 11
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: button.ink
        }
    }

    // The page colours the button while an accepted drag hovers over it.
    Rectangle {
        anchors.fill: parent
        z: -1
        color: button.control.background
    }

    DragCaption {
        anchors.bottom: parent.top
        anchors.bottomMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        paddingX: 6
        paddingY: 3
        text: button.control.DragCaption
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => button.control.RaiseDragEnter(drag)
        onPositionChanged: drag => button.control.RaiseDragOver(drag)
        onExited: button.control.RaiseDragLeave()
        onDropped: drop => button.control.RaiseDrop(drop)
    }

    onClicked: control.Click()
}
