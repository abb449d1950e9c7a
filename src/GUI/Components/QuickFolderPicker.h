#pragma once

#include "Platform/Storage/FolderPicker.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

namespace Corvane::GUI::Components {

// The window's folder picker: the desktop's folder dialog (Qt Quick's own where the desktop offers
// none) over the window, one at a time, starting in the user's home folder. It installs itself as the program's picker while it lives.
// A pick asked for while another is open is answered with nothing.
class QuickFolderPicker : public QObject, public Platform::Storage::FolderPicker {
    Q_OBJECT
public:
    QuickFolderPicker(QQmlEngine *engine, QQuickWindow *window, QObject *parent = nullptr);
    ~QuickFolderPicker() override;

    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> PickSingleFolderAsync(QStringList fileTypeFilter) override;

    // The dialog open now; null when none.
    QObject *OpenDialog() const { return m_dialog; }

    // What the dialog forwards: the folder chosen, or an empty address when it was cancelled.
    Q_INVOKABLE void Done(const QUrl &folder);

Q_SIGNALS:
    void finished(const QUrl &folder);

private:
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_dialog;
};

} // namespace Corvane::GUI::Components
