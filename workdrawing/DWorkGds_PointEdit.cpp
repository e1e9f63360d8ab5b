// Point changes of the coordinate list carried into the elements that use the point: the walk at the
// point, what each element kind writes, and the saving; beside them the point-number sets of the
// list's filter. An item lies on the point only when its stored integers equal the point's exactly.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Naznac.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes, AllElemTypes

#include "display/DMapType.h" // MezniOdchylka
#include "display/DgContext.h"
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB.h" // AzimDistLP
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Label.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// Bits of a pending point change.
constexpr uint32_t zmCeka = 0x0001;
// This bit lets the heights through in ZapisDoElementu. It also lies inside zmJenAtributy, so a
// change of height alone counts as a change of attributes.
constexpr uint32_t zmVyska = 0x0008;
constexpr uint32_t zmKK = 0x0010;
constexpr uint32_t zmCislo = 0x0040;
constexpr uint32_t zmVynucena = 0x0080;
constexpr uint32_t zmAtribut = 0x0300;
// A change counts as attributes only when it has some of these bits and none outside them. 0x0308
// qualifies; 0x0348 does not, because 0x0040 remains after masking.
constexpr uint32_t zmJenAtributy = 0x0708;
// The value is 0x0358. It leaves out zmCeka and zmVynucena, so masking a pending change with it
// keeps those two control bits away from the item writes.
constexpr uint32_t zmVse = zmVyska | zmKK | zmCislo | zmAtribut; // a complete replacement

// The box only preselects elements by their limits; whether an item is on the point is decided
// afterwards by the exact test of the walk's callback.
constexpr double Tolerance = 20;    // drawing units around the point an element must reach
constexpr uint32_t esVybrany = 0x2; // bit of the element's state word

const TElem_Set& TypyPosunu() {
    static const TElem_Set s = ElemTypes({6, 33, 108, 109, 110, 111, 112, 113, 115, 117, 119, 120, 121, 125});
    return s;
}
const TElem_Set& TypyCisla() {
    static const TElem_Set s = ElemTypes({6, 33, 108, 109, 111, 112, 113, 115, 119, 120, 121, 125});
    return s;
}
const TElem_Set& TypyTp() {
    static const TElem_Set s = ElemTypes({6, 111, 113, 115, 121});
    return s;
}
const TElem_Set& TypyVysky() {
    static const TElem_Set s = ElemTypes({6, 111, 115, 121});
    return s;
}

