/*
 * Drives the parameter-change handlers of a work drawing one code at a time and reads the effect
 * back. A helper puts an element under edit (17 text, 33 dimension, 122 centroid), the test calls
 * a handler with a code and a value, then looks at the element, at the tools' defaults reached
 * through R(), and at what the form received. The form is told in two ways: directly, into
 * Form.Log, and by posted messages, which Refreshes() collects. Code numbers belong to their
 * handler: 10 sets an offset in Om1ParamChange but a flag in CentrParamChange.
 */
#include "workdrawing/tests/ParamChangeFixture.h"

#include "platform/Exception.h"
#include "store/DWorkObj_Label.h" // TAbstLabelHdr
#include "workdrawing/DWorkGds_Msg.h"

#include <limits>
#include <numbers>

namespace tarvo::test {
namespace {

class ParamChangeTxTest : public ParamChangeTest {
protected:
    TElemObj& EditText(const std::string& text) {
        TElemObj& ed = Edit(17);
        TGdsTxParam t;
        // Lettering starts at size 1, so a rebuild with the tools' my of 3 shows as a changed
        // height.
        t.mx = t.my = 1;
        ed.SetText({5, 5}, t, text, 0, false);
        return ed;
    }
    // A dimension (33) of the kind through the points.
    TElemObj& EditDim(uint8_t ktyp, const std::vector<TDPoint>& pts) {
        TElemObj& ed = Edit(33);
        TDimElemHdr h;
        // The kind has to suit the handler under test: 1 for Om1ParamChange, 2 for
        // Om1RetParamChange, 10 for DimParamChange.
        h.ktyp = ktyp;
        h.Hmul = h.Wmul = 100;
        ed.SetDimHdr(h);
        for (const TDPoint& p : pts)
            ed.AddDimVert(Bod(p), true);
        return ed;
    }
    TElemObj& EditCentroid() {
        TElemObj& ed = Edit(122);
        ed.SetHeight(1);
        ed.SetWidth(1);
        ed.SetXYD({10, 0});
        ed.SetXYCTxD({11, 0});
        ed.ComputeDataLen();
        return ed;
    }
    // Expectations go through the store's own conversion, so they compare whole stored units and
    // need no tolerance.
    int32_t L(double metres) { return R().TrObj->ToLong(metres); }
    // The notices posted to the tool window.
    std::vector<int64_t> Refreshes() {
        // The queue is pumped first, so notices still waiting in it are counted; clearing Posted
        // afterwards makes the next call report just what came since this one.
        platform::MessageBus().processPendingMessages();
        std::vector<int64_t> w;
        for (const platform::TMessage& m : Form.Posted)
            if (m.Msg == GDM_DIMREFRESH)
                w.push_back(m.WParam);
        Form.Posted.clear();
        return w;
    }
    // Collects the offsets in vertex order, so that one comparison also catches a lost or an added
    // vertex.
    std::vector<int16_t> Oy(const TElemObj& ed) {
        std::vector<int16_t> v;
        for (int32_t i = 0; i < ed.DimNV(); ++i)
            v.push_back(ed.GetDim_oy(i));
        return v;
    }
};

TEST_F(ParamChangeTxTest, NothingUnderEditChangesNothing) {
    using TOp = void (TGdsPoly::*)(uint16_t, const TParamValue&);
    // Member pointers let one loop send the same code and point to all eight handlers; without an
    // element under edit none may reach the form.
    for (TOp op : {&TGdsPoly::TxtParamChange, &TGdsPoly::ZnbParamChange, &TGdsPoly::Om1ParamChange,
                   &TGdsPoly::Om1RetParamChange, &TGdsPoly::DimParamChange, &TGdsPoly::PcbParamChange,
                   &TGdsPoly::PvbParamChange, &TGdsPoly::CentrParamChange})
        (G.get()->*op)(3, TDPoint{1, 1});
    EXPECT_TRUE(Form.Log.empty());
}

TEST_F(ParamChangeTxTest, TextsAreRebuiltWithTheirFrame) {
    TElemObj& ed = EditText("abc");
    TGdsTxParam& t = R().DefLyxParMX.aTxtPar;
    t.mx = 2;
    t.my = 3;
    G->TxtParamChange(17, 3);
    G->TxtParamChange(18, 2);
    // Code 17 fills the low four bits and 18 the next ones: 3 | 2 << 4 = 0x23.
    EXPECT_EQ(ed.ElTxRam(), 0x23);
    EXPECT_EQ(t.TypRam, 0x23) << "the tools' lettering takes the element's frame";
    G->TxtParamChange(16, 1);
    // Code 16 adds bit 0x80 and leaves the rest as it was: 0x23 | 0x80 = 0xA3.
    EXPECT_EQ(ed.ElTxRam(), 0xA3);
    EXPECT_EQ(t.TypRam, 0xA3);
    EXPECT_DOUBLE_EQ(ed.Height(), 3) << "rebuilt with the tools' lettering";
    // Code 1 takes separate lines and joins them with CR LF, while code 100 replaces the whole
    // text by one string.
    G->TxtParamChange(1, TTextLines{{"prvni", "druhy"}});
    EXPECT_EQ(ed.ElTxt(), "prvni\r\ndruhy");
    G->TxtParamChange(100, std::string("jiny"));
    EXPECT_EQ(ed.ElTxt(), "jiny");
    G->TxtParamChange(3, TDPoint{7, 8});
    EXPECT_EQ(ed.XYD(), (TDPoint{7, 8}));
    G->TxtParamChange(4, 5);
    EXPECT_EQ(t.fc, 5);
    EXPECT_EQ(ed.ElTxCentr(), 5);
    G->TxtParamChange(2, 1.5);
    EXPECT_DOUBLE_EQ(R().ActFeat->ActUhel(), 1.5);
    EXPECT_NEAR(ed.Rotat(), 1.5, 1e-7);
}

TEST_F(ParamChangeTxTest, SymbolsOnAPickedPoint) {
    TElemObj& ed = Edit(113);
    ed.ComputeDataLen();
    TSelObjVert_2 p = Bod({3, 4}, 250.5);
    // Besides its position the picked vertex carries a point id, a KK value and a height, and the
    // symbol has to take over all of them.
    p.PID = 12;
    p.exN.KK = {3, 0};
    G->ZnbParamChange(4, p);
    EXPECT_EQ(ed.XYD(), (TDPoint{3, 4}));
    EXPECT_EQ(ed.SymbPID(), 12);
    EXPECT_EQ(ed.SymbKK().K_O, 3);
    EXPECT_EQ(ed.SymbZ(), L(250.5));
    G->ZnbParamChange(9, 67);
    EXPECT_NEAR(ed.Height(), 0.67, 0.011) << "percent of the size";
    EXPECT_EQ(ed.Height(), ed.Width());
    G->ZnbParamChange(2, 0.5);
    EXPECT_NEAR(ed.Rotat(), 0.5, 1e-7);
}

TEST_F(ParamChangeTxTest, SingleCheckMeasurements) {
    TElemObj& ed = EditDim(1, {{0, 0}, {10, 0}});
    // Sign and size are stored apart: -40 leaves 0x1000 in the bits 0x3000 of kflag and a positive
    // 40 in TxOdsKc.
    G->Om1ParamChange(10, -40);
    TDimElemHdr h = ed.DimHdr();
    EXPECT_EQ(h.kflag & 0x3000, 0x1000);
    EXPECT_EQ(+h.TxOdsKc, 40);
    EXPECT_EQ(Refreshes(), (std::vector<int64_t>{10}));
    EXPECT_EQ(Broker.CanAcceptEvent, 0) << "events are accepted again";
    G->Om1ParamChange(3, TDPoint{0, 20});
    EXPECT_EQ(ed.GetDimP1D(1), (TDPoint{0, 20}));
    EXPECT_EQ(Refreshes(), (std::vector<int64_t>{0}));
    G->Om1ParamChange(8, 4);
    EXPECT_TRUE(Refreshes().empty()) << "only in command state 3";
    Pom->aC.Stat = 3;
    G->Om1ParamChange(8, 5);
    EXPECT_EQ(+ed.DimHdr().OdchTyp, 5);
    EXPECT_EQ(Refreshes().size(), 1u);
    // The style of a record, keeping the element's own flags, characters, count and directions.
    TDimElemHdr style;
    // These values differ from the element's own, so a field copied by mistake shows: nDimV 9, for
    // instance, against two real vertices.
    style.kflag = 0xFFFF;
    style.nDimV = 9;
    style.TeVys = 77;
    style.SmKc = 1;
    // Taken after the changes above, so the 0x1000 set by code 10 is among the flags that have to
    // survive.
    const TDimElemHdr before = ed.DimHdr();
    G->Om1ParamChange(0, style);
    h = ed.DimHdr();
    EXPECT_EQ(+h.TeVys, 77);
    EXPECT_EQ(+h.kflag, +before.kflag);
    EXPECT_EQ(+h.nDimV, 2);
    EXPECT_EQ(double(h.SmKc), double(before.SmKc));
}

TEST_F(ParamChangeTxTest, ChainedMeasurementsRefuseOtherElements) {
    TElemObj& single = EditDim(1, {{0, 0}, {10, 0}});
    // The exception is caught by hand because its text is checked; ADD_FAILURE reports a call that
    // returns normally.
    try {
        G->Om1RetParamChange(23, 150);
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "omerka<>zretez !!!");
    }
    // The refusal comes before any write, so the offset is still 0.
    EXPECT_EQ(+single.DimHdr().TxOdsVc, 0);
    EditDim(2, {{0, 0}, {10, 0}});
    // A proper chain is under edit now, and codes 5 and 6 still raise, with the code at the end of
    // the message.
    for (uint16_t code : {5, 6}) {
        try {
            G->Om1RetParamChange(code, 0);
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "zretez fn" + std::to_string(code));
        }
    }
}

