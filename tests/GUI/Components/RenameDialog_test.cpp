/*
 * Checks the dialog that edits the names of several entries in one list: where the caret and
 * selection start, when the warning shows, which names OK accepts, and what the entries hold
 * afterwards. Tests wrap fake items with entries(), open the dialog, reach its rows through row(),
 * box() and problemAt(), and then wait for a task that gives true when accepted and false
 * otherwise. Accepted names are read back from the same list that was passed in. The dialog
 * service is one shared instance, so cleanup() closes what a test left open.
 */
#include "GUI/Components/DialogService.h"
#include "GUI/Components/RenameDialog.h"
#include "GUI/Xtra/Utility.h"
#include "LIB/FileEngine/FileItemVirtualImage.h"
#include "support/FakeFileItem.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"
#include "support/Screenshots.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Components;
using TestSupport::FakeFileItem;

namespace {

// Keeps the order of the items, so an index into the list is also the index of the dialog's row. A
// null item still gets an entry of its own.
FileItemRenameList entries(const QList<Corvane::LIB::FileEngine::FileItemPtr> &items) {
    FileItemRenameList list;
    for (const auto &item : items)
        list << std::make_shared<FileItemRename>(item);
    return list;
}

} // namespace

class RenameDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;

    // The text box of the list's row.
    QQuickItem *row(int index) {
        QQuickItem *list = ui->named(ui->dialog(), QStringLiteral("ListRoot"));
        QQuickItem *container = nullptr;
        // The list is held as a plain item, so its itemAtIndex is called by name. It gives null
        // for a row that has no delegate at the moment, and container also stays null when the
        // list itself is not found.
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, container), Q_ARG(int, index));
        return container;
    }
    // Looked up at each use, so no test holds on to the box of a row whose delegate the list has
    // replaced.
    QQuickItem *box(int index) { return Xtra::Utility::FindChild(row(index), "QQuickTextInput"); }
    // The line below an entry's box that says why its name can not be taken.
    QQuickItem *problemAt(int index) {
        QQuickItem *container = row(index);
        return container ? ui->named(container, QStringLiteral("NameProblem")) : nullptr;
    }
    // Both numbers are caret positions, the end being just past the last selected character: (0,
    // 5) in "b.tar.gz" is "b.tar".
    static QPair<int, int> selection(QQuickItem *box) {
        return {box->property("selectionStart").toInt(), box->property("selectionEnd").toInt()};
    }

