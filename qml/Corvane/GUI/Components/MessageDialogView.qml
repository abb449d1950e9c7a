import QtQuick
import QtQuick.Controls

// A notice or a question: a title, a text and one button per command.
DialogView {
    id: view
    property string text

    contentItem: ScrollView {
        id: scroll
        clip: true
        contentWidth: availableWidth
        Label {
            objectName: "DialogText"
            width: scroll.availableWidth
            text: view.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
