/*
 * Checks the numbering of areas by the texts that lie in them and the writing of valuation codes
 * to both sides of boundary lines. Each test writes a small drawing, opens it, adds texts and lets
 * the topology build the areas; a numbering method then gives the area records their entries.
 * Codes take two steps: CislaBonit fills a table of codes by line and side, and SetKodyBpej stores
 * that table as line attributes. An area list is dropped before the repository it was built from
 * is replaced.
 */
#include "foundation/DMemRec.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Cisla.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TPuLine = std::vector<std::pair<int32_t, int32_t>>;

// Feature numbers in the test catalogue; Open checks that the repository arrives at the same
// number for IdfIdBpej.
constexpr uint16_t puLine = 1, puIdBpej = 2, puIdMdp = 3, puIdOpu = 4, puKod = 5, puNeKod = 6;

std::vector<TFeatureRec> PuFeatures(bool withNeKod = true) {
    std::vector<TFeatureRec> f = {Feature(puLine, Fea_Line, "Hranice"),
                                  Feature(puIdBpej, Fea_Text, "ID BPEJ"),
                                  Feature(puIdMdp, Fea_Text, "ID MDP"), Feature(puIdOpu, Fea_Text, "ID PÚ"),
                                  Feature(puKod, Fea_Text, "Kód BPEJ")};
    if (withNeKod)
        f.push_back(Feature(puNeKod, Fea_Text, "Kód ne BPEJ"));
    return f;
}

// An attribute record of the kind with the payload.
template <class T> TBuf PuAtr(uint16_t kind, const T& body) {
    TBuf b(4 + sizeof body);
    // The length comes first and counts the 4 header bytes too. The payload is copied as it lies
    // in memory, so T must be trivially copyable.
    const TElAtr_hdr h{uint16_t(b.size()), kind};
    std::memcpy(b.data(), &h, 4);
    std::memcpy(b.data() + 4, &body, sizeof body);
    return b;
}

TBuf BpejAtr(int32_t id, const char* kod, double cena) {
    TElemIdBpej b;
    b.id = id;
    b.kod.Assign(kod);
    b.cena = cena;
    return PuAtr(atIdBpej, b);
}

TBuf OpuAtr(int32_t id, uint16_t kind) {
    return PuAtr(atIdOpu, TElemIdOpu{id, kind, 0});
}

