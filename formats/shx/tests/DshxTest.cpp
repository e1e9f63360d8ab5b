// Shape fonts: what a file must hold, the measurement, the walk of a shape onto a canvas and the
// shared table of fonts.
#include "formats/shx/Dshx.h"

#include "formats/shx/tests/ShxCompile.h"
#include "foundation/DContexts.h"
#include "foundation/JxDevInf.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

// Tests start and end with a reset program state, because opened fonts live in a table shared by
// the whole program. Font() compiles shape definitions into a font file in the test's own folder
// and returns its path. A test then builds a TShxObj straight from that path, or opens the font by
// name and folder so that it takes a slot of the shared table.
class ShxTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    std::string Write(const std::string& name, const std::string& bytes) { return Dir.Write(name, bytes); }
    std::string Font(const std::vector<TShxShape>& shapes, const std::string& name = "T.SHX") {
        return Write(name, ShxFileBytes(shapes));
    }

    TTestDir Dir;
};

// The message of what loading the file raises, "" when it loads.
std::string LoadError(const std::string& path) {
    // Only platform::Exception becomes text here. Another type of exception leaves the function
    // and fails the test, so an empty result stands for a file that loaded.
    try {
        TShxObj font(path);
        return "";
    } catch (const platform::Exception& e) {
        return e.Message();
    }
}

// The size is checked along with the entries: a fresh table has index 0, which stands for no font,
// and slots 1 to 4. A table that has grown therefore does not count as empty, even with its fonts
// freed.
bool TableEmpty() {
    const auto& t = ShxZnxCtx().ShxFonty;
    return t.size() == 5 && std::all_of(t.begin(), t.end(), [](const auto& f) { return !f; });
}

TEST_F(ShxTest, RefusesAllButCompiledShapeFilesWithinTheLayout) {
    const std::string unifont = ReadTestFile(TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/iso3098.shx");
    ASSERT_EQ(unifont.substr(0, 22), "AutoCAD-86 unifont 1.0");
    // The cut keeps the 0x1A that ends the heading, so the body can be put behind another heading.
    // The refusal then comes from the few bytes that follow and not from the kind.
    const std::string body = unifont.substr(unifont.find('\x1A'));
    const TShxShape one{65, "A", {0x40, 0}};
    // The numbers wrap at 256, so they all stay within 0 to 255 and the count of 257 is the one
    // limit exceeded.
    std::vector<TShxShape> many(257, one);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].Num = static_cast<uint16_t>(i % 256);
    // Each row breaks one rule. In the last, a shape takes its bytes, its name and the zero after
    // the name: 65534 + 1 + 1 = 65536, one more than 16 bits can hold.
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"the later kind", unifont},
        {"short after the heading", "AutoCAD-86 shapes 1.0\r\n" + body.substr(0, 10)},
        {"a heading without the kind", ShxFileBytes({one}, "AutoCAD-86 font 1.0\r\n")},
        {"no end of the heading", "AutoCAD-86 shapes 1.0"},
        {"more than 256 entries", ShxFileBytes(many)},
        {"a shape number above 255", ShxFileBytes({{256, "X", {0x40, 0}}})},
        {"definitions beyond 64 KB", ShxFileBytes({{65, "A", std::vector<uint8_t>(65534, 0x40)}})},
    };
    for (const auto& c : refused) {
        const std::string path = Write("REFUSED.SHX", c.bytes);
        EXPECT_EQ(LoadError(path), "Shx") << c.what;
        // The 7 is a marker: a refused file must raise the error before the caller's slot is
        // written, and must leave no half-loaded font in the table.
        int32_t slot = 7;
        EXPECT_THROW(OtevriShx(slot, "refused", Dir.Path), EShxError) << c.what;
        EXPECT_EQ(slot, 7) << c.what;
        EXPECT_TRUE(TableEmpty()) << c.what;
        // The old loader reports the same refusals by returning false instead of raising, with its
        // shape count left at 0.
        TShxOldObj old;
        EXPECT_FALSE(old.LoadShx(path)) << c.what;
        EXPECT_EQ(old.oshx.pocet, 0) << c.what;
    }
    // Built directly, a missing file raises the same error as a bad one. Opened through the table,
    // it sets ShxZnxErr to -2 instead.
    EXPECT_EQ(LoadError(Dir.Path + "/NONE.SHX"), "Shx");
    // The kind is looked for among the printable bytes of the heading only.
    EXPECT_EQ(LoadError(Write("OK.SHX", ShxFileBytes({one}, "x\x01 AutoCAD-86 \x02shape\x7F"))), "");
}

