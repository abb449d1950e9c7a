/*
 * Keeps an ordered list of file items behind a Qt list model and announces changes both through
 * the model's signals, for views, and through PropertyChanged, CountChanged and CollectionChanged.
 * Edits of one item end in Insert or RemoveAt, which change the list in place. Edits of several
 * items build a changed copy and hand it to ApplyBulk, which swaps it in under one reset. Both
 * routes call CheckReentrancy before touching the list and hold a ReentrancyBlock while the
 * property and collection signals go out.
 */
#include "LIB/FileEngine/ObservableFileListing.h"

#include "Platform/Errors.h"

namespace Corvane::LIB::FileEngine {

namespace {
const QString COUNT = QStringLiteral("Count");
const QString INDEXER = QStringLiteral("Item[]");
const QString INDEX_RANGE = QStringLiteral(
    "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");

// A variant of another type gives null, the same result as a variant holding a null item, so
// AddRemoveRange passes over both with one test.
FileItemPtr itemOf(const QVariant &value) {
    if (value.metaType() != QMetaType::fromType<FileItemPtr>())
        return nullptr;
    return value.value<FileItemPtr>();
}
} // namespace

// Held while notifications are delivered, so that a handler cannot change the list under the others.
class ObservableFileListing::ReentrancyBlock {
public:
    // The owner keeps a count, not a flag: a lone handler may edit the list from inside a
    // notification, and the outer block must still hold when the nested one ends.
    explicit ReentrancyBlock(ObservableFileListing &owner) : m_owner(owner) { ++m_owner.m_blockReentrancy; }
    ~ReentrancyBlock() { --m_owner.m_blockReentrancy; }
    ReentrancyBlock(const ReentrancyBlock &) = delete;
    ReentrancyBlock &operator=(const ReentrancyBlock &) = delete;

private:
    ObservableFileListing &m_owner;
};

ObservableFileListing::ObservableFileListing(QObject *parent) : QAbstractListModel(parent) {}

ObservableFileListing::ObservableFileListing(const FileListing &items, QObject *parent)
    : QAbstractListModel(parent), m_items(items) {}

// receivers() finds the signal by its signature text, so the parameter type must be spelled with
// the full namespace, as in the signal's declaration; a shorter spelling would count no receivers
// and the check would never throw.
void ObservableFileListing::CheckReentrancy() const {
    // One handler may edit the list it is told about; with several, the later ones would see a change
    // that does not match the notification they receive.
    if (m_blockReentrancy > 0 &&
        receivers(SIGNAL(CollectionChanged(Corvane::LIB::FileEngine::ObservableFileListing::CollectionChange))) > 1)
        throw Platform::InvalidOperationException(
            QStringLiteral("Cannot change ObservableFileListing during a CollectionChanged event."));
}

void ObservableFileListing::RaisePropertyChanges() {
    Q_EMIT PropertyChanged(COUNT);
    Q_EMIT CountChanged();
    Q_EMIT PropertyChanged(INDEXER);
}

void ObservableFileListing::Add(const FileItemPtr &item) {
    Insert(Count(), item);
}

// An index equal to Count() appends: with three items, 0 to 3 are accepted and 4 throws. Both
// checks come before beginInsertRows, because an exception between begin and end would leave
// attached views in the middle of an insertion.
void ObservableFileListing::Insert(int index, const FileItemPtr &item) {
    CheckReentrancy();
    if (index < 0 || index > Count())
        throw Platform::ArgumentOutOfRangeException(INDEX_RANGE);
    beginInsertRows(QModelIndex(), index, index);
    m_items.insert(index, item);
    endInsertRows();
    ReentrancyBlock block(*this);
    RaisePropertyChanges();
    Q_EMIT CollectionChanged({Action::Add, FileListing{item}, index, {}, -1});
}

void ObservableFileListing::RemoveAt(int index) {
    CheckReentrancy();
    if (index < 0 || index >= Count())
        throw Platform::ArgumentOutOfRangeException(INDEX_RANGE);
    beginRemoveRows(QModelIndex(), index, index);
    // The local keeps the removed item at hand for CollectionChanged, which names it after the
    // list has let go of it.
    FileItemPtr item = m_items.takeAt(index);
    endRemoveRows();
    ReentrancyBlock block(*this);
    RaisePropertyChanges();
    Q_EMIT CollectionChanged({Action::Remove, {}, -1, FileListing{item}, index});
}

// Takes out the first occurrence only; a duplicate further on stays.
bool ObservableFileListing::Remove(const FileItemPtr &item) {
    const int index = indexOf(item);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

// Raises the reset even when the list is already empty.
void ObservableFileListing::Clear() {
    ApplyBulk({});
}

void ObservableFileListing::ApplyBulk(FileListing next) {
    CheckReentrancy();
    ReentrancyBlock block(*this);
    // The model's reset brackets the edit so that a view never sees the list half changed; Count and
    // Item[] are raised before the reset completes, in the order the list's users rely on.
    beginResetModel();
    m_items = std::move(next);
    RaisePropertyChanges();
    endResetModel();
    // The empty braces give a CollectionChange with its defaults: Action::Reset, no items and both
    // indexes -1.
    Q_EMIT CollectionChanged({});
}

void ObservableFileListing::SetItems(const FileListingPtr &e) {
    FileListing next;
    if (e) {
        next.reserve(e->size());
        for (const FileItemPtr &item : *e)
            if (item)
                next.append(item);
    }
    ApplyBulk(std::move(next));
}

FileListingPtr ObservableFileListing::RemoveRange(int index, int count) {
    if (count < 1 || index < 0 || index >= Count())
        return nullptr;
    // Limits the count to what is left from index on: with five items, index 3 and count 10, two
    // are taken. Comparing with the remainder, not adding count to index, keeps a huge count from
    // overflowing.
    const int taken = std::min(count, Count() - index);
    auto removed = std::make_shared<FileListing>(m_items.mid(index, taken));
    FileListing next = m_items;
    next.remove(index, taken);
    ApplyBulk(std::move(next));
    return removed;
}

FileListingPtr ObservableFileListing::RemoveRange(const FileListingPtr &items) {
    if (!items)
        return nullptr;
    auto removed = std::make_shared<FileListing>();
    FileListing next = m_items;
    // Each hit leaves next at once, so an entry given twice removes two occurrences when the list
    // has them. The result follows the order of items, not that of the list.
    for (const FileItemPtr &item : *items) {
        const qsizetype at = next.indexOf(item);
        if (at < 0)
            continue;
        next.removeAt(at);
        removed->append(item);
    }
    if (!removed->isEmpty())
        ApplyBulk(std::move(next));
    return removed;
}

FileListingPtr ObservableFileListing::RemoveFrom(const FileItemPtr &it) {
    if (!it)
        return nullptr;
    const int at = indexOf(it);
    if (at < 0)
        return nullptr;
    // With five items and it at index 1, this asks for three items from index 2. When it is the
    // last one the count is 0, which RemoveRange answers with null.
    return RemoveRange(at + 1, Count() - at - 1);
}

bool ObservableFileListing::RemoveLast() {
    if (m_items.isEmpty())
        return false;
    RemoveAt(Count() - 1);
    return true;
}

void ObservableFileListing::AddRemoveRange(const QVariantList &added, const QVariantList &removed) {
    FileListing next = m_items;
    bool changed = false;
    // Removals come first, so an item named on both sides moves to the end: A, B with A removed
    // and added becomes B, A. Added items are not compared with the list, so one already there
    // appears twice.
    for (const QVariant &value : removed) {
        if (const FileItemPtr item = itemOf(value); item && next.removeOne(item))
            changed = true;
    }
    for (const QVariant &value : added) {
        if (const FileItemPtr item = itemOf(value)) {
            next.append(item);
            changed = true;
        }
    }
    if (changed)
        ApplyBulk(std::move(next));
}

int ObservableFileListing::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : Count();
}

QVariant ObservableFileListing::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItemPtr &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item ? QVariant(item->Text()) : QVariant();
    case ItemRole:
        return QVariant::fromValue(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> ObservableFileListing::roleNames() const {
    return {{Qt::DisplayRole, "display"}, {ItemRole, "item"}};
}

} // namespace Corvane::LIB::FileEngine
