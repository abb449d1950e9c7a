import QtQuick

// What a mouse does over a file view besides what its items take: the right tap, on an item or
// between them, and the wheel. It lies over the whole view and only listens (it never takes a press),
// so one tap is one tap wherever it lands and the items' clicks, holds and drags go on as before;
// beneath the items it would not hear a tap on an item, whose delegate takes the press.
Item {
    id: pointer
    required property QtObject fbv
    // The view's Flickable.
    required property Flickable view

    anchors.fill: view

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: pointer.fbv.View_RightTapped()
    }

    // A mouse does not flick the view (its drags take items out): the wheel scrolls it. Where a
    // finger flicks it, the view takes the wheel itself.
    WheelHandler {
        target: null
        enabled: !pointer.view.interactive
        onWheel: event => pointer.fbv.View_Wheel(pointer.view, event.angleDelta, event.pixelDelta)
    }
}
