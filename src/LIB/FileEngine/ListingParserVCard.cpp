/*
 * Turns a vCard listing into items through ListingReader::parse, whose callback describes "card"
 * elements and returns nothing for others. parseEntry gathers both attributes before it derives
 * the display text, because that choice depends on the two together and attributes may come in
 * either order.
 */
#include "LIB/FileEngine/ListingParserVCard.h"

namespace Corvane::LIB::FileEngine {

namespace {

// Ignores case, so "Work.VCF" does not get a second ending.
bool endsWithExtension(const QString &text) {
    return text.endsWith(ListingParserVCard::EXTENSION, Qt::CaseInsensitive);
}

} // namespace

ItemInfo ListingParserVCard::parseEntry(ListingReader &xml) {
    std::optional<QString> name;
    std::optional<QString> handle;
    // Held const: iterating the reader's list directly would copy it for every element.
    const QXmlStreamAttributes attributes = xml.xml().attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView attr = attribute.qualifiedName();
        if (attr == ATTR_NAME)
            name = attribute.value().toString();
        else if (attr == ATTR_HVCF)
            handle = attribute.value().toString();
    }
    // A blank name is no name: the card then shows its handle instead of an empty ".vcf".
    if (name && name->trimmed().isEmpty())
        name.reset();
    // Name "Work" with handle "7" gives the text "Work.vcf", and handle "7" alone gives "7.vcf".
    // Handle "7.vcf" alone leaves the text absent, as it would only repeat the device name.
    std::optional<QString> text;
    if (name)
        text = endsWithExtension(*name) ? *name : *name + EXTENSION;
    else if (handle && !endsWithExtension(*handle))
        text = *handle + EXTENSION;
    return ItemInfo(false, std::move(text), std::move(handle));
}

FileListingPtr ListingParserVCard::parseListing(const Platform::CancellationToken &canc,
                                                const ListingReader::ItemFactory &createFileItem,
                                                const Path &dst_path, Platform::ByteStream &input) {
    return ListingReader::parse(canc, input, dst_path, createFileItem,
                                [](ListingReader &xml) -> std::optional<ItemInfo> {
                                    if (xml.xml().qualifiedName() == TAG_CARD)
                                        return parseEntry(xml);
                                    return std::nullopt;
                                });
}

} // namespace Corvane::LIB::FileEngine
