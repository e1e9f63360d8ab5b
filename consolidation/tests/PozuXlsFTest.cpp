#include "consolidation/PozuXlsF.h"

#include "foundation/DContexts.h"        // ResetProgramState
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

const std::string Script = "/usr/bin/python3 '" TARVO_TEST_FIXTURES "/pu_template.py' ";

TEST(PozuXlsF, TemplateRowsCopiedWithTheirLookAndFilledThroughTheirMacros) {
    test::TTestDir dir;
    const std::string tpl = dir.Path + "/vzor.xlsx", out = dir.Path + "/out.xlsx";
    test::RunTool(Script + "make '" + tpl + "'");
    TPozUprXls x;
    ASSERT_GT(x.Template().LoadXls(tpl), 0);
    EXPECT_TRUE(x.HasMacro("$NACRT_H")) << "a macro without a part is a header field";
    EXPECT_FALSE(x.HasMacro("$NACRT"));
    x.s_KU = "751 Praha";
    x.s_Na = "5";
    x.s_OB = "Obec";
    x.AddSheetFromTemplate("N_5");
    EXPECT_EQ(x.n_C, 4);
    EXPECT_TRUE(x.PutRow("$_0_H_1", {{"$KATUZE_H", "751 Praha"}, {"$NACRT_H", "5"}, {"$NENI_H", "x"}}));
    EXPECT_TRUE(x.PutRow("$_CISLO_1", {{"$POCET_1", 7.0}}));
    EXPECT_TRUE(x.PutRow("$_BLOK_1")); // template row 2 onto output row 3, its merge moved with it
    x.a_R = 5;
    EXPECT_TRUE(x.PutRow("$_CARA_1"));
    EXPECT_FALSE(x.PutRow("$_NENI_1", {{"$POCET_1", 1.0}}));
    EXPECT_EQ(x.a_R, 6) << "a missing row is skipped with its fields";
    TJxXlsMacroRec bez;
    ASSERT_GE(x.Template().FindMacro("$_BEZ_1", bez), 0);
    x.CopyTemplateRow(x.ws, x.iws, 5, bez);
    EXPECT_EQ(x.a_R, 6);
    x.Output().Save(out);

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
    const Case cases[] = {
        {2, 0, 1, 123, 0, 0, 0, false, "st.123"}, {2, 0, 2, 124, 0, 0, 13, false, "st.124"},
        {1, 0, 1, 123, 0, 0, 13, false, "123"},   {0, 0, 1, 123, 0, 0, 0, false, "123"},
        {2, 3, 2, 45, 2, 0, 2, true, "EN 45/2"},  {2, 3, 2, 45, 2, 0, 2, false, "45/2"},
        {1, 4, 2, 7, 0, 1, 2, true, "PK 7/0/1"},  {1, 6, 2, 7, 3, 1, 2, true, "GP 7/3/1"},
        {1, 0, 2, 9, 0, 2, 2, false, "9/0/2"},    {1, 5, 2, 9, 1, 0, 2, true, "9/1"},
    };
    TPozUprXls x;
    for (const Case& c : cases) {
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
    ResetProgramState();
    const TLvListRec a{1, 9}, b{2, 1}, c{2, 3};
    EXPECT_LT(CompLvList(&a, &b), 0);
    EXPECT_LT(CompLvList(&b, &c), 0);
    EXPECT_EQ(CompLvList(&c, &c), 0);
}

} // namespace
} // namespace tarvo
