#pragma once

#include "Platform/ByteStream.h"
#include "Platform/CancellationToken.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>

namespace Corvane::LIB::FileEngine {

class FileItem;
class FileListing;
using FileItemPtr = std::shared_ptr<FileItem>;
using FileListingPtr = std::shared_ptr<FileListing>;

// One item of a pane: a local file or folder, a contact, a Bluetooth device's file or folder, or a
// pane's root. Items are shared (std::shared_ptr) and compared by identity, never by value.
//
// Every operation that takes a cancellation token runs synchronously and may block on storage or on
// the device; background operations call them. An operation an item does not support answers absent
// (null) or false instead of failing. Streams are owned by the caller, who disposes them.
class FileItem {
public:
    FileItem() = default;
    FileItem(const FileItem &) = delete;
    FileItem &operator=(const FileItem &) = delete;
    virtual ~FileItem();

    // The date that stands for "no date": 1 January of year 1, 00:00, offset 0.
    static QDateTime MinimumDate();
    // The permission texts of items whose writability is known (local files, contacts).
    static inline const QString READ_ONLY = QStringLiteral("read-only");
    static inline const QString READ_WRITE = QStringLiteral("read-write");

    virtual bool IsRoot() const = 0;
    // The platform object the item wraps (a storage file or folder, a contact); empty when none.
    virtual std::any SystemItem() const;
    // The item's own name at its source; roots and fixed folders use a virtual string.
    virtual QString Name() const = 0;
    // The display text: the resolved virtual name, or the name itself.
    virtual QString Text() const;
    virtual QString URI() const = 0;
    // "path" for a folder, the file-type category for a file, "none" for neither, or a root's key.
    virtual QString Icon() const;
    virtual bool IsPath() const = 0;
    // MinimumDate() when there is none.
    virtual QDateTime Modified() const = 0;
    // -1 when there is none.
    virtual int64_t Size() const = 0;
    virtual std::optional<QString> Attrib() const = 0;
    virtual bool CanCreateFolder() const = 0;
    virtual bool CanCreateFile() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanRename() const = 0;
    // Whether CreateFolder (info a folder) or CreateFile (info a file) would make an item here for
    // info, as far as the item knows without asking its source: a library takes only files of its
    // own kind, a contact list only vCards. Answers at once, on any thread.
    virtual bool CanCreateFrom(const FileItem &info) const;
    // A new listing of the children in the source's order; null when the item cannot be listed.
    virtual FileListingPtr GetListing(const Platform::CancellationToken &canc) = 0;
    virtual bool Exists(const Platform::CancellationToken &canc) = 0;
    // parameter carries an extra object for items that need one (a folder the user picked).
    virtual FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                     const std::any &parameter) = 0;
    // Creates the item that will receive a copy of info; its data is written through openToWrite.
    virtual FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) = 0;
    virtual bool Delete(const Platform::CancellationToken &canc) = 0;
    // For a virtual name only the display override changes (true); otherwise false. Items that rename
    // at their source call this first and touch nothing when it answers true.
    virtual bool Rename(const Platform::CancellationToken &canc, const QString &name);
    virtual std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) = 0;
    // Disposing the stream completes the write; Abandon() before disposal discards it.
    virtual std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) = 0;

    // Absent for a folder; otherwise the lower-case text after the last "." of Text, or the empty text.
    std::optional<QString> Extension() const;
    // The category key of Extension (GENERIC_KEY when there is none); absent for a folder.
    virtual std::optional<QString> FileType() const;
    virtual bool IsFile() const;
};

} // namespace Corvane::LIB::FileEngine

// Items travel in QVariants (a view's selection changes, the item role of a listing model).
Q_DECLARE_METATYPE(Corvane::LIB::FileEngine::FileItemPtr)
