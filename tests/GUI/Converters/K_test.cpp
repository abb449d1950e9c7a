/*
 * Runs comparisons written as text, such as ">= 2", against values of many types, and checks the
 * helpers that read an operator or the word "not". Each comparison row goes through K::testOp
 * first and then through the three converters, which must all give the same answer for it. The
 * tests keep no state between them, as each one builds the converters it needs, so rows can be
 * added or moved freely.
 */
#include <QtTest>

#include "GUI/Converters/Integer2Boolean.h"
#include "GUI/Converters/Integer2Style.h"
#include "GUI/Converters/Integer2Visibility.h"
#include "GUI/Converters/K.h"
#include "GUI/Ostrel/E_Manager.h"

#include <limits>

using namespace Corvane::GUI::Converters;
using Corvane::GUI::Ostrel::E_Manager;

namespace {
// All 32 bits are set, so the value reads as -1 once it is taken as a signed 32-bit integer.
// LongKind below has a small value in a 64-bit type, so there it is the type that decides and not
// the number.
enum class WideFlags : quint32 { All = 0xFFFFFFFFu };
enum class LongKind : qint64 { Five = 5 };
} // namespace

// Test columns carry their values by meta type, which the Operator column of getOperator_data
// needs.
Q_DECLARE_METATYPE(Operator)

class KTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One table for the comparison expression and the three converters built on it.
    void comparison_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<bool>("result");
        // The QVariant parameters do the wrapping: the columns are declared as QVariant, and
        // streaming a bare int or literal into them would be a type mismatch.
        const auto row = [](const char *name, const QVariant &value, const QVariant &parameter, bool result) {
            QTest::newRow(name) << value << parameter << result;
        };
        row(">= 2 shows 2", 2, ">= 2", true);
        row(">= 2 shows 3", 3, ">= 2", true);
        row(">= 2 hides 1", 1, ">= 2", false);
        row(">=2 shows 2", 2, ">=2", true);
        row(">=2 hides 1", 1, ">=2", false);
        row("<> 0 hides 0", 0, "<> 0", false);
        row("<> 0 shows 5", 5, "<> 0", true);
        row("<> 0 shows -1", -1, "<> 0", true);
        row("!=0 hides 0", 0, "!=0", false);
        row("!=0 shows 7", 7, "!=0", true);
        row("> 2 hides 2", 2, "> 2", false);
        row("< 2 hides 2", 2, "< 2", false);
        row("< 2 shows 1", 1, "< 2", true);
        row("<= 2 shows 2", 2, "<= 2", true);
        row("==-3 shows -3", -3, "==-3", true);
        row("== 3 hides 4", 4, "== 3", false);
        row("> -1 shows 0", 0, "> -1", true);
        row("blanks around", 3, "\t>\t2 ", true);
        // Skipping blanks is not limited to the ASCII space and tab.
        row("no-break space is a blank", 3, QString::fromUtf8(">\u00A02"), true);
        // The text holds two comparisons, >= 2 and < 1. For 2 the first is true and the second
        // false, for 0 it is the other way round, so the two rows together show that the first one
        // decides.
        row("first expression counts", 2, "x >= 2 < 1", true);
        row("first expression counts, false", 0, "x >= 2 < 1", false);
        row("no comparison", 1, "abc", false);
        row("single equals sign", 3, "= 3", false);
        row("empty text", 0, "", false);
        // Both ends of the signed 32-bit range still count as bounds; the rows after the next one
        // go a single step beyond them.
        row("largest bound", 0, "<= 2147483647", true);
        row("smallest bound", 0, "> -2147483648", true);
        // A number beyond 32 bits in markup gives false instead of failing the binding.
        row("bound above 32 bits", 0, "< 2147483648", false);
        // By value 0 is greater than this bound, so false can come only from refusing the number.
        row("bound below 32 bits", 0, "> -2147483649", false);
        row("bound of eleven digits", 0, "!= 99999999999", false);
        // Read as signed, 4000000000 would become -294967296 and the row would be false.
        row("uint read unsigned", QVariant::fromValue(4000000000u), "> 2147483647", true);
        row("enumeration", QVariant::fromValue(E_Manager::fmBluetooth), "== 1", true);
        // An enumeration goes through a signed 32-bit integer even when its underlying type is
        // unsigned, unlike the plain uint above.
        row("enumeration read as signed", QVariant::fromValue(WideFlags::All), "== -1", true);
        // From here to the text value the number would satisfy the comparison, so each false shows
        // that the value's type is not accepted.
        row("64-bit enumeration", QVariant::fromValue(LongKind::Five), "== 5", false);
        row("64-bit value", QVariant::fromValue(qint64(5)), "== 5", false);
        row("64-bit unsigned value", QVariant::fromValue(quint64(5)), "== 5", false);
        row("double", 5.0, "== 5", false);
        row("Boolean", true, "== 1", false);
        row("text value", "5", "== 5", false);
        // A null QVariant converts to 0, and 0 >= 0 holds, so the null has to be caught before any
        // conversion.
        row("null value", QVariant(), ">= 0", false);
        row("parameter not a text", 2, 2, false);
        row("null parameter", 2, QVariant(), false);
    }
    void comparison() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, parameter);
        QFETCH(bool, result);
        // Comes first because QCOMPARE leaves the test at the first failure: an error in the
        // shared expression is then reported here and not as a converter's.
        QCOMPARE(K::testOp(value, parameter), result);
        QCOMPARE(Integer2Boolean().Convert(value, parameter), QVariant(result));
        QCOMPARE(Integer2Visibility().Convert(value, parameter), QVariant(result));
        Integer2Style styles;
        styles.setTrueStyle(QStringLiteral("on"));
        styles.setFalseStyle(QStringLiteral("off"));
        QCOMPARE(styles.Convert(value, parameter), QVariant(result ? QStringLiteral("on") : QStringLiteral("off")));
    }

    void stylesAreNullUntilSet() {
        const Integer2Style styles;
        // One expression is true and the other false, so both the unset true style and the unset
        // false style are read.
        QVERIFY(styles.Convert(1, "== 1").isNull());
        QVERIFY(styles.Convert(1, "== 0").isNull());
    }

    void getOperator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Operator>("op");
        QTest::newRow(">") << ">" << Operator::GREATER;
        QTest::newRow(">=") << ">=" << Operator::GREATER_EQUAL;
        QTest::newRow("<") << "<" << Operator::LESS;
        QTest::newRow("<=") << "<=" << Operator::LESS_EQUAL;
        QTest::newRow("==") << "==" << Operator::EQUAL;
        QTest::newRow("!=") << "!=" << Operator::NOT_EQUAL;
        QTest::newRow("<>") << "<>" << Operator::NOT_EQUAL;
        QTest::newRow("=") << "=" << Operator::NONE;
        QTest::newRow("=>") << "=>" << Operator::NONE;
        // The operator text must match exactly. The blanks allowed in the comparison rows have to
        // be skipped before getOperator sees the text.
        QTest::newRow("padded") << " >" << Operator::NONE;
        QTest::newRow("empty") << "" << Operator::NONE;
    }
    void getOperator() {
        QFETCH(QString, text);
        QFETCH(Operator, op);
        QCOMPARE(K::getOperator(text), op);
    }
    void getOperatorOfNothing() { QCOMPARE(K::getOperator(std::nullopt), Operator::NONE); }

    void notParameter_data() {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<bool>("isNot");
        QTest::newRow("not") << QVariant("not") << true;
        QTest::newRow("NOT") << QVariant("NOT") << true;
        QTest::newRow("nOt") << QVariant("nOt") << true;
        QTest::newRow("padded") << QVariant(" not") << false;
        QTest::newRow("longer") << QVariant("nott") << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("not a text") << QVariant(1) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void notParameter() {
        QFETCH(QVariant, parameter);
        QFETCH(bool, isNot);
        QCOMPARE(K::isNot(parameter), isNot);
        // checkNot turns the flag round for "not" and otherwise hands it back: "not" with true
        // gives false, " not" with true gives true.
        QCOMPARE(K::checkNot(parameter, true), !isNot);
        QCOMPARE(K::checkNot(parameter, false), isNot);
    }

    void constants() {
        QCOMPARE(K::HALF_ALPHA, 0.3);
        QCOMPARE(K::FULL_ALPHA, 1.0);
    }

    void img() {
        QCOMPARE(K::img(QStringLiteral("fit_path")), QUrl(QStringLiteral("qrc:/Assets/GUI/fit_path.png")));
        // No name gives no address at all, rather than one with an empty file name.
        QVERIFY(!K::img(std::nullopt));
    }
};

QTEST_GUILESS_MAIN(KTest)
#include "K_test.moc"
