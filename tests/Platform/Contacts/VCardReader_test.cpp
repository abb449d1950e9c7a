/*
 * Feeds vCard text to the reader and the writer and compares display names, card boundaries and
 * raw bytes. The table of names covers encodings, line folding, escapes and the fallback from FN
 * to N to ORG. The writer's results are read back with the reader, so the two have to agree on
 * escaping and on where a card ends.
 */
#include <QtTest>

#include "Platform/Contacts/VCardReader.h"
#include "Platform/Contacts/VCardWriter.h"

using namespace Platform::Contacts;

namespace {
// The files are found through OSTREL_SOURCE_DIR. If that is unset or the file is missing, the
// result is empty, which displayName rejects before comparing.
QByteArray fixture(const char *name) {
    QFile file(qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/vcard/") +
               QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The body has to end with its own line break, because END:VCARD is appended directly to it.
QByteArray card(const QByteArray &version, const QByteArray &body) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}
} // namespace

class VCardReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayName_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.1 quoted-printable UTF-8, soft break") << fixture("qp21-utf8.vcf")
                                                                << QStringLiteral("J\u00fcrgen M\u00fcller von Stra\u00dfe");
        QTest::newRow("2.1 N in ISO-8859-1") << fixture("qp21-latin1-n.vcf") << QStringLiteral("J\u00fcrgen M\u00fcller");
        // The encoding stands as a bare parameter without "ENCODING=". Byte E9 is é in ISO-8859-1.
        QTest::newRow("2.1 bare QUOTED-PRINTABLE")
            << card("2.1", "FN;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Ren=E9 Ar=E9valo\r\n") << QStringLiteral("Ren\u00e9 Ar\u00e9valo");
        // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so the
        // two charsets must be told apart.
        QTest::newRow("2.1 windows-1252") << card("2.1", "FN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:=80uro Shop\r\n")
                                          << QStringLiteral("\u20acuro Shop");
        // Unfolding in 3.0 drops the line break and one blank after it: "Alexan" and "der Long"
        // join without a gap.
        QTest::newRow("3.0 folded drops the blank") << card("3.0", "FN:Alexan\r\n der Long\r\n") << QStringLiteral("Alexander Long");
        // A tab counts as the fold's blank. The last line starts with two spaces: one belongs to
        // the fold, the other stays in the name.
        QTest::newRow("3.0 folded with tab") << card("3.0", "FN:Alexan\r\n\tder\r\n  Long\r\n") << QStringLiteral("Alexander Long");
        // In 2.1 just the line break goes, so the single blank remains as the space between the
        // words.
        QTest::newRow("2.1 folded keeps the blank") << card("2.1", "FN:Alexander\r\n Long\r\n") << QStringLiteral("Alexander Long");
        // The double backslash has to be taken as a pair, giving one backslash before "x", while
        // the backslash with "n" after it becomes a line break.
        QTest::newRow("3.0 escapes") << card("3.0", "FN:Smith\\, John \\; Jr\\\\x\\nY\r\n")
                                     << QStringLiteral("Smith, John ; Jr\\x\nY");
        QTest::newRow("3.0 UTF-8 without charset") << card("3.0", "FN:\xe5\xbc\xa0\xe4\xbc\x9f\r\n") << QStringLiteral("\u5f20\u4f1f");
        // E7 would open a multi-byte UTF-8 sequence, but "o" cannot continue it. The bytes are
        // then read in a single-byte charset, where E7 is ç.
        QTest::newRow("bytes that are not UTF-8") << card("2.1", "FN:Fran\xe7ois\r\n") << QStringLiteral("Fran\u00e7ois");
        // N stores family, given, additional, prefix and suffix; the name is put together as
        // prefix, given, additional, family, suffix.
        QTest::newRow("N fallback") << card("3.0", "N:Doe;John;Q;Dr.;III\r\n") << QStringLiteral("Dr. John Q Doe III");
        QTest::newRow("empty FN falls to N") << card("3.0", "FN:\r\nN:Doe;Jane;;;\r\n") << QStringLiteral("Jane Doe");
        QTest::newRow("N with escaped semicolon") << card("3.0", "N:O\\;Brien;Pat;;;\r\n") << QStringLiteral("Pat O;Brien");
        // An N with nothing but separators counts as no name. Of ORG the first component is used,
        // so "Sales" is left out.
        QTest::newRow("ORG fallback") << card("3.0", "N:;;;;\r\nORG:Acme Inc.;Sales\r\n") << QStringLiteral("Acme Inc.");
        QTest::newRow("ORG escaped") << card("3.0", "ORG:Smith\\, Jones & Co\r\n") << QStringLiteral("Smith, Jones & Co");
        QTest::newRow("nothing") << card("3.0", "TEL:123\r\n") << QString();
        QTest::newRow("group prefix") << card("3.0", "item1.FN:Grouped\r\n") << QStringLiteral("Grouped");
        QTest::newRow("lower case and LF") << QByteArray("begin:vcard\nversion:3.0\nfn:Lower\nend:vcard\n")
                                           << QStringLiteral("Lower");
        // The colon inside the quotes must not be taken for the one that ends the parameters, or
        // the value would start at "b".
        QTest::newRow("quoted parameter with colon")
            << card("3.0", "FN;X-NOTE=\"a:b\":Quoted\r\n") << QStringLiteral("Quoted");
        QTest::newRow("base64") << card("3.0", "FN;ENCODING=b:QmFzZQ==\r\n") << QStringLiteral("Base");
        // The nested card brings an FN, which would normally win over N. It belongs to the agent,
        // so the outer N has to be used.
        QTest::newRow("embedded agent card is not the card")
            << card("2.1", "AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:Agent Smith\r\nEND:VCARD\r\nN:Owner;Olga;;;\r\n")
            << QStringLiteral("Olga Owner");
        // The soft break joins the value with the line after it, which here is END:VCARD; that
        // line must still end the card and stay out of the name.
        QTest::newRow("soft break before END") << card("2.1", "FN;ENCODING=QUOTED-PRINTABLE:Soft=\r\n")
                                               << QStringLiteral("Soft");
        QTest::newRow("first FN wins") << card("3.0", "FN:First\r\nFN:Second\r\n") << QStringLiteral("First");
    }
    void displayName() {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        // No row supplies empty data on purpose, so this catches a fixture that could not be read.
        QVERIFY(!data.isEmpty());
        QCOMPARE(VCardReader::DisplayName(data), expected);
    }

    void splitKeepsEachCardByteForByte() {
        const QByteArray a = card("3.0", "FN:A\r\n");
        // The END of the inner card must not close the outer one, so nested BEGIN lines have to be
        // matched with their own END.
        const QByteArray b = "BEGIN:VCARD\nVERSION:2.1\nAGENT:\nBEGIN:VCARD\nFN:Inner\nEND:VCARD\nFN:B\nEND:VCARD\n";
        const QByteArray c = "begin:VCARD\r\nFN:C\r\nEND:vcard"; // no final line break
        const QByteArray stream = "preamble\r\n" + a + "\r\nnoise between\r\n" + b + c;
        // Text before and between the cards is dropped, and BEGIN and END are recognised in either
        // case. The returned cards keep their own line breaks.
        const QList<QByteArray> cards = VCardReader::Split(stream);
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[0], a);
        QCOMPARE(cards[1], b);
        QCOMPARE(cards[2], c);
        QCOMPARE(VCardReader::DisplayName(cards[1]), QStringLiteral("B"));
        // A card whose END never comes is left out, not returned in part.
        QVERIFY(VCardReader::Split("BEGIN:VCARD\r\nFN:Unterminated\r\n").isEmpty());
        QVERIFY(VCardReader::Split("").isEmpty());
        QCOMPARE(VCardReader::Split(fixture("qp21-utf8.vcf")), QList<QByteArray>{fixture("qp21-utf8.vcf")});
    }

    void writerReplacesOnlyTheName() {
        const QByteArray original = fixture("qp21-utf8.vcf");
        const QByteArray renamed = VCardWriter::WithDisplayName(original, QStringLiteral("Zo\u00eb; Ltd"));
        QCOMPARE(VCardReader::DisplayName(renamed), QStringLiteral("Zo\u00eb; Ltd"));
        QVERIFY(renamed.contains("TEL;CELL:+49 170 1234567\r\n"));
        // The N line still holds its quoted-printable Latin-1 bytes: it is neither decoded nor
        // brought in line with the new name.
        QVERIFY(renamed.contains("N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n"));
        // The old FN ended in "Straße". A piece of it left behind, such as the part after its soft
        // break, would still contain "Stra".
        QVERIFY(!renamed.contains("Stra"));
        QVERIFY(renamed.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\n"));
        // A quoted-printable line ending in a soft break keeps the card's end where it is.
        const QByteArray soft = card("2.1", "FN;ENCODING=QUOTED-PRINTABLE:Soft=\r\n");
        QCOMPARE(VCardReader::Split(VCardWriter::WithDisplayName(soft, QStringLiteral("Hard"))).size(), 1);
        // BEGIN and END count only at the start of a line; with a blank in front, as on a folded
        // line, no card is found.
        QCOMPARE(VCardReader::Split(" BEGIN:VCARD\r\nFN:x\r\n END:VCARD\r\n").size(), 0);
        const QByteArray lf = "BEGIN:VCARD\nVERSION:3.0\nTEL:1\nEND:VCARD\n";
        const QByteArray added = VCardWriter::WithDisplayName(lf, QStringLiteral("New, Name"));
        // Without an FN to replace, the new line goes in right after VERSION. It takes over the
        // card's bare LF line ends, and the comma is escaped.
        QCOMPARE(added, QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:New\\, Name\nTEL:1\nEND:VCARD\n"));
        // 40 times é makes 80 bytes in UTF-8, more than fits on one line, so the writer has to
        // fold it and the reader has to join it again.
        const QString longName = QString(40, QChar(0x00e9));
        const QByteArray made = VCardWriter::NewCard(QStringLiteral("uid-1"), longName);
        QCOMPARE(VCardReader::DisplayName(made), longName);
        // Splitting at LF leaves the CR on each line, so 76 stands for 75 bytes of content and the
        // CR.
        for (const QByteArray &line : made.split('\n'))
            QVERIFY(line.size() <= 76);
    }
};

QTEST_GUILESS_MAIN(VCardReaderTest)
#include "VCardReader_test.moc"
