#include "store/tests/ReposFixture.h"

#include "store/PogToDgn.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

TPogToDgnRec Row(uint16_t index, uint8_t typ, uint8_t lvl, uint8_t penC, uint16_t penS, uint8_t penW, uint16_t fn = 0,
                 uint16_t znb = 0) {
    TPogToDgnRec r;
    r.Index = index;
    r.Fea.Typ = typ;
    r.Fea.Lvl = lvl;
    r.Fea.dh.PenC = penC;
    r.Fea.dh.PenS = penS;
    r.Fea.dh.PenW = penW;
    r.Fea.fn = fn;
    r.Fea.Znb = znb;
    r.Zapnuto = 1;
    return r;
}

TPogToDgnRec WithDgn(TPogToDgnRec r, uint8_t lvl, uint8_t col, uint8_t tl, int16_t styl, uint8_t fnt,
                     const char* cell = "") {
    r.LvlDgn = lvl;
    r.ColDgn = col;
    r.TlDgn = tl;
    r.StylDgn = styl;
    r.FntDgn = fnt;
    r.Bunka.Assign(cell);
    return r;
}

TBuf Bytes(TPogToDgn& t, int32_t i) {
    const auto* p = static_cast<const uint8_t*>(t.DFM.GetRecPtr(i));
    return TBuf(p, p + sizeof(TPogToDgnRec));
}

TPogToDgnRec RowAt(TPogToDgn& t, int32_t i) {
    TPogToDgnRec r;
    std::memcpy(&r, t.DFM.GetRecPtr(i), sizeof r);
    return r;
}

class PogToDgnTest : public ReposTest {};

TEST_F(PogToDgnTest, RowsAreWrittenOnePerLineAndReadBackWithinTheDesignFilesRanges) {
    TPogToDgn t;
    const TPogToDgnRec example = WithDgn(Row(1, 2, 5, 3, 0, 1), 10, 3, 1, -2, 0);
    t.DFM.AppendRecord(&example);
    const TPogToDgnRec text = WithDgn(Row(2, 6, 200, 255, 0x8001, 9, 3, 0), 63, 254, 31, 32767, 127, "BUNKA1");
    t.DFM.AppendRecord(&text);
    const TPogToDgnRec symbol = WithDgn(Row(3, 1, 5, 3, 0, 1, 0, 65535), 1, 0, 0, -32768, 0, "Z\x8A");
    t.DFM.AppendRecord(&symbol);
    ASSERT_EQ(t.DFM.Count(), 3);
    t.SaveToTxt(Path("a.pof"));

    EXPECT_EQ(TTestDir::Read(Path("a.pof")), "T;3;1;5;3;0;1;0;65535;1;0;0;-32768;0;Z\x8A\r\n"
                                             "T;1;2;5;3;0;1;0;0;10;3;1;-2;0;\r\n"
                                             "T;2;6;200;255;32769;9;3;0;63;254;31;32767;127;BUNKA1\r\n")
        << "in appearance order: Typ first";

    // Read back held to what a design file takes: the styles within 0 to 7.
    std::vector<TBuf> saved;
    for (const TPogToDgnRec& r : {WithDgn(symbol, 1, 0, 0, 0, 0, "Z\x8A"), WithDgn(example, 10, 3, 1, 0, 0),
                                  WithDgn(text, 63, 254, 31, 7, 127, "BUNKA1")})
        saved.emplace_back(reinterpret_cast<const uint8_t*>(&r),
                           reinterpret_cast<const uint8_t*>(&r) + sizeof r);
    TPogToDgn back;
    for (const TPogToDgnRec& r : {example, text, symbol}) {
        const TPogToDgnRec bare = WithDgn(r, 0, 0, 0, 0, 0);
        back.DFM.AppendRecord(&bare);
    }
    back.LoadFromTxt(Path("a.pof"));
    ASSERT_EQ(back.DFM.Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(back, i), saved[size_t(i)]) << i;

    TPogToDgnRec off = example;
    off.Zapnuto = 0;
    TPogToDgn offTable;
    offTable.DFM.AppendRecord(&off);
    offTable.SaveToTxt(Path("off.pof"));
    EXPECT_EQ(TTestDir::Read(Path("off.pof")), "F;1;2;5;3;0;1;0;0;10;3;1;-2;0;\r\n");
    EXPECT_ANY_THROW(t.LoadFromTxt(Path("missing.pof")));
}

