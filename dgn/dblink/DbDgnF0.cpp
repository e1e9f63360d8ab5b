/*
 * Translates the current record of a link's table into the texts and permissions of a two-column
 * grid, and finds the record's element in the drawing. The grid functions share one mapping from
 * grid row to table field and keep no state, so what they return follows the table's current
 * record and edit state. RecordPlace works apart from the grid: it builds a link from the record
 * and asks the drawing source for it.
 */
#include "dgn/dblink/DbDgnF0.h"

#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "display/DgData.h"
#include "platform/DataSetText.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace tarvo::dbdgnf0 {

int32_t FieldOfRow(const TDmDgn1& dm, int32_t row) {
    return row < 1 || !dm.TableA.Active() ? -1 : dm.GetFIndPol(row - 1);
}

std::string CellText(const TDmDgn1& dm, int32_t col, int32_t row) {
    if (row == 0)
        return col == 0 ? HeadName : HeadValue;
    try {
        const int32_t f = FieldOfRow(dm, row);
        if (f < 0)
            return {};
        if (col == 0)
            return dm.GetColName(row - 1);
        if (dm.TableA.IsMemo(f))
            return dm.TableA.Text(f).empty() ? "[memo]" : "[MEMO]";
        return dm.TableA.Text(f);
    } catch (const std::exception&) {
        return {};
    }
}

std::string CopyText(const TDmDgn1& dm, int32_t row) {
    // Unlike CellText, this lets an exception from the table reach the caller.
    const int32_t f = FieldOfRow(dm, row);
    return f < 0 ? std::string() : dm.TableA.Text(f);
}

bool CanEdit(const TDmDgn1& dm, bool readOnly, int32_t col, int32_t row) {
    const int32_t f = FieldOfRow(dm, row);
    // The test for a negative field must stay ahead of IsMemo, which takes the field's index.
    if (readOnly || col != 1 || f < 0 || dm.TableA.IsMemo(f) || dm.TableA.State() != TDgnTable::TState::Edit)
        return false;
    const std::string& name = dm.TableA.Data().Field(f).Name;
    return !platform::SameTextUtf8(name, "MSLINK") && !platform::SameTextUtf8(name, "MAPID") &&
           !dm.TableA.IsIndexed(f);
}

int32_t FitRows(int32_t nRow, int32_t clientHeight, int32_t panelHeight, int32_t rowHeight) {
    // With heights 304, 40 and 20, 13 rows fit: nine data rows get 10 with the header, thirty get
    // 13. A client height of 84 fits 2, raised to 3. A row height of zero counts as nothing
    // fitting.
    const int32_t fit = rowHeight > 0 ? (clientHeight - panelHeight - 4) / rowHeight : 0;
    return fit >= nRow + 1 ? nRow + 1 : std::max(fit, 3);
}

std::string SkryteCaption(const TDmDgn1& dm, bool& enabled) {
    enabled = !dm.HidPol().empty();
    if (!enabled)
        return "Nejsou služební položky";
    return dm.IsHide() ? "Zobraz služební položky" : "Skryj služební položky";
}

std::optional<TObjSelect> RecordPlace(TDgnDbLink& link) {
    TGDSource* gds = link.GDS();
    TDmDgn1& dm = *link.DM1;
    if (!gds || !dm.TableA.Active())
        return std::nullopt;
    TDbLinkRec rec;
    int32_t mapId = 0;
    // "$RECNUM" stands for no column: the record's number is then the link value, under entity 1.
    if (!platform::SameTextUtf8(link.MsLinkName(), "$RECNUM")) {
        try {
            const int32_t m = dm.MapIdName.empty() ? -1 : dm.TableA.FindField(dm.MapIdName);
            // The map id is optional: a missing, empty or unreadable one becomes 0. An unreadable
            // link value below ends the search instead.
            mapId = m < 0 ? 0 : std::stoi(dm.TableA.Text(m));
        } catch (const std::exception&) {
            mapId = 0;
        }
        rec.Entity = dm.Entity();
        const int32_t l = dm.TableA.FindField(link.MsLinkName());
        try {
            rec.DbLink4 = l < 0 ? 0 : std::stoll(dm.TableA.Text(l));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    } else {
        rec.Entity = 1;
        rec.DbLink4 = dm.TableA.RecNo();
    }
    TDbSelRec1A sel;
    if (!gds->GetMsLink(rec, mapId, 0, sel, 0) || sel.empty())
        return std::nullopt;
    TObjSelect o;
    o.Source = gds->GdsHandle();
    o.Data.IDO4 = rec.DbLink4;
    o.Data.P[0] = sel.front().Centr;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    return o;
}

} // namespace tarvo::dbdgnf0
