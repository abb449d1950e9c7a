// The ambient list: its file in the exact form, loading damaged files, failed saves, deleting
// ambients, finding panes, and what an ambient tells of its panes' operations.
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/WorkerBase.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "Platform/Storage/ApplicationData.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/Panes.h"
#include "support/ProfilePeer.h"
#include "support/RecordingPresenter.h"
#include "support/RequestLog.h"
#include "support/TempHome.h"

#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemContainer;
using Corvane::LIB::FileEngine::FileListing;
using namespace TestSupport;

namespace {

// The path is looked up on each call instead of being held in a constant, so nothing asks for it
// before initTestCase has built the temporary home.
QString folder() { return Platform::Storage::ApplicationData::LocalFolderPath(); }
QString file() { return folder() + "/workspace.xml"; }
QString guidText(const QUuid &uid) { return uid.toString(QUuid::WithoutBraces); }

// The files the damaged workspaces were moved to.
QStringList setAside() { return QDir(folder()).entryList({"workspace.xml.bad-*"}, QDir::Files); }

// Waits until no pane of any ambient is working. Tests call it after adding or loading ambients,
// because a pane still at work would make DelAmbient refuse for a reason the test did not set up.
void settle(const VM_Workspace &ws) {
    for (VM_Ambient *a : ws.Ambients())
        for (VM_Manager *pane : a->Managers()) waitIdle(pane);
}

// One entry in texts per ambient and three in guids: the ambient's own, then its first and second
// pane's. The Guids of ambient i therefore start at index 3 * i.
struct Loaded {
    QStringList texts;
    QList<QUuid> guids;
};

// The text joins the name and the number of the second pane's kind, as in "Work:1". An absent name
// reads "(none)", while a name that is present but empty would give ":1", so the two cannot be
// confused.
Loaded summary(const VM_Workspace &ws) {
    Loaded l;
    for (VM_Ambient *a : ws.Ambients()) {
        l.texts << a->AmbientName().value_or("(none)") + u':' + QString::number(int(a->Two()->Type()));
        l.guids << a->UID() << a->One()->UID() << a->Two()->UID();
    }
    return l;
}

// An operation that holds its panes until the test lets it go.
class HeldWorker : public WorkerBase {
public:
    HeldWorker(const QList<VM_Manager *> &panes, const QVariant &p) : WorkerBase(panes, p, QString()) {}
    // Shared by all instances and left true by the previous use, so a test must set it to false
    // before StartWork. It is atomic because the test changes it while CoreProcessing may be
    // polling it on another thread.
    static inline std::atomic<bool> released{false};

protected:
    bool CoreProcessing() override {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
};

// Written without braces and as digits only, so they compare directly with what guidText returns.
const QString G1 = "11111111-1111-1111-1111-111111111111";
const QString G2 = "22222222-2222-2222-2222-222222222222";
const QString G3 = "33333333-3333-3333-3333-333333333333";
// An empty argument leaves its element out altogether, which is how rows describe a missing kind
// or Guid; only the name element is always written. The name goes in unescaped, so callers must
// pass text that is already valid XML.
QString ambientXml(const QString &name, const QString &guid, const QString &one, const QString &two, const QString &g1 = {},
                   const QString &g2 = {}) {
    QString x = "<ambient><name>" + name + "</name>";
    if (!guid.isEmpty()) x += "<guid>" + guid + "</guid>";
    if (!one.isEmpty()) x += "<one-type>" + one + "</one-type>";
    if (!two.isEmpty()) x += "<two-type>" + two + "</two-type>";
    if (!g1.isEmpty()) x += "<one-guid>" + g1 + "</one-guid>";
    if (!g2.isEmpty()) x += "<two-guid>" + g2 + "</two-guid>";
    return x + "</ambient>";
}
// Serves both to build input files and as the expected start of a saved file, so a change in the
// written declaration fails roundTrip.
const QString HEAD = "<?xml version=\"1.0\" encoding=\"utf-8\"?><ambient-list>";
const QString TAIL = "</ambient-list>";

} // namespace

// All cases share one temporary home, and init empties it of workspace files, so each case and
// each data row starts without a stored list.
class VM_WorkspaceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::RecordingPresenter> dialogs;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        dialogs = std::make_unique<Testing::RecordingPresenter>();
        // This must follow the creation of the home. The directory is made here because the load
        // rows write their file into it before any workspace has saved.
        QDir().mkpath(folder());
    }
    void cleanupTestCase() { dialogs.reset(); }
    void init() {
        // The pattern also matches copies set aside as "workspace.xml.bad-*"; one left over would
        // spoil the count in the next load row.
        for (const QString &name : QDir(folder()).entryList({"workspace.xml*"}, QDir::Files)) QFile::remove(folder() + "/" + name);
    }
    void cleanup() {
        // Pending events run first, since they can schedule further deletions. Processing events
        // does not by itself promise to carry out deleteLater requests, such as those of the held
        // workers, so a separate flush follows.
        QCoreApplication::processEvents();
        flushDeletions();
    }

    // Three ambients written and read back; the file is exactly what the reader expects.
    void roundTrip() {
        VM_Workspace ws;
        QCOMPARE(ws.Count(), 0);
        // Loading has to come before the save below, which is refused on a list that was never
        // loaded. There is no file yet, so the list stays empty.
        QCoro::waitFor(ws.loadAsync());
        // The three names cover the cases that matter for the file: absent, containing characters
        // that XML must escape, and present but empty.
        ws.AddAmbient(E_Manager::fmLocal, std::nullopt);
        ws.AddAmbient(E_Manager::fmBluetooth, QStringLiteral("a<b&c"));
        ws.AddAmbient(E_Manager::fmBluetooth, QStringLiteral(""));
        settle(ws);
        QVERIFY(ws.save());
        const VM_Ambient *b = ws.ambientAt(1);
        // The kind passed to AddAmbient is that of the second pane: the Bluetooth ambient is
        // written with one-type 0 and two-type 1. Element order and escaping are part of the
        // expected bytes.
        const QString second = "<ambient><name>a&lt;b&amp;c</name><guid>" + guidText(b->UID()) +
                               "</guid><one-type>0</one-type><two-type>1</two-type><one-guid>" + guidText(b->One()->UID()) +
                               "</one-guid><two-guid>" + guidText(b->Two()->UID()) + "</two-guid></ambient>";
        const QByteArray bytes = readFile(file());
        // An absent name is written as an empty element, the same as an empty one, which is why
        // the reader cannot tell them apart afterwards.
        QVERIFY(bytes.startsWith((HEAD + "<ambient><name/><guid>" + guidText(ws.ambientAt(0)->UID())).toUtf8()));
        QVERIFY(bytes.contains(second.toUtf8()));
        QVERIFY(bytes.endsWith((TAIL).toUtf8()));
        QCOMPARE(QString::fromUtf8(bytes), ws.workspaceText());

        // The first workspace used loadAsync and this one uses load, so both ways of loading are
        // exercised. All nine Guids must survive the trip, in order.
        VM_Workspace again;
        again.load();
        settle(again);
        const Loaded was = summary(ws), now = summary(again);
        QCOMPARE(now.guids, was.guids);
        // Empty and absent names both come back as no name.
        QCOMPARE(now.texts, (QStringList{"(none):0", "a<b&c:1", "(none):1"}));
        // Without a name an ambient is shown by its second pane's kind.
        QCOMPARE(again.ambientAt(2)->AmbientText(), QStringLiteral("Bluetooth device"));
        QVERIFY(setAside().isEmpty());
    }

    // What a file gives, and whether it was moved aside before anything could replace it.
    void load_data() {
        // A marker is needed for the missing file because empty content is a case of its own: a
        // file that exists with zero bytes.
        QTest::addColumn<QByteArray>("content"); // "(none)": no file
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("asideExpected");
        // A "?" marks a Guid that the reader cannot keep; its value is not compared, only that it
        // is unique.
        QTest::addColumn<QStringList>("keptGuids"); // guids that must be kept, in ambient order
        const auto doc = [](const QString &body) { return (HEAD + body + TAIL).toUtf8(); };
        const QString good = ambientXml("Work", G1, "0", "1", G2, G3);
        QTest::newRow("no file") << QByteArray("(none)") << QStringList{} << false << QStringList{};
        // A file without content counts as an empty list, not as damage, so nothing is set aside.
        QTest::newRow("empty") << QByteArray("") << QStringList{} << false << QStringList{};
        QTest::newRow("one") << doc(good) << QStringList{"Work:1"} << false << QStringList{G1, G2, G3};
        // The bytes are UTF-8 although the declaration says utf-16, so the reader must not decode
        // by the declaration.
        QTest::newRow("utf-16 declaration, comments, a BOM")
            << ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<!-- kept -->\n<ambient-list>\n  " + good.toUtf8() +
                "\n</ambient-list>\n")
            << QStringList{"Work:1"} << false << QStringList{G1, G2, G3};
        // The document is well formed and holds a valid ambient, but under another root nothing is
        // read from it and the file is set aside.
        QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><list>") + good.toUtf8() + "</list>"
                                    << QStringList{} << true << QStringList{};
        // An ambient with an unknown kind is dropped on its own: the one after it still loads, and
        // the file is not treated as damaged.
        QTest::newRow("kind 7") << doc(ambientXml("Odd", "", "0", "7") + good) << QStringList{"Work:1"} << false
                                << QStringList{G1, G2, G3};
        QTest::newRow("missing kind") << doc(ambientXml("Half", "", "0", "") + good) << QStringList{"Work:1"} << false
                                      << QStringList{G1, G2, G3};
        // Unlike a bad kind, an unreadable Guid does not cost the ambient. It stays, with new
        // Guids for itself and for the panes that had none.
        QTest::newRow("bad guid") << doc(ambientXml("Bad", "not-a-guid", "0", "0") + good)
                                  << QStringList{"Bad:0", "Work:1"} << false << QStringList{"?", "?", "?", G1, G2, G3};
        // The copy uses G1 for itself, G3 for its first pane and G1 again for its second. All of
        // these were taken by the first ambient, so the first holder keeps them and the copy gets
        // three new ones.
        QTest::newRow("duplicate guid") << doc(good + ambientXml("Copy", G1, "0", "1", G3, G1))
                                        << QStringList{"Work:1", "Copy:1"} << false << QStringList{G1, G2, G3, "?", "?", "?"};
        // The text ends inside a tag. The complete ambient before the cut is kept and the half one
        // is dropped; since the next save would lose that remainder, the original is set aside.
        QTest::newRow("truncated") << (HEAD + good + "<ambient><name>Cut</name><one-type>0</one-t").toUtf8()
                                   << QStringList{"Work:1"} << true << QStringList{G1, G2, G3};
    }
    void load() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, texts);
        QFETCH(bool, asideExpected);
        QFETCH(QStringList, keptGuids);
        if (content != "(none)") QVERIFY(writeFile(file(), content));
        VM_Workspace ws;
        ws.load();
        settle(ws);
        const Loaded got = summary(ws);
        QCOMPARE(got.texts, texts);
        // The sizes are compared first because the loop below indexes got.guids by the positions
        // of keptGuids.
        QCOMPARE(got.guids.size(), keptGuids.size());
        for (int i = 0; i < keptGuids.size(); ++i)
            if (keptGuids[i] != "?") QCOMPARE(guidText(got.guids[i]), keptGuids[i]);
        // Every ambient and pane has a Guid of its own.
        QCOMPARE(QSet<QUuid>(got.guids.begin(), got.guids.end()).size(), got.guids.size());
        QCOMPARE(setAside().size(), asideExpected ? 1 : 0);
        // The copy set aside must hold the original bytes, not a rewritten form of what could be
        // read.
        if (asideExpected) QCOMPARE(readFile(folder() + "/" + setAside()[0]), content);
        // The list counts as loaded even when the file was missing or damaged; otherwise the save
        // below would be refused.
        QVERIFY(ws.IsLoaded());
        // The next save writes what was read, and the damaged file stays aside.
        QVERIFY(ws.save());
        QCOMPARE(QString::fromUtf8(readFile(file())), ws.workspaceText());
    }

    // Nothing is saved before the list has been loaded, and a failed save keeps the old bytes.
    void failedSaveKeepsTheOldFile() {
        VM_Workspace ws;
        ws.AddAmbient(E_Manager::fmLocal, QStringLiteral("early"));
        settle(ws);
        QVERIFY(!ws.save());
        QVERIFY(!QFileInfo::exists(file()));

        // There is still no file, so this load finds nothing, but it is what allows the following
        // save to write.
        ws.load();
        QVERIFY(ws.save());
        const QByteArray old = readFile(file());
        ws.AddAmbient(E_Manager::fmBluetooth, QStringLiteral("more"));
        settle(ws);
        // Files may not grow beyond 16 bytes now: writing the new text fails.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the file size limit raises SIGXFSZ, whose default action ends the process.
        // Ignoring it makes the write fail with an error instead, so this has to happen before the
        // limit is lowered.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 16;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked only after the limit and the signal handler are restored.
        // A failing QVERIFY returns at once and would leave both in place for the later tests.
        const bool written = ws.save();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
        QVERIFY(!written);
        QCOMPARE(readFile(file()), old);
        // No partial copy is left beside it.
        QCOMPARE(QDir(folder()).entryList({"*workspace.xml*"}, QDir::Files | QDir::Hidden), QStringList{"workspace.xml"});
    }

    // The last ambient, an index out of range and a busy ambient are refused.
    void deleteRefusals() {
        VM_Workspace ws;
        ws.AddAmbient(E_Manager::fmLocal, std::nullopt);
        settle(ws);
        // The index is valid here; the refusal comes from this being the only ambient.
        QVERIFY(!ws.DelAmbient(0));
        ws.AddAmbient(E_Manager::fmBluetooth, std::nullopt);
        settle(ws);
        // With two ambients the valid indexes are 0 and 1, so 2 is the first one past the end.
        QVERIFY(!ws.DelAmbient(2));
        QVERIFY(!ws.DelAmbient(-1));
        VM_Ambient *busy = ws.ambientAt(1);
        HeldWorker::released = false;
        // The custom deleter hands the worker to deleteLater, so it is destroyed by its thread's
        // event processing and not at the point where the last pointer goes away.
        const VM_Manager::WorkerType held{"HeldWorker", [](const QList<VM_Manager *> &m, const QVariant &p) {
                                              return VM_Manager::WorkerPtr(new HeldWorker(m, p),
                                                                           [](Worker *w) { w->deleteLater(); });
                                          }};
        // Only one of the two panes is given work, which is already enough to make the whole
        // ambient busy.
        auto done = VM_Manager::StartWork(QList<VM_Manager *>{busy->Two()}, held, QVariant());
        QVERIFY(!ws.DelAmbient(busy));
        QCOMPARE(ws.Count(), 2);
        // Once the work has been released and awaited, the same call succeeds, which shows that
        // the running operation was the only obstacle.
        HeldWorker::released = true;
        QVERIFY(QCoro::waitFor(std::move(done)));
        QVERIFY(ws.DelAmbient(busy));
        QCOMPARE(ws.Count(), 1);
    }

    // A deleted ambient's Bluetooth connection is closed without a DISCONNECT, and a drag that
    // started in it is forgotten.
    void deletingAConnectedAmbient() {
        VM_Workspace ws;
        // A second ambient is needed only because the last one cannot be deleted.
        ws.AddAmbient(E_Manager::fmLocal, std::nullopt);
        ws.AddAmbient(E_Manager::fmBluetooth, std::nullopt);
        settle(ws);
        ProfilePeer<Corvane::LIB::Bluetooth::Client::BTFTPClient> device(std::make_shared<FolderBrowsingMode>());
        device.client->connect({});
        VM_Manager *pane = ws.ambientAt(1)->Two();
        const auto top = std::make_shared<Corvane::LIB::FileEngine::FileItemBTFTP>(device.client);
        pane->initConnection(std::make_shared<FileItemContainer>(QUuid::createUuid(), FileListing{top}), device.client);
        QVERIFY(pane->IsConnected());
        // Something else still holds the device's items.
        ws.ambientAt(1)->Clipboard()->SetClipboard(pane, std::make_shared<FileListing>(FileListing{top}),
                                                   Clipboard::CAction::COPY);
        DragDrop::addData(pane, QVariantList{QVariant::fromValue(Corvane::LIB::FileEngine::FileItemPtr(top))});
        // Counted after the connection is set up, so the check below looks only at requests sent
        // from the deletion onwards.
        const int from = device.peer.requestCount();
        QVERIFY(ws.DelAmbient(1));
        // The pane is still read after its ambient was deleted, so these checks rely on the object
        // outliving the call, and they come before the wait for the peer.
        QVERIFY(!pane->IsConnected());
        QVERIFY(!pane->RootItem());
        // Waiting for the close first makes the next check meaningful: a DISCONNECT could
        // otherwise still be on its way when the requests are listed.
        QVERIFY(device.peer.waitForClosedConnections(1));
        QVERIFY(!describeRequests(device.peer, from).contains("DISCONNECT"));
        QVERIFY(!DragDrop::pack());
        QCOMPARE(ws.Count(), 1);
    }

    // Panes and ambients are found by any standard form of their Guid text.
    void finding() {
        VM_Workspace ws;
        ws.AddAmbient(E_Manager::fmBluetooth, std::nullopt);
        ws.AddAmbient(E_Manager::fmLocal, std::nullopt);
        settle(ws);
        // The second pane of the second ambient, so a search that stops at the first ambient or
        // looks only at first panes fails.
        VM_Manager *pane = ws.ambientAt(1)->Two();
        QCOMPARE(ws.findManager(pane->UID().toString().toUpper()), pane);
        QCOMPARE(ws.findManager(guidText(pane->UID())), pane);
        QCOMPARE(ws.findAmbient(ws.ambientAt(0)->UID().toString()), ws.ambientAt(0));
        QCOMPARE(ws.findManager(QStringLiteral("garbage")), nullptr);
        QCOMPARE(ws.findManager(QUuid::createUuid()), nullptr);
        // Panes and ambients are looked up separately: a pane's Guid does not lead to the ambient
        // that holds it.
        QCOMPARE(ws.findAmbient(pane->UID()), nullptr);
    }

    // One operation on both panes, or one on a single pane.
    void workingAggregation() {
        // Built directly, without a workspace, since only the ambient's view of its own two panes
        // is tested.
        VM_Ambient a(E_Manager::fmBluetooth, E_Manager::fmBluetooth, std::nullopt, QUuid(), QUuid(), QUuid());
        const VM_Manager::WorkerType held{"HeldWorker", [](const QList<VM_Manager *> &m, const QVariant &p) {
                                              return VM_Manager::WorkerPtr(new HeldWorker(m, p),
                                                                           [](Worker *w) { w->deleteLater(); });
                                          }};
        // With both panes in one operation, all and any are true and the ambient reports the
        // shared worker. With only the first pane busy, any is true, all is false and no worker is
        // reported.
        for (bool both : {true, false}) {
            // The previous round left the flag true, which would let the new worker finish before
            // the checks.
            HeldWorker::released = false;
            QList<VM_Manager *> panes{a.One()};
            if (both) panes << a.Two();
            auto done = VM_Manager::StartWork(panes, held, QVariant());
            QCOMPARE(a.IsAllWorking(), both);
            QVERIFY(a.IsAnyWorking());
            QCOMPARE(a.Worker(), both ? a.One()->Worker() : nullptr);
            HeldWorker::released = true;
            QVERIFY(QCoro::waitFor(std::move(done)));
            QVERIFY(!a.IsAllWorking());
            QVERIFY(!a.IsAnyWorking());
            QCOMPARE(a.Worker(), nullptr);
        }
    }
};

// No window system is needed, but the waits and deferred deletions need the QCoreApplication that
// this main function creates.
QTEST_GUILESS_MAIN(VM_WorkspaceTest)
#include "VM_Workspace_test.moc"
