/*
 * Exercises an XY index that files object identities by square cell in a block file and finds
 * those near a point. TTestSource supplies a shifted world and a finder, and TTestFinder keeps
 * what a search offers it. Ident builds an entry, Add files it under the cell of its first
 * position, and AllIds reads the content back through the rectangle walk. The byte builders (F64,
 * Zeros, Entry, Block) spell out the stored form for comparison with a written file. Tests that
 * reopen an index let the first object go out of scope before loading its file.
 */
#include "display/GdsHlXY.h"

#include "display/tests/FakeXyzList.h"

#include "foundation/DStream_RecFile.h"
#include "foundation/tests/RecordBytes.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytes;
using tarvo::test::TTempDirGuard;
using tarvo::test::TTestDir;

namespace {

// A finder that keeps every candidate in the order offered; it can refuse one by raising.
class TTestFinder : public TGdsHledFinder {
public:
    // An offer is kept by value, so later offers cannot alter what a test inspects after the
    // search.
    struct TCand {
        TGdsHledSource* Source;
        TBlizObj bl;
        TGdsHledHlRec hl;
    };
    std::vector<TCand> Cands;
    int32_t Clears = 0;
    int32_t Dupls = 0;
    // The default of -1 matches no offer. Clear does not reset Offers, so the number runs on over
    // several searches with one finder.
    int32_t RaiseAt = -1; // the offer with this number (from 0) raises
    int32_t Offers = 0;
    int32_t DuplResult = 0;

    void Clear() override {
        ++Clears;
        Cands.clear();
    }
    int32_t AddBlizObj(TGdsHledSource* Source, const TBlizObj& bl, const TGdsHledHlRec& hl) override {
        // A refused offer is counted too, so one refusal does not repeat: with RaiseAt 1, offer 0
        // is kept, offer 1 raises and offer 2 is kept again.
        if (Offers++ == RaiseAt)
            throw std::runtime_error("refused");
        Cands.push_back({Source, bl, hl});
        return static_cast<int32_t>(Cands.size()) - 1;
    }
    // Removes no candidate. It counts the call and hands back an index the test has set, or -1
    // when nothing was found, so a test can see that a search passes this result on.
    int32_t DuplBlizke() override {
        ++Dupls;
        return Cands.empty() ? -1 : DuplResult;
    }
    int32_t nBlizObj() const override { return static_cast<int32_t>(Cands.size()); }
    // at() raises for an index outside the list; a negative one becomes a huge size_t and raises
    // as well.
    const TGdsHledSource* Source(int32_t Index) const override {
        return Cands.at(static_cast<size_t>(Index)).Source;
    }
    std::vector<int64_t> Ids() const {
        std::vector<int64_t> ids;
        // The braces make a plain copy of the value, so push_back does not bind a reference to a
        // field inside the 54-byte record.
        for (const TCand& c : Cands)
            ids.push_back(int64_t{c.bl.o.Data.IDO4});
        return ids;
    }
};

// A source whose world lies 1000 m east and 2000 m north of its own coordinates.
class TTestSource : public TGdsHledSource {
public:
    TTestFinder Finder;
    bool HasFinder = true;

    // An undefined point passes through unchanged, since shifting it would turn it into something
    // that no longer tests as undefined. (3, 4) becomes (1003, 2004).
    TDPoint DPToRef(const TDPoint& xy) const override {
        return IsUndefDPoint(xy) ? xy : TDPoint{xy.X + 1000, xy.Y + 2000};
    }
    TGdsHledFinder* HledFinder() override { return HasFinder ? &Finder : nullptr; }
};

// Equal arguments give equal identities, which the tests rely on when they build an entry again in
// order to delete it. A nonzero kp makes the second position count in searches. The number bytes
// run from ido to ido + 11 cut to 8 bits, so ids 256 apart share a number and differ in IDO4.
TObjIdent2 Ident(int64_t ido, double x, double y, int8_t kp = 0, TDPoint second = UndefDPoint) {
    TObjIdent2 o;
    o.IDO4 = ido;
    o.P[0] = {x, y};
    o.P[1] = second;
    o.KK.K_O = 8;
    o.KK.K_P = kp;
    TCisloBoduKM cb;
    for (int i = 0; i < 12; ++i)
        cb.Raw[i] = static_cast<uint8_t>(ido + i);
    o.SetCbN(cb);
    return o;
}

// Every entry of the index's whole extent (cells of ±10 km), by identity.
std::vector<int64_t> AllIds(TGdsHledXY& x, const TDRect& r = {-10000, -10000, 10000, 10000}) {
    std::vector<int64_t> ids;
    // The walk's place is kept in the index itself, so this call abandons any rectangle walk a
    // test has under way.
    x.StartInRect(r);
    TObjIdent2 o;
    while (x.NextFromRect(o))
        ids.push_back(int64_t{o.IDO4});
    return ids;
}

// Copies the cell table, so it can still be compared after the index it came from is gone.
std::vector<TOkoAdr> Table(const TGdsHledXY& x) {
    std::vector<TOkoAdr> t;
    for (int32_t i = 0; i < x.PocetOk(); ++i)
        t.push_back(x.OkoAt(i));
    return t;
}

bool SameTable(const std::vector<TOkoAdr>& a, const std::vector<TOkoAdr>& b) {
    // The sizes are compared first, so memcmp does not read past the shorter table.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TOkoAdr)) == 0;
}

// Appends the bit pattern of v, low half first: 10.5 is 0x4025000000000000, so 0 goes out and then
// 0x40250000. Returning b lets calls nest, the innermost value being written first.
TBytes& F64(TBytes& b, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    b.I32(static_cast<int32_t>(u & 0xFFFFFFFF)).I32(static_cast<int32_t>(u >> 32));
    return b;
}

// A count of zero writes nothing, as for the padding of a block with 60 entries.
TBytes& Zeros(TBytes& b, int n) {
    for (int i = 0; i < n; ++i)
        b.U8(0);
    return b;
}

// An entry as stored: IDO4, both positions, the two codes, the point number.
TBytes& Entry(TBytes& b, const TObjIdent2& o) {
    // The 64-bit identity goes out as two halves, low one first: 0x0102030405060708 gives
    // 0x05060708, then 0x01020304.
    b.I32(static_cast<int32_t>(o.IDO4 & 0xFFFFFFFF)).I32(static_cast<int32_t>(o.IDO4 >> 32));
    // Read from the inside out, the nesting writes P[0].X, P[0].Y, P[1].X and P[1].Y. An entry
    // takes 8 + 4 · 8 + 2 + 12 = 54 bytes.
    F64(F64(F64(F64(b, o.P[0].X), o.P[0].Y), o.P[1].X), o.P[1].Y);
    b.U8(static_cast<uint8_t>(o.KK.K_O)).U8(static_cast<uint8_t>(o.KK.K_P));
    for (uint8_t c : o.cbN().Raw)
        b.U8(c);
    return b;
}

// Builds one block record: 38 bytes of head, then room for 60 entries of 54 bytes, 38 + 3240 =
// 3278 in all. At most 60 entries may be passed, or the record grows past that length.
TBytes& Block(TBytes& b, uint32_t cell, int32_t own, double x, double y, int32_t prev, int32_t next,
              uint8_t freed, const std::vector<TObjIdent2>& entries) {
    b.I32(static_cast<int32_t>(cell)).I32(own).U16(0);
    F64(F64(b, x), y);
    b.I32(prev).I32(next).U8(0).U8(freed).U16(static_cast<uint16_t>(entries.size()));
    for (const TObjIdent2& o : entries)
        Entry(b, o);
    // Places without an entry are expected as zeros; two entries leave 58 · 54 = 3132 of them.
    return Zeros(b, 54 * (60 - static_cast<int>(entries.size())));
}

// The tests hold their indexes as locals, so these are destroyed before Src, whose address they
// keep.
class GdsHlXY : public ::testing::Test {
protected:
    TTempDirGuard FTemp;
    TTestSource Src;

