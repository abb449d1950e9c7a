/*
 * Checks the picture, music and video libraries, each a virtual folder that shows the matching
 * files of a whole folder tree as one flat list. All three folders in the temporary home get the
 * same mixed content, so every library has to pick out its own kind. Each test makes its library
 * root anew and shares just the home with the others. Files that a test creates are deleted again,
 * and results are checked both through the items and on disk.
 */
#include <QtTest>

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemVirtualImage.h"
#include "LIB/FileEngine/FileItemVirtualMusic.h"
#include "LIB/FileEngine/FileItemVirtualVideo.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/LocalSettings.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/TempHome.h"

using namespace Corvane::LIB::FileEngine;
using Corvane::LIB::Extension::StringEx;
using TestSupport::FakeFileItem;
using TestSupport::writeFile;

namespace {

// Any kind other than "pictures" and "music" gives the video library.
std::shared_ptr<FileItemVirtual> library(const QString &kind) {
    if (kind == QLatin1String("pictures"))
        return std::make_shared<FileItemVirtualImage>();
    if (kind == QLatin1String("music"))
        return std::make_shared<FileItemVirtualMusic>();
    return std::make_shared<FileItemVirtualVideo>();
}

} // namespace

class FileItemVirtualTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        // Every library holds files of every kind, some deep down, and a folder link back to its top.
        for (const char *folder : {"Pictures", "Music", "Videos"}) {
            const QString top = home->path() + u'/' + QLatin1String(folder);
            QVERIFY(writeFile(top + QStringLiteral("/b.png")));
            // Lies two folders deep and has an upper-case extension, so both the descent and the
            // case-blind match are tested.
            QVERIFY(writeFile(top + QStringLiteral("/trip/2024/a.JPG")));
            QVERIFY(writeFile(top + QStringLiteral("/song.mp3")));
            QVERIFY(writeFile(top + QStringLiteral("/album/deep/track.ogg")));
            QVERIFY(writeFile(top + QStringLiteral("/clip.mkv")));
            QVERIFY(writeFile(top + QStringLiteral("/notes.txt")));
            // Makes the tree circular: a walk that followed this link would come back to the top
            // and find the same files again.
            QVERIFY(QFile::link(top, top + QStringLiteral("/trip/back-to-top")));
        }
    }

    void flatTypedListing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        // The names are compared unsorted, so the order counts as well: a.JPG from trip/2024 comes
        // before b.png from the top folder.
        QTest::newRow("pictures") << QStringLiteral("pictures") << QStringList{"a.JPG", "b.png"};
        QTest::newRow("music") << QStringLiteral("music") << QStringList{"song.mp3", "track.ogg"};
        QTest::newRow("videos") << QStringLiteral("videos") << QStringList{"clip.mkv"};
    }
    void flatTypedListing() {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        auto root = library(kind);
        QVERIFY(root->IsRoot());
        QCOMPARE(root->InternalName(), kind);
        // For pictures this is the virtual mark followed by "fsys_pictures"; the kind also serves
        // as the icon name.
        QCOMPARE(root->Name(), StringEx::VIRTUAL_CHR + QStringLiteral("fsys_") + kind);
        QCOMPARE(root->Icon(), kind);
        QVERIFY(root->IsPath());
        // The library takes files but no folders, in keeping with its flat listing.
        QVERIFY(!root->CanCreateFolder() && root->CanCreateFile() && !root->CanDelete() && root->CanRename());
        QVERIFY(!root->CreateFolder({}, QStringLiteral("x"), {}));
        auto listing = root->GetListing({});
        QVERIFY(listing);
        QStringList found;
        for (const auto &item : *listing) {
            // Entries are plain files, though they may share a class with the root that lists
            // them.
            QVERIFY(!item->IsPath() && !item->IsRoot());
            QVERIFY(item->CanDelete());
            // Null, not empty, because a file cannot be listed.
            QVERIFY(!item->GetListing({}));
            found << item->Name();
        }
        QCOMPARE(found, names);
        // Cancelled before it starts: empty, not null.
        Platform::CancellationTokenSource source;
        source.Cancel();
        auto cancelled = root->GetListing(source.Token());
        QVERIFY(cancelled && cancelled->isEmpty());
    }

    void createOnlyFromTheLibrarysCategory() {
        auto pictures = library(QStringLiteral("pictures"));
        QVERIFY(!pictures->CreateFile({}, FakeFileItem::file(QStringLiteral("readme.txt"))));
        QVERIFY(!pictures->CreateFile({}, nullptr));
        // The refusal must come before anything is put on disk.
        QVERIFY(!QFile::exists(home->path() + QStringLiteral("/Pictures/readme.txt")));
        auto created = pictures->CreateFile({}, FakeFileItem::file(QStringLiteral("new.gif")));
        QVERIFY(created);
        // The new file has the same class as its library, so IsRoot and IsPath are what tell the
        // two apart.
        QVERIFY(std::dynamic_pointer_cast<FileItemVirtualImage>(created));
        // The file takes its name when its write commits.
        created->openToWrite({})->Dispose();
        QVERIFY(QFile::exists(home->path() + QStringLiteral("/Pictures/new.gif")));
        QVERIFY(!created->IsRoot());
        // A file of the library is no folder: nothing is created in it.
        QVERIFY(!created->CreateFile({}, FakeFileItem::file(QStringLiteral("other.gif"))));
        QVERIFY(created->Delete({}));
        QVERIFY(!QFile::exists(home->path() + QStringLiteral("/Pictures/new.gif")));
        auto music = library(QStringLiteral("music"));
        // Being a media file is not enough; it has to be of the library's own kind.
        QVERIFY(!music->CreateFile({}, FakeFileItem::file(QStringLiteral("x.png"))));
    }

    // The library root's name is virtual: renaming it only changes what it is shown as.
    void renamingTheRootOnlyChangesItsText() {
        auto videos = library(QStringLiteral("videos"));
        QCOMPARE(videos->Text(), QStringLiteral("Videos"));
        QVERIFY(videos->Rename({}, QStringLiteral("Films")));
        QCOMPARE(videos->Text(), QStringLiteral("Films"));
        // The folder on disk keeps its name, so the library still finds its files after the
        // renaming.
        QVERIFY(QFileInfo(home->path() + QStringLiteral("/Videos")).isDir());
        // An empty name drops the given text and brings back the default one.
        QVERIFY(videos->Rename({}, QString()));
        QCOMPARE(videos->Text(), QStringLiteral("Videos"));
    }
};

// Needs no display, as it runs with a QCoreApplication.
QTEST_GUILESS_MAIN(FileItemVirtualTest)
#include "FileItemVirtual_test.moc"
