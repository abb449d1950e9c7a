import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls

// Deleting or renaming items: the item being worked on, where it is, and the share done.
Pane {
    id: card
    property QtObject worker
    readonly property QtObject total: worker ? worker.ProgressTotal : null

    padding: Theme.margin
    Accessible.role: Accessible.ProgressBar
    Accessible.name: worker ? worker.WorkerTitle : ""

    contentItem: ColumnLayout {
        spacing: Theme.spacing
        PaneIconText {
            // The symbol as it is: the panel draws it through the glyph table.
            glyph: card.worker && card.worker.WorkerSymbol ? String.fromCharCode(card.worker.WorkerSymbol) : ""
            text: card.worker ? card.worker.WorkerTitle : ""
            Layout.fillWidth: true
        }
        PaneIconText {
            glyph: card.worker && card.worker.ItemType !== undefined ? card.worker.ItemType : ""
            text: card.worker && card.worker.ItemName !== undefined ? card.worker.ItemName : ""
            Layout.fillWidth: true
        }
        Label {
            text: card.worker && card.worker.ItemPath !== undefined ? card.worker.ItemPath : ""
            elide: Text.ElideMiddle
            opacity: 0.7
            Layout.fillWidth: true
        }
        ProgressBar {
            from: 0
            to: 100
            value: card.total ? card.total.Percentile : 0
            indeterminate: !card.total || card.total.IsIndeterminate
            Layout.fillWidth: true
        }
        MenuBarButton {
            menuCommand: card.worker ? card.worker.CommandCancel : null
            Layout.alignment: Qt.AlignRight
        }
        Item { Layout.fillHeight: true }
    }
}
