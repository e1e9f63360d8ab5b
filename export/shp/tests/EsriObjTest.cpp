/*
 * Opens real and generated shapefiles as layers and checks what they read, edit, save and select.
 * The fixture supplies a temporary folder for the attribute working copies and resets the shared
 * context, whose callbacks stand in for the user's answers and collect the messages. The editing
 * tests share one path: open in ModeEdit, change shapes through the layer and rows through the
 * working copy DbfWjm, call QueryClose, then reopen the user's files and compare. Many layers live
 * in an inner block, so that their destructor has run before the files are looked at. Tests that
 * need outside data skip themselves when it is absent.
 */
#include "export/shp/EsriObj.h"

#include "export/shp/EsriFea.h"
#include "export/shp/tests/ShpTestWriter.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Select.h" // TObjIdent2
#include "foundation/DbfUtil.h"         // BindDbfCodePages
#include "platform/DataSet.h"           // TFieldValue
#include "platform/DbfUpdate.h"

#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "platform/Dbf.h"
#include "transform/EtrfKro.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile, RunTool

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "platform/Path.h"

namespace tarvo {
namespace {

using test::TShpTestWriter;

// The path is joined from two adjacent literals at compile time, so TARVO_TESTDATA must expand to
// a string literal.
const std::string Shapes = TARVO_TESTDATA "/pyshp-shapefiles";

// One file stands for the whole set: when blockgroups.shp exists, the tests expect the other
// sample files too.
bool HaveShapes() {
    return std::filesystem::exists(Shapes + "/blockgroups.shp");
}

// Every layer makes its attribute copy in the program's temporary folder.
class EsriObjTest : public ::testing::Test {
protected:
    // The callbacks set by the tests capture locals of the test body by reference. Those are gone
    // by now, so the callbacks must be dropped before anything can call them again.
    void TearDown() override { EsriObjCtx().Reset(); }
    test::TTempDirGuard Temp;
};

// A copy of blockgroups ("bg") in the folder, for the layers that write.
std::string CopyBlockGroups(const test::TTestDir& dir) {
    // copy_file throws when its target exists, so the folder must not hold a bg set yet.
    for (const char* ext : {".shp", ".shx", ".dbf"})
        std::filesystem::copy_file(Shapes + "/blockgroups" + ext, dir.Path + "/bg" + ext);
    return dir.Path + "/bg.shp";
}

// Three lines of a polyline layer.
TShpTestWriter ThreeLines() {
    TShpTestWriter b(3);
    // Line i runs from (10i, 0) to (10i + 5, 10), for example the second from (10, 0) to (15, 10).
    for (int i = 0; i < 3; ++i)
        b.Add({{{i * 10.0, 0}, {i * 10.0 + 5, 10}}});
    return b;
}

// Joins the bytes of the three files, each followed by a bar, so that one string comparison proves
// shapes, index and table unchanged together.
std::string Files3(const std::string& shp) {
    std::string all;
    for (const char* ext : {".shp", ".shx", ".dbf"})
        all += test::ReadTestFile(platform::ChangeFileExt(shp, ext)) + "|";
    return all;
}

// Record 1 gets a vertex (longer: moved to the work copy's end), record 2 loses one (over itself),
// record 3 is deleted.
void EditThree(TEsriObj& l) {
    TObjIdent2 oi;
    oi.IDO4 = 1;
    // ASSERT returns from this helper only; the calling test goes on after a failure here.
    ASSERT_TRUE(l.StartEditElem(oi));
    EXPECT_TRUE(l.AdrRec(1).eStat & esEdited);
    // The reference stays good for both edits: the second StartEditElem below loads record 2 into
    // the same edit object.
    TEsriShape& w = l.EdObj();
    // The addresses have to be noted before the first save, because saving a longer record changes
    // its index entry.
    const int32_t adr1 = l.AdrRec(1).Adr, adr2 = l.AdrRec(2).Adr, n1 = w.nVertex();
    const TDPoint a = w.FPPoints[0], b = w.FPPoints[1], mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    // The index names the vertex to insert behind: with 1 the new vertex lands in FPPoints[2],
    // which the reread at the end confirms.
    w.InsVert(mid, 0, 0, 1);
    ASSERT_EQ(w.nVertex(), n1 + 1);
    // A repaint walks the layer meanwhile: the edited shape stays as it is.
    l.Cti_Bez_Limit = true;
    // The walk fills wobj(), while the edit works in EdObj(). If the two shared a shape, the loop
    // would leave the last record in w and the vertex count would differ.
    l.StartObjekty({});
    while (l.NextObj()) {
    }
    l.Cti_Bez_Limit = false;
    ASSERT_EQ(w.nVertex(), n1 + 1);
    l.SaveEdElem();
    EXPECT_FALSE(l.ElEdit());
    EXPECT_GT(l.AdrRec(1).Adr, adr1) << "longer: at the end";
    // The mask looks at two bits only: esEdited (4) must be gone and esChanged (8) set, whatever
    // the other status bits say.
    EXPECT_EQ(l.AdrRec(1).eStat & (esEdited | esChanged), esChanged);
    oi.IDO4 = 2;
    ASSERT_TRUE(l.StartEditElem(oi));
    ASSERT_TRUE(w.DelVertEd(1));
    l.SaveEdElem();
    EXPECT_EQ(l.AdrRec(2).Adr, adr2) << "shorter: in place";
    EXPECT_TRUE(l.DeleteElem(3));
    EXPECT_TRUE(l.Modify());
    // What was saved is what the layer reads.
    ASSERT_TRUE(l.GotoObj(l.wobj(), 1));
    EXPECT_EQ(l.wobj().nVertex(), n1 + 1);
    EXPECT_EQ(l.wobj().FPPoints[2], mid);
    // The layer has 663 records counted from 1, so 664 is the first number out of range. This ties
    // the helper to blockgroups.
    oi.IDO4 = 664;
    EXPECT_FALSE(l.StartEditElem(oi));
}

TEST_F(EsriObjTest, EditedLayersRewrittenOnlyWhenKept) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    test::TTestDir dir;
    const std::string shp = CopyBlockGroups(dir);
    const std::string before = Files3(shp);
    std::vector<std::string> asked;
    bool keep = false;
    // The lambda reads keep by reference at each question, so setting the variable later turns the
    // answer from No to Yes without a new callback.
    EsriObjCtx().AskSave = [&](const std::string& text) {
        asked.push_back(text);
        return keep;
    };
    {
        TEsriObj l(shp, TEsriObj::ModeEdit);
        EXPECT_TRUE(l.EditMod());
        EXPECT_NE(l.FileName(), shp) << "read from a work copy";
        EXPECT_EQ(l.GetOrigFileName(), shp);
        EXPECT_THROW(TEsriObj(shp, 64), platform::Exception) << "the edited file is locked";
        EditThree(l);
        l.QueryClose();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Soubor " + shp + " je změněn\rUložit změny ?");
    EXPECT_EQ(Files3(shp), before) << "No: nothing written";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/bg~.shp"));
    {
        TEsriObj unchanged(shp, TEsriObj::ModeEdit);
        unchanged.QueryClose();
    }
    EXPECT_EQ(asked.size(), 1u) << "nothing asked without changes";
    {
        // This layer goes out of scope with edits pending and without QueryClose, so only its
        // destructor runs.
        TEsriObj unasked(shp, TEsriObj::ModeEdit);
        EditThree(unasked);
    }
    EXPECT_EQ(asked.size(), 1u) << "the destructor asks nothing";
    EXPECT_EQ(Files3(shp), before) << "and keeps nothing";

    keep = true;
    {
        TEsriObj l(shp, TEsriObj::ModeEdit);
        EditThree(l);
        l.QueryClose();
    }
    EXPECT_EQ(Files3(dir.Path + "/bg~.shp"), before) << "the backups";
    TEsriObj back(shp, 64);
    ASSERT_EQ(back.Count(), 662);
    back.Cti_Bez_Limit = true;
    back.StartObjekty({});
    int32_t n = 0, points = 0;
    // RecNum is compared with a running count: after record 3 was dropped the old record 4 must
    // carry number 3, and so on without a gap.
    while (back.NextObj()) {
        ++n;
        EXPECT_EQ(back.wobj().FPel.eh.RecNum, n) << "renumbered";
        points += back.wobj().nVertex();
    }
    EXPECT_EQ(n, 662);
    const platform::TDbfTable orig(dir.Path + "/bg~.dbf"), now(dir.Path + "/bg.dbf");
    ASSERT_EQ(now.RecordCount(), 662u);
    EXPECT_EQ(now.FieldCount(), 43);
    EXPECT_EQ(now.Header().LangDriver, orig.Header().LangDriver);
    const int32_t key = now.FieldIndex("BKG_KEY");
    EXPECT_EQ(now.AsString(0, key), "060750179029");
    // Table rows count from 0 and records from 1. Deleting record 3 removes row 2, so the new row
    // 2 must equal row 3 of the backup.
    EXPECT_EQ(now.AsString(2, key), orig.AsString(3, key)) << "the deleted record's row went with it";
    // The cross-check with an outside tool runs only when TARVO_ORACLE is set and ogrinfo is
    // installed; otherwise the test ends here as passed.
    if (std::getenv("TARVO_ORACLE") == nullptr || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        return;
    const std::string info = test::RunTool("ogrinfo -ro -al -so " + shp);
    EXPECT_NE(info.find("Feature Count: 662"), std::string::npos) << info;
}

// Plays the database link towards the layer. The tests write rows into the working copy themselves
// and then raise Changed to report them. The layer gets a bare pointer, so a link is declared
// before its layer and thereby destroyed after it.
struct TFakeLink : IShpDbLink {
    bool Changed = false;
    bool ModifyDBF() const override { return Changed; }
};

// A save at close that fails (a folder stands where one of the user's files is) refuses the close and tells
// that file: the layer keeps its edits, and closing again asks again (about the table when only the link's
// rows failed). Once the folder is gone, Yes writes every edit; No lets the layer go with the user's files
// byte for byte as they were.
TEST_F(EsriObjTest, AFailedSaveRefusesTheCloseAndTheRetryKeepsEveryEdit) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    std::vector<std::string> shown, asked;
    std::vector<bool> answers;
    // The answers are used up from the front; once the list is empty the reply is No.
    EsriObjCtx().AskSave = [&](const std::string& text) {
        asked.push_back(text);
        const bool a = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return a;
    };
    EsriObjCtx().ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    struct Case {
        bool shapes;   // the shapes were edited too, else only the link's rows
        const char* blocked;
        bool retry;    // Yes at the second close, else No
    };
    for (const Case& c : {Case{true, ".shx", true}, Case{true, ".dbf", false}, Case{false, ".dbf", true},
                          Case{false, ".dbf", false}}) {
        SCOPED_TRACE(std::string(c.shapes ? "shapes " : "rows ") + c.blocked + (c.retry ? " Yes" : " No"));
        test::TTestDir dir;
        const std::string shp = CopyBlockGroups(dir), dbf = dir.Path + "/bg.dbf";
        const std::string before = Files3(shp);
        const std::string target = dir.Path + "/bg" + c.blocked, kept = test::ReadTestFile(target);
        shown.clear();
        asked.clear();
        // With shapes edited both closes ask, so two answers are needed: Yes to provoke the
        // failing save, then the one for the retry. With rows alone the first close saves without
        // a question and only the second asks, so a single answer is queued.
        answers = c.shapes ? std::vector<bool>{true, c.retry} : std::vector<bool>{c.retry};
        TFakeLink link;
        {
            TEsriObj l(shp, TEsriObj::ModeEdit);
            l.SetDbLink(&link);
            platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 0,
                                      {{l.FDbf()->FieldIndex("BKG_KEY"), std::string("ZMENA")}});
            link.Changed = true;
            if (c.shapes) {
                EXPECT_TRUE(l.DeleteElem(3));
            }
            // A folder with something in it takes the file's name. Neither a rename nor a plain
            // remove can replace it, so the save fails on this one file, whatever rights the test
            // runs with.
            std::filesystem::remove(target);
            std::filesystem::create_directories(target + "/x");
            EXPECT_FALSE(l.QueryClose());
            // Modify speaks for the shapes alone: with only the link's rows changed it is false,
            // even though the close was just refused.
            EXPECT_EQ(l.Modify(), c.shapes) << "the edits stay as they were";
            EXPECT_EQ(shown, std::vector<std::string>{"Soubor \"" + target + "\"\r nelze uložit !"});
            std::filesystem::remove_all(target);
            // The stream is a temporary, closed at the end of the statement, so the bytes are on
            // disk when Files3 reads them next.
            std::ofstream(target, std::ios::binary) << kept;
            EXPECT_EQ(Files3(shp), before);
            EXPECT_TRUE(l.QueryClose());
        }
        // The question names the shapefile when shapes were edited and the table when only rows
        // were.
        const std::string question = "Soubor " + (c.shapes ? shp : dbf) + " je změněn\rUložit změny ?";
        EXPECT_EQ(asked, std::vector<std::string>(c.shapes ? 2 : 1, question));
        // Still one message: the second close, whether it wrote or not, reported nothing.
        EXPECT_EQ(shown.size(), 1u);
        if (!c.retry) {
            EXPECT_EQ(Files3(shp), before) << "No writes nothing";
            continue;
        }
        const platform::TDbfTable now(dbf);
        EXPECT_EQ(now.AsString(0, now.FieldIndex("BKG_KEY")), "ZMENA");
        // Deleting record 3 leaves 662 of 663 shapes; the table checked next must shrink in step,
        // since rows and shapes match by position.
        EXPECT_EQ(TEsriObj(shp, 64).Count(), c.shapes ? 662 : 663);
        EXPECT_EQ(now.RecordCount(), c.shapes ? 662u : 663u);
    }
    EsriObjCtx().ShowMessage = {};
}

// A layer that stays open after its close was asked (another layer refused the program's end) keeps what
// it was: its link's later rows reach the table at the next close, and a No leaves it modified.
TEST_F(EsriObjTest, ALayerThatStaysAfterItsCloseKeepsWritingAndAsking) {
    test::TTestDir dir;
    const TShpTestWriter b = ThreeLines();
    const std::string shp = b.Save(dir.Path + "/t", {{"NAZEV", 'C', 20, 0, 0}}, {{"Kocour"}, {"Kocka"}, {"Cap"}});
    int asked = 0;
    EsriObjCtx().AskSave = [&](const std::string&) {
        ++asked;
        return false;
    };
    TFakeLink link;
    TEsriObj l(shp, TEsriObj::ModeEdit);
    l.SetDbLink(&link);
    // Changes row 0 of the working copy, not of the user's table; the row gets there when the
    // layer is closed.
    platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 0, {{0, std::string("Pes")}});
    link.Changed = true;
    // Rows alone are written without a question, which the zero count of questions confirms after
    // both closes.
    EXPECT_TRUE(l.QueryClose());
    platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 2, {{0, std::string("Kun")}});
    EXPECT_TRUE(l.QueryClose());
    const platform::TDbfTable now(dir.Path + "/t.dbf");
    EXPECT_EQ(now.AsString(0, 0), "Pes");
    EXPECT_EQ(now.AsString(2, 0), "Kun") << "the later row reached the table";
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(l.DeleteElem(1));
    // The No is a valid answer, so the close is accepted, yet the deletion stays pending and the
    // next close asks once more.
    EXPECT_TRUE(l.QueryClose());
    EXPECT_TRUE(l.Modify()) << "No keeps the shapes' edits pending";
    EXPECT_TRUE(l.QueryClose());
    EXPECT_EQ(asked, 2) << "and asks again";
    // Yes rewrites the files renumbered; a row the link changes after it goes with its shape.
    EsriObjCtx().AskSave = [](const std::string&) { return true; };
    EXPECT_TRUE(l.QueryClose());
    // The working copy keeps its old row numbers after the rewrite: Pes, Kocka, Kun, with Pes
    // belonging to the deleted shape. Row 1 is therefore Kocka, and its new text Lev must arrive
    // as row 0 of the user's table, with Kun behind it.
    platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 1, {{0, std::string("Lev")}});
    EXPECT_TRUE(l.QueryClose());
    const platform::TDbfTable po(dir.Path + "/t.dbf");
    EXPECT_EQ(TEsriObj(shp, 64).Count(), 2);
    ASSERT_EQ(po.RecordCount(), 2u);
    EXPECT_EQ(po.AsString(0, 0), "Lev");
    EXPECT_EQ(po.AsString(1, 0), "Kun");
    // Unanswered, shapes changed since hold back the rows, which have no place without them.
    const std::string saved = Files3(shp);
    EXPECT_TRUE(l.DeleteElem(2));
    platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 2, {{0, std::string("Osel")}});
    // An empty optional means that nobody answered, which is neither Yes nor No: the close is
    // accepted, but nothing is written here because a shape was deleted since the last save.
    EsriObjCtx().AskSave = [](const std::string&) { return std::optional<bool>(); };
    EXPECT_TRUE(l.QueryClose());
    EXPECT_EQ(Files3(shp), saved);
}

