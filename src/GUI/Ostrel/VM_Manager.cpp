/*
 * Runs one file pane: its listing, selection, breadcrumb, per-folder view settings and commands,
 * for local folders or a Bluetooth connection. Commands and clicks become workers through
 * StartWork, which marks every pane involved as busy, awaits the worker and frees the panes;
 * setWorker then calls OnWorkerFinished, which decides whether a refresh follows. The breadcrumb
 * determines the current folder, the root state and the view settings, while changes of the
 * listing prune the selection and changes of the selection drive the action bar. Sorting runs on
 * pool threads, so counters and QPointer guards decide after each wait whether the result still
 * applies.
 */
#include "GUI/Ostrel/VM_Manager.h"

#include "GUI/Components/MBox.h"
#include "GUI/Components/RenameDialog.h"
#include "GUI/FileItemRename.h"
#include "GUI/Ostrel/Clipboard.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/Sorting.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/WorkerBaseConnectBluetooth.h"
#include "GUI/Ostrel/WorkerBaseDisconnectBluetooth.h"
#include "GUI/Ostrel/WorkerBaseFileCreate.h"
#include "GUI/Ostrel/WorkerBaseFileItemsDelete.h"
#include "GUI/Ostrel/WorkerBaseFileItemsRename.h"
#include "GUI/Ostrel/WorkerBaseFileRefresh.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshBack.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshEnter.h"
#include "GUI/Ostrel/WorkerBaseFileRefreshGoto.h"
#include "GUI/Ostrel/WorkerBaseFileTransfer.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemContainerLocal.h"
#include "LIB/Path.h"
#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Errors.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/StorageFolder.h"
#include "Platform/ThreadPool.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QSet>
#include <QUrl>

