// Test helper: the rows of a query on a database as texts, for comparing tables in one expectation.
#pragma once

#include <string>
#include <vector>

namespace tarvo::platform {
class TDbConnection;
}

namespace tarvo::test {

// Each row as its columns' texts joined by '|', a null as "-".
std::vector<std::string> DbRows(platform::TDbConnection& db, const std::string& sql);
// The same on the database file, opened read-only for the query.
std::vector<std::string> DbRows(const std::string& file, const std::string& sql);

} // namespace tarvo::test
