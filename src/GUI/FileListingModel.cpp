/*
 * Adds item roles to the rows of a file listing and computes the selected state from a second
 * list. Reads go through itemAt, which maps a row to its item; data answers from that item or
 * falls back to the proxied listing. Edits go only into the selection list, whose model signals
 * come back through selectionChanged and make views read SelectedRole again. No selected flags are
 * stored here.
 */
#include "GUI/FileListingModel.h"

namespace Corvane::GUI {

using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::ObservableFileListing;

FileListingModel::FileListingModel(ObservableFileListing *l, ObservableFileListing *s, QObject *parent)
    : QIdentityProxyModel(parent), listing(l), selection(s) {
    setSourceModel(l);
    if (s) {
        // The model's own signals, not CollectionChanged: a second receiver there would make the
        // selection refuse edits made by the pane's handler.
        connect(s, &QAbstractItemModel::modelReset, this, &FileListingModel::selectionChanged);
        connect(s, &QAbstractItemModel::rowsInserted, this, &FileListingModel::selectionChanged);
        connect(s, &QAbstractItemModel::rowsRemoved, this, &FileListingModel::selectionChanged);
    }
}

FileItemPtr FileListingModel::itemAt(int row) const {
    // The listing pointer turns null once the listing is destroyed, so callers need to test only
    // the returned item.
    if (!listing || row < 0 || row >= listing->Count()) return nullptr;
    return listing->at(row);
}

QVariant FileListingModel::data(const QModelIndex &index, int role) const {
    const FileItemPtr item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item) return QIdentityProxyModel::data(index, role);
    switch (role) {
    case TextRole: return item->Text();
    case IconRole: return item->Icon();
    // The cast fixes the variant's type as qint64, one of the two that File2Size accepts.
    case SizeRole: return qint64(item->Size());
    case ModifiedRole: return item->Modified();
    case IsPathRole: return item->IsPath();
    case SelectedRole: return selection && selection->contains(item);
    case ItemRole: return QVariant::fromValue(item);
    default: return QIdentityProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> FileListingModel::roleNames() const {
    // Replaces the inherited names: the source model's own role names are not merged in.
    return {{TextRole, "text"},         {IconRole, "icon"},         {SizeRole, "size"}, {ModifiedRole, "modified"},
            {IsPathRole, "isPath"},     {SelectedRole, "selected"}, {ItemRole, "item"}};
}

bool FileListingModel::isSelected(int row) const {
    const FileItemPtr item = itemAt(row);
    return item && selection && selection->contains(item);
}

void FileListingModel::setSelected(int row, bool on) {
    const FileItemPtr item = itemAt(row);
    if (!item || !selection) return;
    // Prevents a second Add of the same item, and a Remove of one that is not there.
    if (on == selection->contains(item)) return;
    if (on)
        selection->Add(item);
    else
        selection->Remove(item);
}

// A change in the selection list gives positions in that list, not rows of this model, so the
// whole range is refreshed, for SelectedRole alone. An empty model has no valid index to report.
void FileListingModel::selectionChanged() {
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {SelectedRole});
}

} // namespace Corvane::GUI
