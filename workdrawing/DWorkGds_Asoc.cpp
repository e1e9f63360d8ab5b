/*
 * Drives the pairing of a text with a line in three stages, with the current stage kept in the
 * shared aC.Stat and not in the object. Presses go from VlozAsoc to PickText or PickLine, which
 * gather element numbers and types in the members; Commit then writes both elements, raises the
 * store's highest association number and appends the index record. Reset has to run before the
 * first press, because it works out the number and sets the search filter. A pick that already
 * carries a number goes to Unlink instead. Commit and a completed Unlink both end in Reset.
 */
#include "workdrawing/DWorkGds_Asoc.h"

#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "store/DWorkObj.h"

namespace tarvo {

namespace {

// WaitText has to stay 0, because TGdsPoly::StartCmd clears aC.Stat to 0 for every command it
// starts.
enum : uint16_t { WaitText = 0, WaitLine = 1, WaitConfirm = 2 };
constexpr platform::TCursor CurPickAsoc = 4;
constexpr platform::TCursor CurConfirmAsoc = 9;

// A left press alone, with Ctrl, or as a double click.
bool PickPress(const TEventRec& e) {
    using namespace platform;
    // The sets are compared whole, so a left press with Shift, or a double click with Ctrl, is
    // refused.
    const TShiftState s = e.evShift;
    return s == TShiftState{ssLeft} || s == TShiftState{ssLeft, ssCtrl} || s == TShiftState{ssLeft, ssDouble};
}

std::string FeatName(const TElemObj& el) {
    std::string s = AnsiToUtf8(el.ElFeat.Name.Str());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void SetKr(TGdsPoly* g, TKrStat s) {
    if (g && g->BRO())
        g->BRO()->KrStat = s;
}


} // namespace

void TVlozAsoc::Reset() {
    TMainPomPort& pom = MainPomPort();
    pom.aC.Stat = WaitText;
    // With a highest number of 7 the next pair gets 8; Commit then raises the stored value to 8
    // and its closing Reset offers 9. Without a store the number is 1.
    const uint32_t next = G && G->FObj ? G->FObj->MaxAsocID() + 1 : 1;
    TxAsoc = {};
    TxAsoc.hdr = {uint16_t(sizeof(TAsocAtr)), atAsoc};
    TxAsoc.rec.AsocID = next;
    AsocIndex = {};
    AsocIndex.AsocID = next;
    // Both attributes start as the same copy and so share the number; the picks later fill in only
    // Etyp2.
    LnAsoc = TxAsoc;
    TxInd = LnInd = 0;
    SetKr(G, {});
    pom.Set_Cursor(CurPickAsoc);
    if (G)
        G->HledETyp = ElemTypes({17});
    OkVisible = StornoVisible = false;
    LabText = "Nezadán";
    LabLine = "Nezadána";
    LabAsoc = std::to_string(next);
    pom.PisStatus("Vyberte textový element");
    Show();
}

void TVlozAsoc::VlozAsoc(TEventRec& e) {
    TMainPomPort& pom = MainPomPort();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        pom.PisStatus(pom.aC.Stat == WaitText   ? "Vyberte textový element"
                      : pom.aC.Stat == WaitLine ? "Vyberte přidruženou čáru"
                                                : "Potvrďte/zrušte přidružení");
        break;
    case GDM_MOUSEDOWN:
        // PickText and PickLine use G and FObj without a check and rely on this test. A press in
        // the confirm stage has no effect.
        if (!PickPress(e) || !G || !G->FObj)
            break;
        if (pom.aC.Stat == WaitText)
            PickText();
        else if (pom.aC.Stat == WaitLine)
            PickLine();
        break;
    case GDM_FINISH:
        if (pom.aC.Stat == WaitLine || pom.aC.Stat == WaitConfirm) {
            if (G)
                G->Cancel();
            Reset();
        }
        break;
    case GDM_ACCEPT:
        if (pom.aC.Stat == WaitConfirm) {
            Commit();
        } else {
            if (G)
                G->Cancel();
            Reset();
        }
        break;
    default:
        break;
    }
}

void TVlozAsoc::PickText() {
    if (!G->VybranEdObj(ElemTypes({17})))
        return;
    TElemObj& el = *G->FObj->wSt.ActObj;
    if (el.AsocID() != 0)
        return Unlink(el);
    TxInd = el.ElInd;
    // The types are stored crosswise: the line's attribute names the type of the text, and
    // PickLine puts the line's type into the text's attribute.
    LnAsoc.rec.Etyp2 = el.TypEl();
    LabText = platform::Format("%s - ElInd=%d %s", {el.ElTxt(), TxInd, FeatName(el)});
    MainPomPort().aC.Stat = WaitLine;
    SetKr(G, TKrStat{kr_LzeStorno});
    StornoVisible = true;
    G->HledETyp = ElemTypes({115, 121});
    Show();
}

void TVlozAsoc::PickLine() {
    if (!G->VybranEdObj(ElemTypes({115, 121})))
        return;
    TElemObj& el = *G->FObj->wSt.ActObj;
    if (el.AsocID() != 0)
        return Unlink(el);
    LnInd = el.ElInd;
    TxAsoc.rec.Etyp2 = el.TypEl();
    LabLine = platform::Format("%d vrcholů - ElInd=%d %s", {el.nVertex(), LnInd, FeatName(el)});
    MainPomPort().aC.Stat = WaitConfirm;
    OkVisible = true;
    MainPomPort().Set_Cursor(CurConfirmAsoc);
    SetKr(G, TKrStat{kr_LzeStorno, kr_Restart});
    Show();
}

void TVlozAsoc::Link(int32_t elInd, const TAsocAtr& atr) {
    TAbstractRepos& r = *G->FObj;
    if (!r.GotoObj_(r.St, elInd))
        return;
    TElemObj& el = *r.St.ActObj;
    el.eh().EFlag |= efAsoc;
    el.ElStat |= esHead;
    // An earlier association attribute goes first, so that the new record replaces it.
    el.DelElAtr(atAsoc);
    el.AddElAtrRec(atAsoc, atr.rec);
    el.SetAsocID(atr.rec.AsocID);
    r.SaveElement(el, false);
    el.ElStat = 0;
}

void TVlozAsoc::Commit() {
    TAbstractRepos& r = *G->FObj;
    Link(TxInd, TxAsoc);
    AsocIndex.TxtInd = TxInd;
    Link(LnInd, LnAsoc);
    AsocIndex.ObjInd = LnInd;
    r.SetMaxAsocID(r.MaxAsocID() + 1);
    r.FAsocIndA->AppendRecord(&AsocIndex);
    r.FAsocIndA->Post();
    Reset();
}

void ClearAsocLink(TAbstractRepos& r, int32_t elInd) {
    if (elInd <= 0 || !r.GotoObj_(r.St, elInd))
        return;
    TElemObj& el = *r.St.ActObj;
    el.eh().EFlag &= uint16_t(~efAsoc);
    el.ElStat |= esHead;
    el.DelElAtr(atAsoc);
    el.SetAsocID(0);
    r.SaveElement(el, false);
    el.ElStat = 0;
}

void TVlozAsoc::Unlink(TElemObj& el) {
    TAbstractRepos& r = *G->FObj;
    TAsocIndRec key{el.AsocID(), 0, 0};
    const int32_t picked = el.ElInd;
    if (r.FAsocIndA->BinSearch(&key)) {
        TWorkGdsDialogs* dlg = WorkGdsPorts().Dialogs;
        // A refusal, or no dialog port, leaves the stage and the picks as they were.
        if (!dlg || !dlg->YesNo("", "Element je již přidružen\rZrušit vazbu ?"))
            return;
        const auto rec = *static_cast<const TAsocIndRec*>(r.FAsocIndA->GetRecPtr(r.FAsocIndA->FindInd()));
        ClearAsocLink(r, rec.TxtInd);
        ClearAsocLink(r, rec.ObjInd);
    } else {
        // The element carries a number that the index does not hold, so it alone is cleared,
        // without a question.
        ClearAsocLink(r, picked);
    }
    r.FAsocIndA->DelObj(&key);
    Reset();
}

void TVlozAsoc::Show() {
    if (Changed)
        Changed();
}

} // namespace tarvo