// Lines of feature 1 on level 10 in centimetres (100 units a metre); their areas by the store's topology.
class CislaPUTest : public ReposTest {
protected:
    void Open(const std::vector<TPuLine>& lines, bool withNeKod = true, uint16_t vfkLine = 0) {
        std::vector<TBuf> recs = {CatalogueRecordOf(PuFeatures(withNeKod))};
        for (const TPuLine& l : lines) {
            std::vector<TV> vs;
            // vs is still empty when the first vertex is built, which gives it the mark 0; the
            // others get 1.
            for (const auto& [x, y] : l)
                vs.push_back({x, y, 0, uint8_t(vs.empty() ? 0 : 1)});
            recs.push_back(Line115(vs, int32_t(recs.size()) + 10));
            // recs already holds the catalogue and this line, so its size minus 1 is the line's
            // number from 1; the default 0 matches none.
            if (recs.size() - 1 == vfkLine)
                PutU16(recs.back(), 28, 0x0902); // taken from the exchange file
        }
        // The file number must change with each call: a second Open creates its drawing while R
        // still holds the first one, opened exclusively.
        R = TLyxRepos::Create(Write("pu" + std::to_string(++Files) + ".QYD2", DrawingOf(recs)), omExcl);
        ASSERT_EQ(R->IdfIdBpej, puIdBpej);
    }
    // The element number of line k (from 1): the header and the catalogue come first.
    static int32_t LineEl(int32_t k) { return k + 2; }
    // Three separate squares of 10 m at x = 0, 20 and 40 m.
    void ThreeSquares() { Open({Ring(0), Ring(2000), Ring(4000)}); }
    static TPuLine Ring(int32_t x) { return {{x, 0}, {x + 1000, 0}, {x + 1000, 1000}, {x, 1000}, {x, 0}}; }
    // Two squares sharing the line x = 10 m: lines 1 and 2 the outer sides of the left and the right one,
    // line 3 the shared side.
    void TwoSquares(bool withNeKod = true, uint16_t vfkLine = 0) {
        Open({{{1000, 0}, {0, 0}, {0, 1000}, {1000, 1000}},
              {{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}},
              {{1000, 0}, {1000, 1000}}},
             withNeKod, vfkLine);
    }
    std::unique_ptr<TArealObj> Areas() {
        std::unique_ptr<TArealObj> list;
        TDefTopoRec t;
        t.StatF = sfDefined;
        t.lkat.set(10);
        t.ltyp.set(115);
        uint32_t ms = 0;
        R->TvorShape(&t, 0, list, ms, true, false, nullptr);
        return list;
    }
    // The point in metres from the lines' origin.
    TDPoint Pt(const TDPoint& m) const { return R->TrObj->LP_DP({int32_t(m.X * 100), int32_t(m.Y * 100)}); }
    // A text of the feature at p with the attribute record, if any; its element number.
    int32_t Text(uint16_t idf, const std::string& text, const TDPoint& p, const TBuf& atr = {}) {
        TFeatureRec f;
        // EXPECT rather than ASSERT, which needs a function that returns void.
        EXPECT_TRUE(R->LFeaM->GetFeat(idf, f));
        TElemObj el(R.get(), ToTypElem(2, 17));
        R->InitFeatText(el, f);
        el.SetXYD(Pt(p));
        el.SetElTxt(text);
        if (!atr.empty())
            el.AddElAtr(atr);
        el.ElStat |= esAll;
        return R->AddObj(el);
    }
    // The area holding p, and the texts of its entries.
    const TPlochaRec2& At(TArealObj& P, const TDPoint& p) const {
        // A negative index means that no area holds p. The failure is recorded and the first area
        // returned so that the test can go on, which needs a list that is not empty.
        const int32_t a = P.DpInAreal(Pt(p), nullptr, true, false);
        EXPECT_GE(a, 0);
        return *P.Rec(a < 0 ? 0 : a);
    }
    static std::vector<std::string> Entries(const TPlochaRec2& a) {
        std::vector<std::string> v;
        if (a.CO)
            for (const TErrCentrDsc& e : a.CO->Cia)
                v.push_back(e.Caption31);
        return v;
    }
    // The first entry of every area in list order.
    static std::vector<std::string> Order(TArealObj& P) {
        std::vector<std::string> v;
        // at(0) throws for an area without entries. The perimeter test relies on the marker entry
        // that numbering gives to an area without a text.
        for (int32_t i = 0; i < P.Count(); ++i)
            v.push_back(Entries(*P.Rec(i)).at(0));
        return v;
    }
    static TBpejStranaRec Sides(TMemRec& t, int32_t el) {
        for (int32_t i = 0; i < t.Count(); ++i) {
            TBpejStranaRec s;
            t.ReadRec(&s, i);
            if (s.ElInd == el)
                return s;
        }
        ADD_FAILURE() << "no side codes of " << el;
        return {};
    }
    // A 0 is the code of a side without an area or of one whose text is not a number.
    static std::pair<int32_t, int32_t> Codes(const TBpejStranaRec& s) {
        return {+s.kody.side[0].ElInd, +s.kody.side[1].ElInd};
    }
    // The element's stored head, body and attributes.
    TBuf Bytes(int32_t el) {
        // The spans only view the element, so their bytes are copied to be compared after a later
        // change.
        TElemObj& e = Load(*R, el);
        const auto pel = e.PelSpan(), atr = e.AtrSpan();
        TBuf b(pel.begin(), pel.end());
        b.insert(b.end(), atr.begin(), atr.end());
        return b;
    }

    std::unique_ptr<TLyxRepos> R;
    int32_t Files = 0;
};

} // namespace

