/*
 * Runs the workbook writer TPozUprXls on a template made by a Python script, then has the same
 * script list the saved sheet, so the file on disk is what gets compared. The helpers for number
 * texts, row fields, the listing rule and owner texts are checked without a workbook, mostly
 * against tables of cases. Failures are expected as platform::Exception with an exact message; an
 * ADD_FAILURE after the call catches a missing throw. One test changes the global startup context
 * and has to reset it for the tests after it.
 */
#include "consolidation/PozuXlsF.h"
#include "consolidation/PozuXlsF_Vlastnici.h"

#include "foundation/DContexts.h"        // ResetProgramState
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "foundation/DMemRec_ParCis.h"
#include "printing/XlsJxMacro.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Ends with a space because the calls append the verb, "make" or "read", and then the quoted file.
const std::string Script = "/usr/bin/python3 '" TARVO_TEST_FIXTURES "/pu_template.py' ";

TEST(PozuXlsF, TemplateRowsCopiedWithTheirLookAndFilledThroughTheirMacros) {
    test::TTestDir dir;
    const std::string tpl = dir.Path + "/vzor.xlsx", out = dir.Path + "/out.xlsx";
    test::RunTool(Script + "make '" + tpl + "'");
    TPozUprXls x;
    ASSERT_GT(x.Template().LoadXls(tpl), 0);
    EXPECT_TRUE(x.HasMacro("$NACRT_H")) << "a macro without a part is a header field";
    EXPECT_FALSE(x.HasMacro("$NACRT"));
    // These three fields have to be set before the sheet is added: the expected page header
    // repeats them as "751 Praha-5-751 Praha-5" and "Obec Obec".
    x.s_KU = "751 Praha";
    x.s_Na = "5";
    x.s_OB = "Obec";
    x.AddSheetFromTemplate("N_5");
    EXPECT_EQ(x.n_C, 4);
    // The value "x" given for $NENI_H turns up nowhere in the expected listing, yet the call still
    // succeeds: an unplaced field does not fail the row.
    EXPECT_TRUE(x.PutRow("$_0_H_1", {{"$KATUZE_H", "751 Praha"}, {"$NACRT_H", "5"}, {"$NENI_H", "x"}}));
    EXPECT_TRUE(x.PutRow("$_CISLO_1", {{"$POCET_1", 7.0}}));
    EXPECT_TRUE(x.PutRow("$_BLOK_1")); // template row 2 onto output row 3, its merge moved with it
    // a_R is the next output row. Three rows have filled 1 to 3, so setting it to 5 leaves row 4
    // without a row of its own; the next PutRow writes row 5 and moves a_R to 6.
    x.a_R = 5;
    EXPECT_TRUE(x.PutRow("$_CARA_1"));
    EXPECT_FALSE(x.PutRow("$_NENI_1", {{"$POCET_1", 1.0}}));
    EXPECT_EQ(x.a_R, 6) << "a missing row is skipped with its fields";
    TJxXlsMacroRec bez;
    ASSERT_GE(x.Template().FindMacro("$_BEZ_1", bez), 0);
    // Copying to an explicit row, here the already written row 5, leaves a_R alone; only PutRow
    // advances it.
    x.CopyTemplateRow(x.ws, x.iws, 5, bez);
    EXPECT_EQ(x.a_R, 6);
    x.Output().Save(out);

    // The merge B3:D4 shows that a merged range follows its row to the new position. In the footer
    // $KU stays as literal text, while the header's values are filled in.
    EXPECT_EQ(test::RunTool(Script + "read '" + out + "' N_5"),
              "merges ['B3:D4']\n"
              "B1 'Katastr:' s General None None\n"
              "C1 '751 Praha' s General None None\n"
              "D1 '5' s General None None\n"
              "B2 42 n 0.00 None None\n"
              "C2 None n General solid FFFF0000\n"
              "D2 7 n General None None\n"
              "B3 'Blok' s General None None\n"
              "B5 'bez' s General None None\n"
              "B5 lines thick thin dashed\n"
              "height2 30.0 widths [4.0, 20.0, 12.0, 9.0]\n"
              "header 751 Praha-5-751 Praha-5 | Strana &P | Obec Obec\n"
              "footer Pata $KU\n"
              "margins 0.3 1.1 landscape\n"
              "fit True 0 1\n");
}

