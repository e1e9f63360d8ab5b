// The SQL query page's runs over the outside sample Export_vse.
#include "cadastre/window/SqlVfk.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnExportVseTest.h"
#include "display/DgData_DbList.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "platform/DbUserSql.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/testsupport/UserSqlBypass.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace tarvo::test {
namespace {

// The newline is put in front of a line only when text has already gathered, so {"a", "b"} gives
// "a\nb" with nothing after the last line.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += (s.empty() ? "" : "\n") + l;
    return s;
}

// Runs TSqlVfk over the sample opened by the base fixture. Run and Column are the two ends of a
// test: Run feeds the answers to the input boxes and Column reads what the query left in dm.TbHl.
class SqlVfkExportVse : public TKnExportVseTest {
protected:
    // The main window is registered before the base opens the sample, so whatever is sent to it
    // during the opening has a receiver. Reset comes first to drop receivers left by an earlier
    // test.
    void SetUp() override {
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
        TKnExportVseTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be checked again here before dm is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The current area is what the :KU box offers as its value; the first test expects it in
        // the prompt as "Zadejte KU|693936".
        dm.KATUZE_KOD = "693936";
    }
    void TearDown() override { platform::MessageBus().Reset(); }
    // Runs the text answering every input box with the answers in turn.
    bool Run(const std::string& text, std::vector<std::string> answers = {}, const TSqlVfkSwitches& sw = {},
             const TSqlVfkDrawing* drawing = nullptr) {
        // The list of answers is taken by value, so using it up leaves the caller's list alone.
        // The second function, which picks from a list of choices, gives -1.
        const platform::TSqlAsk ask = platform::SqlInputAsk(
            [&](const std::string& caption, const std::string& prompt, std::string& value) {
                // Noted before the answer is given, so value still holds what the box offered. The
                // notes of several runs in one test pile up in prompts.
                prompts.push_back(caption + prompt + "|" + value);
                // Running out of answers counts as cancelling the box, which Spustit reports by
                // throwing ESqlCancelled.
                if (answers.empty())
                    return false;
                value = answers.front();
                answers.erase(answers.begin());
                return true;
            },
            [](const std::string&, const std::vector<std::string>&) { return -1; });
        return sql.Spustit(text, ask, sw, drawing);
    }
    // Gives the column as text whichever of the three types a cell holds; a value of another type
    // shows as "?", so it can't pass for an expected number.
    std::vector<std::string> Column(const char* name) {
        std::vector<std::string> out;
        const int32_t f = dm.TbHl.FieldByName(name);
        for (int32_t r = 0; r < dm.TbHl.RecordCount(); ++r) {
            const platform::TFieldValue& v = dm.TbHl.Value(r, f);
            out.push_back(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                          : std::holds_alternative<int64_t>(v)   ? std::to_string(std::get<int64_t>(v))
                          : std::holds_alternative<int32_t>(v)   ? std::to_string(std::get<int32_t>(v))
                                                                 : "?");
        }
        return out;
    }
    TSqlVfk sql{dm};
    std::vector<std::string> prompts;
};

TEST_F(SqlVfkExportVse, TheAreaParameterAndItsEmptyAnswerOverAllAreas) {
    const int64_t areas = Count("SELECT COUNT(*) FROM KATUZE");
    // With more than one area in the sample, the result for a single area can be told from the one
    // for all areas.
    ASSERT_GT(areas, 1);
    ASSERT_TRUE(Run("SELECT KOD FROM KATUZE WHERE KOD = :KU", {"693936"}));
    EXPECT_EQ(prompts, std::vector<std::string>{"Zadejte KU|693936"});
    EXPECT_EQ(sql.CountText(), "1");
    // Under the --$:KU line an empty answer lifts the condition, so the query is expected to
    // return all areas rather than none.
    ASSERT_TRUE(Run("--$:KU\nSELECT KOD FROM KATUZE WHERE KOD=:KU", {""}));
    EXPECT_EQ(dm.TbHl.RecordCount(), areas);
    // No answer is passed, so the first box is cancelled; the result of the run before must be
    // gone as well.
    EXPECT_THROW(Run("SELECT KOD FROM KATUZE WHERE KOD = :KU"), platform::ESqlCancelled);
    EXPECT_FALSE(sql.HasResult());
    EXPECT_EQ(sql.CountText(), "SQL=???");
}

