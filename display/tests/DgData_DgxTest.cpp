/*
 * Exercises the parameter file that lies beside a drawing, with the same base name and the ending
 * .dgx: how it is found, read, changed and written back. Each test lays out a small folder tree,
 * binds a TDgxObject to a fake source, and checks the getters, the two key masks and the exact
 * bytes on disk. DgxSet() holds the keys that are present and DgxModif() those changed since
 * loading; most expectations turn on how a call moves a key between them. An object also saves
 * when it is freed, so tests that must leave no trace call AfterExtSaveToFile() first.
 */
#include "display/DgData_Dgx.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/tests/TestFolders.h"
#include "platform/AnsiCodec.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A source of a given kind over a file.
class TDgxSource : public TFakeSource {
public:
    // An empty fileName is allowed and gives a source that has no parameter file beside it.
    TDgxSource(TGdsType kind, const std::string& fileName) {
        FGdsType = kind;
        SetSourceName(fileName);
    }
};

// CR LF lines, as the file keeps them.
std::string Lines(std::initializer_list<std::string_view> lines) {
    // The last line gets its CR LF too: Lines({"[START]", "X=1"}) is "[START]\r\nX=1\r\n", so a
    // comparison with ReadDgx() also checks the end of the file.
    std::string s;
    for (std::string_view l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

// Builds the mask to compare with DgxSet() or DgxModif(). The bits are or-ed together, so neither
// the order of the keys nor a repeated key matters, and an empty list gives 0.
uint32_t Bits(std::initializer_list<int32_t> keys) {
    uint32_t b = 0;
    for (int32_t k : keys)
        b |= DgxBit(k);
    return b;
}

// Tells a file left alone from one replaced by a new file with the same bytes, which a comparison
// of the content can't do. The struct starts zeroed, so a failed stat gives 0.
ino_t InodeOf(const std::string& f) {
    struct stat st {};
    ::stat(f.c_str(), &st);
    return st.st_ino;
}

// Lays out the tree the tests share: the drawing's folder maps/ku, the program's folder app and
// the data folder docs/OrvanCz, all under one test root. The drawing itself is only a name, as no
// test here writes it. Relative forms in the expectations count from maps/ku, so moving a folder
// changes nearly all of them.
class DgxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBus().Reset();
        DGBrokerStartup();
        // The folder of this file name is what $(APP) stands for in the stored paths, so it has to
        // agree with app() below.
        StartupCtx().ProgramFileName = root.Path + "/app/tarvo";
        FilesCtx().DataDir = root.Dir("docs/OrvanCz") + "/";
        root.Dir("app");
        dir = root.Dir("maps/ku") + "/";
        drawing = dir + "Parcely.qyd";
        dgxFile = dir + "Parcely.dgx";
    }
    // The contexts, the hooks in Disp() and the codec that tests set are shared by the whole
    // program, not by one fixture, hence a reset after each test.
    void TearDown() override {
        ResetProgramState();
    }

    TDgxSource Source(TGdsType kind = gds_Qyd) { return TDgxSource(kind, drawing); }
    // Replaces the whole file without going through a TDgxObject, so an object that has already
    // loaded doesn't notice. Another name, such as "Parcely.DGX", tests the search regardless of
    // case.
    void WriteDgx(const std::string& content, const std::string& name = "Parcely.dgx") {
        root.Write("maps/ku/" + name, content);
    }
    std::string ReadDgx() const { return TTestDir::Read(dgxFile); }

    TTestDir root;
    std::string dir, drawing, dgxFile;
    // Ends in a slash, so a file name is appended directly.
    std::string app() const { return root.Path + "/app/"; }

private:
};

} // namespace

