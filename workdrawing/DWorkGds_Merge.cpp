// Merging other open work drawings into this one: the full merge converts the element types between the
// versions of the own family and matches the points of the vertices in this drawing's coordinate list,
// within a fence when one is set; the plain merge copies the elements of a drawing of the same version.
// Both give each element the feature of this drawing's catalogue that has its feature's name.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "foundation/DMath.h"          // RoundTypeName
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h"       // ProgressList
#include "foundation/DSysUtil_Files.h" // QydFileExt
#include "foundation/PrehledKU.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem, JeZnackaBodPole

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr uint16_t EFlagDeleted = 0x8000;
constexpr double PointMatchTol = 0.0007;

// The features of this drawing's catalogue by name: the feature of a source element's feature name
// and kind. Without a catalogue the features stay as they are.
class TFeatMapByName {
public:
    explicit TFeatMapByName(TAbstractRepos& target) {
        if (target.JeFeat && target.LFeaM) {
            FMap = target.LFeaM->FMCreateCopy();
            FMap->SetComp(MethodComp(*target.LFeaM, &TFeatureQYD::CompName));
        }
    }
    // The feature for the element of the source's feature idf; false when the element is left out.
    bool Map(TAbstractRepos& source, uint16_t idf, uint16_t& out) {
        out = idf;
        if (idf == 0 || !FMap)
            return true;
        TFeatureRec f;
        if (!source.LFeaM || !source.LFeaM->GetFeat(idf, f) || !FMap->BinSearch(&f))
            return false;
        const auto* found = static_cast<const TFeatureRec*>(FMap->FindRec());
        if (found->Typ != f.Typ)
            return false;
        out = found->IDF;
        return true;
    }

private:
    std::unique_ptr<TMemRec> FMap;
};

std::string DrawingName(TGdsPoly& g) {
    return g.Repos() ? g.Repos()->GetFileName() : g.SourceName();
}

// The message of different rounding kinds; false (after showing it) when the kinds differ.
bool SameRounding(TGdsPoly& target, TGdsPoly& source) {
    const TRoundType a = target.Repos()->RoundType(), b = source.Repos()->RoundType();
    if (a == b)
        return true;
    std::string na, nb;
    RoundTypeName(b, nb);
    RoundTypeName(a, na);
    WorkGdsPorts().Dialogs->ShowMessagePos(DrawingName(source) + " - " + nb + "\r" + DrawingName(target) + " - " +
                                               na + "\r" + "Nelze importovat",
                                           -1, -1);
    return false;
}

// Whether the source's element passes: live, not a system record, selected when the source has a
// selection.
bool TakesElement(const TAbstractRepos& s, const TElemObj& el) {
    if ((el.eh().EFlag & EFlagDeleted) || el.TypEl() >= 126)
        return false;
    return s.SelObjCount() == 0 || (el.ElIdx.eStat & eStatSelected);
}

bool IsSymbolType(uint8_t t) {
    return t == 113 || t == 120;
}

// The element type of the conversion code k; second: the element belongs to the second pass.
uint8_t ConvertedType(int32_t k, uint8_t typ, bool& second) {
    second = false;
    struct TPair {
        uint8_t From, To;
    };
    static constexpr TPair k5[] = {{111, 6}, {112, 33}, {113, 120}, {115, 121}, {116, 122}};
    static constexpr TPair k7[] = {{6, 111}, {33, 112}, {120, 113}, {121, 115}, {122, 116}};
    static constexpr TPair k11[] = {{119, 109}, {120, 113}, {125, 108}};
    auto find = [typ](const auto& table) -> int32_t {
        for (const TPair& p : table)
            if (p.From == typ)
                return p.To;
        return -1;
    };
    int32_t to = -1;
    switch (k) {
    case 5:
        to = find(k5);
        break;
    case 7:
        to = find(k7);
        break;
    case 8:
        to = typ == 121 ? 115 : -1;
        break;
    case 11:
        to = find(k11);
        second = to >= 0;
        break;
    default:
        break;
    }
    return to < 0 ? typ : uint8_t(to);
}

