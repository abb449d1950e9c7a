// The pane's state rules and its commands, on real files in a temporary home.
#include "GUI/Components/MBox.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshEnter.h"
#include "LIB/FileEngine/FileItemContainerLocal.h"
#include "Platform/ThreadPool.h"
#include "support/ClientTransfers.h"
#include "support/DesktopOpener.h"
#include "support/FakeFileItem.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/ObjectPushMode.h"
#include "support/ProfilePeer.h"
#include "support/PaneCase.h"
#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::FileListing;
using Platform::ListViewSelectionMode;
using Platform::Symbol;
using Answer = Testing::RecordingPresenter::Answer;
using namespace TestSupport;

namespace {

// An item that says whether it may be deleted or renamed.
class FlagItem : public FakeFileItem {
public:
    // In the initialisers the name outside the brackets is the member and the one inside is the
    // parameter, so del(del) copies the argument.
    FlagItem(const QString &name, bool del, bool ren)
        : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(false, std::nullopt, name, 1, FileItem::MinimumDate(), std::nullopt)),
          del(del), ren(ren) {}
    bool CanDelete() const override { return del; }
    bool CanRename() const override { return ren; }
    // Constant, so an item's answers can't change while it is selected and the enabled commands
    // depend on the selection alone.
    const bool del, ren;
};

// Keeps the order and the repeats of the signals, so a test compares the exact sequence and an
// extra notification fails as well as a missing one.
QStringList namesRaised(const QSignalSpy &spy) {
    QStringList names;
    for (const auto &args : spy) names << args.at(0).toString();
    return names;
}

// Builds the settings that belong to the root's UID and the given path and compares by content. A
// pane without settings gives false, and one with settings must also have a root item.
bool sameViewSettings(VM_Manager *pane, const QString &path) {
    if (!pane->ViewSettings()) return false;
    ViewSettings expected(pane->RootItem()->UID(), path);
    return pane->ViewSettings()->Equals(&expected);
}

// A file whose name, asked for on another thread than the UI's (where sorts run), waits while the
// gate is shut.
struct Gate {
    std::atomic<bool> shut{false};
    std::atomic<int> waiting{0};
};
class GatedFile : public FakeFileItem {
public:
    GatedFile(const QString &name, Gate &gate)
        : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(false, name)), gate(gate) {}
    QString Text() const override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread() && gate.shut) {
            ++gate.waiting;
            while (gate.shut) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --gate.waiting;
        }
        return FakeFileItem::Text();
    }
    Gate &gate;
};

} // namespace

class VM_ManagerTest : public QObject, public TestSupport::PaneCase {
    Q_OBJECT
    QString tree;

    // A local ambient whose panes are idle, with the test tree picked as a root.
    std::unique_ptr<VM_Ambient> ambient() {
        // Both panes start to list as soon as they exist, so both are waited for. The caller owns
        // the ambient, and the pane pointers taken from it are valid only as long as it lives.
        auto a = std::make_unique<VM_Ambient>(E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid());
        waitIdle(a->One());
        waitIdle(a->Two());
        return a;
    }

private Q_SLOTS:
    void initTestCase() {
        // The case has to be open before a folder can be picked in it.
        openCase();
        tree = pickedFolder(QStringLiteral("tree"));
    }
    void cleanupTestCase() { closeCase(); }
    void init() {
        // The presenter serves all tests, so old requests are dropped; a test can then count from
        // requests[0].
        dialogs->requests.clear();
        // The tree is made anew because tests delete files from it. The path stays the same, so
        // the root picked in initTestCase() still leads to it.
        QDir(tree).removeRecursively();
        // Creates the tree, sub and deep in one call, so the files below have their folders.
        QDir().mkpath(tree + "/sub/deep");
        for (const char *name : {"a.txt", "b.txt", "c.txt", "sub/inner.txt"}) writeFile(tree + "/" + name);
    }
    void cleanup() {
        // Queued events run first, as they may post further deletions, which are then flushed
        // before the next test.
        QCoreApplication::processEvents();
        flushDeletions();
    }

