// The real-estate register written by the documents window over the drawing of the outside VFK sample
// (Export_vse) and its work database, in the main window: the sheet of a sketch read back by an outside
// reader (openpyxl) against what GDAL lists of the sample, a building on another LV, a sketch number
// used twice, two territories, the committee block; the committee files and the resolved-parcel list; the
// parcel lists by number and per protection.
#include "consolidation/qt/PozuXlsF.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/register/LyxDm.h" // DmLyx
#include "cadastre/register/qt/VybParCisN.h"
#include "foundation/DSysUtil_Forms.h" // SetTextMeasurer
#include "foundation/DSysUtil_Text.h"  // TAnsiCodePageCodec
#include "foundation/qt/QtForms.h"     // TQtTextMeasurer
#include "platform/AnsiCodec.h"
#include "platform/Messages.h" // EventLoop
#include "platform/Sound.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "consolidation/qt/tests/RegisterSample.h"
#include "tools/tests/ToolFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

// The sample's database and drawing, made once per run.
struct TSample {
    TTestDir Dir;
    std::string Vfk, Db, Drawing;
    // A copy of the database where the building parcels of LV 226 lie in another territory, and the
    // drawing's copy linked to it.
    std::string Db2, Drawing2;
    // A copy for the owner registers: LV 31's owners of a quarter each named alike, with the birth numbers
    // 785612/1234 and 781012/1234, its owner of a half a legal entity of company number 25596641; LV 226's
    // owner the state.
    std::string Db3, Drawing3;
};

// The drawing's files copied under the stem beside it.
std::string CopyDrawing(const std::string& drawing, const std::string& stem) {
    const std::filesystem::path made(drawing);
    for (const auto& f : std::filesystem::directory_iterator(made.parent_path())) {
        const std::string ext = f.path().extension().string();
        if (f.path().stem() == made.stem() && ext != ".sqlite" && ext != ".vfk" && ext != ".DGX")
            std::filesystem::copy_file(f.path(), made.parent_path() / (stem + ext));
    }
    return (made.parent_path() / (stem + made.extension().string())).string();
}

const TSample* Sample() {
    static const std::unique_ptr<TSample> made = []() -> std::unique_ptr<TSample> {
        auto s = std::make_unique<TSample>();
        s->Db = RegisterSampleDb(s->Dir.Path);
        if (s->Db.empty())
            return nullptr;
        s->Vfk = UnzipExportVse(s->Dir.Path);
        s->Drawing = RegisterSampleDrawing(s->Db, TARVO_LYXFEAT);
        if (s->Drawing.empty())
            return nullptr;
        s->Db2 = s->Dir.Path + "/dva.sqlite";
        std::filesystem::copy_file(s->Db, s->Db2);
        platform::TDbConnection(s->Db2, platform::TDbConnection::TOpen::ReadWrite)
            .Exec("UPDATE PAR SET KATUZE_KOD = 600001 WHERE DRUH_CISLOVANI_PAR = 1 AND TEL_ID IN "
                  "(SELECT ID FROM TEL WHERE CISLO_TEL = 226)");
        s->Drawing2 = CopyDrawing(s->Drawing, "dva");
        if (!TDrawingMaker().LinkCopy(s->Drawing, s->Drawing2, s->Db2))
            return nullptr;
        s->Db3 = s->Dir.Path + "/vlastnici.sqlite";
        std::filesystem::copy_file(s->Db, s->Db3);
        const std::string ownersOf =
            "SELECT v.OPSUB_ID FROM VLA v JOIN TEL t ON v.TEL_ID = t.ID WHERE t.CISLO_TEL = ";
        platform::TDbConnection(s->Db3, platform::TDbConnection::TOpen::ReadWrite)
            .Exec("UPDATE OPSUB SET PRIJMENI = 'Stejný', NAZEV = 'Stejný' WHERE ID IN (" + ownersOf +
                  "31 AND CAST(v.PODIL_JMENOVATEL AS INTEGER) = 4);"
                  "UPDATE OPSUB SET RODNE_CISLO = '7856121234' WHERE ID = (SELECT MIN(OPSUB_ID) FROM (" +
                  ownersOf + "31 AND CAST(v.PODIL_JMENOVATEL AS INTEGER) = 4));" +
                  "UPDATE OPSUB SET RODNE_CISLO = '7810121234' WHERE ID = (SELECT MAX(OPSUB_ID) FROM (" +
                  ownersOf + "31 AND CAST(v.PODIL_JMENOVATEL AS INTEGER) = 4));" +
                  "UPDATE OPSUB SET OPSUB_TYPE = 'OPO', ICO = 25596641 WHERE ID IN (" + ownersOf +
                  "31 AND CAST(v.PODIL_JMENOVATEL AS INTEGER) = 2);" +
                  "UPDATE OPSUB SET OPSUB_TYPE = 'OPO', " + "NAZEV = 'Česká REPUBLIKA' WHERE ID IN (" +
                  ownersOf + "226);");
        s->Drawing3 = CopyDrawing(s->Drawing, "vlastnici");
        if (!TDrawingMaker().LinkCopy(s->Drawing, s->Drawing3, s->Db3))
            return nullptr;
        return s;
    }();
    return made.get();
}

// The sample's parcels of the LV as GDAL lists them.
std::vector<TGdalParcel> Lv(int32_t lv) {
    return GdalParcelsOfLv(Sample()->Vfk, lv);
}

// The LV blocks of a sheet: from each "List vlastnictví:" row to the next.
std::map<std::string, std::vector<TRow>> LvBlocks(const std::vector<TRow>& rows) {
    std::map<std::string, std::vector<TRow>> blocks;
    std::string lv;
    for (const TRow& r : rows) {
        if (r['B'] == "List vlastnictví:")
            lv = r['C'];
        else if (!lv.empty())
            blocks[lv].push_back(r);
    }
    return blocks;
}

bool Has(const std::vector<TRow>& rows, char col, const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const TRow& r) { return r[col] == text; });
}

