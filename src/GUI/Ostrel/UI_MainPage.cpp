/*
 * Links the main page's markup to the workspace, the panes, the settings and the drag payload.
 * Stored indexes are read on navigation but wait in selected_ambient and selected_manager until
 * the list is loaded and the pivot reports a selection; -1 means nothing waits. Orientation, width
 * and settings changes all end in Page_OrientationChanged, and GoToState alone writes m_state. A
 * drag puts its payload into DragDrop, the action-bar handlers compare its key before they accept
 * it, and its completion clears it. The delete and close questions suspend coroutines, so the page
 * is watched through a QPointer, and m_deleting and m_asking hold off a second question of the
 * same kind.
 */
#include "GUI/Ostrel/UI_MainPage.h"

#include "GUI/Components/MBox.h"
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/DragItemsStartingEventArgs.h"
#include "GUI/Controls/FileItemsControl.h"
#include "GUI/Controls/MainPivot.h"
#include "GUI/Controls/MenuBarControl.h"
#include "GUI/FileListingModel.h"
#include "GUI/Frame.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/E_Manager.h"
#include "GUI/Ostrel/Settings.h"
#include "GUI/Ostrel/UI_BluetoothConnect.h"
#include "GUI/Ostrel/UI_NewAmbient.h"
#include "GUI/Ostrel/UI_Settings.h"
#include "GUI/Ostrel/UI_Tutorial.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Xtra/Sys.h"
#include "GUI/Xtra/Utility.h"
#include "LIB/Extension/StringEx.h"
#include "Platform/Dispatcher.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Package.h"
#include "Platform/SystemNavigation.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <algorithm>

