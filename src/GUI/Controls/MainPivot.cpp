/*
 * Keeps the panes and the selected index in step with the model, and supplies the glyph and text
 * of each header. setModel rebuilds the object list and the links to the panes, then settles the
 * selection; setSelectedIndex and Grid_DragEnter move it within the current model. Both routes
 * report through selectionChanged, which covers the index and the item alike.
 */
#include "GUI/Controls/MainPivot.h"

#include "GUI/Controls/BreadcrumbListView.h"
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Xtra/Utility.h"

#include <cmath>

namespace Corvane::GUI::Controls {

namespace {
using Ostrel::VM_Manager;
} // namespace

MainPivot::MainPivot(QQuickItem *parent) : MarkupControl(parent) {}

void MainPivot::ContentLoaded() { enfisControl = FindName<QQuickItem>(QStringLiteral("enfisControl")); }

void MainPivot::setHeaderHeight(double value) {
    if (m_headerHeight == value || (std::isnan(m_headerHeight) && std::isnan(value)))
        return;
    m_headerHeight = value;
    Q_EMIT headerHeightChanged();
}

void MainPivot::setHeaderVisibility(bool value) {
    if (m_headerVisible == value)
        return;
    m_headerVisible = value;
    Q_EMIT headerVisibilityChanged();
}

void MainPivot::setModel(const QVariantList &value) {
    if (m_model == value)
        return;
    // Read before m_items is rebuilt, since SelectedItem looks the index up in that list.
    QObject *before = SelectedItem();
    m_model = value;
    for (const QMetaObject::Connection &link : std::as_const(m_paneLinks))
        disconnect(link);
    m_paneLinks.clear();
    m_items.clear();
    // An entry that holds no object still gets a null slot, so m_items keeps the size and indices
    // of m_model, which Count() measures.
    for (const QVariant &entry : std::as_const(m_model))
        m_items.append(entry.value<QObject *>());
    for (const QPointer<QObject> &item : std::as_const(m_items))
        if (auto *pane = qobject_cast<VM_Manager *>(item.data()))
            m_paneLinks.append(connect(pane, &AbsViewModel::PropertyChanged, this, [this](const QString &name) {
                if (name == QLatin1String("CurrentItem")) {
                    ++m_revision;
                    Q_EMIT headerRevisionChanged();
                }
            }));
    Q_EMIT modelChanged();
    // The selection stays on its item when the new model holds it, else on the first page.
    const int kept = IndexOf(before);
    const int next = kept >= 0 ? kept : (m_model.isEmpty() ? -1 : 0);
    // Comparing indices is not enough: with A selected in [A, B], a new model [C, D] gives next 0
    // and m_selected 0, yet the selected item went from A to C.
    if (next != m_selected || SelectedItem() != before) {
        m_selected = next;
        Q_EMIT selectionChanged();
    }
}

void MainPivot::setDelegate(QQmlComponent *value) {
    if (m_delegate == value)
        return;
    m_delegate = value;
    Q_EMIT delegateChanged();
}

void MainPivot::setSelectedIndex(int value) {
    if (value == m_selected || value < 0 || value >= Count())
        return;
    m_selected = value;
    Q_EMIT selectionChanged();
}

QObject *MainPivot::SelectedItem() const {
    return m_selected >= 0 && m_selected < Count() ? m_items.at(m_selected).data() : nullptr;
}

int MainPivot::IndexOf(const QObject *item) const {
    if (!item)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_items.at(i) == item)
            return i;
    return -1;
}

void MainPivot::setIsLocked(bool value) {
    if (m_locked == value)
        return;
    m_locked = value;
    Q_EMIT isLockedChanged();
}

QString MainPivot::HeaderGlyph(QObject *pane) { return BreadcrumbListView::RootGlyph(pane); }

QString MainPivot::HeaderText(QObject *pane, const QVariant &) {
    // A null pane or one of another class makes the cast null and falls through to the root text.
    const auto *manager = qobject_cast<VM_Manager *>(pane);
    if (manager && manager->CurrentItem() && !manager->CurrentItem()->IsRoot())
        return manager->CurrentItem()->Text();
    return BreadcrumbListView::RootText(pane);
}

void MainPivot::Grid_DragEnter(QObject *drag, QQuickItem *source) {
    const auto e = DragEventArgs::FromDrag(drag, source);
    // A header whose data context is not in the model yields -1, which setSelectedIndex ignores,
    // so the current page stays.
    if (auto *header = Xtra::Utility::FindChild<PaneIconText>(e->OriginalSource()))
        setSelectedIndex(IndexOf(header->DataContext()));
    e->ApplyTo(drag);
}

} // namespace Corvane::GUI::Controls
