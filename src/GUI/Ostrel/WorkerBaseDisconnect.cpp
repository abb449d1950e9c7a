#include "GUI/Ostrel/WorkerBaseDisconnect.h"

#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

using namespace LIB::Bluetooth::Client;

namespace {
// The stored type must match exactly: a shared pointer to BTFTPClient is not seen as one to
// BTGOEPClient, so clientOf has to ask for each type in turn.
template <typename T>
std::shared_ptr<BTGOEPClient> as(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<std::shared_ptr<T>>() ? value.value<std::shared_ptr<T>>() : nullptr;
}
} // namespace

WorkerBaseDisconnect::WorkerBaseDisconnect(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBase(workerManagers, workerParameter, QString()), free(clientOf(workerParameter)), pane(managers.at(0)) {}

std::shared_ptr<BTGOEPClient> WorkerBaseDisconnect::clientOf(const QVariant &parameter) {
    if (auto client = as<BTGOEPClient>(parameter)) return client;
    if (auto client = as<BTFTPClient>(parameter)) return client;
    if (auto client = as<BTOPPClient>(parameter)) return client;
    return as<BTPBAPClient>(parameter);
}

QCoro::Task<> WorkerBaseDisconnect::AfterProcessing(EWorkerStep step, bool, std::exception_ptr) {
    // Also after a failed or cancelled DISCONNECT: the connection is let go either way.
    if (free)
        Platform::swallow([this] { free->Dispose(); });
    if (pane)
        pane->initConnection(nullptr, nullptr);
    co_await WorkerBase::AfterProcessing(step, true, nullptr);
}

} // namespace Corvane::GUI::Ostrel
