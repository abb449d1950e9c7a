import QtQuick
import QtQuick.Controls

// A notice or a question: a title, a text and one button per command.
Dialog {
    id: view
    required property QtObject presenter
    required property var commands
    required property int defaultIndex
    property string text

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, Theme.dialogWidth)
    height: Math.min(implicitHeight, parent.height - 2 * Theme.margin)
    padding: Theme.margin
    exit: null

    contentItem: ScrollView {
        id: scroll
        clip: true
        contentWidth: availableWidth
        Label {
            objectName: "DialogText"
            width: scroll.availableWidth
            text: view.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    header: DialogTitle {
        text: view.title
        visible: text.length > 0
    }

    footer: DialogFooter {
        presenter: view.presenter
        view: view
        commands: view.commands
        defaultIndex: view.defaultIndex
    }

    onClosed: presenter.ViewClosed(view)
}
