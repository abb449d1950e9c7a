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

        delegate: FileItemDelegate {
            id: row
            fbv: root.fbv
            pane: root.pane
            width: ListView.view.width
            implicitHeight: Theme.touchTarget + (Theme.mobile ? 12 : 8)
            leftPadding: Theme.spacing * 1.5
            rightPadding: Theme.spacing * 1.5

            contentItem: RowLayout {
                spacing: Theme.spacing * 1.5
                SelectionCheck {
                    fileItem: row
                    font.pixelSize: Theme.iconSize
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
        }
    }

    FileViewPointer {
        fbv: root.fbv
        view: list
    }
}
