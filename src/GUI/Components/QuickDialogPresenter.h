#pragma once

#include "GUI/Components/DialogPresenter.h"
#include "GUI/Components/DialogRequest.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace Corvane::GUI::Components {

// Shows the dialog queue's requests in the window: one modal QML Dialog per request, over the whole
// window (its overlay), with one footer button per command. Enter chooses the default command,
// Escape and the back key close the dialog as its cancel. A content dialog's markup is shown inside
// the Dialog and handed back to its owner when it closes.
class QuickDialogPresenter : public QObject, public DialogPresenter {
    Q_OBJECT
public:
    QuickDialogPresenter(QQmlEngine *engine, QQuickWindow *window, QObject *parent = nullptr);
    ~QuickDialogPresenter() override;

    void Present(const std::shared_ptr<DialogRequest> &request) override;
    void Dismiss(const std::shared_ptr<DialogRequest> &request) override;

    // The Dialog being shown; null when none.
    QObject *OpenView() const { return m_view; }

    // What the Dialog forwards: the footer button at index was clicked; the Dialog closed by itself.
    Q_INVOKABLE void Choose(QObject *view, int index);
    Q_INVOKABLE void ViewClosed(QObject *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *createView(const DialogRequest &request);
    void choose(int index);
    void finish(const DialogResult &result);
    void releaseView();

    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QQmlComponent *m_messageView = nullptr;
    QQmlComponent *m_contentView = nullptr;
    std::shared_ptr<DialogRequest> m_request;
    QPointer<QObject> m_view;
    QPointer<QQuickItem> m_body;
    QList<QMetaObject::Connection> m_bodyLinks;
};

} // namespace Corvane::GUI::Components
