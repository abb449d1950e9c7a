/*
 * Asks the user for a folder name or a picked folder, creates or adds it through the pane's
 * current folder, and appends the result to the pane. The answer travels in value from
 * BeforeProcessing to CoreProcessing, and the new item in created from there to AfterProcessing.
 */
#include "GUI/Ostrel/WorkerBaseFileCreate.h"

#include "GUI/Components/IBox.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemContainerLocal.h"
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
        // Entering an existing folder or picking a folder again gives an item that is listed already.
        const QString uri = created->URI();
        bool listed = false;
        // Items are compared by URI, since the same folder may be represented by a different
        // object.
        for (const FileItemPtr &item : dst->Listing()->items())
            if (item && item->URI() == uri) listed = true;
        if (!listed) dst->Listing()->Add(created);
        dst->processNormalBarButtons();
    }
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
