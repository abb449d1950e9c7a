#pragma once

#include "LIB/Bluetooth/Client/BTGOEPClient.h"

namespace Corvane::LIB::Bluetooth::Client {

// The Object Push client: a CONNECT without Target, then objects sent with the plain upload.
class BTOPPClient final : public BTGOEPClient {
public:
    explicit BTOPPClient(std::shared_ptr<Platform::StreamSocket> socket);

protected:
    std::optional<QByteArray> getTarget() override;
};

} // namespace Corvane::LIB::Bluetooth::Client
