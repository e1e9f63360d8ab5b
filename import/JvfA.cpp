/*
 * Keeps a job's elements in an SQLite file beside the drawing. Nove opens the existing file, or
 * builds one from a copy of the catalogue and adds the element and metadata tables. The prepared
 * statements are members tied to the connection, so zavrit drops them first. Each element row
 * carries a state letter in Zapis that the edit methods move and the export queries filter by.
 * Drawing elements get their type through a dictionary of feature names, which naplnitSlFeat has
 * to fill before pridatPrvekVykresu can match by name.
 */
#include "import/JvfA.h"

#include "foundation/DSysUtil_Files.h" // FindInstallFile, AppDir
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace tarvo {

using platform::TDbConnection;
using platform::TDbStatement;
using platform::TFieldValue;

namespace {

// The column types of the job's tables, in SQLite's terms: auto-numbers, bytes and yes/no flags are
// integers, dates ISO 8601 texts.
enum class TJetTyp : uint8_t { Counter, Byte, Integer, Varchar, Date, Bit };

// Counter has to come out as exactly INTEGER: SQLite then makes a single-column primary key an
// alias of the rowid and numbers it itself.
const char* SqliteTyp(TJetTyp t) {
    switch (t) {
    case TJetTyp::Varchar:
    case TJetTyp::Date:
        return "TEXT";
    default:
        return "INTEGER";
    }
}

// One column of a table definition; it may hold nulls unless the third value says otherwise.
struct TSloupec {
    const char* Jmeno;
    TJetTyp Typ;
    bool NotNull = false;
};

// Names go into the SQL in brackets but unescaped, so they have to be constants of the program.
// Without pk the constraint is left out. No semicolon ends the statement; callers that join
// several add it. Atr, for example, gives CREATE TABLE [atr] ([Id] INTEGER, [Objekt] TEXT NOT NULL
// and so on, up to CONSTRAINT pk_atr PRIMARY KEY ([Id])).
std::string Definice(std::string_view table, std::initializer_list<TSloupec> cols, std::string_view pk = {},
                     std::string_view pkCol = {}) {
    std::string s = "CREATE TABLE [" + std::string(table) + "] (";
    bool first = true;
    for (const TSloupec& c : cols) {
        s += (first ? "" : ", ") + std::string("[") + c.Jmeno + "] " + SqliteTyp(c.Typ) + (c.NotNull ? " NOT NULL" : "");
        first = false;
    }
    if (!pk.empty())
        s += ", CONSTRAINT " + std::string(pk) + " PRIMARY KEY ([" + std::string(pkCol) + "])";
    return s + ")";
}

using enum TJetTyp;

// The order is part of the file format: RozsiritMetadata reads the version from column 0 and adds
// missing columns by position, so a new column may go only at the end.
const TSloupec MetadataSloupce[] = {
    {"VerzeJvf", Varchar, true}, {"zakazka", Varchar},  {"zpracovatel", Varchar}, {"organizace", Varchar},
    {"mereno", Date},            {"zpracovano", Date},  {"azi", Varchar},         {"overeno", Date},
    {"overeniCislo", Varchar},   {"idEditora", Varchar}, {"idZmenyZprac", Varchar}, {"krajGad", Varchar},
    {"cisloGad", Integer},       {"skupinaDti", Varchar}, {"kraj2", Varchar},     {"kraj3", Varchar},
    {"kraj4", Varchar},          {"idZastoup", Varchar}, {"konsolid", Bit}};

// Without a dialog port the message is dropped and the caller goes on.
void ZpravaUzivateli(const std::string& text) {
    if (WorkGdsPorts().Dialogs)
        WorkGdsPorts().Dialogs->ShowMessage(text);
}

bool IsNull(const TFieldValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Goes by how the value is stored, not by the declared column type: a date comes back as text and
// a yes/no flag as an integer.
TFieldValue Sloupec(const TDbStatement& s, int i) {
    switch (s.ColumnStorage(i)) {
    case TDbStatement::TStorage::Null:
        return {};
    case TDbStatement::TStorage::Integer:
        return s.ColumnInt64(i);
    case TDbStatement::TStorage::Real:
        return s.ColumnDouble(i);
    default:
        return s.ColumnText(i);
    }
}

// The prvek columns of TJvfHodnoty, in table order.
constexpr const char* PrvekSloupce[jsPocet] = {
    "IdJvf", "IdZmeny", "Popis", "IdEditora", "DatumVkladu", "VkladOsoba", "DatumZmeny", "ZmenaOsoba", "Level",
    "Presnost", "PresVyska", "Cbs", "Ics", "IdVlastnika", "IdProvZak", "IdSpravce", "IdProv", "IdExterni",
    "NeuplnaData", "EvCislo", "I1", "I2", "I3", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "S1", "S2", "S3",
    "D1", "B1", "V1", "V2"};

// An id given as text: a number when it is one, so that it meets the integer key.
TFieldValue IdHodnota(const std::string& id) {
    int64_t v = 0;
    // The whole text has to be a number: 12 and -12 become integers, while 12a, +5, an empty text
    // or a value beyond 64 bits stay text.
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
    if (ec == std::errc() && end == id.data() + id.size() && !id.empty())
        return v;
    return id;
}

// The choice is made at compile time, so an alternative of TVariant that TFieldValue cannot take
// stops the build.
TFieldValue ZVariantu(const TVariant& v) {
    return std::visit(
        [](const auto& x) -> TFieldValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else
                return x;
        },
        v);
}

// The columns a row of prvek gives: bit i the value column i, PrvekSeZapisem Zapis.
constexpr uint64_t PrvekSeZapisem = uint64_t{1} << jsPocet;
// With 37 value columns Zapis is bit 37, and this mask sets bits 0 to 37.
constexpr uint64_t PrvekVse = (PrvekSeZapisem << 1) - 1;

// The insert of a row that gives the columns dane (with IdVyk and Ns).
std::string VlozitPrvek(uint64_t dane) {
    // The parameters are positional: IdVyk, Ns, Zapis if given, then the value columns by rising
    // index. pridatPrvek binds in the same order from the same mask. Bits 2 and 8 give (IdVyk, Ns,
    // [Popis], [Level]) with four question marks.
    std::string sloupce = "IdVyk, Ns", mista = "?, ?";
    auto pridat = [&](const char* sloupec) {
        sloupce += std::string(", [") + sloupec + "]";
        mista += ", ?";
    };
    if (dane & PrvekSeZapisem)
        pridat("Zapis");
    for (int i = 0; i < jsPocet; ++i)
        if (dane >> i & 1)
            pridat(PrvekSloupce[i]);
    return "INSERT INTO [prvek] (" + sloupce + ") VALUES (" + mista + ")";
}

// Returns the statement bound but not yet stepped; it has to be released before the connection
// closes.
TDbStatement Jeden(TDbConnection& db, const std::string& sql, const TFieldValue& v) {
    TDbStatement s = db.Prepare(sql);
    BindJvf(s, 1, v);
    return s;
}

} // namespace

void BindJvf(TDbStatement& s, int i, const TFieldValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                s.BindNull(i);
            } else if constexpr (std::is_same_v<T, std::string>) {
                s.BindText(i, x);
            } else if constexpr (std::is_same_v<T, double>) {
                s.BindDouble(i, x);
            } else if constexpr (std::is_same_v<T, bool>) {
                s.BindInt64(i, x ? 1 : 0);
            } else if constexpr (std::is_same_v<T, platform::TDate>) {
                // A four-digit year gives ten characters, as in 2024-03-07, so the text order of
                // stored dates is their date order.
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", int(x.Year), int(x.Month), int(x.Day));
                s.BindText(i, buf);
            } else {
                s.BindInt64(i, int64_t(x));
            }
        },
        v);
}

