#pragma once

#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/Settings.h"
#include "GUI/Ostrel/SettingsViewModel.h"
#include "GUI/Page.h"

#include <memory>

namespace Corvane::GUI::Ostrel {

// The settings page. It edits a copy of the live settings: a default link per setting restores that
// one in the copy, the default command all of them, reset returns the copy to the live values. Accept
// applies the copy to the live set, goes back and then writes the settings file; cancel goes back and
// drops the copy. The markup's controls bind to ViewModel; the combo boxes get their choices from the
// constructor, in the enumerations' declaration order.
class UI_Settings : public Page {
    Q_OBJECT
    Q_PROPERTY(Corvane::GUI::Ostrel::SettingsViewModel *ViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandDefault READ CommandDefault CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandReset READ CommandReset CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandAccept READ CommandAccept CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
public:
    UI_Settings();

    // The copy being edited; the live set is untouched until accept.
    SettingsViewModel *ViewModel() const { return view_model; }
    Settings &Copy() const { return *vmodel; }
    MenuCommand *CommandDefault() const { return cmd_default; }
    MenuCommand *CommandReset() const { return cmd_reset; }
    MenuCommand *CommandAccept() const { return cmd_accept; }
    MenuCommand *CommandCancel() const { return cmd_cancel; }

    Q_INVOKABLE void OnDefaultCommand(const QVariant &parm = QVariant());
    Q_INVOKABLE void OnResetCommand(const QVariant &parm = QVariant());
    Q_INVOKABLE void OnAcceptCommand(const QVariant &parm = QVariant());
    Q_INVOKABLE void OnCancelCommand(const QVariant &parm = QVariant());
    // A default link: sender is a button whose `tag` text is the index of its setting (0 to 6).
    // Any other sender or tag does nothing.
    Q_INVOKABLE void DefaultButton_Click(QObject *sender);

    // The index a default link's tag names; -1 unless it is decimal digits naming a setting.
    static int SettingIndex(const QVariant &tag);

private:
    void setChoices(const QString &comboName, const QStringList &texts);

    std::shared_ptr<Settings> vmodel;
    SettingsViewModel *view_model;
    MenuCommand *cmd_default;
    MenuCommand *cmd_reset;
    MenuCommand *cmd_accept;
    MenuCommand *cmd_cancel;
};

} // namespace Corvane::GUI::Ostrel