TEST_F(SqlVfkExportVse, AClosedDatabaseShowsNoErrorOfAnEarlierQuery) {
    // Leaves an error message behind, which the run on the closed database below must not repeat.
    EXPECT_THROW(Run("SELECT * FROM NIC"), platform::EDbError);
    dm.OpenDb(platform::ExtractFileDir(dm.FileName()) + "/chybi.sqlite");
    ASSERT_FALSE(dm.IsOpened());
    // Caught by hand rather than by EXPECT_THROW, because the message itself is compared.
    try {
        Run("SELECT 1");
        ADD_FAILURE() << "ran";
    } catch (const platform::EDbError& e) {
        EXPECT_STREQ(e.what(), "Chyba v SQL !");
    }
}

TEST_F(SqlVfkExportVse, WritingAttachingAndSecondStatementsAreRefused) {
    ExpectUserSqlBypassesRefused(
        "PAR", platform::ExtractFileDir(dm.FileName()),
        [&](const std::string& text) {
            // Turns a run into text for the checker: the error message when the statement was
            // refused, an empty string when it ran. A refused statement must leave no result
            // either.
            try {
                Run(text);
                return std::string();
            } catch (const platform::EDbError& e) {
                EXPECT_FALSE(sql.HasResult()) << text;
                return std::string(e.what());
            }
        },
        [&] { return Count("SELECT COUNT(*) FROM PAR"); });
    // The stored queries' folder its macro names is a file path, which the user's SQL does not open.
    const std::string program = std::exchange(StartupCtx().ProgramFileName, "/opt/tarvo/tarvo");
    try {
        // The macro becomes the SqlVfk folder beside the program file, so /opt/tarvo/tarvo yields
        // /opt/tarvo/SqlVfk/ in the message.
        Run("SELECT * FROM [$SQLVFK$]ciselnik.csv");
        ADD_FAILURE() << "ran";
    } catch (const platform::EDbError& e) {
        EXPECT_STREQ(e.what(), "Konstrukci Jet SQL nelze převést: [/opt/tarvo/SqlVfk/] (cesta k souboru v SQL)");
    }
    // The program name is shared by the whole process, so it is put back for the tests that
    // follow.
    StartupCtx().ProgramFileName = program;
    // The same number of parcels as before the refused statements shows that none of them wrote or
    // deleted a row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PAR"), 618);
    EXPECT_FALSE(Run("-- jen poznámka")) << "nothing to run";
}

TEST_F(SqlVfkExportVse, TheOwnersQueryByLVWithoutBuildingParcels) {
    // The first argument picks the owner table, opsub for false and opsubr for true. The other two
    // decide the land-kind line: 1, 1 gives <>13, while 0, 5 gives =5 and a second argument of 2
    // leaves the line out.
    const std::vector<std::string> lines = VlastniciSql(false, 1, 1);
    EXPECT_EQ(Join(lines),
              "SELECT\n"
              "t.cislo_tel as LV,o8.nazev, p.druh_cislovani_par as ParSkup,\n"
              "p.kmenove_cislo_par as ParCis,p.poddeleni_cisla_par as ParPod\n"
              ",p.vymera_parcely as Vymera, p.drupoz_kod as DruhPoz\n"
              "FROM  opsub o8, vla v, par p, tel t\n"
              "WHERE\n"
              "o8.id=v.opsub_id AND v.tel_id=p.tel_id AND v.tel_id=t.id\n"
              " AND p.drupoz_kod<>13\n"
              "ORDER BY\n"
              "t.cislo_tel,o8.nazev, p.druh_cislovani_par, p.kmenove_cislo_par,p.poddeleni_cisla_par;");
    EXPECT_EQ(VlastniciSql(true, 0, 5)[4], "FROM  opsubr o8, vla v, par p, tel t");
    EXPECT_EQ(VlastniciSql(true, 0, 5)[7], " AND p.drupoz_kod=5");
    // The full text has ten lines, so nine remain without the filter. Index 7 above is that filter
    // line and index 4 the FROM line.
    EXPECT_EQ(VlastniciSql(true, 2, 0).size(), 9u) << "no filter line";
    ASSERT_TRUE(Run(Join(lines)));
    // Counts the same rows through explicit joins, so the generated text is checked against a
    // query written in another way.
    const int64_t rows = Count("SELECT COUNT(*) FROM VLA v JOIN OPSUB o ON o.ID = v.OPSUB_ID JOIN PAR p ON "
                               "p.TEL_ID = v.TEL_ID JOIN TEL t ON t.ID = v.TEL_ID WHERE p.DRUPOZ_KOD <> 13");
    EXPECT_GT(rows, 0);
    EXPECT_EQ(dm.TbHl.RecordCount(), rows);
    const std::vector<std::string> lv = Column("LV");
    // Column gives text, in which "10" sorts before "9", so the sheets are compared as numbers.
    EXPECT_TRUE(std::is_sorted(lv.begin(), lv.end(), [](const std::string& a, const std::string& b) {
        return std::stoll(a) < std::stoll(b);
    }));
}

