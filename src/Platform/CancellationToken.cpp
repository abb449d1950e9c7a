/*
 * Runs each cancellation callback at most once and lets its owner unregister it at any moment.
 * Tokens and registrations share one state, whose mutex guards the callback map, the running id
 * and the runner thread, while the callbacks themselves run unlocked. Registering goes through
 * add(), cancelling empties the map in order of registration, and disposing calls remove(), which
 * may block until a running callback ends.
 */
#include "Platform/CancellationToken.h"

#include "Platform/Errors.h"

namespace Platform {

void CancellationState::cancel() noexcept {
    std::unique_lock lock(m_mutex);
    if (m_cancelled.load(std::memory_order_relaxed))
        return;
    m_cancelled.store(true, std::memory_order_release);
    m_runner = std::this_thread::get_id();
    // One at a time and unlocked, so a callback may register, unregister or cancel itself.
    while (!m_callbacks.empty()) {
        auto first = m_callbacks.begin();
        // Set in the same locked step that takes the callback out of the map, so remove() finds a
        // callback that has yet to finish in one place or the other.
        m_running = first->first;
        std::function<void()> callback = std::move(first->second);
        m_callbacks.erase(first);
        lock.unlock();
        swallow(callback);
        lock.lock();
        m_running = 0;
        m_callbackDone.notify_all();
    }
}

uint64_t CancellationState::add(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        // Checked under the mutex that cancel() holds when it sets the flag: the callback is
        // either stored before the map is emptied or run below, so none is missed.
        if (!m_cancelled.load(std::memory_order_relaxed)) {
            const uint64_t id = m_nextId++;
            m_callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    swallow(callback);
    return 0;
}

void CancellationState::remove(uint64_t id) noexcept {
    std::unique_lock lock(m_mutex);
    if (m_callbacks.erase(id) != 0)
        return;
    // Running elsewhere: wait for it to return. Running here: this is the callback unregistering
    // itself, which must not wait for its own end.
    if (m_runner != std::this_thread::get_id())
        m_callbackDone.wait(lock, [&] { return m_running != id; });
}

CancellationTokenRegistration &CancellationTokenRegistration::operator=(CancellationTokenRegistration &&other) noexcept {
    if (this != &other) {
        // Gives up the callback held so far, which may wait for it to finish, before taking over
        // the other's.
        Dispose();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() noexcept {
    if (m_state && m_id != 0)
        m_state->remove(m_id);
    m_state.reset();
    m_id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceledException(QStringLiteral("The operation was canceled."));
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state || !callback)
        return {};
    const uint64_t id = m_state->add(std::move(callback));
    if (id == 0)
        return {};
    return CancellationTokenRegistration(m_state, id);
}

} // namespace Platform