// One merge of a source drawing into the target: the conversion code, the passes and, when the target
// renumbers the points of a lower version, the territory found for them.
struct TMerge {
    TAbstractRepos& R;
    TGdsPoly& S;
    TAbstractRepos& SR;
    TFeatMapByName& Map;
    TGdsComplexElem* Fence;
    int32_t K = 0;
    bool Renumber = false;
    bool SecondPass = false;
    bool NeedSecond = false;
    int32_t Kat = 0; // the territory of the source's points, 0 until found
};

// What the points of one element leave for the steps after them: whether a point was added to this
// drawing's list, the source's point of a symbol, and the notes of the points by their index.
struct TElemPoints {
    bool Added = false;
    bool HasKept = false;
    TDSezRec_2 Kept;
    std::vector<std::pair<int32_t, std::string>> Notes;
};

// The points of an element that the merge matches: a line's vertices, a symbol's point, or the point of
// a point-number label (at the position of the source list's point of its number).
class TElemPointSlot {
public:
    enum TKind { Vertex, Symbol, Label, None };
    explicit TElemPointSlot(uint8_t typ)
        : Kind(IsLineType(typ)            ? Vertex
               : IsSymbolType(typ)        ? Symbol
               : typ == 108 || typ == 125 ? Label
                                          : None) {}

    int32_t Count(const TElemObj& el) const { return Kind == Vertex ? el.nVertex() : Kind == None ? 0 : 1; }
    // The number as the element keeps it, in the 12-digit form.
    TCisloBoduK Number(const TAbstractRepos& r, const TElemObj& el, int32_t i) const {
        switch (Kind) {
        case Vertex:
            return el.GetVeCbN(i);
        case Symbol:
            return el.SymbCBNK();
        default:
            return r.ToCisloK(el.ToPcbCb());
        }
    }
    // The number in the form of the element's list.
    TCisloBoduKM NumberKM(const TElemObj& el, int32_t i) const {
        switch (Kind) {
        case Vertex:
            return el.GetVeCbKM(i);
        case Symbol:
            return el.SymbCBN();
        default:
            return el.ToPcbCb();
        }
    }
    void SetNumber(TAbstractRepos& r, TElemObj& el, int32_t i, const TCisloBoduK& k, int32_t pid) const {
        switch (Kind) {
        case Vertex:
            el.SetVeCbN(i, k);
            el.SetVePID(i, pid);
            break;
        case Symbol:
            el.SetSymbCBNK(k);
            el.SetSymbPID(pid);
            break;
        default:
            el.SetPcbCb(r.ToCislo(k));
            break;
        }
    }
    TDPoint Position(const TElemObj& el, int32_t i) const { return Kind == Vertex ? el.GetXY(i) : el.XYD(); }
    // The second position; a label has none.
    TDPoint Second(const TElemObj& el, int32_t i) const {
        return Kind == Vertex ? el.GetXYpol(i) : Kind == Symbol ? el.XYDpol() : UndefDPoint;
    }
    void SetSecond(TElemObj& el, int32_t i, const TDPoint& pol) const {
        if (Kind == Vertex)
            el.SetXyObrPol(i, el.GetXY(i), pol);
        else if (Kind == Symbol)
            el.SetXYDpol(pol);
    }
    void SetHeight(TElemObj& el, int32_t i, int32_t z) const {
        if (Kind == Vertex)
            el.SetVeZL(i, z);
        else if (Kind == Symbol)
            el.SetSymbZ(z);
    }
    // The point's image and second positions, heights and quality codes.
    void TakePoint(const TDataTransfObj& tr, TElemObj& el, int32_t i, const TDSezRec_2& p) const {
        const int32_t zpol = IsUndefDPoint(p.XYpol) || p.Zpol == UndefCoord ? UndefCoordL : tr.ToLong(p.Zpol);
        if (Kind == Vertex) {
            el.SetXyObrPol(i, p.XY, p.XYpol);
            el.SetVeZL(i, tr.ToLong(p.Z));
            el.SetVeZLpol(i, zpol);
            el.SetVeKKop(i, p.KK);
        } else if (Kind == Symbol) {
            el.SetXYD(p.XY);
            el.SetXYDpol(p.XYpol);
            el.SetSymbZ(tr.ToLong(p.Z));
            el.SetSymbZpol(zpol);
            el.SetSymbKK(p.KK);
        }
    }

