#pragma once

#include "GUI/AbsViewModel.h"
#include "GUI/Ostrel/Progress.h"
#include "Platform/CancellationToken.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace Corvane::GUI::Ostrel {

class VM_Manager;

// One background operation: a before step on the UI thread, a blocking core step on the operation
// pool, an after step back on the UI thread. The core never touches a view model: what it needs is
// taken on the UI thread in PrepareCore, and what it reports travels as copied progress records.
class Worker : public AbsViewModel {
    Q_OBJECT
    Q_PROPERTY(bool IsRunning READ IsRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool IsCancelling READ IsCancelling NOTIFY isCancellingChanged)
    Q_PROPERTY(bool IsDone READ IsDone CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Progress *ProgressTotal READ ProgressTotal CONSTANT)
public:
    enum class EWorkerStep : qint32 { Before = 0, Core = 1, After = 2 };
    Q_ENUM(EWorkerStep)

    // A progress record: string keys (ordinal) to values (QChar, qint64, double, quint32, QString).
    // A record holds a dozen entries at most and is copied for every post, often thousands of times a
    // second, so its entries are one flat shared list: a copy costs one allocation when it is next
    // changed, and a look-up a few comparisons.
    class ProgressData {
    public:
        ProgressData() = default;
        ProgressData(const ProgressData &other) = default;
        ProgressData &operator=(const ProgressData &other) = default;
        // The value under key, added (invalid) when missing.
        QVariant &operator[](const QString &key);
        // Invalid when missing.
        QVariant value(const QString &key) const;
        bool contains(const QString &key) const { return find(key) >= 0; }
        void remove(const QString &key);
        qsizetype size() const { return m_values.size(); }

    private:
        qsizetype find(const QString &key) const;
        QList<std::pair<QString, QVariant>> m_values;
    };

    ~Worker() override;

    // Runs the operation once; true when the core step ran and returned true. Never throws for the
    // steps' errors: they reach the after step.
    QCoro::Task<bool> Execute();

    bool IsRunning() const { return run; }
    bool IsCancelling() const { return canc.IsCancellationRequested(); }
    bool IsDone() const { return done; }
    // A copy: changing it does not change the operation.
    QList<VM_Manager *> Managers() const { return managers; }
    Progress *ProgressTotal() const { return p_total; }
    const QVariant &Parameter() const { return parameter; }
    const Platform::CancellationToken &Token() const { return canc; }

    static QString StepName(EWorkerStep step);

Q_SIGNALS:
    void isRunningChanged();
    void isCancellingChanged();

protected:
    Worker(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter, bool checks);

    // Setting true cancels the operation once; false does nothing.
    void setIsCancelling(bool value);
    // Hands a copy of the record to the UI thread (OnProgressUpdate, in the order posted, soon and
    // always before the after step); returns at once. Any thread.
    void postProgress(const std::optional<ProgressData> &data);

    virtual void OnProgressUpdate(const std::optional<ProgressData> &data) {}
    virtual QCoro::Task<bool> BeforeProcessing() = 0;
    // On the UI thread, right before the core starts: take what the core will read.
    virtual void PrepareCore() {}
    // Blocking, on the operation pool.
    virtual bool CoreProcessing() = 0;
    virtual QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) = 0;

    Platform::CancellationToken canc;
    QList<VM_Manager *> managers;
    QVariant parameter;

private:
    void setIsRunning(bool value);
    // On the UI thread: hands the records posted so far to OnProgressUpdate, in the order posted.
    void deliverProgress();

    bool run = false;
    bool done = false;
    Platform::CancellationTokenSource canc_src;
    Progress *p_total;
    // Records posted and not yet delivered, and whether a delivery is on its way. Deliveries come at
    // most every DELIVERY_INTERVAL, each with every record posted until then, in order; the end of
    // the core step delivers what is left before the after step runs.
    static constexpr int DELIVERY_INTERVAL = 15; // ms
    std::mutex posted_lock;
    std::vector<std::optional<ProgressData>> posted;
    bool delivery_due = false;
};

} // namespace Corvane::GUI::Ostrel
