// Feeds arbitrary bytes to the vCard reader: the split into cards, the display name of each card
// and of the whole input, and the name writer over each card.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "Platform/Contacts/VCardReader.h"
#include "Platform/Contacts/VCardWriter.h"

using Platform::Contacts::VCardReader;
using Platform::Contacts::VCardWriter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)VCardReader::DisplayName(input);
    const QList<QByteArray> cards = VCardReader::Split(input);
    for (const QByteArray &card : cards) {
        if (!input.contains(card))
            __builtin_trap();
        (void)VCardReader::DisplayName(card);
        const QByteArray renamed = VCardWriter::WithDisplayName(card, QStringLiteral("N\u00e4me; x"));
        if (card.contains('\n') && VCardReader::Split(renamed).size() != 1 && VCardReader::Split(card).size() == 1)
            __builtin_trap();
    }
    return 0;
}
