/*
 * Captures an item's display text as both old and new name, so a fresh entry counts as unchanged.
 */
#include "GUI/FileItemRename.h"

#include "LIB/Extension/StringEx.h"

namespace Corvane::GUI {

FileItemRename::FileItemRename(LIB::FileEngine::FileItemPtr item_) : item(std::move(item_)) {
    // Reads the member, since item_ has already been moved from; a null item gives empty names.
    root = item ? item->Text() : QString();
    name = root;
}

bool FileItemRename::IsVirtualName() const {
    return item && LIB::Extension::StringEx::isVirtual(item->Name());
}

} // namespace Corvane::GUI