    const TKind Kind;
};

// A symbol of the first version standing on its own point of a good quality keeps its position as the
// point's position, with the quality code of a measured point.
void SymbolOnItsPoint(TElemObj& el, const TDSezRec_2& kept) {
    if (kept.KK.K_O > 3)
        return;
    el.SetXYDpol(el.XYD());
    if (el.SymbZ() != 0)
        el.SetSymbZpol(el.SymbZ());
    el.SetSymbKK({int8_t(uint8_t(248)), kept.KK.K_O});
    TAbstSymbRecX x = el.SymbRecX();
    TAbstSymbRec_N n;
    std::memcpy(&n, x.Raw, sizeof n);
    n.StatV = 0x8000;
    std::memcpy(x.Raw, &n, sizeof n);
    el.SetSymbRecX(x);
}

// The second positions of a line's vertices taken from the points of this drawing's list where they
// lack one.
void SecondPositions(TMerge& m, TElemObj& el) {
    TXyzObj0& list = *m.R.XSezObj;
    for (int32_t i = 0, n = IsLineType(el.TypEl()) ? el.nVertex() : 0; i < n; ++i) {
        if (!IsUndefDPoint(el.GetXYpol(i)) || !list.GetBod(el.GetVeCbKM(i)))
            continue;
        const TDSezRec_2& p = list.XYZData()->ActBod->FBod();
        if (IsUndefDPoint(p.XYpol))
            continue;
        el.SetXyObrPol(i, el.GetXY(i), p.XYpol);
        el.SetVeKKop(i, p.KK);
    }
}

// The points of the new element el matched in the target's list: a point within 0.7 mm gives its
// number, unless it is a point of the geodetic field on anything but a control-point symbol; without
// one a number that the list holds elsewhere is dropped, and a converted element's new point comes
// from the source's list. In renumbering the first source point that lies in a known territory names
// the territory of the merge. (The numbers of a lower version take the 15-digit drawing's form, 10000
// in their territory part, where the store saves the element.)
TElemPoints MergePoints(TMerge& m, const TElemObj& src, TElemObj& el, bool converted) {
    TElemPoints out;
    TXyzObj0* list = m.R.XSezObj.get();
    TXyzObj0* slist = m.SR.XSezObj.get();
    const TElemPointSlot slot(el.TypEl());
    for (int32_t i = 0, n = slot.Count(el); i < n; ++i) {
        // The number in the source's form for its list, in this drawing's form for this list.
        const TCisloBoduK cbK = slot.Number(m.SR, src, i);
        const TCisloBoduKM cb = m.SR.ToCislo(cbK), cbT = m.R.ToCislo(cbK);
        TDSezRec_2 kept;
        std::string note;
        const bool hasKept = slist && slist->GetBod(cb);
        if (hasKept) {
            kept = slist->XYZData()->ActBod->FBod();
            note = slist->XYZData()->ActBod->FPoznamka;
            if (m.Renumber && m.Kat <= 0)
                m.Kat = std::max(0, PrehledKU().BlizkeKATUZEN(kept.XY, PrehledKU().PorCis()));
            if (!note.empty())
                out.Notes.emplace_back(i, note);
            if (slot.Kind == TElemPointSlot::Symbol) {
                out.HasKept = true;
                out.Kept = kept;
            }
        } else if (slot.Kind == TElemPointSlot::Label) {
            continue; // a label's point is the source list's
        }
        const TDPoint P = slot.Kind == TElemPointSlot::Label ? kept.XY : slot.Position(src, i);
        const bool near = list->NejBlizsiBl(P, PointMatchTol) > 0 && list->BlXyz;

        if (!near || !list->GetBod(list->BlXyz->BlizkeObj[0].o.Data.cbN())) {
            if (list->FindBod(cbT) >= 0) {
                slot.SetNumber(m.R, el, i, UndefCisloBoduK, 0);
            } else if (converted && hasKept && IsUndefDPoint(slot.Second(el, i)) &&
                       !IsUndefDPoint(kept.XYpol) && slot.Kind != TElemPointSlot::Label) {
                TDSezRec_2 add = kept;
                list->PutBod1(add, StatKBezPrvku, note);
                out.Added = true;
                slot.SetSecond(el, i, kept.XYpol);
            }
        } else {
            const TDSezRec_2 found = list->XYZData()->ActBod->FBod();
            const int32_t pid = list->XYZData()->ActBod->FDIndex;
            if (!(slot.Kind == TElemPointSlot::Symbol && JeZnackaBodPole(src.Symb())) &&
                list->JeBodPole(found.CbN)) {
                slot.SetNumber(m.R, el, i, UndefCisloBoduK, 0);
                continue;
            }
            slot.SetNumber(m.R, el, i, ToCisloK(m.R.RepXY_2(), found.CbN), pid);
            // A point with its height hands the element all its data; another gives only a height.
            if (m.R.TrObj && (found.yxzp & 0x10))
                slot.TakePoint(*m.R.TrObj, el, i, found);
            else if (m.R.TrObj && found.Z != 0)
                slot.SetHeight(el, i, m.R.TrObj->ToLong(found.Z));
        }
    }
    return out;
}