bool JeLinie(uint8_t t) {
    return t == 6 || t == 111 || t == 115 || t == 121;
}
// Dimensions of other kinds are passed over by both the move and the renumbering.
bool KotaSBody(const TElemObj& el) {
    const uint8_t k = el.DimHdr().ktyp;
    return k == 1 || k == 2 || k == 10 || k == 11;
}
bool StejnaKratka(const TCisloBoduKM& a, const TCisloBoduKM& b) {
    const GseTklc x = a.c12().c3, y = b.c12().c3;
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// What a change writes into the items on the old point S (stored integers); Bity says which data of
// the new point are written besides its position.
struct TZapis {
    // BodS and BodN are borrowed pointers. The two points must outlive the TZapis, so keep them in
    // variables of the calling method, not in temporaries.
    TLPoint S, N, Npol;
    int32_t Zn = 0, Zpol = 0;
    const TDSezRec_2* BodS = nullptr;
    const TDSezRec_2* BodN = nullptr;
    uint32_t Bity = 0;
    bool Posun = true;        // items move to the new point
    bool StavVrcholu = false; // "Polyline_2" vertices take the point's state and position height always
    bool PolohaPol = true;    // "Polyline_2" vertices and "Symbol_2" take the position point
};

// The walk's filters, snap kind and the store's bulk-rewrite bits, restored however the walk ends.
class TProchazka {
public:
    // The initialisers copy the current filters and snap kind before the body overwrites them. An
    // object must therefore exist before ElementyNaBodu is called, since that walk reads HledETyp
    // and HledEKat.
    TProchazka(TGdsPoly& g, const TElem_Set& typy)
        : G(g), Kat(g.HledEKat), Typ(g.HledETyp), Par(Disp().HledGlob.HledPar),
          Bity(g.Repos()->FStat, uint16_t(rsInPlace | rsNoSez)) {
        G.HledEKat = AllElemTypes();
        G.HledETyp = typy;
        Disp().HledGlob.HledPar = 1;
    }
    ~TProchazka() {
        G.HledEKat = Kat;
        G.HledETyp = Typ;
        Disp().HledGlob.HledPar = Par;
    }
    // A copy would run the restoring destructor a second time, possibly after someone had set the
    // filters anew.
    TProchazka(const TProchazka&) = delete;
    TProchazka& operator=(const TProchazka&) = delete;

private:
    TGdsPoly& G;
    TElem_Set Kat, Typ;
    uint16_t Par;
    TStatBits Bity;
};

// Labels are matched by point number, not by position. Types 125 and 119 compare just the short
// part; the others use the list's own comparison, or the raw bytes when there is no list.
bool CisloLabelu(const TXyzObj0* sez, const TElemObj& el, const TCisloBoduKM& cb) {
    const TCisloBoduKM l = el.ToPcbCb();
    if (el.TypEl() == 125 || el.TypEl() == 119)
        return StejnaKratka(l, cb);
    return sez ? sez->CbCompare(&l, &cb) == 0 : std::memcmp(&l, &cb, sizeof l) == 0;
}

// A growth of 5 units halves to 2.5 and gives 2, a growth of 7 halves to 3.5 and gives 4.
int32_t ZaokrouhliNaSude(double v) {
    return int32_t(std::nearbyint(v)); // the default rounding mode rounds ties to even
}

// The direction and the length of the dimension from its first to its second end follow a moved end.
void OpravKotu(TElemObj& el, double l0) {
    double a1 = 0, l1 = 0;
    AzimDistLP(el.GetDimP1L(0), el.GetDimP1L(1), a1, l1);
    TDimElemHdr h = el.DimHdr();
    h.SmKc = a1;
    // A quarter turn is taken off and the result brought into 0 to 2π. For a1 = 0, fmod leaves
    // -π/2 and the correction gives 3π/2.
    double vc = std::fmod(a1 - std::numbers::pi / 2, 2 * std::numbers::pi);
    if (vc < 0)
        vc += 2 * std::numbers::pi;
    // Rounding can leave a direction a hair above 0 or below 2π; both are stored as exactly 0 so
    // that the same direction has one value.
    if (vc < 1e-9 || 2 * std::numbers::pi - vc < 1e-9)
        vc = 0;
    h.SmVc = vc;
    el.SetDimHdr(h);
    // The integer of the second end (its offset words as one) follows half the change of length.
    const uint32_t w = uint32_t(uint16_t(el.GetDim_ox(1))) | uint32_t(uint16_t(el.GetDim_oy(1))) << 16;
    // The sum is made on the joined 32 bits so that a carry reaches the high word. With ox = -1
    // and oy = 0 the integer is 65535; a length grown by 10 adds 5, giving 65540, which is stored
    // as ox = 4 and oy = 1.
    const uint32_t n = uint32_t(int32_t(w) + ZaokrouhliNaSude((l1 - l0) * 0.5));
    el.SetDim_ox(1, int16_t(n & 0xFFFF));
    el.SetDim_oy(1, int16_t(n >> 16));
}

// Writes the change into every item of el on the point; with jenTest only tells whether one lies there.
bool ZapisDoElementu(TAbstractRepos& r, TElemObj& el, const TZapis& z, bool jenTest) {
    const TXyzObj0* sez = r.XSezObj.get();
    const TDSezRec_2& n = *z.BodN;
    const uint8_t typ = el.TypEl();
    const TDataTransfObj& tr = *r.TrObj;
    bool zmena = false;
    // The loop goes on after a hit, because a line may pass through the point more than once, for
    // example with its first and last vertex.
    if (JeLinie(typ)) {
        for (int32_t i = 0, m = el.nVertex(); i < m; ++i) {
            if (!(el.GetLXY(i) == z.S))
                continue;
            // The test must return before the first setter: the same function is called on
            // elements of the read-only walk, which have to stay unchanged.
            if (jenTest)
                return true;
            zmena = true;
            if (z.Posun)
                el.SetLXY(i, z.N);
            // With PolohaPol off, neither the position point, the state nor the position height is
            // touched, even if the height bit is set. ZmenaVyskyBodu relies on this to change just
            // the vertex height.
            if (typ == 115 && z.PolohaPol) {
                el.SetLXYpol(i, z.Npol);
                if (z.StavVrcholu)
                    el.SetVeStat2(i, n.BStatS1);
                if (z.StavVrcholu || (z.Bity & zmVyska))
                    el.SetVeZLpol(i, z.Zpol);
            }
            if (z.Bity & zmVyska)
                el.SetVeZL(i, z.Zn);
            if (z.Bity & zmCislo)
                el.SetVeCbN(i, r.ToCisloK(n.CbN));
            if (z.Bity & zmKK)
                el.SetVeKKop(i, n.KK);
            if (z.Bity & zmAtribut)
                el.SetVeBatr(i, n.atrN);
        }
        return zmena;
    }
    // The branches below do not look at Posun; they always write the position. Callers that switch
    // Posun off must pass line types only or deal with the element themselves, as ZmenaTpBodu does
    // for type 113.
    switch (typ) {
    case 33:
    case 112: {
        if (!KotaSBody(el))
            return false;
        // The length has to be measured before any end moves, since OpravKotu needs the difference
        // between the old and the new one.
        double a0 = 0, l0 = 0; // the direction is taken again after the move
        AzimDistLP(el.GetDimP1L(0), el.GetDimP1L(1), a0, l0);
        for (int32_t i = 0, m = el.DimNV(); i < m; ++i) {
            if (!(el.GetDimP1L(i) == z.S))
                continue;
            if (jenTest)
                return true;
            zmena = true;
            el.SetDimP1D(i, tr.LP_DP(z.N));
            if (typ == 112)
                el.SetDimPpolD(i, n.XYpol);
        }
        // The correction runs once after all ends are written, so a dimension with both ends on
        // the point is not adjusted from a half-moved state.
        if (zmena && el.DimNV() >= 2)
            OpravKotu(el, l0);
        return zmena;
    }
    case 108:
    case 109:
    case 119:
    case 125: {
        if (!CisloLabelu(sez, el, z.BodS->CbN))
            return false;
        if (jenTest)
            return true;
        // The label keeps its offset from the point. With the point going from (100, 200) to (130,
        // 190), a label at (110, 205) goes to (140, 195).
        const TLPoint p = el.XYL();
        el.SetXYL({p.X + (z.N.X - z.S.X), p.Y + (z.N.Y - z.S.Y)});
        if (z.Bity & zmCislo)
            el.SetPcbCb(n.CbN);
        if ((typ == 109 || typ == 119) && (z.Bity & zmVyska))
            el.SetPvbZ(z.Zn);
        return true;
    }
    case 113:
    case 120: {
        if (!(el.XYL() == z.S))
            return false;
        if (jenTest)
            return true;
        el.SetXYL(z.N);
        if (typ == 113) {
            el.SetXYLpol(z.Npol);
            if (z.Bity & zmAtribut)
                el.SetSymbBatr(n.atrN);
            if (z.Bity & zmKK)
                el.SetSymbKK(n.KK);
            if (z.Bity & zmVyska)
                el.SetSymbZpol(z.Zpol);
        }
        if (z.Bity & zmCislo)
            el.SetSymbCBN(n.CbN);
        if (z.Bity & zmVyska)
            el.SetSymbZ(z.Zn);
        return true;
    }
    case 110:
    case 117: {
        // Just the one item returned by Find is moved; it takes the position and, if asked, the
        // number, but no heights or codes.
        TNaznacBody body(el, r.RepXY_2() == ss_qy15);
        const int32_t i = body.Find(z.S, 0);
        if (i < 0)
            return false;
        if (jenTest)
            return true;
        body.SetPos(i, z.N);
        if (z.Bity & zmCislo)
            body.SetCb(i, r.ToCisloK(n.CbN));
        el.ElStat |= esBody;
        return true;
    }
    default:
        return false;
    }
}

// Both points are converted to stored integers here, so later comparisons with an element's items
// are exact. Bity stays 0, which means a bare move until the caller sets bits. The result points
// at s and n.
TZapis ZapisPosunu(TAbstractRepos& r, const TDSezRec_2& s, const TDSezRec_2& n) {
    const TDataTransfObj& tr = *r.TrObj;
    TZapis z;
    z.S = tr.DP_LP(s.XY);
    z.N = tr.DP_LP(n.XY);
    z.Npol = tr.DP_LP(n.XYpol);
    z.Zn = tr.ToLong(n.Z);
    z.Zpol = tr.ToLong(n.Zpol);
    z.BodS = &s;
    z.BodN = &n;
    return z;
}

} // namespace

