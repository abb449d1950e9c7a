#pragma once

#include "LIB/FileEngine/ListingReader.h"

#include <QByteArray>
#include <QString>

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
};

} // namespace TestSupport
