import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// The check of a file item while its pane selects several items: ticked when the item is selected.
Label {
    required property FileItemDelegate fileItem

    visible: fileItem.pane !== null && fileItem.pane.MultipleSelection
    text: fileItem.selected ? "\ue834" : "\ue835" // check_box, check_box_outline_blank
    font.family: Theme.iconFont
    color: fileItem.selected ? fileItem.Universal.accent : fileItem.Universal.foreground
    opacity: fileItem.selected ? 1 : 0.55
    Accessible.ignored: true
}