TEST_F(ShxTest, CompiledIso3098IsMeasuredByItsStrokes) {
    const std::vector<TShxShape> shapes = Iso3098Shapes();
    // Shape 10 is left out of the sum, so the constant covers the bytes of the other 90 shapes.
    // Both checks pin the input before the measurements below rely on it.
    size_t printable = 0;
    for (const TShxShape& s : shapes)
        printable += s.Num == 10 ? 0 : s.Bytes.size();
    ASSERT_EQ(shapes.size(), 91u);
    ASSERT_EQ(printable, 3472u);
    TShxObj font(Write("iso3098.shx", ShxFileBytes(shapes)));
    EXPECT_EQ(font.sh.jmeno, "ISO3098");
    EXPECT_EQ(font.sh.pocet, 91);
    EXPECT_EQ(font.sh.shx_start[10], 0);
    // Widths and heights are kept in sixths of a shape unit: 144 is 24 units, the ascent 210 is 35
    // and the descent 24 is 4. ShxVelTxt gives its results in whole units, hence the divisions by
    // 6 below.
    EXPECT_EQ(font.sh.shx_del['A'], 144);
    EXPECT_EQ(font.sh.shx_del[' '], 144) << "the space takes the width of m";
    EXPECT_EQ(font.sh.shx_del['m'], 144);
    EXPECT_EQ(font.tmAscent, 210);
    EXPECT_EQ(font.tmDescent, 24);
    EXPECT_EQ(font.tmHeight, 234);
    double del = 0, vys = 0, nad = 0, pod = 0;
    font.ShxVelTxt("AM", del, vys, nad, pod);
    EXPECT_DOUBLE_EQ(del, (288 - 36) / 6.0);
    EXPECT_DOUBLE_EQ(vys, (144 - 1) / 6.0);
    EXPECT_DOUBLE_EQ(nad, 35);
    EXPECT_DOUBLE_EQ(pod, 4);
    // The shape at offset 0 is not drawn by number.
    platform::TRecordingCanvas canvas;
    font.ShxKresliN(canvas, 10, 10, 10, 1, 0);
    EXPECT_EQ(font.ShxErr, 0);
    EXPECT_TRUE(canvas.Calls.empty());

    // The same file takes a second way in: TShxOldObj loads it and CreateOld builds a font from
    // that. Offsets, widths and height must equal those of the direct load. The 4 * 91 is four
    // bytes of directory for each shape, two for its number and two for its length.
    TShxOldObj old;
    ASSERT_TRUE(old.LoadShx(Dir.Path + "/ISO3098.SHX")) << "found in another case";
    EXPECT_EQ(old.oshx.jmeno, "ISO3098");
    EXPECT_EQ(old.oshx.delpop, 4 * 91);
    const std::unique_ptr<TShxObj> built = TShxObj::CreateOld(old);
    EXPECT_EQ(built->sh.shx_start, font.sh.shx_start);
    EXPECT_EQ(built->sh.shx_del, font.sh.shx_del);
    EXPECT_EQ(built->tmHeight, font.tmHeight);
}

