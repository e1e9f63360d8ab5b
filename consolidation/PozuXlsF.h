// The land-consolidation documents: the state of the documents window shared by every writer (the kind
// of document, the output workbook and its sheets, the header values, the parcel lists and work tables),
// the template filling all writers go through, and the kinds' table. The window (consolidation/qt) holds
// the widgets and hands their values and the dialogs' answers to this class.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TMemParQydRec
#include "foundation/DSysUtil_Types.h"   // CompareType
#include "printing/XlsJxMacro_0.h"       // TJxXlsMacroRec

#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbDataSet;
class TDbQuery;
class TXlsxBook;
} // namespace platform
class TFXlsJxMacro;
class TGdsPoly;
class THlParCis_N;
class TMemRec;
class TEBits;
struct TKultRec;
struct TDefTopoRec;

// States of the output target (isOpen); another positive value is the opened register workbook.
constexpr int32_t isOpenNone = -999999;
constexpr int32_t isOpenNewFile = 999999;
constexpr int32_t isOpenFolder = 999998;

// The BudLV of a building's record on another LV when its parcel has no LV of its own.
constexpr int32_t NoLvOfBuildingParcel = -9001009;

// The settings pages of the lower page set.
enum class TPuPage : uint8_t { Default, senamlv, LvNaroky, SrovSestNeres, RejDav, ProtPu };

// A kind of document: its caption, template, settings page, Start button and whether "Adresy dopis" shows.
struct TPuXlsKind {
    int32_t Kind;
    const char* Caption;
    const char* Template;
    TPuPage Page;
    const char* Start;
    bool Adresy;
};
// The kind's row; none for a kind that does not exist.
const TPuXlsKind* PuXlsKind(int32_t kind);
// The evidence prefix of a parcel's source (3 "EN", 4 "PK", 6 "GP"); none for the others.
const char* ZdpText(int32_t zdp, const char* none);
const char* PuPageName(TPuPage page);

#pragma pack(push, 1)
// A row of LvList: the territory and the ownership sheet first, the writers' data after them.
struct TLvListRec {
    int32_t KU = 0;
    int32_t LV = 0;
    int64_t TEL_ID = 0;
    int32_t Vymera = 0;
};
#pragma pack(pop)

// A building of the real-estate register's current sheet.
struct TxlsPomBudInfo {
    int64_t Bud_ID = 0;
    int32_t BUD_LV = 0;
    std::string BudPar, BUDCIS, BUDTYP, BUDVYUZ, BUDOMEZ, BUDOCHR, BudParLV;
};

// A listed parcel of the parcel lists: its identifier, title-deed number, land kind and use, area and
// database identifier.
struct TPuDotPar {
    TParCisVFKA ciV;
    int32_t LvCis = 0, DruPoz = 0, ZpVyPa = 0, Vymera = 0;
    int64_t ID = 0;
};

// The LvList order: territory, then sheet, both ascending.
CompareType CompLvList(const void* p1, const void* p2);

// The trimmed text of a field of the query's current row.
std::string FieldText(const platform::TDbDataSet& q, const char* field);

// A value of a field macro: a text, or a number that stays a number in the cell.
struct TPuField {
    TPuField(const char* macro, std::string text) : Macro(macro), Text(std::move(text)) {}
    TPuField(const char* macro, double number) : Macro(macro), IsNumber(true), Number(number) {}
    const char* Macro;
    std::string Text;
    bool IsNumber = false;
    double Number = 0;
};

class THlParCisSorted;
struct TxlsVlaPomRec;

// Whether the selection lists the parcel: a land parcel of land kind 13 outside the simplified register is
// listed as the building parcel of its number (and flagged cf_Sk1To2).
bool Listed(const THlParCisSorted& selected, TParCisVFKA& id, int32_t druPoz);
// The fields of the parcel row every list writes: numbering kind and number as numbers, the source's text
// ("KN" for none), "/" and the sub-number text ("5", "5/2", "0/2") when there is a sub-number or part, and
// the land kind from 1 on.
std::vector<TPuField> ParcelFields(const TParCisVFKA& c, int32_t druPoz);

// What the Start buttons of the visible page may do, and whether the parcel selection is empty.
struct TPuStartButtons {
    bool BtnUloz = false, BtnUloz11 = false, BtnUloz13 = false, BtnUloz15 = false, BtnUloz16 = false;
    bool EmptySelection = false;
};

class TDmKnAdo;
class TDbParc1;

