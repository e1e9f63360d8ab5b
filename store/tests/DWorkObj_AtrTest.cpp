/*
 * Checks how an element's attribute block is edited: adding, replacing, deleting, copying and
 * looking up records. The helpers build records as raw bytes, and AtrLine creates a line element
 * that carries a block of them. The tests change the element through its methods and compare its
 * bytes with a block put together by hand. Values kept beside the bytes, such as nAtr, PAtr,
 * FAsocID and ElLen_, are checked too, since they have to follow the block.
 */
#include "store/DWorkObj.h"

#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// One attribute record: its length, kind and payload bytes.
TBuf AtrOf(uint16_t kind, std::initializer_list<uint8_t> payload) {
    TBuf b;
    // The length includes the 4 header bytes: a payload of 8 gives 12. Both words are written
    // before the insert, because the payload goes to the buffer's end and must start at byte 4.
    PutU16(b, 0, uint16_t(4 + payload.size()));
    PutU16(b, 2, kind);
    b.insert(b.end(), payload);
    return b;
}

TBuf AtrLink(uint16_t kind, uint16_t entity, int32_t mslink) {
    TBuf b = AtrOf(kind, {});
    // AtrOf left a length of 4 for the bare header; the full link is 4 + 2 for entity + 4 for
    // mslink + two zero words = 14.
    PutU16(b, 0, 14);
    PutU16(b, 4, entity);
    PutI32(b, 6, mslink);
    PutU16(b, 10, 0);
    PutU16(b, 12, 0);
    return b;
}

TBuf AtrCat(std::initializer_list<TBuf> parts) {
    TBuf b;
    for (const TBuf& p : parts)
        Append(b, p);
    return b;
}

// A line of type 115 carrying the block.
std::unique_ptr<TElemObj> AtrLine(TTestRepos& repos, const TBuf& block) {
    TBuf rec = LineRecord115();
    PutU16(rec, 30, uint16_t(block.size()));
    return TElemObj::CreateFromPel(&repos, block, rec);
}

TBuf AtrBytes(const TElemObj& el) {
    return {el.AtrSpan().begin(), el.AtrSpan().end()};
}

const TBuf atrAsoc1 = AtrOf(4203, {9, 0, 0, 0, 17, 0});
// The id is stored low byte first: 5 + 1 * 256 = 261, against 9 in atrAsoc1.
const TBuf atrAsoc2 = AtrOf(4203, {5, 1, 0, 0, 17, 0});
const TBuf atrOpu12 = AtrOf(4204, {1, 0, 0, 0, 0, 0, 0, 0});
const TBuf atrOpu24 = AtrOf(4204, {2, 0, 0, 0, 0, 0, 12, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'});
// The high bit of the kind marks a deleted record; its 8 bytes still take up room in the block.
const TBuf atrDelRadius = AtrOf(4199 | 0x8000, {5, 0, 0, 0});

} // namespace

TEST(DWorkObjAtr, AddReplaceDeleteAndCopy) {
    TTestRepos repos;
    const TBuf linkA = AtrLink(16385, 7, 100), linkB = AtrLink(16385, 8, 200);

    // A 12-byte record replaced by a 24-byte one in the middle: the link behind moves by 12.
    auto el = AtrLine(repos, AtrCat({atrAsoc1, atrOpu12, linkA}));
    el->AddElAtr(atrOpu24);
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrAsoc1, atrOpu24, linkA}));
    // PAtr holds byte offsets: 10 bytes of association and 24 of the new record lie before the
    // link. With the link's 14 bytes the block is 48 long.
    EXPECT_EQ(+el->PAtr[2], 10 + 24);
    EXPECT_EQ(+el->ElLen_, 40 + 104 + 48);
    EXPECT_EQ(+el->ElStat, esAtr);

    // A second association replaces the first, and the cached id follows.
    el->AddElAtr(atrAsoc2);
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrAsoc2, atrOpu24, linkA}));
    EXPECT_EQ(+el->FAsocID, 261u);

    // Links of several entities stay side by side.
    el->AddElAtr(linkB);
    EXPECT_EQ(+el->nAtr, 4);
    const uint8_t* rec = nullptr;
    // The entity narrows the search to one link. A miss clears rec as well as returning -1.
    EXPECT_EQ(el->GetPElAtr(16385, 7, rec), 2);
    EXPECT_EQ(el->GetPElAtr(16385, rec), 3) << "the last link of the kind";
    EXPECT_EQ(el->GetPElAtr(16385, 9, rec), -1);
    EXPECT_EQ(rec, nullptr);
    EXPECT_TRUE(el->DelElAtr(16385, 7));
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrAsoc2, atrOpu24, linkB}));
    EXPECT_FALSE(el->DelElAtr(16385, 7));
    el->AddElAtr(linkA);
    // Without an entity the delete takes the links of both entities at once.
    EXPECT_TRUE(el->DelElAtr(16385));
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrAsoc2, atrOpu24}));
    EXPECT_EQ(+el->ElLen_, 40 + 104 + 34);

    // Deleting the records one by one empties the block.
    EXPECT_TRUE(el->DelElAtr(4204));
    EXPECT_TRUE(el->DelElAtr(4203));
    EXPECT_EQ(+el->eh().ALen_, 0);
    EXPECT_EQ(+el->nAtr, 0);
    EXPECT_EQ(+el->FAsocID, 0u);
    EXPECT_FALSE(el->DelElAtr(4203));
}

