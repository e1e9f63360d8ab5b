/*
 * Reads parcel numbers from text or dBase files into a record list, writes them back as text, and
 * keeps a table of parcel areas loaded from a semicolon file. NactiParcis picks the reader; each
 * row becomes a TCtena, is range-checked by DoZaznamu and goes to Zarad, which by ATyp appends it
 * (0), adds it if missing (1) or deletes its match (2). ZacniCteni has to set the order before the
 * first Zarad, because the matching is a binary search, and KonciCteni closes the reading. FDily,
 * shared by the readers and the comparators, decides whether parcel parts count. THlParCisSorted
 * gives lookups by number without reordering the list.
 */
#include "foundation/DMemRec_ParCis.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSort.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Dbf.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// Parcel-number lists

namespace {

// Text layouts of a parcel-number list.
enum TRozvrh : int32_t {
    rzNerozpoznan = -1,
    rzCisla = 1,    // plain numbers, "st." or "-" before building parcels
    rzLomeno = 2,   // number/subdivision
    rzStrednik = 3, // type;number;subdivision;territory or part;territory
    rzCarka = 4,    // the same with ","
    rzIskn = 5,     // the cadastral register's KU;SK12;PC;POD;DIL;ZDP;KU_P
    rzJmena = 6,    // columns named by a header
};

constexpr std::string_view Mezery = " \t";
constexpr size_t SloupcuNejvic = 7;
constexpr size_t SloupcuJmen = 15;

std::string_view Orez(std::string_view s) {
    const size_t a = s.find_first_not_of(Mezery);
    return a == std::string_view::npos ? std::string_view() : s.substr(a, s.find_last_not_of(Mezery) - a + 1);
}

// The trimmed columns of a line split at sep, at most max; the rest of the line is dropped.
std::vector<std::string_view> Sloupce(std::string_view line, char sep, size_t max) {
    // The result has at least one column even for an empty line, so callers may read c[0]; "a;b;"
    // gives three, the last one empty. The views point into line, which has to outlive them.
    std::vector<std::string_view> c;
    for (size_t from = 0; c.size() < max;) {
        const size_t at = line.find(sep, from);
        c.push_back(Orez(line.substr(from, at == std::string_view::npos ? at : at - from)));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    return c;
}

std::string_view Sloupec(const std::vector<std::string_view>& c, size_t i) {
    return i < c.size() ? c[i] : std::string_view();
}

// The whole number of a column; an empty column gives 0 unless the value is required.
bool Hodnota(std::string_view s, int32_t& v, bool povinna = false) {
    v = 0;
    if (s.empty())
        return !povinna;
    // Both tests are needed: from_chars stops quietly at the first foreign character, so "12a" is
    // refused only because the end was not reached, while a number too large for 32 bits is
    // refused by ec.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// A parcel identifier while its line is read.
struct TCtena {
    int32_t KU = 0, ZDP = 0, SK12 = 0, PC = 0, POD = 0, DIL = 0, KU_P = 0;
};

// False for a value the record cannot hold.
bool DoZaznamu(const TCtena& c, TParCisVFKA& v) {
    // Checked before the narrowing casts, which would otherwise turn a DIL of 256 into 0 and so
    // into another parcel.
    if (!std::in_range<uint8_t>(c.ZDP) || !std::in_range<uint8_t>(c.SK12) ||
        !std::in_range<uint16_t>(c.POD) || !std::in_range<uint8_t>(c.DIL))
        return false;
    v.KU = c.KU;
    v.ZDP = static_cast<uint8_t>(c.ZDP);
    v.SK12 = static_cast<uint8_t>(c.SK12);
    v.PC = c.PC;
    v.POD = static_cast<uint16_t>(c.POD);
    v.DIL = static_cast<uint8_t>(c.DIL);
    v.KU_P = c.KU_P;
    return true;
}

// Lines are read until one of the separators is in more than 10 of them, or 101 lines were read.
TRozvrh ZjistiRozvrh(TxFile& f) {
    // The three counters count lines holding a separator, not separators. Separators of two kinds
    // anywhere in the sample make the layout unrecognized; none at all means plain numbers. The
    // lines read here are consumed, so the caller has to restart the file.
    int32_t strednik = 0, carka = 0, lomitko = 0, nejvicStredniku = 0;
    for (int32_t n = 0; !f.eof() && strednik <= 10 && carka <= 10 && lomitko <= 10 && n <= 100; ++n) {
        const std::string line = f.Readln();
        const auto s = static_cast<int32_t>(std::count(line.begin(), line.end(), ';'));
        strednik += s > 0;
        nejvicStredniku = std::max(nejvicStredniku, s);
        carka += line.find(',') != std::string::npos;
        lomitko += line.find('/') != std::string::npos;
    }
    const int32_t druhu = (strednik > 0) + (carka > 0) + (lomitko > 0);
    if (druhu > 1)
        return rzNerozpoznan;
    // Five or six semicolons on the fullest line mean six or seven columns, more than the five
    // that ZeSloupcu reads.
    if (strednik > 0)
        return nejvicStredniku == 5 || nejvicStredniku == 6 ? rzIskn : rzStrednik;
    return carka > 0 ? rzCarka : lomitko > 0 ? rzLomeno : rzCisla;
}

char Oddelovac(TRozvrh r) {
    // Plain numbers have no separator; '\0' does not occur in ordinary text, so Sloupce leaves the
    // line whole.
    return r == rzCarka ? ',' : r == rzLomeno ? '/' : r == rzCisla ? '\0' : ';';
}

// A header has a column name of the catalogue among its words.
bool JeHlavicka(std::string_view line, char sep) {
    for (std::string_view pole : Sloupce(line, sep, std::string_view::npos))
        for (size_t from = 0; from < pole.size();) {
            const size_t at = std::min(pole.find_first_of(Mezery, from), pole.size());
            if (at > from && DbFieldIndex(pole.substr(from, at - from)) != -1)
                return true;
            from = at + 1;
        }
    return false;
}

// Each column's known column by the catalogue; mp_UNDEF for a name it does not know.
TMapJmDbPar Role(std::string_view name) {
    const int32_t i = DbFieldIndex(name);
    return i < 0 ? mp_UNDEF : DbFieldCatalog[static_cast<size_t>(i)].Par;
}

// With more than five columns of the parcel identifier the columns are taken by their names.
bool JsouJmena(const std::vector<TMapJmDbPar>& role) {
    // This tests a range of the enumeration, so the order of TMapJmDbPar matters: whatever lies
    // from mp_KATUZE to mp_PARDIL is counted, and a column named twice counts twice.
    return std::count_if(role.begin(), role.end(),
                         [](TMapJmDbPar r) { return r >= mp_KATUZE && r <= mp_PARDIL; }) > 5;
}

// Layouts 1 to 4: parcel-type code, number, subdivision, a territory (above 9) or a part, a territory.
bool ZeSloupcu(const std::vector<std::string_view>& c, TCtena& v, bool& dily) {
    int32_t typ = 0, c4 = 0, c5 = 0;
    if (!Hodnota(Sloupec(c, 0), typ, true) || !Hodnota(Sloupec(c, 1), v.PC, true) ||
        !Hodnota(Sloupec(c, 2), v.POD) || !Hodnota(Sloupec(c, 3), c4) || !Hodnota(Sloupec(c, 4), c5))
        return false;
    // The fourth column is told apart by its value, the fifth also by the column count.
    // "2;125;3;2;700001" gives part 2 in territory 700001; "2;125;3;700001;4" gives the same
    // territory and part 4. A territory from the fourth column is not replaced by the fifth.
    ParcTypeToZdpSkI(typ, v.ZDP, v.SK12);
    if (!Sloupec(c, 3).empty()) {
        if (c4 > 9) {
            v.KU = c4;
        } else {
            v.DIL = c4;
            dily = true;
        }
    }
    if (!Sloupec(c, 4).empty()) {
        if (c.size() == 5 && c5 >= 1 && c5 <= 9) {
            v.DIL = c5;
            dily = true;
        } else if (v.KU == 0) {
            v.KU = c5;
        }
    }
    return true;
}

// Layouts 1 and 2: "st. 125/3", "-125", ".125" are building parcels, "125" a land parcel.
bool ZLomeneho(std::string_view line, TCtena& v, bool& dily) {
    const size_t at = line.find('/');
    std::string_view cislo = Orez(line.substr(0, at));
    const std::string_view pod = at == std::string_view::npos ? "0" : Orez(line.substr(at + 1));
    // The first character alone decides the kind; everything before the first digit is then cut.
    // "st. 125/3" becomes the columns 1, 125, 3 and "125" becomes 2, 125, 0. A prefix without
    // digits leaves an empty number, which ZeSloupcu refuses.
    const bool stavebni = !cislo.empty() && std::string_view("-.sS").find(cislo[0]) != std::string_view::npos;
    if (stavebni)
        cislo.remove_prefix(std::min(cislo.find_first_of("0123456789"), cislo.size()));
    return ZeSloupcu({stavebni ? "1" : "2", cislo, pod}, v, dily);
}

// Layout 5: KU;SK12;PC;POD;DIL;ZDP;KU_P.
bool ZIskn(const std::vector<std::string_view>& c, TCtena& v) {
    // Territory, SK12 and number have to be filled in; the other columns may be empty or absent
    // and then count as 0.
    return Hodnota(Sloupec(c, 0), v.KU, true) && Hodnota(Sloupec(c, 1), v.SK12, true) &&
           Hodnota(Sloupec(c, 2), v.PC, true) && Hodnota(Sloupec(c, 3), v.POD) &&
           Hodnota(Sloupec(c, 4), v.DIL) && Hodnota(Sloupec(c, 5), v.ZDP) && Hodnota(Sloupec(c, 6), v.KU_P);
}

// Named columns. Kind and register come from the parcel-type code when no column gives them. A parcel
// without register on land use 13 is a building parcel: a land parcel in a text, any parcel in a table.
struct TJmena {
    std::vector<TMapJmDbPar> Role;
    bool KazdyDruh = false;
    bool Ponechat = false; // keep land parcels on land use 13 as they are
};

bool ZeJmen(const std::vector<std::string_view>& c, const TJmena& j, TCtena& v) {
    int32_t typ = 0, druhPozemku = 0;
    bool maCislo = false;
    // Columns may come in any order, so values are only collected here and combined after the
    // loop. Columns beyond the known roles are ignored, and a row shorter than the header leaves
    // the remaining values at 0.
    for (size_t i = 0; i < std::min(c.size(), j.Role.size()); ++i) {
        bool ok = true;
        switch (j.Role[i]) {
        case mp_KATUZE:
            ok = Hodnota(c[i], v.KU);
            break;
        case mp_PARSKU9:
            ok = Hodnota(c[i], typ);
            break;
        case mp_ZDPAZE:
            ok = Hodnota(c[i], v.ZDP);
            break;
        case mp_SK12:
            ok = Hodnota(c[i], v.SK12);
            break;
        case mp_PARCIS:
            ok = Hodnota(c[i], v.PC, true);
            maCislo = true;
            break;
        case mp_PARPOD:
            ok = Hodnota(c[i], v.POD);
            break;
        case mp_PARDIL:
            ok = Hodnota(c[i], v.DIL);
            break;
        case mp_DRUHPOZ:
            ok = Hodnota(c[i], druhPozemku);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // Without a parcel-number column no row can be used; an empty number was already refused in
    // the loop.
    if (!maCislo)
        return false;
    // The type code is used only when the row gives neither value directly. A row that still has
    // both at 0 is refused, as its kind of parcel is unknown.
    if (v.ZDP == 0 && v.SK12 == 0) {
        ParcTypeToZdpSkI(typ, v.ZDP, v.SK12);
        if (v.ZDP == 0 && v.SK12 == 0)
            return false;
    }
    // This follows the step above because it tests the SK12 that may just have been derived. From
    // a text, ZDP 0, SK12 2 and land use 13 give SK12 1; with Ponechat set SK12 stays 2.
    if (!j.Ponechat && v.ZDP == 0 && druhPozemku == 13 && (j.KazdyDruh || v.SK12 == 2))
        v.SK12 = 1;
    return true;
}

std::string NeboNic(int32_t v) {
    return v == 0 ? std::string() : std::to_string(v);
}

} // namespace

THlParCis_N::THlParCis_N(bool ABezDuplicit, bool /*AJePCN*/, bool POZEM_2_13)
    : TMemRec(sizeof(THlParCisRec_2), 0, 256), FBezDuplicit(ABezDuplicit), FPOZEM_2_13(POZEM_2_13) {
    FFixedLenRec = true;
}

void THlParCis_N::Clear() {
    TMemRec::Clear();
    // An empty list has no parts, so comparisons go back to ignoring DIL until a new row brings
    // one.
    FDily = false;
}

void THlParCis_N::ClearFStat() {
    for (int32_t i = 0; i < Count(); ++i)
        static_cast<THlParCisRec_2*>(GetRecPtr(i))->FStav = 0;
}

CompareType THlParCis_N::FCompJenPc(const void* P1, const void* P2) const {
    const TParCisVFKA a = LoadFrom<THlParCisRec_2>(P1).ciV, b = LoadFrom<THlParCisRec_2>(P2).ciV;
    // The first difference in this order decides. DIL counts only while FDily is set, so a list
    // without parts is matched whatever DIL the sought number carries.
    for (const CompareType c :
         {Cmp(a.KU, b.KU), Cmp(a.ZDP, b.ZDP), Cmp(a.SK12, b.SK12), Cmp(a.PC, b.PC), Cmp(a.POD, b.POD),
          FDily ? Cmp(a.DIL, b.DIL) : CompareType(0), Cmp(a.KU_P, b.KU_P)})
        if (c != 0)
            return c;
    return 0;
}

CompareType THlParCis_N::FCompPc(const void* P1, const void* P2) const {
    const CompareType c = FCompJenPc(P1, P2);
    // With FBezDuplicit two records of one parcel are equal whatever their elements; otherwise
    // ElInd1 orders them within the parcel.
    return c != 0 || FBezDuplicit ? c : FElInd1(P1, P2);
}

CompareType THlParCis_N::FCompIndex(const void* P1, const void* P2) const {
    const CompareType c = Cmp(LoadFrom<THlParCisRec_2>(P1).Index, LoadFrom<THlParCisRec_2>(P2).Index);
    return c != 0 ? c : FCompPc(P1, P2);
}

CompareType THlParCis_N::FElInd1(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<THlParCisRec_2>(P1).ElInd1, LoadFrom<THlParCisRec_2>(P2).ElInd1);
}

void THlParCis_N::SortPC() {
    SetComp(MethodComp(*this, &THlParCis_N::FCompPc));
}

// The result is the size of the whole list, not the number of rows read, or -1 for a text whose
// layout is not recognized. With ATyp 0 the list is emptied before anything else, so an empty name
// or an unrecognized text leaves it empty; ATyp 1 and 2 work on the present content.
int32_t THlParCis_N::NactiParcis(const std::string& jm, bool& ISKN, int32_t ATyp) {
    ISKN = false;
    if (ATyp == 0)
        Clear();
    if (jm.empty())
        return 0;
    std::string ext = platform::ExtractFileExt(jm);
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char beyond ASCII can have.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (ext == ".DBF")
        NactiDbf(jm, ISKN, ATyp);
    else if (NactiText(jm, ISKN, ATyp) < 0)
        return -1;
    return Count();
}

void THlParCis_N::ZacniCteni(int32_t ATyp) {
    // Adding and deleting by number search the list while it is read, so it has to be sorted from
    // the start. A plain reading that keeps duplicates drops the order instead, appends the rows
    // as they come and leaves one sort to KonciCteni.
    if (FBezDuplicit || ATyp != 0)
        SortPC();
    else
        SetComp(nullptr);
}

void THlParCis_N::KonciCteni() {
    // The last appended record may still be pending and has to be in the table before it is
    // counted and sorted.
    Post();
    if (!FBezDuplicit && Count() > 1)
        SortPC();
}

int32_t THlParCis_N::NactiText(const std::string& jm, bool& ISKN, int32_t ATyp) {
    std::unique_ptr<TxFile> f = TxFile::openR(jm);
    TRozvrh rozvrh = ZjistiRozvrh(*f);
    if (rozvrh == rzNerozpoznan)
        return -1;
    const char sep = Oddelovac(rozvrh);
    TJmena jmena;
    jmena.Ponechat = FPOZEM_2_13;
    ZacniCteni(ATyp);
    // Detecting the layout has used up lines, so the reading proper starts again from the top.
    f->Restart();
    bool prvniRadek = true, prvniData = true;
    // The number counts every line, the header and blank ones included, so Index leads back to the
    // line in the file.
    for (int32_t radek = 1; !f->eof(); ++radek) {
        const std::string line = f->Readln();
        // Only the very first line can be a header. It is skipped as data even when it names too
        // few columns, and the detected layout then stays in force.
        if (std::exchange(prvniRadek, false) && JeHlavicka(line, sep)) {
            for (std::string_view jmeno : Sloupce(line, sep, SloupcuJmen))
                jmena.Role.push_back(Role(jmeno));
            if (JsouJmena(jmena.Role))
                rozvrh = rzJmena;
            continue;
        }
        if (Orez(line).empty())
            continue;
        TCtena v;
        bool dily = false, ok = false;
        switch (rozvrh) {
        case rzCisla:
        case rzLomeno:
            ok = ZLomeneho(line, v, dily);
            break;
        case rzStrednik:
        case rzCarka: {
            const std::vector<std::string_view> c = Sloupce(line, sep, SloupcuNejvic);
            int32_t prvni = 0;
            // A first data row that starts with a number above 60000 switches to layout 5 for the
            // rest of the file, the separator staying the same: "700001;2;125" is then read as KU
            // 700001, SK12 2, PC 125 instead of type code 700001. Later rows are not tested, so
            // the layout cannot change halfway.
            if (prvniData && Hodnota(c[0], prvni) && prvni > 60000)
                rozvrh = rzIskn;
            ok = rozvrh == rzIskn ? ZIskn(c, v) : ZeSloupcu(c, v, dily);
            break;
        }
        case rzIskn:
            ok = ZIskn(Sloupce(line, sep, SloupcuNejvic), v);
            break;
        case rzJmena:
            ok = ZeJmen(Sloupce(line, sep, SloupcuJmen), jmena, v);
            break;
        case rzNerozpoznan:
            break;
        }
        prvniData = false;
        TParCisVFKA p;
        if (!ok || !DoZaznamu(v, p))
            continue;
        // Raised before Zarad searches the list, so that part 2 of a parcel is not taken for its
        // part 1.
        FDily = FDily || dily;
        Zarad(p, radek, ATyp);
    }
    KonciCteni();
    // The layout is the final one, so a switch made by the header or by the first data row counts
    // here too.
    ISKN = rozvrh == rzIskn || rozvrh == rzJmena;
    return Count();
}

void THlParCis_N::NactiDbf(const std::string& jm, bool& ISKN, int32_t ATyp) {
    const platform::TDbfTable t(jm);
    TJmena jmena;
    jmena.KazdyDruh = true;
    jmena.Ponechat = FPOZEM_2_13;
    for (int32_t i = 0; i < t.FieldCount(); ++i)
        jmena.Role.push_back(Role(t.Field(i).Name));
    // A table without enough known columns is left before ZacniCteni, so the list keeps its order
    // and ISKN stays false.
    if (!JsouJmena(jmena.Role))
        return;
    ZacniCteni(ATyp);
    // These strings own the text that the views in c point to. Each view is renewed right after
    // its string is assigned, as the assignment may move the text.
    std::vector<std::string> hodnoty(jmena.Role.size());
    std::vector<std::string_view> c(jmena.Role.size());
    for (uint32_t rec = 0; rec < t.RecordCount(); ++rec) {
        if (t.Deleted(rec))
            continue;
        for (size_t i = 0; i < hodnoty.size(); ++i) {
            hodnoty[i] = jmena.Role[i] == mp_UNDEF ? std::string() : t.AsString(rec, static_cast<int32_t>(i));
            c[i] = Orez(hodnoty[i]);
        }
        TCtena v;
        TParCisVFKA p;
        if (!ZeJmen(c, jmena, v) || !DoZaznamu(v, p))
            continue;
        // Records are numbered from 1, deleted ones included, so Index matches the position in the
        // table.
        Zarad(p, static_cast<int32_t>(rec) + 1, ATyp);
        // Set only once a row was usable; a table with the right columns but no valid row leaves
        // it false.
        ISKN = true;
    }
    KonciCteni();
}

void THlParCis_N::Zarad(TParCisVFKA v, int32_t radek, int32_t ATyp) {
    // Rows without a territory get the preset one. This has to come before the search, which
    // compares KU first and would otherwise miss records stored with the territory filled in.
    if (v.KU == 0)
        v.KU = AKatuze_Kod;
    THlParCisRec_2 r;
    r.ciV = v;
    if (ATyp == 2) {
        if (const int32_t i = NajdiJenPc(r); i >= 0)
            DelRec(i, 1);
        return;
    }
    if (ATyp == 1 && NajdiJenPc(r) >= 0)
        return;
    r.Index = static_cast<uint16_t>(radek);
    if (v.POD > 0)
        r.ciV.Cflag4 |= cf_Pod;
    // FDily goes up before the first record with a part is appended. The records this method
    // stored earlier then all have DIL 0, so including DIL in the comparison does not upset their
    // order.
    if (v.DIL != 0) {
        r.ciV.Cflag4 |= cf_Dil;
        FDily = true;
    }
    AppendRecord(&r);
}

int32_t THlParCis_N::NajdiJenPc(const THlParCisRec_2& r) {
    // Without this a number appended by the previous row would still be pending, and its
    // repetition would not be found.
    Post();
    // While reading with ATyp 1 or 2 the list is sorted by FCompPc, which orders by FCompJenPc first.
    int32_t last = 0;
    const int32_t i =
        BinSearchRange(Memory(), LenRec(), Count(), MethodComp(*this, &THlParCis_N::FCompJenPc), &r, last);
    return i < 0 ? -1 : i;
}

std::string ParCisCsvRadka(const TParCisVFKA& v) {
    // The column order is that of ZIskn, and zeros are left empty because reading gives 0 for
    // them. KU 700001, SK12 2, PC 125, POD 3 becomes "700001;2;125;3;;;", whose six semicolons
    // make ZjistiRozvrh recognize layout 5 again.
    return std::to_string(v.KU) + ';' + std::to_string(v.SK12) + ';' + std::to_string(v.PC) + ';' +
           NeboNic(v.POD) + ';' + NeboNic(v.DIL) + ';' + NeboNic(v.ZDP) + ';' + NeboNic(v.KU_P);
}

void THlParCis_N::SaveToCSV(const std::string& FileName) {
    Post();
    WriteTextFile(FileName, [this](TxFile& out) {
        for (int32_t i = 0; i < Count(); ++i)
            out.WritelnA(
                ParCisCsvRadka(LoadFrom<THlParCisRec_2>(Memory() + static_cast<int64_t>(i) * LenRec()).ciV));
    });
}

bool THlParCis_N::GetDefBod(const THlParCisRec_2* PRec, double& X, double& Y) const {
    // X and Y stay untouched unless a callback is set and the record exists with an ElInd1 above
    // 2.
    return GetDefXY && PRec && PRec->ElInd1 > 2 && GetDefXY(PRec->ElInd1, X, Y);
}

// Parcel-area table

namespace {

// LoadPlochy skips this line unread and takes the columns by position, so their order has to
// change in both places together.
constexpr const char* Hlavicka = "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA";

int32_t Cislo(const std::string& s) {
    int32_t v = 0;
    int n = 0;
    // %n gives the number of characters used, and the value counts only when that is the whole
    // string: " 12" gives 12, while "12 ", "12a" and an empty field give 0.
    return std::sscanf(s.c_str(), " %d%n", &v, &n) == 1 && static_cast<size_t>(n) == s.size() ? v : 0;
}

// The fields of a line, at most 15 (the rest of a longer line stays in the last).
std::vector<std::string> Pole(const std::string& line) {
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t at; f.size() < 14 && (at = line.find(';', from)) != std::string::npos; from = at + 1)
        f.push_back(line.substr(from, at - from));
    f.push_back(line.substr(from));
    return f;
}

} // namespace

TPlochyVfkGpObj::TPlochyVfkGpObj() : FplMem(std::make_unique<TMemRec>(sizeof(TPlochaVfkRec), 0, 4096)) {
    // The order is set before any record goes in, as NajdiParcelu relies on a binary search.
    FplMem->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CompNParCisVfk));
}

