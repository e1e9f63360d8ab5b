#include "formats/hpgl/HpglObj.h"

#include "formats/hpgl/tests/HpglTestFiles.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Color.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

TEST(HpglObj, StoresNormalisedInstructions) {
    struct TCase {
        const char* Input;
        std::vector<std::string> Stored;
    };
    const TCase cases[] = {
        {"IN;SP1;PA100,100;PD200,100,200,200;PU;",
         {"IN 0", "SP 1", "PA 100000 100000", "PD 200000 100000 200000 200000", "PU"}},
        {"PA100,100;PR10,10;", {"PA 100000 100000", "PR 110000 110000"}},
        {"PAPD;", {"PA", "PD"}},
        {"LT;LT0;LT3;LT99;", {"LT 0", "LT 1", "LT 3", "LT 3"}},
        // With a pattern length the first parameter is still the line type.
        {"LT2,4;LT99,4;", {"LT 2 4000", "LT 2 4000"}},
        {"CI500;", {"CI 500000 5000"}},
        {"PT0.35;PT0.35;PW0.5;PT0.35;", {"PT 350", "PW 500", "PT 350"}},
        {"ZZ1,2;PU;", {"PU"}},
        {"PAQQ5;PU;", {"PA", "PU"}},
        {"FT;FT3,100,45;FP;PM;PM2;", {"FT 1", "FT 3 100000 45000", "FP 0", "PM 0", "PM 2"}},
        {"DI;DI0,1;SI;SI0.2,0.3;SI1;", {"DI 1000 0", "DI 0 1000", "SI", "SI 200 300"}},
        {"RO90;IW;IW0,0,10,10;IW1;", {"RO 90", "IW", "IW 0 0 10000 10000"}},
        {"PA10,10;ER5,5;EA1,2;RR3,4;", {"PA 10000 10000", "ER 15000 15000", "EA 1000 2000", "RR 13000 14000"}},
        {"AA0,0,90;AR1,1,90,10;AT1,1,2,2;", {"AA 0 0 90000 5000", "AR 1000 1000 90000 10000",
                                             "AT 1000 1000 2000 2000 5000"}},
        {"EW10,0,90;WG-10,0,90,10;", {"EW 10000 0 90000 5000", "WG 10000 180000 90000 10000"}},
        // Known instructions that the drawing does not need, and unusable parameter counts.
        {"SC0,1,0,1;NP4;PC1,1,2,3;DT*;IP;CI1,2,3;PT1,2,3;SP1,2;", {}},
        // A number part that is not a decimal number drops its instruction.
        {"PA1x,2;PU1e3,2;PU+1,-2.5;", {"PU 1000 -2500"}},
        {"LBabc\x03LBabcde\x03;", {"LB abc", "LB abcde"}},
        {"DT*;LBxy*PU;", {"LB xy", "PU"}},
        {"LB\x03;", {}},
    };
    for (const TCase& c : cases) {
        HpglCtx().Reset();
        TDecoded d = Decode(c.Input);
        EXPECT_EQ(d.Stored, c.Stored) << c.Input;
        EXPECT_EQ(d.Obj->FCount, static_cast<int32_t>(c.Stored.size())) << c.Input;
    }
    HpglCtx().Reset();
}

TEST(HpglObj, ExtentAndState) {
    TDecoded d = Decode("IN;SP1;PA100,100;PD200,100,200,200;PU;");
    const TLRect& l = d.Obj->LimL;
    EXPECT_EQ((std::vector<int32_t>{l.X1, l.Y1, l.X2, l.Y2}), (std::vector<int32_t>{100000, 100000, 200000, 200000}));
    EXPECT_TRUE(d.Obj->Pens.test(1));
    EXPECT_FALSE(d.Obj->Hpgl2);

    // A circle's square, an arc's end and a wedge's box enter the extent.
    d = Decode("PA0,0;CI5;PA10,0;AA0,0,90;");
    EXPECT_EQ(d.Obj->LimL.X1, -5000);
    EXPECT_EQ(d.Obj->LimL.Y2, 10000) << "the arc ends at (0, 10)";
    EXPECT_EQ(d.Obj->CurPos, (TLPoint{0, 10000}));
    d = Decode("PA0,0;WG10,0,90;");
    EXPECT_EQ(d.Obj->LimL.X2, 10000);
    EXPECT_EQ(d.Obj->LimL.Y2, 10000);
    EXPECT_EQ(d.Obj->LimL.X1, 0);
}

