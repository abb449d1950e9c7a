/*
 * Supplies listing bytes, from disk or generated, and the item factory that turns parsed entries
 * into FakeFileItems. The fuzz entry point joins these: it streams the input to a parser with that
 * factory, then reads each entry back through infoOf to check its name.
 */
#include "support/ListingFixture.h"

#include "Platform/Errors.h"
#include "support/FakeFileItem.h"
#include "support/MemoryByteStream.h"

#include <QFile>

#include <cstdlib>

namespace TestSupport {

using namespace Corvane::LIB::FileEngine;

QByteArray ListingFixture::load(const QString &name) {
    const QString path = qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/tests/LIB/FileEngine/listings/") + name;
    QFile file(path);
    // qFatal ends the process, so a missing fixture cannot pass for an empty listing.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open listing fixture %s", qPrintable(path));
    return file.readAll();
}

QByteArray ListingFixture::generatedFolderListing(int count) {
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
                     "<folder-listing version=\"1.0\">\n<parent-folder/>\n";
    // Widened before multiplying, so a large count does not overflow int.
    doc.reserve(doc.size() + qsizetype(count) * 96);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Every tenth entry is a folder, starting with the first: a count of 20 gives folders 0
        // and 10 and 18 files.
        if (i % 10 == 0)
            doc += "<folder name=\"folder " + n + "\" modified=\"20160131T235959Z\" user-perm=\"RW\"/>\n";
        else
            doc += "<file name=\"file " + n + ".jpg\" size=\"" + QByteArray::number(qint64(i) * 977) +
                   "\" modified=\"20160131T235959Z\" user-perm=\"RW\"/>\n";
    }
    doc += "</folder-listing>\n";
    return doc;
}

ListingReader::ItemFactory ListingFixture::factory() {
    return [](const ItemInfo &info, const Corvane::LIB::Path &path) -> FileItemPtr {
        return std::make_shared<FakeFileItem>(info, path.ToString());
    };
}

const ItemInfo &ListingFixture::infoOf(const FileItemPtr &item) {
    // The cast is unchecked, so the item must be a FakeFileItem, as those from factory() are.
    return static_cast<const FakeFileItem &>(*item).info;
}

void ListingFixture::fuzz(const uint8_t *data, size_t size, Parse parse) {
    if (size < 1)
        return;
    // 0 reads whole, 1 to 127 bytes at a time, then steps of 512 bytes.
    const int chunk = data[0] < 128 ? data[0] : 512 * (data[0] - 127);
    // A first byte of 200 gives pieces of 512 * 73 = 37376 bytes. That byte is skipped here, so a
    // one-byte input parses an empty object.
    MemoryByteStream input(QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)), chunk);
    try {
        const FileListingPtr listing = parse({}, factory(), Corvane::LIB::Path("a/b"), input);
        if (!listing)
            std::abort();
        for (const FileItemPtr &item : *listing)
            if (!ListingReader::isAcceptableName(infoOf(item).name))
                std::abort();
    } catch (const Platform::FormatException &) {
    }
}

} // namespace TestSupport
