/*
 * Binds a file operation to its destination and source panes, which are the same one when a single
 * pane is given.
 */
#include "GUI/Ostrel/WorkerBaseFile.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

// The list must not be empty, since at(0) is read unconditionally.
WorkerBaseFile::WorkerBaseFile(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter,
                               const QString &ui_name)
    : WorkerBase(workerManagers, workerParameter, ui_name), dst(managers.at(0)),
      src(managers.size() > 1 ? managers.at(1) : managers.at(0)) {}

VM_Manager *WorkerBaseFile::Destination() const { return dst; }

VM_Manager *WorkerBaseFile::Source() const { return src; }

} // namespace Corvane::GUI::Ostrel