    // A new pane of either kind.
    void newPane_data() {
        QTest::addColumn<E_Manager>("kind");
        // True for a pane that has the local container as its root from the start, and with it a
        // breadcrumb, view settings and a folder to create in.
        QTest::addColumn<bool>("rooted");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<QString>("backLabel");
        QTest::addColumn<Symbol>("backIcon");
        QTest::addColumn<bool>("listing");
        QTest::newRow("local") << E_Manager::fmLocal << true << true << false << "Up" << Symbol::Up << true;
        QTest::newRow("bluetooth") << E_Manager::fmBluetooth << false << false << true << "Disconnect"
                                   << Symbol::DisconnectDrive << false;
    }
    void newPane() {
        QFETCH(E_Manager, kind);
        QFETCH(bool, rooted);
        QFETCH(bool, connected);
        QFETCH(bool, backEnabled);
        QFETCH(QString, backLabel);
        QFETCH(Symbol, backIcon);
        QFETCH(bool, listing);
        // A given UID must be kept, while a null one is replaced by a new one, as the pane named
        // fresh shows below.
        const QUuid given = QUuid::createUuid();
        VM_Manager pane(nullptr, kind, given);
        QCOMPARE(pane.UID(), given);
        QCOMPARE(pane.NeedConnection(), kind == E_Manager::fmBluetooth);
        QCOMPARE(pane.IsConnected(), connected);
        // Holds for both kinds: an unconnected Bluetooth pane, with an empty breadcrumb, counts as
        // being at its root too.
        QVERIFY(pane.IsRoot());
        // The cast gives null for a null pointer as well as for another type, so false covers
        // both.
        QCOMPARE(bool(std::dynamic_pointer_cast<Corvane::LIB::FileEngine::FileItemContainerLocal>(pane.RootItem())), rooted);
        QCOMPARE(pane.CurrentItem(), FileItemPtr(pane.RootItem()));
        QCOMPARE(pane.Breadcrumb()->Count(), rooted ? 1 : 0);
        QCOMPARE(bool(pane.ViewSettings()), rooted);
        if (rooted) QVERIFY(sameViewSettings(&pane, "/"));
        QCOMPARE(pane.CommandBack()->MenuEnabled(), backEnabled);
        QCOMPARE(pane.CommandBack()->MenuLabel(), backLabel);
        QCOMPARE(pane.CommandBack()->MenuIconObject().value<Symbol>(), backIcon);
        // Nothing to create in without a folder.
        QCOMPARE(pane.CommandCreate()->MenuEnabled(), rooted);
        QCOMPARE(pane.SelectionMode(), ListViewSelectionMode::None);
        QCOMPARE(pane.EmptyFolderMessage(), QStringLiteral("This folder is empty."));
        // A local pane lists its root at once.
        QCOMPARE(pane.IsWorking(), listing);
        // IsWorking() was read before this wait, because only then does it tell whether the
        // constructor started a listing.
        QVERIFY(waitIdle(&pane));
        QCOMPARE(itemWithText(*pane.Listing(), "tree") != nullptr, listing);
        VM_Manager fresh(nullptr, kind, QUuid());
        QVERIFY(!fresh.UID().isNull());
        QVERIFY(waitIdle(&fresh));
    }

    // The breadcrumb decides the current folder, the root state and the view settings' folder.
    void breadcrumbEdits() {
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        const FileItemPtr a = FakeFileItem::folder("a"), b = FakeFileItem::folder("b");
        // Attached once the pane is idle, so the signals of its first listing are not in the
        // sequence.
        QSignalSpy spy(&pane, &VM_Manager::PropertyChanged);
        pane.Breadcrumb()->Add(a);
        // One edit of the breadcrumb raises four names in this order. Views that read CurrentItem
        // on the first signal rely on the breadcrumb having been changed already.
        QCOMPARE(namesRaised(spy), (QStringList{"CurrentItem", "IsRoot", "EmptyFolderMessage", "ViewSettings"}));
        QCOMPARE(pane.CurrentItem(), a);
        QVERIFY(!pane.IsRoot());
        QVERIFY(pane.CommandBack()->MenuEnabled());
        // The path is made of the names below the root, each followed by a slash; the root itself
        // adds only the first slash. With b added it becomes "/a/b/".
        QVERIFY(sameViewSettings(&pane, "/a/"));
        pane.Breadcrumb()->Add(b);
        QCOMPARE(pane.CurrentItem(), b);
        QVERIFY(sameViewSettings(&pane, "/a/b/"));
        // Removes what follows the given item and keeps the item itself: from root, a, b only the
        // root is left.
        pane.Breadcrumb()->RemoveFrom(pane.RootItem());
        QCOMPARE(pane.CurrentItem(), FileItemPtr(pane.RootItem()));
        QVERIFY(pane.IsRoot());
        QVERIFY(!pane.CommandBack()->MenuEnabled());
        QVERIFY(sameViewSettings(&pane, "/"));
    }