TEST_F(CislaPUTest, BpejIdentifiersNumberTheAreas) {
    ThreeSquares();
    Text(puIdBpej, "7", {5, 5}, BpejAtr(7, "50111", 12.5));
    Text(puIdBpej, "3", {25, 5}, BpejAtr(3, "51300", 4));
    Text(puIdBpej, "9", {26, 6}); // no identifier attribute
    Text(puIdBpej, "5", {45, 5}, BpejAtr(5, "60000", 0));
    auto P = Areas();
    // The result counts areas with an identifier, not identifiers: it is still 3 below, when the
    // middle square holds two.
    EXPECT_EQ(R->CislaBpejPU(*P), 3);
    EXPECT_EQ(Entries(At(*P, {5, 5})), (std::vector<std::string>{"id=0007 kod=50111 cena=12.50"}));
    EXPECT_EQ(+At(*P, {25, 5}).nCent, 1) << "the element without its attribute is no identifier";
    EXPECT_EQ(P->BezCentr + P->VicCentr, 0);
    // Without faulty areas the order is that of the entry texts, 3, 5, 7, although the squares
    // hold 7, 3 and 5 from left to right.
    EXPECT_EQ(Order(*P),
              (std::vector<std::string>{"id=0003 kod=51300 cena=4.00", "id=0005 kod=60000 cena=0.00",
                                        "id=0007 kod=50111 cena=12.50"}));

    // A second identifier in the middle square: the faulty-area order puts it last, after the areas with
    // one identifier, though its first text sorts first.
    Text(puIdBpej, "8", {24, 4}, BpejAtr(8, "51300", 4));
    // A fresh list is built, as the first numbering has already filled and reordered the old one.
    P = Areas();
    EXPECT_EQ(R->CislaBpejPU(*P), 3);
    const TPlochaRec2& two = At(*P, {25, 5});
    EXPECT_EQ(+two.nCent, 2);
    EXPECT_EQ(Entries(two).size(), 2u);
    // VicCentr counts the areas with more than one identifier, BezCentr those with none.
    EXPECT_EQ(P->VicCentr, 1);
    EXPECT_EQ(P->BezCentr, 0);
    EXPECT_EQ(Order(*P),
              (std::vector<std::string>{"id=0005 kod=60000 cena=0.00", "id=0007 kod=50111 cena=12.50",
                                        "id=0003 kod=51300 cena=4.00"}));
}

TEST_F(CislaPUTest, PerimetersAlwaysInTextOrderAndMdpUnits) {
    ThreeSquares();
    Text(puIdOpu, "13", {5, 5}, OpuAtr(13, 0));
    Text(puIdOpu, "12", {25, 5}, OpuAtr(12, 1));
    Text(puIdOpu, "14", {26, 6}, OpuAtr(14, 2));
    Text(puIdMdp, "4", {45, 5}, PuAtr(atIdMdp, TElemIdMdp{4, 2, 3}));
    ASSERT_TRUE(R->InitVfpIdList(atIdOpu));
    auto P = Areas();
    EXPECT_EQ(R->CislaObvoduPU(*P), 2);
    // The kind given to OpuAtr picks the word: 1 is ŘEŠENÝ and 0 neřešený, while 2 has no word and
    // is printed as the number.
    EXPECT_EQ(Entries(At(*P, {25, 5})), (std::vector<std::string>{"0012   ŘEŠENÝ", "0014   2"}));
    EXPECT_EQ(Entries(At(*P, {5, 5})), (std::vector<std::string>{"0013   neřešený"}));
    EXPECT_EQ(P->VicCentr + P->BezCentr, 2) << "an area with two perimeters and one with none";
    // The area of 0012 and 0014 has two perimeters, so the order of the identifier test above
    // would put it last; here it comes before 0013.
    EXPECT_EQ(Order(*P).at(1), "0012   ŘEŠENÝ") << "by text even with faulty areas, after the marker entry";
    EXPECT_EQ(Order(*P).at(2), "0013   neřešený");

    P = Areas();
    EXPECT_EQ(R->CislaMdpPU(*P), 1);
    EXPECT_EQ(Entries(At(*P, {45, 5})), (std::vector<std::string>{"id=0004 dp=2 zv=3"}));
}

