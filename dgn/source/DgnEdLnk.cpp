/*
 * Reads the database linkages out of an element's attribute data into a list, marks which entries
 * an edit would overwrite or appends a new one, and formats entries for display. EdLnkCtiLinky
 * builds the list; EdLnkOznac changes its marks, and EdLnkPosledni skips the entries that it
 * appended.
 */
#include "dgn/source/DgnEdLnk.h"

#include "dgn/v7/DgnObjN_Element.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

uint16_t Slovo(const uint8_t* p, int32_t word) {
    return DgnLoadU16(p + 2 * word);
}

std::string DruhText(uint16_t typ) {
    if (const char* name = DgnDbKindName(typ))
        return name;
    if (typ == 29179)
        return "RIS USER";
    if (typ == EdLnkDmrs)
        return "DMRS    ";
    return platform::Format("%4x ???", {int32_t{typ}});
}

} // namespace

std::vector<TDbLinkList> EdLnkCtiLinky(const TDgnElement& El) {
    std::vector<TDbLinkList> r;
    for (int32_t k = 0; k < El.nAttrN && k < DgnMaxLinkages && int32_t(r.size()) < EdLnkMaxRead; ++k) {
        const int32_t at = El.pAttrN[size_t(k)], len = El.AttrLN[size_t(k)];
        // A linkage that is too short or runs past the element's end is passed over, so the word
        // reads below stay inside the element.
        if (at < 0 || len < 8 || at + len > El.ElLen)
            continue;
        const uint8_t* p = &El.E[size_t(at)];
        // Here byte 7 supplies the bits above the low word: byte 7 = 2 and word 2 = 5 give link
        // 131077. The longer form holds a signed 32-bit link at byte 8.
        if (len == 8 && (p[1] == 0 || p[1] == 0x80))
            r.push_back({EdLnkDmrs, 0, Slovo(p, 1), int64_t{p[7]} * 65536 + Slovo(p, 2)});
        else if (len >= 12 && Slovo(p, 2) == EdLnkEntityForm)
            r.push_back({Slovo(p, 1), 0, Slovo(p, 3), int64_t{static_cast<int32_t>(DgnLoadU32(p + 8))}});
    }
    return r;
}

bool EdLnkOznac(std::vector<TDbLinkList>& LnkA, uint16_t DbTyp, uint16_t Enum) {
    bool prepis = false;
    for (TDbLinkList& l : LnkA)
        if (l.typ == DbTyp && l.en == Enum) {
            l.atr = 1;
            prepis = true;
        }
    if (!prepis)
        LnkA.push_back({DbTyp, 2, Enum, -1});
    return prepis;
}

int32_t EdLnkPosledni(const std::vector<TDbLinkList>& LnkA, uint16_t Enum) {
    for (size_t i = LnkA.size(); i-- > 0;)
        if (LnkA[i].en == Enum && LnkA[i].atr != 2)
            return int32_t(i);
    return -1;
}

std::string EdLnkRadek(const TDbLinkList& L, bool Hex) {
    const std::string lnk = L.lnk < 0 ? "nový" : platform::Format(Hex ? "%-6x" : "%d", {L.lnk});
    return platform::Format(Hex ? "%s %-6x %s" : "%s %-6d %s", {DruhText(L.typ), int32_t{L.en}, lnk});
}

} // namespace tarvo
