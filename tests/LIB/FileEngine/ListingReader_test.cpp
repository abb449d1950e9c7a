/*
 * Runs the listing parsers on documents they must refuse, and checks encodings and stream
 * ownership. Refusal means a Platform::FormatException in place of a partial listing. Small
 * helpers parse a byte array at a chosen chunk size, and bad documents are fed both bytewise and
 * whole, so the refusal cannot depend on where a read ends. Two generators build documents whose
 * entity references would expand enormously, which must be turned down quickly.
 */
#include "LIB/FileEngine/ListingParserFolder.h"
#include "LIB/FileEngine/ListingParserVCard.h"
#include "Platform/Errors.h"
#include "support/ListingFixture.h"
#include "support/MemoryByteStream.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Corvane::LIB;
using namespace Corvane::LIB::FileEngine;
using TestSupport::ListingFixture;
using TestSupport::MemoryByteStream;

namespace {

FileListingPtr parseFolder(const QByteArray &doc, int chunk) {
    MemoryByteStream input(doc, chunk);
    return ListingParserFolder::parseListing({}, ListingFixture::factory(), Path(), input);
}

FileListingPtr parseVCard(const QByteArray &doc, int chunk) {
    MemoryByteStream input(doc, chunk);
    return ListingParserVCard::parseListing({}, ListingFixture::factory(), Path(), input);
}

// Nine levels of ten references each: a billion "lol"s from under a kilobyte.
QByteArray billionLaughs() {
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing [\n<!ENTITY lol0 \"lol\">\n";
    // Each level names the one below ten times: lol1 is 10 copies of "lol", lol2 is 100, and lol9
    // is 10^9 copies, or three billion characters.
    for (int level = 1; level <= 9; ++level) {
        doc += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            doc += "&lol" + QByteArray::number(level - 1) + ";";
        doc += "\">\n";
    }
    // A plain entry precedes the references, so the parser already has an item when it meets the
    // first one; the exception must still win over a partial result.
    doc += "]>\n<folder-listing><file name=\"a\"/><file name=\"&lol9;\">&lol9;</file></folder-listing>\n";
    return doc;
}

// Each reference stays under a per-entity limit but together they would blow a small object up a
// thousandfold.
QByteArray manyReferences() {
    // One entry would expand to 5 * 4000 = 20000 characters, and the 2000 entries together to 40
    // million.
    QByteArray doc = "<!DOCTYPE folder-listing [<!ENTITY e \"" + QByteArray(4000, 'a') + "\">]><folder-listing>";
    for (int i = 0; i < 2000; ++i)
        doc += "<file name=\"x\">&e;&e;&e;&e;&e;</file>";
    return doc + "</folder-listing>";
}

// By default a failed check in here returns from this helper and not from the test slot, so the
// caller's next lines still run although the failure is recorded. Exceptions of other types are
// not caught and reach the caller.
void expectFormatError(const std::function<void()> &parse) {
    try {
        parse();
        QFAIL("the document was accepted");
    } catch (const Platform::FormatException &error) {
        QVERIFY(!error.message().isEmpty());
    }
}

} // namespace

class tst_ListingReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row parses its fixture once per prefix length, so the work grows with the square of the
    // fixture's size. Keep these fixtures small.
    void truncatedDocumentsFail_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("vcard");
        QTest::addColumn<int>("chunk");
        for (int chunk : {1, 0}) {
            QTest::addRow("folder_basic/%d", chunk) << "folder_basic.xml" << false << chunk;
            QTest::addRow("folder_packed/%d", chunk) << "folder_packed.xml" << false << chunk;
            QTest::addRow("vcard_basic/%d", chunk) << "vcard_basic.xml" << true << chunk;
        }
    }
    void truncatedDocumentsFail() {
        QFETCH(QString, fixture);
        QFETCH(bool, vcard);
        QFETCH(int, chunk);
        const QByteArray doc = ListingFixture::load(fixture);
        const QByteArray rootEnd = vcard ? "</vCard-listing>" : "</folder-listing>";
        // Gives the offset just past the closing root tag: a 17-character </folder-listing>
        // starting at 100 gives 117. If the tag is missing, lastIndexOf returns -1, complete
        // becomes 16, and the next check stops the test.
        const qsizetype complete = doc.lastIndexOf(rootEnd) + rootEnd.size();
        QVERIFY(complete > rootEnd.size());
        // Every prefix that stops before the root element is closed is an error, never a partial listing.
        for (qsizetype length = 0; length < complete; ++length) {
            const QByteArray prefix = doc.left(length);
            // Only a FormatException sets this flag. Length 0 is among the prefixes, so empty
            // input has to be refused too.
            bool failed = false;
            try {
                vcard ? parseVCard(prefix, chunk) : parseFolder(prefix, chunk);
            } catch (const Platform::FormatException &) {
                failed = true;
            }
            if (!failed)
                QFAIL(qPrintable(QStringLiteral("prefix of %1 bytes was accepted").arg(length)));
        }
        // The document cut right after the root must parse, which proves that the failures above
        // came from the cut and not from the fixture.
        QVERIFY(vcard ? parseVCard(doc.left(complete), chunk) : parseFolder(doc.left(complete), chunk));
    }

    void malformedDocumentsFail_data() {
        QTest::addColumn<QByteArray>("doc");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("hello");
        QTest::newRow("mismatched") << QByteArray("<folder-listing><file name=\"a\"></folder-listing>");
        QTest::newRow("unquoted") << QByteArray("<folder-listing><file name=a/></folder-listing>");
        QTest::newRow("undeclared entity") << QByteArray("<folder-listing><file name=\"&x;\"/></folder-listing>");
        QTest::newRow("NUL reference") << QByteArray("<folder-listing><file name=\"&#0;\"/></folder-listing>");
        // 0xC3 opens a two-byte UTF-8 sequence, and 0x28 is not a continuation byte.
        QTest::newRow("bad utf-8") << QByteArray("<folder-listing><file name=\"\xC3\x28\"/></folder-listing>");
        QTest::newRow("duplicate attribute") << QByteArray("<folder-listing><file name=\"a\" name=\"b\"/></folder-listing>");
        // A prefix with no namespace binding is an error, not an unknown element to skip.
        QTest::newRow("undeclared prefix") << QByteArray("<folder-listing><x:file name=\"a\"/></folder-listing>");
        // Even a declared five-letter entity is refused, so the refusal does not hang on how large
        // the expansion would be.
        QTest::newRow("declared entity used") << QByteArray(
            "<!DOCTYPE folder-listing [<!ENTITY e \"hello\">]><folder-listing><file name=\"&e;\"/></folder-listing>");
    }
    void malformedDocumentsFail() {
        QFETCH(QByteArray, doc);
        for (int chunk : {1, 3, 0})
            expectFormatError([&] { parseFolder(doc, chunk); });
    }

    void entityExpansionBombsFailFast_data() {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<int>("chunk");
        for (int chunk : {1, 0}) {
            QTest::addRow("billion laughs/%d", chunk) << billionLaughs() << chunk;
            QTest::addRow("many references/%d", chunk) << manyReferences() << chunk;
        }
    }
    void entityExpansionBombsFailFast() {
        QFETCH(QByteArray, doc);
        QFETCH(int, chunk);
        // The stream is held here, not inside parseFolder, so that its position can be examined
        // after the exception. With chunk 0 one read may take the whole document, which is why the
        // position matters only for the 1-byte rows.
        MemoryByteStream input(doc, chunk);
        // The documents are built in the _data slot, so the timer covers the parse alone.
        QElapsedTimer timer;
        timer.start();
        expectFormatError([&] { ListingParserFolder::parseListing({}, ListingFixture::factory(), Path(), input); });
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // Refused at the first reference: the rest of the object is never read.
        if (chunk > 0)
            QVERIFY(!input.AtEnd());
    }

    void encodingsAreDetected() {
        const QString name = QStringLiteral("caf\u00e9 \u65e5\u672c");
        const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><folder-listing><file name=\"%1\"/></folder-listing>").arg(name);
        // FF FE is the little-endian byte order mark. The text is then copied as QString holds it
        // in memory, two bytes per unit, which agrees with the mark on a little-endian machine.
        QByteArray utf16;
        utf16.append("\xFF\xFE", 2);
        utf16.append(reinterpret_cast<const char *>(doc.utf16()), doc.size() * 2);
        // Sizes 1 and 3 end reads in the middle of a two-byte unit, so the odd byte has to be
        // carried over to the next read.
        for (int chunk : {1, 2, 3, 0}) {
            const FileListingPtr listing = parseFolder(utf16, chunk);
            QCOMPARE(listing->size(), 1);
            QCOMPARE(listing->at(0)->Name(), name);
        }
        // 0xE9 is an accented e in ISO-8859-1 but invalid as UTF-8 before a quote, so this passes
        // only if the declared encoding is honoured.
        const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><folder-listing><file name=\"caf\xE9\"/></folder-listing>";
        QCOMPARE(parseFolder(latin1, 1)->at(0)->Name(), QStringLiteral("caf\u00e9"));
    }

    void inputIsNotClosed() {
        MemoryByteStream input(ListingFixture::load("folder_basic.xml"), 5);
        ListingParserFolder::parseListing({}, ListingFixture::factory(), Path(), input);
        // The stream still belongs to the caller, who decides when to dispose of it after the
        // parse.
        QVERIFY(!input.IsDisposed());
    }
};

QTEST_GUILESS_MAIN(tst_ListingReader)
#include "ListingReader_test.moc"
