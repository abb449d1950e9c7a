import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The program's window: a bar with the back button and the title, and the root frame's StackView.
// A page with a bar of its own (ownBar: true) shows the back button there, and the window's bar hides.
ApplicationWindow {
    id: window
    required property QtObject shell

    width: Theme.mobile ? 360 : 1024
    height: 640
    title: shell.Title
    Universal.theme: Universal.Light
    Universal.accent: Universal.Cobalt

    header: ToolBar {
        visible: window.shell.BackButtonVisible && !(stack.currentItem && stack.currentItem.ownBar === true)
        implicitHeight: Theme.touchTarget
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "BtnBack"
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                font.family: Theme.iconFont
                font.pixelSize: Theme.iconSize
                text: "\ue5c4" // arrow_back
                Accessible.name: Strings.get("Shell_BtnBack/ToolTip")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: window.shell.BackButton_Click()
            }
            Label {
                text: window.shell.Title
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 18
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
            }
        }
    }

    StackView {
        id: stack
        objectName: "RootStack"
        anchors.fill: parent

        // StackView's own push and pop are JavaScript functions; C++ calls these, without transitions.
        function pushItem(item) {
            return push(item, {}, StackView.Immediate)
        }
        function popItem() {
            return pop(StackView.Immediate)
        }
        function clearItems() {
            clear(StackView.Immediate)
        }
    }
}
