#pragma once

#include "LIB/Bluetooth/OBEX/OBEX_Extra.h"
#include "LIB/Bluetooth/OBEX/OBEX_Header.h"
#include "Platform/CancellationToken.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace Corvane::LIB::Bluetooth::OBEX {

// An ordered list of headers; an empty slot is skipped when the packet is sized and written.
using OBEX_HeaderList = std::vector<std::optional<OBEX_Header>>;

// One OBEX request or response: opcode (or response code with the final bit), the opcode's extra
// fields and the headers.
class OBEX_Packet {
public:
    static constexpr uint32_t BASE_SIZE = 3;

    OBEX_Packet(uint8_t opcode, std::shared_ptr<OBEX_Extra> extra) : m_opcode(opcode), m_extra(std::move(extra)) {}

    uint8_t opcode() const noexcept { return m_opcode; }
    const std::shared_ptr<OBEX_Extra> &extra() const noexcept { return m_extra; }
    OBEX_HeaderList &list() noexcept { return m_list; }
    const OBEX_HeaderList &list() const noexcept { return m_list; }

    uint32_t size() const;
    // Writes the whole packet, stores and flushes it; false when the sink did not take it.
    // A packet above 65535 bytes is a format error and nothing is written.
    bool write(Platform::DataWriter &dw, const Platform::CancellationToken &canc) const;
    // Reads one whole packet. extra receives the extra fields of the expected response and becomes
    // the packet's extra. All of the packet's bytes are consumed even when it proves malformed, so
    // the next read starts at the next packet.
    static std::shared_ptr<OBEX_Packet> read(Platform::DataReader &dr, const Platform::CancellationToken &canc,
                                             std::shared_ptr<OBEX_Extra> extra);
    static uint32_t extraSize(const OBEX_Extra *extra) { return extra ? extra->size() : 0; }
    // Waits until count bytes are loaded; a stream that ends first is a general error.
    static void cacherize(Platform::DataReader &dr, const Platform::CancellationToken &canc, uint32_t count);

    // The first header, in list order, whose identifier is one of header_ids.
    std::optional<OBEX_Header> findHeaderByID(const QByteArray &header_ids) const;
    std::optional<OBEX_Header> findHeaderByID(std::initializer_list<uint8_t> header_ids) const;
    // The values of every Body and End-of-Body header, joined in list order; without one holding a
    // value, an empty array when empty_array_return is true, else none.
    std::optional<QByteArray> getBody(bool empty_array_return) const;

    bool isSuccess() const noexcept;
    bool isContinue() const noexcept;
    bool isSuccessOrContinue() const noexcept { return isSuccess() || isContinue(); }

private:
    uint8_t m_opcode;
    std::shared_ptr<OBEX_Extra> m_extra;
    OBEX_HeaderList m_list;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
