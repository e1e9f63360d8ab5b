/*
 * Renders whole entity records, built as raw bytes in memory, and checks what reaches the canvas,
 * the picture cache, the font library and the web window. A record is made the current element,
 * drawn by its kind and then flushed; full redraws instead walk the source's list of records. The
 * source keeps a pointer to the current record, so its bytes must outlive the drawing. The font
 * library and the window factory are shared outside the fixture and are reset after each test,
 * while picture tests also remove their own folder.
 */
#include "display/DgData.h"

#include "DrawFixture.h"
#include "FakeFontLib.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_WebBrow.h"
#include "display/DgElem.h"
#include "display/DgPicCache.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <QImage>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPts = std::vector<TPoint>;
using TFileBytes = std::vector<uint8_t>;

// An entity record of a kind with a body of the given size.
TFileBytes Rec(uint8_t typ, const TDispHdr& dh, size_t body, uint16_t nvert = 0) {
    // The bytes start as zeros, so any field a test does not set reads as 0. EntSize covers the
    // head and the body, and NVert is taken as given even when the body is too small for it, which
    // the tests of short records rely on.
    TFileBytes b(TEntita::BodyOfs + body);
    TEntita* e = reinterpret_cast<TEntita*>(b.data());
    e->eh.EntTyp = typ;
    e->eh.EntSize = int32_t(b.size());
    e->eh.NVert = nvert;
    std::memcpy(b.data() + offsetof(TEntita, dhdr), &dh, sizeof dh);
    return b;
}
// The pointer is a view into the vector and holds only while the vector is neither resized nor
// destroyed.
TEntita* E(TFileBytes& b) {
    return reinterpret_cast<TEntita*>(b.data());
}

// A source of entity records held in memory; it can press Esc after a number of elements.
class TRecSource : public TFakeSource {
public:
    using TGDSource::FMode;
    // The pair forms a cursor over the records; a null pointer after the last one, or at once for
    // an empty list, ends the walk.
    TEntita* GetFirstElemPrim() override {
        Pos = 0;
        return At();
    }
    TEntita* GetNextElemPrim() override {
        ++Pos;
        return At();
    }
    int32_t CountEnt() override { return int32_t(Recs.size()); }
    void DrawCurrentElem(uint16_t amode) override {
        // The key is pressed before the element is drawn, so that element still appears. The
        // counter starts at 1, so the default of -1 means no key press.
        if (++Drawn == EscAt && CurrentView)
            CurrentView->KeyAbort = true;
        TGDSource::DrawCurrentElem(amode);
    }

    std::vector<TFileBytes> Recs;
    size_t Pos = 0;
    int32_t Drawn = 0;
    int32_t EscAt = -1;

private:
    TEntita* At() { return Pos < Recs.size() ? E(Recs[Pos]) : nullptr; }
};

// A millimetre of presentation is a pixel of a quarter of a millimetre.
class RenderTest : public TDrawTest<TRecSource> {
protected:
    void SetUpView() override {
        SetMillimetrePixels(view);
        view.PixMM = 0.25;
        view.TextPixelKoef = 1;
    }
    void TearDown() override {
        // Both are set through free functions and would stay in force for later tests. The window
        // factory also captures locals of its test by reference, so it must not survive it.
        SetGdsFontLib(nullptr);
        SetWebBrow08Factory(nullptr);
        TDrawTest::TearDown();
    }
    // The source keeps pointing at the record afterwards, so the record must stay alive while the
    // source may still read its current element.
    void Render(TFileBytes& b) {
        src.CurrentElem = E(b);
        src.DrawCurrentElem(0);
        src.FlushCash();
    }
};

