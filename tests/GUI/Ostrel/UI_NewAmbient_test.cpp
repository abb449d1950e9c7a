/*
 * Drives the new-ambient page in a Qt Quick window and checks what reaches the workspace and the
 * frame's back stack. A fresh shell is built before every test and data row, while the page types
 * are registered with Frame once, ahead of the first navigation. Tests find controls by name, act
 * on them with properties, clicks or keys, and then read the result. The workspace comes from a
 * static instance that is not reset here, so tests compare its count with one taken before the
 * page opens.
 */
#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_NewAmbient.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Xtra/Sys.h"
#include "Platform/SystemNavigation.h"
#include "support/AccessibleNames.h"
#include "support/HostPage.h"
#include "support/QuickShell.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Platform::Symbol;

class UI_NewAmbientTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;

    // Valid only between init and cleanup, because the frame belongs to the shell that ui holds.
    Frame &frame() { return *ui->shell().RootFrame(); }
    static VM_Workspace &workspace() { return *VM_Workspace::Instance(); }
    // The page, shown and loaded.
    UI_NewAmbient *open() {
        auto *page = Testing::openOverHost<UI_NewAmbient>(frame());
        // The null test comes first, so the lambda never runs without a page. A page that fails to
        // load before the wait times out also gives null.
        return page && QTest::qWaitFor([&] { return page->IsLoaded(); }) ? page : nullptr;
    }
    static QQuickItem *named(UI_NewAmbient *page, const char *name) { return page->FindName<QQuickItem>(name); }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        Frame::Register<Testing::HostPage>();
        Frame::Register<UI_NewAmbient>();
    }
    // Qt Test calls this before each test function and each data row. A failed QVERIFY here keeps
    // that test from running.
    void init() {
        ui = std::make_unique<Testing::QuickShell>(Corvane::GUI::Xtra::Sys::IsMobile());
        QVERIFY(ui->isShown());
        ui->goBackOnBackRequest();
    }
    void cleanup() {
        ui.reset();
        // Runs the event loop once the shell is gone, so deferred deletes and other queued events
        // are handled before the next shell is built.
        QTest::qWait(5);
    }

    // The title, the kinds once and in declaration order with the first selected, the two commands.
    void loaded() {
        UI_NewAmbient *page = open();
        QVERIFY(page);
        QCOMPARE(named(page, "TxtTitle")->property("text").toString(), QStringLiteral("New ambient"));
        QQuickItem *kinds = named(page, "CmbAmbientType");
        QCOMPARE(kinds->property("model").toStringList(), (QStringList{"Local storage", "Bluetooth device"}));
        QCOMPARE(kinds->property("currentIndex").toInt(), 0);
        // Loaded again (the page uncovered): the list is not filled twice and keeps the choice.
        kinds->setProperty("currentIndex", 1);
        page->RaiseUnloaded();
        page->RaiseLoaded();
        // A second fill that appended would give four entries. Index 1 must still read back as the
        // Bluetooth kind.
        QCOMPARE(kinds->property("model").toStringList().size(), 2);
        QCOMPARE(page->SelectedKind(), E_Manager::fmBluetooth);

        const QString v(QChar(u'\0'));
        QCOMPARE(page->CommandAccept()->MenuIconObject().value<Symbol>(), Symbol::Accept);
        QCOMPARE(page->CommandCancel()->MenuIconObject().value<Symbol>(), Symbol::Cancel);
        QCOMPARE(page->CommandAccept()->MenuLabel(), QStringLiteral("OK"));
        QCOMPARE(page->CommandCancel()->MenuLabel(), QStringLiteral("Cancel"));
        QVERIFY(page->CommandAccept()->MenuEnabled() && page->CommandCancel()->MenuEnabled());
        QCOMPARE(Testing::unnamedControls(page->Root()), QStringList()); // for screen readers
        QCOMPARE(Testing::glyphNames(page->Root()), QStringList());
    }

    // Accept adds one ambient: a local pane and one of the chosen kind, under the name typed without
    // the characters the workspace file cannot hold (no name when nothing is left).
    void acceptAdds_data() {
        // Number of Down presses from the first kind: 0 stays on local storage, 1 reaches
        // Bluetooth.
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<E_Manager>("kind");
        QTest::addColumn<std::optional<QString>>("name");
        // The text shown for the ambient: its name, or the kind's text when it has none.
        QTest::addColumn<QString>("text");
        using Name = std::optional<QString>;
        QTest::newRow("Bluetooth, no name") << 1 << "" << E_Manager::fmBluetooth << Name() << "Bluetooth device";
        QTest::newRow("local, named") << 0 << "Work" << E_Manager::fmLocal << Name("Work") << "Work";
        QTest::newRow("blanks kept") << 1 << " Phone " << E_Manager::fmBluetooth << Name(" Phone ") << " Phone ";
        // Blanks alone count as no name, yet the row above keeps its outer blanks, so the stored
        // name is not trimmed.
        QTest::newRow("blanks alone") << 1 << "   " << E_Manager::fmBluetooth << Name() << "Bluetooth device";
        // One character but two UTF-16 units, a valid surrogate pair that must survive while lone
        // surrogates are dropped.
        const QString smiley = QString::fromUtf16(u"\U0001F600");
        // The "f" keeps 0xD800 and 0xDC00 from forming a valid pair, so both go. Tab and newline
        // go as well, which leaves "Abcdefg" and the smiley.
        const QString hostile = QStringLiteral("A") + QChar(0) + "b" + QChar(0x1F) + "c\t\n" + QChar(0x7F) +
                                QChar(0x85) + "d" + QChar(0xFFFE) + QChar(0xFFFF) + "e" + QChar(0xD800) + "f" +
                                QChar(0xDC00) + "g" + smiley;
        QTest::newRow("characters the file cannot hold")
            << 1 << hostile << E_Manager::fmBluetooth << Name("Abcdefg" + smiley) << QString("Abcdefg" + smiley);
        QTest::newRow("nothing left") << 1 << QString(QChar(1)) + QChar(0xFFFF) + QChar(0xD83D)
                                      << E_Manager::fmBluetooth << Name() << "Bluetooth device";
    }
    void acceptAdds() {
        QFETCH(int, downs);
        QFETCH(QString, typed);
        QFETCH(E_Manager, kind);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, text);
        const int before = workspace().Count();
        UI_NewAmbient *page = open();
        QVERIFY(page);
        for (int i = 0; i < downs; ++i) {
            // Key events sent to the window go to the item with active focus, so the list needs it
            // before each press.
            named(page, "CmbAmbientType")->forceActiveFocus();
            QTest::keyClick(ui->window(), Qt::Key_Down);
        }
        named(page, "TxtAmbientName")->setProperty("text", typed); // typed or pasted
        QVERIFY(ui->click(named(page, "BtnAccept")));
        // The page was opened over a host page, so depth 0 means that accepting went back to it.
        QCOMPARE(frame().BackStackDepth(), 0);
        QCOMPARE(workspace().Count(), before + 1);
        VM_Ambient *added = workspace().Ambients().last();
        // The first pane is local whatever was chosen; the kind only decides the second.
        QCOMPARE(added->One()->Type(), E_Manager::fmLocal);
        QCOMPARE(added->Two()->Type(), kind);
        QCOMPARE(added->AmbientName(), name);
        QCOMPARE(added->AmbientText(), text);
    }

    // Enter in the name box accepts too.
    void enterAccepts() {
        const int before = workspace().Count();
        UI_NewAmbient *page = open();
        named(page, "TxtAmbientName")->forceActiveFocus();
        ui->type("Car");
        QTest::keyClick(ui->window(), Qt::Key_Return);
        QCOMPARE(frame().BackStackDepth(), 0);
        QCOMPARE(workspace().Count(), before + 1);
        QCOMPARE(workspace().Ambients().last()->AmbientName(), std::optional<QString>("Car"));
    }

    // Leaving in any other way adds nothing.
    void othersAddNothing_data() {
        QTest::addColumn<QString>("how");
        // The row name is also the value compared below. A string that matches no branch would
        // leave the page open and fail the depth check.
        for (const char *how : {"cancel", "Escape", "window back button", "no kind selected", "accepted before loaded"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void othersAddNothing() {
        QFETCH(QString, how);
        const int before = workspace().Count();
        if (how == QLatin1String("accepted before loaded")) {
            // Navigates directly because open() waits for loading. Accepting at this point must
            // still close the page.
            QVERIFY(frame().Navigate<Testing::HostPage>() && frame().Navigate<UI_NewAmbient>());
            auto *page = qobject_cast<UI_NewAmbient *>(frame().Content());
            QVERIFY(!page->IsLoaded());
            page->OnAcceptCommand();
        } else {
            UI_NewAmbient *page = open();
            QVERIFY(page);
            named(page, "TxtAmbientName")->setProperty("text", "Unwanted");
            if (how == QLatin1String("cancel"))
                QVERIFY(ui->click(named(page, "BtnCancel")));
            if (how == QLatin1String("Escape"))
                QTest::keyClick(ui->window(), Qt::Key_Escape);
            if (how == QLatin1String("window back button"))
                QVERIFY(ui->shell().RequestBack());
            if (how == QLatin1String("no kind selected")) {
                // An index of -1 means no selection, so accepting closes the page without adding.
                named(page, "CmbAmbientType")->setProperty("currentIndex", -1);
                QVERIFY(ui->click(named(page, "BtnAccept")));
            }
        }
        QCOMPARE(frame().BackStackDepth(), 0);
        QCOMPARE(workspace().Count(), before);
    }

    // What a reviewer looks at (OSTREL_SCREENSHOTS names the folder).
    void screenshot_data() { Testing::addScreenshotRows(); }
    void screenshot() {
        QFETCH(QSize, size);
        // An empty path means no folder was given, so the row is skipped before the window is
        // touched.
        if (Testing::screenshotPath(QString(), size).isEmpty())
            QSKIP("OSTREL_SCREENSHOTS is not set");
        ui->window()->resize(size);
        UI_NewAmbient *page = open();
        QVERIFY(page);
        named(page, "TxtAmbientName")->setProperty("text", "Phone");
        // Gives the event loop time to lay out and draw the new text before the grab.
        QTest::qWait(50);
        QVERIFY(ui->grab(Testing::screenshotPath("newambient", size)));
    }
};

// Supplies main with an application object. The .moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(UI_NewAmbientTest)
#include "UI_NewAmbient_test.moc"
