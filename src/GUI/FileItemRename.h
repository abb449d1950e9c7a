#pragma once

#include "LIB/FileEngine/FileItem.h"

#include <QString>

namespace Corvane::GUI {

// One entry of a rename request: the item, its display text when the request was made, and the new
// name the user types (it starts as that text).
class FileItemRename {
public:
    explicit FileItemRename(LIB::FileEngine::FileItemPtr item);

    const LIB::FileEngine::FileItemPtr &Item() const { return item; }
    const QString &OriginalName() const { return root; }
    const QString &Name() const { return name; }
    void setName(const QString &value) { name = value; }
    // Whether the item's raw name is a resource key: renaming it only stores a display override.
    bool IsVirtualName() const;
    // Ordinal and case-sensitive: a change of letter case alone is a change.
    bool IsNameChanged() const { return root != name; }

private:
    LIB::FileEngine::FileItemPtr item;
    QString root;
    QString name;
};

} // namespace Corvane::GUI
