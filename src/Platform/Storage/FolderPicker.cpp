/*
 * Keeps one process-wide pointer to the current picker and forwards folder requests to it, giving
 * null when none is set.
 */
#include "Platform/Storage/FolderPicker.h"

#include "Platform/Storage/StorageFolder.h"

namespace Platform::Storage {

namespace {
FolderPicker *&installed() {
    static FolderPicker *picker = nullptr;
    return picker;
}
} // namespace

void FolderPicker::SetImplementation(FolderPicker *picker) { installed() = picker; }

FolderPicker *FolderPicker::Implementation() { return installed(); }

QCoro::Task<std::shared_ptr<StorageFolder>> FolderPicker::PickAsync(QStringList fileTypeFilter) {
    // Read once per request: installing another picker does not redirect a running request, and
    // the first one must live until that finishes.
    FolderPicker *picker = installed();
    if (!picker) co_return std::shared_ptr<StorageFolder>();
    co_return co_await picker->PickSingleFolderAsync(std::move(fileTypeFilter));
}

} // namespace Platform::Storage
