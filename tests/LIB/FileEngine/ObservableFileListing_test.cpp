/*
 * Checks ObservableFileListing, a list model of file items, by comparing its contents and the
 * exact order of its signals after an edit. Before each test, init builds a listing of five items,
 * attaches a model tester and a Recorder, and empties the log, so a test sees just the signals of
 * its own edits. Bulk edits are expected as one reset, while adding or removing a single item at
 * the end appears as a row change. The last tests use listings of their own, chiefly to pin down
 * edits made from inside a notification.
 */
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/Errors.h"
#include "support/FakeFileItem.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Corvane::LIB::FileEngine;
using TestSupport::FakeFileItem;
using Change = ObservableFileListing::CollectionChange;
using Action = ObservableFileListing::Action;

namespace {

// Each call makes new items, so two results with equal names do not match by identity. Tests that
// look items up must use m_items, the ones actually placed in the listing.
FileListing fiveItems() {
    FileListing items;
    for (const char *name : {"a", "b", "c", "d", "e"})
        items.append(FakeFileItem::file(QString::fromLatin1(name)));
    return items;
}

// Copies the list but not the items: the entries are shared pointers, so lookups by identity still
// succeed.
FileListingPtr shared(const FileListing &items) {
    return std::make_shared<FileListing>(items);
}

// Every notification of a listing, in the order it was raised, in one readable line each.
class Recorder {
public:
    // The lambdas capture this and have no context object, so they stay connected until the
    // listing is destroyed. A Recorder must therefore not be moved, and the listing must not be
    // edited once its Recorder is gone.
    explicit Recorder(ObservableFileListing &listing) : m_listing(listing) {
        QObject::connect(&listing, &ObservableFileListing::PropertyChanged, [this](const QString &name) { log << name; });
        QObject::connect(&listing, &ObservableFileListing::CollectionChanged, [this](const Change &change) {
            changes.append(change);
            // The action is logged by its enumerator name, so Action::Reset becomes
            // "Collection:Reset". The change itself goes into changes, for tests that need its
            // items and indexes.
            log << QStringLiteral("Collection:%1").arg(QMetaEnum::fromType<Action>().valueToKey(int(change.action)));
        });
        QObject::connect(&listing, &QAbstractItemModel::modelAboutToBeReset, [this] { log << "aboutToReset"; });
        QObject::connect(&listing, &QAbstractItemModel::modelReset, [this] { log << "reset"; });
        QObject::connect(&listing, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) { log << QStringLiteral("inserted:%1-%2").arg(first).arg(last); });
        QObject::connect(&listing, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int first, int last) { log << QStringLiteral("removed:%1-%2").arg(first).arg(last); });
    }

    void clear() {
        log.clear();
        changes.clear();
    }

    QStringList log;
    QList<Change> changes;

private:
    ObservableFileListing &m_listing;
};

// The log of one bulk edit, however many items it touches. Both property names come inside the
// model reset, and CollectionChanged comes last, when the model is consistent again for its
// handlers.
const QStringList BULK = {"aboutToReset", "Count", "Item[]", "reset", "Collection:Reset"};

} // namespace

class tst_ObservableFileListing : public QObject {
    Q_OBJECT

    std::unique_ptr<ObservableFileListing> m_listing;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<Recorder> m_recorder;
    // Holds the same pointers as the listing after fill, so tests can refer to items by identity
    // even after they were removed.
    FileListing m_items;

