/*
 * Checks which character is drawn for a glyph and how a button hands its properties to the icon
 * and text panel inside it. One shown window serves all the tests, and each test body builds its
 * own host on the stack, so its controls are gone before the window is released.
 */
#include "GUI/Controls/PaneButton.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Xtra/Theme.h"
#include "support/ControlHost.h"
#include "support/QuickShell.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Controls;

class PaneButtonTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;

private Q_SLOTS:
    void initTestCase() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanupTestCase() { ui.reset(); }

    // Symbol-font codes are drawn through the glyph table; any other glyph is drawn as given.
    void glyphs_data() {
        // The rows cover a code that goes through the table, one that must come out unchanged and
        // an empty glyph, which stays empty. The first row takes its expected value from the table
        // itself, so it holds whatever character the table gives for that code.
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("shown");
        QTest::newRow("symbol font") << QString(QChar(0xE8B7)) << Xtra::Theme::glyph(0xE8B7);
        QTest::newRow("icon font") << QString(QChar(0xE145)) << QString(QChar(0xE145));
        QTest::newRow("none") << QString() << QString();
    }
    void glyphs() {
        QFETCH(QString, glyph);
        QFETCH(QString, shown);
        // The glyph goes in as a required property instead of being pasted into the markup text,
        // so no row needs escaping.
        Testing::ControlHost host(*ui, QStringLiteral("import QtQuick\nimport Corvane.GUI.Controls\n"
                                                      "PaneIconText { required property string g; glyph: g }"),
                                  {{QStringLiteral("g"), glyph}});
        auto *text = qobject_cast<PaneIconText *>(host.root());
        QVERIFY2(text, qPrintable(host.errors()));
        QCOMPARE(text->DisplayGlyph(), shown);
    }

    // The button's glyph, text and glyph width reach its inner panel, which stands for the button; a
    // click is raised once; the text is what a screen reader says.
    void button() {
        Testing::ControlHost host(*ui, QStringLiteral(R"(
            import QtQuick
            import Corvane.GUI.Controls
            Column {
                width: 300
                PaneButton { objectName: "add"; width: parent.width; text: "Add ambient"; glyph: "\ue145"; glyphWidth: 40 }
                PaneButton { objectName: "plain"; width: parent.width; text: "Plain" }
            })"));
        QVERIFY2(host.root(), qPrintable(host.errors()));
        auto *add = host.find<PaneButton>(QStringLiteral("add"));
        QVERIFY(add);
        // The search covers a column with two buttons, so the DataContext check below makes sure
        // that the panel found is the one belonging to add.
        auto *inner = host.find<PaneIconText>(QStringLiteral("enfisControl"));
        QVERIFY(inner);
        QCOMPARE(inner->DataContext(), add);
        QCOMPARE(inner->Text(), QStringLiteral("Add ambient"));
        QCOMPARE(inner->GlyphWidth(), 40.0);
        QVERIFY(add->height() >= ui->shell().Theme()->touchTarget());
        QCOMPARE(Testing::QuickShell::accessibleName(add->Root()), QStringLiteral("Add ambient"));

        QSignalSpy clicked(add, &PaneButton::clicked);
        QVERIFY(ui->click(add));
        QCOMPARE(clicked.count(), 1);
        auto *plain = host.find<PaneButton>(QStringLiteral("plain"));
        // A glyph width that was not set is NaN, which is unequal even to itself, so it is tested
        // with isnan and not with ==.
        QVERIFY(plain && std::isnan(plain->GlyphWidth()));
    }
};

QTEST_MAIN(PaneButtonTest)
#include "PaneButton_test.moc"