class PozuXlsFRegisterTest : public ToolTest {
protected:
    void SetUp() override {
        S = Sample(); // before the main window: the drawing is made by a work drawing of its own
        ToolTest::SetUp();
        if (!S)
            GTEST_SKIP() << "no outside test data";
        const std::string dir = Root.Dir("prog/TemplateXLS");
        for (const auto& f : std::filesystem::directory_iterator(TARVO_PROGRAM_DIR "/TemplateXLS"))
            std::filesystem::copy_file(f.path(), dir + "/" + f.path().filename().string());
        Shown();
        WorkGdsPorts().Windows = &ShellWindows();
        WorkGdsPorts().Dialogs = WorkDialogs.get();
        WorkGdsPorts().NewDbLink = [](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
            return s.Kind == 2 ? NewAdoEnLink(&g, s) : nullptr;
        };
        ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
        RegisterConsolidationWindows(ShellWindows());
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        QCoreApplication::processEvents(); // the shell's jobs after a run: its hold on the drawing goes
        platform::SetBeepHandler(nullptr);
        ToolTest::TearDown();
    }
    // The drawing under edit, and the register's window over it with the output file chosen.
    TFPozUprXls& Open(const std::string& drawing, const std::string& output) {
        Q = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
            &Broker(), drawing, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(Q);
        Drain();
        Q->SoupisNemovitosti(1);
        TFPozUprXls& w = *ShellWindows().Find<TFPozUprXls>(TWinClass::TFPozUprXls);
        Dialogs.SaveNames.push_back(output);
        w.SpeedButton1Click();
        return w;
    }
    TFVybParCis& Selection() { return *dynamic_cast<TFVybParCis*>(Q->VybParCis(false)); }
    // The parcels selected through the selection window's file.
    void Select(const std::vector<TGdalParcel>& parcels) {
        std::string csv;
        for (const TGdalParcel& p : parcels)
            csv += p.Csv();
        Selection().ParcelyFromCsvDbf(Root.Write("vyber.csv", csv), 0);
        Drain();
    }
    static void SetKomise(TFPozUprXls& w, const std::vector<std::string>& names) {
        w.ValEdKomise->setRowCount(0);
        for (const std::string& n : names) {
            w.TBPlusClick();
            w.ValEdKomise->item(w.ValEdKomise->rowCount() - 1, 1)->setText(QString::fromStdString(n));
        }
    }
    void Press(TFPozUprXls& w, const char* nacrt) {
        w.edNacrt->setText(nacrt);
        ASSERT_TRUE(w.BtnUloz->isEnabled());
        w.BtnUloz->click();
        Drain();
    }

    const TSample* S = nullptr;
    int32_t Beeps = 0;
};

TEST_F(PozuXlsFRegisterTest, TheSheetOfASketchListsTheLvWithItsParcelsBuildingsOwnerAndCommittee) {
    const std::vector<TGdalParcel> lv226 = Lv(226);
    ASSERT_EQ(lv226.size(), 43u);
    const std::string out = Root.Path + "/soupis.xlsx";
    TFPozUprXls& w = Open(S->Drawing, out);
    Select(lv226);
    ASSERT_EQ(Selection().HlParCisN().Count(), 43);
    SetKomise(w, {"Petr Předseda", "Člen Jedna", "Člen Dva", "Člen Tři", "Člen Čtyři", "Člen Pět", ""});
    Press(w, "5");
    EXPECT_EQ(Selection().HlParCisN().Count(), 0) << "the selection is emptied";
    EXPECT_FALSE(w.BtnUloz->isEnabled());
    ASSERT_EQ(w.LbxNacrty->count(), 1);
    EXPECT_EQ(w.LbxNacrty->item(0)->text().toStdString(), "N_5");

    const TWorkbook b = ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", out);
    EXPECT_EQ(b.Sheets, std::vector<std::string>{"N_5"});
    const std::vector<TRow> rows = b.Of("N_5");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1]['C'], "5") << "the sketch in the header";
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const TRow& r) { return r['B'] == "List vlastnictví:"; }),
        1);
    const auto blocks = LvBlocks(rows);
    ASSERT_EQ(blocks.count("226"), 1u);
    const std::vector<TRow>& block = blocks.at("226");
    int32_t area = 0;
    std::vector<std::string> texts = ParcelTexts(block, &area);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, SortedTexts(lv226));
    EXPECT_EQ(area, 172633);
    EXPECT_TRUE(Has(block, 'B', "Budova"));
    EXPECT_TRUE(Has(block, 'D', "56/1")) << "the buildings on their parcels";
    EXPECT_TRUE(Has(block, 'D', "56/2"));
    EXPECT_EQ(std::count_if(block.begin(), block.end(), [](const TRow& r) { return r['F'] == "1/1"; }), 1)
        << "one owner of the whole";
    // The committee: chairman and member 1, member 2, then the named members from the fourth row on.
    std::vector<std::string> committee;
    for (const TRow& r : rows)
        if (r['D'] == "Člen komise:")
            committee.push_back(r['B'] + "|" + r['C'] + "|" + r['E']);
    EXPECT_EQ(committee, (std::vector<std::string>{"Předseda komise:|Petr Předseda|Člen Jedna", "||Člen Dva",
                                                   "||Člen Tři", "||Člen Čtyři", "||Člen Pět"}));
}

