/*
 * Checks the parcel-number texts of a drawing against the rows of a parcel register and writes a
 * protocol of what has no counterpart on either side. SpiTst loads and sorts the rows, lets each
 * accepted text find its rows by binary search and raise their Pocet, then reports the rows still
 * at 0. Depending on Funkce it also writes a settings file beside the drawing, a list of the
 * texts, or a list of owners by map sheet. The owner list joins the work table with the register,
 * so the rows have to be saved first.
 */
#include "dgn/tools/SpiTst.h"

#include "cadastre/parcel/DbfStruk.h" // DbfStrukSpiTst
#include "dgn/model/DgnObjN.h"
#include "dgn/tools/BmAlias.h"
#include "dgn/tools/ParcTx.h"
#include "display/DgData_D.h"          // TDgnRaw
#include "foundation/DStream_TxFile.h" // WriteTextFile
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Files.h"   // UniqueTempFileName, RelativeFolderStored
#include "foundation/DSysUtil_Parcels.h" // ParSkupZPar
#include "foundation/DSysUtil_Text.h"    // TrimA, BufToHex
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Db.h"
#include "platform/DbUserSql.h"
#include "platform/Dbf.h"
#include "platform/DbfSql.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/mdb/Mdb.h"
#include "transform/ListJTSK.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

// One record of the work table.
struct TSpiRow {
    int32_t Skup = 0, Cis = 0, Pod = 0, Dil = 0;
    // Number of drawing texts that hit this row: 0 means the parcel has no text, 2 or more a
    // duplicate. The sheet and position fields come from the latest of those texts.
    int32_t Pocet = 0;
    std::string MP50, MAPA;
    double Y = 0, X = 0;
    // Compares the fields in this order. The sort and the binary search in SpiTst both depend on
    // it, so they must keep using the same key. The tuple holds references and is valid only while
    // the row is.
    auto Key() const { return std::tie(Skup, Cis, Pod, Dil); }
};

TSpiRow Row(int64_t skup, int64_t cis, int64_t pod, int64_t dil) {
    TSpiRow r;
    r.Skup = int32_t(skup);
    r.Cis = int32_t(cis);
    r.Pod = int32_t(pod);
    r.Dil = int32_t(dil);
    return r;
}

std::string Now(bool date) {
    const TFormatSettings& f = RecordsCtx().UserFormatSettings;
    return FormatDateTime(date ? f.ShortDateFormat : f.ShortTimeFormat, LocalNow());
}

// Bit g enables group g, so a set of 0x06 enables groups 1 and 2. The range is tested first
// because a shift by a negative or too large count is undefined.
bool InSet(uint16_t set, int64_t g) {
    return g >= 1 && g <= 15 && (set >> g & 1);
}

// The rows of the NYSPA parcel table in the enabled groups.
std::vector<TSpiRow> NyspaRows(const std::string& file, uint16_t SetSkup) {
    const platform::TDbfTable t(file);
    const int32_t f[4] = {t.FieldIndex("PARSKUP"), t.FieldIndex("PARCIS"), t.FieldIndex("PARPOD"),
                          t.FieldIndex("PARDIL")};
    for (int32_t i : f)
        if (i < 0)
            throw platform::Exception("Chybná struktura tabulky " + file);
    std::vector<TSpiRow> rows;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        // A deleted DBF record stays in the file with a mark until the table is packed, so it has
        // to be stepped over here.
        if (t.Deleted(r) || !InSet(SetSkup, t.AsInteger(r, f[0])))
            continue;
        rows.push_back(
            Row(t.AsInteger(r, f[0]), t.AsInteger(r, f[1]), t.AsInteger(r, f[2]), t.AsInteger(r, f[3])));
    }
    return rows;
}

