// The active feature chooser's groups over a drawing built in code.
#include "areas/VybActFeat.h"

#include "cadastre/register/LyxDm.h" // ResetDmLyx
#include "foundation/DClasses.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h" // TextRecordABC
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class VybActFeatTest : public WorkGdsQy15Test {
protected:
    void SetUp() override {
        WorkGdsQy15Test::SetUp();
        OpenQy15("a.QY15", {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Plot", 4),
                            Feature(3, Fea_Text, "Popis"), Feature(4, Fea_Line, "Nepouzita", 1)});
    }
    void Text(uint16_t idf) {
        TElemObj el(&R(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetIdfEl(idf);
        el.ComputeLimits();
        R().AddObj(el);
    }
    // The groups as "caption (count): names".
    static std::vector<std::string> Shown(const TVybActFeat& v) {
        std::vector<std::string> out;
        for (const TAktFeatGroup& g : v.Groups) {
            std::string s = g.Text() + ":";
            for (const TAktFeatItem& i : g.Items)
                s += " " + i.Name;
            out.push_back(s);
        }
        return out;
    }
};

// Only the features the elements use, by kind; "Jen hranice" keeps the boundary lines alone, unticked the
// other roles join; the line features' node classes by their role.
TEST_F(VybActFeatTest, TheUsedFeaturesByKind) {
    AddLine({{0, 0}, {1, 0}}, 1);
    AddLine({{0, 1}, {1, 1}}, 2);
    Text(3);
    TVybActFeat v;
    v.SetXSel(0);
    v.SetRepos(R());
    EXPECT_EQ(Shown(v), (std::vector<std::string>{"Línie (1): Hranice", "Texty (1): Popis"}));
    EXPECT_TRUE(v.SelFeaTopo[1] && v.SelFeaTopo[4] && !v.SelFeaTopo[0]);
    v.Build(false);
    ASSERT_EQ(Shown(v), (std::vector<std::string>{"Línie (2): Hranice Plot", "Texty (1): Popis"}));
    EXPECT_EQ(v.Groups[0].Items[0].Class, 18);
    EXPECT_EQ(v.Groups[0].Items[1].Class, 63);
    EXPECT_EQ(v.Groups[1].Items[0].Class, 2);
    EXPECT_FALSE(v.LabMer) << "a new drawing is at 1:1000";
    R().Hdr0.hdrM.MerVyk = 500;
    v.SetRepos(R());
    EXPECT_TRUE(v.LabMer);
}

// "Bez FID" only with elements without a feature and kind 0 offered; no offered kind used, no groups.
TEST_F(VybActFeatTest, WithoutFeatureAndWithoutOfferedKinds) {
    AddLine({{0, 0}, {1, 0}}, 1);
    TVybActFeat v;
    v.SetXSel(182);
    v.SetRepos(R());
    EXPECT_EQ(Shown(v), (std::vector<std::string>{"Línie (1): Hranice"}));
    Text(0);
    v.SetXSel(0);
    v.SetRepos(R());
    EXPECT_EQ(Shown(v), (std::vector<std::string>{"Neznamý (1): Bez FID", "Línie (1): Hranice"}));
    v.SetXSel(1u << Fea_Text);
    v.SetRepos(R());
    EXPECT_TRUE(v.Groups.empty());
}

// OK adds the chosen bits to the record's and takes none away.
TEST_F(VybActFeatTest, OkOnlyAddsBits) {
    TDefTopoRec topo;
    R().StartTopoF(topo, TEBits{});
    topo.EBits->SetBit(4, true);
    TVybActFeat::OK({{"Hranice", 1, 18}, {"Skupina", 2, 1}}, topo);
    EXPECT_TRUE(topo.EBits->GetBit(1));
    EXPECT_FALSE(topo.EBits->GetBit(2)) << "a group node is no feature";
    EXPECT_TRUE(topo.EBits->GetBit(4));
}

// A symbol feature is offered only when its mask is of the group 3 or 6 of the affected-element types,
// whether "Jen hranice" is checked or not.
TEST_F(VybActFeatTest, SymbolFeaturesByTheirGroup) {
    Write("app/VfkCisel/SC_T_PRV_DOTAZ.csv",
          "KOD;;SKUP_KOD;;;;TUM_KOD;;POLOHOPIS;;;PLATNOST_DO;;;;;;TYP_PRVKU\n"
          "411;;3;;;;;;n;;;;;;;;;7\n"
          "420;;2;;;;;;n;;;;;;;;;7\n");
    ResetDmLyx();
    OpenQy15("s.QY15",
             {Feature(1, Fea_Point, "Kultura", 0, 411), Feature(2, Fea_Point, "Volný konec", 0, 420)});
    auto symbol = [&](uint16_t idf) {
        TElemObj el(&R(), ToTypElem(2, 113));
        el.SetXYL(R().TrObj->DP_LP({1, 1}));
        el.SetSymb(1);
        el.SetLvlEl(10);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        R().AddObj(el);
    };
    symbol(1);
    symbol(2);
    TVybActFeat v;
    v.SetRepos(R());
    EXPECT_EQ(Shown(v), (std::vector<std::string>{"Značky (1): Kultura"}));
    v.Build(false);
    EXPECT_EQ(Shown(v), (std::vector<std::string>{"Značky (1): Kultura"}));
    ResetDmLyx();
}

} // namespace
} // namespace tarvo::test
