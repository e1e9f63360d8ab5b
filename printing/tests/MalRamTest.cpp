/*
 * Follows a map-frame description from text to picture: its lines compile into commands, the
 * commands are painted as elements of a data source, and that painting is played through a picture
 * device. The compile tests read the command list directly and need no broker. The painting tests
 * share a fixture in which scale, centre and left-top corner must all be set before Maluj draws
 * anything. Their expected values convert between page millimetres, where X runs down and Y falls
 * to the right, and world metres.
 */
#include "printing/MalRam.h"

#include "display/DGBroker.h"
#include "display/DgElem.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarvo {
namespace {

// Opens the sheet corners and the cross spacing to the tests. Corner 0 has the lowest X and Y,
// corner 1 the greatest Y; any other index gives the corner with the greatest X.
struct TFrame : TMalRamMapy {
    using TMalRamMapy::TMalRamMapy;
    TDPoint Corner(int32_t i) const { return i == 0 ? PH : i == 1 ? LH : PD; }
    int32_t Krok() const { return FKrok; }
};

// Three default commands lead every result, so the first command from the given lines is at index
// 3. A line that compiles to nothing takes no place.
std::vector<TMalRamRec> Compile(const std::vector<std::string>& lines) {
    TFrame f;
    f.LoadFromStrings(lines);
    return f.Commands();
}

// A packed coordinate holds hundredths above an anchor in its low byte: 20 is stored as 2000 << 8,
// and the shift gives 2000 back without the anchor.
int32_t Unpack(int32_t v) {
    return v >> 8;
}

TEST(MalRamCompile, StatementsGiveTheCommandsOfTheirArguments) {
    EXPECT_EQ(Compile({}).size(), 3u) << "an empty description holds the defaults";
    for (const char* ignored :
         {"LINE=1,2,3", "line =0,0,10,10", "; LINE=0,0,E,E", "IMAGE=0,0,none.bmp", "FOO=1"})
        EXPECT_EQ(Compile({ignored}).size(), 3u) << ignored;

    // Only the first two commas separate arguments; the rest is the text, with its own commas and
    // leading blank. Variables such as $DATE stay in the command and are replaced when painting.
    auto c = Compile({"TEXT=10,20,a,b,c", "TEXT=10,20, $DATE"});
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(TMalRamCl0::GetTxN(c[3]), "a,b,c");
    EXPECT_EQ(TMalRamCl0::GetTxN(c[4]), " $DATE");
    EXPECT_EQ(Unpack(c[3].Get<TMalRamTextA>().P.Y), 2000);

    c = Compile({"TXCOLOR=0"});
    EXPECT_EQ(c.back().Get<TDispHdr>().PenC, 15);

    c = Compile({"KRIZKY", "KRIZKY=x", "KRIZKY=2.5"});
    // A missing or unreadable size falls back to 200 hundredths, which is 2 mm.
    EXPECT_EQ(c[3].Get<int32_t>(), 200);
    EXPECT_EQ(c[4].Get<int32_t>(), 200);
    EXPECT_EQ(c[5].Get<int32_t>(), 250);

    // The shift is done unsigned because left-shifting a negative number is not defined in every
    // C++ standard.
    EXPECT_EQ(ParseRamCord("E-5"), int32_t(uint32_t(-500) << 8) | RamAnchorE);
    EXPECT_EQ(ParseRamCord("C"), RamAnchorC);
    EXPECT_EQ(ParseRamCord("B12.345"), (1234 << 8) | RamAnchorB) << "halves to even";
    EXPECT_EQ(ParseRamCord(""), 0);

    c = Compile({"TXPAR=Arial,3"});
    EXPECT_EQ(c.size(), 3u) << "no style: no command";
    c = Compile({"TXPAR=Arial,3", "TXPAR=Arial,3,0,5,B,O"});
    ASSERT_EQ(c.size(), 4u);
    const auto fd = c[3].Get<TFontDescEx>();
    EXPECT_EQ(fd.Fd.Height, 300);
    EXPECT_EQ(fd.Fd.Styl, 7);
    EXPECT_EQ(fd.Centr, 5);
    EXPECT_EQ(fd.Transp, 1);

    c = Compile({"XY=10,10,0", "XY=10,10,1,3,1,1,x"});
    EXPECT_EQ(c[3].Get<TMalRamPisXY>().pos, 50);
    EXPECT_FALSE(c[3].Get<TMalRamPisXY>().TxXY);
    const auto xy = c[4].Get<TMalRamPisXY>();
    EXPECT_EQ(xy.pos, 100);
    EXPECT_EQ(xy.Des, 3);
    EXPECT_EQ(xy.cenX, 1);
    EXPECT_TRUE(xy.TxXY);

    c = Compile({"LINEPAR=3,,7", "RAM", "ROHY=2"});
    EXPECT_EQ(c[3].Get<TDispHdr>().PenC, 3);
    EXPECT_EQ(c[3].Get<TDispHdr>().PenW, 4);
    EXPECT_EQ(c[3].Get<TDispHdr>().PenS, 7);
    // Three defaults and LINEPAR make 4, RAM adds 4 lines and ROHY 8, so 16 in all.
    ASSERT_EQ(c.size(), 4u + 4 + 8);
    const auto ram = c[4].Get<TMapRamLine>();
    EXPECT_EQ(ram.P1.X, PackRamCord(RamAnchorNone, -5));
    EXPECT_EQ(ram.P2.X, PackRamCord(RamAnchorE, 5));
}

TEST(MalRamCompile, AnImageIsFoundInTheFrameFolderWhateverTheCase) {
    test::TTestDir dir;
    const std::string logo = dir.Write("logo.bmp", "BM");
    TFrame f;
    // The folder must be set before loading: the file is looked up while compiling, and the
    // command keeps the full path found.
    f.RamPath = dir.Path;
    f.LoadFromStrings({"IMAGE=1,2,logo.bmp,2,9"});
    ASSERT_EQ(f.nCmd(), 4);
    EXPECT_EQ(TMalRamCl0::GetTxN(f.Commands()[3]), logo);
    EXPECT_EQ(f.Commands()[3].Get<TMalRamImage>().scale, 2.0f);
    EXPECT_EQ(f.Commands()[3].Get<TMalRamImage>().centr, 9);
}

TEST(MalRamMapy, SheetSizeCrossSpacingAndNames) {
    struct Case {
        int32_t scale;
        double w, h;
        int32_t krok;
        const char* list;
    };
    for (const Case& c : {Case{1000, 625, 500, 100, "BLANSKO "}, Case{5000, 500, 400, 500, "BLANSKO 8-7"},
                          Case{50000, 500, 400, 5000, "BLANSKO"}}) {
        TFrame f;
        f.SetScale(c.scale);
        f.SetCenter({1154875, 596100});
        EXPECT_DOUBLE_EQ(f.Width(), c.w) << c.scale;
        // Width and height are paper millimetres, and world X runs along the height: at 1:5000,
        // 400 mm are 2000 m, so the centre lies 400 * 5000 / 2000 = 1000 m from corner 0.
        EXPECT_DOUBLE_EQ(f.Height(), c.h) << c.scale;
        EXPECT_EQ(f.Krok(), c.krok);
        const std::string l = c.scale == 50000 ? f.JmList50() : f.JmList50() + " " + f.JmList();
        if (c.scale != 1000) {
            EXPECT_EQ(l, c.list);
        }
        // The centre is the sheet's own, and the point lies on that sheet.
        EXPECT_DOUBLE_EQ(f.Center().X, f.Corner(0).X + f.Height() * c.scale / 2000);
        EXPECT_LE(f.Corner(0).X, 1154875);
        EXPECT_GE(f.Corner(2).X, 1154875);
        EXPECT_LE(f.Corner(0).Y, 596100);
        EXPECT_GE(f.Corner(1).Y, 596100);
    }
    TFrame f;
    f.SetScale(250);
    TListKrovak1 l;
    EXPECT_EQ(f.MapList({1154875, 596100}, l), "??? mer=250");
    // The base sheet is filled in even for a scale without sheets of its own. Row 11 starts at 11
    // * 20000 + 920000 = 1140000, and 1154875 lies in the 20000 m below it.
    EXPECT_EQ(l.ix50, 11);
    EXPECT_EQ(l.iy50, 13);
}

class MalRamPaint : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        pm = CreateDS<TGDSpom0>(broker.get(), "Ram");
        f.SetPmXX(pm.get());
    }
    // The source goes before the broker it was created in, and the program state is reset last.
    // The frame paints into pm, so Maluj must not run after this.
    void TearDown() override {
        pm.reset();
        broker.reset();
        ResetProgramState();
    }
    // The frame at 1:1000 on its sheet, 20 mm from the left and 30 mm from the top.
    void Place(int32_t scale, const TDPoint& centre) {
        f.SetScale(scale);
        f.SetCenter(centre);
        f.SetLeftTop({20, 30});
    }
    std::vector<std::vector<TDPoint>> Lines() const {
        std::vector<std::vector<TDPoint>> r;
        for (const auto& el : pm->ElColl()) {
            std::vector<TDPoint> v;
            for (int32_t i = 1; i <= el->EList()->VertCount(); ++i) // vertices count from 1
                v.push_back(el->EList()->GetVertexXY(i));
            r.push_back(v);
        }
        return r;
    }
    // Valid for text elements only: there NVert is the length in bytes of the text starting at
    // TxtOfs, so no terminator is relied on.
    std::string TextOf(size_t i) const {
        const TEntita* e = pm->ElColl()[i]->EList()->ED()->E();
        return std::string(reinterpret_cast<const char*>(e->Bytes()) + TEntita::TxtOfs, e->eh.NVert);
    }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDSpom0> pm;
    TFrame f;
};

