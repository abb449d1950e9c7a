import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The command buttons of a dialog, side by side and of one width, the default one highlighted.
Pane {
    id: footer
    required property QtObject presenter
    required property QtObject view
    required property var commands
    required property int defaultIndex
    // Whether the button at an index can be chosen now (a content dialog's primary button).
    property var isEnabled: function (index) { return true }

    padding: Theme.margin
    topPadding: Theme.spacing
    background: null

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacing
        Repeater {
            model: footer.commands
            delegate: Button {
                required property var modelData
                required property int index
                readonly property int commandId: modelData.id
                objectName: "DialogCommand" + index
                text: modelData.label
                Accessible.name: text
                highlighted: index === footer.defaultIndex
                // The accent colour is dark: white text on it, as the platform's default button has.
                Universal.foreground: highlighted && enabled ? "#FFFFFF" : Universal.baseHighColor
                enabled: footer.isEnabled(index)
                focusPolicy: Qt.TabFocus
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Theme.touchTarget
                onClicked: footer.presenter.Choose(footer.view, index)
            }
        }
    }
}
