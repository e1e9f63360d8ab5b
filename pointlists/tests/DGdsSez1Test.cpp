/*
 * Writes small point lists to disk, reopens them as drawing layers and checks the pixels, the
 * drawn texts or the side file. Zapis closes its list before Vrstva opens it; Kresli repaints the
 * background and then draws through the fixture's view. Inkoust and Barvou read back whatever the
 * bitmap holds after the last drawing. Layer options are set through the reference from DefSezPar
 * and show from the next Kresli on.
 */
#include "pointlists/DGdsSez1.h"

#include "SezTestKit.h"
#include "display/DgContext.h"
#include "display/tests/DrawFixture.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/Files.h" // SideFileName
#include "pointlists/SezXYZ0_Seznamy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// Filled by position: {6930, 84, 4, 20, 15} is ku 6930, na 84, bo 4 at X 20, Y 15. With the tail
// left out a point has ko 3 and an undefined position.
struct TBodSpec {
    uint16_t ku, na, bo;
    double x, y;
    int8_t ko = 3;
    TDPoint pol = UndefDPoint;
    int8_t kp = 0;
};

// A font library that keeps the texts drawn.
class TTexts : public TFakeFontLib {
public:
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& t, const TDPoint& P, const std::string& Tx,
                   double Rot) override {
        TFakeFontLib::GdsTextMP(gds, t, P, Tx, Rot);
        // Grows across drawings, so a test that draws twice has to clear it in between.
        Texts.push_back(Tx);
    }
    std::vector<std::string> Texts;
};

// Lists written by their own kinds, opened as layers and drawn into a 400 x 300 bitmap at ten pixels a
// metre, ten pixels a millimetre of presentation.
class SezLayer : public SezFixture {
protected:
    SezLayer() {
        StartDrawing();
        view.SetClipRect({0, 0, 400, 300});
        // World X 20 falls on pixel 200; the bitmap spans X 0 to 40 and Y 0 to 30, and points to
        // be checked must lie inside.
        view.WorldToCan = {0, 10, 0, 0, 0, 10};
        view.PresentToCan = {0, 10000, 0, 0, 0, 10000};
        bmp.SetSize(400, 300);
        view.WCan = &bmp.Canvas();
    }
    ~SezLayer() override {
        SetGdsFontLib(nullptr);
        StopDrawing();
    }

    // Returns the full path. The list object is local and gone before the caller uses the name, so
    // a layer can open the finished file.
    std::string Zapis(const std::string& jm, const std::vector<TBodSpec>& body) {
        const std::string name = Path(jm);
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(name, fmCreate, lok, orez, platform::ExtractFileExt(jm) == ".XY15" ? 8 : 7, 0, {});
        for (const TBodSpec& s : body) {
            TDSezRec_2 b = Bod(s.ku, s.na, s.bo, s.x, s.y, s.ko);
            b.XYpol = s.pol;
            b.KK.K_P = s.kp;
            // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return name;
    }
    std::unique_ptr<TGdsSez0> Vrstva(const std::string& name, uint32_t mode = OpenRO) {
        std::string lok;
        uint8_t orez = 0;
        return std::make_unique<TGdsSez0>(name, mode, lok, orez, 0);
    }
    // Draws the layer at 1:denominator on a white or black background.
    void Kresli(TGdsSez0& g, double denominator, bool black = false) {
        // Scale and background are set before SetView, which precedes the drawing call;
        // denominator 200 gives 0.005.
        view.FQScale = 1 / denominator;
        view.FCerneOkno = black;
        bmp.FillRect({0, 0, 400, 300}, black ? platform::clBlack : platform::clWhite);
        g.SetView(&view);
        g.GetFirstElemPrim();
    }
    // The box of the pixels that are not the background.
    platform::TRect Inkoust() const {
        // Pixel (0, 0) stands for the background, so a drawing must not reach that corner. The
        // bounds are inclusive: a single pixel has width 0, an empty bitmap -1 - 400 = -401.
        const platform::TColor bg = bmp.Pixel(0, 0) & 0xFFFFFF;
        platform::TRect r{400, 300, -1, -1};
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if ((bmp.Pixel(x, y) & 0xFFFFFF) != bg)
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x), std::max(r.Bottom, y)};
        return r;
    }
    // Pixels of colour index c within radius pixels of the world point P.
    int Barvou(uint8_t c, const TDPoint& P, int radius = 20) const {
        // Looked up in the palette as it stands at the call. The window is cut to the bitmap, and
        // points checked separately must lie further apart than the radius.
        const platform::TColor want = PaletteCtx().MapColors[c] & 0xFFFFFF;
        int n = 0;
        const int cx = int(P.X * 10), cy = int(P.Y * 10);
        for (int y = std::max(0, cy - radius); y <= std::min(299, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x <= std::min(399, cx + radius); ++x)
                n += (bmp.Pixel(x, y) & 0xFFFFFF) == want;
        return n;
    }

    // Declared before view, which takes its address, so it is constructed first and destroyed
    // last.
    TFakeControl control;
    TFakeView view{&control};
    platform::TBitmap bmp;
};

