/*
 * Runs a search over the database linked to a drawing, keeps the rows that pass the window and
 * selection filters, and ties those rows to elements of the map source. Run copies the result into
 * FDm.TbHl and sets the flags that tell LinkOfRow how a row names its element; showing and
 * selecting both go through LinkOfRow and the source's GetMsLink. SetOwn has to precede Run,
 * because the filters ask the source for its links and the record-number column depends on the
 * source's type.
 */
#include "dgn/dblink/DbHled1.h"

#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "display/DgData.h"
#include "display/DgData_DbList.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/DSysUtil_Files.h"  // DirSqlVfk
#include "foundation/DbfUtil.h"         // TestPolozekDataSet
#include "platform/Db.h"                // QuoteDbName
#include "platform/DbSqlText.h"         // BuildSqlLines
#include "platform/Utf8.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace tarvo {

namespace {

// The pairs (entity, link value) that a source writes into a selection file.
using TLinkSet = std::set<std::pair<int32_t, int32_t>>;
TLinkSet ReadLinks(TObjSelectFile& sf) {
    TLinkSet links;
    // Records are numbered from 1. Unreadable ones are skipped, and a link written several times
    // collapses into one entry of the set.
    for (int32_t i = 1; i <= sf.NumRec(); ++i) {
        TObjSelect o;
        if (!sf.ReadRecNum(o, i))
            continue;
        const TNParCisRec c = o.Data.ccN();
        links.emplace(c.Cflag4, c.ParPodDil);
    }
    return links;
}

std::unique_ptr<TObjSelectFile> NewSelectFile() {
    return std::make_unique<TObjSelectFile>("$.$", platform::fmCreate, 1, false);
}

} // namespace

TDbHled1::TDbHled1(TDgnDbLink& link) : FLink(link), FDm(*link.DM1) {}

// QYD and DGN must match in both the reported type and the class, since VyberVeQyd later casts to
// that class. Null clears the three flags, which disables selecting.
void TDbHled1::SetOwn(TGDSource* Value) {
    FOwn = Value;
    const TGdsType t = Value ? Value->GdsType() : gds_None;
    FJeQYD = t == gds_Qyd && dynamic_cast<TGdsPoly*>(Value);
    FJeDGN = t == gds_Dgn && dynamic_cast<TGdsDgn*>(Value);
    FJeSHP = t == gds_Shp;
}

std::string TDbHled1::VyberCaption() const {
    return FJeQYD ? "Vyber ve QYD" : FJeDGN ? "Vyber v DGN" : FJeSHP ? "Vyber v SHP" : "Bez vyběru";
}

std::string TDbHled1::TableQuery() const {
    if (FDm.TableName().empty())
        return {};
    return "SELECT * FROM " + platform::QuoteDbName(platform::UpperCaseUtf8(FDm.TableName()));
}

std::vector<std::string> TDbHled1::PrepareSql(const std::vector<std::string>& lines,
                                              const std::string& caption) const {
    // Although the method is const, it hands out the link's own list of hidden columns, which
    // BuildSqlLines receives through a non-const pointer.
    return PrepareDbHledSql(lines, caption, FLink.HideColN);
}

std::vector<std::string> PrepareDbHledSql(const std::vector<std::string>& lines, const std::string& caption,
                                          std::vector<std::string>& hidden) {
    std::string all;
    // The line break keeps the last word of one line apart from the first word of the next.
    for (const std::string& l : lines)
        all += l + "\n";
    platform::TSqlLineOptions o;
    o.Values = "$TABLENAME=" + platform::QuoteDbName(caption);
    o.Ask.AsWritten = true;
    o.SqlVfkDir = DirSqlVfk();
    o.Hidden = &hidden;
    o.DoubleColonIsText = true;
    return platform::BuildSqlLines(all, o);
}

bool TDbHled1::HasLinkColumn() const {
    return FDm.PaQuery.FindField(FLink.MsLinkName()) >= 0;
}

