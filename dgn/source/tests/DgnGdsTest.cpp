/*
 * Checks a drawing source at work in a view: what it draws, picks, selects and copies, and how it
 * applies the link file beside a drawing. A test opens a file as src, and a view keeps a parameter
 * for it whose byte block steers the drawing. Fit sets the view's transformation, and Ink then
 * looks for a colour around a world point. Without a key, world coordinates are the design's
 * swapped and negated: X = -y and Y = -x. A change to the block shows in the pixels after
 * Invalidate, while SetDhdr gives a new pen and brush only when FixDhd is off.
 */
#include "dgn/source/DgnGds.h"
#include "display/DgContext.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/DgnObjN_ShrCell.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/DgnSourceFixture.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker_Blizke.h"
#include "display/GdsResFont.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData_Dgx.h"
#include "display/DgData_SelDef.h"
#include "display/tests/DgElemFixtures.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "formats/GdsResF_Layout.h" // GdsSigFn
#include "formats/GdsResF_Lib.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;
using platform::TColor;

class DgnGdsTest : public DgnSourceTest {
protected:
    // The hooks are global and the tests bind lambdas that refer to their own locals, so they are
    // emptied after each test.
    void TearDown() override {
        DgnSourceTest::TearDown();
        DgnGdsHooks() = {};
    }
    TGDView& AddView() { return DgnSourceTest::AddView(512); }
    void Open(const std::string& f, uint32_t mo = 0) { src = TGdsDgn::CreateObj(broker.get(), f, 64, mo); }
    // The source's extents in the middle of the view, world X down and Y to the left, then a redraw.
    void Fit(TGDView& v) {
        const TDRect e = src->GetExtents();
        // 480 of the 512 pixels leave a margin of 16 on either side. Extents of 200 by 100 give s
        // = 2.4: the centre lands on (256, 256) and the longer side runs from 16 to 496. The
        // extents must have a size in at least one direction, as the scale divides by it.
        const double s = 480 / std::max(e.X2 - e.X1, e.Y2 - e.Y1);
        const TDPoint c = DRectCenter(e);
        v.WorldToCan = {256 + s * c.Y, 0, -s, 256 - s * c.X, s, 0};
        v.ComputeReferLimits();
        v.Invalidate();
    }
    // Gives the view's own block for src, not a copy, so that writing to it changes the next
    // redraw. The bytes at LvlD are read as a TDgnParLvl, which holds only for a parameter
    // belonging to a drawing source; hence the search by GDS.
    TDgnParLvl& Block(TGDView& v) {
        for (auto& p : v.GDSV)
            if (p->GDS == src.get())
                return *reinterpret_cast<TDgnParLvl*>(p->LvlD);
        throw std::runtime_error("no parameter");
    }
    TGdsVParam& Param(TGDView& v) {
        for (auto& p : v.GDSV)
            if (p->GDS == src.get())
                return *p;
        throw std::runtime_error("no parameter");
    }
    // Whether a pixel of colour c lies within r pixels of the world point.
    bool Ink(TGDView& v, const TDPoint& w, TColor c, int r = 1) {
        // The position is cut to whole pixels, so r = 1 searches nine pixels to absorb rounding,
        // while r = 0 tests exactly one. Pixels outside the view are passed over, and the mask
        // drops the top byte so that only the colour itself is compared.
        const TDPoint p = TransformDP(v.WorldToCan, w);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = static_cast<int>(p.X) + dx, y = static_cast<int>(p.Y) + dy;
                if (x >= 0 && y >= 0 && x < 512 && y < 512 && (v.CBMP()->Pixel(x, y) & 0xFFFFFF) == c)
                    return true;
            }
        return false;
    }

    TTempDirGuard temp;
    TTempFolder t;
};

