#include "LIB/FileEngine/FileItemVirtual.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Storage/StorageFileQueryResult.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
using namespace ::Platform::Storage;
} // namespace

// VirtualFolder hands out the folder anew each time, so the match goes through IsEqual rather than
// pointer equality.
bool FileItemVirtual::IsRoot() const { return item->IsEqual(VirtualFolder()); }

QString FileItemVirtual::Name() const {
    if (IsRoot())
        return StringEx::VIRTUAL_CHR + QStringLiteral("fsys_") + InternalName();
    return item->Name();
}

QString FileItemVirtual::Icon() const { return IsRoot() ? InternalName() : FileItem::Icon(); }

bool FileItemVirtual::CanCreateFolder() const { return false; }

bool FileItemVirtual::CanCreateFile() const { return true; }

bool FileItemVirtual::CanDelete() const { return !IsRoot(); }

bool FileItemVirtual::CanRename() const { return true; }

bool FileItemVirtual::CanCreateFrom(const FileItem &info) const {
    return FileItemAbs::CanCreateFrom(info) && isAllowedType(info.FileType());
}

// Null when folder() gives nothing or when neither kind of query is supported. The deep query is
// preferred, and OrderByName is tried where its options are refused.
FileListingPtr FileItemVirtual::GetListing(const Platform::CancellationToken &canc) {
    auto library = folder();
    if (!library)
        return nullptr;
    QueryOptions options;
    options.FolderDepth = FolderDepth::Deep;
    std::shared_ptr<StorageFileQueryResult> query;
    if (library->AreQueryOptionsSupported(options))
        query = library->CreateFileQueryWithOptions(options);
    else if (library->IsCommonFileQuerySupported(CommonFileQuery::OrderByName))
        query = library->CreateFileQuery(CommonFileQuery::OrderByName);
    else
        return nullptr;
    // One flat list of the library's files of its own category; folders never appear.
    return pagedListing(
        canc, ITEMS_PER_LOOP, [&](uint32_t start, uint32_t count) { return query->GetFiles(start, count, canc); },
        [this](const std::shared_ptr<StorageFile> &file) {
            // The item is made before the test because the category is read from it, not from the
            // StorageFile.
            FileItemPtr child = createNewInstance(file);
            return isAllowedType(child->FileType()) ? child : nullptr;
        });
}

FileItemPtr FileItemVirtual::CreateFolder(const Platform::CancellationToken &, const std::optional<QString> &,
                                          const std::any &) {
    return nullptr;
}

FileItemPtr FileItemVirtual::CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) {
    if (!info || !CanCreateFrom(*info))
        return nullptr;
    return FileItemAbs::CreateFile(canc, info);
}

} // namespace Corvane::LIB::FileEngine
