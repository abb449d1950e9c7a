import QtQuick
import QtQuick.Controls

// A dialog's title, aligned with its content.
Label {
    padding: Theme.margin
    bottomPadding: 0
    font.pixelSize: 20
    font.weight: Font.DemiBold
    wrapMode: Text.Wrap
    maximumLineCount: 3
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