    // The name "$.$" asks for a temporary file that is deleted with the index. No callbacks are
    // given, so entries are compared by their bytes until a test calls SetCompObj.
    std::unique_ptr<TGdsHledXY> Make(double krok, double tol = 0) {
        return std::make_unique<TGdsHledXY>(&Src, nullptr, nullptr, "$.$", krok, tol);
    }
    // Adds the entry to the cell of its first position.
    static bool Add(TGdsHledXY& x, const TObjIdent2& o) { return x.AddObj(o, x.XYOkoID(o.P[0])); }
};

} // namespace

// A key is the quotient cut towards zero plus 32768, kept in 16 bits. -150 / 100 gives -1 and key
// 32767, while -99.9 gives 0 and key 32768, so the middle column is two steps wide, from -100 to
// 100. 3276800 reaches 65536 and wraps to 0. Numbers far out of range and NaN must still give the
// fixed keys listed.
TEST_F(GdsHlXY, CellKeysOffsetTheTruncatedQuotient) {
    struct Case {
        double v;
        uint16_t key;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 32768},    {99.9, 32768},  {100, 32769},     {-0.5, 32768}, {-99.9, 32768},
        {-100, 32767}, {-150, 32767},  {3276700, 65535}, {3276800, 0},  {-3276800, 0},
        {nan, 0},      {1e300, 65535}, {-1e300, 0},
    };
    auto x = Make(100);
    for (const auto& c : cases) {
        const TOkoID id = x->XYOkoID({c.v, 250});
        EXPECT_EQ(id.x, c.key) << c.v;
        // The second coordinate stays at 250, 2 + 32768, whatever the first one is: the axes do
        // not influence each other.
        EXPECT_EQ(id.y, 32770) << c.v;
    }
    // The way back from key to corner: (32769 - 32768) · 100 = 100 and (32766 - 32768) · 100 =
    // -200.
    const TDPoint corner = x->OkoIDXY(TOkoID::Of(32769, 32766));
    EXPECT_DOUBLE_EQ(corner.X, 100);
    EXPECT_DOUBLE_EQ(corner.Y, -200);
    // 32767 · 100, where the column with the last key, 65535, begins.
    EXPECT_DOUBLE_EQ(x->MaxLimSour(), 3276700);
}

// A step of 0 is replaced by 350 m, whereas a negative one makes the constructor raise.
TEST_F(GdsHlXY, CreateWritesTheHeaderAndTakesTheDefaultStep) {
    auto x = Make(0, 0.25);
    EXPECT_DOUBLE_EQ(x->Krok(), 350);
    EXPECT_DOUBLE_EQ(x->Tol(), 0.25);
    EXPECT_EQ(x->FO().HdrID(), (T4Char{'I', '_', 'X', 'Y'}));
    EXPECT_EQ(x->FO().UHdrLen(), 128);
    EXPECT_EQ(x->FO().RecLen(), 3278);
    // Now as the class library counts it: days since 30 Dec 1899.
    const double unixDays =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() / 86400;
    // 25569 is 1 January 1970 in that count. The tolerance of one day also admits a stamp taken in
    // local time.
    EXPECT_NEAR(x->Hdr.DateTime, 25569 + unixDays, 1.0);
    EXPECT_THROW(Make(-5), platform::ERangeError);
}

TEST_F(GdsHlXY, TemporaryIndexFileGoesWithTheIndex) {
    std::string name;
    {
        auto x = Make(100);
        Add(*x, Ident(1, 10, 10));
        x->Post();
        // The name is copied out because FO() goes with the index at the end of this scope.
        name = x->FO().FileName();
        EXPECT_TRUE(std::filesystem::exists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(name));
}

// A block holds 60 entries. The x values run from 10.5 to 40.5, so one cell takes them all and the
// 61st has to open a second block.
TEST_F(GdsHlXY, The61stEntryOpensASecondBlockAndEmptyingTheFirstMakesItTheStart) {
    auto x = Make(100);
    for (int64_t id = 1; id <= 61; ++id)
        ASSERT_TRUE(Add(*x, Ident(id, 10 + id * 0.5, 20)));
    ASSERT_EQ(x->PocetOk(), 1);
    EXPECT_EQ(x->OkoAt(0).nStr, 2);
    EXPECT_EQ(x->OkoAt(0).Start, 1);
    EXPECT_EQ(x->FO().NumRec(), 2);
    EXPECT_EQ(x->nBufL(), 2);
    EXPECT_EQ(AllIds(*x).size(), 61u);

    // The identity must match byte for byte, so x is computed by the same expression as when the
    // entry was added.
    for (int64_t id = 1; id <= 60; ++id)
        ASSERT_TRUE(x->DelObj(Ident(id, 10 + id * 0.5, 20), x->XYOkoID({10, 20})));
    EXPECT_EQ(x->OkoAt(0).nStr, 1);
    EXPECT_EQ(x->OkoAt(0).Start, 2) << "the second block is the cell's first now";
    // The record number of the block freed last; 0 means that none is waiting for reuse.
    EXPECT_EQ(x->FoLastDel(), 1);
    EXPECT_EQ(x->nBufL(), 2) << "buffers are not given back";
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{61}));

    // The freed block serves the next new block.
    Add(*x, Ident(100, 510, 20));
    EXPECT_EQ(x->FoLastDel(), 0);
    // The new cell at 510 took over record 1, so the file did not grow. With no freed record left,
    // the cell at 910 then has to append record 3.
    EXPECT_EQ(x->FO().NumRec(), 2);
    ASSERT_EQ(x->PocetOk(), 2);
    EXPECT_EQ(x->OkoAt(1).Start, 1);
    Add(*x, Ident(101, 910, 20));
    EXPECT_EQ(x->FO().NumRec(), 3);

    // Emptying the cell removes it.
    EXPECT_TRUE(x->DelObj(Ident(61, 10 + 61 * 0.5, 20), x->XYOkoID({10, 20})));
    // The cells at 510 and 910 remain.
    EXPECT_EQ(x->PocetOk(), 2);
    EXPECT_EQ(x->FoLastDel(), 2);
}

