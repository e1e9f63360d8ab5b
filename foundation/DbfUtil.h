// The structure of dBASE tables (header, field descriptors, memo file header) built from files, text
// descriptions or the known columns, and the table helpers: copying, creating from settings, index
// definitions, sorting, recognising the known columns of foreign tables and describing data sources.
// Records are read and written by the dBASE layer (platform/Dbf.h) and the in-memory dataset.
#pragma once

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPar, TMapJmDbPolObj
#include "foundation/ListColl.h"
#include "platform/Dbf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TMemRec;

using TXbHeader = platform::TDbfHeader;
using TFieldStruct = platform::TDbfFieldDesc;

// Language driver of the tables made from settings (Czech, code page 852).
constexpr uint8_t LangDriverCz852 = 31;
// Language driver of the tables the program fills with its own texts (the NYSPA parcel tables among them):
// the system ANSI code page (Windows-1250) those texts are written in, by which readers decode them.
constexpr uint8_t LangDriverWin1250 = 0xC8;

// Index options, bits of TDb4MdxDefRec::opt.
enum TIndexOption : uint8_t { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression };
constexpr uint8_t IndexOptionBit(TIndexOption o) {
    return static_cast<uint8_t>(1u << o);
}

#pragma pack(push, 1)
// One index definition: tag and key as short strings (length byte, then the characters).
struct TDb4MdxDefRec {
    uint8_t tag[12] = {};   // up to 11 characters
    uint8_t expr[256] = {}; // up to 255 characters: key expression or field list
    uint8_t opt = 0;        // IndexOptionBit set

    // A length byte beyond the array (a damaged record) reads as the whole array.
    std::string Tag() const {
        return std::string(reinterpret_cast<const char*>(tag + 1), std::min<size_t>(tag[0], sizeof tag - 1));
    }
    std::string Expr() const {
        return std::string(reinterpret_cast<const char*>(expr + 1),
                           std::min<size_t>(expr[0], sizeof expr - 1));
    }
    // Cut to the short string's length.
    void SetTag(std::string_view s);
    void SetExpr(std::string_view s);
    bool Has(TIndexOption o) const { return (opt & IndexOptionBit(o)) != 0; }
};
#pragma pack(pop)
static_assert(sizeof(TDb4MdxDefRec) == 269 && offsetof(TDb4MdxDefRec, expr) == 12 &&
              offsetof(TDb4MdxDefRec, opt) == 268);

// The options of the dBASE layer's indexes.
platform::TDbfIndexOptions IndexOptionsOf(const TDb4MdxDefRec& def);

// A field of a structure with two free values for the owner.
class TXFieldStruct {
public:
    TFieldStruct desc;
    int32_t PomI = 0;
    std::string PomS;
};

class TXbaseStruct : public TListCollection<TXFieldStruct> {
public:
    TXbaseStruct();
    ~TXbaseStruct() override;

    TXbHeader Header;
    int32_t NumFields = 0;
    bool JeMemo = false;
    // Index definitions (TDb4MdxDefRec records): kept here and built as in-memory indexes by the dBASE
    // layer; no index file is written.
    std::unique_ptr<TMemRec> mdxdef;
    // Definition i of mdxdef (from 0); a zeroed one outside.
    TDb4MdxDefRec MdxDef(int32_t i) const;

    uint8_t Mdx() const { return Header.MdxFlag; }
    void SetMdx(uint8_t v) { Header.MdxFlag = v; }
    uint8_t Jazyk() const { return Header.LangDriver; }
    void SetJazyk(uint8_t v) { Header.LangDriver = v; }

    // No fields, header zeroed with version 3 and today's date, no memo, no index definitions.
    void Clear() override;
    // Without regard to case, searching from the last field; -1 when none.
    int32_t IndexOf(std::string_view Name) const;

    // Out of range: "", ' ', 0, 0, 0, nullptr, a zeroed descriptor, 0, "".
    std::string GetFieldName(int32_t Index) const;
    char GetFieldType(int32_t Index) const;
    int32_t GetAddress(int32_t Index) const;
    int32_t GetFieldLength(int32_t Index) const;
    int32_t GetDecimals(int32_t Index) const;
    TXFieldStruct* GetFldItem(int32_t Index) const;
    TFieldStruct GetFieldDesc(int32_t Index) const;
    int32_t GetPomInd(int32_t Index) const;
    void SetPomInd(int32_t Index, int32_t Value);
    std::string GetPomStr(int32_t Index) const;
    void SetPomStr(int32_t Index, std::string_view Value);

