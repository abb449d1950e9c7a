#pragma once

#include "LIB/FileEngine/ListingReader.h"

#include <QStringView>

namespace Corvane::LIB::FileEngine {

// Reads the OBEX folder-listing object of a Folder Browsing server into items: one per "file" and
// "folder" element, in document order.
class ListingParserFolder {
public:
    ListingParserFolder() = delete;

    // source is the folder being listed; each entry becomes source.createFileItem(info, dst_path).
    // Null when canc is already cancelled; the entries read so far when it is cancelled meanwhile. A
    // document that is not well-formed or ends early raises a format error. input is read, not closed.
    static FileListingPtr parseListing(const Platform::CancellationToken &canc, ItemSource auto &source,
                                       const Path &dst_path, Platform::ByteStream &input) {
        return parseListing(canc, ListingReader::factoryOf(source), dst_path, input);
    }
    static FileListingPtr parseListing(const Platform::CancellationToken &canc,
                                       const ListingReader::ItemFactory &createFileItem, const Path &dst_path,
                                       Platform::ByteStream &input);

    // xml stands on a "file" or "folder" element; leaves it after the element's end.
    static ItemInfo parseEntry(ListingReader &xml, bool is_path);

private:
    // The "size" rule: a signed 64-bit decimal with white space around it and a leading sign allowed;
    // any other text gives 0.
    static int64_t parseSize(QStringView value);

    static constexpr QStringView TAG_ROOT = u"folder-listing";
    static constexpr QStringView TAG_PARENT = u"parent-folder";
    static constexpr QStringView TAG_FILE = u"file";
    static constexpr QStringView TAG_FOLDER = u"folder";
    static constexpr QStringView ATTR_NAME = u"name";
    static constexpr QStringView ATTR_SIZE = u"size";
    static constexpr QStringView ATTR_DATE = u"modified";
    static constexpr QStringView ATTR_PERM = u"user-perm";
};

} // namespace Corvane::LIB::FileEngine
