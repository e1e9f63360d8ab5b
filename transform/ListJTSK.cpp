/*
 * Converts between S-JTSK coordinates, the numbered sheets of the large-scale maps and their
 * written names. XYToListJTSK breaks a point down into a TListKrovak1, RohListu50 and RohyListuSM5
 * turn such a record back into corners, and the naming functions look its base sheet up in a fixed
 * table sorted by Key. EvalDesignation and DesignationText read and write the short form of
 * column, row and quarters. X grows southwards and Y westwards throughout, so a sheet's north-east
 * corner has its smallest X and Y.
 */
#include "transform/ListJTSK.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tarvo {

namespace {

// Ordered by falling denominator, which the tie rule in NearestLevel relies on. A base sheet holds
// 10 x 10 sheets of 1:5000, and from there each level halves the extent of the one before.
constexpr std::array<TListJTSKLevel, ListJTSKLevelCount> Levels{{
    {50000, 0, {20000, 25000}},
    {5000, 0, {2000, 2500}},
    {2000, 0, {1000, 1250}},
    {1000, 0, {500, 625}},
    {500, 0, {250, 312.5}},
    {250, 0, {125, 156.25}},
    {100, 0, {62.5, 78.125}},
    {50, 0, {31.25, 39.0625}},
}};

const TListJTSKLevel& NearestLevel(int32_t scale) {
    const TListJTSKLevel* best = &Levels[0];
    int64_t bestDistance = -1;
    for (const TListJTSKLevel& l : Levels) {
        if (l.Mer == scale)
            return l;
        // Taken in 64 bits so that an extreme scale cannot overflow the difference. For 3500 both
        // 5000 and 2000 are 1500 away, and the later one, 2000, is kept.
        const int64_t d = std::llabs(int64_t(l.Mer) - scale);
        // The levels run from the largest denominator down: an equal distance later is the smaller.
        if (bestDistance < 0 || d <= bestDistance) {
            best = &l;
            bestDistance = d;
        }
    }
    return *best;
}

// ix50 comes first here, while TListSM5Rec starts with iy50. BYSTŘICE NAD PERNŠTEJNEM has 24
// characters and fits the record's Jmeno because Windows-1250 takes one byte for each; in UTF-8 it
// needs 26.
struct TSM5Row {
    uint8_t ix50, iy50;
    const char* Zkratka;
    const char* Jmeno; // UTF-8
};

// The rows must stay sorted by ix50, then iy50, because NajdiListSM5 searches them by halves, and
// a row's position is also the number that callers keep. Names may repeat: HRANICE stands under
// both HRAS and HRAN. ListSM5Count must match the rows: one too many does not compile, but one too
// few leaves null pointers at the end.
constexpr std::array<TSM5Row, ListSM5Count> SM5Rows{{
    {0, 7, "LOBE", "LOBENDAVA"},
    {0, 8, "FUKO", "FUKOV"},
    {1, 6, "RAJE", "RÁJEC"},
    {1, 7, "SLUK", "ŠLUKNOV"},
    {1, 8, "VARN", "VARNSDORF"},
    {1, 9, "FRYD", "FRÝDLANT"},
    {1, 10, "NOMS", "NOVÉ MĚSTO POD SMRKEM"},
    {2, 4, "HSVK", "HORA SV. KATEŘINY"},
    {2, 5, "TEPL", "TEPLICE"},
    {2, 6, "USTL", "USTÍ NAD LABEM"},
    {2, 7, "DECI", "DĚČÍN"},
    {2, 8, "NBOR", "NOVÝ BOR"},
    {2, 9, "LIBE", "LIBEREC"},
    {2, 10, "TANV", "TANVALD"},
    {2, 11, "PKAM", "PTAČÍ KAMEN"},
    {3, 0, "PAST", "PASTVINY"},
    {3, 1, "HRAS", "HRANICE"},
    {3, 2, "KRAS", "KRASLICE"},
    {3, 3, "JACH", "JÁCHYMOV"},
    {3, 4, "CHOM", "CHOMUTOV"},
    {3, 5, "MOST", "MOST"},
    {3, 6, "LITO", "LITOMĚŘICE"},
    {3, 7, "DUBA", "DUBÁ"},
    {3, 8, "MIMO", "MIMOŇ"},
    {3, 9, "TURN", "TURNOV"},
    {3, 10, "VRCH", "VRCHLABÍ"},
    {3, 11, "ZACL", "ŽACLÉŘ"},
    {3, 12, "MEZI", "MEZIMĚSTÍ"},
    {3, 13, "JANO", "JANOVICE"},
    {4, 0, "STIT", "ŠTÍTARY"},
    {4, 1, "AS", "AŠ"},
    {4, 2, "SOKO", "SOKOLOV"},
    {4, 3, "KVAR", "KARLOVY VARY"},
    {4, 4, "ZATE", "ŽATEC"},
    {4, 5, "LOUN", "LOUNY"},
    {4, 6, "LIBO", "LIBOCHOVICE"},
    {4, 7, "MELN", "MĚLNÍK"},
    {4, 8, "MBOL", "MLADÁ BOLESLAV"},
    {4, 9, "SOBO", "SOBOTKA"},
    {4, 10, "JICI", "JIČÍN"},
    {4, 11, "TRUT", "TRUTNOV"},
    {4, 12, "BROU", "BROUMOV"},
    {4, 13, "SONO", "ŠONOV"},
    {5, 1, "CHEB", "CHEB"},
    {5, 2, "MLAZ", "MARIANSKÉ LÁZNĚ"},
    {5, 3, "ZLUT", "ŽLUTICE"},
    {5, 4, "JESE", "JESENICE"},
    {5, 5, "RAKO", "RAKOVNÍK"},
    {5, 6, "KLAD", "KLADNO"},
    {5, 7, "KRAV", "KRALUPY NAD VLTAVOU"},
    {5, 8, "BRAN", "BRANDÝS NAD LABEM"},
    {5, 9, "NYMB", "NYMBURK"},
    {5, 10, "HORI", "HOŘICE"},
    {5, 11, "JARM", "JAROMEŘ"},
    {5, 12, "NACH", "NÁCHOD"},
    {5, 13, "KUNS", "KUNŠTÁT"},
    {5, 14, "JAVO", "JAVORNÍK"},
    {5, 15, "VIDN", "VIDNAVA"},
    {6, 1, "CTIB", "CTIBOŘ"},
    {6, 2, "TACH", "TACHOV"},
    {6, 3, "MANE", "MANĚTÍN"},
    {6, 4, "KRAL", "KRÁLOVICE"},
    {6, 5, "KRIV", "KŘIVOKLÁT"},
    {6, 6, "BERO", "BEROUN"},
    {6, 7, "PRAH", "PRAHA"},
    {6, 8, "CBRO", "ČESKÝ BROD"},
    {6, 9, "KOLI", "KOLÍN"},
    {6, 10, "PREL", "PŘELOUČ"},
    {6, 11, "HKRA", "HRADEC KRÁLOVÉ"},
    {6, 12, "RYCH", "RYCHNOV NAD KNEŽNOU"},
    {6, 13, "ROKY", "ROKYTNICE V ORL. HORÁCH"},
    {6, 14, "STME", "STARÉ MĚSTO"},
    {6, 15, "JESK", "JESENÍK"},
    {6, 16, "JIND", "JINDŘICHOV"},
    {7, 1, "SVKA", "SVATÁ KATEŘINA"},
    {7, 2, "PRIM", "PŘIMDA"},
    {7, 3, "STRI", "STŘÍBRO"},
    {7, 4, "PLZE", "PLZEŇ"},
    {7, 5, "HORO", "HOŘOVICE"},
    {7, 6, "DOBR", "DOBŘÍŠ"},
    {7, 7, "BENE", "BENEŠOV"},
    {7, 8, "UJAN", "UHLÍŘSKÉ JANOVICE"},
    {7, 9, "KUTH", "KUTNÁ HORA"},
    {7, 10, "HERM", "HEŘMANŮV MĚSTEC"},
    {7, 11, "PARD", "PARDUBICE"},
    {7, 12, "USTO", "USTÍ NAD ORLICÍ"},
    {7, 13, "ZAMB", "ŽAMBERK"},
    {7, 14, "SUMP", "ŠUMPERK"},
    {7, 15, "BRUN", "BRUNTÁL"},
    {7, 16, "KRNO", "KRNOV"},
    {7, 17, "SUDI", "SUDICE"},
    {8, 1, "RYBN", "RYBNÍK"},
    {8, 2, "DOMA", "DOMAŽLICE"},
    {8, 3, "PRES", "PŘEŠTICE"},
    {8, 4, "BLOV", "BLOVICE"},
    {8, 5, "PRIB", "PŘÍBRAM"},
    {8, 6, "KRAH", "KRASNÁ HORA"},
    {8, 7, "SEDL", "SEDLČANY"},
    {8, 8, "VLAS", "VLAŠIM"},
    {8, 9, "LEDS", "LEDEČ NAD SÁZAVOU"},
    {8, 10, "CHOT", "CHOTĚBOŘ"},
    {8, 11, "HLIN", "HLINSKO"},
    {8, 12, "LITM", "LITOMYŠL"},
    {8, 13, "MTRE", "MORAVSKÁ TŘEBOVÁ"},
    {8, 14, "ZABR", "ZÁBŘEH"},
    {8, 15, "RYMA", "RÝMAŘOV"},
    {8, 16, "HBEN", "HORNÍ BENEŠOV"},
    {8, 17, "OPAV", "OPAVA"},
    {8, 18, "BOHU", "BOHUMÍN"},
    {8, 19, "DMAR", "DOLNÍ MARKLOVICE"},
    {9, 2, "KDYN", "KDYNĚ"},
    {9, 3, "KLAT", "KLATOVY"},
    {9, 4, "NEPO", "NEPOMUK"},
    {9, 5, "BLAT", "BLATNÁ"},
    {9, 6, "MILE", "MILEVSKO"},
    {9, 7, "TABO", "TÁBOR"},
    {9, 8, "PACO", "PACOV"},
    {9, 9, "HUMP", "HUMPOLEC"},
    {9, 10, "HBRO", "HAVLÍČKŮV BROD"},
    {9, 11, "NOMM", "NOVÉ MĚSTO NA MORAVĚ"},
    {9, 12, "POLI", "POLIČKA"},
    {9, 13, "JEVI", "JEVÍCKO"},
    {9, 14, "LITV", "LITOVEL"},
    {9, 15, "STER", "ŠTERNBERK"},
    {9, 16, "ODRY", "ODRY"},
    {9, 17, "BILO", "BÍLOVEC"},
    {9, 18, "OSTR", "OSTRAVA"},
    {9, 19, "CTES", "ČESKÝ TĚŠÍN"},
    {10, 2, "ZCHA", "ZADNÍ CHALUPY"},
    {10, 3, "HART", "HARTMANICE"},
    {10, 4, "SUSI", "SUŠICE"},
    {10, 5, "STRA", "STRAKONICE"},
    {10, 6, "PISE", "PÍSEK"},
    {10, 7, "SOBE", "SOBĚSLAV"},
    {10, 8, "KAML", "KAMENICE NAD LIPOU"},
    {10, 9, "PELH", "PELHŘIMOV"},
    {10, 10, "JIHL", "JIHLAVA"},
    {10, 11, "VMEZ", "VELKÉ MEZIŘÍČÍ"},
    {10, 12, "BYSP", "BYSTŘICE NAD PERNŠTEJNEM"},
    {10, 13, "BOSK", "BOSKOVICE"},
    {10, 14, "PROS", "PROSTĚJOV"},
    {10, 15, "OLOM", "OLOMOUC"},
    {10, 16, "HRAN", "HRANICE"},
    {10, 17, "NJIC", "NOVÝ JIČÍN"},
    {10, 18, "FRYO", "FRÝDLANT NAD OSTRAVICÍ"},
    {10, 19, "JABL", "JABLŮNKOV"},
    {11, 3, "SRNI", "SRNÍ"},
    {11, 4, "VIMP", "VIMPERK"},
    {11, 5, "PRAC", "PRACHATICE"},
    {11, 6, "HLUB", "HLUBOKÁ NAD VLTAVOU"},
    {11, 7, "VESE", "VESELÍ NAD LUŽNICÍ"},
    {11, 8, "JHRA", "JINDŘICHŮV HRADEC"},
    {11, 9, "TRES", "TŘEŠŤ"},
    {11, 10, "TREB", "TŘEBÍČ"},
    {11, 11, "NAMO", "NÁMĚŠŤ NAD OSLAVOU"},
    {11, 12, "TISN", "TIŠNOV"},
    {11, 13, "BLAN", "BLANSKO"},
    {11, 14, "VYSK", "VYŠKOV"},
    {11, 15, "KROM", "KROMĚŘÍŽ"},
    {11, 16, "BYSH", "BYSTŘICE POD HOSTÝNEM"},
    {11, 17, "VSET", "VSETÍN"},
    {11, 18, "VELK", "VELKÉ KARLOVICE"},
    {11, 19, "VELP", "VELKÝ POLOM"},
    {12, 4, "HVLT", "HORNÍ VLTAVICE"},
    {12, 5, "VOLA", "VOLARY"},
    {12, 6, "CBUD", "ČESKÉ BUDĚJOVICE"},
    {12, 7, "TREN", "TŘEBOŇ"},
    {12, 8, "NBYS", "NOVÁ BYSTŘICE"},
    {12, 9, "DACI", "DAČICE"},
    {12, 10, "MBUD", "MORAVSKÉ BUDĚJOVICE"},
    {12, 11, "HROT", "HROTOVICE"},
    {12, 12, "MKRU", "MORAVSKÝ KRUMLOV"},
    {12, 13, "BRNO", "BRNO"},
    {12, 14, "BUCO", "BUČOVICE"},
    {12, 15, "NAPA", "NAPAJEDLA"},
    {12, 16, "ZLIN", "ZLÍN"},
    {12, 17, "VKLO", "VALAŠSKÉ KLOBOUKY"},
    {12, 18, "SKAL", "SKALIČÍ"},
    {13, 4, "PLEC", "PLECHY"},
    {13, 5, "HPLA", "HORNÍ PLANÁ"},
    {13, 6, "CKRU", "ČESKÝ KRUMLOV"},
    {13, 7, "TSVI", "TRHOVÉ SVINY"},
    {13, 8, "CVEL", "ČESKÉ VELENICE"},
    {13, 9, "VRAT", "VRATĚNÍN"},
    {13, 10, "VRAN", "VRANOV"},
    {13, 11, "ZNOJ", "ZNOJMO"},
    {13, 12, "POHO", "POHOŘELICE"},
    {13, 13, "HUST", "HUSTOPEČE"},
    {13, 14, "KYJO", "KYJOV"},
    {13, 15, "UHRA", "UHERSKÉ HRADIŠTĚ"},
    {13, 16, "UBRO", "UHERSKÝ BROD"},
    {13, 17, "BRUB", "BRUMOV-BYLNICE"},
    {14, 5, "PRVY", "PŘEDNÍ VÝTOŇ"},
    {14, 6, "VBRO", "VYŠŠÍ BROD"},
    {14, 7, "POHS", "POHOŘÍ NA ŠUMAVĚ"},
    {14, 11, "JARS", "JAROSLAVICE"},
    {14, 12, "MIKU", "MIKULOV"},
    {14, 13, "BREC", "BŘECLAV"},
    {14, 14, "HODO", "HODONÍN"},
    {14, 15, "VELV", "VELKÁ NAD VELIČKOU"},
    {14, 16, "STRN", "STRÁNÍ"},
    {15, 13, "HRAD", "HRADISKO"},
    {15, 14, "KUTY", "KŮTY"},
}};

// The table with the names in Windows-1250, as the rows are stored.
const std::array<TListSM5Rec, ListSM5Count>& SM5Table() {
    // Built on the first call and constant afterwards; C++ runs the initialiser of a local static
    // once, even when several threads arrive together.
    static const std::array<TListSM5Rec, ListSM5Count> table = [] {
        std::array<TListSM5Rec, ListSM5Count> t{};
        for (size_t i = 0; i < SM5Rows.size(); ++i) {
            t[i].iy50 = SM5Rows[i].iy50;
            t[i].ix50 = SM5Rows[i].ix50;
            t[i].Zkratka.Assign(SM5Rows[i].Zkratka);
            t[i].Jmeno.Assign(Utf8ToCodePageEx(TCodePage::Cp1250, SM5Rows[i].Jmeno, '?'));
        }
        return t;
    }();
    return table;
}

// Distinct for each sheet only while iy50 fits in a byte. PRAHA, ix50 6 and iy50 7, has the key 6
// * 256 + 7 = 1543.
constexpr int32_t Key(int32_t iy50, int32_t ix50) {
    return ix50 * 256 + iy50;
}

// floor(v / step) as a sheet number; far outside the country (or not a number) the value saturates
// instead of overflowing, and the sheet is simply not a named one.
int64_t SheetIndex(double v, double step) {
    // floor rounds down below zero too: -0.5 becomes -1, where a plain cast would give 0 and merge
    // two sheets into one.
    const double f = std::floor(v / step);
    // Written as a negation so that not-a-number, which fails the comparison, ends here as well.
    // The cast below needs the limits, since converting a double that int64_t cannot hold is
    // undefined.
    if (!(f > -1e9))
        return -1000000000;
    return f < 1e9 ? int64_t(f) : 1000000000;
}

// The quarter of a cell halved along Y (west: 1 for the western half) and along X (south: 1 for the
// southern half).
uint16_t Quarter(int64_t west, int64_t south) {
    // The north-eastern quarter has both flags zero and gives 1 + 1 + 0 = 2; the south-western one
    // gives 1 + 0 + 2 = 3.
    return uint16_t(1 + (west ? 0 : 1) + (south ? 2 : 0));
}

// The corner of a quarter moved from the north-east corner of its parent by half the parent's extent
// westwards (quarters 1 and 3) and southwards (3 and 4); no quarter stays in the corner.
void ToQuarter(TDPoint& corner, uint16_t q, const TDPoint& half) {
    // Both moves are additions because Y grows westwards and X southwards. Quarter 2 shares its
    // parent's corner, and a digit such as 0 or 7 moves nothing either.
    if (q == 1 || q == 3)
        corner.Y += half.Y;
    if (q == 3 || q == 4)
        corner.X += half.X;
}

} // namespace

