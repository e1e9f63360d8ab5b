// Element editing of the work drawing: the pick check, opening an element (or a new one) for an edit
// in the pieces the edit mode needs, posting the rebuilt result, ending an edit without writing, the
// reaction to a change of the active feature, and the snapping aid that offers the last vertices of the
// line under edit.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

bool IsLineCode(uint8_t t) {
    return t == 6 || t == 111 || t == 115 || t == 121;
}

// Types whose XOR image is erased in draw mode 3; the others are drawn once more in XOR.
bool ErasedInMode3(uint8_t t) {
    switch (t) {
    case 6: case 33: case 110: case 111: case 112: case 114: case 115: case 117: case 121: case 123:
        return true;
    default:
        return false;
    }
}

uint8_t Geo(const TElemObj& el, int32_t i) {
    return el.GetGeom(i) & 0x0F;
}

bool IsArcVertex(const TElemObj& el, int32_t i) {
    return i >= 0 && i < el.nVertex() && Geo(el, i) == 2;
}

// A circle by its centre (one vertex of code 4) or through three points (vertex 1 of code 3).
bool IsCentreCircle(const TElemObj& el) {
    return el.nVertex() >= 1 && Geo(el, 0) == 4;
}

bool IsCircle(const TElemObj& el) {
    return IsCentreCircle(el) || (el.nVertex() >= 2 && Geo(el, 1) == 3);
}

// The arc vertices that run without a break just before vertex i.
int32_t ArcRunBefore(const TElemObj& el, int32_t i) {
    int32_t n = 0;
    for (int32_t k = i - 1; IsArcVertex(el, k); --k)
        ++n;
    return n;
}

// Vertices from..to of the element as a piece of its own.
std::unique_ptr<TElemObj> Piece(const TElemObj& el, int32_t from, int32_t to) {
    return el.CopyToNewByPos(from, to - from + 1);
}

// The vertex point of an arc division inserted at position i of the piece.
void InsertArcPoint(TElemObj& el, const TDPoint& P, int32_t i, uint8_t code) {
    el.InsDPoint(P, i);
    el.SetGeom(i, code);
}

// The middle points of the halves of the arc through vertices i-1, i, i+1.
bool ArcHalves(const TElemObj& el, int32_t i, TDPoint& m1, TDPoint& m2) {
    TEditPointsRec r;
    if (!DeleniOblouk3B(el.GetXY(i - 1), el.GetXY(i), el.GetXY(i + 1), r))
        return false;
    m1 = r.Items[0].ArcMid;
    m2 = r.Items[1].ArcMid;
    return true;
}

// Pieces share their joint vertex, so they are joined regardless of any gap.
constexpr double JointAlways = 10000000;

// b appended to a; a line that could not hold both raises, so that nothing is written.
void Spoj(TElemObj& a, TElemObj& b, double tol) {
    if (!a.Joint(&b, tol))
        throw platform::Exception("Spojená linie by měla příliš mnoho vrcholů");
}

// a followed by b (either may be missing); the result is a.
std::unique_ptr<TElemObj> Joined(std::unique_ptr<TElemObj> a, std::unique_ptr<TElemObj> b) {
    if (!a)
        return b;
    if (b)
        Spoj(*a, *b, JointAlways);
    return a;
}

// A new line drops its rubber-band vertex; its first vertex starts it and an arc left with its middle
// point only ends straight.
void RepairArcCodes(TElemObj& el) {
    const int32_t n = el.nVertex();
    if (n < 1)
        return;
    el.SetGeom(0, uint8_t(el.GetGeom(0) & 0xF0));
    for (int32_t i = 1; i < n;) {
        if (!IsArcVertex(el, i)) {
            ++i;
            continue;
        }
        int32_t j = i;
        while (IsArcVertex(el, j + 1))
            ++j;
        if ((j - i + 1) % 2 == 1)
            el.SetGeom(j, uint8_t((el.GetGeom(j) & 0xF0) | 1));
        i = j + 1;
    }
}

