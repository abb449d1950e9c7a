#pragma once

#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/E_Manager.h"
#include "GUI/Page.h"

#include <QList>

#include <optional>

namespace Corvane::GUI::Ostrel {

// Asks for the kind of a new ambient's second pane and an optional name. The ambient is added to the
// workspace when the page is left by going back after Accept; Cancel, the back key or anything else
// adds nothing. The kinds are listed once, in declaration order, the first one selected.
class UI_NewAmbient : public Page {
    Q_OBJECT
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandAccept READ CommandAccept CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
public:
    UI_NewAmbient();

    MenuCommand *CommandAccept() const { return cmd_accept; }
    MenuCommand *CommandCancel() const { return cmd_cancel; }
    // Whether the page is being left by Accept.
    bool Done() const { return done; }

    Q_INVOKABLE void Page_Loaded();
    Q_INVOKABLE void OnAcceptCommand(const QVariant &parm = QVariant());
    Q_INVOKABLE void OnCancelCommand(const QVariant &parm = QVariant());

    // The kind selected now; absent while none is (the list not filled yet).
    std::optional<E_Manager> SelectedKind() const;
    // A typed text as an ambient's name: without control characters, U+FFFE, U+FFFF and unpaired
    // surrogates, which the workspace file cannot hold; absent when nothing but blanks is left.
    static std::optional<QString> AmbientName(const QString &typed);

protected:
    void OnNavigatedFrom(const NavigationEventArgs &e) override;

private:
    MenuCommand *cmd_accept;
    MenuCommand *cmd_cancel;
    bool done = false;
    // The items of CmbAmbientType, in its order.
    QList<E_Manager> kinds;
};

} // namespace Corvane::GUI::Ostrel
