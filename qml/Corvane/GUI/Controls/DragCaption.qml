import QtQuick
import QtQuick.Controls

// The caption of an accepted drag: what a drop would do, white on a dark bubble; shown while it has a
// text.
Rectangle {
    id: bubble
    property string text
    // The room around the text, across and down.
    property real paddingX: Theme.spacing
    property real paddingY: Theme.spacing / 2

    z: 10
    visible: text !== ""
    width: caption.implicitWidth + 2 * paddingX
    height: caption.implicitHeight + 2 * paddingY
    radius: 2
    color: "#E6202020"

    Label {
        id: caption
        anchors.centerIn: parent
        text: bubble.text
        color: "white"
    }
}
