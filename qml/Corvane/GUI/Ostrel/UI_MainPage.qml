import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Corvane.GUI.Converters
import Corvane.GUI.Controls

// The page the user works on: a bar with the hamburger button and the pane headers, the hamburger
// pane with the ambients and the four pane buttons, and the selected ambient's panes, one at a time
// (SingleView) or side by side (DoubleView). Everything it does is the page's; this only lays out.
Item {
    id: root
    required property QtObject page
    readonly property QtObject ambient: page.SelectedAmbient
    readonly property var panes: ambient ? [ambient.One, ambient.Two] : []
    readonly property bool single: state === "SingleManager"
    readonly property bool overlayPane: Theme.mobile || width < 2.5 * page.PaneLength

    // The page's bar carries the window's back button.
    readonly property bool ownBar: true
    readonly property QtObject shell: ApplicationWindow.window ? ApplicationWindow.window.shell : null
    // A short window (a phone on its side) keeps the command bars to their icons.
    readonly property bool roomy: height >= 480

    state: page.VisualState
    states: [
        State { name: "SingleManager" },
        State { name: "DoubleManager" }
    ]

    // The glyphs this page draws itself (the icon font's code points).
    readonly property string glyphMenu: "\ue5d2"
    readonly property string glyphAdd: "\ue145"
    readonly property string glyphDelete: "\ue872"
    readonly property string glyphSettings: "\ue8b8"
    readonly property string glyphHelp: "\ue8fd"
    readonly property string glyphBluetooth: "\ue1a7"
    readonly property string glyphBluetoothSearching: "\ue1aa"
    readonly property string glyphBluetoothConnected: "\ue1a8"
    readonly property string glyphCheck: "\ue834"
    readonly property string glyphUnchecked: "\ue835"
    readonly property string glyphTune: "\ue429"
    readonly property string glyphMore: "\ue5d4"

    // ---- the bar ----
    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.touchTarget
        color: Universal.accent
        z: 3

        RowLayout {
            anchors.fill: parent
            spacing: 0

            IconButton {
                objectName: "BtnPageBack"
                visible: root.shell !== null && root.shell.BackButtonVisible
                text: "\ue5c4"
                Universal.foreground: "white"
                Accessible.name: Strings.get("Shell_BtnBack/ToolTip")
                onClicked: root.shell.BackButton_Click()
            }
            TippedIconButton {
                id: hamburger
                objectName: "BtnHamburger"
                checkable: true
                text: root.glyphMenu
                Universal.foreground: "white"
                Accessible.name: Strings.get("Main_BtnHamburger/ToolTip")
            }

            // In the single-pane state the bar holds the pivot's headers; a drag over one switches pane.
            TabBar {
                id: pivotHeader
                visible: root.single
                currentIndex: singleView.selectedIndex
                Layout.fillWidth: true
                Layout.fillHeight: true
                background: null
                Repeater {
                    model: root.panes
                    TabButton {
                        id: tab
                        required property var modelData
                        required property int index
                        readonly property bool current: index === singleView.selectedIndex
                        implicitHeight: Theme.touchTarget
                        leftPadding: Theme.spacing
                        rightPadding: 4
                        Accessible.name: headerText.text
                        onClicked: singleView.selectedIndex = index
                        background: null
                        contentItem: Item {
                            implicitHeight: Theme.touchTarget
                            opacity: tab.current ? 1.0 : 0.7
                            PaneIconText {
                                id: headerText
                                anchors.fill: parent
                                dataContext: tab.modelData
                                glyph: singleView.HeaderGlyph(tab.modelData)
                                text: singleView.HeaderText(tab.modelData, singleView.HeaderRevision)
                                Universal.foreground: "white"
                            }
                            BusyIndicator {
                                visible: tab.modelData !== null && tab.modelData.IsWorking
                                running: visible
                                width: 18
                                height: 18
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Rectangle {
                                visible: tab.current
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.leftMargin: Theme.spacing
                                anchors.rightMargin: Theme.spacing
                                height: 3
                                color: "white"
                            }
                        }
                        DropArea {
                            anchors.fill: parent
                            onEntered: drag => singleView.Grid_DragEnter(drag, tab)
                        }
                    }
                }
            }
            Label {
                visible: !root.single
                text: root.ambient ? root.ambient.AmbientText : ""
                color: "white"
                font.pixelSize: 18
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
            }
        }
    }

    // ---- the hamburger pane ----
    Rectangle {
        id: scrim
        anchors.fill: content
        color: "#66000000"
        visible: root.overlayPane && hamburger.checked
        z: 1
        MouseArea {
            anchors.fill: parent
            onClicked: hamburger.checked = false
        }
    }

    Rectangle {
        id: hamburgerPane
        readonly property bool compact: !hamburger.checked
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: hamburger.checked ? Math.min(root.page.PaneLength * (Theme.mobile ? 1.5 : 1.4), root.width - Theme.touchTarget)
                                 : (root.overlayPane ? 0 : Theme.touchTarget)
        visible: width > 0
        clip: true
        color: "#f2f2f2"
        z: 2

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ListView {
                id: ambientList
                objectName: "LstAmbient"
                currentIndex: -1
                clip: true
                model: root.page.Workspace
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.name: Strings.get("Main_LstAmbient/Name")
                Accessible.role: Accessible.List
                onCurrentIndexChanged: root.page.LstAmbient_SelectionChanged()
                onCurrentItemChanged: root.page.LstAmbient_SelectionChanged()
                delegate: ItemDelegate {
                    id: ambientItem
                    required property int index
                    required property var model
                    width: ListView.view.width
                    implicitHeight: Theme.touchTarget
                    highlighted: ListView.isCurrentItem
                    padding: 0
                    Accessible.name: model.text
                    onClicked: {
                        ambientList.currentIndex = index
                        if (root.overlayPane)
                            hamburger.checked = false
                    }
                    contentItem: Item {
                        implicitHeight: Theme.touchTarget
                        PaneIconText {
                            anchors.fill: parent
                            anchors.leftMargin: (Theme.touchTarget - Theme.iconSize) / 2
                            // An ambient is drawn as its second pane's root.
                            glyph: singleView.HeaderGlyph(ambientItem.model.ambient ? ambientItem.model.ambient.Two : null)
                            text: ambientItem.model.text
                            Universal.foreground: ambientItem.highlighted ? Universal.accent : undefined
                        }
                        BusyIndicator {
                            visible: !hamburgerPane.compact && ambientItem.model.ambient !== null && ambientItem.model.ambient.IsAnyWorking
                            running: visible
                            width: 20
                            height: 20
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.spacing
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }

            Rectangle {
                height: 1
                color: "#d0d0d0"
                Layout.fillWidth: true
            }

            PaneButton {
                objectName: "BtnAmbientAdd"
                glyph: root.glyphAdd
                text: Strings.get("Main_BtnAmbientAdd/Text")
                glyphWidth: Theme.iconSize
                Layout.fillWidth: true
                onClicked: root.page.BtnAmbientAdd_Click()
            }
            PaneButton {
                objectName: "BtnAmbientDel"
                glyph: root.glyphDelete
                text: Strings.get("Main_BtnAmbientDel/Text")
                glyphWidth: Theme.iconSize
                Layout.fillWidth: true
                enabled: root.page.Workspace.Count > 1 && root.ambient !== null && !root.ambient.IsAnyWorking
                onClicked: root.page.BtnAmbientDel_Click()
            }
            PaneButton {
                objectName: "BtnSettings"
                glyph: root.glyphSettings
                text: Strings.get("Main_BtnSettings/Text")
                glyphWidth: Theme.iconSize
                Layout.fillWidth: true
                onClicked: root.page.BtnAmbientSettings_Click()
            }
            PaneButton {
                objectName: "BtnTutorial"
                glyph: root.glyphHelp
                text: Strings.get("Main_BtnTutorial/Text")
                glyphWidth: Theme.iconSize
                Layout.fillWidth: true
                onClicked: root.page.BtnAmbientTutorial_Click()
            }
        }
    }

    // ---- the panes ----
    Item {
        id: content
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.leftMargin: root.overlayPane ? 0 : hamburgerPane.width

        MainPivot {
            id: singleView
            objectName: "SingleView"
            anchors.fill: parent
            visible: root.single
            headerVisibility: false
            model: root.panes
            Accessible.name: Strings.get("Main_SingleView/Name")
            delegate: Component {
                PaneView {
                    required property var modelData
                    pane: modelData
                }
            }
        }

        RowLayout {
            id: doubleView
            objectName: "DoubleView"
            anchors.fill: parent
            visible: !root.single
            spacing: 0
            Repeater {
                model: root.panes
                RowLayout {
                    required property var modelData
                    required property int index
                    spacing: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Rectangle {
                        visible: parent.index > 0
                        width: 1
                        color: "#c8c8c8"
                        Layout.fillHeight: true
                    }
                    PaneView {
                        pane: parent.modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }
                }
            }
        }
    }

    // ---- the view settings of one pane ----
    Popup {
        id: flyout
        objectName: "FlyoutViewSettings"
        property QtObject pane: null
        readonly property QtObject settings: pane ? pane.ViewSettings : null
        parent: Overlay.overlay
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        width: Math.min(parent.width - 2 * Theme.margin, 360)
        modal: true
        focus: true
        padding: Theme.margin
        onOpened: root.page.ViewSettingsFlyout_Opened(settings)
        onClosed: root.page.ViewSettingsFlyout_Closed(settings, flyoutContent.tag)

        contentItem: ColumnLayout {
            id: flyoutContent
            // Whether the settings belong to the current folder.
            property var tag: btnViewSettings.checked
            spacing: Theme.spacing

            Label {
                text: Strings.get("Main_FlyoutViewSettings/Title")
                font.pixelSize: 20
                Layout.fillWidth: true
            }
            Label {
                text: Strings.get("Main_CmbSortMode/Header")
                Layout.fillWidth: true
            }
            ComboBox {
                objectName: "CmbSortMode"
                implicitHeight: Theme.touchTarget
                Layout.fillWidth: true
                model: [Strings.get("Main_SortNone"), Strings.get("Main_SortName"), Strings.get("Main_SortSize"), Strings.get("Main_SortDate")]
                currentIndex: flyout.settings ? flyout.settings.SortMode : 0
                onActivated: (index) => { if (flyout.settings) flyout.settings.SortMode = index }
                Accessible.name: Strings.get("Main_CmbSortMode/Header")
                indicator: Label {
                    x: parent.width - width - Theme.spacing
                    y: (parent.height - height) / 2
                    text: "\ue5cf" // expand_more
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    Accessible.ignored: true
                }
            }
            Switch {
                text: Strings.get("Main_ChkDescending/Text")
                implicitHeight: Theme.touchTarget
                checked: flyout.settings ? flyout.settings.DescMode : false
                onToggled: if (flyout.settings) flyout.settings.DescMode = checked
                Accessible.name: text
            }
            Switch {
                text: Strings.get("Main_ChkMixed/Text")
                implicitHeight: Theme.touchTarget
                checked: flyout.settings ? flyout.settings.MixMode : false
                onToggled: if (flyout.settings) flyout.settings.MixMode = checked
                Accessible.name: text
            }
            RowLayout {
                spacing: Theme.spacing
                RadioButton {
                    objectName: "RadListMode"
                    property int tag: 0
                    text: Strings.get("Main_RadListMode/Text")
                    implicitHeight: Theme.touchTarget
                    Accessible.name: text
                    onToggled: if (checked) root.page.ViewSettingsRadioButton_Checked(flyout.settings, tag)
                }
                RadioButton {
                    objectName: "RadGridMode"
                    property int tag: 1
                    text: Strings.get("Main_RadGridMode/Text")
                    implicitHeight: Theme.touchTarget
                    Accessible.name: text
                    onToggled: if (checked) root.page.ViewSettingsRadioButton_Checked(flyout.settings, tag)
                }
            }
            Switch {
                id: btnViewSettings
                objectName: "BtnViewSettings"
                text: Strings.get("Main_BtnViewSettings/Text")
                implicitHeight: Theme.touchTarget
                Layout.fillWidth: true
                Accessible.name: text
                onClicked: root.page.BtnViewSettings_Click()
            }
        }
    }

    // ---- the pieces ----

    // A button of one glyph on a square touch target.
    component IconButton: ToolButton {
        implicitWidth: Theme.touchTarget
        implicitHeight: Theme.touchTarget
        font.family: Theme.iconFont
        font.pixelSize: Theme.iconSize
    }

    // One that also shows its accessible name as a tip under a mouse.
    component TippedIconButton: IconButton {
        ToolTip.text: Accessible.name
        ToolTip.visible: hovered && !Theme.mobile
        ToolTip.delay: 600
    }

    // One pane: its breadcrumb with the connect and view-settings buttons, its items, its running
    // operation and its command bar.
    component PaneView: Rectangle {
        id: paneView
        property QtObject pane
        readonly property bool bluetooth: pane !== null && pane.Type === 1
        readonly property bool gridMode: pane !== null && pane.ViewSettings !== null && pane.ViewSettings.ViewMode === 1
        color: Universal.background

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // The breadcrumb, the connect button and the view settings.
            Rectangle {
                color: "#f7f7f7"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.touchTarget
                RowLayout {
                    anchors.fill: parent
                    spacing: 0
                    BreadcrumbListView {
                        objectName: "Breadcrumb"
                        dataContext: paneView.pane
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Accessible.name: Strings.get("Main_Breadcrumb/Name")
                    }
                    TippedIconButton {
                        objectName: "BtnConnect"
                        visible: paneView.bluetooth
                        enabled: paneView.pane !== null && !paneView.pane.IsConnected && !paneView.pane.IsWorking
                        text: paneView.pane && paneView.pane.IsConnected ? root.glyphBluetoothConnected : root.glyphBluetoothSearching
                        Accessible.name: Strings.get("Main_BtnConnect/ToolTip")
                        onClicked: root.page.BtnConnect_Click(paneView.pane)
                    }
                    TippedIconButton {
                        objectName: "BtnView"
                        text: root.glyphTune
                        enabled: paneView.pane !== null && paneView.pane.ViewSettings !== null
                        Accessible.name: Strings.get("Main_BtnView/ToolTip")
                        onClicked: {
                            flyout.pane = paneView.pane
                            flyout.open()
                        }
                    }
                }
            }

            // The items.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                FileListView {
                    id: listView
                    objectName: "FileListView"
                    anchors.fill: parent
                    visible: !paneView.gridMode && paneView.pane !== null && paneView.pane.IsConnected
                    dataContext: visible ? paneView.pane : null
                    bindSelectedItems: visible ? paneView.pane.Selected : null
                    Accessible.name: Strings.get("Main_FileView/Name")
                    onHolding: (row, item) => root.page.FileView_Holding(listView, item)
                    onRightTapped: root.page.FileView_RightTapped(listView)
                    onDragItemsStarting: e => root.page.FileView_DragItemsStarting(listView, e)
                    onDragItemsCompleted: root.page.FileView_DragItemsCompleted(listView)
                }
                FileGridView {
                    id: gridView
                    objectName: "FileGridView"
                    anchors.fill: parent
                    visible: paneView.gridMode && paneView.pane !== null && paneView.pane.IsConnected
                    dataContext: visible ? paneView.pane : null
                    bindSelectedItems: visible ? paneView.pane.Selected : null
                    Accessible.name: Strings.get("Main_FileView/Name")
                    onHolding: (row, item) => root.page.FileView_Holding(gridView, item)
                    onRightTapped: root.page.FileView_RightTapped(gridView)
                    onDragItemsStarting: e => root.page.FileView_DragItemsStarting(gridView, e)
                    onDragItemsCompleted: root.page.FileView_DragItemsCompleted(gridView)
                }

                // A Bluetooth pane without a device.
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 2 * Theme.margin, 320)
                    visible: paneView.bluetooth && !paneView.pane.IsConnected && !paneView.pane.IsWorking
                    spacing: Theme.spacing
                    Label {
                        text: root.glyphBluetooth
                        font.family: Theme.iconFont
                        font.pixelSize: root.roomy ? 64 : 32
                        Accessible.ignored: true
                        color: Universal.accent
                        Layout.alignment: Qt.AlignHCenter
                    }
                    Label {
                        text: Strings.get("Main_NotConnected")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                    Button {
                        objectName: "BtnConnectLarge"
                        text: Strings.get("Main_BtnConnect/Text")
                        highlighted: true
                        Universal.foreground: "#FFFFFF"
                        implicitHeight: Theme.touchTarget
                        implicitWidth: Math.max(112, implicitContentWidth + 2 * Theme.margin)
                        Layout.alignment: Qt.AlignHCenter
                        Accessible.name: text
                        onClicked: root.page.BtnConnect_Click(paneView.pane)
                    }
                }
            }

            // The running operation.
            ProgressView {
                objectName: "Progress"
                visible: paneView.pane !== null && paneView.pane.Worker !== null
                dataContext: paneView.pane ? paneView.pane.Worker : null
                Layout.fillWidth: true
            }

            // The command bar: the pane's commands, or, while items are selected or dragged, the
            // commands that act on them.
            Rectangle {
                color: "#f0f0f0"
                visible: paneView.pane !== null && paneView.pane.IsConnected
                Layout.fillWidth: true
                Layout.preferredHeight: commandBar.implicitHeight
                RowLayout {
                    id: commandBar
                    readonly property bool action: paneView.pane !== null && paneView.pane.ActionBar
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0
                    Repeater {
                        model: commandBar.action ? [] : [paneView.pane.CommandBack, paneView.pane.CommandPaste,
                                                        paneView.pane.CommandCreate, paneView.pane.CommandRefresh]
                        MenuBarButton {
                            required property var modelData
                            menuCommand: modelData
                            dataContext: paneView.pane
                            Layout.fillWidth: true
                        }
                    }
                    // The commands on the selected or dragged items, which also take this pane's drags.
                    Repeater {
                        model: commandBar.action ? [["ActionCopy", paneView.pane.CommandCopy], ["ActionMove", paneView.pane.CommandMove],
                                                    ["ActionDelete", paneView.pane.CommandDelete], ["ActionRename", paneView.pane.CommandRename]] : []
                        MenuBarButton {
                            id: actionButton
                            required property var modelData
                            objectName: modelData[0]
                            menuCommand: modelData[1]
                            dataContext: paneView.pane
                            Layout.fillWidth: true
                            onDragEnter: e => root.page.ActionBarButton_DragEnter(actionButton, e)
                            onDragLeave: e => root.page.ActionBarButton_DragLeave(actionButton, e)
                            onDrop: e => root.page.ActionBarButton_Drop(actionButton, e)
                        }
                    }
                    IconButton {
                        objectName: "BtnSelect"
                        visible: root.page.MultiSelectButton || commandBar.action
                        checkable: true
                        checked: paneView.pane !== null && paneView.pane.MultipleSelection
                        implicitHeight: Theme.touchTarget + 8
                        text: checked ? root.glyphCheck : root.glyphUnchecked
                        Accessible.name: Strings.get("Menu_Select")
                        onToggled: paneView.pane.SelectionMode = checked ? 2 : 0
                    }
                    IconButton {
                        objectName: "BtnMore"
                        implicitHeight: Theme.touchTarget + 8
                        text: root.glyphMore
                        Accessible.name: Strings.get("Main_BtnMore/ToolTip")
                        onClicked: moreMenu.open()
                        Menu {
                            id: moreMenu
                            y: -height
                            Repeater {
                                model: paneView.pane ? [paneView.pane.CommandSelectAll, paneView.pane.CommandSelectNone,
                                                        paneView.pane.CommandSelectInvert, paneView.pane.CommandClear] : []
                                MenuItem {
                                    required property var modelData
                                    text: modelData.MenuLabel
                                    enabled: modelData.MenuEnabled
                                    implicitHeight: Theme.touchTarget
                                    onTriggered: modelData.Execute(null)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
