#include "workdrawing/tests/QydBuilder.h"

#include "display/DGBroker.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_FeatMap.h"

#include <algorithm>
#include <limits>
#include <map>

namespace tarvo::test {
namespace {

// A loader of the data-import subsystem that appends one line through the store and logs its calls;
// a mapping that logs its steps and its end.
struct TImportLog {
    // Order matters here: the tests compare the whole sequence, and the destructors append to it
    // as well, so a changed lifetime shows up like a changed call.
    std::vector<std::string> Calls;
    std::vector<std::string> Prn;
    int32_t Errors = 0;
    bool ShpSpi = false;
    bool Raise = false;
    bool GotDm = false;
    // Runs inside InitFeat, before Load. The mapping is null for the import kinds that use none,
    // so a callback has to allow for that.
    std::function<void(TImportMapping*)> Inspect; // the mapping as the loader gets it
};

// Owned by the importer through the unique pointer the port returns, while the log belongs to the
// fixture.
class TFakeMapping : public TImportMapping {
public:
    TFakeMapping(TImportLog& log, TImportMappingKind kind) : FLog(log) {
        FLog.Calls.push_back("map " + std::to_string(int(kind)));
    }
    ~TFakeMapping() override { FLog.Calls.push_back("map freed"); }
    // A null catalogue gets an entry of its own, so a mapping linked to nothing fails the
    // comparison instead of passing as "link".
    void LinkLyx(TFeatureQYD* cat) override { FLog.Calls.push_back(cat ? "link" : "link nil"); }
    void Sort() override { FLog.Calls.push_back("sort"); }
    // Zero states no preference, which leaves the rounding to the unit of the DGN file.
    int32_t Rounding() const override { return 0; }

private:
    TImportLog& FLog;
};

class TFakeLoader : public TWorkDataLoadPort {
public:
    explicit TFakeLoader(TImportLog& log) : FLog(log) {}
    ~TFakeLoader() override { FLog.Calls.push_back("loader freed"); }
    void InitFeat(TFeatureQYD* cat, TImportMapping* m, int32_t kind) override {
        // The entry joins the kind number, " map" when a mapping came and " nil" when the
        // catalogue is absent: "InitFeat 1 map" is kind 1 with both present.
        FLog.Calls.push_back("InitFeat " + std::to_string(kind) + (m ? " map" : "") + (cat ? "" : " nil"));
        if (FLog.Inspect)
            FLog.Inspect(m);
    }
    void Load(TImportLoader which, TAbstractRepos& r, const std::string&, const std::string&) override {
        // Logged before the exception below, so a failing load still leaves its entry, and no
        // element is added in that case.
        FLog.Calls.push_back("Load " + std::to_string(int(which)));
        if (FLog.Raise)
            throw platform::Exception("chyba importu");
        // A shapefile of parcels gives its boundary twice, the second time reversed.
        for (int32_t copy = 0; copy < (FLog.ShpSpi ? 2 : 1); ++copy) {
            // The record starts from a one-vertex template, which is emptied and given two
            // vertices of its own. Copy 0 runs from 0 to 10 and copy 1 from 10 to 0, the same line
            // in the opposite direction. The limits are computed last, once vertices, level and
            // feature are set.
            TElemObj el(&r, ToTypElem(2, 115));
            el.LoadFromPel(Line115({{0, 0, 0, 0}}));
            el.SetnVertex(0);
            el.AddDPoint(TDPoint{copy ? 10.0 : 0.0, 0}, 0);
            el.AddDPoint(TDPoint{copy ? 0.0 : 10.0, 0}, 1);
            el.SetLvlEl(10);
            // Feature 1 is "Hranice" in the fixture's catalogue; only the parcel shapefile case
            // uses it, the other loads leave the feature at 0.
            el.SetIdfEl(uint16_t(FLog.ShpSpi ? 1 : 0));
            el.ComputeLimits();
            r.AddObj(el);
        }
    }
    std::vector<std::string> PrnList() const override { return FLog.Prn; }
    int32_t nErrList() const override { return FLog.Errors; }
    bool JeShpSpi() const override { return FLog.ShpSpi; }
    // Notes just whether a database was handed over; the pointer itself is not kept.
    void SetFDm1(TCadastralDb* dm) override { FLog.GotDm = dm != nullptr; }

private:
    TImportLog& FLog;
};

// A Fyt or OBR drawing without objects.
class TEmptyFytSource : public TFeatureFytSource {
public:
    explicit TEmptyFytSource(std::string file) : FFile(std::move(file)) {}
    std::string FileName() const override { return FFile; }
    void AnalFeature(TMemRec&, const std::function<void()>&) override {}

private:
    std::string FFile;
};

// A VFK database of small tables in memory.
class TFakeDb : public TCadastralDb {
public:
    void OpenDb(const std::string&, const std::string& caption) override { Caption = caption; }
    // Both answers come from the fields below. Family 1 is expected to end in a .QYD drawing,
    // family 2 in a .QYD2 one.
    int32_t TestXY_2(bool& iskn) override {
        iskn = Iskn;
        return Family;
    }
    bool JeDvojiCis(int32_t, int32_t, bool) override { return false; }
    bool TableExists(const std::string& t) override { return Tables.count(t) != 0; }
    // Answers one exact statement, "select * from " and the table's name in the same case. Other
    // SQL, an unknown table or a table without rows gives false and leaves the row untouched.
    bool FirstRow(const std::string& sql, std::map<std::string, std::string>& row) override {
        for (const auto& [name, rows] : Tables)
            if (sql == "select * from " + name && !rows.empty()) {
                row = rows.front();
                return true;
            }
        return false;
    }

