#include "GUI/Components/BreadcrumbDataTemplateSelector.h"
#include "GUI/Controls/BreadcrumbListView.h"
#include "GUI/Controls/MainPivot.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "support/ControlHost.h"
#include "support/FakeFileItem.h"
#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/QuickShell.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Controls;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::FileListing;
using Corvane::LIB::FileEngine::FileListingPtr;
using Corvane::GUI::Ostrel::E_Manager;
using Corvane::GUI::Ostrel::VM_Manager;
using TestSupport::FakeFileItem;

namespace {

// A pivot whose one page is a breadcrumb of the pane.
const QString CRUMBS = QStringLiteral(R"(
import QtQuick
import Corvane.GUI.Controls
MainPivot {
    required property QtObject pane
    anchors.fill: parent
    model: [pane]
    delegate: Item {
        required property QtObject modelData
        BreadcrumbListView { objectName: "crumbs"; width: parent.width; dataContext: modelData }
    }
})");

// A folder that lists as empty: a pane can go to it.
class EmptyFolder : public FakeFileItem {
public:
    explicit EmptyFolder(const QString &name) : FakeFileItem(Corvane::LIB::FileEngine::ItemInfo(true, name)) {}
    FileListingPtr GetListing(const Platform::CancellationToken &) override { return std::make_shared<FileListing>(); }
};

FileListingPtr folders(int count) {
    auto list = std::make_shared<FileListing>();
    for (int i = 0; i < count; ++i)
        list->append(std::make_shared<EmptyFolder>(QStringLiteral("A rather long folder name %1").arg(i)));
    return list;
}

} // namespace

class BreadcrumbListViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;
    // A Bluetooth pane lists nothing by itself, so its breadcrumb is the test's.
    std::unique_ptr<VM_Manager> pane;
    std::unique_ptr<Testing::RecordingPresenter> dialogs;
    std::unique_ptr<Testing::ControlHost> host;
    BreadcrumbListView *crumbs = nullptr;
    QQuickItem *list = nullptr;

    void show(bool mobile) {
        ui = std::make_unique<Testing::QuickShell>(mobile);
        QVERIFY(ui->isShown());
        dialogs = std::make_unique<Testing::RecordingPresenter>();
        pane = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
        pane->Breadcrumb()->SetItems(folders(2));
        host = std::make_unique<Testing::ControlHost>(
            *ui, CRUMBS, QVariantMap{{QStringLiteral("pane"), QVariant::fromValue<QObject *>(pane.get())}});
        QVERIFY2(host->root(), qPrintable(host->errors()));
        crumbs = host->find<BreadcrumbListView>(QStringLiteral("crumbs"));
        QVERIFY(crumbs);
        list = host->find(QStringLiteral("BreadcrumbList"));
        QVERIFY(list);
    }
    qreal contentX() const { return list->property("contentX").toReal(); }
    // Whether the entry's delegate lies within the visible part of the row.
    bool shows(int index) const {
        auto *entry = host->find(QStringLiteral("BreadcrumbEntry%1").arg(index));
        if (!entry)
            return false;
        const qreal left = entry->x() - contentX();
        return left >= -0.5 && left + entry->width() <= list->width() + 0.5;
    }