// A dimension of the first version takes the positions and quality codes of its points from this
// drawing's list by their numbers; false when the list lacks one of them.
bool TakeDimPoints(TMerge& m, const TElemObj& src, TElemObj& el) {
    TXyzObj0& list = *m.R.XSezObj;
    for (int32_t i = 0, n = src.DimNV(); i < n; ++i) {
        if (!list.GetBod(m.R.ToCislo(src.GetDimCbN(i))))
            return false;
        const TDSezRec_2& p = list.XYZData()->ActBod->FBod();
        el.SetDimP1D(i, p.XY);
        el.SetDimKK(i, p.KK.TpObr());
        el.SetDimPid(i, list.XYZData()->ActBod->FDIndex);
    }
    return true;
}

// A label converted into the 15-digit drawing refers to the point of its number that lies within 15 m
// of it.
void LabelToPoint(TMerge& m, const TElemObj& src, TElemObj& el) {
    TXyzObj0* list = m.R.XSezObj.get();
    if (!list || list->NejBlizsiBl(el.XYD(), 15) <= 0 || !list->BlXyz ||
        !list->GetBod(list->BlXyz->BlizkeObj[0].o.Data.cbN()))
        return;
    const TDSezRec_2& p = list->XYZData()->ActBod->FBod();
    GseTklc own = m.SR.ToCisloK(src.ToPcbCb()).c3;
    if (own.ku < 10000) // the label's number in the 15-digit drawing's form
        own.ku = uint16_t(own.ku + 10000);
    if (ToCisloK(m.R.RepXY_2(), p.CbN).c3 == own)
        el.SetPcbCb(p.CbN);
}

// A symbol numbered from its point in a known territory takes the source point's number in that
// territory, its quality codes and its second position.
void NumberFromPoint(TMerge& m, TElemObj& el, const TDSezRec_2& kept) {
    TCisloBoduK k = m.SR.ToCisloK(kept.CbN);
    if (k.Kat <= 0)
        k.Kat = m.Kat;
    el.SetSymbCBNK(k);
    el.SetSymbKK(kept.KK);
    el.SetXYDpol(kept.XYpol);
}

// The notes of the source's points go to the points of this drawing's list that have none.
void NotesToPoints(TMerge& m, const TElemObj& el, const std::vector<std::pair<int32_t, std::string>>& notes) {
    TXyzObj0& list = *m.R.XSezObj;
    TSezPozn* pozn = list.XYZData()->SezPozn.get();
    const TElemPointSlot slot(el.TypEl());
    for (const auto& [i, note] : notes) {
        if (!pozn || !list.GetBod(slot.NumberKM(el, i)) || !list.XYZData()->ActBod->FPoznamka.empty())
            continue;
        TDSezRec_2 p = list.XYZData()->ActBod->FBod();
        p.RefPoz = pozn->AppendP(p.CbN, note);
        list.RewriteBod(p, nullptr);
    }
}