// Line A (the element under edit) and B (its follower) joined at their nearest ends.
std::unique_ptr<TElemObj> JoinNearestEnds(std::unique_ptr<TElemObj> A, std::unique_ptr<TElemObj> B, double tol) {
    if (!A || !B || A->nVertex() < 1 || B->nVertex() < 1)
        return A ? std::move(A) : std::move(B);
    const TDPoint a0 = A->GetXY(0), a1 = A->GetXY(A->nVertex() - 1);
    const TDPoint b0 = B->GetXY(0), b1 = B->GetXY(B->nVertex() - 1);
    // First-first, first-last, last-first, last-last; a later pair wins only when strictly nearer.
    const double d[4] = {DistDP(a0, b0), DistDP(a0, b1), DistDP(a1, b0), DistDP(a1, b1)};
    int32_t best = 0;
    for (int32_t k = 1; k < 4; ++k)
        if (d[k] < d[best])
            best = k;
    if (best == 0 || best == 1)
        A->Reverse();
    if (best == 1 || best == 3)
        B->Reverse();
    Spoj(*A, *B, tol);
    A->eh().Typ &= uint8_t(~TypDeleted);
    return A;
}

bool ValidDimension(const TElemObj& el) {
    return (el.TypEl() == 33 || el.TypEl() == 112) && el.FDatLen() > ElemHeadLen;
}

// How much of the head the stored element takes from the result.
enum class THeadTake : uint8_t { None, IdfColor, Head, HeadType, Whole };

// The result into the main cursor's buffer: body and attributes, and of the head what the mode says;
// the stored element keeps its number and entry unless it is written as a new element.
void TakeResult(TElemObj& st, const TElemObj& res, THeadTake take) {
    const TElemRecHdr old{st.eh(), st.dh()};
    const int32_t elInd = st.ElInd;
    const TObjIndex idx = st.ElIdx;
    const TFeatureRec feat = st.ElFeat;
    st.CopyFromElem(res);
    if (take == THeadTake::Whole) {
        st.ElIdx = TObjIndex{};
        st.eh().OID = 0;
    } else {
        st.ElInd = elInd;
        st.ElIdx = idx;
        TElemHdr& h = st.eh();
        if (take == THeadTake::None || take == THeadTake::IdfColor) {
            h.Typ = old.eh.Typ;
            h.Lvl = old.eh.Lvl;
            h.EFlag = old.eh.EFlag;
            const uint16_t idf = h.IDF;
            const uint8_t penC = st.dh().PenC;
            h.IDF = old.eh.IDF;
            st.dh() = old.dh;
            st.ElFeat = feat;
            if (take == THeadTake::IdfColor) {
                h.IDF = idf;
                st.dh().PenC = penC;
                st.ElIdx.eid.IDF = idf;
            }
        } else if (take == THeadTake::Head) {
            h.Typ = old.eh.Typ;
        } else {
            st.ElIdx.eid.Typ = h.Typ;
            st.ElIdx.eid.iProj = res.ElIdx.eid.iProj;
        }
        h.OID = old.eh.OID;
        st.ElIdx.eid.Lvl = h.Lvl;
        st.ElIdx.eid.IDF = h.IDF;
    }
    st.GetFElTyp();
    st.ComputeDataLen();
    st.ComputeLimits();
    st.ElStat |= esAll | esGeom;
}

void XorEditImage(TGdsPoly& g) {
    TAbstractRepos* r = g.FObj.get();
    if (r && r->EdObj)
        g.RedrawEditElem(ErasedInMode3(r->EdObj->TypEl()) ? 3 : 4);
}

// The opening failed: the store's edit ends and the element is drawn as it is.
void AbandonEdit(TGdsPoly& g, int32_t elInd) {
    TAbstractRepos& r = *g.FObj;
    r.EdObj.reset();
    r.PrecObj.reset();
    r.SuccObj.reset();
    r.EndEditElem();
    if (g.BRO())
        g.BRO()->EdElViewTree(-1, 0);
    g.PosAtr1 = 0;
    if (elInd > 0)
        g.RedrawElemMode_ID(elInd, 0, false);
}

bool OpenSplit(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& st = *r.St.ActObj;
    const int32_t ia = g.HledR.ia;
    if (!(0 < ia && ia < st.nVertex() - 1))
        return false;
    r.EdObj = st.CopyToNew();
    // A split at an arc's middle point divides the arc there into two.
    if (IsArcVertex(st, ia) && ArcRunBefore(st, ia) % 2 == 0) {
        TDPoint m1, m2;
        if (!ArcHalves(st, ia, m1, m2))
            return false;
        InsertArcPoint(*r.EdObj, m2, ia + 1, 0x12);
        InsertArcPoint(*r.EdObj, m1, ia, 0x12);
        g.HledR.ia = uint16_t(ia + 1);
        g.IndInsArc = 5;
    }
    return true;
}

