/*
 * Builds a drawing of two numbered squares, links it to an in-memory parcel database, and checks
 * the tables and workbooks made from the two together. The fixture's set-up finds the areas,
 * numbers them, attaches the database and finds the areas again, so the tests start from areas
 * that already carry parcel numbers. The fake database and the drawing share one number builder,
 * which is what lets a square be matched to its record. The workbook contents are read back by an
 * external Python, and that part is skipped where openpyxl is absent.
 */
#include "areas/Plochy1_Jpu.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "cadastre/register/LyxDm.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "store/DWorkObj_Areal.h"
#include "store/tests/FakeParcelDb.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

// The register's parcels 7 (a garden with a title deed of an identifier above 2^32, two soil-quality parts,
// one of them without a code) and 8 (a forest), as a database link answers them.
class TJpuDb : public test::TFakeParcelDb {
public:
    TJpuDb() {
        Parcels.push_back({VfkAToNParCis(Cislo(7)), 3000000001, 1, 12, 1, 5});
        Parcels.push_back({VfkAToNParCis(Cislo(8)), 44, 1, 0, 0, 10});
    }
    static TParCisVFKA Cislo(int32_t pc) {
        TParCisVFKA c;
        c.KU = 693936, c.SK12 = 2, c.PC = pc;
        return c;
    }
    // Only the two known ids are found; any other gives false with a cleared record. The garden's
    // deed id 5000000003 does not fit 32 bits, so a narrowing anywhere on the way to the table
    // shows up; the forest's 0 comes out as a null.
    bool IdToParCisVFKA(int64_t id, TMdbParcRec& rec) override {
        rec = TMdbParcRec{};
        rec.ID = id;
        rec.TEL_ID = id == 3000000001 ? 5000000003 : 0;
        return id == 3000000001 || id == 44;
    }
    // The part with code 0 gets no row of its own but still counts: the garden's single row has
    // BdpPocet 2.
    bool SelBDP(int64_t id, std::vector<TBdpDil>& parts) override {
        parts.clear();
        if (id == 3000000001)
            parts = {{12345, 60}, {0, 40}};
        return true;
    }
};

class Plochy1Jpu : public test::ReposTest {
protected:
    void SetUp() override {
        test::ReposTest::SetUp();
        // The user's lists: copies of the shipped ones, read by a fresh instance.
        std::filesystem::create_directories(Path("data"));
        std::filesystem::copy(TARVO_VFKCISEL, Path("data/VfkCisel"));
        FilesCtx().DataDir = Path("data/");
        ResetDmLyx();
        ASSERT_FALSE(DmLyx().NeniPOZEMEK_VYUZITI());
        R = TLyxRepos::Create(Write("t.QYD2", test::TwoSquaresDrawing()), omExcl);
        P = std::make_unique<TPlochy1>(*R);
        ASSERT_EQ(P->NastavTyp(0), 0);
        // The first pass only yields the areas and their definition points, where the numbers are
        // then placed; the pass at the end of the set-up picks those numbers up.
        P->Plochuj(false);
        ASSERT_EQ(P->WActPl()->Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            const TDPoint at = P->WActPl()->DefPoint(*P->WActPl()->Rec(i));
            test::NumberAt(*R, VfkAToNParCis(TJpuDb::Cislo(7 + i)), at);
        }
        R->DbParc1R.flag = 1;
        R->SetKnDBTyp();
        R->SetAdoLnk(&Db);
        P->Plochuj(false);
    }
    void TearDown() override {
        // R is still null when an assertion ended the set-up early, as the tear-down runs even
        // then.
        if (R)
            R->SetAdoLnk(nullptr);
        ResetDmLyx();
        test::ReposTest::TearDown();
    }
    // The values of the record's fields by name, "-" for a null.
    static std::string Radek(const platform::TDataSet& t, int32_t rec, const std::vector<const char*>& pole) {
        // A value that is neither a 32-bit nor a 64-bit integer also reads "-", so this suits
        // integer fields only.
        std::string s;
        for (const char* p : pole) {
            const platform::TFieldValue v = t.Value(rec, t.FieldByName(p));
            s += (s.empty() ? "" : " ") +
                 (std::holds_alternative<int32_t>(v)   ? std::to_string(std::get<int32_t>(v))
                  : std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                       : std::string("-"));
        }
        return s;
    }
    // Declared before R, so it is destroyed after the repository that holds a pointer to it.
    TJpuDb Db;
    std::unique_ptr<TLyxRepos> R;
    std::unique_ptr<TPlochy1> P;
};

