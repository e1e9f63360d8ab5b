/*
 * Builds a path graph of the drawing's lines and keeps in FUzly the places where at least three
 * path ends meet. NajdiUzly fills FUzly together with two streams: MNode holds the path ends,
 * grouped by node, and Mcesty the paths they refer to. A node stores only its point and a range of
 * MNode records, so Prvky and OznacVse go back through ZaCestou to reach the elements. NajdiUzly
 * therefore has to run first, and node indexes taken before another run no longer apply. Nastav
 * writes one vertex bit through the store, while ExportDgn needs just the node points.
 */
#include "geomplan/LyxUzly.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "foundation/DAGeom.h"   // StaniceniOdsazeni
#include "foundation/DCisBod.h"  // CisloBoduToStr
#include "foundation/DClasses.h" // TEBits
#include "foundation/DMath.h"    // SetRoundType, MathCtx
#include "foundation/DStream.h"  // TEMemoryStream
#include "platform/Exception.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hrana.h" // TCestaRec, THranaTop, TUzelHrRec
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr int32_t MaxPrvku = 63;
constexpr uint32_t CestaBit21 = 1u << 21, CestaBit22 = 1u << 22;
constexpr double Shoda = 0.00005; // two edge ends are one point

std::unique_ptr<platform::TStream> NovyProud() {
    return std::make_unique<TEMemoryStream>("", platform::fmCreate);
}

int32_t PocetZaznamu(platform::TStream& s) {
    return int32_t(s.Size() / int64_t(sizeof(TUzelHrRec)));
}

TUzelHrRec Zaznam(platform::TStream& s, int32_t i) {
    TUzelHrRec r;
    s.Seek(int64_t(i) * int64_t(sizeof r), platform::TSeekOrigin::soBeginning);
    s.ReadBuffer(&r, int32_t(sizeof r));
    return r;
}

// Walks the distance del from the end in direction sme, an angle in radians measured from the X
// axis: from (0, 0) with del 10 and sme 0 it gives (10, 0).
TDPoint Daleky(const THrEndP& e) {
    return {e.xy.X + e.del * std::cos(e.sme), e.xy.Y + e.del * std::sin(e.sme)};
}

// The offset of the common point of two edges from the line through their far points; 0 without one.
double Odsazeni(const THrDesc& a, const THrDesc& b) {
    // The shared point may be either end of either edge, so the four pairings are tried and the
    // first match decides.
    for (const THrEndP* ea : {&a.P1, &a.P2})
        for (const THrEndP* eb : {&b.P1, &b.P2}) {
            if (DistDP(ea->xy, eb->xy) > Shoda)
                continue;
            const TDPoint fa = Daleky(*ea), fb = Daleky(*eb);
            // Coinciding far points define no line to measure the offset from.
            if (DistDP(fa, fb) == 0)
                return 0;
            double o = 0, s = 0, l = 0;
            StaniceniOdsazeni(fa, fb, ea->xy, o, s, l);
            return o;
        }
    return 0;
}

} // namespace

// SetRoundType has to come before the tolerance is read, because CurRTolDiag belongs to the
// rounding kind set in the shared math context. FTol keeps a copy, so a later change of that
// context does not alter this object's tolerance.
TLyxUzly::TLyxUzly(TGdsPoly& g, int32_t typ) : G(g), FTyp(typ), MNode(NovyProud()), Mcesty(NovyProud()) {
    SetRoundType(R().RoundType());
    FTol = MathCtx().CurRTolDiag;
}

// Defined here because the header only forward-declares TStream, and destroying the unique_ptr
// members needs the complete type.
TLyxUzly::~TLyxUzly() = default;

TAbstractRepos& TLyxUzly::R() const {
    return *G.Repos();
}

uint8_t TLyxUzly::Bit() const {
    return FTyp == 1 ? 64 : FTyp == 2 ? 32 : 0;
}

uint8_t TLyxUzly::Bit1() const {
    return FTyp == 1 ? 32 : FTyp == 2 ? 64 : 0;
}

std::string TLyxUzly::Dotaz() const {
    if (FTyp == 1)
        return "Zrušit současné nastavení\rbodů pro dily GP?";
    if (FTyp == 2)
        return "Zrušit současné nastavení\rbodů neexportovaných do VFK?";
    return {};
}

std::string TLyxUzly::Legenda() const {
    return FTyp == 1 ? "* = neexportuj do VFK" : FTyp == 2 ? "* = bod pro díly GP" : std::string();
}

// Clears only the edited bit and leaves the others: in kind 1 a vertex with 96 (64 + 32) keeps 32.
// Vertices without the bit are not written.
void TLyxUzly::ZrusBity() {
    const uint8_t bit = Bit();
    if (bit == 0)
        return;
    R().ModifyAllElem(NoLimits(), true, [bit](TAbstractRepos&, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        for (int32_t i = 0, n = el.nVertex(); i < n; ++i)
            if (const uint8_t g = el.GetGeom(i); g & bit)
                el.SetGeom(i, uint8_t(g & ~bit));
    }, TElem_Set().set(), Levels1To127());
}

