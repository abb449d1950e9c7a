// The GOEP client against Debian's obexftpd over loopback TCP: one server per test, since it serves
// a single connection.
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "Platform/Errors.h"
#include "support/ClientTransfers.h"
#include "support/LocalFiles.h"
#include "support/ObexFtpServer.h"
#include "support/TestGOEPClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corvane::LIB::Bluetooth::Client;
using Corvane::LIB::Bluetooth::OBEX::OBEX_Constants;
using Corvane::LIB::Bluetooth::OBEX::OBEX_Header;
using TestSupport::named;
using TestSupport::ObexFtpServer;
using TestSupport::pattern;
using TestSupport::readAll;
using TestSupport::TestGOEPClient;
using TestSupport::writeFile;

namespace {

// A default token that no test cancels, for calls where cancellation plays no part.
const Platform::CancellationToken none;

// A served folder with two files, its server, and a client connected with the Folder Browsing target.
struct Served {
    // Members are destroyed in reverse order: the client is released first, then the server, and
    // the folder being served goes last. Keep that order when adding members.
    QTemporaryDir dir;
    std::unique_ptr<ObexFtpServer> server;
    std::shared_ptr<TestGOEPClient> client;
    Served() {
        writeFile(dir.filePath(QStringLiteral("small.txt")), QByteArray("hello obex\n"));
        writeFile(dir.filePath(QStringLiteral("big.bin")), pattern(300000));
        server = std::make_unique<ObexFtpServer>(dir.path());
        // Without a listening server the client stays null. QVERIFY cannot end a test from inside
        // this constructor, so the tests check s.client or isListening() before using the client.
        if (!server->isListening())
            return;
        client = std::make_shared<TestGOEPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), server->port()));
        // 65535 is the largest maximum a 16-bit field can offer. Even packets of that size need at
        // least five responses for the 300000 bytes of big.bin, so its download cannot fit in one.
        client->connect(none, 65535);
    }
};

} // namespace

class BTGOEPClientObexftpdTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A QSKIP in initTestCase skips the whole class, so a machine without the server reports a
    // skip and not a row of failures.
    void initTestCase() {
        if (!ObexFtpServer::available())
            QSKIP("obexftpd is not installed (package obexftp)");
    }

    void connectWithTheFolderBrowsingTarget() {
        Served s;
        QVERIFY(s.server->isListening());
        QVERIFY(s.client->isConnected());
        // Connection ID 0 is a valid id, and is sent.
        QVERIFY(s.client->session()->connectionId().has_value());
        QCOMPARE(s.client->session()->connectionId()->intValue(), 0u);
        // The server's own limit from its CONNECT answer, not the 65535 offered to it: the two
        // directions are independent.
        QCOMPARE(s.client->maxLen(), uint16_t(1024));
    }

    void folderListingAtTheRoot() {
        Served s;
        QVERIFY(s.client);
        TransferInfo info;
        // The text has 21 characters, so a length of 22 takes in the literal's NUL. No Name is
        // set, which asks for the current folder, here the root.
        info.type = QByteArray("x-obex/folder-listing", 22); // with its terminating NUL
        auto r = s.client->openForRead(none, info);
        const QByteArray xml = readAll(*r);
        QVERIFY2(xml.contains("<folder-listing"), xml.constData());
        QVERIFY(xml.contains("name=\"small.txt\""));
        QVERIFY(xml.contains("name=\"big.bin\""));
        QVERIFY(xml.contains("size=\"300000\""));
    }

    void multiPacketDownload() {
        Served s;
        QVERIFY(s.client);
        auto r = s.client->openForRead(none, named(QStringLiteral("big.bin")));
        QCOMPARE(r->Length(), qint64(300000));
        const QByteArray got = readAll(*r);
        QCOMPARE(got.size(), 300000);
        QVERIFY(got == pattern(300000));
        QVERIFY(s.client->transferDone());
    }

    void abortInTheMiddleOfADownload() {
        Served s;
        QVERIFY(s.client);
        auto r = s.client->openForRead(none, named(QStringLiteral("big.bin")));
        QByteArray buf(5000, Qt::Uninitialized);
        int got = 0;
        // Read may return less than asked for. The loop stops below 8000 bytes, far short of
        // 300000, so the GET is still open for the check that follows.
        while (got < 3000)
            got += r->Read(&buf, 0, int(buf.size()));
        QVERIFY(!s.client->transferDone());
        r->Dispose(); // ABORT
        QVERIFY(s.client->transferDone());
        // The same connection must serve a new GET: an answer left unread by the ABORT would be
        // taken for this one's.
        auto next = s.client->openForRead(none, named(QStringLiteral("small.txt")));
        QCOMPARE(readAll(*next), QByteArray("hello obex\n"));
    }

    void deleteAnObject() {
        Served s;
        QVERIFY(s.client);
        // A final PUT with a Name and no body deletes.
        auto res = s.client->session()->put(none, true, true, {OBEX_Header(OBEX_Constants::HID_NAME, QStringLiteral("small.txt"))});
        // Raises on a negative answer. The PUT goes through session() because openToWrite() adds
        // an empty Body header, which would make this a request to store an object.
        s.client->checkResponse(res, "delete");
        QVERIFY(!QFile::exists(s.dir.filePath(QStringLiteral("small.txt"))));
        QVERIFY(QFile::exists(s.dir.filePath(QStringLiteral("big.bin"))));
    }

    void missingObject() {
        Served s;
        QVERIFY(s.client);
        try {
            s.client->openForRead(none, named(QStringLiteral("nothere.txt")));
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            // Only the prefix is compared, since the status after it is the server's choice.
            QVERIFY2(e.message().startsWith(QStringLiteral("TestGOEPClient::openForRead - Negative response from remote side: ")),
                     qPrintable(e.message()));
        }
        QVERIFY(s.client->transferDone());
    }

    void disconnectEndsTheConnection() {
        Served s;
        QVERIFY(s.client);
        s.client->disconnect(none);
        QVERIFY(!s.client->isConnected());
        // Back to 255, the limit of a client that is not connected.
        QCOMPARE(s.client->maxLen(), uint16_t(255));
        s.client->Dispose();
    }
};

QTEST_GUILESS_MAIN(BTGOEPClientObexftpdTest)
#include "BTGOEPClient_obexftpd_test.moc"
