import QtQuick
import QtQuick.Controls
import Corvane.GUI.Components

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
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue1b1" // devices
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    Accessible.ignored: true
                }
                // The root container's own name is its identity (a Guid), which means nothing to
                // the user: the root shows as its picture alone.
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
        model: root.control.dataContext ? root.control.dataContext.Breadcrumb : null

        delegate: ItemDelegate {
            id: entry
            objectName: "BreadcrumbEntry" + index
            required property int index
            required property var model
            readonly property string entryText: model.display

            height: ListView.view.height
            leftPadding: index === 0 ? Theme.spacing : 0
            rightPadding: Theme.spacing
            Accessible.name: index === 0 ? Strings.get("Main_BreadcrumbRoot") : entryText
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