// The sign of Hrana tells which end of the path lies at the node, and its absolute value is the
// path's number in Mcesty. On success the store's wSt stands on the path's element, so callers
// must use wSt.ActObj before the next call moves it. On false the record has to be skipped.
bool TLyxUzly::ZaCestou(int32_t rec, TCestaRec& c, int32_t& hrana) {
    hrana = Zaznam(*MNode, rec).Hrana;
    return ReadCesta(*Mcesty, std::abs(hrana), c) && R().GotoElInd(c.ElInd, R().wSt);
}

void TLyxUzly::NajdiUzly(bool zrusit) {
    TAbstractRepos& r = R();
    FUzly.clear();
    const TUpdateBatch batch(r);
    if (zrusit)
        ZrusBity();
    // topo holds a bare pointer to this set, so bits must stay alive until Cesty has finished.
    std::unique_ptr<TEBits> bits = r.LFeaM ? r.LFeaM->CreateFBits() : std::make_unique<TEBits>();
    TDefTopoRec topo;
    topo.EBits = bits.get();
    if (r.LFeaM)
        r.LFeaM->SetFBitsLine(FTyp == 0 ? 3 : 4, 127, 0, &topo, 0);
    r.StartTopoF(topo, *bits);
    MNode = NovyProud();
    Mcesty = NovyProud();
    TEMemoryStream unused("", platform::fmCreate);
    int32_t nHran = 0, n2 = 0, nUzlu = 0;
    bool zpres = false;
    uint32_t ms = 0;
    r.Cesty(&topo, nHran, zpres, &unused, *MNode, *Mcesty, true, true, ms, n2, nUzlu);
    const int32_t n = PocetZaznamu(*MNode);
    // Takes one run of equal Uzel values at a time, so a node's records must be adjacent. With
    // Uzel 5, 5, 5, 8, 8 the first run becomes a node with Prvni 0 and Posledni 2, and the second
    // is passed over as it has only two ends. The node's point comes from the run's first record;
    // if that cannot be followed, the node is left out.
    for (int32_t i = 0; i < n;) {
        const int32_t uzel = Zaznam(*MNode, i).Uzel;
        int32_t k = i + 1;
        while (k < n && Zaznam(*MNode, k).Uzel == uzel)
            ++k;
        TCestaRec c;
        int32_t hrana = 0;
        if (k - i >= 3 && ZaCestou(i, c, hrana)) {
            THranaTop top;
            r.wSt.ActObj->ToHranaTop(c.ElInd, false, top);
            FUzly.push_back({hrana > 0 ? top.Dsc.P1.xy : top.Dsc.P2.xy, i, k - 1});
        }
        i = k;
    }
    // Going from the back keeps the indexes still to be visited valid after an erase.
    if (FTyp != 0)
        for (size_t i = FUzly.size(); i-- > 0;)
            if (!Rovny(FUzly[i]))
                FUzly.erase(FUzly.begin() + std::ptrdiff_t(i));
}

// Decides whether the node lies on a straight run. Edges with 0x0020 are split by pen weight into
// thin (below 2) and thick; the rest are only counted by their flags in k and l. A thick pair is
// measured first, and a thin pair counts only when there is no thick edge and k is 1.
bool TLyxUzly::Rovny(const TUzelKresby& u) {
    int32_t m = 0, j = 0, k = 0, l = 0;
    std::vector<THrDesc> tenke, silne;
    for (int32_t i = u.Prvni; i <= u.Posledni; ++i) {
        TCestaRec c;
        int32_t hrana = 0;
        if (!ZaCestou(i, c, hrana))
            continue;
        if ((c.StatH & CestaBit21) && (c.StatH & CestaBit22))
            ++m;
        const TElemObj& el = *R().wSt.ActObj;
        const uint16_t w2 = c.MskT.w2();
        if (w2 & 0x0020) {
            const uint8_t sila = el.GetLinePenW0();
            THranaTop top;
            el.ToHranaTop(c.ElInd, false, top);
            std::vector<THrDesc>& seznam = sila < 2 ? tenke : silne;
            // Only the first two edges of each group are kept, so a size of 2 means two or more.
            // In kind 1, j still counts the rest: weights 0, 1 and 3 give j = 3, and the node is
            // refused.
            if (seznam.size() < 2)
                seznam.push_back(top.Dsc);
            if (FTyp == 1 || sila > 1)
                ++j;
        } else {
            k += (w2 & 0x0040) ? 1 : 0;
            l += (w2 & 0x0100) ? 1 : 0;
        }
    }
    bool parTenkych = false;
    double odsazeni = 0;
    if (silne.size() == 2) {
        odsazeni = Odsazeni(silne[0], silne[1]);
    } else if (tenke.size() == 2 && silne.empty() && k == 1) {
        parTenkych = true;
        odsazeni = Odsazeni(tenke[0], tenke[1]);
    }
    if (FTyp == 1 && (j > 2 || l > 0))
        return false;
    // With no pair measured the offset is still 0, so m alone decides. For FTol 0.0071 the limit
    // is about 0.0100.
    return (m == 2 || parTenkych) && std::fabs(odsazeni) <= FTol * 1.41;
}

