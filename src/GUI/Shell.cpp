#include "GUI/Shell.h"

#include "GUI/AccessibleControl.h"
#include "GUI/Components/DialogService.h"
#include "GUI/Components/QuickDialogPresenter.h"
#include "GUI/Components/QuickFolderPicker.h"
#include "GUI/Controls/ControlTypes.h"
#include "GUI/Converters/Converters.h"
#include "GUI/DisplayInformation.h"
#include "GUI/Frame.h"
#include "GUI/MarkupElement.h"
#include "GUI/Xtra/ModalState.h"
#include "GUI/Xtra/Strings.h"
#include "GUI/Xtra/Theme.h"
#include "Platform/SystemNavigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace Corvane::GUI {

namespace {

const QUrl SHELL_MARKUP(QStringLiteral("qrc:/Corvane/GUI/Shell.qml"));

// The explicit Alt+Left test covers platforms whose standard Back shortcut is something else; it
// wants Alt alone, so Alt+Shift+Left does not pass that test.
bool isBackKey(const QKeyEvent *key) {
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back || key->matches(QKeySequence::Back) ||
           (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
}

// The types every markup may import.
void registerTypes() {
    // The static initialiser runs once per process, so creating another shell does not register
    // the types again.
    static const bool registered = [] {
        qmlRegisterSingletonType<Converters::Converters>(
            "Corvane.GUI.Converters", 1, 0, "Converters",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new Converters::Converters; });
        Controls::ControlTypes::Register();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void Shell::UseStyle() {
    // Qt wants the style chosen before any Controls markup loads, so this has to run early; a
    // style already in place is not set again.
    if (QQuickStyle::name() != QLatin1String("Universal"))
        QQuickStyle::setStyle(QStringLiteral("Universal"));
}

Shell::Shell(bool mobile, QObject *parent) : QObject(parent), m_title(QStringLiteral("Ostrel")) {
    UseStyle();
    registerTypes();
    m_engine = std::make_unique<QQmlEngine>();
    // Qt's own dialogs (the folder dialog) come in one file per style, chosen by file selector: without
    // one the engine takes the unstyled files, which do not follow the window's look.
    new QQmlFileSelector(m_engine.get(), m_engine.get());
    m_theme = new Xtra::Theme(mobile, m_engine.get());
    m_engine->rootContext()->setContextProperty(QStringLiteral("Theme"), m_theme);
    m_engine->rootContext()->setContextProperty(QStringLiteral("Strings"), new Xtra::Strings(m_engine.get()));
    auto *modal = new Xtra::ModalState(m_engine.get());
    m_engine->rootContext()->setContextProperty(QStringLiteral("Modal"), modal);
    MarkupElement::SetEngine(m_engine.get());

    QQmlComponent component(m_engine.get(), SHELL_MARKUP);
    QObject *created =
        component.createWithInitialProperties({{QStringLiteral("shell"), QVariant::fromValue<QObject *>(this)}});
    m_window = qobject_cast<QQuickWindow *>(created);
    if (!m_window) {
        delete created;
        qWarning("Shell: %s", qPrintable(component.errorString()));
        return;
    }
    QQmlEngine::setObjectOwnership(m_window, QQmlEngine::CppOwnership);
    modal->setWindow(m_window);
    // Screen readers learn which of the window's buttons can be used.
    AccessibleControl::Install();
    m_display = new DisplayInformation(m_window, this);
    // Before the window's own filters: an open popup filters the window's mouse presses itself.
    QCoreApplication::instance()->installEventFilter(this);

    m_frame = std::make_unique<GUI::Frame>(m_window->findChild<QQuickItem *>(QStringLiteral("RootStack")));
    m_presenter = std::make_unique<Components::QuickDialogPresenter>(m_engine.get(), m_window);
    Components::DialogService::Instance().SetPresenter(m_presenter.get());
    m_folderPicker = std::make_unique<Components::QuickFolderPicker>(m_engine.get(), m_window);

    connect(&Platform::SystemNavigation::GetForCurrentView(),
            &Platform::SystemNavigation::appViewBackButtonVisibilityChanged, this, &Shell::backButtonVisibleChanged);
}

Shell::~Shell() {
    // The presenter closes what it shows; the pages go before the window holding their items, the
    // window before the engine.
    m_presenter.reset();
    m_folderPicker.reset();
    m_frame.reset();
    delete m_window;
    // Another shell may have set its own engine since; that one is left in place.
    if (MarkupElement::Engine() == m_engine.get())
        MarkupElement::SetEngine(nullptr);
    m_engine.reset();
}

bool Shell::BackButtonVisible() const {
    return Platform::SystemNavigation::GetForCurrentView().AppViewBackButtonVisibility() ==
           Platform::SystemNavigation::Visibility::Visible;
}

void Shell::setTitle(const QString &value) {
    if (m_title == value)
        return;
    m_title = value;
    Q_EMIT titleChanged();
}

bool Shell::RequestBack() {
    if (Components::DialogService::Instance().DismissOpen())
        return true;
    try {
        return Platform::SystemNavigation::GetForCurrentView().RequestBack();
    } catch (...) {
        // A subscriber that fails has not handled the request; nothing crosses into the event loop.
        return false;
    }
}

// The filter sees events for other objects too, so only those aimed at the window are examined. A
// back key nobody used goes on to normal handling, while the mouse's back button is swallowed
// whatever RequestBack returns.
bool Shell::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        if (event->type() == QEvent::KeyPress && isBackKey(static_cast<QKeyEvent *>(event))) {
            if (RequestBack())
                return true;
        } else if (event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            RequestBack();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Corvane::GUI
