/*
 * Checks the value converters behind the views' bindings, partly by calling Convert and
 * ConvertBack on QVariants and partly by evaluating expressions on the Converters QML singleton,
 * as markup would. Qt Test runs each private slot once per row of the function with the same name
 * plus _data, and the rows state the expected result next to the input. The default QLocale is
 * shared by the whole process: initTestCase sets it, tests with a locale column pin their own, and
 * cleanup restores it after each row. The QML tests go through evaluate, which uses the one engine
 * of the test object and needs the registration done in initTestCase.
 */
#include <QtTest>

#include "GUI/Converters/Bool2Style.h"
#include "GUI/Converters/Boolean2Opacity.h"
#include "GUI/Converters/Boolean2Visibility.h"
#include "GUI/Converters/BooleanNot.h"
#include "GUI/Converters/ClassOfDevice2Image.h"
#include "GUI/Converters/ClassOfDevice2String.h"
#include "GUI/Converters/Converters.h"
#include "GUI/Converters/EnumeratorToString.h"
#include "GUI/Converters/File2Date.h"
#include "GUI/Converters/File2Icon.h"
#include "GUI/Converters/File2Size.h"
#include "GUI/Converters/Integer2Boolean.h"
#include "GUI/Converters/Integer2Style.h"
#include "GUI/Converters/Integer2Visibility.h"
#include "GUI/Converters/Selection2Boolean.h"
#include "GUI/Converters/SortDirection.h"
#include "GUI/Converters/StringFormatter.h"
#include "GUI/Ostrel/E_Manager.h"
#include "LIB/FileEngine/FileItem.h"
#include "Platform/Errors.h"
#include "Platform/Resources.h"
#include "support/FakeFileItem.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <functional>
#include <limits>
#include <memory>

using namespace Corvane::GUI::Converters;
using Corvane::GUI::Ostrel::E_Manager;
using Corvane::LIB::FileEngine::FileItem;
using Corvane::LIB::FileEngine::FileItemPtr;
using Platform::ListViewSelectionMode;
using TestSupport::FakeFileItem;

namespace {

// Neither of these two enumerations is known to the meta-object system, so a converter can find no
// name for their values and has only the number to show.
enum class Unregistered : int { Three = 3 };
// The value lies above the signed 32-bit range: it must show as 4294967280, whereas reading the
// same bits as a signed int would give -16.
enum class UnsignedUnregistered : quint32 { Big = 0xFFFFFFF0u };

// Expected texts come from the same resource table the application uses, so rewording a text there
// does not break the rows built with this function.
QString resource(const char *key) { return Platform::Resources::getString(QString::fromLatin1(key)); }

// A file item whose icon key cannot be had: a failing item must not fail the view bound to it.
class BrokenIconItem : public FakeFileItem {
public:
    BrokenIconItem() : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(false, QStringLiteral("x.txt"))) {}
    // The text of this exception matters: fileItemThroughQml expects it, word for word, at the end
    // of the logged warning.
    QString Icon() const override { throw Platform::InvalidOperationException(QStringLiteral("no icon")); }
};

} // namespace

// An enumeration registered inside a class, like the settings' own.
class Holder : public QObject {
    Q_OBJECT
public:
    // Q_ENUM records the enumerator names, so SECOND can be shown as text even where no resource
    // exists for it.
    enum class Nested : int { FIRST = 0, SECOND = 1 };
    Q_ENUM(Nested)
};

// The slot sections decide what Qt Test runs: pin and evaluate stay outside them because they are
// helpers. initTestCase and cleanup are recognised by name, so initTestCase runs first although it
// is declared last.
class ConvertersTest : public QObject {
    Q_OBJECT

