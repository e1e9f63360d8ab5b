// The export of a drawing built in the test to DXF by a description of the test and the installed header
// template and block library: the groups and coordinates of the entities, the template's macro lines,
// what is left out, and the file read back by an outside reader.
#include "export/drawing/LyxDxf.h"

#include "dgn/model/tests/OgrInfo.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "workdrawing/tests/ExportFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

// A group of the file: its code and value.
using TSkupina = std::pair<int32_t, std::string>;
// An entity: its groups from its 0 on.
using TEntita = std::vector<TSkupina>;

std::vector<TSkupina> Skupiny(const std::string& dxf) {
    std::vector<TSkupina> r;
    std::istringstream in(dxf);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        r.emplace_back(std::stoi(code), value);
    }
    return r;
}

// The entities of the ENTITIES section.
std::vector<TEntita> Entity(const std::string& dxf) {
    std::vector<TEntita> r;
    bool v = false;
    for (const TSkupina& g : Skupiny(dxf)) {
        if (g == TSkupina{2, "ENTITIES"}) {
            v = true;
            continue;
        }
        if (!v)
            continue;
        if (g == TSkupina{0, "ENDSEC"})
            break;
        if (g.first == 0)
            r.emplace_back();
        if (!r.empty())
            r.back().push_back(g);
    }
    return r;
}

bool Ma(const TEntita& e, int32_t code) {
    return std::any_of(e.begin(), e.end(), [&](const TSkupina& g) { return g.first == code; });
}

std::string Hodnota(const TEntita& e, int32_t code) {
    for (const TSkupina& g : e)
        if (g.first == code)
            return g.second;
    return {};
}

std::vector<std::string> Druhy(const std::vector<TEntita>& els) {
    std::vector<std::string> r;
    for (const TEntita& e : els)
        r.push_back(e.front().second);
    return r;
}

class ExpLyxDxfTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        OpenPlan({Feat(1, "Hranice", 7), Feat(3, "Text", 7, Fea_Text), Feat(4, "Parcela", 7, Fea_Centr),
                  Feat(5, "Znacka", 7, Fea_Point), Feat(6, "Jine", 7), Feat(7, "Plot", 7, Fea_Plot),
                  Feat(8, "PK Parcela", 7, Fea_Centr)});
        Fex = Write("plan/popis.fex",
                    Utf8ToAnsi("[INIT]\nCELLIBNAME=" TARVO_PROGRAM_DIR "/qydbloky.dxf\n"
                               "CELLIBSCALE=1000\n"
                               "[LAYERS]\nCOUNT=3\nLvl_0=7;0;0\nLvl_1=3;0;HRANICE\nLvl_2=5;1;TEXTY\n"
                               "[STYLES]\nCOUNT=1\nFnt_0=STANDARD\n"
                               "[LTYPES]\nCOUNT=2\nSty_0=CONTINUOUS\nSty_1=DASHED\n"
                               "[OBJEKTY]\n"
                               "1;Hranice;;2;1;3;1;0;0;0;0;;0;1\n"
                               "2;Hranice&1;;2;1;4;2;1;0;0;0;;0;1\n"
                               "3;Text;;1;2;5;0;1;0;0;0;;0;1\n"
                               "4;Parcela;;1;2;5;0;1;0;0;0;;0;1\n"
                               "5;Znacka;;0;1;3;0;0;0;0;0;BOD;0;1\n"
                               "6;Jine;;2;9;3;0;0;0;0;0;;0;1\n"
                               "7;Šipka;;0;1;2;0;0;0;0;0;SIPKA;0;1\n"
                               "8;Prodl.šipky;;2;0;8;0;0;0;0;0;;0;1\n"
                               "9;Parcela popis;;1;1;9;0;0;0;0;0;;0;1\n"));
        Vystup = Path("plan/out.dxf");
        // The installed template in the test's program folder, where the export looks for it; the bare
        // name is looked for in the test's folder.
        Write("app/ACADQYD.HDR", platform::ReadWholeFile(TARVO_PROGRAM_DIR "/ACADQYD.HDR"));
        Cwd = std::filesystem::current_path();
        std::filesystem::current_path(Root.Path);
    }
    void TearDown() override {
        std::filesystem::current_path(Cwd);
        WorkGdsExportTest::TearDown();
    }
    // The export of the drawing into Vystup; the file's text.
    std::string Export(const std::function<void(TExpLyxDxf&)>& options = {}) {
        TExpLyxDxf x;
        x.SetGds(G.get());
        EXPECT_TRUE(x.NactiPopis(Fex));
        if (options)
            options(x);
        EXPECT_TRUE(x.Export(Vystup)) << x.Chyba;
        Protokol = x.Protokol;
        return platform::ReadWholeFile(Vystup);
    }
    // The description with its text changed: each pair's first text replaced by the second (UTF-8).
    void Popis(const std::vector<std::pair<std::string, std::string>>& zmeny) {
        std::string t = AnsiToUtf8(platform::ReadWholeFile(Fex));
        for (const auto& [co, cim] : zmeny)
            t.replace(t.find(co), co.size(), cim);
        Write("plan/popis.fex", Utf8ToAnsi(t));
    }
    std::string Fex, Vystup;
    std::vector<std::string> Protokol;
    std::filesystem::path Cwd;
};

