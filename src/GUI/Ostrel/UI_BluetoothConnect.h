#pragma once

#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/BluetoothDeviceList.h"
#include "GUI/Page.h"
#include "LIB/Extension/StringEx.h"
#include "Platform/Bluetooth/Radio.h"
#include "Platform/Bluetooth/RfcommServiceId.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVariantList>

#include <optional>

namespace Platform::Bluetooth {
class DeviceWatcher;
class RadioWatcher;
} // namespace Platform::Bluetooth

namespace Corvane::GUI::Ostrel {

// The page on which the user chooses what a Bluetooth pane connects to: one of the three OBEX
// services and one device that offers it. The navigation parameter is the pane's Guid. While the
// page is shown it watches this machine's radios (is there one, is one on) and the devices that
// offer the chosen service; Accept with a device selected records that device's service identifier
// and goes back, and leaving by going back hands it to the pane of the workspace with that Guid,
// which starts its connect operation. The chosen service is remembered in the local settings under "lst_services".
//
// The page owns both watchers: they stop when its markup leaves the window, however the page is
// left, and when it is destroyed; a look-up still under way when that happens finds the page gone
// and does nothing.
class UI_BluetoothConnect : public Page {
    Q_OBJECT
    Q_PROPERTY(bool HasBluetoothRadio READ HasBluetoothRadio NOTIFY hasBluetoothRadioChanged)
    Q_PROPERTY(bool IsBluetoothON READ IsBluetoothON NOTIFY isBluetoothONChanged)
    Q_PROPERTY(bool GridRootVisible READ GridRootVisible NOTIFY gridRootVisibleChanged)
    Q_PROPERTY(QVariantList Services READ ServiceEntries CONSTANT)
    Q_PROPERTY(int ServiceIndex READ ServiceIndex NOTIFY serviceIndexChanged)
    Q_PROPERTY(Corvane::GUI::Ostrel::BluetoothDeviceList *Devices READ Devices CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandSettings READ CommandSettings CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandRefresh READ CommandRefresh CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandAccept READ CommandAccept CONSTANT)
    Q_PROPERTY(Corvane::GUI::MenuCommand *CommandCancel READ CommandCancel CONSTANT)
public:
    // One selectable service.
    class RecordService {
    public:
        RecordService(QString text, QString icon, Platform::Bluetooth::RfcommServiceId uuid)
            : m_text(std::move(text)), m_icon(std::move(icon)), m_uuid(uuid) {}

        const QString &Text() const { return m_text; }
        // The picture's package path ("/Assets/GUI/fit_btftp.png").
        const QString &IconPath() const { return m_icon; }
        // The picture as the markup loads it.
        QUrl Icon() const;
        Platform::Bluetooth::RfcommServiceId UUID() const { return m_uuid; }
        // What the device watcher looks for in a device's service list: the service's 128-bit UUID.
        QString Selector() const { return m_uuid.UuidText(); }

        // The services a Bluetooth pane connects to: Folder Browsing, Object Push and Phone Book
        // Access, in that order.
        static const QList<RecordService> &Known();
        // The entry of Known() for a service; null for any other.
        static const RecordService *Find(const Platform::Bluetooth::RfcommServiceId &uuid);

    private:
        QString m_text;
        QString m_icon;
        Platform::Bluetooth::RfcommServiceId m_uuid;
    };

    // The local-settings value of the chosen service's index (-1: none), named after the markup's
    // service list.
    static inline const QString LST_SERVICES = QStringLiteral("lst_services");
    static inline const QString WARN_PBAP_TITLE =
        LIB::Extension::StringEx::virtualKey(u"BluetoothConnect_WarnPBAP/Title");
    static inline const QString WARN_PBAP_MESSAGE =
        LIB::Extension::StringEx::virtualKey(u"BluetoothConnect_WarnPBAP/Message");

    UI_BluetoothConnect();
    ~UI_BluetoothConnect() override;

