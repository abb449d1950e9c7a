// Arbitrary bytes as a vCard-listing object, fed to the parser in pieces whose size the input chooses.
#include "LIB/FileEngine/ListingParserVCard.h"
#include "support/ListingFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TestSupport::ListingFixture::fuzz(data, size, &Corvane::LIB::FileEngine::ListingParserVCard::parseListing);
    return 0;
}