TEST(HpglObj, PenNumbersAndColours) {
    // The pen limit folds pen numbers; a limit of 0 selects pen 1.
    EXPECT_EQ(Decode("SP12;").Stored, (std::vector<std::string>{"SP 3"}));
    EXPECT_EQ(Decode("NP4;SP6;").Stored, (std::vector<std::string>{"SP 2"}));
    EXPECT_EQ(Decode("NP1;SP6;").Stored, (std::vector<std::string>{"SP 1"}));
    EXPECT_EQ(Decode("SP;").Stored, (std::vector<std::string>{"SP 0"}));

    const TDecoded d = Decode("PC0,1,2,3;PC2,300,20,30;PC256,1,1,1;PC1,1,1;");
    const TColorTable256& base = ActiveColorTable();
    EXPECT_EQ(d.Obj->MapColor[0], base[0]) << "pen 0 and a short PC change no entry of the table";
    EXPECT_EQ(d.Obj->Pen0Color, platform::MakeColor(1, 2, 3)) << "pen 0 has its colour beside it";
    EXPECT_EQ(d.Obj->MapColor[1], platform::MakeColor(300 & 255, 20, 30));
    EXPECT_EQ(d.Obj->MapColor[254], base[254]);
    EXPECT_EQ(d.Obj->MapColor[255], platform::MakeColor(255, 255, 255));
}

TEST(HpglObj, PolylineEncodedData) {
    // 8-bit mode: "?" is digit 0, 191 terminator 0; value 2 (terminator 193) is +1, 195 is -1 ... ×1000.
    const std::string pe8 = "PA10,10;PE<=\xC5\xC7\xC3\xC1:\xC5;";
    TDecoded d = Decode(pe8);
    ASSERT_EQ(d.Triples.size(), 3u);
    EXPECT_EQ(d.Triples[0], (TTriple{HpglPenUp, 3000, 4000})) << "'=' makes the pair absolute";
    EXPECT_EQ(d.Triples[1], (TTriple{HpglPenDown, 5000, 5000})) << "relative to the pair before";
    EXPECT_EQ(d.Triples[2], (TTriple{HpglPenRecord, 3000, 0}));
    EXPECT_EQ(d.Obj->CurPos, (TLPoint{5000, 5000}));

    // A digit before the terminator: 64 × terminator + digit. 7-bit mode with terminators 95 to 126.
    d = Decode("PE=A\xC0\xBF;PE7=A`_;");
    ASSERT_EQ(d.Triples.size(), 2u);
    EXPECT_EQ(d.Triples[0], (TTriple{HpglPenDown, (64 + 2) / 2 * 1000, 0}));
    EXPECT_EQ(d.Triples[1], (TTriple{HpglPenDown, (32 + 2) / 2 * 1000, 0}));

    // Fraction bits: ">" with 3 bits (value 6 → 191 + 6); m = 10^round(0.9) = 10, scale 100.
    d = Decode("PE>\xC5=\xE7\xBF;");
    ASSERT_EQ(d.Triples.size(), 1u);
    // 20 × 10 / 8 = 25, × 100.
    EXPECT_EQ(d.Triples[0].X, 2500);

    EXPECT_TRUE(Decode("PE;PE<;").Stored.empty()) << "no triple, nothing stored";

    // A long PE is read in parts: seven bytes a repeat put every number, mark and pair on every place of
    // a part. Each repeat moves up by (33, 0) and down by (1, 129). Its triples outgrow the stream's
    // window before its head gets their count.
    std::string longPe = "PE";
    for (int i = 0; i < 4000; ++i)
        longPe += "<A\xC0\xBF\xC1" "A\xC3";
    d = Decode(longPe + ";PU;");
    ASSERT_EQ(d.Triples.size(), 8000u);
    EXPECT_EQ(d.Triples[7998], (TTriple{HpglPenUp, 3999 * 34000 + 33000, 3999 * 129000}));
    EXPECT_EQ(d.Triples[7999], (TTriple{HpglPenDown, 4000 * 34000, 4000 * 129000}));
    EXPECT_EQ(std::count_if(d.Triples.begin(), d.Triples.end(), [](const TTriple& t) { return t.Kind == HpglPenUp; }),
              4000);
    EXPECT_EQ(d.Stored.back(), "PU") << "the stream goes on after the PE";
    EXPECT_LT(d.Obj->StreamBytes(), 8000 * 12 / 2) << "the stream keeps a PE's triples coded, not as words";

    // Jumps across the whole range of stored units come back from the stream as they went in, beside pen
    // records of the largest numbers.
    const auto number = [](int64_t v) { // 8-bit mode, the sign in bit 0, the lowest digit first
        uint64_t z = uint64_t(v < 0 ? -v : v) << 1 | (v < 0);
        std::string t;
        for (; z >= 64; z >>= 6)
            t += char(63 + (z & 63));
        return t + char(191 + z);
    };
    d = Decode("PE=" + number(2147483) + number(-2147483) + number(-4294966) + number(4294966) + ":" +
               number(2147484) + ":" + number(-2147484) + number(1) + number(-1) + ";");
    ASSERT_EQ(d.Triples.size(), 5u);
    EXPECT_EQ(d.Triples[0], (TTriple{HpglPenDown, 2147483000, -2147483000}));
    EXPECT_EQ(d.Triples[1], (TTriple{HpglPenDown, -2147483000, 2147483000}));
    EXPECT_EQ(d.Triples[2], (TTriple{HpglPenRecord, 2147483647, 0}));
    EXPECT_EQ(d.Triples[3], (TTriple{HpglPenRecord, -2147483647 - 1, 0}));
    EXPECT_EQ(d.Triples[4], (TTriple{HpglPenDown, -2147482000, 2147482000}));
}

