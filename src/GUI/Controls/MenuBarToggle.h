#pragma once

#include "GUI/Controls/MenuBarControl.h"

namespace Corvane::GUI::Controls {

// An app-bar toggle button bound to a MenuCommand: a click turns it on or off, then runs the command.
class MenuBarToggle : public MenuBarControl {
    Q_OBJECT
    Q_PROPERTY(bool checked READ IsChecked WRITE setIsChecked NOTIFY checkedChanged)
public:
    explicit MenuBarToggle(QQuickItem *parent = nullptr);

    bool IsChecked() const { return m_checked; }
    void setIsChecked(bool value);

    void Click() override;

Q_SIGNALS:
    void checkedChanged();

private:
    bool m_checked = false;
};

} // namespace Corvane::GUI::Controls