// A run whose workbook cannot be saved leaves nothing of it behind: the same sketch is written once the
// folder is there.
TEST_F(PozuXlsFRegisterTest, AFailedSaveKeepsNothingOfTheRun) {
    const std::string out = Root.Path + "/chybi/soupis.xlsx";
    TFPozUprXls& w = Open(S->Drawing, out);
    Select(Lv(226));
    Press(w, "5");
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(Selection().HlParCisN().Count(), 43) << "the selection stays";
    EXPECT_EQ(w.LbxNacrty->count(), 0);
    std::filesystem::create_directory(Root.Path + "/chybi");
    Press(w, "5");
    EXPECT_EQ(Beeps, 0);
    EXPECT_EQ(ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", out).Sheets, std::vector<std::string>{"N_5"});
}

// Parcel 121 of LV 324 carries a building of LV 138.
TEST_F(PozuXlsFRegisterTest, ABuildingOnAnotherLvIsListedThereAndASketchNumberIsTakenOnce) {
    std::vector<TGdalParcel> chosen = Lv(226);
    chosen.push_back({1, 121, 0, 0, 0});
    const std::string out = Root.Path + "/soupis.xlsx";
    TFPozUprXls& w = Open(S->Drawing, out);
    Select(chosen);
    Press(w, "5");
    const auto blocks = LvBlocks(ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", out).Of("N_5"));
    ASSERT_EQ(blocks.size(), 3u);
    const std::vector<TRow>& lv138 = blocks.at("138");
    EXPECT_TRUE(ParcelTexts(lv138).empty()) << "no parcel rows under the building's LV";
    EXPECT_TRUE(Has(lv138, 'D', "121"));
    EXPECT_TRUE(Has(lv138, 'D', "(LV324)"));
    const std::vector<TRow>& lv324 = blocks.at("324");
    EXPECT_EQ(ParcelTexts(lv324), std::vector<std::string>{"121"});
    EXPECT_TRUE(Has(lv324, 'E', "budova(LV138)"));
    EXPECT_FALSE(Has(lv324, 'B', "Budova")) << "no building rows under the parcel's LV";

    const std::string before = ReadTestFile(out);
    Select(chosen);
    Press(w, "5");
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(w.edNacrt->text().isEmpty());
    EXPECT_EQ(ReadTestFile(out), before) << "the workbook is left as it was";
    EXPECT_EQ(Selection().HlParCisN().Count(), int32_t(chosen.size()));
    // The workbook grows by the next sketch's sheet.
    Press(w, "6");
    EXPECT_EQ(ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", out).Sheets,
              (std::vector<std::string>{"N_5", "N_6"}));
    EXPECT_EQ(w.LbxNacrty->count(), 2);
}

TEST_F(PozuXlsFRegisterTest, ASelectionOverTwoTerritoriesGivesASheetForEach) {
    TFPozUprXls& w = Open(S->Drawing2, Root.Path + "/dva.xlsx");
    std::vector<TGdalParcel> lv226 = Lv(226);
    Select(lv226);
    // The moved parcels as the other territory's, tied to the elements of the sample's ones.
    THlParCis_N& list = Selection().HlParCisN();
    for (int32_t i = 0; i < list.Count(); ++i) {
        auto* r = static_cast<THlParCisRec_2*>(list.GetRecPtr(i));
        if (r->ciV.SK12 == 1)
            r->ciV.KU = 600001;
    }
    Press(w, "5");
    const TWorkbook b = ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", Root.Path + "/dva.xlsx");
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"N_5_600001", "N_5_693936"}));
    for (const std::string& sheet : b.Sheets)
        EXPECT_TRUE(Has(b.Of(sheet), 'B', "Předseda komise:")) << sheet;
    EXPECT_EQ(ParcelTexts(LvBlocks(b.Of("N_5_600001")).at("226")),
              (std::vector<std::string>{"56/1", "56/2"}));
}

TEST_F(PozuXlsFRegisterTest, AResolvedListWithParcelsMissingInTheDatabaseNamesThem) {
    platform::TXlsxBook().Save(Root.Dir("prog/TemplateXLS") + "/Naroky_Zjed.xlsx");
    Q = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
        &Broker(), S->Drawing, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
    MainPom().SetwQyd(Q);
    Q->SeznamNeceho(3);
    TFPozUprXls* w = DocumentsWindow(13);
    ASSERT_NE(w, nullptr);
    std::vector<TGdalParcel> listed = Lv(226);
    const int32_t found = std::accumulate(listed.begin(), listed.end(), 0,
                                          [](int32_t s, const TGdalParcel& p) { return s + p.Vymera; });
    listed.push_back({2, 45, 0, 0, 0});
    listed.push_back({2, 46, 1, 0, 0});
    std::string csv;
    for (const TGdalParcel& p : listed)
        csv += p.Csv();
    Dialogs.OpenNames.push_back(Root.Write("resene.csv", csv));
    w->SpeedButton2->click();
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "V SPI nenalezeno:\r2 45/0/0\r2 46/1/0");
    EXPECT_EQ(w->Xls().VymeraSPI, found);
    EXPECT_EQ(w->Xls().PaResene->Count(), 45) << "the list stays loaded";
}

// The committee files: six rows written in the legacy code page and read back into the grid; a file with
// a UTF-8 byte-order mark.
TEST_F(PozuXlsFRegisterTest, CommitteeFilesKeepTheGridsRows) {
    const TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    struct TCodecBack {
        ~TCodecBack() { platform::SetAnsiCodec(nullptr); }
    } back;
    Q = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
        &Broker(), S->Drawing, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
    MainPom().SetwQyd(Q);
    Q->SoupisNemovitosti(1);
    TFPozUprXls& w = *ShellWindows().Find<TFPozUprXls>(TWinClass::TFPozUprXls);
    SetKomise(w, {"Jiří Čech", "Řehoř Malý", "C", "D", "E", "F"});
    const std::string file = Root.Path + "/komise.kom";
    Dialogs.SaveNames.push_back(file);
    w.TBUlozClick();
    EXPECT_EQ(ReadTestFile(file), "P\xF8"
                                  "edseda=Ji\xF8\xED \xC8"
                                  "ech\r\n\xC8"
                                  "len=\xD8"
                                  "eho\xF8 Mal\xFD\r\n"
                                  "\xC8"
                                  "len=C\r\n\xC8"
                                  "len=D\r\n\xC8"
                                  "len=E\r\n\xC8"
                                  "len=F\r\n");
    SetKomise(w, {"X"});
    Dialogs.OpenNames.push_back(file);
    w.TBNactiClick();
    ASSERT_EQ(w.ValEdKomise->rowCount(), 6);
    EXPECT_EQ(w.ValEdKomise->item(1, 1)->text().toStdString(), "Řehoř Malý");
    EXPECT_EQ(w.ValEdKomise->item(5, 0)->text().toStdString(), "Člen");

    Dialogs.OpenNames.push_back(Root.Write("bom.kom", "\xEF\xBB\xBFPředseda=Šárka Ďuríková\nČlen=Žofie\n"));
    w.TBNactiClick();
    ASSERT_EQ(w.ValEdKomise->rowCount(), 2);
    EXPECT_EQ(w.ValEdKomise->item(0, 1)->text().toStdString(), "Šárka Ďuríková");
    EXPECT_EQ(w.ValEdKomise->item(1, 1)->text().toStdString(), "Žofie");
}

