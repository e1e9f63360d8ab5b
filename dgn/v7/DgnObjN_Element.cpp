/*
 * Decodes the raw bytes of one DGN element into the fields of TDgnElement. DgnDecodeHeader has to
 * run first, because DgnDecodeFeature relies on the type, level, length and non-graphic flag it
 * sets. Body reads are guarded by the usable length, so an element cut short keeps the earlier
 * values of the fields it cannot supply.
 */
#include "dgn/v7/DgnObjN_Element.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DSysUtil_Text.h" // StrToRad50Words

#include <algorithm>
#include <cstring>

namespace tarvo {

void DgnDecodeHeader(TDgnElement& El) {
    const uint8_t* e = El.E.data();
    El.ElSelect = false;
    // The end marker has no range or length to decode, so ElRect and ElNoGraf stay as they were.
    if (e[1] == DgnEndMarker) {
        El.ElLen = DgnHeaderBytes;
        El.ElZru = El.ElKom = false;
        El.ElLev = 0;
        El.ElTyp = DgnEndMarker;
        return;
    }
    El.ElTyp = e[1] & 127;
    El.ElNoGraf = DgnNoGrafType(El.ElTyp);
    // The word at byte 2 counts the 16-bit words after the first four bytes: 44 gives 92. It can
    // exceed the size of E, which FittingLen catches.
    El.ElLen = DgnLoadU16(e + 2) * 2 + 4;
    El.ElZru = e[1] & 0x80;
    El.ElKom = e[0] & 0x80;
    El.ElLev = e[0] & 63;
    std::array<uint32_t, 6> range;
    for (size_t i = 0; i < range.size(); ++i)
        range[i] = DgnLoadU32(e + 4 + 4 * i);
    DgnRangeToInt(range, El.ElRect);
}

namespace {

// The bytes of a fitting element that count: none for one longer than E or shorter than its header.
int32_t FittingLen(const TDgnElement& El) {
    // A length of 0 makes every offset test on the body fail, so nothing is read past E.
    return El.ElLen > DgnMaxElemBytes || El.ElLen < DgnHeaderBytes ? 0 : El.ElLen;
}

// The level mask takes four words from Ofs; when they do not fit, the level is 0.
uint8_t FirstLevelAt(const TDgnElement& El, int32_t Ofs) {
    if (FittingLen(El) < Ofs + 8)
        return 0;
    const uint8_t* p = El.E.data() + Ofs;
    return static_cast<uint8_t>(
        DgnFirstLevel({DgnLoadU16(p), DgnLoadU16(p + 2), DgnLoadU16(p + 4), DgnLoadU16(p + 6)}));
}

void SetShortText(std::array<uint8_t, 80>& s, const std::string& v) {
    s.fill(0);
    // One byte holds the length, so at most 79 characters are kept and the rest of the array is
    // zero.
    s[0] = static_cast<uint8_t>(std::min<size_t>(v.size(), s.size() - 1));
    std::memcpy(s.data() + 1, v.data(), s[0]);
}

} // namespace

std::string DgnShrCellName(const TDgnElement& El) {
    std::string name;
    for (int32_t i = 164; i < FittingLen(El) && El.E[i] != 0 && name.size() < 6; ++i)
        name += static_cast<char>(El.E[i]);
    return name;
}

std::array<uint16_t, 2> DgnShrCellNameWords(const TDgnElement& El) {
    const std::vector<uint16_t> w = StrToRad50Words(DgnShrCellName(El), 2);
    return {w[0], w[1]};
}

bool DgnDecodeFeature(TDgnElement& El) {
    const int32_t len = FittingLen(El);
    TDgnElFeatRec& F = El.FeatRec.Vyk;
    const uint8_t flags = len > 33 ? El.E[33] : 0;
    El.ElHole = flags & 0x80;
    El.ElDepend = flags & 0x10;
    El.CellTyp = 0;
    F.Lvl = El.ElLev;
    if (El.ElNoGraf) {
        F.Typ = 255;
        return false;
    }
    El.FeatRec.Stat = 1;
    // Types of 3D files arrive with 100 added, so 117 is handled as a text, 17.
    const int32_t typ = El.ElTyp > 100 ? El.ElTyp - 100 : El.ElTyp;
    F.Typ = DgnFeatureKind(typ);
    if (typ == 2) {
        // A cell header on level 0 takes the first level of its mask instead; a shared cell does
        // so whatever its own level.
        if (F.Lvl == 0)
            F.Lvl = FirstLevelAt(El, 44);
        if (len >= 42) {
            F.Cell = {DgnLoadU16(&El.E[38]), DgnLoadU16(&El.E[40])};
            SetShortText(El.FeatRec.Hint, Rad50ToStr(F.Cell[0]) + Rad50ToStr(F.Cell[1]));
        }
        // The value runs from 4 to 7: a hole that is not dependent gives 0 + 2 + 4 = 6.
        El.CellTyp = static_cast<uint8_t>(El.ElDepend + 2 * El.ElHole + 4);
    } else if (typ == 17) {
        if (len >= 38)
            F.Cell[0] = DgnLoadU16(&El.E[36]);
    } else if (typ == 35) {
        F.Lvl = FirstLevelAt(El, 44);
        F.Cell = DgnShrCellNameWords(El);
    }
    if (len >= 36) {
        // The high byte is the colour, and the low byte is weight * 8 + style: 10 means weight 1
        // and style 2.
        const uint16_t symb = DgnLoadU16(&El.E[34]);
        F.Col = DgnHiByte(symb);
        F.Sil = DgnByteShr3(static_cast<uint8_t>(symb));
        F.Styl = DgnByteLow3(static_cast<uint8_t>(symb));
    }
    return true;
}

// Labels are padded with blanks to eight characters; callers must allow for null.
const char* DgnDbKindName(uint16_t Id) {
    switch (Id) {
    case 6513:
        return "DBF     ";
    case 14664:
        return "INFORMIX";
    case 14967:
        return "INGRES  ";
    case 20312:
        return "SYBASE  ";
    case 24162:
        return "ODBC    ";
    case 24721:
        return "ORACLE  ";
    case 29171:
        return "RIS     ";
    default:
        return nullptr;
    }
}

} // namespace tarvo
