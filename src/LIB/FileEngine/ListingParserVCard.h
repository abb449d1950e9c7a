#pragma once

#include "LIB/FileEngine/ListingReader.h"

#include <QStringView>

#include <concepts>

namespace Corvane::LIB::FileEngine {

// Reads the vCard-listing object of a Phone Book Access server into items: one per "card" element, in
// document order, each named on the device by its handle.
class ListingParserVCard {
public:
    ListingParserVCard() = delete;

    static inline const QString EXTENSION = QStringLiteral(".vcf");

    // As ListingParserFolder::parseListing, for a vCard listing.
    template <typename Source>
        requires requires(Source &s, const ItemInfo &info, const Path &path) {
            { s.createFileItem(info, path) } -> std::convertible_to<FileItemPtr>;
        }
    static FileListingPtr parseListing(const Platform::CancellationToken &canc, Source &source, const Path &dst_path,
                                       Platform::ByteStream &input) {
        return parseListing(
            canc, [&source](const ItemInfo &info, const Path &path) { return source.createFileItem(info, path); },
            dst_path, input);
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