// The listed parcels: a parcel under a building of another LV brings the building's record on that LV; a
// parcel the database lacks and one without a drawing element (unless all listed are taken) are the ones
// not found; the found are marked.
TEST_F(PozuXlsFRegisterTest, TheListedParcelsAreSelectedWithTheBuildingsOfOtherLvs) {
    std::vector<TGdalParcel> chosen = Lv(226);
    chosen.push_back({1, 121, 0, 0, 0});
    chosen.push_back({2, 45, 0, 0, 0}); // not in the database
    TFPozUprXls& w = Open(S->Drawing, Root.Path + "/soupis.xlsx");
    Select(chosen);
    THlParCis_N& list = Selection().HlParCisN();
    THlParCisRec_2* without = nullptr; // a parcel of LV 226 without its element
    for (int32_t i = 0; i < list.Count() && !without; ++i)
        if (auto* r = static_cast<THlParCisRec_2*>(list.GetRecPtr(i)); r->ciV.SK12 == 2 && r->ciV.PC != 45)
            without = r;
    ASSERT_NE(without, nullptr);
    without->ElInd1 = 0;
    const auto notFound = [&w] {
        std::vector<int32_t> pc;
        for (int32_t i = 0; i < w.Xls().NenalPC->Count(); ++i)
            pc.push_back(int32_t(static_cast<const TParCisVFKA*>(w.Xls().NenalPC->GetRecPtr(i))->PC));
        std::sort(pc.begin(), pc.end());
        return pc;
    };
    for (const bool all : {false, true}) {
        int32_t count = -1;
        bool second = false;
        ASSERT_TRUE(w.Xls().SelectListedParcels(list, count, all, second)) << all;
        EXPECT_EQ(count, all ? 44 : 43);
        EXPECT_TRUE(second);
        const std::vector<TMemParQydRec>& t = w.Xls().MemParQyd;
        ASSERT_EQ(t.size(), size_t(count) + 1) << "and the building's record";
        const auto building =
            std::find_if(t.begin(), t.end(), [](const TMemParQydRec& r) { return r.BudLV < 0; });
        ASSERT_NE(building, t.end());
        EXPECT_EQ(int32_t(building->ccV.PC), 121);
        EXPECT_EQ(int32_t(building->LV), 138);
        EXPECT_EQ(int32_t(building->BudLV), -324);
        EXPECT_EQ(building - 1 >= t.begin() ? (building - 1)->LV : 0, 324) << "after the parcel's own";
        EXPECT_EQ(w.Xls().KULIST, std::vector<int32_t>{693936});
        std::vector<int32_t> expected{45};
        if (!all)
            expected.insert(expected.begin() + (without->ciV.PC < 45 ? 0 : 1), int32_t(without->ciV.PC));
        EXPECT_EQ(notFound(), expected) << all;
        EXPECT_EQ(int32_t(without->FStav), all ? 1 : 0);
    }
    // Listed once more with its element: that copy is taken.
    THlParCisRec_2 again = *without;
    again.ElInd1 = 7;
    list.AppendRecord(&again);
    list.Post();
    {
        int32_t count = -1;
        bool second = false;
        ASSERT_TRUE(w.Xls().SelectListedParcels(list, count, false, second));
        EXPECT_EQ(count, 44);
        EXPECT_EQ(notFound(), std::vector<int32_t>{45});
    }
    list.Clear();
    int32_t count = -1;
    bool second = true;
    EXPECT_FALSE(w.Xls().SelectListedParcels(list, count, false, second));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(second);
    EXPECT_TRUE(w.Xls().MemParQyd.empty());
}

// ---- The parcel lists over the same sample

class PozuXlsFListTest : public PozuXlsFRegisterTest {
protected:
    // The list window of the kind over the sample's drawing, its output file chosen, the parcels selected;
    // its Start pressed. The workbook read back.
    TWorkbook Run(int32_t kind, const std::vector<TGdalParcel>& parcels, const std::string& drawing = {},
                  const std::function<void(THlParCis_N&)>& adjust = {}) {
        const std::string file = drawing.empty() ? S->Drawing : drawing;
        if (file != Opened) { // a drawing is opened for edit once
            Q = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
                &Broker(), file, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
            MainPom().SetwQyd(Q);
            Opened = file;
        }
        Q->SeznamNeceho(kind - 10);
        TFPozUprXls* w = DocumentsWindow(kind);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        const std::string out = OutFolder + "/list" + std::to_string(kind) + ".xlsx";
        Dialogs.SaveNames.push_back(out);
        w->SpeedButton1Click();
        Select(parcels);
        if (adjust)
            adjust(Selection().HlParCisN());
        w->ChkBxAdresy->setChecked(Adresy);
        EXPECT_TRUE(w->BtnUloz11->isEnabled());
        if (BeforeStart)
            BeforeStart();
        const QPointer<TFPozUprXls> window(w); // a drawing closed during the run takes the window along
        w->BtnUloz11->click();
        Drain();
        EXPECT_TRUE(!window || !window->isVisible()) << "the list closes its window";
        Out = out;
        return std::filesystem::exists(out) ? ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", out) : TWorkbook{};
    }
    std::string Out;
    std::string OutFolder = Root.Path;
    bool Adresy = false; // "Adresy dopis" ticked
    std::function<void()> BeforeStart;
    std::string Opened; // the drawing under edit
    // The program's template of the name without the macro cell of that text.
    void WithoutMacro(const char* name, const std::string& macro) {
        const std::string file = Root.Path + "/prog/TemplateXLS/" + name + ".xlsx";
        platform::TXlsxBook b;
        b.Open(file);
        const platform::TXlsxRange u = b.UsedRange(1);
        for (int32_t r = u.Row; r < u.Row + u.Rows; ++r)
            for (int32_t c = u.Col; c < u.Col + u.Cols; ++c)
                if (b.CellText(1, r, c) == macro)
                    b.SetText(1, r, c, "");
        b.Save(file);
    }
    // The parcel rows: numbering kind (in the column) and source text (the next) as the list writes them.
    static std::vector<TRow> ParcelRows(const std::vector<TRow>& rows, char col = 'B') {
        std::vector<TRow> r;
        for (const TRow& row : rows)
            if ((row[col] == "1" || row[col] == "2") && row[char(col + 1)].size() == 2)
                r.push_back(row);
        return r;
    }
};

