import QtQuick

// The running operation's progress, in the template of its kind.
Loader {
    id: view
    required property QtObject control

    visible: status === Loader.Ready
    source: control.TemplateUrl

    Binding {
        target: view.item
        property: "worker"
        value: view.control.dataContext
        when: view.item !== null
    }
}