TEST_F(DgnGdsTest, SmallTestFillAndSelection) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TGDView& v = AddView();
    Open(t.Copy(f, "smalltest.dgn"));
    EXPECT_TRUE(src->PltConstruct) << "VT1FLG 0xB2FC";
    EXPECT_EQ(src->DgnF().DgnV.VT1FLG, 0xB2FC);
    EXPECT_EQ(src->GdsType(), gds_Dgn);
    Fit(v);
    // The block of the view: all levels, the symbology mask, no fill, mode 0, no level symbology.
    TDgnParLvl& b = Block(v);
    EXPECT_EQ(b.Lvl, (std::array<uint16_t, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(b.Stat, 1);
    EXPECT_EQ(b.JeFill, 0);
    EXPECT_EQ(b.FeatMode, 0);
    EXPECT_EQ(b.Sym, (std::array<uint16_t, 63>{}));
    EXPECT_EQ(Param(v).LvlLen, 142);
    // A copy of the parameter gets a block of its own with the same bytes.
    const std::unique_ptr<TGdsVParam> copy = TGdsVParam::CopyFrom(Param(v));
    ASSERT_NE(copy->LvlD, nullptr);
    EXPECT_NE(copy->LvlD, Param(v).LvlD);
    EXPECT_EQ(std::memcmp(copy->LvlD, Param(v).LvlD, 142), 0);

    const TColor c83 = v.FVColTab[83] & 0xFFFFFF;
    // Pixel (2, 2) lies in the margin that Fit leaves around the drawing.
    const TColor background = v.CBMP()->Pixel(2, 2) & 0xFFFFFF;
    ASSERT_NE(c83, background);
    const TDPoint inside{-2.95, -4.67};      // inside the shape
    const TDPoint onLine{-5.89635, -2.5402}; // the line's middle
    // Radius 0 matters here, since a wider search could touch the outline and pass for a fill.
    EXPECT_FALSE(Ink(v, inside, c83, 0)) << "the fill setting is off: an outline";
    EXPECT_TRUE(Ink(v, onLine, c83));
    b.JeFill = 1;
    v.Invalidate();
    EXPECT_TRUE(Ink(v, inside, c83, 0)) << "filled in its colour";
    EXPECT_TRUE(Ink(v, onLine, c83));

    // The selected shape is marked.
    src->SetView(&v);
    src->SetDrawParam(0);
    TDgnElement& e = src->DgnF().Elem;
    ASSERT_TRUE(src->DgnF().GetElement(14, e));
    // The mark is put on the loaded element by hand, which is enough for SetDhdr to choose the pen
    // of a selected one.
    e.ElSelect = true;
    src->KompStat = 0;
    // While FixDhd is on, SetDhdr keeps the header it has, so it is cleared before a header is
    // worked out afresh.
    src->FixDhd = false;
    ASSERT_TRUE(src->SetDhdr(&e, true));
    EXPECT_EQ(src->Dhd.PenC, 1);
    EXPECT_EQ(src->Dhd.PenS, 1);
    // With the fill on the shape's header is its colour with weight and style 0.
    e.ElSelect = false;
    src->FixDhd = false;
    src->SetDhdr(&e, true);
    EXPECT_EQ(src->Dhd.PenC, 83);
    EXPECT_EQ(src->Dhd.PenW, 0);
    EXPECT_EQ(src->Dhd.PenS, 0);
    EXPECT_EQ(src->Dhd.BruC, 83);
}

// The text of smalltest.dgn is picked where the program's font library draws it: along world -Y from its
// origin, one unit high towards -X.
TEST_F(DgnGdsTest, SmallTestTextIsPickedWhereItIsDrawn) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
    // The font library is global. A guard object removes it even when a failed ASSERT or an
    // exception leaves the test early.
    struct TNoFontAfter {
        ~TNoFontAfter() { SetGdsFontLib(nullptr); }
    } noFontAfter;
    TGDView& v = AddView();
    Open(t.Copy(f, "smalltest.dgn"));
    Fit(v);
    src->SetView(&v);
    ResetHledGlob();
    // Counts the hits on element 12 near a point. FindNearest runs once, in the loop's
    // initialiser, and returns the number of entries to read from BlizkeObj; other elements found
    // there are ignored.
    const auto texts = [&](const TDPoint& w) {
        int32_t n = 0;
        for (int32_t i = 0, found = src->FindNearest(w, HledPata, 0.05, {}); i < found; ++i)
            n += src->BlObj->BlizkeObj[static_cast<size_t>(i)].o.Data.IDO4 == 12;
        return n;
    };
    TDgnElement el;
    ASSERT_TRUE(src->DgnF().GetElement(12, el));
    ASSERT_EQ(el.ElTyp, 17);
    EXPECT_EQ(texts({-4.72, -3.49}), 1) << "the middle of its letters";
    EXPECT_EQ(texts({-4.72, -6.0}), 1) << "its last letter";
    EXPECT_EQ(texts({-1.47, -1.24}), 0) << "beside its origin, across the letters' direction";
}