TEST_F(ShxTest, ShapesAreFoundByOffsetNameAndNumber) {
    // B is 29 bytes long. Its first, 0x44, goes 4 units north (length in the high half, direction
    // in the low half), the others go east and the last ends the shape.
    std::vector<uint8_t> b(29, 0x40);
    b[0] = 0x44;
    b.back() = 0;
    TShxObj font(Font({{65, "ABC", std::vector<uint8_t>(8, 0)}, {66, "", b}, {67, "", {0x40, 0}}}));
    // An offset grows by the bytes, the name and its closing zero: A takes 8 + 3 + 1 = 12 and B
    // takes 29 + 0 + 1 = 30, which puts C at 42.
    EXPECT_EQ(font.sh.shx_start[65], 0);
    EXPECT_EQ(font.sh.shx_start[66], 12) << "after a shape of 12 bytes";
    EXPECT_EQ(font.sh.shx_start[67], 42) << "and one of 30";
    // IndShapeJmeno gives the shape's number, ShxJmeno its offset, and case is ignored. Since 0 is
    // a valid offset, a miss has to be -1. An empty name finds nothing, although B and C have
    // empty names.
    EXPECT_EQ(font.IndShapeJmeno("abc"), 65);
    EXPECT_EQ(font.ShxJmeno("abc"), 0);
    EXPECT_EQ(font.IndShapeJmeno(""), -1);
    EXPECT_EQ(font.IndShapeJmeno("abd"), -1);
    EXPECT_EQ(font.Shx_Ind(-1), -1);
    EXPECT_EQ(font.Shx_Ind(68), -1);
    // The single vector east of length 4.
    EXPECT_EQ(font.sh.shx_del['C'], 24);
    double del = 0, vys = 0, nad = 0, pod = 0;
    font.ShxVelTxt("C", del, vys, nad, pod);
    EXPECT_DOUBLE_EQ(del, 4);
    EXPECT_EQ(font.tmAscent, 24) << "B climbs 4 units";
}

// A shape walked on the recording canvas at 1 pixel per unit: the segments it draws.
class ShxWalkTest : public ShxTest {
protected:
    void SetUp() override {
        ShxTest::SetUp();
        // Set after the base class has reset the program state, so that the reset cannot undo it.
        DevInfCtx().ScreenMMPerPixel = 1;
    }
    std::vector<std::vector<platform::TPoint>> Lines(platform::TRecordingCanvas& c) {
        std::vector<std::vector<platform::TPoint>> lines;
        // Only PolyPolyline calls are collected, in drawing order. Arcs and single pixels are
        // other operations and are counted separately by the tests that need them.
        for (const platform::TCanvasCall* call : c.Of(TCanvasOp::PolyPolyline))
            lines.push_back(call->Points);
        return lines;
    }
};

TEST_F(ShxWalkTest, CommandsMoveAndDrawThePen) {
    using P = std::vector<platform::TPoint>;
    // In a vector byte the high half is the length and the low half the direction, and canvas y
    // grows downwards, so 0x14 ends at (0, -1). In the row with steps, 8 moves by (2, -2) to (2,
    // 2), 9 goes on by (1, 1) and (-1, 0) to (2, 1), its pair (0, 0) ends the list, and 0x10 draws
    // to (3, 1).
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<P> lines;
    } cases[] = {
        {"vectors north and north-west", {0x14, 0x16, 0}, {P{{0, 0}, {0, -1}}, P{{0, -1}, {-1, -2}}}},
        {"pen up and down", {0x20, 2, 0x20, 1, 0x24, 0}, {P{{0, 0}, {2, 0}}, P{{4, 0}, {4, -2}}}},
        {"scale up and down", {4, 3, 0x10, 3, 3, 0x14, 0}, {P{{0, 0}, {3, 0}}, P{{3, 0}, {3, -1}}}},
        {"push and pop", {5, 0x30, 6, 0x14, 0}, {P{{0, 0}, {3, 0}}, P{{0, 0}, {0, -1}}}},
        {"a pop without a push", {6, 0x10, 0}, {P{{0, 0}, {1, 0}}}},
        {"one step and steps to (0, 0)",
         {8, 2, 0xFE, 9, 1, 1, 0xFF, 0, 0, 0, 0x10, 0},
         {P{{0, 0}, {2, 2}}, P{{2, 2}, {3, 1}}, P{{3, 1}, {2, 1}}, P{{2, 1}, {3, 1}}}},
        {"vertical-text steps skipped", {14, 8, 5, 5, 14, 0x40, 0x10, 0}, {P{{0, 0}, {1, 0}}}},
        {"codes without meaning", {11, 12, 13, 15, 0x10, 0}, {P{{0, 0}, {1, 0}}}},
        {"a subshape", {7, 66, 0x14, 0}, {P{{0, 0}, {2, 0}}, P{{2, 0}, {2, -1}}}},
        {"a subshape that is missing", {7, 99, 0x10, 0}, {P{{0, 0}, {1, 0}}}},
        {"a step cut by the end of the definitions", {0x10, 8, 5}, {P{{0, 0}, {1, 0}}}},
    };
    for (const auto& c : cases) {
        // The reset clears what the last case left behind, so the scale has to be set again after
        // it.
        ResetProgramState();
        DevInfCtx().ScreenMMPerPixel = 1;
        // Shape 32 takes offset 0, and A comes last so that its bytes end the definitions. The row
        // with the cut step needs this: its command 8 finds one of its two operands and then
        // nothing more.
        TShxObj font(Font({{32, "", {0x10, 0}}, {66, "B", {0x20, 0}}, {65, "A", c.bytes}}));
        platform::TRecordingCanvas canvas;
        font.ShxKresli(canvas, "A", 0, 0, 1, 0);
        EXPECT_EQ(Lines(canvas), c.lines) << c.what;
    }
}