    // Connecting makes the container the root and the connection the pane's; emptying the pane
    // releases the connection without closing it.
    void connectionAndEmptying() {
        ProfilePeer<Corvane::LIB::Bluetooth::Client::BTOPPClient> device(std::make_shared<ObjectPushMode>());
        // The client is connected before the pane gets it; IsConnected() below reads true with no
        // connecting by the pane.
        device.client->connect({});
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        const auto top = std::make_shared<Corvane::LIB::FileEngine::FileItemBTOPP>(device.client);
        const auto container = std::make_shared<Corvane::LIB::FileEngine::FileItemContainer>(QUuid::createUuid(), FileListing{top});
        // Attached before the connection is handed over, so the sequence covers both calls that
        // follow.
        QSignalSpy spy(&pane, &VM_Manager::PropertyChanged);
        pane.initConnection(container, device.client);
        pane.Breadcrumb()->Add(top);
        // The last four names are those that one Add() raises in breadcrumbEdits(); the six before
        // them come from initConnection(). ViewSettings appears twice in those six, and the test
        // fixes this as it is.
        QCOMPARE(namesRaised(spy), (QStringList{"RootItem", "CurrentItem", "ViewSettings", "ViewSettings", "EmptyFolderMessage",
                                                "IsConnected", "CurrentItem", "IsRoot", "EmptyFolderMessage", "ViewSettings"}));
        QVERIFY(pane.IsConnected());
        QCOMPARE(pane.CurrentItem(), FileItemPtr(top));
        // The same command changes its meaning with the state: it goes up while the pane is
        // connected and offers to disconnect when it is not.
        QCOMPARE(pane.CommandBack()->MenuLabel(), QStringLiteral("Up"));
        QVERIFY(sameViewSettings(&pane, "/" + top->Name() + "/"));
        // An Object Push device has nothing to list: its empty listing invites sending.
        QCOMPARE(pane.EmptyFolderMessage(), QStringLiteral("Drop or paste files here to send them to the device."));

        // Starts the sequence anew, so that only the signals of emptying are compared.
        spy.clear();
        // Two nulls empty the pane: the root, the breadcrumb and the view settings go together.
        pane.initConnection(nullptr, nullptr);
        QCOMPARE(namesRaised(spy), (QStringList{"IsConnected", "RootItem", "CurrentItem", "IsRoot", "EmptyFolderMessage",
                                                "ViewSettings", "EmptyFolderMessage"}));
        QVERIFY(!pane.RootItem());
        QVERIFY(!pane.ViewSettings());
        QCOMPARE(pane.Breadcrumb()->Count(), 0);
        QCOMPARE(pane.EmptyFolderMessage(), QStringLiteral("This folder is empty."));
        QCOMPARE(pane.CommandBack()->MenuLabel(), QStringLiteral("Disconnect"));
        // The pane only lets go of the client. Closing it stays with the code that opened the
        // connection.
        QVERIFY(!device.client->isClosed());
    }

