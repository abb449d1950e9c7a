/*
 * Checks a list of recently used folders that is kept in a settings container and names its
 * entries by tokens. The first slot adds folders, builds the list anew over the same stored
 * settings and follows the order as folders are fetched, removed or deleted on disk. The other
 * slots use containers of their own under the root settings, so their entries do not mix, and test
 * the size limit and adding from several threads.
 */
#include <QtTest>

#include "Platform/Errors.h"
#include "Platform/LocalSettingsStore.h"
#include "Platform/Storage/MostRecentlyUsedList.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/TempHome.h"

#include <thread>
#include <vector>

using namespace Platform;
using namespace Platform::Storage;

class MostRecentlyUsedListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

    // Gives the tokens in the list's own order, most recent first, so one comparison checks both
    // which entries are there and how they are ordered.
    QStringList tokens(const MostRecentlyUsedList &list) {
        QStringList out;
        for (const auto &e : list.Entries())
            out << e.Token;
        return out;
    }
    // Opens the settings file by path and builds a new list object on the mru container, so
    // entries of an earlier list can reach it only through the store.
    MostRecentlyUsedList reopened() {
        return MostRecentlyUsedList(
            LocalSettings(LocalSettingsStore::open(home->path() + QStringLiteral("/settings.db"))).CreateContainer("mru"));
    }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    void tokensPersistAndOrder() {
        auto a = StorageFolder::GetFolderFromPath(home->makeFolder(QStringLiteral("A")));
        auto b = StorageFolder::GetFolderFromPath(home->makeFolder(QStringLiteral("B")));
        auto c = StorageFolder::GetFolderFromPath(home->makeFolder(QStringLiteral("C")));
        QString ta, tb, tc;
        {
            // The inner scope destroys this list before the next one is built.
            MostRecentlyUsedList list = reopened();
            ta = list.Add(a);
            tb = list.Add(b, QStringLiteral("meta"));
            tc = list.Add(c);
            QCOMPARE(list.Add(a), ta); // already listed: same token, now first
        }
        MostRecentlyUsedList list = reopened();
        // Adding a, b, c and then a again gives a, c, b: the repeated add moves the entry to the
        // front and makes no second one.
        QCOMPARE(tokens(list), (QStringList{ta, tc, tb}));
        QCOMPARE(list.Entries()[2].Metadata, QStringLiteral("meta"));
        QVERIFY(list.ContainsItem(tb));
        QCOMPARE(list.GetFolder(tb, AccessCacheOptions::SuppressAccessTimeUpdate)->Path(), b->Path());
        QCOMPARE(tokens(list), (QStringList{ta, tc, tb})); // not reordered
        QVERIFY(!list.GetFolder(tb)->GetParent());         // a picked folder is its own root
        // Fetching without the suppress option counts as a use, so b moves from the last place to
        // the first and the others keep their order.
        QCOMPARE(tokens(list), (QStringList{tb, ta, tc}));
        list.Remove(ta);
        QVERIFY(!list.ContainsItem(ta));
        // A token that is not listed is an argument error, unlike a listed token whose folder is
        // gone, which gives an IOException below.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, list.GetFolder(ta));
        // A folder deleted elsewhere: its entry stays, the folder cannot be had.
        QVERIFY(QDir(c->Path()).removeRecursively());
        QVERIFY(list.ContainsItem(tc));
        QVERIFY_THROWS_EXCEPTION(IOException, list.GetFolder(tc, AccessCacheOptions::SuppressAccessTimeUpdate));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, list.Add(StorageFolder::RemovableDevices()));
    }

    void capacityDropsTheLeastRecentlyUsed() {
        MostRecentlyUsedList list(LocalSettings::root().CreateContainer(QStringLiteral("cap")));
        QString first;
        // Two adds go beyond the limit. The first of them pushes out f0 and the second f1, so the
        // size stays at the limit and the first token is gone.
        for (int i = 0; i < MostRecentlyUsedList::MaximumItemsAllowed + 2; ++i) {
            QString t = list.Add(StorageFolder::GetFolderFromPath(home->makeFolder(QStringLiteral("f%1").arg(i))));
            if (i == 0)
                first = t;
        }
        QCOMPARE(int(list.Entries().size()), MostRecentlyUsedList::MaximumItemsAllowed);
        QVERIFY(!list.ContainsItem(first));
        // Default is asked for twice on purpose: what is added through one result must be found
        // through the next.
        auto def = MostRecentlyUsedList::Default();
        QString t = def->Add(StorageFolder::GetFolderFromPath(home->path()));
        QVERIFY(MostRecentlyUsedList::Default()->ContainsItem(t));
    }

    // Handles are made anew at every use (each item asks for the default list): two operations
    // adding at once through their own handles must both be kept.
    void concurrentAddsThroughSeparateHandlesKeepEveryEntry() {
        QStringList paths;
        for (int i = 0; i < 8; ++i)
            paths << home->makeFolder(QStringLiteral("concurrent%1").arg(i));
        // This handle is opened before the threads start, so the final count also shows that it
        // sees entries added later through other handles.
        MostRecentlyUsedList list(LocalSettings::root().CreateContainer(QStringLiteral("concurrent")));
        std::vector<std::thread> threads;
        for (const QString &path : paths)
            threads.emplace_back([path] {
                // Each thread builds its own list, so a lock inside one list object would not be
                // enough. If reading, changing and storing the entries were not one step, two
                // threads could start from the same entries and one add would be lost.
                MostRecentlyUsedList(LocalSettings::root().CreateContainer(QStringLiteral("concurrent")))
                    .Add(StorageFolder::GetFolderFromPath(path));
            });
        // All adds must be finished before counting, and destroying a thread that has not been
        // joined ends the program.
        for (auto &t : threads)
            t.join();
        QCOMPARE(int(list.Entries().size()), paths.size());
    }
};

QTEST_GUILESS_MAIN(MostRecentlyUsedListTest)
#include "MostRecentlyUsedList_test.moc"
