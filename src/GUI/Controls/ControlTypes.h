#pragma once

namespace Corvane::GUI::Controls {

// Makes the custom controls known to markup: `import Corvane.GUI.Controls` gives PaneButton,
// PaneIconText, MenuBarButton, MenuBarToggle, MainPivot, BreadcrumbListView, FileListView,
// FileGridView and ProgressView; `import Corvane.GUI.Components` the BreadcrumbDataTemplateSelector.
// Once per process, before the first markup is loaded.
class ControlTypes {
public:
    ControlTypes() = delete;
    static void Register();
};

} // namespace Corvane::GUI::Controls
