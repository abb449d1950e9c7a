import QtQuick
import QtQuick.Controls

Item {
    id: root
    required property QtObject page
    state: page.VisualState
    ToolButton { objectName: "BtnHamburger"; checkable: true }
    ListView {
        objectName: "LstAmbient"
        currentIndex: -1
        model: root.page.Workspace
        delegate: ItemDelegate { text: model.text }
        onCurrentIndexChanged: root.page.LstAmbient_SelectionChanged()
    }
    SwipeView {
        objectName: "SingleView"
        Repeater { model: root.page.SelectedAmbient ? [root.page.SelectedAmbient.One, root.page.SelectedAmbient.Two] : [] ; Item {} }
        onCurrentIndexChanged: root.page.SingleView_SelectionChanged()
        onCountChanged: root.page.SingleView_SelectionChanged()
    }
}
