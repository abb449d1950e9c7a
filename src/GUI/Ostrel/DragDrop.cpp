#include "GUI/Ostrel/DragDrop.h"

#include "GUI/Ostrel/VM_Manager.h"

#include <QUuid>

namespace Corvane::GUI::Ostrel {

using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::FileListing;

namespace {
// One drag at a time in the whole process, touched on the UI thread only.
struct Current {
    std::optional<QString> guid;
    DragDropPtr pack;
};
Current &current() {
    static Current c;
    return c;
}
} // namespace

DragDrop::DragDrop(VM_Manager *m, LIB::FileEngine::FileListingPtr l) : manager(m), listing(std::move(l)) {}

QString DragDrop::addData(VM_Manager *m, const std::optional<QVariantList> &objects) {
    auto items = std::make_shared<FileListing>();
    if (objects)
        for (const QVariant &o : *objects)
            if (FileItemPtr item = VM_Manager::extractItem(o)) items->append(item);
    const QString text = QUuid::createUuid().toString(QUuid::WithoutBraces);
    current().pack = std::make_shared<const DragDrop>(m, items);
    current().guid = text;
    return text;
}

void DragDrop::clear() {
    current().guid.reset();
    current().pack.reset();
}

void DragDrop::clearFrom(const QList<VM_Manager *> &panes) {
    // A payload whose pane is already gone is of no use either.
    if (current().pack && (!current().pack->manager || panes.contains(current().pack->manager.data()))) clear();
}

DragDropPtr DragDrop::pack() { return current().pack; }

std::optional<QString> DragDrop::guid() { return current().guid; }

} // namespace Corvane::GUI::Ostrel
