/*
 * Exercises listing, creating, renaming and looking up storage items against a real directory.
 * makeHome runs once, then makeCaseFolder runs before each test and each data row. The tests act
 * through folder, with root as the path of the same directory, and check the outcome on disk with
 * Qt or lstat wherever the returned items alone would not prove it. Refusals are checked by
 * exception type: ArgumentException for a name that cannot be used, IOException for a clash or a
 * missing or unsuitable entry, OperationCanceledException for a cancelled token.
 */
#include <QtTest>

#include <sys/stat.h>

#include "Platform/Errors.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/FolderCase.h"
#include "support/LocalFiles.h"

using namespace Platform;
using namespace Platform::Storage;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Uses lstat, so for a symbolic link the number is that of the link itself and not of its target.
ino_t inodeOf(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

} // namespace

// moc needs QObject to be the first base class.
class StorageFolderTest : public QObject, TestSupport::FolderCase {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { makeHome(); }
    // Qt Test calls this before each data row too. The tests count on an empty folder: uniqueNames
    // expects the plain name to be free in each row, and replaceExistingSwapsTheEntry counts all
    // files in root.
    void init() { makeCaseFolder(); }

    // Walks the folder as a caller would, moving start on by the size of each page, and changes
    // the directory in the middle of the walk.
    void pagesOverOneSnapshot() {
        // The numbers are padded to three digits, f000 to f249, so that order by name is also
        // order by number and f249 falls on the last page.
        for (int i = 0; i < 250; ++i)
            QVERIFY(writeFile(QStringLiteral("%1/f%2").arg(root).arg(i, 3, 10, QLatin1Char('0')), "x"));
        QSet<QString> seen;
        uint32_t start = 0;
        QList<int> sizes;
        // The walk ends at an empty page, not at a short one: start goes 0, 100, 200, 250, and the
        // request at 250 returns nothing.
        for (;;) {
            auto page = folder->GetItems(start, 100);
            sizes.append(int(page.size()));
            if (page.empty())
                break;
            for (const auto &item : page) {
                QVERIFY(item->IsFile());
                QVERIFY(!seen.contains(item->Name()));
                seen.insert(item->Name());
            }
            // Changes after the first page do not reach the pages of this walk.
            if (start == 0) {
                // a-late sorts before f000. If the second page came from a fresh listing,
                // everything would move up by one, index 100 would be f099 again, and the check
                // for names already seen would fail.
                QVERIFY(writeFile(root + QStringLiteral("/a-late"), "x"));
                // f249 belongs to the third page, so it must still be returned although it is no
                // longer on disk.
                QFile::remove(root + QStringLiteral("/f249"));
            }
            start += uint32_t(page.size());
        }
        QCOMPARE(sizes, (QList<int>{100, 100, 50, 0}));
        QCOMPARE(seen.size(), 250);
        QVERIFY(seen.contains(QStringLiteral("f249")));
        QVERIFY(!seen.contains(QStringLiteral("a-late")));
        // A new walk starts with a new snapshot.
        auto again = folder->GetItems(0, 1000);
        // Still 250: one file was added and one removed since the first snapshot.
        QCOMPARE(int(again.size()), 250);
        QCOMPARE(again.front()->Name(), QStringLiteral("a-late"));
        // A start beyond the end gives an empty page, not an exception.
        QVERIFY(folder->GetItems(5000, 100).empty());
    }

