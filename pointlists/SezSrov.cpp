/*
 * Pairs points of two coordinate lists and keeps the result as records that the table rows, the
 * ticks and the report read back by number. A comparison starts a new record file, runs one of two
 * searches that append through a single method, then sorts by deviation. A record carries copies
 * of both points' coordinates, quality codes and numbers, so differences are worked out from it
 * without reading the lists again. The lists must still outlive the object, because they decide
 * which coordinates apply and how numbers are compared and printed. Sorting moves records, so a
 * pair number holds only until the next sort or comparison.
 */
#include "pointlists/SezSrov.h"

#include "display/DgData.h" // GdsHandle
#include "display/DGData_S.h"
#include "display/r_tree.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Records.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

// A height with this value counts as missing, see MaVysku.
constexpr double Nedef = -2147483647.0;

// The record number travels with the point because skipped deletions shift the vector: with record
// 2 deleted, record 3 sits at index 1.
struct TBodSez {
    int32_t Id = 0; // record number, from 1
    TDSezRec_2 B;
};

// The points of a list in record order, deleted ones left out.
std::vector<TBodSez> Body(TXyzObj0& s) {
    std::vector<TBodSez> v;
    TXyzData0* x = s.XYZData();
    // The record walk leaves the list's current point to itself and is used for every type but
    // tse_Gsez; a list without data also falls through to the cursor.
    if (x && x->TypSez != tse_Gsez) {
        TLSezRec_2 l;
        TDSezRec_2 b;
        std::string note;
        for (int32_t i = 1, n = x->GetCount(); i <= n; ++i)
            if (x->ReadBod(l, b, note, i) && !JeSmazany(b.RTyp))
                v.push_back({i, b});
        return v;
    }
    // A list without a record walk goes through its cursor.
    for (s.First(); !s.Eof(); s.Next())
        v.push_back({s.DIndex(), s.XYZData()->ActBod->FBod()});
    return v;
}

// The coordinates a point is compared by: the position ones where the list keeps them and the point's
// position quality code is set, else the image ones.
TDPoint Xy(const TXyzObj0& s, const TDSezRec_2& b) {
    // The choice is made point by point, so one list can supply both kinds: K_P = 3 takes XYpol,
    // K_P = -3 or 0 takes XY.
    return s.JeXY_2() && b.KK.K_P > 0 ? b.XYpol : b.XY;
}
// Same test as in Xy, so that a point's height and position come from the same set of coordinates.
double Z(const TXyzObj0& s, const TDSezRec_2& b) {
    return s.JeXY_2() && b.KK.K_P > 0 ? b.Zpol : b.Z;
}

uint32_t Zdroj(const TXyzObj0& s) {
    return s.SezGds() ? s.SezGds()->GdsHandle() : 0;
}

// Fills one half of a pair. Both positions and the quality code are stored, because XyOf repeats
// the choice between them later from this copy alone.
void Pul(TObjSelectZ& h, uint32_t source, int32_t id, const TDSezRec_2& b, double z) {
    h.S.Source = source;
    // Record numbers run from 1, the stored identifier from 0: record 5 is kept as 4.
    h.S.Data.IDO4 = id - 1;
    h.S.Data.P[0] = b.XY;
    h.S.Data.P[1] = b.XYpol;
    h.S.Data.KK = b.KK;
    h.S.Data.SetCbN(b.CbN);
    h.Z = z;
}

// Zero counts as missing too, so a point lying exactly at height 0 is treated as one without a
// height.
bool MaVysku(double z) {
    return z != 0 && z != Nedef;
}

// A stored half's comparison coordinates (see Xy).
TDPoint XyOf(const TXyzObj0& s, const TObjIdent2& d) {
    // Must follow the same rule as Xy; otherwise the printed differences would belong to other
    // coordinates than those the search by position used.
    return s.JeXY_2() && d.KK.K_P > 0 ? d.P[1] : d.P[0];
}

} // namespace

