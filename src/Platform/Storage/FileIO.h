#pragma once

#include <memory>
#include <QString>

#include "Platform/CancellationToken.h"

namespace Platform::Storage {

class StorageFile;

// Whole-text reads and writes of a file, as UTF-8.
class FileIO {
public:
    // Accepts a leading byte-order mark.
    static QString ReadText(const std::shared_ptr<StorageFile> &file, const CancellationToken &canc = {});
    // Written aside and renamed into place: a failed write leaves the file as it was.
    static void WriteText(const std::shared_ptr<StorageFile> &file, const QString &text,
                          const CancellationToken &canc = {});
};

} // namespace Platform::Storage
