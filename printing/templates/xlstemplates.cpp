// Writes the workbook templates the program ships into the folder given (the program's "TemplateXLS"):
// the postal submission sheet "VzorPostaN.xlsx" with "VzorPosta.xlsx" and its picture "VzorPosta.bmp", and
// the land consolidation's real-estate registers "SoupisNemA3.xlsx" and "SoupisNemA3_H.xlsx" and its parcel
// lists "DotceneN.xlsx", "NereseneN.xlsx", "Ochrana.xlsx" and "OmezVlastN.xlsx", its owner registers
// "RejstrikVlast.xlsx" and "RejstrikVlastKU.xlsx" with the owners' letter addresses "VytycProt_A.xlsx", and
// the geometric plan's area computation "Vypocetvymer.xlsx" and its title sheets ("TabGPA4.xlsx",
// "TabGPA4_14.xlsx", "TabGPA4_R.xlsx", "VNpole.xlsx", "ZpmzA4.xlsx", "ZpmzA4_14.xlsx", "NemerZaznA4.xlsx")
// and soil-quality sheet "BpejA4.xlsx" and statement "JenVykaz.xlsx", and the point lists of a survey
// sketch "SezTiskZPMZ.xlsx" and of a plan "SezTiskGP.xlsx" (with position columns) and "SezTiskGP_1.xlsx".
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Print.h" // SaveBitmapToFile
#include "platform/xlsx/Xlsx.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using tarvo::platform::TXlsxBook;
using tarvo::platform::TXlsxFormat;

TXlsxFormat Format(const std::string& font, const std::string& border = {},
                   const std::string& alignment = {}) {
    TXlsxFormat f;
    f.Font = font;
    f.Border = border;
    f.Alignment = alignment;
    return f;
}

