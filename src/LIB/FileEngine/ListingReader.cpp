#include "LIB/FileEngine/ListingReader.h"

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"

#include <algorithm>

namespace Corvane::LIB::FileEngine {

namespace {
// One OBEX packet body is at most 64 KiB; a read rarely brings more.
constexpr int CHUNK = 64 * 1024;
// The XML reader loses its place when a declaration that switches the encoding (to UTF-16, say)
// arrives split across feeds, so the first feed waits for the first '>' and the code units after it,
// up to this many bytes.
constexpr qsizetype PRELUDE_LIMIT = 4096;
constexpr qsizetype PRELUDE_TAIL = 3;
} // namespace

ListingReader::ListingReader(Platform::ByteStream &input) : m_input(input), m_buffer(CHUNK, Qt::Uninitialized) {
    // Entities declared by a DOCTYPE are not for expanding: no reference may grow into more than a few
    // characters, which refuses every entity-expansion bomb at its first reference.
    m_xml.setEntityExpansionLimit(0);
}

int ListingReader::readChunk() {
    if (m_inputEnded)
        return 0;
    const int n = m_input.Read(&m_buffer, 0, int(m_buffer.size()));
    if (n <= 0)
        m_inputEnded = true;
    return std::max(n, 0);
}

bool ListingReader::fill() {
    if (m_started) {
        const int n = readChunk();
        if (n > 0)
            m_xml.addData(QByteArray(m_buffer.constData(), n));
        return n > 0;
    }
    m_started = true;
    QByteArray prelude;
    for (;;) {
        const int n = readChunk();
        prelude.append(m_buffer.constData(), n);
        const qsizetype close = prelude.indexOf('>');
        if (n == 0 || prelude.size() >= PRELUDE_LIMIT || (close >= 0 && prelude.size() > close + PRELUDE_TAIL))
            break;
    }
    m_xml.addData(prelude);
    return !prelude.isEmpty();
}

QXmlStreamReader::TokenType ListingReader::readNext() {
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token != QXmlStreamReader::Invalid)
            return token;
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && fill())
            continue;
        throw Platform::FormatException(QStringLiteral("%1 Line %2, position %3.")
                                            .arg(m_xml.errorString())
                                            .arg(m_xml.lineNumber())
                                            .arg(m_xml.columnNumber()));
    }
}

std::optional<QString> ListingReader::readElementContent() {
    QString text;
    int depth = 0;
    bool childElements = false;
    for (;;) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
            if (!childElements)
                text += m_xml.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            childElements = true;
            text.clear();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return childElements ? std::nullopt : std::optional<QString>(std::move(text));
            --depth;
            break;
        default:
            // Comments and processing instructions inside the content are passed over.
            break;
        }
    }
}

QString ListingReader::recurring(QStringView value) {
    if (value != m_recurring)
        m_recurring = value.toString();
    return m_recurring;
}

bool ListingReader::isAcceptableName(const std::optional<QString> &name) {
    return name && Platform::Storage::Posix::IsValidName(*name);
}

FileListingPtr ListingReader::parse(const Platform::CancellationToken &canc, Platform::ByteStream &input,
                                    const Path &dst_path, const ItemFactory &createFileItem,
                                    const EntryParser &entryAt) {
    auto listing = std::make_shared<FileListing>();
    if (canc.IsCancellationRequested())
        return nullptr;
    ListingReader reader(input);
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndDocument || canc.IsCancellationRequested())
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        std::optional<ItemInfo> entry = entryAt(reader);
        // A device-supplied name never becomes a path of its own: such entries would make a folder its
        // own parent, walk up out of it, or send the device to its root.
        if (entry && isAcceptableName(entry->name))
            listing->append(createFileItem(*entry, dst_path));
    }
    return listing;
}

} // namespace Corvane::LIB::FileEngine