    std::string Caption;
    bool Iskn = true;
    int32_t Family = 1;
    // Table name to rows, each row mapping a column to its text. An entry with no rows counts as
    // an existing table but yields no first row.
    std::map<std::string, std::vector<std::map<std::string, std::string>>> Tables;
};

// The ports are global and their functions capture this fixture, so they have to be set anew for
// each test.
class WorkGdsImportTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        Cat = Catalogue({Feature(1, 2, "Hranice", 1)});
        TWorkImportPorts& p = WorkGdsPorts().Import;
        p.NewLoader = [this](const TDataLoadPar&) { return std::make_unique<TFakeLoader>(Log); };
        p.LoadMapping = [this](TImportMappingKind k, const std::string&) {
            return std::make_unique<TFakeMapping>(Log, k);
        };
        p.NewCadastralDb = [this]() -> std::unique_ptr<TCadastralDb> {
            // Each import gets a copy of Db, so tables and flags must be filled in before the
            // import starts. What the import writes into its copy, such as Caption, does not come
            // back to Db.
            auto db = std::make_unique<TFakeDb>(Db);
            return db;
        };
        // MmToEU is read when the port is called, so a test may change it after SetUp. The origin
        // (100, 200) should reach the header as (-200, -100).
        WorkGdsPorts().DgnOrigin = [this](const std::string&, double& mm, TDPoint& o) {
            mm = MmToEU;
            o = {100, 200};
        };
        // Replaces the reading of Fyt and OBR files, as the dummy file holds just the word "data".
        FeatureFytPorts().Open = [](const std::string& file, bool) {
            return std::make_unique<TEmptyFytSource>(file);
        };
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        // The handler counts into this fixture, so it is taken out before the fixture is
        // destroyed.
        platform::SetBeepHandler(nullptr);
        WorkGdsTest::TearDown();
    }
    // The content does not matter to the fakes; the kind and the file's extension choose the
    // import. With ticho set, the import is to run without dialogs.
    std::unique_ptr<TGdsPoly> Import(const std::string& file, int32_t kind, bool ticho = false) {
        Write(file, "data");
        return Open(Path(file), kind, Cat, ss_qyd, ticho);
    }

    std::string Cat;
    TImportLog Log;
    TFakeDb Db;
    double MmToEU = 1;
    int32_t Beeps = 0;
};