const TListJTSKLevel& ListJTSKLevel(int32_t level) {
    return Levels[size_t(std::clamp(level, 0, ListJTSKLevelCount - 1))];
}

int32_t ListJTSKTyp(int32_t scale) {
    return NearestLevel(scale).Mer;
}

TDPoint ListJTSKRozmer(int32_t scale) {
    return NearestLevel(scale).Rozmer;
}

// Works from the base sheet down, taking the remainder at each step. X 1046600, Y 738000 gives c =
// 29, so ix50 6 and iy50 7 (PRAHA), with remainders xr = 6600 and yr = 13000. These give sl5 5 and
// vr5 3 and leave 600 and 500, so v = 2 and u = 1, and the quarters are 2, 4, 1. A point on a
// shared edge belongs to the sheet south or west of it.
TListKrovak1 XYToListJTSK(const TDPoint& p) {
    TListKrovak1 l;
    const int64_t c = SheetIndex(p.Y, 25000);
    l.ix50 = uint16_t(SheetIndex(p.X - 920000, 20000));
    // iy50 rises eastwards while Y rises westwards, hence the subtraction. Y 925000 gives 36 - 37
    // = -1, stored as 65535, which NajdiListSM5 turns away.
    l.iy50 = uint16_t(36 - c);
    const double yr = p.Y - 25000.0 * double(c);
    // The origin 920000 is 46 * 20000, so counting from zero gives the same offset within the base
    // sheet as counting from the origin.
    const double xr = p.X - 20000.0 * double(SheetIndex(p.X, 20000));
    // When SheetIndex has saturated, yr and xr lie far outside the base sheet; the clamps still
    // keep each index to a single digit.
    const int64_t sl5 = std::clamp<int64_t>(SheetIndex(yr, 2500), 0, 9);
    const int64_t vr5 = std::clamp<int64_t>(SheetIndex(xr, 2000), 0, 9);
    l.sl5 = uint16_t(sl5);
    l.vr5 = uint16_t(vr5);
    // Eighths of the 1:5000 sheet: u from the east, v from the north.
    const int64_t u = std::clamp<int64_t>(SheetIndex(yr - 2500.0 * double(sl5), 312.5), 0, 7);
    const int64_t v = std::clamp<int64_t>(SheetIndex(xr - 2000.0 * double(vr5), 250), 0, 7);
    // u and v are three-bit numbers. The highest bit picks the half of the 1:5000 sheet, the
    // middle one the half of the 1:2000 sheet and the lowest the half of the 1:1000 sheet.
    l.l2 = Quarter(u / 4, v / 4);
    l.l1 = Quarter(u / 2 % 2, v / 2 % 2);
    l.l5 = Quarter(u % 2, v % 2);
    return l;
}