TEST(DWorkObjAtr, NumbersOfTheKinds) {
    TTestRepos repos;
    auto el = AtrLine(repos, {});
    EXPECT_EQ(el->GetElAtrI64(4104), -1);
    EXPECT_EQ(el->GetFPar_ID(), 0);
    EXPECT_EQ(el->Operator_ID(), 0);
    EXPECT_EQ(el->GetOrigID(), 0);

    el->AddElAtrI64(4104, 0x1122334455667788LL);
    el->AddElAtrI32(4196, 42);
    el->AddElAtrI32(4202, -7);
    el->AddElAtrI64(4104, 99); // replaces
    el->AddElAtrNote("abc");
    TBuf note = AtrOf(4097, {'a', 'b', 'c', 0});
    EXPECT_EQ(AtrBytes(*el), AtrCat({AtrOf(4104, {99, 0, 0, 0, 0, 0, 0, 0}), AtrOf(4196, {42, 0, 0, 0}),
                                     AtrOf(4202, {0xF9, 0xFF, 0xFF, 0xFF}), note}));
    EXPECT_EQ(el->GetElAtrI64(4104), 99);
    EXPECT_EQ(el->GetFPar_ID(), 99);
    EXPECT_EQ(el->Operator_ID(), 42);
    EXPECT_EQ(el->GetOrigID(), -7);
    EXPECT_EQ(+el->PAtrVfk, 0) << "4104 is an exchange-file identifier";

    // Four characters and the closing zero need 5 bytes, padded to 8; the header makes it 12. The
    // earlier 8-byte note is replaced, not kept beside it.
    el->AddElAtrNote("abcd");
    EXPECT_EQ(el->AtrSpan().size(), 12u + 8 + 8 + 12) << "a 4-byte note takes 12 bytes";
}

TEST(DWorkObjAtr, AssignFromAnElementWithoutAttributes) {
    TTestRepos repos;
    auto el = AtrLine(repos, AtrCat({atrAsoc1, AtrOf(4199, {10, 0, 0, 0}), AtrOf(4101, {1, 0, 0, 0, 0, 0, 0, 0})}));
    ASSERT_EQ(+el->FR_Kruh, 10);
    ASSERT_EQ(+el->FAsocID, 9u);
    // A byte offset, not an index: 10 bytes of association and 8 of radius lie in front.
    ASSERT_EQ(+el->PAtrVfk, 18);
    const auto empty = AtrLine(repos, {});
    el->AssignAtr(*empty);
    EXPECT_EQ(+el->eh().ALen_, 0);
    EXPECT_EQ(+el->nAtr, 0);
    // The cached values must return to their marks for absence, or the element would still report
    // a radius, id and offset of records it has lost.
    EXPECT_EQ(+el->FR_Kruh, -2147483647);
    EXPECT_EQ(+el->FAsocID, 0u);
    EXPECT_EQ(+el->PAtrVfk, -1);
    EXPECT_EQ(+el->ElStat, esAtr);
    EXPECT_EQ(+el->ElLen_, 40 + 104);

    const auto full = AtrLine(repos, AtrCat({atrAsoc2, atrOpu12}));
    el->AssignAtr(*full);
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrAsoc2, atrOpu12}));
    EXPECT_EQ(+el->FAsocID, 261u);
}

TEST(DWorkObjAtr, RecordsOutsideTheIndexSurviveDeletes) {
    TTestRepos repos;
    const TBuf linkA = AtrLink(16385, 7, 1), linkB = AtrLink(16392, 7, 2);
    auto el = AtrLine(repos, AtrCat({linkA, atrDelRadius, linkB}));
    EXPECT_TRUE(el->DelElAtr(16385));
    EXPECT_EQ(AtrBytes(*el), AtrCat({atrDelRadius, linkB})) << "the deleted radius stays";

    // 32 indexed records and one behind them.
    TBuf block;
    for (int i = 0; i < 32; ++i)
        Append(block, AtrOf(uint16_t(5000 + i), {uint8_t(i), 0, 0, 0}));
    // The index holds 32 records, so this 33rd one is in the block but not counted by nAtr.
    const TBuf behind = AtrOf(4196, {1, 2, 3, 4});
    Append(block, behind);
    el = AtrLine(repos, block);
    ASSERT_EQ(+el->nAtr, 32);
    el->AddElAtr(AtrOf(4202, {1, 0, 0, 0}));
    EXPECT_EQ(AtrBytes(*el), block) << "a full index refuses a further record";
    EXPECT_EQ(+el->ElStat, 0);
    // The block shrinks from 264 to 256 bytes, and the freed slot goes to the 33rd record.
    // Operator_ID can then read it: bytes 1, 2, 3, 4 give 0x04030201.
    EXPECT_TRUE(el->DelElAtr(5003));
    EXPECT_EQ(+el->nAtr, 32) << "the record behind is indexed now";
    const TBuf tail(el->AtrSpan().end() - 8, el->AtrSpan().end());
    EXPECT_EQ(tail, behind);
    EXPECT_EQ(el->AtrSpan().size(), block.size() - 8);
    EXPECT_EQ(el->Operator_ID(), 0x04030201);
}
