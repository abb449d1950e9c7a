/*
 * Checks how listings of files and folders are ordered by name, size or date, ascending or
 * descending, with folders kept apart or mixed in. Small builders make fake items, and the tables
 * feed them to sorters obtained from Sorting::GetSorter. Whole listings go through Sorting::Sort,
 * while ties and edge keys go straight to Compare, because an unstable sort says nothing about
 * ties. The remaining tests cover choices without a sorter, the sharing of sorter objects, the
 * record that describes a choice, and lookups from several threads.
 */
#include <QtTest>

#include "GUI/Ostrel/Sorting.h"
#include "LIB/FileEngine/FileListing.h"
#include "support/FakeFileItem.h"

#include <algorithm>
#include <thread>
#include <vector>

using Corvane::GUI::Ostrel::SorterPtr;
using Corvane::GUI::Ostrel::Sorting;
using Corvane::LIB::FileEngine::FileItem;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::FileListing;
using Corvane::LIB::FileEngine::ItemInfo;
using TestSupport::FakeFileItem;

namespace {
// The test rows cast these to quint32 because Qt Test matches a value's exact type against its
// column.
enum Mode : quint32 { UNSORTED = 0, NAME = 1, SIZE = 2, DATE = 3 };

FileItemPtr item(bool is_path, const QString &name, int64_t size, const QDateTime &date) {
    return std::make_shared<FakeFileItem>(ItemInfo(is_path, std::nullopt, name, size, date, std::nullopt));
}
// The defaults stand for missing data: -1 is no size and MinimumDate() is no date, so a row spells
// out only the key it tests.
FileItemPtr folder(const QString &name, int64_t size = -1, const QDateTime &date = FileItem::MinimumDate()) {
    return item(true, name, size, date);
}
FileItemPtr file(const QString &name, int64_t size = -1, const QDateTime &date = FileItem::MinimumDate()) {
    return item(false, name, size, date);
}
// A fixed offset from UTC, in seconds, keeps the instants the same whatever time zone the test
// machine uses.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int offsetSeconds = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, offsetSeconds);
}

// Stands in for a null pointer in the name lists, so that an expected order can show where an
// absent item lands.
const QString NULL_NAME = QStringLiteral("<null>");

QStringList namesOf(const QList<FileItemPtr> &items) {
    QStringList names;
    for (const FileItemPtr &i : items)
        names.append(i ? i->Name() : NULL_NAME);
    return names;
}

// Reduces a comparison result to -1, 0 or 1, since only its sign is tested and not its size.
int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// One character but two UTF-16 code units, the first being 0xD83D. By code point it is above
// U+FFFF, by code unit below it, so the pair of constants tells the two orders apart.
const QString EMOJI = QString::fromUtf16(u"\U0001F600");
const QString LAST_BMP = QString(QChar(0xFFFF));
} // namespace

class SorterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys are distinct in every row, so the unstable sort has one answer, from either input order.
    void sortOrder_data() {
        // QFETCH finds columns by name, but each row fills them by position, so the values in a
        // row must follow this order.
        QTest::addColumn<QList<FileItemPtr>>("items");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<bool>("mix");
        QTest::addColumn<QStringList>("expected");

        const QList<FileItemPtr> names = {file("B.txt"), folder("b"), file("a.txt"), folder("A")};
        QTest::newRow("name, folders first") << names << quint32(NAME) << false << false
                                             << QStringList{"A", "b", "a.txt", "B.txt"};
        // Descending mirrors the whole order, grouping included, so files come before folders.
        // Flipping only the names within each group would give b, A, B.txt, a.txt.
        QTest::newRow("name, desc reverses all") << names << quint32(NAME) << true << false
                                                 << QStringList{"B.txt", "a.txt", "b", "A"};
        // The upper-cased keys are A, A.TXT, B and B.TXT; a name that is a prefix of another comes
        // first, whichever of them is the folder.
        QTest::newRow("name, mixed") << names << quint32(NAME) << false << true
                                     << QStringList{"A", "a.txt", "b", "B.txt"};
        QTest::newRow("name, mixed desc") << names << quint32(NAME) << true << true
                                          << QStringList{"B.txt", "b", "a.txt", "A"};
        // Upper-casing puts "_" (U+005F) after every letter; lower-casing would put it before.
        QTest::newRow("name, underscore after letters")
            << QList<FileItemPtr>{file("a_b"), file("aab"), file("A_A"), file("ab")} << quint32(NAME) << false << false
            << QStringList{"aab", "ab", "A_A", "a_b"};
        // Code-unit order: a surrogate pair (U+D83D ...) sorts before U+FFFF.
        QTest::newRow("name, emoji before U+FFFF")
            << QList<FileItemPtr>{file(LAST_BMP), file(EMOJI), file("z"), file("\u00e9")} << quint32(NAME) << false
            << false << QStringList{"z", "\u00e9", EMOJI, LAST_BMP};
        // The null item precedes even the folder group, and z still precedes a because z is a
        // folder.
        QTest::newRow("name, absent item first") << QList<FileItemPtr>{file("a"), nullptr, folder("z")} << quint32(NAME)
                                                 << false << false << QStringList{NULL_NAME, "z", "a"};
        QTest::newRow("name, absent item last when desc")
            << QList<FileItemPtr>{file("a"), nullptr, folder("z")} << quint32(NAME) << true << false
            << QStringList{"a", "z", NULL_NAME};

        // Folder keys are negated sizes: 10 -> -10, 0 -> 0, none (-1) -> 1.
        const QList<FileItemPtr> sizes = {file("s3", 3), folder("f0", 0), file("snone", -1),
                                          folder("f10", 10), file("s2", 2), folder("fnone", -1)};
        // Files keep their plain size, so the sizeless file at -1 falls between f10 at -10 and f0
        // at 0, and the sizeless folder at 1 comes just before s2.
        QTest::newRow("size, folders negated") << sizes << quint32(SIZE) << false << false
                                               << QStringList{"f10", "snone", "f0", "fnone", "s2", "s3"};
        QTest::newRow("size, desc") << sizes << quint32(SIZE) << true << false
                                    << QStringList{"s3", "s2", "fnone", "f0", "snone", "f10"};
        // Mixing turns the negation off: the keys are -1, 0, 3 and 10. With negated folders the
        // order would be f10, s0, fnone, s3.
        QTest::newRow("size, mixed")
            << QList<FileItemPtr>{folder("f10", 10), file("s3", 3), folder("fnone", -1), file("s0", 0)} << quint32(SIZE)
            << false << true << QStringList{"fnone", "s0", "s3", "f10"};

        // A folder compares as dated a thousand years earlier; one in the first thousand years as the
        // earliest date.
        const QList<FileItemPtr> dates = {file("e2001", -1, at(2001, 1, 1)), folder("d2000", -1, at(2000, 1, 1)),
                                          file("e1500", -1, at(1500, 1, 1)), folder("d0500", -1, at(500, 6, 1)),
                                          file("e0999", -1, at(999, 1, 1))};
        // d2000 counts as the year 1000 and so lands between e0999 and e1500; d0500 cannot go back
        // that far and takes the earliest date.
        QTest::newRow("date, folders moved back") << dates << quint32(DATE) << false << false
                                                  << QStringList{"d0500", "e0999", "d2000", "e1500", "e2001"};
        QTest::newRow("date, desc") << dates << quint32(DATE) << true << false
                                    << QStringList{"e2001", "e1500", "d2000", "e0999", "d0500"};
        QTest::newRow("date, mixed") << dates << quint32(DATE) << false << true
                                     << QStringList{"d0500", "e0999", "e1500", "d2000", "e2001"};
        // An absent item comes before an item whose date is invalid. Mixing leaves the folder at
        // 1995, after the file of 1990; moved back it would count as 995 and come before it.
        QTest::newRow("date, missing and invalid dates earliest")
            << QList<FileItemPtr>{file("late", -1, at(1990, 1, 1)), file("invalid", -1, QDateTime()),
                                  folder("folder", -1, at(1995, 1, 1)), nullptr}
            << quint32(DATE) << false << true << QStringList{NULL_NAME, "invalid", "late", "folder"};
    }
    // Sorts the items as given and then reversed. A sort that left its input alone could match the
    // expected names in one direction at most.
    void sortOrder() {
        QFETCH(QList<FileItemPtr>, items);
        QFETCH(quint32, mode);
        QFETCH(bool, desc);
        QFETCH(bool, mix);
        QFETCH(QStringList, expected);

        const SorterPtr sorter = Sorting::GetSorter(mode, desc, mix);
        QVERIFY(sorter);
        FileListing forward(items);
        Sorting::Sort(forward, sorter);
        QCOMPARE(namesOf(forward), expected);
        QList<FileItemPtr> reversed = items;
        std::reverse(reversed.begin(), reversed.end());
        FileListing backward(reversed);
        Sorting::Sort(backward, sorter);
        QCOMPARE(namesOf(backward), expected);
    }

    // Single comparisons, for ties and for the edges of the keys; each is checked both ways round.
    void compare_data() {
        // The expected value is the sign of x compared with y: -1 when x comes first, 0 for a tie.
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("mix");
        QTest::addColumn<FileItemPtr>("x");
        QTest::addColumn<FileItemPtr>("y");
        QTest::addColumn<int>("expected");

        QTest::newRow("name, case only: tie") << quint32(NAME) << false << file("ReadMe") << file("rEADmE") << 0;
        QTest::newRow("name, beyond ASCII upper-cased") << quint32(NAME) << false << file("\u00e9b") << file("\u00c9a")
                                                        << 1;
        QTest::newRow("name, prefix first") << quint32(NAME) << false << file("ab") << file("abc") << -1;
        QTest::newRow("name, two absent items") << quint32(NAME) << false << FileItemPtr() << FileItemPtr() << 0;
        QTest::newRow("name, absent before empty") << quint32(NAME) << false << FileItemPtr() << file("") << -1;
        QTest::newRow("size, sizeless folder after file of 0") << quint32(SIZE) << false << folder("f", -1)
                                                               << file("s", 0) << 1;
        QTest::newRow("size, sizeless folder ties file of 1") << quint32(SIZE) << false << folder("f", -1)
                                                              << file("s", 1) << 0;
        // The negation of the smallest int64_t does not fit in the type, so the key has to stop at
        // the largest value, which ties with this file.
        QTest::newRow("size, extreme folder size") << quint32(SIZE) << false
                                                   << folder("f", std::numeric_limits<int64_t>::min())
                                                   << file("s", std::numeric_limits<int64_t>::max()) << 0;
        // 10:00 at two hours ahead of UTC is 08:00 UTC, before 09:00 UTC, although its clock time
        // is later.
        QTest::newRow("date, by instant not wall clock")
            << quint32(DATE) << true << file("plus2", -1, at(2020, 1, 1, 10, 0, 7200))
            << file("utc", -1, at(2020, 1, 1, 9, 0)) << -1;
        QTest::newRow("date, folder at year 500 is earliest")
            << quint32(DATE) << false << folder("d", -1, at(500, 6, 1)) << file("e", -1, FileItem::MinimumDate()) << 0;
        // 00:30 at one hour ahead is 23:30 UTC on 31 December 1000. A thousand years earlier is in
        // the year before year 1, so the key becomes the earliest date.
        QTest::newRow("date, folder moved before year 1 by its offset")
            << quint32(DATE) << false << folder("d", -1, at(1001, 1, 1, 0, 30, 3600))
            << file("e", -1, FileItem::MinimumDate()) << 0;
        QTest::newRow("date, folder exactly a thousand years later")
            << quint32(DATE) << false << folder("d", -1, at(2000, 3, 1, 12)) << file("e", -1, at(1000, 3, 1, 12)) << 0;
        // The year 1000 is no leap year in the Gregorian calendar, being divisible by 100 but not
        // by 400, so the day drops to the 28th.
        QTest::newRow("date, folder's leap day to 28 February")
            << quint32(DATE) << false << folder("d", -1, at(2000, 2, 29)) << file("e", -1, at(1000, 2, 28)) << 0;
        QTest::newRow("date, missing ties invalid") << quint32(DATE) << false << file("m", -1, FileItem::MinimumDate())
                                                    << file("i", -1, QDateTime()) << 0;
    }
    // Swapping the arguments or choosing descending must each flip the sign, and a tie must stay a
    // tie. The sorters are used without a null check, so rows may name only modes that have one.
    void compare() {
        QFETCH(quint32, mode);
        QFETCH(bool, mix);
        QFETCH(FileItemPtr, x);
        QFETCH(FileItemPtr, y);
        QFETCH(int, expected);

        const SorterPtr ascending = Sorting::GetSorter(mode, false, mix);
        const SorterPtr descending = Sorting::GetSorter(mode, true, mix);
        QCOMPARE(sign(ascending->Compare(x, y)), expected);
        QCOMPARE(sign(ascending->Compare(y, x)), -expected);
        QCOMPARE(sign(descending->Compare(x, y)), -expected);
    }

    // Covers mode 0, the first value past DATE and the largest quint32, with each pair of flags:
    // none may yield a sorter.
    void unsortedHasNoSorter() {
        for (quint32 mode : {0u, 4u, 0xFFFFFFFFu})
            for (bool desc : {false, true})
                for (bool mix : {false, true})
                    QVERIFY(!Sorting::GetSorter(mode, desc, mix));
        // An ascending name sort would turn this into null, a, b, so the order shows whether a
        // null sorter left the listing alone.
        const FileListing items = {file("b"), folder("a"), nullptr};
        FileListing kept = items;
        Sorting::Sort(kept, nullptr);
        QCOMPARE(kept, items);
    }

    // Walks the 3 x 2 x 2 = 12 choices. Asking twice must give the same object, and no two choices
    // may share one, which would mean that a flag or mode was ignored in the lookup.
    void sortersAreSharedPerChoice() {
        std::vector<SorterPtr> distinct;
        for (quint32 mode : {1u, 2u, 3u})
            for (bool desc : {false, true})
                for (bool mix : {false, true}) {
                    const SorterPtr sorter = Sorting::GetSorter(mode, desc, mix);
                    QVERIFY(sorter);
                    QCOMPARE(Sorting::GetSorter(mode, desc, mix), sorter);
                    QVERIFY(std::find(distinct.begin(), distinct.end(), sorter) == distinct.end());
                    distinct.push_back(sorter);
                }
    }

    void recordEqualityAndHash_data() {
        QTest::addColumn<quint32>("mode1");
        QTest::addColumn<bool>("desc1");
        QTest::addColumn<bool>("mix1");
        QTest::addColumn<quint32>("mode2");
        QTest::addColumn<bool>("desc2");
        QTest::addColumn<bool>("mix2");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<int>("hash1");

        // The flags mean nothing without a mode, so these records are equal and the hash is 0
        // despite desc being set.
        QTest::newRow("unsorted, any flags") << 0u << true << false << 0u << false << true << true << 0;
        // The hashes of these rows fit 4 * mode + 2 * desc + mix: here 8 + 2 + 1 = 11, below 4 + 2
        // = 6 and 12 + 1 = 13.
        QTest::newRow("same choice") << 2u << true << true << 2u << true << true << true << 11;
        QTest::newRow("flags differ") << 1u << true << false << 1u << false << true << false << 6;
        QTest::newRow("mode differs") << 3u << false << true << 2u << false << true << false << 13;
        QTest::newRow("mode 0 against mode 1") << 0u << false << false << 1u << false << false << false << 0;
    }
    void recordEqualityAndHash() {
        QFETCH(quint32, mode1);
        QFETCH(bool, desc1);
        QFETCH(bool, mix1);
        QFETCH(quint32, mode2);
        QFETCH(bool, desc2);
        QFETCH(bool, mix2);
        QFETCH(bool, equal);
        QFETCH(int, hash1);

        const Sorting::Record a(mode1, desc1, mix1);
        const Sorting::Record b(mode2, desc2, mix2);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        QCOMPARE(a.GetHashCode(), hash1);
        // Equal records must hash alike; unequal ones are allowed to collide, so nothing is asked
        // of them.
        if (equal)
            QCOMPARE(b.GetHashCode(), a.GetHashCode());
    }

    // Refresh operations ask for sorters on pool threads: every thread gets the one shared object.
    void lookupFromManyThreads() {
        constexpr int THREADS = 8;
        constexpr quint32 MODES = 64;
        // Sized before any thread starts and not resized later, so each thread appends only to its
        // own inner vector and needs no lock.
        std::vector<std::vector<SorterPtr>> seen(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&seen, t] {
                // The counter encodes the choice: 13 gives mode 1, desc true and mix true. The 16
                // combinations come round four times in 64 steps, and those with mode 0 record a
                // null.
                for (quint32 mode = 0; mode < MODES; ++mode)
                    seen[t].push_back(Sorting::GetSorter(mode % 4, (mode / 4) % 2 == 1, (mode / 8) % 2 == 1));
            });
        // Joining comes before the checks because the results may be read only once the writers
        // are done, and a failed QVERIFY returns at once, which would destroy threads still
        // joinable and end the program.
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 1; t < THREADS; ++t)
            QVERIFY(seen[t] == seen[0]);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SorterTest)
#include "Sorter_test.moc"
