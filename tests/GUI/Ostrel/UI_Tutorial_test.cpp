#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_Tutorial.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Xtra/Sys.h"
#include "support/AccessibleNames.h"
#include "support/HostPage.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Platform::Symbol;

class UI_TutorialTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Rebuilt for each test function, while home and the picked tree stay for the whole run.
    std::unique_ptr<Testing::QuickShell> ui;
    QString tree;

    Frame &frame() { return *ui->shell().RootFrame(); }
    UI_Tutorial *open() { return Testing::openOverHost<UI_Tutorial>(frame()); }
    static QQuickItem *named(UI_Tutorial *page, const char *name) { return page->FindName<QQuickItem>(name); }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        // The folder can only be made once the home exists. Picking it lists it at the local root,
        // where create() enters it by the name "tree".
        tree = home->makeFolder(QStringLiteral("tree"));
        TestSupport::pickFolder(tree);
        Frame::Register<Testing::HostPage>();
        Frame::Register<UI_Tutorial>();
    }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(Corvane::GUI::Xtra::Sys::IsMobile());
        QVERIFY(ui->isShown());
    }
    void cleanup() {
        ui.reset();
        QTest::qWait(5);
    }

    void commands() {
        UI_Tutorial *page = open();
        QVERIFY(page);
        QCOMPARE(page->CommandCreate()->MenuIconObject().value<Symbol>(), Symbol::NewFolder);
        QCOMPARE(page->CommandSelect()->MenuIconObject().value<Symbol>(), Symbol::Bullets);
        QVERIFY(page->CommandCreate()->MenuEnabled() && page->CommandSelect()->MenuEnabled());
        page->CommandSelect()->Execute(); // does nothing
        QCOMPARE(frame().BackStackDepth(), 1);
        QCOMPARE(Testing::unnamedControls(page->Root()), QStringList()); // for screen readers
        QCOMPARE(Testing::glyphNames(page->Root()), QStringList());
    }

    // Previous and next step through the pages and wrap round at either end.
    void stepping_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to"); // -1: the last page
        QTest::newRow("next") << 0 << "BtnNext" << 1;
        QTest::newRow("next from the last") << -1 << "BtnNext" << 0;
        QTest::newRow("previous") << 2 << "BtnPrev" << 1;
        QTest::newRow("previous from the first") << 0 << "BtnPrev" << -1;
    }
    void stepping() {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        UI_Tutorial *page = open();
        QVERIFY(page);
        const int count = page->PageCount();
        QVERIFY(count >= 3);
        QCOMPARE(page->SelectedIndex(), 0);
        named(page, "RootPivot")->setProperty("currentIndex", from < 0 ? count - 1 : from);
        QVERIFY(ui->click(named(page, qPrintable(button))));
        QCOMPARE(page->SelectedIndex(), to < 0 ? count - 1 : to);
        // A screen reader hears where the dots stand.
        QCOMPARE(Testing::QuickShell::accessibleName(named(page, "PagePosition")),
                 QStringLiteral("Page %1 of %2").arg(page->SelectedIndex() + 1).arg(count));
    }

    // Without pages, previous and next do nothing.
    void noPages() {
        UI_Tutorial *page = open();
        QVERIFY(page);
        QObject *pivot = named(page, "RootPivot");
        // Takes index 0 each time because the remaining pages move down. takeItem() removes a page
        // without destroying it, so the caller has to delete it.
        while (page->PageCount() > 0) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(pivot, "takeItem", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, 0));
            // Also ends the loop if nothing was taken; the count would not fall and the loop would
            // not end.
            QVERIFY(item);
            item->deleteLater();
        }
        // With no page left there is no selection. Stepping must keep the -1 and not compute a new
        // index from a count of 0.
        QCOMPARE(page->SelectedIndex(), -1);
        QVERIFY(ui->click(named(page, "BtnNext")));
        QVERIFY(ui->click(named(page, "BtnPrev")));
        QCOMPARE(page->SelectedIndex(), -1);
        QCOMPARE(frame().BackStackDepth(), 1);
    }

    // Start ends the tutorial: the page beneath shows again.
    void start() {
        UI_Tutorial *page = open();
        QVERIFY(page);
        QVERIFY(ui->click(named(page, "BtnStart")));
        QCOMPARE(frame().BackStackDepth(), 0);
    }

    // Create adds a picked folder to the first ambient's local pane while it shows its root; inside a
    // folder it does nothing (no folder picked, no name asked).
    void create_data() {
        QTest::addColumn<bool>("atRoot");
        QTest::newRow("at the local root") << true;
        QTest::newRow("inside a folder") << false;
    }
    void create() {
        QFETCH(bool, atRoot);
        VM_Workspace &workspace = *VM_Workspace::Instance();
        // The workspace is one shared instance, so the second row may find the ambient that the
        // first one added and uses it again.
        if (workspace.Count() == 0)
            workspace.AddAmbient(E_Manager::fmBluetooth, std::nullopt);
        VM_Manager *pane = workspace.Ambients().first()->One();
        // The pane must be idle before it is entered or counted, or its first listing could still
        // change the count.
        QVERIFY(TestSupport::waitIdle(pane));
        if (!atRoot) {
            QVERIFY(TestSupport::enterFolder(pane, "tree"));
            QVERIFY(!pane->IsRoot());
        }
        const int count = pane->Listing()->Count();
        TestSupport::ScriptedPicker picker;
        // In the folder case "inner" is created on disk after the count was taken, so a pane that
        // listed again would show one more.
        const QString picked = home->makeFolder(atRoot ? QStringLiteral("picked") : QStringLiteral("tree/inner"));
        // An answer is ready in both cases: if Create asked for a folder where it shouldn't, the
        // picker would record the request and the checks below would fail.
        picker.answers = {picked};
        Testing::RecordingPresenter dialogs;

        UI_Tutorial *page = open();
        QVERIFY(page);
        named(page, "RootPivot")->setProperty("currentIndex", 2);
        // The click goes to the button's place in the window, so the test waits until the whole
        // button lies inside it; while the pivot slides, part of it may be outside.
        QQuickItem *button = named(page, "BtnCreate");
        // The pivot moves to the page.
        QTRY_VERIFY(QRectF(QPointF(0, 0), ui->window()->size())
                        .contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))));
        QVERIFY(ui->click(button));
        QVERIFY(TestSupport::waitIdle(pane));
        // One recorded filter means that the picker was asked once, none that it was not asked at
        // all.
        QCOMPARE(picker.filters.size(), atRoot ? 1 : 0);
        QVERIFY(dialogs.requests.isEmpty());
        QCOMPARE(pane->Listing()->Count(), atRoot ? count + 1 : count);
        if (atRoot)
            QVERIFY(TestSupport::itemWithText(*pane->Listing(), "picked"));
        QCOMPARE(frame().BackStackDepth(), 1); // the tutorial stays
    }

    // What a reviewer looks at (OSTREL_SCREENSHOTS names the folder).
    void screenshot_data() { Testing::addScreenshotRows(); }
    void screenshot() {
        QFETCH(QSize, size);
        if (Testing::screenshotPath(QString(), size).isEmpty())
            QSKIP("OSTREL_SCREENSHOTS is not set");
        ui->window()->resize(size);
        UI_Tutorial *page = open();
        QVERIFY(page);
        for (int i = 0; i < page->PageCount(); ++i) {
            named(page, "RootPivot")->setProperty("currentIndex", i);
            QTest::qWait(600); // the pivot slides to the page
            // Pages are counted from 1 in the file names: index 0 is saved as "tutorial1".
            QVERIFY(ui->grab(Testing::screenshotPath(QStringLiteral("tutorial%1").arg(i + 1), size)));
        }
    }
};

QTEST_MAIN(UI_TutorialTest)
#include "UI_Tutorial_test.moc"
