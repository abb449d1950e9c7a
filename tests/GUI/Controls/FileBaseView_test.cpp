// The file views over real panes on real files in a temporary home: the selection shown and changed
// through the pane, drops from outside and from other panes, the copy or move menu and the paste it runs.
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/DragItemsStartingEventArgs.h"
#include "GUI/Controls/FileBaseView.h"
#include "GUI/Controls/FileGridView.h"
#include "GUI/Controls/FileListView.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "Platform/Storage/StorageItem.h"
#include "support/ControlHost.h"
#include "support/LocalFiles.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <QMimeData>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Controls;
using namespace Corvane::GUI::Ostrel;
using namespace TestSupport;
using Corvane::LIB::FileEngine::FileItemPtr;
using Corvane::LIB::FileEngine::ObservableFileListing;

namespace {

// Pane One in a list view on the left, pane Two in a grid view on the right.
const QString VIEWS = QStringLiteral(R"(
import QtQuick
import Corvane.GUI.Controls
Row {
    required property QtObject one
    required property QtObject two
    FileListView { objectName: "list"; width: parent.width / 2; height: parent.height; dataContext: one; bindSelectedItems: one.Selected }
    FileGridView { objectName: "grid"; width: parent.width / 2; height: parent.height; dataContext: two; bindSelectedItems: two.Selected }
})");

QVariant item(const FileItemPtr &i) { return QVariant::fromValue(i); }

// What the window told the drag at its last move over a point.
struct Answer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

} // namespace

class FileBaseViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    QString tree, outside;
    std::unique_ptr<Testing::QuickShell> ui;
    std::unique_ptr<Testing::RecordingPresenter> dialogs;
    std::unique_ptr<VM_Ambient> ambient;
    std::unique_ptr<Testing::ControlHost> host;
    VM_Manager *one = nullptr, *two = nullptr;
    FileListView *list = nullptr;
    FileGridView *grid = nullptr;

    // A table of the two views: "inGrid", false for the list (pane One), true for the grid (pane Two).
    static void listAndGrid() {
        QTest::addColumn<bool>("inGrid");
        QTest::newRow("list") << false;
        QTest::newRow("grid") << true;
    }
    FileItemsControl *viewOf(bool inGrid) const { return inGrid ? static_cast<FileItemsControl *>(grid) : list; }
    VM_Manager *paneOf(bool inGrid) const { return inGrid ? two : one; }

    // The delegate of the listed item with that text.
    QQuickItem *row(FileItemsControl *view, const QString &text) {
        auto *pane = qobject_cast<VM_Manager *>(view->DataContext());
        const FileItemPtr listed = itemWithText(*pane->Listing(), text);
        if (!listed)
            return nullptr;
        QQuickItem *found = nullptr;
        const QString name = QStringLiteral("FileItem%1").arg(pane->Listing()->indexOf(listed));
        [&] { QTRY_VERIFY((found = Testing::QuickShell::named(view, name)) && found->width() > 0); }();
        // Where the view has laid it out.
        ui->settle();
        return found;
    }
    // A point of the view below its items.
    static QPoint below(QQuickItem *view) { return view->mapToScene(QPointF(view->width() / 2, view->height() - 20)).toPoint(); }

    Answer hover(const QPoint &at, QMimeData &data) {
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &enter);
        QDragMoveEvent move(at + QPoint(1, 1), offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &move);
        return {move.isAccepted(), move.dropAction()};
    }
    QDropEvent *drop(const QPoint &at, QMimeData &data, QDropEvent &event) {
        QCoreApplication::sendEvent(ui->window(), &event);
        return &event;
    }
    void leave() {
        QDragLeaveEvent away;
        QCoreApplication::sendEvent(ui->window(), &away);
    }
    // Hovers and drops; true when the window took the drop.
    bool dropAt(const QPoint &at, QMimeData &data, Qt::DropAction *told = nullptr) {
        hover(at, data);
        QDropEvent event(at + QPoint(1, 1), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &event);
        if (told)
            *told = event.dropAction();
        return event.isAccepted();
    }
    QObject *menu(FileItemsControl *view) { return view->findChild<QObject *>(QStringLiteral("DropMenu")); }
    QQuickItem *menuEntry(FileItemsControl *view, const char *name) {
        QQuickItem *entry = Testing::QuickShell::named(menu(view), QString::fromLatin1(name));
        [&] { QTRY_VERIFY(entry && entry->isVisible() && entry->width() > 0); }();
        return entry;
    }
    static QMimeData *urls(const QStringList &paths) {
        auto *data = new QMimeData;
        QList<QUrl> list;
        for (const QString &path : paths)
            list << (path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
        data->setUrls(list);
        return data;
    }
    static QMimeData *payload(VM_Manager *pane, const QList<FileItemPtr> &items) {
        QVariantList objects;
        for (const FileItemPtr &i : items)
            objects << item(i);
        auto *data = new QMimeData;
        data->setData(DragEventArgs::PRIVATE_FORMAT, DragDrop::addData(pane, objects).toUtf8());
        return data;
    }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        tree = home->makeFolder(QStringLiteral("tree"));
        outside = home->makeFolder(QStringLiteral("outside"));
        pickFolder(tree);
    }
    void init() {
        QDir(tree).removeRecursively();
        QDir(outside).removeRecursively();
        for (const char *name : {"a.txt", "b.txt", "c.txt", "Sub/inner.txt"})
            QVERIFY(writeFile(tree + "/" + name));
        for (const char *name : {"x.txt", "Folder/z.txt"})
            QVERIFY(writeFile(outside + "/" + name, name));
        QCOMPARE(::mkfifo(QFile::encodeName(outside + "/pipe").constData(), 0600), 0);
        QVERIFY(QFile::link(outside + "/Folder", outside + "/folder-link"));

        ui = std::make_unique<Testing::QuickShell>(false);
        QVERIFY(ui->isShown());
        dialogs = std::make_unique<Testing::RecordingPresenter>();
        ambient = std::make_unique<VM_Ambient>(E_Manager::fmLocal, E_Manager::fmLocal, std::nullopt, QUuid(), QUuid(), QUuid());
        one = ambient->One();
        two = ambient->Two();
        QVERIFY(waitIdle(one) && waitIdle(two));
        QVERIFY(enterFolder(one, QStringLiteral("tree")));
        QVERIFY(enterFolder(two, QStringLiteral("tree")));
        host = std::make_unique<Testing::ControlHost>(*ui, VIEWS,
                                                      QVariantMap{{QStringLiteral("one"), QVariant::fromValue<QObject *>(one)},
                                                                  {QStringLiteral("two"), QVariant::fromValue<QObject *>(two)}});
        QVERIFY2(host->root(), qPrintable(host->errors()));
        list = host->find<FileListView>(QStringLiteral("list"));
        grid = host->find<FileGridView>(QStringLiteral("grid"));
        QVERIFY(list && grid);
        QCOMPARE(list->BindSelectedItems(), one->Selected());
        ui->settle();
    }
    void cleanup() {
        DragDrop::clear();
        host.reset();
        ambient.reset();
        dialogs.reset();
        ui.reset();
        flushDeletions();
    }

    // In standard selection a tap is a click: a folder is entered.
    void tapEntersAFolder() {
        QVERIFY(ui->click(row(list, QStringLiteral("Sub"))));
        QVERIFY(waitIdle(one));
        QCOMPARE(one->CurrentItem()->Text(), QStringLiteral("Sub"));
        QCOMPARE(textsOf(*one->Listing()), QStringList{QStringLiteral("inner.txt")});
        QVERIFY(one->Selected()->Count() == 0);
    }

    // The selection both ways, in either view: a tap in multiple selection changes the pane's selection
    // in one change and the row shows it; select all shows on every row with one notification of the
    // rows; a refresh that drops a selected item drops it from the view's selection too; a view given
    // another pane shows that pane's selection.
    void selectionBothWays_data() { listAndGrid(); }
    void selectionBothWays() {
        QFETCH(bool, inGrid);
        FileItemsControl *view = viewOf(inGrid);
        VM_Manager *pane = paneOf(inGrid);
        pane->setSelectionMode(Platform::ListViewSelectionMode::Multiple);
        QSignalSpy changes(pane->Selected(), &ObservableFileListing::CollectionChanged);
        QQuickItem *a = row(view, QStringLiteral("a.txt"));
        QVERIFY(a && !a->property("selected").toBool());
        QVERIFY(ui->click(a));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(textsOf(*pane->Selected()), QStringList{QStringLiteral("a.txt")});
        QVERIFY(a->property("selected").toBool());
        QVERIFY(ui->click(row(view, QStringLiteral("b.txt"))));
        QVERIFY(ui->click(a));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(textsOf(*pane->Selected()), QStringList{QStringLiteral("b.txt")});
        QVERIFY(!a->property("selected").toBool());

        QSignalSpy rows(pane->ListingModel(), &QAbstractItemModel::dataChanged);
        pane->CommandSelectAll()->Execute();
        QCOMPARE(rows.count(), 1);
        for (const char *name : {"a.txt", "b.txt", "c.txt", "Sub"})
            QVERIFY2(row(view, QString::fromLatin1(name))->property("selected").toBool(), name);

        // The refresh lists new items: nothing it no longer lists stays selected, and every row shows
        // whether its item is.
        QVERIFY(QFile::remove(tree + QStringLiteral("/c.txt")));
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(textsOf(*pane->Listing()), (QStringList{"Sub", "a.txt", "b.txt"}));
        for (const FileItemPtr &selected : pane->Selected()->items())
            QVERIFY(pane->Listing()->contains(selected));
        for (const FileItemPtr &listed : pane->Listing()->items())
            QCOMPARE(row(view, listed->Text())->property("selected").toBool(), pane->Selected()->contains(listed));
        pane->CommandSelectAll()->Execute();

        VM_Manager *other = pane == one ? two : one;
        view->setDataContext(other);
        view->setBindSelectedItems(other->Selected());
        QVERIFY(!row(view, QStringLiteral("a.txt"))->property("selected").toBool());
        view->setDataContext(pane);
        view->setBindSelectedItems(pane->Selected());
        QVERIFY(row(view, QStringLiteral("a.txt"))->property("selected").toBool());
    }

    // What the targets take: the view takes into the current folder (copy), a folder item into itself
    // (move); items are never taken into the folder they are in, nor a folder into itself, also when
    // the other pane's items stand for them (a twin: the other pane shows the same folder); a drag of
    // anything but the program's items or local files is not taken, nor a drag whose key is not the
    // current payload's, nor anything where the folder takes no files.
    void acceptance_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("caption");
        const QString copy = QStringLiteral("Copy to this folder"), move = QStringLiteral("Move into this folder");
        QTest::newRow("own items, own view") << "own a.txt" << "view" << 0 << "";
        QTest::newRow("own folder over itself") << "own Sub" << "Sub" << 0 << "";
        QTest::newRow("own file over own folder") << "own a.txt" << "Sub" << int(Qt::MoveAction) << move;
        QTest::newRow("other pane's items, view") << "other inner.txt" << "view" << int(Qt::CopyAction) << copy;
        QTest::newRow("other pane's items, the folder they are in") << "other inner.txt" << "Sub" << int(Qt::CopyAction) << copy;
        QTest::newRow("twin's file, folder") << "twin a.txt" << "Sub" << int(Qt::MoveAction) << move;
        QTest::newRow("twin's folder over itself") << "twin Sub" << "Sub" << 0 << "";
        QTest::newRow("twin's folder, view showing it") << "twin Sub" << "view in Sub" << 0 << "";
        QTest::newRow("other pane's items, file") << "other inner.txt" << "a.txt" << int(Qt::CopyAction) << copy;
        QTest::newRow("local files, folder") << "files" << "Sub" << int(Qt::MoveAction) << move;
        QTest::newRow("local files, view") << "files" << "view" << int(Qt::CopyAction) << copy;
        QTest::newRow("text") << "text" << "view" << 0 << "";
        QTest::newRow("key of a past drag") << "stale" << "view" << 0 << "";
        QTest::newRow("folder takes no files") << "files" << "root" << 0 << "";
    }
    void acceptance() {
        QFETCH(QString, what);
        QFETCH(QString, where);
        QFETCH(int, action);
        QFETCH(QString, caption);
        if (what.startsWith(QStringLiteral("other")))
            QVERIFY(enterFolder(two, QStringLiteral("Sub")));
        if (where == QStringLiteral("view in Sub"))
            QVERIFY(enterFolder(one, QStringLiteral("Sub")));
        if (where == QStringLiteral("root")) {
            one->CommandBack()->Execute();
            QVERIFY(waitIdle(one));
            QVERIFY(one->IsRoot());
        }
        std::unique_ptr<QMimeData> data;
        if (what.startsWith(QStringLiteral("own ")))
            data.reset(payload(one, {itemWithText(*one->Listing(), what.mid(4))}));
        else if (what.startsWith(QStringLiteral("other ")) || what.startsWith(QStringLiteral("twin ")))
            data.reset(payload(two, {itemWithText(*two->Listing(), what.section(u' ', 1))}));
        else if (what == QStringLiteral("files"))
            data.reset(urls({outside + QStringLiteral("/x.txt")}));
        else if (what == QStringLiteral("stale")) {
            data.reset(payload(two, {two->Listing()->at(0)}));
            DragDrop::addData(two, QVariantList{item(two->Listing()->at(1))});
        } else {
            data.reset(new QMimeData);
            data->setText(QStringLiteral("some text"));
        }
        const QPoint at = where == QStringLiteral("view") || where == QStringLiteral("root") || where.startsWith(QStringLiteral("view "))
                              ? below(list)
                              : Testing::QuickShell::centre(row(list, where));
        const Answer answer = hover(at, *data);
        QCOMPARE(answer.accepted, action != 0);
        if (action)
            QCOMPARE(int(answer.action), action);
        QCOMPARE(list->Fbv()->DragCaption(), caption);
        const FileItemPtr lit = itemWithText(*one->Listing(), where);
        QCOMPARE(list->Fbv()->DragTargetRow(), action == int(Qt::MoveAction) ? one->Listing()->indexOf(lit) : -1);
        leave();
        QVERIFY(list->Fbv()->DragCaption().isEmpty());
        QCOMPARE(list->Fbv()->DragTargetRow(), -1);
    }

    // Files and folders dropped from outside land in the pane's current folder once copy is chosen:
    // the menu names the folder, the other program is told of a copy, and only regular files and
    // real folders travel (a pipe, a link to a folder and a web address are left out).
    void dropFromOutsideCopies() {
        std::unique_ptr<QMimeData> data(urls({outside + "/x.txt", outside + "/Folder", outside + "/pipe",
                                              outside + "/folder-link", "https://example.org/y.txt"}));
        Qt::DropAction told = Qt::IgnoreAction;
        QVERIFY(dropAt(below(list), *data, &told));
        QCOMPARE(told, Qt::CopyAction);
        QCOMPARE(list->Fbv()->MenuHeader(), QStringLiteral("Into this folder:"));
        const QVariantList parameter = list->Fbv()->CopyParameter().toList();
        QCOMPARE(parameter.size(), 4);
        QCOMPARE(parameter.at(0).toList().size(), 2);
        QCOMPARE(parameter.at(1).value<Clipboard::CAction>(), Clipboard::CAction::COPY);
        QVERIFY(parameter.at(2).isNull());
        QCOMPARE(parameter.at(3).value<QObject *>(), one);

        QVERIFY(ui->click(menuEntry(list, "DropCopy")));
        QTRY_VERIFY(!list->Fbv()->CopyParameter().isValid());
        QVERIFY(waitIdle(one));
        QCOMPARE(readFile(tree + "/x.txt"), QByteArray("x.txt"));
        QCOMPARE(readFile(tree + "/Folder/z.txt"), QByteArray("Folder/z.txt"));
        QVERIFY(QFile::exists(outside + "/x.txt"));
        QVERIFY(!QFileInfo::exists(tree + "/pipe") && !QFileInfo::exists(tree + "/folder-link"));
        QVERIFY2(dialogs->requests.isEmpty(), qPrintable(dialogs->Titles().join(u',')));
        QVERIFY(itemWithText(*one->Listing(), QStringLiteral("x.txt")));
    }

    // The caption of an accepted drag stands beside the pointer and follows it, within the view (never
    // under what is above it), below the pointer where there is no room above.
    void captionBesideThePointer() {
        std::unique_ptr<QMimeData> data(urls({outside + "/x.txt"}));
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        QQuickItem *file = row(list, QStringLiteral("a.txt"));
        for (const QPoint &at : {below(list), Testing::QuickShell::centre(file), (view.topLeft() + QPointF(6, 4)).toPoint()}) {
            QVERIFY(hover(at, *data).accepted);
            QQuickItem *caption = Testing::QuickShell::named(list, QStringLiteral("DragCaption"));
            QVERIFY(caption);
            QTRY_VERIFY(caption->isVisible());
            QVERIFY(!list->Fbv()->DragCaption().isEmpty());
            const QRectF shown = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
            QVERIFY2(view.contains(shown), qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
            // Near it: within a touch target of the point the drag is at.
            const QPointF pointer = at + QPoint(1, 1);
            const qreal dx = std::max({shown.left() - pointer.x(), pointer.x() - shown.right(), 0.0});
            const qreal dy = std::max({shown.top() - pointer.y(), pointer.y() - shown.bottom(), 0.0});
            QVERIFY2(std::hypot(dx, dy) <= 48, qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
        }
        leave();
        QVERIFY(list->Fbv()->DragCaption().isEmpty());
    }

    // A drop on a folder item offers that folder; move takes the files out of the other program's
    // folder into it. A stale payload of an earlier drag does not stand for the dropped files.
    void dropMenuOnAFolderItem() {
        DragDrop::addData(two, QVariantList{item(two->Listing()->at(0))});
        std::unique_ptr<QMimeData> data(urls({outside + "/x.txt"}));
        QVERIFY(dropAt(Testing::QuickShell::centre(row(list, QStringLiteral("Sub"))), *data));
        QCOMPARE(list->Fbv()->MenuHeader(), QStringLiteral("Into \"Sub\":"));
        const QVariantList parameter = list->Fbv()->MoveParameter().toList();
        QCOMPARE(parameter.at(0).toList().size(), 1);
        QCOMPARE(parameter.at(2).value<FileItemPtr>(), itemWithText(*one->Listing(), QStringLiteral("Sub")));
        QVERIFY(ui->click(menuEntry(list, "DropMove")));
        QVERIFY(waitIdle(one));
        QCOMPARE(readFile(tree + "/Sub/x.txt"), QByteArray("x.txt"));
        QVERIFY(!QFile::exists(outside + "/x.txt"));
        QVERIFY(QFile::exists(tree + "/a.txt"));
    }

    // Items dragged from the other pane's view are copied from its folder into this one's; the
    // source pane is the one the drag came from.
    void dropFromTheOtherPane() {
        QVERIFY(enterFolder(two, QStringLiteral("Sub")));
        std::unique_ptr<QMimeData> data(payload(two, {itemWithText(*two->Listing(), QStringLiteral("inner.txt"))}));
        QVERIFY(dropAt(below(list), *data));
        QCOMPARE(list->Fbv()->CopyParameter().toList().at(3).value<QObject *>(), two);
        QVERIFY(ui->click(menuEntry(list, "DropCopy")));
        QVERIFY(waitIdle(one) && waitIdle(two));
        QCOMPARE(readFile(tree + "/inner.txt"), QByteArray("data"));
        QVERIFY(QFile::exists(tree + "/Sub/inner.txt"));
    }

    // A pane at work takes no drop, and the entries of a menu opened before it began are disabled.
    void busyPaneTakesNoDrop() {
        std::unique_ptr<QMimeData> data(urls({outside + "/x.txt"}));
        QVERIFY(dropAt(below(list), *data));
        QQuickItem *copy = menuEntry(list, "DropCopy");
        QVERIFY(copy->isEnabled());
        dialogs->Script(Testing::RecordingPresenter::Answer::LeaveOpen());
        one->CommandCreate()->Execute(); // waits on its name dialog
        QVERIFY(one->IsWorking());
        QVERIFY(!copy->isEnabled() && !menuEntry(list, "DropMove")->isEnabled());
        QMetaObject::invokeMethod(menu(list), "close");
        QTRY_VERIFY(!list->Fbv()->CopyParameter().isValid());
        QVERIFY(!hover(below(list), *data).accepted);
        QVERIFY(!dropAt(Testing::QuickShell::centre(row(list, QStringLiteral("Sub"))), *data));
        QVERIFY(list->Fbv()->DragCaption().isEmpty());
        dialogs->AnswerOpen(Testing::RecordingPresenter::Answer::Cancel());
        QVERIFY(waitIdle(one));
        QVERIFY(hover(below(list), *data).accepted);
        leave();
        QVERIFY(!QFile::exists(tree + "/x.txt"));
    }

    // A dismissed menu does nothing and lets go of what it held.
    void dismissedMenuDoesNothing() {
        std::unique_ptr<QMimeData> data(urls({outside + "/x.txt"}));
        QVERIFY(dropAt(below(list), *data));
        QVERIFY(list->Fbv()->CopyParameter().isValid());
        menuEntry(list, "DropCopy");
        QTest::keyClick(ui->window(), Qt::Key_Escape);
        QTRY_VERIFY(!list->Fbv()->CopyParameter().isValid() && !list->Fbv()->MoveParameter().isValid());
        QTest::qWait(20);
        QVERIFY(!one->IsWorking());
        QVERIFY(!QFile::exists(tree + "/x.txt"));
    }

    // The mouse wheel scrolls a list and a grid of many items, which a mouse does not flick: down a
    // notch and back, never past either end; a drag with the mouse still takes an item out instead.
    void wheelScrolls_data() { listAndGrid(); }
    void wheelScrolls() {
        QFETCH(bool, inGrid);
        FileItemsControl *view = viewOf(inGrid);
        VM_Manager *pane = paneOf(inGrid);
        for (int i = 0; i < 300; ++i)
            QVERIFY(writeFile(tree + QStringLiteral("/many%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane));
        QQuickItem *flickable = Testing::QuickShell::named(view, QLatin1String(inGrid ? "FileGrid" : "FileList"));
        QVERIFY(flickable && !flickable->property("interactive").toBool());
        ui->settle();
        const auto y = [&] { return flickable->property("contentY").toDouble(); };
        const auto wheel = [&](int angle) {
            const QPoint at = Testing::QuickShell::centre(flickable);
            QWheelEvent e(at, ui->window()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(ui->window(), &e);
        };
        const double top = y();
        wheel(-120);
        QVERIFY2(y() > top, qPrintable(QString::number(y())));
        wheel(120);
        QCOMPARE(y(), top);
        wheel(120);
        QCOMPARE(y(), top);
        wheel(-120 * 1000);
        const double end = flickable->property("originY").toDouble() + flickable->property("contentHeight").toDouble() -
                           flickable->height();
        QVERIFY(end > top);
        QCOMPARE(y(), end);
        wheel(-120);
        QCOMPARE(y(), end);

        QSignalSpy started(view, &FileItemsControl::dragItemsStarting);
        QQuickItem *item = row(view, QStringLiteral("many299.txt"));
        const QPoint at = Testing::QuickShell::centre(item);
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, at);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(ui->window(), at - QPoint(0, 12 * step));
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, at - QPoint(0, 96));
        QCOMPARE(started.count(), 1);
        QCOMPARE(y(), end);
    }

    // A drag out of the view takes the selection when it starts on a selected item, else that item
    // alone; its key comes from the page; a view that goes mid-drag leaves no payload behind.
    void dragOut() {
        QList<QVariantList> started;
        connect(list, &FileItemsControl::dragItemsStarting, this, [&](DragItemsStartingEventArgs *e) {
            started << e->Items();
            e->SetText(DragDrop::addData(one, e->Items()));
        });
        one->Selected()->AddRemoveRange({item(itemWithText(*one->Listing(), QStringLiteral("c.txt"))),
                                         item(itemWithText(*one->Listing(), QStringLiteral("a.txt")))},
                                        {});
        const int a = one->Listing()->indexOf(itemWithText(*one->Listing(), QStringLiteral("a.txt")));
        const int sub = one->Listing()->indexOf(itemWithText(*one->Listing(), QStringLiteral("Sub")));
        QVERIFY(!list->Fbv()->DragItemsStarting(a).isEmpty());
        QCOMPARE(started.at(0).size(), 2);
        QCOMPARE(started.at(0).at(0).value<FileItemPtr>()->Text(), QStringLiteral("a.txt"));
        QCOMPARE(started.at(0).at(1).value<FileItemPtr>()->Text(), QStringLiteral("c.txt"));
        QSignalSpy completed(list, &FileItemsControl::dragItemsCompleted);
        list->Fbv()->DragItemsCompleted();
        QCOMPARE(completed.count(), 1);
        QVERIFY(!list->Fbv()->DragItemsStarting(sub).isEmpty());
        QCOMPARE(started.at(1).size(), 1);
        QVERIFY(DragDrop::pack());
        host.reset();
        QVERIFY(!DragDrop::pack());
    }
};

QTEST_MAIN(FileBaseViewTest)
#include "FileBaseView_test.moc"
