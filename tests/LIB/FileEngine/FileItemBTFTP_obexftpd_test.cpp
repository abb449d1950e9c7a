// Folder Browsing items against Debian's obexftpd over loopback TCP, in its root folder (its SETPATH
// and PUT do not work in this build). One server per test, since it serves a single connection.
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileListing.h"
#include "support/ClientTransfers.h"
#include "support/ItemListings.h"
#include "support/ObexFtpServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Bluetooth::Client::BTFTPClient;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// A served folder with two files and a subfolder, its server, a connected client and its root item.
struct Served {
    QTemporaryDir dir;
    std::unique_ptr<ObexFtpServer> server;
    std::shared_ptr<BTFTPClient> client;
    std::shared_ptr<FileItemBTFTP> root;
    Served() {
        put(QStringLiteral("small.txt"), QByteArray("hello obex\n"));
        put(QStringLiteral("big.bin"), pattern(200000));
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        server = std::make_unique<ObexFtpServer>(dir.path());
        if (!server->isListening())
            return;
        client = std::make_shared<BTFTPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), server->port()));
        client->connect(none);
        root = std::make_shared<FileItemBTFTP>(client);
    }
    void put(const QString &name, const QByteArray &data) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    }
};

} // namespace

class FileItemBTFTPObexftpdTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!ObexFtpServer::available())
            QSKIP("obexftpd is not installed (package obexftp)");
    }

    void listTheRootAndReadAFile() {
        Served s;
        QVERIFY(s.root);
        const FileListingPtr listing = s.root->GetListing(none);
        QVERIFY(listing);
        QStringList names = namesOf(listing);
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("big.bin"), QStringLiteral("small.txt"), QStringLiteral("sub")}));

        const FileItemPtr sub = childNamed(listing, QStringLiteral("sub"));
        QVERIFY(sub->IsPath());
        const FileItemPtr small = childNamed(listing, QStringLiteral("small.txt"));
        QVERIFY(!small->IsPath());
        QCOMPARE(small->Size(), int64_t(11));
        QCOMPARE(small->Text(), QStringLiteral("small.txt"));
        QCOMPARE(small->URI(), QStringLiteral("btftp://127.0.0.1:%1/small.txt/").arg(s.server->port()));

        auto in = small->openForRead(none);
        QVERIFY(in);
        QCOMPARE(readAll(*in), QByteArray("hello obex\n"));
        in->Dispose();

        // A download of many packets, read in small pieces.
        const FileItemPtr big = childNamed(listing, QStringLiteral("big.bin"));
        QCOMPARE(big->Size(), int64_t(200000));
        in = big->openForRead(none);
        QCOMPARE(readAll(*in, 4000), pattern(200000));
        in->Dispose();
        QVERIFY(s.client->transferDone());
    }

    void existsAndDeleteInTheRoot() {
        Served s;
        QVERIFY(s.root);
        const FileListingPtr listing = s.root->GetListing(none);
        const FileItemPtr big = childNamed(listing, QStringLiteral("big.bin"));
        // Asking starts a pull and ends it at once.
        QVERIFY(big->Exists(none));
        QVERIFY(s.client->transferDone());
        QVERIFY(childNamed(listing, QStringLiteral("small.txt"))->Delete(none));
        QVERIFY(!QFile::exists(s.dir.filePath(QStringLiteral("small.txt"))));
        QCOMPARE(namesOf(s.root->GetListing(none)).size(), 2);
    }
};

QTEST_GUILESS_MAIN(FileItemBTFTPObexftpdTest)
#include "FileItemBTFTP_obexftpd_test.moc"
