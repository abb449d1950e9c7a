#pragma once

#include "GUI/Components/DialogPresenter.h"
#include "GUI/Components/DialogRequest.h"
#include "GUI/Components/DialogService.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace TestSupport {

// Answers every dialog at once and keeps what was asked: with the dialog's default command, or with
// the command of the id the test set. Install it with DialogService::Instance().SetPresenter.
class AnsweringPresenter : public Corvane::GUI::Components::DialogPresenter {
public:
    QList<std::shared_ptr<Corvane::GUI::Components::DialogRequest>> shown;
    // The command id to answer with; the default command when absent.
    std::optional<int> answer;

    void Present(const std::shared_ptr<Corvane::GUI::Components::DialogRequest> &request) override {
        shown << request;
        Corvane::GUI::Components::DialogResult r;
        r.commandId = answer ? *answer : request->commands.value(request->defaultIndex).id;
        Corvane::GUI::Components::DialogService::Instance().Complete(request.get(), r);
    }
    void Dismiss(const std::shared_ptr<Corvane::GUI::Components::DialogRequest> &) override {}

    // The messages of the dialogs shown so far, in order.
    QStringList contents() const {
        QStringList out;
        for (const auto &r : shown)
            out << r->content;
        return out;
    }
};

} // namespace TestSupport
