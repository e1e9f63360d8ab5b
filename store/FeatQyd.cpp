#include "store/FeatQyd.h"

#include "platform/Exception.h"

#include <cstring>
#include <limits>
#include <zlib.h>

namespace tarvo {

namespace {

template <class T> std::span<const uint8_t> RawBytes(std::span<const T> records) {
    return {reinterpret_cast<const uint8_t*>(records.data()), records.size_bytes()};
}

} // namespace

TFeaBinHdr EmptyFeaBinHdr() {
    TFeaBinHdr h;
    std::memcpy(h.MAG, "FEAT", 4);
    return h;
}

bool IsFeaBinHdr(const TFeaBinHdr& h) {
    return std::memcmp(h.MAG, "FEAT", 4) == 0;
}

bool SplitSetFeat(std::span<const uint8_t> body, TSetFeatBlocks& out) {
    if (body.size() < sizeof(TFeaBinHdr))
        return false;
    TFeaBinHdr h;
    std::memcpy(&h, body.data(), sizeof h);
    if (!IsFeaBinHdr(h))
        return false;
    const uint64_t need = uint64_t(sizeof h) + h.ZLenLS + h.ZLenFE;
    if (need > body.size())
        return false;
    out.Hdr = h;
    out.ZLS = body.subspan(sizeof h, h.ZLenLS);
    out.ZFE = body.subspan(sizeof h + h.ZLenLS, h.ZLenFE);
    return true;
}

bool InflateFeatBlock(std::span<const uint8_t> z, std::span<uint8_t> target) {
    if (!target.empty())
        std::memset(target.data(), 0, target.size());
    if (z.size() > std::numeric_limits<uInt>::max() || target.size() > std::numeric_limits<uInt>::max())
        return false;
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return false;
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = static_cast<uInt>(z.size());
    uint8_t none = 0; // zlib wants an output address even for no output
    s.next_out = target.empty() ? &none : target.data();
    s.avail_out = static_cast<uInt>(target.size());
    const int rc = inflate(&s, Z_FINISH);
    const bool complete = rc == Z_STREAM_END && s.avail_out == 0;
    inflateEnd(&s);
    return complete;
}

std::vector<uint8_t> DeflateFeatBlock(std::span<const uint8_t> raw) {
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(len);
    if (compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw platform::Exception("Chyba komprese popisu objektů");
    out.resize(len);
    return out;
}

std::vector<uint8_t> MakeSetFeat(const TFeaBinHdr& hdr, std::span<const TLineSymbRec> lineSymbols,
                                 std::span<const TFeatureRec> features) {
    TFeaBinHdr h = hdr;
    h.CountLS = static_cast<uint16_t>(lineSymbols.size());
    h.CountFE = static_cast<uint16_t>(features.size());
    std::vector<uint8_t> zls;
    if (!lineSymbols.empty())
        zls = DeflateFeatBlock(RawBytes(lineSymbols));
    const auto zfe = DeflateFeatBlock(RawBytes(features));
    h.ZLenLS = static_cast<uint32_t>(zls.size());
    h.ZLenFE = static_cast<uint32_t>(zfe.size());
    std::vector<uint8_t> body(sizeof h);
    std::memcpy(body.data(), &h, sizeof h);
    body.insert(body.end(), zls.begin(), zls.end());
    body.insert(body.end(), zfe.begin(), zfe.end());
    return body;
}

} // namespace tarvo
