/*
 * Exercises the database wrapper on real files in a temporary directory: values bound and read
 * back, error kinds and messages, transactions, savepoints, read passes, lock waits and the
 * replacing of whole database files. The tests get their data from MakeDb, which numbers the rows
 * from 0, and check the outcome with Count. Where locking matters, two connections to one file
 * play the two users, and CommitLater ends one side's transaction from a second thread.
 * Declaration order carries meaning: the directory comes first, so that the connections close
 * before it is deleted.
 */
#include "platform/Db.h"

#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

using namespace tarvo::platform;
namespace fs = std::filesystem;

namespace {

// A temporary directory that lives as long as the object. Declare it before the connections:
// locals are destroyed in reverse order, so the files are closed by the time the directory goes.
struct TDbDir {
    std::string Path;
    TDbDir() {
        // mkdtemp writes the final name over the X characters, so it needs a string it may change.
        std::string pattern = fs::temp_directory_path().string() + "/dbtest-XXXXXX";
        Path = ::mkdtemp(pattern.data());
    }
    ~TDbDir() { fs::remove_all(Path); }
    std::string File(const std::string& name) const { return Path + "/" + name; }
};

// The first column of the first row. With no row it returns -1, which can't be mistaken for a
// count of zero.
int64_t Count(TDbConnection& db, const std::string& sql) {
    TDbStatement s = db.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

// A database of Rows rows of about 1 kB each.
void MakeDb(const std::string& name, int rows, const std::string& table = "T") {
    TDbConnection db(name, TDbConnection::TOpen::Create);
    // The unique index is what makes a second row with the same ID fail.
    db.Exec("CREATE TABLE " + table + " (ID BIGINT, TXT LONGTEXT); CREATE UNIQUE INDEX " + table + "_ID ON " +
            table + " (ID);");
    // One transaction around the whole loop; otherwise each insert would be committed to the file
    // by itself, which is slow for hundreds of rows.
    TDbTransaction t(db);
    TDbStatement s = db.Prepare("INSERT INTO " + table + " VALUES (?1, ?2)");
    // The IDs run from 0 to rows - 1, which the tests rely on: 3 rows are 0, 1 and 2. The text is
    // one letter repeated 1000 times, back to 'a' at row 26.
    for (int i = 0; i < rows; ++i) {
        s.BindInt64(1, i);
        s.BindText(2, std::string(1000, char('a' + i % 26)));
        s.Step();
        // A stepped statement has to be reset before new values can be bound to it.
        s.Reset();
    }
    // Without this call the destructor of t would take the rows back.
    t.Commit();
}

// Each storage class has to come back with its value and its kind, through the typed getters as
// well as through ColumnValue.
TEST(Db, BindingsRoundTrip) {
    TDbDir dir;
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::Create);
    db.Exec("CREATE TABLE V (I BIGINT, F FLOAT, T LONGTEXT, N INTEGER)");
    // The two ends of the 64-bit range and 4294967297, which is 2^32 + 1 and would come back as 1
    // if it passed through 32 bits.
    const int64_t values[] = {std::numeric_limits<int64_t>::min(), -1, 0, 4294967297,
                              std::numeric_limits<int64_t>::max()};
    TDbStatement ins = db.Prepare("INSERT INTO V VALUES (?1, ?2, ?3, ?4)");
    // Declared ahead of the loop, so the text handed to BindTextRef still exists at every Step.
    const std::string kept = "odkaz ž";
    for (int64_t v : values) {
        // Parameters are counted from 1, as in ?1, while the columns read below are counted from
        // 0.
        ins.BindInt64(1, v);
        ins.BindDouble(2, 0.5);
        ins.BindTextRef(3, kept);
        ins.BindNull(4);
        ins.Step();
        ins.Reset();
    }
    // Ordering by rowid gives the rows in the order of the inserts, so the second loop can walk
    // the same array.
    TDbStatement sel = db.Prepare("SELECT I, F, T, N, typeof(I) FROM V ORDER BY rowid");
    for (int64_t v : values) {
        ASSERT_TRUE(sel.Step());
        EXPECT_EQ(sel.ColumnInt64(0), v);
        EXPECT_EQ(sel.ColumnDouble(1), 0.5);
        EXPECT_EQ(sel.ColumnText(2), kept);
        EXPECT_EQ(sel.ColumnTextView(2), kept);
        // A NULL reads as an empty text. Only ColumnNull or the Null storage tells it from a text
        // that is really empty.
        EXPECT_TRUE(sel.ColumnTextView(3).empty());
        const auto i = sel.ColumnValue(0), f = sel.ColumnValue(1), t = sel.ColumnValue(2),
                   n = sel.ColumnValue(3);
        EXPECT_TRUE(i.Storage == TDbStatement::TStorage::Integer && i.Int == v);
        EXPECT_TRUE(f.Storage == TDbStatement::TStorage::Real && f.Real == 0.5);
        EXPECT_TRUE(t.Storage == TDbStatement::TStorage::Text && t.Text == kept);
        EXPECT_TRUE(n.Storage == TDbStatement::TStorage::Null && n.Text.empty());
        EXPECT_TRUE(sel.ColumnNull(3));
        EXPECT_EQ(sel.ColumnText(4), "integer");
    }
    EXPECT_FALSE(sel.Step());
    // Column names belong to the statement, so they can still be read after the last row.
    EXPECT_EQ(sel.ColumnName(0), "I");
    // The bytes 0x41 and 0x42 are the letters A and B; a blob's bytes are handed over in Text.
    TDbStatement blob = db.Prepare("SELECT x'4142'");
    ASSERT_TRUE(blob.Step());
    const auto b = blob.ColumnValue(0);
    EXPECT_TRUE(b.Storage == TDbStatement::TStorage::Blob && b.Text == "AB");

    // Bytes with zeros and no valid UTF-8 come back whole and stay a blob.
    const std::string bytes("\x00\xff\x01\x00\xc3", 5);
    db.Exec("CREATE TABLE B (K INTEGER, G BLOB)");
    TDbStatement bi = db.Prepare("INSERT INTO B VALUES (1, ?1)");
    bi.BindBlob(1, bytes);
    bi.Step();
    TDbStatement bs = db.Prepare("SELECT G, typeof(G) FROM B");
    ASSERT_TRUE(bs.Step());
    EXPECT_EQ(bs.ColumnBlob(0), bytes);
    EXPECT_EQ(bs.ColumnText(1), "blob");
}

// Checks the kind and the message of failures, as callers may depend on both, and that nothing was
// stored or deleted by them.
TEST(Db, Failures) {
    TDbDir dir;
    // Two rows have the IDs 0 and 1, so the insert of 1 below repeats a key.
    MakeDb(dir.File("a.sqlite"), 2);
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
    TDbStatement ins = db.Prepare("INSERT INTO T VALUES (1, 'x')");
    try {
        ins.Step();
        FAIL() << "a repeated key was stored";
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Kind(), EDbError::TKind::Unique);
        EXPECT_EQ(e.Message(), "UNIQUE constraint failed: T.ID");
    }
    try {
        // An error found while preparing carries the query text in front of the database's
        // message.
        db.Prepare("SELECT NIC FROM T");
        FAIL();
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Kind(), EDbError::TKind::Other);
        EXPECT_EQ(e.Message(), "SELECT NIC FROM T: no such column: NIC");
    }
    EXPECT_THROW(db.Exec("NESMYSL"), EDbError);
    // Opening for reading doesn't create the file, so a missing one is an error.
    EXPECT_THROW(TDbConnection(dir.File("missing.sqlite"), TDbConnection::TOpen::ReadOnly), EDbError);
    TDbConnection ro(dir.File("a.sqlite"), TDbConnection::TOpen::ReadOnly);
    EXPECT_THROW(ro.Exec("DELETE FROM T"), EDbError);
    // The refused insert and the refused delete have both left the two rows alone.
    EXPECT_EQ(Count(ro, "SELECT COUNT(*) FROM T"), 2);
}