void TDbHled1::Run(const std::vector<std::string>& lines, const TFilters& f) {
    // Cleared before the early return, so an empty text leaves no rows and no flag from the
    // previous search.
    JeBodXY = JeMslMapid = JeMslEnt = false;
    JeRecNo = FJeSHP;
    platform::TDbQuery& q = FDm.PaQuery;
    q.Close();
    FDm.TbHl.Close();
    if (lines.empty())
        return;
    std::string sql;
    for (const std::string& l : lines)
        sql += l + "\n";
    q.SQL = sql;
    q.ClearParams();
    q.Open();
    // Closes the query on each way out, exceptions included. The rows therefore have to be copied
    // into TbHl, which stays open for the grid.
    struct TCloseQuery {
        platform::TDbQuery& Q;
        ~TCloseQuery() { Q.Close(); }
    } closeQuery{q};
    // Done for the query first, because JeBodXY is taken from this map, and again below for the
    // copied table, whose map JeMslEnt, LinkOfRow and RowXY use.
    TestPolozekDataSet(q, FLink.MapHl);
    FDm.ThCopyStructure(&q, JeRecNo);

    const int32_t entity = FDm.Entity();
    // No value means the filter is off and lets each row through; an empty set means the filter is
    // on and matched nothing.
    std::optional<TLinkSet> inWindow, selected;
    if (f.Okno && Okno.OknoTyp >= 1 && HasLinkColumn() && FOwn) {
        auto sf = NewSelectFile();
        // The pointer's meaning depends on the kind: the rectangle for kind 1, the fence for the
        // higher ones.
        FOwn->VyberDbLinky(Okno.OknoTyp, entity, Okno.OknoTyp == 1 ? static_cast<void*>(&Okno.Lim) : Okno.Fenc,
                           sf.get());
        inWindow = ReadLinks(*sf);
    }
    if (f.Vyber && HasLinkColumn() && FOwn) {
        auto sf = NewSelectFile();
        FOwn->VyberSelMsLink(entity, nullptr, sf.get());
        selected = ReadLinks(*sf);
    }
    const TMapJmDbPolObj& m = FLink.MapHl;
    JeBodXY = m.pset[mp_DEFX] || m.pset[mp_DEFY] || m.pset[mp_XY_X] || m.pset[mp_XY_Y];

    // May be -1, but then neither set was filled and the filter returns before it reads the
    // column.
    const int32_t link = q.FindField(FLink.MsLinkName());
    // With plus a row must be in the set, without it the row must be outside. A row whose link
    // value cannot be read counts as outside, so it fails a plus filter and passes a minus one.
    const auto passes = [&](const std::optional<TLinkSet>& set, bool plus, int32_t row) {
        if (!set)
            return true;
        int64_t v = 0;
        // The set holds 32-bit values, so the link value is cut to its low 32 bits first:
        // 4294967295 is looked up as -1.
        const bool known = LinkValue(q.Value(row, link), v) &&
                           set->count({entity, static_cast<int32_t>(static_cast<uint32_t>(v))}) > 0;
        return known == plus;
    };
    platform::TDataSet& tb = FDm.TbHl;
    const int32_t n = q.FieldCount();
    for (int32_t r = 0; r < q.RecordCount(); ++r) {
        if (!passes(inWindow, f.OknoPlus, r) || !passes(selected, f.VyberPlus, r))
            continue;
        const int32_t row = tb.Append();
        for (int32_t i = 0; i < n; ++i)
            tb.SetValue(row, i, q.Value(r, i));
        // The column after the n copied ones takes the row's number, counted from 1.
        if (JeRecNo)
            tb.SetValue(row, n, int32_t(row + 1));
    }
    // Hidden from view only: LinkOfRow still reads this column by name.
    for (int32_t i = 0; i < tb.FieldCount(); ++i)
        if (platform::SameTextUtf8(tb.Field(i).Name, "recno_"))
            tb.SetFieldVisible(i, false);
    FLink.SetHideCol(tb);
    TestPolozekDataSet(tb, FLink.MapHl);
    if (tb.RecordCount() > 0)
        tb.SetRecNo(0);
    const bool rows = tb.RecordCount() > 0;
    // The two ways of naming an element exclude each other: a table with both MSLINK and MAPID
    // wins, and only without them do the mapped entity and link columns count.
    JeMslMapid = rows && !platform::SameTextUtf8(FLink.MsLinkName(), "$RECNUM") && tb.FindField("MSLINK") >= 0 &&
                 tb.FindField("MAPID") >= 0;
    JeMslEnt = rows && !JeMslMapid && FLink.MapHl.pset[mp_Entity] && FLink.MapHl.pset[mp_Mslink];
}

int32_t TDbHled1::RowCount() const {
    return FDm.TbHl.Active() ? FDm.TbHl.RecordCount() : 0;
}

bool TDbHled1::ZobrazEnabled() const {
    return RowCount() > 0 && (JeMslMapid || JeMslEnt || (FJeSHP && JeRecNo));
}

bool TDbHled1::VyberEnabled() const {
    return (FJeQYD || FJeDGN || FJeSHP) && ZobrazEnabled();
}

// Builds the link in one of three ways: from the mapped entity and link columns, from the link
// column with the table's entity and an optional MAPID, or from the record number under entity 1.
// On false the outputs may be partly written, so callers must not use them.
bool TDbHled1::LinkOfRow(int32_t row, TDbLinkRec& rec, int32_t& mapId) const {
    const platform::TDataSet& tb = FDm.TbHl;
    if (row < 0 || row >= RowCount())
        return false;
    mapId = 0;
    int64_t v = 0;
    if (JeMslEnt) {
        const int32_t e = FLink.MapHl.iPol[mp_Entity], l = FLink.MapHl.iPol[mp_Mslink];
        if (e < 0 || l < 0 || !LinkValue(tb.Value(row, e), v))
            return false;
        rec.Entity = static_cast<int32_t>(v);
        if (!LinkValue(tb.Value(row, l), v))
            return false;
        rec.DbLink4 = v;
        return true;
    }
    if (!platform::SameTextUtf8(FLink.MsLinkName(), "$RECNUM")) {
        const int32_t l = tb.FindField(FLink.MsLinkName());
        if (l < 0 || !LinkValue(tb.Value(row, l), v))
            return false;
        rec.Entity = FDm.Entity();
        rec.DbLink4 = v;
        const int32_t m = tb.FindField("MAPID");
        int64_t id = 0;
        // A missing or unreadable MAPID gives 0 and does not reject the row.
        mapId = m >= 0 && LinkValue(tb.Value(row, m), id) ? static_cast<int32_t>(id) : 0;
        return true;
    }
    const int32_t r = tb.FindField("RecNo_");
    rec.Entity = 1;
    // Without a readable number column the row's own position, counted from 1, takes its place.
    rec.DbLink4 = r >= 0 && LinkValue(tb.Value(row, r), v) ? v : row + 1;
    return true;
}

