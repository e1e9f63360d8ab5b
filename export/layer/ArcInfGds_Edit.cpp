// Vertex editing of an edited shapefile's line and area shapes: one part of one shape is copied into five
// buffers, the middle one is changed under the pointer and drawn in XOR, and the shape is rebuilt from the
// buffers and written back when the user confirms.
#include "export/layer/ArcInfGds.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgLayerViews.h" // DrawInViews
#include "display/GdsPm.h"        // TGDSpom
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DLibType.h"         // LibTypeCtx
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Files.h"   // NelzeUlozit
#include "foundation/SIGLIB_Transf.h"
#include "platform/Exception.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>

namespace tarvo {

namespace {

// Kept in DSFlag from a successful StartEditElem until SaveEdit or CancelEdit takes it off again.
constexpr uint16_t DsfShapeEdit = 0x0200; // a shape of the layer is under edit
constexpr uint16_t SnapNear = 1, SnapVert = 2;
// Values of PosAtr1. They decide how StartEditElem splits the part into buffers and how SaveEdit
// joins them again, so the two methods must agree on each value. 0 means undecided: StartEditElem
// then picks one of the first three from the hit edge, and SaveEdit rebuilds nothing.
constexpr uint8_t PosBefore = 1, PosInside = 2, PosAfter = 3, PosMove = 7, PosDelete = 255;
// Offset in X and Y of a fresh follower vertex from the vertex just fixed, so that the two do not
// coincide before the pointer moves.
constexpr double FollowerShift = 0.01;

// A vertex appended to the last part as it is: close vertices are not merged.
void Append(TEsriShape& dest, const TEsriShape& src, int32_t i) {
    if (dest.NumParts() == 0)
        dest.AddPart();
    // InsVert puts the vertex behind the given index, so nVertex() - 1 appends, and -1 in an empty
    // shape makes it the first.
    dest.InsVert(src.FPPoints[size_t(i)], src.FPZ[size_t(i)], src.FPM[size_t(i)], dest.nVertex() - 1);
}

void AppendPoint(TEsriShape& dest, const TDPoint& P) {
    if (dest.NumParts() == 0)
        dest.AddPart();
    dest.InsVert(P, 0, 0, dest.nVertex() - 1);
}

// Vertices from..to (inclusive) of src into dest, parts kept.
void CopyRange(const TEsriShape& src, int32_t from, int32_t to, TEsriShape& dest) {
    src.CopyToByPos(from, to - from + 1, dest);
}

// Accepts the button named by the event or one held down meanwhile, so a right press with the left
// button held also passes. DeleteVert tests evButton as well to exclude that.
bool LeftButton(const TEventRec& e) {
    return e.evShift.Contains(platform::ssLeft) || e.evButton == platform::mbLeft;
}

bool Modifiers(const TEventRec& e) {
    return e.evShift.Contains(platform::ssShift) || e.evShift.Contains(platform::ssCtrl) ||
           e.evShift.Contains(platform::ssAlt);
}

void SetKrStat(TGDBroker* b, TKrStat s) {
    if (b)
        b->KrStat = s;
}

void ShowRefusal(const std::string& text) {
    if (EsriObjCtx().ShowMessage)
        EsriObjCtx().ShowMessage(text);
}

} // namespace

// Commands

void TArcInfGds::StartCmd(uint16_t aCmd) {
    TMainPomPort& pom = MainPomPort();
    switch (aCmd) {
    case 62:
        // SetSnap hands back the snap in force until now. It is kept in aC.HledPar so that
        // InsertVert can bring the user's choice back while new vertices are placed.
        pom.aC.HledPar = pom.SetSnap(SnapVert);
        NastavGlobFlags(0x12);
        SetKrStat(FBRO, TKrStat{kr_LzeStorno});
        pom.Set_Cursor(2);
        break;
    case 64:
    case 65:
    case 66:
        NastavGlobFlags(0x82);
        Disp().HledGlob.OnlyGds = this;
        pom.aC.HledPar = pom.SetSnap(SnapVert);
        SetKrStat(FBRO, TKrStat{kr_LzeStorno});
        pom.Set_Cursor(4);
        break;
    case 70:
        pom.aC.HledPar = pom.SetSnap(SnapNear);
        SetKrStat(FBRO, TKrStat{kr_LzeStorno});
        pom.Set_Cursor(5);
        Disp().HledGlob.OnlyGds = this;
        break;
    default:
        break;
    }
}

void TArcInfGds::EndCmd(uint16_t aCmd) {
    const bool edit = aCmd == 62 || aCmd == 64 || aCmd == 65 || aCmd == 66 || aCmd == 70;
    // A command ended in the middle of an edit abandons it and never saves. Source may also be set
    // by a pick that led to no edit; CancelEdit copes with that.
    if (edit && MainPomPort().aC.Obj.Source != 0)
        CancelEdit();
    // The search kept to this layer ends with its command.
    if (edit && Disp().HledGlob.OnlyGds == this)
        Disp().HledGlob.OnlyGds = nullptr;
    SetKrStat(FBRO, {});
}

void TArcInfGds::CmdEvent(uint16_t aCmd, TEventRec& ter) {
    switch (aCmd) {
    case 64:
        MoveVertex(ter);
        break;
    case 65:
        InsertVert(ter);
        break;
    case 66:
        DeleteVert(ter);
        break;
    default: // 62 and 70 only set snap and cursor; 150 belongs to the work drawing
        break;
    }
}

// Accepts the finder's first candidate only if it belongs to this layer, then loads its record
// into the work shape. IDO4 counts records from 1. aC.Obj is overwritten before the record number
// is checked, so it can hold the pick even when the result is false.
bool TArcInfGds::TakePickedObject() {
    const TBlizkeGds* g = Disp().BlizkeGlob.get();
    if (!g || g->nBlizObj < 1 || g->BlizkeObj[0].o.Source == 0 || g->BlizkeObj[0].o.Source != GdsHandle())
        return false;
    const TObjSelect& o = g->BlizkeObj[0].o;
    MainPomPort().aC.Obj = o;
    return o.Data.IDO4 >= 1 && o.Data.IDO4 <= FObj->Count() && FObj->GotoObj(FObj->wobj(), int32_t(o.Data.IDO4));
}

// Undoes the layer's own transformation only. The result is still in the projection's coordinates
// and needs FObj->FromKrovak before it can be stored in a shape.
TDPoint TArcInfGds::FromRef(const TDPoint& p) const {
    return TransformDP(TrKlicInv, p);
}

// Starting an edit

bool TArcInfGds::StartEditElem(const TObjSelect& oi) {
    // The hit edge is taken from the first candidate, or from the last search when there is none.
    // The insert branch below depends on it.
    const TBlizkeGds* g = Disp().BlizkeGlob.get();
    HledR = g && g->nBlizObj > 0 ? g->HledBliz[0] : Disp().HledGlob.HledRecG;
    ModPlosny0 = false;
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    // From here on the record is under edit in FObj, so a later refusal has to call EndEditElem
    // before leaving.
    if (oi.Data.IDO4 <= 0 || !FObj->StartEditElem(oi.Data))
        return false;
    const TEsriShape& s = FObj->EdObj();
    // The vertex number runs through the whole shape. VertTyp fills in the part ip and its first
    // and last vertex iz and ik, both inclusive. Kind 1 is the part's first vertex, 2 its last,
    // and 0 one in between.
    const int32_t v = oi.Data.iVert();
    // A record of another kind than lines or areas (a null shape, points) is not edited here.
    const int32_t kind = IsPolyType(s.ElTyp()) ? s.VertTyp(v, ip, iz, ik) : -1;
    if (kind < 0 || ik <= iz) {
        FObj->EndEditElem();
        return false;
    }
    const auto index = int32_t(oi.Data.IDO4);
    RedrawEdited(index, 1);
    Plosny = FObj->ShType() == 3;
    DSFlag |= DsfShapeEdit;
    // The five buffers are created together on the first edit and reused later, so a non-null
    // EdObj means the other four exist too.
    for (auto* b : {&PrecObj, &EdObjP, &EdObj, &EdObjS, &SuccObj}) {
        if (!*b)
            *b = std::make_unique<TEsriShape>(*FObj);
        (*b)->SetElTyp(s.ElTyp());
        (*b)->Clear();
    }
    // Whole parts before and after the edited one are set aside untouched. With parts of 3, 4 and
    // 2 vertices and vertex 4 picked, ip = 1, iz = 3 and ik = 6: PrecObj gets 0..2 and SuccObj
    // 7..8.
    if (ip > 0)
        CopyRange(s, 0, iz - 1, *PrecObj);
    if (ip < s.NumParts() - 1)
        CopyRange(s, ik + 1, s.nVertex() - 1, *SuccObj);
    TEsriShape& e = *EdObj;
    if (PosAtr1 == PosMove) {
        // Applies to a picked first or last vertex of a ring with at least three distinct
        // vertices. For a ring 0..4, EdObjS takes 1..3 and EdObj takes 3, 4, 1, so both edges at
        // the corner follow the pointer.
        if (kind != 0 && Plosny && ik - iz > 2) {
            // The closing vertex with both its neighbours: the ring's two ends move together.
            CopyRange(s, iz + 1, ik - 1, *EdObjS);
            for (int32_t i : {ik - 1, ik, iz + 1})
                Append(e, s, i);
            FEdInd = 1;
            ModPlosny0 = true;
        } else if (kind == 1) {
            // The first vertex of a line has one moving edge. EdObjS starts with the neighbour
            // that ends EdObj; for a line of two vertices it stays empty.
            Append(e, s, iz);
            Append(e, s, iz + 1);
            FEdInd = 0;
            if (iz + 1 < ik)
                CopyRange(s, iz + 1, ik, *EdObjS);
        } else if (kind == 2) {
            if (iz + 1 < ik)
                CopyRange(s, iz, ik - 1, *EdObjP);
            Append(e, s, ik - 1);
            Append(e, s, ik);
            FEdInd = 1;
        } else {
            // EdObj holds the vertex between its two neighbours, and each side buffer repeats the
            // neighbour it borders on. When that neighbour is the end of the part, the side buffer
            // stays empty because EdObj already holds everything.
            if (iz + 1 < v)
                CopyRange(s, iz, v - 1, *EdObjP);
            for (int32_t i : {v - 1, v, v + 1})
                Append(e, s, i);
            FEdInd = 1;
            if (v + 1 < ik)
                CopyRange(s, v + 1, ik, *EdObjS);
        }
    } else if (PosAtr1 == PosDelete) {
        // Deleting works on the whole part at once, so a vertex's index in EdObj is its shape
        // index minus iz.
        CopyRange(s, iz, ik, e);
    } else {
        // Edge e joins vertices e and e + 1. A value below iz means in front of the part and one
        // from ik up means behind it. A ring has neither, so its edge is clamped to iz..ik - 1.
        int32_t edge = HledR.iHrany;
        if (Plosny)
            edge = std::clamp(edge, iz, ik - 1);
        // The picked point becomes the follower, the vertex that moves with the pointer until a
        // click fixes it.
        const TDPoint P = FObj->FromKrovak(FromRef(oi.Data.P[0]));
        if (edge < iz) {
            AppendPoint(e, P);
            Append(e, s, iz);
            CopyRange(s, iz, ik, *EdObjS);
            FEdInd = 0;
            PosAtr1 = PosBefore;
        } else if (edge < ik) {
            // For edge 1 of a ring 0..4, EdObj is 1, P, 2, with 0..1 in EdObjP and 2..4 in EdObjS;
            // joined they give 0, 1, P, 2, 3, 4.
            Append(e, s, edge);
            AppendPoint(e, P);
            Append(e, s, edge + 1);
            FEdInd = 1;
            if (iz < edge)
                CopyRange(s, iz, edge, *EdObjP);
            if (edge < ik - 1)
                CopyRange(s, edge + 1, ik, *EdObjS);
            PosAtr1 = PosInside;
        } else {
            CopyRange(s, iz, ik, *EdObjP);
            Append(e, s, ik);
            AppendPoint(e, P);
            FEdInd = 1;
            PosAtr1 = PosAfter;
        }
    }
    ReDrawXor_(false);
    return true;
}

// Fills aVertN with the place for the new vertex, snapped or free, and returns its text. An empty
// result means there is no vertex, and the caller leaves the buffer alone.
std::string TArcInfGds::TestNewVert(TEventRec& ter, TSelObjVert_2& aVertN, TGDSource* Dest) {
    TBlizkeGds* g = Disp().BlizkeGlob.get();
    if (!g)
        return {};
    // The finder names only the kinds it knows: a candidate of another kind is refused before.
    if ((g->nBlizObj > 0 && g->HledBliz[0].aHledPar > 9))
        throw platform::Exception("TestNewVert,HledPar=?");
    std::string result = g->GetCisloBodu(&ter, aVertN, Dest);
    if (result.empty())
        return result;
    // Checked again because GetCisloBodu writes the snap kind into aVertN itself.
    if (aVertN.aHledPar > 9)
        throw platform::Exception("TestNewVert,HledPar=?");
    aVertN.exN.KK.K_O = 8;
    const uint16_t k = aVertN.aHledPar;
    aVertN.exN.batr = k == 0 || k == 2 || k == 9 ? 3 : 4;
    return result;
}

// True when VertN holds a usable place. False has two meanings that callers tell apart by aC.Stat:
// still 1 when no vertex was found and the edit goes on, 0 when an exception has ended the edit.
bool TArcInfGds::NewVertex(TEventRec& ter) {
    try {
        return !TestNewVert(ter, VertN, this).empty();
    } catch (const platform::Exception& x) {
        // The shape is never left marked as under edit.
        CancelEdit();
        MainPomPort().aC.Stat = 0;
        ShowRefusal(x.what());
        return false;
    }
}

// Changing the edit buffer

int32_t TArcInfGds::LineParamChange(int32_t wp, const TDPoint& P, int32_t Index) {
    if (!EdObj)
        return 0;
    // The old geometry has to be drawn over itself before anything changes; afterwards its XOR
    // image could no longer be erased.
    HideXor();
    TEsriShape& b = *EdObj;
    const int32_t n = b.nVertex();
    const TDPoint q = FObj->FromKrovak(P);
    const TDPoint follower = FObj->FromKrovak({P.X + FollowerShift, P.Y + FollowerShift});
    // An index outside the buffer is ignored. Z and M of the vertex are kept; only its place
    // changes.
    const auto set = [&](int32_t i) {
        if (i >= 0 && i < n)
            b.SetVertex(i, q, b.FPZ[size_t(i)], b.FPM[size_t(i)]);
    };
    // Codes 4, 6, 8 and 9 let a vertex follow the pointer. Codes 1, 2 and 7 fix the follower and
    // add a new one beyond it. With EdObj 1, P, 2, code 7 sets index 1 and inserts behind it,
    // giving 1, P, F, 2 with the new follower at n - 2.
    switch (wp) {
    case 1:
        set(0);
        b.InsVert(follower, 0, 0, -1);
        break;
    case 2:
        set(n - 1);
        b.InsVert(follower, 0, 0, n - 1);
        break;
    case 3:
        set(n - 3);
        break;
    case 4:
    case 7:
        set(n - 2);
        if (wp == 7)
            b.InsVert(follower, 0, 0, n - 2);
        break;
    case 5:
        b.DelVertEd(Index);
        break;
    case 6:
        set(n - 1);
        break;
    // MoveVertex passes FEdInd + 8 while moving and FEdInd + 10 on the final click, so FEdInd 0
    // lands here and 1 in the next case.
    case 8:
    case 10:
        set(0);
        break;
    case 9:
    case 11:
        set(1);
        break;
    default:
        break;
    }
    ShowXor();
    return 0;
}

// The follower lies at the outer end when the line is extended, and just before the closing
// neighbour when an edge is split. It matches the index that LineParamChange sets for codes 8, 4
// and 6.
int32_t TArcInfGds::FollowerIndex() const {
    const int32_t n = EdObj ? EdObj->nVertex() : 0;
    return PosAtr1 == PosBefore ? 0 : PosAtr1 == PosInside ? n - 2 : n - 1;
}

// Handlers

void TArcInfGds::MoveVertex(TEventRec& ter) {
    // aC.Stat is 0 while a vertex is to be picked and 1 while the edit runs.
    TCmdDataRec& aC = MainPomPort().aC;
    switch (ter.ev) {
    case GDM_MOUSEMOVE:
        if (aC.Stat == 1)
            LineParamChange(FEdInd + 8, FromRef(ter.evP));
        break;
    case GDM_MOUSEDOWN:
        if (!LeftButton(ter))
            break;
        if (aC.Stat == 0) {
            if (!TakePickedObject())
                break;
            PosAtr1 = PosMove;
            if (StartEditElem(aC.Obj)) {
                NastavGlobFlags(LibTypeCtx().HledTypAkt | 0x30);
                aC.P1 = ter.evP;
                aC.Stat = 1;
                MovePrompt();
            }
        } else if (NewVertex(ter)) {
            // The final place comes from the snapped VertN, not from the raw pointer position used
            // while moving.
            LineParamChange(FEdInd + 10, FromRef(VertN.XY));
            SaveEdit();
            aC.Stat = 0;
            MovePrompt();
        } else if (aC.Stat == 0) {
            // The edit was abandoned inside NewVertex, so the prompt goes back to picking.
            MovePrompt();
        }
        break;
    case GDM_FINISH:
        // Despite its name, this event throws the edit away; GDM_ACCEPT is the one that writes it.
        CancelEdit();
        aC.Stat = 0;
        MovePrompt();
        break;
    case GDM_ACCEPT:
        // Saves the vertex where the last pointer move left it. With no edit running, SaveEdit
        // only clears the buffers.
        SaveEdit();
        aC.Stat = 0;
        MovePrompt();
        break;
    default:
        break;
    }
}

void TArcInfGds::MovePrompt() {
    TMainPomPort& pom = MainPomPort();
    if (pom.aC.Stat == 0) {
        Disp().HledGlob.OnlyGds = this;
        pom.SetDigitalizace(false);
        SetKrStat(FBRO, {});
        NastavGlobFlags(0x12);
    } else {
        // Picking is limited to this layer, but the new place may snap to other layers as well.
        Disp().HledGlob.OnlyGds = nullptr;
        SetKrStat(FBRO, TKrStat{kr_LzeStorno, kr_Restart});
        pom.SetDigitalizace(true);
    }
}

void TArcInfGds::InsertVert(TEventRec& ter) {
    TMainPomPort& pom = MainPomPort();
    TCmdDataRec& aC = pom.aC;
    switch (ter.ev) {
    case GDM_MOUSEMOVE:
        if (aC.Stat == 1)
            LineParamChange(PosAtr1 == PosBefore ? 8 : PosAtr1 == PosInside ? 4 : 6, FromRef(ter.evP));
        InsertPrompt();
        break;
    case GDM_MOUSEDOWN:
        if (!LeftButton(ter))
            break;
        if (aC.Stat == 0) {
            // Zero makes StartEditElem take its insert branch and choose before, inside or after
            // by itself.
            PosAtr1 = 0;
            if (TakePickedObject() && StartEditElem(aC.Obj)) {
                // New vertices snap as the user had chosen.
                pom.SetSnap(aC.HledPar);
                NastavGlobFlags(0x12);
                aC.Stat = 1;
                InsertPrompt();
            }
        } else if (NewVertex(ter)) {
            LineParamChange(PosAtr1 == PosBefore ? 1 : PosAtr1 == PosInside ? 7 : 2, FromRef(VertN.XY));
            InsertPrompt();
        } else if (aC.Stat == 0) {
            InsertPrompt();
        }
        break;
    case GDM_UNDOVERT:
        if (FBRO && FBRO->KrStat.Contains(kr_LzeZpet)) {
            // Removing the follower leaves the last fixed vertex at the follower's index, so that
            // vertex moves with the pointer again. The kr_LzeZpet test ensures that there is one.
            LineParamChange(5, {}, FollowerIndex());
            InsertPrompt();
        }
        break;
    case GDM_FINISH:
        CancelEdit();
        aC.Stat = 0;
        InsertPrompt();
        break;
    case GDM_ACCEPT:
        if (aC.Stat == 1 && EdObj) {
            HideXor();
            // The follower was never confirmed and must not reach the shape. What remains without
            // a fixed vertex is one anchor when extending, or two neighbours when splitting an
            // edge, hence the different limits below.
            EdObj->DelVertEd(FollowerIndex());
            const int32_t n = EdObj->nVertex();
            // Without a fixed vertex there is nothing to insert.
            if (PosAtr1 == PosInside ? n <= 2 : n < 2)
                CancelEdit();
            else
                SaveEdit();
        }
        aC.Stat = 0;
        InsertPrompt();
        break;
    default:
        break;
    }
}

void TArcInfGds::InsertPrompt() {
    TMainPomPort& pom = MainPomPort();
    if (pom.aC.Stat == 1) {
        pom.SetDigitalizace(true);
        const int32_t n = EdObj ? EdObj->nVertex() : 0;
        // The follower is still counted here: extending starts with 2 vertices and splitting with
        // 3, so one fixed vertex makes 3 and 4.
        const bool noneFixed = n < 3 || (n == 3 && PosAtr1 == PosInside);
        SetKrStat(FBRO, noneFixed ? TKrStat{kr_LzeStorno} : TKrStat{kr_LzeStorno, kr_MaVrcholy, kr_LzeZpet, kr_Restart});
        pom.PisStatus("Vložte nový vrchol");
        Disp().HledGlob.OnlyGds = nullptr;
    } else {
        pom.SetDigitalizace(false);
        SetKrStat(FBRO, {});
        // The returned snap is dropped on purpose, as aC.HledPar still holds the user's own
        // choice.
        pom.SetSnap(SnapVert);
        NastavGlobFlags(0x82);
        Disp().HledGlob.OnlyGds = this;
        pom.PisStatus("Vyberte segment linie pro vkládání");
    }
}

void TArcInfGds::DeleteVert(TEventRec& ter) {
    TCmdDataRec& aC = MainPomPort().aC;
    switch (ter.ev) {
    case GDM_MOUSEMOVE:
        DeletePrompt();
        break;
    case GDM_MOUSEDOWN:
        if (!LeftButton(ter) || ter.evButton != platform::mbLeft || Modifiers(ter))
            break;
        if (aC.Stat == 0) {
            if (!TakePickedObject())
                break;
            // Must be set before StartEditElem, which reads it to decide how to fill the buffers.
            PosAtr1 = PosDelete;
            if (StartEditElem(aC.Obj)) {
                NastavGlobFlags(LibTypeCtx().HledTypAkt | 0x10);
                aC.P1 = ter.evP;
                aC.Stat = 1;
                // The click that picks the shape also deletes the vertex under it. If the part is
                // already at its smallest, the edit ends at once and the command waits for another
                // pick.
                if (!DeleteVertex(aC.Obj.Data.iVert() - iz)) {
                    CancelEdit();
                    aC.Stat = 0;
                    DeletePrompt();
                }
            }
        } else if (const int32_t i = FindInEdObj(FromRef(ter.evP), Disp().HledGlob.HledDist); i >= 0) {
            // Later clicks search the buffer, not the layer. A refusal here only shows the
            // message; earlier deletions stay pending.
            DeleteVertex(i);
        }
        break;
    case GDM_FINISH:
        CancelEdit();
        aC.Stat = 0;
        DeletePrompt();
        break;
    case GDM_ACCEPT:
        SaveEdit();
        aC.Stat = 0;
        DeletePrompt();
        break;
    default:
        break;
    }
}

bool TArcInfGds::DeleteVertex(int32_t i) {
    const int32_t n = EdObj->nVertex();
    // A ring's count includes the closing vertex, so 4 means a triangle. A ring of 5 allows one
    // deletion and refuses the second.
    if (Plosny ? n <= 4 : n <= 2) {
        ShowRefusal(Plosny ? "Polygon má pouze 3 vrcholy,\rdále nelze rušit !!"
                           : "Línie má pouze 2 vrcholy,\rdále nelze rušit !!");
        return false;
    }
    HideXor();
    EdObj->DelVertEd(i);
    ShowXor();
    DeletePrompt();
    return true;
}

void TArcInfGds::DeletePrompt() {
    TMainPomPort& pom = MainPomPort();
    if (pom.aC.Stat == 1) {
        SetKrStat(FBRO, TKrStat{kr_LzeStorno, kr_Restart});
        pom.PisStatus("Další vrchol nebo podvrďte/stornujte rušení");
        Disp().HledGlob.OnlyGds = nullptr;
    } else {
        SetKrStat(FBRO, {});
        pom.PisStatus("Vyberte rušený vrchol linie");
        Disp().HledGlob.OnlyGds = this;
    }
}

// Returns the nearest buffer vertex within Dist, or -1. P must be in the projection's coordinates,
// as from FromRef. On equal distance the later index wins, so a ring's shared corner is found as
// its closing vertex.
int32_t TArcInfGds::FindInEdObj(const TDPoint& P, double Dist) const {
    if (!EdObj)
        return -1;
    int32_t best = -1;
    double bestDist = std::abs(Dist);
    for (int32_t i = 0; i < EdObj->nVertex(); ++i)
        if (const double d = DistDP(FObj->ToKrovak(EdObj->FPPoints[size_t(i)]), P); d <= bestDist) {
            best = i;
            bestDist = d;
        }
    return best;
}

// The overlay

void TArcInfGds::DrawBuffer(const TEsriShape& b, uint16_t Mode) {
    if (b.nVertex() <= 0)
        return;
    ActMode = Mode;
    Vybrany = false;
    // The drawing header is taken from the record under edit, so this may run only while FObj
    // still has one.
    FObj->GeteDh(FObj->EdObj());
    SetDhdr();
    DelatTecky = false;
    DrawParts(b, false);
}

void TArcInfGds::ReDrawXorCurrView(bool) {
    if (!CurrentView || !EdObj)
        return;
    // The four still buffers are drawn normally; only EdObj goes through XOR, so pointer moves
    // need not redraw the rest.
    XorMod = false;
    for (const auto* b : {&PrecObj, &EdObjP, &EdObjS, &SuccObj})
        DrawBuffer(**b, 4);
    FlushCash();
}

void TArcInfGds::ReDrawXor_(bool CanInterrupt) {
    if (!EdObj)
        return;
    DrawInViews(*this, false, [&](TGDView& v) {
        SetView(&v);
        SetDrawParam(0);
        ReDrawXorCurrView(CanInterrupt);
    });
    // ShowXor draws only when this is false, so it is cleared to force the moving buffer onto the
    // fresh drawing.
    FXorShown = false;
    ShowXor();
}

void TArcInfGds::DrawEdElem(uint16_t Mode) {
    DrawInViews(*this, false, [&](TGDView& v) {
        XorMod = true;
        SetView(&v);
        SetDrawParam(0);
        DrawBuffer(*EdObj, Mode);
        // Flushed in each view while XorMod is still set, before the mode is switched back.
        FlushCash();
        XorMod = false;
    });
}

// Drawing the XOR buffer a second time takes it away: it is drawn only when not shown.
void TArcInfGds::ShowXor() {
    if (FXorShown || !EdObj)
        return;
    DrawEdElem(4);
    FXorShown = true;
}

void TArcInfGds::HideXor() {
    if (!FXorShown || !EdObj)
        return;
    DrawEdElem(4);
    FXorShown = false;
}

// Finishing

void TArcInfGds::RedrawEdited(int32_t index, uint16_t mode) {
    // Both calls use the same mode with the last argument swapped: true then false for mode 1,
    // false then true for mode 0.
    RedrawElemMode_ID(index, mode, mode == 1);
    RedrawElemMode_ID(index, mode, mode != 1);
}

void TArcInfGds::SaveEdit() {
    if (!FObj->ElEdit() || !EdObj) {
        ClearEditBuffers();
        return;
    }
    HideXor();
    TEsriShape& w = FObj->EdObj();
    // The edited part is assembled apart from the record. Joint with 0 continues the same part,
    // and the vertex that neighbouring buffers share comes out once.
    TEsriShape part(*FObj);
    part.SetElTyp(w.ElTyp());
    part.Clear();
    bool rebuild = true;
    switch (PosAtr1) {
    case PosMove:
        if (ModPlosny0) {
            // The moved corner opens and closes the ring: with EdObj 3, 4', 1 and EdObjS 1..3 the
            // part becomes 4', 1, 2, 3, 4'.
            Append(part, *EdObj, 1);
            part.Joint(*EdObjS, 0);
            Append(part, *EdObj, 1);
        } else {
            for (const auto* b : {&EdObjP, &EdObj, &EdObjS})
                part.Joint(**b, 0);
        }
        break;
    case PosDelete:
        part.Joint(*EdObj, 0);
        break;
    case PosBefore:
        part.Joint(*EdObj, 0);
        part.Joint(*EdObjS, 0);
        break;
    case PosInside:
        for (const auto* b : {&EdObjP, &EdObj, &EdObjS})
            part.Joint(**b, 0);
        break;
    case PosAfter:
        part.Joint(*EdObjP, 0);
        part.Joint(*EdObj, 0);
        break;
    default:
        rebuild = false;
        break;
    }
    if (rebuild) {
        // Joint with -1 keeps each buffer's parts separate, even where one part ends at the point
        // where the next begins. The order restores the part's old position in the shape.
        w.Clear();
        w.Joint(*PrecObj, -1);
        w.Joint(part, -1);
        w.Joint(*SuccObj, -1);
    }
    // Read before saving, because the index is needed for the redraw once the edit has ended.
    const int32_t index = FObj->EdInd();
    try {
        FObj->SaveEdElem();
    } catch (const platform::Exception& x) {
        // The work copy could not take the shape: the edit is abandoned and the shape stays as it was.
        CancelEdit();
        ShowRefusal(NelzeUlozit(FObj->GetOrigFileName()) + x.what());
        return;
    }
    DSFlag &= ~DsfShapeEdit;
    RedrawEdited(index, 0);
    ClearEditBuffers();
}

// May be called with no edit running; it then only clears the buffers.
void TArcInfGds::CancelEdit() {
    if (FObj->ElEdit()) {
        // Has to come before EndEditElem, since erasing the XOR image reads the record under edit.
        HideXor();
        const int32_t index = FObj->EdInd();
        FObj->EndEditElem();
        DSFlag &= ~DsfShapeEdit;
        RedrawEdited(index, 0);
    }
    ClearEditBuffers();
}

void TArcInfGds::ClearEditBuffers() {
    XorMod = false;
    // Only the flag is reset and nothing is drawn, so an image still on screen must be taken away
    // with HideXor first.
    FXorShown = false;
    if (FBRO && FBRO->Status == StatClosing)
        FBRO->Status = StatIdle;
    // The buffers are emptied but not freed, so a non-null EdObj does not prove that an edit is
    // running; FObj->ElEdit() does.
    for (auto* b : {&PrecObj, &EdObjP, &EdObj, &EdObjS, &SuccObj})
        if (*b)
            (*b)->Clear();
    PosAtr1 = 0;
}

} // namespace tarvo