TEST_F(GdsHlXY, AddObjRefusesAPresentObjectAndAddObjSDoesNotTest) {
    auto x = Make(100);
    const TObjIdent2 a = Ident(1, 10, 10);
    EXPECT_TRUE(Add(*x, a));
    EXPECT_FALSE(Add(*x, a));
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{1}));
    TObjIdent2 moved = a;
    moved.P[0].X += 1;
    EXPECT_TRUE(Add(*x, moved)) << "without CompObj all 54 bytes count";

    // A result of 0 means equal. From here on a differing position no longer makes a new object.
    x->SetCompObj([](const TObjIdent2& o1, const TObjIdent2& o2) { return o1.IDO4 == o2.IDO4 ? 0 : 1; });
    TObjIdent2 again = a;
    again.P[0].X += 2;
    EXPECT_FALSE(Add(*x, again)) << "CompObj decides";
    x->AddObj_S(a, x->XYOkoID(a.P[0]));
    // The three are a, the moved copy that was accepted before CompObj was set, and a once more
    // from AddObj_S.
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{1, 1, 1}));
}

// The order within a cell survives a deletion, because the entries behind the gap close up instead
// of the last one filling it.
TEST_F(GdsHlXY, DelObjMovesTheFollowingEntriesUp) {
    auto x = Make(100);
    for (int64_t id = 1; id <= 4; ++id)
        Add(*x, Ident(id, 10 + id, 10));
    const TOkoID cell = x->XYOkoID({10, 10});
    // Entry 9 is missing from an occupied cell. In the next call entry 1 exists, but the cell
    // passed holds nothing: DelObj looks where the caller tells it and does not work out the cell
    // from the position.
    EXPECT_FALSE(x->DelObj(Ident(9, 11, 10), cell));
    EXPECT_FALSE(x->DelObj(Ident(1, 11, 10), TOkoID::Of(1, 1)));
    EXPECT_TRUE(x->DelObj(Ident(2, 12, 10), cell));
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{1, 3, 4}));
}

// The number can be given in three forms, all stored as the same 12-byte form. The entry is looked
// up by its old identity, number included, so a caller must pass it as it was before the change.
TEST_F(GdsHlXY, ZmenaCbStoresTheTwelveBytes) {
    auto x = Make(100);
    const TObjIdent2 a = Ident(1, 10, 10), b = Ident(2, 20, 10), c = Ident(3, 30, 10);
    for (const TObjIdent2& o : {a, b, c})
        Add(*x, o);
    const TOkoID cell = x->XYOkoID({10, 10});
    const TCisloBoduK k = MakeCisloBoduM2(705, 12, 3, 456, 2);
    const TCisloBoduM m = MakeCisloBoduM(600001, 0, 1234, 17);
    TCisloBoduKM km;
    // Twelve different bytes, 0xA0 to 0xAB, so a lost or swapped one would show.
    for (int i = 0; i < 12; ++i)
        km.Raw[i] = static_cast<uint8_t>(0xA0 + i);
    EXPECT_TRUE(x->ZmenaCb(a, cell, k));
    EXPECT_TRUE(x->ZmenaCb(b, cell, m));
    EXPECT_TRUE(x->ZmenaCb(c, cell, km));
    // An entry that is not in the cell, or a cell that holds nothing, gives false.
    EXPECT_FALSE(x->ZmenaCb(Ident(4, 10, 10), cell, km));
    EXPECT_FALSE(x->ZmenaCb(a, TOkoID::Of(3, 3), km));

    const TCisloBoduKM expected[] = {TCisloBoduKM::Of(k), TCisloBoduKM::Of(m), km};
    x->StartInRect({0, 0, 50, 50});
    TObjIdent2 o;
    for (const TCisloBoduKM& e : expected) {
        ASSERT_TRUE(x->NextFromRect(o));
        EXPECT_EQ(o.cbN(), e);
        EXPECT_EQ(std::memcmp(o.Variant + 12, o.Variant, 12), 0) << "the last 12 bytes repeat the number";
    }
}

// The caller supplies the cells of both the old and the new identity. Within one cell the entry is
// overwritten where it stands; between cells it is taken out of one and put into the other.
TEST_F(GdsHlXY, ChangeObjMovesReplacesOrLeavesAlone) {
    auto x = Make(100);
    const TObjIdent2 a = Ident(1, 10, 10), b = Ident(2, 20, 10);
    Add(*x, a);
    Add(*x, b);
    x->Post();
    const int32_t records = x->FO().NumRec();

    // Identity 7 was not added at all, yet the answer is true, and the record count below shows
    // that no block was opened for it.
    EXPECT_TRUE(x->ChangeObj(Ident(7, 700, 700), Ident(7, 700, 700), TOkoID::Of(9, 9), TOkoID::Of(9, 9)))
        << "byte-equal identities are not looked up";
    EXPECT_EQ(x->FO().NumRec(), records);

    TObjIdent2 a2 = Ident(1, 15, 10);
    EXPECT_TRUE(x->ChangeObj(a, a2, x->XYOkoID(a.P[0]), x->XYOkoID(a2.P[0])));
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{1, 2})) << "in place within the cell";
    TObjIdent2 o;
    x->StartInRect({0, 0, 50, 50});
    ASSERT_TRUE(x->NextFromRect(o));
    EXPECT_DOUBLE_EQ(o.P[0].X, 15);

    // 515 lies in column 32773 and 15 in 32768, so this change crosses cells.
    const TObjIdent2 a3 = Ident(1, 515, 10);
    EXPECT_TRUE(x->ChangeObj(a2, a3, x->XYOkoID(a2.P[0]), x->XYOkoID(a3.P[0])));
    EXPECT_EQ(AllIds(*x, {0, 0, 50, 50}), (std::vector<int64_t>{2}));
    EXPECT_EQ(AllIds(*x, {500, 0, 550, 50}), (std::vector<int64_t>{1}));

    EXPECT_FALSE(x->ChangeObj(a2, a3, x->XYOkoID(a2.P[0]), x->XYOkoID(a3.P[0]))) << "the old one is gone";
    // The old entry is missing here too, this time with both cells the same.
    EXPECT_FALSE(x->ChangeObj(a2, Ident(1, 16, 10), x->XYOkoID(a2.P[0]), x->XYOkoID(a2.P[0])));
}

