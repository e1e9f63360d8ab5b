// SQL over a folder of dBASE tables, in place of the local SQL of the old database engine: an in-memory
// SQLite database on which every table of the folder is a read-only virtual table named by its file's
// base name without extension, upper-cased (names compare without regard to case). Columns are typed:
// N and F with decimals REAL, without INTEGER; C and memos TEXT; D the ISO date text "YYYY-MM-DD"; L
// INTEGER 0 or 1; blanks are NULL. Deleted records are left out; the rowid is the record number from 1.
// An equality on any column is answered from an index of that column built on first use.
//
// The folder is read again before every statement is prepared, so a table added to it meanwhile is
// there. Paths never enter the SQL text: statements name the tables only. Statements only read: any
// other (writing, attaching a file, a pragma) is refused when it is prepared.
#pragma once

#include "platform/Db.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

class TDbfTable;

class TDbfFolderDb {
public:
    // Raises EDbError when the folder is not there.
    explicit TDbfFolderDb(std::string folder);
    ~TDbfFolderDb();
    TDbfFolderDb(const TDbfFolderDb&) = delete;
    TDbfFolderDb& operator=(const TDbfFolderDb&) = delete;

    TDbConnection& Connection() { return *FDb; }
    const std::string& Folder() const { return FFolder; }
    // Registers the folder's tables that have no table of their name yet.
    void Refresh();
    // A table file of any folder under a name of its own; false when the name is taken.
    bool RegisterTable(std::string_view name, const std::string& fileName);
    // The registered names, sorted.
    std::vector<std::string> TableNames() const;

    // The file of a registered name (without regard to case); empty when none. For the module.
    std::string FileOf(std::string_view name) const;

private:
    std::string FFolder;
    std::map<std::string, std::string> FFiles; // upper-cased name -> file
    bool FRegistering = false;                   // the authorizer lets the registration through
    std::unique_ptr<TDbConnection> FDb;
};

} // namespace tarvo::platform
