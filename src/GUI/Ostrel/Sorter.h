#pragma once

#include "LIB/FileEngine/FileItem.h"

#include <QMetaType>

#include <memory>

namespace Corvane::GUI::Ostrel {

// The order a pane shows its items in. Implementations hold only read-only state, so one object is
// shared by every pane and used on operation threads while the UI thread uses it too.
//
// Compare is a strict weak order over all items, absent (null) ones included, and never throws, so it
// can drive std::sort directly.
class Sorter {
public:
    virtual ~Sorter() = default;
    // Negative when x goes before y, zero when their keys are equal, positive otherwise.
    virtual int Compare(const LIB::FileEngine::FileItemPtr &x, const LIB::FileEngine::FileItemPtr &y) const = 0;
};

// Absent for the unsorted mode.
using SorterPtr = std::shared_ptr<const Sorter>;

} // namespace Corvane::GUI::Ostrel

// The view settings expose their sorter as a property.
Q_DECLARE_METATYPE(Corvane::GUI::Ostrel::SorterPtr)