// A table whose memo file is missing, with a memo filled in through the link since: each save (Yes at
// close, the write-back of an unanswered close, the link's write-back, the link's edit of a row's text
// only) keeps every edit, keeps the table before it as "~.dbf" (its block numbers are the memos' only
// trace) and writes a new memo file beside the table, holding the memos written since; the memos already
// missing stay empty, and none is read as another's. No writes nothing.
TEST_F(EsriObjTest, AMissingMemoFileIsWrittenAnewByEachSave) {
    test::TTestDir dir;
    const TShpTestWriter b = ThreeLines();
    using TRows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::optional<bool> answer;
        bool shapes, memo;
        TRows rows; // name and memo afterwards; none: the table as it was
    };
    // Row 1 has both its new name and its new memo. The other two memos come back empty, since
    // their texts were only in the removed file.
    const TRows written = {{"Kocour", ""}, {"Pes", "novy"}, {"Cap", ""}};
    // In the first case Yes also drops the deleted third shape and its row. Unanswered, the
    // deletion is not written, so three rows remain. The empty list for No stands for an untouched
    // table.
    const Case cases[] = {
        {"Yes at close", true, true, true, {{"Kocour", ""}, {"Pes", "novy"}}},
        {"unanswered", std::nullopt, true, true, written},
        {"No", false, true, true, {}},
        {"the link's write-back", true, false, true, written},
        {"a row's text only", true, false, false, {{"Kocour", ""}, {"Pes", ""}, {"Cap", ""}}},
    };
    std::vector<std::string> shown;
    EsriObjCtx().ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EsriObjCtx().AskSave = [&](const std::string&) { return c.answer; };
        // The cases share one folder; a backup or memo file left by the previous case would upset
        // the existence checks below.
        for (const auto& f : std::filesystem::directory_iterator(dir.Path))
            std::filesystem::remove(f.path());
        const std::string shp = b.Save(dir.Path + "/t");
        platform::TDbfWriter w({{"NAZEV", 'C', 20, 0, 0}, {"POZN", 'M', 10, 0, 0}}, 0);
        for (const auto& [name, memo] :
             {std::pair{"Kocour", "mourek"}, {"Kocka", "micka"}, {"Cap", "zobak"}}) {
            w.Append();
            w.SetString(0, name);
            w.SetString(1, memo);
        }
        w.SaveToFile(dir.Path + "/t.dbf");
        // The table still holds block numbers into the memo file that is now gone. Its bytes are
        // read afterwards, for comparison with the backup.
        std::filesystem::remove(dir.Path + "/t.dbt");
        // An older backup is replaced: it is not the table before this save.
        std::ofstream(dir.Path + "/t~.dbf", std::ios::binary) << "older";
        const std::string table = test::ReadTestFile(dir.Path + "/t.dbf");
        shown.clear();
        TFakeLink link;
        // Declared outside the block, because the name is needed after the layer has gone, to
        // check that its working copy went with it.
        std::string copy;
        {
            TEsriObj l(shp, TEsriObj::ModeEdit);
            l.SetDbLink(&link);
            copy = l.DbfWjm();
            // The name always changes; the memo joins it only where the case asks for one, so the
            // last case saves a row without any memo text.
            std::vector<std::pair<int32_t, platform::TFieldValue>> edit{{0, std::string("Pes")}};
            if (c.memo)
                edit.push_back({1, std::string("novy")});
            platform::UpdateDbfRecord(platform::TDbfTable(copy), 1, edit);
            link.Changed = true;
            if (c.shapes) {
                ASSERT_TRUE(l.DeleteElem(3));
            }
            EXPECT_TRUE(l.QueryClose());
        }
        EXPECT_EQ(shown, std::vector<std::string>{"Chybí soubor " + dir.Path + "/t.dbt"})
            << "only at opening";
        EXPECT_FALSE(std::filesystem::exists(copy) ||
                     std::filesystem::exists(platform::ChangeFileExt(copy, ".dbt")));
        if (c.rows.empty()) {
            EXPECT_EQ(test::ReadTestFile(dir.Path + "/t.dbf"), table);
            EXPECT_FALSE(std::filesystem::exists(dir.Path + "/t.dbt"));
            EXPECT_EQ(test::ReadTestFile(dir.Path + "/t~.dbf"), "older");
            continue;
        }
        const platform::TDbfTable now(dir.Path + "/t.dbf");
        EXPECT_FALSE(now.MemoFileMissing()) << "the table has its memo file again";
        TRows rows;
        for (uint32_t r = 0; r < now.RecordCount(); ++r)
            rows.push_back({now.AsString(r, 0), now.AsString(r, 1)});
        EXPECT_EQ(rows, c.rows);
        // Comparing an empty optional with true gives false, so only a real Yes together with
        // edited shapes expects two records.
        EXPECT_EQ(TEsriObj(shp, 64).Count(), c.answer == true && c.shapes ? 2 : 3);
        EXPECT_EQ(test::ReadTestFile(dir.Path + "/t~.dbf"), table) << "the backup keeps the old block numbers";
        // There was no memo file before the save, so there is none to back up.
        EXPECT_FALSE(std::filesystem::exists(dir.Path + "/t~.dbt"));
    }
    EsriObjCtx().ShowMessage = {};
}

