// Listing a pane's folder, and entering, going back to and going up from folders, through a real tree,
// a real drive and items whose listing the test holds up.
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Ostrel/WorkerBaseFileRefresh.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshBack.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshEnter.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshGoto.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/PaneCase.h"
#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"
#include "support/TmpfsMount.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemContainer;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::FileListing;
using Corvane::LIB::FileEngine::FileListingPtr;
using namespace TestSupport;

namespace {

// A folder whose listing waits until the test lets it go.
class HeldFolder : public FakeFileItem {
public:
    HeldFolder(const QString &name, FileListing children)
        : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(true, name)), children(std::move(children)) {}
    // The wait ignores the token, so a cancel takes effect after the listing has been returned.
    // Once released is set it stays set, and a later listing of the same folder returns at once
    // with a fresh copy of children in their given order.
    FileListingPtr GetListing(const Platform::CancellationToken &) override {
        entered = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::make_shared<FileListing>(children);
    }
    const FileListing children;
    // The test polls entered while the listing thread waits on released, so both are shared
    // between two threads.
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};

using Refresh = WorkerBaseFileRefresh;
using Answer = Testing::RecordingPresenter::Answer;

} // namespace

class WorkerBaseFileRefreshTest : public QObject, public TestSupport::PaneCase {
    Q_OBJECT
    QString tree;

    // A local pane showing the picked tree.
    std::unique_ptr<VM_Manager> paneInTree() {
        auto pane = std::make_unique<VM_Manager>(nullptr, E_Manager::fmLocal, QUuid());
        waitIdle(pane.get());
        enterFolder(pane.get(), "tree");
        return pane;
    }
    // A pane whose root holds the given items, listed.
    static std::unique_ptr<VM_Manager> paneOver(const FileListing &items) {
        auto pane = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
        pane->initConnection(std::make_shared<FileItemContainer>(QUuid::createUuid(), items), nullptr);
        pane->CommandRefresh()->Execute();
        waitIdle(pane.get());
        return pane;
    }
    static QStringList crumbs(VM_Manager *pane) { return textsOf(*pane->Breadcrumb()).mid(1); }

private Q_SLOTS:
    void initTestCase() {
        openCase();
        tree = pickedFolder(QStringLiteral("tree"));
    }
    void cleanupTestCase() { closeCase(); }
    // Runs before each test and each data row. The tree is built anew because
    // failedListingRestoresTheBreadcrumb deletes it from the disk.
    void init() {
        dialogs->requests.clear();
        QDir(tree).removeRecursively();
        QDir().mkpath(tree + "/sub/deep");
        for (const char *name : {"a.txt", "sub/b.txt", "sub/deep/c.txt"}) writeFile(tree + "/" + name);
    }
    void cleanup() { flushDeletions(); }

