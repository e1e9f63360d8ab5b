#include "store/DWorkObj.h"

#include "display/tests/FakeFontLib.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A store whose project mode a test switches.
class TProjRepos : public TTestRepos {
public:
    void SetProjMode(bool on) { FJeProjKresleni = on; }
};

class CentrTest : public ::testing::Test {
protected:
    CentrTest() { repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false); }
    ~CentrTest() override { SetGdsFontLib(nullptr); }

    // An empty centroid (116, 122) or area (114, 123) record, element number 7.
    std::unique_ptr<TElemObj> Make(uint8_t code, uint16_t eflag = 0) {
        const int32_t len = code == 116 ? 52 : code == 122 ? 44 : 16;
        TBuf r = Head(code, 40, 0, 4, PointLim, len, eflag, 0);
        r.resize(40 + size_t(len));
        auto el = TElemObj::CreateFromPel(&repos, r);
        el->ElInd = 7;
        return el;
    }
    // A lettered centroid: height 1, width 1, the point and the text point in metres.
    std::unique_ptr<TElemObj> Lettered(uint8_t code, const TDPoint& p, const TDPoint& t) {
        auto el = Make(code);
        el->SetHeight(1);
        el->SetWidth(1);
        el->SetXYD(p);
        el->SetXYCTxD(t);
        return el;
    }
    TFakeFontLib& FontLib() {
        auto* lib = new TFakeFontLib;
        SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
        return *lib;
    }
    template <class T> static T Body(const TElemObj& el, size_t ofs) {
        T v;
        std::memcpy(&v, el.ed() + ofs, sizeof v);
        return v;
    }
    TProjRepos repos;
};

TEST_F(CentrTest, NumericNumbers) {
    auto c116 = Make(116);
    c116->SetCentrCisA(2, 727181, false, 0, 1234.0567);
    const auto r = Body<TNParCisRec>(*c116, 32);
    EXPECT_EQ(r.ParPodDil, 12340567) << "sub-number 56, part 7";
    EXPECT_EQ(r.KuZdpSk, 72718102);
    EXPECT_EQ(r.Cflag4, 0x10 | 0x2 | 0x800);
    EXPECT_EQ(Body<uint16_t>(*c116, 18), 25) << "TxOds";
    EXPECT_EQ(c116->ElStat & esGeom, esGeom);

    struct Case {
        int32_t sk;
        bool zavorka;
        double c;
        int32_t flags;
        int32_t kuPuv;
    };
    const Case cases[] = {
        {2, true, 15, 0x110, 0},
        {1, false, 15, 0x1010, 0}, // the drawing numbers building parcels of kind 1
        {8, false, 15.2, 0x12, 599999},
        {15, false, 15, 0x10, 0},
    };
    for (const auto& c : cases) {
        auto el = Make(116);
        el->SetCentrCisA(c.sk, 1, c.zavorka, 0, c.c);
        const auto n = Body<TNParCisRec>(*el, 32);
        EXPECT_EQ(n.Cflag4, c.flags) << c.sk;
        EXPECT_EQ(n.KuPuv, c.kuPuv) << c.sk;
    }

    auto c122 = Make(122);
    c122->SetCentrCisA(2, 727181, false, 0, 70000);
    const auto x = Body<TCentrCisloX>(*c122, 32);
    EXPECT_EQ(+x.PCi_, 1);
    EXPECT_EQ(x.PCi, 4465);
    EXPECT_EQ(x.CflagX, 0x10);
    EXPECT_EQ(Body<int32_t>(*c122, 40), 727181);
    EXPECT_EQ(c122->GetElAtrI32(atKuPuvod, -5), -5) << "no territory of origin";

    auto pk = Make(122);
    pk->SetCentrCisA(8, 1, false, 0, 12);
    EXPECT_EQ(pk->GetElAtrI32(atKuPuvod, 0), 599999);
}

TEST_F(CentrTest, TextNumbersKeepFiveCharacters) {
    for (const uint8_t code : {116, 122}) {
        auto el = Make(code);
        el->SetCentrCisA("ABCDEF", 5);
        EXPECT_EQ(el->GetPCFlag() & 0xFFFF, 17u) << +code;
        int32_t typ = -1, dil = -1, kup = -1, ku = -1;
        std::string text;
        el->CentrToEditStr(typ, dil, text, kup, ku);
        EXPECT_EQ(text, "ABCDE") << +code;
        EXPECT_EQ(typ, 0);
        EXPECT_EQ(kup, 0);
    }
}

