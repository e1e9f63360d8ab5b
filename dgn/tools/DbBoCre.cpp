/*
 * Opens a table of points from a dBASE file, a work database or a text file, proposes which
 * columns hold the coordinates, link and label, and writes the result as a descriptor. Control
 * runs from OpenFile through a reader (ReadDbf, ReadText or OpenTable) to MatchColumns, which
 * fills Map and the entries in S and ends with IndexFlags. Data is the shared state: it points
 * into FRecords or FTable, so each method that replaces one of these clears Data first. AddMslink
 * and CreateSqlTable change the table and then go back through a reader. WriteDbp expects settings
 * that OkEnabled accepts.
 */
#include "dgn/tools/DbBoCre.h"

#include "dgn/tools/Db4Creat.h"
#include "dgn/tools/MdbCreat.h"
#include "foundation/DIniFile.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DbfUtil.h"
#include "platform/Db.h"
#include "platform/DbQuery.h"
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tarvo {

// Screen rows count down from the top while keypad rows count up, so the row is flipped: place 0
// gives 7, place 4 gives 5, place 8 gives 3. Places outside 0 to 8 are clamped to the nearest end.
int32_t KeypadDigit(int32_t Place) {
    const int32_t p = std::clamp(Place, 0, 8);
    return (2 - p / 3) * 3 + p % 3 + 1;
}

platform::TColor MapTableColor(platform::TColor Color) {
    const TPaletteContext& p = PaletteCtx();
    return p.MapColors[p.InvColorTable[ColorToRgb15(Color)]];
}

// One object for the whole program, made at the first call, so a writer bound through any caller
// is the one WriteDbp finds.
TDbBodPorts& DbBodPorts() {
    static TDbBodPorts ports;
    return ports;
}

namespace {

constexpr const char* Start = "START";

// An empty field between two separators is kept, a trailing one is not: "a;;b" gives three parts,
// "a;b;" gives two. An empty line gives none. Quotes have no special meaning.
std::vector<std::string> SplitText(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep))
        parts.push_back(TrimA(part));
    return parts;
}

} // namespace

TDbBodCre::TDbBodCre(bool AdoWindow) : Ado(AdoWindow) {}

// Defined here because the header only declares TDbConnection and TDbTable, and the unique_ptr
// members need the complete types to delete them.
TDbBodCre::~TDbBodCre() = default;

// Data goes first as it points into the two owners below it, and FTable goes before FConn because
// the table holds a raw pointer to the connection. FileName and S are left as they are.
void TDbBodCre::Close() {
    Data = nullptr;
    FTable.reset();
    FRecords.reset();
    FConn.reset();
    Kind = 0;
    Table.clear();
    Tables.clear();
    Map.Clear();
}

bool TDbBodCre::OpenFile(const std::string& File) {
    Close();
    // Column entries and scales go back to their defaults for each file; the colours and the show
    // and fill flags carry over from the file before.
    S.DivXY = 1;
    S.TextScale = 1000;
    S.TextHeight = 1.70;
    S.TextParse.clear();
    S.FileText.clear();
    S.FileX.clear();
    S.FileY.clear();
    S.FileLink.clear();
    FileName = File;
    // Without Ado any file is taken as dBASE, whatever its extension.
    Kind = Ado ? AdoConnectionString(File).Kind : 2;
    if (Kind == 2) {
        Table = platform::ExtractFileName(File);
        ReadDbf();
        return false;
    }
    if (Kind == 4) {
        Table = platform::ExtractFileName(File);
        ReadText();
        return false;
    }
    FConn = std::make_unique<platform::TDbConnection>(File, platform::TDbConnection::TOpen::ReadWrite);
    Tables = FConn->Tables();
    // On true no table is open yet and Data stays null until the caller picks one and calls
    // OpenTable. A database with no tables returns false and is not open either, so IsOpen has to
    // be asked as well.
    if (Tables.size() > 1)
        return true;
    if (!Tables.empty())
        OpenTable(Tables.front());
    return false;
}