TEST_F(PozuXlsFListTest, TheListByNumberHoldsTheListedParcelsInTheDatabasesOrder) {
    const std::vector<TGdalParcel> lv226 = Lv(226);
    std::vector<TGdalParcel> twice = lv226;
    twice.push_back(lv226.front()); // listed twice, one row
    const TWorkbook b = Run(17, twice);
    EXPECT_EQ(b.Sheets, std::vector<std::string>{"693936"});
    const std::vector<TRow> rows = ParcelRows(b.Of("693936"));
    ASSERT_EQ(rows.size(), 43u);
    std::vector<std::string> texts;
    int32_t area = 0;
    std::tuple<int, int, int> last{0, 0, 0};
    for (const TRow& r : rows) {
        texts.push_back(r['D'] + (r['F'].empty() ? "" : "/" + r['F']));
        area += std::stoi(r['I']);
        const std::tuple<int, int, int> at{std::stoi(r['B']), std::stoi(r['D']),
                                           r['F'].empty() ? 0 : std::stoi(r['F'])};
        EXPECT_LE(last, at) << "by numbering kind, number and sub-number";
        last = at;
        EXPECT_EQ(r['K'], "226");
        EXPECT_EQ(r['E'], r['F'].empty() ? "" : "/");
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, SortedTexts(lv226));
    EXPECT_EQ(area, 172633);
    // Five header rows and two heading rows, then a row a parcel; the print area one column and row beyond.
    EXPECT_EQ(b.PrintAreas.at("693936"), "'693936'!$B$1:$L$52");
    EXPECT_EQ(b.Of("693936").front()['H'], "řazeno dle p.č.");
}

TEST_F(PozuXlsFListTest, ATemplateWithoutTheSpacerWritesNone) {
    WithoutMacro("Ochrana", "!$_0_H_MEZERA");
    const TWorkbook b = Run(19, Lv(226));
    // Five header rows without the three spacers, two heading rows, a row a protection.
    EXPECT_EQ(b.PrintAreas.at("693936"),
              "'693936'!$B$1:$L$" + std::to_string(7 + ParcelRows(b.Of("693936")).size() + 2));
}

TEST_F(PozuXlsFListTest, ATemplateWithoutTheOrderTextGetsNone) {
    WithoutMacro("DotceneN", "!$RAZENO_H");
    EXPECT_EQ(Run(17, Lv(226)).Of("693936").front()['H'], "");
}

// A row per protection of a parcel (RZO), with the protection's code and name from its code list (ZPOCHN).
TEST_F(PozuXlsFListTest, TheProtectionListHasARowPerProtection) {
    const std::string out = RunTool("ogrinfo -ro -q '" + S->Vfk +
                                    "' -dialect SQLite -sql \"SELECT p.DRUH_CISLOVANI_PAR AS SK, "
                                    "p.KMENOVE_CISLO_PAR AS PC, p.PODDELENI_CISLA_PAR AS POD, z.KOD AS KOD, "
                                    "z.NAZEV AS NAZEV FROM RZO r JOIN PAR p ON r.PAR_ID = p.ID JOIN TEL t ON "
                                    "p.TEL_ID = t.ID JOIN ZPOCHN z ON r.ZPOCHR_KOD = z.KOD WHERE "
                                    "t.CISLO_TEL = 226\" 2>/dev/null");
    // (numbering kind, parcel number, code, name) per protection, as GDAL lists them and as the sheet holds them.
    std::vector<std::string> gdal;
    std::map<std::string, std::string> f;
    const auto take = [&] {
        if (!f.empty())
            gdal.push_back(f["SK"] + " " + f["PC"] + (f["POD"] == "(null)" ? "" : "/" + f["POD"]) + " | " +
                           f["KOD"] + " | " + f["NAZEV"]);
        f.clear();
    };
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("OGRFeature", 0) == 0)
            take();
        else if (const size_t eq = line.find(" = "); eq != std::string::npos && line.size() > 2)
            f[line.substr(2, line.find(' ', 2) - 2)] = line.substr(eq + 3);
    }
    take();
    ASSERT_FALSE(gdal.empty());
    const TWorkbook b = Run(19, Lv(226));
    const std::vector<TRow> rows = ParcelRows(b.Of("693936"));
    std::vector<std::string> written;
    for (const TRow& r : rows)
        written.push_back(r['B'] + " " + r['D'] + (r['F'].empty() ? "" : "/" + r['F']) + " | " + r['J'] + " | " +
                          r['K']);
    std::sort(gdal.begin(), gdal.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, gdal);
    // Five header rows with three spacers, two heading rows, then a row a protection.
    EXPECT_EQ(b.PrintAreas.at("693936"), "'693936'!$B$1:$L$" + std::to_string(10 + gdal.size() + 2));
}