TEST_F(RenderTest, ReDrawStopsOnEscOnlyForLargeSources) {
    struct Case {
        const char* what;
        int32_t elements, escAt;
        bool canInterrupt;
        int32_t drawn;
    };
    // Esc at element 300 is noticed when the count reaches the next multiple of 256, which is 512.
    // A source of 999 elements ignores the key.
    const Case cases[] = {
        {"999 elements are drawn completely", 999, 300, true, 999},
        {"5000 stop at the next 256-element boundary", 5000, 300, true, 512},
        {"without Esc all", 5000, -1, true, 5000},
        {"not interruptible", 5000, 300, false, 5000},
    };
    for (const Case& c : cases) {
        src.Recs.assign(size_t(c.elements), Rec(et_Dot, Line(), 0));
        src.Drawn = 0;
        src.EscAt = c.escAt;
        // The flag set by the previous case would otherwise stop this pass too.
        view.KeyAbort = false;
        src.ReDraw(c.canInterrupt);
        EXPECT_EQ(src.Drawn, c.drawn) << c.what;
        // An interrupted pass must close its batches just as a complete one does.
        EXPECT_EQ(DrawCash().OpenBatches(), 0) << c.what;
    }
    // A second request for the view ends the pass.
    src.Recs.assign(10, Rec(et_Dot, Line(), 0));
    src.Drawn = 0;
    src.EscAt = -1;
    // The list is short, yet nothing is drawn: this check does not depend on the size that decides
    // about Esc.
    view.invalid = 2;
    src.ReDraw(true);
    EXPECT_EQ(src.Drawn, 0);
    view.invalid = 0;
}

TEST_F(RenderTest, GridsNeedRoomOnTheDevice) {
    struct Case {
        const char* what;
        double unit; // metres per grid unit
        double crosses;
        bool drawn;
    };
    // At ten pixels per metre a unit of 0.4 m is 4 pixels and too dense for lines. Crosses need
    // twice the room that 10 pixel lines have: 1.5 m gives 15 pixels and is refused, 2.5 m gives
    // 25 and is drawn.
    const Case cases[] = {
        {"cells under 5 pixels", 0.4, 0, false},
        {"lines of 10 pixels", 1, 0, true},
        {"crosses need 20 pixels", 1.5, 1, false},
        {"crosses of 25 pixels", 2.5, 1, true},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        TFileBytes b = Rec(et_Grid, Line(), 80);
        E(b)->SetTR(T2DTransfScale(c.unit, c.unit));
        // A nonzero first value of the second rectangle turns the grid from lines into crosses.
        E(b)->Set(TEntita::R2Ofs, TDRect{c.crosses, 0, 0, 0});
        Render(b);
        EXPECT_EQ(!Polylines().empty(), c.drawn) << c.what;
    }
}

TEST_F(RenderTest, TextsInDragModeDrawNoText) {
    // The body is the 28 byte text head plus the two characters. The text has no terminating zero,
    // so its length comes from the count in the record.
    TFileBytes b = Rec(et_Text, Line(), 28 + 2, 2);
    TGDTextElem tx;
    tx.FontDesc.Height = 500;
    tx.FontDesc.Width = 0;
    tx.XY = {10, 10};
    tx.Centr = 8;
    E(b)->Set(TEntita::BodyOfs, tx);
    std::memcpy(b.data() + TEntita::TxtOfs, "Ab", 2);
    struct Case {
        TTextMode mode;
        size_t texts;
    };
    // Normal mode writes the text at pixel 100 with the alignment that Centr 8 stands for, top and
    // centred. Drag mode must leave a light grey brush and no text output.
    for (const Case& c : {Case{tm_Normal, 1}, Case{tm_Drag, 0}}) {
        canvas.Clear();
        src.FMode = c.mode;
        Render(b);
        ASSERT_EQ(canvas.Count(TCanvasOp::TextOut), c.texts) << int(c.mode);
        if (c.texts) {
            const TCanvasCall* t = canvas.Of(TCanvasOp::TextOut)[0];
            EXPECT_EQ(t->Text, "Ab");
            EXPECT_EQ(t->Rect.Left, 100);
            EXPECT_EQ(canvas.TextAlign, TA_TOP | TA_CENTER);
        } else {
            EXPECT_EQ(canvas.Brush.Color, MakeColor(192, 192, 192));
        }
    }
}