namespace jvfddl {

// C1 to C7 have to stay adjacent and in this order: naplnitSlFeat finds C1 by name and reads the
// other six by offset. They hold attribute ids that lead into cis, while the dC, dI, dS, dD and dB
// columns hold the defaults pridatPrvekVykresu puts into a new row. Vytvorit does not run this
// statement; katalog, atr and cis come with the copied catalogue file.
std::string Katalog() {
    return Definice("katalog",
                    {{"Ns", Varchar},       {"LyxFeat", Varchar, true}, {"LyxBarva", Byte},      {"LyxSila", Byte},
                     {"Objekt", Varchar, true}, {"Code", Varchar, true}, {"Geom", Varchar, true},
                     {"ObsCast", Varchar, true}, {"Kateg", Varchar, true}, {"Skupina", Varchar, true},
                     {"Popis", Varchar, true}, {"Hi", Byte},          {"I1", Integer},       {"I2", Integer},
                     {"I3", Integer},       {"C1", Integer},          {"C2", Integer},       {"C3", Integer},
                     {"C4", Integer},       {"C5", Integer},          {"C6", Integer},       {"C7", Integer},
                     {"S1", Integer},       {"S2", Integer},          {"S3", Integer},       {"D1", Integer},
                     {"B1", Integer},       {"dI1", Integer},         {"dI2", Integer},      {"dI3", Integer},
                     {"dC1", Integer},      {"dC2", Integer},         {"dC3", Integer},      {"dC4", Integer},
                     {"dC5", Integer},      {"dC6", Integer},         {"dC7", Integer},      {"dS1", Varchar},
                     {"dS2", Varchar},      {"dS3", Varchar},         {"dD1", Date},         {"dB1", Bit}},
                    "pk_kat", "Ns");
}

std::string Atr() {
    return Definice("atr", {{"Id", Integer}, {"Objekt", Varchar, true}, {"Typ", Byte, true}, {"Popis", Varchar}},
                    "pk_atr", "Id");
}

// Two statements in one text. The index serves the lookups by Atr, which naplnitSlFeat repeats for
// each code list of each catalogue row.
std::string Cis() {
    return Definice("cis",
                    {{"Id", Counter},
                     {"Atr", Integer, true},
                     {"Hodnota", Varchar, true},
                     {"Popis", Varchar, true},
                     {"LyxFeat", Varchar},
                     {"LyxBarva", Byte},
                     {"LyxSila", Byte},
                     {"Hi", Byte}},
                    "pk_cis", "Id") +
           "; CREATE INDEX [idx_cis_a] ON [cis] ([Atr])";
}

std::string Prvek() {
    // Called without a key, so that the last character is the closing bracket, which can be taken
    // off to append the value columns before the constraint.
    std::string s = Definice("prvek", {{"IdVyk", Counter}, {"Ns", Varchar, true}, {"Zapis", Varchar}}, {});
    s.pop_back(); // the 37 value columns follow
    // Runs parallel to PrvekSloupce: entry 4 is the date DatumVkladu, entry 18 the flag
    // NeuplnaData, entry 34 the flag B1. A column added to one list has to be added at the same
    // place in the other.
    static constexpr TJetTyp typy[jsPocet] = {
        Varchar, Varchar, Varchar, Varchar, Date,    Varchar, Date,    Varchar, Integer, Integer, Integer, Varchar,
        Varchar, Varchar, Varchar, Varchar, Varchar, Varchar, Bit,     Varchar, Integer, Integer, Integer, Integer,
        Integer, Integer, Integer, Integer, Integer, Integer, Varchar, Varchar, Varchar, Date,    Bit,     Integer,
        Varchar};
    for (int i = 0; i < jsPocet; ++i)
        s += std::string(", [") + PrvekSloupce[i] + "] " + SqliteTyp(typy[i]);
    return s + ", CONSTRAINT pk_prvek PRIMARY KEY ([IdVyk])); " + IndexTyp();
}

// With chybiJen an index already there is left alone; without it SQLite reports an error when the
// index exists.
std::string IndexTyp(bool chybiJen) {
    return std::string("CREATE INDEX ") + (chybiJen ? "IF NOT EXISTS " : "") + "[idx_typ] ON [prvek] ([Ns])";
}

// Built from the same list that RozsiritMetadata extends by, so a new file and an extended one
// have the same column order.
std::string Metadata() {
    std::string s = "CREATE TABLE [metadata] (";
    for (size_t i = 0; i < std::size(MetadataSloupce); ++i)
        s += (i ? ", [" : "[") + std::string(MetadataSloupce[i].Jmeno) + "] " + SqliteTyp(MetadataSloupce[i].Typ) +
             (MetadataSloupce[i].NotNull ? " NOT NULL" : "");
    return s + ")";
}

} // namespace jvfddl

