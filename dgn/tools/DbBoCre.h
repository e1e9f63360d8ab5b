// The point database definition: a table of points opened (a dBASE table, a table of a work database or
// a text table), its columns matched to the point roles, the settings of how its points are drawn, the
// MSLINK column added and numbered, a new table made from the structure editors, and the descriptor
// (.DBP) a database layer opens.
#pragma once

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "platform/Color.h"
#include "platform/DataSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbConnection;
class TDbTable;
}
class TDb4Create;
class TIniPlus;
class TSqlTableCreate;

// The digit of the numeric keypad at a place of the 3 x 3 square, the places counted by rows from the
// top left (0) to the bottom right (8).
int32_t KeypadDigit(int32_t Place);
// A colour reduced to the nearest entry of the program's colour table through its 15-bit key.
platform::TColor MapTableColor(platform::TColor Color);

// How the points are drawn and which columns hold what, as the window's controls hold them.
struct TDbBodSettings {
    std::string FileX, FileY, FileLink, FileText;
    double DivXY = 1;
    bool DgnXY = false;
    std::string TextParse; // 47 characters kept
    bool LinkTest0 = true;
    bool CentrShow = true, CentrFill = false, TextShow = true;
    int32_t TextCentr = 0; // the place in the position square, 0 top left
    platform::TColor TextColor = 0, CentrColor = 0, CentrFillColor = 0;
    double TextScale = 1000;
    double MinScale = 0;
    double TextHeight = 1.70;
};

// The layer settings writer of the database layers, which writes the remaining keys of the descriptor;
// while unbound they are left out and the layer takes its defaults.
struct TDbBodPorts {
    std::function<void(TIniPlus& Ini, const TDbBodSettings& Settings)> UlozDbFeatRec;
    void Reset() { *this = {}; }
};
TDbBodPorts& DbBodPorts();

class TDbBodCre {
public:
    // Ado: the window of work databases, dBASE and text tables; else dBASE tables only.
    explicit TDbBodCre(bool Ado);
    ~TDbBodCre();

    const bool Ado;
    int32_t Kind = 0;       // 2 dBASE, 3 work database, 4 text table; 0 nothing open
    std::string FileName;   // the chosen file
    std::string Table;      // the open table: its name in a work database, else the file's name
    std::vector<std::string> Tables; // of a work database
    platform::TDataSet* Data = nullptr; // the open table's records; none while closed
    TMapJmDbPolObj Map;
    bool mslind = false, txind = false, xind = false, yind = false;
    TDbBodSettings S;

    bool IsOpen() const { return Data != nullptr; }
    // Opens the file: a dBASE table at once; a work database lists its tables and opens the one named
    // like the file (or the first) unless it has more than one table, when true asks for "Připoj"; a
    // text table (its header line the column names) read-only. Raises the database layer's error.
    bool OpenFile(const std::string& File);
    // A table of the open work database.
    void OpenTable(const std::string& Name);
    void Close();
    // The table of the work database named like its file, else the first.
    std::string PreselectedTable() const;
    // The columns matched again, the entries and the label proposal taken from them.
    void MatchColumns();
    bool HasColumn(const std::string& Name) const;
    // "OK": a table open whose columns the X, Y and MSLINK entries name, and a divisor other than 0.
    bool OkEnabled() const;
    // The index flags of the matched columns.
    void IndexFlags();

    // Adds the MSLINK column of that name and numbers the records 1, 2, 3 ... in table order; nothing
    // for a text table. Raises the database layer's error (a name the table cannot take among them).
    void AddMslink(const std::string& Name);
    // The table has the index flags the layer wants: for a dBASE table whose flags are not all set, the
    // table made writable, its production index file dropped and the three indexes checked in memory.
    void PrepareIndexes();
    // The descriptor's keys (section "START"), then the layer settings writer's.
    void WriteDbp(const std::string& DbpFile);

    // The dBASE editor's proposal: TEXT C30, X N10.2, Y N10.2, MSLINK N7 and a tag on each.
    static void PrefillDb4(TDb4Create& E);
    // The SQL editor's: TEXT TEXT(30), X DOUBLE, Y DOUBLE, MSLINK INTEGER; indexes TEXT, X, Y and a
    // unique MSLINK.
    static void PrefillSql(TSqlTableCreate& E);
    // CREATE TABLE and the index statements (a failing one skipped) in the open work database, the new
    // table then open. False with the message and nothing changed when the name is taken or not a name.
    bool CreateSqlTable(TSqlTableCreate& E, std::string& Message);

private:
    void ReadDbf();
    void ReadText();
    std::vector<std::string> IndexedColumns() const;
    std::unique_ptr<platform::TDbConnection> FConn;
    // The records of a dBASE or text table, or the open table of the work database; Data is one of them.
    std::unique_ptr<platform::TDataSet> FRecords;
    std::unique_ptr<platform::TDbTable> FTable;
};

} // namespace tarvo