    static void pin(const QString &locale) { QLocale::setDefault(QLocale(locale)); }

private Q_SLOTS:
    // Runs after every row, including a failed one, so a German row cannot change the number and
    // date texts that later tests expect in en_US.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // The parameter "not" inverts the result in either letter case, and other text is ignored.
    // Inversion applies to real Booleans only: a null value or the number 0 stays hidden even with
    // "not", and the text "true" does not count as true.
    void boolean2Visibility_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<bool>("visible");
        QTest::newRow("true") << QVariant(true) << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << QVariant() << false;
        QTest::newRow("true, not") << QVariant(true) << QVariant("not") << false;
        QTest::newRow("false, NOT") << QVariant(false) << QVariant("NOT") << true;
        QTest::newRow("false, other text") << QVariant(false) << QVariant("nope") << false;
        QTest::newRow("null") << QVariant() << QVariant() << false;
        QTest::newRow("null, not") << QVariant() << QVariant("not") << false;
        QTest::newRow("number, not") << QVariant(0) << QVariant("not") << false;
        QTest::newRow("text true") << QVariant("true") << QVariant() << false;
    }
    void boolean2Visibility() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(bool, visible);
        QCOMPARE(Boolean2Visibility().Convert(value, parameter), QVariant(visible));
    }

    // Unlike the visibility conversion, a null value here counts as false and is then negated, so
    // a binding without a value yields true.
    void booleanNot_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("result");
        QTest::newRow("true") << QVariant(true) << false;
        QTest::newRow("false") << QVariant(false) << true;
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("zero") << QVariant(0) << true;
    }
    // Negation is its own inverse, so one table serves both directions, the null and zero rows
    // included.
    void booleanNot() {
        QFETCH(QVariant, value);
        QFETCH(bool, result);
        QCOMPARE(BooleanNot().Convert(value, {}), QVariant(result));
        QCOMPARE(BooleanNot().ConvertBack(value, {}), QVariant(result));
    }

    // The sign of the parameter picks the state that is faded and its magnitude gives the opacity:
    // "0.5" gives 0.5 for true and 1.0 for false, "-0.5" gives 1.0 for true and 0.5 for false.
    // Without a usable number, true gives 0.3 and false gives 1.0.
    void boolean2Opacity_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<double>("opacity");
        QTest::newRow("true") << "en_US" << QVariant(true) << QVariant() << 0.3;
        QTest::newRow("false") << "en_US" << QVariant(false) << QVariant() << 1.0;
        QTest::newRow("true 0.5") << "en_US" << QVariant(true) << QVariant("0.5") << 0.5;
        QTest::newRow("false 0.5") << "en_US" << QVariant(false) << QVariant("0.5") << 1.0;
        QTest::newRow("true -0.5") << "en_US" << QVariant(true) << QVariant("-0.5") << 1.0;
        QTest::newRow("false -0.5") << "en_US" << QVariant(false) << QVariant("-0.5") << 0.5;
        QTest::newRow("true not a number") << "en_US" << QVariant(true) << QVariant("abc") << 0.3;
        QTest::newRow("false not a number") << "en_US" << QVariant(false) << QVariant("abc") << 1.0;
        // Infinity and NaN may parse as floating-point numbers but are no opacity, so they must
        // fall back to 0.3 just as "abc" does.
        QTest::newRow("true infinite") << "en_US" << QVariant(true) << QVariant("inf") << 0.3;
        QTest::newRow("true nan") << "en_US" << QVariant(true) << QVariant("nan") << 0.3;
        // The parameter has to be text, as markup writes it. A double of 0.5 is ignored, and the
        // result is the default 0.3 instead of 0.5.
        QTest::newRow("number that is no text") << "en_US" << QVariant(true) << QVariant(0.5) << 0.3;
        QTest::newRow("null") << "en_US" << QVariant() << QVariant("0.5") << 1.0;
        QTest::newRow("number value") << "en_US" << QVariant(1) << QVariant() << 1.0;
        // Markup numbers mean the same in every locale.
        QTest::newRow("German true 0.5") << "de_DE" << QVariant(true) << QVariant("0.5") << 0.5;
        QTest::newRow("German false -0.25") << "de_DE" << QVariant(false) << QVariant("-0.25") << 0.25;
        // With a parser that followed the locale this would give 0.5, so the row fails if the
        // parameter is ever read with the default QLocale.
        QTest::newRow("German decimal comma is no number") << "de_DE" << QVariant(true) << QVariant("0,5") << 0.3;
    }
    void boolean2Opacity() {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(double, opacity);
        pin(locale);
        const QVariant result = Boolean2Opacity().Convert(value, parameter);
        QCOMPARE(result.typeId(), QMetaType::Double);
        QCOMPARE(result.toDouble(), opacity);
    }

    // Only a real true selects the true style; null and the number 1 both end up with the false
    // style.
    void bool2Style_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("style");
        QTest::newRow("true") << QVariant(true) << "on";
        QTest::newRow("false") << QVariant(false) << "off";
        QTest::newRow("null") << QVariant() << "off";
        QTest::newRow("one") << QVariant(1) << "off";
    }
    void bool2Style() {
        QFETCH(QVariant, value);
        QFETCH(QString, style);
        Bool2Style styles;
        // Before any style is set the result is null whatever the value, so this check has to come
        // ahead of the two setters.
        QVERIFY(styles.Convert(value, {}).isNull());
        styles.setTrueStyle(QStringLiteral("on"));
        styles.setFalseStyle(QStringLiteral("off"));
        QCOMPARE(styles.Convert(value, {}), QVariant(style));
    }

    // The converter wants the enumeration type itself. A bare 2 gives false although it is the
    // number of Multiple, as the table for the way back shows. Extended counts as not multiple
    // too.
    void selection2Boolean_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("None") << QVariant::fromValue(ListViewSelectionMode::None) << false;
        QTest::newRow("Single") << QVariant::fromValue(ListViewSelectionMode::Single) << false;
        QTest::newRow("Multiple") << QVariant::fromValue(ListViewSelectionMode::Multiple) << true;
        QTest::newRow("Extended") << QVariant::fromValue(ListViewSelectionMode::Extended) << false;
        QTest::newRow("the number 2") << QVariant(2) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void selection2Boolean() {
        QFETCH(QVariant, value);
        QFETCH(bool, multiple);
        QCOMPARE(Selection2Boolean().Convert(value, {}), QVariant(multiple));
    }
    // Every value other than a real true, such as null or the number 1, goes back to mode 0.
    void selection2BooleanBack_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("mode");
        QTest::newRow("true") << QVariant(true) << 2;
        QTest::newRow("false") << QVariant(false) << 0;
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("one") << QVariant(1) << 0;
    }
    void selection2BooleanBack() {
        QFETCH(QVariant, value);
        QFETCH(int, mode);
        const QVariant back = Selection2Boolean().ConvertBack(value, {});
        // The type is checked before the number because value() can convert a plain integer to the
        // enumeration, so the next comparison alone would let a bare 2 pass.
        QCOMPARE(back.metaType(), QMetaType::fromType<ListViewSelectionMode>());
        QCOMPARE(int(back.value<ListViewSelectionMode>()), mode);
    }

    // True selects one glyph; false, null and the number 1 all select the other. The code points
    // are compared as one-character strings, the form in which a text element takes them.
    void sortDirection() {
        QCOMPARE(SortDirection().Convert(true, {}), QVariant(QString(QChar(0xE74B))));
        QCOMPARE(SortDirection().Convert(false, {}), QVariant(QString(QChar(0xE74A))));
        QCOMPARE(SortDirection().Convert(QVariant(), {}), QVariant(QString(QChar(0xE74A))));
        QCOMPARE(SortDirection().Convert(1, {}), QVariant(QString(QChar(0xE74A))));
    }

    // Three outcomes are covered: no usable format returns the value untouched, a fitting one
    // returns text, and one that does not fit returns the value untouched again. In the first and
    // last case the number 5 or 255 stays a number and does not become text.
    void stringFormatter_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QVariant>("result");
        // Taking QVariant parameters lets the rows pass plain literals; a string literal becomes a
        // QString inside the variant. The result is a variant too, since some rows expect the
        // original value and not text.
        const auto row = [](const char *name, const char *locale, const QVariant &value, const QVariant &parameter,
                            const QVariant &result) { QTest::newRow(name) << QString::fromLatin1(locale) << value << parameter << result; };
        row("no parameter", "en_US", 5, QVariant(), 5);
        row("empty parameter", "en_US", 5, "", 5);
        row("parameter that is no text", "en_US", 5, 3, 5);
        row("text", "en_US", "abc", "Name: {0}", "Name: abc");
        // Without a number format there is no digit grouping: 1234 stays "1234", while N0 below
        // turns the same number into "1,234".
        row("number", "en_US", 1234, "{0} items", "1234 items");
        row("no item at all", "en_US", 1, "none", "none");
        row("twice", "en_US", "a", "{0}{0}", "aa");
        row("N0", "en_US", QVariant::fromValue(qint64(1234567)), "{0:N0}", "1,234,567");
        row("n0 any case", "en_US", 1234, "{0:n0}", "1,234");
        row("F2", "en_US", 1.5, "{0:F2}", "1.50");
        row("F2 of a whole number", "en_US", 2, "{0:F2}", "2.00");
        row("D2", "en_US", 7, "{0:D2}", "07");
        // The number after the comma is a minimum width. A positive one pads on the left, so "ab"
        // in width 5 gets three spaces before it; a negative one puts them after it.
        row("right aligned", "en_US", "ab", "[{0,5}]", "[   ab]");
        row("left aligned", "en_US", "ab", "[{0,-5}]", "[ab   ]");
        // Doubled braces stand for literal ones. Read from the left, "{{" gives "{", "{0}" gives x
        // and "}}" gives "}", which makes "{x}".
        row("braces", "en_US", "x", "{{{0}}}", "{x}");
        row("Boolean", "en_US", true, "{0}", "True");
        // A null value counts as empty text once a format applies, so the literal part around it
        // is still shown.
        row("null", "en_US", QVariant(), "[{0}]", "[]");
        row("double", "en_US", 2.5, "{0}", "2.5");
        row("text ignores a number format", "en_US", "t", "{0:N0}", "t");
        // The formatted value follows the locale, in contrast to the numeric parameter of
        // Boolean2Opacity, which does not.
        row("German double", "de_DE", 2.5, "{0}", "2,5");
        row("German N0", "de_DE", 1234567, "{0:N0}", "1.234.567");
        // A format that does not fit gives the value as it is instead of failing the binding.
        row("second argument", "en_US", "v", "{1}", "v");
        row("unclosed", "en_US", "v", "{0", "v");
        row("stray close", "en_US", "v", "a } b", "v");
        row("no index", "en_US", "v", "{x}", "v");
        row("empty item", "en_US", "v", "{}", "v");
        row("bad alignment", "en_US", "v", "{0,x}", "v");
        // The result is the Boolean itself, not the text "True", because N0 does not apply to a
        // Boolean. Text behaves differently: it ignores the number format and is still inserted.
        row("number format of a Boolean", "en_US", true, "{0:N0}", true);
        row("unknown number format", "en_US", 255, "{0:X}", 255);
        // Infinity has no digits to round to two places, so the value passes through unformatted.
        row("F2 of infinity", "en_US", qInf(), "{0:F2}", qInf());
    }
    void stringFormatter() {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(QVariant, result);
        pin(locale);
        QCOMPARE(StringFormatter().Convert(value, parameter), result);
    }

    // The resource key is "Enum_", the enumerator's name, a slash and the parameter, with "Text"
    // used when the parameter is missing or is no text. If that key has no text the name is shown,
    // if the value has no name its number is shown, and a value that is no enumeration gives null.
    void enumeratorToString_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("fmBluetooth") << QVariant::fromValue(E_Manager::fmBluetooth) << QVariant()
                                     << QVariant(resource("Enum_fmBluetooth/Text"));
        QTest::newRow("fmLocal") << QVariant::fromValue(E_Manager::fmLocal) << QVariant()
                                 << QVariant(resource("Enum_fmLocal/Text"));
        QTest::newRow("explicit Text") << QVariant::fromValue(E_Manager::fmLocal) << QVariant("Text")
                                       << QVariant(resource("Enum_fmLocal/Text"));
        QTest::newRow("parameter that is no text") << QVariant::fromValue(E_Manager::fmLocal) << QVariant(5)
                                                   << QVariant(resource("Enum_fmLocal/Text"));
        // "Short" leads to the key Enum_fmBluetooth/Short, for which no text is found, so the
        // result falls back to the bare name.
        QTest::newRow("missing text shows the name") << QVariant::fromValue(E_Manager::fmBluetooth) << QVariant("Short")
                                                     << QVariant("fmBluetooth");
        QTest::newRow("nested in a class") << QVariant::fromValue(Holder::Nested::SECOND) << QVariant() << QVariant("SECOND");
        QTest::newRow("value without a name") << QVariant::fromValue(E_Manager(7)) << QVariant() << QVariant("7");
        // The sign has to survive: -2 must not turn into a large unsigned number, just as the
        // unsigned row below must not turn negative.
        QTest::newRow("negative value without a name") << QVariant::fromValue(E_Manager(-2)) << QVariant() << QVariant("-2");
        QTest::newRow("unregistered") << QVariant::fromValue(Unregistered::Three) << QVariant() << QVariant("3");
        QTest::newRow("unregistered unsigned") << QVariant::fromValue(UnsignedUnregistered::Big) << QVariant()
                                               << QVariant("4294967280");
        QTest::newRow("number") << QVariant(1) << QVariant() << QVariant();
        QTest::newRow("null") << QVariant() << QVariant() << QVariant();
    }
    void enumeratorToString() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(QVariant, text);
        QCOMPARE(EnumeratorToString().Convert(value, parameter), text);
    }

    // Calls the static toText directly. Its result can be absent, which is how a value that is no
    // enumeration differs from one with an empty text.
    void enumTexts() {
        QCOMPARE(EnumeratorToString::toText(E_Manager::fmBluetooth), resource("Enum_fmBluetooth/Text"));
        QCOMPARE(EnumeratorToString::toText(E_Manager::fmBluetooth, QStringLiteral("Short")), QStringLiteral("fmBluetooth"));
        QVERIFY(!EnumeratorToString::toText(QVariant()));
        // Every pane kind has a text of its own.
        const QMetaEnum kinds = QMetaEnum::fromType<E_Manager>();
        // Walking the registered keys means that a newly added enumerator without a resource text
        // fails here, and the message names the missing one.
        for (int i = 0; i < kinds.keyCount(); ++i)
            QVERIFY2(!resource(qPrintable(QStringLiteral("Enum_%1/Text").arg(QLatin1String(kinds.key(i))))).isEmpty(),
                     kinds.key(i));
        // The comparisons above take both sides from the resource table, so this literal is what
        // ties the lookup to a known text.
        QCOMPARE(EnumeratorToString::toText(E_Manager::fmLocal), QStringLiteral("Local storage"));
    }

    void file2Date_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("text");
        // The offset is fixed at 3600 seconds, one hour ahead of UTC, so the expected texts do not
        // depend on the time zone of the machine running the test.
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7), Qt::OffsetFromUTC, 3600);
        QTest::newRow("short date and time") << "en_US" << QVariant(afternoon) << QVariant("3/5/24 2:07 PM");
        // The same instant in UTC reads 13:07, hence 1:07 PM. The converter shows the clock time
        // the value carries and does not shift it to local time.
        QTest::newRow("in its own offset") << "en_US" << QVariant(afternoon.toUTC()) << QVariant("3/5/24 1:07 PM");
        QTest::newRow("German") << "de_DE" << QVariant(afternoon) << QVariant("05.03.24 14:07");
        QTest::newRow("no date") << "en_US" << QVariant(FileItem::MinimumDate()) << QVariant();
        // The minimum date means that there is no date, and it must be recognised by its instant:
        // two hours of offset change the clock fields but not the meaning.
        QTest::newRow("no date, other offset")
            << "en_US" << QVariant(FileItem::MinimumDate().toOffsetFromUtc(7200)) << QVariant();
        QTest::newRow("invalid") << "en_US" << QVariant(QDateTime()) << QVariant();
        // Only a full date and time is accepted; a QDate gives null and is not completed with
        // midnight.
        QTest::newRow("a date alone") << "en_US" << QVariant(QDate(2024, 3, 5)) << QVariant();
        QTest::newRow("null") << "en_US" << QVariant() << QVariant();
    }
    void file2Date() {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, text);
        pin(locale);
        QCOMPARE(File2Date().Convert(value, {}), text);
    }

    // Only 64-bit integers count as sizes, so the int 5 and the double 5.0 give null, as does the
    // negative "no size" value. Units are powers of 1024: 1536 / 1024 is 1.5, shown as "1.50 KiB".
    void file2Size_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("no size") << QVariant::fromValue(qint64(-1)) << QVariant();
        QTest::newRow("zero") << QVariant::fromValue(qint64(0)) << QVariant("0 bytes");
        QTest::newRow("1536") << QVariant::fromValue(qint64(1536)) << QVariant("1.50 KiB");
        // The largest value is one byte short of 8 times 2 to the 60th, which rounds to 8.00 in
        // two decimals.
        QTest::newRow("largest") << QVariant::fromValue(std::numeric_limits<qint64>::max()) << QVariant("8.00 EiB");
        // Exactly 1024 is still shown in bytes, so the change to KiB comes above that number and
        // not at it.
        QTest::newRow("unsigned") << QVariant::fromValue(quint64(1024)) << QVariant("1,024 bytes");
        // 2 to the 63rd is one more than a qint64 can hold. It must give null instead of wrapping
        // to a negative size.
        QTest::newRow("unsigned beyond") << QVariant::fromValue(quint64(1) << 63) << QVariant();
        QTest::newRow("32-bit") << QVariant(5) << QVariant();
        QTest::newRow("double") << QVariant(5.0) << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
    }
    // No locale is pinned here; the grouping comma in "1,024 bytes" relies on the en_US default
    // that initTestCase and cleanup keep in place.
    void file2Size() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, text);
        QCOMPARE(File2Size().Convert(value, {}), text);
    }

    // A null item pointer, a value of another type and a null variant are separate cases for the
    // converter, and all must lead to the same neutral picture instead of a failure.
    void file2Icon_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        QTest::newRow("folder") << QVariant::fromValue(FakeFileItem::folder(QStringLiteral("Music"))) << "fit_path.png";
        QTest::newRow("text file") << QVariant::fromValue(FakeFileItem::file(QStringLiteral("a.txt"))) << "fit_text.png";
        QTest::newRow("null item") << QVariant::fromValue(FileItemPtr()) << "fit_none.png";
        QTest::newRow("not an item") << QVariant("a.txt") << "fit_none.png";
        QTest::newRow("null") << QVariant() << "fit_none.png";
    }
    // The direct call returns a QUrl, so the expected value is built as one; the QML tests compare
    // the same address as text.
    void file2Icon() {
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QCOMPARE(File2Icon().Convert(value, {}), QVariant(QUrl(QStringLiteral("qrc:/Assets/GUI/") + picture)));
    }

    void convertBackIsNotImplemented() {
        // Holding the converters by their interface lets one loop call them all. BooleanNot and
        // Selection2Boolean are left out because their ConvertBack works and has tests of its own.
        std::vector<std::unique_ptr<Platform::IValueConverter>> converters;
        converters.push_back(std::make_unique<Boolean2Visibility>());
        converters.push_back(std::make_unique<Boolean2Opacity>());
        converters.push_back(std::make_unique<Bool2Style>());
        converters.push_back(std::make_unique<Integer2Boolean>());
        converters.push_back(std::make_unique<Integer2Visibility>());
        converters.push_back(std::make_unique<Integer2Style>());
        converters.push_back(std::make_unique<SortDirection>());
        converters.push_back(std::make_unique<StringFormatter>());
        converters.push_back(std::make_unique<EnumeratorToString>());
        converters.push_back(std::make_unique<File2Date>());
        converters.push_back(std::make_unique<File2Size>());
        converters.push_back(std::make_unique<File2Icon>());
        converters.push_back(std::make_unique<ClassOfDevice2String>());
        converters.push_back(std::make_unique<ClassOfDevice2Image>());
        for (const auto &converter : converters)
            QVERIFY_THROWS_EXCEPTION(Platform::NotImplementedException, converter->ConvertBack(true, {}));
    }

    // What the markup sees: the functions of the QML singleton, called with QML's own values.
    void fromQml_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        // The expression doubles as the row name, so a failure report shows the exact call that
        // went wrong.
        const auto row = [](const char *expression, const char *result) {
            QTest::newRow(expression) << QString::fromLatin1(expression) << QString::fromUtf8(result);
        };
        row("Converters.integer2Visibility(2, '>= 2')", "true");
        row("Converters.integer2Visibility(1, '>=2')", "false");
        // 2.5 is greater than 1, yet the result is false: a number with a fraction is not taken as
        // an integer and is not rounded to one.
        row("Converters.integer2Boolean(2.5, '> 1')", "false");
        // The limit does not fit into 32 bits. It must not be cut down to some smaller number that
        // could make the comparison true.
        row("Converters.integer2Visibility(0, '> 99999999999')", "false");
        row("Converters.integer2Style(3, '<> 0', 'on', 'off')", "on");
        row("Converters.integer2Style(0, '<> 0', 'on', 'off')", "off");
        row("Converters.boolean2Visibility(null, 'not')", "false");
        row("Converters.boolean2Visibility(false, 'NOT')", "true");
        row("Converters.boolean2Visibility(true)", "true");
        row("Converters.booleanNot(null)", "true");
        row("Converters.booleanNotBack(true)", "false");
        row("Converters.boolean2Opacity(true)", "0.3");
        row("Converters.boolean2Opacity(false, '-0.5')", "0.5");
        row("Converters.bool2Style(true, 'on', 'off')", "on");
        row("Converters.bool2Style(undefined, 'on', 'off')", "off");
        // QML hands over enumeration values as plain numbers, so the singleton accepts the 2 that
        // the converter class itself turns down.
        row("Converters.selection2Boolean(2)", "true");
        row("Converters.selection2Boolean(1)", "false");
        row("Converters.selection2Boolean(null)", "false");
        row("Converters.selection2BooleanBack(true)", "2");
        row("Converters.selection2BooleanBack(null)", "0");
        // 59211 is 0xE74B in decimal, the glyph that sortDirection expects for true.
        row("Converters.sortDirection(true).charCodeAt(0)", "59211");
        row("Converters.stringFormatter(5, '{0} items')", "5 items");
        row("Converters.stringFormatter('x', '{1}')", "x");
        // String(null) would read "null" in JavaScript, so the empty result shows that the
        // singleton returns empty text where the converter returns null. The other rows with an
        // empty result rest on the same rule.
        row("Converters.enumeratorToString(1)", "");
        row("Converters.file2Size(1536)", "1.50 KiB");
        row("Converters.file2Size(0)", "0 bytes");
        row("Converters.file2Size(-1)", "");
        // The number is beyond the 32-bit range and must arrive whole: 3000000000 / 1073741824 is
        // about 2.794, shown as 2.79. A fraction of a byte, as in the next row, is no size and
        // gives empty text.
        row("Converters.file2Size(3000000000)", "2.79 GiB");
        row("Converters.file2Size(1.5)", "");
        row("Converters.file2Date(null)", "");
        row("Converters.file2Icon(null)", "qrc:/Assets/GUI/fit_none.png");
        row("Converters.classOfDevice2String(0x5A020C)", "Phone > Smartphone");
        // A negative number and null are treated as an unknown device and get the neutral text,
        // never an error.
        row("Converters.classOfDevice2String(-1)", "Uncategorized");
        row("Converters.classOfDevice2String(null)", "Uncategorized");
        row("Converters.classOfDevice2Image(0x240404)", "qrc:/Assets/Bluetooth/cod_headset.png");
        row("Converters.classOfDevice2Image(undefined)", "qrc:/Assets/Bluetooth/cod_default.png");
    }
    void fromQml() {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        QCOMPARE(evaluate(expression, {}), result);
    }

    // File items reach the markup as opaque values of a model's item role and come back unchanged.
    void fileItemThroughQml() {
        // The item goes from a QVariant into a QML property and from there into the singleton's
        // function. The folder picture appears only if the pointer inside is still recognised
        // after that trip.
        QCOMPARE(evaluate(QStringLiteral("Converters.file2Icon(item)"),
                          QVariant::fromValue(FakeFileItem::folder(QStringLiteral("Music")))),
                 QStringLiteral("qrc:/Assets/GUI/fit_path.png"));
        // A failure inside a conversion never reaches the engine: the neutral result and a warning.
        QTest::ignoreMessage(QtWarningMsg, "File2Icon: InvalidOperationException: no icon");
        // The explicit FileItemPtr matters: without it the variant would hold a shared pointer to
        // BrokenIconItem, which is another type. The expected warning is announced before this
        // call, because Qt Test fails the test if an announced message does not arrive.
        QCOMPARE(evaluate(QStringLiteral("Converters.file2Icon(item)"),
                          QVariant::fromValue(FileItemPtr(std::make_shared<BrokenIconItem>()))),
                 QStringLiteral("qrc:/Assets/GUI/fit_none.png"));
    }

