/*
 * Checks how ListingParserVCard turns a vCard-listing document into file items named by handle,
 * with a display text beside it. One fixture is parsed at three chunk sizes and compared with a
 * table in listing order, so a missing, extra or reordered card fails. A second test confirms that
 * a token cancelled in advance yields null before the stream is read.
 */
#include "LIB/FileEngine/ListingParserVCard.h"
#include "support/FakeFileItem.h"
#include "support/ListingFixture.h"
#include "support/MemoryByteStream.h"

#include <QTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using TestSupport::ListingFixture;
using TestSupport::MemoryByteStream;

using OptText = std::optional<QString>;

class tst_ListingParserVCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cards_data() {
        QTest::addColumn<int>("chunk");
        QTest::newRow("1 byte") << 1;
        QTest::newRow("5 bytes") << 5;
        QTest::newRow("whole") << 0;
    }
    void cards() {
        QFETCH(int, chunk);
        MemoryByteStream input(ListingFixture::load("vcard_basic.xml"), chunk);
        const FileListingPtr listing =
            ListingParserVCard::parseListing({}, ListingFixture::factory(), Path("telecom/pb"), input);
        QVERIFY(listing);
        // The name is the handle as given, while the text carries the extension: handle 7 keeps
        // the name "7" and shows "7.vcf". Text stays absent when the handle alone would show the
        // same, as for 6.vcf. A text ending in .VCF gets no second extension.
        struct Expected {
            QString handle;
            OptText text;
        };
        // Cards without a handle, or whose handle would act as a path, are left out.
        const QList<Expected> expected = {
            {"5.vcf", "John.vcf"},
            {"6.vcf", {}},
            {"7", "7.vcf"},
            {"8.vcf", "Mary.VCF"},
            {"9.vcf", {}},     // a blank name is no name: the handle shows
            {"10", "10.vcf"},  // an empty name likewise
            {"11.vcf", "Ann.vcf"},
            {"12.vcf", "Bob.vcf"},
        };
        // This must come before the loop: a failed QCOMPARE leaves the test, so at(i) cannot run
        // past a short listing.
        QCOMPARE(listing->size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const ItemInfo &info = ListingFixture::infoOf(listing->at(i));
            QVERIFY(!info.is_path);
            QCOMPARE(info.name, OptText(expected[i].handle));
            QCOMPARE(info.text, expected[i].text);
            // Cards have the same fallbacks as folder entries without these values.
            QCOMPARE(info.size, -1);
            QCOMPARE(info.date, FileItem::MinimumDate());
            QCOMPARE(info.perm, OptText());
            QCOMPARE(listing->at(i)->URI(), QStringLiteral("telecom/pb"));
        }
        // The item shows its handle when the listing gives no text.
        QCOMPARE(listing->at(1)->Text(), QStringLiteral("6.vcf"));
    }

    void cancelledBeforeStart() {
        Platform::CancellationTokenSource source;
        source.Cancel();
        MemoryByteStream input(ListingFixture::load("vcard_basic.xml"));
        QVERIFY(!ListingParserVCard::parseListing(source.Token(), ListingFixture::factory(), Path(), input));
        QCOMPARE(input.ReadCalls(), 0);
    }

    void extension() { QCOMPARE(ListingParserVCard::EXTENSION, QStringLiteral(".vcf")); }
};

QTEST_GUILESS_MAIN(tst_ListingParserVCard)
#include "ListingParserVCard_test.moc"
