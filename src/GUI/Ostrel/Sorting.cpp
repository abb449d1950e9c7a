#include "GUI/Ostrel/Sorting.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace Corvane::GUI::Ostrel {

namespace {
using LIB::FileEngine::FileItem;
using LIB::FileEngine::FileItemPtr;

// Shared by every comparer: descending swaps the two operands, so the whole order reverses, folders
// and absent items included. An absent item orders before every item, so that a listing with holes
// still sorts under a strict weak order instead of failing in the middle of a sort.
template <typename KeyOrder>
int ordered(const FileItemPtr &x, const FileItemPtr &y, bool descending, KeyOrder keyOrder) {
    const FileItem *a = x.get();
    const FileItem *b = y.get();
    if (descending)
        std::swap(a, b);
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    return keyOrder(*a, *b);
}

template <typename T>
int threeWay(const T &a, const T &b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Case-insensitive ordinal order: each UTF-16 code unit is upper-cased on its own, then the code units
// are compared. Folding to upper case (not lower) matters: "_" lies between the two cases, so "aab"
// goes before "a_b" here. A code unit whose upper case needs two units stays as it is.
char16_t upperUnit(char16_t unit) {
    const char32_t upper = QChar::toUpper(char32_t(unit));
    return upper > 0xFFFF ? unit : char16_t(upper);
}

// A folder's name key, unless mixing, is its text behind one U+0000: every folder before every file.
// The prefix is read in place rather than built, as sorting compares each item many times.
struct NameKey {
    const QString &text;
    bool prefixed;

    qsizetype size() const { return text.size() + (prefixed ? 1 : 0); }
    char16_t at(qsizetype i) const {
        if (prefixed)
            return i == 0 ? u'\0' : text.at(i - 1).unicode();
        return text.at(i).unicode();
    }
};

int compareIgnoreCase(const NameKey &a, const NameKey &b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ua = upperUnit(a.at(i));
        const char16_t ub = upperUnit(b.at(i));
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return threeWay(a.size(), b.size());
}
} // namespace

class Sorting::SortByName final : public Sorter {
public:
    SortByName(bool descending, bool mix) : dm(descending), mm(mix) {}

    int Compare(const FileItemPtr &x, const FileItemPtr &y) const override {
        return ordered(x, y, dm, [this](const FileItem &a, const FileItem &b) {
            const QString ta = a.Text();
            const QString tb = b.Text();
            return compareIgnoreCase(NameKey{ta, !mm && a.IsPath()}, NameKey{tb, !mm && b.IsPath()});
        });
    }

private:
    const bool dm;
    const bool mm;
};

class Sorting::SortBySize final : public Sorter {
public:
    SortBySize(bool descending, bool mix) : dm(descending), mm(mix) {}

    int Compare(const FileItemPtr &x, const FileItemPtr &y) const override {
        return ordered(x, y, dm, [this](const FileItem &a, const FileItem &b) { return threeWay(key(a), key(b)); });
    }

private:
    // Unless mixing, a folder's size is negated: folders of size 0 or more go before every file of size
    // 1 or more, and a folder without a size (-1) ties with a file of size 1.
    int64_t key(const FileItem &item) const {
        const int64_t size = item.Size();
        if (mm || !item.IsPath())
            return size;
        return size == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -size;
    }

    const bool dm;
    const bool mm;
};

class Sorting::SortByDate final : public Sorter {
public:
    SortByDate(bool descending, bool mix) : dm(descending), mm(mix) {}

    int Compare(const FileItemPtr &x, const FileItemPtr &y) const override {
        return ordered(x, y, dm, [this](const FileItem &a, const FileItem &b) { return threeWay(key(a), key(b)); });
    }

    // The same wall-clock date and offset a thousand calendar years earlier; the earliest date when
    // that lies before it (or the date is missing).
    static QDateTime safeDate(const QDateTime &date) {
        const QDateTime earliest = FileItem::MinimumDate();
        if (!date.isValid())
            return earliest;
        const QDateTime moved = date.toOffsetFromUtc(date.offsetFromUtc()).addYears(-1000);
        if (!moved.isValid() || moved < earliest)
            return earliest;
        return moved;
    }

private:
    // The instant, in milliseconds; a missing date counts as the earliest. Unless mixing, a folder
    // compares as if dated a thousand years earlier.
    qint64 key(const FileItem &item) const {
        QDateTime date = item.Modified();
        if (!date.isValid())
            date = FileItem::MinimumDate();
        if (!mm && item.IsPath())
            date = safeDate(date);
        return date.toMSecsSinceEpoch();
    }

    const bool dm;
    const bool mm;
};

bool Sorting::Record::Equals(const Record &other) const {
    if (sort_mode != other.sort_mode)
        return false;
    return sort_mode == 0 || (desc_mode == other.desc_mode && mix_mode == other.mix_mode);
}

int Sorting::Record::GetHashCode() const {
    if (sort_mode == 0)
        return 0;
    return int((sort_mode << 2) | (desc_mode ? 2u : 0u) | (mix_mode ? 1u : 0u));
}

namespace {
struct RecordHash {
    size_t operator()(const Sorting::Record &record) const { return size_t(uint(record.GetHashCode())); }
};

// Refresh operations look up their sorter on pool threads while the UI thread does too.
struct SorterCache {
    std::mutex lock;
    std::unordered_map<Sorting::Record, SorterPtr, RecordHash> sorters;
};

SorterCache &CACHE() {
    static SorterCache cache;
    return cache;
}
} // namespace

SorterPtr Sorting::GetSorter(quint32 sort_mode, bool desc_mode, bool mix_mode) {
    const Record record(sort_mode, desc_mode, mix_mode);
    SorterCache &cache = CACHE();
    const std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.sorters.find(record);
    if (found != cache.sorters.end())
        return found->second;
    SorterPtr sorter = CreateSorter(record);
    cache.sorters.emplace(record, sorter);
    return sorter;
}

void Sorting::Sort(LIB::FileEngine::FileListing &listing, const SorterPtr &sorter) {
    if (!sorter)
        return;
    std::sort(listing.begin(), listing.end(),
              [&sorter](const FileItemPtr &a, const FileItemPtr &b) { return sorter->Compare(a, b) < 0; });
}

SorterPtr Sorting::CreateSorter(const Record &record) {
    switch (record.sort_mode) {
    case 1:
        return std::make_shared<const SortByName>(record.desc_mode, record.mix_mode);
    case 2:
        return std::make_shared<const SortBySize>(record.desc_mode, record.mix_mode);
    case 3:
        return std::make_shared<const SortByDate>(record.desc_mode, record.mix_mode);
    default:
        return nullptr;
    }
}

} // namespace Corvane::GUI::Ostrel