std::string ListJTSKIndexy(const TDPoint& p, int32_t meritko) {
    const TListKrovak1 l = XYToListJTSK(p);
    // Kept from coarse to fine, because the loop takes a prefix: the sheet 5-3/241 gives "53" for
    // meritko 0 and "53241" for 3.
    const uint16_t idx[5] = {l.sl5, l.vr5, l.l2, l.l1, l.l5};
    std::string s;
    for (int32_t i = 0; i < 2 + std::clamp(meritko, 0, 3); ++i)
        s += std::to_string(idx[i]);
    return s;
}

TListSM5Rec ListJTSKParam(int32_t row) {
    return row >= 0 && row < ListSM5Count ? SM5Table()[size_t(row)] : TListSM5Rec{};
}

TListSM5Rec NajdiListSM5(uint16_t iy50, uint16_t ix50) {
    // The rows hold bytes: a larger number would fold onto another row's key.
    if (iy50 > 255 || ix50 > 255)
        return {};
    const auto& t = SM5Table();
    const int32_t key = Key(iy50, ix50);
    // lower_bound stops at the first key that is not smaller, which may be a neighbour's, so the
    // key is compared again below. Searching for 0, 0 stops at LOBENDAVA with key 7 and returns
    // the row of zeros.
    const auto it = std::lower_bound(t.begin(), t.end(), key,
                                     [](const TListSM5Rec& r, int32_t k) { return Key(r.iy50, r.ix50) < k; });
    return it != t.end() && Key(it->iy50, it->ix50) == key ? *it : TListSM5Rec{};
}