TEST(DgxKinds, LookedUpTrimmedUpperCasedFromTheTop) {
    // The whole trimmed name has to match: "EN_CUZAKX" gives 0 although it begins with a known
    // kind. 0 also stands for the empty name and for "UNKNOWN", so the index alone can't tell
    // these apart.
    const std::pair<std::string_view, int32_t> cases[] = {
        {"EN_CUZAK", 1}, {" en_ado ", 2},  {"alias", 15}, {"MultiTable", 9}, {"SHP_DBF", 14},
        {"UNKNOWN", 0},  {"EN_CUZAKX", 0}, {"", 0},       {"TABLE", 6},      {"MSCATALOG", 7},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(DbTypIndex(name), index) << name;
    // Marks an integer key that has no value. SetEntNum ignores it, as a later test shows, so it
    // can't be stored as an ordinary number.
    EXPECT_EQ(DgxAbsent, -2147483315);
}

TEST(DgxIdentifiers, OnlyRealNamesInTheirOwnSpelling) {
    // The result takes its spelling from this list, not from the request: "parcis" comes back as
    // "PARCIS" and " KMEN " as "Kmen". Text that isn't exactly one column name, such as "PARCIS;
    // DROP" or a quoted name, gives an empty string.
    const std::vector<std::string> columns = {"PARCIS", "Kmen", "MSLINK"};
    const std::pair<std::string_view, std::string> cases[] = {
        {"parcis", "PARCIS"}, {" KMEN ", "Kmen"}, {"mslink", "MSLINK"}, {"PARCIS; DROP", ""},
        {"\"PARCIS\"", ""},   {"", ""},           {"PODDELENI", ""},
    };
    for (const auto& [name, real] : cases)
        EXPECT_EQ(DgxRealName(name, columns), real) << name;
    // The list is split at commas and each piece is looked up by itself. "x", the empty piece and
    // "mslink) --" match no column and drop out; the rest keep the order of the request, so Kmen
    // comes before PARCIS although the columns have them the other way round.
    EXPECT_EQ(DgxRealNames("kmen, x,parcis,,mslink) --", columns),
              (std::vector<std::string>{"Kmen", "PARCIS"}));
    EXPECT_TRUE(DgxRealNames("", columns).empty());
}

// Writing

TEST_F(DgxTest, WithoutAFileTheFirstSaveWritesExactlyTheKeysSet) {
    // The source is declared before the object here and in the other tests. Locals are destroyed
    // in reverse order, so the object, which may still save as it is freed, goes while its source
    // is alive.
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    EXPECT_FALSE(dgx.LoadFromFile());
    uint32_t modif = 1;
    EXPECT_FALSE(dgx.SaveToFile(modif)) << "nothing set yet";
    EXPECT_FALSE(std::filesystem::exists(dgxFile));

    dgx.SetKu_Cis(600001); // out of key order: written in key order
    dgx.SetDbt("EN_ADO");
    dgx.SetEntNum(1);
    // Given as an absolute path, stored relative to the drawing's folder: maps/ku/db/ku.mdb
    // becomes db\ku.mdb in the file.
    dgx.SetDatabaze(root.Path + "/maps/ku/db/ku.mdb");
    dgx.SetNemalBremena(false);
    EXPECT_FALSE(dgx.Changed()) << "not loaded: the keys are present, not changed";
    EXPECT_EQ(dgx.DgxSet(), Bits({dgxDatabaze, dgxDbt, dgxEntNum, dgxKu_Cis, dgxNemalBremena}));

    // With nothing loaded the save goes by the present keys, so it writes although Changed() is
    // false and reports the whole present mask. From then on the object counts as loaded, and
    // later setters record changes against this file.
    ASSERT_TRUE(dgx.SaveToFile(modif));
    EXPECT_EQ(modif, dgx.DgxSet());
    EXPECT_EQ(ReadDgx(), Lines({"[START]", R"(DATABASE=db\ku.mdb)", "Db_TYP=EN_ADO", "DGN_Entity=1",
                                "KU_Cis=600001", "NemalBremena=0"}));
    EXPECT_TRUE(dgx.Loaded());
    EXPECT_FALSE(dgx.Changed());
    EXPECT_FALSE(dgx.SaveToFile(modif)) << "saved";
}

TEST_F(DgxTest, LoadAndSaveWithoutChangesLeavesTheFileUntouched) {
    // The lower-case section and key names are deliberate: a rewrite in the writer's own spelling
    // would show in the comparison at the end.
    const std::string content = Lines({"[start]", "db_typ=en_cuzak", "dgn_entity=1", "ku_porcis=5",
                                       "DataView=V", "NeprovGP=1", "[PROJEKT]", "Kresleni=proj.qyd"});
    WriteDgx(content);
    const ino_t before = InodeOf(dgxFile);
    {
        TDgxSource s = Source();
        ASSERT_TRUE(s.DgxLoaded());
        TDgxObject* dgx = s.DgxObj();
        EXPECT_EQ(dgx->Dbt(), "EN_CUZAK") << "upper-cased";
        EXPECT_EQ(dgx->iDbt(), 1);
        EXPECT_EQ(dgx->PorCis(), 5);
        EXPECT_TRUE(dgx->NemalNeprovGP());
        EXPECT_EQ(dgx->JmProj(), dir + "proj.qyd");
        // Starts at 1 so that the 0 expected below proves that SaveToFile sets the mask even when
        // it writes nothing.
        uint32_t modif = 1;
        EXPECT_FALSE(dgx->SaveToFile(modif));
        EXPECT_EQ(modif, 0u);
        dgx->SetNemalNeprovGP(true);
        dgx->SetPorCis(5);
        // The file holds only "proj.qyd", yet the absolute path to the same file counts as the
        // same value.
        dgx->SetJmProj(dir + "proj.qyd");
        EXPECT_FALSE(dgx->Changed()) << "the same values change nothing";
    } // freeing the source frees the object, which saves nothing
    EXPECT_EQ(ReadDgx(), content);
    EXPECT_EQ(InodeOf(dgxFile), before);
}

TEST_F(DgxTest, OneChangedSwitchRewritesThePresentKeysPlusItAndKeepsForeignKeys) {
    // LF line ends and keys of other readers: all kept, the lines become CR LF.
    WriteDgx("[START]\nDb_TYP=EN_ADO\nDGN_Entity=1\nDataView=V1\nGlobSezName=body.xyz\nNeprovGP=0\n"
             "MapID=7\n[Jine]\nX=1\n");
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // The key isn't in the file yet. It is added at the end of its own section, so OrMapa=1 lands
    // after MapID=7 and before [Jine].
    dgx.SetNemalOrMapa(true);
    EXPECT_TRUE(dgx.Changed());
    uint32_t modif = 0;
    ASSERT_TRUE(dgx.SaveToFile(modif));
    // The mask reports only what changed, although the save writes the other present keys again as
    // well.
    EXPECT_EQ(modif, DgxBit(dgxNemalOrMapa));
    EXPECT_EQ(ReadDgx(),
              Lines({"[START]", "Db_TYP=EN_ADO", "DGN_Entity=1", "DataView=V1", "GlobSezName=body.xyz",
                     "NeprovGP=0", "MapID=7", "OrMapa=1", "[Jine]", "X=1"}));

    // The second save starts from the file the first one wrote, which shows that foreign lines
    // survive repeated rewrites and not just the first.
    dgx.SetNemalOrMapa(false);
    ASSERT_TRUE(dgx.SaveToFile());
    const std::string text = ReadDgx();
    EXPECT_NE(text.find("DataView=V1\r\nGlobSezName=body.xyz\r\n"), std::string::npos) << "every rewrite";
    EXPECT_NE(text.find("OrMapa=0\r\n"), std::string::npos);
}

TEST_F(DgxTest, ClearingAPresentPathKeyTakesItOutOfTheFile) {
    WriteDgx(Lines({"[START]", "USERFEAT=feat.usr", "FIO=fio.txt", "TRANSFORMACE=tr.key", "DataView=V",
                    "[PROJEKT]", "Kresleni=proj.qyd"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_EQ(dgx.JmUseFeat(), dir + "feat.usr");
    dgx.SetJmUseFeat("");
    dgx.SetJmProj("");
    // A cleared key sits in the changed mask but not in the present one, and that pair is what
    // makes the save take its line out. Were it missing from the changed mask, nothing would tell
    // the save about the removal here.
    EXPECT_EQ(dgx.DgxModif(), Bits({dgxJmUseFeat, dgxJmProj}));
    EXPECT_FALSE(dgx.DgxSet() & Bits({dgxJmUseFeat, dgxJmProj})) << "no longer present";
    EXPECT_EQ(dgx.JmUseFeat(), "");
    ASSERT_TRUE(dgx.SaveToFile());
    // Kresleni was the only key of [PROJEKT], so the section heading goes with it.
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "FIO=fio.txt", "TRANSFORMACE=tr.key", "DataView=V"}));
}

TEST_F(DgxTest, ClearDgxkRemovesKeys) {
    WriteDgx(Lines({"[START]", "Db_TYP=EN_CUZAK", "DGN_Entity=1", "KU_PorCis=4", "HIDE=A,B", "OrMapa=1",
                    "[DgnParcInfo]", "KATUZE_KOD=600001", "MASKY=M1"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // For this key and the next two, clearing takes the key out without marking a change, so
    // Changed() stays false below. The save must therefore notice removals by some means other
    // than DgxModif().
    dgx.ClearDgxk(dgxHidPol);
    dgx.ClearDgxk(dgxNemalOrMapa);
    dgx.ClearDgxk(dgxKatuze_Kod);
    // Numbers that name no key, below and above the range, have to be ignored: neither the masks
    // nor the written file may show a trace of them.
    dgx.ClearDgxk(-1);
    dgx.ClearDgxk(31);
    EXPECT_EQ(dgx.HidPol(), "");
    EXPECT_FALSE(dgx.NemalOrMapa());
    EXPECT_EQ(s.AKatuze_Kod(), 600001) << "key 28 resets nothing";
    EXPECT_FALSE(dgx.Changed());
    // Unlike the keys cleared above, this one stays in the file: its line becomes KU_PorCis=0
    // instead of vanishing.
    dgx.ClearDgxk(dgxPorCis);
    EXPECT_EQ(dgx.PorCis(), 0);
    EXPECT_EQ(dgx.DgxModif(), DgxBit(dgxPorCis)) << "through the setter: a changed key with value 0";
    ASSERT_TRUE(dgx.SaveToFile());
    // KATUZE_KOD is gone although the owner still holds 600001, since the key was cleared and not
    // the owner's code. The file gains an empty DATABASE line because EN_CUZAK keeps that key even
    // without a value. MASKY is what still holds [DgnParcInfo] in place.
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "Db_TYP=EN_CUZAK", "DGN_Entity=1", "KU_PorCis=0",
                                "DATABASE=", "[DgnParcInfo]", "MASKY=M1"}));

    // A removal alone is written too, so that the key does not come back.
    dgx.ClearDgxk(dgxMasky);
    ASSERT_TRUE(dgx.SaveToFile());
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "Db_TYP=EN_CUZAK", "DGN_Entity=1", "KU_PorCis=0", "DATABASE="}));
}

