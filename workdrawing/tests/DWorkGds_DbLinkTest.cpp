/*
 * Connects a drawing to parcel databases through fakes and checks which link is chosen, what it is
 * asked and what the store and main window learn of it. The NewDbLink port is replaced by a
 * factory that records the settings it gets; Connect writes the parameter file, reloads it and
 * calls TestDbf, which leads to that factory. The later tests put hand-built areas and labels into
 * the store and look them up by key, by place or through a fake viewing page.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_DbList.h"
#include "workdrawing/DWorkGds_DbLink.h"
#include "display/DgData_WebBrow.h"
#include "platform/Dbf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"

namespace tarvo::test {
namespace {

// A link that remembers the settings it was made with.
class TFakeLink : public TGdsDbLink {
public:
    // The settings go straight into the base fields, so the link looks connected without opening a
    // database.
    TFakeLink(TGDSource* g, const TDbLinkSettings& s) : TGdsDbLink(g, 0, uint16_t(s.Kind)), Settings(s) {
        FPriID = s.DbID;
        ActDb = s.Database;
        ActTable = s.Table;
    }
    void SetEntNum(int32_t v) override { FEntNum = v; }
    void SetRead_Only(bool v) override { FReadOnly = v; }
    TDbLinkSettings Settings;
};

// The cadastral database link: its parcel row is found for every number.
class TFakeCadastralLink : public TFakeLink, public TCadastralLink {
public:
    using TFakeLink::TFakeLink;
    using TFakeLink::GotoCentrCislo;
    // Adding one makes the answer differ from the question, so a test can tell that the link was
    // really asked.
    int64_t Par_IDtoOP_ID(int64_t parId) override { return parId + 1; }
    bool TestRuianIsknMdb() override { return true; }
};

class TFakeWebBrow : public TFWebBrow08 {
public:
    void SetNahlizeniDoKnCuzkXY(std::string&, double, double) override {}
    std::string LabErr() const override { return Err; }
    // The fifth and the last argument are not recorded, so index 4 of an entry is kup, the sixth
    // argument.
    std::string SetNahlizeniDoKnCuzk(int32_t ku, int32_t sk, int32_t pc, int32_t pod, int32_t, int32_t kup,
                                     bool) override {
        Asked.push_back({ku, sk, pc, pod, kup});
        return Text;
    }
    std::vector<std::array<int32_t, 5>> Asked;
    // Text is what the page answers and Err what LabErr reports; a test sets them to steer the
    // result of ZobrazKnCuzak.
    std::string Text = "ok", Err;
};

class WorkGdsDbLinkTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("D.QYD", {Feature(1, 2, "Hranice")});
        Write("kn.mdb", "");
        Write("other.mdb", "");
        // Kind 2 gives the cadastral fake, or an exception while FailAdo is set; other kinds give
        // the plain one. The settings are recorded first, so a failed attempt also shows in Made.
        WorkGdsPorts().NewDbLink = [this](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
            Made.push_back(s);
            if (s.Kind == 2) {
                if (FailAdo)
                    throw std::runtime_error("Provider=x;PWD=tajne;Data Source=kn.mdb");
                return std::make_shared<TFakeCadastralLink>(&g, s);
            }
            return std::make_shared<TFakeLink>(&g, s);
        };
    }
    void TearDown() override {
        // The factory set by a test captures that test's local variables by reference, so it must
        // not outlive the test.
        SetWebBrow08Factory(nullptr);
        WorkGdsDrawingTest::TearDown();
    }
    // The parameter file beside the drawing, read again, and the link connected.
    void Connect(const std::string& start) {
        Write("D.DGX", "[START]\r\nDATABASE=kn.mdb\r\nDGN_Entity=1\r\n" + start);
        // TestDbf works from the parameters already loaded, so the rewritten file has to be read
        // again first.
        G->ReloadDgx();
        G->TestDbf();
    }
    // A selection record needs just the drawing's handle and the element number to name an
    // element.
    TObjSelect Pick(int32_t n) {
        TObjSelect o;
        o.Source = G->GdsHandle();
        o.Data.IDO4 = n;
        return o;
    }
    std::vector<TDbLinkSettings> Made;
    bool FailAdo = false;
};

TEST_F(WorkGdsDbLinkTest, TheParameterFileChoosesTheLink) {
    Connect("Db_TYP=2\r\nKU_PorCis=5\r\n");
    ASSERT_EQ(Made.size(), 1u);
    // Db_TYP=2 arrives as TableKind 2 under Kind 5, so the factory returns the plain fake here;
    // EN_ADO is what leads to Kind 2.
    EXPECT_EQ(Made[0].Kind, 5);
    EXPECT_EQ(Made[0].TableKind, 2);
    ASSERT_NE(G->DbLink(), nullptr);
    EXPECT_TRUE(R().DbParc1R.flag & 0x02);
    for (const char* typ : {"7", "X"}) {
        // Made keeps growing over the calls, so it is emptied before each new type is tried.
        Made.clear();
        Connect(std::string("Db_TYP=") + typ + "\r\nKU_PorCis=5\r\n");
        EXPECT_TRUE(Made.empty()) << typ;
        EXPECT_EQ(G->DbList->Count(), 0) << typ;
    }
    Connect("Db_TYP=2\r\nKU_PorCis=0\r\n");
    EXPECT_TRUE(Made.empty()) << "no area serial number, no link";
}

TEST_F(WorkGdsDbLinkTest, TheLinkedDrawingLoadsTheFillFileOfItsParameterFile) {
    const int32_t last = R().Count();
    {
        // The file is prepared with a separate object, so the store itself still has no fill
        // attributes when Connect first names the file.
        TFillAtrObj saved(R());
        saved.SetSize();
        saved.SetFillAtrRec(last, {0x01, 5, 0});
        saved.SaveToFile(Path("barvy.fio"));
    }
    Pom->Prn.clear();
    Connect("Db_TYP=2\r\nKU_PorCis=5\r\nFIO=barvy.fio\r\n");
    EXPECT_TRUE(Pom->Prn.empty()) << "a store without fill attributes loads nothing";
    // This is a reference to the store's own pointer: what TestDbf loads shows through it, and the
    // reset at the end removes the attributes from the store.
    auto& fills = R().FillAtrObj = std::make_unique<TFillAtrObj>(R());
    Connect("Db_TYP=2\r\nKU_PorCis=5\r\nFIO=barvy.fio\r\n");
    EXPECT_EQ(fills->GetFillStat(last), 0x01);
    EXPECT_EQ(fills->FName(), Path("barvy.fio"));
    // The record is zeroed first; otherwise the value left by the previous load would look like a
    // new load.
    fills->SetFillAtrRec(last, {});
    Connect("Db_TYP=2\r\nKU_PorCis=5\r\n");
    EXPECT_EQ(fills->GetFillStat(last), 0) << "no fill file named, none loaded";
    // Four bytes are too few for the fill file. The exception is caught in TestDbf and becomes one
    // protocol line, while the link made before it stays.
    Write("barvy.fio", std::string(4, '\xFA'));
    Pom->Prn.clear();
    Connect("Db_TYP=2\r\nKU_PorCis=5\r\nFIO=barvy.fio\r\n");
    ASSERT_EQ(Pom->Prn.size(), 1u) << "a short fill file";
    EXPECT_EQ(Pom->Prn[0].rfind("DWorkGds:TestDbf(except): ", 0), 0u) << Pom->Prn[0];
    EXPECT_NE(G->DbLink(), nullptr) << "the link stays";
    fills.reset();
}

TEST_F(WorkGdsDbLinkTest, AFailingCadastralLinkWritesOneProtocolLineWithoutThePassword) {
    Connect("Db_TYP=EN_ADO\r\nKU_PorCis=5\r\n");
    ASSERT_NE(dynamic_cast<TFakeCadastralLink*>(G->DbLink()), nullptr);
    EXPECT_EQ(Made.back().Database, Path("kn.mdb"));
    EXPECT_EQ(Made.back().DbID, 65300);
    // AdoLnk holds the TReposParcelDb part of the link, whose address can differ from that of the
    // TGdsDbLink part, so the pointer is cast before it is compared.
    EXPECT_EQ(R().AdoLnk, dynamic_cast<TReposParcelDb*>(dynamic_cast<TFakeCadastralLink*>(G->DbLink())));
    EXPECT_EQ(Main->WParams(GDM_DBLINK), std::vector<int64_t>{1});
    EXPECT_EQ(R().KnDbTyp(), 3);
    EXPECT_EQ(G->Par_IDtoOP_ID(41), 42);
    // The fake would answer 1 for 0, so this 0 comes from the drawing without asking the link.
    EXPECT_EQ(G->Par_IDtoOP_ID(0), 0);

    Pom->Prn.clear();
    FailAdo = true;
    // Connect would write kn.mdb again, so the file is written out here to name another database.
    Write("D.DGX", "[START]\r\nDATABASE=other.mdb\r\nDGN_Entity=1\r\nDb_TYP=EN_ADO\r\nKU_PorCis=5\r\n");
    G->ReloadDgx();
    G->TestDbf();
    ASSERT_EQ(Pom->Prn.size(), 1u);
    // The text is the factory's exception message with the value after PWD= masked. It names
    // kn.mdb because the fake throws a fixed text, whatever database was asked for.
    EXPECT_EQ(Pom->Prn[0], "DWorkGds:TestDbf(except): Provider=x;PWD=***;Data Source=kn.mdb");
    EXPECT_FALSE(R().DbParc1R.flag & 0x02);
}

TEST_F(WorkGdsDbLinkTest, ParcelTableGroupsAreSummedAndTheMainWindowTold) {
    platform::TDbfWriter w({{"PARSKUP", 'N', 2, 0}}, 0);
    for (int v : {1, 2, 2, 5}) {
        w.Append();
        w.SetInteger(0, v);
    }
    w.SaveToFile(Path("tab.dbf"));
    TDbParc1RecN& db = R().DbParc1R;
    db.jmdb = Root.Path;
    db.jmtb = "tab.dbf";
    G->SetDbParc1(true);
    EXPECT_EQ(db.flag & 0x01, 0x01);
    // The rows 1, 2, 2, 5 give 3, which is neither their sum of 10 nor their count of 4.
    EXPECT_EQ(db.SumSkKN, 3);
    G->SetDbParc1(false);
    EXPECT_EQ(db.flag & 0x01, 0);
    EXPECT_EQ(Main->WParams(GDM_DBLINK), (std::vector<int64_t>{1, 0}));
    db.jmtb = "none.dbf";
    G->SetDbParc1(true);
    EXPECT_EQ(db.flag & 0x01, 0);
    EXPECT_EQ(Main->Count(GDM_DBLINK), 2u) << "a missing table sends nothing";
}

TEST_F(WorkGdsDbLinkTest, ViewingPageAsksForTheParcelAndAnswersByItsResult) {
    TFakeWebBrow* win = nullptr;
    // The code under test owns the window and the test keeps a bare pointer. Changing Err and Text
    // later works only because the same window serves the following calls.
    SetWebBrow08Factory([&] {
        auto w = std::make_unique<TFakeWebBrow>();
        win = w.get();
        return w;
    });
    // An area of the older family: the number's high byte 1 and low word 0.
    TBuf b = Head(123, 3, 1, 0, EmptyLim, 24, 0, 0, 7);
    b.resize(40 + 24);
    TCentrCisloX x;
    x.PSkN = 2;
    x.PCi_ = 1;
    x.PCi = 0;
    x.PPo = 30;
    // The parcel number starts right after the 40-byte head, and the area code goes in 8 bytes
    // further on.
    std::memcpy(b.data() + 40, &x, sizeof x);
    const int32_t ku = 600016;
    std::memcpy(b.data() + 48, &ku, sizeof ku);
    auto area = TElemObj::CreateFromPel(&R(), b);
    const int32_t n = R().AddObj(*area);
    EXPECT_EQ(G->ZobrazKnCuzak(Pick(n)), 0);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->Asked.size(), 1u);
    EXPECT_EQ(win->Asked[0][0], ku);
    EXPECT_EQ(win->Asked[0][2], 65535) << "high byte × 65535 + low word";
    EXPECT_EQ(win->Asked[0][3], 3) << "the sub-number is stored times ten";
    // The result is 0 for a text without an error, 1 when LabErr is not empty and -3 when the text
    // is empty without an error.
    win->Err = "chyba";
    EXPECT_EQ(G->ZobrazKnCuzak(Pick(n)), 1);
    win->Err.clear();
    win->Text.clear();
    EXPECT_EQ(G->ZobrazKnCuzak(Pick(n)), -3);

    // A label of a drawing without a cadastral area code.
    TBuf c = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
    c.resize(40 + 44);
    auto label = TElemObj::CreateFromPel(&R(), c);
    // The second argument is the area code. With 0 the call ends with -1 before the window is
    // asked.
    label->SetCentrCisA(2, 0, false, 0, 12);
    const int32_t m = R().AddObj(*label);
    win->Asked.clear();
    EXPECT_EQ(G->ZobrazKnCuzak(Pick(m)), -1);
    EXPECT_TRUE(win->Asked.empty());
}

TEST_F(WorkGdsDbLinkTest, ADatabaseKeyOfTheFirstKindsTriesTheNextKindOnce) {
    TBuf c = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
    c.resize(40 + 44);
    auto label = TElemObj::CreateFromPel(&R(), c);
    label->SetXYD({5, 5});
    label->SetCentrCisA(2, 7, false, 0, 12);
    label->ComputeLimits();
    const int32_t n = R().AddObj(*label);
    // The index is built once the label is in the store, so that it covers the label.
    R().CreateCentrIdx();
    TDbSelRec1A sel;
    auto key = [](int64_t typ) {
        TDbLinkRec k;
        // The key holds the kind times 100000000 plus the parcel number times 1000: kind 2 and
        // parcel 12 give 200012000.
        k.DbLink4 = typ * 100000000 + 12 * 1000;
        return k;
    };
    ASSERT_TRUE(G->GetMsLink(key(2), 0, 7, sel, 0));
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].ObjID, n);
    EXPECT_TRUE(G->GetMsLink(key(1), 0, 7, sel, 0)) << "kind 1 finds the parcel of kind 2";
    // Kind 0 is followed by kind 1 and the search stops there, so the label of kind 2 is not
    // reached.
    EXPECT_FALSE(G->GetMsLink(key(0), 0, 7, sel, 0)) << "only one more kind is tried";
}

TEST_F(WorkGdsDbLinkTest, ParcelLabelsOfAnAreaBecomeSelectionRecordsWithTheirKeys) {
    auto add = [&](const TDPoint& p, uint8_t lvl) {
        TBuf c = Head(122, lvl, 1, 0, EmptyLim, 44, 0, 0, 7);
        c.resize(40 + 44);
        auto label = TElemObj::CreateFromPel(&R(), c);
        label->SetXYD(p);
        label->SetXYCTxD(p);
        // The fraction carries the sub-number: 12.003 is parcel 12 with sub-number 3, which makes
        // the key 200012003 checked below.
        label->SetCentrCisA(2, 7, false, 0, 12.003);
        label->ComputeLimits();
        return R().AddObj(*label);
    };
    const int32_t near = add({5, 5}, 3), far = add({50, 50}, 3);
    add({6, 6}, 0); // level 0 is left out
    // The type decides what par must point to: nothing for 0, the whole drawing; a TDRect for 1; a
    // fence element for 2. It passes as void*, so a wrong pair would not be noticed by the
    // compiler. With nParCis the records carry the parcel identifier instead of the area code and
    // key.
    auto collect = [&](int32_t typ, void* par, bool nParCis) {
        TObjSelectFile sf("$.$", fmCreate, 1, nParCis);
        G->VyberDbLinky(typ, 9, par, &sf);
        std::vector<TObjSelect> out(size_t(sf.NumRec()));
        // Records in the selection file are numbered from 1.
        for (int32_t i = 0; i < sf.NumRec(); ++i)
            sf.ReadRecNum(&out[size_t(i)], i + 1);
        return out;
    };
    const std::vector<TObjSelect> all = collect(0, nullptr, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(uint32_t(all[0].Source), G->GdsHandle());
    EXPECT_EQ(int64_t(all[0].Data.IDO4), near);
    EXPECT_EQ(TDPoint(all[0].Data.P[0]).X, 5) << "at the label's point";
    EXPECT_TRUE(IsUndefDPoint(all[0].Data.P[1]));
    EXPECT_EQ(int(all[0].Data.KK.K_O), 8);
    const TNParCisRec k = all[0].Data.ccN();
    EXPECT_EQ(k.Cflag4, 7) << "the area code first";
    EXPECT_EQ(k.ParPodDil, 2 * 100000000 + 12 * 1000 + 3) << "then the parcel's database key";

    TDRect box{0, 0, 10, 10};
    const std::vector<TObjSelect> inBox = collect(1, &box, true);
    ASSERT_EQ(inBox.size(), 1u);
    EXPECT_EQ(int64_t(inBox[0].Data.IDO4), near);
    // GotoObj_ loads the label into wSt, and ActObj stands for it only until the next move.
    ASSERT_TRUE(R().GotoObj_(R().wSt, near));
    TNParCisRec own;
    R().wSt.ActObj->ToNParCisRec(own);
    EXPECT_EQ(std::memcmp(&own, inBox[0].Data.Variant, sizeof own), 0) << "the parcel identifier when asked";

    TGdsComplexElem fence(1);
    // A circle of radius 3 round (50, 50) leaves out the label at (5, 5).
    ASSERT_TRUE(fence.InitFenceKrSR({50, 50}, 3));
    const std::vector<TObjSelect> inFence = collect(2, &fence, false);
    ASSERT_EQ(inFence.size(), 1u);
    EXPECT_EQ(int64_t(inFence[0].Data.IDO4), far);
}

} // namespace
} // namespace tarvo::test
