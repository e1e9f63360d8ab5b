/*
 * Has the drawing write the parameter file that joins it to a database, and compares the text with
 * what is expected. Paths are the main point: the database is named relative to the drawing's
 * folder and a project drawing through $(APP).
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo::test {
namespace {

class WorkGdsDgxTest : public WorkGdsTest {};

TEST_F(WorkGdsDgxTest, VfkDatabaseParameterFile) {
    auto g = Open(Path("V.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    Root.Dir("db");
    Write("db/x.dgx", "old");
    g->CreateAdoDgx(Path("db/kn.sqlite"), Path("db/X.QYD2"), 600016, 42);
    EXPECT_EQ(TTestDir::Read(Path("db/x.dgx")),
              "[START]\r\nDATABASE=kn.sqlite\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\nKU_Cis=600016\r\nKU_PorCis=42\r\n"
              "OVK=$(APP)\\Default.ovk\r\nNeprovGP=0\r\nOrMapa=0\r\nAlterBlackWhite=0\r\nTextyNakonec=0\r\n")
        << "an older file of the drawing is replaced, whatever its case";

    Root.Dir("vykresy/a");
    // From vykresy/a the way to the database climbs two folders and goes down into db, written
    // with backslashes.
    g->CreateAdoDgx(Path("db/kn.sqlite"), Path("vykresy/a/Y.QYD2"), 1, 2);
    const std::string y = TTestDir::Read(Path("vykresy/a/Y.DGX"));
    EXPECT_NE(y.find("\r\nDATABASE=..\\..\\db\\kn.sqlite\r\n"), std::string::npos) << y;

    // With a project drawing of the store, named within the program folder.
    g->Repos()->SetProjKresName(Write("app/PROJ.KRL", ""));
    g->CreateAdoDgx(Path("db/kn.sqlite"), Path("db/X.QYD2"), 600016, 42);
    const std::string p = TTestDir::Read(Path("db/x.dgx"));
    EXPECT_NE(p.find("TextyNakonec=0\r\n[PROJEKT]\r\nKresleni=$(APP)\\PROJ.KRL\r\n"), std::string::npos) << p;
}

} // namespace
} // namespace tarvo::test