    bool HasBluetoothRadio() const { return bt_radio; }
    bool IsBluetoothON() const { return bt_state; }
    bool GridRootVisible() const { return m_gridRootVisible; }
    // Folder Browsing, Object Push and Phone Book Access, in that order.
    const QList<RecordService> &Services() const { return services; }
    // The chosen service; null for none.
    const RecordService *CurrentService() const { return cur_service; }
    // Choosing another service (one of Services, or null) restarts discovery; anything else is
    // ignored.
    void setCurrentService(const RecordService *value);
    // The index of the chosen service in Services; -1 for none.
    int ServiceIndex() const { return m_serviceIndex; }
    BluetoothDeviceList *Devices() const { return devices; }
    MenuCommand *CommandSettings() const { return cmd_settings; }
    MenuCommand *CommandRefresh() const { return cmd_refresh; }
    MenuCommand *CommandAccept() const { return cmd_accept; }
    MenuCommand *CommandCancel() const { return cmd_cancel; }

    // The markup's events: a service or a device chosen by its row.
    Q_INVOKABLE void ListServices_SelectionChanged(int index);
    Q_INVOKABLE void ListDevices_ItemClick(int row);

Q_SIGNALS:
    // "HasBluetoothRadio" and "IsBluetoothON", each when its value changes.
    void PropertyChanged(const QString &propertyName);
    void hasBluetoothRadioChanged();
    void isBluetoothONChanged();
    void gridRootVisibleChanged();
    void serviceIndexChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs &e) override;
    void OnNavigatedFrom(const NavigationEventArgs &e) override;

private:
    void Page_Loaded();
    void Page_Unloaded();

    QVariantList ServiceEntries() const;
    void setHasBluetoothRadio(bool value);
    void setIsBluetoothON(bool value);

    void OnRadioAdded(const Platform::Bluetooth::Radio &radio);
    void OnRadioRemoved(const QString &id);
    void OnRadioStateChanged(const QString &id, Platform::Bluetooth::Radio::RadioState state);
    void Radio_EnumerationCompleted();
    void processBluetoothON();
    void stopRadioWatcher();

    void OnSettingsCommand(const QVariant &parameter);
    void OnRefreshCommand(const QVariant &parameter);
    void OnAcceptCommand(const QVariant &parameter);
    void OnCancelCommand(const QVariant &parameter);

    bool startWatcher(const RecordService *service);
    bool stopWatcher();
    QCoro::Task<> AddDevice(QString id);
    void DelDevice(const QString &id);
    void UpdDevice(const Platform::Bluetooth::BluetoothDevice &device);

    // Runs a handler; nothing it raises leaves it.
    template <class F>
    void guarded(const char *what, F &&f);

    QUuid manager_uid;
    const RecordService *cur_service = nullptr;
    std::optional<QString> selected_id;
    int loadedindex = 0;
    bool bt_radio = false;
    bool bt_state = false;
    bool m_gridRootVisible = false;
    int m_serviceIndex = -1;
    bool m_restored = false;
    QPointer<Platform::Bluetooth::RadioWatcher> radio_dw;
    // The known radios by id, with their last state.
    QHash<QString, Platform::Bluetooth::Radio::RadioState> radio_table;
    QPointer<Platform::Bluetooth::DeviceWatcher> bluetooth_watcher;
    QList<RecordService> services;
    BluetoothDeviceList *devices = nullptr;
    // The additions still being looked up, by identifier, each with its ticket: a removal, or a new
    // watcher, withdraws the ticket, and the look-up's answer is then dropped.
    QHash<QString, quint64> m_pending;
    quint64 m_tickets = 0;
    MenuCommand *cmd_settings = nullptr;
    MenuCommand *cmd_refresh = nullptr;
    MenuCommand *cmd_accept = nullptr;
    MenuCommand *cmd_cancel = nullptr;
};

} // namespace Corvane::GUI::Ostrel
