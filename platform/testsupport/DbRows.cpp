/*
 * Steps through a query and joins each row into one text; the overload for a file opens a
 * connection that lasts just for the call.
 */
#include "platform/testsupport/DbRows.h"

#include "platform/Db.h"

namespace tarvo::test {

std::vector<std::string> DbRows(platform::TDbConnection& db, const std::string& sql) {
    platform::TDbStatement s = db.Prepare(sql);
    std::vector<std::string> rows;
    while (s.Step()) {
        std::string r;
        // The columns 1, null and x give "1|-|x", while an empty text leaves nothing between the
        // bars.
        for (int i = 0; i < s.ColumnCount(); ++i)
            r += (i ? "|" : "") + (s.ColumnNull(i) ? std::string("-") : s.ColumnText(i));
        rows.push_back(r);
    }
    return rows;
}

std::vector<std::string> DbRows(const std::string& file, const std::string& sql) {
    platform::TDbConnection db(file, platform::TDbConnection::TOpen::ReadOnly);
    return DbRows(db, sql);
}

} // namespace tarvo::test
