/*
 * Collects tagged values in the order they are added and encodes them on request into one byte
 * array. Add refuses an oversized array up front, so Data can write each length as a single byte
 * without checking again. Data only reads the list, so it may be called repeatedly and between
 * additions.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Parameters.h"

#include "Platform/DataWriter.h"
#include "Platform/Errors.h"
#include "Platform/MemoryOutputStream.h"

namespace Corvane::LIB::Bluetooth::OBEX {

void OBEX_Parameters::Add(uint8_t tag, Value val) {
    if (const auto *a = std::get_if<QByteArray>(&val); a && a->size() > 255)
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("OBEX_Parameters::Add - A byte array value holds at most 255 bytes, this one %1.").arg(a->size()));
    // Nothing is merged or sorted: adding the same tag twice yields two triplets.
    m_list.push_back({tag, std::move(val)});
}

QByteArray OBEX_Parameters::Data() const {
    auto sink = std::make_shared<Platform::MemoryOutputStream>();
    Platform::DataWriter dw(sink);
    for (const auto &t : m_list) {
        dw.WriteByte(t.tag);
        std::visit(
            [&dw](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QByteArray>) {
                    // The cast loses nothing, since Add let through at most 255 bytes. An empty
                    // array gives length 0 and no value bytes.
                    dw.WriteByte(uint8_t(v.size()));
                    dw.WriteBytes(v);
                } else {
                    // The length follows the stored type, not the number's magnitude: a uint32_t
                    // holding 5 is written as the tag, the length 4 and four value bytes.
                    dw.WriteByte(uint8_t(sizeof(T)));
                    if constexpr (sizeof(T) == 1)
                        dw.WriteByte(uint8_t(v));
                    else if constexpr (std::is_same_v<T, int16_t>)
                        dw.WriteInt16(v);
                    else if constexpr (std::is_same_v<T, uint16_t>)
                        dw.WriteUInt16(v);
                    else if constexpr (std::is_same_v<T, int32_t>)
                        dw.WriteInt32(v);
                    else if constexpr (std::is_same_v<T, uint32_t>)
                        dw.WriteUInt32(v);
                    else if constexpr (std::is_same_v<T, int64_t>)
                        dw.WriteInt64(v);
                    else
                        dw.WriteUInt64(v);
                }
            },
            t.val);
    }
    dw.StoreAsync();
    return sink->Data();
}

} // namespace Corvane::LIB::Bluetooth::OBEX
