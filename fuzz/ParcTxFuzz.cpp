// The readings of a parcel-number text by the tools over parcel texts, and the MSLINK each gives.
#include "fuzz/FuzzTarget.h"

#include "dgn/tools/ParcTx.h"

#include <cstdlib>
#include <limits>
#include <string_view>

namespace tarvo::fuzz {
namespace {

// Tries three readings of the text with g from 1 to 9 and aborts when a link or a checked number
// is out of range; a reading that returns false is simply passed over. Input past 4096 bytes is
// ignored.
void ReadParcelText(const uint8_t* data, size_t size) {
    const std::string_view t(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    int32_t cis = 0, pod = 0;
    int64_t v = 0;
    const auto check = [](int64_t link) {
        // -1 is accepted as it is; otherwise the link must lie in 1 to 2147483647, so 0 aborts.
        if (link != -1 && (link <= 0 || link > std::numeric_limits<int32_t>::max()))
            std::abort();
    };
    for (int32_t g = 1; g <= 9; ++g) {
        if (ParcTxLink(t, v))
            check(ParcMsLink(g, v));
        // cis is widened before the product, which can exceed 32 bits: 9999999 and 999 give
        // 9999999999.
        if (ParcTxRadni(t, cis, pod))
            check(ParcMsLink(g, int64_t{cis} * 1000 + pod));
        if (ParcTxExport(t, cis, pod))
            check(ParcMsLink(g, int64_t{cis} * 1000 + pod));
    }
    if (ParcTxKontrola(t, cis, pod) && (cis < 1 || cis > 99999 || pod > 999))
        std::abort();
}

std::vector<std::string> ParcTxSeeds() {
    return {"25/3", "( 25 )", ".25", "st. 25", "123456", "9999999/999", "-2147483648", "25/ -7", "+25"};
}

TARVO_FUZZ_TARGET("ParcTx", ReadParcelText, ParcTxSeeds);

} // namespace
} // namespace tarvo::fuzz
