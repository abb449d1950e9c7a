#pragma once

#include "GUI/AbsViewModel.h"
#include "GUI/FileListingModel.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/E_Manager.h"
#include "GUI/Ostrel/Sorter.h"
#include "GUI/Ostrel/Worker.h"
#include "LIB/FileEngine/FileItemContainer.h"
#include "LIB/FileEngine/ObservableFileListing.h"
#include "Platform/ListViewSelectionMode.h"
#include "Platform/TypeName.h"

#include <QPointer>
#include <QUuid>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace Corvane::LIB::Bluetooth::Client {
class BTGOEPClient;
}

namespace Corvane::GUI::Ostrel {

class Clipboard;
class ViewSettings;
class VM_Ambient;

// The view model of one file pane: its kind and identity, the root container and the current folder,
// the breadcrumb, the items of the current folder and the selection kept in step, the view settings
// of the current folder, the fourteen commands with their enabled rules, the connection a Bluetooth
// pane holds, and the one operation that may run on it.
//
// A pane belongs to its ambient (its QObject parent) and lives as long as it. Everything runs on the
// UI thread; operations read the pane in their before and after steps only. The selection is the one
// source of truth for what is selected: the views show it and change it through ListingModel.
class VM_Manager : public AbsViewModel {
    Q_OBJECT
    Q_MOC_INCLUDE("GUI/Ostrel/Clipboard.h")
    Q_MOC_INCLUDE("GUI/Ostrel/ViewSettings.h")
    Q_MOC_INCLUDE("GUI/Ostrel/VM_Ambient.h")
    Q_PROPERTY(QUuid UID READ UID CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::VM_Ambient *Ambient READ Ambient CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::E_Manager Type READ Type CONSTANT)
    Q_PROPERTY(Corvane::GUI::Ostrel::Clipboard *Clipboard READ Clipboard CONSTANT)
    Q_PROPERTY(bool NeedConnection READ NeedConnection CONSTANT)
    Q_PROPERTY(bool IsConnected READ IsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::ViewSettings *ViewSettings READ ViewSettings NOTIFY viewSettingsChanged)
    Q_PROPERTY(bool IsRoot READ IsRoot NOTIFY isRootChanged)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Breadcrumb READ Breadcrumb CONSTANT)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Listing READ Listing CONSTANT)
    Q_PROPERTY(Corvane::LIB::FileEngine::ObservableFileListing *Selected READ Selected CONSTANT)
    Q_PROPERTY(Corvane::GUI::FileListingModel *BreadcrumbModel READ BreadcrumbModel CONSTANT)
    Q_PROPERTY(Corvane::GUI::FileListingModel *ListingModel READ ListingModel CONSTANT)
    // The platform's numbers: None 0, Single 1, Multiple 2, Extended 3.
    Q_PROPERTY(int SelectionMode READ SelectionModeNumber WRITE setSelectionModeNumber NOTIFY selectionModeChanged)
    Q_PROPERTY(bool StandardSelection READ StandardSelection NOTIFY selectionModeChanged)
    Q_PROPERTY(bool MultipleSelection READ MultipleSelection NOTIFY selectionModeChanged)
    Q_PROPERTY(QString EmptyFolderMessage READ EmptyFolderMessage NOTIFY emptyFolderMessageChanged)
    Q_PROPERTY(bool ActionBar READ ActionBar WRITE setActionBar NOTIFY actionBarChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::Worker *Worker READ Worker NOTIFY workerChanged)
    Q_PROPERTY(bool IsWorking READ IsWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandPaste READ CommandPaste CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandClear READ CommandClear CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSelect READ CommandSelect CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandView READ CommandView CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCreate READ CommandCreate CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandRefresh READ CommandRefresh CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommandDrop *CommandCopy READ CommandCopy CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommandDrop *CommandMove READ CommandMove CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommandDrop *CommandDelete READ CommandDelete CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommandDrop *CommandRename READ CommandRename CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandBack READ CommandBack CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSelectAll READ CommandSelectAll CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSelectNone READ CommandSelectNone CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSelectInvert READ CommandSelectInvert CONSTANT)