TEST_F(RenderTest, ImagesFromFilesNextToTheDrawing) {
    // The process id in the folder name keeps test runs going on at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (const char* f : {"pic.png", "pic.jpg", "pic.tif"})
        ASSERT_TRUE(img.save(QString::fromStdString((dir / f).string()))) << f;
    std::FILE* junk = std::fopen((dir / "junk.png").string().c_str(), "wb");
    ASSERT_TRUE(junk);
    std::fputs("not a picture", junk);
    std::fclose(junk);
    // The drawing file itself is not created; its path serves to find pictures named relative to
    // it.
    src.SetSourceName((dir / "drawing.qyd").string());
    struct Case {
        const char* what;
        const char* name;
        float scale;
        size_t drawn;
    };
    // A 4 pixel picture comes out 4.64 pixels wide at scale 1. At scale 0.1 it would be 0.46,
    // which is under the limit of half a pixel.
    const Case cases[] = {
        {"relative to the drawing, 4.64 pixels wide", "pic.png", 1, 1},
        {"at most half a pixel", "pic.png", 0.1f, 0},
        {"JPEG", "pic.jpg", 1, 1},
        {"TIFF", "pic.tif", 1, 1},
        {"missing", "none.png", 1, 0},
        {"not decodable", "junk.png", 1, 0},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        const size_t n = std::strlen(c.name);
        TFileBytes b = Rec(et_Image, Line(), sizeof(TGDImageElem) + n, uint16_t(n));
        TGDImageElem im;
        im.XY = {10, 10};
        im.scale = c.scale;
        im.centr = 5;
        E(b)->Set(TEntita::BodyOfs, im);
        std::memcpy(b.data() + TEntita::ImgNameOfs, c.name, n);
        Render(b);
        ASSERT_EQ(canvas.Count(TCanvasOp::BitBlt), c.drawn) << c.what;
        if (c.drawn) {
            const TCanvasCall* d = canvas.Of(TCanvasOp::BitBlt)[0];
            // Centring 5 puts the middle at (100, 100). Half of 4.64 to each side gives 97.68 and
            // 102.32, rounded to 98 and 102.
            EXPECT_EQ(d->Rect, (TRect{98, 98, 102, 102})) << c.what;
        }
    }
    std::filesystem::remove_all(dir);
}

// Records are exactly EntSize bytes long here, so AddressSanitizer sees any read beyond them.
TEST_F(RenderTest, RecordsThatDoNotHoldWhatTheirKindReadsAreSkipped) {
    struct Case {
        const char* what;
        TFileBytes rec;
    };
    // A vertex takes 16 bytes, so a body of 32 holds two. Three vertices need 48 and 400 need
    // 6400. The symbol row has 18 bytes before its points and would need 18 + 64 for four of them.
    Case cases[] = {
        {"a polyline of 400 vertices in 84 bytes", Rec(et_Polyline, Line(), 32, 400)},
        {"a polygon of 3 vertices in 84 bytes", Rec(et_Polygon, Line(), 32, 3)},
        {"a line without its second point", Rec(et_Line, Line(), 16)},
        {"a text of 50 characters holding 2", Rec(et_Text, Line(), 28 + 2, 50)},
        {"a symbol row of 4 points holding 1", Rec(et_SymbolRow, Line(), 18 + 16, 4)},
        {"an image whose name runs past the record", Rec(et_Image, Line(), sizeof(TGDImageElem) + 2, 40)},
        {"a head without its display header", TFileBytes(TEntita::BodyOfs - 8)},
    };
    // This record is shorter than Rec can build, so its kind and size are written by hand; both
    // fields lie inside the bytes it has.
    E(cases[6].rec)->eh.EntTyp = et_Dot;
    E(cases[6].rec)->eh.EntSize = int32_t(cases[6].rec.size());
    for (Case& c : cases) {
        canvas.Clear();
        // The check is tested on its own and then through drawing, which must not touch the canvas
        // at all for such a record.
        EXPECT_FALSE(EntitaHolds(*E(c.rec))) << c.what;
        Render(c.rec);
        EXPECT_TRUE(canvas.Calls.empty()) << c.what;
    }
    // The same 32 byte body fits two vertices exactly, so a record filled to its last byte is
    // accepted.
    TFileBytes whole = Rec(et_Polyline, Line(), 32, 2);
    EXPECT_TRUE(EntitaHolds(*E(whole)));
    Render(whole);
    EXPECT_EQ(Polylines().size(), 1u);
}

