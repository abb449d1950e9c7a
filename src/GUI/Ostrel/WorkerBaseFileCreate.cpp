#include "GUI/Ostrel/WorkerBaseFileCreate.h"

#include "GUI/Components/IBox.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemContainerLocal.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/Storage/FolderPicker.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::GUI::Ostrel {

using LIB::Extension::StringEx;
using LIB::FileEngine::FileItemPtr;

namespace {
QString text(const QString &key) { return StringEx::getVirtual(StringEx::virtualKey(key)); }

// Kept out of the coroutine below: g++ 12 cannot build a string literal's array inside one.
const QString TITLE = QStringLiteral("InputCreate-Title");
const QString PROMPT = QStringLiteral("InputCreate-Prompt");
const QString VALUE = QStringLiteral("InputCreate-Value");
const QString HINT = QStringLiteral("InputCreate-Hint");
const QStringList ANY_FILE{QStringLiteral("*")};

// Whether the listing shows the item already: an existing folder of that name, or a folder picked
// again (the same address under the same token). A library root over the picked folder's address is
// another root: it shows only the library's kind of files.
bool listed(const LIB::FileEngine::ObservableFileListing &listing, const FileItemPtr &item) {
    for (const FileItemPtr &shown : listing.items())
        if (shown && shown->URI() == item->URI() && shown->Name() == item->Name()) return true;
    return false;
}
} // namespace

// cur is fixed here, so the folder is created where the operation began even if the pane moves on
// while the dialog is open.
WorkerBaseFileCreate::WorkerBaseFileCreate(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBaseFile(workerManagers, workerParameter, WORKERUI_BASE), cur(dst ? dst->CurrentItem() : nullptr) {}

QCoro::Task<bool> WorkerBaseFileCreate::BeforeProcessing() {
    if (!cur) co_return false;
    QPointer<WorkerBaseFileCreate> self(this);
    if (std::dynamic_pointer_cast<LIB::FileEngine::FileItemContainerLocal>(cur)) {
        PickedFolder folder = co_await Platform::Storage::FolderPicker::PickAsync(ANY_FILE);
        // The worker may be gone after the wait; value is a member, so self is checked before it
        // is written.
        if (!self) co_return false;
        if (folder) value = folder;
    } else {
        std::optional<QString> name =
            co_await Components::IBox::InputAsync(text(TITLE), text(PROMPT), text(VALUE), text(HINT));
        if (!self) co_return false;
        if (name) value = *name;
    }
    // value still holds monostate when the dialog or picker was dismissed; a pane that closed
    // meanwhile also ends the operation here.
    co_return !std::holds_alternative<std::monostate>(value) && dst;
}

bool WorkerBaseFileCreate::CoreProcessing() {
    if (canc.IsCancellationRequested()) return false;
    // The variant decides the call: a typed name goes as the second argument with an empty last
    // one, a picked folder as nullopt plus the folder wrapped in std::any.
    if (const QString *name = std::get_if<QString>(&value))
        created = cur->CreateFolder(canc, *name, {});
    else if (const PickedFolder *folder = std::get_if<PickedFolder>(&value))
        created = cur->CreateFolder(canc, std::nullopt, std::any(*folder));
    return created != nullptr;
}

QCoro::Task<> WorkerBaseFileCreate::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    // No name or no folder given: the user changed their mind; nothing to say.
    if (step == EWorkerStep::Before) co_return;
    if (done && dst && created) {
        // A picked folder is a root of every local pane, and the next start lists it in each: every
        // pane showing the root shows it now. A folder made by name is this folder's alone.
        const bool picked = std::holds_alternative<PickedFolder>(value);
        for (VM_Manager *pane : picked ? VM_Manager::LocalRootPanes() : QList<VM_Manager *>{dst})
            if (!listed(*pane->Listing(), created)) pane->Listing()->Add(created);
        dst->processNormalBarButtons();
    }
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
