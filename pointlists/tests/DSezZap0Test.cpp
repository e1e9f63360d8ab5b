// The point-code map: the code file of each list kind, its index, code records in the list's form and
// the links of memory points to nearby list points.
#include "pointlists/DSezZap0.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "pointlists/SezDaneBody.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"

#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

class ZapMapaTest : public SezFixture {
protected:
    // Set before any list is created, because the linking test needs the memory list that comes
    // from this hook.
    ZapMapaTest() { SezObjHooks().MemSez = MakeDaneMemSez; }
    std::unique_ptr<TXyzObj0> Seznam(const std::string& jm) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        return CreateSezObj(Path(jm), fmCreate, lok, orez, jm.ends_with(".XY15") ? 8 : 7, 0, {});
    }
    // A .JXD record: the number words and the code.
    static std::string Kod0(uint16_t ku, uint16_t na, uint16_t bo, const std::string& kod) {
        TkodyZap0 r;
        r.cb = {ku, na, bo, 0};
        r.k.Assign(kod);
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
};

TEST_F(ZapMapaTest, TheCodeFileOfEachListKind) {
    for (const char* jm : {"P.XY15", "P.XYZ2"}) {
        auto l = Seznam(jm);
        {
            // The inner scope destroys the map before the file is measured, while the list it
            // points to lives on.
            TZapMapa z;
            z.SetXYZ(l.get());
            z.OpenKody();
            const bool m = l->SezTyp() == ss_qy15;
            EXPECT_EQ(z.KodLen, m ? 36 : 32);
            EXPECT_EQ(z.JmKod, Path(m ? "P.JXD5" : "P.JXD"));
            // The same record type is added for both kinds; the file grows by KodLen, 36 or 32
            // bytes.
            TkodyZapN r;
            z.fkN->AddRec(&r);
        }
        EXPECT_EQ(std::filesystem::file_size(Path(l->SezTyp() == ss_qy15 ? "P.JXD5" : "P.JXD")),
                  l->SezTyp() == ss_qy15 ? 36u : 32u);
    }
}

TEST_F(ZapMapaTest, TheIndexTheCodesAndTheirOrder) {
    auto l = Seznam("C.XYZ2");
    // The temporary stream is closed at the end of this statement, so the map finds a complete
    // file.
    std::ofstream(Path("C.JXD"), std::ios::binary)
        << Kod0(6930, 84, 7, "ABC") << Kod0(6930, 84, 2, "AB") << Kod0(6930, 84, 5, std::string(30, 'K'));
    TZapMapa z;
    z.SetXYZ(l.get());
    EXPECT_EQ(z.StatKoliZ, l->StatKolize | 0x8081);
    z.OpenKody();
    z.InitKodIdxW();
    ASSERT_EQ(z.KodIdxW->Count(), 3);
    std::vector<int> bo, index;
    for (int32_t i = 0; i < 3; ++i) {
        TkodyZapIdxKM e;
        // ReadRec counts from 0, but Index holds the record's place in the file counted from 1.
        // The file order 7, 2, 5 sorted by number therefore gives 2, 3, 1.
        z.KodIdxW->ReadRec(&e, i);
        bo.push_back(e.cb.c12().c3.bo);
        index.push_back(e.Index);
    }
    EXPECT_EQ(bo, (std::vector<int>{2, 5, 7})) << "sorted by number";
    EXPECT_EQ(index, (std::vector<int>{2, 3, 1}));

    // Record 3 in file order is point 5, the one written with 30 letters.
    ASSERT_TRUE(z.fkN->ReadRecNum(z.KodD, 3));
    z.KodDtoKodM();
    EXPECT_EQ(z.kodM.k.Str(), std::string(23, 'K')) << "cut to 23 characters";
    EXPECT_EQ(z.kodM.cb.c12().Kat, -1);

    auto kod = [](uint16_t bo, const std::string& k) {
        TkodyZapKM r;
        r.cb = KM(6930, 84, bo);
        r.k.Assign(k);
        return r;
    };
    // The numbers run against the codes on purpose: AB has 9 and ABC has 1, so a negative result
    // shows that the code is compared before the number.
    const TkodyZapKM ab = kod(9, "AB"), abc = kod(1, "ABC"), ab2 = kod(3, "AB");
    EXPECT_LT(z.CompKodKod(&ab, &abc), 0) << "a shorter prefix first";
    EXPECT_GT(z.CompKodKod(&ab, &ab2), 0) << "equal codes by number";
}

