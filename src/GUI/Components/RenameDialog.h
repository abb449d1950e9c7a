#pragma once

#include "GUI/Components/ContentDialog.h"
#include "GUI/Components/RenameListModel.h"

class QQuickItem;

namespace Corvane::GUI::Components {

// Lists the entries of a rename request with one text box each; the user edits their names. Warns when
// an entry has a virtual name (renaming it only changes the name shown). The caret starts on the first
// entry with its name part selected. OK stays disabled while a name could not name an entry (see
// IBox::IsAcceptableName); names are taken as typed, never trimmed.
class RenameDialog : public ContentDialog {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel *RenameModel READ RenameModel CONSTANT)
    Q_PROPERTY(bool WarnMessage READ WarnMessage CONSTANT)
public:
    explicit RenameDialog(FileItemRenameList rename_list, QObject *parent = nullptr);

    // Shows a new dialog over the list; true when the user accepted, the entries' names then hold what
    // was typed.
    static QCoro::Task<bool> InputAsync(FileItemRenameList rename_list);

    const FileItemRenameList &RenameList() const { return m_model.Entries(); }
    QAbstractListModel *RenameModel() { return &m_model; }
    // Whether the warning shows: at least one entry has a virtual name.
    bool WarnMessage() const { return warnmessage; }

    // What the markup forwards: the list got focus, an entry was clicked, a text box got focus.
    Q_INVOKABLE void ListRoot_GotFocus();
    Q_INVOKABLE void ListView_ItemClick(int index);
    Q_INVOKABLE void TextBox_GotFocus(QObject *sender, int index);

private:
    // The text box of the list's row at index; null when the row has no container or no text box.
    QQuickItem *textBoxAt(int index) const;

    RenameListModel m_model;
    bool warnmessage = false;
    bool first_time = true;
};

} // namespace Corvane::GUI::Components
