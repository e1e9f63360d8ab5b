#include "foundation/DIniFile.h"

#include "TestFolders.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

TEST(DIniFile, ColorNames) {
    struct Case {
        TColor color;
        const char* text;
    };
    const Case cases[] = {
        {0x000000, "clBlack"},     {0x0000FF, "clRed"},       {0xC0C0C0, "clSilver"},
        {0xF0CAA6, "clSkyBlue"},   {0xFF00000F, "clBtnFace"}, {clWindowText, "clWindowText"},
        {clNone, "clNone"},        {clDefault, "clDefault"},  {0x123456, "$00123456"},
        {0x00ABCDEF, "$00ABCDEF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.color), c.text);
        EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
    }
    struct Read {
        const char* text;
        TColor color;
    };
    const Read reads[] = {{"CLRED", 0x0000FF}, {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},
                          {"255", 0x0000FF},   {"0x10", 0x10},         {"$FFFFFFFF", 0xFFFFFFFF},
                          {"-$80000000", 0x80000000}, {"-0x80000000", 0x80000000}, {"-$1", 0xFFFFFFFF},
                          {"-2147483648", 0x80000000}};
    for (const Read& r : reads)
        EXPECT_EQ(StringToColor(r.text), r.color) << r.text;
    for (const char* bad : {"", "red", "$", "12a", "4294967296", "$100000000"})
        EXPECT_THROW(StringToColor(bad), platform::EConvertError) << bad;
}

TEST(DIniFile, FontTexts) {
    TFontValue arial;
    arial.Name = "Arial";
    arial.Size = 10;
    arial.Bold = true;
    arial.Color = 0x0000FF;
    EXPECT_EQ(StringToFont("Arial,10,1000,clRed"), arial);
    EXPECT_EQ(FontToString(arial), "Arial,10,1000,clRed");

    TFontValue all = arial;
    all.Name = "Courier New";
    all.Italic = all.Underline = all.StrikeOut = true;
    all.Color = 0x123456;
    EXPECT_EQ(FontToString(all), "Courier New,10,1111,$00123456");
    EXPECT_EQ(StringToFont(FontToString(all)), all);
    EXPECT_EQ(FontToString(TFontValue()), "Tahoma,8,0000,clWindowText");

    for (const char* bad : {"Arial,10,10,clRed", "Arial", "Arial,10", "Arial,10,1000", "Arial,x,1000,clRed",
                            "Arial,10,10000,clRed", "Arial,10,1000,notacolour"})
        EXPECT_THROW(StringToFont(bad), platform::EConvertError) << bad;
    try {
        StringToFont("Arial,10,10,clRed");
    } catch (const platform::EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid string to font conversion.");
    }
}

class TIniPlusTest : public ::testing::Test {
protected:
    test::TTestDir dir;
    std::string file = dir.Path + "/set.ini";
};

TEST_F(TIniPlusTest, ReadSectionText) {
    dir.Write("set.ini", "[Other]\r\nA=1\r\n  [table]  \r\n  PARCIS N 5 0 = text \r\n\r\n\tKU N 6 0\r\n"
                         "[Mdx]\nTAG;PARCIS;U\n\n[Last]\nx\n\ny");
    TIniPlus ini(file);
    struct Case {
        const char* section;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Table", {"PARCIS N 5 0 = text", "", "KU N 6 0"}},
        {"MDX", {"TAG;PARCIS;U", ""}},
        {"last", {"x", "", "y"}},
        {"None", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list{"old"};
        ini.ReadSectionText(c.section, list);
        EXPECT_EQ(list, c.lines) << c.section;
    }
    std::vector<std::string> list{"old"};
    TIniPlus(dir.Path + "/missing.ini").ReadSectionText("Table", list);
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(TIniPlus{dir.Path}, platform::Exception) << "a folder is no settings file";
}

TEST_F(TIniPlusTest, ColoursFontsAndMemosRoundTrip) {
    {
        TIniPlus ini(file);
        ini.WriteColor("View", "Back", 0x00FF00);
        ini.WriteColor("View", "Odd", 0x010203);
        TFontValue f;
        f.Name = "Arial";
        f.Size = 12;
        f.Italic = true;
        ini.WriteFont("View", "Font", f);
        ini.WriteMemo("View", "Note", {"first", "", "third"});
        ini.WriteString("View", "BadColor", "greenish");
        ini.WriteString("View", "BadFont", "Arial,10,10,clRed");
    }
    EXPECT_NE(test::TTestDir::Read(file).find("Back=clLime"), std::string::npos) << "written at once";
    EXPECT_NE(test::TTestDir::Read(file).find("Note.LINE_2=third"), std::string::npos);

    TIniPlus ini(file);
    EXPECT_EQ(ini.ReadColor("View", "Back", 0), 0x00FF00u);
    EXPECT_EQ(ini.ReadColor("view", "odd", 0), 0x010203u);
    EXPECT_EQ(ini.ReadColor("View", "BadColor", 0x0000FF), 0x0000FFu);
    EXPECT_EQ(ini.ReadColor("View", "Missing", 0x0000FF), 0x0000FFu);

    TFontValue def;
    def.Name = "Verdana";
    def.Bold = true;
    TFontValue font;
    ini.ReadFont("View", "Font", font, def);
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 12);
    EXPECT_TRUE(font.Italic);
    EXPECT_FALSE(font.Bold);
    ini.ReadFont("View", "BadFont", font, def);
    EXPECT_EQ(font, def);
    font = TFontValue();
    ini.ReadFont("View", "Missing", font, def);
    EXPECT_EQ(font, def);

    std::vector<std::string> memo{"old"};
    ini.ReadMemo("View", "Note", &memo);
    EXPECT_EQ(memo, (std::vector<std::string>{"first", "", "third"}));
    ini.ReadMemo("View", "None", &memo);
    EXPECT_TRUE(memo.empty());
    ini.ReadMemo("View", "Note", nullptr);

    // A damaged count asks for no more lines than the section holds.
    ini.WriteString("View", "Huge.COUNT", "2000000000");
    ini.ReadMemo("View", "Huge", &memo);
    EXPECT_LE(memo.size(), ini.ReadSection("View").size());
}

TEST_F(TIniPlusTest, WritesWaitForUpdateFileWithoutAutoUpdate) {
    TIniPlus ini(file, false);
    ini.WriteColor("A", "B", 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    ini.UpdateFile();
    EXPECT_EQ(TIniPlus(file).ReadColor("A", "B", 1), 0u);
}

} // namespace