// X 1000, Y 2000 by the three axis orientations, as a polyline's vertex.
TEST_F(ExpLyxDxfTest, PointsByTheAxisOrientation) {
    AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
    const std::pair<int32_t, std::pair<const char*, const char*>> pripady[] = {
        {0, {"-2000.0000", "-1000.0000"}}, {1, {"2000.0000", "1000.0000"}}, {2, {"1000.0000", "2000.0000"}}};
    for (const auto& [kvadrant, xy] : pripady) {
        const std::vector<TEntita> els = Entity(Export([&](TExpLyxDxf& x) { x.XY_kvadrant = kvadrant; }));
        ASSERT_EQ(Druhy(els), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}))
            << kvadrant;
        EXPECT_EQ(std::make_pair(Hodnota(els[1], 10), Hodnota(els[1], 20)),
                  std::make_pair(std::string(xy.first), std::string(xy.second)))
            << kvadrant;
        EXPECT_EQ(Hodnota(els[1], 8), "HRANICE");
    }
    const std::string dxf = platform::ReadWholeFile(Vystup);
    EXPECT_NE(dxf.find(" 10\r\n1000.0000\r\n 20\r\n2000.0000\r\n"), std::string::npos)
        << "codes \"%3d\", CR LF";
}

// Split, continued and one-vertex polylines; the weight class's widths and the pen style's variant.
TEST_F(ExpLyxDxfTest, PolylinesSplitByMovesAndWithTheirWidths) {
    struct TPripad {
        const char* Co;
        std::vector<TDPoint> Body;
        std::vector<uint8_t> Kody;
        std::vector<std::string> Cekane;
    };
    const std::vector<std::string> dve = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND",
                                          "POLYLINE", "VERTEX", "VERTEX", "SEQEND"};
    const TPripad pripady[] = {
        {"a move at vertex 3",
         {{1000, 2000}, {1010, 2000}, {1020, 2000}, {1030, 2000}, {1040, 2000}},
         {0, 1, 1, 0, 1},
         dve},
        {"a part that starts with an arc",
         {{1000, 2000}, {1010, 2000}, {1020, 2000}, {1025, 2005}, {1030, 2000}},
         {0, 1, 0, 2, 2},
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}},
        {"a part that starts with an arc without a circle",
         {{1000, 2000}, {1010, 2000}, {1020, 2000}, {1025, 2000}, {1030, 2000}},
         {0, 1, 0, 2, 2},
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}},
        // The store keeps no line of one vertex: a move at the last one makes a polyline of it.
        {"a move at the last vertex",
         {{1000, 2000}, {1010, 2000}, {1020, 2000}},
         {0, 1, 0},
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX", "SEQEND"}},
        {"a stray kind is no vertex",
         {{1000, 2000}, {1010, 2000}, {1020, 2000}},
         {0, 7, 1},
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}},
    };
    for (const TPripad& c : pripady) {
        const int32_t line = AddLine(c.Body, 1, 5, c.Kody);
        EXPECT_EQ(Druhy(Entity(Export())), c.Cekane) << c.Co;
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoElInd(line, st));
        R().DeleteElement(st);
    }
    // A hidden segment of kind 1 or 5 starts a new polyline, but not while the store's current feature is
    // a fence.
    const std::vector<std::string> cela = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
    const std::vector<std::string> rozdelena = {"POLYLINE", "VERTEX", "VERTEX", "SEQEND",
                                                "POLYLINE", "VERTEX", "VERTEX", "SEQEND"};
    const struct {
        uint8_t Geo;
        bool Plot;
        const std::vector<std::string>& Druhy;
    } skryte[] = {{0x81, false, rozdelena}, {0x81, true, cela}, {0x85, false, rozdelena}, {0x85, true, cela}};
    for (const auto& c : skryte) {
        const int32_t line =
            AddLine({{1000, 2000}, {1010, 2000}, {1020, 2000}, {1030, 2000}}, 1, 5, {0, 1, c.Geo, 1});
        const std::vector<std::string> druhy = Druhy(Entity(Export([&](TExpLyxDxf&) {
            if (c.Plot)
                R().SetaIDF(7);
        })));
        EXPECT_EQ(druhy, c.Druhy) << int(c.Geo) << " " << c.Plot;
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoElInd(line, st));
        R().DeleteElement(st);
    }
    // Pen style 2: the variant "Hranice&1" of weight class 2 and line type 1.
    const int32_t line = AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
    Style(line, 0, 2);
    const std::vector<TEntita> els = Entity(Export());
    ASSERT_EQ(els.size(), 4u);
    EXPECT_EQ(Hodnota(els[1], 40), "0.18");
    EXPECT_EQ(Hodnota(els[1], 41), "0.18");
    EXPECT_EQ(Hodnota(els[1], 6), "DASHED") << "the variant's line type, not the layer's";
    EXPECT_EQ(Hodnota(els[1], 62), "     4") << "and its colour";
    EXPECT_FALSE(Ma(els[0], 40)) << "the polyline itself no width";
}

