// Renaming through the rename dialog: entries applied in order, one refused, one skipped, a cancel.
#include "GUI/Components/RenameListModel.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseFileItemsRename.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/PaneCase.h"
#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemPtr;
using Answer = Testing::RecordingPresenter::Answer;
using namespace TestSupport;

namespace {

// An item that may be renamed and whose rename waits until the test lets it go.
class HeldItem : public FakeFileItem {
public:
    HeldItem() : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(false, QStringLiteral("held"))) {}
    bool CanRename() const override { return true; }
    // The test's thread polls entered while this call waits, so the call has to run on another
    // thread or the test would hang. It ignores its token, so a cancel cannot end the wait; only
    // released does.
    bool Rename(const Platform::CancellationToken &, const QString &) override {
        entered = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    // Written on one thread and read on another, hence atomic.
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};

} // namespace

class WorkerBaseFileItemsRenameTest : public QObject, public TestSupport::PaneCase {
    Q_OBJECT
    QString dir;

private Q_SLOTS:
    void initTestCase() {
        openCase();
        // Both tests that use this folder share it and it is not emptied in between: b.txt, x.txt
        // and y.txt from oneRefused still lie there when skippedAndCancelled adds last.txt.
        dir = pickedFolder("names");
    }
    void cleanupTestCase() { closeCase(); }
    void init() { dialogs->requests.clear(); }
    void cleanup() { flushDeletions(); }

    // The others are renamed; the one whose name is taken is named in the notice; the folder is
    // listed again.
    void oneRefused() {
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) writeFile(dir + "/" + name);
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        QVERIFY(enterFolder(&pane, "names"));
        pane.CommandSelectAll()->Execute();
        // The new names go by position: a.txt to x.txt, b.txt to c.txt, c.txt to y.txt. When b.txt
        // has its turn, c.txt still exists, so that entry is refused, and the one after it is
        // carried out all the same.
        dialogs->Script(Answer::Accept({"x.txt", "c.txt", "y.txt"}));
        pane.CommandRename()->Execute();
        QVERIFY(waitIdle(&pane));
        // The first request is the rename dialog, the second the notice.
        QCOMPARE(dialogs->requests.size(), 2);
        QCOMPARE(dialogs->requests[1]->title, QStringLiteral("Rename"));
        QCOMPARE(dialogs->requests[1]->content, QStringLiteral("1 item(s) could not be renamed, the first being \"b.txt\"."));
        QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{"b.txt", "x.txt", "y.txt"}));
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"b.txt", "x.txt", "y.txt"}));
    }

    // An entry whose item may not be renamed is passed over; a cancel stops before the next entry.
    void skippedAndCancelled() {
        writeFile(dir + "/last.txt");
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        QVERIFY(enterFolder(&pane, "names"));
        auto held = std::make_shared<HeldItem>();
        // The order matters: an item that is passed over, then the one that blocks, then a real
        // file that must stay untouched once the cancel has come.
        Components::FileItemRenameList list{std::make_shared<FileItemRename>(FakeFileItem::file("fixed")),
                                            std::make_shared<FileItemRename>(held),
                                            std::make_shared<FileItemRename>(itemWithText(*pane.Listing(), "last.txt"))};
        // The shared name causes no clash, because the one Rename that is reached belongs to
        // HeldItem, which ignores it.
        for (const auto &entry : list) entry->setName("renamed.txt");
        QStringList shown;
        auto done = pane.StartWork(VM_Manager::WorkerType::of<WorkerBaseFileItemsRename>(), QVariant::fromValue(list));
        auto *worker = qobject_cast<WorkerBaseFileItems *>(pane.Worker());
        QCOMPARE(worker->WorkerSymbol(), Platform::Symbol::Rename);
        QCOMPARE(worker->ItemType(), QChar(u'\0'));
        connect(worker, &WorkerBaseFileItems::itemNameChanged, this, [&] { shown << worker->ItemName(); });
        // From here the worker is inside the second entry. The cancel is given before released is
        // set; the other way round the worker could move on to last.txt first.
        QTRY_VERIFY(held->entered.load());
        worker->CommandCancel()->Execute();
        held->released = true;
        QVERIFY(!QCoro::waitFor(std::move(done)));
        // Neither the passed-over entry nor the one after the cancel reports a name.
        QCOMPARE(shown, QStringList{"held"});
        QVERIFY(QFileInfo::exists(dir + "/last.txt"));
        // The cancel is the only thing reported; passing over "fixed" does not count as a failure
        // to rename.
        QCOMPARE(dialogs->requests.size(), 1);
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("The operation was cancelled (step: After)."));
    }

    void parameter() {
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        QVERIFY(!QCoro::waitFor(pane.StartWork(VM_Manager::WorkerType::of<WorkerBaseFileItemsRename>(), QVariant("x"))));
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("Input parameter is not a file rename list."));
    }
};

QTEST_GUILESS_MAIN(WorkerBaseFileItemsRenameTest)
#include "WorkerBaseFileItemsRename_test.moc"
