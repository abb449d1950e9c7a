// The controls together as a pane shows them, on a phone and on a desktop: every item and button is
// at least a touch target high and has an accessible name. With OSTREL_SCREENSHOTS naming a folder, the pictures are kept there
// for a reviewer ("controls-<width>x<height>.png").
#include "GUI/Controls/FileBaseView.h"
#include "GUI/Controls/FileListView.h"
#include "GUI/Controls/MarkupControl.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/Progress.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Xtra/Theme.h"
#include "GUI/Xtra/Utility.h"
#include "support/ControlHost.h"
#include "support/LocalFiles.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QDir>
#include <QMimeData>
#include <QQuickWindow>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using namespace TestSupport;

namespace {

// The root's required properties are filled from the map given to the host; leaving one out makes
// the creation fail. Whether the root is wider than high decides the arrangement: at 1280x800 the
// list and the grid stand side by side, at 360x640 one above the other.
const QString PANE = QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.GUI.Controls
Pane {
    required property QtObject one
    required property QtObject two
    required property QtObject operation
    readonly property bool wide: width > height
    padding: 0
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        BreadcrumbListView { dataContext: one; Layout.fillWidth: true }
        GridLayout {
            columns: wide ? 2 : 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            columnSpacing: 1
            rowSpacing: 1
            FileListView { dataContext: one; bindSelectedItems: one.Selected; Layout.fillWidth: true; Layout.fillHeight: true }
            FileGridView { dataContext: two; bindSelectedItems: two.Selected; Layout.fillWidth: true; Layout.fillHeight: true }
        }
        ProgressView { dataContext: operation; Layout.fillWidth: true }
        ToolBar {
            Layout.fillWidth: true
            RowLayout {
                MenuBarButton { menuCommand: one.CommandCopy }
                MenuBarButton { menuCommand: one.CommandMove }
                MenuBarButton { menuCommand: one.CommandDelete }
                MenuBarButton { menuCommand: one.CommandRename }
                MenuBarToggle { menuCommand: one.CommandSelect; checked: one.MultipleSelection }
            }
        }
    }
})");

// A copy on its way, as its progress template shows it.
class RunningCopy : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString WorkerUI MEMBER ui CONSTANT)
    Q_PROPERTY(bool FullscreenUI MEMBER full CONSTANT)
    Q_PROPERTY(QString WorkerTitle MEMBER title CONSTANT)
    Q_PROPERTY(int WorkerSymbol MEMBER symbol CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressTotal READ ProgressTotal CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressCurrent READ ProgressCurrent CONSTANT)
    Q_PROPERTY(QString TransferType MEMBER type CONSTANT)
    Q_PROPERTY(QString TransferName MEMBER name CONSTANT)
    Q_PROPERTY(QString TransferPath MEMBER path CONSTANT)
    Q_PROPERTY(QString TransferCount MEMBER count CONSTANT)
    Q_PROPERTY(QString TransferSpeed MEMBER speed CONSTANT)
    Q_PROPERTY(QString TransferETA MEMBER eta CONSTANT)
public:
    // Both bars stand part of the way: 420 of 1000 is 42% of the whole, and 73 of 100 is 73% of
    // the current file.
    RunningCopy() {
        total.setMaximum(1000);
        total.setPosition(420);
        current.setMaximum(100);
        current.setPosition(73);
    }
    // This and the two getters below hand out pointers to members, so the object has to outlive
    // the QML bound to it. Both tests declare it before their host for that reason.
    MenuCommand *CommandCancel() { return &cancel; }
    Progress *ProgressTotal() { return &total; }
    Progress *ProgressCurrent() { return &current; }

    // The properties over these fields are CONSTANT and have no change signal, so QML does not
    // notice a later change. A test that wants other values sets them before it creates its host,
    // as transferCard() does.
    QString ui = QStringLiteral("WorkerUI_Transfer");
    bool full = true;
    QString title = QStringLiteral("Copy");
    int symbol = int(Platform::Symbol::Copy);
    QString type = QString(QChar(0xE160));
    QString name = QStringLiteral("Holiday video 2016.mp4");
    QString path = QStringLiteral("/Videos/Holidays/");
    QString count = QStringLiteral("3 of 12");
    QString speed = QStringLiteral("1.25 MiB/s");
    QString eta = QStringLiteral("0:42");
    // The action is empty: the tests look at the card and never press its cancel button.
    MenuCommand cancel{QString(QChar(u'\0')) + QStringLiteral("Menu_Cancel"),
                       QVariant::fromValue(Platform::Symbol::Cancel), [](const QVariant &) {}, true};
    Progress total, current;
};

} // namespace

