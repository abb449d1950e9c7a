#pragma once

#include "GUI/FileItemRename.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

namespace Corvane::GUI::Components {

using FileItemRenameList = QList<std::shared_ptr<FileItemRename>>;

// The entries of a rename request as rows for the rename dialog's list. Editing a row's name sets the
// entry's Name; the entries are shared with the caller, who reads the names afterwards. Null entries
// show as empty rows that cannot be edited.
class RenameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        OriginalNameRole,
        IsVirtualNameRole,
        IsNameChangedRole,
        IsPathRole,
        IsNameAcceptableRole,
        NameProblemRole
    };

    explicit RenameListModel(FileItemRenameList entries, QObject *parent = nullptr);

    const FileItemRenameList &Entries() const { return m_entries; }
    // The entry of a row; null for a row out of range or a null entry.
    FileItemRename *EntryAt(int row) const;
    // True when every entry's name can stand as the name of one entry of a folder.
    bool AllNamesAcceptable() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void namesChanged();

private:
    FileItemRenameList m_entries;
};

} // namespace Corvane::GUI::Components
