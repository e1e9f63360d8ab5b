// What the work drawing needs of the subsystems above it or beside it, besides the global helper
// (MainPomPort.h): the dialogs, the windows of other subsystems by class, and the cadastral code
// list of land-use kinds. The program's start-up binds them; until then named stand-ins answer (every
// question declined, no windows, an empty code list) and WorkGdsUnboundPorts names them.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "foundation/SIGLIB.h"         // TDPoint
#include "workdrawing/DWorkGds_GpRecords.h" // TGpPopiska4, TGpZpmzPopis

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbStatement;
}

class TAbstractRepos;
class TAppWindows;
class TDataTransfObj;
class TElemObj;
class TEsriWriter;
class TVfzeWorkDb;
class TFeatureObj0;
class TFeatureQYD;
class TGdsDbLink;
class TGDSource;
class TGdsPoly;
class TGdsVParam;
class TGpHdrPort;
class TIntersectObj;
class TXlsFiller;
struct TDataLoadPar;
struct TReposHdrM1;
struct TVfkSezRecN;

enum class TDlgAnswer : uint8_t { Yes, No, Cancel };

// A save-file dialog; FileName is the proposal on entry and the choice on OK.
struct TSaveFileDlg {
    std::string Title;
    std::string DefaultExt;
    std::string Filter; // "Caption|*.EXT;Caption|*.EXT"
    std::string FileName;
    bool HideReadOnly = true;
};

class TWorkGdsDialogs {
public:
    virtual ~TWorkGdsDialogs() = default;
    virtual TDlgAnswer YesNoCancel(const std::string& title, const std::string& text) = 0;
    // A task-modal Yes/No question with the information icon; true for Yes. Without a dialog of its
    // own a port asks through YesNoCancel.
    virtual bool YesNo(const std::string& title, const std::string& text) {
        return YesNoCancel(title, text) == TDlgAnswer::Yes;
    }
    virtual bool SaveFile(TSaveFileDlg& dlg) = 0;
    // The new-notes dialog "Založení poznámek": true when accepted, with the edited values.
    virtual bool NovyPog(std::string& fileName, TReposHdrM1& hdr, std::string& hint) = 0;
    // The new-drawing dialog "Založení výkresu" (keepsList: the coordinate list beside it is kept);
    // true on OK with the edited header and hint.
    virtual bool NovyQyd(const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                         int32_t defScale) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // A task-modal warning box with its caption; without a box of its own a port shows the message.
    virtual void Warning(const std::string& /*caption*/, const std::string& text) { ShowMessage(text); }
    // A message at the screen position (x, y); -1, -1 at the mouse cursor.
    virtual void ShowMessagePos(const std::string& text, int32_t /*x*/, int32_t /*y*/) { ShowMessage(text); }
    // The DGN file dialog in create mode (ZvolDgn): proposes defaultName (its folder, else startDir) and
    // the seed; on OK the chosen file exists as a copy of the seed (or as the existing file the user
    // kept; a seed that could not be copied leaves it missing), seed names the seed taken. False, the
    // name empty, on Storno and without a dialog.
    virtual bool ZvolDgn(const std::string& /*startDir*/, std::string& /*seed*/, std::string& fileName,
                         const std::string& /*defaultName*/) {
        fileName.clear();
        return false;
    }
    // A choice of one item without a cancel button, preset the item offered first; its index.
    virtual int32_t Choose(const std::string& /*caption*/, const std::vector<std::string>& /*items*/,
                           int32_t preset) {
        return preset;
    }
    // The open work drawings offered for a choice (Drawing itself only with include, never skip), in the
    // broker's order: each one the user chose, null for the others; a single one comes back chosen
    // without asking.
    virtual std::vector<TGdsPoly*> VyberGdsPolyList(const TGdsPoly* /*Drawing*/, bool /*include*/,
                                                    const std::string& /*prompt*/,
                                                    const TGDSource* /*skip*/ = nullptr) {
        return {};
    }
    // "Vyberte prusečík": the crossing of the list (two or more) that the splitting takes; -1 when
    // cancelled.
    virtual int32_t VybPrus2Line(TIntersectObj& /*crossings*/) { return -1; }
    // "Dotažení entity do křížení": what becomes of a numbered end point that the extension moves by the
    // image and position shifts (the second negative without positions): 0 both recomputed, 1 only the
    // image, 2 a point with a new number; -1 "Storno".
    virtual int32_t VybCisBodF(double /*obr*/, double /*pol*/) { return -1; }
};

