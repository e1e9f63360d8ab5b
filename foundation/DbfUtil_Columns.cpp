// Known columns of foreign tables and datasets, dataset definitions from lines, data-source kinds.
#include "foundation/DbfUtil.h"
#include "foundation/DbfUtil_Lines.h"
#include "platform/Utf8.h"

#include <array>

namespace tarvo {

namespace {

// The candidate names of a known column, first match wins; DataSet differs for TestPolozekDataSet
// where the order or the names differ (empty: the same as Names).
struct TCandidates {
    TMapJmDbPar Column;
    std::vector<std::string_view> Names;
    std::vector<std::string_view> DataSet;
};

// Built once, on the first call, and shared by both lookups. The two lists of a row matter where
// names overlap: Names lets X answer for mp_DEFX as well as mp_XY_X, while the DataSet lists keep
// X for mp_XY_X and DEFX for mp_DEFX, so one field isn't mapped as both. Moving or adding a name
// changes which field wins.
const std::vector<TCandidates>& CandidateTable() {
    static const std::vector<TCandidates> table = {
        {mp_KATUZE, {"KATUZE", "KATUZE_KOD"}, {}},
        {mp_PARSKU9, {"PARSKUP"}, {}},
        {mp_ZDPAZE, {"ZDP", "ZDPAZE_KOD"}, {"ZDPAZE_KOD", "ZDP"}},
        {mp_SK12, {"DRUH_CISLOVANI_PAR", "SK12"}, {}},
        {mp_PARCIS, {"PARCIS", "KMENOVE_CISLO_PAR"}, {}},
        {mp_PARPOD, {"PARPOD", "PODDELENI_CISLA_PAR"}, {}},
        {mp_PARDIL, {"PARDIL", "DIL_PARCELY"}, {}},
        {mp_KATUZE_PUV, {"KATUZE_KOD_PUV", "KATUZE_PUV"}, {}},
        {mp_DRUHPOZ, {"DRUHPOZ", "DRUPOZ_KOD"}, {}},
        {mp_KVALITA, {"KVALITA", "ZPURVY_KOD"}, {}},
        {mp_VYMERA, {"VYMERA", "VYMERA_PARCELY", "PLOCHA"}, {}},
        {mp_NEMOCHR, {"NEMOCHR", "ZPOCHR", "ZPOCHR_KOD"}, {}},
        {mp_NEMVYUZ, {"NEMVYUZ", "ZPVYPA_KOD"}, {}},
        {mp_LVCIS, {"LVCIS", "CISLO_TEL"}, {}},
        {mp_DEFX, {"DEFX", "X", "SOURADNICE_X"}, {"DEFX"}},
        {mp_DEFY, {"DEFY", "Y", "SOURADNICE_Y"}, {"DEFY"}},
        {mp_Bonita, {"BONITA", "BPEJKOD"}, {}},
        {mp_Entity, {"ENTITY", "MAPID"}, {}},
        {mp_Mslink, {"MSLINK", "LINK", "DBLINK", "KOD", "ID"}, {"MSLINK", "LINK", "DBLINK", "ID", "KOD"}},
        {mp_POMIND, {"POMIND"}, {}},
        {mp_BPEJVYM, {"BPEJVYM"}, {}},
        {mp_OrigID, {"ORIGID"}, {}},
        {mp_XY_X, {"X", "XOBR", "SOURADNICE_X", "XSOURA", "DEFX"}, {"X", "XOBR", "SOURADNICE_X", "XSOURA"}},
        {mp_XY_Y, {"Y", "YOBR", "SOURADNICE_Y", "YSOURA", "DEFY"}, {"Y", "YOBR", "SOURADNICE_Y", "YSOURA"}},
        {mp_XYP_X, {"XPOL"}, {}},
        {mp_XYP_Y, {"YPOL"}, {}},
        {mp_PocBDP, {"POCET_BDP"}, {}},
        {mp_AREA, {"AREA"}, {}},
        {mp_MAPA, {"MAPA"}, {}},
        {mp_TX, {"NAZEV", "TEXT"}, {}},
        {mp_NaID, {"NACRT_ID"}, {}},
        {mp_PORCIS, {"PORCIS"}, {}},
        {mp_ZBP, {"ZBP"}, {}},
        {mp_ZPMZ, {"ZPMZ"}, {}},
        {mp_CISLO, {"CISLO"}, {}},
        {mp_VERZE, {"VERZE"}, {}},
        {mp_PUVOD_Kod, {"PUVOD_KOD"}, {}},
        {mp_kkObr, {"KKOBR", "KK", "TP", "TRIDA"}, {}},
        {mp_kkPol, {"KKPOL"}, {}},
        {mp_Z, {"Z", "VYSKA"}, {}},
        {mp_CISOBJ, {"CISLO_OBJ"}, {}},
    };
    return table;
}

// The pointer leads into the static table and stays valid; nullptr means the column has no row
// there.
const TCandidates* CandidatesOf(TMapJmDbPar column) {
    for (const TCandidates& c : CandidateTable())
        if (c.Column == column)
            return &c;
    return nullptr;
}

// The catalogue number of the first name that is in the catalogue and in the dataset, -1 when none.
int32_t FirstCandidate(const platform::TDataSet& dataSet, const std::vector<std::string_view>& names,
                       int32_t& fieldIndex) {
    fieldIndex = -1;
    for (const std::string_view name : names) {
        const int32_t n = DbFieldIndex(name);
        // A name absent from the catalogue has no number to return, so it is passed over even if
        // the dataset has such a field.
        if (n < 0)
            continue;
        // Each try overwrites fieldIndex, and a result of 0 or more returns at once, so after the
        // loop it is still negative.
        fieldIndex = dataSet.FindField(DbFieldCatalog[static_cast<size_t>(n)].Name);
        if (fieldIndex >= 0)
            return n;
    }
    return -1;
}

} // namespace

void NactiDefClientDataSet(platform::TDataSet& DataSet, const std::vector<std::string>& List,
                           char Separator) {
    if (List.empty())
        return;
    DataSet.Close();
    DataSet.FieldDefs.clear();
    for (const std::string& line : List) {
        TFieldLine f;
        // ParseFieldLine turns tabs into blanks before it splits, so a tab separator has to be
        // passed as a blank or nothing would be split. The length is required even for types that
        // don't use it: "DATUM D" is skipped, "DATUM D 8" defines a date.
        if (!ParseFieldLine(line, Separator == '\t' ? ' ' : Separator, f) || !f.LengthGiven)
            continue;
        platform::TFieldDef def{f.Name, platform::TFieldType::ftUnknown, 0};
        switch (f.Type) {
        case 'C':
            def.DataType = platform::TFieldType::ftString;
            def.Size = f.Length;
            break;
        case 'D':
            def.DataType = platform::TFieldType::ftDate;
            break;
        case 'L':
            def.DataType = platform::TFieldType::ftBoolean;
            break;
        case 'N':
            // Length 5 without decimals gives an integer; length 6, or length 4 with 1 decimal,
            // gives a float.
            def.DataType = f.Length > 5 || f.Decimals != 0 ? platform::TFieldType::ftFloat
                                                           : platform::TFieldType::ftInteger;
            break;
        default:
            // Continues the loop over the lines, not the switch, so a line of another type adds no
            // definition.
            continue;
        }
        DataSet.FieldDefs.push_back(std::move(def));
    }
    // When no line gave a field, the dataset stays closed with its definitions emptied.
    if (!DataSet.FieldDefs.empty())
        DataSet.CreateDataSet();
}

bool TestPolozekDbf(TMapJmDbPolObj& Map, const std::string& FileName) {
    TXbaseStruct x;
    return TestPolozekDbf(Map, FileName, x);
}

bool TestPolozekDbf(TMapJmDbPolObj& Map, const std::string& FileName, TXbaseStruct& Struct) {
    // Cleared before the load, so that a failed read can't leave the mapping of an earlier table
    // in Map.
    Map.Clear();
    Struct.Clear();
    try {
        Struct.LoadFromDbf(FileName);
    } catch (...) {
        // The load may have stopped after adding some fields; they are dropped before the same
        // exception goes on to the caller.
        Struct.Clear();
        throw;
    }
    return Struct.TestPolozekNyspa(Map);
}

void TestPolozekDataSet(const platform::TDataSet& DataSet, TMapJmDbPolObj& Map) {
    Map.Clear();
    // Map keeps the address of the dataset, not a copy, so the dataset must outlive any use of
    // ftab.
    Map.ftab = &DataSet;
    for (int32_t i = 0; i < DataSet.FieldCount(); ++i)
        Map.names.push_back(DataSet.Field(i).Name);
    for (const TCandidates& c : CandidateTable()) {
        int32_t field = -1;
        // An empty DataSet list stands for "same as Names". With both KOD and ID present,
        // mp_Mslink takes ID here, but KOD in TypKatuzePolozek, provided the catalogue holds both
        // names.
        const int32_t n = FirstCandidate(DataSet, c.DataSet.empty() ? c.Names : c.DataSet, field);
        if (n < 0)
            continue;
        // These three are set together: iPol takes the field's index in the dataset, iMap its
        // catalogue number, and pset marks the column as found. Columns without a match keep what
        // Clear gave them.
        Map.iPol[c.Column] = field;
        Map.iMap[c.Column] = n;
        Map.pset.set(c.Column);
    }
}

// Searches Names, not the DataSet list, so it can find a field for a column that
// TestPolozekDataSet leaves unmapped, such as X for mp_DEFX.
int32_t TypKatuzePolozek(const platform::TDataSet& DataSet, TMapJmDbPar Column, int32_t& FieldIndex) {
    // Set here too because FirstCandidate isn't called for a column without a row.
    FieldIndex = -1;
    const TCandidates* c = CandidatesOf(Column);
    return c ? FirstCandidate(DataSet, c->Names, FieldIndex) : -1;
}

TAdoDataSource AdoConnectionString(const std::string& F) {
    const size_t slash = F.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : F.substr(0, slash + 1);
    const std::string name = F.substr(folder.size());
    // The dot is looked for in the name alone, so a dot in a folder doesn't count:
    // "C:\data.v1\tab" has no extension and is kind 3. "C:\data\parc.dbf" gives kind 2 with the
    // path "C:\data\".
    const size_t dot = name.rfind('.');
    const std::string ext =
        dot == std::string::npos ? std::string() : platform::UpperCaseUtf8(name.substr(dot));
    if (ext == ".DBF")
        return {2, folder, TAdoExtProps::DBase5};
    if (ext.empty() || ext == ".MDB" || ext == ".SQLITE")
        return {3, F, TAdoExtProps::None};
    // A name ending in a bare dot also lands here, since its extension is "." and not empty.
    return {4, folder, TAdoExtProps::Text};
}

} // namespace tarvo
