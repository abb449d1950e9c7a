#pragma once

#include "GUI/Controls/MarkupControl.h"

#include <QPointer>

namespace Corvane::GUI::Controls {

class MainPivot;

// The breadcrumb of the pane that is its data context: its root, then each folder entered, in one
// scrolling row; the root's entry has a template of its own (the pane's kind stands for the root). A
// click on an entry goes there. When the number of entries changes the row scrolls to the last one,
// and stays at its end while the entries take their widths and when the row's width changes, until
// the user moves it; a change that keeps the number of entries scrolls nothing. Scrolled so, the row
// shows the entry at its left edge whole or not at all. On phones a finger on the breadcrumb keeps the
// surrounding pivot from swiping, so the row scrolls instead; the pivot is let go as soon as no
// finger is on it any longer, however the touch ended.
class BreadcrumbListView : public MarkupControl {
    Q_OBJECT
    Q_PROPERTY(QString RootText READ RootText NOTIFY dataContextChanged)
    Q_PROPERTY(QString RootGlyph READ RootGlyph NOTIFY dataContextChanged)
public:
    explicit BreadcrumbListView(QQuickItem *parent = nullptr);
    ~BreadcrumbListView() override;

    // The number of entries last handled; -1 before the first.
    int LastCount() const { return last_count; }

    // What stands for a pane's root (a container named by its Guid): the pane's kind, as a text and as a
    // glyph code of the platform's symbol font.
    static QString RootText(const QObject *pane);
    static QString RootGlyph(const QObject *pane);
    QString RootText() const { return RootText(DataContext()); }
    QString RootGlyph() const { return RootGlyph(DataContext()); }

    // What the markup forwards: a click on the entry at index; whether a finger is on the breadcrumb.
    Q_INVOKABLE void Item_Click(int index);
    Q_INVOKABLE void SetPointerPressed(bool pressed);

protected Q_SLOTS:
    // The number of entries may have changed.
    void OnItemsChanged();
    void OnLayoutChanged();
    void OnUserMoved();

protected:
    void ContentLoaded() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void postScroll();
    void scrollToLast();
    void releasePivot();

    QPointer<QQuickItem> m_list;
    QPointer<MainPivot> m_lockedPivot;
    int last_count = -1;
    bool m_followEnd = false;
};

} // namespace Corvane::GUI::Controls
