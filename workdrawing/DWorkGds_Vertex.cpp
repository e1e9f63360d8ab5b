// The vertex commands: moving, inserting and deleting a vertex of a line or area, and replacing one
// point of the coordinate list by another in the whole drawing. Each is a small state machine on the
// command record's stage; the three vertex edits end in PostVertexEdit.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"               // TGDSpom
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // bsPole, bsBudoucnost
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo {

namespace {

constexpr uint16_t GDM_VERTEXPICKED = 1367; // to the main window: the snap mode of the command
// Attributes that PostVertexEdit reads before storing and writes back afterwards.
constexpr int32_t AtrJvfIdf = 4226, AtrVfzeIdf = 4216;
constexpr uint16_t BStatObrazDkm = 0x1000;
constexpr uint8_t RubberColour = 12;

bool Anglicky() {
    return Disp().ShellSettings.English;
}

bool Press(const TEventRec& e) {
    return e.ev == GDM_MOUSEDOWN && e.evButton == platform::mbLeft;
}

void SetKrStat(TGdsPoly& g, const TKrStat& k) {
    if (TGDBroker* b = g.BRO())
        b->KrStat = k;
}
void ClearSnapEdi(TGdsPoly& g) {
    if (TGDBroker* b = g.BRO())
        b->SetSnapEdi(false);
}
void PickSource(TGdsPoly* g) {
    Disp().HledGlob.OnlyGds = g;
}
void HidePointMark() {
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
}
void Refuse(const std::string& text) {
    platform::Beep();
    MainPomPort().TmpStatus(text);
}

// Runs after every handled event of InsertVert, so the offered actions follow the current vertex
// count. Going back and restarting are offered from three vertices, or from four when PosAtr1 is
// 2; below that only cancelling is. The undo branch of InsertVert relies on kr_LzeZpet being set
// here.
void InsertPrompt(TGdsPoly& g) {
    TAbstractRepos* r = g.FObj.get();
    TMainPomPort& pom = MainPomPort();
    if (r && r->EdObj) {
        const int32_t n = r->EdObj->nVertex();
        if (n < 3 || (n == 3 && g.PosAtr1 == 2))
            SetKrStat(g, TKrStat{kr_LzeStorno});
        else
            SetKrStat(g, TKrStat{kr_LzeStorno, kr_MaVrcholy, kr_LzeZpet, kr_Restart});
        pom.PisStatus(Anglicky() ? "Insert new vertex" : "Vložte nový vrchol");
        // The first pick is tied to this drawing; once a copy is being edited the tie is dropped
        // for the new position.
        PickSource(nullptr);
        return;
    }
    SetKrStat(g, TKrStat{});
    g.HledETyp = ElemTypes({6, 111, 115, 121});
    pom.SetSnap(2); // vertices
    NastavGlobFlags(130);
    ClearSnapEdi(g);
    PickSource(&g);
    pom.PisStatus(Anglicky() ? "Choose line segment to insert vertex" : "Vyberte segment linie pro vkládání");
}

// While no copy is being edited, the pick is tied to this drawing and the snap editing is switched
// off; afterwards both confirming and cancelling make sense.
void DeletePrompt(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    if (g.FObj && g.FObj->EdObj) {
        SetKrStat(g, TKrStat{kr_LzeStorno, kr_Restart});
        pom.PisStatus(Anglicky() ? "Next vertex or confirm/cancel command"
                                 : "Další vrchol nebo podvrďte/stornujte rušení");
        PickSource(nullptr);
        return;
    }
    SetKrStat(g, TKrStat{});
    pom.PisStatus(Anglicky() ? "Choose line vertex to delete" : "Vyberte rušený vrchol linie");
    PickSource(&g);
    ClearSnapEdi(g);
}

bool EndVertex(const TElemObj& el, int32_t v) {
    return v == 0 || v == el.nVertex() - 1;
}

// The stage decides the search filter and the offered actions, while the presence of an edited
// copy decides whether picking is tied to this drawing.
void MovePrompt(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    const bool open = g.FObj && g.FObj->EdObj;
    if (pom.aC.Stat == 0) {
        ClearSnapEdi(g);
        SetKrStat(g, TKrStat{});
        g.HledETyp = ElemTypes({115, 121});
        // Takes away the two bits that MoveVertex adds for its second click, so 0x32 becomes 0x02.
        // Without this the next pick of a vertex would run with the filter of the previous move.
        NastavGlobFlags(uint16_t(LibTypeCtx().HledTypAkt & ~0x30));
    } else {
        const int32_t v = pom.aC.Obj.Data.iVert();
        const bool end = g.FObj && g.FObj->St.ActObj && EndVertex(*g.FObj->St.ActObj, v);
        // Closing the line is offered only when its first or last vertex is the one being moved.
        SetKrStat(g,
                  end ? TKrStat{kr_LzeStorno, kr_LzeUzavrit, kr_Restart} : TKrStat{kr_LzeStorno, kr_Restart});
    }
    PickSource(open ? nullptr : &g);
}

// Both the finished and the cancelled replacement come here, so stage, offered actions, cursor and
// rubber line return to the same starting state.
void ResetReplacement(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    pom.aC.Stat = 0;
    SetKrStat(g, TKrStat{});
    NastavFlag1001(true);
    pom.Set_Cursor(4);
    if (TGDSpom* s = Disp().SpomGlob; s && g.SymbXY)
        s->DelElem_(g.SymbXY);
    // Cleared even when there is no auxiliary layer to delete from, so that the next mouse move
    // does not delete a line through a stale pointer.
    g.SymbXY = nullptr;
}

} // namespace

// Moves the feature table to the named record and hands out a copy, which stays valid when the
// table moves on. On failure f is left untouched. FObj must exist.
bool TGdsPoly::FeatByName(std::string_view name, TFeatureRec& f) {
    TAbstractRepos& r = *FObj;
    if (!r.LFeaM || !r.LFeaM->GotoName(name) || !r.LFeaM->WRec)
        return false;
    f = *r.LFeaM->WRec;
    return true;
}

// A feature equal to br_v or lying from br_1 to br_6 gets br_v + 1, any other its own number plus
// one. With br_v 40, br_1 41 and br_6 46, feature 43 gives 41 and feature 50 gives 51.
uint16_t TGdsPoly::NovaVerze(const TFeatureQYD& c, uint16_t f0) {
    return f0 == c.br_v || (c.br_1 <= f0 && f0 <= c.br_6) ? uint16_t(c.br_v + 1) : uint16_t(f0 + 1);
}

// Decides between versioning and a plain edit: the store must be in its VFK editing mode, the
// element must carry the VFK flag and the store must accept the line for such editing.
bool TGdsPoly::VfkEditApplies(const TElemObj& el) const {
    const TAbstractRepos* r = FObj.get();
    return r && r->ModEditVFK() && (el.eh().EFlag & EFlagVfk) && r->IsEditLineVFK();
}

bool TGdsPoly::PopFeature(uint32_t key, TFeatureRec& f) {
    TAbstractRepos& r = *FObj;
    if (!r.LFeaM)
        return false;
    // Pop1 is shared with GetVfkEditIdf, so each search first binds it to the current feature
    // table.
    Pop1.SetFeaM(r.LFeaM.get());
    uint16_t idf = 0;
    return Pop1.Find(key, idf) >= 0 && r.LFeaM->GetFeat(idf, f);
}

// Returns -1 when the edit does not apply or no feature is found. Success is the position in Pop1
// for kind 1, -999 for kind 3 and 99999 for the rest, so the sign alone does not tell failure. w1
// and w2 are written only for kind 1; oldIdf is set as soon as the edit applies, newIdf only on
// success.
int32_t TGdsPoly::GetVfkEditIdf(const TElemObj& el, uint16_t& w1, uint16_t& w2, int32_t& oldIdf,
                                int32_t& newIdf) {
    if (!VfkEditApplies(el))
        return -1;
    TAbstractRepos& r = *FObj;
    const uint16_t f0 = r.aIDF();
    oldIdf = f0;
    switch (el.ElFeat.TopN) {
    case 1: {
        w1 = r.aFeat().MskT.w1();
        // The search key holds w2 with bit 0x200 in its upper half and w1 in the lower: w1 0x0041
        // and w2 0x0010 give 0x02100041.
        w2 = uint16_t(r.aFeat().MskT.w2() | 0x200);
        if (!r.LFeaM)
            return -1;
        Pop1.SetFeaM(r.LFeaM.get());
        uint16_t idf = 0;
        const int32_t i = Pop1.Find(uint32_t(w2) << 16 | w1, idf);
        if (i >= 0)
            newIdf = idf;
        return i;
    }
    case 3: {
        TFeatureRec f;
        if (!FeatByName("Bonity_Sh", f))
            return -1;
        newIdf = f.IDF;
        return -999;
    }
    default:
        newIdf = f0 + 3;
        return 99999;
    }
}

// Splits the edit into two elements. The stored original is given the feature of an old version
// and rewritten, and the edited copy is turned into a new element with the feature of the new
// version. The caller must have both St.ActObj and EdObj, and must call Post afterwards, because
// the copy is not stored here.
void TGdsPoly::VersionVfkEdit() {
    TAbstractRepos& r = *FObj;
    TElemObj& st = *r.St.ActObj;
    TElemObj& ed = *r.EdObj;
    TFeatureRec stara, nova;
    bool mamNovou = false;
    {
        // The two status bits apply to this inner block, where the original is rewritten, and not
        // to the Post that follows in PostVertexEdit.
        const TStatBits bits(r.FStat, uint16_t(rsInPlace | rsNoSez));
        // Read before PutFeature makes another feature active; NovaVerze below needs the number
        // from before the change.
        const uint16_t f0 = r.aIDF();
        const int32_t kind = st.ElFeat.TopN;
        bool mamStarou = false;
        if (kind == 1) {
            const TFeat2w m = r.aFeat().MskT;
            mamStarou = PopFeature(uint32_t(m.w2() | 0x200) << 16 | m.w1(), stara);
        } else if (kind == 3) {
            mamStarou = FeatByName("Bonity_Sh", stara);
        } else {
            mamStarou = r.LFeaM && r.LFeaM->GetFeat(uint16_t(f0 + 3), stara);
        }
        // Without a feature for the old version nothing has been changed yet, and the copy is
        // stored as an ordinary edit.
        if (!mamStarou)
            return;
        r.PutFeature(st, stara);
        r.ReWriteElement_1(st, false);
        if (kind == 3) {
            mamNovou = FeatByName("Bonity_Nh", nova);
        } else if (kind == 1) {
            TFeatureRec vlastni;
            if (!r.LFeaM->GetFeat(ed.IdfEl(), vlastni))
                return;
            r.PutFeature(ed, vlastni); // the copy's own feature made active
            const TFeat2w m = vlastni.MskT;
            uint16_t w2 = m.w2();
            // The low byte of w1 selects the new version's key: any bit other than 0x40 adds 0x20
            // to w2, and bit 0x40 adds 0x100. With w1 0x0041 and w2 0x0010 both apply, w2 becomes
            // 0x0130 and the key 0x01300041.
            if (m.w1() & 0xBF)
                w2 = uint16_t(w2 + 0x20);
            if (m.w1() & 0x40)
                w2 = uint16_t(w2 + 0x100);
            mamNovou = PopFeature(uint32_t(w2) << 16 | m.w1(), nova);
        } else {
            mamNovou = r.LFeaM && r.LFeaM->GetFeat(NovaVerze(*r.LFeaM, f0), nova);
        }
    }
    if (!mamNovou)
        return; // the copy keeps its place and is stored over the old version
    // Zeroing both indexes cuts the copy off from the original's place, so that Post stores it as
    // a new element instead of overwriting the old version just written.
    ed.ElInd = 0;
    r.EdIndex = 0;
    // The new version must not inherit the VFK marks of the original it was copied from.
    ed.eh().EFlag &= uint16_t(~(EFlagVfk | EFlagVfkZrus));
    r.PutFeature(ed, nova);
}

// Types 115 and 121 must keep two vertices, types 6 and 111 four. A line of three can therefore
// lose one, an area of four cannot.
bool TGdsPoly::CanDeleteVertex(const TElemObj& el) {
    const uint8_t t = el.TypEl();
    const int32_t n = el.nVertex();
    return ((t == 115 || t == 121) && n > 2) || ((t == 6 || t == 111) && n > 4);
}

// Fills VertN from the event and says whether it may become a vertex; the commands pass VertN on
// only after a true result. A refusal beeps and shows its own reason, and the stage stays as it
// was, so the user can simply click again.
bool TGdsPoly::TestNewVertPoint(TEventRec& e) {
    TAbstractRepos* r = FObj.get();
    bool ok = !TestNewVert(&e, VertN, this).empty();
    if (ok && r && r->JeFeat && (VertN.StatQ & bsPole) && r->EdObj) {
        const uint16_t f = r->EdObj->IdfEl();
        // A point with bsPole is refused when the edited element's feature is marked in BLineTets.
        // The size is tested first because the feature number may lie beyond the set.
        ok = !(f < r->BLineTets.Size() && r->BLineTets.GetBit(f));
    }
    // Future points pass only when the store allows them; with no store they are refused too.
    if (ok && (VertN.StatQ & bsBudoucnost) && !(r && r->FBodyBudoucnost)) {
        Refuse("Nepovolený bod z budoucnosti !!");
        return false;
    }
    if (!ok)
        Refuse("Bod bodového pole !!");
    return ok;
}

// The common end of inserting, deleting and moving. An element under VFK editing is versioned
// before Post; any other is stored directly and gets its two attributes back. With no edited copy
// only the state is reset.
void TGdsPoly::PostVertexEdit() {
    TAbstractRepos* r = FObj.get();
    TMainPomPort& pom = MainPomPort();
    if (r && r->EdObj) {
        TElemObj* st = r->St.ActObj.get();
        if (st && VfkEditApplies(*st)) {
            VersionVfkEdit();
            Post();
        } else {
            // Read before Post, which may change the store's current element; -1 means the
            // attribute is absent.
            const int64_t jvf = st ? st->GetElAtrI64(AtrJvfIdf) : -1;
            const int64_t vfze = st ? st->GetElAtrI64(AtrVfzeIdf) : -1;
            const bool hasJvf = jvf != -1, hasVfze = vfze != -1;
            Post();
            if ((hasJvf || hasVfze) && r->St.ActObj) {
                // The current element is fetched again here, since the pointer taken before Post
                // need not be valid any more.
                TElemObj& el = *r->St.ActObj;
                if (hasJvf)
                    el.AddElAtrI64(AtrJvfIdf, jvf);
                if (hasVfze)
                    el.AddElAtrI64(AtrVfzeIdf, vfze);
                // Saved before ZmenaJvfa is told, so the change it announces is already in the
                // store.
                r->SaveElement(el, false);
                if (hasJvf)
                    ZmenaJvfa(int32_t(jvf));
            }
        }
    }
    // Reset on every path, so the next click picks a new element instead of continuing the
    // finished edit.
    IndInsArc = 0;
    pom.aC.Stat = 0;
}

// Stage 0 waits for a segment and starts an edited copy; stage 1 moves the new vertex with the
// mouse and fixes it at a click. Handled events end in InsertPrompt, while unknown ones and other
// mouse buttons return without touching the prompt.
void TGdsPoly::InsertVert(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TEventRec& e = *TER;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1 && r.EdObj) {
            // Code 3 is the plain case. With PosAtr1 2 and IndInsArc at least -1 it is 23 for
            // IndInsArc 1 and 4 otherwise, so IndInsArc 0 gives 4 while -3 falls back to 3.
            const uint16_t code = PosAtr1 == 2 && IndInsArc >= -1 ? (IndInsArc == 1 ? 23 : 4) : 3;
            LineParamChange(code, TParamValue(e.evP_id));
        }
        break;
    case GDM_MOUSEDOWN:
        if (!Press(e))
            return;
        if (pom.aC.Stat == 0) {
            // The order matters: the pick is checked, then StartEditElem makes the copy, and only
            // then is EdObj tested.
            if (!VybranEdObj(ElemTypes({6, 111, 115, 121})) || !StartEditElem(pom.aC.Obj) || !r.EdObj)
                break;
            if (IndInsArc != -1) {
                platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_VERTEXPICKED,
                                            pom.aC.HledPar);
                if (r.GotoObj(r.St, pom.aC.Obj.Data.IDO4)) {
                    RedrawElemMode(r.St.ActObj.get(), nullptr, 1, true);
                    RedrawElemMode(r.St.ActObj.get(), nullptr, 1, false);
                }
                // From now on picks look for a position, so types 100, 113 and 120 join the search
                // and 6 and 111 leave it.
                HledETyp = ElemTypes({100, 113, 115, 120, 121});
                NastavGlobFlags(50);
                // The copy needs a vertex for the mouse to drag. With PosAtr1 2 and just two
                // vertices it goes between them at the clicked place.
                if (PosAtr1 == 2 && r.EdObj->nVertex() == 2) {
                    r.EdObj->InsDPoint(e.evP_id, 1);
                } else if (PosAtr1 == 1 || PosAtr1 == 3) {
                    // For PosAtr1 1 or 3 the vertex is appended at the click, in stored
                    // coordinates, with the line type of the active feature when there is one.
                    wVert.PL.XYL = r.TrObj->DP_LP(e.evP_id);
                    wVert.PL.Atr.geo = 1;
                    if (r.ActFeat) {
                        wVert.PL.Atr.stc = r.ActFeat->LAtr().stc;
                    }
                    r.EdObj->AddVertN(wVert);
                }
                DrawEdElem(r.EdObj.get(), 2);
                // Set last, so the stage changes only once the copy has its vertex and is drawn.
                pom.aC.Stat = 1;
            }
        } else if (pom.aC.Stat == 1 && TestNewVertPoint(e)) {
            // A result of 2 means the insertion is complete and can be stored; any other value
            // keeps stage 1 for a further click.
            int32_t res = 0;
            if (PosAtr1 == 2) {
                switch (IndInsArc) {
                case -4:
                    res = LineParamChange(28, TParamValue(VertN));
                    break;
                case -3:
                    res = LineParamChange(27, TParamValue(VertN));
                    break;
                // IndInsArc 1 and 3 finish the edit whatever LineParamChange returns; the other
                // values leave that decision to it.
                case 1:
                    LineParamChange(11, TParamValue(VertN));
                    res = 2;
                    break;
                case 3:
                    LineParamChange(24, TParamValue(VertN));
                    res = 2;
                    break;
                default:
                    res = LineParamChange(7, TParamValue(VertN));
                    break;
                }
            } else {
                res = LineParamChange(2, TParamValue(VertN));
            }
            if (res == 2)
                PostVertexEdit();
        }
        break;
    case GDM_UNDOVERT:
        // Works only while InsertPrompt offers going back. The index passed is that of the last
        // vertex, or of the one before it when PosAtr1 is 2: with five vertices 4 or 3.
        if (IndInsArc == 0 && r.EdObj && BRO() && BRO()->KrStat.Contains(kr_LzeZpet))
            LineParamChange(5, TParamValue(int32_t(r.EdObj->nVertex() - (PosAtr1 == 2 ? 2 : 1))));
        break;
    case GDM_FINISH:
        IndInsArc = 0;
        Cancel();
        pom.aC.Stat = 0;
        break;
    case GDM_ACCEPT:
        PostVertexEdit();
        break;
    default:
        return;
    }
    InsertPrompt(*this);
}

