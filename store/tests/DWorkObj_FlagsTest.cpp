/*
 * Builds small drawings record by record, writes them to a file, opens them as a repository and
 * checks what is kept per element and per feature. The element checks read index entries back
 * through Entry after a repository call, and some first plant bits with WriteRecNum so that a
 * later clearing shows. One fixture also counts a posted message, which tells whether a selection
 * change was announced. The rest covers the preparation of a topology pass, parcel boundaries, the
 * list of features in use, the line grid and the edit set derived from the catalogue.
 */
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include "display/PolyOci0.h"

#include <memory>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Adds a running count of message 1345 to the repository fixture. The count is never reset within
// a test, so a later check compares with the total so far.
class FlagsTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == 1345)
                ++Posts;
        });
    }
    // Delivers the queued messages first; without that a message just posted would not be in the
    // count yet.
    int32_t Posted() {
        platform::MessageBus().processPendingMessages();
        return Posts;
    }
    int32_t Posts = 0;
};

// Levels 1 to 127; bit 0 stays clear.
TLvl_Set FlagsTestLevels() {
    TLvl_Set l;
    for (int i = 1; i < 128; ++i)
        l.set(size_t(i));
    return l;
}

TElem_Set FlagsTestTypes() {
    TElem_Set t;
    t.set();
    return t;
}

// n lines of feature idf, each len metres long.
TBuf FlagsLines(int32_t n, int32_t len, uint16_t idf, const std::vector<TFeatureRec>& feats) {
    // The catalogue record goes first. In the drawings here the element records after it start at
    // index entry 3.
    std::vector<TBuf> recs = {CatalogueRecordOf(feats)};
    for (int32_t i = 0; i < n; ++i) {
        // Coordinates are in hundredths of a metre, so the lines are parallel and 1 m apart.
        TBuf r = Line115({{0, i * 100, 0, 0}, {len * 100, i * 100, 0, 1}});
        PutU16(r, 2, idf);
        recs.push_back(r);
    }
    return DrawingOf(recs);
}

// A new element's flags from its feature's drawing attributes: bit 15 sketch only, bits 0 and 1 without
// point numbers; bit 7 and the feature's import bits leave both off.
TEST_F(FlagsTest, ANewElementTakesItsFlagsFromTheFeaturesDrawingAttributes) {
    struct TCase {
        uint16_t KrAtr, StatX;
        bool Nacrt, BezCisel;
    };
    for (const TCase& c : {TCase{0x8000, 0, true, false}, TCase{0x0080, 0, false, false}, TCase{0x0002, 0, false, true},
                           TCase{0, 0x8081, false, false}}) {
        TFeatureRec f;
        f.KrAtr = c.KrAtr;
        f.StatX = c.StatX;
        TTestRepos rep;
        TElemObj el(&rep, Full(115));
        el.SetFeatFlags(f);
        EXPECT_EQ(el.JenNacrt(), c.Nacrt) << c.KrAtr << " " << c.StatX;
        EXPECT_EQ(el.BezCisel(), c.BezCisel) << c.KrAtr << " " << c.StatX;
        // The helper that looks at the feature alone must agree with the flag the element took.
        EXPECT_EQ(FeatJenNacrt(f), c.Nacrt);
    }
}

} // namespace