TEST_F(SezLayer, TheFactoryPicksTheKindByTheExactExtension) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    // Each result is a temporary that dies with its statement, so data.xyz2 is closed by the time
    // it is copied.
    auto open = [&](const std::string& jm, uint32_t mode, uint8_t typCis) {
        return CreateSezObj(Path(jm), mode, lok, orez, typCis, 0, {});
    };
    EXPECT_NE(dynamic_cast<TXyzObjXYZ_2*>(open("data.xyz2", fmCreate, 7).get()), nullptr);
    EXPECT_NE(dynamic_cast<TXyzObjXYZ*>(open("DATA.XYZ", fmCreate, 2).get()), nullptr);
    EXPECT_NE(dynamic_cast<TXyzObjXYZ_M*>(open("p.XY15", fmCreate, 8).get()), nullptr);
    for (const char* jm : {"points.txt", "points", "a.xyz2.bak"}) {
        // An unknown extension is answered with null and no exception, and even fmCreate must
        // leave no file behind.
        EXPECT_NO_THROW(EXPECT_EQ(open(jm, fmCreate, 7), nullptr)) << jm;
        EXPECT_FALSE(std::filesystem::exists(Path(jm))) << jm;
    }
    // A .XYZ2 file under the other name is refused by the kind that reads it.
    std::filesystem::copy_file(Path("data.xyz2"), Path("jiny.XYZ"));
    try {
        open("jiny.XYZ", OpenRO, 0);
        ADD_FAILURE() << "opened";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Soubor není seznam souřadnic"), std::string::npos) << e.what();
    }
}

TEST_F(SezLayer, TheCrossFollowsTheScaleUpToTenMillimetres) {
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 84, 4, 20, 15}}));
    ASSERT_NE(g->XSezObj(), nullptr);
    struct Case {
        double denominator;
        // A diagonal of length d is d / sqrt(2) wide: 10.9 pixels give 7.7, and 10 mm, or 100
        // pixels, give 70.7. The lower bound 0 also catches a missing dot, whose width would be
        // -401.
        int minWidth, maxWidth; // pixels across the diagonal cross
    } cases[] = {
        {1000, 6, 9},     // 1.09 mm: 10.9 pixels along the arms
        {91, 69, 73},     // 10 mm, not more
        {100000, 0, 0},   // a dot
    };
    for (const Case& c : cases) {
        Kresli(*g, c.denominator);
        const platform::TRect r = Inkoust();
        EXPECT_GE(r.Right - r.Left, c.minWidth) << c.denominator;
        EXPECT_LE(r.Right - r.Left, c.maxWidth) << c.denominator;
        EXPECT_EQ(r.Right - r.Left, r.Bottom - r.Top) << c.denominator;
        EXPECT_NEAR((r.Left + r.Right) / 2.0, 200, 1) << c.denominator;
    }
}

TEST_F(SezLayer, NumbersAreLabelledUpToTheirScale) {
    // Ownership passes to the display context on the next line; the raw pointer is good only while
    // this library stays installed.
    auto* lib = new TTexts;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 84, 4, 20, 15}, {6930, 84, 123, 30, 15}}));
    g->DefSezPar().PopisZobraz = 1;
    Kresli(*g, 2000);
    EXPECT_EQ(lib->Texts, (std::vector<std::string>{"4", "123"}));
    lib->Texts.clear();
    // 2000 still carries labels and 2001 does not, so the limit belongs to the labelled side.
    Kresli(*g, 2001);
    EXPECT_TRUE(lib->Texts.empty());
    g->DefSezPar().PopisZobraz = 0;
    Kresli(*g, 500);
    EXPECT_TRUE(lib->Texts.empty());
}