std::string JmenoListuSM5(uint16_t iy50, uint16_t ix50) {
    return CodePageToUtf8(TCodePage::Cp1250, NajdiListSM5(iy50, ix50).Jmeno.Str());
}

std::vector<TListSM5Item> SeznamListuSM5() {
    std::vector<TListSM5Item> list;
    list.reserve(ListSM5Count);
    for (int32_t i = 0; i < ListSM5Count; ++i)
        list.push_back({CodePageToUtf8(TCodePage::Cp1250, SM5Table()[size_t(i)].Jmeno.Str()), i});
    return list;
}

std::vector<TListSM5Item> SeznamListuSM5PodleJmena() {
    std::vector<TListSM5Item> list = SeznamListuSM5();
    // Names compare byte by byte in UTF-8, so one that starts with Š comes after those with Z. The
    // stable sort leaves equal names, such as the two HRANICE, in table order, and Row still
    // points into the table.
    std::ranges::stable_sort(list, {}, &TListSM5Item::Jmeno);
    return list;
}

std::string NazevListuBodu(const TDPoint& p) {
    const TListKrovak1 l = XYToListJTSK(p);
    const std::string name = JmenoListuSM5(l.iy50, l.ix50);
    if (name.empty())
        return {};
    return platform::Format("%s %d-%d/%d%d", {name, int(l.sl5), int(l.vr5), int(l.l2), int(l.l1)});
}

