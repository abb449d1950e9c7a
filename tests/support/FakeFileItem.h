/*
 * Provides a file item that reports what a stored ItemInfo says and performs no input or output.
 * The two factories fill in a kind and a name, while the constructor takes a whole entry and a
 * URI. Operations that would reach a source return null or false, and Exists answers true.
 */
#pragma once

#include "LIB/FileEngine/FileItem.h"
#include "LIB/FileEngine/ItemInfo.h"

namespace TestSupport {

// A file item whose properties come from an ItemInfo and that does nothing at any source: for tests
// of listings, file types and the listing parsers (it is what their item factory makes).
class FakeFileItem : public Corvane::LIB::FileEngine::FileItem {
public:
    explicit FakeFileItem(Corvane::LIB::FileEngine::ItemInfo info, QString uri = QString());

    static Corvane::LIB::FileEngine::FileItemPtr file(const QString &name);
    static Corvane::LIB::FileEngine::FileItemPtr folder(const QString &name);

    // Const and public, so the entry cannot change after construction and ListingFixture::infoOf
    // can hand out a reference to it, valid as long as the item lives.
    const Corvane::LIB::FileEngine::ItemInfo info;
    const QString uri;

    bool IsRoot() const override { return false; }
    // An entry without a name reads as a null QString here; only info.name still tells a missing
    // name from an empty one.
    QString Name() const override { return info.name.value_or(QString()); }
    QString Text() const override;
    QString URI() const override { return uri; }
    bool IsPath() const override { return info.is_path; }
    QDateTime Modified() const override { return info.date; }
    int64_t Size() const override { return info.size; }
    std::optional<QString> Attrib() const override { return info.perm; }
    bool CanCreateFolder() const override { return false; }
    bool CanCreateFile() const override { return false; }
    bool CanDelete() const override { return false; }
    bool CanRename() const override { return false; }
    // Null rather than an empty listing: childNamed accepts that, but namesOf dereferences its
    // argument.
    Corvane::LIB::FileEngine::FileListingPtr GetListing(const Platform::CancellationToken &) override { return nullptr; }
    bool Exists(const Platform::CancellationToken &) override { return true; }
    Corvane::LIB::FileEngine::FileItemPtr CreateFolder(const Platform::CancellationToken &, const std::optional<QString> &,
                                                       const std::any &) override {
        return nullptr;
    }
    Corvane::LIB::FileEngine::FileItemPtr CreateFile(const Platform::CancellationToken &,
                                                     const Corvane::LIB::FileEngine::FileItemPtr &) override {
        return nullptr;
    }
    bool Delete(const Platform::CancellationToken &) override { return false; }
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &) override { return nullptr; }
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &) override { return nullptr; }
};

} // namespace TestSupport
