#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_Settings.h"
#include "GUI/Xtra/Sys.h"
#include "LIB/Bluetooth/BTSettings.h"
#include "Platform/Storage/ApplicationData.h"
#include "support/AccessibleNames.h"
#include "support/HostPage.h"
#include "support/LocalFiles.h"
#include "support/QuickShell.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::Bluetooth::BTSettings;
using Corvane::LIB::Bluetooth::EVCard;
using Platform::Symbol;
using Item = Settings::Item;
using TriState = Settings::TriState;
using Value = Settings::Value;

namespace {

// Asks for the local folder on each call, so it has to be called after initTestCase() has set up
// the temporary home.
QString settingsPath() { return Platform::Storage::ApplicationData::LocalFolderPath() + "/" + Settings::FILENAME; }

// Values unlike every default, boxed anew.
std::vector<Item> changedItems() {
    // The position is the setting's index: entry 4, false, is the multiple selection that the tag
    // "4" restores. A new setting needs an entry here at its own index, as the tests walk up to
    // Settings::COUNT.
    const std::vector<Value> values = {200.0,           1000.0, TriState::ENABLED, TriState::DISABLED, false,
                                       EVCard::VCARD30, 4096.0};
    std::vector<Item> items;
    for (const Value &value : values)
        items.push_back(Settings::Box(value));
    return items;
}

} // namespace

