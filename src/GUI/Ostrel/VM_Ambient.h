#pragma once

#include "GUI/AbsViewModel.h"
#include "GUI/Ostrel/E_Manager.h"

#include <QUuid>

#include <memory>
#include <optional>

namespace Corvane::GUI::Ostrel {

class Clipboard;
class VM_Manager;
class Worker;

// A pair of panes with an optional name, a Guid of its own, the clipboard its two panes share and a
// selection mark. It follows its panes' operations: whether one or both are busy, and which
// operation, if any, occupies both at once. Owns its panes and clipboard (QObject children).
class VM_Ambient : public AbsViewModel {
    Q_OBJECT
    Q_MOC_INCLUDE("GUI/Ostrel/Clipboard.h")
    Q_MOC_INCLUDE("GUI/Ostrel/VM_Manager.h")
    Q_MOC_INCLUDE("GUI/Ostrel/Worker.h")
    Q_PROPERTY(QUuid UID READ UID CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Manager *One READ One CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Manager *Two READ Two CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Clipboard *Clipboard READ Clipboard CONSTANT)
    Q_PROPERTY(QString AmbientName READ AmbientNameText CONSTANT)
    Q_PROPERTY(QString AmbientText READ AmbientText CONSTANT)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool IsAllWorking READ IsAllWorking NOTIFY isAllWorkingChanged)
    Q_PROPERTY(bool IsAnyWorking READ IsAnyWorking NOTIFY isAnyWorkingChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::Worker *Worker READ Worker NOTIFY workerChanged)
public:
    static inline const QString MANAGER_WORKER_PROPERTY = QStringLiteral("Worker");

    // Nil Guids ask for new ones.
    VM_Ambient(E_Manager typeOne, E_Manager typeTwo, const std::optional<QString> &name, const QUuid &guid,
               const QUuid &guidOne, const QUuid &guidTwo, QObject *parent = nullptr);

    QUuid UID() const { return uid; }
    VM_Manager *One() const { return one; }
    VM_Manager *Two() const { return two; }
    // A new list on every read.
    QList<VM_Manager *> Managers() const { return {one, two}; }
    Ostrel::Clipboard *Clipboard() const { return clip; }
    const std::optional<QString> &AmbientName() const { return name; }
    QString AmbientNameText() const { return name.value_or(QString()); }
    // The name when there is one (an empty one included), else the display text of the second pane's kind.
    QString AmbientText() const;
    bool IsSelected() const { return mark; }
    void setIsSelected(bool value);
    bool IsAllWorking() const { return wall; }
    bool IsAnyWorking() const { return wany; }
    Ostrel::Worker *Worker() const { return worker.get(); }
    // Whether either pane runs an operation right now.
    bool IsBusy() const;

Q_SIGNALS:
    void isSelectedChanged();
    void isAllWorkingChanged();
    void isAnyWorkingChanged();
    void workerChanged();

private:
    void ManagerPropertyChanged(const QString &propertyName);

    const QUuid uid;
    VM_Manager *one = nullptr;
    VM_Manager *two = nullptr;
    Ostrel::Clipboard *clip = nullptr;
    const std::optional<QString> name;
    bool mark = false;
    std::shared_ptr<Ostrel::Worker> worker;
    bool wall = false;
    bool wany = false;
};

} // namespace Corvane::GUI::Ostrel