namespace Corvane::GUI::Ostrel {

using LIB::Extension::StringEx;
using LIB::FileEngine::FileItemContainerLocal;
using LIB::FileEngine::ObservableFileListing;
using Platform::ListViewSelectionMode;
using Platform::Symbol;
using CAction = Clipboard::CAction;

namespace {

QVariant symbol(Symbol s) { return QVariant::fromValue(s); }

// Every pane there is (UI thread only), for what concerns all of them alike.
QList<VM_Manager *> &livePanes() {
    // Built on first use, so it exists before the first pane registers itself, whatever the order
    // of initialization elsewhere.
    static QList<VM_Manager *> panes;
    return panes;
}

} // namespace

// A null guid is replaced by a fresh one; any other is kept.
VM_Manager::VM_Manager(VM_Ambient *ambient_, E_Manager type_, const QUuid &guid)
    : AbsViewModel(ambient_), bread(this), i_lst(this), s_lst(this), bread_model(&bread, nullptr, this),
      list_model(&i_lst, &s_lst, this), ambient(ambient_), type(type_), uid(guid.isNull() ? QUuid::createUuid() : guid) {
    // Registered on construction and removed first thing in the destructor, so LocalRootPanes
    // never walks over a pane whose destruction has begun.
    livePanes().append(this);
    FileSpecificInitialization();
}

VM_Manager::~VM_Manager() {
    livePanes().removeOne(this);
    // The collections outlive this part of the pane; nothing they announce from here on is ours.
    disconnect(&bread, nullptr, this, nullptr);
    disconnect(&i_lst, nullptr, this, nullptr);
    disconnect(&s_lst, nullptr, this, nullptr);
    if (vcfg) {
        // Disconnected before Dispose, so nothing the settings announce while closing can start a
        // re-sort in a dying pane.
        disconnect(vcfg, nullptr, this, nullptr);
        vcfg->Dispose();
    }
}

void VM_Manager::FileSpecificInitialization() {
    // A handler, plain or a coroutine; nothing it raises reaches the command that called it.
    const auto act = [this](auto handler) {
        // A coroutine handler returns a task that is dropped here: it runs up to its first wait
        // inside this call and goes on by itself. Such handlers therefore take their parameter by
        // value and check that the pane still exists after waiting.
        return [this, handler](const QVariant &p) { Platform::swallow([&] { (this->*handler)(p); }); };
    };
    cmd_paste = new MenuCommand(StringEx::virtualKey(u"Menu_Paste"), symbol(Symbol::Paste),
                                act(&VM_Manager::OnPasteCommand), true, this);
    cmd_clear = new MenuCommand(StringEx::virtualKey(u"Menu_Clear"), symbol(Symbol::Clear),
                                act(&VM_Manager::OnClearCommand), true, this);
    cmd_select = new MenuCommand(StringEx::virtualKey(u"Menu_Select"), symbol(Symbol::Bullets),
                                 act(&VM_Manager::OnSelectCommand), true, this);
    cmd_view = new MenuCommand(StringEx::virtualKey(u"Menu_View"), symbol(Symbol::View),
                               act(&VM_Manager::OnViewCommand), true, this);
    cmd_create = new MenuCommand(StringEx::virtualKey(u"Menu_Create"), symbol(Symbol::NewFolder),
                                 act(&VM_Manager::OnCreateCommand), true, this);
    cmd_refresh = new MenuCommand(StringEx::virtualKey(u"Menu_Refresh"), symbol(Symbol::Refresh),
                                  act(&VM_Manager::OnRefreshCommand), true, this);
    cmd_copy =
        new MenuCommandDrop(StringEx::virtualKey(u"Menu_Copy"), symbol(Symbol::Copy), act(&VM_Manager::OnCopyCommand),
                            true, 1, StringEx::virtualKey(u"Drop_Copy/Text"), this);
    cmd_move =
        new MenuCommandDrop(StringEx::virtualKey(u"Menu_Move"), symbol(Symbol::Cut), act(&VM_Manager::OnMoveCommand),
                            true, 2, StringEx::virtualKey(u"Drop_Move/Text"), this);
    cmd_delete =
        new MenuCommandDrop(StringEx::virtualKey(u"Menu_Delete"), symbol(Symbol::Delete),
                            act(&VM_Manager::OnDeleteCommand), true, 4, StringEx::virtualKey(u"Drop_Delete"), this);
    cmd_rename =
        new MenuCommandDrop(StringEx::virtualKey(u"Menu_Rename"), symbol(Symbol::Rename),
                            act(&VM_Manager::OnRenameCommand), true, 4, StringEx::virtualKey(u"Drop_Rename"), this);
    // Starts disabled; setIsRoot switches state, icon and label when the pane enters or leaves its
    // root.
    cmd_back = new MenuCommand(StringEx::virtualKey(u"Menu_FolderBack"), symbol(Symbol::Up),
                               act(&VM_Manager::OnBackCommand), false, this);
    cmd_selectall = new MenuCommand(StringEx::virtualKey(u"Menu_SelectAll"), QVariant(),
                                    act(&VM_Manager::OnSelectAllCommand), true, this);
    cmd_selectnone = new MenuCommand(StringEx::virtualKey(u"Menu_SelectNone"), QVariant(),
                                     act(&VM_Manager::OnSelectNoneCommand), true, this);
    cmd_selectinvert = new MenuCommand(StringEx::virtualKey(u"Menu_SelectInvert"), QVariant(),
                                       act(&VM_Manager::OnSelectInvertCommand), true, this);

    // Only a local pane has a root from the start. A Bluetooth pane begins with a null root and
    // gets its container with a connection.
    ContainerPtr local;
    if (type == E_Manager::fmLocal) local = std::make_shared<FileItemContainerLocal>();
    // Runs before the collection handlers are connected, so clearing and filling the collections
    // here triggers none of them. That is why the view settings are set explicitly below and not
    // by the breadcrumb handler.
    initConnection(local, nullptr);
    connect(&bread, &ObservableFileListing::CollectionChanged, this, [this] { OnBreadcrumbCollectionChanged(); });
    setViewSettings(createViewSettings());
    connect(&s_lst, &ObservableFileListing::CollectionChanged, this, [this] { OnSelectedCollectionChanged(); });
    connect(&i_lst, &ObservableFileListing::CollectionChanged, this, &VM_Manager::OnListingCollectionChanged);
    // Assigned directly, without the notification and button update of setSelectionMode.
    s_sel = ListViewSelectionMode::None;
    // A pane without a folder (a Bluetooth pane not connected) has nothing to create in.
    processNormalBarButtons();
    if (type == E_Manager::fmLocal || IsConnected()) refresh();
}

// Null for a pane without an ambient; the callers check for it.
Ostrel::Clipboard *VM_Manager::Clipboard() const { return ambient ? ambient->Clipboard() : nullptr; }

// ---- State ----------------------------------------------------------------------------------------

void VM_Manager::setIsConnected(bool value) {
    // initConnection calls this for both kinds of pane; a local one has no connection whose state
    // could change.
    if (type == E_Manager::fmLocal) return;
    SetProperty(conn, value, QStringLiteral("IsConnected"));
}

void VM_Manager::setRootItem(const ContainerPtr &value) {
    SetProperty(root, value, QStringLiteral("RootItem"));
}

void VM_Manager::setCurrentItem(const FileItemPtr &value) {
    // Whether a folder can be created depends on the current item alone, so the button is updated
    // only when that item really changed.
    if (SetProperty(curr, value, QStringLiteral("CurrentItem"))) processNormalBarButtons();
}

void VM_Manager::setIsRoot(bool value) {
    if (!SetProperty(isrt, value, QStringLiteral("IsRoot")))
        return;
    RaisePropertyChanged(QStringLiteral("EmptyFolderMessage"));
    const bool bluetooth = type == E_Manager::fmBluetooth;
    // At the root there is no folder above. A Bluetooth pane uses the button to disconnect
    // instead, while a local pane shows it disabled with the usual icon and label. OnBackCommand
    // makes the same distinction, so both must change together.
    if (value) {
        cmd_back->setMenuEnabled(bluetooth);
        cmd_back->setMenuIconObject(symbol(bluetooth ? Symbol::DisconnectDrive : Symbol::Up));
        cmd_back->setMenuLabel(StringEx::virtualKey(bluetooth ? u"Menu_Disconnect" : u"Menu_FolderBack"));
    } else {
        cmd_back->setMenuEnabled(true);
        cmd_back->setMenuIconObject(symbol(Symbol::Up));
        cmd_back->setMenuLabel(StringEx::virtualKey(u"Menu_FolderBack"));
    }
}

void VM_Manager::setSelectionMode(ListViewSelectionMode value) {
    if (!SetProperty(s_sel, value, QStringLiteral("SelectionMode")))
        return;
    processSelectButtons();
}

void VM_Manager::setSelectionModeNumber(int value) {
    // Numbers outside the enumeration are dropped before the cast, so s_sel can't take a value
    // that no mode has.
    if (value < int(ListViewSelectionMode::None) || value > int(ListViewSelectionMode::Extended)) return;
    setSelectionMode(ListViewSelectionMode(value));
}

void VM_Manager::setActionBar(bool value) {
    SetProperty(a_bar, value, QStringLiteral("ActionBar"));
}

QString VM_Manager::EmptyFolderMessage() const {
    // An Object Push connection has nothing to list: its empty listing invites sending instead.
    const bool push = std::dynamic_pointer_cast<LIB::Bluetooth::Client::BTOPPClient>(free_conn) != nullptr;
    return StringEx::getVirtual(StringEx::virtualKey(push ? u"Main_ListingEmpty-Send" : u"Main_ListingEmpty-Base"));
}

void VM_Manager::setIsWorking(bool value) {
    SetProperty(run, value, QStringLiteral("IsWorking"));
}

void VM_Manager::setWorker(const WorkerPtr &value) {
    // Setting the worker already stored does nothing; in particular, null on an idle pane doesn't
    // run the finishing hook.
    if (work == value) return;
    const WorkerPtr previous = work;
    work = value;
    // The pane is free again before the hook runs, so the hook can start a follow-up at once; that
    // one stores and announces itself through this setter before the hook returns.
    if (previous && !value) OnWorkerFinished(previous.get());
    // When the hook has started a follow-up, work is no longer the null passed in. Example: a
    // delete worker ends, the hook calls refresh, and the nested call stores and announces the
    // refresh worker; this outer call then stays silent instead of announcing Worker a second
    // time.
    if (work == value) RaisePropertyChanged(QStringLiteral("Worker"));
    // Taken from work, not from value: with a follow-up running, IsWorking stays true across both
    // workers instead of dropping in between.
    setIsWorking(work != nullptr);
}

void VM_Manager::initConnection(const ContainerPtr &container_item, const ConnectionPtr &free) {
    // Disconnecting is announced before the pane is emptied, connecting only after everything is
    // in place, so whoever reacts to IsConnected becoming true finds the new root, breadcrumb and
    // connection.
    if (!container_item) setIsConnected(false);
    setRootItem(container_item);
    setCurrentItem(root);
    setIsRoot(true);
    i_lst.Clear();
    s_lst.Clear();
    bread.Clear();
    // The root is always the first crumb, which pathViewSettings and OnBreadcrumbCollectionChanged
    // rely on. Without a root the breadcrumb stays empty.
    if (root) bread.Add(root);
    // Released, not disposed: whoever connected it disposes it.
    const bool kindChanged = bool(std::dynamic_pointer_cast<LIB::Bluetooth::Client::BTOPPClient>(free_conn)) !=
                             bool(std::dynamic_pointer_cast<LIB::Bluetooth::Client::BTOPPClient>(free));
    // Replaced after the comparison above, which needs the old connection, and before the
    // notification below, since EmptyFolderMessage reads free_conn.
    free_conn = free;
    if (kindChanged) RaisePropertyChanged(QStringLiteral("EmptyFolderMessage"));
    if (container_item) setIsConnected(true);
}

void VM_Manager::OnBreadcrumbCollectionChanged() {
    // The last crumb is the folder shown; with one crumb or none it is the root, which may be
    // null. For root, A, B the current item becomes B and IsRoot false. The current item must be
    // set first, because the next line compares it with the root, and the breadcrumb must be up to
    // date before the settings are looked up by path.
    setCurrentItem(bread.Count() > 1 ? bread.at(bread.Count() - 1) : FileItemPtr(root));
    setIsRoot(bread.Count() < 2 && curr == root);
    setViewSettings(createViewSettings());
}

std::unique_ptr<Ostrel::ViewSettings> VM_Manager::createViewSettings() {
    // Without a root there is nothing to file settings under.
    if (!root) return nullptr;
    try {
        return std::make_unique<Ostrel::ViewSettings>(root->UID(), pathViewSettings(), this);
    } catch (...) {
        // The settings store failed: the folder shows without settings of its own.
        return nullptr;
    }
}

QString VM_Manager::pathViewSettings() const {
    // Marks an empty breadcrumb, to tell it apart from the root folder's own path.
    if (bread.Count() == 0) return QStringLiteral("-");
    LIB::Path path;
    // Starts at 1 because the root is identified by its UID and not by its name: for root, A, B
    // the path is built from A and B, and for the root alone it is that of an empty Path.
    for (int i = 1; i < bread.Count(); ++i) path = path + LIB::Path(bread.at(i)->Name());
    return path.FullPath();
}

void VM_Manager::setViewSettings(std::unique_ptr<Ostrel::ViewSettings> value) {
    // Also covers null replacing null, so a pane without settings announces nothing.
    if (value.get() == vcfg) return;
    if (vcfg && value && vcfg->Equals(value.get())) return; // the same folder: the new one is not kept
    if (vcfg) {
        // The old settings are silenced before they are disposed, so a late change of theirs can't
        // cause a re-sort for a folder no longer shown.
        disconnect(vcfg, nullptr, this, nullptr);
        vcfg->Dispose();
        // The window may still be reading it.
        vcfg->deleteLater();
    }
    // From here the pane holds the settings by raw pointer; the replaced ones are freed by the
    // deleteLater above.
    vcfg = value.release();
    RaisePropertyChanged(QStringLiteral("ViewSettings"));
    if (vcfg)
        connect(vcfg, &AbsViewModel::PropertyChanged, this, &VM_Manager::ViewSettings_PropertyChanged);
}

void VM_Manager::ViewSettings_PropertyChanged(const QString &name) {
    // Only the sorter matters to the order of the items. Opening another folder doesn't come
    // through here: PutListing sorts its items by the settings then in force.
    if (name == Ostrel::ViewSettings::SORTER_PROPERTY) requestResort();
}

SorterPtr VM_Manager::wantedOrder() const { return vcfg ? vcfg->Sorter() : nullptr; }

void VM_Manager::requestResort() {
    // Counted even when a re-sort is already queued, so that a sort in progress with the previous
    // sorter drops its result. Three changes in a row raise the counter by three but queue a
    // single re-sort.
    ++sort_generation;
    if (resort_due) return;
    resort_due = true;
    // The values of one change of settings arrive one by one (giving up a folder's own settings
    // changes three of them): the items are sorted once, for all of them.
    Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this, [this] {
        // Cleared before resort runs, which may itself call requestResort when items changed
        // meanwhile; with the flag still set that request would be lost.
        resort_due = false;
        resort();
    });
}

