/*
 * Exercises a persistent key/value store, from single values through containers and threads to
 * unusable database files. A typical test opens a LocalSettingsStore on a path, wraps it in a
 * LocalSettings handle, writes with insert and reads back with valueAs, which yields an empty
 * optional when the key is absent or holds another kind. Most tests keep their database in one
 * shared temporary directory and stay apart only by file name. The test of the application-wide
 * store depends on initTestCase having redirected the data folder first.
 */
#include <QtTest>

#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/LocalSettingsStore.h"

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Platform;

// QtTest carries data columns in QVariant, so addColumn and QFETCH need SettingValue declared as a
// metatype.
Q_DECLARE_METATYPE(Platform::SettingValue)

namespace {
// Covers both field kinds at telling values: 0xFFFFFFFF does not fit a signed 32-bit integer, and
// a stored false must stay distinct from a missing field.
CompositeValue sampleComposite() {
    CompositeValue c;
    c.insert(QStringLiteral("ViewMode"), quint32(2));
    c.insert(QStringLiteral("SortMode"), quint32(0xFFFFFFFFu));
    c.insert(QStringLiteral("DescMode"), true);
    c.insert(QStringLiteral("MixMode"), false);
    return c;
}
} // namespace

class LocalSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The directory outlives the single test functions, so two tests using the same name would see
    // each other's keys.
    QString file(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // QtTest runs this once before the test functions and runs none of them if it fails.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The application's store follows XDG_DATA_HOME; set before anything opens it.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8());
    }

    void valuesReadBackWithTheirKind_data() {
        QTest::addColumn<SettingValue>("value");
        QTest::newRow("text") << SettingValue(QStringLiteral("hello"));
        QTest::newRow("empty text") << SettingValue(QStringLiteral(""));
        // The length 4 is needed because fromUtf16 would otherwise stop at the first zero unit.
        // The units are a, NUL, b and U+FFFF.
        QTest::newRow("text with NUL and U+FFFF") << SettingValue(QString::fromUtf16(u"a\u0000b\uFFFF", 4));
        QTest::newRow("true") << SettingValue(true);
        QTest::newRow("false") << SettingValue(false);
        QTest::newRow("int32 min") << SettingValue(qint32(INT32_MIN));
        QTest::newRow("int32 -1") << SettingValue(qint32(-1));
        QTest::newRow("int32 0") << SettingValue(qint32(0));
        // This has the same 32 bits as the int32 -1 row, so only a kind stored beside the number
        // can tell the two apart.
        QTest::newRow("uint32 max") << SettingValue(quint32(UINT32_MAX));
        QTest::newRow("uint32 0") << SettingValue(quint32(0));
        QTest::newRow("composite") << SettingValue(sampleComposite());
        QTest::newRow("empty composite") << SettingValue(CompositeValue());
    }
    void valuesReadBackWithTheirKind() {
        QFETCH(SettingValue, value);
        // The rows share this file and the key "k", so each row after the first also overwrites
        // what the row before it left, often with another kind.
        const LocalSettings root(LocalSettingsStore::open(file(QStringLiteral("kinds.sqlite"))));
        root.insert(QStringLiteral("k"), value);
        QVERIFY(root.ContainsKey(QStringLiteral("k")));
        const std::optional<SettingValue> back = root.value(QStringLiteral("k"));
        QVERIFY(back.has_value());
        // Comparing the index first reports a wrong kind as two numbers; the equality check below
        // could only say that the values differ.
        QCOMPARE(back->index(), value.index());
        QVERIFY(*back == value);
    }

    void kindsStayApart() {
        const LocalSettings root(LocalSettingsStore::open(file(QStringLiteral("apart.sqlite"))));
        root.insert(QStringLiteral("signed"), qint32(5));
        root.insert(QStringLiteral("unsigned"), quint32(5));
        // In plain C++ overload resolution a const char* prefers the built-in conversion to bool
        // over the user-defined one to QString, so text would silently turn into true without
        // special handling.
        root.insert(QStringLiteral("literal"), "text"); // a character literal is text, not a Boolean
        QCOMPARE(root.valueAs<qint32>(QStringLiteral("signed")), std::optional<qint32>(5));
        // The number 5 fits either integer type, yet asking for the other kind gives no value:
        // valueAs matches the stored kind and does not convert.
        QVERIFY(!root.valueAs<quint32>(QStringLiteral("signed")));
        QVERIFY(!root.valueAs<bool>(QStringLiteral("signed")));
        QCOMPARE(root.valueAs<quint32>(QStringLiteral("unsigned")), std::optional<quint32>(5));
        QVERIFY(!root.valueAs<qint32>(QStringLiteral("unsigned")));
        QCOMPARE(root.valueAs<QString>(QStringLiteral("literal")), std::optional<QString>(QStringLiteral("text")));
        // Overwriting changes the kind with the value.
        root.insert(QStringLiteral("signed"), QStringLiteral("now text"));
        QVERIFY(!root.valueAs<qint32>(QStringLiteral("signed")));
        QCOMPARE(root.valueAs<QString>(QStringLiteral("signed")), std::optional<QString>(QStringLiteral("now text")));

        // A key that was never written gives an empty optional for composites as well, not an
        // empty composite.
        const auto composite = root.valueAs<CompositeValue>(QStringLiteral("none"));
        QVERIFY(!composite);
        root.insert(QStringLiteral("view"), sampleComposite());
        const CompositeValue c = *root.valueAs<CompositeValue>(QStringLiteral("view"));
        QCOMPARE(c.uint32Field(QStringLiteral("ViewMode")), std::optional<quint32>(2));
        QCOMPARE(c.uint32Field(QStringLiteral("SortMode")), std::optional<quint32>(UINT32_MAX));
        QCOMPARE(c.boolField(QStringLiteral("DescMode")), std::optional<bool>(true));
        QCOMPARE(c.boolField(QStringLiteral("MixMode")), std::optional<bool>(false));
        // Fields follow the same rule as top-level values: a field of another kind and a field
        // that does not exist both read as empty.
        QVERIFY(!c.boolField(QStringLiteral("ViewMode")));
        QVERIFY(!c.uint32Field(QStringLiteral("Missing")));
    }

    void missingKeysAreNoValue() {
        const LocalSettings root(LocalSettingsStore::open(file(QStringLiteral("missing.sqlite"))));
        QVERIFY(!root.ContainsKey(QStringLiteral("absent")));
        QVERIFY(!root.value(QStringLiteral("absent")));
        QVERIFY(!root.valueAs<QString>(QStringLiteral("absent")));
        // Remove reports whether there was something to remove, so it is false here and again on
        // the second removal of "present" below.
        QVERIFY(!root.Remove(QStringLiteral("absent")));
        root.insert(QStringLiteral("present"), true);
        QVERIFY(root.Remove(QStringLiteral("present")));
        QVERIFY(!root.ContainsKey(QStringLiteral("present")));
        QVERIFY(!root.Remove(QStringLiteral("present")));
    }

    void awkwardKeysKeepTheirMeaning() {
        const LocalSettings root(LocalSettingsStore::open(file(QStringLiteral("keys.sqlite"))));
        // Each key is stored with its list index as the value, so two keys treated as one show up
        // as a wrong number. "Key" is index 6 and "key" index 7: if case were ignored, "Key" would
        // read back 7.
        const QStringList keys{
            QStringLiteral("/"), QStringLiteral("(base)"), QString(QChar(0xFFFF)), QStringLiteral(""),
            QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("Key"), QStringLiteral("key"),
            QStringLiteral(" key "), QStringLiteral("'; DROP TABLE settings; --"), QStringLiteral("%_*?"),
            QString(QChar(0xFFFF)) + QStringLiteral("Pictures") + QString(QChar(0xFFFF)),
            QString(QChar(0xD800)), // a lone surrogate
            QString::fromUtf8("\xF0\x9F\x93\x81 fold\xC3\xA9r"), QString(4000, QLatin1Char('x')),
        };
        // The writes must be finished before the first read. Reading each key straight after its
        // own insert would miss a later key overwriting an earlier one.
        for (int i = 0; i < keys.size(); ++i)
            root.insert(keys[i], qint32(i));
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(root.valueAs<qint32>(keys[i]), std::optional<qint32>(i));
        // None of these three was inserted, but each is close to a stored key: "KEY" differs only
        // in case, "a" is the part of "a/b" before the slash, and U+FFFE is the neighbour of
        // U+FFFF.
        QVERIFY(!root.ContainsKey(QStringLiteral("KEY")));
        QVERIFY(!root.ContainsKey(QStringLiteral("a")));
        QVERIFY(!root.ContainsKey(QString(QChar(0xFFFE))));
    }

    void containersAreSeparateAndOneLevelDeep() {
        const auto store = LocalSettingsStore::open(file(QStringLiteral("containers.sqlite")));
        const LocalSettings root(store);
        // The root has no name at all, which is different from a container whose name is the empty
        // string.
        QVERIFY(!root.name());
        const LocalSettings empty = root.CreateContainer(QStringLiteral("00000000-0000-0000-0000-000000000000"));
        const LocalSettings other = root.CreateContainer(QStringLiteral("/"));
        const LocalSettings blank = root.CreateContainer(QStringLiteral(""));
        QCOMPARE(*empty.name(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
        // The same key gets 1, 2 and 3 in three places, so a value leaking between containers is
        // seen as a wrong number below.
        root.insert(QStringLiteral("(base)"), qint32(1));
        empty.insert(QStringLiteral("(base)"), qint32(2));
        other.insert(QStringLiteral("(base)"), qint32(3));
        QVERIFY(!blank.ContainsKey(QStringLiteral("(base)"))); // a container named "" is not the root
        QCOMPARE(root.valueAs<qint32>(QStringLiteral("(base)")), std::optional<qint32>(1));
        QCOMPARE(empty.valueAs<qint32>(QStringLiteral("(base)")), std::optional<qint32>(2));
        QCOMPARE(other.valueAs<qint32>(QStringLiteral("(base)")), std::optional<qint32>(3));
        // Opening an existing container again sees its values.
        QCOMPARE(root.CreateContainer(QStringLiteral("/")).valueAs<qint32>(QStringLiteral("(base)")), std::optional<qint32>(3));
        // Containers can be created from the root only; asking a container for a nested one
        // throws.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, empty.CreateContainer(QStringLiteral("nested")));
    }

    void valuesSurviveReopening() {
        const QString path = file(QStringLiteral("reopen.sqlite"));
        {
            // This handle goes out of scope with the block, so the path is opened anew below. The
            // removal of "gone" has to last just as the inserts do.
            const LocalSettings root(LocalSettingsStore::open(path));
            root.insert(QStringLiteral("first-launch"), false);
            root.insert(QStringLiteral("Common_BtnOk/Label"), QStringLiteral("Fine"));
            root.CreateContainer(QStringLiteral("c")).insert(QString(QChar(0xFFFF)) + QStringLiteral("x"), sampleComposite());
            root.insert(QStringLiteral("gone"), qint32(1));
            QVERIFY(root.Remove(QStringLiteral("gone")));
        }
        const auto store = LocalSettingsStore::open(path);
        // A store held only in memory would not show that anything reached the file, so that case
        // is ruled out first.
        QVERIFY(!store->inMemory());
        const LocalSettings root(store);
        QCOMPARE(root.valueAs<bool>(QStringLiteral("first-launch")), std::optional<bool>(false));
        QCOMPARE(root.valueAs<QString>(QStringLiteral("Common_BtnOk/Label")), std::optional<QString>(QStringLiteral("Fine")));
        QVERIFY(root.CreateContainer(QStringLiteral("c")).valueAs<CompositeValue>(QString(QChar(0xFFFF)) + QStringLiteral("x")) ==
                sampleComposite());
        QVERIFY(!root.ContainsKey(QStringLiteral("gone")));
    }

    void writesAreCommittedBeforeTheCallReturns() {
        // A second, independent connection sees the write at once: it is committed, not buffered.
        const QString path = file(QStringLiteral("durable.sqlite"));
        // This handle stays open while the second one reads, so the value cannot have reached the
        // file merely because the first store was closed.
        const LocalSettings root(LocalSettingsStore::open(path));
        root.insert(QStringLiteral("flag"), true);
        const LocalSettings second(LocalSettingsStore::open(path));
        QCOMPARE(second.valueAs<bool>(QStringLiteral("flag")), std::optional<bool>(true));
    }

    void concurrentReadersAndWriters() {
        const LocalSettings root(LocalSettingsStore::open(file(QStringLiteral("threads.sqlite"))));
        const LocalSettings container = root.CreateContainer(QStringLiteral("shared"));
        constexpr int THREADS = 8;
        constexpr int ROUNDS = 60;
        // Workers count failures here because a QtTest check macro returns only from the function
        // it stands in, which inside a thread would be the lambda and not the test.
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < ROUNDS; ++i) {
                    const QString own = QStringLiteral("t%1/%2").arg(t).arg(i);
                    // Odd rounds write to the root and even rounds to the container. The final
                    // loop repeats this choice and must stay in step with it.
                    const LocalSettings &target = (i % 2) ? root : container;
                    // The value is unique per thread and round as long as ROUNDS stays at or below
                    // 1000: thread 3 in round 7 writes 3007. No other thread touches this key, so
                    // the read that follows must match exactly.
                    target.insert(own, qint32(t * 1000 + i));
                    if (target.valueAs<qint32>(own) != std::optional<qint32>(t * 1000 + i))
                        ++failures;
                    // Everyone hammers one shared key; whatever is read is one whole written value.
                    root.insert(QStringLiteral("shared"), QStringLiteral("writer %1").arg(t));
                    // Another thread may have written in between, so only the common prefix can be
                    // checked, not this thread's own number.
                    const auto shared = root.valueAs<QString>(QStringLiteral("shared"));
                    if (!shared || !shared->startsWith(QStringLiteral("writer ")))
                        ++failures;
                    // Rounds 0, 3, 6 and so on delete their key again, which leaves 40 of the 60
                    // keys per thread.
                    if (i % 3 == 0 && !target.Remove(own))
                        ++failures;
                }
            });
        }
        // Joining makes the counter and the database contents final before they are checked, and
        // destroying a thread that is still joinable would terminate the program.
        for (auto &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        for (int t = 0; t < THREADS; ++t)
            for (int i = 0; i < ROUNDS; ++i) {
                const LocalSettings &target = (i % 2) ? root : container;
                const auto v = target.valueAs<qint32>(QStringLiteral("t%1/%2").arg(t).arg(i));
                // A key must survive exactly when its round was not divisible by 3, so lost writes
                // and lost removals both show here.
                QCOMPARE(v.has_value(), i % 3 != 0);
            }
    }

    void corruptFileIsMovedAsideAndAFreshOneStarted_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("damaged header") << "damaged";
        QTest::newRow("foreign database") << "foreign";
        QTest::newRow("folder in its place") << "folder";
    }
    // Puts something unusable at the store's path, opens the store, and expects an empty working
    // store there with the old item renamed beside it. The variable original stays empty for the
    // foreign and folder kinds, which skips both the writing of bytes and the later comparison.
    void corruptFileIsMovedAsideAndAFreshOneStarted() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("local-settings.sqlite"));
        QByteArray original;
        if (kind == QStringLiteral("garbage")) {
            original = QByteArray("this is not a database at all\n").repeated(200);
        } else if (kind == QStringLiteral("damaged")) {
            { LocalSettings(LocalSettingsStore::open(path)).insert(QStringLiteral("k"), true); }
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            original = f.readAll();
            f.close();
            QVERIFY(QFile::remove(path));
            // SQLite could pair leftover side files with the damaged database written to the same
            // path, so they are removed along with the main file.
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
            // An SQLite file starts with a 16-byte identifying string. Overwriting just that part
            // keeps the length and the remaining pages as they were.
            original.replace(0, 16, QByteArray(16, 'X'));
        } else if (kind == QStringLiteral("foreign")) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            // SQLite itself opens this file without complaint. What gives it away is the layout: a
            // settings table with the single column x.
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE settings(x); INSERT INTO settings VALUES(42)", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        } else {
            // The subfolder makes the directory non-empty, so a plain directory removal would not
            // clear the path.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        }
        if (!original.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }

        const auto store = LocalSettingsStore::open(path);
        QVERIFY(!store->inMemory());
        const LocalSettings root(store);
        // The damaged kind had stored "k" before its header was overwritten, so its absence shows
        // a new store and not a salvaged one.
        QVERIFY(!root.ContainsKey(QStringLiteral("k")));
        root.insert(QStringLiteral("k"), QStringLiteral("fresh"));
        QCOMPARE(root.valueAs<QString>(QStringLiteral("k")), std::optional<QString>(QStringLiteral("fresh")));
        QVERIFY(QFileInfo(path).isFile());

        // Folders are included in the filter because in the folder case the item moved aside is
        // itself a directory.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("local-settings.sqlite.corrupt-*")},
                                                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY2(!aside.isEmpty(), qPrintable(QDir(dir.path()).entryList().join(u' ')));
        if (!original.isEmpty()) {
            QFile moved(dir.filePath(aside.first()));
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), original); // kept as it was, for whoever wants to look
        }
        // The fresh file persists like any other.
        QCOMPARE(LocalSettings(LocalSettingsStore::open(path)).valueAs<QString>(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("fresh")));
    }

    void applicationStoreLivesInTheLocalDataFolder() {
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // This guards the inserts below: if the redirection had not taken effect, they would land
        // in the real data folder of whoever runs the test.
        QVERIFY(expected.startsWith(m_dir.filePath(QStringLiteral("xdg"))));
        QCOMPARE(LocalSettingsStore::current()->filePath(), expected + QStringLiteral("/local-settings.sqlite"));
        LocalSettings::root().insert(QStringLiteral("first-tutorial"), true);
        QVERIFY(QFileInfo::exists(expected + QStringLiteral("/local-settings.sqlite")));
        QCOMPARE(LocalSettings::root().valueAs<bool>(QStringLiteral("first-tutorial")), std::optional<bool>(true));
    }
};

// The generated main creates a QCoreApplication without any GUI. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LocalSettingsTest)
#include "LocalSettings_test.moc"
