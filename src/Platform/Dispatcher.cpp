/*
 * Carries callables from other threads to the application object's thread as posted Qt events.
 * Both RunAsync overloads go through post, which wraps the callable in a CallEvent and queues it
 * to one shared Receiver living on that thread. The Receiver runs it when the event loop delivers
 * the event. Without an application object, post drops the work.
 */
#include "Platform/Dispatcher.h"

#include "Platform/Errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace Platform {

namespace {

class CallEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const int t = QEvent::registerEventType();
        return static_cast<QEvent::Type>(t);
    }
    CallEvent(std::function<void()> fn, const QObject *guard, bool guarded)
        : QEvent(type()), m_fn(std::move(fn)), m_guard(const_cast<QObject *>(guard)), m_guarded(guarded) {}

    void run() {
        // The flag tells an unguarded call from one whose object is gone: m_guard is null in both,
        // but only the second is skipped.
        if (m_guarded && !m_guard) return;
        // Nothing may cross the event loop; the work reports its own failures.
        if (m_fn) swallow(m_fn);
    }

private:
    std::function<void()> m_fn;
    QPointer<QObject> m_guard;
    bool m_guarded;
};

class Receiver : public QObject {
public:
    bool event(QEvent *e) override {
        if (e->type() != CallEvent::type()) return QObject::event(e);
        static_cast<CallEvent *>(e)->run();
        return true;
    }
};

QObject *receiver() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return nullptr;
    static QMutex lock;
    static QPointer<QObject> r;
    QMutexLocker guard(&lock);
    // The QPointer clears itself when the receiver is deleted with its application, so a later
    // application object gets a new one.
    if (!r) {
        // Made on whichever thread posts first, then handed to the UI thread; it goes with the
        // application object (connect is safe from any thread, setParent is not).
        auto *obj = new Receiver;
        // An object can be pushed to another thread only from its own, so the creating thread does
        // it before r makes the receiver visible.
        obj->moveToThread(app->thread());
        QObject::connect(app, &QObject::destroyed, obj, [obj] { delete obj; });
        r = obj;
    }
    return r;
}

int qtPriority(Dispatcher::Priority p) {
    switch (p) {
    case Dispatcher::Priority::High: return Qt::HighEventPriority;
    case Dispatcher::Priority::Low: return Qt::LowEventPriority;
    default: return Qt::NormalEventPriority;
    }
}

void post(Dispatcher::Priority priority, const QObject *guard, bool guarded, std::function<void()> fn) {
    QObject *r = receiver();
    if (!r) return;
    QCoreApplication::postEvent(r, new CallEvent(std::move(fn), guard, guarded), qtPriority(priority));
}

} // namespace

void Dispatcher::RunAsync(Priority priority, std::function<void()> fn) { post(priority, nullptr, false, std::move(fn)); }

void Dispatcher::RunAsync(Priority priority, const QObject *receiver, std::function<void()> fn) {
    post(priority, receiver, true, std::move(fn));
}

bool Dispatcher::HasThreadAccess() {
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Platform