TEST_F(DgnGdsTest, EditingTheBlock) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TGDView& v = AddView();
    Open(t.Copy(f, "smalltest.dgn"));
    TGdsVParam& p = Param(v);
    const uint16_t stat = p.Stat;
    // The first call runs with no hook bound and must leave the parameter as it is, so the changes
    // checked further down come from the hook alone.
    src->FeatProc1()(&p, FeatParEdit);
    EXPECT_EQ(p.Stat, stat) << "no dialog bound: nothing changes";
    EXPECT_FALSE(src->DgnF().CP852);
    int asked = 0;
    DgnGdsHooks().EditDgnLvl = [&](TGdsDgn&, TDgnParLvl& b, double& scale, const std::string&,
                                   const std::array<int32_t, 64>& counts, const TColorTable256&) {
        ++asked;
        EXPECT_EQ(counts[2], 3);
        b.CP852 = 1;
        scale = 500;
        return true;
    };
    src->FeatProc1()(&p, FeatParEdit);
    EXPECT_EQ(asked, 1);
    // An accepted edit reaches beyond the block: bit 2 is added to the parameter's Stat, the code
    // page goes to the open file and to the link file object, and the scale goes to the source.
    EXPECT_EQ(p.Stat, stat | 2);
    EXPECT_TRUE(src->DgnF().CP852);
    EXPECT_EQ(src->GdsScale(), 500);
    ASSERT_NE(src->DgxObj(), nullptr);
    EXPECT_EQ(src->DgxObj()->CP852(), 1);
}

