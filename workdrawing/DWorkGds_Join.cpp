// Joining and splitting lines: command 68 replaces two lines by one line through both, joined at their
// nearest ends; command 69 splits a line at an inner vertex. The split's posting with the JVF row of the
// follower and the versions of a split line serve the crossing commands too.
#include "workdrawing/DWorkGds_Prus.h" // Udalost, Message
#include "workdrawing/DWorkGds_Msg.h"  // GDM_SETSNAP
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"               // TGDSpom
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

namespace tarvo {

namespace {
namespace spoj {

constexpr uint16_t CmdJoin = 68;
constexpr uint16_t CmdSplit = 69;
// The value of IndInsArc for which PlUnJoin asks the user before it goes on.
constexpr int32_t ArcInsert = 5; // the split vertex lies inside an arc

bool English() {
    return Disp().ShellSettings.English;
}

// The prompt and the broker's cancel state of the join (68) or the split (69) in its state.
void Prompt(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    // Stat counts the finished picks: the join waits for confirmation at 2, the split at 1. Prompt
    // only reads it; the handlers of PlJoin and PlUnJoin change it.
    const uint16_t stat = pom.aC.Stat;
    TKrStat kr;
    std::string text;
    if (cmd == CmdJoin) {
        static const char* const texts[] = {"Vyberte 1.linii pro spojení", "Vyberte 2.linii pro spojení",
                                            "Podvrďte/Stornujte spojení"};
        // A state outside the table falls back to the first prompt, so the array is never read
        // past its end.
        text = texts[stat < 3 ? stat : 0];
        kr = stat == 1 ? TKrStat{kr_LzeStorno} : stat == 2 ? TKrStat{kr_LzeStorno, kr_Restart} : TKrStat{};
    } else if (stat == 0) {
        text = English() ? "Choose line vertex to divide line" : "Vyberte vrchol linie v místě dělení";
    } else {
        // L1 holds the vertex index from 0, while the user sees it counted from 1: index 2 is
        // shown as vertex 3.
        text = English() ? "Confirm/cancel divide line"
                         : platform::Format("Podvrďte/Stornujte rozdělení v %d vrcholu", {pom.aC.L1 + 1});
        kr = {kr_LzeStorno, kr_Restart};
    }
    if (TGDBroker* b = g.BRO())
        b->KrStat = kr;
    // While a line is being picked, the search is limited to types 115 and 121 and to this
    // drawing. At the confirmation the limit to this drawing is lifted again by the null pointer.
    const bool picking = stat == 0 || (cmd == CmdJoin && stat == 1);
    if (picking)
        g.HledETyp = ElemTypes({115, 121});
    Disp().HledGlob.OnlyGds = picking ? &g : nullptr;
    pom.TmpStatus(text);
}

// The result points into the shared list of near objects and mustn't be kept after that list
// changes. Null means that nothing is near.
const TBlizObj* Nearest() {
    const TBlizkeGds* b = Disp().BlizkeGlob.get();
    return b && b->nBlizObj > 0 ? &b->BlizkeObj[0] : nullptr;
}

// Moves the shared auxiliary mark to the split vertex. Split and cancel both hide it again;
// without auxiliary objects nothing is drawn.
void ShowVertexMark(const TDPoint& p) {
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El) {
        aux->Bod0El->CentrToXY(p);
        aux->Bod0El->ShowEl();
    }
}

void HideVertexMark() {
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
}

} // namespace spoj
} // namespace

