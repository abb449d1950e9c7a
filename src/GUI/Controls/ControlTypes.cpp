/*
 * Gives the QML engine the C++ types that markup uses, all in one call to Register. Controls that
 * markup creates get a name and a constructor there, types that only arrive from C++ get a name
 * without one, and view model types that are merely property values get neither.
 */
#include "GUI/Controls/ControlTypes.h"

#include "GUI/Components/BreadcrumbDataTemplateSelector.h"
#include "GUI/Controls/BreadcrumbListView.h"
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/DragItemsStartingEventArgs.h"
#include "GUI/Controls/FileBaseView.h"
#include "GUI/Controls/FileGridView.h"
#include "GUI/Controls/FileListView.h"
#include "GUI/Controls/MainPivot.h"
#include "GUI/Controls/MenuBarButton.h"
#include "GUI/Controls/MenuBarToggle.h"
#include "GUI/Controls/PaneButton.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Controls/ProgressView.h"
#include "GUI/MenuCommand.h"
#include "LIB/FileEngine/ObservableFileListing.h"

#include <QQmlEngine>

namespace Corvane::GUI::Controls {

void ControlTypes::Register() {
    // The lambda runs when this local static is initialised, which C++ does once even if several
    // threads arrive together, so a repeated call to Register registers nothing twice.
    static const bool registered = [] {
        constexpr const char *uri = "Corvane.GUI.Controls";
        qmlRegisterType<PaneIconText>(uri, 1, 0, "PaneIconText");
        qmlRegisterType<PaneButton>(uri, 1, 0, "PaneButton");
        qmlRegisterType<MenuBarButton>(uri, 1, 0, "MenuBarButton");
        qmlRegisterType<MenuBarToggle>(uri, 1, 0, "MenuBarToggle");
        qmlRegisterType<MainPivot>(uri, 1, 0, "MainPivot");
        qmlRegisterType<BreadcrumbListView>(uri, 1, 0, "BreadcrumbListView");
        qmlRegisterType<ProgressView>(uri, 1, 0, "ProgressView");
        qmlRegisterType<FileListView>(uri, 1, 0, "FileListView");
        qmlRegisterType<FileGridView>(uri, 1, 0, "FileGridView");
        // Markup can name an uncreatable type and use its properties, but an attempt to declare
        // one fails with the text given here.
        qmlRegisterUncreatableType<FileBaseView>(uri, 1, 0, "FileBaseView",
                                                 QStringLiteral("A file view makes its own."));
        qmlRegisterUncreatableType<DragItemsStartingEventArgs>(uri, 1, 0, "DragItemsStartingEventArgs",
                                                               QStringLiteral("Drag arguments come with a drag."));
        qmlRegisterUncreatableType<DragEventArgs>(uri, 1, 0, "DragEventArgs",
                                                  QStringLiteral("Drag arguments come with a drag."));
        // This type goes under a second module name, so markup needs a separate import for it.
        qmlRegisterType<Components::BreadcrumbDataTemplateSelector>("Corvane.GUI.Components", 1, 0,
                                                                    "BreadcrumbDataTemplateSelector");
        // Types of the properties the controls take from view models.
        qmlRegisterAnonymousType<GUI::MenuCommand>("Corvane.GUI", 1);
        qmlRegisterAnonymousType<LIB::FileEngine::ObservableFileListing>("Corvane.GUI", 1);
        return true;
    }();
    // The value serves only to trigger the initialiser; this keeps compilers from warning that it
    // is not read.
    Q_UNUSED(registered);
}

} // namespace Corvane::GUI::Controls
