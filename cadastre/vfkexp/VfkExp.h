// The VFK change-file export: the cadastral content of an edited drawing written as the rows that the
// drawing cancels, new rows for its new lines, symbols, texts, parcel labels and points, and the
// survey points used. The caller feeds the elements one by one (GetVfkAtr, then the handler of the
// element's kind) and lets it write the blocks (ZapisDat); it writes "&K" itself. The stored rows come
// from the work database the drawing is linked to. Free of Qt.
#pragma once

#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfkexp/VfkExp_Blok.h"
#include "cadastre/register/LyxDm.h" // TVfkTYPPPDrecN
#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "foundation/SIGLIB.h"         // TDPoint

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tarvo {

class TDmKnAdo;
class TGdsPoly;
class TTYPPPDMem;

namespace platform {
class TDbStatement;
class TDbTransaction;
}

// The map sheets of the point export and map-sheet subsystem: the exchange form of the 1:2880 sheet of
// an old cadastral system (1 or 2) or of the S-JTSK base sheet containing a point; "" when none is
// found (the answer while nothing is bound).
struct TVfkMapSheetPort {
    std::function<std::string(int32_t system, const TDPoint& p)> List2880;
    std::function<std::vector<std::string>(const TDPoint& p)> ListJTSK; // the two spellings to try
};
TVfkMapSheetPort& VfkMapSheetPort();

// The type code of the code list for a feature code of the older product line: × 100, codes above 998 as
// they are.
int32_t VfkBaseKod(int32_t feature);

class TFExportVfkObj;
// The read transaction of one file's writing (BeginRead), ended with the scope: End ends it and reports a
// failure; the end while unwinding drops it.
class TVfkExpRead {
public:
    explicit TVfkExpRead(TFExportVfkObj& x);
    ~TVfkExpRead();
    TVfkExpRead(const TVfkExpRead&) = delete;
    TVfkExpRead& operator=(const TVfkExpRead&) = delete;
    void End();

private:
    TFExportVfkObj& X;
};

// A point whose SOBR/SPOL rows are written.
struct TmSobrRec {
    int64_t ID = 0;
    TVfkPoint XYPol;
    int8_t KK = 0;
    bool JeModPol = false;
};

// What the export is run over: the work database (its data module), the drawing's point-list kind and
// the code list of drawing-object types.
struct TVfkExpSource {
    TDmKnAdo* DM1 = nullptr;
    TSezTyp JeVfk2 = ss_xxx;
    TTYPPPDMem* TypPPD = nullptr;
    int32_t KatuzeKod = 0; // the drawing's area code and ZPMZ number, for changed positions
    int32_t CisloZpmz = 0;
    std::string Verze; // the program's file version, named in the header
    double TextFactor = 1; // the drawing's text unit in world units
};

class TFExportVfkObj {
public:
    explicit TFExportVfkObj(const TVfkExpSource& src);
    ~TFExportVfkObj();
    TFExportVfkObj(const TFExportVfkObj&) = delete;
    TFExportVfkObj& operator=(const TFExportVfkObj&) = delete;

    // The export runs over the drawing: its work database and point-list kind, the code list of
    // drawing-object types from its file (VfkExp_Gds.h), and ActivateObj prepares the drawing.
    void NastavGds(TGdsPoly& g);
    // 0 ready; 1 nothing loaded, 2 structure file only, 3 type table only; 9999 without a work database.
    int32_t ActivateObj();
    // One read transaction over the work database while a file is written: without it every query takes
    // and drops the database's lock and checks its journal, which costs more than the query. Other
    // transactions on the connection wait for its end: ZapisDat, EndRead or the exporter's end.
    void BeginRead();
    void EndRead();
    // A line of the parcel boundaries (a planimetric type of features 201 to 206 and 219) whose part points
    // come from the exchange file: ExportLinie writes no row for it, its joined line goes to
    // ExportSpojenychLine.
    bool JenSpojena(const TVfkExpElem& el) const;
    void Hlavicka1(const std::string& jmeno, bool utf8);
    // Takes the element's identity attributes when state is at least el_St.
    void GetVfkAtr(const TVfkExpElem& el, int32_t state);

    void ExportLinie(const TVfkExpElem& el);
    void ExportPcb(const TVfkExpElem& el, bool isText);
    void ExportText(const TVfkExpElem& el);
    void ExportSymbol(const TVfkExpElem& el);
    void ExportCentr(const TVfkExpElem& el, const TVfkExpCentroid& c);
    void PopisCentroidu(const TVfkExpCentroid& c);
    void ExportSpojenychLine(const TVfkExpElem& el, bool onlyReal);

    int64_t GetBP_ID(const TVfkExpBod& bod);
    int64_t AddNovyBod_2(const TVfkExpBod& bod);
    std::string MapList(const std::string& id);
    std::string MapList2888(const TVfkPoint& p);
    static int32_t ToKokCentrFn(int32_t just);
    void TstJeSbmVazba(const TVfkPolDsc& col, const std::string& value);
    void ZapisDat();
    void NulujBezPolohy() { LstBezPolohy.clear(); }

    // The output: lines in the header's code page, each ending CR LF. SaveOutput writes it to a file
    // through the atomic writer without holding it whole.
    std::string Output() const;
    std::string TakeOutput();
    void SaveOutput(const std::string& fileName) const;
    // The bytes of rows and output held in memory before they move on to temporary files (tests).
    void SetHeldBytes(size_t bytes);
    // Writes one line (UTF-8) recoded to the output's code page; WriteLines lines ending CR LF.
    void WriteLine(std::string_view utf8);
    void WriteLines(std::string_view utf8);

    // State read by the block writers.
    TSezTyp JeVfk2 = ss_xxx;
    int32_t el_St = 0;
    std::vector<TVfkIdRec> AtrV;
    int64_t XID_par = 0;
    TVfkTYPPPDrecN rTYPPPDN;
    int32_t TypKod = 0; // the current type code
    std::string DatumNove;
    bool JeSOBR = false, JeSPOL = false;
    bool JeSbmVazba = false;
    bool BodyBezPolohy = false;
    bool LvPovoleno = false;
    int32_t MapListKod = 0;
    double TextFactor = 1; // the drawing's text factor
    // Rows of a table asked for before the table is read in one pass; -1: a 32nd of the table, at
    // least 128 (see TVfkExpDataBlok::PassReady).
    int64_t PassAfterRows = -1;
    std::set<std::string> LstBezPolohy;
    std::vector<TmSobrRec> mSOBR; // in the order first noted
    struct TNovyBod {
        int64_t ID = 0;
        bool Sobr = false, Spol = false;
    };
    std::map<std::string, TNovyBod> FNovCisla; // by the full point number
    std::set<int32_t> CentrPopsan;
    TVfkStruct Struct;
    TVfkExpSource Src;

    // Notes a point for the point rows.
    void NoteSobr(int64_t id, const TVfkPoint& pos, int8_t kk, bool changed);
    // The statement over the work database, prepared once per text.
    platform::TDbStatement& Query(const std::string& sql);
    bool TableExists(const std::string& name) const;
    // The current feature's type record (base × 100) from the code list; false when absent.
    bool FindTyp(int32_t kod, TVfkTYPPPDrecN& rec, bool platny) const;
    int32_t TypCount() const;
    // The full number of a point (the key of FNovCisla) and the text of its point-number label.
    std::string PointKey(const TVfkExpBod& bod) const;
    std::string PointLabel(const TVfkExpBod& bod) const;
    std::string LVToTel_ID(int32_t katuze, int32_t lv);

    std::unique_ptr<TVfkExpDataBlok> B_PAR, B_BUD, B_RZO, B_BDP, B_ZPMZ, B_OP, B_OB, B_HP, B_SBP, B_SBM,
        B_DPM, B_ZVB, B_OBBP, B_SOBR, B_SPOL, B_OBPEJ, B_HBPEJ;

private:
    // The first identity attribute's code and id; false when the element has none.
    bool FirstAtr(uint32_t& code, int64_t& id) const;
    int64_t AtrId(uint32_t code) const;
    // Cancels the rows of the table whose column equals the id (STAV_DAT 0 where the table has it).
    void EraseBy(TVfkExpDataBlok& b, const std::string& col, int64_t id, const std::string& extra = {},
                 const TVfkValueTest& test = nullptr);
    // Cancels the stored rows named by the first identity attribute: by ID, or by a column and condition;
    // every entry of its code in turn.
    struct TCancel {
        TCancel(uint32_t code, TVfkExpDataBlok* blok, const char* col = nullptr, std::string extra = {})
            : Code(code), Blok(blok), Col(col), Extra(std::move(extra)) {}
        uint32_t Code;
        TVfkExpDataBlok* Blok;
        const char* Col;
        std::string Extra;
    };
    void Cancel(std::initializer_list<TCancel> table);
    int32_t LineTypKod(const TVfkExpElem& el) const;
    void NovaLinie(const TVfkExpElem& el, TVfkExpDataBlok& row, TVfkExpDataBlok& points,
                   const char* linkCol);

    TVfkSpillText FOut;
    bool FUtf8 = true;
    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TTYPPPDMem> FTypes; // the drawing's code list, loaded by ActivateObj
    std::map<std::string, std::unique_ptr<platform::TDbStatement>> FQueries;
    std::unique_ptr<platform::TDbTransaction> FRead;
    // How the rows of a block are cancelled by a column under a condition, made on first use.
    struct TEraseWay {
        bool Points = false;        // a point table
        std::string Sql;            // the lookup by the column (by rowid in point tables)
        TVfkExpDataBlok::TPass* Pass = nullptr;
        std::vector<std::pair<int64_t, int64_t>> Links; // point tables: link and rowid, by link in point order
    };
    std::map<std::tuple<const TVfkExpDataBlok*, std::string, std::string>, TEraseWay> FEraseWays;
    TEraseWay& EraseWay(TVfkExpDataBlok& b, const std::string& col, const std::string& extra);
    std::vector<std::pair<int64_t, int64_t>> LinkIndex(const std::string& table, const std::string& col,
                                                       const std::string& where);
    TVfkIdIndex FSobrAt; // ID → position in mSOBR
};

} // namespace tarvo
