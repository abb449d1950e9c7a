/*
 * Exercises the top-level listing of a file browser against real folders in a temporary home: five
 * fixed roots followed by the folders the user has picked. Picking goes through CreateFolder,
 * which records the folder in the default most recently used list, and GetListing turns that
 * list's entries back into roots. This process-wide list is the state the tests share, so it is
 * emptied after each one. The later tests turn to the removable-devices root, which reads its base
 * folder from an environment variable and shows a mounted folder as a drive.
 */
#include <QtTest>

#include <sys/mount.h>

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileItemBaseRemovable.h"
#include "LIB/FileEngine/FileItemContact.h"
#include "LIB/FileEngine/FileItemContainerLocal.h"
#include "LIB/FileEngine/FileItemVirtualImage.h"
#include "LIB/FileEngine/FileItemVirtualMusic.h"
#include "LIB/FileEngine/FileItemVirtualVideo.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Storage/MostRecentlyUsedList.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/FakeFileItem.h"
#include "support/LocalFiles.h"
#include "support/TempHome.h"

using namespace Corvane::LIB::FileEngine;
using namespace Platform::Storage;
using Corvane::LIB::Extension::StringEx;
using TestSupport::FakeFileItem;
using TestSupport::writeFile;

namespace {

// Builds the form a virtual item's Name takes: the marker from StringEx, then the key. Such names
// stand for a token or key and not for a path, so the tests compare against this and never against
// a bare key.
QString v(const QString &key) { return StringEx::VIRTUAL_CHR + key; }

// Removes every entry by its token. Without this a folder picked in one test would show up as an
// extra root in the next and break the exact listing sizes.
void forgetPickedFolders() {
    auto list = MostRecentlyUsedList::Default();
    for (const auto &entry : list->Entries())
        list->Remove(entry.Token);
}

} // namespace

class FileItemContainerLocalTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

    // Picks a folder as the user would: no name, just a StorageFolder as the source. The container
    // refuses the call when a name is given, so the empty optional matters. The result may be
    // null, which callers that depend on it check.
    FileItemPtr pick(FileItemContainerLocal &root, const QString &path) {
        return root.CreateFolder({}, std::nullopt, StorageFolder::GetFolderFromPath(path));
    }

