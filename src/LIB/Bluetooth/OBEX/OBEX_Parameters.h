#pragma once

#include <QByteArray>
#include <cstdint>
#include <variant>
#include <vector>

namespace Corvane::LIB::Bluetooth::OBEX {

// Application parameters: tag-length-value triplets, encoded one after the other.
class OBEX_Parameters {
public:
    using Value = std::variant<uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, QByteArray>;
    struct Triplet {
        uint8_t tag;
        Value val;
    };

    // A byte array longer than 255 bytes has no length byte to hold it: argument-out-of-range error.
    void Add(uint8_t tag, Value val);
    QByteArray Data() const;

    const std::vector<Triplet> &triplets() const noexcept { return m_list; }

private:
    std::vector<Triplet> m_list;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