const std::string Plain = R"(<font><sz val="10"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Bold = R"(<font><b/><sz val="10"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Title = R"(<font><b/><sz val="14"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Box = R"(<border><left style="thin"/><right style="thin"/><top style="thin"/>)"
                        R"(<bottom style="thin"/><diagonal/></border>)";
const std::string Wrap = R"(<alignment vertical="top" wrapText="1"/>)";
const std::string Centre = R"(<alignment horizontal="center" vertical="center" wrapText="1"/>)";

// A page one page wide and as many tall as it takes, numbered "page/pages" at the right of the footer.
tarvo::platform::TXlsxPageSetup FitWidePage(double sideMargins) {
    tarvo::platform::TXlsxPageSetup p;
    p.Left = p.Right = sideMargins;
    p.RightFooter = "&P/&N";
    p.Zoom = 0;
    p.FitTall = 0;
    p.FitWide = 1;
    return p;
}

// Heading rows 1 to 5 with the sender, the address row 6 (the addresses of the ten places, one macro
// each below it), the footer in rows 20 to 25.
void PostalSheet(const std::string& file) {
    TXlsxBook b;
    b.RenameSheet(1, "Podání");
    b.SetText(1, 1, 1, "Poštovní podací arch");
    b.SetCellFormat(1, 1, 1, Format(Title));
    b.SetText(1, 2, 1, "Odesílatel:");
    b.SetCellFormat(1, 2, 1, Format(Bold));
    b.SetText(1, 2, 2, "!$ODESILATEL");
    b.SetCellFormat(1, 2, 2, Format(Plain, {}, Wrap));
    b.Merge(1, {2, 2, 2, 3});
    b.SetRowHeight(1, 2, 26);
    const char* heads[] = {"Poř. č.", "Adresát", "", "", "Poznámka"};
    for (int32_t c = 1; c <= 5; ++c) {
        if (*heads[c - 1])
            b.SetText(1, 5, c, heads[c - 1]);
        b.SetCellFormat(1, 5, c, Format(Bold, Box, Centre));
        b.SetCellFormat(1, 6, c, Format(Plain, Box, Wrap));
    }
    b.Merge(1, {5, 2, 1, 3});
    b.Merge(1, {6, 2, 1, 3});
    b.SetRowHeight(1, 6, 52);
    for (int32_t i = 1; i <= 10; ++i)
        b.SetText(1, 5 + i, 2, "!$ADRESA_" + std::to_string(i));
    const char* footer[] = {"", "Podací pošta:", "Datum podání:", "", "Podpis odesílatele:", ""};
    for (int32_t r = 20; r <= 25; ++r)
        if (*footer[r - 20]) {
            b.SetText(1, r, 1, footer[r - 20]);
            b.SetCellFormat(1, r, 1, Format(Plain));
        }
    const double widths[] = {7, 24, 12, 12, 22};
    for (int32_t c = 1; c <= 5; ++c)
        b.SetColumnWidth(1, c, widths[c - 1]);
    tarvo::platform::TXlsxPageSetup p = FitWidePage(0.5);
    p.CenterHeader = "Poštovní podací arch";
    b.SetPageSetup(1, p);
    b.Save(file);
}

// The real-estate register of the land consolidation ("SoupisNemA3", A3 landscape; "SoupisNemA3_H", A4
// portrait): one row per building block of the document, its row macro in column A (not printed) and its
// fields in the columns B to G where their values go.
void RegisterSheet(const std::string& file, bool a3) {
    struct TRow {
        const char* Macro;
        std::vector<const char*> Cells; // columns B on: texts, or field macros "!$..."
        bool Heading;
    };
    const std::vector<TRow> rows = {
        {"$_0_H_1", {"Katastrální území:", "!$KATUZE_H", "Okres:", "!$OKRES_H", "Obec:", "!$OBEC_H"}, true},
        {"$_0_H_2", {"Náčrt:", "!$NACRT_H", "Ke dni:", "!$DATKEDNI_H", "Strana:", "!$STR_H"}, false},
        {"$_0_H_MEZERA", {}, false},
        {"$_LV_H", {"List vlastnictví:", "!$LVCIS_H"}, true},
        {"$_PA_H", {"Parcela", "Výměra [m2]", "Druh pozemku", "Využití", "Ochrana", "Omezení"}, true},
        {"$_PA_L_1",
         {"!$PARCIS_H", "!$VYMERA_H", "!$DRUPOZ_H", "!$PARVYUZ_H", "!$PAROCHR_H", "!$PAROMEZ_H"},
         false},
        {"$_PA_L_2", {"!$PARTYP_H"}, false},
        {"$_BU_H", {"Budova", "Typ", "Na parcele", "Využití", "Omezení", "Ochrana"}, true},
        {"$_BU_L_1",
         {"!$BUDCIS_H", "!$BUDTYP_H", "!$BUDPAR_H", "!$BUDVYUZ_H", "!$BUDOMEZ_H", "!$BUDOCHR_H"},
         false},
        {"$_BU_L_2", {"", "", "!$BUDPARLV_H"}, false},
        {"$_VL_H_1", {"Vlastnické právo", "Vlastník, adresa", "", "Identifikátor", "Podíl", "Podpis"}, true},
        {"$_VL_H_2", {"", "", "", "", "", "Totožnost ověřena"}, true},
        {"$_VL_L_1", {"!$VLVZTAH_H", "!$OPSUB1_H", "", "!$IDENT1_H", "!$PODIL_H"}, false},
        {"$_VL_L_2", {"", "!$OPSUB2_H", "", "!$IDENT2_H", "", "!$OVERDLE1_H"}, false},
        {"$_VL_L_3", {"", "", "", "", "", "!$OVERDLE2_H"}, false},
        {"$_K_1", {"Předseda komise:", "!$KOMPRED_H", "Člen komise:", "!$KOMCLEN1_H"}, false},
        {"$_K_2", {"", "", "Člen komise:", "!$KOMCLEN2_H"}, false},
        {"$_K_3", {"", "", "Člen komise:", "!$KOMCLEN3_H"}, false},
    };
    TXlsxBook b;
    b.RenameSheet(1, "Soupis");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = int32_t(i) + 1;
        b.SetText(1, r, 1, std::string("!") + rows[i].Macro);
        for (size_t k = 0; k < rows[i].Cells.size(); ++k)
            if (*rows[i].Cells[k])
                b.SetText(1, r, int32_t(k) + 2, rows[i].Cells[k]);
        for (int32_t c = 2; c <= 7; ++c)
            b.SetCellFormat(1, r, c,
                            Format(rows[i].Heading ? Bold : Plain, rows[i].Heading ? Box : "", Wrap));
    }
    const double widths[] = {4, 16, 24, 14, 16, 18, 22};
    for (int32_t c = 1; c <= 7; ++c)
        b.SetColumnWidth(1, c, widths[c - 1] * (a3 ? 1.4 : 1));
    tarvo::platform::TXlsxPageSetup p = FitWidePage(0.4);
    p.PaperSize = a3 ? 8 : 9;
    p.Landscape = a3;
    p.LeftHeader = "$KU";
    p.CenterHeader = "Soupis nemovitostí, náčrt $NA, $OK, ke dni $DA";
    p.RightHeader = "$OB";
    b.SetPageSetup(1, p);
    b.Save(file);
}

