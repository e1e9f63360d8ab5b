// Test helper: the statements a user's query might try to write, attach or create a file, load code or
// reveal a pointer with, run through one window's way of running the user's SQL. Every one must be
// refused, no file may appear in the data folder, a private temporary folder or the current folder,
// and the table must keep its rows; a reading query still runs afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo::test {

// run runs the text as the window runs the user's SQL and returns the refusal's message, empty when the
// text ran; rows counts the table's rows. table is a table of the database the query sees.
void ExpectUserSqlBypassesRefused(const std::string& table, const std::string& dataDir,
                                  const std::function<std::string(const std::string& sql)>& run,
                                  const std::function<int64_t()>& rows);

} // namespace tarvo::test