std::string TDbBodCre::PreselectedTable() const {
    const std::string base = platform::ChangeFileExt(platform::ExtractFileName(FileName), "");
    // Extensions are removed on both sides, so a table listed as "body.dbf" still matches a file
    // "body.mdb".
    for (const std::string& t : Tables)
        if (platform::SameTextUtf8(platform::ChangeFileExt(t, ""), base))
            return t;
    return Tables.empty() ? std::string() : Tables.front();
}

void TDbBodCre::ReadDbf() {
    const platform::TDbfTable t(FileName);
    // If reading fails after this, Data stays null and IsOpen answers false instead of showing the
    // old records.
    Data = nullptr;
    FRecords = std::make_unique<platform::TDataSet>();
    platform::DbfToDataSet(t, *FRecords);
    Data = FRecords.get();
    MatchColumns();
}

void TDbBodCre::ReadText() {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw platform::Exception("Cannot open file " + FileName);
    std::string line;
    std::getline(in, line);
    line = platform::AnsiCodec().ToUtf8(TrimA(line));
    // The header line alone decides the separator for the whole file: a semicolon wins over a tab,
    // a tab over a comma. "X;Y,m" is therefore two columns, "X" and "Y,m".
    const char sep = line.find(';') != std::string::npos ? ';' : line.find('\t') != std::string::npos ? '\t' : ',';
    auto data = std::make_unique<platform::TDataSet>();
    for (const std::string& name : SplitText(line, sep))
        data->FieldDefs.push_back({name, platform::TFieldType::ftString, 255});
    data->CreateDataSet();
    while (std::getline(in, line)) {
        line = platform::AnsiCodec().ToUtf8(TrimA(line));
        if (line.empty())
            continue;
        const std::vector<std::string> values = SplitText(line, sep);
        const int32_t r = data->Append();
        // A short line leaves its last columns unset; values beyond the header's columns are
        // dropped.
        for (int32_t f = 0; f < std::min<int32_t>(data->FieldCount(), static_cast<int32_t>(values.size())); ++f)
            data->SetValue(r, f, values[static_cast<size_t>(f)]);
    }
    FRecords = std::move(data);
    Data = FRecords.get();
    MatchColumns();
}

void TDbBodCre::OpenTable(const std::string& Name) {
    if (!FConn)
        return;
    // Close must not be used here: it would drop the connection and clear Tables and Table, and
    // Name can be a reference into either.
    Data = nullptr;
    FTable.reset();
    auto t = std::make_unique<platform::TDbTable>();
    t->Connection = FConn.get();
    t->TableName = Name;
    t->Open();
    t->First();
    Table = Name;
    FTable = std::move(t);
    Data = FTable.get();
    MatchColumns();
}

bool TDbBodCre::HasColumn(const std::string& Name) const {
    return IsOpen() && !Name.empty() && Data->FindField(Name) >= 0;
}

// Needs an open table, since Data is used without a test.
void TDbBodCre::MatchColumns() {
    TestPolozekDataSet(*Data, Map);
    auto name = [&](TMapJmDbPar p) {
        return Map.pset.test(p) ? Data->Field(Map.iPol[p]).Name : std::string();
    };
    // Coordinates are taken as a pair from one source, the XY columns before the DEF ones, so an X
    // of one is never joined with a Y of the other.
    const bool xy = Map.pset.test(mp_XY_X) && Map.pset.test(mp_XY_Y);
    const bool def = Map.pset.test(mp_DEFX) && Map.pset.test(mp_DEFY);
    if (xy || def) {
        S.FileX = name(xy ? mp_XY_X : mp_DEFX);
        S.FileY = name(xy ? mp_XY_Y : mp_DEFY);
    }
    if (Map.pset.test(mp_Mslink))
        S.FileLink = name(mp_Mslink);
    // Parcel columns propose the parcel label; the register's grouping column names the town-hall one.
    std::string grouping;
    TMapJmDbSet parcel;
    for (int32_t f = 0; f < Data->FieldCount(); ++f) {
        const std::string field = platform::UpperCaseUtf8(Data->Field(f).Name);
        const int32_t c = DbFieldIndex(field);
        if (c < 0)
            continue;
        const TMapJmDbPar p = DbFieldCatalog[static_cast<size_t>(c)].Par;
        parcel.set(p);
        if (p == mp_PARSKU9 && grouping.empty())
            grouping = field;
    }
    // All four parcel parts must be present for a parcel label; otherwise the text column is
    // proposed. If several columns serve as mp_PARSKU9, the first in table order chooses between
    // the two labels.
    if (parcel.test(mp_PARSKU9) && parcel.test(mp_PARCIS) && parcel.test(mp_PARPOD) && parcel.test(mp_PARDIL))
        S.FileText = grouping == "PARKOD" ? "$RADNI_PARC" : "$EN_PARC";
    else if (Map.pset.test(mp_TX))
        S.FileText = name(mp_TX);
    IndexFlags();
}

