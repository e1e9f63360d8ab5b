/*
 * Works with one parcel table of a folder of dbf files: it finds a parcel by key or centroid,
 * walks the parcels in order, and runs a typed SQL text whose rows it ties to the drawing. The
 * folder supplies the connection and the table supplies the column map, and the searches and
 * listings need both. Spustit filters its result into TbHl, and showing, selecting and labelling
 * in the drawing then work from those rows while ZobrazEnabled holds. PaQuery serves both the work
 * listing and Spustit, so starting one ends the other.
 */
#include "cadastre/register/DbParc1.h"

#include "cadastre/register/EnHled1.h" // EnViewRadius
#include "cadastre/register/EnLinks.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // FitPunkt
#include "display/DgData_DbList.h"
#include "display/ChybyKrok.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "platform/DataSetText.h"
#include "platform/DbfSql.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

using platform::TFieldValue;

// The key the window's selection file holds for a parcel: the work drawing packs territory, source code
// and numbering kind with the number; another source the parcel key alone.
struct TWindowKey {
    // Compares A first and then B. The sort and the binary search in FilterRows both depend on
    // this one order.
    int64_t A = 0, B = 0;
    auto operator<=>(const TWindowKey&) const = default;
};

// Has to pack a table row exactly as FilterRows packs the objects found in the window, or no row
// would match. Outside a work drawing A stays 0 and the territory KU takes no part in the key.
TWindowKey RowKey(const TParCisVFKA& ciV, bool workDrawing) {
    if (workDrawing) {
        const TNParCisRec cc = VfkAToNParCis(ciV);
        return {cc.KuZdpSk, cc.ParPodDil};
    }
    return {0, MakeParcelKey(ParcSkupina(ciV.SK12, ciV.ZDP, ciV.KU_P > 0), ciV.PC, ciV.POD)};
}

