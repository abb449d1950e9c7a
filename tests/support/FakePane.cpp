/*
 * Stands in for a pane by storing what tests set, signalling real changes and appending each paste
 * or click parameter to a public list.
 */
#include "support/FakePane.h"

namespace Testing {

using Corvane::LIB::FileEngine::FileItemPtr;

FakePane::FakePane(int type, QObject *parent)
    : QObject(parent), m_type(type),
      m_paste(QStringLiteral("Paste"), QVariant(), [this](const QVariant &parameter) { pastes.append(parameter); }, true) {}

void FakePane::setCurrentItem(const FileItemPtr &item) {
    // Compares pointers, so another item object with the same name still signals.
    if (m_current == item)
        return;
    m_current = item;
    Q_EMIT currentItemChanged();
}

void FakePane::setMultipleSelection(bool value) {
    if (m_multiple == value)
        return;
    m_multiple = value;
    Q_EMIT multipleSelectionChanged();
}

// A parameter of another type is recorded as a null item.
void FakePane::OnFileItemClicked(QObject *, const QVariant &parameter) { itemClicks.append(parameter.value<FileItemPtr>()); }

void FakePane::OnBreadcrumbClicked(QObject *, const QVariant &parameter) {
    breadcrumbClicks.append(parameter.value<FileItemPtr>());
}

} // namespace Testing