public:
    using FileItemPtr = LIB::FileEngine::FileItemPtr;
    using FileListing = LIB::FileEngine::FileListing;
    using FileListingPtr = LIB::FileEngine::FileListingPtr;
    using ContainerPtr = std::shared_ptr<LIB::FileEngine::FileItemContainer>;
    using ConnectionPtr = std::shared_ptr<LIB::Bluetooth::Client::BTGOEPClient>;
    using WorkerPtr = std::shared_ptr<Ostrel::Worker>;

    // The kind of an operation: its class name (the title of the box that reports a refused
    // parameter) and how to make one for the panes and the parameter.
    struct WorkerType {
        QString name;
        std::function<WorkerPtr(const QList<VM_Manager *> &, const QVariant &)> make;

        explicit operator bool() const { return bool(make); }
        // Operations are destroyed with deleteLater: the window may still hold the one that just ended.
        template <class W>
        static WorkerType of() {
            return {Platform::shortTypeName(typeid(W)), [](const QList<VM_Manager *> &panes, const QVariant &parameter) {
                        return WorkerPtr(new W(panes, parameter), [](Ostrel::Worker *w) { w->deleteLater(); });
                    }};
        }
    };

    // guid: the pane's identity; the nil Guid asks for a new one. A local pane starts listing its
    // root at once; a Bluetooth pane starts empty, not connected.
    VM_Manager(VM_Ambient *ambient, E_Manager type, const QUuid &guid);
    ~VM_Manager() override;

    QUuid UID() const { return uid; }
    VM_Ambient *Ambient() const { return ambient; }
    E_Manager Type() const { return type; }
    // The ambient's clipboard, shared by its two panes.
    Ostrel::Clipboard *Clipboard() const;
    bool NeedConnection() const { return type != E_Manager::fmLocal; }
    bool IsConnected() const { return type == E_Manager::fmLocal || conn; }
    Ostrel::ViewSettings *ViewSettings() const { return vcfg; }
    bool IsRoot() const { return isrt; }
    const ContainerPtr &RootItem() const { return root; }
    const FileItemPtr &CurrentItem() const { return curr; }
    LIB::FileEngine::ObservableFileListing *Breadcrumb() { return &bread; }
    LIB::FileEngine::ObservableFileListing *Listing() { return &i_lst; }
    LIB::FileEngine::ObservableFileListing *Selected() { return &s_lst; }
    FileListingModel *BreadcrumbModel() { return &bread_model; }
    FileListingModel *ListingModel() { return &list_model; }
    Platform::ListViewSelectionMode SelectionMode() const { return s_sel; }
    void setSelectionMode(Platform::ListViewSelectionMode value);
    int SelectionModeNumber() const { return int(s_sel); }
    void setSelectionModeNumber(int value);
    bool StandardSelection() const { return s_sel == Platform::ListViewSelectionMode::None; }
    bool MultipleSelection() const { return s_sel == Platform::ListViewSelectionMode::Multiple; }
    QString EmptyFolderMessage() const;
    bool ActionBar() const { return a_bar; }
    void setActionBar(bool value);
    Ostrel::Worker *Worker() const { return work.get(); }
    const WorkerPtr &RunningWorker() const { return work; }
    bool IsWorking() const { return run; }
    // The connection a connected Bluetooth pane holds (its profile client), else null. The pane never
    // disposes it.
    const ConnectionPtr &Connection() const { return free_conn; }

    MenuCommand *CommandPaste() const { return cmd_paste; }
    MenuCommand *CommandClear() const { return cmd_clear; }
    MenuCommand *CommandSelect() const { return cmd_select; }
    MenuCommand *CommandView() const { return cmd_view; }
    MenuCommand *CommandCreate() const { return cmd_create; }
    MenuCommand *CommandRefresh() const { return cmd_refresh; }
    MenuCommandDrop *CommandCopy() const { return cmd_copy; }
    MenuCommandDrop *CommandMove() const { return cmd_move; }
    MenuCommandDrop *CommandDelete() const { return cmd_delete; }
    MenuCommandDrop *CommandRename() const { return cmd_rename; }
    MenuCommand *CommandBack() const { return cmd_back; }
    MenuCommand *CommandSelectAll() const { return cmd_selectall; }
    MenuCommand *CommandSelectNone() const { return cmd_selectnone; }
    MenuCommand *CommandSelectInvert() const { return cmd_selectinvert; }

    // Makes container_item the root and free the connection, or with two nulls empties the pane. The
    // connection held before is released, not disposed.
    void initConnection(const ContainerPtr &container_item, const ConnectionPtr &free);
    // The create rule: create is enabled when the current folder can hold a new folder.
    void processNormalBarButtons();
    // The delete and rename rule over items (null: both disabled).
    void processActionBarForFileItems(const FileListing *items);

    // Puts listing in place of the items, in the order the view settings ask for now: sortedWith is
    // the sorter it is in, and a listing in another order (the sort changed while it was read) is
    // sorted again on the operation pool first, as often as the sort changes meanwhile. False when
    // the pane went away before.
    QCoro::Task<bool> PutListing(FileListingPtr listing, SorterPtr sortedWith);
    // The sorter the items are in; absent while they are in the order they came in.
    const SorterPtr &ListingOrder() const { return ordered_by; }

    // Starts an operation of that kind on those panes and completes with its result; false at once,
    // silently, when a pane is missing or busy or the kind is missing. A pane that goes away while
    // the operation runs is skipped when the operation ends.
    static QCoro::Task<bool> StartWork(QList<VM_Manager *> workerManagers, WorkerType workerType, QVariant workerParameter);
    // The same on this pane alone.
    QCoro::Task<bool> StartWork(WorkerType workerType, QVariant workerParameter);
    // On this pane and otherManager when that is another pane, else on this pane alone.
    QCoro::Task<bool> StartWork(VM_Manager *otherManager, WorkerType workerType, QVariant workerParameter);
    // Makes the operation; a refused parameter is reported in a box titled with the kind's name.
    static WorkerPtr CreateWorker(const WorkerType &workerType, const QList<VM_Manager *> &workerManagers,
                                  const QVariant &workerParameter);

    // Connects this pane to the RFCOMM service with that platform identifier.
    Q_INVOKABLE void StartConnectBluetooth(const QString &device_id);
    // A click on an item of a file view: a folder is entered, a local file opened with the desktop's
    // default application for it. parameter holds the item (the "item" role of ListingModel); an item
    // that is not listed (any more) is ignored.
    Q_INVOKABLE void OnFileItemClicked(QObject *sender, const QVariant &parameter);
    // A click on a breadcrumb entry: goes back to it unless it is the current folder or no entry.
    Q_INVOKABLE void OnBreadcrumbClicked(QObject *sender, const QVariant &parameter);

    // The clicked item in a click parameter, or null.
    static FileItemPtr extractItem(const QVariant &o);
    // The local panes that show their root now, in every ambient: a folder the user picks is a root of
    // each of them.
    static QList<VM_Manager *> LocalRootPanes();

