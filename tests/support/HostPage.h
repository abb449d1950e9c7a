#pragma once

#include "GUI/Frame.h"
#include "GUI/Page.h"

#include <QVariant>

namespace Testing {

// The page a test opens first, so that the page under test has one to go back to (as the main page
// is for the program's small pages). Its markup is an empty item.
class HostPage : public Corvane::GUI::Page {
    Q_OBJECT
public:
    HostPage() { InitializeComponent(); }
};

// Opens the page under test, with the parameter, over a host page (both registered with the frame);
// null when either navigation fails.
template <class P>
P *openOverHost(Corvane::GUI::Frame &frame, const QVariant &parameter = QVariant()) {
    if (!frame.Navigate<HostPage>() || !frame.Navigate<P>(parameter))
        return nullptr;
    return qobject_cast<P *>(frame.Content());
}

} // namespace Testing
