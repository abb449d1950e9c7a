/*
 * Checks how a single OBEX header is turned into bytes and back, and which inputs it refuses. One
 * helper writes a header to a byte array, and another loads a byte string and reads one header
 * from it, so every expectation is stated as raw bytes. The error tests compare full messages,
 * including the counts of bytes needed and left. Reading depends on what has been loaded into the
 * reader beforehand: the loaded bytes mark the end of the packet.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Header.h"
#include "Platform/Errors.h"
#include "support/ByteBuffers.h"
#include "support/ErrorText.h"

#include <QtTest>

using Corvane::LIB::Bluetooth::OBEX::OBEX_Header;
using TestSupport::bytesWritten;
using TestSupport::messageOf;
using TestSupport::readerOf;

// Lets an OBEX_Header be a column of the data table. It has to stand at global scope and before
// the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(OBEX_Header)

namespace {

QByteArray wire(const OBEX_Header &h) {
    return bytesWritten([&](Platform::DataWriter &dw) { h.write(dw); });
}

// Reads one header from bytes that stand for the whole rest of a packet.
OBEX_Header readOne(const QByteArray &hex) {
    auto dr = readerOf(QByteArray::fromHex(hex));
    const QByteArray bytes = QByteArray::fromHex(hex);
    // read() takes only bytes that are already loaded, so the whole string is loaded first. The
    // end of the string then acts as the end of the packet.
    dr->LoadAsync(uint32_t(bytes.size()));
    return OBEX_Header::read(*dr);
}

} // namespace

class OBEX_HeaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void write_data() {
        QTest::addColumn<OBEX_Header>("header");
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<uint>("size");
        // Empty text and no text differ on the wire: the empty one still has its two-byte
        // terminator (3 + 2 = 5), while the absent one is the bare prefix of 3.
        QTest::newRow("name, empty text") << OBEX_Header(0x01, QString()) << QByteArray("01000500 00") << 5u;
        QTest::newRow("name, no text") << OBEX_Header(0x01) << QByteArray("010003") << 3u;
        // Text is written as big-endian UTF-16 with a terminator, and the length includes the
        // prefix: 3 + 4 + 2 = 9.
        QTest::newRow("name ab") << OBEX_Header(0x01, QStringLiteral("ab")) << QByteArray("010009006100620000") << 9u;
        // Byte arrays are written as given, with no terminator added, so the zero must be part of
        // the array. The explicit length of 2 keeps it there.
        QTest::newRow("type bytes") << OBEX_Header(0x42, QByteArray("x\0", 2)) << QByteArray("4200057800") << 5u;
        // An absent array and an empty one give the same bytes, so a reader cannot tell them
        // apart.
        QTest::newRow("body, no array") << OBEX_Header(0x48) << QByteArray("480003") << 3u;
        QTest::newRow("body, empty array") << OBEX_Header(0x48, QByteArray()) << QByteArray("480003") << 3u;
        // One-byte and four-byte values have no length field, so their sizes are 1 + 1 and 1 + 4.
        QTest::newRow("byte") << OBEX_Header(0x93, uint8_t(7)) << QByteArray("9307") << 2u;
        QTest::newRow("connection id") << OBEX_Header(0xCB, uint32_t(42)) << QByteArray("cb0000002a") << 5u;
    }

    void write() {
        QFETCH(OBEX_Header, header);
        QFETCH(QByteArray, hex);
        QFETCH(uint, size);
        QCOMPARE(wire(header).toHex(), QByteArray::fromHex(hex).toHex());
        // size() has to agree with the bytes really written, as the length in front of a packet
        // counts its headers.
        QCOMPARE(header.size(), size);
    }

    void readValues() {
        // A length of 3 leaves no room even for a terminator and reads as no text; a length of 5
        // holds just the terminator and reads as empty text.
        const auto none = readOne("010003");
        QCOMPARE(none.hid(), uint8_t(0x01));
        QVERIFY(!none.text().has_value());
        const auto empty = readOne("0100050000");
        QVERIFY(empty.text().has_value());
        QCOMPARE(*empty.text(), QString());
        // Of the 6 bytes after the prefix the last two are dropped as the terminator, which leaves
        // "ab".
        QCOMPARE(*readOne("010009006100620000").text(), QStringLiteral("ab"));
        // The terminator's value is not tested.
        QCOMPARE(*readOne("01000700611234").text(), QStringLiteral("a"));
        // Unlike text, an array header of length 3 reads as an empty array and not as an absent
        // one.
        const auto body = readOne("480003");
        QVERIFY(body.array().has_value());
        QVERIFY(body.array()->isEmpty());
        QCOMPARE(*readOne("4800050102").array(), QByteArray::fromHex("0102"));
        QCOMPARE(readOne("9307").byteValue(), uint8_t(7));
        QCOMPARE(readOne("cb0000002a").intValue(), 42u);
        // The kind follows from the identifier alone, so it can be asked without having a header.
        QCOMPARE(OBEX_Header::headerType(0xCB), OBEX_Header::htInt);
        QCOMPARE(readOne("cb0000002a").headerType(), OBEX_Header::htInt);
    }

    void readErrors_data() {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QString>("message");
        // Length 4 minus the 3-byte prefix leaves 1 byte, which cannot be UTF-16.
        QTest::newRow("odd text") << QByteArray("01000400")
                                  << "OBEX_Header::readString - String length is not congruent (odd): 1.";
        // The length counts its own prefix, so anything below 3 is impossible.
        QTest::newRow("text prefix") << QByteArray("010002")
                                     << "OBEX_Header::readString - Header prefix length is too small: 2.";
        QTest::newRow("array prefix") << QByteArray("480001")
                                      << "OBEX_Header::readArray - Header prefix length is too small: 1.";
        // Headers that do not fit in what is left of their packet.
        QTest::newRow("text past end") << QByteArray("0100090061")
                                       << "OBEX_Header::readString - Header runs past the end of its packet: 6 byte(s) needed, 2 left.";
        // The length 0x0A asks for 10 - 3 = 7 more bytes, and only 01 02 follow.
        QTest::newRow("array past end") << QByteArray("48000a0102")
                                        << "OBEX_Header::readArray - Header runs past the end of its packet: 7 byte(s) needed, 2 left.";
        // Here the two-byte length field itself is cut: one of its bytes is there.
        QTest::newRow("length cut") << QByteArray("4800")
                                    << "OBEX_Header::readArray - Header runs past the end of its packet: 2 byte(s) needed, 1 left.";
        QTest::newRow("4-byte cut") << QByteArray("cb000000")
                                    << "OBEX_Header::read - Header runs past the end of its packet: 4 byte(s) needed, 3 left.";
        QTest::newRow("1-byte cut") << QByteArray("93")
                                    << "OBEX_Header::read - Header runs past the end of its packet: 1 byte(s) needed, 0 left.";
        // With no bytes at all, even the identifier is missing.
        QTest::newRow("identifier cut") << QByteArray("")
                                        << "OBEX_Header::read - Header runs past the end of its packet: 1 byte(s) needed, 0 left.";
    }

    void readErrors() {
        QFETCH(QByteArray, hex);
        QFETCH(QString, message);
        QCOMPARE(messageOf<Platform::FormatException>([&] { readOne(hex); }), message);
    }

    void readNeverReachesBeyondTheLoadedBytes() {
        // The next packet's bytes are in the stream but not loaded: the header must not take them.
        auto dr = readerOf(QByteArray::fromHex("48000a0102a00003"));
        // Loads the prefix and two payload bytes out of eight; a0 00 03 stays behind in the
        // stream.
        QCOMPARE(dr->LoadAsync(5), 5u);
        QVERIFY_THROWS_EXCEPTION(Platform::FormatException, OBEX_Header::read(*dr));
    }

    // The cases call different constructor overloads, which a data column cannot hold, so the
    // column carries a number that the switch below turns into a call.
    void constructorsRefuseTheWrongKind_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << 0 << "OBEX_Header::<ctor> - HeaderID is not a string type (0x48).";
        QTest::newRow("array") << 1 << "OBEX_Header::<ctor> - HeaderID is not a byte array type (0x01).";
        QTest::newRow("byte") << 2 << "OBEX_Header::<ctor> - HeaderID is not a byte type (0xCB).";
        QTest::newRow("int") << 3 << "OBEX_Header::<ctor> - HeaderID is not an integer type (0x93).";
        // A header without a value exists only for text and byte arrays, whose length field can
        // say that nothing follows. Fixed-size kinds always need a value.
        QTest::newRow("none, int") << 4 << "OBEX_Header::<ctor> - HeaderID is not a string nor a byte array type (0xCB).";
        QTest::newRow("none, byte") << 5 << "OBEX_Header::<ctor> - HeaderID is not a string nor a byte array type (0x93).";
        // The top two bits of an identifier give its kind. In 0x05 they are 00, which means text,
        // so an array is refused although the number is not one of the usual ones.
        QTest::newRow("small id") << 6 << "OBEX_Header::<ctor> - HeaderID is not a byte array type (0x05).";
    }

    void constructorsRefuseTheWrongKind() {
        QFETCH(int, which);
        QFETCH(QString, message);
        QCOMPARE(messageOf<Platform::FormatException>([&] {
                     switch (which) {
                     case 0: OBEX_Header(0x48, QStringLiteral("a")); break;
                     case 1: OBEX_Header(0x01, QByteArray("a")); break;
                     // The type of the second argument selects the overload, so the casts here and
                     // in the next case matter.
                     case 2: OBEX_Header(0xCB, uint8_t(1)); break;
                     case 3: OBEX_Header(0x93, uint32_t(1)); break;
                     case 4: OBEX_Header(uint8_t(0xCB)); break;
                     case 5: OBEX_Header(uint8_t(0x93)); break;
                     case 6: OBEX_Header(0x05, QByteArray("a")); break;
                     }
                 }),
                 message);
    }
};

QTEST_GUILESS_MAIN(OBEX_HeaderTest)
#include "OBEX_Header_test.moc"
