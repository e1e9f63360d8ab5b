/*
 * Builds OBR drawings in memory with TObrWriter, saves them and opens them as TObrN to check the
 * header, object and text walks, lookups, outlines, symbol tables, embedded fonts and the export
 * to ASCII files. A test fills W, and Open or Message writes it out just before opening, so a
 * later change to W takes effect only at the next save. Font and symbol slots belong to the whole
 * program, so the fixture resets them around each test. Some tests fill slots first to see which
 * ones an opened drawing uses or leaves alone.
 */
#include "formats/gre/dKdObj.h"

#include "formats/gre/ObjFeat.h"
#include "formats/gre/tests/ObrWriter.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DContexts.h"
#include "foundation/DMemRec.h"
#include "display/DMapType.h" // ObrCbToStr
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "pointlists/DGseRoot.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <numbers>

namespace tarvo::test {
namespace {

constexpr double Deg = std::numbers::pi / 180;

class ObrTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    std::string Name() const { return Dir.Path + "/MAPA.OBR"; }
    // Overwrites the file with the present state of W, so a drawing from an earlier call should be
    // closed first if its file is to change.
    std::unique_ptr<TObrN> Open() {
        W.Save(Name());
        return std::make_unique<TObrN>(Name(), platform::fmOpenRead);
    }
    // Returns an empty string when the drawing opens without an error; only EObrError is turned
    // into its text.
    std::string Message() {
        W.Save(Name());
        try {
            TObrN o(Name(), platform::fmOpenRead);
        } catch (const EObrError& e) {
            return e.Message();
        }
        return "";
    }
    // The numbers of the objects a walk over l returns.
    std::vector<int32_t> Walk(TObrN& o, const TDRect& l) {
        std::vector<int32_t> r;
        o.StartObjekty(l);
        while (o.NextObjekt())
            r.push_back(int32_t{o.Objekt.ocisl});
        return r;
    }