TEST_F(ShxWalkTest, TurnedShapesAndTheirScale) {
    TShxObj font(Font({{65, "A", {0x10, 0}}, {66, "B", {0x40, 0}}}));
    platform::TRecordingCanvas canvas;
    // B is 4 units east, at scale 2 that is 8 pixels, and turned by 90 degrees it runs up from y
    // 20 to y 12.
    font.ShxKresliN(canvas, 66, 10, 20, 2, 90);
    ASSERT_EQ(Lines(canvas).size(), 1u);
    EXPECT_EQ(Lines(canvas)[0], (std::vector<platform::TPoint>{{10, 20}, {10, 12}}));
    EXPECT_EQ(font.shxstupne, 90);
    // After a drawing ShxErr holds the offset of the shape, not a failure code: A takes 2 + 1 + 1
    // bytes, so B starts at 4.
    EXPECT_EQ(font.ShxErr, 4);
}

TEST_F(ShxWalkTest, OctantArcsAndDotsInThePixelRule) {
    // In b the top bit means clockwise, the next three bits are the starting octant and the low
    // three the number of octants, where 0 stands for all eight. So 0x02 is a quarter from the
    // east. The box is the centre plus and minus the radius, with 1 added to the right and bottom:
    // -20 to 1 for radius 10 around x = -10.
    const struct {
        const char* what;
        uint8_t r, b;
        double vel;
        int32_t arcs, pixels;
        platform::TRect box;
        platform::TPoint from, to;
    } cases[] = {
        // A quarter from east to north around (-10, 0).
        {"counter-clockwise", 10, 0x02, 1, 1, 0, {-20, -10, 1, 11}, {0, 0}, {-10, -10}},
        // Clockwise from east to south: drawn from the end point counter-clockwise.
        {"clockwise", 10, 0x82, 1, 1, 0, {-20, -10, 1, 11}, {-10, 10}, {0, 0}},
        {"a circle of radius 1: the centre and its diagonal neighbours", 1, 0x00, 1, 0, 5, {}, {}, {}},
        {"a circle of half a pixel: its centre", 1, 0x00, 0.5, 0, 1, {}, {}, {}},
        {"a small arc is not drawn", 1, 0x02, 1, 0, 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        TShxObj font(Font({{65, "A", {10, c.r, c.b, 0}}}));
        platform::TRecordingCanvas canvas;
        font.ShxKresli(canvas, "A", 0, 0, c.vel, 0);
        EXPECT_EQ(int32_t(canvas.Count(TCanvasOp::Arc)), c.arcs) << c.what;
        EXPECT_EQ(int32_t(canvas.Count(TCanvasOp::SetPixel)), c.pixels) << c.what;
        if (c.arcs == 1) {
            const platform::TCanvasCall& arc = *canvas.Of(TCanvasOp::Arc)[0];
            EXPECT_EQ(arc.Rect, c.box) << c.what;
            EXPECT_EQ(arc.Points, (std::vector<platform::TPoint>{c.from, c.to})) << c.what;
        }
    }
}

TEST_F(ShxWalkTest, HostileShapesDrawAndReturn) {
    // Twenty pushes, each followed by a step east, then twenty pops, each followed by a step
    // north. Four positions fit on the stack, so x = 0, 1, 2 and 3 are saved and the pen goes on
    // to 20.
    std::vector<uint8_t> pushes;
    for (int i = 0; i < 20; ++i)
        pushes.insert(pushes.end(), {5, 0x10});
    for (int i = 0; i < 20; ++i)
        pushes.insert(pushes.end(), {6, 0x14});
    pushes.push_back(0);
    // SELF and LOOP call each other and SELF calls itself, which would never end if followed.
    // SCALE multiplies by 255 five times, about 10^12 and beyond 32 bits, and then divides by 0.
    // Both of its vectors must still be drawn.
    TShxObj font(Font({{32, "", {0}},
                       {65, "SELF", {0x10, 7, 65, 7, 66, 0}},
                       {66, "LOOP", {0x10, 7, 65, 0}},
                       {67, "PUSH", pushes},
                       {68, "SCALE", {4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 0x10, 3, 0, 0x10, 0}}}));
    platform::TRecordingCanvas canvas;
    font.ShxKresli(canvas, "SELF", 0, 0, 1, 0);
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 2u) << "A, then B, whose call of A is not followed";
    canvas.Clear();
    font.ShxKresli(canvas, "PUSH", 0, 0, 1, 0);
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 40u);
    // Four pops return to the saved positions, the rest keep the pen where it is.
    const auto lines = Lines(canvas);
    EXPECT_EQ(lines[20][0], (platform::TPoint{3, 0})) << "pushes beyond four are ignored";
    EXPECT_EQ(lines[23][0], (platform::TPoint{0, 0}));
    // The fourth pop returns to (0, 0) and its step ends at y = -1. The 16 pops after it find the
    // stack empty, so the last line starts 16 units up.
    EXPECT_EQ(lines[39][0], (platform::TPoint{0, -16}));
    canvas.Clear();
    font.ShxKresli(canvas, "SCALE", 0, 0, 1, 0);
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 2u);
}

