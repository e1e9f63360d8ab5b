/*
 * Drives TVfpIdList through its in-memory rules (numbering, ignoring, selecting, comparing) and
 * through its round trip to a drawing. On the way out, UpdateVfk turns records of kind 4204 into
 * identifier texts; on the way back, GetOpuIdRec reads one text and InitVfpIdList gathers them
 * into a list held by the repository. A record's ElInd ties it to its element, so records read
 * back can be changed and written again.
 */
#include "store/tests/ReposFixture.h"

#include "foundation/DSysUtil_Compare.h"
#include "store/DWorkObj_VfpId.h"
#include "store/tests/TestRepos.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// With the default ElInd of -1 the record points at no element, so UpdateVfk appends a text
// instead of replacing one.
TVfpIdRec Id(int32_t id, int32_t flag = 0, int32_t elInd = -1) {
    TVfpIdRec r;
    r.id = id;
    r.Flag = flag;
    r.ElInd = elInd;
    return r;
}

std::vector<int32_t> Ids(const TVfpIdList& l) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < l.Count(); ++i)
        v.push_back(l.GetIdObj(i)->ID());
    return v;
}

class VfpIdTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
    }
};

} // namespace

TEST_F(VfpIdTest, NumberingSelectionAndIgnoring) {
    TTestRepos r;
    TVfpIdList l(&r, 4204);
    int32_t told = 0;
    // The handler captures told by reference, so told has to outlive the deliveries made further
    // down.
    l.FEdForm = platform::MessageBus().Register([&](platform::TMessage& m) { told += m.Msg == MsgVfpIdChanged; });
    for (int32_t id : {1, -1, 2, 4, -2})
        l.AddRec(Id(id));
    // The return value is an index, not an id: after 1, -1, 2 the known id 2 stands at index 2.
    // Two negative ids are present, hence GenCount 2.
    EXPECT_EQ(l.AddRec(Id(2)), 2) << "a known id is not added again";
    EXPECT_EQ(l.GenCount(), 2);
    EXPECT_EQ(l.MaxID(), 4);
    // Provisional ids take the lowest free numbers in list order: with 1, 2 and 4 taken, -1
    // becomes 3 and -2 becomes 5. Real ids keep their numbers.
    l.Ocisluj();
    EXPECT_EQ(Ids(l), (std::vector<int32_t>{1, 3, 2, 4, 5}));
    EXPECT_EQ(l.GenCount(), 0);
    EXPECT_EQ(l.MaxID(), 5);
    EXPECT_EQ(l.GetIdObj(0)->SetID(4), -1) << "a taken number";
    EXPECT_EQ(l.GetIdObj(0)->ID(), 1);
    EXPECT_EQ(l.GetIdObj(9), nullptr);

    l.SelecAll();
    EXPECT_EQ(l.SelCount(), 5);
    // Ignoring the entry numbered 3 clears its id to 0 and takes it out of the selection, so the
    // count drops from 5 to 4.
    l.GetIdObj(1)->SetIsIgnor(true);
    EXPECT_EQ(l.GetIdObj(1)->ID(), 0);
    EXPECT_EQ(l.GetIdObj(1)->Rec().Flag, vfIgnor);
    EXPECT_EQ(l.SelCount(), 4);
    l.GetIdObj(1)->SetIsSelected(true);
    EXPECT_EQ(l.SelCount(), 4) << "ignored entries keep their selection";
    // Only the four selected entries go. The ignored one stays with id 0, which also brings MaxID
    // down to 0.
    l.DeleteId(true);
    EXPECT_EQ(Ids(l), (std::vector<int32_t>{0}));
    EXPECT_EQ(l.MaxID(), 0);
    // Notifications wait in the bus until they are processed, so the counter is read after this
    // call. The lower bound leaves their exact number open.
    platform::MessageBus().processPendingMessages();
    EXPECT_GE(told, 3);

    // Un-ignoring takes the next free provisional number; ignored records are always added.
    TVfpIdList g(&r, 4204);
    g.AddRec(Id(-1));
    g.AddRec(Id(-2));
    g.AddRec(Id(0, vfIgnor));
    EXPECT_EQ(g.AddRec(Id(0, vfIgnor)), 3);
    g.GetIdObj(2)->SetIsIgnor(false);
    EXPECT_EQ(g.GetIdObj(2)->ID(), -3);
    EXPECT_TRUE(g.GetIdObj(2)->IsGener());
}

TEST_F(VfpIdTest, ComparingAndCopyingLists) {
    TTestRepos r;
    TVfpIdList a(&r, 4204), b(&r, 4204);
    // Two empty lists do not count as a match, although they hold the same ids.
    EXPECT_EQ(a.CompareList(b), 0) << "empty";
    for (int32_t id : {1, 2})
        a.AddRec(Id(id));
    b.CopyFrom(a);
    b.AddRec(Id(-1));
    EXPECT_EQ(b.CompareList(a), 1) << "the rest holds no real id";
    b.AddRec(Id(9));
    EXPECT_EQ(b.CompareList(a), 0);
    TVfpIdRec p = Id(1), q = Id(1);
    // With equal ids, res decides for kind 4204: 0 sorts before 1. Kind 4205 leaves res out, so
    // the same pair compares equal there.
    q.res = 1;
    EXPECT_LT(a.CompRec(p, q), 0);
    TVfpIdList mdp(&r, 4205);
    EXPECT_EQ(mdp.CompRec(p, q), 0) << "parts compare dp and zv";
}

