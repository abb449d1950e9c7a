#include "GUI/Controls/MainPivot.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Xtra/Theme.h"
#include "GUI/Xtra/Utility.h"
#include "support/ControlHost.h"
#include "support/FakeFileItem.h"
#include "support/Panes.h"
#include "support/TempHome.h"
#include "support/QuickShell.h"

#include <QMimeData>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Corvane::GUI::Controls;
using Corvane::GUI::Ostrel::E_Manager;
using Corvane::GUI::Ostrel::VM_Manager;
using TestSupport::FakeFileItem;

namespace {

const QString PIVOT = QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import Corvane.GUI.Controls
MainPivot {
    required property var panes
    anchors.fill: parent
    model: panes
    delegate: Label {
        required property QtObject modelData
        objectName: "page" + (modelData ? modelData.NeedConnection : -1)
        text: "pane page"
    }
})");

} // namespace

class MainPivotTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;
    std::unique_ptr<VM_Manager> local, remote;
    std::unique_ptr<Testing::ControlHost> host;
    MainPivot *pivot = nullptr;

    // The header tab of the pane at index.
    QQuickItem *tab(int index) {
        QQuickItem *found = nullptr;
        int seen = 0;
        Corvane::GUI::Xtra::Utility::FindChild(pivot, [&](QQuickItem *item) {
            if (!item->inherits("QQuickTabButton"))
                return false;
            if (seen++ == index)
                found = item;
            return found != nullptr;
        });
        return found;
    }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
        local = std::make_unique<VM_Manager>(nullptr, E_Manager::fmLocal, QUuid());
        remote = std::make_unique<VM_Manager>(nullptr, E_Manager::fmBluetooth, QUuid());
        QVERIFY(TestSupport::waitIdle(local.get()));
        host = std::make_unique<Testing::ControlHost>(
            *ui, PIVOT,
            QVariantMap{{QStringLiteral("panes"), QVariantList{QVariant::fromValue<QObject *>(local.get()),
                                                               QVariant::fromValue<QObject *>(remote.get())}}});
        pivot = qobject_cast<MainPivot *>(host->root());
        QVERIFY2(pivot, qPrintable(host->errors()));
    }
    void cleanup() {
        host.reset();
        local.reset();
        remote.reset();
        ui.reset();
    }

    // One page per pane; the first is selected; the headers show each pane's folder, or its kind at
    // its root or while it has none, and follow the folder.
    void pagesAndHeaders() {
        QCOMPARE(pivot->Count(), 2);
        QCOMPARE(pivot->SelectedIndex(), 0);
        QCOMPARE(pivot->SelectedItem(), local.get());
        QVERIFY(host->find(QStringLiteral("pagefalse")) && host->find(QStringLiteral("pagetrue")));
        QVERIFY(tab(0) && tab(1));
        auto *first = Corvane::GUI::Xtra::Utility::FindChild<PaneIconText>(tab(0));
        auto *second = Corvane::GUI::Xtra::Utility::FindChild<PaneIconText>(tab(1));
        QVERIFY(first && second);
        QCOMPARE(first->DataContext(), local.get());
        // At its root (a container named by its Guid) a pane is named by its kind.
        QVERIFY(local->CurrentItem()->IsRoot());
        QCOMPARE(first->Text(), QStringLiteral("This device"));
        QCOMPARE(second->Text(), QStringLiteral("Bluetooth device"));
        QCOMPARE(Testing::QuickShell::accessibleName(tab(1)), QStringLiteral("Bluetooth device"));
        // Its current folder is the breadcrumb's last entry once it holds more than its root.
        remote->Breadcrumb()->Add(FakeFileItem::folder(QStringLiteral("Device")));
        QCOMPARE(second->Text(), QStringLiteral("Bluetooth device"));
        remote->Breadcrumb()->Add(FakeFileItem::folder(QStringLiteral("Phone")));
        QCOMPARE(second->Text(), QStringLiteral("Phone"));
    }

    // A drag over a pane's header switches to that pane and is not taken there.
    void dragOverHeaderSwitches() {
        QSignalSpy changed(pivot, &MainPivot::selectionChanged);
        QQuickItem *header = tab(1);
        QVERIFY(header);
        // Once the header has laid its tabs out side by side.
        QTRY_VERIFY(header->mapToScene(QPointF()).x() > 0);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp"))});
        QDragEnterEvent enter(Testing::QuickShell::centre(header),
                              Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(pivot->SelectedIndex(), 1);
        QCOMPARE(pivot->SelectedItem(), remote.get());
        QCOMPARE(changed.count(), 1);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(ui->window(), &leave);
    }

    // The selection takes only indexes of the model, and moves to the first page when its pane leaves.
    void selection() {
        pivot->setSelectedIndex(5);
        pivot->setSelectedIndex(-1);
        QCOMPARE(pivot->SelectedIndex(), 0);
        pivot->setSelectedIndex(1);
        QCOMPARE(pivot->SelectedIndex(), 1);
        pivot->setModel({QVariant::fromValue<QObject *>(remote.get())});
        QCOMPARE(pivot->SelectedItem(), remote.get());
        pivot->setModel({QVariant::fromValue<QObject *>(local.get())});
        QCOMPARE(pivot->SelectedIndex(), 0);
        pivot->setModel({});
        QCOMPARE(pivot->SelectedIndex(), -1);
        QCOMPARE(pivot->SelectedItem(), nullptr);
    }

    // The header takes its own height until it is given one, and can be hidden.
    void header() {
        auto *bar = host->find(QStringLiteral("PivotHeader"));
        QVERIFY(bar);
        QVERIFY(std::isnan(pivot->HeaderHeight()));
        QVERIFY(bar->height() >= ui->shell().Theme()->touchTarget());
        pivot->setHeaderHeight(30);
        QTRY_COMPARE(bar->height(), 30.0);
        QVERIFY(bar->isVisible());
        pivot->setHeaderVisibility(false);
        QVERIFY(!bar->isVisible());
    }
};

QTEST_MAIN(MainPivotTest)
#include "MainPivot_test.moc"