// The folder tree is made once and shared by all rows, while the window, the panes and the running
// copy are made anew in each. Nothing may therefore change the files: pane() opens the drop menu
// but leaves it with Escape, without choosing to copy or move.
class ControlsLookTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    QString tree;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        tree = home->makeFolder(QStringLiteral("Files"));
        // Projects holds files of several kinds and two folders, enough to fill both views. One
        // name is too long for a phone's width. The picture in Pictures lies outside the folder
        // shown, so it can serve as the file dropped there.
        for (const char *name : {"Documents/Projects/Plan for the new garden with a rather long name.pdf",
                                 "Documents/Projects/budget.xlsx", "Documents/Projects/notes.txt",
                                 "Documents/Projects/photo.jpg", "Documents/Projects/song.mp3",
                                 "Documents/Projects/archive.zip", "Documents/Projects/Drafts/a.txt",
                                 "Documents/Projects/Old/b.txt", "Pictures/c.jpg"})
            QVERIFY(writeFile(tree + "/" + name, QByteArray(2500, 'x')));
        // The folder picked here is the "Files" that pane() enters first in each pane.
        pickFolder(tree);
    }
    // Done here and not at the end of pane(), because a failed check leaves the test early and the
    // variable would then reach the next row.
    void cleanup() { qunsetenv("OSTREL_DEVICE_FAMILY"); }

    void pane_data() {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << true << QSize(360, 640);
        QTest::newRow("desktop") << false << QSize(1280, 800);
    }
    void pane() {
        QFETCH(bool, mobile);
        QFETCH(QSize, size);
        // Set before the window and the panes exist, so nothing is built while the variable still
        // names another family.
        qputenv("OSTREL_DEVICE_FAMILY", mobile ? "Windows.Mobile" : "Windows.Desktop");
        Testing::QuickShell ui(mobile);
        QVERIFY(ui.isShown());
        ui.window()->resize(size);
        VM_Ambient ambient(E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid());
        // Both panes go down to the same folder, one level at a time: the name of the next level
        // can only be found once the level above it is listed.
        for (VM_Manager *pane : ambient.Managers()) {
            QVERIFY(waitIdle(pane));
            for (const char *level : {"Files", "Documents", "Projects"}) {
                QVERIFY(enterFolder(pane, QString::fromLatin1(level)));
            }
        }
        // One entry is selected in each pane, so both views are measured and pictured with a
        // selected item among plain ones.
        ambient.One()->Selected()->Add(itemWithText(*ambient.One()->Listing(), QStringLiteral("notes.txt")));
        ambient.Two()->Selected()->Add(itemWithText(*ambient.Two()->Listing(), QStringLiteral("photo.jpg")));
        RunningCopy copy;
        {
            // The host has a block of its own, so the QML is gone before the panes and the copy
            // that it is bound to.
            Testing::ControlHost host(ui, PANE,
                                      {{QStringLiteral("one"), QVariant::fromValue<QObject *>(ambient.One())},
                                       {QStringLiteral("two"), QVariant::fromValue<QObject *>(ambient.Two())},
                                       {QStringLiteral("operation"), QVariant::fromValue<QObject *>(&copy)}});
            QVERIFY2(host.root(), qPrintable(host.errors()));
            host.root()->setSize(ui.window()->contentItem()->size());
            ui.settle();
            ui.settle();

            // The least height depends on the device, so the same walk asks for a different one in
            // the phone row and in the desktop row.
            const int target = Xtra::Theme::TouchTarget(mobile);
            int checked = 0;
            int named = 0;
            // The search serves as a walk through the whole tree: the predicate returns false for
            // each item, so it never stops at a match. Hidden items are passed over, as the user
            // can neither touch nor hear them.
            Xtra::Utility::FindChild(host.root(), [&](QQuickItem *item) {
                if (!item->isVisible())
                    return false;
                // Compared by Qt's own class names; inherits() also accepts types derived from
                // them, such as a style's delegates and buttons.
                const bool touched = item->inherits("QQuickItemDelegate") || item->inherits("QQuickToolButton");
                if (touched) {
                    ++checked;
                    // Printed ahead of the check, whose own message would give neither the kind of
                    // item nor its height.
                    if (item->height() < target)
                        qWarning("%s is %g px high", item->metaObject()->className(), item->height());
                    // QVERIFY leaves its function with a plain return, which a predicate returning
                    // bool can't hold, so it gets a lambda of its own. A failure is recorded, but
                    // the walk goes on to the other items.
                    [&] { QVERIFY(item->height() >= target); }();
                }
                // Whatever the user acts on has a name a screen reader says.
                if (touched || item->inherits("QQuickItemView")) {
                    ++named;
                    [&] { QVERIFY2(!Testing::QuickShell::accessibleName(item).isEmpty(), item->metaObject()->className()); }();
                }
                return false;
            });
            // Without these bounds a walk that found nothing would pass, since the checks above
            // run once for each item found. Each touched item counts in both numbers, so named can
            // be larger only if a list or grid was met as well.
            QVERIFY(checked > 10);
            QVERIFY(named > checked);
            const QString folder = Testing::screenshotFolder();
            // Does nothing when no folder is set. Otherwise the phone row's first picture is
            // "controls-360x640.png" in that folder, which is created if needed.
            const auto keep = [&](const char *name) {
                if (folder.isEmpty())
                    return;
                QDir().mkpath(folder);
                QVERIFY(ui.grab(QStringLiteral("%1/%2-%3x%4.png").arg(folder, QString::fromLatin1(name)).arg(size.width()).arg(size.height())));
            };
            keep("controls");

            // The drop menu of a file dropped on a folder: within its largest size, every entry shown
            // whole, and the two choices a touch target high.
            auto *list = Xtra::Utility::FindChild<Corvane::GUI::Controls::FileListView>(host.root());
            QVERIFY(list);
            // The first entry is expected to be the folder Drafts, which can take a drop, and not
            // one of the files.
            QQuickItem *drafts = Testing::QuickShell::named(list, QStringLiteral("FileItem0"));
            QVERIFY(drafts);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(tree + QStringLiteral("/Pictures/c.jpg"))});
            // In the coordinates of the scene, because the events below are sent to the window and
            // not to the entry.
            const QPoint at = drafts->mapToScene(QPointF(drafts->width() / 3, drafts->height() / 2)).toPoint();
            // The enter event has to come first: Qt Quick takes the receivers of a drop from the
            // drag that went before it. Copy and move are both offered, so the menu has two
            // choices to show. The events only point to the mime data, which therefore has to live
            // until both are sent.
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(ui.window(), &enter);
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(ui.window(), &drop);
            QVERIFY(drop.isAccepted());
            // A menu is a popup and not an item of the scene, so it is looked for among the list's
            // child objects.
            auto *menu = list->findChild<QObject *>(QStringLiteral("DropMenu"));
            QVERIFY(menu);
            // "opened" turns true only when the opening transition is over; sizes read earlier
            // could be those of a menu still growing.
            QTRY_VERIFY(menu->property("opened").toBool());
            ui.settle();
            QVERIFY(menu->property("width").toDouble() <= Corvane::GUI::Controls::FileBaseView::MENU_MAX_WIDTH);
            QVERIFY(menu->property("height").toDouble() <= Corvane::GUI::Controls::FileBaseView::MENU_MAX_HEIGHT);
            // All of it fits: nothing needs scrolling.
            QVERIFY(menu->property("implicitHeight").toDouble() <= Corvane::GUI::Controls::FileBaseView::MENU_MAX_HEIGHT);
            for (const char *name : {"DropHeader", "DropCopy", "DropMove"}) {
                QQuickItem *entry = Testing::QuickShell::named(menu, QString::fromLatin1(name));
                QVERIFY2(entry && entry->isVisible(), name);
                // The header is a caption, not touched.
                QVERIFY(entry->height() >= target || !entry->isEnabled());
            }
            keep("controls-menu");
            // Closes the menu without a choice and waits until it is hidden, so it is not still
            // open when the host is taken down.
            QTest::keyClick(ui.window(), Qt::Key_Escape);
            QTRY_VERIFY(!menu->property("visible").toBool());
        }
    }

    // A transfer's card, on a phone and in the panes of larger windows: its figures (the count, the
    // speeds, the time left) whole and inside the card, the name of the file as far as it fits, and no
    // path for a file at the top of the transfer.
    void transferCard_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("path");
        QTest::newRow("phone, at the top") << 360 << "/";
        QTest::newRow("phone, in a folder") << 360 << "/DCIM/Camera/";
        // 320 is half of the 640 that a 360x640 phone is wide when held sideways, which makes this
        // the narrowest card tested.
        QTest::newRow("one of two panes, phone held sideways") << 320 << "/";
        QTest::newRow("desktop pane") << 620 << "/DCIM/Camera/";
    }
    void transferCard() {
        QFETCH(int, width);
        QFETCH(QString, path);
        Testing::QuickShell ui(true);
        QVERIFY(ui.isShown());
        ui.window()->resize(width, 640);
        // The window takes its new size some time after resize(); the root copies its size from
        // the content item below, so that has to have changed first.
        QTRY_COMPARE(ui.window()->contentItem()->width(), qreal(width));
        RunningCopy copy;
        // Long texts, set before the host reads them: the file name is wider than a card and may
        // be cut short, while the three figures may not.
        copy.name = QStringLiteral("Holiday video 2016, the beach at sunset, uncut.mp4");
        copy.path = path;
        copy.count = QStringLiteral("12 / 148");
        copy.speed = QStringLiteral("896.53 KiB/s (896.53 KiB/s)");
        copy.eta = QStringLiteral("00:01:04");
        Testing::ControlHost host(ui, QStringLiteral(R"(
            import QtQuick
            import Corvane.GUI.Controls
            Item {
                required property QtObject operation
                ProgressView { objectName: "Card"; dataContext: operation; width: parent.width }
            })"),
                                  {{QStringLiteral("operation"), QVariant::fromValue<QObject *>(&copy)}});
        QVERIFY2(host.root(), qPrintable(host.errors()));
        host.root()->setSize(ui.window()->contentItem()->size());
        auto *view = host.find<Corvane::GUI::Controls::MarkupControl>(QStringLiteral("Card"));
        QVERIFY(view);
        // The card is the item loaded inside the view's root, and it is the card's own edges that
        // the figures are measured against.
        QQuickItem *card = view->Root()->property("item").value<QQuickItem *>();
        QVERIFY(card);
        ui.settle();
        QCOMPARE(card->width(), qreal(width));

        QList<QRectF> places;
        // Each figure is found by its exact text among the visible items, so a figure that is
        // missing, hidden or written differently fails at once.
        for (const QString &figure : {copy.count, copy.speed, copy.eta}) {
            QQuickItem *shown = Xtra::Utility::FindChild(card, [&](QQuickItem *item) {
                return item->isVisible() && item->property("text").toString() == figure;
            });
            QVERIFY2(shown, qPrintable(figure));
            // Neither cut short nor wrapped: a figure broken into two lines would not be
            // truncated, hence the second condition.
            QVERIFY2(!shown->property("truncated").toBool() && shown->property("lineCount").toInt() == 1, qPrintable(figure));
            // Drawn within its place (layouts give whole pixels), its place within the card and clear of the others.
            QVERIFY2(shown->property("contentWidth").toReal() < shown->width() + 1, qPrintable(figure));
            // Mapped into the card, since the figures may sit in different layouts whose own
            // coordinates can't be compared.
            const QRectF place = shown->mapRectToItem(card, QRectF(0, 0, shown->width(), shown->height()));
            QVERIFY2(place.left() >= 0 && place.right() <= card->width() + 0.5, qPrintable(figure));
            // Each place is compared with those before it, which covers all three pairs. It joins
            // the list only afterwards, or it would be found to overlap itself.
            for (const QRectF &other : std::as_const(places))
                QVERIFY2(!place.intersects(other), qPrintable(figure));
            places << place;
        }
        QQuickItem *folder = Testing::QuickShell::named(card, QStringLiteral("TransferPath"));
        QVERIFY(folder);
        // For "/" the line has to be hidden, for "/DCIM/Camera/" it has to show.
        QCOMPARE(folder->isVisible(), path != QLatin1String("/"));
        // Walks the whole card again, because the separator could also be shown by an item other
        // than TransferPath. The whole text is compared, so the slash within "12 / 148" does not
        // count.
        Xtra::Utility::FindChild(card, [&](QQuickItem *item) {
            [&] { QVERIFY2(!item->isVisible() || item->property("text").toString() != QLatin1String("/"), "a lone separator"); }();
            return false;
        });
    }
};

// RunningCopy and the test class are declared in a source file, so the meta-object code generated
// for them has to be included below, after both are complete.
QTEST_MAIN(ControlsLookTest)
#include "ControlsLook_test.moc"