TDokonciZmenuBodu& TGdsPoly::DokonciZmenuBoduRec() {
    return FDokonciZmenuBoduRec;
}

// The numbers are collected first and the elements changed afterwards. The walk runs on r.St,
// which the callers then reuse with GotoObj_, so saving from inside the walk would disturb it. An
// empty vynech excludes nothing.
std::vector<int32_t> TGdsPoly::ElementyNaBodu(const TDPoint& P, bool celaKresba,
                                              const std::function<bool(const TElemObj&)>& vynech,
                                              const std::function<bool(TElemObj&)>& lezi) {
    std::vector<int32_t> ids;
    TAbstractRepos& r = *FObj;
    const TDRect okoli = MakeDRect(P.X - Tolerance, P.Y - Tolerance, P.X + Tolerance, P.Y + Tolerance);
    r.StartObjInKatTyp(okoli, celaKresba, r.St, HledETyp, HledEKat);
    while (r.NextObjektRO(r.St)) {
        TElemObj& el = *r.St.ActObj;
        if (vynech && vynech(el))
            continue;
        const TDRect lim = el.GetLimits();
        // The limits are compared strictly, so an element just touching the box is kept. For P.X =
        // 100 the box spans 80 to 120: limits starting at 120 pass, at 121 they do not.
        if (lim.X1 > okoli.X2 || lim.X2 < okoli.X1 || lim.Y1 > okoli.Y2 || lim.Y2 < okoli.Y1)
            continue;
        if (lezi(el))
            ids.push_back(el.ElInd);
    }
    return ids;
}

void TGdsPoly::ZmenaPolohyBoduN(TDokonciZmenuBodu& Rec) {
    ZmenaPolohyBoduN(Rec, true);
}

