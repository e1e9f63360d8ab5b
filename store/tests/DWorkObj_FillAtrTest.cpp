/*
 * Checks the fill attributes kept for each element of a drawing, the legend built from them, and
 * the file that stores both. Attributes are addressed by element numbers from 1, and the array
 * must be sized from the drawing's element count before they are set. CreatePopFill derives the
 * legend from the current attributes, so it has to be called again after a change, and it takes
 * known names over from the legend before it. Loading and copying are accepted only for a matching
 * element count; a refused file leaves attributes, legend and file name as they were.
 */
#include "store/tests/ReposFixture.h"

#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "store/DWorkObj_FillAtr.h"
#include "store/tests/TestRepos.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

class FillAtrTest : public ReposTest {
protected:
    // The fills of a drawing of n elements, sized.
    std::unique_ptr<TFillAtrObj> Fills(TTestRepos& r, int32_t n) {
        // The count is set before SetSize reads it. The object keeps its link to r, so changing
        // r.FCount later and calling SetSize again resizes the array; r therefore has to live as
        // long as the fills.
        r.FCount = n;
        auto f = std::make_unique<TFillAtrObj>(r);
        f->SetSize();
        return f;
    }
    static std::vector<std::string> Names(TFillAtrObj& f) {
        std::vector<std::string> n;
        for (int32_t i = 0; i < f.PopFill().Count(); ++i)
            n.push_back(f.PopFillRec(i).Name.Str());
        return n;
    }
    TTestRepos R;
};

TEST_F(FillAtrTest, ElementNumbersRunFromOneToTheElementCount) {
    auto f = Fills(R, 5);
    ASSERT_EQ(f->AtrCount(), 5);
    // The highest number is the telling case: element 5 of 5 must land in record 4, and numbers 0
    // and 6 must reach no record.
    f->SetFillAtrRec(5, {0x01, 7, 3});
    EXPECT_EQ(f->GetFillStat(5), 0x01) << "the last element carries a fill";
    EXPECT_EQ(f->GetFillAtrRec(5).fCol, 7);
    EXPECT_EQ(uint16_t(f->FillAtr()[4].fStyl), 3) << "element 5 is record 4";
    EXPECT_EQ(f->GetFillStat(0), 0);
    EXPECT_EQ(f->GetFillStat(6), 0);
    EXPECT_EQ(f->GetFillAtrRec(-1).fCol, 0);
    const auto before = f->FillAtr();
    f->SetFillAtrRec(6, {0x01, 9, 9});
    f->SetFillAtrRec(0, {0x01, 9, 9});
    f->ClearFlagI(6, 0xFF);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), f->FillAtr().begin(), [](auto& a, auto& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    })) << "outside the drawing nothing changes";
    f->ClearFlagI(5, 0x01);
    EXPECT_EQ(f->GetFillStat(5), 0);

    f->SetFillAtrRec(5, {0x01, 7, 3});
    // Calling SetSize again is harmless while the count is unchanged. Any other count, even a
    // larger one, discards the old attributes.
    f->SetSize();
    EXPECT_EQ(f->GetFillStat(5), 0x01) << "an array of the drawing's size keeps its attributes";
    R.FCount = 6;
    f->SetSize();
    EXPECT_EQ(f->AtrCount(), 6);
    EXPECT_EQ(f->GetFillStat(5), 0) << "another element count starts over";
    R.FCount = 0;
    f->SetSize();
    EXPECT_EQ(f->AtrCount(), 0);
}

