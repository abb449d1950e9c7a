import QtQuick
import QtQuick.Controls

// What a file view shows around its items: the drop target of the pane's current folder (under the
// items), the text of an empty folder, the caption of an accepted drag, and the copy or move menu of
// a drop.
Item {
    id: backdrop
    required property QtObject control
    // The view that holds the items.
    property Item view
    readonly property QtObject fbv: control.fbv
    readonly property QtObject pane: control.dataContext

    // Row -1: the current folder.
    FileItemTarget {
        fbv: backdrop.fbv
        row: -1
    }

    Label {
        objectName: "EmptyFolder"
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: backdrop.view !== null && backdrop.view.count === 0 && backdrop.pane !== null && !backdrop.pane.IsWorking
        text: backdrop.pane ? backdrop.pane.EmptyFolderMessage : ""
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        opacity: 0.6
    }

    // Beside the pointer, above it where there is room (a finger would hide it below), over the items
    // and within the view, never under the pane's header.
    DragCaption {
        objectName: "DragCaption"
        readonly property point at: parent.mapFromItem(backdrop.control, backdrop.fbv.DragPoint)
        readonly property real above: at.y - height - Theme.margin
        parent: backdrop.parent
        x: Math.max(0, Math.min(at.x - width / 2, parent.width - width))
        y: Math.max(0, Math.min(above >= 0 ? above : at.y + Theme.margin + Theme.spacing, parent.height - height))
        text: backdrop.fbv.DragCaption
    }

    Menu {
        id: dropMenu
        objectName: "DropMenu"
        width: Math.min(backdrop.fbv.MenuMaxWidth, implicitWidth)
        height: Math.min(backdrop.fbv.MenuMaxHeight, implicitHeight)

        // Only a caption, never touched: it keeps the style's height, so that all of the menu fits.
        MenuItem {
            objectName: "DropHeader"
            text: backdrop.fbv.MenuHeader
            enabled: false
            background: Item {}
        }
        MenuSeparator {}
        MenuItem {
            objectName: "DropCopy"
            implicitHeight: Theme.touchTarget
            enabled: backdrop.pane !== null && !backdrop.pane.IsWorking
            text: backdrop.fbv.MenuCopyText
            onTriggered: backdrop.fbv.MenuItem_Click(1)
        }
        MenuItem {
            objectName: "DropMove"
            implicitHeight: Theme.touchTarget
            enabled: backdrop.pane !== null && !backdrop.pane.IsWorking
            text: backdrop.fbv.MenuMoveText
            onTriggered: backdrop.fbv.MenuItem_Click(2)
        }
        onClosed: backdrop.fbv.MenuFlyout_Closed()
    }

    Connections {
        target: backdrop.fbv
        function onMenuRequested(at) {
            dropMenu.popup(backdrop, Math.min(at.x, Math.max(0, backdrop.width - dropMenu.width)),
                           Math.min(at.y, Math.max(0, backdrop.height - dropMenu.height)))
        }
    }
}
