#pragma once

#include "GUI/Ostrel/WorkerBase.h"
#include "LIB/FileEngine/FileItemContainer.h"

#include <QPointer>

#include <memory>

namespace Corvane::GUI::Ostrel {

// Attaches a connection to a pane: the core step of a subclass builds the root container and the
// top item; the after step makes the top item the pane's current folder.
class WorkerBaseConnect : public WorkerBase {
    Q_OBJECT
public:
    WorkerBaseConnect(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, const QString &uiName);

protected:
    // True exactly when the root container and the top item were both built.
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    std::shared_ptr<LIB::FileEngine::FileItemContainer> home;
    LIB::FileEngine::FileItemPtr item;
    // The pane to attach to, held weakly: it may be gone by the time the device answers.
    const QPointer<VM_Manager> pane;
};

} // namespace Corvane::GUI::Ostrel
