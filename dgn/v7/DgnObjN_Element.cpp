#include "dgn/v7/DgnObjN_Element.h"

#include "dgn/v7/DgnObjN_Encoding.h"

namespace tarvo {

void DgnDecodeHeader(TDgnElement& El) {
    const uint8_t* e = El.E.data();
    El.ElSelect = false;
    if (e[1] == DgnEndMarker) {
        El.ElLen = DgnHeaderBytes;
        El.ElZru = El.ElKom = false;
        El.ElLev = 0;
        El.ElTyp = DgnEndMarker;
        return;
    }
    El.ElTyp = e[1] & 127;
    El.ElNoGraf = DgnNoGrafType(El.ElTyp);
    El.ElLen = DgnLoadU16(e + 2) * 2 + 4;
    El.ElZru = e[1] & 0x80;
    El.ElKom = e[0] & 0x80;
    El.ElLev = e[0] & 63;
    std::array<uint32_t, 6> range;
    for (size_t i = 0; i < range.size(); ++i)
        range[i] = DgnLoadU32(e + 4 + 4 * i);
    DgnRangeToInt(range, El.ElRect);
}

} // namespace tarvo
