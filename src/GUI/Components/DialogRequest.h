#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <coroutine>
#include <functional>

namespace Corvane::GUI::Components {

// One button of a message dialog: its resolved label and the number the caller reads back.
struct DialogCommand {
    QString label;
    int id = 0;
};

// How a dialog was closed: the command chosen (message dialogs), or whether the user accepted a
// content dialog (input and rename dialogs).
struct DialogResult {
    int commandId = -1;
    bool accepted = false;
};

// One question or notice waiting for, or shown by, the presenter. Message dialogs carry their texts
// and commands; content dialogs (IBox, RenameDialog) carry the object whose markup is shown, which
// keeps the user's edits.
class DialogRequest {
public:
    enum class Kind { Message, Content };

    Kind kind = Kind::Message;
    QString title;
    QString content;
    QList<DialogCommand> commands;
    int defaultIndex = 0;
    // The command that Escape or the back key chooses; -1: the first command.
    int cancelIndex = -1;
    // Content dialogs: the dialog object whose markup the presenter shows.
    QPointer<QObject> dialog;

    // The result a dismissal gives: the cancel command, or not accepted.
    DialogResult CancelResult() const;

private:
    friend class DialogService;
    DialogResult m_result;
    bool m_finished = false;
    std::coroutine_handle<> m_waiter;
};

} // namespace Corvane::GUI::Components
