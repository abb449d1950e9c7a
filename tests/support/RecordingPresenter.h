#pragma once

#include "GUI/Components/DialogPresenter.h"
#include "GUI/Components/DialogRequest.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <memory>

namespace Testing {

// A presenter without a window for tests: it records every request it is given and answers it from a
// script, one answer per request in order. With the script empty it answers as a dismissal (the
// cancel command), so notices never hold the queue; LeaveOpen keeps a request open until the test
// calls AnswerOpen or the queue's DismissOpen. Installs itself on the dialog queue while it lives and
// gives the queue back to the presenter it replaced.
class RecordingPresenter : public Corvane::GUI::Components::DialogPresenter {
public:
    struct Answer {
        enum class Kind { Command, Accept, Cancel, LeaveOpen };
        Kind kind = Kind::Cancel;
        int commandId = 0;
        // Content dialogs, before accepting: the input box's text, or the rename entries' names in order.
        QStringList texts;

        static Answer Choose(int id) { return {Kind::Command, id, {}}; }
        static Answer Accept(QStringList texts = {}) { return {Kind::Accept, 0, std::move(texts)}; }
        static Answer Cancel() { return {Kind::Cancel, 0, {}}; }
        static Answer LeaveOpen() { return {Kind::LeaveOpen, 0, {}}; }
    };

    RecordingPresenter();
    ~RecordingPresenter() override;
    RecordingPresenter(const RecordingPresenter &) = delete;
    RecordingPresenter &operator=(const RecordingPresenter &) = delete;

    void Script(Answer answer) { m_script.push_back(std::move(answer)); }
    // Every request presented so far, in order.
    QList<std::shared_ptr<Corvane::GUI::Components::DialogRequest>> requests;
    // The titles, and the messages, of the requests so far, in order.
    QStringList Titles() const;
    QStringList Contents() const;
    // The request left open; null when none.
    std::shared_ptr<Corvane::GUI::Components::DialogRequest> Open() const { return m_open; }
    // Answers the request left open.
    void AnswerOpen(const Answer &answer);

    void Present(const std::shared_ptr<Corvane::GUI::Components::DialogRequest> &request) override;
    void Dismiss(const std::shared_ptr<Corvane::GUI::Components::DialogRequest> &request) override;

private:
    // False when the answer cannot close the request (accepting while OK is disabled): it stays open.
    bool answer(const std::shared_ptr<Corvane::GUI::Components::DialogRequest> &request, const Answer &answer);

    std::deque<Answer> m_script;
    std::shared_ptr<Corvane::GUI::Components::DialogRequest> m_open;
    Corvane::GUI::Components::DialogPresenter *m_replaced = nullptr;
};

} // namespace Testing
