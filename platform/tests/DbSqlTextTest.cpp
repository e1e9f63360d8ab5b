/*
 * Runs query texts with named parameters and comment directives through BuildSqlText,
 * ParseSqlDirectives and ParseSqlParams, and compares the finished SQL with the expected one. No
 * real dialog opens: TAnswers hands out prepared answers through the TSqlAsk callbacks and writes
 * down what was asked, so the order and wording of the prompts are checked together with the text.
 * Broken parameters and cancelled dialogs must end in an exception. The last test covers the
 * message shown after a query failed on a connection.
 */
#include "platform/DbSqlText.h"

#include "platform/Db.h"

#include <gtest/gtest.h>

using namespace tarvo::platform;

namespace {

// Answers the dialogs from lists and records what they asked ("caption" + "prompt|value").
struct TAnswers {
    // Taken from the front, one for an input dialog. A nullopt is a cancel, while an empty string
    // is a given answer; a list that has run out cancels too.
    std::vector<std::optional<std::string>> Inputs;
    // Zero-based positions in the offered labels: 1 picks the second one. A -1, or an empty list,
    // means that the choice was cancelled.
    std::vector<int32_t> Choices;
    std::vector<std::string> Prompts; // "prompt|value" of the inputs, "?title" of the choices
    // Both callbacks hold this, so the TAnswers has to stay in place and outlive the TSqlAsk it
    // returns. Answers and prompts go on from one call to the next when one object serves several
    // queries.
    TSqlAsk Ask() {
        return SqlInputAsk(
            [this](const std::string& caption, const std::string& prompt, std::string& value) {
                // Recorded before value is overwritten, so the entry shows the proposal the dialog
                // opened with and not the answer.
                Prompts.push_back(caption + prompt + "|" + value);
                // The second test asks whether the optional holds something, not whether its
                // string is empty, so "" still returns true.
                const bool given = !Inputs.empty() && Inputs.front();
                if (given)
                    value = *Inputs.front();
                // A cancel uses up its entry as well; the next dialog gets the next one.
                if (!Inputs.empty())
                    Inputs.erase(Inputs.begin());
                return given;
            },
            [this](const std::string& title, const std::vector<std::string>& labels) {
                // Builds "?:DRUH|Orná|Zahrada|Bez" for the title ":DRUH" with three labels. The
                // leading "?" tells a choice from an input in the shared Prompts list.
                std::string p = "?" + title;
                for (const std::string& l : labels)
                    p += "|" + l;
                Prompts.push_back(p);
                if (Choices.empty())
                    return -1;
                const int32_t c = Choices.front();
                Choices.erase(Choices.begin());
                return c;
            });
    }
};

// Whole queries through BuildSqlText, with the result and the exact dialogs compared.
TEST(DbSqlText, TheRulesOfTheQueryText) {
    // Rows are filled by position, so the order of these fields matters: the text, the answers for
    // both kinds of dialog, then the expected SQL and prompts.
    struct Case {
        const char* Text;
        std::vector<std::optional<std::string>> Inputs;
        std::vector<int32_t> Choices;
        const char* Sql;
        std::vector<std::string> Prompts;
    };
    // A name is asked once whatever its case: ":A, :a" with the answer "1" gives "1, 1". An empty
    // answer turns "KATUZE_KOD=:ku" into "KATUZE_KOD IS NOT NULL ", but after LIKE or inside IN ()
    // it just leaves nothing. A list with a single entry, "[Orná=2]", is used without a dialog;
    // with three entries the choice 1 gives Zahrada, so 5. An answer such as "a:b" goes in as it
    // is, its colon starting no new parameter.
    const Case cases[] = {
        {"SELECT * FROM PAR WHERE KATUZE_KOD = :KU", {"693936"}, {}, "SELECT * FROM PAR WHERE KATUZE_KOD = 693936",
         {"Zadejte KU|693936"}},
        {"SELECT * FROM PAR\n--$:KU\nWHERE KATUZE_KOD=:ku", {""}, {}, "SELECT * FROM PAR\nWHERE KATUZE_KOD IS NOT NULL ",
         {"Zadejte :KU|693936"}},
        {"--$:KU\nSELECT * FROM PAR WHERE KATUZE_KOD IN (:KU)", {""}, {}, "SELECT * FROM PAR WHERE KATUZE_KOD IN ()",
         {"Zadejte :KU|693936"}},
        {"--$:KU\nSELECT * FROM PAR WHERE a=1 AND KATUZE_KOD LIKE :KU", {""}, {},
         "SELECT * FROM PAR WHERE a=1 AND KATUZE_KOD LIKE ", {"Zadejte :KU|693936"}},
        {"--$:LV\nSELECT * FROM TEL WHERE CISLO_TEL = :LV AND 1=1", {"10"}, {},
         "SELECT * FROM TEL WHERE CISLO_TEL = 10 AND 1=1", {"Zadejte :LV|"}},
        {"SELECT :A, :a, :B=počet FROM X", {"1", "2"}, {}, "SELECT 1, 1, 2 FROM X",
         {"Zadejte A|", "Zadejte Bpočet|"}},
        {"--?:DRUH[Orná=2]\nSELECT * FROM PAR WHERE DRUPOZ_KOD = :DRUH", {}, {},
         "SELECT * FROM PAR WHERE DRUPOZ_KOD = 2", {}},
        {"--?:DRUH[Orná=2;Zahrada=5;Bez]\nSELECT :DRUH", {}, {1}, "SELECT 5", {"?:DRUH|Orná|Zahrada|Bez"}},
        {"SELECT '10:30', \"a:b\", [x:y], a\x05" "b FROM T // poznámka", {}, {},
         "SELECT '10:30', \"a:b\", [x:y], a:b FROM T", {}},
        {"SELECT KATUZE_KOD AS KU, T.KU FROM T -- $KU\nWHERE KATUZE_KOD = :KU", {"693936"}, {},
         "SELECT KATUZE_KOD AS KU, T.KU FROM T\nWHERE KATUZE_KOD = 693936", {"Zadejte KU|693936"}},
        {"SELECT 1 FROM T WHERE X IN (:A)\n-- $KU\nAND KATUZE_KOD = :KU", {"600016", "5"}, {},
         "SELECT 1 FROM T WHERE X IN (5)\nAND KATUZE_KOD = 600016", {"Zadejte KU|693936", "Zadejte A|"}},
        {"/*_FQBMODEL\nmodel :X\n_FQBEND*/\nSELECT 1 -- jen poznámka\n\n  FROM T  ", {}, {}, "SELECT 1\nFROM T", {}},
        {"--$:P\nSELECT :P, :Q", {"a:b", "c"}, {}, "SELECT a:b, c", {"Zadejte :P|", "Zadejte Q|"}},
    };
    for (const Case& c : cases) {
        // A fresh object for the row, so that unused answers or prompts of one case can't leak
        // into the next.
        TAnswers a{c.Inputs, c.Choices, {}};
        // The first setting, 693936, is what the dialogs propose for KU; other names such as LV or
        // A start empty.
        const TSqlText t = BuildSqlText(c.Text, {"693936", false, ""}, a.Ask());
        EXPECT_EQ(t.Sql, c.Sql) << c.Text;
        // An empty expected list is a check too: it proves that the case was settled without a
        // dialog.
        EXPECT_EQ(a.Prompts, c.Prompts) << c.Text;
    }
}

// The second setting decides whether the "--%" directive fills Hidden. Without it the list stays
// empty, yet the directive is still cut from the SQL.
TEST(DbSqlText, HiddenColumnsOnlyForADatabaseLink) {
    TAnswers a;
    // The qualifier goes: "a.X" is reported as "X", the name alone.
    const char* text = "SELECT a.X, Y, Z FROM A a --%skryj a.X, Y";
    EXPECT_EQ(BuildSqlText(text, {"", true, ""}, a.Ask()).Hidden, (std::vector<std::string>{"X", "Y"}));
    // HIDDEN is accepted as a second spelling of skryj, and the extra blanks before the name are
    // skipped.
    EXPECT_EQ(BuildSqlText("SELECT 1 --%HIDDEN  Z", {"", true, ""}, a.Ask()).Hidden, std::vector<std::string>{"Z"});
    EXPECT_TRUE(BuildSqlText(text, {"", false, ""}, a.Ask()).Hidden.empty());
    EXPECT_EQ(BuildSqlText(text, {"", false, ""}, a.Ask()).Sql, "SELECT a.X, Y, Z FROM A a");
}

// Malformed parameters and cancels are told apart by their messages here, and by the exception
// type in the last check.
TEST(DbSqlText, BrokenParametersAndCancelsStopTheRun) {
    // Gives the exception's message, or "no error" when the build went through, so a missing
    // exception shows up as an ordinary mismatch of texts.
    const auto error = [](const char* text, std::vector<std::optional<std::string>> inputs, std::vector<int32_t> choices) {
        // The answers are moved in, as the lambda owns its copies. They live until the build is
        // over, which the callbacks need.
        TAnswers a{std::move(inputs), std::move(choices), {}};
        try {
            BuildSqlText(text, {"693936", false, ""}, a.Ask());
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A second colon right after a name, a double colon and a colon followed by a blank are the
    // three malformed shapes. The given "1" doesn't help the first one.
    EXPECT_EQ(error("SELECT :A:B FROM T", {"1"}, {}), "Chyba v definici parametru");
    EXPECT_EQ(error("SELECT a::b FROM T", {}, {}), "Chyba v definici parametru");
    EXPECT_EQ(error("SELECT * FROM T WHERE X = : 5", {}, {}), "Chyba v definici parametru");
    // The same message covers a cancelled inline input, a cancelled declared input and a cancelled
    // choice.
    EXPECT_EQ(error("SELECT :KU", {std::nullopt}, {}), "SQL přerušeno uživatelem");
    EXPECT_EQ(error("--$:LV\nSELECT :LV", {std::nullopt}, {}), "SQL přerušeno uživatelem");
    EXPECT_EQ(error("--?:D[a=1;b=2]\nSELECT :D", {}, {-1}), "SQL přerušeno uživatelem");
    // The declared parameters are asked before the inline ones: a cancel asks nothing further.
    TAnswers a{{std::nullopt}, {}, {}};
    EXPECT_THROW(BuildSqlText("SELECT :X\n--$:LV", {}, a.Ask()), ESqlCancelled);
    EXPECT_EQ(a.Prompts, std::vector<std::string>{"Zadejte :LV|"});
}

// A line's comment and directives, one line at a time.
TEST(DbSqlText, TheCommentsAndDirectivesOfALine) {
    // Params and Hidden are what the line must add to the two output lists; Out is what is left of
    // it once the comment is cut.
    struct Case {
        const char* Line;
        const char* Out;
        std::vector<std::string> Params, Hidden;
    };
    // A directive keeps its marker characters in Params: "-- ?:D[a=1]" gives "?:D[a=1]". From a
    // hidden name only the first qualifier is cut, so "A.B.C" becomes "B.C"; "D." becomes "D" and
    // a lone "." is dropped. After "//" the rest is plain comment, so the "$KU" behind it declares
    // nothing. A "--" followed by blanks alone loses the blanks but stays in the line.
    const Case cases[] = {
        {"SELECT KU FROM T -- $KU", "SELECT KU FROM T", {"KU"}, {}},
        {"SELECT 1 FROM T --   ", "SELECT 1 FROM T --", {}, {}},
        {"SELECT * FROM T T -- % skryj T.ID, NAZEV", "SELECT * FROM T T", {}, {"ID", "NAZEV"}},
        {"SELECT A FROM T -- % ukaz A", "SELECT A FROM T", {}, {}},
        {"SELECT \"a--b\" FROM T", "SELECT \"a--b\" FROM T", {}, {}},
        {"SELECT 'a--b' FROM T", "SELECT 'a", {}, {}}, // single quotes do not hide a comment
        {"SELECT 1 // -- $KU", "SELECT 1", {}, {}},
        {"-- ?:D[a=1]", "", {"?:D[a=1]"}, {}},
        {"-- ?:D[a]", "", {}, {}}, // its "]" too early
        {"-- % skryj A.B.C, D., .", "", {}, {"B.C", "D"}},
    };
    for (const Case& c : cases) {
        // New lists for the row, so that they hold just what this line put in.
        std::vector<std::string> params, hidden;
        EXPECT_EQ(ParseSqlDirectives(c.Line, &params, &hidden), c.Out) << c.Line;
        EXPECT_EQ(params, c.Params) << c.Line;
        EXPECT_EQ(hidden, c.Hidden) << c.Line;
    }
    // Both lists may be null when the caller wants nothing but the line without its comment.
    EXPECT_EQ(ParseSqlDirectives("SELECT 1 -- $KU", nullptr, nullptr), "SELECT 1");
}

// The parameters of a text with a value list: values, proposals, literals, brackets and the failures.
TEST(DbSqlText, TheParametersOfAText) {
    // Values is a "NAME=value;NAME=value" list. Inputs answer the parameters it doesn't settle.
    struct Case {
        const char* Text;
        const char* Values;
        std::vector<std::optional<std::string>> Inputs;
        const char* Out;
        std::vector<std::string> Prompts;
    };
    // Names in the list match without regard to case, so "B=2;a=1" fills :A with 1 and :b with 2.
    // A "~" before the value makes it a proposal: "KU=~600016" still opens the dialog, with 600016
    // in it. Colons inside quotes or brackets start no parameter.
    const Case cases[] = {
        {"SELECT * FROM :$TABLENAME", "$TABLENAME=PARCELY", {}, "SELECT * FROM PARCELY", {}},
        {"SELECT :A, :b FROM T", "B=2;a=1", {}, "SELECT 1, 2 FROM T", {}},
        {"WHERE KATUZE_KOD = :KU", "KU=~600016", {"600016"}, "WHERE KATUZE_KOD = 600016", {"Zadejte KU|600016"}},
        {"WHERE X = :Y=mm", "", {"3"}, "WHERE X = 3", {"Zadejte Ymm|"}},
        {"WHERE T = '10:30' AND \"a:b\" = 1", "", {}, "WHERE T = '10:30' AND \"a:b\" = 1", {}},
        {"SELECT * FROM [$SQLVFK$NYSPA.DBF]", "", {}, "SELECT * FROM [/opt/t/SqlVfk/NYSPA.DBF]", {}},
        {"SELECT * FROM [c:$sqlvfk$X]", "", {}, "SELECT * FROM [c:/opt/t/SqlVfk/X]", {}},
        {"SELECT a\x05" "b", "", {}, "SELECT a:b", {}},
    };
    for (const Case& c : cases) {
        TAnswers a{c.Inputs, {}, {}};
        // ParseSqlParams changes its text in place, so it gets a copy of the case.
        std::string text = c.Text;
        ParseSqlParams(text, c.Values, a.Ask(), "/opt/t/SqlVfk/");
        EXPECT_EQ(text, c.Out) << c.Text;
        EXPECT_EQ(a.Prompts, c.Prompts) << c.Text;
    }
    std::string dir = "SELECT [$SQLVFK$A]";
    // The empty TSqlAsk will do here because this text holds no parameter to ask about.
    ParseSqlParams(dir, "", {}, "C:\\T\\SQLVFK\\");
    std::string quoted = "SELECT * FROM :$TABLENAME";
    ParseSqlParams(quoted, "$TABLENAME=\"a;b\";X=1", {}, "");
    EXPECT_EQ(quoted, "SELECT * FROM \"a;b\"") << "a quoted name holding the separator";
    EXPECT_EQ(dir, "SELECT [C::\\T\\SQLVFK\\A]") << "its first colon doubled for the callers' \"::\"";

    TAnswers a{{std::nullopt}, {}, {}};
    // The value for A is at hand in "A=1", but the text must not be left half filled when a later
    // part of it is malformed.
    for (const char* broken : {"SELECT :A:B", "SELECT : 1"}) {
        std::string t = broken;
        EXPECT_THROW(ParseSqlParams(t, "A=1", a.Ask(), ""), EConvertError) << broken;
        EXPECT_EQ(t, broken) << "left as it was";
    }
    std::string t = "SELECT :X";
    // A cancel has a type of its own, apart from the EConvertError of a malformed text, and it
    // leaves the text unchanged too.
    EXPECT_THROW(ParseSqlParams(t, "", a.Ask(), ""), ESqlCancelled);
    EXPECT_EQ(t, "SELECT :X");
}

// The error of a failed query: the connection's own, "Chyba v SQL !" when it holds none.
TEST(DbSqlText, TheErrorOfAFailedQuery) {
    TDbConnection db(":memory:", TDbConnection::TOpen::Create);
    // Nothing has failed on this connection yet, so the general text is used; a null connection
    // gets the same.
    EXPECT_EQ(AdoErrorText(&db), "Chyba v SQL !");
    EXPECT_EQ(AdoErrorText(nullptr), "Chyba v SQL !");
    // The failed Prepare leaves its error with the connection, where ShowAdoError finds it
    // afterwards.
    EXPECT_THROW(db.Prepare("SELECT * FROM NIC"), EDbError);
    std::vector<std::string> shown;
    ShowAdoError(&db, [&](const std::string& t) { shown.push_back(t); });
    // Shown once, and as the database's own words, without the query text in front.
    EXPECT_EQ(shown, std::vector<std::string>{"no such table: NIC"});
}

} // namespace
