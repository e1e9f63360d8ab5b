// The BMP, GIF, PCX and RAS readers on files the tests write byte by byte from the formats' layouts.
#include "raster/RasBmpA.h"
#include "raster/RasGifA.h"
#include "raster/RasPcxA.h"
#include "raster/RasRasA.h"

#include "foundation/DContexts.h"
#include "raster/tests/RasterTestDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

void Put(std::string& s, uint32_t v, int bytes) {
    // The lowest byte goes first. Beyond four bytes zeros are added, because shifting a 32-bit
    // value by 32 or more is undefined; this also lets one call fill a 12-byte gap.
    for (int i = 0; i < bytes; ++i)
        s.push_back(i < 4 ? char(v >> (8 * i)) : char(0));
}

template <class T> std::string Raised(const std::function<void()>& f) {
    // Gives the message of an exception of type T. Another type passes through and fails the test,
    // and the text for no exception at all shows plainly in a failed comparison.
    try {
        f();
    } catch (const T& e) {
        return e.what();
    }
    return "(nothing)";
}

class RasReaders : public test::TRasterDirTest {
protected:
    void TearDown() override {
        // Some readers here use the shared raster context, so it is reset before the next test can
        // see changes to it.
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
};

// ---- BMP

// A BMP of the info header's size (40, 108 or 124) with Colours four-byte entries and bottom-up lines.
std::string Bmp(int32_t W, int32_t H, int32_t Bits, uint32_t InfoSize, const std::vector<uint32_t>& Colours,
                const std::vector<std::vector<uint8_t>>& LinesBottomUp, uint32_t Compression = 0) {
    std::string info;
    Put(info, InfoSize, 4);
    Put(info, uint32_t(W), 4);
    Put(info, uint32_t(H), 4);
    Put(info, 1, 2);
    Put(info, uint32_t(Bits), 2);
    Put(info, Compression, 4);
    // Image size and both resolutions are left at zero, which makes the reader work out the line
    // length and total by itself.
    Put(info, 0, 4 * 3);
    Put(info, uint32_t(Colours.size()), 4);
    Put(info, 0, 4);
    // The fields above fill 40 bytes; a longer header gets zeros up to its size, and the colours
    // start after them.
    info.resize(InfoSize, '\0');
    for (uint32_t c : Colours)
        Put(info, c, 4);
    std::string pixels;
    // Lines are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32
    // * 4 = 16 bytes.
    const size_t line = size_t((W * Bits + 31) / 32 * 4);
    for (const auto& l : LinesBottomUp) {
        std::string row(l.begin(), l.end());
        row.resize(line, '\0');
        pixels += row;
    }
    std::string f = "BM";
    Put(f, uint32_t(14 + info.size() + pixels.size()), 4);
    Put(f, 0, 4);
    // By now info holds the colours too, so this offset points to the first pixel line.
    Put(f, uint32_t(14 + info.size()), 4);
    return f + info + pixels;
}

TEST_F(RasReaders, OneBitBmpLoadsInvertedBytesWithBlackAndGrey) {
    // Bottom line 1010..., top line 0000 1111.
    Write("bw.bmp", Bmp(8, 2, 1, 40, {0x000000, 0xFFFFFF}, {{0xAA}, {0x0F}}));
    TImportBmp b;
    b.OpenRas(Path("bw.bmp"));
    EXPECT_EQ(b.BMH.Orientace, 17);
    EXPECT_TRUE(b.BilaJeCerna);
    std::vector<uint8_t> line(size_t(b.ScanLineSize()));
    ASSERT_TRUE(b.GetNextLine(line.data()));
    EXPECT_EQ(line[0], 0xAA); // the bottom line first
    ASSERT_TRUE(b.LoadFBits());
    EXPECT_EQ(b.BMH.BMI1.bmiHeader.biBitCount, 8);
    EXPECT_EQ(b.ScanLineSize(), 8);
    // The top line's 0000 1111 comes out as four ones and four zeros: bits are inverted on
    // loading, and index 0 is now the top line although the file stores it last.
    EXPECT_EQ(std::vector<uint8_t>(b.GetScanLine(0), b.GetScanLine(0) + 8),
              (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.GetScanLine(1), b.GetScanLine(1) + 8),
              (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 1}));
    const auto& c = b.BMH.BMI1.bmiColors;
    // The colours fit the inverted indexes: 0 is black and 1 is a dark grey of 96, not white.
    EXPECT_EQ((std::array{c[0].Red, c[1].Red, c[1].Green, c[1].Blue}), (std::array<uint8_t, 4>{0, 96, 96, 96}));
}