// The PAR rows of the area in the enabled groups; the connection is closed when they are read.
std::vector<TSpiRow> ParRows(const std::string& file, int32_t Katuze, uint16_t SetSkup) {
    std::unique_ptr<platform::TDbConnection> db;
    // An .MDB file is first copied into a database that SQL can query, and the TMdbFile is needed
    // only during that copy; another file is opened in place, read only.
    if (platform::UpperCaseUtf8(platform::ExtractFileExt(file)) == ".MDB") {
        platform::TMdbFile mdb(file);
        db = platform::OpenUserSqlCopy([&](platform::TDbConnection& c) { mdb.CopyTo(c); });
    } else {
        db = std::make_unique<platform::TDbConnection>(file, platform::TDbConnection::TOpen::ReadOnly);
    }
    // Keeps the name as the database spells it, since the comparison ignores case and the query
    // below quotes the name.
    std::string par;
    for (const std::string& t : db->Tables())
        if (platform::UpperCaseUtf8(t) == "PAR")
            par = t;
    if (par.empty())
        throw platform::Exception("Nenalezena tabulka PARcel");
    platform::TDbStatement q = db->Prepare(
        "SELECT DRUH_CISLOVANI_PAR, ZDPAZE_KOD, KATUZE_KOD_PUV, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, "
        "DIL_PARCELY FROM \"" +
        par + "\" WHERE KATUZE_KOD = ?1");
    q.BindInt64(1, Katuze);
    std::vector<TSpiRow> rows;
    while (q.Step()) {
        // The query returns no group; it is worked out from the first three columns, the third
        // counting only as above 0 or not. The group filter therefore runs on each row here and
        // not in the WHERE clause.
        const int32_t g =
            ParSkupZPar(int32_t(q.ColumnInt64(0)), int32_t(q.ColumnInt64(1)), q.ColumnInt64(2) > 0);
        if (InSet(SetSkup, g))
            rows.push_back(Row(g, q.ColumnInt64(3), q.ColumnInt64(4), q.ColumnInt64(5)));
    }
    return rows;
}

// The work table with its rows, in the temporary file the queries read.
void SaveWorkTable(const std::string& file, const std::vector<TSpiRow>& rows) {
    // The empty table already in the file supplies the field layout and the language byte. The
    // inner block ends the reader before SaveToFile writes to the same name. Values are then set
    // by position, so the indexes 0 to 8 must follow the field order of that table.
    std::vector<platform::TDbfField> fields;
    uint8_t lang = 0;
    {
        const platform::TDbfTable empty(file);
        for (int32_t i = 0; i < empty.FieldCount(); ++i)
            fields.push_back(empty.Field(i));
        lang = empty.Header().LangDriver;
    }
    platform::TDbfWriter w(fields, lang);
    for (const TSpiRow& r : rows) {
        w.Append();
        w.SetInteger(0, r.Skup);
        w.SetInteger(1, r.Cis);
        w.SetInteger(2, r.Pod);
        w.SetInteger(3, r.Dil);
        w.SetInteger(4, r.Pocet);
        w.SetString(5, r.MP50);
        w.SetString(6, r.MAPA);
        // Rows without a text have no position, so Y and X are not set for them, which keeps them
        // apart from a real 0.
        if (r.Pocet > 0) {
            w.SetFloat(7, r.Y);
            w.SetFloat(8, r.X);
        }
    }
    w.SaveToFile(file);
}

// The work table's file and its index, removed on every way out.
struct TWorkFile {
    std::string Name = UniqueTempFileName("SpiTst1", ".dbf");
    ~TWorkFile() {
        std::remove(Name.c_str());
        platform::DeleteDbfCompanions(Name, ".mdx");
    }
};

// Takes Symb apart bit by bit: 0x0421 prints as Barva=4, Styl=1, Síla=4.
std::string Symbology(const TFeatTstRec& f, const TDPoint& p) {
    return Format("Lvl=%-3d Barva=%-3d Styl=%d Síla=%-2d Y=%-10.2f X=%-11.2f",
                  {f.Lvl, f.Symb >> 8, f.Symb & 7, (f.Symb >> 3) & 31, p.Y, p.X});
}

} // namespace