TEST_F(ZapMapaTest, APartialRecordIsNotRead) {
    auto l = Seznam("D.XYZ2");
    // One full record of 32 bytes and 8 stray ones make 40. The index must count the first and the
    // file must not be trimmed or filled up.
    std::ofstream(Path("D.JXD"), std::ios::binary) << Kod0(6930, 84, 1, "X") << std::string(8, 'z');
    {
        TZapMapa z;
        z.SetXYZ(l.get());
        z.OpenKody();
        z.InitKodIdxW();
        EXPECT_EQ(z.KodIdxW->Count(), 1);
    }
    EXPECT_EQ(std::filesystem::file_size(Path("D.JXD")), 40u) << "the file stays as it was";
}

TEST_F(ZapMapaTest, MemoryPointsAreLinkedToNearListPoints) {
    auto l = Seznam("E.XYZ2");
    // Measured from the memory point at X 1000, the list points lie 0.005, 0.5 and 1 away, all
    // within the radius of 2 used below. Only the first and third carry bsVfk.
    TDSezRec_2 vfk = Bod(6930, 84, 1, 1000.005, 2000);
    vfk.BStatS |= bsVfk;
    TDSezRec_2 jiny = Bod(6930, 84, 2, 1000.5, 2000);
    TDSezRec_2 vfk2 = Bod(6930, 84, 3, 1001, 2000);
    vfk2.BStatS |= bsVfk;
    for (TDSezRec_2* b : {&vfk, &jiny, &vfk2})
        ASSERT_EQ(l->PutBod(*b), 0);
    TDaneMemSezObj* mem = TDaneMemSezObj::Of(*l);
    ASSERT_NE(mem, nullptr);
    TBodrs dany;
    dany.Bo = Bod(6930, 84, 1, 1000, 2000);
    mem->InsertRecord(&dany);
    mem->Post();
    TZapMapa z;
    z.SetXYZ(l.get());
    z.DoBlizkeDoPameti(1, 2.0);
    ASSERT_EQ(z.FBlBodyM.size(), 1u) << "only the exchange-file point 3: point 1 is the same point at 0.005";
    EXPECT_EQ(z.FBlBodyM[0].Bo.CbN.c12().c3.bo, 3);
    EXPECT_NEAR(z.FBlBodyM[0].odch, 1.0, 1e-6);
    // Mode 0 also takes point 2, which has no bsVfk. The count is 2 and not 3 because the links of
    // the previous call are replaced, not added to.
    z.DoBlizkeDoPameti(0, 2.0);
    EXPECT_EQ(z.FBlBodyM.size(), 2u) << "any list point";
    ASSERT_NE(mem->Bod(0)->Bl_XY, nullptr);
    EXPECT_EQ(mem->Bod(0)->Bl_XY->size(), 2u);
    {
        TZapMapa kody; // a map of the codes alone, as the export makes one
        // Set before SetXYZ. When this map is destroyed at the end of the scope, it must leave
        // alone the links that z made and the memory point they hang on.
        kody.JenKody = true;
        kody.SetXYZ(l.get());
    }
    ASSERT_NE(mem->Bod(0)->Bl_XY, nullptr) << "another map's links stay";
    EXPECT_EQ(mem->Bod(0)->Bl_XY->size(), 2u);
    EXPECT_EQ(mem->Count(), 1) << "and the given point";
    z.ClearBlizkeDoPameti();
    EXPECT_TRUE(z.FBlBodyM.empty());
}

} // namespace
} // namespace tarvo::test
