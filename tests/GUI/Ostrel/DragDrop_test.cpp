/*
 * Checks the single drag payload that DragDrop keeps in static state: addData() stores it and
 * returns its id, pack() and guid() read it, and clear() or clearFrom() drops it. It is shared by
 * the whole process, so cleanup() empties it after each test.
 */
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "support/FakeFileItem.h"
#include "support/TempHome.h"

#include <QTest>
#include <QUuid>

using namespace Corvane::GUI::Ostrel;
using Corvane::LIB::FileEngine::FileItemPtr;
using TestSupport::FakeFileItem;

class DragDropTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    void cleanup() { DragDrop::clear(); }

    // Only the file items of the dragged objects are kept, in order; a new drag replaces the last.
    void payloads() {
        VM_Manager pane(nullptr, E_Manager::fmBluetooth, QUuid());
        const FileItemPtr a = FakeFileItem::file("a"), b = FakeFileItem::folder("b");
        // Five objects go in and two stay: the text, the number and the null item pointer are
        // dropped without an error.
        const QString first = DragDrop::addData(&pane, QVariantList{QVariant::fromValue(a), QStringLiteral("text"), 7,
                                                                    QVariant::fromValue(FileItemPtr()), QVariant::fromValue(b)});
        QVERIFY(!QUuid::fromString(first).isNull());
        QCOMPARE(first, first.toLower());
        QCOMPARE(DragDrop::guid(), std::optional<QString>(first));
        QCOMPARE(*DragDrop::pack()->Listing(), (Corvane::LIB::FileEngine::FileListing{a, b}));
        QCOMPARE(DragDrop::pack()->Manager(), &pane);

        // A drag without data still makes a payload with an id of its own; its listing is empty,
        // not null.
        const QString second = DragDrop::addData(&pane, std::nullopt);
        QVERIFY(second != first);
        QVERIFY(DragDrop::pack()->Listing()->isEmpty());

        DragDrop::clear();
        QVERIFY(!DragDrop::pack());
        QVERIFY(!DragDrop::guid());
    }

    // The payload goes when the panes of its ambient go; a payload of other panes stays.
    void clearedWithItsPanes() {
        VM_Manager one(nullptr, E_Manager::fmBluetooth, QUuid()), other(nullptr, E_Manager::fmBluetooth, QUuid());
        DragDrop::addData(&one, QVariantList{QVariant::fromValue(FakeFileItem::file("a"))});
        DragDrop::clearFrom({&other});
        QVERIFY(DragDrop::pack());
        DragDrop::clearFrom({&one});
        QVERIFY(!DragDrop::pack());

        auto gone = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
        DragDrop::addData(gone.get(), {});
        gone.reset();
        QCOMPARE(DragDrop::pack()->Manager(), nullptr);
        // The list names another pane, yet the payload goes: once its own pane is destroyed it no
        // longer belongs to anyone and would otherwise never be matched.
        DragDrop::clearFrom({&other});
        QVERIFY(!DragDrop::pack());
    }
};

QTEST_GUILESS_MAIN(DragDropTest)
#include "DragDrop_test.moc"