TEST_F(CentrTest, EditFormAndTerritory) {
    auto el = Make(116);
    el->SetCentrCisA(9, 727181, false, 600001, 1234.0567);
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    el->CentrToEditStr(typ, dil, text, kup, ku);
    EXPECT_EQ(text, "1234/56");
    EXPECT_EQ(typ, 9);
    EXPECT_EQ(dil, 7);
    EXPECT_EQ(kup, 600001);
    EXPECT_EQ(ku, 727181);
    el->SetCentrKU(600016);
    EXPECT_EQ(el->GetCentrKU(), 600016);
    EXPECT_EQ(Body<TNParCisRec>(*el, 32).KuZdpSk % 100, 42) << "the kind stays";

    auto unset = Make(122);
    std::memset(unset->ed() + 32, 0xFF, 2);
    unset->CentrToEditStr(typ, dil, text, kup, ku);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ku, 0);
}

TEST_F(CentrTest, PackedNumbersOfCentroidsAndAreas) {
    auto c = Make(122);
    c->SetCentrCisA(9, 727181, false, 0, 15);
    c->DelElAtr(atKuPuvod);
    TNParCisRec r;
    c->ToNParCisRec(r);
    EXPECT_EQ(r.KuPuv, -1) << "a territory of origin that the element does not name";
    TCentrIndex2 ci;
    c->ToCentrIndex2(ci);
    EXPECT_EQ(ci.ccN.KuPuv, -1);
    EXPECT_EQ(ci.ind, 7);
    EXPECT_EQ(ci.indA, -1);

    // Element flags carried into the number.
    const struct {
        uint16_t eflag;
        int32_t marks;
    } flagCases[] = {{0x0800, 0x10000}, {0x1800, 0x10400}, {0x0008, 0x24000}, {0x0020, 0x4000}, {0x1000, 0}};
    for (const auto& f : flagCases) {
        auto el = Make(116, f.eflag);
        el->SetCentrCisA(2, 1, false, 0, 3);
        el->ToNParCisRec(r);
        EXPECT_EQ(r.Cflag4 & 0x34400, f.marks) << f.eflag;
    }

    // The packed number stored and read back by every type that carries one.
    const TNParCisRec n = MakeNParCis(0, 727181, 0, 0, 3, 12, 1500, 2);
    for (const uint8_t code : {114, 116, 122, 123}) {
        auto el = Make(code);
        el->SetNParCis(n);
        el->ToNParCisRec(r);
        EXPECT_EQ(r, n) << +code;
        EXPECT_EQ(el->GetCentrKU(), 727181) << +code;
        THlParCisRec_2 hl;
        el->ToHlParCisRec(hl);
        EXPECT_EQ(int32_t(hl.ElInd1), 7);
        EXPECT_EQ(int32_t(hl.ciV.PC), 1500);
        el->ToCentrIndex2(ci);
        EXPECT_EQ(code == 114 || code == 123 ? ci.indA : ci.ind, 7) << +code;
    }
    auto text = Make(17);
    THlParCisRec_2 hl;
    text->ToHlParCisRec(hl);
    EXPECT_EQ(int32_t(hl.ElInd1), 0) << "zeroed for other types";
}

