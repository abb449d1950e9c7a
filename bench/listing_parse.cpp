// Parses a generated folder listing of 100,000 entries through ListingParserFolder and, in the same
// run, through a bare QXmlStreamReader loop that only reads the attributes; both are fed the same
// document in the same pieces. Prints entries per second for each and ends with "ratio R" (ours/bare).
#include "LIB/FileEngine/ListingParserFolder.h"
#include "support/ListingFixture.h"
#include "support/MemoryByteStream.h"
#include "support/ThreadClock.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

using namespace Corvane::LIB::FileEngine;
using TestSupport::threadNanoseconds;
using TestSupport::ListingFixture;
using TestSupport::MemoryByteStream;

namespace {

constexpr int ENTRIES = 100000;
constexpr int PIECE = 32 * 1024;  // about one OBEX packet body
constexpr int ROUNDS = 9;

FileListingPtr ours(const QByteArray &doc) {
    MemoryByteStream input(doc, PIECE);
    return ListingParserFolder::parseListing({}, ListingFixture::factory(), Corvane::LIB::Path("DCIM"), input);
}

// Gives the entry count, or 0 when no attribute was read.
qsizetype bare(const QByteArray &doc) {
    MemoryByteStream input(doc, PIECE);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    QXmlStreamReader xml;
    qsizetype entries = 0;
    qsizetype attributeChars = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            const int n = input.Read(&buffer, 0, int(buffer.size()));
            if (n == 0)
                break;
            xml.addData(QByteArray(buffer.constData(), n));
            continue;
        }
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::StartElement && (xml.name() == u"file" || xml.name() == u"folder")) {
            ++entries;
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                attributeChars += attribute.value().size();
        }
    }
    return attributeChars > 0 ? entries : 0;
}

qsizetype countOf(qsizetype entries) { return entries; }
qsizetype countOf(const FileListingPtr &listing) { return listing ? listing->size() : 0; }

// Entries per second of one round, in the thread's own CPU time so that other work on the machine
// does not count. Only the parse is timed: the items it made are released afterwards.
template <typename Parse>
double rate(const QByteArray &doc, Parse parse) {
    const int64_t start = threadNanoseconds();
    const auto result = parse(doc);
    const double seconds = double(std::max<int64_t>(threadNanoseconds() - start, 1)) / 1e9;
    const qsizetype entries = countOf(result);
    if (entries != ENTRIES) {
        std::fprintf(stderr, "parsed %lld entries, expected %d\n", static_cast<long long>(entries), ENTRIES);
        std::exit(1);
    }
    return double(entries) / seconds;
}

} // namespace

int main() {
    const QByteArray doc = ListingFixture::generatedFolderListing(ENTRIES);
    // The best of several rounds, the two loops taking turns so that both meet the same machine load.
    double bareRate = 0;
    double oursRate = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        bareRate = std::max(bareRate, rate(doc, bare));
        oursRate = std::max(oursRate, rate(doc, ours));
    }
    std::printf("document: %d entries, %lld bytes, fed %d bytes at a time\n", ENTRIES,
                static_cast<long long>(doc.size()), PIECE);
    std::printf("bare QXmlStreamReader: %.0f entries/s\n", bareRate);
    std::printf("ListingParserFolder:   %.0f entries/s\n", oursRate);
    std::printf("ratio %.2f\n", oursRate / bareRate);
    return 0;
}
