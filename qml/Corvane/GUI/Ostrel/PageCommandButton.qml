import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// A page command as a bar button: its symbol over its label; a click runs it. Flat unless it is the
// highlighted (default) command.
Button {
    id: button
    required property QtObject command

    text: command.MenuLabel
    flat: !highlighted
    enabled: command.MenuEnabled
    focusPolicy: Qt.TabFocus
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.spacing / 2
    // In a command bar the buttons share the width on a phone, and are of one width on a desktop.
    Layout.fillWidth: Theme.mobile
    Layout.preferredWidth: Theme.mobile ? 1 : 112
    Accessible.name: text
    // The accent colour is dark: white text on it.
    Universal.foreground: highlighted && enabled ? "#FFFFFF" : Universal.baseHighColor

    contentItem: ColumnLayout {
        spacing: 2
        Label {
            text: Theme.glyph(button.command.MenuIcon.symbol)
            visible: text.length > 0
            font.family: Theme.iconFont
            font.pixelSize: Theme.iconSize
            Accessible.ignored: true
            color: button.Universal.foreground
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: button.text
            font.pixelSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: button.Universal.foreground
            Layout.fillWidth: true
        }
    }

    onClicked: command.Execute(null)
}