TEST_F(CentrTest, VersionFlagsAndLandType) {
    auto c122 = Make(122);
    c122->SetCentrVerze(3);
    EXPECT_EQ(c122->CentrVerze(), 0);
    auto c116 = Make(116);
    c116->SetCentrCisA(2, 1, false, 0, 5);
    c116->SetCentrVerze(3);
    EXPECT_EQ(c116->CentrVerze(), 3);
    EXPECT_EQ(c116->GetPCFlag() & 0xF00000, 0x400000u);
    c116->SetCentrVerze(7);
    EXPECT_EQ(c116->CentrVerze(), 3) << "outside 0 to 4 nothing is written";
    c116->SetCentrVerze(0);
    EXPECT_EQ(c116->GetPCFlag() & 0xF00000, 0u);

    c116->SetPC_CFlag(0x0040);
    EXPECT_EQ(c116->GetPC_CFlag(0x0040), 0x0040u);
    c116->NulPC_CFlag(0x0040);
    EXPECT_EQ(c116->GetPC_CFlag(0x0040), 0u);

    c116->SetDruPoz(13);
    EXPECT_EQ(Body<uint8_t>(*c116, 22), 13);
    auto text = Make(116);
    text->SetCentrCisA("A", 1);
    text->SetDruPoz(13);
    EXPECT_EQ(Body<uint8_t>(*text, 22), 0) << "a text number has no land type";

    TCentrParamRec p;
    Make(17)->ToCentrParam(p);
    EXPECT_EQ(p.Hmul, 85);
    EXPECT_EQ(p.Wmul, 75);
    EXPECT_EQ(+p.fnt, 23);
    EXPECT_EQ(+p.cen, 9);
}

TEST_F(CentrTest, KindTransitions) {
    struct Case {
        TCentType from, to;
        bool dikat, sipka, jakoText;
    };
    const Case cases[] = {
        {cen_Kartol, cen_Dikat, true, false, true},   {cen_Kartol, cen_Sipka, false, true, false},
        {cen_Sipka, cen_Kartol, false, false, false}, {cen_Sipka, cen_Dikat, true, false, true},
        {cen_Dikat, cen_Kartol, false, false, true},  {cen_Dikat, cen_Sipka, false, true, true},
    };
    for (const auto& c : cases) {
        auto el = Make(116);
        el->SetCentrCisA(2, 1, false, 0, 5);
        el->NulPC_CFlag(0x0010);
        el->SetCentrTyp(c.from);
        el->SetCentrTyp(c.to);
        EXPECT_EQ(el->CentrTyp(), c.to);
        EXPECT_EQ(el->JeDikat(), c.dikat) << c.from << ">" << c.to;
        EXPECT_EQ(el->GetPC_CFlag(0x0020) != 0, c.sipka) << c.from << ">" << c.to;
        EXPECT_EQ(el->GetPC_CFlag(0x0010) != 0, c.jakoText) << c.from << ">" << c.to;
    }
}

TEST_F(CentrTest, KindCommandsMoveThePoints) {
    FontLib();
    auto el = Lettered(116, {10, 10}, {20, 20});
    el->SetCentrCisA("A12", 1);
    el->SetCentrTyp(cen_Dikat);
    el->CentrMapa();
    EXPECT_EQ(el->XYD(), (TDPoint{20, 20})) << "the point goes to the text";
    EXPECT_EQ(el->CentrTyp(), cen_Kartol);

    el->SetXYD({10, 10});
    el->CentrDikat(1);
    EXPECT_EQ(el->CentrTyp(), cen_Dikat);
    EXPECT_EQ(el->XYD(), el->wd.txrhm[0]) << "the point on the first frame corner";

    el->RotCentr(0.5);
    EXPECT_NEAR(el->Rotat(), 0.5, 1e-8);
    EXPECT_NEAR(el->XYD().X, el->wd.txrhm[0].X, 0.01);
    EXPECT_NEAR(el->XYD().Y, el->wd.txrhm[0].Y, 0.01);
    EXPECT_NEAR(el->XYCTxD().X, el->wd.txrhm[9].X, 0.01);

    auto plain = Lettered(122, {0, 0}, {0, 0});
    plain->RotCentr(1);
    EXPECT_NEAR(plain->Rotat(), 1, 1e-8);
}

TEST_F(CentrTest, LimitsFromTheLayout) {
    auto el = Lettered(116, {0, 0}, {10, 10});
    el->SetCentrCisA("A12", 1);
    el->ComputeLimits();
    EXPECT_NEAR(el->GetLimits().X2, 10, 0.01) << "without a font library the two points";
    FontLib();
    el->ComputeLimits();
    const TDRect lim = el->GetLimits();
    EXPECT_NEAR(lim.X1, 0, 0.01);
    EXPECT_NEAR(lim.Y1, 0, 0.01);
    EXPECT_NEAR(lim.X2, 13, 0.01) << "the frame of three characters from the text point";
}

