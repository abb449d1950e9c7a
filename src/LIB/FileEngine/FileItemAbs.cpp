#include "LIB/FileEngine/FileItemAbs.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
using namespace ::Platform::Storage;
// Appended to the path so that a folder's URI never equals a prefix of another's.
constexpr QChar URI_SEPARATOR = u'/';
} // namespace

FileItemAbs::FileItemAbs(StorageItemPtr item) : item(std::move(item)) {
    if (!this->item)
        throw Platform::ArgumentNullException(QStringLiteral("FileItemAbs::<ctor> - Given item is null."));
}

std::any FileItemAbs::SystemItem() const { return item; }

QString FileItemAbs::Name() const { return item->Name(); }

QString FileItemAbs::Text() const {
    if (!item->IsFolder())
        return FileItem::Text();
    return StringEx::getVirtual(Name(), item->DisplayName());
}

QString FileItemAbs::URI() const {
    QString path = item->Path();
    if (!path.endsWith(URI_SEPARATOR))
        path += URI_SEPARATOR;
    return path;
}

bool FileItemAbs::IsPath() const { return item->IsFolder(); }

const FileItemAbs::Properties &FileItemAbs::CacheProperties() const {
    std::lock_guard guard(lck_prop);
    if (!prop) {
        Properties fetched;
        fetched.date = MinimumDate();
        // A file that vanished since it was listed has no size and no date; the answer is kept so
        // that the views, which read these on the UI thread, do not ask the storage again.
        try {
            // A listed item brings what the listing read; others are looked at now.
            const BasicProperties basic = item->ListedProperties() ? *item->ListedProperties() : item->GetBasicProperties();
            fetched.size = int64_t(basic.Size);
            fetched.date = basic.DateModified;
        } catch (const Platform::Exception &) {
        }
        prop = fetched;
    }
    return *prop;
}

QDateTime FileItemAbs::Modified() const { return CacheProperties().date; }

int64_t FileItemAbs::Size() const { return CacheProperties().size; }

std::optional<QString> FileItemAbs::Attrib() const {
    try {
        if (item->Attributes() & FileAttributes::ReadOnly)
            return READ_ONLY;
    } catch (const Platform::Exception &) {
        // A vanished item shows the ordinary permission rather than raising on the UI thread.
    }
    return READ_WRITE;
}

bool FileItemAbs::CanCreateFile() const { return true; }

bool FileItemAbs::CanRename() const { return true; }

std::shared_ptr<StorageFolder> FileItemAbs::folder() const { return std::dynamic_pointer_cast<StorageFolder>(item); }

bool FileItemAbs::Exists(const Platform::CancellationToken &canc) {
    try {
        auto parent = item->GetParent(canc);
        if (!parent || canc.IsCancellationRequested())
            return false;
        return parent->GetItem(item->Name(), canc) != nullptr;
    } catch (...) {
        return false;
    }
}

FileItemPtr FileItemAbs::CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) {
    auto here = folder();
    if (!info || !here)
        return nullptr;
    // The storage refuses a name that is not a single entry ("..", "a/b", ...) with an argument
    // error, which reaches the caller like any other failure. The file shows under its name only
    // once its write stream committed it whole: a copy cut off by a crash leaves nothing.
    auto file = here->CreateFileOnCommit(info->Text(), canc);
    if (!file)
        return nullptr;
    return createNewInstance(file);
}

bool FileItemAbs::Delete(const Platform::CancellationToken &canc) {
    try {
        item->Delete(StorageDeleteOption::Default, canc);
        return true;
    } catch (...) {
        return false;
    }
}

bool FileItemAbs::Rename(const Platform::CancellationToken &canc, const QString &name) {
    if (FileItem::Rename(canc, name))
        return true;
    if (name.isEmpty())
        return false;
    item->Rename(name, canc);
    return true;
}

std::unique_ptr<Platform::ByteStream> FileItemAbs::open(FileAccessMode mode, const Platform::CancellationToken &canc) {
    auto file = std::dynamic_pointer_cast<StorageFile>(item);
    if (!file)
        return nullptr;
    // Anything but a regular file (a FIFO, a device node) is refused by the storage at once.
    return file->Open(mode, canc);
}

std::unique_ptr<Platform::ByteStream> FileItemAbs::openForRead(const Platform::CancellationToken &canc) {
    return open(FileAccessMode::Read, canc);
}

std::unique_ptr<Platform::ByteStream> FileItemAbs::openToWrite(const Platform::CancellationToken &canc) {
    return open(FileAccessMode::ReadWrite, canc);
}

} // namespace Corvane::LIB::FileEngine