TPlochyVfkGpObj::~TPlochyVfkGpObj() {
    try {
        if (UlozitPriUvolneni)
            UlozPlochy();
    } catch (...) { // nothing to report to in a destructor; the file stays as it was
    }
}

int32_t TPlochyVfkGpObj::LoadPlochy(const std::string& jm) {
    // Only a different name empties the table. The name is kept even when the file does not exist
    // yet, so a later UlozPlochy writes there.
    if (jm != FJmFile)
        FplMem->Clear();
    FJmFile = jm;
    if (jm.empty() || !platform::FileExists(jm))
        return Count();
    std::unique_ptr<TxFile> f = TxFile::openR(jm);
    f->ReadlnA();
    while (!f->eof()) {
        const std::vector<std::string> p = Pole(f->ReadlnA());
        // Empty fields count, so a line has to hold exactly eight semicolons; a trailing ninth
        // makes ten fields and the line is passed over.
        if (p.size() != 9)
            continue;
        TPlochaVfkRec r;
        r.ccV.KU = Cislo(p[0]);
        r.ccV.ZDP = static_cast<uint8_t>(Cislo(p[1]));
        r.ccV.SK12 = static_cast<uint8_t>(Cislo(p[2]));
        r.ccV.PC = Cislo(p[3]);
        r.ccV.POD = static_cast<uint16_t>(Cislo(p[4]));
        r.ccV.DIL = static_cast<uint8_t>(Cislo(p[5]));
        r.ccV.KU_P = Cislo(p[6]);
        r.Kult = Cislo(p[7]);
        r.Vym = Cislo(p[8]);
        FplMem->InsertRecord(&r);
    }
    return Count();
}

