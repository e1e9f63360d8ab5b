/*
 * Takes an existing element as the sample for drawing another like it. A press under command 203
 * lets DleElemCmd choose the command that draws such an element and sends it to the main window as
 * GDM_PICKACTION; DokonciDleElem then starts that command and hands the values read by
 * DleElemValues to its window. The sample is always the element in the BlizkeGlob list, so Nearest
 * or Press has to come first. Fake windows and the main window's message list record what
 * happened.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"
#include "workdrawing/DWorkGds_DleElem.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <cstring>

namespace tarvo::test {
namespace {

constexpr uint16_t AtrJvfElem = 4226;

class TFakeJvf : public TJvfAttrWindow {
public:
    bool Showing() const override { return true; }
    int32_t NovyPrvek(int32_t, const std::string&) override { return -1; }
    void NovyPrvekHotov(int32_t) override {}
    TJvfWorkDb* JvfA() override { return nullptr; }
    void Obnovit(int32_t, int32_t) override {}
    void ZobrazPrvek(int64_t id) override { Shown.push_back(id); }
    std::vector<int64_t> Shown;
};

class WorkGdsDleElemTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("S.QYD", {Feature(1, 2, "Hranice"), Feature(2, 1, "4.04 SPI"), Feature(3, Fea_Centr, "Parcela")});
        // The handler captures the fixture, so TearDown removes it before the fixture goes away.
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        WorkGdsDrawingTest::TearDown();
    }
    // The kind replaces the one in base, and two vertices 10 apart make the element a real
    // dimension whose own vertex count must not reach the new one.
    int32_t Dim(uint8_t ktyp, const TDimElemHdr& base = {}) {
        TElemObj el(&R(), Full(33));
        TDimElemHdr h = base;
        h.ktyp = ktyp;
        el.SetDimHdr(h);
        el.AddDimVert(DimVert(0, 0, 1), true);
        el.AddDimVert(DimVert(10, 0, 2), true);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    int32_t Line(double odsaz) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, {{0, 0}, {10, 0}});
        el.SetIdfEl(1);
        el.SetPlOdsaz(odsaz);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    int32_t Text(uint8_t ram) {
        TElemObj el(&R(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxRam(ram);
        return R().AddObj(el);
    }
    int32_t Symbol(int64_t jvf = -1) {
        TElemObj el(&R(), Full(113));
        el.LoadFromPel(SymbolRecord113());
        // Without an identifier the symbol gets no attribute, which keeps it an ordinary sample.
        if (jvf >= 0)
            el.AddElAtrI64(AtrJvfElem, jvf);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    void Nearest(int32_t n) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        // The list is emptied first, so the element given is the only candidate.
        b.Clear();
        TBlizObj bl;
        bl.o.Source = G->GdsHandle();
        bl.o.Data.IDO4 = n;
        b.AddBlizObj(bl, THledRec{});
    }
    // A left press on element n while command 203 runs.
    void Press(int32_t n) {
        Nearest(n);
        // The command is set as running before the event, since ending the sample command is part
        // of what the press does.
        Pom->Cmd = 203;
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        G->CmdEvent(203, e);
    }
    uint16_t CmdOf(int32_t n) {
        // An element that cannot be loaded gives 0xFFFF, which no case expects as a command.
        return R().GotoObj_(R().wSt, n) ? G->DleElemCmd(*R().wSt.ActObj) : 0xFFFF;
    }
    TDleElemValues ValuesOf(uint16_t cmd, int32_t n) {
        EXPECT_TRUE(R().GotoObj_(R().wSt, n));
        return G->DleElemValues(cmd, *R().wSt.ActObj);
    }

    std::vector<int64_t> LParams(uint32_t msg) const {
        std::vector<int64_t> v;
        // Some messages carry another type in LParam, and any_cast would throw on them, so they
        // are passed over.
        for (const auto& m : Main->Messages)
            if (m.Msg == msg && m.LParam.type() == typeid(int64_t))
                v.push_back(std::any_cast<int64_t>(m.LParam));
        return v;
    }

    int32_t Beeps = 0;
};

TEST_F(WorkGdsDleElemTest, ADimensionSampleEndsTheCommandAndAsksForItsTool) {
    TDimElemHdr h;
    h.TeVys = 100;
    h.TeDel = 150;
    h.VcOdsaz = 25;
    h.VcPresah = 50;
    h.TxOdsKc = 75;
    h.OdchTyp = 40003;
    h.kflag = 0x800;
    h.TxSymb = 0x0500;
    h.TeSymb = 0x0703;
    const int32_t d = Dim(11, h);
    Press(d);
    // The old command is ended with its own number, 203, and the pick action carries the chosen
    // one, 155.
    EXPECT_EQ(LParams(GDM_ENDCMD), std::vector<int64_t>{203});
    EXPECT_EQ(Main->WParams(GDM_PICKACTION), std::vector<int64_t>{5});
    EXPECT_EQ(LParams(GDM_PICKACTION), std::vector<int64_t>{155});

    const TDleElemValues v = ValuesOf(155, d);
    // The style of the sample is kept but its vertices are not: it has two and the header handed
    // over says 0.
    EXPECT_EQ(v.OmHdr.nDimV, 0);
    EXPECT_EQ(v.OmHdr.ktyp, 11);
    // The stored sizes are divided by 50 here: 100 gives 2.0, 150 gives 3.0 and 25 gives 0.5.
    EXPECT_DOUBLE_EQ(v.TeVys, 2.0);
    EXPECT_DOUBLE_EQ(v.TeDel, 3.0);
    EXPECT_DOUBLE_EQ(v.VcOdsaz, 0.5);
    EXPECT_DOUBLE_EQ(v.VcPresah, 1.0);
    EXPECT_DOUBLE_EQ(v.TxOdsKc, 1.5);
    EXPECT_EQ(v.OdchRadio, 2);
    EXPECT_EQ(v.OdchClass, 2);
    EXPECT_TRUE(v.FixDist);
    // The colour is the high byte of the stored word and the line type the low one: 0x0703 is
    // colour 7 and type 3.
    EXPECT_EQ(v.TxColor, 5);
    EXPECT_EQ(v.TeColor, 7);
    EXPECT_EQ(v.TeType, 3);
}

TEST_F(WorkGdsDleElemTest, StartingByTheSampleFillsTheOpenTool) {
    TDimElemHdr h;
    h.TeVys = 100;
    const int32_t d = Dim(11, h);
    Windows.Open(TWinClass::TFVlozDim);
    Windows.LogActIDF = true;
    // The log is emptied after the window opens, so it holds only what DokonciDleElem causes.
    Windows.Log.clear();
    Nearest(d);
    G->DokonciDleElem(155);
    EXPECT_EQ(Main->WParams(GDM_CMD_LYXEDIT), std::vector<int64_t>{155}) << "started through the command table";
    // The order is part of the check: the window learns that a sample is coming, gets the feature,
    // takes the values and only then carries on with the sample and writes its caption.
    EXPECT_EQ(WindowLog(), "TFVlozDim JeDleElem 1; TFVlozDim ActIDF 0; TFVlozDim FillFromSample; "
                           "TFVlozDim DoDleElem; TFVlozDim PisCaption");
    EXPECT_EQ(Windows.Sample.Cmd, 155);
    EXPECT_DOUBLE_EQ(Windows.Sample.TeVys, 2.0);
    EXPECT_EQ(Windows.Sample.OmHdr.nDimV, 0);
}

TEST_F(WorkGdsDleElemTest, ALineByFeatureActionWithoutOneEndsTheCommand) {
    std::vector<TFeaAction> actions{{1, 7}};
    WorkGdsPorts().FeaActions = [&actions] { return &actions; };
    Nearest(Line(0));
    Pom->Cmd = 227;
    G->DokonciDleElem(227);
    EXPECT_EQ(Pom->Status.back(), "Err - activate feature");
    EXPECT_EQ(Main->WParams(GDM_ENDCMD), std::vector<int64_t>{1});
    EXPECT_EQ(LParams(GDM_ENDCMD), std::vector<int64_t>{227}) << "the running command, so that it ends";
}

TEST_F(WorkGdsDleElemTest, TheSampleTypeChoosesTheCommand) {
    struct Case {
        int32_t el;
        uint16_t cmd;
    };
    // The whole list is built before the loop starts, so all samples are in the store before the
    // first one is examined. The two lines differ only in their offset: 0 gives 62 and 1.5 gives
    // 126.
    for (const Case& c : {Case{Dim(2), 156}, Case{Dim(10), 130}, Case{Dim(1), 89}, Case{Text(0), 67},
                          Case{Symbol(), 85}, Case{Line(0), 62}, Case{Line(1.5), 126}})
        EXPECT_EQ(CmdOf(c.el), c.cmd) << c.el;
    const int32_t plain = Line(0);
    std::vector<TFeaAction> actions{{1, 1}};
    WorkGdsPorts().FeaActions = [&actions] { return &actions; };
    EXPECT_EQ(CmdOf(plain), 227) << "with the feature-action table";
    // The line is built after the head length changes, so its offset has no place to be stored and
    // it is treated like the plain line.
    R().FPlHdrLen = 4;
    EXPECT_EQ(CmdOf(Line(1.5)), 227) << "a 4-byte line head has no offset";
}

TEST_F(WorkGdsDleElemTest, TheParallelLineTakesTheOffsetInMetres) {
    const int32_t l = Line(2.5);
    EXPECT_EQ(R().FPlHdrLen, 6);
    EXPECT_EQ(CmdOf(l), 126);
    EXPECT_NEAR(ValuesOf(126, l).Odsaz, 2.5, 1e-9);
}

TEST_F(WorkGdsDleElemTest, TheTextFrameByteSplitsIntoTheBoxes) {
    const int32_t t = Text(0xA3);
    // 0xA3 is 0x80 + 0x20 + 0x03: transparent, underline 2 and frame 3.
    const TDleElemValues v = ValuesOf(67, t);
    EXPECT_EQ(v.FrameBox, 3);
    EXPECT_EQ(v.UnderlineBox, 2);
    EXPECT_TRUE(v.Transparent);
    EXPECT_FALSE(v.Text.empty());
    Nearest(t);
    G->DokonciDleElem(67);
    // The element is loaded again, because wSt need not stand on the text after the command has
    // started.
    ASSERT_TRUE(R().GotoObj_(R().wSt, t));
    const TGdsTxParam p = R().DefLyxParMX.aTxtPar;
    EXPECT_EQ(p.TypRam, 0xA3) << "the store's text parameters";
    EXPECT_DOUBLE_EQ(p.my, R().wSt.ActObj->Height());
    EXPECT_EQ(p.ExtMez, 0);
}

// A centroid sample hands the centroid tool its cadastral area before its feature, and its label's
// boxes, offset and position.
TEST_F(WorkGdsDleElemTest, ACentroidSampleGivesTheToolItsAreaFirst) {
    TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
    rec.resize(40 + 52);
    TElemObj c(&R(), Full(116));
    c.LoadFromPel(rec);
    c.SetCentrCisA(1, 727181, false, 0, 15);
    // Of these flags 0x0002 is dropped from the values, while 0x0010 comes from SetCentrCisA, so
    // 0x0070 remains.
    c.SetPC_CFlag(0x0040 | 0x0020 | 0x0002);
    c.SetXYD({5, 5});
    // The label's text point equals the centroid's point, which is what SameTextPos reports.
    c.SetXYCTxD({5, 5});
    c.SetIdfEl(3);
    const int32_t n = R().AddObj(c);
    EXPECT_EQ(CmdOf(n), 94);
    const TDleElemValues v = ValuesOf(94, n);
    EXPECT_EQ(v.CentrFlag, 0x0070u) << "the label's boxes only (the number setter marks it as text)";
    EXPECT_DOUBLE_EQ(v.TxOds, 0.5);
    EXPECT_TRUE(v.SameTextPos);
    EXPECT_EQ(v.Idf, 3);

    Windows.Open(TWinClass::TFVlozCent);
    Windows.LogActIDF = true;
    Windows.Log.clear();
    Nearest(n);
    G->DokonciDleElem(94);
    EXPECT_EQ(WindowLog(), "TFVlozCent JeDleElem 1; TFVlozCent KuDleElem 727181; TFVlozCent ActIDF 3; "
                           "TFVlozCent FillFromSample; TFVlozCent DoDleElem; TFVlozCent PisCaption");
    Windows.Log.clear();
    // Command 94 is asked for directly with a line as the sample, so there is no cadastral area to
    // hand over.
    Nearest(Line(0));
    G->DokonciDleElem(94);
    EXPECT_EQ(WindowLog().find("KuDleElem"), std::string::npos) << "a sample of another feature kind";
}

TEST_F(WorkGdsDleElemTest, RefusedSymbolsAndJvfSamplesStartNothing) {
    // FindFeat moves WRec to feature 2, which SetActFea then makes the active one; under it the
    // symbol is refused with a beep.
    R().LFeaM->FindFeat(2);
    R().ActFeat->SetActFea(*R().LFeaM->WRec);
    Press(Symbol());
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Pom->Status.back(), "Nelze kopírovat, vyberte jiný element");
    EXPECT_EQ(Main->Count(GDM_PICKACTION), 0u);

    TFakeJvf jvf;
    WorkGdsPorts().JvfAttrWindow = [&jvf] { return &jvf; };
    // The symbol carries the attribute and the window is showing, so its identifier goes there.
    // The sample command keeps running, as neither an end nor a pick is sent.
    Press(Symbol(4711));
    EXPECT_EQ(jvf.Shown, std::vector<int64_t>{4711});
    EXPECT_EQ(Main->Count(GDM_PICKACTION), 0u);
    EXPECT_EQ(Main->Count(GDM_ENDCMD), 0u);
}

} // namespace
} // namespace tarvo::test
