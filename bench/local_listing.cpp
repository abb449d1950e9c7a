// Lists a folder of 100,000 files through FileItemBase::GetListing, reading every item's size and
// date as the views do, and, in the same run, through a bare readdir + stat loop over the same folder.
// Prints items per second for each and ends with "ratio R" (ours/bare).
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ThreadClock.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvane::LIB::FileEngine;
using TestSupport::threadNanoseconds;

namespace {

constexpr int ENTRIES = 100000;
constexpr int ROUNDS = 5;

// Items listed, or 0 when a size or date was missing.
qsizetype ours(const QString &folder) {
    auto root = std::make_shared<FileItemBaseLocal>(Platform::Storage::StorageFolder::GetFolderFromPath(folder));
    const FileListingPtr listing = root->GetListing({});
    int64_t bytes = 0;
    qint64 dates = 0;
    for (const FileItemPtr &item : *listing) {
        bytes += item->Size();
        dates += item->Modified().toMSecsSinceEpoch() > 0;
    }
    return bytes == listing->size() && dates == listing->size() ? listing->size() : 0;
}

qsizetype bare(const QString &folder) {
    const std::string base = QFile::encodeName(folder).toStdString() + '/';
    DIR *dir = ::opendir(base.c_str());
    if (!dir)
        return 0;
    qsizetype entries = 0;
    int64_t bytes = 0;
    std::string path = base;
    while (dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        path.resize(base.size());
        path += e->d_name;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && st.st_mtim.tv_sec > 0) {
            bytes += st.st_size;
            ++entries;
        }
    }
    ::closedir(dir);
    return bytes == entries ? entries : 0;
}

// Items per second of one round, in the thread's own CPU time (user and system) so that other work
// on the machine does not count.
template <typename List>
double rate(const QString &folder, List list) {
    const int64_t start = threadNanoseconds();
    const qsizetype entries = list(folder);
    const double seconds = double(std::max<int64_t>(threadNanoseconds() - start, 1)) / 1e9;
    if (entries != ENTRIES) {
        std::fprintf(stderr, "listed %lld entries, expected %d\n", static_cast<long long>(entries), ENTRIES);
        std::exit(1);
    }
    return double(entries) / seconds;
}

} // namespace

int main() {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // One byte each, so that every size is known to be read.
    for (int i = 0; i < ENTRIES; ++i) {
        const std::string name = QFile::encodeName(dir.filePath(QStringLiteral("photo_%1.jpg").arg(i, 6, 10, QLatin1Char('0')))).toStdString();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "x", 1) != 1)
            return 1;
        ::close(fd);
    }
    // The best of several rounds, the two loops taking turns so that both meet the same machine load
    // and the same warm directory cache.
    double bareRate = 0;
    double oursRate = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        bareRate = std::max(bareRate, rate(dir.path(), bare));
        oursRate = std::max(oursRate, rate(dir.path(), ours));
    }
    std::printf("folder: %d files\n", ENTRIES);
    std::printf("bare readdir + stat:                  %.0f items/s\n", bareRate);
    std::printf("FileItemBase::GetListing, Size, Date: %.0f items/s\n", oursRate);
    std::printf("ratio %.2f\n", oursRate / bareRate);
    return 0;
}
