import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls

// A copy, move or send: the file on its way and where it comes from, its own share and the whole
// transfer's, the count of files, the speed and the time left.
Pane {
    id: card
    property QtObject worker
    readonly property QtObject total: worker ? worker.ProgressTotal : null
    readonly property QtObject current: worker && worker.ProgressCurrent !== undefined ? worker.ProgressCurrent : null

    function text(name) {
        return worker && worker[name] !== undefined && worker[name] !== null ? String(worker[name]) : ""
    }

    // Compact, so that the pane's items stay in sight on a phone held sideways: the title and the
    // file on its way share the height of the cancel button beside them.
    padding: Theme.spacing
    leftPadding: Theme.margin
    Accessible.role: Accessible.ProgressBar
    Accessible.name: text("WorkerTitle")

    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            spacing: Theme.spacing
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                PaneIconText {
                    // The symbol as it is: the panel draws it through the glyph table.
                    glyph: card.worker && card.worker.WorkerSymbol ? String.fromCharCode(card.worker.WorkerSymbol) : ""
                    text: card.text("WorkerTitle")
                    Layout.fillWidth: true
                }
                RowLayout {
                    spacing: Theme.spacing
                    Layout.fillWidth: true
                    PaneIconText {
                        glyph: card.text("TransferType")
                        text: card.text("TransferName")
                        Layout.fillWidth: true
                    }
                    Label {
                        text: card.text("TransferPath")
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                        opacity: 0.65
                        horizontalAlignment: Text.AlignRight
                        Layout.maximumWidth: card.availableWidth / 3
                    }
                }
            }
            MenuBarButton {
                menuCommand: card.worker ? card.worker.CommandCancel : null
            }
        }
        ProgressBar {
            objectName: "ProgressCurrent"
            from: 0
            to: 100
            value: card.current ? card.current.Percentile : 0
            indeterminate: !card.current || card.current.IsIndeterminate
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            Label { text: card.text("TransferCount") }
            Label {
                readonly property string speed: card.text("TransferSpeed")
                readonly property string eta: card.text("TransferETA")
                text: speed !== "" && eta !== "" ? speed + "  ·  " + eta : speed + eta
                opacity: 0.8
                elide: Text.ElideLeft
                horizontalAlignment: Text.AlignRight
                Layout.fillWidth: true
            }
        }
        ProgressBar {
            objectName: "ProgressTotal"
            from: 0
            to: 100
            value: card.total ? card.total.Percentile : 0
            indeterminate: !card.total || card.total.IsIndeterminate
            Layout.fillWidth: true
        }
    }
}