TEST_F(PozuXlsFListTest, AreasGetASheetEachAndNoListedParcelNoFile) {
    // The building parcels of LV 226 lie in territory 600001 of the database's copy, and are listed so: that
    // sheet comes first.
    const TWorkbook b = Run(18, Lv(226), S->Drawing2, [](THlParCis_N& list) {
        for (int32_t i = 0; i < list.Count(); ++i)
            if (auto* r = static_cast<THlParCisRec_2*>(list.GetRecPtr(i)); r->ciV.SK12 == 1)
                r->ciV.KU = 600001;
    });
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"600001", "693936"}));
    EXPECT_EQ(ParcelRows(b.Of("600001")).size(), 2u);
    EXPECT_EQ(ParcelRows(b.Of("693936")).size(), 41u);
    EXPECT_EQ(b.PrintAreas.count("600001"), 0u) << "the last sheet alone has a print area";
    EXPECT_EQ(b.PrintAreas.count("693936"), 1u);

    const TWorkbook none = Run(20, {{2, 45, 0, 0, 0}});
    EXPECT_TRUE(none.Sheets.empty());
    EXPECT_FALSE(std::filesystem::exists(Out)) << "no listed parcel, no file";
    EXPECT_TRUE(Dialogs.Shown.empty() || Dialogs.Shown.back() == "Výstupní soubor XLS") << "and no message";
}

// The restrictions: a row per legal relation that burdens a listed parcel or an owner of its LV, of the right
// types kept, as GDAL finds them in the sample.
TEST_F(PozuXlsFListTest, TheRestrictionListHasARowPerRelationOfTheKeptKinds) {
    const auto gdalRows = [this](const std::string& joins) {
        const std::string out = RunTool("ogrinfo -ro -q '" + S->Vfk +
                                        "' -dialect SQLite -sql \"SELECT DISTINCT p.ID AS PID, j.TYPRAV_KOD, "
                                        "j.POPIS_PRAVNIHO_VZTAHU, j.DATUM_VZNIKU FROM PAR p "
                                        "JOIN TEL t ON p.TEL_ID = t.ID " +
                                        joins +
                                        " JOIN TYPRAV y ON j.TYPRAV_KOD = y.KOD WHERE t.CISLO_TEL = 226 AND "
                                        "y.TPR_KOD NOT IN (20, 21, 25, 26, "
                                        "37, 38)\" 2>/dev/null");
        size_t n = 0;
        for (size_t at = out.find("PID ("); at != std::string::npos; at = out.find("PID (", at + 1))
            ++n;
        return n;
    };
    const size_t gdal = gdalRows("JOIN JPV j ON j.PAR_ID_K = p.ID") +
                        gdalRows("JOIN VLA v ON v.TEL_ID = p.TEL_ID JOIN JPV j ON j.OPSUB_ID_K = v.OPSUB_ID");
    ASSERT_GT(gdal, 0u);
    TQtTextMeasurer measurer;
    SetTextMeasurer(&measurer);
    const std::vector<TRow> rows = ParcelRows(Run(14, Lv(226)).Of("693936"), 'C');
    SetTextMeasurer(nullptr);
    EXPECT_EQ(rows.size(), gdal);
    for (const TRow& r : rows) {
        EXPECT_EQ(r['K'], "226");
        EXPECT_FALSE(r['M'].empty()) << "the right type's name";
        ASSERT_FALSE(r['I'].empty());
        EXPECT_EQ(r['J'], DmLyx().DruPoz_Zkr(std::stoi(r['I']))) << "the code list's abbreviation";
    }
    // The rows are fitted to their texts: the parcel row's wrapped restriction name takes lines, a header
    // row's single line keeps the standard height.
    const std::string heights =
        RunTool("/usr/bin/python3 -c \"import openpyxl\nws = openpyxl.load_workbook('" + Out +
                "')['693936']\nfor r in range(1, ws.max_row + 1):\n"
                "    if ws.cell(r, 2).value == 'Okres:' or ws.cell(r, 13).value == '" +
                rows.front()['M'] + "':\n        print(ws.row_dimensions[r].height or 15)\n\"");
    std::istringstream in(heights);
    double header = 0, parcel = 0;
    ASSERT_TRUE(in >> header >> parcel) << heights;
    EXPECT_EQ(header, 15);
    EXPECT_GT(parcel, 2 * header) << "\"" << rows.front()['M'] << "\" in a column of 11 characters";
}

// A list whose workbook cannot be saved tells it, and the program goes on.
TEST_F(PozuXlsFListTest, AListThatCannotBeSavedTellsIt) {
    OutFolder = Root.Path + "/chybi";
    const TWorkbook b = Run(17, Lv(226));
    EXPECT_TRUE(b.Sheets.empty());
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_NE(Dialogs.Shown.back().find("chybi"), std::string::npos) << Dialogs.Shown.back();
}

// ---- The owner registers over the owners' copy of the sample

