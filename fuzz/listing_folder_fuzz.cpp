// Arbitrary bytes as a folder-listing object, fed to the parser in pieces whose size the input chooses.
#include "LIB/FileEngine/ListingParserFolder.h"
#include "support/ListingFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TestSupport::ListingFixture::fuzz(data, size, &Corvane::LIB::FileEngine::ListingParserFolder::parseListing);
    return 0;
}