// An arc through a middle vertex: the bulges of its halves.
TEST_F(ExpLyxDxfTest, ArcsAreBulges) {
    AddLine({{1000, 2000}, {1005, 2005}, {1010, 2000}}, 1, 5, {0, 2, 2});
    const std::vector<TEntita> els = Entity(Export([](TExpLyxDxf& x) { x.XY_kvadrant = 2; }));
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
    // A quarter circle each: bulge tan(90° / 4), clockwise from the first vertex.
    EXPECT_EQ(Hodnota(els[1], 42), "-0.4142");
    EXPECT_EQ(Hodnota(els[2], 42), "-0.4142");
    EXPECT_FALSE(Ma(els[3], 42));
    EXPECT_NEAR(TExpLyxDxf::Vyduti({0, 0}, {2, 0}, {1, 0}, 1), 1, 1e-12) << "a half circle";
    EXPECT_EQ(TExpLyxDxf::Vyduti({0, 0}, {0, 0}, {1, 0}, 1), 0) << "no chord";
}

// A circle by its centre is a CIRCLE of the element's radius; one through three points a closed polyline of
// the three with the bulges of a full turn; three points on a line an empty closed polyline.
TEST_F(ExpLyxDxfTest, CirclesByTheCentreAndByThreePoints) {
    TElemObj stred(&R(), Full(115));
    MakeLine(stred, {});
    TDSezRec_2 s;
    s.XY = {1000, 2000};
    s.Z = 5;
    stred.AddDPoint(s, 4);
    stred.SetGeom(0, 4);
    stred.SetIdfEl(1);
    stred.ComputeLimits();
    ASSERT_GE(R().AddObj(stred), 0);
    AddLine({{1100, 2000}, {1110, 2010}, {1120, 2000}, {1100, 2000}}, 1, 5, {0, 3, 1, 3});
    AddLine({{1200, 2000}, {1210, 2000}, {1220, 2000}, {1200, 2000}}, 1, 5, {0, 3, 1, 3});
    const std::vector<TEntita> els = Entity(Export([](TExpLyxDxf& x) { x.XY_kvadrant = 2; }));
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"CIRCLE", "POLYLINE", "VERTEX", "VERTEX", "VERTEX",
                                                    "SEQEND", "POLYLINE", "SEQEND"}));
    EXPECT_EQ(Hodnota(els[0], 40), "5.0000");
    EXPECT_EQ(std::make_pair(Hodnota(els[0], 10), Hodnota(els[0], 20)),
              std::make_pair(std::string("1000.0000"), std::string("2000.0000")));
    EXPECT_EQ(Hodnota(els[1], 70), "     1");
    double otacka = 0;
    for (size_t i = 2; i < 5; ++i)
        otacka += 4 * std::atan(std::stod(Hodnota(els[i], 42)));
    EXPECT_NEAR(std::fabs(otacka), 2 * std::numbers::pi, 1e-3) << "the bulges of one full turn";
    EXPECT_EQ(Hodnota(els[6], 70), "     1");
}

