/*
 * Carries the current item from the core thread to the view's properties through progress records,
 * and counts failures for one closing notice.
 */
#include "GUI/Ostrel/WorkerBaseFileItems.h"

#include "GUI/Components/MBox.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileItems::WorkerBaseFileItems(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBaseFile(workerManagers, workerParameter, WORKERUI_ITEMS) {}

void WorkerBaseFileItems::itemProgress(const LIB::Path &path, const LIB::FileEngine::FileItemPtr &item) {
    // All three keys are overwritten on each call, so nothing of the previous item is left in the
    // reused record.
    state[TYPE] = item->IsPath() ? TYPE_PATH : TYPE_FILE;
    state[PATH] = path.FullPath();
    state[NAME] = item->Text();
    postProgress(state);
}

void WorkerBaseFileItems::itemFailed(const LIB::FileEngine::FileItemPtr &item) {
    // The post-increment makes the test true for the first failure only; later ones raise the
    // count but keep its name.
    if (failures++ == 0) first_failure = item->Text();
}

void WorkerBaseFileItems::OnProgressUpdate(const std::optional<ProgressData> &data) {
    if (!data) return;
    if (data->contains(TYPE)) SetProperty(itype, data->value(TYPE).value<QChar>(), QStringLiteral("ItemType"));
    if (data->contains(NAME)) SetProperty(iname, data->value(NAME).toString(), QStringLiteral("ItemName"));
    if (data->contains(PATH)) SetProperty(ipath, data->value(PATH).toString(), QStringLiteral("ItemPath"));
}

QCoro::Task<> WorkerBaseFileItems::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    // Not awaited, so the base's report does not wait for the notice to be closed. A run that is
    // not done shows no notice, even with failures counted.
    if (done && failures > 0) Components::MBox::ShowAsync(WorkerTitle(), FailureMessage(), {failures, first_failure});
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