TEST_F(SqlVfkExportVse, AutoWidthAndDisplayWidths) {
    ASSERT_TRUE(Run("SELECT 12345678 AS ID, 'abc' AS Kratky, KMENOVE_CISLO_PAR AS C FROM PAR LIMIT 3"));
    // The first column takes 8 from the digits of 12345678. The two sets of widths differ only in
    // the text column, where Widths has 6, the length of its title.
    EXPECT_EQ(sql.AutoWidths(), (std::vector<int32_t>{8, 7, 4}));
    EXPECT_EQ(sql.Widths, (std::vector<int32_t>{8, 6, 4})) << "numbers at least their title + 1";
    // The sum is 58.6, which comes out as 59; the 70 passed in is tenths of the 7 in the formula.
    EXPECT_EQ(ColumnPixels(8, 70), 59) << "8 × (7 + 0.2) + 1";
}

// A database link of a drawing and its parcel list.
struct TTestDrawing {
    TGdsDbLink Link{nullptr, 2, 0};
    THlParCis_N List{false, false, false};
    TSqlVfkDrawing D;
    // D points at the Link and List beside it, so a copy of this object would still point into the
    // one it was copied from.
    TTestDrawing() {
        D.Link = &Link;
        D.WorkDrawing = true;
        D.Seznam = &List;
    }
    // Index is the parcel's place in the list, and the result shows it as RecNo_. MakeParCisVfkA
    // takes the sub-number before the number.
    void Add(int32_t ku, int32_t sk, int32_t pc, int32_t pod, uint16_t index) {
        THlParCisRec_2 r;
        r.Index = index;
        r.ciV = MakeParCisVfkA(0, ku, 0, 0, 0, pod, pc, static_cast<uint8_t>(sk));
        List.AppendRecord(&r);
    }
};

TEST_F(SqlVfkExportVse, TheWindowKeepsTheRowsOfPointsInsideOrOutsideIt) {
    TTestDrawing d;
    d.D.OknoTyp = 1;
    // The window reaches from -1000 to 1000 on both axes. Of the ten rows the five even ones lie
    // at X 500, inside it, and the five odd ones at 1500, outside.
    d.D.Lim = {-1000, -1000, 1000, 1000};
    const char* text =
        "WITH r AS (SELECT ID, ROW_NUMBER() OVER (ORDER BY ID) AS n FROM PAR) "
        "SELECT ID, CASE WHEN n % 2 = 0 THEN 500 ELSE 1500 END AS X, 0 AS Y FROM r WHERE n <= 10";
    ASSERT_TRUE(Run(text, {}, {.Okno = true}, &d.D));
    EXPECT_FALSE(sql.Zobraz);
    EXPECT_TRUE(sql.JeBodXY);
    EXPECT_EQ(Column("X"), std::vector<std::string>(5, "500"));
    // OknoMinus turns the same window round and keeps the points outside it.
    ASSERT_TRUE(Run(text, {}, {.Okno = true, .OknoMinus = true}, &d.D));
    EXPECT_EQ(Column("X"), std::vector<std::string>(5, "1500"));
    ASSERT_TRUE(Run(text, {}, {}, &d.D));
    EXPECT_EQ(dm.TbHl.RecordCount(), 10) << "the window filter unchecked";
}

