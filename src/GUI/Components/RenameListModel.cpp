/*
 * Presents shared rename entries as a flat, editable list and writes edits straight into them.
 * Every access by row goes through one bounds-checked lookup, so an invalid index (row -1) or a
 * null entry ends in an empty value or a refused edit. Whether a name is acceptable, and why not,
 * is computed on demand by the input box's rules, so an edit must announce those derived roles
 * along with the name.
 */
#include "GUI/Components/RenameListModel.h"

#include "GUI/Components/IBox.h"

namespace Corvane::GUI::Components {

RenameListModel::RenameListModel(FileItemRenameList entries, QObject *parent)
    : QAbstractListModel(parent), m_entries(std::move(entries)) {}

FileItemRename *RenameListModel::EntryAt(int row) const {
    return row >= 0 && row < m_entries.size() ? m_entries[row].get() : nullptr;
}

// Null entries are skipped and an empty list gives true, so neither blocks acceptance.
bool RenameListModel::AllNamesAcceptable() const {
    for (const auto &entry : m_entries)
        if (entry && !IBox::IsAcceptableName(entry->Name()))
            return false;
    return true;
}

// A valid parent is a row, and rows have no children; returning the full count there would make
// the list look like a tree.
int RenameListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant RenameListModel::data(const QModelIndex &index, int role) const {
    const FileItemRename *entry = EntryAt(index.row());
    if (!entry)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return entry->Name();
    case OriginalNameRole: return entry->OriginalName();
    case IsVirtualNameRole: return entry->IsVirtualName();
    case IsNameChangedRole: return entry->IsNameChanged();
    // An entry without an item reports false instead of dereferencing null.
    case IsPathRole: return entry->Item() && entry->Item()->IsPath();
    case IsNameAcceptableRole: return IBox::IsAcceptableName(entry->Name());
    case NameProblemRole: return IBox::NameProblem(entry->Name());
    default: return QVariant();
    }
}

bool RenameListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    FileItemRename *entry = EntryAt(index.row());
    if (!entry || (role != NameRole && role != Qt::EditRole))
        return false;
    const QString name = value.toString();
    // An unchanged name counts as a successful edit but emits nothing, which keeps a text box
    // writing back its own value from causing another round of updates.
    if (entry->Name() == name)
        return true;
    entry->setName(name);
    Q_EMIT dataChanged(index, index, {NameRole, IsNameChangedRole, IsNameAcceptableRole, NameProblemRole});
    // Emitted after the entry holds the new name, so a listener calling AllNamesAcceptable sees
    // the edit.
    Q_EMIT namesChanged();
    return true;
}

Qt::ItemFlags RenameListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (EntryAt(index.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

QHash<int, QByteArray> RenameListModel::roleNames() const {
    return {{NameRole, "name"},
            {OriginalNameRole, "originalName"},
            {IsVirtualNameRole, "isVirtualName"},
            {IsNameChangedRole, "isNameChanged"},
            {IsPathRole, "isPath"},
            {IsNameAcceptableRole, "isNameAcceptable"},
            {NameProblemRole, "nameProblem"}};
}

} // namespace Corvane::GUI::Components