// The garden takes its land use, use code, sheet and title deed from the database, its coded soil-quality
// part and the protection code 27; the forest the code 26 and no soil quality; the list filter keeps its
// parcels only; the workbooks hold the sheet "JPU" under the grid's titles.
TEST_F(Plochy1Jpu, TheTablesTakeTheDatabasesParcelData) {
    TJpuTabulky t;
    t.NaplnJpu(*P, nullptr);
    EXPECT_EQ(t.Stav(), "Parcel:2  Bonit:1 Ochrany:2");
    ASSERT_EQ(t.CdsXlsJpu.RecordCount(), 2);
    const std::vector<const char*> pole{"Katuze",  "ZDP",     "PARSK12", "PARCIS", "PARPOD",     "KVALITA",
                                        "DRUHPOZ", "NEMVYUZ", "VYMERA",  "LVCIS",  "KATUZE_PUV", "TEL_ID"};
    std::vector<std::string> radky{Radek(t.CdsXlsJpu, 0, pole), Radek(t.CdsXlsJpu, 1, pole)};
    // Sorted because the order of the rows is not part of what is checked.
    std::sort(radky.begin(), radky.end());
    EXPECT_EQ(radky, (std::vector<std::string>{"693936 - 2 7 0 0 5 0 1 12 - 5000000003",
                                               "693936 - 2 8 0 0 10 0 1 - - -"}));
    EXPECT_EQ(Radek(t.CdsBonity, 0, {"PARCIS", "PARDIL", "BPEJVYM", "BPEJKOD", "BdpPocet"}),
              "7 0 60 12345 2");
    std::vector<std::string> ochrany{Radek(t.CdsOchr, 0, {"PARCIS", "ZPOCHR"}),
                                     Radek(t.CdsOchr, 1, {"PARCIS", "ZPOCHR"})};
    std::sort(ochrany.begin(), ochrany.end());
    EXPECT_EQ(ochrany, (std::vector<std::string>{"7 27", "8 26"}));

    THlParCis_N seznam(false, false, false);
    THlParCisRec_2 e;
    e.ciV = TJpuDb::Cislo(8);
    seznam.AppendRecord(&e);
    seznam.Post();
    TJpuTabulky f;
    f.NaplnJpu(*P, &seznam);
    EXPECT_EQ(f.Stav(), "Parcel:1  Bonit:0 Ochrany:1");

    const std::vector<std::string> soubory = t.UlozXlsJpu(Tmp.Root.Path, 693936);
    ASSERT_EQ(soubory, (std::vector<std::string>{Path("JPU_693936.xlsx"), Path("JPU_BON.xlsx"),
                                                 Path("JPU_RZO.xlsx")}));
    // This save goes to the same folder, yet JPU_BON.xlsx must still hold the garden's row below:
    // the filtered tables have no soil-quality row.
    EXPECT_EQ(f.UlozXlsJpu(Tmp.Root.Path, 7).front(), Path("JPU_007.xlsx")) << "three digits at least";
    if (test::RunTool("/usr/bin/python3 -c \"import openpyxl; print('ok')\" 2>/dev/null") != "ok\n")
        GTEST_SKIP() << "no python3-openpyxl";
    // Empty cells print as nothing, so the null ZDP and KatuzePův each leave two spaces in a row.
    const std::string kniha = test::RunTool("/usr/bin/python3 -c \"import openpyxl,sys; "
                                            "b=openpyxl.load_workbook(sys.argv[1]); print(b.sheetnames); "
                                            "[print(' '.join('' if c is None else str(c) for c in r)) for r "
                                            "in b['JPU'].iter_rows(values_only=True)]\" " +
                                            Path("JPU_BON.xlsx"));
    EXPECT_EQ(kniha, "['JPU']\nKatuze ZDP Sk12 Skup Číslo Podl Díl KatuzePův BPEJVYM BPEJKOD BdpPocet\n"
                     "693936  2 2 7 0 0  60 12345 2\n");
    const std::string parcely =
        test::RunTool("/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); "
                      "[print(r[-1]) for r in b['JPU'].iter_rows(values_only=True)]\" " +
                      Path("JPU_693936.xlsx"));
    // The newlines on both sides demand the whole cell, so a rounded id or one written as
    // 5000000003.0 fails.
    EXPECT_NE(parcely.find("\n5000000003\n"), std::string::npos) << parcely;
}

} // namespace
} // namespace tarvo
