import QtQuick

// The page beneath the page under test.
Item {
    required property QtObject page
    objectName: "HostRoot"
}