// The committee's rows: function and name, the chairman first.
using TKomise = std::vector<std::pair<std::string, std::string>>;
// A committee file ".kom": a line "function=name" per row. Read: a UTF-8 byte-order mark makes it UTF-8,
// else it is in the legacy code page; raises the file's error. Written whole in the legacy code page with
// CR LF.
TKomise NactiKomisi(const std::string& fileName);
// A committee row of its line "function=name" (a line without "=" is a function alone), and its line.
std::pair<std::string, std::string> KomiseRow(const std::string& line);
std::string KomiseLine(const std::pair<std::string, std::string>& row);
void UlozKomisi(const std::string& fileName, const TKomise& rows);

class TPozUprXls {
public:
    TPozUprXls();
    ~TPozUprXls();
    TPozUprXls(const TPozUprXls&) = delete;
    TPozUprXls& operator=(const TPozUprXls&) = delete;

    // The kind of document; one outside the table raises "FXlsTyp=???" (when checked on showing).
    void SetXlsTyp(int32_t kind) { FXlsTyp = kind; }
    int32_t XlsTyp() const { return FXlsTyp; }
    const TPuXlsKind& Kind() const;
    // Loads the kind's template into xlm; raises "<template>.xlsx ??" when it cannot be read.
    void LoadTemplate();

    // Binds the drawing: its parcel selection (made when it has none), the cultures of its store, the
    // store's centroid index, the writers' feature set and the kind of its database link.
    void SetGDS(TGdsPoly* g);
    // The drawing's parcel selection; none without one.
    THlParCis_N* Selection() const;
    int32_t SelectionCount() const;
    // The cadastral data module of the drawing's link to a VFK work database; none without one.
    TDmKnAdo* Dm() const;
    // The same, raising "Není připojena databáze ISKN" without one.
    TDmKnAdo& WorkDm() const;
    // The parcel table of the drawing's link to one; none for another link or without one.
    TDbParc1* ParcelTable() const;
    // The folder of the drawing file.
    std::string DrawingFolder() const;

    // The writer behind the kind's Start button; none while it is not built, and its Start stays disabled.
    using TPuWriter = std::function<void(TPozUprXls&)>;
    TPuWriter Writer() const;

    // The Start buttons of the page, for a kind with a writer: "Uložit" with a sketch number other than 0, an
    // output file and a selection; the list Start with an output file and a selection; the claims and the
    // comparison with their parcel lists; the batch with its folder and a CSV file.
    TPuStartButtons StartButtons(TPuPage page, const std::string& nacrt, size_t csvFiles) const;

    // The output file's choice begins: none is chosen, an opened register workbook is let go.
    void BeginOutputChoice();
    // The output file the save dialog chose (SaveName then): a new one is taken, an existing list output
    // deleted, an existing register workbook opened. What StXlsName shows; nacrtUsed tells that a sheet
    // of the opened workbook carries the sketch sheet's number.
    std::string OutputChosen(const std::string& fileName, const std::string& sketchSheet, bool& nacrtUsed);
    // The batch folder accepted (or cancelled: none); what StXlsName shows.
    std::string FolderChosen(const std::string* folder);

    // The resolved parcels of the CSV file into PaResene; "%s - %d" of the file and the count.
    std::string NactiResene(const std::string& fileName);
    // VymeraSPI: the registered area of the resolved parcels that the work database has with a title deed.
    // Parcels it lacks raise "V SPI nenalezeno:" with a line each; the sum of the found ones is kept.
    void SectiVymeruResene();
    // The unresolved parcels of the CSV file into PaNeresene; "%s - %d".
    std::string NactiNeresene(const std::string& fileName);
    // The measured area typed: the coefficient's text "Koef. ploch=%0.6f", none (nothing changes) for a
    // text that is no number above 0 or while VymeraSPI is 0.
    bool PlochaMer(const std::string& text, std::string& labKoef);

    // The sheet names of the output workbook, in order; none without one.
    std::vector<std::string> ListSketches() const;

    // The real-estate register. Whether a sketch's sheet name is refused: no number, or a sheet of the
    // output workbook for that number already ("N_5" is taken by "N_5" and by "N_5_693936").
    bool SketchExists(const std::string& sheetName) const;
    // The register of the parcels selected, one sheet per territory named after SketchSheet (with "_" and
    // the territory when the selection covers several), its LVs with their parcels, buildings and
    // owners, the committee block closing each sheet; the whole workbook then saved as SaveName. Parcels
    // the work database does not list are left out; none left, nothing is written.
    void WriteRegister();