std::string DgxDatabaseName(const std::string& Dgn, const std::string& Db, bool Rel) {
    const std::string db = platform::ExpandFileName(Db);
    if (!Rel)
        return db;
    // Only the folder is made relative to the drawing's folder; the file name is put back behind
    // it.
    return RelativeFolderStored(platform::ExtractFilePath(platform::ExpandFileName(Dgn)),
                                platform::ExtractFilePath(db)) +
           platform::ExtractFileName(db);
}

void SpiTstDescriptor(const std::string& F, const TSpiTstPar& P) {
    const int32_t porCis = P.Mdb ? 0 : NyspaPorCis(P.Register);
    const bool access = P.Mdb && P.Katuze > 99999;
    // Two cases go on: an MDB with an area code above 99999, and another register whose file name
    // yields a number other than 0. In the remaining cases no settings file is written.
    if (!access && (P.Mdb || porCis == 0))
        return;
    const std::string base = platform::ExtractFilePath(platform::ExpandFileName(F));
    const std::string reg = platform::ExpandFileName(P.Register);
    std::vector<std::string> l{"[START]"};
    // The MDB entry names the database file itself, while the other names just the folder and
    // leaves the choice of table to KU_PorCis.
    if (access) {
        l.push_back(Format("DATABASE=%s", {DgxDatabaseName(F, reg, P.CbxDbRel)}));
        l.push_back("Db_TYP=EN_ADO");
        l.push_back("DGN_Entity=" + P.Entity);
    } else {
        const std::string folder = platform::ExtractFilePath(reg);
        l.push_back(Format("DATABASE=%s", {P.CbxDbRel ? RelativeFolderStored(base, folder) : folder}));
        l.push_back("Db_TYP=EN_CUZAK");
        l.push_back("DGN_Entity=" + P.Entity);
        l.push_back(Format("KU_PorCis=%d", {porCis}));
    }
    // A comment to readers of the settings form; the feature file the parcel texts are drawn with.
    l.push_back(";USERFEAT=ZezIrez.dgf");
    // Holds for each MDB that gets this far; for the other registers the area code is optional,
    // and without it the file ends after [START].
    if (P.Katuze > 99999) {
        const auto [m1, m2] = SpiMaskTexts(P.Masky, P.Gra);
        // The order of these lines matters, as a key belongs to the section heading above it:
        // KU_Cis still falls under [START], KATUZE_KOD and the masks under [DgnParcInfo].
        l.push_back(Format("KU_Cis=%d", {P.Katuze}));
        l.push_back("[DgnParcInfo]");
        l.push_back(Format("KATUZE_KOD=%d", {P.Katuze}));
        l.push_back("Masky=" + m1);
        if (!m2.empty())
            l.push_back("Masky2=" + m2);
    }
    WriteTextFile(platform::SideFileName(F, ".DGX"), [&](TxFile& out) {
        for (const std::string& s : l)
            out.Writeln(s);
    });
}