TEST_F(RasReaders, BmpPaletteFollowsLongInfoHeaders) {
    for (uint32_t size : {40u, 108u, 124u}) {
        Write("p.bmp", Bmp(3, 1, 8, size, {0x102030, 0x405060, 0x708090}, {{2, 1, 0}}));
        TImportBmp b;
        b.OpenRas(Path("p.bmp"));
        const auto& c = b.BMH.BMI1.bmiColors;
        // Written lowest byte first, 0x405060 lies in the file as blue 60, green 50, red 40. A
        // reader that assumed a 40-byte header would take zeros from the longer ones as colours.
        EXPECT_EQ((std::array{c[1].Red, c[1].Green, c[1].Blue}), (std::array<uint8_t, 3>{0x40, 0x50, 0x60}))
            << size;
        std::vector<uint8_t> line(size_t(b.ScanLineSize()));
        ASSERT_TRUE(b.GetNextLine(line.data())) << size;
        EXPECT_EQ(line[0], 2);
        EXPECT_FALSE(b.GetNextLine(line.data()));
    }
}

TEST_F(RasReaders, BmpRefusals) {
    Write("x.bmp", "XM" + std::string(60, '\0'));
    Write("rle.bmp", Bmp(4, 1, 8, 40, {0, 1}, {{0, 0, 0, 0}}, 1));
    TImportBmp b;
    EXPECT_EQ(Raised<EInvalidGraphic>([&] { b.OpenRas(Path("x.bmp")); }), "Soubor není BMP!");
    EXPECT_EQ(Raised<EInvalidGraphic>([&] { b.OpenRas(Path("rle.bmp")); }), "Omlovám se, ale zatím bez komprese.");
    // Lines are not compressed: a file that cannot hold them is damaged; the last line may lack its padding.
    const std::string whole =
        Bmp(5, 3, 24, 40, {},
            {std::vector<uint8_t>(15, 1), std::vector<uint8_t>(15, 2), std::vector<uint8_t>(15, 3)});
    // A line is 15 bytes of pixels and one of padding. Cutting 16 removes a whole line and is
    // refused; cutting 1 below removes nothing but the last padding byte.
    Write("short.bmp", whole.substr(0, whole.size() - 16));
    EXPECT_EQ(Raised<EInvalidGraphic>([&] { b.OpenRas(Path("short.bmp")); }),
              "Poškozený obrázek: short.bmp (5 x 3)");
    Write("unpadded.bmp", whole.substr(0, whole.size() - 1));
    b.OpenRas(Path("unpadded.bmp"));
    EXPECT_EQ(b.Height(), 3);
}

// ---- GIF

