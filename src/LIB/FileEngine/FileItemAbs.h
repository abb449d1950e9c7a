#pragma once

#include "LIB/FileEngine/FileItem.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Storage/StorageItem.h"

#include <mutex>
#include <optional>

namespace Corvane::LIB::FileEngine {

// A local file item: wraps one storage file or folder. Size and date are asked of the storage once
// per item object (the views read them on the UI thread) and kept.
class FileItemAbs : public FileItem {
public:
    using StorageItemPtr = std::shared_ptr<Platform::Storage::StorageItem>;

    // The item's size and modification date as first read; a read that failed keeps "no size" (-1)
    // and "no date" (the minimum date), so a vanished file is not asked again and again.
    struct Properties {
        int64_t size = -1;
        QDateTime date;
    };

    explicit FileItemAbs(StorageItemPtr item);

    std::any SystemItem() const override;
    QString Name() const override;
    QString Text() const override;
    QString URI() const override;
    bool IsPath() const override;
    QDateTime Modified() const override;
    int64_t Size() const override;
    std::optional<QString> Attrib() const override;
    bool CanCreateFile() const override;
    bool CanRename() const override;
    bool Exists(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) override;
    bool Delete(const Platform::CancellationToken &canc) override;
    bool Rename(const Platform::CancellationToken &canc, const QString &name) override;
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override;
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) override;

    // Fetched on first use, under the lock, without a token.
    const Properties &CacheProperties() const;

    const StorageItemPtr &storageItem() const { return item; }

protected:
    // A child storage item wrapped in this item's own concrete class.
    virtual FileItemPtr createNewInstance(const StorageItemPtr &child) = 0;

    // A listing gathered page by page: fetch(start, count) gives up to count entries from start (an
    // empty page at the end), wrap turns one into an item or null (left out). Cancellation is looked
    // at between pages; a cancelled listing keeps the pages received before it, and is never null.
    template <typename Fetch, typename Wrap>
    static FileListingPtr pagedListing(const Platform::CancellationToken &canc, uint32_t perPage, Fetch fetch,
                                       Wrap wrap) {
        auto listing = std::make_shared<FileListing>();
        if (canc.IsCancellationRequested())
            return listing;
        for (uint32_t start = 0;;) {
            const auto page = fetch(start, perPage);
            if (canc.IsCancellationRequested())
                break;
            for (const auto &entry : page)
                if (entry)
                    if (FileItemPtr item = wrap(entry))
                        listing->append(std::move(item));
            start += uint32_t(page.size());
            if (page.empty() || canc.IsCancellationRequested())
                break;
        }
        return listing;
    }

    // The wrapped storage item as a folder; null for a file.
    std::shared_ptr<Platform::Storage::StorageFolder> folder() const;

    const StorageItemPtr item;

private:
    std::unique_ptr<Platform::ByteStream> open(Platform::Storage::FileAccessMode mode,
                                               const Platform::CancellationToken &canc);

    mutable std::mutex lck_prop;
    mutable std::optional<Properties> prop;
};

} // namespace Corvane::LIB::FileEngine