// A cp1250 table edited through the link (its work copy) and with the shapes: the Czech texts and the
// link's row edits reach the rewritten table.
TEST_F(EsriObjTest, EditedTablesKeepTheirCodePageAndTheLinksEdits) {
    // The code pages are bound for the whole process, which is why the end of the test puts an
    // empty finder back.
    BindDbfCodePages();
    test::TTestDir dir;
    const TShpTestWriter b = ThreeLines();
    const std::string shp = b.Save(dir.Path + "/cz");
    const std::string dbfName = dir.Path + "/cz.dbf";
    // Run before each round, because the first round leaves Pes in row 1 and the second must start
    // from the same three Czech texts.
    auto writeTable = [&] {
        platform::TDbfWriter w({{"NAZEV", 'C', 20, 0, 0}}, 0xC8);
        for (const char* v : {"Kočka", "Žába", "Čáp"}) {
            w.Append();
            w.SetString(0, v);
        }
        w.SaveToFile(dbfName);
    };
    auto linkEdit = [](TEsriObj& l, TFakeLink& link) {
        l.SetDbLink(&link);
        platform::UpdateDbfRecord(platform::TDbfTable(l.DbfWjm()), 1,
                                  {{0, platform::TFieldValue(std::string("Pes"))}});
        link.Changed = true;
    };
    EsriObjCtx().AskSave = [](const std::string&) { return true; };
    // The first round saves the link's row alone, the second together with a deleted shape. Both
    // ways of writing the table must keep the language byte and the accented texts.
    for (const bool shapes : {false, true}) {
        writeTable();
        TFakeLink link;
        {
            TEsriObj l(shp, TEsriObj::ModeEdit);
            ASSERT_NE(l.FDbf(), nullptr);
            EXPECT_EQ(l.FDbf()->AsString(0, 0), "Kočka");
            linkEdit(l, link);
            if (shapes) {
                EXPECT_TRUE(l.DeleteElem(3));
            }
            l.QueryClose();
        }
        const platform::TDbfTable now(dbfName);
        EXPECT_EQ(now.Header().LangDriver, 0xC8);
        ASSERT_EQ(now.RecordCount(), shapes ? 2u : 3u);
        EXPECT_EQ(now.AsString(0, 0), "Kočka") << shapes;
        EXPECT_EQ(now.AsString(1, 0), "Pes") << shapes;
        if (!shapes) {
            EXPECT_EQ(now.AsString(2, 0), "Čáp");
        }
    }
    platform::SetDbfCodecFinder({});
}

