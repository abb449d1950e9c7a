// Folder Browsing items end to end against the test peer's Folder Browsing mode: what each operation
// sends, in which folder, and what it leaves on the served directory.
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileListing.h"
#include "support/ClientTransfers.h"
#include "support/FakeFileItem.h"
#include "support/FolderBrowsingMode.h"
#include "support/ItemListings.h"
#include "support/ProfilePeer.h"
#include "support/RequestLog.h"

#include <QtTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Bluetooth::Client::BTFTPClient;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// A source item to copy from: a file with this display text, name and size.
FileItemPtr source(const QString &text, const QString &name, int64_t size) {
    // The display text is handed over only when it differs from the name, so an equal pair tests
    // the fallback from text to name.
    return std::make_shared<FakeFileItem>(ItemInfo(false, text == name ? std::nullopt : std::optional<QString>(text), name,
                                                   size, FileItem::MinimumDate(), std::nullopt));
}

// A Folder Browsing peer serving hello.txt, docs/ and docs/note.txt; a connected client; its root item.
struct Device : ProfilePeer<BTFTPClient> {
    // The same object the peer serves from, so tests can change the served directory without going
    // through the client.
    std::shared_ptr<FolderBrowsingMode> mode;
    std::shared_ptr<FileItemBTFTP> root;
    // The base is built first and takes m before mode moves from it. Files are written before
    // connect(), whose CONNECT is the first request the peer counts. A peerMax below the default
    // makes uploads split into more packets.
    explicit Device(std::shared_ptr<FolderBrowsingMode> m = std::make_shared<FolderBrowsingMode>(), quint16 peerMax = 0xFFFF)
        : ProfilePeer<BTFTPClient>(m, peerMax), mode(std::move(m)) {
        QDir(mode->root()).mkpath(QStringLiteral("docs"));
        write(QStringLiteral("hello.txt"), "hello");
        write(QStringLiteral("docs/note.txt"), "a note");
        client->connect(none);
        root = std::make_shared<FileItemBTFTP>(client);
    }
    QString path(const QString &relative) const { return mode->path(relative); }
    void write(const QString &relative, const QByteArray &data) const {
        QFile f(path(relative));
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    }
    // Gives the operations the peer logged while f ran: SETPATH with its flags in hex, the others
    // with name, type or length where they have one. PUT! stands for a delete. Preparations go
    // outside f, or their requests would be listed too.
    template <typename F>
    QStringList sentBy(F &&f) {
        return requestsSentBy(peer, std::forward<F>(f));
    }
    // Has side effects: listing the root sends requests and leaves the client standing in the
    // root, which decides the SETPATHs the next operation needs.
    FileItemPtr docs() { return childNamed(root->GetListing(none), QStringLiteral("docs")); }
};

} // namespace