// A dBASE tag is reported by its whole expression, so a tag over a compound expression does not
// count as an index of one column. For a work database only the leading column of each index is
// reported: an index on (X, Y) yields X. A text table reports nothing.
std::vector<std::string> TDbBodCre::IndexedColumns() const {
    std::vector<std::string> columns;
    if (Kind == 2) {
        try {
            if (platform::ReadDbfStructure(FileName).Header.MdxFlag == 1)
                for (const platform::TDbfIndexTag& t : platform::ReadMdxTags(FileName))
                    columns.push_back(t.Expression);
        } catch (const platform::EDbfError&) {
            // A production index that cannot be read indexes nothing.
        }
    } else if (Kind == 3 && FConn) {
        platform::TDbStatement s = FConn->Prepare(
            "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii WHERE ii.seqno = 0");
        s.BindText(1, Table);
        while (s.Step())
            columns.push_back(s.ColumnText(0));
    }
    return columns;
}

void TDbBodCre::IndexFlags() {
    const std::vector<std::string> indexed = IndexedColumns();
    auto has = [&](TMapJmDbPar p) {
        if (!Map.pset.test(p))
            return false;
        const std::string& field = Data->Field(Map.iPol[p]).Name;
        return std::any_of(indexed.begin(), indexed.end(),
                           [&](const std::string& c) { return platform::SameTextUtf8(TrimA(c), field); });
    };
    mslind = has(mp_Mslink);
    xind = has(mp_XY_X) || has(mp_DEFX);
    yind = has(mp_XY_Y) || has(mp_DEFY);
    // A table without a text column needs no text index, so the flag counts as set; the other
    // three flags are false when their column is missing.
    txind = !Map.pset.test(mp_TX) || has(mp_TX);
}

// FileText is not tested, because it may hold a label such as "$EN_PARC" that is no column.
bool TDbBodCre::OkEnabled() const {
    return HasColumn(S.FileX) && HasColumn(S.FileY) && HasColumn(S.FileLink) && S.DivXY != 0;
}