private:
    // The text form of a QML expression over the Converters singleton, with item bound to a property.
    QString evaluate(const QString &expression, const QVariant &item) {
        QQmlComponent component(&m_engine);
        // The expression is pasted into a small QML document and wrapped in String(), so that
        // Booleans, numbers and URLs can all be compared as text. The import must match the name
        // registered in initTestCase.
        component.setData(QStringLiteral("import QtQml\nimport Corvane.GUI.Converters\n"
                                         "QtObject { property var item\n property var result: String(%1) }")
                              .arg(expression)
                              .toUtf8(),
                          QUrl());
        // Initial properties are set before the bindings are evaluated, so the expression sees the
        // item the first time it runs. The caller owns the created object, hence the unique_ptr.
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("item"), item}}));
        // Returning the error text instead of an empty string makes the caller's comparison fail
        // with the reason in its output.
        if (!object)
            return component.errorString();
        return object->property("result").toString();
    }

    // One engine serves all rows, so the singleton is created once, on first use, and is then
    // shared by all expressions.
    QQmlEngine m_engine;

private Q_SLOTS:
    // Qt Test calls this once before any other test, which puts the registration ahead of the
    // first import in evaluate. The engine takes ownership of the object the factory returns, so
    // nothing here deletes it.
    void initTestCase() {
        pin(QStringLiteral("en_US"));
        qmlRegisterSingletonType<Converters>("Corvane.GUI.Converters", 1, 0, "Converters",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new Converters; });
    }
};

// Runs with a core application and no window system, which is enough because evaluate creates only
// a QtObject and no visual items. The include that follows brings in the meta-object code for the
// Q_OBJECT classes defined in this source file.
QTEST_GUILESS_MAIN(ConvertersTest)
#include "Converters_test.moc"