// Checks the edited copy, not the original, because the copy shrinks with each deletion and the
// limit must hold for what will be stored.
void TGdsPoly::DeleteVertexAt(int32_t i) {
    TAbstractRepos& r = *FObj;
    if (!r.EdObj || !CanDeleteVertex(*r.EdObj)) {
        Refuse("Další vrcholy,nelze rušit !!");
        return;
    }
    ClearSnapEdi(*this);
    HidePointMark();
    if (r.St.ActObj && i >= 0 && i < r.St.ActObj->nVertex()) {
        wVert.PL.XYL = r.St.ActObj->GetLXY(i);
        wVert.PL.Atr.geo = 1;
    }
    // This drawing needs the old shape and so must come before DelVert; the same call afterwards
    // draws the shortened one.
    DrawEdElem(r.EdObj.get(), 2);
    r.EdObj->DelVert(i);
    DrawEdElem(r.EdObj.get(), 2);
}

// The first click both picks the element and deletes the vertex under it. Further clicks delete
// from the same copy, and nothing is stored until GDM_ACCEPT.
void TGdsPoly::DeleteVert(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TEventRec& e = *TER;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    // A click with Shift, Alt or Ctrl held is not taken as a deletion.
    const bool alone = e.evButton == platform::mbLeft && !e.evShift.Contains(platform::ssShift) &&
                       !e.evShift.Contains(platform::ssAlt) && !e.evShift.Contains(platform::ssCtrl);
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (!alone)
            return;
        if (pom.aC.Stat == 0) {
            if (!VybranEdObj(ElemTypes({6, 111, 115, 121})))
                break;
            // Tested on the picked element before a copy exists, so a refusal has nothing to
            // cancel.
            if (!CanDeleteVertex(*r.wSt.ActObj)) {
                pom.TmpStatus("Není co rušit !!");
                break;
            }
            // Set before StartEditElem, to a value that none of the insertion branches tests for.
            PosAtr1 = 255;
            if (!StartEditElem(pom.aC.Obj)) {
                Cancel();
                break;
            }
            // Loads the original into St, where PostVertexEdit looks for its VFK flag and
            // attributes.
            r.GotoObj(r.St, pom.aC.Obj.Data.IDO4);
            pom.aC.Stat = 1;
            if (r.St.ActObj)
                RedrawElemMode(r.St.ActObj.get(), nullptr, 1, false);
            DrawEdElem(r.EdObj.get(), 2);
            DeleteVertexAt(pom.aC.Obj.Data.iVert());
        } else if (pom.aC.Stat == 1 && FindNearestEdit(e.evP_id, 2, pom.BlDistObj) > 0) {
            // The vertex index comes from a search on the edited copy, since the indexes of the
            // first pick no longer fit after a deletion.
            DeleteVertexAt(BlObj->BlizkeObj[0].o.Data.iVert());
        }
        break;
    case GDM_FINISH:
        Cancel();
        pom.aC.Stat = 0;
        break;
    case GDM_ACCEPT:
        PostVertexEdit();
        break;
    // Moving the mouse changes nothing but still refreshes the prompt.
    case GDM_MOUSEMOVE:
        break;
    default:
        return;
    }
    DeletePrompt(*this);
}