class UI_SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Declared after home, so it is destroyed first if it still exists: the window is gone before
    // the temporary home is.
    std::unique_ptr<Testing::QuickShell> ui;

    // Valid only between init() and cleanup(), because the frame belongs to the shell inside ui.
    Frame &frame() { return *ui->shell().RootFrame(); }
    // The page is opened over a host page, so the back stack has one entry to return to; a depth
    // of 0 later means that the page was left.
    UI_Settings *open() { return Testing::openOverHost<UI_Settings>(frame()); }
    static QQuickItem *named(UI_Settings *page, const char *name) { return page->FindName<QQuickItem>(name); }
    // Scrolls the list of settings so that item shows.
    static void reveal(UI_Settings *page, QQuickItem *item) {
        QQuickItem *list = named(page, "ListRoot");
        // An item's position must be measured within the list's moving content, not the visible
        // list, as contentY is an offset into that content.
        auto *content = list->property("contentItem").value<QQuickItem *>();
        // Leaves 50 units above the item and stops at the top: an item at y 400 scrolls to 350,
        // one at y 30 gives -20 and so 0.
        list->setProperty("contentY", std::max(0.0, item->mapToItem(content, QPointF(0, 0)).y() - 50));
    }
    // A key pressed on a control that has the focus, as the user would.
    void key(QQuickItem *control, Qt::Key k) {
        // The key is sent to the window, which passes it to the item with the focus; without this
        // line it could reach another control.
        control->forceActiveFocus();
        QTest::keyClick(ui->window(), k);
    }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        Frame::Register<Testing::HostPage>();
        Frame::Register<UI_Settings>();
    }
    void init() {
        // The order matters: the live set is put back to the defaults first, so that the file
        // saved below holds the defaults and not what the previous test applied.
        Settings::Current().apply(Settings::Default());
        QFile::remove(settingsPath());
        QVERIFY(Settings::Current().saveXML(Settings::FILENAME));
        ui = std::make_unique<Testing::QuickShell>(Corvane::GUI::Xtra::Sys::IsMobile());
        QVERIFY(ui->isShown());
    }
    void cleanup() {
        // The window goes first, then the event loop runs for a moment so that deletions posted
        // during the teardown are carried out before the next init().
        ui.reset();
        QTest::qWait(5);
    }

    // The four commands, and the choices of the combo boxes in declaration order.
    void commandsAndChoices() {
        UI_Settings *page = open();
        QVERIFY(page);
        const QString v(QChar(u'\0'));
        const QList<std::tuple<MenuCommand *, QString, Symbol>> expected = {
            {page->CommandDefault(), v + "Common_BtnDefault/Label", Symbol::Repair},
            {page->CommandReset(), v + "Common_BtnReset/Label", Symbol::Undo},
            {page->CommandAccept(), v + "Common_BtnAccept/Label", Symbol::Accept},
            {page->CommandCancel(), v + "Common_BtnCancel/Label", Symbol::Cancel},
        };
        for (const auto &[command, label, symbol] : expected) {
            QCOMPARE(command->MenuIconObject().value<Symbol>(), symbol);
            QVERIFY(command->MenuEnabled());
            command->setMenuLabel(label); // unchanged: no notification, the same text
            QVERIFY(!command->MenuLabel().isEmpty() && !command->MenuLabel().startsWith(v));
        }
        QCOMPARE(named(page, "CmbVCardVersion")->property("model").toStringList(),
                 (QStringList{"vCard 2.1", "vCard 3.0"}));
        for (const char *combo : {"CmbDualPort", "CmbDualLand"})
            QCOMPARE(named(page, combo)->property("model").toStringList(), (QStringList{"Automatic", "On", "Off"}));
        QCOMPARE(named(page, "CmbVCardVersion")->property("currentIndex").toInt(), 0);
        QCOMPARE(Testing::unnamedControls(page->Root()), QStringList()); // for screen readers
        QCOMPARE(Testing::glyphNames(page->Root()), QStringList());
    }

    // Turned by the wheel, the settings pass under the page's title, which has an edge all along its
    // foot while they do, and none at the top of the list.
    void titleEdgeWhileScrolled() {
        UI_Settings *page = open();
        QVERIFY(page);
        QQuickItem *list = named(page, "ListRoot");
        QQuickItem *title = named(page, "PageTitle");
        QVERIFY(list && title);
        // The share of the title's last row of pixels that is not the page's background.
        const auto edge = [&] {
            ui->settle();
            const QImage shot = ui->window()->grabWindow();
            const int y = int(title->mapToScene(QPointF(0, title->height())).y()) - 1;
            const QRgb background = shot.pixel(shot.width() / 2, y - 2);
            int drawn = 0;
            for (int x = 0; x < shot.width(); ++x)
                drawn += shot.pixel(x, y) != background;
            return double(drawn) / shot.width();
        };
        QCOMPARE(edge(), 0.0);
        const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QWheelEvent wheel(over, ui->window()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui->window(), &wheel);
        QTRY_VERIFY(list->property("contentY").toReal() > 0);
        QCOMPARE(edge(), 1.0);
    }

    // Cancel after a change: the live set, BTSettings and the file are as they were.
    void cancelChangesNothing() {
        const QByteArray file = TestSupport::readFile(settingsPath());
        // Set by hand so that the check after Cancel starts from a known value and does not depend
        // on what an earlier test left.
        BTSettings::pbap_vcard_version = EVCard::VCARD21;
        UI_Settings *page = open();
        // One step down moves the box from index 0 to 1, which is vCard 3.0. Only the copy may
        // follow; the live set is compared with the defaults straight after.
        key(named(page, "CmbVCardVersion"), Qt::Key_Down);
        QVERIFY(*page->Copy().at(Settings::VCARD_VERSION) == Value(EVCard::VCARD30));
        QVERIFY(Settings::Current().Items() == Settings::Default());

        QVERIFY(ui->click(named(page, "BtnCancel")));
        QCOMPARE(frame().BackStackDepth(), 0);
        QVERIFY(Settings::Current().Items() == Settings::Default());
        QCOMPARE(BTSettings::pbap_vcard_version.load(), EVCard::VCARD21);
        QCOMPARE(TestSupport::readFile(settingsPath()), file);
    }

    // Accept: the live set takes the change (BTSettings at once), the frame goes back, then the file
    // is written with the new value.
    void acceptAppliesThenSaves() {
        const QByteArray file = TestSupport::readFile(settingsPath());
        UI_Settings *page = open();
        // One key press is one step of 1024: 32768 becomes 33792 in the copy, while BTSettings
        // still holds 32768 until Accept.
        key(named(page, "NumReceiveBuffer"), Qt::Key_Up);
        QVERIFY(*page->Copy().at(Settings::RECV_BUFFER) == Value(32768.0 + 1024));
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(32768));

        // When the frame goes back, the value is already live and the file not yet written.
        bool appliedFirst = false;
        // Looks at the state in the moment of going back, which can't be told apart once the click
        // has returned. All three conditions must hold together, and the flag keeps the result of
        // the last navigation.
        connect(&frame(), &Frame::Navigated, this, [&](const NavigationEventArgs &e) {
            appliedFirst = e.Mode == NavigationMode::Back && BTSettings::max_receive_buffer_size == 33792 &&
                           TestSupport::readFile(settingsPath()) == file;
        });
        QVERIFY(ui->click(named(page, "BtnAccept")));
        QVERIFY(appliedFirst);
        QCOMPARE(frame().BackStackDepth(), 0);
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(33792));
        // Read back from disk rather than from memory, so this also shows that the written file
        // can be loaded again.
        const auto saved = Settings::loadFromXML(Settings::FILENAME);
        QVERIFY(saved);
        QVERIFY(*saved->at(Settings::RECV_BUFFER) == Value(33792.0));
        // The contents are compared through the pointers, since loading boxes every value anew.
        // The loop makes sure that the settings left alone were saved too.
        for (int i = 0; i < Settings::COUNT; ++i)
            QVERIFY(*saved->at(i) == *Settings::Current().at(i));
    }

    // A default link restores its own setting in the copy; a tag that names no setting does nothing.
    void defaultLinks_data() {
        QTest::addColumn<QString>("tag");
        // The index that must return to its default, or -1 if the copy has to stay as it was.
        QTest::addColumn<int>("restored");
        QTest::newRow("multiple selection") << "4" << 4;
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("last") << "6" << 6;
        QTest::newRow("past the last") << "7" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number") << "x" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank before") << " 4" << -1;
        // Larger than a 32-bit int can hold (2147483647), so it must be refused and not wrapped
        // round to some valid index.
        QTest::newRow("huge") << "99999999999" << -1;
    }
    void defaultLinks() {
        QFETCH(QString, tag);
        QFETCH(int, restored);
        // With live values unlike the defaults, a restored setting differs from an untouched one;
        // with the defaults in place every row would pass.
        Settings::Current().apply(changedItems());
        UI_Settings *page = open();
        QQuickItem *link = named(page, "BtnDefault4");
        QVERIFY(link);
        // One link serves all rows: its tag is overwritten, and the handler has to go by the tag
        // alone. For "0" the click on this link restores setting 0, not 4.
        link->setProperty("tag", tag);
        reveal(page, link);
        QVERIFY(ui->click(link));
        for (int i = 0; i < Settings::COUNT; ++i)
            QCOMPARE(page->Copy().at(i), i == restored ? Settings::Default()[i] : Settings::Current().at(i));
    }

    // Only a button's text tag counts.
    void otherSendersDoNothing() {
        Settings::Current().apply(changedItems());
        UI_Settings *page = open();
        // Carries a tag that would be valid on a button, so only the kind of the sender can be the
        // reason for refusing it.
        QObject notAButton;
        notAButton.setProperty("tag", "4");
        page->DefaultButton_Click(&notAButton);
        page->DefaultButton_Click(nullptr);
        QVERIFY(page->Copy().Items() == Settings::Current().Items());
        // The number 4 is refused although the text "4" is accepted: the tag's type is checked,
        // not just its value.
        QCOMPARE(UI_Settings::SettingIndex(QVariant(4)), -1);
    }

    // All defaults at once, then back to the live values; the live set never changes.
    void defaultAllAndReset() {
        Settings::Current().apply(changedItems());
        // A copy of the list, kept to compare with after the clicks on both buttons.
        const std::vector<Item> live = Settings::Current().Items();
        UI_Settings *page = open();
        QVERIFY(ui->click(named(page, "BtnDefaultAll")));
        QVERIFY(page->Copy().Items() == Settings::Default());
        // The controls show the copy.
        QCOMPARE(named(page, "CmbDualPort")->property("currentIndex").toInt(), int(TriState::AUTO));
        QCOMPARE(named(page, "NumReceiveBuffer")->property("value").toInt(), 32768);
        QVERIFY(ui->click(named(page, "BtnReset")));
        QVERIFY(page->Copy().Items() == live);
        // ENABLED is the third entry of changedItems(), so the box has followed the copy back from
        // Automatic to On.
        QCOMPARE(named(page, "CmbDualPort")->property("currentIndex").toInt(), int(TriState::ENABLED));
        QVERIFY(Settings::Current().Items() == live);
    }

    // The controls never put a value of the wrong kind or out of range into the copy.
    void controlsKeepValidValues_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // False if the property must still read as before the write.
        QTest::addColumn<bool>("taken");
        QTest::newRow("buffer below OBEX's smallest packet") << "ReceiveBufferSize" << QVariant(254.0) << false;
        QTest::newRow("buffer beyond 16 bits") << "ReceiveBufferSize" << QVariant(65536.0) << false;
        QTest::newRow("buffer not a number") << "ReceiveBufferSize" << QVariant(std::nan("")) << false;
        // The lower limit itself is accepted, while 254, one less, is refused; at the upper end
        // 65536 is the first value that no longer fits 16 bits.
        QTest::newRow("buffer smallest") << "ReceiveBufferSize" << QVariant(255.0) << true;
        QTest::newRow("negative length") << "PaneLength" << QVariant(-1.0) << false;
        QTest::newRow("infinite threshold") << "DualThreshold" << QVariant(INFINITY) << false;
        QTest::newRow("threshold") << "DualThreshold" << QVariant(800.0) << true;
        QTest::newRow("no such mode") << "DualPortrait" << QVariant(3) << false;
        // A combo box reports -1 when nothing is selected, so this value can arrive without any
        // mistake by the user.
        QTest::newRow("no mode selected") << "DualLandscape" << QVariant(-1) << false;
        QTest::newRow("mode") << "DualLandscape" << QVariant(2) << true;
        QTest::newRow("no such vCard version") << "VCardVersion" << QVariant(2) << false;
        QTest::newRow("vCard version") << "VCardVersion" << QVariant(1) << true;
        QTest::newRow("selection button")
            << "MultiSelectButton" << QVariant(!Corvane::GUI::Xtra::Sys::IsDesktop()) << true;
    }
    void controlsKeepValidValues() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        UI_Settings *page = open();
        SettingsViewModel *vm = page->ViewModel();
        const QVariant before = vm->property(qPrintable(property));
        // The notify signal is looked up by the property's name, so one spy serves all rows. It is
        // attached before the write, or the signal would be missed.
        QSignalSpy changed(
            vm, vm->metaObject()->property(vm->metaObject()->indexOfProperty(qPrintable(property))).notifySignal());
        vm->setProperty(qPrintable(property), value);
        QCOMPARE(changed.size(), 1); // a refused value is announced too, so its control shows the kept one
        // A taken value is recognised by the property having changed, so each accepted row needs a
        // value other than the default. That is why the selection button's row negates
        // IsDesktop().
        QCOMPARE(vm->property(qPrintable(property)) == before, !taken);
        QVERIFY(page->Copy().IsValid());
        QVERIFY(Settings::Current().Items() == Settings::Default());
    }

    // What a reviewer looks at (OSTREL_SCREENSHOTS names the folder).
    void screenshot_data() { Testing::addScreenshotRows(); }
    void screenshot() {
        QFETCH(QSize, size);
        // Asked with an empty name just to learn whether a folder is set; an empty path skips the
        // test before any page is opened.
        if (Testing::screenshotPath(QString(), size).isEmpty())
            QSKIP("OSTREL_SCREENSHOTS is not set");
        ui->window()->resize(size);
        QVERIFY(open());
        // Gives the page time to lay out and draw at the new size before it is grabbed.
        QTest::qWait(50);
        QVERIFY(ui->grab(Testing::screenshotPath("settings", size)));
    }
};

QTEST_MAIN(UI_SettingsTest)
#include "UI_Settings_test.moc"