// GIF89a of W x H indexes, LZW of 8-bit codes: literals only, a clear code before the table would make
// the codes longer.
struct TGifSpec {
    // The defaults describe a valid file, so a test changes just the field it is about. Pixels
    // must hold W * H indexes.
    int32_t W = 4, H = 2;
    std::vector<uint8_t> Pixels{1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t MinCodeSize = 8;
    bool Interlaced = false;
    bool Netscape = true;
    bool EmptySubBlock = false;
};

std::string Gif(const TGifSpec& s) {
    std::string f = "GIF89a";
    Put(f, uint32_t(s.W), 2);
    Put(f, uint32_t(s.H), 2);
    // The top bit announces the table and the low three bits, 7, give its size as 2 to the power 7
    // + 1.
    f += char(0xF7); // a global table of 256 entries
    f += char(0);
    f += char(0);
    // Red equals the index and green counts down, so entry 3 must read back as 3 and 252.
    for (int i = 0; i < 256; ++i)
        f += {char(i), char(255 - i), char(i / 2)};
    if (s.Netscape) {
        f += "\x21\xFF\x0BNETSCAPE2.0";
        // The length is given because the text holds zero bytes, which would end a plain literal.
        f += std::string("\x03\x01\x00\x00\x00", 5);
    }
    f += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8); // graphic control: transparent index 0
    f += ',';
    Put(f, 0, 4);
    Put(f, uint32_t(s.W), 2);
    Put(f, uint32_t(s.H), 2);
    f += char(s.Interlaced ? 0x40 : 0);
    f += char(s.MinCodeSize);
    // The zero length right after the code size is the end mark, so the image has no data at all.
    if (s.EmptySubBlock) {
        f += char(0);
        return f;
    }
    const int32_t clear = 1 << 8, size = 9;
    std::vector<int32_t> codes{clear};
    int32_t sinceClear = 0;
    for (uint8_t p : s.Pixels) {
        // A decoder adds a table entry for each literal after the first, from 258 on. After 254
        // literals the next free one is 511, still within nine bits; one more would bring codes of
        // ten.
        if (sinceClear == 254)
            codes.push_back(clear), sinceClear = 0;
        codes.push_back(p);
        ++sinceClear;
    }
    codes.push_back(clear + 1);
    std::string data;
    uint32_t acc = 0;
    int bits = 0;
    for (int32_t c : codes) {
        // Codes are packed from the lowest bit up. Clear (256) leaves a byte 00 and one set bit;
        // the literal 1 goes above that bit and gives the next byte, 03.
        acc |= uint32_t(c) << bits;
        for (bits += size; bits >= 8; bits -= 8, acc >>= 8)
            data += char(acc & 0xFF);
    }
    if (bits > 0)
        data += char(acc & 0xFF);
    // Data go in blocks of at most 255 bytes, each led by its length; the zero after the loop ends
    // the chain.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string part = data.substr(at, 255);
        f += char(part.size());
        f += part;
    }
    f += char(0);
    f += ';';
    return f;
}

TEST_F(RasReaders, GifWithApplicationExtensionDeliversItsIndexes) {
    TGifSpec s;
    // 900 pixels force three more clear codes and 1019 bytes of data in four blocks, so both the
    // table reset and the block joints fall inside the image.
    s.W = 300, s.H = 3;
    s.Pixels.clear();
    for (int i = 0; i < 900; ++i)
        s.Pixels.push_back(uint8_t(i * 7));
    Write("a.gif", Gif(s));
    TImportGif g;
    g.OpenRas(Path("a.gif"));
    EXPECT_EQ(g.Width(), 300);
    EXPECT_EQ(g.ScanLineSize(), 300);
    EXPECT_EQ(g.TableSize, 256);
    EXPECT_EQ(g.BMH.BMI1.bmiColors[3].Red, 3);
    EXPECT_EQ(g.BMH.BMI1.bmiColors[3].Green, 252);
    std::vector<uint8_t> line(300);
    for (int y = 0; y < 3; ++y) {
        ASSERT_TRUE(g.GetNextLine(line.data())) << y;
        EXPECT_EQ(line, std::vector<uint8_t>(s.Pixels.begin() + 300 * y, s.Pixels.begin() + 300 * (y + 1)));
    }
    EXPECT_FALSE(g.GetNextLine(line.data()));
}