void TGdsPoly::ZmenaPolohyBoduN(TDokonciZmenuBodu& DZR, bool ctuseznam) {
    // Without a pending change there is nothing to do. Without a store or its transformation the
    // method leaves before clearing the bit, so the change stays pending for a later call.
    if (!(DZR.StZmen & zmCeka) || !FObj || !FObj->TrObj)
        return;
    // The bit is cleared before the work, so a repeated call with the same record does not move
    // the items twice.
    DZR.StZmen &= ~zmCeka;
    TAbstractRepos& r = *FObj;
    const uint32_t st = DZR.StZmen;
    const bool jenAtributy = (st & zmJenAtributy) && !(st & ~zmJenAtributy);
    const bool vynucena = st & zmVynucena;
    // Local copies are needed because z keeps their addresses for the whole walk.
    const TDSezRec_2 s = DZR.BodS, n = DZR.BodN;
    TZapis z = ZapisPosunu(r, s, n);
    z.Bity = st & zmVse;
    z.StavVrcholu = true;
    TXyzObj0* sez = r.XSezObj.get();
    const bool prekreslit = !jenAtributy && sez && sez->EnableCtrl();
    {
        TProchazka pr(*this, TypyPosunu());
        const std::vector<int32_t> ids = ElementyNaBodu(
            s.XY, true,
            [&](const TElemObj& el) {
                // Elements with EFlagVfkZrus never take part. Those with EFlagVfk are left out
                // when ctuseznam is set, unless the change is forced; DokonciZmenuBodu passes
                // false and so lets them in.
                const uint16_t f = el.eh().EFlag;
                return (f & EFlagVfkZrus) || (ctuseznam && !vynucena && (f & EFlagVfk));
            },
            [&](TElemObj& el) { return ZapisDoElementu(r, el, z, true); });
        for (const int32_t id : ids) {
            if (!r.GotoObj_(r.St, id))
                continue;
            TElemObj& el = *r.St.ActObj;
            // This drawing must come before the write, while the element still has its old
            // geometry; the one with mode 0 follows when the new state is stored.
            if (prekreslit) {
                RedrawElemMode(&el, nullptr, 1, false);
                RedrawElemMode(&el, nullptr, 1, true);
            }
            if (!ZapisDoElementu(r, el, z, false))
                continue;
            el.ComputeLimits();
            // A forced change or one of attributes is rewritten in place and makes no new version.
            // Otherwise NovaVerzeVfk is tried first, and its false answer means the element is
            // saved here in the ordinary way.
            if (vynucena || jenAtributy)
                r.ReWriteElement_1(el, false);
            else if (!NovaVerzeVfk(id, el))
                r.SaveElement(el, true);
            if (prekreslit) {
                RedrawElemMode(&el, nullptr, 0, false);
                RedrawElemMode(&el, nullptr, 0, true);
            }
        }
    }
    // Only a drop is passed on, as a positive difference: from 5 to 3 the list gets 2 for the new
    // number.
    if (sez && s.Ngraf > n.Ngraf)
        sez->CbModifyNgrafKM(n.CbN, s.Ngraf - n.Ngraf);
}

bool TGdsPoly::NovaVerzeVfk(int32_t id, TElemObj& el) {
    TAbstractRepos& r = *FObj;
    const TFeat2w m = el.ElFeat.MskT;
    // Masks with 0x20 or 0x40 in the second word are not versioned again; 0x20 is a bit that the
    // key of a new version, built below, can carry. A mask with an empty low byte is refused too.
    if (!r.ModEditVFK() || !(el.eh().EFlag & EFlagVfk) || (m.w2() & 0x60) || (m.M & 0xFF) == 0 || !r.LFeaM)
        return false;
    r.SynchronIDF(el.IdfEl(), el.ElFeat);
    const uint16_t f0 = el.IdfEl();
    uint16_t w1 = 0, w2 = 0;
    int32_t stara = 0, nova = 0;
    const int32_t kod = GetVfkEditIdf(el, w1, w2, stara, nova);
    if (kod < 0 && kod != -999)
        return false; // no mapping: an ordinary change of the element
    // The copy holds the changed geometry and must be taken before GotoObj_, which reads the
    // stored, unchanged element into the same active position of the store.
    auto kopie = el.CopyToNew();
    el.ElStat = 0;
    if (!r.GotoObj_(r.St, id))
        return false;
    // The old element stays where it was under the feature of its old version.
    TElemObj& old = *r.St.ActObj;
    TFeatureRec f;
    if (r.LFeaM->GetFeat(uint16_t(nova), f)) {
        r.PutFeature(old, f);
        r.ReWriteElement_1(old, false);
    }
    // The change becomes a new element under the feature of its new version.
    bool ma = false;
    if (kod == -999) {
        ma = FeatByName("Bonity_Nh", f);
    } else if (kod == 99999) {
        ma = r.LFeaM->GetFeat(NovaVerze(*r.LFeaM, f0), f);
    } else {
        // The key is the old mask with version bits added. A second word of 0x200 becomes 0x220
        // for a low byte of 0x01, 0x300 for 0x40 and 0x320 for 0x41.
        uint16_t k2 = m.w2();
        if (m.M & 0xBF)
            k2 = uint16_t(k2 | 0x20);
        if (m.M & 0x40)
            k2 = uint16_t(k2 | 0x100);
        ma = PopFeature(uint32_t(k2) << 16 | m.w1(), f);
    }
    // When no feature is found the copy keeps the one it has and is still added, so the changed
    // geometry is not lost.
    if (ma)
        r.PutFeature(*kopie, f);
    PridejNovy(*kopie);
    return true;
}