// One pass from left to right turns each pair of spaces into one: two give one, four give two.
// Feature names are looked up in the form this leaves.
std::string JvfJednaMezera(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ')
            ++i;
    }
    return out;
}

void JvfNapsatKopii(const std::string& uniqueName, const std::string& bytes) {
    // Binary mode keeps the bytes as they are; newline translation would damage a database file.
    std::ofstream out(uniqueName, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream's destructor would swallow a late write error, so the flush brings it out here. A
    // failed open ends in this branch too.
    if (!out.flush())
        throw platform::EDbError("Soubor nelze zapsat " + uniqueName);
}

std::unique_ptr<TJvfWorkDb> NewJvfWorkDb() {
    return std::make_unique<TJvfA>();
}

TJvfA::TJvfA() = default;

// Goes through zavrit so that the statements are released ahead of the connection whatever the
// order of the members.
TJvfA::~TJvfA() {
    zavrit();
}

std::string TJvfA::nazevKatalogu(std::string tempVerze) {
    if (tempVerze == "1.4.2.2")
        tempVerze = "1.4.2.3";
    std::replace(tempVerze.begin(), tempVerze.end(), '.', '-');
    const std::string name = "KatalogDTM_" + tempVerze + ".sqlite";
    const std::string found = FindInstallFile(name);
    return found.empty() ? AppDir() + name : found;
}

// Closes the previous job first, so one object can serve several drawings in turn. The version
// given here counts for a new file; an existing file with a metadata row replaces it by its own.
void TJvfA::Nove(const std::string& celeJmenoVykresu, const std::string& verJvf) {
    zavrit();
    verzeJvf = verJvf.empty() ? "1.4.3" : verJvf;
    // Has to be reset before otevrit, which takes this value after a failed creation as the sign
    // to stop.
    status = jvfNedostupna;
    jmenoKat = nazevKatalogu(verzeJvf);
    jmenoVykresu = celeJmenoVykresu;
    jmenoMdb = platform::ChangeFileExt(celeJmenoVykresu, ".jvf_a");
    otevrit();
}

// Failure does not leave by exception: the user gets a message and status stays jvfNedostupna. It
// turns to jvfNova only after the complete file has its name.
void TJvfA::Vytvorit() {
    jmenoKat = nazevKatalogu(verzeJvf);
    if (!platform::FileExists(jmenoKat)) {
        ZpravaUzivateli("Nebyl nalezen soubor s katalogem prvků DTM:\n" + jmenoKat);
        return;
    }
    try {
        // The catalogue is read into memory and written out as a copy, so the installed file
        // itself is not opened for writing.
        const std::string katalog = platform::ReadWholeFile(jmenoKat);
        // The new database takes its name only when complete.
        platform::WriteDbFileAtomic(jmenoMdb, [&](const std::string& uniqueName) {
            JvfNapsatKopii(uniqueName, katalog);
            // The connection and the statement live inside this function, so both are closed,
            // statement first, before the finished file is renamed.
            TDbConnection db(uniqueName, TDbConnection::TOpen::ReadWrite);
            db.Exec(jvfddl::Prvek() + "; " + jvfddl::Metadata());
            TDbStatement s = db.Prepare("INSERT INTO [metadata] (VerzeJvf) VALUES (:VerzeJvf)");
            s.BindText(1, verzeJvf);
            s.Step();
        });
        status = jvfNova;
    } catch (const std::exception& e) {
        ZpravaUzivateli(e.what());
    }
}

// When the file can be neither found nor created, FDb stays empty. Methods that use the database
// may not be called then, since they dereference it without a check.
void TJvfA::otevrit() {
    if (platform::FileExists(jmenoMdb))
        status = jvfStavajici;
    else
        Vytvorit();
    if (status == jvfNedostupna)
        return;
    FDb = std::make_unique<TDbConnection>(jmenoMdb, TDbConnection::TOpen::ReadWrite);
    if (status == jvfStavajici) {
        RozsiritMetadata();
        // An import ended before it had built the index (see THromadnyZapis); a file with it stays as it is.
        FDb->Exec(jvfddl::IndexTyp(true));
    }
    TDbConnection& d = *FDb;
    // The cache starts with the statement for a full row; pridatPrvek adds one for each other set
    // of columns it meets.
    FPridatPrvek.emplace(PrvekVse, d.Prepare(VlozitPrvek(PrvekVse)));
    // These statements are prepared once per opening and reused. Each takes a single value as
    // parameter 1, except FAtrId, which takes two. A new one also has to be added to the list in
    // zavrit.
    FJePrvek = d.Prepare("SELECT COUNT(*) FROM [prvek] WHERE IdVyk=:IdVyk");
    FJeBod = d.Prepare("SELECT COUNT(*) FROM [prvek] WHERE Cbs=:Cbs");
    FPrvekObsCast = d.Prepare("SELECT COUNT(*) FROM prvek AS p\nINNER JOIN katalog AS k ON p.Ns = k.Ns\n"
                              "WHERE ObsCast=:ObsCast");
    FPrvekGeom = d.Prepare("SELECT COUNT(*) FROM prvek AS p\nINNER JOIN katalog AS k ON p.Ns = k.Ns\n"
                           "WHERE Geom=:Geom");
    FPrvekStav = d.Prepare("SELECT COUNT(*) FROM prvek\nWHERE Zapis=:Zapis");
    FPrvekIdJvf = d.Prepare("SELECT COUNT(*) FROM prvek\nWHERE IdJvf=:IdJvf");
    FPrvekLevel = d.Prepare("SELECT COUNT(*) FROM prvek\nWHERE Level=:Level");
    FNajitKatObjekt = d.Prepare("SELECT * FROM [katalog] WHERE Objekt=:Objekt");
    FNajitNazevAtrKat = d.Prepare("SELECT Objekt FROM [atr] WHERE Id=:Id");
    FNajitPopisAtrKat = d.Prepare("SELECT Popis FROM [atr] WHERE Id=:Id");
    FKategorieNs = d.Prepare("SELECT * FROM [katalog] WHERE Ns=:Ns");
    FAtrId = d.Prepare("SELECT Id, LyxFeat FROM [cis]\nWHERE Atr=:Atr AND Hodnota=:Hodnota");
    FAtrHodnota = d.Prepare("SELECT Hodnota FROM [cis] WHERE Id=:Id");
    // pridatPrvekVykresu reads the result by number: 0 to 6 are dC, 7 to 9 dI, 10 to 12 dS, then
    // dD1, dB1, Kateg and ObsCast at 13 to 16. A change of order here has to be made there too.
    FKatNs = d.Prepare("SELECT dC1, dC2, dC3, dC4, dC5, dC6, dC7,\ndI1, dI2, dI3, dS1, dS2, dS3, dD1, dB1, Kateg, "
                       "ObsCast\nFROM [katalog] WHERE Ns = :Ns");
    // Serves as a test: a row comes back only if the type exists and its geometry code is 04.
    FNsDefBod = d.Prepare("SELECT Ns FROM [katalog]\nWHERE Ns=:Ns AND Geom='04'");
    FZapis = d.Prepare("SELECT Zapis FROM [prvek] WHERE IdVyk=:IdVyk");
    FNs = d.Prepare("SELECT Ns FROM [prvek] WHERE IdVyk=:IdVyk");
}

// An older file's metadata gains the later columns; one with all of them is not written to.
void TJvfA::RozsiritMetadata() {
    TDbStatement s = FDb->Prepare("SELECT * FROM [Metadata]");
    // A file without a metadata row keeps the version given to Nove and gains no columns.
    if (!s.Step())
        return;
    const int n = s.ColumnCount();
    // From here on the version stored in the file counts, not the one Nove was given.
    verzeJvf = s.ColumnText(0);
    // Ends the read before the same table is altered.
    s = {};
    // SQLite adds one column per ALTER: the statements run as one transaction.
    std::string sql;
    // The first eleven columns are taken as present. A file with 14 columns gets indexes 14 to 18,
    // kraj2 to konsolid; one with all 19 leaves the text empty.
    for (size_t i = size_t(std::max(n, 11)); i < std::size(MetadataSloupce); ++i)
        sql += std::string("ALTER TABLE [Metadata] ADD COLUMN [") + MetadataSloupce[i].Jmeno + "] " +
               SqliteTyp(MetadataSloupce[i].Typ) + "; ";
    if (sql.empty())
        return;
    platform::TDbTransaction t(*FDb);
    FDb->Exec(sql);
    t.Commit();
}

// May be called repeatedly and before the first opening. SQLite cannot fully close a connection
// while statements prepared on it are alive, so all of them go before FDb. The feature dictionary
// is emptied too and has to be filled again for the next job.
void TJvfA::zavrit() {
    uvolnitSlFeat();
    FPridatPrvek.clear();
    for (TDbStatement* s : {&FJePrvek, &FJeBod, &FPrvekObsCast, &FPrvekGeom, &FPrvekStav,
                            &FPrvekIdJvf, &FPrvekLevel, &FNajitKatObjekt, &FNajitNazevAtrKat, &FNajitPopisAtrKat,
                            &FKategorieNs, &FAtrId, &FAtrHodnota, &FKatNs, &FNsDefBod, &FZapis, &FNs})
        *s = {};
    FDb.reset();
}

// The map sorts by UTF-8 bytes, so in a listing Ústecký comes last, after Zlínský.
std::map<std::string, std::string> TJvfA::slovnikKraju() {
    return {{"Praha", "CZ010"},           {"Středočeský", "CZ020"},   {"Jihočeský", "CZ031"},
            {"Plzeňský", "CZ032"},        {"Karlovarský", "CZ041"},   {"Ústecký", "CZ042"},
            {"Liberecký", "CZ051"},       {"Královéhradecký", "CZ052"}, {"Pardubický", "CZ053"},
            {"Vysočina", "CZ063"},        {"Jihomoravský", "CZ064"},  {"Olomoucký", "CZ071"},
            {"Zlínský", "CZ072"},         {"Moravskoslezský", "CZ080"}};
}

// One above the highest id, but at least 1: an empty table gives 1, and so does one with negative
// ids only. Nothing is reserved, so a second call before the insert returns the same number.
int64_t TJvfA::noveIdVyk() {
    TDbStatement s = FDb->Prepare("SELECT MAX(IdVyk) FROM [prvek]");
    const int64_t m = s.Step() && !s.ColumnNull(0) ? s.ColumnInt64(0) + 1 : 1;
    return std::max<int64_t>(m, 1);
}

// The mirror of noveIdVyk: one below the lowest id, but at most -1. With ids 1 to 10 the minimum
// less one is 0, and the limit makes it -1. The two methods thus draw from separate ranges, and
// neither gives 0.
int64_t TJvfA::noveIdBod() {
    TDbStatement s = FDb->Prepare("SELECT MIN(IdVyk) FROM [prvek]");
    const int64_t m = s.Step() && !s.ColumnNull(0) ? s.ColumnInt64(0) - 1 : -1;
    return std::min<int64_t>(m, -1);
}

// Drops the index on Ns for a first load into an empty table, because building it once at the end
// costs less than updating it with every row. A table that already has rows keeps its index. The
// object holds a reference, so it must not outlive the job object.
TJvfA::THromadnyZapis::THromadnyZapis(TJvfA& db) : Db(db) {
    TDbStatement s = Db.FDb->Prepare("SELECT 1 FROM [prvek] LIMIT 1");
    if (s.Step())
        return;
    // SQLite refuses to drop an index while a read on the same connection is open.
    s = {};
    Db.FDb->Exec("DROP INDEX [idx_typ]");
    BezIndexu = true;
}

// An exception must not leave a destructor. A caller that wants to learn of a failed build calls
// Dokoncit itself.
TJvfA::THromadnyZapis::~THromadnyZapis() {
    try {
        Dokoncit();
    } catch (const std::exception&) {
        // The next opening builds it.
    }
}

void TJvfA::THromadnyZapis::Dokoncit() {
    // Does nothing when the index was kept, was already rebuilt, or the job has been closed
    // meanwhile.
    if (!BezIndexu || !Db.FDb)
        return;
    // Cleared before the build, so that the destructor does not try a failed build a second time.
    BezIndexu = false;
    Db.FDb->Exec(jvfddl::IndexTyp());
}

void TJvfA::pridatPrvek(int64_t idVyk, const std::string& nsPrvku, const TJvfHodnoty& hodnoty,
                        const std::string& zapis) {
    // An imported row gives a few of the 40 columns: its statement names only those.
    uint64_t dane = zapis.empty() ? 0 : PrvekSeZapisem;
    // Popis at bit 2 and Level at bit 8 give the mask 260. A null value sets no bit: its column is
    // not named and stays null in the row.
    for (int i = 0; i < jsPocet; ++i)
        if (!IsNull(hodnoty[size_t(i)]))
            dane |= uint64_t{1} << i;
    auto it = FPridatPrvek.find(dane);
    // The first row with a given set of columns pays for preparing the statement; it then stays in
    // the cache until zavrit.
    if (it == FPridatPrvek.end())
        it = FPridatPrvek.emplace(dane, FDb->Prepare(VlozitPrvek(dane))).first;
    TDbStatement& s = it->second;
    // The row's texts are bound where they are, not copied: they outlive the step, and the bindings are
    // cleared after it.
    s.Reset();
    // Counts the parameters in the order VlozitPrvek wrote them: id, type, state if given, then
    // the values by rising index.
    int k = 1;
    s.BindInt64(k++, idVyk);
    s.BindTextRef(k++, nsPrvku);
    if (!zapis.empty())
        s.BindTextRef(k++, zapis);
    for (int i = 0; i < jsPocet; ++i)
        if (dane >> i & 1) {
            const TFieldValue& v = hodnoty[size_t(i)];
            if (const auto* text = std::get_if<std::string>(&v))
                s.BindTextRef(k++, *text);
            else
                BindJvf(s, k++, v);
        }
    // Runs on leaving the function, also when the step throws, for instance on a duplicate IdVyk.
    // Otherwise the cached statement would keep pointing at the caller's texts.
    struct TPoKroku {
        TDbStatement& S;
        ~TPoKroku() {
            S.Reset();
            S.ClearBindings();
        }
    } po{s};
    s.Step();
}

// Writes the row as a whole: a null in hodnoty clears its column, so the caller has to pass the
// values it wants kept. V1 and V2 come after B1 and are not touched. The result is true also when
// no row has this id.
bool TJvfA::upravitPrvek(int64_t idVyk, const std::string& nsPrvku, const TJvfHodnoty& hodnoty,
                         const std::string& zapis) {
    std::string sql = "UPDATE [prvek] SET Ns=:Ns, Zapis=:Zapis";
    for (int i = 0; i <= jsB1; ++i)
        sql += std::string(", [") + PrvekSloupce[i] + "]=:" + PrvekSloupce[i];
    TDbStatement s = FDb->Prepare(sql + " WHERE IdVyk=:IdVyk");
    s.BindText(1, nsPrvku);
    BindJvf(s, 2, zapis.empty() ? TFieldValue{} : TFieldValue{zapis});
    for (int i = 0; i <= jsB1; ++i)
        BindJvf(s, 3 + i, hodnoty[size_t(i)]);
    // Ns and Zapis take parameters 1 and 2 and the values start at 3. With B1 at index 34 they end
    // at 37, and the id is parameter 38.
    s.BindInt64(4 + jsB1, idVyk);
    s.Step();
    return true;
}

// Returns the id of the new row, or -1 when the pattern does not exist.
int32_t TJvfA::kopiePrvku(int32_t idVykVzor) {
    const int64_t nove = noveIdVyk();
    TDbStatement s = FDb->Prepare("SELECT * FROM [prvek] WHERE IdVyk=:IdVyk");
    s.BindInt64(1, idVykVzor);
    if (!s.Step())
        return -1;
    // Starts as nulls, so what the loop passes over stays empty in the copy: Cbs and the columns
    // before Level, such as IdJvf, the dates and the persons. The loop adds 3 to the index because
    // IdVyk, Ns and Zapis come first in the table.
    TJvfHodnoty h;
    const std::string ns = s.ColumnText(1);
    // What a copy keeps: the placement, the accuracy, the owners and the type's own attributes.
    for (int i = jsLevel; i <= jsB1; ++i)
        if (i != jsCbs)
            h[size_t(i)] = Sloupec(s, 3 + i);
    s = {};
    // The copy is a new element whatever the state of its pattern, hence the state i.
    pridatPrvek(nove, ns, h, "i");
    return int32_t(nove);
}

// Removes the row for good; zmenaPrvkuDel decides when a row is to be marked instead.
bool TJvfA::smazatPrvek(int64_t idVyk) {
    TDbStatement s = FDb->Prepare("DELETE FROM [prvek] WHERE IdVyk=:IdVyk");
    s.BindInt64(1, idVyk);
    s.Step();
    return FDb->Changes() > 0;
}

// Only r turns into u. A row in state i has to stay so, since it still counts as new for the
// exports, and u and d need no change. For these, and for an id that does not exist, the result is
// false.
bool TJvfA::zmenaPrvku(int32_t idVyk) {
    if (jePrvekZapis(std::to_string(idVyk)) != "r")
        return false;
    TDbStatement s = FDb->Prepare("UPDATE [prvek] SET Zapis='u' WHERE IdVyk=:IdVyk");
    s.BindInt64(1, idVyk);
    s.Step();
    return FDb->Changes() > 0;
}

// The result tells whether anything changed, zachovat whether the row is still there. States r and
// u become d and the row stays, so that the deletion can be exported. A row in state i is removed
// outright. A row already in state d gives false with zachovat true, and a missing one gives false
// for both.
bool TJvfA::zmenaPrvkuDel(int32_t idVyk, bool& zachovat) {
    zachovat = true;
    TDbStatement q = Jeden(*FDb, "SELECT Zapis FROM [prvek] WHERE IdVyk=:IdVyk", int64_t(idVyk));
    if (!q.Step()) {
        zachovat = false;
        return false;
    }
    const std::string zapis = q.ColumnText(0);
    // The read is closed before the same row is updated or deleted.
    q = {};
    if (zapis == "r" || zapis == "u") {
        TDbStatement s = Jeden(*FDb, "UPDATE [prvek] SET Zapis='d' WHERE IdVyk=:IdVyk", int64_t(idVyk));
        s.Step();
        return FDb->Changes() > 0;
    }
    if (zapis == "i" && smazatPrvek(idVyk)) {
        zachovat = false;
        return true;
    }
    return false;
}

int64_t TJvfA::Pocet(TDbStatement& s) {
    const int64_t n = s.Step() ? s.ColumnInt64(0) : 0;
    // A statement left after its first row would keep a read open on the database, so it is reset
    // as soon as the number is out.
    s.Reset();
    return n;
}

bool TJvfA::jeDotaz(TDbStatement& s, const TFieldValue& v) {
    // SQLite does not accept a new binding on a statement that has been stepped and not reset.
    s.Reset();
    BindJvf(s, 1, v);
    return Pocet(s) > 0;
}

// No row gives an empty text, which pridatPrvekVykresu uses as a test for existence.
std::string TJvfA::Text1(TDbStatement& s, const TFieldValue& v) {
    s.Reset();
    BindJvf(s, 1, v);
    const std::string t = s.Step() ? s.ColumnText(0) : std::string();
    s.Reset();
    return t;
}

bool TJvfA::jePrvek(const std::string& id) {
    return jeDotaz(FJePrvek, IdHodnota(id));
}

// Bound as text and not through IdHodnota: as a number 0012 would lose its zeros and miss the
// stored value. Returns the count, so that repeated use of one value shows.
int64_t TJvfA::jeBod(const std::string& cbs) {
    FJeBod.Reset();
    FJeBod.BindText(1, cbs);
    return Pocet(FJeBod);
}

// Counts through the join with katalog, so a row whose type the catalogue lacks is not seen; the
// same holds for jeGeom.
bool TJvfA::jeObsCast(const std::string& obsCast) {
    return jeDotaz(FPrvekObsCast, obsCast);
}

bool TJvfA::jeGeom(const std::string& geom) {
    return jeDotaz(FPrvekGeom, geom);
}

bool TJvfA::jeStav(const std::string& zapis) {
    return jeDotaz(FPrvekStav, zapis);
}

bool TJvfA::jeLevel(int32_t level) {
    return jeDotaz(FPrvekLevel, level);
}

bool TJvfA::jeIdJvf(const std::string& idJvf) {
    return jeDotaz(FPrvekIdJvf, idJvf);
}

std::string TJvfA::jePrvekZapis(const std::string& id) {
    return Text1(FZapis, IdHodnota(id));
}

std::string TJvfA::jePrvekNs(const std::string& id) {
    return Text1(FNs, IdHodnota(id));
}

int64_t TJvfA::pocetPrvku() {
    TDbStatement s = FDb->Prepare("SELECT COUNT(*) FROM [prvek]");
    return Pocet(s);
}

int64_t TJvfA::pocetBoduZPS() {
    TDbStatement s = FDb->Prepare("SELECT COUNT(*) FROM [prvek] WHERE Ns='pobzps'");
    return Pocet(s);
}

// Uses the same condition as dotazProExportGadSS, so the number equals the rows that query
// returns.
int64_t TJvfA::pocetBoduGad() {
    TDbStatement s = FDb->Prepare("SELECT COUNT(*) FROM [prvek] WHERE Ns IN ('pobzps', 'idebod') AND Zapis='i'");
    return Pocet(s);
}

std::string TJvfA::najitNazevAtributu(const TFieldValue& id) {
    return IsNull(id) ? std::string() : Text1(FNajitNazevAtrKat, id);
}

std::string TJvfA::najitPopisAtributu(const TFieldValue& id) {
    return IsNull(id) ? std::string() : Text1(FNajitPopisAtrKat, id);
}

namespace {

constexpr const char* BodoveTypy = "('pobzps', 'idebod', 'vybote')";
constexpr const char* DoprovodneTypy = "('ivydej', 'izmena', 'ikozps')";
// Names the alias p, so a query that uses it has to select from prvek AS p.
constexpr const char* Zmeny = "p.Zapis IN ('i', 'u', 'd')";

} // namespace

// Kinds 0, 4 and 5 take changed rows of one ObsCast, kind 1 those of one Skupina and kind 3 the
// new ones; other numbers take rows in any state. The join leaves out rows whose type is not in
// katalog. Its result holds the columns of both tables, prvek first, so names such as Ns, Popis
// and C1 occur twice.
TDbStatement TJvfA::dotazProExportJvf(int32_t typExportu, const std::string& skupina, bool bodyZps) {
    std::string sql = "SELECT * FROM [prvek] AS p INNER JOIN [katalog] AS k ON p.Ns = k.Ns WHERE ";
    sql += bodyZps ? std::string("p.Ns IN ") + BodoveTypy
                   : std::string("p.Ns NOT IN ") + BodoveTypy + " AND p.Ns NOT IN " + DoprovodneTypy;
    switch (typExportu) {
    case 0:
        sql += std::string(" AND ") + Zmeny + " AND k.ObsCast='ZPS'";
        break;
    case 1:
        sql += std::string(" AND ") + Zmeny + " AND k.Skupina=:Skupina";
        break;
    case 3:
        sql += " AND p.Zapis='i'";
        break;
    case 4:
        sql += std::string(" AND ") + Zmeny + " AND k.ObsCast='DI'";
        break;
    case 5:
        sql += std::string(" AND ") + Zmeny + " AND k.ObsCast='TI'";
        break;
    default:
        break;
    }
    // Rows of one type come together. Cbs is a text column, so 10 sorts before 9.
    sql += bodyZps ? " ORDER BY p.Ns, p.Cbs" : " ORDER BY p.Ns";
    TDbStatement s = FDb->Prepare(sql);
    // Only kind 1 has a parameter in its text.
    if (typExportu == 1)
        s.BindText(1, skupina);
    return s;
}

TDbStatement TJvfA::dotazProExportNs(const std::string& ns, int32_t typExportu) {
    std::string sql = "SELECT * FROM [prvek] AS p WHERE p.Ns=:Ns";
    // Kinds other than 0 and 3 add no condition and return the type's rows in any state.
    if (typExportu == 0)
        sql += std::string(" AND ") + Zmeny;
    else if (typExportu == 3)
        sql += " AND p.Zapis='i'";
    return Jeden(*FDb, sql, ns);
}

TDbStatement TJvfA::dotazProExportGadSS() {
    // S1 is stored as text; the cast puts 2 before 10. Cbs is compared as text within one S1.
    return FDb->Prepare("SELECT IdVyk, Cbs, S1 FROM [prvek] WHERE Ns IN ('pobzps', 'idebod') AND Zapis='i' "
                        "ORDER BY CAST(S1 AS INTEGER), Cbs");
}

TDbStatement TJvfA::dotazSkupinaDti() {
    return FDb->Prepare("SELECT DISTINCT Skupina FROM [katalog] WHERE ObsCast IN ('DI', 'TI') ORDER BY Skupina");
}

TDbStatement TJvfA::nastavKatZdroj(const TFieldValue& atribut) {
    // Orders by Hi and then by Id; SQLite puts rows with a null Hi first.
    return Jeden(*FDb, "SELECT * FROM [cis] WHERE Atr=:Atr ORDER BY Hi, Id", atribut);
}

// ---------------------------------------------------------------------------------------------
// The feature dictionary

namespace {

// One code list of a catalogue row: the empty choice first, then the values with a feature part.
using TVolby = std::vector<std::pair<int32_t, std::string>>;

// Each search goes on behind the inserted text, so a text that contains its own placeholder cannot
// loop for ever. An empty choice leaves spaces around the gap: a $C1 b becomes a, two spaces, b,
// which the last two steps bring to a b.
std::string Sestavit(const std::string& sablona, const std::array<const std::string*, 7>& texty) {
    std::string n = sablona;
    for (int i = 0; i < 7; ++i) {
        const std::string ph = "$C" + std::to_string(i + 1);
        for (size_t at = n.find(ph); at != std::string::npos; at = n.find(ph, at + texty[size_t(i)]->size()))
            n.replace(at, ph.size(), *texty[size_t(i)]);
    }
    n = TrimA(n);
    return JvfJednaMezera(n);
}

// Compares with exact case, takes the first match and throws when there is none.
int SloupecPodleJmena(const TDbStatement& s, std::string_view name) {
    for (int i = 0; i < s.ColumnCount(); ++i)
        if (s.ColumnName(i) == name)
            return i;
    throw platform::EDbError("Sloupec " + std::string(name) + " nebyl nalezen");
}

} // namespace

// Expands each catalogue row into the names its template can give and records for each name the
// type and the chosen cis ids. zdrojKatalog may narrow the rows, but its query has to return Ns,
// LyxFeat and C1 to C7 in a row.
void TJvfA::naplnitSlFeat(int32_t celyKatalog) {
    uvolnitSlFeat();
    TDbStatement rows =
        FDb->Prepare(celyKatalog != 0 || zdrojKatalog.empty() ? std::string("SELECT * FROM [katalog]") : zdrojKatalog);
    TDbStatement cis = FDb->Prepare("SELECT ID, LyxFeat FROM [cis]\nWHERE Atr=:Atr AND LyxFeat IS NOT NULL");
    int64_t pocet = 0;
    int cNs = -1, cFeat = -1, cC1 = -1;
    while (rows.Step()) {
        // The positions are looked up once, at the first row, since they are the same for the
        // whole result.
        if (cNs < 0) {
            cNs = SloupecPodleJmena(rows, "Ns");
            cFeat = SloupecPodleJmena(rows, "LyxFeat");
            cC1 = SloupecPodleJmena(rows, "C1");
        }
        ++pocet;
        const std::string ns = rows.ColumnText(cNs), sablona = rows.ColumnText(cFeat);
        std::array<TVolby, 7> volby;
        size_t kombinaci = 1;
        for (int n = 0; n < 7; ++n) {
            TVolby& v = volby[size_t(n)];
            // The id -1 marks the empty choice. Each list has at least this entry, so a
            // placeholder that is not used counts as a factor of 1.
            v.emplace_back(-1, std::string());
            if (sablona.find("$C" + std::to_string(n + 1)) != std::string::npos && !rows.ColumnNull(cC1 + n)) {
                cis.Reset();
                cis.BindInt64(1, rows.ColumnInt64(cC1 + n));
                while (cis.Step()) {
                    const int32_t id = int32_t(cis.ColumnInt64(0));
                    const std::string text = TrimA(cis.ColumnText(1));
                    // Blank texts and repeated ids or texts would only give the same names again;
                    // the first one stays.
                    if (text.empty() || std::any_of(v.begin(), v.end(), [&](const auto& p) {
                            return p.first == id || p.second == text;
                        }))
                        continue;
                    v.emplace_back(id, text);
                }
                cis.Reset();
            }
            // Lists of 3 and 4 values give 4 × 5 = 20 with their empty choices. The cap at one
            // above the limit keeps the product from overflowing and still shows that the limit
            // was passed.
            kombinaci = std::min(kombinaci * v.size(), MaxNazvuRadku + 1);
        }
        if (kombinaci > MaxNazvuRadku)
            MainPomPort().AddPrn(1, "Typ " + ns + ": příliš mnoho kombinací, vytvořeno prvních " +
                                        std::to_string(MaxNazvuRadku) + " názvů prvků");
        // Every combination, C1 outermost; the first that gives a name keeps it.
        std::array<size_t, 7> k{};
        for (size_t udelano = 0; udelano < std::min(kombinaci, MaxNazvuRadku); ++udelano) {
            std::array<const std::string*, 7> texty;
            for (size_t n = 0; n < 7; ++n)
                texty[n] = &volby[n][k[n]].second;
            const std::string name = Sestavit(sablona, texty);
            // If an earlier row already has the name, its C values are left alone too, so both
            // dictionaries describe the same row.
            if (!name.empty() && slFeatNs.emplace(name, ns).second)
                for (size_t n = 0; n < 7; ++n)
                    if (volby[n][k[n]].first != -1)
                        slFeatC[n][name] = volby[n][k[n]].first;
            // Counts up like an odometer with C7 fastest. With two choices for C1 and three for C2
            // the order is 0-0, 0-1, 0-2, 1-0 and so on.
            for (size_t n = 7; n-- > 0;) {
                if (++k[n] < volby[n].size())
                    break;
                k[n] = 0;
            }
        }
    }
    MainPomPort().AddPrn(1, "Počet NS: " + std::to_string(slFeatNs.size()));
    MainPomPort().AddPrn(1, "Počet celkem: " + std::to_string(pocet));
}

void TJvfA::uvolnitSlFeat() {
    slFeatNs.clear();
    for (auto& c : slFeatC)
        c.clear();
}

// Fills the dictionary anew and empties it at the end, so naplnitSlFeat has to run again before
// elements can be matched by feature name.
void TJvfA::exportSlFeat(const std::string& soubor) {
    naplnitSlFeat(0);
    std::string out =
        "DTM část;Geometrie;LyxFeat;Název v DTM;C1;C2;C3;C4;C5;C6;C7;Hi;NameSpace;Kategorie\r\n";
    TDbStatement kat = FDb->Prepare("SELECT ObsCast, Geom, Popis, Hi, Kateg FROM [katalog] WHERE Ns=:Ns");
    TDbStatement hodnota = FDb->Prepare("SELECT Hodnota, Popis, Hi FROM [cis] WHERE Id=:Id");
    for (const auto& [name, ns] : slFeatNs) {
        kat.Reset();
        kat.BindText(1, ns);
        const bool je = kat.Step();
        // When the type is not found in katalog, its columns come out blank and the line keeps its
        // number of fields.
        auto k = [&](int i) { return je ? kat.ColumnText(i) : std::string(); };
        // Starts with the value of the type; each chosen code with a Hi of its own replaces it, so
        // the last of C1 to C7 wins.
        std::string hi = je && !kat.ColumnNull(3) ? kat.ColumnText(3) : std::string();
        out += k(0) + ";" + k(1) + "; " + name + ";" + k(2) + ";";
        for (const auto& c : slFeatC) {
            const auto it = c.find(name);
            if (it != c.end()) {
                hodnota.Reset();
                hodnota.BindInt64(1, it->second);
                if (hodnota.Step()) {
                    out += hodnota.ColumnText(0) + ": " + hodnota.ColumnText(1);
                    if (!hodnota.ColumnNull(2))
                        hi = hodnota.ColumnText(2);
                }
            }
            // Written also when the name has no value for this column, so that the later fields
            // stay in place.
            out += ";";
        }
        out += hi + ";" + ns + ";" + k(4) + "\r\n";
    }
    kat = {};
    hodnota = {};
    uvolnitSlFeat();
    platform::WriteFileAtomic(soubor, Utf8ToAnsi(out));
}

// With zapis false the state stays null, which keeps the row out of exports that ask for a state.
bool TJvfA::pridatPrvekVykresu(int64_t id, TElemObj& el, bool zapis) {
    return pridatPrvekVykresu(id, el, std::string(zapis ? "i" : ""));
}

// Finds the type of a drawing element, fills a row from the name, the catalogue and the user's
// defaults, and inserts it under idVyk. Returns false and writes nothing when no type is found.
bool TJvfA::pridatPrvekVykresu(int64_t idVyk, TElemObj& tempElem, const std::string& zapis) {
    TJvfHodnoty h;
    std::string ns;
    const uint8_t typ = TypeCode(tempElem.TypEl());
    if (typ == 6 || typ == 111 || typ == 113 || typ == 114 || typ == 115 || typ == 120 || typ == 121 || typ == 123) {
        TAnalFeatRecA f;
        tempElem.GetFeatRec0(f);
        // The drawing holds the name in the ANSI code page, while the dictionary keys are UTF-8.
        const std::string name = AnsiToUtf8(f.Name.Str());
        if (const auto it = slFeatNs.find(name); it != slFeatNs.end()) {
            ns = it->second;
            for (size_t n = 0; n < 7; ++n)
                if (const auto c = slFeatC[n].find(name); c != slFeatC[n].end())
                    h[jsC1 + n] = c->second;
        }
    } else if (typ == 17) {
        std::string text = tempElem.ElTxt();
        // Counts characters, not bytes. A text such as XYZ becomes xyzdef and is taken only if the
        // catalogue has that type with geometry 04.
        if (platform::Utf8Length(text) == 3) {
            // Object types are ASCII names.
            for (char& c : text)
                c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
            const std::string kandidat = text + "def";
            if (!Text1(FNsDefBod, kandidat).empty())
                ns = kandidat;
        }
    }
    if (ns.empty())
        return false;
    const TJvfDefaults d = MainPomPort().JvfDefaults();
    FKatNs.Reset();
    FKatNs.BindText(1, ns);
    if (FKatNs.Step()) {
        // A value found through the feature name has priority; the catalogue default fills only
        // the gaps.
        for (int n = 0; n < 7; ++n)
            if (IsNull(h[jsC1 + size_t(n)]))
                h[jsC1 + size_t(n)] = Sloupec(FKatNs, n);
        for (int n = 0; n < 3; ++n) {
            h[jsI1 + size_t(n)] = Sloupec(FKatNs, 7 + n);
            h[jsS1 + size_t(n)] = Sloupec(FKatNs, 10 + n);
        }
        h[jsD1] = Sloupec(FKatNs, 13);
        h[jsB1] = Sloupec(FKatNs, 14);
        const std::string kateg = FKatNs.ColumnText(15), obsCast = FKatNs.ColumnText(16);
        if (ns != "pobzps" && !kateg.starts_with("Ochr") && !kateg.starts_with("Zám") && !kateg.starts_with("Doprov"))
            h[jsIcs] = ZVariantu(d.Ics);
        // The ownership defaults apply to DI and TI types only, and IdProvZak to TI alone; for
        // other types these columns stay null.
        if (obsCast == "DI" || obsCast == "TI") {
            h[jsIdVlastnika] = ZVariantu(d.IdVlastnika);
            h[jsIdSpravce] = ZVariantu(d.IdSpravce);
            h[jsIdProv] = ZVariantu(d.IdProv);
            h[jsIdExterni] = ZVariantu(d.IdExterni);
            h[jsNeuplnaData] = ZVariantu(d.NeuplnaData);
            h[jsEvCislo] = ZVariantu(d.EvCislo);
        }
        if (obsCast == "TI")
            h[jsIdProvZak] = ZVariantu(d.IdProvZak);
    }
    // Ends the read on katalog before the insert.
    FKatNs.Reset();
    // These four are set for every type, even if the catalogue query returned no row.
    h[jsPopis] = ZVariantu(d.Popis);
    h[jsLevel] = ZVariantu(d.Level);
    h[jsPresnost] = ZVariantu(d.Presnost);
    h[jsPresVyska] = ZVariantu(d.PresVyska);
    pridatPrvek(idVyk, ns, h, zapis);
    return true;
}

} // namespace tarvo