bool TPlochyVfkGpObj::NajdiParcelu(const TParCisVFKA& ccV, int32_t& Kult, int32_t& Vym) {
    TPlochaVfkRec key;
    key.ccV = ccV;
    Kult = Vym = 0;
    if (!FplMem->BinSearch(&key))
        return false;
    // The search key doubles as the buffer: the stored record overwrites it, bringing the land use
    // and the area. For an unknown parcel both results stay 0.
    FplMem->ReadRec(&key, FplMem->FindInd());
    Kult = key.Kult;
    Vym = key.Vym;
    return true;
}

void TPlochyVfkGpObj::UlozPlochy() {
    if (FJmFile.empty())
        return;
    WriteTextFile(FJmFile, [this](TxFile& out) {
        out.WritelnA(Hlavicka);
        for (int32_t i = 0; i < FplMem->Count(); ++i) {
            const auto* r = static_cast<const TPlochaVfkRec*>(FplMem->GetRecPtr(i));
            out.WritelnA(VfkAToFieldsStr(r->ccV) + ";" + std::to_string(r->Kult) + ";" +
                         std::to_string(r->Vym));
        }
    });
}

THlParCisSorted::THlParCisSorted(THlParCis_N& list) : FList(list) {
    for (int32_t i = 0; i < list.Count(); ++i)
        FRecs.push_back(static_cast<THlParCisRec_2*>(list.GetRecPtr(i)));
    // The stable sort keeps records of one parcel in list order, so Find returns the earliest of
    // them and FindAll lists them as they stand in the list.
    std::stable_sort(FRecs.begin(), FRecs.end(), [&](const THlParCisRec_2* a, const THlParCisRec_2* b) {
        return list.FCompJenPc(a, b) < 0;
    });
}

std::vector<THlParCisRec_2*> THlParCisSorted::FindAll(const TParCisVFKA& ciV) const {
    THlParCisRec_2 key;
    key.ciV = ciV;
    const auto range = std::equal_range(FRecs.begin(), FRecs.end(), &key, [&](const auto* a, const auto* b) {
        return FList.FCompJenPc(a, b) < 0;
    });
    return {range.first, range.second};
}

// The first record of the number, without collecting the others (a lookup per parcel of a filter).
const THlParCisRec_2* THlParCisSorted::Find(const TParCisVFKA& ciV) const {
    THlParCisRec_2 key;
    key.ciV = ciV;
    const auto it = std::lower_bound(FRecs.begin(), FRecs.end(), &key, [&](const auto* a, const auto* b) {
        return FList.FCompJenPc(a, b) < 0;
    });
    // lower_bound gives the first record not below the key, which may belong to the next parcel,
    // hence the test for equality.
    return it != FRecs.end() && FList.FCompJenPc(*it, &key) == 0 ? *it : nullptr;
}

} // namespace tarvo
