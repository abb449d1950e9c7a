/*
 * Checks that a progress view picks a markup template by its operation's key, loads it with the
 * operation as its worker, and lets the template's cancel button run the operation's command. A
 * fake operation supplies the properties the templates read and counts its cancellations. One
 * window is shared by all the tests, while the operation and its host are built anew for each key.
 */
#include "GUI/Controls/ProgressView.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/Progress.h"
#include "GUI/Xtra/Utility.h"
#include "support/ControlHost.h"
#include "support/QuickShell.h"

#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Controls;

namespace {

// An operation as its progress templates see it.
class FakeWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString WorkerUI MEMBER ui CONSTANT)
    Q_PROPERTY(bool FullscreenUI READ FullscreenUI CONSTANT)
    Q_PROPERTY(QString WorkerTitle MEMBER title CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressTotal READ ProgressTotal CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressCurrent READ ProgressCurrent CONSTANT)
    Q_PROPERTY(QString TransferName MEMBER name CONSTANT)
public:
    explicit FakeWorker(const QString &key) : ui(key) {}
    // True for a key other than the empty one and WorkerUI_Base, so WorkerUI_Items gives true. The
    // view's own FullscreenUI() is compared with this result.
    bool FullscreenUI() const { return !ui.isEmpty() && ui != QStringLiteral("WorkerUI_Base"); }
    MenuCommand *CommandCancel() { return &cancel; }
    Ostrel::Progress *ProgressTotal() { return &total; }
    Ostrel::Progress *ProgressCurrent() { return &current; }

    // Exposed as CONSTANT without a change signal, so bindings do not notice later changes; the
    // value has to be set before a view reads it, which the constructor does.
    QString ui;
    QString title = QStringLiteral("Copy");
    QString name = QStringLiteral("holiday.jpg");
    int cancelled = 0;
    // The callback writes to cancelled through this, and that counter is declared above so that it
    // is initialized first.
    MenuCommand cancel{QStringLiteral("Cancel"), QVariant(), [this](const QVariant &) { ++cancelled; }, true};
    Ostrel::Progress total, current;
};

} // namespace

class ProgressViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;

private Q_SLOTS:
    void initTestCase() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanupTestCase() { ui.reset(); }

    // Each operation key of the package has its template; anything else has none.
    void templateByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        for (const char *key : {"WorkerUI_Base", "WorkerUI_Items", "WorkerUI_Transfer", "WorkerUI_ConnectBluetooth"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
        QTest::newRow("unknown") << "WorkerUI_Other" << false;
        QTest::newRow("empty") << "" << false;
        // A key has to match a template name as a whole: neither a relative path to other markup
        // nor a name that already ends in .qml may find anything.
        QTest::newRow("path") << "../Controls/ProgressView" << false;
        QTest::newRow("with extension") << "WorkerUI_Base.qml" << false;
    }
    void templateByKey() {
        QFETCH(QString, key);
        QFETCH(bool, found);
        const QUrl url = ProgressView::TemplateFor(key);
        // An empty URL is the answer for a key without a template. For WorkerUI_Items the expected
        // URL is TEMPLATES followed by WorkerUI_Items.qml.
        QCOMPARE(url.isEmpty(), !found);
        if (found)
            QCOMPARE(url, QUrl(ProgressView::TEMPLATES + key + QStringLiteral(".qml")));
    }

    // The view shows the template of its operation's key with the operation in it, and nothing without
    // an operation; the template's cancel button runs the operation's cancel command.
    void showsTheOperation_data() {
        QTest::addColumn<QString>("key");
        for (const char *key : {"WorkerUI_Base", "WorkerUI_Items", "WorkerUI_Transfer", "WorkerUI_ConnectBluetooth"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void showsTheOperation() {
        QFETCH(QString, key);
        // Declared before the host and so destroyed after it, because the template works with
        // pointers to the worker and to its members.
        FakeWorker worker(key);
        Testing::ControlHost host(*ui, QStringLiteral(R"(
            import QtQuick
            import Corvane.GUI.Controls
            ProgressView { required property QtObject operation; dataContext: operation })"),
                                  {{QStringLiteral("operation"), QVariant::fromValue<QObject *>(&worker)}});
        auto *view = qobject_cast<ProgressView *>(host.root());
        QVERIFY2(view, qPrintable(host.errors()));
        QCOMPARE(view->TemplateUrl(), ProgressView::TemplateFor(key));
        QCOMPARE(view->FullscreenUI(), worker.FullscreenUI());
        // The view's root offers the loaded template through its item property; a null here means
        // that nothing was loaded.
        auto *shown = view->Root()->property("item").value<QQuickItem *>();
        QVERIFY(shown);
        QCOMPARE(shown->property("worker").value<QObject *>(), &worker);
        QVERIFY(view->height() > 0);
        QCOMPARE(Testing::QuickShell::accessibleName(shown), QStringLiteral("Copy"));

        QQuickItem *cancel = Corvane::GUI::Xtra::Utility::FindChild(shown, "Corvane::GUI::Controls::MenuBarButton");
        QVERIFY(cancel);
        // The click is aimed at a place in the window, so wait until layout has given the button a
        // width and a position that is not above the top edge.
        QTRY_VERIFY(cancel->width() > 0 && cancel->mapToScene(QPointF()).y() >= 0);
        QVERIFY(ui->click(cancel));
        QCOMPARE(worker.cancelled, 1);

        // Clearing the context on a live view must take the template away again and hide the root,
        // not just leave the last operation showing.
        view->setDataContext(nullptr);
        QVERIFY(view->TemplateUrl().isEmpty());
        QVERIFY(!view->Root()->isVisible());
    }
};

QTEST_MAIN(ProgressViewTest)
#include "ProgressView_test.moc"
