#pragma once

#include <memory>

namespace Corvane::GUI::Components {

class DialogRequest;

// Shows dialogs to the user. The dialog service hands it one request at a time and waits for
// DialogService::Complete before it hands over the next, so a presenter never shows two at once.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    virtual void Present(const std::shared_ptr<DialogRequest> &request) = 0;
    // Closes the request being shown as its cancel (Escape, the back key); the presenter then completes it.
    virtual void Dismiss(const std::shared_ptr<DialogRequest> &request) = 0;
};

} // namespace Corvane::GUI::Components
