/*
 * Builds a pair of panes and combines their separate worker states. When a pane announces a new
 * worker, ManagerPropertyChanged rereads both panes and updates the three combined properties,
 * while IsBusy asks the panes directly.
 */
#include "GUI/Ostrel/VM_Ambient.h"

#include "GUI/Converters/EnumeratorToString.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/Worker.h"

namespace Corvane::GUI::Ostrel {

VM_Ambient::VM_Ambient(E_Manager typeOne, E_Manager typeTwo, const std::optional<QString> &name_, const QUuid &guid,
                       const QUuid &guidOne, const QUuid &guidTwo, QObject *parent)
    : AbsViewModel(parent), uid(guid.isNull() ? QUuid::createUuid() : guid), name(name_) {
    clip = new Ostrel::Clipboard(this);
    one = new VM_Manager(this, typeOne, guidOne);
    two = new VM_Manager(this, typeTwo, guidTwo);
    connect(one, &AbsViewModel::PropertyChanged, this, &VM_Ambient::ManagerPropertyChanged);
    connect(two, &AbsViewModel::PropertyChanged, this, &VM_Ambient::ManagerPropertyChanged);
}

QString VM_Ambient::AmbientText() const {
    if (name) return *name;
    return Converters::EnumeratorToString::toText(two->Type(), Converters::EnumeratorToString::DEFAULT_PARAMETER);
}

void VM_Ambient::setIsSelected(bool value) {
    SetProperty(mark, value, QStringLiteral("IsSelected"));
}

bool VM_Ambient::IsBusy() const { return one->IsWorking() || two->IsWorking(); }

void VM_Ambient::ManagerPropertyChanged(const QString &propertyName) {
    if (propertyName != MANAGER_WORKER_PROPERTY) return;
    const std::shared_ptr<Ostrel::Worker> w1 = one ? one->RunningWorker() : nullptr;
    const std::shared_ptr<Ostrel::Worker> w2 = two ? two->RunningWorker() : nullptr;
    // A transfer across both panes gives the same worker twice, so all three values are set. Once
    // the first pane is freed, w1 is null: IsAllWorking and Worker fall back, while IsAnyWorking
    // holds until the second pane is freed too.
    SetProperty(wall, w1 && w1 == w2, QStringLiteral("IsAllWorking"));
    SetProperty(wany, w1 || w2, QStringLiteral("IsAnyWorking"));
    // Two different workers give null here, although IsAnyWorking is true.
    SetProperty(worker, w1 == w2 ? w1 : nullptr, QStringLiteral("Worker"));
}

} // namespace Corvane::GUI::Ostrel