QCoro::Task<> VM_Manager::resort() {
    // The pane can be destroyed while the sort runs, so after the wait no member may be read
    // before self has been tested.
    QPointer<VM_Manager> self(this);
    try {
        // Unsorted keeps the order the items have.
        const SorterPtr sorter = wantedOrder();
        // Sorters are compared by pointer: the same object as last time means that the items
        // already have this order.
        if (!sorter || sorter == ordered_by) co_return;
        // Both counters are read before the wait. The first tells afterwards whether a newer
        // request or listing has taken over, the second whether items came or went.
        const quint64 generation = sort_generation;
        const quint64 version = listing_version;
        // A copy for the pool thread to sort, while i_lst stays with the UI thread and can change
        // in the meantime.
        auto sorted = std::make_shared<FileListing>(i_lst.items());
        // A large folder takes longer to sort than a frame may last.
        auto job = Platform::ThreadPool::Run([sorted, sorter] { Sorting::Sort(*sorted, sorter); });
        co_await job;
        // A newer request has queued its own re-sort, or PutListing has already put sorted items
        // in place, so this result is dropped without another attempt. The test of self must come
        // first.
        if (!self || generation != sort_generation) co_return;
        // Items came or went meanwhile: sorted again, with them.
        if (version != listing_version) {
            requestResort();
            co_return;
        }
        ordered_by = sorter;
        // The items are the same, only in another order, so OnListingCollectionChanged finds the
        // selected ones still listed and the selection survives.
        i_lst.SetItems(sorted);
    } catch (...) {
        // The items stay in the order they have.
    }
}