    // The record is cleared last because SetItems raises a bulk notification of its own.
    void fill(const FileListing &items) {
        m_items = items;
        m_listing->SetItems(shared(items));
        m_recorder->clear();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so an edit in one row cannot
    // leak into the next. The recorder must exist before fill, which clears it.
    void init() {
        m_listing = std::make_unique<ObservableFileListing>();
        // Checks the model's own consistency after every signal of every test.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_listing.get(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_recorder = std::make_unique<Recorder>(*m_listing);
        fill(fiveItems());
    }
    // The observers go first, since both work on the listing that is destroyed last.
    void cleanup() {
        m_recorder.reset();
        m_tester.reset();
        m_listing.reset();
    }

    void setItemsWithAbsentSequenceEmptiesAndNotifies() {
        QSignalSpy spy(m_listing.get(), &ObservableFileListing::CollectionChanged);
        m_listing->SetItems(nullptr);
        QCOMPARE(m_listing->Count(), 0);
        QCOMPARE(m_recorder->log, BULK);
        QCOMPARE(spy.count(), 1);
        const Change change = spy.at(0).at(0).value<Change>();
        // A reset carries no items in either list, so a handler has to read the listing again to
        // learn what it now holds.
        QCOMPARE(change.action, Action::Reset);
        QVERIFY(change.newItems.isEmpty() && change.oldItems.isEmpty());
    }

    void setItemsSkipsAbsentEntriesAndAlwaysNotifies() {
        m_listing->SetItems(shared({m_items[0], nullptr, m_items[1]}));
        QCOMPARE(m_listing->items(), FileListing({m_items[0], m_items[1]}));
        QCOMPARE(m_recorder->log, BULK);
        m_recorder->clear();
        // Setting the contents the listing already has still raises the full sequence; no
        // comparison suppresses it.
        m_listing->SetItems(shared(m_listing->items()));
        QCOMPARE(m_recorder->log, BULK);
    }

    void removeRangeByIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        // Expected items are written as joined one-letter names. A count beyond the end is cut to
        // what remains: index 2 with count 10 removes "cde". "(absent)" marks a null result, which
        // is how a bad index or a count below 1 is answered.
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("left");
        QTest::newRow("past the end") << 2 << 10 << "cde" << "ab";
        QTest::newRow("middle") << 1 << 2 << "bc" << "ade";
        QTest::newRow("all") << 0 << 5 << "abcde" << "";
        QTest::newRow("last") << 4 << 1 << "e" << "abcd";
        QTest::newRow("index at count") << 5 << 1 << "(absent)" << "abcde";
        QTest::newRow("negative index") << -1 << 2 << "(absent)" << "abcde";
        QTest::newRow("zero count") << 0 << 0 << "(absent)" << "abcde";
        QTest::newRow("negative count") << 1 << -3 << "(absent)" << "abcde";
    }
    void removeRangeByIndex() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, removed);
        QFETCH(QString, left);
        const auto names = [](const FileListing &items) {
            QString text;
            for (const FileItemPtr &item : items)
                text += item->Name();
            return text;
        };
        const FileListingPtr result = m_listing->RemoveRange(index, count);
        QCOMPARE(result ? names(*result) : QStringLiteral("(absent)"), removed);
        QCOMPARE(names(m_listing->items()), left);
        // A null result goes with silence, and a removal with exactly one bulk notification, even
        // in the row that removes a single item.
        QCOMPARE(m_recorder->log, result ? BULK : QStringList());
    }

    void removeRangeOfItemsFindsThemByIdentity() {
        // A twin with the same name and text is another item.
        const FileItemPtr twin = FakeFileItem::file("b");
        // A request that matches nothing returns an empty listing and raises no signal. Null is a
        // different answer, given for a null request at the end of this test.
        FileListingPtr removed = m_listing->RemoveRange(shared({twin, FakeFileItem::file("zz")}));
        QVERIFY(removed && removed->isEmpty());
        QCOMPARE(m_listing->Count(), 5);
        QVERIFY(m_recorder->log.isEmpty());

        // The result follows the order of the request and not of the listing, and a repeated item
        // counts once: asking for d, twin, b, d returns d, b and leaves a, c, e.
        removed = m_listing->RemoveRange(shared({m_items[3], twin, m_items[1], m_items[3]}));
        QCOMPARE(*removed, FileListing({m_items[3], m_items[1]}));
        QCOMPARE(m_listing->items(), FileListing({m_items[0], m_items[2], m_items[4]}));
        QCOMPARE(m_recorder->log, BULK);

        QVERIFY(!m_listing->RemoveRange(FileListingPtr()));
    }

    // Removes what follows the given item and keeps the item itself: from a, the items b to e are
    // returned. A null item, a stranger that merely shares a name, and the last item, which
    // nothing follows, give null and no signal.
    void removeFrom() {
        QVERIFY(!m_listing->RemoveFrom(nullptr));
        QVERIFY(!m_listing->RemoveFrom(FakeFileItem::file("a")));
        QVERIFY(!m_listing->RemoveFrom(m_items[4]));
        QVERIFY(m_recorder->log.isEmpty());
        QCOMPARE(m_listing->Count(), 5);

        const FileListingPtr removed = m_listing->RemoveFrom(m_items[0]);
        QCOMPARE(*removed, FileListing({m_items[1], m_items[2], m_items[3], m_items[4]}));
        QCOMPARE(m_listing->items(), FileListing({m_items[0]}));
        QCOMPARE(m_recorder->log, BULK);
    }

    void removeLastIsAnOrdinaryRemoval() {
        QVERIFY(m_listing->RemoveLast());
        // Here the model's row signal comes before the property names, whereas in a bulk edit the
        // names come before the reset is finished.
        QCOMPARE(m_recorder->log, QStringList({"removed:4-4", "Count", "Item[]", "Collection:Remove"}));
        QCOMPARE(m_recorder->changes.size(), 1);
        QCOMPARE(m_recorder->changes[0].oldItems, FileListing({m_items[4]}));
        QCOMPARE(m_recorder->changes[0].oldStartingIndex, 4);

        m_listing->SetItems(nullptr);
        m_recorder->clear();
        // On an empty listing the call reports failure by its return value, without an exception
        // or a signal.
        QVERIFY(!m_listing->RemoveLast());
        QVERIFY(m_recorder->log.isEmpty());
    }

    void addIsAnOrdinaryInsertion() {
        const FileItemPtr added = FakeFileItem::folder("new");
        m_listing->Add(added);
        QCOMPARE(m_recorder->log, QStringList({"inserted:5-5", "Count", "Item[]", "Collection:Add"}));
        QCOMPARE(m_recorder->changes[0].newItems, FileListing({added}));
        // The five items filled 0 to 4, so the new one starts at 5, the count before the
        // insertion.
        QCOMPARE(m_recorder->changes[0].newStartingIndex, 5);
        QCOMPARE(m_listing->at(5), added);
        // ItemRole hands out the shared pointer itself, so this comparison is by identity;
        // DisplayRole gives a string.
        QCOMPARE(m_listing->data(m_listing->index(5), ObservableFileListing::ItemRole).value<FileItemPtr>(), added);
        QCOMPARE(m_listing->data(m_listing->index(5), Qt::DisplayRole).toString(), QStringLiteral("new"));
    }

    void insertRemoveAndClear() {
        const FileItemPtr x = FakeFileItem::file("x");
        m_listing->Insert(0, x);
        QCOMPARE(m_listing->indexOf(x), 0);
        QVERIFY(m_listing->Remove(x));
        QVERIFY(!m_listing->Remove(x));
        // Positions out of range throw here, while RemoveRange answers them with null. Five items
        // are left at this point, so 7 is beyond the end and 5 is one past the last removable
        // index.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, m_listing->Insert(7, x));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, m_listing->RemoveAt(5));
        m_recorder->clear();
        m_listing->Clear();
        QCOMPARE(m_listing->Count(), 0);
        QCOMPARE(m_recorder->log, BULK);
    }

    void addRemoveRange() {
        // The same item removed and added again ends up at the end.
        m_listing->AddRemoveRange({QVariant::fromValue(m_items[1])}, {QVariant::fromValue(m_items[1])});
        // The first argument holds the additions and the second the removals. Removals take effect
        // first: b leaves its place and returns at the end, giving a, c, d, e, b, all under one
        // bulk notification.
        QCOMPARE(m_listing->items(), FileListing({m_items[0], m_items[2], m_items[3], m_items[4], m_items[1]}));
        QCOMPARE(m_recorder->log, BULK);
        m_recorder->clear();

        // Other kinds of objects and absent items are ignored; nothing changed, nothing is raised.
        m_listing->AddRemoveRange({QVariant(42), QVariant::fromValue(FileItemPtr()), QVariant()},
                                  {QVariant(QStringLiteral("a")), QVariant::fromValue(FakeFileItem::file("a"))});
        // The "a" asked for here is a new object, so it matches nothing in the listing, and
        // neither does the plain string.
        QCOMPARE(m_listing->Count(), 5);
        QVERIFY(m_recorder->log.isEmpty());

        const FileItemPtr extra = FakeFileItem::file("extra");
        m_listing->AddRemoveRange({QVariant::fromValue(extra)}, {});
        QCOMPARE(m_listing->at(5), extra);
        // One item added this way still raises a reset, not the row insertion that Add raises.
        QCOMPARE(m_recorder->log, BULK);
    }

    void countPropertyNotifies() {
        // CountChanged is a signal apart from PropertyChanged("Count"), so it needs its own check
        // that one edit raises it once.
        QSignalSpy count(m_listing.get(), &ObservableFileListing::CountChanged);
        m_listing->RemoveLast();
        QCOMPARE(count.count(), 1);
        QCOMPARE(m_listing->property("Count").toInt(), 4);
    }

    // The listing is local because m_listing already has the Recorder on CollectionChanged, and a
    // second handler changes the outcome, as the next test shows. The nested RemoveLast notifies
    // the same handler again; that change is not an Add, so the handler does nothing more.
    void oneHandlerMayEditDuringItsNotification() {
        ObservableFileListing listing;
        bool edited = false;
        QObject::connect(&listing, &ObservableFileListing::CollectionChanged, [&](const Change &change) {
            if (change.action == Action::Add && !edited) {
                edited = true;
                listing.RemoveLast();
            }
        });
        listing.Add(FakeFileItem::file("a"));
        QVERIFY(edited);
        QCOMPARE(listing.Count(), 0);
    }

    void editsDuringANotificationWithSeveralHandlersAreRefused() {
        ObservableFileListing listing;
        QStringList refused;
        // The exception is caught inside the handler because Qt does not support exceptions that
        // leave a slot.
        const auto tryEdit = [&](const Change &) {
            try {
                listing.Add(FakeFileItem::file("nested"));
            } catch (const Platform::InvalidOperationException &error) {
                refused << error.message();
            }
        };
        QObject::connect(&listing, &ObservableFileListing::CollectionChanged, tryEdit);
        // This handler does nothing, but its presence makes two receivers, and that is the
        // condition under which nested edits are refused.
        QObject::connect(&listing, &ObservableFileListing::CollectionChanged, [](const Change &) {});
        listing.SetItems(shared(fiveItems()));
        // Just one of the two handlers tries to edit, so each notification adds one refusal. The
        // count of 5 shows that the refused Add left the contents alone.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(listing.Count(), 5);
        // Once the notification is over, edits are welcome again (and the handler is refused again).
        listing.RemoveLast();
        QCOMPARE(listing.Count(), 4);
        QCOMPARE(refused.size(), 2);
    }

    void constructedFromASequence() {
        const FileListing items = fiveItems();
        ObservableFileListing listing(items);
        QCOMPARE(listing.items(), items);
        QCOMPARE(listing.rowCount(), 5);
        // The role name is how QML delegates reach the item, so changing it would break their
        // bindings.
        QCOMPARE(listing.roleNames().value(ObservableFileListing::ItemRole), QByteArray("item"));
    }
};

QTEST_GUILESS_MAIN(tst_ObservableFileListing)
#include "ObservableFileListing_test.moc"