TEST_F(ExpLyxDxfTest, TextGroupsOnlyWhereTheyTell) {
    AddText({1000, 2000}, "Lom", 3, 5, 2);
    {
        auto el = BlankElement(R(), 17, 5, 3, 24);
        el->SetText1({1100, 2000}, 0, "Šíp", 2, 3, std::numbers::pi / 6, false, 1);
        el->ComputeLimits();
        R().AddObj(*el);
    }
    auto pcb = BlankElement(R(), 125, 5, 3, 40);
    pcb->SetXYD({1200, 2000});
    pcb->SetWidth(2);
    pcb->SetHeight(2);
    pcb->SetPcbPred("A");
    pcb->ComputeLimits();
    R().AddObj(*pcb);
    const std::vector<TEntita> els = Entity(Export());
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"TEXT", "TEXT", "TEXT"}));
    std::string pred, cislo;
    pcb->GetPcbTxt(pred, cislo);
    ASSERT_EQ(cislo.substr(0, 1), "A");
    EXPECT_EQ(Hodnota(els[2], 1), cislo) << "a point number with its prefix, once";
    EXPECT_EQ(Hodnota(els[0], 1), "Lom");
    EXPECT_EQ(Hodnota(els[0], 40), "2.00");
    EXPECT_FALSE(Ma(els[0], 41)) << "width as height";
    EXPECT_FALSE(Ma(els[0], 50)) << "no rotation";
    EXPECT_EQ(Hodnota(els[0], 7), "STANDARD") << "the library's style 0";
    EXPECT_EQ(Hodnota(els[0], 8), "TEXTY");
    EXPECT_FALSE(Ma(els[0], 6) || Ma(els[0], 62)) << "line type and colour the layer's";
    EXPECT_EQ(Hodnota(els[1], 50), "30.0000");
    EXPECT_EQ(Hodnota(els[1], 40), "3.00");
    EXPECT_EQ(Hodnota(els[1], 41), "0.67");
    EXPECT_EQ(Hodnota(els[1], 1), Utf8ToAnsi("Šíp")) << "in the ANSI code page";
}

TEST_F(ExpLyxDxfTest, InsertsOfLibraryBlocks) {
    for (const double rot : {0.0, std::numbers::pi / 2}) {
        auto el = BlankElement(R(), 113, 5, 5, 40);
        el->SetXYD({1000 + 100 * rot, 2000});
        el->SetWidth(1);
        el->SetHeight(1);
        el->SetRotat(rot);
        el->ComputeLimits();
        R().AddObj(*el);
    }
    const std::vector<TEntita> els = Entity(Export());
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"INSERT", "INSERT"}));
    EXPECT_EQ(Hodnota(els[0], 2), "BOD");
    EXPECT_FALSE(Ma(els[0], 41) || Ma(els[0], 42) || Ma(els[0], 50)) << "scale 1, rotation 0";
    EXPECT_EQ(Hodnota(els[1], 50), "90.0000");
    const std::string dxf = platform::ReadWholeFile(Vystup);
    EXPECT_NE(dxf.find("  2\r\nBLOCKS\r\n"), std::string::npos);
    EXPECT_NE(dxf.find("  2\r\nLTYPE\r\n"), std::string::npos);
    EXPECT_NE(dxf.find("  2\r\nSTYLE\r\n"), std::string::npos);
    // A block the library lacks: no insert, and nothing told.
    Popis({{";BOD;", ";CHYBI;"}});
    EXPECT_TRUE(Entity(Export()).empty());
    EXPECT_TRUE(Protokol.empty());
}

