#pragma once

#include "GUI/Ostrel/WorkerBase.h"

#include <QChar>
#include <QPointer>
#include <QString>

namespace Corvane::GUI::Ostrel {

// The base of the operations that act on panes' folders: the pane whose listing the operation acts
// on and changes (the first of the panes), and the pane it takes items from (the second, else the
// same). The panes are held weakly: a step that finds its pane gone leaves it alone.
class WorkerBaseFile : public WorkerBase {
    Q_OBJECT
public:
    // Progress record keys of the item being worked on.
    static inline const QString TYPE = QStringLiteral("type");
    static inline const QString NAME = QStringLiteral("name");
    static inline const QString PATH = QStringLiteral("path");
    // Glyphs of the symbol font for the item's kind.
    static constexpr QChar TYPE_FILE = QChar(u'\xE160');
    static constexpr QChar TYPE_PATH = QChar(u'\xE8B7');

    // Null once the pane is gone.
    VM_Manager *Destination() const;
    VM_Manager *Source() const;

protected:
    WorkerBaseFile(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, const QString &ui_name);

    const QPointer<VM_Manager> dst;
    const QPointer<VM_Manager> src;
};

} // namespace Corvane::GUI::Ostrel