TEST_F(VfpIdTest, PerimetersWrittenBack) {
    // The catalogue feature numbered 5 is what IdfIdOpu picks up, and the records below carry the
    // same number in IdTyp.
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "3.01"), Feature(5, Fea_Text, "ID PÚ", 0, 0x00010001)};
    auto r = TLyxRepos::Create(Write("v.QYD2", DrawingOf({CatalogueRecordOf(feats)})), omExcl);
    ASSERT_EQ(r->IdfIdOpu, 5);
    const int32_t before = r->Count();
    TVfpIdList l(r.get(), 4204);
    TVfpIdRec rec = Id(7);
    rec.IdTyp = 5;
    rec.res = 1;
    rec.poz = "AB";
    rec.Def = r->TrObj->LP_DP({1000, 2000});
    l.AddRec(rec);
    l.AddRec(Id(0, vfIgnor));
    l.UpdateVfk();
    ASSERT_EQ(r->Count(), before + 1) << "one text for the real id";
    TElemObj& el = Load(*r, before + 1);
    EXPECT_EQ(el.ElTxt(), "7");
    EXPECT_EQ(el.IdfEl(), 5);
    const uint8_t* atr = nullptr;
    ASSERT_GE(el.GetPElAtr(atIdOpu, atr), 0);
    // The attribute starts with a 16-bit value, low byte first. Here it is 14, that is 12 plus the
    // two characters of poz.
    EXPECT_EQ(atr[0] | atr[1] << 8, 12 + 2);
    TVfpIdRec back;
    back.IdTyp = 5;
    ASSERT_TRUE(el.GetOpuIdRec(back));
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(back.res, 1);
    EXPECT_EQ(back.poz, "AB");
    EXPECT_EQ(back.ElInd, before + 1);

    // A changed identity replaces its element; an unchanged one stays.
    TVfpIdList m(r.get(), 4204);
    // The copy keeps the ElInd read from the text, which tells UpdateVfk which element to delete.
    // The replacement is appended at before + 2, not written in place.
    TVfpIdRec changed = back;
    changed.res = 0;
    m.AddRec(changed);
    m.UpdateVfk();
    EXPECT_TRUE(Load(*r, before + 1).ElDelete());
    ASSERT_EQ(r->Count(), before + 2);
    TVfpIdRec now;
    now.IdTyp = 5;
    ASSERT_TRUE(Load(*r, before + 2).GetOpuIdRec(now));
    EXPECT_EQ(now.res, 0);
    TVfpIdList same(r.get(), 4204);
    same.AddRec(now);
    same.UpdateVfk();
    EXPECT_EQ(r->Count(), before + 2);

    // The other kinds write nothing.
    TVfpIdList mdp(r.get(), 4205);
    mdp.AddRec(Id(3));
    mdp.UpdateVfk();
    EXPECT_EQ(r->Count(), before + 2);
}

TEST_F(VfpIdTest, ListOfTheDrawingsIdentifierTexts) {
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "3.01"),
                                            Feature(5, Fea_Text, "ID PÚ", 0, 0x00010001),
                                            Feature(6, Fea_Text, "ID BPEJ", 0, 0x00010001)};
    auto r = TLyxRepos::Create(Write("l.QYD2", DrawingOf({CatalogueRecordOf(feats)})), omExcl);
    ASSERT_EQ(r->IdfIdOpu, 5);
    ASSERT_EQ(r->IdfIdMdp, 0);
    // Perimeters 7, 9 and 12 written as identifier texts; 9 is then replaced, its old text deleted.
    TVfpIdList w(r.get(), 4204);
    for (int32_t id : {7, 9, 12}) {
        TVfpIdRec rec = Id(id);
        rec.IdTyp = 5;
        rec.poz = "P" + std::to_string(id);
        rec.Def = r->TrObj->LP_DP({1000 * id, 2000});
        w.AddRec(rec);
    }
    w.UpdateVfk();
    // Texts are appended in list order, so 12 is the last element, 9 the one before it and 7
    // stands at nine - 1.
    const int32_t nine = r->Count() - 1;
    TVfpIdRec stored;
    stored.IdTyp = 5;
    ASSERT_TRUE(Load(*r, nine).GetOpuIdRec(stored));
    ASSERT_EQ(stored.id, 9);
    TVfpIdList change(r.get(), 4204);
    stored.res = 1;
    change.AddRec(stored);
    change.UpdateVfk();
    ASSERT_TRUE(Load(*r, nine).ElDelete());

    ASSERT_TRUE(r->InitVfpIdList(4204));
    // The repository holds the list, and the next InitVfpIdList puts another in its place. That is
    // why the loop below fetches the pointer anew and no longer uses l.
    const TVfpIdList* l = r->VfpIdList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Feat_Typ(), 4204);
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{7, 12, 9})) << "in element order, the deleted text left out";
    EXPECT_EQ(l->GetIdObj(2)->Res(), 1);
    EXPECT_EQ(l->GetIdObj(1)->Poz(), "P12");
    EXPECT_EQ(l->GetIdObj(0)->Rec().ElInd, nine - 1);
    EXPECT_EQ(l->MaxID(), 12);

    // A kind whose feature the catalogue lacks, and a kind without texts: empty lists that replace it.
    struct TCase {
        uint16_t kind;
        int32_t idTyp;
    };
    // Kind 4205 gets IdTyp 0 because the catalogue has no feature for it, while 4206 finds feature
    // 6 but no text. Both return false, yet leave an empty list rather than a null pointer.
    for (const TCase& c : {TCase{4205, 0}, {4206, 6}}) {
        EXPECT_FALSE(r->InitVfpIdList(c.kind)) << c.kind;
        ASSERT_NE(r->VfpIdList(), nullptr);
        EXPECT_EQ(r->VfpIdList()->Count(), 0);
        EXPECT_EQ(r->VfpIdList()->IdTyp(), c.idTyp);
    }
}
