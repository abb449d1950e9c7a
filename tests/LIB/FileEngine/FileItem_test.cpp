/*
 * Tests what the base item derives from its name and text, using a fake item with no storage
 * behind it. The extension is cut from the text, the file type is looked up from the extension,
 * and the icon follows the type, so one wrong step shows in the later ones. The second half covers
 * virtual names, whose texts can be overridden in local settings; that state and the default
 * locale outlive a single test and are put back.
 */
#include "LIB/FileEngine/FileItem.h"
#include "support/FakeFileItem.h"
#include "support/TempHome.h"

#include <QLocale>
#include <QTest>

using namespace Corvane::LIB::FileEngine;
using TestSupport::FakeFileItem;
using OptText = std::optional<QString>;

namespace {
// The stored name has no dot, so a type other than the generic one can only have come from the
// text.
FileItemPtr withText(bool is_path, const QString &text) {
    return std::make_shared<FakeFileItem>(ItemInfo(is_path, text, QStringLiteral("device-name")));
}
// Virtual names start with a NUL character. It is added as a QChar because fromLatin1 on a C
// string stops at the first NUL and would return an empty string.
QString virtualName(const char *key) {
    return QChar(u'\0') + QString::fromLatin1(key);
}
} // namespace

// One home serves all tests of the class. It is a member so that it exists before the first test
// reads or writes a setting.
class tst_FileItem : public QObject {
    Q_OBJECT

    // The display overrides of virtual names live in the application's local settings, inside this home.
    Testing::TempHome m_home;

private Q_SLOTS:
    // Puts the C locale back even when the Turkish test fails halfway, so the other tests do not
    // run under its case rules.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void typeOfText_data() {
        QTest::addColumn<bool>("is_path");
        QTest::addColumn<QString>("text");
        // Optional because two cases differ: a file without an extension has an empty one, while a
        // folder has none at all.
        QTest::addColumn<OptText>("extension");
        QTest::addColumn<OptText>("fileType");
        QTest::addColumn<QString>("icon");
        QTest::newRow("upper-case archive") << false << "archive.TAR" << OptText("tar") << OptText("archive") << "archive";
        QTest::newRow("no dot") << false << "notes" << OptText("") << OptText("file") << "file";
        QTest::newRow("final dot") << false << "notes." << OptText("") << OptText("file") << "file";
        // Only what follows the last dot counts: "photo.tar.gz" gives "gz" and so "rich", not
        // "tar" and "archive".
        QTest::newRow("last dot counts") << false << "photo.tar.gz" << OptText("gz") << OptText("rich") << "rich";
        QTest::newRow("rar is rich") << false << "a.rar" << OptText("rar") << OptText("rich") << "rich";
        QTest::newRow("7z is rich") << false << "a.7z" << OptText("7z") << OptText("rich") << "rich";
        QTest::newRow("empty text") << false << "" << OptText("") << OptText("file") << "file";
        QTest::newRow("contact") << false << "John.VCF" << OptText("vcf") << OptText("contact") << "contact";
        // The folder's text ends in .jpg, yet it gets neither extension nor type and keeps the
        // folder icon.
        QTest::newRow("folder") << true << "Pictures.jpg" << OptText() << OptText() << "path";
    }
    void typeOfText() {
        QFETCH(bool, is_path);
        QFETCH(QString, text);
        QFETCH(OptText, extension);
        QFETCH(OptText, fileType);
        QFETCH(QString, icon);
        const FileItemPtr item = withText(is_path, text);
        QCOMPARE(item->Extension(), extension);
        QCOMPARE(item->FileType(), fileType);
        QCOMPARE(item->Icon(), icon);
        QCOMPARE(item->IsFile(), !is_path);
    }

    void extensionIgnoresTheLocale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("fileType");
        QTest::newRow("GIF") << "PHOTO.GIF" << "gif" << "image";
        QTest::newRow("INI") << "SETUP.INI" << "ini" << "text";
        QTest::newRow("ICO") << "APP.ICO" << "ico" << "image";
    }
    void extensionIgnoresTheLocale() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        QFETCH(QString, fileType);
        // Turkish lower-cases "I" to a dotless i; extensions must not follow it.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const FileItemPtr item = withText(false, text);
        QCOMPARE(item->Extension(), OptText(extension));
        QCOMPARE(item->FileType(), OptText(fileType));
    }

    void baseTextIsTheResolvedName() {
        QCOMPARE(FakeFileItem::file("plain.txt")->Text(), QStringLiteral("plain.txt"));
        // The key "fsys_music" is resolved to a readable text, whereas a plain name is shown as it
        // is.
        QCOMPARE(FakeFileItem::folder(virtualName("fsys_music"))->Text(), QStringLiteral("Music"));
    }

    void renameOfAVirtualNameOnlyChangesItsText() {
        const FileItemPtr item = FakeFileItem::folder(virtualName("fsys_music"));
        QVERIFY(item->Rename({}, QStringLiteral("Tunes")));
        QCOMPARE(item->Text(), QStringLiteral("Tunes"));
        QCOMPARE(item->Name(), virtualName("fsys_music"));
        // An empty text removes the override. Left in place, "Tunes" would also be what other
        // items with this name show, since the setting is kept per name and not per object.
        QVERIFY(item->Rename({}, QString()));
        QCOMPARE(item->Text(), QStringLiteral("Music"));
    }

    void renameOfAPlainNameAnswersFalse() {
        const FileItemPtr item = FakeFileItem::file("plain.txt");
        // The base class has no storage to rename in, so a plain name gives false and stays
        // unchanged; real renaming is up to derived items.
        QVERIFY(!item->Rename({}, QStringLiteral("other.txt")));
        QCOMPARE(item->Text(), QStringLiteral("plain.txt"));
    }

    void baseDefaults() {
        const FileItemPtr item = FakeFileItem::file("a.txt");
        QVERIFY(!item->SystemItem().has_value());
        QCOMPARE(FileItem::MinimumDate(), QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
        // Comparing two QDateTime values compares instants, so the zero offset is checked on its
        // own.
        QCOMPARE(FileItem::MinimumDate().offsetFromUtc(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_FileItem)
#include "FileItem_test.moc"
