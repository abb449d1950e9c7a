#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

namespace Platform::Storage {

class StorageFolder;

// The desktop's folder picker, behind an interface: the window installs the implementation that
// shows the desktop's dialog, tests install one that answers for the user. Without one nothing is
// picked. UI thread only.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // The folder the user chose, or null when the user cancelled. fileTypeFilter: the file types
    // shown beside the folders ("*": every file).
    virtual QCoro::Task<std::shared_ptr<StorageFolder>> PickSingleFolderAsync(QStringList fileTypeFilter) = 0;

    // Not owned: the caller clears it before destroying it.
    static void SetImplementation(FolderPicker *picker);
    static FolderPicker *Implementation();
    // Asks the installed picker; null at once without one.
    static QCoro::Task<std::shared_ptr<StorageFolder>> PickAsync(QStringList fileTypeFilter);
};

} // namespace Platform::Storage
