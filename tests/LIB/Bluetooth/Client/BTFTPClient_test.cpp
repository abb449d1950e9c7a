// The Folder Browsing client end to end against the test peer's Folder Browsing mode.
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "Platform/Errors.h"
#include "support/ClientTransfers.h"
#include "support/ErrorText.h"
#include "support/FolderBrowsingMode.h"
#include "support/ProfilePeer.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

// Default-constructed and tied to no source here, so nothing in these tests cancels it.
const Platform::CancellationToken none;

// A Folder Browsing peer with docs/ and docs/note.txt, and a client connected to it.
struct Browsing : ProfilePeer<BTFTPClient> {
    std::shared_ptr<FolderBrowsingMode> mode;
    // The base is initialized before the member, so m is still intact when the peer receives it
    // and is moved into mode only afterwards. Peer and test then work on the same mode object.
    explicit Browsing(std::shared_ptr<FolderBrowsingMode> m = std::make_shared<FolderBrowsingMode>(), quint16 peerMax = 0xFFFF)
        : ProfilePeer<BTFTPClient>(m, peerMax), mode(std::move(m)) {
        QDir(mode->root()).mkpath(QStringLiteral("docs"));
        QFile f(path(QStringLiteral("docs/note.txt")));
        if (f.open(QIODevice::WriteOnly))
            f.write("note");
        // The constructor connects, so each test starts at the root, and a request count taken
        // later already includes the connection.
        client->connect(none);
    }
    QString path(const QString &relative) const { return mode->path(relative); }
    // Gives empty text for the root and for an absent path alike; a test for disconnection has to
    // look at getCurrentPath() itself.
    QString current() const { return Path::toText(client->getCurrentPath()); }
};

} // namespace

class BTFTPClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void target() {
        // The text has 21 characters; the length of 22 takes in the terminating zero byte, which
        // must be part of the constant.
        QCOMPARE(BTFTPClient::LISTING_STR.toUtf8(), QByteArray("x-obex/folder-listing", 22));
        Browsing s;
        QVERIFY(s.client->isConnected());
        // Request 0 is the CONNECT sent by the fixture, the one that must carry the Target header.
        QCOMPARE(s.peer.request(0).find(Obex::Target)->value(), QByteArray::fromHex(FolderBrowsingMode::TargetHex));
    }

    void listEnterCreateUploadDownloadDelete() {
        // A small peer maximum makes the upload and the download take many packets.
        Browsing s(std::make_shared<FolderBrowsingMode>(), 1024);

        // List the root, then docs by name without moving.
        QCOMPARE(readAll(*s.client->getFolderListing(none, std::nullopt)), FolderBrowsingMode::folderListing(QDir(s.mode->root()), true));
        // The last argument is true for the root listing and false for the folders below it.
        QCOMPARE(readAll(*s.client->getFolderListing(none, QStringLiteral("docs"))),
                 FolderBrowsingMode::folderListing(QDir(s.path(QStringLiteral("docs"))), false));
        QCOMPARE(s.current(), QString());

        // Enter docs and create a folder inside it: the device stands in the new folder.
        s.client->enterFolder(none, QStringLiteral("docs"));
        // A single level is given, relative to docs; creating it also enters it, so no enterFolder
        // call follows.
        s.client->createFolder(none, QStringLiteral("new"));
        QCOMPARE(s.current(), QStringLiteral("docs/new"));
        QCOMPARE(s.mode->currentFolder(), QStringLiteral("docs/new"));
        QVERIFY(QFileInfo(s.path(QStringLiteral("docs/new"))).isDir());

        // Upload into it.
        const QByteArray data = pattern(50000);
        auto w = s.client->openToWrite(none, named(QStringLiteral("up.bin"), uint64_t(data.size())));
        // Pieces of 4096 bytes do not match the 1024-byte packet limit, so the client has to split
        // them. 50000 bytes make twelve full pieces and a last one of 848.
        writeAll(*w, data, 4096);
        // Dispose() ends the upload, so the finished file and transferDone() are checked only
        // after it.
        w->Dispose();
        QVERIFY(s.client->transferDone());
        QCOMPARE(readFile(s.path(QStringLiteral("docs/new/up.bin"))), data);

        // The listing of the current folder shows it.
        const QByteArray listing = readAll(*s.client->getFolderListing(none, std::nullopt));
        QCOMPARE(listing, FolderBrowsingMode::folderListing(QDir(s.path(QStringLiteral("docs/new"))), false));
        QVERIFY(listing.contains("name=\"up.bin\" size=\"50000\""));

        // Download it again.
        auto r = s.client->openForRead(none, named(QStringLiteral("up.bin"), 0));
        QCOMPARE(readAll(*r, 1000), data);
        // The download was opened with size 0, so this length of 50000 does not come from the
        // caller.
        QCOMPARE(r->Length(), int64_t(data.size()));
        r->Dispose();

        // Delete it, then the emptied folder from its parent; none of this moves the client.
        s.client->Delete(none, QStringLiteral("up.bin"));
        QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("docs/new/up.bin"))));
        QCOMPARE(s.current(), QStringLiteral("docs/new"));
        // Delete takes a name inside the current folder, so the client must first step up to docs
        // before it can remove "new".
        QVERIFY(s.client->gotoFolder(none, Path("docs")));
        s.client->Delete(none, QStringLiteral("new"));
        QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("docs/new"))));
        QCOMPARE(s.current(), QStringLiteral("docs"));

        s.client->disconnect(none);
        // Disconnecting leaves no path at all, whereas standing at the root would leave a path
        // that is present but empty.
        QVERIFY(!s.client->getCurrentPath());
    }

    void refusedOperationsKeepTheirOwnNames() {
        Browsing s;
        // The message spells the operation "delete", although the method called is Delete.
        QCOMPARE(messageOf<Platform::Exception>([&] { s.client->Delete(none, QStringLiteral("nothing.txt")); }),
                 QStringLiteral("BTFTPClient::delete - Negative response from remote side: NOT FOUND (0xC4)."));
        // createFolder works through SETPATH, so refusing the next request of that kind is what
        // makes it fail.
        s.peer.failNext(Obex::Forbidden, Obex::SetPath);
        QCOMPARE(messageOf<Platform::Exception>([&] { s.client->createFolder(none, QStringLiteral("made")); }),
                 QStringLiteral("BTFTPClient::createFolder - Negative response from remote side: FORBIDDEN (0xC3)."));
        QCOMPARE(s.current(), QString()); // not moved: the device refused
        // A listing is fetched by way of openForRead, and the error carries that name. The read is
        // inside the lambda too, so a refusal is caught whether it shows on opening or on reading.
        QCOMPARE(messageOf<Platform::Exception>([&] { readAll(*s.client->getFolderListing(none, QStringLiteral("nothere"))); }),
                 QStringLiteral("BTFTPClient::openForRead - Negative response from remote side: NOT FOUND (0xC4)."));
    }

    void deleteWhileATransferRunsSendsNothing() {
        Browsing s;
        QFile f(s.path(QStringLiteral("big.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An OBEX packet length is a 16-bit field, so 200000 bytes need at least four packets and
        // the GET is still running once the open returns.
        f.write(pattern(200000));
        f.close();
        auto r = s.client->openForRead(none, named(QStringLiteral("big.bin"), 0));
        QVERIFY(!s.client->transferDone());
        // Taken after the open, so the requests of the download itself do not count.
        const int before = s.peer.requestCount();
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { s.client->Delete(none, QStringLiteral("big.bin")); }),
                 QStringLiteral("BTFTPClient::delete - A previous multi-packet GET or PUT operation is already running."));
        QCOMPARE(s.peer.requestCount(), before);
        // Disposing the reader ends the running GET; the same Delete that was refused above then
        // goes through.
        r->Dispose();
        s.client->Delete(none, QStringLiteral("big.bin"));
        QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("big.bin"))));
    }

    void namesRefusedBeforeAnyRequest_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text"); // the parameter text of an argument-null error, else the message
        const QString createEmpty = QStringLiteral("BTFTPClient::createFolder - Given name is null or empty.");
        const QString deleteEmpty = QStringLiteral("BTFTPClient::delete - Given name is null or empty.");
        QTest::newRow("create absent") << "create" << std::optional<QString>() << "ArgumentNullException" << createEmpty;
        // This optional holds a value, an empty string, unlike the row above, which holds none;
        // both must give the same error.
        QTest::newRow("create empty") << "create" << std::optional<QString>(QString()) << "ArgumentNullException" << createEmpty;
        // The device would create and enter one level while the client counted two.
        QTest::newRow("create two levels") << "create" << std::optional<QString>(QStringLiteral("x/y")) << "ArgumentException"
                                           << QStringLiteral("BTFTPClient::createFolder - Given name holds \"/\".");
        QTest::newRow("delete absent") << "delete" << std::optional<QString>() << "ArgumentNullException" << deleteEmpty;
        QTest::newRow("delete empty") << "delete" << std::optional<QString>(QString()) << "ArgumentNullException" << deleteEmpty;
    }

    void namesRefusedBeforeAnyRequest() {
        QFETCH(QString, operation);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        Browsing s;
        // The fixture has already connected, so the count is not zero; only a change in it
        // matters.
        const int before = s.peer.requestCount();
        try {
            if (operation == QLatin1String("create"))
                s.client->createFolder(none, name);
            else
                s.client->Delete(none, name);
            // Leaves the function, so the checks after the try block are reached only when one of
            // the two expected errors was caught.
            QFAIL("no error");
        } catch (const Platform::ArgumentNullException &e) {
            QCOMPARE(e.kindName(), kind);
            QCOMPARE(e.paramName(), text);
        } catch (const Platform::ArgumentException &e) {
            QCOMPARE(e.kindName(), kind);
            QCOMPARE(e.message(), text);
        }
        // An unchanged count shows that the name was refused before anything was sent, and the
        // client must still stand at the root.
        QCOMPARE(s.peer.requestCount(), before);
        QCOMPARE(s.current(), QString());
    }
};

QTEST_GUILESS_MAIN(BTFTPClientTest)
#include "BTFTPClient_test.moc"
