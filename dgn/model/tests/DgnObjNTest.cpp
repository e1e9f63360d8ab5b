#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_ShrCell.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // TempDir
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_Transf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tarvo {
namespace {

using test::OutsideDgn;
using test::TDgnBytes;
using test::TDgnFileBytes;
using test::TTempFolder;

std::map<int32_t, int32_t> NonZero(const std::array<int32_t, 256>& a) {
    std::map<int32_t, int32_t> m;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i])
            m[static_cast<int32_t>(i)] = a[i];
    return m;
}

TDgnVarValue Var(TDgnObj& d, const char* name) {
    TDgnVarValue v;
    int32_t error = -1;
    d.GetDgnVar(name, v, error);
    EXPECT_EQ(error, 0) << name;
    return v;
}

TDPoint ToWorld(const TDgnObj& d, double x, double y) {
    return TransformDP(d.TrObj->ToWorld, {x, y});
}

TEST(DgnObjOpen, SmallTest) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    EXPECT_FALSE(d.Is3D());
    EXPECT_EQ(d.DgnV.Typ, 0);
    EXPECT_EQ(d.CountRec(), 15);
    EXPECT_EQ(d.numele, 15);
    EXPECT_EQ(d.AdrEnd, 10424);
    const std::map<int32_t, int32_t> types = {{3, 1}, {5, 1},  {6, 1},  {8, 1},  {9, 2},
                                              {10, 1}, {15, 1}, {17, 1}, {66, 6}, {255, 1}};
    EXPECT_EQ(NonZero(d.TypArr), types);
    EXPECT_EQ(d.LvlArr[1], 1);
    EXPECT_EQ(d.LvlArr[2], 3);
    EXPECT_EQ(d.U, 10000);
    EXPECT_EQ(std::get<char>(Var(d, "MU.CHR")), 'm');
    EXPECT_EQ(std::get<char>(Var(d, "MU.CHR(2)")), 'u');
    EXPECT_EQ(std::get<char>(Var(d, "SU.CHR")), 's');
    EXPECT_EQ(std::get<char>(Var(d, "SU.CHR(2)")), 'u');
    EXPECT_FALSE(d.JeFill);
    ASSERT_EQ(d.StyleName->Count(), 1);
    TDgnStyleName s;
    d.StyleName->ReadRec(&s, 0);
    EXPECT_EQ(int32_t{s.SID}, -5);
    EXPECT_EQ(s.Snam.Str(), "{ Cable / Tele }");
    EXPECT_EQ(d.SymbMask, 1);
    EXPECT_EQ(d.MapColor, PaletteCtx().DgnDefaultColors) << "its type-5 element is on level 2: no colour table";
    EXPECT_EQ(d.DgnLim().X1, 3285);
    EXPECT_EQ(d.DgnLim().X2, 96878);
    EXPECT_EQ(d.DgnLim().Y1, -961);
    EXPECT_EQ(d.DgnLim().Y2, 92631);
    // The text's origin in master units, as an outside reader reports it.
    const TDPoint w = ToWorld(d, 7365, 42198);
    EXPECT_NEAR(w.Y, -0.7365, 1e-9);
    EXPECT_NEAR(w.X, -4.2198, 1e-9);
}

