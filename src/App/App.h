#pragma once

#include "GUI/NavigationEventArgs.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace Corvane::GUI {
class Frame;
class Shell;
} // namespace Corvane::GUI

namespace Platform {
struct BackRequestedEventArgs;
}

namespace Ostrel {

// The application object: the launch sequence (settings, the application's own contact list once per
// installation, the window with its root frame, the workspace, the first page), the back button kept in
// step with the root frame, and the last save. Every way the program ends passes through OnExiting:
// the window closed, the close question answered Yes, SIGTERM, SIGINT and SIGHUP (they quit the event
// loop), and the session's logout saves through OnSuspending as well. UI thread only.
class App : public QObject {
    Q_OBJECT
public:
    // The local-settings flag of the one-time contact-list set-up.
    static inline const QString FIRST_LAUNCH = QStringLiteral("first-launch");
    // How long quitting waits for the running operations to give up.
    static constexpr int QUIT_WAIT_MS = 3000;

    explicit App(QObject *parent = nullptr);
    ~App() override;

    // Makes the program's pages known to the frame by their type names.
    static void RegisterPageTypes();

    // One launch activation; arguments is the navigation parameter of the first page. The first one of
    // the process makes the window and loads the workspace; later ones (a second start handing over)
    // read the settings again and bring the window to the front. Completes when the launch is done.
    QCoro::Task<> OnLaunched(QString arguments);
    // Whether a launch activation has completed.
    bool IsLaunched() const { return m_launched; }

    // Saves the workspace (when it has been loaded) and, while the main page shows, its UI state.
    // Synchronous: it runs while the program ends.
    void OnSuspending();
    // The program ends: the last save, then the running operations are cancelled and their
    // connections closed, waiting at most QUIT_WAIT_MS.
    void OnExiting();

    // Sender: the root frame; shows the back button on a phone or when the frame can go back.
    void OnNavigated(QObject *sender, const Corvane::GUI::NavigationEventArgs *e);
    // Raises Platform::Exception "Failed to load Page <full type name>".
    [[noreturn]] void OnNavigationFailed(QObject *sender, const Corvane::GUI::NavigationFailedEventArgs &e);
    // Goes back when the root frame can; otherwise leaves the request to the other subscribers.
    void OnBackRequested(QObject *sender, Platform::BackRequestedEventArgs *e);

    // The window; null before the first launch activation.
    Corvane::GUI::Shell *Window() const { return m_window.get(); }
    // The window's content as a frame; null before the first launch activation.
    Corvane::GUI::Frame *RootFrame() const;

Q_SIGNALS:
    // A launch activation has completed.
    void launched();
    // A failure the program cannot go on from (a page that cannot be loaded); the program ends.
    void failed(const QString &message);

private:
    void InitializeComponent();
    // A page that failed to load ends the program: the message goes to the error output, the event
    // loop ends with a failure code after the last save.
    void Fail(const QString &message);

    bool _contentLoaded = false;
    bool m_launched = false;
    bool m_exited = false;
    std::unique_ptr<Corvane::GUI::Shell> m_window;
};

} // namespace Ostrel
