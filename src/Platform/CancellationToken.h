#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform {

class CancellationTokenSource;
class CancellationTokenRegistration;

// What a source and its tokens share: the flag, and the callbacks to run when it is set.
class CancellationState {
public:
    bool IsCancellationRequested() const noexcept { return m_cancelled.load(std::memory_order_acquire); }

private:
    friend class CancellationToken;
    friend class CancellationTokenSource;
    friend class CancellationTokenRegistration;

    void cancel() noexcept;
    // Gives the callback's id, or 0 when cancellation was requested already (the callback has then run).
    uint64_t add(std::function<void()> callback);
    void remove(uint64_t id) noexcept;

    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_callbackDone;
    std::map<uint64_t, std::function<void()>> m_callbacks;
    uint64_t m_nextId = 1;
    uint64_t m_running = 0; // the callback being run by cancel(), 0 for none
    std::thread::id m_runner;
};

// A callback registered on a token. Destroying or disposing it unregisters the callback; when the
// callback is running on another thread at that moment, it waits until the callback has returned,
// so whatever the callback uses may be released right after. Move-only.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    ~CancellationTokenRegistration() { Dispose(); }
    CancellationTokenRegistration(CancellationTokenRegistration &&other) noexcept
        : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}
    CancellationTokenRegistration &operator=(CancellationTokenRegistration &&other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration &) = delete;
    CancellationTokenRegistration &operator=(const CancellationTokenRegistration &) = delete;

    // Idempotent.
    void Dispose() noexcept;

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::shared_ptr<CancellationState> state, uint64_t id) : m_state(std::move(state)), m_id(id) {}

    std::shared_ptr<CancellationState> m_state;
    uint64_t m_id = 0;
};

// A copyable view of a cancellation flag. A default-constructed token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const noexcept { return m_state && m_state->IsCancellationRequested(); }
    bool CanBeCanceled() const noexcept { return m_state != nullptr; }
    // Raises the operation-cancelled error when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs callback once when cancellation is requested, on the thread that requests it; at once, on
    // this thread, when it was requested already. A token that can never be cancelled never runs it.
    // Errors the callback raises are swallowed. Safe from any thread.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<CancellationState> state) : m_state(std::move(state)) {}
    std::shared_ptr<CancellationState> m_state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : m_state(std::make_shared<CancellationState>()) {}

    // Sets the flag, then runs the registered callbacks on this thread before returning. Idempotent.
    void Cancel() noexcept { m_state->cancel(); }
    bool IsCancellationRequested() const noexcept { return m_state->IsCancellationRequested(); }
    CancellationToken Token() const { return CancellationToken(m_state); }

private:
    std::shared_ptr<CancellationState> m_state;
};

} // namespace Platform
