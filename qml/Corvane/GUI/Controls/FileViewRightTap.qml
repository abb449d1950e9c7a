import QtQuick

// The right tap of a file view: one handler over the whole view, on an item or between the items, so
// that one tap is one tap wherever it lands. It lies above the items and only listens (it never takes
// the press), so their clicks, holds and drags go on as before; beneath them it would not hear a tap
// on an item, whose delegate takes the press.
Item {
    required property QtObject fbv

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: fbv.View_RightTapped()
    }
}
