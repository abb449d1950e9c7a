// Renders every page of the program offscreen into PNG files, for people to look at: the program
// runs in a temporary home with a fixture (two ambients, a local folder with files and folders, a
// Bluetooth pane connected to the OBEX test peer over OSTREL_OBEX_TCP, a running transfer, an open
// dialog). One window size per run:
//   ui_screenshots <out folder> <width>x<height> mobile|desktop
#include "App/App.h"
#include "GUI/Components/QuickFolderPicker.h"
#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/WorkerBase.h"
#include "GUI/Ostrel/WorkerBaseFileTransfer.h"
#include "GUI/MenuCommand.h"
#include "GUI/Shell.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/LocalSettings.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/Panes.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;

namespace {

QString g_out;
QString g_size;

void settle(int ms = 250) {
    QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool shoot(Shell &shell, const QString &name) {
    settle();
    const QString path = QStringLiteral("%1/%2-%3.png").arg(g_out, name, g_size);
    const bool saved = shell.Window()->grabWindow().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

// Files and folders with something in them, so sizes and dates show.
void makeFolder(const QString &path, const QStringList &folders, const QStringList &files) {
    QDir().mkpath(path);
    for (const QString &folder : folders)
        TestSupport::writeFile(path + "/" + folder + "/readme.txt", "inside");
    int n = 1;
    for (const QString &file : files)
        TestSupport::writeFile(path + "/" + file, QByteArray(n++ * 37000, 'x'));
}

QQuickItem *named(Page *page, const char *name) { return page ? page->FindName<QQuickItem>(QString::fromLatin1(name)) : nullptr; }

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <out folder> <width>x<height> mobile|desktop\n", argv[0]);
        return 2;
    }
    const QSize size(QString::fromLocal8Bit(argv[2]).section('x', 0, 0).toInt(),
                     QString::fromLocal8Bit(argv[2]).section('x', 1, 1).toInt());
    const bool mobile = qstrcmp(argv[3], "mobile") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OSTREL_DEVICE_FAMILY", mobile ? "Windows.Mobile" : "Windows.Desktop");
    Testing::TempHome home;
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
    g_out = QString::fromLocal8Bit(argv[1]);
    g_size = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(g_out);

    // The device the Bluetooth pane talks to.
    TestSupport::ObexTestPeer peer;
    auto device = std::make_shared<TestSupport::FolderBrowsingMode>();
    makeFolder(device->root(), {"DCIM", "Documents", "Music", "Ringtones"}, {"IMG_2041.jpg", "IMG_2042.jpg", "voice memo.m4a"});
    TestSupport::writeFile(device->root() + "/holiday video.mp4", QByteArray(4 << 20, 'v'));
    peer.setMode(device);
    const QString identifier = peer.identifier();
    qputenv("OSTREL_OBEX_TCP", identifier.toUtf8());

    // The local side: a folder the user picked, with folders and files.
    const QString pictures = home.path() + QStringLiteral("/Documents");
    makeFolder(pictures, {"Holidays 2024", "Screenshots", "Family"},
               {"beach.jpg", "mountain panorama.jpg", "receipt.pdf", "notes.txt", "budget.ods"});
    TestSupport::pickFolder(pictures);
    Platform::LocalSettings::root().insert(UI_MainPage::FIRST_TUTORIAL, true);

    ::Ostrel::App app;
    app.OnLaunched(QString());
    if (!QTest::qWaitFor([&] { return app.IsLaunched(); }, 10000)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    Shell &shell = *app.Window();
    shell.Window()->resize(size);
    Frame *frame = app.RootFrame();
    settle(500);

    VM_Workspace *workspace = VM_Workspace::Instance();
    VM_Ambient *bluetooth = workspace->ambientAt(0);
    VM_Manager *local = bluetooth->One();
    VM_Manager *remote = bluetooth->Two();
    // Into the pictures folder.
    TestSupport::waitIdle(local);
    TestSupport::enterFolder(local, QFileInfo(pictures).fileName());
    remote->StartConnectBluetooth(identifier);
    TestSupport::waitIdle(remote);

    int failures = 0;
    const auto shot = [&](const char *name) { failures += !shoot(shell, QString::fromLatin1(name)); };
    auto *page = qobject_cast<UI_MainPage *>(frame->Content());
    shot("main");

    if (QQuickItem *pivot = named(page, "SingleView"); pivot && pivot->isVisible()) {
        pivot->setProperty("selectedIndex", 1);
        shot("main-second-pane");
        pivot->setProperty("selectedIndex", 0);
    }

    if (QQuickItem *hamburger = named(page, "BtnHamburger")) {
        hamburger->setProperty("checked", true);
        shot("main-ambients");
        hamburger->setProperty("checked", false);
    }

    // Multiple selection.
    local->setSelectionMode(Platform::ListViewSelectionMode::Multiple);
    local->ListingModel()->setSelected(3, true);
    local->ListingModel()->setSelected(4, true);
    shot("main-selection");
    local->Selected()->Clear();
    local->setSelectionMode(Platform::ListViewSelectionMode::None);

    if (QObject *flyout = page->FindName(QStringLiteral("FlyoutViewSettings"))) {
        flyout->setProperty("pane", QVariant::fromValue<QObject *>(local));
        QMetaObject::invokeMethod(flyout, "open");
        shot("main-view-settings");
        QMetaObject::invokeMethod(flyout, "close");
    }

    // A file of another program dragged over the local folder's items, with the caption of the drop.
    QQuickItem *localView = Corvane::GUI::Xtra::Utility::FindChild(page->Root(), [&](QQuickItem *item) {
        return item->objectName() == QLatin1String("FileListView") && item->isVisible() &&
               item->property("dataContext").value<QObject *>() == local;
    });
    if (QQuickItem *view = localView) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(home.path() + QStringLiteral("/Documents/notes.txt"))});
        const QPoint at = view->mapToScene(QPointF(view->width() * 0.6, view->height() * 0.7)).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(shell.Window(), &enter);
        QDragMoveEvent move(at + QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(shell.Window(), &move);
        shot("main-drag");
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(shell.Window(), &leave);
    }