TEST_F(WorkGdsImportTest, DgnOriginGoesIntoTheHeader) {
    auto g = Open(Path("D.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    struct Case {
        double mmToE_U;
        int32_t rounding;
        int round;
        double redX, redY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Units of 1, 25.4 and NaN are all expected to give millimetres and a moved origin, while 0.5
    // changes neither field. In the last row the unit 1 would give millimetres, but the rounding
    // passed in takes precedence.
    const Case cases[] = {
        {1, 0, rt_mm, -200, -100},  // the axes exchanged
        {25.4, 0, rt_mm, -200, -100},
        {nan, 0, rt_mm, -200, -100},
        {0.5, 0, rt_cm, 7, 8},      // left as it was
        {1, rt_cm, rt_cm, -200, -100}, // the mapping's rounding wins
    };
    for (const Case& c : cases) {
        WorkGdsPorts().DgnOrigin = [&](const std::string& f, double& mm, TDPoint& o) {
            EXPECT_EQ(f, Path("a.dgn"));
            mm = c.mmToE_U;
            o = {100, 200};
        };
        // Both fields are put back before each case, otherwise the 0.5 row would show the values
        // left by the row before it.
        g->Hdr.hdrM.RoundType = rt_cm;
        g->Hdr.hdrM.RedXY = {7, 8};
        g->DgnOriginToHdr(Path("a.dgn"), c.rounding);
        EXPECT_EQ(+g->Hdr.hdrM.RoundType, c.round) << c.mmToE_U;
        const TDPoint red = g->Hdr.hdrM.RedXY;
        EXPECT_EQ(red.X, c.redX) << c.mmToE_U;
        EXPECT_EQ(red.Y, c.redY) << c.mmToE_U;
    }
}

TEST_F(WorkGdsImportTest, EveryImportRowCallsItsLoaderOnceAfterItsMapping) {
    struct Row {
        int32_t kind;
        const char* file;
        std::vector<std::string> calls;
        const char* status;
        const char* dialog; // the hint and default scale, empty: no new-drawing dialog
    };
    // The number is taken from the enum, so renumbering the loaders does not break the table.
    auto load = [](TImportLoader l) { return "Load " + std::to_string(int(l)); };
    const std::string dgn = std::to_string(int(TImportMappingKind::Dgn));
    const std::string fyt = std::to_string(int(TImportMappingKind::Fyt));
    const std::string dxf = std::to_string(int(TImportMappingKind::Dxf));
    // Kind 12 stands here twice because the extension decides between the OBR and the FYT3 loader.
    // Only kinds 4, 12 and 14 take a mapping, which is linked and sorted before InitFeat and freed
    // before the loader. Kind 16 loads without InitFeat, and kind 18 offers the scale 500 where
    // the others with a dialog offer 1000.
    const Row rows[] = {
        {3, "K3.LYX", {"InitFeat 0", load(TImportLoader::Lyx)}, "LYX -> QYD", ""},
        {4, "K4.DIK", {"map " + dgn, "link", "sort", "InitFeat 1 map", load(TImportLoader::Dgn), "map freed"},
         "Dikat -> QYD", "Import z Dikatu|1000"},
        {7, "K7.TOP", {"InitFeat 0", load(TImportLoader::TopArc)}, "ArcInfo -> QYD", "Import z Topol->ArcInfo|1000"},
        {9, "K9.DMT", {"InitFeat 0", load(TImportLoader::Dmt1)}, "Import spojnic DMT", "Import spojnic DMT |1000"},
        {10, "K10.DMT", {"InitFeat 0", load(TImportLoader::Dmt2)}, "Import DMT ATLAS", "Import DMT ATLAS|1000"},
        {12, "K12.OBR", {"map " + fyt, "link", "sort", "InitFeat -1 map", load(TImportLoader::Obr), "map freed"},
         "OBR -> QYD", "Import kresby OBR|1000"},
        {12, "K12B.FYT", {"map " + fyt, "link", "sort", "InitFeat -1 map", load(TImportLoader::Fyt3), "map freed"},
         "FYT3 -> QYD", "Import kresby FYT3|1000"},
        {13, "K13.SHP", {"InitFeat 0", load(TImportLoader::ArcIShp)}, "ArcInfo -> QYD", "Import z ArcInfo SHP|1000"},
        {14, "K14.DXF", {"map " + dxf, "link", "sort", "InitFeat -2 map", load(TImportLoader::Dxf), "map freed"},
         "DXF -> QYD", "Import kresby DXF|1000"},
        {15, "K15.VRS", {"InitFeat 0", load(TImportLoader::VRS)}, "Import vrstevnic DMT Atlas",
         "Import vrstevnic DMT Atlas|1000"},
        {16, "K16.DGN", {load(TImportLoader::DgnPog)}, "DGN -> POG", ""},
        {17, "K17.XML", {"InitFeat 0", load(TImportLoader::JmpXML)}, "Import spojnic Jmp XML",
         "Import spojnic Jmp XML |1000"},
        {18, "K18.JVF", {"InitFeat 0", load(TImportLoader::Jvf)}, "Import JVF DTM", "Import JVF DTM |500"},
        {19, "K19.XML", {"InitFeat 0", load(TImportLoader::Vfze)}, "Import záborů VFZE", "Import záborů VFZE |1000"},
        {20, "K20.GML", {"InitFeat 0", load(TImportLoader::Gml)}, "Import GML", "Import GML |1000"},
    };
    // A new drawing may already hold elements of its own, so its count is the base and each import
    // must add exactly one. The drawing is closed again at the end of this statement.
    const int32_t empty = Open(Path("EMPTY.QYD"), otNew, Cat)->Repos()->Count();
    for (const Row& r : rows) {
        // The three logs are emptied so that a row cannot pass on the entries of an earlier one.
        Log.Calls.clear();
        Dialogs.QydHints.clear();
        Pom->Status.clear();
        auto g = Import(r.file, r.kind);
        std::vector<std::string> calls = r.calls;
        calls.push_back("loader freed");
        EXPECT_EQ(Log.Calls, calls) << r.kind;
        // Searched for in the whole list, since an import may show other status lines before or
        // after it.
        EXPECT_NE(std::find(Pom->Status.begin(), Pom->Status.end(), r.status), Pom->Status.end()) << r.kind;
        EXPECT_EQ(Dialogs.QydHints, std::string(r.dialog).empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{r.dialog})
            << r.kind;
        EXPECT_EQ(g->Repos()->Count(), empty + 1) << "the loader's line, kind " << r.kind;
        // Kinds 16 and 19 are the two expected to end without a point list.
        const bool list = r.kind != 16 && r.kind != 19;
        EXPECT_EQ(g->Repos()->XSezObj != nullptr, list) << r.kind;
    }
    auto lyx = Import("PRAHA12.LYX", 3);
    EXPECT_EQ(lyx->Repos()->Lokalita(), "PRAHA1") << "six characters of the file's name";
    EXPECT_EQ(lyx->Repos()->Hint(), "Import z LYX");
    // The locality of this import is the word DXF, though the file is named D.
    EXPECT_EQ(Import("D.DXF", 14)->Repos()->Lokalita(), "DXF");

    // Silent by Ticho: no dialog at all.
    Dialogs.QydHints.clear();
    // The same two kinds asked for hint and scale in the table above, so an empty list here is due
    // to the ticho argument.
    Import("T13.SHP", 13, true);
    Import("T14.DXF", 14, true);
    EXPECT_TRUE(Dialogs.QydHints.empty());

    // A shapefile of cadastral parcels gets the duplicity check of its boundaries, without a backup.
    Log.ShpSpi = true;
    // The fake loader now writes the line in both directions. The check must recognise the
    // reversed copy: one duplicate is reported and one of the two lines remains.
    std::unique_ptr<TGdsPoly> spi = Import("SPI.SHP", 13);
    EXPECT_NE(std::find(Pom->Status.begin(), Pom->Status.end(), "Nalezeno 1 duplicit"), Pom->Status.end());
    TAbstractRepos& r = *spi->Repos();
    int32_t lines = 0;
    // Walks the line elements themselves, types 115 and 121, so the result does not depend on what
    // else the drawing holds.
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({115, 121}), Levels1To127());
    while (r.NextObjektRO(r.wSt))
        ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(platform::FileExists(Path("SPI_0.QYD")));
}

TEST_F(WorkGdsImportTest, AFailedImportLeavesNoSource) {
    // Compared after the failures below: a failed import must not leave its drawing in the
    // broker's list.
    const size_t before = Broker.GDS_L.size();
    Log.Raise = true;
    EXPECT_EQ(ErrorText([&] { Import("X.DIK", 4); }), "chyba importu");
    EXPECT_EQ(Broker.GDS_L.size(), before);
    // The exception unwinds through the import, and both the mapping and the loader still have to
    // be freed.
    EXPECT_EQ(Log.Calls.back(), "loader freed");
    EXPECT_NE(std::find(Log.Calls.begin(), Log.Calls.end(), "map freed"), Log.Calls.end());

    Log.Raise = false;
    // Without a loader factory the import must stop with a message that names the kind.
    WorkGdsPorts().Import.NewLoader = nullptr;
    EXPECT_EQ(ErrorText([&] { Import("Y.DIK", 4); }), "Import způsobem 4 není k dispozici");
    Dialogs.AcceptQyd = false;
    // The factory is restored so that the refused dialog, not the absent loader, is what ends the
    // third import.
    WorkGdsPorts().Import.NewLoader = [this](const TDataLoadPar&) { return std::make_unique<TFakeLoader>(Log); };
    EXPECT_EQ(ErrorText([&] { Import("Z.TOP", 7); }), "Přerušeno uživatelem");
    EXPECT_EQ(Broker.GDS_L.size(), before);
}

TEST_F(WorkGdsImportTest, DgnImportTakesTheOriginAndWritesItsProtocol) {
    auto g = Import("A.DGN", 8);
    // The unit of 1 mm from the fixture leads to millimetre rounding, and the origin arrives with
    // its axes exchanged and negated.
    EXPECT_EQ(+g->Repos()->Hdr0.hdrM.RoundType, rt_mm);
    const TDPoint red = g->Repos()->Hdr0.hdrM.RedXY;
    EXPECT_EQ(red.X, -200);
    EXPECT_EQ(red.Y, -100);
    EXPECT_TRUE(platform::FileExists(Path("A_dgn.txt"))) << "written even without errors";
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Beeps, 0);

    // Three errors against two protocol lines show that the message takes its number from nErrList
    // and not from the length of the list. The lines go to the file with CR LF ends, and the user
    // hears one beep.
    Log.Errors = 3;
    Log.Prn = {"element 1", "element 2"};
    Import("B.DGN", 8);
    EXPECT_EQ(TTestDir::Read(Path("B_dgn.txt")), "element 1\r\nelement 2\r\n");
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Nepřevedeno 3 elementů. Více viz \n" + Path("B_dgn.txt")});
}

