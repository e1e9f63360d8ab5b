/*
 * Checks the DXF reader TDxfObj by running DxfAnal over a file and comparing what it stored:
 * elements, layer, style, line type and block tables, extents, feature keys, selection and
 * protocol lines. Input comes either from outside drawings found by OutsideFile, whose tests skip
 * when a drawing is absent, or from code-value pairs that DxfFixture writes to a private folder.
 * Read builds and fills the reader, Elements copies each stored header and body out of its walk,
 * and the tests then decode the raw bodies with memcpy or BodyAs. The temporary directory, the
 * font library and the message bus are shared by the whole process, so a test that changes one of
 * them has to put it back.
 */
#include "formats/dxf/DxfObj.h"

#include "display/tests/FakeFontLib.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DStream.h" // TEMemoryStream
#include "foundation/DSysUtil_Files.h" // TempDir
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace tarvo;

namespace {

namespace fs = std::filesystem;

// The reader's temporary files go to a TempDir of the tests' own.
class TTempDirEnvironment : public ::testing::Environment {
public:
    // The guard is held by pointer so that its life runs from SetUp to TearDown. The environment
    // object itself is built during static initialization, which is too early to touch other
    // global state.
    void SetUp() override { FGuard = std::make_unique<test::TTempDirGuard>(); }
    void TearDown() override { FGuard.reset(); }

private:
    std::unique_ptr<test::TTempDirGuard> FGuard;
};
// Registration has to happen before the tests start, hence a global initializer. GoogleTest takes
// ownership of the pointer and deletes it, so nothing here may do so.
[[maybe_unused]] const auto* const TempEnvironment = ::testing::AddGlobalTestEnvironment(new TTempDirEnvironment);

// An absent file gives an empty string instead of a failure, and callers turn that into a skipped
// test.
std::string OutsideFile(const char* name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/" + name;
    return fs::exists(p) ? p : std::string();
}

// The elements of the store: kind, layer name (UTF-8), header.
struct TElem {
    std::string Kind;
    std::string Layer;
    TAcadElemHdr Eh;
    // A copy of the Eh.Len bytes that follow the header, so it stays valid after the reader has
    // moved on to another element or has been destroyed.
    std::vector<uint8_t> Body;
};

// An index at or past the table's end gives "?". That happens for an element without group 8 in a
// file that has made no layers, which is why a census can hold keys such as "POINT@?".
std::string LayerName(const TDxfObj& d, int32_t i) {
    return i < d.LayerCount() ? AnsiToUtf8(d.TabLayer()[i].jmeno.Str()) : "?";
}

// Walks the whole store from its start and takes copies, because WElem shows just the element the
// walk stands on. The call moves the reader's position, so a caller that needs a certain current
// element must go to it afterwards.
std::vector<TElem> Elements(TDxfObj& d) {
    std::vector<TElem> out;
    d.StartElemList();
    while (d.NextObjekt()) {
        const TAcadElemHdr& h = d.WElem->Eh;
        out.push_back({DxfElemNazev(h.Typ), LayerName(d, h.dh.Lvl), h,
                       std::vector<uint8_t>(d.WElem->PElem(), d.WElem->PElem() + h.Len)});
    }
    return out;
}

// "KIND@layer" -> count.
std::map<std::string, int> Census(const std::vector<TElem>& els) {
    std::map<std::string, int> m;
    for (const TElem& e : els)
        ++m[e.Kind + "@" + e.Layer];
    return m;
}

// The second argument of DxfAnal asks for the entities as well as the tables and blocks. Tests
// that need a Protocol handler can't use this helper, because the handler has to be set between
// construction and DxfAnal.
std::unique_ptr<TDxfObj> Read(const std::string& file) {
    auto d = std::make_unique<TDxfObj>(file);
    d->DxfAnal(false, true);
    return d;
}

// A directory that doesn't exist counts as zero files, so counts taken before and after a read can
// be compared whether or not the directory was there at first.
int TempFiles() {
    const std::string& temp = FilesCtx().TempDir;
    return fs::exists(temp) ? int(test::FileCount(temp)) : 0;
}

// A DXF file written from code-value pairs into a private folder.
class DxfFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name one after another, each removing the folder at
        // its end.
        dir = fs::temp_directory_path() / ("tarvo_dxf_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The font library is global. A library installed by one test would otherwise go on
        // measuring the texts of the tests that follow.
        SetGdsFontLib(nullptr);
        fs::remove_all(dir);
    }
    // Writes each pair as two lines, the code and then the value. Binary mode keeps the CR LF
    // endings as given on every platform. The stream is closed on return, so the file is complete
    // before a reader opens it. A second call with the same name replaces the first file.
    std::string Write(const std::vector<std::pair<int, std::string>>& pairs, const char* name = "t.dxf") {
        const std::string path = (dir / name).string();
        std::ofstream o(path, std::ios::binary);
        for (const auto& [code, value] : pairs)
            o << code << "\r\n" << value << "\r\n";
        return path;
    }
    // ENTITIES alone, with the pairs given.
    std::string Entities(std::vector<std::pair<int, std::string>> body) {
        // There is no TABLES section, so whatever layers and styles the reader ends up with come
        // from the entities or from its own defaults.
        std::vector<std::pair<int, std::string>> p{{0, "SECTION"}, {2, "ENTITIES"}};
        p.insert(p.end(), body.begin(), body.end());
        p.insert(p.end(), {{0, "ENDSEC"}, {0, "EOF"}});
        return Write(p);
    }
    fs::path dir;
};

// A kind without a key gives NONE_, and both NONE_ and a number outside the names, such as 200,
// come back as the same five question marks, so asking for a name needs no check beforehand.
TEST(DxfKeys, KeywordsIgnoreCaseAndNamesComeBack) {
    EXPECT_EQ(DxfKeyOf("line"), LINE_);
    EXPECT_EQ(DxfKeyOf("3DFACE"), A3FACE_);
    EXPECT_EQ(DxfKeyOf("VPORT"), VPORT_);
    EXPECT_EQ(DxfKeyOf("MTEXT"), NONE_);
    EXPECT_EQ(DxfKeyOf(" LINE"), NONE_) << "values are not trimmed";
    EXPECT_EQ(DxfElemNazev(NONE_), "?????");
    EXPECT_EQ(DxfElemNazev(LWPOLYLINE_), "LWPOLYLINE");
    EXPECT_EQ(DxfElemNazev(200), "?????");
}

// The code adds 16 for each step of the horizontal value to 0, 64 or 128 for the vertical values 0
// or 1, 2 and 3. For example (2, 3) gives 128 + 32 = 160. Horizontal 4 with vertical 0 is the
// special case 80, the same code as (1, 2). Pairs outside the scheme fall back to 0 as a whole:
// (5, 3) gives 0 and not 128.
TEST(DxfKeys, JustificationCodes) {
    struct Case {
        uint8_t h, v, code;
    };
    const Case cases[] = {{0, 0, 0},   {1, 0, 16},  {2, 0, 32},   {4, 0, 80},  {3, 0, 0},   {1, 1, 16},
                          {4, 1, 0},   {0, 2, 64},  {1, 2, 80},   {2, 2, 96},  {0, 3, 128}, {1, 3, 144},
                          {2, 3, 160}, {0, 4, 0},   {5, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DxfJustCode(c.h, c.v), c.code) << int(c.h) << " " << int(c.v);
}

TEST(DxfRecords, TheHeaderIsByteExact) {
    TDxfObj d("");
    d.WElem->InitEh(LINE_);
    TAcadElemHdr& h = d.WElem->Eh;
    h.estat = 1;
    h.dh = {2, 7, 3, 1500};
    h.Len = 48;
    h.DAdr = 0x01020304;
    h.Lim = {1, 2, 3, 4};
    // The layout is one byte of kind, one of state, five for dh, four each for length and address,
    // then four doubles: 1 + 1 + 5 + 4 + 4 + 32 = 47. Numbers stand low byte first, so 1500, which
    // is 0x05DC, becomes DC 05. Padding or a reordered field would shift the bytes and break code
    // that copies headers straight from memory.
    std::vector<uint8_t> want{LINE_, 1, 2, 7, 3, 0xDC, 0x05, 48, 0, 0, 0, 4, 3, 2, 1};
    for (double v : {1.0, 2.0, 3.0, 4.0}) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        want.insert(want.end(), b, b + 8);
    }
    ASSERT_EQ(want.size(), 47u);
    std::vector<uint8_t> got(47);
    std::memcpy(got.data(), &h, 47);
    EXPECT_EQ(got, want);
}

