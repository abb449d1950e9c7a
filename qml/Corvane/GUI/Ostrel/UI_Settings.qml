import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// The settings, grouped: one row per setting with its control and its default link, and the page's
// commands in a bar below. Narrow windows show the groups one under the other, wide ones side by side.
Page {
    id: root
    required property QtObject page
    readonly property QtObject vm: page.ViewModel
    readonly property int rowWidth: 420
    // The width of a group of settings: the whole width on a narrow window, a column on a wide one.
    property real groupWidth: rowWidth

    // One setting: its name and its default link, an explanation, then its control.
    component SettingRow: Column {
        id: row
        required property string label
        property string hint: ""
        // The setting's index, the default link's tag.
        required property string tag
        default property alias control: holder.data

        width: parent.width
        spacing: 2
        bottomPadding: Theme.margin

        Item {
            width: row.width
            height: Math.max(Theme.touchTarget, name.implicitHeight)
            Label {
                id: name
                text: row.label
                font.pixelSize: 15
                wrapMode: Text.Wrap
                anchors.left: parent.left
                anchors.right: link.left
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: link
                objectName: "BtnDefault" + row.tag
                property string tag: row.tag
                flat: true
                text: Strings.get("Settings_LinkDefault")
                font.pixelSize: 14
                Universal.foreground: Universal.accent
                implicitHeight: Theme.touchTarget
                focusPolicy: Qt.TabFocus
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: text + ": " + row.label
                onClicked: root.page.DefaultButton_Click(link)
            }
        }
        Label {
            text: row.hint
            visible: text.length > 0
            width: row.width
            opacity: 0.7
            font.pixelSize: 13
            wrapMode: Text.Wrap
            bottomPadding: 4
        }
        Item {
            id: holder
            width: row.width
            height: Theme.touchTarget
        }
    }

    component GroupTitle: Label {
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Universal.accent
        topPadding: Theme.spacing
        bottomPadding: Theme.spacing
    }

    states: [
        State {
            name: "wideScreen"
            objectName: "wideScreen"
            when: root.width >= 2 * root.rowWidth + 3 * Theme.margin
            PropertyChanges { target: root; groupWidth: root.rowWidth }
        },
        State {
            name: "narrowScreen"
            objectName: "narrowScreen"
            when: root.width < 2 * root.rowWidth + 3 * Theme.margin
            PropertyChanges { target: root; groupWidth: groups.width }
        }
    ]

    header: Label {
        objectName: "PageTitle"
        text: Strings.get("Settings_Title")
        font.pixelSize: 24
        font.weight: Font.Light
        padding: Theme.margin
        bottomPadding: Theme.spacing
        elide: Text.ElideRight
        // The settings scroll under the title, which has an edge while they do: a field cut off at
        // the title's foot is then plainly under it, not part of it.
        background: Rectangle {
            color: root.Universal.background
            Rectangle {
                visible: !list.atYBeginning
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: root.Universal.chromeHighColor
            }
        }
    }

    Flickable {
        id: list
        objectName: "ListRoot"
        anchors.fill: parent
        contentWidth: width
        contentHeight: groups.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Flow {
            id: groups
            x: Theme.margin
            y: Theme.spacing
            width: list.width - 2 * Theme.margin
            spacing: Theme.margin * 2

            Column {
                width: root.groupWidth

                GroupTitle { text: Strings.get("Settings_GroupPanes") }

                SettingRow {
                    label: Strings.get("Settings_DualPortrait")
                    hint: Strings.get("Settings_DualPortrait/Hint")
                    tag: "2"
                    ComboBox {
                        objectName: "CmbDualPort"
                        anchors.fill: parent
                        currentIndex: root.vm.DualPortrait
                        Accessible.name: Strings.get("Settings_DualPortrait")
                        onActivated: index => root.vm.DualPortrait = index
                    }
                }
                SettingRow {
                    label: Strings.get("Settings_DualLandscape")
                    tag: "3"
                    ComboBox {
                        objectName: "CmbDualLand"
                        anchors.fill: parent
                        currentIndex: root.vm.DualLandscape
                        Accessible.name: Strings.get("Settings_DualLandscape")
                        onActivated: index => root.vm.DualLandscape = index
                    }
                }
                SettingRow {
                    label: Strings.get("Settings_DualThreshold")
                    hint: Strings.get("Settings_DualThreshold/Hint")
                    tag: "1"
                    SpinBox {
                        objectName: "NumDualThreshold"
                        anchors.fill: parent
                        editable: true
                        from: 0
                        to: root.vm.MaxLength
                        stepSize: 10
                        value: Math.round(root.vm.DualThreshold)
                        Accessible.name: Strings.get("Settings_DualThreshold")
                        onValueModified: root.vm.DualThreshold = value
                    }
                }
                SettingRow {
                    label: Strings.get("Settings_PaneLength")
                    hint: Strings.get("Settings_PaneLength/Hint")
                    tag: "0"
                    SpinBox {
                        objectName: "NumPaneLength"
                        anchors.fill: parent
                        editable: true
                        from: 0
                        to: root.vm.MaxLength
                        stepSize: 10
                        value: Math.round(root.vm.PaneLength)
                        Accessible.name: Strings.get("Settings_PaneLength")
                        onValueModified: root.vm.PaneLength = value
                    }
                }
                SettingRow {
                    label: Strings.get("Settings_MultiSelect")
                    hint: Strings.get("Settings_MultiSelect/Hint")
                    tag: "4"
                    Switch {
                        objectName: "SwtMultiSelect"
                        anchors.fill: parent
                        checked: root.vm.MultiSelectButton
                        text: checked ? Strings.get("Settings_On") : Strings.get("Settings_Off")
                        Accessible.name: Strings.get("Settings_MultiSelect")
                        onToggled: root.vm.MultiSelectButton = checked
                    }
                }
            }

            Column {
                width: root.groupWidth

                GroupTitle { text: Strings.get("Settings_GroupBluetooth") }

                SettingRow {
                    label: Strings.get("Settings_VCardVersion")
                    hint: Strings.get("Settings_VCardVersion/Hint")
                    tag: "5"
                    ComboBox {
                        objectName: "CmbVCardVersion"
                        anchors.fill: parent
                        currentIndex: root.vm.VCardVersion
                        Accessible.name: Strings.get("Settings_VCardVersion")
                        onActivated: index => root.vm.VCardVersion = index
                    }
                }
                SettingRow {
                    label: Strings.get("Settings_ReceiveBuffer")
                    hint: Strings.get("Settings_ReceiveBuffer/Hint")
                    tag: "6"
                    SpinBox {
                        objectName: "NumReceiveBuffer"
                        anchors.fill: parent
                        editable: true
                        from: root.vm.MinReceiveBufferSize
                        to: root.vm.MaxReceiveBufferSize
                        stepSize: 1024
                        value: Math.round(root.vm.ReceiveBufferSize)
                        Accessible.name: Strings.get("Settings_ReceiveBuffer")
                        onValueModified: root.vm.ReceiveBufferSize = value
                    }
                }
            }
        }
    }

    footer: PageCommandBar {
        PageCommandButton {
            objectName: "BtnDefaultAll"
            command: root.page.CommandDefault
        }
        PageCommandButton {
            objectName: "BtnReset"
            command: root.page.CommandReset
        }
        PageCommandButton {
            objectName: "BtnAccept"
            command: root.page.CommandAccept
            highlighted: true
        }
        PageCommandButton {
            objectName: "BtnCancel"
            command: root.page.CommandCancel
        }
    }
}