// Polyline-encoded data read character by character as the format defines it: the triples and the last
// point a decoder must give. 8-bit mode: digits of 6 bits from 63, terminators from 191; 7-bit mode:
// digits of 5 bits from 63, terminators from 95.
struct TPeModel {
    std::vector<TTriple> Triples;
    int64_t X = 0, Y = 0;
    int32_t Bits = 6;
    uint32_t T0 = 191;

    static int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
    void Read(const std::string& data) {
        uint64_t low = 0;
        int32_t digits = 0, kind = HpglPenDown;
        bool up = false, abs = false, pen = false, haveX = false;
        int64_t px = 0;
        for (const unsigned char c : data) {
            if (c >= 63 && c < 63u + (1u << Bits)) {
                if (digits < 9)
                    low += uint64_t(c - 63) << (Bits * digits++);
            } else if (c >= T0 && c < T0 + (1u << Bits)) {
                const uint64_t v = low + (uint64_t(c - T0) << (Bits * digits));
                const int64_t m = int64_t(std::min<uint64_t>(v >> 1, uint64_t(1) << 40)) * 1000;
                const int64_t value = v & 1 ? -m : m;
                kind = up ? HpglPenUp : kind;
                if (pen) {
                    Triples.push_back({HpglPenRecord, Clamp(value), 0});
                } else if (!haveX) {
                    px = value, haveX = true;
                } else {
                    X = Clamp(abs ? px : px + X), Y = Clamp(abs ? value : value + Y);
                    Triples.push_back({kind, int32_t(X), int32_t(Y)});
                    kind = HpglPenDown, abs = false, haveX = false;
                }
                low = 0, digits = 0, up = pen = false;
            } else if (c == '<') {
                up = true;
            } else if (c == '=') {
                abs = true;
            } else if (c == ':') {
                pen = true;
            }
        }
    }
};