std::vector<std::string> KodyListuBodu(const TDPoint& p) {
    const TListKrovak1 l = XYToListJTSK(p);
    const TListSM5Rec r = NajdiListSM5(l.iy50, l.ix50);
    // NajdiListSM5 reports a missing sheet as a row of zeros, so an empty name is the sign that
    // there is none.
    if (r.Jmeno.Len == 0)
        return {};
    const std::string zkratka = CodePageToUtf8(TCodePage::Cp1250, r.Zkratka.Str());
    return {platform::Format("%s,%d-%d/%d%d", {zkratka, int(l.sl5), int(l.vr5), int(l.l2), int(l.l1)}),
            platform::Format("%s,%d-%d/%d", {zkratka, int(l.sl5), int(l.vr5), int(l.l2)})};
}

TDPoint RohListu50(const TListKrovak1& l) {
    // Reverses the base-sheet step of XYToListJTSK: ix50 6 and iy50 7 give X 1040000 and Y 725000.
    return {double(l.ix50) * 20000 + 920000, (36 - double(l.iy50)) * 25000};
}

std::array<TDPoint, 4> RohyListuSM5(const TListKrovak1& l, int32_t scale) {
    TDPoint corner = RohListu50(l);
    TDPoint extent{20000, 25000};
    // The limits lie one below the level denominators, so that 50000, 5000, 2000 and 1000
    // themselves stay at their own level. Below 500 there is no further quarter, and 250 gives the
    // 1:500 sheet.
    if (scale < 49999) {
        extent = {2000, 2500};
        corner.Y += 2500.0 * l.sl5;
        corner.X += 2000.0 * l.vr5;
    }
    const std::pair<int32_t, uint16_t> quarters[] = {
        {4999, uint16_t(l.l2)}, {1999, uint16_t(l.l1)}, {999, uint16_t(l.l5)}};
    for (const auto& [below, q] : quarters)
        if (scale < below) {
            // Halved first, because ToQuarter moves by the quarter's own extent. For PRAHA 5-3/241
            // at 500 the corner starts at X 1046000, Y 737500; quarter 2 leaves it, quarter 4 adds
            // 500 to X, and quarter 1 adds 312.5 to Y, ending at 1046500, 737812.5.
            extent = {extent.X / 2, extent.Y / 2};
            ToQuarter(corner, q, extent);
        }
    std::array<TDPoint, 4> corners;
    DRectCorners(DRectFromTwoPts(corner, AddDP(corner, extent)), corners.data());
    return corners;
}

