/*
 * Fills numbered placeholders such as {0} in a text from a list of arguments, with optional width
 * and number format. Each row gives text, arguments and expected result. Where a placeholder can't
 * be filled, the rows expect its text back unchanged instead of an error.
 */
#include "LIB/Xtra/CompositeFormat.h"

#include <QLocale>
#include <QTest>

using Corvane::LIB::Xtra::CompositeFormat;

class CompositeFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The grouping commas and decimal points in the expected texts hold only for this locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void format_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("filled") << "Step {0}: {1}" << QVariantList{"Core", "gone"} << "Step Core: gone";
        QTest::newRow("repeated and reordered") << "{1}{0}{1}" << QVariantList{"a", "b"} << "bab";
        // Read from the left, "{{" gives "{", "{0}" gives "x" and "}}" gives "}".
        QTest::newRow("escaped braces") << "{{{0}}}" << QVariantList{"x"} << "{x}";
        // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value
        // would give 1.00, not 1.01.
        QTest::newRow("numbers") << "{0:N0} | {1:F2} | {2:D2} | {0}" << QVariantList{qint64(1234567), 1.005, 7}
                                 << "1,234,567 | 1.01 | 07 | 1234567";
        // A positive width pads on the left, a negative one on the right.
        QTest::newRow("aligned") << "[{0,4}|{1,-4}]" << QVariantList{"a", 7} << "[   a|7   ]";
        // Names from devices and files hold braces: never an error, the text stays as it is.
        QTest::newRow("no arguments") << "photo {1}.jpg" << QVariantList{} << "photo {1}.jpg";
        QTest::newRow("index beyond") << "a {3} b" << QVariantList{"x"} << "a {3} b";
        QTest::newRow("unclosed") << "a {0" << QVariantList{"x"} << "a {0";
        QTest::newRow("stray close") << "a } {0}" << QVariantList{"x"} << "a } {0}";
        QTest::newRow("not a number") << "{x}" << QVariantList{"x"} << "{x}";
        QTest::newRow("text ignores a number format") << "{0:N0}" << QVariantList{"text"} << "text";
        QTest::newRow("unknown spec") << "{0:Q7}" << QVariantList{3} << "{0:Q7}";
        QTest::newRow("infinite") << "{0:F2}" << QVariantList{qInf()} << "{0:F2}";
    }
    void format() {
        QFETCH(QString, text);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(CompositeFormat::format(text, args), expected);
    }
};

QTEST_GUILESS_MAIN(CompositeFormatTest)
#include "CompositeFormat_test.moc"