TEST_F(ShxWalkTest, OnlyPointsOnTheCanvasAreDrawn) {
    TShxObj font(Font({{65, "A", {0x10, 0}}}));
    platform::TRecordingCanvas canvas;
    canvas.SetClipRect(platform::TRect{0, 0, 100, 50});
    font.ShxKresli(canvas, "A", 10, 10, 1, 0);
    EXPECT_EQ(font.ShxErr, 0);
    // The 77 shows that a start point off the canvas ends the call before ShxErr is written. The
    // right and bottom edges are exclusive: x = 100 and y = 50 are already outside.
    font.ShxErr = 77;
    for (const auto& [x, y] : {std::pair{-1, 10}, {10, -1}, {100, 10}, {10, 50}}) {
        font.ShxKresli(canvas, "A", x, y, 1, 0);
        font.ShxKresliN(canvas, 65, x, y, 1, 0);
    }
    EXPECT_EQ(font.ShxErr, 77);
    // The point is on the canvas but the name is unknown, which does write ShxErr, as -1, and
    // draws nothing.
    font.ShxKresli(canvas, "B", 10, 10, 1, 0);
    EXPECT_EQ(font.ShxErr, -1);
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 1u);
}

TEST_F(ShxWalkTest, SmallTextsAreTheirRectangle) {
    DevInfCtx().ScreenMMPerPixel = 0.05; // one pixel per shape unit at height 1
    TShxObj font(
        Font({{10, "", {0}}, {65, "A", {0x60, 0}}, {77, "M", {0x70, 0x34, 0}}, {32, "", {0x40, 0}}}));
    platform::TRecordingCanvas canvas;
    // The width is 11 * 0.4 = 4.4 pixels, rounded to 4, and the height 41 / 6 * 0.4 = 2.7, rounded
    // to 3. The four sides are four separate calls that end where they began.
    font.ShxTxt(canvas, "AA", 100, 100, 0.4, 0.4, 0, 0);
    const auto lines = Lines(canvas);
    ASSERT_EQ(lines.size(), 4u);
    // del (36 + 36 - 6) / 6 = 11 units, vys (42 - 1) / 6, pod 0, at 0.4 pixels per unit.
    EXPECT_EQ(lines[0], (std::vector<platform::TPoint>{{100, 100}, {104, 100}}));
    EXPECT_EQ(lines[1][1], (platform::TPoint{104, 97}));
    EXPECT_EQ(lines[3][1], (platform::TPoint{100, 100}));
    // Centred and turned by 90 degrees: the text stands upwards, its middle at the point.
    canvas.Clear();
    // Half of the 4.4 pixels lies on each side of the point. Turned upwards, the text starts 2.2
    // pixels below it, at y = 102.
    font.ShxTxt(canvas, "AA", 100, 100, 0.4, 0.4, 90, 0x10);
    EXPECT_EQ(Lines(canvas)[0][0], (platform::TPoint{100, 102}));
}