private Q_SLOTS:
    void cleanup() {
        host.reset();
        pane.reset();
        ui.reset();
        dialogs.reset();
        qunsetenv("OSTREL_DEVICE_FAMILY");
    }

    // The first entry (the root) has its own template; every later entry the item template.
    void templates() {
        show(true);
        pane->Breadcrumb()->SetItems(folders(4));
        QTRY_VERIFY(host->find(QStringLiteral("BreadcrumbEntry3")));
        int roots = 0, items = 0;
        for (int i = 0; i < 4; ++i) {
            QQuickItem *entry = host->find(QStringLiteral("BreadcrumbEntry%1").arg(i));
            QVERIFY(entry);
            roots += Testing::QuickShell::named(entry, QStringLiteral("BreadcrumbRoot")) != nullptr;
            items += Testing::QuickShell::named(entry, QStringLiteral("BreadcrumbItem")) != nullptr;
            if (i == 0)
                QVERIFY(Testing::QuickShell::named(entry, QStringLiteral("BreadcrumbRoot")));
        }
        QCOMPARE(roots, 1);
        QCOMPARE(items, 3);
        // A container that no list holds gets the item template.
        Components::BreadcrumbDataTemplateSelector selector;
        QQmlComponent rootTemplate(ui->shell().Engine()), itemTemplate(ui->shell().Engine());
        selector.setRootTemplate(&rootTemplate);
        selector.setItemTemplate(&itemTemplate);
        QQuickItem loose;
        QCOMPARE(selector.SelectTemplateCore(QVariant(), &loose), &itemTemplate);
        QCOMPARE(selector.SelectTemplateCore(QVariant(), nullptr), &itemTemplate);
        QCOMPARE(Components::BreadcrumbDataTemplateSelector::ContainerIndex(
                     host->find(QStringLiteral("BreadcrumbEntry0"))),
                 0);
    }

    // A new count scrolls the row to its last entry; a whole new breadcrumb of the same length does not.
    void scrollsOnlyWhenTheCountChanges() {
        show(true);
        QTRY_COMPARE(crumbs->LastCount(), 2);
        FileListingPtr three = folders(3);
        pane->Breadcrumb()->Add(three->at(2));
        QTRY_VERIFY(contentX() > 0);
        QTRY_VERIFY(shows(2));
        QCOMPARE(crumbs->LastCount(), 3);

        // The user moves the row back to its start.
        const QPoint from = list->mapToScene(QPointF(40, list->height() / 2)).toPoint();
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(ui->window(), from + QPoint(step * 30, 0), 10);
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, from + QPoint(600, 0));
        QTRY_COMPARE(contentX(), 0.0);
        pane->Breadcrumb()->SetItems(folders(3));
        QTest::qWait(50);
        QCOMPARE(contentX(), 0.0);
        QCOMPARE(crumbs->LastCount(), 3);
    }

    // Scrolled to its last entry, the row shows every entry it reaches whole or not at all.
    void showsEntriesWhole_data() {
        QTest::addColumn<int>("entries");
        for (int count : {3, 4, 5, 6})
            QTest::newRow(qPrintable(QStringLiteral("%1 entries").arg(count))) << count;
    }
    void showsEntriesWhole() {
        QFETCH(int, entries);
        show(true);
        pane->Breadcrumb()->SetItems(folders(entries));
        QTRY_COMPARE(crumbs->LastCount(), entries);
        // The entries the row reaches but does not show whole, once it has settled at its end.
        const auto cut = [&] {
            TestSupport::flushDeletions();
            QStringList found;
            for (int i = 0; i < entries; ++i) {
                // An entry far from the shown part has no delegate.
                auto *entry = host->find(QStringLiteral("BreadcrumbEntry%1").arg(i));
                const qreal left = entry ? entry->x() - contentX() : 0;
                if (entry && left + entry->width() > 0.5 && left < list->width() - 0.5 && !shows(i))
                    found << QStringLiteral("entry %1 at %2").arg(i).arg(left);
            }
            return found;
        };
        QTRY_VERIFY(shows(entries - 1) && contentX() > 0);
        QTRY_COMPARE(cut(), QStringList());
    }

    // A click on an entry goes there through the pane.
    void clickGoesThroughThePane() {
        show(false);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = host->find(QStringLiteral("BreadcrumbEntry1"))) && entry->width() > 0);
        QCOMPARE(Testing::QuickShell::accessibleName(entry), pane->Breadcrumb()->at(1)->Text());
        // The pane goes back to that entry: the later ones leave the breadcrumb.
        pane->Breadcrumb()->Add(FakeFileItem::folder(QStringLiteral("deeper")));
        // The row scrolls to the new last entry after its next layout: clicked once it stands still.
        QTRY_VERIFY(shows(2));
        ui->settle();
        QVERIFY(shows(1));
        QVERIFY(ui->click(entry));
        QTRY_COMPARE(pane->Breadcrumb()->Count(), 2);
        QTRY_VERIFY(!pane->IsWorking());
        // Listed, the folder stays where the pane went.
        QCOMPARE(pane->Breadcrumb()->Count(), 2);
        QVERIFY(dialogs->requests.isEmpty());
    }

    // On a phone a finger on the breadcrumb keeps the pivot from swiping until it is lifted; on a
    // desktop the pivot is never held.
    void holdsThePivotOnPhones_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("held");
        QTest::newRow("phone") << "Windows.Mobile" << true;
        QTest::newRow("desktop") << "Windows.Desktop" << false;
    }
    void holdsThePivotOnPhones() {
        QFETCH(QString, family);
        QFETCH(bool, held);
        qputenv("OSTREL_DEVICE_FAMILY", family.toUtf8());
        show(held);
        auto *pivot = qobject_cast<MainPivot *>(host->root());
        QVERIFY(pivot);
        const QPoint at = crumbs->mapToScene(QPointF(20, crumbs->height() / 2)).toPoint();
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, at);
        QCOMPARE(pivot->IsLocked(), held);
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, at);
        QVERIFY(!pivot->IsLocked());

        // Taken away under the finger: the pivot is let go.
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, at);
        QCOMPARE(pivot->IsLocked(), held);
        crumbs->setVisible(false);
        QVERIFY(!pivot->IsLocked());
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, at);
    }
};

QTEST_MAIN(BreadcrumbListViewTest)
#include "BreadcrumbListView_test.moc"
