import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Corvane.GUI.Converters

// The items of the pane as a list: picture, name, and size and date underneath; the selection shown
// with a check in multiple selection and a tinted row.
Item {
    id: root
    required property QtObject control
    readonly property QtObject pane: control.dataContext
    readonly property QtObject fbv: control.fbv

    implicitWidth: 320
    implicitHeight: 480

    FileViewBackdrop {
        anchors.fill: parent
        control: root.control
        view: list
    }

    ListView {
        id: list
        objectName: "FileList"
        anchors.fill: parent
        clip: true
        // A finger scrolls; a mouse drags items out instead (the wheel and the bar scroll).
        interactive: Theme.mobile
        boundsBehavior: Flickable.StopAtBounds
        model: root.pane ? root.pane.ListingModel : null
        ScrollBar.vertical: ScrollBar {}
        Accessible.name: Strings.get("FileView_Name")
        Accessible.role: Accessible.List

        delegate: ItemDelegate {
            id: row
            required property int index
            required property var model
            readonly property bool selected: model.selected
            readonly property bool dropTarget: root.fbv.DragTargetRow === index

            objectName: "FileItem" + index
            width: ListView.view.width
            implicitHeight: Theme.touchTarget + (Theme.mobile ? 12 : 8)
            leftPadding: Theme.spacing * 1.5
            rightPadding: Theme.spacing * 1.5
            Accessible.name: model.text
            Accessible.role: Accessible.ListItem
            Accessible.selectable: true
            Accessible.selected: selected

            background: Rectangle {
                color: row.dropTarget ? root.fbv.DragTargetColor
                     : row.selected ? Qt.rgba(row.Universal.accent.r, row.Universal.accent.g, row.Universal.accent.b, 0.22)
                     : row.down ? row.Universal.listMediumColor
                     : row.hovered ? row.Universal.listLowColor : "transparent"
            }

            contentItem: RowLayout {
                spacing: Theme.spacing * 1.5
                Label {
                    visible: root.pane !== null && root.pane.MultipleSelection
                    text: row.selected ? "\ue834" : "\ue835" // check_box, check_box_outline_blank
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    color: row.selected ? row.Universal.accent : row.Universal.foreground
                    opacity: row.selected ? 1 : 0.55
                    Accessible.ignored: true
                }
                Image {
                    // Small package pictures, read again rather than cached: a cached picture's texture would
                    // outlive the view that showed it, until the window closes.
                    cache: false
                    source: Converters.file2Icon(row.model.item)
                    sourceSize: Qt.size(32, 32)
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    fillMode: Image.PreserveAspectFit
                }
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Label {
                        text: row.model.text
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                    }
                    Label {
                        readonly property string size: row.model.isPath ? "" : Converters.file2Size(row.model.size)
                        readonly property string date: Converters.file2Date(row.model.modified)
                        visible: text !== ""
                        text: size !== "" && date !== "" ? size + "  ·  " + date : size + date
                        font.pixelSize: 12
                        opacity: 0.65
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
            }

            FileItemTarget {
                fbv: root.fbv
                row: row.index
            }

            // A drag of items out of the view, by mouse or pen (a finger scrolls, and holds to select).
            DragHandler {
                target: null
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
                onActiveChanged: {
                    if (!active)
                        return
                    const key = root.fbv.DragItemsStarting(row.index)
                    if (key === "")
                        return
                    row.Drag.mimeData = { "application/x-ostrel-drag": key }
                    row.Drag.active = true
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