TEST(HpglObj, PolylineEncodedDataOfAnyShape) {
    // Marks, stray bytes and long numbers anywhere, against a model of the encoding, in both modes.
    const char stray[] = {'<', '=', ':', '\n', '0', ' ', char(130), char(255)};
    for (const bool bits8 : {true, false}) {
        std::mt19937 rnd(11);
        TPeModel mode;
        mode.Bits = bits8 ? 6 : 5;
        mode.T0 = bits8 ? 191 : 95;
        const uint32_t base = 1u << mode.Bits;
        for (int32_t k = 0; k < 300; ++k) {
            std::string data = bits8 ? "" : "7";
            const int32_t strays = int32_t(rnd() % 4);
            for (int32_t i = 0, n = int32_t(rnd() % 700); i < n; ++i) {
                const uint32_t r = rnd() % 100;
                data += r < uint32_t(2 * strays)       ? stray[rnd() % sizeof stray]
                        : r < (k % 7 == 0 ? 85u : 40u) ? char(63 + rnd() % base)
                        : r < 48                       ? '<'
                                                       : char(mode.T0 + rnd() % base);
            }
            TPeModel model = mode;
            model.X = model.Y = 5000;
            model.Read(data);
            const TDecoded d = Decode("PA5,5;PE" + data + ";PU;");
            ASSERT_EQ(d.Triples, model.Triples) << bits8 << " " << k;
            EXPECT_EQ(d.Obj->CurPos, (TLPoint{int32_t(model.X), int32_t(model.Y)})) << bits8 << " " << k;
        }
    }
    // Pairs of two lone terminators: in 7-bit mode, and after fraction bits of 0 bring the plain scale back.
    TDecoded d = Decode("PE7=acca;PE>\xBF\xC1\xC3\xC3\xC1;");
    EXPECT_EQ(d.Triples, (std::vector<TTriple>{{HpglPenDown, 1000, 2000},
                                               {HpglPenDown, 3000, 3000},
                                               {HpglPenDown, 4000, 5000},
                                               {HpglPenDown, 6000, 6000}}));
}

TEST(HpglObj, EndOfFileMessages) {
    struct TCase {
        const char* Input;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"IN;PG;", {}},
        {"IN;PU;", {"Except: PU"}},
        {"IN;PA1,2;\r\n", {"Except: PA1,2"}},
        {"PE<=??", {"Chyba načítání polylinie na pozici 6", "Except: PE<=??"}},
        // A switch that matches neither form collects to the end.
        {"%1BIN;PG;", {"Except: %1BIN;PG;"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Decode(c.Input).Messages, c.Messages) << c.Input;

    // The escape and the language switches.
    TDecoded d = Decode("\x1b%-1BIN;PG;");
    EXPECT_TRUE(d.Obj->Hpgl2);
    EXPECT_EQ(d.Stored, (std::vector<std::string>{"IN 0"}));
    d = Decode("\x1b%0BPA1,1;PG;");
    EXPECT_EQ(d.Stored, (std::vector<std::string>{"PA 1000 1000"}));
    EXPECT_TRUE(d.Messages.empty());
}

TEST(HpglObj, RefusesMissingFileAndLeavesNoTemporaryFiles) {
    TTempFolder t;
    EXPECT_ANY_THROW(THpglObj(t.Folder + "/none.plt"));
    EXPECT_EQ(t.TempFiles(), 0u);
    {
        TDecoded d = Decode("PE<=\xC5\xC7\xC3\xC1;PG;");
        EXPECT_GT(t.TempFiles(), 0u);
    }
    EXPECT_EQ(t.TempFiles(), 0u) << "the stream goes with the decoder";
}

TEST(HpglObj, LineStyles) {
    StylesCtx().Reset();
    const TDecoded d = Decode("PG;");
    EXPECT_EQ(d.Obj->PenStyle(0), 0);
    EXPECT_EQ(d.Obj->PenStyle(9), 0);
    EXPECT_EQ(d.Obj->PenStyle(-9), 0);
    const TStylCary* s = StylCary(d.Obj->PenStyle(-4));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Pocet, 4);
    EXPECT_FLOAT_EQ(s->Prvky[2], 5.2f);
    s = StylCary(d.Obj->PenStyle(8));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Pocet, 8);
    EXPECT_FLOAT_EQ(s->Prvky[7], 10.0f);
    EXPECT_EQ(Decode("PG;").Obj->PenStyle(8), d.Obj->PenStyle(8)) << "a second plot reuses the styles";
}

