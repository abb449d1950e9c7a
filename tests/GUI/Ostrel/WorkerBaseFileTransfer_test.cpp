// Copy, move and send end to end: real files in a temporary home, Folder Browsing and Object Push
// devices served by the test peer over loopback, the contact store, and Debian's obexftpd.
#include "GUI/Components/DialogService.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseFileTransfer.h"
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileItemContact.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ClientTransfers.h"
#include "support/FakeFileItem.h"
#include "support/FolderBrowsingMode.h"
#include "support/ItemListings.h"
#include "support/ObexFtpServer.h"
#include "support/ObjectPushMode.h"
#include "support/Panes.h"
#include "support/ProfilePeer.h"
#include "support/ProgramRun.h"
#include "support/RecordingPresenter.h"
#include "support/RequestLog.h"
#include "support/TempHome.h"
#include "support/TmpfsMount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using namespace Corvane::LIB::FileEngine;
using namespace TestSupport;
using Corvane::LIB::Bluetooth::Client::BTFTPClient;
using Corvane::LIB::Bluetooth::Client::BTOPPClient;
using CAction = Clipboard::CAction;
using W = WorkerBaseFileTransfer;
namespace Storage = Platform::Storage;

namespace {

// Each is a string of one character, and V, holding U+0000, is not an empty string. The progress
// view sets V before a folder's name and F after it once the folder's contents are done, so V +
// "Old" is the folder being entered and V + "Old" + F the folder being left.
const QString V = QString(QChar(u'\0'));
const QString F = QString(QChar(u'\xFFFF'));

// Two panes that are not connected (made by the test case): a transfer given its target takes
// nothing else from them.
std::unique_ptr<VM_Manager> panes[2];
// Panes count from 1, as in the program: pane(1) is panes[0]. The pointers are null before
// initTestCase and after cleanupTestCase, so call this from a test only.
VM_Manager *pane(int n) { return panes[n - 1].get(); }
QList<VM_Manager *> bothPanes() { return {pane(1), pane(2)}; }

// Makes a new item on every call. Two calls with one path give two objects for the same folder,
// which folderIntoItself relies on.
FileItemPtr localFolder(const QString &path) {
    return std::make_shared<FileItemBaseLocal>(Storage::StorageFolder::GetFolderFromPath(path));
}

// Dereferences the listing unchecked, so pass only a folder that can be listed. An empty folder
// gives an empty listing.
FileListing listingOf(const FileItemPtr &folder) { return *folder->GetListing({}); }

// Keeps the order of the listing, not that of texts, and drops a name that is not there without a
// word. A misspelt name therefore shows up later, as the worker's "Input listing is null or
// empty."
FileListing only(const FileListing &listing, const QStringList &texts) {
    FileListing out;
    for (const FileItemPtr &item : listing)
        if (texts.contains(item->Text()))
            out.append(item);
    return out;
}

// Every file below a folder with its bytes, by relative path; folders end with "/".
QMap<QString, QByteArray> tree(const QString &root) {
    // The map sorts by path, so a comparison does not depend on the order of the walk. Capitals
    // sort before small letters: "Docs/Old/" comes before "Docs/a.txt", and both before "c.txt".
    QMap<QString, QByteArray> out;
    QDir dir(root);
    // Hidden entries count, so a partial file left under a name with a dot fails a test that
    // expects an empty folder. A folder that does not exist gives an empty map too, so an empty
    // tree does not prove that the folder is there.
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (info.isDir()) {
            // The folder gets an entry of its own, or an empty folder that was lost or left behind
            // would go unnoticed.
            out.insert(info.fileName() + u'/', QByteArray());
            const auto inner = tree(info.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                out.insert(info.fileName() + u'/' + it.key(), it.value());
        } else {
            out.insert(info.fileName(), readFile(info.filePath()));
        }
    }
    return out;
}

// Lists the program's temporary folder, through which a copy inside one device passes; sameDevice
// expects it to be empty however the copy ends.
QStringList temporaryFiles() {
    return QDir(Storage::ApplicationData::TemporaryFolder()->Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A byte stream that hands every call to another and calls trip before its n-th read; unless
// seekable, it cannot tell its length, as a device's stream.
class TrippingStream final : public Platform::ByteStream {
public:
    // Reads count from 1, so at = 0 matches no read and trip may then be null, as
    // moveOfUnknownSize passes it.
    TrippingStream(std::unique_ptr<ByteStream> inner, int at, std::function<void()> trip, bool seekable = true)
        : inner(std::move(inner)), at(at), trip(std::move(trip)), seekable(seekable) {}
    bool CanRead() const override { return inner->CanRead(); }
    // Only this answer changes for an unseekable stream. Length() still passes through, so the
    // pretence works for a reader that asks CanSeek() before it asks for the length.
    bool CanSeek() const override { return seekable && inner->CanSeek(); }
    bool CanWrite() const override { return inner->CanWrite(); }
    int64_t Length() const override { return inner->Length(); }
    int64_t Position() const override { return inner->Position(); }
    void SetPosition(int64_t v) override { inner->SetPosition(v); }
    void Dispose() override { inner->Dispose(); }
    void Flush() override { inner->Flush(); }
    int64_t Seek(int64_t o, int origin) override { return inner->Seek(o, origin); }
    void SetLength(int64_t v) override { inner->SetLength(v); }
    // trip runs on the reading thread, before the bytes are fetched, and the read goes on when it
    // returns. A cancel made in trip at read 2 thus comes after one whole chunk, while the second
    // chunk is still delivered.
    int Read(QByteArray *b, int o, int c) override {
        if (++reads == at)
            trip();
        return inner->Read(b, o, c);
    }
    void Write(const QByteArray *b, int o, int c) override { inner->Write(b, o, c); }

private:
    std::unique_ptr<ByteStream> inner;
    int at, reads = 0;
    std::function<void()> trip;
    bool seekable;
};

// A local file whose read stream trips before its n-th read (at 0: never). It shows no storage item,
// so that a move copies it through that stream rather than renaming it; unless sized, it is as a
// device may list a file: of no size, its stream unable to tell its length.
class TrippingFile final : public FileItemBaseLocal {
public:
    TrippingFile(const QString &path, int at, std::function<void()> trip, bool sized = true)
        : FileItemBaseLocal(Storage::StorageFile::GetFileFromPath(path)), at(at), trip(std::move(trip)), sized(sized) {}
    // Each opening wraps a new stream whose count starts again at 0, so a file opened twice can
    // trip twice.
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override {
        return std::make_unique<TrippingStream>(FileItemBaseLocal::openForRead(canc), at, trip, sized);
    }
    std::any SystemItem() const override { return {}; }
    // A size of -1 means that the size is unknown. Together with a stream that cannot seek, it
    // leaves the worker no length to compare the copied bytes with.
    int64_t Size() const override { return sized ? FileItemBaseLocal::Size() : -1; }

private:
    int at;
    std::function<void()> trip;
    bool sized;
};

// One transfer and what its progress view showed, change by change.
struct Transfer {
    // Builds the worker from the three values it expects, in their order: listing, action, target.
    // It then writes down each change of type, name and path, so a test can compare the whole
    // course of a transfer and not just its end.
    std::unique_ptr<W> w;
    QString types;
    QStringList names, paths;

    Transfer(const QList<VM_Manager *> &panes, const FileListing &listing, CAction action, const FileItemPtr &target)
        : w(std::make_unique<W>(panes, QVariantList{QVariant::fromValue(listing), QVariant::fromValue(action),
                                                    QVariant::fromValue(target)})) {
        // The handler keeps a pointer to this object, so a Transfer must stay where it was made;
        // tests that choose one at run time hold it by unique_ptr. What the worker sets in its
        // constructor comes too early to be recorded.
        QObject::connect(w.get(), &AbsViewModel::PropertyChanged, w.get(), [this](const QString &p) {
            if (p == QLatin1String("TransferType")) types += w->TransferType();
            if (p == QLatin1String("TransferName")) names << w->TransferName();
            if (p == QLatin1String("TransferPath")) paths << w->TransferPath();
        });
    }
    // waitFor runs an event loop until the worker ends, so timers and calls queued to this thread
    // are served meanwhile. cancelFromCore and the polling timer of silentDevice depend on that.
    // The result is false after a failure and after a cancel.
    bool run() { return QCoro::waitFor(w->Execute()); }
    // From the core's thread: the cancel is in effect when this returns.
    void cancelFromCore() {
        // The call is queued to the worker's thread and blocks the caller until it has run. Called
        // from that same thread it would deadlock, and it needs the event loop that run() keeps
        // turning.
        QMetaObject::invokeMethod(w.get(), [this] { w->CommandCancel()->Execute(); }, Qt::BlockingQueuedConnection);
    }
};

// A Folder Browsing device serving a temporary directory, a connected client and its root item.
struct Device : ProfilePeer<BTFTPClient> {
    // The base is built before the members, so it still gets a full pointer m, which is moved into
    // mode only afterwards. The test changes the served directory through mode while the client
    // sees it through root.
    std::shared_ptr<FolderBrowsingMode> mode;
    std::shared_ptr<FileItemBTFTP> root;
    explicit Device(std::shared_ptr<FolderBrowsingMode> m = std::make_shared<FolderBrowsingMode>())
        : ProfilePeer<BTFTPClient>(m), mode(std::move(m)) {
        // The session must stand before root is listed. As it is opened here, a request count that
        // a test takes later leaves the connect out.
        client->connect({});
        root = std::make_shared<FileItemBTFTP>(client);
    }
    QString path(const QString &relative) const { return mode->path(relative); }
    // QVERIFY leaves only this helper when it fails: the test is marked as failed, but its next
    // lines still run.
    void write(const QString &relative, const QByteArray &data) const { QVERIFY(writeFile(path(relative), data)); }
    // Finds an item in the root (folder empty) or one folder below it. Each call lists the folders
    // over the connection, so take a request count after it, or these requests are counted too.
    FileItemPtr item(const QString &folder, const QString &name) {
        FileItemPtr at = root;
        if (!folder.isEmpty())
            at = childNamed(root->GetListing({}), folder);
        return childNamed(at->GetListing({}), name);
    }
    // The requests the peer has seen from index from on, one line of text each. Take the index
    // with d.peer.requestCount() just before the step under test.
    QStringList sent(int from) const { return describeRequests(peer, from); }
    // Any line that starts with "PUT" counts, whatever follows, so a false result means that the
    // device was sent no part of an object since that index.
    bool anyPut(int from) const {
        for (const QString &line : sent(from))
            if (line.startsWith(QLatin1String("PUT")))
                return true;
        return false;
    }
};

// The two local panes of a new ambient, idle, and the operations that run on them from the
// moment they are watched, in the order they start: "one:WorkerBaseFileTransfer".
struct TwoPanes {
    // ambient must be declared before one and two, since members are initialised in the order of
    // their declaration and both pointers are taken from it.
    VM_Ambient ambient{E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid()};
    VM_Manager *one = ambient.One(), *two = ambient.Two();
    QStringList ran;
    bool idle() { return waitIdle(one) && waitIdle(two); }
    // Call this after the panes have entered their folders, or the operations of that navigation
    // land in ran too. The name is captured by value for each pane, while ran is reached through
    // this, so the struct must outlive the operations.
    void watch() {
        for (VM_Manager *pane : {one, two})
            onEveryOperation(pane, pane, [this, name = pane == one ? "one" : "two"](QObject *operation) {
                ran << QString::fromLatin1(name) + u':' + operationName(operation);
            });
    }
};

// The argument that makes a run of this program copy a file into a folder and hang in the middle of
// it, for the crash test to kill: "-copy-until-killed <file> <folder>".
constexpr char COPY_UNTIL_KILLED[] = "-copy-until-killed";

// Runs in a process of its own, with a single pane that belongs to no ambient. It returns only if
// the copy does not reach its third read, so the caller has to kill it.
int copyUntilKilled(const QString &file, const QString &folder) {
    VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
    // Two chunks are written, then the copy stops for good before the third.
    const auto source = std::make_shared<TrippingFile>(file, 3, [] {
        // Standard output into a pipe is buffered, so without the flush the word would stay in
        // this process and crashLeavesNoPart would wait in vain. pause() returns after a handled
        // signal, hence the endless loop around it.
        std::fputs("copying\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    Transfer t({&pane}, {source}, CAction::COPY, localFolder(folder));
    return t.run() ? 0 : 1;
}

// The program's own contact list, made when there is none yet; null when it cannot be had.
FileItemPtr ownContactList() {
    // The result of the creation is not looked at: a failure shows as a missing or empty listing
    // below, and so as null. The list is one and the same for all tests, and contacts that a test
    // leaves in it are there for the next one.
    if (!FileItemContact::HasApplicationContactList())
        FileItemContact::CreateApplicationContactList();
    const FileListingPtr lists = std::make_shared<FileItemContact>()->GetListing({});
    return lists && !lists->isEmpty() ? lists->first() : nullptr;
}

// The name goes into FN and into the family name of N as it is, so it must hold no character that
// vCard escapes, such as a semicolon or a comma. The contact store lists card("Dee") as "Dee.vcf",
// whatever the file was called.
QByteArray card(const QString &name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() + "\r\nN:" + name.toUtf8() + ";;;;\r\nEND:VCARD\r\n";
}

} // namespace

// One temporary home and one recording presenter serve all tests, so tests keep apart by using new
// folders, numbered by one counter, and by clearing the recorded messages before each data row.
// Most tests build a Transfer on the two unconnected panes; the tests of pasting build a real
// ambient and drive its commands.
class WorkerBaseFileTransferTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Stands in for the user interface: messages the program would show are collected in requests,
    // where the tests compare them word for word.
    std::unique_ptr<Testing::RecordingPresenter> presenter;
    QString src, dst;
    int folders = 0;

    // Docs/a.txt (two chunks), Docs/Old/b.txt, c.txt in a new source folder; a new empty target folder.
    void makeTree() {
        // Source and target share one number, such as src4 and dst4, so only the first line counts
        // up. Folders of earlier tests stay in the home, and a reused number would find their
        // files.
        src = home->makeFolder(QStringLiteral("src%1").arg(++folders));
        dst = home->makeFolder(QStringLiteral("dst%1").arg(folders));
        QVERIFY(writeFile(src + "/Docs/a.txt", pattern(100000)));
        QVERIFY(writeFile(src + "/Docs/Old/b.txt", "bee"));
        QVERIFY(writeFile(src + "/c.txt", "sea sea sea"));
    }
    // What makeTree writes, in the form tree() returns. Change both together; the totals and the
    // order in localTree follow from the same files.
    QMap<QString, QByteArray> sourceTree() const {
        return {{"Docs/", {}}, {"Docs/Old/", {}}, {"Docs/Old/b.txt", "bee"}, {"Docs/a.txt", pattern(100000)},
                {"c.txt", "sea sea sea"}};
    }

private Q_SLOTS:
    // The home comes first, so that whatever the presenter and the panes look up or store finds it
    // in place.
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        presenter = std::make_unique<Testing::RecordingPresenter>();
        for (auto &p : panes)
            p = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
    }
    // The panes are globals and would otherwise be destroyed after main has ended, when the
    // application object is gone. They go before the presenter, which was there before them.
    void cleanupTestCase() {
        for (auto &p : panes)
            p.reset();
        presenter.reset();
    }
    // Runs before every data row and not just once for each test, so a check such as
    // requests.size() == 1 counts the messages of its own row.
    void init() { presenter->requests.clear(); }

    void parameterChecks_data() {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QString>("message");
        const FileListing one{FakeFileItem::file("a.txt")};
        const QVariant copy = QVariant::fromValue(CAction::COPY);
        QTest::newRow("not a list") << QVariant(QStringLiteral("a.txt")) << "Parameter has wrong format.";
        QTest::newRow("two values") << QVariant(QVariantList{QVariant::fromValue(one), copy}) << "Parameter has wrong length.";
        // The target is left invalid in this row and the next three, yet the message expected is
        // about the listing or the action: a missing target must not be what is reported first.
        QTest::newRow("empty listing") << QVariant(QVariantList{QVariant::fromValue(FileListing()), copy, {}})
                                       << "Input listing is null or empty.";
        // A listing may come by value or as a shared pointer, as the drop in pasteThroughPanes
        // passes it. The null pointer must end in the message and not in a crash.
        QTest::newRow("null listing") << QVariant(QVariantList{QVariant::fromValue(FileListingPtr()), copy, {}})
                                      << "Input listing is null or empty.";
        QTest::newRow("no action") << QVariant(QVariantList{QVariant::fromValue(one), QVariant::fromValue(CAction::NONE), {}})
                                   << "Input action is NULL.";
        // A plain number is not taken for an action, even if it equals the value of one, and is
        // answered like NONE.
        QTest::newRow("a number for the action") << QVariant(QVariantList{QVariant::fromValue(one), 1, {}})
                                                 << "Input action is NULL.";
    }
    void parameterChecks() {
        QFETCH(QVariant, parameter);
        QFETCH(QString, message);
        try {
            // The checks are made in the constructor, so no worker exists after a bad parameter
            // and nothing has been started that would need to be stopped.
            W w(bothPanes(), parameter);
            QFAIL("no error");
        } catch (const Platform::ArgumentException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void titleAndSymbol_data() {
        QTest::addColumn<bool>("push");
        QTest::addColumn<CAction>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Platform::Symbol>("symbol");
        QTest::newRow("copy") << false << CAction::COPY << "Copy" << Platform::Symbol::Copy;
        QTest::newRow("move") << false << CAction::MOVE << "Move" << Platform::Symbol::Cut;
        // The action is MOVE, but title and symbol say "Send": for an Object Push target they
        // follow the target. Action() still answers MOVE.
        QTest::newRow("send") << true << CAction::MOVE << "Send" << Platform::Symbol::Send;
    }
    void titleAndSymbol() {
        QFETCH(bool, push);
        QFETCH(CAction, action);
        QFETCH(QString, title);
        QFETCH(Platform::Symbol, symbol);
        // A connected pair of sockets is enough, as this transfer is not run and the client sends
        // nothing. The second end stays open in ends until the test is over.
        auto ends = Platform::StreamSocket::CreatePair();
        const FileItemPtr target = push ? FileItemPtr(std::make_shared<FileItemBTOPP>(std::make_shared<BTOPPClient>(ends.first)))
                                        : localFolder(home->path());
        Transfer t(bothPanes(), {FakeFileItem::file("a.txt")}, action, target);
        QCOMPARE(t.w->WorkerTitle(), title);
        QCOMPARE(t.w->WorkerSymbol(), symbol);
        QCOMPARE(t.w->Action(), action);
        QCOMPARE(t.w->WorkerUI(), QStringLiteral("WorkerUI_Transfer"));
        QVERIFY(!t.w->IsTemporary());
    }

    // The example tree, copied and moved: the result, and the progress view entry by entry.
    void localTree_data() {
        QTest::addColumn<CAction>("action");
        QTest::newRow("copy") << CAction::COPY;
        QTest::newRow("move") << CAction::MOVE;
    }
    void localTree() {
        QFETCH(CAction, action);
        makeTree();
        Transfer t(bothPanes(), listingOf(localFolder(src)), action, localFolder(dst));
        QVERIFY(t.run());
        QVERIFY(presenter->requests.isEmpty());
        QCOMPARE(tree(dst), sourceTree());
        // After a move the folders Docs and Old must be gone as well, not just the files in them,
        // so the tree left behind is wholly empty.
        QCOMPARE(tree(src), (action == CAction::COPY ? sourceTree() : QMap<QString, QByteArray>()));

        const QString P(W::TYPE_PATH), Fi(W::TYPE_FILE);
        // Seven types for eight names, because only a change is recorded: Docs and Old are entered
        // one after the other, both as a folder, and give one P between them. After that, files
        // and the folders being left take turns.
        QCOMPARE(t.types, QString(W::TYPE_NONE) + P + Fi + P + Fi + P + Fi);
        // Inside Docs the folder Old comes before a.txt. Each folder appears twice, on entering
        // and, marked with F, on leaving, for a copy as well as for a move.
        QCOMPARE(t.names, (QStringList{"Preparing…", V + "Docs", V + "Old", "b.txt", V + "Old" + F, "a.txt",
                                       V + "Docs" + F, "c.txt"}));
        QCOMPARE(t.paths, (QStringList{"/", "/" + V + "Docs/", "/" + V + "Docs/" + V + "Old/", "/" + V + "Docs/", "/"}));
        // Only files are counted: a.txt, b.txt and c.txt make 3, the two folders nothing.
        QCOMPARE(t.w->TransferCount(), QStringLiteral("3 / 3"));
        // 100000 bytes of a.txt, 3 of "bee" and 11 of "sea sea sea" make 100014. A renamed file
        // adds its full size too, so the bar ends full for both actions.
        const qint64 total = 100000 + 3 + 11;
        QCOMPARE(t.w->ProgressTotal()->Maximum(), total);
        QCOMPARE(t.w->ProgressTotal()->Position(), total);
        // The bar of the current file still shows the last one, c.txt, with its 11 bytes.
        QCOMPARE(t.w->ProgressCurrent()->Maximum(), qint64(11));
        QCOMPARE(t.w->ProgressCurrent()->Position(), qint64(11));
        if (action == CAction::COPY) {
            QVERIFY(QRegularExpression(R"(^\S+ \S+/s \(\S+ \S+/s\)$)").match(t.w->TransferSpeed()).hasMatch());
            QCOMPARE(t.w->TransferETA(), QStringLiteral("00:00:00"));
        } else {
            // Within one file system every file was renamed: nothing was carried at any speed.
            QVERIFY(t.w->TransferSpeed().isEmpty() && t.w->TransferETA().isEmpty());
        }
    }

    // Items dropped from outside the program arrive as local URLs; anything else in the drop is left out.
    void droppedUrls() {
        makeTree();
        // Four kinds of entry: a file that exists, an address that is not local, a local path
        // where nothing is, and plain text. The last three are skipped without an error, and the
        // transfer still counts as a success.
        const QVariantList dropped{QUrl::fromLocalFile(src + "/c.txt"), QUrl("https://example.org/x"),
                                   QUrl::fromLocalFile(src + "/missing"), QStringLiteral("text")};
        W w(bothPanes(), QVariantList{dropped, QVariant::fromValue(CAction::COPY), QVariant::fromValue(localFolder(dst))});
        QVERIFY(QCoro::waitFor(w.Execute()));
        QCOMPARE(tree(dst).keys(), QStringList{"c.txt"});
    }

    // Nothing is written when two sources share a name, or when a name is one the target refuses; a
    // transfer that the target turned down whole says so.
    void refusedBeforeWriting_data() {
        QTest::addColumn<FileListing>("listing");
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<QString>("message");
        // The items are fakes with no files behind them. That suffices, since the clash of names
        // has to be found before any source is read.
        QTest::newRow("same name twice") << FileListing{FakeFileItem::file("x.txt"), FakeFileItem::file("x.txt")} << false
                                         << "The operation failed (step: Core): Two items in \"/\" are both named "
                                            "\"x.txt\"; nothing was transferred.";
        // This row gives no message, so only the opening words of the error are checked. A slash
        // inside a name would otherwise be taken as a path, and "A/B" as a folder B inside A.
        QTest::newRow("a name holding a slash") << FileListing{FakeFileItem::folder("A/B")} << false << QString();
        // Unlike the local row above, the device's folder leaves out the item it cannot name. As
        // it was the only one, nothing remains to transfer, and the message speaks of the folder
        // instead of the name.
        QTest::newRow("a name the device refuses") << FileListing{FakeFileItem::file("a/b.txt")} << true
                                                   << "The operation failed (step: Core): This folder takes none of "
                                                      "these items: nothing is copied or moved.";
    }
    void refusedBeforeWriting() {
        QFETCH(FileListing, listing);
        QFETCH(bool, toDevice);
        QFETCH(QString, message);
        std::unique_ptr<Device> d;
        if (toDevice)
            d = std::make_unique<Device>();
        const QString target = d ? d->mode->root() : home->makeFolder(QStringLiteral("refused%1").arg(++folders));
        Transfer t(bothPanes(), listing, CAction::MOVE, d ? FileItemPtr(d->root) : localFolder(target));
        QVERIFY(!t.run());
        QCOMPARE(presenter->requests.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(presenter->requests[0]->content, message);
        else
            QVERIFY(presenter->requests[0]->content.startsWith("The operation failed (step: Core): "));
        // Looks at the real directory, for the device too, where target is the directory it
        // serves. Hidden files count, so a partial file under another name would be found.
        QVERIFY(tree(target).isEmpty());
    }

    // Folder Browsing to local and back: the bytes arrive, the device sees one PUT per file.
    void folderBrowsingBothWays() {
        Device d;
        d.write("big.bin", pattern(300000));
        d.write("docs/note.txt", "a note");
        const QString down = home->makeFolder(QStringLiteral("down%1").arg(++folders));
        // The listing is made before the transfer and holds one file and one folder, so the
        // download has to list docs itself to find note.txt.
        Transfer in(bothPanes(), only(*d.root->GetListing({}), {"big.bin", "docs"}), CAction::COPY, localFolder(down));
        QVERIFY(in.run());
        QCOMPARE(tree(down), (QMap<QString, QByteArray>{{"big.bin", pattern(300000)}, {"docs/", {}}, {"docs/note.txt", "a note"}}));

        makeTree();
        // Taken after the download, so that the comparison below sees the requests of the upload
        // alone.
        const int from = d.peer.requestCount();
        Transfer out(bothPanes(), only(listingOf(localFolder(src)), {"Docs"}), CAction::MOVE, d.root);
        QVERIFY(out.run());
        QVERIFY(presenter->requests.isEmpty());
        QCOMPARE(tree(d.path("Docs")), (QMap<QString, QByteArray>{{"Old/", {}}, {"Old/b.txt", "bee"}, {"a.txt", pattern(100000)}}));
        // Keeps the lines that carry a name, one for each object, with its full length. b.txt
        // comes before a.txt because Old is entered first, the same order as in a local copy.
        QCOMPARE(d.sent(from).filter(QRegularExpression("^PUT name=")),
                 (QStringList{"PUT name=b.txt len=3", "PUT name=a.txt len=100000"}));
        // Nothing can be renamed onto a device, so this move is an upload followed by removal, and
        // the emptied folder has to go with its files.
        QVERIFY(!QFileInfo::exists(src + "/Docs"));
    }

    // Never onto the source itself, never over what a device holds.
    void neverOverwrites_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("device, same folder")
            << "device" << "\"hello.txt\" is already in \"Device files\": nothing is copied or moved onto itself.";
        QTest::newRow("local, same folder") << "local" << "\"c.txt\" is already in \"%1\": nothing is copied or moved onto itself.";
        QTest::newRow("device holds the name") << "exists" << "\"c.txt\" already exists in \"Device files\"; it was not replaced.";
    }
    void neverOverwrites() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Device d;
        d.write("hello.txt", "hello");
        // The name differs from the source's c.txt only in its capitals, and the transfer must
        // still treat it as taken. On the file system served here both names could exist side by
        // side, so it is the program's own comparison that is tested.
        d.write("C.TXT", "theirs");
        makeTree();
        const int from = d.peer.requestCount();
        std::unique_ptr<Transfer> t;
        if (kind == "device")
            t = std::make_unique<Transfer>(bothPanes(), only(*d.root->GetListing({}), {"hello.txt"}), CAction::MOVE, d.root);
        else if (kind == "local")
            t = std::make_unique<Transfer>(bothPanes(), only(listingOf(localFolder(src)), {"c.txt"}), CAction::MOVE, localFolder(src));
        else
            t = std::make_unique<Transfer>(bothPanes(), only(listingOf(localFolder(src)), {"c.txt"}), CAction::MOVE, d.root);
        QVERIFY(!t->run());
        // Only the local row holds a %1, which becomes the numbered name of the source folder,
        // such as src7; the other messages pass through unchanged.
        QCOMPARE(presenter->Contents(),
                 QStringList{"The operation failed (step: Core): " + message.replace("%1", QFileInfo(src).fileName())});
        // An unchanged file alone would not prove this, as a device might refuse a PUT itself. No
        // PUT may be sent at all.
        QVERIFY(!d.anyPut(from));
        QCOMPARE(readFile(d.path("hello.txt")), QByteArray("hello"));
        QCOMPARE(readFile(d.path("C.TXT")), QByteArray("theirs"));
        QCOMPARE(readFile(src + "/c.txt"), QByteArray("sea sea sea"));
    }

    // A folder is never copied or moved into itself, whichever item object stands for it: another
    // pane's item of that folder has its address. The same path on another device is another folder.
    void folderIntoItself_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<CAction>("action");
        QTest::addColumn<bool>("refused");
        QTest::newRow("local, copy") << "local" << CAction::COPY << true;
        QTest::newRow("local, move") << "local" << CAction::MOVE << true;
        QTest::newRow("device, through another session") << "device" << CAction::MOVE << true;
        QTest::newRow("another device, same path") << "another device" << CAction::COPY << false;
    }
    void folderIntoItself() {
        QFETCH(QString, where);
        QFETCH(CAction, action);
        QFETCH(bool, refused);
        makeTree();
        Device d;
        d.write("Docs/a.txt", "aaa");
        std::unique_ptr<Device> other;
        FileItemPtr source, target;
        if (where == "local") {
            // Two listings of one folder, as two panes hold them.
            source = childNamed(localFolder(src)->GetListing({}), "Docs");
            target = childNamed(localFolder(src)->GetListing({}), "Docs");
        } else if (where == "device") {
            // Another pane's session with the device; the peer serves one at a time, and nothing is
            // asked of this one.
            source = d.item({}, "Docs");
            // This client is not asked to connect, for the peer is busy with the first session and
            // would not answer. The item therefore gets its name and its parent, the root, by
            // hand, and must be recognised from the address and the path alone.
            target = std::make_shared<FileItemBTFTP>(
                std::make_shared<BTFTPClient>(Platform::StreamSocket::ConnectTcp("127.0.0.1", d.peer.port())),
                ItemInfo(true, QStringLiteral("Docs")), Corvane::LIB::Path());
        } else {
            source = d.item({}, "Docs");
            other = std::make_unique<Device>();
            other->write("Docs/b.txt", "bbb");
            target = other->item({}, "Docs");
        }
        // Compares the pointers: two different objects must stand for the folder, or the check
        // could succeed simply because source and target are the same item.
        QVERIFY(source && target && source != target);
        const int from = d.peer.requestCount();
        Transfer t(bothPanes(), {source}, action, target);
        QCOMPARE(t.run(), !refused);
        if (!refused) {
            // The folder lands inside the other device's folder of the same name, hence Docs twice
            // in the path.
            QCOMPARE(readFile(other->path("Docs/Docs/a.txt")), QByteArray("aaa"));
            return;
        }
        QCOMPARE(presenter->Contents(),
                 QStringList{"The operation failed (step: Core): \"Docs\" can not be copied or moved into itself."});
        QVERIFY(!d.anyPut(from));
        QCOMPARE(tree(src), sourceTree());
        QCOMPARE(tree(d.path("Docs")), (QMap<QString, QByteArray>{{"a.txt", "aaa"}}));
    }

    // A move to targets that take only some of the items: what they took goes, the rest stays and is named.
    void moveToPartialTargets_data() {
        QTest::addColumn<bool>("push");
        QTest::newRow("object push") << true;
        QTest::newRow("contact list") << false;
    }
    void moveToPartialTargets() {
        QFETCH(bool, push);
        makeTree();
        QVERIFY(writeFile(src + "/d.vcf", card("Dee")));
        // Leaves Docs with a.txt alone, so that the messages below have few names. The file goes
        // first because rmdir removes only an empty folder.
        QFile::remove(src + "/Docs/Old/b.txt");
        QDir(src + "/Docs").rmdir("Old");

        auto opp = std::make_shared<ObjectPushMode>();
        ProfilePeer<BTOPPClient> device(opp);
        FileItemPtr target;
        if (push) {
            device.client->connect({});
            target = std::make_shared<FileItemBTOPP>(device.client);
        } else {
            target = ownContactList();
            QVERIFY(target);
        }
        Transfer t(bothPanes(), listingOf(localFolder(src)), CAction::MOVE, target);
        // Counts as a success although some items stay: what the target does not take is named in
        // a notice and not treated as a failure.
        QVERIFY(t.run());

        // Written in the order of the map's keys, so "c.txt" can simply be added at the end.
        QStringList stayed = {"Docs/", "Docs/a.txt"};
        if (push) {
            QStringList pushed;
            for (const ObexIncoming &in : opp->received())
                pushed << in.name;
            QCOMPARE(pushed, (QStringList{"c.txt", "d.vcf"}));
            // Object Push takes files but no folders. Docs counts along with the file in it, which
            // makes 2, and the content is named before its folder.
            QCOMPARE(presenter->Contents(), QStringList{"The items were moved, but 2 could not be removed from where "
                                                       "they came from and are still there: Docs/a.txt, Docs"});
        } else {
            stayed << "c.txt";
            QStringList saved;
            for (const FileItemPtr &contact : listingOf(target))
                saved << contact->Text();
            // The list must hold Dee and nothing else, so this row has to run before the tests
            // that leave other contacts in the same list. Qt Test runs the slots in the order they
            // are declared.
            QCOMPARE(saved, QStringList{"Dee.vcf"});
            // The contact list takes only the card, so c.txt stays as well and the count is 3.
            QCOMPARE(presenter->Contents(), QStringList{"The items were moved, but 3 could not be removed from where "
                                                       "they came from and are still there: Docs/a.txt, Docs, c.txt"});
        }
        QCOMPARE(tree(src).keys(), stayed);
    }

    // A moved source whose copy was committed whole goes, whatever its size says (a contact has
    // none); one whose length nothing can tell stays, and is named.
    void moveOfUnknownSize_data() {
        QTest::addColumn<bool>("contact");
        QTest::newRow("a contact") << true;
        QTest::newRow("a file listed without a size") << false;
    }
    void moveOfUnknownSize() {
        QFETCH(bool, contact);
        makeTree();
        // Trips at no read, so the null function is not called. The last argument hides the size
        // and the length, and so the copy cannot be checked against its source.
        FileListing sources{std::make_shared<TrippingFile>(src + "/c.txt", 0, nullptr, false)};
        FileItemPtr list;
        if (contact) {
            list = ownContactList();
            QVERIFY(list);
            QVERIFY(writeFile(src + "/eve.vcf", card("Eve")));
            // A first transfer puts the contact into the list. The file is eve.vcf, but the list
            // names the entry after the FN line, which is why "Eve.vcf" is looked for next.
            QVERIFY(Transfer(bothPanes(), only(listingOf(localFolder(src)), {"eve.vcf"}), CAction::COPY, list).run());
            sources = only(listingOf(list), {"Eve.vcf"});
            QCOMPARE(sources.size(), 1);
        }
        Transfer t(bothPanes(), sources, CAction::MOVE, localFolder(dst));
        QVERIFY(t.run());
        if (contact) {
            QVERIFY(presenter->Contents().isEmpty());
            QVERIFY(readFile(dst + "/Eve.vcf").contains("FN:Eve"));
            QVERIFY(only(listingOf(list), {"Eve.vcf"}).isEmpty());
        } else {
            QCOMPARE(presenter->Contents(), QStringList{"The items were moved, but 1 could not be removed from where "
                                                       "they came from and are still there: c.txt"});
            // The copy is complete and is kept. The source stays because that completeness could
            // not be confirmed, so in doubt the user has two files and not one.
            QCOMPARE(readFile(dst + "/c.txt"), readFile(src + "/c.txt"));
        }
    }

    // A cancel cuts the file short wherever it comes: nothing partial is kept, the source stays.
    void cancel_data() {
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("atRead");
        QTest::newRow("local, middle entry") << false << "Docs/a.txt" << 2;
        // c.txt has 11 bytes, so its first read delivers all of it, and the cancel comes just
        // before. No further chunk follows at which to notice it, so the cancel must still be
        // honoured before the file is committed.
        QTest::newRow("local, last entry") << false << "c.txt" << 1;
        QTest::newRow("device, middle entry") << true << "Docs/a.txt" << 2;
        QTest::newRow("device, last entry") << true << "c.txt" << 1;
    }
    void cancel() {
        QFETCH(bool, toDevice);
        QFETCH(QString, file);
        QFETCH(int, atRead);
        makeTree();
        Device d;
        // The files' callbacks need the transfer, which is built from those files. They capture
        // this pointer by reference, and it is set before run(), the first moment at which a
        // callback can fire.
        Transfer *running = nullptr;
        const auto a = std::make_shared<TrippingFile>(src + "/Docs/a.txt", file == "Docs/a.txt" ? atRead : 0,
                                                      [&] { running->cancelFromCore(); });
        const auto c = std::make_shared<TrippingFile>(src + "/c.txt", file == "c.txt" ? atRead : 0,
                                                      [&] { running->cancelFromCore(); });
        // Docs, listed as holding the tripping a.txt.
        struct Folder final : FakeFileItem {
            // The listing is fixed and holds a.txt only. Old and b.txt are on the disk but not
            // part of the transfer, which is why they stay in the source in every row.
            FileListing inside;
            Folder(FileListing l) : FakeFileItem(ItemInfo(true, std::nullopt, "Docs", -1, FileItem::MinimumDate(), std::nullopt)), inside(std::move(l)) {}
            FileListingPtr GetListing(const Platform::CancellationToken &) override { return std::make_shared<FileListing>(inside); }
        };
        const FileListing sources{std::make_shared<Folder>(FileListing{a}), c};
        const int from = d.peer.requestCount();
        const FileItemPtr target = toDevice ? FileItemPtr(d.root) : localFolder(dst);
        Transfer t(bothPanes(), sources, CAction::MOVE, target);
        running = &t;
        QVERIFY(!t.run());
        // A cancel is reported for the step After, while the failures in the other tests name the
        // step Core.
        QCOMPARE(presenter->Contents(), QStringList{"The operation was cancelled (step: After)."});
        const QString there = toDevice ? d.mode->root() : dst;
        QVERIFY(!QFileInfo::exists(there + u'/' + file));
        if (toDevice)
            QVERIFY(d.sent(from).contains("ABORT"));
        // What was moved before the cancel is moved; the file cut short and what follows stay.
        QMap<QString, QByteArray> left = sourceTree();
        if (file == "c.txt") {
            QCOMPARE(readFile(there + "/Docs/a.txt"), pattern(100000));
            // Only a.txt is gone. The folder Docs is still expected, with Old in it, and c.txt
            // too, as its transfer was cut short.
            left.remove("Docs/a.txt");
        } else {
            QVERIFY(!QFileInfo::exists(there + "/c.txt"));
        }
        QCOMPARE(tree(src), left);
    }

    // The device refuses a file's commit, or goes away in the middle of an object: a clear error,
    // nothing partial anywhere, the source of a move kept.
    void deviceFails_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        QTest::newRow("final PUT refused") << "refuse" << "Negative response from remote side";
        QTest::newRow("closes mid-PUT") << "close-put" << "";
        QTest::newRow("closes mid-GET") << "close-get" << "";
    }
    void deviceFails() {
        QFETCH(QString, how);
        QFETCH(QString, error);
        Device d;
        makeTree();
        QVERIFY(writeFile(src + "/big.bin", pattern(400000)));
        d.write("big.bin", pattern(400000));
        std::unique_ptr<Transfer> t;
        // The listing is made before closeAfterResponses, so its answers are not among the two. An
        // OBEX packet holds at most 65535 bytes, so 400000 bytes need at least 7 and the object is
        // still incomplete when the connection closes.
        if (how == "close-get") {
            t = std::make_unique<Transfer>(bothPanes(), only(*d.root->GetListing({}), {"big.bin"}), CAction::MOVE, localFolder(dst));
            d.peer.closeAfterResponses(2);
        } else {
            // The device's own file must go first, or the upload would be refused because the name
            // exists and no PUT would be sent.
            QFile::remove(d.path("big.bin"));
            t = std::make_unique<Transfer>(bothPanes(), only(listingOf(localFolder(src)), {"big.bin"}), CAction::MOVE, d.root);
            if (how == "refuse")
                d.peer.failNext(0xD0, Obex::PutFinal);
            else
                d.peer.closeAfterResponses(4);
        }
        QVERIFY(!t->run());
        QCOMPARE(presenter->requests.size(), 1);
        QVERIFY2(presenter->requests[0]->content.startsWith("The operation failed (step: Core): "),
                 qPrintable(presenter->requests[0]->content));
        QVERIFY(presenter->requests[0]->content.contains(error));
        if (how == "close-get") {
            QVERIFY(tree(dst).isEmpty());
            QCOMPARE(readFile(d.path("big.bin")), pattern(400000));
            // After the connection was cut the client must know that its session is lost, so that
            // it is not used for another transfer.
            QVERIFY(d.client->isBroken());
        } else {
            QVERIFY(!QFileInfo::exists(d.path("big.bin")));
            QCOMPARE(readFile(src + "/big.bin"), pattern(400000));
        }
    }

    // A device that stops answering: a cancel ends the wait at once, and the time limit ends it anyway.
    void silentDevice_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("time limit") << false;
    }
    void silentDevice() {
        QFETCH(bool, cancel);
        Device d;
        d.write("big.bin", pattern(400000));
        const FileListing listing = only(*d.root->GetListing({}), {"big.bin"});
        // Atomic because the peer's handler writes them on its own thread while the timer reads
        // quiet on this one.
        std::atomic<int> gets{0};
        std::atomic<bool> quiet{false};
        d.peer.setHandler([&](const ObexRequest &r, const ObexPeerSession &) -> std::optional<ObexResponse> {
            // The first GET is answered as usual and the second gets no answer, so the device
            // falls silent inside the object. The handler is set after the listing was fetched, so
            // the GETs of that listing are not counted.
            if ((r.opcode() == Obex::GetFinal || r.opcode() == Obex::Get) && ++gets == 2) {
                quiet = true;
                return ObexResponse::silence();
            }
            return std::nullopt;
        });
        // Shortens the wait for an answer to 300 ms in the row without a cancel, so the limit of 5
        // seconds below leaves plenty of room.
        if (!cancel)
            d.client->socket()->SetReceiveTimeout(std::chrono::milliseconds(300));
        const QString down = home->makeFolder(QStringLiteral("silent%1").arg(++folders));
        Transfer t(bothPanes(), listing, CAction::COPY, localFolder(down));
        QElapsedTimer clock;
        QTimer poll;
        if (cancel)
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // quiet makes sure that the client is really waiting for an answer. Without the
                // second condition the next tick, 10 ms later, would restart the clock and measure
                // too little.
                if (quiet && !t.w->IsCancelling()) {
                    clock.start();
                    t.w->CommandCancel()->Execute();
                }
            });
        poll.start(10);
        // Starts the measurement for the time limit row. In the cancel row the clock is started
        // again at the cancel, so the 1000 ms below count from there.
        clock.start();
        QVERIFY(!t.run());
        QVERIFY2(clock.elapsed() < (cancel ? 1000 : 5000), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(presenter->requests.size(), 1);
        QVERIFY(presenter->requests[0]->content.startsWith(cancel ? "The operation was cancelled" : "The operation failed"));
        QVERIFY(tree(down).isEmpty());
        // Both endings leave a request without its answer. A late answer would be taken for that
        // of the next request, so the session must not be used again.
        QVERIFY(d.client->isBroken());
    }