// A layer whose shapes and linked rows were both edited: Yes rewrites both, No writes nothing, and a
// question nobody answered (an end cut short) keeps the shapes as they were and writes the link's rows.
// The rows keep their memos; only Yes leaves backups.
TEST_F(EsriObjTest, AnUnansweredQuestionKeepsTheLinksRowsButNotTheShapes) {
    test::TTestDir dir;
    const TShpTestWriter b = ThreeLines();
    using TRows = std::vector<std::vector<std::string>>;
    struct Case {
        std::optional<bool> answer;
        TRows rows; // name and memo afterwards
        bool shapesKept;
    };
    const TRows before = {{"Kocour", "mourek"}, {"Kocka", "micka"}, {"Cap", "dlouhy zobak"}};
    // Row 1 is renamed and record 3 deleted in each case. Yes leaves two rows, one of them
    // renamed; No leaves the three as they were; no answer leaves three rows with the new name,
    // and the shapes untouched.
    for (const Case& c : {Case{true, {before[0], {"Pes", "micka"}}, false},
                          Case{false, before, true},
                          Case{std::nullopt, {before[0], {"Pes", "micka"}, before[2]}, true}}) {
        SCOPED_TRACE(c.answer ? (*c.answer ? "Yes" : "No") : "nobody");
        // remove just returns false for a name that does not exist, so the first pass over the
        // empty folder needs no check.
        for (const char* ext : {".shp", ".shx", ".dbf", ".dbt", "~.shp", "~.shx", "~.dbf", "~.dbt"})
            std::filesystem::remove(dir.Path + "/t" + ext);
        const std::string shp = b.Save(dir.Path + "/t");
        platform::TDbfWriter w({{"NAZEV", 'C', 20, 0, 0}, {"POZN", 'M', 10, 0, 0}}, 0);
        for (const auto& row : before) {
            w.Append();
            w.SetString(0, row[0]);
            w.SetString(1, row[1]);
        }
        w.SaveToFile(dir.Path + "/t.dbf");
        const std::string shapes = test::ReadTestFile(shp), index = test::ReadTestFile(dir.Path + "/t.shx");
        const std::string memos = test::ReadTestFile(dir.Path + "/t.dbt");
        EsriObjCtx().AskSave = [&](const std::string&) { return c.answer; };
        std::vector<std::string> shown;
        EsriObjCtx().ShowMessage = [&](const std::string& text) { shown.push_back(text); };
        TFakeLink link;
        std::string copy;
        {
            TEsriObj l(shp, TEsriObj::ModeEdit);
            l.SetDbLink(&link);
            copy = l.DbfWjm();
            // Only field 0 is written, so the row must keep its memo micka through the save.
            platform::UpdateDbfRecord(platform::TDbfTable(copy), 1, {{0, platform::TFieldValue(std::string("Pes"))}});
            link.Changed = true;
            ASSERT_TRUE(l.DeleteElem(3));
            l.QueryClose();
        }
        EXPECT_EQ(shown, std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(copy) || std::filesystem::exists(platform::ChangeFileExt(copy, ".dbt")))
            << "the working copy goes with its memos";
        const platform::TDbfTable now(dir.Path + "/t.dbf");
        TRows rows;
        for (uint32_t r = 0; r < now.RecordCount(); ++r)
            rows.push_back({now.AsString(r, 0), now.AsString(r, 1)});
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(test::ReadTestFile(shp) == shapes, c.shapesKept);
        EXPECT_EQ(test::ReadTestFile(dir.Path + "/t.shx") == index, c.shapesKept);
        EXPECT_EQ(TEsriObj(shp, 64).Count(), c.shapesKept ? 3 : 2);
        // All four backups must exist after Yes, and none of them after No or without an answer,
        // although the latter did write the table.
        for (const char* backup : {"~.shp", "~.shx", "~.dbf", "~.dbt"})
            EXPECT_EQ(std::filesystem::exists(dir.Path + "/t" + backup), !c.shapesKept) << backup;
        if (!c.shapesKept) {
            // The backup table looks for its memos under its own base name, so the two must be
            // renamed as a pair for the long memo to be found.
            const platform::TDbfTable backup(dir.Path + "/t~.dbf");
            EXPECT_EQ(test::ReadTestFile(dir.Path + "/t~.dbt"), memos);
            EXPECT_EQ(backup.AsString(2, 1), before[2][1]) << "the backup reads its own memos";
        }
    }
    EsriObjCtx().ShowMessage = {};
}

