#include "store/tests/ReposFixture.h"

#include "store/DWorkObj_ActFeat.h"
#include "store/tests/TestRepos.h"

#include <cmath>
#include <numbers>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A receiver of everything posted to all forms.
class ChangeTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == 1345)
                ++SelBatchEnds;
        });
    }
    int32_t Posted1345() {
        platform::MessageBus().processPendingMessages();
        return SelBatchEnds;
    }
    int32_t SelBatchEnds = 0;
};

TQydSample ChangeSample() {
    TQydSample s;
    s.WithTextAndSymbol = true;
    return s;
}

// A VFK symbol 113 of the feature, 2 m by 2 m, rotated, with an identifier attribute.
TBuf ChangeVfkSymbol(uint16_t idf, uint16_t atrKind, int64_t id, int32_t rot = 0) {
    TBuf atr;
    PutU16(atr, 0, 12);
    PutU16(atr, 2, atrKind);
    PutI32(atr, 4, int32_t(id));
    PutI32(atr, 8, int32_t(id >> 32));
    TBuf r = SymbolRecord113();
    PutU16(r, 2, idf);
    PutU16(r, 28, 0x0902);
    PutU16(r, 30, uint16_t(atr.size()));
    PutU16(r, 40 + 8, 100);
    PutU16(r, 40 + 10, 100);
    PutI32(r, 40 + 12, rot);
    Append(r, atr);
    return r;
}

} // namespace

TEST_F(ChangeTest, EditsBatchesAndDeletions) {
    auto r = TLyxRepos::Create(Write("c.QYD2", BuildDrawing(ChangeSample())), omExcl);
    const TObjIndex before = Entry(*r, 3);
    EXPECT_FALSE(r->EndEditElem()) << "no edit started";
    EXPECT_EQ(Entry(*r, 3).eStat, before.eStat);
    EXPECT_EQ(r->RepStat() & rsEdit, 0);

    TObjIdent2 id;
    id.IDO4 = 3;
    ASSERT_TRUE(r->StartEditElem(id));
    EXPECT_TRUE(r->EndEditElem());
    EXPECT_EQ(Entry(*r, 3).eStat & eStatEdit, 0u);
    EXPECT_EQ(r->RepStat() & rsEdit, 0);
    EXPECT_EQ(r->EdIndex, 0);

    // A batch change of the selection tells the forms once, at its outermost end, when asked to.
    r->BeginUpdateSelObj();
    r->BeginUpdateSelObj();
    r->EndUpdateSelObj(true);
    EXPECT_EQ(Posted1345(), 0);
    r->EndUpdateSelObj(true);
    EXPECT_EQ(Posted1345(), 1);
    r->BeginUpdateSelObj();
    r->EndUpdateSelObj(false);
    EXPECT_EQ(Posted1345(), 1);

    TDefTopoRec none;
    none.ltyp.set();
    none.lkat.set();
    EXPECT_EQ(r->DelObjTopo(none), 0) << "a filter that is not defined";
    EXPECT_EQ(r->LastDelElem(), -1);

    EXPECT_TRUE(r->DelObj(r->St, 3));
    EXPECT_TRUE(r->DelObj(r->St, 4));
    EXPECT_EQ(r->LastDelElem(), 4);
    EXPECT_FALSE(r->DelObj(r->St, 4)) << "already deleted";

    // The selected symbol goes; the header cannot.
    TObjIndex e = Entry(*r, 5);
    e.eStat |= 0x2;
    r->AdrF->WriteRecNum(&e, 5);
    EXPECT_EQ(r->DelSelected(), 1);
    EXPECT_EQ(+Entry(*r, 5).eid.Typ, 113 | 0x80);

    TDefTopoRec levels;
    levels.StatF = sfDefined;
    levels.ltyp.set();
    levels.lkat.set();
    EXPECT_EQ(r->DelObjTopo(levels), 0) << "nothing live left";
    r->Pack();
    EXPECT_EQ(r->LastDelElem(), -1);
    EXPECT_EQ(r->Count(), 2) << "header and catalogue";
}

