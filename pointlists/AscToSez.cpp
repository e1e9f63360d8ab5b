/*
 * Holds the staged points of an import, finds the points lying near them and keeps the table that
 * turns a two-digit number part into a longer one. A point is staged even when its number is
 * taken; it only gets a flag and is counted. Near points live in a second table, which staged
 * points refer to by index, so both are emptied together. Marks and lines drawn into FSpom are
 * removed through the stored pointers, so FSpom and the list must outlive this object. The number
 * table is filled from noted parts first, and the side file then overrides those defaults.
 */
#include "pointlists/AscToSez.h"

#include "display/DGData_S.h"  // TGDSourceS, BlObj
#include "display/GdsPm.h"     // TGDSpom0
#include "display/r_tree.h"    // TBlBodLTree_0
#include "foundation/SIGLIB.h" // DistDP
#include "pointlists/SezObj0.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace tarvo {

// Equality here is what the list's CbCompare calls equal, the same order that Setrid sorts by.
bool TAscToSez::TCbLess::operator()(const TCisloBoduKM& a, const TCisloBoduKM& b) const {
    return L->CbCompare(&a, &b) < 0;
}

TAscToSez::TAscToSez(TXyzObj0& Sez, TGDSpom0* Spom) : Fxyz(Sez), FSpom(Spom), FCisla(TCbLess{&Sez}) {}

TAscToSez::~TAscToSez() {
    ClearVstup();
}

// Staging

bool TAscToSez::AddInpBod(const TAscBodrs& Bod, int32_t Line) {
    TAscBodrs b = Bod;
    b.Idx = static_cast<int32_t>(FBodyM.size());
    // The input line is kept in ZapRef, where Setrid uses it to order equal numbers.
    b.Bo.ZapRef = Line;
    b.Bl_XY.clear();
    // Both tests come before the insert below, or every point would find itself. Of three equal
    // numbers the second and third are flagged, and DupMem grows by 2.
    const bool duplVstup = FCisla.contains(b.Bo.CbN);
    const bool duplSez = Fxyz.GetBod(b.Bo.CbN);
    if (duplVstup) {
        ++DupMem;
        b.Bo.BStatS |= bsDuplVstup;
    }
    if (duplSez) {
        ++DupSez;
        b.Bo.BStatS |= bsDuplSez;
    }
    // The pointer copied from the caller is dropped, so a staged point holds only a mark made for
    // it. A number already in the list gets no mark.
    b.SymbXY = nullptr;
    if (!duplSez && FSpom)
        b.SymbXY = FSpom->AddPunkt(b.Bo.XY, 4, 0.7, std::numbers::pi / 4, 13, 0, 0, 0);
    FCisla.insert(b.Bo.CbN);
    FBodyM.push_back(std::move(b));
    return true;
}

// Returns -1 for an empty text, which GetKod turns back into an empty string. Equal texts are
// stored again, not shared.
int32_t TAscToSez::AddKod(const std::string& Text) {
    if (Text.empty())
        return -1;
    FMKody.push_back(Text);
    return static_cast<int32_t>(FMKody.size()) - 1;
}

std::string TAscToSez::GetKod(int32_t Index) const {
    return Index >= 0 && size_t(Index) < FMKody.size() ? FMKody[size_t(Index)] : std::string();
}

// The lines must leave FSpom before the table is emptied, as their pointers are kept nowhere else.
void TAscToSez::ClearBlizke() {
    for (TAscBodrs& b : FBlBodyM)
        if (FSpom && b.SymbXY)
            FSpom->DelElem_(b.SymbXY);
    FBlBodyM.clear();
    for (TAscBodrs& b : FBodyM)
        b.Bl_XY.clear();
}

// The number table stays untouched; readers empty it separately with Clear1012.
void TAscToSez::ClearVstup() {
    ClearBlizke();
    for (TAscBodrs& b : FBodyM)
        if (FSpom && b.SymbXY)
            FSpom->DelElem_(b.SymbXY);
    FBodyM.clear();
    FCisla.clear();
    FMKody.clear();
    serr.clear();
    ChybneRadky.clear();
    ErrCB = ErrRad = DupMem = DupSez = 0;
}

