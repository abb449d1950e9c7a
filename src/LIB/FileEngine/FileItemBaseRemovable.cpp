#include "LIB/FileEngine/FileItemBaseRemovable.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
const QString INTERNAL_NAME = QStringLiteral("removable");
} // namespace

FileItemBaseRemovable::FileItemBaseRemovable() : FileItemBase(Platform::Storage::KnownFolders::RemovableDevices()) {}

FileItemBaseRemovable::FileItemBaseRemovable(StorageItemPtr item) : FileItemBase(std::move(item)) {}

bool FileItemBaseRemovable::IsRoot() const { return item->IsEqual(Platform::Storage::KnownFolders::RemovableDevices()); }

bool FileItemBaseRemovable::IsDriveRoot() const {
    const QString path = item->Path();
    // A folder on the drive has a longer path than its RootPath(), so only the mount point itself
    // matches.
    return item->IsFolder() && !path.isEmpty() && path == item->RootPath();
}

bool FileItemBaseRemovable::IsDriveMounted() const {
    return IsRoot() || Platform::Storage::KnownFolders::RemovableVolumePaths().contains(item->RootPath());
}

void FileItemBaseRemovable::requireDrive(const char *operation) const {
    if (!IsDriveMounted())
        throw Platform::IOException(QStringLiteral("FileItemBaseRemovable::%1 - The drive \"%2\" is no longer mounted.")
                                        .arg(QLatin1String(operation), item->RootPath()));
}

QString FileItemBaseRemovable::Name() const {
    if (IsRoot())
        return StringEx::VIRTUAL_CHR + QStringLiteral("fsys_") + INTERNAL_NAME;
    // A drive called USB gets the prefix plus USB, while a folder USB stored on it is plain USB,
    // so the two names stay distinct.
    if (IsDriveRoot())
        return StringEx::VIRTUAL_CHR + item->Name();
    return item->Name();
}

QString FileItemBaseRemovable::Icon() const { return IsRoot() ? INTERNAL_NAME : FileItem::Icon(); }

bool FileItemBaseRemovable::CanCreateFolder() const { return !IsRoot(); }

bool FileItemBaseRemovable::CanCreateFile() const { return !IsRoot(); }

bool FileItemBaseRemovable::CanDelete() const { return !IsRoot() && !IsDriveRoot(); }

bool FileItemBaseRemovable::Delete(const Platform::CancellationToken &canc) {
    // The root and the drives themselves are never deleted; the request simply succeeds.
    if (IsRoot() || IsDriveRoot())
        return true;
    return FileItemBase::Delete(canc);
}

FileListingPtr FileItemBaseRemovable::GetListing(const Platform::CancellationToken &canc) {
    requireDrive("GetListing");
    return FileItemBase::GetListing(canc);
}

FileItemPtr FileItemBaseRemovable::CreateFolder(const Platform::CancellationToken &canc,
                                                const std::optional<QString> &name, const std::any &parameter) {
    if (IsRoot())
        return nullptr;
    requireDrive("CreateFolder");
    return FileItemBase::CreateFolder(canc, name, parameter);
}

FileItemPtr FileItemBaseRemovable::CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) {
    requireDrive("CreateFile");
    return FileItemBase::CreateFile(canc, info);
}

FileItemPtr FileItemBaseRemovable::createNewInstance(const StorageItemPtr &child) {
    return std::make_shared<FileItemBaseRemovable>(child);
}

} // namespace Corvane::LIB::FileEngine
