// What the compiler makes of the temporaries of a co_await expression, shape by shape, and the pool's
// jobs, which for that reason can be awaited only by name.
#include "Platform/ThreadPool.h"

#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>

namespace {

// Counts its constructions (copies and moves too) and destructions: more destructions than
// constructions is an object destroyed twice. It holds nothing on the heap, so a second destruction
// is only counted, where a QString or a shared_ptr would be freed twice.
struct Counted {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> gone{0};
    int value = 1;
    Counted() { ++made; }
    Counted(int v) : value(v) { ++made; } // implicit, as a QString is made from a text
    Counted(const Counted &other) : value(other.value) { ++made; }
    Counted(Counted &&other) noexcept : value(other.value) { ++made; }
    ~Counted() { ++gone; }
};
struct Holder { // an aggregate
    Counted counted;
};
Counted make() { return Counted(2); }

// Every awaited coroutine really suspends before it ends.
QCoro::Task<> suspend() { co_await QCoro::sleepFor(std::chrono::milliseconds(1)); }
QCoro::Task<int> takes(Counted counted = {}) {
    co_await suspend();
    co_return counted.value;
}
QCoro::Task<int> takesHolder(Holder holder) {
    co_await suspend();
    co_return holder.counted.value;
}
template <class F>
QCoro::Task<int> calls(F f) {
    co_await suspend();
    co_return f();
}
QCoro::Task<int> callsFunction(std::function<int()> f) {
    co_await suspend();
    co_return f();
}
// An awaiter that is an aggregate.
struct Later {
    Counted counted;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { QTimer::singleShot(1, [waiter] { waiter.resume(); }); }
    int await_resume() const { return counted.value; }
};

// One shape each, with what g++ 12.2 (this project's compiler) does with it.
struct Shape {
    const char *name;
    QCoro::Task<> (*run)();
    bool destroyedTwice;
};
const Shape SHAPES[] = {
    {"named task", []() -> QCoro::Task<> {
         const Counted c;
         auto task = calls([c] { return c.value; });
         co_await std::move(task);
     }, false},
    {"named pool job", []() -> QCoro::Task<> {
         const Counted c;
         auto job = Platform::ThreadPool::Run([c] { return c.value; });
         co_await job;
     }, false},
    {"constructor call (QString(...), QVariant())", []() -> QCoro::Task<> { co_await takes(Counted(3)); }, false},
    {"implicit conversion (a text for a QString)", []() -> QCoro::Task<> { co_await takes(3); }, false},
    {"function result (QVariant::fromValue)", []() -> QCoro::Task<> { co_await takes(make()); }, false},
    {"default argument (QVariantList parms = {})", []() -> QCoro::Task<> { co_await takes(); }, false},
    {"copy of a named value", []() -> QCoro::Task<> {
         const Counted c;
         co_await takes(c);
     }, false},
    {"lambda with captures", []() -> QCoro::Task<> {
         const Counted c;
         co_await calls([c] { return c.value; });
     }, true},
    {"lambda for a std::function", []() -> QCoro::Task<> {
         const Counted c;
         co_await callsFunction([c] { return c.value; });
     }, true},
    {"lambda called in place", []() -> QCoro::Task<> {
         const Counted c;
         co_await takes([c] { return c; }());
     }, true},
    {"braced aggregate argument", []() -> QCoro::Task<> { co_await takesHolder(Holder{Counted(3)}); }, true},
    {"braced aggregate awaiter", []() -> QCoro::Task<> { co_await Later{Counted(3)}; }, true},
};

// A pool job is awaited by name only, so co_await Run([x] {...}) does not compile.
template <typename Job>
concept Awaitable = requires(Job &&job) { std::forward<Job>(job).operator co_await(); };
static_assert(Awaitable<Platform::PoolJob<int> &>);
static_assert(!Awaitable<Platform::PoolJob<int>>);

} // namespace

class ThreadPoolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void temporariesOfAnAwait_data() {
        QTest::addColumn<int>("shape");
        for (int i = 0; i < int(std::size(SHAPES)); ++i)
            QTest::newRow(SHAPES[i].name) << i;
    }
    void temporariesOfAnAwait() {
        QFETCH(int, shape);
        Counted::made = 0;
        Counted::gone = 0;
        QCoro::waitFor(SHAPES[shape].run());
        QVERIFY(Counted::made > 0);
        // The code never has these shapes; it names the task or job first. A compiler that destroys
        // them once makes these rows pass unexpectedly, which fails the test: the rule may go then.
        if (SHAPES[shape].destroyedTwice)
            QEXPECT_FAIL("", "g++ 12 destroys the captures or members of a braced temporary of a co_await twice",
                         Continue);
        QCOMPARE(Counted::gone.load(), Counted::made.load());
    }
};

QTEST_GUILESS_MAIN(ThreadPoolTest)
#include "ThreadPool_test.moc"
