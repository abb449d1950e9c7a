#pragma once

#include "GUI/MarkupElement.h"
#include "GUI/NavigationEventArgs.h"

namespace Corvane::GUI {

class Frame;

// A page shown by a Frame. Derived pages call InitializeComponent in their constructors; their markup
// receives the page as `required property QtObject page`.
class Page : public MarkupElement {
    Q_OBJECT
public:
    // The frame showing the page; null before it is navigated to.
    GUI::Frame *Frame() const { return m_frame; }

protected:
    explicit Page(QObject *parent = nullptr) : MarkupElement("page", parent) {}

    // The page has become the frame's current page (New: just created; Back: uncovered).
    virtual void OnNavigatedTo(const NavigationEventArgs &e) {}
    // The page stops being the current page (New: covered by a new page; Back: about to be popped
    // and destroyed; its markup is still there to be read).
    virtual void OnNavigatedFrom(const NavigationEventArgs &e) {}

    // Leaves the page for the one it covers; a page not shown by a frame, or the first one, stays.
    void goBack();

private:
    friend class GUI::Frame;
    // The frame owns the page, so it outlives it.
    GUI::Frame *m_frame = nullptr;
};

} // namespace Corvane::GUI