// The header's macros: the extent of the drawing's limits converted, the limits kept at 0/0 and 12/9,
// the layer records.
TEST_F(ExpLyxDxfTest, TheExtentLimitsAndLayerRecords) {
    AddLine({{1000, 2000}, {1010, 2020}}, 1, 5);
    const TDRect& lim = R().Limits();
    const std::string dxf = Export();
    const auto r4 = [](double v) { return platform::Format("%0.4f", {v}); };
    const auto skupiny = [&](const char* promenna, double x, double y) {
        return std::string("  9\r\n") + promenna + "\r\n 10\r\n" + r4(x) + "\r\n 20\r\n" + r4(y) + "\r\n";
    };
    // Kind 0: x = -Y, y = -X.
    for (const std::string& g : {skupiny("$EXTMIN", -std::max(lim.Y1, lim.Y2), -std::max(lim.X1, lim.X2)),
                                 skupiny("$EXTMAX", -std::min(lim.Y1, lim.Y2), -std::min(lim.X1, lim.X2)),
                                 skupiny("$LIMMIN", 0, 0), skupiny("$LIMMAX", 12, 9)})
        EXPECT_NE(dxf.find(g), std::string::npos) << g;
    EXPECT_NE(dxf.find("$EXTMIN\r\n 10\r\n-2020.0000\r\n 20\r\n-1010.0000\r\n"), std::string::npos)
        << "the line's box";
    EXPECT_NE(
        dxf.find("  0\r\nLayer\r\n  2\r\nHRANICE\r\n 70\r\n     0\r\n 62\r\n     3\r\n  6\r\nCONTINUOUS\r\n"),
        std::string::npos);
    EXPECT_NE(dxf.find("  2\r\nLAYER\r\n 70\r\n     3\r\n"), std::string::npos) << "the layer count";
}

// A parcel label moved away with a long arrow: a marker text at the centroid, the extension line 3 m short
// of the label's way, the arrow block turned by 180° less that way, the label by "Parcela popis".
TEST_F(ExpLyxDxfTest, ALabelAwayWithItsArrow) {
    AddLabel({1000, 2000}, {1005, 2005}, 4, 5, 50000);
    const std::vector<TEntita> els = Entity(Export([](TExpLyxDxf& x) { x.XY_kvadrant = 2; }));
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"TEXT", "LINE", "INSERT", "TEXT"}));
    EXPECT_EQ(Hodnota(els[0], 40), "0.01");
    EXPECT_EQ(std::make_pair(Hodnota(els[0], 10), Hodnota(els[0], 20)),
              std::make_pair(std::string("1000.0000"), std::string("2000.0000")));
    EXPECT_EQ(Hodnota(els[1], 8), "0") << "the layer of \"Prodl.šipky\"";
    // The arrow's way: 50000 × 7.0711 m × 0.00002 at the text factor 1, less 3 m.
    const double l = 50000 * std::hypot(5.0, 5.0) * 0.00002 - 3;
    EXPECT_NEAR(std::stod(Hodnota(els[1], 11)), 1000 + l / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(std::stod(Hodnota(els[1], 21)), 2000 + l / std::sqrt(2.0), 1e-4);
    EXPECT_EQ(Hodnota(els[2], 2), "SIPKA");
    EXPECT_EQ(Hodnota(els[2], 50), "135.0000");
    EXPECT_EQ(Hodnota(els[2], 8), "HRANICE") << "the layer of \"Šipka\"";
    EXPECT_EQ(Hodnota(els[3], 1), "A12");
    EXPECT_EQ(Hodnota(els[3], 8), "HRANICE") << "the layer of \"Parcela popis\"";
}

// The "PK" twins for a label of a "PK" feature, and the label's own feature where the named ones are
// missing (no arrow then: its own feature names no block). The twins stand first in the file, so that
// the link to the catalogue puts the rows in another order than the names were read in.
TEST_F(ExpLyxDxfTest, TheLabelsNamedFeatures) {
    struct TPripad {
        const char* Co;
        uint16_t Idf;
        std::vector<std::pair<std::string, std::string>> Zmeny;
        std::vector<std::string> Druhy, Vrstvy;
    };
    const std::string pk =
        "11;PK Parcela;;1;2;5;0;1;0;0;0;;0;1\n12;PK šipka;;0;2;2;0;0;0;0;0;SIPKA;0;1\n"
        "13;PK prodl.šipky;;2;1;8;0;0;0;0;0;;0;1\n14;PK parc.popis;;1;0;9;0;0;0;0;0;;0;1\n";
    const TPripad pripady[] = {
        {"PK",
         8,
         {{"7;Šipka;", pk + "7;Šipka;"}},
         {"TEXT", "LINE", "INSERT", "TEXT"},
         {"TEXTY", "HRANICE", "TEXTY", "0"}},
        {"none named",
         4,
         {{"7;Šipka;", "17;XŠipka;"},
          {"8;Prodl.šipky;", "18;XProdl.šipky;"},
          {"9;Parcela popis;", "19;XParcela popis;"}},
         {"TEXT", "LINE", "TEXT"},
         {"TEXTY", "TEXTY", "TEXTY"}},
    };
    const std::string puvodni = platform::ReadWholeFile(Fex);
    for (const TPripad& c : pripady) {
        Write("plan/popis.fex", puvodni);
        Popis(c.Zmeny);
        const int32_t label = AddLabel({1000, 2000}, {1005, 2005}, c.Idf, 5, 50000);
        const std::vector<TEntita> els = Entity(Export());
        ASSERT_EQ(Druhy(els), c.Druhy) << c.Co;
        std::vector<std::string> vrstvy;
        for (const TEntita& e : els)
            vrstvy.push_back(Hodnota(e, 8));
        EXPECT_EQ(vrstvy, c.Vrstvy) << c.Co;
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoElInd(label, st));
        R().DeleteElement(st);
    }
}