TEST_F(ChangeTest, PackNeedsAnExclusiveStore) {
    auto r = TLyxRepos::Create(Write("p.QYD2", BuildDrawing(ChangeSample())), omShared);
    ASSERT_TRUE(r->DelObj(r->St, 3));
    r->Pack();
    EXPECT_EQ(r->LastDelElem(), 3);
    EXPECT_EQ(r->Count(), 5);
}

TEST_F(ChangeTest, CultureSymbolsAndCancelledBoundaries) {
    const std::vector<TFeatureRec> feats = {
        Feature(1, Fea_Point, "3.01"),     Feature(2, Fea_Point, "3.01 +"),
        Feature(3, Fea_Point, "Zrušeno1"), Feature(4, Fea_Point, "4.03"),
        Feature(5, Fea_Point, "4.03 +"),   Feature(6, Fea_Line, "Hranice", 1, 0x00000001),
        Feature(7, Fea_Line, "Hranice zrušená", 1, 0x02000001)};
    TBuf line = LineRecord115();
    PutU16(line, 2, 6);
    PutU16(line, 28, 0x0902);
    const std::string name = Write("k.QYD2", DrawingOf({CatalogueRecordOf(feats), ChangeVfkSymbol(1, 4104, 777),
                                                        ChangeVfkSymbol(4, 4104, 778, 50000000), line}));
    auto r = TLyxRepos::Create(name, omExcl);
    r->SetModEditVFK(true);
    EXPECT_FALSE(r->DeleteZnKult(999));
    const TDPoint at = Load(*r, 3).XYD();

    ASSERT_TRUE(r->DeleteZnKult(777));
    EXPECT_EQ(r->Count(), 5 + 2) << "the crossed-out symbol and the mark";
    TElemObj& cancelled = Load(*r, 3);
    EXPECT_EQ(cancelled.eh().EFlag & 0x1000, 0x1000);
    TElemObj& crossed = Load(*r, 6);
    EXPECT_EQ(+crossed.eh().IDF, 2);
    EXPECT_TRUE(crossed.BezCisel());
    TElemObj& mark = Load(*r, 7);
    EXPECT_EQ(+mark.eh().IDF, 3);
    EXPECT_NEAR(mark.XYD().X, at.X - 0.16 * 2, 1e-9) << "shifted by the offset factor × the width";
    EXPECT_NEAR(mark.XYD().Y, at.Y, 1e-9);
    EXPECT_FALSE(r->DeleteZnKult(777)) << "already cancelled";

    // A quarter-turn row turns the mark by a right angle.
    ASSERT_TRUE(r->DeleteZnKult(778));
    TElemObj& turned = Load(*r, 9);
    EXPECT_EQ(+turned.eh().IDF, 3);
    EXPECT_NEAR(turned.Rotat(), 0.5 + std::numbers::pi / 2, 1e-7);

    // A VFK boundary line takes its cancelled counterpart through the pair table.
    TElemObj& boundary = Load(*r, 5);
    EXPECT_TRUE(r->DeleteElement(r->St));
    EXPECT_EQ(+boundary.eh().IDF, 7);
    EXPECT_EQ(+Entry(*r, 5).eid.IDF, 7);
}

TEST_F(ChangeTest, ParcelStatesAndWholeDrawingChanges) {
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Parcela pozem.", 1, 1),
                                            Feature(2, Fea_Line, "PK parc.pozem.", 1, 0x40)};
    std::vector<TBuf> recs = {CatalogueRecordOf(feats)};
    for (uint16_t idf : {uint16_t(1), uint16_t(1), uint16_t(2)}) {
        TBuf l = Line115({{0, 0, 0, 0x80}, {100, 0, 0, 0x81}, {200, 0, 0, 0x81}});
        PutU16(l, 2, idf);
        recs.push_back(l);
    }
    auto r = TLyxRepos::Create(Write("s.QYD2", DrawingOf(recs)), omExcl);
    int32_t lines = 0, cents = 0;
    r->TestKnStav(lines, cents);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(cents, 0);
    r->TestPkStav(lines, cents);
    EXPECT_EQ(lines, 1);

    // Node marks of the line ends go, the middle vertex keeps its own; the flags are restored.
    const uint16_t stat = r->RepStat();
    r->ClearAtr_Node();
    EXPECT_EQ(r->RepStat() & (rsInPlace | rsNoSez), stat & (rsInPlace | rsNoSez));
    TElemObj& el = Load(*r, 3);
    TLyxVert_2 v;
    el.GetVertN(v, 0);
    EXPECT_EQ(v.PL.Atr.geo, 0);
    el.GetVertN(v, 1);
    EXPECT_EQ(v.PL.Atr.geo, 0x81);
    el.GetVertN(v, 2);
    EXPECT_EQ(v.PL.Atr.geo, 0x01);
    EXPECT_EQ(r->Count(), 5) << "rewritten in place";

    TVfkIdRec ids[32];
    EXPECT_EQ(r->GetVfkID(r->St, ids), 0) << "not from VFK";
}

