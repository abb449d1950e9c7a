import QtQuick
import QtQuick.Controls

// A page for navigation tests: a button that forwards its click.
Item {
    required property QtObject page
    objectName: "NavRoot"

    Button {
        objectName: "BtnNext"
        text: "Next"
        Accessible.name: text
        onClicked: page.Next_Click()
    }
}