// The shorter list drives the searches, so the caller's order may be swapped: lists of 200 and 50
// points make the second one Se1.
TSezSrov::TSezSrov(TXyzObj0& S1, TXyzObj0& S2) : Sez1(&S1), Sez2(&S2) {
    Des_Mist = std::max(S1.DesMist, S2.DesMist);
    const bool prvni = S1.Count() < S2.Count();
    Se1 = prvni ? &S1 : &S2;
    Se2 = prvni ? &S2 : &S1;
    // Two list objects over the same drawing count as one list; two lists without any drawing do
    // not.
    JedenSez = &S1 == &S2 || (S1.SezGds() && S1.SezGds() == S2.SezGds());
    // An empty file from the start lets Count return 0 before the first comparison.
    Fc = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TSezSrovRec)), styBuffered);
}

// Defined here because the header only forward-declares TFile_Rec, and unique_ptr needs the
// complete type to delete it.
TSezSrov::~TSezSrov() = default;

int32_t TSezSrov::Count() const {
    return Fc->NumRec();
}

// Returns a copy; a change to it reaches the file only through a write such as the one in SetOk.
TSezSrovRec TSezSrov::Pair(int32_t I) const {
    TSezSrovRec r;
    Fc->ReadRecNum(r, I);
    return r;
}

void TSezSrov::SetOk(int32_t I, bool Ok) {
    TSezSrovRec r = Pair(I);
    if (r.ok == Ok)
        return;
    r.ok = Ok;
    Fc->WriteRecNum(&r, I);
}

void TSezSrov::VseOk(bool Ok) {
    for (int32_t i = 1; i <= Count(); ++i)
        SetOk(i, Ok);
}

// Reports the 1st, 1001st, 2001st step and so on, so a long run is not slowed by a text for each
// point.
void TSezSrov::Krok(const char* Fmt, int32_t I, int32_t N) const {
    if (Status && I % 1000 == 1)
        Status(Format(Fmt, {I, N}));
}

// The first half must come from Se1 and the second from Se2, since sorting and printing apply each
// list's own rules to its half. New pairs start ticked.
void TSezSrov::Pridej(int32_t Id1, const TDSezRec_2& B1, int32_t Id2, const TDSezRec_2& B2, float D, float DZ,
                      double Z1, double Z2) {
    TSezSrovRec r;
    Pul(r.S1, Zdroj(*Se1), Id1, B1, Z1);
    Pul(r.S2, Zdroj(*Se2), Id2, B2, Z2);
    r.d = D;
    r.dZ = DZ;
    r.ok = true;
    Fc->AddRec(&r);
}

void TSezSrov::Porovnej(const TSrovPodminky& P) {
    // Stored before the search, which reads the height conditions from here; the header, rows and
    // report later take the mode from here as well.
    Podminky = P;
    // A new file drops the earlier pairs together with their ticks.
    Fc = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TSezSrovRec)), styBuffered);
    if (P.Rezim == TSrovRezim::Cisla)
        PodleCisel();
    else
        PodlePolohy(P.Rezim == TSrovRezim::Poloha ? P.Radius : P.GadRadius, P.Rezim == TSrovRezim::Gad);
    Setrid(false);
    if (Status)
        Status(Format("Nalezeno %d", {Count()}));
}

// One lookup in list 2 for each point of list 1, so a point of list 1 gets at most one pair.
void TSezSrov::PodleCisel() {
    const std::vector<TBodSez> body = Body(*Se1);
    const bool stejne = Se1->SezTyp() == Se2->SezTyp();
    for (size_t k = 0; k < body.size(); ++k) {
        Krok("Hledám.. %d/%d", int32_t(k + 1), int32_t(body.size()));
        const TDSezRec_2& b1 = body[k].B;
        // A number of the other form is looked up in the form of list 2.
        const TCisloBoduKM cb = stejne ? b1.CbN : Se2->ToCislo(Se1->ToCisloK(b1.CbN));
        // A successful lookup makes the found point current in list 2; its data and index below
        // are read from there, before the next lookup moves it.
        if (!Se2->GetBod(cb))
            continue;
        const TDSezRec_2 b2 = Se2->XYZData()->ActBod->FBod();
        const double d = std::hypot(b2.XY.X - b1.XY.X, b2.XY.Y - b1.XY.Y);
        Pridej(body[k].Id, b1, Se2->DIndex(), b2, float(d), 0, 0, 0);
    }
}

