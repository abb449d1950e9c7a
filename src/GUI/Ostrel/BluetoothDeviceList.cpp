/*
 * Presents Bluetooth services as a flat Qt list model with one selected device. Rows are found by
 * device identifier, and the selection is stored as an identifier too, so its row number is worked
 * out on demand and follows insertions and removals. Changes are wrapped in the model's begin/end
 * calls or followed by dataChanged, which keeps attached views in step.
 */
#include "GUI/Ostrel/BluetoothDeviceList.h"

#include "GUI/Converters/Converters.h"

namespace Corvane::GUI::Ostrel {

using Platform::Bluetooth::BluetoothDevice;
using Platform::Bluetooth::RfcommDeviceService;

namespace {

// BlueZ gives no class for a device that never told it one, and an OBEX-over-TCP endpoint has
// none: the platform's 0 is "no class" (uncategorized, the default picture), not "miscellaneous".
QVariant classOf(const BluetoothDevice &device) {
    return device.ClassOfDevice() ? QVariant::fromValue(device.ClassOfDevice()) : QVariant();
}

} // namespace

BluetoothDeviceList::BluetoothDeviceList(QObject *parent) : QAbstractListModel(parent) {}

// A linear scan that returns the first match; Append keeps identifiers unique, so there is no
// second one.
int BluetoothDeviceList::IndexOf(const QString &id) const {
    for (qsizetype i = 0; i < m_services.size(); ++i)
        if (m_services[i].Device().DeviceId() == id)
            return int(i);
    return -1;
}

std::optional<RfcommDeviceService> BluetoothDeviceList::ServiceAt(int row) const {
    if (row < 0 || row >= m_services.size())
        return std::nullopt;
    return m_services[row];
}

std::optional<RfcommDeviceService> BluetoothDeviceList::Service(const QString &id) const {
    // An unknown identifier gives row -1, which ServiceAt turns into an empty result.
    return ServiceAt(IndexOf(id));
}

bool BluetoothDeviceList::Append(const RfcommDeviceService &service) {
    if (Contains(service.Device().DeviceId()))
        return false;
    // The count before the append is the new row's index: with 3 devices listed, the new one is
    // row 3.
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    m_services.append(service);
    endInsertRows();
    Q_EMIT countChanged();
    return true;
}

bool BluetoothDeviceList::Update(const BluetoothDevice &device) {
    const int row = IndexOf(device.DeviceId());
    if (row < 0)
        return false;
    // An unchanged device still counts as found, but views are not told to redraw.
    if (m_services[row].Device() == device)
        return true;
    // The row was found by this device's identifier, so replacing its service moves neither the
    // order nor the selection.
    m_services[row] = RfcommDeviceService(device);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
    return true;
}

bool BluetoothDeviceList::Remove(const QString &id) {
    const int row = IndexOf(id);
    if (row < 0)
        return false;
    // Taken before the removal because the selected row can shift while the device stays selected.
    // With row 3 selected, removing row 1 makes it 2 and the signal is sent; removing row 4 leaves
    // it at 3 and no signal is sent.
    const int selectedBefore = SelectedIndex();
    beginRemoveRows(QModelIndex(), row, row);
    m_services.removeAt(row);
    endRemoveRows();
    if (m_selected == id)
        m_selected.reset();
    Q_EMIT countChanged();
    if (SelectedIndex() != selectedBefore)
        Q_EMIT selectedIndexChanged();
    return true;
}

void BluetoothDeviceList::Clear() {
    // An empty list has no selection to drop either, since Remove resets the selection along with
    // its device.
    if (m_services.isEmpty())
        return;
    const bool wasSelected = m_selected.has_value();
    beginResetModel();
    m_services.clear();
    m_selected.reset();
    endResetModel();
    Q_EMIT countChanged();
    if (wasSelected)
        Q_EMIT selectedIndexChanged();
}

int BluetoothDeviceList::SelectedIndex() const { return m_selected ? IndexOf(*m_selected) : -1; }

void BluetoothDeviceList::Select(int row) {
    const std::optional<RfcommDeviceService> service = ServiceAt(row);
    // An out-of-range row yields no service and so clears the selection.
    setSelected(service ? std::optional<QString>(service->Device().DeviceId()) : std::nullopt);
}

void BluetoothDeviceList::setSelected(std::optional<QString> id) {
    if (m_selected == id)
        return;
    // The old row must be looked up before m_selected is overwritten.
    const int before = SelectedIndex();
    m_selected = std::move(id);
    const int after = SelectedIndex();
    // Both rows need a refresh, one losing the mark and one gaining it. Going from row 0 to row 2
    // refreshes 0 and 2; clearing the selection refreshes only 0, as -1 is skipped.
    for (const int row : {before, after})
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    Q_EMIT selectedIndexChanged();
}

// A list has no nested rows, so a valid parent reports none.
int BluetoothDeviceList::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

QVariant BluetoothDeviceList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_services.size())
        return QVariant();
    const BluetoothDevice &device = m_services[index.row()].Device();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return device.Name();
    case DeviceIdRole: return device.DeviceId();
    // Gives the raw number, 0 included, while the text and picture roles below pass it through
    // classOf, which turns 0 into an empty value.
    case ClassOfDeviceRole: return device.ClassOfDevice();
    case ClassTextRole: return Converters::Converters().classOfDevice2String(classOf(device));
    case ClassImageRole: return Converters::Converters().classOfDevice2Image(classOf(device));
    case ConnectionStatusRole: return int(device.ConnectionStatus());
    case IsConnectedRole: return device.ConnectionStatus() == BluetoothDevice::BluetoothConnectionStatus::Connected;
    case IsPairedRole: return device.IsPaired();
    case BluetoothAddressRole: return QVariant::fromValue(device.BluetoothAddress());
    case HostNameRole: return device.HostName();
    // With nothing selected this is false for every device, because an empty optional equals no
    // string.
    case SelectedRole: return m_selected == device.DeviceId();
    default: return QVariant();
    }
}

// These names replace the base model's defaults; markup reads the roles by them.
QHash<int, QByteArray> BluetoothDeviceList::roleNames() const {
    return {{DeviceIdRole, "DeviceId"},
            {NameRole, "Name"},
            {ClassOfDeviceRole, "ClassOfDevice"},
            {ClassTextRole, "ClassText"},
            {ClassImageRole, "ClassImage"},
            {ConnectionStatusRole, "ConnectionStatus"},
            {IsConnectedRole, "IsConnected"},
            {IsPairedRole, "IsPaired"},
            {BluetoothAddressRole, "BluetoothAddress"},
            {HostNameRole, "HostName"},
            {SelectedRole, "Selected"}};
}

} // namespace Corvane::GUI::Ostrel
