// The readings of a VFK file without a work database: the export's structure file and the parcels of
// the new state.
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(CtiStrukturuVfk, WritesTheStructureFileAndKeepsTheSeparator) {
    TTestDir dir;
    RecordsCtx().DecimalSepA = ',';
    const std::string bad = dir.Write("stara.vfk", VfkHeader("7.1") + "&BPAR;ID N30\r\n&K\r\n");
    EXPECT_THROW(CtiStrukturuVfk(bad, dir.Dir("s1")), platform::Exception) << "Nepodporovana verze 7.1";
    EXPECT_EQ(RecordsCtx().DecimalSepA, ',') << "restored after the failure";
    RecordsCtx().DecimalSepA = '.';

    const std::string vfk = UnzipExportVse(dir.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string name = CtiStrukturuVfk(vfk, dir.Dir("s2"));
    EXPECT_EQ(platform::ExtractFileName(name), "VfkStruct6.bin");
    EXPECT_NO_THROW(ReadVfkStruct(name));
}

std::string ParFile(const std::string& rows) {
    return VfkHeader() +
           "&BPAR;ID N30;PRIZNAK_KONTEXTU N1;KATUZE_KOD N6;KATUZE_KOD_PUV N6;ZDPAZE_KOD N1;DRUH_CISLOVANI_PAR N1;"
           "KMENOVE_CISLO_PAR N5;PODDELENI_CISLA_PAR N3;DIL_PARCELY N1;DRUPOZ_KOD N2;VYMERA_PARCELY N9\r\n" +
           rows + "&K\r\n";
}

TEST(CtiNovyStavPar, TakesTheNewStateOnly) {
    TTestDir dir;
    TPlochyVfkGpObj table;
    const std::string old = dir.Write("stary.vfk", ParFile("&DPAR;1;2;600001;;;2;10;;;2;500\r\n"
                                                           "&DPAR;2;2;600001;;;2;11;;;2;600\r\n"));
    EXPECT_EQ(CtiNovyStavPar(old, &table), 0);
    const std::string gp = dir.Write("gp.vfk", ParFile("&DPAR;1;2;600001;;;2;10;;;2;500\r\n"
                                                       "&DPAR;3;3;600001;;;2;10;2;;13;250\r\n"
                                                       "&DPAR;4;3;600001;600009;4;1;12;;1;2;75\r\n"));
    ASSERT_EQ(CtiNovyStavPar(gp, &table), 2);
    TPlochaVfkRec r;
    table.plMem().ReadRec(&r, 0);
    EXPECT_EQ(+r.ccV.KU, 600001);
    EXPECT_EQ(+r.ccV.KU_P, 0) << "no territory of origin";
    EXPECT_EQ(+r.ccV.SK12, 2);
    EXPECT_EQ(+r.ccV.PC, 10);
    EXPECT_EQ(+r.ccV.POD, 2);
    EXPECT_EQ(+r.Kult, 13);
    EXPECT_EQ(+r.Vym, 250);
    table.plMem().ReadRec(&r, 1);
    EXPECT_EQ(+r.ccV.KU_P, 600009);
    EXPECT_EQ(+r.ccV.ZDP, 4);
    EXPECT_EQ(+r.ccV.DIL, 1);
    EXPECT_EQ(+r.Vym, 75);
    EXPECT_EQ(CtiNovyStavPar(dir.Path + "/none.vfk", nullptr), 0) << "no table: nothing read";
}

} // namespace
} // namespace tarvo::test
