import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One text box per entry of the rename request, under a warning when an entry has a virtual name.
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
            objectName: "WarnText"
            visible: root.dialog.WarnMessage
            text: Strings.get("RenameDialog/Warning")
            wrapMode: Text.Wrap
            color: "#9a4d00"
            Layout.fillWidth: true
        }

        ListView {
            id: list
            objectName: "ListRoot"
            focus: true
            clip: true
            model: root.dialog.RenameModel
            spacing: Theme.spacing / 2
            boundsBehavior: Flickable.StopAtBounds
            implicitHeight: Math.min(contentHeight, 5 * (Theme.touchTarget + spacing))
            Layout.fillWidth: true
            onActiveFocusChanged: if (activeFocus) root.dialog.ListRoot_GotFocus()

            delegate: ItemDelegate {
                id: entry
                required property int index
                required property string name
                required property string originalName
                required property string nameProblem
                required property var model

                width: ListView.view.width
                padding: 0
                focusPolicy: Qt.NoFocus
                Accessible.name: entry.originalName
                onClicked: root.dialog.ListView_ItemClick(index)

                contentItem: ColumnLayout {
                    spacing: 0
                    TextField {
                        text: entry.name
                        selectByMouse: true
                        inputMethodHints: Qt.ImhNoPredictiveText
                        implicitHeight: Theme.touchTarget
                        Accessible.name: entry.originalName
                        Layout.fillWidth: true
                        onTextChanged: entry.model.name = text
                        onActiveFocusChanged: if (activeFocus) root.dialog.TextBox_GotFocus(this, entry.index)
                    }
                    // Why this name can not be taken.
                    Label {
                        objectName: "NameProblem"
                        text: entry.nameProblem
                        visible: text.length > 0
                        wrapMode: Text.Wrap
                        color: "#9a4d00"
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