// Turns the stored line into its old version and prepares the pieces as new elements. The features
// are looked up before anything is written, so on false the stored line and the pieces are
// unchanged and the caller can simply cancel.
bool TGdsPoly::VerzeDeleni(TElemObj& st, const std::vector<TElemObj*>& kusy, bool bonity) {
    TAbstractRepos& r = *FObj;
    TFeatureRec f0;
    if (!r.LFeaM || !r.LFeaM->GetFeat(st.IdfEl(), f0))
        return false;
    const TFeat2w m = f0.MskT;
    TFeatureRec stara, nova;
    if (f0.TopN == 1) {
        // Refused when w2 already has one of the bits 0x60, or when the low byte of the mask is
        // empty.
        if ((m.w2() & 0x60) || !(m.M & 0xFF))
            return false;
        uint16_t w2 = m.w2();
        // The new version's mask comes from the low word: with w2 = 0, w1 = 0x03 gives 0x20, w1 =
        // 0x40 gives 0x100 and w1 = 0x41 gives 0x120. The old version just gets the bit 0x200.
        if (m.w1() & 0xBF)
            w2 = uint16_t(w2 + 0x20);
        if (m.w1() & 0x40)
            w2 = uint16_t(w2 + 0x100);
        if (!PopFeature(uint32_t(m.w2() | 0x200) << 16 | m.w1(), stara) ||
            !PopFeature(uint32_t(w2) << 16 | m.w1(), nova))
            return false;
    } else if (f0.TopN == 3 && bonity) {
        if (!FeatByName("Bonity_Sh", stara) || !FeatByName("Bonity_Nh", nova))
            return false;
    } else {
        return false;
    }
    {
        // The status bits hold only within this block, so the rewrite of the old version gets them
        // and the later posting of the pieces doesn't.
        const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
        r.PutFeature(st, stara);
        r.ReWriteElement_1(st, false);
    }
    // The stored line stays as the old version; the pieces are written as new elements.
    r.EndEditElem();
    for (size_t i = 0; i < kusy.size(); ++i) {
        TElemObj* el = kusy[i];
        // With TopN 3 only the first piece is renumbered and given the new feature; with TopN 1
        // all of them are. Null pieces are skipped.
        if (!el || (i > 0 && f0.TopN != 1))
            continue;
        // Number 0 makes the piece a new element, and the VFK flags copied from the old line are
        // cleared, as they belong to the version that stays.
        el->ElInd = 0;
        el->eh().EFlag &= uint16_t(~(EFlagVfk | EFlagVfkZrus));
        r.PutFeature(*el, nova);
    }
    return true;
}

// Posts a split line. If the follower carries a JVF row, it gets a copy of that row, so that the
// two parts don't point to the same one.
void TGdsPoly::PostDeleni() {
    TAbstractRepos& r = *FObj;
    PosAtr1 = 4;
    TElemObj* succ = r.SuccObj.get();
    const int64_t old = succ ? succ->GetElAtrI64(prus::AtrJvfIdf) : -1;
    if (old < 0) {
        Post();
        return;
    }
    // The inherited row number goes before the database is opened. If the opening fails, the
    // follower is posted without a row instead of sharing the first part's.
    succ->DelElAtr(prus::AtrJvfIdf);
    TJvfLease db = GetJvfA();
    if (!db.Open()) {
        Post();
        return;
    }
    db.Db->zmenaPrvku(int32_t(old));
    // A negative result means that no copy was made; the follower is then posted without the
    // attribute.
    const int32_t copy = db.Db->kopiePrvku(int32_t(old));
    if (copy >= 0)
        succ->AddElAtrI64(prus::AtrJvfIdf, copy);
    try {
        Post();
    } catch (...) {
        // When the posting throws, the lease is released as failed and without a copy before the
        // error goes on to the caller; otherwise the lease would never reach its release.
        ReleaseJvfA(db, false, -1, int32_t(old));
        throw;
    }
    ReleaseJvfA(db, true, copy, int32_t(old));
}

void TGdsPoly::PlJoin(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    // First pick: opens the line for editing. Stat moves to 1 only after that has worked, so a
    // failed pick leaves the command waiting for the first line.
    auto first = [&] {
        if (!VybranEdObj(ElemTypes({115, 121})))
            return;
        PosAtr1 = 5;
        if (!StartEditElem(pom.aC.Obj) || !r.EdObj)
            return;
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_SETSNAP,
                                    Disp().HledGlob.HledPar);
        r.GotoObj(r.St, pom.aC.Obj.Data.IDO4);
        pom.aC.Stat = 1;
    };
    auto second = [&] {
        const TBlizObj* bl = spoj::Nearest();
        if (!bl || bl->o.Source != GdsHandle() || bl->o.Data.IDO4 <= 0)
            return;
        // The same line can't be joined to itself; the state stays at 1 and the user may pick
        // another.
        if (bl->o.Data.IDO4 == pom.aC.Obj.Data.IDO4) {
            prus::Message("Nemůže připojit stejný objekt !");
            return;
        }
        if (!r.GotoObj_(r.wSt, bl->o.Data.IDO4))
            return;
        const uint8_t t = r.wSt.ActObj->TypEl();
        if (t != 115 && t != 121)
            return;
        // In the join L1 keeps the element number of the second line, in the split it is a vertex
        // index. SuccObj gets a copy, so the stored line isn't touched before the confirmation.
        pom.aC.L1 = int32_t(bl->o.Data.IDO4);
        r.SuccObj = r.wSt.ActObj->CopyToNew();
        RedrawElemMode(r.wSt.ActObj.get(), nullptr, 0, false);
        DrawEdElem(r.SuccObj.get(), 2);
        pom.aC.Stat = 2;
    };
    // The joined line is written before the two lines go, so that a join the store refuses loses nothing.
    auto join = [&] {
        pom.aC.Stat = 0;
        const int64_t a = pom.aC.Obj.Data.IDO4, b = pom.aC.L1;
        const int32_t before = r.Count();
        PosAtr1 = 5;
        Post();
        // An unchanged count means that no joined line was added. The two originals then stay as
        // they are.
        if (r.Count() == before || !r.St.ActObj)
            return;
        // The number must be read now, because the loop below moves St to the lines to be deleted.
        const int32_t joined = r.St.ActObj->ElInd;
        for (const int64_t id : {b, a}) {
            if (!r.GotoObj_(r.St, id))
                continue;
            RedrawElemMode(r.St.ActObj.get(), nullptr, 1, false);
            RedrawElemMode(r.St.ActObj.get(), nullptr, 1, true);
            r.DeleteElement(r.St);
        }
        // The joined line is redrawn last, since erasing the two old lines at the same place would
        // wipe parts of it.
        RedrawElemMode_ID(joined, 0, true);
        RedrawElemMode_ID(joined, 0, false);
    };
    auto pick = [&](uint16_t stat) {
        if (stat == 0)
            first();
        else
            second();
    };
    // The 2 is the state in which the join waits for confirmation; up to then clicks go to pick
    // with the current state.
    prus::Udalost(*TER, {2, pick, join,
                         [&] {
                             Cancel();
                             pom.aC.Stat = 0;
                         },
                         [this] { spoj::Prompt(*this, spoj::CmdJoin); }});
}