int32_t TLyxUzly::VrcholUzlu(const TElemObj& el, const TDPoint& p, double tol) {
    const int32_t n = el.nVertex();
    if (n < 1)
        return -1;
    if (DistDP(el.GetXY(0), p) <= tol)
        return 0;
    return DistDP(el.GetXY(n - 1), p) <= tol ? n - 1 : -1;
}

std::vector<TPrvekUzlu> TLyxUzly::Prvky(int32_t uzel, std::string& cb) {
    std::vector<TPrvekUzlu> prvky;
    cb.clear();
    bool prvni = true;
    const TUzelKresby& u = FUzly.at(size_t(uzel));
    for (int32_t i = u.Prvni; i <= u.Posledni && int32_t(prvky.size()) < MaxPrvku; ++i) {
        TCestaRec c;
        int32_t hrana = 0;
        if (!ZaCestou(i, c, hrana))
            continue;
        const TElemObj& el = *R().wSt.ActObj;
        TPrvekUzlu p;
        p.ElInd = c.ElInd;
        p.Idf = el.IdfEl();
        const int32_t v = VrcholUzlu(el, u.P, FTol * 1.2);
        p.MaVrchol = v >= 0;
        if (v >= 0) {
            // Only the first element with a vertex here supplies the number; if its bo is 0, cb
            // ends as the question marks.
            if (prvni) {
                const TCisloBoduK k = el.GetVeCbN(v);
                cb = k.c3.bo != 0 ? CisloBoduToStr(k.c3) : std::string();
                prvni = false;
            }
            const uint8_t g = el.GetGeom(v);
            p.Oznacen = Bit() != 0 && (g & Bit());
            p.Hvezda = Bit1() != 0 && (g & Bit1());
        }
        prvky.push_back(p);
    }
    if (cb.empty())
        cb = "?????";
    return prvky;
}

bool TLyxUzly::Nastav(int32_t uzel, int32_t elInd, bool on) {
    TAbstractRepos& r = R();
    if (Bit() == 0 || !r.GotoElInd(elInd, r.St))
        return false;
    TElemObj& el = *r.St.ActObj;
    const int32_t v = VrcholUzlu(el, FUzly.at(size_t(uzel)).P, FTol);
    if (v < 0)
        return false;
    const uint8_t g = el.GetGeom(v);
    const uint8_t ng = on ? uint8_t(g | Bit()) : uint8_t(g & ~Bit());
    // An unchanged bit causes no write to the store, yet the call still reports success.
    if (ng != g) {
        el.SetGeom(v, ng);
        el.Post();
    }
    return true;
}

void TLyxUzly::OznacVse(int32_t uzel, bool on) {
    if (FTyp != 1)
        return;
    TAbstractRepos& r = R();
    const TUzelKresby& u = FUzly.at(size_t(uzel));
    // The elements are collected before the first write, so the walk through wSt is over when
    // Nastav starts changing records. An element listed twice is harmless: the second call finds
    // the bit already as wanted.
    std::vector<int32_t> prvky;
    for (int32_t i = u.Prvni; i <= u.Posledni; ++i) {
        TCestaRec c;
        int32_t hrana = 0;
        if (ZaCestou(i, c, hrana))
            prvky.push_back(c.ElInd);
    }
    // Rewritten in place, so the lines keep their identities; in VFK editing a line taken from the exchange
    // file becomes a change there like any other edit of it.
    const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
    for (const int32_t n : prvky)
        Nastav(uzel, n, on);
}

int32_t TLyxUzly::ExportDgn(const std::string& dgnFile, const TBunka& b) {
    TDgnObj dgn(dgnFile, platform::fmOpenReadWrite | platform::fmShareDenyWrite, nullptr);
    dgn.SetCelLib(b.Knihovna);
    const uint16_t symb = TDgnObj::WriteSymbology(uint8_t(b.Barva), b.Sila, b.Styl);
    int32_t placed = 0;
    for (const TUzelKresby& u : FUzly) {
        // A missing library or cell ends the placing without an exception; the file is still
        // synchronised and the result is 0.
        if (!dgn.CelLib || !dgn.CelLib->GetCelName(b.Nazev, dgn.CelLib->ActCel))
            break;
        const TDPoint p = dgn.WorldToDP(u.P);
        int32_t ier = 0;
        dgn.PlaceCell2d(*dgn.CelLib, {int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))}, b.Velikost,
                        b.Velikost, 0, 0, uint8_t(b.Vrstva), symb, 0, ier);
        ++placed;
    }
    if (!dgn.SyncFile() || dgn.ErrWriteDgn)
        throw platform::Exception("Soubor " + dgnFile + " nelze zapsat");
    return placed;
}

} // namespace tarvo