TEST_F(ShxWalkTest, TextsDrawEveryCharacterOrTheQuestionMark) {
    DevInfCtx().ScreenMMPerPixel = 0.05;
    TShxObj font(Font({{10, "", {0}}, {65, "A", {0x20, 0}}, {63, "Q", {0x24, 0}}}));
    platform::TRecordingCanvas canvas;
    canvas.Pen.Width = 3;
    // The letter b has no shape, so shape 63 stands in. Each character starts where the one before
    // left the pen: the question mark ends at (12, 48) and the last A runs from there to (14, 48).
    font.ShxTxt(canvas, "AbA", 10, 50, 1, 1, 0, 0);
    const auto lines = Lines(canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (std::vector<platform::TPoint>{{12, 50}, {12, 48}})) << "the question mark";
    EXPECT_EQ(lines[2][1], (platform::TPoint{14, 48}));
    // The narrower pen is used for the strokes alone; the caller's width of 3 is back afterwards.
    EXPECT_EQ(canvas.Of(TCanvasOp::PolyPolyline)[0]->Pen.Width, 2) << "fy / m = 20 exceeds 5";
    EXPECT_EQ(canvas.Pen.Width, 3);
}

TEST_F(ShxTest, TextOfIso3098ShowsItsStrokes) {
    TShxObj font(Write("iso3098.shx", Iso3098Shx()));
    platform::TBitmap image;
    image.SetSize(200, 200);
    image.FillRect({0, 0, 200, 200}, platform::clWhite);
    image.Canvas().Pen.Color = platform::clBlack;
    font.ShxTxt(image.Canvas(), "A", 50, 150, 10, 10, 0, 0);
    // Pixels per shape unit at height 10, the factor that turns stroke coordinates into places on
    // the bitmap.
    const double f = 10 / DevInfCtx().ScreenMMPerPixel * 0.05;
    // Takes shape units from the text's origin, with v upwards. A pixel of tolerance on each side
    // absorbs the rounding of the drawn line.
    const auto inkNear = [&](double u, double v) {
        const int32_t x = int32_t(std::lround(50 + u * f)), y = int32_t(std::lround(150 - v * f));
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (image.Pixel(x + dx, y + dy) == platform::clBlack)
                    return true;
        return false;
    };
    // The legs from (7, 4) to (17, 32) and on to (26, 4), the bar from (10, 12) to (23, 12).
    for (double t : {0.2, 0.5, 0.8}) {
        EXPECT_TRUE(inkNear(7 + 10 * t, 4 + 28 * t)) << "left leg " << t;
        EXPECT_TRUE(inkNear(17 + 9 * t, 32 - 28 * t)) << "right leg " << t;
        EXPECT_TRUE(inkNear(10 + 13 * t, 12)) << "bar " << t;
    }
    // These two points must stay blank, otherwise a filled block would pass the checks above as
    // well.
    EXPECT_FALSE(inkNear(17, 7)) << "below the bar";
    EXPECT_FALSE(inkNear(17, 22)) << "above the bar";
}