TEST_F(DgnGdsTest, SetDhdrTable) {
    TDgnFileBytes b(1, 1);
    b.Add(TDgnBytes(3, 1, 16).Range(0, 0, 5, 5));
    TGDView& v = AddView();
    Open(t.Write("d.dgn", b.Bytes()));
    src->SetView(&v);
    src->SetDrawParam(0);
    TDgnElement el;
    // The element under test is built in memory and is not the one in the file. Its length is 36 +
    // 20 = 56 bytes, and the two calls below decode the header and then the body as for an element
    // that was read.
    TDgnBytes(6, 2, 20).Range(0, 0, 5, 5).Into(el);
    el.ElLen = 56;
    src->DgnF().DoElemHdr(el);
    src->DgnF().DoElemTelo(el);
    // Vyk and Uzi get different values so that the result tells which of them was used: colour 5,
    // weight 3 and fill 9 against colour 6, weight 1 and fill 8.
    el.FeatRec.Vyk = {2, 2, 5, 3, 1, 9, 4, {}};
    el.FeatRec.Uzi = {2, 2, 6, 1, 2, 8, 2, {}};
    el.ElFill = 2;
    TDgnParLvl& blk = Block(v);
    blk.OneColor = 77;
    // The index is the level less one, so this is the symbology of the element's level 2: colour
    // 40, weight 2, style 3.
    blk.Sym[1] = DgnSymbology(40, 2, 3);
    struct Case {
        uint16_t mode;
        uint16_t stat; // the block's level switches
        bool fill, sil, styl;
        TDispHdr want;
    };
    // The expected header begins with pen colour, width and style and ends with brush colour and
    // style. Widths are five times the weight, so weights 1, 2 and 3 give 5, 10 and 15, and with
    // line widths switched off the pen is 2 wide. Without a fill the brush is 255 with style 1.
    const Case cases[] = {
        // mode 0: own colour and weight, the user's style
        {0, 0, false, true, true, {5, 15, 2, 0, 255, 1}},
        {0, 0, false, false, false, {5, 2, 0, 0, 255, 1}},
        {0, 0, true, true, true, {5, 15, 2, 0, 9, 0}},
        // mode 1 with every level switch: the level's colour, weight and style
        {1, 0x17, false, true, true, {40, 10, 3, 0, 255, 1}},
        {1, 0, false, true, true, {5, 15, 4, 0, 255, 1}},
        // mode 2: one colour
        {2, 0, true, true, true, {77, 15, 4, 0, 77, 0}},
        // mode 3: the user's appearance
        {3, 0, true, true, true, {6, 5, 2, 0, 8, 0}},
        {4, 0, true, false, true, {77, 2, 2, 0, 77, 0}},
    };
    for (const Case& c : cases) {
        blk.FeatMode = c.mode;
        blk.Stat = c.stat;
        blk.JeFill = c.fill;
        // Starts from all flags set and takes out the line widths or line styles where the case
        // switches them off. SetDrawParam follows so that the header is worked out from the new
        // block and flags.
        v.VFlag = static_cast<uint16_t>(0xFFFF & ~(c.sil ? 0 : VfLineWidths) & ~(c.styl ? 0 : VfLineStyles));
        src->SetDrawParam(0);
        src->KompStat = 0;
        src->FixDhd = false;
        ASSERT_TRUE(src->SetDhdr(&el, true));
        EXPECT_EQ(src->Dhd, c.want) << c.mode << " " << c.fill << c.sil << c.styl;
    }
    // A weight of 0 is drawn as 2; a hole component's fill is 255; ElFill 1 drops weight and style.
    blk.FeatMode = 0;
    blk.Stat = 0;
    blk.JeFill = 1;
    v.VFlag = 0xFFFF;
    src->SetDrawParam(0);
    el.FeatRec.Vyk.Sil = 0;
    src->SetDhdr(&el, false);
    EXPECT_EQ(src->Dhd.PenW, 2);
    el.ElKom = el.ElHole = true;
    src->SetDhdr(&el, true);
    EXPECT_EQ(src->Dhd.BruC, 255);
    el.ElKom = el.ElHole = false;
    el.ElFill = 1;
    el.FeatRec.Vyk.Sil = 3;
    src->SetDhdr(&el, true);
    EXPECT_EQ(std::make_pair(src->Dhd.PenW, src->Dhd.PenS), std::make_pair(uint8_t{0}, uint16_t{0}));
    // Redraw modes: erase, highlight, the user's colour.
    el.ElFill = 2;
    src->ActMode = 1;
    src->SetDhdr(&el, false);
    EXPECT_EQ(std::make_pair(src->Dhd.PenC, src->Dhd.PenS), std::make_pair(uint8_t{255}, uint16_t{0}));
    src->ActMode = 2;
    src->SetDhdr(&el, false);
    EXPECT_EQ(src->Dhd.PenC, src->hil_pen1);
    src->ActMode = 3;
    src->SetDhdr(&el, false);
    EXPECT_EQ(src->Dhd.PenC, 6);
    // A user colour of 0 is not used as it stands in this mode: the pen becomes 127.
    el.FeatRec.Uzi.Col = 0;
    src->SetDhdr(&el, false);
    EXPECT_EQ(src->Dhd.PenC, 127);
    // Back to the normal mode, which the checks of the complex fill below rely on.
    src->ActMode = 0;
    // Complex state 4 freezes the header for the rest of the complex.
    src->KompStat = KompFill1 | KompFill2;
    src->SetDhdr(&el, true);
    EXPECT_TRUE(src->FixDhd);
    EXPECT_EQ(src->KompStat, KompFill1);
    EXPECT_EQ(std::make_tuple(src->Dhd.PenC, src->Dhd.PenW, src->Dhd.PenS, src->Dhd.BruC, src->Dhd.BruS),
              std::make_tuple(uint8_t{5}, uint8_t{0}, uint16_t{0}, uint8_t{9}, uint16_t{0}));
    const TDispHdr frozen = src->Dhd;
    el.FeatRec.Vyk.Col = 33;
    EXPECT_TRUE(src->SetDhdr(&el, true));
    EXPECT_EQ(src->Dhd, frozen);
}

