/*
 * Drives the text input box through a window and, in the last test, through a scripted presenter.
 * Each window test starts InputAsync, finds the dialog already open when the call returns, acts on
 * its text box and commands, and only then waits for the task. The answer is an optional: absent
 * when the box was not accepted, otherwise the text. All lookups go through the shared ui, which
 * init() builds anew for each data row and cleanup() takes down.
 */
#include "GUI/Components/DialogService.h"
#include "GUI/Components/IBox.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Corvane::GUI::Components;

class IBoxTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;

    QQuickItem *edit() { return ui->named(ui->dialog(), QStringLiteral("IBoxEdit")); }

private Q_SLOTS:
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanup() {
        ui.reset();
        // Runs the event loop briefly once the window is gone, so work it left queued is done
        // before the next row builds its own.
        QTest::qWait(5);
    }

    // Not accepted: absent. Accepted: the text as typed, blanks and all.
    void answers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("Escape") << "New folder"
                                << ""
                                << "Escape" << std::optional<QString>();
        QTest::newRow("Cancel button") << "New folder"
                                       << ""
                                       << "Cancel" << std::optional<QString>();
        QTest::newRow("OK keeps the value") << "New folder"
                                            << ""
                                            << "OK" << std::optional<QString>("New folder");
        // The box starts empty here, so the answer is the typed text alone, whatever typing does
        // to a value already there.
        QTest::newRow("typed, Enter") << ""
                                      << "Photos 2016"
                                      << "Enter" << std::optional<QString>("Photos 2016");
        QTest::newRow("blanks kept") << ""
                                     << " a b "
                                     << "OK" << std::optional<QString>(" a b ");
    }
    void answers() {
        QFETCH(QString, value);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(std::optional<QString>, expected);
        auto task = IBox::InputAsync("Create folder", "Name of the new folder", value, "Folder name");
        QCOMPARE(ui->dialogTitle(), QStringLiteral("Create folder"));
        QVERIFY(edit());
        QCOMPARE(edit()->property("text").toString(), value);
        QCOMPARE(edit()->property("placeholderText").toString(), QStringLiteral("Folder name"));
        // Key presses go to the item with focus, and focus may come a little after opening; typing
        // before that would miss the box.
        QTRY_VERIFY(edit()->hasActiveFocus());
        if (!typed.isEmpty())
            ui->type(typed);
        if (how == QLatin1String("Escape"))
            QTest::keyClick(ui->window(), Qt::Key_Escape);
        if (how == QLatin1String("Enter"))
            QTest::keyClick(ui->window(), Qt::Key_Return);
        // Command 0 accepts and command 1 cancels.
        if (how == QLatin1String("OK"))
            QVERIFY(ui->click(ui->command(0)));
        if (how == QLatin1String("Cancel"))
            QVERIFY(ui->click(ui->command(1)));
        // Checked before waiting: waitFor runs the event loop until the task ends, so with the box
        // still open it would not return.
        QVERIFY(!DialogService::Instance().IsOpen());
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
    }

    // A text that cannot name an entry cannot be accepted, by button or by Enter.
    void okDisabledForUnusableNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        // What the box says below the text: nothing while the name is fine, or nothing is typed.
        QTest::addColumn<QString>("reason");
        const QString dots = QStringLiteral("A name can't be \".\" or \"..\".");
        const QString control = QStringLiteral("A name can't hold control characters, such as tabs or line breaks.");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks alone") << "   " << false << "A name can't be spaces alone.";
        // Blanks around the dots do not rescue the name, while "..hidden." below passes: dots are
        // refused only when nothing but blanks goes with them.
        QTest::newRow("dot dot in blanks") << " .. " << false << dots;
        QTest::newRow("slash") << "a/b" << false << "A name can't hold \"/\".";
        // The length is given because the text holds a NUL; measured up to its terminator it would
        // end after "a".
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << false << control;
        QTest::newRow("control character") << "a\tb" << false << control;
        QTest::newRow("dot") << "." << false << dots;
        QTest::newRow("dot dot") << ".." << false << dots;
        QTest::newRow("plain") << "Holiday" << true << "";
        QTest::newRow("dots inside") << "..hidden." << true << "";
    }
    void okDisabledForUnusableNames() {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        QFETCH(QString, reason);
        // Starts from a usable name, so OK is enabled and no reason shows; what changes below
        // comes from the new text alone.
        auto task = IBox::InputAsync("Create folder", "Name", "start", QString());
        QVERIFY(ui->command(0)->isEnabled());
        QQuickItem *said = ui->named(ui->dialog(), QStringLiteral("IBoxReason"));
        QVERIFY(said && !said->isVisible());
        // Set as a property, not typed, so that a row can hold characters such as NUL or tab that
        // key presses would not put into the box.
        edit()->setProperty("text", text);
        QCOMPARE(ui->command(0)->isEnabled(), acceptable);
        QCOMPARE(said->isVisible(), !reason.isEmpty());
        QCOMPARE(said->property("text").toString(), reason);
        // Enter follows the same rule as the button: "Holiday" closes the box, "a/b" leaves it
        // open.
        QTest::keyClick(ui->window(), Qt::Key_Return);
        QCOMPARE(DialogService::Instance().IsOpen(), !acceptable);
        if (!acceptable) {
            // The helper may report the click on the disabled button as failed or as done; either
            // will do as long as the box stays open. Escape then ends the task, which gives the
            // absent answer expected below.
            QVERIFY(!ui->click(ui->command(0)) || DialogService::Instance().IsOpen());
            QTest::keyClick(ui->window(), Qt::Key_Escape);
        }
        const std::optional<QString> answer = QCoro::waitFor(std::move(task));
        QCOMPARE(answer, acceptable ? std::optional<QString>(text) : std::nullopt);
    }

    // Without a window the box still answers, through a scripted presenter.
    void scriptedAnswers() {
        Testing::RecordingPresenter presenter;
        presenter.Script(Testing::RecordingPresenter::Answer::Accept({"Scripted"}));
        QCOMPARE(QCoro::waitFor(IBox::InputAsync("t", "p", "v", "h")), std::optional<QString>("Scripted"));
        presenter.Script(Testing::RecordingPresenter::Answer::Cancel());
        QCOMPARE(QCoro::waitFor(IBox::InputAsync("t", "p", "v", "h")), std::nullopt);
        // Accepting an empty name is refused: the box stays open.
        presenter.Script(Testing::RecordingPresenter::Answer::Accept({""}));
        // The refused answer leaves this task pending, so it is kept and answered a second time
        // through AnswerOpen before anything waits for it.
        auto task = IBox::InputAsync("t", "p", "v", "h");
        QVERIFY(presenter.Open());
        presenter.AnswerOpen(Testing::RecordingPresenter::Answer::Accept({"x"}));
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<QString>("x"));
        // Three titles for four answers: the refused one and the "x" after it went to the same
        // box.
        QCOMPARE(presenter.Titles(), (QStringList{"t", "t", "t"}));
    }
};

QTEST_MAIN(IBoxTest)
#include "IBox_test.moc"