// The tables linked to the drawing's elements through its database link; the database layers bind it.
// The statements are the drawing's own, with quoted names; the two values are bound in order.
class TWorkLinkTables {
public:
    virtual ~TWorkLinkTables() = default;
    // The link's table of the entity; empty when it has none.
    virtual std::string EntityTable(TGdsDbLink& link, int32_t entity) = 0;
    // The key column of the link's tables, as the link settings name it.
    virtual std::string KeyColumn(TGdsDbLink& link) = 0;
    // The first column of the first row of a query.
    virtual int64_t Count(TGdsDbLink& link, const std::string& sql, int64_t v1, int64_t v2) = 0;
    virtual void Execute(TGdsDbLink& link, const std::string& sql, int64_t v1, int64_t v2) = 0;
    virtual void ReopenTable(TGdsDbLink& link, const std::string& table) = 0;
};

// The loaders of the data-import subsystem, one a foreign format.
enum class TImportLoader : uint8_t {
    Lyx, Dgn, TopArc, DgnSp, Dmt1, Dmt2, VKFADO, Obr, Fyt3, ArcIShp, Dxf, VRS, DgnPog, JmpXML, Jvf, Vfze, Gml
};

// The feature mappings of the imports (DGN, OBR and Fyt3, DXF).
enum class TImportMappingKind : uint8_t { Dgn, Fyt, Dxf };

// A feature mapping loaded from its file: linked to the new drawing's catalogue and sorted before the load.
class TImportMapping {
public:
    virtual ~TImportMapping() = default;
    virtual void LinkLyx(TFeatureQYD* catalogue) = 0;
    virtual void Sort() = 0;
    // The rounding the mapping asks for (0 none) and the project drawing it names (empty none).
    virtual int32_t Rounding() const { return 0; }
    virtual std::string ProjName() const { return {}; }
    // The conversion table the loader looks symbologies up in; none without one.
    virtual TFeatureObj0* Table() { return nullptr; }
};

// The tables of a VFK database that a drawing import reads: true when the table exists.
struct TCadastralTables {
    bool JeSobrT = false, JeSpolT = false, JeHPT = false, JeOBT = false, JeDPMT = false, JeSBPT = false;
    bool JeSBMT = false, JeOBBPT = false, JeZvbT = false, JePOMT = false, JeOpT = false, JeParT = false;
    bool JeHBPEJT = false, JeHPG = false, JeSBPG = false, JeDPMG = false, JeOBG = false, JeZVBG = false;
    bool JeOPG = false, JePARG = false, JeSBMG = false;
};

// The cadastral data module over a VFK database.
class TCadastralDb {
public:
    virtual ~TCadastralDb() = default;
    // Opens the database file, the progress shown with the caption; raises what the database raises.
    virtual void OpenDb(const std::string& file, const std::string& caption) = 0;
    // The family of the data (1, 2 or 3) and whether they come from the cadastral office.
    virtual int32_t TestXY_2(bool& iskn) = 0;
    virtual bool JeDvojiCis(int32_t ku, int32_t defKu, bool defValue) = 0;
    virtual bool TableExists(const std::string& table) = 0;
    // The first row of a query by column name; false without one.
    virtual bool FirstRow(const std::string& sql, std::map<std::string, std::string>& row) = 0;

    // What the drawing import reads.
    // The point kind of the data with the header's major and minor version and the office flag.
    virtual TSezTyp TestXY_2Ver(int32_t& major, int32_t& minor, bool& iskn);
    virtual TCadastralTables Tables() { return {}; }
    // A statement on the module's connection (the scratch queries QMal and QMAL1).
    virtual platform::TDbStatement Prepare(const std::string& sql);
    // The area of interest as a fence file beside the drawing.
    virtual void HlavickaDoOhrada(const std::string& /*drawing*/) {}
    // The survey points in the list kind, in stored integers of the transform; false without them.
    virtual bool IntitVfkSez(TSezTyp /*kind*/, const TDataTransfObj& /*tr*/, std::vector<TVfkSezRecN>& /*table*/) {
        return false;
    }
    // The head of the easement query over the current or the geometric-plan tables.
    virtual std::string QmalBremena0(bool /*gp*/) { return {}; }
};

