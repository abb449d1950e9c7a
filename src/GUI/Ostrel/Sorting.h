#pragma once

#include "GUI/Ostrel/Sorter.h"
#include "LIB/FileEngine/FileListing.h"

#include <QtGlobal>

namespace Corvane::GUI::Ostrel {

// The comparers behind the sort modes: 0 unsorted (no comparer), 1 by name, 2 by size, 3 by date; each
// ascending or descending, with folders kept before the files (after them when descending) or mixed
// with them. One comparer per distinct choice lives for the whole process and is shared by all panes.
class Sorting {
public:
    Sorting() = delete;

    // The key of the comparer cache. Every unsorted choice is the same record whatever its flags.
    class Record {
    public:
        Record(quint32 sort_mode, bool desc_mode, bool mix_mode)
            : sort_mode(sort_mode), desc_mode(desc_mode), mix_mode(mix_mode) {}

        bool Equals(const Record &other) const;
        // 0 for the unsorted mode, otherwise (sort_mode << 2) | 2 when descending | 1 when mixed.
        int GetHashCode() const;
        friend bool operator==(const Record &a, const Record &b) { return a.Equals(b); }

        const quint32 sort_mode;
        const bool desc_mode;
        const bool mix_mode;
    };

    // The shared comparer for a choice; absent for mode 0 and for any mode above 3. Safe from any thread.
    static SorterPtr GetSorter(quint32 sort_mode, bool desc_mode, bool mix_mode);

    // Sorts listing in place with sorter (not stable); an absent sorter keeps the present order.
    static void Sort(LIB::FileEngine::FileListing &listing, const SorterPtr &sorter);

private:
    class SortByName;
    class SortBySize;
    class SortByDate;

    static SorterPtr CreateSorter(const Record &record);
};

} // namespace Corvane::GUI::Ostrel