std::optional<TObjSelect> TDbHled1::Zobraz(int32_t row) {
    TDbLinkRec rec;
    int32_t mapId = 0;
    TDbSelRec1A sel;
    if (!FOwn || !LinkOfRow(row, rec, mapId) || !FOwn->GetMsLink(rec, mapId, 0, sel, 0) || sel.empty())
        return std::nullopt;
    const TDbSelRec1& s = sel.front();
    // The diagonal of the element's window, but at least 30: a window of 30 by 40 gives 50, one of
    // 10 by 10 gives 30 rather than about 14.
    const double radius = std::max(30.0, std::hypot(s.Okno.X2 - s.Okno.X1, s.Okno.Y2 - s.Okno.Y1));
    TObjSelect o;
    o.Source = FOwn->GdsHandle();
    o.Data.IDO4 = rec.DbLink4;
    o.Data.P[0] = s.Centr;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    FOwn->PanCenter1(DRectCenter(s.Okno), false, radius);
    return o;
}

std::optional<TDPoint> TDbHled1::RowXY(int32_t row) const {
    platform::TDataSet& tb = FDm.TbHl;
    if (row < 0 || row >= RowCount())
        return std::nullopt;
    // TabToXY gets the table and no row number, so the row is made current first, and it stays
    // current afterwards. A conversion that throws counts as a row without a point.
    tb.SetRecNo(row);
    TDPoint p;
    try {
        if (FLink.TabToXY(tb, FLink.MapHl, p))
            return p;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Selects or unselects the elements of all result rows and returns how many changed state, not how
// many rows were visited.
int32_t TDbHled1::VyberVeQyd(bool select) {
    if (!VyberEnabled())
        return 0;
    int32_t changed = 0;
    const auto eachRow = [&](const std::function<void(const TDbSelRec1A&)>& visit) {
        // Display controls stay off during the walk and until the record that was current is set
        // again; the guard ends after that, at the end of the lambda.
        platform::TDisableControlsGuard guard(FDm.TbHl);
        const int32_t keep = FDm.TbHl.RecNo();
        for (int32_t r = 0; r < RowCount(); ++r) {
            TDbLinkRec rec;
            int32_t mapId = 0;
            TDbSelRec1A sel;
            if (LinkOfRow(r, rec, mapId) && FOwn->GetMsLink(rec, mapId, 0, sel, 0))
                visit(sel);
        }
        if (keep >= 0)
            FDm.TbHl.SetRecNo(keep);
    };
    if (auto* dgn = dynamic_cast<TGdsDgn*>(FOwn)) {
        TDgnObj& d = dgn->DgnF();
        const int32_t before = d.SelObjCount();
        d.BeginUpdateSelObj();
        eachRow([&](const TDbSelRec1A& sel) {
            for (const TDbSelRec1& s : sel) {
                TDgnElement El;
                TDgnElAdr a;
                // Bit 0x40 of eLev carries the selection. Elements already in the wanted state are
                // passed over, so two rows leading to the same element count it once.
                if (!d.GetElement(s.ObjID, El) || El.ElKom || El.ElNoGraf || El.ElZru || !d.ReadAdr(s.ObjID, a) ||
                    ((a.eLev & 0x40) != 0) == select)
                    continue;
                a.eLev = static_cast<uint8_t>(select ? a.eLev | 0x40 : a.eLev & ~0x40);
                d.AdrFil->WriteRecNum(&a, s.ObjID);
                ++changed;
            }
        });
        // The bits were written directly, so the total is adjusted by hand: from 5 selected, three
        // changes give 8 when selecting and 2 when unselecting.
        d.SetSelObjCount(before + (select ? changed : -changed));
        d.EndUpdateSelObj(true);
    } else if (auto* poly = dynamic_cast<TGdsPoly*>(FOwn); poly && poly->Repos()) {
        TAbstractRepos& r = *poly->Repos();
        r.BeginUpdateSelObj();
        eachRow([&](const TDbSelRec1A& sel) {
            for (const TDbSelRec1& s : sel) {
                TObjSelect o;
                o.Source = FOwn->GdsHandle();
                o.Data.IDO4 = s.ObjID;
                // Here the source keeps the selection itself, and only the calls it accepts are
                // counted.
                if (FOwn->SelectObject(o, select ? elSelect : elUnSelect))
                    ++changed;
            }
        });
        r.EndUpdateSelObj(true);
    }
    if (changed > 0)
        FOwn->ReDraw(false);
    return changed;
}

} // namespace tarvo
