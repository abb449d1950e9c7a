#pragma once

#include "LIB/FileEngine/ObservableFileListing.h"

#include <QIdentityProxyModel>
#include <QPointer>

namespace Corvane::GUI {

// What a file view binds to: the rows of a pane's listing (or breadcrumb) with the item's display
// text, icon key, size, date, whether it is a folder, and whether it is selected. The items stay in
// C++; a row hands back its item only as an opaque value for the pane's click handlers.
//
// The selection is the pane's own list, the one source of truth: views show the selected role and
// change the selection only through setSelected, which never selects an item twice.
class FileListingModel final : public QIdentityProxyModel {
    Q_OBJECT
public:
    enum Role {
        TextRole = Qt::UserRole + 100,
        IconRole,
        SizeRole,
        ModifiedRole,
        IsPathRole,
        SelectedRole,
        ItemRole,
    };

    // selection may be null (a breadcrumb has none). Neither is owned.
    FileListingModel(LIB::FileEngine::ObservableFileListing *listing, LIB::FileEngine::ObservableFileListing *selection,
                     QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE bool isSelected(int row) const;
    // Adds the row's item to the selection or takes it out; nothing when it already is so.
    Q_INVOKABLE void setSelected(int row, bool selected);
    Q_INVOKABLE void toggleSelected(int row) { setSelected(row, !isSelected(row)); }

private:
    LIB::FileEngine::FileItemPtr itemAt(int row) const;
    void selectionChanged();

    QPointer<LIB::FileEngine::ObservableFileListing> listing;
    QPointer<LIB::FileEngine::ObservableFileListing> selection;
};

} // namespace Corvane::GUI
