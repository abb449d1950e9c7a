import QtQuick

// Markup that cannot be created: a page navigated to with it fails to load.
Item {
    required property QtObject page
    NoSuchElement {}
}
