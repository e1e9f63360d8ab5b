// The parameter file beside a drawing (its name with the extension ".dgx"): the database linked to
// the drawing and how its records meet the elements, the cadastral area, a few drawing switches and
// the names of side files. The object remembers, key by key, which keys came from the file (present)
// and which changed since, and writes exactly those, merged into the existing file so that the keys
// other readers keep there survive.
//
// Files come with drawings from outside: a path read from one is used only inside the drawing's
// folder tree or the program's folders unless the shell's confirmation allows it, and a table or
// column name read from one goes into SQL only after DgxRealName found it in the database.
#pragma once

#include "display/DgData.h" // TGDSource, TGdsType

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

// Key numbers: bit i of the key sets stands for key i.
enum TDgxKey : int32_t {
    dgxNysKatal = 1, // computed at load, never written
    dgxiDbt = 2,
    dgxSubTyp = 3,
    dgxDatabaze = 4,
    dgxDbt = 5,
    dgxEntNum = 6,
    dgxKu_Cis = 7,
    dgxPorCis = 8,
    dgxNemalNeprovGP = 9,
    dgxNemalOrMapa = 10,
    dgxAlterBlackWhite = 11,
    dgxTextyNakonec = 12,
    dgxOVK = 13,
    dgxCP852 = 14,
    dgxJmUseFeat = 15,
    dgxTableName = 16,
    dgxHidPol = 17,
    dgxJmTrKlic = 18,
    dgxLinkName = 19,
    dgxMslinkName = 20,
    dgxJmText = 21,
    dgxJmFio = 22,
    dgxNemalBremena = 23,
    dgxBodyNaPrimce = 24,
    dgxJmProj = 25,
    dgxnTable = 26,
    dgxTables = 27,
    dgxKatuze_Kod = 28,
    dgxMasky = 29,
    dgxMasky2 = 30,
};

constexpr uint32_t DgxBit(int32_t key) {
    return 1u << key;
}

// Integer keys are read with this default: the key is not in the file. Integer setters ignore it.
constexpr int32_t DgxAbsent = static_cast<int32_t>(0x8000014D); // -2147483315

// Database kinds, the values of the key Db_TYP; the index is iDbt.
constexpr std::array<std::string_view, 16> Db_TYP = {
    "UNKNOWN", "EN_CUZAK",   "EN_ADO",    "EXT_VIEW", "HROBY1",  "ASIADO", "TABLE",   "MSCATALOG",
    "RADNI_1", "MULTITABLE", "VELNA_ADO", "ZAK_DB",   "SEZ_MDB", "BOD_DB", "SHP_DBF", "ALIAS"};
// "MULTITABLE": one table of all entities whose parts a link numbers (the overlays' piece tables).
constexpr uint16_t DbtMultiTable = 9;
static_assert(Db_TYP[DbtMultiTable] == "MULTITABLE");
// The index of a kind name, trimmed and upper-cased, searched from 15 down to 1; 0 when none.
int32_t DbTypIndex(std::string_view Name);
// A kind given as a whole number not above 3 (the point-database export writes the link's database
// type so): kind 0 by its name, read with its database and table as "ASIADO" is.
bool DbTypCislem(std::string_view Name);

// Identifiers read from a parameter file (TableName, FILE.LINK, MsLinkName, FILE.TEXT, the TABLES
// entries, HIDE) are names of the linked database's tables and columns. Before SQL uses one it is
// matched against the names the database really has: the real name, in the database's spelling,
// when one equals Name without regard to case (both trimmed); else empty.
std::string DgxRealName(std::string_view Name, const std::vector<std::string>& RealNames);
// A comma-separated list (HIDE) reduced to the real names it holds, in the database's spelling.
std::vector<std::string> DgxRealNames(std::string_view List, const std::vector<std::string>& RealNames);

// What the reader needs of the subsystems above the display core; they bind it at start-up, tests
// bind recorders. An unbound hook does nothing (ConfirmPath: refuses).
struct TDgxHooks {
    // The element store of an own drawing binds its database link (TAbstractRepos.SetDbLnk0).
    std::function<void(TGDSource& Gds)> ReposSetDbLnk0;
    // The header of that store marks the drawing as holding cadastral exchange data (JeToVFK).
    std::function<void(TGDSource& Gds)> ReposSetJeToVFK;
    // The DGN model of a DGN source builds the index of its database linkages (TDgnObj.SetDbLnk0).
    std::function<void(TGDSource& Gds)> DgnSetDbLnk0;
    // A path read from a parameter file (Key is the key as written) leads outside the drawing's
    // folder tree and the program's folders; true when the user allows its use.
    std::function<bool(const std::string& Key, const std::string& Path)> ConfirmPath;
    // A save made while the object was freed failed (a destructor cannot raise); the message.
    std::function<void(const std::string& Message)> SaveFailed;
};
void ResetDgxHooks();