    // The listed parcels of the work database: its current parcels with a title deed (ordered by territory,
    // LV, source, numbering kind, number, sub-number, part) that list holds, a land parcel of land kind 13
    // looked up as the building parcel of its number, each with its entry's drawing element in QYD_ID; an
    // entry without an element only when allListed. A parcel under a building of another LV is followed by
    // the building's record on that LV (secondDeed then set). Their territories go to KULIST, the entries
    // not found (or found without an element) to NenalPC, and the found ones are marked (FStav 1).
    // count: the parcels found; true when there are any.
    bool SelectListedParcels(THlParCis_N& list, int32_t& count, bool allListed, bool& secondDeed);
    std::vector<TMemParQydRec> MemParQyd; // the parcel table SelectListedParcels fills

    // The parcel lists of the listed parcels the work database has with a title deed, a sheet per
    // territory named by its code, the print area set on the last; the workbook saved as SaveName when one
    // was made. By number (kinds 17, 20), by LV (18), one row per protection (19) or per ownership
    // restriction (14). The lists by number and by LV read a drawing's parcel table as well, its areas
    // named by the overview of territories. Each list without its database raises "Není připojena databáze
    // ISKN".
    void ParcelListByNumber();
    void ParcelListByLv();
    void ProtectedParcelList();
    void RestrictedParcelList();
    std::string NazevPU; // the consolidation's name typed in the window

    // The owner registers: every owner of the listed parcels' title deeds once (a joint property of spouses
    // as its two partners, the state never), sorted by name, with address, identification, title deeds and
    // parcels, on a main sheet from the template, a list sheet and, with addresses, a letter address sheet
    // from the appended template "VytycProt_A" (left out without it). Per territory (three sheets each)
    // saved as fileName, also with no owner; or undivided, saved as SaveName only when there are owners.
    void OwnerRegister(std::string fileName, bool addresses);
    void OwnerRegisterUndivided(bool addresses);
    // The batch: for each of BatchFiles its parcels loaded into the drawing's selection, then its register
    // per territory saved as "RV_<file name without extension>.xlsx" in BatchFolder; a file that cannot be
    // read or lists no parcel is told in the protocol ("Chybný seznam parcel <file>") and left out.
    void OwnerRegisterBatch();
    bool Adresy = false; // "Adresy dopis" ticked
    std::string BatchFolder;
    std::vector<std::string> BatchFiles;
    // The progress texts of the owner registers (LabLV) and of the batch (LabCSV); the window shows them and
    // lets the user act.
    std::function<void(const std::string&)> ShowLV, ShowCSV;

    // Template filling. A new output sheet from sheet 1 of the template (a new output workbook when there
    // is none): its page setup with the header macros "$KU", "$NA" (left), "$OK", "$DA" (centre) and
    // "$OB" (right) replaced, the widths of its used columns; a_R back to 1.
    void AddSheetFromTemplate(const std::string& name);
    // The template row of the row macro onto output row o of sheet sheet; a_R is not advanced.
    void CopyTemplateRow(int32_t sheet, int32_t tmplSheet, int32_t o, const TJxXlsMacroRec& rec);
    // The row protocol: the row of the row macro copied onto row a_R of ws and its fields written there,
    // a_R advanced; a row the template lacks is skipped with its fields, a field it lacks is skipped. True
    // when the row was written.
    bool PutRow(const std::string& rowMacro, const std::vector<TPuField>& fields = {});
    // Whether the template has the macro.
    bool HasMacro(const std::string& name) const;
    // The parcel number as the documents print it: "st." for a building parcel of a territory numbered in
    // two series, with zdroj the evidence prefix ("EN ", "PK ", "GP "), the number, "/" sub-number and
    // "/" part ("/0/part" without a sub-number).
    std::string ParcelNumberText(const TMemParQydRec& r, bool zdroj) const;

    // The output workbook; a new empty one (its first sheet taken by the first sheet added) when none.
    platform::TXlsxBook& Output();
    bool HasOutput() const { return MSExcel != nullptr; }
    void ReleaseOutput();
    TFXlsJxMacro& Template() { return *xlm; }