void TGdsPoly::PridejNovy(TElemObj& el) {
    // The number is zeroed before AddObj so that the element enters as a new one and does not
    // claim the number of the element it was copied from.
    el.ElInd = 0;
    FObj->AddObj(el);
    RedrawElemMode(&el, nullptr, 0, false);
    RedrawElemMode(&el, nullptr, 0, true);
}

// True means that the element has been stored and redrawn here; false sends the caller to its
// ordinary save. protokol is shared by the whole walk, so the deviation is reported once per point
// change, not once per element.
bool TGdsPoly::VerzeVfkPosunu(int32_t id, TElemObj& el, bool uplna, const TDSezRec_2& s, const TDSezRec_2& n,
                              bool& protokol) {
    TAbstractRepos& r = *FObj;
    // The feature is copied because its mask is still needed after the active element has been
    // read again and given another feature.
    const TFeatureRec fe = el.ElFeat;
    const int32_t topN = fe.TopN;
    if (!r.ModEditVFK() || !(el.eh().EFlag & EFlagVfk) || (fe.MskT.w2() & 0x60) || !r.LFeaM ||
        !(topN == 1 || topN == 2 || topN == 14))
        return false;
    TFeatureRec f;
    if (topN != 1) {
        // The element goes on in place under the next feature.
        if (r.LFeaM->GetFeat(uint16_t(el.IdfEl() + 1), f)) {
            // Head and address entry alike: topology and area builds read the entry's feature.
            r.PutFeature(el, f);
            el.SetDHdr(f.dh);
        }
        // The rewrite is done even when the next feature does not exist; the element then keeps
        // its feature and just takes the moved geometry.
        r.ReWriteElement_1(el, false);
        RedrawElemMode(&el, nullptr, 0, false);
        RedrawElemMode(&el, nullptr, 0, true);
        return true;
    }
    const uint16_t w1 = fe.MskT.w1(), w2 = fe.MskT.w2();
    // The old version's feature: the mask's counterpart of a moved boundary, the element's own for a
    // refined one.
    const uint32_t klic = uplna ? fe.MskT.M : (uint32_t(w2 | 0x200) << 16 | w1);
    TFeatureRec stara;
    if (!PopFeature(klic, stara))
        return false; // no counterpart: an ordinary change of the element
    // As in NovaVerzeVfk, the moved state is saved aside before the stored one is read back.
    auto kopie = el.CopyToNew();
    el.ElStat = 0;
    if (!r.GotoObj_(r.St, id))
        return false;
    TElemObj& old = *r.St.ActObj;
    if (uplna)
        old.eh().EFlag |= 0x0001;
    r.PutFeature(old, stara);
    r.ReWriteElement_1(old, false);
    RedrawElemMode(&old, nullptr, 0, false);
    // With these flags cleared, a later point change treats the new element as an ordinary one and
    // does not split it into versions again.
    kopie->eh().EFlag &= uint16_t(~(EFlagVfk | EFlagVfkZrus));
    if (uplna) {
        if (!protokol) {
            protokol = true;
            ProtokolOdchylky(s, n);
        }
        // A complete replacement can thus leave three elements: the old one, this refined boundary
        // and the new version added at the end. The refined copy is made after the flags are
        // cleared, so it is an ordinary element too.
        if (TFeatureRec fz; PopFeature(uint32_t(w2 | 0x200) << 16 | w1, fz)) {
            auto zpresneny = kopie->CopyToNew();
            zpresneny->eh().EFlag |= 0x0001;
            r.PutFeature(*zpresneny, fz);
            PridejNovy(*zpresneny);
        }
    }
    uint16_t k2 = w2;
    if (fe.MskT.M & 0xBF)
        k2 = uint16_t(k2 | 0x20);
    if (fe.MskT.M & 0x40)
        k2 = uint16_t(k2 | 0x100);
    if (TFeatureRec fn; PopFeature(uint32_t(k2) << 16 | w1, fn))
        r.PutFeature(*kopie, fn);
    PridejNovy(*kopie);
    return true;
}

void TGdsPoly::DokonciZmenuBodu() {
    ZmenaPolohyBoduN(FDokonciZmenuBoduRec, false);
}

void TGdsPoly::ZmenaPolohyBodu(const TDSezRec_2& Old, const TDSezRec_2& New) {
    ZmenaPolohyBodu(Old, New, false, false);
}