// A parcel list of the land consolidation (A4 landscape): its title, the header block with its spacer, the
// two column-header rows and the parcel row with a field macro per column from B on; wrapped: the parcel
// row wraps its texts (for a list that fits its rows to them).
void ParcelListSheet(const std::string& file, const char* title,
                     const std::vector<std::pair<const char*, const char*>>& columns, bool wrapped = false) {
    TXlsxBook b;
    b.RenameSheet(1, "Seznam");
    int32_t r = 0;
    const auto row = [&](const char* macro, std::vector<const char*> cells, const std::string& font) {
        ++r;
        b.SetText(1, r, 1, std::string("!") + macro);
        for (size_t k = 0; k < cells.size(); ++k)
            if (*cells[k]) {
                b.SetText(1, r, int32_t(k) + 2, cells[k]);
                b.SetCellFormat(1, r, int32_t(k) + 2, Format(font));
            }
    };
    row("$_0_H_1", {title, "", "", "", "", "", "!$RAZENO_H"}, Title);
    row("$_0_H_MEZERA", {}, Plain);
    row("$_0_H_2", {"Pozemková úprava:", "", "!$NAZEVPU_H"}, Bold);
    row("$_0_H_3", {"Okres:", "", "!$OKRES_H"}, Plain);
    row("$_0_H_4", {"Obec:", "", "!$OBEC_H"}, Plain);
    row("$_0_H_5", {"Katastrální území:", "", "!$KATUZE_H"}, Plain);
    std::vector<const char*> heads, fields;
    for (const auto& [head, field] : columns) {
        heads.push_back(head);
        fields.push_back(field);
    }
    row("$_PAR_H_1", heads, Bold);
    row("$_PAR_H_2", {}, Plain);
    row("$_PAR_1", fields, Plain);
    for (int32_t c = 2; c <= int32_t(columns.size()) + 1; ++c) {
        b.SetCellFormat(1, r - 2, c, Format(Bold, Box, Centre));
        b.SetCellFormat(1, r, c, wrapped ? Format(Plain, Box, Wrap) : Format(Plain, Box));
        b.SetColumnWidth(1, c, 11);
    }
    b.SetColumnWidth(1, 1, 4);
    tarvo::platform::TXlsxPageSetup p = FitWidePage(0.4);
    p.Landscape = true;
    b.SetPageSetup(1, p);
    b.Save(file);
}

// A sheet of rows: each row's macro in column A (when it has one) and its cells from column B on, in the
// font given, boxed and wrapped when asked; the columns' widths from A on.
struct TTemplateRow {
    const char* Macro;
    std::vector<const char*> Cells;
    const std::string& Font;
    bool Boxed;
};