TEST_F(EsriObjTest, BlockGroupsWalkedWhole) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    TEsriObj layer(Shapes + "/blockgroups.shp", 64);
    EXPECT_EQ(layer.ShapeType(), 5);
    EXPECT_EQ(layer.ShType(), 3);
    EXPECT_EQ(layer.TypKrovak(), 0);
    EXPECT_EQ(layer.Count(), 663);
    EXPECT_NEAR(layer.Limits().X1, -122.515048, 1e-6);
    EXPECT_NEAR(layer.Limits().Y1, 37.652916, 1e-6);
    EXPECT_NEAR(layer.Limits().X2, -122.327622, 1e-6);
    EXPECT_NEAR(layer.Limits().Y2, 37.863433, 1e-6);
    // Switches the window test off; without it the empty rectangle given to StartObjekty would
    // select the shapes.
    layer.Cti_Bez_Limit = true;
    layer.StartObjekty(TDRect{});
    int32_t shapes = 0, parts = 0, points = 0, closed = 0;
    double area = 0, length = 0;
    // NextObj refills this one shape on every step, so values needed later must be added up inside
    // the loop.
    TEsriShape& s = layer.wobj();
    while (layer.NextObj()) {
        ++shapes;
        parts += s.NumParts();
        points += s.nVertex();
        // The bool counts as 0 or 1; the sum of 663 then says that every shape is closed.
        closed += s.IsClosed();
        area += s.GetArea();
        length += s.GetLength();
        if (s.FElInd == 1) {
            // The area keeps its sign, which is negative for these rings, and is in squared file
            // units, here degrees.
            EXPECT_NEAR(s.GetArea(), -0.000256440564500, 1e-15);
            EXPECT_NEAR(s.GetLength(), 0.137290288079335, 1e-12);
            EXPECT_EQ(s.NumParts(), 4);
        }
        // The label lies inside the area when its box is wide enough to be seen.
        const TDPoint label = s.DefBod();
        EXPECT_TRUE(DPointInDRectTol(label, layer.Limits(), 0.01)) << s.FElInd;
    }
    EXPECT_EQ(shapes, 663);
    EXPECT_EQ(parts, 679);
    EXPECT_EQ(points, 10705);
    EXPECT_EQ(closed, 663);
    EXPECT_NEAR(area, -0.0169797314455, 0.0169797314455 * 1e-9);
    EXPECT_NEAR(length, 14.6760019562982, 14.6760019562982 * 1e-9);

    test::TTestDir out;
    // Set to false on purpose: the check after the export can then tell that the export put the
    // caller's setting back.
    layer.Cti_Bez_Limit = false;
    layer.ShpExportXYZ(out.Path + "/xyz.txt");
    EXPECT_FALSE(layer.Cti_Bez_Limit) << "restored";
    const std::string xyz = test::ReadTestFile(out.Path + "/xyz.txt");
    EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n'), 10705);
    // Shape and vertex numbers start from 1. Coordinates are swapped and negated: longitude
    // -122.420 and latitude 37.863 come out as -37.863 and 122.420. The shape has no Z, so 0.000
    // is written.
    EXPECT_EQ(xyz.substr(0, xyz.find("\r\n")), "1_1 -37.863 122.420 0.000");
    // The first shape has 87 vertices in four parts; the numbering runs on from part to part and
    // stops there.
    EXPECT_NE(xyz.find("\r\n1_87 "), std::string::npos);
    EXPECT_EQ(xyz.find("\r\n1_88 "), std::string::npos);
}

