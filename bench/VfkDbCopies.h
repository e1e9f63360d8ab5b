// Larger VFK work databases made from the sample's: copies of its rows with their identifiers shifted.
#pragma once

#include "platform/Db.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::bench {

// Adds copies 1 to n - 1 of every row of the blocks of numeric identifiers or references. A copy's
// territories are the originals' codes plus 1000 times its number (the sample's codes differ by no
// multiple of 1000), so that its point numbers are its own in every number form: a shifted point
// part would no longer read as the same sketch and point in a 15-digit list.
inline void MultiplyVfkDb(const std::string& file, int32_t n) {
    platform::TDbConnection db(file, platform::TDbConnection::TOpen::ReadWrite);
    db.Exec("BEGIN");
    for (const std::string& t : db.Tables()) {
        const std::vector<std::string> cols = db.Columns(t);
        const bool keyed = std::find(cols.begin(), cols.end(), "ID") != cols.end();
        if (!keyed && std::none_of(cols.begin(), cols.end(),
                                   [](const std::string& c) { return c.ends_with("_ID"); }))
            continue; // the code lists
        platform::TDbStatement kind = db.Prepare("SELECT typeof(" + std::string(keyed ? "ID" : "1") +
                                                 ") FROM \"" + t + "\" LIMIT 1");
        if (!kind.Step() || kind.ColumnText(0) != "integer")
            continue; // texts of identifiers (the owners) stay single
        platform::TDbStatement last = db.Prepare("SELECT MAX(rowid) FROM \"" + t + "\"");
        last.Step();
        const std::string originals = std::to_string(last.ColumnInt64(0));
        for (int32_t k = 1; k < n; ++k) {
            std::string values;
            for (const std::string& c : cols) {
                const bool id = c == "ID" || c.ends_with("_ID") || c == "PAR_ID_1" || c == "PAR_ID_2";
                const std::string q = "\"" + c + "\"";
                values += values.empty() ? "" : ", ";
                values += id                            ? q + " + " + std::to_string(k) + "000000000000"
                          : c.starts_with("KATUZE_KOD") ? q + " + " + std::to_string(k) + "000"
                                                        : q;
            }
            db.Exec("INSERT INTO \"" + t + "\" SELECT " + values + " FROM \"" + t +
                    "\" WHERE rowid <= " + originals);
        }
    }
    db.Exec("COMMIT");
}

} // namespace tarvo::bench