// A folder of picture files beside a drawing of the source, removed at the end.
class PictureTest : public RenderTest {
protected:
    void SetUp() override {
        // The base comes first, because the source has to be ready before it is given a drawing
        // name.
        RenderTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("tarvo_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        src.SetSourceName((dir / "drawing.qyd").string());
    }
    void TearDown() override {
        // Done here and not at the end of a test, so the folder goes away after a failed assertion
        // too.
        std::filesystem::remove_all(dir);
        RenderTest::TearDown();
    }
    void Save(const QImage& img, const char* name) {
        ASSERT_TRUE(img.save(QString::fromStdString((dir / name).string()))) << name;
    }
    void SaveBytes(const std::vector<uint8_t>& bytes, const char* name) {
        std::FILE* f = std::fopen((dir / name).string().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // An image element of the file at XY, its top-left corner there (centr 0), 1.16 pixels a pixel.
    static TFileBytes Picture(const char* name, const TDPoint& xy) {
        // The name is stored right behind the image head without a terminating zero, and its
        // length goes into the vertex count.
        const size_t n = std::strlen(name);
        TFileBytes b = Rec(et_Image, Line(), sizeof(TGDImageElem) + n, uint16_t(n));
        TGDImageElem im;
        im.XY = xy;
        im.scale = 1;
        im.centr = 0;
        E(b)->Set(TEntita::BodyOfs, im);
        std::memcpy(b.data() + TEntita::ImgNameOfs, name, n);
        return b;
    }
    std::filesystem::path dir;
};

TEST_F(PictureTest, ALargePictureIsDecodedOnceAndOnlyItsVisibleCornerIsScaled) {
    QImage big(2000, 1500, QImage::Format_RGB32);
    big.fill(Qt::blue);
    Save(big, "big.png");
    TFileBytes b = Picture("big.png", {10, 10}); // from canvas (100, 100) far beyond the 400 x 300 clip
    // The second pass must reuse the decoded picture, so the count of decodes stays at 1 while the
    // drawing is the same.
    for (int pass = 0; pass < 2; ++pass) {
        canvas.Clear();
        Render(b);
        ASSERT_EQ(canvas.Count(TCanvasOp::BitBlt), 1u) << pass;
        const TCanvasCall* d = canvas.Of(TCanvasOp::BitBlt)[0];
        // The whole picture would be 2000 * 1.16 = 2320 pixels wide. What falls inside the view
        // from (100, 100) is 300 x 200, and no more than that is scaled.
        EXPECT_EQ(d->Rect, (TRect{100, 100, 400, 300})) << "300 x 200 pixels scaled, not 2320 x 1740";
    }
    EXPECT_EQ(GdsPictures().Decodes(), 1);

    QImage other(2000, 1400, QImage::Format_RGB32);
    other.fill(Qt::green);
    // The new picture has another height and colour under the same name, so a cache that went by
    // the name alone would show the old one.
    Save(other, "big.png");
    canvas.Clear();
    Render(b);
    EXPECT_EQ(GdsPictures().Decodes(), 2) << "a changed file is decoded again";
}

TEST_F(PictureTest, TheVisiblePartHasThePixelsOfTheWholeScaledPicture) {
    QImage img(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, qRgb(40 * x, 90 * y, 200));
    Save(img, "small.png");
    TFileBytes b = Picture("small.png", {10, 10});
    // Overwrites the scale in place. The literal must be a float, since Set stores a value of the
    // type it is given and a double would run over the next field.
    E(b)->Set(TEntita::BodyOfs + offsetof(TGDImageElem, scale), 20.0f); // 116 x 70 pixels
    // Draws onto a real bitmap, because pixels and not recorded calls are compared. The view gets
    // the recording canvas back before the bitmap is handed out; otherwise it would keep a pointer
    // into a bitmap that the caller will destroy.
    auto draw = [&](const TRect& clip) {
        auto out = std::make_unique<TBitmap>();
        out->SetSize(400, 300);
        out->FillRect({0, 0, 400, 300}, clWhite);
        view.SetClipRect(clip);
        view.WCan = &out->Canvas();
        Render(b);
        view.WCan = &canvas;
        return out;
    };
    const auto whole = draw({0, 0, 400, 300});
    // Proves that the picture was drawn at all. With nothing drawn, two white bitmaps would match
    // and the comparison below would mean nothing.
    EXPECT_NE(whole->Pixel(150, 130) & 0xFFFFFF, clWhite);
    // The bottom edge lies below the 300 pixel canvas on purpose; the other edges cut through the
    // picture, which spans about 100 to 216 across and 100 to 170 down.
    const TRect cut{130, 120, 170, 400};
    const auto part = draw(cut);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) {
            const bool inside = x >= cut.Left && x < cut.Right && y >= cut.Top && y < cut.Bottom;
            // Inside the clip the pixel must equal the one from the full drawing, so scaling a
            // part may not shift the sampling. Outside it the background stays white. The mask
            // drops the top byte, which is not part of the colour.
            const TColor expected = inside ? whole->Pixel(x, y) & 0xFFFFFF : clWhite;
            ASSERT_EQ(part->Pixel(x, y) & 0xFFFFFF, expected) << x << " " << y;
        }
}

// The bytes of a PNG file whose header claims a picture of W x H pixels, with no picture data.
std::vector<uint8_t> PngHeaderOnly(uint32_t W, uint32_t H) {
    // The CRC-32 that PNG uses, bit by bit from the low end. The expression 0 - (c & 1) is all
    // ones when the low bit is set and zero otherwise, so it applies the polynomial without a
    // branch.
    auto crc32 = [](const uint8_t* p, size_t n) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // PNG stores numbers with the high byte first: 9000 is written as 00 00 23 28.
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8)
            v.push_back(uint8_t(x >> s));
    };
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> chunk{'I', 'H', 'D', 'R'};
    be32(chunk, W);
    be32(chunk, H);
    chunk.insert(chunk.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    // The length field counts the data without the four letters of the type, so it is 17 - 4 = 13.
    // The checksum below covers the type and the data but not the length.
    be32(png, uint32_t(chunk.size() - 4));
    png.insert(png.end(), chunk.begin(), chunk.end());
    be32(png, crc32(chunk.data(), chunk.size()));
    return png;
}

TEST_F(PictureTest, FilesAndPicturesAboveTheLimitsDrawNothing) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    Save(img, "pic.png");
    SaveBytes(PngHeaderOnly(9000, 8000), "huge.png"); // 72 Mpixels claimed in 57 bytes
    struct Case {
        const char* what;
        const char* name;
        int64_t maxBytes;
        size_t drawn;
    };
    const Case cases[] = {
        {"a small picture", "pic.png", int64_t(256) << 20, 1},
        {"the same above a byte limit of 10", "pic.png", 10, 0},
        {"a header claiming more than 64 Mpixels", "huge.png", int64_t(256) << 20, 0},
    };
    for (const Case& c : cases) {
        // Emptied before each case, since the picture decoded in the first case could otherwise be
        // served in the second despite the byte limit.
        GdsPictures().Clear();
        // The limit belongs to the shared cache and outlasts the loop; the last case leaves it at
        // 256 MB.
        GdsPictures().MaxBytes = c.maxBytes;
        canvas.Clear();
        TFileBytes b = Picture(c.name, {10, 10});
        Render(b);
        EXPECT_EQ(canvas.Count(TCanvasOp::BitBlt), c.drawn) << c.what;
    }
}