TEST_F(EsriObjTest, TheAttributeTableWorksOnACopy) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    std::string copy;
    {
        TEsriObj layer(Shapes + "/blockgroups.shp", 64);
        ASSERT_NE(layer.FDbf(), nullptr) << layer.DbfError();
        copy = layer.DbfWjm();
        EXPECT_EQ(platform::ExtractFileName(copy).substr(0, 2), "A_");
        // The name is A_, five more characters and a four-character extension, 11 in all.
        EXPECT_EQ(platform::ExtractFileName(copy).size(), 2 + 5 + 4u);
        EXPECT_EQ(platform::ExtractFilePath(copy), FilesCtx().TempDir);
        EXPECT_EQ(layer.FDbf()->RecordCount(), 663u);
        EXPECT_EQ(layer.FDbf()->FieldCount(), 43);
        // Byte 29 of a DBF header is the language driver, which the copy must keep for its texts
        // to be read by the same code page.
        EXPECT_EQ(uint8_t(test::ReadTestFile(copy)[29]), 88);
        const int32_t key = layer.FDbf()->FieldIndex("BKG_KEY");
        std::string v;
        EXPECT_FALSE(layer.GetDbfValue(key, v)) << "no record yet";
        layer.StartObjekty(layer.Limits());
        ASSERT_TRUE(layer.NextObj());
        ASSERT_TRUE(layer.GetDbfValue(key, v));
        EXPECT_EQ(v, "060750179029");
        // The table has 43 fields numbered from 0, so 43 is the first index past the end.
        EXPECT_FALSE(layer.GetDbfValue(43, v));
        // GotoObj moves the shape but not the table row. The value is then refused, so that shape
        // 5 is not shown with the attributes of shape 1.
        layer.GotoObj(layer.wobj(), 5);
        EXPECT_FALSE(layer.GetDbfValue(key, v)) << "the table stayed at the first row";
    }
    EXPECT_FALSE(std::filesystem::exists(copy)) << "gone with the layer";
    // A shapefile without its table opens without attributes.
    test::TTestDir dir;
    TShpTestWriter b(3);
    b.Add({{{0, 0}, {10, 10}}});
    TEsriObj bare(b.Save(dir.Path + "/bare"), 64);
    EXPECT_EQ(bare.FDbf(), nullptr);
    EXPECT_EQ(bare.DbfError(), "Chybí soubor " + dir.Path + "/bare.dbf");
}

// A table whose memo file is missing opens without its memos, and one whose memo file is damaged or
// cannot be read without the table; either is told once by the user's memo file, no working copy is left
// of a table that is not open, and the memo fields without values give no labels, classes or list lines.
TEST_F(EsriObjTest, AMissingOrDamagedMemoFileIsToldByTheUsersFile) {
    test::TTestDir dir;
    TShpTestWriter b(3);
    b.Add({{{0, 0}, {10, 10}}});
    const std::string shp = b.Save(dir.Path + "/t"), memo = dir.Path + "/t.dbt";
    std::vector<std::string> shown;
    EsriObjCtx().ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    for (const char* kind : {"missing", "damaged", "unreadable"}) {
        SCOPED_TRACE(kind);
        const bool damaged = std::string(kind) != "missing";
        platform::TDbfWriter w({{"NAZEV", 'C', 20, 0, 0}, {"POZN", 'M', 10, 0, 0}}, 0);
        w.Append();
        w.SetString(0, "Kocour");
        w.SetString(1, "mourek");
        w.SaveToFile(dir.Path + "/t.dbf");
        if (std::string(kind) == "damaged") {
            // 100 bytes cut the file inside its first 512-byte block, so not even the header is
            // whole.
            std::filesystem::resize_file(memo, 100);
        } else {
            // The memo file has to go first, since a link cannot be created over an existing name.
            // The link comes in the last pass, so no later table is saved through it.
            std::filesystem::remove(memo);
            if (std::string(kind) == "unreadable") // a device: no file to read, even for root
                std::filesystem::create_symlink("/dev/null", memo);
        }
        shown.clear();
        TEsriObj l(shp, 64);
        if (damaged) {
            EXPECT_EQ(l.FDbf(), nullptr);
            EXPECT_EQ(l.DbfError(), "Poškozený soubor memo: " + memo);
            EXPECT_TRUE(l.DbfWjm().empty());
        } else {
            ASSERT_NE(l.FDbf(), nullptr);
            EXPECT_EQ(l.DbfError(), "Chybí soubor " + memo);
            l.StartObjekty(l.Limits());
            ASSERT_TRUE(l.NextObj());
            std::string v;
            ASSERT_TRUE(l.GetDbfValue(0, v));
            EXPECT_EQ(v, "Kocour");
            EXPECT_FALSE(l.GetDbfValue(1, v)) << "a memo without its file";
            std::vector<std::string> lines;
            l.ListDbfRecord(1, lines);
            // A memo field without a value is left out of the list altogether, not shown with an
            // empty text.
            EXPECT_EQ(lines, (std::vector<std::string>{"DBF:", "     NAZEV=Kocour"}));
            EXPECT_EQ(l.InitPopisJm("POZN", false), 0);
            EXPECT_EQ(l.Popis(1), nullptr) << "no labels of a memo without values";
        }
        EXPECT_EQ(shown, std::vector<std::string>{l.DbfError()});
    }
    EsriObjCtx().ShowMessage = {};
}

