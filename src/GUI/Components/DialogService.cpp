/*
 * Serves dialog requests strictly one at a time. Post appends to m_queue, ShowNext moves the front
 * into m_current and hands it to the presenter, and Complete stores the answer, empties m_current
 * and calls ShowNext for the next one. A coroutine waiting through Ask is woken by Complete, so a
 * shown request has to reach Complete before the queue can move.
 */
#include "GUI/Components/DialogService.h"

#include "GUI/Components/DialogPresenter.h"
#include "Platform/Dispatcher.h"

namespace Corvane::GUI::Components {

DialogResult DialogRequest::CancelResult() const {
    DialogResult r;
    r.accepted = false;
    if (!commands.isEmpty()) {
        // With two commands, a cancelIndex of 1 yields the second id, while -1 or 2 is out of
        // range and falls back to the first.
        const int index = cancelIndex >= 0 && cancelIndex < commands.size() ? cancelIndex : 0;
        r.commandId = commands[index].id;
    }
    return r;
}

DialogService &DialogService::Instance() {
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static DialogService *service = new DialogService;
    return *service;
}

void DialogService::SetPresenter(DialogPresenter *presenter) {
    m_presenter = presenter;
    if (!m_current) ShowNext();
}

void DialogService::Post(std::shared_ptr<DialogRequest> request) {
    if (!request) return;
    m_queue.push_back(std::move(request));
    if (!m_current) ShowNext();
}

void DialogService::Awaiter::await_suspend(std::coroutine_handle<> waiter) { m_request->m_waiter = waiter; }

DialogService::Awaiter DialogService::Ask(std::shared_ptr<DialogRequest> request) {
    // Post can finish the request before it returns, as it does without a presenter; await_ready
    // then sees m_finished and the caller goes on without suspending.
    Post(request);
    return Awaiter(std::move(request));
}

void DialogService::ShowNext() {
    // A presenter may complete a request inside Present (the headless one does); the loop below
    // then shows the next without recursing.
    if (m_showing) return;
    m_showing = true;
    while (!m_current && !m_queue.empty()) {
        m_current = m_queue.front();
        m_queue.pop_front();
        Q_EMIT isOpenChanged();
        Q_EMIT PropertyChanged(QStringLiteral("IsOpen"));
        if (m_presenter) {
            // Complete empties m_current, so this copy keeps the request alive and lets the
            // handler below tell whether the failed request is still the current one.
            std::shared_ptr<DialogRequest> shown = m_current;
            try {
                m_presenter->Present(shown);
            } catch (...) {
                if (m_current == shown) Complete(shown.get(), shown->CancelResult());
            }
        } else {
            Complete(m_current.get(), m_current->CancelResult());
        }
    }
    m_showing = false;
}

void DialogService::Complete(const DialogRequest *request, const DialogResult &result) {
    // A repeated or late answer, for a request that is no longer current, is dropped here.
    if (!request || !m_current || m_current.get() != request) return;
    std::shared_ptr<DialogRequest> done = std::move(m_current);
    m_current.reset();
    done->m_result = result;
    done->m_finished = true;
    Q_EMIT isOpenChanged();
    Q_EMIT PropertyChanged(QStringLiteral("IsOpen"));
    // The waiter resumes from the event loop, never inside the presenter's own call stack.
    if (std::coroutine_handle<> waiter = std::exchange(done->m_waiter, nullptr))
        Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, [waiter, done] { waiter.resume(); });
    ShowNext();
}

bool DialogService::DismissOpen() {
    if (!m_current) return false;
    std::shared_ptr<DialogRequest> open = m_current;
    if (m_presenter) m_presenter->Dismiss(open);
    // The presenter may have completed the request inside Dismiss, and m_current may already be
    // the next one, which must stay open.
    if (m_current == open) Complete(open.get(), open->CancelResult());
    return true;
}

} // namespace Corvane::GUI::Components