TEST_F(CentrTest, CaptionSuffix) {
    auto el = Make(116);
    el->ElFeat.Hint.Assign(std::string(100, 'h'));
    const TMenuFastFnRec* entry = nullptr;
    EXPECT_EQ(el->GetProjCaption(entry), " - " + std::string(79, 'h'));
    repos.SetProjMode(true);
    EXPECT_EQ(el->GetProjCaption(entry), " [! MIMO PROJEKT !]");
    EXPECT_EQ(entry, nullptr);
}

TEST_F(CentrTest, LabelTexts) {
    FontLib();
    struct Case {
        const char* name;
        uint8_t code;
        int32_t sk, kup;
        double c;
        uint8_t pozemSK;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"fraction", 116, 2, 0, 15.002, 0, "15", "2"},
        {"map, one line", 116, 2, 0, 15.002, 1, "15/2", ""},
        {"part alone", 116, 2, 0, 15.0003, 0, "15", "/3"},
        {"origin marked", 116, 5, 600001, 15, 1, "!15!", ""},
        {"without origin", 116, 5, 0, 15, 1, "(15)", ""},
        {"numeric prefix", 116, 8, 0, 15, 2, "8_15", ""},
        {"land parcel", 122, 2, 0, 15, 1, "15", ""},
    };
    for (const auto& c : cases) {
        auto el = Make(c.code);
        el->SetCentrCisA(c.sk, 1, false, c.kup, c.c);
        el->NulPC_CFlag(0x0010);
        el->CentrToMem(el->wd, c.pozemSK, 0, 1);
        EXPECT_EQ(el->wd.txhm, c.line1) << c.name;
        EXPECT_EQ(el->wd.txdm, c.line2) << c.name;
    }

    auto struck = Make(116);
    struck->SetCentrCisA("A12", 1);
    struck->SetPC_CFlag(0x0080);
    struck->CentrToMem(struck->wd, 0, 0, 1);
    EXPECT_EQ(struck->wd.txhm, " A12 ");
    EXPECT_TRUE(struck->wd.JakoText);
    EXPECT_DOUBLE_EQ(struck->wd.txxm.mx, 0.01) << "height 0 laid out as 0.01";

    // The longest 12-digit number with marks: 17 characters, 15 kept.
    auto big = Make(122);
    const TCentrCisloX x{0x0002 | 0x0800, 3, 255, 65535, 65535};
    std::memcpy(big->ed() + 32, &x, sizeof x);
    big->CentrToMem(big->wd, 1, 0, 1);
    EXPECT_EQ(big->wd.txhm, "*16776960/6553/");
}

TEST_F(CentrTest, LayoutDecidesTheKindAndTheArrow) {
    FontLib();
    auto el = Lettered(116, {10, 10}, {10, 10});
    el->SetCentrCisA("A12", 1);
    el->CentrToMem(el->wd, 0, 0, 1);
    EXPECT_EQ(el->TestCentrTyp(el->wd), 3) << "the point on frame point 0";

    const TDPoint centre = el->wd.txrhm[9];
    std::memset(el->ed() + 20, 0x11, 2);
    el->SetXYD({centre.X + 0.05, centre.Y});
    el->CentrKsipka(1);
    EXPECT_EQ(Body<uint16_t>(*el, 20), 0) << "too near the centre";
    EXPECT_EQ(el->TestCentrTyp(el->wd), 2);

    el->SetXYD({centre.X + 20, centre.Y});
    el->CentrKsipka(1);
    const uint16_t share = Body<uint16_t>(*el, 20);
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 50000);

    // Two lines: the fraction bar lies across the text point.
    auto two = Lettered(116, {0, 0}, {5, 5});
    two->SetCentrCisA(2, 1, false, 0, 15.002);
    two->NulPC_CFlag(0x0010);
    two->CentrToMem(two->wd, 0, 0, 1);
    EXPECT_EQ(two->wd.sC_0, 10000);
    EXPECT_NEAR(MidPointDP(two->wd.pu1m, two->wd.pu2m).X, 5, 1e-9);
    EXPECT_NEAR(MidPointDP(two->wd.pu1m, two->wd.pu2m).Y, 5, 1e-9);
    EXPECT_EQ(+two->wd.txxm.fc, 144);
}

} // namespace