TEST_F(DgnGdsTest, ExtentsAndTransformationKey) {
    TDgnFileBytes b(1, 1);
    b.Add(TDgnBytes(3, 1, 16).Range(5, 5, 5, 9)); // degenerate on x
    Open(t.Write("flat.dgn", b.Bytes()));
    const TDRect e = src->GetExtentsData();
    EXPECT_GT(e.X1, e.X2) << "a degenerate range is empty";
    TDgnFileBytes b2(1, 1);
    b2.Add(TDgnBytes(3, 1, 16).Range(0, 0, 100, 200));
    src.reset();
    Open(t.Write("box.dgn", b2.Bytes()));
    // The design box of 100 by 200 becomes X from -200 to 0 and Y from -100 to 0. GetExtentsData
    // leaves the key out, whereas GetExtents below adds its shift of (10, 20): X from -190 to 10
    // and Y from -80 to 20.
    const TDRect r = src->GetExtentsData();
    EXPECT_EQ(std::make_tuple(r.X1, r.Y1, r.X2, r.Y2), std::make_tuple(-200.0, -100.0, 0.0, 0.0));
    src->SetTrKlic(T2DTransfShift(10, 20));
    const TDRect s = src->GetExtents();
    EXPECT_EQ(std::make_tuple(s.X1, s.Y1, s.X2, s.Y2), std::make_tuple(-190.0, -80.0, 10.0, 20.0));
}

// Binary mode keeps the line ends exactly as they are given, CR LF as well as LF.
void WriteText(const std::string& f, const std::string& s) {
    std::ofstream(f, std::ios::binary) << s;
}

TEST_F(DgnGdsTest, LinkFile) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string dgn = t.Copy(f, "small.dgn");
    // The feature file: the table written, with the shape's entry hidden.
    {
        TDgnObj d(dgn, fmOpenRead, nullptr);
        d.UserFeatToFile(t.Dir + "/small.dgv");
    }
    WriteText(t.Dir + "/key.txt", "1\n0\n1\n0\n10\n20\n");
    // The link file is found by the drawing's base name in the same folder. Its USERFEAT path
    // names a folder that does not exist here, yet the feature file is applied, because small.dgv
    // lies beside the drawing.
    WriteText(t.Dir + "/small.dgx",
              "[START]\r\nUSERFEAT=gone\\small.dgv\r\nTRANSFORMACE=key.txt\r\nDOS852=1\r\n"
              "[DgnParcInfo]\r\nKATUZE_KOD=693936\r\nMASKY=0F1002030405060708\r\n");
    int links = 0;
    DgnGdsHooks().CreateDbLink = [&](TGdsDgn&) { ++links; };
    TGDView& v1 = AddView();
    Open(dgn);
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(src->DgnF().CP852);
    // The key file's shift of 10 and 20 is in design axes, so it arrives swapped and negated: -20
    // along world X and -10 along Y.
    EXPECT_EQ(src->TrKlic().A10, -20);
    EXPECT_EQ(src->TrKlic().A20, -10);
    EXPECT_EQ(Block(v1).FeatMode, 3) << "the feature file applied reaches the first block";
    TGDView& v2 = AddView();
    EXPECT_EQ(Block(v2).FeatMode, 0) << "and only that one";
    EXPECT_EQ(src->AKatuze_Kod(), 693936);
    EXPECT_TRUE(src->LzeKnCuzak);
    EXPECT_EQ(src->PC_Masky.Rec[0].Atr, 0xF0);
    // Without the database set-up nothing of the link file is applied.
    src.reset();
    // The count of links stays at 1 because this opening does not call the hook again.
    Open(dgn, 3);
    EXPECT_EQ(links, 1);
    EXPECT_FALSE(src->DgnF().CP852);
}

TEST_F(DgnGdsTest, SharedCellInstanceAtItsOrigin) {
    TDgnFileBytes b(1, 1);
    // The definition, its component line and the instance have to follow in this order. The
    // instance names the definition by the same "SC" at byte 164, and offsets count from the
    // element's start, hence the body of 180 - 36 bytes.
    TDgnBytes def(34, 0, 180 - 36);
    def.U16(36, 200).U8(164, 'S').U8(165, 'C');
    TDgnBytes line(3, 0x81, 16);
    line.Range(0, 0, 10, 0).Point(36, 0, 0).Point(44, 10, 0).Symbology(3, 0, 0);
    TDgnBytes inst(35, 1, 150);
    // The matrix 1, 0, 0, 1 neither turns nor scales, so the line from (0, 0) to (10, 0) is merely
    // moved to the origin (10000, 20000). Its middle (10005, 20000) is the world point (-20000,
    // -10005) tested below.
    inst.Range(10000, 19995, 10010, 20005)
        .Vax(76, 1)
        .Vax(84, 0)
        .Vax(92, 0)
        .Vax(100, 1)
        .Point(148, 10000, 20000);
    inst.U8(164, 'S').U8(165, 'C');
    b.Add(def).Add(line).Add(inst);
    Open(t.Write("shr.dgn", b.Bytes()));
    TGDView& v = AddView();
    Fit(v);
    const TColor c3 = v.FVColTab[3] & 0xFFFFFF;
    // World X = -y, Y = -x: the line from (10000, 20000) to (10010, 20000).
    EXPECT_TRUE(Ink(v, {-20000, -10005}, c3, 2)) << "the definition's line at the instance's origin";
}

