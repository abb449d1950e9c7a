import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// What every item of a file view is besides its size and its face: its names, its tint (a drop
// target, selected, pressed, hovered), its drop target, the drag of items out of the view, and the
// tap and hold it forwards.
ItemDelegate {
    id: item
    required property int index
    required property var model
    // The view's control and its pane.
    property QtObject fbv
    property QtObject pane
    readonly property bool selected: model.selected
    readonly property bool dropTarget: fbv !== null && fbv.DragTargetRow === index

    objectName: "FileItem" + index
    Accessible.name: model.text
    Accessible.role: Accessible.ListItem
    Accessible.selectable: true
    Accessible.selected: selected

    background: Rectangle {
        color: item.dropTarget ? item.fbv.DragTargetColor
             : item.selected ? Qt.rgba(item.Universal.accent.r, item.Universal.accent.g, item.Universal.accent.b, 0.22)
             : item.down ? item.Universal.listMediumColor
             : item.hovered ? item.Universal.listLowColor : "transparent"
    }

    FileItemTarget {
        fbv: item.fbv
        row: item.index
    }

    // A drag of items out of the view, by mouse or pen (a finger scrolls, and holds to select). Off
    // under a question or a menu, whose buttons it would otherwise take a moving press from.
    DragHandler {
        target: null
        enabled: !Modal.open
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        onActiveChanged: {
            if (!active)
                return
            const key = item.fbv.DragItemsStarting(item.index)
            if (key === "")
                return
            item.Drag.mimeData = { "application/x-ostrel-drag": key }
            item.Drag.active = true
        }
    }
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction | Qt.MoveAction | Qt.LinkAction
    Drag.onDragFinished: fbv.DragItemsCompleted(item)

    onClicked: fbv.Item_Tapped(index)
    onPressAndHold: fbv.Item_Holding(index)
}
