/*
 * Offers a QML folder dialog as an awaitable pick. PickSingleFolderAsync creates and opens the
 * dialog, then waits for the finished signal, which Done emits with the dialog's answer and the
 * destructor emits with an empty address. A non-null m_dialog marks a pick in progress, and an
 * absent choice is returned as a null pointer.
 */
#include "GUI/Components/QuickFolderPicker.h"

#include "Platform/Errors.h"
#include "Platform/Storage/StorageFolder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <QCoro/QCoroSignal>

namespace Corvane::GUI::Components {

namespace {

const QUrl MARKUP(QStringLiteral("qrc:/Corvane/GUI/Components/QuickFolderPicker.qml"));

} // namespace

QuickFolderPicker::QuickFolderPicker(QQmlEngine *engine, QQuickWindow *window, QObject *parent)
    : QObject(parent), m_engine(engine), m_window(window) {
    SetImplementation(this);
}

QuickFolderPicker::~QuickFolderPicker() {
    // Another picker may have been installed since; that one is left in place.
    if (Implementation() == this)
        SetImplementation(nullptr);
    // A pick still waiting ends with nothing chosen.
    if (m_dialog)
        Q_EMIT finished(QUrl());
    delete m_dialog;
}

void QuickFolderPicker::Done(const QUrl &folder) { Q_EMIT finished(folder); }

QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> QuickFolderPicker::PickSingleFolderAsync(QStringList) {
    if (m_dialog || !m_engine || !m_window)
        co_return std::shared_ptr<Platform::Storage::StorageFolder>();
    QQmlComponent component(m_engine, MARKUP, QQmlComponent::PreferSynchronous);
    QObject *dialog = component.isReady()
                          ? component.createWithInitialProperties(
                                {{QStringLiteral("picker"), QVariant::fromValue<QObject *>(this)},
                                 {QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(m_window.data())},
                                 {QStringLiteral("currentFolder"), QUrl::fromLocalFile(QDir::homePath())}})
                          : nullptr;
    if (!dialog) {
        qWarning("QuickFolderPicker: %s", qPrintable(component.errorString()));
        co_return std::shared_ptr<Platform::Storage::StorageFolder>();
    }
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    // Stored before opening, so a second pick requested from here on is refused by the check at
    // the top.
    m_dialog = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    // The picker can be destroyed during the wait. This guard turns null then, and no member may
    // be touched before it has been checked.
    const QPointer<QuickFolderPicker> self(this);
    const QUrl folder = co_await qCoro(this, &QuickFolderPicker::finished);
    if (!self)
        co_return std::shared_ptr<Platform::Storage::StorageFolder>();
    if (QObject *done = m_dialog.data()) {
        m_dialog = nullptr;
        // Deferred because the dialog may still be running the handler that called Done.
        done->deleteLater();
    }
    // One test covers both a cancelled pick, whose empty address is not a local file, and a folder
    // at a non-local address.
    if (!folder.isLocalFile())
        co_return std::shared_ptr<Platform::Storage::StorageFolder>();
    std::shared_ptr<Platform::Storage::StorageFolder> picked;
    // A folder that went away meanwhile is no choice.
    Platform::swallow([&] { picked = Platform::Storage::StorageFolder::GetFolderFromPath(folder.toLocalFile()); });
    co_return picked;
}

} // namespace Corvane::GUI::Components
