#pragma once

#include "LIB/Bluetooth/Client/BTGOEPClient.h"

#include <QByteArray>
#include <optional>

namespace TestSupport {

// The GOEP client with a Target of the test's choice (Folder Browsing's unless told otherwise).
class TestGOEPClient : public Corvane::LIB::Bluetooth::Client::BTGOEPClient {
public:
    static QByteArray folderBrowsingTarget() { return QByteArray::fromHex("F9EC7BC4953C11D2984E525400DC9E09"); }

    explicit TestGOEPClient(std::shared_ptr<Platform::StreamSocket> socket,
                            std::optional<QByteArray> target = folderBrowsingTarget())
        : BTGOEPClient(std::move(socket)), m_target(std::move(target)) {}

protected:
    std::optional<QByteArray> getTarget() override { return m_target; }

private:
    std::optional<QByteArray> m_target;
};

} // namespace TestSupport
