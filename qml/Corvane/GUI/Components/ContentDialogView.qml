import QtQuick
import QtQuick.Controls

// A dialog whose content is the markup of a dialog object (the input box, the rename list); the
// presenter places that markup into the content item.
Dialog {
    id: view
    required property QtObject presenter
    required property QtObject dialog
    required property var commands
    required property int defaultIndex

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, Theme.dialogWidth)
    height: Math.min(implicitHeight, parent.height - 2 * Theme.margin)
    padding: Theme.margin
    exit: null

    contentItem: FocusScope {
        objectName: "ContentHost"
        focus: true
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
        // The primary button comes first; it follows what the dialog accepts.
        isEnabled: function (index) { return index !== 0 || (view.dialog !== null && view.dialog.IsPrimaryButtonEnabled) }
    }

    onClosed: presenter.ViewClosed(view)
}
