/*
 * Turns the dialog's texts into a two-button request, queues it with DialogService and suspends
 * until an answer comes. ResultFor maps a chosen button to a result, and ShowAsync translates the
 * result it receives into Primary, Secondary or None.
 */
#include "GUI/Components/ContentDialog.h"

#include "GUI/Components/DialogService.h"

#include <QPointer>

namespace Corvane::GUI::Components {

ContentDialog::ContentDialog(QObject *parent) : MarkupElement("dialog", parent) {}

void ContentDialog::setTitle(const QString &value) {
    if (m_title == value)
        return;
    m_title = value;
    Q_EMIT titleChanged();
}

void ContentDialog::setPrimaryButtonText(const QString &value) {
    if (m_primaryText == value)
        return;
    m_primaryText = value;
    Q_EMIT primaryButtonTextChanged();
}

void ContentDialog::setSecondaryButtonText(const QString &value) {
    if (m_secondaryText == value)
        return;
    m_secondaryText = value;
    Q_EMIT secondaryButtonTextChanged();
}

void ContentDialog::setPrimaryButtonEnabled(bool value) {
    if (m_primaryEnabled == value)
        return;
    m_primaryEnabled = value;
    Q_EMIT isPrimaryButtonEnabledChanged();
}

std::optional<DialogResult> ContentDialog::ResultFor(const DialogRequest &request, int index) {
    if (index < 0 || index >= request.commands.size())
        return std::nullopt;
    DialogResult result;
    result.commandId = request.commands[index].id;
    // Acceptance is tied to content requests, because a message dialog may give a command of its
    // own the same id.
    if (request.kind == DialogRequest::Kind::Content && result.commandId == PRIMARY_ID) {
        auto *dialog = qobject_cast<ContentDialog *>(request.dialog);
        if (dialog && !dialog->IsPrimaryButtonEnabled())
            return std::nullopt;
        result.accepted = true;
    }
    return result;
}

QCoro::Task<ContentDialog::ContentDialogResult> ContentDialog::ShowAsync() {
    auto request = std::make_shared<DialogRequest>();
    request->kind = DialogRequest::Kind::Content;
    request->title = m_title;
    // The order matters: defaultIndex 0 points at the primary button and cancelIndex 1 at the
    // secondary, so reordering these means changing both.
    request->commands = {DialogCommand{m_primaryText, PRIMARY_ID}, DialogCommand{m_secondaryText, SECONDARY_ID}};
    request->defaultIndex = 0;
    request->cancelIndex = 1;
    request->dialog = this;
    const DialogResult result = co_await DialogService::Instance().Ask(request);
    if (result.accepted)
        co_return ContentDialogResult::Primary;
    // A result still holding the default id -1 matches neither button and becomes None.
    co_return result.commandId == SECONDARY_ID ? ContentDialogResult::Secondary : ContentDialogResult::None;
}

} // namespace Corvane::GUI::Components
