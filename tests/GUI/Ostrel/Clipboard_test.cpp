/*
 * Checks what the clipboard announces when it is filled, refilled or emptied, and when it counts
 * as filled. Each row stores its operation as a function; the test method makes one pane, a
 * listing of two items and an empty listing, fills the clipboard first if the row asks for it, and
 * then runs the operation. In these rows it is filled only with an action, a pane and a non-empty
 * listing together.
 */
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "support/FakeFileItem.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileListing;
using Corvane::LIB::FileEngine::FileListingPtr;
using CAction = Clipboard::CAction;
using TestSupport::FakeFileItem;

class ClipboardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    // What each way of filling or emptying announces, from an empty and from a filled clipboard.
    void notifications_data() {
        using Op = std::function<void(Clipboard &, VM_Manager *, const FileListingPtr &, const FileListingPtr &)>;
        QTest::addColumn<bool>("startFilled");
        // The alias is written again in the test method. Both must name the same type, because
        // QFETCH compares it with the column's.
        QTest::addColumn<Op>("op");
        QTest::addColumn<QStringList>("raised");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("count");

        QTest::newRow("fill") << false << Op([](Clipboard &c, VM_Manager *p, auto &two, auto &) { c.SetClipboard(p, two, CAction::COPY); })
                              << QStringList{"Action", "Manager", "Listing", "IsFilled"} << true << 2;
        // The same pane and listing go in again, so only the action differs. IsFilled stays true
        // and is therefore not announced.
        QTest::newRow("same items, other action")
            << true << Op([](Clipboard &c, VM_Manager *p, auto &two, auto &) { c.SetClipboard(p, two, CAction::MOVE); })
            << QStringList{"Action"} << true << 2;
        // NONE is what an empty clipboard already has, so Action is not raised. Count() follows
        // the listing alone and gives 2 although the clipboard is not filled.
        QTest::newRow("no action") << false << Op([](Clipboard &c, VM_Manager *p, auto &two, auto &) { c.SetClipboard(p, two, CAction::NONE); })
                                   << QStringList{"Manager", "Listing"} << false << 2;
        QTest::newRow("no pane") << false << Op([](Clipboard &c, VM_Manager *, auto &two, auto &) { c.SetClipboard(nullptr, two, CAction::COPY); })
                                 << QStringList{"Action", "Listing"} << false << 2;
        QTest::newRow("no listing") << false << Op([](Clipboard &c, VM_Manager *p, auto &, auto &) { c.SetClipboard(p, nullptr, CAction::COPY); })
                                    << QStringList{"Action", "Manager"} << false << 0;
        // The start used the same pane and action, so the listing is the only part that changes,
        // and IsFilled falls to false with it.
        QTest::newRow("empty listing, was filled")
            << true << Op([](Clipboard &c, VM_Manager *p, auto &, auto &none) { c.SetClipboard(p, none, CAction::COPY); })
            << QStringList{"Listing", "IsFilled"} << false << 0;
        // Emptying raises IsFilled first and Action last, whereas filling raises Action first and
        // IsFilled last. Listeners that rely on the order depend on this.
        QTest::newRow("clear filled") << true << Op([](Clipboard &c, VM_Manager *, auto &, auto &) { c.ClearClipboard(); })
                                      << QStringList{"IsFilled", "Manager", "Listing", "Action"} << false << 0;
        QTest::newRow("clear empty") << false << Op([](Clipboard &c, VM_Manager *, auto &, auto &) { c.ClearClipboard(); })
                                     << QStringList{} << false << 0;
    }
    void notifications() {
        using Op = std::function<void(Clipboard &, VM_Manager *, const FileListingPtr &, const FileListingPtr &)>;
        QFETCH(bool, startFilled);
        QFETCH(Op, op);
        QFETCH(QStringList, raised);
        QFETCH(bool, filled);
        QFETCH(int, count);
        // Declared before the clipboard, so it outlives the clipboard that refers to it.
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        const auto two = std::make_shared<FileListing>(FileListing{FakeFileItem::file("a"), FakeFileItem::folder("b")});
        const auto none = std::make_shared<FileListing>();
        Clipboard clip;
        if (startFilled) clip.SetClipboard(&pane, two, CAction::COPY);
        // Attached after the optional filling, so that those notifications do not count for the
        // row.
        QSignalSpy spy(&clip, &Clipboard::PropertyChanged);
        op(clip, &pane, two, none);
        QStringList got;
        for (const auto &args : spy) got << args.at(0).toString();
        QCOMPARE(got, raised);
        QCOMPARE(clip.IsFilled(), filled);
        QCOMPARE(clip.Count(), count);
    }

    // The source pane is held weakly: a pane that goes away leaves no dangling pointer behind.
    void paneIsHeldWeakly() {
        // Owned by a unique_ptr so that the test can end the pane while the clipboard still refers
        // to it.
        auto pane = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
        Clipboard clip;
        clip.SetClipboard(pane.get(), std::make_shared<FileListing>(FileListing{FakeFileItem::file("a")}), CAction::MOVE);
        QCOMPARE(clip.Manager(), pane.get());
        pane.reset();
        QCOMPARE(clip.Manager(), nullptr);
    }
};

QTEST_GUILESS_MAIN(ClipboardTest)
#include "Clipboard_test.moc"
