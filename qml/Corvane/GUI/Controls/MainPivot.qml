import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls

// One page per pane, under a header of the panes' glyphs and texts; a drag over a header switches to
// that pane.
ColumnLayout {
    id: pivot
    objectName: "enfisControl"
    required property QtObject control

    spacing: 0

    TabBar {
        id: header
        objectName: "PivotHeader"
        visible: pivot.control.headerVisibility
        Layout.fillWidth: true
        Layout.preferredHeight: isNaN(pivot.control.headerHeight) ? implicitHeight : pivot.control.headerHeight
        currentIndex: pivot.control.selectedIndex
        onCurrentIndexChanged: pivot.control.selectedIndex = currentIndex

        Repeater {
            model: pivot.control.model
            TabButton {
                id: tab
                required property var modelData
                required property int index

                implicitHeight: Theme.touchTarget
                Accessible.name: headerText.text
                contentItem: PaneIconText {
                    id: headerText
                    dataContext: tab.modelData
                    glyph: pivot.control.HeaderGlyph(tab.modelData)
                    text: pivot.control.HeaderText(tab.modelData, pivot.control.HeaderRevision)
                }
                DropArea {
                    anchors.fill: parent
                    onEntered: drag => pivot.control.Grid_DragEnter(drag, tab)
                }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "PivotPages"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        interactive: !pivot.control.IsLocked
        Accessible.name: Strings.get("MainPivot_Name")
        currentIndex: pivot.control.selectedIndex
        onCurrentIndexChanged: pivot.control.selectedIndex = currentIndex

        Repeater {
            model: pivot.control.model
            delegate: pivot.control.delegate
        }
    }
}