TEST_F(FlagsTest, SelectionAndEntries) {
    TQydSample s;
    s.WithTextAndSymbol = true;
    auto r = TLyxRepos::Create(Write("f.QYD2", BuildDrawing(s)), omExcl);
    // Entry 4 is hidden through bit 0x1 before anything is selected, to show that selecting adds
    // 0x2 and leaves the other bit alone.
    TObjIndex hidden = Entry(*r, 4);
    hidden.eStat |= 0x1;
    r->AdrF->WriteRecNum(&hidden, 4);

    // The walk with an empty rectangle gives the number SelectAll has to reach.
    TDRect none;
    InitDRectEmpty(none);
    r->StartObjekty(none, true, r->dSt);
    int32_t visited = 0;
    while (r->NextElIdx(false, r->dSt))
        ++visited;
    r->SelectAll();
    EXPECT_EQ(r->SelObjCount(), visited);
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(+Entry(*r, 3).eStat & 0x2, 0x2u);
    EXPECT_EQ(+Entry(*r, 4).eStat & 0x3, 0x3u) << "the hidden bit stays";

    // Inside the batch the count of selected objects drops at once, but no message goes out, so
    // the total stays at 1.
    r->BeginUpdateSelObj();
    r->DeSelectAll();
    EXPECT_EQ(r->SelObjCount(), 0);
    EXPECT_EQ(Posted(), 1) << "nothing inside a batch";
    r->EndUpdateSelObj(false);
    EXPECT_EQ(+Entry(*r, 3).eStat & 0x2, 0u);

    r->SetVisibleAll();
    EXPECT_EQ(+Entry(*r, 4).eStat & 0x1, 0u);

    // Entry 5 is not of type 115, so clearing for type 115 must pass it by and the 7 must survive.
    TObjIndex e = Entry(*r, 5);
    e.eInd = 7;
    e.eflg.w = 3;
    r->AdrF->WriteRecNum(&e, 5);
    TElem_Set lines;
    lines.set(115);
    r->Clear_eInd(lines);
    EXPECT_EQ(+Entry(*r, 5).eInd, 7) << "not a line";
    r->Clear_eInd(TElem_Set{});
    EXPECT_EQ(+Entry(*r, 5).eInd, EIndUnset) << "an empty set takes every entry";
    r->Clear_eFlg(TElem_Set{});
    EXPECT_EQ(+Entry(*r, 5).eflg.w, 0);

    // Preparing a pass: the second call with the same sets clears nothing.
    TObjIndex m = Entry(*r, 3);
    // The high byte of eStat holds marks of a pass. They are planted here so that the first
    // StartTopoL has something to clear.
    m.eStat |= 0x0300;
    r->AdrF->WriteRecNum(&m, 3);
    TDefTopoRec t;
    r->StartTopoL(t, FlagsTestLevels(), FlagsTestTypes());
    EXPECT_EQ(+Entry(*r, 3).eStat & 0xFF00, 0u);
    EXPECT_EQ(t.StatF, 3u);
    // The marks are planted again. If they survive the second call, it recognised the same levels
    // and types and skipped the clearing.
    m = Entry(*r, 3);
    m.eStat |= 0x0300;
    r->AdrF->WriteRecNum(&m, 3);
    r->StartTopoL(t, FlagsTestLevels(), FlagsTestTypes());
    EXPECT_EQ(+Entry(*r, 3).eStat & 0xFF00, 0x0300u);
    r->SetTopoLim(t, none);
    EXPECT_EQ(t.StatF & 0x40, 0x40u);
    r->StartMObjInd(t);
    EXPECT_EQ(t.StatF & 0x20, 0x20u);
    ASSERT_TRUE(r->mObjIndX);
    TEBits feats;
    feats.SetBit(1, true);
    // The result 0x85 is bits 0, 2 and 7: the 0x80 set by hand is still there, while the 0x20 and
    // 0x40 from the two calls before are gone.
    t.StatF |= 0x80;
    r->StartTopoF(t, feats);
    EXPECT_EQ(t.StatF, 0x85u);
    ASSERT_TRUE(t.EBits);
    EXPECT_TRUE(t.EBits->GetBit(1));
}

TEST_F(FlagsTest, FeaturesInUseAndParcelBoundaries) {
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "KN", 1, 0x00000001),
                                            Feature(2, Fea_Line, "PK", 1, 0x00000040),
                                            Feature(3, Fea_Line, "Jiná", 1, 0x00000100)};
    std::vector<TBuf> recs = {CatalogueRecordOf(feats)};
    // The four lines become entries 3 to 6. Entries 3, 4 and 6 carry features 1 and 2 and make
    // boundary records 0, 1 and 2; entry 5 carries feature 3 and makes none.
    for (uint16_t idf : {uint16_t(1), uint16_t(2), uint16_t(3), uint16_t(1)}) {
        TBuf l = LineRecord115();
        PutU16(l, 2, idf);
        recs.push_back(l);
    }
    auto r = TLyxRepos::Create(Write("h.QYD2", DrawingOf(recs)), omExcl);
    r->InitParcHrany();
    ASSERT_EQ(r->MemHrToParCis->Count(), 3);
    EXPECT_EQ(+r->MemHrToParCis->XFlag, 3);
    EXPECT_EQ(+r->PMemHrPar[0].elind, 3);
    EXPECT_EQ(+r->PMemHrPar[1].IDF, 2);
    EXPECT_EQ(+r->PMemHrPar[2].elind, 6);
    EXPECT_EQ(+r->PMemHrPar[0].KN[0], 0xFF);
    // eInd leads from the element to its boundary record: entry 4 is record 1, whose IDF is 2.
    EXPECT_EQ(+Entry(*r, 4).eInd, 1);
    EXPECT_EQ(+Entry(*r, 5).eInd, EIndUnset) << "a boundary without the mask bits";

    auto ids = r->AnalFeat();
    ASSERT_EQ(ids->Count(), 3);
    uint16_t first = 0, last = 0;
    ASSERT_TRUE(ids->ReadRec(&first, 0) && ids->ReadRec(&last, 2));
    EXPECT_EQ(first, 1) << "each feature once, ascending";
    EXPECT_EQ(last, 3);
    EXPECT_EQ(r->GetTopN(2), 1);
    EXPECT_EQ(r->GetTopN(0), 0);
}