TEST_F(DgnGdsTest, StartUpBindsTheLinkageIndex) {
    // The hook is emptied first so that finding it set afterwards proves that the binding call did
    // it.
    Disp().DgxHooks.DgnSetDbLnk0 = nullptr;
    BindDgnSourceHooks();
    ASSERT_TRUE(Disp().DgxHooks.DgnSetDbLnk0);
    TDgnFileBytes b(1, 1);
    b.Add(TDgnBytes(3, 1, 16).Range(0, 0, 5, 5));
    Open(t.Write("x.dgn", b.Bytes()));
    EXPECT_EQ(src->DgnF().ActDbLnk0, -2);
    Disp().DgxHooks.DgnSetDbLnk0(*src);
    EXPECT_EQ(src->DgnF().ActDbLnk0, -1);
}

TEST_F(DgnGdsTest, OracleParcels) {
    const std::string par = MakeParDgn(t);
    if (par.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin";
    TGDView& v = AddView();
    Open(par);
    const TDRect e = src->GetExtentsData();
    EXPECT_NEAR(e.X1, 1162308.72, 0.01);
    EXPECT_NEAR(e.X2, 1164474.82, 0.01);
    EXPECT_NEAR(e.Y1, 780475.47, 0.01);
    EXPECT_NEAR(e.Y2, 782953.33, 0.01);
    Fit(v);
    const TColor background = v.CBMP()->Pixel(0, 0) & 0xFFFFFF;
    // Ink inside the pixel box of an element.
    auto inked = [&](const TDRect& lim) {
        TDRect px;
        InitDRectEmpty(px);
        DRectIncludePt(TransformDP(v.WorldToCan, lim.P1()), px);
        DRectIncludePt(TransformDP(v.WorldToCan, lim.P2()), px);
        for (int y = std::max(0, int(px.Y1) - 1); y <= std::min(511, int(px.Y2) + 1); ++y)
            for (int x = std::max(0, int(px.X1) - 1); x <= std::min(511, int(px.X2) + 1); ++x)
                if ((v.CBMP()->Pixel(x, y) & 0xFFFFFF) != background)
                    return true;
        return false;
    };
    TDgnObj& d = src->DgnF();
    int32_t shapes = 0, afterCells = 0;
    bool afterCell = false;
    for (int32_t i = 1; i <= d.CountRec(); ++i) {
        TDgnElement el;
        // An element that cannot be read is accepted only if it has no graphics or is no longer
        // than 28 bytes.
        ASSERT_TRUE(d.GetElement(i, el) || el.ElNoGraf || el.ElLen <= 28);
        // Components are skipped without touching afterCell, so the flag lasts past the cell's own
        // parts to the next independent element. That one shows whether drawing carries on
        // properly once a cell has ended.
        if (el.ElKom)
            continue;
        if (afterCell && !el.ElNoGraf) {
            EXPECT_TRUE(inked(el.ElLim)) << "the element after a cell, " << i;
            ++afterCells;
        }
        afterCell = el.ElTyp == 2;
        if (el.ElTyp == 6) {
            EXPECT_TRUE(inked(el.ElLim)) << "shape " << i;
            ++shapes;
        }
    }
    EXPECT_EQ(shapes, 573);
    EXPECT_EQ(afterCells, 12);
}

TEST_F(DgnGdsTest, ADrawingWrittenFromTheOwnSeedDraws) {
    const std::string s = DgnSeed2D();
    const std::string f = t.Write("seeded.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        // The block closes the exclusively opened file before the source opens it.
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        // i % 60 spreads the lines over levels 1 to 60: i = 59 goes to level 60 and i = 60 back to
        // level 1, so a level gets 16 or 17 lines.
        for (int32_t i = 0; i < 1000; ++i)
            d.Line2dAtr(0, 1 + i % 60, 0, 0, TDgnObj::WriteSymbology(3, 0, 0), d.WorldToXY({i * 1.0, 0}),
                        d.WorldToXY({i * 1.0, 500}));
    }
    TGDView& v = AddView();
    Open(f);
    Fit(v);
    const TColor background = v.CBMP()->Pixel(0, 0) & 0xFFFFFF;
    int32_t ink = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            ink += (v.CBMP()->Pixel(x, y) & 0xFFFFFF) != background;
    // At about 0.48 pixels a unit the lines lie closer than one pixel and cover some 480 by 240
    // pixels. The limit of 25600 is well below that, but far above the roughly 4000 that a single
    // level would give.
    EXPECT_GT(ink, 512 * 50) << "the lines show on every level";
}

TEST_F(DgnGdsTest, ACopyUnderTheSourcesKeyTurnsItsTexts) {
    const std::string s = DgnSeed2D();
    const std::string f = t.Write("turn.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        d.OutText(0, 1, 0, 0, 0, 2, 1, 0, false, 1000, 1000, 30, {1000, 0}, "T", false);
    }
    Open(f);
    src->SetTrKlic(T2DTransfRot(std::numbers::pi / 2));
    const std::string out = t.Dir + "/turned.dgn";
    src->DgnF().CopyToFile(out, TDgnObj::CopyDgn1);
    TDgnObj r(out, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnElement el;
    ASSERT_TRUE(r.GetElement(r.CountRec(), el));
    ASSERT_EQ(el.ElTyp, 17);
    // Stored angles count 360000 to the degree and do not go below zero: 30 - 90 = -60 is written
    // as 300.
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&el.E[46])), 300 * 360000) << "30 degrees less the key's 90";
    // The origin turned with the key: world (0, -1) becomes (1, 0), that is design (0, -1000).
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&el.E[50])), 0);
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&el.E[54])), -1000);
}

