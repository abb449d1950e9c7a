// A local folder of 100,000 files entered in a pane of the main page, shown in a list view offscreen,
// then sorted again the ways a user does it: descending turned on and off, the folder given settings
// of its own (three values), and those given up again (the three values fall back at once). Each
// listing is listed or sorted on the pool and put into the pane's listing in one step. Measures, for
// each step, the time until the view shows it and the longest stall of the UI thread meanwhile (the
// largest gap between the ticks of a 5 ms timer). Ends with `ratio R` = 100 ms / the longest stall
// of all the steps: R >= 1 means no frame was held for more than 100 ms, however large the folder.
#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/LocalSettings.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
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

// Runs the event loop until done() holds, asking every 5 ms, or until timeout_ms have passed. Unlike
// QTest::qWaitFor, which sleeps 10 ms between its questions, it never holds the UI thread itself, so
// the stalls measured meanwhile are the program's own.
template <typename Done>
bool waitFor(const Done &done, int timeout_ms) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer ask;
    ask.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ask, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    ask.start(5);
    loop.exec();
    return done();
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

    // The UI thread's pulse: the largest gap between two ticks, per step.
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
    bool swapped = false;
    QObject::connect(ui.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
    int resets = 0;
    QObject::connect(pane->Listing(), &Corvane::LIB::FileEngine::ObservableFileListing::CollectionChanged,
                     [&](const auto &change) {
                         if (change.action == Corvane::LIB::FileEngine::ObservableFileListing::Action::Reset)
                             ++resets;
                     });
    const auto firstText = [&] { return pane->Listing()->Count() ? pane->Listing()->at(0)->Text() : QString(); };

    // Runs one step and waits until it shows: the pane is idle with the whole listing in the order
    // asked (shown()), its view has every row, and a frame drawn after that has been swapped.
    qint64 worst = 0;
    const auto step = [&](const char *name, const auto &act, const auto &shown) {
        pulse.start();
        last = 0;
        longest = 0;
        ticks.start();
        QElapsedTimer clock;
        clock.start();
        const int resetsBefore = resets;
        act();
        bool ready = false;
        const bool done = waitFor(
            [&] {
                if (!ready) {
                    QQuickItem *list = shownList(frame->Content());
                    ready = !pane->IsWorking() && resets > resetsBefore && pane->Listing()->Count() == FILES && list &&
                            list->property("count").toInt() == FILES && shown();
                    if (!ready)
                        return false;
                    swapped = false;
                    ui.window()->update();
                }
                return swapped;
            },
            120000);
        const qint64 elapsed = clock.nsecsElapsed();
        // The ticks after the last pause of the wait loop count too.
        longest = std::max(longest, pulse.nsecsElapsed() - last);
        ticks.stop();
        if (!done) {
            std::fprintf(stderr, "%s: not shown within two minutes\n", name);
            return false;
        }
        worst = std::max(worst, longest);
        std::printf("%-22s shown after %7.1f ms, longest stall %6.1f ms (first: %s)\n", name, elapsed / 1e6,
                    longest / 1e6, qPrintable(firstText()));
        std::fflush(stdout);
        return true;
    };

    const auto settings = [&] { return pane->ViewSettings(); };
    const QString lowest = QStringLiteral("file-000001.dat");
    const QString highest = QStringLiteral("file-%1.dat").arg(FILES, 6, 10, QLatin1Char('0'));
    const bool all =
        step("listing", [&] { pane->OnFileItemClicked(nullptr, QVariant::fromValue(item)); },
             [&] { return firstText() == lowest; }) &&
        step("descending on", [&] { settings()->setDescMode(true); }, [&] { return firstText() == highest; }) &&
        step("descending off", [&] { settings()->setDescMode(false); }, [&] { return firstText() == lowest; }) &&
        // The folder's own settings: by size (every file is empty), descending, mixed; then given up,
        // which brings back name, ascending, folders apart in one change.
        step("own settings",
             [&] {
                 settings()->setSortMode(2);
                 settings()->setDescMode(true);
                 settings()->setMixMode(true);
                 settings()->applyViewSettings(true);
             },
             [&] { return settings()->IsCurrentFolder(); }) &&
        step("own settings given up", [&] { settings()->applyViewSettings(false); },
             [&] { return !settings()->IsCurrentFolder() && firstText() == lowest; });
    if (!all)
        return 1;
    std::printf("longest stall of the UI thread: %.1f ms\n", worst / 1e6);
    std::printf("ratio %.2f\n", double(FRAME_BUDGET_NS) / double(std::max<qint64>(worst, 1)));
    return 0;
}