// The features in use: each once, ascending, up to the largest number a feature takes; no feature 0 and
// none of a deleted element.
TEST_F(FlagsTest, TheFeaturesInUseEachOnceAscending) {
    std::vector<TBuf> recs = {CatalogueRecordOf({Feature(3, Fea_Line, "Tři")})};
    // Feature 3 comes twice and must be listed once, and 65535 is the largest 16-bit number. Only
    // feature 3 is in the catalogue, so 1 and 65535 can come only from the elements.
    for (const auto& [idf, deleted] : std::vector<std::pair<uint16_t, bool>>{
             {3, false}, {65535, false}, {1, false}, {0, false}, {7, true}, {3, false}}) {
        TBuf l = LineRecord115();
        PutU16(l, 2, idf);
        if (deleted)
            PutU8(l, 0, uint8_t(115 | TypDeleted));
        recs.push_back(l);
    }
    auto r = TLyxRepos::Create(Write("u.QYD2", DrawingOf(recs)), omExcl);
    const std::unique_ptr<TMemRec> ids = r->AnalFeat();
    std::vector<uint16_t> got;
    for (int32_t i = 0; i < ids->Count(); ++i) {
        uint16_t idf = 0;
        ASSERT_TRUE(ids->ReadRec(&idf, i));
        got.push_back(idf);
    }
    EXPECT_EQ(got, (std::vector<uint16_t>{1, 3, 65535}));
}

TEST_F(FlagsTest, LineGridCells) {
    const std::vector<TFeatureRec> feats = {Feature(12, Fea_Line, "Čára")};
    {
        auto r = TLyxRepos::Create(Write("g150.QYD2", FlagsLines(150, 200, 12, feats)), omExcl);
        // With 150 lines of 200 m the mean is 200 m, so the cell step is 2 × 200 = 400.
        EXPECT_EQ(r->OciKat(FlagsTestLevels(), FlagsTestTypes()), 150);
        EXPECT_EQ(r->Oci->Krok(), 400) << "twice the mean length, in hundreds";
        EXPECT_GT(r->Oci->Count(), 0);
        auto ids = r->AnalFeat();
        EXPECT_EQ(ids->Count(), 1) << "every element of feature 12";
    }
    // These lines are just as long, so the same rule would give 400 again; with only 99 of them
    // the step is 100.
    auto r = TLyxRepos::Create(Write("g99.QYD2", FlagsLines(99, 200, 12, feats)), omExcl);
    EXPECT_EQ(r->OciKat(FlagsTestLevels(), FlagsTestTypes()), 99);
    EXPECT_EQ(r->Oci->Krok(), 100);
}

TEST_F(FlagsTest, VfkEditSetAfterOpening) {
    const std::vector<TFeatureRec> feats = {Feature(3000, Fea_Line, "Bř.věcné", 9), Feature(5, Fea_Line, "Bonity", 3)};
    // The drawing has a catalogue and no elements, so the set and both feature numbers come from
    // opening alone. Bits 1 and 2944 are set although the catalogue has no such features.
    auto r = TLyxRepos::Create(Write("v.QYD2", DrawingOf({CatalogueRecordOf(feats)})), omExcl);
    const TEBits& b = r->LFeaM->IsEdLineVFK;
    EXPECT_TRUE(b.GetBit(1));
    EXPECT_TRUE(b.GetBit(2944));
    EXPECT_TRUE(b.GetBit(3000)) << "a named feature beyond the range";
    EXPECT_EQ(r->LFeaM->br_v, 3000);
    EXPECT_EQ(r->LFeaM->bona, 5);
}
