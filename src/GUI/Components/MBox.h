#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>

#include <QCoro/QCoroTask>

namespace Corvane::GUI::Components {

// Notices and Yes/No questions. Titles and messages are virtual strings (a resource key behind
// U+0000) or plain texts; the message is filled with the arguments as a composite format. Every form
// goes through the dialog queue, so it waits its turn behind any dialog already open.
class MBox {
public:
    // A notice with OK; the caller goes on at once.
    static void ShowAsync(const QString &title, const QString &message, const QVariantList &parms = {});
    // A notice with OK and do-not-show-again: shown at most once per run, and never again once the
    // user chose do-not-show-again (remembered in the local settings under "mbox-" + the title's key).
    static void ShowIfAsync(const QString &title, const QString &message, const QVariantList &parms = {});
    // A Yes/No question: true for Yes. No is both the default and the cancel command.
    static QCoro::Task<bool> ChooseAsync(QString title, QString message, QVariantList parms = {});

    // The local-settings key of a do-not-show-again box. U+0000 cannot stand in a key, so one inside a
    // plain title becomes U+FFFF.
    static QString SuppressKey(const QString &title);
    // The keys shown (or skipped) in this run.
    static QSet<QString> &SESSION();

    static constexpr int ID_OK = 0;
    static constexpr int ID_DONOT = 1;
    static constexpr int ID_YES = 1;
    static constexpr int ID_NO = 0;
};

} // namespace Corvane::GUI::Components