    void failIfExistsNeverReplaces() {
        QVERIFY(writeFile(root + QStringLiteral("/doc.txt"), "old content"));
        QDir(root).mkdir(QStringLiteral("sub"));
        QVERIFY_THROWS_EXCEPTION(IOException,
                                 folder->CreateFile(QStringLiteral("doc.txt"), CreationCollisionOption::FailIfExists));
        // Files and folders share one set of names, so an existing folder blocks a new file as
        // well.
        QVERIFY_THROWS_EXCEPTION(IOException,
                                 folder->CreateFile(QStringLiteral("sub"), CreationCollisionOption::FailIfExists));
        QVERIFY_THROWS_EXCEPTION(IOException,
                                 folder->CreateFolder(QStringLiteral("sub"), CreationCollisionOption::FailIfExists));
        // Reading the content back shows that the refused call did not empty the file before it
        // threw.
        QCOMPARE(readFile(root + QStringLiteral("/doc.txt")), QByteArray("old content"));
        auto created = folder->CreateFile(QStringLiteral("new.txt"), CreationCollisionOption::FailIfExists);
        QCOMPARE(created->Name(), QStringLiteral("new.txt"));
        QCOMPARE(created->Path(), root + QStringLiteral("/new.txt"));
        QVERIFY(QFileInfo(created->Path()).isFile());
        auto sub = folder->CreateFolder(QStringLiteral("made"), CreationCollisionOption::FailIfExists);
        QVERIFY(sub->IsFolder());
        QVERIFY(QFileInfo(root + QStringLiteral("/made")).isDir());
    }

