/*
 * Runs local file items against real files and checks both what a call returns and what is left on
 * disk afterwards. Each test works in a fresh folder below one temporary home, wraps it with
 * localFolder and mostly reaches the children through GetListing, by position, so the tests depend
 * on listings coming back in name order. Two kinds of refusal are kept apart: null or false where
 * an operation does not apply, and an exception where a name is taken or invalid. A test that
 * expects a refusal usually goes on to compare the folder's content, since the call must also have
 * changed nothing.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Errors.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ClientTransfers.h"
#include "support/ErrorText.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

using namespace Corvane::LIB::FileEngine;
using namespace Platform;
using namespace Platform::Storage;
using TestSupport::FakeFileItem;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Keeps the order of the listing, so comparing the result checks the sorting as well as the names.
QStringList texts(const FileListing &listing) {
    QStringList out;
    for (const auto &item : listing)
        out << item->Text();
    return out;
}

// Builds a new item on each call, so nothing an earlier item remembered about the folder can reach
// the next listing.
std::shared_ptr<FileItemBaseLocal> localFolder(const QString &path) {
    return std::make_shared<FileItemBaseLocal>(StorageFolder::GetFolderFromPath(path));
}

// Cancels its source once it has wrapped a given number of children: a cancel that arrives while a
// listing is under way, between two pages.
class CancellingFolder : public FileItemBaseLocal {
public:
    // The source is held by reference and must outlive the folder; after counts children from 1.
    CancellingFolder(StorageItemPtr item, CancellationTokenSource &source, int after)
        : FileItemBaseLocal(std::move(item)), source(source), after(after) {}
    // Goes on counting after the cancel, which lets the test see how much of the page was still
    // handled.
    int wrapped = 0;

protected:
    // Called for each child the listing wraps. The counter goes up before the comparison, so with
    // after = 150 the cancel fires on the 150th child, and that child is still wrapped and
    // returned like the others.
    FileItemPtr createNewInstance(const StorageItemPtr &child) override {
        if (++wrapped == after)
            source.Cancel();
        return FileItemBaseLocal::createNewInstance(child);
    }

private:
    CancellationTokenSource &source;
    const int after;
};

} // namespace

// QtTest runs initTestCase once and init before every test function and every data row. The
// temporary home lives as long as this object, so all case folders stay until the end of the run.
class FileItemBaseLocalTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    QString dir; // a fresh folder for each test
    // Never reset, so no two tests or data rows share a folder name; folderLinkLoop also uses it
    // to name its second folder.
    int serial = 0;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    // The increment comes first, so the first test gets case1.
    void init() { dir = home->makeFolder(QStringLiteral("case%1").arg(++serial)); }

    // Both constructors refuse a missing argument at once: the first a null storage item, the
    // second a missing name even though the storage item is good.
    void nullItemIsRefused() {
        QCOMPARE(TestSupport::messageOf<ArgumentNullException>([] { FileItemBaseLocal item(nullptr); }),
                 QStringLiteral("Value cannot be null. (Parameter 'FileItemAbs::<ctor> - Given item is null.')"));
        // Caught by hand because the parameter name is compared, not just the type of the
        // exception. QFAIL is reached only if the constructor returned normally.
        try {
            FileItemBaseLocal root(StorageFolder::GetFolderFromPath(dir), std::nullopt);
            QFAIL("no error");
        } catch (const ArgumentNullException &e) {
            QCOMPARE(e.paramName(), QStringLiteral("FileItemLocal::<ctor> - Given name is null."));
        }
    }

    void propertiesOfFilesAndFolders() {
        // The upper-case extension checks that the icon is found whatever the case, while the name
        // keeps its spelling.
        QVERIFY(writeFile(dir + QStringLiteral("/Photo.JPG"), QByteArray(1234, 'x')));
        QDir(dir).mkdir(QStringLiteral("sub"));
        auto listing = localFolder(dir)->GetListing({});
        QVERIFY(listing);
        QCOMPARE(texts(*listing), (QStringList{QStringLiteral("Photo.JPG"), QStringLiteral("sub")}));
        const FileItemPtr photo = listing->at(0), sub = listing->at(1);
        QVERIFY(!photo->IsRoot() && !photo->IsPath());
        QCOMPARE(photo->Name(), QStringLiteral("Photo.JPG"));
        QCOMPARE(photo->Icon(), QStringLiteral("image"));
        QCOMPARE(photo->Size(), int64_t(1234));
        QCOMPARE(photo->Modified(), QFileInfo(dir + QStringLiteral("/Photo.JPG")).lastModified());
        // The URI ends in a slash for a file too; the path of the storage item further down does
        // not.
        QCOMPARE(photo->URI(), dir + QStringLiteral("/Photo.JPG/"));
        QCOMPARE(photo->Attrib(), QStringLiteral("read-write"));
        // These flags do not tell a file from a folder. A file reports that it can create entries,
        // yet the three calls below return null, so callers have to check the result as well.
        QVERIFY(photo->CanCreateFolder() && photo->CanCreateFile() && photo->CanDelete() && photo->CanRename());
        QVERIFY(!photo->GetListing({}));
        QVERIFY(!photo->CreateFolder({}, QStringLiteral("x"), {}));
        QVERIFY(!photo->CreateFile({}, FakeFileItem::file(QStringLiteral("x.txt"))));
        // any_cast needs the exact stored type, here a pointer to the base StorageItem; asking for
        // a pointer to a derived class would throw.
        auto storage = std::any_cast<std::shared_ptr<StorageItem>>(photo->SystemItem());
        QCOMPARE(storage->Path(), dir + QStringLiteral("/Photo.JPG"));
        QVERIFY(sub->IsPath());
        QCOMPARE(sub->Icon(), QStringLiteral("path"));
        // The counterpart of the file's null listing: a folder has no streams, and asking for one
        // gives null instead of an exception.
        QVERIFY(!sub->openForRead({}) && !sub->openToWrite({}));
        QVERIFY(photo->Exists({}) && sub->Exists({}));
        QVERIFY(!localFolder(dir)->Exists({})); // a folder that is its own root has no parent to look in
    }

    void readsAndWrites() {
        auto folder = localFolder(dir);
        // The given item supplies the name of the new file; the content comes later through the
        // stream.
        auto created = folder->CreateFile({}, FakeFileItem::file(QStringLiteral("copy.bin")));
        QVERIFY(created);
        QVERIFY(std::dynamic_pointer_cast<FileItemBaseLocal>(created));
        {
            // The writer is disposed and released before the file is opened again, so the read
            // below sees a finished file.
            auto writer = created->openToWrite({});
            TestSupport::writeAll(*writer, "payload");
            writer->Dispose();
        }
        QCOMPARE(TestSupport::readAll(*created->openForRead({})), QByteArray("payload"));
        // A copy that failed half-way leaves nothing behind.
        auto partial = folder->CreateFile({}, FakeFileItem::file(QStringLiteral("partial.bin")));
        // Abandon takes the place of Dispose here and marks the write as failed. The file is
        // looked for after the writer is released, when any cleanup tied to its lifetime has run
        // too.
        auto writer = partial->openToWrite({});
        const QByteArray half(100, 'h');
        writer->Write(&half, 0, half.size());
        writer->Abandon();
        writer.reset();
        QVERIFY(!QFile::exists(dir + QStringLiteral("/partial.bin")));
    }

    void pagedListingOfManyEntries() {
        // The number is padded to three digits so that name order equals number order: f002 comes
        // before f010. This is what makes f000 first and f249 last.
        for (int i = 0; i < 250; ++i)
            QVERIFY(writeFile(dir + QStringLiteral("/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x"));
        auto listing = localFolder(dir)->GetListing({});
        QCOMPARE(listing->size(), 250);
        QCOMPARE(listing->first()->Name(), QStringLiteral("f000.txt"));
        QCOMPARE(listing->last()->Name(), QStringLiteral("f249.txt"));
        // The counts below rest on this page size: 250 entries make pages of 100, 100 and 50.
        QCOMPARE(FileItemBase::ITEMS_PER_LOOP, 100u);

        // Cancelled while the second page is handled: that page is kept, the third never asked for.
        CancellationTokenSource source;
        // The 150th child lies in the second page, which holds children 101 to 200. The rest of
        // that page is still wrapped, so 200 items come back and the last one is f199.
        auto cancelling = std::make_shared<CancellingFolder>(StorageFolder::GetFolderFromPath(dir), source, 150);
        auto partial = cancelling->GetListing(source.Token());
        QVERIFY(partial);
        QCOMPARE(partial->size(), 200);
        QCOMPARE(cancelling->wrapped, 200);
        QCOMPARE(partial->last()->Name(), QStringLiteral("f199.txt"));

        // Cancelled before it starts: an empty listing, never null.
        auto empty = localFolder(dir)->GetListing(source.Token());
        // The source is still cancelled from the step above, so this listing starts with a
        // cancelled token.
        QVERIFY(empty && empty->isEmpty());
    }

    // Creating on a name that is taken raises an error and leaves the old entry as it was, for
    // files and folders alike.
    void createFileNeverReplaces() {
        QVERIFY(writeFile(dir + QStringLiteral("/report.txt"), "old content"));
        auto folder = localFolder(dir);
        QVERIFY_THROWS_EXCEPTION(IOException, folder->CreateFile({}, FakeFileItem::file(QStringLiteral("report.txt"))));
        QCOMPARE(readFile(dir + QStringLiteral("/report.txt")), QByteArray("old content"));
        // Hidden files are included so that a temporary file left by the refused creation would
        // show up.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.txt")});
        QVERIFY(!folder->CreateFile({}, nullptr));
        // Folders too: an existing one is an error, not a second folder.
        QVERIFY(folder->CreateFolder({}, QStringLiteral("docs"), {}));
        QVERIFY_THROWS_EXCEPTION(IOException, folder->CreateFolder({}, QStringLiteral("docs"), {}));
        // A missing name and an empty one are both answered with null, unlike a taken name, which
        // throws.
        QVERIFY(!folder->CreateFolder({}, std::nullopt, {}));
        QVERIFY(!folder->CreateFolder({}, QString(), {}));
    }

    void renameNeverReplaces() {
        QVERIFY(writeFile(dir + QStringLiteral("/a.txt"), "content of a"));
        QVERIFY(writeFile(dir + QStringLiteral("/b.txt"), "content of b"));
        auto listing = localFolder(dir)->GetListing({});
        const FileItemPtr a = listing->at(0);
        // The target exists, so the rename must fail before either file is touched; both contents
        // are compared afterwards because a plain POSIX rename would silently replace b.txt.
        QVERIFY_THROWS_EXCEPTION(IOException, a->Rename({}, QStringLiteral("b.txt")));
        QCOMPARE(readFile(dir + QStringLiteral("/a.txt")), QByteArray("content of a"));
        QCOMPARE(readFile(dir + QStringLiteral("/b.txt")), QByteArray("content of b"));
        QVERIFY(!a->Rename({}, QString()));
        QVERIFY(a->Rename({}, QStringLiteral("c.txt")));
        // The same item object follows the rename and can be used on under its new name.
        QCOMPARE(a->Name(), QStringLiteral("c.txt"));
        QCOMPARE(readFile(dir + QStringLiteral("/c.txt")), QByteArray("content of a"));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/a.txt")));
    }

    // A name from anywhere (a device listing, a contact, the user) names one entry of the folder or
    // nothing: the item fails with the storage's clear error and nothing outside the folder changes.
    void namesThatAreNoNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("a/b");
        // This name and the absolute one would both end up as "escaped" in the home folder, which
        // is why the test watches that folder as well.
        QTest::newRow("parent path") << QStringLiteral("../escaped");
        QTest::newRow("absolute") << home->path() + QStringLiteral("/escaped");
        // A QString can hold a nul character, but C file functions stop at it and would see just
        // "a", which is an existing folder in this test.
        QTest::newRow("nul") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("only slash") << QStringLiteral("/");
    }
    void namesThatAreNoNames() {
        QFETCH(QString, name);
        QVERIFY(writeFile(dir + QStringLiteral("/keep.txt"), "kept"));
        // With this folder in place, "a/b" would have a valid parent and could be created if the
        // slash were let through.
        QDir(dir).mkdir(QStringLiteral("a"));
        auto folder = localFolder(dir);
        // Both snapshots are taken after the setup, so any difference at the end comes from the
        // three refused calls.
        const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList parentBefore = QDir(home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString expected = QStringLiteral("is not a valid name for a file or folder.");
        // Just the end of the message is compared, since its beginning may differ from row to row.
        QVERIFY(TestSupport::messageOf<ArgumentException>([&] { folder->CreateFile({}, FakeFileItem::file(name)); })
                    .endsWith(expected));
        QVERIFY(TestSupport::messageOf<ArgumentException>([&] { folder->CreateFolder({}, name, {}); })
                    .endsWith(expected));
        // Position 1, because the folder "a" sorts before keep.txt.
        const FileItemPtr keep = folder->GetListing({})->at(1);
        QCOMPARE(keep->Name(), QStringLiteral("keep.txt"));
        QVERIFY(TestSupport::messageOf<ArgumentException>([&] { keep->Rename({}, name); }).endsWith(expected));
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QCOMPARE(QDir(home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), parentBefore);
        QVERIFY(!QFile::exists(home->path() + QStringLiteral("/escaped")));
        QCOMPARE(readFile(dir + QStringLiteral("/keep.txt")), QByteArray("kept"));
    }

    // The operations differ on an empty name: CreateFolder gives null and Rename false, but
    // CreateFile throws, as it does for other invalid names.
    void emptyNames() {
        auto folder = localFolder(dir);
        QVERIFY(writeFile(dir + QStringLiteral("/keep.txt"), "kept"));
        QVERIFY(!folder->CreateFolder({}, QString(), {}));
        QVERIFY(!folder->GetListing({})->at(0)->Rename({}, QString()));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, folder->CreateFile({}, FakeFileItem::file(QString())));
    }

    // The mode bits decide, also for root, who may write anyway.
    void readOnlyFromTheModeBits() {
        QVERIFY(writeFile(dir + QStringLiteral("/locked.txt"), "x"));
        QVERIFY(writeFile(dir + QStringLiteral("/open.txt"), "x"));
        QDir(dir).mkdir(QStringLiteral("locked-folder"));
        ::chmod(QFile::encodeName(dir + QStringLiteral("/locked.txt")).constData(), 0444);
        ::chmod(QFile::encodeName(dir + QStringLiteral("/locked-folder")).constData(), 0555);
        // Listed after the modes are set, because a listed item keeps what the listing saw.
        auto listing = localFolder(dir)->GetListing({});
        // Folders and files are sorted together; "locked-folder" comes first because a hyphen
        // sorts before a dot.
        QCOMPARE(texts(*listing), (QStringList{QStringLiteral("locked-folder"), QStringLiteral("locked.txt"),
                                               QStringLiteral("open.txt")}));
        QCOMPARE(listing->at(0)->Attrib(), QStringLiteral("read-only"));
        QCOMPARE(listing->at(1)->Attrib(), QStringLiteral("read-only"));
        QCOMPARE(listing->at(2)->Attrib(), QStringLiteral("read-write"));
        ::chmod(QFile::encodeName(dir + QStringLiteral("/locked-folder")).constData(), 0755);
    }

    void deleteGoesToTheTrash() {
        if (QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty())
            QSKIP("trash-list (trash-cli) is not installed");
        QVERIFY(writeFile(dir + QStringLiteral("/unwanted.txt"), "bye"));
        QDir(dir).mkpath(QStringLiteral("old-folder/inner"));
        auto listing = localFolder(dir)->GetListing({});
        // Position 0 is old-folder, which is not empty, so a whole tree has to move in one call.
        QVERIFY(listing->at(0)->Delete({}));
        QVERIFY(listing->at(1)->Delete({}));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/old-folder")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/unwanted.txt")));
        // trash-list is run with the temporary home, so it shows the trash these items went to. It
        // prints original paths, which is what the checks below look for.
        const QString out = TestSupport::runProgram(QStringLiteral("trash-list"), {}, home->path()).out;
        QVERIFY2(out.contains(dir + QStringLiteral("/unwanted.txt")), qPrintable(out));
        QVERIFY2(out.contains(dir + QStringLiteral("/old-folder")), qPrintable(out));
        // An item that is gone already is not deleted: false, no error.
        QVERIFY(!listing->at(0)->Delete({}));
        QVERIFY(!listing->at(0)->Exists({}));
    }

    // A link to a folder is an entry of its own, never walked into: a loop ends, and deleting the
    // folder holding a link leaves what the link points at alone.
    void folderLinkLoop() {
        QDir(dir).mkpath(QStringLiteral("loop"));
        QVERIFY(writeFile(dir + QStringLiteral("/loop/file.txt"), "x"));
        // The link points at the folder that holds it, so a walk that followed links would go down
        // loop/again/again without end.
        QVERIFY(QFile::link(dir + QStringLiteral("/loop"), dir + QStringLiteral("/loop/again")));
        const QString outside = home->makeFolder(QStringLiteral("outside%1").arg(serial));
        QVERIFY(writeFile(outside + QStringLiteral("/precious.txt"), "precious"));
        QVERIFY(QFile::link(outside, dir + QStringLiteral("/loop/away")));
        auto loop = localFolder(dir)->GetListing({})->at(0);
        auto listing = loop->GetListing({});
        QCOMPARE(texts(*listing), (QStringList{QStringLiteral("again"), QStringLiteral("away"), QStringLiteral("file.txt")}));
        // The link's target is a folder, yet the item does not count as one and therefore gives no
        // listing.
        QVERIFY(!listing->at(0)->IsPath());
        QVERIFY(!listing->at(0)->GetListing({}));
        QVERIFY(loop->Delete({}));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/loop")));
        // The link "away" went with its folder, while the file behind it has to be still there.
        QCOMPARE(readFile(outside + QStringLiteral("/precious.txt")), QByteArray("precious"));
    }

    // A plain open of a fifo for reading blocks until some process opens the other end. The item
    // must refuse it instead, or the calling thread would hang.
    void readingAFifoFailsAtOnce() {
        const QString fifo = dir + QStringLiteral("/pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        auto listing = localFolder(dir)->GetListing({});
        QCOMPARE(listing->size(), 1);
        const FileItemPtr pipe = listing->at(0);
        QVERIFY(!pipe->IsPath());
        QElapsedTimer timer;
        timer.start();
        const QString message = TestSupport::messageOf<IOException>([&] { pipe->openForRead({}); });
        QVERIFY2(message.endsWith(QStringLiteral("it is not a regular file.")), qPrintable(message));
        QVERIFY_THROWS_EXCEPTION(IOException, pipe->openToWrite({}));
        // The timer covers both the read and the write attempt.
        QVERIFY(timer.elapsed() < 2000);
    }

    // Read once and kept, also when the read fails: the views ask on the UI thread. Items that come
    // from elsewhere than a folder listing (dropped in, made by a copy) look when first asked.
    void propertiesOfAVanishedFileAreCachedAsNone() {
        QVERIFY(writeFile(dir + QStringLiteral("/gone.txt"), "12345"));
        QVERIFY(writeFile(dir + QStringLiteral("/kept.txt"), "12345"));
        const FileItemPtr gone =
            std::make_shared<FileItemBaseLocal>(StorageFile::GetFileFromPath(dir + QStringLiteral("/gone.txt")));
        const FileItemPtr kept =
            std::make_shared<FileItemBaseLocal>(StorageFile::GetFileFromPath(dir + QStringLiteral("/kept.txt")));
        // Taken while both files still exist; position 0 is gone.txt, the same file that the item
        // gone points at.
        const FileItemPtr listed = localFolder(dir)->GetListing({})->at(0);
        // This first question stores the size before the file is removed. The item gone is
        // deliberately not asked yet, so its first look finds nothing.
        QCOMPARE(kept->Size(), int64_t(5));
        QVERIFY(QFile::remove(dir + QStringLiteral("/gone.txt")));
        QVERIFY(QFile::remove(dir + QStringLiteral("/kept.txt")));
        // A size of -1 and the minimum date stand for properties that could not be read.
        QCOMPARE(gone->Size(), int64_t(-1));
        QCOMPARE(gone->Modified(), FileItem::MinimumDate());
        // The new file has 10 bytes, so a second look at the disk would show as 10 in place of -1.
        QVERIFY(writeFile(dir + QStringLiteral("/gone.txt"), "back again"));
        QCOMPARE(gone->Size(), int64_t(-1)); // asked once per item
        QCOMPARE(gone->Modified(), FileItem::MinimumDate());
        QCOMPARE(kept->Size(), int64_t(5));
        QCOMPARE(gone->Attrib(), QStringLiteral("read-write"));
        // A listed item brings what the listing saw: no second look at the file.
        QCOMPARE(listed->Size(), int64_t(5));
    }

    // The UI thread and an operation's thread asking at once fetch the properties once.
    void concurrentFirstReads() {
        QVERIFY(writeFile(dir + QStringLiteral("/shared.txt"), "abc"));
        const FileItemPtr item = localFolder(dir)->GetListing({})->at(0);
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                // Counted instead of checked with QCOMPARE, which would merely return from the
                // lambda; the atomic counter is compared on the test's own thread.
                if (item->Size() != 3)
                    ++wrong;
            });
        // The lambdas refer to local variables, so every thread has to end before this function
        // returns.
        for (auto &t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }
};

// Runs without a GUI, so no display is needed. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(FileItemBaseLocalTest)
#include "FileItemBaseLocal_test.moc"
