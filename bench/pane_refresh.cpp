// A local folder of 100,000 files entered in a pane of the main page, shown in a list view offscreen:
// the folder is listed and sorted on the pool and put into the pane's listing in one step. Measures
// the time until the view shows the listing and the longest stall of the UI thread meanwhile (the
// largest gap between the ticks of a 5 ms timer). Ends with `ratio R` = 100 ms / that stall: R >= 1
// means no frame was held for more than 100 ms, however large the folder.
#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/LocalSettings.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;

namespace {

constexpr int FILES = 100000;
constexpr qint64 FRAME_BUDGET_NS = 100'000'000;

bool makeFiles(const QString &folder) {
    QDir().mkpath(folder);
    const QByteArray base = QFile::encodeName(folder);
    for (int i = 0; i < FILES; ++i) {
        const QByteArray path = base + "/file-" + QByteArray::number(FILES - i).rightJustified(6, '0') + ".dat";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

QQuickItem *shownList(Page *page) {
    QQuickItem *found = nullptr;
    Corvane::GUI::Xtra::Utility::FindChild(page->Root(), [&](QQuickItem *item) {
        if (!found && item->objectName() == QLatin1String("FileList") && item->isVisible())
            found = item;
        return false;
    });
    return found;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Testing::TempHome home;
    QGuiApplication application(argc, argv);
    const QString folder = home.path() + QStringLiteral("/Big");
    std::printf("making %d files...\n", FILES);
    std::fflush(stdout);
    if (!makeFiles(folder)) {
        std::fprintf(stderr, "could not make the files\n");
        return 1;
    }
    TestSupport::pickFolder(folder);
    Platform::LocalSettings::root().insert(UI_MainPage::FIRST_TUTORIAL, true);

    Testing::QuickShell ui(false);
    ui.window()->resize(1280, 800);
    Frame::Register<UI_MainPage>();
    VM_Workspace *workspace = VM_Workspace::Instance();
    workspace->load();
    workspace->AddAmbient(E_Manager::fmLocal, QStringLiteral("Bench"));
    Frame *frame = ui.shell().RootFrame();
    if (!frame->Navigate<UI_MainPage>() || !QTest::qWaitFor([&] { return frame->Content()->IsLoaded(); })) {
        std::fprintf(stderr, "the main page did not show\n");
        return 1;
    }
    VM_Manager *pane = workspace->ambientAt(0)->One();
    TestSupport::waitIdle(pane);
    const auto item = TestSupport::itemWithText(*pane->Listing(), QStringLiteral("Big"));
    if (!item) {
        std::fprintf(stderr, "the folder is not listed\n");
        return 1;
    }

    // The UI thread's pulse: the largest gap between two ticks.
    QElapsedTimer pulse;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = pulse.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });

    QElapsedTimer clock;
    bool swapped = false;
    QObject::connect(ui.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
    pulse.start();
    ticks.start();
    clock.start();
    pane->OnFileItemClicked(nullptr, QVariant::fromValue(item));
    // Shown: the pane has the whole listing, its view has it, and a frame with it has been drawn.
    QQuickItem *list = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            list = shownList(frame->Content());
            if (pane->IsWorking() || pane->Listing()->Count() != FILES || !list || list->property("count").toInt() != FILES)
                return false;
            if (!swapped) {
                ui.window()->update();
                return false;
            }
            return true;
        },
        120000);
    const qint64 elapsed = clock.nsecsElapsed();
    // The ticks after the last pause of the wait loop count too.
    const qint64 now = pulse.nsecsElapsed();
    longest = std::max(longest, now - last);
    ticks.stop();
    if (!shown) {
        std::fprintf(stderr, "the listing did not show within two minutes\n");
        return 1;
    }
    const QString first = pane->Listing()->at(0)->Text();
    std::printf("listing of %d files shown after %.1f ms (first: %s)\n", FILES, elapsed / 1e6, qPrintable(first));
    std::printf("longest stall of the UI thread: %.1f ms\n", longest / 1e6);
    std::printf("ratio %.2f\n", double(FRAME_BUDGET_NS) / double(std::max<qint64>(longest, 1)));
    return 0;
}