    // The counter starts at 2 and goes before the extension, after a space. Each row lists the
    // names that three creations in a row must return.
    void uniqueNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("extension") << "report.txt"
                                   << QStringList{"report.txt", "report (2).txt", "report (3).txt"};
        QTest::newRow("no extension") << "notes" << QStringList{"notes", "notes (2)", "notes (3)"};
        // A dot at the very start begins no extension, so the counter goes at the end.
        QTest::newRow("leading dot") << ".profile" << QStringList{".profile", ".profile (2)", ".profile (3)"};
        // Only the last dot splits the name: a.tar.gz becomes a.tar and .gz, with the counter
        // between them.
        QTest::newRow("two dots") << "a.tar.gz" << QStringList{"a.tar.gz", "a.tar (2).gz", "a.tar (3).gz"};
    }
    // Asks for the same name three times, first for files and then for folders. Folder names are
    // split like file names, so a folder report.txt is followed by report (2).txt.
    void uniqueNames() {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QStringList files, folders;
        for (int i = 0; i < 3; ++i)
            files << folder->CreateFile(name, CreationCollisionOption::GenerateUniqueName)->Name();
        QCOMPARE(files, expected);
        // The files above already hold these names in folder, so the folders need a parent of
        // their own to start from the plain name.
        auto sub = folder->CreateFolder(QStringLiteral("dirs"), CreationCollisionOption::FailIfExists);
        for (int i = 0; i < 3; ++i)
            folders << sub->CreateFolder(name, CreationCollisionOption::GenerateUniqueName)->Name();
        QCOMPARE(folders, expected);
    }

    void replaceExistingSwapsTheEntry() {
        const QString path = root + QStringLiteral("/workspace.xml");
        QVERIFY(writeFile(path, "previous text"));
        ino_t before = inodeOf(path);
        auto file = folder->CreateFile(QStringLiteral("workspace.xml"), CreationCollisionOption::ReplaceExisting);
        QCOMPARE(file->Path(), path);
        QCOMPARE(readFile(path), QByteArray());
        // An empty file could also come from truncating the old one in place. A different inode
        // shows that a new file took over the name.
        QVERIFY(inodeOf(path) != before);
        // A link in the file's place is replaced, its target untouched.
        QVERIFY(writeFile(root + QStringLiteral("/target"), "keep"));
        QVERIFY(QFile::link(root + QStringLiteral("/target"), root + QStringLiteral("/linked")));
        // Opening this name for writing would go through the link and empty target.
        folder->CreateFile(QStringLiteral("linked"), CreationCollisionOption::ReplaceExisting);
        QCOMPARE(readFile(root + QStringLiteral("/target")), QByteArray("keep"));
        // With this the folder holds three regular files: workspace.xml, target and linked. The
        // count below relies on it.
        QVERIFY(!QFileInfo(root + QStringLiteral("/linked")).isSymLink());
        // No temporary file stays behind.
        QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
        // A folder is never replaced by a file.
        QDir(root).mkdir(QStringLiteral("dir"));
        QVERIFY_THROWS_EXCEPTION(IOException,
                                 folder->CreateFile(QStringLiteral("dir"), CreationCollisionOption::ReplaceExisting));
        QVERIFY(QFileInfo(root + QStringLiteral("/dir")).isDir());
    }

    void renameNeverReplaces() {
        QVERIFY(writeFile(root + QStringLiteral("/a.txt"), "A"));
        QVERIFY(writeFile(root + QStringLiteral("/b.txt"), "B"));
        auto a = folder->GetFile(QStringLiteral("a.txt"));
        QVERIFY_THROWS_EXCEPTION(IOException, a->Rename(QStringLiteral("b.txt")));
        QCOMPARE(readFile(root + QStringLiteral("/b.txt")), QByteArray("B"));
        QCOMPARE(readFile(root + QStringLiteral("/a.txt")), QByteArray("A"));
        // A refused rename must leave the object as it was too, or it would point at the other
        // file from now on.
        QCOMPARE(a->Name(), QStringLiteral("a.txt"));
        a->Rename(QStringLiteral("a.txt")); // its own name: nothing to do
        a->Rename(QStringLiteral("c.txt"));
        // The same object follows the file to its new name, so callers need not look it up again.
        QCOMPARE(a->Name(), QStringLiteral("c.txt"));
        QCOMPARE(readFile(root + QStringLiteral("/c.txt")), QByteArray("A"));
        QVERIFY(!QFile::exists(root + QStringLiteral("/a.txt")));
        auto sub = folder->CreateFolder(QStringLiteral("sub"), CreationCollisionOption::FailIfExists);
        // A file in the way stops the rename of a folder just as it stops that of a file.
        QVERIFY_THROWS_EXCEPTION(IOException, sub->Rename(QStringLiteral("b.txt")));
        sub->Rename(QStringLiteral("sub2"));
        QVERIFY(QFileInfo(root + QStringLiteral("/sub2")).isDir());
    }

    void namesNeverBecomePaths_data() {
        QTest::addColumn<QString>("name");
        // Joined to the folder's path, an empty name would mean the folder itself.
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash") << "/";
        QTest::newRow("inner slash") << "a/b";
        QTest::newRow("climbing") << "../escaped";
        // Data functions run before init, so this row builds on home, which initTestCase has
        // already made, and not on root.
        QTest::newRow("absolute") << home->path() + QStringLiteral("/escaped");
        // A QString carries a NUL like any other character, but a C path ends at it: a system call
        // would act on a instead.
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    }
    // Each way of passing a name must refuse it before touching the disk. victim serves as the
    // item to rename and is the only entry allowed to be there at the end.
    void namesNeverBecomePaths() {
        QFETCH(QString, name);
        QVERIFY(writeFile(root + QStringLiteral("/victim"), "v"));
        auto victim = folder->GetFile(QStringLiteral("victim"));
        for (auto option : {CreationCollisionOption::FailIfExists, CreationCollisionOption::GenerateUniqueName,
                            CreationCollisionOption::ReplaceExisting})
            QVERIFY_THROWS_EXCEPTION(ArgumentException, folder->CreateFile(name, option));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, folder->CreateFolder(name, CreationCollisionOption::FailIfExists));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, folder->GetFile(name));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, folder->GetItem(name));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, victim->Rename(name));
        // The macro above only checks the type of the exception, so the call is made again to read
        // its message.
        try {
            victim->Rename(name);
        } catch (const ArgumentException &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("StorageItem::Rename - ")), qPrintable(e.message()));
            // Matters for the nul row, whose name contains the character: the message must not
            // carry it on.
            QVERIFY(!e.message().contains(QChar(0)));
        }
        QCOMPARE(victim->Name(), QStringLiteral("victim"));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("victim")});
        QVERIFY(!QFile::exists(home->path() + QStringLiteral("/escaped")));
    }

    // The temporary file of a write not named yet (where a file system has no unnamed files) is no
    // item of its folder.
    void temporaryFilesAreNotListed() {
        QVERIFY(writeFile(root + QStringLiteral("/.report.txt.0123456789abcdef.tmp"), "part"));
        // A leading dot and the ending .tmp are not enough to be left out. Without the part of
        // sixteen hex digits this is an ordinary file and stays listed.
        QVERIFY(writeFile(root + QStringLiteral("/.report.txt.tmp"), "mine"));
        const auto listed = folder->GetItems(0, 100);
        QCOMPARE(int(listed.size()), 1);
        QCOMPARE(listed[0]->Name(), QStringLiteral(".report.txt.tmp"));
    }

    void itemsAndParents() {
        QDir(root).mkpath(QStringLiteral("a/b"));
        QVERIFY(writeFile(root + QStringLiteral("/a/b/f.txt"), "f"));
        QVERIFY(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/link-to-a")));
        auto a = std::dynamic_pointer_cast<StorageFolder>(folder->GetItem(QStringLiteral("a")));
        QVERIFY(a);
        auto link = folder->GetItem(QStringLiteral("link-to-a"));
        QVERIFY(link->IsFile()); // a link is an item of its own, not a folder to walk into
        auto b = std::dynamic_pointer_cast<StorageFolder>(a->GetItem(QStringLiteral("b")));
        auto f = b->GetFile(QStringLiteral("f.txt"));
        QVERIFY_THROWS_EXCEPTION(IOException, b->GetFile(QStringLiteral("missing")));
        // b exists but is a folder, and GetFile does not return it as a file.
        QVERIFY_THROWS_EXCEPTION(IOException, a->GetFile(QStringLiteral("b")));
        auto up1 = f->GetParent();
        QCOMPARE(up1->Path(), root + QStringLiteral("/a/b"));
        // The two were reached by different ways, up1 upwards from the file and b downwards from
        // folder, and must still compare equal.
        QVERIFY(up1->IsEqual(b));
        auto up3 = up1->GetParent()->GetParent();
        QCOMPARE(up3->Path(), root);
        QVERIFY(up3->IsEqual(folder));
        // GetParent returns null here although the directory has a parent on disk, so a caller
        // climbing up must expect null.
        QVERIFY(!up3->GetParent()); // the root the items were reached from
        QVERIFY(!folder->GetParent());
        QVERIFY(!a->IsEqual(b));
        // A folder reports size 0, not the size its directory entry has on disk.
        QCOMPARE(folder->GetBasicProperties().Size, uint64_t(0));
        QCOMPARE(f->GetBasicProperties().Size, uint64_t(1));
        QVERIFY(f->GetBasicProperties().DateModified.isValid());
        // A listing hands its items what it read of them; an item looked up by name brings nothing.
        QVERIFY(!f->ListedProperties());
        const auto listed = b->GetItems(0, 100);
        QCOMPARE(int(listed.size()), 1);
        QVERIFY(listed[0]->ListedProperties());
        QCOMPARE(listed[0]->ListedProperties()->Size, uint64_t(1));
        // The date from the listing must equal the one read separately, so that either can stand
        // in for the other.
        QCOMPARE(listed[0]->ListedProperties()->DateModified, f->GetBasicProperties().DateModified);
        CancellationTokenSource source;
        // The token is cancelled before the calls start, so they must notice it before doing any
        // work; the check for x below shows that nothing was created.
        source.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, folder->GetItems(0, 100, source.Token()));
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 folder->CreateFile(QStringLiteral("x"), CreationCollisionOption::FailIfExists,
                                                    source.Token()));
        QVERIFY(!QFile::exists(root + QStringLiteral("/x")));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(StorageFolderTest)
#include "StorageFolder_test.moc"