// An import run as the work drawing drives it: the feature translation for the new drawing's catalogue
// from the mapping and kind first, then one loader filling the store.
class TWorkDataLoadPort {
public:
    virtual ~TWorkDataLoadPort() = default;
    virtual void InitFeat(TFeatureQYD* catalogue, TImportMapping* mapping, int32_t kind) = 0;
    virtual void Load(TImportLoader loader, TAbstractRepos& sender, const std::string& jmi, const std::string& jmo) = 0;
    // The protocol lines and the count of elements not converted.
    virtual std::vector<std::string> PrnList() const { return {}; }
    virtual int32_t nErrList() const { return 0; }
    // The shapefile held cadastral parcels.
    virtual bool JeShpSpi() const { return false; }
    virtual void SetFDm1(TCadastralDb* /*dm*/) {}
    // The broker's work integer (the territory of a VFK drawing, negative for all).
    virtual void SetWorkInt(int32_t /*workInt*/) {}
};

// The texts of a cadastral area in the cadastral-area overview: its name, district, municipality and
// the two lines of its cadastral office.
struct TKatuzeTexty {
    std::string Nazev, Okres, Obec, Kpu1, Kpu2;
};

struct TWorkImportPorts {
    // A loader for one import with its load parameters.
    std::function<std::unique_ptr<TWorkDataLoadPort>(const TDataLoadPar& dlp)> NewLoader;
    std::function<std::unique_ptr<TImportMapping>(TImportMappingKind kind, const std::string& file)> LoadMapping;
    std::function<std::unique_ptr<TCadastralDb>()> NewCadastralDb;
    // The cadastral-area overview: whether it knows the area, with its double numbering and serial number.
    std::function<bool(int32_t ku, bool& doubleNumbering, int32_t& serial)> SetKATUZE;
    // The overview's texts of the area; false when it does not know the area.
    std::function<bool(int32_t ku, TKatuzeTexty& texts)> KatuzeTexty;
};

// An entry of the feature-action table of the text-feature chooser: its kind (0xFFFF no entry) and
// feature number.
struct TFeaAction {
    uint16_t Kind = 0xFFFF;
    uint16_t Idf = 0;
};

// The JVF work database of a drawing (data import): its element rows and their write states.
class TJvfWorkDb {
public:
    virtual ~TJvfWorkDb() = default;
    // Opens the database that belongs to the drawing file.
    virtual void Nove(const std::string& drawingFile) = 0;
    virtual bool Otevrena() const = 0;
    // Marks the element changed (a new one stays new).
    virtual bool zmenaPrvku(int32_t idVyk) = 0;
    // Copies the element's row with its attributes under a new identifier: the new one, negative when
    // the copy failed.
    virtual int32_t kopiePrvku(int32_t idVyk) = 0;
    // Marks the element deleted, or removes a new one never exported; zachovat: its row stays.
    virtual bool zmenaPrvkuDel(int32_t idVyk, bool& zachovat) = 0;
    virtual void zavrit() = 0;
    // What the export of a technical-map drawing asks: the next free identifier, whether an element of
    // the identifier is there, their count, the feature-code dictionary filled (kind) and freed, and a
    // drawing element offered under the identifier (zapis: write it), false when not recognised.
    virtual int64_t noveIdVyk() { return 1; }
    virtual bool jePrvek(const std::string& /*id*/) { return false; }
    virtual int64_t pocetPrvku() { return 0; }
    virtual void naplnitSlFeat(int32_t /*kind*/) {}
    virtual void uvolnitSlFeat() {}
    virtual bool pridatPrvekVykresu(int64_t /*id*/, TElemObj& /*el*/, bool /*zapis*/) { return false; }
};