// The program's mapping: the import's table file, linked to the new drawing's catalogue and sorted.
TEST_F(WorkGdsImportTest, ImportsTakeTheirTableFile) {
    // Only the mapping is real from here on; the loader stays the fake one, which makes Inspect
    // the place to look at the loaded table.
    WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
    std::vector<uint16_t> links;
    bool sorted = false;
    Log.Inspect = [&](TImportMapping* m) {
        auto* t = dynamic_cast<TFeatureDxf*>(m ? m->Table() : nullptr);
        // A failed ASSERT returns from this lambda only. The links then stay empty, and the
        // comparison after the import fails as well.
        ASSERT_NE(t, nullptr);
        sorted = SameComp(t->DFM->Comp(), t->FeatComp());
        for (int32_t i = 0; i < t->Count(); ++i)
            links.push_back(static_cast<const TDxfFeatureRec*>(t->GetFeat(i))->LyxIDF);
    };
    // Jina is written first with layer 1, Hranice second with layer 0, so the expected order
    // proves the sort. Jina has no namesake in the catalogue and keeps link 0.
    Dlp.JmFea = Write("map/dxf.fed", "[OBJEKTY]\n@;Jina;;2;1;7;0;0;;;;;;\n@;Hranice;;2;0;7;0;0;;;;;;\n");
    Import("V.DXF", 14);
    EXPECT_TRUE(sorted);
    EXPECT_EQ(links, (std::vector<uint16_t>{1, 0})) << "Hranice (layer 0) first, linked to feature 1";

    // The inspection insists on a TFeatureDxf, so it is removed before the DGN import.
    Log.Inspect = nullptr;
    Write("map/projekt.qyd", "qyd");
    // The DGN port still reports 1 mm, which alone would give millimetres. The project name is
    // relative and must be resolved against the table's folder, map.
    Dlp.JmFea = Write("map/dgn.fed", "[INIT]\nROUNDING=CM\nLYXPROJEKT=projekt.qyd\n[OBJEKTY]\n"
                                     "@;Hranice;;2;1;1;0;0;0;0;0;;\n");
    auto g = Import("M.DGN", 8);
    EXPECT_EQ(+g->Repos()->Hdr0.hdrM.RoundType, rt_cm) << "the table's rounding over the DGN's millimetres";
    EXPECT_EQ(g->ProjName(), Path("map/projekt.qyd"));

    const size_t before = Broker.GDS_L.size();
    Dlp.JmFea = Path("map/zadna.fed");
    // Any message will do for an absent table file; what counts is that the import fails.
    EXPECT_NE(ErrorText([&] { Import("N.DXF", 14); }), "");
    // Takes the fake Fyt source away again, after which kind 12 cannot be carried out. The refusal
    // has to come before a drawing file is created.
    ResetFeatureFytPorts();
    Dlp.JmFea = Write("map/fyt.fed", "@;Hranice;;2;1;0;0;0;;\n");
    EXPECT_EQ(ErrorText([&] { Import("K.OBR", 12); }), "Import způsobem 12 není k dispozici");
    EXPECT_EQ(Broker.GDS_L.size(), before) << "no drawing";
    EXPECT_FALSE(platform::FileExists(Path("K.QYD")));
}

