import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Corvane.GUI.Converters

// The items of the pane as tiles: a large picture and the name under it; the selection shown with a
// check in multiple selection and a tinted tile.
Item {
    id: root
    required property QtObject control
    readonly property QtObject pane: control.dataContext
    readonly property QtObject fbv: control.fbv
    readonly property int tile: Theme.mobile ? 112 : 120

    implicitWidth: 320
    implicitHeight: 480

    FileViewBackdrop {
        anchors.fill: parent
        control: root.control
        view: grid
    }

    GridView {
        id: grid
        objectName: "FileGrid"
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing / 2
        clip: true
        interactive: Theme.mobile
        boundsBehavior: Flickable.StopAtBounds
        // As many whole tiles as fit, sharing the width.
        cellWidth: Math.floor(width / Math.max(1, Math.floor(width / root.tile)))
        cellHeight: root.tile + 8
        model: root.pane ? root.pane.ListingModel : null
        ScrollBar.vertical: ScrollBar {}
        Accessible.name: Strings.get("FileView_Name")
        Accessible.role: Accessible.List

        delegate: ItemDelegate {
            id: tile
            required property int index
            required property var model
            readonly property bool selected: model.selected
            readonly property bool dropTarget: root.fbv.DragTargetRow === index

            objectName: "FileItem" + index
            width: GridView.view.cellWidth - 4
            height: GridView.view.cellHeight - 4
            padding: Theme.spacing / 2
            Accessible.name: model.text
            Accessible.role: Accessible.ListItem
            Accessible.selectable: true
            Accessible.selected: selected

            background: Rectangle {
                color: tile.dropTarget ? root.fbv.DragTargetColor
                     : tile.selected ? Qt.rgba(tile.Universal.accent.r, tile.Universal.accent.g, tile.Universal.accent.b, 0.22)
                     : tile.down ? tile.Universal.listMediumColor
                     : tile.hovered ? tile.Universal.listLowColor : "transparent"
            }

            contentItem: ColumnLayout {
                spacing: 4
                Image {
                    // Small package pictures, read again rather than cached: a cached picture's texture would
                    // outlive the view that showed it, until the window closes.
                    cache: false
                    source: Converters.file2Icon(tile.model.item)
                    sourceSize: Qt.size(56, 56)
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    Layout.alignment: Qt.AlignHCenter
                    fillMode: Image.PreserveAspectFit
                }
                Label {
                    text: tile.model.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 13
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }

            Label {
                visible: root.pane !== null && root.pane.MultipleSelection
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                text: tile.selected ? "\ue834" : "\ue835" // check_box, check_box_outline_blank
                font.family: Theme.iconFont
                font.pixelSize: 20
                color: tile.selected ? tile.Universal.accent : tile.Universal.foreground
                opacity: tile.selected ? 1 : 0.55
                Accessible.ignored: true
            }

            FileItemTarget {
                fbv: root.fbv
                row: tile.index
            }

            // A drag of items out of the view, by mouse or pen (a finger scrolls, and holds to select).
            DragHandler {
                target: null
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
                onActiveChanged: {
                    if (!active)
                        return
                    const key = root.fbv.DragItemsStarting(tile.index)
                    if (key === "")
                        return
                    tile.Drag.mimeData = { "application/x-ostrel-drag": key }
                    tile.Drag.active = true
                }
            }
            Drag.dragType: Drag.Automatic
            Drag.supportedActions: Qt.CopyAction | Qt.MoveAction | Qt.LinkAction
            Drag.onDragFinished: root.fbv.DragItemsCompleted()

            onClicked: root.fbv.Item_Tapped(index)
            onPressAndHold: root.fbv.Item_Holding(index)
        }
    }
}