TEST_F(RenderTest, FilledDashedPolygonIsFilledThenOutlinedWithDashes) {
    TDispHdr h = Line(13);
    h.BruS = 0;
    h.BruC = 4;
    TFileBytes b = Rec(et_Polygon, h, 4 * sizeof(TDPoint), 4);
    // The record holds four points without repeating the first. The filled polygon has five, so
    // drawing has to add the closing point somewhere other than in the record.
    const TDPoint pts[4] = {{1, 1}, {11, 1}, {11, 6}, {1, 6}};
    std::memcpy(b.data() + TEntita::BodyOfs, pts, sizeof pts);
    const TFileBytes before = b;
    Render(b);
    ASSERT_EQ(canvas.Count(TCanvasOp::PolyPolygon), 1u);
    EXPECT_EQ(canvas.Of(TCanvasOp::PolyPolygon)[0]->Points.size(), 5u);
    // The outline is 30 m long, and at one dash per metre it gives about 30 strokes; a solid
    // outline would give far fewer.
    EXPECT_GT(Polylines().size(), 20u) << "dashes";
    EXPECT_EQ(b, before) << "the record is not changed";
    const std::vector<TCanvasCall> first = canvas.Calls;
    canvas.Clear();
    Render(b);
    // The second drawing must match the first point by point, so neither the record nor the dash
    // phase may carry anything over.
    ASSERT_EQ(canvas.Calls.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(canvas.Calls[i].Points, first[i].Points) << i;
}

TEST_F(RenderTest, ComplexElementsRenderTheirParts) {
    TGdsComplexElem o(1);
    TFileBytes line = Rec(et_Line, Line(), 32);
    E(line)->SetA1({1, 1});
    E(line)->SetA2({5, 1});
    TFileBytes circle = Rec(et_Circle, Line(), 32);
    E(circle)->SetA1({20, 15});
    E(circle)->Set(TEntita::RadiusOfs, 2.0);
    o.AddElData(E(line));
    o.AddElData(E(circle));
    src.CurrentElem = o.RootEntita();
    src.DrawCurrentElem(0);
    src.FlushCash();
    const std::vector<TPts> got = Polylines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].front(), (TPoint{10, 10}));
    // A circle starts at its rightmost point: the centre at x = 20 plus the radius 2 gives pixel
    // 220.
    EXPECT_EQ(got[1].front(), (TPoint{220, 150}));
    // Drawing the parts makes each of them current in turn or works around it; either way the
    // whole element must be current again at the end.
    EXPECT_EQ(src.CurrentElem, o.RootEntita());
}