void TAscToSez::Setrid() {
    std::stable_sort(FBodyM.begin(), FBodyM.end(), [this](const TAscBodrs& a, const TAscBodrs& b) {
        const CompareType c = Fxyz.CbCompare(&a.Bo.CbN, &b.Bo.CbN);
        return c != 0 ? c < 0 : a.Bo.ZapRef < b.Bo.ZapRef;
    });
}

std::string TAscToSez::Statistika() const {
    return platform::Format("Počet bodů:%d  Chybné řádky:%d  Nenumerické číslo:%d Duplicitní číslo seznam:%d "
                            "Duplicitní číslo vstup:%d",
                            {int32_t(FBodyM.size()), ErrRad, ErrCB, DupSez, DupMem});
}

// Near points

int32_t TAscToSez::NajdiBlizke() {
    ClearBlizke();
    auto pridej = [this](size_t i, TAscBodrs n, uint8_t barva) {
        if (FSpom)
            n.SymbXY = FSpom->AddStraightL(n.Bo.XY, FBodyM[i].Bo.XY, barva, 0, 1, 3, 1, 1, 1.0, 1.5, 13, 13);
        // The index is noted before the push, so it is the place that n is about to take.
        FBodyM[i].Bl_XY.push_back(static_cast<int32_t>(FBlBodyM.size()));
        FBlBodyM.push_back(std::move(n));
    };
    TGDSourceS* gds = Fxyz.SezGds();
    if (Volby.BlizkeSeznam && gds && gds->BlObj) {
        // The diagonal of a square with side FRtol. A list point of the same number closer than
        // this counts as the staged point itself and is not reported.
        const double diag = Fxyz.XYZData()->FRtol * std::numbers::sqrt2;
        for (size_t i = 0; i < FBodyM.size(); ++i) {
            const TDSezRec_2& s = FBodyM[i].Bo;
            if (Fxyz.BlizkeBodyXYobr(s.XY, Volby.BlizkeSezTol, true) < 0)
                continue;
            // The candidates are copied first: loading a list point may search again.
            const TBlizkeGds kand = *gds->BlObj;
            for (int32_t k = 0; k < kand.nBlizObj; ++k) {
                if (!Fxyz.GetBod(kand.BlizkeObj[size_t(k)].o.Data.cbN()))
                    continue;
                TAscBodrs n;
                // The point just found is copied at once, because the next search may replace
                // ActBod.
                n.Bo = Fxyz.XYZData()->ActBod->FBod();
                n.XStat = 1;
                n.odch = DistDP(n.Bo.XY, s.XY);
                if (n.Bo.CbN == s.CbN && n.odch < diag)
                    continue;
                if (Volby.BlizkeVfk && !(n.Bo.BStatS & bsVfk))
                    continue;
                pridej(i, std::move(n), 11);
            }
        }
    }
    if (Volby.BlizkeVstup && !FBodyM.empty()) {
        const TXyzData0& d = *Fxyz.XYZData();
        std::vector<TLPoint> lp(FBodyM.size());
        for (size_t i = 0; i < FBodyM.size(); ++i)
            lp[i] = d.DP_LP(FBodyM[i].Bo.XY);
        // Ids in the tree are index + 1, in this callback and in the branches alike, so id - 1
        // leads back into FBodyM.
        TBlBodLTree_0 strom({}, [&lp](int32_t Index, TRtBodL& r) {
            r.id = Index + 1;
            r.p1 = lp[size_t(Index)];
        });
        std::vector<TBranch> e(lp.size());
        for (size_t i = 0; i < lp.size(); ++i)
            e[i] = {{lp[i].X, lp[i].Y, lp[i].X, lp[i].Y}, int32_t(i) + 1};
        strom.RT().RTreeLoad(std::move(e));
        // The tolerance goes through the same list data as the points in lp, so that both are in
        // the same integer units.
        const int32_t t = d.ToLong(Volby.BlizkeVstupTol);
        for (size_t i = 0; i < FBodyM.size(); ++i) {
            if (strom.BlizkeBody(int32_t(i), t) == 0)
                continue;
            const std::vector<int32_t> ids = strom.bli();
            for (int32_t id : ids) {
                TAscBodrs n;
                n.Bo = FBodyM[size_t(id - 1)].Bo;
                n.XStat = 2;
                n.odch = DistDP(n.Bo.XY, FBodyM[i].Bo.XY);
                pridej(i, std::move(n), 14);
            }
        }
    }
    return static_cast<int32_t>(
        std::count_if(FBodyM.begin(), FBodyM.end(), [](const TAscBodrs& b) { return !b.Bl_XY.empty(); }));
}

