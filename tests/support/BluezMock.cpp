/*
 * Runs two child processes, a private D-Bus daemon and a Python mock that plays BlueZ on it, and
 * drives the mock through blocking calls. The constructor reads the address the daemon prints,
 * exports it and connects to it; startBluez depends on that, because the mock finds its bus
 * through the environment. Failures are not thrown: they leave their reason in m_error, and the
 * caller has to check the result.
 */
#include "support/BluezMock.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace TestSupport {

namespace {

const QString BluezName = QStringLiteral("org.bluez");
const QString MockInterface = QStringLiteral("org.bluez.Mock");
// Qt keeps connections by name for the whole process, so only one BluezMock should live at a time.
const QString ConnectionName = QStringLiteral("ostrel-bluez-mock");

// A test that crashes or is killed by its time limit takes the bus and the mock with it.
void dieWithTest(QProcess &process) {
    // Runs in the child between fork and exec, and the setting survives the exec. Linux sends the
    // signal when the thread that started the process ends, so that thread must outlive the
    // process.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

BluezMock::BluezMock() {
    // Any user may own any name on a bus of the session kind, which the mock needs for org.bluez.
    dieWithTest(m_daemon);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: %1").arg(m_daemon.errorString());
        return;
    }
    QByteArray line;
    const QDeadlineTimer deadline(5000);
    // The address may arrive in pieces, so output is gathered up to the newline. Waiting in slices
    // of 100 ms lets the loop notice early that the daemon has exited.
    while (!line.contains('\n') && !deadline.hasExpired() && m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(100);
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line.trimmed());
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address: %1").arg(QString::fromUtf8(m_daemon.readAllStandardError()));
        return;
    }
    m_systemBus.emplace("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    m_bus = QDBusConnection::connectToBus(m_address, ConnectionName);
    if (!m_bus.isConnected())
        m_error = QStringLiteral("cannot connect to the private bus: %1").arg(m_bus.lastError().message());
}

BluezMock::~BluezMock() {
    end(m_bluez);
    // Qt closes a connection only when the last object referring to it is gone, so the member lets
    // go before the disconnect.
    m_bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(ConnectionName);
    end(m_daemon);
    m_systemBus.reset();
}

void BluezMock::end(QProcess &process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    // Waiting reaps the child, which leaves the QProcess ready to be started again.
    process.waitForFinished(5000);
}

bool BluezMock::isBluezRunning() const {
    // The connection is tested first, since an unconnected one may have no interface object to
    // ask.
    return m_bus.isConnected() && m_bus.interface()->isServiceRegistered(BluezName).value();
}

bool BluezMock::startBluez() {
    if (!m_bus.isConnected())
        return false;
    end(m_bluez);
    // Python writes its errors to stderr; merging the channels brings them into the message built
    // below.
    m_bluez.setProcessChannelMode(QProcess::MergedChannels);
    dieWithTest(m_bluez);
    // Debian's own interpreter: another python3 earlier on PATH may lack the dbusmock module.
    m_bluez.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), QStringLiteral("-t"),
                   QStringLiteral("bluez5")});
    const QDeadlineTimer deadline(15000);
    while (!isBluezRunning()) {
        // A mock that exits early, for instance over a missing module, ends the wait at once
        // instead of after 15 s.
        if (m_bluez.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_error = QStringLiteral("the mock BlueZ did not come up: %1")
                          .arg(QString::fromUtf8(m_bluez.readAll()).trimmed());
            end(m_bluez);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool BluezMock::stopBluez() {
    end(m_bluez);
    const QDeadlineTimer deadline(5000);
    // The process is dead by now, but the daemon gives up the name only when it notices the closed
    // connection, so the name is polled.
    while (isBluezRunning()) {
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("org.bluez stayed on the bus");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

QDBusMessage BluezMock::call(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(BluezName, path, interface, method);
    message.setArguments(arguments);
    // Blocks for at most 5 s without running the event loop, so a test must run its own loop
    // afterwards to receive signals the call caused.
    return m_bus.call(message, QDBus::Block, 5000);
}

bool BluezMock::succeeded(const QDBusMessage &reply) {
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // A timeout arrives here as an error reply too. Success leaves the older text in place, so
    // m_error means something only after a failure.
    m_error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    return false;
}

QString BluezMock::addAdapter(const QString &name, const QString &alias) {
    const QDBusMessage reply = call(QStringLiteral("/"), MockInterface, QStringLiteral("AddAdapter"), {name, alias});
    // A reply without arguments also gives an empty path, as value(0) is then an invalid QVariant.
    return succeeded(reply) ? reply.arguments().value(0).toString() : QString();
}

bool BluezMock::removeAdapter(const QString &name) {
    return succeeded(call(QStringLiteral("/"), MockInterface, QStringLiteral("RemoveAdapter"), {name}));
}

bool BluezMock::removeAdapterWithDevices(const QString &name) {
    return succeeded(call(QStringLiteral("/"), MockInterface, QStringLiteral("RemoveAdapterWithDevices"), {name}));
}

bool BluezMock::setPowered(const QString &adapter, bool on) {
    // Properties.Set takes its value as a D-Bus variant; without the QDBusVariant wrapper a plain
    // boolean would be sent and the signature would not match.
    return succeeded(call(QStringLiteral("/org/bluez/") + adapter, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("Set"),
                          {QStringLiteral("org.bluez.Adapter1"), QStringLiteral("Powered"),
                           QVariant::fromValue(QDBusVariant(on))}));
}

QString BluezMock::addDevice(const QString &adapter, const QString &address, const QString &alias) {
    const QDBusMessage reply =
        call(QStringLiteral("/"), MockInterface, QStringLiteral("AddDevice"), {adapter, address, alias});
    return succeeded(reply) ? reply.arguments().value(0).toString() : QString();
}

bool BluezMock::removeDevice(const QString &adapter, const QString &devicePath) {
    // The argument must travel as an object path, since a QString would be sent as an ordinary
    // string. For hci0 the call goes to /org/bluez/hci0.
    return succeeded(call(QStringLiteral("/org/bluez/") + adapter, QStringLiteral("org.bluez.Adapter1"),
                          QStringLiteral("RemoveDevice"), {QVariant::fromValue(QDBusObjectPath(devicePath))}));
}

bool BluezMock::updateProperties(const QString &path, const QString &interface, const QVariantMap &properties) {
    return succeeded(call(path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                          {interface, properties}));
}

bool BluezMock::setDeviceUuids(const QString &devicePath, const QStringList &uuids) {
    return updateProperties(devicePath, Device1, {{QStringLiteral("UUIDs"), uuids}});
}

} // namespace TestSupport
