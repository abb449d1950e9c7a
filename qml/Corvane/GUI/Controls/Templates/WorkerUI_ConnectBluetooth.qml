import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls

// Connecting to a device: the service's picture, the device and service, and the step reached of the
// three (socket, OBEX session, first listing).
Pane {
    id: card
    property QtObject worker
    readonly property int step: worker && worker.Step !== undefined ? worker.Step : 0

    function nameOf(value) {
        return value && value.Name !== undefined ? String(value.Name) : ""
    }

    padding: Theme.margin
    Accessible.role: Accessible.ProgressBar
    Accessible.name: worker ? worker.WorkerTitle : ""

    contentItem: ColumnLayout {
        spacing: Theme.spacing
        Label {
            text: card.worker ? card.worker.WorkerTitle : ""
            font.pixelSize: 20
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: Theme.spacing
            Layout.fillWidth: true
            Image {
                // Small package pictures, read again rather than cached: a cached picture's texture would
                // outlive the view that showed it, until the window closes.
                cache: false
                source: card.worker && card.worker.ServiceIcon ? card.worker.ServiceIcon : ""
                visible: status === Image.Ready
                sourceSize: Qt.size(48, 48)
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            ColumnLayout {
                Layout.fillWidth: true
                Label { text: card.worker ? card.nameOf(card.worker.Device) : ""; elide: Text.ElideRight; Layout.fillWidth: true }
                Label { text: card.worker ? card.nameOf(card.worker.Service) : ""; opacity: 0.7; elide: Text.ElideRight; Layout.fillWidth: true }
            }
        }
        ProgressBar {
            from: 0
            to: 3
            value: card.step
            Layout.fillWidth: true
        }
        MenuBarButton {
            menuCommand: card.worker ? card.worker.CommandCancel : null
            Layout.alignment: Qt.AlignRight
        }
        Item { Layout.fillHeight: true }
    }
}