TEST(HpglObj, OutsidePlots) {
    struct TCase {
        const char* Name;
        int32_t Count;
        std::map<std::string, int32_t> Kinds; // a few of the instructions
        int64_t Down, Up, PenRecords;
        TLRect Extent;
    };
    const TCase cases[] = {
        {"BF_ISO.plt", 405, {{"IN", 1}, {"PA", 1}, {"PE", 142}, {"PW", 4}, {"PM", 135}, {"FT", 61}, {"FP", 61}},
         28570, 27102, 162, {0, 0, 33633000, 23754000}},
        {"HSG_ISO.plt", 1275, {}, 8007, 5980, 32, {0, 0, 59992000, 33634000}},
        {"PLOTFILE.plt", 829, {{"CI", 1}}, 4444, 953, 7, {0, 0, 23753000, 16794000}},
    };
    for (const TCase& c : cases) {
        const std::string file = OutsidePlot(c.Name);
        if (file.empty())
            GTEST_SKIP() << "no outside test data";
        TDecoded d = DecodeFile(file);
        EXPECT_EQ(d.Obj->FCount, c.Count) << c.Name;
        EXPECT_EQ(static_cast<int32_t>(d.Stored.size()), c.Count) << c.Name;
        for (const auto& [k, n] : c.Kinds)
            EXPECT_EQ(d.Kinds[k], n) << c.Name << " " << k;
        int64_t down = 0, up = 0, pens = 0;
        for (const TTriple& t : d.Triples)
            (t.Kind == HpglPenDown ? down : t.Kind == HpglPenUp ? up : pens)++;
        EXPECT_EQ(down, c.Down) << c.Name;
        EXPECT_EQ(up, c.Up) << c.Name;
        EXPECT_EQ(pens, c.PenRecords) << c.Name;
        const TLRect& l = d.Obj->LimL;
        EXPECT_EQ((std::vector<int32_t>{l.X1, l.Y1, l.X2, l.Y2}),
                  (std::vector<int32_t>{c.Extent.X1, c.Extent.Y1, c.Extent.X2, c.Extent.Y2}))
            << c.Name;
        EXPECT_TRUE(d.Messages.empty()) << c.Name;
        EXPECT_FALSE(d.Obj->Hpgl2) << c.Name;
        if (std::string(c.Name) == "BF_ISO.plt") {
            EXPECT_EQ(d.Obj->MapColor[0], platform::MakeColor(0, 0, 0));
            EXPECT_EQ(d.Obj->MapColor[1], platform::MakeColor(171, 171, 171));
            EXPECT_EQ(d.Obj->MapColor[2], platform::MakeColor(255, 0, 0));
            EXPECT_EQ(d.Obj->MapColor[3], ActiveColorTable()[3]) << "PC0,... changes no entry of the table";
            EXPECT_EQ(d.Obj->Pen0Color, platform::MakeColor(235, 235, 235));
        }
        if (std::string(c.Name) == "PLOTFILE.plt") {
            EXPECT_NE(std::find(d.Stored.begin(), d.Stored.end(), "CI 2785000 2000"), d.Stored.end());
        }
    }
}

