// The SQL query page of the cadastral window without widgets: the generated owners query, the stored
// query folders, and "Spustit SQL": the editor's text by the query text rules, run on a read-only
// second connection to the work database, its rows filtered by the map window and by the drawing's
// parcel list, copied into the data module's result table TbHl with their display widths.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect
#include "platform/DbSqlText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
class TDbConnection;
class TUserSqlQuery;
} // namespace platform
class TDmKnAdo;
class TGdsDbLink;
class THlParCis_N;
class TMapJmDbPolObj;
struct TNParCisRec;

// "Vlastníci": the lines of the owners query. stSort 0 by name, 1 by sheet, 2 by parcel; stFiltr 0 no
// filter, 1 no building parcels, another value that land kind.
std::vector<std::string> VlastniciSql(bool registryOwners, int32_t stSort, int32_t stFiltr);

// The user's own stored queries (the data sub-folder "SqlUziv", empty when it cannot be made); the shared
// ones are DirSqlVfk's (foundation/DSysUtil_Files).
std::string DirSqlUser();
// The stored queries of a folder: the names of its ".sql" files (any case) without extension, sorted.
std::vector<std::string> SqlFileCaptions(const std::string& dir);
// The editor text of a stored query file (line ends as LF); raises when it cannot be read.
std::string LoadSqlFile(const std::string& file);
// Writes the lines of the editor text as a plain text file, whole or not at all.
void SaveSqlFile(const std::string& file, const std::string& text);

// The drawing the window serves, as the run uses it.
struct TSqlVfkDrawing {
    TGdsDbLink* Link = nullptr; // its cadastral link: the column map and the row readers
    bool WorkDrawing = false;
    THlParCis_N* Seznam = nullptr; // its parcel list, nullptr when it has none
    // The window: 0 none, 1 the rectangle Lim, 2 the fence polygon (Lim its limits, InFence whether a
    // point lies inside it).
    int32_t OknoTyp = 0;
    TDRect Lim;
    std::function<bool(const TDPoint&)> InFence;
    // The parcel keys of the drawing's elements in the window (the drawing's VyberDbLinky, packed as the
    // drawing packs them); empty without elements.
    std::function<std::vector<TNParCisRec>()> KeysInWindow;
};

// The switches of the page.
struct TSqlVfkSwitches {
    bool Okno = false;        // "Okno" enabled and checked
    bool OknoMinus = false;   // TBvyberOkno "-": the rows outside the window
    bool Seznam = false;      // CBxSezParcel: filtered by the parcel list
    bool SeznamMinus = false; // TBSeznam "-": the rows not in the list
    bool DleSeznamu = false;  // " dle seznamu" shown and checked: ordered by the list
    bool DefBody = false;     // " Doplnit def.body" shown and checked
};

class TSqlVfk {
public:
    explicit TSqlVfk(TDmKnAdo& dm);
    ~TSqlVfk();
    TSqlVfk(const TSqlVfk&) = delete;
    TSqlVfk& operator=(const TSqlVfk&) = delete;

    // "Spustit SQL": false when the text holds no statement (nothing changed but the result closed).
    // Raises ESqlCancelled and EConvertError of the text rules, and EDbError of the database (its text,
    // or "Chyba v SQL !"); the result stays closed then.
    bool Spustit(const std::string& text, const platform::TSqlAsk& ask, const TSqlVfkSwitches& sw,
                 const TSqlVfkDrawing* drawing);
    // "Vymazat SQL": the result closed.
    void Vymazat();

    // The result's state after a run.
    bool JeRecNo = false;
    bool JeBodXY = false;
    bool Zobraz = false;   // the result names parcels
    bool EsriShp = false;  // the result has definition-point columns
    std::vector<std::string> Hidden; // columns the query's directives hide
    // Display widths in characters per field of TbHl; 0 hides the field.
    std::vector<int32_t> Widths;
    bool HasResult() const;
    // The connection the user's SQL runs on; none before the first run.
    const platform::TDbConnection* Connection() const { return FDb.get(); }
    // LabCount: the row count, or "SQL=???" without a result.
    std::string CountText() const;
    // "Auto.šířka": per field the larger of its name (plus 1 when shorter than 11) and its longest
    // trimmed value (memos: length + 2, at most 128).
    std::vector<int32_t> AutoWidths() const;
    // The area code the KU parameters offer.
    std::string KuCode() const;

    TDmKnAdo& Dm() { return FDm; }

private:
    void OpenConnection();
    void SetWidths();

    TDmKnAdo& FDm;
    std::unique_ptr<platform::TDbConnection> FDb; // read-only, for the user's SQL
    std::string FDbFile;
};

// The pixel width of a column of that many characters, for a text "W234567890" of that pixel width.
int32_t ColumnPixels(int32_t characters, int32_t tenCharsPixels);

} // namespace tarvo
