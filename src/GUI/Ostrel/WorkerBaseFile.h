#pragma once

#include "GUI/Ostrel/WorkerBase.h"

#include <QPointer>

namespace Corvane::GUI::Ostrel {

// The base of the operations that act on panes' folders: the pane whose listing the operation acts
// on and changes (the first of the panes), and the pane it takes items from (the second, else the
// same). The panes are held weakly: a step that finds its pane gone leaves it alone.
class WorkerBaseFile : public WorkerBase {
    Q_OBJECT
public:
    // Null once the pane is gone.
    VM_Manager *Destination() const;
    VM_Manager *Source() const;

protected:
    WorkerBaseFile(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, const QString &ui_name);

    const QPointer<VM_Manager> dst;
    const QPointer<VM_Manager> src;
};

} // namespace Corvane::GUI::Ostrel
