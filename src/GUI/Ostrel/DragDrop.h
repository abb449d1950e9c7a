#pragma once

#include "LIB/FileEngine/FileListing.h"

#include <QMetaType>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>

namespace Corvane::GUI::Ostrel {

class VM_Manager;
class DragDrop;
using DragDropPtr = std::shared_ptr<const DragDrop>;

// The payload of a drag that started in one of the program's file views: the pane it started in and
// the dragged items. The drag itself carries only the payload's Guid text; drop targets find the
// items through the one process-wide payload. UI thread only.
//
// The payload holds its pane weakly and is forgotten when the drag ends, on a drop, and when the
// pane's ambient is deleted, so a drag never keeps a pane or a connection's items alive.
class DragDrop {
public:
    // The pane the drag started in; null once it is gone.
    VM_Manager *Manager() const { return manager; }
    const LIB::FileEngine::FileListingPtr &Listing() const { return listing; }

    // Makes the payload of a new drag from the file items among objects (in their order; other
    // entries are left out) and returns its Guid text, which the drag carries. Replaces any payload
    // made before.
    static QString addData(VM_Manager *manager, const std::optional<QVariantList> &objects);
    // Forgets the current payload.
    static void clear();
    // Forgets it when it came from one of these panes (their ambient is being deleted).
    static void clearFrom(const QList<VM_Manager *> &panes);

    // The current payload, or null.
    static DragDropPtr pack();
    // The current drag's Guid text; absent without a payload.
    static std::optional<QString> guid();

    DragDrop(VM_Manager *manager, LIB::FileEngine::FileListingPtr listing);

private:
    const QPointer<VM_Manager> manager;
    const LIB::FileEngine::FileListingPtr listing;
};

} // namespace Corvane::GUI::Ostrel

// The action-bar drop hands the payload to a command as element 1 of its parameter.
Q_DECLARE_METATYPE(Corvane::GUI::Ostrel::DragDropPtr)
