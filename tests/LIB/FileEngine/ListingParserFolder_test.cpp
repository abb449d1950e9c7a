/*
 * Checks how ListingParserFolder turns a folder-listing document into file items. The parse helper
 * feeds a document through an in-memory stream in pieces of a chosen size, a fixture factory makes
 * the items, and the tests read their ItemInfo back by name. Several tests repeat one fixture at
 * different chunk sizes, so a result that depends on where a read happens to end shows up as a
 * failure. The others cover name rules, cancellation through a shared token source, and the
 * overload where the listed folder itself makes its children.
 */
#include "LIB/FileEngine/ListingParserFolder.h"
#include "Platform/Errors.h"
#include "support/FakeFileItem.h"
#include "support/ItemListings.h"
#include "support/ListingFixture.h"
#include "support/MemoryByteStream.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using TestSupport::ListingFixture;
using TestSupport::namesOf;
using TestSupport::MemoryByteStream;

namespace {

using OptText = std::optional<QString>;

// Fixing the spec to Qt::UTC keeps the expected values independent of the time zone of the machine
// that runs the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// The default folder path is also the URI basicListing expects on each item, so the two must
// change together.
FileListingPtr parse(const QByteArray &doc, int chunk, const Platform::CancellationToken &canc = {},
                     const Path &dst = Path(QStringLiteral("DCIM/Camera"))) {
    MemoryByteStream input(doc, chunk);
    return ListingParserFolder::parseListing(canc, ListingFixture::factory(), dst, input);
}

// The result is a reference, so keep the listing alive while using it. If a name occurs twice, the
// first in document order is returned. A missing name ends the whole test program through qFatal
// instead of failing one check.
const ItemInfo &entry(const FileListingPtr &listing, const QString &name) {
    for (const FileItemPtr &item : *listing)
        if (item->Name() == name)
            return ListingFixture::infoOf(item);
    qFatal("no entry %s", qPrintable(name));
}

// Every document is parsed as it would arrive from a device: a byte at a time, in odd pieces, whole.
void addChunkColumn() {
    // A chunk of 0 puts no limit on a read. The column name must match the QFETCH in the tests
    // that share this table.
    QTest::addColumn<int>("chunk");
    QTest::newRow("1 byte") << 1;
    QTest::newRow("7 bytes") << 7;
    QTest::newRow("whole") << 0;
}

} // namespace

