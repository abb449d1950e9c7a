import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A glyph in its own column beside a text.
RowLayout {
    id: panel
    objectName: "enfisControl"
    required property QtObject control

    spacing: Theme.spacing

    Label {
        visible: text !== ""
        text: panel.control.DisplayGlyph
        font.family: Theme.iconFont
        font.pixelSize: Theme.iconSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Layout.preferredWidth: isNaN(panel.control.glyphWidth) ? implicitWidth : panel.control.glyphWidth
        Layout.fillHeight: true
        Accessible.ignored: true
    }
    Label {
        text: panel.control.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