TEST(PozuXlsF, ParcelNumberTexts) {
    struct Case {
        int32_t rada;
        uint8_t zdp, sk;
        int32_t pc;
        uint16_t pod;
        uint8_t dil;
        uint16_t druPoz;
        bool zdroj;
        const char* text;
    };
    // With ZDP 0, "st." needs s_rada 2 and either SK12 1 (123) or land kind 13 (124, although its
    // SK12 is 2). The last flag asks for the source prefix, which ZDP 3, 4 and 6 have and 5 has
    // not. A part without a sub-number keeps a 0 in the middle, as in 7/0/1.
    const Case cases[] = {
        {2, 0, 1, 123, 0, 0, 0, false, "st.123"}, {2, 0, 2, 124, 0, 0, 13, false, "st.124"},
        {1, 0, 1, 123, 0, 0, 13, false, "123"},   {0, 0, 1, 123, 0, 0, 0, false, "123"},
        {2, 3, 2, 45, 2, 0, 2, true, "EN 45/2"},  {2, 3, 2, 45, 2, 0, 2, false, "45/2"},
        {1, 4, 2, 7, 0, 1, 2, true, "PK 7/0/1"},  {1, 6, 2, 7, 3, 1, 2, true, "GP 7/3/1"},
        {1, 0, 2, 9, 0, 2, 2, false, "9/0/2"},    {1, 5, 2, 9, 1, 0, 2, true, "9/1"},
    };
    TPozUprXls x;
    for (const Case& c : cases) {
        // s_rada belongs to the writer shared by all cases, so each case must set it before asking
        // for the text.
        x.s_rada = c.rada;
        TMemParQydRec r;
        r.ccV.ZDP = c.zdp;
        r.ccV.SK12 = c.sk;
        r.ccV.PC = c.pc;
        r.ccV.POD = c.pod;
        r.ccV.DIL = c.dil;
        r.DRUPOZ_KOD = c.druPoz;
        EXPECT_EQ(x.ParcelNumberText(r, c.zdroj), c.text) << c.text;
    }
}

TEST(PozuXlsF, KindsAndTheirTemplates) {
    TPozUprXls x;
    for (int32_t kind : {0, 3, 5, 10, 23}) {
        // SetXlsTyp stands outside the try block: an unknown kind is accepted here and refused
        // only when Kind() looks it up.
        x.SetXlsTyp(kind);
        try {
            x.Kind();
            ADD_FAILURE() << kind;
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), "FXlsTyp=???");
        }
    }
    x.SetXlsTyp(2);
    EXPECT_STREQ(x.Kind().Template, "SoupisNemA3_H");
    test::TTestDir dir;
    StartupCtx().ProgramFileName = dir.Path + "/tarvo"; // a program folder without templates
    try {
        x.LoadTemplate();
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "SoupisNemA3_H.xlsx ??");
    }
    // Puts the global program state back, so that later tests do not look for templates in the
    // temporary folder.
    ResetProgramState();
    // The first member decides, so {1, 9} precedes {2, 1}; the second counts only when the first
    // is equal.
    const TLvListRec a{1, 9}, b{2, 1}, c{2, 3};
    EXPECT_LT(CompLvList(&a, &b), 0);
    EXPECT_LT(CompLvList(&b, &c), 0);
    EXPECT_EQ(CompLvList(&c, &c), 0);
}

// The parcel row's fields that depend on the number: the sub-number text, the source, the land kind.
TEST(PozuXlsF, ParcelRowFields) {
    struct Case {
        uint8_t zdp;
        int32_t pod;
        uint8_t dil;
        int32_t druPoz;
        const char* fields; // macro=value, numbers with "#"
    };
    // The slash and sub-number fields are left out when both POD and DIL are 0, and $DRUPOZ_1 when
    // the land kind is 0. POD 0 with DIL 2 gives "0/2", so the part cannot be read as a
    // sub-number.
    const Case cases[] = {
        {0, 5, 0, 2, "$PARSK_1=#2 $ZDP_TXT_1=KN $PARCIS_1=#7 $PARLOM_1=/ $PARPOD_1=5 $DRUPOZ_1=2"},
        {3, 5, 2, 0, "$PARSK_1=#2 $ZDP_TXT_1=EN $PARCIS_1=#7 $PARLOM_1=/ $PARPOD_1=5/2"},
        {4, 0, 2, 13, "$PARSK_1=#2 $ZDP_TXT_1=PK $PARCIS_1=#7 $PARLOM_1=/ $PARPOD_1=0/2 $DRUPOZ_1=13"},
        {6, 0, 0, 10, "$PARSK_1=#2 $ZDP_TXT_1=GP $PARCIS_1=#7 $DRUPOZ_1=10"},
    };
    // Joining the fields in order checks their sequence and absence as well as their values; "#"
    // makes a number written as text fail.
    for (const Case& c : cases) {
        std::string seen;
        for (const TPuField& f :
             ParcelFields(MakeParCisVfkA(16, 700001, c.zdp, 0, c.dil, c.pod, 7, 2), c.druPoz))
            seen += std::string(seen.empty() ? "" : " ") + f.Macro + "=" +
                    (f.IsNumber ? "#" + std::to_string(int(f.Number)) : f.Text);
        EXPECT_EQ(seen, c.fields);
    }
}