TEST_F(WorkGdsImportTest, VfkDatabaseDrawing) {
    Root.Dir("db");
    Db.Tables["KATUZE"] = {{{"KOD", "600016"}}};
    // A negative number asks for all areas and names the drawing after the database, here KN. A
    // positive one, further down, picks a single area and names the drawing after it.
    Broker.WorkInt = -600016;
    auto all = Import("db/kn.mdb", 11);
    EXPECT_EQ(platform::UpperCaseUtf8(platform::ExtractFileName(all->SourceName())), "KN.QYD");
    EXPECT_TRUE(all->Repos()->Hdr0.GpVzhled2014) << "all areas in the 2014 appearance";
    EXPECT_EQ(all->Repos()->Hdr0.KATUZE_KOD, 600016);
    EXPECT_TRUE(all->Repos()->Hdr0.hdrM.VFlagV & 0x400);
    EXPECT_TRUE(Log.GotDm);
    // Either case of the name is accepted, because file systems differ in whether they tell the
    // two apart.
    EXPECT_TRUE(platform::FileExists(Path("db/kn.DGX")) || platform::FileExists(Path("db/KN.DGX")));
    EXPECT_FALSE(all->Repos()->ModEditVFK()) << "no header table";
    // Closed before the next import works on the same database and folder.
    all.reset();

    Dialogs.Answers.assign(8, TDlgAnswer::Yes); // the list beside the drawing is replaced
    Broker.WorkInt = 600016;
    Db.Family = 2;
    auto one = Import("db/kn.mdb", 11);
    EXPECT_EQ(platform::ExtractFileName(one->SourceName()), "600016.QYD2");
    EXPECT_EQ(platform::ExtractFilePath(one->SourceName()), platform::ExtractFilePath(Path("db/kn.mdb")));
    EXPECT_FALSE(one->Repos()->Hdr0.GpVzhled2014);
    one.reset();

    // The VFK edit mode: a land register header, an owner of a short id and an element that is not cancelled.
    Db.Family = 1;
    // The blanks around GMPL are deliberate: the group has to be recognised in spite of them. The
    // owner id below has 30 characters, the longest that still allows the edit mode.
    Db.Tables["HLAVICKA"] = {{{"SKUPINA", " GMPL "}}};
    Db.Tables["OPSUB"] = {{{"ID", std::string(30, '7')}}};
    // Header and owner stay the same in both rounds, so the edit mode follows iskn alone.
    for (bool iskn : {true, false}) {
        Db.Iskn = iskn;
        auto g = Import("db/kn.mdb", 11);
        EXPECT_EQ(g->Repos()->ModEditVFK(), iskn);
        EXPECT_EQ(g->ModEditVFK(), iskn);
    }
    // The loop ended with false, which by itself rules out the edit mode; it has to be true for
    // the id of 31 characters to be the deciding cause.
    Db.Iskn = true;
    Db.Tables["OPSUB"] = {{{"ID", std::string(31, '7')}}};
    EXPECT_FALSE(Import("db/kn.mdb", 11)->Repos()->ModEditVFK()) << "an owner id over 30 characters";

    const size_t before = Broker.GDS_L.size();
    // With no table of areas the import cannot tell what to draw, and it must fail without
    // registering a source.
    Db.Tables.erase("KATUZE");
    EXPECT_EQ(ErrorText([&] { Import("db/kn.mdb", 11); }), "Databáze neobsahuje žádne KU");
    EXPECT_EQ(Broker.GDS_L.size(), before);
}

} // namespace
} // namespace tarvo::test