TEST_F(DgxTest, AfterExtSaveToFileForgetsEverything) {
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    dgx.SetEntNum(3);
    dgx.SetHidPol("X");
    // Empties both masks, so neither the explicit save below nor the one at freeing has anything
    // to write. Other tests call it last for that reason: it stops one round of a loop from
    // leaving a file to the next.
    dgx.AfterExtSaveToFile();
    EXPECT_EQ(dgx.DgxSet(), 0u);
    EXPECT_EQ(dgx.DgxModif(), 0u);
    EXPECT_FALSE(dgx.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(dgxFile));
}

// Tables

TEST_F(DgxTest, TableLinesAreHeldAsEntriesAndWrittenBackByPosition) {
    WriteDgx(Lines({"[START]", "Db_TYP=MULTITABLE", "[TABLES]", "Count=4", "Table_0=17,Parc.dbf",
                    "Table_1=", "Table_2=18,Budovy", "Table_3=19,", "Table_4=20,Mimo.dbf", "Poznamka=x"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // Count=4 admits Table_0 to Table_3 only, so Table_4 is not read. Table_1 is empty and Table_3
    // has no file name, which leaves two entries. The ending is made .DBF in both cases:
    // "Parc.dbf" becomes "Parc.DBF" and "Budovy" gains it.
    EXPECT_EQ(dgx.Tables(), ";17=Parc.DBF;18=Budovy.DBF");
    EXPECT_EQ(dgx.TableList(), (std::vector<TDgxTable>{{"17", "Parc.DBF"}, {"18", "Budovy.DBF"}}));
    // The count from the file, not the number of entries held: 4 here against 2 in TableList().
    EXPECT_EQ(dgx.nTable(), 4);
    // The file has neither DGN_Entity nor KU_PorCis; this value and the two after it come with the
    // MULTITABLE kind.
    EXPECT_EQ(dgx.EntNum(), -1);
    EXPECT_EQ(dgx.PorCis(), 999999);
    EXPECT_EQ(dgx.SubTyp(), 2);
    EXPECT_EQ(dgx.Databaze(), dir) << "an empty database of a multi-table link is the drawing's folder";

    dgx.SetTextyNakonec(true);
    ASSERT_TRUE(dgx.SaveToFile());
    // Entries are numbered anew from 0 without gaps, so Budovy moves from Table_2 to Table_1,
    // while Count keeps the 4 that was read. The foreign line Poznamka stays and the table lines
    // follow it. The empty DATABASE line belongs to the kind.
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "Db_TYP=MULTITABLE", "DATABASE=", "TextyNakonec=1", "[TABLES]",
                                "Poznamka=x", "Count=4", "Table_0=17,Parc.DBF", "Table_1=18,Budovy.DBF"}));
}

