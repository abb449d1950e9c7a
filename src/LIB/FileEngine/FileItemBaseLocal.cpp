/*
 * Covers two kinds of local item, told apart by the optional name. Set from an access-list token,
 * it makes the item a picked root, and Exists and Delete then work on the access-list entry; left
 * empty, the item takes its name from the storage item and leaves both calls to the base class.
 * Children made for a listing get no token, so they are not roots.
 */
#include "LIB/FileEngine/FileItemBaseLocal.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"
#include "Platform/Storage/MostRecentlyUsedList.h"

#include <QStorageInfo>

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
const QString HDD_ICON = QStringLiteral("hdd");

// Runs in the initializer list, so an absent token throws before a root without a name can exist.
const QString &checkedToken(const std::optional<QString> &token) {
    if (!token)
        throw Platform::ArgumentNullException(QStringLiteral("FileItemLocal::<ctor> - Given name is null."));
    return *token;
}

// The folder is the root of a mounted file system (the drive letter of other platforms).
bool isDriveRoot(const Platform::Storage::StorageItem &item) {
    const QString path = item.Path();
    // On a volume mounted at /media/usb, that path equals its rootPath(); /media/usb/docs still
    // has rootPath() /media/usb and fails the test.
    return item.IsFolder() && !path.isEmpty() && QStorageInfo(path).rootPath() == path;
}
} // namespace

FileItemBaseLocal::FileItemBaseLocal(StorageItemPtr item) : FileItemBase(std::move(item)) {}

// drive reads this->item because the parameter of the same name has already been moved into the
// base.
FileItemBaseLocal::FileItemBaseLocal(StorageItemPtr item, const std::optional<QString> &token)
    : FileItemBase(std::move(item)), name(StringEx::VIRTUAL_CHR + checkedToken(token)),
      drive(isDriveRoot(*this->item)) {}

bool FileItemBaseLocal::IsRoot() const { return name.has_value(); }

QString FileItemBaseLocal::Name() const { return name ? *name : item->Name(); }

QString FileItemBaseLocal::Icon() const {
    if (IsRoot() && drive)
        return HDD_ICON;
    return FileItem::Icon();
}

bool FileItemBaseLocal::CanCreateFolder() const { return true; }

bool FileItemBaseLocal::CanCreateFile() const { return true; }

bool FileItemBaseLocal::CanDelete() const { return true; }

bool FileItemBaseLocal::CanRename() const { return true; }

bool FileItemBaseLocal::Exists(const Platform::CancellationToken &canc) {
    if (!IsRoot())
        return FileItemBase::Exists(canc);
    try {
        // mid(1) drops the one-character prefix added by the constructor, leaving the bare token.
        return Platform::Storage::MostRecentlyUsedList::Default()->ContainsItem(name->mid(1));
    } catch (...) {
        return false;
    }
}

bool FileItemBaseLocal::Delete(const Platform::CancellationToken &canc) {
    if (!IsRoot())
        return FileItemBase::Delete(canc);
    // Forgetting a picked folder never touches the folder itself.
    Platform::Storage::MostRecentlyUsedList::Default()->Remove(name->mid(1));
    return true;
}

FileItemPtr FileItemBaseLocal::createNewInstance(const StorageItemPtr &child) {
    return std::make_shared<FileItemBaseLocal>(child);
}

} // namespace Corvane::LIB::FileEngine