// Shows a new listing in the order the settings ask for; sortedWith names the order it already
// has, null for none. The listing is sorted in place on a pool thread, so the caller must not
// touch it until the task ends. The result is false only when the pane was destroyed meanwhile.
QCoro::Task<bool> VM_Manager::PutListing(FileListingPtr listing, SorterPtr sortedWith) {
    QPointer<VM_Manager> self(this);
    // Asked again after every sort, because the sorter can change during the wait. Example: a
    // listing arrives sorted by A while B is wanted; B is chosen to sort, C is picked meanwhile,
    // so the loop sorts again by C and then ends. When no order is wanted the listing stays as it
    // is.
    for (SorterPtr wanted = wantedOrder(); wanted && wanted != sortedWith; wanted = wantedOrder()) {
        auto job = Platform::ThreadPool::Run([listing, wanted] { Sorting::Sort(*listing, wanted); });
        co_await job;
        if (!self) co_return false;
        sortedWith = wanted;
    }
    // A re-sort of the items this listing replaces is of no use any more.
    ++sort_generation;
    // Recorded before the items are shown, so a re-sort still queued finds its sorter already
    // applied and ends at once.
    ordered_by = sortedWith;
    i_lst.SetItems(listing);
    co_return true;
}

void VM_Manager::processNormalBarButtons() { cmd_create->setMenuEnabled(curr && curr->CanCreateFolder()); }

void VM_Manager::OnSelectedCollectionChanged() {
    if (s_lst.Count() > 0) {
        setSelectionMode(ListViewSelectionMode::Multiple);
        setActionBar(true);
    } else {
        setSelectionMode(ListViewSelectionMode::None);
        setActionBar(false);
    }
    // Needed although setSelectionMode does this too: it does so only when the mode changes, and
    // going from one selected item to two leaves the mode at Multiple.
    processSelectButtons();
    processActionBarForFileItems(&s_lst.items());
}

void VM_Manager::OnListingCollectionChanged(const ObservableFileListing::CollectionChange &change) {
    ++listing_version;
    // Adding an item can't make a selected one disappear from the listing, and an empty selection
    // has nothing to lose.
    if (change.action == ObservableFileListing::Action::Add || s_lst.Count() == 0) return;
    // Items that are no longer listed leave the selection, in one edit, so nothing acts on items of
    // another folder.
    QSet<const LIB::FileEngine::FileItem *> listed;
    // The set makes the check linear in the size of the folder. Items are compared by object and
    // not by name, so a file that is listed anew as another object leaves the selection.
    listed.reserve(i_lst.Count());
    for (const FileItemPtr &item : i_lst.items()) listed.insert(item.get());
    auto kept = std::make_shared<FileListing>();
    for (const FileItemPtr &item : s_lst.items())
        if (listed.contains(item.get())) kept->append(item);
    // Written back only when something was dropped, so an unchanged selection announces nothing.
    // With a, b, c selected and b gone, kept holds a and c, and 2 against 3 triggers the edit.
    if (kept->size() != s_lst.Count()) s_lst.SetItems(kept);
}

