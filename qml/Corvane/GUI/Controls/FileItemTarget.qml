import QtQuick

// What every item of a file view is besides its face: a drop target of its own (a folder takes
// items into itself). (The drag of items out of the view is the item's own handler: a handler on an
// item over it would take the item's clicks away. The right tap is the view's: FileViewPointer.)
Item {
    id: target
    required property QtObject fbv
    required property int row

    anchors.fill: parent

    DropArea {
        id: itemTarget
        anchors.fill: parent
        onEntered: drag => target.fbv.FileBaseView_DragEnter(target.row, drag, itemTarget)
        onPositionChanged: drag => target.fbv.FileBaseView_DragOver(target.row, drag, itemTarget)
        onExited: target.fbv.FileBaseView_DragLeave(target.row)
        onDropped: drop => target.fbv.FileBaseView_Drop(target.row, drop, itemTarget)
    }
}
