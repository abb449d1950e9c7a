#include "App/App.h"

#include "GUI/Frame.h"
#include "GUI/MarkupElement.h"
#include "GUI/Ostrel/E_Manager.h"
#include "GUI/Ostrel/Settings.h"
#include "GUI/Ostrel/UI_BluetoothConnect.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/UI_NewAmbient.h"
#include "GUI/Ostrel/UI_Settings.h"
#include "GUI/Ostrel/UI_Tutorial.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Shell.h"
#include "GUI/Xtra/Sys.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/FileEngine/FileItemContact.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/SystemNavigation.h"
#include "Platform/ThreadPool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSessionManager>

namespace Ostrel {

namespace {

Q_LOGGING_CATEGORY(lcApp, "ostrel.app", QtWarningMsg)

using Corvane::GUI::Frame;
using Corvane::GUI::Shell;
using Corvane::GUI::Ostrel::E_Manager;
using Corvane::GUI::Ostrel::Settings;
using Corvane::GUI::Ostrel::UI_MainPage;
using Corvane::GUI::Ostrel::VM_Ambient;
using Corvane::GUI::Ostrel::VM_Manager;
using Corvane::GUI::Ostrel::VM_Workspace;
using Corvane::GUI::Xtra::Sys;
using Platform::SystemNavigation;

} // namespace

App::App(QObject *parent) : QObject(parent) {
    InitializeComponent();
    RegisterPageTypes();
    // Linux has no suspension: the program's state is saved when it ends, and when the session asks
    // before logging out (the session may end the process without a further word).
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QCoreApplication::aboutToQuit, this, &App::OnExiting);
        connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { OnSuspending(); });
    }
}

App::~App() = default;

void App::InitializeComponent() {
    if (_contentLoaded)
        return;
    _contentLoaded = true;
}

void App::RegisterPageTypes() {
    Frame::Register<UI_MainPage>();
    Frame::Register<Corvane::GUI::Ostrel::UI_Settings>();
    Frame::Register<Corvane::GUI::Ostrel::UI_NewAmbient>();
    Frame::Register<Corvane::GUI::Ostrel::UI_Tutorial>();
    Frame::Register<Corvane::GUI::Ostrel::UI_BluetoothConnect>();
}

Frame *App::RootFrame() const { return m_window ? m_window->RootFrame() : nullptr; }

QCoro::Task<> App::OnLaunched(QString arguments) {
    const QPointer<App> self(this);
    // A missing or damaged settings file leaves the settings as they are.
    Settings::Current().loadXML(Settings::FILENAME);

    const Platform::LocalSettings values = Platform::LocalSettings::root();
    const std::optional<bool> firstLaunch = values.valueAs<bool>(FIRST_LAUNCH);
    if (!firstLaunch || *firstLaunch) {
        // Whether or not a list could be made, this is not tried again.
        Corvane::LIB::FileEngine::FileItemContact::CreateApplicationContactList(std::nullopt);
        values.insert(FIRST_LAUNCH, false);
    }

    if (!m_window) {
        // What a run that did not end in order left in the temporary folder goes first.
        Platform::swallow([] { Platform::Storage::ApplicationData::ClearTemporaryFolder(); });
        m_window = std::make_unique<Shell>(Sys::IsMobile());
        Frame *frame = m_window->RootFrame();
        if (!frame) {
            Fail(QStringLiteral("Failed to create the window"));
            co_return;
        }
        connect(frame, &Frame::Navigated, this,
                [this, frame](const Corvane::GUI::NavigationEventArgs &e) { OnNavigated(frame, &e); });
        connect(frame, &Frame::NavigationFailed, this,
                [this, frame](const Corvane::GUI::NavigationFailedEventArgs &e) {
                    // Nothing may cross into the event loop: the failure ends the program here.
                    try {
                        OnNavigationFailed(frame, e);
                    } catch (const Platform::Exception &error) {
                        Fail(error.message());
                    }
                });

        VM_Workspace *workspace = VM_Workspace::Instance();
        co_await workspace->loadAsync();
        if (!self)
            co_return;
        if (workspace->Count() < 1) {
            workspace->AddAmbient(E_Manager::fmBluetooth, std::nullopt);
            workspace->AddAmbient(E_Manager::fmLocal, std::nullopt);
        }
        connect(&SystemNavigation::GetForCurrentView(), &SystemNavigation::BackRequested, this,
                [this](Platform::BackRequestedEventArgs &e) { OnBackRequested(RootFrame(), &e); });
        OnNavigated(frame, nullptr);
        qCInfo(lcApp, "workspace loaded: %d ambients", int(workspace->Count()));
    } else if (!m_launched) {
        // The first activation is still loading the workspace; it shows the window when done.
        qCInfo(lcApp, "activated while launching");
        co_return;
    }

    Frame *frame = RootFrame();
    if (frame && !frame->Content())
        frame->Navigate<UI_MainPage>(arguments);
    if (!self || !m_window)
        co_return;
    if (QQuickWindow *window = m_window->Window()) {
        // A window already shown is brought to the front (a later start handed over to this one).
        if (window->isVisible())
            window->raise();
        else
            window->show();
        window->requestActivate();
    }
    m_launched = true;
    qCInfo(lcApp, "window activated");
    Q_EMIT launched();
}

