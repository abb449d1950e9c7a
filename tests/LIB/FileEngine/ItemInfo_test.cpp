/*
 * Tests the plain record of an item's properties and the defaults each of its constructors fills
 * in. It can be copied from an existing item, built from a few given values, or built from a name
 * alone, which describes a new folder. What is not given gets a fixed mark: an absent optional, a
 * size of -1 or the minimum date.
 */
#include "LIB/FileEngine/ItemInfo.h"
#include "support/FakeFileItem.h"

#include <QTest>

using namespace Corvane::LIB::FileEngine;
using TestSupport::FakeFileItem;
using OptText = std::optional<QString>;

class tst_ItemInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiedFromAnItem() {
        // An offset of one hour makes a lost time zone visible: 12:00 at +01:00 is the same
        // instant as 11:00 UTC, so the date comparison alone would pass. The offset is therefore
        // checked separately.
        const QDateTime date(QDate(2020, 2, 29), QTime(12, 0), Qt::OffsetFromUTC, 3600);
        const FakeFileItem source(ItemInfo(false, QStringLiteral("Shown.txt"), QStringLiteral("stored.txt"), 42, date,
                                           QStringLiteral("read-only")));
        const ItemInfo info(source);
        QVERIFY(!info.is_path);
        QCOMPARE(info.text, OptText("Shown.txt"));
        QCOMPARE(info.name, OptText("stored.txt"));
        QCOMPARE(info.size, 42);
        QCOMPARE(info.date, date);
        QCOMPARE(info.date.offsetFromUtc(), 3600);
        QCOMPARE(info.perm, OptText("read-only"));
    }

    // An item without a text of its own shows its name, here "Pictures" for both. The copy leaves
    // the text absent and does not store the name twice.
    void textEqualToTheNameIsLeftAbsent() {
        const ItemInfo info(*FakeFileItem::folder(QStringLiteral("Pictures")));
        QVERIFY(info.is_path);
        QCOMPARE(info.text, OptText());
        QCOMPARE(info.name, OptText("Pictures"));
        QCOMPARE(info.perm, OptText());
    }

    void shortConstructors() {
        // The text comes before the name in the arguments: "John.vcf" is shown, "5.vcf" is stored.
        const ItemInfo three(false, QStringLiteral("John.vcf"), QStringLiteral("5.vcf"));
        QCOMPARE(three.text, OptText("John.vcf"));
        QCOMPARE(three.name, OptText("5.vcf"));
        QCOMPARE(three.size, -1);
        QCOMPARE(three.date, FileItem::MinimumDate());
        QCOMPARE(three.perm, OptText());

        const ItemInfo two(true, QStringLiteral("pb"));
        QVERIFY(two.is_path);
        QCOMPARE(two.text, OptText());
        QCOMPARE(two.name, OptText("pb"));
        QCOMPARE(two.size, -1);
        QCOMPARE(two.date, FileItem::MinimumDate());
    }

    void newFolderIsDatedNowInLocalTime() {
        // The window is widened by a second on both sides, so rounding or a slow run does not fail
        // the check.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const ItemInfo one(QStringLiteral("New folder"));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QVERIFY(one.is_path);
        QCOMPARE(one.name, OptText("New folder"));
        QCOMPARE(one.text, OptText());
        QCOMPARE(one.size, -1);
        QVERIFY(one.date >= before && one.date <= after);
        // The range check compares instants and would accept UTC as well; this makes sure the date
        // is held in local time.
        QCOMPARE(one.date.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
        QCOMPARE(one.perm, OptText());
    }
};

QTEST_GUILESS_MAIN(tst_ItemInfo)
#include "ItemInfo_test.moc"