TEST_F(RenderTest, FiguresOfTheOtherKinds) {
    struct Case {
        const char* what;
        TFileBytes rec;
        TPoint first;
    };
    TFileBytes seg = Rec(et_Line, Line(), 32);
    E(seg)->SetA1({2, 3});
    E(seg)->SetA2({8, 3});
    TFileBytes three = Rec(et_Circle3B, Line(), 48);
    E(three)->SetA1({2, 3});
    E(three)->SetA2({4, 3});
    // No circle passes through three points on one line, so the figure falls back to the segment.
    E(three)->SetA3({6, 3}); // collinear: the segment A1-A3
    TFileBytes dot = Rec(et_Dot, Line(), 0);
    // A dot has no body, so its position comes from the bounding box in the head.
    E(dot)->eh.RL = {3, 4, 3, 4};
    TFileBytes rect = Rec(et_Rect2P, Line(), 32);
    E(rect)->Set(TEntita::BodyOfs, TDRect{1, 1, 3, 2});
    Case cases[] = {
        {"segment", seg, {20, 30}},
        {"three collinear points", three, {20, 30}},
        {"dot", dot, {30, 40}},
        {"rectangle about the box centre", rect, {10, 10}},
    };
    for (Case& c : cases) {
        canvas.Clear();
        Render(c.rec);
        ASSERT_FALSE(Polylines().empty()) << c.what;
        EXPECT_EQ(Polylines()[0].front(), c.first) << c.what;
    }
    // Kinds without a figure are skipped without any canvas call, even though their record is
    // large enough.
    for (uint8_t typ : {0, 5, 22, 23, 24, 26}) {
        canvas.Clear();
        TFileBytes none = Rec(typ, Line(), 64);
        Render(none);
        EXPECT_TRUE(canvas.Calls.empty()) << int(typ);
    }
}

TEST_F(RenderTest, APrintPageIsOutlinedInItsOwnPen) {
    TDispHdr own = Line();
    own.PenC = 4;
    TFileBytes reference = Rec(et_Line, own, 32);
    E(reference)->SetA1({2, 3});
    E(reference)->SetA2({8, 3});
    Render(reference);
    // The expected colour is taken from a plain line drawn with the same header, so the test does
    // not depend on the palette.
    const TPen pen = canvas.Of(TCanvasOp::PolyPolyline).back()->Pen;
    TFileBytes other = Rec(et_Line, Line(), 32); // a line of another colour drawn before it
    E(other)->SetA1({2, 3});
    E(other)->SetA2({8, 3});
    TFileBytes page = Rec(et_PrintPage, own, 48);
    // The page is 200 x 120 pixels, large enough to get an outline beside its pictogram.
    E(page)->SetTR(TransfOfDRect({10, 10, 30, 22}));
    canvas.Clear();
    Render(other);
    Render(page);
    bool outlined = false;
    for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline))
        if (std::find(c->Counts.begin(), c->Counts.end(), 5) != c->Counts.end()) {
            outlined = true;
            EXPECT_EQ(c->Pen.Color, pen.Color) << "the page's colour, not the line's before it";
        }
    // Without this the test would pass when no outline was found and no colour compared.
    EXPECT_TRUE(outlined);
}