namespace {

// "LvListy.txt": the ownership sheets of the parcels found, by map sheet.
void WriteLvListy(const std::string& file, const std::string& registerFolder, const std::string& workTable,
                  int32_t porCis) {
    platform::TDbfFolderDb sql(registerFolder);
    // Gives the work table a name inside the register folder's database, so that one query can
    // join it with the register tables. A false result is reported as the name being in use there.
    if (!sql.RegisterTable("SpiTst1", workTable))
        throw platform::Exception("Tabulka SpiTst1 již ve složce registru je: " + registerFolder);
    // Pads with zeros to three digits: 7 becomes "007", and the query reads NYSPA007 and Nysuv007.
    const std::string n = Format("%-3.3d", {porCis});
    // Returns one row per parcel and holder of a share. The sort starts with the map sheet because
    // the loop below begins a new heading whenever the sheet changes; in another order a sheet
    // would get several headings and totals.
    platform::TDbStatement q = sql.Connection().Prepare(
        "SELECT A.MP50, A.MAPA, P.LVCIS, U.PODIL, P.PARSKUP, P.PARCIS, P.PARPOD, P.PARDIL, P.VYMERA, "
        "P.DRUHPOZ, "
        "U.VLPOR, O.NAZEV FROM NYSPA" +
        n + " P, SpiTst1 A, Nysuv" + n +
        " U, Nysoborg O WHERE P.PARSKUP = A.PARSKUP AND P.PARCIS = A.PARCIS AND P.PARPOD = A.PARPOD AND "
        "P.PARDIL = A.PARDIL AND P.LVCIS = U.ELLVCIS AND U.IDENT = O.IDENT AND U.UVCHAR = O.UVCHAR "
        "ORDER BY A.MP50, A.MAPA, P.LVCIS, P.PARSKUP, P.PARCIS, P.PARPOD, P.PARDIL, U.VLPOR");
    std::vector<std::string> l;
    std::string mp50, mapa;
    int32_t count = 0;
    bool open = false;
    while (q.Step()) {
        const std::string m = q.ColumnText(0), a = q.ColumnText(1);
        // Parcels that no drawing text hit were saved with empty sheet fields and are left out of
        // the list.
        if (TrimA(m).empty() || TrimA(a).empty())
            continue;
        // The open flag keeps the first heading from being preceded by a total for a sheet that
        // does not exist.
        if (!open || m != mp50 || a != mapa) {
            if (open) {
                l.push_back(Format("Celkem %d vlastníků", {count}));
                l.push_back(" ");
            }
            // Undoes the packing of SpiMapSheet: "1292" gives 1292 % 256 = 12 and 1292 / 256 = 5.
            // Reading stops at the first character that is no digit, so blanks after the number do
            // no harm.
            int32_t key = 0;
            std::from_chars(m.data(), m.data() + m.size(), key);
            l.push_back(JmenoListuSM5(uint16_t(key % 256), uint16_t(key / 256)) + " " + SpiMapText(a));
            mp50 = m;
            mapa = a;
            count = 0;
            open = true;
        }
        ++count;
        const std::string pod = q.ColumnText(6);
        // A sub-number of 0 is not shown, so the parcel appears as 25 and not as 25/0.
        const std::string parcel = q.ColumnText(5) + (pod == "0" ? std::string() : "/" + pod);
        l.push_back(Format("%5s %7s %d %-9s %2d %8.0f %s",
                           {q.ColumnText(2), SpiShare(q.ColumnText(3)), q.ColumnInt64(4), parcel,
                            q.ColumnInt64(9), q.ColumnDouble(8), q.ColumnText(11)}));
    }
    // No heading follows the last sheet, so its total is written here. When the query gives
    // nothing, the list consists of a total of 0.
    l.push_back(Format("Celkem %d vlastníků", {count}));
    WriteTextFile(file, [&](TxFile& out) {
        for (const std::string& s : l)
            out.Writeln(s);
    });
}

} // namespace

// Groups 1, 4, 6 and 8 each form a pair with the next number. With Gra[4] true, entry 4 is 1, and
// adding it to group 4 gives 5; the entries of the other groups stay 0.
std::array<int32_t, 10> RegisterIncrements(const std::array<bool, 10>& Gra) {
    std::array<int32_t, 10> x{};
    for (int32_t first : {1, 4, 6, 8})
        x[size_t(first)] = Gra[size_t(first)] ? 1 : 0;
    return x;
}

std::pair<std::string, std::string> SpiMapSheet(const TDPoint& p, int32_t Mer) {
    const TListKrovak1 l = XYToListJTSK(p);
    // Packs the two sheet indexes into one number of at least four digits: 5 and 12 give 5 * 256 +
    // 12 = 1292. WriteLvListy takes it apart again, so the two must change together.
    const std::string mp50 = Format("%-4.4d", {int32_t(l.ix50) * 256 + l.iy50});
    return {mp50, ListJTSKIndexy(p, Mer)};
}

