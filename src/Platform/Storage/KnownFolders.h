#pragma once

#include <memory>
#include <QStringList>

namespace Platform::Storage {

class StorageFolder;

// The folders every local pane starts from, obtained anew at every call.
class KnownFolders {
public:
    // The XDG user folders (created when missing); each is its own root. Never raises: a folder that
    // cannot be made is still returned, and fails when it is used.
    static std::shared_ptr<StorageFolder> PicturesLibrary();
    static std::shared_ptr<StorageFolder> MusicLibrary();
    static std::shared_ptr<StorageFolder> VideosLibrary();
    // The folder of the mounted removable volumes.
    static std::shared_ptr<StorageFolder> RemovableDevices();

    // The folders whose mounted sub-folders are removable volumes: /media/$USER and
    // /run/media/$USER, or the colon-separated list in OSTREL_REMOVABLE_BASES.
    static QStringList RemovableBases();
    // The mount points directly inside a base folder, by name.
    static QStringList RemovableVolumePaths();
};

} // namespace Platform::Storage