TEST_F(ParamChangeTxTest, ChainedMeasurementOffsets) {
    TElemObj& ed = EditDim(2, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // Mixed signs on purpose: the sign is the side of the line, which the following changes must
    // either keep or override.
    const std::vector<int16_t> oy = {-100, 30, -20, 40};
    for (int32_t i = 0; i < 4; ++i)
        ed.SetDim_oy(i, oy[size_t(i)]);
    // Code 23 sets the size for the base vertex, which keeps its side: -100 becomes -150.
    G->Om1RetParamChange(23, 150);
    EXPECT_EQ(+ed.DimHdr().TxOdsVc, 150);
    EXPECT_EQ(ed.GetDim_oy(0), -150);
    // Code 10 does the same for the vertices after the base. The sign of -40 is dropped, and 30,
    // -20, 40 become 40, -40, 40.
    G->Om1RetParamChange(10, -40);
    EXPECT_EQ(+ed.DimHdr().TxOdsKc, 40);
    EXPECT_EQ(Oy(ed), (std::vector<int16_t>{-150, 40, -40, 40})) << "every side kept";
    // The value is multiplied by 50 here: -1.5 gives -75, and 0.5 further down gives 25. On vertex
    // 0 the sign also carries the other vertices to its side.
    G->Om1RetParamChange(31, TIndexDouble{0, -1.5});
    EXPECT_EQ(Oy(ed), (std::vector<int16_t>{-75, -40, -40, -40})) << "all to the negative side";
    // Not a number, a value too large for a 16-bit offset, an index past the last vertex (valid
    // are 0 to 3) and a negative index.
    for (const TIndexDouble bad : {TIndexDouble{0, std::numeric_limits<double>::quiet_NaN()}, TIndexDouble{1, 1e12},
                                   TIndexDouble{4, 1}, TIndexDouble{-1, 1}})
        G->Om1RetParamChange(31, bad);
    EXPECT_EQ(Oy(ed), (std::vector<int16_t>{-75, -40, -40, -40})) << "dropped";
    G->Om1RetParamChange(31, TIndexDouble{2, 0.5});
    EXPECT_EQ(ed.GetDim_oy(2), 25);

    G->Om1RetParamChange(32, TIndexDouble{2, 19.5});
    EXPECT_EQ(ed.GetDimStan(2), L(19.5));
    EXPECT_TRUE(ed.GetDim_Flag(2) & 4) << "station given by hand";
    G->Om1RetParamChange(35, TIndexValue{1, 1});
    EXPECT_TRUE(ed.GetDim_Flag(1) & 0x100);
    G->Om1RetParamChange(35, TIndexValue{1, 0});
    EXPECT_FALSE(ed.GetDim_Flag(1) & 0x100);
    // Code 34 takes its value already in place within the bits 0xF0, so 0x50 is not shifted.
    G->Om1RetParamChange(34, TIndexValue{3, 0x50});
    EXPECT_EQ(ed.GetDim_Flag(3) & 0xF0, 0x50);
    for (const TIndexValue bad : {TIndexValue{9, 1}, TIndexValue{-3, 1}})
        G->Om1RetParamChange(35, bad);
    // Drops the notices gathered so far. The single one counted at the end then belongs to the
    // real removal, and the two refused removals posted none.
    Refreshes();
    G->Om1RetParamChange(33, 0);
    G->Om1RetParamChange(33, 4);
    EXPECT_EQ(ed.DimNV(), 4) << "the base and indexes outside stay";
    G->Om1RetParamChange(33, 3);
    EXPECT_EQ(ed.DimNV(), 3);
    EXPECT_EQ(Refreshes().size(), 1u);
}

TEST_F(ParamChangeTxTest, TheEndOfAChainOrdersItsStations) {
    // Vertices 2 and 3 get stations 30 and 20, out of order, so placing the end has to sort the
    // whole chain and not just insert one vertex.
    TElemObj& ed = EditDim(2, {{0, 0}, {10, 0}, {30, 2}, {20, -1}, {50, 0}});
    const double stan[] = {0, 10, 30, 20};
    for (int32_t i = 0; i < 4; ++i)
        ed.SetDimStan(i, L(stan[i]));
    // The chain's base runs along X, so (25, 3) gives station 25 and a perpendicular distance of
    // 3.
    TSelObjVert_2 p = Bod({25, 3});
    p.PID = 5;
    G->Om1RetParamChange(4, p);
    std::vector<double> got;
    for (int32_t i = 0; i < 5; ++i)
        got.push_back(R().TrObj->ToDouble(ed.GetDimStan(i)));
    EXPECT_EQ(got, (std::vector<double>{0, 10, 20, 25, 30}));
    EXPECT_EQ(ed.GetDimPid(3), 5) << "the picked vertex moved to its place";
    EXPECT_TRUE(ed.GetDim_Flag(3) & 1) << "bound to the point";
    EXPECT_EQ(ed.GetDimKolm(3), L(3));
    EXPECT_EQ(Refreshes(), (std::vector<int64_t>{0}));
    // Moved freely, the end loses its point.
    G->Om1RetParamChange(3, TDPoint{40, -2});
    EXPECT_FALSE(ed.GetDim_Flag(4) & 1);
    EXPECT_EQ(ed.GetDimPid(4), 0);
    EXPECT_EQ(ed.GetDimStan(4), L(40));
}

TEST_F(ParamChangeTxTest, DimensionLengthAndOffset) {
    TElemObj& ed = EditDim(10, {{0, 0}, {-5, 0}});
    // The length is 12.34 and the text goes to its middle, 6.17. The line points to -X, hence π,
    // and the text direction is 90° less.
    G->DimParamChange(3, TDPoint{-12.34, 0});
    EXPECT_EQ(ed.GetDimStan(1), L(12.34));
    EXPECT_EQ(ed.GetDimKolm(1), L(12.34 / 2));
    const TDimElemHdr h = ed.DimHdr();
    EXPECT_NEAR(h.SmKc, std::numbers::pi, 1e-12);
    EXPECT_NEAR(h.SmVc, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(Form.Log, (std::vector<std::string>{"delXY 12.34", "edPozTxt 6.170000"}));
    Form.Log.clear();
    // DesMist sets the decimals of delXY, 10.000 now against 12.34 above; the second logged value
    // keeps its six.
    R().DesMist = 3;
    TSelObjVert_2 p = Bod({0, 10});
    p.PID = 9;
    G->DimParamChange(4, p);
    EXPECT_EQ(ed.GetDimPid(1), 9);
    EXPECT_NEAR(ed.DimHdr().SmVc, 0, 1e-12) << "bearing π/2 minus 90° in [0, 2π)";
    EXPECT_EQ(Form.Log, (std::vector<std::string>{"delXY 10.000", "edOmer 10.000000"}));

    R().FDrawScale = 1000;
    // At scale 1000, 0.5 m is 0.5 mm on paper, and times 50 that is 25; left of the line counts as
    // negative.
    G->DimParamChange(21, TDPoint{-0.5, 5}); // 0.5 m left of the line from vertex 0 to vertex 1
    EXPECT_EQ(ed.GetDimKolm(0), -25);
    Form.Hdr.TxSymb = 0x0102;
    Form.Hdr.TeSymb = 0x0304;
    // No value is passed with code 13: both symbols come from the form's header.
    G->DimParamChange(13, {});
    EXPECT_EQ(+ed.DimHdr().TxSymb, 0x0102);
    EXPECT_EQ(+ed.DimHdr().TeSymb, 0x0304);
    G->DimParamChange(6, 11.0);
    EXPECT_EQ(ed.GetDimStan(1), L(11));
    EXPECT_TRUE(ed.DimHdr().kflag & 0x8000) << "length given by hand";

    TElemObj& one = EditDim(10, {{0, 0}});
    G->DimParamChange(3, TDPoint{2, 2});
    EXPECT_EQ(one.GetDimP1D(0), (TDPoint{2, 2})) << "a single vertex moves without a length";
}

TEST_F(ParamChangeTxTest, LabelFlags) {
    TElemObj& pcb = Edit(125);
    pcb.SetPcb0({1, 1}, 0, TCisloBoduKM{}, 1, 1, 0, 0);
    // Reads the flag from the raw element at its offset in the label header; memcpy works whatever
    // the alignment of those bytes.
    const auto flag = [](const TElemObj& el) {
        uint16_t f = 0;
        std::memcpy(&f, el.ed() + offsetof(TAbstLabelHdr, flag), 2);
        return f;
    };
    struct {
        uint16_t code;
        uint16_t bit;
    } bits[] = {{11, 0x4}, {12, 0x10}, {16, 0x8}, {17, 0x20}};
    for (const auto& b : bits) {
        G->PcbParamChange(b.code, 1);
        EXPECT_EQ(flag(pcb) & b.bit, b.bit) << b.code;
        G->PcbParamChange(b.code, 0);
        EXPECT_EQ(flag(pcb) & b.bit, 0) << b.code;
    }
    // Of 6 = 2 | 4 just the 2 is stored; bit 0x4 belongs to code 11.
    G->PcbParamChange(10, 6);
    EXPECT_EQ(flag(pcb), 2);
    // Two characters packed in one number, the first in the low byte.
    G->PcbParamChange(7, 'A' | 'B' << 8);
    EXPECT_EQ(pcb.PcbPred(), "AB");

    TElemObj& pvb = Edit(119);
    pvb.SetPvb0({1, 1}, 0, 100, TCisloBoduKM{}, 1, 1, 0, 0);
    // The same code 16 means bit 0x200 here, against 0x8 in the label above.
    G->PvbParamChange(16, 1);
    EXPECT_EQ(flag(pvb), 0x200);
    G->PvbParamChange(10, 1);
    EXPECT_EQ(flag(pvb), 0x300);
    G->PvbParamChange(10, 0);
    EXPECT_EQ(flag(pvb), 0x200);
    G->PvbParamChange(3, TDPoint{4, 4});
    EXPECT_EQ(pvb.XYD(), (TDPoint{4, 4}));
}

TEST_F(ParamChangeTxTest, CentroidsTellTheTool) {
    TElemObj& ed = EditCentroid();
    G->CentrParamChange(7, TDPoint{12, 1});
    EXPECT_EQ(Form.Log, (std::vector<std::string>{"10 0", "12 1", "11 0"}));
    EXPECT_EQ(ed.XYCTxD(), (TDPoint{12, 1}));
    Form.Log.clear();
    // The text stood at (12, 1) and the centroid at (10, 0), an offset of (2, 1), so the text
    // follows to (22, 1).
    G->CentrParamChange(5, TDPoint{20, 0});
    EXPECT_EQ(ed.XYD(), (TDPoint{20, 0}));
    EXPECT_EQ(ed.XYCTxD(), (TDPoint{22, 1})) << "the text keeps its offset";
    EXPECT_EQ(Form.Log, (std::vector<std::string>{"10 0", "12 2", "11 0"}));
    struct {
        uint16_t code;
        uint32_t flag;
    } flags[] = {{10, 16}, {11, 64}, {12, 32}, {13, 128}, {15, 256}, {16, 8}, {17, 512}};
    for (const auto& f : flags) {
        G->CentrParamChange(f.code, 1);
        EXPECT_EQ(ed.GetPC_CFlag(f.flag), f.flag) << f.code;
        G->CentrParamChange(f.code, 0);
        EXPECT_EQ(ed.GetPC_CFlag(f.flag), 0u) << f.code;
    }
    // Codes 19 and 20 need no value: the code itself chooses the kind.
    G->CentrParamChange(19, {});
    EXPECT_EQ(ed.CentrTyp(), cen_Kartol);
    G->CentrParamChange(20, {});
    EXPECT_EQ(ed.CentrTyp(), cen_Sipka);
}

} // namespace
} // namespace tarvo::test