// One table of a multi-table or alias link.
struct TDgxTable {
    std::string Id;
    std::string Name; // with the extension ".DBF"
    friend bool operator==(const TDgxTable&, const TDgxTable&) = default;
};

class TDgxObject {
public:
    // Nothing is read yet; the folder and the kind are the owner's.
    explicit TDgxObject(TGDSource* aOwner);
    // Saves first; a failure goes to DgxHooks.SaveFailed.
    ~TDgxObject();
    TDgxObject(const TDgxObject&) = delete;
    TDgxObject& operator=(const TDgxObject&) = delete;

    // Reads the file once (the owner's name with ".dgx" in any case); false without a file. Keys are
    // read for own drawings, DGN and OBR sources only. Raises platform::Exception for a file that
    // exists but cannot be read.
    bool LoadFromFile();
    // Writes the keys present or changed when something is to be written: changes after loading,
    // anything present before. Modif receives the changed keys. The file is replaced through a
    // temporary one; after 4 failed attempts raises "Soubor \"%s\"\r nelze uložit !" and the changes
    // stay for the next save. False when nothing was to be written (or the owner has no file).
    bool SaveToFile(uint32_t& Modif);
    bool SaveToFile();
    // Another writer has just written the file: nothing is present or changed any more.
    void AfterExtSaveToFile();
    // Removes key i (0..30): not present, not changed, the value reset (key 8 through the PorCis
    // setter, key 28 keeps the owner's area); the next save takes it out of the file.
    void ClearDgxk(int32_t i);

    // "Nyspa%-3.3d.dbf" of PorCis for the kind EN_CUZAK with PorCis above 0; else empty.
    std::string NyspaName() const;
    // The absolute form of a stored path: "$(APP)" expanded, leading ".." steps resolved against
    // GdsPath, absolute forms (a drive letter, a leading delimiter) kept, others put into GdsPath.
    std::string DoplnCesticku(const std::string& Value) const;
    // The stored form of a path: unchanged in the program folder or when not absolute here, else
    // relative to GdsPath with '\' delimiters.
    std::string RelativniFileName(const std::string& jm) const;
    // The folder of jm relative to GdsPath ("..\..\", "sub\", "" for GdsPath itself).
    std::string RelativniCesta(const std::string& jm) const;
    // False when jm holds no ".." or is absolute; else each leading ".." step takes one folder off
    // GdsPath and jm becomes that base and the rest.
    bool AbsolutniFileName(std::string& jm) const;
    // Kind 0 clears the database key; otherwise stores Value, which becomes present and changed.
    void ReSetDatabaze(const std::string& Value);

    // State
    bool Loaded() const { return FLoaded; }
    bool Changed() const { return FDgxModif != 0; }
    uint32_t DgxSet() const { return FDgxSet; }
    uint32_t DgxModif() const { return FDgxModif; }
    TGDSource* Owner() const { return FGds; }
    TGdsType GdsType() const { return FGdsType; }
    const std::string& GdsPath() const { return FGdsPath; }
    bool NysKatal() const { return FNysKatal; }

    // Switches
    bool NemalNeprovGP() const { return FNemalNeprovGP; }
    void SetNemalNeprovGP(bool Value);
    bool NemalOrMapa() const { return FNemalOrMapa; }
    void SetNemalOrMapa(bool Value);
    bool NemalBremena() const { return FNemalBremena; }
    void SetNemalBremena(bool Value);
    bool BodyNaPrimce() const { return FBodyNaPrimce; }
    void SetBodyNaPrimce(bool Value);
    bool AlterBlackWhite() const { return FAlterBlackWhite; }
    void SetAlterBlackWhite(bool Value);
    bool TextyNakonec() const { return FTextyNakonec; }
    void SetTextyNakonec(bool Value);

    // Integers
    int32_t iDbt() const { return iFDbt; }
    void SetiDbt(int32_t Value) { iFDbt = Value; }
    int32_t SubTyp() const { return FSubTyp; }
    void SetSubTyp(int32_t Value) { FSubTyp = Value; }
    int32_t EntNum() const { return FEntNum; }
    void SetEntNum(int32_t Value);
    int32_t PorCis() const { return FPorCis; }
    void SetPorCis(int32_t Value);
    int32_t Ku_Cis() const { return FKu_Cis; }
    void SetKu_Cis(int32_t Value);
    int32_t CP852() const { return FCP852; }
    void SetCP852(int32_t Value);
    int32_t nTable() const { return FnTable; }
    void SetnTable(int32_t Value);