TEST_F(RasReaders, GifRefusals) {
    struct TCase {
        std::function<void(TGifSpec&)> Change;
        std::string Message;
    };
    const TCase cases[] = {
        {[](TGifSpec& s) { s.Interlaced = true; }, "Interlaced not supported"},
        {[](TGifSpec& s) { s.MinCodeSize = 1; }, "Bad code size"},
        {[](TGifSpec& s) { s.MinCodeSize = 10; }, "Bad code size"},
        {[](TGifSpec& s) { s.EmptySubBlock = true; }, "No data"},
    };
    for (const TCase& c : cases) {
        // Each case starts from a fresh valid spec, so its one change is the sole cause of the
        // refusal.
        TGifSpec s;
        c.Change(s);
        Write("r.gif", Gif(s));
        TImportGif g;
        EXPECT_EQ(Raised<EGifException>([&] { g.OpenRas(Path("r.gif")); }), c.Message);
    }
    std::string noTable = Gif({});
    // Byte 10 holds the screen flags, after the six signature bytes and the two sizes; zero takes
    // away the bit that announces the global table.
    noTable[10] = 0;
    Write("t.gif", noTable);
    Write("n.gif", "PNG89a" + std::string(20, '\0'));
    TImportGif g;
    EXPECT_EQ(Raised<EGifException>([&] { g.OpenRas(Path("t.gif")); }), "Missing color table");
    EXPECT_EQ(Raised<EGifException>([&] { g.OpenRas(Path("n.gif")); }), "Not a GIF file");
    // A code past the table's next free slot: 300 after the clear code. The data begin after the
    // headers, the 256 colours, the two extensions, the descriptor, the code size and the block size.
    std::string bad = Gif({});
    const size_t data = 6 + 7 + 768 + 19 + 8 + 1 + 9 + 2;
    // The clear code takes the first byte and the lowest bit of the second. 300 gives its low
    // seven bits, 0x2C, shifted by one plus that bit: 0x59. Its top two bits, 2, go to the low end
    // of the third byte.
    bad[data + 1] = char(0x59);
    bad[data + 2] = char((bad[data + 2] & ~3) | 2);
    Write("b.gif", bad);
    // Opening succeeds, since the headers are in order; the bad code is met when the first line is
    // decoded.
    g.OpenRas(Path("b.gif"));
    std::vector<uint8_t> line(4);
    EXPECT_EQ(Raised<EGifException>([&] { g.GetNextLine(line.data()); }), "Bad code");
}

// ---- PCX

std::string PcxHeader(int32_t W, int32_t H, uint8_t Bits, uint16_t ByteRad, uint8_t Version = 5,
                      uint8_t Encoding = 1) {
    std::string h(128, '\0');
    h[0] = 10, h[1] = char(Version), h[2] = char(Encoding), h[3] = char(Bits);
    auto w16 = [&](size_t at, uint32_t v) { h[at] = char(v), h[at + 1] = char(v >> 8); };
    // The header holds the last column and row, counted from zero, so the size is one more than
    // the stored value.
    w16(8, uint32_t(W - 1));
    w16(10, uint32_t(H - 1));
    w16(12, 300), w16(14, 200);
    h[65] = 1;
    w16(66, ByteRad);
    return h;
}

TEST_F(RasReaders, PcxRunsStopAtTheLineEndAndBytesPerLineDefault) {
    // ByteRad 0: (px2 - px1 + 8) div 8 = 2 bytes for 9 pixels; a run of 256 fills only them.
    Write("r.pcx", PcxHeader(9, 2, 1, 0) + std::string("\xC0\x5A\xC1\x11\x22", 5));
    TImportPcx p;
    p.OpenRas(Path("r.pcx"));
    EXPECT_EQ(p.rVar.ColMax, 2);
    EXPECT_EQ(p.ScanLineSize(), 2);
    EXPECT_EQ(p.XDotsPerInch(), 300);
    EXPECT_EQ(p.YDotsPerInch(), 200);
    EXPECT_TRUE(p.BilaJeCerna);
    std::vector<uint8_t> line(2);
    ASSERT_TRUE(p.GetNextLine(line.data()));
    EXPECT_EQ(line, (std::vector<uint8_t>{0x5A, 0x5A}));
    ASSERT_TRUE(p.GetNextLine(line.data()));
    EXPECT_EQ(line, (std::vector<uint8_t>{0x11, 0x22}));
    EXPECT_FALSE(p.GetNextLine(line.data()));

    // The reader opened a good file just before, so these refusals come from the version and the
    // encoding alone.
    Write("v6.pcx", PcxHeader(9, 2, 1, 0, 6));
    Write("e2.pcx", PcxHeader(9, 2, 1, 0, 5, 2));
    for (const char* name : {"v6.pcx", "e2.pcx"})
        EXPECT_EQ(Raised<EInvalidGraphic>([&] { p.OpenRas(Path(name)); }), "Format není podporován") << name;
}