// Only an entity number and a plain file name of the drawing's folder are taken from a table line.
TEST_F(DgxTest, ATableLineOfAnotherFolderOrWithoutAnEntityNumberIsLeftOut) {
    // Table_0 has no number, Table_1 to Table_3 name paths instead of plain files, and 70000 and 0
    // are not accepted as entity numbers. Only Table_6 is left, and the lines dropped before it
    // don't stop the reading.
    WriteDgx(Lines({"[START]", "Db_TYP=MULTITABLE", "[TABLES]", "Count=7", "Table_0=x,a.dbf", "Table_1=7,../a",
                    "Table_2=8,/tmp/a", "Table_3=9,sub\\a.dbf", "Table_4=70000,b.dbf", "Table_5=0,c.dbf",
                    "Table_6=12,Parc.dbf"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_EQ(dgx.Tables(), ";12=Parc.DBF");
}

TEST_F(DgxTest, AliasLinksReadTheirTablesOnlyWithAMapId) {
    // For ALIAS the MapID value becomes PorCis. When it is 0 or missing, PorCis is 0 and the
    // tables are not read, even though the section is there.
    const struct {
        const char* mapId;
        int32_t porCis;
        const char* tables;
    } cases[] = {{"MapID=5", 5, ";1=a.DBF"}, {"MapID=0", 0, ""}, {"X=1", 0, ""}};
    for (const auto& c : cases) {
        WriteDgx(Lines(
            {"[START]", "Db_TYP=ALIAS", "DGN_Entity=1", c.mapId, "[TABLES]", "Count=1", "Table_0=1,a.dbf"}));
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        EXPECT_EQ(dgx.PorCis(), c.porCis) << c.mapId;
        EXPECT_EQ(dgx.Tables(), c.tables) << c.mapId;
        EXPECT_EQ(dgx.EntNum(), 1);
        EXPECT_EQ(dgx.SubTyp(), 3);
        dgx.AfterExtSaveToFile();
    }
}

TEST_F(DgxTest, TableLinkNamesItsTableInTheDatabase) {
    WriteDgx(Lines({"[START]", "Db_TYP=TABLE", "DGN_Entity=17", R"(DATABASE=data)", "TableName=Parc.dbf"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // The getter appends the table to the folder as an entry built from DGN_Entity and TableName:
    // 17 and Parc.dbf give ";17=Parc.DBF". TableName() itself keeps the spelling of the file.
    EXPECT_EQ(dgx.Databaze(), dir + "data/;17=Parc.DBF");
    EXPECT_EQ(dgx.TableName(), "Parc.dbf");
    EXPECT_EQ(dgx.PorCis(), 999999);
    EXPECT_EQ(dgx.SubTyp(), 2);
    dgx.SetAlterBlackWhite(true);
    ASSERT_TRUE(dgx.SaveToFile());
    // The entry that Databaze() appends must not reach the file, or the next load would take it
    // for part of the path. The folder gains a closing backslash: "data" becomes "data\".
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "Db_TYP=TABLE", "DGN_Entity=17", R"(DATABASE=data\)",
                                "TableName=Parc.dbf", "AlterBlackWhite=1"}))
        << "the folder only";
}

TEST_F(DgxTest, NyspaNameNumbersTheCadastralTables) {
    // The number is padded to three digits but never cut: 12 gives 012 and 1234 stays whole. A
    // number of 0, or one of the other kinds listed, gives no name.
    const struct {
        const char* kind;
        int32_t porCis;
        const char* name;
    } cases[] = {{"EN_CUZAK", 12, "Nyspa012.dbf"},
                 {"EN_CUZAK", 1234, "Nyspa1234.dbf"},
                 {"EN_CUZAK", 3, "Nyspa003.dbf"},
                 {"EN_CUZAK", 0, ""},
                 {"EN_ADO", 12, ""},
                 {"ALIAS", 12, ""}};
    for (const auto& c : cases) {
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        dgx.SetDbt(c.kind);
        dgx.SetPorCis(c.porCis);
        EXPECT_EQ(dgx.NyspaName(), c.name) << c.kind << " " << c.porCis;
        dgx.AfterExtSaveToFile();
    }
}

// Paths

TEST_F(DgxTest, StoredFormsOfPaths) {
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    EXPECT_EQ(dgx.GdsPath(), dir);
    // Files below or above the drawing's folder become relative with backslashes. One directly in
    // the program's folder stays absolute, while one in a subfolder of it is made relative. Paths
    // with a drive letter and paths already relative pass through unchanged.
    const std::pair<std::string, std::string> stored[] = {
        {dir + "x.dbf", "x.dbf"},
        {dir + "sub/x.dbf", R"(sub\x.dbf)"},
        {root.Path + "/maps/x.dbf", R"(..\x.dbf)"},
        {root.Path + "/x.dbf", R"(..\..\x.dbf)"},
        {root.Path + "/other/y/x.dbf", R"(..\..\other\y\x.dbf)"},
        {app() + "x.ovk", app() + "x.ovk"},
        {app() + "sub/x.ovk", R"(..\..\app\sub\x.ovk)"},
        {R"(C:\data\x.mdb)", R"(C:\data\x.mdb)"},
        {R"(..\x.dbf)", R"(..\x.dbf)"},
        {"", ""},
    };
    for (const auto& [path, form] : stored)
        EXPECT_EQ(dgx.RelativniFileName(path), form) << path;

    // The way back: backslashes become slashes, $(APP) becomes the program's folder and a relative
    // form starts at the drawing's folder. Steps up beyond the root are dropped; eight are enough
    // for that only while the drawing's folder is no more than eight levels deep.
    const std::pair<std::string, std::string> completed[] = {
        {"", ""},
        {R"($(APP)\x.ovk)", app() + "x.ovk"},
        {R"(..\..\x.dbf)", root.Path + "/x.dbf"},
        {"../x.dbf", root.Path + "/maps/x.dbf"},
        {R"(..\..\..\..\..\..\..\..\x)", "/x"},
        {R"(C:\x.mdb)", R"(C:\x.mdb)"},
        {R"(\\srv\share\x.mdb)", R"(\\srv\share\x.mdb)"},
        {"/abs/x", "/abs/x"},
        {"x.dbf", dir + "x.dbf"},
        {R"(sub\x.dbf)", dir + "sub/x.dbf"},
    };
    for (const auto& [form, path] : completed)
        EXPECT_EQ(dgx.DoplnCesticku(form), path) << form;

    // Gives the folder part alone: empty for the drawing's own folder, otherwise ending in a
    // backslash so that a name can follow.
    EXPECT_EQ(dgx.RelativniCesta(dir + "x.dbf"), "");
    EXPECT_EQ(dgx.RelativniCesta(root.Path + "/x.dbf"), R"(..\..\)");
    // The argument is both input and output. A bare name has no folder to resolve and gives false;
    // a name with steps gives true and is replaced by the full path.
    std::string jm = "x.dbf";
    EXPECT_FALSE(dgx.AbsolutniFileName(jm));
    jm = R"(..\a\b.txt)";
    EXPECT_TRUE(dgx.AbsolutniFileName(jm));
    EXPECT_EQ(jm, root.Path + "/maps/a/b.txt");
}

TEST_F(DgxTest, ProgramFolderPathsAreWrittenWithTheMacroOthersRelative) {
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    dgx.SetJmProj("$(APP)\\Proj.qyd");
    dgx.SetOVK(app() + "Default.ovk");
    dgx.SetJmFioX(root.Path + "/fio.txt");
    dgx.SetJmUseFeat(dir + "feat/user.ftr");
    // This key doesn't take the macro: a file in the program's folder is written as an absolute
    // path, while Kresleni and OVK get $(APP).
    dgx.SetJmTrKlic(app() + "tr.key");
    EXPECT_EQ(dgx.JmProj(), app() + "Proj.qyd");
    EXPECT_EQ(dgx.JmFioX(), root.Path + "/fio.txt") << "resolves back";
    EXPECT_EQ(dgx.JmUseFeat(), dir + "feat/user.ftr");
    ASSERT_TRUE(dgx.SaveToFile());
    EXPECT_EQ(ReadDgx(), Lines({"[START]", R"(OVK=$(APP)\Default.ovk)", R"(USERFEAT=feat\user.ftr)",
                                "TRANSFORMACE=" + app() + "tr.key", R"(FIO=..\..\fio.txt)", "[PROJEKT]",
                                R"(Kresleni=$(APP)\Proj.qyd)"}));
}

TEST_F(DgxTest, ProjectDrawingStepsIntoTheProgramFolderAreWrittenResolved) {
    // From maps/ku two steps up and into app is the program's folder, so the first path is
    // rewritten with $(APP). The second resolves to maps/proj.qyd, outside that folder, and keeps
    // its form.
    const std::pair<std::string, std::string> cases[] = {
        {R"(..\..\app\Proj.qyd)", R"($(APP)\Proj.qyd)"},
        {R"(..\proj.qyd)", R"(..\proj.qyd)"},
    };
    for (const auto& [read, written] : cases) {
        WriteDgx(Lines({"[START]", "OrMapa=1", "[Projekt]", "Kresleni=" + read}));
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        // Only the switch changes; Kresleni is rewritten because a save writes the present keys
        // again. The heading [Projekt] keeps the spelling it was read with.
        dgx.SetNemalOrMapa(false);
        ASSERT_TRUE(dgx.SaveToFile());
        EXPECT_EQ(ReadDgx(), Lines({"[START]", "OrMapa=0", "[Projekt]", "Kresleni=" + written})) << read;
    }
}

// Change tracking

TEST_F(DgxTest, SettersMarkPresentBeforeLoadingAndChangedAfter) {
    WriteDgx(Lines({"[START]", "DGN_Entity=2", "OrMapa=0", "HIDE=A"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    const uint32_t present = dgx.DgxSet();
    EXPECT_EQ(present, Bits({dgxEntNum, dgxNemalOrMapa, dgxHidPol}));

    struct Step {
        const char* what;
        std::function<void()> set;
        uint32_t modif; // the changed set afterwards
    };
    // The steps run in order on one object, so each mask includes the changes of the steps before
    // it. Moving or inserting a step means adjusting all the masks after it.
    const Step steps[] = {
        {"absent marker ignored", [&] { dgx.SetEntNum(DgxAbsent); }, 0},
        {"same integer", [&] { dgx.SetEntNum(2); }, 0},
        {"same switch, present", [&] { dgx.SetNemalOrMapa(false); }, 0},
        {"same switch, not present", [&] { dgx.SetTextyNakonec(false); }, Bits({dgxTextyNakonec})},
        {"same text", [&] { dgx.SetHidPol("A"); }, Bits({dgxTextyNakonec})},
        {"new integer", [&] { dgx.SetCP852(1); }, Bits({dgxTextyNakonec, dgxCP852})},
        {"new text", [&] { dgx.SetLinkName("L"); }, Bits({dgxTextyNakonec, dgxCP852, dgxLinkName})},
        {"empty path, not present", [&] { dgx.SetJmTrKlic(""); },
         Bits({dgxTextyNakonec, dgxCP852, dgxLinkName})},
    };
    for (const Step& st : steps) {
        st.set();
        EXPECT_EQ(dgx.DgxModif(), st.modif) << st.what;
        EXPECT_EQ(dgx.DgxSet(), present) << st.what << ": loaded setters leave the present set";
    }
    EXPECT_EQ(dgx.CP852(), 1);

    // Path setters differ from the ones in the steps: on a loaded object they enter the key in the
    // present mask at once, not just in the changed one.
    dgx.SetJmTrKlic(dir + "t.key");
    EXPECT_TRUE(dgx.DgxSet() & DgxBit(dgxJmTrKlic)) << "a path becomes present and changed";
    EXPECT_TRUE(dgx.DgxModif() & DgxBit(dgxJmTrKlic));
    dgx.AfterExtSaveToFile();

    // A second object on the same source, not loaded. Here setters mark keys as present even when
    // the value equals the default.
    TDgxObject fresh(&s);
    fresh.SetEntNum(0);
    fresh.SetNemalOrMapa(false);
    EXPECT_EQ(fresh.DgxSet(), Bits({dgxEntNum, dgxNemalOrMapa})) << "before loading equal values count too";
    fresh.SetDbt("en_ado");
    EXPECT_EQ(fresh.iDbt(), 2);
    // SetDbt derives the index from the name, as just checked; these two setters override the
    // index and the subtype directly.
    fresh.SetiDbt(7);
    fresh.SetSubTyp(3);
    EXPECT_EQ(std::make_pair(fresh.iDbt(), fresh.SubTyp()), std::make_pair(7, 3));
    fresh.AfterExtSaveToFile();
}

TEST_F(DgxTest, AnEmptyDatabaseKeepsItsKeyForFolderKinds) {
    const struct {
        const char* kind;
        bool presentWhenNew;  // SetDatabaze("") on a key not present
        bool presentWhenKept; // SetDatabaze("") on a present key of a loaded object
    } cases[] = {{"EN_CUZAK", true, true},
                 {"MULTITABLE", true, true},
                 {"HROBY1", true, false},
                 {"EN_ADO", false, false},
                 {"ASIADO", false, false}};
    for (const auto& c : cases) {
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        dgx.SetDbt(c.kind);
        // Where the key counts as present, an empty database means the drawing's own folder, so
        // the getter returns dir. Elsewhere it stays empty and the key is not set.
        dgx.SetDatabaze("");
        EXPECT_EQ(bool(dgx.DgxSet() & DgxBit(dgxDatabaze)), c.presentWhenNew) << c.kind;
        EXPECT_EQ(dgx.Databaze(), c.presentWhenNew ? dir : "") << c.kind;

        dgx.SetDatabaze(dir + "db.mdb");
        // Saving makes the object loaded with the key present, which the second half of the case
        // needs.
        ASSERT_TRUE(dgx.SaveToFile());
        dgx.SetDatabaze("");
        EXPECT_TRUE(dgx.DgxModif() & DgxBit(dgxDatabaze)) << c.kind;
        // The key is marked changed for each kind, but only EN_CUZAK and MULTITABLE keep it
        // present. HROBY1 is the odd one: it accepts an empty value for a new key yet gives up a
        // present one.
        EXPECT_EQ(bool(dgx.DgxSet() & DgxBit(dgxDatabaze)), c.presentWhenKept) << c.kind;
        dgx.AfterExtSaveToFile();
    }
}

TEST_F(DgxTest, ReSetDatabaze) {
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    dgx.SetDbt("EN_ADO");
    ASSERT_TRUE(dgx.SaveToFile()); // loaded
    const uint32_t bit = DgxBit(dgxDatabaze);

    dgx.ReSetDatabaze(dir + "a.mdb");
    EXPECT_EQ(dgx.DgxSet() & bit, bit) << "not present: present and changed";
    EXPECT_EQ(dgx.DgxModif() & bit, bit);
    ASSERT_TRUE(dgx.SaveToFile());
    // The path just saved is no change, so the mask stays clear. The next call, with b.mdb, shows
    // that the comparison is by value.
    dgx.ReSetDatabaze(dir + "a.mdb");
    EXPECT_EQ(dgx.DgxModif() & bit, 0u) << "the same path";
    dgx.ReSetDatabaze(dir + "b.mdb");
    EXPECT_EQ(dgx.DgxModif() & bit, bit);
    EXPECT_EQ(dgx.Databaze(), dir + "b.mdb");

    // With this kind even a path that is given is thrown away, and the DATABASE line leaves the
    // file. An index of 0 isn't enough for that: a kind written as the number 1 also has index 0
    // and keeps its database, as a later test shows.
    dgx.SetDbt("UNKNOWN");
    dgx.ReSetDatabaze(dir + "c.mdb");
    EXPECT_EQ(dgx.Databaze(), "") << "kind 0 clears the database";
    EXPECT_EQ(dgx.DgxSet() & bit, 0u);
    EXPECT_EQ(dgx.DgxModif() & bit, bit);
    ASSERT_TRUE(dgx.SaveToFile());
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "Db_TYP=UNKNOWN"}));
}

// Reading

TEST_F(DgxTest, TheFileIsFoundInAnyCaseAndReplacedUnderItsOwnName) {
    // Needs a file system that tells upper from lower case. On one that doesn't, the check for a
    // second file below would find this very file and fail.
    WriteDgx(Lines({"[START]", "HIDE=A"}), "Parcely.DGX");
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_EQ(dgx.HidPol(), "A");
    dgx.SetHidPol("B");
    ASSERT_TRUE(dgx.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(dgxFile)) << "no second file beside it";
    EXPECT_EQ(TTestDir::Read(dir + "Parcely.DGX"), Lines({"[START]", "HIDE=B"}));
}

TEST_F(DgxTest, KeysAreReadOnlyForOwnDgnAndObrSources) {
    const std::string content =
        Lines({"[START]", "Db_TYP=EN_CUZAK", "DGN_Entity=1", "KU_PorCis=3", "HIDE=A"});
    const struct {
        TGdsType kind;
        bool keys;
        int store;
        int dgn;
    } cases[] = {{gds_Qyd, true, 1, 0},
                 {gds_Dgn, true, 0, 1},
                 {gds_obr, true, 0, 0},
                 {gds_Sez, false, 0, 0},
                 {gds_Shp, false, 0, 0}};
    for (const auto& c : cases) {
        WriteDgx(content);
        int store = 0, dgn = 0;
        // Binding the database is part of loading, so the hooks must be in place before
        // DgxLoaded() below. The counts show which side is bound: the store for gds_Qyd, the
        // drawing for gds_Dgn, neither for gds_obr.
        Disp().DgxHooks.ReposSetDbLnk0 = [&](TGDSource&) { ++store; };
        Disp().DgxHooks.DgnSetDbLnk0 = [&](TGDSource&) { ++dgn; };
        TDgxSource s = Source(c.kind);
        ASSERT_TRUE(s.DgxLoaded()) << c.kind << ": loaded whenever the file exists";
        EXPECT_EQ(s.DgxObj()->HidPol(), c.keys ? "A" : "") << c.kind;
        EXPECT_EQ(std::make_pair(store, dgn), std::make_pair(c.store, c.dgn)) << c.kind;
    }
}

TEST_F(DgxTest, EnAdoWithAnExistingDatabaseMarksTheStoreAsVfk) {
    // On disk the name is in capitals while the key says ku.mdb; the load has to find it anyway
    // and take over the real spelling.
    root.Write("maps/ku/db/KU.MDB", "x");
    const struct {
        const char* database;
        int32_t porCis;
        int vfk;
    } cases[] = {{R"(db\ku.mdb)", 1, 1}, {R"(db\chybi.mdb)", 0, 0}};
    // The file has no KU_PorCis. When the database exists the load sets it to 1 and calls both
    // hooks, marking before binding; when it doesn't, the value stays 0 and neither hook runs.
    for (const auto& c : cases) {
        WriteDgx(Lines({"[START]", "Db_TYP=EN_ADO", "DGN_Entity=1", std::string("DATABASE=") + c.database}));
        std::vector<std::string> calls;
        Disp().DgxHooks.ReposSetJeToVFK = [&](TGDSource&) { calls.push_back("JeToVFK"); };
        Disp().DgxHooks.ReposSetDbLnk0 = [&](TGDSource&) { calls.push_back("SetDbLnk0"); };
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        EXPECT_EQ(dgx.PorCis(), c.porCis) << c.database;
        if (c.vfk) {
            EXPECT_EQ(calls, (std::vector<std::string>{"JeToVFK", "SetDbLnk0"})) << "bound with PorCis now 1";
            EXPECT_EQ(dgx.Databaze(), dir + "db/KU.MDB") << "the file's real case";
        } else {
            EXPECT_TRUE(calls.empty()) << c.database;
        }
    }
}

TEST_F(DgxTest, CadastralFolderWithItsCatalogue) {
    // NysKatal() depends on this file being in the database folder. Its content doesn't matter
    // here.
    root.Write("maps/ku/db/NYSKATAL.DBF", "x");
    WriteDgx(Lines({"[START]", "Db_TYP=EN_CUZAK", "DGN_Entity=1", "KU_PorCis=12", R"(DATABASE=db\)"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_TRUE(dgx.NysKatal());
    EXPECT_EQ(dgx.NyspaName(), "Nyspa012.dbf");
    EXPECT_EQ(dgx.Databaze(), dir + "db/");
}

TEST_F(DgxTest, UnknownKindsAndExternalViewsReadNoDatabase) {
    // DATABASE is in the file for each case but must not be taken over. EXT_VIEW also replaces the
    // 4 of KU_PorCis by 1, while the other two keep it. The numbered kind "7" reads no database
    // here, whereas "1" with a table name does in the next test.
    const struct {
        const char* kind;
        int32_t porCis;
    } cases[] = {{"NECO", 4}, {"EXT_VIEW", 1}, {"7", 4}};
    for (const auto& c : cases) {
        WriteDgx(Lines(
            {"[START]", std::string("Db_TYP=") + c.kind, "DGN_Entity=1", "KU_PorCis=4", "DATABASE=db.mdb"}));
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        EXPECT_EQ(dgx.Databaze(), "") << c.kind;
        EXPECT_EQ(dgx.PorCis(), c.porCis) << c.kind;
    }
}

// The point-database export names the link's database type by its number: the file keeps its database
// and table, as the drawing's link needs them, also when the database is set again.
TEST_F(DgxTest, ANumberedKindReadsItsDatabaseAndTable) {
    WriteDgx(Lines({"[START]", "DATABASE=body.mdb", "TABLENAME=BODY", "Db_TYP=1", "DGN_Entity=7"}));
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // The number is not looked up as a position in the list of kinds: "1" gives index 0, not the 1
    // of EN_CUZAK. Code that tests only the index would take this link for one without a database.
    EXPECT_EQ(dgx.iDbt(), 0);
    EXPECT_EQ(dgx.Databaze(), dir + "body.mdb");
    EXPECT_EQ(dgx.TableName(), "BODY");
    dgx.ReSetDatabaze(dir + "jine.mdb");
    EXPECT_EQ(dgx.Databaze(), dir + "jine.mdb");
}

TEST_F(DgxTest, SwitchesReachTheOwnersPointsOnLinesAndArea) {
    WriteDgx(Lines({"[START]", "BodyNaPrimce=0", "NemalBremena=2", "TextyNakonec=x", "[DgnParcInfo]",
                    "KATUZE_KOD=600016", "Masky=P*"}));
    TDgxSource s = Source();
    // The source starts with true, so the false seen after DgxLoaded() can only come from the
    // file.
    ASSERT_TRUE(s.BodyNaPrimce());
    ASSERT_TRUE(s.DgxLoaded());
    // The source owns this object and ReloadDgx() replaces it, so such a reference must not be
    // kept across a reload.
    TDgxObject& dgx = *s.DgxObj();
    EXPECT_FALSE(s.BodyNaPrimce()) << "the owner takes the file's value";
    EXPECT_TRUE(dgx.NemalBremena()) << "not 0 is true";
    EXPECT_FALSE(dgx.DgxSet() & DgxBit(dgxTextyNakonec)) << "unreadable: absent";
    EXPECT_EQ(s.AKatuze_Kod(), 600016);
    EXPECT_TRUE(dgx.DgxSet() & DgxBit(dgxKatuze_Kod));
    EXPECT_EQ(dgx.Masky(), "P*");

    s.SetBodyNaPrimce(true);
    EXPECT_TRUE(dgx.BodyNaPrimce()) << "the owner's setter reaches the loaded file";
    EXPECT_EQ(dgx.DgxModif(), DgxBit(dgxBodyNaPrimce));
}

TEST_F(DgxTest, AZeroOrMissingAreaLeavesTheOwnersCode) {
    // A zero, an unreadable value and a missing key are treated alike: the owner keeps the 5 set
    // before loading, and the key doesn't count as present, so a save wouldn't add it.
    for (const char* line : {"KATUZE_KOD=0", "KATUZE_KOD=x", "JINE=1"}) {
        WriteDgx(Lines({"[START]", "[DgnParcInfo]", line}));
        TDgxSource s = Source();
        s.SetAKatuze_Kod(5);
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        EXPECT_EQ(s.AKatuze_Kod(), 5) << line;
        EXPECT_FALSE(dgx.DgxSet() & DgxBit(dgxKatuze_Kod)) << line;
    }
}

TEST_F(DgxTest, TextIsInTheAnsiCodePage) {
    // The codec is handed over by address. Being static, it outlives the test body and is still
    // there when TearDown runs.
    static const TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    WriteDgx("[START]\r\nHIDE=\x9A\xEDle\r\n[DgnParcInfo]\r\nMASKY=\x8A*\r\n"); // "šíle", "Š*" in 1250
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    // HIDE is converted from the code page when read, whereas MASKY keeps its raw bytes. The same
    // split holds for writing: "Číslo" is converted to code page bytes, while "\x8E" goes out as
    // it is.
    EXPECT_EQ(dgx.HidPol(), "šíle");
    EXPECT_EQ(dgx.Masky(), "\x8A*") << "8-bit";
    dgx.SetLinkName("Číslo");
    dgx.SetMasky2("\x8E");
    ASSERT_TRUE(dgx.SaveToFile());
    EXPECT_EQ(ReadDgx(),
              "[START]\r\nHIDE=\x9A\xEDle\r\nFILE.LINK=\xC8\xEDslo\r\n[DgnParcInfo]\r\nMASKY=\x8A*\r\n"
              "MASKY2=\x8E\r\n");
}

TEST_F(DgxTest, ReloadReadsTheFileAgainAfterSavingThePendingChanges) {
    WriteDgx(Lines({"[START]", "HIDE=A"}));
    TDgxSource s = Source();
    ASSERT_TRUE(s.DgxLoaded());
    // Left unsaved on purpose: the reload frees the old object, whose save puts this change into
    // the file before the new object reads it.
    s.DgxObj()->SetLinkName("L");
    s.ReloadDgx();
    EXPECT_EQ(s.DgxObj()->LinkName(), "L") << "saved by the old object, read by the new";
    EXPECT_TRUE(s.DgxLoaded());

    WriteDgx(Lines({"[START]", "HIDE=B"}));
    EXPECT_EQ(s.DgxObj()->HidPol(), "A") << "read once";
    // The old object has no pending changes at this point, so freeing it writes nothing and the
    // new content survives to be read.
    s.ReloadDgx();
    EXPECT_EQ(s.DgxObj()->HidPol(), "B");
}

TEST_F(DgxTest, TheObjectSavesAsItIsFreed) {
    {
        TDgxSource s = Source();
        ASSERT_FALSE(s.DgxLoaded());
        s.DgxObj()->SetHidPol("A");
    }
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "HIDE=A"}));
}

// Failures

TEST_F(DgxTest, AFailedWriteRaisesAfterFourAttemptsAndKeepsTheChanges) {
    std::filesystem::create_directory(dgxFile); // nothing can replace a folder
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    dgx.SetHidPol("A");
    dgx.SetEntNum(4);
    try {
        dgx.SaveToFile();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Soubor \"" + dgxFile + "\"\r nelze uložit !");
    }
    // Before loading, setters mark keys only as present, so Changed() would be false. The failed
    // save leaves both keys marked as changed, and the retry below reports exactly these two.
    EXPECT_TRUE(dgx.Changed()) << "the changes stay for the next save";
    std::filesystem::remove(dgxFile);
    // A default-made iterator is the end, so equality means that the drawing's folder is empty
    // once the blocking folder is gone.
    EXPECT_EQ(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator())
        << "no temporary file left";

    uint32_t modif = 0;
    ASSERT_TRUE(dgx.SaveToFile(modif));
    EXPECT_EQ(modif, Bits({dgxEntNum, dgxHidPol}));
    EXPECT_EQ(ReadDgx(), Lines({"[START]", "DGN_Entity=4", "HIDE=A"}));
    EXPECT_FALSE(dgx.Changed());
}

TEST_F(DgxTest, AFailedSaveWhileFreeingIsReported) {
    std::filesystem::create_directory(dgxFile);
    // Declared outside the block because the hook writes to it while the object is being freed.
    std::vector<std::string> reported;
    Disp().DgxHooks.SaveFailed = [&](const std::string& m) { reported.push_back(m); };
    {
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        // No explicit save: the only attempt is the one at freeing. An exception leaving a
        // destructor ends the program, so the failure has to arrive through the hook.
        dgx.SetHidPol("A");
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"Soubor \"" + dgxFile + "\"\r nelze uložit !"}));
}

