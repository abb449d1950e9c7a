import QtQuick

// A dialog whose content is the markup of a dialog object (the input box, the rename list); the
// presenter places that markup into the content item.
DialogView {
    id: view
    required property QtObject dialog

    // The primary button comes first; it follows what the dialog accepts.
    function commandEnabled(index) { return index !== 0 || (view.dialog !== null && view.dialog.IsPrimaryButtonEnabled) }

    contentItem: FocusScope {
        objectName: "ContentHost"
        focus: true
    }
}
