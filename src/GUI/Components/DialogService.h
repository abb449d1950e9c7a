#pragma once

#include "GUI/Components/DialogRequest.h"

#include <QObject>

#include <deque>
#include <memory>

namespace Corvane::GUI::Components {

class DialogPresenter;

// The one queue every dialog of the program goes through: requests are shown one after another, in
// the order asked, so two failures at once or a notice during a question never open two dialogs.
// Lives on the UI thread.
class DialogService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsOpen READ IsOpen NOTIFY isOpenChanged)
public:
    static DialogService &Instance();

    // The presenter shows the requests; without one a request is answered at once as dismissed.
    // Not owned; the caller clears it before destroying it.
    void SetPresenter(DialogPresenter *presenter);
    DialogPresenter *Presenter() const { return m_presenter; }

    // Queues the request without waiting for its answer.
    void Post(std::shared_ptr<DialogRequest> request);

    // Queues the request; co_await gives its result once it has been closed.
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<DialogRequest> request) : m_request(std::move(request)) {}
        bool await_ready() const noexcept { return m_request->m_finished; }
        void await_suspend(std::coroutine_handle<> waiter);
        DialogResult await_resume() const noexcept { return m_request->m_result; }

    private:
        std::shared_ptr<DialogRequest> m_request;
    };
    Awaiter Ask(std::shared_ptr<DialogRequest> request);

    // Called by the presenter when the request it shows has been closed.
    void Complete(const DialogRequest *request, const DialogResult &result);

    bool IsOpen() const { return m_current != nullptr; }
    std::shared_ptr<DialogRequest> Current() const { return m_current; }
    // Closes the open dialog as its cancel; true when there was one (the back key stops there).
    bool DismissOpen();

Q_SIGNALS:
    void isOpenChanged();
    void PropertyChanged(const QString &name);

private:
    DialogService() = default;
    void ShowNext();

    DialogPresenter *m_presenter = nullptr;
    std::deque<std::shared_ptr<DialogRequest>> m_queue;
    std::shared_ptr<DialogRequest> m_current;
    bool m_showing = false;
};

} // namespace Corvane::GUI::Components