// A plot decoded in pieces on one worker thread or two, with pieces so small that cuts fall everywhere
// (also inside labels and coded data, where they are no starts of instructions), gives the stream byte for
// byte and all the plot's findings as decoded whole. How the pieces went, by piece size and workers, is added
// to counts.
using TCountsBySize = std::map<std::pair<int64_t, int32_t>, THpglPieceCounts>;
constexpr int32_t PieceWorkers[] = {1, 2};
void ExpectSameAsWhole(const std::string& file, const std::string& whatFile, TCountsBySize& counts,
                       std::initializer_list<int64_t> pieces = {1, 64, 4096}) {
    HpglCtx().Reset();
    TDecoded whole = DecodeFile(file, std::numeric_limits<int64_t>::max());
    const uint8_t term = HpglCtx().LabelTerm;
    const std::string stream = whole.Obj->Stream();
    for (const int64_t piece : pieces) {
        for (const int32_t workers : PieceWorkers) {
            const std::string what = whatFile + ", pieces of " + std::to_string(piece) + " on " +
                                     std::to_string(workers) + " workers";
            HpglCtx().Reset();
            TDecoded d = DecodeFile(file, piece, workers);
            THpglPieceCounts& c = counts[{piece, workers}];
            c.Taken += d.Obj->PieceCounts.Taken;
            c.Again += d.Obj->PieceCounts.Again;
            c.Unheld += d.Obj->PieceCounts.Unheld;
            const THpglObj &a = *whole.Obj, &b = *d.Obj;
            ASSERT_EQ(d.Obj->Stream(), stream) << what;
            EXPECT_EQ(b.FCount, a.FCount) << what;
            EXPECT_EQ(b.StreamWords(), a.StreamWords()) << what;
            EXPECT_EQ((std::vector<int32_t>{b.LimL.X1, b.LimL.Y1, b.LimL.X2, b.LimL.Y2}),
                      (std::vector<int32_t>{a.LimL.X1, a.LimL.Y1, a.LimL.X2, a.LimL.Y2}))
                << what;
            EXPECT_EQ((std::vector<int32_t>{b.MaxIW.X1, b.MaxIW.Y1, b.MaxIW.X2, b.MaxIW.Y2, b.JeIW}),
                      (std::vector<int32_t>{a.MaxIW.X1, a.MaxIW.Y1, a.MaxIW.X2, a.MaxIW.Y2, a.JeIW}))
                << what;
            EXPECT_EQ(b.CurPos, a.CurPos) << what;
            EXPECT_TRUE(b.MapColor == a.MapColor) << what;
            EXPECT_EQ(b.Pen0Color, a.Pen0Color) << what;
            EXPECT_EQ(b.Pens, a.Pens) << what;
            EXPECT_EQ(b.Hpgl2, a.Hpgl2) << what;
            EXPECT_EQ(HpglCtx().LabelTerm, term) << what;
            EXPECT_EQ(d.Messages, whole.Messages) << what;
            EXPECT_EQ(d.Captions, whole.Captions) << what;
        }
    }
    HpglCtx().Reset();
}

// One instruction of a random plot: every kind the decoder keeps state for, relative and absolute
// positions, coded polylines starting either way, labels with other terminators, ended by ";", by the next
// mnemonic or by line ends.
std::string RandomInstruction(std::mt19937& rnd) {
    const auto num = [&](int32_t range) {
        return std::to_string(int32_t(rnd() % uint32_t(2 * range)) - range);
    };
    const auto pe = [&] {
        std::string s = rnd() % 2 ? "<=" : "";
        for (int32_t i = 0, n = 2 + int32_t(rnd() % 20); i < n; ++i)
            s += char(rnd() % 5 == 0 ? '<' : 63 + rnd() % 64), s += char(191 + rnd() % 64);
        return s;
    };
    switch (rnd() % 16) {
    case 0: return "PA" + num(9000) + "," + num(9000);
    case 1: return "PR" + num(300) + "," + num(300);
    case 2: return "PD" + num(300) + "," + num(300) + "," + num(300) + "," + num(300);
    case 3: return "PU";
    case 4: return "PW0." + std::to_string(rnd() % 3 + 1);
    case 5: return rnd() % 2 ? "LT99" : "LT" + std::to_string(rnd() % 6);
    case 6: return "NP" + std::to_string(rnd() % 5 + 2);
    case 7: return "SP" + std::to_string(rnd() % 9);
    case 8: return rnd() % 2 ? "DT#" : "DT\x03";
    case 9: return "LBPA1,2;PE<=x\x03#";
    case 10: return "CI" + num(500);
    case 11: return "ER" + num(400) + "," + num(400);
    case 12: return "PC" + std::to_string(rnd() % 4) + ",10,20," + std::to_string(rnd() % 256);
    case 13: return "IW0,0," + num(9000) + "," + num(9000);
    default: return "PE" + pe();
    }
}

