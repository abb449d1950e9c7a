// Creating a folder through the name dialog, and adding a picked folder to the local root.
#include "GUI/Components/IBox.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "support/LocalFiles.h"
#include "support/PaneCase.h"
#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemPtr;
using Answer = Testing::RecordingPresenter::Answer;
using namespace TestSupport;

class WorkerBaseFileCreateTest : public QObject, public TestSupport::PaneCase {
    Q_OBJECT
    QString tree;

private Q_SLOTS:
    void initTestCase() {
        openCase();
        tree = pickedFolder(QStringLiteral("tree"));
        writeFile(tree + "/z.txt");
    }
    void cleanupTestCase() { closeCase(); }
    void init() { dialogs->requests.clear(); }
    void cleanup() { flushDeletions(); }

    // In a folder the name dialog asks; the new folder goes at the end of the listing. Dismissed, it
    // does nothing and says nothing.
    void byName() {
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        QVERIFY(enterFolder(&pane, "tree"));
        QVERIFY(pane.CommandCreate()->MenuEnabled());

        dialogs->Script(Answer::LeaveOpen());
        pane.CommandCreate()->Execute();
        QVERIFY(dialogs->Open());
        auto *box = qobject_cast<Corvane::GUI::Components::IBox *>(dialogs->Open()->dialog);
        QVERIFY(box);
        QCOMPARE(dialogs->Open()->title, QStringLiteral("New folder"));
        QCOMPARE(box->Prompt(), QStringLiteral("Name of the new folder:"));
        QCOMPARE(box->Value(), QStringLiteral("New folder"));
        QCOMPARE(box->Hint(), QStringLiteral("Folder name"));
        dialogs->AnswerOpen(Answer::Accept({"made"}));
        QVERIFY(waitIdle(&pane));
        QCOMPARE(dialogs->requests.size(), 1);
        QVERIFY(QFileInfo(tree + "/made").isDir());
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"z.txt", "made"}));

        dialogs->Script(Answer::Cancel());
        pane.CommandCreate()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(dialogs->requests.size(), 2);
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"z.txt", "made"}));

        // A name that is taken fails with the storage's error and appends nothing.
        dialogs->Script(Answer::Accept({"made"}));
        pane.CommandCreate()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(dialogs->requests.size(), 4);
        QVERIFY(dialogs->requests[3]->content.startsWith("The operation failed (step: Core): "));
        QCOMPARE(textsOf(*pane.Listing()), (QStringList{"z.txt", "made"}));
    }

    // In the local root the desktop's folder picker chooses a folder to add; picking one that is
    // listed already appends nothing.
    void byPicker() {
        ScriptedPicker picker;
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane));
        const int roots = pane.Listing()->Count();
        const QString other = home->makeFolder(QStringLiteral("other"));
        picker.answers = {other, QString(), tree};
        pane.CommandCreate()->Execute();
        QVERIFY(waitIdle(&pane));
        QCOMPARE(picker.filters, QList<QStringList>{QStringList{"*"}});
        QCOMPARE(pane.Listing()->Count(), roots + 1);
        QCOMPARE(pane.Listing()->at(roots)->Text(), QStringLiteral("other"));

        pane.CommandCreate()->Execute(); // cancelled
        QVERIFY(waitIdle(&pane));
        pane.CommandCreate()->Execute(); // listed already
        QVERIFY(waitIdle(&pane));
        QCOMPARE(pane.Listing()->Count(), roots + 1);
        QVERIFY(dialogs->requests.isEmpty());
    }

    // A picked folder shows at once in every pane showing the local root, as the next start lists it
    // there: also the pictures library's own folder, a root of its own beside the library (which
    // shows only pictures); a folder picked already shows once.
    void pickShownAsNextStartLists_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("added");
        QTest::newRow("a new folder") << "new" << true;
        QTest::newRow("the pictures library's folder") << "pictures" << true;
        QTest::newRow("a folder picked already") << "tree" << false;
    }
    void pickShownAsNextStartLists() {
        QFETCH(QString, folder);
        QFETCH(bool, added);
        QString path = tree;
        if (folder == QLatin1String("new"))
            path = home->makeFolder(QStringLiteral("new"));
        else if (folder == QLatin1String("pictures"))
            QVERIFY(QDir().mkpath(path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
        ScriptedPicker picker;
        picker.answers = {path};
        VM_Manager pane(nullptr, E_Manager::fmLocal, QUuid());
        VM_Manager other(nullptr, E_Manager::fmLocal, QUuid());
        VM_Manager inFolder(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&pane) && waitIdle(&other) && waitIdle(&inFolder));
        QVERIFY(enterFolder(&inFolder, QStringLiteral("tree")));
        const QStringList before = rootsOf(other);
        const QStringList inside = textsOf(*inFolder.Listing());

        pane.CommandCreate()->Execute();
        QVERIFY(waitIdle(&pane));
        VM_Manager nextStart(nullptr, E_Manager::fmLocal, QUuid());
        QVERIFY(waitIdle(&nextStart));
        QCOMPARE(rootsOf(nextStart).size(), before.size() + (added ? 1 : 0));
        QCOMPARE(rootsOf(pane), rootsOf(nextStart));
        QCOMPARE(rootsOf(other), rootsOf(nextStart));
        QCOMPARE(textsOf(*inFolder.Listing()), inside);
        QVERIFY(dialogs->requests.isEmpty());
    }

private:
    // The roots a pane lists, each by its address and its name, in a fixed order.
    static QStringList rootsOf(VM_Manager &pane) {
        QStringList roots;
        for (const FileItemPtr &item : pane.Listing()->items())
            roots << item->URI() + QLatin1Char('|') + item->Name();
        roots.sort();
        return roots;
    }
};

QTEST_GUILESS_MAIN(WorkerBaseFileCreateTest)
#include "WorkerBaseFileCreate_test.moc"
