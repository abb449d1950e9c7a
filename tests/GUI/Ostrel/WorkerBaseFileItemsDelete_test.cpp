// Deleting items: a non-empty folder on a device that deletes only empty folders, a cancel on the
// way, and local items that could not be deleted.
#include "GUI/Components/MBox.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseFileItemsDelete.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/PaneCase.h"
#include "support/Panes.h"
#include "support/ProfilePeer.h"
#include "support/RecordingPresenter.h"
#include "support/RequestLog.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::Bluetooth::Client::BTFTPClient;
using Corvane::LIB::FileEngine::FileItemBTFTP;
using Corvane::LIB::FileEngine::FileItemContainer;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::FileListing;
using Answer = Testing::RecordingPresenter::Answer;
using namespace TestSupport;

namespace {

// A Folder Browsing device serving top.txt and docs/ holding note.txt and inner/deep.txt, and a
// Bluetooth pane connected to it, showing its top folder.
struct Device : ProfilePeer<BTFTPClient> {
    std::shared_ptr<FolderBrowsingMode> mode;
    VM_Manager pane{nullptr, E_Manager::fmBluetooth, QUuid()};

    explicit Device(std::shared_ptr<FolderBrowsingMode> m = std::make_shared<FolderBrowsingMode>())
        : ProfilePeer<BTFTPClient>(m), mode(std::move(m)) {
        QDir(mode->root()).mkpath("docs/inner");
        for (const char *name : {"top.txt", "docs/note.txt", "docs/inner/deep.txt"}) writeFile(path(name));
        client->connect({});
        const auto top = std::make_shared<FileItemBTFTP>(client);
        pane.initConnection(std::make_shared<FileItemContainer>(QUuid::createUuid(), FileListing{top}), client);
        pane.Breadcrumb()->Add(top);
        pane.CommandRefresh()->Execute();
        waitIdle(&pane);
    }
    ~Device() { pane.initConnection(nullptr, nullptr); }
    QString path(const QString &relative) const { return mode->path(relative); }
    // Deletes docs through the command, answering its question with Yes.
    void deleteDocs(Testing::RecordingPresenter &dialogs) {
        pane.ListingModel()->setSelected(pane.Listing()->indexOf(itemWithText(*pane.Listing(), "docs")), true);
        dialogs.Script(Answer::Choose(Corvane::GUI::Components::MBox::ID_YES));
        pane.CommandDelete()->Execute();
    }
};

// Follows the names and the folders an operation reports, each as it changes.
struct Shown {
    QStringList names, paths;
    Shown(VM_Manager *pane, QObject *context) {
        onEveryOperation(pane, context, [this, context](QObject *operation) {
            auto *items = qobject_cast<WorkerBaseFileItems *>(operation);
            if (!items) return;
            QObject::connect(items, &WorkerBaseFileItems::itemNameChanged, context, [this, items] { names << items->ItemName(); });
            QObject::connect(items, &WorkerBaseFileItems::itemPathChanged, context, [this, items] { paths << items->ItemPath(); });
        });
    }
};

} // namespace

