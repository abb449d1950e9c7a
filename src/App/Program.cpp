#include "App/App.h"
#include "Platform/QuitSignals.h"
#include "Platform/SingleInstance.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace Ostrel {

// The entry point: one program per user, the application object, the event loop.
class Program {
public:
    static int Main(int argc, char **argv);

private:
    // Whether a window can be shown: a display server to talk to, or a platform chosen explicitly
    // (QT_QPA_PLATFORM, such as offscreen).
    static bool HasDisplay();
};

bool Program::HasDisplay() {
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

int Program::Main(int argc, char **argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "Ostrel needs a graphical display, and none was found: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set. Start it from a desktop session.\n");
        return EXIT_FAILURE;
    }
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    // A second start hands its arguments to the running program, which comes to the front, and ends.
    Platform::SingleInstance instance(Platform::SingleInstance::DefaultFolder());
    if (!instance.TryBecomePrimary()) {
        if (instance.SendToPrimary(arguments))
            return EXIT_SUCCESS;
        std::fprintf(stderr, "Ostrel is already running, but it did not answer.\n");
        return EXIT_FAILURE;
    }

    // The signals end the event loop, so the program saves on its way out as when the window closes.
    Platform::QuitSignals::Install([](int) { QCoreApplication::quit(); });

    App app;
    QObject::connect(&instance, &Platform::SingleInstance::activated, &app,
                     [&app](const QStringList &later) { app.OnLaunched(later.join(QLatin1Char(' '))); });
    // The launch runs inside the event loop, so a failure in it can end the loop.
    QTimer::singleShot(0, &app, [&app, arguments] { app.OnLaunched(arguments.join(QLatin1Char(' '))); });
    return application.exec();
}

} // namespace Ostrel

int main(int argc, char **argv) { return Ostrel::Program::Main(argc, argv); }