void OpenVertexMove(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& st = *r.St.ActObj;
    if (IsCentreCircle(st)) {
        r.EdObj = st.CopyToNew();
        return;
    }
    const int32_t n = st.nVertex();
    const int32_t ia = g.HledR.BlizVrch ? g.HledR.ia : std::max(g.HledR.iHrany, 0) + g.HledR.iv;
    int32_t from = 0, count = 0;
    if (ia <= 0) {
        count = IsArcVertex(st, 1) ? 3 : 2;
    } else if (ia >= n - 1) {
        const int32_t k = IsArcVertex(st, n - 1) ? 3 : 2;
        r.PrecObj = Piece(st, 0, n - k);
        from = n - k;
        count = k;
    } else if (IsArcVertex(st, ia) && ArcRunBefore(st, ia) % 2 == 1) {
        // The moved vertex ends an arc: the arc and the segment or arc after it move.
        if (ia > 2)
            r.PrecObj = Piece(st, 0, ia - 2);
        from = ia - 2;
        count = IsArcVertex(st, ia + 1) ? 5 : 4;
    } else {
        if (ia > 1)
            r.PrecObj = Piece(st, 0, ia - 1);
        from = ia - 1;
        count = !IsArcVertex(st, ia) && IsArcVertex(st, ia + 1) ? 4 : 3;
    }
    from = std::max(from, 0);
    r.EdObj = st.CopyToNewByPos(from, count);
    const int32_t last = from + r.EdObj->nVertex() - 1;
    if (ia < n - 1 && (ia <= 0 || last < n - 1))
        r.SuccObj = Piece(st, last, n - 1);
}

bool OpenVertexInsert(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& st = *r.St.ActObj;
    const int32_t n = st.nVertex();
    int32_t e = g.HledR.iHrany;
    if (IsCircle(st) || (0 <= e && e < n - 1)) {
        if (IsCircle(st)) {
            g.IndInsArc = IsCentreCircle(st) ? -4 : -3;
            r.EdObj = st.CopyToNew();
        } else if (IsArcVertex(st, e + 1)) {
            int32_t run = 0;
            for (int32_t k = e; IsArcVertex(st, k); --k)
                ++run;
            if (run % 2 == 1) {
                g.IndInsArc = 3;
                --e;
            } else {
                g.IndInsArc = 1;
            }
            r.EdObj = Piece(st, e, e + 2);
            TDPoint m1, m2;
            if (!ArcHalves(*r.EdObj, 1, m1, m2))
                return false;
            const uint8_t divided = 2 | 0x10;
            InsertArcPoint(*r.EdObj, m2, 2, g.IndInsArc == 3 ? divided : 2);
            InsertArcPoint(*r.EdObj, m1, 1, g.IndInsArc == 1 ? divided : 2);
            if (e > 0)
                r.PrecObj = Piece(st, 0, e);
            if (e < n - 3)
                r.SuccObj = Piece(st, e + 2, n - 1);
        } else {
            r.EdObj = Piece(st, e, e + 1);
            if (e > 0)
                r.PrecObj = Piece(st, 0, e);
            if (e < n - 2)
                r.SuccObj = Piece(st, e + 1, n - 1);
        }
        g.PosAtr1 = 2;
    } else if (e < 0) {
        r.EdObj = Piece(st, 0, 0);
        r.SuccObj = st.CopyToNew();
        g.PosAtr1 = 1;
    } else {
        r.EdObj = Piece(st, n - 1, n - 1);
        if (n >= 2)
            r.EdObj->SetLineAtr(0, st.GetLineAtr(n - 2));
        r.PrecObj = st.CopyToNew();
        g.PosAtr1 = 3;
    }
    if (r.ActFeat && r.EdObj->nVertex() > 0) {
        const TLineAtr a = r.EdObj->GetLineAtr(0);
        r.ActFeat->SetLPenS(uint8_t(a.stc & 0xFF));
        r.ActFeat->SetLPenW(uint8_t(a.stc >> 8));
    }
    return true;
}