    // Down two levels, back to the first by the breadcrumb, then up to the root.
    void walkTheTree() {
        auto pane = paneInTree();
        QCOMPARE(crumbs(pane.get()), QStringList{"tree"});
        // The folder stands before the file although "a.txt" comes first by name.
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "a.txt"}));
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(itemWithText(*pane->Listing(), "sub")));
        QVERIFY(waitIdle(pane.get()));
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(itemWithText(*pane->Listing(), "deep")));
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(crumbs(pane.get()), (QStringList{"tree", "sub", "deep"}));
        QCOMPARE(textsOf(*pane->Listing()), QStringList{"c.txt"});
        // Index 0 is the root and index 1 the tree, so this click leaves two levels at once and
        // drops both "sub" and "deep" from the breadcrumb.
        pane->OnBreadcrumbClicked(nullptr, QVariant::fromValue(pane->Breadcrumb()->at(1)));
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(crumbs(pane.get()), QStringList{"tree"});
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"sub", "a.txt"}));
        QCOMPARE(pane->CurrentItem(), pane->Breadcrumb()->at(1));
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane.get()));
        QVERIFY(pane->IsRoot());
        QVERIFY(itemWithText(*pane->Listing(), "tree"));
        QVERIFY(dialogs->requests.isEmpty());
    }

    // A listing that fails leaves the pane where it was: the breadcrumb is put back, the items stay.
    void failedListingRestoresTheBreadcrumb_data() {
        QTest::addColumn<QString>("move"); // enter, goto, back
        QTest::newRow("enter") << "enter";
        QTest::newRow("go to") << "goto";
        QTest::newRow("back") << "back";
    }
    void failedListingRestoresTheBreadcrumb() {
        QFETCH(QString, move);
        auto pane = paneInTree();
        QVERIFY(enterFolder(pane.get(), "sub"));
        // Copies taken before the move. The lists hold shared pointers, so the comparisons below
        // ask for the very same item objects, not just for equal names.
        const FileListing crumbsBefore = pane->Breadcrumb()->items();
        const FileListing itemsBefore = pane->Listing()->items();
        const FileItemPtr deep = itemWithText(*pane->Listing(), "deep");
        // The pane stands in tree/sub. Entering leads to tree/sub/deep, while the breadcrumb click
        // and the way back both lead to tree. With the whole tree gone from the disk, each of
        // these targets fails to list.
        QVERIFY(QDir(tree).removeRecursively());
        if (move == "enter")
            pane->OnFileItemClicked(nullptr, QVariant::fromValue(deep));
        else if (move == "goto")
            pane->OnBreadcrumbClicked(nullptr, QVariant::fromValue(crumbsBefore.at(1)));
        else
            pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(pane->Breadcrumb()->items(), crumbsBefore);
        QCOMPARE(pane->CurrentItem(), crumbsBefore.last());
        QCOMPARE(pane->Listing()->items(), itemsBefore);
        QCOMPARE(dialogs->requests.size(), 1);
        // Just the beginning is compared; what follows is the text of the error itself.
        QVERIFY(dialogs->requests[0]->content.startsWith("The operation failed (step: Core): "));
    }

    // A refresh cancelled while its listing is read shows neither that listing nor a failure.
    void cancelledAfterTheListing() {
        auto held = std::make_shared<HeldFolder>("held", FileListing{FakeFileItem::file("x")});
        auto pane = paneOver({held});
        const FileListing before = pane->Listing()->items();
        auto done = VM_Manager::StartWork(QList<VM_Manager *>{pane.get()}, VM_Manager::WorkerType::of<WorkerBaseFileRefreshEnter>(),
                                          QVariant::fromValue(FileItemPtr(held)));
        QTRY_VERIFY(held->entered.load());
        qobject_cast<WorkerBase *>(pane->Worker())->CommandCancel()->Execute();
        held->released = true;
        QVERIFY(!QCoro::waitFor(std::move(done)));
        QCOMPARE(pane->Listing()->items(), before);
        QCOMPARE(pane->CurrentItem(), FileItemPtr(pane->RootItem()));
        QCOMPARE(dialogs->requests.size(), 1);
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("The operation was cancelled (step: After)."));
    }

    // A listing is put in place in the order the pane's sort asks for when the listing arrives, also
    // when the sort changed while it was read; unsorted then keeps the order it was sorted in, and
    // the next listing keeps the order it comes in.
    void shownInThePresentOrder_data() {
        QTest::addColumn<bool>("enter"); // else a refresh of the folder entered before
        QTest::addColumn<quint32>("sortMode");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("refreshed");
        QTest::newRow("enter, descending meanwhile") << true << 1u << true << QStringList{"c", "b", "a"}
                                                     << QStringList{"c", "b", "a"};
        QTest::newRow("refresh, descending meanwhile") << false << 1u << true << QStringList{"c", "b", "a"}
                                                       << QStringList{"c", "b", "a"};
        QTest::newRow("enter, unsorted meanwhile") << true << 0u << false << QStringList{"a", "b", "c"}
                                                   << QStringList{"b", "c", "a"};
    }
    void shownInThePresentOrder() {
        QFETCH(bool, enter);
        QFETCH(quint32, sortMode);
        QFETCH(bool, descending);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, refreshed);
        auto held = std::make_shared<HeldFolder>(
            "held", FileListing{FakeFileItem::file("b"), FakeFileItem::file("c"), FakeFileItem::file("a")});
        auto pane = paneOver({held});
        if (!enter) {
            held->released = true;
            pane->OnFileItemClicked(nullptr, QVariant::fromValue(FileItemPtr(held)));
            QVERIFY(waitIdle(pane.get()));
            held->released = false;
            held->entered = false;
            pane->CommandRefresh()->Execute();
        } else {
            pane->OnFileItemClicked(nullptr, QVariant::fromValue(FileItemPtr(held)));
        }
        QTRY_VERIFY(held->entered.load());
        pane->ViewSettings()->setSortMode(sortMode);
        pane->ViewSettings()->setDescMode(descending);
        held->released = true;
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(textsOf(*pane->Listing()), shown);
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(textsOf(*pane->Listing()), refreshed);
        QVERIFY(dialogs->requests.isEmpty());
    }

    // While a folder opens, the pane names it over an empty list (with the operation's card): nothing
    // of the folder left is shown or stays selected. A tap that comes late, on the folder just opened
    // or on a breadcrumb entry gone, acts on nothing.
    void openingShowsNothingOfTheFolderLeft() {
        const FileItemPtr inside = FakeFileItem::file("inside");
        auto held = std::make_shared<HeldFolder>("held", FileListing{inside});
        auto pane = paneOver({held, FakeFileItem::file("other")});
        pane->ListingModel()->setSelected(1, true);
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(FileItemPtr(held)));
        QTRY_VERIFY(held->entered.load());
        QCOMPARE(crumbs(pane.get()), QStringList{"held"});
        QCOMPARE(pane->Listing()->Count(), 0);
        QCOMPARE(pane->Selected()->Count(), 0);
        QVERIFY(pane->Worker());
        held->released = true;
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(pane->Listing()->items(), FileListing{inside});
        pane->OnFileItemClicked(nullptr, QVariant::fromValue(FileItemPtr(held)));
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(crumbs(pane.get()), QStringList{"held"});
        pane->OnBreadcrumbClicked(nullptr, QVariant::fromValue(inside));
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(pane->CurrentItem(), FileItemPtr(held));
        QVERIFY(dialogs->requests.isEmpty());
    }

    // A folder removed behind the program's back: its refresh takes the pane to the nearest folder
    // that is still there and says why; a new folder is then made there.
    void refreshOfAVanishedFolder_data() {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("shown"); // the breadcrumb after the root
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << "sub" << QStringList{"tree"}
                                  << "The folder \"sub\" is no longer there. The pane shows \"tree\", the nearest "
                                     "folder that still is.";
        QTest::newRow("a picked folder") << "" << QStringList()
                                         << "The folder \"tree\" is no longer there. The pane shows \"This device\", "
                                            "the nearest folder that still is.";
    }
    void refreshOfAVanishedFolder() {
        QFETCH(QString, removed);
        QFETCH(QStringList, shown);
        QFETCH(QString, message);
        auto pane = paneInTree();
        QVERIFY(enterFolder(pane.get(), "sub"));
        QVERIFY(enterFolder(pane.get(), "deep"));
        QVERIFY(QDir(tree + "/" + removed).removeRecursively());
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane.get()));
        QCOMPARE(crumbs(pane.get()), shown);
        QCOMPARE(dialogs->Contents(), QStringList{message});
        if (removed.isEmpty()) {
            QVERIFY(!itemWithText(*pane->Listing(), "tree"));
            return;
        }
        QCOMPARE(textsOf(*pane->Listing()), QStringList{"a.txt"});
        dialogs->Script(Answer::Accept({"made"}));
        pane->CommandCreate()->Execute();
        QVERIFY(waitIdle(pane.get()));
        QVERIFY(QFileInfo(tree + "/made").isDir());
        QCOMPARE(dialogs->requests.size(), 2);
    }

    // A drive unmounted while a pane shows it: nothing is written into its bare mount point, neither
    // a new folder nor a pasted file, and the refresh takes the pane to the removable devices and
    // says why.
    void unmountedDrive() {
        const QString media = home->makeFolder(QStringLiteral("media"));
        const Testing::ScopedEnvironment bases("OSTREL_REMOVABLE_BASES", QFile::encodeName(media));
        const QString stick = home->makeFolder(QStringLiteral("media/STICK"));
        TmpfsMount drive(stick);
        if (!drive.mounted())
            QSKIP("mounting a tmpfs is not permitted here (the CI runs the tests as root)");
        QVERIFY(writeFile(stick + "/photo.jpg"));
        VM_Ambient ambient(E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid());
        VM_Manager *pane = ambient.One();
        VM_Manager *other = ambient.Two();
        QVERIFY(waitIdle(pane) && waitIdle(other));
        QVERIFY(enterFolder(pane, "Removable devices"));
        QVERIFY(enterFolder(pane, "STICK"));
        QCOMPARE(textsOf(*pane->Listing()), QStringList{"photo.jpg"});
        QVERIFY(enterFolder(other, "tree"));
        other->ListingModel()->setSelected(1, true); // a.txt
        other->CommandCopy()->Execute();

        QVERIFY(drive.unmount());
        dialogs->Script(Answer::Accept({"OnStick"}));
        pane->CommandCreate()->Execute();
        QVERIFY(waitIdle(pane));
        pane->CommandPaste()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(dialogs->requests.size(), 3); // the name, then the failures of the creation and the copy
        for (const int failure : {1, 2}) QVERIFY(dialogs->Contents().at(failure).endsWith("\" is no longer mounted."));
        QCOMPARE(QDir(stick).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        dialogs->requests.clear();

        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(crumbs(pane), QStringList{"Removable devices"});
        QCOMPARE(pane->Listing()->Count(), 0);
        QVERIFY(!pane->CommandCreate()->MenuEnabled());
        QCOMPARE(dialogs->Contents(),
                 QStringList{"The drive \"STICK\" is no longer mounted. The pane shows \"Removable devices\"."});
    }

    // The variants refuse what is not a folder.
    void parameters_data() {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QString>("message");
        // An invalid QVariant counts as no item at all, while a file is an item of the wrong kind;
        // each has its own message.
        QTest::newRow("nothing") << QVariant() << "Null input file item.";
        QTest::newRow("a file") << QVariant::fromValue(FakeFileItem::file("f")) << "Invalid input file item.";
    }
    void parameters() {
        QFETCH(QVariant, parameter);
        QFETCH(QString, message);
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        QVERIFY(!QCoro::waitFor(pane.StartWork(VM_Manager::WorkerType::of<WorkerBaseFileRefreshGoto>(), parameter)));
        // The box carries the class name of the operation as its title.
        QCOMPARE(dialogs->Titles(), QStringList{"WorkerBaseFileRefreshGoto"});
        QVERIFY(dialogs->requests[0]->content.contains(message));
    }
};

QTEST_GUILESS_MAIN(WorkerBaseFileRefreshTest)
#include "WorkerBaseFileRefresh_test.moc"
