/*
 * Lets a text under edit follow the mouse until a left press places it, then either asks for the
 * next one or closes the window. Moves and presses count only while the shared state aC.Stat is 1
 * and the drawing has an edited element. Placing and finishing both set that state back to 0.
 */
#include "tools/MenuText.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "tools/VlozLine_Tool.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <charconv>

namespace tarvo {

namespace {

constexpr uint16_t TextMove = 3; // the text change that moves it
constexpr int32_t ModeKeep = 2, ModeCount = 3, ModeOnce = 4;

// The field's whole number counted on; a field without one stays as it is.
bool CountOn(std::string& text) {
    // The number must fill the whole field: "12" becomes "13" and "007" becomes "8", while "12a"
    // or an empty field returns false untouched.
    long long n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || p != end)
        return false;
    text = std::to_string(n + 1);
    return true;
}

void Place(TMenuTextWindow& w, TGdsPoly& g, TEventRec& e) {
    TMainPom& pom = MainPom();
    TElemObj& ed = *g.Repos()->EdObj;
    g.TxtParamChange(TextMove, e.evP_id);
    ed.SetJenNacrt(false);
    // An empty text is cancelled instead of posted, and the field is neither remembered nor
    // counted on, yet the mode below still decides what follows.
    if (ed.ElTxt().empty()) {
        g.Cancel();
    } else {
        if (TGDSpom* s = Disp().SpomGlob; s && s->Bod0El)
            s->Bod0El->HideEl();
        g.Post();
        std::string text = w.Text();
        if (w.Mode() == ModeKeep) {
            w.Remember(text);
        } else if (w.Mode() == ModeCount && CountOn(text)) {
            w.Remember(text);
            w.SetText(text);
        }
    }
    pom.aC.Stat = 0;
    // Modes 2 and 3 go on to another text; 4 and above end here.
    if (w.Mode() < ModeOnce)
        w.PostNext(w.Mode());
    else
        w.Close();
}

} // namespace

void VlozMenuText(TMenuTextWindow& w, TEventRec& e) noexcept {
    // The function is noexcept, so an exception leaving it would terminate the program; it ends in
    // a beep instead.
    try {
        TGdsPoly* g = w.Gds();
        TMainPom& pom = MainPom();
        if (!g || !g->Repos() || (g->BRO() && g->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            return;
        w.SetLastPoint(e.evP);
        const bool editing = pom.aC.Stat != 0 && g->Repos()->EdObj;
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            if (pom.aC.Stat == 1 && editing)
                g->TxtParamChange(TextMove, e.evP);
            break;
        case GDM_MOUSEDOWN:
            if (pom.aC.Stat == 1 && editing && LeftPress(e))
                Place(w, *g, e);
            break;
        case GDM_FINISH:
            if (pom.aC.Stat != 0) {
                g->Cancel();
                pom.aC.Stat = 0;
                w.Close();
            }
            break;
        default:
            break;
        }
    } catch (...) {
        platform::Beep();
    }
}

} // namespace tarvo
