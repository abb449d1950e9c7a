#pragma once

#include "LIB/Bluetooth/EVCard.h"

#include <atomic>
#include <cstdint>

namespace Corvane::LIB::Bluetooth {

// Process-wide Bluetooth settings. The application writes them on the UI thread whenever its own
// settings change; the clients read each value once per use on their operation threads, so a change
// applies to the next connection or phone-book pull. Atomics make those unlocked reads well defined.
class BTSettings {
public:
    BTSettings() = delete;

    // The maximum packet length offered to the device in CONNECT.
    static inline std::atomic<uint16_t> max_receive_buffer_size{32768};
    // The Format of phone-book pulls made without an explicit format.
    static inline std::atomic<EVCard> pbap_vcard_version{EVCard::VCARD21};
};

} // namespace Corvane::LIB::Bluetooth
