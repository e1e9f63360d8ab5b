// Whole-drawing queries of the work drawing: the elements that fail one simple check are selected, their
// count goes to the status line and the object selection opens on the first of them; and the texts of
// the drawing as a sorted list.
#include "workdrawing/DWorkGds.h"

#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr uint16_t CmdVybObj = 117; // the object selection

bool IsBlank(unsigned char c) {
    return c == ' ';
}

// The status text of a count.
std::function<std::string(int32_t)> Found(const char* text) {
    return [text](int32_t n) { return platform::Format(text, {n}); };
}

} // namespace

int32_t TGdsPoly::SelectFaulty(std::initializer_list<uint8_t> types,
                               const std::function<bool(TElemObj&)>& hit,
                               const std::function<std::string(int32_t)>& status) {
    if (!FObj)
        return 0;
    TAbstractRepos& r = *FObj;
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    ClearSelection();
    int32_t count = 0;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes(types), Levels1To127());
    while (r.NextObjekt(r.wSt))
        if (hit(*r.wSt.ActObj) && SetSelection(r.wSt, elSelect))
            ++count;
    MainPomPort().TmpStatus(status(count));
    if (count > 0) {
        StartCmd(CmdVybObj);
        TAppWindow* w = WorkAppWindow(TWinClass::TFUserSel, false);
        if (auto* sel = dynamic_cast<TUserSelWindow*>(w); sel && w->Showing())
            sel->BtnNextClick();
    }
    return count;
}

void TGdsPoly::LyxPolyGt100(int32_t nV) {
    SelectFaulty(
        {6, 111, 115, 121}, [nV](TElemObj& el) { return el.nVertex() > nV; },
        [nV](int32_t n) {
            return platform::Format("Nalezeno %d polyline s více než %d vrcholy", {n, nV});
        });
}

void TGdsPoly::LyxVybSymb_QYD() {
    SelectFaulty(
        {120}, [](TElemObj&) { return true; }, Found("Nalezeno %d chybných značek"));
}

void TGdsPoly::LyxVybSymb_0() {
    SelectFaulty(
        {113, 120}, [](TElemObj& el) { return el.Symb() == 0; }, Found("Nalezeno %d chybných značek"));
}

void TGdsPoly::LyxVybLineGeom0() {
    SelectFaulty(
        {6, 111, 114, 115, 121, 123},
        [](TElemObj& el) {
            for (int32_t i = 1, n = el.nVertex(); i < n; ++i)
                if (el.GetGeom(i) == 0)
                    return true;
            return false;
        },
        Found("Nalezeno %d linií s geomtrií = 0"));
}

void TGdsPoly::LyxVyb0Usecky() {
    SelectFaulty(
        {6, 111, 115, 121}, [](TElemObj& el) { return el.nVertex() == 2 && el.GetLengthL() == 0; },
        Found("Nalezeno %d úseček nulové délky"));
}

std::vector<std::string> TGdsPoly::VyberTexty(bool Trim_) {
    std::vector<std::string> out;
    if (!FObj)
        return out;
    TAbstractRepos& r = *FObj;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({17}), Levels1To127());
    while (r.NextObjektRO(r.wSt)) {
        std::string t = r.wSt.ActObj->ElTxt();
        if (Trim_) {
            const auto b = std::find_if_not(t.begin(), t.end(), IsBlank);
            const auto e = std::find_if_not(t.rbegin(), t.rend(), IsBlank).base();
            t = b < e ? std::string(b, e) : std::string();
        }
        out.push_back(std::move(t));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace tarvo
