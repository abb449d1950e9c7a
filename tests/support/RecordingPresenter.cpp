/*
 * Stands in for the dialog window in tests by completing requests through the dialog service with
 * scripted answers. Each presented request is recorded and takes the next script entry; one that
 * is left open, or whose answer yields no result, is kept in m_open. From there AnswerOpen,
 * Dismiss or the destructor completes it.
 */
#include "support/RecordingPresenter.h"

#include "GUI/Components/ContentDialog.h"
#include "GUI/Components/DialogService.h"
#include "GUI/Components/IBox.h"
#include "GUI/Components/RenameDialog.h"

namespace Testing {

using namespace Corvane::GUI::Components;

RecordingPresenter::RecordingPresenter() : m_replaced(DialogService::Instance().Presenter()) {
    DialogService::Instance().SetPresenter(this);
}

RecordingPresenter::~RecordingPresenter() {
    // This presenter is withdrawn before the open request is completed, so nothing the completion
    // sets off can reach it through the service while it is being destroyed. The replaced
    // presenter returns last. If another presenter has been installed since, it stays in place.
    const bool installed = DialogService::Instance().Presenter() == this;
    if (installed)
        DialogService::Instance().SetPresenter(nullptr);
    if (auto open = std::exchange(m_open, nullptr))
        DialogService::Instance().Complete(open.get(), open->CancelResult());
    if (installed)
        DialogService::Instance().SetPresenter(m_replaced);
}

QStringList RecordingPresenter::Titles() const {
    QStringList titles;
    for (const auto &request : requests)
        titles << request->title;
    return titles;
}

QStringList RecordingPresenter::Contents() const {
    QStringList contents;
    for (const auto &request : requests)
        contents << request->content;
    return contents;
}

void RecordingPresenter::Present(const std::shared_ptr<DialogRequest> &request) {
    requests << request;
    Answer next;
    if (!m_script.empty()) {
        next = std::move(m_script.front());
        m_script.pop_front();
    }
    // The request is kept when it is meant to stay open or when answer could not produce a result.
    if (next.kind == Answer::Kind::LeaveOpen || !answer(request, next))
        m_open = request;
}

void RecordingPresenter::Dismiss(const std::shared_ptr<DialogRequest> &request) {
    // A request other than the open one is ignored, so a late dismissal does not complete it a
    // second time.
    if (request != m_open)
        return;
    m_open.reset();
    DialogService::Instance().Complete(request.get(), request->CancelResult());
}

void RecordingPresenter::AnswerOpen(const Answer &reply) {
    if (!m_open)
        return;
    std::shared_ptr<DialogRequest> open = m_open;
    // m_open is emptied before answering, so a request presented during completion can take the
    // place without being cleared afterwards. A refused answer puts the old request back.
    m_open.reset();
    if (!answer(open, reply))
        m_open = open;
}

bool RecordingPresenter::answer(const std::shared_ptr<DialogRequest> &request, const Answer &reply) {
    std::optional<DialogResult> result;
    switch (reply.kind) {
    case Answer::Kind::LeaveOpen: return false;
    case Answer::Kind::Cancel: result = request->CancelResult(); break;
    case Answer::Kind::Command:
        // The search stops at the first command with a matching id that gives a result. ResultFor
        // takes the position, not the id: id 7 on the second command passes 1. With no match the
        // result stays empty and the request remains open.
        for (int i = 0; i < request->commands.size() && !result; ++i)
            if (request->commands[i].id == reply.commandId)
                result = ContentDialog::ResultFor(*request, i);
        break;
    case Answer::Kind::Accept:
        // Texts go into the dialog before the result is asked for, so that the result can depend
        // on them. qobject_cast gives null for a missing dialog or another type, which skips the
        // step.
        if (auto *box = qobject_cast<IBox *>(request->dialog); box && !reply.texts.isEmpty())
            box->setText(reply.texts[0]);
        if (auto *rename = qobject_cast<RenameDialog *>(request->dialog)) {
            for (int i = 0; i < reply.texts.size(); ++i)
                rename->RenameModel()->setData(rename->RenameModel()->index(i), reply.texts[i],
                                               RenameListModel::NameRole);
        }
        result = ContentDialog::ResultFor(*request, request->defaultIndex);
        break;
    }
    if (!result)
        return false;
    DialogService::Instance().Complete(request.get(), *result);
    return true;
}

} // namespace Testing
