/*
 * Turns the parcels selected in a drawing into lists in xlsx workbooks built from templates.
 * FXlsTyp picks the kind of list, and with it the template and the writer. SetGDS comes first,
 * because the selection and the database are reached through FGDS. The choice of an output then
 * sets isOpen and SaveName, which StartButtons reads to decide what may be started. For the
 * writing itself, LoadTemplate must come before AddSheetFromTemplate, which sets the sheet and the
 * first row, and PutRow then moves a_R down one row at a time.
 */
#include "consolidation/PozuXlsF.h"

#include "foundation/DClasses.h" // TEBits
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"
#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "cadastre/db/DmKnA.h"
#include "cadastre/register/EnLinks.h" // TNyspaLink
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Text.h" // TrimA, ReplaceAllA
#include "platform/DataSet.h"         // TDisableControlsGuard
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h" // TKultRec, TDefTopoRec
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TVybParCisWindow

#include <filesystem>
#include <map>
#include <tuple>

#include <array>

namespace tarvo {

namespace {

// The numbers have gaps, so a kind is found by its Kind and not by its index. Several kinds share
// a template or a button, so neither identifies a kind.
constexpr std::array<TPuXlsKind, 14> Kinds{{
    {1, "Soupis nemovitostí", "SoupisNemA3", TPuPage::Default, "BtnUloz", false},
    {2, "Soupis nemovitostí", "SoupisNemA3_H", TPuPage::Default, "BtnUloz", false},
    {11, "Seznam čísel LV", "SeznamLV", TPuPage::senamlv, "BtnUloz11", false},
    {12, "Rejstřík vlastníků", "RejstrikVlast", TPuPage::senamlv, "BtnUloz11", true},
    {13, "Naroky LV", "Naroky_Zjed", TPuPage::LvNaroky, "BtnUloz13", false},
    {14, "Parcely s omezením vlastníctví", "OmezVlastN", TPuPage::senamlv, "BtnUloz11", false},
    {15, "Srovnávací sestavení neřešených parcel", "SrovNeres", TPuPage::SrovSestNeres, "BtnUloz15", false},
    {16, "Rejstřík vlastníků - dávka", "RejstrikVlast", TPuPage::RejDav, "BtnUloz16", true},
    {17, "Seznam parcel dle P.Č.", "DotceneN", TPuPage::senamlv, "BtnUloz11", false},
    {18, "Seznam parcel dle LV", "DotceneN", TPuPage::senamlv, "BtnUloz11", false},
    {19, "Ochrana parcel", "Ochrana", TPuPage::senamlv, "BtnUloz11", false},
    {20, "Seznam neřešených parcel", "NereseneN", TPuPage::senamlv, "BtnUloz11", false},
    {21, "Rejstřík vlastníků nedrozděleno dle KU", "RejstrikVlastKU", TPuPage::senamlv, "BtnUloz11", true},
    {22, "Řazení protokolů POZEM", "RejstrikVlastKU", TPuPage::ProtPu, "ButtonPu", false},
}};

} // namespace

// Codes without a short name give the caller's own text, so one caller may show a blank where
// another shows something else.
const char* ZdpText(int32_t zdp, const char* none) {
    return zdp == 3 ? "EN" : zdp == 4 ? "PK" : zdp == 6 ? "GP" : none;
}

// Gives null for an unknown number. The pointer leads into the constant table, so it stays valid
// and is not to be freed.
const TPuXlsKind* PuXlsKind(int32_t kind) {
    for (const TPuXlsKind& k : Kinds)
        if (k.Kind == kind)
            return &k;
    return nullptr;
}

// The names stand in the order of the TPuPage values and the index is not checked, so a new page
// needs its name at the same position.
const char* PuPageName(TPuPage page) {
    static constexpr const char* names[] = {"Default",       "senamlv", "LvNaroky",
                                            "SrovSestNeres", "RejDav",  "ProtPu"};
    return names[size_t(page)];
}

std::string FieldText(const platform::TDbDataSet& q, const char* field) {
    return TrimA(q.Fld(field).AsString());
}

// Orders by area and then by sheet, so the sheets of one area lie together and 0 means the same
// sheet. Comparing instead of subtracting leaves no overflow to worry about.
CompareType CompLvList(const void* p1, const void* p2) {
    const auto* a = static_cast<const TLvListRec*>(p1);
    const auto* b = static_cast<const TLvListRec*>(p2);
    if (a->KU != b->KU)
        return a->KU < b->KU ? -1 : 1;
    if (a->LV != b->LV)
        return a->LV < b->LV ? -1 : 1;
    return 0;
}

TPozUprXls::TPozUprXls()
    : LvList(std::make_unique<TMemRec>(uint16_t(sizeof(TLvListRec)), 0, 1024)),
      NenalPC(std::make_unique<TMemRec>(uint16_t(sizeof(TParCisVFKA)), 0, 512)),
      Topo1(std::make_unique<TDefTopoRec>()), xlm(std::make_unique<TFXlsJxMacro>()) {}

// Defined here, where the includes make the types owned through the unique_ptr members complete.
TPozUprXls::~TPozUprXls() = default;

// Throws for an unknown kind, so callers get a reference they need not check.
const TPuXlsKind& TPozUprXls::Kind() const {
    if (const TPuXlsKind* k = PuXlsKind(FXlsTyp))
        return *k;
    throw platform::Exception("FXlsTyp=???");
}

void TPozUprXls::SetGDS(TGdsPoly* g) {
    FGDS = g;
    // Cleared first, so that no drawing, or one without a link, does not keep the type of the
    // previous database.
    FDbTyp = 0;
    if (!g)
        return;
    g->VybParCis(true);
    if (TAbstractRepos* r = g->Repos()) {
        // Emptied before it is filled, so the entries of an earlier drawing are not carried over.
        CentrKutl.clear();
        r->InitKultList(CentrKutl);
        r->CreateCentrIdx();
        // FEBits owns the object and Topo1 only points to it, so the two must change together.
        // Without LFeaM both become null.
        FEBits = r->LFeaM ? r->LFeaM->CreateFBits() : nullptr;
        Topo1->EBits = FEBits.get();
    }
    if (const TGdsDbLink* link = g->DbLink())
        FDbTyp = link->IDbt(); // 0 a parcel table, 3 the VFK work database
}

THlParCis_N* TPozUprXls::Selection() const {
    return FGDS ? FGDS->SelectedParcels() : nullptr;
}

// No drawing, no selection and an empty selection all count as 0.
int32_t TPozUprXls::SelectionCount() const {
    const THlParCis_N* s = Selection();
    return s ? const_cast<THlParCis_N*>(s)->Count() : 0;
}

// Gives the module only when the link is a TAdoEnLink that has one and its database is open;
// otherwise null. The link keeps the ownership.
TDmKnAdo* TPozUprXls::Dm() const {
    auto* link = FGDS ? dynamic_cast<TAdoEnLink*>(FGDS->DbLink()) : nullptr;
    return link && link->DM1 && link->DM1->IsOpened() ? link->DM1.get() : nullptr;
}

// For code that can't go on without the database: it throws where Dm gives null.
TDmKnAdo& TPozUprXls::WorkDm() const {
    if (TDmKnAdo* dm = Dm())
        return *dm;
    throw platform::Exception("Není připojena databáze ISKN");
}

TDbParc1* TPozUprXls::ParcelTable() const {
    auto* link = FGDS ? dynamic_cast<TNyspaLink*>(FGDS->DbLink()) : nullptr;
    return link ? link->Parc.get() : nullptr;
}

std::string TPozUprXls::DrawingFolder() const {
    return FGDS ? platform::ExtractFilePath(FGDS->SourceName()) : std::string();
}

// Gives the function that writes the current kind, or null when the kind has none or its data
// source is absent. An FDbTyp of 0 also means no link at all, so a parcel table is recognised by
// ParcelTable and not by that number.
TPozUprXls::TPuWriter TPozUprXls::Writer() const {
    // The lists by number and by LV read the VFK work database or a parcel table.
    const bool vfk = FDbTyp == 3 || ParcelTable();
    switch (FXlsTyp) {
    case 1:
    case 2:
        return &TPozUprXls::WriteRegister;
    case 12:
        return [](TPozUprXls& x) { x.OwnerRegister(x.SaveName, x.Adresy); };
    case 14:
        return &TPozUprXls::RestrictedParcelList;
    case 16:
        return &TPozUprXls::OwnerRegisterBatch;
    case 17:
    case 20:
        return vfk ? TPuWriter(&TPozUprXls::ParcelListByNumber) : nullptr;
    case 18:
        return vfk ? TPuWriter(&TPozUprXls::ParcelListByLv) : nullptr;
    case 19:
        return &TPozUprXls::ProtectedParcelList;
    case 21:
        return [](TPozUprXls& x) { x.OwnerRegisterUndivided(x.Adresy); };
    default:
        return nullptr;
    }
}

// EmptySelection is set before the test of the writer, so it is reported even when no button can
// be enabled. A positive isOpen covers both a new file and the sheet count of an opened workbook;
// a chosen folder is excluded, since it is no output file.
TPuStartButtons TPozUprXls::StartButtons(TPuPage page, const std::string& nacrt, size_t csvFiles) const {
    TPuStartButtons b;
    b.EmptySelection = page != TPuPage::LvNaroky && SelectionCount() == 0;
    if (!Writer())
        return b;
    const bool selected = SelectionCount() > 0;
    // An output file taken (new, or a register's workbook opened): a name alone is none.
    const bool output = isOpen > 0 && isOpen != isOpenFolder && !SaveName.empty();
    int32_t n = 0;
    switch (page) {
    case TPuPage::Default:
        // The sketch number must be a whole number other than 0; a text that doesn't parse keeps
        // the button off.
        b.BtnUloz = ParseUnsigned(nacrt, n) && n != 0 && output && selected;
        break;
    case TPuPage::senamlv:
        b.BtnUloz11 = output && selected;
        break;
    case TPuPage::LvNaroky:
        b.BtnUloz13 = PaResene && PaResene->Count() > 0;
        break;
    case TPuPage::SrovSestNeres:
        b.BtnUloz15 = PaNeresene && PaNeresene->Count() > 0;
        break;
    case TPuPage::RejDav:
        // The batch takes a folder instead of an output file, and at least one csv file.
        b.BtnUloz16 = isOpen == isOpenFolder && csvFiles > 0;
        break;
    case TPuPage::ProtPu:
        break;
    }
    return b;
}

// Drops the workbook held so far. With SaveName empty, StartButtons sees no output until a file
// has been chosen.
void TPozUprXls::BeginOutputChoice() {
    ReleaseOutput();
    isOpen = isOpenNone;
    SaveName.clear();
}

std::string TPozUprXls::OutputChosen(const std::string& fileName, const std::string& sketchSheet,
                                     bool& nacrtUsed) {
    nacrtUsed = false;
    // Only the two register kinds add to an existing workbook. For the others an existing file is
    // deleted here, at the choice, and not when the list is written.
    const bool register_ = FXlsTyp == 1 || FXlsTyp == 2;
    if (!platform::FileExists(fileName)) {
        isOpen = isOpenNewFile;
    } else if (!register_) {
        // With an error code remove doesn't throw, and false covers both an error and a file that
        // was already gone.
        std::error_code ec;
        if (!std::filesystem::remove(fileName, ec))
            return "Nelze zrušit " + fileName;
        isOpen = isOpenNewFile;
    } else {
        // Without this, Output would hand back the workbook of the earlier choice instead of an
        // empty one to open the file in.
        ReleaseOutput();
        try {
            Output().Open(fileName);
            // An opened workbook is marked by its number of sheets, which is positive as soon as
            // it has one.
            isOpen = Output().SheetCount();
            // Must follow Output, which sets FFresh to true when it creates the book; an opened
            // workbook already has sheets of its own.
            FFresh = false;
        } catch (const platform::Exception&) {
            ReleaseOutput();
            isOpen = 0;
            return "Nelze otevřít " + fileName;
        }
        // Tells the caller that the workbook already has a sheet for this sketch.
        nacrtUsed = !sketchSheet.empty() && Output().FindSheet(sketchSheet) > 0;
    }
    if (isOpen > 0)
        SaveName = fileName;
    return isOpen > 0 ? fileName : " Nezadán !";
}

// A null folder means that none was chosen.
std::string TPozUprXls::FolderChosen(const std::string* folder) {
    isOpen = folder ? isOpenFolder : isOpenNone;
    return folder ? *folder : " Nezadán !";
}

// Replaces the list before reading, so the old parcels are gone whatever the file holds. The
// returned label joins the file name and the count, such as "a.txt - 12".
std::string TPozUprXls::ReadParcelList(std::unique_ptr<THlParCis_N>& list, const std::string& fileName) {
    list = std::make_unique<THlParCis_N>(true, false, FGDS && FGDS->POZEM_2_13);
    if (FGDS && FGDS->Repos())
        list->AKatuze_Kod = FGDS->Repos()->Hdr0.KATUZE_KOD;
    bool iskn = false;
    list->NactiParcis(fileName, iskn, 0);
    return platform::Format("%s - %d", {fileName, list->Count()});
}

std::string TPozUprXls::NactiResene(const std::string& fileName) {
    return ReadParcelList(PaResene, fileName);
}

// Adds up the registered areas of the resolved parcels for PlochaMer to divide by. The sum starts
// at 0 before the early return, so without a list or a database PlochaMer refuses to work.
void TPozUprXls::SectiVymeruResene() {
    VymeraSPI = 0;
    TDmKnAdo* dm = Dm();
    if (!PaResene || PaResene->Count() == 0 || !dm || dm->PripravQParTEL("NOT NULL") <= 0)
        return;
    // The registered areas by the parcel's identity (territory, source, numbering, number, sub-number,
    // part, territory of origin; null as 0).
    using TKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    // The database rows are read once into a map, and each parcel of the list is then looked up by
    // its full identity. Of several rows with one key, emplace keeps the first.
    std::map<TKey, int32_t> areas;
    platform::TDbQuery& q = dm->QPAR;
    {
        const platform::TDisableControlsGuard quiet(q);
        for (q.First(); !q.Eof(); q.Next()) {
            const auto i = [&q](const char* f) { return q.Fld(f).AsInteger(); };
            areas.emplace(TKey{i("KATUZE_KOD"), i("ZDPAZE_KOD"), i("DRUH_CISLOVANI_PAR"),
                               i("KMENOVE_CISLO_PAR"), i("PODDELENI_CISLA_PAR"), i("DIL_PARCELY"),
                               i("KATUZE_KOD_PUV")},
                          i("VYMERA_PARCELY"));
        }
    }
    std::string missing;
    for (int32_t k = 0; k < PaResene->Count(); ++k) {
        const TParCisVFKA& c = static_cast<const THlParCisRec_2*>(PaResene->GetRecPtr(k))->ciV;
        // The packed fields by value.
        const auto it = areas.find(TKey{int32_t(c.KU), int32_t(c.ZDP), int32_t(c.SK12), int32_t(c.PC),
                                        int32_t(c.POD), int32_t(c.DIL), int32_t(c.KU_P)});
        // A parcel that isn't found does not stop the sum. All such parcels are gathered and
        // thrown in one message at the end, when VymeraSPI already holds the total of those found.
        if (it != areas.end())
            VymeraSPI += it->second;
        else
            missing += platform::Format("%s%d %d/%d/%d", {missing.empty() ? "" : "\r", int32_t(c.SK12), c.PC,
                                                          int32_t(c.POD), int32_t(c.DIL)});
    }
    if (!missing.empty())
        throw platform::Exception("V SPI nenalezeno:\r" + missing);
}

std::string TPozUprXls::NactiNeresene(const std::string& fileName) {
    return ReadParcelList(PaNeresene, fileName);
}

// With 10500 measured and 10000 registered the coefficient is 1.050000. A zero VymeraSPI is
// refused, as it would be the divisor, so SectiVymeruResene has to run first. On false both
// KoefPloch and the label stay as they were.
bool TPozUprXls::PlochaMer(const std::string& text, std::string& labKoef) {
    int32_t measured = 0;
    if (!ParseUnsigned(text, measured) || measured <= 0 || VymeraSPI == 0)
        return false;
    KoefPloch = double(measured) / VymeraSPI;
    labKoef = platform::Format("Koef. ploch=%0.6f", {KoefPloch});
    return true;
}

// Looks at MSExcel directly, because Output would create an empty workbook just to list it. Sheets
// are numbered from 1.
std::vector<std::string> TPozUprXls::ListSketches() const {
    std::vector<std::string> names;
    for (int32_t i = 1; MSExcel && i <= MSExcel->SheetCount(); ++i)
        names.push_back(MSExcel->SheetName(i));
    return names;
}

void TPozUprXls::LoadTemplate() {
    const TPuXlsKind& k = Kind();
    if (xlm->LoadXls(k.Template) < 0)
        throw platform::Exception(std::string(k.Template) + ".xlsx ??");
}

// Creates the workbook on first use and marks it fresh, which AddSheetLikeTemplate is told when a
// sheet is added.
platform::TXlsxBook& TPozUprXls::Output() {
    if (!MSExcel) {
        MSExcel = std::make_unique<platform::TXlsxBook>();
        FFresh = true;
    }
    return *MSExcel;
}

void TPozUprXls::ReleaseOutput() {
    MSExcel.reset();
    FFresh = false;
}

// Adds a sheet after the template's first one and fills in its header marks: $KU and $NA on the
// left, $OK and $DA in the centre, $OB on the right. The s_ fields must be set before the call,
// since the marks are replaced only here. Rows start again at 1.
void TPozUprXls::AddSheetFromTemplate(const std::string& name) {
    platform::TXlsxBook& out = Output();
    iws = 1;
    ws = AddSheetLikeTemplate(out, FFresh, xlm->Book(), iws, name, n_C);
    platform::TXlsxPageSetup p = out.PageSetup(ws);
    p.LeftHeader = ReplaceAllA(ReplaceAllA(p.LeftHeader, "$KU", s_KU, false), "$NA", s_Na, false);
    p.CenterHeader = ReplaceAllA(ReplaceAllA(p.CenterHeader, "$OK", s_OK, false), "$DA", s_DA, false);
    p.RightHeader = ReplaceAllA(p.RightHeader, "$OB", s_OB, false);
    out.SetPageSetup(ws, p);
    a_R = 1;
}

void TPozUprXls::CopyTemplateRow(int32_t sheet, int32_t tmplSheet, int32_t o, const TJxXlsMacroRec& rec) {
    // The qualification is needed because this method hides the free function of the same name.
    tarvo::CopyTemplateRow(Output(), sheet, xlm->Book(), tmplSheet, o, rec, n_C);
}

bool TPozUprXls::HasMacro(const std::string& name) const {
    TJxXlsMacroRec r;
    return xlm->FindMacro(name, r) >= 0;
}

bool TPozUprXls::PutRow(const std::string& rowMacro, const std::vector<TPuField>& fields) {
    return PutRowOn(ws, iws, a_R, n_C, rowMacro, fields);
}

// Finds the row macro, copies its template row and writes each value into the column of the
// field's macro. Without the row macro it gives false and leaves the sheet and the row number
// alone. A field without a macro is skipped, so a template may lack some columns.
bool TPozUprXls::PutRowOn(int32_t sheet, int32_t tmplSheet, int32_t& row, int32_t nC,
                          const std::string& rowMacro, const std::vector<TPuField>& fields) {
    TJxXlsMacroRec rec;
    if (xlm->FindMacro(rowMacro, rec) < 0)
        return false;
    platform::TXlsxBook& out = Output();
    // The values go in after the copy, which lays down the template's own cells in this row.
    tarvo::CopyTemplateRow(out, sheet, xlm->Book(), tmplSheet, row, rec, nC);
    for (const TPuField& f : fields) {
        TJxXlsMacroRec m;
        if (xlm->FindMacro(f.Macro, m) < 0)
            continue;
        if (f.IsNumber)
            out.SetNumber(sheet, row, m.Col, f.Number);
        else
            out.SetText(sheet, row, m.Col, f.Text);
    }
    // The row is the caller's own counter, so repeated calls fill successive rows.
    ++row;
    return true;
}

// Number 120 with sub-number 3 gives "120/3", and with zdroj and source 4 "PK 120/3". The "st." in
// front needs s_rada above 1 and either numbering 1 or land kind 13.
std::string TPozUprXls::ParcelNumberText(const TMemParQydRec& r, bool zdroj) const {
    const TParCisVFKA& c = r.ccV;
    std::string s = s_rada > 1 && (c.SK12 == 1 || r.DRUPOZ_KOD == 13) ? "st." : "";
    if (const std::string z = zdroj ? ZdpText(c.ZDP, "") : ""; !z.empty())
        s += z + " ";
    s += std::to_string(c.PC);
    if (c.POD != 0)
        s += "/" + std::to_string(c.POD);
    // A part without a sub-number gets a 0 in its place: part 2 of 120 is "120/0/2", since "120/2"
    // would read as sub-number 2.
    if (c.DIL != 0)
        s += (c.POD == 0 ? "/0/" : "/") + std::to_string(c.DIL);
    return s;
}

} // namespace tarvo