// List 2 in an R-tree of point boxes in list 1's stored units; one box query around each point of list 1.
void TSezSrov::PodlePolohy(double R, bool Gad) {
    // List 1's converter serves both lists, so the tree and the queries share one integer unit
    // even if list 2 is stored with another rounding.
    TXyzData0& u = *Se1->XYZData();
    const std::vector<TBodSez> druhe = Body(*Se2);
    std::vector<TBranch> entries;
    entries.reserve(druhe.size());
    for (size_t k = 0; k < druhe.size(); ++k) {
        Krok("Index.. %d/%d", int32_t(k + 1), int32_t(druhe.size()));
        const TLPoint l = u.DP_LP(Xy(*Se2, druhe[k].B));
        // A point becomes a box of zero size. Its identifier is the index in druhe plus 1, undone
        // when the hits are read.
        entries.push_back({{l.X, l.Y, l.X, l.Y}, int32_t(k + 1)});
    }
    TRTree tree;
    tree.RTreeLoad(std::move(entries));
    const int32_t r = u.ToLong(R);
    const std::vector<TBodSez> prvni = JedenSez ? druhe : Body(*Se1);
    for (size_t k = 0; k < prvni.size(); ++k) {
        Krok("Hledám.. %d/%d", int32_t(k + 1), int32_t(prvni.size()));
        const TBodSez& p1 = prvni[k];
        const TDPoint xy1 = Xy(*Se1, p1.B);
        const double z1 = Z(*Se1, p1.B);
        const TLPoint l = u.DP_LP(xy1);
        std::vector<int32_t> found;
        // The query box is a square, so hits need the exact distance test below: with a radius of
        // 0.23 a corner lies about 0.325 away.
        tree.RTreeSearch(tree.Root, {l.X - r, l.Y - r, l.X + r, l.Y + r}, [&found](int32_t id) {
            found.push_back(id);
            return true;
        });
        // Puts the hits in list 2's record order, so the order of adding does not depend on the
        // tree's layout.
        std::sort(found.begin(), found.end());
        for (int32_t id : found) {
            const TBodSez& p2 = druhe[size_t(id - 1)];
            // Within one list every point finds itself at distance 0; that hit is dropped by
            // record number, while another point at the same place still pairs.
            if (JedenSez && p2.Id == p1.Id)
                continue;
            const TDPoint xy2 = Xy(*Se2, p2.B);
            const double z2 = Z(*Se2, p2.B);
            // Plain position mode needs only the distance, and a point exactly at the radius is
            // accepted. Heights are stored as 0.
            if (!Gad) {
                const double d = std::hypot(xy2.X - xy1.X, xy2.Y - xy1.Y);
                if (d <= R)
                    Pridej(p1.Id, p1.B, p2.Id, p2.B, float(d), 0, 0, 0);
                continue;
            }
            // One list with itself: the measured points (ZPMZ above 50000) against the original ones.
            if (JedenSez && !(p1.B.CbN.c15().Zpmz() <= 50000 && p2.B.CbN.c15().Zpmz() > 50000))
                continue;
            // With this condition on, both points need a height, since a difference against a
            // missing one would mean nothing.
            if (Podminky.GadVyska && !(MaVysku(z1) && MaVysku(z2)))
                continue;
            const float dz = float(z2 - z1);
            // The limit is inclusive and works in both directions: at 0.33, differences of 0.30
            // and -0.30 stay and 0.40 is dropped.
            if (Podminky.GadOdchylkaZ && std::fabs(dz) > Podminky.GadOdchylka)
                continue;
            const float d = float(std::hypot(xy2.X - xy1.X, xy2.Y - xy1.Y));
            if (d > R)
                continue;
            Pridej(p1.Id, p1.B, p2.Id, p2.B, d, dz, z1, z2);
        }
    }
}