// The points are taken by value because PrevezmiPuvodniObraz may change the new one, and that must
// not reach the caller's record.
void TGdsPoly::ZmenaPolohyBodu(TDSezRec_2 BodS, TDSezRec_2 BodN, bool UplnaZamena, bool PuvodniObraz) {
    if (!FObj || !FObj->TrObj)
        return;
    TAbstractRepos& r = *FObj;
    TXyzObj0* sez = r.XSezObj.get();
    // This has to precede ZapisPosunu, which derives the target position from BodN.XY. Afterwards
    // the old and new positions are equal, so items keep their place and take the new point's
    // data.
    if (UplnaZamena && PuvodniObraz)
        PrevezmiPuvodniObraz(BodS, BodN);
    TZapis z = ZapisPosunu(r, BodS, BodN);
    // Without a complete replacement no data bits are set: items move and take the position point,
    // while heights, codes and numbers stay.
    z.Bity = UplnaZamena ? zmVse : 0;
    bool protokol = false;
    {
        TProchazka pr(*this, TypyPosunu());
        const std::vector<int32_t> ids = ElementyNaBodu(
            BodS.XY, true,
            [](const TElemObj& el) { return (el.eh().EFlag & EFlagVfkZrus) || el.IdfEl() == 0; },
            [&](TElemObj& el) { return ZapisDoElementu(r, el, z, true); });
        for (const int32_t id : ids) {
            if (!r.GotoObj_(r.St, id))
                continue;
            TElemObj& el = *r.St.ActObj;
            RedrawElemMode(&el, nullptr, 1, false);
            RedrawElemMode(&el, nullptr, 1, true);
            if (!ZapisDoElementu(r, el, z, false))
                continue;
            el.ComputeLimits();
            // The mask is read before VerzeVfkPosunu, which can give the active element another
            // feature.
            const bool boundary = el.ElFeat.MskT.w2() & 0x0200;
            if (!VerzeVfkPosunu(id, el, UplnaZamena, BodS, BodN, protokol)) {
                r.SaveElement(el, true);
                RedrawElemMode(&el, nullptr, 0, false);
                RedrawElemMode(&el, nullptr, 0, true);
            }
            // This covers boundaries whose deviation was not reported by VerzeVfkPosunu; the
            // shared flag keeps it to one report per call.
            if (!protokol && boundary) {
                protokol = true;
                ProtokolOdchylky(BodS, BodN);
            }
        }
    }
    if (sez && BodS.Ngraf > BodN.Ngraf)
        sez->CbModifyNgrafKM(BodN.CbN, BodS.Ngraf - BodN.Ngraf);
}

void TGdsPoly::PrevezmiPuvodniObraz(const TDSezRec_2& BodS, TDSezRec_2& BodN) {
    // The position is taken over even without a list; the messages and the stored point need one.
    BodN.XY = BodS.XY;
    TXyzObj0* sez = FObj->XSezObj.get();
    if (!sez)
        return;
    sez->TiskProt(true, "Zpřesnění vlastnické hranice - obraz nového bodu převzat z původního bodu !");
    TDSezRec_2 b = BodN;
    sez->PutBod1(b, 0x29021, "Obraz z DKM");
}

void TGdsPoly::ProtokolOdchylky(const TDSezRec_2& BodS, const TDSezRec_2& BodN) {
    TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    if (!sez)
        return;
    // The distance runs from the old point's XY to the new point's XYpol, not between the two XY,
    // which may have just been made equal. Offsets of 3 and 4 give dp=5.00.
    const double dp = std::hypot(BodN.XYpol.X - BodS.XY.X, BodN.XYpol.Y - BodS.XY.Y);
    // Code 0 has no limit: any distance exceeds it.
    const int32_t kod = std::abs(int32_t(BodS.KK.K_O));
    const double mezni = kod == 0 ? 0 : MezniOdchylka(kod);
    char radek[96];
    std::snprintf(radek, sizeof radek, "   dp=%0.2f  mezni=%0.2f%s", dp, mezni,
                  std::fabs(dp) > mezni ? "    Překročena !" : "");
    sez->TiskProt(true, "Zpřesnění vlastnické hranice");
    sez->TiskProt(true, "Původní bod " + sez->TiskBodu(BodS));
    sez->TiskProt(true, "   Nový bod " + sez->TiskBodu(BodN));
    sez->TiskProt(true, radek);
}

void TGdsPoly::ZmenaTpBodu(const TDSezRec_2& BodN) {
    if (!FObj || !FObj->TrObj)
        return;
    TAbstractRepos& r = *FObj;
    // The same point serves as old and new, so the search position and the target coincide.
    TZapis z = ZapisPosunu(r, BodN, BodN);
    z.Bity = zmKK | zmAtribut;
    z.Posun = false;
    z.PolohaPol = false;
    ZmenNaMiste(TypyTp(), BodN.XY, [&](TElemObj& el, bool test) {
        // The symbol is handled here because ZapisDoElementu would also overwrite its position
        // point regardless of PolohaPol.
        if (el.TypEl() == 113) { // a symbol takes only the two codes
            if (!(el.XYL() == z.S))
                return false;
            if (!test) {
                el.SetSymbBatr(BodN.atrN);
                el.SetSymbKK(BodN.KK);
            }
            return true;
        }
        return ZapisDoElementu(r, el, z, test);
    });
}

