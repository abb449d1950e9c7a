/*
 * Checks how a Bluetooth class of device, a number with packed fields, is split into its major and
 * minor class, and how two converters turn it into a text and a picture path. Most tests are
 * driven by tables: a function ending in _data lists raw values with their results, and the
 * function it is named after runs once per row. Expected texts are written as resource keys and
 * looked up when the test runs, so a separate test pins two literal English results and another
 * checks that the keys have texts at all.
 */
#include <QtTest>

#include "GUI/Converters/ClassOfDevice2Image.h"
#include "GUI/Converters/ClassOfDevice2String.h"
#include "Platform/Resources.h"

#include <QRegularExpression>

using namespace Corvane::GUI::Converters;
using Platform::Resources;

namespace {

// The tests below treat an empty result as a missing text.
QString T(const QString &key) { return Resources::getString(QStringLiteral("BT"), key); }

// The quint32 type matters: the same number held as an int counts as no class, as rows in both
// converter tables show.
QVariant cod(quint32 raw) { return QVariant::fromValue(raw); }

} // namespace

class ClassOfDeviceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fields_data() {
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        // The major class is in bits 8 to 12 and the minor class in bits 2 to 7. For 0x5A020C,
        // (raw >> 8) & 0x1F is 2 and (raw >> 2) & 0x3F is 3; the service bits above and the two
        // lowest bits play no part.
        QTest::newRow("phone") << 0x5A020Cu << 2u << 3u;
        QTest::newRow("headset") << 0x240404u << 4u << 1u;
        QTest::newRow("printer") << 0x040680u << 6u << 0x20u;
        QTest::newRow("keyboard") << 0x002540u << 5u << 0x10u;
        // With all bits set each field gives its largest value, 31 for five bits and 63 for six,
        // which shows that no neighbouring bits leak in.
        QTest::newRow("all bits") << 0xFFFFFFFFu << 31u << 63u;
        QTest::newRow("none") << 0u << 0u << 0u;
    }
    void fields() {
        QFETCH(quint32, raw);
        QFETCH(quint32, major);
        QFETCH(quint32, minor);
        QCOMPARE(Bluetooth_Cod2::major(raw), major);
        QCOMPARE(Bluetooth_Cod2::minor(raw), minor);
        QCOMPARE(Bluetooth_Cod2::major(std::optional<quint32>(raw)), major);
        QCOMPARE(Bluetooth_Cod2::minor(std::optional<quint32>(raw)), minor);
    }
    void fieldsOfNoClass() {
        // A missing value gives all ones, which cannot be mistaken for a real field since those
        // end at 31 and 63. A raw value of 0 is different: it gives 0 for both.
        QCOMPARE(Bluetooth_Cod2::major(std::nullopt), 0xFFFFFFFFu);
        QCOMPARE(Bluetooth_Cod2::minor(std::nullopt), 0xFFFFFFFFu);
    }

    // Expected texts name their parts as {key}, each the "BT" map's text of that key.
    void text_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("parts");
        const auto row = [](const char *name, const QVariant &value, const char *parts) {
            QTest::newRow(name) << value << QString::fromLatin1(parts);
        };
        row("smartphone", cod(0x5A020C), "{cod_major2} > {cod_major2_minor3}");
        row("service bits ignored", cod(0xFF020C), "{cod_major2} > {cod_major2_minor3}");
        // 0x18 >> 2 is 6, one past the last phone minor that has a text, so the major name stays
        // and the second part falls back to uncategorized.
        row("phone minor 6", cod(0x218), "{cod_major2} > {cod_uncategorized}");
        row("laptop", cod(0x10C), "{cod_major1} > {cod_major1_minor3}");
        row("wearable computer", cod(0x118), "{cod_major1} > {cod_major1_minor6}");
        row("computer minor 0", cod(0x100), "{cod_major1} > {cod_uncategorized}");
        row("computer minor 7", cod(0x11C), "{cod_major1} > {cod_uncategorized}");
        // For networks only bits 5 to 7 choose the text: 0x3E0 gives 0xE0 >> 5 = 7, while 0x31C
        // has just bits 2 to 4 set in its low byte and gives 0. Minor 0 has a text of its own
        // here, unlike for computers and audio devices.
        row("network fully available", cod(0x300), "{cod_major3} > {cod_major3_minor0}");
        row("network load from the upper bits", cod(0x3E0), "{cod_major3} > {cod_major3_minor7}");
        row("network low bits ignored", cod(0x31C), "{cod_major3} > {cod_major3_minor0}");
        row("headset", cod(0x240404), "{cod_major4} > {cod_major4_minor1}");
        // 0x48 >> 2 is 18, the last audio minor with a text; the next row gives 19 and falls back.
        row("audio toy", cod(0x448), "{cod_major4} > {cod_major4_minor18}");
        row("audio minor 19", cod(0x44C), "{cod_major4} > {cod_uncategorized}");
        row("audio minor 0", cod(0x400), "{cod_major4} > {cod_uncategorized}");
        // A peripheral's minor has two parts, joined without a separator: bits 6 and 7 choose the
        // a text and bits 2 to 5 the b text. For 0x5D8 the low byte 0xD8 gives a = 3 and b = 6.
        // The keyboard's 0x40 gives a = 1 and b = 0, and since b = 0 has no text, uncategorized
        // takes its place.
        row("keyboard", cod(0x002540), "{cod_major5} > {cod_major5_minor_a1}{cod_uncategorized}");
        row("joystick", cod(0x504), "{cod_major5} > {cod_major5_minor_a0}{cod_major5_minor_b1}");
        row("combo card reader", cod(0x5D8), "{cod_major5} > {cod_major5_minor_a3}{cod_major5_minor_b6}");
        row("peripheral kind 7", cod(0x51C), "{cod_major5} > {cod_major5_minor_a0}{cod_uncategorized}");
        // Imaging kinds sit in CoD bits 4 to 7: display, camera, scanner, printer.
        row("printer", cod(0x040680), "{cod_major6} > {cod_major6_minor8}");
        row("scanner", cod(0x640), "{cod_major6} > {cod_major6_minor4}");
        // Imaging kinds are flags, so several can apply at once, and each key ends in the value of
        // its flag. 0x50 >> 4 is 5, that is 1 + 4, which lists display and scanner in rising
        // order.
        row("display and scanner", cod(0x650), "{cod_major6} > {cod_major6_minor1} / {cod_major6_minor4}");
        row("camera and printer", cod(0x6A0), "{cod_major6} > {cod_major6_minor2} / {cod_major6_minor8}");
        row("every imaging kind", cod(0x6F0),
            "{cod_major6} > {cod_major6_minor1} / {cod_major6_minor2} / {cod_major6_minor4} / {cod_major6_minor8}");
        // 0x0C sets only bits 2 and 3, below the kind flags, so no kind is listed and the text
        // ends right after the separator.
        row("imaging reserved bits only", cod(0x60C), "{cod_major6} > ");
        row("imaging without kind", cod(0x600), "{cod_major6} > ");
        // From here on the minor class adds nothing: majors 0, 7, 8 and 9 give their name alone,
        // even with minor bits set as in 0x90C, and majors 10 and 31 give uncategorized.
        row("miscellaneous", cod(0x0), "{cod_major0}");
        row("wearable", cod(0x704), "{cod_major7}");
        row("toy", cod(0x804), "{cod_major8}");
        row("health", cod(0x90C), "{cod_major9}");
        row("major 10", cod(0xA00), "{cod_uncategorized}");
        row("major 31", cod(0x1F00), "{cod_uncategorized}");
        row("no class", QVariant(), "{cod_uncategorized}");
        // This literal fits an int, so the variant holds an int and not a quint32, and the
        // converter does not take it as a class.
        row("a number that is no class", QVariant(0x5A020C), "{cod_uncategorized}");
        row("a text", QVariant("0x5A020C"), "{cod_uncategorized}");
    }
    void text() {
        QFETCH(QVariant, value);
        QFETCH(QString, parts);
        QString expected = parts;
        static const QRegularExpression part(QStringLiteral("\\{(cod_\\w+)\\}"));
        // The matches come from parts, which stays unchanged, while the replacing happens in
        // expected, so the iteration is not disturbed.
        for (const QRegularExpressionMatch &m : part.globalMatch(parts)) {
            // Without this check a missing text could be empty on both sides of the comparison and
            // go unnoticed; here it fails and names the key.
            QVERIFY2(!T(m.captured(1)).isEmpty(), qPrintable(m.captured(1)));
            expected.replace(m.captured(0), T(m.captured(1)));
        }
        QCOMPARE(ClassOfDevice2String().Convert(value, {}), QVariant(expected));
    }

    // Compares with literal wording, because text() builds its expectations from the resource map
    // and would accept whatever that map says.
    void englishText() {
        QCOMPARE(ClassOfDevice2String().Convert(cod(0x5A020C), {}).toString(), QStringLiteral("Phone > Smartphone"));
        QCOMPARE(ClassOfDevice2String().Convert(cod(0x040680), {}).toString(), QStringLiteral("Imaging > Printer"));
    }

    void image_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        const auto row = [](const char *name, const QVariant &value, const char *picture) {
            QTest::newRow(name) << value << QString::fromLatin1(picture);
        };
        row("desktop", cod(0x104), "desktop");
        row("server", cod(0x108), "server");
        row("notebook", cod(0x10C), "notebook");
        row("handheld", cod(0x110), "handheld");
        row("palm", cod(0x114), "palm");
        row("wearable computer", cod(0x118), "wearable");
        // Minor 7 has no picture of its own and falls back to the desktop, as minor 0 does in the
        // next row. Phones fall back to cellular and audio devices to loud in the same way, seen
        // in their minor 0 rows.
        row("computer tablet", cod(0x11C), "desktop");
        row("computer minor 0", cod(0x100), "desktop");
        row("cellular", cod(0x204), "cellular");
        row("cordless", cod(0x208), "cordless");
        row("smartphone", cod(0x5A020C), "smartphone");
        row("modem", cod(0x210), "modem");
        row("isdn", cod(0x214), "modem");
        row("phone minor 0", cod(0x200), "cellular");
        row("network", cod(0x3E0), "network");
        row("headset", cod(0x240404), "headset");
        row("hands-free", cod(0x408), "headset");
        row("headphones", cod(0x418), "headset");
        row("microphone", cod(0x410), "microphone");
        row("loudspeaker", cod(0x414), "loud");
        row("portable audio", cod(0x41C), "portableaudio");
        row("audio toy", cod(0x448), "portableaudio");
        row("car audio", cod(0x420), "radio");
        row("set-top box", cod(0x424), "radio");
        row("hi-fi", cod(0x428), "radio");
        row("audio minor 0", cod(0x400), "loud");
        row("keyboard", cod(0x002540), "keyboard");
        row("joystick", cod(0x504), "joystick");
        row("gamepad", cod(0x508), "gamepad");
        row("remote control", cod(0x50C), "remotecontrol");
        row("sensing", cod(0x510), "sensing");
        row("tablet", cod(0x514), "tablet");
        row("card reader", cod(0x518), "keyboard");
        // 0xC4 has 3 in bits 6 and 7 and 1 in bits 2 to 5. The picture goes by the latter, so this
        // matches the plain joystick 0x504.
        row("combo joystick", cod(0x5C4), "joystick");
        // Imaging devices have texts for their kinds, but a printer still gets the default
        // picture.
        row("printer", cod(0x040680), "default");
        row("miscellaneous", cod(0x0), "default");
        row("no class", QVariant(), "default");
        row("a number that is no class", QVariant(0x5A020C), "default");
    }
    void image() {
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QCOMPARE(ClassOfDevice2Image().Convert(value, {}),
                 QVariant(QStringLiteral("/Assets/Bluetooth/cod_") + picture + QStringLiteral(".png")));
    }

    // Every key the text can be built from has an English text of its own.
    void everyKeyHasText() {
        QStringList keys{QStringLiteral("cod_uncategorized")};
        // Both ends are included, so 0 to 9 adds ten keys.
        const auto numbered = [&](const QString &prefix, int first, int last) {
            for (int n = first; n <= last; ++n)
                keys << prefix + QString::number(n);
        };
        numbered(QStringLiteral("cod_major"), 0, 9);
        // The ranges start at 1 where minor 0 falls back to uncategorized and at 0 where it has a
        // text, as for networks. They have to grow along with the texts the converter can use.
        numbered(QStringLiteral("cod_major1_minor"), 1, 6);
        numbered(QStringLiteral("cod_major2_minor"), 1, 5);
        numbered(QStringLiteral("cod_major3_minor"), 0, 7);
        numbered(QStringLiteral("cod_major4_minor"), 1, 18);
        numbered(QStringLiteral("cod_major5_minor_a"), 0, 3);
        numbered(QStringLiteral("cod_major5_minor_b"), 1, 6);
        // These keys end in flag values, not in consecutive numbers, so a range would ask for keys
        // such as cod_major6_minor3 that the converter does not need.
        for (int bit : {1, 2, 4, 8})
            keys << QStringLiteral("cod_major6_minor") + QString::number(bit);
        for (const QString &key : keys)
            QVERIFY2(!T(key).isEmpty(), qPrintable(key));
    }
};

// The converters return strings and draw nothing, so an application object without GUI support is
// enough.
QTEST_GUILESS_MAIN(ClassOfDeviceTest)
#include "ClassOfDevice_test.moc"