TEST_F(SezLayer, CrossColoursBySketchAndByQualityCode) {
    const TDPoint a{10, 10}, b{20, 10}, c{30, 10}, d{10, 20}, e{20, 20}, f{30, 20};
    // Sketch colours follow (ku xor na) mod 6: 6930 xor 84 = 6982 gives 4 for a and b alike, 6930
    // xor 81 = 6979 gives 1 for c. The points are at least 100 pixels apart, well beyond Barvou's
    // windows.
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 84, 4, a.X, a.Y},
                                      {6930, 84, 123, b.X, b.Y},
                                      {6930, 81, 1, c.X, c.Y},
                                      {6930, 90, 1, d.X, d.Y, -3},
                                      {6930, 90, 2, e.X, e.Y, 0},
                                      {6930, 90, 3, f.X, f.Y, 12}}));
    Kresli(*g, 200);
    EXPECT_GT(Barvou(4, a), 10);
    EXPECT_GT(Barvou(4, b), 10);
    EXPECT_GT(Barvou(1, c), 10);
    Kresli(*g, 200, true);
    EXPECT_GT(Barvou(13, a), 10);
    EXPECT_GT(Barvou(13, b), 10);
    EXPECT_EQ(Barvou(4, a), 0);

    TGdsSezParamN& p = g->DefSezPar();
    p.BodyZobraz = 2;
    // The table counts from 0 and the codes from 1, so entry 2 serves code 3, and -3 as well
    // because the sign is dropped. Codes 0 and 12 have no entry and take the two colours set
    // below.
    p.BarvyDleKK[2] = 5;
    p.PolColor = 6;
    p.ObrColorGpu = 7;
    Kresli(*g, 200);
    EXPECT_GT(Barvou(5, {10, 10}), 0) << "code 3";
    EXPECT_GT(Barvou(5, d), 0) << "code -3";
    EXPECT_GT(Barvou(6, e), 0) << "code 0";
    EXPECT_GT(Barvou(7, f), 0) << "a code beyond the table";
}

TEST_F(SezLayer, ASketchOfColourZeroShowsOnWhiteAndOnBlack) {
    // (6930 xor 80) mod 6 = 0: black on white once the background is applied, so it must not vanish.
    const TDPoint a{20, 15};
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 80, 1, a.X, a.Y}}));
    for (bool black : {false, true}) {
        view.SetCerneOkno(black);
        Kresli(*g, 200, black);
        const platform::TColor bg = black ? platform::clBlack : platform::clWhite;
        // Counted against the background and not by palette index, since the question is whether
        // the cross can be seen at all.
        int ink = 0;
        for (int y = 130; y <= 170; ++y)
            for (int x = 180; x <= 220; ++x)
                ink += (bmp.Pixel(x, y) & 0xFFFFFF) != bg;
        EXPECT_GT(ink, 10) << (black ? "black" : "white");
    }
    view.SetCerneOkno(false);
}

TEST_F(SezLayer, APositionIsDrawnWhereItDiffersOrAlways) {
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 84, 4, 20, 15, 3, {22, 15}, 3}}));
    // On white, sketch 84 draws its cross in colour 4, so colour 13 near pixel (220, 150) comes
    // from the position.
    Kresli(*g, 200);
    EXPECT_GT(Barvou(13, {22, 15}, 5), 0) << "mode 2 draws every position";
    TGdsSezParamN& p = g->DefSezPar();
    p.ZobrazPolohu = 0;
    Kresli(*g, 200);
    EXPECT_EQ(Barvou(13, {22, 15}, 5), 0);

    // Mode 1 by the distance alone: the point is drawn as the index hands it over.
    p.ZobrazPolohu = 1;
    p.BodyZobraz = 1;
    // The limit lies between 0.4 and 0.6 mm. At ten pixels a metre 0.0006 m is 0.006 of a pixel,
    // so the position lands on the point itself and only its colour tells that it was drawn.
    for (const auto& [offset, drawn] : {std::pair{0.0004, false}, std::pair{0.0006, true}}) {
        view.FQScale = 1 / 200.0;
        bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
        g->SetView(&view);
        g->SetDrawParam(0);
        TObjIdent2& o = g->RedrObj.Data;
        o.P[0] = {20, 15};
        o.P[1] = {20 + offset, 15};
        // Equal quality codes leave the distance as the one difference between point and position.
        o.KK.K_O = 3;
        o.KK.K_P = 3;
        g->DrawElement(nullptr, 0);
        g->FlushCash();
        EXPECT_EQ(Barvou(13, {20, 15}, 25) > 0, drawn) << offset;
    }

    // A list without positions never draws them.
    auto xyz = Vrstva(Zapis("b.XYZ", {{6930, 84, 4, 20, 15, 3, {22, 15}, 3}}));
    xyz->DefSezPar().ZobrazPolohu = 2;
    Kresli(*xyz, 200);
    EXPECT_EQ(Barvou(13, {22, 15}, 5), 0);
}