// TypPos, chosen when the vertex is picked, is the code sent to LineParamChange during the move;
// the final click sends TypPos + 2. A vertex moved with 9 is thus fixed with 11, and one moved
// with 20 with 22.
void TGdsPoly::MoveVertex(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TEventRec& e = *TER;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    auto finish = [&] { PostVertexEdit(); };
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1 && r.EdObj)
            LineParamChange(uint16_t(TypPos), TParamValue(e.evP_id));
        break;
    case GDM_MOUSEDOWN:
        if (!Press(e))
            return;
        if (pom.aC.Stat == 0) {
            if (!VybranEdObj(ElemTypes({115, 121})))
                break;
            PosAtr1 = 7;
            if (!StartEditElem(pom.aC.Obj) || !r.EdObj)
                break;
            HledETyp = ElemTypes({6, 100, 111, 113, 115, 120, 121});
            // Adds the two search bits for the target position; MovePrompt removes them again at
            // stage 0.
            NastavGlobFlags(uint16_t(LibTypeCtx().HledTypAkt | 0x30));
            r.GotoObj(r.St, pom.aC.Obj.Data.IDO4);
            TElemObj& st = *r.St.ActObj;
            // A first vertex whose geometry code is 4 in its low four bits forces HledR.ia to 0,
            // which leads to TypPos 8 below.
            if ((st.GetGeom(0) & 0x0F) == 4)
                HledR.ia = 0;
            pom.aC.P1 = e.evP_id;
            pom.aC.Stat = 1;
            const int32_t v = pom.aC.Obj.Data.iVert();
            const int32_t m = r.EdObj->nVertex();
            // Chosen by vertex count after the HledR.ia case. In a line of three, an end vertex
            // gives 20 and the middle one 9; two vertices always give 9 and five always 20. Other
            // counts go by the geometry of vertex 1.
            if (HledR.ia == 0)
                TypPos = 8;
            else if (m == 2)
                TypPos = 9;
            else if (m == 3)
                TypPos = EndVertex(st, v) ? 20 : 9;
            else if (m == 5)
                TypPos = 20;
            else
                TypPos = r.EdObj->GetGeom(1) == 1 ? 9 : 20;
        } else if (pom.aC.Stat == 1 && TestNewVertPoint(e)) {
            // Both 0 and 2 end the move here, unlike in InsertVert, where only 2 does.
            const int32_t res = LineParamChange(uint16_t(TypPos + 2), TParamValue(VertN));
            if (res == 0 || res == 2)
                finish();
        }
        break;
    case GDM_CLOSEPOLY:
        // Closing needs a vertex in hand, so it is ignored before the pick.
        if (pom.aC.Stat != 1)
            return;
        // Code 16 is for the first vertex and 17 for any other; the result is stored at once,
        // without another click.
        LineParamChange(pom.aC.Obj.Data.iVert() != 0 ? 17 : 16, TParamValue{});
        finish();
        break;
    case GDM_FINISH:
        Cancel();
        pom.aC.Stat = 0;
        break;
    case GDM_ACCEPT:
        finish();
        break;
    default:
        return;
    }
    MovePrompt(*this);
}

