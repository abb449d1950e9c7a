/*
 * Renames the entries one at a time; a refusal or an exception is counted as a failure and the
 * loop goes on.
 */
#include "GUI/Ostrel/WorkerBaseFileItemsRename.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

namespace {
Components::FileItemRenameList renameListOf(const QVariant &parameter) {
    // Thrown while the worker is being constructed, so a wrong parameter never reaches
    // CoreProcessing.
    if (parameter.metaType() != QMetaType::fromType<Components::FileItemRenameList>())
        throw Platform::ArgumentException(QStringLiteral("Input parameter is not a file rename list."));
    return parameter.value<Components::FileItemRenameList>();
}
} // namespace

WorkerBaseFileItemsRename::WorkerBaseFileItemsRename(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileItems(workerManagers, workerParameter), rename_list(renameListOf(workerParameter)) {}

QString WorkerBaseFileItemsRename::FailureMessage() const {
    return LIB::Extension::StringEx::virtualKey(u"Message_WorkerRenameFailed/Message");
}

bool WorkerBaseFileItemsRename::CoreProcessing() {
    for (const auto &entry : rename_list) {
        if (!entry) continue;
        const LIB::FileEngine::FileItemPtr &item = entry->Item();
        // Skipped entries are neither posted as progress nor counted as failures.
        if (!item || !item->CanRename()) continue;
        if (canc.IsCancellationRequested()) return false;
        itemProgress(LIB::Path(), item);
        // A name the source refuses (taken, not allowed) leaves that item as it was; the others go on.
        bool renamed = false;
        try {
            renamed = item->Rename(canc, entry->Name());
        } catch (...) {
        }
        if (!renamed) itemFailed(item);
    }
    // Tested again because a cancel during the last rename, or one followed only by skipped
    // entries, is not seen by the test in the loop.
    return !canc.IsCancellationRequested();
}

} // namespace Corvane::GUI::Ostrel