void VM_Manager::processSelectButtons() {
    // The buttons are left alone outside of multiple selection.
    if (s_sel != ListViewSelectionMode::Multiple) return;
    const int s = s_lst.Count();
    const int l = i_lst.Count();
    // Of five items with two selected, all three commands are enabled. With all five selected only
    // select none remains, since inverting would merely empty the selection.
    cmd_selectall->setMenuEnabled(s < l);
    cmd_selectnone->setMenuEnabled(s > 0);
    cmd_selectinvert->setMenuEnabled(s > 0 && s < l);
}

void VM_Manager::processActionBarForFileItems(const FileListing *items) {
    // One suitable item is enough for each button: an item that can only be deleted and another
    // that can only be renamed enable both. A null or empty list disables both.
    bool canDelete = false;
    bool canRename = false;
    if (items)
        for (const FileItemPtr &item : *items) {
            if (!item) continue;
            canDelete = canDelete || item->CanDelete();
            canRename = canRename || item->CanRename();
            if (canDelete && canRename) break;
        }
    cmd_delete->setMenuEnabled(canDelete);
    cmd_rename->setMenuEnabled(canRename);
}

// ---- Operations -----------------------------------------------------------------------------------

VM_Manager::WorkerPtr VM_Manager::CreateWorker(const WorkerType &workerType, const QList<VM_Manager *> &workerManagers,
                                               const QVariant &workerParameter) {
    try {
        // A worker that refuses its arguments by throwing is reported under its type's name. The
        // message isn't awaited; the caller gets null at once and starts nothing.
        return workerType.make(workerManagers, workerParameter);
    } catch (const Platform::Exception &e) {
        Components::MBox::ShowAsync(workerType.name, e.message());
    } catch (const std::exception &e) {
        Components::MBox::ShowAsync(workerType.name, QString::fromUtf8(e.what()));
    }
    return nullptr;
}

QCoro::Task<bool> VM_Manager::StartWork(QList<VM_Manager *> workerManagers, WorkerType workerType,
                                        QVariant workerParameter) {
    if (workerManagers.isEmpty() || !workerType) co_return false;
    // All panes must exist and be idle, otherwise none is touched. This is what limits a pane to
    // one operation at a time; a request made while it is busy isn't queued but ends with false.
    for (VM_Manager *m : workerManagers)
        if (!m || m->work) co_return false;
    const WorkerPtr worker = CreateWorker(workerType, workerManagers, workerParameter);
    if (!worker) co_return false;
    // Any of the panes can be destroyed while the worker runs. After the wait only this list, the
    // worker and the result are used and never this, so the pane that started the work may be gone
    // as well.
    QList<QPointer<VM_Manager>> panes;
    for (VM_Manager *m : workerManagers) panes.append(m);
    for (const QPointer<VM_Manager> &m : panes)
        if (m) m->setWorker(worker);
    // Every pane holds the worker before Execute begins, so nothing else can claim one of them
    // during the first steps of the operation.
    bool result = false;
    try {
        result = co_await worker->Execute();
    } catch (...) {
        // An exception counts as failure, and the panes are still freed below. Without this catch
        // they would stay busy for good.
        result = false;
    }
    // In order: for a transfer the destination reacts first.
    for (const QPointer<VM_Manager> &m : panes)
        if (m && m->work == worker) m->setWorker(nullptr);
    // Each surviving pane that still held this worker has run OnWorkerFinished by now, so a
    // follow-up such as a refresh may already occupy it when the caller resumes.
    co_return result;
}

QCoro::Task<bool> VM_Manager::StartWork(WorkerType workerType, QVariant workerParameter) {
    return StartWork(QList<VM_Manager *>{this}, std::move(workerType), std::move(workerParameter));
}

QCoro::Task<bool> VM_Manager::StartWork(VM_Manager *otherManager, WorkerType workerType, QVariant workerParameter) {
    QList<VM_Manager *> panes{this};
    // This pane comes first and the other last, an order OnTransferFinished depends on. The same
    // pane given twice is listed once, so a transfer within one pane occupies it once and finds it
    // both first and last.
    if (otherManager && otherManager != this) panes.append(otherManager);
    return StartWork(panes, std::move(workerType), std::move(workerParameter));
}

// The task is dropped: on a busy pane nothing happens and nobody is told.
void VM_Manager::refresh() { StartWork(WorkerType::of<WorkerBaseFileRefresh>(), QVariant()); }

void VM_Manager::OnWorkerFinished(Ostrel::Worker *worker) {
    // The order matters. A broken connection goes first, since a refresh over it would be
    // pointless. Transfers come before the check for success because a partial one changes folders
    // too. Connecting, deleting and renaming lead to a refresh only when completed, and a finished
    // refresh leads to nothing, so there is no endless chain.
    if (dropBrokenConnection()) return;
    if (OnTransferFinished(worker)) return;
    if (!worker->IsDone() || worker->IsCancelling()) return;
    if (OnConnectFinished(worker)) return;
    if (qobject_cast<WorkerBaseFileItemsDelete *>(worker) || qobject_cast<WorkerBaseFileItemsRename *>(worker)) refresh();
}

VM_Manager::FileItemPtr VM_Manager::extractItem(const QVariant &o) {
    // Only a variant holding exactly this pointer type is accepted; no conversion is tried, and an
    // invalid variant gives null.
    if (o.metaType() != QMetaType::fromType<FileItemPtr>()) return nullptr;
    return o.value<FileItemPtr>();
}