TEST_F(MalRamPaint, NothingIsPaintedBeforeScaleCentreAndLeftTop) {
    f.LoadFromStrings({"LINE=0,0,E,E"});
    f.SetScale(1000);
    f.SetLeftTop({20, 30});
    f.Maluj();
    EXPECT_TRUE(pm->ElColl().empty());
    f.SetCenter({1154875, 596100});
    f.Maluj();
    const auto l = Lines();
    ASSERT_EQ(l.size(), 1u);
    // The diagonal from the frame's top-left corner (page X down from the top, Y leftward).
    EXPECT_DOUBLE_EQ(l[0][0].X, 30);
    EXPECT_DOUBLE_EQ(l[0][0].Y, -20);
    // The sheet is 500 mm high and 625 mm wide at 1:1000, so E,E ends at X 530 and Y -645.
    EXPECT_DOUBLE_EQ(l[0][1].X, 30 + 500);
    EXPECT_DOUBLE_EQ(l[0][1].Y, -20 - 625);
    f.Maluj();
    EXPECT_EQ(pm->ElColl().size(), 1u) << "every run starts from an empty source";
}

TEST_F(MalRamPaint, CrossesLieEverySpacingAndNeverOnACorner) {
    // 1:1000 sheet 625 x 500 m: 6 x 4 inner crosses, 6 on top and bottom, 4 on each side.
    f.LoadFromStrings({"KRIZKY"});
    Place(1000, {1154875, 596100});
    f.Maluj();
    const auto l = Lines();
    // Two lines make each cross, on the edges too: 48 inside, 24 on top and bottom, 16 on the
    // sides, 88 together.
    EXPECT_EQ(l.size(), size_t(2 * 6 * 4 + 2 * 2 * 6 + 2 * 2 * 4));
    // Each line has its centre or an end on a node of the world's 100 m grid or on an edge of the sheet.
    const auto node = [&](const TDPoint& p) {
        // At 1:1000 a page millimetre is a world metre. Page Y -645 is the right edge, where world
        // Y is lowest, hence the + 645.
        const double wx = f.Corner(0).X + (p.X - 30), wy = f.Corner(0).Y + (p.Y + 645);
        const auto on = [](double v, double a, double b) {
            return std::abs(v - 100 * std::round(v / 100)) < 1e-6 || std::abs(v - a) < 1e-6 ||
                   std::abs(v - b) < 1e-6;
        };
        return on(wx, f.Corner(0).X, f.Corner(2).X) && on(wy, f.Corner(0).Y, f.Corner(1).Y);
    };
    for (const auto& v : l) {
        ASSERT_EQ(v.size(), 2u);
        EXPECT_TRUE(node(v[0]) || node(v[1]) || node({(v[0].X + v[1].X) / 2, (v[0].Y + v[1].Y) / 2}));
        const bool corner = (std::abs(v[0].X - 30) < 1e-6 || std::abs(v[0].X - 530) < 1e-6) &&
                            (std::abs(v[0].Y + 20) < 1e-6 || std::abs(v[0].Y + 645) < 1e-6);
        EXPECT_FALSE(corner);
    }
}

