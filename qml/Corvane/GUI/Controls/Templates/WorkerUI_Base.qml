import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls

// An operation without progress of its own: its title, a running bar and its cancel button.
Pane {
    id: card
    property QtObject worker

    padding: Theme.spacing
    Accessible.role: Accessible.ProgressBar
    Accessible.name: worker ? worker.WorkerTitle : ""

    contentItem: RowLayout {
        spacing: Theme.spacing
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                text: card.worker ? card.worker.WorkerTitle : ""
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            ProgressBar {
                indeterminate: true
                Layout.fillWidth: true
            }
        }
        MenuBarButton {
            menuCommand: card.worker ? card.worker.CommandCancel : null
        }
    }
}
