// The window's folder picker: the folder dialog over the window, the folder chosen or nothing.
#include "GUI/Components/QuickFolderPicker.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/QuickShell.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QUrl>

using Corvane::GUI::Components::QuickFolderPicker;
using Platform::Storage::FolderPicker;
using Platform::Storage::StorageFolder;

// Requests are started from small coroutines that write into optionals when they finish, so the
// tests can act on the open dialog meanwhile and poll for the outcome.
class QuickFolderPickerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;

    // The shell owns the picker, so this may not be called once ui has been reset.
    QuickFolderPicker *picker() { return ui->shell().FolderPicker(); }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanup() { ui.reset(); }

    // The window's picker is the program's while the window lives.
    void installedWithTheWindow() {
        QCOMPARE(FolderPicker::Implementation(), picker());
        // Dropping the window has to withdraw the picker, or later requests would reach a
        // destroyed object.
        ui.reset();
        QCOMPARE(FolderPicker::Implementation(), nullptr);
    }

    // Accepting gives the folder, cancelling nothing; one dialog at a time.
    void picks_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void picks() {
        QFETCH(bool, accept);
        const QString folder = home->makeFolder(QStringLiteral("Chosen"));
        // Two levels: an empty optional means the request is still pending, a null pointer inside
        // it means no folder was chosen.
        std::optional<std::shared_ptr<StorageFolder>> result;
        const QStringList everything{QStringLiteral("*")};
        auto pick = [&]() -> QCoro::Task<> { result = co_await FolderPicker::PickAsync(everything); };
        pick();
        QTRY_VERIFY(picker()->OpenDialog());
        // Kept to show later that the second request left this very dialog in place.
        QObject *dialog = picker()->OpenDialog();
        QTRY_VERIFY(dialog->property("visible").toBool());
        // A second pick while the dialog is open gets nothing and opens nothing.
        std::optional<std::shared_ptr<StorageFolder>> second;
        auto again = [&]() -> QCoro::Task<> { second = co_await FolderPicker::PickAsync(QStringList()); };
        again();
        QTRY_VERIFY(second.has_value());
        QVERIFY(!*second);
        QCOMPARE(picker()->OpenDialog(), dialog);

        // The dialog is known only as a QObject, so its properties and its accept and reject are
        // reached by name.
        if (accept) {
            dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
            dialog->setProperty("selectedFolder", QUrl::fromLocalFile(folder));
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            QMetaObject::invokeMethod(dialog, "reject");
        }
        // The answer and the removal of the dialog both come through the event loop, so each is
        // polled for.
        QTRY_VERIFY(result.has_value());
        QTRY_VERIFY(!picker()->OpenDialog());
        // Reads through the optional and tests the pointer inside: set when accepted, null when
        // cancelled.
        QCOMPARE(bool(*result), accept);
        if (accept)
            QCOMPARE((*result)->Path(), folder);
    }
};

QTEST_MAIN(QuickFolderPickerTest)
#include "QuickFolderPicker_test.moc"
