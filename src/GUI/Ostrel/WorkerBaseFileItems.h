#pragma once

#include "GUI/Ostrel/WorkerBaseFile.h"
#include "LIB/FileEngine/FileItem.h"
#include "LIB/Path.h"
#include "Platform/Symbol.h"

namespace Corvane::GUI::Ostrel {

// The base of the operations that work through a list of items one by one (delete, rename): the
// progress view shows the item being worked on, its kind and the folder it is in.
//
// Items that could not be handled are counted; when there were any, one notice names the first of
// them, and the operation still counts as done, so the pane lists what is left.
class WorkerBaseFileItems : public WorkerBaseFile {
    Q_OBJECT
    Q_PROPERTY(QChar ItemType READ ItemType NOTIFY itemTypeChanged)
    Q_PROPERTY(QString ItemName READ ItemName NOTIFY itemNameChanged)
    Q_PROPERTY(QString ItemPath READ ItemPath NOTIFY itemPathChanged)
    Q_PROPERTY(int WorkerSymbol READ WorkerSymbolNumber CONSTANT)
public:
    static inline const QString WORKERUI_ITEMS = QStringLiteral("WorkerUI_Items");

    // U+0000 until the first item is posted.
    QChar ItemType() const { return itype; }
    QString ItemName() const { return iname; }
    QString ItemPath() const { return ipath; }
    virtual Platform::Symbol WorkerSymbol() const = 0;
    int WorkerSymbolNumber() const { return int(WorkerSymbol()); }

Q_SIGNALS:
    void itemTypeChanged();
    void itemNameChanged();
    void itemPathChanged();

protected:
    WorkerBaseFileItems(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    void OnProgressUpdate(const std::optional<ProgressData> &data) override;
    // Shows the failures notice after a successful run, then the standard report.
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    // Core thread: posts the item being worked on, in the folder at path.
    void itemProgress(const LIB::Path &path, const LIB::FileEngine::FileItemPtr &item);
    // Core thread: counts an item that could not be handled.
    void itemFailed(const LIB::FileEngine::FileItemPtr &item);
    // The key of the failures notice's message ({0}: how many, {1}: the first one's name).
    virtual QString FailureMessage() const = 0;

private:
    ProgressData state;
    QChar itype = QChar(u'\0');
    QString iname;
    QString ipath;
    int failures = 0;
    QString first_failure;
};

} // namespace Corvane::GUI::Ostrel