TEST_F(GdsHlXY, DelBezVazbyRemovesWhatTheListNoLongerHolds) {
    // Declared before the index, whose callback refers to it, so that it outlives the index.
    std::set<int64_t> held;
    auto x = std::make_unique<TGdsHledXY>(
        &Src, [&held](TObjIdent2& d) { return held.count(int64_t{d.IDO4}) > 0; }, nullptr, "$.$", 100, 0);
    for (int64_t id = 1; id <= 70; ++id) {
        Add(*x, Ident(id, 10 + id, 10)); // one cell, two blocks
        held.insert(id);
    }
    Add(*x, Ident(200, 310, 10));
    Add(*x, Ident(201, 910, 10));
    EXPECT_EQ(x->DelBezVazby({5000, 5000, 6000, 6000}), 0) << "no occupied cell";

    // These 60 filled the first block, so the clean-up empties a whole block in the middle of its
    // work on the cell.
    for (int64_t id = 1; id <= 60; ++id)
        held.erase(id);
    held.erase(70);
    // Ids 1 to 60, 70 and 200 make 62; 200 was not entered in held. Neither was 201, but the
    // rectangle ends at 400 and the entry lies at 910.
    EXPECT_EQ(x->DelBezVazby({0, 0, 400, 50}), 62);
    EXPECT_EQ(x->PocetOk(), 2) << "the cell at 310 is gone, the one at 910 lies outside";
    EXPECT_EQ(x->OkoAt(0).nStr, 1);
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{61, 62, 63, 64, 65, 66, 67, 68, 69, 201}));
}

// The cells are met as column 0 row 0 (entry 3), column 0 row 2 (entry 2), then column 1 row 1
// (entries 1 and 4). Within a cell the entries come in the order they were added.
TEST_F(GdsHlXY, RectangleWalkGoesByColumnsThenRows) {
    auto x = Make(100);
    Add(*x, Ident(1, 150, 150));
    Add(*x, Ident(2, 50, 250));
    Add(*x, Ident(3, 50, 50));
    Add(*x, Ident(4, 160, 170));
    Add(*x, Ident(5, 50, 950));  // above the rectangle
    Add(*x, Ident(6, 950, 50));  // right of it
    Add(*x, Ident(7, -150, 50)); // left of it (-50 would share the column of 50)
    EXPECT_EQ(AllIds(*x, {10, 10, 199, 299}), (std::vector<int64_t>{3, 2, 1, 4}));
    EXPECT_EQ(x->nFEo, 3);
    EXPECT_EQ(AllIds(*x, {299, 10, 10, 299}), (std::vector<int64_t>{})) << "an inverted rectangle";

    std::vector<int64_t> seen;
    // A return of true asks for a stop. The step then answers false although entries remain, and
    // the next step carries on behind the entry that asked.
    x->SetForEach([&seen, this](TGdsHledSource* s, const TObjIdent2& d) {
        EXPECT_EQ(s, &Src);
        seen.push_back(int64_t{d.IDO4});
        return d.IDO4 == 2;
    });
    x->StartFromEach({10, 10, 199, 299});
    EXPECT_TRUE(x->NextFromEach());
    EXPECT_FALSE(x->NextFromEach()) << "ForEach asks to stop";
    EXPECT_EQ(seen, (std::vector<int64_t>{3, 2}));
    EXPECT_TRUE(x->NextFromEach());
    EXPECT_TRUE(x->NextFromEach());
    EXPECT_FALSE(x->NextFromEach()) << "the walk ends";

    seen.clear();
    // Makes the whole walk in one call and gives up at the same entry, 2.
    x->ProKazdyVlim({10, 10, 199, 299});
    EXPECT_EQ(seen, (std::vector<int64_t>{3, 2}));
    // Without a callback the walk has nothing to call, and the single step answers false at once.
    x->SetForEach(nullptr);
    x->ProKazdyVlim({10, 10, 199, 299});
    x->StartFromEach({10, 10, 199, 299});
    EXPECT_FALSE(x->NextFromEach());
}

// An entry is added to another cell between two steps. The walk must go on in the cell it had
// begun, not start it again or skip its second entry.
TEST_F(GdsHlXY, WalkSurvivesWorkOnOtherCells) {
    auto x = Make(100);
    Add(*x, Ident(1, 50, 50));
    Add(*x, Ident(2, 60, 50));
    Add(*x, Ident(3, 50, 150));
    x->StartInRect({0, 0, 99, 199});
    TObjIdent2 o;
    ASSERT_TRUE(x->NextFromRect(o));
    Add(*x, Ident(9, 950, 950));
    std::vector<int64_t> rest;
    while (x->NextFromRect(o))
        rest.push_back(int64_t{o.IDO4});
    EXPECT_EQ(rest, (std::vector<int64_t>{2, 3}));
}

// Each row gives a first position A, the code kp, a second position B and a tolerance t, then the
// expected outcome for a search at the origin. One position within t is enough: A at (30, 40) is
// 50 away, but B at (0, 2) is taken with t = 5. B counts where kp is not 0.
TEST_F(GdsHlXY, CandidateTest) {
    struct Case {
        TDPoint A;
        int8_t kp;
        TDPoint B;
        double t;
        bool taken;
        uint8_t inObj;
        double dB, distP;
    };
    // The distance reported in distP when no second position counts. The candidate's own d_p is 0
    // in that case.
    const double none = 2147483647;
    const Case cases[] = {
        {{3, 4}, 0, UndefDPoint, 5, true, 128, 0, none},          // exactly t away
        {{3, 4}, 0, UndefDPoint, 4.9, false, 0, 0, none},         // beyond t
        {{0, 0}, 0, UndefDPoint, 0, true, 128, 0, none},          // on P
        {{0, 0}, 0, UndefDPoint, -1, false, 3, 0, none},          // on P, flagged before the test
        {{0.0003, 0}, 0, UndefDPoint, 0.0001, false, 3, 0, none}, // holds P, beyond t
        {{30, 40}, -3, {0, 2}, 5, true, 128, 2, 2},               // the second position qualifies
        {{3, 4}, -3, {0, 20}, 5, true, 128, 20, 20},              // the first does
        {{30, 40}, -3, {0, 20}, 5, false, 0, 20, 20},
    };
    auto x = Make(100);
    for (const auto& c : cases) {
        // wnn counts accepted candidates and TestKandidat adds to it, so it starts from zero for
        // each row.
        x->wnn = 0;
        const TObjIdent2 o = Ident(5, c.A.X, c.A.Y, c.kp, c.B);
        EXPECT_EQ(x->TestKandidat(GdsHledObj(o), {0, 0}, c.t), c.taken) << c.A.X << " " << c.t;
        EXPECT_EQ(x->wnn, c.taken ? 1 : 0);
        EXPECT_EQ(x->wHlr.InObj, c.inObj) << c.A.X << " " << c.t;
        EXPECT_EQ(x->wHlr.aHledPar, 2);
        EXPECT_EQ(x->wHlr.iv, 0);
        EXPECT_DOUBLE_EQ(x->wHlr.dist, std::hypot(c.A.X, c.A.Y));
        EXPECT_DOUBLE_EQ(x->wHlr.del, std::hypot(c.A.X, c.A.Y));
        EXPECT_DOUBLE_EQ(x->wHlr.distP, c.distP);
        EXPECT_DOUBLE_EQ(x->wHlr.Pata.X, c.A.X + 1000) << "in world coordinates";
        EXPECT_DOUBLE_EQ(x->wHlr.Stred.Y, c.A.Y + 2000);
        // bl is checked just for accepted candidates, while wHlr is filled for refused ones as
        // well.
        if (!c.taken)
            continue;
        EXPECT_EQ(int64_t{x->bl.o.Data.IDO4}, 5);
        // d_o and d_p hold single precision, hence the float comparison.
        EXPECT_FLOAT_EQ(x->bl.d_o, static_cast<float>(std::hypot(c.A.X, c.A.Y)));
        EXPECT_FLOAT_EQ(x->bl.d_p, static_cast<float>(c.dB));
        EXPECT_DOUBLE_EQ(x->bl.o.Data.P[0].X, c.A.X + 1000);
        EXPECT_EQ(x->bl.o.Data.P[1], Src.DPToRef(c.B));
        EXPECT_EQ(x->bl.o.Data.cbN(), o.cbN());
    }
}