std::string NazevListuSM5(const TListKrovak1& l, int32_t scale) {
    std::string name = JmenoListuSM5(l.iy50, l.ix50);
    if (name.empty())
        return {};
    // The scale is first moved to the nearest level, which RohyListuSM5 does not do. At 4000 the
    // name is that of the 1:5000 sheet, while RohyListuSM5 already takes the quarter l2.
    const int32_t mer = ListJTSKTyp(scale);
    if (mer < 49999)
        name = platform::Format("%s %d-%d", {name, int(l.sl5), int(l.vr5)});
    if (mer < 4999)
        name = platform::Format("%s/%d", {name, int(l.l2)});
    if (mer < 1999)
        name = platform::Format("%s%d", {name, int(l.l1)});
    if (mer < 999)
        name = platform::Format("%s%d", {name, int(l.l5)});
    return name;
}

// ---- Designations

int32_t QuarterDigits(int32_t scale) {
    // Zero and -1 must stay apart: 0 is a valid 1:5000 designation without quarters, -1 means
    // there is no designation. EvalDesignation maps the digit counts back to the same scales.
    switch (scale) {
    case 500:
        return 3;
    case 1000:
        return 2;
    case 2000:
        return 1;
    case 5000:
        return 0;
    default:
        return -1;
    }
}