    int32_t FXlsTyp = 0;
    int32_t FDbTyp = 0;
    TGdsPoly* FGDS = nullptr;
    int32_t isOpen = isOpenNone;
    int32_t ws = 0;  // output sheet
    int32_t iws = 1; // template sheet
    int32_t a_R = 1;
    int32_t n_C = 0;
    int32_t VymeraSPI = 0;
    double KoefPloch = 0;
    int32_t s_rada = 0;
    std::string s_KU, s_Na, s_OK, s_DA, s_OB;
    std::vector<TxlsPomBudInfo> MBud;
    std::vector<int32_t> KULIST;              // territory codes met, ascending, each once
    std::unique_ptr<TMemRec> LvList, NenalPC; // TLvListRec by CompLvList; TParCisVFKA of entries not found
    std::unique_ptr<THlParCis_N> PaResene, PaNeresene;
    std::string JmCsvDot;
    std::vector<TKultRec> CentrKutl;
    std::unique_ptr<TDefTopoRec> Topo1; // the writers' element filter
    std::unique_ptr<TEBits> FEBits;     // Topo1's feature set, for the drawing's catalogue
    std::string SaveName;               // the output file the save dialog chose
    std::string SketchSheet;            // the register's sheet name of the sketch
    TKomise Komise;

private:
    // The register's steps: a territory's sheet with its header rows, a run of one LV, the committee.
    void WriteRegisterOf(TDmKnAdo& dm, THlParCis_N& selection);
    void StartTerritory(TDmKnAdo& dm, int32_t ku);
    // s_KU, s_OK, s_OB of territory ku from the work database.
    void SetTerritory(TDmKnAdo& dm, int32_t ku);
    void FinishRun(TDmKnAdo& dm, const TMemParQydRec* first, const TMemParQydRec* end);
    void KomiseBlock();
    // The entries of the list not marked found into NenalPC (after every pass over the database).
    void CollectNotFound(THlParCis_N& list);
    // A row of the work query of listed parcels (SelectListedParcels) into MemParQyd when listed holds it.
    void TakeListedParcel(const THlParCisSorted& listed, TMemParQydRec r, bool allListed, int32_t& count,
                          bool& secondDeed);
    // The owner registers' steps: the owners of a listed parcel's title deed added to the table; an area's
    // (or all) owners written in groups of one name and subject, each group as one owner.
    void OwnerRegisters(bool perArea, bool addresses, std::string fileName);
    void AddOwnersOf(TDmKnAdo& dm, int32_t e, std::vector<TxlsVlaPomRec>& owners);
    void WriteOwners(TDmKnAdo& dm, std::vector<TxlsVlaPomRec>& owners, bool perArea, bool addresses,
                     int32_t ku);
    void WriteOwner(const std::vector<TxlsVlaPomRec>& owners, size_t first, size_t end, bool perArea,
                    bool addressRows);
    int32_t wsA = 0, a_RA = 1;                     // the owner list sheet
    int32_t wsD = 0, iws1 = 2, a_RD = 1, nC_D = 0; // the address sheet and its template sheet
    // A template row onto row `row` of sheet, columns 1 to nC, and its fields; row advanced. False when the
    // template lacks the row.
    bool PutRowOn(int32_t sheet, int32_t tmplSheet, int32_t& row, int32_t nC, const std::string& rowMacro,
                  const std::vector<TPuField>& fields);
    // A new output sheet like template sheet 1 without its headers and footers; a_R back to 1.
    void AddListSheet(const std::string& name);
    // The parcel lists' steps: the listed parcels of the database, their rows, a territory's sheet with its
    // header block, and the frame that sets the print area and saves on every way out.
    // The work database dm, or the parcel table without one.
    bool LoadListedParcels(TDmKnAdo* dm, std::vector<TPuDotPar>& dotPar);
    void WriteParcelRows(TDmKnAdo* dm, const std::vector<TPuDotPar>& dotPar, const std::string& caption);
    // The area's names from dm, or without it from the overview of territories.
    void StartAreaSheet(TDmKnAdo* dm, int32_t ku, const std::string& caption);
    // fitRows: the last sheet's rows are fitted to their texts before the save.
    void FinishList(bool fitRows);
    // A list's run: the body, then FinishList; a failing body saves what was written and passes its error on.
    void RunList(const std::function<void()>& body, bool fitRows = false);
    // The lists by number and by LV (sorted by territory, LV and number).
    void ListedParcels(bool byLv);
    // A list of a row per row of the work database's query that open opens, for a listed parcel; more adds
    // the row's fields past the parcel's own.
    using TPuRowFields = std::function<void(const platform::TDbQuery& q, const TParCisVFKA& c, int32_t druPoz,
                                            std::vector<TPuField>& fields)>;
    // fitRows as FinishList's.
    void QueryList(bool (TDmKnAdo::*open)(), platform::TDbQuery TDmKnAdo::*query, const TPuRowFields& more,
                   bool fitRows = false);

    // A parcel list of the drawing's kind of numbering read from the CSV file; "%s - %d".
    std::string ReadParcelList(std::unique_ptr<THlParCis_N>& list, const std::string& fileName);

    std::unique_ptr<TFXlsJxMacro> xlm;
    std::unique_ptr<platform::TXlsxBook> MSExcel;
    bool FFresh = false; // the output's first sheet is the empty one of a new workbook
};

} // namespace tarvo
