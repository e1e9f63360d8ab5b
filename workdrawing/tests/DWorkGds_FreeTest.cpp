/*
 * Checks what freeing a drawing does to its files and to the rest of the program. Auxiliary
 * drawings of type XQYD are made from an owner, take over its format and header, and delete their
 * own files when they go. Ordinary drawings keep their file, and whether windows and the running
 * command are told depends on how the drawing was opened. Some notices are sent at once and others
 * are posted, so the tests run the message queue before they look at what was posted.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "platform/Path.h"

#include <fstream>
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/DWorkGds_Msg.h"

namespace tarvo::test {
namespace {

using platform::FileExists;

class WorkGdsFreeTest : public WorkGdsTest {
protected:
    std::string Cat() { return Catalogue({Feature(1, 2, "Hranice")}); }
};

TEST_F(WorkGdsFreeTest, AuxiliaryDrawingOfTheOwnersFamily) {
    auto owner = Open(Path("VLASTNI.QY15"), otNew, Cat(), ss_qy15);
    owner->Repos()->SetMapScale(500);
    // With an empty name the drawing gets a generated one in the temporary directory, with the
    // extension of the owner's family: XQYD00001.QY15.
    auto x = TGdsPoly::CreateObj(owner.get(), "");
    const std::string name = x->SourceName();
    EXPECT_EQ(name, FilesCtx().TempDir + "XQYD00001.QY15");
    EXPECT_EQ(x->SourceType(), "XQYD");
    EXPECT_EQ(x->TypRepN(), 3);
    EXPECT_EQ(x->Repos()->MapScale(), 500) << "the owner's header copied whole";
    EXPECT_EQ(x->Repos()->Hdr0.hdrM.TypCisl, owner->Repos()->Hdr0.hdrM.TypCisl);
    EXPECT_EQ(x->BRO(), &Broker);
    EXPECT_TRUE(FileExists(name));
    // The companion files are written by hand, so that their removal can be seen even though the
    // drawing itself did not make them.
    for (const char* ext : {".XY15", ".XYP15", ".PR15", ".DGX"})
        std::ofstream(platform::ChangeFileExt(name, ext)) << "x";
    // Same base name but an extension outside the family: deleting by a pattern such as
    // XQYD00001.* would take this file too.
    std::ofstream(FilesCtx().TempDir + "XQYD00001.XYZ2") << "another drawing's list";
    for (const char* ext : {".QY15", ".XY15", ".XYP15", ".PR15", ".DGX"})
        ASSERT_TRUE(FileExists(platform::ChangeFileExt(name, ext))) << ext;
    x.reset();
    for (const char* ext : {".QY15", ".XY15", ".XYP15", ".PR15", ".DGX"})
        EXPECT_FALSE(FileExists(platform::ChangeFileExt(name, ext))) << ext;
    EXPECT_TRUE(FileExists(FilesCtx().TempDir + "XQYD00001.XYZ2")) << "only the files of its own family";
}

TEST_F(WorkGdsFreeTest, AuxiliaryDrawingOfAQydOwnerDeletesThatFamily) {
    auto owner = Open(Path("V.QYD"), otNew, Cat());
    // A name given without an extension gets the owner's, so pom becomes pom.QYD.
    auto x = TGdsPoly::CreateObj(owner.get(), Path("pom"));
    const std::string name = x->SourceName();
    EXPECT_EQ(name, Path("pom.QYD"));
    for (const char* ext : {".XYZ", ".XYP", ".PRN", ".DGX"})
        std::ofstream(platform::ChangeFileExt(name, ext)) << "x";
    x.reset();
    for (const char* ext : {".QYD", ".XYZ", ".XYP", ".PRN", ".DGX"})
        EXPECT_FALSE(FileExists(platform::ChangeFileExt(name, ext))) << ext;
    EXPECT_TRUE(FileExists(Path("V.QYD")));
}

TEST_F(WorkGdsFreeTest, StoreAuxiliaryDrawingOfAnotherTypeKeepsItsFiles) {
    BindWorkGdsHooks();
    auto owner = Open(Path("V.QYD"), otNew, Cat());
    TAbstractRepos plain; // a store no drawing shows
    EXPECT_EQ(ReposPorts().CreateAuxDrawing(plain, Path("x")), nullptr);

    auto aux = ReposPorts().CreateAuxDrawing(*owner->Repos(), Path("plochy"));
    ASSERT_NE(aux, nullptr);
    auto* g = dynamic_cast<TGdsPoly*>(aux->Repos().FGds);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->SourceName(), Path("plochy.QYD"));
    EXPECT_EQ(g->xQydBaze, owner.get());
    EXPECT_EQ(g->BRO(), &Broker);
    // Changing the type just before freeing is what saves the file, because the type is looked at
    // when the drawing goes and not when it is made.
    aux->SetSourceType("xAreal");
    aux.reset();
    EXPECT_TRUE(FileExists(Path("plochy.QYD"))) << "only a drawing of type XQYD is deleted";
}

TEST_F(WorkGdsFreeTest, FreeingAnEditableDrawingTellsTheWindows) {
    for (TWinClass cls : {TWinClass::TFPlochy1, TWinClass::TFTestKN1, TWinClass::TFQyoObjSel})
        Windows.Open(cls);
    auto g = Open(Path("E.QYD"), otNew, Cat());
    Windows.Log.clear();
    // A running command makes the end of command visible: GDM_ENDCMD must arrive with parameter 0
    // before the queue is run.
    Pom->Cmd = 62;
    const size_t sources = Broker.GDS_L.size();
    g.reset();
    EXPECT_EQ(Broker.GDS_L.size(), sources - 1) << "it leaves the broker";
    EXPECT_EQ(Windows.Log, (std::vector<std::string>{"TFPlochy1 Close", "TFTestKN1 Close", "TFQyoObjSel DeselectGds"}));
    EXPECT_EQ(Main->WParams(GDM_ENDCMD), std::vector<int64_t>{0}) << "sent at once";
    size_t freed = 0;
    // GDM_WORKGDSFREED is posted, so it reaches Pom only when the queue is processed.
    platform::MessageBus().processPendingMessages();
    for (const platform::TMessage& m : Pom->Posted)
        freed += m.Msg == GDM_WORKGDSFREED;
    EXPECT_EQ(freed, 1u);
    EXPECT_TRUE(FileExists(Path("E.QYD"))) << "a drawing that is not auxiliary keeps its file";
}

TEST_F(WorkGdsFreeTest, FreeingAReadOnlyDrawingLeavesTheWindows) {
    // Makes the file to be opened read-only. This first drawing is editable and posts its own
    // notice when freed, so the queue is run and the record cleared before the real test.
    Open(Path("R.QYD"), otNew, Cat()).reset();
    platform::MessageBus().processPendingMessages();
    Pom->Posted.clear();
    Windows.Open(TWinClass::TFPlochy1);
    auto g = Open(Path("R.QYD"), otReadOnly);
    Windows.Log.clear();
    Pom->Cmd = 16;
    g.reset();
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(Windows.Log.empty());
    for (const platform::TMessage& m : Pom->Posted)
        EXPECT_NE(m.Msg, GDM_WORKGDSFREED);
    EXPECT_EQ(Main->Count(GDM_ENDCMD), 0u) << "command 16 goes on";
}

} // namespace
} // namespace tarvo::test
