#include "LIB/Bluetooth/OBEX/OBEX_Packet.h"

#include "LIB/Bluetooth/OBEX/DataReaderSync.h"
#include "LIB/Bluetooth/OBEX/DataWriterSync.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

// Drops the loaded rest of a packet that failed to parse, so the stream stays at a packet boundary.
void discardLoaded(Platform::DataReader &dr) {
    QByteArray rest(dr.UnconsumedBufferLength(), Qt::Uninitialized);
    dr.ReadBytes(rest);
}

} // namespace

uint32_t OBEX_Packet::size() const {
    // Summed wide: a packet far too large must be refused, not wrapped into a small size.
    uint64_t total = BASE_SIZE + extraSize(m_extra.get());
    for (const auto &h : m_list)
        if (h)
            total += h->size();
    return total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
}

bool OBEX_Packet::write(Platform::DataWriter &dw, const Platform::CancellationToken &canc) const {
    const uint32_t total = size();
    if (total > OBEX_Constants::OBEX_MAX_PACKET)
        throw Platform::FormatException(
            QStringLiteral("OBEX_Packet::write - Maximum allowed packet size is %1 bytes while this packet is %2 bytes.")
                .arg(OBEX_Constants::OBEX_MAX_PACKET)
                .arg(total));
    dw.WriteByte(m_opcode);
    dw.WriteUInt16(uint16_t(total));
    if (m_extra)
        m_extra->write(dw);
    for (const auto &h : m_list)
        if (h)
            h->write(dw);
    DataWriterSync::StoreData(dw, canc);
    return DataWriterSync::FlushData(dw, canc);
}

std::shared_ptr<OBEX_Packet> OBEX_Packet::read(Platform::DataReader &dr, const Platform::CancellationToken &canc,
                                               std::shared_ptr<OBEX_Extra> extra) {
    cacherize(dr, canc, BASE_SIZE);
    const uint8_t opcode = dr.ReadByte();
    const uint16_t len = dr.ReadUInt16();
    const uint32_t required = BASE_SIZE + extraSize(extra.get());
    if (len < required) {
        // Take the rest the packet claims, so that a following packet is read from its start.
        if (len > BASE_SIZE) {
            Platform::swallow([&] {
                DataReaderSync::makeSureDataExists(dr, canc, len - BASE_SIZE);
                discardLoaded(dr);
            });
        }
        throw Platform::FormatException(
            QStringLiteral("OBEX_Packet::read - Received packet size is not congruent: found %1, required at least %2.")
                .arg(len)
                .arg(required));
    }
    if (extra) {
        cacherize(dr, canc, extra->size());
        extra->read(dr);
    }
    auto packet = std::make_shared<OBEX_Packet>(opcode, std::move(extra));
    cacherize(dr, canc, len - required);
    // The reader now holds exactly the rest of this packet; headers are read until it is used up.
    try {
        while (dr.UnconsumedBufferLength() != 0)
            packet->m_list.emplace_back(OBEX_Header::read(dr));
    } catch (...) {
        discardLoaded(dr);
        throw;
    }
    return packet;
}

void OBEX_Packet::cacherize(Platform::DataReader &dr, const Platform::CancellationToken &canc, uint32_t count) {
    if (!DataReaderSync::makeSureDataExists(dr, canc, count))
        throw Platform::Exception(QStringLiteral("OBEX_Packet::cacherize - Can't read next %1 byte(s) from remote side.").arg(count));
}

std::optional<OBEX_Header> OBEX_Packet::findHeaderByID(const QByteArray &header_ids) const {
    if (header_ids.isEmpty())
        return std::nullopt;
    for (const auto &h : m_list)
        if (h && header_ids.contains(char(h->hid())))
            return h;
    return std::nullopt;
}

std::optional<OBEX_Header> OBEX_Packet::findHeaderByID(std::initializer_list<uint8_t> header_ids) const {
    QByteArray ids;
    for (uint8_t id : header_ids)
        ids.append(char(id));
    return findHeaderByID(ids);
}

std::optional<QByteArray> OBEX_Packet::getBody(bool empty_array_return) const {
    // A packet may carry its data in several Body headers (and an End-of-Body): every one of them
    // is part of the object. The usual single header is handed out without a copy.
    std::optional<QByteArray> body;
    for (const auto &h : m_list) {
        if (!h || (h->hid() != OBEX_Constants::HID_BODY && h->hid() != OBEX_Constants::HID_END_OF_BODY))
            continue;
        if (const auto &a = h->array()) {
            if (body)
                body->append(*a);
            else
                body = a;
        }
    }
    if (!body && empty_array_return)
        return QByteArray();
    return body;
}

bool OBEX_Packet::isSuccess() const noexcept { return m_opcode == OBEX_Constants::RES_SUCCESS; }

bool OBEX_Packet::isContinue() const noexcept { return m_opcode == OBEX_Constants::RES_CONTINUE; }

} // namespace Corvane::LIB::Bluetooth::OBEX
