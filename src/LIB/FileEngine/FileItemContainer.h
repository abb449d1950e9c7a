#pragma once

#include "LIB/FileEngine/FileListing.h"

#include <QUuid>

#include <optional>

namespace Corvane::LIB::FileEngine {

// The root item of one pane: an identity (which keys the pane's view settings) and a fixed list of
// children given at construction.
class FileItemContainer : public FileItem {
public:
    // An absent list gives a container without children.
    FileItemContainer(const QUuid &uid, const std::optional<FileListing> &list);

    const QUuid &UID() const { return uid; }

    bool IsRoot() const override;
    // The Guid as 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    QString Name() const override;
    QString URI() const override;
    bool IsPath() const override;
    QDateTime Modified() const override;
    int64_t Size() const override;
    std::optional<QString> Attrib() const override;
    bool CanCreateFolder() const override;
    bool CanCreateFile() const override;
    bool CanDelete() const override;
    bool CanRename() const override;
    // The children in order, absent ones left out; a new listing the caller may change.
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    bool Exists(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) override;
    bool Delete(const Platform::CancellationToken &canc) override;
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override;
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) override;

protected:
    const QUuid uid;
    const FileListing list;
};

} // namespace Corvane::LIB::FileEngine