// A layer the description does not list leaves the element out, an offset line's too, and so does a layer
// whose line type it does not list; each told once for its feature.
TEST_F(ExpLyxDxfTest, WhatIsLeftOut) {
    AddLine({{1000, 2000}, {1010, 2000}}, 6, 5);
    AddLine({{1000, 2100}, {1010, 2100}}, 6, 5);
    R().FPlHdrLen = 6;
    const auto odsazena = [&](const TDPoint& a, const TDPoint& b, uint16_t idf) {
        TElemObj el(&R(), Full(115));
        el.SetVertSize(49);
        el.SetnVertex(0);
        el.AddDPoint(a, 1);
        el.AddDPoint(b, 1);
        el.SetIdfEl(idf);
        el.SetLvlEl(5);
        el.SetPlOdsaz(1);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    ASSERT_GE(odsazena({1000, 2300}, {1010, 2300}, 6), 0)
        << "an offset line on the layer the description lacks";
    // A layer whose line type the description does not list: its record names none, its entities go.
    Popis({{"COUNT=3\nLvl_0", "COUNT=4\nLvl_3=7;7;CHYBNA\nLvl_0"},
           {"9;Parcela popis;", "10;Plot;;2;3;3;0;0;0;0;0;;0;1\n9;Parcela popis;"}});
    AddLine({{1000, 2400}, {1010, 2400}}, 7, 5);
    const std::string dxf = Export();
    EXPECT_TRUE(Entity(dxf).empty());
    ASSERT_EQ(Protokol.size(), 2u);
    EXPECT_NE(Protokol[0].find("\"Jine\""), std::string::npos) << Protokol[0];
    EXPECT_NE(Protokol[0].find("3 prvků"), std::string::npos) << Protokol[0];
    EXPECT_NE(Protokol[1].find("\"Plot\""), std::string::npos) << Protokol[1];
    EXPECT_NE(Protokol[1].find("1 prvků"), std::string::npos) << Protokol[1];
    EXPECT_NE(dxf.find("  2\r\nCHYBNA\r\n 70\r\n     0\r\n 62\r\n     7\r\n  0\r\n"), std::string::npos)
        << "the record without its 6";
}

// An offset line on a listed layer is its parallel; one of fewer than two distinct points writes nothing.
TEST_F(ExpLyxDxfTest, AnOffsetLineIsItsParallel) {
    R().FPlHdrLen = 6;
    const auto odsazena = [&](const std::vector<TDPoint>& body) {
        TElemObj el(&R(), Full(115));
        el.SetVertSize(49);
        el.SetnVertex(0);
        for (const TDPoint& p : body)
            el.AddDPoint(p, 1);
        el.SetIdfEl(1);
        el.SetLvlEl(5);
        el.SetPlOdsaz(2);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    const int32_t cara = odsazena({{1000, 2300}, {1010, 2300}});
    ASSERT_GE(cara, 0);
    TRepStatRec& st = R().St;
    ASSERT_TRUE(R().GotoElInd(cara, st));
    const double o = std::fabs(st.ActObj->PlOdsaz()) * R().DrawScale() * 0.001;
    ASSERT_GT(o, 0);
    const std::vector<TEntita> els = Entity(Export([](TExpLyxDxf& x) { x.XY_kvadrant = 2; }));
    ASSERT_EQ(Druhy(els), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    for (const auto& [i, x] : {std::pair{1, 1000.0}, std::pair{2, 1010.0}}) {
        EXPECT_NEAR(std::stod(Hodnota(els[size_t(i)], 10)), x, 1e-4) << i;
        EXPECT_NEAR(std::fabs(std::stod(Hodnota(els[size_t(i)], 20)) - 2300), o, 1e-4) << i;
    }
    R().DeleteElement(st);
    ASSERT_GE(odsazena({{1000, 2300}, {1000, 2300}, {1000.005, 2300}}), 0);
    EXPECT_TRUE(Entity(Export()).empty());
    EXPECT_TRUE(Protokol.empty());
}

// The template's comments and unknown macros vanish, a lower-case macro letter works.
TEST_F(ExpLyxDxfTest, TheTemplatesLines) {
    AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
    Write("app/ACADQYD.HDR", "; poznámka\r\n_x\r\nPRVNI\r\n\r\n_e\r\nPOSLEDNI\r\n");
    const std::string dxf = Export();
    EXPECT_EQ(dxf.substr(0, 16), "PRVNI\r\n\r\n  0\r\nPO");
    EXPECT_EQ(dxf.substr(dxf.size() - 10), "POSLEDNI\r\n");
    EXPECT_EQ(dxf.find("poznámka"), std::string::npos);
    EXPECT_EQ(dxf.find("_x"), std::string::npos);
    // The bare name in the current folder comes before the program's folder.
    Write("ACADQYD.HDR", "VLASTNI\r\n");
    EXPECT_EQ(Export(), "VLASTNI\r\n");
}

TEST_F(ExpLyxDxfTest, NoTemplateNoFile) {
    TExpLyxDxf x;
    x.SetGds(G.get());
    ASSERT_TRUE(x.NactiPopis(Fex));
    std::filesystem::remove(Path("app/ACADQYD.HDR"));
    EXPECT_FALSE(x.Export(Vystup));
    EXPECT_EQ(x.Chyba, "nenalezen soubor ACADQYD.HDR");
    EXPECT_FALSE(platform::FileExists(Vystup));
}

// A block library whose table has no end fails the export and makes no file.
TEST_F(ExpLyxDxfTest, ALibraryCutShortFailsTheExport) {
    AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
    const std::string lib = platform::ReadWholeFile(TARVO_PROGRAM_DIR "/qydbloky.dxf");
    const std::string kratka = Write("plan/kratka.dxf", lib.substr(0, lib.find("ENDTAB")));
    std::string fex = platform::ReadWholeFile(Fex);
    fex.replace(fex.find(TARVO_PROGRAM_DIR "/qydbloky.dxf"),
                std::string(TARVO_PROGRAM_DIR "/qydbloky.dxf").size(), kratka);
    Write("plan/popis.fex", fex);
    TExpLyxDxf x;
    x.SetGds(G.get());
    ASSERT_TRUE(x.NactiPopis(Fex));
    EXPECT_ANY_THROW(x.Export(Vystup));
    EXPECT_FALSE(platform::FileExists(Vystup));
}

// Numbers take '.' whatever the user's settings; the drawing's own file is no output name.
TEST_F(ExpLyxDxfTest, DecimalPointAndTheOutputsName) {
    AddLine({{1000.5, 2000.25}, {1010, 2000}}, 1, 5);
    RecordsCtx().UserFormatSettings.DecimalSeparator = u',';
    RecordsCtx().DecimalSepA = ',';
    const std::vector<TEntita> els = Entity(Export([](TExpLyxDxf& x) { x.XY_kvadrant = 2; }));
    RecordsCtx().Reset();
    ASSERT_GE(els.size(), 2u);
    EXPECT_EQ(Hodnota(els[1], 10), "1000.5000");
    TExpLyxDxf x;
    x.SetGds(G.get());
    const std::string vlastni = R().GetFileName();
    EXPECT_FALSE(x.JmenoPovoleno(vlastni));
    ASSERT_TRUE(x.NactiPopis(Fex));
    const bool byl = platform::FileExists(vlastni);
    const std::string pred = byl ? platform::ReadWholeFile(vlastni) : std::string();
    EXPECT_FALSE(x.Export(vlastni));
    EXPECT_FALSE(x.Chyba.empty());
    EXPECT_EQ(platform::FileExists(vlastni), byl);
    if (byl) {
        EXPECT_EQ(platform::ReadWholeFile(vlastni), pred) << "the drawing's file as it was";
    }
    // Other names of the drawing's file are no output name either.
    const std::filesystem::path cesta(vlastni);
    const std::string odkaz = cesta.parent_path() / "odkaz.DXF", tvrdy = cesta.parent_path() / "tvrdy.DXF";
    std::filesystem::remove(odkaz);
    std::filesystem::remove(tvrdy);
    if (!byl)
        platform::WriteFileAtomic(vlastni, std::string_view());
    std::filesystem::create_symlink(cesta, odkaz);
    std::filesystem::create_hard_link(cesta, tvrdy);
    for (const std::string& jmeno :
         {std::filesystem::relative(cesta).string(), (cesta.parent_path() / "." / cesta.filename()).string(),
          (cesta.parent_path() / ".." / cesta.parent_path().filename() / cesta.filename()).string(),
          cesta.parent_path().string() + "//" + cesta.filename().string(), odkaz, tvrdy})
        EXPECT_FALSE(x.JmenoPovoleno(jmeno)) << jmeno;
    EXPECT_FALSE(x.Export(odkaz));
    EXPECT_EQ(platform::ReadWholeFile(vlastni), byl ? pred : std::string()) << "the drawing's file as it was";
    std::filesystem::remove(odkaz);
    std::filesystem::remove(tvrdy);
    if (!byl)
        std::filesystem::remove(vlastni);
    std::string velka = vlastni;
    for (char& c : velka)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(x.JmenoPovoleno(velka)) << "another file where letter case counts";
    EXPECT_TRUE(x.JmenoPovoleno(Vystup));
    EXPECT_EQ(x.NavrhJmena(), platform::ChangeFileExt(vlastni, ".DXF"));
    EXPECT_EQ(x.TextMeritka(), "Měřítko výstupu 1 : " + std::to_string(R().DrawScale()));
}

// The outside reader reads every entity written: as many features as lines, circles, texts, inserts and
// polylines, the layers in use and a text's text.
TEST_F(ExpLyxDxfTest, OracleReadsTheExport) {
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the outside checks do not run";
    AddLine({{1000, 2000}, {1010, 2000}, {1010, 2010}}, 1, 5);
    AddLine({{1000, 2000}, {1005, 2005}, {1010, 2000}}, 1, 5, {0, 2, 2});
    AddText({1000, 2000}, "Lom", 3, 5, 2);
    auto el = BlankElement(R(), 113, 5, 5, 40);
    el->SetXYD({1000, 2000});
    el->SetWidth(1);
    el->SetHeight(1);
    el->ComputeLimits();
    R().AddObj(*el);
    AddLine({{1100, 2000}, {1110, 2010}, {1120, 2000}, {1100, 2000}}, 1, 5, {0, 3, 1, 3});
    AddLabel({1200, 2000}, {1205, 2005}, 4, 5, 50000);
    const std::vector<TEntita> els = Entity(Export());
    int32_t n = 0;
    for (const std::string& d : Druhy(els))
        n += d == "LINE" || d == "CIRCLE" || d == "TEXT" || d == "INSERT" || d == "POLYLINE";
    const std::vector<TOgrFeature> f = OgrFeatures(Vystup);
    EXPECT_EQ(int32_t(f.size()), n);
    std::set<std::string> vrstvy;
    std::multiset<std::string> texty;
    for (const TOgrFeature& x : f) {
        vrstvy.insert(x.F.at("Layer"));
        if (x.F.count("Text"))
            texty.insert(x.F.at("Text"));
    }
    EXPECT_EQ(vrstvy, (std::set<std::string>{"0", "HRANICE", "TEXTY"}));
    EXPECT_EQ(texty.count("Lom"), 1u);
    EXPECT_EQ(texty.count("A12"), 2u) << "the label and its marker";
    // ezdxf's audit, where it is installed.
    if (std::system("python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
        const std::string audit =
            "python3 -c 'import sys; from ezdxf import recover; d, a = recover.readfile(sys.argv[1]); "
            "sys.exit(1 if a.has_errors else 0)' '" +
            Vystup + "'";
        EXPECT_EQ(std::system(audit.c_str()), 0) << "ezdxf finds errors";
    }
}

} // namespace
} // namespace tarvo::test
