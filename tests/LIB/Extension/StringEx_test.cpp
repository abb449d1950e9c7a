/*
 * Checks StringEx on virtual strings, which are U+0000 followed by a key, and on turning package
 * paths into qrc URLs. For a virtual string, getVirtual tries the override stored in the local
 * settings, then the resource text, then the fallback, and last returns its input unchanged.
 * setVirtual stores or removes such an override under the bare key. The settings outlive a single
 * test, so cleanup() clears the keys after each one.
 */
#include <QtTest>

#include "LIB/Extension/StringEx.h"
#include "Platform/LocalSettings.h"
#include "support/TempHome.h"

using Corvane::LIB::Extension::StringEx;
using Platform::LocalSettings;

namespace {
// U+0000 followed by key: the virtual string of key.
QString v(const char *key) { return QString(StringEx::VIRTUAL_CHR) + QLatin1String(key); }
// Absent is an input of its own, apart from the empty string: without a usable fallback,
// getVirtual gives absent back as absent.
const std::optional<QString> ABSENT;
} // namespace

// Lets optional strings travel through the data columns and QFETCH, which rely on Qt's metatype
// system.
Q_DECLARE_METATYPE(std::optional<QString>)

class StringExTest : public QObject {
    Q_OBJECT

    // The display overrides of virtual names live in the application's local settings, inside this home.
    Testing::TempHome m_home;

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. A test that stores another
    // key has to add it here, or its override changes the tests that run later.
    void cleanup() {
        for (const char *key : {"fsys_music", "no_such_key", "plain"})
            LocalSettings::root().Remove(QLatin1String(key));
    }