TEST_F(ShxTest, FontsAreSharedByNameInTheTable) {
    const std::vector<TShxShape> shapes{{65, "A", {0x40, 0}}};
    Font(shapes, "txt.shx");
    int32_t a = 0, b = 0;
    OtevriShx(a, "TXT", Dir.Path);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(ShxZnxCtx().ShxFonty[1]->sh.jmeno, "TXT");
    // The stored name is put in lower case to show that the search ignores case on both sides. A
    // hit in NajdiShx also counts as a use, hence 2.
    ShxZnxCtx().ShxFonty[1]->sh.jmeno = "txt";
    EXPECT_EQ(NajdiShx("TXT"), 1);
    EXPECT_EQ(ShxZnxCtx().ShxFonty[1]->sh.PocUziti, 2);
    // Folder and extension are dropped before the search, so this is the font already loaded and
    // its third use.
    OtevriShx(b, "c:\\fonty\\Txt.xyz", Dir.Path);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(ShxZnxCtx().ShxFonty[1]->sh.PocUziti, 3);
    int32_t missing = 5;
    OtevriShx(missing, "none", Dir.Path);
    EXPECT_EQ(ShxZnxCtx().ShxZnxErr, -2);
    EXPECT_EQ(missing, 5);
    // Two of the three uses go and a keeps its slot number. The third release, through b, frees
    // the font and sets b to 0.
    UvolniShx(a, false);
    UvolniShx(a, false);
    EXPECT_EQ(a, 1) << "the slot stays while a use is left";
    // Slot 0 and a slot beyond the table are ignored, even with force.
    int32_t zero = 0, beyond = 99;
    UvolniShx(zero, true);
    UvolniShx(beyond, true);
    UvolniShx(b, false);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(TableEmpty());

    // A name longer than the table keeps is found again under the same cut key.
    Font(shapes, "DLOUHYNAZEV.SHX");
    int32_t l1 = 0, l2 = 0;
    OtevriShx(l1, "dlouhynazev", Dir.Path);
    OtevriShx(l2, "DLOUHYNAZEV.SHX", Dir.Path);
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(l2, 1);
    EXPECT_EQ(ShxZnxCtx().ShxFonty[1]->sh.PocUziti, 2);
    // Force frees the font at once, although two uses are counted.
    UvolniShx(l1, true);
    EXPECT_TRUE(TableEmpty());

    // Four slots at the start, then one more entry for each font up to slot 254.
    for (int i = 1; i <= 255; ++i)
        Font(shapes, "F" + std::to_string(i) + ".SHX");
    int32_t slot = -1;
    for (int i = 1; i <= 254; ++i) {
        OtevriShx(slot, "F" + std::to_string(i), Dir.Path);
        ASSERT_EQ(slot, i);
    }
    // With 254 fonts loaded there is no slot left. The caller gets 0 and no error is set, unlike a
    // missing file, which leaves the slot variable alone and sets -2.
    OtevriShx(slot, "F255", Dir.Path);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(ShxZnxCtx().ShxZnxErr, 0);
    EXPECT_EQ(ShxZnxCtx().ShxFonty.size(), 255u);
    // A freed slot is taken again before the table is full.
    int32_t seven = 7;
    // NajdiShx answers a name it does not hold with the negated number of a free slot, here -7,
    // and a name it holds with the positive slot.
    UvolniShx(seven, true);
    EXPECT_EQ(NajdiShx("F255"), -7);
}

} // namespace
} // namespace tarvo::test