// The 10-to-12-digit table

void TAscToSez::Clear1012() {
    Fs1012.fill(0);
    Fi1012.clear();
    FOznaceno.reset();
}

// Notes which parts 10..99 occur, for two list types only; Priprav1012 turns the notes into
// entries.
void TAscToSez::Oznac1012(const TDSezRec_2& Bod) {
    if (Fxyz.SezTyp() != ss_xxx && Fxyz.SezTyp() != ss_qyd)
        return;
    const int32_t k = Fxyz.GetKat(Bod.CbN);
    if (k >= 10 && k <= 99)
        FOznaceno.set(size_t(k));
}

bool TAscToSez::Priprav1012() {
    for (int32_t k = 10; k <= 99; ++k)
        if (FOznaceno.test(size_t(k))) {
            // The default is ten times the part: 23 becomes 230, until the side file or Set1012
            // says otherwise.
            Fs1012[size_t(k)] = k * 10;
            Fi1012.push_back(k);
        }
    if (Fi1012.empty())
        return false;
    Nacti1012();
    return true;
}

std::string TAscToSez::Soubor1012() const {
    return platform::ChangeFileExt(Fxyz.FileName(), ".102");
}

namespace {
std::string AscOrez(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
bool AscCeleCislo(const std::string& s, int32_t& v) {
    // At most nine characters keep the value below 2147483647, so std::stoi cannot overflow. On
    // false v is left alone.
    if (s.empty() || s.size() > 9)
        return false;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size())
        return false;
    for (size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9')
            return false;
    v = std::stoi(s);
    return true;
}
} // namespace

// Reads lines such as "23=1230;text", which gives part 23 the value 1230. Malformed or
// out-of-range lines are skipped, and without a file the table stays as it was.
void TAscToSez::Nacti1012() {
    std::ifstream f(Soubor1012(), std::ios::binary);
    std::string line;
    while (f && std::getline(f, line)) {
        line = AscOrez(line);
        if (line.empty() || line[0] == ';')
            continue;
        line = AscOrez(line.substr(0, line.find(';')));
        const size_t eq = line.find('=');
        int32_t o = 0, n = 0;
        if (eq == std::string::npos || !AscCeleCislo(AscOrez(line.substr(0, eq)), o) ||
            !AscCeleCislo(AscOrez(line.substr(eq + 1)), n))
            continue;
        if (o < 10 || o > 99 || n < 100 || n > 9990 || n % 10 != 0)
            continue;
        // Zero means no entry yet, so a part enters Fi1012 once, while a later line for it
        // replaces the value.
        if (Fs1012[size_t(o)] == 0)
            Fi1012.push_back(o);
        Fs1012[size_t(o)] = n;
    }
}

bool TAscToSez::Set1012(int32_t Old, int32_t New) {
    if (Old < 10 || Old > 99 || New < 10 || New > 9990 || New % 10 != 0)
        return false;
    if (Fs1012[size_t(Old)] == 0)
        Fi1012.push_back(Old);
    Fs1012[size_t(Old)] = New;
    return true;
}

void TAscToSez::Uloz1012() const {
    // The heading starts with a semicolon, so Nacti1012 skips it as a remark.
    std::string s = ";10>12\r\n";
    for (int32_t k : Fi1012)
        s += platform::Format("%d=%d", {k, Fs1012[size_t(k)]}) + "\r\n";
    platform::WriteFileAtomic(Soubor1012(), s);
}

} // namespace tarvo
