#include "GUI/Ostrel/Worker.h"

#include "Platform/Errors.h"
#include "Platform/ThreadPool.h"

#include <QTimer>


namespace Corvane::GUI::Ostrel {

Worker::Worker(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, bool checks)
    : p_total(nullptr) {
    // With checks on, the list is neither empty nor holds a null, so a subclass may use
    // managers[0] unguarded.
    if (checks) {
        if (workerManagers.isEmpty())
            throw Platform::NullReferenceException(QStringLiteral("workerManagers is empty."));
        for (VM_Manager *m : workerManagers)
            if (!m) throw Platform::NullReferenceException(QStringLiteral("NULL content in workerManagers parameter."));
    }
    managers = workerManagers;
    parameter = workerParameter;
    canc = canc_src.Token();
    p_total = new Progress(this);
}

Worker::~Worker() = default;

qsizetype Worker::ProgressData::find(const QString &key) const {
    for (qsizetype i = 0; i < m_values.size(); ++i)
        if (m_values[i].first == key) return i;
    return -1;
}

// The returned reference points into the list; adding or removing an entry afterwards can
// invalidate it.
QVariant &Worker::ProgressData::operator[](const QString &key) {
    const qsizetype at = find(key);
    if (at >= 0) return m_values[at].second;
    m_values.append({key, QVariant()});
    return m_values.last().second;
}

QVariant Worker::ProgressData::value(const QString &key) const {
    const qsizetype at = find(key);
    return at >= 0 ? m_values[at].second : QVariant();
}

void Worker::ProgressData::remove(const QString &key) {
    const qsizetype at = find(key);
    if (at >= 0) m_values.removeAt(at);
}

QString Worker::StepName(EWorkerStep step) {
    switch (step) {
    case EWorkerStep::Before: return QStringLiteral("Before");
    case EWorkerStep::Core: return QStringLiteral("Core");
    case EWorkerStep::After: return QStringLiteral("After");
    }
    return QString::number(static_cast<int>(step));
}

void Worker::setIsRunning(bool value) {
    SetProperty(run, value, QStringLiteral("IsRunning"));
}

void Worker::setIsCancelling(bool value) {
    if (!value || canc_src.IsCancellationRequested()) return;
    canc_src.Cancel();
    RaisePropertyChanged(QStringLiteral("IsCancelling"));
}

void Worker::postProgress(const std::optional<ProgressData> &data) {
    bool schedule;
    {
        std::lock_guard guard(posted_lock);
        posted.push_back(data); // the copy, made here: the producer goes on changing its own record
        // Three posts within one interval schedule once: the first finds delivery_due false, the
        // other two only append, and one delivery hands over all three.
        schedule = !delivery_due;
        delivery_due = true;
    }
    // Records that come while a delivery is due go with it: a chunk loop posts far more often than
    // anyone can read, and waking the UI thread for each record would cost the copy its speed.
    if (schedule)
        Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this, [this] {
            QTimer::singleShot(DELIVERY_INTERVAL, Qt::PreciseTimer, this, [this] { deliverProgress(); });
        });
}

void Worker::deliverProgress() {
    std::vector<std::optional<ProgressData>> batch;
    {
        std::lock_guard guard(posted_lock);
        // Swapping empties the queue under the lock, so OnProgressUpdate runs without it and may
        // post again. A timer that fires after Execute has drained the queue finds an empty batch.
        batch.swap(posted);
        delivery_due = false;
    }
    for (const std::optional<ProgressData> &data : batch)
        OnProgressUpdate(data);
}

QCoro::Task<bool> Worker::Execute() {
    if (run || IsCancelling()) co_return false;
    setIsRunning(true);
    EWorkerStep step = EWorkerStep::Before;
    bool before = false;
    bool core = false;
    std::exception_ptr error;

    try {
        before = co_await BeforeProcessing();
    } catch (...) {
        error = std::current_exception();
        before = false;
    }

    if (before && !IsCancelling()) {
        step = EWorkerStep::Core;
        try {
            if (canc.IsCancellationRequested())
                throw Platform::OperationCanceledException(QStringLiteral("The operation was canceled."));
            PrepareCore();
            // Quitting the program cancels every running core step, so none holds the exit up.
            const quint64 registration =
                Platform::ThreadPool::RegisterCancel([source = canc_src]() mutable { source.Cancel(); });
            try {
                auto job = Platform::ThreadPool::Run([this] { return CoreProcessing(); });
                core = co_await job;
            } catch (...) {
                Platform::ThreadPool::Unregister(registration);
                throw;
            }
            Platform::ThreadPool::Unregister(registration);
            step = EWorkerStep::After;
        } catch (...) {
            error = std::current_exception();
            core = false;
        }
        // Whatever the core step posted is seen before its outcome.
        deliverProgress();
    }

    try {
        co_await AfterProcessing(step, core, error);
    } catch (...) {
    }
    setIsRunning(false);
    done = core;
    co_return core;
}

} // namespace Corvane::GUI::Ostrel