std::string SpiMapText(const std::string& Mapa) {
    std::string s = Mapa;
    if (!s.empty())
        s.insert(1, "-");
    // The position counts the hyphen just inserted: "1234" becomes "1-234" and then "1-2/34",
    // while "12" ends as "1-2" with no slash.
    if (s.size() > 3)
        s.insert(3, "/");
    return s;
}

// The last five characters are the lower part of the fraction, padded with zeros, and what stands
// before them is the upper part: "100004" gives "1/4". Five characters or fewer leave no upper
// part and give an empty text.
std::string SpiShare(const std::string& Podil) {
    if (Podil.size() <= 5)
        return {};
    std::string low = Podil.substr(Podil.size() - 5);
    // When all five are zeros nothing is found, and the whole part is erased: "100000" gives "1/".
    low.erase(0, std::min(low.find_first_not_of('0'), low.size()));
    return Podil.substr(0, Podil.size() - 5) + "/" + low;
}

// Rec is indexed by group minus 1. A mask of group 1, 4, 6 or 8 whose Gra switch is on moves to
// the place of the next group, but in B, because A may already hold that group's own mask there.
// With Gra[4] true, the mask in Rec[3] goes to B.Rec[4], while A.Rec[4] keeps the mask of group 5.
std::pair<std::string, std::string> SpiMaskTexts(const TFeatTstRecParcA& Masky,
                                                 const std::array<bool, 10>& Gra) {
    TFeatTstRecParcA A, B;
    for (int32_t g : {2, 3, 5, 7, 9})
        A.Rec[size_t(g - 1)] = Masky.Rec[size_t(g - 1)];
    for (int32_t first : {1, 4, 6, 8})
        (Gra[size_t(first)] ? B.Rec[size_t(first)] : A.Rec[size_t(first - 1)]) = Masky.Rec[size_t(first - 1)];
    std::string b = BufToHex(&B, sizeof B);
    // A second array of nothing but zeros becomes an empty text, which makes SpiTstDescriptor
    // leave out the Masky2 line.
    if (b.find_first_not_of('0') == std::string::npos)
        b.clear();
    return {BufToHex(&A, sizeof A), b};
}

// Skips the first five characters, whatever they are, and reads the rest up to the first dot:
// "NYSPA007.DBF" gives 7. A short name or a rest that is no integer gives 0, which
// SpiTstDescriptor takes as no number.
int32_t NyspaPorCis(const std::string& FileName) {
    std::string name = platform::ExtractFileName(FileName);
    name = name.substr(0, name.find('.'));
    int32_t v = 0;
    return name.size() > 5 && ParcTxInt(TrimA(name.substr(5)), v) ? v : 0;
}