// A land parcel of land kind 13 outside the simplified register is listed by its building parcel's number.
TEST(PozuXlsF, ListedParcelsByTheBuildingLandRule) {
    // The list's single entry is the building parcel 15 (SK12 1).
    THlParCis_N list(true, false, false);
    THlParCisRec_2 entry{};
    entry.ciV = MakeParCisVfkA(16, 700001, 0, 0, 0, 0, 15, 1);
    list.AppendRecord(&entry);
    list.Post();
    const THlParCisSorted selected(list);
    struct Case {
        uint8_t zdp, sk;
        int32_t druPoz;
        bool listed, flagged;
    };
    // The first case is land parcel 15 (SK12 2), found through the building entry and therefore
    // flagged. The second matches the entry directly and needs no flag. Land kind 2 or a nonzero
    // ZDP rules the detour out.
    const Case cases[] = {
        {0, 2, 13, true, true}, {0, 1, 13, true, false}, {0, 2, 2, false, false}, {3, 2, 13, false, false}};
    for (const Case& c : cases) {
        // Built anew for each case because Listed marks the identifier it is given with the 0x1000
        // flag.
        TParCisVFKA id = MakeParCisVfkA(16, 700001, c.zdp, 0, 0, 0, 15, c.sk);
        EXPECT_EQ(Listed(selected, id, c.druPoz), c.listed)
            << int(c.zdp) << " " << int(c.sk) << " " << c.druPoz;
        EXPECT_EQ((id.Cflag4 & 0x1000) != 0, c.flagged);
        EXPECT_EQ(id.SK12, c.sk) << "the parcel keeps its own numbering";
    }
}

// A list or owner register of the VFK work database whose database is not open says so.
TEST(PozuXlsF, ListsWithoutTheirWorkDatabaseSaySo) {
    for (int32_t kind : {12, 14, 17, 18, 19, 20, 21}) {
        TPozUprXls x;
        x.FDbTyp = 3;
        x.SetXlsTyp(kind);
        // Choosing the writer must succeed without a database; the check belongs to running it.
        const TPozUprXls::TPuWriter w = x.Writer();
        ASSERT_NE(w, nullptr) << kind;
        try {
            w(x);
            ADD_FAILURE() << kind;
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), "Není připojena databáze ISKN");
        }
        // The refusal comes before any output is begun, so no half-made workbook remains.
        EXPECT_FALSE(x.HasOutput());
    }
}

// The owner registers' texts of an owner: the letter's salutation by the identification, the address, the
// state left out by its name.
TEST(PozuXlsF, OwnerTexts) {
    // Czech birth numbers add 50 to a woman's month: 785612 has month 56, giving "Paní", and
    // 781012 has month 10, giving "Pan". Surrounding spaces and a three-digit ending are accepted;
    // without the slash, or with too few digits, there is no salutation.
    const std::pair<const char*, const char*> salutations[] = {{"785612/1234", "Paní"},
                                                               {"781012/1234", "Pan"},
                                                               {" 786012/123 ", "Paní"},
                                                               {"25596641", ""},
                                                               {"7856121234", ""},
                                                               {"78/1", ""},
                                                               {"", ""}};
    for (const auto& [ident, expected] : salutations)
        EXPECT_EQ(Osloveni(ident), expected) << ident;
    TMOpSubAdr1 a;
    a.Uli = "Dlouhá 12";
    a.PSC = "11000";
    a.Obe = "Praha";
    // The separator is used exactly as passed, any space included, and an empty street leaves no
    // leading separator.
    EXPECT_EQ(OwnerAddress(a, ","), "Dlouhá 12,11000 Praha");
    a.Sta = "Slovensko";
    EXPECT_EQ(OwnerAddress(a, ", "), "Dlouhá 12, 11000 Praha, Slovensko");
    a.Uli = "";
    EXPECT_EQ(OwnerAddress(a, ","), "11000 Praha,Slovensko");
    // Case is ignored for unaccented letters only: "REPUBLIKA" matches, but the capital Á in
    // "ČESKÁ" does not. The whole text has to match, so a longer name is refused.
    for (const char* state : {"Česká republika", "Česká REPUBLIKA"})
        EXPECT_TRUE(IsCeskaRepublika(state)) << state;
    for (const char* other : {"ČESKÁ REPUBLIKA", "Česká republika s.p.", "Vlastník 1"})
        EXPECT_FALSE(IsCeskaRepublika(other)) << other;
}

} // namespace
} // namespace tarvo
