import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One line of text under a prompt.
FocusScope {
    id: root
    required property QtObject dialog

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.spacing

        Label {
            text: root.dialog.Prompt
            visible: text.length > 0
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            objectName: "IBoxEdit"
            focus: true
            text: root.dialog.Value
            placeholderText: root.dialog.Hint
            selectByMouse: true
            inputMethodHints: Qt.ImhNoPredictiveText
            implicitHeight: Theme.touchTarget
            Accessible.name: root.dialog.Prompt.length > 0 ? root.dialog.Prompt : root.dialog.Title
            Layout.fillWidth: true
            onTextChanged: root.dialog.Text = text
        }
        Label {
            objectName: "IBoxReason"
            text: root.dialog.Reason
            visible: text.length > 0
            wrapMode: Text.Wrap
            color: "#9a4d00" // as the rename dialog's warning
            Layout.fillWidth: true
        }
    }
}