QList<VM_Manager *> VM_Manager::LocalRootPanes() {
    // A pane counts when its current item is the local container itself, meaning a local pane at
    // its root. A pane inside a folder or without a current item is left out.
    QList<VM_Manager *> showing;
    for (VM_Manager *pane : std::as_const(livePanes()))
        if (std::dynamic_pointer_cast<FileItemContainerLocal>(pane->CurrentItem()))
            showing.append(pane);
    return showing;
}

VM_Manager::FileListingPtr VM_Manager::getActionBarData(const QVariant &parameter, VM_Manager *&source) {
    // Stays null, as does the listing, for a parameter of unknown form; callers take the null
    // listing as nothing to do.
    source = nullptr;
    // Called without a parameter, the command acts on the selection. The listing is a copy, so
    // later changes of the selection don't alter what the command works on.
    if (parameter.isNull()) {
        source = this;
        return std::make_shared<FileListing>(s_lst.items());
    }
    if (parameter.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList parts = parameter.toList();
        // A drop carries its pack as the second part; items and source then come from the pack,
        // which may belong to another pane.
        if (parts.size() >= 2 && parts.at(1).metaType() == QMetaType::fromType<DragDropPtr>())
            if (const DragDropPtr pack = parts.at(1).value<DragDropPtr>()) {
                source = pack->Manager();
                return pack->Listing();
            }
    }
    return nullptr;
}

// ---- Commands -------------------------------------------------------------------------------------

void VM_Manager::OnClearCommand(const QVariant &) {
    if (Ostrel::Clipboard *clip = Clipboard()) clip->ClearClipboard();
}

void VM_Manager::OnSelectCommand(const QVariant &) {}

void VM_Manager::OnViewCommand(const QVariant &) {}

void VM_Manager::OnCreateCommand(const QVariant &) { StartWork(WorkerType::of<WorkerBaseFileCreate>(), QVariant()); }

void VM_Manager::OnRefreshCommand(const QVariant &) { refresh(); }

void VM_Manager::copyToClipboard(const QVariant &parameter, int action) {
    VM_Manager *source = nullptr;
    const FileListingPtr listing = getActionBarData(parameter, source);
    if (Ostrel::Clipboard *clip = Clipboard()) clip->SetClipboard(source, listing, CAction(action));
    // Items taken to the clipboard leave the selection. The clipboard was given a separate list,
    // so it isn't shortened by this.
    if (listing) s_lst.RemoveRange(listing);
}

void VM_Manager::OnCopyCommand(const QVariant &parameter) { copyToClipboard(parameter, int(CAction::COPY)); }

void VM_Manager::OnMoveCommand(const QVariant &parameter) { copyToClipboard(parameter, int(CAction::MOVE)); }

QCoro::Task<> VM_Manager::OnDeleteCommand(QVariant parameter) {
    // Both the question and the work can outlast the pane, so self is tested after each wait.
    QPointer<VM_Manager> self(this);
    VM_Manager *source = nullptr;
    const FileListingPtr listing = getActionBarData(parameter, source);
    if (!listing || listing->isEmpty()) co_return;
    const bool yes = co_await Components::MBox::ChooseAsync(StringEx::virtualKey(u"WorkerBaseFileItemsDelete/Text"),
                                                            StringEx::virtualKey(u"Message_WorkerDelete/Message"));
    if (!self || !yes) co_return;
    const bool done = co_await StartWork(WorkerType::of<WorkerBaseFileItemsDelete>(), QVariant::fromValue(listing));
    if (!self || !done) co_return;
    // Removes just the deleted items, so anything else selected while the question or the work was
    // pending stays selected.
    s_lst.RemoveRange(listing);
}

QCoro::Task<> VM_Manager::OnRenameCommand(QVariant parameter) {
    QPointer<VM_Manager> self(this);
    VM_Manager *source = nullptr;
    const FileListingPtr listing = getActionBarData(parameter, source);
    if (!listing || listing->isEmpty()) co_return;
    Components::FileItemRenameList list;
    for (const FileItemPtr &item : *listing)
        if (item) list.append(std::make_shared<FileItemRename>(item));
    // The entries are held by shared pointers, so names edited in the dialog are visible here
    // afterwards.
    const bool accepted = co_await Components::RenameDialog::InputAsync(list);
    if (!self || !accepted) co_return;
    bool changed = false;
    // One changed name is enough to start the worker, and it receives the whole list: of three
    // entries with one edited, all three are handed over.
    for (const auto &entry : list) changed = changed || entry->IsNameChanged();
    if (changed)
        co_await StartWork(WorkerType::of<WorkerBaseFileItemsRename>(), QVariant::fromValue(list));
    else
        Components::MBox::ShowAsync(StringEx::virtualKey(u"Message-RenameUnchanged/Title"),
                                    StringEx::virtualKey(u"Message-RenameUnchanged/Message"));
}

QCoro::Task<> VM_Manager::OnBackCommand(QVariant) {
    // Inside a folder the command goes up one level. At the root only a Bluetooth pane reacts, by
    // offering to disconnect.
    if (!isrt) {
        co_await StartWork(WorkerType::of<WorkerBaseFileRefreshBack>(), QVariant());
        co_return;
    }
    if (type == E_Manager::fmBluetooth) co_await OnBackAtBluetoothRoot();
}