TEST_F(RasReaders, PcxPaletteOnlyBehindItsMarker) {
    std::string pal(769, '\0');
    // The palette is 768 bytes behind a marker of 12, at the very end of the file; entry 5 starts
    // at byte 1 + 3 * 5.
    pal[0] = 12;
    pal[1 + 3 * 5] = char(200), pal[1 + 3 * 5 + 1] = char(100), pal[1 + 3 * 5 + 2] = char(50);
    const std::string body = PcxHeader(4, 1, 8, 4) + std::string("\x05\xC3\x07", 3);
    Write("m.pcx", body + pal);
    pal[0] = 11;
    Write("n.pcx", body + pal);
    TImportPcx p;
    p.OpenRas(Path("m.pcx"));
    const RGBQUAD c = p.BMH.BMI1.bmiColors[5];
    EXPECT_EQ((std::array{c.Red, c.Green, c.Blue}), (std::array<uint8_t, 3>{200, 100, 50}));
    std::vector<uint8_t> line(4);
    ASSERT_TRUE(p.GetNextLine(line.data()));
    // 05 stands for itself and C3 repeats the next byte three times.
    EXPECT_EQ(line, (std::vector<uint8_t>{5, 7, 7, 7}));
    p.OpenRas(Path("n.pcx"));
    const RGBQUAD d = RasterCtx().PalColor256.palPalEntry[5], e = p.BMH.BMI1.bmiColors[5];
    // With 11 in place of the marker the bytes are not taken as a palette, and the colours come
    // from the shared default palette.
    EXPECT_EQ((std::array{e.Red, e.Green, e.Blue}), (std::array{d.Red, d.Green, d.Blue}));
}

TEST_F(RasReaders, PcxOfThreePlanesIsTrueColour) {
    // 3 x 2 pixels, each line its red, green and blue planes of 4 bytes, runs across planes not split.
    std::string h = PcxHeader(3, 2, 8, 4);
    h[65] = 3;
    const uint8_t rgb[2][3][3] = {{{200, 10, 20}, {30, 40, 50}, {60, 70, 80}},
                                  {{90, 100, 110}, {120, 130, 140}, {1, 2, 3}}};
    std::string body;
    for (const auto& row : rgb)
        for (int plane = 0; plane < 3; ++plane) {
            for (const auto& px : row) {
                // A byte from 192 up would be read as a count, so 200 is written as C1 C8.
                if (px[plane] >= 192)
                    body += char(0xC1); // a byte of the run range goes as a run of one
                body += char(px[plane]);
            }
            // Each plane holds three pixels in four bytes; this fills the fourth, and the reader
            // must leave it out of the 9-byte line.
            body += char(0);
        }
    Write("t.pcx", h + body);
    TImportPcx p;
    p.OpenRas(Path("t.pcx"));
    EXPECT_EQ(p.ImageFormat(), ifTrueColor);
    EXPECT_EQ(p.BMH.BMI1.bmiHeader.biBitCount, 24);
    EXPECT_EQ(p.ScanLineSize(), 9);
    std::vector<uint8_t> line(9);
    for (const auto& row : rgb) {
        ASSERT_TRUE(p.GetNextLine(line.data()));
        for (size_t x = 0; x < 3; ++x)
            EXPECT_EQ((std::array{line[3 * x + 2], line[3 * x + 1], line[3 * x]}),
                      (std::array{row[x][0], row[x][1], row[x][2]}))
                << x;
    }
    // A plane's line shorter than the image cannot be assembled.
    std::string narrow = PcxHeader(9, 1, 8, 4);
    // Nine pixels a line but only four bytes for a plane: refused on opening.
    narrow[65] = 3;
    Write("n.pcx", narrow + std::string(12, '\0'));
    EXPECT_EQ(Raised<EInvalidGraphic>([&] { p.OpenRas(Path("n.pcx")); }), "Format není podporován");
}