    // The structure of a table file: fields (Address 0), JeMemo, and with MdxFlag 1 the tags of its
    // production index. True when it has fields. Raises platform::EDbfError for a missing or damaged
    // table or index file.
    bool LoadFromDbf(const std::string& FileName);
    // A structure description file (comment lines '#' ';', "NAME TYPE LENGTH DECIMALS" lines, section
    // lines "[TABLE]", reading stops at "[MDX]"). True when it has fields. Raises EFOpenError.
    bool LoadFromCRT(const std::string& FileName);
    // Name cut to 10 characters, type upper-cased, the type's default length for Del 0.
    void AddPol(std::string_view FldN, char ft, int32_t Des, int32_t Del);
    // The built-in definition of each known column, in order.
    void AddPolA(const std::vector<TMapJmDbPar>& Params);
    // Maps the fields onto the known columns; true when they hold a parcel key.
    bool TestPolozekNyspa(TMapJmDbPolObj& Map) const;
    // An empty table with this structure (version 3, or 139 with a memo field and then the memo file
    // header too). The name gets the extension ".dbf"; its old ".mdx" and ".dbt" files are deleted.
    // aJazyk 0 keeps the header's language driver. Raises platform::EDbfError for a field of length 0
    // and when the file cannot be written.
    void SaveAsDbf(const std::string& Jm, uint8_t aJazyk);
    // Recomputes the layout first.
    void SaveAsDbfEx(const std::string& Jm, uint8_t aJazyk);
    // SaveAsDbf to exactly this name; only the old ".mdx" (and without memo fields the old ".dbt") files
    // of the name are deleted, after the table has been written.
    void WriteDbf(const std::string& FileName, uint8_t aJazyk);

    // Addresses from the lengths, RecordLen, NumFields and HeaderLen.
    void PrepocitejAdresy();
    // The fields as the dBASE layer's table writer takes them.
    std::vector<platform::TDbfField> DbfFields() const;
};

// An empty table of exactly this name from text definitions "NAME TYPE LENGTH DECIMALS" (names
// upper-cased), with the language-driver byte; false, and nothing written, without definitions. Raises
// platform::EDbfError for a definition it cannot read and when the file cannot be written.
bool WriteEmptyDbf(const std::string& FileName, const std::vector<std::string>& Defs, uint8_t Jazyk);
// Sorts the table in place by the comma-separated columns (numbers by value, other fields by their text;
// rows alike keep their order); a column the table lacks is passed over. The sorted table replaces the
// file only when whole.
void DbfDoMdb(const std::string& FileName, const std::string& Sloupce);

// Makes the code-page tables (1250, ISO 8859-2, 852, Kamenický 895) the converters of the dBASE layer.
void BindDbfCodePages();

// Default field length of a type for a description that gives 0 (0 for types without one).
int32_t DefaultFieldLength(char type);

// A table as the BDE table component named it: folder and table name, and the definitions the
// component would create it with.
struct TDbfTableRef {
    std::string DatabaseName; // folder
    std::string TableName;
    std::string IndexName;
    std::vector<platform::TDbfField> FieldDefs;
    std::vector<TDb4MdxDefRec> IndexDefs;
    bool Active = false;
    // DatabaseName + TableName, with ".dbf" when the name has no extension.
    std::string FileName() const;
};