    // True needs both the mark in first place and at least one character after it.
    void isVirtual_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("result");
        QTest::newRow("absent") << ABSENT << false;
        QTest::newRow("empty") << std::optional<QString>(QStringLiteral("")) << false;
        QTest::newRow("mark alone") << std::optional<QString>(QString(QChar(0))) << false;
        QTest::newRow("mark and key") << std::optional<QString>(v("k")) << true;
        QTest::newRow("plain") << std::optional<QString>(QStringLiteral("k")) << false;
        QTest::newRow("mark later") << std::optional<QString>(QStringLiteral("a") + QChar(0)) << false;
    }
    void isVirtual() {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, result);
        QCOMPARE(StringEx::isVirtual(text), result);
    }

    // An empty fallback counts as none. A given fallback beats plain text and a bare mark too, but
    // not a resource that is found. When nothing fits, the text comes back with its mark.
    void getVirtual_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QString>>("fallback");
        QTest::addColumn<std::optional<QString>>("result");
        const std::optional<QString> empty(QStringLiteral(""));
        const std::optional<QString> fb(QStringLiteral("Fallback"));
        QTest::newRow("resource") << std::optional<QString>(v("fsys_music")) << ABSENT << std::optional<QString>(QStringLiteral("Music"));
        QTest::newRow("resource beats fallback") << std::optional<QString>(v("fsys_music")) << fb
                                                 << std::optional<QString>(QStringLiteral("Music"));
        QTest::newRow("missing key comes back") << std::optional<QString>(v("no_such_key")) << ABSENT
                                                << std::optional<QString>(v("no_such_key"));
        QTest::newRow("missing key, empty fallback") << std::optional<QString>(v("no_such_key")) << empty
                                                     << std::optional<QString>(v("no_such_key"));
        QTest::newRow("missing key, fallback") << std::optional<QString>(v("no_such_key")) << fb << fb;
        QTest::newRow("plain text") << std::optional<QString>(QStringLiteral("plain")) << ABSENT
                                    << std::optional<QString>(QStringLiteral("plain"));
        QTest::newRow("fallback beats plain text") << std::optional<QString>(QStringLiteral("plain")) << fb << fb;
        QTest::newRow("mark alone") << std::optional<QString>(QString(QChar(0))) << ABSENT
                                    << std::optional<QString>(QString(QChar(0)));
        QTest::newRow("mark alone, fallback") << std::optional<QString>(QString(QChar(0))) << fb << fb;
        QTest::newRow("absent") << ABSENT << ABSENT << ABSENT;
        QTest::newRow("absent, empty fallback") << ABSENT << empty << ABSENT;
        QTest::newRow("absent, fallback") << ABSENT << fb << fb;
        QTest::newRow("resource key of the BT map is not looked up") << std::optional<QString>(v("cod_x")) << ABSENT
                                                                     << std::optional<QString>(v("cod_x"));
    }
    void getVirtual() {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QString>, fallback);
        QFETCH(std::optional<QString>, result);
        QCOMPARE(StringEx::getVirtual(text, fallback), result);
        // The call with a plain QString must agree. The rows that have a text all expect a result,
        // so there is one to dereference.
        if (text)
            QCOMPARE(StringEx::getVirtual(*text, fallback), *result);
    }

    // Follows one key through store, overwrite and removal. Each step rests on what the one before
    // left in the settings.
    void overridesShowAndGo() {
        const QString music = v("fsys_music");
        QVERIFY(StringEx::setVirtual(music, QStringLiteral("Tunes")));
        QCOMPARE(StringEx::getVirtual(music), QStringLiteral("Tunes"));
        // Stored under the key without its U+0000 mark.
        QCOMPARE(LocalSettings::root().valueAs<QString>(QStringLiteral("fsys_music")), std::optional<QString>(QStringLiteral("Tunes")));
        QVERIFY(StringEx::setVirtual(music, QStringLiteral("Songs"))); // overwrites
        // An override wins over the fallback as well as over the resource.
        QCOMPARE(StringEx::getVirtual(music, QStringLiteral("Fallback")), QStringLiteral("Songs"));

        // An empty text removes the override and the resource text shows again. The return value
        // tells whether there was one to remove, so the same call repeated gives false.
        QVERIFY(StringEx::setVirtual(music, QStringLiteral(""))); // removed
        QVERIFY(!LocalSettings::root().ContainsKey(QStringLiteral("fsys_music")));
        QCOMPARE(StringEx::getVirtual(music), QStringLiteral("Music"));
        QVERIFY(!StringEx::setVirtual(music, QStringLiteral(""))); // nothing left to remove
        QVERIFY(StringEx::setVirtual(music, QStringLiteral("x")));
        QVERIFY(StringEx::setVirtual(music, std::nullopt)); // absent removes too
        QCOMPARE(StringEx::getVirtual(music), QStringLiteral("Music"));
    }

    // The key has no resource, so without the override getVirtual would give back the marked text
    // itself.
    void overrideWithoutResource() {
        QVERIFY(StringEx::setVirtual(v("no_such_key"), QStringLiteral("Mine")));
        QCOMPARE(StringEx::getVirtual(v("no_such_key")), QStringLiteral("Mine"));
    }

    // Written straight into the settings, since setVirtual would take the empty text as a removal.
    // An empty string, a bool and an integer are each passed over, and the resource text shows.
    void storedValuesThatAreNoOverride() {
        LocalSettings::root().insert(QStringLiteral("fsys_music"), QStringLiteral(""));
        QCOMPARE(StringEx::getVirtual(v("fsys_music")), QStringLiteral("Music"));
        LocalSettings::root().insert(QStringLiteral("fsys_music"), true);
        QCOMPARE(StringEx::getVirtual(v("fsys_music")), QStringLiteral("Music"));
        LocalSettings::root().insert(QStringLiteral("fsys_music"), qint32(7));
        QCOMPARE(StringEx::getVirtual(v("fsys_music")), QStringLiteral("Music"));
    }

    // Each refused call returns false and stores nothing. A bare mark would have the empty key,
    // hence the check for that key below.
    void plainTextsTakeNoOverride() {
        QVERIFY(!StringEx::setVirtual(QStringLiteral("plain"), QStringLiteral("x")));
        QVERIFY(!StringEx::setVirtual(QString(QChar(0)), QStringLiteral("x")));
        QVERIFY(!StringEx::setVirtual(std::nullopt, QStringLiteral("x")));
        QVERIFY(!LocalSettings::root().ContainsKey(QStringLiteral("plain")));
        QVERIFY(!LocalSettings::root().ContainsKey(QStringLiteral("")));
        // A bare key stored by someone else is not an override of the plain text.
        LocalSettings::root().insert(QStringLiteral("plain"), QStringLiteral("x"));
        QCOMPARE(StringEx::getVirtual(QStringLiteral("plain")), QStringLiteral("plain"));
    }

    // An empty uri stands for no result, since the QString column has no absent value. The leading
    // slash is optional: both forms give one slash after qrc:.
    void asLocalUri_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("uri");
        QTest::newRow("absent") << ABSENT << "";
        QTest::newRow("empty") << std::optional<QString>(QStringLiteral("")) << "";
        QTest::newRow("package path") << std::optional<QString>(QStringLiteral("/Assets/GUI/fit_btpbap.png"))
                                      << "qrc:/Assets/GUI/fit_btpbap.png";
        QTest::newRow("without leading slash") << std::optional<QString>(QStringLiteral("Assets/x.png")) << "qrc:/Assets/x.png";
    }
    void asLocalUri() {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, uri);
        const std::optional<QUrl> result = StringEx::asLocalUri(text);
        QCOMPARE(result.has_value(), !uri.isEmpty());
        if (result)
            QCOMPARE(result->toString(), uri);
    }
};

QTEST_GUILESS_MAIN(StringExTest)
#include "StringEx_test.moc"