// A JVF work database lent by the drawing: the attribute window's, or a temporary one of the drawing
// (Temp), closed and freed when given back.
struct TJvfLease {
    TJvfWorkDb* Db = nullptr;
    std::unique_ptr<TJvfWorkDb> Temp;
    bool Open() const { return Db && Db->Otevrena(); }
};

// The JVF attribute window (drawing tools): one for the application, owning the work database of the
// drawing it shows.
class TJvfAttrWindow {
public:
    virtual ~TJvfAttrWindow() = default;
    virtual bool Showing() const = 0;
    // A new element row from its catalogue's current entry: the new IdVyk; -1 when its new-element button
    // is up, its database is closed or the catalogue has no current entry.
    virtual int32_t NovyPrvek(int32_t typElem, const std::string& featName) = 0;
    // After the new element was written: the drawing's states that depend on the JVF attributes
    // refreshed, the element grid cleared and the id shown.
    virtual void NovyPrvekHotov(int32_t idVyk) = 0;
    // Its work database; none without one.
    virtual TJvfWorkDb* JvfA() = 0;
    // After a recorded change: the element data reopened, the states refreshed and the ids shown (second
    // -1: none).
    virtual void Obnovit(int32_t idVyk, int32_t secondId) = 0;
    // Shows the attributes of the element with that id (its row of the element table with its
    // catalogue entry).
    virtual void ZobrazPrvek(int64_t /*idVyk*/) {}
};

// The geometric-plan data (geometric plan) as a drawing binds and fills it.
class TGpDataPort {
public:
    virtual ~TGpDataPort() = default;
    virtual TGpPopiska4& GP() = 0;
    virtual TGpZpmzPopis& ZPMZ() = 0;
    // Binds the data to the drawing.
    virtual void SetGds(TGdsPoly* gds) = 0;
    // What the plan tools read and write; until the plan answers, a plan of no parcels that writes
    // nothing.
    virtual bool GpSpecial() const { return false; }
    // The parcels of the plan, of the cadastre and of the land register together.
    virtual int32_t PocetParcel() const { return 0; }
    virtual bool MaDbLink() const { return false; }
    virtual std::string FileName() const { return {}; }
    virtual void SaveToFile() {}
    // The plan's own workbook, with stamps when asked.
    virtual void SaveToXLS(const std::string& /*fileName*/, bool /*stamps*/) {}
    virtual void VykazToXLS(TXlsFiller& /*xls*/) {}
    virtual void BPEJToXLS(TXlsFiller& /*xls*/) {}
    // The plan tables into the header data and back, by kind.
    virtual void SaveToGpDataObjN(TGpHdrPort& /*hdr*/, int32_t /*kind*/) {}
    virtual void LoadFromGpDataObjN(TGpHdrPort& /*hdr*/, int32_t /*kind*/) {}
    // The part of the plan whose part area is Value, -1 none: how the soil-quality overlay of the areas
    // finds the part of an area it overlays.
    virtual int32_t FindDilInd(int32_t /*Value*/) { return -1; }
};

// What a new database link of the drawing is made from: its kind and the parameter file's settings.
struct TDbLinkSettings {
    int32_t Kind = 0;      // 1 parcel tables, 2 cadastral database, 3 external viewer, 5 tables, other: DGN link
    int32_t TableKind = 0; // kind 5: the table kind
    uint16_t DbID = 0;     // 6513, 65300 or 65301
    std::string Database;  // the database path (DGN link: with the parameter file's tables)
    std::string Table;     // kind 1 the parcel table, kind 5 the table
    std::string TextColumn, LinkColumn; // kind 5; the DGN link's link column
    bool NysKatal = false; // kind 1: a parcel-table catalogue is named
    int32_t SubTyp = 0;    // the DGN link's sub-type
    int32_t PorCis = 0;    // the cadastral area's serial number
    int32_t KuCis = 0;     // kind 2: the cadastral area code
};

// The S-JTSK map sheets (point export, transformations and map sheets).
struct TMapSheets {
    // The designation of the 1:1000 sheet that holds the point ("%s %d-%d/%d%d"); empty when none does.
    std::function<std::string(const TDPoint& p)> NazevListuBodu;
    // The exchange form of the 1:2880 sheet of the old system (1 Gusterberg, 2 St. Stephen) that holds the
    // S-JTSK point; empty when none does.
    std::function<std::string(int32_t system, const TDPoint& p)> List2880;
};