    TTestDir Dir;
    TObrWriter W;
};

const TDRect Vse{-1e9, -1e9, 1e9, 1e9};

TEST_F(ObrTest, TheMagicValuesTellWhatIsRefused) {
    EXPECT_EQ(Message(), "");
    W.Rec.Obr_mag1 = ObrMag1Stare;
    EXPECT_EQ(Message(), "Soubor " + Name() + " staré znacky");
    W.Rec.Obr_mag1 = 0x12345678;
    EXPECT_EQ(Message(), "Soubor " + Name() + " staré verze");
    // Obr_mag1 is still wrong here, yet the message changes: a wrong Obr_mag2 takes precedence.
    W.Rec.Obr_mag2 = 0x42E576C8;
    EXPECT_EQ(Message(), "Soubor " + Name() + " není výkres .OBR");
    // The temporary stream closes at the end of the statement, so the five bytes are on disk
    // before the open. A file too short for a header is refused and left as it was.
    std::ofstream(Name(), std::ios::binary) << "short";
    EXPECT_THROW(TObrN(Name(), platform::fmOpenRead), EObrError);
    EXPECT_EQ(TTestDir::Read(Name()), "short");
    EXPECT_NO_THROW(TObrN(Dir.Path + "/NONE.OBR", 0xFF00)) << "mode $FF00 opens nothing";
}

TEST_F(ObrTest, DukovanyIsTheLocalSystemWithItsOrigin) {
    struct Case {
        bool krovak;
        int32_t y, x;
        bool dukovany;
    };
    // The flag must be off and both coordinates must match exactly: one unit more in x, or y and x
    // exchanged, is enough to fail.
    const Case cases[] = {
        {false, -100000, 50000, true},
        {true, -100000, 50000, false},
        {false, -100000, 50001, false},
        {false, 50000, -100000, false},
    };
    for (const Case& c : cases) {
        W.Lok.Je_to_Krovak = c.krovak;
        W.Lok.Klad_PosY = c.y;
        W.Lok.Klad_PosX = c.x;
        EXPECT_EQ(Open()->Dukovany, c.dukovany) << c.krovak << " " << c.y << " " << c.x;
    }
    // A six-byte real keeps its exponent, biased by 129, in the first byte and its sign in the top
    // bit of the last: 0x81 with no fraction is 1.0.
    const uint8_t one[6] = {0x81, 0, 0, 0, 0, 0};
    std::memcpy(W.Lok.lokalita_fi, one, 6);
    // The loop leaves its last case in W, so the matching origin is put back and the angle alone
    // makes the difference.
    W.Lok.Je_to_Krovak = 0;
    W.Lok.Klad_PosY = -100000;
    W.Lok.Klad_PosX = 50000;
    const auto o = Open();
    EXPECT_DOUBLE_EQ(o->lokalita_fi, 1.0);
    EXPECT_FALSE(o->Dukovany) << "a rotated drawing";
    // Exponent 0x82 gives a factor of 2, the bit 0x40 a fraction of one half, and 0x80 the minus
    // sign: -(1.5 * 2) = -3.
    const uint8_t minus[6] = {0x82, 0, 0, 0, 0, 0x80 | 0x40};
    EXPECT_DOUBLE_EQ(Real48ToDouble(minus), -3.0);
}

TEST_F(ObrTest, TheWalkReturnsOnlyLiveObjects) {
    TObrWriter::TSkupinaW& g1 = W.Skupina(1, 0x00030012);
    // The numbers follow from 100 - kat: 101, 100, 228, 227 and 105. The walk leaves out 100 and
    // 228, whose categories are 0 and -128.
    for (const int8_t kat : {-1, 0, -128, -127, -5})
        TObrWriter::Objekt(g1, kat, 100 - kat, {ObrUzel(0x10001, 0, 0), ObrUzel(0, 0, 0)});
    W.Skupina(2, 0, false);
    TObrWriter::TSkupinaW& g3 = W.Skupina(3, 0x00040012);
    // In thousandths: this extent reaches from 0 to 1 m, while the next object lies at 5000 m,
    // outside the small rectangle.
    TObrWriter::Objekt(g3, -2, 300, {ObrUzel(0x30001, 0, 0)}).olim = {{0, 0}, {1000, 1000}};
    TObrWriter::Objekt(g3, -2, 301, {ObrUzel(0x30002, 5000000, 5000000)}).olim = {{5000000, 5000000},
                                                                                  {5000001, 5000001}};
    const auto o = Open();
    EXPECT_EQ(o->nObj, 7);
    EXPECT_EQ(Walk(*o, Vse), (std::vector<int32_t>{101, 227, 105, 300, 301}));
    EXPECT_EQ(Walk(*o, {-1, -1, 2, 2}), (std::vector<int32_t>{101, 227, 105, 300}))
        << "the object extent filter in metres";
    // Objects count from 1 through all groups: five in the first and none in the second, so 7 is
    // the second object of group 3.
    ASSERT_TRUE(o->GotoObj(7, 0));
    EXPECT_EQ(int32_t{o->Objekt.ocisl}, 301) << "found by halving over the groups";
    EXPECT_EQ(o->IndObjektu(), 7);
    // The node value 0x30002 means point 2 of group 3. That group was written with 0x00040012,
    // which supplies 0x12 and 4.
    EXPECT_EQ(o->GetCisBod(o->UzObr[0]), MakeGseTklc(0x12, 4, 2));
    EXPECT_EQ(o->GetCisBod(ObrUzel(0, 0, 0)), GseTklc{});
    ASSERT_TRUE(o->GotoObj(2, 0));
    EXPECT_EQ(int32_t{o->Objekt.okat}, 0) << "a direct jump reads what is there";
    EXPECT_FALSE(o->GotoObj(8, 0));
    EXPECT_FALSE(o->GotoObj(0, 0));

    EXPECT_TRUE(o->FindObj(-5, 105));
    // The search must not leave the reading without limits switched on for the caller.
    EXPECT_FALSE(o->Cti_Bez_Limit);
    // The object exists with category 0, but a search passes it over, unlike the direct jump
    // above.
    EXPECT_FALSE(o->FindObj(0, 100));
}

TEST_F(ObrTest, ObjectsWhoseNodesLieBeyondTheFileArePassedOver) {
    TObrWriter::TSkupinaW& g = W.Skupina(1, 0);
    TObrWriter::Objekt(g, -1, 1, {ObrUzel(1, 0, 0)});
    TObrWriter::Objekt(g, -1, 2, {ObrUzel(1, 0, 0), ObrUzel(1, 0, 0)});
    std::vector<uint8_t> b = W.Bytes();
    // The nodes stand at the end of the file, so the cut leaves the first object whole and the
    // drawing still opens.
    b.resize(b.size() - 10); // into the second object's nodes
    std::ofstream(Name(), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    TObrN o(Name(), platform::fmOpenRead);
    EXPECT_EQ(Walk(o, Vse), (std::vector<int32_t>{1}));
}

TEST_F(ObrTest, DatabaseLinksByKind) {
    TObrWriter::TSkupinaW& g = W.Skupina(1, 0);
    TObrWriter::Objekt(g, -2, 1234567, {ObrUzel(1, 0, 0)}).oid = 77;
    TObrWriter::Objekt(g, -3, 1234560, {ObrUzel(1, 0, 0)}).oid = 78;
    const auto o = Open();
    struct Case {
        int32_t typ, link, ocisl; // 0: none found
    };
    // Type 2 compares the link with oid. Type 1 splits it into category and number: 2001234567 is
    // -2 and 1234567. Type 3 leaves the number's last digit out: 300123456 is -3 and 1234560,
    // while 200123456 would need 1234560 in category -2, which holds only 1234567. Type 0 finds
    // nothing.
    const Case cases[] = {
        {0, 77, 0},         {2, 77, 1234567},        {2, 78, 1234560},  {2, 79, 0}, {1, 2001234567, 1234567},
        {1, 1001234567, 0}, {3, 300123456, 1234560}, {3, 200123456, 0},
    };
    for (const Case& c : cases) {
        o->TypDb = c.typ;
        EXPECT_EQ(o->FindKn_Link(c.link), c.ocisl != 0) << c.typ << " " << c.link;
        if (c.ocisl != 0) {
            EXPECT_EQ(int32_t{o->Objekt.ocisl}, c.ocisl) << c.typ << " " << c.link;
        }
    }
}

TEST_F(ObrTest, TextsReadFromTheirContinuationRecords) {
    const std::string t27 = "Katastralni uzemi Dukovany!";
    ASSERT_EQ(t27.size(), 27u);
    W.Text(-1, {1000, 2000}, t27);
    W.Text(-1, {900000, 900000}, "far");
    W.Text(-1, {1000, 2000}, "");
    const auto o = Open();
    // The first text takes four records, one and its three continuations; the second takes two and
    // the empty one a single record: 4 + 2 + 1 = 7.
    EXPECT_EQ(int32_t{o->ObrRec.elem_poc}, 7) << "the records after the head";
    // The rectangle is in metres: the text at {1000, 2000} lies at 1 and 2, inside it, and the one
    // at 900 m outside.
    o->StartGrElementy({0, 0, 3, 3});
    ASSERT_TRUE(o->NextGrElement());
    EXPECT_EQ(o->ElemTx, t27);
    EXPECT_EQ(o->StartTxElem, 1);
    ASSERT_TRUE(o->NextGrElement()) << "the far text is passed over with its continuation";
    EXPECT_EQ(o->StartTxElem, 7);
    EXPECT_EQ(o->ElemTx, "");
    EXPECT_FALSE(o->NextGrElement());
    // The count takes in the far text too and leaves the limited reading in force.
    EXPECT_EQ(o->PocetTextu(), 3);
    EXPECT_FALSE(o->Cti_Bez_Limit);
    EXPECT_FALSE(o->GotoTxObj(5)) << "outside the search rectangle";
    o->StartGrElementy(Vse);
    EXPECT_TRUE(o->GotoTxObj(5));
    EXPECT_EQ(o->ElemTx, "far");
    EXPECT_FALSE(o->GotoTxObj(6)) << "a continuation record starts no text";
    EXPECT_TRUE(o->GotoObj(-1, -1)) << "the first text";
    EXPECT_EQ(o->ElemTx, t27);

    std::vector<uint8_t> b = W.Bytes();
    TObrRec r;
    std::memcpy(&r, b.data(), sizeof r);
    // Records are 16 bytes long. Four remain from Obr_tx on, the head and three more, so the
    // stored count of 7 has to drop to 3.
    b.resize(size_t(r.Obr_tx) + 4 * 16);
    std::ofstream(Name(), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    EXPECT_EQ(int32_t{TObrN(Name(), platform::fmOpenRead).ObrRec.elem_poc}, 3)
        << "the count is cut to the file";
}

TEST_F(ObrTest, TheIndexFindsTheFirstOfARun) {
    // Pairs of identifier and object, sorted by identifier as the search by halving needs.
    W.Index = {{3, 10}, {5, 11}, {7, 12}, {7, 13}, {7, 14}, {9, 15}, {9, 16}};
    const auto o = Open();
    EXPECT_EQ(o->GetSizeIndex(), 7);
    struct Case {
        int32_t oid, obj, dupl;
    };
    // StartDupl is the place, counted from 1, where a run begins: 3 for identifier 7 and 6 for 9.
    // It is -1 for a single entry and for one not found; the object number 0 tells these two
    // apart.
    const Case cases[] = {{7, 12, 3}, {5, 11, -1}, {3, 10, -1}, {9, 15, 6},
                          {8, 0, -1}, {1, 0, -1},  {10, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(o->BinSearchIndex(c.oid), c.obj) << c.oid;
        EXPECT_EQ(o->StartDupl, c.dupl) << c.oid;
    }
    TIDRecNum r;
    EXPECT_FALSE(o->ReadIndex(r, 8));
    // The identifier decides before the object number: 1 sorts ahead of 2 although 9 is larger
    // than 0.
    EXPECT_EQ(TObrN::CmpOidIndObj({1, 9}, {2, 0}), -1);
}

class ObrOutlineTest : public ObrTest {
protected:
    // Nodes in metres (drawing units with the default key), rounded to millimetres.
    static TUzObr U(double x, double y, int8_t geo = 0) {
        return ObrUzel(1, static_cast<int32_t>(std::lround(y * 1000)),
                       static_cast<int32_t>(std::lround(x * 1000)), geo);
    }
    // Mode 0xFF00 opens no file, so the object and its nodes are set by hand. The list starts with
    // a leftover point, and the sizes expected by the tests hold only if ConvertToPolyPoint clears
    // it.
    std::vector<TDPoint> Outline(std::vector<TUzObr> uz, double transvers, int8_t okat = -1) {
        TObrN o(Name(), 0xFF00);
        o.Objekt.ocisl = 1;
        o.Objekt.okat = okat;
        o.UzObr = std::move(uz);
        std::vector<TDPoint> ml{{-1, -1}};
        o.ConvertToPolyPoint(transvers, ml, false);
        return ml;
    }
    static TUzObr NaKruhu(double r, double deg, int8_t geo) {
        return U(r * std::cos(deg * Deg), r * std::sin(deg * Deg), geo);
    }
};

TEST_F(ObrOutlineTest, ArcsBecomeChords) {
    // A 100-degree arc (two sweeps of 50) with transvers above half the radius: 1 inner point per sweep
    // of at most 90 degrees, 7 beyond.
    std::vector<TDPoint> ml = Outline({NaKruhu(10, 0, 2), NaKruhu(10, 50, 0), NaKruhu(10, 100, 0)}, 6);
    // The three nodes and one inner point for each sweep of 50 degrees.
    EXPECT_EQ(ml.size(), 5u);
    ml = Outline({NaKruhu(10, 0, 2), NaKruhu(10, 100, 0), NaKruhu(10, 110, 0), U(50, 50)}, 6);
    // In order: the start, seven inner points of the 100-degree sweep, the node at 100, one inner
    // point of the 10-degree sweep, the node at 110 and the point at (50, 50).
    ASSERT_EQ(ml.size(), 1u + 7 + 1 + 1 + 1 + 1);
    for (int32_t i = 0; i <= 8; ++i) {
        const double a = std::atan2(ml[size_t(i)].Y, ml[size_t(i)].X) / Deg;
        EXPECT_NEAR(a, i * 100.0 / 8, 0.01) << "the inner points divide the sweep evenly";
    }
    EXPECT_NEAR(ml.back().X, 50, 1e-9) << "the walk goes on after the arc";

    // transvers 0.001 on radius 10: steps of 2 arccos(1 - 0.0001), about 1.62 degrees.
    const double krok = 2 * std::acos(1 - 0.0001) / Deg;
    EXPECT_NEAR(krok, 1.62, 0.005);
    ml = Outline({NaKruhu(10, 0, 2), NaKruhu(10, 45, 0), NaKruhu(10, 90, 0)}, 0.001);
    // 45 / 1.62 is cut to 27 inner points for each sweep, so the quarter circle has 2 * (1 + 27) +
    // 1 = 57 points.
    const size_t n = size_t(45 / krok);
    EXPECT_EQ(ml.size(), 2 * (1 + n) + 1);

    // Clockwise: the sweep runs the other way.
    ml = Outline({NaKruhu(10, 100, 2), NaKruhu(10, 50, 0), NaKruhu(10, 0, 0)}, 6);
    ASSERT_EQ(ml.size(), 5u);
    // The inner point of the first sweep lies halfway between 100 and 50 degrees.
    EXPECT_NEAR(std::atan2(ml[1].Y, ml[1].X) / Deg, 75, 0.01);
}

TEST_F(ObrOutlineTest, CirclesAndTheirEnds) {
    // A circle by centre with radius 0 adds nothing after the points before it.
    TUzObr radius = ObrUzel(0, 0, 0);
    std::vector<TDPoint> ml = Outline({U(1, 1), U(5, 5, -4), radius}, 0.01);
    EXPECT_EQ(ml.size(), 1u);
    radius.pbod = 2000; // 2 m
    ml = Outline({U(5, 5, 4), radius}, 1.5);
    // The start, seven inner points and the start again. The walk round the circle begins at the
    // centre's x plus the radius, 5 + 2 = 7.
    ASSERT_EQ(ml.size(), 1u + 7 + 1);
    EXPECT_NEAR(ml.front().X, 7, 1e-9);
    EXPECT_NEAR(ml.back().X, 7, 1e-9) << "the circle closes on its start";
    // A circle through three points closes on its first point and ends the outline.
    ml = Outline({NaKruhu(10, 0, 3), NaKruhu(10, 90, 0), NaKruhu(10, 180, 0), U(99, 99)}, 6);
    // The first two nodes, one inner point in each of the two 90-degree sweeps, the third node
    // with seven inner points on the 180 degrees back, and the closing point make 13. The node at
    // (99, 99) is not reached.
    ASSERT_EQ(ml.size(), 2u + 2 + 8 + 1);
    EXPECT_NEAR(ml.back().X, 10, 1e-9);
    EXPECT_NEAR(ml.back().Y, 0, 1e-9);
    EXPECT_TRUE(Outline({U(1, 1)}, 1, -3).empty()) << "an object below category -2 gives nothing";
    EXPECT_EQ(Outline({U(1, 1), ObrUzel(0, 0, 0), U(2, 2)}, 1).size(), 1u) << "a node without a point ends";
}

TEST_F(ObrTest, NewFileSymbolTablesReadBack) {
    TShxZnxContext& c = ShxZnxCtx();
    c.ZnxSloty[1] = TZnxObj::Create_KD("ZNAKY");
    TZnxObj& z = *c.ZnxSloty[1];
    // iz leads from a symbol code to its entry: code 12 is found at z[1].
    z.znba.iz[12] = 1;
    z.znba.z[1].kod = 12;
    z.znba.z[1].vel1 = 20;
    z.znba.z[1].SetJmeno("2.18");
    z.znsa.iz[3] = 1;
    z.znsa.z[1].kod = 3;
    z.znsa.z[1].SetJmeno("-PLOT");
    {
        const auto o = TObrN::CreateNew(Name());
        // Returns the number of bytes written, which follow the 256-byte header directly; the
        // inner block closes the file before it is read.
        EXPECT_EQ(o->ZapisZnxOld(&z), 6656);
    }
    std::string b = TTestDir::Read(Name());
    ASSERT_EQ(b.size(), 256u + 6656);
    TObrRec r;
    std::memcpy(&r, b.data(), 256);
    EXPECT_EQ(int32_t{r.Obr_mag1}, ObrMag1);
    EXPECT_EQ(int32_t{r.Obr_obj}, 256);
    EXPECT_EQ(int32_t{r.Obr_mag2}, ObrMag2);
    // The export puts the tables' offset in the header.
    r.obr_znx = 256;
    std::memcpy(b.data(), &r, 256);
    std::ofstream(Name(), std::ios::binary) << b;
    // Slot 1 has to be free again, or the tables read at opening would go elsewhere and the checks
    // below would see the old library.
    c.ZnxSloty[1].reset();
    TObrN o(Name(), platform::fmOpenRead);
    ASSERT_NE(c.ZnxSloty[1], nullptr);
    const TZnxObj& back = *c.ZnxSloty[1];
    EXPECT_EQ(back.znba.iz[12], 1);
    EXPECT_EQ(back.znba.z[1].kod, 12);
    EXPECT_EQ(back.znba.z[1].vel1, 20);
    EXPECT_EQ(back.znba.z[1].Jmeno(), "2.18");
    EXPECT_EQ(back.znsa.z[1].Jmeno(), "-PLOT");
    EXPECT_EQ(back.znsa.iz[3], 1);
}

TEST_F(ObrTest, EmbeddedFontsGoIntoTheSharedSlots) {
    // The first font serves the symbols and names the library in IndZnx; the next two are the text
    // fonts.
    W.Fonty.push_back(ObrFont("ZNAKY", {{65, "2.18", {0x40, 0}}, {66, "PLOT", {0x44, 0}}}));
    W.Fonty.push_back(ObrFont("TEXT1", {{65, "A", {0x40, 0}}}));
    W.Fonty.push_back(ObrFont("TEXT2", {{65, "A", {0x40, 0}}}));
    // The second text font is taken up only when more than 512 bytes lie before the symbol tables,
    // and this gap provides them.
    W.Mezera = 600;
    std::vector<uint8_t> znx(6656, 0);
    // The raw tables start with 256 bytes that lead from a code to an entry. Entries of 12 bytes
    // follow, and since number 0 is not used, entry 1 starts at 256 + 12.
    znx[12] = 1;
    const TZnakOld e{12, 0, 20, 20, {4, '2', '.', '1', '8'}};
    std::memcpy(znx.data() + 256 + 12, &e, 12);
    W.Znx = znx;
    // The library later shows nznb 5, the low byte of this value.
    W.Rec.obr_znb = 0x105;
    auto o = Open();
    const TShxZnxContext& c = ShxZnxCtx();
    ASSERT_GT(o->IndShx, 0);
    EXPECT_EQ(c.ShxFonty[size_t(o->IndShx)]->sh.jmeno, "ZNAKY");
    ASSERT_TRUE(o->JeShxF1);
    EXPECT_EQ(c.ShxFonty[size_t(o->ShxF1)]->sh.jmeno, "TEXT1");
    ASSERT_TRUE(o->JeShxF2) << "more than 512 bytes before the tables";
    EXPECT_EQ(c.ShxFonty[size_t(o->ShxF2)]->sh.jmeno, "TEXT2");
    ASSERT_GT(o->IndZnx, 0);
    const TZnxObj& z = *c.ZnxSloty[size_t(o->IndZnx)];
    EXPECT_EQ(z.jznx, "ZNAKY");
    EXPECT_EQ(z.nznb, 5);
    EXPECT_EQ(int32_t{z.znba.z[1].tvar}, 65) << "the entry's shape found by name in the symbol font";
    const int32_t slot = o->IndShx;
    // Closes the drawing before its file is written again; the symbol font's slot was noted first
    // to see whether it is used again.
    o.reset();

    W.Fonty.erase(W.Fonty.begin() + 1, W.Fonty.end());
    // Stands in the place of the first text font but holds no whole font, so ShxF1 stays empty.
    W.Fonty.push_back(std::vector<uint8_t>(200, 0));
    W.Fonty.push_back(ObrFont("TEXT2", {{65, "A", {0x40, 0}}}));
    W.Mezera = 0;
    o = Open();
    EXPECT_FALSE(o->JeShxF2);
    EXPECT_EQ(o->IndShx, slot) << "a font of that name is reused";
    EXPECT_FALSE(o->JeShxF1) << "a font that is not whole leaves its slot empty";
}

// A file's symbol tables of one point symbol (code 5, "2.18") and one line symbol (code 7, "-2.06").
std::vector<uint8_t> ZnxTabulky() {
    std::vector<uint8_t> znx(size_t(ObrZnxLen), 0);
    const auto znacka = [&znx](size_t sada, uint8_t kod, const std::string& jmeno) {
        uint8_t* p = znx.data() + sada * size_t(ObrZnxLen / 2);
        p[kod] = 1;
        TZnakOld e{kod, 0, 20, 20, {uint8_t(jmeno.size())}};
        std::memcpy(e.jmeno + 1, jmeno.data(), jmeno.size());
        std::memcpy(p + 256 + 12, &e, 12);
    };
    znacka(0, 5, "2.18");
    znacka(1, 7, "-2.06");
    return znx;
}

TEST_F(ObrTest, TheFeatureKeysOfAnObject) {
    W.Znx = ZnxTabulky();
    TObrWriter::TSkupinaW& g = W.Skupina(1, 0);
    TObjObr& ob =
        TObrWriter::Objekt(g, -2, 10000,
                           {ObrUzel(1, 0, 0, 1, 5, 7, 9), ObrUzel(2, 0, 0, 2, 0, 0, 4), ObrUzel(3, 0, 0),
                            ObrUzel(4, 0, 0), ObrUzel(0, 0, 0), ObrUzel(-3, 0, 0)});
    ob.opopis = 1;
    ob.okul = 3;
    const auto o = Open();
    ASSERT_TRUE(o->GotoObj(1, 0));
    TMemRec fe(FeatKeyLen, 0, 10);
    // Six distinct keys come from one object: one for its description and the others for its line
    // and symbol features.
    ASSERT_EQ(o->GetFeatId(fe), 6);
    const uint8_t kinds[] = {fkPopis, fkZnacka, fkLinie, fkZnacka, fkLinie, fkZnacka};
    // "2.18" is the point symbol of code 5, and "2.06" the line symbol of code 7 without its
    // leading dash.
    const char* names[] = {"", "3.02", "", "2.06", "", "2.18"};
    for (int32_t i = 0; i < 6; ++i) {
        const auto* k = static_cast<const uint8_t*>(fe.GetRecPtr(i));
        EXPECT_EQ(k[4], kinds[i]) << i;
        EXPECT_EQ(k[5], 2);
        // The name in a key is stored as its length in byte 31 and its letters from byte 32 on.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(k + 32), k[31]), names[i]) << i;
    }
    EXPECT_EQ(static_cast<const uint8_t*>(fe.GetRecPtr(4))[6], 4) << "the arc node's style";
    int32_t n = 0;
    // The callback runs once for the object, not once for each of its six keys.
    o->AnalFeature([&](TObrN&) { ++n; });
    EXPECT_EQ(n, 1);
}

// A library attached before (the export's "ZNAN" in slot 1) keeps its tables: the file's go into a slot
// of their own, which is given back when the drawing closes.
TEST_F(ObrTest, TheFilesSymbolTablesLeaveAnAttachedLibraryAlone) {
    TShxZnxContext& c = ShxZnxCtx();
    c.ZnxSloty[1] = TZnxObj::Create_KD("ZNAN");
    // The same code 5 as in the file's tables but with another name, so a mix-up of the two
    // libraries would show.
    c.ZnxSloty[1]->znba.iz[5] = 1;
    c.ZnxSloty[1]->znba.z[1].SetJmeno("ZNAN5");
    W.Znx = ZnxTabulky();
    auto o = Open();
    EXPECT_GT(o->IndZnx, 1);
    // The first argument picks the set, 1 for point and 2 for line symbols. Code 7 exists only
    // among the lines, so it gives an empty name in set 1.
    EXPECT_EQ(o->JmenoZnacky(1, 5), "2.18");
    EXPECT_EQ(o->JmenoZnacky(2, 7), "-2.06");
    EXPECT_EQ(o->JmenoZnacky(1, 7), "");
    EXPECT_EQ(c.ZnxSloty[1]->jznx, "ZNAN");
    EXPECT_EQ(c.ZnxSloty[1]->znba.z[1].Jmeno(), "ZNAN5");
    // The slot number is taken before the reset, as the drawing that holds it is then gone.
    const size_t own = size_t(o->IndZnx);
    o.reset();
    EXPECT_EQ(c.ZnxSloty[own], nullptr);
    ASSERT_NE(c.ZnxSloty[1], nullptr);

    // With slot 1 already in use, these two leave no room. The drawing still opens, but its
    // symbols have no names rather than names borrowed from the attached library.
    c.ZnxSloty[2] = TZnxObj::Create_KD("B");
    c.ZnxSloty[3] = TZnxObj::Create_KD("C");
    o = Open();
    EXPECT_EQ(o->IndZnx, 0) << "no free slot";
    EXPECT_EQ(o->JmenoZnacky(1, 5), "");
    EXPECT_EQ(c.ZnxSloty[1]->znba.z[1].Jmeno(), "ZNAN5");
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// The files end their lines with a carriage return and a line feed. getline removes the second and
// the substr the first; a line without a carriage return stays whole.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> r;
    std::istringstream in(TTestDir::Read(file));
    for (std::string l; std::getline(in, l);)
        r.push_back(l.substr(0, l.find('\r')));
    return r;
}

// An object of more vertex records than the older limit of 8200, up to the readers' batch, is read.
TEST_F(ObrTest, LongObjectIsRead) {
    std::vector<TUzObr> uzly(9000, ObrUzel(1 << 16 | 1, -7000, -9000, 1));
    // The last record, -3, closes the node list and is counted in the 9000.
    uzly.back() = ObrUzel(-3, 0, 0);
    TObrWriter::Objekt(W.Skupina(1, 700 | 5 << 16), -5, 0, uzly);
    const auto o = Open();
    // With this set, the empty rectangle below does not hold the object back.
    o->Cti_Bez_Limit = true;
    o->StartObjekty({});
    ASSERT_TRUE(o->NextObjekt());
    EXPECT_EQ(o->UzObr.size(), 9000u);
}

// The ASCII files of a drawing: the prescription of the object group with its points named in the short
// forms (the file's own group bare, a group of the same territory part by sketch and point, another
// group announced once before a run of its points), the circle's radius, the locality file with the
// marked territory part, the points once each, the texts.
TEST_F(ObrTest, AsciiFilesOfTheDrawing) {
    TTempDirGuard temp;
    W.Lok.jmeno.Assign("BRNO");
    // The reference is used after two more groups have been added, so the writer must keep its
    // groups where they do not move. 700 in the low half and 5 in the upper give the file name
    // 7000005.PRE.
    auto& g = W.Skupina(1, 700 | 5 << 16);
    W.Skupina(2, 700 | 12 << 16, false);
    W.Skupina(3, 800 | 1 << 16, false);
    // Packs the group number above the point number, so P(2, 12345) is point 12345 of the second
    // group.
    const auto P = [](int32_t grp, int32_t bo, int8_t geo = 1) { return ObrUzel(grp << 16 | bo, -7000, -9000, geo, 0, 0, 9); };
    TObjObr& parcela = TObrWriter::Objekt(g, -1, 1230000, {P(1, 1), P(1, 2), P(1, 1), ObrUzel(-3, 0, 0)});
    parcela.okul = 2;
    TObjObr& kruh = TObrWriter::Objekt(g, -5, 0, {P(2, 12345, 4), ObrUzel(2500, 0, 0), ObrUzel(-3, 0, 0)});
    kruh.ovnej = 1230000;
    TObrWriter::Objekt(g, -7, 0, {P(3, 1), P(3, 2), P(3, 3), ObrUzel(-3, 0, 0)}).oid = 44;
    // A centre stored with a negative kind and no radius record after it.
    TObrWriter::Objekt(g, -6, 0, {P(2, 8, -4), ObrUzel(-3, 0, 0)});
    W.Text(-1, {-700000, -1000000}, "ABC");
    W.Save(Name());
    // A coordinate list of an earlier conversion, linked elsewhere: replaced, not written over.
    std::ofstream(Dir.Path + "/BRNO.SOU") << "old";
    // Both names now lead to the same data. Writing into BRNO.SOU in place would change KEEP.TXT
    // too, while replacing the file leaves the old text there.
    std::filesystem::create_hard_link(Dir.Path + "/BRNO.SOU", Dir.Path + "/KEEP.TXT");
    {
        TObrN o(Name(), platform::fmOpenRead);
        const TDRect box{-1, -2, 3, 4};
        // Sets a box and a way of reading of the caller's own; the export walks the objects itself
        // and has to put both back.
        o.StartObjekty(box);
        o.ObrToAsc(Dir.Path);
        EXPECT_FALSE(o.Cti_Bez_Limit) << "the caller's way of reading";
        EXPECT_EQ(o.LimKr.X1, box.X1);
        EXPECT_EQ(o.LimKr.Y2, box.Y2) << "and its box";
    }
    EXPECT_EQ(TTestDir::Read(Dir.Path + "/KEEP.TXT"), "old");
    // A 0 closes each object and the slash the file. The 101 is written at the first point and
    // left out while it stays the same. Point 12345 of sketch 12 becomes 1212345, followed by kind
    // 4 and the radius 2500 as 2.500; the centre without a radius keeps its -4 and has no number
    // after it.
    const std::vector<std::string> pre = {"7000005", "-9", "0",
        "-1 " + ObrCbToStr(1230000).substr(ObrCbToStr(1230000).find_first_not_of(' ')) + "  2",
        "1 101", "2", "1", "0",
        "-5  -" + ObrCbToStrEx(1230000, true),
        "1212345 101 4 2.500", "0",
        "-7  ;ID=44",
        GseTklcToStr({800, 1, 0}), "1 101", "2", "3", "0",
        "-6 ",
        GseTklcToStr({700, 12, 0}), "8 101 -4", "0",
        "/"};
    EXPECT_EQ(Lines(Dir.Path + "/7000005.PRE"), pre);

    const std::string lok = TTestDir::Read(Dir.Path + "/LOKALITA.DEF");
    // A fixed part of 216 bytes and a single entry of 54 for the territory part 700, although the
    // groups also name 800.
    ASSERT_EQ(lok.size(), 216u + 54);
    EXPECT_EQ(lok.substr(182, 5), "\x04ZNAN");
    EXPECT_EQ(lok.substr(195, 4), "\x03PRE");
    EXPECT_EQ(uint8_t(lok[216]) | uint8_t(lok[217]) << 8, 700);
    // The literal is split because a hexadecimal escape would otherwise swallow the digits after
    // it; the 9 is the length of the text.
    EXPECT_EQ(lok.substr(218, 10), "\x09" "123456789");
    EXPECT_EQ(lok[216 + 47], 1);
    EXPECT_EQ(lok[216 + 48], 1) << "the group holds a parcel of category -1";

    // The objects name eight points: 1, 2 and 1 again in the parcel, 12345, three of the third
    // group, and 8. Without the repeated one, seven remain.
    EXPECT_EQ(Lines(Dir.Path + "/BRNO.SOU").size(), 7u) << "point 1 of the parcel once";
    EXPECT_EQ(Lines(Dir.Path + "/BRNO.GTX"),
              (std::vector<std::string>{"K=-1 fObr=0 C=1 R=0.00 V=0.00 Y=-700.000 X=-1000.000 T=ABC"}));

    // Without texts the text list of an earlier conversion goes.
    W.Prvky.clear();
    W.Save(Name());
    TObrN(Name(), platform::fmOpenRead).ObrToAsc(Dir.Path);
    EXPECT_FALSE(platform::FileExists(Dir.Path + "/BRNO.GTX")) << "no texts, no text list";
    EXPECT_TRUE(platform::FileExists(Dir.Path + "/BRNO.SOU"));
}

} // namespace
} // namespace tarvo::test
