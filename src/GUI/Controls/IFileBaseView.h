#pragma once

namespace Corvane::LIB::FileEngine {
class ObservableFileListing;
}

namespace Corvane::GUI::Controls {

// A file view whose selection is a bindable listing: the pane's Selected.
class IFileBaseView {
public:
    virtual ~IFileBaseView() = default;
    virtual LIB::FileEngine::ObservableFileListing *BindSelectedItems() const = 0;
    virtual void setBindSelectedItems(LIB::FileEngine::ObservableFileListing *value) = 0;
};

} // namespace Corvane::GUI::Controls