    // A running transfer: a video copied from the device into the local folder, slowly.
    if (auto video = TestSupport::itemWithText(*remote->Listing(), QStringLiteral("holiday video.mp4"))) {
        peer.setByteByByte(true, 0);
        remote->Selected()->Add(video);
        remote->CommandCopy()->Execute();
        local->CommandPaste()->Execute();
        // Under way, with its speed and time left known; then nearly still while the pictures are taken.
        auto *transfer = qobject_cast<WorkerBaseFileTransfer *>(local->Worker());
        QDeadlineTimer deadline(30000);
        while (transfer && !deadline.hasExpired()
               && (transfer->ProgressCurrent()->Percentile() < 30 || transfer->TransferETA().isEmpty()))
            settle(50);
        peer.setByteByByte(true, 20000);
        settle(500);
        shot("main-transfer");
        if (QQuickItem *pivot = named(page, "SingleView"); pivot && pivot->isVisible()) {
            pivot->setProperty("selectedIndex", 1);
            shot("main-transfer-second-pane");
            pivot->setProperty("selectedIndex", 0);
        }
        peer.setByteByByte(false);
        if (Worker *worker = local->Worker())
            if (auto *base = qobject_cast<WorkerBase *>(worker))
                base->CommandCancel()->Execute();
        TestSupport::waitIdle(local);
        // The notice that the copy was cancelled.
        settle();
        shell.RequestBack();
        settle();
    }

    // An open dialog: the question before an ambient is deleted.
    page->BtnAmbientDel_Click();
    shot("main-dialog");
    shell.RequestBack();
    settle();

    // The folder dialog: a new folder at the local root is a folder of the user's choosing.
    {
        VM_Manager *other = workspace->ambientAt(1)->One();
        TestSupport::waitIdle(other);
        other->CommandCreate()->Execute();
        settle(500);
        if (QObject *dialog = shell.FolderPicker()->OpenDialog()) {
            shot("folder-picker");
            QMetaObject::invokeMethod(dialog, "reject");
        }
        TestSupport::waitIdle(other);
    }

    // The other pages, as far as the program has them.
    for (const char *type : {"UI_Settings", "UI_NewAmbient", "UI_Tutorial", "UI_BluetoothConnect"}) {
        const QString name = QStringLiteral("Corvane.GUI.Ostrel.") + QString::fromLatin1(type);
        const QVariant parameter = qstrcmp(type, "UI_BluetoothConnect") == 0 ? QVariant(remote->UID()) : QVariant();
        QObject::disconnect(frame, &Frame::NavigationFailed, nullptr, nullptr);
        if (!frame->Navigate(name, parameter)) {
            std::printf("skipped %s (not in the program)\n", type);
            continue;
        }
        shot(type);
        // The settings part of the way down, under the page's title.
        if (QQuickItem *list = named(frame->Content(), "ListRoot"); list && qstrcmp(type, "UI_Settings") == 0) {
            list->setProperty("contentY", 120);
            shot("UI_Settings-scrolled");
        }
        frame->GoBack();
        settle();
    }
    return failures == 0 ? 0 : 1;
}
