/*
 * Pairs database points with sketch points and measures how far apart each pair lies. Vezmi fills
 * one working entry, from either side first; Uloz moves it to the list of rows and empties it for
 * the next pair. The rows can then be flagged, removed or printed. The limit deviation is given
 * once to the constructor and copied into each entry, while TKmdParam derives such a limit from
 * the display system and quality code.
 */
#include "geomplan/KmdPrZme.h"

#include "display/DGBroker.h"
#include "foundation/SIGLIB.h" // DistDP
#include "platform/Format.h"
#include "platform/Utf8.h"       // UpperCaseUtf8
#include "pointlists/DGdsSez1.h" // TGdsSez0
#include "pointlists/DGseRoot.h" // StredniChybaKK
#include "workdrawing/DWorkGds.h"

#include <cmath>

namespace tarvo {

namespace {
// Only the type is raised to upper case, so the searched text must be given in capitals.
bool Obsahuje(const std::string& typ, const char* co) {
    return platform::UpperCaseUtf8(typ).find(co) != std::string::npos;
}

} // namespace

std::vector<TBroGdsDesc> KandidatiZmeny(const TGDBroker& bro) {
    std::vector<TBroGdsDesc> v;
    for (TGDSource* g : bro.GDS_L) {
        // These exclusions come before the class tests, so a raster or edit layer is dropped even
        // when its class would qualify.
        if ((g->DSFlag & (2 | 4)) || Obsahuje(g->SourceType(), "BITMAP") || Obsahuje(g->SourceType(), "EDIT"))
            continue;
        if (dynamic_cast<TGdsPoly*>(g) || dynamic_cast<TGdsSez0*>(g))
            v.push_back({g, platform::Utf8Left(g->SourceType(), 19), platform::Utf8Left(g->SName(), 79)});
    }
    return v;
}

std::string CisloKratce(const std::string& cislo) {
    return platform::Utf8Left(cislo, 15);
}

const char* const KmdMeritka[4] = {"1 : 1250", "1 : 1440", "1 : 2500", "1 : 2880"};

int32_t TKmdParam::OmTrida() const {
    return Soustava == 2 ? Kod : 8;
}

// An item outside 0 to 3 also gives 0, so the table is never read out of range; item 3 gives 2880.
int32_t TKmdParam::OmMer() const {
    static constexpr int32_t mer[4] = {1250, 1440, 2500, 2880};
    return Soustava == 2 || MerItem < 0 || MerItem > 3 ? 0 : mer[MerItem];
}

// Goes through OmTrida, so Kod matters only with S-JTSK: with Soustava 0 and Kod 5 the limit is
// that of code 8.
double TKmdParam::Mezni() const {
    return 2 * StredniChybaKK(OmTrida());
}

std::string TKmdParam::SoustavaJmeno() const {
    static constexpr const char* jmena[3] = {"Gusterberg", "SV.Štěpán", "S-JTSK"};
    return Soustava >= 0 && Soustava <= 2 ? jmena[Soustava] : "";
}

// The trailing blank is the sign that a scale is wanted. Once it is appended the text ends in a
// digit, so a second call leaves it alone.
std::string PuvodSMeritkem(const std::string& puvod, int32_t merItem) {
    if (puvod.empty() || puvod.back() != ' ' || merItem < 0 || merItem > 3)
        return puvod;
    return puvod + KmdMeritka[merItem];
}

void TKmdPrirazeni::Reset() {
    FRec = {};
    // Clearing the record also zeroed its limit, so it is set again; the stored rows are not
    // touched.
    FRec.mezni = FMezni;
    Fsta = 1;
}

bool TKmdPrirazeni::Vezmi(bool Db, const std::string& cislo, const TDPoint& p) {
    const int32_t bit = Db ? 1 : 2, other = Db ? 2 : 1;
    // The whole text: versions of one number differ only beyond 15 characters.
    (Db ? FRec.CbS : FRec.CbN) = cislo;
    TDPoint& own = Db ? FRec.BoS : FRec.BoN;
    // The number is already replaced at this point, so the same position under another number
    // renames the point yet returns false.
    if ((FRec.Stat & bit) && own.X == p.X && own.Y == p.Y)
        return false;
    own = p;
    FRec.Stat |= bit;
    // The other side is moved without its bit, so Obe stays false and the deviation 0. Until that
    // side is really taken, it follows each new position of this one.
    if (!(FRec.Stat & other))
        (Db ? FRec.BoN : FRec.BoS) = p;
    FRec.odch = Obe() ? DistDP(FRec.BoN, FRec.BoS) : 0;
    FRec.mezni = FMezni;
    return true;
}

std::string TKmdPrirazeni::OdchText() const {
    return Obe() ? platform::Format("%0.*f", {FDesMist, FRec.odch}) : std::string();
}

std::string TKmdPrirazeni::MezniText() const {
    return platform::Format("%0.*f", {FDesMist, FMezni});
}

// An entry with a point missing is left as it is, so the user can go on and complete it; after a
// successful call it is emptied, whether a row was added or not.
TKmdPrirazeni::TUlozeni TKmdPrirazeni::Uloz(bool ident) {
    TUlozeni u;
    if (!Obe())
        return u;
    if (ident)
        FRec.Stat |= 4;
    // Both whole numbers must match. The stored row then keeps its old positions and deviation,
    // even if the new entry was taken elsewhere.
    for (size_t i = 0; i < FRadky.size(); ++i)
        if (FRadky[i].CbS == FRec.CbS && FRadky[i].CbN == FRec.CbN) {
            FRadky[i].Stat = ident ? FRadky[i].Stat | 4 : FRadky[i].Stat & ~4;
            u.Radek = int32_t(i);
            break;
        }
    if (u.Radek < 0) {
        FRadky.push_back(FRec);
        u = {int32_t(FRadky.size()) - 1, true};
    }
    Reset();
    return u;
}

// Later rows move up by one, so row numbers held by a caller are out of date afterwards.
void TKmdPrirazeni::Zrus(int32_t row) {
    if (row >= 0 && row < int32_t(FRadky.size()))
        FRadky.erase(FRadky.begin() + row);
}

void TKmdPrirazeni::PrepniIdent(int32_t row) {
    if (row >= 0 && row < int32_t(FRadky.size()))
        FRadky[size_t(row)].Stat ^= 4;
}

// Unlike Zrus and PrepniIdent, which ignore a bad row, at() throws for one.
std::string TKmdPrirazeni::Radek(int32_t row) const {
    const TKmdPriRec& r = FRadky.at(size_t(row));
    return platform::Format("%s %s  %s %10.*f %6.*f",
                            {CisloKratce(r.CbS), CisloKratce(r.CbN), (r.Stat & 4) ? "Ident." : "      ",
                             FDesMist, r.odch, FDesMist, r.mezni});
}

// Only the heading comes from par; the limits printed are those kept in the rows, so par should be
// the parameters they were made with.
std::vector<std::string> TKmdPrirazeni::Protokol(const TKmdParam& par) const {
    const std::string carky(72, '-');
    std::vector<std::string> l = {
        " ",
        "Zobrazovací soustava  Původ KM-D                     Kód char. kvality",
        platform::Format("%-22s%-34s      %d", {par.SoustavaJmeno(), par.Puvod, par.OmTrida()}),
        " ",
        "                        1. Přiřazení změny",
        carky,
        "Číslo bodu    Číslo bodu    Identický    Odchylka        Mezní",
        "v databázi     v náčrtu        bod     při přiřazení    odchylka",
        carky};
    for (const TKmdPriRec& r : FRadky) {
        l.push_back("");
        l.push_back(platform::Format("%12s %12s       %s %13.*f %14.*f",
                                     {CisloKratce(r.CbS), CisloKratce(r.CbN), (r.Stat & 4) ? "*" : " ",
                                      FDesMist, r.odch, FDesMist, r.mezni}));
    }
    l.push_back(carky);
    return l;
}

} // namespace tarvo