// An empty work database made anew: a file sqlite3 opens without tables; an existing file is left as it was
// unless deleting was asked, and then only a regular file goes.
TEST(Db, AnEmptyWorkDatabaseIsMadeExclusively) {
    TDbDir dir;
    const std::string f = dir.File("nova.mdb");
    CreateJetDatabase(f, JetEngineType4, false);
    EXPECT_TRUE(TDbConnection(f, TDbConnection::TOpen::ReadOnly).Tables().empty());
    // The command-line tool may not be installed. The check runs just where the shell finds it.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        EXPECT_EQ(tarvo::test::RunTool("sqlite3 '" + f + "' .tables 2>&1"), "");
    }
    MakeDb(f + "2", 1);
    // The bytes are compared, not the rows, so that even a harmless-looking change to the refused
    // file would be noticed.
    const std::string before = tarvo::test::ReadTestFile(f + "2");
    EXPECT_THROW(CreateJetDatabase(f + "2", JetEngineType4, false), EDbError);
    EXPECT_EQ(tarvo::test::ReadTestFile(f + "2"), before);
    CreateJetDatabase(f + "2", JetEngineType4, true);
    EXPECT_TRUE(TDbConnection(f + "2", TDbConnection::TOpen::ReadOnly).Tables().empty());

    // The link points to a regular file, which could be deleted, but the name itself is a link and
    // is refused like the directory.
    std::filesystem::create_symlink(f + "2", dir.File("odkaz.mdb"));
    std::filesystem::create_directory(dir.File("slozka.mdb"));
    for (const char* jm : {"odkaz.mdb", "slozka.mdb"})
        EXPECT_THROW(CreateJetDatabase(dir.File(jm), JetEngineType4, true), EDbError) << jm;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("odkaz.mdb")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("slozka.mdb")));
}

