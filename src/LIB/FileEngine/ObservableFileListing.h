#pragma once

#include "LIB/FileEngine/FileListing.h"

#include <QAbstractListModel>
#include <QVariantList>

namespace Corvane::LIB::FileEngine {

// The observable list of items that a view binds to (a pane's items, its selection, its breadcrumb).
//
// Single-item edits raise, in order: the model's row signals, PropertyChanged("Count"),
// PropertyChanged("Item[]") and a CollectionChanged naming the item. Bulk edits change the list in
// one go and raise one notification: PropertyChanged("Count"), PropertyChanged("Item[]"), then the
// reset (the model's reset and CollectionChanged with Action::Reset). Every signal is delivered
// synchronously; while one is being delivered to more than one CollectionChanged handler, further
// edits are refused. Used on the UI thread only.
class ObservableFileListing : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    enum class Action { Add, Remove, Reset };
    Q_ENUM(Action)

    // What one edit changed; a reset names no items.
    struct CollectionChange {
        Action action = Action::Reset;
        FileListing newItems;
        int newStartingIndex = -1;
        FileListing oldItems;
        int oldStartingIndex = -1;
    };

    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit ObservableFileListing(QObject *parent = nullptr);
    explicit ObservableFileListing(const FileListing &items, QObject *parent = nullptr);

    int Count() const { return int(m_items.size()); }
    const FileItemPtr &at(int index) const { return m_items.at(index); }
    const FileListing &items() const { return m_items; }
    int indexOf(const FileItemPtr &item) const { return int(m_items.indexOf(item)); }
    bool contains(const FileItemPtr &item) const { return m_items.contains(item); }

    // Ordinary single-item edits.
    void Add(const FileItemPtr &item);
    void Insert(int index, const FileItemPtr &item);
    void RemoveAt(int index);
    bool Remove(const FileItemPtr &item);
    void Clear();

    // Replaces the contents with the present entries of e (an absent e only clears); always notifies.
    void SetItems(const FileListingPtr &e);
    // Removes up to count items from index on and returns them; null, untouched, for a range that
    // starts outside the list or a count below 1.
    FileListingPtr RemoveRange(int index, int count);
    // Removes the first occurrence of each entry of items and returns those found (possibly none);
    // notifies only when something was removed. Null for absent items.
    FileListingPtr RemoveRange(const FileListingPtr &items);
    // Removes every item after it and returns them; null when it is absent, not listed, or last.
    FileListingPtr RemoveFrom(const FileItemPtr &it);
    // Removes the last item by an ordinary removal; false when the list is empty.
    bool RemoveLast();
    // Mirrors a view's selection change: first removes each removed FileItem, then appends each added
    // one; entries of other kinds and null entries are ignored.
    void AddRemoveRange(const QVariantList &added, const QVariantList &removed);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // "Count" or "Item[]".
    void PropertyChanged(const QString &propertyName);
    void CountChanged();
    void CollectionChanged(const Corvane::LIB::FileEngine::ObservableFileListing::CollectionChange &change);

private:
    class ReentrancyBlock;

    void CheckReentrancy() const;
    void RaisePropertyChanges();
    // Puts next in place of the contents and raises the one bulk notification.
    void ApplyBulk(FileListing next);

    FileListing m_items;
    int m_blockReentrancy = 0;
};

} // namespace Corvane::LIB::FileEngine

Q_DECLARE_METATYPE(Corvane::LIB::FileEngine::ObservableFileListing::CollectionChange)