void OpenNewElement(TGdsPoly& g, const TObjSelect& oi) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& st = *r.St.ActObj;
    const TFeatureRec fea = r.ActFeat ? r.ActFeat->ActFea() : TFeatureRec{};
    const uint8_t vtyp = st.ElTyp().vtyp ? st.ElTyp().vtyp : r.Hdr0.hdrM.VykTyp;
    st.InitObj(uint16_t(vtyp << 8 | g.New_ElTyp));
    st.ElInd = 0;
    st.ElIdx = TObjIndex{};
    st.eh().EFlag = 2;
    st.eh().Lvl = fea.Lvl;
    st.eh().IDF = fea.IDF;
    st.ElFeat = fea;
    st.dh() = fea.dh;
    auto ed = std::make_unique<TElemObj>(&r, uint16_t(vtyp << 8 | g.New_ElTyp));
    ed->eh().Lvl = fea.Lvl;
    ed->eh().IDF = fea.IDF;
    ed->ElFeat = fea;
    ed->eh().EFlag = 2;
    TDispHdr& d = ed->dh();
    d = TDispHdr{};
    d.PenC = 7;
    d.PenW = 1;
    d.BruS = 1;
    if (g.New_ElTyp == 116 || g.New_ElTyp == 122) {
        const int32_t sub = oi.Data.iVert();
        const TCentType kind = sub - 1 > 2 ? cen_Kartol : TCentType(r.Hdr0.TypCentr);
        st.SetCentrTyp(kind);
        ed->SetCentrTyp(kind);
    }
    if (fea.KrAtr & 3) {
        st.SetBezCisel(true);
        ed->SetBezCisel(true);
    }
    r.EdObj = std::move(ed);
}

// The result written (as a new element or under the element number of the edit) and drawn.
void WriteResult(TGdsPoly& g, TElemObj& res, THeadTake take, bool asNew) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& st = *r.St.ActObj;
    TakeResult(st, res, asNew ? THeadTake::Whole : take);
    if (asNew)
        st.ElInd = 0;
    else
        st.ElInd = r.EdIndex;
    r.SaveElement(st, true);
    g.RedrawElemMode_ID(st.ElInd, 0, false);
    g.XorMod = false;
    g.RedrawElemMode_ID(st.ElInd, 0, true);
}

} // namespace

bool TGdsPoly::VybranEdObj(const TElem_Set& styp) {
    const TBlizkeGds* g = Disp().BlizkeGlob.get();
    if (!g || g->nBlizObj < 1 || !FObj)
        return false;
    const TObjSelect o = g->BlizkeObj[0].o;
    if (o.Source != GdsHandle() || o.Data.IDO4 <= 0 || !FObj->GotoObj_(FObj->wSt, o.Data.IDO4))
        return false;
    const uint8_t t = FObj->wSt.ActObj->TypEl();
    if (t >= 128 || !styp[t])
        return false;
    MainPomPort().aC.Obj = o;
    // The edit opens with the hit of the pick, not with the last element the search looked at.
    Disp().HledGlob.HledRecG = g->HledBliz[0];
    return true;
}

bool TGdsPoly::StartEditElem(const TObjSelect& oi) {
    if (!FObj)
        return false;
    TAbstractRepos& r = *FObj;
    Post();
    HledR = Disp().HledGlob.HledRecG;
    NeTestTotBod = false;
    IndInsArc = 0;
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    platform::MessageBus().SendToAllForms(GDM_EDITSTARTS);
    const int64_t id = oi.Data.IDO4;
    if (id < 0)
        return false;
    if (id == 0) {
        if (!r.StartEditElem(oi.Data))
            return false;
        OpenNewElement(*this, oi);
    } else {
        if (!r.StartEditElem(oi.Data))
            return false;
        const int32_t elInd = r.EdIndex;
        if (BRO()) {
            FIndGds = BRO()->IndexOf(this);
            BRO()->EdElViewTree(FIndGds, elInd);
        }
        TElemObj& st = *r.St.ActObj;
        if (IsCircle(st) && (PosAtr1 == 4 || PosAtr1 == 5 || PosAtr1 == 255)) {
            AbandonEdit(*this, 0);
            return false;
        }
        RedrawElemMode_ID(elInd, 1, false);
        r.ObjToMemObj(st);
        bool opened = true;
        switch (PosAtr1) {
        case 4:
            opened = OpenSplit(*this);
            break;
        case 5: case 255:
            r.EdObj = st.CopyToNew();
            break;
        case 7:
            OpenVertexMove(*this);
            break;
        case 10: case 12: case 14: case 16: case 18: case 20: case 22: case 25:
            r.EdObj = st.CopyToNew();
            RedrawElemMode_ID(elInd, 1, true);
            break;
        default:
            opened = OpenVertexInsert(*this);
            break;
        }
        if (!opened) {
            AbandonEdit(*this, elInd);
            return false;
        }
        // The unchanged pieces are marked as such while they exist.
        for (TElemObj* p : {r.PrecObj.get(), r.SuccObj.get()})
            if (p)
                p->dh().BruS = 1;
        XorEditImage(*this);
    }
    if (r.EdObj) {
        const uint8_t t = r.EdObj->TypEl();
        if (IsLineCode(t)) {
            wVert = TLyxVert_2{};
            if (BRO()) {
                BRO()->SnapEdiGds = this;
                BRO()->SetSnapEdi(true);
            }
        } else if (t == 114 || t == 123) {
            wVert = TLyxVert_2{};
        }
        wVert.PL.Atr.geo = 1;
        wVert.PL.Atr.Atr_S = 1;
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_EDITOPENED, 0, r.EdObj.get());
    }
    return true;
}

