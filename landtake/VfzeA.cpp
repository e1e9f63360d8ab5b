/*
 * Creates, converts, opens and edits the SQLite database kept beside a drawing under the extension
 * ".vfze_a". The constructor builds a missing file with schema and code lists, converts an Access
 * file, or opens a SQLite one and adds columns it lacks. One connection then carries the prepared
 * statements, the query sources and the id counters read from the stored rows. The add methods
 * bind variant values by column type and run the statements, which are reset after each run.
 * Attribute writers use the element or building object remembered by an earlier call. Closing
 * releases statements and sources before the connection.
 */
#include "landtake/VfzeA.h"

#include "foundation/DSysUtil_DateTime.h" // IsoNaMistniCas
#include "foundation/DSysUtil_Text.h"     // TrimBlanks
#include "foundation/PrehledKU.h"
#include "landtake/VfzeA_Hodnoty.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/mdb/Mdb.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <system_error>

namespace tarvo {

using platform::EDbError;
using platform::TDbConnection;
using platform::TDbQuery;
using platform::TDbStatement;
using platform::TDbTransaction;

namespace vfze {

// Null is the empty alternative of the variant. Empty text is a value of its own, and each caller
// decides whether it counts as null.
bool JeNull(const TVfzeHodnota& v) {
    return std::holds_alternative<std::monostate>(v);
}

bool JePrazdnyText(const TVfzeHodnota& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s && s->empty();
}

// Blanks around the number and one leading plus are accepted, the plus being skipped because
// from_chars refuses it. The whole text must be used up: " +12 " gives 12, while "12a", "12.5",
// empty text and a number beyond 64 bits give false. Read out only after true, as "12a" has
// already stored 12 there.
bool CeleCislo(std::string_view text, int64_t& out) {
    const std::string t = TrimBlanks(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+')
        ++b;
    const auto [p, ec] = std::from_chars(b, e, out);
    return b != e && ec == std::errc() && p == e;
}

platform::EConvertError ChybaPrevodu(const std::string& text) {
    return platform::EConvertError("Hodnotu '" + text + "' nelze převést na číslo");
}

} // namespace vfze

using namespace vfze;

namespace {

// The tables in their order of creation, with the three indexes where they follow their tables. Jet's
// COUNTER is SQLite's integer key, a date an ISO 8601 text; text keys refuse null as Jet's did.
const char* const Ddl[] = {
    "CREATE TABLE [cis_orgjedn] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_cisor] PRIMARY KEY, "
    "[popis] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [cis_stdok] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_cisst] PRIMARY KEY, "
    "[popis] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [cis_prvek] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_cispr] PRIMARY KEY, "
    "[popis] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [cis_ochrana] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_cisoch] PRIMARY KEY, "
    "[popis] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [cis_subjtyp] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_cisstyp] PRIMARY KEY, "
    "[popis] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [prvek] ([id_vyk] INTEGER CONSTRAINT [pk] PRIMARY KEY, [id_vfze] INTEGER NOT NULL, "
    "[vyznam] VARCHAR(255) NOT NULL, [vymera] DOUBLE, [delka] DOUBLE, [usek] INTEGER, [ozn] VARCHAR(255), "
    "[stav] INTEGER, [pozn] VARCHAR(255), [par] VARCHAR(255), [gp_par] INTEGER, [gp_info] INTEGER, "
    "[v1] DOUBLE, [v2] VARCHAR(255))",
    "CREATE INDEX [idx_typ] ON [prvek]([vyznam])",
    "CREATE TABLE [obsah_int] ([id] INTEGER CONSTRAINT [pk_obsah1] PRIMARY KEY, [id_vyk] INTEGER NOT NULL "
    "CONSTRAINT [FK_prvek1] REFERENCES [prvek] ([id_vyk]) ON DELETE CASCADE, [atribut] VARCHAR(255) NOT "
    "NULL, "
    "[hodnota] INTEGER NOT NULL)",
    "CREATE INDEX [idx_spojeny1] ON [obsah_int]([atribut], [hodnota])",
    "CREATE TABLE [obsah_text] ([id] INTEGER CONSTRAINT [pk_obsah2] PRIMARY KEY, [id_vyk] INTEGER NOT NULL "
    "CONSTRAINT [FK_prvek2] REFERENCES [prvek] ([id_vyk]) ON DELETE CASCADE, [atribut] VARCHAR(255) NOT "
    "NULL, "
    "[hodnota] VARCHAR(255) NOT NULL)",
    "CREATE INDEX [idx_spojeny2] ON [obsah_text]([atribut], [hodnota])",
    "CREATE TABLE [hlavicka] ([id] INTEGER CONSTRAINT [pk_hlavicka] PRIMARY KEY, [verzeFormat] VARCHAR(255), "
    "[software] VARCHAR(255), [platnostExportu] TEXT, [verzeZE] VARCHAR(255), [platnostDatKN] TEXT, "
    "[autorSubjektId] VARCHAR(255), [uoziCislo] VARCHAR(255), [uoziJmeno] VARCHAR(255), [nazev] "
    "VARCHAR(255), "
    "[cislo] VARCHAR(255), [investorSubjektId] VARCHAR(255), [orgJednotkaKod] VARCHAR(255), "
    "[smlouva] VARCHAR(255), [isprofond] VARCHAR(255), [stupenDokumentaceKod] VARCHAR(255))",
    "CREATE TABLE [komunikace] ([hodnota] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [usek] ([id] INTEGER CONSTRAINT [pk_usek] PRIMARY KEY, [cislo] VARCHAR(255) NOT NULL, "
    "[nazev] VARCHAR(255) NOT NULL)",
    "CREATE TABLE [subjekt] ([id] INTEGER CONSTRAINT [pk_subjekt] PRIMARY KEY, [nazev] VARCHAR(255) NOT "
    "NULL, "
    "[ico] VARCHAR(255), typ VARCHAR(255))",
    "CREATE TABLE [so] ([id] INTEGER CONSTRAINT [pk_so] PRIMARY KEY, [cislo] VARCHAR(255) NOT NULL, "
    "[nazev] VARCHAR(255) NOT NULL, [id_vyk] INTEGER, [usek] INTEGER, [priorita] INTEGER)",
    "CREATE TABLE [so_atr] ([id] INTEGER CONSTRAINT [pk_so_atr] PRIMARY KEY, [soid] INTEGER NOT NULL "
    "CONSTRAINT [FK_so] REFERENCES [so] ([id]), [atribut] VARCHAR(255) NOT NULL, [hodnota] INTEGER NOT NULL)",
    "CREATE TABLE [parcela] ([id] VARCHAR(255) NOT NULL CONSTRAINT [pk_parcela] PRIMARY KEY, "
    "[ku_kod] INTEGER NOT NULL, [ku_puv] INTEGER, [ku_nazev] VARCHAR(255), [vymera] INTEGER, [druh_cis] "
    "INTEGER, "
    "[cis_kmen] INTEGER, [cis_pod] INTEGER, [cis_dil] INTEGER, [typ_ev] VARCHAR(255), [typ_ze] VARCHAR(255), "
    "[analog] INTEGER, [popis] VARCHAR(255))",
    "CREATE TABLE [gp] ([id] INTEGER CONSTRAINT [pk_gp] PRIMARY KEY, [cislo] VARCHAR(255) NOT NULL, "
    "[ku_kod] INTEGER, [ku_nazev] VARCHAR(255), [ucel] VARCHAR(255), [vyhotovitel] INTEGER, "
    "[overovatel] VARCHAR(255), [overeni] TEXT, [potvrzeni] TEXT, [pgp] VARCHAR(255))",
    "CREATE TABLE [gp_par] ([id] INTEGER CONSTRAINT [pk_gp_par] PRIMARY KEY, [id_gp] INTEGER, "
    "[ku_kod] INTEGER NOT NULL, [druh] INTEGER, [vyuziti] VARCHAR(255), [vymera] INTEGER, [druh_cis] "
    "INTEGER, "
    "[cis_kmen] INTEGER, [cis_pod] INTEGER, [id_vyk] INTEGER, [popis] VARCHAR(255))",
    "CREATE TABLE [gp_pepv] ([id] INTEGER CONSTRAINT [pk_gp_pepv] PRIMARY KEY, [id_gp_par] INTEGER NOT NULL, "
    "[id_par] VARCHAR(255) NOT NULL, [dil] INTEGER, [vymera] INTEGER)",
};

constexpr const char* CiziSoubor = "Soubor %s není databáze VFZE";

// An element's row copied under a new id; the reserved columns stay behind.
constexpr const char* KopiePrvku = "INSERT INTO [prvek]\n(id_vyk, id_vfze, vyznam, vymera,\ndelka, usek, "
                                   "ozn, stav, pozn, par, gp_par, gp_info)\n"
                                   "SELECT :nove, id_vfze, vyznam, vymera,\ndelka, usek, ozn, stav, pozn, "
                                   "par, gp_par, gp_info\nFROM [prvek]\n"
                                   "WHERE id_vyk = :stare";

// One row of a code list. The id is text even where it looks like a number, matching the VARCHAR
// key of the cis_ tables.
struct TPolozka {
    const char* Id;
    const char* Popis;
};

const TPolozka OrgJedn[] = {
    {"rsd.10000", "ŘSD ČR, GŘ Úsek generálního ředitele"},
    {"rsd.11000", "ŘSD ČR, GŘ Úsek výstavby"},
    {"rsd.12000", "ŘSD ČR, GŘ Úsek provozní"},
    {"rsd.13000", "ŘSD ČR, GŘ Úsek ekonomický"},
    {"rsd.15000", "ŘSD ČR, GŘ Úsek provozovatele elektronického mýta"},
    {"rsd.17000", "ŘSD ČR, GŘ Úsek informatiky"},
    {"rsd.18000", "ŘSD ČR, GŘ Úsek kontroly kvality staveb"},
    {"rsd.19000", "ŘSD ČR, GŘ Úsek správní"},
    {"rsd.21000", "ŘSD ČR, Závod Praha"},
    {"rsd.22000", "ŘSD ČR, Závod Brno"},
    {"rsd.31000", "ŘSD ČR, Správa Praha"},
    {"rsd.32000", "ŘSD ČR, Správa České Budějovice"},
    {"rsd.33000", "ŘSD ČR, Správa Plzeň"},
    {"rsd.34000", "ŘSD ČR, Správa Karlovy Vary"},
    {"rsd.35000", "ŘSD ČR, Správa Chomutov"},
    {"rsd.36000", "ŘSD ČR, Správa Liberec"},
    {"rsd.37000", "ŘSD ČR, Správa Hradec Králové"},
    {"rsd.38000", "ŘSD ČR, Správa Pardubice"},
    {"rsd.39000", "ŘSD ČR, Správa Jihlava"},
    {"rsd.52000", "ŘSD ČR, Správa Olomouc"},
    {"rsd.53000", "ŘSD ČR, Správa Zlín"},
    {"rsd.54000", "ŘSD ČR, Správa Ostrava"},
    {"sz.61700", "Správa železnic, SS východ (Olomouc)"},
    {"sz.61800", "Správa železnic, SS západ (Praha)"},
    {"sz.63300", "Správa železnic, OŘ Olomouc"},
    {"sz.63500", "Správa železnic, OŘ Ostrava"},
    {"sz.63900", "Správa železnic, OŘ Brno"},
    {"sz.64000", "Správa železnic, OŘ Hradec Králové"},
    {"sz.64500", "Správa železnic, OŘ Praha"},
    {"sz.65000", "Správa železnic, OŘ Ústí nad Labem"},
    {"sz.65400", "Správa železnic, OŘ Plzeň"},
    {"sz.67200", "Správa železnic, Správa železniční geodézie"},
    {"sz.80100", "Správa železnic, Oddělení přípravy VRT"},
    {"sz.80106", "Správa železnic,  O6 - Odbor přípravy staveb"},
    {"sz.80107", "Správa železnic,  O7 - Odbor investiční"},
    {"sz.80113", "Správa železnic, O13 - Odbor traťového hospodářství"},
    {"sz.80115", "Správa železnic, O15 - Odbor provozuschopnosti"},
    {"sz.80122", "Správa železnic, O22 - Odbor informatiky"},
    {"sz.80125", "Správa železnic, O25 - Odbor právních činností"},
    {"sz.80126", "Správa železnic, O26 - Odbor strategie"},
    {"sz.80131", "Správa železnic, O31 - Odbor prodeje a pronájmu"},
};

const TPolozka StDok[] = {
    {"P+R", "P+R: projekt a realizace stavby"},
    {"ST", "ST: studie, záměry"},
    {"DUR", "DUR: dokumentace pro územní rozhodnutí"},
    {"DUSP", "DUSP: dokumentace pro vydání společného rozhodnutí"},
    {"DSP", "DSP: dokumentace pro stavební povolení"},
    {"DOS", "DOS: dokumentace pro ohlášení stavby"},
    {"PDPS", "PDPS: projektová dokumentace pro provádění stavby"},
    {"ZDS", "ZDS: zadávací dokumentace stavby"},
    {"RDS", "RDS: realizační dokumentace stavby"},
    {"DSPS", "DSPS: dokumentace skutečného provedení stavby"},
    {"EMH", "EMH: elaborát majetkové hranice (stará majetková zátěž)"},
};

// These codes stand in prvek.vyznam and are what the export queries select by. No foreign key ties
// the column to this list, and vyznam also takes values outside it, such as 'b' and the mark
// '-nenalezen-'.
const TPolozka Prvky[] = {
    {"11", "Trvalý zábor"},
    {"12", "Trvalý zábor bez výkupu"},
    {"21", "Dočasný zábor nad 1 rok"},
    {"22", "Dočasný zábor do 1 roku"},
    {"31", "Jiné dotčení"},
    {"41", "Vyvedení"},
    {"42", "Zbytková část parcely"},
    {"70", "VB bez rozlišení"},
    {"71", "VB v trvalém záboru"},
    {"72", "VB mimo trvalý zábor"},
    {"80", "Ochranné pásmo"},
    {"90", "Lokalita"},
};

// Looked up by zdrojObsahOchrana, which compares the id with the text stored under 'ochranaKod' in
// obsah_text.
const TPolozka Ochrana[] = {
    {"1", "ochrana přírody a krajiny"},
    {"2", "památková ochrana"},
    {"3", "ochr.přír.léč.láz., přír.léčiv.zdroje a zdroje min.vody"},
    {"4", "ochrana nerostného bohatství"},
    {"5", "ochrana značky geodetického bodu"},
    {"7", "ochrana vodního díla"},
    {"8", "ochranné pásmo vodního zdroje I. stupně"},
    {"9", "ochranné pásmo vodního zdroje II. stupně"},
    {"26", "pozemek určený k plnění funkcí lesa"},
    {"27", "zemědělský půdní fond"},
    {"36", "pozemek určený k plnění funkcí lesa - dočasně odňato"},
    {"37", "zemědělský půdní fond - dočasně odňato"},
    {"101", "ochr.pásmo dálnice"},
    {"102", "ochr.pásmo silnice I. třídy"},
    {"103", "ochr.pásmo silnice II., III. třídy"},
    {"104", "ochr.pásmo místní komunikace"},
    {"151", "ochr.pásmo dráhy"},
    {"152", "ochr.pásmo dráhy tramvajové, trolejbus., lanové, speciální"},
    {"201", "zóna indukovaných účinků podzemní stavby"},
    {"202", "ochr.pásmo leteckých staveb"},
    {"203", "ochr.pásmo zařízení elektrizační soustavy"},
    {"204", "ochr.pásmo plynárenských zařízení"},
    {"205", "ochr.pásmo zařízení pro výrobu nebo rozvod tepelné energie"},
    {"206", "ochr.pásmo elektronických komunikací"},
    {"207", "ochr.pásmo potrubí pro pohonné látky a ropu"},
    {"208", "ochr.pásmo vodovodních řadů a kanalizačních stok"},
    {"209", "ochr.pásmo podle lesního zákona (nezaměňovat s PUPFL)"},
    {"210", "ochr.pásmo podle zákona o pohřebnictví"},
    {"211", "ochr.pásmo podle zákona o zajišťování obrany ČR"},
    {"300", "ochr.pásmo pro jiné"},
};

// Looked up by zdrojSubjekt through subjekt.typ, a text column; pridatSubjekt lets nothing but
// whole numbers or null into it.
const TPolozka SubjTyp[] = {
    {"1", "investor"},
    {"2", "ČR, organizační složky státu"},
    {"3", "kraj, krajské organizace"},
    {"4", "obec, městys, město"},
    {"5", "PO (právnická osoba)"},
    {"6", "FO (fyzická osoba)"},
    {"7", "ostatní, není nabyvatelem"},
};

// Pairs a table with its rows. The span points at the static arrays above and copies nothing.
struct TCiselnik {
    const char* Tabulka;
    std::span<const TPolozka> Polozky;
};
const TCiselnik Ciselniky[] = {{"cis_orgjedn", OrgJedn},
                               {"cis_stdok", StDok},
                               {"cis_prvek", Prvky},
                               {"cis_ochrana", Ochrana},
                               {"cis_subjtyp", SubjTyp}};

// The four attributes that link an element to a building object or a subject, stored as numbers.
bool JeVazba(std::string_view atribut) {
    // Decides between obsah_int and obsah_text. A link attribute left out here would be stored as
    // text, where the counts of zdrojPrvek and the subject sources, which read obsah_int, do not
    // look.
    return atribut == "objektId" || atribut == "nabyvatelSubjektId" || atribut == "investorSubjektId" ||
           atribut == "opravnenySubjektId";
}

// How a value is bound to a column: as the column's type, as Jet converted a parameter.
enum class TTyp : uint8_t { Text, Int, Real };

// A number of the text with a decimal point or comma; false for anything else.
bool RealneCislo(std::string_view text, double& out) {
    // Works on a trimmed copy in which commas become points: "12,5" gives 12.5. A text with both,
    // such as "1,234.5", turns into "1.234.5" and is refused, since the parse stops at the second
    // point. The result does not depend on the locale.
    std::string t = TrimBlanks(text);
    for (char& c : t)
        if (c == ',')
            c = '.';
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+')
        ++b;
    const auto [p, ec] = std::from_chars(b, e, out);
    return b != e && ec == std::errc() && p == e;
}

// Null is bound as null whatever the column type. For a number column a double, a text and the
// remaining alternatives each take their own path below; a text that is no number throws
// EConvertError before the statement has run.
void Bind(TDbStatement& s, int i, const TVfzeHodnota& v, TTyp typ) {
    if (JeNull(v)) {
        s.BindNull(i);
        return;
    }
    if (typ == TTyp::Text) {
        // Numbers too go into text columns as text, so that later comparisons with text ids match.
        s.BindText(i, TextHodnoty(v));
        return;
    }
    // A whole-number column gets the rounded value. In the default rounding mode a tie goes to the
    // even neighbour: 2.5 is stored as 2 and 3.5 as 4.
    if (const auto* d = std::get_if<double>(&v)) {
        if (typ == TTyp::Real)
            s.BindDouble(i, *d);
        else
            s.BindInt64(i, int64_t(std::nearbyint(*d)));
        return;
    }
    if (const auto* t = std::get_if<std::string>(&v)) {
        // The whole-number parse comes first, so that a long integer is not passed through a
        // double and keeps its last digits. Only then are a decimal point or comma tried: "12,5"
        // is bound as 12.5 to a real column and as 12 to a whole-number one. Empty text fails both
        // parses and throws, which is why callers turn it into null beforehand.
        int64_t n = 0;
        double r = 0;
        if (CeleCislo(*t, n))
            s.BindInt64(i, n);
        else if (!RealneCislo(*t, r))
            throw ChybaPrevodu(*t);
        else if (typ == TTyp::Real)
            s.BindDouble(i, r);
        else
            s.BindInt64(i, int64_t(std::nearbyint(r)));
        return;
    }
    int64_t n = 0;
    // The remaining alternatives go through their text. A bool whose text is not a number is bound
    // as 1 or 0; anything else without a numeric text throws.
    if (!CeleCislo(TextHodnoty(v), n)) {
        if (std::holds_alternative<bool>(v))
            n = std::get<bool>(v) ? 1 : 0;
        else
            throw ChybaPrevodu(TextHodnoty(v));
    }
    s.BindInt64(i, n);
}

// Runs a statement that returns nothing and makes it ready for the next values.
void Spustit(TDbStatement& s) {
    // The reset sits in a destructor so that it also happens when Step throws. SQLite refuses new
    // values on a statement that has been stepped and not reset, so without it one failed insert
    // would spoil the next.
    struct TReset {
        TDbStatement& S;
        ~TReset() { S.Reset(); }
    } reset{s};
    while (s.Step()) {
    }
}

// The first column of the first row as a number; 0 without a row or for null.
int64_t PrvniCislo(TDbStatement& s) {
    // The value is read before the destructor resets the statement, after which the column would
    // be gone. MAX over an empty table returns one row with null, which becomes 0 here; the id
    // methods rely on that to start at 1.
    struct TReset {
        TDbStatement& S;
        ~TReset() { S.Reset(); }
    } reset{s};
    return s.Step() && !s.ColumnNull(0) ? s.ColumnInt64(0) : 0;
}

enum class TDruhSouboru : uint8_t { Sqlite, Jet, Jiny };

// By the first bytes: SQLite's header, or the Jet or ACE signature at byte 4.
TDruhSouboru DruhSouboru(const std::string& file) {
    // Twenty bytes cover both tests: 16 for SQLite, and bytes 4 to 18 for the two Access
    // signatures of 15 characters. The view is cut to the bytes really read, so a short file
    // cannot match through the zeros of the buffer. An empty or unreadable file ends as Jiny,
    // which otevrit refuses.
    char head[20] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    const std::string_view h(head, size_t(in.gcount()));
    if (h.size() >= 16 && h.substr(0, 16) == std::string_view("SQLite format 3\0", 16))
        return TDruhSouboru::Sqlite;
    if (h.size() >= 19 && (h.substr(4, 15) == "Standard Jet DB" || h.substr(4, 15) == "Standard ACE DB"))
        return TDruhSouboru::Jet;
    return TDruhSouboru::Jiny;
}

// The schema and the code lists on an empty connection.
void NaplnitNovou(TDbConnection& db, const std::vector<std::string>& ddl) {
    // The statements run in the given order, because an index needs its table. The code lists
    // follow, as their tables must exist by then. No transaction is opened here: both callers hold
    // one, so a failure leaves no half-filled database.
    for (const std::string& s : ddl)
        db.Exec(s);
    for (const TCiselnik& c : Ciselniky) {
        // Prepared once for a list and run again for each row; the table name is part of the text
        // because a name cannot be a parameter.
        TDbStatement s =
            db.Prepare("INSERT INTO [" + std::string(c.Tabulka) + "] (id, popis) VALUES (:id, :popis)");
        for (const TPolozka& p : c.Polozky) {
            s.BindText(1, p.Id);
            s.BindText(2, p.Popis);
            Spustit(s);
        }
    }
}

// A query over the connection with its text, not opened.
void Zdroj(TDbQuery& q, TDbConnection* db, std::string sql) {
    // Closed first, so that an open result does not outlive the connection and text it came from.
    // Opening is left to the user of the query.
    q.Close();
    q.Connection = db;
    q.SQL = std::move(sql);
}

} // namespace

// Copies one Access table into its counterpart. Columns are matched by name, not position: one
// found on a single side is left out, and in the new row it falls back to the column's default,
// null. The caller supplies the transaction.
void vfze::PrevestTabulku(platform::TMdbFile& mdb, const std::string& mdbName, TDbConnection& db,
                          const std::string& tabulka) {
    platform::TDataSet data;
    mdb.ReadTable(mdbName, data);
    const std::vector<std::string> nase = db.Columns(tabulka);
    // Each pair holds the field index in the Access data and the column name in the new table. The
    // column list, the placeholders and the binding below all follow the order of this vector.
    std::vector<std::pair<int32_t, std::string>> spolecne;
    for (int32_t i = 0; i < data.FieldCount(); ++i)
        for (const std::string& c : nase)
            if (platform::SameTextUtf8(c, data.Field(i).Name))
                spolecne.emplace_back(i, c);
    // Leaves before the DELETE, so a table without a common column keeps the rows it was created
    // with.
    if (spolecne.empty())
        return;
    // The code lists were filled by NaplnitNovou; without emptying them the copied rows would
    // collide with the same primary keys.
    db.Exec("DELETE FROM " + platform::QuoteDbName(tabulka));
    // Two common columns give two quoted names and the placeholders "?, ?".
    std::string sloupce, hodnoty;
    for (const auto& [i, c] : spolecne) {
        sloupce += (sloupce.empty() ? "" : ", ") + platform::QuoteDbName(c);
        hodnoty += hodnoty.empty() ? "?" : ", ?";
    }
    TDbStatement s = db.Prepare("INSERT INTO " + platform::QuoteDbName(tabulka) + " (" + sloupce +
                                ") VALUES (" + hodnoty + ")");
    for (int32_t r = 0; r < data.RecordCount(); ++r) {
        // Parameters are numbered from 1. The values go through the platform's Bind, without the
        // TTyp conversions used elsewhere here.
        int n = 1;
        for (const auto& [i, c] : spolecne)
            platform::Bind(s, n++, data.Value(r, i));
        Spustit(s);
    }
}

// This source reads the overview of cadastral areas, not the drawing's database. The connection is
// fetched at each opening, which is why VytvoritZdroje gives it none, and without one the opening
// throws instead of running a query on nothing.
void TZdrojKatuze::Open() {
    Connection = PrehledKU().Db();
    if (!Connection)
        throw EDbError("Přehled katastrálních území nemá otevřenou tabulku");
    TDbQuery::Open();
}

std::vector<std::string> VfzeDdl() {
    return {std::begin(Ddl), std::end(Ddl)};
}

// The database name is the drawing's with its extension replaced: "stavba.xyz" leads to
// "stavba.vfze_a". Opening happens here, so an unusable file shows as an exception from the
// constructor, and no half-open object exists.
TVfzeA::TVfzeA(const std::string& celeJmenoVykresu, TOkoli okoli)
    : jmenoVykresu(celeJmenoVykresu), jmenoMdb(platform::ChangeFileExt(celeJmenoVykresu, ".vfze_a")),
      FOkoli(std::move(okoli)) {
    assert(FOkoli.AddPrn && "the protocol of a failed plan insert goes somewhere");
    otevrit();
}

TVfzeA::~TVfzeA() {
    // An exception must not leave a destructor. A caller who has to know whether the commit worked
    // calls zavrit himself; afterwards FDb and FDavka are empty and the call here has nothing left
    // to commit.
    try {
        zavrit();
    } catch (const std::exception&) {
        // A run's commit that fails here leaves the file as it was before the run.
    }
}

// Starts a run whose changes are committed together by zavrit. A second call keeps the transaction
// already open, so calls need no counting.
void TVfzeA::zacitDavku() {
    if (!FDavka)
        FDavka = std::make_unique<TDbTransaction>(*FDb);
}

// The database is built under the name handed to the callback. Schema and lists go in one
// transaction, and the connection is closed when the callback ends, before the finished file is
// used. The transaction is declared after the connection and so is destroyed before it.
void TVfzeA::Vytvorit(const std::string& jmenoMdb, const std::vector<std::string>& ddl) {
    platform::WriteDbFileAtomic(jmenoMdb, [&](const std::string& novy) {
        TDbConnection db(novy, TDbConnection::TOpen::Create);
        TDbTransaction t(db);
        NaplnitNovou(db, ddl);
        t.Commit();
    });
}

// An Access file of an earlier installation: its rows go into a new database of the name, the file itself
// is kept beside it with ".mdb" appended and never written to. A kept file of other bytes is never
// replaced; one of the same bytes is what a conversion that did not end left, and the conversion goes on.
void TVfzeA::Prevest() {
    // The cheap test comes first: when both names lead to the same file, its contents need not be
    // read. Otherwise the two are compared whole, and a difference stops the conversion before
    // anything is changed.
    const std::string zaloha = jmenoMdb + ".mdb";
    if (platform::FileExists(zaloha) && !platform::SameFile(jmenoMdb, zaloha) &&
        platform::ReadWholeFile(zaloha) != platform::ReadWholeFile(jmenoMdb))
        throw EDbError(
            platform::Format("Databázi %s nelze převést: soubor %s již existuje", {jmenoMdb, zaloha}));
    // Opened and listed before the backup is made, so that an Access file that cannot be read
    // fails while the disk is still untouched.
    platform::TMdbFile mdb(jmenoMdb);
    const std::vector<std::string> access = mdb.TableNames();
    platform::KeepBackupOf(jmenoMdb, zaloha);
    platform::WriteDbFileAtomic(jmenoMdb, [&](const std::string& novy) {
        TDbConnection db(novy, TDbConnection::TOpen::Create);
        TDbTransaction t(db);
        NaplnitNovou(db, VfzeDdl());
        // Goes by the tables of the new schema: one that exists only in the Access file is not
        // carried over, and one missing there keeps its created state, such as a filled code list.
        // Foreign keys are switched on later, in otevrit on another connection; enforced here,
        // they would make the order of the tables matter, since a row of obsah_int needs its
        // prvek.
        for (const std::string& nase : db.Tables())
            for (const std::string& a : access)
                if (platform::SameTextUtf8(nase, a))
                    PrevestTabulku(mdb, a, db, nase);
        t.Commit();
    });
}

// Brings the file to the current form first and makes everything that depends on a connection
// afterwards. The order of the last calls matters: columns are added before statements and sources
// are prepared, and the counters are read last, from the final content.
void TVfzeA::otevrit() {
    if (!platform::FileExists(jmenoMdb)) {
        // The caller's own schema applies to a new file alone; a conversion uses the built-in one.
        Vytvorit(jmenoMdb, FOkoli.Ddl.empty() ? VfzeDdl() : FOkoli.Ddl);
        status = vfzeNova;
    } else {
        switch (DruhSouboru(jmenoMdb)) {
        case TDruhSouboru::Sqlite:
            break;
        case TDruhSouboru::Jet:
            Prevest();
            break;
        case TDruhSouboru::Jiny:
            throw EDbError(platform::Format(CiziSoubor, {jmenoMdb}));
        }
        // A converted Access file counts as existing too, since it brings its own rows.
        status = vfzeStavajici;
    }
    // Opened only now, when the connections used to create or convert the file are closed.
    FDb = std::make_unique<TDbConnection>(jmenoMdb, TDbConnection::TOpen::ReadWrite);
    // A database of another program is left as it is.
    if (FDb->Columns("prvek").empty()) {
        // The SQLite header alone does not tell whose database it is, so the presence of the table
        // prvek decides. The connection is released before the exception, and nothing has been
        // written up to here.
        FDb.reset();
        throw EDbError(platform::Format(CiziSoubor, {jmenoMdb}));
    }
    FDb->Exec("PRAGMA foreign_keys=ON");
    if (status == vfzeStavajici)
        RozsiritPrvek();
    Pripravit();
    VytvoritZdroje();
    NastavitCitace();
}

// A file of an older version lacks the reserved columns at the end of prvek. SQLite adds one column per
// statement: both statements run as one transaction.
void TVfzeA::RozsiritPrvek() {
    // Goes by the number of columns: 12 stand before the reserved ones. With 12 both are added,
    // with 13 only v2, and with 14 or more nothing happens and no transaction is opened. A further
    // column in prvek would need these limits changed.
    const size_t n = FDb->Columns("prvek").size();
    std::string sql;
    if (n < 13)
        sql += "ALTER TABLE [prvek] ADD COLUMN [v1] DOUBLE; ";
    if (n < 14)
        sql += "ALTER TABLE [prvek] ADD COLUMN [v2] VARCHAR(255); ";
    if (sql.empty())
        return;
    TDbTransaction t(*FDb);
    FDb->Exec(sql);
    t.Commit();
}

// Prepares the statements that are run again and again; they live until zavrit. Their values are
// bound by position, a named parameter taking its number from the order of first appearance.
// Reordering a text here therefore means changing the numbers in the method that binds it.
void TVfzeA::Pripravit() {
    TDbConnection& d = *FDb;
    dotaz0 = d.Prepare("SELECT COUNT(*) FROM [prvek] WHERE id_vyk=:id_vyk");
    dotaz = d.Prepare(
        "INSERT INTO [prvek] (id_vyk, id_vfze, vyznam, vymera, delka, usek, ozn, stav, pozn, par, "
        "gp_par, gp_info)\nVALUES (:id_vyk, :id_vfze, :vyznam, :vymera, :delka, :usek, :ozn, :stav, "
        ":pozn, :par, :gp_par, :gp_info)");
    dotaz1 = d.Prepare("UPDATE [prvek] SET vyznam=:vyznam, vymera=:vymera, par=:par, gp_par=:gp_par WHERE "
                       "id_vyk=:id_vyk");
    // No column list is given, so the values follow the column order of the table: id, id_vyk,
    // atribut, hodnota. The same holds for obsah_text below.
    dotaz2 = d.Prepare("INSERT INTO [obsah_int] VALUES (:id, :id_vyk, :atribut, :hodnota)");
    dotaz21 = d.Prepare("SELECT COUNT(*) FROM [obsah_int] WHERE id_vyk=:id_vyk AND atribut=:atribut AND "
                        "hodnota=:hodnota");
    dotaz3 = d.Prepare("INSERT INTO [obsah_text] VALUES (:id, :id_vyk, :atribut, :hodnota)");
    dotaz31 = d.Prepare("SELECT COUNT(*) FROM [obsah_text] WHERE id_vyk=:id_vyk AND atribut=:atribut AND "
                        "hodnota=:hodnota");
    dPridatSubjekt =
        d.Prepare("INSERT INTO [subjekt] (id, nazev, ico, typ) VALUES (:id, :nazev, :ico, :typ)");
    // Reads the number and the name, not a count, so that pridatSo can tell a changed building
    // object from an unchanged one.
    dPocetSo = d.Prepare("SELECT cislo, nazev FROM [so] WHERE id=:id");
    // The id stands last in the text and is therefore parameter 3, unlike in the insert.
    dUpravaSo = d.Prepare("UPDATE [so] SET cislo=:cislo, nazev=:nazev WHERE id=:id");
    dPridatSo = d.Prepare("INSERT INTO [so] (id, cislo, nazev, id_vyk, usek, priorita) VALUES (:id, :cislo, "
                          ":nazev, :id_vyk, :usek, :priorita)");
    dPridatSoAtr = d.Prepare(
        "INSERT INTO [so_atr] (id, soid, atribut, hodnota) VALUES (:id, :soid, :atribut, :hodnota)");
    dJeSoAtribut = d.Prepare("SELECT COUNT(*) FROM [so_atr] WHERE soid=:soid AND atribut=:atribut AND "
                             "hodnota=:hodnota");
    dPridatHlAtr = d.Prepare("INSERT INTO [komunikace] (hodnota) VALUES (:hodnota)");
    dPridatUsek = d.Prepare("INSERT INTO [usek] (id, cislo, nazev) VALUES (:id, :cislo, :nazev)");
    dPridatParcelu =
        d.Prepare("INSERT INTO [parcela] (id, ku_kod, ku_puv, ku_nazev, vymera,\n"
                  "druh_cis, cis_kmen, cis_pod, cis_dil, typ_ev, typ_ze, analog, popis)\n"
                  "VALUES (:h1, :h2, :h3, :h4, :h5, :h6, :h7, :h8, :h9, :h10, :h11, :h12, :h13)");
    // Checked before the insert, so that a repeated parcel ends in a plain false and not in a key
    // violation.
    dPridatParcelu1 = d.Prepare("SELECT COUNT(*) FROM [parcela] WHERE id=:id");
    dPridatGp = d.Prepare("INSERT INTO [gp] (id, cislo, ku_kod, ku_nazev, ucel,\n"
                          "vyhotovitel, overovatel, overeni, potvrzeni, pgp)\n"
                          "VALUES (:h1, :h2, :h3, :h4, :h5, :h6, :h7, :h8, :h9, :h10)");
    dPridatGp1 = d.Prepare("SELECT COUNT(*) FROM [gp] WHERE id=:id");
    dPridatGpPar = d.Prepare("INSERT INTO [gp_par] (id, id_gp, ku_kod, druh, vyuziti,\n"
                             "vymera, druh_cis, cis_kmen, cis_pod, id_vyk, popis)\n"
                             "VALUES (:h1, :h2, :h3, :h4, :h5, :h6, :h7, :h8, :h9, :id_vyk, :popis)");
    // The sub-number is compared with IS, which treats two nulls as equal; with "=" a parcel
    // without a sub-number would not be found and would be added again. The other three columns
    // use "=", so a null there finds nothing.
    dPridatGpPar1 = d.Prepare("SELECT id FROM [gp_par]\nWHERE ku_kod=:ku_kod AND druh_cis=:druh_cis\n"
                              " AND cis_kmen=:cis_kmen AND cis_pod IS :cis_pod");
    dPridatGpPepv = d.Prepare("INSERT INTO [gp_pepv] (id, id_gp_par, id_par, dil, vymera)\n"
                              "VALUES (:h1, :h2, :h3, :h4, :h5)");
    // Two texts serve one question, because "=" finds no null: this one takes three values, the
    // next one takes two and looks for a link without a part number. pridatGpPepv's choice depends
    // on whether h4 is null.
    dPridatGpPepv1 =
        d.Prepare("SELECT COUNT(*) FROM [gp_pepv]\nWHERE id_gp_par=:id_gp_par AND id_par=:id_par\n"
                  " AND dil=:dil");
    dPridatGpPepv2 =
        d.Prepare("SELECT COUNT(*) FROM [gp_pepv]\nWHERE id_gp_par=:id_gp_par AND id_par=:id_par\n"
                  " AND dil IS NULL");
    dHledPrvek = d.Prepare("SELECT * FROM [prvek] WHERE id_vyk=:id_vyk");
    dHledSo = d.Prepare("SELECT * FROM [so] WHERE id_vyk=:id_vyk");
    dHledParc = d.Prepare("SELECT * FROM [parcela] WHERE analog=:analog");
    dHledParc2 = d.Prepare("SELECT * FROM [parcela] WHERE id=:id");
    dHledGpParc = d.Prepare("SELECT * FROM [gp_par] WHERE id_vyk=:id_vyk");
    // Adds the number of the plan to the parcel's own columns; it is null when no plan has the id.
    dHledGpParc2 =
        d.Prepare("SELECT *,\n(SELECT cislo FROM [gp] WHERE id=gpp.id_gp) AS cis_gp\nFROM [gp_par] AS "
                  "gpp WHERE id=:id");
}

// Jet's double-quoted literals are SQLite's single-quoted ones, and its "&" (which reads null as empty
// text) is "||" over ifnull.
void TVfzeA::VytvoritZdroje() {
    // Sets up the sources without opening them. Names and counts come from subqueries rather than
    // joins, so a row appears once however many links it has, and a missing partner gives null
    // instead of dropping the row.
    TDbConnection* d = FDb.get();
    // The rows of a table of subject links with one attribute, each with the subject's name.
    const auto subjekty = [](const char* tabulka, const char* alias, const char* atribut, const char* jmeno) {
        // For so_atr, "soi", investorSubjektId and "sub_nazev" this yields the investor rows of
        // so_atr, each with sub_nazev read from subjekt by soi.hodnota and ordered by hodnota.
        return std::string("SELECT *,\n(SELECT nazev FROM subjekt WHERE id=") + alias + ".hodnota) AS " +
               jmeno + "\nFROM [" + tabulka + "] AS " + alias + " WHERE atribut = '" + atribut +
               "' ORDER BY hodnota";
    };
    Zdroj(zdrojOrgJednotka, d, "SELECT * FROM [cis_orgjedn]");
    Zdroj(zdrojStupenDokumentace, d, "SELECT * FROM [cis_stdok]");
    Zdroj(zdrojTypPrvku, d, "SELECT * FROM [cis_prvek]");
    Zdroj(zdrojOchrana, d, "SELECT * FROM [cis_ochrana]");
    Zdroj(zdrojSubjTyp, d, "SELECT * FROM [cis_subjtyp]");
    Zdroj(zdrojSubjekt, d,
          "SELECT id, nazev, ico, typ,\n"
          "(SELECT COUNT(*) FROM [so_atr] WHERE atribut='nabyvatelSubjektId' AND hodnota=su.id) AS nab_so,\n"
          "(SELECT COUNT(*) FROM [so_atr] WHERE atribut='investorSubjektId' AND hodnota=su.id) AS inv_so,\n"
          "(SELECT popis FROM [cis_subjtyp] WHERE ID=su.typ) AS typ_popis\n"
          "FROM [subjekt] AS su ORDER BY nazev");
    // cis_naz joins number and name, "101" and "Most" giving "101 - Most". The ifnull is needed
    // because "||" with a null makes the whole result null.
    Zdroj(zdrojSo, d,
          "SELECT id, cislo, nazev, id_vyk, usek, priorita,\n"
          "(SELECT COUNT(*) FROM [so_atr] WHERE soid=so.id AND atribut='nabyvatelSubjektId') AS nab,\n"
          "(SELECT COUNT(*) FROM [so_atr] WHERE soid=so.id AND atribut='investorSubjektId') AS inv,\n"
          "(SELECT cislo FROM [usek] WHERE ID=so.usek) AS usek_cis,\n"
          "(ifnull(cislo, '') || ' - ' || ifnull(nazev, '')) AS cis_naz\n"
          "FROM [so] ORDER BY cislo");
    // The header is one row with id 1, the id that pridatHlavicku writes and upravitHl changes.
    Zdroj(zdrojHl, d, "SELECT * FROM [hlavicka] WHERE id=1");
    Zdroj(zdrojHlKomuni, d, "SELECT * FROM [komunikace]");
    Zdroj(zdrojHlEtapa, d,
          "SELECT *, (ifnull(cislo, '') || ' - ' || ifnull(nazev, '')) AS cis_naz FROM [usek]");
    // The four counts tell how many links an element has. nab adds up two attributes,
    // nabyvatelSubjektId and opravnenySubjektId; ochr reads obsah_text, because ochranaKod is not
    // among the attributes of JeVazba.
    Zdroj(
        zdrojPrvek, d,
        "SELECT *,\n"
        "(SELECT popis FROM [cis_prvek] WHERE id=prv.vyznam) AS nazev,\n"
        "(SELECT cislo FROM [usek] WHERE ID=prv.usek) AS usek_cis,\n"
        "(SELECT popis FROM [parcela] WHERE ID=prv.par) AS par_naz,\n"
        "(SELECT popis FROM [gp_par] WHERE ID=prv.gp_par) AS gpp_naz,\n"
        "(SELECT cislo FROM [gp] WHERE ID=prv.gp_info) AS gpi_naz,\n"
        "(SELECT COUNT(*) FROM [obsah_int] WHERE id_vyk=prv.id_vyk AND (atribut='nabyvatelSubjektId' OR "
        "atribut='opravnenySubjektId')) AS nab,\n"
        "(SELECT COUNT(*) FROM [obsah_int] WHERE id_vyk=prv.id_vyk AND atribut='investorSubjektId') AS inv,\n"
        "(SELECT COUNT(*) FROM [obsah_int] WHERE id_vyk=prv.id_vyk AND atribut='objektId') AS so,\n"
        "(SELECT COUNT(*) FROM [obsah_text] WHERE id_vyk=prv.id_vyk AND atribut='ochranaKod') AS ochr\n"
        "FROM [prvek] AS prv");
    // The excluded names have sources of their own below. They are also the only ones
    // zapsatAtribut puts into obsah_int, so what shows here came in another way, for example from
    // a converted file.
    Zdroj(zdrojObsahInt, d,
          "SELECT * FROM [obsah_int] WHERE\n"
          "atribut NOT IN ('nabyvatelSubjektId', 'opravnenySubjektId', 'investorSubjektId', 'objektId')\n"
          "ORDER BY atribut, hodnota");
    Zdroj(zdrojObsahText, d,
          "SELECT * FROM [obsah_text] WHERE\natribut NOT IN ('ochranaKod')\nORDER BY atribut, hodnota");
    // Ordered by hodnota, the id of the building object, and not by the number shown.
    Zdroj(zdrojObsahSo, d,
          "SELECT *,\n(SELECT cislo FROM so WHERE id=stob.hodnota) AS cislo,\n"
          "(SELECT nazev FROM so WHERE id=stob.hodnota) AS nazev\n"
          "FROM [obsah_int] AS stob WHERE atribut = 'objektId' ORDER BY hodnota");
    Zdroj(zdrojObsahNabyvatel, d, subjekty("obsah_int", "nab", "nabyvatelSubjektId", "nazev"));
    Zdroj(zdrojObsahOpravneny, d, subjekty("obsah_int", "opr", "opravnenySubjektId", "nazev"));
    Zdroj(zdrojObsahInvestor, d, subjekty("obsah_int", "inv", "investorSubjektId", "nazev"));
    Zdroj(zdrojObsahOchrana, d,
          "SELECT *,\n(SELECT popis FROM cis_ochrana WHERE id=ob.hodnota) AS popis\n"
          "FROM [obsah_text] AS ob WHERE atribut = 'ochranaKod' ORDER BY hodnota");
    Zdroj(zdrojPar, d,
          "SELECT *,\n(ifnull(typ_ev, '') || ' ' || ifnull(typ_ze, '')) AS ev_spoj\nFROM [parcela]");
    // Counts the plan's parcels and the elements that refer to it through gp_info.
    Zdroj(zdrojGp, d,
          "SELECT *,\n (SELECT nazev FROM subjekt WHERE id=gp.vyhotovitel) AS vyh_naz,\n"
          " (SELECT COUNT(*) FROM gp_par WHERE id_gp=gp.id) AS poc_par,\n"
          " (SELECT COUNT(*) FROM prvek WHERE gp_info=gp.id) AS poc_bre\nFROM [gp]");
    Zdroj(zdrojGp2, d, "SELECT id, cislo FROM [gp]");
    Zdroj(zdrojGpPar, d, "SELECT * FROM [gp_par]");
    Zdroj(zdrojPepv, d,
          "SELECT *, (SELECT popis FROM parcela WHERE id=pepv.id_par) AS dos_pop FROM [gp_pepv] AS pepv");
    Zdroj(zdrojSoNabyvatel, d, subjekty("so_atr", "son", "nabyvatelSubjektId", "sub_nazev"));
    Zdroj(zdrojSoInvestor, d, subjekty("so_atr", "soi", "investorSubjektId", "sub_nazev"));
    // The connection stays empty until TZdrojKatuze::Open fetches the one of the overview.
    Zdroj(zdrojKatuze, nullptr, "SELECT Kod, Nazev FROM KATUZE ORDER BY Nazev");
}

void TVfzeA::NastavitCitace() {
    // These three counters hold the next free id and are raised after use; an empty table gives 0
    // + 1 = 1. Reading them once spares a MAX query for each attribute, but rows added past these
    // methods would not be noticed.
    maxIdAtr1 = Cislo("SELECT Max(ID) FROM [obsah_int]") + 1;
    maxIdAtr2 = Cislo("SELECT Max(ID) FROM [obsah_text]") + 1;
    maxIdSoAtr = Cislo("SELECT Max(ID) FROM [so_atr]") + 1;
    // Generated GP-parcel ids go down from the lowest stored, link ids up from the highest, so that a
    // database opened again never hands out an id it holds.
    minIdGpPar = std::min(0, Cislo("SELECT MIN(id) FROM [gp_par]"));
    // The last two counters hold the last id used, not the next one. With stored parcel ids 5 and
    // 9 the lower one starts at 0 and the first generated id is -1; with a stored -3 it is -4.
    // With a highest link id of 7 the next link gets 8.
    maxIdGpPEPV = std::max(0, Cislo("SELECT MAX(id) FROM [gp_pepv]"));
}

// Used by zavrit to detach the sources. A new source has to be listed here, or it would keep a
// pointer to a connection that is gone.
std::vector<TDbQuery*> TVfzeA::Zdroje() {
    return {&zdrojOrgJednotka,
            &zdrojStupenDokumentace,
            &zdrojTypPrvku,
            &zdrojOchrana,
            &zdrojSubjTyp,
            &zdrojSubjekt,
            &zdrojSo,
            &zdrojHl,
            &zdrojHlKomuni,
            &zdrojHlEtapa,
            &zdrojPrvek,
            &zdrojObsahInt,
            &zdrojObsahText,
            &zdrojObsahSo,
            &zdrojObsahNabyvatel,
            &zdrojObsahOpravneny,
            &zdrojObsahInvestor,
            &zdrojObsahOchrana,
            &zdrojPar,
            &zdrojGp,
            &zdrojGp2,
            &zdrojGpPar,
            &zdrojPepv,
            &zdrojSoNabyvatel,
            &zdrojSoInvestor,
            &zdrojKatuze};
}

// The counterpart for prepared statements. One left out would still belong to the connection when
// zavrit gives it up, and SQLite does not fully close a connection with live statements.
std::vector<TDbStatement*> TVfzeA::Prikazy() {
    return {&dotaz0,         &dotaz,           &dotaz1,         &dotaz2,         &dotaz21,
            &dotaz3,         &dotaz31,         &dPridatSubjekt, &dPocetSo,       &dUpravaSo,
            &dPridatSo,      &dPridatSoAtr,    &dJeSoAtribut,   &dPridatHlAtr,   &dPridatUsek,
            &dPridatParcelu, &dPridatParcelu1, &dPridatGp,      &dPridatGp1,     &dPridatGpPar,
            &dPridatGpPar1,  &dPridatGpPepv,   &dPridatGpPepv1, &dPridatGpPepv2, &dHledPrvek,
            &dHledSo,        &dHledParc,       &dHledParc2,     &dHledGpParc,    &dHledGpParc2};
}

// The statements and views go before the connection they were made on.
void TVfzeA::zavrit() {
    for (TDbQuery* q : Zdroje()) {
        q->Close();
        q->Connection = nullptr;
    }
    // Assigning an empty statement releases the old one while its connection still exists.
    for (TDbStatement* s : Prikazy())
        *s = TDbStatement();
    // The connection goes also when the commit fails; the run's transaction is then rolled back.
    const std::unique_ptr<TDbConnection> db = std::move(FDb);
    // Declared inside the if and after db, so the transaction is destroyed first and can still
    // roll back on a living connection. Both members are already empty when Commit throws, so a
    // further zavrit does not try the commit again.
    if (const std::unique_ptr<TDbTransaction> davka = std::move(FDavka))
        davka->Commit();
}

void TVfzeA::obnovitJenZdrojeObsah() {
    // Refreshes the sources that show elements and their attributes after a change in the tables.
    // All eight are closed before the first is opened again, so old and new rows do not stand side
    // by side. Sources that were closed before are open afterwards.
    TDbQuery* const obsah[] = {&zdrojObsahInt,      &zdrojObsahText,      &zdrojPrvek,
                               &zdrojObsahSo,       &zdrojObsahNabyvatel, &zdrojObsahOpravneny,
                               &zdrojObsahInvestor, &zdrojObsahOchrana};
    for (TDbQuery* q : obsah)
        q->Close();
    for (TDbQuery* q : obsah)
        q->Open();
}

// For queries with a single number. The result is 0 when there is no row or the value is null, and
// it is narrowed to 32 bits, so ids and counts have to fit.
int32_t TVfzeA::Cislo(const std::string& sql) {
    TDbStatement s = FDb->Prepare(sql);
    return int32_t(PrvniCislo(s));
}

// The caller owns the query and opens it. It points at the connection of this object and is not
// among Zdroje, so the caller has to drop it before zavrit.
std::unique_ptr<TDbQuery> TVfzeA::Dotaz(const std::string& sql) {
    auto q = std::make_unique<TDbQuery>();
    Zdroj(*q, FDb.get(), sql);
    return q;
}

// Ids and counts

int32_t TVfzeA::noveIdVykPrvku() {
    // One above the highest stored, 1 for an empty table. The number is not reserved: two calls
    // without an insert between them return the same one, and after deleting the highest element
    // its number comes again.
    return Cislo("SELECT MAX(id_vyk) FROM [prvek]") + 1;
}

int32_t TVfzeA::noveIdSubjektu() {
    return Cislo("SELECT MAX(id) FROM [subjekt]") + 1;
}

int32_t TVfzeA::noveIdSo() {
    return Cislo("SELECT MAX(id) FROM [so]") + 1;
}

int32_t TVfzeA::noveIdVfze(const std::string& vyznam) {
    // Elements with vyznam 'b' have a number series of their own. With 'b' rows up to 4 and others
    // up to 9, asking for "b" gives 5 and asking for "11" gives 10.
    return Cislo(vyznam == "b" ? "SELECT MAX(id_vfze) FROM [prvek] WHERE vyznam = 'b'"
                               : "SELECT MAX(id_vfze) FROM [prvek] WHERE vyznam <> 'b'") +
           1;
}

int32_t TVfzeA::pocetPrvku() {
    return Cislo("SELECT COUNT(*) FROM [prvek]");
}

int32_t TVfzeA::nenalezenePrvky() {
    // Counts what smazatPrvky marked and nothing has given a new vyznam since.
    return Cislo("SELECT COUNT(*) FROM [prvek] WHERE vyznam='-nenalezen-'");
}

// Elements and their attributes

bool TVfzeA::jePrvek(const std::string& idVyk) {
    // Bound as text on purpose of the comparison: SQLite converts it for the integer column, so
    // "12" finds element 12, and a text that is no number finds nothing, where TTyp::Int would
    // throw.
    Bind(dotaz0, 1, idVyk, TTyp::Text);
    return PrvniCislo(dotaz0) > 0;
}

std::string TVfzeA::getVyznamPrvku(int32_t idVyk) {
    // Empty text stands for an element that does not exist, as the column itself refuses null.
    TDbStatement s = FDb->Prepare("SELECT vyznam FROM [prvek] WHERE id_vyk = :id_vyk");
    s.BindInt64(1, idVyk);
    return s.Step() ? s.ColumnText(0) : std::string();
}

// Returns false instead of throwing when a value cannot be converted, when the id is taken or when
// the insert fails otherwise. Only a success makes the element the current one; after false,
// zapsatAtribut would still write to the element before it, so check the result first.
bool TVfzeA::pridatPrvek(int32_t idVyk, int32_t idVfze, const std::string& vyznam, const TVfzeHodnota& vymera,
                         const TVfzeHodnota& delka, const TVfzeHodnota& usek, const TVfzeHodnota& ozn,
                         const TVfzeHodnota& stav, const TVfzeHodnota& pozn, const TVfzeHodnota& par,
                         const TVfzeHodnota& gpPar, const TVfzeHodnota& gpInfo) {
    try {
        TDbStatement& s = dotaz;
        s.BindInt64(1, idVyk);
        s.BindInt64(2, idVfze);
        s.BindText(3, vyznam);
        // The area converts with a decimal point or comma alike.
        Bind(s, 4, vymera, TTyp::Real);
        Bind(s, 5, delka, TTyp::Real);
        Bind(s, 6, usek, TTyp::Int);
        Bind(s, 7, ozn, TTyp::Text);
        Bind(s, 8, stav, TTyp::Int);
        Bind(s, 9, pozn, TTyp::Text);
        Bind(s, 10, par, TTyp::Text);
        // Empty text would throw in a number column, so here it becomes null; the other values are
        // passed on as given.
        Bind(s, 11, JePrazdnyText(gpPar) ? TVfzeHodnota() : gpPar, TTyp::Int);
        Bind(s, 12, gpInfo, TTyp::Int);
        Spustit(s);
    } catch (const std::exception&) {
        // Spustit resets after its own failures; this covers a conversion that throws in Bind,
        // before the statement was run.
        dotaz.Reset();
        return false;
    }
    FPrvek = idVyk;
    return true;
}

bool TVfzeA::pridatAtribut(int32_t idVyk, const std::string& atribut, const TVfzeHodnota& hodnota) {
    // The element stays current afterwards, so further attributes can be written with
    // zapsatAtribut alone. Its existence is not checked here; the foreign key refuses an unknown
    // id at the insert.
    FPrvek = idVyk;
    return zapsatAtribut(atribut, hodnota);
}

// Writes an attribute of the current element unless the same one is there already. The name picks
// query, insert, counter and type together: objektId with "12" goes to obsah_int as the number 12,
// ochranaKod with 27 to obsah_text as the text "27". False means nothing was written, because the
// value was empty or already stored.
bool TVfzeA::zapsatAtribut(const std::string& atribut, const TVfzeHodnota& hodnota) {
    if (JeNull(hodnota) || JePrazdnyText(hodnota))
        return false;
    const bool vazba = JeVazba(atribut);
    TDbStatement& pocet = vazba ? dotaz21 : dotaz31;
    TDbStatement& vloz = vazba ? dotaz2 : dotaz3;
    int32_t& citac = vazba ? maxIdAtr1 : maxIdAtr2;
    const TTyp typ = vazba ? TTyp::Int : TTyp::Text;
    // Without a current element null is bound. The count then finds nothing, and the insert below
    // fails on the NOT NULL column with an exception.
    Bind(pocet, 1, FPrvek ? TVfzeHodnota(*FPrvek) : TVfzeHodnota(), TTyp::Int);
    pocet.BindText(2, atribut);
    Bind(pocet, 3, hodnota, typ);
    if (PrvniCislo(pocet) != 0)
        return false;
    vloz.BindInt64(1, citac);
    Bind(vloz, 2, FPrvek ? TVfzeHodnota(*FPrvek) : TVfzeHodnota(), TTyp::Int);
    vloz.BindText(3, atribut);
    Bind(vloz, 4, hodnota, typ);
    Spustit(vloz);
    // Raised after the insert succeeded, so a failed one leaves its id for the next attribute.
    ++citac;
    return true;
}

// The four statements run as one: a renumbering is whole or not at all.
void TVfzeA::zmenaIdVyk(int32_t stareIdVyk, int32_t noveIdVyk) {
    // The order is forced by the foreign keys. The copy under the new id comes first, because
    // attributes may refer only to an existing element; they are moved next; the old row goes
    // last, since deleting it earlier would cascade to the attributes. A new id that is already
    // taken, the old one included, violates the primary key, and the transaction undoes the whole.
    TDbTransaction t(*FDb);
    const char* const prikazy[] = {
        KopiePrvku,
        "UPDATE [obsah_int]\nSET id_vyk = :nove\nWHERE id_vyk = :stare",
        "UPDATE [obsah_text]\nSET id_vyk = :nove\nWHERE id_vyk = :stare",
        "DELETE FROM [prvek]\nWHERE id_vyk = :stare",
    };
    for (const char* sql : prikazy) {
        TDbStatement s = FDb->Prepare(sql);
        // Bound by name, as the DELETE has no :nove; index 0 then means there is nothing to bind.
        if (const int i = s.ParameterIndex("nove"))
            s.BindInt64(i, noveIdVyk);
        s.BindInt64(s.ParameterIndex("stare"), stareIdVyk);
        Spustit(s);
    }
    t.Commit();
}

// Copies the row of the element but not its attributes, which stay with the old id. id_vfze is
// copied too, so both elements share it. The current element for zapsatAtribut does not change.
int32_t TVfzeA::kopieIdVyk(int32_t stareIdVyk) {
    const int32_t nove = noveIdVykPrvku();
    TDbStatement s = FDb->Prepare(KopiePrvku);
    s.BindInt64(1, nove);
    s.BindInt64(2, stareIdVyk);
    Spustit(s);
    return nove;
}

void TVfzeA::smazatIdVyk(int64_t idVyk) {
    // The attributes in obsah_int and obsah_text go with the element through ON DELETE CASCADE.
    TDbStatement s = FDb->Prepare("DELETE FROM [prvek] WHERE id_vyk = :id_vyk");
    s.BindInt64(1, idVyk);
    Spustit(s);
}

void TVfzeA::smazatPrvky() {
    // Deletes nothing: each element is marked by overwriting its vyznam, and the former value is
    // not kept. Elements found again are to be given a vyznam before trvaleSmazatPrvky removes
    // those still marked; their attributes survive in the meantime.
    FDb->Exec("UPDATE [prvek] SET vyznam='-nenalezen-'");
}

void TVfzeA::trvaleSmazatPrvky() {
    // Final, and it takes the attributes of the marked elements along by cascade.
    FDb->Exec("DELETE FROM [prvek] WHERE vyznam='-nenalezen-'");
}

std::unique_ptr<TDbQuery> TVfzeA::dotazProExportZabory() {
    // Like the three queries after it, this one is returned unopened. Marked elements do not
    // appear, because the mark has replaced their code. The codes are text, and so is the order.
    return Dotaz(
        "SELECT * FROM [prvek] WHERE vyznam IN\n('11','12','21','22','31','41','42')\nORDER BY vyznam");
}

std::unique_ptr<TDbQuery> TVfzeA::dotazProExportBremena() {
    return Dotaz("SELECT * FROM [prvek] WHERE vyznam IN\n('70','71','72')\nORDER BY vyznam");
}

std::unique_ptr<TDbQuery> TVfzeA::dotazProExportOchrPasma() {
    return Dotaz("SELECT * FROM [prvek] WHERE vyznam = '80'");
}

std::unique_ptr<TDbQuery> TVfzeA::dotazProExportLokalita() {
    return Dotaz("SELECT * FROM [prvek] WHERE vyznam = '90'");
}

// Header, sections, subjects, building objects

void TVfzeA::pridatHlavicku(bool zakladniUdaje) {
    // The header has the fixed id 1, so a second call fails on the primary key. It has to run
    // before upravitHl, whose UPDATE changes nothing when the row is missing.
    if (!zakladniUdaje) {
        FDb->Exec("INSERT INTO [hlavicka] (id) VALUES (1)");
        return;
    }
    TDbStatement s = FDb->Prepare("INSERT INTO [hlavicka] (id, verzeFormat, software, verzeZE)\n"
                                  "VALUES (1, '1.2', :software, '1')");
    s.BindText(1, "LYX " + FOkoli.Verze);
    Spustit(s);
}

// A column name cannot be bound as a parameter, so it is taken from the table's own list after an
// exact match, case included. "id" is refused, because the row is found by id 1. An unknown name
// throws instead of being ignored.
void TVfzeA::upravitHl(const std::string& atribut, const std::string& hodnota) {
    std::string sloupec;
    for (const std::string& c : FDb->Columns("hlavicka"))
        if (c == atribut && c != "id")
            sloupec = c;
    if (sloupec.empty())
        throw EDbError(platform::Format("Hlavička nemá sloupec %s", {atribut}));
    TDbStatement s =
        FDb->Prepare("UPDATE [hlavicka] SET " + platform::QuoteDbName(sloupec) + "=:hodnota WHERE id=1");
    // These two columns hold dates: the value is converted to local time first, and one that
    // cannot be converted throws before anything is written.
    if (sloupec == "platnostExportu" || sloupec == "platnostDatKN") {
        const std::optional<std::string> datum = IsoNaMistniCas(hodnota);
        if (!datum)
            throw platform::EConvertError(platform::Format("'%s' není platné datum", {hodnota}));
        s.BindText(1, *datum);
    } else {
        s.BindText(1, hodnota);
    }
    Spustit(s);
}

void TVfzeA::pridatHlAtribut(const std::string& hodnota) {
    // The table has no key, so the same value given twice is stored twice.
    dPridatHlAtr.BindText(1, hodnota);
    Spustit(dPridatHlAtr);
}

int32_t TVfzeA::pridatVychoziUsek() {
    // The section with the highest id serves as the default; a new one with id 1 is made only when
    // the table is empty. Repeated calls therefore add nothing.
    TDbStatement s = FDb->Prepare("SELECT id FROM [usek] ORDER BY id DESC");
    if (s.Step())
        return int32_t(s.ColumnInt64(0));
    FDb->Exec("INSERT INTO [usek] (id, cislo, nazev) VALUES (1, 1, 'Výchozí etapa')");
    return 1;
}

// Nothing is checked beforehand: a taken id or a null number or name throws. A null id is filled
// in by SQLite, as the column is an integer primary key.
void TVfzeA::pridatUsek(const TVfzeHodnota& id, const TVfzeHodnota& cislo, const TVfzeHodnota& nazev) {
    Bind(dPridatUsek, 1, id, TTyp::Int);
    Bind(dPridatUsek, 2, cislo, TTyp::Text);
    Bind(dPridatUsek, 3, nazev, TTyp::Text);
    Spustit(dPridatUsek);
}

void TVfzeA::pridatSubjekt(const TVfzeHodnota& id, const TVfzeHodnota& nazev, const TVfzeHodnota& ico,
                           const TVfzeHodnota& typ) {
    // A subject without an id or a name is passed over without a sign to the caller, while a taken
    // id throws from the insert.
    if (JeNull(id) || JeNull(nazev))
        return;
    Bind(dPridatSubjekt, 1, id, TTyp::Int);
    Bind(dPridatSubjekt, 2, nazev, TTyp::Text);
    Bind(dPridatSubjekt, 3, ico, TTyp::Text);
    // A type that is no whole number is stored as null, so the subject itself is not lost over it.
    Bind(dPridatSubjekt, 4, jenCeleCislo(typ), TTyp::Text);
    Spustit(dPridatSubjekt);
}

int32_t TVfzeA::getIdSubjekt(const std::string& nazev) {
    // The comparison is exact. Names are not unique in the table; with several equal ones the
    // first row SQLite returns decides. The result -1 means no such subject.
    TDbStatement s = FDb->Prepare("SELECT id FROM [subjekt] WHERE nazev=:nazev");
    s.BindText(1, nazev);
    return s.Step() ? int32_t(s.ColumnInt64(0)) : -1;
}

// Adds a building object or brings it up to date and tells what happened: 0 for a missing id,
// number or name, 1 for a new one, 2 for a changed number or name, 3 for no change. With an
// existing one, section, priority and idVyk are left as stored. The object becomes the current one
// for pridatSoAtribut, except after 0.
int32_t TVfzeA::pridatSo(const TVfzeHodnota& id, const TVfzeHodnota& cislo, const TVfzeHodnota& nazev,
                         const TVfzeHodnota& usek, const TVfzeHodnota& priorita, int64_t idVyk,
                         const std::vector<std::string>* nabyvatele,
                         const std::vector<std::string>* investori) {
    if (JeNull(id) || JeNull(cislo) || JeNull(nazev))
        return 0;
    Bind(dPocetSo, 1, id, TTyp::Int);
    int32_t vysledek = 0;
    if (!dPocetSo.Step()) {
        dPocetSo.Reset();
        Bind(dPridatSo, 1, id, TTyp::Int);
        Bind(dPridatSo, 2, cislo, TTyp::Text);
        Bind(dPridatSo, 3, nazev, TTyp::Text);
        // An idVyk of -1 stands for no element and is stored as null.
        Bind(dPridatSo, 4, idVyk == -1 ? TVfzeHodnota() : TVfzeHodnota(idVyk), TTyp::Int);
        Bind(dPridatSo, 5, usek, TTyp::Int);
        Bind(dPridatSo, 6, jenCeleCislo(priorita), TTyp::Int);
        Spustit(dPridatSo);
        vysledek = 1;
    } else {
        // Compared before the Reset, since the columns can be read only while the statement stands
        // on its row.
        const bool jine =
            dPocetSo.ColumnText(0) != TextHodnoty(cislo) || dPocetSo.ColumnText(1) != TextHodnoty(nazev);
        dPocetSo.Reset();
        if (jine) {
            Bind(dUpravaSo, 1, cislo, TTyp::Text);
            Bind(dUpravaSo, 2, nazev, TTyp::Text);
            Bind(dUpravaSo, 3, id, TTyp::Int);
            Spustit(dUpravaSo);
        }
        vysledek = jine ? 2 : 3;
    }
    // pridatSoAtribut needs the id as a number, whichever alternative of the variant it came in.
    int64_t so = 0;
    if (!CeleCislo(TextHodnoty(id), so))
        throw ChybaPrevodu(TextHodnoty(id));
    FSo = so;
    // A null pointer means no list. Links already stored are skipped by pridatSoAtribut, so giving
    // the same list again adds nothing; links missing from the list are not removed.
    for (const auto& [atribut, seznam] :
         {std::pair{"nabyvatelSubjektId", nabyvatele}, std::pair{"investorSubjektId", investori}})
        if (seznam)
            for (const std::string& s : *seznam)
                pridatSoAtribut(atribut, s);
    return vysledek;
}

// Works on the object set by the last successful pridatSo. Empty values and links already present
// are passed over. Without a current object the insert throws, because soid refuses null.
void TVfzeA::pridatSoAtribut(const std::string& atribut, const TVfzeHodnota& hodnota) {
    if (JeNull(hodnota) || TextHodnoty(hodnota).empty())
        return;
    const TVfzeHodnota so = FSo ? TVfzeHodnota(*FSo) : TVfzeHodnota();
    Bind(dJeSoAtribut, 1, so, TTyp::Int);
    dJeSoAtribut.BindText(2, atribut);
    Bind(dJeSoAtribut, 3, hodnota, TTyp::Int);
    if (PrvniCislo(dJeSoAtribut) >= 1)
        return;
    dPridatSoAtr.BindInt64(1, maxIdSoAtr);
    Bind(dPridatSoAtr, 2, so, TTyp::Int);
    dPridatSoAtr.BindText(3, atribut);
    Bind(dPridatSoAtr, 4, hodnota, TTyp::Int);
    Spustit(dPridatSoAtr);
    // Holds the next free id and moves on only after the insert.
    ++maxIdSoAtr;
}

int32_t TVfzeA::getIdSo(const std::string& cislo) {
    // Returns -1 when no object has the number. The column is not unique, so with repeated numbers
    // the first row SQLite returns counts.
    TDbStatement s = FDb->Prepare("SELECT id FROM [so] WHERE cislo=:cislo");
    s.BindText(1, cislo);
    return s.Step() ? int32_t(s.ColumnInt64(0)) : -1;
}

// Lets whole numbers and null through unchanged and turns the rest into null: "5" stays "5", while
// "5,5" and "abc" become null. A Bind after it no longer throws over the value.
TVfzeHodnota TVfzeA::jenCeleCislo(const TVfzeHodnota& hodnota) {
    int64_t n = 0;
    if (!JeNull(hodnota) && !CeleCislo(TextHodnoty(hodnota), n))
        return {};
    return hodnota;
}

// Parcels, geometric plans, GP parcels and their links

namespace {

// "0" and empty text are no value.
bool NulaNeboPrazdne(const TVfzeHodnota& v) {
    // Exactly "0" is meant; "00" stays a value.
    const std::string t = TextHodnoty(v);
    return t == "0" || t.empty();
}

// The date part of a date with a time or a zone offset.
TVfzeHodnota JenDatum(const TVfzeHodnota& v) {
    // Cuts at the time mark, or at a plus if there is none: "2019-05-14T10:20:00+02:00" and
    // "2019-05-14+02:00" both give "2019-05-14". A text with neither is returned as it is, without
    // a test for being a date.
    if (JeNull(v))
        return v;
    const std::string t = TextHodnoty(v);
    size_t at = t.find('T');
    if (at == std::string::npos)
        at = t.find('+');
    return at == std::string::npos ? v : TVfzeHodnota(t.substr(0, at));
}

} // namespace

// The arguments follow the columns of parcela: h1 is id, h2 ku_kod, h3 ku_puv, h4 ku_nazev, h5
// vymera, h6 to h9 the parts of the parcel number, h10 typ_ev, h11 typ_ze, and idVyk goes to
// analog. False means a missing key value or a parcel already stored, whose row is not changed. A
// value that is no number throws.
bool TVfzeA::pridatParcelu(const TVfzeHodnota& h1, const TVfzeHodnota& h2, TVfzeHodnota h3,
                           const TVfzeHodnota& h4, const TVfzeHodnota& h5, const TVfzeHodnota& h6,
                           const TVfzeHodnota& h7, TVfzeHodnota h8, TVfzeHodnota h9, const TVfzeHodnota& h10,
                           TVfzeHodnota h11, const TVfzeHodnota& idVyk) {
    if (JeNull(h1) || JeNull(h2) || JePrazdnyText(h1))
        return false;
    Bind(dPridatParcelu1, 1, h1, TTyp::Text);
    if (PrvniCislo(dPridatParcelu1) > 0)
        return false;
    // Done before the description is put together, so that a parcel with sub-number 0 does not
    // become "12/0".
    for (TVfzeHodnota* v : {&h3, &h8, &h9})
        if (NulaNeboPrazdne(*v))
            *v = {};
    if (JePrazdnyText(h11))
        h11 = {};
    // Holds pointers, so the values cleared above are bound in their new form. The order is that
    // of the parameters :h1 to :h12.
    const std::pair<const TVfzeHodnota*, TTyp> hodnoty[] = {
        {&h1, TTyp::Text}, {&h2, TTyp::Int},   {&h3, TTyp::Int},   {&h4, TTyp::Text},
        {&h5, TTyp::Int},  {&h6, TTyp::Int},   {&h7, TTyp::Int},   {&h8, TTyp::Int},
        {&h9, TTyp::Int},  {&h10, TTyp::Text}, {&h11, TTyp::Text}, {&idVyk, TTyp::Int}};
    int i = 1;
    for (const auto& [v, typ] : hodnoty)
        Bind(dPridatParcelu, i++, *v, typ);
    dPridatParcelu.BindText(13, sestavitPopisParcely(h6, h7, h8, h9));
    Spustit(dPridatParcelu);
    return true;
}

// Builds the text shown for a parcel. Row "1", number 45, sub-number 2 and part 3 give "st.   45/2
// díl 3"; without row, sub-number and part it is "   45". The number is filled up to five
// characters from the left before "st." is put in front, and a longer one stays whole.
std::string TVfzeA::sestavitPopisParcely(const TVfzeHodnota& rada, const TVfzeHodnota& kmen,
                                         const TVfzeHodnota& podlomeni, const TVfzeHodnota& dil) {
    std::string popis = TextHodnoty(kmen);
    const size_t delka = platform::Utf8Length(popis);
    if (delka < 5)
        popis.insert(0, 5 - delka, ' ');
    if (TextHodnoty(rada) == "1")
        popis.insert(0, "st.");
    if (const std::string p = TextHodnoty(podlomeni); !p.empty())
        popis += "/" + p;
    if (const std::string d = TextHodnoty(dil); !d.empty())
        popis += " díl " + d;
    return popis;
}

// The arguments are the columns of gp in order. Id, number and ku_kod are required, and a plan
// already stored is left alone. Unlike with parcels, a failed insert is reported to the protocol
// and ends in false, so that an import can go on with the next plan.
bool TVfzeA::pridatGp(const TVfzeHodnota& h1, const TVfzeHodnota& h2, const TVfzeHodnota& h3,
                      const TVfzeHodnota& h4, const TVfzeHodnota& h5, const TVfzeHodnota& h6,
                      const TVfzeHodnota& h7, TVfzeHodnota h8, TVfzeHodnota h9, const TVfzeHodnota& h10) {
    if (JeNull(h1) || JeNull(h2) || JeNull(h3))
        return false;
    // Outside the try block: an id that is no number throws to the caller and does not reach the
    // protocol.
    Bind(dPridatGp1, 1, h1, TTyp::Int);
    if (PrvniCislo(dPridatGp1) > 0)
        return false;
    h8 = JenDatum(h8);
    h9 = JenDatum(h9);
    try {
        const std::pair<const TVfzeHodnota*, TTyp> hodnoty[] = {
            {&h1, TTyp::Int}, {&h2, TTyp::Text}, {&h3, TTyp::Int},  {&h4, TTyp::Text}, {&h5, TTyp::Text},
            {&h6, TTyp::Int}, {&h7, TTyp::Text}, {&h8, TTyp::Text}, {&h9, TTyp::Text}, {&h10, TTyp::Text}};
        int i = 1;
        for (const auto& [v, typ] : hodnoty)
            Bind(dPridatGp, i++, *v, typ);
        Spustit(dPridatGp);
    } catch (const std::exception& e) {
        // Needed when Bind threw, as Spustit did not get to reset the statement.
        dPridatGp.Reset();
        std::string zprava = e.what();
        if (platform::Utf8Length(zprava) > 80)
            zprava = platform::Utf8Left(zprava, 78) + "...";
        FOkoli.AddPrn(true, "Chyba při přidávání GP:");
        FOkoli.AddPrn(true, zprava);
        return false;
    }
    return true;
}

// h1 is both input and output. Given as null, it comes back as the id of the matching parcel, with
// false, or as a newly generated negative id, with true. A given id is inserted without a search,
// so a taken one throws. h1 is left out of the clearing below, because an empty id is refused and
// not replaced.
bool TVfzeA::pridatGpParc(TVfzeHodnota& h1, TVfzeHodnota h2, TVfzeHodnota h3, TVfzeHodnota h4,
                          TVfzeHodnota h5, TVfzeHodnota h6, TVfzeHodnota h7, TVfzeHodnota h8, TVfzeHodnota h9,
                          TVfzeHodnota idVyk) {
    // An empty text of a number column is no value, so that a parcel without a sub-number given so is found.
    for (TVfzeHodnota* v : {&h2, &h3, &h4, &h6, &h7, &h8, &h9, &idVyk})
        if (JePrazdnyText(*v))
            *v = {};
    if (JeNull(h1)) {
        // A parcel without a sub-number is found as well: its comparison is null-safe.
        Bind(dPridatGpPar1, 1, h3, TTyp::Int);
        Bind(dPridatGpPar1, 2, h7, TTyp::Int);
        Bind(dPridatGpPar1, 3, h8, TTyp::Int);
        Bind(dPridatGpPar1, 4, h9, TTyp::Int);
        const bool nalezena = dPridatGpPar1.Step();
        // The id is read before the Reset, which ends access to the row. The reset is done in both
        // cases, so that the statement can take new values next time.
        const int64_t id = nalezena ? dPridatGpPar1.ColumnInt64(0) : 0;
        dPridatGpPar1.Reset();
        if (nalezena) {
            h1 = int32_t(id);
            return false;
        }
        // Lowered first and then used: from 0 the ids go -1, -2 and so on, apart from the positive
        // ids that come from outside.
        h1 = --minIdGpPar;
    }
    if (JeNull(h1) || JePrazdnyText(h1))
        return false;
    // In the column order of gp_par: id, id_gp, ku_kod, druh, vyuziti, vymera, druh_cis, cis_kmen,
    // cis_pod, id_vyk.
    const std::pair<const TVfzeHodnota*, TTyp> hodnoty[] = {
        {&h1, TTyp::Int}, {&h2, TTyp::Int}, {&h3, TTyp::Int}, {&h4, TTyp::Int}, {&h5, TTyp::Text},
        {&h6, TTyp::Int}, {&h7, TTyp::Int}, {&h8, TTyp::Int}, {&h9, TTyp::Int}, {&idVyk, TTyp::Int}};
    int i = 1;
    for (const auto& [v, typ] : hodnoty)
        Bind(dPridatGpPar, i++, *v, typ);
    // A GP parcel has no part number, so the last argument is null.
    dPridatGpPar.BindText(11, sestavitPopisParcely(h7, h8, h9, {}));
    Spustit(dPridatGpPar);
    // A lower id given from outside moves the counter: after -7 with the counter at -2 the next
    // generated one is -8, and no collision follows.
    if (int64_t id = 0; CeleCislo(TextHodnoty(h1), id) && id < minIdGpPar)
        minIdGpPar = int32_t(id);
    return true;
}

// Links a GP parcel (h2) to a cadastral parcel (h3) with an optional part number (h4) and area
// (h5). False means that one of the two is missing or that the same link is already stored.
bool TVfzeA::pridatGpPEPV(TVfzeHodnota h1, TVfzeHodnota h2, TVfzeHodnota h3, TVfzeHodnota h4,
                          TVfzeHodnota h5) {
    for (TVfzeHodnota* v : {&h1, &h2, &h3, &h4, &h5})
        if (JePrazdnyText(*v))
            *v = {};
    // Only a proposal: the counter moves at the end, after the insert, so a refused link uses up
    // no id.
    if (JeNull(h1))
        h1 = maxIdGpPEPV + 1;
    if (JeNull(h2) || JeNull(h3))
        return false;
    // Zero and null mean the same here, no part number. Stored as one form, the test for an
    // existing link finds both.
    if (TextHodnoty(h4) == "0")
        h4 = {};
    // The query for null has two parameters, which is why the third is bound only with a part
    // number.
    TDbStatement& pocet = JeNull(h4) ? dPridatGpPepv2 : dPridatGpPepv1;
    Bind(pocet, 1, h2, TTyp::Int);
    Bind(pocet, 2, h3, TTyp::Text);
    if (!JeNull(h4))
        Bind(pocet, 3, h4, TTyp::Int);
    if (PrvniCislo(pocet) > 0)
        return false;
    Bind(dPridatGpPepv, 1, h1, TTyp::Int);
    Bind(dPridatGpPepv, 2, h2, TTyp::Int);
    Bind(dPridatGpPepv, 3, h3, TTyp::Text);
    Bind(dPridatGpPepv, 4, h4, TTyp::Int);
    Bind(dPridatGpPepv, 5, h5, TTyp::Int);
    Spustit(dPridatGpPepv);
    // Covers both a generated id and a higher one given by the caller. With the counter at 7, a
    // given 20 makes the next generated one 21, while a given 3 changes nothing.
    if (int64_t id = 0; CeleCislo(TextHodnoty(h1), id) && id > maxIdGpPEPV)
        maxIdGpPEPV = int32_t(id);
    return true;
}

int32_t TVfzeA::noveIdVykPar() {
    // The numbers of parcels stand in the column analog and form a series apart from those of
    // prvek.
    return Cislo("SELECT MAX(analog) FROM [parcela]") + 1;
}

int32_t TVfzeA::noveIdVykGpPar() {
    // A third series, from gp_par.id_vyk, not to be mixed with the table's own id.
    return Cislo("SELECT MAX(id_vyk) FROM [gp_par]") + 1;
}

// A parcel is free when neither an element nor a link of a GP parcel refers to it. Neither column
// has a foreign key, so the database itself would not object to deleting a parcel in use.
bool TVfzeA::volnaParcela(const std::string& id) {
    for (const char* sql :
         {"SELECT COUNT(*) FROM [prvek] WHERE par=:id", "SELECT COUNT(*) FROM [gp_pepv] WHERE id_par=:id"}) {
        TDbStatement s = FDb->Prepare(sql);
        s.BindText(1, id);
        if (PrvniCislo(s) > 0)
            return false;
    }
    return true;
}

void TVfzeA::smazatParcelu(const std::string& id) {
    // Does not ask volnaParcela; the caller does so beforehand, or references to the deleted id
    // remain.
    TDbStatement s = FDb->Prepare("DELETE FROM [parcela] WHERE id=:id");
    s.BindText(1, id);
    Spustit(s);
}

} // namespace tarvo
