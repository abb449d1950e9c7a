#include "GUI/Ostrel/Worker.h"

#include "Platform/Errors.h"
#include "Platform/ThreadPool.h"

#include <QPointer>

namespace Corvane::GUI::Ostrel {

Worker::Worker(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, bool checks)
    : p_total(nullptr) {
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

QString Worker::StepName(EWorkerStep step) {
    switch (step) {
    case EWorkerStep::Before: return QStringLiteral("Before");
    case EWorkerStep::Core: return QStringLiteral("Core");
    case EWorkerStep::After: return QStringLiteral("After");
    }
    return QString::number(static_cast<int>(step));
}

void Worker::setIsRunning(bool value) {
    if (run == value) return;
    run = value;
    RaisePropertyChanged(QStringLiteral("IsRunning"));
}

void Worker::setIsCancelling(bool value) {
    if (!value || canc_src.IsCancellationRequested()) return;
    canc_src.Cancel();
    RaisePropertyChanged(QStringLiteral("IsCancelling"));
}

void Worker::postProgress(const std::optional<ProgressData> &data) {
    std::optional<ProgressData> copy = data;
    QPointer<Worker> self(this);
    Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this, [self, copy = std::move(copy)] {
        if (self) self->OnProgressUpdate(copy);
    });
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
                core = co_await Platform::ThreadPool::Run([this] { return CoreProcessing(); });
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
