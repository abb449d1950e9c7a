// What the transfer engine costs over the bare copy it performs: (a) a 256 MiB local file copied into
// another local folder by a whole transfer operation (core step on the pool, a progress record per
// 64 KiB chunk shown on the UI thread, the completion after the last record), against a bare 64 KiB
// read/write loop over the same files; (b) 64 MiB downloaded from the test peer's Folder Browsing
// service by a transfer into a local file, against the client's read stream copied into a file by a
// bare loop. The bare loops run on the operation pool too, started and awaited from the UI thread the
// way a core step is, so what separates the two is the engine and its progress records alone. Ends
// with "ratio R", the smaller of the two ratios (transfer / bare, the median of paired rounds).
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseFileTransfer.h"
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "Platform/StreamSocket.h"
#include "Platform/ThreadPool.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ClientTransfers.h"
#include "support/FolderBrowsingMode.h"
#include "support/ItemListings.h"
#include "support/ProfilePeer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Corvane::GUI::Ostrel;
using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Bluetooth::Client::BTFTPClient;
using namespace TestSupport;
namespace Storage = Platform::Storage;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr int CHUNK = WorkerBaseFileTransfer::BUFFER_SIZE;
constexpr int ROUNDS = 11;

// Two panes that are not connected (made by main): a transfer given its target takes nothing else
// from them.
std::unique_ptr<VM_Manager> panes[2];

