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

        delegate: FileItemDelegate {
            id: tile
            fbv: root.fbv
            pane: root.pane
            width: GridView.view.cellWidth - 4
            height: GridView.view.cellHeight - 4
            padding: Theme.spacing / 2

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

            SelectionCheck {
                fileItem: tile
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                font.pixelSize: 20
            }
        }
    }

    FileViewPointer {
        fbv: root.fbv
        view: grid
    }
}
