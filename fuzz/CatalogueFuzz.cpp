// The feature catalogue in its stored form (the drawing's catalogue record) and its text form.
#include "fuzz/FuzzTarget.h"

#include "store/FeatQyd.h"
#include "store/tests/QydBuilder.h"

#include <span>

namespace tarvo::fuzz {
namespace {

void LoadCatalogue(const uint8_t* data, size_t size) {
    {
        TFeatureQYD stored(nullptr);
        stored.LoadFromMem(std::span<const uint8_t>(data, size));
        stored.RebuildIndexes();
    }
    TFeatureQYD text(nullptr);
    text.LoadFromFeaTxt(WriteFuzzFile("fuzz.txt", data, size));
}

std::vector<std::string> CatalogueSeeds() {
    return {Bytes(test::CatalogueBody())};
}

TARVO_FUZZ_TARGET("Catalogue", LoadCatalogue, CatalogueSeeds);

} // namespace
} // namespace tarvo::fuzz