TEST_F(RasReaders, PcxLineCodeReadsBack) {
    std::vector<uint8_t> line;
    for (int i = 0; i < 70; ++i)
        line.push_back(7); // a run longer than 63
    for (uint8_t b : {1, 200, 200, 3, 250, 9})
        line.push_back(b);
    TImportPcx p;
    // LineToPcx takes the input length from this field, so it has to be set before the call.
    p.rVar.ColMax = int32_t(line.size());
    // The worst case is a line of lone bytes from 192 up, each needing a count byte, hence twice
    // the length.
    std::vector<uint8_t> out(2 * line.size());
    int32_t n = 0;
    p.LineToPcx(line.data(), out.data(), n);
    out.resize(size_t(n));
    Write("w.pcx", PcxHeader(int32_t(line.size()), 1, 8, uint16_t(line.size())) + std::string(out.begin(), out.end()));
    p.OpenRas(Path("w.pcx"));
    std::vector<uint8_t> back(line.size());
    ASSERT_TRUE(p.GetNextLine(back.data()));
    EXPECT_EQ(back, line);
    // A count has six bits, so the first run stops at 63 and the remaining seven equal bytes
    // follow in another.
    EXPECT_EQ(out[0], 192 + 63);
}

// ---- RAS

std::string RasFile(int16_t Rows, int16_t Cols, int16_t Kind, double X1, double Y1, double X2, double Y2,
                    const std::string& Lines) {
    std::string h(512, '\0');
    auto w16 = [&](size_t at, int16_t v) { std::memcpy(&h[at], &v, 2); };
    w16(40, Rows), w16(42, Cols), w16(44, Kind);
    // The two corners are stored as four 8-byte doubles from offset 56 on; memcpy keeps the
    // machine's byte order.
    for (auto [at, v] : {std::pair{56, X1}, {64, Y1}, {72, X2}, {80, Y2}})
        std::memcpy(&h[size_t(at)], &v, 8);
    return h + Lines;
}

TEST_F(RasReaders, RasKindsKeysAndSideFiles) {
    for (int16_t kind : {-1, -3}) {
        Write("k.ras", RasFile(2, 8, kind, 0, 0, 10, 10, std::string(16, '\0')));
        TImportRas r;
        EXPECT_EQ(Raised<EInvalidGraphic>([&] { r.OpenRas(Path("k.ras")); }), "Tento typ RAS není podporován!")
            << kind;
    }
    // Nine columns of one bit take two bytes. The corners differ by only 0.5 in X, and none of
    // their coordinates appears in the expected transform; the fixed origin 1100000, 600000 with
    // unit steps is used in their place.
    Write("b.ras", RasFile(2, 9, 0, 500, 700, 500.5, 900, std::string("\x80\x00\xFF\x80", 4)));
    TImportRas b;
    b.OpenRas(Path("b.ras"));
    EXPECT_EQ(b.ScanLineSize(), 2);
    EXPECT_EQ((std::array{b.BMH.TR.A10, b.BMH.TR.A20, b.BMH.TR.A12, b.BMH.TR.A21}),
              (std::array{1100000.0, 600000.0, 1.0, -1.0}));
    EXPECT_NEAR(b.BMH.TR.A11, 0, 1e-12);

    std::string mez(256, '\0');
    // One grey per index, in reverse order, so index 1 has to become 254 if the side file was
    // read.
    for (int i = 0; i < 256; ++i)
        mez[size_t(i)] = char(255 - i);
    Write("g.mez", mez);
    Write("g.ras", RasFile(1, 3, 8, 1000, 0, 0, 2000, std::string("\x01\x02\x03", 3)));
    TImportRas g;
    g.OpenRas(Path("g.ras"));
    EXPECT_EQ(g.BMH.BMI1.bmiColors[1].Red, 254);
    // Pixel point (3, 0) is the first corner, (0, 1) the second.
    const TDPoint c1 = TransformDP(g.BMH.TR, {3, 0}), c2 = TransformDP(g.BMH.TR, {0, 1});
    EXPECT_NEAR(c1.X, 1000, 1e-6);
    EXPECT_NEAR(c2.Y, 2000, 1e-6);
    std::vector<uint8_t> line(3);
    ASSERT_TRUE(g.GetNextLine(line.data()));
    EXPECT_EQ(line, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(g.GetNextLine(line.data()));
}

} // namespace
} // namespace tarvo
