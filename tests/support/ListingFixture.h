#pragma once

#include "LIB/FileEngine/ListingReader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace TestSupport {

// Listing objects for the parser tests, the fuzzers' seeds and the benchmark.
class ListingFixture {
public:
    ListingFixture() = delete;

    // The bytes of tests/LIB/FileEngine/listings/<name> under OSTREL_SOURCE_DIR.
    static QByteArray load(const QString &name);
    // A folder listing of count entries, files and folders mixed, every attribute given.
    static QByteArray generatedFolderListing(int count);
    // Makes FakeFileItems that keep the entry and take the listed folder's path text as their URI.
    static Corvane::LIB::FileEngine::ListingReader::ItemFactory factory();
    // The entry a FakeFileItem was made from.
    static const Corvane::LIB::FileEngine::ItemInfo &infoOf(const Corvane::LIB::FileEngine::FileItemPtr &item);

    // One fuzzing input: the first byte chooses the piece size, the rest is the listing object. A format
    // error is a fair answer; any other error escapes, and an absent listing or an entry whose name
    // could act as a path aborts.
    using Parse = Corvane::LIB::FileEngine::FileListingPtr (*)(const Platform::CancellationToken &,
                                                              const Corvane::LIB::FileEngine::ListingReader::ItemFactory &,
                                                              const Corvane::LIB::Path &, Platform::ByteStream &);
    static void fuzz(const uint8_t *data, size_t size, Parse parse);
};

} // namespace TestSupport
