/*
 * Checks the table that maps file extensions to category keys, and the lookup built on it. The
 * table is tested as a whole, by its size, the form of its keys and the count per category, and
 * then by samples from each category. Lookup has three outcomes: a category for a known extension,
 * the generic key for an unknown or empty one, and no value when there is no extension.
 */
#include "LIB/FileEngine/FileTypeManager.h"

#include <QTest>

using OptText = std::optional<QString>;

namespace Corvane::LIB::FileEngine {

class tst_FileTypeManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableIsComplete() {
        // Building refuses a repeated extension, so a table of all 410 means none stands twice.
        const QHash<QString, QString> &table = FileTypeManager::LOOKUP();
        QCOMPARE(table.size(), 410);
        // Counts the extensions per category; operator[] starts a new key at 0.
        QHash<QString, int> perKey;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            ++perKey[it.value()];
            // Lookup compares exactly, so an entry in upper case or with a leading dot could not
            // be reached by callers that pass a lower-case extension without the dot.
            QCOMPARE(it.key(), it.key().toLower());
            QVERIFY(!it.key().startsWith(u'.'));
        }
        // The ten counts add up to the 410 above. Moving an extension to another category leaves
        // the total as it is but changes two counts here, so adding or moving one means updating
        // this table too.
        const QHash<QString, int> expected = {
            {"contact", 2}, {"image", 56}, {"audio", 54}, {"video", 39}, {"text", 78},
            {"rich", 61}, {"archive", 38}, {"software", 46}, {"checksum", 12}, {"other", 24},
        };
        QCOMPARE(perKey, expected);
    }

    void lookup_data() {
        QTest::addColumn<OptText>("extension");
        QTest::addColumn<OptText>("key");
        const struct {
            const char *extension;
            const char *key;
        } rows[] = {
            {"vcf", "contact"}, {"vcard", "contact"},
            {"ico", "image"}, {"jfif-tbni", "image"}, {"x-png", "image"}, {"webp", "image"},
            {"mp3", "audio"}, {"snd", "audio"}, {"wave", "audio"},
            {"3gp", "video"}, {"mkv", "video"}, {"scm", "video"},
            {"txt", "text"}, {"c++", "text"}, {"isp", "text"},
            {"pdf", "rich"}, {"gz", "rich"}, {"rar", "rich"}, {"7z", "rich"}, {"gzip", "rich"}, {"tgz", "rich"},
            {"tar", "archive"}, {"zip", "archive"}, {"dump", "archive"},
            {"apk", "software"}, {"a", "software"}, {"zsh", "software"},
            {"md5", "checksum"}, {"sha1sums", "checksum"},
            {"ttf", "other"}, {"kdbx", "other"},
            {"unknown", "file"}, {"", "file"},
            // Ordinal and case-sensitive: callers pass lower case.
            {"GIF", "file"}, {".gif", "file"},
        };
        // A data row needs a readable tag, so the empty extension is labelled "(empty)"; the
        // others use the extension itself.
        for (const auto &row : rows)
            QTest::newRow(row.extension[0] ? row.extension : "(empty)") << OptText(row.extension) << OptText(row.key);
        // Stands apart from the array, whose C strings cannot express a missing value. No
        // extension, as for a folder, gives no key, unlike the empty extension, which gives
        // "file".
        QTest::newRow("absent") << OptText() << OptText();
    }
    void lookup() {
        QFETCH(OptText, extension);
        QFETCH(OptText, key);
        QCOMPARE(FileTypeManager::lookup(extension), key);
    }

    // Pins the literal values, since the lookup results and the icon names are compared with these
    // same strings.
    void keys() {
        QCOMPARE(FileTypeManager::GENERIC_KEY, QStringLiteral("file"));
        QCOMPARE(FileTypeManager::CONTACT_KEY, QStringLiteral("contact"));
        QCOMPARE(FileTypeManager::IMAGE_KEY, QStringLiteral("image"));
        QCOMPARE(FileTypeManager::AUDIO_KEY, QStringLiteral("audio"));
        QCOMPARE(FileTypeManager::VIDEO_KEY, QStringLiteral("video"));
        QCOMPARE(FileTypeManager::TEXT_KEY, QStringLiteral("text"));
    }
};

} // namespace Corvane::LIB::FileEngine

// The class lives in the namespace but main must be global, hence the qualified name.
QTEST_GUILESS_MAIN(Corvane::LIB::FileEngine::tst_FileTypeManager)
#include "FileTypeManager_test.moc"