TEST_F(RenderTest, LabelledRectanglesGoThroughTheFontLibrary) {
    auto lib = std::make_unique<TFakeFontLib>();
    // The reference is taken before ownership moves to the library slot; it stays usable until
    // TearDown replaces the library.
    TFakeFontLib& fake = *lib;
    SetGdsFontLib(std::move(lib));
    // The literal is split because a hexadecimal escape takes every hexadecimal digit that
    // follows, and the next letters, a and c, are such digits.
    const char label[] = " \x8A"
                         "ach "; // "Šach" in Windows-1250, with blanks to trim
    // Leaves out the terminating zero, so the record stores just the six bytes of the label.
    const size_t n = sizeof label - 1;
    TFileBytes b = Rec(et_TextRect, Line(), TEntita::TXRTxtOfs - TEntita::BodyOfs + n, uint16_t(n + 2));
    E(b)->SetTR(MakeTransfRS(20, 15, 2, 1, 0.5));
    std::memcpy(b.data() + TEntita::TXRTxtOfs, label, n);
    Render(b);
    ASSERT_EQ(fake.Calls.size(), 1u);
    EXPECT_EQ(fake.Calls[0].What, "GdsTextMP");
    EXPECT_EQ(fake.Calls[0].Tx, "Šach");
    EXPECT_NEAR(fake.Calls[0].P.X, 20, 1e-9);
    EXPECT_NEAR(fake.Calls[0].P.Y, 15, 1e-9);
    // The angle reaches the font library with its sign reversed: 0.5 in the transformation becomes
    // -0.5.
    EXPECT_NEAR(fake.Calls[0].Rot, -0.5, 1e-9);
    // Four strokes for the four characters left after trimming, plus the frame, make five.
    EXPECT_GE(Polylines().size(), 5u) << "the frame and a stroke per character";
}

// A web viewing window that answers as scripted and remembers what it was asked.
class TFakeWebBrow : public TFWebBrow08 {
public:
    void SetNahlizeniDoKnCuzkXY(std::string& text, double Y, double X) override {
        // The request is noted before a scripted failure, so it is remembered even when the call
        // throws. Y goes into the first member of the point.
        Asked.push_back({Y, X});
        if (Throws)
            throw std::runtime_error("no page");
        text = Text;
    }
    std::string LabErr() const override { return Err; }
    std::string SetNahlizeniDoKnCuzk(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {
        return Text;
    }
    std::string Text, Err;
    bool Throws = false;
    std::vector<TDPoint> Asked;
};

TEST_F(RenderTest, ZobrazKnCuzakXYAnswersByTheWindow) {
    TFakeWebBrow* win = nullptr;
    int made = 0;
    // The factory hands the window over and keeps a plain pointer to it, which the test uses to
    // change the answers later. That pointer is good while the new owner keeps the window.
    SetWebBrow08Factory([&] {
        ++made;
        auto w = std::make_unique<TFakeWebBrow>();
        win = w.get();
        return w;
    });
    struct Case {
        const char* what;
        std::string text, err;
        int32_t result;
    };
    // An error text outranks the page text: the first case has both and the result is 1. With
    // neither, the result is -3.
    const Case cases[] = {
        {"an error text", "x", "Chyba", 1},
        {"no text", "", "", -3},
        {"a text", "parcela 12", "", 0},
    };
    for (const Case& c : cases) {
        // No window exists before the first call, so the answers are set again below and the
        // result of that first call is ignored.
        if (win) {
            win->Text = c.text;
            win->Err = c.err;
        }
        src.ZobrazKnCuzakXY({1000, 700}); // makes the window the first time
        win->Text = c.text;
        win->Err = c.err;
        EXPECT_EQ(src.ZobrazKnCuzakXY({1000, 700}), c.result) << c.what;
    }
    // Six calls share one window; a second one would leave the pointer on the wrong object.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(win->Asked.back(), (TDPoint{700, 1000})) << "Y first";
    win->Throws = true;
    // An exception from the window passes through to the caller and is not turned into a result
    // code.
    EXPECT_THROW(src.ZobrazKnCuzakXY({1, 2}), std::runtime_error);
}

} // namespace