TEST_F(FillAtrTest, TheFillFileHasItsHeaderRecordsAndLegendBlock) {
    auto f = Fills(R, 3);
    // The pattern 0x0102 has two different bytes, so the low byte first shows in the file as 1, 5,
    // 2, 1.
    f->SetFillAtrRec(1, {0x01, 5, 0x0102});
    f->SetFillAtrRec(3, {0x01, 5, 0x0102});
    // Status 0 keeps element 2 out of the legend, but its record is still written, colour 6
    // included.
    f->SetFillAtrRec(2, {0x00, 6, 0});
    f->CreatePopFill();
    ASSERT_EQ(f->PopFill().Count(), 1);
    // The file's time stamp cannot be known in advance, so it is enclosed between two readings of
    // the clock.
    const double before = NowDT();
    f->SaveToFile(Path("a.fio"));
    const double after = NowDT();
    EXPECT_EQ(f->FName(), Path("a.fio"));

    const TBuf b = ReadAllBytes(Path("a.fio"));
    // A header of 512 bytes, three records of 4, the legend block's head of 16 and one legend
    // entry of 40: 580 bytes. The element count stands at offset 16, the legend count at 20.
    ASSERT_EQ(b.size(), 512u + 3 * 4 + 16 + 40);
    EXPECT_EQ(TBuf(b.begin(), b.begin() + 8), (TBuf{0xFA, 0xFA, 0xFA, 0xFA, 1, 0, 0, 0}));
    double time;
    std::memcpy(&time, b.data() + 8, 8);
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    EXPECT_EQ(I32At(b, 16), 3);
    EXPECT_EQ(I32At(b, 20), 1);
    EXPECT_TRUE(std::all_of(b.begin() + 24, b.begin() + 512, [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(TBuf(b.begin() + 512, b.begin() + 524), (TBuf{1, 5, 2, 1, 0, 6, 0, 0, 1, 5, 2, 1}));
    EXPECT_EQ(TBuf(b.begin() + 524, b.begin() + 540),
              (TBuf{0x1A, 0xBC, 0x00, 0x03, 0x28, 0, 0, 0, 0x00, 0x20, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(TBuf(b.begin() + 540, b.begin() + 548), (TBuf{1, 5, 2, 1, 0, 0, 0, 0}))
        << "no address in the file";
    EXPECT_EQ(b[548], 11) << "the name's length";
    EXPECT_EQ(std::string(b.begin() + 549, b.begin() + 560), "Nepopsan\xFD_1");

    // Read back, the name kept; a legend in the old signature is accepted too.
    f->SetFillAtrRec(3, {});
    ASSERT_TRUE(f->LoadFromFile(Path("a.fio")));
    EXPECT_EQ(f->GetFillStat(3), 0x01);
    EXPECT_EQ(Names(*f), std::vector<std::string>{"Nepopsan\xFD_1"});
    EXPECT_EQ(f->PopFillList(0), (std::vector<int32_t>{1, 3}));
    TBuf old = b;
    old[527] = 0x01;
    // Position 9 of the name is the underscore after nine letters. Changing it in the file shows
    // that names are taken from the block and not numbered anew.
    old[548 + 1 + 9] = 'X';
    WriteAllBytes(Path("old.fio"), old);
    ASSERT_TRUE(f->LoadFromFile(Path("old.fio")));
    EXPECT_EQ(Names(*f), std::vector<std::string>{"Nepopsan\xFD"
                                                  "X1"});
    EXPECT_EQ(f->FName(), Path("old.fio"));

    // Without an array only the header is written, its legend count as it is.
    TTestRepos empty;
    auto none = Fills(empty, 0);
    none->SaveToFile(Path("none.fio"));
    EXPECT_EQ(ReadAllBytes(Path("none.fio")).size(), 512u);
}

TEST_F(FillAtrTest, AFileOfAnotherKindOrSizeIsRefusedAndChangesNothing) {
    auto big = Fills(R, 1000);
    big->SetFillAtrRec(1000, {0x01, 4, 0});
    big->SaveToFile(Path("k.fio"));

    TTestRepos other;
    auto f = Fills(other, 1001);
    f->SetFillAtrRec(1, {0x01, 8, 0});
    f->CreatePopFill();
    const auto check = [&](const char* what) {
        EXPECT_EQ(f->AtrCount(), 1001) << what;
        EXPECT_EQ(f->GetFillAtrRec(1).fCol, 8) << what;
        EXPECT_EQ(f->PopFill().Count(), 1) << what;
        EXPECT_EQ(f->FName(), "") << what;
    };
    EXPECT_FALSE(f->LoadFromFile(Path("k.fio")));
    check("1000 elements into 1001");

    TBuf b = ReadAllBytes(Path("k.fio"));
    b[0] = 0xFB;
    WriteAllBytes(Path("sig.fio"), b);
    // With the count now matching the file, the signature is the only reason left for a refusal.
    // Resizing has cleared the attributes, so the colour to watch is set again.
    other.FCount = 1000;
    f->SetSize();
    f->SetFillAtrRec(1, {0x01, 8, 0});
    EXPECT_FALSE(f->LoadFromFile(Path("sig.fio")));
    EXPECT_EQ(f->GetFillAtrRec(1).fCol, 8) << "another signature";

    b[0] = 0xFA;
    // The records would need 512 + 4000 bytes. A file that ends inside them throws, as does a
    // missing one, instead of returning false; the colour 8 must survive that too.
    b.resize(600);
    WriteAllBytes(Path("short.fio"), b);
    EXPECT_ANY_THROW(f->LoadFromFile(Path("short.fio")));
    EXPECT_EQ(f->GetFillAtrRec(1).fCol, 8) << "a short file";
    EXPECT_ANY_THROW(f->LoadFromFile(Path("missing.fio")));

    // A header that counts no elements, even for a drawing without elements.
    TTestRepos none;
    // Here the file's count equals the drawing's, 0 and 0, and the file is still refused.
    Fills(none, 0)->SaveToFile(Path("zero.fio"));
    EXPECT_FALSE(Fills(none, 0)->LoadFromFile(Path("zero.fio")));
    b = ReadAllBytes(Path("k.fio"));
    PutI32(b, 16, 0);
    WriteAllBytes(Path("count0.fio"), b);
    EXPECT_FALSE(f->LoadFromFile(Path("count0.fio")));
    EXPECT_EQ(f->GetFillAtrRec(1).fCol, 8) << "a count of 0";

    // The legend the header counts: not below 0, there, and of that many records.
    big->CreatePopFill();
    big->SaveToFile(Path("leg.fio"));
    const TBuf legend = ReadAllBytes(Path("leg.fio"));
    struct Case {
        const char* what;
        int32_t count;
        size_t cut; // the file's length, 0: whole
    };
    const Case refused[] = {
        {"a count below 0", -1, 0}, {"a count over the block's", 2, 0}, {"the block missing", 1, 512 + 4000}};
    for (const Case& c : refused) {
        b = legend;
        PutI32(b, 20, c.count);
        if (c.cut)
            b.resize(c.cut);
        WriteAllBytes(Path("m.fio"), b);
        EXPECT_FALSE(f->LoadFromFile(Path("m.fio"))) << c.what;
        EXPECT_EQ(f->GetFillAtrRec(1).fCol, 8) << c.what;
        // The file fills element 1000, so a load that stored the records before checking the
        // legend would show here.
        EXPECT_EQ(f->GetFillStat(1000), 0) << c.what;
    }
    // The same file without edits loads, so each refusal above was due to the one value changed.
    ASSERT_TRUE(f->LoadFromFile(Path("leg.fio")));
    EXPECT_EQ(f->PopFill().Count(), 1);

    ASSERT_TRUE(f->LoadFromFile(Path("k.fio")));
    EXPECT_EQ(f->GetFillStat(1000), 0x01);
    EXPECT_EQ(f->GetFillAtrRec(1).fCol, 0);
}

TEST_F(FillAtrTest, TheLegendGroupsFilledElementsAndKeepsKnownNames) {
    auto f = Fills(R, 6);
    f->SetFillAtrRec(1, {0x01, 3, 0});
    f->SetFillAtrRec(2, {0x05, 3, 0});
    f->SetFillAtrRec(3, {0x01, 3, 0});
    f->SetFillAtrRec(4, {0x00, 3, 0}); // no fill of its own: in no group
    // Status 0x02 lacks bit 0x01, and it is that bit which puts an element into the legend;
    // element 5 is in no group despite its colour 9.
    f->SetFillAtrRec(5, {0x02, 9, 0});
    f->SetFillAtrRec(6, {0x01, 2, 1});
    f->CreatePopFill();
    // In attribute order: (01 02 01 00), (01 03 ..), (05 03 ..).
    EXPECT_EQ(Names(*f), (std::vector<std::string>{"Nepopsan\xFD_1", "Nepopsan\xFD_2", "Nepopsan\xFD_3"}));
    EXPECT_EQ(f->PopFillList(0), std::vector<int32_t>{6});
    EXPECT_EQ(f->PopFillList(1), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(f->PopFillList(2), std::vector<int32_t>{2});

    // The numbering starts again; only names the old legend lacks are numbered.
    auto named = static_cast<TPopFillRec*>(f->PopFill().GetRecPtr(1));
    // The letters d and a are written as escapes because they are hex digits and would otherwise
    // be read as part of \\xF9.
    named->Name.Assign("Orn\xE1 p\xF9\x64\x61");
    static_cast<TPopFillRec*>(f->PopFill().GetRecPtr(2))->Name.Assign("Jin\xE1");
    // The group (01 02) disappears and (01 04) takes its place between the two named ones. It gets
    // number 1, since kept names use up no numbers.
    f->SetFillAtrRec(6, {0x01, 4, 1});
    f->CreatePopFill();
    EXPECT_EQ(Names(*f), (std::vector<std::string>{"Orn\xE1 p\xF9\x64\x61", "Nepopsan\xFD_1", "Jin\xE1"}));

    // Same colour and pattern, one with bit 2: two groups, both named from the loose match.
    TTestRepos two;
    auto g = Fills(two, 2);
    g->SetFillAtrRec(1, {0x01, 3, 0});
    g->CreatePopFill();
    static_cast<TPopFillRec*>(g->PopFill().GetRecPtr(0))->Name.Assign("Les");
    // Element 2 has no exact match in the old legend, so it takes the name of the entry with its
    // colour and pattern. Above, (05 03) kept its own name because an exact match goes first.
    g->SetFillAtrRec(2, {0x05, 3, 0});
    g->CreatePopFill();
    EXPECT_EQ(Names(*g), (std::vector<std::string>{"Les", "Les"}));

    // Clear keeps colour and pattern: SetFlag(1) fills every element again with its old colour.
    f->Clear();
    f->CreatePopFill();
    EXPECT_EQ(f->PopFill().Count(), 0);
    // Element 4 never had a fill, yet it gets one now: the flag goes to every record, whatever its
    // status was before.
    f->SetFlag(0x01);
    EXPECT_EQ(f->GetFillAtrRec(5).fCol, 9);
    EXPECT_EQ(f->GetFillStat(4), 0x01);
    f->ClearFlag(0x01);
    EXPECT_EQ(f->GetFillStat(2), 0);
}

TEST_F(FillAtrTest, CopyTakesTheRecordsOfADrawingOfTheSameSize) {
    auto f = Fills(R, 3);
    f->SetFillAtrRec(2, {0x01, 6, 0});
    f->CreatePopFill();
    f->SaveToFile(Path("c.fio"));

    TTestRepos same;
    auto g = Fills(same, 3);
    // A fill the source does not have, to show that copying replaces the records and does not
    // merge them.
    g->SetFillAtrRec(1, {0x01, 1, 0});
    g->CopyFrom(f.get());
    EXPECT_EQ(g->GetFillStat(1), 0);
    EXPECT_EQ(g->GetFillAtrRec(2).fCol, 6);
    EXPECT_EQ(g->FName(), Path("c.fio"));
    ASSERT_EQ(g->PopFill().Count(), 1);
    EXPECT_EQ(g->PopFillList(0), std::vector<int32_t>{2});

    TTestRepos bigger;
    auto h = Fills(bigger, 4);
    // Three elements against four: neither attributes nor file name are taken, and the array keeps
    // its size. A null source is accepted as well and leaves the legend empty.
    h->CopyFrom(f.get());
    EXPECT_EQ(h->AtrCount(), 4);
    EXPECT_EQ(h->GetFillStat(2), 0);
    EXPECT_EQ(h->FName(), "");
    h->CopyFrom(nullptr);
    EXPECT_EQ(h->PopFill().Count(), 0);
}

} // namespace