void TGdsPoly::PlUnJoin(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    auto pick = [&] {
        const TBlizkeGds* near = Disp().BlizkeGlob.get();
        // A line with two vertices has no inner one to split at and is passed over without a
        // message.
        if (!VybranEdObj(ElemTypes({115, 121})) || r.wSt.ActObj->nVertex() <= 2)
            return;
        const THledRec& hit = near->HledBliz[0];
        // The hit must be on a vertex, not just somewhere on the line; otherwise the user is asked
        // to pick again and nothing has been opened yet.
        if (!hit.BlizVrch) {
            platform::Beep();
            pom.TmpStatus(spoj::English() ? "Choose vertex once more" : "Přesněji vyberte vrchol");
            return;
        }
        // Only inner vertices are allowed: with 5 vertices the indexes 1 to 3. Splitting at an end
        // would leave a part without length.
        if (hit.ia < 1 || hit.ia >= r.wSt.ActObj->nVertex() - 1) {
            prus::Message("V koncových bodech nemohu dělit");
            return;
        }
        PosAtr1 = 4;
        if (!StartEditElem(pom.aC.Obj) || !r.EdObj)
            return;
        if (IndInsArc == spoj::ArcInsert &&
            !WorkGdsPorts().Dialogs->YesNo("Dotaz",
                                           "Pro rozdělení linie uvnitř kruhového oblouku\n\rmusím "
                                           "vygenerovat dva pomocné body.\n\r        Chcete pokračovat ?")) {
            // Refusing the two auxiliary points drops the edit. IndInsArc is cleared here, and
            // after a split or a cancel as well, so that it doesn't affect the next pick.
            Cancel();
            IndInsArc = 0;
            return;
        }
        pom.aC.L1 = HledR.ia;
        pom.aC.Stat = 1;
        spoj::ShowVertexMark(r.EdObj->GetXY(pom.aC.L1));
    };
    auto split = [&] {
        spoj::HideVertexMark();
        pom.aC.Stat = 0;
        // UnJoint leaves the first part in EdObj and puts the rest in SuccObj. If it fails, the
        // edit is cancelled and the stored line stays whole.
        if (!r.EdObj || !r.EdObj->UnJoint(pom.aC.L1, r.SuccObj)) {
            Cancel();
        } else if (TElemObj* st = r.St.ActObj.get(); st && r.ModEditVFK() && (st->eh().EFlag & EFlagVfk)) {
            // An element from VFK keeps its stored line as the old version while both parts are
            // posted as new ones. If no version features fit, the split is given up; lines without
            // the flag take the plain way through PostDeleni.
            if (VerzeDeleni(*st, {r.EdObj.get(), r.SuccObj.get()}, true)) {
                PosAtr1 = 4;
                Post();
            } else {
                Cancel();
            }
        } else {
            PostDeleni();
        }
        IndInsArc = 0;
    };
    // The split needs a single pick, hence the 1; the cancel takes back the mark, the edit, the
    // arc state and Stat together.
    prus::Udalost(*TER, {1, [&](uint16_t) { pick(); }, split,
                         [&] {
                             spoj::HideVertexMark();
                             Cancel();
                             IndInsArc = 0;
                             pom.aC.Stat = 0;
                         },
                         [this] { spoj::Prompt(*this, spoj::CmdSplit); }});
}

} // namespace tarvo