// Stage 0 picks the old point, stage 1 the new one and stage 2 waits for confirmation. The two
// points are kept as copies in FwBodS and FwBodN, and the drawing is not changed until replace
// runs.
void TGdsPoly::NaJinyBod(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TEventRec& e = *TER;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    TXyzObj0* sez = r.XSezObj.get();
    // The nearest hit as a point of the list, read into the list's current record.
    auto listPoint = [&](TDSezRec_2& bod) {
        const TBlizkeGds* g = Disp().BlizkeGlob.get();
        // A negative IDO4 marks a hit on a list point; a drawn element is not accepted.
        if (!sez || !g || g->nBlizObj < 1 || g->BlizkeObj[0].o.Data.IDO4 >= 0)
            return false;
        const TObjSelect& o = g->BlizkeObj[0].o;
        if (!sez->GetBod(o.Data.cbN()))
            return false;
        // Copied out, because the next GetBod reads another point into the same current record.
        bod = sez->XYZData()->ActBod->Bod();
        pom.aC.Obj = o;
        return true;
    };
    auto replace = [&] {
        // The user is asked only when the old point has the image flag and the new one lacks it.
        // With no dialogs, or the first choice, the image comes from the new point; the second
        // choice, index 1, keeps the old one.
        bool puvodni = false;
        if ((FwBodS.BStatS & BStatObrazDkm) && !(FwBodN.BStatS & BStatObrazDkm) && WorkGdsPorts().Dialogs)
            puvodni = WorkGdsPorts().Dialogs->Choose(
                          "Obraz nového bodu převzít z",
                          {"nového bodu (Přizpůsobit mapu změně)", "původního bodu (Přizpůsobit změnu mapě)"},
                          0) == 1;
        ZmenaPolohyBodu(FwBodS, FwBodN, true, puvodni);
        ResetReplacement(*this);
    };
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 0)
            pom.PisStatus(pom.PisCisBod() + " Vyberte zaměňovaný bod");
        else if (pom.aC.Stat == 1) {
            if (TGDSpom* sp = Disp().SpomGlob) {
                // The previous rubber line is removed first, otherwise each mouse move would leave
                // another one behind.
                if (SymbXY)
                    sp->DelElem_(SymbXY);
                SymbXY = sp->AddLine(FwBodS.XY, e.evP, RubberColour, 1, 0);
            }
            pom.PisStatus(pom.PisCisBod() + " Vyberte nový bod");
        } else
            pom.PisStatus("Podvrďte/Stornujte záměnu");
        break;
    case GDM_MOUSEDOWN:
        if (!Press(e))
            return;
        if (pom.aC.Stat == 0) {
            TDSezRec_2 b;
            if (!listPoint(b))
                break;
            // A point that no drawn element uses has nothing to be replaced in.
            if (b.Ngraf == 0) {
                Refuse("Bod není použit v kresbě!");
                break;
            }
            FwBodS = b;
            pom.aC.Stat = 1;
            SetKrStat(*this, TKrStat{kr_LzeStorno});
            HidePointMark();
            if (TGDSpom* s = Disp().SpomGlob)
                SymbXY = s->AddLine(b.XY, b.XY, RubberColour, 1, 0);
        } else if (pom.aC.Stat == 1) {
            TDSezRec_2 b;
            const TBlizkeGds* g = Disp().BlizkeGlob.get();
            if (!g || g->nBlizObj < 1 || g->BlizkeObj[0].o.Data.IDO4 >= 0)
                break;
            // Compared before listPoint, so the same point is refused without changing the list's
            // current record or the command's object.
            if (sez && g->BlizkeObj[0].o.Data.cbN() == FwBodS.CbN) {
                Refuse("Totožný bod!");
                break;
            }
            if (!listPoint(b))
                break;
            FwBodN = b;
            pom.aC.Stat = 2;
            SetKrStat(*this, TKrStat{kr_LzeStorno, kr_Restart});
            pom.PisStatus("Podvrďte/Stornujte záměnu");
            pom.Set_Cursor(9);
            // Runs after the stage and the second point are set, so an event handled here already
            // finds stage 2.
            platform::MessageBus().processPendingMessages();
        } else {
            // At stage 2 another left click confirms the replacement just as GDM_ACCEPT does.
            replace();
        }
        break;
    case GDM_ACCEPT:
        // Before both points are chosen, accepting has no effect.
        if (pom.aC.Stat == 2)
            replace();
        break;
    case GDM_FINISH:
        Cancel();
        ResetReplacement(*this);
        break;
    default:
        break;
    }
}

} // namespace tarvo