void TGdsPoly::ZmenaVyskyBodu(const TDSezRec_2& BodN) {
    if (!FObj || !FObj->TrObj)
        return;
    TAbstractRepos& r = *FObj;
    TZapis z = ZapisPosunu(r, BodN, BodN);
    z.Bity = zmVyska;
    z.Posun = false;
    z.PolohaPol = false;
    ZmenNaMiste(TypyVysky(), BodN.XY,
                [&](TElemObj& el, bool test) { return ZapisDoElementu(r, el, z, test); });
}

void TGdsPoly::ZmenaCislaBodu(int32_t APID, const TDPoint& aXY, const TCisloBoduKM* OldCb,
                              const TCisloBoduKM* NewCb) {
    if (!FObj || !FObj->TrObj || !OldCb || !NewCb)
        return;
    TAbstractRepos& r = *FObj;
    const TXyzObj0* sez = r.XSezObj.get();
    // The position is converted once, to be compared with the stored integers of vertices,
    // dimension ends and symbols.
    const TLPoint S = r.TrObj->DP_LP(aXY);
    const TCisloBoduK nk = r.ToCisloK(*NewCb);
    ZmenNaMiste(TypyCisla(), aXY, [&](TElemObj& el, bool test) {
        const uint8_t typ = el.TypEl();
        bool zmena = false;
        if (JeLinie(typ)) {
            for (int32_t i = 0, m = el.nVertex(); i < m; ++i)
                if (el.GetLXY(i) == S) {
                    if (test)
                        return true;
                    zmena = true;
                    el.SetVePID(i, APID);
                    el.SetVeCbN(i, nk);
                }
        } else if (typ == 33 || typ == 112) {
            if (!KotaSBody(el))
                return false;
            for (int32_t i = 0, m = el.DimNV(); i < m; ++i) {
                const TCisloBoduKM cb = el.GetDimCb(i);
                // A dimension end has to match in both position and old number, so an end that
                // merely shares the place keeps its own number. Without a list just the short
                // parts are compared.
                const bool stejne = sez ? sez->CbCompare(&cb, OldCb) == 0 : StejnaKratka(cb, *OldCb);
                if (el.GetDimP1L(i) == S && stejne) {
                    if (test)
                        return true;
                    zmena = true;
                    el.SetDimCbN(i, nk);
                }
            }
        } else if (typ == 108 || typ == 109 || typ == 119 || typ == 125) {
            if (!CisloLabelu(sez, el, *OldCb))
                return false;
            if (!test)
                el.SetPcbCb(*NewCb);
            return true;
        } else if (typ == 113 || typ == 120) {
            const TCisloBoduK c = el.SymbCBNK();
            // A symbol that has no number yet is not given one. The test differs by type: the low
            // half of the third word for 113, the ku part for 120.
            const bool cislovany = typ == 113 ? (el.SymbCBN().Words()[2] & 0xFFFF) != 0 : c.c3.ku != 0;
            if (!(el.XYL() == S) || !cislovany)
                return false;
            if (!test)
                el.SetSymbCBN(*NewCb);
            return true;
        }
        return zmena;
    });
}

// The callback is called twice per hit: with test true it must only answer, with false it writes
// and tells whether to save. Limits are not recomputed, so it must not move items unless it calls
// ComputeLimits itself.
void TGdsPoly::ZmenNaMiste(const TElem_Set& typy, const TDPoint& P,
                           const std::function<bool(TElemObj&, bool test)>& zmen) {
    TAbstractRepos& r = *FObj;
    TProchazka pr(*this, typy);
    const std::vector<int32_t> ids =
        ElementyNaBodu(P, false, nullptr, [&](TElemObj& el) { return zmen(el, true); });
    for (const int32_t id : ids) {
        if (!r.GotoObj_(r.St, id))
            continue;
        TElemObj& el = *r.St.ActObj;
        if (zmen(el, false))
            r.SaveElement(el, true);
    }
}

// The change is made in the store's active element and not saved, nor are its limits recomputed;
// that is left to the caller. False means that the element was not found or the item did not
// match.
bool TGdsPoly::ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B) {
    if (!FObj || !FObj->TrObj || !FObj->GotoObj_(FObj->St, S.OID))
        return false;
    TAbstractRepos& r = *FObj;
    TElemObj& el = *r.St.ActObj;
    const uint8_t typ = el.TypEl();
    if (JeLinie(typ)) {
        const int32_t i = S.Idv;
        // The index alone is not trusted: the vertex must still lie at the source position, so an
        // index that went stale after an edit changes nothing.
        if (i < 0 || i >= el.nVertex() || !(el.GetLXY(i) == S.XYL))
            return false;
        // The low four bits of the geometry decide: 0x14 and 0x04 both count. Such a vertex moves
        // and takes number and codes, but keeps its heights.
        const bool stred = (el.GetGeom(i) & 0x0F) == 4;
        el.SetLXY(i, B.XYL);
        if (!stred)
            el.SetVeZL(i, B.Z);
        el.SetVeCbN(i, r.ToCisloK(B.exN.cbN));
        el.SetVeKKop(i, B.exN.KK);
        el.SetVeBatr(i, B.exN.batr);
        if (typ == 111 || typ == 115) {
            el.SetLXYpol(i, B.XYpol);
            if (!stred)
                el.SetVeZLpol(i, B.Zpol);
            // Only the top two bits come from the new point. A state of 0x4123 with 0x8000 from
            // the point becomes 0x8123.
            el.SetVeStat2(i, uint16_t((el.GetVeStat2(i) & ~0xC000) | (WsHigh(B) & 0xC000)));
        }
        return true;
    }
    TDSezRec_2 s, n;
    s.CbN = S.exN.cbN;
    n.CbN = B.exN.cbN;
    n.KK = B.exN.KK;
    n.atrN = B.exN.batr;
    n.BStatS1 = WsHigh(B);
    TZapis z;
    z.S = S.XYL;
    z.N = B.XYL;
    z.Npol = B.XYpol;
    z.Zn = B.Z;
    z.Zpol = B.Zpol;
    z.BodS = &s;
    z.BodN = &n;
    z.Bity = zmVse;
    return ZapisDoElementu(r, el, z, false);
}

