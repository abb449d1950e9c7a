#pragma once

#include "GUI/Controls/MenuBarControl.h"

namespace Corvane::GUI::Controls {

// An app-bar button bound to a MenuCommand.
class MenuBarButton : public MenuBarControl {
    Q_OBJECT
public:
    explicit MenuBarButton(QQuickItem *parent = nullptr);
};

} // namespace Corvane::GUI::Controls
