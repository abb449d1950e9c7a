/*
 * Checks which notifications a menu command sends when a property is set, how it translates label
 * keys and icons, that running it does not depend on its enabled state, and how a rename entry
 * recognises a changed name. MenuIcon and MenuIconObject are two views of one value, so setting
 * either announces both. One temporary home serves the whole run, and each test builds its own
 * objects.
 */
#include "GUI/FileItemRename.h"
#include "GUI/MenuCommand.h"
#include "LIB/FileEngine/FileItemVirtualImage.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane::GUI;
using Platform::Symbol;

namespace {

// A string of one NUL character, which is not an empty string. In front of a text it marks a
// resource key: with it "Menu_Cancel" becomes "Cancel", while "Plain caption" without it is shown
// as it stands.
const QString V = QString(QChar(u'\0'));

// The first argument of each recorded signal is the property's name, so the result lists the names
// in the order they were raised.
QStringList names(const QSignalSpy &spy) {
    QStringList out;
    for (const auto &args : spy) out << args.at(0).toString();
    return out;
}

} // namespace

class MenuCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    // Each setter notifies only on a change, in a fixed order; a Symbol always counts as new.
    void notifications_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("canExecuteChanged");
        QTest::newRow("label same") << "MenuLabel" << QVariant(V + "Menu_Cancel") << QStringList{} << 0;
        QTest::newRow("label new") << "MenuLabel" << QVariant("Plain") << QStringList{"MenuLabel"} << 0;
        QTest::newRow("enabled same") << "MenuEnabled" << QVariant(true) << QStringList{} << 0;
        // The one row that also reaches CanExecuteChanged, as the enabled state is what
        // CanExecute() reports.
        QTest::newRow("enabled new") << "MenuEnabled" << QVariant(false) << QStringList{"MenuEnabled"} << 1;
        QTest::newRow("icon object symbol again") << "MenuIconObject" << QVariant::fromValue(Symbol::Cancel)
                                                  << QStringList{"MenuIconObject", "MenuIcon"} << 0;
        QTest::newRow("icon object name") << "MenuIconObject" << QVariant("btftp")
                                          << QStringList{"MenuIconObject", "MenuIcon"} << 0;
        // The property that was set is announced first and its counterpart second, so the order
        // here is the reverse of the rows above.
        QTest::newRow("icon element symbol") << "MenuIcon" << QVariant::fromValue(IconElement::FromSymbol(Symbol::Copy))
                                             << QStringList{"MenuIcon", "MenuIconObject"} << 0;
    }
    void notifications() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        QFETCH(int, canExecuteChanged);
        // What counts as "same" in the rows is measured against these starting values.
        MenuCommand command(V + "Menu_Cancel", QVariant::fromValue(Symbol::Cancel), {}, true);
        QSignalSpy spy(&command, &MenuCommand::PropertyChanged);
        QSignalSpy can(&command, &MenuCommand::CanExecuteChanged);
        // setProperty() returns false for a name the class does not declare, so a mistyped row
        // fails here instead of passing with no notifications.
        QVERIFY(command.setProperty(property.toLatin1(), value));
        QCOMPARE(names(spy), expected);
        QCOMPARE(can.count(), canExecuteChanged);
    }

    void labelsResolveTheirKeys() {
        MenuCommandDrop drop(V + "Menu_Cancel", {}, {}, 1, "Plain caption");
        QCOMPARE(drop.MenuLabel(), QStringLiteral("Cancel"));
        QCOMPARE(drop.DropLabel(), QStringLiteral("Plain caption"));
        QVERIFY(drop.MenuEnabled());
        QSignalSpy spy(&drop, &MenuCommand::PropertyChanged);
        // The drop started with mode 1, so only the step to 2 is a change. Setting the same label
        // again adds nothing either.
        drop.setDropMode(1);
        drop.setDropMode(2);
        drop.setDropLabel("Plain caption");
        QCOMPARE(names(spy), QStringList{"DropMode"});
    }

    void iconsRoundTrip() {
        MenuCommand none(QString(), {}, {}, true);
        QVERIFY(none.MenuIcon().isNull());

        MenuCommand named(QString(), QString("btftp"), {}, true);
        QCOMPARE(named.MenuIcon().kind, IconElement::Kind::Bitmap);
        QCOMPARE(named.MenuIcon().source, QStringLiteral("ms-appx:///Assets/GUI/Menu/btftp.png"));
        // Feeds the icon back into its own setter: the folder and the extension are taken off
        // again, which leaves the bare name "btftp".
        named.setMenuIcon(named.MenuIcon());
        QCOMPARE(named.MenuIconObject(), QVariant(QStringLiteral("btftp")));
        // An address outside the menu assets is kept whole, less the extension.
        named.setMenuIcon(IconElement::Bitmap("ms-appx:///Other/x.png"));
        QCOMPARE(named.MenuIconObject(), QVariant(QStringLiteral("ms-appx:///Other/x")));
        // Reading puts the menu folder and the extension around whatever text is kept, so only
        // addresses inside that folder come back as they were set.
        QCOMPARE(named.MenuIcon().source, QStringLiteral("ms-appx:///Assets/GUI/Menu/ms-appx:///Other/x.png"));

        MenuCommand symbol(QString(), QVariant::fromValue(Symbol::Paste), {}, true);
        QCOMPARE(symbol.MenuIcon().kind, IconElement::Kind::Symbol);
        QCOMPARE(symbol.MenuIcon().symbolNumber(), 57709);
        symbol.setMenuIcon(symbol.MenuIcon());
        // A symbol returns as a Symbol in the variant and not as a name.
        QCOMPARE(symbol.MenuIconObject().value<Symbol>(), Symbol::Paste);
    }

    void disabledCommandStillRuns() {
        int runs = 0;
        MenuCommand command(QString(), {}, [&](const QVariant &) { ++runs; }, false);
        QVERIFY(!command.CanExecute());
        // Execute() does not ask CanExecute(), so a caller that wants to respect the enabled state
        // has to ask first.
        command.Execute();
        QCOMPARE(runs, 1);
        MenuCommand empty(QString(), {}, {}, true);
        // Without a handler the call has to do nothing; an exception would fail the test here.
        empty.Execute();
    }

    void renameEntries() {
        auto pictures = std::make_shared<Corvane::LIB::FileEngine::FileItemVirtualImage>();
        FileItemRename entry(pictures);
        QVERIFY(entry.IsVirtualName());
        QCOMPARE(entry.OriginalName(), pictures->Text());
        QVERIFY(!entry.IsNameChanged());
        // A difference in case alone counts as a change.
        entry.setName(entry.OriginalName().toUpper());
        QVERIFY(entry.IsNameChanged());
        // The state is worked out against the original name and not remembered, so typing the old
        // name again takes the change back.
        entry.setName(entry.OriginalName());
        QVERIFY(!entry.IsNameChanged());
    }
};

QTEST_GUILESS_MAIN(MenuCommandTest)
#include "MenuCommand_test.moc"