// Reorders the file itself, so ticks move with their pairs but pair numbers held by a caller go
// stale.
void TSezSrov::Setrid(bool DleCisel) {
    TXyzObj0& s1 = *Se1;
    TXyzObj0& s2 = *Se2;
    // The 12-digit key: the territory part, the sketch and the point; the 15-digit key: the territory,
    // the ZPMZ and the point.
    auto klic = [](const TXyzObj0& s, const TCisloBoduKM& a, const TCisloBoduKM& b) -> CompareType {
        if (s.SezTyp() != ss_qy15)
            return CompareObjOrStock().CompCb3(&a.Raw[4], &b.Raw[4]);
        const TCisloBoduM m = a.c15(), n = b.c15();
        if (m.Kat != n.Kat)
            return m.Kat < n.Kat ? -1 : 1;
        if (m.Zpmz() != n.Zpmz())
            return m.Zpmz() < n.Zpmz() ? -1 : 1;
        return m.vcb < n.vcb ? -1 : m.vcb > n.vcb ? 1 : 0;
    };
    // The records are packed, so they are copied out of the sort's raw memory instead of being
    // read through a possibly misaligned pointer.
    Fc->Sort(TSortComp([&](const void* p1, const void* p2) -> CompareType {
        TSezSrovRec a, b;
        std::memcpy(&a, p1, sizeof a);
        std::memcpy(&b, p2, sizeof b);
        const TCisloBoduKM a1 = a.S1.S.Data.cbN(), b1 = b.S1.S.Data.cbN();
        const CompareType dd = a.d < b.d ? -1 : a.d > b.d ? 1 : 0;
        // Take pairs (point 7, d 0.05), (7, 0.02) and (3, 0.10). By deviation they come as 7/0.02,
        // 7/0.05, 3/0.10; by number as 3/0.10, 7/0.02, 7/0.05.
        if (!DleCisel)
            return dd != 0 ? dd : s1.CbCompare(&a1, &b1);
        if (const CompareType c = klic(s1, a1, b1))
            return c;
        if (dd != 0)
            return dd;
        return klic(s2, a.S2.S.Data.cbN(), b.S2.S.Data.cbN());
    }));
}

// Differences are list 2 minus list 1. From Y 100.00, X 200.00 to Y 100.03, X 199.96 gives dY =
// 0.03, dX = -0.04 and Sxy = 0.05.
void TSezSrov::Rozdily(const TSezSrovRec& R, double& dY, double& dX, double& Sxy) const {
    const TDPoint p1 = XyOf(*Se1, R.S1.S.Data), p2 = XyOf(*Se2, R.S2.S.Data);
    dY = p2.Y - p1.Y;
    dX = p2.X - p1.X;
    Sxy = std::hypot(dY, dX);
}

// The dZ column must appear under the same condition as in Radek, or headings and values drift
// apart.
std::string TSezSrov::Hlavicka() const {
    std::string h = "Uložit        1                            2                       dY     dX    Sxy";
    return Podminky.Rezim == TSrovRezim::Gad ? h + "    dZ" : h;
}

std::string TSezSrov::Radek(int32_t I) const {
    const TSezSrovRec r = Pair(I);
    double dy, dx, sxy;
    Rozdily(r, dy, dx, sxy);
    const std::string c1 = Se1->TiskCisBod(r.S1.S.Data.cbN()), c2 = Se2->TiskCisBod(r.S2.S.Data.cbN());
    const char* tick = r.ok ? "✓" : "x ";
    // Each Des_Mist fills the asterisk of the format after it, so it sets the decimals of the next
    // value.
    if (Podminky.Rezim == TSrovRezim::Gad)
        return Format("  %s   %s %s %5.*f %5.*f %5.*f %5.*f",
                      {tick, c1, c2, Des_Mist, dy, Des_Mist, dx, Des_Mist, sxy, Des_Mist, double(r.dZ)});
    return Format("  %s   %s %s %5.*f %5.*f %5.*f",
                  {tick, c1, c2, Des_Mist, dy, Des_Mist, dx, Des_Mist, sxy});
}