void TGdsPoly::Post() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    if (BRO())
        BRO()->EdElViewTree(-1, 0);
    r.Post();
    LastSaveEdObj = -1;
    if (!r.EdObj)
        return;
    const int32_t edIndex = r.EdIndex;
    // The pieces go, and the edit ends, however the writing ends.
    struct TEnd {
        TGdsPoly& G;
        int32_t EdIndex;
        ~TEnd() {
            TAbstractRepos& r = *G.FObj;
            r.EdIndex = EdIndex;
            r.EndEditElem();
            r.PrecObj.reset();
            r.SuccObj.reset();
            r.EdObj.reset();
            G.XorMod = false;
            G.PosAtr1 = 0;
            if (G.BRO() && G.BRO()->Status == StatClosing)
                G.BRO()->Status = StatIdle;
        }
    } end{*this, edIndex};

    TElemObj& st = *r.St.ActObj;
    XorEditImage(*this);
    if (edIndex != 0) {
        RedrawElemMode_ID(edIndex, 1, true);
    } else {
        std::memcpy(st.PEL(), r.EdObj->PEL(), sizeof(TElemHdr));
        st.dh() = r.EdObj->dh();
    }
    uint8_t mode = PosAtr1;
    THeadTake take = THeadTake::None;
    std::unique_ptr<TElemObj> res;
    switch (mode) {
    case 1: {
        TElemObj& ed = *r.EdObj;
        if (ed.nVertex() > 0)
            ed.DelVert(ed.nVertex() - 1);
        ed.Reverse();
        res = Joined(std::move(r.EdObj), std::move(r.SuccObj));
        break;
    }
    case 2:
        if (IndInsArc < -1) {
            WriteResult(*this, *r.EdObj, take, false);
            res = std::move(r.SuccObj);
            mode = 6;
        } else {
            TElemObj& ed = *r.EdObj;
            if (IndInsArc == 0 && ed.nVertex() >= 2)
                ed.DelVert(ed.nVertex() - 2);
            res = Joined(Joined(std::move(r.PrecObj), std::move(r.EdObj)), std::move(r.SuccObj));
        }
        break;
    case 3: {
        TElemObj& ed = *r.EdObj;
        if (ed.nVertex() > 0)
            ed.DelVert(ed.nVertex() - 1);
        res = Joined(std::move(r.PrecObj), std::move(r.EdObj));
        break;
    }
    case 4: case 27:
        // A first piece taken out of the stored element (a new version) is written as a new element.
        WriteResult(*this, *r.EdObj, take, edIndex == 0);
        LastSaveEdObj = r.St.ActObj->ElInd;
        if (mode == 27 && r.PrecObj)
            WriteResult(*this, *r.PrecObj, take, true);
        res = std::move(r.SuccObj);
        break;
    case 5:
        res = JoinNearestEnds(std::move(r.EdObj), std::move(r.SuccObj), Disp().HledGlob.HledDist);
        break;
    case 6: case 8: case 19: {
        TElemObj& ed = *r.EdObj;
        if (ed.nVertex() > 1)
            ed.DelVert(ed.nVertex() - 1);
        if (!IsCentreCircle(ed)) // a circle by its centre keeps its geometry 4
            RepairArcCodes(ed);
        res = std::move(r.EdObj);
        break;
    }
    case 7:
        if (IsCentreCircle(*r.EdObj))
            res = std::move(r.EdObj);
        else
            res = Joined(Joined(std::move(r.PrecObj), std::move(r.EdObj)), std::move(r.SuccObj));
        break;
    case 10:
        take = THeadTake::IdfColor;
        res = std::move(r.EdObj);
        break;
    case 13:
        if (!ValidDimension(*r.EdObj))
            return;
        res = std::move(r.EdObj);
        break;
    case 18:
        take = THeadTake::Head;
        res = std::move(r.EdObj);
        break;
    case 20:
        take = THeadTake::HeadType;
        res = std::move(r.EdObj);
        break;
    case 25: case 255:
        RedrawElemMode_ID(edIndex, 1, false);
        res = std::move(r.EdObj);
        break;
    case 0: case 15: case 21:
        break;
    default:
        if (mode >= 28 && mode <= 254)
            break;
        res = std::move(r.EdObj);
        break;
    }
    if (!res)
        return;
    switch (mode) {
    case 4: case 5: case 6: case 8: case 9: case 11: case 13: case 17: case 19: case 23: case 24: case 27:
        WriteResult(*this, *res, take, true);
        break;
    default:
        WriteResult(*this, *res, take, edIndex == 0);
        break;
    }
}

