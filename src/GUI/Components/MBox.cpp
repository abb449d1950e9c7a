/*
 * Builds message requests from virtual or plain strings and sends them through DialogService.
 * Plain notices are posted and forgotten, questions are awaited, and suppressible notices pass two
 * checks first: the stored setting, then the set of keys used in this run. Both checks use the key
 * made by SuppressKey.
 */
#include "GUI/Components/MBox.h"

#include "GUI/Components/DialogService.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/Xtra/CompositeFormat.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"

namespace Corvane::GUI::Components {

using LIB::Extension::StringEx;

namespace {

QString resolved(const QString &key) { return StringEx::getVirtual(key); }

std::shared_ptr<DialogRequest> messageRequest(const QString &title, const QString &message, const QVariantList &parms,
                                              QList<DialogCommand> commands, int defaultIndex, int cancelIndex) {
    auto request = std::make_shared<DialogRequest>();
    request->kind = DialogRequest::Kind::Message;
    request->title = resolved(title);
    // The text is resolved before formatting, so placeholders inside a resource string are filled
    // too; the title takes no arguments.
    request->content = LIB::Xtra::CompositeFormat::format(resolved(message), parms);
    request->commands = std::move(commands);
    request->defaultIndex = defaultIndex;
    request->cancelIndex = cancelIndex;
    return request;
}

DialogCommand command(const char16_t *key, int id) {
    return DialogCommand{resolved(StringEx::virtualKey(key)), id};
}

bool suppressedForGood(const QString &key) {
    try {
        // A value of another kind than the one this box stores does not suppress it.
        return Platform::LocalSettings::root().valueAs<bool>(key).value_or(false);
    } catch (const std::exception &) {
        return false;
    }
}

// Both parameters are taken by value because key is read after the suspension, when the caller's
// own strings may be gone.
QCoro::Task<> askSuppressible(std::shared_ptr<DialogRequest> request, QString key) {
    const DialogResult result = co_await DialogService::Instance().Ask(request);
    // Ids have meaning only within one request: ID_DONOT and ID_YES are both 1, which is harmless
    // as this request offers just OK and ID_DONOT.
    if (result.commandId != MBox::ID_DONOT) co_return;
    Platform::swallow([&] { Platform::LocalSettings::root().insert(key, true); });
}

} // namespace

QSet<QString> &MBox::SESSION() {
    static QSet<QString> session;
    return session;
}

QString MBox::SuppressKey(const QString &title) {
    // The leading marker is cut off, so a virtual title with the key "Foo/Title" gives
    // "mbox-Foo/Title".
    QString bare = StringEx::isVirtual(title) ? title.mid(1) : title;
    bare.replace(StringEx::VIRTUAL_CHR, QChar(u'\xFFFF'));
    return QStringLiteral("mbox-") + bare;
}

void MBox::ShowAsync(const QString &title, const QString &message, const QVariantList &parms) {
    DialogService::Instance().Post(
        messageRequest(title, message, parms, {command(u"Common_BtnOk/Label", ID_OK)}, 0, 0));
}

void MBox::ShowIfAsync(const QString &title, const QString &message, const QVariantList &parms) {
    const QString key = SuppressKey(title);
    if (suppressedForGood(key)) return;
    if (SESSION().contains(key)) return;
    // Recorded before the box is shown, so a second call made while the first still waits in the
    // queue adds no duplicate.
    SESSION().insert(key);
    // Escape closes the box as OK: only an explicit choice suppresses it for good.
    auto request = messageRequest(title, message, parms,
                                  {command(u"Common_BtnOk/Label", ID_OK), command(u"Common_BtnDoNot/Label", ID_DONOT)},
                                  0, 0);
    // The returned task is dropped on purpose: a QCoro task runs on without its owner, and the
    // answer is handled inside it.
    askSuppressible(std::move(request), key);
}

QCoro::Task<bool> MBox::ChooseAsync(QString title, QString message, QVariantList parms) {
    // Index 1 is No, so a cancelled question reads commands[1].id, which is ID_NO or 0, and the
    // comparison below gives false.
    auto request = messageRequest(title, message, parms,
                                  {command(u"Common_BtnYes/Label", ID_YES), command(u"Common_BtnNo/Label", ID_NO)},
                                  1, 1);
    const DialogResult result = co_await DialogService::Instance().Ask(request);
    co_return result.commandId == ID_YES;
}

} // namespace Corvane::GUI::Components
