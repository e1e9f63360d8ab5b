/*
 * Translates a boundary's two mask words into dialog boxes and back, and sets line type and weight
 * on the edges of a picked line. JenParcBoxes fills the box states and JenParcMask reads the same
 * struct after the user's ticks; a combined mask carries the high word in its upper 16 bits.
 * ChangeEdges alters the element and reports a difference, but makes no call to store it.
 */
#include "appearance/EditLine.h"

#include "foundation/DAGeom.h" // TLineAtr
#include "platform/Format.h"
#include "store/DWorkObj.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr uint16_t ElSoubeh = 64;
// Indexed by TJenParcBox. The first bit belongs to the low word, the rest to the high word, which
// is why 64 can stand here twice.
constexpr std::array<uint16_t, JenParcBoxCount> ElJenParcBits = {ElSoubeh, 32, 64, 128, 256};

} // namespace

TJenParcBoxes JenParcBoxes(uint16_t maskParc, uint16_t maskDalsi) {
    TJenParcBoxes b;
    const uint16_t low = maskParc & 0xFF;
    // Bit 128 is left out of the test, so 64 and 192 both count.
    if ((low & 0x7F) == ElSoubeh) { // the simplified parcel
        b.Enabled = {false, false, false, true, true};
    } else {
        const bool pk = low & ElSoubeh;
        b.Enabled[JpSoubeh] = maskParc != VnitrniKresba;
        b.Enabled[JpNovaKN] = b.Enabled[JpZrusKN] = (low & ~ElSoubeh) != 0;
        b.Enabled[JpZrusPK] = b.Enabled[JpNovaPK] = pk;
    }
    for (int32_t i = 0; i < JenParcBoxCount; ++i)
        b.Checked[size_t(i)] =
            b.Enabled[size_t(i)] && ((i == JpSoubeh ? maskParc : maskDalsi) & ElJenParcBits[size_t(i)]);
    return b;
}

uint32_t JenParcMask(uint16_t maskParc, const TJenParcBoxes& b) {
    // An enabled coincidence box decides the coincidence bit; a disabled one leaves it as it is.
    uint32_t low = b.Enabled[JpSoubeh] ? uint16_t(maskParc & ~ElSoubeh) : maskParc, high = 0;
    // With maskParc 65, the coincidence unticked and JpNovaKN ticked, low is 1 and high is 32,
    // giving 0x00200001.
    for (int32_t i = 0; i < JenParcBoxCount; ++i)
        if (b.Enabled[size_t(i)] && b.Checked[size_t(i)]) {
            if (i == JpSoubeh)
                low |= ElSoubeh;
            else
                high |= ElJenParcBits[size_t(i)];
        }
    return high << 16 | low;
}

int32_t JenParcPartner(int32_t box) {
    switch (box) {
    case JpNovaKN: return JpZrusKN;
    case JpZrusKN: return JpNovaKN;
    case JpZrusPK: return JpNovaPK;
    case JpNovaPK: return JpZrusPK;
    default: return -1;
    }
}

std::optional<uint32_t> PlusPkMask(uint16_t maskParc, uint16_t maskDalsi) {
    if (maskParc & ElSoubeh)
        return std::nullopt;
    return uint32_t(maskDalsi) << 16 | uint16_t(maskParc | ElSoubeh);
}

// For example 0xE5 with plus 0x0A gives 0xEA.
uint16_t DalsiWord(uint16_t maskDalsi0, uint16_t plus) {
    return uint16_t((maskDalsi0 & ~0x1F) | (plus & 0x1F));
}

uint32_t PaVnMask(uint16_t maskParc, int32_t item, bool soubeh) {
    if (maskParc != VnitrniKresba)
        return VnitrniKresba;
    // The clamp keeps the shift within the low byte; item 2 with the coincidence gives 4 + 64 =
    // 68.
    return uint32_t(1u << std::clamp(item, 0, 7)) | (soubeh ? ElSoubeh : 0);
}

bool ChangeEdges(TElemObj& el, bool all, int32_t edge, std::optional<uint8_t> type, std::optional<uint8_t> width,
                 std::optional<uint8_t> ownType, std::optional<uint8_t> ownWidth) {
    bool changed = false;
    auto edgeTo = [&](int32_t i) {
        TLineAtr a = el.GetLineAtr(i);
        // The type is the low byte and the weight the high byte; a value not given is kept, so
        // 0x0305 with type 2 becomes 0x0302.
        const uint16_t stc = uint16_t((type ? *type : a.stc & 0xFF) | (width ? *width : a.stc >> 8) << 8);
        if (stc != a.stc) {
            a.stc = stc;
            el.SetLineAtr(i, a);
            changed = true;
        }
    };
    const int32_t n = el.nVertex();
    if (all) {
        for (int32_t i = 0; i < n; ++i)
            edgeTo(i);
    } else if (edge >= 0 && edge < n) {
        edgeTo(edge);
    }
    if (all || edge == 0 || n < 3) {
        TDispHdr& dh = el.dh();
        const TDispHdr old = dh;
        // With all edges the element's own type and width both take the fields (ownType/ownWidth).
        if (type || (all && ownType))
            dh.PenS = type ? *type : *ownType;
        if (width || (all && ownWidth))
            dh.PenW = width ? *width : *ownWidth;
        // Comparing with the copy keeps esHead unset when the same values are written again.
        if (!(old == dh)) {
            el.ElStat |= esHead;
            changed = true;
        }
    }
    return changed;
}

std::string EditLineCaption(int32_t lvl, int32_t elInd, int32_t actHrana, int32_t nHran) {
    if (actHrana < 0)
        return "Změna typu línie";
    return platform::Format("Lvl=%d ElInd=%d Hrana=%d/%d", {lvl, elInd, actHrana + 1, nHran});
}

} // namespace tarvo