// A text with a second statement must fail as a whole. Running the first part and quietly leaving
// out the rest would hide from the caller that something was not done.
TEST(Db, ASecondStatementIsRefusedNotDropped) {
    TDbDir dir;
    MakeDb(dir.File("a.sqlite"), 2);
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
    for (const char* sql : {"SELECT 1; DELETE FROM T", "SELECT 1;;\n DELETE FROM T",
                            "SELECT 1 /* a */ ; -- b\nSELECT 2", "SELECT 1; /* x */ DELETE FROM T"}) {
        try {
            // Prepare and Step stand together because the error may come from either.
            db.Prepare(sql).Step();
            // ADD_FAILURE notes the text and goes on with the next one, where FAIL would leave the
            // test.
            ADD_FAILURE() << sql;
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), OneStatementText) << sql;
        }
    }
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 2);
    // Empty statements, blanks and comments around the single query don't count as a second one,
    // not even a comment left open at the end.
    for (const char* sql : {"SELECT COUNT(*) FROM T;", "SELECT COUNT(*) FROM T; -- konec",
                            "SELECT COUNT(*) FROM T /* x", ";;SELECT COUNT(*) FROM T;\n\t/* a */ -- b"})
        EXPECT_EQ(Count(db, sql), 2) << sql;
}

TEST(Db, ADistrustedConnectionCannotWriteTheSchema) {
    TDbDir dir;
    MakeDb(dir.File("a.sqlite"), 1);
    // The update sets sql to itself, so the schema stays the same even when it succeeds; what is
    // tested is whether the write is allowed.
    const std::string rewrite = "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql=sql WHERE name='T'";
    {
        TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
        db.Distrust();
        EXPECT_THROW(db.Exec(rewrite), EDbError);
    }
    // Distrust holds for the connection it was called on and is not stored in the file: a new
    // connection runs the same text.
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
    EXPECT_NO_THROW(db.Exec(rewrite)) << "a trusted one can";
}

TEST(Db, TransactionRolledBackByException) {
    TDbDir dir;
    MakeDb(dir.File("a.sqlite"), 3);
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
    try {
        // Leaving the block without Commit rolls back, here while the exception unwinds the stack.
        TDbTransaction t(db, TDbTransaction::TLock::Immediate);
        db.Exec("DELETE FROM T");
        throw std::runtime_error("injected");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 3);
    {
        // The connection is usable again right after the rollback, and this time the delete of one
        // row out of three is committed.
        TDbTransaction t(db);
        db.Exec("DELETE FROM T WHERE ID=0");
        t.Commit();
    }
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 2);
}

