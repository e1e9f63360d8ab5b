// The centroids of the sample's drawing against its work database: all agree; a centroid without its
// PAR_ID, with another one and with one the database lacks get their results, the wrong ones go.
#include "areas/TestPacCisel.h"
#include "areas/tests/ExportVseDrawing.h"
#include "areas/tests/PetUzemi.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h" // atParId
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace tarvo::test {
namespace {

class TestPacCisel : public ExportVseDrawingTest {
protected:
    // The results of the index, counted.
    std::map<int, int> Vysledky(TAbstractRepos& r) {
        std::map<int, int> n;
        for (int32_t i = 0; i < r.CentrId->Count(); ++i)
            ++n[r.CentrId->GetRecPtr(i)->nic1];
        return n;
    }
    // The result of the element's record.
    int Vysledek(TAbstractRepos& r, int32_t el) {
        for (int32_t i = 0; i < r.CentrId->Count(); ++i)
            if (r.CentrId->GetRecPtr(i)->ind == el)
                return r.CentrId->GetRecPtr(i)->nic1;
        return -1;
    }
};

} // namespace

TEST_F(TestPacCisel, TheSamplesCentroidsAgreeAndTheWrongIdentifiersGo) {
    OpenCopy("testPac");
    TAbstractRepos& r = *G->Repos();
    std::unique_ptr<TMemRec> mmm = r.VfkParToTestMem(0);
    EXPECT_FALSE(TestujCentroidy(r, *mmm));
    const std::map<int, int> vse = Vysledky(r);
    // The area's parcels; the new parcels of its geometric plans have no PAR_ID.
    EXPECT_EQ(vse, (std::map<int, int>{{0, 6}, {1, 615}, {2, 2}}));

    // Two centroids of result 1: one loses its PAR_ID, one gets another; a new centroid of a number the
    // database lacks gets a PAR_ID.
    std::vector<int32_t> el;
    for (int32_t i = 0; i < r.CentrId->Count() && el.size() < 2; ++i)
        if (r.CentrId->GetRecPtr(i)->nic1 == 1)
            el.push_back(r.CentrId->GetRecPtr(i)->ind);
    ASSERT_EQ(el.size(), 2u);
    AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 9999, 2), {-790000, -1050000});
    r.Post();
    r.CreateCentrIdx();
    for (int32_t i = 0; i < r.CentrId->Count(); ++i)
        if (NParCisToStr(r.CentrId->GetRecPtr(i)->ccN) == "9999")
            el.push_back(r.CentrId->GetRecPtr(i)->ind);
    ASSERT_EQ(el.size(), 3u);
    {
        const TStatBits bezSeznamu(r.FStat, rsNoSez);
        const auto zmen = [&](int32_t n, int64_t parId) {
            ASSERT_TRUE(r.GotoObj_(r.St, n));
            r.St.ActObj->DelElAtr(atParId);
            if (parId)
                r.St.ActObj->AddElAtrI64(atParId, parId);
            r.St.ActObj->Post();
        };
        zmen(el[0], 0);
        zmen(el[1], 1);
        zmen(el[2], 5);
    }
    EXPECT_TRUE(TestujCentroidy(r, *mmm));
    EXPECT_EQ(Vysledek(r, el[0]), 2) << "no PAR_ID";
    EXPECT_EQ(Vysledek(r, el[1]), 3) << "another PAR_ID";
    EXPECT_EQ(Vysledek(r, el[2]), 4) << "a PAR_ID of a parcel the database lacks";
    const int32_t plany = 6 + 2; // the geometric plans' centroids: their exchange-data mark goes
    EXPECT_EQ(OdstranChybnePARID(r), 3 + plany) << "the changed ones";
    EXPECT_FALSE(TestujCentroidy(r, *mmm)) << "again: green or yellow";
    EXPECT_EQ(Vysledek(r, el[1]), 2);
}