TSheetDesignation SplitDesignation(std::string_view text) {
    const auto clean = [](std::string_view s) {
        std::string r;
        for (const char c : s)
            if (c != ' ' && c != '_')
                r += c;
        return r;
    };
    TSheetDesignation d;
    const size_t dash = text.find('-');
    const size_t slash = text.find('\\');
    // npos is the largest value, so min picks whichever separator exists, and without either the
    // whole text becomes the column.
    d.Col = clean(text.substr(0, std::min(dash, slash)));
    // The row ends at the backslash only when that follows the dash; otherwise it runs to the end
    // of the text. "5-3\24_" splits into "5", "3" and "24".
    if (dash != std::string_view::npos)
        d.Row = clean(text.substr(
            dash + 1, slash == std::string_view::npos || slash < dash ? text.npos : slash - dash - 1));
    if (slash != std::string_view::npos)
        d.Quarters = clean(text.substr(slash + 1));
    return d;
}

namespace {

// A column or row: digits only, up to what the sheet's 16-bit field holds.
std::optional<int32_t> SheetNumber(const std::string& s) {
    // Five digits at most keep atoi within range, as 99999 fits easily; the test below then
    // refuses 65536 and above.
    if (s.empty() || s.size() > 5 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int32_t v = std::atoi(s.c_str());
    if (v > UINT16_MAX)
        return std::nullopt;
    return v;
}

} // namespace

TMapSheet EvalDesignation(std::string_view text, uint16_t iy50, uint16_t ix50) {
    TMapSheet s;
    s.List.iy50 = iy50;
    s.List.ix50 = ix50;
    const TDPoint base = RohListu50(s.List);
    // The result describes the whole base sheet from here on, so the early return for an
    // unreadable column or row needs no further work.
    s.LHX = s.X5000 = base.X;
    s.LHY = s.Y5000 = base.Y;
    const TSheetDesignation d = SplitDesignation(text);
    const auto col = SheetNumber(d.Col), row = SheetNumber(d.Row);
    if (!col || !row)
        return s;
    const std::string quarters = d.Quarters.substr(0, 3);
    // The cut to three characters keeps this index within the four scales. The count alone
    // decides: none gives 5000, two give 1000.
    s.Scale = std::array{5000, 2000, 1000, 500}[quarters.size()];
    s.List.sl5 = uint16_t(*col);
    s.List.vr5 = uint16_t(*row);
    // A missing or non-digit quarter becomes 0, which ToQuarter leaves at the parent's north-east
    // corner.
    const auto digit = [&quarters](size_t i) {
        return uint16_t(i < quarters.size() && quarters[i] >= '0' && quarters[i] <= '9' ? quarters[i] - '0'
                                                                                        : 0);
    };
    s.List.l2 = digit(0);
    s.List.l1 = digit(1);
    s.List.l5 = digit(2);
    s.Y5000 = s.List.sl5 * 2500.0 + base.Y;
    s.X5000 = s.List.vr5 * 2000.0 + base.X;
    const auto corners = RohyListuSM5(s.List, s.Scale);
    // corners[1] is the north-east corner; the south-east one gives the extent along X and the
    // north-west one the extent along Y.
    s.LHX = corners[1].X;
    s.LHY = corners[1].Y;
    s.dXl = corners[2].X - corners[1].X;
    s.dYl = corners[0].Y - corners[1].Y;
    return s;
}

std::string DesignationText(const TListKrovak1& l, int32_t scale) {
    const int32_t n = QuarterDigits(scale);
    if (n < 0)
        return {};
    std::string q;
    // Quarters go in from coarse to fine until the scale's count is reached, and the remainder by
    // 10 holds each to one character. Sheet 5-3/241 becomes "5-3\24" at 1000 and "5-3\" at 5000,
    // where the backslash stays.
    for (const uint16_t d : {l.l2, l.l1, l.l5})
        if (int32_t(q.size()) < n)
            q += char('0' + d % 10);
    return platform::Format("%d-%d\\%s", {int(l.sl5), int(l.vr5), q});
}

std::string SheetSizeText(const TMapSheet& s) {
    // Each "*" in the format takes its number of decimals from the argument before the value, so
    // decimals is passed twice. A 1:500 sheet gives "625 x 500 mm : 312.5 x 250.0 m", as 312.5 *
    // 1000 / 500 = 625. Scale must not be zero.
    const int decimals = s.Scale < 1000 ? 1 : 0;
    return platform::Format(
        "%0.0f x %0.0f mm : %0.*f x %0.*f m",
        {s.dYl * 1000 / s.Scale, s.dXl * 1000 / s.Scale, decimals, s.dYl, decimals, s.dXl});
}

bool QuarterKeyAccepted(std::string_view shown, int32_t pos, char key) {
    // Steps over the mask's separators as the typed character would: position 3 in "3-5\21" holds
    // the backslash and counts as 4, so the key is tested as a quarter.
    while (pos >= 0 && size_t(pos) < shown.size() &&
           (shown[size_t(pos)] == '-' || shown[size_t(pos)] == '\\'))
        ++pos;
    if (pos < FirstQuarterPos)
        return true;
    const auto quarter = [](char c) { return c >= '1' && c <= '4'; };
    // A gap would shift the meaning of later digits, since SplitDesignation drops blanks: "3-5\_1"
    // would be read as the single quarter 1. With position 4 still blank, a key at 5 is therefore
    // refused.
    for (int32_t i = FirstQuarterPos; i < pos; ++i)
        if (size_t(i) >= shown.size() || !quarter(shown[size_t(i)]))
            return false;
    return quarter(key);
}

bool QuartersShownAccepted(std::string_view shown) {
    // Each filled position is tested as if it had just been typed, so "3-5\2_4" fails at its 4
    // because of the blank before it. Text shorter than the first quarter position passes without
    // any test.
    for (size_t i = FirstQuarterPos; i < shown.size(); ++i)
        if (shown[i] != '_' && shown[i] != ' ' &&
            (i >= size_t(FirstQuarterPos) + 3 || !QuarterKeyAccepted(shown, int32_t(i), shown[i])))
            return false;
    return true;
}

} // namespace tarvo