    // Paths. The getters give the absolute form of a present key, with the file's real case when
    // only its case differs; a path read from the file outside the drawing's folder tree and the
    // program's folders gives "" unless DgxHooks.ConfirmPath allowed it (asked once per key).
    std::string JmProj() const;
    void SetJmProj(const std::string& Value); // a leading "$(APP)" is expanded first
    std::string JmTrKlic() const;
    void SetJmTrKlic(const std::string& Value);
    std::string JmFioX() const;
    void SetJmFioX(const std::string& Value);
    std::string JmUseFeat() const;
    void SetJmUseFeat(const std::string& Value);
    // Empty when not present; the drawing's folder when present without a path.
    std::string Databaze() const;
    // The key as stored, for links whose database is no path (an outside viewer's "program;caption").
    const std::string& DatabazeUlozena() const { return FDatabaze; }
    void SetDatabaze(const std::string& Value);

    // Texts
    const std::string& Dbt() const { return Fdbt; }
    void SetDbt(const std::string& Value); // also sets iDbt
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& Value);
    const std::string& HidPol() const { return FHidPol; }
    void SetHidPol(const std::string& Value);
    const std::string& LinkName() const { return FLinkName; }
    void SetLinkName(const std::string& Value);
    const std::string& MslinkName() const { return FMslinkName; }
    void SetMslinkName(const std::string& Value);
    const std::string& JmText() const { return FJmText; }
    void SetJmText(const std::string& Value);
    // The feature-visibility file as stored ("$(APP)\Default.ovk"); OVKFile gives its absolute form
    // under the rule of the path getters.
    const std::string& OVK() const { return FOVK; }
    void SetOVK(const std::string& Value);
    std::string OVKFile() const;
    // ";id=NAME.DBF" per table.
    const std::string& Tables() const { return FTables; }
    void SetTables(const std::string& Value);
    std::vector<TDgxTable> TableList() const;
    // 8-bit texts in the ANSI code page.
    const std::string& Masky() const { return FMasky; }
    void SetMasky(const std::string& Value);
    const std::string& Masky2() const { return FMasky2; }
    void SetMasky2(const std::string& Value);

private:
    void SetIntKey(int32_t Key, int32_t& Field, int32_t Value);
    void SetBoolKey(int32_t Key, bool& Field, bool Value);
    void SetTextKey(int32_t Key, std::string& Field, const std::string& Value);
    // Stores the stored form; true when it was stored.
    bool SetPathKey(int32_t Key, std::string& Field, const std::string& Stored);
    void MarkPathOrigin(int32_t Key);
    void MarkSet(int32_t Key);
    // The completed path of a present key, or the stored value.
    std::string PresentPath(int32_t Key, const std::string& Field) const;
    // Path as the getters give it: the real case, and the rule for paths read from the file.
    std::string UsablePath(int32_t Key, const std::string& Path) const;
    bool InsideKnownFolders(const std::string& Path) const;

    // The file as it exists (any case of ".dgx"), or "".
    std::string ExistingDgxFile() const;
    void ReadKeys(const platform::TMemIniFile& Ini);
    void ReadDatabase(const platform::TMemIniFile& Ini);
    void ReadTables(const platform::TMemIniFile& Ini);
    void WriteFile(const std::string& FileName) const;
    void WriteTables(platform::TMemIniFile& Ini) const;
    // The text a key is written with; false when the key is not to be written.
    bool WrittenValue(int32_t Key, std::string& Value) const;
    std::string WrittenDatabaze() const;
    std::string WrittenJmProj() const;

    TGDSource* FGds;
    TGdsType FGdsType;
    uint32_t FDgxSet = 0;
    uint32_t FDgxModif = 0;
    bool FBodyNaPrimce = false;
    bool FNemalBremena = false;
    bool FNemalNeprovGP = false;
    bool FNemalOrMapa = false;
    bool FAlterBlackWhite = false;
    bool FTextyNakonec = false;
    bool FLoaded = false;
    bool FNysKatal = false;
    std::string FGdsPath;
    std::string FJmProj;
    std::string FJmFio;
    std::string FJmUseFeat;
    std::string FTableName;
    std::string FDatabaze;
    std::string FJmTrKlic;
    std::string Fdbt;
    std::string FHidPol;
    std::string FLinkName;
    std::string FMslinkName;
    std::string FJmText;
    std::string FOVK;
    std::string FTables;
    std::string FMasky;
    std::string FMasky2;
    int32_t iFDbt = 0;
    int32_t FSubTyp = 0;
    int32_t FEntNum = 0;
    int32_t FPorCis = 0;
    int32_t FCP852 = 0;
    int32_t FnTable = 0;
    int32_t FKu_Cis = 0;

    // Keys taken away (ClearDgxk) that the next save deletes from the file.
    uint32_t FDgxDrop = 0;
    bool FReading = false;             // LoadFromFile is reading keys
    uint32_t FFromFile = 0;            // path keys whose value came from the file
    mutable uint32_t FPathAsked = 0;   // path keys the rule has decided on
    mutable uint32_t FPathAllowed = 0; // and those it allowed
};

} // namespace tarvo
