// Feature-information answers of map servers through the preparation of the information window: JSON
// answers (GeoJSON collections, nested arrays, damaged and truncated text) become the page's table.
#include "fuzz/FuzzTarget.h"

#include "raster/UWmsInfoHtml.h"

namespace tarvo::fuzz {
namespace {

void PrepareAnswer(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    PrepareWmsInfo(answer);
    if (!TWmsJsonToHtml::Convert(answer).ends_with("</table></body></html>"))
        __builtin_trap(); // whatever the answer, the page ends its table
}

std::vector<std::string> WmsInfoSeeds() {
    return {
        R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point",)"
        R"("coordinates":[-743000.5,-1045000.25]},"properties":{"objektovytypnazev":"Budova","a":null,)"
        R"("b":"null","c":true,"d":[[1,2],[3,4]],"e":"<b>"}}]})",
        " \r\n{\"isDtmk\":\"kraj\",\"features\":[]",
        "<html><a href=\"http://x\" target=\"_blank\">x</a></html>",
    };
}

TARVO_FUZZ_TARGET("WmsInfo", PrepareAnswer, WmsInfoSeeds);

} // namespace
} // namespace tarvo::fuzz
