import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// A page's command bar, its footer: its buttons share the width on a phone and stand at the right
// end, each of one width, on a desktop.
Pane {
    default property alias buttons: row.data

    padding: Theme.spacing
    Universal.background: Universal.chromeMediumLowColor

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Theme.spacing / 2
        Item { Layout.fillWidth: !Theme.mobile }
    }
}
