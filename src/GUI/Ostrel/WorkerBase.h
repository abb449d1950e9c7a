#pragma once

#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/Worker.h"

namespace Corvane::GUI::Ostrel {

// The base of every concrete operation: a cancel command, a title, the key of the template that shows
// its progress, and the standard report of a failure (the failed step and the innermost error) or of
// a cancel (an abort notice).
class WorkerBase : public Worker {
    Q_OBJECT
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
    Q_PROPERTY(QString WorkerTitle READ WorkerTitle CONSTANT)
    Q_PROPERTY(QString WorkerUI READ WorkerUI CONSTANT)
    Q_PROPERTY(bool FullscreenUI READ FullscreenUI CONSTANT)
public:
    static inline const QString WORKERUI_BASE = QStringLiteral("WorkerUI_Base");

    MenuCommand *CommandCancel() const { return canc_command; }
    // The resolved text of U+0000 + the operation's class name + "/Text".
    virtual QString WorkerTitle() const;
    // The key of the template that shows this operation's progress ("WorkerUI_Base", "WorkerUI_Items",
    // "WorkerUI_Transfer", "WorkerUI_ConnectBluetooth").
    QString WorkerUI() const { return ui_name; }
    // Operations with a template of their own fill the progress area.
    bool FullscreenUI() const { return !ui_name.isEmpty() && ui_name != WORKERUI_BASE; }

    // The text shown for an error: the innermost message, or "(null)" when there is none.
    static QString errorMessage(std::exception_ptr error);

protected:
    WorkerBase(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, const QString &uiName);

    QCoro::Task<bool> BeforeProcessing() override { co_return true; }
    bool CoreProcessing() override { return true; }
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    void OnCommandCancel(const QVariant &parameter);

    MenuCommand *canc_command;
    QString ui_name;
};

} // namespace Corvane::GUI::Ostrel
