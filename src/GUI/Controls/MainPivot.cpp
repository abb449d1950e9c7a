#include "GUI/Controls/MainPivot.h"

#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/PaneBinding.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/Resources.h"

#include <cmath>

namespace Corvane::GUI::Controls {

namespace {
// Glyph codes of the platform's symbol font.
constexpr char16_t GLYPH_FOLDER = 0xE8B7;
constexpr char16_t GLYPH_BLUETOOTH = 0xE702;
// The pane kinds' numbers.
constexpr int PANE_LOCAL = 0;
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
    QObject *before = SelectedItem();
    m_model = value;
    Q_EMIT modelChanged();
    // The selection stays on its item when the new model holds it, else on the first page.
    const int kept = IndexOf(before);
    const int next = kept >= 0 ? kept : (m_model.isEmpty() ? -1 : 0);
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
    return m_selected >= 0 && m_selected < Count() ? m_model.at(m_selected).value<QObject *>() : nullptr;
}

int MainPivot::IndexOf(const QObject *item) const {
    if (!item)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_model.at(i).value<QObject *>() == item)
            return i;
    return -1;
}

void MainPivot::setIsLocked(bool value) {
    if (m_locked == value)
        return;
    m_locked = value;
    Q_EMIT isLockedChanged();
}

QString MainPivot::HeaderGlyph(QObject *pane) {
    if (!pane)
        return {};
    return QString(QChar(pane->property("Type").toInt() == PANE_LOCAL ? GLYPH_FOLDER : GLYPH_BLUETOOTH));
}

QString MainPivot::HeaderText(QObject *pane, const QVariant &currentItem) {
    if (!pane)
        return {};
    if (const LIB::FileEngine::FileItemPtr current = PaneBinding::CurrentItem(pane))
        return current->Text();
    return Platform::Resources::getString(pane->property("Type").toInt() == PANE_LOCAL ? QStringLiteral("MainPivot_Local")
                                                                                       : QStringLiteral("MainPivot_Bluetooth"));
}

void MainPivot::Grid_DragEnter(QObject *drag, QQuickItem *source) {
    const auto e = DragEventArgs::FromDrag(drag, source);
    if (auto *header = Xtra::Utility::FindChild<PaneIconText>(e->OriginalSource()))
        setSelectedIndex(IndexOf(header->DataContext()));
    e->ApplyTo(drag);
}

} // namespace Corvane::GUI::Controls