// The whole text must be a number: "12" gives 12, while "12a", an empty cell and a value beyond
// the int range give 0.
int32_t ToIntOr0(const std::string& s) {
    try {
        size_t used = 0;
        const int32_t v = std::stoi(s, &used);
        return used == s.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TDbParc1::TDbParc1(TGdsDbLink& link) : FLink(link) {}

TDbParc1::~TDbParc1() = default;

// A null source also counts as not being a TGdsPoly. Zobraz chooses its way of searching the
// drawing by this flag.
void TDbParc1::SetOwn(TGDSource* Value) {
    FOwn = Value;
    FNeniQYD = dynamic_cast<TGdsPoly*>(Value) == nullptr;
}

void TDbParc1::CloseAll() {
    for (platform::TDbQuery* q : {&Query1, static_cast<platform::TDbQuery*>(&PaQuery), &QueryHled, &QParSel})
        q->Close();
    TbHl.Close();
    EditorText.clear();
}

// The table name inside SQL is the file name without folder and extension, in upper case:
// "nyspa009.dbf" becomes "NYSPA009".
std::string TDbParc1::SqlTable() const {
    return platform::UpperCaseUtf8(platform::ChangeFileExt(platform::ExtractFileName(FTableName), ""));
}

bool TDbParc1::HasColumn(TMapJmDbPar p) const {
    return FMapTable.pset[p];
}

// The queries borrow their connection from FDb, so they are closed before FDb is dropped and their
// pointers are cleared before a new one is made. An empty folder leaves them unconnected, which
// the searches and listings test for and answer with false.
void TDbParc1::SetEnPath(const std::string& folder) {
    CloseAll();
    Caption.clear();
    FDb.reset();
    FDatabaseName = folder.empty() ? std::string() : platform::IncludeTrailingPathDelimiter(folder);
    FLink.ActDb = FDatabaseName;
    for (platform::TDbQuery* q : {&Query1, static_cast<platform::TDbQuery*>(&PaQuery), &QueryHled, &QParSel})
        q->Connection = nullptr;
    if (folder.empty())
        return;
    FDb = std::make_unique<platform::TDbfFolderDb>(folder);
    for (platform::TDbQuery* q : {&Query1, static_cast<platform::TDbQuery*>(&PaQuery), &QueryHled, &QParSel})
        q->Connection = &FDb->Connection();
    // The same table name may mean another file in the new folder, so the table is set again to
    // look up its file and map there.
    if (!FTableName.empty())
        SetTableName(FTableName);
}

void TDbParc1::SetTableName(const std::string& name) {
    CloseAll();
    FTableName = name;
    FLink.ActTable = name;
    Caption = name;
    if (name.empty())
        return;
    EditorText = "SELECT * FROM " + platform::QuoteDbName(SqlTable());
    const std::string file = FDb ? FDb->FileOf(SqlTable()) : std::string();
    // The map is read only when the file differs from the one it was last read from, so setting
    // the same table again costs no new reading.
    if (!file.empty() && file != fjmdb) {
        try {
            TestPolozekDbf(FMapTable, file, fl);
            fjmdb = file;
        } catch (const std::exception&) {
            // Forgetting the file name also makes the next call with this table try the reading
            // again.
            fjmdb.clear(); // no map: the table lists nothing
        }
    }
    FLink.MapHl = FMapTable;
}

// The number is padded to three digits: 9 opens NYSPA009.dbf. Setting the current number again
// returns at once and leaves open queries and results as they are.
void TDbParc1::SetPorCis(int32_t n) {
    if (n == FPorCis)
        return;
    FPorCis = n;
    SetTableName(platform::Format("NYSPA%-3.3d.dbf", {n}));
}

// The parcel of group, number and subdivision (none when negative) in q; the table's name and the values
// reach the query only as its registered name and as parameters.
bool TDbParc1::ParcelQuery(int32_t skup, int32_t cis, platform::TDbQuery& q, int32_t pod) {
    q.Close();
    q.ClearParams();
    if (!q.Connection || FTableName.empty())
        return false;
    q.SQL =
        "select a.* from " + platform::QuoteDbName(SqlTable()) + " a where a.parskup=:skup and a.parcis=:cis";
    q.SetParam("skup", skup);
    q.SetParam("cis", cis);
    if (pod >= 0) {
        const int32_t f = fl.IndexOf(FMapTable.pset[mp_PARPOD] && FMapTable.iPol[mp_PARPOD] >= 0
                                         ? fl.GetFieldName(FMapTable.iPol[mp_PARPOD])
                                         : std::string("PARPOD"));
        // The subdivision may be stored as text or as a number, and the comparison has to suit the
        // column. Its name comes from the map, or is PARPOD where the map has none.
        if (f >= 0 && fl.GetFieldType(f) == 'C') {
            // A blank subdivision reads as null.
            q.SQL += " and ifnull(trim(a.parpod),'')=:pod";
            // In a text column subdivision 0 is searched as an empty string, which the ifnull and
            // trim above make equal to a blank or null cell; 5 is searched as "5".
            q.SetParam("pod", pod == 0 ? std::string() : std::to_string(pod));
        } else {
            q.SQL += " and a.parpod=:pod";
            q.SetParam("pod", pod);
        }
    }
    q.Open();
    if (!q.IsEmpty()) {
        // MapQ now describes the columns of this query and replaces what it held for an earlier
        // one. GetParTel relies on that straight after its search. After a miss MapQ stays as it
        // was and q is closed.
        TestPolozekDataSet(q, MapQ);
        return true;
    }
    q.Close();
    return false;
}

bool TDbParc1::GotoMslink(int64_t key) {
    const TEnParcelKey k = SplitParcelKey(key);
    const bool found = ParcelQuery(k.Skup, k.Cis, Query1, k.Pod);
    // The event is raised after a miss too, with Query1 closed by then, so a handler has to check
    // the query before it reads a parcel.
    if (OnParcel)
        OnParcel(true);
    return found;
}

bool TDbParc1::GotoCentrCislo(const TCentrCisloX& Value, int32_t, bool NoShow, int32_t) {
    const bool zdp = (Value.CflagX & 0x1000) != 0;
    int32_t skup = Value.PSkN;
    if (skup == 1 && zdp)
        skup = 2;
    const int32_t cis = int32_t(Value.PCi_) * 65535 + Value.PCi;
    // Integer division drops the last decimal digit of PPo: 3451 searches for subdivision 345.
    const int32_t pod = Value.PPo / 10;
    bool found = ParcelQuery(skup, cis, Query1, pod);
    // A parcel not found in group 1 is tried once more in group 2 under the same number. A search
    // that began in group 2 is not repeated.
    if (!found && skup == 1)
        found = ParcelQuery(2, cis, Query1, pod);
    if (OnParcel)
        OnParcel(!NoShow);
    return found;
}

// Without a current row the result is -1, so it can be told apart from a stored area of 0.
int32_t TDbParc1::GetVymera() const {
    if (!Query1.Active() || Query1.Eof())
        return -1;
    return Query1.Fld("VYMERA").AsInteger();
}

// Searches through QueryHled, so the current parcel in Query1 stays put and OnParcel is not
// raised. Unlike GotoCentrCislo it makes no second try in group 2; the flag alone moves group 1
// there.
bool TDbParc1::LookupCentr(const TCentrIndex2* pc) {
    if (!pc)
        return false;
    uint16_t flags = 0;
    int32_t ku = 0, cis = 0, pod = 0, kuP = 0;
    uint8_t typ = 0, dil = 0;
    CentrIndexToParts(*pc, flags, ku, typ, dil, cis, pod, kuP);
    int32_t skup = typ;
    if (skup == 1 && (pc->ccN.Cflag4 & 0x1000) != 0)
        skup = 2;
    return ParcelQuery(skup, cis, QueryHled, pod);
}

// Returns 0 for a parcel that is not found as well as for a stored area of 0.
int32_t TDbParc1::GetDbArea(const TCentrIndex2* pc) {
    if (!LookupCentr(pc))
        return 0;
    return QueryHled.Fld("VYMERA").AsInteger();
}

bool TDbParc1::GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) {
    if (!LookupCentr(pc)) {
        Value = TParTelInfo{};
        return false;
    }
    // The table supplies none of these identifiers, so they are set to -1. The same value marks a
    // column below that the table does not have, as opposed to a stored 0.
    Value.ID = Value.Tel_ID = Value.Bud_ID = -1;
    const auto col = [&](TMapJmDbPar p) {
        return MapQ.pset[p] && MapQ.iPol[p] >= 0
                   ? QueryHled.Fld(QueryHled.Field(MapQ.iPol[p]).Name).AsInteger()
                   : -1;
    };
    Value.Vymera = col(mp_VYMERA);
    Value.LV = col(mp_LVCIS);
    Value.Kvalita = col(mp_KVALITA);
    Value.DruPoz = col(mp_DRUHPOZ);
    Value.NemVyuz = col(mp_NEMVYUZ);
    return true;
}

// On success the query stands open for ReadWorkPar. A map without parcel columns, a failed opening
// or a missing column closes it and gives false. An empty table also gives false, though its query
// stays open.
bool OpenWorkPar(platform::TDbQuery& q, const std::string& table, const TMapJmDbPolObj& map,
                 const TXbaseStruct& fl) {
    q.Close();
    q.ClearParams();
    if (!q.Connection || table.empty() || !MapNamesParcels(map))
        return false;
    // Ordered by the columns the table's map names: territory and part only where it has them.
    std::string order;
    const auto by = [&](TMapJmDbPar p) {
        if (map.pset[p] && map.iPol[p] >= 0)
            order += (order.empty() ? "" : ",") + platform::QuoteDbName(fl.GetFieldName(map.iPol[p]));
    };
    by(mp_KATUZE);
    // The group is held either in the single column PARSKU9 or in the pair ZDPAZE and SK12.
    // ReadWorkPar makes the same choice when it builds the number.
    if (map.pset[mp_PARSKU9])
        by(mp_PARSKU9);
    else
        by(mp_ZDPAZE), by(mp_SK12);
    by(mp_PARCIS), by(mp_PARPOD), by(mp_PARDIL);
    q.SQL = "SELECT * FROM " + platform::QuoteDbName(table) + (order.empty() ? "" : "\nORDER BY " + order);
    try {
        q.Open();
    } catch (const std::exception&) {
        // A table that cannot be read: no parcels.
        q.Close();
        return false;
    }
    // Every column of the map checked against the fields the query really has.
    for (size_t p = 0; p < map.pset.size(); ++p)
        if (map.pset[p] && map.iPol[p] >= 0 && q.FindField(fl.GetFieldName(map.iPol[p])) < 0) {
            q.Close();
            return false;
        }
    return !q.IsEmpty();
}

bool ReadWorkPar(platform::TDbQuery& q, const TMapJmDbPolObj& map, const TXbaseStruct& fl, int32_t ku,
                 int32_t idPar, TMemParQydRec& r) {
    if (!q.Active() || q.Eof())
        return false;
    const auto ma = [&](TMapJmDbPar p) { return map.pset[p] && map.iPol[p] >= 0; };
    // Each value by the name the table's map gives its column.
    const auto i = [&](TMapJmDbPar p) {
        // Values are read through their text, so a column stored as characters works like a
        // numeric one, and an unreadable cell counts as 0.
        return ma(p) ? ToIntOr0(q.Fld(fl.GetFieldName(map.iPol[p])).AsString()) : 0;
    };
    r = TMemParQydRec{};
    r.QYD_ID = -1;
    r.ID_PAR = idPar;
    // A row's own territory where it has one: an empty or zero cell takes the one given.
    if (const int32_t k = i(mp_KATUZE); k > 0)
        ku = k;
    const uint8_t dil = static_cast<uint8_t>(i(mp_PARDIL));
    r.ccV = ma(mp_PARSKU9) ? MakeParCisVfkAT(0, ku, i(mp_PARSKU9), i(mp_KATUZE_PUV), dil, i(mp_PARPOD), i(mp_PARCIS))
                           : MakeParCisVfkA(0, ku, static_cast<uint8_t>(i(mp_ZDPAZE)), i(mp_KATUZE_PUV), dil,
                                            i(mp_PARPOD), i(mp_PARCIS), static_cast<uint8_t>(i(mp_SK12)));
    r.DRUPOZ_KOD = static_cast<uint16_t>(i(mp_DRUHPOZ));
    r.ZPVYPA_KOD = static_cast<uint16_t>(i(mp_NEMVYUZ)); // as stored: see StaraKultura
    r.VYMERA_PARCELY = i(mp_VYMERA);
    // An absent column must not look like a stored 0: quality becomes 255 and the sheet number -1.
    // Either a sheet number of 0 or the -1 then sets the flag 0x2000 below.
    r.ZPURVY_KOD = static_cast<uint16_t>(ma(mp_KVALITA) ? i(mp_KVALITA) : 255);
    r.LV = ma(mp_LVCIS) ? i(mp_LVCIS) : -1;
    r.TEL_ID = r.BUD_ID = r.BUD_TEL = r.OP_ID = -1;
    r.BudLV = -1;
    r.XYL = {0, 0};
    // A title deed only with a sheet number.
    if (r.LV <= 0)
        r.ccV.Cflag4 |= 0x2000;
    // Applies to source 0 with SK12 2 and land kind 13. LookupCentr tests the same bit value in a
    // centroid's Cflag4 to turn group 1 into group 2.
    if (r.ccV.ZDP == 0 && r.ccV.SK12 == 2 && r.DRUPOZ_KOD == 13)
        r.ccV.Cflag4 |= 0x1000;
    return true;
}

// Starts the walk: after true, GetSelWorkPar reads the current row and NextWorkPar moves on, until
// NextWorkPar returns false. With no table name an empty one is passed on, which OpenWorkPar
// refuses.
bool TDbParc1::SelWorkPar() {
    return OpenWorkPar(PaQuery, FTableName.empty() ? std::string() : SqlTable(), FMapTable, fl);
}

// Decided by whether the table has the column PPOLVZ, so the answer is the same for all its rows.
bool StaraKultura(const TXbaseStruct& fl) {
    return fl.IndexOf("PPOLVZ") >= 0;
}

bool TDbParc1::StaraKultura() const {
    return tarvo::StaraKultura(fl);
}

bool TDbParc1::GetSelWorkPar(TMemParQydRec& r) {
    // The drawing's territory stands in for rows that have none of their own; without a drawing
    // that is 0.
    return ReadWorkPar(PaQuery, FMapTable, fl, FOwn ? FOwn->AKatuze_Kod() : 0, 0, r);
}

bool TDbParc1::NextWorkPar() {
    if (!PaQuery.Active())
        return false;
    PaQuery.Next();
    return !PaQuery.Eof();
}

bool TDbParc1::ParSel(bool DleLV) {
    QParSel.Close();
    QParSel.ClearParams();
    MapQ = FMapTable;
    static const struct {
        TMapJmDbPar P;
        const char* Name;
    } order[] = {{mp_KATUZE, "KATUZE"}, {mp_LVCIS, "LVCIS"},          {mp_ZDPAZE, "ZDP"},
                 {mp_SK12, "SK12"},     {mp_PARCIS, "PARCIS"},        {mp_PARPOD, "PARPOD"},
                 {mp_PARDIL, "PARDIL"}, {mp_KATUZE_PUV, "KATUZE_PUV"}};
    std::string columns, missing;
    for (const auto& o : order) {
        if (o.P == mp_LVCIS && !DleLV)
            continue;
        // Every listed column is needed for the ordering, except that the sheet number is asked
        // for only with DleLV, where it sorts right after the territory. One missing column is
        // enough to refuse the list.
        if (!MapQ.pset[o.P] || MapQ.iPol[o.P] < 0) {
            missing += std::string(" ") + o.Name;
            continue;
        }
        columns += (columns.empty() ? "" : ",") + platform::QuoteDbName(fl.GetFieldName(MapQ.iPol[o.P]));
    }
    // The missing columns' error is caught here: the list stays closed.
    if (!missing.empty() || !QParSel.Connection)
        return false;
    QParSel.SQL = "SELECT * FROM " + platform::QuoteDbName(SqlTable()) + "\nORDER BY " + columns;
    try {
        QParSel.Open();
    } catch (const std::exception&) {
        QParSel.Close();
        return false;
    }
    // The readers below fetch cells by column index, so the map is made again from the columns the
    // query really returned.
    TestPolozekDataSet(QParSel, MapQ);
    return !QParSel.IsEmpty();
}

// The query passed in must be the one MapQ was last made for, because its column indexes are used
// directly. A successful ParcelQuery changes MapQ, so a parcel search between ParSel and this call
// breaks that condition. A column the map lacks reads as 0.
void TDbParc1::GetParCisVFKA(const platform::TDbQuery& q, TParCisVFKA& ciV) const {
    const auto i = [&](TMapJmDbPar p) {
        return MapQ.pset[p] && MapQ.iPol[p] >= 0 ? q.Fld(q.Field(MapQ.iPol[p]).Name).AsInteger() : 0;
    };
    ciV = MakeParCisVfkA(0, i(mp_KATUZE), static_cast<uint8_t>(i(mp_ZDPAZE)), i(mp_KATUZE_PUV),
                         static_cast<uint8_t>(i(mp_PARDIL)), i(mp_PARPOD), i(mp_PARCIS),
                         static_cast<uint8_t>(i(mp_SK12)));
}

bool TDbParc1::GetCisRec_2Ex(const platform::TDbQuery& q, THlParCisRec_2Ex& r) const {
    r = THlParCisRec_2Ex{};
    GetParCisVFKA(q, r.ciV);
    const auto i = [&](TMapJmDbPar p) {
        return MapQ.pset[p] && MapQ.iPol[p] >= 0 ? q.Fld(q.Field(MapQ.iPol[p]).Name).AsInteger() : 0;
    };
    r.DruhPoz = i(mp_DRUHPOZ);
    r.NemVyuz = i(mp_NEMVYUZ);
    r.Vymera = i(mp_VYMERA);
    r.LV = i(mp_LVCIS);
    return true;
}

// "Spustit SQL"

int32_t TDbParc1::RowCount() const {
    return TbHl.Active() ? TbHl.RecordCount() : 0;
}

bool TDbParc1::RowParcel(int32_t row, TParCisVFKA& ciV, int32_t& druhPoz, int32_t& vymera) const {
    if (row < 0 || row >= RowCount() || !ZobrazEnabled)
        return false;
    // The link converts the current record, so the row is made current first, and it stays current
    // afterwards even though the method is const.
    const_cast<platform::TDataSet&>(TbHl).SetRecNo(row);
    try {
        return FLink.TabToCisVFKA(TbHl, FLink.MapHl, ciV, druhPoz, vymera);
    } catch (const std::exception&) {
        return false;
    }
}

bool TDbParc1::Spustit(const std::vector<std::string>& lines, const TSwitches& sw) {
    TbHl.Close();
    Widths.clear();
    JeRecNo = ZobrazEnabled = DefBody = false;
    platform::TDbQuery& q = PaQuery;
    q.Close();
    q.ClearParams();
    if (lines.empty() || !q.Connection)
        return false;
    std::string sql;
    for (const std::string& l : lines)
        sql += l + "\n";
    q.SQL = sql;
    // An error in the typed text is not caught here and reaches the caller. By then the previous
    // result is closed and the three flags are false, so nothing old can be drawn.
    q.Open();
    // Closes the query on every way out from here on, exceptions included. The rows needed later
    // have been copied into TbHl by then.
    struct TCloseQuery {
        platform::TDbQuery& Q;
        ~TCloseQuery() { Q.Close(); }
    } closeQuery{q};

    TMapJmDbPolObj& map = FLink.MapHl;
    map.Clear();
    TestPolozekDataSet(q, map);
    THlParCis_N* list = sw.Seznam && SourceList ? SourceList() : nullptr;
    JeRecNo = list && sw.DleSeznamu;
    // Points are taken from the list only when the result has neither an X nor a Y column of its
    // own and the list can supply them.
    DefBody = list && !map.pset[mp_DEFX] && !map.pset[mp_DEFY] && list->GetDefXY;
    ZobrazEnabled = MapNamesParcels(map);

    TResultFilter filter;
    filter.Okno = sw.Okno;
    filter.OknoPlus = sw.OknoPlus;
    filter.OknoTyp = OknoTyp;
    filter.Lim = Lim;
    filter.Fenc = Fenc;
    filter.List = list;
    filter.SeznamPlus = sw.SeznamPlus;
    filter.DleSeznamu = JeRecNo;
    filter.DefBody = DefBody;
    const std::vector<TPassedRow> passed = FilterRows(q, &FLink, map, FOwn, filter);

    TbHl.FieldDefs.clear();
    for (int32_t i = 0; i < q.FieldCount(); ++i)
        TbHl.FieldDefs.push_back(q.Field(i));
    // The added columns follow those of the query in the order RecNo_, X, Y, and the filling below
    // counts on it. With five query columns RecNo_ is 5, X is 6 and Y is 7; without RecNo_, X is
    // 5.
    if (JeRecNo)
        TbHl.FieldDefs.push_back({"RecNo_", platform::TFieldType::ftInteger, 0});
    if (DefBody) {
        TbHl.FieldDefs.push_back({"X", platform::TFieldType::ftFloat, 0});
        TbHl.FieldDefs.push_back({"Y", platform::TFieldType::ftFloat, 0});
    }
    TbHl.CreateDataSet();
    const int32_t n = q.FieldCount();
    {
        const platform::TDisableControlsGuard quiet(TbHl);
        for (const TPassedRow& p : passed) {
            const int32_t row = TbHl.Append();
            for (int32_t f = 0; f < n; ++f)
                TbHl.SetValue(row, f, q.Value(p.Row, f));
            int32_t f = n;
            if (JeRecNo)
                TbHl.SetValue(row, f++, p.RecNo);
            if (DefBody) {
                TbHl.SetValue(row, f++, p.X);
                TbHl.SetValue(row, f, p.Y);
            }
        }
    }
    FLink.SetHideCol(TbHl);
    // The map was made from the query; TbHl may have more columns, so it is made again. The row
    // methods later use this map on TbHl.
    TestPolozekDataSet(TbHl, map);
    SetWidths();
    if (TbHl.RecordCount() > 0)
        TbHl.SetRecNo(0);
    return true;
}

// A width is the longer of the column name plus one and the longest cell text, capped at 40
// characters. PARCIS over three-digit numbers gets 7. Hidden columns keep 0, among them RecNo_,
// which serves the ordering and is not shown.
void TDbParc1::SetWidths() {
    Widths.assign(static_cast<size_t>(TbHl.FieldCount()), 0);
    for (int32_t f = 0; f < TbHl.FieldCount(); ++f) {
        const platform::TFieldDef& def = TbHl.Field(f);
        if (platform::SameTextUtf8(def.Name, "RecNo_")) {
            TbHl.SetFieldVisible(f, false);
            continue;
        }
        if (!TbHl.FieldVisible(f))
            continue;
        int32_t w = static_cast<int32_t>(platform::Utf8Length(def.Name)) + 1;
        for (int32_t r = 0; r < TbHl.RecordCount(); ++r)
            w = std::max(w,
                         static_cast<int32_t>(platform::Utf8Length(platform::FieldText(TbHl.Value(r, f)))));
        Widths[static_cast<size_t>(f)] = std::min(w, 40);
    }
}

// The drawing

std::optional<TObjSelect> TDbParc1::Zobraz(int32_t row) {
    TParCisVFKA ciV;
    int32_t druhPoz = 0, vymera = 0;
    if (!FOwn || !RowParcel(row, ciV, druhPoz, vymera))
        return std::nullopt;
    TDbSelRec1A sel;
    TDbLinkRec id;
    bool found = false;
    // A TGdsPoly is searched by the centroid made from the parcel. Another source is searched by
    // the parcel key under entity 1, with territory and part passed separately because that key
    // does not hold them.
    if (!FNeniQYD) {
        found = FOwn->GetMsLink(VfkAToCentrIndex(ciV), sel);
        id.DbLink4 = VfkAToNParCis(ciV).Par64();
    } else {
        id.Entity = 1;
        id.DbLink4 = RowKey(ciV, false).B;
        found = FOwn->GetMsLink(id, 1, ciV.KU, sel, ciV.DIL);
    }
    if (!found || sel.empty()) {
        platform::Beep();
        TChybyKrok::NicNaMape();
        return std::nullopt;
    }
    const TDbSelRec1& el = sel.front();
    // The view radius depends on the parcel's area where the result has that column; otherwise it
    // is 30. Only the first view of the drawing is moved.
    const double radius = FLink.MapHl.pset[mp_VYMERA] ? EnViewRadius(el.Okno, vymera) : 30.0;
    if (TGDBroker* broker = FOwn->BRO(); broker && !broker->GDV.empty())
        broker->GDV.front()->FitPunkt(DRectCenter(el.Okno), radius);
    TObjSelect o;
    o.Source = FOwn->GdsHandle();
    o.Data.IDO4 = id.DbLink4;
    o.Data.P[0] = el.Centr;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    TChybyKrok::UkazNaMape(o);
    return o;
}

int32_t TDbParc1::VyberVeQyd(bool select) {
    return ZobrazEnabled ? VyberVeQydRows(FOwn, TbHl, FLink, select) : 0;
}

int32_t TDbParc1::PopisyQyd(const std::function<std::string(int32_t row)>& rowText, uint16_t feature,
                            uint8_t frame, double verPos, double horPos, double rotation) {
    return ZobrazEnabled ? PopisyQydRows(FOwn, TbHl, FLink, rowText, feature, frame, verPos, horPos, rotation)
                         : 0;
}

// Number and subdivision are required, together with PARSKU9 or both ZDPAZE and SK12. The
// territory is not, since a reader can take it from elsewhere. OpenWorkPar, Spustit and FilterRows
// all use this test to decide whether rows can be treated as parcels.
bool MapNamesParcels(const TMapJmDbPolObj& map) {
    return map.pset[mp_PARCIS] && map.pset[mp_PARPOD] &&
           (map.pset[mp_PARSKU9] || (map.pset[mp_ZDPAZE] && map.pset[mp_SK12]));
}

std::vector<TPassedRow> FilterRows(platform::TDbQuery& q, TGdsDbLink* link, const TMapJmDbPolObj& map0,
                                   TGDSource* own, const TResultFilter& f) {
    TMapJmDbPolObj map = map0;
    const bool parcels = link && MapNamesParcels(map);
    const bool workDrawing = dynamic_cast<TGdsPoly*>(own) != nullptr;
    std::vector<TWindowKey> keys;
    // When the result names no parcels or there is no drawing, the window condition is dropped and
    // does not hold back any row.
    const bool okno = f.Okno && f.OknoTyp >= 1 && parcels && own;
    if (okno) {
        TObjSelectFile sf("$.$", fmCreate, 1, workDrawing);
        void* par = f.OknoTyp == 1 ? const_cast<TDRect*>(&f.Lim) : f.Fenc;
        own->VyberDbLinky(f.OknoTyp, link->EntNum(), par, &sf);
        TObjSelect rec;
        for (int32_t i = 1; i <= sf.NumRec(); ++i)
            if (sf.ReadRecNum(&rec, i)) {
                const TNParCisRec cc = rec.Data.ccN();
                keys.push_back(workDrawing ? TWindowKey{cc.KuZdpSk, cc.ParPodDil}
                                           : TWindowKey{0, uint32_t(rec.Data.IDO4)});
            }
        // The binary search for each row needs the keys in order; duplicates do no harm.
        std::sort(keys.begin(), keys.end());
    }
    THlParCis_N* list = f.List;
    std::unique_ptr<THlParCisSorted> sorted = list ? std::make_unique<THlParCisSorted>(*list) : nullptr;
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    const bool skRetry = poly && poly->Repos() && poly->Repos()->TypParCis() == f.RetryTypParCis;
    const bool jeRecNo = list && f.DleSeznamu;

    std::vector<TPassedRow> passed;
    for (int32_t r = 0; r < q.RecordCount(); ++r) {
        TPassedRow p{r};
        TParCisVFKA ciV;
        int32_t druhPoz = 0, vymera = 0;
        bool parcel = false;
        if (parcels) {
            q.SetRecNo(r);
            // A row that cannot be converted is not an error: it goes on as no parcel, outside the
            // window and absent from the list.
            try {
                parcel = link->TabToCisVFKA(q, map, ciV, druhPoz, vymera);
            } catch (const std::exception&) {
            }
        }
        if (okno) {
            const bool inside =
                parcel && std::binary_search(keys.begin(), keys.end(), RowKey(ciV, workDrawing));
            // With OknoPlus the rows inside the window stay; without it those outside stay,
            // including rows that are no parcel. SeznamPlus works the same way for the list.
            if (inside != f.OknoPlus)
                continue;
        }
        if (list) {
            const THlParCisRec_2* e = parcel ? sorted->Find(ciV) : nullptr;
            // In a drawing whose numbering type equals RetryTypParCis, a parcel with SK12 2 that
            // is not in the list is looked up again with SK12 1. The row itself is not changed.
            if (!e && parcel && ciV.SK12 == 2 && skRetry) {
                TParCisVFKA land = ciV;
                land.SK12 = 1;
                e = sorted->Find(land);
            }
            if ((e != nullptr) != f.SeznamPlus)
                continue;
            // A row kept for being absent from the list has no entry number, so it gets a negative
            // one: -1 for the first row passed, -2 for the second.
            p.RecNo = e ? e->Index : -static_cast<int32_t>(passed.size() + 1);
            if (e && f.DefBody)
                list->GetDefBod(e, p.X, p.Y);
        }
        passed.push_back(p);
    }
    // The sort is stable, so rows that share one list entry stay in the order of the query.
    if (jeRecNo)
        std::stable_sort(passed.begin(), passed.end(),
                         [](const TPassedRow& a, const TPassedRow& b) { return a.RecNo < b.RecNo; });
    return passed;
}

int32_t VyberVeQydRows(TGDSource* own, platform::TDataSet& tb, TGdsDbLink& link, bool select) {
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    if (!poly || !poly->Repos() || !tb.Active())
        return 0;
    TAbstractRepos& r = *poly->Repos();
    r.CreateCentrIdx();
    int32_t changed = 0;
    const platform::TDisableControlsGuard guard(tb);
    // The loop moves the table's current row, so the position is remembered and put back at the
    // end. A value below 0 means there was none to restore.
    const int32_t keep = tb.RecNo();
    r.BeginUpdateSelObj();
    for (int32_t row = 0; row < tb.RecordCount(); ++row) {
        tb.SetRecNo(row);
        TCentrIndex2 ci;
        TDbSelRec1A sel;
        try {
            if (!link.TabToCentrIndex2(tb, link.MapHl, ci) || !poly->GetMsLink(ci, sel))
                continue;
        } catch (const std::exception&) {
            continue;
        }
        for (const TDbSelRec1& s : sel) {
            TObjSelect o;
            o.Source = own->GdsHandle();
            o.Data.IDO4 = s.ObjID;
            // Only the objects for which SelectObject returns true are counted, so the result may
            // be lower than the number of rows, and a count of 0 skips the redraw.
            if (own->SelectObject(o, select ? elSelect : elUnSelect))
                ++changed;
        }
    }
    r.EndUpdateSelObj(true);
    if (keep >= 0)
        tb.SetRecNo(keep);
    if (changed > 0)
        own->ReDraw(false);
    return changed;
}

int32_t PopisyQydRows(TGDSource* own, platform::TDataSet& tb, TGdsDbLink& link,
                      const std::function<std::string(int32_t row)>& rowText, uint16_t feature, uint8_t frame,
                      double verPos, double horPos, double rotation, int32_t centroidType) {
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    if (!poly || !poly->Repos() || !poly->Repos()->IsWritable() || !tb.Active())
        return 0;
    TAbstractRepos& r = *poly->Repos();
    r.CreateCentrIdx();
    const double scale = r.MapScale();
    // The offsets are scaled by the map scale and a thousandth: at scale 1000 a verPos of 2 moves
    // the text by 2 units. verPos goes to X and horPos to Y.
    const TDPoint shift{scale * verPos * 0.001, scale * horPos * 0.001};
    // Centroid elements in a drawing of centroid type 0, parcel-number texts in one of type 1.
    const uint8_t centrTyp = r.Hdr0.TypCentr;
    if (centroidType < 0 && centrTyp > 1)
        return 0;
    // A centroidType of 0 or more is taken as the element type and skips the drawing's own
    // setting. A negative one gives 122 for TypCentr 0 and 116 for 1; higher settings have already
    // returned 0.
    const uint8_t typ = centroidType >= 0 ? uint8_t(centroidType) : centrTyp == 0 ? 122 : 116;
    TGdsTxParam par;
    r.GetTxtPar(feature, par);
    par.fc = 0;
    par.TypRam = frame;
    int32_t written = 0;
    const platform::TDisableControlsGuard guard(tb);
    const int32_t keep = tb.RecNo();
    for (int32_t row = 0; row < tb.RecordCount(); ++row) {
        tb.SetRecNo(row);
        // Called after the row has been made current, so the callback can read the table directly.
        // An empty text leaves the row without a label.
        const std::string text = rowText(row);
        TCentrIndex2 ci;
        TDbSelRec1A sel;
        try {
            if (text.empty() || !link.TabToCentrIndex2(tb, link.MapHl, ci) || !poly->GetMsLink(ci, sel))
                continue;
        } catch (const std::exception&) {
            continue;
        }
        for (const TDbSelRec1& s : sel) {
            // A parcel may link to several objects; the text is placed only at those of the chosen
            // element type that can be reached in the drawing.
            if (s.ObjID <= 0 || !r.GotoObj_(r.x_St, s.ObjID) || r.x_St.ActObj->TypEl() != typ)
                continue;
            const TDPoint p = r.x_St.ActObj->XYD();
            poly->VlozNovyText(feature, {p.X + shift.X, p.Y + shift.Y}, false, rotation, text, par);
            ++written;
        }
    }
    if (keep >= 0)
        tb.SetRecNo(keep);
    if (written > 0)
        own->ReDraw(false);
    return written;
}

} // namespace tarvo