class tst_ListingParserFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one named the same plus _data and runs it once per row, so the
    // two must be renamed together.
    void basicListing_data() { addChunkColumn(); }
    void basicListing() {
        QFETCH(int, chunk);
        const FileListingPtr listing = parse(ListingFixture::load("folder_basic.xml"), chunk);
        QVERIFY(listing);
        // parent-folder yields nothing; files and folders come mixed, in document order.
        QCOMPARE(namesOf(listing), QStringList({"Pictures", "a.txt", "Music", "big.iso"}));

        const ItemInfo &pictures = entry(listing, "Pictures");
        QVERIFY(pictures.is_path);
        // A value the listing lacks is not the same as an empty one: text stays an absent
        // optional, and size becomes -1 rather than 0.
        QCOMPARE(pictures.text, OptText());
        QCOMPARE(pictures.size, -1);
        QCOMPARE(pictures.date, utc(2016, 1, 31, 23, 59, 59));
        QCOMPARE(pictures.perm, OptText("RW"));

        const ItemInfo &a = entry(listing, "a.txt");
        QVERIFY(!a.is_path);
        QCOMPARE(a.text, OptText("Display A"));
        QCOMPARE(a.size, 12);
        QCOMPARE(a.date, utc(2016, 1, 31, 23, 59, 59));
        QCOMPARE(a.perm, OptText("R"));

        const ItemInfo &music = entry(listing, "Music");
        // The date falls back to MinimumDate instead of an invalid QDateTime, while a permission
        // without a value stays absent.
        QCOMPARE(music.date, FileItem::MinimumDate());
        QCOMPARE(music.perm, OptText());

        // Sizes of 4 GiB and more are kept exactly.
        QCOMPARE(entry(listing, "big.iso").size, int64_t(5368709120));

        // The URI is the path of the listed folder, without the item's own name.
        for (const FileItemPtr &item : *listing)
            QCOMPARE(item->URI(), QStringLiteral("DCIM/Camera"));
    }

    void packedEntries_data() { addChunkColumn(); }
    void packedEntries() {
        QFETCH(int, chunk);
        // An internal DTD subset, self-closing tags, start tags directly followed by end tags, and no
        // white space between the entries.
        const FileListingPtr listing = parse(ListingFixture::load("folder_packed.xml"), chunk);
        // The full sequence 1 to 5 shows that no entry is swallowed by its neighbour when one tag
        // follows directly on another.
        QCOMPARE(namesOf(listing), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(entry(listing, "1").text, OptText());
        QCOMPARE(entry(listing, "2").text, OptText());
        QCOMPARE(entry(listing, "3").text, OptText("three"));
        QVERIFY(entry(listing, "4").is_path);
    }

    void attributeAndContentRules_data() {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<OptText>("text");
        // A {} in the text column expects an absent optional. The tabbed row keeps its outer tabs,
        // so text is not trimmed, yet tabs and blank expect no text at all.
        struct Row {
            const char *name;
            qint64 size;
            OptText text;
        };
        // Two fallbacks for size must stay apart: no-size expects -1, while hex-size,
        // inner-space-size and overflow-size expect 0. Both limits of qint64 must come through
        // exactly, and since overflow-size gives 0 and not the maximum, a parser that clamps would
        // fail.
        const Row rows[] = {
            {"empty-size", 0, {}},
            {"kb-size", 0, {}},
            {"no-size", -1, {}},
            {"signed-size", 7, {}},
            {"negative-size", -5, {}},
            {"max-size", std::numeric_limits<qint64>::max(), {}},
            {"min-size", std::numeric_limits<qint64>::min(), {}},
            {"overflow-size", 0, {}},
            {"hex-size", 0, {}},
            {"inner-space-size", 0, {}},
            {"tabs", -1, {}},
            {"tabbed", -1, QStringLiteral("\ttabbed\t")},
            {"blank", -1, {}},
            {"child", -1, {}},
            {"cdata", -1, QStringLiteral("<x> & y")},
            {"comment", -1, QStringLiteral("ab")},
            {"refs", -1, QStringLiteral("<&AB")},
            {"ünïcødé 日本.txt", 1, {}},
        };
        // Eighteen rows at two chunk sizes make 36 runs, and the chunk in the label keeps the
        // labels distinct. The names are UTF-8 bytes, so they need fromUtf8 for the last row to
        // equal the name read from the document.
        for (int chunk : {1, 0})
            for (const Row &row : rows)
                QTest::addRow("%s/%d", row.name, chunk) << chunk << QString::fromUtf8(row.name) << row.size << row.text;
    }
    void attributeAndContentRules() {
        QFETCH(int, chunk);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(OptText, text);
        const FileListingPtr listing = parse(ListingFixture::load("folder_rules.xml"), chunk);
        // The 20 entries are the 18 rows above plus bad-date and z-date, which dates() checks. A
        // new entry in the fixture needs this number raised.
        QCOMPARE(listing->size(), 20);
        const ItemInfo &info = entry(listing, name);
        QCOMPARE(info.size, size);
        QCOMPARE(info.text, text);
    }

    void dates() {
        const FileListingPtr listing = parse(ListingFixture::load("folder_rules.xml"), 3);
        QCOMPARE(entry(listing, "bad-date").date, FileItem::MinimumDate());
        QCOMPARE(entry(listing, "z-date").date, utc(2016, 1, 31, 23, 59, 59));
        // QDateTime compares moments, so a local time for the same instant would satisfy the check
        // before this one. The offset shows that the value itself is held at zero offset.
        QCOMPARE(entry(listing, "z-date").date.offsetFromUtc(), 0);
        // The entry after an element holding child elements is still read.
        QCOMPARE(namesOf(listing).indexOf("cdata"), namesOf(listing).indexOf("child") + 1);
    }

    void hostileNamesAreLeftOut_data() { addChunkColumn(); }
    void hostileNamesAreLeftOut() {
        QFETCH(int, chunk);
        const FileListingPtr listing = parse(ListingFixture::load("folder_hostile.xml"), chunk);
        // An unacceptable name drops its own entry and the parse goes on. Three dots, a leading
        // dot and a backslash are all kept.
        QCOMPARE(namesOf(listing), QStringList({"...", ".hidden", "back\\slash"}));
    }

    void acceptableNames_data() {
        QTest::addColumn<OptText>("name");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("absent") << OptText() << false;
        QTest::newRow("empty") << OptText("") << false;
        QTest::newRow("dot") << OptText(".") << false;
        QTest::newRow("dot dot") << OptText("..") << false;
        QTest::newRow("slash") << OptText("a/b") << false;
        // The NUL is joined in as a QChar because a plain char literal would end at it, leaving
        // just "a", which is an acceptable name.
        QTest::newRow("NUL") << OptText(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")) << false;
        QTest::newRow("three dots") << OptText("...") << true;
        QTest::newRow("plain") << OptText("photo.jpg") << true;
    }
    void acceptableNames() {
        QFETCH(OptText, name);
        QFETCH(bool, acceptable);
        QCOMPARE(ListingReader::isAcceptableName(name), acceptable);
    }

    void externalEntityIsNeverFetched() {
        const QByteArray doc = "<!DOCTYPE folder-listing [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                               "<folder-listing><file name=\"a\">&secret;</file></folder-listing>";
        const FileListingPtr listing = parse(doc, 5);
        QCOMPARE(namesOf(listing), QStringList({"a"}));
        // The reference adds nothing and the entry survives with no text. An internal entity is
        // treated differently: ListingReader_test.cpp expects a FormatException for it.
        QCOMPARE(entry(listing, "a").text, OptText());
    }

    // Cancelling in advance gives a null listing, unlike cancelling midway, which returns the
    // entries made so far. Zero read calls show that the token is consulted before the first read.
    void cancelledBeforeStartReadsNothing() {
        Platform::CancellationTokenSource source;
        source.Cancel();
        MemoryByteStream input(ListingFixture::load("folder_basic.xml"));
        QVERIFY(!ListingParserFolder::parseListing(source.Token(), ListingFixture::factory(), Path(), input));
        QCOMPARE(input.ReadCalls(), 0);
    }

    void cancelledMidwayKeepsEntriesSoFar_data() { addChunkColumn(); }
    void cancelledMidwayKeepsEntriesSoFar() {
        QFETCH(int, chunk);
        Platform::CancellationTokenSource source;
        int made = 0;
        // Cancelling from inside the factory pins the moment down: the third item is being made.
        // That item is still returned and kept, so the listing ends with 3 entries, and a fourth
        // is not added.
        const auto factory = [&](const ItemInfo &info, const Path &path) {
            if (++made == 3)
                source.Cancel();
            return ListingFixture::factory()(info, path);
        };
        MemoryByteStream input(ListingFixture::generatedFolderListing(1000), chunk);
        const FileListingPtr listing = ListingParserFolder::parseListing(source.Token(), factory, Path(), input);
        QVERIFY(listing);
        QCOMPARE(listing->size(), 3);
        QCOMPARE(namesOf(listing), QStringList({"folder 0", "file 1.jpg", "file 2.jpg"}));
        // A thousand entries are far more than is read ahead for three, so input must remain even
        // in the row that sets no limit on a read.
        QVERIFY(!input.AtEnd());
    }

    void sourceItemOverload() {
        // The folder being listed makes the children: any item with createFileItem(info, path).
        struct Source {
            // The test reads this after the parse, so the parser has to call the very object it
            // was given; working on a copy would leave the list empty.
            QStringList paths;
            FileItemPtr createFileItem(const ItemInfo &info, const Path &path) {
                paths << path.ToString();
                return std::make_shared<TestSupport::FakeFileItem>(info);
            }
        } source;
        MemoryByteStream input(ListingFixture::load("folder_packed.xml"), 11);
        const FileListingPtr listing = ListingParserFolder::parseListing({}, source, Path("x/y"), input);
        QCOMPARE(listing->size(), 5);
        QCOMPARE(source.paths, QStringList(5, QStringLiteral("x/y")));
    }

    void generatedListing() {
        const FileListingPtr listing = parse(ListingFixture::generatedFolderListing(5000), 4093);
        // Entry i has the size i * 977, so the last one, at index 4999, must show 4884023. A lost
        // or doubled entry would change the count.
        QCOMPARE(listing->size(), 5000);
        QCOMPARE(ListingFixture::infoOf(listing->at(4999)).size, qint64(4999) * 977);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ListingParserFolder)
#include "ListingParserFolder_test.moc"