    // S selected of L listed: the selection mode, the action bar and the enabled commands.
    void selectionRules_data() {
        // The first so many of the four items are listed, so row numbers and item names agree.
        QTest::addColumn<int>("listed");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QList<bool>>("selectCommands"); // all, none, invert
        QTest::addColumn<QList<bool>>("actionCommands"); // delete, rename
        // Items 0 and 1 may be deleted and renamed, 2 only renamed, 3 neither.
        QTest::newRow("one of four") << 4 << QList<int>{0} << true << QList<bool>{true, true, true} << QList<bool>{true, true};
        // Delete is enabled although items 2 and 3 refuse it: one deletable item among the
        // selected is enough. Select all and invert are off because nothing is left to add.
        QTest::newRow("all four") << 4 << QList<int>{0, 1, 2, 3} << true << QList<bool>{false, true, false}
                                  << QList<bool>{true, true};
        // The smallest full selection: one selected of one listed must count as all, not as a
        // part.
        QTest::newRow("the only one") << 1 << QList<int>{0} << true << QList<bool>{false, true, false}
                                      << QList<bool>{true, true};
        QTest::newRow("rename only") << 4 << QList<int>{2} << true << QList<bool>{true, true, true}
                                     << QList<bool>{false, true};
        QTest::newRow("neither") << 4 << QList<int>{3} << true << QList<bool>{true, true, true} << QList<bool>{false, false};
        // Emptied again: the select commands keep their last states.
        QTest::newRow("emptied") << 4 << QList<int>{} << false << QList<bool>{true, true, true}
                                 << QList<bool>{false, false};
    }
    void selectionRules() {
        QFETCH(int, listed);
        QFETCH(QList<int>, selected);
        QFETCH(bool, multiple);
        QFETCH(QList<bool>, selectCommands);
        QFETCH(QList<bool>, actionCommands);
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        auto items = std::make_shared<FileListing>(FileListing{
            std::make_shared<FlagItem>("0", true, true), std::make_shared<FlagItem>("1", true, true),
            std::make_shared<FlagItem>("2", false, true), std::make_shared<FlagItem>("3", false, false)});
        // Only ever shortens the list, as no row asks for more than the four items made above.
        items->resize(listed);
        pane.Listing()->SetItems(items);
        // Leaves the pane once through a non-empty selection, so the rules are tested on the way
        // back to empty and not only on a pane that was untouched.
        pane.ListingModel()->setSelected(0, true);
        pane.ListingModel()->setSelected(0, false);
        for (int row : selected) {
            pane.ListingModel()->setSelected(row, true);
            pane.ListingModel()->setSelected(row, true); // never twice
        }
        // Each row was selected twice above, so a repeated entry would make this count too high.
        QCOMPARE(pane.Selected()->Count(), selected.size());
        // One selected item is enough to turn multiple selection on, and with it the action bar;
        // both go off again when the selection is empty.
        QCOMPARE(pane.MultipleSelection(), multiple);
        QCOMPARE(pane.StandardSelection(), !multiple);
        QCOMPARE(pane.ActionBar(), multiple);
        QCOMPARE((QList<bool>{pane.CommandSelectAll()->MenuEnabled(), pane.CommandSelectNone()->MenuEnabled(),
                              pane.CommandSelectInvert()->MenuEnabled()}),
                 selectCommands);
        // Both commands follow what the selected items allow, so selecting item 2 alone leaves
        // rename on and delete off.
        QCOMPARE((QList<bool>{pane.CommandDelete()->MenuEnabled(), pane.CommandRename()->MenuEnabled()}), actionCommands);
        for (int row = 0; row < listed; ++row)
            QCOMPARE(pane.ListingModel()->data(pane.ListingModel()->index(row, 0), FileListingModel::SelectedRole).toBool(),
                     selected.contains(row));
    }

