/*
 * Turns each request into a QML dialog and reports its outcome to DialogService. Present builds
 * and opens a view; button clicks, Enter, Dismiss, a view closing by itself and a destroyed
 * content object all end in finish, which takes the view down and then completes the request.
 * m_request and m_view describe the one dialog being shown, and callbacks are checked against them
 * so that late ones do nothing.
 */
#include "GUI/Components/QuickDialogPresenter.h"

#include "GUI/Components/ContentDialog.h"
#include "GUI/Components/DialogService.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace Corvane::GUI::Components {

namespace {

QQmlComponent *viewComponent(QQmlEngine *engine, const char *file, QObject *parent) {
    auto *component =
        new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/Corvane/GUI/Components/") + QLatin1String(file)),
                          QQmlComponent::PreferSynchronous, parent);
    // A broken component is still returned; createView tests isReady and the request is then
    // cancelled instead of shown.
    if (component->isError())
        qWarning("QuickDialogPresenter: %s", qPrintable(component->errorString()));
    return component;
}

} // namespace

QuickDialogPresenter::QuickDialogPresenter(QQmlEngine *engine, QQuickWindow *window, QObject *parent)
    : QObject(parent), m_engine(engine), m_window(window) {
    m_messageView = viewComponent(engine, "MessageDialogView.qml", this);
    m_contentView = viewComponent(engine, "ContentDialogView.qml", this);
    // Before the window's own filters, as the back keys are.
    QCoreApplication::instance()->installEventFilter(this);
}

QuickDialogPresenter::~QuickDialogPresenter() {
    // Withdrawn before the open request is finished: completing it makes the service show the next
    // one, which must not be presented on an object being destroyed. Without a presenter the
    // service cancels the requests still queued.
    if (DialogService::Instance().Presenter() == this)
        DialogService::Instance().SetPresenter(nullptr);
    if (m_request)
        finish(m_request->CancelResult());
    releaseView();
}

// Builds the view for a request without opening it. It returns null when the window is gone, the
// component did not load, or a content request has no dialog object with a root item; Present
// turns that into a cancel.
QObject *QuickDialogPresenter::createView(const DialogRequest &request) {
    const bool content = request.kind == DialogRequest::Kind::Content;
    QQmlComponent *component = content ? m_contentView : m_messageView;
    if (!m_window || !component || !component->isReady())
        return nullptr;
    auto *dialog = qobject_cast<ContentDialog *>(request.dialog);
    if (content && (!dialog || !dialog->Root()))
        return nullptr;

    QVariantList commands;
    for (const DialogCommand &command : request.commands)
        commands << QVariantMap{{QStringLiteral("label"), command.label}, {QStringLiteral("id"), command.id}};
    // Initial properties are set before the component completes, so its bindings see these values
    // from the start.
    QVariantMap properties{{QStringLiteral("presenter"), QVariant::fromValue<QObject *>(this)},
                           // The popup places itself in the window's overlay, above everything else.
                           {QStringLiteral("parent"), QVariant::fromValue(m_window->contentItem())},
                           {QStringLiteral("title"), request.title},
                           {QStringLiteral("commands"), commands},
                           {QStringLiteral("defaultIndex"), request.defaultIndex}};
    if (content)
        properties.insert(QStringLiteral("dialog"), QVariant::fromValue<QObject *>(dialog));
    else
        properties.insert(QStringLiteral("text"), request.content);

    QObject *view = component->createWithInitialProperties(properties);
    if (!view) {
        qWarning("QuickDialogPresenter: %s", qPrintable(component->errorString()));
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from deleting the view; releaseView decides when it
    // goes.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setParent(this);

    if (content) {
        // The markup belongs to its dialog object: shown inside the Dialog, sized by it, given back on close.
        auto *host = view->property("contentItem").value<QQuickItem *>();
        QQuickItem *body = dialog->Root();
        if (!host) {
            // The view was never opened and nothing is connected to it yet, so it can be deleted
            // directly.
            delete view;
            return nullptr;
        }
        body->setParentItem(host);
        body->setFocus(true);
        // Width flows from host to body and height from body to host. The first values are copied
        // by hand because the signals below report only later changes.
        body->setWidth(host->width());
        host->setImplicitHeight(body->implicitHeight());
        m_bodyLinks << connect(host, &QQuickItem::widthChanged, body, [host, body] { body->setWidth(host->width()); })
                    << connect(body, &QQuickItem::implicitHeightChanged, host,
                               [host, body] { host->setImplicitHeight(body->implicitHeight()); });
        m_body = body;
        // A dialog object that goes away while shown closes its dialog as cancelled.
        m_bodyLinks << connect(dialog, &QObject::destroyed, this, [this] {
            if (m_request)
                finish(m_request->CancelResult());
        });
    }
    return view;
}

void QuickDialogPresenter::Present(const std::shared_ptr<DialogRequest> &request) {
    if (!request)
        return;
    // Set before the view is built, because finish completes whatever m_request holds, also on the
    // failure path.
    m_request = request;
    m_view = createView(*request);
    if (!m_view) {
        // Nothing can be shown: the request is closed as its cancel, so the queue goes on.
        finish(request->CancelResult());
        return;
    }
    QMetaObject::invokeMethod(m_view, "open");
}

void QuickDialogPresenter::Dismiss(const std::shared_ptr<DialogRequest> &request) {
    if (request && request == m_request)
        finish(request->CancelResult());
}

void QuickDialogPresenter::Choose(QObject *view, int index) {
    // A closed view lives on until its deferred deletion; comparing it with m_view keeps a late
    // click from answering the next request.
    if (view && view == m_view)
        choose(index);
}

void QuickDialogPresenter::choose(int index) {
    if (!m_request)
        return;
    // When ResultFor gives no result for the index, the dialog stays open.
    if (const std::optional<DialogResult> result = ContentDialog::ResultFor(*m_request, index))
        finish(*result);
}

void QuickDialogPresenter::ViewClosed(QObject *view) {
    // The Dialog closed by itself (its own Escape handling): that is its cancel.
    if (m_request && view && view == m_view)
        finish(m_request->CancelResult());
}

void QuickDialogPresenter::finish(const DialogResult &result) {
    // The members are emptied and the view released before Complete runs: it can call Present
    // again from within, and clearing them afterwards would tear down the new dialog.
    std::shared_ptr<DialogRequest> request = std::move(m_request);
    m_request.reset();
    releaseView();
    // Completing may present the next request at once.
    if (request)
        DialogService::Instance().Complete(request.get(), result);
}

void QuickDialogPresenter::releaseView() {
    for (const QMetaObject::Connection &link : std::as_const(m_bodyLinks))
        disconnect(link);
    m_bodyLinks.clear();
    // Detached before the view closes. This changes only the visual parent; the body still belongs
    // to its dialog object.
    if (m_body)
        m_body->setParentItem(nullptr);
    m_body = nullptr;
    if (QObject *view = m_view) {
        m_view = nullptr;
        QMetaObject::invokeMethod(view, "close");
        // The view may be the sender of the click being handled: it goes once that has returned.
        view->deleteLater();
    }
}

bool QuickDialogPresenter::eventFilter(QObject *watched, QEvent *event) {
    // The filter is installed on the application and sees events of other objects too, so only key
    // presses sent to this window while a dialog is shown are taken.
    if (watched == m_window && event->type() == QEvent::KeyPress && m_request && m_view) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_request->defaultIndex);
            // The key is consumed even if the default command gave no result, so it does not reach
            // the content behind.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Corvane::GUI::Components
