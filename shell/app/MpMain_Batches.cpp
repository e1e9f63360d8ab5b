// The drawing batches of the work drawing under edit that the main window starts at once: the merge of
// other open drawings, the store's conversions, and the tools that open the windows of other
// subsystems bound to the drawing (enabled once their window exists).
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"

#include "workdrawing/DWorkGds.h"

#include <functional>

namespace tarvo {

// Fills OwnCommands with one entry per drawing batch, keyed by command number. BindOwnCommands
// calls this, and RunOwnCommand later finds an entry by its number and runs it. CmdHasHandler also
// looks for these keys when it decides whether a batch's action counts as built, so a row dropped
// here affects the action as well as the run.
void TMainForm::BindDrawingBatches() {
    struct TBatch {
        TCmd Cmd;
        // Takes a reference because the wrapper below has already ruled out a null drawing.
        std::function<void(TGdsPoly&)> Run;
    };
    // Rows that share a method differ by argument: fnLyxUzlyGP passes 1 to LyxBodyDiluGP,
    // fnLyxUzlyGPKN passes 2.
    const TBatch batches[] = {
        {TCmd::fnQydInQyd, [](TGdsPoly& q) { q.ImportQyd(); }},
        {TCmd::fnLyxDuplicity, [](TGdsPoly& q) { q.DuplicityKn(true, 1); }},
        {TCmd::fnLyxGenerSlucky, [](TGdsPoly& q) { q.GenerujSlucky(); }},
        {TCmd::fnLyxSplitPoly, [](TGdsPoly& q) { q.LyxSplitPoly(); }},
        {TCmd::fnLyxArealToShape, [](TGdsPoly& q) { q.LyxArealToShape(); }},
        {TCmd::fnLyxArealToLine, [](TGdsPoly& q) { q.LyxArealToLine(); }},
        {TCmd::fnLyxTestLine, [](TGdsPoly& q) { q.TestLine(); }},
        {TCmd::fnLyxKrizeni, [](TGdsPoly& q) { q.KrizLineX(); }},
        {TCmd::fnLyxTvorAreal,
         [](TGdsPoly& q) {
             // Whatever the call leaves in n and ms is dropped.
             int32_t n = 0;
             uint32_t ms = 0;
             q.TvorShapeF(nullptr, 0, n, ms, false);
         }},
        {TCmd::fnLyxTestKresbyMdb, [](TGdsPoly& q) { q.NyspaCompare(2); }},
        {TCmd::fnLyxTestCentrKul13, [](TGdsPoly& q) { q.TestCentrKul13(false); }},
        {TCmd::fnLyxSezTest1, [](TGdsPoly& q) { q.SezTestExecute(); }},
        {TCmd::fnLyxPlochyGP, [](TGdsPoly& q) { q.PlochujGP(); }},
        {TCmd::fnLyxPopisGP, [](TGdsPoly& q) { q.PopiskaGP_ZPMZ(); }},
        {TCmd::fnLyxUzly, [](TGdsPoly& q) { q.LyxNajdiUzly(); }},
        {TCmd::fnLyxUzlyGP, [](TGdsPoly& q) { q.LyxBodyDiluGP(1); }},
        {TCmd::fnLyxUzlyGPKN, [](TGdsPoly& q) { q.LyxBodyDiluGP(2); }},
        {TCmd::fnLyxBonityGP, [](TGdsPoly& q) { q.LyxBonityGP(); }},
        {TCmd::fnLyxHledNvfID, [](TGdsPoly& q) { q.LyxHledNvfID(); }},
        {TCmd::fnLyxPorovVykr, [](TGdsPoly& q) { q.LyxPorovVykr(); }},
        {TCmd::fnLyxZnToLine, [](TGdsPoly& q) { q.LyxZnToLine(); }},
        {TCmd::fnLyxSezTestMdb, [](TGdsPoly& q) { q.SezTestMdb(); }},
        {TCmd::fnSelFastFn, [](TGdsPoly& q) { q.ShowFastFn(1); }},
        {TCmd::fnMenuSelFn, [](TGdsPoly& q) { q.ShowFastFn(2); }},
        {TCmd::fnLyxDuplicityDKM, [](TGdsPoly& q) { q.DuplicityDKM(); }},
    };
    // The table is local, so each entry captures its own copy of Run; a reference to b would
    // dangle after the return.
    for (const TBatch& b : batches)
        OwnCommands[CmdNo(b.Cmd)] = [run = b.Run] {
            // The drawing is looked up at each run, not at binding, so the entry follows a change
            // of drawing; without a drawing or its store, nothing runs.
            if (TGdsPoly* q = MainPom().wQyd(); q && q->Repos())
                run(*q);
        };
}

} // namespace tarvo
