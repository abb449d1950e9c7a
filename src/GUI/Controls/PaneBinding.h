#pragma once

#include "LIB/FileEngine/FileItem.h"

#include <QObject>
#include <QUuid>

namespace Corvane::GUI {
class MenuCommand;
}
namespace Corvane::LIB::FileEngine {
class ObservableFileListing;
}

namespace Corvane::GUI::Controls {

// What the controls read of, and call on, the pane that is their data context, by the pane's own
// member names, as markup bindings reach it. Every function accepts any object and gives the neutral
// answer (null, false, the null Guid, nothing done) for an object that is no pane.
class PaneBinding {
public:
    PaneBinding() = delete;

    static LIB::FileEngine::ObservableFileListing *Listing(const QObject *pane);
    static LIB::FileEngine::ObservableFileListing *Selected(const QObject *pane);
    static LIB::FileEngine::ObservableFileListing *Breadcrumb(const QObject *pane);
    static LIB::FileEngine::FileItemPtr CurrentItem(const QObject *pane);
    static QUuid UID(const QObject *pane);
    static bool IsPane(const QObject *pane);
    // True while the pane's views select items by a tap.
    static bool MultipleSelection(const QObject *pane);
    static GUI::MenuCommand *CommandPaste(const QObject *pane);

    // A click on an item of the pane's file view, and on an entry of its breadcrumb; sender is the view.
    static void OnFileItemClicked(QObject *pane, QObject *sender, const LIB::FileEngine::FileItemPtr &item);
    static void OnBreadcrumbClicked(QObject *pane, QObject *sender, const LIB::FileEngine::FileItemPtr &item);

private:
    static LIB::FileEngine::ObservableFileListing *listing(const QObject *pane, const char *name);
    static void click(QObject *pane, const char *method, QObject *sender, const LIB::FileEngine::FileItemPtr &item);
};

} // namespace Corvane::GUI::Controls