    // A copy inside one Folder Browsing pane: downloaded to a temporary file, then uploaded; the
    // temporary file is gone afterwards, however the copy ended.
    void sameDevice_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("success") << "success";
        QTest::newRow("upload refused") << "refused";
        QTest::newRow("cancel in the download") << "cancel";
    }
    void sameDevice() {
        QFETCH(QString, ending);
        Device d;
        d.write("docs/note.txt", pattern(70000));
        const FileListing listing = only(*childNamed(d.root->GetListing({}), "docs")->GetListing({}), {"note.txt"});
        Transfer t({pane(1)}, listing, CAction::COPY, d.root);
        // Source and target belong to the same client, and one session cannot download and upload
        // at once, so the worker has to go through a temporary file.
        QVERIFY(t.w->IsTemporary());
        if (ending == "refused")
            d.peer.failNext(0xD0, Obex::PutFinal);
        if (ending == "cancel")
            d.peer.setHandler([&](const ObexRequest &r, const ObexPeerSession &) -> std::optional<ObexResponse> {
                // The GET that carries a name opens the download. The handler runs on the peer's
                // thread and waits until the cancel is in effect before it lets the answer go out,
                // so the cancel falls into the download each time.
                if (r.opcode() == Obex::GetFinal && r.find(Obex::Name))
                    t.cancelFromCore();
                return std::nullopt;
            });
        QCOMPARE(t.run(), ending == "success");
        QVERIFY(temporaryFiles().isEmpty());
        // Every byte is carried twice, down and up again: 2 x 70000 = 140000. The total stands
        // from the start and is the same in the rows that fail.
        QCOMPARE(t.w->ProgressTotal()->Maximum(), qint64(140000));
        if (ending == "success") {
            QCOMPARE(t.types, QString(W::TYPE_NONE) + W::TYPE_TEMP + W::TYPE_FILE);
            QCOMPARE(readFile(d.path("note.txt")), pattern(70000));
            QCOMPARE(t.w->ProgressTotal()->Position(), qint64(140000));
        } else {
            QVERIFY(!QFileInfo::exists(d.path("note.txt")));
        }
        // Cancelled in the download, the transfer must not get as far as showing the upload.
        if (ending == "cancel")
            QCOMPARE(t.types, QString(W::TYPE_NONE) + W::TYPE_TEMP);
    }

    // Paste between the two panes of an ambient, within one pane, and as a drop on a folder: which
    // panes the transfer occupies and which of them list their folder again afterwards.
    void pasteThroughPanes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<QString>("landed");
        const QString T = "WorkerBaseFileTransfer", R = "WorkerBaseFileRefresh";
        // The pasting pane starts the transfer first, then the source pane is occupied with it.
        // Afterwards the target is listed again; a copy changes nothing in the source, so pane one
        // gets no refresh, unlike in the move row below.
        QTest::newRow("copy to the other pane") << "copy" << QStringList{"two:" + T, "one:" + T, "two:" + R} << "dst";
        QTest::newRow("move to the other pane") << "move" << QStringList{"two:" + T, "one:" + T, "two:" + R, "one:" + R} << "dst";
        // With a single pane the transfer occupies it once, and one refresh serves as source and
        // target.
        QTest::newRow("copy within one pane") << "within" << QStringList{"one:" + T, "one:" + R} << "src/Docs";
        QTest::newRow("drop on a folder") << "drop" << QStringList{"two:" + T, "one:" + T, "two:" + R} << "dst/Sub";
        QTest::newRow("empty clipboard") << "empty" << QStringList{} << "";
    }
    void pasteThroughPanes() {
        QFETCH(QString, how);
        QFETCH(QStringList, ran);
        QFETCH(QString, landed);
        makeTree();
        QDir(dst).mkdir("Sub");
        // A picked folder appears at the local root. It has to be picked before the panes are
        // made, as they list the root when they start; otherwise they need a refresh, as in
        // deviceHangsUpDuringAPaste.
        pickFolder(src);
        pickFolder(dst);
        TwoPanes p;
        VM_Manager *one = p.one, *two = p.two;
        VM_Ambient &ambient = p.ambient;
        QVERIFY(p.idle());
        QVERIFY(enterFolder(one, QFileInfo(src).fileName()));
        QVERIFY(enterFolder(two, QFileInfo(dst).fileName()));
        p.watch();

        const FileItemPtr c = itemWithText(*one->Listing(), "c.txt");
        if (how != "empty") {
            one->Selected()->Add(c);
            (how == "move" ? one->CommandMove() : one->CommandCopy())->Execute();
            QVERIFY(ambient.Clipboard()->IsFilled());
        }
        if (how == "within") {
            QVERIFY(enterFolder(one, "Docs"));
            // The move into Docs happened after watch() and left its own operation in the list.
            p.ran.clear();
            one->CommandPaste()->Execute();
        } else if (how == "drop") {
            // Emptied so that the paste can take its items from nowhere but the arguments:
            // listing, action, target folder and source pane, in that order.
            ambient.Clipboard()->ClearClipboard();
            two->CommandPaste()->Execute(QVariantList{QVariant::fromValue(std::make_shared<FileListing>(FileListing{c})),
                                                      QVariant::fromValue(CAction::COPY),
                                                      QVariant::fromValue(itemWithText(*two->Listing(), "Sub")),
                                                      QVariant::fromValue(one)});
        } else {
            two->CommandPaste()->Execute();
        }
        // An accepted paste empties the clipboard at once, before the transfer has ended, for a
        // copy as well as for a move.
        QVERIFY(!ambient.Clipboard()->IsFilled());
        QVERIFY(waitIdle(one) && waitIdle(two));
        QCOMPARE(p.ran, ran);
        QVERIFY(presenter->Contents().isEmpty());
        if (!landed.isEmpty()) {
            // The real folders carry numbers, so the first three letters only choose between src
            // and dst and the rest is appended: "dst/Sub" becomes dst + "/Sub" + "/c.txt".
            QCOMPARE(readFile((landed.startsWith("src") ? src : dst) + landed.mid(3) + "/c.txt"), QByteArray("sea sea sea"));
            QCOMPARE(QFileInfo::exists(src + "/c.txt"), how != "move");
        }
        if (how == "copy" || how == "move")
            QVERIFY(itemWithText(*two->Listing(), "c.txt"));
    }

    // A paste the folder can not take at all is refused with a word before anything starts, and what
    // waits in the clipboard stays there: at the local root, in a library of another kind, a folder
    // into itself (shown in the other pane), items into the folder they are in.
    void pasteRefused_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<CAction>("action");
        QTest::addColumn<QStringList>("into"); // the folders the pasting pane enters from the local root
        QTest::addColumn<QString>("message");
        const QString none = "This folder takes none of these items: nothing is copied or moved.";
        QTest::newRow("copy at the local root") << "c.txt" << CAction::COPY << QStringList{} << none;
        QTest::newRow("move at the local root") << "c.txt" << CAction::MOVE << QStringList{} << none;
        QTest::newRow("text into the pictures") << "c.txt" << CAction::MOVE << QStringList{"Pictures"} << none;
        QTest::newRow("folder into itself") << "Docs" << CAction::MOVE << QStringList{"src", "Docs"}
                                            << "\"Docs\" can not be copied or moved into itself.";
        QTest::newRow("into its own folder") << "c.txt" << CAction::COPY << QStringList{"src"}
                                             << "\"c.txt\" is already in \"src\": nothing is copied or moved onto itself.";
    }
    void pasteRefused() {
        QFETCH(QString, item);
        QFETCH(CAction, action);
        QFETCH(QStringList, into);
        QFETCH(QString, message);
        makeTree();
        pickFolder(src);
        // Must exist before the panes are made, so that the local root can offer it as a library.
        home->makeFolder(QStringLiteral("Pictures"));
        TwoPanes p;
        QVERIFY(p.idle());
        QVERIFY(enterFolder(p.one, QFileInfo(src).fileName()));
        // "src" stands for the numbered folder, whose name is known only now. The expected message
        // is adapted in the same way below, quotes included, so that no other text is replaced.
        for (const QString &folder : into)
            QVERIFY(enterFolder(p.two, folder == "src" ? QFileInfo(src).fileName() : folder));
        p.one->Selected()->Add(itemWithText(*p.one->Listing(), item));
        (action == CAction::MOVE ? p.one->CommandMove() : p.one->CommandCopy())->Execute();
        p.watch();
        p.two->CommandPaste()->Execute();
        QVERIFY(p.idle());
        // No transfer and no refresh may have started: the refusal comes before any operation
        // occupies a pane.
        QVERIFY(p.ran.isEmpty());
        QCOMPARE(presenter->Contents(), QStringList{QString(message).replace("\"src\"", '"' + QFileInfo(src).fileName() + '"')});
        QCOMPARE(presenter->Titles(), QStringList{action == CAction::MOVE ? "Move" : "Copy"});
        // Unlike after an accepted paste, the items are kept, and the user can paste them into
        // another folder.
        QVERIFY(p.ambient.Clipboard()->IsFilled());
        QCOMPARE(tree(src), sourceTree());
        QVERIFY(!QFileInfo::exists(home->path() + "/Pictures/c.txt"));
    }

    // After a transfer that failed part of the way, every pane it changed shows what is there: the
    // destination when something arrived, the source when a move took something away.
    void refreshAfterAFailure_data() {
        QTest::addColumn<QString>("into");
        QTest::addColumn<CAction>("action");
        QTest::addColumn<QStringList>("items"); // zz.vcf fails: it is no vCard, and the folder has one
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<QStringList>("ran");
        const QString T = "WorkerBaseFileTransfer", R = "WorkerBaseFileRefresh";
        // zz.vcf comes last on purpose: the first two arrive before the failure, so the panes have
        // something new to show.
        const QStringList three{"ann.vcf", "bob.vcf", "zz.vcf"};
        QTest::newRow("contacts copied, the last no vCard")
            << "contacts" << CAction::COPY << three << QStringList{"Ann.vcf", "Bob.vcf"} << QStringList{"two:" + T, "one:" + T, "two:" + R};
        QTest::newRow("moved, the last there already")
            << "dst" << CAction::MOVE << three << QStringList{"ann.vcf", "bob.vcf"}
            << QStringList{"two:" + T, "one:" + T, "two:" + R, "one:" + R};
        // Nothing arrived and nothing left, so neither pane is listed again.
        QTest::newRow("moved nothing, the only one there already")
            << "dst" << CAction::MOVE << QStringList{"zz.vcf"} << QStringList{} << QStringList{"two:" + T, "one:" + T};
    }
    void refreshAfterAFailure() {
        QFETCH(QString, into);
        QFETCH(CAction, action);
        QFETCH(QStringList, items);
        QFETCH(QStringList, arrived);
        QFETCH(QStringList, ran);
        makeTree();
        QVERIFY(writeFile(src + "/ann.vcf", card("Ann")));
        QVERIFY(writeFile(src + "/bob.vcf", card("Bob")));
        QVERIFY(writeFile(src + "/zz.vcf", "no card at all"));
        QVERIFY(writeFile(dst + "/zz.vcf", "there already"));
        pickFolder(src);
        pickFolder(dst);
        if (!FileItemContact::HasApplicationContactList())
            QVERIFY(FileItemContact::CreateApplicationContactList());
        TwoPanes p;
        QVERIFY(p.idle());
        QVERIFY(enterFolder(p.one, QFileInfo(src).fileName()));
        if (into == "contacts") {
            QVERIFY(enterFolder(p.two, "Contacts"));
            // Entering "Contacts" shows the contact lists; the click opens the first of them, so
            // that the paste goes into a list and not beside it.
            p.two->OnFileItemClicked(nullptr, QVariant::fromValue(p.two->Listing()->at(0))); // the application's list
            QVERIFY(waitIdle(p.two));
        } else {
            QVERIFY(enterFolder(p.two, QFileInfo(dst).fileName()));
        }
        for (const QString &text : items)
            p.one->Selected()->Add(itemWithText(*p.one->Listing(), text));
        (action == CAction::MOVE ? p.one->CommandMove() : p.one->CommandCopy())->Execute();
        p.watch();
        p.two->CommandPaste()->Execute();
        QVERIFY(p.idle());
        QCOMPARE(p.ran, ran);
        QCOMPARE(presenter->requests.size(), 1);
        QVERIFY(presenter->Contents()[0].startsWith("The operation failed (step: Core): "));
        // Checks what the pane shows and not the disk, so a missing refresh fails here. Both
        // spellings are asked for, as the contact list names entries after the card (Ann.vcf) and
        // a folder after the file (ann.vcf).
        for (const QString &text : QStringList{"Ann.vcf", "Bob.vcf", "ann.vcf", "bob.vcf"})
            QCOMPARE(bool(itemWithText(*p.two->Listing(), text)), arrived.contains(text));
        // An item is gone from the source pane only if it was moved. In the last row items holds
        // zz.vcf alone, so ann.vcf and bob.vcf must still be shown.
        for (const QString &text : QStringList{"ann.vcf", "bob.vcf"})
            QCOMPARE(bool(itemWithText(*p.one->Listing(), text)), action == CAction::COPY || !items.contains(text));
        QVERIFY(itemWithText(*p.one->Listing(), "zz.vcf"));
    }

    // A move through the panes takes the files themselves, with their dates, to the other folder:
    // within one file system by a rename (the same file), onto another by a copy; the sources go
    // for good, none into the trash.
    void moveThroughPanes_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::newRow("within one file system") << false;
        QTest::newRow("onto another file system") << true;
    }
    void moveThroughPanes() {
        QFETCH(bool, otherFileSystem);
        makeTree();
        // Declared before the ambient and so destroyed after it: the panes are gone before the
        // file system they show is unmounted.
        std::unique_ptr<TmpfsMount> stick;
        if (otherFileSystem) {
            stick = std::make_unique<TmpfsMount>(home->path() + QStringLiteral("/stick%1").arg(folders));
            if (!stick->mounted())
                QSKIP("mounting a tmpfs needs root");
            dst = stick->path();
        }
        // The first entry leaves the access time as it is, the second sets the time of
        // modification. Its nanoseconds are not zero, so a copy that keeps whole seconds only
        // would be noticed.
        const struct timespec old[2] = {{0, UTIME_OMIT}, {1500000000, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(src + "/c.txt").constData(), old, 0), 0);
        // If the call fails the structure stays all zero, so a missing file shows as a wrong date
        // in the comparisons below.
        const auto statOf = [](const QString &path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st;
        };
        // Inode numbers taken before the move identify the files themselves, whatever their names
        // become.
        const ino_t a = statOf(src + "/Docs/a.txt").st_ino, c = statOf(src + "/c.txt").st_ino;
        const auto trashed = [this] {
            return QDir(home->dataHome() + "/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        };
        // The trash belongs to the home that all tests share, so its content is compared with what
        // was there before and not with an empty folder.
        const QStringList trashedBefore = trashed();
        pickFolder(src);
        pickFolder(dst);
        VM_Ambient ambient(E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid());
        VM_Manager *one = ambient.One(), *two = ambient.Two();
        QVERIFY(waitIdle(one) && waitIdle(two));
        QVERIFY(enterFolder(one, QFileInfo(src).fileName()) && enterFolder(two, QFileInfo(dst).fileName()));
        one->CommandSelectAll()->Execute();
        one->CommandMove()->Execute();
        two->CommandPaste()->Execute();
        QVERIFY(waitIdle(one) && waitIdle(two));

        QVERIFY(presenter->Contents().isEmpty());
        QCOMPARE(tree(dst), sourceTree());
        QVERIFY(tree(src).isEmpty());
        const struct stat moved = statOf(dst + "/c.txt");
        QCOMPARE(moved.st_mtim.tv_sec, old[1].tv_sec);
        QCOMPARE(moved.st_mtim.tv_nsec, old[1].tv_nsec);
        // A rename keeps the inode, while a copy makes a new file. Within one file system both
        // files must be the same as before; onto the other the comparison has to be false.
        QCOMPARE(statOf(dst + "/Docs/a.txt").st_ino == a && moved.st_ino == c, !otherFileSystem);
        QCOMPARE(trashed(), trashedBefore);
    }

    // A source folder that keeps its entries (for root too: immutable): a rename cannot take the file
    // out of it, so the move copies it and names the source it could not remove.
    void moveOutOfAFolderThatKeepsItsEntries() {
        makeTree();
        const int folder = ::open(QFile::encodeName(src).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // Reads the present flags first, so that setting and clearing one bit leaves the others
        // alone. If the folder could not be opened, both calls fail and the test is skipped, as it
        // is for a user who may not set this flag.
        bool immutable = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags |= FS_IMMUTABLE_FL;
        immutable = immutable && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        // Set up before the skip and the checks, since each of them can leave the function. A
        // folder left immutable could not be removed with the temporary home.
        const auto release = qScopeGuard([&] {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(folder, FS_IOC_SETFLAGS, &flags);
            ::close(folder);
        });
        if (!immutable)
            QSKIP("this file system keeps no folder immutable");
        // Only the folder is immutable, not c.txt itself, so the file can still be read and copied
        // while its entry cannot be taken away.
        Transfer t(bothPanes(), only(listingOf(localFolder(src)), {"c.txt"}), CAction::MOVE, localFolder(dst));
        QVERIFY(t.run());
        QCOMPARE(presenter->Contents(), QStringList{"The items were moved, but 1 could not be removed from where "
                                                   "they came from and are still there: c.txt"});
        QCOMPARE(readFile(dst + "/c.txt"), QByteArray("sea sea sea"));
        QCOMPARE(readFile(src + "/c.txt"), QByteArray("sea sea sea"));
    }

    // A device that hangs up in the middle of a transfer leaves its pane disconnected, its client closed.
    void deviceHangsUpDuringAPaste() {
        // The peer serves one connection at a time: the pane's is its only one.
        ObexTestPeer peer;
        auto ftp = std::make_shared<FolderBrowsingMode>();
        QVERIFY(writeFile(ftp->root() + "/big.bin", pattern(400000)));
        peer.setMode(ftp);
        VM_Ambient ambient(E_Manager::fmLocal, E_Manager::fmBluetooth, std::nullopt, QUuid(), QUuid(), QUuid());
        VM_Manager *local = ambient.One(), *device = ambient.Two();
        QVERIFY(waitIdle(local));
        device->StartConnectBluetooth(peer.identifier());
        QVERIFY(waitIdle(device));
        QVERIFY(device->IsConnected());
        // Holds the client beyond the moment the pane lets go of it, so that its state can be
        // checked at the end.
        const auto client = device->Connection();
        makeTree();
        pickFolder(dst);
        // The folder was picked after the pane had listed the local root, so the root has to be
        // listed again before the folder can be entered.
        local->CommandRefresh()->Execute();
        QVERIFY(waitIdle(local));
        QVERIFY(enterFolder(local, QFileInfo(dst).fileName()));

        device->Selected()->Add(itemWithText(*device->Listing(), "big.bin"));
        device->CommandCopy()->Execute();
        // Set after the device was connected and listed, so that the two answers are counted from
        // the paste. 400000 bytes need more packets than that, and the connection closes inside
        // the object.
        peer.closeAfterResponses(2);
        local->CommandPaste()->Execute();
        QVERIFY(waitIdle(local) && waitIdle(device));
        QCOMPARE(presenter->requests.size(), 1);
        QVERIFY(presenter->requests[0]->content.startsWith("The operation failed (step: Core): "));
        QVERIFY(tree(dst).isEmpty());
        // Broken during a transfer started by the other pane, the device pane must still notice
        // it, show itself as disconnected and drop its client.
        QVERIFY(!device->IsConnected() && !device->Connection());
        QVERIFY(client->isClosed());
    }

    void fromObexftpd() {
        if (!ObexFtpServer::available())
            QSKIP("obexftpd is not installed (package obexftp)");
        QTemporaryDir served;
        QVERIFY(writeFile(served.filePath("small.txt"), "hello obex\n"));
        QVERIFY(writeFile(served.filePath("big.bin"), pattern(200000)));
        // Declared after the directory it serves, so it is destroyed before that directory is
        // removed.
        ObexFtpServer server(served.path());
        QVERIFY(server.isListening());
        auto client = std::make_shared<BTFTPClient>(Platform::StreamSocket::ConnectTcp("127.0.0.1", server.port()));
        client->connect({});
        const auto root = std::make_shared<FileItemBTFTP>(client);
        const QString down = home->makeFolder(QStringLiteral("obexftpd%1").arg(++folders));
        Transfer t(bothPanes(), *root->GetListing({}), CAction::COPY, localFolder(down));
        QVERIFY(t.run());
        QCOMPARE(tree(down), (QMap<QString, QByteArray>{{"big.bin", pattern(200000)}, {"small.txt", "hello obex\n"}}));
    }

    // A copy cut off by a crash leaves nothing under its target's name, nothing a listing shows: the
    // run that copies is killed in the middle of the file.
    void crashLeavesNoPart() {
        const QString from = home->makeFolder(QStringLiteral("crash-from%1").arg(++folders));
        const QString to = home->makeFolder(QStringLiteral("crash-to%1").arg(folders));
        QVERIFY(writeFile(from + "/big.bin", pattern(1 << 20)));
        // Starts this same test program again with the argument that main looks for. Killing that
        // process leaves the one running the tests untouched.
        StartedProgram copying(QCoreApplication::applicationFilePath(), {COPY_UNTIL_KILLED, from + "/big.bin", to},
                               home->path());
        // Waits until the copy stands at its third read. Killed sooner, it might not have written
        // anything yet, and the test would prove nothing.
        QVERIFY2(copying.waitForOutput("copying"), qPrintable(copying.output()));
        // SIGKILL cannot be caught, so no destructor or handler of the copying process gets to
        // tidy up. What is on the disk at that moment is what remains.
        copying.signal(SIGKILL);
        copying.finish();
        QVERIFY(!QFileInfo::exists(to + "/big.bin"));
        // Asks the program's own listing and not tree(), which also shows hidden files: the rule
        // is that the user sees no leftover.
        QVERIFY(listingOf(localFolder(to)).isEmpty());
    }

    // A chunk measured at zero duration still counts; speeds and the remaining time wait for a
    // duration above zero and then keep their last values.
    void zeroDurationChunks() {
        W::ProgressData record;
        W::Counters c;
        // Three chunks of 100 bytes make up this total; the time after each is given in
        // nanoseconds.
        c.all_max = 300;
        W::countChunk(record, c, 100, 0);
        QCOMPARE(record.value(W::ONE_CUR).toLongLong(), qint64(100));
        QCOMPARE(record.value(W::ALL_CUR).toLongLong(), qint64(100));
        // No time has passed yet, so a speed would be a division by zero. The values must be
        // absent and not zero.
        QVERIFY(!record.contains(W::SPEED_CUR) && !record.contains(W::SPEED_AVG) && !record.contains(W::ETA));
        W::countChunk(record, c, 100, 1000);
        // 100 bytes in 1000 ns, a millionth of a second, are 1e8 bytes a second. The average
        // counts the first chunk too: 200 bytes in the same time give 2e8, and the 100 bytes left
        // then take 100 / 2e8 seconds.
        QCOMPARE(record.value(W::SPEED_CUR).toDouble(), 1e8);
        QCOMPARE(record.value(W::SPEED_AVG).toDouble(), 2e8);
        QCOMPARE(record.value(W::ETA).toDouble(), 100 / 2e8);
        W::countChunk(record, c, 100, 0);
        QCOMPARE(record.value(W::ALL_CUR).toLongLong(), qint64(300));
        // The third chunk took no time, so the current speed stays as it was. The average can
        // still be worked out, as the total time is above zero: 300 bytes in 1000 ns are 3e8, and
        // with nothing left the remaining time is 0.
        QCOMPARE(record.value(W::SPEED_CUR).toDouble(), 1e8);
        QCOMPARE(record.value(W::SPEED_AVG).toDouble(), 3e8);
        QCOMPARE(record.value(W::ETA).toDouble(), 0.0);
        // Byte counts are kept as whole 64-bit numbers and the remaining time as a double, so a
        // count does not lose precision on its way to the view.
        QCOMPARE(record.value(W::ALL_CUR).metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(record.value(W::ETA).metaType(), QMetaType::fromType<double>());
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Must come before Qt Test sees the arguments, as it would reject this one as an unknown
    // option. The count of 4 covers the program's name, the switch, the file and the folder.
    if (argc == 4 && qstrcmp(argv[1], COPY_UNTIL_KILLED) == 0)
        return copyUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    WorkerBaseFileTransferTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "WorkerBaseFileTransfer_test.moc"