    // Select all, none and invert, and what the views see of it.
    void selectCommands() {
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        const FileItemPtr a = FakeFileItem::file("a"), b = FakeFileItem::file("b"), c = FakeFileItem::file("c");
        pane.Listing()->SetItems(std::make_shared<FileListing>(FileListing{a, b, c}));
        // Inverting an empty selection selects all that is listed, and the last step of this test
        // goes the other way, from all to none.
        pane.CommandSelectInvert()->Execute();
        QCOMPARE(pane.Selected()->items(), (FileListing{a, b, c}));
        pane.CommandSelectNone()->Execute();
        QCOMPARE(pane.Selected()->Count(), 0);
        pane.ListingModel()->setSelected(1, true);
        pane.CommandSelectInvert()->Execute();
        // Only b was selected, so a and c take its place, in the order of the listing.
        QCOMPARE(pane.Selected()->items(), (FileListing{a, c}));
        pane.CommandSelectAll()->Execute();
        QCOMPARE(pane.Selected()->items(), (FileListing{a, b, c}));
        pane.CommandSelectInvert()->Execute();
        QCOMPARE(pane.Selected()->Count(), 0);
    }

    // A listing replaced wholesale takes every item it no longer holds out of the selection.
    void staleSelectionIsPruned() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "a.txt", "b.txt", "c.txt"}));
        pane->ListingModel()->setSelected(1, true);
        pane->ListingModel()->setSelected(3, true);
        QFile::remove(tree + "/c.txt");
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "a.txt", "b.txt"}));
        // The refreshed listing holds new items: none of the old ones is listed any more.
        QCOMPARE(pane->Selected()->Count(), 0);
        QVERIFY(!pane->ActionBar());
        // Items that are still listed stay selected.
        VM_Manager other(nullptr, E_Manager::fmBluetooth, QUuid());
        const FileItemPtr a = FakeFileItem::file("a"), b = FakeFileItem::file("b"), c = FakeFileItem::file("c");
        other.Listing()->SetItems(std::make_shared<FileListing>(FileListing{a, b, c}));
        other.CommandSelectAll()->Execute();
        QSignalSpy selection(other.Selected(), &Corvane::LIB::FileEngine::ObservableFileListing::CollectionChanged);
        other.Listing()->SetItems(std::make_shared<FileListing>(FileListing{c, a}));
        QCOMPARE(other.Selected()->items(), (FileListing{a, c}));
        QCOMPARE(selection.count(), 1);
        // A re-sort keeps the very items, and the selection with them.
        pane->ListingModel()->setSelected(0, true);
        pane->ViewSettings()->setDescMode(true);
        QTRY_COMPARE(textsOf(*pane->Listing()), (QStringList{"b.txt", "a.txt", "sub"}));
        QCOMPARE(textsOf(*pane->Selected()), QStringList{"sub"});
    }

    // A change of sort is sorted on the operation pool while the pane goes on answering; the pane
    // shows the new order when it is ready, a newer change wins over one still being sorted, and a
    // change of settings that changes three values at once (a folder giving up its own) sorts once.
    void resortOffTheUiThread() {
        Gate gate;
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        pane.initConnection(std::make_shared<Corvane::LIB::FileEngine::FileItemContainer>(
                                QUuid::createUuid(), FileListing{std::make_shared<GatedFile>("b", gate),
                                                                 std::make_shared<GatedFile>("c", gate),
                                                                 std::make_shared<GatedFile>("a", gate)}),
                            nullptr);
        pane.CommandRefresh()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"a", "b", "c"}));
        ViewSettings *settings = pane.ViewSettings();
        QSignalSpy resets(pane.Listing(), &Corvane::LIB::FileEngine::ObservableFileListing::CollectionChanged);
        const auto sortsDone = [] {
            Platform::ThreadPool::Instance().waitForDone();
            QCoreApplication::processEvents();
        };

        gate.shut = true;
        settings->setDescMode(true);
        QTRY_COMPARE(gate.waiting.load(), 1);
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"a", "b", "c"}));
        settings->setDescMode(false);
        gate.shut = false;
        sortsDone();
        QCOMPARE(resets.count(), 0);
        settings->setDescMode(true);
        QTRY_COMPARE(textsOf(*pane.Listing()), (QStringList{"c", "b", "a"}));
        QCOMPARE(resets.count(), 1);

        settings->setSortMode(2);
        settings->setMixMode(true);
        settings->applyViewSettings(true);
        QTRY_COMPARE(resets.count(), 2);
        gate.shut = true;
        settings->applyViewSettings(false);
        QTRY_COMPARE(gate.waiting.load(), 1);
        QTest::qWait(20);
        QCOMPARE(gate.waiting.load(), 1);
        gate.shut = false;
        QTRY_COMPARE(textsOf(*pane.Listing()), (QStringList{"a", "b", "c"}));
        sortsDone();
        QCOMPARE(resets.count(), 3);
    }

    // An operation's end hands the pane straight to the follow-up refresh: "Worker" is raised for
    // the refresh, and "IsWorking" stays true across.
    void finishedHookHandsOver() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        pane->ListingModel()->setSelected(1, true);
        QStringList seen;
        // Writes down both properties in one list, because the order between them is what the test
        // is about.
        connect(pane, &VM_Manager::PropertyChanged, this, [&](const QString &name) {
            // Takes the part of the class name after the last "::", so the expected names need no
            // namespace.
            if (name == "Worker") seen << (pane->Worker() ? QString::fromLatin1(pane->Worker()->metaObject()->className()).section("::", -1) : "none");
            if (name == "IsWorking") seen << QStringLiteral("IsWorking=%1").arg(pane->IsWorking());
        });
        // The answer has to be scripted before the command runs, as the question comes up while it
        // is executing.
        dialogs->Script(Answer::Choose(Components::MBox::ID_YES));
        pane->CommandDelete()->Execute();
        QVERIFY(waitIdle(pane));
        // There is no "IsWorking=0" between the two workers. Code that waits for the pane to
        // become idle therefore goes on only after the refresh, when the listing is up to date.
        QCOMPARE(seen, (QStringList{"WorkerBaseFileItemsDelete", "IsWorking=1", "WorkerBaseFileRefresh", "none",
                                    "IsWorking=0"}));
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "b.txt", "c.txt"}));
        QVERIFY(!QFile::exists(tree + "/a.txt"));
        // The deleted item has left the listing, so the selection may not hold on to it.
        QCOMPARE(pane->Selected()->Count(), 0);
    }

    // Copy and move put a copy of the items in the ambient's clipboard and empty the selection; the
    // action-bar drop takes the dragged items instead.
    void copyAndMove() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        pane->ListingModel()->setSelected(1, true);
        pane->ListingModel()->setSelected(2, true);
        // Copied before the command runs, because Copy empties the pane's selection and there
        // would be nothing left to compare with.
        const FileListing picked = pane->Selected()->items();
        pane->CommandCopy()->Execute();
        QVERIFY(amb->Clipboard()->IsFilled());
        QCOMPARE(amb->Clipboard()->Action(), Clipboard::CAction::COPY);
        // The clipboard remembers the pane that the items come from, not only the items.
        QCOMPARE(amb->Clipboard()->Manager(), pane);
        QCOMPARE(*amb->Clipboard()->Listing(), picked);
        QCOMPARE(pane->Selected()->Count(), 0);
        QVERIFY(!pane->ActionBar());

        // Nothing selected: the clipboard is left unfilled.
        amb->Two()->CommandMove()->Execute();
        // Both panes share the ambient's clipboard, so an empty move from the second pane also
        // replaces what the first one had copied. The action is MOVE even though nothing was put
        // in.
        QVERIFY(!amb->Clipboard()->IsFilled());
        QCOMPARE(amb->Clipboard()->Action(), Clipboard::CAction::MOVE);

        // Row 3 is c.txt. It is dragged without being selected, so the clipboard can have it only
        // from the drag data.
        DragDrop::addData(pane, QVariantList{QVariant::fromValue(pane->Listing()->at(3))});
        // The packed drag data is the second entry of the parameter. The command belongs to the
        // second pane, yet the clipboard must name the first one, where the drag began.
        amb->Two()->CommandMove()->Execute(QVariantList{QVariant(), QVariant::fromValue(DragDrop::pack())});
        QVERIFY(amb->Clipboard()->IsFilled());
        QCOMPARE(amb->Clipboard()->Manager(), pane);
        QCOMPARE(textsOf(Corvane::LIB::FileEngine::ObservableFileListing(*amb->Clipboard()->Listing())), QStringList{"c.txt"});
        // The drag data is reached without any object, so it would outlast this test if it were
        // not cleared.
        DragDrop::clear();

        pane->CommandClear()->Execute();
        QVERIFY(!amb->Clipboard()->IsFilled());
    }

    // Delete asks first; No deletes nothing and keeps the selection.
    void deleteAnsweredNo() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        pane->ListingModel()->setSelected(1, true);
        dialogs->Script(Answer::Choose(Components::MBox::ID_NO));
        pane->CommandDelete()->Execute();
        QVERIFY(waitIdle(pane));
        // Exactly one dialog: after No there is neither a second question nor a report.
        QCOMPARE(dialogs->Titles(), QStringList{"Delete"});
        QVERIFY(QFile::exists(tree + "/a.txt"));
        QCOMPARE(pane->Selected()->Count(), 1);
    }

    // Rename with no name changed tells so and starts nothing.
    void renameUnchanged() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        pane->ListingModel()->setSelected(1, true);
        // Accepts the rename dialog with the names as they were offered.
        dialogs->Script(Answer::Accept());
        pane->CommandRename()->Execute();
        // The first request is the rename dialog, the second the message. The message comes up
        // later, so the test waits for it and does not look just once.
        QTRY_COMPARE(dialogs->requests.size(), 2);
        QVERIFY(!pane->IsWorking());
        QCOMPARE(dialogs->requests[1]->content, QStringLiteral("No name was changed."));
    }

    // Back and the breadcrumb: up one level, nothing at the local root, nothing for the current folder.
    void backAndBreadcrumb() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        // A click on a folder enters it, in contrast to a file, which is handed to the desktop.
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(itemWithText(*pane->Listing(), "sub")));
        QVERIFY(waitIdle(pane));
        // mid(1) leaves out the root, so only the folders below it are compared.
        QCOMPARE(textsOf(*pane->Breadcrumb()).mid(1), (QStringList{"tree", "sub"}));
        // The last entry is the folder already shown; clicking it must not list it again, so the
        // pane is still idle right after.
        pane->OnBreadcrumbClicked(nullptr, QVariant::fromValue(pane->CurrentItem()));
        QVERIFY(!pane->IsWorking());
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(textsOf(*pane->Breadcrumb()).mid(1), QStringList{"tree"});
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "a.txt", "b.txt", "c.txt"}));
        // From the tree this leads to the local root, and the next Back finds nothing above it and
        // starts no work.
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        QVERIFY(pane->IsRoot());
        pane->CommandBack()->Execute();
        QVERIFY(!pane->IsWorking());
        // No step on the way up or down may ask or report anything.
        QVERIFY(dialogs->requests.isEmpty());
    }

    // A click on a local file asks the desktop to open it; nothing is run.
    void fileClickOpens() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "tree"));
        DesktopOpener opener;
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(itemWithText(*pane->Listing(), "b.txt")));
        QTRY_COMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened[0], QUrl::fromLocalFile(tree + "/b.txt"));
        QVERIFY(!pane->IsWorking());
    }

    // A click on a contact opens its card, copied into the application's private temporary folder:
    // one copy per contact, however often it is opened.
    void contactClickOpensItsCard() {
        const QString book = home->makeFolder("book");
        const QString cards = qEnvironmentVariable("OSTREL_SOURCE_DIR") + "/tests/fixtures/vcard/";
        QVERIFY(writeFile(book + "/displayname", "Friends\n"));
        for (const char *name : {"qp21-utf8.vcf", "qp21-latin1-n.vcf"}) QVERIFY(QFile::copy(cards + name, book + "/" + name));
        Testing::ScopedEnvironment books("OSTREL_CONTACTS_READONLY", QFile::encodeName(book));
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        QVERIFY(enterFolder(pane, "Contacts"));
        QVERIFY(enterFolder(pane, "Friends"));
        const QList<FileItemPtr> contacts = pane->Listing()->items();
        QCOMPARE(contacts.size(), 2);

        DesktopOpener opener;
        for (const FileItemPtr &contact : {contacts[0], contacts[1], contacts[0]}) {
            const qsizetype before = opener.opened.size();
            pane->OnFileItemClicked(nullptr, QVariant::fromValue(contact));
            QTRY_COMPARE(opener.opened.size(), before + 1);
            const QString copy = opener.opened.last().toLocalFile();
            QCOMPARE(QFileInfo(copy).fileName(), contact->Text());
            QCOMPARE(readFile(copy), readAll(*contact->openForRead({})));
        }
        QCOMPARE(opener.opened[2], opener.opened[0]);
        QStringList copies, expected = textsOf(*pane->Listing());
        for (const QString &file : filesInTemporaryFolder()) copies << QFileInfo(file).fileName();
        copies.sort();
        expected.sort();
        QCOMPARE(copies, expected);
        QVERIFY(!pane->IsWorking());
    }

    // A click on a file of a device opens nothing and asks the device for nothing.
    void deviceFileClickDoesNothing() {
        ObexTestPeer peer;
        auto device = std::make_shared<FolderBrowsingMode>();
        QVERIFY(writeFile(device->root() + "/hello.txt", "hello"));
        peer.setMode(device);
        auto amb = std::make_unique<VM_Ambient>(E_Manager::fmLocal, E_Manager::fmBluetooth, std::nullopt, QUuid(), QUuid(), QUuid());
        VM_Manager *pane = amb->Two();
        pane->StartConnectBluetooth(peer.identifier());
        QVERIFY(waitIdle(pane));
        const FileItemPtr file = itemWithText(*pane->Listing(), "hello.txt");
        QVERIFY(file);
        const QStringList copies = filesInTemporaryFolder();
        const int requests = peer.requestCount();
        DesktopOpener opener;
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(file));
        QVERIFY(!pane->IsWorking());
        QCoreApplication::processEvents();
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(peer.requestCount(), requests);
        QCOMPARE(filesInTemporaryFolder(), copies);
    }

    // A refused parameter is reported under the operation's class name; a busy pane refuses quietly.
    void startRefusals() {
        auto amb = ambient();
        VM_Manager *pane = amb->One();
        // An empty QVariant carries no item to enter. The start is refused with false and a
        // dialog, and the pane must be left idle.
        QVERIFY(!QCoro::waitFor(VM_Manager::StartWork(QList<VM_Manager *>{pane}, VM_Manager::WorkerType::of<WorkerBaseFileRefreshEnter>(),
                                                      QVariant())));
        QCOMPARE(dialogs->Titles(), QStringList{"WorkerBaseFileRefreshEnter"});
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("Value cannot be null. (Parameter 'Null input file item.')"));
        QVERIFY(!pane->IsWorking());

        // The create dialog stays open: the pane is busy until it is answered.
        pane->Breadcrumb()->Add(itemWithText(*pane->Listing(), "tree"));
        // The breadcrumb has just been moved into the tree without listing it, so Create has a
        // folder to work in. Its dialog is left unanswered to keep the pane busy.
        dialogs->Script(Answer::LeaveOpen());
        pane->CommandCreate()->Execute();
        QVERIFY(pane->IsWorking());
        // The pane already has a worker, so a second one is turned down with false, and without a
        // dialog.
        QVERIFY(!QCoro::waitFor(pane->StartWork(VM_Manager::WorkerType::of<WorkerBaseFileRefresh>(), QVariant())));
        // The idle pane comes first in the list. One busy pane refuses the whole start, so the
        // idle one may not be left marked as working.
        QVERIFY(!QCoro::waitFor(VM_Manager::StartWork(QList<VM_Manager *>{amb->Two(), pane}, VM_Manager::WorkerType::of<WorkerBaseFileRefresh>(), QVariant())));
        QVERIFY(!amb->Two()->IsWorking());
        // Cancel ends the operation that was held open, and only then can the pane become idle.
        dialogs->AnswerOpen(Answer::Cancel());
        QVERIFY(waitIdle(pane));
        // The two are the refused parameter and the create dialog, so neither of the busy refusals
        // added one.
        QCOMPARE(dialogs->requests.size(), 2); // the dismissed dialog reports nothing
    }
};

QTEST_MAIN(VM_ManagerTest)
#include "VM_Manager_test.moc"