// In VFK edit mode the exchange-data original of a centroid with a wrong PAR_ID stays, cancelled, and the
// centroid without it takes its place.
TEST_F(TestPacCisel, InVfkEditModeTheOriginalOfAWrongIdentifierStaysCancelled) {
    OpenCopy("testPacVfk");
    TAbstractRepos& r = *G->Repos();
    std::unique_ptr<TMemRec> mmm = r.VfkParToTestMem(0);
    TestujCentroidy(r, *mmm);
    int32_t el = 0;
    TNParCisRec cislo{};
    for (int32_t i = 0; i < r.CentrId->Count() && !el; ++i) {
        const TCentrIndex2 c = *r.CentrId->GetRecPtr(i);
        if (c.nic1 == 1 && r.GotoObj_(r.St, c.ind) && r.St.ActObj->ElZVFK()) {
            el = c.ind;
            cislo = c.ccN;
        }
    }
    ASSERT_GT(el, 0);
    {
        const TStatBits naMiste(r.FStat, rsInPlace | rsNoSez);
        ASSERT_TRUE(r.GotoObj_(r.St, el));
        r.St.ActObj->DelElAtr(atParId);
        r.St.ActObj->AddElAtrI64(atParId, 1);
        r.SaveElement(*r.St.ActObj, true);
    }
    r.SetModEditVFK(true);
    ASSERT_TRUE(r.ModEditVFK());
    EXPECT_TRUE(TestujCentroidy(r, *mmm));
    EXPECT_EQ(Vysledek(r, el), 3);
    EXPECT_GT(OdstranChybnePARID(r), 0);

    ASSERT_TRUE(r.GotoObj(r.St, el));
    EXPECT_FALSE(r.St.ActObj->ElDelete()) << "the original is not deleted";
    EXPECT_TRUE(r.St.ActObj->eh().EFlag & EFlagVfkZrus) << "but cancelled";
    EXPECT_TRUE(r.St.ActObj->ElZVFK());
    EXPECT_FALSE(TestujCentroidy(r, *mmm)) << "again: the changeable ones green or yellow";
    // The same number twice: the cancelled original ("*", its PAR_ID kept) and the change without the
    // identifier.
    std::map<int32_t, const TCentrIndex2*> stejne;
    for (int32_t i = 0; i < r.CentrId->Count(); ++i) {
        TNParCisRec a = r.CentrId->GetRecPtr(i)->ccN, b = cislo;
        a.Cflag4 = b.Cflag4 = 0;
        if (std::memcmp(&a, &b, sizeof a) == 0)
            stejne[r.CentrId->GetRecPtr(i)->ind] = r.CentrId->GetRecPtr(i);
    }
    ASSERT_EQ(stejne.size(), 2u);
    ASSERT_EQ(stejne.begin()->first, el);
    EXPECT_EQ(stejne[el]->nic1, 3);
    EXPECT_TRUE(RadekTestu(*stejne[el]).starts_with("* "));
    const int32_t novy = stejne.rbegin()->first;
    EXPECT_EQ(stejne[novy]->nic1, 2) << "without its PAR_ID";
    ASSERT_TRUE(r.GotoObj_(r.St, novy));
    EXPECT_FALSE(r.St.ActObj->ElZVFK()) << "the change is no exchange-data element";
    EXPECT_EQ(OdstranChybnePARID(r), 0) << "the cancelled original stays as it is";
    // Out of VFK edit mode too: its wrong PAR_ID neither enables the removal nor goes.
    r.SetModEditVFK(false);
    ASSERT_FALSE(r.ModEditVFK());
    EXPECT_FALSE(TestujCentroidy(r, *mmm));
    EXPECT_EQ(OdstranChybnePARID(r), 0);
    ASSERT_TRUE(r.GotoObj_(r.St, el));
    EXPECT_TRUE(r.St.ActObj->eh().EFlag & EFlagVfkZrus);
    const uint8_t* parId = nullptr;
    EXPECT_GE(r.St.ActObj->GetPElAtr(atParId, parId), 0) << "its PAR_ID kept";
}

// A land parcel's centroid put into the building series with the note 0x1000 still finds its parcel, looked
// up in the land series.
TEST_F(TestPacCisel, ANotedBuildingSeriesCentroidIsLookedUpInTheLandSeries) {
    OpenCopy("testPac13");
    TAbstractRepos& r = *G->Repos();
    std::unique_ptr<TMemRec> mmm = r.VfkParToTestMem(0);
    TestujCentroidy(r, *mmm);
    int32_t el = 0;
    for (int32_t i = 0; i < r.CentrId->Count() && !el; ++i)
        if (r.CentrId->GetRecPtr(i)->nic1 == 1 && r.CentrId->GetRecPtr(i)->ccN.KuZdpSk % 100 == 2)
            el = r.CentrId->GetRecPtr(i)->ind;
    ASSERT_GT(el, 0);
    {
        const TStatBits naMiste(r.FStat, rsInPlace | rsNoSez);
        ASSERT_TRUE(r.GotoObj_(r.St, el));
        r.St.ActObj->SetParcSkup(1);
        r.St.ActObj->SetPC_CFlag(cf_Sk1To2);
        r.SaveElement(*r.St.ActObj, true);
    }
    TestujCentroidy(r, *mmm);
    EXPECT_EQ(Vysledek(r, el), 1);
    int32_t stavebni = 0;
    for (int32_t i = 0; i < r.CentrId->Count(); ++i)
        stavebni += r.CentrId->GetRecPtr(i)->ind == el && r.CentrId->GetRecPtr(i)->ccN.KuZdpSk % 100 == 1;
    EXPECT_EQ(stavebni, 1) << "in the building series";
}

// "Nastav Sk1->Sk2": the database's numbering first, else the territory's; land-series centroids stay.
TEST_F(TestPacCisel, TheBuildingSeriesFlagFollowsTheDatabaseOrTheTerritory) {
    OpenCopy("testPacSk");
    TAbstractRepos& r = *G->Repos();
    r.CreateCentrIdx();
    TPetUzemi prehled;
    // The centroids of KN in the series, those noted only.
    const auto pocet = [&r](uint8_t sk12, bool jenOznacene) {
        int n = 0;
        r.CreateCentrIdx();
        for (int32_t i = 0; i < r.CentrId->Count(); ++i) {
            const TCentrIndex2& c = *r.CentrId->GetRecPtr(i);
            n += c.ccN.KuZdpSk % 100 == sk12 && (!jenOznacene || (c.ccN.Cflag4 & cf_Sk1To2));
        }
        return n;
    };
    const auto oznacene = [&](uint8_t sk12) { return pocet(sk12, true); };
    const int stavebni = pocet(1, false);
    ASSERT_GE(stavebni, 61);
    const auto zadnyRadek = [](const TNParCisRec&, int32_t&) { return -1; };
    prehled.Dvoji[693936] = false; // one series: the building parcels are noted
    const int32_t n = NastavSk1Sk2(r, zadnyRadek, prehled);
    EXPECT_EQ(n, stavebni);
    EXPECT_EQ(oznacene(1), stavebni);
    EXPECT_EQ(oznacene(2), 0) << "land parcels untouched";
    EXPECT_EQ(NastavSk1Sk2(r, zadnyRadek, prehled), 0) << "noted already";
    const auto rada1 = [](const TNParCisRec&, int32_t& sk) {
        sk = 1;
        return 0;
    };
    EXPECT_EQ(NastavSk1Sk2(r, rada1, prehled), stavebni) << "the database's series 1 clears the note";
    EXPECT_EQ(oznacene(1), 0);
}

} // namespace tarvo::test