Q_SIGNALS:
    void isConnectedChanged();
    void viewSettingsChanged();
    void isRootChanged();
    void selectionModeChanged();
    void emptyFolderMessageChanged();
    void actionBarChanged();
    void workerChanged();
    void isWorkingChanged();

protected:
    // Runs when the pane's operation has ended and been cleared: starts the follow-up refresh that
    // the kind of operation calls for.
    virtual void OnWorkerFinished(Ostrel::Worker *worker);

    // The finished-hook's rules for transfers and connections; true when worker was one of them
    // (whatever was started for it).
    bool OnTransferFinished(Ostrel::Worker *worker);
    bool OnConnectFinished(Ostrel::Worker *worker);

private:
    friend class WorkerBaseFile;

    void FileSpecificInitialization();
    void setWorker(const WorkerPtr &value);
    void setIsWorking(bool value);
    void setIsConnected(bool value);
    void setIsRoot(bool value);
    void setRootItem(const ContainerPtr &value);
    // Announces the folder shown and what can be created in it, when it changes.
    void setCurrentItem(const FileItemPtr &value);
    void setViewSettings(std::unique_ptr<Ostrel::ViewSettings> value);
    void processSelectButtons();
    void OnBreadcrumbCollectionChanged();
    void OnSelectedCollectionChanged();
    void OnListingCollectionChanged(const LIB::FileEngine::ObservableFileListing::CollectionChange &change);
    void ViewSettings_PropertyChanged(const QString &name);
    // A change of sort: one re-sort, once every value of that change of settings has arrived.
    void requestResort();
    // Sorts the items anew on the operation pool and shows them so, unless a newer sort or listing
    // has come meanwhile.
    QCoro::Task<> resort();
    SorterPtr wantedOrder() const;
    std::unique_ptr<Ostrel::ViewSettings> createViewSettings();
    QString pathViewSettings() const;
    // Starts a refresh of this pane without waiting for it.
    void refresh();

    // Listing and source pane of a copy, move, delete or rename: the selection of this pane, or the
    // payload of a drop on the action bar.
    FileListingPtr getActionBarData(const QVariant &parameter, VM_Manager *&source);

    void OnPasteCommand(const QVariant &parameter);
    void OnClearCommand(const QVariant &parameter);
    void OnSelectCommand(const QVariant &parameter);
    void OnViewCommand(const QVariant &parameter);
    void OnCreateCommand(const QVariant &parameter);
    void OnRefreshCommand(const QVariant &parameter);
    void OnCopyCommand(const QVariant &parameter);
    void OnMoveCommand(const QVariant &parameter);
    QCoro::Task<> OnDeleteCommand(QVariant parameter);
    QCoro::Task<> OnRenameCommand(QVariant parameter);
    QCoro::Task<> OnBackCommand(QVariant parameter);
    void OnSelectAllCommand(const QVariant &parameter);
    void OnSelectNoneCommand(const QVariant &parameter);
    void OnSelectInvertCommand(const QVariant &parameter);
    // Back at the root of a Bluetooth pane: the question, then the disconnect.
    QCoro::Task<> OnBackAtBluetoothRoot();
    // A connected pane is disconnected first, so a device never sees two sessions from one pane.
    QCoro::Task<> connectBluetooth(QString device_id);
    // A connection that can serve nothing any more (it broke, or a cancel cut a wait on the device
    // short) is disposed and the pane emptied; true when that happened.
    bool dropBrokenConnection();
    QCoro::Task<> OnFileItemClickedAsync(QVariant parameter);
    // Opens a local file or a contact with the desktop's application for it; never runs it.
    QCoro::Task<> openWithDesktop(FileItemPtr item);
    void copyToClipboard(const QVariant &parameter, int action);

    ConnectionPtr free_conn;
    bool conn = false;
    Ostrel::ViewSettings *vcfg = nullptr;
    bool isrt = false;
    ContainerPtr root;
    FileItemPtr curr;
    LIB::FileEngine::ObservableFileListing bread;
    LIB::FileEngine::ObservableFileListing i_lst;
    LIB::FileEngine::ObservableFileListing s_lst;
    FileListingModel bread_model;
    FileListingModel list_model;
    SorterPtr ordered_by;
    // Raised by every new sort and every listing put in place in the present order: a re-sort begun
    // before is out of date.
    quint64 sort_generation = 0;
    // Raised by every change of the items.
    quint64 listing_version = 0;
    bool resort_due = false;
    Platform::ListViewSelectionMode s_sel = Platform::ListViewSelectionMode::None;
    bool a_bar = false;
    MenuCommand *cmd_paste = nullptr;
    MenuCommand *cmd_clear = nullptr;
    MenuCommand *cmd_select = nullptr;
    MenuCommand *cmd_view = nullptr;
    MenuCommand *cmd_create = nullptr;
    MenuCommand *cmd_refresh = nullptr;
    MenuCommandDrop *cmd_copy = nullptr;
    MenuCommandDrop *cmd_move = nullptr;
    MenuCommandDrop *cmd_delete = nullptr;
    MenuCommandDrop *cmd_rename = nullptr;
    MenuCommand *cmd_back = nullptr;
    MenuCommand *cmd_selectall = nullptr;
    MenuCommand *cmd_selectnone = nullptr;
    MenuCommand *cmd_selectinvert = nullptr;
    VM_Ambient *const ambient;
    const E_Manager type;
    WorkerPtr work;
    const QUuid uid;
    bool run = false;
};

} // namespace Corvane::GUI::Ostrel
