// The territory-code swap of the centroids: the decision of the building-series flag, and the table, the
// check of the new code and the swap on the sample's drawing.
#include "areas/ParC_KU.h"
#include "areas/tests/ExportVseDrawing.h"
#include "areas/tests/PetUzemi.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/PrehledKU.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// A parcel of the number; records of one number are ordered by their evidence and series.
TCentrIndexVfk Parcela(int32_t ku, uint8_t zdp, int32_t pc, int64_t id, int32_t flag = 0, uint8_t sk12 = 1) {
    TCentrIndexVfk c;
    c.ID_PAR = id;
    c.ccN.Cflag4 = flag;
    c.ccN.KU = ku;
    c.ccN.ZDP = zdp;
    c.ccN.SK12 = sk12;
    c.ccN.PC = pc;
    return c;
}

// The database's parcels as the store reads them, ordered as it orders them.
std::unique_ptr<TMemRec> Databaze(const std::vector<TCentrIndexVfk>& recs) {
    auto t = std::make_unique<TMemRec>(uint16_t(sizeof(TCentrIndexVfk)), 0, 16);
    for (const TCentrIndexVfk& r : recs)
        t->AppendRecord(&r);
    t->Post();
    t->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CentrIndexVfk_PC));
    return t;
}

TEST(ParC_KU, TheBuildingSeriesFlagFollowsTheTerritoryOrTheDatabase) {
    CreateCompareObj();
    const TCentrIndexVfk key = Parcela(693944, 0, 12, 500);
    const struct {
        const char* pripad;
        std::vector<TCentrIndexVfk> db;
        bool bezDb, now, dvoji, flag;
    } radky[] = {
        {"no database, two series", {}, true, true, true, false},
        {"no database, one series", {}, true, false, false, true},
        {"no record of the number, two series", {Parcela(693944, 0, 13, 1, cf_Sk1To2)}, false, true, true, false},
        {"no record of the number, one series", {Parcela(693944, 0, 13, 1)}, false, false, false, true},
        {"only other evidences: kept", {Parcela(693944, 4, 12, 1, cf_Sk1To2)}, false, true, false, true},
        {"only other evidences: kept clear", {Parcela(693944, 4, 12, 1, cf_Sk1To2)}, false, false, true, false},
        // The centroid's own record comes first and has no flag; a flagged record after it would set the flag.
        {"the same identifier decides",
         {Parcela(693944, 0, 12, 500), Parcela(693944, 0, 12, 7, cf_Sk1To2, 2)}, false, true, false, false},
        {"the first flagged record sets", {Parcela(693944, 0, 12, 7), Parcela(693944, 0, 12, 8, cf_Sk1To2, 2)},
         false, false, true, true},
        {"records without the flag clear", {Parcela(693944, 0, 12, 7), Parcela(693944, 0, 12, 8)}, false, true,
         false, false},
    };
    for (const auto& r : radky) {
        SCOPED_TRACE(r.pripad);
        const std::unique_ptr<TMemRec> db = r.bezDb ? nullptr : Databaze(r.db);
        EXPECT_EQ(PriznakSk1Sk2(key, r.now, db.get(), r.dvoji), r.flag);
    }
}

class ParC_KUSample : public ExportVseDrawingTest {
protected:
    // The element numbers of the drawing's parcel centroids of the land register, building series first.
    static std::vector<int32_t> Centroidy(TAbstractRepos& r, uint8_t sk12) {
        std::vector<int32_t> n;
        r.StartObjInKatTyp(NoLimits(), true, r.x_St, ElemTypes({116}), Levels1To127());
        while (r.NextObjekt(r.x_St)) {
            TCentrIndex2 ci;
            r.x_St.ActObj->ToCentrIndex2(ci);
            const TCentrIndexVfk c = CentrIndexToVfk(ci);
            if (!(c.ccN.Cflag4 & cf_Text) && c.ccN.ZDP == 0 && c.ccN.SK12 == sk12)
                n.push_back(int32_t(r.x_St.ActObj->ElInd));
        }
        return n;
    }
    // The territory and the flag 0x1000 of the element as the drawing file has it.
    std::pair<int32_t, bool> Ulozeny(const std::string& file, int32_t el) {
        auto d = Open(file, otReadOnly);
        TAbstractRepos& r = *d->Repos();
        if (!r.GotoObj_(r.x_St, el))
            return {0, false};
        TCentrIndex2 ci;
        r.x_St.ActObj->ToCentrIndex2(ci);
        return {r.x_St.ActObj->GetCentrKU(), (ci.ccN.Cflag4 & cf_Sk1To2) != 0};
    }
    TPetUzemi Prehled;
};