TEST_F(PogToDgnTest, ASavedFileGivesOnlyTheDgnPartOfSwitchedOnAppearances) {
    const TPogToDgnRec start = WithDgn(Row(1, 2, 5, 3, 0, 1), 10, 3, 1, -2, 0, "AB");
    struct Case {
        const char* what;
        const char* file;
        TPogToDgnRec want;
    };
    const Case cases[] = {
        {"switched off", "F;1;2;5;3;0;1;0;0;20;4;2;3;1;CC\r\n", start},
        {"only T is on", "t;1;2;5;3;0;1;0;0;20;4;2;3;1;CC\r\n", start},
        {"no cell name", "T;1;2;5;3;0;1;0;0;20;4;2;3;1\r\n", WithDgn(start, 20, 4, 2, 3, 1)},
        {"not a number", "T;1;2;5;3;0;1;0;0;x;4;2;3;1;CC\r\n", start},
        {"too few fields", "T;1;2;5;3;0;1;0;0;20;4;2;-3\r\n", start},
        {"a DGN level its field cannot hold", "T;1;2;5;3;0;1;0;0;300;4;2;3;1;CC\r\n", start},
        {"a negative DGN colour", "T;1;2;5;3;0;1;0;0;20;-1;2;3;1;CC\r\n", start},
        {"a DGN style past 16 bits", "T;1;2;5;3;0;1;0;0;20;4;2;40000;1;CC\r\n", start},
        {"held to a design file's ranges", "T;1;2;5;3;0;1;0;0;0;255;40;-3;1;CC\r\n",
         WithDgn(start, 1, 254, 31, 0, 1, "CC")},
        {"other appearance", "T;1;2;5;4;0;1;0;0;20;4;2;3;1;CC\r\n", start},
        {"the later line wins", "T;1;2;5;3;0;1;0;0;20;4;2;3;1;CC\r\nT;1;2;5;3;0;1;0;0;30;5;6;7;8;DD\r\n",
         WithDgn(start, 30, 5, 6, 7, 8, "DD")},
        {"another row number", "T;9;2;5;3;0;1;0;0;20;4;2;3;1;CC\r\n", WithDgn(start, 20, 4, 2, 3, 1, "CC")},
        {"comments, blanks, spaces and a long cell", "# T;1;2;5;3;0;1;0;0;1;1;1;1;1\r\n\r\n  T ; 1;2;5;3;0;1;0;0; 20;4;2;3;1;ABCDEFGH ;x\r\n",
         WithDgn(start, 20, 4, 2, 3, 1, "ABCDEF")},
    };
    for (const Case& c : cases) {
        TPogToDgn t;
        t.DFM.AppendRecord(&start);
        t.DFM.Post();
        WriteBytes(Path("c.pof"), c.file);
        t.LoadFromTxt(Path("c.pof"));
        ASSERT_EQ(t.DFM.Count(), 1) << c.what;
        EXPECT_EQ(Bytes(t, 0), TBuf(reinterpret_cast<const uint8_t*>(&c.want),
                                    reinterpret_cast<const uint8_t*>(&c.want) + sizeof c.want))
            << c.what;
    }

    // The row's number and state stay: a switched-off row takes the DGN part of an "on" line.
    TPogToDgn t;
    TPogToDgnRec offRow = start;
    offRow.Zapnuto = 0;
    t.DFM.AppendRecord(&offRow);
    WriteBytes(Path("n.pof"), "T;9;2;5;3;0;1;0;0;20;4;2;-3;1;CC\r\n");
    t.LoadFromTxt(Path("n.pof"));
    EXPECT_EQ(RowAt(t, 0).Index, 1);
    EXPECT_EQ(RowAt(t, 0).Zapnuto, 0);
    EXPECT_EQ(RowAt(t, 0).LvlDgn, 20);
}

TEST_F(PogToDgnTest, RowsAreOrderedByAppearanceAndHeldOnce) {
    TPogToDgn t;
    const TPogToDgnRec rows[] = {
        Row(1, 2, 1, 0, 0, 0, 0, 0), Row(2, 1, 9, 0, 0, 0, 0, 0), Row(3, 1, 1, 0, 0, 0, 5, 0),
        Row(4, 1, 1, 0, 0, 0, 1, 7), Row(5, 1, 1, 9, 0, 0, 1, 0), Row(6, 1, 1, 1, 0x8000, 0, 1, 0),
        Row(7, 1, 1, 1, 1, 200, 1, 0), Row(8, 1, 1, 1, 1, 3, 1, 0),
    };
    for (const TPogToDgnRec& r : rows)
        t.DFM.AppendRecord(&r);
    const TPogToDgnRec again = WithDgn(Row(9, 1, 9, 0, 0, 0, 0, 0), 5, 5, 5, 5, 5);
    t.DFM.AppendRecord(&again);
    ASSERT_EQ(t.DFM.Count(), 8) << "one row per appearance";
    std::vector<uint16_t> order;
    for (int32_t i = 0; i < t.DFM.Count(); ++i)
        order.push_back(RowAt(t, i).Index);
    // Typ, Lvl, fn, Znb, PenC, PenS (unsigned), PenW.
    EXPECT_EQ(order, (std::vector<uint16_t>{8, 7, 6, 5, 4, 3, 2, 1}));
}

} // namespace
