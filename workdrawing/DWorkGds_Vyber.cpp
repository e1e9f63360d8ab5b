// Whole-drawing queries of the work drawing: the elements that fail one simple check are selected, their
// count goes to the status line and the object selection opens on the first of them; and the texts of
// the drawing as a sorted list.
#include "workdrawing/DWorkGds.h"

#include "display/SezElem.h"            // ZobrazSezElem
#include "foundation/DMemRec_ParCis.h"  // THlParCis_N
#include "foundation/DStream_TxFile.h"  // DetekujOddelovace
#include "foundation/DSysUtil_Text.h"   // CutFirstA
#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h" // atLineCentr
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr uint16_t CmdVybObj = 117; // the object selection

// Only the space counts, so trimming in VyberTexty leaves tabs in place; ColumnInt has a wider
// test of its own.
bool IsBlank(unsigned char c) {
    return c == ' ';
}

// A whole number of a column of a delimited text, blanks and quotes around it dropped.
bool ColumnInt(std::string text, char quote, int32_t& v) {
    // Control characters count as blank too, such as a carriage return left at the end of a line.
    // A quote of 0 means that the file has no quote character.
    const auto blank = [quote](unsigned char c) { return c <= ' ' || (quote && c == uint8_t(quote)); };
    const auto b = std::find_if_not(text.begin(), text.end(), blank);
    const auto e = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For a text of blanks alone the search from the front ends at the end and the one from the
    // back at the start, so the test is >= and not ==.
    if (b >= e)
        return false;
    const char* last = text.data() + (e - text.begin());
    // The number must fill the whole trimmed text: a quoted 123 is accepted, while "12a", "+5" and
    // a value too large for 32 bits are refused.
    const auto [end, ec] = std::from_chars(text.data() + (b - text.begin()), last, v);
    return ec == std::errc() && end == last;
}

// The keys "area_sheet" of the ownership sheets listed in the first two columns of a text file.
std::vector<std::string> SheetKeys(const std::string& FileName) {
    std::vector<std::string> keys;
    const std::unique_ptr<TxFile> f = TxFile::openR(FileName);
    char dec = 0, col = 0, quote = 0;
    int32_t slash = 0;
    DetekujOddelovace(*f, dec, col, quote, slash);
    const std::string sep(1, col);
    while (!f->eof()) {
        std::string line = f->ReadlnA();
        int32_t ku = 0, lv = 0;
        // CutFirstA takes the first column off the line, so the two calls read column one and then
        // column two; || keeps that order. A heading row fails as a number and is skipped like
        // other lines without a valid pair.
        if (!ColumnInt(CutFirstA(line, sep), quote, ku) || !ColumnInt(CutFirstA(line, sep), quote, lv) ||
            ku <= 60000 || lv <= 0)
            continue;
        char key[32];
        // The sheet is padded with zeros to five digits: 700123 and 45 give "700123_00045".
        // Without the padding, sorting the keys as text would put sheet 100 before sheet 45.
        std::snprintf(key, sizeof key, "%d_%-5.5d", ku, lv);
        keys.push_back(key);
    }
    return keys;
}

// The status text of a count.
std::function<std::string(int32_t)> Found(const char* text) {
    // The lambda keeps the pointer and not a copy of the text, so the text must outlive it, as a
    // string literal does.
    return [text](int32_t n) { return platform::Format(text, {n}); };
}

} // namespace

// Common run of the simple checks: walks the elements of the given types, selects those for which
// hit is true and returns their number. The status function is called for a count of 0 as well, so
// the user sees that nothing was found.
int32_t TGdsPoly::SelectFaulty(std::initializer_list<uint8_t> types,
                               const std::function<bool(TElemObj&)>& hit,
                               const std::function<std::string(int32_t)>& status) {
    if (!FObj)
        return 0;
    TAbstractRepos& r = *FObj;
    // A running command is told to end before the old selection is cleared and the new one built.
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    ClearSelection();
    int32_t count = 0;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes(types), Levels1To127());
    // The walk stands on r.wSt, so hit may examine its element but must not move that cursor. An
    // element counts only if SetSelection accepts it.
    while (r.NextObjekt(r.wSt))
        if (hit(*r.wSt.ActObj) && SetSelection(r.wSt, elSelect))
            ++count;
    MainPomPort().TmpStatus(status(count));
    if (count > 0) {
        // The command is started before its window is looked up; one step forward then brings up
        // the first of the selected elements, provided the window is showing.
        StartCmd(CmdVybObj);
        TAppWindow* w = WorkAppWindow(TWinClass::TFUserSel, false);
        if (auto* sel = dynamic_cast<TUserSelWindow*>(w); sel && w->Showing())
            sel->BtnNextClick();
    }
    return count;
}