void TDbBodCre::AddMslink(const std::string& Name) {
    if (!IsOpen() || HasColumn(Name) || Kind == 4)
        return;
    if (Kind == 2) {
        // The dBASE file is rebuilt whole: the old fields and values are copied to a writer that
        // has the new column at the end.
        const platform::TDbfTable t(FileName);
        std::vector<platform::TDbfField> fields;
        for (int32_t f = 0; f < t.FieldCount(); ++f)
            fields.push_back(t.Field(f));
        fields.push_back({platform::UpperCaseUtf8(Name), 'N', 7, 0, 0});
        platform::TDbfWriter w(fields, t.Header().LangDriver);
        const int32_t link = static_cast<int32_t>(fields.size()) - 1;
        int64_t number = 0;
        for (uint32_t r = 0; r < t.RecordCount(); ++r) {
            w.Append();
            for (int32_t f = 0; f < t.FieldCount(); ++f)
                w.SetValue(f, t.Value(r, f));
            w.SetDeleted(t.Deleted(r));
            // Deleted records are kept with their mark but get no number and use none up: with the
            // second of three deleted, the numbers are 1, none, 2.
            if (!t.Deleted(r))
                w.SetInteger(link, ++number);
        }
        Data = nullptr;
        FRecords.reset();
        w.SaveToFile(FileName);
        ReadDbf();
    } else {
        // A column name cannot be bound as a parameter and goes into the statement text, hence the
        // name test here and the quoting below.
        if (!IsSqlName(Name))
            throw platform::Exception("Chybné jméno položky " + Name);
        const std::string table = platform::QuoteDbName(Table), column = platform::QuoteDbName(Name);
        // The new column and its numbers belong to one transaction, committed after the last row
        // is numbered.
        platform::TDbTransaction tr(*FConn);
        FConn->Exec("ALTER TABLE " + table + " ADD " + column + " INTEGER");
        // The row ids are collected first, so the SELECT is finished before the updates begin.
        // Numbers follow the order of the ids, not their values: ids 1, 2, 5 get 1, 2, 3.
        std::vector<int64_t> rows;
        for (platform::TDbStatement s = FConn->Prepare("SELECT rowid FROM " + table + " ORDER BY rowid"); s.Step();)
            rows.push_back(s.ColumnInt64(0));
        platform::TDbStatement u = FConn->Prepare("UPDATE " + table + " SET " + column + " = ?1 WHERE rowid = ?2");
        for (size_t i = 0; i < rows.size(); ++i) {
            u.BindInt64(1, static_cast<int64_t>(i + 1));
            u.BindInt64(2, rows[i]);
            u.Step();
            u.Reset();
        }
        tr.Commit();
        OpenTable(Table);
    }
    // Set after the reread, because MatchColumns may have proposed another link column; the new
    // one takes precedence, spelt as the table has it.
    S.FileLink = Data->Field(Data->FindField(Name)).Name;
}

void TDbBodCre::PrepareIndexes() {
    if (!IsOpen() || Kind != 2)
        return;
    // Worked out again from the file, as its indexes may have changed since the table was opened.
    IndexFlags();
    if (mslind && xind && yind && txind)
        return;
    DbfJeZapisovatelny(FileName);
    platform::DeleteDbfCompanions(FileName, ".mdx");
    // The dBASE layer builds its indexes in memory: each is checked over the table.
    const platform::TDbfTable t(FileName);
    for (const TMapJmDbPar p : {mp_Mslink, mp_XY_X, mp_XY_Y})
        if (Map.pset.test(p))
            platform::DbfIndexOrder(t, Data->Field(Map.iPol[p]).Name, {});
}

