#pragma once

#include "LIB/FileEngine/FileListing.h"
#include "LIB/FileEngine/ItemInfo.h"
#include "LIB/Path.h"
#include "Platform/ByteStream.h"
#include "Platform/CancellationToken.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <concepts>
#include <functional>
#include <optional>

namespace Corvane::LIB::FileEngine {

// The folder being listed, which makes the item for each entry.
template <typename Source>
concept ItemSource = requires(Source &source, const ItemInfo &info, const Path &path) {
    { source.createFileItem(info, path) } -> std::convertible_to<FileItemPtr>;
};

// The XML pull reader of the listing parsers. A listing object arrives from the device in many
// packets: the reader pulls the stream chunk by chunk and feeds the XML reader whenever it runs out of
// data in mid-document. A document type declaration is skipped: an entity it declares may not expand
// to more than a few characters (a document that goes beyond is refused as malformed), so entity
// expansion cannot make a small object grow, and external entities are never fetched.
class ListingReader {
public:
    // Makes the item for one entry: the source item's createFileItem.
    using ItemFactory = std::function<FileItemPtr(const ItemInfo &info, const Path &path)>;
    // Given the reader standing on an element start: the entry it describes, or none.
    using EntryParser = std::function<std::optional<ItemInfo>(ListingReader &xml)>;

    static ItemFactory factoryOf(ItemSource auto &source) {
        return [&source](const ItemInfo &info, const Path &path) { return source.createFileItem(info, path); };
    }

    explicit ListingReader(Platform::ByteStream &input);
    ListingReader(const ListingReader &) = delete;
    ListingReader &operator=(const ListingReader &) = delete;

    // The next node. Raises a format error carrying the XML reader's message when the document is not
    // well-formed or ends early.
    QXmlStreamReader::TokenType readNext();
    const QXmlStreamReader &xml() const noexcept { return m_xml; }

    // Reads the content of the element the reader stands on up to its end, as one text. Absent when the
    // element holds child elements, which are passed over; the reader then stands on the element's end.
    std::optional<QString> readElementContent();

    // The loop both parsers share: every element start is offered to entryAt and each entry it gives
    // becomes createFileItem(entry, dst_path), in document order. Null when canc is cancelled before
    // anything is read; a cancellation while reading ends the listing early, without error. An entry
    // whose name could act as a path (absent, empty, ".", "..", or holding "/" or NUL) is left out.
    static FileListingPtr parse(const Platform::CancellationToken &canc, Platform::ByteStream &input,
                                const Path &dst_path, const ItemFactory &createFileItem, const EntryParser &entryAt);

    // The text of an attribute value that tends to repeat from entry to entry (a permission text):
    // the same value as the last time shares its text instead of allocating its own.
    QString recurring(QStringView value);

    // True for a name a device may give an entry: one plain level, never "." or "..".
    static bool isAcceptableName(const std::optional<QString> &name);

private:
    int readChunk();
    bool fill();

    Platform::ByteStream &m_input;
    QXmlStreamReader m_xml;
    QByteArray m_buffer;
    QString m_recurring;
    bool m_started = false;
    bool m_inputEnded = false;
};

} // namespace Corvane::LIB::FileEngine
