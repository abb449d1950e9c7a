#pragma once

namespace Corvane::LIB::Bluetooth::Client {

// The kind of a multi-packet transfer.
enum class TransferMode {
    NONE = 0,
    GET = 1,
    PUT = 2,
};

} // namespace Corvane::LIB::Bluetooth::Client
