#pragma once

#include "GUI/Controls/MarkupControl.h"

#include <QPointer>

namespace Corvane::GUI::Controls {

class MainPivot;

// The breadcrumb of the pane that is its data context: its root, then each folder entered, in one
// scrolling row; the root's entry has a template of its own. A click on an entry goes there. When
// the number of entries changes the row scrolls to the last one. On phones a finger on the breadcrumb
// keeps the surrounding pivot from swiping, so the row scrolls instead; the pivot is let go as soon
// as no finger is on it any longer, however the touch ended.
class BreadcrumbListView : public MarkupControl {
    Q_OBJECT
public:
    explicit BreadcrumbListView(QQuickItem *parent = nullptr);
    ~BreadcrumbListView() override;

    // The number of entries last handled; -1 before the first.
    int LastCount() const { return last_count; }

    // What the markup forwards: a click on the entry at index; whether a finger is on the breadcrumb.
    Q_INVOKABLE void Item_Click(int index);
    Q_INVOKABLE void SetPointerPressed(bool pressed);

protected Q_SLOTS:
    // The number of entries may have changed.
    void OnItemsChanged();

protected:
    void ContentLoaded() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void scrollToLast();
    void releasePivot();

    QPointer<QQuickItem> m_list;
    QPointer<MainPivot> m_lockedPivot;
    int last_count = -1;
};

} // namespace Corvane::GUI::Controls
