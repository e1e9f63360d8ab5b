/*
 * Answers which cadastral area a code, a name or a point belongs to, from a table in an SQLite or
 * Access file. Init opens the database and notes which optional tables and columns it has; the
 * other methods adapt to that. Two states are kept apart: FKurzor is the row the cursor stands on,
 * and the FBl fields describe the selected area. Presun and PresunNaNazev move only the cursor,
 * while SetKATUZE moves it and then copies the row through NactiAktualniKU. The searches by point
 * end in SetKATUZE, so they change the selection too.
 */
#include "dblayers/PrehledKU.h"

#include "foundation/DAGeom.h"           // BodVPolygonu
#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/DSysUtil_Files.h"   // AppDir
#include "foundation/DSysUtil_Text.h"    // AnsiQuotedStr
#include "platform/Db.h"
#include "platform/Path.h"
#include "platform/mdb/Mdb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace tarvo {

namespace {

using platform::TDbConnection;
using platform::TDbStatement;

// Copied with memcpy because the offset in the blob need not be aligned for an int32_t; the byte
// order is the machine's own.
int32_t RdI32(std::string_view b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void WrI32(std::string& b, size_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

bool SameCI(std::string_view a, std::string_view b) {
    return Upper(a) == Upper(b);
}

// Rounds as "%0.0f" does.
int64_t Bez(double v) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4, where llround would give 3 and 4.
    return static_cast<int64_t>(std::nearbyint(v));
}

// Fields are matched by column name, letter case aside, so SELECT * works whatever the order of
// the columns. A column the table lacks leaves its field at the default, and an unknown one is
// ignored.
void Sloupec(TKatuzeRow& r, const TDbStatement& s, int i) {
    const std::string n = Upper(s.ColumnName(i));
    auto i32 = [&] { return static_cast<int32_t>(s.ColumnInt64(i)); };
    if (n == "KOD")
        r.KOD = i32();
    else if (n == "NAZEV")
        r.NAZEV = s.ColumnText(i);
    else if (n == "PORCIS")
        r.PORCIS = static_cast<uint16_t>(s.ColumnInt64(i));
    else if (n == "PORDSP")
        r.PORDSP = static_cast<int16_t>(s.ColumnInt64(i));
    else if (n == "CIS_RADA")
        r.CIS_RADA = i32();
    else if (n == "SXKU")
        r.SXKU = s.ColumnDouble(i);
    else if (n == "SYKU")
        r.SYKU = s.ColumnDouble(i);
    else if (n == "X1")
        r.X1 = i32();
    else if (n == "Y1")
        r.Y1 = i32();
    else if (n == "X2")
        r.X2 = i32();
    else if (n == "Y2")
        r.Y2 = i32();
    else if (n == "KRAJ_KOD")
        r.KRAJ_KOD = i32();
    else if (n == "OKRES_KOD")
        r.OKRES_KOD = i32();
    else if (n == "OBEC_KOD")
        r.OBEC_KOD = i32();
    else if (n == "CISLO_KP")
        r.CISLO_KP = i32();
    else if (n == "NAZEV_KP")
        r.NAZEV_KP = s.ColumnText(i);
    else if (n == "DKM")
        r.DKM = s.ColumnText(i);
    else if (n == "KM-D")
        r.KM_D = s.ColumnText(i);
    else if (n == "PUVOD_MAPY")
        r.PUVOD_MAPY = s.ColumnText(i);
    else if (n == "S_JTSK")
        r.S_JTSK = s.ColumnText(i);
    else if (n == "STAV_DIG")
        r.STAV_DIG = s.ColumnText(i);
}

TPrehledKURadek Radek(const TKatuzeRow& r) {
    return {r.NAZEV, r.CIS_RADA, r.OBEC_KOD, r.S_JTSK, r.STAV_DIG};
}

} // namespace

// The blob is a 32-byte header with the point count at offset 24, then X and Y of each point as
// 32-bit integers in hundredths of a metre. On failure obvod is left empty.
bool CtiKuGeom(std::string_view blob, std::vector<TDPoint>& obvod) {
    obvod.clear();
    if (blob.size() < 32)
        return false;
    const int32_t n = RdI32(blob, 24);
    // Dividing the room left avoids an overflow that multiplying the count could bring. A blob of
    // 56 bytes has room for (56 - 32) / 8 = 3 points, so a count of 4 is refused; extra bytes at
    // the end are accepted.
    if (n <= 0 || static_cast<uint64_t>(n) > (blob.size() - 32) / 8)
        return false;
    obvod.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        obvod[static_cast<size_t>(i)] = {RdI32(blob, 32 + 8 * size_t(i)) * 0.01,
                                         RdI32(blob, 36 + 8 * size_t(i)) * 0.01};
    return true;
}

// The counterpart of CtiKuGeom: the header is zero but for the count, and both must keep the same
// offsets.
std::string KuGeomBlob(const std::vector<TLPoint>& obvod) {
    std::string b(32 + 8 * obvod.size(), '\0');
    WrI32(b, 24, static_cast<int32_t>(obvod.size()));
    for (size_t i = 0; i < obvod.size(); ++i) {
        WrI32(b, 32 + 8 * i, obvod[i].X);
        WrI32(b, 36 + 8 * i, obvod[i].Y);
    }
    return b;
}

// Box comes in hundredths and is kept in metres, like the outline. Members are initialised in the
// order the class declares them, so nVert must be declared before PObvod, whose move takes the
// points out of the parameter.
TMPrehledKuObj::TMPrehledKuObj(int32_t Kod, std::vector<TDPoint> Obvod, const TLRect& Box)
    : KOD(Kod), Rect{Box.X1 * 0.01, Box.Y1 * 0.01, Box.X2 * 0.01, Box.Y2 * 0.01},
      nVert(static_cast<int32_t>(Obvod.size())), PObvod(std::move(Obvod)) {}

// The rectangle test spares the walk round the outline for points far away. -1 means outside, so
// callers test for a positive code.
int32_t TMPrehledKuObj::InObvod(const TDPoint& P) {
    if (!DPointInDRect(P, Rect))
        return -1;
    return BodVPolygonu(P, PObvod.data(), nVert, Typ) ? KOD : -1;
}

TPrehledKU::TPrehledKU() = default;
TPrehledKU::~TPrehledKU() = default;

// The current directory goes before the program's, and in each the SQLite file before the Access
// one. If the current directory cannot be read, its text is empty and it is passed over.
std::string TPrehledKU::NajdiDb(const std::string& programDir) {
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    for (const std::string& dir : {here, programDir})
        for (const char* name : {"katuze.sqlite", "katuze.mdb"})
            if (!dir.empty() && platform::FileExists(dir + "/" + name))
                return dir + "/" + name;
    return {};
}

bool TPrehledKU::OtevriPrehledKU(const std::string& dbName, const std::string& tableName) {
    const std::string db = dbName.empty() ? NajdiDb(AppDir()) : dbName;
    if (db.empty())
        return false;
    // A database already open is kept whatever names are passed; changing to another through this
    // method needs Zavri first.
    if (!Connected())
        Init(db, tableName.empty() ? "KATUZE" : tableName);
    return Connected();
}

void TPrehledKU::Zavri() {
    FDb.reset();
    FLookups.clear();
    FJeKpu = FJePORDSP = FJeKuGeom = false;
    FKurzor = {};
}

void TPrehledKU::Init(const std::string& dbName, const std::string& tableName) {
    FBylActKatuze = false;
    if (Connected() && SameCI(dbName, FDbName) && SameCI(tableName, FTableName))
        return;
    Zavri();
    FDbName = dbName;
    FTableName = tableName;
    std::unique_ptr<TDbConnection> db;
    bool zMdb = false;
    if (SameCI(std::filesystem::path(dbName).extension().string(), ".mdb")) {
        // An Access file is read once into memory; its OLE outlines the reader cannot give whole.
        db = std::make_unique<TDbConnection>(":memory:", TDbConnection::TOpen::Create);
        platform::TMdbFile(dbName).CopyTo(*db);
        // Makes the copy in memory refuse writes, as the read-only file connection below does.
        db->Exec("PRAGMA query_only=1");
        zMdb = true;
    } else {
        db = std::make_unique<TDbConnection>(dbName, TDbConnection::TOpen::ReadOnly);
    }
    // Names compare as the Jet engine did: letter case never decides.
    db->CreateCollation("CZ",
                        [](std::string_view a, std::string_view b) { return UserCollator().CompareW(a, b); });
    bool table = false;
    FLookups = db->Tables();
    for (const std::string& t : FLookups) {
        table = table || SameCI(t, tableName);
        FJeKpu = FJeKpu || SameCI(t, "KPU");
        FJeKuGeom = FJeKuGeom || (SameCI(t, "KUGEOM") && !zMdb);
    }
    // The connection is still local here, so a missing table leaves FDb empty and the overview
    // closed.
    if (!table)
        throw platform::EDbError("Tabulka " + tableName + " nenalezena");
    for (const std::string& c : db->Columns(tableName))
        FJePORDSP = FJePORDSP || SameCI(c, "PORDSP");
    // FDb must be set before Radky, which reads through it and returns nothing while it is empty.
    // The cursor then starts on the first row by name, without a call of OnKurzor.
    FDb = std::move(db);
    const std::vector<TKatuzeRow> first = Radky();
    if (!first.empty())
        FKurzor = first.front();
}

// A table name cannot be bound as a parameter, so it goes into the SQL text as a quoted
// identifier.
std::string TPrehledKU::Tabulka() const {
    return AnsiQuotedStr(FTableName, '"');
}

std::vector<TKatuzeRow> TPrehledKU::Dotaz(TDbStatement& s) {
    std::vector<TKatuzeRow> rows;
    while (s.Step()) {
        TKatuzeRow r;
        for (int i = 0; i < s.ColumnCount(); ++i)
            Sloupec(r, s, i);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<TKatuzeRow> TPrehledKU::Radky() {
    if (!FDb)
        return {};
    // The rowid settles the order of areas with equal names, so it is the same at every reading.
    // The CZ collation exists only on connections where Init has registered it.
    TDbStatement s = FDb->Prepare("SELECT * FROM " + Tabulka() + " ORDER BY NAZEV COLLATE CZ, rowid");
    return Dotaz(s);
}

// Moves the cursor without touching the FBl fields. When the code is unknown the cursor stays and
// OnKurzor is not called; otherwise the handler already sees the new row.
bool TPrehledKU::Presun(int32_t Kod) {
    if (!FDb)
        return false; // a closed overview knows no area, and the program runs without one
    TDbStatement s = FDb->Prepare("SELECT * FROM " + Tabulka() + " WHERE KOD=?1");
    s.BindInt64(1, Kod);
    std::vector<TKatuzeRow> rows = Dotaz(s);
    if (rows.empty())
        return false;
    FKurzor = std::move(rows.front());
    if (OnKurzor)
        OnKurzor();
    return true;
}

bool TPrehledKU::PresunNaNazev(std::string_view prefix) {
    if (!FDb || prefix.empty())
        return false;
    // The first row by name whose name begins with the text, letter case aside.
    const std::string low = UserCollator().LowerW(prefix);
    // The whole table is read and sorted at each call, and the comparison is made here on the
    // lowered names, not in SQL.
    for (TKatuzeRow& r : Radky())
        if (UserCollator().LowerW(r.NAZEV).starts_with(low)) {
            FKurzor = std::move(r);
            if (OnKurzor)
                OnKurzor();
            return true;
        }
    return false;
}

// The KPU table is the condition for any lookup at all. The others are queried only if listed in
// FLookups, since preparing a query on a missing table would fail; a missing table or row leaves
// its code and text at their defaults.
TKatuzeLookup TPrehledKU::Lookup(const TKatuzeRow& row) {
    TKatuzeLookup l;
    if (!FDb || !FJeKpu)
        return l;
    auto one = [&](const char* table, const char* key, const char* name, int32_t v, int32_t& kod,
                   std::string& text) {
        TDbStatement s = FDb->Prepare(std::string("SELECT ") + key + ", " + name + " FROM " + table +
                                      " WHERE " + key + "=?1");
        s.BindInt64(1, v);
        if (s.Step()) {
            kod = static_cast<int32_t>(s.ColumnInt64(0));
            text = s.ColumnText(1);
        }
    };
    for (const std::string& t : FLookups) {
        if (SameCI(t, "kraje"))
            one("kraje", "KRAJ_KOD", "KRAJ_NAZEV", row.KRAJ_KOD, l.KrajKod, l.Kraj);
        else if (SameCI(t, "okresy"))
            one("okresy", "OKRES_KOD", "OKRES_NAZEV", row.OKRES_KOD, l.OkresKod, l.Okres);
        else if (SameCI(t, "obce"))
            one("obce", "OBEC_KOD", "OBEC_NAZEV", row.OBEC_KOD, l.ObecKod, l.Obec);
        else if (SameCI(t, "kpu"))
            one("kpu", "CISLO_KP", "NAZEV_KP", row.CISLO_KP, l.KpuKod, l.Kpu);
    }
    return l;
}

// Fills the fields without a row of the table: the cursor stays where it was, and the cleared flag
// makes AktRadek return false instead of giving that unrelated row.
void TPrehledKU::NastavNahradni() {
    FBlKOD = KuNahradni;
    FPorCis = KuNahradniPorCis;
    FBlNazev = "Náhradní katastr";
    FPorDsp = 0;
    FBlOkres_Kod = FBlObec_Kod = -1;
    FBlOkres.clear();
    FBlObec.clear();
    FBlKpu1.clear();
    FBlKpu2.clear();
    FDvojiCis = false;
    FBylActKatuze = false;
}

bool TPrehledKU::SetKATUZE(int32_t Value) {
    if (Value <= 0)
        return false;
    // With a current code below KuNahradni the shortcut further down is not taken and the row is
    // read again even for the same code. If Presun then finds nothing, the flag stays cleared and
    // AktRadek has no row to give.
    if (FBlKOD < KuNahradni)
        FBylActKatuze = false;
    if (Value == KuNahradni) {
        NastavNahradni();
        return true;
    }
    // The cursor is checked too, because PresunNaNazev can move it to another row while FBlKOD
    // keeps the selected area.
    if (FBylActKatuze && Value == FBlKOD && FKurzor.KOD == Value)
        return true;
    if (!Presun(Value))
        return false;
    NactiAktualniKU();
    return true;
}

void TPrehledKU::NactiAktualniKU() {
    const TKatuzeRow& r = FKurzor;
    FBylActKatuze = true;
    FBlKOD = r.KOD;
    FBlDefB = {r.SXKU, r.SYKU};
    FBlDist = -1;
    FPorCis = r.PORCIS;
    FBlNazev = r.NAZEV;
    FPorDsp = FJePORDSP ? r.PORDSP : int16_t(0);
    if (FJeKpu) {
        const TKatuzeLookup l = Lookup(r);
        FDvojiCis = r.CIS_RADA > 1;
        FBlOkres = l.Okres;
        FBlOkres_Kod = l.OkresKod;
        FBlObec = l.Obec;
        FBlObec_Kod = l.ObecKod;
        // The office's name is split at its first comma: "A, B" gives "A" and "B" without the
        // blank. With no comma find returns npos, so substr takes the whole text as the first
        // part.
        const size_t comma = l.Kpu.find(',');
        FBlKpu1 = l.Kpu.substr(0, comma);
        FBlKpu2.clear();
        if (comma != std::string::npos) {
            FBlKpu2 = l.Kpu.substr(comma + 1);
            // A second part of blanks only has no first character to find and becomes empty;
            // without that case substr would throw on npos.
            const size_t a = FBlKpu2.find_first_not_of(' '), b = FBlKpu2.find_last_not_of(' ');
            FBlKpu2 = a == std::string::npos ? std::string() : FBlKpu2.substr(a, b - a + 1);
        }
    } else {
        // Without the KPU table there are no names to look up, so the codes are -1 and the
        // office's name comes from the row itself.
        FBlOkres_Kod = FBlObec_Kod = -1;
        FBlOkres.clear();
        FBlObec.clear();
        FBlKpu1.clear();
        FBlKpu2 = r.NAZEV_KP;
        FDvojiCis = false;
    }
}

int32_t TPrehledKU::HledejKU(const std::string& Nazev, int32_t ObecKod) {
    if (!FDb)
        return 0;
    TDbStatement s =
        FDb->Prepare("SELECT KOD FROM " + Tabulka() + " WHERE NAZEV=?1 COLLATE CZ AND OBEC_KOD=?2");
    // Upper changes only a to z; letters with diacritics are left to the CZ collation, which
    // compares without regard to case. The cursor and the selection do not move.
    s.BindText(1, Upper(Nazev));
    s.BindInt64(2, ObecKod);
    return s.Step() ? static_cast<int32_t>(s.ColumnInt64(0)) : 0;
}

int32_t TPrehledKU::BlizkeKATUZE(const TDPoint& P, int32_t aPorCis) {
    FBlXY = P;
    FBlDist = 1e38;
    if (!FDb)
        return 0;
    std::vector<TKatuzeRow> rows;
    // The search square grows from 2000 m each way to 4000, 8000 and so on until it holds more
    // than three definition points. After the eighth, 256000 m each way, whatever was found is
    // used.
    double d = 2000;
    for (int i = 0; i < 8; ++i, d *= 2) {
        const std::string cond = "SXKU>=?1 and SXKU<=?2 and SYKU>=?3 and SYKU<=?4";
        // The parameters are numbered, so ?5 may stand first in the text and be left out with its
        // condition when aPorCis is 0.
        TDbStatement s = FDb->Prepare("select * from " + Tabulka() + " where " +
                                      (aPorCis != 0 ? "PORCIS=?5 and " : "") + cond);
        s.BindInt64(1, Bez(P.X - d));
        s.BindInt64(2, Bez(P.X + d));
        s.BindInt64(3, Bez(P.Y - d));
        s.BindInt64(4, Bez(P.Y + d));
        if (aPorCis != 0)
            s.BindInt64(5, aPorCis);
        rows = Dotaz(s);
        if (rows.size() > 3)
            break;
    }
    int32_t result = 0;
    for (const TKatuzeRow& r : rows) {
        const double dist = std::hypot(P.X - r.SXKU, P.Y - r.SYKU);
        // The strict comparison keeps the first row read when two are equally far.
        if (dist < FBlDist) {
            FBlDist = dist;
            FBlDefB = {r.SXKU, r.SYKU};
            result = r.KOD;
        }
    }
    // With nothing found, SetKATUZE refuses the 0 and the area selected before stays.
    SetKATUZE(result);
    return result;
}

// The caller's statement is used again for each area, and SQLite refuses to bind to one that has
// been stepped and not reset. The outline is taken by position, as the second column.
std::optional<std::vector<TDPoint>> TPrehledKU::Obvod(TDbStatement& geom, int32_t kod) {
    geom.Reset();
    geom.BindInt64(1, kod);
    std::vector<TDPoint> obvod;
    if (!geom.Step() || geom.ColumnCount() < 2 || !CtiKuGeom(geom.ColumnBlob(1), obvod))
        return std::nullopt;
    return obvod;
}

int32_t TPrehledKU::BlizkeKATUZEN(const TDPoint& P, int32_t aPorCis) {
    // Without outlines the nearest definition point decides. The last digit of aPorCis is dropped
    // for comparison with PORCIS: 12345 becomes 1234.
    if (!FJeKuGeom)
        return BlizkeKATUZE(P, aPorCis / 10);
    int32_t result = 0;
    FBlXY = P;
    FBlDist = 1e38;
    // Outlines found by earlier calls are tried first, so repeated points in the same area need no
    // query for the outline.
    for (auto& [key, obj] : PrehledKuList)
        if (obj->InObvod(P) > 0) {
            result = obj->KOD;
            break;
        }
    if (result == 0) {
        // The table's boxes are in hundredths, so the point is scaled to match. Their upper limits
        // are exclusive, so a point on the line where two boxes meet side by side falls into one
        // of them.
        const int64_t x = Bez(P.X * 100), y = Bez(P.Y * 100);
        const int32_t q = aPorCis / 10;
        TDbStatement s =
            FDb->Prepare("Select * from " + Tabulka() + " where ?1>=x1 and ?1<x2 and ?2>=y1 and ?2<y2");
        s.BindInt64(1, x);
        s.BindInt64(2, y);
        const std::vector<TKatuzeRow> rows = Dotaz(s);
        // Boxes of neighbours overlap, so several rows may come back. A row with the wanted PORCIS
        // is taken on its box alone, without its outline.
        if (q != 0)
            for (const TKatuzeRow& r : rows)
                if (r.PORCIS == q) {
                    result = r.KOD;
                    break;
                }
        if (result == 0 && !rows.empty()) {
            TDbStatement geom = FDb->Prepare("SELECT * FROM KUGEOM WHERE Kod=?1");
            // The first area whose outline holds the point wins and is stored for later calls;
            // areas without a readable outline are passed over.
            for (const TKatuzeRow& r : rows) {
                std::optional<std::vector<TDPoint>> obvod = Obvod(geom, r.KOD);
                int32_t onEdge = 0;
                if (!obvod || !BodVPolygonu(P, obvod->data(), static_cast<int32_t>(obvod->size()), onEdge))
                    continue;
                result = r.KOD;
                const std::string key = std::to_string(r.KOD);
                if (!PrehledKuList.count(key))
                    PrehledKuList.emplace(key, std::make_unique<TMPrehledKuObj>(
                                                   r.KOD, std::move(*obvod), TLRect{r.X1, r.Y1, r.X2, r.Y2}));
                break;
            }
        }
    }
    SetKATUZE(result);
    return result;
}

void TPrehledKU::VyberKATUZE_(int32_t Kod) {
    if (!Connected())
        return;
    // OnVyber_ follows even when Kod is not positive or is unknown; the selection then has not
    // moved to it.
    if (Kod > 0)
        SetKATUZE(Kod);
    if (OnVyber_)
        OnVyber_();
}

// Reads the row by a query of its own, so the cursor, the selection and the handlers are
// untouched.
bool TPrehledKU::NajdiKATUZE(int32_t Kod, TPrehledKURadek& Radek) const {
    if (!FDb || Kod <= 0)
        return false;
    TDbStatement s = FDb->Prepare("SELECT * FROM " + Tabulka() + " WHERE KOD=?1");
    s.BindInt64(1, Kod);
    std::vector<TKatuzeRow> rows = Dotaz(s);
    if (rows.empty())
        return false;
    // The parameter Radek hides the function of the same name, hence the qualified call.
    Radek = tarvo::Radek(rows.front());
    return true;
}

bool TPrehledKU::AktRadek(TPrehledKURadek& Radek) const {
    if (!FBylActKatuze)
        return false;
    Radek = tarvo::Radek(FKurzor);
    return true;
}

} // namespace tarvo