TEST_F(MalRamPaint, TextsReplaceTheirVariablesAndLabelsGiveWorldCoordinates) {
    RecordsCtx().UserFormatSettings.ShortDateFormat = "d.m.yyyy";
    f.LoadFromStrings(
        {"TEXT=0,0,$MAPLIST", "TEXT=0,0,$meritko", "TEXT=0,0,$NIC", "TEXT=0,0,$MAPL_P", "XY=0,0,1,3,1,1,x"});
    Place(5000, {1154875, 596100});
    f.Maluj();
    // Four texts give one element each and XY gives two labels, in the order of the description.
    ASSERT_EQ(pm->ElColl().size(), 6u);
    EXPECT_EQ(TextOf(0), "BLANSKO 8-7");
    EXPECT_EQ(TextOf(1), "1 : 5000");
    EXPECT_EQ(TextOf(2), "$NIC");
    EXPECT_EQ(TextOf(3), "7-7") << "the sheet to the right";
    // The frame's left-top corner is the sheet's: X = 1154000 at sl5 8, Y = 597500.
    EXPECT_EQ(TextOf(4), "X=1154000.000");
    EXPECT_EQ(TextOf(5), "Y=597500.000");
}

// A dark pixel within two pixels of (x, y) millimetres of a 300-dpi picture.
bool DarkNear(const QImage& img, double xmm, double ymm) {
    // At 300 dpi, 100 mm fall on pixel 1181. Two pixels of tolerance are about 0.17 mm; near the
    // picture's edge some of them lie outside, so valid() is asked first.
    const int cx = int(std::lround(xmm * 300 / 25.4)), cy = int(std::lround(ymm * 300 / 25.4));
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST_F(MalRamPaint, ThePictureShowsTheFrameAtItsMillimetresAndNeedsAPrinter) {
    // Qt keeps using argc and argv, so they are declared before the application and outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app{argc, argv};
    f.LoadFromStrings({"RAM", "ROHY", "KRIZKY", "LINE=0,40,E,40"});
    Place(1000, {1154875, 596100});
    // Overrides the margins set by Place, so that picture millimetres count from the frame's own
    // corner.
    f.SetLeftTop({0, 0});
    f.Maluj();
    std::unique_ptr<platform::TPictureDevice> mf;
    EXPECT_THROW(f.CreateMF(mf), platform::Exception);
    EXPECT_FALSE(mf) << "no printer: the picture stays as it was";

    test::TFakePrinter printer(2400, 3285, 300);
    platform::SetPrinter(&printer);
    f.CreateMF(mf);
    // The printer is a local object, so the global pointer to it is cleared as soon as the picture
    // exists.
    platform::SetPrinter(nullptr);
    ASSERT_TRUE(mf && !mf->Empty());
    QImage img(mf->PageWidth(), mf->PageHeight(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter p(&img);
        mf->Play(p, QRectF(0, 0, img.width(), img.height()));
    }
    EXPECT_TRUE(DarkNear(img, 100, 40)) << "the line 40 mm below the frame's top";
    // The cross nearest the left-top corner lies on the world's 100 m grid inside the sheet.
    const TDPoint ph = f.Corner(0), lh = f.Corner(1);
    // First multiple of 100 m below the top edge, never the edge itself: from 1154500 it is
    // 1154600, so 100 mm down. The 0.001 absorbs rounding.
    const double down = 100 * std::trunc((100 + ph.X + 0.001) / 100) - ph.X;
    // The same going right, where Y falls: from 596250 the first grid line is 596200, so 50 mm.
    const double right = lh.Y - 100 * std::ceil((lh.Y - 0.001) / 100 - 1);
    EXPECT_TRUE(DarkNear(img, right, down)) << "a cross";
    // An arm is 2 mm long by default, so 1.5 mm from the centre is still on it.
    EXPECT_TRUE(DarkNear(img, right + 1.5, down)) << "its arm";
    EXPECT_FALSE(DarkNear(img, right + 3, down + 3)) << "nothing beside it";
    EXPECT_TRUE(DarkNear(img, 0, 2)) << "the frame's left edge";
    EXPECT_TRUE(DarkNear(img, 2, 0)) << "its top edge";
    EXPECT_FALSE(DarkNear(img, 20, 20));
}

} // namespace
} // namespace tarvo
