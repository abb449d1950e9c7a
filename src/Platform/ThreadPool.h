#pragma once

#include "Platform/Dispatcher.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>

namespace Platform {

// The pool that runs the blocking steps of background operations. A device that stops answering can
// hold one of its threads for as long as it stays silent, so the pool has room for far more threads
// than cores: later operations never queue behind a blocked one.
class ThreadPool {
public:
    static QThreadPool &Instance();

    // Work that quitting must stop: each registered cancel is called by CancelAll (cancel a token,
    // close a socket). Registration gives an id to remove it by once the work is over.
    static quint64 RegisterCancel(std::function<void()> cancel);
    static void Unregister(quint64 id);
    // Calls every registered cancel, then waits at most until the deadline for the pool's threads to
    // finish; true when they all did.
    static bool CancelAllAndWait(QDeadlineTimer deadline);

    // Runs fn on the pool, awaited by name:
    //     auto job = Platform::ThreadPool::Run([x] { return work(x); });
    //     auto result = co_await job;
    // The awaiting coroutine resumes on the UI thread through the dispatcher, at normal priority, the
    // queue progress records take; so the resumption never overtakes a record fn posted. fn's error
    // is raised again at the await.
    // Why by name: g++ 12 destroys the captures of a lambda built inside a co_await expression twice
    // (co_await Run([x] {...}) frees x twice), so a job cannot be awaited where it is made.
    template <typename F>
    static auto Run(F fn);
};

// A call of fn on the pool, started when awaited. It is awaited as a named object only (co_await
// job): the temporaries of the statement that made it are gone by then.
template <typename T>
class [[nodiscard]] PoolJob {
public:
    explicit PoolJob(std::function<T()> fn) : m_fn(std::move(fn)) {}
    PoolJob(const PoolJob &) = delete;
    PoolJob &operator=(const PoolJob &) = delete;

    // What a co_await holds: g++ copies the awaiter into the coroutine's frame, even one given by
    // reference, so it is a pointer to the job rather than the job itself.
    class Awaiter {
    public:
        explicit Awaiter(PoolJob &job) : m_job(&job) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { m_job->start(waiter); }
        T await_resume() { return m_job->result(); }

    private:
        PoolJob *m_job;
    };
    Awaiter operator co_await() & { return Awaiter(*this); }
    // Name the job first: auto job = ThreadPool::Run(...); co_await job; (see ThreadPool::Run).
    Awaiter operator co_await() && = delete;

private:
    void start(std::coroutine_handle<> waiter) {
        ThreadPool::Instance().start([this, waiter] {
            try {
                if constexpr (std::is_void_v<T>) {
                    m_fn();
                } else {
                    m_value.emplace(m_fn());
                }
            } catch (...) {
                m_error = std::current_exception();
            }
            Dispatcher::RunAsync(Dispatcher::Priority::Normal, [waiter] { waiter.resume(); });
        });
    }
    T result() {
        if (m_error) std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>) return std::move(*m_value);
    }

    std::function<T()> m_fn;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_value{};
    std::exception_ptr m_error;
};

template <typename F>
auto ThreadPool::Run(F fn) {
    using T = std::invoke_result_t<F>;
    return PoolJob<T>(std::function<T()>(std::move(fn)));
}

} // namespace Platform
