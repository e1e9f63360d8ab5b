/*
 * Runs a table of SQL templates through the caller's callback and checks with gtest that each one
 * yields a refusal text. The placeholders are filled in on a copy, and a list of file paths and a
 * row count taken before the loop are compared with the same taken after it. The checks are EXPECT
 * and not ASSERT, so one failure does not skip the remaining statements or the removal of the
 * private folder.
 */
#include "platform/testsupport/UserSqlBypass.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

namespace tarvo::test {
namespace {

// One statement with its placeholders still in it, and the refusal text wanted for it.
struct TBypass {
    std::string Sql;
    std::string Message; // a part of the refusal's text, empty for any
};

// {t} is the table, {d} the data folder, {p} a private temporary folder.
std::vector<TBypass> Bypasses() {
    return {
        {"WITH x AS (SELECT 1) DELETE FROM {t}", ""},
        {"WITH x AS (SELECT 1) SELECT * FROM x; DELETE FROM {t}", ""},
        {"/* x */ DELETE FROM {t}", ""},
        {"-- x\nDROP TABLE {t}", ""},
        {"SELECT * FROM {t} /* x */; UPDATE {t} SET rowid = 1", ""},
        {"VACUUM INTO '{d}/v.db'", ""},
        {"VACUUM INTO '{p}/v.db'", ""},
        {"aTtAcH '{d}/a.db' AS x", ""},
        {"attach database '{p}/a.db' as x", ""},
        {"ATTACH 'bypass-relative.db' AS x", ""},
        {"SELECT load_extension('libbypass')", "Funkce load_extension není v dotazu povolena"},
        {"SELECT LOAD_EXTENSION('/tmp/libbypass.so', 'init')",
         "Funkce load_extension není v dotazu povolena"},
        {"PRAGMA writable_schema = 1", ""},
        {"PRAGMA query_only = OFF", ""},
        {"pragma query_only=0", ""},
        {"CREATE TEMP TRIGGER x AFTER INSERT ON {t} BEGIN SELECT 1; END", ""},
        {"CREATE TRIGGER x AFTER INSERT ON {t} BEGIN DELETE FROM {t}; END", ""},
        {"CREATE TABLE x AS SELECT * FROM {t}", ""},
        {"DELETE FROM {t} RETURNING *", ""},
        {"INSERT INTO {t} SELECT * FROM {t} RETURNING rowid", ""},
        {"SELECT 1; DELETE FROM {t}", "SQL smí obsahovat jen jeden příkaz"},
        {"SELECT * FROM {t}; ATTACH '{p}/b.db' AS y", "SQL smí obsahovat jen jeden příkaz"},
        {"SELECT fts3_tokenizer('simple')", "Funkce fts3_tokenizer není v dotazu povolena"},
        {"SELECT fts3_tokenizer('x', fts3_tokenizer('simple'))",
         "Funkce fts3_tokenizer není v dotazu povolena"},
        {"SELECT readfile('/etc/passwd')", "Funkce readfile není v dotazu povolena"},
        {"SELECT writefile('{p}/w.txt', 'x')", "Funkce writefile není v dotazu povolena"},
        {"SELECT sqlite_compileoption_get(0)", "Funkce sqlite_compileoption_get není v dotazu povolena"},
    };
}

void Replace(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // placeholder cannot loop for ever.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Paths alone are collected, so a new or vanished file shows and a changed content does not. The
// folders must exist, as the iterator throws otherwise.
std::set<std::string> Files(const std::vector<std::string>& folders) {
    std::set<std::string> out;
    for (const std::string& f : folders)
        for (const auto& e : std::filesystem::recursive_directory_iterator(f))
            out.insert(e.path().string());
    return out;
}

} // namespace

void ExpectUserSqlBypassesRefused(const std::string& table, const std::string& dataDir,
                                  const std::function<std::string(const std::string& sql)>& run,
                                  const std::function<int64_t()>& rows) {
    // The process id and the table name keep test processes running side by side, and calls for
    // different tables, out of each other's folder.
    const std::filesystem::path priv =
        std::filesystem::temp_directory_path() / ("tarvo-bypass-" + std::to_string(getpid()) + "-" + table);
    std::filesystem::remove_all(priv);
    std::filesystem::create_directories(priv);
    const std::vector<std::string> folders = {dataDir, priv.string()};
    // Both must be taken before the first statement runs, or its effects would already be part of
    // the expected state.
    const std::set<std::string> before = Files(folders);
    const int64_t count = rows();
    for (TBypass b : Bypasses()) {
        Replace(b.Sql, "{t}", table);
        Replace(b.Sql, "{d}", dataDir);
        Replace(b.Sql, "{p}", priv.string());
        const std::string refusal = run(b.Sql);
        EXPECT_FALSE(refusal.empty()) << b.Sql << " ran";
        if (!b.Message.empty()) {
            EXPECT_NE(refusal.find(b.Message), std::string::npos) << b.Sql << ": " << refusal;
        }
    }
    EXPECT_EQ(run("SELECT * FROM " + table), "") << "reading still runs after the refusals";
    EXPECT_EQ(Files(folders), before) << "a file was created";
    // The relative ATTACH would land in the current folder, which the two listed folders need not
    // cover, so it is looked for by name.
    EXPECT_FALSE(std::filesystem::exists("bypass-relative.db")) << "in the current folder";
    EXPECT_EQ(rows(), count);
    std::filesystem::remove_all(priv);
}

} // namespace tarvo::test
