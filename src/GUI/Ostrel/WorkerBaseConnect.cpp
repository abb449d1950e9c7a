#include "GUI/Ostrel/WorkerBaseConnect.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseConnect::WorkerBaseConnect(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter,
                                     const QString &uiName)
    : WorkerBase(workerManagers, workerParameter, uiName), pane(managers.at(0)) {}

bool WorkerBaseConnect::CoreProcessing() { return home && item; }

QCoro::Task<> WorkerBaseConnect::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    if (done && home && item && pane)
        pane->Breadcrumb()->Add(item);
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
