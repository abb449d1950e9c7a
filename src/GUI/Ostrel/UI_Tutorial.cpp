/*
 * Steps the tutorial by reading and writing the `count` and `currentIndex` properties of the pivot
 * found by name, so the pivot alone holds the position and nothing is cached here. Both buttons
 * stop when the count is zero, which is also the answer when no pivot is found. The create command
 * passes through to the pane's own command, so the pane's rules apply.
 */
#include "GUI/Ostrel/UI_Tutorial.h"

#include "GUI/Ostrel/PageCommand.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"

namespace Corvane::GUI::Ostrel {

using Platform::Symbol;

namespace {

const QString PIVOT = QStringLiteral("RootPivot");

} // namespace

UI_Tutorial::UI_Tutorial() {
    cmd_create = PageCommand::Create(this, QStringLiteral("Menu_Create"), Symbol::NewFolder,
                                     [this](const QVariant &p) { OnCreateCommand(p); });
    cmd_select = PageCommand::Create(this, QStringLiteral("Menu_Select"), Symbol::Bullets, nullptr);
    InitializeComponent();
}

int UI_Tutorial::PageCount() const {
    const QObject *pivot = FindName(PIVOT);
    return pivot ? pivot->property("count").toInt() : 0;
}

int UI_Tutorial::SelectedIndex() const {
    const QObject *pivot = FindName(PIVOT);
    return pivot ? pivot->property("currentIndex").toInt() : -1;
}

void UI_Tutorial::select(int index) {
    if (QObject *pivot = FindName(PIVOT))
        pivot->setProperty("currentIndex", index);
}

void UI_Tutorial::PrevButton_Click() {
    const int count = PageCount();
    if (count <= 0)
        return;
    const int i = SelectedIndex();
    // An index outside the range, such as -1, goes to the last page, just as the first page does:
    // with 3 pages, both 0 and -1 give 2.
    select(i > 0 && i < count ? i - 1 : count - 1);
}

void UI_Tutorial::NextButton_Click() {
    const int count = PageCount();
    if (count <= 0)
        return;
    const int i = SelectedIndex();
    select(i >= 0 && i < count - 1 ? i + 1 : 0);
}

void UI_Tutorial::StartButton_Click() { goBack(); }

void UI_Tutorial::OnCreateCommand(const QVariant &) {
    const auto &ambients = VM_Workspace::Instance()->Ambients();
    if (ambients.isEmpty() || !ambients.first())
        return;
    VM_Manager *pane = ambients.first()->One();
    if (pane && pane->IsRoot())
        pane->CommandCreate()->Execute(QVariant());
}

} // namespace Corvane::GUI::Ostrel
