/*
 * Lists the files of a folder, or of its whole tree, in sorted pages. A request from 0, or one
 * made without a finished walk, reads and sorts everything; later pages come from that same list,
 * so they fit together even if the folder changes meanwhile. walk fills m_files and relies on
 * GetFiles holding m_lock.
 */
#include "Platform/Storage/StorageFileQueryResult.h"

#include <algorithm>

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFile.h"

namespace Platform::Storage {

StorageFileQueryResult::StorageFileQueryResult(QString folder, QString root, bool deep)
    : m_folder(std::move(folder)), m_root(std::move(root)), m_deep(deep) {}

void StorageFileQueryResult::walk(const QString &folder, const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    // The tree's own folders only; the query's folder itself may be reached by a link.
    QStringList folders;
    for (const Posix::Entry &entry : Posix::ReadFolder(folder, folder != m_folder, "StorageFileQueryResult::GetFiles")) {
        const QString path = Posix::ChildPath(folder, entry.name);
        if (entry.folder)
            folders.append(path);
        else
            m_files.push_back(std::make_shared<StorageFile>(path, m_root));
    }
    if (!m_deep)
        return;
    for (const QString &sub : folders) {
        // A folder that vanished or cannot be read leaves the rest of the tree listed.
        try {
            walk(sub, canc);
        } catch (const OperationCanceledException &) {
            // Cancellation ends the whole walk instead of being skipped like an unreadable folder.
            throw;
        } catch (const IOException &) {
        }
    }
}

std::vector<std::shared_ptr<StorageFile>> StorageFileQueryResult::GetFiles(uint32_t start, uint32_t count,
                                                                           const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    std::lock_guard guard(m_lock);
    if (start == 0 || !m_walked) {
        m_files.clear();
        // Stays false if the walk throws, so the next call starts again whatever its start, rather
        // than serving a partial list.
        m_walked = false;
        walk(m_folder, canc);
        std::stable_sort(m_files.begin(), m_files.end(), [](const auto &a, const auto &b) {
            // "a.txt" and "A.txt" tie without case, then the exact comparison puts "A.txt" first;
            // equal names are ordered by path.
            const QString an = a->Name(), bn = b->Name();
            int c = an.compare(bn, Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
            return an != bn ? an < bn : a->Path() < b->Path();
        });
        m_walked = true;
    }
    std::vector<std::shared_ptr<StorageFile>> page;
    // The sum is taken in 64 bits so that a count of 4294967295 from start 10 does not wrap round.
    for (uint64_t i = start; i < m_files.size() && i < uint64_t(start) + count; ++i)
        page.push_back(m_files[i]);
    return page;
}

} // namespace Platform::Storage