// The title deeds of each owner of the LVs' title deeds as GDAL's VLA lists them, the partners of a joint
// property of spouses in its place: one text each ("138,324" with prefix "" and separator ","), sorted.
std::vector<std::string> GdalOwnerLvs(const std::string& vfk, const std::string& lvs,
                                      const std::string& prefix, const char* sep) {
    const std::string from =
        " FROM VLA v JOIN TEL t ON v.TEL_ID = t.ID JOIN OPSUB o ON o.ID = v.OPSUB_ID WHERE "
        "t.CISLO_TEL IN (" +
        lvs + ")";
    const std::string out = RunTool("ogrinfo -ro -q '" + vfk +
                                    "' -dialect SQLite -sql \"SELECT o.ID AS S, "
                                    "t.CISLO_TEL AS LV" +
                                    from +
                                    " AND o.OPSUB_TYPE <> 'BSM' UNION SELECT "
                                    "o.ID_JE_1_PARTNER_BSM, t.CISLO_TEL" +
                                    from +
                                    " AND o.OPSUB_TYPE = 'BSM' UNION "
                                    "SELECT o.ID_JE_2_PARTNER_BSM, t.CISLO_TEL" +
                                    from + " AND o.OPSUB_TYPE = 'BSM'\" 2>/dev/null");
    std::map<std::string, std::set<int32_t>> bySubject;
    std::istringstream in(out);
    std::string subject;
    for (std::string line; std::getline(in, line);) {
        if (const size_t at = line.find("S (String) = "); at != std::string::npos)
            subject = line.substr(at + 13);
        else if (const size_t lv = line.find("LV (Integer) = "); lv != std::string::npos)
            bySubject[subject].insert(std::stoi(line.substr(lv + 15)));
    }
    std::vector<std::string> texts;
    for (const auto& [_, set] : bySubject) {
        std::string t;
        for (int32_t lv : set)
            t += (t.empty() ? "" : sep) + prefix + std::to_string(lv);
        texts.push_back(t);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

class PozuXlsFOwnerTest : public PozuXlsFListTest {
protected:
    // The parcels of the LVs.
    std::vector<TGdalParcel> Of(std::initializer_list<int32_t> lvs) {
        std::vector<TGdalParcel> parcels;
        for (int32_t lv : lvs)
            for (const TGdalParcel& p : Lv(lv))
                parcels.push_back(p);
        return parcels;
    }
    // The owner rows of the main sheet: those after the heading row "LV".
    static std::vector<TRow> OwnerRows(const std::vector<TRow>& rows) {
        std::vector<TRow> owners;
        bool in = false;
        for (const TRow& r : rows) {
            if (in)
                owners.push_back(r);
            in = in || r['B'] == "LV";
        }
        return owners;
    }
    static std::vector<std::string> Column(const std::vector<TRow>& rows, char col) {
        std::vector<std::string> texts;
        for (const TRow& r : rows)
            texts.push_back(r[col]);
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

// Per territory: a row per owner with the LVs GDAL gives it (the partners of a joint property in its place,
// an owner on two LVs once), two owners named alike but distinct twice, the state never; the owner list and
// the letter addresses with their salutations beside.
TEST_F(PozuXlsFOwnerTest, TheRegisterListsEveryOwnerOnceWithItsLvs) {
    Adresy = true;
    const TWorkbook b = Run(12, Of({31, 138, 324, 226}), S->Drawing3);
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"693936", "693936_ob", "693936_adr"}));
    const std::vector<TRow> owners = OwnerRows(b.Of("693936"));
    EXPECT_EQ(Column(owners, 'B'), GdalOwnerLvs(S->Vfk, "31, 138, 324", "", ","));
    EXPECT_EQ(std::count_if(owners.begin(), owners.end(), [](const TRow& r) { return r['B'] == "138,324"; }),
              2)
        << "the partners of the joint property on both LVs";
    std::vector<std::string> lv31;
    for (const TRow& r : owners)
        if (r['B'] == "31")
            lv31.push_back(r['C'] + "|" + r['E']);
    std::sort(lv31.begin(), lv31.end());
    ASSERT_EQ(lv31.size(), 3u);
    EXPECT_TRUE(lv31[0].starts_with("Stejný") && lv31[1].starts_with("Stejný")) << lv31[0] << " " << lv31[1];
    EXPECT_EQ(lv31[0].substr(lv31[0].find('|')), "|781012/1234");
    EXPECT_EQ(lv31[1].substr(lv31[1].find('|')), "|785612/1234");
    EXPECT_EQ(lv31[2].substr(lv31[2].find('|')), "|25596641");
    for (const TRow& r : b.Rows)
        for (const std::string& c : r.C)
            EXPECT_EQ(c.find("REPUBLIKA"), std::string::npos) << r.Sheet << " " << r.Row;
    // The owner list: a heading, then the owners with their LVs and parcels.
    const std::vector<TRow> list = b.Of("693936_ob");
    ASSERT_EQ(list.size(), owners.size() + 1);
    EXPECT_EQ(list[0]['B'], "ULICE");
    EXPECT_EQ(Column({list.begin() + 1, list.end()}, 'G'), Column(owners, 'B'));
    for (const TRow& r : list)
        EXPECT_TRUE(r['G'] != "138,324" || r['H'].find("102/1") != std::string::npos) << r['H'];
    // The letter addresses: a heading, then a row per owner with its salutation.
    const std::vector<TRow> adr = b.Of("693936_adr");
    ASSERT_EQ(adr.size(), owners.size() + 1);
    std::map<std::string, std::string> salutation; // by name, the owners of LV 31
    for (const TRow& r : adr)
        if (r['C'].starts_with("Stejný") || r['B'] == "Pan" || r['B'] == "Paní")
            salutation[r['B']] = r['C'];
    EXPECT_EQ(salutation.size(), 2u);
    EXPECT_EQ(salutation.count("Pan") + salutation.count("Paní"), 2u);
    EXPECT_EQ(
        std::count_if(adr.begin(), adr.end(), [](const TRow& r) { return r['H'].starts_with("693936"); }),
        std::ptrdiff_t(owners.size()));
    // The print area: the address template's columns, a row beyond the last.
    EXPECT_EQ(b.PrintAreas.at("693936"), "'693936'!$B$1:$I$" + std::to_string(7 + owners.size() + 1));
}

// Undivided: the LVs of an owner as territory_LV separated by a blank, the sheets of all territories.
TEST_F(PozuXlsFOwnerTest, TheUndividedRegisterNamesTheLvsWithTheirTerritory) {
    Adresy = true;
    const TWorkbook b = Run(21, Of({31, 138, 324}), S->Drawing3);
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"Vlastst",
                                                  "Vlastst_\xD0\xBE"
                                                  "b",
                                                  "Vlastst_adr"}));
    const std::vector<TRow> owners = OwnerRows(b.Of("Vlastst"));
    EXPECT_EQ(Column(owners, 'B'), GdalOwnerLvs(S->Vfk, "31, 138, 324", "693936_", " "));
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(),
                            [](const TRow& r) { return r['B'] == "693936_138 693936_324"; }));
    EXPECT_EQ(b.Of("Vlastst").at(4)['D'], "") << "no territory's name";
}