// The first walk covers 70 ± 20, that is 50 to 90, all in column 0, and the entry at 101 lies in
// column 1. The second walk covers 70 ± 50 and reaches it. The result is the number of candidates,
// or -1 without a finder.
TEST_F(GdsHlXY, NejBlizsiBlWalksTheWiderRectangleWhenTheNarrowFindsNothing) {
    auto x = Make(100);           // d = min(aTol, 0.2 · 100)
    Add(*x, Ident(1, 101, 1000)); // 31 from P, in the next column: P ± 20 does not reach its cell
    const TDPoint P{70, 1000};
    TTestFinder f;
    EXPECT_EQ(x->NejBlizsiBl(P, nullptr, 50), -1);
    EXPECT_EQ(x->NejBlizsiBl(P, &f, 50), 1) << "found by the second walk";
    EXPECT_EQ(f.Ids(), (std::vector<int64_t>{1}));
    EXPECT_FLOAT_EQ(f.Cands[0].bl.d_o, 31);
    // Both walks belong to one search: the finder is cleared once at the start and DuplBlizke is
    // called once at the end. The call without a finder touched neither.
    EXPECT_EQ(f.Clears, 1);
    EXPECT_EQ(f.Dupls, 1);
    // 70 + 30 = 100 reaches column 1, but the entry is 31 away and fails the tolerance.
    EXPECT_EQ(x->NejBlizsiBl(P, &f, 30), 0);

    Add(*x, Ident(3, 99, 1000)); // 29 from P, in P's cell: beyond d, within aTol
    // Entry 1, 31 away, would also pass the tolerance of 50. It is not reported, because the first
    // walk has already found entry 3.
    EXPECT_EQ(x->NejBlizsiBl(P, &f, 50), 1) << "aTol tests the first walk; nothing more is walked";
    EXPECT_EQ(f.Ids(), (std::vector<int64_t>{3}));
    EXPECT_EQ(f.Clears, 3);
}

// All three entries lie within the tolerance. The exception on the second offer does not leave
// NejBlizsiBl: it ends the walk, and the candidate kept before it is still passed to DuplBlizke
// and counted.
TEST_F(GdsHlXY, NejBlizsiBlKeepsWhatWasFoundBeforeAFailure) {
    auto x = Make(100);
    for (int64_t id = 1; id <= 3; ++id)
        Add(*x, Ident(id, 10 + id, 10));
    TTestFinder f;
    f.RaiseAt = 1;
    EXPECT_EQ(x->NejBlizsiBl({10, 10}, &f, 5), 1);
    EXPECT_EQ(f.Ids(), (std::vector<int64_t>{1}));
    EXPECT_EQ(f.Dupls, 1);
}

// In contrast to NejBlizsiBl, a failed offer costs just that offer, and the result is the index
// from DuplBlizke instead of a count. Having no candidate, no source or no finder gives -1 in each
// case.
TEST_F(GdsHlXY, NejBlizsi0XYobrUsesTheSourcesFinderAndSkipsFailures) {
    auto x = Make(90, 5); // d = min(5, 30) = 5
    for (int64_t id = 1; id <= 3; ++id)
        Add(*x, Ident(id, 1000 + id, 1000));
    Src.Finder.RaiseAt = 0;
    EXPECT_EQ(x->NejBlizsi0XYobr({1000, 1000}), 0);
    EXPECT_EQ(Src.Finder.Ids(), (std::vector<int64_t>{2, 3})) << "the failed offer is skipped";
    EXPECT_EQ(Src.Finder.Cands[0].Source, &Src);

    Src.Finder.RaiseAt = -1;
    Src.Finder.DuplResult = 1;
    EXPECT_EQ(x->NejBlizsi0XYobr({1000, 1000}), 1) << "from the index DuplBlizke gives";
    EXPECT_EQ(x->NejBlizsi0XYobr({5000, 5000}), -1);
    x->SetGdSource(nullptr);
    EXPECT_EQ(x->NejBlizsi0XYobr({1000, 1000}), -1);
    x->SetGdSource(&Src);
    Src.HasFinder = false;
    EXPECT_EQ(x->NejBlizsi0XYobr({1000, 1000}), -1);
}

// Entries entered together, cell by cell, leave every cell as the same entries one by one did, also
// cells of more than one block.
TEST_F(GdsHlXY, EntriesTogetherFillTheCellsAsOneByOne) {
    // Coordinates up to 100 at a step of 37 give quotients -2 to 2, thus 25 cells. The middle one
    // is 74 m wide both ways and gets about 2000 · 0.37² = 274 entries, several blocks' worth.
    auto one = Make(37), together = Make(37);
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::vector<TGdsHledNovy> entries;
    for (int64_t id = 1; id <= 2000; ++id) {
        const TObjIdent2 o = Ident(id, coord(gen), coord(gen));
        // The same o goes to both indexes, so any difference comes from the way of entering and
        // not from the data.
        one->AddObj_S(o, one->XYOkoID(o.P[0]));
        entries.push_back({o, together->XYOkoID(o.P[0])});
    }
    together->AddObjs_S(entries);
    EXPECT_EQ(AllIds(*together), AllIds(*one));
    EXPECT_EQ(together->PocetOk(), one->PocetOk());
}

