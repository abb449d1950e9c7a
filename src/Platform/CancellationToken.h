#pragma once

#include <atomic>
#include <memory>

namespace Platform {

class CancellationTokenSource;

// A copyable view of a cancellation flag. A default-constructed token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const noexcept { return m_flag && m_flag->load(std::memory_order_acquire); }
    bool CanBeCanceled() const noexcept { return m_flag != nullptr; }
    // Raises the operation-cancelled error when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> m_flag;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}

    void Cancel() noexcept { m_flag->store(true, std::memory_order_release); }
    bool IsCancellationRequested() const noexcept { return m_flag->load(std::memory_order_acquire); }
    CancellationToken Token() const { return CancellationToken(m_flag); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace Platform
