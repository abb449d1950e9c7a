import QtQuick
import QtQuick.Controls
import Corvane.GUI.Controls

// A flat button as wide as its place, with the glyph and text of the control.
ItemDelegate {
    id: button
    required property QtObject control

    implicitHeight: Theme.touchTarget
    leftPadding: Theme.spacing * 1.5
    Accessible.name: control.text
    Accessible.role: Accessible.Button

    contentItem: PaneIconText {
        objectName: "enfisControl"
        text: button.control.text
        glyph: button.control.glyph
        glyphWidth: button.control.glyphWidth
    }
    onClicked: control.Click()
}