TEST(Db, ASavepointLeftByAnExceptionTakesOnlyItsOwnChangesBack) {
    TDbDir dir;
    MakeDb(dir.File("a.sqlite"), 3);
    TDbConnection db(dir.File("a.sqlite"), TDbConnection::TOpen::ReadWrite);
    // The counts to follow: three rows, one deleted makes two; the savepoint deletes the rest and
    // is undone, still two; the second savepoint deletes ID 1 and is released, leaving one after
    // the commit.
    TDbTransaction t(db);
    db.Exec("DELETE FROM T WHERE ID=0");
    try {
        TDbSavepoint part(db);
        db.Exec("DELETE FROM T");
        throw std::runtime_error("injected");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(db.InTransaction()) << "the transaction goes on";
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 2);
    {
        TDbSavepoint part(db);
        db.Exec("DELETE FROM T WHERE ID=1");
        // Release keeps the savepoint's changes, but they still depend on the outer transaction's
        // Commit.
        part.Release();
    }
    t.Commit();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 1);
}

// Covers the four ways a pass can go: no connection, a normal end, an end by exception, and a pass
// inside a transaction that was already open.
TEST(Db, AReadPassHoldsOneTransactionUntilItEnds) {
    TDbDir dir;
    const std::string name = dir.File("a.sqlite");
    MakeDb(name, 3);
    TDbConnection db(name, TDbConnection::TOpen::ReadWrite), other(name, TDbConnection::TOpen::ReadWrite);
    // A short wait, so that a lock left behind makes the test fail quickly.
    other.SetBusyTimeout(50);
    { const TDbReadPass none(nullptr); }
    // Prepared before the pass and declared outside its block, so it outlives the pass while still
    // in the middle of its result.
    TDbStatement pending = db.Prepare("SELECT ID FROM T");
    {
        const TDbReadPass pass(&db);
        EXPECT_TRUE(db.InTransaction());
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 3);
        ASSERT_TRUE(pending.Step()); // a statement still on a row when the pass ends
    }
    EXPECT_FALSE(db.InTransaction());
    // A statement standing on a row keeps its read lock on the file even after the transaction has
    // ended. Without the reset the other connection's delete would find the file busy.
    pending.Reset();
    EXPECT_NO_THROW(other.Exec("DELETE FROM T WHERE ID=0")); // the file is free again
    // Left by an exception it ends as well.
    try {
        const TDbReadPass pass(&db);
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 2);
        throw std::runtime_error("injected");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_NO_THROW(other.Exec("DELETE FROM T WHERE ID=1"));
    // Within a transaction of its own the pass leaves that one to its owner.
    db.Exec("BEGIN");
    // The pass in the next line finds a transaction open. Had it ended that one, the ROLLBACK
    // would fail and the last row would be lost.
    db.Exec("DELETE FROM T");
    { const TDbReadPass inner(&db); }
    EXPECT_TRUE(db.InTransaction());
    db.Exec("ROLLBACK");
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM T"), 1);
}

// Ends db's transaction from another thread a moment later, while the test waits on it.
std::thread CommitLater(TDbConnection& db) {
    // The caller has to join the thread before db is destroyed, and must leave db alone until
    // then. A std::thread destroyed unjoined ends the program.
    return std::thread([&db] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        db.Exec("COMMIT");
    });
}

TEST(Db, BusyWaitsThenReportsFileInUse) {
    TDbDir dir;
    const std::string name = dir.File("a.sqlite");
    MakeDb(name, 3);
    TDbConnection holder(name, TDbConnection::TOpen::ReadWrite);
    // Keeps other connections from reading or writing until the COMMIT.
    holder.Exec("BEGIN EXCLUSIVE");
    TDbConnection other(name, TDbConnection::TOpen::ReadWrite);
    other.SetBusyTimeout(50);
    try {
        other.Exec("DELETE FROM T");
        FAIL() << "written under another's lock";
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Kind(), EDbError::TKind::Busy);
        // The message names the file rather than the statement, so the user can see which one is
        // in use.
        EXPECT_EQ(e.Message(), name + ": " + FileInUseText);
    }
    // Released within the timeout: the write waits and succeeds.
    other.SetBusyTimeout(DbBusyTimeoutMs);
    std::thread release = CommitLater(holder);
    EXPECT_NO_THROW(other.Exec("DELETE FROM T"));
    release.join();
    EXPECT_EQ(Count(other, "SELECT COUNT(*) FROM T"), 0);
}