// The limit itself is allowed: with nV = 100 a line of 100 vertices passes and one of 101 is
// selected.
void TGdsPoly::LyxPolyGt100(int32_t nV) {
    SelectFaulty(
        {6, 111, 115, 121}, [nV](TElemObj& el) { return el.nVertex() > nV; },
        [nV](int32_t n) {
            return platform::Format("Nalezeno %d polyline s více než %d vrcholy", {n, nV});
        });
}

// The element type alone is the fault here, so each element of type 120 is a hit whatever its
// symbol.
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
            // Vertex 0 is left out because no segment ends there, and one zero code is enough to
            // report the line. The whole byte is compared, so 0x10 is not a zero.
            for (int32_t i = 1, n = el.nVertex(); i < n; ++i)
                if (el.GetGeom(i) == 0)
                    return true;
            return false;
        },
        Found("Nalezeno %d linií s geomtrií = 0"));
}

// Only lines of exactly two vertices are tested; a longer line whose points all coincide is not
// reported.
void TGdsPoly::LyxVyb0Usecky() {
    SelectFaulty(
        {6, 111, 115, 121}, [](TElemObj& el) { return el.nVertex() == 2 && el.GetLengthL() == 0; },
        Found("Nalezeno %d úseček nulové délky"));
}

// Selects the centroids of the parcels listed in a file. It shows the count but, unlike
// SelectFaulty, does not open the object selection.
void TGdsPoly::LyxVybCentrCSV(const std::string& FileName) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    THlParCis_N list(true, r.RepXY_2() > ss_qyd, r.Hdr0.JePOZEM_2_13);
    // The drawing's territory is set before the file is read into the list.
    list.AKatuze_Kod = r.Hdr0.KATUZE_KOD;
    bool iskn = false;
    list.NactiParcis(FileName, iskn, 0);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    ClearSelection();
    int32_t count = 0;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({116, 122}), Levels1To127());
    while (r.NextObjekt(r.wSt)) {
        THlParCisRec_2 key;
        r.wSt.ActObj->ToHlParCisRec(key);
        // The number is searched as the drawing has it first; the changed kind is tried only after
        // that fails.
        bool listed = list.BinSearch(&key);
        // The register's list names a land parcel of a double numbering as one of a single one.
        if (!listed && iskn && key.ciV.SK12 == 1) {
            key.ciV.SK12 = 2;
            listed = list.BinSearch(&key);
        }
        if (listed && SetSelection(r.wSt, elSelect))
            ++count;
    }
    MainPomPort().TmpStatus(platform::Format("Vybráno %d centroidů", {count}));
}

// Fills the parcel selection window with the parcels of the ownership sheets in a file. The sheets
// become sorted keys, each key is looked up in the parcel table and its run of rows copied to the
// window's list, which is then shown in the drawing.
void TGdsPoly::LyxVybCentrLvCSV(const std::string& FileName) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    r.CreateCentrIdx();
    if (!r.Init_eIndPC())
        return;
    std::vector<std::string> keys = SheetKeys(FileName);
    auto* w = dynamic_cast<TVybParCisWindow*>(VybParCis(true));
    if (!w)
        return;
    THlParCis_N& list = w->FHlParCisN();
    list.Clear();
    list.SetComp(nullptr); // a sheet listed twice lists its parcels twice
    TMemRec& par = *r.MemParQyd;
    // Sets the order by territory and sheet, which puts the parcels of one sheet next to each
    // other; the loop below depends on it.
    par.SetComp(MethodComp(r, &TAbstractRepos::CompMemParQydLV));
    std::sort(keys.begin(), keys.end());
    uint16_t index = 0;
    for (const std::string& k : keys) {
        TMemParQydRec key{};
        key.ccV.Cflag4 = 16;
        // Takes the key apart again: "700123_00045" gives KU 700123 and LV 45, since %d reads
        // leading zeros as decimal.
        std::sscanf(k.c_str(), "%d_%d", &key.ccV.KU, &key.LV);
        if (!par.GotoNearest(&key))
            continue;
        // GotoNearest may stop at a row of another sheet; the comparison then ends the loop at
        // once and nothing is added. Otherwise it runs to the first row that differs.
        for (int32_t i = par.CurRec(); i < par.Count(); ++i) {
            const auto* p = static_cast<const TMemParQydRec*>(par.GetRecPtr(i));
            if (p->ccV.KU != key.ccV.KU || p->LV != key.LV)
                break;
            THlParCisRec_2 item;
            item.Index = ++index;
            item.ElInd1 = p->El_Ind;
            item.ciV = p->ccV;
            list.AppendRecord(&item);
            list.Post();
        }
    }
    // The table is shared with other methods, so its order is changed back once the sheets have
    // been read.
    par.SetComp(MethodComp(r, &TAbstractRepos::CompMemParQYD_ID));
    w->TbSelGrafikaClick();
    FVybParCis->Show();
}