TEST(DxfOutside, ElementsOfTheRealFiles) {
    struct Case {
        const char* file;
        int total;
        // An empty census means that just the total is checked for that file.
        std::map<std::string, int> census;
    };
    const Case cases[] = {
        {"AC1003_LINE_Example.dxf", 22, {{"LINE@1", 13}, {"ARC@1", 9}}},
        {"Leica_Disto_S910.dxf",
         32,
         {{"LINE@LEICA_DISTO_3D", 10}, {"TEXT@LEICA_DISTO_ID", 11}, {"POINT@LEICA_DISTO_POINT_ENTITY", 11}}},
        {"text_alignments.dxf", 58, {{"LINE@0", 10}, {"TEXT@0", 16}, {"CIRCLE@INSERT_POINTS", 32}}},
        {"R12_with_trash_beyond_EOF.dxf", 1, {{"CIRCLE@Layer_is_a_required_tag", 1}}},
        {"Minimal_DXF_AC1009.dxf", 0, {}},
        {"caret_encoding.dxf", 0, {}},
        {"POLI-ALL210_12.DXF", 31, {{"POLYLINE@T-2DPLINE-ALL", 30}, {"3DFACE@0", 1}}},
        {"small_r13.dxf", 16, {{"POLYLINE@3USMM_PKG", 13}, {"POLYLINE@FOOT_PRINT", 3}}},
        {"cc_dxflib.dxf", 1, {{"POLYLINE@POLYLINE_001", 1}}},
        {"Minimal_DXF_AC1006.dxf", 3, {{"LINE@1", 1}, {"3DFACE@1", 2}}},
        {"hatches_1.dxf", 22, {{"LWPOLYLINE@0", 16}, {"ARC@0", 6}}},
        {"ASCII_R12.dxf", 3, {}},
        {"AC1003_LINE_Example.dxf", 22, {}},
        {"Minimal_DXF_AC1021.dxf", 0, {}},
        {"dxf_unicode.dxf", 0, {}},
        {"small_r14.dxf", 0, {}},
        {"r12_blocks_with_no_names.dxf", 0, {}},
        {"colors.dxf", 14, {}},
        {"multi_insert_with_attribs.dxf", 4, {{"INSERT@FLAGS", 1}, {"ATTRIB@0", 3}}},
    };
    for (const Case& c : cases) {
        const std::string f = OutsideFile(c.file);
        // GTEST_SKIP returns from the whole test, so the first absent file ends the loop and the
        // files after it aren't looked at.
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        auto d = Read(f);
        const auto els = Elements(*d);
        EXPECT_EQ(int(els.size()), c.total) << c.file;
        if (!c.census.empty()) {
            EXPECT_EQ(Census(els), c.census) << c.file;
        }
        // Elements are numbered from 1, so total + 1 is the first number past the end and must be
        // refused.
        EXPECT_EQ(d->GotoObjekt(c.total + 1), false) << c.file;
    }
}

