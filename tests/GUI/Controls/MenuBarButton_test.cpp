/*
 * Tests that a menu bar button and its toggle variant mirror a MenuCommand, run it on a click, and
 * turn window drag events into signals that page handlers answer. Before a test runs, init() shows
 * a new window, creates one command and hosts markup in which both controls share it. The
 * command's callback appends its parameter to a list, so a test can read how often the command ran
 * and with what. Drag events are sent to the window and not to the button, so the route from
 * window to control is exercised as well.
 */
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/MenuBarButton.h"
#include "GUI/Controls/MenuBarToggle.h"
#include "GUI/MenuCommand.h"
#include "GUI/Xtra/Theme.h"
#include "Platform/Symbol.h"
#include "support/ControlHost.h"
#include "support/QuickShell.h"

#include <QMimeData>
#include <QQuickWindow>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Controls;

namespace {

// The root declares command as required, so it has to be among the initial properties init()
// passes. Only the first control sets a parameter, which lets a test see that value arrive in the
// callback.
const QString BUTTONS = QStringLiteral(R"(
import QtQuick
import Corvane.GUI.Controls
Row {
    required property QtObject command
    anchors.centerIn: parent
    MenuBarButton { objectName: "button"; menuCommand: command; commandParameter: "param" }
    MenuBarToggle { objectName: "toggle"; menuCommand: command }
})");

} // namespace

class MenuBarButtonTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;
    // Holds one entry per run of the command. It is declared before the command, and so destroyed
    // after it, because the command's callback writes to it through this.
    QVariantList executed;
    std::unique_ptr<MenuCommand> command;
    // The markup receives a plain pointer to the command, so the host has to go before the command
    // does.
    std::unique_ptr<Testing::ControlHost> host;

    // The button the markup shows inside the control.
    static QQuickItem *face(MarkupControl *control) { return control->Root(); }

private Q_SLOTS:
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
        // The same test object serves all the test functions, so runs recorded by the previous one
        // must be dropped or the counts would be off.
        executed.clear();
        command = std::make_unique<MenuCommand>(
            QStringLiteral("Copy"), QVariant::fromValue(Platform::Symbol::Copy),
            [this](const QVariant &p) { executed.append(p); }, true);
        host = std::make_unique<Testing::ControlHost>(*ui, BUTTONS,
                                                      QVariantMap{{QStringLiteral("command"),
                                                                   QVariant::fromValue<QObject *>(command.get())}});
        // A markup error leaves no root. Failing here keeps the test function from running on a
        // null host root and prints what went wrong.
        QVERIFY2(host->root(), qPrintable(host->errors()));
    }
    void cleanup() {
        // The reverse of the order in init(): the controls go while the command and the window
        // they use still exist.
        host.reset();
        command.reset();
        ui.reset();
    }

    // The button shows the command (glyph through the table, label as its accessible name), follows
    // its enabled state and runs it with the button's parameter.
    void followsTheCommand() {
        auto *button = host->find<MenuBarButton>(QStringLiteral("button"));
        QVERIFY(button && face(button));
        QCOMPARE(button->IconGlyph(), Xtra::Theme::glyph(int(Platform::Symbol::Copy)));
        QCOMPARE(Testing::QuickShell::accessibleName(face(button)), QStringLiteral("Copy"));
        QVERIFY(ui->click(button));
        QCOMPARE(executed, QVariantList{QStringLiteral("param")});

        // The command changes after the markup was built, so this shows that the button follows it
        // and did not just read the state once.
        command->setMenuEnabled(false);
        QVERIFY(!face(button)->isEnabled());
        // click() still returns true on the disabled button, so the evidence that nothing ran is
        // the count, which stays at the 1 left by the first click.
        QVERIFY(ui->click(button));
        QCOMPARE(executed.size(), 1);

        command->setMenuEnabled(true);
        QVERIFY(face(button)->isEnabled());
        // A picture the package lacks shows no image; the label stays.
        command->setMenuIconObject(QStringLiteral("no_such_picture"));
        QVERIFY(button->IconGlyph().isEmpty());
        QVERIFY(button->IconSource().isEmpty());
    }

    // A click turns the toggle on or off and runs the command each time.
    void toggleFlipsAndRuns() {
        auto *toggle = host->find<MenuBarToggle>(QStringLiteral("toggle"));
        QVERIFY(toggle);
        QVERIFY(ui->click(toggle));
        QVERIFY(toggle->IsChecked());
        // The control and the button inside it each report a checked state, and both have to agree
        // after the click.
        QVERIFY(face(toggle)->property("checked").toBool());
        QVERIFY(ui->click(toggle));
        QVERIFY(!toggle->IsChecked());
        QCOMPARE(executed.size(), 2);
    }

    // A drag over the button reaches the page's handlers: what they accept is what the drag is told,
    // with their caption shown while it hovers; the drop carries the drag's key.
    void dropTarget() {
        auto *button = host->find<MenuBarButton>(QStringLiteral("button"));
        QVERIFY(button);
        QString droppedKey;
        int leaves = 0;
        // Leaves a drag without a key unanswered, so its entry stays unaccepted. A drag with a key
        // gets an operation and a caption and is marked as handled.
        connect(button, &MenuBarControl::dragEnter, this, [](DragEventArgs *e) {
            if (e->Key().isEmpty())
                return;
            e->setAcceptedOperation(int(Qt::LinkAction));
            e->setCaption(QStringLiteral("Delete"));
            e->setHandled(true);
        });
        connect(button, &MenuBarControl::dragLeave, this, [&](DragEventArgs *) { ++leaves; });
        connect(button, &MenuBarControl::drop, this, [&](DragEventArgs *e) {
            droppedKey = e->Key();
            e->setHandled(true);
        });
        const QPoint at = Testing::QuickShell::centre(button);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

        // Plain text has no data in the private format, so the key is empty and the handler
        // returns before it sets anything.
        QMimeData text;
        text.setText(QStringLiteral("not ours"));
        QDragEnterEvent foreign(at, offered, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &foreign);
        QVERIFY(!foreign.isAccepted());
        QVERIFY(button->DragCaption().isEmpty());
        QDragLeaveEvent away;
        QCoreApplication::sendEvent(ui->window(), &away);

        QMimeData ours;
        ours.setData(DragEventArgs::PRIVATE_FORMAT, "key-1");
        QDragEnterEvent enter(at, offered, &ours, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(button->DragCaption(), QStringLiteral("Delete"));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(ui->window(), &leave);
        // Two leave events have been sent by now but only one signal came: the drag that was not
        // accepted raises none when it leaves.
        QCOMPARE(leaves, 1);
        QVERIFY(button->DragCaption().isEmpty());

        // The leave ended the previous drag, so a new entry is needed before a move and a drop can
        // follow.
        QDragEnterEvent again(at, offered, &ours, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &again);
        // The window reports the operation with the moves that follow the entry.
        QDragMoveEvent move(at + QPoint(1, 0), offered, &ours, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &move);
        QCOMPARE(move.dropAction(), Qt::LinkAction);
        QDropEvent drop(at, offered, &ours, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(droppedKey, QStringLiteral("key-1"));
        // No leave event precedes this check, so the drop itself has to clear the caption.
        QVERIFY(button->DragCaption().isEmpty());
    }
};

QTEST_MAIN(MenuBarButtonTest)
#include "MenuBarButton_test.moc"