TEST_F(DgnGdsTest, TheSelectionDefinitionAndTheSelectionFlags) {
    const std::string s = DgnSeed2D();
    const std::string f = t.Write("sel.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        // In metres this line is the hypotenuse of 3 and 4, so 5 long, and the line string below
        // is 1 + 1 = 2 long. They become elements 2 and 3 after the one in the seed, and differ in
        // level, type, colour, weight and style so that a single criterion can tell them apart.
        d.Line2dAtr(0, 1, 0, 0, TDgnObj::WriteSymbology(7, 3, 0), {0, 0}, {3000, 4000});
        const std::vector<TLPoint> v = {{0, 0}, {1000, 0}, {1000, 1000}};
        d.LineStr2dAtr(0, 2, 0, 0, TDgnObj::WriteSymbology(5, 1, 2), 3, v.data(), false);
    }
    Open(f);
    ASSERT_EQ(src->DgnF().CountRec(), 3);
    TSelDefParam& def = *SharedDefD();
    const auto accepted = [&] {
        std::vector<int32_t> a;
        for (int32_t i = 2; i <= 3; ++i) {
            TDgnElement e;
            EXPECT_TRUE(src->DgnF().GetElement(i, e));
            if (src->DgnF().InSelDef(e))
                a.push_back(i);
        }
        return a;
    };
    struct Case {
        int32_t SelStat;
        TDgnLvl Lvl;
        int32_t Typ;
        uint16_t Symb;
        std::vector<int32_t> Accepted;
    };
    // The bits of SelStat choose the criteria: 0x2 the levels, 0x2000 the types, and 0x100 the
    // symbology together with 0x10000 for colour, 0x40000 for weight and 0x20000 for style. In
    // Symb the colour sits above bit 8, the weight above bit 3 and the style in the lowest bits,
    // so 1 << 3 | 2 is weight 1 with style 2. The last case asks for style 1, which neither
    // element has.
    const Case cases[] = {
        {16, {}, 0, 0, {2, 3}},
        {0x2, TDgnLvl().set(0), 0, 0, {2}},
        {0x2000, TDgnLvl().set(), 4, 0, {3}},
        {0x100 | 0x10000, TDgnLvl().set(), 0, 7 << 8, {2}},
        {0x100 | 0x40000, TDgnLvl().set(), 0, 1 << 3, {3}},
        {0x100 | 0x20000 | 0x40000, TDgnLvl().set(), 0, 1 << 3 | 2, {3}},
        {0x100 | 0x20000, TDgnLvl().set(), 0, 1, {}},
    };
    for (const Case& c : cases) {
        def.Clear();
        def.SelStat = c.SelStat;
        def.LvlD = c.Lvl;
        if (c.Typ)
            def.TypD.set(static_cast<size_t>(c.Typ));
        def.Symb = c.Symb;
        EXPECT_EQ(accepted(), c.Accepted) << std::hex << c.SelStat;
    }

    // The selection lives in the address records and is counted.
    def.Clear();
    TObjSelect oi;
    oi.Data.IDO4 = 2;
    // The result tells whether anything changed, which is why the same call returns false the
    // second time.
    EXPECT_TRUE(src->SelectObject(oi, elSelect));
    EXPECT_FALSE(src->SelectObject(oi, elSelect)) << "already selected";
    oi.Data.IDO4 = 3;
    EXPECT_TRUE(src->SelectObject(oi, elSwapSelect));
    EXPECT_EQ(src->CountSelection(), 2);
    TDgnElement e;
    ASSERT_TRUE(src->DgnF().GetElement(2, e));
    EXPECT_TRUE(e.ElSelect);
    EXPECT_NEAR(src->LengthSelectObj(), 5 + 2, 1e-9) << "metres";
    EXPECT_TRUE(src->SelectObject(oi, elUnSelect));
    EXPECT_EQ(src->CountSelection(), 1);
    // Element 3 has just been unselected, yet GetSelObj still loads it into Elem: it goes by the
    // number in the record and not by the selection.
    ASSERT_NE(src->GetSelObj(oi), nullptr);
    EXPECT_EQ(src->DgnF().Elem.El_Ind, 3);
    EXPECT_TRUE(src->ClearSelection());
    EXPECT_FALSE(src->ClearSelection());
    EXPECT_EQ(src->CountSelection(), 0);
    // By fence: the elements reaching into it, or with 0x10 every element the definition passes, or
    // without a fence every one.
    TGdsComplexElem fence(0);
    // In world metres the line runs from (0, 0) to (-4, -3), and the fence is a 1 m square around
    // that far end. The line string stays within 1 m of the origin and so lies outside.
    test::SquareFence(fence, -4.5, -3.5, -3.5, -2.5);
    def.SelStat = 0; // a cleared definition (16) ignores the fence's limit
    EXPECT_TRUE(src->FenceSelectObject(&fence, elSelect));
    ASSERT_TRUE(src->DgnF().GetElement(2, e));
    EXPECT_TRUE(e.ElSelect);
    EXPECT_EQ(src->CountSelection(), 1);
    // The type filter passes only the line string. It is selected although it lies outside the
    // fence, and the line from the call before stays selected, which makes two.
    def.SelStat = 0x10 | 0x2000;
    def.TypD.set(4);
    EXPECT_TRUE(src->FenceSelectObject(&fence, elSelect));
    EXPECT_EQ(src->CountSelection(), 2);
    EXPECT_FALSE(src->DgnF().Cti_Bez_Limit) << "the limit is on again";
    def.Clear();
    EXPECT_TRUE(src->FenceSelectObject(nullptr, elUnSelect));
    EXPECT_EQ(src->CountSelection(), 0);
    // Selection records by element number, the high half signed.
    TObjSelect a, b;
    a.Data.IDO4 = int64_t{1} << 32;
    b.Data.IDO4 = 0xFFFFFFFF;
    // The high halves decide first: 1 against 0 makes a the greater although its low half is 0.
    // With a = -1 the low halves are equal, and the high half of -1, taken as signed, puts a
    // before b.
    EXPECT_EQ(src->CompSelObj(a, b), 1);
    EXPECT_EQ(src->CompSelObj(b, a), -1);
    a.Data.IDO4 = -1;
    EXPECT_EQ(src->CompSelObj(a, b), -1);
    EXPECT_EQ(src->CompSelObj(b, b), 0);
}

} // namespace
} // namespace tarvo