// The comparison holds because the tolerance is at most 1 + 6 = 7, below 0.2 · 37 = 7.4. With a
// wider one, a hit in the first walk would end the search before it reached entries in further
// cells.
TEST_F(GdsHlXY, SearchesAgreeWithAPlainScan) {
    auto x = Make(37);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> coord(-500, 500);
    std::vector<TObjIdent2> pts;
    for (int64_t id = 1; id <= 3000; ++id) {
        pts.push_back(Ident(id, coord(gen), coord(gen)));
        x->AddObj_S(pts.back(), x->XYOkoID(pts.back().P[0]));
    }
    for (int k = 0; k < 60; ++k) {
        // Every sixth search at exactly a point's place with no tolerance.
        const bool naMiste = k % 6 == 0;
        // The highest k divisible by 6 is 54, so the index reaches 54 · 37 = 1998 of 3000 points.
        const TDPoint P = naMiste ? pts[size_t(k) * 37].P[0] : TDPoint{coord(gen), coord(gen)};
        const double tol = naMiste ? 0 : 1 + k % 7; // within 0.2 · Krok: the first walk covers the tolerance
        std::set<int64_t> expected;
        for (const TObjIdent2& o : pts)
            if (DistDP(P, o.P[0]) <= tol)
                expected.insert(int64_t{o.IDO4});
        TTestFinder f;
        x->NejBlizsiBl(P, &f, tol);
        const std::vector<int64_t> ids = f.Ids();
        EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()), expected) << k;
        // The sets are equal already; equal sizes add that no entry was offered twice.
        EXPECT_EQ(ids.size(), expected.size());

        const TDRect r{P.X - tol, P.Y - tol, P.X + tol, P.Y + tol};
        std::vector<int64_t> walked = AllIds(*x, r);
        // The walk may give more than the search, as the corners of the square lie farther from P
        // than tol, but it must give each expected entry exactly once.
        for (int64_t id : expected)
            EXPECT_TRUE(std::count(walked.begin(), walked.end(), id) == 1) << id;
    }
    EXPECT_EQ(AllIds(*x).size(), 3000u);
}

// The edges of a search's band, each entry in the searched point's cell: found exactly when a position
// lies within the tolerance, as a plain scan finds it, also for entries with a position that is no number.
TEST_F(GdsHlXY, TheEdgesOfTheSearchBand) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), tol = 3;
    const TDPoint P{10, 10};
    struct Case {
        const char* what;
        TObjIdent2 o;
        bool found;
    } const cases[] = {
        {"at the tolerance in X", Ident(1, P.X + tol, P.Y), true},
        {"at the tolerance in Y", Ident(2, P.X, P.Y - tol), true},
        {"one step beyond in X", Ident(3, std::nextafter(P.X + tol, 100.0), P.Y), false},
        {"one step beyond in Y", Ident(4, P.X, std::nextafter(P.Y - tol, -100.0)), false},
        {"a first position that is no number", Ident(5, nan, P.Y), false},
        {"no number, its second position at the point", Ident(6, P.X, nan, 1, P), true},
        {"no number, its second position beyond", Ident(7, nan, nan, 1, {P.X + 2 * tol, P.Y}), false},
        {"the first beyond, the second within", Ident(8, P.X + 20, P.Y + 20, 1, {P.X + 1, P.Y}), true},
        {"the first beyond, the second beyond in Y", Ident(9, P.X + 20, P.Y, 1, {P.X, P.Y + 3.01}), false},
    };
    auto x = Make(37);
    for (const Case& c : cases)
        x->AddObj_S(c.o, x->XYOkoID(P));
    TTestFinder f;
    x->NejBlizsiBl(P, &f, tol);
    const std::vector<int64_t> ids = f.Ids();
    for (const Case& c : cases) {
        const bool found = std::find(ids.begin(), ids.end(), int64_t{c.o.IDO4}) != ids.end();
        EXPECT_EQ(found, c.found) << c.what;
    }
    // With no tolerance only the entries exactly at the point, at either position.
    f.Clear();
    x->NejBlizsiBl(P, &f, 0);
    EXPECT_EQ(f.Ids(), std::vector<int64_t>{6});
}

// The searches keep each cell's positions between searches: every change of a cell's entries (removed,
// moved within and between cells, added, emptied cells) shows in the next search, second positions too.
TEST_F(GdsHlXY, SearchesFollowChangesOfTheEntries) {
    auto x = Make(37);
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> coord(-200, 200);
    // The model of what the index holds. Each entry has to stay byte-equal to the stored one, or
    // the next deletion or change would not find it.
    std::map<int64_t, TObjIdent2> pts;
    const auto novy = [&](int64_t id) {
        // Every fifth entry gets a second position, with kp 1 so that it counts.
        const bool second = id % 5 == 0;
        return Ident(id, coord(gen), coord(gen), second ? 1 : 0, second ? TDPoint{coord(gen), coord(gen)} : UndefDPoint);
    };
    int64_t next = 1;
    for (; next <= 1500; ++next) {
        pts[next] = novy(next);
        ASSERT_TRUE(Add(*x, pts[next]));
    }
    const auto check = [&](int round) {
        for (int k = 0; k < 25; ++k) {
            const TDPoint P{coord(gen), coord(gen)};
            const double tol = 2 + k % 5;
            // Entries of the cells that the rectangle P ± tol meets, near at either position.
            const TOkoID lo = x->XYOkoID({P.X - tol, P.Y - tol}), hi = x->XYOkoID({P.X + tol, P.Y + tol});
            std::set<int64_t> expected;
            for (const auto& [id, o] : pts) {
                // Entries are filed by their first position. One whose second position is near P
                // but whose cell lies outside the rectangle is not met by the walk, so it is not
                // expected either.
                const TOkoID c = x->XYOkoID(o.P[0]);
                const bool walked = c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y;
                if (walked && (DistDP(P, o.P[0]) <= tol || (o.KK.K_P != 0 && DistDP(P, o.P[1]) <= tol)))
                    expected.insert(id);
            }
            TTestFinder f;
            x->NejBlizsiBl(P, &f, tol);
            const std::vector<int64_t> ids = f.Ids();
            ASSERT_EQ(std::set<int64_t>(ids.begin(), ids.end()), expected) << round << " " << k;
        }
    };
    // Searching before the first change makes the index keep positions of cells, which the changes
    // below then have to bring up to date.
    check(0);
    for (int round = 1; round <= 6; ++round) {
        std::vector<int64_t> ids;
        for (const auto& [id, o] : pts)
            ids.push_back(id);
        std::shuffle(ids.begin(), ids.end(), gen);
        // In each round 50 entries are deleted, 50 shifted by half a metre and 50 sent to a random
        // place.
        for (size_t i = 0; i < 150; ++i) {
            const int64_t id = ids[i];
            TObjIdent2& o = pts[id];
            if (i % 3 == 0) {
                ASSERT_TRUE(x->DelObj(o, x->XYOkoID(o.P[0])));
                // o refers into the map and is gone after this, so the deletion from the index has
                // to come first.
                pts.erase(id);
            } else {
                TObjIdent2 moved = o;
                // The small shift mostly stays in the cell but may cross an edge, so both cells
                // are worked out from the positions.
                moved.P[0] = i % 3 == 1 ? TDPoint{o.P[0].X + 0.5, o.P[0].Y} : TDPoint{coord(gen), coord(gen)};
                ASSERT_TRUE(x->ChangeObj(o, moved, x->XYOkoID(o.P[0]), x->XYOkoID(moved.P[0])));
                // Taken over after ChangeObj, which needs the old identity to find the entry.
                o = moved;
            }
        }
        for (int i = 0; i < 60; ++i, ++next) {
            pts[next] = novy(next);
            ASSERT_TRUE(Add(*x, pts[next]));
        }
        check(round);
    }
    // 1500 entries and a gain of 60 - 50 in each of six rounds make 1560.
    EXPECT_EQ(AllIds(*x).size(), pts.size());
}