// The selection gets a list of its own, not the listing's, so that editing one never changes the
// other.
void VM_Manager::OnSelectAllCommand(const QVariant &) { s_lst.SetItems(std::make_shared<FileListing>(i_lst.items())); }

void VM_Manager::OnSelectNoneCommand(const QVariant &) { s_lst.Clear(); }

void VM_Manager::OnSelectInvertCommand(const QVariant &) {
    auto inverted = std::make_shared<FileListing>(i_lst.items());
    // Starting from the full listing keeps its order: with a, b, c, d listed and b, d selected,
    // the result is a, c. Setting it as a whole makes it one change for the action bar and
    // buttons.
    for (const FileItemPtr &item : s_lst.items()) inverted->removeOne(item);
    s_lst.SetItems(inverted);
}

// ---- Entry points ---------------------------------------------------------------------------------

void VM_Manager::OnFileItemClicked(QObject *, const QVariant &parameter) {
    // The coroutine takes its own copy of the parameter, since the caller's reference may be gone
    // after the first wait.
    Platform::swallow([&] { OnFileItemClickedAsync(parameter); });
}

QCoro::Task<> VM_Manager::OnFileItemClickedAsync(QVariant parameter) {
    const FileItemPtr item = extractItem(parameter);
    // A click that reaches the pane after its items changed (a second tap on a folder being opened)
    // acts on nothing of a folder other than the one shown.
    if (!item || !i_lst.contains(item)) co_return;
    if (item->IsPath())
        co_await StartWork(WorkerType::of<WorkerBaseFileRefreshEnter>(), QVariant::fromValue(item));
    else
        co_await openWithDesktop(item);
}

namespace {

// The contact's card as a file for the desktop to open, in the application's private temporary
// folder: one copy per contact, under its file name, in a folder of its own named by the contact's
// identity and made anew for each copy, so that opening a contact again (renamed meanwhile, too)
// leaves no older copy behind. Blocking.
QString cardCopy(const std::shared_ptr<Platform::Contacts::Contact> &person, const QString &name) {
    using namespace Platform::Storage;
    const QByteArray card = Platform::Contacts::ContactManager::ConvertContactToVCard(person);
    // The line break between the two ids keeps pairs such as "ab", "c" and "a", "bc" apart. The
    // hex digest is 40 plain characters, usable as a folder name whatever the ids contain.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash((person->ContactListId() + u'\n' + person->Id()).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
    const std::shared_ptr<StorageFolder> temporary = ApplicationData::TemporaryFolder();
    try {
        // Deletes the whole folder, so a card stored under the contact's former name goes with it.
        temporary->GetItem(key)->Delete(StorageDeleteOption::PermanentDelete);
    } catch (const Platform::IOException &) {
        // None yet (a copy that cannot go makes the folder below fail).
    }
    const std::shared_ptr<StorageFolder> own = temporary->CreateFolder(key, CreationCollisionOption::FailIfExists);
    const std::shared_ptr<StorageFile> file = own->CreateFile(name, CreationCollisionOption::FailIfExists);
    const std::unique_ptr<FileStream> stream = file->Open(FileAccessMode::ReadWrite);
    stream->Write(&card, 0, int(card.size()));
    // The file is closed before its path is returned, because another application is going to read
    // it straight away.
    stream->Dispose();
    return file->Path();
}

} // namespace