void TDbBodCre::WriteDbp(const std::string& DbpFile) {
    TIniPlus ini(DbpFile, false);
    // When descriptor and table share a folder the path is left out, so both can be moved
    // together. A work database then writes its bare file name, a dBASE or text table an empty
    // DATABASE.
    const bool sameFolder = platform::SameTextUtf8(platform::ExtractFilePath(platform::ExpandFileName(DbpFile)),
                                                   platform::ExtractFilePath(platform::ExpandFileName(FileName)));
    if (Ado)
        ini.WriteInteger(Start, "DbTyp", Kind);
    if (Kind == 3)
        ini.WriteString(Start, "DATABASE", sameFolder ? platform::ExtractFileName(FileName) : FileName);
    else
        ini.WriteString(Start, "DATABASE", sameFolder ? std::string() : platform::ExtractFilePath(FileName));
    ini.WriteString(Start, "TABLE", Table);
    ini.WriteString(Start, "FILE.X", S.FileX);
    ini.WriteString(Start, "FILE.Y", S.FileY);
    ini.WriteString(Start, "FILE.LINK", S.FileLink);
    // The file holds the reciprocal: a divisor of 1000 is written as 0.001. DivXY must not be 0,
    // which OkEnabled tests.
    ini.WriteFloat(Start, "DIVISOR_XY", 1 / S.DivXY);
    ini.WriteBool(Start, "Dgn_XY", S.DgnXY);
    ini.WriteString(Start, "TEXT.PARSE", S.TextParse.substr(0, 47));
    ini.WriteBool(Start, "LINK.TEST0", S.LinkTest0);
    ini.WriteString(Start, "FILE.TEXT", S.FileText);
    ini.WriteBool(Start, "CENTR.SHOW", S.CentrShow);
    ini.WriteBool(Start, "CENTR.FILL", S.CentrFill);
    ini.WriteBool(Start, "TEXT.SHOW", S.TextShow);
    ini.WriteInteger(Start, "TEXT.CENTR", KeypadDigit(S.TextCentr));
    ini.WriteInteger(Start, "TEXT.COLOR", static_cast<int32_t>(MapTableColor(S.TextColor)));
    ini.WriteInteger(Start, "CENTR.COLOR", static_cast<int32_t>(MapTableColor(S.CentrColor)));
    ini.WriteInteger(Start, "CENTR.FILLCOLOR", static_cast<int32_t>(MapTableColor(S.CentrFillColor)));
    ini.WriteFloat(Start, "TEXT.SCALE", S.TextScale);
    ini.WriteFloat(Start, "MinScale", S.MinScale);
    ini.WriteFloat(Start, "TEXT.HEIGHT", S.TextHeight);
    ini.WriteString(Start, "TEXT.FONT", "Times New Roman");
    ini.WriteString(Start, "TxtField", S.FileText.substr(0, 47));
    // Called after the keys above and before UpdateFile, so its keys go out in the same save.
    if (DbBodPorts().UlozDbFeatRec)
        DbBodPorts().UlozDbFeatRec(ini, S);
    ini.UpdateFile();
}

void TDbBodCre::PrefillDb4(TDb4Create& E) {
    E.Clear();
    E.AddDef("TEXT", 'C', "30", "");
    E.AddDef("X", 'N', "10", "2");
    E.AddDef("Y", 'N', "10", "2");
    E.AddDef("MSLINK", 'N', "7", "");
    // Each tag's expression is the bare column name, the form IndexFlags compares with.
    for (const char* f : {"MSLINK", "X", "Y", "TEXT"})
        E.AddTag(f, f);
}

void TDbBodCre::PrefillSql(TSqlTableCreate& E) {
    E.AddSqlDef("TEXT", "TEXT", 30, 0);
    E.AddSqlDef("X", "DOUBLE", 0, 0);
    E.AddSqlDef("Y", "DOUBLE", 0, 0);
    E.AddSqlDef("MSLINK", "INTEGER", 0, 0);
    for (const char* f : {"TEXT", "X", "Y"})
        E.AddSqlIndex(f, 0, 1, {SqlIndItem(f)});
    E.AddSqlIndex("MSLINK", sifUnique, 1, {SqlIndItem("MSLINK")});
}

// Both name tests come before the first statement, so a refusal leaves the database as it was.
// With no work database open it returns false and leaves Message untouched.
bool TDbBodCre::CreateSqlTable(TSqlTableCreate& E, std::string& Message) {
    if (!FConn)
        return false;
    if (!IsSqlName(E.jmtab)) {
        Message = "Chybné jméno tabulky " + E.jmtab;
        return false;
    }
    if (FConn->TableExists(E.jmtab)) {
        Message = "Tabulka " + E.jmtab + " již existuje";
        return false;
    }
    FConn->Exec("CREATE TABLE " + E.TableName() + E.FieldList(true));
    for (int32_t i = 0; i < E.md.Defs(); ++i)
        if (const std::string s = E.GetIndexStr(i); !s.empty())
            FConn->TryExec(s);
    // The list is read again so that it holds the new table before that table is opened.
    Tables = FConn->Tables();
    OpenTable(E.jmtab);
    return true;
}

} // namespace tarvo