// Writes 0 into MdxFlag of the table, opened exclusively for writing. False on any failure, also for a
// read-only table (its attribute is left alone).
bool DbfClearMdxFlag(const std::string& FileName);
// Makes the table writable for its owner, then DbfClearMdxFlag. False on any failure.
bool DbfJeZapisovatelny(const std::string& FileName);
// Closes the table and deletes its file and its ".mdx" and ".dbt" files.
void SmazDbfTabulku(TDbfTableRef& Table);
// Deletes the table's files, makes an empty unique file (prefix, ".dbf") in the private temporary
// folder and points the table at it, without index name, field or index definitions.
void OtevriDbfTabulku(TDbfTableRef& Table, std::string_view Prefix);
// D becomes a copy of S's header and descriptors with today's date and MdxFlag 0, and either S's
// records (and memo file) or none (and an empty memo file when S has memo fields). False on failure.
bool KopirujDbfStrukturu(const std::string& D, const std::string& S, bool Data);
// LoadFromDbf of S and SaveAsDbf to D; false when S has no fields or on failure.
bool KopirujDbfPrazdnou(const std::string& D, const std::string& S);
// An empty table from a list description (lines "NAME TYPE LENGTH DECIMALS", each optionally followed
// by "=" and a text). Texts receives the pairs "NAME=text" separated by ';'. True when a field was
// read; raises platform::EDbfError when the table cannot be written.
bool VytvorDbfZSeznamu(const std::string& F, const std::vector<std::string>& List, uint8_t Jazyk,
                       std::string& Texts);
// Parses index lines "TAG;EXPRESSION;OPTIONS" (options separated by ',', first letters P U D E C) and
// checks each against the table by building it in memory. Clears the table's MdxFlag and deletes its
// old ".mdx" first. Returns the definitions; raises platform::EDbfError for a key the table cannot
// build or when the table cannot be read.
std::vector<TDb4MdxDefRec> VytvorMdx(const std::string& F, const std::vector<std::string>& List);
// The table from the settings section "Table" (language driver 31) and its index definitions from
// "Mdx", or "Index" when "Mdx" has no lines. False when the settings file is missing or a step fails.
bool VytvorMdxZIni(const std::string& IniFile, const std::string& TableFile);

// Defines the dataset's fields from lines "NAME<sep>TYPE<sep>LENGTH<sep>DECIMALS" (optionally followed by
// "=" and an ignored text): C text, D date, L logical, N a float above length 5 or with decimals, else
// an integer. With a non-empty list the dataset is closed and cleared, and created again when a field
// was defined.
void NactiDefClientDataSet(platform::TDataSet& DataSet, const std::vector<std::string>& List, char Separator);
// LoadFromDbf and TestPolozekNyspa.
bool TestPolozekDbf(TMapJmDbPolObj& Map, const std::string& FileName);
// The same keeping the table's structure in Struct, for reading its values by their names: both cleared
// first, and left empty when the table cannot be read, whose error passes on.
bool TestPolozekDbf(TMapJmDbPolObj& Map, const std::string& FileName, TXbaseStruct& Struct);
// Maps the dataset's fields onto the known columns by their candidate names.
void TestPolozekDataSet(const platform::TDataSet& DataSet, TMapJmDbPolObj& Map);
// The catalogue number of the first candidate name of the column that the dataset has, with its field
// index in FieldIndex; -1 (and FieldIndex -1) when none.
int32_t TypKatuzePolozek(const platform::TDataSet& DataSet, TMapJmDbPar Column, int32_t& FieldIndex);

// What a data file is opened as. No connection text is built: the database layer opens the source by
// its path, so that no name can add properties to a connection.
enum class TAdoExtProps : uint8_t { None, DBase5, Text };
struct TAdoDataSource {
    int32_t Kind = 0; // 2 a folder of dBASE tables, 3 a database file, 4 a folder of text tables
    std::string Path; // the file, or its folder with the trailing delimiter
    TAdoExtProps ExtendedProperties = TAdoExtProps::None;
    friend bool operator==(const TAdoDataSource&, const TAdoDataSource&) = default;
};
// By the upper-cased extension: ".DBF" kind 2 (folder, dBASE 5.0); ".MDB", ".SQLITE" or none kind 3 (the
// file); any other kind 4 (folder, text). Both '\' and '/' separate folders.
TAdoDataSource AdoConnectionString(const std::string& F);

// Rewrites the table sorted by the fields (names separated by ',', ';' or '+'), its deleted records
// left out. The sorted copy is made in the private temporary folder and renamed over the table only
// when it holds all the table's records; the work files are deleted in every case. False when the table
// cannot be read or copied; raises platform::EDbfError for fields the table lacks.
bool SetridDbf(const std::string& F, const std::string& Fields);
// The dBASE layer keeps no session folders: there is nothing to set.
inline void NastavBdeSession() {}

} // namespace tarvo
