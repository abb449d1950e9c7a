/*
 * Runs blocking work on one shared pool and keeps a locked table of cancel callbacks, which
 * quitting calls before it waits for the pool.
 */
#include "Platform/ThreadPool.h"

#include "Platform/Errors.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <climits>

namespace Platform {

namespace {

struct Registry {
    QMutex lock;
    quint64 next = 1;
    QHash<quint64, std::function<void()>> cancels;
};

Registry &registry() {
    static Registry r;
    return r;
}

} // namespace

QThreadPool &ThreadPool::Instance() {
    // Never deleted: QThreadPool's destructor waits for its threads, so a blocked one would hold
    // up the exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1024);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

quint64 ThreadPool::RegisterCancel(std::function<void()> cancel) {
    Registry &r = registry();
    QMutexLocker guard(&r.lock);
    const quint64 id = r.next++;
    r.cancels.insert(id, std::move(cancel));
    return id;
}

void ThreadPool::Unregister(quint64 id) {
    Registry &r = registry();
    QMutexLocker guard(&r.lock);
    r.cancels.remove(id);
}

bool ThreadPool::CancelAllAndWait(QDeadlineTimer deadline) {
    // Copied so that the callbacks run unlocked: QMutex is not recursive, and one that calls
    // Unregister would otherwise deadlock.
    QList<std::function<void()>> cancels;
    {
        Registry &r = registry();
        QMutexLocker guard(&r.lock);
        cancels = r.cancels.values();
    }
    for (const auto &cancel : cancels)
        swallow(cancel);
    // A passed deadline gives 0, which only checks; -1 waits without limit.
    return Instance().waitForDone(deadline.isForever() ? -1 : int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)));
}

} // namespace Platform
