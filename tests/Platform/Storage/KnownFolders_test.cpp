/*
 * Checks the library folders, the application's own folders and the removable volumes against a
 * temporary home, mostly by comparing the paths handed out with what lies on disk. One home is
 * made before the first slot and shared by the rest, so files and settings left by one slot are
 * seen by the next unless they are undone. The library slots steer the lookup by writing
 * user-dirs.dirs, and the last slot does it through an environment variable and bind mounts. The
 * removable checks first run with nothing mounted and then again with real mount points.
 */
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/TempHome.h"

using namespace Platform;
using namespace Platform::Storage;

class KnownFoldersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    void librariesFollowTheUserFolders() {
        // The space in the name shows that the quoted value in the settings file is read whole and
        // not cut at the first blank.
        const QString pictures = home->makeFolder(QStringLiteral("My Pictures"));
        QFile dirs(home->path() + QStringLiteral("/.config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // $HOME is written literally, so the path compared below comes out right only if the
        // reader puts the home in its place.
        dirs.write("XDG_PICTURES_DIR=\"$HOME/My Pictures\"\n");
        // Closing writes out what QFile has buffered; until then the lookup could find an empty
        // file.
        dirs.close();
        auto folder = KnownFolders::PicturesLibrary();
        QCOMPARE(folder->Path(), pictures);
        // A library is a root of its own: it has no parent although its directory has one on disk.
        QVERIFY(!folder->GetParent());
        QVERIFY(folder->IsEqual(KnownFolders::PicturesLibrary()));
        // The settings file names no music folder, so the lookup falls back to Music in the home.
        QCOMPARE(KnownFolders::MusicLibrary()->Path(), home->path() + QStringLiteral("/Music"));
        QVERIFY(QFileInfo(home->path() + QStringLiteral("/Videos")).isDir() ||
                KnownFolders::VideosLibrary()->Path().startsWith(home->path()));
        QVERIFY(!folder->IsEqual(KnownFolders::MusicLibrary()));
    }

    // A library whose folder cannot be made (here a file stands in its way) is still a folder: the
    // local panes can be built, and only using the library fails.
    void aLibraryThatCannotBeMadeFailsOnlyWhenUsed() {
        // No directory can be made beneath a plain file, not even by root, so this failure does
        // not depend on who runs the tests.
        QFile blocker(home->path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QFile dirs(home->path() + QStringLiteral("/.config/user-dirs.dirs"));
        // WriteOnly empties the file first, so the pictures entry of the slot before is gone. The
        // new music entry takes effect although the library was asked for earlier, so the settings
        // are read again.
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_MUSIC_DIR=\"$HOME/blocker/Music\"\n");
        dirs.close();
        // The guard also runs when a failed check returns early, so later slots do not inherit the
        // blocked music folder.
        const auto restore = qScopeGuard([&] { QFile::remove(dirs.fileName()); });
        auto music = KnownFolders::MusicLibrary();
        QCOMPARE(music->Path(), home->path() + QStringLiteral("/blocker/Music"));
        QVERIFY(music->IsEqual(KnownFolders::MusicLibrary()));
        QVERIFY(!music->GetParent());
        QVERIFY_THROWS_EXCEPTION(IOException, music->GetItems(0, 100));
    }

    void applicationFolders() {
        auto local = ApplicationData::LocalFolder();
        QVERIFY(local->Path().startsWith(home->dataHome()));
        auto temp = ApplicationData::TemporaryFolder();
        QVERIFY(temp->Path().startsWith(home->path()));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(temp->Path()).constData(), &st), 0);
        // The mask keeps the setuid, setgid and sticky bits too: exactly 0700 means access for the
        // owner and no special bit.
        QCOMPARE(int(st.st_mode & 07777), 0700);
        ::chmod(QFile::encodeName(temp->Path()).constData(), 0777);
        // The result is dropped because the call itself matters: asking for the folder again
        // brings the mode back from 0777 to 0700.
        ApplicationData::TemporaryFolder();
        QCOMPARE(::stat(QFile::encodeName(temp->Path()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0700);
        // The first call finds copy.bin free and takes it; the second finds it taken and counts
        // from 2, with the number before the extension.
        auto copy = temp->CreateFile(QStringLiteral("copy.bin"), CreationCollisionOption::GenerateUniqueName);
        QCOMPARE(temp->CreateFile(QStringLiteral("copy.bin"), CreationCollisionOption::GenerateUniqueName)->Name(),
                 QStringLiteral("copy (2).bin"));
    }

    void removableDevicesAreTheMountedVolumes() {
        const QString media = home->makeFolder(QStringLiteral("media"));
        const QString runMedia = home->makeFolder(QStringLiteral("run-media"));
        // The variable holds base folders separated by a colon, and the volumes are looked for
        // directly inside them.
        qputenv("OSTREL_REMOVABLE_BASES", QFile::encodeName(media + QLatin1Char(':') + runMedia));
        const QString source = home->makeFolder(QStringLiteral("card-content"));
        // The temporary QFile creates an empty photo.jpg and is closed at the end of the
        // statement.
        QFile(source + QStringLiteral("/photo.jpg")).open(QIODevice::WriteOnly);
        const QString card = home->makeFolder(QStringLiteral("media/SD CARD"));
        const QString stick = home->makeFolder(QStringLiteral("run-media/STICK"));
        home->makeFolder(QStringLiteral("media/stale-unmounted"));
        auto removable = KnownFolders::RemovableDevices();
        QVERIFY(removable->IsRemovableDevices());
        QVERIFY(removable->IsEqual(StorageFolder::RemovableDevices()));
        QVERIFY(!removable->GetParent());
        QVERIFY(removable->GetItems(0, 100).empty()); // nothing mounted: a left-over folder is no volume
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 removable->CreateFolder(QStringLiteral("x"), CreationCollisionOption::FailIfExists));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, removable->Delete());
        const QByteArray src = QFile::encodeName(source);
        // A bind mount turns a plain folder into a mount point without any device. It needs
        // privileges, so an ordinary user skips the rest after the checks above have run.
        if (::mount(src.constData(), QFile::encodeName(card).constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("bind mounts are not allowed here");
        // The second mount may fail without ending the test; its result decides what is expected
        // and what is unmounted.
        const bool second =
            ::mount(src.constData(), QFile::encodeName(stick).constData(), nullptr, MS_BIND, nullptr) == 0;
        auto volumes = removable->GetItems(0, 100);
        QStringList paths;
        for (const auto &v : volumes)
            paths << v->Path();
        QStringList expected{card};
        if (second)
            expected << stick;
        QCOMPARE(paths, expected);
        // The listing holds general items, and the cast gives access to the folder's own methods
        // such as GetFile.
        auto drive = std::dynamic_pointer_cast<StorageFolder>(volumes.front());
        QCOMPARE(drive->Name(), QStringLiteral("SD CARD"));
        QVERIFY(!drive->GetParent()); // a drive is its own root
        auto photo = drive->GetFile(QStringLiteral("photo.jpg"));
        QVERIFY(photo->GetParent()->IsEqual(drive));
        ::umount(QFile::encodeName(card).constData());
        // A folder that is still a mount point cannot be removed, so a mount left here would
        // outlast the cleaning up of the home.
        if (second)
            ::umount(QFile::encodeName(stick).constData());
        qunsetenv("OSTREL_REMOVABLE_BASES");
    }
};

// The guiless main makes a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(KnownFoldersTest)
#include "KnownFolders_test.moc"
