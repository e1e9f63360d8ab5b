// What the search window of a drawing database link does, free of widgets: the query text of the
// current table, the preparation of the user's SQL, the run into the temporary result table with the
// window and selection filters, the link record of a result row, showing a row's element or point and
// selecting the elements of all rows in the drawing.
#pragma once

#include "cadastre/window/EnHledAdo.h"     // TKnWindowFilter
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"          // TDPoint, TDRect

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDgnDbLink;
class TDmDgn1;
class TGDSource;
class TGdsComplexElem;
struct TDbLinkRec;

// The editor's lines as the database search windows run them: the query builder's model block removed,
// directive comments taken (their hidden columns into hidden), "::" as ":", ":$TABLENAME" as the caption
// quoted as a name; other parameters stay as written. Empty lines are left out.
std::vector<std::string> PrepareDbHledSql(const std::vector<std::string>& lines, const std::string& caption,
                                          std::vector<std::string>& hidden);

class TDbHled1 {
public:
    explicit TDbHled1(TDgnDbLink& link);

    // The drawing source and its kind; the caption of the command that selects the result in it.
    void SetOwn(TGDSource* Value);
    TGDSource* Own() const { return FOwn; }
    std::string VyberCaption() const;
    bool FJeQYD = false, FJeDGN = false, FJeSHP = false;

    // The editor's query of the current table, "SELECT * FROM \"TABLE\""; empty when the table has no name.
    std::string TableQuery() const;
    // PrepareDbHledSql into the link's hidden columns.
    std::vector<std::string> PrepareSql(const std::vector<std::string>& lines, const std::string& caption) const;

    struct TFilters {
        bool Okno = false;      // "Okno" enabled and ticked
        bool OknoPlus = true;   // "+": rows inside the window, "-": outside
        bool Vyber = false;     // "Výběr" ticked
        bool VyberPlus = true;  // "+": rows of selected elements, "-": of the others
    };
    // The window filter: 0 none, 1 the rectangle, 2 the fence.
    TKnWindowFilter Okno;

    // Runs the lines into the data module's result table through the filters. Raises the database's error
    // for a query that does not run; the result table is then empty.
    void Run(const std::vector<std::string>& lines, const TFilters& f);
    int32_t RowCount() const;
    bool JeBodXY = false, JeMslMapid = false, JeMslEnt = false, JeRecNo = false;
    // "Zobraz" shows: rows with link columns, or record numbers of a shapefile layer.
    bool ZobrazEnabled() const;
    // "Vyber ve QYD" acts: a work drawing, DGN drawing or shapefile layer with rows "Zobraz" can show.
    bool VyberEnabled() const;

    // The link record of a result row (from 0) and its map id.
    bool LinkOfRow(int32_t row, TDbLinkRec& rec, int32_t& mapId) const;
    // "Zobraz": the row's element centred in the source's views; the place for the map's mark, none when
    // the source has no element of the row.
    std::optional<TObjSelect> Zobraz(int32_t row);
    // "XY": the row's point (DEFX/DEFY or X/Y); none without one.
    std::optional<TDPoint> RowXY(int32_t row) const;
    // "Vyber ve QYD": the elements of every row selected (or unselected) in one batch of the drawing;
    // the number of elements whose selection changed.
    int32_t VyberVeQyd(bool select);

private:
    bool HasLinkColumn() const;

    TDgnDbLink& FLink;
    TDmDgn1& FDm;
    TGDSource* FOwn = nullptr;
};

} // namespace tarvo
