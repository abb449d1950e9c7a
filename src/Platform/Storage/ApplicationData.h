#pragma once

#include <memory>
#include <QString>

namespace Platform::Storage {

class StorageFolder;

// The application's own folders, created on first use.
class ApplicationData {
public:
    // QStandardPaths::AppLocalDataLocation: workspace, settings, the contact store.
    static std::shared_ptr<StorageFolder> LocalFolder();
    static QString LocalFolderPath();
    // A private (0700) folder for temporary copies, in the application's cache location.
    static std::shared_ptr<StorageFolder> TemporaryFolder();
    // Removes the temporary folder with everything in it (it is made again when next asked for):
    // the copies a run leaves there are its own, and go when it ends or, after a crash, when the
    // next run starts. Only a folder that TemporaryFolder accepts as ours is touched.
    static void ClearTemporaryFolder();
};

} // namespace Platform::Storage