private Q_SLOTS:
    // Runs once before the tests. The variable must be set before a removable root is listed, and
    // its folder "media" starts out empty, which removableRoot relies on.
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        qputenv("OSTREL_REMOVABLE_BASES", QFile::encodeName(home->makeFolder(QStringLiteral("media"))));
    }
    // Qt Test calls this after each test function, also after a failed one, so a broken test does
    // not leave its picks to the next.
    void cleanup() { forgetPickedFolders(); }

    void childrenInOrder() {
        FileItemContainerLocal root;
        QVERIFY(root.UID().isNull());
        QVERIFY(root.IsRoot() && root.CanCreateFolder());
        QVERIFY(!root.CanCreateFile() && !root.CanDelete());
        const QString first = home->makeFolder(QStringLiteral("picked-one"));
        const QString second = home->makeFolder(QStringLiteral("picked-two"));
        auto one = pick(root, first);
        auto two = pick(root, second);
        QVERIFY(one && two);
        auto listing = root.GetListing({});
        // Five fixed roots plus the two picks make 7; the fixed ones hold indexes 0 to 4, so the
        // picks start at index 5.
        QCOMPARE(listing->size(), 7);
        QVERIFY(std::dynamic_pointer_cast<FileItemBaseRemovable>(listing->at(0)));
        QVERIFY(std::dynamic_pointer_cast<FileItemVirtualImage>(listing->at(1)));
        QVERIFY(std::dynamic_pointer_cast<FileItemVirtualMusic>(listing->at(2)));
        QVERIFY(std::dynamic_pointer_cast<FileItemVirtualVideo>(listing->at(3)));
        QVERIFY(std::dynamic_pointer_cast<FileItemContact>(listing->at(4)));
        QStringList names;
        for (const auto &item : *listing) {
            QVERIFY(item->IsRoot());
            names << item->Text();
        }
        // The access list's order: the folder picked last is the most recently used, first.
        QCOMPARE(names, (QStringList{"Removable devices", "Pictures", "Music", "Videos", "Contacts", "picked-two",
                                     "picked-one"}));
        // The front entry belongs to the last pick, "picked-two". Its root is named by the token,
        // not by the path, which is what lets a display text be stored without touching the
        // folder.
        const QString token = MostRecentlyUsedList::Default()->Entries().front().Token;
        QCOMPARE(listing->at(5)->Name(), v(token));
        QCOMPARE(listing->at(5)->Icon(), QStringLiteral("path"));
        // Listing the root does not reorder the list.
        root.GetListing({});
        QCOMPARE(MostRecentlyUsedList::Default()->Entries().front().Token, token);
        // Cancelled: the fixed roots only.
        Platform::CancellationTokenSource source;
        source.Cancel();
        QCOMPARE(root.GetListing(source.Token())->size(), 5);
    }

    void addingAPickedFolder() {
        FileItemContainerLocal root;
        // Three refusals, each answered with null: a valid folder but with a name, a source that
        // is text and not a StorageFolder, and no source at all.
        QVERIFY(!root.CreateFolder({}, QStringLiteral("name"), StorageFolder::GetFolderFromPath(home->path())));
        QVERIFY(!root.CreateFolder({}, std::nullopt, QStringLiteral("not a folder")));
        QVERIFY(!root.CreateFolder({}, std::nullopt, {}));
        auto picked = pick(root, home->makeFolder(QStringLiteral("docs")));
        QVERIFY(std::dynamic_pointer_cast<FileItemBaseLocal>(picked));
        QVERIFY(picked->IsRoot());
        QCOMPARE(picked->Text(), QStringLiteral("docs"));
        QVERIFY(picked->CanCreateFolder() && picked->CanCreateFile() && picked->CanDelete() && picked->CanRename());
        QVERIFY(writeFile(home->path() + QStringLiteral("/docs/inside.txt")));
        auto listing = picked->GetListing({});
        QCOMPARE(listing->size(), 1);
        // Only the picked folder itself is a root. What lies in it is an ordinary item with its
        // real file name, not a virtual one.
        QVERIFY(!listing->at(0)->IsRoot());
        QCOMPARE(listing->at(0)->Name(), QStringLiteral("inside.txt"));
    }

    void pickedFolderRoots() {
        FileItemContainerLocal root;
        const QString keep = home->makeFolder(QStringLiteral("keep"));
        const QString vanish = home->makeFolder(QStringLiteral("vanish"));
        QVERIFY(writeFile(keep + QStringLiteral("/file.txt")));
        auto kept = pick(root, keep);
        auto vanished = pick(root, vanish);
        // Renaming only stores a display text under the token; the folder keeps its name.
        QVERIFY(kept->Rename({}, QStringLiteral("My keep")));
        QCOMPARE(kept->Text(), QStringLiteral("My keep"));
        QVERIFY(QFileInfo(keep).isDir());
        // An empty text removes the stored one, so Text falls back to the folder's own name,
        // "keep".
        QVERIFY(kept->Rename({}, QString()));
        QCOMPARE(kept->Text(), QStringLiteral("keep"));
        // A folder deleted elsewhere is left out, without an error; its root still "exists" while
        // its token remains.
        QVERIFY(QDir(vanish).removeRecursively());
        auto listing = root.GetListing({});
        // Both tokens are still in the list here, but only "keep" has a folder behind it: 5 fixed
        // roots plus 1.
        QCOMPARE(listing->size(), 6);
        QCOMPARE(listing->last()->Text(), QStringLiteral("keep"));
        QVERIFY(vanished->Exists({}));
        // Deleting a root forgets it; the folder and its content stay.
        QVERIFY(kept->Delete({}));
        QVERIFY(!kept->Exists({}));
        QVERIFY(QFile::exists(keep + QStringLiteral("/file.txt")));
        // Back to the five fixed roots: the token of "keep" is gone, and the one of "vanish" still
        // yields no item.
        QCOMPARE(root.GetListing({})->size(), 5);
    }

    void driveRootIsShownAsADrive() {
        // The file system's root is the root of a drive.
        FileItemContainerLocal root;
        auto slash = pick(root, QStringLiteral("/"));
        QCOMPARE(slash->Icon(), QStringLiteral("hdd"));
        auto plain = pick(root, home->makeFolder(QStringLiteral("plain")));
        QCOMPARE(plain->Icon(), QStringLiteral("path"));
    }

    void removableRoot() {
        FileItemBaseRemovable removable;
        QVERIFY(removable.IsRoot() && !removable.IsDriveRoot());
        QCOMPARE(removable.Name(), v(QStringLiteral("fsys_removable")));
        QCOMPARE(removable.Icon(), QStringLiteral("removable"));
        QVERIFY(!removable.CanCreateFolder() && !removable.CanCreateFile() && !removable.CanDelete());
        QVERIFY(!removable.CreateFolder({}, QStringLiteral("x"), {}));
        // For this root Delete answers true without anything to remove, while CanDelete tells the
        // user interface not to offer it.
        QVERIFY(removable.Delete({}));
        QVERIFY(!removable.Exists({}));
        // The base folder exists but has nothing mounted in it, so the listing is empty and not
        // null.
        QVERIFY(removable.GetListing({})->isEmpty());
        QVERIFY(removable.Rename({}, QStringLiteral("Sticks")));
        QCOMPARE(removable.Text(), QStringLiteral("Sticks"));
        // Drops the stored text again so that "Sticks" does not outlive this test in the settings.
        QVERIFY(removable.Rename({}, QString()));
    }

    void drivesOfTheRemovableRoot() {
        const QString content = home->makeFolder(QStringLiteral("card-content"));
        QVERIFY(writeFile(content + QStringLiteral("/photo.jpg")));
        QDir(content).mkdir(QStringLiteral("DCIM"));
        const QString card = home->makeFolder(QStringLiteral("media/SDCARD"));
        // Binding an ordinary folder onto media/SDCARD makes that a mount point without needing a
        // device. It takes privileges many environments withhold, hence the skip; the guard below
        // is created only once the mount has succeeded.
        if (::mount(QFile::encodeName(content).constData(), QFile::encodeName(card).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            QSKIP("bind mounts are not allowed here");
        // A failing QVERIFY or QCOMPARE returns from the function at once, so the unmount has to
        // sit in a guard. A mount left behind would stay in the way when the temporary home is
        // removed.
        const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(card).constData()); });
        auto drives = FileItemBaseRemovable().GetListing({});
        QCOMPARE(drives->size(), 1);
        auto drive = std::dynamic_pointer_cast<FileItemBaseRemovable>(drives->at(0));
        QVERIFY(drive && drive->IsDriveRoot() && !drive->IsRoot());
        // A drive is named virtually after its mount folder, so the Rename below changes only its
        // text, and Delete leaves the mount folder in place.
        QCOMPARE(drive->Name(), v(QStringLiteral("SDCARD")));
        QCOMPARE(drive->Text(), QStringLiteral("SDCARD"));
        QVERIFY(!drive->CanDelete() && drive->CanCreateFolder() && drive->CanCreateFile());
        QVERIFY(drive->Delete({}));
        QVERIFY(QFileInfo(card).isDir());
        QVERIFY(drive->Rename({}, QStringLiteral("Holiday card")));
        QCOMPARE(drive->Text(), QStringLiteral("Holiday card"));
        QVERIFY(drive->Rename({}, QString()));
        auto made = drive->CreateFolder({}, QStringLiteral("new"), {});
        QVERIFY(std::dynamic_pointer_cast<FileItemBaseLocal>(made));
        auto files = drive->GetListing({});
        // The folder DCIM, the folder "new" made just above and photo.jpg. DCIM stands first, so
        // index 0 is known.
        QCOMPARE(files->size(), 3);
        auto dcim = std::dynamic_pointer_cast<FileItemBaseRemovable>(files->at(0));
        QVERIFY(dcim && !dcim->IsDriveRoot() && dcim->CanDelete());
        QCOMPARE(dcim->Name(), QStringLiteral("DCIM"));
        // Unlike the drive it lies on, an item inside the drive is deletable and keeps its plain
        // file name.
        QVERIFY(dcim->Delete({}));
    }
};

QTEST_GUILESS_MAIN(FileItemContainerLocalTest)
#include "FileItemContainerLocal_test.moc"
