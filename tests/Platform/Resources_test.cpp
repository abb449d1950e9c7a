/*
 * Checks text lookup by map and key, the parser behind it, and the tables compiled into the
 * binary. Lookup tests call getString, which answers anything unknown with an empty string. Parser
 * tests pass bytes straight to parseTable, which returns the usable entries and reports problems
 * through a separate list. The well-formedness test connects the two by walking the resource tree
 * and parsing the files that tableFiles gives for each map.
 */
#include <QtTest>

#include "Platform/Resources.h"

#include <QDirIterator>

#include <atomic>
#include <thread>
#include <vector>

using Platform::Resources;

class ResourcesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("root name") << "default" << "fsys_removable" << "Removable devices";
        QTest::newRow("phone book folder") << "default" << "btpbap_sim1" << "SIM 1";
        QTest::newRow("whole-book file") << "default" << "btpbap_pb_all" << "Phone book.vcf";
        QTest::newRow("missing key") << "default" << "no_such_key" << "";
        QTest::newRow("empty key") << "default" << "" << "";
        QTest::newRow("case matters") << "default" << "FSYS_REMOVABLE" << "";
        // The key exists in the default map, but a named map does not fall back to it.
        QTest::newRow("key of another map") << "BT" << "fsys_removable" << "";
        QTest::newRow("missing map") << "nowhere" << "fsys_removable" << "";
        // Pasted into a resource path, this name would lead back to the default map and find the
        // text, so the lookup has to treat it as an unknown name.
        QTest::newRow("map name is no path") << "../strings/default" << "fsys_removable" << "";
    }
    void lookups() {
        QFETCH(QString, map);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const QString found = Resources::getString(map, key);
        QCOMPARE(found, text);
        // A null QString compares equal to an empty one, so the comparison above would not notice
        // a null result.
        QVERIFY(!found.isNull());
    }

    void defaultMapIsTheOneWithoutName() {
        QCOMPARE(Resources::getString(QStringLiteral("fsys_music")), QStringLiteral("Music"));
        QCOMPARE(Resources::getString(QStringLiteral("fsys_music")),
                 Resources::getString(Resources::DEFAULT_MAP, QStringLiteral("fsys_music")));
    }

    void parsing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problems");
        QTest::newRow("plain") << QByteArray("k\tHello world\n") << "k" << "Hello world" << 0;
        QTest::newRow("no final newline") << QByteArray("k\tv") << "k" << "v" << 0;
        QTest::newRow("CRLF") << QByteArray("k\tv\r\n") << "k" << "v" << 0;
        QTest::newRow("escapes") << QByteArray("k\tA\\nB\\tC\\\\D\n") << "k" << "A\nB\tC\\D" << 0;
        // Escapes are read from left to right: the two backslashes become one and the n stays a
        // letter. Replacing \n first would wrongly give a backslash followed by a line break.
        QTest::newRow("escaped backslash before n") << QByteArray("k\ta\\\\nb\n") << "k" << "a\\nb" << 0;
        // Only the first tab separates key and text.
        QTest::newRow("second tab is text") << QByteArray("k\ta\tb\n") << "k" << "a\tb" << 0;
        QTest::newRow("empty text") << QByteArray("k\t\n") << "k" << "" << 0;
        QTest::newRow("slash in key") << QByteArray("Common_BtnOk/Label\tOK\n") << "Common_BtnOk/Label" << "OK" << 0;
        QTest::newRow("utf-8") << QByteArray("k\t\xC3\xA9t\xC3\xA9\n") << "k" << QString::fromUtf8("\xC3\xA9t\xC3\xA9") << 0;
        // A line starting with # is a comment even if it contains a tab, and it does not count as
        // a problem.
        QTest::newRow("comments and blanks") << QByteArray("# c\n\n#k\tno\nk\tyes\n") << "k" << "yes" << 0;
        // A faulty escape is counted, but the entry stays usable with its characters unchanged.
        QTest::newRow("unknown escape kept") << QByteArray("k\ta\\qb\n") << "k" << "a\\qb" << 1;
        QTest::newRow("trailing backslash kept") << QByteArray("k\tab\\\n") << "k" << "ab\\" << 1;
        QTest::newRow("line without tab") << QByteArray("oops\nk\tv\n") << "k" << "v" << 1;
        QTest::newRow("empty key") << QByteArray("\tv\nk\tv\n") << "k" << "v" << 1;
        // The repeated line is reported and dropped; it does not overwrite the earlier entry.
        QTest::newRow("repeated key, first stands") << QByteArray("k\tfirst\nk\tsecond\n") << "k" << "first" << 1;
    }
    void parsing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, problems);
        QStringList found;
        const QHash<QString, QString> table = Resources::parseTable(file, &found);
        QCOMPARE(table.value(key), text);
        QCOMPARE(found.size(), qsizetype(problems));
        QVERIFY(!table.contains(QStringLiteral("#k")));
    }

    // Every table compiled in parses cleanly and no key is given twice within a map.
    void everyTableIsWellFormed() {
        const QStringList maps = QDir(QStringLiteral(":/strings")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // With an empty listing the loop below would check nothing and still pass.
        QVERIFY(maps.contains(Resources::DEFAULT_MAP));
        for (const QString &map : maps) {
            // Maps each key to the file that defined it, starting afresh for each map. parseTable
            // sees one file at a time, so a key repeated across two files of a map is caught only
            // here.
            QHash<QString, QString> owner;
            for (const QString &path : Resources::tableFiles(map)) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QStringList problems;
                const auto table = Resources::parseTable(file.readAll(), &problems);
                QVERIFY2(problems.isEmpty(), qPrintable(path + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
                for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                    QVERIFY2(!owner.contains(it.key()),
                             qPrintable(QStringLiteral("%1: key \"%2\" also in %3").arg(path, it.key(), owner.value(it.key()))));
                    owner.insert(it.key(), path);
                    // The parser accepts an empty text, but getString also returns one for a
                    // missing key, so callers could not tell the two apart.
                    QVERIFY2(!it.value().isEmpty(), qPrintable(path + QStringLiteral(": empty text for ") + it.key()));
                }
            }
        }
    }

    void rootAndPhoneBookNamesAllHaveTexts() {
        // Each word is appended to the prefix to form the key, so "music" checks "fsys_music". A
        // missing key shows as an empty result, and the word itself is the failure message.
        for (const char *root : {"removable", "pictures", "music", "videos", "phonebook", "btftp", "btopp", "btpbap"})
            QVERIFY2(!Resources::getString(QStringLiteral("fsys_") + QLatin1String(root)).isEmpty(), root);
        for (const char *part : {"imem", "sim1", "sim2", "pb", "ich", "och", "mch", "cch"})
            QVERIFY2(!Resources::getString(QStringLiteral("btpbap_") + QLatin1String(part)).isEmpty(), part);
        for (const char *part : {"pb", "ich", "och", "mch", "cch"})
            QVERIFY(Resources::getString(QStringLiteral("btpbap_%1_all").arg(QLatin1String(part))).endsWith(QStringLiteral(".vcf")));
    }

    void lookupsFromManyThreads() {
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                // Each round mixes a key expected to be missing from one map with a hit in the
                // default map, so both outcomes are reached concurrently.
                for (int i = 0; i < 200; ++i)
                    if (Resources::getString(QStringLiteral("BT"), QStringLiteral("x")) != QStringLiteral("") ||
                        Resources::getString(QStringLiteral("fsys_videos")) != QStringLiteral("Videos"))
                        ++wrong;
            });
        for (auto &thread : threads)
            thread.join();
        // The total is read after the joins, when no worker can still raise it.
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(ResourcesTest)
#include "Resources_test.moc"