void MergePass(TMerge& m) {
    TAbstractRepos& s = m.SR;
    TRepStatRec& c = s.wSt;
    s.StartObjekty(NoLimits(), true, c);
    const TProgressRun progress("Import kresby", s.Count());
    while (s.NextObjektRO(c)) {
        TElemObj& src = *c.ActObj;
        if (!TakesElement(s, src) || (m.Fence && !src.FencePresah(*m.Fence)))
            continue;
        uint16_t idf = 0;
        if (!m.Map.Map(s, src.IdfEl(), idf))
            continue;
        ProgressList().SetHotovo(int32_t(src.ElInd));
        bool second = false;
        const uint8_t typ = ConvertedType(m.K, src.TypEl(), second);
        if (second != m.SecondPass) {
            m.NeedSecond = m.NeedSecond || second;
            continue;
        }
        std::unique_ptr<TElemObj> el = NewCopy(m.R, src, typ, idf);
        TElemPoints points;
        if (m.R.XSezObj) {
            points = MergePoints(m, src, *el, typ != src.TypEl());
            if (points.Added && m.K == 8)
                SecondPositions(m, *el);
            if (m.K == 7 && src.TypEl() == 120 && points.HasKept &&
                points.Kept.CbN == m.SR.ToCislo(src.SymbCBNK()))
                SymbolOnItsPoint(*el, points.Kept);
            if (m.K == 7 && src.TypEl() == 33 && !TakeDimPoints(m, src, *el))
                continue;
            if (m.K == 11 && (typ == 108 || typ == 109))
                LabelToPoint(m, src, *el);
        }
        // A parcel label without its territory takes the source drawing's.
        if (typ == 122 && el->GetCentrKU() == 0)
            el->SetCentrKU(m.S.AKatuze_Kod());
        if (m.K == 11 && IsSymbolType(src.TypEl()) && m.Kat > 0 && points.HasKept)
            NumberFromPoint(m, *el, points.Kept);
        el->ComputeLimits();
        m.R.AddObj(*el);
        if (!points.Notes.empty() && TElemPointSlot(typ).Count(*el) == TElemPointSlot(src.TypEl()).Count(src))
            NotesToPoints(m, *el, points.Notes);
    }
}

// The merge of one source drawing; different rounding kinds merge nothing, an unsupported pair of
// versions raises.
void MergeDrawing(TGdsPoly& target, TGdsPoly& src, TFeatMapByName& map, TGdsComplexElem* fence) {
    if (!src.Repos() || !SameRounding(target, src))
        return;
    TAbstractRepos& r = *target.Repos();
    const int32_t to = int32_t(r.RepXY_2()), from = int32_t(src.Repos()->RepXY_2());
    const int32_t k = to * 3 + from;
    if (k == 6 || k == 9 || k == 10)
        throw platform::Exception(
            platform::Format("Převod %s -> %s není podporován !", {QydFileExt(from), QydFileExt(to)}));
    TMerge m{r, src, *src.Repos(), map, fence, k};
    m.Renumber = to == ss_qy15 && from < to;
    MergePass(m);
    if (m.NeedSecond) {
        m.SecondPass = true;
        MergePass(m);
    }
}

} // namespace

