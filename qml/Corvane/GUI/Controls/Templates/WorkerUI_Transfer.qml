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
                        objectName: "TransferPath"
                        text: card.text("TransferPath")
                        // The top folder of the transfer is only a separator: nothing to show.
                        visible: text !== "" && text !== "/"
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
        // The figures are shown whole: the count, the speed and the time left in one line when they
        // fit side by side, else the speed in a line of its own under the other two.
        Item {
            id: figures
            // The width of the speed in one line.
            readonly property real speedWidth: Math.ceil(speedText.advanceWidth)
            readonly property bool oneLine: count.implicitWidth + speedWidth + eta.implicitWidth
                                            + 2 * Theme.margin <= width
            implicitHeight: oneLine ? eta.height : eta.height + speed.height
            Layout.fillWidth: true
            Label {
                id: count
                text: card.text("TransferCount")
            }
            Label {
                id: speed
                text: card.text("TransferSpeed")
                opacity: 0.8
                y: figures.oneLine ? 0 : eta.height
                anchors.right: figures.oneLine ? eta.left : parent.right
                anchors.rightMargin: figures.oneLine ? Theme.margin : 0
                width: Math.min(figures.speedWidth, figures.width)
                // Wider than the card only in a pane too narrow for any line of figures.
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
            }
            Label {
                id: eta
                text: card.text("TransferETA")
                opacity: 0.8
                anchors.right: parent.right
            }
            TextMetrics {
                id: speedText
                font: speed.font
                text: speed.text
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