void RowsSheet(const std::string& file, const char* sheet, const std::vector<TTemplateRow>& rows,
               const std::vector<double>& widths, bool landscape) {
    TXlsxBook b;
    b.RenameSheet(1, sheet);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = int32_t(i) + 1;
        if (*rows[i].Macro)
            b.SetText(1, r, 1, std::string("!") + rows[i].Macro);
        for (size_t k = 0; k < rows[i].Cells.size(); ++k) {
            const int32_t c = int32_t(k) + 2;
            if (*rows[i].Cells[k])
                b.SetText(1, r, c, rows[i].Cells[k]);
            b.SetCellFormat(1, r, c, rows[i].Boxed ? Format(rows[i].Font, Box, Wrap) : Format(rows[i].Font));
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        b.SetColumnWidth(1, int32_t(c) + 1, widths[c]);
    tarvo::platform::TXlsxPageSetup p = FitWidePage(0.4);
    p.Landscape = landscape;
    b.SetPageSetup(1, p);
    b.Save(file);
}

// The owner register of the land consolidation: the header block and a row per owner with its title
// deeds, name, address and identification.
void OwnerRegisterSheet(const std::string& file, const char* title) {
    RowsSheet(file, "Vlastnici",
              {{"$_0_H_1", {title}, Title, false},
               {"$_0_H_2", {"Pozemková úprava:", "!$NAZEVPU_H"}, Bold, false},
               {"$_0_H_3", {"Obec:", "!$OBEC_H"}, Plain, false},
               {"$_0_H_4", {"Okres:", "!$OKRES_H"}, Plain, false},
               {"$_0_H_5", {"Katastrální území:", "!$KATUZE_H"}, Plain, false},
               {"$_VLA_H", {"LV", "Vlastník", "Adresa", "Identifikátor"}, Bold, true},
               {"$_VLA_1", {"!$LVCIS0_H", "!$JMENOCELE0_H", "!$ADRESA0_H", "!$IDENT0_H"}, Plain, true}},
              {4, 18, 30, 40, 14}, true);
}

// The owners' letter addresses: a heading row, then a row per owner.
void AddressSheet(const std::string& file) {
    RowsSheet(
        file, "Adresy",
        {{"", {"Oslovení", "Jméno", "Ulice", "PSČ", "Obec", "Parcely", "Katastrální území"}, Bold, true},
         {"$VOS_1",
          {"!$TITUL_1", "!$JMENO_1", "!$ULICE_1", "!$PSC_1", "!$MESTO_1", "!$PARCELY_1", "!$KATUZE_1"},
          Plain,
          true}},
        {4, 9, 28, 28, 8, 20, 30, 20}, true);
}

// The area computation of a geometric plan: the heading, the job row, a part row with the old parcel and
// its area, the new parcel, its code and its areas (hectares, ares and square metres in three columns
// each), the sum and closing rows.
void AreaComputationSheet(const std::string& file) {
    const std::vector<const char*> units = {"",   "Parcela", "ha", "a",  "m2", "",  "Parcela",
                                            "",   "ha",      "a",  "m2", "ha", "a", "m2",
                                            "ha", "a",       "m2", "ha", "a",  "m2"};
    RowsSheet(file, "Výpočet výměr",
              {{"$_0_H_1", {"Výpočet výměr"}, Title, false},
               {"$_0_H_2",
                {"Sk.", "Dosavadní stav", "Výměra", "", "", "", "Nový stav", "Kód", "Výměra dílu", "", "",
                 "Výměra graf.", "", "", "Oprava", "", "", "Výměra upr."},
                Bold,
                true},
               {"$_0_H_3", units, Bold, true},
               {"$_VOL_H", {}, Plain, false},
               {"$_ZAK_D",
                {"!$_CISZAK0", "", "", "", "", "", "!$_NAZEVKU0", "", "", "", "", "!$_LISTMAPY0"},
                Bold,
                false},
               {"$_VOL_HT", {}, Plain, false},
               {"$_DATA_1",
                {"!$_SKUP1",  "!$_DAN_PARC",
                 "!$_DAN_HA", "",
                 "",          "",
                 "!$_N_PARC", "!$_N1_KOD",
                 "!$_N1_HA",  "",
                 "",          "!$_PR_HA",
                 "",          "",
                 "!$_VYR_HA", "",
                 "",          "!$_KON_HA",
                 "",          ""},
                Plain,
                true},
               {"$_VOL_D",
                {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                Bold,
                true},
               {"$_VOL_DK", {"Vypracoval:"}, Plain, false}},
              {3, 5, 12, 4, 4, 4, 14, 12, 5, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4}, false);
}

// The coordinate list of a survey sketch: the title and the column heads, the caption row of a cadastral
// area and the point row with a macro a column.
void SezTiskZpmzSheet(const std::string& file) {
    RowsSheet(file, "Seznam",
              {{"$_0_H_1", {"Seznam souřadnic"}, Title, false},
               {"$_0_H_2", {"Číslo bodu", "Y", "X", "Kód kv.", "Y", "X", "Kód kv.", "Poznámka"}, Bold, true},
               {"$_BOD_2", {"!$KUNAZEV"}, Bold, false},
               {"$_BOD_1",
                {"!$CISLOBODU", "!$YOBR", "!$XOBR", "!$KKOBR", "!$YPOL", "!$XPOL", "!$KKPOL", "!$POZNAMKA"},
                Plain,
                true}},
              {3, 12, 11, 11, 6, 11, 11, 6, 20}, false);
}

// The coordinate list of a geometric plan, with the position columns or without them, and its footnote.
void SezTiskGpSheet(const std::string& file, bool poloha) {
    std::vector<const char*> heads = {"Číslo bodu", "Y", "X", "Kód kv."};
    std::vector<const char*> cells = {"!$CISLOBODU", "!$YOBR", "!$XOBR", "!$KKOBR"};
    if (poloha) {
        heads.insert(heads.end(), {"Y", "X"});
        cells.insert(cells.end(), {"!$YPOL", "!$XPOL"});
    }
    heads.push_back("Poznámka");
    cells.push_back("!$POZNAMKA");
    RowsSheet(file, "Seznam",
              {{"$_0_H_1", {"Seznam souřadnic"}, Title, false},
               {"$_0_H_2", heads, Bold, true},
               {"$_BOD_1", cells, Plain, true},
               {"$BLUD", {"Poznámka - § 50 odst. 1 a) KZ"}, Plain, false}},
              {3, 12, 11, 11, 6, 11, 11, 20}, false);
}

// A title sheet of the geometric plan: a row a value, its label in column A and its macro cell in B.
void TitleSheet(TXlsxBook& b, int32_t s, const char* sheet, const char* title,
                const std::vector<std::pair<const char*, const char*>>& values) {
    b.RenameSheet(s, sheet);
    b.SetText(s, 1, 1, title);
    b.SetCellFormat(s, 1, 1, Format(Title));
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t r = int32_t(i) + 3;
        b.SetText(s, r, 1, values[i].first);
        b.SetCellFormat(s, r, 1, Format(Bold));
        b.SetText(s, r, 2, std::string("!") + values[i].second);
        b.SetCellFormat(s, r, 2, Format(Plain, {}, Wrap));
    }
    b.SetColumnWidth(s, 1, 28);
    b.SetColumnWidth(s, 2, 60);
    b.SetPageSetup(s, FitWidePage(0.6));
}

// A workbook of one sheet made by the writer.
void OneSheet(const std::string& file, const std::function<void(TXlsxBook&, int32_t)>& write) {
    TXlsxBook b;
    write(b, 1);
    b.Save(file);
}

void TitleSheet(const std::string& file, const char* sheet, const char* title,
                const std::vector<std::pair<const char*, const char*>>& values) {
    OneSheet(file, [&](TXlsxBook& b, int32_t s) { TitleSheet(b, s, sheet, title, values); });
}

using TTitleValues = std::vector<std::pair<const char*, const char*>>;

// The macros of the plan's title sheet, of its label field and of its survey sketch record's title sheet
// (the layout of 2014 has the record's number and the area's code one character a cell).
TTitleValues GpValues() {
    return {{"", "$Vetazpresneni"},
            {"Účel:", "$Pro1"},
            {"", "$Pro2"},
            {"Vyhotovil:", "$zprac1"},
            {"", "$zprac2"},
            {"", "$zprac3"},
            {"Číslo plánu:", "$cislogp"},
            {"Okres:", "$okres"},
            {"Obec:", "$obec"},
            {"Katastrální území:", "$kunazev"},
            {"Mapový list:", "$maplist"},
            {"Hranice označeny:", "$hranyoznac"},
            {"Ověřil:", "$over"},
            {"", "$cover1"},
            {"", "$cover"},
            {"Číslo ověření:", "$cjover"},
            {"Dne:", "$datover"},
            {"Potvrdil:", "$potvr"},
            {"Číslo potvrzení:", "$cjpotvr"},
            {"Dne:", "$datpotvr"}};
}

TTitleValues VnValues() {
    return {{"Vyhotovil:", "$zpracVN1"},
            {"", "$zpracVN2"},
            {"", "$zpracVN3"},
            {"Číslo plánu:", "$cisloVN"},
            {"Okres:", "$okresVN"},
            {"Obec:", "$obecVN"},
            {"Katastrální území:", "$kunazevVN"},
            {"Mapový list:", "$maplistVN"},
            {"Hranice označeny:", "$hranyoznacVN"},
            {"Ověřil:", "$overVN"},
            {"Dne:", "$datoverVN"},
            {"Číslo ověření:", "$cjoverVN"},
            {"Měřil:", "$zamerilVN"},
            {"Dne:", "$datmerVN"}};
}

TTitleValues ZpmzValues(bool l2014) {
    TTitleValues zpmz = {{"Rok:", "$ROKZ"},
                         {"Číslo ZPMZ:", "$zpmzcisZ"},
                         {"Vyhotovil:", "$zprac1Z"},
                         {"", "$zprac2Z"},
                         {"", "$zprac3Z"},
                         {"Číslo plánu:", "$cislogpZ"},
                         {"Měřil:", "$zamerilZ"},
                         {"Dne:", "$datmerZ"},
                         {"Přístroj:", "$pristrojZ"},
                         {"Řízení:", "$KuRizeni"},
                         {"Katastrální úřad:", "$katuradZ"},
                         {"Pracoviště:", "$katpracZ"},
                         {"Obec:", "$obecZ"},
                         {"Katastrální území:", "$kunazevZ"},
                         {"Parcely:", "$parc1Z"},
                         {"", "$parc2Z"},
                         {"Hranice označeny:", "$hranyoznacZ"},
                         {"Mapový list:", "$maplistZ"},
                         {"Souřadnicový systém:", "$soursystZ"},
                         {"Kód k.ú.:", "$ciskatuzZ"},
                         {"Důvod změny:", "$duvodzmenyZ"},
                         {"Obsah:", "$Obsah1Z"},
                         {"", "$Obsah2Z"},
                         {"", "$Obsah3Z"},
                         {"", "$Obsah4Z"},
                         {"", "$Obsah5Z"},
                         {"", "$Obsah6Z"},
                         {"", "$Obsah7Z"},
                         {"", "$Obsah8Z"},
                         {"", "$Obsah9Z"},
                         {"", "$Obsah10Z"},
                         {"", "$Obsah11Z"},
                         {"", "$Obsah12Z"},
                         {"", "$Obsah13Z"},
                         {"", "$Obsah14Z"},
                         {"", "$Obsah15Z"},
                         {"Číslo ověření:", "$cjoverZ"},
                         {"Dne:", "$datoverZ"}};
    if (!l2014)
        return zpmz;
    TTitleValues zpmz14 = {{"Číslo ZPMZ:", "$zp1"},
                           {"", "$zp2"},
                           {"", "$zp3"},
                           {"", "$zp4"},
                           {"", "$zp5"},
                           {"Kód k.ú.:", "$ku1"},
                           {"", "$ku2"},
                           {"", "$ku3"},
                           {"", "$ku4"},
                           {"", "$ku5"},
                           {"", "$ku6"}};
    for (const auto& v : zpmz)
        if (std::string(v.second) != "$zpmzcisZ" && std::string(v.second) != "$ciskatuzZ")
            zpmz14.push_back(v);
    return zpmz14;
}

// The title sheet of the plan, its label field and the title sheet of its survey sketch record.
void GpTitleSheets(const std::string& dir) {
    for (const char* name : {"TabGPA4", "TabGPA4_14", "TabGPA4_R"})
        TitleSheet(dir + "/" + name + ".xlsx", "GP", "Geometrický plán", GpValues());
    TitleSheet(dir + "/VNpole.xlsx", "VN", "Popisové pole", VnValues());
    TitleSheet(dir + "/ZpmzA4.xlsx", "ZPMZ", "Záznam podrobného měření změn", ZpmzValues(false));
    TitleSheet(dir + "/NemerZaznA4.xlsx", "ZPMZ", "Záznam podrobného měření změn", ZpmzValues(false));
    TitleSheet(dir + "/ZpmzA4_14.xlsx", "ZPMZ", "Záznam podrobného měření změn", ZpmzValues(true));
}

// The soil-quality parts of the new parcels, sheet "BPEJ": the page number above two column blocks of seven
// fields (the parcel of the cadastre or of the land register, the code, hectares, ares, square metres, a
// note), the fields' macros on row 3 and the page down to row 40.
void BpejSheet(TXlsxBook& b, int32_t s) {
    constexpr int32_t LastRow = 40;
    b.RenameSheet(s, "BPEJ");
    b.SetText(s, 1, 1, "Bonitované půdně ekologické jednotky nového stavu");
    b.SetCellFormat(s, 1, 1, Format(Title));
    b.SetText(s, 1, 13, "List:");
    b.SetCellFormat(s, 1, 13, Format(Bold));
    b.SetText(s, 1, 14, "!$LISTB_H");
    b.SetCellFormat(s, 1, 14, Format(Bold));
    const char* heads[] = {"Parcela KN", "Parcela PK", "BPEJ", "ha", "a", "m2", "Pozn."};
    const double widths[] = {11, 11, 8, 5, 4, 4, 6};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t d = 1; d <= 7; ++d) {
            const int32_t c = k * 7 + d;
            b.SetText(s, 2, c, heads[d - 1]);
            b.SetCellFormat(s, 2, c, Format(Bold, Box, Centre));
            b.SetText(s, 3, c, "!$_B" + std::to_string(d) + "_" + std::to_string(k + 1));
            for (int32_t r = 3; r <= LastRow; ++r)
                b.SetCellFormat(s, r, c, Format(Plain));
            b.SetColumnWidth(s, c, widths[d - 1]);
        }
    b.SetPageSetup(s, FitWidePage(0.5));
}

