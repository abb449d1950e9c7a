#pragma once

#include <QString>

namespace Platform::Storage {

// The freedesktop trash. An item goes only into a real trash folder that can take it by a rename:
// the home trash ($XDG_DATA_HOME/Trash) for an item on its mount, the volume's own trash
// ($topdir/.Trash/$uid, else $topdir/.Trash-$uid) for an item on another. Beside it an info file
// records where it came from and when, which file managers read to list and restore it.
class Trash {
public:
    // Moves the item at path into its trash; false, with the item left where it is, when no trash
    // can take it (the caller then deletes it for good, as documented).
    static bool MoveToTrash(const QString &path);
};

} // namespace Platform::Storage