TEST_F(DgxTest, AnUnreadableFileIsAnErrorAndNothingIsLoaded) {
    WriteDgx(Lines({"[START]", "HIDE=A"}));
    ASSERT_EQ(::chmod(dgxFile.c_str(), 0), 0);
    // Mode 0 doesn't stop a privileged user from reading, so the load must run without such rights
    // to fail. The lambda answers with a bool, which is checked outside.
    const bool ok = RunUnprivileged(root.Path, [&] {
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        try {
            dgx.LoadFromFile();
            return false;
        } catch (const platform::Exception&) {
        }
        return !dgx.Loaded() && dgx.HidPol().empty();
    });
    EXPECT_TRUE(ok);
}

TEST_F(DgxTest, ASourceWithoutAFileHasNoParameterFile) {
    TDgxSource s(gds_Qyd, "");
    TDgxObject dgx(&s);
    EXPECT_FALSE(dgx.LoadFromFile());
    dgx.SetHidPol("A");
    EXPECT_FALSE(dgx.SaveToFile()) << "nowhere to write";
    dgx.AfterExtSaveToFile();
}

// Paths read from a file

TEST_F(DgxTest, PathsFromTheFileStayInTheDrawingsTreeOrTheProgramsFolders) {
    root.Write("outside/ku.mdb", "x");
    root.Write("maps/ku/db/ku.mdb", "x");
    std::filesystem::create_symlink(root.Path + "/outside", dir + "link");
    // Four steps reach the root only when root.Path is two levels deep, such as /tmp/x, because
    // maps/ku adds two more. A deeper test root would need more steps here.
    const std::string up = R"(..\..\..\..)"; // from the drawing's folder to the root
    // The full path is judged, not its text: db\..\..\..\outside and $(APP)\..\outside both end
    // outside, and link\ku.mdb is followed to where the symbolic link leads. The drawing's tree,
    // the program's folder and the data folder need no question. DATABASE never gets the macro
    // when written, so $(APP)\ku.mdb turns into ..\..\app\ku.mdb.
    const struct {
        std::string database;
        std::string path; // as the getter gives it with the confirmation refusing
        bool asked;
        std::string written;
    } cases[] = {
        {R"(db\ku.mdb)", dir + "db/ku.mdb", false, R"(db\ku.mdb)"},
        {R"($(APP)\ku.mdb)", app() + "ku.mdb", false, R"(..\..\app\ku.mdb)"},
        {root.Path + "/docs/OrvanCz/ku.mdb", root.Path + "/docs/OrvanCz/ku.mdb", false,
         R"(..\..\docs\OrvanCz\ku.mdb)"},
        {R"(..\..\outside\ku.mdb)", "", true, R"(..\..\outside\ku.mdb)"},
        {R"(db\..\..\..\outside\ku.mdb)", "", true, R"(..\..\outside\ku.mdb)"},
        {R"(link\ku.mdb)", "", true, R"(link\ku.mdb)"},
        {R"($(APP)\..\outside\ku.mdb)", "", true, R"(..\..\outside\ku.mdb)"},
        {"/etc/passwd", "", true, up + R"(\etc\passwd)"},
        {R"(C:\data\ku.mdb)", "", true, R"(C:\data\ku.mdb)"},
    };
    for (const auto& c : cases) {
        WriteDgx(Lines({"[START]", "Db_TYP=ASIADO", "DGN_Entity=1", "DATABASE=" + c.database}));
        std::vector<std::pair<std::string, std::string>> asked;
        Disp().DgxHooks.ConfirmPath = [&](const std::string& key, const std::string& path) {
            asked.emplace_back(key, path);
            return false;
        };
        TDgxSource s = Source();
        TDgxObject dgx(&s);
        ASSERT_TRUE(dgx.LoadFromFile());
        EXPECT_EQ(dgx.Databaze(), c.path) << c.database;
        // The getter is called twice on purpose: the refusal must be remembered, so the count of
        // questions below stays at one.
        EXPECT_EQ(dgx.Databaze(), c.path) << c.database;
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.database << ": asked once";
        if (c.asked && !asked.empty()) {
            EXPECT_EQ(asked[0].first, "DATABASE");
        }

        // A change to another key forces a rewrite. A refused path is hidden from the getter but
        // kept for the file, so refusing must not cost the user the entry.
        dgx.SetNemalOrMapa(true);
        ASSERT_TRUE(dgx.SaveToFile());
        EXPECT_NE(ReadDgx().find("\r\nDATABASE=" + c.written + "\r\n"), std::string::npos)
            << "nothing lost: " << c.database;
    }
}