TEST_F(SqlVfkExportVse, TheParcelListKeepsItsParcelsInListOrder) {
    // Three parcels of the result and two the result lacks, listed out of number order.
    platform::TDbConnection c(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s =
        c.Prepare("SELECT KMENOVE_CISLO_PAR, COALESCE(PODDELENI_CISLA_PAR, 0) FROM PAR WHERE "
                  "KATUZE_KOD = 693936 AND DRUH_CISLOVANI_PAR = 2 AND DRUPOZ_KOD <> 13 AND "
                  "STAV_DAT < 1 ORDER BY KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR LIMIT 3");
    std::vector<std::pair<int32_t, int32_t>> found;
    while (s.Step())
        found.emplace_back(int32_t(s.ColumnInt64(0)), int32_t(s.ColumnInt64(1)));
    // The parcels are used below by index 0 to 2, so fewer than three must stop the test.
    ASSERT_EQ(found.size(), 3u);
    TTestDrawing d;
    // The list holds found[2], a missing parcel, found[0], another missing one and found[1], under
    // the indexes 1 to 5. Sorting by number would therefore give a different order from the list.
    d.Add(693936, 2, found[2].first, found[2].second, 1);
    d.Add(693936, 2, 99998, 0, 2);
    d.Add(693936, 2, found[0].first, found[0].second, 3);
    d.Add(693936, 2, 99999, 0, 4);
    d.Add(693936, 2, found[1].first, found[1].second, 5);
    const char* text =
        "SELECT KATUZE_KOD AS KATUZE, DRUH_CISLOVANI_PAR AS PARSKUP, KMENOVE_CISLO_PAR AS PARCIS, "
        "COALESCE(PODDELENI_CISLA_PAR, 0) AS PARPOD FROM PAR WHERE DRUH_CISLOVANI_PAR = 2 AND "
        "DRUPOZ_KOD <> 13 AND STAV_DAT < 1 ORDER BY KMENOVE_CISLO_PAR";
    // Seznam keeps the parcels of the list and DleSeznamu puts them in its order, although the
    // text itself sorts by number.
    ASSERT_TRUE(Run(text, {}, {.Seznam = true, .DleSeznamu = true}, &d.D));
    EXPECT_TRUE(sql.Zobraz);
    EXPECT_TRUE(sql.JeRecNo);
    std::vector<std::string> expected;
    for (size_t i : {2, 0, 1})
        expected.push_back(std::to_string(found[i].first));
    EXPECT_EQ(Column("PARCIS"), expected);
    // The gaps at 2 and 4 belong to the listed parcels that the result lacks, so the numbers are
    // places in the list and not row numbers of the result.
    EXPECT_EQ(Column("RecNo_"), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_FALSE(dm.TbHl.FieldVisible(dm.TbHl.FieldByName("RecNo_")));
    // SeznamMinus keeps the rest of the result. Only the three listed parcels found there are
    // taken off; 99998 and 99999 match no row and change nothing.
    ASSERT_TRUE(Run(text, {}, {.Seznam = true, .SeznamMinus = true}, &d.D));
    EXPECT_EQ(dm.TbHl.RecordCount(), Count("SELECT COUNT(*) FROM PAR WHERE DRUH_CISLOVANI_PAR = 2 AND "
                                           "DRUPOZ_KOD <> 13 AND STAV_DAT < 1") -
                                         3);
}

TEST_F(SqlVfkExportVse, TheSharedStoredQueriesRunOnTheSample) {
    const std::vector<std::string> captions = SqlFileCaptions(TARVO_SQLVFK);
    // The captions are file names without their extension, since the loop below builds each path
    // by adding ".sql".
    EXPECT_EQ(captions, (std::vector<std::string>{"Chranene parcely", "Parcely bez LV",
                                                  "Parcely dle druhu pozemku", "Vlastnici dle LV"}));
    for (const std::string& c : captions) {
        // Accepts the offered value for each parameter but :LV, which gets sheet 32, and takes the
        // first entry of any list of choices.
        platform::TSqlAsk ask{
            [](const std::string& prompt, const std::string& value) -> std::optional<std::string> {
                return prompt == ":LV" ? "32" : value;
            },
            [](const std::string&, const std::vector<std::string>&) { return 0; }};
        ASSERT_TRUE(sql.Spustit(LoadSqlFile(std::string(TARVO_SQLVFK) + "/" + c + ".sql"), ask, {}, nullptr))
            << c;
        EXPECT_TRUE(sql.HasResult()) << c;
        if (c == "Vlastnici dle LV") {
            EXPECT_EQ(dm.TbHl.RecordCount(), 5) << "the owners of sheet 32";
        } else if (c == "Chranene parcely") {
            EXPECT_GT(dm.TbHl.RecordCount(), 0);
        }
    }
}

} // namespace
} // namespace tarvo::test
