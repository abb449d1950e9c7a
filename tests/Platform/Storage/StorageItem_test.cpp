/*
 * Exercises the attributes of storage items and what deleting them does on a real file system.
 * Each test or data row gets a folder of its own, acts on items looked up there and then examines
 * the disk. Deletion is followed through its outcomes: into the home trash, into the trash of
 * another volume, and for good when that is asked for or no trash can take the item. The external
 * trash-list program confirms that other tools can read the home trash.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Errors.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/FolderCase.h"
#include "support/LocalFiles.h"
#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"
#include "support/TmpfsMount.h"

using namespace Platform;
using namespace Platform::Storage;
using TestSupport::writeFile;

namespace {

// trash-list of Debian's trash-cli, run against the temporary home.
QString trashList(const QString &home) { return TestSupport::runProgram(QStringLiteral("trash-list"), {}, home).out; }

} // namespace

class StorageItemTest : public QObject, TestSupport::FolderCase {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { makeHome(); }
    void init() { makeCaseFolder(); }

    // Modes are octal. An item counts as read-only when its mode has no write bit, and folders
    // follow the same rule as files.
    void readOnlyFromTheModeBits_data() {
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("file 0444") << false << 0444 << true;
        QTest::newRow("file 0400") << false << 0400 << true;
        QTest::newRow("file 0644") << false << 0644 << false;
        // The owner may not write here but the group may, and that is enough for the item not to
        // be read-only: looking at the owner's bit alone would give the wrong answer.
        QTest::newRow("file 0464") << false << 0464 << false;
        QTest::newRow("folder 0555") << true << 0555 << true;
        QTest::newRow("folder 0755") << true << 0755 << false;
    }
    void readOnlyFromTheModeBits() {
        QFETCH(bool, isFolder);
        QFETCH(int, mode);
        QFETCH(bool, readOnly);
        const QString path = root + QStringLiteral("/item");
        if (isFolder)
            QDir(root).mkdir(QStringLiteral("item"));
        else
            QVERIFY(writeFile(path, "x"));
        // The mode is set after creation, because the umask would take bits away from a mode given
        // at creation.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // These tests run as root, who may write anyway: the attribute is the file's own.
        if (::geteuid() == 0)
            QCOMPARE(::access(QFile::encodeName(path).constData(), W_OK), 0);
        auto item = folder->GetItem(QStringLiteral("item"));
        // Attributes is a set of flags, so each is masked out by itself: the folder with mode 0555
        // has both ReadOnly and Directory.
        QCOMPARE(bool(item->Attributes() & ReadOnly), readOnly);
        QCOMPARE(bool(item->Attributes() & Directory), isFolder);
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }

    void deleteGoesToTheTrash() {
        QVERIFY(writeFile(root + QStringLiteral("/gone.txt"), "bye"));
        QDir(root).mkpath(QStringLiteral("tree/inner"));
        QVERIFY(writeFile(root + QStringLiteral("/tree/inner/deep.txt"), "deep"));
        // Delete without arguments means the trash; removal for good has to be asked for with
        // PermanentDelete.
        folder->GetFile(QStringLiteral("gone.txt"))->Delete();
        folder->GetItem(QStringLiteral("tree"))->Delete();
        QVERIFY(!QFile::exists(root + QStringLiteral("/gone.txt")));
        QVERIFY(!QFile::exists(root + QStringLiteral("/tree")));
        const QString listed = trashList(home->path());
        // trash-list prints the original paths, so this also shows that the trash recorded where
        // each item came from. Its output is printed if the check fails.
        QVERIFY2(listed.contains(root + QStringLiteral("/gone.txt")), qPrintable(listed));
        QVERIFY2(listed.contains(root + QStringLiteral("/tree")), qPrintable(listed));
        // The folder moves as a whole: tree is a single trash entry with its content still inside.
        QVERIFY(QFile::exists(home->dataHome() + QStringLiteral("/Trash/files/tree/inner/deep.txt")));
    }

    // Covers a link deleted by itself and links met inside a tree. outside is a folder beyond root
    // whose one file must survive both.
    void deleteNeverFollowsLinks() {
        const QString outside = home->makeFolder(QStringLiteral("outside%1").arg(root.right(1)));
        QVERIFY(writeFile(outside + QStringLiteral("/precious.txt"), "keep"));
        QVERIFY(QFile::link(outside, root + QStringLiteral("/link")));
        folder->GetItem(QStringLiteral("link"))->Delete();
        // isSymLink looks at the entry itself, whereas an exists check would follow the link and
        // answer for its target.
        QVERIFY(!QFileInfo(root + QStringLiteral("/link")).isSymLink());
        QVERIFY(QFile::exists(outside + QStringLiteral("/precious.txt")));
        // A permanent delete of a tree removes a link inside it, never what it points to.
        QDir(root).mkpath(QStringLiteral("tree/sub"));
        QVERIFY(writeFile(root + QStringLiteral("/tree/sub/own.txt"), "own"));
        QVERIFY(QFile::link(outside, root + QStringLiteral("/tree/sub/link")));
        // This link leads back to the top of the tree, so a delete that walked into links would go
        // round in circles.
        QVERIFY(QFile::link(root + QStringLiteral("/tree"), root + QStringLiteral("/tree/sub/loop")));
        folder->GetItem(QStringLiteral("tree"))->Delete(StorageDeleteOption::PermanentDelete);
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/tree")));
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
        // A permanent delete must leave no entry in the trash.
        QVERIFY(!trashList(home->path()).contains(root + QStringLiteral("/tree")));
    }

    // Where no trash can take a file, deleting it removes it for good: it lands nowhere else, not in
    // the working directory, not in a half-made trash.
    void deleteWithoutTrashIsPermanent_data() {
        QTest::addColumn<bool>("plainFile");
        QTest::newRow("the home trash is a plain file") << true;
        QTest::newRow("the home trash cannot be written") << false;
    }
    // Each row spoils the home trash in its own way, deletes a file, and then checks that the file
    // is gone and nothing was left in the places it might have landed.
    void deleteWithoutTrashIsPermanent() {
        QFETCH(bool, plainFile);
        if (!plainFile && ::geteuid() == 0)
            QSKIP("root writes through any mode bits");
        // A data home of this test's own, and a working directory to see that nothing lands there.
        const QString data = home->makeFolder(QStringLiteral("data%1").arg(serial));
        const QString trash = data + QStringLiteral("/Trash");
        if (plainFile) {
            QVERIFY(writeFile(trash, "not a folder"));
        } else {
            // Both trash folders exist, but info gets mode 0500, which allows no new entries. The
            // record of a deleted file cannot be written there, although files could still take
            // the file itself.
            QVERIFY(QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info")));
            ::chmod(QFile::encodeName(trash + QStringLiteral("/info")).constData(), 0500);
        }
        // The home trash is looked up below XDG_DATA_HOME, so this points the delete at the
        // spoiled one.
        const Testing::ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(data));
        const QString work = home->makeFolder(QStringLiteral("work%1").arg(serial));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        // A failing QVERIFY returns from the function at once; the guard restores the working
        // directory on that way out too, so later tests do not run in work.
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(writeFile(root + QStringLiteral("/victim.txt"), "x"));

        folder->GetFile(QStringLiteral("victim.txt"))->Delete();
        QVERIFY(!QFile::exists(root + QStringLiteral("/victim.txt")));
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QVERIFY(QDir(work).isEmpty(everything));
        if (plainFile) {
            QCOMPARE(TestSupport::readFile(trash), QByteArray("not a folder"));
        } else {
            ::chmod(QFile::encodeName(trash + QStringLiteral("/info")).constData(), 0755);
            // The file must not be left in files without a record in info, where trash tools could
            // not tell its origin.
            QVERIFY(QDir(trash + QStringLiteral("/files")).isEmpty(everything));
        }
        // Deleting for good does not turn into silent success: a file that was never there still
        // raises an error.
        QVERIFY_THROWS_EXCEPTION(IOException, StorageFile(root + QStringLiteral("/none"), root).Delete());
    }

    // A file on another volume goes into that volume's own trash, where the trash tools find it.
    void deleteOnAnotherVolumeUsesItsTrash() {
        // A tmpfs is a file system of its own, and a rename cannot cross from it into the home
        // trash.
        TestSupport::TmpfsMount volume(root + QStringLiteral("/volume"));
        if (!volume.mounted())
            QSKIP("mounting a tmpfs needs root");
        QDir(volume.path()).mkpath(QStringLiteral("docs"));
        QVERIFY(writeFile(volume.path() + QStringLiteral("/docs/away.txt"), "away"));
        const auto docs = StorageFolder::GetFolderFromPath(volume.path() + QStringLiteral("/docs"));
        docs->GetFile(QStringLiteral("away.txt"))->Delete();
        // The trash sits at the top of the volume and carries the user's id, for example .Trash-0
        // for root.
        const QString trash = volume.path() + QStringLiteral("/.Trash-%1").arg(::getuid());
        QCOMPARE(TestSupport::readFile(trash + QStringLiteral("/files/away.txt")), QByteArray("away"));
        const QByteArray info = TestSupport::readFile(trash + QStringLiteral("/info/away.txt.trashinfo"));
        // Path is relative to the top of the volume, docs/away.txt, so it holds wherever the
        // volume is mounted. The comparison stops before the date, which differs on each run.
        QVERIFY2(info.startsWith("[Trash Info]\nPath=docs/away.txt\nDeletionDate="), info.constData());
        QVERIFY(!QFile::exists(volume.path() + QStringLiteral("/docs/away.txt")));
    }

    void cancelledDeleteTouchesNothing() {
        QVERIFY(writeFile(root + QStringLiteral("/stay.txt"), "x"));
        CancellationTokenSource source;
        source.Cancel();
        // Only Delete receives the token; the lookup before it runs normally, so the exception
        // comes from the delete itself.
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 folder->GetFile(QStringLiteral("stay.txt"))->Delete(StorageDeleteOption::Default,
                                                                                     source.Token()));
        QVERIFY(QFile::exists(root + QStringLiteral("/stay.txt")));
    }
};

QTEST_GUILESS_MAIN(StorageItemTest)
#include "StorageItem_test.moc"
