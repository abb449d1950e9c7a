#pragma once

#include "LIB/FileEngine/ListingReader.h"

#include <QStringView>

namespace Corvane::LIB::FileEngine {

// Reads the vCard-listing object of a Phone Book Access server into items: one per "card" element, in
// document order, each named on the device by its handle.
class ListingParserVCard {
public:
    ListingParserVCard() = delete;

    static inline const QString EXTENSION = QStringLiteral(".vcf");

    // As ListingParserFolder::parseListing, for a vCard listing.
    static FileListingPtr parseListing(const Platform::CancellationToken &canc, ItemSource auto &source,
                                       const Path &dst_path, Platform::ByteStream &input) {
        return parseListing(canc, ListingReader::factoryOf(source), dst_path, input);
    }
    static FileListingPtr parseListing(const Platform::CancellationToken &canc,
                                       const ListingReader::ItemFactory &createFileItem, const Path &dst_path,
                                       Platform::ByteStream &input);

    // xml stands on a "card" element; its content is not read.
    static ItemInfo parseEntry(ListingReader &xml);

private:
    static constexpr QStringView TAG_ROOT = u"vcard-listing";
    static constexpr QStringView TAG_CARD = u"card";
    static constexpr QStringView ATTR_NAME = u"name";
    static constexpr QStringView ATTR_HVCF = u"handle";
};

} // namespace Corvane::LIB::FileEngine
