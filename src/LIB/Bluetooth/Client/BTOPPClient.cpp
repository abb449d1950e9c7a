/*
 * Passes the socket to the base client and gives no Target, so CONNECT goes without one.
 */
#include "LIB/Bluetooth/Client/BTOPPClient.h"

namespace Corvane::LIB::Bluetooth::Client {

BTOPPClient::BTOPPClient(std::shared_ptr<Platform::StreamSocket> socket) : BTGOEPClient(std::move(socket)) {}

std::optional<QByteArray> BTOPPClient::getTarget() { return std::nullopt; }

} // namespace Corvane::LIB::Bluetooth::Client
