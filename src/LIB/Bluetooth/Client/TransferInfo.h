#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace Corvane::LIB::Bluetooth::Client {

// The description of one transferred object. The counters are 64-bit: an object of 4 GiB or more
// is counted in full (it is then sent without a Length header, which holds only 32 bits).
struct TransferInfo {
    uint64_t cur = 0;                 // bytes of the object moved so far
    uint64_t len = 0;                 // announced total length; 0 when none was announced
    std::optional<QString> name;      // the object's name
    std::optional<QByteArray> type;   // the type as on the wire (ASCII with its terminating NUL)
    std::optional<QByteArray> time;   // the object's time as on the wire
    std::optional<QString> desc;      // a description

    void reset() { *this = TransferInfo(); }
    bool operator==(const TransferInfo &) const = default;
};

} // namespace Corvane::LIB::Bluetooth::Client