// Each test and data row builds its own Device, so it starts connected, in the root, with just the
// CONNECT sent.
class FileItemBTFTPTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Shows that the client remembers the folder it stands in and sends a SETPATH just when the
    // item lives elsewhere.
    void listTheRootThenEnterAFolder() {
        Device d;
        FileListingPtr top;
        QCOMPARE(d.sentBy([&] { top = d.root->GetListing(none); }), QStringList{QStringLiteral("GET type=x-obex/folder-listing")});
        QCOMPARE(namesOf(top), (QStringList{QStringLiteral("docs"), QStringLiteral("hello.txt")}));

        const FileItemPtr docs = childNamed(top, QStringLiteral("docs"));
        QVERIFY(docs->IsPath());
        QVERIFY(!docs->IsRoot());
        QCOMPARE(docs->Icon(), QStringLiteral("path"));
        QCOMPARE(docs->URI(), QStringLiteral("btftp://127.0.0.1:%1/docs/").arg(d.peer.port()));
        const FileItemPtr hello = childNamed(top, QStringLiteral("hello.txt"));
        QVERIFY(!hello->IsPath());
        QCOMPARE(hello->Size(), int64_t(5));
        // The listing gives no element text: the name is the text.
        QCOMPARE(hello->Text(), QStringLiteral("hello.txt"));
        QCOMPARE(hello->Icon(), QStringLiteral("text"));
        QCOMPARE(hello->Attrib(), std::optional<QString>(QStringLiteral("RWD")));
        QVERIFY(hello->Modified() > FileItem::MinimumDate());
        QVERIFY(hello->CanDelete());
        QVERIFY(!hello->CanRename());

        // Entering docs moves the client into it before the listing; a second listing sends no SETPATH.
        FileListingPtr inner;
        // Flag 02 enters an existing folder; creating one uses 00, as the CreateFolder test shows.
        QCOMPARE(d.sentBy([&] { inner = docs->GetListing(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=docs"), QStringLiteral("GET type=x-obex/folder-listing")}));
        QCOMPARE(namesOf(inner), QStringList{QStringLiteral("note.txt")});
        // The URI is the chain of folder names and ends in a slash, for a file as well.
        QCOMPARE(childNamed(inner, QStringLiteral("note.txt"))->URI(),
                 QStringLiteral("btftp://127.0.0.1:%1/docs/note.txt/").arg(d.peer.port()));
        QCOMPARE(d.sentBy([&] { docs->GetListing(none); }), QStringList{QStringLiteral("GET type=x-obex/folder-listing")});

        // A file has no listing, and asks nothing.
        QCOMPARE(d.sentBy([&] { QVERIFY(!hello->GetListing(none)); }), QStringList());
    }

    // An item knows its folder. Before a read the client moves there, whatever was listed last,
    // and asks for the file by its bare name.
    void readMovesToTheHoldingFolderAndSendsTheName() {
        Device d;
        // The order of these two listings sets the stage: the first leaves the client in docs, the
        // second brings it back to the root.
        const FileItemPtr note = childNamed(d.docs()->GetListing(none), QStringLiteral("note.txt"));
        const FileItemPtr hello = childNamed(d.root->GetListing(none), QStringLiteral("hello.txt"));
        std::unique_ptr<Platform::ByteStream> stream;
        // The root listing took the client back to the root; note.txt lives in docs.
        QCOMPARE(d.sentBy([&] { stream = note->openForRead(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=docs"), QStringLiteral("GET name=note.txt")}));
        QCOMPARE(readAll(*stream), QByteArray("a note"));
        stream->Dispose();
        // The client is in docs now; a SETPATH with an empty name takes it straight to the root.
        QCOMPARE(d.sentBy([&] { stream = hello->openForRead(none); }),
                 (QStringList{QStringLiteral("SETPATH 02 name="), QStringLiteral("GET name=hello.txt")}));
        QCOMPARE(readAll(*stream), QByteArray("hello"));
        stream.reset();
        // Folders are not read.
        QVERIFY(!d.root->openForRead(none));
        QVERIFY(!d.docs()->openForRead(none));
    }

    // Takes one folder and one file through their whole life. The steps depend on where the client
    // stands after the one before, so adding or moving a listing changes the expected SETPATHs.
    void createWriteReadAndDeleteInANewFolder() {
        // A small peer maximum makes the upload take many packets.
        Device d(std::make_shared<FolderBrowsingMode>(), 1024);
        const FileItemPtr docs = d.docs();

        FileItemPtr made;
        // Two moves: 02 goes into docs, 00 creates new there and enters it in one step.
        QCOMPARE(d.sentBy([&] { made = docs->CreateFolder(none, QStringLiteral("new"), {}); }),
                 (QStringList{QStringLiteral("SETPATH 02 name=docs"), QStringLiteral("SETPATH 00 name=new")}));
        QVERIFY(made);
        QVERIFY(made->IsPath());
        QCOMPARE(made->Name(), QStringLiteral("new"));
        QCOMPARE(made->URI(), QStringLiteral("btftp://127.0.0.1:%1/docs/new/").arg(d.peer.port()));
        QVERIFY(made->Modified() > FileItem::MinimumDate());
        QVERIFY(QFileInfo(d.path(QStringLiteral("docs/new"))).isDir());

        // The file to be written costs nothing until its stream commits it.
        const QByteArray data = pattern(5000);
        FileItemPtr file;
        QCOMPARE(d.sentBy([&] { file = made->CreateFile(none, source(QStringLiteral("up.bin"), QStringLiteral("up.bin"), data.size())); }),
                 QStringList());
        QVERIFY(file);
        QCOMPARE(file->Size(), int64_t(data.size()));
        QVERIFY(!QFileInfo::exists(d.path(QStringLiteral("docs/new/up.bin"))));

        // The client already stands in docs/new: the PUT needs no SETPATH.
        std::unique_ptr<Platform::ByteStream> out;
        QCOMPARE(d.sentBy([&] { out = file->openToWrite(none); }), QStringList{QStringLiteral("PUT name=up.bin len=5000")});
        // Pieces of 700 bytes do not line up with packets of at most 1024, so the stream has to
        // collect and split: 5000 is seven pieces and a last one of 100.
        writeAll(*out, data, 700);
        // Dispose completes the upload, so the file is compared after it.
        out->Dispose();
        QCOMPARE(readFile(d.path(QStringLiteral("docs/new/up.bin"))), data);

        // The new folder lists it; reading it back gives the same bytes.
        const FileItemPtr listed = childNamed(made->GetListing(none), QStringLiteral("up.bin"));
        QVERIFY(listed);
        QCOMPARE(listed->Size(), int64_t(data.size()));
        auto in = listed->openForRead(none);
        QCOMPARE(readAll(*in, 333), data);
        in->Dispose();

        // Delete the file in its folder, then the folder from docs.
        QCOMPARE(d.sentBy([&] { QVERIFY(listed->Delete(none)); }), QStringList{QStringLiteral("PUT! name=up.bin")});
        QVERIFY(!QFileInfo::exists(d.path(QStringLiteral("docs/new/up.bin"))));
        // The client stands inside the folder to be deleted, so it first goes up one level to docs
        // (03, no name) and deletes new by name from there.
        QCOMPARE(d.sentBy([&] { QVERIFY(made->Delete(none)); }),
                 (QStringList{QStringLiteral("SETPATH 03"), QStringLiteral("PUT! name=new")}));
        QVERIFY(!QFileInfo::exists(d.path(QStringLiteral("docs/new"))));
        QVERIFY(!made->Exists(none));
        QVERIFY(docs->Exists(none));
    }

    // The two names part here: PUT sends the display text, GET the name. Swapping them would go
    // unnoticed while both are equal.
    void writeSendsTheTextAndReadTheName() {
        Device d;
        const FileItemPtr file = d.root->CreateFile(none, source(QStringLiteral("shown.txt"), QStringLiteral("real.txt"), 3));
        QCOMPARE(file->Name(), QStringLiteral("real.txt"));
        QCOMPARE(file->Text(), QStringLiteral("shown.txt"));
        // Opening already sends the first PUT, and Abandon ends it with an ABORT in place of a
        // commit.
        QCOMPARE(d.sentBy([&] { file->openToWrite(none)->Abandon(); }),
                 (QStringList{QStringLiteral("PUT name=shown.txt len=3"), QStringLiteral("ABORT")}));
        QCOMPARE(d.sentBy([&] {
                     // real.txt is not on the device, so the read may fail. The request is what
                     // counts, and the error is swallowed.
                     try {
                         file->openForRead(none);
                     } catch (const Platform::Exception &) {
                     }
                 }),
                 QStringList{QStringLiteral("GET name=real.txt")});
        // A source whose text equals its name shows the name.
        const FileItemPtr same = d.root->CreateFile(none, source(QStringLiteral("same.txt"), QStringLiteral("same.txt"), 1));
        QCOMPARE(same->Text(), QStringLiteral("same.txt"));
    }

    // A length is announced from 1 to 4294967295. Unknown (-1) and empty (0) both go without the
    // header.
    void announcedLength_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("request");
        QTest::newRow("none") << qint64(-1) << QStringLiteral("PUT name=f.bin");
        QTest::newRow("empty") << qint64(0) << QStringLiteral("PUT name=f.bin");
        QTest::newRow("small") << qint64(5) << QStringLiteral("PUT name=f.bin len=5");
        QTest::newRow("largest 32-bit") << qint64(0xFFFFFFFFLL) << QStringLiteral("PUT name=f.bin len=4294967295");
        // 4 GiB and more does not fit the Length header: announced as unknown, never cut to 32 bits.
        QTest::newRow("4 GiB") << qint64(0x100000000LL) << QStringLiteral("PUT name=f.bin");
        // Cut to 32 bits, 0x100000005 would be 5 and pass for a small file; the size in the row
        // above would become 0.
        QTest::newRow("4 GiB + 5") << qint64(0x100000005LL) << QStringLiteral("PUT name=f.bin");
    }
    void announcedLength() {
        QFETCH(qint64, size);
        QFETCH(QString, request);
        Device d;
        const FileItemPtr file = d.root->CreateFile(none, source(QStringLiteral("f.bin"), QStringLiteral("f.bin"), size));
        // Length() agrees with the header: the size where it was announced, otherwise 0, be it
        // unknown, empty or too large. A failed QCOMPARE in here returns from the lambda alone.
        QCOMPARE(d.sentBy([&] {
                     auto out = file->openToWrite(none);
                     QCOMPARE(out->Length(), (size > 0 && size <= 0xFFFFFFFFLL) ? int64_t(size) : int64_t(0));
                     out->Abandon();
                 }),
                 (QStringList{request, QStringLiteral("ABORT")}));
    }

    // A name must be exactly one folder level. The empty one matters on the wire too, where a
    // SETPATH with an empty name goes to the root instead of creating anything.
    void createFolderRefusesNamesThatAreNoSingleLevel_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("dot") << std::optional<QString>(QStringLiteral("."));
        QTest::newRow("dot dot") << std::optional<QString>(QStringLiteral(".."));
        QTest::newRow("slash") << std::optional<QString>(QStringLiteral("a/b"));
        QTest::newRow("leading slash") << std::optional<QString>(QStringLiteral("/etc"));
        QTest::newRow("nul") << std::optional<QString>(QStringLiteral("a") + QChar(0) + u'b');
    }
    void createFolderRefusesNamesThatAreNoSingleLevel() {
        QFETCH(std::optional<QString>, name);
        Device d;
        const FileItemPtr docs = d.docs();
        // The client is at the root, so even the move into docs would show up; the name is judged
        // before it.
        QCOMPARE(d.sentBy([&] { QVERIFY(!docs->CreateFolder(none, name, {})); }), QStringList());
    }

    // The name is valid in each row; the text is the bad part, because it is what the PUT would
    // send.
    void createFileRefusesATextThatIsNoSingleLevel_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("../../outside.txt");
        QTest::newRow("nul") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b.txt"));
    }
    void createFileRefusesATextThatIsNoSingleLevel() {
        QFETCH(QString, text);
        Device d;
        QVERIFY(!d.root->CreateFile(none, source(text, QStringLiteral("plain.txt"), 1)));
        QCOMPARE(d.peer.requestCount(), 1); // the CONNECT only
    }

    // Calls that do not fit the item answer with null or false instead of throwing: creating
    // inside a file, copying from no source, writing to the root.
    void unsupportedAnswersSendNothing() {
        Device d;
        const FileItemPtr hello = childNamed(d.root->GetListing(none), QStringLiteral("hello.txt"));
        QCOMPARE(d.sentBy([&] {
                     QVERIFY(!hello->CreateFolder(none, QStringLiteral("x"), {}));
                     QVERIFY(!hello->CreateFile(none, hello));
                     QVERIFY(!d.root->CreateFile(none, nullptr));
                     QVERIFY(!d.root->openToWrite(none));
                     // The device root is never deleted.
                     QVERIFY(!d.root->CanDelete());
                     QVERIFY(!d.root->Delete(none));
                     QVERIFY(!d.root->Delete(cancelledToken()));
                 }),
                 QStringList());
        QVERIFY(QFileInfo(d.mode->root()).isDir());
    }

    // Cancellation comes back as null or false, not as an exception, and is tested ahead of the
    // move to the item's folder.
    void cancellationBeforeTheCallSendsNothing() {
        Device d;
        const FileItemPtr docs = d.docs();
        const FileItemPtr note = childNamed(docs->GetListing(none), QStringLiteral("note.txt"));
        const FileItemPtr hello = childNamed(d.root->GetListing(none), QStringLiteral("hello.txt"));
        const FileItemPtr fresh = docs->CreateFile(none, source(QStringLiteral("fresh.txt"), QStringLiteral("fresh.txt"), 4));
        // The client stands at the root: items of docs would need a SETPATH, those of the root none;
        // neither sends anything.
        const Platform::CancellationToken canc = cancelledToken();
        QCOMPARE(d.sentBy([&] {
                     QVERIFY(!docs->GetListing(canc));
                     QVERIFY(!d.root->GetListing(canc));
                     QVERIFY(!docs->CreateFolder(canc, QStringLiteral("x"), {}));
                     QVERIFY(!d.root->CreateFolder(canc, QStringLiteral("x"), {}));
                     QVERIFY(!note->Delete(canc));
                     QVERIFY(!hello->Delete(canc));
                     QVERIFY(!note->openForRead(canc));
                     QVERIFY(!hello->openForRead(canc));
                     QVERIFY(!fresh->openToWrite(canc));
                     QVERIFY(!docs->Exists(canc));
                 }),
                 QStringList());
        QVERIFY(QFileInfo::exists(d.path(QStringLiteral("docs/note.txt"))));
        QVERIFY(!QFileInfo::exists(d.path(QStringLiteral("x"))));
    }

    // Files vanish from the served directory while the items of the old listing remain, so an item
    // answering from its listed data would still say true.
    void existsAsksTheDevice() {
        Device d;
        const FileListingPtr top = d.root->GetListing(none);
        QVERIFY(childNamed(top, QStringLiteral("docs"))->Exists(none));
        QVERIFY(childNamed(top, QStringLiteral("hello.txt"))->Exists(none));
        const FileItemPtr gone = childNamed(top, QStringLiteral("hello.txt"));
        QVERIFY(QFile::remove(d.path(QStringLiteral("hello.txt"))));
        QVERIFY(QDir(d.path(QStringLiteral("docs"))).removeRecursively());
        // Every failure is a plain false.
        QVERIFY(!gone->Exists(none));
        QVERIFY(!childNamed(top, QStringLiteral("docs"))->Exists(none));
        // The root is taken to exist without asking.
        QCOMPARE(d.sentBy([&] { QVERIFY(d.root->Exists(none)); }), QStringList());
    }

    // Unlike Exists, Delete lets the failure out: the client's exception arrives with its own
    // text, naming BTFTPClient::delete.
    void errorsOfTheDevicePassUnchanged() {
        Device d;
        const FileItemPtr hello = childNamed(d.root->GetListing(none), QStringLiteral("hello.txt"));
        QVERIFY(QFile::remove(d.path(QStringLiteral("hello.txt"))));
        try {
            hello->Delete(none);
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("BTFTPClient::delete - Negative response from remote side: NOT FOUND (0xC4)."));
        }
        // A listing that does not parse raises, and its stream is still ended.
        d.peer.setHandler([](const ObexRequest &request, const ObexPeerSession &) -> std::optional<ObexResponse> {
            // The answer is a Success whose XML breaks off inside a tag, so the transfer works and
            // the parsing fails.
            if (request.packet.type() == QLatin1String("x-obex/folder-listing"))
                return ObexResponse::make(Obex::Success, {ObexHeader::bytes(Obex::EndOfBody, "<folder-listing><file")});
            return std::nullopt;
        });
        QVERIFY_THROWS_EXCEPTION(Platform::FormatException, d.root->GetListing(none));
        // Were the stream left open by the exception, the client would still be in a transfer.
        QVERIFY(d.client->transferDone());
    }
};

// Runs the tests without a GUI. The .moc is included after it because the Q_OBJECT class is
// defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(FileItemBTFTPTest)
#include "FileItemBTFTP_test.moc"
