/*
 * Gives operations a cancel command, a title and a message box that reports why they did not
 * succeed. The command cancels the worker's token, and once Execute reaches AfterProcessing that
 * token decides between the abort notice and the error text from errorMessage.
 */
#include "GUI/Ostrel/WorkerBase.h"

#include "GUI/Components/MBox.h"
#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"
#include "Platform/TypeName.h"

namespace Corvane::GUI::Ostrel {

using Components::MBox;
using LIB::Extension::StringEx;

WorkerBase::WorkerBase(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter,
                       const QString &uiName)
    : Worker(workerManagers, workerParameter, true), ui_name(uiName.isNull() ? WORKERUI_BASE : uiName) {
    canc_command = new MenuCommand(StringEx::virtualKey(u"Menu_Cancel"), QVariant::fromValue(Platform::Symbol::Cancel),
                                   [this](const QVariant &p) { OnCommandCancel(p); }, true, this);
}

QString WorkerBase::WorkerTitle() const {
    // typeid of *this names the most derived class, so each operation class gets its own title
    // key.
    return StringEx::getVirtual(StringEx::virtualKey(Platform::shortTypeName(typeid(*this)) + QStringLiteral("/Text")));
}

void WorkerBase::OnCommandCancel(const QVariant &) {
    canc_command->setMenuEnabled(false);
    setIsCancelling(true);
}

// Follows nested exceptions recursively: for A wrapping B wrapping C, the text is C's.
QString WorkerBase::errorMessage(std::exception_ptr error) {
    if (!error) return QStringLiteral("(null)");
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception &nested) {
        // A wrapper: its innermost cause is what the user needs to read.
        if (nested.nested_ptr()) return errorMessage(nested.nested_ptr());
    } catch (...) {
    }
    // Reached only when there is no deeper cause, so the error is rethrown to read its own
    // message.
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Exception &e) {
        return e.message().isNull() ? QStringLiteral("(null)") : e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("(null)");
}

QCoro::Task<> WorkerBase::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    if (done) co_return;
    // Tested before the error is looked at, since a cancelled core may end by throwing.
    if (IsCancelling())
        MBox::ShowAsync(WorkerTitle(), StringEx::virtualKey(u"Message_WorkerAborted"), {StepName(step)});
    else
        MBox::ShowAsync(WorkerTitle(), StringEx::virtualKey(u"Message_WorkerException"),
                        {StepName(step), errorMessage(error)});
    co_return;
}

} // namespace Corvane::GUI::Ostrel