// The sample's drawing, without its work database: 693936 with its centroids; two selected centroids
// (a building parcel without the flag 0x1000, a land parcel with it) moved into a one-series area: the
// building parcel gains the flag, the land parcel loses it; the same code is refused only when as many codes as centroids of
// it stand in the table; codes the overview does not know or below 600016 are refused.
TEST_F(ParC_KUSample, TheSelectedCentroidsMoveToTheNewTerritory) {
    OpenCopy("kuZamena");
    const std::string file = G->SourceName();
    G.reset();
    std::filesystem::remove(platform::ChangeFileExt(file, ".DGX"));
    G = Open(file, otEdit);
    ASSERT_TRUE(G && G->Repos());
    TAbstractRepos& r = *G->Repos();
    ASSERT_NE(r.KnDbTyp(), 3);
    const std::vector<int32_t> stavebni = Centroidy(r, 1), pozemkove = Centroidy(r, 2);
    ASSERT_FALSE(stavebni.empty());
    ASSERT_FALSE(pozemkove.empty());
    const int32_t a = stavebni.front(), b = pozemkove.front();
    {
        const TStatBits naMiste(r.FStat, rsInPlace | rsNoSez);
        for (const int32_t n : {a, b}) {
            ASSERT_TRUE(r.GotoObj_(r.St, n));
            r.St.ActObj->NulPC_CFlag(cf_Sk1To2);
            if (n == b)
                r.St.ActObj->SetPC_CFlag(cf_Sk1To2);
            r.St.ActObj->SetSelection(elSelect);
            r.SaveElement(*r.St.ActObj, true);
        }
    }

    TParC_KU p(r);
    EXPECT_FALSE(p.FJeAdo);
    p.Testuj();
    ASSERT_EQ(p.mmm.size(), 1u);
    EXPECT_EQ(p.mmm[0].Kod, 693936);
    EXPECT_EQ(p.mmm[0].Pocet, 615 + 8) << "the area's parcels and the new parcels of its geometric plans";
    EXPECT_FALSE(p.Povoleno(693944, false, Prehled)) << "no code chosen";
    p.Vyber(0);
    for (const int32_t zly : {600000, 600015, 693940})
        EXPECT_FALSE(p.Povoleno(zly, false, Prehled)) << zly;
    EXPECT_TRUE(p.Povoleno(693936, false, Prehled)) << "one code, not one centroid of it";
    ASSERT_TRUE(p.Povoleno(693944, true, Prehled));
    EXPECT_FALSE(p.FJeDvoji);

    EXPECT_EQ(p.Zamen(693944, true), 2);
    EXPECT_EQ(p.mmm, (std::vector<TKatuzePocet>{{693936, 621}, {693944, 2}}));
    p.Vyber(1);
    EXPECT_FALSE(p.Povoleno(693944, false, Prehled)) << "as many codes as centroids of it: void";
    EXPECT_TRUE(p.Povoleno(693944, true, Prehled));
    r.Post();
    G.reset();
    EXPECT_EQ(Ulozeny(file, a), std::make_pair(693944, true)) << "a building parcel in a one-series area";
    EXPECT_EQ(Ulozeny(file, b), std::make_pair(693944, false)) << "a land parcel";
}

} // namespace
} // namespace tarvo::test
