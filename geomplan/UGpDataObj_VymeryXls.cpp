// The area workbook of a geometric plan: the balancing groups of the area computation written into a copy
// of the template "Vypocetvymer", a template row for each row of the workbook, saved beside the drawing.
#include "geomplan/UGpDataObj.h"

#include "geomplan/DBgrType.h" // TGpDataObj
#include "geomplan/GpVykaz.h"  // VymeraHaAM

#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <cstdlib>
#include <filesystem>

namespace tarvo {

namespace {

// The filler loop adds two rows per pass and tests the row counter only between passes, so
// starting from 57 it ends at 59.
constexpr int32_t LastFillerRow = 58;
constexpr int32_t MaxVersion = 1000;

// A parcel's number as the workbook writes it: "st." before a building parcel.
std::string XlsParcelText(const TNParCisRec& r) {
    // Unlike the protocol's ParcelText, the number gets no padding and is not converted to ANSI.
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const std::string s = TrimA(NParCisToStrParts2(r, ku, dil, typ));
    return (IsStParcType(typ) ? "st." : "") + s;
}

} // namespace

std::array<std::string, 3> AreaCells(int32_t m2) {
    std::array<std::string, 3> c = VymeraHaAM(m2); // the statement's split, its square metres unpadded
    c[2] = TrimA(c[2]);
    return c;
}

// Puts the sign on the first non-empty cell, so the three cells read as one signed number: if the
// split of 2345 is empty, "23", "45", then -2345 gives empty, "-23", "45". A zero value gives
// blank cells, or "0" in the last one when zero is set.
std::array<std::string, 3> SignedAreaCells(int32_t value, bool zero) {
    if (value == 0)
        return {"", "", zero ? "0" : ""};
    std::array<std::string, 3> c = AreaCells(std::abs(value));
    for (std::string& part : c)
        if (!part.empty()) {
            part = (value > 0 ? "+" : "-") + part;
            break;
        }
    return c;
}

// Copies the template row marked by the macro to output row A_R and moves on, so the row just
// written is A_R - 1, the one Text and Cells fill. If the macro is missing, nothing is copied and
// A_R stays; callers must then not fill cells, or they would write into the previous row.
bool TVymeryXls::Row(const char* macro) {
    TJxXlsMacroRec r;
    if (Sablona.FindMacro(macro, r) < 0)
        return false;
    CopyTemplateRow(Out, Ws, Sablona.Book(), Iws, A_R, r, N_C);
    ++A_R;
    return true;
}

// Returns 0 for a macro the template lacks; the writers take that as "skip this cell".
int32_t TVymeryXls::Col(const char* macro) const {
    TJxXlsMacroRec r;
    return Sablona.FindMacro(macro, r) >= 0 ? r.Col : 0;
}

// An empty text leaves the cell as the template row brought it.
void TVymeryXls::Text(const char* macro, const std::string& text) {
    if (const int32_t c = Col(macro); c > 0 && !text.empty())
        Out.SetText(Ws, A_R - 1, c, text);
}

// The macro marks the first of three adjacent columns; empty parts are skipped, so those cells
// keep the template's content.
void TVymeryXls::Cells(const char* macro, const std::array<std::string, 3>& cells) {
    if (const int32_t c = Col(macro); c > 0)
        for (int32_t i = 0; i < 3; ++i)
            if (!cells[size_t(i)].empty())
                Out.SetText(Ws, A_R - 1, c + i, cells[size_t(i)]);
}

void TVymeryXls::Area(const char* macro, int32_t m2) {
    Cells(macro, AreaCells(m2));
}

void TVymeryXls::SignedArea(const char* macro, int32_t value, bool zero) {
    Cells(macro, SignedAreaCells(value, zero));
}

// Writes the group's rows with the corrections and adjusted areas, so DilyUzi0 must have run. The
// old parcel's number and area appear only on the first row of its run of parts, as in the text
// protocol.
void TGpCastiParcely::PisXls(TVymeryXls& x) {
    std::string label = std::to_string(FISkup);
    const int32_t n = FDily.Count();
    for (int32_t i = 0; i < n; ++i) {
        const TGpDilCastRec& e = Entry(i);
        std::string old;
        // The marker is -1 because a registered area of 0 is a real value and still has to be
        // written.
        int32_t oldArea = -1; // none but on the first row of an old parcel
        if (i == 0 || !(e.d.ciKn.ccN == Entry(i - 1).d.ciKn.ccN)) {
            if (const int32_t k = FPlo->FindCislo(e.d.ciKn.ccN); k >= 0) {
                old = XlsParcelText(FPlo->Rec(k).ci2.ccN);
                oldArea = FPlo->Rec(k).PloUz;
            }
        }
        x.Row("$_VOL_HT");
        if (x.Row("$_DATA_1")) {
            std::string nova = XlsParcelText(e.d.ciKnN.ccN);
            if (JeTextovyKlic(e.d.ciDil.ccN))
                nova += " " + e.d.ciDil.ccN.ADil().Str();
            x.Text("$_SKUP1", label);
            x.Text("$_DAN_PARC", old);
            if (oldArea >= 0)
                x.Area("$_DAN_HA", oldArea);
            x.Text("$_N_PARC", nova);
            if (const int32_t c = x.Col("$_N1_KOD"); c > 0)
                x.Out.SetNumber(x.Ws, x.A_R - 1, c, e.Kval);
            x.Area("$_N1_HA", e.PlGr);
            x.Area("$_PR_HA", e.PlGr);
            x.SignedArea("$_VYR_HA", e.Opr, false);
            x.Area("$_KON_HA", e.PlUz);
        }
        label.clear();
    }
    x.Row("$_VOL_H");
    if (x.Row("$_VOL_D")) {
        x.Area("$_DAN_HA", SumPlOld);
        x.Area("$_PR_HA", SumPlGr);
        x.SignedArea("$_VYR_HA", SumOpr, false);
        x.Area("$_KON_HA", SumPlUz);
    }
    x.Row("$_VOL_HT");
    x.Row("$_VOL_D");
    // Hands the group's sums to the list, whose closing rows need the totals over its groups. A
    // second call without VypocetVymer0 in between would count them twice.
    FLObj->VseSumPlOld += SumPlOld;
    FLObj->VseSumPlUz += SumPlUz;
}

// The groups must be written first, since they build the totals used below. With an old sum of
// 12000 and a new one of 12003 the closing rows show -12000, +12003 and +3, split into area cells.
void TListGpCastiParcely::PisXls(TVymeryXls& x) {
    for (const std::unique_ptr<TGpCastiParcely>& g : Items)
        g->PisXls(x);
    const auto total = [&x](const char* spacer, int32_t value, const char* label) {
        x.Row(spacer);
        if (!x.Row("$_VOL_D"))
            return;
        // Zero is shown here, so a balanced plan ends with a visible 0 instead of a blank
        // difference.
        x.SignedArea("$_DAN_HA", value, true);
        // The label goes one column to the left of the new parcel's number, hence the test for
        // more than 1.
        if (const int32_t c = x.Col("$_N_PARC"); c > 1)
            x.Out.SetText(x.Ws, x.A_R - 1, c - 1, label);
    };
    total("$_VOL_HT", -VseSumPlOld, "dosavadní stav");
    total("$_VOL_HT", VseSumPlUz, "nový stav");
    total("$_VOL_H", VseSumPlUz - VseSumPlOld, "rozdíl");
}

void TUGpDataObj::PisVymeryXls(const std::string& folder) {
    // Without groups no workbook is made and the template is not opened.
    if (!ListGpCastiKN || ListGpCastiKN->Items.empty())
        return;
    TWorkGdsDialogs* dlg = WorkGdsPorts().Dialogs;
    TFXlsJxMacro sablona;
    if (sablona.LoadXls("Vypocetvymer") < 0) {
        if (dlg)
            dlg->ShowMessage("Nelze otevřít šablonu Vypocetvymer.xlsx\nZkontrolujte zda existuje ve složce "
                             "TemplateXls\nnebo zde není otevřena jiným programem.");
        return;
    }
    const THourGlass wait;
    platform::TXlsxBook out;
    bool fresh = true;
    TVymeryXls x{sablona, out};
    x.Ws = AddSheetLikeTemplate(out, fresh, sablona.Book(), x.Iws, "Výpočet výměr", x.N_C);
    // A heading row the template lacks is left out without a gap, since Row then keeps the
    // counter.
    for (int32_t i = 1; i <= 8; ++i)
        x.Row(platform::Format("$_0_H_%d", {i}).c_str());
    x.Row("$_VOL_H");
    if (x.Row("$_ZAK_D")) {
        // The plan's fields are ANSI while the workbook texts are UTF-8, so they are converted
        // before formatting.
        x.Text("$_CISZAK0", platform::Format("Číslo zakázky: %s", {TrimA(AnsiToUtf8(FAgp->GP.cGP.Str()))}));
        x.Text("$_NAZEVKU0", platform::Format("k.ú.: %s", {TrimA(AnsiToUtf8(FAgp->GP.KU.Str()))}));
        x.Text("$_LISTMAPY0", platform::Format("List mapy: %s", {TrimA(AnsiToUtf8(FAgp->GP.ML.Str()))}));
    }
    ListGpCastiKN->PisXls(x);
    // Filler rows down to the foot of the page; the counter advances without the template's rows too.
    while (x.A_R < LastFillerRow) {
        if (!x.Row("$_VOL_HT"))
            ++x.A_R;
        if (!x.Row("$_VOL_D"))
            ++x.A_R;
    }
    x.Row("$_VOL_HT");
    x.Row("$_VOL_DK");
    const std::filesystem::path dir(folder);
    std::string name = (dir / "vymery.xlsx").string();
    // Takes the first free name: vymery.xlsx, then vymery_v01.xlsx to vymery_v09.xlsx,
    // vymery_v10.xlsx and so on up to vymery_v1000.xlsx. Earlier workbooks are not overwritten.
    for (int32_t v = 1; platform::FileExists(name) && v <= MaxVersion; ++v)
        name = (dir / ("vymery_v" + std::string(v < 10 ? "0" : "") + std::to_string(v) + ".xlsx")).string();
    // Still true only when the loop ran out of versions with the last name taken as well; nothing
    // is saved then.
    if (platform::FileExists(name)) {
        if (dlg)
            dlg->ShowMessage(
                platform::Format("Výpočet výměr nebyl uložen: ve složce %s jsou už všechny názvy "
                                 "vymery.xlsx až vymery_v%d.xlsx.",
                                 {folder, MaxVersion}));
        return;
    }
    out.Save(name);
}

} // namespace tarvo
