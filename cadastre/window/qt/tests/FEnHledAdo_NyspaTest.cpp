// The cadastral window's "NYSPA" and "Def.body" over the outside sample Export_vse: the folder asked for,
// a table or drawing per area written there, definition points into DGN disabled.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "store/tests/CatalogueBuilder.h"
#include "platform/Dbf.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

#include <filesystem>

namespace tarvo::test {
namespace {

TEST(KnNyspa, TheButtonWritesATablePerAreaIntoTheChosenFolder) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    // The bus is shared by the whole program, so it is reset here and again at the end to keep
    // receivers of other tests out.
    platform::MessageBus().Reset();
    platform::TMessageBus& bus = platform::MessageBus();
    bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
    TTestDir dir;
    // Captured by reference and read at each dialog: empty now, so the first choice of a folder is
    // a cancel.
    std::optional<std::string> answer;
    std::vector<std::string> asked;
    TKnWindowHost h;
    h.ChooseFolder = [&](const std::string& title, const std::string& start) {
        asked.push_back(title + "|" + start);
        return answer;
    };
    // Held by pointer because the window is replaced halfway through the test. h is not moved, as
    // the second window is built from it too.
    auto w = std::make_unique<TFEnHledAdo>(h);
    w->ZalozDm1();
    w->OpenDatabase(ExportVseDb());
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->ButDefBod->isEnabled());
    EXPECT_TRUE(w->CbxBezDkm->isEnabled());
    EXPECT_TRUE(w->CbxDoDgn->isEnabled());
    // Called directly for its result, which a click would not return; the later click tests the
    // button itself.
    EXPECT_FALSE(w->BtnNyspaClick()) << "cancelled";
    ASSERT_EQ(asked.size(), 1u);
    // rfind with position 0 returns 0 only if the text starts with the prefix, so a trailing
    // separator does not matter.
    EXPECT_EQ(asked[0].rfind("Vyberte cílový adresář pro NYSPA|" +
                                 std::filesystem::path(ExportVseDb()).parent_path().string(),
                             0),
              0u)
        << "the database's folder for a window without a drawing: " << asked[0];
    answer = dir.Path;
    w->CbxParId->setChecked(true);
    w->BtnNyspa->click();
    EXPECT_TRUE(w->isEnabled());
    const platform::TDbfTable t(dir.Path + "/NYSPA_693936.dbf");
    EXPECT_EQ(t.RecordCount(), 615u);
    // With CbxParId checked, MSLINK must be filled already in the first record.
    EXPECT_FALSE(t.IsNull(0, t.FieldIndex("MSLINK"))) << "+Par_ID";
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/NYSPA_654205.dbf"));

    // "Def.body": without the program's feature catalogue the message and no drawing; with it a drawing
    // per area, and with "Bez DKM" none for the area whose parcels all have their labels.
    TTestDir inst;
    const std::string installBefore = FilesCtx().DefaultInstallDirs, tempBefore = FilesCtx().TempDir;
    // A folder without LyxFeat.bin, to provoke the message.
    FilesCtx().DefaultInstallDirs = inst.Dir("none");
    FilesCtx().TempDir = inst.Dir("tmp") + "/";
    std::vector<std::string> shown;
    h.Message = [&](const std::string& m) { shown.push_back(m); };
    // The first window was built before h had its Message, so a new one is needed to catch the
    // messages.
    w = std::make_unique<TFEnHledAdo>(h);
    w->ZalozDm1();
    w->OpenDatabase(ExportVseDb());
    TTestDir db;
    answer = db.Path;
    asked.clear();
    EXPECT_FALSE(w->ButDefBodClick());
    EXPECT_EQ(shown, std::vector<std::string>{"Nenalezen soubor\rLyxFeat.bin"});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Vyberte cílový adresář definičních bodů|" +
                            std::filesystem::path(ExportVseDb()).parent_path().string() + "/");
    const TBuf cat = CatalogueBodyOf({Feature(21, Fea_Centr, "Parcela staveb.")});
    inst.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    // The same window finds the catalogue now, so the install folders are looked up at each run
    // and not kept from its construction.
    FilesCtx().DefaultInstallDirs = inst.Path + "/inst";
    w->ButDefBod->click();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(db.Path + "/DB_693936.qyd2"));
    EXPECT_TRUE(std::filesystem::exists(db.Path + "/DB_654205.qyd2"));
    TTestDir bez;
    answer = bez.Path;
    // Area 693936 drops out because all its parcels have labels; 654205 is still drawn. The
    // message count stays at 1, so leaving an area out is not reported.
    w->CbxBezDkm->setChecked(true);
    EXPECT_TRUE(w->ButDefBodClick());
    EXPECT_FALSE(std::filesystem::exists(bez.Path + "/DB_693936.qyd2"));
    EXPECT_TRUE(std::filesystem::exists(bez.Path + "/DB_654205.qyd2"));
    EXPECT_EQ(shown.size(), 1u);

    // "do DGN": the conversion table is looked for before the folder is asked for.
    w->CbxDoDgn->setChecked(true);
    // Switched off again, otherwise 693936 would have no drawing to convert.
    w->CbxBezDkm->setChecked(false);
    asked.clear();
    EXPECT_FALSE(w->ButDefBodClick());
    EXPECT_EQ(shown.back(), "Nenalezen popis převodu DefBod.FED");
    EXPECT_TRUE(asked.empty());
    // The seed drawing's path is joined at compile time from TARVO_PROGRAM_DIR, so this part needs
    // the program's DIKAT folder.
    inst.Write("inst/DefBod.FED",
               "[INIT]\r\nSEEDNAME=" TARVO_PROGRAM_DIR "/DIKAT/SDMAPM2D.DGN\r\n[OBJEKTY]\r\n"
               "1;Parcela pozem.;;1;2;0;0;0;1;1800;0;;\r\n");
    TTestDir dgn;
    answer = dgn.Path;
    EXPECT_TRUE(w->ButDefBodClick());
    EXPECT_TRUE(std::filesystem::exists(dgn.Path + "/DB_693936.dgn"));
    // Just the two messages about missing files; the conversion itself added none.
    EXPECT_EQ(shown.size(), 2u);
    FilesCtx().DefaultInstallDirs = installBefore;
    FilesCtx().TempDir = tempBefore;
    // The window goes before the bus is reset, so its destructor still finds the bus as it was.
    w.reset();
    platform::MessageBus().Reset();
}

} // namespace
} // namespace tarvo::test