QCoro::Task<> VM_Manager::openWithDesktop(FileItemPtr item) {
    // Kept in a local variable because the pointers obtained from it below point into it. The
    // casts match the exact stored type, so an item holding anything else passes through both and
    // nothing opens.
    const std::any system = item->SystemItem();
    if (const auto *storage = std::any_cast<std::shared_ptr<Platform::Storage::StorageItem>>(&system)) {
        // The desktop's application for the file's type opens it; the file itself is never run.
        if (*storage && (*storage)->IsFile()) QDesktopServices::openUrl(QUrl::fromLocalFile((*storage)->Path()));
        co_return;
    }
    if (const auto *contact = std::any_cast<std::shared_ptr<Platform::Contacts::Contact>>(&system)) {
        // The desktop has no contact card of its own: the card is opened as a vCard file.
        const std::shared_ptr<Platform::Contacts::Contact> person = *contact;
        const QString name = item->Text();
        QString path;
        try {
            // Writing the card blocks, so it runs on a pool thread with its own copies of the
            // contact and name. Nothing of the pane is used after the wait, so no check for its
            // existence is needed.
            auto copy = Platform::ThreadPool::Run([person, name] { return cardCopy(person, name); });
            path = co_await copy;
        } catch (...) {
            co_return;
        }
        if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

void VM_Manager::OnBreadcrumbClicked(QObject *, const QVariant &parameter) {
    Platform::swallow([&] {
        const FileItemPtr item = extractItem(parameter);
        // A click on the current folder does nothing, nor does one on a crumb that has left the
        // breadcrumb by the time the click arrives.
        if (item && item != curr && bread.contains(item))
            StartWork(WorkerType::of<WorkerBaseFileRefreshGoto>(), QVariant::fromValue(item));
    });
}

// ---- Transfers and connections ---------------------------------------------------------------------

void VM_Manager::OnPasteCommand(const QVariant &parameter) {
    QVariant listing;
    CAction action = CAction::NONE;
    QVariant target;
    VM_Manager *source = nullptr;
    Ostrel::Clipboard *clip = nullptr;
    if (parameter.metaType() == QMetaType::fromType<QVariantList>() && parameter.toList().size() == 4) {
        // A drop on a file view: the items, the action, the folder dropped on and the pane they came from.
        const QVariantList parts = parameter.toList();
        // Each part is taken only if it has the expected type. A missing listing, action or source
        // ends the command below, whereas a missing target simply means the current folder.
        if (WorkerBaseFileTransfer::listingOf(parts[0]).isValid()) listing = parts[0];
        if (parts[1].metaType() == QMetaType::fromType<CAction>()) action = parts[1].value<CAction>();
        if (extractItem(parts[2])) target = parts[2];
        source = qobject_cast<VM_Manager *>(parts[3].value<QObject *>());
    } else if (parameter.isNull()) {
        clip = Clipboard();
        // From here on clip is set only for a paste from the menu, so a drop leaves the
        // clipboard's content alone.
        if (!clip) return;
        source = clip->Manager();
        listing = QVariant::fromValue(clip->Listing());
        action = clip->Action();
    } else {
        return;
    }
    // Also ends a paste from an empty clipboard, or one whose source pane is not known.
    if (!source || !WorkerBaseFileTransfer::listingOf(listing).isValid() || action == CAction::NONE) return;
    // What the folder can not take at all is refused before anything starts, and stays in the clipboard.
    const FileItemPtr folder = target.isValid() ? extractItem(target) : curr;
    const QString refusal = WorkerBaseFileTransfer::Refusal(WorkerBaseFileTransfer::itemsOf(listing), folder);
    if (!refusal.isEmpty()) {
        Components::MBox::ShowAsync(WorkerBaseFileTransfer::TitleOf(action, folder), refusal);
        return;
    }
    // Emptied whether or not the transfer can start.
    if (clip) clip->ClearClipboard();
    // This pane is the destination and so comes first, the source last. If either is busy,
    // StartWork refuses and nothing is transferred.
    StartWork(source, WorkerType::of<WorkerBaseFileTransfer>(), QVariantList{listing, QVariant::fromValue(action), target});
}

QCoro::Task<> VM_Manager::OnBackAtBluetoothRoot() {
    QPointer<VM_Manager> self(this);
    const bool yes = co_await Components::MBox::ChooseAsync(StringEx::virtualKey(u"Message_Disconnect/Title"),
                                                            StringEx::virtualKey(u"Message_Disconnect/Message"));
    if (!self || !yes) co_return;
    co_await StartWork(WorkerType::of<WorkerBaseDisconnectBluetooth>(), QVariant::fromValue(free_conn));
}

void VM_Manager::StartConnectBluetooth(const QString &device_id) {
    Platform::swallow([&] { connectBluetooth(device_id); });
}

QCoro::Task<> VM_Manager::connectBluetooth(QString device_id) {
    if (type != E_Manager::fmBluetooth) co_return;
    QPointer<VM_Manager> self(this);
    // A pane holds one connection at a time, so the old one is closed first. What counts
    // afterwards is whether free_conn is gone, not the worker's result: a connection found broken
    // and dropped on the way also clears the path for the new one.
    if (free_conn) {
        co_await StartWork(WorkerType::of<WorkerBaseDisconnectBluetooth>(), QVariant::fromValue(free_conn));
        // Still connected: the pane was busy and nothing ran.
        if (!self || free_conn) co_return;
    }
    // Not awaited: a successful end arrives through OnConnectFinished, which lists the new root.
    StartWork(WorkerType::of<WorkerBaseConnectBluetooth>(), device_id);
}

bool VM_Manager::dropBrokenConnection() {
    if (!free_conn || !free_conn->isBroken()) return false;
    // Keeps the connection alive until this method returns, although initConnection lets go of the
    // pane's reference.
    const ConnectionPtr broken = free_conn;
    // Whatever closing a broken connection raises is held back, so the pane is reset in any case.
    Platform::swallow([&] { broken->Dispose(); });
    initConnection(nullptr, nullptr);
    // Tells OnWorkerFinished to stop there, as the pane now has no root to refresh.
    return true;
}

bool VM_Manager::OnTransferFinished(Ostrel::Worker *worker) {
    const auto *transfer = qobject_cast<WorkerBaseFileTransfer *>(worker);
    if (!transfer) return false;
    // A copy changes its destination (the first pane), a move its source (the last) too. A transfer
    // that failed or was cancelled changed them only as far as it got: the destination when something
    // arrived there, the source when a move took something away.
    const QList<VM_Manager *> panes = worker->Managers();
    const bool succeeded = worker->IsDone() && !worker->IsCancelling();
    const bool wrote = succeeded || transfer->Placed();
    const bool took = transfer->Action() == CAction::MOVE && (succeeded || transfer->Removed());
    // Runs once for each pane involved, and each decides for itself. Example: a move cancelled
    // after a file arrived but before anything was taken away refreshes the destination and not
    // the source. Within a single pane both conditions can hold, yet it refreshes once.
    // QList::value gives null for a missing entry, which never equals this.
    if ((panes.value(0) == this && wrote) || (panes.value(panes.size() - 1) == this && took)) refresh();
    // True even without a refresh, so the general rules in OnWorkerFinished don't look at a
    // transfer again.
    return true;
}

bool VM_Manager::OnConnectFinished(Ostrel::Worker *worker) {
    // Tests for the base class, so any worker derived from it counts. OnWorkerFinished has already
    // turned away those that failed or were cancelled.
    if (!qobject_cast<WorkerBaseConnect *>(worker)) return false;
    refresh();
    return true;
}

} // namespace Corvane::GUI::Ostrel