void SpiTst(TDgnObj* Input, const std::string& F, const TSpiTstPar& P, TSpiTstStav& S) {
    const std::string R = P.Register;
    const int32_t porCis = P.Mdb ? 0 : NyspaPorCis(R);
    // The queries address the folders through aliases of their own, gone on every way out.
    int32_t next = 1;
    std::unique_ptr<TTempAlias> regAlias;
    if (!P.Mdb)
        regAlias = std::make_unique<TTempAlias>(platform::ExtractFilePath(platform::ExpandFileName(R)), next);
    const TTempAlias tmpAlias(FilesCtx().TempDir, next);

    TWorkFile work;
    DbfStrukSpiTst(work.Name);
    std::vector<TSpiRow> rows = P.Mdb ? ParRows(R, P.Katuze, P.SetSkup) : NyspaRows(R, P.SetSkup);
    // The binary search below needs this order. The stable sort also leaves rows with equal keys
    // as the register had them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TSpiRow& a, const TSpiRow& b) { return a.Key() < b.Key(); });

    std::unique_ptr<TDgnObj> own;
    TDgnObj* WDgn = Input;
    // The drawing passed in is used only when F names the same file; otherwise F is opened here
    // and own closes it at the end. Input itself stays with the caller.
    if (!Input ||
        !platform::SameTextUtf8(platform::ExpandFileName(F), platform::ExpandFileName(Input->FileName()))) {
        own = std::make_unique<TDgnObj>(F, platform::fmOpenRead | platform::fmShareExclusive, nullptr);
        WDgn = own.get();
    }

    const bool parcList = P.Funkce == 3 && !P.Mdb;
    std::vector<std::string> prot, list;
    prot.push_back(Format("Kontrola vazeb parcelních čísel   %s  %s ", {Now(true), Now(false)}));
    prot.push_back("Soubor DGN: " + F);
    prot.push_back("Soubor SPI: " + R);
    for (int32_t g = 1; g <= 9; ++g) {
        const TFeatTstRec& m = P.Masky.Rec[size_t(g - 1)];
        if (m.Maska() == 0)
            continue;
        std::string h = Format("PARSKUP=%d ", {g + P.x_Sk[size_t(g)]}) + Format(" Vrstva=%d", {m.Lvl});
        // Bits 4, 2 and 1 of Atr tell whether colour, weight and style belong to the mask; the
        // level is printed in any case.
        if (m.Atr & 4)
            h += Format(" Barva=%d", {m.Symb >> 8});
        if (m.Atr & 2)
            h += Format(" Síla=%d", {(m.Symb >> 3) & 31});
        if (m.Atr & 1)
            h += Format(" Styl=%d", {m.Symb & 7});
        prot.push_back(h);
    }
    prot.push_back("");
    prot.push_back("Parcelní čísla bez vazby na SPI");

    // Runs after a normal check and also from the catch block, so a check that breaks off still
    // leaves a protocol of what was found until then. The exception goes on to the caller
    // afterwards.
    const auto writeFiles = [&] {
        prot.push_back("");
        prot.push_back(Format("Konec kontrol  %s  %s ", {Now(true), Now(false)}));
        WriteTextFile(P.Protokol, [&](TxFile& out) {
            for (const std::string& s : prot)
                out.Writeln(s);
        });
        if (parcList)
            WriteTextFile(platform::ExtractFilePath(P.Protokol) + "ParcList.txt", [&](TxFile& out) {
                for (const std::string& s : list)
                    out.Writeln(s);
            });
    };
    try {
        S.npc = S.ndpc = 0;
        bool taken = false; // the last text was taken
        TDgnObj& D = *WDgn;
        D.StartElemList();
        while (D.NextElemHdr()) {
            const TDgnElement& El = D.Elem;
            if (El.ElZru)
                continue;
            try {
                S.parskup = 0;
                // Records how far the element got: 3 no readable text, 2 a text that fits no mask,
                // 1 a fitting text that is no valid parcel number, 0 accepted.
                S.err2 = 3;
                if (El.ElTyp == 17 && D.GetElemTelo()) {
                    const TFeatTstRec f = D.GetFeatTstRec();
                    const int32_t g = MaskGroup(P.Masky, f);
                    S.err2 = 2;
                    if (g > 0) {
                        S.parskup = g + P.x_Sk[size_t(g)];
                        const TDgnRaw raw(El);
                        S.DefBod = raw.Has(50, 8) ? D.DgnToWorld(raw.LP(50)) : TDPoint{};
                        S.err2 = 1;
                        S.ParcTx = D.GetTxtText(El);
                        if (ParcTxKontrola(S.ParcTx, S.parcis, S.parpod))
                            S.err2 = 0;
                    }
                    // With err2 at 2 or 3, ParcTx may still hold the text of an earlier element,
                    // so the result is used only for 0 and 1 below.
                    const std::string text = AnsiToUtf8(S.ParcTx);
                    if (S.err2 == 0) {
                        // Inside a complex element a parcel text counts only right after a taken
                        // one; once one is passed over, taken is still false and the next is
                        // passed over too.
                        if (El.ElKom && !taken)
                            continue;
                        taken = true;
                        ++S.npc;
                        const auto [mp50, mapa] = SpiMapSheet(S.DefBod, P.Mer);
                        if (parcList)
                            list.push_back(Format("%d;%s;%0.2f;%0.2f;%s",
                                                  {S.parskup, text, S.DefBod.Y, S.DefBod.X, mapa}));
                        // Dil 0 places the search at the start of the parcel's rows, so one text
                        // "25/3" reaches the rows of 25/3 with Dil 0, 1 and 2 alike.
                        const TSpiRow key = Row(S.parskup, S.parcis, S.parpod, 0);
                        auto it = std::lower_bound(
                            rows.begin(), rows.end(), key,
                            [](const TSpiRow& a, const TSpiRow& b) { return a.Key() < b.Key(); });
                        bool any = false;
                        for (; it != rows.end() && it->Skup == S.parskup && it->Cis == S.parcis &&
                               it->Pod == S.parpod;
                             ++it) {
                            // Rows with a Dil above 9 are not counted, so they appear later among
                            // the parcels without a text.
                            if (it->Dil < 0 || it->Dil > 9)
                                continue;
                            any = true;
                            it->MP50 = mp50;
                            it->MAPA = mapa;
                            it->Y = S.DefBod.Y;
                            it->X = S.DefBod.X;
                            // Duplicates are counted per register row: the first text brings Pocet
                            // to 1, and each later one is reported.
                            if (++it->Pocet > 1) {
                                ++S.ndpc;
                                prot.push_back("* " + Symbology(f, S.DefBod) + " \"" + text +
                                               "\"  Duplicitní číslo !");
                            }
                        }
                        if (!any)
                            prot.push_back("  " + Symbology(f, S.DefBod) +
                                           Format(" Sk=%d \"%s\"", {S.parskup, text}));
                        // Jumps over the reset at the end of the loop body, so taken is still true
                        // when the next element comes.
                        continue;
                    }
                    if (S.err2 == 1)
                        prot.push_back("  " + Symbology(f, S.DefBod) +
                                       Format(" Sk=%d \"%s\" ?????", {S.parskup, text}));
                }
                taken = false;
            } catch (const platform::Exception&) {
                // one unreadable text does not stop the check
            }
        }
        prot.push_back(Format("Nalezeno %d parcelních čísel (%d duplicit).", {S.npc, S.ndpc}));
        prot.push_back("");
        prot.push_back("Parcely SPI bez grafické prezentace");
        // Has to come before npc is cleared, because the settings file is written only when at
        // least one text was accepted.
        if (P.Funkce == 1 && S.npc > 0)
            SpiTstDescriptor(F, P);
        // From here on npc counts the register rows without a text, and that is the value the
        // caller finds in S; the number of accepted texts is already in the protocol.
        S.npc = 0;
        for (const TSpiRow& r : rows)
            if (r.Pocet == 0) {
                ++S.npc;
                prot.push_back(Format("%d %5d/%d - %d", {r.Skup, r.Cis, r.Pod, r.Dil}));
            }
        prot.push_back(rows.empty() ? "Pro zadané PARSKUP nenalezena v SPI žádná parcela "
                                    : Format("Nalezeno %d parcel bez grafické prezentace.", {S.npc}));
        // Saved after the search, so the table carries the sheets that WriteLvListy groups by.
        SaveWorkTable(work.Name, rows);
    } catch (...) {
        writeFiles();
        throw;
    }
    writeFiles();
    // The alias exists only for a register that is no MDB, so the second test also protects the
    // use of regAlias. The work file is still there, as it is removed only when work goes out of
    // scope.
    if (P.Funkce == 4 && !P.Mdb)
        WriteLvListy(platform::ExtractFilePath(P.Protokol) + "LvListy.txt", regAlias->Folder(), work.Name,
                     porCis);
}

} // namespace tarvo