// A geographic layer converts through the shared transformer; a shape with a vertex the correction grid
// refuses is hidden and counted.
TEST_F(EsriObjTest, GeographicLayersAndRefusedShapes) {
    const std::string grids = TARVO_TESTDATA "/proj-cz";
    if (!std::filesystem::exists(grids + "/" + GridTiffName))
        GTEST_SKIP() << "no outside test data";
    test::TTestDir cache;
    const TEtrfKroFiles files{{grids}, cache.Path, {}};
    // The factory captures the file list by value, because it may be called after this statement,
    // whenever the shared transformer is wanted.
    SetEtrfKroFactory([files](uint32_t v) { return std::make_unique<TEtrfKro2000>(v, files); });
    double B, L, H;
    // Goes backwards from an S-JTSK point to degrees, to get a vertex known to lie outside the
    // grid. B is the latitude and L the longitude, so the shape below takes them as {L, B}.
    Krov_ETRFShown(*EtrfKroGlob(), B, L, H, 905000, 1150000, 0, false); // beside the grid's values
    test::TTestDir dir;
    TShpTestWriter b(3);
    b.Add({{{14.4213, 50.0875}, {14.5, 50.1}}});
    b.Add({{{L, B}, {14.5, 50.1}}});
    {
        TEsriObj layer(b.Save(dir.Path + "/geo"), 64);
        EXPECT_EQ(layer.TrWgs(), EtrfKroGlob());
        EXPECT_EQ(layer.TypKrovak(), 255);
        EXPECT_EQ(layer.TstBlizke(), 5e-13);
        // The refused shape still counts as a record; it is only marked hidden, so the walk below
        // meets one shape out of two.
        EXPECT_EQ(layer.Count(), 2);
        EXPECT_EQ(layer.Refused(), 1);
        const TDPoint praha = layer.ToKrovak({14.4213, 50.0875});
        EXPECT_NEAR(praha.X, 1043009.538, 0.01);
        EXPECT_NEAR(praha.Y, 742805.793, 0.01);
        layer.Cti_Bez_Limit = true;
        layer.StartObjekty({});
        int n = 0;
        while (layer.NextObj())
            ++n;
        EXPECT_EQ(n, 1) << "the refused shape is hidden";
        // A window in S-JTSK finds the shape through the degree boxes.
        layer.Cti_Bez_Limit = false;
        // The window is about 3 km on each side of the converted point (1043009, 742805), while
        // the boxes it is compared with are in degrees.
        layer.StartObjekty({1040000, 740000, 1046000, 746000});
        EXPECT_TRUE(layer.NextObj());
    }
    // The layer uses the shared transformer, so it is closed in its block before the factory is
    // withdrawn.
    SetEtrfKroFactory(nullptr);
}

// Graduated classes of blockgroups' POP1990 in four classes over 0 … 4737, and the header each class gives.
TEST_F(EsriObjTest, ThemeClassesFromTheTable) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    TEsriObj layer(Shapes + "/blockgroups.shp", 64);
    auto feat = std::make_unique<TEsriFeatObj>(5);
    feat->cvr.RenderTyp = 2;
    feat->cvrEx.NumField.Len = 7;
    std::memcpy(feat->cvrEx.NumField.Text, "POP1990", 7);
    feat->cvrEx.nTrid = 4;
    // Four classes need three inner bounds: 1184.25, 2368.5 and 3552.75, which are quarters of
    // 4737.
    for (int k = 0; k < 3; ++k)
        feat->cvrEx.Meze[k] = 1184.25 * (k + 1);
    for (int k = 0; k < 4; ++k)
        feat->cvrEx.tridy[k].Dh.BruC = uint8_t(40 + k);
    // The layer takes ownership; feat is empty from here on, so the theme has to be complete
    // before this call.
    layer.SetFeat(std::move(feat));
    layer.FidFromDBF1();
    int32_t counts[4] = {};
    // Records count from 1. The class is used directly as an index, so each record must have one
    // from 0 to 3; the four counts add up to 663, the whole layer.
    for (int32_t i = 1; i <= layer.Count(); ++i)
        ++counts[layer.AdrRec(i).FID];
    EXPECT_EQ(counts[0], 365);
    EXPECT_EQ(counts[1], 263);
    EXPECT_EQ(counts[2], 26);
    EXPECT_EQ(counts[3], 9);
    layer.GotoObj(layer.wobj(), 1);
    layer.GeteDh(layer.wobj());
    EXPECT_EQ(layer.eDh.BruC, 40 + layer.AdrRec(1).FID);

    // Unique values: an empty value hides its record.
    TEsriObj uniq(Shapes + "/blockgroups.shp", 64);
    auto u = std::make_unique<TEsriFeatObj>(5);
    u->cvr.RenderTyp = 1;
    u->cvr.RenderField.Len = 7;
    std::memcpy(u->cvr.RenderField.Text, "BKG_KEY", 7);
    TCoverItem item;
    item.Value.Len = 11;
    std::memcpy(item.Value.Text, "06075017902", 11); // the key cut to 11 characters
    item.Dh.BruC = 77;
    u->mDh().AppendRecord(&item);
    uniq.SetFeat(std::move(u));
    uniq.FidFromDBF1();
    // The full key of record 1 is 060750179029; it finds entry 0 although the entry holds just the
    // first 11 characters.
    EXPECT_EQ(uniq.AdrRec(1).FID, 0);
    uniq.GotoObj(uniq.wobj(), 1);
    uniq.GeteDh(uniq.wobj());
    EXPECT_EQ(uniq.eDh.BruC, 77);
}

