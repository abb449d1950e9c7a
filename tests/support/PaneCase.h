#pragma once

#include "support/Panes.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <memory>

namespace TestSupport {

// The fixture of the pane tests, as a second base of the test class: one temporary home and one
// recording dialog presenter for the whole test case (openCase() in initTestCase, closeCase() in
// cleanupTestCase), so no pane sees the machine's own folders and no dialog waits for a user.
class PaneCase {
protected:
    void openCase() {
        home = std::make_unique<Testing::TempHome>();
        dialogs = std::make_unique<Testing::RecordingPresenter>();
    }
    void closeCase() { dialogs.reset(); }
    // A new folder of the home, picked as a root every local pane lists.
    QString pickedFolder(const QString &name) {
        const QString path = home->makeFolder(name);
        pickFolder(path);
        return path;
    }

    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::RecordingPresenter> dialogs;
};

} // namespace TestSupport