TEST(DxfOutside, LeicaLayersTextsAndStyles) {
    const std::string f = OutsideFile("Leica_Disto_S910.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    ASSERT_EQ(d->LayerCount(), 3);
    EXPECT_EQ(LayerName(*d, 0), "LEICA_DISTO_3D");
    EXPECT_EQ(LayerName(*d, 1), "LEICA_DISTO_ID");
    EXPECT_EQ(LayerName(*d, 2), "LEICA_DISTO_POINT_ENTITY");
    for (const TElem& e : Elements(*d)) {
        if (e.Kind != "TEXT")
            continue;
        EXPECT_EQ(d->GetElText(e.Body.data(), int32_t(e.Body.size())), "1 (IMG_20160506_121212.jpg)");
        TAcadTx1Rec_ t;
        // The body is a plain byte array that starts with this record. Copying it out avoids
        // reading a structure from an address that may not be aligned for it.
        std::memcpy(&t, e.Body.data(), sizeof t);
        EXPECT_FLOAT_EQ(float(t.St.Vel), 0.1f);
        // The unary plus makes a temporary value. GoogleTest takes its arguments by reference, and
        // a reference can't be bound to a field of a packed record. The same sign is used for this
        // reason in many checks below.
        EXPECT_EQ(+(e.Eh.dh.Color), 0) << "256 in one byte";
        // This has to stop the test on failure, because the next lines use the number as an index
        // into the style table.
        ASSERT_LT(+(t.TxStyl), d->StyleCount());
        EXPECT_EQ(d->TabStyle()[size_t(t.TxStyl)].jmeno.Str(), "Standard");
        EXPECT_EQ(d->TabStyle()[size_t(t.TxStyl)].MapaF, 1);
        break;
    }
}

TEST(DxfOutside, TextAlignmentsJustifications) {
    const std::string f = OutsideFile("text_alignments.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    EXPECT_EQ(d->LayerCount(), 3);
    EXPECT_EQ(d->StyleCount(), 2);
    std::map<int, int> codes;
    for (const TElem& e : Elements(*d))
        if (e.Kind == "TEXT") {
            TAcadTx1Rec_ t;
            std::memcpy(&t, e.Body.data(), sizeof t);
            ++codes[DxfJustCode(t.HJust, t.VJust)];
        }
    // The counts add up to the 16 texts of the file. Code 80 can gather two different settings,
    // (4, 0) and (1, 2), since DxfJustCode gives them the same value.
    const std::map<int, int> want{{0, 5}, {16, 2}, {32, 2}, {64, 1}, {80, 2}, {96, 1}, {128, 1}, {144, 1}, {160, 1}};
    EXPECT_EQ(codes, want);
}

TEST(DxfOutside, ColorsAndBlocks) {
    const std::string f = OutsideFile("colors.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    // Equal keys in a multimap keep their order of insertion and comparison goes element by
    // element, so these checks also fix the order of the elements within each layer, not just
    // which colours occur.
    std::multimap<std::string, int> colours, inserts;
    const auto els = Elements(*d);
    for (const TElem& e : els)
        if (e.Kind == "CIRCLE")
            colours.insert({e.Layer, e.Eh.dh.Color});
        else if (e.Kind == "INSERT")
            inserts.insert({e.Layer, e.Eh.dh.Color});
    const std::multimap<std::string, int> want{{"BLUE", 170}, {"BLUE", 30}, {"BLUE", 0},
                                               {"RED", 10},   {"RED", 30},  {"RED", 0}};
    EXPECT_EQ(colours, want);
    EXPECT_EQ(inserts, (std::multimap<std::string, int>{{"BLUE", 170}, {"BLUE", 2}, {"RED", 10}, {"RED", 2}}));
    for (const TElem& e : els) {
        if (e.Kind == "LWPOLYLINE") {
            TDxfLwPolyHdr h;
            std::memcpy(&h, e.Body.data(), sizeof h);
            EXPECT_EQ(+(h.n), 4);
            EXPECT_EQ(+(h.Flags & 1), 1);
        } else if (e.Kind == "INSERT") {
            TDxfInsertBody b;
            std::memcpy(&b, e.Body.data(), sizeof b);
            EXPECT_EQ(d->BlockName().GetString(b.iName), "BLOCK2");
        }
    }
    // Goes from the name to its number and from the number to the descriptor. A missing block
    // gives -1, which can't be mistaken for a block that exists but holds zero elements.
    auto blockElems = [&](const char* name) {
        const TAcadBlockDsc* b = d->FindBlock(uint16_t(d->BlockName().FindStrI(name)));
        return b ? int(b->nElem) : -1;
    };
    EXPECT_EQ(blockElems("BLOCK1"), 5);
    EXPECT_EQ(blockElems("BLOCK2"), 7) << "LWPOLYLINE 4, CIRCLE 3; the MTEXT passed over";
    EXPECT_EQ(d->BlockCount(), 6);
    const int32_t circle = d->BlockName().FindStrI("CIRCLE");
    // Checked before the number is cut to 16 bits: a negative result would otherwise turn into a
    // large block number, such as 65535 for -1.
    ASSERT_GT(circle, 0);
    const TAcadBlockDsc* b = d->FindBlock(uint16_t(circle));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->nElem, 1);
    EXPECT_GE(d->LtByLayer, 0);
    EXPECT_GE(d->LtPlna, 0);
    for (int32_t i = 0; i < d->LayerCount(); ++i)
        if (LayerName(*d, i) == "BLUE") {
            EXPECT_EQ(d->TabLayer()[i].col, 170);
        }
}

// The drawings' extents against those GDAL's ogrinfo -al -so (3.6.2) gives for the files with their
// blocks exploded, an outside reader's measure; without a font library texts count by their points,
// as GDAL's do. The inserts reach over their blocks, the MINSERT's over its 5 x 5 copies turned by 15
// degrees, and the polylines of POLI-ALL lie in their tilted planes inside the file's 3DFACE frame.
TEST(DxfOutside, ExtentsAgreeWithAnOutsideReader) {
    struct Case {
        const char* file;
        TDRect want;
    };
    const Case cases[] = {
        {"multi_insert_with_attribs.dxf", {-11.646857, -1.319479, 41.724279, 53.819424}},
        {"ASCII_R12.dxf", {9.969666, 11.744808, 17.428608, 19.616496}},
        {"POLI-ALL210_12.DXF", {-6, -11, 18, 13}},
    };
    for (const Case& c : cases) {
        const std::string f = OutsideFile(c.file);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        // The first argument of DxfAnal must make no difference to the extent, so each file is
        // read anew with both values. The tolerance matches the six decimals of the expected
        // numbers.
        for (bool anal : {false, true}) {
            TDxfObj d(f);
            d.DxfAnal(anal, true);
            const TDRect& e = d.LimDxf();
            EXPECT_NEAR(e.X1, c.want.X1, 1e-6) << c.file << " " << anal;
            EXPECT_NEAR(e.Y1, c.want.Y1, 1e-6) << c.file << " " << anal;
            EXPECT_NEAR(e.X2, c.want.X2, 1e-6) << c.file << " " << anal;
            EXPECT_NEAR(e.Y2, c.want.Y2, 1e-6) << c.file << " " << anal;
        }
    }
}

TEST(DxfOutside, AnArcsBoxHoldsTheAxisPointsItPasses) {
    const std::string f = OutsideFile("hatches_1.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    // More than the 22 elements stored: the ten HATCH entities that the reader passes over are
    // counted here too, 22 + 10 = 32.
    EXPECT_EQ(d->Poc_Entit(), 32);
    int arcs = 0, matched = 0;
    for (const TElem& e : Elements(*d)) {
        if (e.Kind != "ARC")
            continue;
        ++arcs;
        TDxfArcBody a;
        std::memcpy(&a, e.Body.data(), sizeof a);
        // Picks one arc by its start angle and centre. The count of matches at the end proves that
        // the checks below ran for exactly one arc, since a loop that finds nothing would pass
        // without testing anything.
        if (std::fabs(double(a.Start) - 286.78) > 0.01 || std::fabs(double(a.S.X) - 94.2244) > 1e-3)
            continue;
        ++matched;
        // The arc runs counter-clockwise from 286.78 to 152.58 degrees, through 0 and 90 but not
        // through 180 or 270. Its right and top edges are therefore centre plus radius: 94.2244 +
        // 1.8796 = 96.104. The left and bottom edges come from the two end points. A box over the
        // end points alone would stop at about 94.767 on the right and 30.058 at the top.
        const TDRect lim = e.Eh.Lim;
        EXPECT_NEAR(double(a.End), 152.58, 0.01);
        EXPECT_NEAR(lim.X1, 92.556, 1e-3);
        EXPECT_NEAR(lim.X2, 96.104, 1e-3);
        EXPECT_NEAR(lim.Y1, 27.392, 1e-3);
        EXPECT_NEAR(lim.Y2, 31.072, 1e-3);
    }
    EXPECT_EQ(arcs, 6);
    EXPECT_EQ(matched, 1);
}

TEST(DxfOutside, TablesBlocksAndEncodings) {
    struct Case {
        const char* file;
        // A value of -1 leaves that table unchecked for the file.
        int layers, ltypes, styles, blocks;
        bool utf8;
    };
    const Case cases[] = {
        {"Minimal_DXF_AC1021.dxf", 1, 3, 1, 2, true},
        {"small_r14.dxf", -1, -1, -1, 2, false},
        {"r12_blocks_with_no_names.dxf", -1, -1, -1, 3, false},
        {"dxf_unicode.dxf", 3, -1, -1, -1, true},
        {"ASCII_R12.dxf", -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        const std::string f = OutsideFile(c.file);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        auto d = Read(f);
        const int got[] = {d->LayerCount(), d->LTypeCount(), d->StyleCount(), d->BlockCount()};
        const int want[] = {c.layers, c.ltypes, c.styles, c.blocks};
        for (int k = 0; k < 4; ++k) {
            if (want[k] >= 0) {
                EXPECT_EQ(got[k], want[k]) << c.file << " table " << k;
            }
        }
        EXPECT_EQ(d->JeUtf8(), c.utf8) << c.file;
    }
    if (auto f = OutsideFile("dxf_unicode.dxf"); !f.empty()) {
        auto d = Read(f);
        EXPECT_EQ(LayerName(*d, 0), "0");
        EXPECT_EQ(LayerName(*d, 1), "Defpoints");
        // The escape is kept as the seven characters it is written with, while the ü before it is
        // decoded from the file's UTF-8.
        EXPECT_EQ(LayerName(*d, 2), "Tschüss mit \\U+00FC");
    }
    if (auto f = OutsideFile("ASCII_R12.dxf"); !f.empty()) {
        auto d = Read(f);
        const auto census = Census(Elements(*d));
        const std::string layer = "\\U+039B\\U+0391\\U+0393\\U+0395\\U+03A1ÄÜÖ";
        // Using at() makes a missing key throw and fail the test, where operator[] would quietly
        // add a zero.
        EXPECT_EQ(census.at("LINE@" + layer), 2);
        // Five escapes of seven characters and three letters: 5 * 7 + 3 = 38. The length counts
        // characters, so each of the three two-byte letters counts once.
        EXPECT_EQ(platform::Utf8Length(layer), 38u);
    }
}

TEST(DxfOutside, BinaryFilesAreRefusedWithoutTemporaryFiles) {
    for (const char* name : {"bin_dxf_r12.dxf", "bin_dxf_r2000.dxf"}) {
        const std::string f = OutsideFile(name);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        const int before = TempFiles();
        TDxfObj d(f);
        try {
            d.DxfAnal(false, true);
            // Reached when DxfAnal returns without throwing. It records a failure but lets the
            // loop go on to the second file.
            ADD_FAILURE() << name;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), "Binární DXF není podporováno: " + f);
        }
        // Counted while the reader is still alive, so a clean result can't be the work of its
        // destructor.
        EXPECT_EQ(TempFiles(), before) << name;
    }
}

TEST(DxfOutside, NoTemporaryFileOutlivesTheReader) {
    const std::string f = OutsideFile("Leica_Disto_S910.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    const int before = TempFiles();
    {
        auto d = Read(f);
        // Shows that the reader does have temporary files while it lives. Without this the final
        // comparison would also hold for a reader that made none.
        EXPECT_GT(TempFiles(), before);
    }
    EXPECT_EQ(TempFiles(), before);
}

// Every byte changed in turn, every 97th position: nothing is read outside a buffer.
TEST(DxfOutside, MutatedFilesReadNothingOutsideABuffer) {
    const std::string f = OutsideFile("text_alignments.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    std::ifstream in(f, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = (fs::temp_directory_path() / ("tarvo_dxf_mut_" + std::to_string(::getpid()))).string();
    // The step is odd, so positions alternate between even and odd and both kinds of damage below
    // are used in turn.
    for (size_t at = 0; at < original.size(); at += 97) {
        std::string bytes = original;
        // Neither mask is zero, so the byte really changes. An even position that holds a line
        // feed becomes a zero byte, which joins two lines and shifts the pairing of codes and
        // values after it.
        bytes[at] = char(bytes[at] ^ (at % 2 ? 0x55 : '\n'));
        // The temporary stream is closed at the end of this statement, so the reader sees the
        // whole file.
        std::ofstream(path, std::ios::binary) << bytes;
        TDxfObj d(path);
        try {
            // Damaged input may make the reader throw, and that is accepted. The test sets no
            // expected result and shows that neither the reading nor the walk after it crashes.
            d.DxfAnal(false, true);
        } catch (const std::exception&) {
        }
        // Walked after an exception too, so the store has to stay consistent even when reading
        // stopped halfway.
        Elements(d);
    }
    fs::remove(path);
}

// Rules, fixtures built in code

TEST_F(DxfFixture, EntitiesWithoutTablesMakeLayersInNameOrder) {
    // ZETA is met first and gets number 0, ALPHA then pushes it to 1 and MID to 2. Elements
    // already stored must follow these moves.
    auto d = Read(Entities({{0, "LINE"}, {8, "ZETA"}, {0, "LINE"}, {8, "ALPHA"}, {0, "TEXT"}, {8, "MID"}, {1, "x"}}));
    ASSERT_EQ(d->LayerCount(), 3);
    EXPECT_EQ(LayerName(*d, 0), "ALPHA");
    EXPECT_EQ(LayerName(*d, 1), "MID");
    EXPECT_EQ(LayerName(*d, 2), "ZETA");
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(d->TabLayer()[i].col, 0);
    ASSERT_EQ(d->StyleCount(), 1);
    EXPECT_EQ(d->TabStyle()[0].jmeno.Str(), "STANDARD");
    EXPECT_EQ(d->TabStyle()[0].MapaF, 1);
    // Elements keep their layer although layers were inserted before theirs.
    const auto census = Census(Elements(*d));
    EXPECT_EQ(census, (std::map<std::string, int>{{"LINE@ZETA", 1}, {"LINE@ALPHA", 1}, {"TEXT@MID", 1}}));
}

TEST_F(DxfFixture, LayerTableRules) {
    const std::string longName(70, 'L');
    // The table announces two layers in group 70 but four records follow, so the count can't be
    // what ends the reading. The entity names its layer with the full 70 characters and must still
    // find the entry cut to 63, or it would create a fourth layer.
    auto d = Read(Write({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"},
                         {0, "LAYER"},   {2, "B"},      {62, "-5"},   {0, "LAYER"}, {2, longName},
                         {0, "LAYER"},   {2, "A"},      {62, "3"},    {0, "LAYER"}, {2, "B"},
                         {62, "9"},      {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                         {0, "LINE"},    {8, longName}, {0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_EQ(d->LayerCount(), 3) << "the second B is dropped";
    EXPECT_EQ(LayerName(*d, 0), "A");
    EXPECT_EQ(LayerName(*d, 1), "B");
    // The repeated B carries colour 9, and its being dropped leaves the first record's colour in
    // place.
    EXPECT_EQ(d->TabLayer()[1].col, 5) << "|-5|";
    EXPECT_EQ(LayerName(*d, 2), std::string(63, 'L'));
    EXPECT_EQ(Census(Elements(*d)), (std::map<std::string, int>{{"LINE@" + std::string(63, 'L'), 1}}));
}

TEST_F(DxfFixture, LineTypeTableRules) {
    std::vector<std::pair<int, std::string>> p{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}};
    for (const char* n : {"BYLAYER", "BYBLOCK", "CONTINUOUS"})
        p.insert(p.end(), {{0, "LTYPE"}, {2, n}, {70, "0"}, {73, "0"}});
    p.insert(p.end(), {{0, "LTYPE"}, {2, "DASH"}, {73, "4"}, {49, "0.5"}, {49, "-0.25"}, {49, "0"}, {49, "-0.25"}});
    p.insert(p.end(), {{0, "LTYPE"}, {2, "TEN"}, {73, "10"}});
    for (int i = 0; i < 10; ++i)
        p.push_back({49, "1"});
    p.insert(p.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "EOF"}});
    auto d = Read(Write(p));
    ASSERT_EQ(d->LTypeCount(), 5);
    std::map<std::string, int> byName;
    for (int32_t i = 0; i < d->LTypeCount(); ++i)
        byName[platform::UpperCaseUtf8(d->GetLTypeName(i))] = i;
    EXPECT_EQ(byName.size(), 5u) << "one entry each of BYLAYER, BYBLOCK and CONTINUOUS";
    const TLType& dash = d->TabLtype()[size_t(byName.at("DASH"))];
    // The pattern holds running sums of the absolute lengths, with a zero length counted as 0.01:
    // 0.5, then + 0.25 = 0.75, + 0.01 = 0.76, + 0.25 = 1.01. The type with ten lengths of 1 is cut
    // to eight segments, so its last sum is 8.
    const float want[] = {0.5f, 0.75f, 0.76f, 1.01f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(float(dash.Vzor[i]), want[i]) << i;
    const TLType& ten = d->TabLtype()[size_t(byName.at("TEN"))];
    EXPECT_EQ(+(ten.nSeg), 8);
    EXPECT_FLOAT_EQ(float(ten.Vzor[7]), 8);
    EXPECT_EQ(+(dash.typc), 1) << "not in the mapping";
    EXPECT_EQ(d->TabLtype()[size_t(byName.at("BYLAYER"))].typc, 0);
    EXPECT_EQ(d->LtByLayer, byName.at("BYLAYER"));
    EXPECT_EQ(d->LtPlna, byName.at("CONTINUOUS"));
}

TEST_F(DxfFixture, StylesAndBlocks) {
    auto d = Read(Write({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"},
                         {2, "ROMANITALIC"}, {0, "STYLE"}, {2, "STANDARD"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                         {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {8, "0"}, {0, "LINE"},
                         {0, "ENDBLK"}, {0, "BLOCK"}, {2, "b"}, {0, "LINE"}, {0, "LINE"}, {0, "ENDBLK"},
                         {0, "BLOCK"}, {2, "WITHATT"}, {0, "ATTDEF"}, {2, "TAG"}, {0, "ATTDEF"}, {2, "T2"},
                         {0, "CIRCLE"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_EQ(d->StyleCount(), 2);
    EXPECT_EQ(d->TabStyle()[0].jmeno.Str(), "ROMANITALIC");
    EXPECT_EQ(d->TabStyle()[0].MapaF, 23);
    EXPECT_EQ(d->TabStyle()[1].MapaF, 1);
    EXPECT_EQ(d->BlockCount(), 2) << "b is B";
    const TAcadBlockDsc* b = d->FindBlock(uint16_t(d->BlockName().FindStrI("B")));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->nElem, 1) << "the first B stays";
    const TAcadBlockDsc* w = d->FindBlock(uint16_t(d->BlockName().FindStrI("WITHATT")));
    ASSERT_TRUE(w);
    // The two ATTDEF records are counted in nAtr and leave just the CIRCLE in nElem.
    EXPECT_EQ(w->nElem, 1);
    EXPECT_EQ(w->nAtr, 2);
    EXPECT_EQ(d->ElemCount(), 0) << "block elements are not in the store";
}

// ENDSEC arrives while CUT still waits for its ENDBLK. The finished block B before it must
// survive, and CUT must leave no descriptor behind even if its name has been entered.
TEST_F(DxfFixture, ABlockCutOffBeforeItsEndIsDroppedAtTheFileEnd) {
    auto d = Read(Write({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {0, "ENDBLK"},
                         {0, "BLOCK"}, {2, "CUT"}, {0, "LINE"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"},
                         {2, "ENTITIES"}, {0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}));
    EXPECT_EQ(d->BlockCount(), 1);
    EXPECT_FALSE(d->FindBlock(uint16_t(d->BlockName().FindStrI("CUT")))) << "an open block is dropped";
}

TEST_F(DxfFixture, TextControlSequences) {
    struct Case {
        const char* value;
        const char* text;
    };
    // The letters work in either case, and the underline and overline marks vanish from the text.
    // A number needs exactly three decimal digits: %%065BC takes 065 as the letter A and leaves
    // BC. A sequence that is unknown or too short, such as %%q, %%17 or a trailing %%, stays as
    // written.
    const Case cases[] = {
        {"45%%d text", "45° text"},
        {"±%%p0.05", "±±0.05"},
        {"%%c12", "⌀12"},
        {"100%%%", "100%"},
        {"%%uPodtrženo%%u", "Podtrženo"},
        {"%%176", "°"},
        {"%%065BC", "ABC"},
        {"%%O%%D%%C", "°⌀"},
        {"50%%", "50%%"},
        {"%%q", "%%q"},
        {"%%17", "%%17"},
        {"%%1x2", "%%1x2"},
    };
    for (const Case& c : cases) {
        auto d = Read(Entities({{0, "TEXT"}, {1, c.value}}));
        const auto els = Elements(*d);
        ASSERT_EQ(els.size(), 1u) << c.value;
        EXPECT_EQ(d->GetElText(els[0].Body.data(), int32_t(els[0].Body.size())), c.text) << c.value;
    }
}

TEST_F(DxfFixture, AUtf8FileDecodesLayersAndTextsButNotBlockNames) {
    // The version AC1021 in the header is what turns on UTF-8 decoding. The fixture has no other
    // sign of the encoding, and the header comes before the names that depend on it.
    const std::string file = Write({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"}, {0, "ENDSEC"},
                                    {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "Žluť"}, {0, "ENDBLK"},
                                    {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, "Žluťoučký"},
                                    {1, "Kůň %%176"}, {0, "ENDSEC"}, {0, "EOF"}});
    auto d = Read(file);
    EXPECT_TRUE(d->JeUtf8());
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 1u);
    EXPECT_EQ(els[0].Layer, "Žluťoučký");
    EXPECT_EQ(d->TabLayer()[0].jmeno.Str(), Utf8ToAnsi("Žluťoučký")) << "kept in the legacy code page";
    EXPECT_EQ(d->GetElText(els[0].Body.data(), int32_t(els[0].Body.size())), "Kůň °");
    // Block names are numbered from 1, so this is the first one.
    EXPECT_EQ(d->BlockName().GetString(1), "Žluť") << "the file's bytes";
}

// Groups take effect in the order they arrive. In the first LINE group 62 sets 9 and group 8 then
// writes the layer's 4 over it; in the second the order is reversed and 9 remains.
TEST_F(DxfFixture, ColoursLayersAndPaperSpace) {
    auto d = Read(Write({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "L"},
                         {62, "4"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},
                         {62, "9"}, {8, "L"}, {10, "1"}, {0, "LINE"}, {8, "L"}, {62, "9"}, {0, "LINE"}, {8, "L"},
                         {67, "1"}, {10, "1000"}, {0, "ENDSEC"}, {0, "EOF"}}));
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 2u) << "paper space leaves no element";
    EXPECT_EQ(+(els[0].Eh.dh.Color), 4) << "62 before 8: the layer's colour";
    EXPECT_EQ(+(els[1].Eh.dh.Color), 9) << "62 after 8 stays";
    EXPECT_LT(d->LimDxf().X2, 1000) << "and no box";
}

TEST_F(DxfFixture, TheTextFrameComesFromTheFontLibrary) {
    // Notes each request for a text frame and passes it on to the fake library, so the reader
    // still gets usable frames while the test can look at what it asked for.
    struct TRecordingLib : test::TFakeFontLib {
        bool TextRamMP(const TGdsTxParam& p, const TDPoint& P, const std::string& Tx, double Rot,
                       TRectRam& ram) override {
            Params.push_back(p);
            At.push_back(P);
            return test::TFakeFontLib::TextRamMP(p, P, Tx, Rot, ram);
        }
        std::vector<TGdsTxParam> Params;
        std::vector<TDPoint> At;
    };
    auto lib = std::make_unique<TRecordingLib>();
    // Ownership moves to the global library in the next line, so a plain pointer is kept for the
    // checks. It stays valid until TearDown clears the library.
    TRecordingLib* rec = lib.get();
    SetGdsFontLib(std::move(lib));
    auto d = Read(Entities({{0, "TEXT"}, {1, "AB"}, {10, "5"}, {20, "6"}, {40, "0"},
                            {0, "TEXT"}, {1, "AB"}, {10, "5"}, {20, "6"}, {11, "7"}, {21, "8"}, {40, "2"},
                            {41, "0.5"}, {72, "1"}, {73, "2"}}));
    ASSERT_EQ(rec->Params.size(), 2u);
    // A text height of 0 is replaced by a tiny positive one before it reaches the library.
    EXPECT_DOUBLE_EQ(rec->Params[0].my, 1e-7);
    EXPECT_EQ(rec->Params[0].fn, 1);
    // Horizontal 1 and vertical 2 give 16 + 64 = 80. The width asked for two checks below is the
    // height times the factor of group 41: 2 * 0.5 = 1.
    EXPECT_EQ(rec->Params[1].fc, 80);
    EXPECT_DOUBLE_EQ(rec->Params[1].my, 2);
    EXPECT_DOUBLE_EQ(rec->Params[1].mx, 1);
    EXPECT_EQ(rec->At[1], TransformDP(d->TrObj->ToWorld, {7, 8})) << "from the alignment point";
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 2u);
    EXPECT_GT(+(els[1].Eh.Lim.X2 - els[1].Eh.Lim.X1), 0.5) << "the box holds the frame";
}

TEST_F(DxfFixture, ThreeHundredLayersFoldWithOneProtocolLine) {
    std::vector<std::pair<int, std::string>> body;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        // The zero padding makes the order by name equal the order by number, so layer i is the
        // one called L followed by i. Each point also carries i as its X, which tells below which
        // layer it was given in the file.
        std::snprintf(name, sizeof name, "L%03d", i);
        body.insert(body.end(), {{0, "POINT"}, {8, name}, {10, std::to_string(i)}});
    }
    auto d = std::make_unique<TDxfObj>(Entities(body));
    std::vector<std::string> lines;
    // Set before DxfAnal, because the lines are produced during the reading.
    d->Protocol = [&](const std::string& l) { lines.push_back(l); };
    d->DxfAnal(false, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Více než 256 vrstev (300): prvky dalších vrstev jsou ve vrstvě L255");
    int folded = 0;
    for (const TElem& e : Elements(*d)) {
        TDPRec3D p;
        std::memcpy(&p, e.Body.data(), sizeof p);
        const int i = int(p.X);
        // The layer number is a single byte, so 255 is the highest. Points 0 to 254 keep their own
        // layer, and points 255 to 299 share the last one, which makes 45.
        EXPECT_EQ(+(e.Eh.dh.Lvl), std::min(i, 255)) << i;
        folded += e.Eh.dh.Lvl == 255;
    }
    EXPECT_EQ(folded, 45);
}

TEST_F(DxfFixture, IterationWindowsAndNumbers) {
    auto d = Read(Entities({{0, "POINT"}, {10, "1"}, {20, "1"}, {0, "POINT"}, {10, "5"}, {20, "5"},
                            {0, "CIRCLE"}, {10, "100"}, {20, "200"}, {40, "5"}}));
    ASSERT_EQ(d->ElemCount(), 3);
    EXPECT_FALSE(d->GotoObjekt(4));
    ASSERT_TRUE(d->GotoObjekt(3));
    EXPECT_EQ(d->ElInd(), 3);
    const TDRect lim = d->WElem->Eh.Lim;
    // The box is the centre minus and plus the radius: 100 - 5 = 95 on the left and 200 + 5 = 205
    // at the top.
    EXPECT_EQ(lim.X1, 95);
    EXPECT_EQ(lim.Y2, 205);
    // Meets the point at (5, 5) alone. ElInd still gives its number in the whole store, 2, and not
    // its place within the walk.
    d->StartObjekty({4, 4, 6, 6}, false);
    ASSERT_TRUE(d->NextObjekt());
    EXPECT_EQ(d->ElInd(), 2);
    EXPECT_FALSE(d->NextObjekt());
    d->StartObjekty({-50, -50, -40, -40}, false);
    EXPECT_FALSE(d->NextObjekt()) << "a window off every box";
}

} // namespace

namespace {

// Copies a T out of the body at the given offset. A body that is too short yields a value of all
// zeros instead of a read past its end. T has to be a type that can be copied byte by byte.
template <class T> T BodyAs(const TElem& e, size_t ofs = 0) {
    T v{};
    if (ofs + sizeof v <= e.Body.size())
        std::memcpy(&v, e.Body.data() + ofs, sizeof v);
    return v;
}

// The vertices follow the polyline header without gaps, so vertex i starts at the header length
// plus i times the record size. The header's n decides how many are taken.
std::vector<TAcadVert> Vertices(const TElem& e) {
    const auto h = BodyAs<TDxfPolyHdr>(e);
    std::vector<TAcadVert> v(h.n);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = BodyAs<TAcadVert>(e, DxfPolyHeadLen + i * sizeof(TAcadVert));
    return v;
}


TEST(DxfOutside, PolylinesOfTheRealFiles) {
    struct Case {
        const char* file;
        std::map<std::string, int> shapes; // "flags/vertices" -> count
        // Zero or more selects the check of the vertex total and of the flags, and -1 selects the
        // comparison of shapes. The two closing checks belong to these two cases.
        int vertexRecords;
    };
    const Case cases[] = {
        {"POLI-ALL210_12.DXF", {}, 101},
        {"small_r13.dxf", {{"0/2", 13}, {"1/6", 2}, {"1/5", 1}}, -1},
        {"cc_dxflib.dxf", {{"8/5", 1}}, -1},
        {"hatches_1.dxf", {{"1/4", 12}, {"0/3", 2}, {"0/6", 2}}, -1},
    };
    for (const Case& c : cases) {
        const std::string f = OutsideFile(c.file);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        auto d = Read(f);
        std::map<std::string, int> shapes;
        std::map<int, int> flags;
        int records = 0;
        for (const TElem& e : Elements(*d)) {
            if (e.Kind == "POLYLINE") {
                const auto h = BodyAs<TDxfPolyHdr>(e);
                ++shapes[std::to_string(h.Flags) + "/" + std::to_string(h.n)];
                ++flags[h.Flags];
                records += h.n;
                // Header and vertices must fill the body exactly, with no bytes left over, since n
                // is all a consumer has to find the end.
                EXPECT_EQ(e.Body.size(), size_t(DxfPolyHeadLen) + h.n * sizeof(TAcadVert));
            } else if (e.Kind == "LWPOLYLINE") {
                const auto h = BodyAs<TDxfLwPolyHdr>(e);
                ++shapes[std::to_string(h.Flags & 1) + "/" + std::to_string(h.n)];
                EXPECT_EQ(e.Body.size(), size_t(DxfLwHeadLen) + h.n * sizeof(TAcadLWVert));
            }
        }
        if (c.vertexRecords >= 0) {
            // The file has 30 polylines, 16 with flag 0 and 14 with flag 1, and 101 vertices among
            // them.
            EXPECT_EQ(records, c.vertexRecords) << c.file;
            EXPECT_EQ(flags, (std::map<int, int>{{0, 16}, {1, 14}})) << c.file;
        } else {
            EXPECT_EQ(shapes, c.shapes) << c.file;
        }
    }
}

TEST(DxfOutside, InsertsAttributesAndTheirBlocks) {
    const std::string f = OutsideFile("multi_insert_with_attribs.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    const auto els = Elements(*d);
    std::vector<std::string> texts;
    for (const TElem& e : els) {
        if (e.Kind == "INSERT") {
            const auto b = BodyAs<TDxfInsertBody>(e);
            EXPECT_EQ(d->BlockName().GetString(b.iName), "FLAG");
            EXPECT_EQ(+(b.Cols), 5);
            EXPECT_EQ(+(b.Rows), 5);
            EXPECT_EQ(+(b.ColSp), 10);
            EXPECT_EQ(+(b.RowSp), 10);
            EXPECT_EQ(+(b.AttFollow), 1);
        } else if (e.Kind == "ATTRIB") {
            // Attributes are elements of their own that come after their insert in the store, so
            // one insert with three attributes makes four elements.
            texts.push_back(d->GetElText(e.Body.data(), int32_t(e.Body.size())));
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Flag", "x = 0.000", "y = 0.000"}));
    const TAcadBlockDsc* flag = d->FindBlock(uint16_t(d->BlockName().FindStrI("FLAG")));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->nElem, 2);
    // The block has three attribute definitions, matching the three attributes that follow the
    // insert.
    EXPECT_EQ(flag->nAtr, 3);

    const std::string r12 = OutsideFile("ASCII_R12.dxf");
    auto a = Read(r12);
    for (const TElem& e : Elements(*a))
        if (e.Kind == "INSERT") {
            const uint16_t n = BodyAs<TDxfInsertBody>(e).iName;
            EXPECT_EQ(a->BlockName().GetString(n), "*U1");
            const TAcadBlockDsc* b = a->FindBlock(n);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->nElem, 1);
            TAcadElemHdr h;
            // Elements of a block lie in the block memory, each starting with the same 47-byte
            // header as in the store. ElAdr is the offset of the block's first one.
            std::memcpy(&h, a->FBlockMem->Memory() + b->ElAdr, sizeof h);
            EXPECT_EQ(+(h.Typ), TEXT_);
        }
}

TEST(DxfOutside, ElementsOfAFeatureKey) {
    const std::string f = OutsideFile("colors.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    auto d = Read(f);
    ASSERT_TRUE(d->GotoObjekt(1));
    TDxfFeatureRec key;
    // The key is taken from the element the reader stands on, so GotoObjekt must come first. The
    // list found from the key is ascending and includes that element itself.
    ASSERT_TRUE(d->GetFeatId(key));
    std::vector<int32_t> found;
    EXPECT_TRUE(d->ListElemFeat(found, key));
    EXPECT_EQ(found, (std::vector<int32_t>{1, 3, 4, 9}));
}

TEST_F(DxfFixture, FacesAndInserts) {
    auto d = Read(Entities({{0, "SOLID"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {12, "5"}, {22, "6"},
                            {0, "TRACE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {12, "5"}, {22, "6"},
                            {0, "3DFACE"}, {10, "1"}, {11, "2"}, {12, "3"}, {13, "4"}, {13, "5"}, {70, "3"},
                            {0, "INSERT"}, {2, "B"}, {10, "7"}, {20, "8"},
                            {0, "INSERT"}, {67, "1"}, {8, "PAPER"}, {2, "C"}}));
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 4u) << "the paper-space insert is dropped";
    // SOLID and TRACE get the same three corners but differ in the missing fourth. SOLID repeats
    // the first corner, (1, 2), while TRACE leaves zeros, which then count in its box.
    const auto solid = BodyAs<TDxfTraceBody>(els[0]);
    EXPECT_EQ(+(solid.C[3].X), 1);
    EXPECT_EQ(+(solid.C[3].Y), 2) << "corner 4 is corner 1";
    const auto trace = BodyAs<TDxfTraceBody>(els[1]);
    EXPECT_EQ(+(trace.C[3].X), 0);
    EXPECT_EQ(+(els[1].Eh.Lim.X1), 0) << "the box reaches the origin";
    const auto face = BodyAs<TDxf3DFaceBody>(els[2]);
    EXPECT_EQ(+(face.C[3].X), 4) << "the fifth X is ignored";
    EXPECT_EQ(+(face.Edges), 3);
    const auto ins = BodyAs<TDxfInsertBody>(els[3]);
    // Groups the INSERT leaves out take neutral values, a scale of 1 and a single column and row,
    // so that the block is placed once and unchanged.
    EXPECT_EQ(+(ins.ScaleX), 1);
    EXPECT_EQ(+(ins.ScaleY), 1);
    EXPECT_EQ(+(ins.ScaleZ), 1);
    EXPECT_EQ(+(ins.Cols), 1);
    EXPECT_EQ(+(ins.Rows), 1);
    for (int32_t i = 0; i < d->LayerCount(); ++i)
        EXPECT_NE(LayerName(*d, i), "PAPER") << "8 after a nonzero 67 is ignored";
}

// A square block of side 2 about its base point (1, 1), inserted turned, as an array, inside another
// block, before the block table and inside itself.
TEST_F(DxfFixture, AnInsertsBoxIsItsBlockThroughItsTransform) {
    const std::vector<std::pair<int, std::string>> blocks{
        {0, "SECTION"},    {2, "BLOCKS"}, {0, "BLOCK"},  {2, "SQ"},    {10, "1"},     {20, "1"},
        {0, "LWPOLYLINE"}, {90, "4"},     {10, "0"},     {20, "0"},    {10, "2"},     {20, "0"},
        {10, "2"},         {20, "2"},     {10, "0"},     {20, "2"},    {0, "ENDBLK"}, {0, "BLOCK"},
        {2, "OUTER"},      {0, "INSERT"}, {2, "SQ"},     {10, "3"},    {50, "90"},    {0, "ENDBLK"},
        {0, "BLOCK"},      {2, "LOOP"},   {0, "LINE"},   {10, "1"},    {11, "2"},     {0, "INSERT"},
        {2, "LOOP"},       {10, "50"},    {0, "ENDBLK"}, {0, "ENDSEC"}};
    const std::vector<std::pair<int, std::string>> entities{
        {0, "SECTION"}, {2, "ENTITIES"}, {0, "INSERT"}, {2, "SQ"},     {10, "10"},
        {20, "10"},     {50, "45"},      {0, "INSERT"}, {2, "SQ"},     {41, "2"},
        {42, "2"},      {70, "3"},       {71, "2"},     {44, "5"},     {45, "4"},
        {0, "INSERT"},  {2, "OUTER"},    {20, "20"},    {0, "INSERT"}, {2, "LOOP"},
        {0, "INSERT"},  {2, "NONE"},     {10, "-7"},    {20, "-8"},    {0, "ENDSEC"}};
    // Half the diagonal of the square of side 2. Turned by 45 degrees about its base point, which
    // lands on (10, 10), the square reaches this far in each of the four directions.
    const double r2 = std::sqrt(2.0);
    // The second insert doubles the square to -2..2 and repeats it in 3 columns 5 apart and 2 rows
    // 4 apart. The spacings aren't scaled, so the far edges are 2 + 10 = 12 and 2 + 4 = 6. OUTER
    // shifts its square to x 2..4 and is itself raised by 20. LOOP counts just its line, because
    // the insert of itself adds nothing. An unknown block shrinks to the insertion point.
    const TDRect want[] = {{10 - r2, 10 - r2, 10 + r2, 10 + r2},
                           {-2, -2, 12, 6},
                           {2, 19, 4, 21},
                           {1, 0, 2, 0},
                           {-7, -8, -7, -8}};
    // Takes the first part by value, so it can be extended while the caller's list stays as it was
    // for the other order.
    auto file = [](std::vector<std::pair<int, std::string>> a,
                   const std::vector<std::pair<int, std::string>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back({0, "EOF"});
        return a;
    };
    // With the entities first, the blocks are still unknown when the inserts are read, yet the
    // boxes must come out the same.
    for (bool blocksFirst : {true, false}) {
        auto d = Read(Write(blocksFirst ? file(blocks, entities) : file(entities, blocks)));
        const auto els = Elements(*d);
        ASSERT_EQ(els.size(), 5u);
        TDRect all;
        InitDRectEmpty(all);
        for (size_t i = 0; i < els.size(); ++i) {
            const TDRect& b = els[i].Eh.Lim;
            EXPECT_NEAR(b.X1, want[i].X1, 1e-9) << i << " " << blocksFirst;
            EXPECT_NEAR(b.Y1, want[i].Y1, 1e-9) << i << " " << blocksFirst;
            EXPECT_NEAR(b.X2, want[i].X2, 1e-9) << i << " " << blocksFirst;
            EXPECT_NEAR(b.Y2, want[i].Y2, 1e-9) << i << " " << blocksFirst;
            DRectUnion(want[i], all);
        }
        if (blocksFirst) {
            EXPECT_NEAR(d->LimDxf().X2, all.X2, 1e-9);
            EXPECT_NEAR(d->LimDxf().Y2, all.Y2, 1e-9);
        }
        std::array<TDPoint, 4> c;
        ASSERT_TRUE(d->InsertFrame(BodyAs<TDxfInsertBody>(els[1]), c));
        // Corners 0 and 2 are opposite each other, so these two are enough to fix the frame of an
        // insert that isn't turned.
        EXPECT_NEAR(c[0].X, -2, 1e-9);
        EXPECT_NEAR(c[0].Y, -2, 1e-9);
        EXPECT_NEAR(c[2].X, 12, 1e-9);
        EXPECT_NEAR(c[2].Y, 6, 1e-9) << "the frame holds the whole array";
        EXPECT_FALSE(d->InsertFrame(BodyAs<TDxfInsertBody>(els[4]), c)) << "an unknown block has none";
    }
}

// 2D entities whose extrusion is (0, 0, -1) are mirrored across the Y axis, as mirrored drawings
// write them; curves keep running counter-clockwise on the drawing.
TEST_F(DxfFixture, EntitiesOfAnObjectCoordinateSystem) {
    // Group 230 is the Z part of the extrusion direction. Groups 210 and 220 are left out and stay
    // 0.
    const std::pair<int, std::string> down{230, "-1"};
    auto d = Read(Entities({{0, "ARC"},    {10, "5"},     {40, "1"},         {50, "0"}, {51, "90"},
                            down,          {0, "CIRCLE"}, {10, "2"},         {20, "3"}, {30, "1"},
                            {40, "1"},     down,          {0, "LWPOLYLINE"}, {90, "2"}, {10, "1"},
                            {20, "2"},     {42, "0.5"},   {10, "3"},         {20, "4"}, down,
                            {0, "TEXT"},   {10, "1"},     {20, "1"},         {1, "T"},  down,
                            {0, "INSERT"}, {2, "B"},      {10, "4"},         {20, "1"}, {50, "30"},
                            down,          {0, "LINE"},   {10, "1"},         {11, "2"}, down}));
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 6u);
    const auto arc = BodyAs<TDxfArcBody>(els[0]);
    EXPECT_DOUBLE_EQ(arc.S.X, -5);
    // Mirroring turns an angle a into 180 - a, so 0 and 90 become 180 and 90. Start and end are
    // then swapped to keep the arc running counter-clockwise, from 90 to 180. The box lies left of
    // the new centre, from -5 - 1 = -6 to -5.
    EXPECT_NEAR(arc.Start, 90, 1e-9);
    EXPECT_NEAR(arc.End, 180, 1e-9);
    EXPECT_NEAR(els[0].Eh.Lim.X1, -6, 1e-9);
    EXPECT_NEAR(els[0].Eh.Lim.X2, -5, 1e-9);
    const auto circle = BodyAs<TDxfCircleBody>(els[1]);
    EXPECT_DOUBLE_EQ(circle.S.X, -2);
    EXPECT_DOUBLE_EQ(circle.S.Y, 3);
    // Z changes sign along with X, because the entity's own Z axis points down. Y is kept.
    EXPECT_DOUBLE_EQ(circle.S.Z, -1);
    const auto v1 = BodyAs<TAcadLWVert>(els[2], DxfLwHeadLen),
               v2 = BodyAs<TAcadLWVert>(els[2], DxfLwHeadLen + 28);
    EXPECT_DOUBLE_EQ(v1.B2.X, -1);
    EXPECT_DOUBLE_EQ(v2.B2.X, -3);
    EXPECT_FLOAT_EQ(v1.vyduti, -0.5f) << "the bulge turns the other way";
    EXPECT_NEAR(els[2].Eh.Lim.X1, -3, 1e-9);
    const auto text = BodyAs<TAcadTx1Rec_>(els[3]);
    EXPECT_DOUBLE_EQ(text.B.X, -1);
    // A text without rotation ends up turned by 180 degrees, held in ten-thousandths of a degree.
    EXPECT_EQ(text.St.Stoc, 1800000);
    const auto ins = BodyAs<TDxfInsertBody>(els[4]);
    EXPECT_DOUBLE_EQ(ins.B.X, -4);
    // The angle becomes 180 - 30 = 150. Rotation alone can't express a mirror image, so the Y
    // scale changes sign as well.
    EXPECT_NEAR(ins.Rot, 150, 1e-9);
    EXPECT_DOUBLE_EQ(ins.ScaleY, -1) << "the block's Y axis mirrored";
    EXPECT_DOUBLE_EQ(BodyAs<TDxfLineBody>(els[5]).A.X, 1) << "a LINE is in drawing coordinates";
}

TEST_F(DxfFixture, PolylinesAndPolyfaces) {
    std::vector<std::pair<int, std::string>> p{{0, "POLYLINE"}, {70, "64"}, {71, "8"}};
    for (int i = 0; i < 8; ++i)
        p.insert(p.end(), {{0, "VERTEX"}, {10, std::to_string(i)}, {20, "1"}, {70, "192"}});
    // Face records of the polyface. Their coordinates are set to 1000 to show that they are no
    // part of the geometry.
    for (int i = 0; i < 6; ++i)
        p.insert(p.end(), {{0, "VERTEX"}, {10, "1000"}, {20, "1000"}, {70, "128"}, {71, "1"}, {72, "-2"},
                           {73, "3"}, {74, "4"}});
    p.push_back({0, "SEQEND"});
    p.insert(p.end(), {{0, "LWPOLYLINE"}, {90, "5"}, {62, "3"}, {8, "L"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "2"},
                       {10, "3"}, {20, "3"}, {42, "0.5"}});
    p.insert(p.end(), {{0, "LWPOLYLINE"}, {90, "0"}});
    auto d = Read(Entities(p));
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 2u) << "an empty LWPOLYLINE is not stored outside a block";
    const auto h = BodyAs<TDxfPolyHdr>(els[0]);
    EXPECT_EQ(+(h.n), 14);
    EXPECT_EQ(+(h.G71), 8);
    // The file gives no group 72 on the POLYLINE, so this 6 is the number of face records read.
    // Together with the 8 vertices they make the 14 records of n.
    EXPECT_EQ(+(h.G72), 6);
    EXPECT_EQ(+(els[0].Eh.Lim.X2), 7) << "the box over the 8 vertices only";
    EXPECT_EQ(+(els[0].Eh.Lim.Y2), 1);
    int32_t sit[4];
    // Record 8 is the first face, right after vertices 0 to 7. Its corner numbers must keep their
    // sign, since a minus marks an edge that isn't drawn.
    Vertices(els[0])[8].GetSit(sit);
    EXPECT_EQ(sit[1], -2);
    const auto lw = BodyAs<TDxfLwPolyHdr>(els[1]);
    EXPECT_EQ(+(lw.n), 3) << "90 said 5, three were read";
    // Three vertices of 28 bytes take 84, and the header the remaining 7. The body is sized by the
    // vertices read and not by the number announced.
    EXPECT_EQ(els[1].Body.size(), 91u);
    // A LINE with the same order of groups takes the layer's colour instead, so the two kinds must
    // not share this step.
    EXPECT_EQ(+(els[1].Eh.dh.Color), 3) << "group 8 sets only the layer";
    EXPECT_FLOAT_EQ(BodyAs<TAcadLWVert>(els[1], DxfLwHeadLen + 2 * sizeof(TAcadLWVert)).vyduti, 0.5f);
}

TEST_F(DxfFixture, AttributeRuns) {
    auto d = Read(Entities({{0, "INSERT"}, {2, "B"}, {66, "1"}, {0, "ATTRIB"}, {1, " A1 "}, {10, "1"}, {11, "5"},
                            {0, "ATTRIB"}, {1, "A2"}, {74, "2"}, {70, "8"}, {0, "ATTRIB"}, {1, "A3"}, {8, "AL"},
                            {0, "SEQEND"}}));
    const auto els = Elements(*d);
    ASSERT_EQ(els.size(), 4u);
    std::vector<std::string> texts;
    for (size_t i = 1; i < els.size(); ++i)
        texts.push_back(d->GetElText(els[i].Body.data(), int32_t(els[i].Body.size())));
    EXPECT_EQ(texts, (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(+(els[1].Eh.Lim.X2), 5) << "the box covers B and B1";
    // An attribute takes its vertical justification from group 74, whereas a TEXT takes it from
    // group 73. The blanks around the first value are gone as well.
    EXPECT_EQ(BodyAs<TAcadTx1Rec_>(els[2]).VJust, 2);
    EXPECT_EQ(BodyAs<TAcadTx1Rec_>(els[2]).xxx, 8);
    EXPECT_EQ(els[3].Layer, "AL");
    EXPECT_LT(d->LimDxf().X2, 5) << "attributes do not enlarge the extent";
}

TEST_F(DxfFixture, FeatureKeys) {
    std::vector<std::pair<int, std::string>> p{
        {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "EMPTY"}, {0, "ENDBLK"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"}};
    for (const char* flags : {"16", "32", "64", "128", "0"})
        p.insert(p.end(), {{0, "POLYLINE"}, {70, flags}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}});
    p.insert(p.end(), {{0, "INSERT"}, {2, "EMPTY"}, {0, "TEXT"}, {1, "t"}, {7, "S1"}, {0, "TEXT"}, {8, "TL"},
                       {1, "t"}, {7, "S2"}, {0, "ENDSEC"}, {0, "EOF"}});
    auto d = std::make_unique<TDxfObj>(Write(p));
    d->DxfAnal(false, true);
    std::vector<bool> got;
    TDxfFeatureRec f;
    d->StartElemList();
    while (d->NextObjekt())
        got.push_back(d->GetFeatId(f));
    // The polylines with flags 32 and 128 and the insert of an empty block have no feature key.
    // The other polylines and both texts have one.
    EXPECT_EQ(got, (std::vector<bool>{true, false, true, false, true, false, true, true}));
    ASSERT_TRUE(d->GotoObjekt(8));
    ASSERT_TRUE(d->GetFeatId(f));
    EXPECT_EQ(+(f.TypX), 1);
    EXPECT_EQ(+(f.font), 1) << "the low byte of the style number";
    TDxfTxFeatureRec w;
    // Works on the element current since GotoObjekt(8). It spells out names where the numeric key
    // holds table positions, so the line type name can be checked against the STY of the key just
    // read.
    ASSERT_TRUE(d->GetTxFeatId(w));
    EXPECT_EQ(w.Layer.Str(), "TL");
    EXPECT_EQ(w.TxSTY.Str(), d->GetLTypeName(f.STY));
    EXPECT_EQ(+(w.ZnScale), 1.0f);
}

TEST_F(DxfFixture, SelectionOfElements) {
    // The bus serves the whole process, so messages and handlers left by earlier tests are cleared
    // before counting begins.
    platform::MessageBus().Reset();
    int posted = 0;
    const auto id = platform::MessageBus().Register([&](platform::TMessage& m) {
        posted += m.Msg == TDxfObj::SelectionMsg;
    });
    auto d = Read(Entities({{0, "POINT"}, {0, "POINT"}, {0, "POINT"}, {0, "POINT"}, {0, "POINT"}}));
    // Bit 0 of the element state marks it as selected. The marks are read back from the store,
    // independently of the count that the reader keeps.
    auto selected = [&] {
        std::vector<int32_t> s;
        d->StartElemList();
        while (d->NextObjekt())
            if (d->WElem->Eh.estat & 1)
                s.push_back(d->ElInd());
        return s;
    };
    // Messages wait in a queue, so the handler runs only when they are processed here. The counter
    // is cleared first, and the result is the number of messages since the last drain.
    auto drain = [&] {
        posted = 0;
        platform::MessageBus().processPendingMessages();
        return posted;
    };
    const std::vector<int32_t> list{2, 5};
    EXPECT_TRUE(d->SelectElemFromList(&list));
    EXPECT_EQ(d->SelObjCount(), 2);
    EXPECT_EQ(drain(), 1) << "once, at the end of the batch";
    EXPECT_EQ(selected(), list);
    d->BeginUpdateSelObj();
    d->SetSelObjCount(7);
    EXPECT_EQ(drain(), 0);
    d->EndUpdateSelObj(true);
    EXPECT_EQ(drain(), 1);
    d->BeginUpdateSelObj();
    d->SetSelObjCount(3);
    // Ending the batch with false drops the message for good. The next change sends exactly one,
    // so nothing was held back.
    d->EndUpdateSelObj(false);
    EXPECT_EQ(drain(), 0);
    d->SetSelObjCount(4);
    EXPECT_EQ(drain(), 1) << "outside a batch";
    d->ClearSelect();
    EXPECT_EQ(d->SelObjCount(), 0);
    EXPECT_EQ(drain(), 0) << "silently";
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(d->SelectElemFromList(nullptr));
    // The handler refers to a local variable of this test and must not outlive it.
    platform::MessageBus().Unregister(id);
}

} // namespace

namespace {

std::vector<int32_t> AreaWalk(TDxfObj& d, const TDRect& w) {
    std::vector<int32_t> out;
    d.StartObjekty(w, false);
    while (d.NextObjekt())
        out.push_back(d.ElInd());
    return out;
}

// Every element in order, kept where its box meets the window.
std::vector<int32_t> FilteredWalk(TDxfObj& d, const TDRect& w) {
    std::vector<int32_t> out;
    d.StartElemList();
    while (d.NextObjekt())
        if (DRectsOverlap(d.WElem->Eh.Lim, w))
            out.push_back(d.ElInd());
    return out;
}

// Small windows on a grid over the drawing, larger ones, and one around all of it.
std::vector<TDRect> Windows(const TDRect& e) {
    std::vector<TDRect> out;
    const double w = e.X2 - e.X1, h = e.Y2 - e.Y1;
    // Three sizes at 7 x 7 positions make 147 windows, and the one around everything is the last.
    // The size is the outer loop, so windows 0 to 48 have the first size and 49 to 97 the second.
    for (double f : {0.02, 0.1, 0.3})
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                // Each window is centred on its grid point, so those at the border lie partly
                // outside the drawing.
                const double x = e.X1 + w * i / 6 - w * f / 2, y = e.Y1 + h * j / 6 - h * f / 2;
                out.push_back({x, y, x + w * f, y + h * f});
            }
    out.push_back({e.X1 - 1, e.Y1 - 1, e.X2 + 1, e.Y2 + 1});
    return out;
}

} // namespace

TEST_F(DxfFixture, WalksByAreaYieldTheElementsOfTheFullWalkInItsOrder) {
    // A generated drawing of lines of every length and circles, then real drawings.
    std::vector<std::pair<int, std::string>> body;
    // A fixed seed gives the same drawing on each run, so a failure can be repeated.
    std::mt19937 rnd(3);
    std::uniform_real_distribution<double> at(0, 5000), len(-30, 30);
    for (int i = 0; i < 6000; ++i) {
        const double x = at(rnd), y = at(rnd) / 2;
        if (i % 5 == 0) {
            body.insert(body.end(), {{0, "CIRCLE"}, {8, "C"}, {10, std::to_string(x)}, {20, std::to_string(y)},
                                     {40, std::to_string(std::fabs(len(rnd)))}});
            continue;
        }
        const double k = i % 100 == 0 ? 100 : 1; // now and then a line across much of it
        body.insert(body.end(), {{0, "LINE"}, {8, "L"}, {10, std::to_string(x)}, {20, std::to_string(y)},
                                 {11, std::to_string(x + k * len(rnd))}, {21, std::to_string(y + k * len(rnd))}});
    }
    std::vector<std::string> files{Entities(body)};
    // Outside drawings are added where they exist. The generated one comes first and is enough for
    // the test to run without them.
    for (const char* name : {"colors.dxf", "hatches_1.dxf", "POLI-ALL210_12.DXF", "multi_insert_with_attribs.dxf"})
        if (const std::string f = OutsideFile(name); !f.empty())
            files.push_back(f);
    for (const std::string& f : files) {
        auto d = Read(f);
        // Two empty lists would agree as well, so a file that gave no elements must not pass.
        ASSERT_GT(d->ElemCount(), 0) << f;
        for (const TDRect& w : Windows(d->LimDxf()))
            ASSERT_EQ(AreaWalk(*d, w), FilteredWalk(*d, w)) << f << " " << w.X1 << " " << w.Y1 << " " << w.X2;
    }

    // A caller that loads another element in the middle of the walk: the walk goes on after it.
    auto d = Read(files[0]);
    // Index 49 starts the windows of a tenth, and 24 = 3 * 7 + 3 is the middle position in both
    // directions.
    const TDRect w = Windows(d->LimDxf())[49 + 24]; // a tenth of it in the middle
    const std::vector<int32_t> all = FilteredWalk(*d, w);
    ASSERT_GT(all.size(), 4u);
    // The walk stands on its second element when the other one is loaded. The first jump leads
    // ahead and skips elements. The second leads back to the first one, after which the second
    // must be yielded again. In both cases the rest is every element of the window with a number
    // above the jump.
    for (int32_t jump : {all[3] + 1, all[0]}) {
        d->StartObjekty(w, false);
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(d->NextObjekt());
        ASSERT_TRUE(d->GotoObjekt(jump));
        std::vector<int32_t> rest;
        while (d->NextObjekt())
            rest.push_back(d->ElInd());
        std::vector<int32_t> expected;
        std::copy_if(all.begin(), all.end(), std::back_inserter(expected), [&](int32_t n) { return n > jump; });
        EXPECT_EQ(rest, expected) << jump;
    }
}

// Every kind no reader takes is counted, in blocks and entities alike, and named in the protocol
// once per kind; the kinds read, the structure pairs and the other sections count nothing.
TEST_F(DxfFixture, UnreadKindsAreCountedAndNamedInTheProtocol) {
    const std::string f =
        Write({{0, "SECTION"}, {2, "OBJECTS"},  {0, "DICTIONARY"}, {0, "MTEXT"},    {0, "ENDSEC"},
               {0, "SECTION"}, {2, "BLOCKS"},   {0, "BLOCK"},      {2, "B"},        {0, "MTEXT"},
               {1, "x"},       {0, "ATTDEF"},   {0, "LINE"},       {0, "ENDBLK"},   {0, "ENDSEC"},
               {0, "SECTION"}, {2, "ENTITIES"}, {0, "mtext"},      {1, "text"},     {0, "DIMENSION"},
               {0, "MTEXT"},   {0, "HATCH"},    {0, "MTEXT"},      {0, "POLYLINE"}, {0, "VERTEX"},
               {10, "1"},      {0, "SEQEND"},   {0, "ELLIPSE "},   {0, "POINT"},    {10, "0"},
               {0, "ENDSEC"},  {0, "EOF"}});
    auto d = std::make_unique<TDxfObj>(f);
    std::vector<std::string> lines;
    d->Protocol = [&](const std::string& l) { lines.push_back(l); };
    d->DxfAnal(false, true);
    // MTEXT counts one in the block and three among the entities, lower case included. The one in
    // OBJECTS isn't counted. The blank after ELLIPSE is removed, and the lines come in order of
    // the names.
    EXPECT_EQ(lines, (std::vector<std::string>{"DXF: nenačteno DIMENSION 1", "DXF: nenačteno ELLIPSE 1",
                                               "DXF: nenačteno HATCH 1", "DXF: nenačteno MTEXT 4"}));
    EXPECT_EQ(Census(Elements(*d)), (std::map<std::string, int>{{"POLYLINE@?", 1}, {"POINT@?", 1}}))
        << "what is read stays as it was";
    // Reading again with the same object starts the counts afresh, and without the entities just
    // the MTEXT inside the block is left.
    d->DxfAnal(false, false);
    EXPECT_EQ(d->Unread(), (std::map<std::string, int32_t>{{"MTEXT", 1}}))
        << "entities passed over are not told";
}

TEST(DxfOutside, UnreadKindsOfOutsideFiles) {
    struct Case {
        const char* file;
        std::map<std::string, int32_t> unread;
    };
    const Case cases[] = {
        {"colors.dxf", {{"MTEXT", 18}}},
        {"hatches_1.dxf", {{"HATCH", 10}}},
    };
    for (const Case& c : cases) {
        const std::string f = OutsideFile(c.file);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        // The reader is a temporary that lives until the end of this full expression, long enough
        // for the comparison to use its counts.
        EXPECT_EQ(Read(f)->Unread(), c.unread) << c.file;
    }
}