TEST_F(EsriObjTest, DamagedAndMissingFiles) {
    if (!HaveShapes())
        GTEST_SKIP() << "no outside test data";
    TEsriObj cut(Shapes + "/corrupt_too_long.shp", 64);
    EXPECT_EQ(cut.ShapeType(), 3);
    EXPECT_EQ(cut.Count(), 10);
    cut.Cti_Bez_Limit = true;
    cut.StartObjekty(TDRect{});
    int32_t lines = 0;
    while (cut.NextObj()) {
        const TEsriShape& s = cut.wobj();
        ++lines;
        ASSERT_EQ(s.NumParts(), 1);
        ASSERT_EQ(s.nVertex(), 3);
        EXPECT_EQ(s.FPPoints[0], (TDPoint{1, 1}));
        EXPECT_EQ(s.FPPoints[1], (TDPoint{1, 2}));
        EXPECT_EQ(s.FPPoints[2], (TDPoint{2, 2}));
    }
    EXPECT_EQ(lines, 10);
    // No index file: the open error, no layer.
    EXPECT_THROW(TEsriObj(Shapes + "/latin1.shp", 64), platform::Exception);
    // The same file opens with 64, so it is the mode alone that is refused here. The try block
    // repeats the call to get at the message, which EXPECT_THROW does not hand out.
    EXPECT_THROW(TEsriObj(Shapes + "/blockgroups.shp", 0xFF00), platform::Exception);
    try {
        TEsriObj(Shapes + "/blockgroups.shp", 0xFF00);
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "SHP nelze vytvořit");
    }
}

TEST_F(EsriObjTest, CoordinateKindsFromTheBox) {
    test::TTestDir dir;
    struct Case {
        alignas(8) TDRect box;
        int32_t kind;
    };
    // What counts is the share of the box inside, not its size. The third box is 980000 wide and
    // half of it, 490000, is not enough; the fourth is 122500 wide and 80 %, 98000, is.
    const Case cases[] = {
        {{-750000, -1100000, -700000, -1050000}, 1},
        {{400000, 900000, 900000, 1300000}, 0},
        {{-1400000, -1100000, -420000, -1050000}, 0}, // half inside
        {{-542500, -1100000, -420000, -1050000}, 1},  // 80 % inside
    };
    for (const Case& c : cases) {
        TShpTestWriter b(5);
        // Three corners and the first one again make a closed triangle whose bounding box is
        // exactly the case's box.
        b.Add({{c.box.P1(), {c.box.X2, c.box.Y1}, c.box.P2(), c.box.P1()}});
        TEsriObj layer(b.Save(dir.Path + "/k"), 64);
        EXPECT_EQ(layer.TypKrovak(), c.kind) << c.box.X1;
        if (c.kind == 1) {
            // Conversion swaps the axes and changes both signs: X = 1060000 comes from the file's
            // Y and Y = 740000 from its X. FromKrovak must undo both steps.
            const TDPoint k = layer.ToKrovak({-740000, -1060000});
            EXPECT_EQ(k.X, 1060000);
            EXPECT_EQ(k.Y, 740000);
            EXPECT_EQ(layer.FromKrovak(k).X, -740000);
        }
    }
}

TEST_F(EsriObjTest, WindowsHiddenRecordsAndSelection) {
    test::TTestDir dir;
    TShpTestWriter b(3);
    for (int i = 0; i < 3; ++i)
        b.Add({{{i * 100.0, 0}, {i * 100.0 + 50, 10}}});
    TEsriObj layer(b.Save(dir.Path + "/w"), 64);
    ASSERT_EQ(layer.Count(), 3);
    // Returns the record numbers, from 1, that a window lets through; the window has no effect
    // once Cti_Bez_Limit is set.
    auto walk = [&](const TDRect& w) {
        std::vector<int32_t> got;
        layer.StartObjekty(w);
        while (layer.NextObj())
            got.push_back(layer.wobj().FElInd);
        return got;
    };
    // The lines span X 0 to 50, 100 to 150 and 200 to 250, so a window from 90 to 160 meets just
    // the second.
    EXPECT_EQ(walk({90, 0, 160, 10}), (std::vector<int32_t>{2}));
    EXPECT_TRUE(walk({1000, 1000, 2000, 2000}).empty()) << "off the layer";
    layer.SetStat(esHidden);
    layer.Cti_Bez_Limit = true;
    EXPECT_TRUE(walk({}).empty()) << "hidden even without the window";
    layer.SetVisibleAll();
    EXPECT_EQ(walk({}).size(), 3u);

    // The line's label: the midpoint of its longest edge.
    EXPECT_EQ(layer.AdrRec(2).DefB.X, 12500);
    EXPECT_EQ(layer.AdrRec(2).DefB.Y, 500);

    int32_t posted = 0;
    // The handler captures a local by reference, so it must be unregistered before the test
    // returns.
    const platform::TReceiverId form =
        platform::MessageBus().Register([&](platform::TMessage& m) { posted += m.Msg == GDM_SHPSELCHANGED; });
    EXPECT_TRUE(layer.SetSelection(1, elSelect));
    // The result tells whether the selection changed; a repeated select gives false and posts no
    // further message.
    EXPECT_FALSE(layer.SetSelection(1, elSelect)) << "already selected";
    EXPECT_EQ(layer.SelObjCount(), 1);
    // Inside the bracket the count still follows every change, but no message goes out for it, and
    // ending it with false posts none either.
    layer.BeginUpdateSelObj();
    layer.SelectAll();
    layer.EndUpdateSelObj(false);
    EXPECT_EQ(layer.SelObjCount(), 3);
    // Record 2 was already selected, so the swap takes it out and the count falls from 3 to 2.
    EXPECT_TRUE(layer.SetSelection(2, elSwapSelect));
    EXPECT_EQ(layer.SelObjCount(), 2);
    // Posted messages wait in the bus until they are processed, so the counter means something
    // only after this call.
    platform::MessageBus().processPendingMessages();
    platform::MessageBus().Unregister(form);
    EXPECT_EQ(posted, 2) << "the first selection and the swap; the bracket posted none";
}

} // namespace
} // namespace tarvo