bool TSezSrov::VyberDoSs() {
    if (Se1->SezTyp() != ss_qy15)
        return false;
    for (int32_t i = 1; i <= Count(); ++i) {
        const TSezSrovRec r = Pair(i);
        // GetBod moves list 1's current point, whose index is then the row to select. A number no
        // longer found is passed over, and rows selected earlier stay selected.
        if (r.ok && Se1->GetBod(r.S1.S.Data.cbN()))
            Se1->SetSelectRow(Se1->DIndex(), true);
    }
    return true;
}

std::string TSezSrov::NavrhZpravy() const {
    return platform::ChangeFileExt(Se1->FileName(), "") + "_dif.txt";
}

void TSezSrov::Uloz(const std::string& FileName) const {
    const bool gad = Podminky.Rezim == TSrovRezim::Gad;
    const bool m1 = Se1->SezTyp() == ss_qy15, m2 = Se2->SezTyp() == ss_qy15;
    const int32_t dm = Des_Mist;
    // Collected once so that all tables of the report number the same pairs alike.
    std::vector<TSezSrovRec> ticked;
    for (int32_t i = 1; i <= Count(); ++i)
        if (const TSezSrovRec r = Pair(i); r.ok)
            ticked.push_back(r);
    std::string mode;
    switch (Podminky.Rezim) {
    case TSrovRezim::Cisla:
        mode = "podle čísel bodů           ";
        break;
    case TSrovRezim::Poloha:
        mode = Format("podle polohy (d=%0.2f)     ", {Podminky.Radius});
        break;
    case TSrovRezim::Gad:
        mode = Format("podle polohy (dXY=%0.2f)", {Podminky.GadRadius});
        if (Podminky.GadOdchylkaZ)
            mode += Format(" a výšky (dZ=%0.2f)", {Podminky.GadOdchylka});
        break;
    }
    // The rule grows by three dashes for each 15-digit list, as the heading line does with its
    // spaces.
    const std::string rule = std::string("--------") + (m1 ? "---" : "") +
                             (gad ? "-------------" : " ------------") + (m2 ? "---" : "") +
                             (gad ? "---------------------------------" : "--------------------------");
    const std::string rule77(77, '-');
    WriteTextFile(FileName, [&](TxFile& f) {
        f.Writeln("Porovnání seznamů souřadnic " + mode);
        f.Writeln(DateTimeToStr(LocalNow(), RecordsCtx().UserFormatSettings));
        f.Writeln("1: " + Se1->FileName());
        f.Writeln("2: " + Se2->FileName());
        f.Writeln(std::string("       1") + (m1 ? "   " : "") + "            2" + (m2 ? "   " : "") +
                  (gad ? "        dY     dX    Sxy     dZ" : "        dY     dX    Sxy"));
        f.Writeln(rule);
        for (const TSezSrovRec& r : ticked) {
            double dy, dx, sxy;
            Rozdily(r, dy, dx, sxy);
            const std::string c1 = Se1->TiskCisBod(r.S1.S.Data.cbN()),
                              c2 = Se2->TiskCisBod(r.S2.S.Data.cbN());
            f.Writeln(gad ? Format("%s %s %6.*f %6.*f %6.*f %6.*f",
                                   {c1, c2, dm, dy, dm, dx, dm, sxy, dm, double(r.dZ)})
                          : Format("%s %s %6.*f %6.*f %6.*f", {c1, c2, dm, dy, dm, dx, dm, sxy}));
        }
        f.Writeln(rule);
        // Leaves only the writing callback; the reports of the other two modes end after the table
        // of pairs.
        if (!gad)
            return;
        const auto label = [](size_t i) { return Format("%7d", {int32_t(i + 1)}); };
        f.Writeln("");
        f.Writeln("Protokol ověření homogenity GAD DTM (měření identických bodů)");
        f.Writeln(rule77);
        f.Writeln("dvojice   y(pův)    x(pův)     z(pův)  čb(měř)   y(měř)    x(meř)     z(měř)");
        f.Writeln(rule77);
        for (size_t i = 0; i < ticked.size(); ++i) {
            const TSezSrovRec& r = ticked[i];
            std::string cb = Se1->TiskCisBod(r.S1.S.Data.cbN());
            // Shortens the printed number to its last four characters and strips leading zeros: an
            // ending 0012 becomes 12. The size test keeps the unsigned subtraction from wrapping,
            // and an ending 0000 becomes empty.
            cb = cb.substr(cb.size() > 4 ? cb.size() - 4 : 0);
            cb.erase(0, std::min(cb.find_first_not_of('0'), cb.size()));
            const TDPoint p1 = XyOf(*Se1, r.S1.S.Data), p2 = XyOf(*Se2, r.S2.S.Data);
            f.Writeln(Format("%s  %6.*f %6.*f  %6.*f     %4s  %6.*f %6.*f  %6.*f",
                             {label(i), dm, p2.Y, dm, p2.X, dm, r.S2.Z, cb, dm, p1.Y, dm, p1.X, dm, r.S1.Z}));
        }
        double sx = 0, sy = 0, sxy2 = 0, sz = 0;
        f.Writeln(rule77);
        f.Writeln("Rozdíly souřadnic (pův)-(měř)");
        f.Writeln(rule77);
        f.Writeln("dvojice   delta(y) delta(x) poloh.odchylka delta(p) < 0.239m pro 3.tř.př.");
        for (size_t i = 0; i < ticked.size(); ++i) {
            double dy, dx, sxy;
            Rozdily(ticked[i], dy, dx, sxy);
            // Sums of squares, built from unrounded differences.
            sx += dx * dx, sy += dy * dy, sxy2 += sxy * sxy;
            // The limit is tested on the unrounded value, so with two decimals 0.2389 prints as
            // 0.24 and still passes.
            f.Writeln(Format("%s  %6.*f    %6.*f    %6.*f", {label(i), dm, dy, dm, dx, dm, sxy}) +
                      (sxy >= 0.239 ? "                  nesplněno" : ""));
        }
        const double n = double(ticked.size());
        // Root of the mean square, with 0 for a report without ticked pairs instead of a division
        // by zero. Values 0.03 and 0.04 give the root of 0.0025 / 2, about 0.035.
        const auto mean = [n](double s) { return n > 0 ? std::sqrt(s / n) : 0.0; };
        f.Writeln(rule77);
        f.Writeln("Kritérium přesnosti souřadnic pro 3.tř.př.: sigma(xy) = 0.14m");
        f.Writeln(rule77);
        f.Writeln("směrodatné odchylky souřadnic pro měření o stejné přesnosti (k=2): " +
                  Format("Sx=%6.3f, Sy=%6.3f", {mean(sx), mean(sy)}));
        f.Writeln("výběrová směrodatná souřadnicová odchylka pro měření o stejné přesnosti: " +
                  Format("Sxy=%6.3f", {mean(sxy2)}));
        f.Writeln(rule77);
        f.Writeln("Rozdíly výšek (pův)-(měř)");
        f.Writeln(rule77);
        f.Writeln("dvojice  delta(H) < 0.241m pro zp.povrch a vyšší přesnost < 0.34m pro zp.povrch a "
                  "shod.přesnost");
        for (size_t i = 0; i < ticked.size(); ++i) {
            const double dz = ticked[i].dZ;
            sz += dz * dz;
            std::string line = Format("%s  %7.*f", {label(i), dm, dz});
            // The two limits are tested separately: 0.30 gets the first mark only, 0.35 both. The
            // second mark's padding counts on the first being there, which the higher limit
            // guarantees.
            if (std::fabs(dz) >= 0.241)
                line += "   nesplněno";
            if (std::fabs(dz) >= 0.34)
                line += "                               nesplněno";
            f.Writeln(line);
        }
        f.Writeln(rule77);
        f.Writeln("Kritérium přesnosti výšek pro 3.tř.př.: sigma(H) = 0.12m pro zpev.povrch (0.36m pro "
                  "nezp.povrch)");
        f.Writeln(rule77);
        f.Writeln("výběrová směrodatná výšková odchylka pro měření o stejné přesnosti (k=2): " +
                  Format("Sh=%6.3f", {mean(sz)}));
    });
}

} // namespace tarvo