void App::OnSuspending() {
    // Before the first launch there is nothing of this run to keep.
    if (!m_window)
        return;
    Frame *frame = RootFrame();
    VM_Workspace *workspace = VM_Workspace::Instance();
    // A workspace that has not finished loading would replace the file with less than it holds.
    if (workspace->IsLoaded())
        Platform::swallow([&] { workspace->save(); });
    if (frame)
        if (auto *page = qobject_cast<UI_MainPage *>(frame->Content()))
            Platform::swallow([&] { page->saveUISettings(); });
    qCInfo(lcApp, "saved");
}

void App::OnExiting() {
    if (m_exited)
        return;
    m_exited = true;
    OnSuspending();
    // A transfer may be blocked reading from a device that does not answer: closing the sockets wakes
    // it (closing is safe from any thread), cancelling stops the rest.
    if (m_window)
        for (VM_Ambient *ambient : VM_Workspace::Instance()->Ambients())
            for (VM_Manager *pane : ambient->Managers())
                if (const VM_Manager::ConnectionPtr &connection = pane->Connection())
                    if (connection->socket())
                        Platform::swallow([&] { connection->socket()->Close(); });
    if (!Platform::ThreadPool::CancelAllAndWait(QDeadlineTimer(QUIT_WAIT_MS)))
        qCWarning(lcApp, "operations still running after %d ms; ending anyway", QUIT_WAIT_MS);
    // The run's temporary copies (contact cards opened on the desktop, among them) end with it.
    Platform::swallow([] { Platform::Storage::ApplicationData::ClearTemporaryFolder(); });
}

void App::OnNavigated(QObject *sender, const Corvane::GUI::NavigationEventArgs *) {
    auto *frame = qobject_cast<Frame *>(sender);
    if (!frame)
        return;
    SystemNavigation::GetForCurrentView().setAppViewBackButtonVisibility(
        Sys::IsMobile() || frame->CanGoBack() ? SystemNavigation::Visibility::Visible
                                              : SystemNavigation::Visibility::Collapsed);
}

void App::OnNavigationFailed(QObject *, const Corvane::GUI::NavigationFailedEventArgs &e) {
    throw Platform::Exception(QStringLiteral("Failed to load Page ") + e.SourcePageType);
}

void App::OnBackRequested(QObject *, Platform::BackRequestedEventArgs *e) {
    if (e && e->Handled)
        return;
    Frame *frame = RootFrame();
    if (!frame || !frame->CanGoBack())
        return;
    if (e)
        e->Handled = true;
    frame->GoBack();
}

void App::Fail(const QString &message) {
    qCritical("%s", qPrintable(message));
    Q_EMIT failed(message);
    QCoreApplication::exit(EXIT_FAILURE);
}

} // namespace Ostrel
