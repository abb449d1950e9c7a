import QtQuick
import QtQuick.Dialogs

// The desktop's folder dialog for one pick; the picker gets the folder, or nothing on cancel.
FolderDialog {
    required property QtObject picker
    title: Strings.get("FolderPicker/Title")
    modality: Qt.WindowModal
    onAccepted: picker.Done(selectedFolder)
    onRejected: picker.Done("")
}
