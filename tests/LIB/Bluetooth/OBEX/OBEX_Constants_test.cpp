/*
 * Checks the text that errorCode() gives for a response code: a name followed by the code in hex.
 * The data function lists pairs of code and full text, and the test compares each pair exactly, so
 * any change of wording or number format shows up here.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"

#include <QtTest>

using Corvane::LIB::Bluetooth::OBEX::OBEX_Constants;

class OBEX_ConstantsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The last four entries are codes without a name. 0x91 sits right after a known code, 0x05
        // shows the padding to two digits, 0x10 is CONTINUE without its high bit, and 0x1FF shows
        // that a value above one byte is neither cut nor mapped to a known code.
        const struct {
            int code;
            const char *text;
        } table[] = {
            {0x90, "CONTINUE (0x90)"}, {0xA0, "SUCCESS (0xA0)"}, {0xA1, "CREATED (0xA1)"},
            {0xA2, "ACCEPTED (0xA2)"}, {0xA3, "NON AUTHORITATIVE INFORMATION (0xA3)"}, {0xA4, "NO CONTENT (0xA4)"},
            {0xA5, "RESET CONTENT (0xA5)"}, {0xA6, "PARTIAL CONTENT (0xA6)"}, {0xB0, "MULTIPLE CHOICES (0xB0)"},
            {0xB1, "MOVED PERMANENTLY (0xB1)"}, {0xB2, "MOVED TEMPORARILY (0xB2)"}, {0xB3, "SEE OTHER (0xB3)"},
            {0xB4, "NOT MODIFIED (0xB4)"}, {0xB5, "USE PROXY (0xB5)"}, {0xC0, "BAD REQUEST (0xC0)"},
            {0xC1, "UNAUTHORIZED (0xC1)"}, {0xC2, "PAYMENT REQUIRED (0xC2)"}, {0xC3, "FORBIDDEN (0xC3)"},
            {0xC4, "NOT FOUND (0xC4)"}, {0xC5, "METHOD NOT ALLOWED (0xC5)"}, {0xC6, "NOT ACCEPTABLE (0xC6)"},
            {0xC7, "PROXY AUTHENTICATION REQUIRED (0xC7)"}, {0xC8, "REQUEST TIMEOUT (0xC8)"}, {0xC9, "CONFLICT (0xC9)"},
            {0xCA, "GONE (0xCA)"}, {0xCB, "LENGTH REQUIRED (0xCB)"}, {0xCC, "PRECONDITION FAILED (0xCC)"},
            {0xCD, "REQUESTED ENTITY TOO LARGE (0xCD)"}, {0xCE, "REQUESTED URL TOO LARGE (0xCE)"},
            {0xCF, "UNSUPPORTED MEDIA FILE (0xCF)"}, {0xD0, "INTERNAL SERVER ERROR (0xD0)"},
            {0xD1, "NOT IMPLEMENTED (0xD1)"}, {0xD2, "BAD GATEWAY (0xD2)"}, {0xD3, "SERVICE UNAVAILABLE (0xD3)"},
            {0xD4, "GATEWAY TIMEOUT (0xD4)"}, {0xD5, "HTTP VERSION NOT SUPPORTED (0xD5)"},
            {0xE0, "DATABASE FULL (0xE0)"}, {0xE1, "DATABASE LOCKED (0xE1)"},
            {0x91, "UNKNOWN (0x91)"}, {0x05, "UNKNOWN (0x05)"}, {0x10, "UNKNOWN (0x10)"}, {0x1FF, "UNKNOWN (0x1FF)"},
        };
        // The expected text doubles as the row name, so a failure names the code at once.
        for (const auto &row : table)
            QTest::newRow(row.text) << row.code << QString::fromLatin1(row.text);
    }

    void errorCode() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(OBEX_Constants::errorCode(code), text);
    }
};

QTEST_GUILESS_MAIN(OBEX_ConstantsTest)
#include "OBEX_Constants_test.moc"