namespace Corvane::GUI::Ostrel {

using LIB::Extension::StringEx;

namespace {

using Orientation = DisplayInformation::DisplayOrientations;
using LIB::FileEngine::FileItemPtr;

Platform::LocalSettings values() { return Platform::LocalSettings::root(); }

// A drag of this program's carries the current payload's key.
bool carriesPayload(const Controls::DragEventArgs *e) {
    // Both sides must hold a key: without a payload guid is absent, and an empty key never counts,
    // so a drag that brings no key cannot match.
    const std::optional<QString> guid = DragDrop::guid();
    return e && guid && !e->Key().isEmpty() && e->Key() == *guid;
}

} // namespace

const QColor UI_MainPage::OK_DRAGENTER_COLOR = QColor(0x00, 0xDD, 0x00, 0x5F);
// Copies the color defined above; statics of one source file are initialized in the order of their
// definitions, so the color has to stay first.
const QColor UI_MainPage::OK_DRAGENTER_BRUSH = UI_MainPage::OK_DRAGENTER_COLOR;
const QColor UI_MainPage::NO_DRAGENTER_BRUSH = QColor(Qt::transparent);

UI_MainPage::UI_MainPage() {
    // Comes first because Root and SingleView below find their elements only after the markup is
    // built.
    InitializeComponent();
    connect(this, &MarkupElement::Loaded, this, &UI_MainPage::Page_Loaded);
    connect(this, &MarkupElement::Unloaded, this, &UI_MainPage::Page_Unloaded);
    // Subscribed once for the life of the page; the connection goes with it.
    if (DisplayInformation *display = DisplayInformation::GetForCurrentView())
        connect(display, &DisplayInformation::OrientationChanged, this, &UI_MainPage::Page_OrientationChanged);
    // Left to automatic, the width decides, and the user may change the rule on the settings page.
    if (Root())
        connect(Root(), &QQuickItem::widthChanged, this, &UI_MainPage::updateVisualState);
    connect(&Settings::Current(), &Settings::CollectionChanged, this, [this](int index, const Settings::Item &) {
        if (index == Settings::DUAL_THRESHOLD || index == Settings::DUAL_PORTRAIT || index == Settings::DUAL_LANDSCAPE)
            updateVisualState();
        if (index == Settings::PANE_LENGTH || index == Settings::BTN_MULTISELECT)
            Q_EMIT layoutSettingsChanged();
    });
    // After the change is complete: a selection change may come from inside the pivot's model change.
    if (Controls::MainPivot *pivot = SingleView())
        connect(pivot, &Controls::MainPivot::selectionChanged, this, &UI_MainPage::SingleView_SelectionChanged,
                Qt::QueuedConnection);
    updateVisualState();
}

UI_MainPage::~UI_MainPage() {
    if (m_ambient)
        Platform::swallow([this] { m_ambient->setIsSelected(false); });
}

VM_Workspace *UI_MainPage::Workspace() const { return VM_Workspace::Instance(); }

double UI_MainPage::PaneLength() const {
    return Settings::Current().valueAt<double>(Settings::PANE_LENGTH).value_or(180.0);
}

bool UI_MainPage::MultiSelectButton() const {
    return Settings::Current().valueAt<bool>(Settings::BTN_MULTISELECT).value_or(true);
}

// ---- UI state ----

void UI_MainPage::saveUISettings() {
    // Indexes go in as qint32 because loadUISettings asks for that type and passes over others. An
    // element that is not found writes nothing, so its earlier stored value stays.
    const Platform::LocalSettings store = values();
    if (QObject *hamburger = FindName(BTN_HAMBURGER))
        store.insert(hamburger->objectName(), hamburger->property("checked").toBool());
    if (QObject *list = FindName(LST_AMBIENT))
        store.insert(list->objectName(), qint32(list->property("currentIndex").toInt()));
    if (Controls::MainPivot *pivot = SingleView())
        store.insert(pivot->objectName(), qint32(pivot->SelectedIndex()));
}

void UI_MainPage::loadUISettings() {
    // The hamburger's state is set right away, but the indexes are only kept, as the list and the
    // pivot may have no items yet. A missing key leaves its field as it was.
    const Platform::LocalSettings store = values();
    // A value of another kind than the page writes is not the page's: it is left alone.
    if (const std::optional<qint32> pane = store.valueAs<qint32>(SINGLE_VIEW))
        selected_manager = *pane;
    if (const std::optional<qint32> ambient = store.valueAs<qint32>(LST_AMBIENT))
        selected_ambient = *ambient;
    if (const std::optional<bool> open = store.valueAs<bool>(BTN_HAMBURGER))
        if (QObject *hamburger = FindName(BTN_HAMBURGER))
            hamburger->setProperty("checked", *open);
}

void UI_MainPage::OnNavigatedTo(const NavigationEventArgs &e) {
    // Pairs with OnNavigatedFrom: opening another page is a New navigation and saves, coming back
    // arrives with mode Back and reads the same values again.
    if (e.Mode == NavigationMode::New || e.Mode == NavigationMode::Back)
        loadUISettings();
}

void UI_MainPage::OnNavigatedFrom(const NavigationEventArgs &e) {
    if (e.Mode == NavigationMode::New)
        saveUISettings();
}

// ---- loaded, unloaded ----

void UI_MainPage::Page_Loaded() {
    if (!values().ContainsKey(FIRST_TUTORIAL)) {
        // The page is still being shown: the tutorial covers it once that is done.
        Platform::Dispatcher::RunAsync(Platform::Dispatcher::Priority::Normal, this, [this] {
            if (Frame())
                Frame()->Navigate<UI_Tutorial>();
        });
        // Only the key's presence is tested above. It is stored when the tutorial is queued, not
        // when it is finished, so a second Loaded opens no second tutorial.
        values().insert(FIRST_TUTORIAL, true);
    }
    if (QObject *list = FindName(LST_AMBIENT)) {
        const int count = list->property("count").toInt();
        // With three ambients a stored 2 is selected, while 3 or -1 is passed over; a list still
        // without a selection then gets the first ambient.
        if (selected_ambient >= 0 && selected_ambient < count)
            list->setProperty("currentIndex", selected_ambient);
        if (Workspace()->Count() >= 1 && list->property("currentIndex").toInt() < 0)
            list->setProperty("currentIndex", 0);
    }
    // Used up: the page may be loaded again later, and unless loadUISettings has read a new index,
    // the list's present selection must stay.
    selected_ambient = -1;
    updateVisualState();

    // The flag allows one connection for each loaded period; a second one would run
    // OnBackRequested twice for a single press.
    if (Xtra::Sys::IsMobile() && !m_backSubscribed) {
        m_backSubscribed = true;
        auto &navigation = Platform::SystemNavigation::GetForCurrentView();
        connect(&navigation, &Platform::SystemNavigation::BackRequested, this,
                [this, &navigation](Platform::BackRequestedEventArgs &e) { OnBackRequested(&navigation, &e); });
    }
}

void UI_MainPage::Page_Unloaded() {
    if (!m_backSubscribed)
        return;
    m_backSubscribed = false;
    // The slot is a lambda and cannot be named, so the null method drops every connection of this
    // signal to the page. An unloaded page therefore no longer answers the back key.
    disconnect(&Platform::SystemNavigation::GetForCurrentView(), &Platform::SystemNavigation::BackRequested, this,
               nullptr);
}

// ---- one pane or two ----

void UI_MainPage::Page_OrientationChanged(DisplayInformation *sender, const QVariant &) {
    if (!sender)
        return;
    const Orientation orientation = sender->CurrentOrientation();
    Settings::TriState rule;
    if (orientation == Orientation::Portrait || orientation == Orientation::PortraitFlipped)
        rule = Settings::Current().DualManagerPortrait();
    else if (orientation == Orientation::Landscape || orientation == Orientation::LandscapeFlipped)
        rule = Settings::Current().DualManagerLandscape();
    else
        return;
    switch (rule) {
    case Settings::TriState::ENABLED:
        GoToState(DOUBLE_MANAGER);
        break;
    case Settings::TriState::DISABLED:
        GoToState(SINGLE_MANAGER);
        break;
    case Settings::TriState::AUTO: {
        const std::optional<double> limit = Settings::Current().valueAt<double>(Settings::DUAL_THRESHOLD);
        const double width = Root() ? Root()->width() : 0.0;
        // With a threshold of 800, a width of 800 gives two panes and 799 gives one. A missing
        // threshold, a missing root or a width still at 0 gives one pane as well.
        GoToState(limit && width > 0 && width >= *limit ? DOUBLE_MANAGER : SINGLE_MANAGER);
        break;
    }
    }
}

void UI_MainPage::updateVisualState() {
    Platform::swallow([this] { Page_OrientationChanged(DisplayInformation::GetForCurrentView(), QVariant()); });
    // Still empty when there was no display or no known orientation to decide by; one pane is the
    // fallback, so the page has a state from its construction on.
    if (m_state.isEmpty())
        GoToState(SINGLE_MANAGER);
}

void UI_MainPage::GoToState(const QString &state) {
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT visualStateChanged();
}

// ---- ambients and panes ----

void UI_MainPage::LstAmbient_SelectionChanged() {
    QObject *list = FindName(LST_AMBIENT);
    VM_Ambient *now = list ? Workspace()->ambientAt(list->property("currentIndex").toInt()) : nullptr;
    if (now == m_ambient)
        return;
    if (m_ambient)
        m_ambient->setIsSelected(false);
    m_ambient = now;
    if (now)
        now->setIsSelected(true);
    Q_EMIT selectedAmbientChanged();
}

void UI_MainPage::SingleView_SelectionChanged() {
    if (selected_manager == -1)
        return;
    // Cleared before the pivot is touched, since a new index raises this signal again. With a
    // stored 1 and two panes, the first change moves the pivot to 1 and the next one finds -1 and
    // returns; a stored 5 is dropped.
    const int index = std::exchange(selected_manager, -1);
    Controls::MainPivot *pivot = SingleView();
    // Only an index the pivot has: a stored value may come from an older layout or a damaged store.
    if (pivot && index >= 0 && index < pivot->Count())
        pivot->setSelectedIndex(index);
}

Controls::MainPivot *UI_MainPage::SingleView() const { return FindName<Controls::MainPivot>(SINGLE_VIEW); }

VM_Manager *UI_MainPage::SingleViewPane() const {
    Controls::MainPivot *pivot = SingleView();
    return pivot ? qobject_cast<VM_Manager *>(pivot->SelectedItem()) : nullptr;
}

void UI_MainPage::BtnConnect_Click(QObject *sender) {
    auto *pane = qobject_cast<VM_Manager *>(sender);
    // A connected or busy pane keeps its connection: the button is for a pane that has none.
    if (!pane || pane->Type() != E_Manager::fmBluetooth || pane->IsConnected() || pane->IsWorking() || !Frame())
        return;
    Frame()->Navigate<UI_BluetoothConnect>(pane->UID());
}

void UI_MainPage::BtnAmbientAdd_Click() {
    if (Frame())
        Frame()->Navigate<UI_NewAmbient>();
}

void UI_MainPage::BtnAmbientSettings_Click() {
    if (Frame())
        Frame()->Navigate<UI_Settings>();
}

void UI_MainPage::BtnAmbientTutorial_Click() {
    if (Frame())
        Frame()->Navigate<UI_Tutorial>();
}

void UI_MainPage::BtnAmbientDel_Click() { deleteAmbient(); }

QCoro::Task<> UI_MainPage::deleteAmbient() {
    VM_Workspace *workspace = Workspace();
    // The last ambient stays, and one whose panes run an operation is still in use.
    if (m_deleting || workspace->Count() <= 1)
        co_return;
    const QPointer<VM_Ambient> ambient = m_ambient;
    if (!ambient || ambient->IsBusy())
        co_return;
    // Taken before the suspension: the page can be destroyed while the question is open, and no
    // member may be touched until self has been tested.
    const QPointer<UI_MainPage> self(this);
    m_deleting = true;
    const QVariantList named{ambient->AmbientText()};
    const bool yes = co_await Components::MBox::ChooseAsync(StringEx::virtualKey(u"Main_BtnAmbientDel/Text"),
                                                            StringEx::virtualKey(u"Main_BtnAmbientDel-Message"), named);
    if (!self)
        co_return;
    // Reset for No as well as for Yes, otherwise the button would do nothing after one refusal.
    m_deleting = false;
    // The ambient the question named, wherever it stands now.
    if (!yes || !ambient)
        co_return;
    // Looked up after the question, as the list may have changed meanwhile, and before the
    // removal, after which the ambient could not be found.
    const int index = int(workspace->Ambients().indexOf(ambient.data()));
    if (index < 0 || !workspace->DelAmbient(ambient.data()))
        co_return;
    // Removing index 2 selects 1; removing 0 gives max(-1, 0) and selects the ambient that moved
    // up to 0.
    if (QObject *list = FindName(LST_AMBIENT))
        list->setProperty("currentIndex", std::max(index - 1, 0));
    // The index may stay 0 although another ambient now stands there, so the handler is run
    // directly instead of waiting for a change of index. If it has already run, it finds the same
    // ambient and returns.
    LstAmbient_SelectionChanged();
}

// ---- the phone's back key ----

QCoro::Task<> UI_MainPage::OnBackRequested(QObject *, Platform::BackRequestedEventArgs *e) {
    if (!e || e->Handled)
        co_return;
    if (m_asking) {
        e->Handled = true;
        co_return;
    }
    Controls::MainPivot *pivot = SingleView();
    if (pivot && pivot->isVisible()) {
        VM_Manager *pane = SingleViewPane();
        // A pane below its root steps up. At the root only a connected Bluetooth pane still has
        // something to go back from; a local pane there, or a pane that is working, falls through
        // to the close question.
        if (pane && !pane->IsWorking() &&
            (!pane->IsRoot() || (pane->Type() == E_Manager::fmBluetooth && pane->IsConnected()))) {
            pane->CommandBack()->Execute(QVariant());
            e->Handled = true;
            co_return;
        }
    }
    // Set before co_await, because control returns to the sender of the event as soon as this
    // coroutine suspends; e is not used after that point.
    e->Handled = true;
    const QPointer<UI_MainPage> self(this);
    m_asking = true;
    const bool yes = co_await Components::MBox::ChooseAsync(Platform::Package::DisplayName(),
                                                            StringEx::virtualKey(u"Message_AppClose"));
    if (!self)
        co_return;
    m_asking = false;
    if (yes)
        closeApplication();
}

void UI_MainPage::closeApplication() {
    // Both saves come before quit, which only asks the event loop to end. A workspace that is not
    // loaded is not written.
    saveUISettings();
    VM_Workspace *workspace = Workspace();
    if (workspace->IsLoaded())
        workspace->save();
    QCoreApplication::quit();
}

// ---- file views ----

void UI_MainPage::FileView_Holding(QObject *sender, const QVariant &item) {
    VM_Manager *pane = paneOfView(sender);
    const FileItemPtr held = VM_Manager::extractItem(item);
    if (!pane || !held || !pane->StandardSelection())
        return;
    pane->setSelectionMode(Platform::ListViewSelectionMode::Multiple);
    if (!pane->Selected()->contains(held))
        pane->Selected()->Add(held);
}

void UI_MainPage::FileView_RightTapped(QObject *sender) {
    VM_Manager *pane = paneOfView(sender);
    if (!pane || pane->Listing()->Count() == 0)
        return;
    // Works as a switch: standard selection becomes multiple, and multiple goes back only while
    // nothing is selected. With one item selected a right tap changes nothing, so the selection is
    // not lost.
    if (pane->StandardSelection())
        pane->setSelectionMode(Platform::ListViewSelectionMode::Multiple);
    else if (pane->MultipleSelection() && pane->Selected()->Count() == 0)
        pane->setSelectionMode(Platform::ListViewSelectionMode::None);
}

void UI_MainPage::FileView_DragItemsStarting(QObject *sender, QObject *args) {
    VM_Manager *pane = paneOfView(sender);
    auto *e = qobject_cast<Controls::DragItemsStartingEventArgs *>(args);
    if (!pane || !e)
        return;
    pane->setActionBar(true);
    // addData stores the payload and returns its key, so the call of pack below has to come after
    // it. The drag takes the key along, and carriesPayload compares it on entering and dropping.
    e->SetText(DragDrop::addData(pane, e->Items()));
    if (const DragDropPtr pack = DragDrop::pack())
        pane->processActionBarForFileItems(pack->Listing().get());
}

void UI_MainPage::FileView_DragItemsCompleted(QObject *sender) {
    VM_Manager *pane = paneOfView(sender);
    if (!pane)
        return;
    // With the payload cleared, carriesPayload refuses a drag that still holds the old key. The
    // bar then follows the selection again and stays open only with at least one item selected.
    DragDrop::clear();
    pane->setActionBar(pane->Selected()->Count() >= 1);
    pane->processActionBarForFileItems(&pane->Selected()->items());
}

VM_Manager *UI_MainPage::paneOfView(QObject *sender) {
    auto *view = qobject_cast<Controls::FileItemsControl *>(sender);
    return view ? qobject_cast<VM_Manager *>(view->DataContext()) : nullptr;
}

// ---- the action bar as drop target ----

MenuCommandDrop *UI_MainPage::dropCommand(QObject *button) {
    auto *bar = qobject_cast<Controls::MenuBarControl *>(button);
    if (!bar || !bar->isEnabled())
        return nullptr;
    auto *command = qobject_cast<MenuCommandDrop *>(bar->MenuCommand());
    return command && command->MenuEnabled() ? command : nullptr;
}

void UI_MainPage::ActionBarButton_DragEnter(QObject *sender, QObject *args) {
    auto *e = qobject_cast<Controls::DragEventArgs *>(args);
    MenuCommandDrop *command = dropCommand(sender);
    if (!e || !command)
        return;
    // The plain cast is enough: dropCommand gives a command only for a sender that has passed the
    // checked cast to this type.
    auto *button = static_cast<Controls::MenuBarControl *>(sender);
    auto *pane = qobject_cast<VM_Manager *>(button->DataContext());
    const DragDropPtr pack = DragDrop::pack();
    // Only items dragged out of this pane's own view, and not under a question or a menu.
    if (!pane || !pack || pack->Manager() != pane || !carriesPayload(e) || Xtra::Utility::ModalOpen(button))
        return;
    e->setHandled(true);
    button->setBackground(OK_DRAGENTER_BRUSH);
    e->setAcceptedOperation(command->DropMode());
    e->setCaption(command->DropLabel());
}

void UI_MainPage::ActionBarButton_DragLeave(QObject *sender, QObject *args) {
    if (!dropCommand(sender))
        return;
    static_cast<Controls::MenuBarControl *>(sender)->setBackground(NO_DRAGENTER_BRUSH);
    if (auto *e = qobject_cast<Controls::DragEventArgs *>(args))
        e->setHandled(true);
}

void UI_MainPage::ActionBarButton_Drop(QObject *sender, QObject *args) {
    auto *e = qobject_cast<Controls::DragEventArgs *>(args);
    MenuCommandDrop *command = dropCommand(sender);
    auto *button = qobject_cast<Controls::MenuBarControl *>(sender);
    const DragDropPtr pack = DragDrop::pack();
    // The state is checked again because the command, the payload or an open dialog may have
    // changed since the drag entered. A command that is not null also means that button is not
    // null.
    if (!e || !command || !pack || !carriesPayload(e) || Xtra::Utility::ModalOpen(button))
        return;
    e->setHandled(true);
    ActionBarButton_DragLeave(sender, args);
    const QVariant parameter = button->CommandParameter();
    // The command gets a list of two, first the button's own parameter and then the payload; a
    // drop command relies on this order.
    command->Execute(QVariantList{parameter, QVariant::fromValue(pack)});
}

// ---- the view-settings flyout ----

void UI_MainPage::BtnViewSettings_Click() {
    if (QObject *flyout = FindName(QStringLiteral("FlyoutViewSettings")))
        QMetaObject::invokeMethod(flyout, "close");
}

void UI_MainPage::ViewSettingsRadioButton_Checked(QObject *sender, const QVariant &tag) {
    auto *settings = qobject_cast<ViewSettings *>(sender);
    if (!settings)
        return;
    // An absent tag skips the conversion and means mode 0. The text "1" gives mode 1, while "grid"
    // fails to convert and leaves the mode as it is.
    bool number = true;
    const uint mode = tag.isValid() ? tag.toUInt(&number) : 0;
    // A tag that is no number names no view mode.
    if (number)
        settings->setViewMode(mode);
}

void UI_MainPage::ViewSettingsFlyout_Opened(QObject *sender) {
    auto *settings = qobject_cast<ViewSettings *>(sender);
    if (!settings)
        return;
    // The controls are filled from the settings at each opening. Mode 0 checks the list button and
    // mode 1 the grid button; another mode leaves both unchecked.
    if (QObject *toggle = FindName(QStringLiteral("BtnViewSettings")))
        toggle->setProperty("checked", settings->IsCurrentFolder());
    if (QObject *list = FindName(QStringLiteral("RadListMode")))
        list->setProperty("checked", settings->ViewMode() == 0);
    if (QObject *grid = FindName(QStringLiteral("RadGridMode")))
        grid->setProperty("checked", settings->ViewMode() == 1);
}

void UI_MainPage::ViewSettingsFlyout_Closed(QObject *sender, const QVariant &tag) {
    auto *settings = qobject_cast<ViewSettings *>(sender);
    if (!settings)
        return;
    // Without a choice of its own the settings keep the scope they have.
    const bool currentFolder = tag.metaType() == QMetaType::fromType<bool>() ? tag.toBool() : settings->IsCurrentFolder();
    // Only a tag of the exact type bool counts as a choice: the text "true" does not, and the
    // settings' own scope is passed on instead.
    Platform::swallow([&] { settings->applyViewSettings(currentFolder); });
}

} // namespace Corvane::GUI::Ostrel