// Parcel 121 of LV 324 carries a building of LV 138: the owners of both come, with the parcel alone.
TEST_F(PozuXlsFOwnerTest, ABuildingOnAnotherLvBringsItsOwners) {
    const TWorkbook b = Run(12, {{1, 121, 0, 0, 0}}, S->Drawing3);
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"693936", "693936_ob"}));
    const std::vector<TRow> owners = OwnerRows(b.Of("693936"));
    EXPECT_EQ(Column(owners, 'B'), GdalOwnerLvs(S->Vfk, "138, 324", "", ","));
    const std::vector<TRow> list = b.Of("693936_ob");
    ASSERT_EQ(list.size(), owners.size() + 1);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_EQ(list[i]['H'], "121") << "the parcel alone";
}

// With no owner but the state the register per territory still writes its file; the undivided one none.
TEST_F(PozuXlsFOwnerTest, NoOwnerWritesTheFileOnlyPerTerritory) {
    Run(12, Lv(226), S->Drawing3);
    EXPECT_TRUE(std::filesystem::exists(Out));
    Run(21, Lv(226), S->Drawing3);
    EXPECT_FALSE(std::filesystem::exists(Out));
}

// A register run again by its window once the drawing has no parcel selection writes none of the parcels
// of the run before: the file holds no owner.
TEST_F(PozuXlsFOwnerTest, ARunWithoutASelectionWritesNoParcelsOfTheRunBefore) {
    ASSERT_FALSE(OwnerRows(Run(12, Lv(31), S->Drawing3).Of("693936")).empty());
    TPozUprXls* x = nullptr; // the run's window, closed and kept until the next list
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TFPozUprXls*>(w); d && d->Xls().FXlsTyp == 12)
            x = &d->Xls();
    ASSERT_NE(x, nullptr);
    Q->FVybParCis.reset();
    const std::string again = Root.Path + "/znovu.xlsx";
    x->OwnerRegister(again, false);
    ASSERT_TRUE(std::filesystem::exists(again)) << "per territory the file is written with no owner";
    const TWorkbook b = ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", again);
    ASSERT_FALSE(b.Sheets.empty());
    for (const std::string& sheet : b.Sheets)
        EXPECT_EQ(OwnerRows(b.Of(sheet)).size(), 0u) << sheet;
}

// While a register runs the user may act (its progress lets the events through): the window's controls
// are disabled, a close waits for the end of the run, another list window leaves it alone, and the register
// goes to the file chosen before.
TEST_F(PozuXlsFOwnerTest, TheWindowWaitsForItsRunningRegister) {
    bool acted = false, disabled = false, stillShown = false;
    QPointer<TFPozUprXls> window;
    // The program's pump: Qt's events as well.
    platform::EventLoop().Pump = [] { QCoreApplication::processEvents(); };
    struct TUnbind {
        ~TUnbind() { platform::EventLoop().Pump = nullptr; }
    } unbind;
    BeforeStart = [&] {
        QTimer::singleShot(0, [&] {
            TFPozUprXls* w = DocumentsWindow(12);
            if (!w)
                return;
            acted = true;
            window = w;
            disabled = !w->isEnabled();
            w->SpeedButton1->click(); // disabled: no save dialog, the output stays
            w->close();
            stillShown = w->isVisible();
            Q->SeznamNeceho(9); // frees the list windows that are closed
            // The drawing closed from the main window: it is freed once the run has ended.
            MainPom().SetwQyd(nullptr);
            Broker().DelGDS(Q, true);
            Q = nullptr;
        });
    };
    const TWorkbook b = Run(12, Lv(31), S->Drawing3);
    EXPECT_TRUE(acted) << "the run let the events through";
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(stillShown) << "the close waited";
    EXPECT_EQ(DocumentsWindow(12), nullptr) << "the window closed after the run";
    EXPECT_FALSE(window.isNull()) << "the drawing is freed only once the click's handler has returned";
    QCoreApplication::processEvents(); // the shell's jobs after its frames
    EXPECT_TRUE(window.isNull()) << "the window went with its drawing";
    EXPECT_EQ(Column(OwnerRows(b.Of("693936")), 'B'), (std::vector<std::string>{"31", "31", "31"}));
}

// The batch: a register per chosen list file in the chosen folder, the window closed after.
TEST_F(PozuXlsFOwnerTest, TheBatchWritesARegisterPerListFile) {
    const auto csv = [this](const char* name, const std::vector<TGdalParcel>& parcels) {
        std::string text;
        for (const TGdalParcel& p : parcels)
            text += p.Csv();
        return Root.Write(name, text);
    };
    TOpenChoice chosen; // the window asks for the list files as it opens; x.csv has no parcel
    chosen.Files = {csv("a.csv", Lv(31)), Root.Write("x.csv", "nic\r\n"), csv("b.csv", {{1, 121, 0, 0, 0}})};
    Dialogs.OpenChoices.push_back(chosen);
    Q = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
        &Broker(), S->Drawing3, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
    MainPom().SetwQyd(Q);
    Q->SeznamNeceho(6);
    TFPozUprXls* w = DocumentsWindow(16);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LstBoxRejst->count(), 3);
    std::vector<std::string> protocol;
    MainPom().DoAddPrn = [&protocol](bool, const std::string& s) { protocol.push_back(s); };
    const std::string folder = Root.Dir("davka");
    Dialogs.Folders.push_back(folder);
    w->JvDirEdClick();
    ASSERT_TRUE(w->BtnUloz16->isEnabled());
    w->BtnUloz16->click();
    Drain();
    EXPECT_FALSE(w->isVisible());
    const TWorkbook a = ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", folder + "/RV_a.xlsx");
    EXPECT_EQ(Column(OwnerRows(a.Of("693936")), 'B'), (std::vector<std::string>{"31", "31", "31"}));
    const TWorkbook b = ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", folder + "/RV_b.xlsx");
    EXPECT_EQ(Column(OwnerRows(b.Of("693936")), 'B'), GdalOwnerLvs(S->Vfk, "138, 324", "", ","));
    MainPom().DoAddPrn = nullptr;
    EXPECT_FALSE(std::filesystem::exists(folder + "/RV_x.xlsx")) << "a list that cannot be read";
    EXPECT_EQ(protocol, std::vector<std::string>{"Chybný seznam parcel " + Root.Path + "/x.csv"});
}

} // namespace
} // namespace tarvo::test
