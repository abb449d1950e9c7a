#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <QString>

#include "Platform/CancellationToken.h"

namespace Platform::Storage {

class StorageFile;

// The files of a folder (deep: of its whole tree), ordered by name. Folders never appear, and a
// symbolic link to a folder is not walked into: it is a file of its own, so a link loop ends.
class StorageFileQueryResult {
public:
    StorageFileQueryResult(QString folder, QString root, bool deep);

    // Up to count files from index start; start 0 walks the tree anew, later calls page through
    // that walk. Past the end the page is empty.
    std::vector<std::shared_ptr<StorageFile>> GetFiles(uint32_t start, uint32_t count,
                                                       const CancellationToken &canc = {});

private:
    void walk(const QString &folder, const CancellationToken &canc);

    const QString m_folder;
    const QString m_root;
    const bool m_deep;
    std::mutex m_lock;
    bool m_walked = false;
    std::vector<std::shared_ptr<StorageFile>> m_files;
};

} // namespace Platform::Storage
