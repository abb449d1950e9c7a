#pragma once

#include <memory>
#include <QString>

#include "Platform/CancellationToken.h"

namespace Platform::Storage {

class StorageFile;
class StorageFolder;

// Whole-text reads and writes of a file, as UTF-8.
class FileIO {
public:
    // Accepts a leading byte-order mark.
    static QString ReadText(const std::shared_ptr<StorageFile> &file, const CancellationToken &canc = {});
    // Written aside and renamed into place: a failed write leaves the file as it was.
    static void WriteText(const std::shared_ptr<StorageFile> &file, const QString &text,
                          const CancellationToken &canc = {});
    // The whole text as the file name in folder, written aside and renamed into place: an existing
    // file of that name is replaced only once the new text is complete, and a failed write leaves it
    // as it was. The file need not exist yet.
    static void WriteText(const std::shared_ptr<StorageFolder> &folder, const QString &name, const QString &text,
                          const CancellationToken &canc = {});
    // Renames a damaged file to "<name>.<mark>-<UTC time>" beside it (never replacing anything), so
    // that what it held stays for the user while a fresh file takes its place. Returns the new name.
    static QString SetAside(const std::shared_ptr<StorageFile> &file, const QString &mark = QStringLiteral("corrupt"));
};

} // namespace Platform::Storage
