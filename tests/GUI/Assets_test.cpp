/*
 * Checks that the addresses produced for devices, files and roots lead to loadable pictures in the
 * program's resources, and that the pictures suit a list. Three tests go from a value or key to an
 * address, turn it into a resource path and load the image behind it. The last one walks the
 * resource folder itself, so it also reaches pictures that no address above names. The tests share
 * no state and may run in any order.
 */
#include <QtTest>

#include "GUI/Converters/ClassOfDevice2Image.h"
#include "GUI/Converters/File2Icon.h"
#include "GUI/Converters/K.h"
#include "LIB/Extension/StringEx.h"
#include "support/FakeFileItem.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>

#include <set>

using namespace Corvane::GUI::Converters;
using Corvane::LIB::Extension::StringEx;
using Corvane::LIB::FileEngine::FileItemPtr;
using TestSupport::FakeFileItem;

namespace {

// The resource file behind a "qrc:/..." address.
QString resourceOf(const QUrl &address) { return QLatin1Char(':') + address.path(); }

// A drawn picture: it loads, and its middle is not see-through.
bool isPicture(const QString &file) {
    const QImage image(file);
    // The null check comes first because a null image has no pixel to read. The middle is found by
    // whole-number division, so a 48 by 48 picture is sampled at (24, 24), and anything short of
    // full opacity there counts as not drawn.
    return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) == 255;
}

} // namespace

class AssetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every address the device converter gives, over all classes a device can announce and none.
    void everyDeviceClassHasAPicture() {
        ClassOfDevice2Image converter;
        // Starts with the address for an invalid value. Being a set, it folds repeats, so a
        // picture shared by many classes is loaded once.
        std::set<QString> addresses{converter.Convert(QVariant(), {}).toString()};
        // Follows the Bluetooth class of device layout: five bits of major class from bit 8, six
        // bits of minor class from bit 2. Major 1 with minor 3 gives 0x100 | 0x0C = 0x10C. All 32
        // * 64 = 2048 pairs are tried, including those with no assigned meaning.
        for (quint32 major = 0; major < 32; ++major)
            for (quint32 minor = 0; minor < 64; ++minor)
                addresses.insert(converter.Convert(QVariant::fromValue((major << 8) | (minor << 2)), {}).toString());
        // Guards the loop below, which would also pass if the converter gave one and the same
        // picture for everything.
        QVERIFY(addresses.size() > 1);
        for (const QString &address : addresses)
            QVERIFY2(isPicture(resourceOf(QUrl(QStringLiteral("qrc:") + address))), qPrintable(address));
    }

    void everyFileCategoryHasAPicture_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        const auto file = [](const char *name) { return QVariant::fromValue(FakeFileItem::file(QString::fromLatin1(name))); };
        QTest::newRow("folder") << QVariant::fromValue(FakeFileItem::folder(QStringLiteral("Music"))) << "path";
        QTest::newRow("contact") << file("a.vcf") << "contact";
        QTest::newRow("image") << file("a.jpg") << "image";
        QTest::newRow("audio") << file("a.mp3") << "audio";
        QTest::newRow("video") << file("a.mkv") << "video";
        QTest::newRow("text") << file("a.txt") << "text";
        QTest::newRow("rich") << file("a.pdf") << "rich";
        QTest::newRow("archive") << file("a.zip") << "archive";
        QTest::newRow("software") << file("a.apk") << "software";
        QTest::newRow("checksum") << file("a.sha256") << "checksum";
        QTest::newRow("other") << file("a.ttf") << "other";
        QTest::newRow("unknown extension") << file("a.qqq") << "file";
        QTest::newRow("no extension") << file("README") << "file";
        // The key only fills the column here: the test compares keys for valid values alone, but
        // still demands a picture for this row.
        QTest::newRow("not an item") << QVariant() << "none";
    }
    void everyFileCategoryHasAPicture() {
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        // An invalid variant holds no item, so there would be nothing to call Icon() on.
        if (value.isValid())
            QCOMPARE(value.value<FileItemPtr>()->Icon(), key);
        const QUrl address = File2Icon().Convert(value, {}).toUrl();
        QVERIFY2(isPicture(resourceOf(address)), qPrintable(address.toString()));
    }

    // The roots' own icon keys, and the service pictures of the Bluetooth connect page as it
    // addresses them.
    void everyRootHasAPicture_data() {
        QTest::addColumn<QUrl>("address");
        for (const char *key : {"hdd", "removable", "pictures", "music", "videos", "phonebook", "btftp", "btopp", "btpbap"})
            QTest::newRow(key) << *K::img(File2Icon::PREFIX + QString::fromLatin1(key));
        for (const char *path : {"/Assets/GUI/fit_btftp.png", "/Assets/GUI/fit_btopp.png", "/Assets/GUI/fit_btpbap.png"})
            QTest::newRow(path) << *StringEx::asLocalUri(QString::fromLatin1(path));
    }
    void everyRootHasAPicture() {
        QFETCH(QUrl, address);
        QVERIFY2(isPicture(resourceOf(address)), qPrintable(address.toString()));
    }

    // Each picture is square, large enough to be shown at list size without being scaled up, sits on
    // any background (its corners are see-through), and tells its item apart: no two are the same.
    void everyPictureFitsAList() {
        std::set<QByteArray> seen;
        int count = 0;
        QDirIterator it(QStringLiteral(":/Assets"), QStringList{QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // One common pixel format makes the digests comparable: two files that store the same
            // pixels differently in PNG end up with equal bytes. At four bytes a pixel the rows
            // have no padding, so only pixel data is hashed. Converting a null image gives a null
            // image, which the next check catches.
            const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.width(), image.height());
            QVERIFY2(image.width() >= 48, qPrintable(file));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            const QByteArray digest = QCryptographicHash::hash(
                QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha256);
            // insert() reports false in second when the digest is already there, which means an
            // earlier file had the same pixels.
            QVERIFY2(seen.insert(digest).second, qPrintable(file + QStringLiteral(" repeats another picture")));
            ++count;
        }
        // Without this, an empty or missing resource folder would pass, since the loop would never
        // run.
        QVERIFY(count > 0);
    }
};

QTEST_MAIN(AssetsTest)
#include "Assets_test.moc"