double seconds(const std::function<void()> &f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void writePattern(const QString &path, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray block = pattern(MiB);
    for (qint64 at = 0; at < size; at += MiB)
        f.write(block);
}

// The bare loop: 64 KiB at a time from one stream into the other.
void copyLoop(Platform::ByteStream &from, Platform::ByteStream &to) {
    QByteArray buffer(CHUNK, Qt::Uninitialized);
    int n;
    while ((n = from.Read(&buffer, 0, CHUNK)) > 0)
        to.Write(&buffer, 0, n);
    to.Flush();
    to.Dispose();
    from.Dispose();
}

// The bare loop over the streams open() gives, on the pool.
void bareCopy(const std::function<std::pair<std::shared_ptr<Platform::ByteStream>, std::shared_ptr<Platform::ByteStream>>()> &open) {
    QCoro::waitFor([&]() -> QCoro::Task<> {
        auto job = Platform::ThreadPool::Run([&] {
            const auto [from, to] = open();
            copyLoop(*from, *to);
        });
        co_await job;
    }());
}

void transfer(const FileListing &listing, const FileItemPtr &target) {
    WorkerBaseFileTransfer w({panes[0].get(), panes[1].get()}, QVariantList{QVariant::fromValue(listing),
                                                              QVariant::fromValue(Clipboard::CAction::COPY),
                                                              QVariant::fromValue(target)});
    if (!QCoro::waitFor(w.Execute()))
        qFatal("the transfer failed");
}

struct Result {
    std::vector<double> ours, bare;
    double ratio() const {
        std::vector<double> r;
        for (size_t i = 0; i < ours.size(); ++i)
            r.push_back(bare[i] / ours[i]);
        return median(r);
    }
};

// Runs both in turn, which one first alternating from round to round, so that neither always meets
// what the other left behind (pages to free, a page cache to fill).
void pair(int round, const std::function<double()> &ours, const std::function<double()> &bare, Result &r) {
    double o, b;
    if (round % 2) {
        b = bare();
        o = ours();
    } else {
        o = ours();
        b = bare();
    }
    // The first pair only warms the caches.
    if (round > 0) {
        r.ours.push_back(o);
        r.bare.push_back(b);
    }
}

void report(const char *what, qint64 bytes, const Result &r) {
    const double mib = double(bytes) / double(MiB);
    std::printf("%-34s %9.1f MiB/s\n", (std::string(what) + ", transfer").c_str(), mib / median(r.ours));
    std::printf("%-34s %9.1f MiB/s\n", (std::string(what) + ", bare loop").c_str(), mib / median(r.bare));
    std::printf("%-34s %9.3f\n", (std::string(what) + ", ratio").c_str(), r.ratio());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Testing::TempHome home;
    for (auto &p : panes)
        p = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());

    // (a) local to local. The copies are made in memory (/dev/shm) where there is one, so that the
    // disk's write-back of earlier rounds does not fall into later ones.
    const qint64 localSize = 256 * MiB;
    QTemporaryDir shm(QStringLiteral("/dev/shm/ostrel-bench-XXXXXX"));
    const QString base = shm.isValid() ? shm.path() : home.path();
    const QString from = base + QStringLiteral("/from"), into = base + QStringLiteral("/into");
    QDir().mkpath(from);
    QDir().mkpath(into);
    writePattern(from + QStringLiteral("/big.bin"), localSize);
    const FileListing local = *std::make_shared<FileItemBaseLocal>(Storage::StorageFolder::GetFolderFromPath(from))->GetListing({});
    const FileItemPtr intoItem = std::make_shared<FileItemBaseLocal>(Storage::StorageFolder::GetFolderFromPath(into));
    const QString copy = into + QStringLiteral("/big.bin");
    Result a;
    for (int round = 0; round <= ROUNDS; ++round)
        pair(
            round,
            [&] {
                QFile::remove(copy);
                return seconds([&] { transfer(local, intoItem); });
            },
            [&] {
                QFile::remove(copy);
                return seconds([&] {
                    bareCopy([&] {
                        std::shared_ptr<Platform::ByteStream> in =
                            Storage::FileStream::Open(from + QStringLiteral("/big.bin"), Storage::FileAccessMode::Read);
                        QFile(copy).open(QIODevice::WriteOnly);
                        std::shared_ptr<Platform::ByteStream> out = Storage::FileStream::Open(copy, Storage::FileAccessMode::ReadWrite);
                        return std::make_pair(in, out);
                    });
                });
            },
            a);
    QFile::remove(copy);
    QFile::remove(from + QStringLiteral("/big.bin"));
    report("local 256 MiB", localSize, a);

    // (b) from the test peer's Folder Browsing service.
    const qint64 remoteSize = 64 * MiB;
    auto mode = std::make_shared<FolderBrowsingMode>();
    writePattern(mode->root() + QStringLiteral("/down.bin"), remoteSize);
    ProfilePeer<BTFTPClient> device(mode);
    device.client->connect({});
    const auto root = std::make_shared<FileItemBTFTP>(device.client);
    const FileListing remote{childNamed(root->GetListing({}), QStringLiteral("down.bin"))};
    const QString down = base + QStringLiteral("/down");
    QDir().mkpath(down);
    const FileItemPtr downItem = std::make_shared<FileItemBaseLocal>(Storage::StorageFolder::GetFolderFromPath(down));
    const QString landed = down + QStringLiteral("/down.bin");
    Result b;
    for (int round = 0; round <= ROUNDS; ++round)
        pair(
            round,
            [&] {
                QFile::remove(landed);
                return seconds([&] { transfer(remote, downItem); });
            },
            [&] {
                QFile::remove(landed);
                return seconds([&] {
                    bareCopy([&] {
                        std::shared_ptr<Platform::ByteStream> in = device.client->openForRead({}, named(QStringLiteral("down.bin")));
                        QFile(landed).open(QIODevice::WriteOnly);
                        std::shared_ptr<Platform::ByteStream> out = Storage::FileStream::Open(landed, Storage::FileAccessMode::ReadWrite);
                        return std::make_pair(in, out);
                    });
                });
            },
            b);
    QFile::remove(landed);
    report("device 64 MiB", remoteSize, b);

    std::printf("ratio %.3f\n", std::min(a.ratio(), b.ratio()));
    for (auto &p : panes)
        p.reset();
    return 0;
}