TEST_F(ChangeTest, TakingBackSelectedCancellations) {
    std::vector<TBuf> recs = {CatalogueRecordOf({Feature(1, Fea_Line, "Hranice")})};
    for (int i = 0; i < 3; ++i) {
        TBuf l = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}});
        PutU16(l, 2, 1);
        PutU16(l, 28, 0x0902);
        recs.push_back(l);
    }
    auto r = TLyxRepos::Create(Write("u.QYD2", DrawingOf(recs)), omExcl);
    r->SetModEditVFK(true);
    for (int32_t n : {3, 4}) {
        Load(*r, n);
        ASSERT_TRUE(r->DeleteElement(r->St));
    }
    EXPECT_EQ(r->UnDelVeVFKSelected(), 0) << "nothing selected";
    for (int32_t n : {3, 5}) {
        TObjIndex e = Entry(*r, n);
        e.eStat |= 0x2;
        r->AdrF->WriteRecNum(&e, n);
    }
    EXPECT_EQ(r->UnDelVeVFKSelected(), 1) << "the selected live line was not cancelled";
    EXPECT_EQ(Load(*r, 3).eh().EFlag & EFlagVfkZrus, 0);
    EXPECT_EQ(Load(*r, 4).eh().EFlag & EFlagVfkZrus, EFlagVfkZrus) << "not selected";
    EXPECT_EQ(r->UnDelVeVFKSelected(), 0) << "already taken back";
}

TEST_F(ChangeTest, WorkLinesTakeTheReferenceLineFeature) {
    TFeatureRec ref = Feature(2, Fea_Line, "zs_odkazové čáry");
    ref.dh.PenS = 5;
    TBuf single = Line115({{0, 0, 0, 0}});
    auto r = TLyxRepos::Create(Write("w.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice"), ref}),
                                                         Line115({{0, 0, 0, 0}, {100, 0, 0, 1}, {100, 100, 0, 1}}),
                                                         single, LineRecord121(false)})),
                               omExcl);
    const int32_t count = r->Count();
    for (int32_t n : {4, 5}) {
        TElemObj other(r.get(), Full(115));
        ASSERT_TRUE(r->ReadElInd(n, other));
        EXPECT_EQ(r->SaveToWorkEl(other), 0);
    }
    EXPECT_EQ(r->Count(), count) << "a single vertex and an old-kind line give nothing";

    TElemObj line(r.get(), Full(115));
    ASSERT_TRUE(r->ReadElInd(3, line));
    EXPECT_EQ(r->SaveToWorkEl(line), 0);
    ASSERT_EQ(r->Count(), count + 1);
    TElemObj& work = Load(*r, count + 1);
    EXPECT_EQ(+work.eh().IDF, 2);
    EXPECT_EQ(+work.eh().Lvl, +ref.Lvl);
    EXPECT_EQ(+work.dh().PenC, +ref.dh.PenC);
    ASSERT_EQ(work.nVertex(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(work.GetTypCary(i), 5) << i;
        EXPECT_EQ(work.GetSilaCary(i), 2) << i;
    }
    EXPECT_EQ(work.GetXY(2), line.GetXY(2));

    auto without = TLyxRepos::Create(Write("n.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice")}),
                                                               Line115({{0, 0, 0, 0}, {100, 0, 0, 1}})})),
                                     omExcl);
    const int32_t before = without->Count();
    TElemObj l2(without.get(), Full(115));
    ASSERT_TRUE(without->ReadElInd(3, l2));
    without->SaveToWorkEl(l2);
    EXPECT_EQ(without->Count(), before) << "no reference-line feature";
}
