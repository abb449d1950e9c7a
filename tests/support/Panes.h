#pragma once

#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/Worker.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/FolderPicker.h"
#include "Platform/Storage/MostRecentlyUsedList.h"
#include "Platform/Storage/StorageFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QStringList>

#include <deque>
#include <utility>

namespace TestSupport {

// Helpers of the tests of panes and their operations.

// Deletes now the objects whose deletion was deferred, finished operations among them.
inline void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs the event loop until the pane runs no operation (false when it still does at the deadline),
// then lets the operations' deferred deletions happen.
inline bool waitIdle(const Corvane::GUI::Ostrel::VM_Manager *pane, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (pane->IsWorking() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    flushDeletions();
    return !pane->IsWorking();
}

// Calls started(operation) for every operation that starts on the pane, while context lives.
template <class Started>
void onEveryOperation(Corvane::GUI::Ostrel::VM_Manager *pane, QObject *context, Started started) {
    QObject::connect(pane, &Corvane::GUI::Ostrel::VM_Manager::PropertyChanged, context,
                     [pane, started = std::move(started)](const QString &property) mutable {
                         if (property == QLatin1String("Worker") && pane->Worker()) started(pane->Worker());
                     });
}

// The class name of an operation without its namespace, "WorkerBaseFileTransfer" say.
inline QString operationName(const QObject *operation) {
    return QString::fromLatin1(operation->metaObject()->className()).section(u':', -1);
}

// Makes a local folder one of the roots every local pane lists, as if the user had picked it.
inline void pickFolder(const QString &path) {
    Platform::Storage::MostRecentlyUsedList::Default()->Add(Platform::Storage::StorageFolder::GetFolderFromPath(path));
}

// The display texts of a listing, in order.
inline QStringList textsOf(const Corvane::LIB::FileEngine::ObservableFileListing &listing) {
    QStringList texts;
    for (const Corvane::LIB::FileEngine::FileItemPtr &item : listing.items()) texts.append(item ? item->Text() : QString());
    return texts;
}

// The first item of a listing with that display text, or null.
inline Corvane::LIB::FileEngine::FileItemPtr itemWithText(const Corvane::LIB::FileEngine::ObservableFileListing &listing,
                                                          const QString &text) {
    for (const Corvane::LIB::FileEngine::FileItemPtr &item : listing.items())
        if (item && item->Text() == text) return item;
    return nullptr;
}

// The files in the application's temporary folder, by their paths below it.
inline QStringList filesInTemporaryFolder() {
    const QDir temporary(Platform::Storage::ApplicationData::TemporaryFolder()->Path());
    QStringList files;
    QDirIterator it(temporary.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << temporary.relativeFilePath(it.next());
    return files;
}

// Enters the listed folder with that display text, as a click on it does, and waits for its listing;
// false when no item has that text or the pane still works at the deadline.
inline bool enterFolder(Corvane::GUI::Ostrel::VM_Manager *pane, const QString &text) {
    const Corvane::LIB::FileEngine::FileItemPtr folder = itemWithText(*pane->Listing(), text);
    if (!folder) return false;
    pane->OnFileItemClicked(nullptr, QVariant::fromValue(folder));
    return waitIdle(pane);
}

// The folder picker, answered by the test: each pick takes the next scripted folder path (an empty
// one is a cancel). Installs itself while it lives.
class ScriptedPicker : public Platform::Storage::FolderPicker {
public:
    ScriptedPicker() { SetImplementation(this); }
    ~ScriptedPicker() override { SetImplementation(nullptr); }
    ScriptedPicker(const ScriptedPicker &) = delete;
    ScriptedPicker &operator=(const ScriptedPicker &) = delete;

    std::deque<QString> answers;
    // The file-type filter of every pick, in order.
    QList<QStringList> filters;

    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFolder>> PickSingleFolderAsync(QStringList fileTypeFilter) override {
        filters.append(fileTypeFilter);
        QString path;
        if (!answers.empty()) {
            path = answers.front();
            answers.pop_front();
        }
        if (path.isEmpty()) co_return std::shared_ptr<Platform::Storage::StorageFolder>();
        co_return Platform::Storage::StorageFolder::GetFolderFromPath(path);
    }
};

} // namespace TestSupport