// Checks the soil-quality lines by the areas on their sides and turns those drawn the wrong way
// round. The first pass selects suspicious lines and notes the reversible ones; if there are some,
// they are reversed and a second pass builds the final selection and count.
void TGdsPoly::LyxVybBonLine() {
    if (!FObj || !FObj->LFeaM)
        return;
    TAbstractRepos& r = *FObj;
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    const std::unique_ptr<TEBits> bits = r.LFeaM->CreateFBits();
    r.LFeaM->SetFBits(3, 1, bits.get());
    // One pass over the soil-quality lines by the areas on their two sides: the suspicious ones are
    // selected and counted; in the first pass a line with an area only on its right is noted for reversal.
    auto pass = [&](std::vector<int32_t>* reverse) {
        // Each pass starts from an empty selection, so the second replaces the result of the
        // first.
        ClearSelection();
        r.ClearStatF(0xFF00, bits.get());
        TDefTopoRec topo;
        r.StartTopoF(topo, *bits);
        topo.StatF &= ~uint32_t(0x80);
        r.StartObjektyF(NoLimits(), true, r.wSt, topo.Ityp, topo.EBits);
        int32_t suspicious = 0;
        while (r.NextObjekt(r.wSt)) {
            TElemObj& el = *r.wSt.ActObj;
            const uint8_t* rec = nullptr;
            // Lines from the exchange file are left alone.
            if ((el.eh().EFlag & EFlagVfk) || el.GetPElAtr(atLineCentr, rec) < 0 || !rec)
                continue;
            TLineCentrID id;
            // The attribute is raw bytes behind a header and may not be aligned for the structure,
            // so it is copied out.
            std::memcpy(&id, rec + sizeof(TElAtr_hdr), sizeof id);
            const int32_t a = id.side[0].ElInd, b = id.side[1].ElInd;
            bool hit = a == b;
            if (!hit && a < 100) {
                // Reached when side 0 is below 100 and the sides differ. With 0 and 57, or 50 and
                // 12000, the line is noted for reversal; with 50 and 300 it is selected. In the
                // second pass, where reverse is null, all of these are selected.
                if ((b <= 9999 && (a != 0 || b == 0)) || !reverse)
                    hit = true;
                else
                    reverse->push_back(el.ElInd);
            }
            if (hit && SetSelection(r.wSt, elSelect))
                ++suspicious;
        }
        return suspicious;
    };
    // Numbers are only collected during the walk and the lines changed afterwards, so the walk
    // does not meet elements it has altered.
    std::vector<int32_t> reverse;
    int32_t suspicious = pass(&reverse);
    int32_t reversed = 0;
    if (!reverse.empty()) {
        for (int32_t n : reverse) {
            const uint8_t* rec = nullptr;
            if (!r.GotoObj_(r.St, n) || r.St.ActObj->GetPElAtr(atLineCentr, rec) < 0)
                continue;
            TElemObj& el = *r.St.ActObj;
            // The store's status bits are set through this object before the reversed line is
            // saved, and it lives until the end of the round.
            const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
            el.Reverse();
            r.SaveElement(el, false);
            el.ElStat = 0;
            ++reversed;
        }
        // Reversal changes the sides, so the first count no longer holds. Null means that a line
        // still failing is reported and not noted again.
        suspicious = pass(nullptr);
    }
    MainPomPort().TmpStatus(
        platform::Format("Opraveno %d bonit. Nalezeno %d podezřelých bonit", {reversed, suspicious}));
    if (suspicious > 0)
        if (const uint32_t list = ZobrazSezElem(*this); list && !SezElemList().Lines.empty())
            platform::MessageBus().Post(list, GDM_SHOWELEMLIST);
}

// Returns the distinct texts in ascending byte order. With trimming, a text of spaces alone
// becomes an empty string and stays in the list as one entry.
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
    // Sorting has to come first: unique drops only equal neighbours.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace tarvo
