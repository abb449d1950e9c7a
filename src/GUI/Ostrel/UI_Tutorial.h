#pragma once

#include "GUI/MenuCommand.h"
#include "GUI/Page.h"

namespace Corvane::GUI::Ostrel {

// The tutorial: its pages are the items of the markup's pivot. Previous and next step through them,
// wrapping round at either end; start ends the tutorial by going back. The create command adds a
// folder to the first ambient's local pane while that pane shows its root; the select command only
// shows the selection button's look and does nothing.
class UI_Tutorial : public Page {
    Q_OBJECT
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCreate READ CommandCreate CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSelect READ CommandSelect CONSTANT)
public:
    UI_Tutorial();

    MenuCommand *CommandCreate() const { return cmd_create; }
    MenuCommand *CommandSelect() const { return cmd_select; }

    Q_INVOKABLE void OnCreateCommand(const QVariant &parameter = QVariant());
    Q_INVOKABLE void PrevButton_Click();
    Q_INVOKABLE void NextButton_Click();
    Q_INVOKABLE void StartButton_Click();

    // The page shown (-1 when none) and how many there are.
    int SelectedIndex() const;
    int PageCount() const;

private:
    void select(int index);

    MenuCommand *cmd_create;
    MenuCommand *cmd_select;
};

} // namespace Corvane::GUI::Ostrel