// The statement of areas, sheet "VYKAZ": the page number above the heading of the nineteen columns, a
// statement row on rows 3 and 4 (the two-line columns 4, 9 and 10 with a macro on each), the page down
// to row 36, which one landscape sheet holds.
void VykazSheet(TXlsxBook& b, int32_t s) {
    constexpr int32_t LastRow = 36;
    b.RenameSheet(s, "VYKAZ");
    b.SetText(s, 1, 1, "Výkaz dosavadního a nového stavu údajů katastru nemovitostí");
    b.SetCellFormat(s, 1, 1, Format(Title));
    b.SetText(s, 1, 18, "List:");
    b.SetCellFormat(s, 1, 18, Format(Bold));
    b.SetText(s, 1, 19, "!$LIST_H");
    b.SetCellFormat(s, 1, 19, Format(Bold));
    const char* heads[] = {"Parcela", "ha", "a",   "m2",   "Druh", "Parcela", "ha", "a",     "m2",   "Druh",
                           "Využití", "LV", "Díl", "Ozn.", "ha",   "a",       "m2", "Graf.", "Pozn."};
    const double widths[] = {10, 4, 3, 3, 8, 10, 4, 3, 3, 8, 8, 5, 5, 5, 4, 3, 3, 7, 10};
    for (int32_t c = 1; c <= 19; ++c) {
        const int32_t col = c - 1;
        b.SetText(s, 2, c, heads[col]);
        b.SetCellFormat(s, 2, c, Format(Bold, Box, Centre));
        const bool twoLines = col == 4 || col == 9 || col == 10;
        b.SetText(s, 3, c, "!$_" + std::to_string(col) + (twoLines ? "_1" : ""));
        if (twoLines)
            b.SetText(s, 4, c, "!$_" + std::to_string(col) + "_2");
        for (int32_t r = 3; r <= LastRow; ++r)
            b.SetCellFormat(s, r, c, Format(Plain));
        b.SetColumnWidth(s, c, widths[col]);
    }
    tarvo::platform::TXlsxPageSetup p = FitWidePage(0.4);
    p.Landscape = true;
    b.SetPageSetup(s, p);
}