private Q_SLOTS:
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanup() {
        // A test that stops at a failed check leaves its dialog open in the shared service; it is
        // dismissed while its window still exists.
        DialogService::Instance().DismissOpen();
        ui.reset();
        QTest::qWait(5);
    }

    // The caret starts on the first entry with its name part selected.
    void firstEntrySelection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Only the last extension is left out: "archive.tar" is 11 characters long.
        QTest::newRow("archive.tar.gz") << "archive.tar.gz" << false << 0 << 11;
        QTest::newRow("README") << "README" << false << 0 << 6;
        // A folder's name has no extension, so all 11 characters are selected although it holds a
        // dot.
        QTest::newRow("folder photos.2016") << "photos.2016" << true << 0 << 11;
        // The only dot comes first, so the part before it is empty: nothing is selected and the
        // caret stands at 0.
        QTest::newRow(".profile") << ".profile" << false << 0 << 0;
    }
    void firstEntrySelection() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(int, start);
        QFETCH(int, end);
        auto item = folder ? FakeFileItem::folder(name) : FakeFileItem::file(name);
        auto task = RenameDialog::InputAsync(entries({item, FakeFileItem::file("second.txt")}));
        QVERIFY(box(0));
        QTRY_VERIFY(box(0)->hasActiveFocus());
        QCOMPARE(selection(box(0)), qMakePair(start, end));
        QCOMPARE(box(0)->property("cursorPosition").toInt(), end);
        // The coroutine dismisses the dialog first and then awaits the task, which a dismissed
        // dialog ends with false. Its captures are references, which hold because the lambda lives
        // until waitFor has returned.
        QVERIFY(!QCoro::waitFor([&]() -> QCoro::Task<bool> {
            DialogService::Instance().DismissOpen();
            co_return co_await std::move(task);
        }()));
    }

    // A click moves the caret into the entry clicked; the list's next focus leaves it there.
    void clickSelectsTheNamePart() {
        auto list = entries({FakeFileItem::file("a.txt"), FakeFileItem::file("b.tar.gz")});
        auto task = RenameDialog::InputAsync(list);
        QTRY_VERIFY(box(0) && box(0)->hasActiveFocus());
        QVERIFY(ui->click(box(1)));
        QTRY_VERIFY(box(1)->hasActiveFocus());
        QCOMPARE(selection(box(1)), qMakePair(0, 5));
        auto *dialog = qobject_cast<RenameDialog *>(DialogService::Instance().Current()->dialog);
        // Calls the handler of the list's own focus directly: it must not pull the caret back to
        // the first entry once the user has chosen another.
        dialog->ListRoot_GotFocus();
        QVERIFY(box(1)->hasActiveFocus());
        // A click beside the text box (on its row) does the same.
        dialog->ListView_ItemClick(0);
        QVERIFY(box(0)->hasActiveFocus());
        QCOMPARE(selection(box(0)), qMakePair(0, 1));
    }

    // The warning shows when an entry's name is one the program gives.
    void warning_data() {
        QTest::addColumn<bool>("virtualEntry");
        QTest::newRow("with a root item") << true;
        QTest::newRow("plain names only") << false;
    }
    void warning() {
        QFETCH(bool, virtualEntry);
        QList<Corvane::LIB::FileEngine::FileItemPtr> items{FakeFileItem::file("a.txt")};
        if (virtualEntry)
            items << std::make_shared<Corvane::LIB::FileEngine::FileItemVirtualImage>();
        // Built directly instead of through InputAsync, so WarnMessage can be read before anything
        // is shown. It is declared ahead of the task and so outlives it.
        RenameDialog dialog(entries(items));
        QCOMPARE(dialog.WarnMessage(), virtualEntry);
        auto task = dialog.ShowAsync();
        QQuickItem *warning = ui->named(ui->dialog(), QStringLiteral("WarnText"));
        QVERIFY(warning);
        QCOMPARE(warning->isVisible(), virtualEntry);
        const QString folder = Testing::screenshotFolder();
        // A picture is taken only in the row with the warning, and only when a screenshot folder
        // is set.
        if (virtualEntry && !folder.isEmpty()) {
            QTRY_VERIFY(box(0) && box(0)->hasActiveFocus());
            QVERIFY(ui->grab(folder + "/rename-phone.png"));
        }
    }

    // A name that cannot name an entry keeps OK disabled; names are taken as typed.
    void okAndNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("acceptable");
        // Said below that entry's box (the input box's texts, whose test has them all).
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks alone") << "   " << false << "A name can't be spaces alone.";
        QTest::newRow("slash") << "a/b" << false << "A name can't hold \"/\".";
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000", 2) << false
                             << "A name can't hold control characters, such as tabs or line breaks.";
        QTest::newRow("blanks kept") << "  new name.txt " << true << "";
    }
    void okAndNames() {
        QFETCH(QString, typed);
        QFETCH(bool, acceptable);
        QFETCH(QString, reason);
        auto list = entries({FakeFileItem::file("a.txt"), FakeFileItem::file("b.txt")});
        auto task = RenameDialog::InputAsync(list);
        QVERIFY(ui->command(0)->isEnabled());
        // Only the second entry changes: one unusable name is enough to disable OK for the whole
        // list.
        box(1)->setProperty("text", typed);
        QCOMPARE(ui->command(0)->isEnabled(), acceptable);
        QStringList said;
        // Both rows are gathered, so a reason shown below the untouched "a.txt" would fail the
        // comparison too. An empty name disables OK without giving a reason.
        for (int row : {0, 1})
            if (const QQuickItem *label = problemAt(row); label && label->isVisible())
                said << label->property("text").toString();
        QCOMPARE(said, reason.isEmpty() ? QStringList() : QStringList{reason});
        QTest::keyClick(ui->window(), Qt::Key_Return);
        QCOMPARE(DialogService::Instance().IsOpen(), !acceptable);
        // A refused row gets a usable name, and the click below then has to succeed. In an
        // acceptable row Enter has already closed the dialog, so the result of the click does not
        // count.
        if (!acceptable)
            box(1)->setProperty("text", "b2.txt");
        QVERIFY(ui->click(ui->command(0)) || acceptable);
        QVERIFY(QCoro::waitFor(std::move(task)));
        QCOMPARE(list[0]->Name(), QStringLiteral("a.txt"));
        QVERIFY(!list[0]->IsNameChanged());
        QCOMPARE(list[1]->Name(), acceptable ? typed : QStringLiteral("b2.txt"));
    }

    // Cancelling answers false even though the box holds a changed name that OK would accept.
    void cancelled() {
        auto list = entries({FakeFileItem::file("a.txt")});
        auto task = RenameDialog::InputAsync(list);
        box(0)->setProperty("text", "changed.txt");
        QVERIFY(ui->click(ui->command(1)));
        QVERIFY(!QCoro::waitFor(std::move(task)));
    }

    // Without a window the dialog answers through a scripted presenter, which types the names.
    void scriptedAnswers() {
        Testing::RecordingPresenter presenter;
        auto list = entries({FakeFileItem::file("a.txt"), nullptr, FakeFileItem::folder("f")});
        // Replaces the entry that wraps a null item by a null entry, so the dialog meets a gap in
        // the list itself.
        list[1] = nullptr;
        // Texts are matched to entries by position: the null text stands for the gap at index 1,
        // so "g" reaches the folder at index 2.
        presenter.Script(Testing::RecordingPresenter::Answer::Accept({"x.txt", QString(), "g"}));
        QVERIFY(QCoro::waitFor(RenameDialog::InputAsync(list)));
        QCOMPARE(list[0]->Name(), QStringLiteral("x.txt"));
        QCOMPARE(list[2]->Name(), QStringLiteral("g"));
        presenter.Script(Testing::RecordingPresenter::Answer::Accept({"a/b"}));
        // The slash is refused and the dialog stays open, so the task is still pending until
        // Cancel ends it; waiting for it earlier would not return.
        auto task = RenameDialog::InputAsync(list);
        QVERIFY(presenter.Open());
        presenter.AnswerOpen(Testing::RecordingPresenter::Answer::Cancel());
        QVERIFY(!QCoro::waitFor(std::move(task)));
    }
};

QTEST_MAIN(RenameDialogTest)
#include "RenameDialog_test.moc"