TEST(DgnObjOpen, SeedsAndMalformed) {
    const std::string s2 = OutsideDgn("seed_2d.dgn");
    if (s2.empty())
        GTEST_SKIP() << "no outside test data";
    {
        TDgnObj d(s2, fmOpenRead | fmShareDenyNone, nullptr);
        EXPECT_EQ(d.CountRec(), 12);
        EXPECT_EQ(d.AdrEnd, 9130);
        EXPECT_EQ(d.U, 120);
        EXPECT_EQ(std::get<char>(Var(d, "MU.CHR")), 'f');
        EXPECT_EQ(std::get<char>(Var(d, "MU.CHR(2)")), 't');
        EXPECT_EQ(std::get<char>(Var(d, "SU.CHR")), 't');
        EXPECT_EQ(std::get<char>(Var(d, "SU.CHR(2)")), 'f');
        EXPECT_EQ(d.DgnV.GOXUOR, -249879416);
        EXPECT_EQ(d.DgnV.GOYUOR, -669487710);
        const TDPoint o = ToWorld(d, d.DgnV.GOXUOR, d.DgnV.GOYUOR);
        EXPECT_NEAR(o.X, 0, 1e-6);
        EXPECT_NEAR(o.Y, 0, 1e-6);
        EXPECT_EQ(d.NewGrafic(), 1895);
    }
    {
        TDgnObj d(OutsideDgn("seed_3d.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        EXPECT_TRUE(d.Is3D());
        EXPECT_EQ(d.CountRec(), 3);
        EXPECT_EQ(d.TypArr[255], 0);
        EXPECT_EQ(d.AdrEnd, 2048);
        EXPECT_EQ(d.U, 1000);
        EXPECT_EQ(std::get<char>(Var(d, "MU.CHR")), 'm');
        EXPECT_EQ(std::get<char>(Var(d, "SU.CHR")), 'm');
        EXPECT_EQ(std::get<char>(Var(d, "SU.CHR(2)")), 'm');
    }
    {
        TDgnObj d(OutsideDgn("knot_oob.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        EXPECT_EQ(d.U, 1) << "a header without units";
        EXPECT_EQ(d.CountRec(), 2);
        EXPECT_EQ(d.AdrEnd, 1576);
    }
}

size_t TempFiles() {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(FilesCtx().TempDir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        ++n;
    return n;
}

TEST(DgnObjOpen, VersionEightRefusedWithoutTemporaryFile) {
    const std::string f = OutsideDgn("test_dgnv8.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    const size_t before = TempFiles();
    try {
        TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
        FAIL() << "a V8 file opened";
    } catch (const EDgnError& e) {
        EXPECT_STREQ(e.what(), "Chybný soubor nebo Dgn verze 8");
    }
    EXPECT_EQ(TempFiles(), before);
    EXPECT_EQ(HourGlassCount(), 0);
}

TEST(DgnObjOpen, FileLessModel) {
    TDgnObj d("", 0, nullptr);
    EXPECT_EQ(d.DgnV.EU_MU, 1000);
    EXPECT_EQ(d.DgnV.EU_UOR, 1);
    EXPECT_EQ(d.U, 1000);
    EXPECT_EQ(d.CountRec(), 0);
    EXPECT_EQ(d.GetNewGrafic(), 1);
    EXPECT_EQ(d.TotBytes(100), 146);
    EXPECT_EQ(d.BytesTot(146), 100);
}

TEST(DgnObjOracle, ParcelsWrittenByAnOutsideWriter) {
    TTempFolder t;
    const std::string par = test::MakeParDgn(t);
    if (par.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin";
    TDgnObj d(par, fmOpenRead | fmShareDenyNone, nullptr);
    EXPECT_EQ(d.CountRec(), 734);
    const std::map<int32_t, int32_t> types = {{2, 12}, {4, 76}, {6, 601}, {8, 1},  {9, 1},
                                              {10, 1}, {14, 33}, {66, 9}, {255, 1}};
    EXPECT_EQ(NonZero(d.TypArr), types);
    EXPECT_EQ(d.LvlArr[0], 710);
    EXPECT_EQ(d.LvlArr[1], 12);
    EXPECT_EQ(d.U, 100);
    const TDRect w = TransformDRect(d.TrObj->ToWorld, LRectToDRect(d.DgnLim()));
    EXPECT_NEAR(w.X1, 1162308.72, 0.01);
    EXPECT_NEAR(w.X2, 1164474.82, 0.01);
    EXPECT_NEAR(w.Y1, 780475.47, 0.01);
    EXPECT_NEAR(w.Y2, 782953.33, 0.01);
}

// Elements for the code-built cases.
TDgnBytes Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t level = 1) {
    TDgnBytes e(3, level, 16);
    e.Range(x1, y1, x2, y2).Point(36, x1, y1).Point(44, x2, y2);
    return e;
}

TEST(DgnObjBuilt, UnitsKindDeletionAndSpecials) {
    TTempFolder t;
    // Units EU.MU 10, EU.UOR 1000, origin 0: U is their product.
    {
        TDgnFileBytes b(10, 1000);
        b.Add(Line(0, 0, 10000, 20000));
        TDgnObj d(t.Write("units.dgn", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_EQ(d.U, 10000);
        EXPECT_NEAR(ToWorld(d, 10000, 0).Y, -1, 1e-12);
        EXPECT_NEAR(ToWorld(d, 0, 20000).X, -2, 1e-12);
        EXPECT_EQ(d.DgnV.Typ, 0);
    }
    // First byte 8 with a type-5 first element: a cell library.
    {
        TDgnFileBytes b(10, 1000, 8, 5);
        TDgnObj d(t.Write("lib.cel", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_EQ(d.DgnV.Typ, 1);
    }
    // A deleted element: one record fewer, the same count of elements met.
    {
        TDgnFileBytes b;
        b.Add(Line(0, 0, 1, 1)).Add(Line(0, 0, 2, 2));
        const auto live = b.Bytes();
        b.Elements[0][1] |= 0x80;
        TDgnObj d1(t.Write("live.dgn", live), fmOpenRead, nullptr);
        TDgnObj d2(t.Write("del.dgn", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_EQ(d1.CountRec(), 3);
        EXPECT_EQ(d2.CountRec(), 2);
        EXPECT_EQ(d1.numele, d2.numele);
        EXPECT_EQ(d2.TypArr[3], 1);
    }
    // A colour table on a white background turns the other white entries black.
    {
        TDgnBytes ct(5, 1, 38 + 768 - 36);
        for (int32_t i = 0; i < 256; ++i)
            ct.U8(38 + 3 * i, 255).U8(39 + 3 * i, i == 7 ? 0 : 255).U8(40 + 3 * i, 255);
        TDgnFileBytes b;
        b.Add(ct);
        TDgnObj d(t.Write("colors.dgn", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_EQ(d.MapColor[255], platform::clWhite);
        EXPECT_EQ(d.MapColor[0], platform::clBlack);
        EXPECT_EQ(d.MapColor[100], platform::clBlack);
        EXPECT_EQ(d.MapColor[6], platform::MakeColor(255, 0, 255));
        const TColorTable256* made = &d.SetColPal();
        EXPECT_EQ(made, &ActiveColorTable());
    }
    EXPECT_EQ(&ActiveColorTable(), &PaletteCtx().DgnDefaultColors) << "the model took its table back";
}

TDgnBytes LevelNames(const std::vector<std::pair<uint16_t, std::string>>& names) {
    TDgnBytes e(66, 6, 6 + 104 * static_cast<int32_t>(names.size()));
    e.U16(38, 0).U16(40, static_cast<uint16_t>(names.size()));
    for (size_t k = 0; k < names.size(); ++k) {
        const int32_t p = 42 + 104 * static_cast<int32_t>(k);
        e.U16(p, names[k].first);
        for (size_t i = 0; i < names[k].second.size(); ++i)
            e.U8(p + 2 + static_cast<int32_t>(i), static_cast<uint8_t>(names[k].second[i]));
        e.U8(p + 36, 'd');
    }
    return e;
}

TEST(DgnObjBuilt, WithoutATemporaryFolderTheModelRaises) {
    TTempFolder t;
    TDgnFileBytes b;
    b.Add(Line(0, 0, 100, 100));
    const std::string f = t.Write("notemp.dgn", b.Bytes());
    const std::string kept = FilesCtx().TempDir;
    FilesCtx().TempDir.clear();
    EXPECT_THROW(TDgnObj(f, fmOpenRead, nullptr), EDgnError);
    FilesCtx().TempDir = kept;
    TDgnObj d(f, fmOpenRead, nullptr);
    EXPECT_EQ(d.TypArr[3], 1) << "the line, once the folder is there";
}

TEST(DgnObjBuilt, LevelAndStyleNames) {
    TTempFolder t;
    {
        TDgnFileBytes b;
        b.Add(LevelNames({{3, "Three"}, {70, "Seventy"}}));
        TDgnObj d(t.Write("levels.dgn", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_TRUE(d.LevelNameFlag);
        for (size_t i = 0; i < d.LevelName.size(); ++i)
            EXPECT_EQ(d.LevelName[i], i == 3 ? "Three d" : "") << i;
    }
    {
        TDgnBytes styles(66, 23, 8);
        TDgnFileBytes b;
        b.Add(styles);
        TDgnObj d(t.Write("styles.dgn", b.Bytes()), fmOpenRead, nullptr);
        EXPECT_GT(d.Ind_Ustyl, 0);
        EXPECT_EQ(d.StyleName->Count(), 0);
    }
}

TEST(DgnObjBuilt, SharedCellDefinition) {
    TTempFolder t;
    TDgnBytes def(34, 0, 180 - 36);
    def.U16(36, 99).U8(164, 'A').U8(165, 'B').U8(166, 'C').U8(171, 2);
    TDgnBytes line = Line(0, 0, 100, 100, 0x81);
    TDgnBytes shape(6, 0x81, 2 + 5 * 8);
    shape.U16(36, 5);
    TDgnFileBytes b;
    b.Add(def).Add(line).Add(shape).Add(Line(0, 0, 5, 5));
    TDgnObj d(t.Write("shr.dgn", b.Bytes()), fmOpenRead, nullptr);
    TDgnShrCellObj& s = *d.ShrCellObj;
    ASSERT_EQ(s.Count(), 1);
    TShrCellMrec1 m;
    ASSERT_TRUE(s.FindDef(StrToRad50("ABC"), m));
    // Packed fields are compared as copies.
    EXPECT_EQ(uint16_t{m.nEl}, 2);
    EXPECT_EQ(uint16_t{m.TotL}, 99);
    EXPECT_EQ(uint8_t{m.typ}, 2);
    EXPECT_EQ(uint32_t{m.adrD}, 1536u);
    EXPECT_EQ(d.TypArr[34], 1);
    EXPECT_EQ(d.TypArr[3], 1) << "components are not counted";
    EXPECT_EQ(d.TypArr[6], 0);
    EXPECT_EQ(d.CountRec(), 5);
    s.SetBodyPosition(uint32_t{m.adr});
    TDgnElement e;
    ASSERT_TRUE(s.GetCellElem(e));
    EXPECT_EQ(e.ElTyp, 3);
    EXPECT_TRUE(e.ElKom);
    ASSERT_TRUE(s.GetCellElem(e));
    EXPECT_EQ(e.ElTyp, 6);
    EXPECT_FALSE(s.GetCellElem(e));
}

TEST(DgnObjVars, WritesOnlyTheVariablesBytes) {
    const std::string f = OutsideDgn("seed_2d.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TTempFolder t;
    const std::string copy = t.Copy(f, "seed.dgn");
    const std::vector<uint8_t> before = test::ReadBytes(copy);
    {
        TDgnObj d(copy, fmOpenReadWrite | fmShareExclusive, nullptr);
        int32_t error = -1;
        d.SetDgnVar("DFRANG(3)", int32_t{0x01020304}, error);
        EXPECT_EQ(error, 0);
        d.SetDgnVar("MU.CHR(2)", 'x', error);
        EXPECT_EQ(error, 0);
        for (const char* bad : {"UCASC(300)", "FBFDC2", "NOSUCH", "DFRANG(0)"}) {
            d.SetDgnVar(bad, int32_t{7}, error);
            EXPECT_EQ(error, 1) << bad;
        }
        d.SetDgnVar("EU.MU", 'x', error);
        EXPECT_EQ(error, 1) << "a value of another type";
        TDgnVarValue v;
        d.GetDgnVar("DFRANG(3)", v, error);
        EXPECT_EQ(std::get<int32_t>(v), 0x01020304);
    }
    const std::vector<uint8_t> after = test::ReadBytes(copy);
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed.push_back(i);
    // DFRANG(3) at 28 + 1188 + 8 (stored high word first), MU.CHR(2) at 28 + 1092 + 1.
    const size_t dfrang = 28 + 1188 + 8;
    for (size_t i : changed)
        EXPECT_TRUE((i >= dfrang && i < dfrang + 4) || i == 28 + 1093u) << i;
    EXPECT_EQ(after[28 + 1093], 'x');
    EXPECT_EQ(after[dfrang], 0x02);
    EXPECT_EQ(after[dfrang + 1], 0x01);
    EXPECT_EQ(after[dfrang + 2], 0x04);
    EXPECT_EQ(after[dfrang + 3], 0x03);
}

TEST(DgnObjVars, GraficWrittenBackOnlyWhenWritable) {
    const std::string f = OutsideDgn("seed_2d.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TTempFolder t;
    const std::string copy = t.Copy(f, "seed.dgn");
    {
        TDgnObj d(copy, fmOpenRead, nullptr);
        d.TestGgr(2000);
        EXPECT_EQ(d.NewGrafic(), 2001);
    }
    EXPECT_EQ(test::ReadBytes(copy), test::ReadBytes(f)) << "a read-only file is never written";
    {
        TDgnObj d(copy, fmOpenReadWrite | fmShareExclusive, nullptr);
        d.TestGgr(0);
        d.TestGgr(10);
        EXPECT_EQ(d.NewGrafic(), 1895) << "below the next group: no change";
        d.TestGgr(2000);
        EXPECT_EQ(d.NewGrafic(), 2001);
    }
    TDgnObj d(copy, fmOpenRead, nullptr);
    EXPECT_EQ(d.DgnV.GRAFIC, 2001);
}

TEST(DgnObjOpen, EveryPrefixOpensOrIsRefused) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TTempFolder t;
    const std::vector<uint8_t> all = test::ReadBytes(f);
    // Cuts at each element boundary, inside each element and inside the header.
    std::vector<size_t> cuts = {0, 1, 2, 27, 28, 29, 700, 1535};
    for (size_t b : {1536, 1892, 2048, 3584, 3812, 4416, 5616, 6816, 7216, 8616, 10136, 10206, 10278, 10372, 10424})
        for (size_t d : {0, 1, 2, 17, 28, 29, 40})
            cuts.push_back(b + d);
    for (size_t n : cuts) {
        if (n > all.size())
            continue;
        const std::string p = t.Write("cut.dgn", std::vector<uint8_t>(all.begin(), all.begin() + long(n)));
        try {
            TDgnObj d(p, fmOpenRead, nullptr);
            EXPECT_LE(d.AdrEnd, static_cast<int64_t>(n)) << n;
            for (int32_t i = 1; i <= d.CountRec(); ++i) {
                TDgnElAdr a;
                ASSERT_TRUE(d.ReadAdr(i, a));
                EXPECT_LE(a.DAdr + a.eLen, n) << n;
            }
        } catch (const EDgnError& e) {
            const std::string m = e.what();
            EXPECT_TRUE(m == "Chybne dgn" || m == "Chybný soubor nebo Dgn verze 8") << n << " " << m;
        }
    }
}

} // namespace
} // namespace tarvo
