/*
 * Small helpers over the shared records: search-mode words, cell boxes, text sizes and
 * justification, element codes and database type names. The box functions build on the packed cell
 * from BodNaCelu16, so its word order decides which box side holds which axis.
 */
#include "foundation/DLibType_Records.h"

#include "foundation/DLibType.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"

#include <cmath>
#include <string>

namespace tarvo {

namespace {

uint16_t Cela16(double v) {
    // Written as a negation so that NaN ends here too; values between -1 and 0 are cut to 0 by the
    // cast.
    if (!(v > -1))
        return 0;
    if (v >= 65536)
        return 65535;
    return uint16_t(v);
}

constexpr std::string_view DbTypy[] = {
    "UNKNOWN", "EN_CUZAK",   "EN_ADO",    "EXT_VIEW", "HROBY1",  "ASIADO", "TABLE",   "MSCATALOG",
    "RADNI_1", "MULTITABLE", "VELNA_ADO", "ZAK_DB",   "SEZ_MDB", "BOD_DB", "SHP_DBF", "ALIAS",
};

} // namespace

void NastavGlobFlags(uint16_t bits) {
    LibTypeCtx().HledTypAkt = LibTypeCtx().HledTypZakl | bits;
}

void NastavFlag1001(bool on) {
    if (on) {
        LibTypeCtx().HledTypZakl |= 0x1001;
        LibTypeCtx().HledTypAkt |= 0x1001;
    } else {
        // Bit 0x0001 stays set, as it belongs to the base word from the start.
        LibTypeCtx().HledTypZakl &= ~0x1000;
        LibTypeCtx().HledTypAkt &= ~0x1000;
    }
}

uint32_t BodNaCelu16(const TDPoint& p) {
    // The offset puts coordinate 0 in the middle of the cell range: X 100, Y 0 gives cells 32769
    // and 32768, packed as 0x80018000.
    return uint32_t(Cela16(p.X * 0.01 + 32768)) << 16 | Cela16(p.Y * 0.01 + 32768);
}

TWRect BodNaBox16(const TDPoint& p) {
    const uint32_t cell = BodNaCelu16(p);
    const auto lo = uint16_t(cell & 0xFFFF), hi = uint16_t(cell >> 16);
    return SetWRect(lo, hi, lo, hi);
}

void RozsirBox16(const TDPoint& p, TWRect& box) {
    WRectInclude(BodNaCelu16(p), box);
}

bool PrekryvBox16(const TWRect& a, const TWRect& b) {
    // The bounds are inclusive, so boxes that share just one cell overlap.
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

TDispHdr NaplnAtrRec(uint8_t a, uint8_t b, uint16_t w1, uint8_t c, uint8_t d, uint16_t w2) {
    return {a, b, w1, c, d, w2};
}

void NormujTxParam(TGdsTxParam& p) {
    p.my = RoundSize002(p.my);
    // my must be rounded first, because a zero mx copies the finished value.
    p.mx = p.mx == 0 ? p.my : RoundSize002(p.mx);
}

uint8_t JustifikaceDleSmeru(const TDPoint& a, const TDPoint& b) {
    if (DistDP(a, b) < 0.0005)
        return 0x00;
    // Rounding to a whole number leaves no gaps between the ranges below. The range around zero
    // wraps and is tested first; each later test relies on the earlier ones having failed.
    const double g = std::nearbyint(ArcTan2Pos(b.Y - a.Y, b.X - a.X) * GonyZRad);
    if (g <= 10 || g >= 391)
        return 0x90;
    if (g <= 80)
        return 0xA0;
    if (g <= 110)
        return 0x60;
    if (g <= 190)
        return 0x20;
    if (g <= 210)
        return 0x10;
    if (g <= 290)
        return 0x00;
    if (g <= 310)
        return 0x40;
    return 0x80;
}

int32_t ZdpSkToParcTyp(int32_t sk, int32_t zdp, bool hasOrigin) {
    switch (zdp) {
    case 3:
        return hasOrigin ? 12 : 3;
    case 4:
        return hasOrigin ? sk + 7 : sk + 3;
    case 6:
        return hasOrigin ? sk + 9 : sk + 5;
    default:
        return sk;
    }
}

void RozlozKodPrvku(int32_t code, int32_t& hundreds, int32_t& tens, int32_t& units) {
    hundreds = code / 100;
    // Some groups replace the last two digits with a fixed value, so tens can exceed 9: 22345
    // gives 223, 18 and 1, while 12345 gives 123, 4 and 5.
    int32_t r = code % 100;
    if (hundreds == 223)
        r = 181;
    else if (hundreds == 224)
        r = 191;
    else if (hundreds >= 231 && hundreds <= 237)
        r = 51;
    tens = r / 10;
    units = r % 10;
}

int32_t DbTypZeJmena(std::string_view name) {
    auto blank = [](unsigned char c) { return c <= ' '; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    // The position in DbTypy is the result, so reordering the names changes the returned numbers.
    for (int32_t i = int32_t(std::size(DbTypy)) - 1; i >= 0; --i)
        if (DbTypy[i] == key)
            return i;
    return 0;
}

} // namespace tarvo