// After the deletions block 2 holds entries 61 to 65. Of the 65 added next, 55 fill it and 10 go
// to the reused block 1, so the chain runs against the order of the records. Loading must follow
// the links and leave out the freed block 3.
TEST_F(GdsHlXY, LoadIDXRebuildsTheCellsAfterFreedAndReusedBlocks) {
    TTestDir dir;
    const std::string name = dir.Path + "/body.ixy";
    std::vector<TOkoAdr> before;
    std::vector<int64_t> ids;
    {
        TGdsHledXY x(&Src, nullptr, nullptr, name, 100, 0.5);
        for (int64_t id = 1; id <= 65; ++id) // cell A: blocks 1 and 2
            Add(x, Ident(id, 10 + id * 0.1, 10));
        Add(x, Ident(500, 510, 10)); // cell B: block 3
        for (int64_t id = 1; id <= 60; ++id)
            x.DelObj(Ident(id, 10 + id * 0.1, 10), x.XYOkoID({10, 10})); // block 1 freed
        for (int64_t id = 66; id <= 130; ++id) // cell A grows into block 1 again, behind block 2
            Add(x, Ident(id, 10 + id * 0.1, 10));
        Add(x, Ident(600, 910, 10)); // cell C: block 4
        Add(x, Ident(601, 915, 10));
        x.DelObj(Ident(500, 510, 10), x.XYOkoID({510, 10})); // cell B gone, block 3 freed
        ASSERT_EQ(x.FO().NumRec(), 4);
        // Post writes the blocks and SaveHdr the header, before the table and the ids are noted
        // down for comparison.
        x.Post();
        x.SaveHdr();
        before = Table(x);
        ids = AllIds(x);
    }
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].Start, 2) << "the chain 2 -> 1";
    EXPECT_EQ(before[0].nStr, 2);

    auto loaded = TGdsHledXY::LoadIDX(&Src, nullptr, nullptr, name);
    EXPECT_TRUE(SameTable(Table(*loaded), before));
    EXPECT_EQ(AllIds(*loaded), ids);
    EXPECT_DOUBLE_EQ(loaded->Krok(), 100);
    EXPECT_DOUBLE_EQ(loaded->Tol(), 0.5);
    // The larger cell has two blocks.
    EXPECT_EQ(loaded->nBufL(), 2);
    TTestFinder f;
    // The entries at 910 and 915 are 2 and 3 away.
    EXPECT_EQ(loaded->NejBlizsiBl({912, 10}, &f, 5), 2);
}

// A cell of more blocks than one read of the window takes, beside two cells whose blocks alternate in
// the file: going from cell to cell reads each whole and in order.
TEST_F(GdsHlXY, CellsOfManyAndOfInterleavedBlocksReadBackWhole) {
    auto x = Make(100);
    std::map<int32_t, std::vector<int64_t>> cells; // by the cell's x / 100
    for (int64_t id = 1; id <= 2500; ++id) { // cell 0 alone: 42 blocks one after another
        Add(*x, Ident(id, 1 + double(id % 97), 1 + double(id % 89)));
        cells[0].push_back(id);
    }
    // 200 entries for each of the two cells need four blocks each, and the blocks are opened by
    // turns as the cells fill together.
    for (int64_t id = 3001; id <= 3400; ++id) { // cells 2 and 4 in turn: their blocks alternate
        const int32_t c = id % 2 == 0 ? 2 : 4;
        Add(*x, Ident(id, c * 100 + 1 + double(id % 83), 1));
        cells[c].push_back(id);
    }
    x->Post();
    // The second round goes back from the last cell to the first, so blocks read earlier are
    // needed again.
    for (int round = 0; round < 2; ++round)
        for (const auto& [c, ids] : cells)
            EXPECT_EQ(AllIds(*x, {c * 100.0 + 0.5, 0.5, c * 100.0 + 99.5, 99.5}), ids) << c;
    TTestFinder f;
    // Entry 2500 lies at (76, 9). The remainders by 97 and 89 repeat together after 97 · 89 = 8633
    // ids, so no other entry shares its place.
    EXPECT_EQ(x->NejBlizsiBl({1 + 2500 % 97, 1 + 2500 % 89}, &f, 0.01), 1);
    EXPECT_EQ(f.Ids(), std::vector<int64_t>{2500});
}