void TGdsPoly::Cancel() {
    TAbstractRepos* r = FObj.get();
    const bool leaving = Leaving();
    bool hadEdit = false;
    if (BRO() && !leaving)
        BRO()->EdElViewTree(-1, 0);
    if (r && r->EdObj) {
        hadEdit = true;
        if (!leaving) {
            // The erasure of the image is drawing only; a failure leaves the edit to be closed.
            try {
                if (ErasedInMode3(r->EdObj->TypEl())) {
                    RedrawEditElem(3);
                } else {
                    RedrawEditElem(4);
                    RedrawEditElem(1);
                }
            } catch (const std::exception&) {
            }
        }
        r->EdObj.reset();
        r->PrecObj.reset();
        r->SuccObj.reset();
        // A new element's buffer, opened for it and never written, must not be written now.
        if (r->St.ActObj && r->St.ActObj->ElInd == 0)
            r->St.ActObj->ElStat &= uint16_t(~esAll);
        if (!leaving)
            r->EndEditElem();
    }
    XorMod = false;
    if (!leaving && BRO()) {
        BRO()->SetSnapEdi(false);
        if (hadEdit && r->St.ActObj && r->St.ActObj->ElInd > 0) {
            RedrawElemMode_ID(r->St.ActObj->ElInd, 0, true);
            RedrawElemMode_ID(r->St.ActObj->ElInd, 0, false);
        }
        if (BRO()->Status == StatClosing)
            BRO()->Status = StatIdle;
    }
    PosAtr1 = 0;
}

void TGdsPoly::FeatUpdate() {
    const uint16_t cmd = MainPomPort().Cmd;
    if (TAppWindow* w = WorkAppWindow(TWinClass::TFSelFastFn, false); w && w->Showing())
        if (auto* fn = dynamic_cast<TFastFnWindow*>(w))
            fn->NastavActFn(cmd);
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    auto inject = [&](uint16_t ev) {
        if (BRO())
            BRO()->RegisterMessage(ev, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    };
    switch (PosAtr1) {
    case 6: case 8: case 19:
        inject(GDM_FEATCHANGE);
        break;
    case 9: case 10:
        if (r->ActFeat) {
            TElemObj& ed = *r->EdObj;
            ed.SetLvlEl(r->ActFeat->ELVL());
            ed.SetIdfEl(r->ActFeat->EIDF());
            ed.dh() = r->ActFeat->Dhdr();
        }
        break;
    case 11:
        inject(GDM_SYMFEATCHANGE);
        break;
    default:
        break;
    }
}

bool TGdsPoly::GetSnapEdi(int32_t ATopN, int32_t& n, TDPoint& P0, TDPoint& P1, TDPoint& P2) {
    n = 0;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return false;
    if (r->JeFeat && ATopN != 0 && r->ActFeat && ATopN != r->ActFeat->ActFea().TopN) {
        const uint16_t kind = Disp().HledGlob.HledPar;
        if (kind != HledPata && kind != HledDotazeni)
            return false;
    }
    TElemObj& e = *r->EdObj;
    const int32_t nv = e.nVertex();
    if (!IsLineCode(e.TypEl()) || nv < 1)
        return false;
    P0 = e.GetXY(nv - 1);
    n = 1;
    if (nv > 1) {
        P1 = e.GetXY(nv - 2);
        n = 2;
    }
    const uint8_t g = e.GetGeom(nv - 1) & 0x0F;
    if ((g == 2 || g == 3) && nv > 2) {
        P2 = e.GetXY(nv - 3);
        n = 3;
    }
    return true;
}

} // namespace tarvo