class WorkerBaseFileItemsDeleteTest : public QObject, public TestSupport::PaneCase {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openCase(); }
    void cleanupTestCase() { closeCase(); }
    void init() { dialogs->requests.clear(); }
    void cleanup() { flushDeletions(); }

    // The device refuses the folder while it holds anything: its content goes first, depth first,
    // then the folder; each attempt is shown.
    void nonEmptyFolderOnADevice() {
        Device d;
        QObject context;
        Shown shown(&d.pane, &context);
        const int from = d.peer.requestCount();
        d.deleteDocs(*dialogs);
        QVERIFY(waitIdle(&d.pane));
        QCOMPARE(describeRequests(d.peer, from),
                 (QStringList{"PUT! name=docs", "SETPATH 02 name=docs", "GET type=x-obex/folder-listing",
                              "PUT! name=inner", "SETPATH 02 name=inner", "GET type=x-obex/folder-listing",
                              "PUT! name=deep.txt", "SETPATH 03", "PUT! name=inner", "PUT! name=note.txt",
                              "SETPATH 02 name=", "PUT! name=docs",
                              // the refresh that follows
                              "GET type=x-obex/folder-listing"}));
        QCOMPARE(shown.names, (QStringList{"docs", "inner", "deep.txt", "inner", "note.txt", "docs"}));
        QCOMPARE(shown.paths, (QStringList{"/", "/docs/", "/docs/inner/", "/docs/", "/"}));
        QVERIFY(!QFileInfo::exists(d.path("docs")));
        QVERIFY(QFileInfo::exists(d.path("top.txt")));
        QCOMPARE(textsOf(*d.pane.Listing()), QStringList{"top.txt"});
        QCOMPARE(dialogs->requests.size(), 1); // the question only
    }

    // A cancel stops at once: nothing further is asked of the device, and the operation reports it.
    void cancelOnTheWay() {
        Device d;
        std::atomic<bool> reached{false}, released{false};
        d.peer.setHandler([&](const ObexRequest &request, const ObexPeerSession &) -> std::optional<ObexResponse> {
            if (describe(request) == "PUT! name=deep.txt" && !reached) {
                reached = true;
                while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return std::nullopt;
        });
        const int from = d.peer.requestCount();
        d.deleteDocs(*dialogs);
        QTRY_VERIFY(reached.load());
        qobject_cast<WorkerBase *>(d.pane.Worker())->CommandCancel()->Execute();
        released = true;
        QVERIFY(waitIdle(&d.pane));
        const QStringList sent = describeRequests(d.peer, from);
        // Whether deep.txt went depends on whether the device answered before the cancel closed the
        // wait; nothing after it was asked for.
        QCOMPARE(sent.last(), QStringLiteral("PUT! name=deep.txt"));
        QVERIFY(QFileInfo::exists(d.path("docs/inner")));
        QVERIFY(QFileInfo::exists(d.path("docs/note.txt")));
        QCOMPARE(dialogs->requests.size(), 2);
        QCOMPARE(dialogs->requests[1]->content, QStringLiteral("The operation was cancelled (step: After)."));
        // The cancel cut a wait on the device short, which ends its session: the pane lets the
        // connection go instead of keeping a dead one, and no refresh follows.
        QVERIFY(!d.pane.IsConnected() && !d.pane.Connection());
        QVERIFY(textsOf(*d.pane.Selected()).isEmpty());
    }

    // Items that could not be deleted are named in one notice; the rest is deleted and listed again.
    void failuresAreReported() {
        const QString dir = home->makeFolder("local");
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) writeFile(dir + "/" + name);
        pickFolder(dir);
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        QVERIFY(enterFolder(&pane, "local"));
        pane.CommandSelectAll()->Execute();
        QFile::remove(dir + "/b.txt");
        QFile::remove(dir + "/c.txt");
        dialogs->Script(Answer::Choose(Corvane::GUI::Components::MBox::ID_YES));
        pane.CommandDelete()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(dialogs->requests.size(), 2);
        QCOMPARE(dialogs->requests[1]->title, QStringLiteral("Delete"));
        QCOMPARE(dialogs->requests[1]->content, QStringLiteral("2 item(s) could not be deleted, the first being \"b.txt\"."));
        QVERIFY(!QFileInfo::exists(dir + "/a.txt"));
        QCOMPARE(pane.Listing()->Count(), 0);
        QCOMPARE(pane.Selected()->Count(), 0);
    }

    // Where no trash can be had, the delete is for good: the file lands nowhere, not in the working
    // directory.
    void withoutATrashTheDeleteIsPermanent() {
        const QString data = home->makeFolder("no-trash");
        QVERIFY(writeFile(data + "/Trash", "not a folder"));
        const Testing::ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(data));
        const QString work = home->makeFolder("work"), before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        const QString dir = home->makeFolder("doomed");
        writeFile(dir + "/victim.txt");
        pickFolder(dir);
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        QVERIFY(enterFolder(&pane, "doomed"));
        pane.CommandSelectAll()->Execute();
        dialogs->Script(Answer::Choose(Corvane::GUI::Components::MBox::ID_YES));
        pane.CommandDelete()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(dialogs->requests.size(), 1); // the question only
        QVERIFY(!QFileInfo::exists(dir + "/victim.txt"));
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void parameter() {
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        QVERIFY(!QCoro::waitFor(pane.StartWork(VM_Manager::WorkerType::of<WorkerBaseFileItemsDelete>(), QVariant(3))));
        QCOMPARE(dialogs->requests.size(), 1);
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("Input parameter is not a file listing."));
    }
};

QTEST_GUILESS_MAIN(WorkerBaseFileItemsDeleteTest)
#include "WorkerBaseFileItemsDelete_test.moc"