void TGdsPoly::ImportQyd() {
    if (!FObj)
        return;
    // The fence as the auxiliary source shows it: the shape of the program's fence.
    UrciOknoTyp();
    TGdsComplexElem shape(0);
    TGdsComplexElem* fence = nullptr;
    if (OknoTyp != 0 && Disp().SpomGlob->Fence0El->EList()) {
        shape.LoadFromEntList(Disp().SpomGlob->Fence0El->EList());
        shape.SetStat(shape.Stat() | fs_Complete);
        fence = &shape;
    }
    // The choice and the question pump: this drawing stays until the merge ends, and a drawing closed
    // meanwhile is merged no more.
    const TPassHold<TGDSource> hold(*this);
    const auto offered = WorkGdsPorts().Dialogs->VyberGdsPolyList(this, false, "Vyberte výkresy pro vložení");
    std::vector<TGdsPoly*> chosen;
    for (TGdsPoly* g : offered)
        if (g)
            chosen.push_back(g);
    if (chosen.empty())
        return;
    if (offered.size() == 1 &&
        !WorkGdsPorts().Dialogs->YesNo(
            "Sloučení výkresů", "Má se do aktivního výkresu importovat obsah referenčního výkresu:\r\n" +
                                    DrawingName(*chosen.front()) + "?"))
        return;
    TGDBroker* broker = BRO();
    if (!broker || broker->IndexOf(this) < 0 || !FObj)
        return;
    std::erase_if(chosen, [broker](TGdsPoly* g) { return broker->IndexOf(g) < 0; });
    const TUpdateBatch batch(*FObj);
    TFeatMapByName map(*FObj);
    TMainPomPort& pom = MainPomPort();
    pom.AddPrn(1, "Import obsahu z ref.výkresu:");
    for (TGdsPoly* g : chosen) {
        MergeDrawing(*this, *g, map, fence);
        pom.AddPrn(1, "  " + DrawingName(*g));
    }
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    pom.AddPrn(1, "  hotovo");
}

void TGdsPoly::ImportQydPU() {
    if (!FObj)
        return;
    const TPassHold<TGDSource> hold(*this); // the choice pumps
    TGdsPoly* src = VyberGdsPoly("Vyberte výkres pro vložení");
    if (!src || !src->FObj || !FObj || !BRO() || BRO()->IndexOf(this) < 0 || !SameRounding(*this, *src))
        return;
    TFeatMapByName map(*FObj);
    const TSezTyp a = FObj->RepXY_2(), b = src->FObj->RepXY_2();
    if (a != b || a <= ss_qyd) {
        WorkGdsPorts().Dialogs->ShowMessagePos("Oba výkresy musí byt typu QYD2 nebo QY15", -1, -1);
        return;
    }
    TAbstractRepos& s = *src->FObj;
    TRepStatRec& c = s.wSt;
    s.StartObjekty(NoLimits(), true, c);
    const TUpdateBatch batch(*FObj);
    while (s.NextObjektRO(c)) {
        const TElemObj& el = *c.ActObj;
        uint16_t idf = 0;
        if (!TakesElement(s, el) || !map.Map(s, el.IdfEl(), idf))
            continue;
        std::unique_ptr<TElemObj> copy = NewCopy(*FObj, el, el.TypEl(), idf);
        FObj->AddObj(*copy);
    }
}

std::unique_ptr<TElemObj> NewCopy(TAbstractRepos& r, const TElemObj& src, uint8_t typ, uint16_t idf) {
    auto el = std::make_unique<TElemObj>(&r, ToTypElem(2, typ));
    el->eh().Lvl = src.eh().Lvl;
    el->eh().EFlag = uint16_t(src.eh().EFlag & ~EFlagDeleted);
    el->dh() = src.dh();
    el->AssignElem(src);
    el->SetLvlEl(src.eh().Lvl);
    el->SetIdfEl(idf);
    el->ComputeLimits();
    return el;
}

std::vector<TGdsPoly*> JineVykresy(const TGDBroker& broker, const TGdsPoly* Drawing, bool include,
                                   const TGDSource* skip) {
    std::vector<TGdsPoly*> out;
    for (TGDSource* g : broker.GDS_L)
        if (auto* q = dynamic_cast<TGdsPoly*>(g); q && q->Repos() && g != skip && (include || q != Drawing))
            out.push_back(q);
    return out;
}

TGdsPoly* TGdsPoly::VyberGdsPoly(const std::string& prompt, const TGDSource* mimo) {
    for (TGdsPoly* g : WorkGdsPorts().Dialogs->VyberGdsPolyList(this, false, prompt, mimo))
        if (g)
            return g;
    return nullptr;
}

} // namespace tarvo