TEST_F(GdsHlXY, KeptFileGetsTheCurrentCellWrittenWhenFreed) {
    TTestDir dir;
    const std::string name = dir.Path + "/kept.ixy";
    {
        // Neither Post nor SaveHdr is called: the destructor has to write the cell at 510, which
        // was still being filled. A file given by name stays on disk.
        TGdsHledXY x(&Src, nullptr, nullptr, name, 100, 0);
        Add(x, Ident(1, 10, 10));
        Add(x, Ident(2, 510, 10));
        Add(x, Ident(3, 520, 10));
    }
    auto loaded = TGdsHledXY::LoadIDX(&Src, nullptr, nullptr, name);
    EXPECT_EQ(AllIds(*loaded), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(GdsHlXY, LoadIDXRefusesOtherFiles) {
    TTestDir dir;
    const std::string other = dir.Path + "/other.dat";
    {
        // The lengths are those of an index file, so the refusal must come from the
        // identification.
        TFileHdrRec f(other, fmCreate, 128, 3278, styBuffered);
        f.SetHdrID({'Q', 'Y', 'I', 'X'});
    }
    EXPECT_THROW(TGdsHledXY::LoadIDX(&Src, nullptr, nullptr, other), platform::EStreamError);

    const std::string name = dir.Path + "/damaged.ixy";
    {
        TGdsHledXY x(&Src, nullptr, nullptr, name, 100, 0);
        Add(x, Ident(1, 10, 10));
        Add(x, Ident(2, 510, 10));
        x.Post();
    }
    // The second block claims to follow the first.
    {
        TFileHdrRec f(name, fmOpenReadWrite, 128, 3278, styBuffered);
        TGdsHledBlok b;
        ASSERT_TRUE(f.ReadRecNum(&b, 2));
        // Block 2 now claims the cell of block 1 and names it as predecessor, while block 1 still
        // has no successor. The two ends of the chain contradict each other.
        b.ID = TOkoID::Of(32768, 32768).L();
        b.Pred = 1;
        f.WriteRecNum(&b, 2);
    }
    try {
        auto x = TGdsHledXY::LoadIDX(&Src, nullptr, nullptr, name);
        // The error may be raised while loading or when the cells are first read; either satisfies
        // the test.
        AllIds(*x);
        FAIL() << "a chain that does not match its cell";
    } catch (const platform::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Soubor " + name + " není platný index XY");
    }
}

TEST_F(GdsHlXY, BlocksAndHeaderMatchTheirBytes) {
    TTestDir dir;
    const std::string name = dir.Path + "/small.ixy";
    // The bytes of the identity all differ and kp is negative, so a wrong byte order or a lost
    // sign would show.
    const TObjIdent2 a = Ident(0x0102030405060708, 10.5, 20.25, -3, {11, 21});
    const TObjIdent2 b = Ident(2, 99.75, 0.5);
    const TObjIdent2 c = Ident(3, -50, 120);
    double created = 0;
    {
        TGdsHledXY x(&Src, nullptr, nullptr, name, 100, 0.25);
        for (const TObjIdent2& o : {a, c, b})
            Add(x, o);
        x.DelObj(c, x.XYOkoID(c.P[0])); // its block is freed
        x.Post();
        x.SaveHdr();
        // The stamp depends on the time of the run, so it is taken from the index and not written
        // out as a constant.
        created = x.Hdr.DateTime;
    }
    TBytes expected;
    // 32 bytes up to the zeros, then the 128 of the index's own header: 3 · 8 + 32 + 4 + 68. With
    // two records of 3278 bytes the file has 160 + 6556 = 6716 bytes.
    expected.U8('I').U8('_').U8('X').U8('Y').I32(32).I32(128).I32(0).I32(3278).I32(2);
    Zeros(expected, 8);
    F64(F64(F64(expected, created), 100), 0.25);
    Zeros(expected, 32).I32(1);
    Zeros(expected, 68);
    // A stored key has the column in the upper half and the row in the lower. Entry c at (-50,
    // 120) shares column 32768 with a and b, but has row 32769.
    const uint32_t cellA = (32768u << 16) | 32768u, cellC = (32768u << 16) | 32769u;
    Block(expected, cellA, 1, 0, 0, -1, -1, 0, {a, b});
    // A freed block keeps its cell, number and corner, but is marked as freed and its entry is
    // wiped to zeros.
    Block(expected, cellC, 2, 0, 100, -1, 0, 1, {});
    EXPECT_EQ(TTestDir::Read(name), std::string(expected.Bytes().begin(), expected.Bytes().end()));
}

// The index is given a cell of two blocks and a freed block first, so that Clear has records,
// buffers and a freed record to forget. The next entry then starts again at record 1.
TEST_F(GdsHlXY, ClearEmptiesEverything) {
    auto x = Make(100);
    for (int64_t id = 1; id <= 61; ++id)
        Add(*x, Ident(id, 10, 10 + id * 0.1));
    Add(*x, Ident(100, 510, 10));
    x->DelObj(Ident(100, 510, 10), x->XYOkoID({510, 10}));
    x->Clear();
    EXPECT_EQ(x->PocetOk(), 0);
    EXPECT_EQ(x->FO().NumRec(), 0);
    EXPECT_EQ(x->FoLastDel(), 0);
    EXPECT_EQ(x->nBufL(), 0);
    EXPECT_TRUE(AllIds(*x).empty());
    Add(*x, Ident(1, 10, 10));
    EXPECT_EQ(AllIds(*x), (std::vector<int64_t>{1}));
    EXPECT_EQ(x->FO().NumRec(), 1);
}

// The step aims at 60 points per cell: the root of 60 · area / n, rounded to hundreds. 1000 points
// on 10 km square give √6000000 = 2449.5 and so 2400. The result is held between 350 and 50000:
// ten points on one square metre would give 2.4 m, two on a million metres square over 5000 km.
TEST(GdsHlXYSez, CellStepFollowsThePointDensity) {
    struct Case {
        int32_t n;
        TDRect lim;
        double krok;
    };
    const Case cases[] = {
        {0, {}, 350},
        {1000, {0, 0, 10000, 10000}, 2400}, // 2449.5 m: 24 hundreds
        {10, {0, 0, 1, 1}, 350},
        {2, {0, 0, 1e6, 1e6}, 50000},
        {60, {0, 0, 2450, 2450}, 2400}, // 24.5 hundreds, halves to even
        {60, {0, 0, 2550, 2550}, 2600},
        {3, {10, 10, 5, 5}, 350}, // an inverted extent gives no number
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GdsHledKrokSez(c.n, c.lim), c.krok) << c.n << " " << c.lim.X2;
}

TEST_F(GdsHlXY, ListIndexTestsAndComparesThroughTheList) {
    test::TFakeXyzList list;
    list.Source = &Src;
    list.InitHledInd(-1);
    ASSERT_NE(list.HledInd(), nullptr);
    EXPECT_DOUBLE_EQ(list.HledInd()->Krok(), 350) << "an empty list";

    for (uint16_t n = 1; n <= 4; ++n)
        list.Add(n, {1000.0 + n, 2000});
    // Builds a new index in place of the empty one, so the reference x is taken after this call.
    list.InitHledInd(-1);
    TGdsHledXY& x = *list.HledInd();
    EXPECT_DOUBLE_EQ(x.Tol(), 0);
    EXPECT_EQ(x.GdSource(), &Src);
    EXPECT_TRUE(x.FO().MarkToDel()) << "a temporary file";
    EXPECT_EQ(AllIds(x, {0, 0, 5000, 5000}), (std::vector<int64_t>{0, 1, 2, 3}));

    // Record index and position differ from the stored entry, and the number alone agrees. The
    // list's index compares by number, so it is refused as present.
    TObjIdent2 same = list.Ident(2);
    same.IDO4 = 99;
    same.P[0] = {1003.5, 2000};
    EXPECT_FALSE(x.AddObj(same, x.XYOkoID(same.P[0]))) << "the same point number";

    list.Body.erase(list.Body.begin() + 1); // point 2 leaves the list
    list.Body[0].XY = {1001.25, 2000.5};    // point 1 moved
    // Each entry is looked up in the list by number. Point 1 is still found although it has moved;
    // point 2 is not.
    EXPECT_EQ(x.DelBezVazby({0, 0, 5000, 5000}), 1);
    EXPECT_EQ(AllIds(x, {0, 0, 5000, 5000}), (std::vector<int64_t>{0, 2, 3}));
    TObjIdent2 d = list.Ident(0);
    // Cleared first, so the expected value can come from nowhere but TestObjIdent.
    d.P[0] = {};
    EXPECT_TRUE(list.TestObjIdent(d));
    EXPECT_EQ(d.P[0], (TDPoint{1001.25, 2000.5})) << "refreshed from the list";
}