// The older database with a hot journal, as a writer killed in the middle of a large transaction leaves
// it: copies of the file and its journal taken while the transaction stands.
void MakeHotJournal(const TDbDir& dir, const std::string& name) {
    const std::string live = dir.File("live.sqlite");
    // The helper is called several times in one directory, and MakeDb creates its table anew, so
    // the previous file must go first.
    fs::remove(live);
    MakeDb(live, 300);
    TDbConnection w(live, TDbConnection::TOpen::ReadWrite);
    // With room for so few pages in memory, the update of about 300 kB has to write changed pages
    // to the file before the commit. The copied file is then really half changed and needs its
    // journal.
    w.Exec("PRAGMA cache_size=10");
    w.Exec("BEGIN");
    w.Exec("CREATE TABLE X (A)"); // the schema page goes into the journal too
    w.Exec("UPDATE T SET TXT=upper(TXT)");
    // Without a journal on disk there would be nothing to copy. ASSERT_TRUE leaves just this
    // helper, not the test that called it.
    ASSERT_TRUE(fs::exists(live + "-journal"));
    fs::copy_file(live, name, fs::copy_options::overwrite_existing);
    fs::copy_file(live + "-journal", name + "-journal", fs::copy_options::overwrite_existing);
    // Ends the live database in order; the two copies keep the unfinished state.
    w.Exec("ROLLBACK");
}

void WriteNewDb(const std::string& name) {
    // The callback builds the new database under the name it is given, and MakeDb has closed its
    // connection by the time it returns. Table N instead of T tells the new content from the
    // older.
    WriteDbFileAtomic(name, [](const std::string& unique) { MakeDb(unique, 5, "N"); });
}

// A journal left beside the new file would be taken for its own and played back into it at the
// next opening, so it must be gone after the write.
TEST(Db, AtomicWriteSettlesTheOlderJournal) {
    TDbDir dir;
    struct Case {
        const char* name;
        bool database; // the older file is a database of its journal, or a file of other bytes
    };
    for (const Case c : {Case{"older database", true}, Case{"other bytes", false}}) {
        const std::string name = dir.File("a.sqlite");
        MakeHotJournal(dir, name);
        // Replaces the content but leaves the journal, so the journal now stands beside a file
        // that is no database.
        if (!c.database)
            std::ofstream(name, std::ios::binary | std::ios::trunc) << "no database";
        WriteNewDb(name);
        EXPECT_FALSE(fs::exists(name + "-journal")) << c.name;
        TDbConnection db(name, TDbConnection::TOpen::ReadWrite);
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM N"), 5) << c.name;
        // No T in the schema shows that nothing from the older journal got into the new file.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='T'"), 0) << c.name;
    }
    // A journal whose database is gone.
    const std::string orphan = dir.File("b.sqlite");
    MakeHotJournal(dir, orphan);
    fs::remove(orphan);
    WriteNewDb(orphan);
    EXPECT_FALSE(fs::exists(orphan + "-journal"));
    TDbConnection db(orphan, TDbConnection::TOpen::ReadWrite);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM N"), 5);
}

TEST(Db, WriteFromSqlReplacesOnlyWhenAllRuns) {
    TDbDir dir;
    const std::string name = dir.File("t.sqlite");
    // Three statements in one text; a first run with no older file present.
    WriteDbFromSql(name, "CREATE TABLE K (A INTEGER); INSERT INTO K VALUES (1); INSERT INTO K VALUES (2);");
    const std::string written = ReadWholeFile(name);
    // A failing statement after good ones leaves the older file as it was.
    EXPECT_THROW(WriteDbFromSql(name, "CREATE TABLE L (B); NESMYSL;"), EDbError);
    EXPECT_EQ(ReadWholeFile(name), written);
    TDbConnection db(name, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM K"), 2);
}

TEST(Db, AtomicWriteWaitsForAReaderOfTheOlder) {
    TDbDir dir;
    const std::string name = dir.File("a.sqlite");
    MakeDb(name, 3);
    TDbConnection reader(name, TDbConnection::TOpen::ReadOnly);
    // A plain BEGIN takes no lock yet. The count after it does, and the reader then holds it until
    // its COMMIT.
    reader.Exec("BEGIN");
    EXPECT_EQ(Count(reader, "SELECT COUNT(*) FROM T"), 3);
    std::thread release = CommitLater(reader);
    // Called while the reader still has its lock; it has to wait out the 200 ms and then succeed,
    // not give up at once.
    WriteNewDb(name);
    release.join();
    TDbConnection db(name, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM N"), 5);
}

} // namespace