TEST_F(DgxTest, ConfirmedOrProgramSetPathsAreUsed) {
    WriteDgx(Lines({"[START]", R"(TRANSFORMACE=..\..\tr.key)", R"(USERFEAT=..\..\u.ftr)",
                    R"(OVK=..\..\a.ovk)", "[PROJEKT]", R"(Kresleni=..\..\p.qyd)"}));
    std::vector<std::string> keys;
    Disp().DgxHooks.ConfirmPath = [&](const std::string& key, const std::string&) {
        keys.push_back(key);
        // Only one key is refused, which shows that the answer counts for that key alone and not
        // for the rest of the file.
        return key != "USERFEAT";
    };
    TDgxSource s = Source();
    TDgxObject dgx(&s);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_EQ(dgx.JmTrKlic(), root.Path + "/tr.key");
    EXPECT_EQ(dgx.JmUseFeat(), "");
    EXPECT_EQ(dgx.OVKFile(), root.Path + "/a.ovk");
    EXPECT_EQ(dgx.OVK(), R"(..\..\a.ovk)") << "the stored text";
    EXPECT_EQ(dgx.JmProj(), root.Path + "/p.qyd");
    EXPECT_EQ(keys, (std::vector<std::string>{"TRANSFORMACE", "USERFEAT", "OVK", "Kresleni"}));

    // This path is outside the drawing's tree too, but it comes from a setter and not from the
    // file. It replaces the refused one, and the number of questions stays at four.
    dgx.SetJmUseFeat(root.Path + "/v.ftr");
    EXPECT_EQ(dgx.JmUseFeat(), root.Path + "/v.ftr") << "set by the program";
    EXPECT_EQ(keys.size(), 4u);
}
