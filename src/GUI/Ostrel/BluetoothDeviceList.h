#pragma once

#include "Platform/Bluetooth/RfcommDeviceService.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

namespace Corvane::GUI::Ostrel {

// The devices the connect page lists for the chosen service, each with the service it was found
// through (looked up by the service's identifier, the row's DeviceId), and the one the user
// selected. A device appears once; an update changes its row where it stands, so the order and the
// selection stay; the selection goes with its device.
class BluetoothDeviceList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int Count READ Count NOTIFY countChanged)
public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        NameRole,
        ClassOfDeviceRole,
        // The class of device as text and as a picture address, as the converters give them.
        ClassTextRole,
        ClassImageRole,
        ConnectionStatusRole,
        IsConnectedRole,
        IsPairedRole,
        BluetoothAddressRole,
        HostNameRole,
        SelectedRole
    };

    explicit BluetoothDeviceList(QObject *parent = nullptr);

    int Count() const { return int(m_services.size()); }
    bool Contains(const QString &id) const { return IndexOf(id) >= 0; }
    // The row of the device whose service has that identifier; -1 when none.
    int IndexOf(const QString &id) const;
    // The service of a row; none out of range.
    std::optional<Platform::Bluetooth::RfcommDeviceService> ServiceAt(int row) const;
    std::optional<Platform::Bluetooth::RfcommDeviceService> Service(const QString &id) const;

    // Adds a device at the end; false when it is listed already.
    bool Append(const Platform::Bluetooth::RfcommDeviceService &service);
    // Gives a listed device its new state in place; false when it is not listed.
    bool Update(const Platform::Bluetooth::BluetoothDevice &device);
    // False when it was not listed.
    bool Remove(const QString &id);
    void Clear();

    // The selected row; -1 when none.
    int SelectedIndex() const;
    // The identifier of the selected device; none when nothing is selected.
    std::optional<QString> SelectedId() const { return m_selected; }
    // Selects a row; a row out of range selects nothing.
    void Select(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void selectedIndexChanged();
    void countChanged();

private:
    void setSelected(std::optional<QString> id);

    QList<Platform::Bluetooth::RfcommDeviceService> m_services;
    std::optional<QString> m_selected;
};

} // namespace Corvane::GUI::Ostrel