TEST_F(SezLayer, InfoTextsAndAnswersWithoutAList) {
    auto g = Vrstva(Zapis("a.XYZ2", {{6930, 84, 4, 20.5, 15.25}}));
    TObjSelect oi;
    oi.Source = g->GdsHandle();
    // The text prints P[0].Y as Y before P[0].X as X, so 15.250 comes ahead of 20.500.
    oi.Data.SetCbN(KM(6930, 84, 4));
    oi.Data.P[0] = {20.5, 15.25};
    const TCisloBoduKM cb = oi.Data.cbN();
    EXPECT_EQ(g->SelObjInfo(oi), "a.XYZ2 :" + g->GdsCbToStr(&cb) + " Y=15.250 X=20.500 Z=0.000 ");
    // An IDO4 of -1 makes it a computed point: the text gains a suffix and loses the height.
    oi.Data.IDO4 = -1;
    const std::string vypocteny = g->SelObjInfo(oi);
    EXPECT_TRUE(vypocteny.ends_with(" vypočtený bod")) << vypocteny;
    EXPECT_EQ(vypocteny.find("Z="), std::string::npos);
    oi.Data.IDO4 = 0;
    // Number 5 is not in the list, which leaves just the file name.
    oi.Data.SetCbN(KM(6930, 84, 5));
    EXPECT_EQ(g->SelObjInfo(oi), "a.XYZ2");
    EXPECT_EQ(g->CountEnt(), 1);

    std::string lok;
    uint8_t orez = 0;
    // No list kind takes .txt, yet the layer is still constructed, and the queries below must
    // answer without a list.
    TGdsSez0 bez(Path("points.txt"), OpenRO, lok, orez, 0);
    EXPECT_EQ(bez.XSezObj(), nullptr);
    EXPECT_EQ(bez.ErrorInfo(), -1);
    EXPECT_EQ(bez.CountEnt(), 0);
    EXPECT_EQ(bez.FindNearest({20, 15}, 0, 1, {}), -1);
    EXPECT_EQ(bez.GetSelObj(oi), nullptr);
    EXPECT_EQ(bez.CompSelObj(oi, oi), 0);
    TDRect r = bez.GetExtents();
    EXPECT_GT(r.X1, r.X2) << "the empty box";
}

TEST_F(SezLayer, AWritableListKeepsItsProtocol) {
    const std::string ro = Zapis("ro.XYZ2", {{6930, 84, 4, 20, 15}});
    Vrstva(ro, OpenRO).reset();
    EXPECT_FALSE(std::filesystem::exists(platform::SideFileName(ro, ".prn2")));

    const std::string rw = Zapis("rw.XYZ2", {{6930, 84, 4, 20, 15}, {6930, 84, 5, 21, 15}});
    // Destroying the layer writes the closing lines, so the protocol is read only afterwards.
    Vrstva(rw, OpenRW).reset();
    std::ifstream in(platform::SideFileName(rw, ".prn2"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    // Binary reading keeps the carriage return before each line feed; it is cut off here.
    for (std::string l; std::getline(text, l);)
        lines.push_back(l.substr(0, l.size() - (!l.empty() && l.back() == '\r')));
    ASSERT_EQ(lines.size(), 5u) << text.str();
    // The protocol is written in the ANSI code page: "ů" is F9, "ř" F8.
    EXPECT_NE(lines[0].find(" " + rw + "  2 bod\xF9"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], std::string(80, '='));
    EXPECT_EQ(lines[2], " ");
    // The literal is split because a hex escape swallows all hex digits after it, and the
    // following e is one.
    EXPECT_NE(lines[3].find(" Uzav\xF8" "en " + rw + "  2 bod\xF9"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], std::string(80, '*'));
}

} // namespace
} // namespace tarvo::test