// The point-number sets of the list's filter.

CompareType TGdsPoly::CompCbKM(const void* p1, const void* p2) const {
    // The set's order and lookup both go through this comparison. If a list with another order
    // appears after a set was built, the set must be built again.
    const TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    if (sez)
        return sez->CbCompare(static_cast<const TCisloBoduKM*>(p1), static_cast<const TCisloBoduKM*>(p2));
    return std::memcmp(p1, p2, sizeof(TCisloBoduKM)) < 0 ? -1 : std::memcmp(p1, p2, sizeof(TCisloBoduKM)) > 0;
}

std::unique_ptr<TMemRec> TGdsPoly::BodySElementu(const std::function<bool(const TElemObj&)>& bere) {
    auto set = std::make_unique<TMemRec>(uint16_t(sizeof(TCisloBoduKM)), 0, 1024);
    // The comparison has to be set before the first lookup, as the set is kept sorted from the
    // start.
    set->SetComp(MethodComp(*this, &TGdsPoly::CompCbKM));
    TAbstractRepos& r = *FObj;
    const bool bylo = r.FTakeBezCisla;
    r.FTakeBezCisla = true;
    // The destructor puts the store's flag back on any exit, including an exception thrown by the
    // walk or the callback.
    struct TVrat {
        TAbstractRepos& R;
        bool B;
        ~TVrat() { R.FTakeBezCisla = B; }
    } vrat{r, bylo};
    const TXyzObj0* sez = r.XSezObj.get();
    TWorkSour body(&r, 1);
    // This walk uses dSt, not the St of the point edits, and spans the whole drawing without
    // limits.
    r.StartObjekty(NoLimits(), true, r.dSt);
    while (r.NextObjektRO(r.dSt)) {
        TElemObj& el = *r.dSt.ActObj;
        if ((el.eh().EFlag & 0x8000) || !bere(el))
            continue;
        body.Clear();
        el.ToWorkSour(el.ElInd, body, false);
        TWorkSourRec2 w;
        // The records are numbered from 1, so the last index equals the count.
        for (int32_t i = 1, n = body.NumRec(); i <= n; ++i) {
            if (!body.GetWr(w, i) || (sez && sez->JeBezCb(w.exN.cbN)))
                continue;
            // A point shared by several elements is entered once; points that the list regards as
            // having no number are skipped above.
            if (!set->BinSearch(&w.exN.cbN)) {
                set->InsertRecord(&w.exN.cbN);
                set->Post();
            }
        }
    }
    return set;
}

void TGdsPoly::InitBodyInSelObj() {
    // With nothing selected the set is dropped, and BodInSelObj then answers false for any point.
    if (!FObj || CountSelection() < 1) {
        ClearBodyInSelObj();
        return;
    }
    // The set is a snapshot: elements selected later do not count until this is called again.
    FBodyInSelObj = BodySElementu([](const TElemObj& el) { return (el.ElIdx.eStat & esVybrany) != 0; });
}

void TGdsPoly::ClearBodyInSelObj() {
    FBodyInSelObj.reset();
}

bool TGdsPoly::BodInSelObj(const TDSezRec_2& bod) {
    // The lookup goes by point number alone; coordinates play no part.
    return FBodyInSelObj && FBodyInSelObj->BinSearch(&bod.CbN);
}

void TGdsPoly::InitBodyJednoLvObj() {
    // The old set is dropped first, so a store of another kind is left without one instead of with
    // stale numbers.
    ClearBodyJednoLvObj();
    if (!FObj || FObj->KnDbTyp() != 3)
        return;
    FBodyJednoLvObj = BodySElementu(
        [](const TElemObj& el) { return el.ElFeat.TopN == 1 && (el.ElFeat.MskT.M & 0x7F) != 0; });
}

void TGdsPoly::ClearBodyJednoLvObj() {
    FBodyJednoLvObj.reset();
}

bool TGdsPoly::BodInJednoLV(const TDSezRec_2&) {
    return true; // the switch does not narrow the points
}

} // namespace tarvo
