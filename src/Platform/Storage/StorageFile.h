#pragma once

#include <memory>
#include <QString>

#include "Platform/Storage/StorageItem.h"

namespace Platform::Storage {

class FileStream;

// Anything in a folder that is not a folder: a regular file, a symbolic link (never followed into
// a folder), a FIFO, a device node. Only regular files (or links to them) can be opened.
class StorageFile : public StorageItem {
public:
    // An existing file; it is its own root.
    static std::shared_ptr<StorageFile> GetFileFromPath(const QString &path, const CancellationToken &canc = {});

    bool IsFolder() const override { return false; }

    // Read: a read-only stream. ReadWrite: a stream that reads and writes from the start of the
    // file; when abandoned before disposal it removes the file (a partial copy). For a file made by
    // StorageFolder::CreateFileOnCommit, ReadWrite writes it unnamed until the stream commits.
    std::unique_ptr<FileStream> Open(FileAccessMode mode, const CancellationToken &canc = {});

    // onCommit: the file is not made yet; a ReadWrite stream makes it when it commits.
    StorageFile(QString path, QString root, bool onCommit = false);

private:
    const bool m_onCommit;
};

} // namespace Platform::Storage