TEST(HpglObj, PiecesDecodeAsTheWhole) {
    TCountsBySize counts;
    for (const char* name : {"BF_ISO.plt", "HSG_ISO.plt", "PLOTFILE.plt"})
        if (const std::string file = OutsidePlot(name); !file.empty())
            ExpectSameAsWhole(file, name, counts);
    TTempFolder t;
    std::mt19937 rnd(5489);
    const char* const ends[] = {";", "", ";\r\n", "\n"};
    for (int32_t k = 0; k < 30; ++k) {
        std::string plot = "IN;";
        for (int32_t i = 0, n = 50 + int32_t(rnd() % 300); i < n; ++i)
            plot += RandomInstruction(rnd) + ends[rnd() % 4];
        if (k % 5 != 4)
            plot += "PG;";
        const std::string file = t.Folder + "/random.plt";
        platform::WriteFileAtomic(file, plot);
        ExpectSameAsWhole(file, "random " + std::to_string(k), counts);
    }
    // Both ways of a piece happen: taken as the workers decoded it, and decoded again.
    for (const int64_t piece : {1, 64})
        for (const int32_t workers : PieceWorkers) {
            EXPECT_GT((counts[{piece, workers}].Taken), 0) << "pieces of " << piece << " on " << workers;
            EXPECT_GT((counts[{piece, workers}].Again), 0) << "pieces of " << piece << " on " << workers;
        }
    // A piece size of none or less is one byte.
    const std::string small = "PA1,1;PR2,2;PA3,3;PG;";
    for (const int64_t piece : {0, -5})
        EXPECT_EQ(Decode(small, piece).Stored, Decode(small).Stored) << piece;
}

// A stretch of relative drawing has no place to cut: the piece over it is too long to hold and is
// decoded on the calling thread, between pieces the workers decoded.
TEST(HpglObj, APieceTooLongToHoldIsDecodedAlone) {
    std::string plot = "IN;SP1;";
    for (int32_t i = 0; i < 12000; ++i)
        plot += "PA" + std::to_string(i % 997) + ",5;";
    plot += "PD;";
    for (int32_t i = 0; i < 40000; ++i)
        plot += i % 7 ? "PR3,-2;" : "PR-9,4;";
    for (int32_t i = 0; i < 12000; ++i)
        plot += "PA7," + std::to_string(i % 991) + ";";
    TTempFolder t;
    const std::string file = t.Folder + "/stretch.plt";
    platform::WriteFileAtomic(file, plot);
    TCountsBySize counts;
    ExpectSameAsWhole(file, "stretch", counts, {4096});
    for (const int32_t workers : PieceWorkers) {
        EXPECT_GT((counts[{4096, workers}].Unheld), 0) << workers;
        EXPECT_GT((counts[{4096, workers}].Taken), 0) << workers;
    }
}

// A worker's large coded polyline shows its caption when its piece is taken.
TEST(HpglObj, APieceShowsTheCaptionsOfItsPolyline) {
    // Cut past 128 KB and at the first PA past the polyline, which lies inside the piece between.
    std::string plot = "IN;";
    while (plot.size() < 140000)
        plot += "PA1,1;";
    plot += "PE=";
    for (int32_t i = 0; i < 90000; ++i)
        plot += "\xC5\xC7";
    plot += ";";
    while (plot.size() < 420000)
        plot += "PA2,2;";
    TTempFolder t;
    const std::string file = t.Folder + "/polyline.plt";
    platform::WriteFileAtomic(file, plot);
    TCountsBySize counts;
    ExpectSameAsWhole(file, "polyline", counts, {128 << 10});
    for (const int32_t workers : PieceWorkers)
        EXPECT_GT((counts[{128 << 10, workers}].Taken), 0) << workers;
    EXPECT_EQ(DecodeFile(file, std::numeric_limits<int64_t>::max()).Captions,
              (std::vector<std::string>{"Dekoduji ... 1 MB", ""}));
}

TEST(HpglObj, ColourTableSwitch) {
    const TColorTable256* before = PaletteCtx().ActiveTable;
    {
        TDecoded d = Decode("PC1,9,8,7;PG;");
        EXPECT_EQ(d.Obj->SetColPal(), &d.Obj->MapColor);
        EXPECT_EQ(&ActiveColorTable(), &d.Obj->MapColor);
        d.Obj->RestoreColPal();
        EXPECT_EQ(PaletteCtx().ActiveTable, before);
        d.Obj->SetColPal();
    }
    EXPECT_EQ(PaletteCtx().ActiveTable, before) << "a freed decoder leaves no table of its own behind";
}

} // namespace
