// Access files (.mdb) that other programs write, read only through mdbtools: the user tables of a file
// and their rows as datasets, and a file's tables copied into a connection so that the same SQL runs
// over them as over dBASE folders. Nothing is ever written to such a file.
#pragma once

#include "platform/DataSet.h"
#include "platform/Db.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

class TMdbFile {
public:
    // Raises EDbError with the library's reason for a file it cannot open as an Access database.
    explicit TMdbFile(const std::string& fileName);
    ~TMdbFile();
    TMdbFile(const TMdbFile&) = delete;
    TMdbFile& operator=(const TMdbFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    // The user tables, in the catalogue's order.
    std::vector<std::string> TableNames();
    // The table's columns and rows (numbers, logicals and texts typed; dates as ISO 8601 text, "yyyy-MM-dd
    // HH:mm:ss", or the date alone at midnight); EDbError for a table the file lacks.
    void ReadTable(const std::string& name, TDataSet& data);
    // Every user table as a table of the same name in db (an in-memory connection of the caller's).
    void CopyTo(TDbConnection& db);

private:
    struct TImpl;
    std::string FFileName;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarvo::platform