TEST_F(CislaPUTest, SoilValuationCodesOnBothSidesOfTheLines) {
    TwoSquares();
    const int32_t left = Text(puKod, "50111", {5, 5});
    // The blanks around the code are cut: the code list and the area's entry below read 51300.
    Text(puNeKod, " 51300 ", {15, 5});
    const int32_t outside = Text(puKod, "60000", {30, 5});
    // An empty text is no code: the left square keeps a count of 1 and its link to the first text.
    Text(puKod, "", {6, 6});
    auto P = Areas();
    ASSERT_EQ(P->Count(), 2);
    std::vector<std::string> kody;
    TMemRec mimo(sizeof(TCentrPolohaRec), 0, 16);
    std::unique_ptr<TMemRec> strany;
    // The code outside both squares counts as well and goes into kody; it is also collected in
    // mimo.
    EXPECT_EQ(R->CislaBonit(*P, kody, &mimo, strany), 3);
    EXPECT_EQ(kody, (std::vector<std::string>{"50111", "51300", "60000"}));
    EXPECT_EQ(P->CentrTyp, 2);
    ASSERT_EQ(mimo.Count(), 1);
    TCentrPolohaRec out;
    mimo.ReadRec(&out, 0);
    EXPECT_EQ(out.ind, outside);
    EXPECT_EQ(out.ccN.ADil().Str(), "60000");
    const TPlochaRec2& a = At(*P, {5, 5});
    EXPECT_EQ(+a.nCent, 1);
    EXPECT_EQ(a.Pom1_.Prev(), 0);
    EXPECT_EQ(a.Pom1_.Next(), left);
    EXPECT_EQ(Entries(At(*P, {15, 5})), (std::vector<std::string>{"51300"}));

    // The left square's ring walks the shared line against its direction, the right one along it.
    ASSERT_EQ(strany->Count(), 3);
    EXPECT_EQ(Codes(Sides(*strany, LineEl(3))), std::make_pair(50111, 51300));
    const auto outer = Codes(Sides(*strany, LineEl(1)));
    EXPECT_EQ(outer.first + outer.second, 50111);
    EXPECT_TRUE(outer.first == 0 || outer.second == 0) << "the outer side has no area";

    // The result counts the lines written. The loop below reads the attributes back, so this call
    // has to come first.
    EXPECT_EQ(R->SetKodyBpej(*strany), 3);
    for (int32_t k : {1, 2, 3}) {
        const uint8_t* atr = nullptr;
        ASSERT_GE(Load(*R, LineEl(k)).GetPElAtr(atLineCentr, atr), 0) << k;
        TElAtr_hdr h;
        TLineCentrID id;
        // The attribute is copied out by bytes, since atr is a plain byte pointer with no promise
        // of alignment for the two types.
        std::memcpy(&h, atr, 4);
        std::memcpy(&id, atr + 4, sizeof id);
        // 4 bytes of header and 12 for the codes of the two sides.
        EXPECT_EQ(+h.len, 16);
        EXPECT_EQ(id.side[0].StaC + id.side[1].StaC, 0);
        const TBpejStranaRec s = Sides(*strany, LineEl(k));
        EXPECT_EQ(+id.side[0].ElInd, +s.kody.side[0].ElInd);
        EXPECT_EQ(+id.side[1].ElInd, +s.kody.side[1].ElInd);
    }
    EXPECT_EQ(R->SetKodyBpej(*strany), 0) << "nothing changed";
}

TEST_F(CislaPUTest, MissingFeatureUnreadableCodeAndExchangeFileLines) {
    TwoSquares(false);
    Text(puKod, "50111", {5, 5});
    auto P = Areas();
    // Both outputs start out filled, which shows that CislaBonit empties them even when it can
    // number nothing.
    std::vector<std::string> kody = {"old"};
    TMemRec mimo(sizeof(TCentrPolohaRec), 0, 16);
    const TCentrPolohaRec stale;
    mimo.AppendRecord(&stale);
    mimo.Post();
    std::unique_ptr<TMemRec> strany;
    EXPECT_EQ(R->CislaBonit(*P, kody, &mimo, strany), 0) << "no \"Kód ne BPEJ\"";
    EXPECT_TRUE(kody.empty());
    EXPECT_EQ(mimo.Count(), 0);
    // The table is created on this path too, so a caller can ask for its count without a null
    // check.
    ASSERT_TRUE(strany);
    EXPECT_EQ(strany->Count(), 0);
    EXPECT_EQ(static_cast<TPlochyCentrList*>(P->Rec(0)->CO), nullptr);

    // "NP" is no number: the right square's sides get 0; the left square's outer line is the exchange
    // file's and keeps its bytes.
    P.reset();
    // The old areas are released above because this call replaces the repository they were built
    // from.
    TwoSquares(true, 1);
    Text(puKod, "50111", {5, 5});
    Text(puKod, "NP", {15, 5});
    P = Areas();
    // "NP" counts as a code here; it turns into 0 only when the sides of the lines need a number.
    EXPECT_EQ(R->CislaBonit(*P, kody, &mimo, strany), 2);
    EXPECT_EQ(Codes(Sides(*strany, LineEl(3))), std::make_pair(50111, 0));
    EXPECT_EQ(Codes(Sides(*strany, LineEl(2))), std::make_pair(0, 0));
    const TBuf before = Bytes(LineEl(1));
    EXPECT_EQ(R->SetKodyBpej(*strany), 2);
    EXPECT_EQ(Bytes(LineEl(1)), before);
}
