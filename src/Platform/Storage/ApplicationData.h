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
};

} // namespace Platform::Storage