struct TWorkGdsPorts {
    TWorkGdsDialogs* Dialogs = nullptr;
    // The drawing's properties dialog on a page, for the view parameters of the view asking; true after OK.
    // Unbound the drawing has no properties.
    std::function<bool(TGdsPoly& drawing, int32_t page, TGdsVParam* par)> NastaveniQyd;
    // The application's windows by class (DWorkGds_Windows.h says what the drawing asks of them).
    TAppWindows* Windows = nullptr;
    // TDmLyx.TYPPPD_LIST: the land-use codes of the cadastral code list ("404 SPI", "301", ...).
    std::function<std::vector<std::string>()> TYPPPD_LIST;
    // Closes the window that holds a work database (JVF "jvf_a", VFZE "vfze_a") open, so that the file
    // can be read; nothing while none is bound.
    std::function<void(const std::string& dbFile)> ReleaseWorkDb;
    // The millimetres per unit and the global origin of a DGN file, opened read-only; raises what the DGN
    // model raises. Bound to the DGN drawings' model.
    std::function<void(const std::string& dgnFile, double& mmToE_U, TDPoint& origin)> DgnOrigin;
    // Waits the milliseconds on the platform's clock (tests make it return at once).
    std::function<void(int32_t ms)> Wait;
    // The linked tables of the database link; none: nothing is cleaned up.
    TWorkLinkTables* LinkTables = nullptr;
    // TYPPPD_KOD of the easement row with the VFK identifier (QmalBremena1 of the cadastral data); false
    // when there is none or nothing is bound.
    std::function<bool(int64_t id, int32_t& typppdKod)> BremenoTyp;
    // The feature-action table of the text-feature chooser (cadastral data); none while it is not loaded.
    std::function<const std::vector<TFeaAction>*()> FeaActions;
    // A new JVF work database (data import); none while nothing is bound.
    std::function<std::unique_ptr<TJvfWorkDb>()> NewJvfDb;
    // A new shapefile writer (shapefile and drawing export) and a new VFZE work database (land take);
    // none while nothing is bound.
    std::function<std::unique_ptr<TEsriWriter>()> NewEsriObj;
    std::function<std::unique_ptr<TVfzeWorkDb>()> NewVfzeA;
    // The JVF attribute window (drawing tools); none while it does not exist.
    std::function<TJvfAttrWindow*()> JvfAttrWindow;
    // New geometric-plan data (geometric plan); none while nothing is bound.
    std::function<std::unique_ptr<TGpDataPort>()> NewGpData;
    // New header data of a plan for the drawing with the plan file's name (geometric plan); none while
    // nothing is bound.
    std::function<std::unique_ptr<TGpHdrPort>(TGdsPoly& drawing, const std::string& fileName)> NewGpDataN;
    // A new template filler of workbooks (printing); none while nothing is bound.
    std::function<std::unique_ptr<TXlsFiller>()> NewXlsFiller;
    // A new database link of the drawing (the link classes of the cadastral data, DGN drawings, editors
    // and database layers); raises what connecting raises, none when no link could be made. A link of
    // kind 2 that serves the store's parcel queries is also a TCadastralLink (DWorkGds_DbLink.h).
    std::function<std::shared_ptr<TGdsDbLink>(TGdsPoly& drawing, const TDbLinkSettings& s)> NewDbLink;
    // The data-import subsystem and what imports ask of the cadastral layers; an unbound loader makes
    // every import kind refuse.
    TWorkImportPorts Import;
    TMapSheets MapSheets;
    // Puts the text on the clipboard.
    std::function<void(const std::string& text)> SetClipboardText;
};

// The bound ports; stand-ins where nothing is bound.
TWorkGdsPorts& WorkGdsPorts();
// Back to the stand-ins (tests, end of the program).
void ResetWorkGdsPorts();
// The names of the ports (and of the global helper) still served by stand-ins.
std::vector<std::string> WorkGdsUnboundPorts();

} // namespace tarvo