// The plan's own workbook: the statement, the soil-quality parts and the three title sheets in one (the
// layout of 2014 with its survey sketch record's title sheet).
void PlanWorkbook(const std::string& file, bool l2014) {
    TXlsxBook b;
    VykazSheet(b, 1);
    BpejSheet(b, b.AddSheet("BPEJ"));
    TitleSheet(b, b.AddSheet("GP"), "GP", "Geometrický plán", GpValues());
    TitleSheet(b, b.AddSheet("ZPMZ"), "ZPMZ", "Záznam podrobného měření změn", ZpmzValues(l2014));
    TitleSheet(b, b.AddSheet("VN"), "VN", "Popisové pole", VnValues());
    b.Save(file);
}

// The post's mark: a blue frame with a horn-like bar, drawn without text.
bool PostalPicture(const std::string& file) {
    tarvo::platform::TBitmap bmp;
    bmp.SetSize(96, 32);
    tarvo::platform::TCanvas& c = bmp.Canvas();
    c.Brush.Color = 0xFFFFFF;
    c.FillRect({0, 0, 96, 32});
    c.Brush.Color = 0xA05000; // blue (BGR)
    c.FillRect({0, 0, 96, 4});
    c.FillRect({0, 28, 96, 32});
    c.FillRect({8, 10, 88, 22});
    return tarvo::platform::SaveBitmapToFile(bmp, file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xlstemplates <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        PostalSheet(dir + "/VzorPostaN.xlsx");
        TXlsxBook().Save(dir + "/VzorPosta.xlsx");
        RegisterSheet(dir + "/SoupisNemA3.xlsx", true);
        RegisterSheet(dir + "/SoupisNemA3_H.xlsx", false);
        const std::vector<std::pair<const char*, const char*>> dotcene = {
            {"Č. řada", "!$PARSK_1"},   {"Evidence", "!$ZDP_TXT_1"}, {"Parcela", "!$PARCIS_1"},
            {"", "!$PARLOM_1"},         {"Pod.", "!$PARPOD_1"},      {"Druh", "!$DRUPOZ_1"},
            {"Využití", "!$ZPVYUZP_1"}, {"Výměra", "!$VYMERA_1"},    {"Výměra úpr.", "!$VYMERAU_1"},
            {"LV", "!$LVCIS_1"}};
        ParcelListSheet(dir + "/DotceneN.xlsx", "Seznam dotčených parcel", dotcene);
        ParcelListSheet(dir + "/NereseneN.xlsx", "Seznam neřešených parcel", dotcene);
        ParcelListSheet(dir + "/Ochrana.xlsx", "Ochrana parcel",
                        {{"Č. řada", "!$PARSK_1"},
                         {"Evidence", "!$ZDP_TXT_1"},
                         {"Parcela", "!$PARCIS_1"},
                         {"", "!$PARLOM_1"},
                         {"Pod.", "!$PARPOD_1"},
                         {"Druh", "!$DRUPOZ_1"},
                         {"Výměra", "!$VYMERA_1"},
                         {"LV", "!$LVCIS_1"},
                         {"Kód", "!$OCHR_KOD_1"},
                         {"Ochrana", "!$OCHR_POP_1"}});
        ParcelListSheet(dir + "/OmezVlastN.xlsx", "Parcely s omezením vlastnictví",
                        {{"Typ", "!$PARTYP_1"},
                         {"Č. řada", "!$PARSK_1"},
                         {"Evidence", "!$ZDP_TXT_1"},
                         {"Zdroj", "!$ZDP_KOD_1"},
                         {"Parcela", "!$PARCIS_1"},
                         {"", "!$PARLOM_1"},
                         {"Pod.", "!$PARPOD_1"},
                         {"Druh", "!$DRUPOZ_1"},
                         {"Druh pozemku", "!$DRUPOZTX_1"},
                         {"LV", "!$LVCIS_1"},
                         {"Kód", "!$OMEZ_KOD_1"},
                         {"Omezení", "!$OMEZ_TXT_1"},
                         {"Popis", "!$OMEZ_POP_1"}},
                        true);
        OwnerRegisterSheet(dir + "/RejstrikVlast.xlsx", "Rejstřík vlastníků");
        OwnerRegisterSheet(dir + "/RejstrikVlastKU.xlsx", "Rejstřík vlastníků nedrozděleno dle KU");
        AddressSheet(dir + "/VytycProt_A.xlsx");
        AreaComputationSheet(dir + "/Vypocetvymer.xlsx");
        GpTitleSheets(dir);
        OneSheet(dir + "/BpejA4.xlsx", BpejSheet);
        OneSheet(dir + "/JenVykaz.xlsx", VykazSheet);
        for (const char* name : {"GPVYKAZ", "GPVYKAZ_R"}) {
            PlanWorkbook(dir + "/" + name + ".xlsx", false);
            PlanWorkbook(dir + "/" + name + "_14.xlsx", true);
        }
        SezTiskZpmzSheet(dir + "/SezTiskZPMZ.xlsx");
        SezTiskGpSheet(dir + "/SezTiskGP.xlsx", true);
        SezTiskGpSheet(dir + "/SezTiskGP_1.xlsx", false);
        if (!PostalPicture(dir + "/VzorPosta.bmp"))
            throw tarvo::platform::Exception("VzorPosta.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xlstemplates: %s\n", e.what());
        return 1;
    }
    return 0;
}
