#pragma once

#include "GUI/Page.h"

namespace Testing {

// The page a test opens first, so that the page under test has one to go back to (as the main page
// is for the program's small pages). Its markup is an empty item.
class HostPage : public Corvane::GUI::Page {
    Q_OBJECT
public:
    HostPage() { InitializeComponent(); }
};

} // namespace Testing
