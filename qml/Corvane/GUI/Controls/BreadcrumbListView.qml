import QtQuick
import QtQuick.Controls
import Corvane.GUI.Components
import Corvane.GUI.Controls

// The pane's breadcrumb: the root, then a chevron and the name of each folder entered, in one row that
// scrolls sideways.
Item {
    id: root
    required property QtObject control

    implicitHeight: Theme.touchTarget
    implicitWidth: Theme.touchTarget * 4

    BreadcrumbDataTemplateSelector {
        id: selector
        rootTemplate: Component {
            Row {
                objectName: "BreadcrumbRoot"
                property string text
                spacing: Theme.spacing / 2
                // The root is named by its Guid: the pane's kind stands for it.
                PaneIconText {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: root.control.RootGlyph
                    text: root.control.RootText
                }
            }
        }
        itemTemplate: Component {
            Row {
                objectName: "BreadcrumbItem"
                property string text
                spacing: Theme.spacing / 2
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue5cc" // chevron_right
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    opacity: 0.6
                    Accessible.ignored: true
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.text
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "BreadcrumbList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.control.dataContext ? root.control.dataContext.BreadcrumbModel : null
        Accessible.name: Strings.get("Breadcrumb_Name")
        Accessible.role: Accessible.List

        delegate: ItemDelegate {
            id: entry
            objectName: "BreadcrumbEntry" + index
            required property int index
            required property var model
            // Undefined for a moment while the entry leaves.
            readonly property string entryText: model.text !== undefined ? model.text : ""

            height: ListView.view.height
            leftPadding: index === 0 ? Theme.spacing : 0
            rightPadding: Theme.spacing
            Accessible.name: index === 0 ? root.control.RootText : entryText
            Accessible.role: Accessible.Button

            contentItem: Loader {
                id: face
                sourceComponent: selector.SelectTemplateCore(entry.model.item, entry)
                Binding {
                    target: face.item
                    property: "text"
                    value: entry.entryText
                    when: face.item !== null
                }
            }
            onClicked: root.control.Item_Click(index)
        }
    }

    // Whether a finger is on the breadcrumb, however it went away (lifted, cancelled, taken over). Above
    // the entries, so it sees the touch first; it only watches and leaves the touch to them.
    Item {
        anchors.fill: parent
        z: 1
        PointHandler {
            onActiveChanged: root.control.SetPointerPressed(active)
        }
    }
}
