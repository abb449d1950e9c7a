#include "GUI/Ostrel/UI_BluetoothConnect.h"

#include "GUI/Components/MBox.h"
#include "GUI/Ostrel/PageCommand.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "LIB/Extension/StringEx.h"
#include "Platform/Bluetooth/DeviceWatcher.h"
#include "Platform/Bluetooth/RadioWatcher.h"
#include "Platform/Bluetooth/RfcommDeviceService.h"
#include "Platform/Bluetooth/SettingsLauncher.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Symbol.h"

#include <QVariantMap>

namespace Corvane::GUI::Ostrel {

using namespace Platform::Bluetooth;

namespace {

// The service behind an identifier; none when it cannot be resolved, whatever the reason.
QCoro::Task<std::optional<RfcommDeviceService>> GetServiceSafely(QString id) {
    if (id.isEmpty())
        co_return std::nullopt;
    try {
        co_return co_await RfcommDeviceService::FromIdAsync(std::move(id));
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

template <class F>
void UI_BluetoothConnect::guarded(const char *what, F &&f) {
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("UI_BluetoothConnect: %s failed: %s", what, e.what());
    } catch (...) {
        qWarning("UI_BluetoothConnect: %s failed", what);
    }
}

QUrl UI_BluetoothConnect::RecordService::Icon() const {
    return LIB::Extension::StringEx::asLocalUri(m_icon).value_or(QUrl());
}

const QList<UI_BluetoothConnect::RecordService> &UI_BluetoothConnect::RecordService::Known() {
    static const QList<RecordService> known{
        RecordService(QStringLiteral("File Transfer Profile"), QStringLiteral("/Assets/GUI/fit_btftp.png"),
                      RfcommServiceId::ObexFileTransfer()),
        RecordService(QStringLiteral("Object Push Profile"), QStringLiteral("/Assets/GUI/fit_btopp.png"),
                      RfcommServiceId::ObexObjectPush()),
        RecordService(QStringLiteral("PhoneBook Access Profile"), QStringLiteral("/Assets/GUI/fit_btpbap.png"),
                      RfcommServiceId::PhoneBookAccessPse()),
    };
    return known;
}

const UI_BluetoothConnect::RecordService *UI_BluetoothConnect::RecordService::Find(const RfcommServiceId &uuid) {
    for (const RecordService &service : Known())
        if (service.UUID() == uuid)
            return &service;
    return nullptr;
}

UI_BluetoothConnect::UI_BluetoothConnect() : devices(new BluetoothDeviceList(this)) {
    // Entries of the page's own, not shared with the table: a chosen service is known by its address.
    for (const RecordService &service : RecordService::Known())
        services.append(service);
    using Platform::Symbol;
    cmd_settings = PageCommand::Create(this, QStringLiteral("Menu_BluetoothSettings"), Symbol::Setting,
                                       [this](const QVariant &p) { OnSettingsCommand(p); });
    cmd_refresh = PageCommand::Create(this, QStringLiteral("Menu_Refresh"), Symbol::Refresh,
                                      [this](const QVariant &p) { OnRefreshCommand(p); });
    cmd_accept = PageCommand::Create(this, QStringLiteral("Common_BtnAccept/Label"), Symbol::Accept,
                                     [this](const QVariant &p) { OnAcceptCommand(p); });
    cmd_cancel = PageCommand::Create(this, QStringLiteral("Common_BtnCancel/Label"), Symbol::Cancel,
                                     [this](const QVariant &p) { OnCancelCommand(p); });

    connect(this, &MarkupElement::Loaded, this, [this] { guarded("Loaded", [this] { Page_Loaded(); }); });
    connect(this, &MarkupElement::Unloaded, this, [this] { guarded("Unloaded", [this] { Page_Unloaded(); }); });
    // Last: the markup binds to the services, the devices and the commands as it is created.
    InitializeComponent();
}

UI_BluetoothConnect::~UI_BluetoothConnect() {
    // Nothing may reach the page from its watchers while it is being taken apart.
    Platform::swallow([this] { stopWatcher(); });
    Platform::swallow([this] { stopRadioWatcher(); });
}

QVariantList UI_BluetoothConnect::ServiceEntries() const {
    QVariantList entries;
    for (const RecordService &service : services)
        entries.append(QVariantMap{{QStringLiteral("Text"), service.Text()},
                                   {QStringLiteral("Icon"), service.Icon()},
                                   {QStringLiteral("UUID"), service.UUID().Uuid()},
                                   {QStringLiteral("Selector"), service.Selector()}});
    return entries;
}

void UI_BluetoothConnect::setHasBluetoothRadio(bool value) {
    if (bt_radio == value)
        return;
    bt_radio = value;
    Q_EMIT PropertyChanged(QStringLiteral("HasBluetoothRadio"));
    Q_EMIT hasBluetoothRadioChanged();
}

void UI_BluetoothConnect::setIsBluetoothON(bool value) {
    if (bt_state == value)
        return;
    bt_state = value;
    Q_EMIT PropertyChanged(QStringLiteral("IsBluetoothON"));
    Q_EMIT isBluetoothONChanged();
    // A radio just turned on: look again for the devices it can reach.
    if (value)
        OnRefreshCommand(QVariant());
}

void UI_BluetoothConnect::setCurrentService(const RecordService *value) {
    if (value == cur_service)
        return;
    // Only the page's own entries can be chosen.
    int index = -1;
    for (qsizetype i = 0; i < services.size(); ++i)
        if (&services[i] == value)
            index = int(i);
    if (value && index < 0)
        return;
    cur_service = value;
    m_serviceIndex = index;
    Q_EMIT serviceIndexChanged();
    OnRefreshCommand(QVariant());
}

// Navigation and the page's lifetime.

void UI_BluetoothConnect::OnNavigatedTo(const NavigationEventArgs &e) {
    if (e.Mode == NavigationMode::New) {
        // A parameter that is no Guid names no pane: nothing will be connected.
        manager_uid = e.Parameter.metaType() == QMetaType::fromType<QUuid>() ? e.Parameter.toUuid() : QUuid();
        guarded("reading the chosen service", [this] {
            const std::optional<qint32> stored = Platform::LocalSettings::root().valueAs<qint32>(LST_SERVICES);
            // A value out of range (a damaged or older store) counts as none stored.
            if (stored && *stored >= -1 && *stored < services.size())
                loadedindex = *stored;
        });
    }
    Page::OnNavigatedTo(e);
}

void UI_BluetoothConnect::OnNavigatedFrom(const NavigationEventArgs &e) {
    if (e.Mode == NavigationMode::Back) {
        stopWatcher();
        guarded("storing the chosen service", [this] {
            Platform::LocalSettings::root().insert(LST_SERVICES, qint32(m_serviceIndex));
        });
        // A pane that is gone meanwhile (its ambient deleted) is not connected.
        if (selected_id && !manager_uid.isNull())
            guarded("handing the service to the pane", [this] {
                if (VM_Manager *pane = VM_Workspace::Instance()->findManager(manager_uid))
                    pane->StartConnectBluetooth(*selected_id);
            });
    }
    Page::OnNavigatedFrom(e);
}

void UI_BluetoothConnect::Page_Loaded() {
    if (!radio_dw) {
        radio_dw = new RadioWatcher(this);
        connect(radio_dw, &RadioWatcher::EnumerationCompleted, this,
                [this] { guarded("the radio enumeration", [this] { Radio_EnumerationCompleted(); }); });
        connect(radio_dw, &RadioWatcher::Removed, this,
                [this](const QString &id) { guarded("a radio removal", [&] { OnRadioRemoved(id); }); });
        connect(radio_dw, &RadioWatcher::Added, this,
                [this](const Radio &radio) { guarded("a radio addition", [&] { OnRadioAdded(radio); }); });
        connect(radio_dw, &RadioWatcher::StateChanged, this, [this](const QString &id, Radio::RadioState state) {
            guarded("a radio's state", [&] { OnRadioStateChanged(id, state); });
        });
        radio_dw->Start();
    }
    // The stored choice is restored once; back on the window after having left it, the page keeps
    // the user's choice and watches its devices again.
    if (!m_restored) {
        m_restored = true;
        ListServices_SelectionChanged(loadedindex);
    } else if (!bluetooth_watcher && cur_service) {
        OnRefreshCommand(QVariant());
    }
}

void UI_BluetoothConnect::Page_Unloaded() {
    stopRadioWatcher();
    // The radios are enumerated afresh when the page comes back; so are the devices.
    radio_table.clear();
    if (stopWatcher())
        devices->Clear();
}

// Radios.

void UI_BluetoothConnect::stopRadioWatcher() {
    if (!radio_dw)
        return;
    RadioWatcher *watcher = radio_dw;
    radio_dw = nullptr;
    watcher->disconnect(this);
    Platform::swallow([watcher] { watcher->Stop(); });
    watcher->deleteLater();
}

void UI_BluetoothConnect::Radio_EnumerationCompleted() {
    // The table now holds what is there: a radio that went while the page was away no longer counts.
    setHasBluetoothRadio(!radio_table.isEmpty());
    processBluetoothON();
    if (!m_gridRootVisible) {
        m_gridRootVisible = true;
        Q_EMIT gridRootVisibleChanged();
    }
}

void UI_BluetoothConnect::OnRadioAdded(const Radio &radio) {
    if (radio.Id().isEmpty() || radio.Kind() != Radio::RadioKind::Bluetooth)
        return;
    // A radio announced again is neither added nor followed twice.
    radio_table.insert(radio.Id(), radio.State());
    setHasBluetoothRadio(true);
    processBluetoothON();
}

void UI_BluetoothConnect::OnRadioRemoved(const QString &id) {
    // A radio that went cannot be looked up any more: it leaves by its id.
    if (!radio_table.remove(id))
        return;
    setHasBluetoothRadio(!radio_table.isEmpty());
    if (bt_radio)
        processBluetoothON();
    else
        setIsBluetoothON(false);
}

void UI_BluetoothConnect::OnRadioStateChanged(const QString &id, Radio::RadioState state) {
    const auto it = radio_table.find(id);
    if (it == radio_table.end())
        return;
    *it = state;
    processBluetoothON();
}

void UI_BluetoothConnect::processBluetoothON() {
    setIsBluetoothON(std::any_of(radio_table.cbegin(), radio_table.cend(),
                                 [](Radio::RadioState state) { return state == Radio::RadioState::On; }));
}

// Services and devices.

void UI_BluetoothConnect::ListServices_SelectionChanged(int index) {
    guarded("choosing a service", [&] {
        if (index < -1 || index >= services.size() || index == m_serviceIndex)
            return;
        const RecordService *service = index < 0 ? nullptr : &services[index];
        setCurrentService(service);
        if (bt_radio && bt_state && service && service->UUID() == RfcommServiceId::PhoneBookAccessPse())
            Components::MBox::ShowIfAsync(WARN_PBAP_TITLE, WARN_PBAP_MESSAGE, {});
    });
}

void UI_BluetoothConnect::ListDevices_ItemClick(int row) {
    guarded("choosing a device", [&] { devices->Select(row); });
}

bool UI_BluetoothConnect::startWatcher(const RecordService *service) {
    // Without a chosen service no device can be listed: there is nothing to watch.
    if (bluetooth_watcher || !service)
        return false;
    bluetooth_watcher = new DeviceWatcher(service->UUID(), this);
    connect(bluetooth_watcher, &DeviceWatcher::Updated, this,
            [this](const BluetoothDevice &device) { guarded("a device update", [&] { UpdDevice(device); }); });
    connect(bluetooth_watcher, &DeviceWatcher::Removed, this,
            [this](const QString &id) { guarded("a device removal", [&] { DelDevice(id); }); });
    connect(bluetooth_watcher, &DeviceWatcher::Added, this, [this](const BluetoothDevice &device) {
        guarded("a device addition", [&] { AddDevice(device.DeviceId()); });
    });
    bluetooth_watcher->Start();
    return true;
}

bool UI_BluetoothConnect::stopWatcher() {
    // Answers to the look-ups of this watcher's additions are of no use any more.
    m_pending.clear();
    if (!bluetooth_watcher)
        return false;
    DeviceWatcher *watcher = bluetooth_watcher;
    bluetooth_watcher = nullptr;
    watcher->disconnect(this);
    Platform::swallow([watcher] { watcher->Stop(); });
    watcher->deleteLater();
    return true;
}

QCoro::Task<> UI_BluetoothConnect::AddDevice(QString id) {
    if (id.isEmpty())
        co_return;
    const quint64 ticket = ++m_tickets;
    m_pending.insert(id, ticket);
    QPointer<UI_BluetoothConnect> self(this);
    const std::optional<RfcommDeviceService> service = co_await GetServiceSafely(id);
    // The page went, the device was removed meanwhile, or the watcher was replaced: drop the answer.
    if (!self || m_pending.value(id) != ticket)
        co_return;
    m_pending.remove(id);
    if (!service || !cur_service || service->ServiceId().Uuid() != cur_service->UUID().Uuid())
        co_return;
    guarded("listing a device", [&] { devices->Append(*service); });
}

void UI_BluetoothConnect::DelDevice(const QString &id) {
    m_pending.remove(id);
    devices->Remove(id);
}

void UI_BluetoothConnect::UpdDevice(const BluetoothDevice &device) { devices->Update(device); }

// Commands.

void UI_BluetoothConnect::OnSettingsCommand(const QVariant &) { SettingsLauncher::OpenBluetoothSettings(); }

void UI_BluetoothConnect::OnRefreshCommand(const QVariant &) {
    cmd_refresh->setMenuEnabled(false);
    if (stopWatcher())
        devices->Clear();
    startWatcher(cur_service);
    cmd_refresh->setMenuEnabled(true);
}

void UI_BluetoothConnect::OnAcceptCommand(const QVariant &parameter) {
    const std::optional<QString> chosen = devices->SelectedId();
    selected_id = chosen && devices->Contains(*chosen) ? chosen : std::nullopt;
    OnCancelCommand(parameter);
}

void UI_BluetoothConnect::OnCancelCommand(const QVariant &) { goBack(); }

} // namespace Corvane::GUI::Ostrel
