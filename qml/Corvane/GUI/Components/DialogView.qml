import QtQuick
import QtQuick.Controls

// What every dialog the presenter shows is around its content: modal in the middle of the window, its
// title above, one button per command below; the presenter hears of the choice and of the closing.
Dialog {
    id: view
    required property QtObject presenter
    required property var commands
    required property int defaultIndex

    // Whether the command at index can be chosen now.
    function commandEnabled(index) { return true }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, Theme.dialogWidth)
    height: Math.min(implicitHeight, parent.height - 2 * Theme.margin)
    padding: Theme.margin
    exit: null

    header: DialogTitle {
        text: view.title
        visible: text.length > 0
    }

    footer: DialogFooter {
        presenter: view.presenter
        view: view
        commands: view.commands
        defaultIndex: view.defaultIndex
        isEnabled: function (index) { return view.commandEnabled(index) }
    }

    onClosed: presenter.ViewClosed(view)
}
