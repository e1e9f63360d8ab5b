/*
 * Supplies fixed names and tables: element type names, line style suffixes, command numbers for
 * feature kinds and the table of culture symbols. The symbol table is written in UTF-8 and
 * converted once into stored records; lookups compare the UTF-8 source and return the converted
 * row of the same index, so both must keep the same order.
 */
#include "store/DWorkObj.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Utf8.h"

#include <array>
#include <cstring>

namespace tarvo {

namespace {

struct TZnKultSrc {
    const char* feat;
    const char* featZrus;
    double koefVel, koefPos;
    int32_t otoc;
};

// The second name is not always the first with " +" added: "4.04 SPI" and "4.05 SPI" both lead to
// "4.02 +". Write it out for each new row.
constexpr TZnKultSrc ZnKultSrc[] = {
    {"3.01", "3.01 +", 1.0, 0.16, 0},    {"3.02", "3.02 +", 1.0, 0.48, 0},
    {"3.03", "3.03 +", 1.5, 0.38, 0},    {"3.04", "3.04 +", 1.5, 0.24, 0},
    {"3.05", "3.05 +", 1.5, 0.32, 0},    {"3.06", "3.06 +", 1.5, 0.23, 0},
    {"3.07", "3.07 +", 1.5, 0.15, 0},    {"3.08", "3.08 +", 1.5, 0.6, 0},
    {"3.14", "3.14 +", 1.5, 0.24, 0},    {"3.15", "3.15 +", 1.5, 0.15, 0},
    {"3.16", "3.16 +", 1.6, 0.22, 0},    {"3.18", "3.18 +", 1.8, 0.48, 0},
    {"3.19", "3.19 +", 1.0, 0.14, 0},    {"4.02", "4.02 +", 1.0, 0.0, 0},
    {"4.03", "4.03 +", 1.0, 0.0, 90},    {"4.04 SPI", "4.02 +", 1.0, 0.0, 0},
    {"4.05 SPI", "4.02 +", 1.0, 0.0, 0}, {"4.09", "4.09 +", 1.0, 0.38, 0},
    {"4.10", "4.10 +", 2.5, 0.64, 0},    {"4.12", "4.12 +", 1.5, 0.41, 0},
    {"4.24", "4.24 +", 2.5, 0.0, 0},     {"4.61", "4.61 +", 1.5, 0.05, 0},
    {"7.01", "7.01 +", 1.5, 0.26, 0},    {"7.03", "7.03 +", 2.2, 0.45, 0},
    {"8.02", "8.02 +", 1.0, 0.0, 90},    {"8.03", "8.03 +", 1.0, 0.0, 90},
    {"8.04", "8.04 +", 1.0, 0.0, 90},    {"zboř.,sp.dvůr", "zboř.,sp.dvůr +", 1.0, 0.14, 0},
};
constexpr size_t ZnKultCount = std::size(ZnKultSrc);
static_assert(ZnKultCount == 28);

// The rows in their stored form, names in the ANSI code page in force when first asked.
const std::array<TZnKultRec, ZnKultCount>& ZnKultRows() {
    // Initialised once, even with concurrent first calls; a later change of code page does not
    // reach these rows.
    static const std::array<TZnKultRec, ZnKultCount> rows = [] {
        std::array<TZnKultRec, ZnKultCount> r{};
        for (size_t i = 0; i < ZnKultCount; ++i) {
            r[i].Feat.Assign(Utf8ToAnsi(ZnKultSrc[i].feat));
            r[i].FeatZrus.Assign(Utf8ToAnsi(ZnKultSrc[i].featZrus));
            r[i].KoefVel = ZnKultSrc[i].koefVel;
            r[i].KoefPos = ZnKultSrc[i].koefPos;
            r[i].Otoc = ZnKultSrc[i].otoc;
        }
        return r;
    }();
    return rows;
}

} // namespace

// Types that differ in stored form may share a name, as 108 and 125 do, so the name cannot be
// turned back into a type. Unlisted types give question marks.
std::string ElemTypName(uint8_t typ) {
    switch (typ) {
    case 6:
        return "Polygon";
    case 17:
        return "Text";
    case 33:
        return "Kóta (oměrka)";
    case 108:
    case 125:
        return "PČB";
    case 109:
    case 119:
        return "PVB";
    case 110:
    case 117:
        return "Záměry";
    case 111:
        return "Polygon_2";
    case 112:
        return "Kóta_2 (oměrka)";
    case 113:
        return "Symbol_2";
    case 114:
        return "Areal_2";
    case 115:
        return "Polyline_2";
    case 116:
        return "Centroid_2";
    case 118:
        return "Šrafa";
    case 120:
        return "Symbol";
    case 121:
        return "Polyline";
    case 122:
        return "Centroid";
    case 123:
        return "Areal";
    default:
        return "?????";
    }
}

std::string LineStyleSuffix(uint16_t penS, int32_t topN) {
    // Features with another topology value get no suffix. The texts begin with a blank so that
    // they can be appended directly to a name.
    if (topN != 1)
        return {};
    switch (penS & 0xFF) {
    case 2:
        return " shora neviditelná";
    case 5:
        return " podzemní";
    case 10:
        return " pohyblivá";
    case 12:
        return " neznatelná";
    case 13:
        return " sporná";
    default:
        return {};
    }
}

uint16_t FeaTypCommand(uint8_t feaTyp) {
    // The top bit is masked off, so a kind with or without it gives the same command; unknown
    // kinds give 0.
    switch (feaTyp & 0x7F) {
    case Fea_Point:
        return 85;
    case Fea_Line:
        return 62;
    case Fea_Centr:
        return 94;
    case Fea_Text:
        return 67;
    case Fea_Plot:
        return 98;
    default:
        return 0;
    }
}

void FastFnFromFeat(const TAnalFeatRecA& a, TMenuFastFnRec& m) {
    // Clearing first leaves default values in the fields not filled below. The kind is copied with
    // its top bit, although the command ignores it.
    m = TMenuFastFnRec{};
    m.C_Fn = FeaTypCommand(a.FeaID.Typ);
    m.IDF = a.IDF;
    m.Typ = a.FeaID.Typ;
    m.dh = a.FeaID.dh;
    m.NameF = a.Name; // both hold at most 19 characters
    m.Verze_F = 0;
    // One byte is kept, so version 258 would be stored as 2.
    m.Verze_C = static_cast<uint8_t>(a.PrVerze & 0xFF);
}

bool FindCultSymb(std::string_view name, TZnKultRec& row) {
    for (size_t i = 0; i < ZnKultCount; ++i) {
        // Just the first name is compared, ignoring case: "3.01" is found, "3.01 +" is not. On
        // failure the caller's row is cleared, not left as it was.
        if (platform::SameTextUtf8(name, ZnKultSrc[i].feat)) {
            row = ZnKultRows()[i];
            return true;
        }
    }
    row = TZnKultRec{};
    return false;
}

std::span<const TZnKultRec> ZnKultTable() {
    // The span refers to static storage and stays valid after the call.
    return ZnKultRows();
}

} // namespace tarvo
