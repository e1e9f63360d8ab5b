// The plan window headless over a drawing of two boundary squares with their parcel centroids, without a
// database: the start page's map kinds, the candidates and their checks, the map pick, the old and new
// state with the parts, and the area computation.
#include "geomplan/qt/TvorGP1.h"
#include "geomplan/qt/GpIdentPK.h"

#include "display/DGBroker.h"        // TEventRec
#include "display/DGBroker_Blizke.h" // TBlizkeGds
#include "display/DgContext.h"       // Disp
#include "store/DWorkObj_CentrIdx.h"
#include "display/DgElem.h"             // GDM_FENCESET, GDM_FENCECHANGED
#include "display/DisplayMsg.h"         // GDM_POINTAT
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/DBgrType.h"
#include "geomplan/qt/GpTexty.h"
#include "geomplan/qt/TvorGP1Vykaz.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/qtprint/QtPrinter.h"
#include "cadastre/register/LyxDm.h" // TLyxMenuItem
#include "geomplan/UGpDataObj.h"
#include "platform/AnsiCodec.h"
#include "platform/Sound.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT, GDM_REDRAWALL
#include "geomplan/tests/GpDrawingTest.h"
#include "shell/ShellDialogs.h" // TFileDialogSpec
#include "workdrawing/tests/RenderFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QSpinBox>
#include <QTest>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

class TvorGP1Test : public GpDrawingTest {
protected:
    void SetUp() override {
        GpDrawingTest::SetUp();
        Open(PlanFile("K.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice", 1, 0x0001)}), ss_qyd2).reset();
        G = Open(PlanFile("K.QYD2"), otEdit, {}, ss_qyd2);
        G->SetAKatuze_Kod(693936);
        WorkGdsPorts().NewGpData = &NewUGpData;
        platform::SetBeepHandler([this] { ++Beeps; });
        for (const auto& [x0, pc] : {std::pair{0.0, 15}, {20.0, 16}}) {
            AddSquare(*G->Repos(), {x0, 0}, 10, 1);
            AddCentroid(*G->Repos(), MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {x0 + 5, 5});
        }
        W = std::make_unique<TFTvorGP1>();
        W->Message = [this](const std::string& t) { Shown.push_back(t); };
        W->SetGDS(G.get());
    }
    void TearDown() override {
        W.reset();
        platform::SetBeepHandler(nullptr);
        GpDrawingTest::TearDown();
    }
    TUGpDataObj& Data() { return *dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get()); }
    // The list of affected parcels of area 693936, record 123, written with parcel 16 checked; its name.
    std::string Seznam16() {
        G->Repos()->Hdr0.KATUZE_KOD = 693936;
        G->Repos()->Hdr0.SkcM.Zpmz = 123;
        W->SetGDS(G.get());
        W->BtnTyp[1]->click();
        W->BtnDalsi->click();
        W->CheckListKN->item(1)->setCheckState(Qt::Checked);
        W->BtnVybraneCsv->click();
        return PlanFile("GP69393600123.CSV");
    }
    // The graphic map's plan of both parcels ("Připoj vše") walked to its tables page.
    void NaTabulky() {
        W->BtnTyp[1]->click();
        W->BtnDalsi->click();
        W->CheckListKN->actions()[0]->trigger();
        W->BtnDalsi->click();
    }
    bool Seen(QWidget* w) const { return !w->isHidden(); }
    std::vector<Qt::CheckState> Checks() const {
        std::vector<Qt::CheckState> v;
        for (int i = 0; i < W->CheckListKN->count(); ++i)
            v.push_back(W->CheckListKN->item(i)->checkState());
        return v;
    }
    void Pick(const TDPoint& p) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evP = p;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    }

    std::unique_ptr<TFTvorGP1> W;
    std::vector<std::string> Shown;
    int32_t Beeps = 0;
};

TEST_F(TvorGP1Test, ADrawingOfTheGraphicMapOffersItsKindsAndWaitsForOne) {
    EXPECT_EQ(W->windowTitle().toStdString(), "Plochování geometrického plánu KU=693936  ");
    EXPECT_FALSE(W->CBxTestMDB->isChecked()) << "a new plan tests no database";
    EXPECT_FALSE(W->BtnTyp[0]->isEnabled()) << "DKM is for drawings edited as VFK data";
    EXPECT_TRUE(W->BtnTyp[1]->isEnabled());
    EXPECT_TRUE(W->BtnTyp[2]->isEnabled());
    EXPECT_FALSE(W->BtnTyp[4]->isEnabled());
    EXPECT_TRUE(Seen(W->LabTypMapy));
    EXPECT_FALSE(Seen(W->BtnDalsi));
    EXPECT_FALSE(Seen(W->BtnZpet));
    EXPECT_FALSE(Seen(W->PanVolby));
    W->BtnTyp[1]->click();
    EXPECT_EQ(Data().FAgp->TypGP, 2);
    EXPECT_FALSE(Seen(W->LabTypMapy));
    EXPECT_TRUE(Seen(W->BtnDalsi));
    EXPECT_TRUE(Seen(W->cbxPKstav));
    EXPECT_TRUE(W->CBxBremena->isEnabled());
    EXPECT_FALSE(W->CBxBremena->isChecked());
}

TEST_F(TvorGP1Test, WithTheDatabaseTestOnTheCaptionNamesTheMissingDatabase) {
    Data().JeTestMdb = true;
    W->SetGDS(G.get());
    EXPECT_TRUE(W->CBxTestMDB->isChecked());
    EXPECT_EQ(W->windowTitle().toStdString(), "Plochování geometrického plánu KU=693936   - chybí MDB !!!");
    EXPECT_TRUE(W->CBxTestMDB->styleSheet().isEmpty());
    W->CBxTestMDB->setChecked(false);
    EXPECT_FALSE(Data().JeTestMdb);
    EXPECT_FALSE(W->CBxTestMDB->styleSheet().isEmpty()) << "red caption when off";
}

TEST_F(TvorGP1Test, AStoredKindTheDrawingDoesNotAllowIsCleared) {
    Data().FAgp->TypGP = 1;
    W->SetGDS(G.get());
    EXPECT_EQ(Data().FAgp->TypGP, 0);
    EXPECT_TRUE(Seen(W->LabTypMapy));
    Data().FAgp->TypGP = 3;
    W->SetGDS(G.get());
    EXPECT_TRUE(W->BtnTyp[2]->isChecked());
    EXPECT_TRUE(Seen(W->BtnDalsi));
}

TEST_F(TvorGP1Test, TheCheckedCandidatesGiveTheOldAndNewStateAndTheParts) {
    W->BtnTyp[1]->click();
    W->Show();
    W->BtnDalsi->click();
    ASSERT_EQ(W->Pages->currentIndex(), 1);
    ASSERT_EQ(W->CheckListKN->count(), 2);
    EXPECT_EQ(W->CheckListKN->item(0)->text().toStdString(), "    15.000");
    EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 0");
    W->CheckListKN->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 1");
    EXPECT_EQ(W->ListKNSel->item(0)->text().toStdString(), "    15.000");
    EXPECT_EQ(W->LabPlocha->text().toStdString(), "P=100.00 m2");
    const int32_t obj = W->CheckListKN->item(0)->data(Qt::UserRole).toInt();
    EXPECT_EQ(Data().PloKn->Rec(obj)->PloStat, 1);
    // A click in the second square selects its candidate without checking it.
    Pick({25, 5});
    EXPECT_EQ(W->CheckListKN->currentRow(), 1);
    EXPECT_EQ(W->CheckListKN->item(1)->checkState(), Qt::Unchecked);
    W->CheckListKN->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 2");

    W->BtnDalsi->click();
    ASSERT_EQ(W->Pages->currentIndex(), 2);
    EXPECT_TRUE(Shown.empty()) << Shown.front();
    EXPECT_EQ(W->LabOldKN->text().toStdString(), " Dosavadní stav KN=200 (200) m2");
    EXPECT_EQ(W->LabNovKN->text().toStdString(), " Nový stav KN=200 m2 (200)");
    EXPECT_EQ(W->LabDily->text().toStdString(), " Díly    200.00 m2 (200)");
    EXPECT_EQ(Data().dily.Count(), 2);
    ASSERT_EQ(W->ListChyby->count(), 2) << "without a database no old parcel has a title deed";
    EXPECT_EQ(W->ListChyby->item(0)->text().toStdString(), "15 - díl není na LV !!!");
    EXPECT_TRUE(Seen(W->BtnDalsi)) << "on to the statement";
    EXPECT_TRUE(Seen(W->BtnFunkce));
    // A map pick on the tables page changes nothing.
    Pick({5, 5});
    EXPECT_EQ(W->CheckListKN->currentRow(), 1);

    W->ActVypocet->trigger();
    EXPECT_TRUE(std::filesystem::exists(Path("plan/vypo0.txt")));
    EXPECT_TRUE(Shown.empty());
}

// "Vybrané do CSV" of the parcel page: the checked candidates into the list named by the area and record.
TEST_F(TvorGP1Test, TheCheckedCandidatesGoIntoTheAffectedParcelsList) {
    G->Repos()->Hdr0.KATUZE_KOD = 693936;
    G->Repos()->Hdr0.SkcM.Zpmz = 123;
    W->SetGDS(G.get());
    const std::string file = PlanFile("GP69393600123.CSV");
    EXPECT_EQ(W->BtnVybraneCsv->toolTip().toStdString(), file);
    W->BtnTyp[1]->click();
    W->Show();
    EXPECT_FALSE(Seen(W->BtnVybraneCsv)) << "the parcel page's";
    W->BtnDalsi->click();
    EXPECT_TRUE(Seen(W->BtnVybraneCsv));
    W->CheckListKN->item(1)->setCheckState(Qt::Checked);
    W->BtnVybraneCsv->click();
    EXPECT_EQ(TTestDir::Read(file), "693936;2;16;;;;\r\n");
}

TEST_F(TvorGP1Test, AListReadBackStartsThePlanAnewWithTheSameCandidatesChecked) {
    const std::string list = Seznam16();
    W->CheckListKN->item(1)->setCheckState(Qt::Unchecked);
    W->CheckListKN->item(0)->setCheckState(Qt::Checked);
    const std::string plan = Data().FileName();
    const std::string backup = std::filesystem::path(plan).replace_extension(".gpNold").string();
    std::ofstream(backup, std::ios::binary) << "an older backup";

    std::vector<std::string> asked;
    W->Otazka = [&](const std::string& title, const std::string& text) {
        asked.push_back(title + ": " + text);
        return false;
    };
    W->OtevriSoubor = [&](const TFileDialogSpec& spec) -> std::optional<std::string> {
        asked.push_back(spec.Title);
        return list;
    };
    W->BtnNactiCsv->click();
    EXPECT_EQ(
        asked,
        (std::vector<std::string>{
            "Varování: Načtení seznamu parcel z CSV  \rpřepíše stávající data GP !!!\rChcete pokračovat ?"}));
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked}))
        << "declined: nothing read";

    W->Otazka = [](const std::string&, const std::string&) { return true; };
    TUGpDataObj* before = &Data();
    // A file that is no list of parcels: the plan stays as it is.
    const std::string bad = PlanFile("bad.csv");
    std::ofstream(bad, std::ios::binary) << "neither;a;list\r\nof;parcels;here\r\n";
    W->OtevriSoubor = [&](const TFileDialogSpec&) -> std::optional<std::string> { return bad; };
    W->BtnNactiCsv->click();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Seznam parcel nelze načíst: " + bad}));
    EXPECT_EQ(&Data(), before) << "the plan kept";
    EXPECT_EQ(TTestDir::Read(backup), "an older backup");
    Shown.clear();

    // The plan as it was is what the backup holds afterwards.
    Data().SaveToFile();
    const std::string planBytes = TTestDir::Read(plan);
    W->OtevriSoubor = [&](const TFileDialogSpec& spec) -> std::optional<std::string> {
        EXPECT_EQ(spec.Title, "Seznam dotčených parcel");
        EXPECT_EQ(spec.Filter, "*.csv (*.csv *.CSV)");
        return list;
    };
    W->BtnNactiCsv->click();
    EXPECT_NE(&Data(), before) << "a new plan";
    EXPECT_EQ(Data().FAgp->TypGP, 2) << "of the same map kind";
    EXPECT_TRUE(W->CbxPlochy->isChecked());
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked})) << "the list's parcel 16";
    EXPECT_EQ(W->ListKNSel->count(), 1);
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(TTestDir::Read(backup), planBytes) << "the plan replaced the older backup";
    EXPECT_FALSE(std::filesystem::exists(plan)) << "the new plan is not written yet";
}

// A plan file that cannot be renamed keeps its plan, and the window's candidates are that plan's.
TEST_F(TvorGP1Test, APlanFileThatCannotBeRenamedKeepsThePlanAndItsCandidates) {
    const std::string list = Seznam16();
    const std::string plan = Data().FileName();
    // A folder in the backup's place, not empty: the rename fails whoever runs it.
    const std::string backup = std::filesystem::path(plan).replace_extension(".gpNold").string();
    std::filesystem::create_directories(backup + "/inside");
    W->Otazka = [](const std::string&, const std::string&) { return true; };
    W->OtevriSoubor = [&](const TFileDialogSpec&) -> std::optional<std::string> { return list; };
    W->BtnNactiCsv->click();
    ASSERT_EQ(Shown, (std::vector<std::string>{"Soubor nelze přejmenovat " + plan}));
    ASSERT_EQ(W->CheckListKN->count(), 2) << "the candidates of the plan taken up again";
    W->CheckListKN->item(0)->setCheckState(Qt::Checked);
    const int32_t obj = W->CheckListKN->item(0)->data(Qt::UserRole).toInt();
    ASSERT_LT(obj, Data().PloKn->Count()) << "an area of the plan taken up again";
    EXPECT_EQ(Data().PloKn->Rec(obj)->PloStat, 1) << "a check lands in the plan";
}

// The drawing or the plan gone while a dialog of the list is up: nothing happens.
TEST_F(TvorGP1Test, TheDrawingOrPlanGoneDuringTheListsDialogsEndsTheRead) {
    W->BtnTyp[1]->click();
    W->BtnDalsi->click();
    W->Otazka = [this](const std::string&, const std::string&) {
        W->SetGDS(nullptr);
        return true;
    };
    bool asked = false;
    W->OtevriSoubor = [&](const TFileDialogSpec&) -> std::optional<std::string> {
        asked = true;
        return PlanFile("none.csv");
    };
    W->BtnNactiCsv->click();
    EXPECT_FALSE(asked) << "no file dialog without the drawing";
    W->SetGDS(G.get());
    W->Otazka = [](const std::string&, const std::string&) { return true; };
    W->OtevriSoubor = [&](const TFileDialogSpec&) -> std::optional<std::string> {
        WorkGdsCtx().UGpData.reset();
        WorkGdsCtx().UGpDataGds = nullptr;
        return PlanFile("none.csv");
    };
    W->BtnNactiCsv->click();
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    EXPECT_FALSE(WorkGdsCtx().UGpData) << "no plan made anew";
}

// A printer that refuses: the message, shown once nothing of the plan is held, may see the plan go.
TEST_F(TvorGP1Test, APrinterThatRefusesIsReportedAndThePlanMayGoMeanwhile) {
    NaTabulky();
    W->BtnDalsi->click();
    auto q = std::make_unique<QPrinter>();
    q->setOutputFormat(QPrinter::PdfFormat);
    q->setOutputFileName(QString::fromStdString(PlanFile("no/such/folder/v.pdf")));
    platform::TQtPrinterDevice prn(std::move(q), 100);
    W->Tiskarna = [&prn] { return &prn; };
    W->ListyVykazu->setCurrentIndex(1);
    ASSERT_TRUE(W->BtnTisk->isEnabled());
    W->Message = [this](const std::string& t) {
        Shown.push_back(t);
        WorkGdsCtx().UGpData.reset();
        WorkGdsCtx().UGpDataGds = nullptr;
    };
    W->BtnTisk->click();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Tisk se nezdařil"}));
}

// A PDF printer whose file name is not given prints nothing and says nothing.
TEST_F(TvorGP1Test, APrintWhoseFileIsNotChosenSaysNothing) {
    NaTabulky();
    W->BtnDalsi->click();
    int asked = 0;
    const std::unique_ptr<platform::TQtPrinterDevice> prn = platform::PdfFilePrinterDevice(
        [&]() -> std::optional<std::string> { return ++asked, std::nullopt; }, 100);
    W->Tiskarna = [&prn] { return prn.get(); };
    W->ListyVykazu->setCurrentIndex(1);
    ASSERT_TRUE(W->BtnTisk->isEnabled());
    W->Message = [this](const std::string& t) { Shown.push_back(t); };
    W->BtnTisk->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
}

// A print started while another job holds the printer says it failed, asks for no file and keeps the preview.
TEST_F(TvorGP1Test, APrintWhileAnotherJobHoldsThePrinterSaysItFailed) {
    NaTabulky();
    W->BtnDalsi->click();
    int asked = 0;
    const std::string file = Path("held.pdf");
    const std::unique_ptr<platform::TQtPrinterDevice> prn = platform::PdfFilePrinterDevice(
        [&]() -> std::optional<std::string> { return ++asked, file; }, 100);
    const std::unique_ptr<platform::TPrintJob> held = prn->BeginJob("");
    ASSERT_TRUE(held);
    W->Tiskarna = [&prn] { return prn.get(); };
    W->ListyVykazu->setCurrentIndex(1);
    ASSERT_TRUE(W->BtnTisk->isEnabled());
    W->Message = [this](const std::string& t) { Shown.push_back(t); };
    W->BtnTisk->click();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Tisk se nezdařil"}));
    EXPECT_EQ(asked, 1) << "only the job holding it asked";
    EXPECT_EQ(W->ListyVykazu->currentIndex(), 1);
    held->Abort();
}

// No printer on the system: the print says so and the preview stays.
TEST_F(TvorGP1Test, WithoutAPrinterThePrintSaysSo) {
    NaTabulky();
    W->BtnDalsi->click();
    W->Tiskarna = [] { return nullptr; };
    W->ListyVykazu->setCurrentIndex(1);
    ASSERT_TRUE(W->BtnTisk->isEnabled());
    W->BtnTisk->click();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Tiskárna není definována"}));
    EXPECT_EQ(W->ListyVykazu->currentIndex(), 1);
}

// "Tisk ploch": each old and new KN parcel and each part with its area protocol, block by block.
TEST_F(TvorGP1Test, TheAreaProtocolListsTheParcelsAndPartsByState) {
    W->BtnTyp[1]->click();
    W->Show();
    W->BtnDalsi->click();
    W->CheckListKN->actions()[0]->trigger(); // "Připoj vše"
    W->BtnDalsi->click();
    ASSERT_TRUE(W->ActTiskPloch->isEnabled());
    W->ActTiskPloch->trigger();
    std::istringstream in(TTestDir::Read(PlanFile("K_gpl.txt")));
    std::vector<std::string> bloky, parcely;
    for (std::string line; std::getline(in, line);) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "CR LF";
        line.pop_back();
        line = platform::AnsiCodec().ToUtf8(line);
        if (line == "Starý stav KN" || line == "Nový stav KN" || line == "Starý stav PK" || line == "Díly")
            bloky.push_back(line);
        if (line.rfind("Parcela:", 0) == 0)
            parcely.push_back((bloky.empty() ? "" : bloky.back()) + " " + line);
    }
    EXPECT_EQ(bloky, (std::vector<std::string>{"Starý stav KN", "Nový stav KN", "Díly"}))
        << "no PK without it";
    // The parcel's display form (its number in a field of its own) after two blanks.
    const std::string c15 = "Parcela:         15       ", c16 = "Parcela:         16       ";
    EXPECT_EQ(parcely,
              (std::vector<std::string>{"Starý stav KN " + c15, "Starý stav KN " + c16, "Nový stav KN " + c15,
                                        "Nový stav KN " + c16, "Díly " + c15, "Díly " + c16}));
}

// "Do Gromy": the file beside the drawing in the ANSI code page with CR LF; "Zpřesněné parcely" only for a
// refined drawing.
TEST_F(TvorGP1Test, TheGromaFileIsWrittenBesideTheDrawingAndTheRefinedListNeedsARefinedDrawing) {
    NaTabulky();
    Data().GplKnN->Rec(0).ci2.DRUPOZ = 14;
    Data().GplKnN->Rec(0).kval = 1;
    ASSERT_TRUE(W->ActDoGromy->isEnabled());
    EXPECT_EQ(W->ActDoGromy->toolTip().toStdString(), "Export podkladů pro Gromu");
    W->ActDoGromy->trigger();
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    const std::string bytes = TTestDir::Read(PlanFile("K_Groma.gp"));
    EXPECT_EQ(bytes.rfind("[Header]\r\nApplication=Groma\r\n", 0), 0u);
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "CR LF at " << i;
    EXPECT_NE(bytes.find("PARC=15,AREA=0,DETTYPE=\"1 - jin\xFD \xE8.zp.\",PARCTYPE=\"ostatn\xED plochy\""),
              std::string::npos)
        << "code page 1250";

    QMenu* menu = W->BtnFunkce->menu();
    emit menu->aboutToShow();
    EXPECT_FALSE(W->ActZpresnene->isEnabled()) << "the drawing was not refined";
    Data().PloKn->ByloZpres = true;
    emit menu->aboutToShow();
    EXPECT_TRUE(W->ActZpresnene->isEnabled());
}

// The refined list compares the areas before the refinement with those after it.
// Each case changes the drawing of the case before: the same areas before and after the refinement; parcel
// 15's side refined outwards (the side of before only seen by the state before, its replacement, cancelled
// and refined, only by the state after); one more area of the state before only.
TEST_F(TvorGP1Test, TheRefinedListIsWrittenOnlyWhenTheAreasBeforeAndAfterTheRefinementMatch) {
    NaTabulky();
    Data().PloKn->ByloZpres = true;
    emit W->BtnFunkce->menu()->aboutToShow();
    ASSERT_TRUE(W->ActZpresnene->isEnabled());
    TAbstractRepos& r = *G->Repos();
    const auto line = [&r](std::vector<TDPoint> points, uint16_t flags) {
        TElemObj el(&r, Full(115));
        MakeLine(el, points);
        el.SetIdfEl(1);
        el.eh().EFlag |= flags;
        el.ComputeLimits();
        r.AddObj(el);
    };
    const std::string file = PlanFile("K_zpres.csv");
    const std::string header = "Katuze;ParCis;PloDB;Graf ISKN;Graf Zpres;Rozdil";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> shown, lines; // no lines: no file
    };
    const Case cases[] = {
        {"the same areas",
         [] {},
         {"Soubor: " + file + "\rPočet rozdílů: 0 "},
         {header, ";Soucty;;0.00;0.00;0.00"}},
        {"parcel 15 refined",
         [&] {
             TElemObj side(&r, Full(115)); // the fixture's side of parcel 15 from (0, 10) to (0, 0)
             bool found = false;
             for (int32_t ind = 1; !found && r.ReadElInd(ind, side); ++ind)
                 found = side.eh().Typ == 115 && side.nVertex() == 2 && side.GetXY(0) == TDPoint{0, 10} &&
                         side.GetXY(1) == TDPoint{0, 0};
             ASSERT_TRUE(found);
             side.eh().EFlag |= 0x0001;
             side.ElStat |= esHead;
             r.SaveElement(side, false);
             line({{0, 0}, {-0.1, 5}, {0, 10}}, EFlagVfkZrus | 0x0001); // half a square metre more
         },
         {"Soubor: " + file + "\rPočet rozdílů: 1 "},
         {header, "693936;15;100;100.00;100.50;-0.50", ";Soucty;;100.00;100.50;-0.50"}},
        {"one more area before",
         [&] {
             line({{10, 0}, {15, 5}, {10, 10}}, 0x0001);
         },
         {"Počet ploch před a po zpřesnění se liší! Chybná kresba!", "Počet rozdílů: 0 "},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        if (HasFatalFailure())
            return;
        Shown.clear();
        W->ActZpresnene->trigger();
        EXPECT_EQ(Shown, c.shown);
        if (c.lines.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l.substr(0, l.find('\r')));
        EXPECT_EQ(lines, c.lines);
        in.close();
        ASSERT_TRUE(std::filesystem::remove(file));
    }
}

// A candidate the database lacks ("MDB=?") cannot be taken while the database test is on: a beep and grey.
TEST_F(TvorGP1Test, ACandidateMissingFromTheDatabaseTurnsGreyWhileTheTestIsOn) {
    W->BtnTyp[1]->click();
    W->Show();
    W->BtnDalsi->click();
    ASSERT_EQ(W->CheckListKN->count(), 2);
    QListWidgetItem* item = W->CheckListKN->item(0);
    const int32_t obj = item->data(Qt::UserRole).toInt();
    {
        const QSignalBlocker quiet(W->CheckListKN); // the text the candidates give such a parcel
        item->setText(item->text() + "  MDB=?");
    }
    W->CBxTestMDB->setChecked(true);
    for (int32_t n = 1; n <= 2; ++n) {
        item->setCheckState(Qt::Checked);
        EXPECT_EQ(Beeps, n);
        EXPECT_EQ(item->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(Data().PloKn->Rec(obj)->PloStat, 2);
        EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 0");
    }
    W->CBxTestMDB->setChecked(false);
    item->setCheckState(Qt::Checked);
    EXPECT_EQ(Beeps, 2) << "taken without the test";
    EXPECT_EQ(Data().PloKn->Rec(obj)->PloStat, 1);
}

TEST_F(TvorGP1Test, TheTablesShowThePlanInPlaceAndTheirEditsMoveTheSums) {
    NaTabulky();
    ASSERT_EQ(W->Pages->currentIndex(), 2);
    QTableView* oldKn = W->Tab[size_t(TGpTab::OldKn)];
    QTableView* novKn = W->Tab[size_t(TGpTab::NovKn)];
    QTableView* dily = W->Tab[size_t(TGpTab::Dil)];
    EXPECT_EQ(oldKn->objectName().toStdString(), "TabOldKN1");
    QAbstractItemModel& m = *oldKn->model();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString().toStdString(), "KN číslo");
    EXPECT_EQ(m.index(0, 1).data().toString().toStdString(), "15");
    EXPECT_EQ(m.index(0, 7).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192))
        << "no title deed";
    EXPECT_TRUE(dily->isColumnHidden(3)) << "no older register";
    EXPECT_FALSE(dily->isColumnHidden(4));
    EXPECT_TRUE(W->findChild<QWidget*>("TabOldPk1Blok")->isHidden());

    // A user area typed into the new state moves its header's sum; a code above 2 is refused.
    QAbstractItemModel& n = *novKn->model();
    EXPECT_TRUE(n.setData(n.index(0, 5), 105));
    EXPECT_EQ(W->LabNovKN->text().toStdString(), " Nový stav KN=200 m2 (205)");
    EXPECT_FALSE(n.setData(n.index(0, 6), 3));
    EXPECT_TRUE(n.flags(n.index(0, 1)) & Qt::ItemIsUserCheckable) << "Neidentifikovat";
    EXPECT_FALSE(n.flags(n.index(0, 2)) & Qt::ItemIsEditable);

    // A part row leads the other tables to its parcels.
    dily->setCurrentIndex(dily->model()->index(1, 1));
    EXPECT_EQ(oldKn->currentIndex().row(), 1);
    EXPECT_EQ(novKn->currentIndex().row(), 1);

    // Ctrl+C copies the cell as shown.
    std::string clip;
    WorkGdsPorts().SetClipboardText = [&clip](const std::string& t) { clip = t; };
    oldKn->setCurrentIndex(m.index(1, 1));
    ASSERT_EQ(oldKn->actions().size(), 1);
    oldKn->actions()[0]->trigger();
    EXPECT_EQ(clip, "16");

    // The land-kind pop-up of its columns acts on the selected row.
    EXPECT_TRUE(W->Nabidka(TGpTab::OldKn, 5));
    EXPECT_FALSE(W->Nabidka(TGpTab::OldKn, 4));
    EXPECT_TRUE(W->Nabidka(TGpTab::NovKn, 8)) << "buildings";
    TLyxMenuItem orna;
    orna.Caption = "orná půda";
    orna.Tag = 2000;
    W->Zvol(TGpTab::OldKn, orna, false);
    EXPECT_EQ(m.index(1, 5).data().toString().toStdString(), "orná půda");
    EXPECT_EQ(Data().GplKn->Rec(1).ci2.DRUPOZ, 2);

    // Dragged out of the old state as its text and dropped on a new parcel: an unknown text beeps and
    // changes nothing, an empty one clears the kind.
    EXPECT_TRUE(m.flags(m.index(1, 5)) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(m.flags(m.index(1, 4)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(n.flags(n.index(0, 7)) & Qt::ItemIsDropEnabled);
    const std::unique_ptr<QMimeData> dragged(m.mimeData({m.index(1, 5)}));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->text().toStdString(), "orná půda");
    Data().GplKnN->Rec(0).ci2.DRUPOZ = 7;
    QMimeData unknown;
    unknown.setText("nic takového");
    EXPECT_FALSE(n.dropMimeData(&unknown, Qt::CopyAction, -1, -1, n.index(0, 7)));
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Data().GplKnN->Rec(0).ci2.DRUPOZ, 7);
    QMimeData empty;
    empty.setText("");
    EXPECT_TRUE(n.dropMimeData(&empty, Qt::CopyAction, -1, -1, n.index(0, 7)));
    EXPECT_EQ(Data().GplKnN->Rec(0).ci2.DRUPOZ, 255);

    W->Dvojklik(TGpTab::NovKn, 0);
    EXPECT_EQ(W->LabPlochaTab->text().toStdString(), "P=100.00 m2");
    // ... and shows it in the map: its point inside square 15.
    const TDPoint at = std::any_cast<TObjSelect>(Main->Last(GDM_POINTAT).LParam).Data.P[0];
    EXPECT_TRUE(at.X > 0 && at.X < 10 && at.Y > 0 && at.Y < 10) << at.X << " " << at.Y;

    // What the map's redraw reads of the window.
    EXPECT_FALSE(W->CbxKnNZ());
    W->ChbKnNZ->setChecked(true);
    EXPECT_TRUE(W->CbxKnNZ());
    EXPECT_EQ(W->FillBtnKnN().Fill, 2);
    EXPECT_EQ(W->FillBtnKnN().Color, 14);
    EXPECT_EQ(W->FillBtnDil().Color, 10);
    const TGpPlochy* gp = W->GpData();
    ASSERT_TRUE(gp);
    EXPECT_EQ(gp->GplKn.size(), 2u);
    EXPECT_EQ(gp->PloKnN, Data().PloKnN.get());

    // "Plochy z MDB" asks first; No changes nothing.
    std::vector<std::string> asked;
    W->Otazka = [&asked](const std::string& title, const std::string& text) {
        asked.push_back(title + "|" + text);
        return false;
    };
    W->ActPlochyMdb->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Varování|   ---  FUNKCE PRO SPECIÁLNÍ ÚČELY  ---   \rDo uživatelských výměr nového "
                        "stavu a dílu\rbudou dosazeny výměry z databáze ISKN !");
    EXPECT_EQ(Data().GplKnN->Rec(0).PloUz, 105);
    W->ActNovyStav->trigger();
    EXPECT_TRUE(Shown.empty());
}

// The view's open cell editor; none when no editor is open.
QLineEdit* Editor(QTableView* v) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// A stored text row whose column lies outside the row shows nothing and is edited nowhere.
TEST_F(TvorGP1Test, ADamagedTextRowStaysReadOnly) {
    TGpDataObj gp;
    uint8_t row[VykazRecLen] = {};
    const int32_t col = -3;
    std::memcpy(row, &VykazTextRow, 2);
    std::memcpy(row + 8, &col, 4);
    SetShortStrAt(row, VykazText, "text");
    gp.Vykaz.AppendRecord(row);
    gp.Vykaz.Post();
    TGpVykazModel m([&gp] { return &gp; }, nullptr);
    for (int c = 0; c < 19; ++c) {
        EXPECT_FALSE(m.flags(m.index(0, c)) & Qt::ItemIsEditable) << c;
        EXPECT_FALSE(m.setData(m.index(0, c), "x", Qt::EditRole)) << c;
        EXPECT_EQ(m.index(0, c).data().toString().toStdString(), "") << c;
    }
    EXPECT_EQ(std::memcmp(gp.Vykaz.GetRecPtr(0), row, VykazRecLen), 0) << "the row as it was";
    EXPECT_EQ(m.StartTextu(0), -1);
}

// The preview sheet follows a rebuild of the rows.
TEST_F(TvorGP1Test, ThePreviewFollowsARebuildOfTheStatement) {
    NaTabulky();
    W->BtnDalsi->click();
    W->ListyVykazu->setCurrentIndex(1);
    EXPECT_EQ(W->LabStranek->text().toStdString(), "z 1");
    TGpDataObj& gp = *Data().FAgp;
    const platform::TPictureDevice* shown = gp.MF.get();
    // Lines below the statement enough for a second page; the rows are built again.
    for (int i = 0; i < 60; ++i)
        gp.PodVykaz.emplace_back().Assign("line");
    W->BtnZpet->click();
    W->BtnDalsi->click();
    EXPECT_EQ(W->LabStranek->text().toStdString(), "z 2");
    EXPECT_EQ(W->SeStranka->maximum(), 2);
    EXPECT_NE(gp.MF.get(), shown) << "the page drawn again";
    W->SeStranka->setValue(2);
    EXPECT_EQ(W->GPActPg, 1);
}

// "Texty § vyhlášky": the plan's decree texts edited end the statement.
TEST_F(TvorGP1Test, TheDecreeTextsEditedFromTheStatementEndIt) {
    NaTabulky();
    W->BtnDalsi->click();
    ASSERT_FALSE(W->BtnTextyVyhl->isHidden()) << "on the sheet \"Data\"";
    ASSERT_TRUE(W->BtnTextyVyhl->isEnabled());
    TModalAnswer<TFGpTxtVyhl> edit([](TFGpTxtVyhl& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Texty z § vyhlášky");
        w.Memo1->setPlainText(QString::fromUtf8("Podle § 5 vyhlášky"));
        w.accept();
    });
    W->BtnTextyVyhl->click();
    EXPECT_TRUE(edit.Seen);
    TGpDataObj& gp = *Data().FAgp;
    ASSERT_EQ(gp.TxtVyhlasky.size(), 1u);
    const int32_t last = gp.Vykaz.Count() - 1;
    EXPECT_EQ(W->ModelVykaz->Druh(last), VykazTextRow);
    EXPECT_EQ(
        W->GridVykaz->model()->index(last, W->ModelVykaz->StartTextu(last)).data().toString().toStdString(),
        "  Podle § 5 vyhlášky");
}

// The statement page: its grid holds the plan's rows; a part's user area 0 rebuilds them at once, and the
// part's row then carries its graphic area.
TEST_F(TvorGP1Test, TheStatementIsRebuiltWhenAPartsUserAreaIsCleared) {
    EXPECT_EQ(W->HelpContext(), 751);
    NaTabulky();
    EXPECT_FALSE(W->BtnDalsi->isHidden());
    W->BtnDalsi->click();
    ASSERT_EQ(W->Pages->currentIndex(), 3);
    EXPECT_TRUE(W->BtnDalsi->isHidden()) << "the last page";
    TGpDataObj& gp = *Data().FAgp;
    QAbstractItemModel& g = *W->GridVykaz->model();
    ASSERT_EQ(g.rowCount(), 3) << "15, 16 and the totals";
    const auto cells = [&g](int row) {
        std::string s;
        for (int c : {0, 5, 12, 16, 17, 18})
            s += g.index(row, c).data().toString().toStdString() + "|";
        return s;
    };
    EXPECT_EQ(cells(0), "15|15|15|1|00|celá|");
    EXPECT_EQ(gp.PlochaDilu(0), 0) << "a user area of its own";

    QAbstractItemModel& dily = *W->Tab[size_t(TGpTab::Dil)]->model();
    ASSERT_EQ(dily.headerData(7, Qt::Horizontal).toString().toStdString(), "Vým.uži");
    ASSERT_TRUE(dily.setData(dily.index(0, 7), 0));
    EXPECT_EQ(gp.PlochaDilu(0), 10000);
    EXPECT_EQ(cells(0), "15|15|15|1|00|celá|") << "the graphic area, not the user area 0";
    EXPECT_EQ(g.index(0, 15).data(Qt::ToolTipRole).toString().toStdString(), "100.00");

    // A cell edit is cut to what its field keeps, and the editor holds no more; it is aligned as the column's
    // texts or numbers.
    ASSERT_TRUE(g.setData(g.index(0, 18), QString("x").repeated(40)));
    EXPECT_EQ(g.index(0, 18).data().toString().size(), 29);
    W->Show();
    for (const auto& [col, len, align] :
         {std::tuple{18, 29, Qt::AlignLeft}, {0, 13, Qt::AlignLeft}, {11, 1, Qt::AlignRight}}) {
        W->GridVykaz->setCurrentIndex(g.index(0, col));
        W->GridVykaz->edit(g.index(0, col));
        QLineEdit* e = Editor(W->GridVykaz);
        ASSERT_TRUE(e) << col;
        EXPECT_EQ(e->maxLength(), len) << col;
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, align) << col;
        QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

TEST_F(TvorGP1Test, AValueOutOfItsRangeIsRefusedWithAMessageAndKeptInTheEditor) {
    W->BtnTyp[1]->click();
    W->Show();
    W->BtnDalsi->click();
    W->CheckListKN->actions()[0]->trigger();
    W->BtnDalsi->click();
    QTableView* novKn = W->Tab[size_t(TGpTab::NovKn)];
    QAbstractItemModel& n = *novKn->model();
    struct TCase {
        int col;
        const char* typed;
        const char* message;
    };
    for (const TCase& c : {TCase{6, "3", "Hodnota musí být 0 až 2"},
                           {5, "2147483648", "Hodnota musí být 0 až 2147483647"},
                           {5, "", "Hodnota musí být 0 až 2147483647"}}) {
        Shown.clear();
        const QModelIndex at = n.index(0, c.col);
        const QVariant before = at.data(Qt::EditRole);
        novKn->setCurrentIndex(at);
        novKn->edit(at);
        QLineEdit* e = Editor(novKn);
        ASSERT_TRUE(e);
        e->setText(c.typed);
        QTest::keyClick(e, Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Shown, std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(at.data(Qt::EditRole), before) << "nothing written";
        QLineEdit* again = Editor(novKn);
        ASSERT_TRUE(again) << "the editor is open again";
        EXPECT_EQ(again->text().toStdString(), c.typed) << "with what was typed";
        QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // A good value goes through the same editor.
    const QModelIndex kval = n.index(0, 6);
    novKn->setCurrentIndex(kval);
    novKn->edit(kval);
    QLineEdit* e = Editor(novKn);
    ASSERT_TRUE(e);
    e->setText("2");
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Data().GplKnN->Rec(0).kval, 2);
}

TEST_F(TvorGP1Test, ARowOfAnEasementPlanIsShownByItsPointWithoutReadingAnArea) {
    NaTabulky();
    W->LabPlochaTab->clear();
    TUGpDataObj& d = Data();
    d.FAgp->GpSpecial = 1; // its rows stand for centroid entries
    d.GplKn->Rec(1).DefB = {2500, 500};
    d.ActPl = nullptr;
    W->Dvojklik(TGpTab::OldKn, 1);
    const TDPoint at = std::any_cast<TObjSelect>(Main->Last(GDM_POINTAT).LParam).Data.P[0];
    const TDPoint expected = G->DPToRef(G->Repos()->TrObj->LP_DP({2500, 500}));
    EXPECT_DOUBLE_EQ(at.X, expected.X);
    EXPECT_DOUBLE_EQ(at.Y, expected.Y);
    EXPECT_TRUE(W->LabPlochaTab->text().isEmpty()) << "no area's size";
    EXPECT_EQ(d.ActPl, nullptr);
    d.FAgp->GpSpecial = 0;
}

// The share of an image's pixels that differ from its corner's.
double NotBlank(const QImage& image) {
    const QRgb bg = image.pixel(0, 0);
    int64_t n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != bg;
    return image.isNull() ? 0 : double(n) / (double(image.width()) * image.height());
}

TEST_F(TvorGP1Test, EachPageShowsItsControlsOffscreen) {
    W->BtnTyp[1]->click();
    W->Show();
    const auto grab = [this] {
        QCoreApplication::processEvents(); // the page's layout
        return W->Pages->currentWidget()->grab().toImage();
    };
    EXPECT_GT(NotBlank(grab()), 0.01) << "the start page";
    W->BtnDalsi->click();
    W->CheckListKN->actions()[0]->trigger();
    EXPECT_GT(NotBlank(grab()), 0.01) << "the parcel page";
    W->BtnDalsi->click();
    EXPECT_GT(NotBlank(grab()), 0.01) << "the tables page";
    for (QTableView* t :
         {W->Tab[size_t(TGpTab::OldKn)], W->Tab[size_t(TGpTab::NovKn)], W->Tab[size_t(TGpTab::Dil)]})
        EXPECT_GT(NotBlank(t->viewport()->grab().toImage()), 0.001) << t->objectName().toStdString();
    W->BtnDalsi->click();
    QCoreApplication::processEvents();
    const QImage grid = W->GridVykaz->viewport()->grab().toImage();
    EXPECT_GT(NotBlank(grid), 0.001) << "the statement page";
    // The lines of the row kinds: 15 ends a group (under the part columns), 16 the table (under all).
    const auto line = [&](int row, int col) {
        const QRect r = W->GridVykaz->visualRect(W->GridVykaz->model()->index(row, col));
        return grid.pixelColor(r.center().x(), r.bottom()).lightness() < 100;
    };
    EXPECT_FALSE(line(0, 1));
    EXPECT_TRUE(line(0, 15));
    EXPECT_TRUE(line(1, 1));
    EXPECT_TRUE(line(1, 15));
}

TEST_F(TvorGP1Test, ShowingTheNewParcelsRedrawsTheMapWithThemFilled) {
    BindCashOutputs();
    G->Repos()->SetDrawScale(1000);
    TTwoViews views(Broker);
    G->SetView(&views.White);
    G->SetDrawParam(0);
    NaTabulky();
    TFTvorGP1& w = *W;
    Windows.Put(TWinClass::TFTvorGP1, std::move(W)); // the window the redraw asks
    const auto fills = [&] {
        views.CanWhite.Clear();
        G->GetFirstElemPrim();
        std::vector<uint32_t> colours;
        for (const auto* c : views.CanWhite.Of(platform::TCanvasOp::PolyPolygon))
            colours.push_back(c->Brush.Color);
        return colours;
    };
    EXPECT_TRUE(fills().empty()) << "nothing shown yet";
    const size_t before = Main->Count(GDM_REDRAWALL);
    w.ChbKnNZ->setChecked(true);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Main->Count(GDM_REDRAWALL), before + 1) << "the map asked to redraw";
    const uint32_t yellow = views.White.FVColTab[14];
    EXPECT_EQ(fills(), (std::vector<uint32_t>{yellow, yellow})) << "both new parcels in colour 14";
    Windows.Put(TWinClass::TFTvorGP1, nullptr);
    G.reset(); // before its views
    UnbindCashOutputs();
}

TEST_F(TvorGP1Test, GoingBackKeepsTheChecksAndOnlyTheStartRerunsTheCandidates) {
    W->BtnTyp[1]->click();
    W->BtnDalsi->click();
    W->CheckListKN->item(1)->setCheckState(Qt::Checked);
    W->BtnDalsi->click();
    EXPECT_EQ(W->LabOldKN->text().toStdString(), " Dosavadní stav KN=100 (100) m2");
    ASSERT_EQ(W->ListChyby->count(), 1);
    EXPECT_EQ(W->ListChyby->item(0)->text().toStdString(), "16 - díl není na LV !!!");
    W->BtnZpet->click();
    EXPECT_EQ(Checks(), (std::vector{Qt::Unchecked, Qt::Checked}));
    W->CheckListKN->item(0)->setCheckState(Qt::Checked);
    W->BtnDalsi->click();
    EXPECT_EQ(W->LabOldKN->text().toStdString(), " Dosavadní stav KN=200 (200) m2") << "always rebuilt";
    W->BtnZpet->click();
    W->BtnZpet->click();
    W->BtnDalsi->click();
    EXPECT_EQ(Checks(), (std::vector{Qt::Unchecked, Qt::Unchecked}))
        << "candidates anew, ticked by the plan's stored rows";
    // The pop-up's "Připoj vše" and "Odpoj vše" tick and untick every candidate and its area.
    W->CheckListKN->actions()[0]->trigger();
    EXPECT_EQ(Checks(), (std::vector{Qt::Checked, Qt::Checked}));
    EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 2");
    W->CheckListKN->actions()[1]->trigger();
    EXPECT_EQ(Checks(), (std::vector{Qt::Unchecked, Qt::Unchecked}));
    EXPECT_EQ(W->LabVybranoKN->text().toStdString(), "Vybráno: 0");
    for (int32_t i = 0; i < Data().PloKn->Count(); ++i)
        EXPECT_EQ(Data().PloKn->Rec(i)->PloStat, 0);
}

TEST_F(TvorGP1Test, TheFenceOptionFollowsTheFence) {
    W->Show();
    EXPECT_FALSE(W->cbxOkno->isEnabled()) << "no fence";
    const TDRect box{0, 0, 12, 12};
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 0, &box);
    EXPECT_TRUE(W->cbxOkno->isEnabled());
    W->cbxOkno->setChecked(true);
    platform::MessageBus().SendToAllForms(GDM_FENCECHANGED, 0, {});
    EXPECT_FALSE(W->cbxOkno->isEnabled());
    EXPECT_FALSE(W->cbxOkno->isChecked());
}

// An easement plan: PK parcels 7 and 8 (of the older register) beside KN parcels 15 and 16, both KN
// parcels chosen; the plan then waits for the identification of their PK parcels.
class TvorGP1Bremena : public TvorGP1Test {
protected:
    void SetUp() override {
        TvorGP1Test::SetUp();
        for (const auto& [x0, pc] : {std::pair{0.0, 7}, {20.0, 8}})
            AddCentroid(*G->Repos(), MakeNParCis(0, 693936, 3, 0, 0, 0, pc, 2), {x0 + 3, 3});
        W->BtnTyp[1]->click();
        W->cbxPKstav->setChecked(Pk);
        W->CBxBremena->click();
        W->Show();
        W->BtnDalsi->click();
        W->CheckListKN->actions()[0]->trigger(); // "Připoj vše"
    }
    // Page 2 with the identification answered by answer (the window, its list) as its posts arrive.
    void Tabulky(const std::function<void(TFGpIdentPK&)>& answer) {
        W->CekejNaIdent = [&](const std::function<bool()>& done) {
            ++Waits;
            platform::MessageBus().processPendingMessages();
            ASSERT_NE(W->IdentPK(), nullptr);
            answer(*W->IdentPK());
            EXPECT_TRUE(done());
        };
        W->BtnDalsi->click();
        W->CekejNaIdent = [](const std::function<bool()>&) { ADD_FAILURE() << "an unexpected wait"; };
    }
    // Checks the PK items of the rows, then "Další KN bez LV" and the posts it makes.
    static void Odpovez(TFGpIdentPK& w, std::initializer_list<int> rows) {
        for (int r : rows)
            w.ChkListPK->item(r)->setCheckState(Qt::Checked);
        w.BnDalsiKn->click();
        platform::MessageBus().processPendingMessages();
    }
    std::vector<Qt::CheckState> Predvolby(TFGpIdentPK& w) const {
        std::vector<Qt::CheckState> v;
        for (int i = 0; i < w.ChkListPK->count(); ++i)
            v.push_back(w.ChkListPK->item(i)->checkState());
        return v;
    }
    // A click in the map that picks the centroid of the entry.
    void PickCentroid(int32_t entry) {
        TCentrIndex2 c;
        ASSERT_TRUE(G->Repos()->CentrId->ReadRec(c, entry));
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        Disp().BlizkeGlob->Clear();
        TBlizObj b;
        b.o.Source = G->GdsHandle();
        b.o.Data.IDO4 = c.ind;
        Disp().BlizkeGlob->AddBlizObj(b, THledRec{});
        Pick({});
    }
    static int32_t Entry(QListWidget* list, int row) { return list->item(row)->data(Qt::UserRole).toInt(); }
    int32_t Waits = 0;
    bool Pk = true; // "Parcely dřívější poz. evidence"
};

// The same plan without the older register's tables: the plan window lists no PK parcels.
class TvorGP1BremenaBezPk : public TvorGP1Bremena {
protected:
    void SetUp() override {
        Pk = false;
        TvorGP1Bremena::SetUp();
    }
};

TEST_F(TvorGP1BremenaBezPk, TheIdentificationRunsWithoutThePlansPkList) {
    ASSERT_EQ(W->CheckListPk->count(), 0);
    Tabulky([&](TFGpIdentPK& w) {
        ASSERT_EQ(w.ChkListPK->count(), 2) << "the drawing's PK parcels all the same";
        Odpovez(w, {0});
        Odpovez(w, {1});
    });
    EXPECT_EQ(Data().dily.Count(), 2);
    EXPECT_EQ(Data().GplPk->Count(), 2);
}

// The identification closed after the first parcel: the parts made so far stand, the window works again.
TEST_F(TvorGP1Bremena, TheDeedTextsEndTheStatement) {
    const QAbstractItemModel& g = *W->GridVykaz->model();
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.index(0, 0).data().toString().toStdString(), "  Oprávněný: dle listiny");
    EXPECT_EQ(g.index(1, 0).data().toString().toStdString(), "  Druh věcného břemene: dle listiny");
}

TEST_F(TvorGP1Bremena, ClosingTheIdentificationKeepsThePartsMadeSoFar) {
    Tabulky([&](TFGpIdentPK& w) {
        Odpovez(w, {0});
        w.close();
    });
    EXPECT_TRUE(W->isEnabled());
    ASSERT_EQ(Data().dily.Count(), 1);
    const TNParCisRec pk = PartAt(Data().dily, 0).ciPk.ccN;
    EXPECT_EQ(int32_t(NParCisToVfkA(pk).PC), 7);
}

// The drawing closed while the identification waits: the wait ends and nothing of the freed plan is touched
// (the sanitizer watches).
TEST_F(TvorGP1Bremena, TheDrawingsEndDuringTheIdentificationEndsTheWait) {
    Tabulky([&](TFGpIdentPK&) {
        W->ReleaseGds(G.get());
        G.reset();
    });
    EXPECT_EQ(W->IdentPK(), nullptr);
    EXPECT_FALSE(W->JedePkKn);
    EXPECT_EQ(W->FGds(), nullptr);
}

// A map pick of an easement plan takes the centroid picked: a KN centroid on the parcel page, a PK centroid
// in the identification (a KN centroid there is passed over).
TEST_F(TvorGP1Bremena, APickSelectsThePickedCentroidsItem) {
    PickCentroid(Entry(W->CheckListKN, 1));
    EXPECT_EQ(W->CheckListKN->currentRow(), 1);
    EXPECT_EQ(W->CheckListKN->item(1)->checkState(), Qt::Checked) << "selected, not changed";
    Tabulky([&](TFGpIdentPK& w) {
        const int before = W->CheckListKN->currentRow();
        PickCentroid(Entry(w.ChkListPK, 1));
        EXPECT_EQ(w.ChkListPK->currentRow(), 1);
        PickCentroid(Entry(W->CheckListKN, 0));
        EXPECT_EQ(w.ChkListPK->currentRow(), 1) << "a KN centroid";
        EXPECT_EQ(W->CheckListKN->currentRow(), before) << "the plan's window waits";
        Odpovez(w, {0});
        Odpovez(w, {0});
    });
}

// An easement plan lists the parcels of its checked centroid entries, KN first; without a survey record the
// list takes the stand-in name.
TEST_F(TvorGP1Bremena, TheAffectedParcelsAreThoseOfTheCheckedCentroids) {
    W->CheckListPk->item(1)->setCheckState(Qt::Checked);
    W->BtnVybraneCsv->click();
    EXPECT_EQ(TTestDir::Read(PlanFile("chybi KU ZPMZ")),
              "693936;2;15;;;;\r\n693936;2;16;;;;\r\n693936;2;8;;;3;\r\n");
}

// Read back, the list of an easement plan checks the same centroid entries in a plan started anew.
TEST_F(TvorGP1Bremena, ItsListReadBackChecksTheSameCentroids) {
    W->CheckListKN->item(0)->setCheckState(Qt::Unchecked);
    W->CheckListPk->item(0)->setCheckState(Qt::Unchecked);
    W->CheckListPk->item(1)->setCheckState(Qt::Checked);
    W->BtnVybraneCsv->click();
    const std::string list = PlanFile("chybi KU ZPMZ");
    ASSERT_EQ(TTestDir::Read(list), "693936;2;16;;;;\r\n693936;2;8;;;3;\r\n");
    TUGpDataObj* before = &Data();
    W->Otazka = [](const std::string&, const std::string&) { return true; };
    W->OtevriSoubor = [&](const TFileDialogSpec&) -> std::optional<std::string> { return list; };
    W->BtnNactiCsv->click();
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    EXPECT_NE(&Data(), before) << "a new plan";
    EXPECT_EQ(Data().FAgp->GpSpecial, 1) << "still an easement plan";
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked}));
    ASSERT_EQ(W->CheckListPk->count(), 2);
    EXPECT_EQ(W->CheckListPk->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(W->CheckListPk->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(W->ListKNSel->count() + W->ListPKSel->count(), 2);
}

TEST_F(TvorGP1Bremena, EachParcelWithoutATitleDeedIsAnsweredByItsPkParcels) {
    EXPECT_EQ(Data().FAgp->GpSpecial, 1);
    EXPECT_EQ(Data().FAgp->TxtVyhlasky.size(), 2u) << "the deed's two texts";
    ASSERT_EQ(W->CheckListKN->count(), 2) << "the centroid entries of the KN parcels";
    ASSERT_EQ(W->CheckListPk->count(), 2);
    const QPoint at = W->pos();
    Tabulky([&](TFGpIdentPK& w) {
        EXPECT_FALSE(W->isEnabled()) << "the plan's window waits";
        EXPECT_TRUE(W->JedePkKn);
        EXPECT_EQ(W->pos(), at) << "not moved away";
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString().rfind("Parcely PK pro KN =", 0), 0u);
        EXPECT_NE(w.windowTitle().toStdString().find("15"), std::string::npos);
        ASSERT_EQ(w.ChkListPK->count(), 2);
        EXPECT_EQ(w.ChkListPK->item(0)->text(), W->CheckListPk->item(0)->text()) << "the same items";
        EXPECT_FALSE(w.BnDalsiKn->isEnabled()) << "nothing checked";
        EXPECT_EQ(w.Panel1->text().toStdString(), "Vybráno: 0");
        w.ChkListPK->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(w.BnDalsiKn->isEnabled());
        EXPECT_EQ(w.Panel1->text().toStdString(), "Vybráno: 1");
        Odpovez(w, {});
        EXPECT_NE(w.windowTitle().toStdString().find("16"), std::string::npos);
        EXPECT_EQ(Predvolby(w), (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
        Odpovez(w, {1});
        EXPECT_FALSE(w.isVisible()) << "the end of the old parcels";
    });
    EXPECT_EQ(Waits, 1);
    EXPECT_TRUE(W->isEnabled());
    EXPECT_FALSE(W->JedePkKn);
    EXPECT_EQ(W->IdentPK(), nullptr);
    TUGpDataObj& d = Data();
    ASSERT_EQ(d.dily.Count(), 2);
    ASSERT_EQ(d.GplPk->Count(), 2);
    EXPECT_EQ(d.GplKnN->Count(), 2) << "the old parcels stay";
    for (int32_t i = 0; i < 2; ++i) {
        const TDilPlochGPN p = PartAt(d.dily, i);
        const TNParCisRec kn = p.ciKn.ccN, pk = p.ciPk.ccN;
        EXPECT_EQ(int32_t(NParCisToVfkA(kn).PC), 15 + i);
        EXPECT_EQ(int32_t(NParCisToVfkA(pk).PC), 7 + i);
        EXPECT_EQ(int32_t(p.IndPk), i);
        EXPECT_EQ(W->CheckListPk->item(i)->checkState(), Qt::Checked) << "checked in the plan's list too";
    }

    // The parts stored with the plan still match and cover both parcels: no identification.
    d.FAgp->DilPlochN.AsignFrom(d.dily);
    W->BtnZpet->click();
    Tabulky([](TFGpIdentPK&) { ADD_FAILURE() << "no window expected"; });
    EXPECT_EQ(Waits, 1);
    EXPECT_EQ(d.dily.Count(), 2);
}

// Stored parts that cover both parcels in three parts (more than the new parcels): the window opens with each
// parcel's answers preset from them.
TEST_F(TvorGP1Bremena, TheStoredPartsPresetTheAnswers) {
    Tabulky([&](TFGpIdentPK& w) {
        Odpovez(w, {0, 1});
        Odpovez(w, {1});
    });
    TUGpDataObj& d = Data();
    ASSERT_EQ(d.dily.Count(), 3);
    d.FAgp->DilPlochN.AsignFrom(d.dily);
    W->BtnZpet->click();
    Tabulky([&](TFGpIdentPK& w) {
        EXPECT_EQ(Predvolby(w), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Checked})) << "parcel 15";
        EXPECT_TRUE(w.BnDalsiKn->isEnabled());
        Odpovez(w, {});
        EXPECT_EQ(Predvolby(w), (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked})) << "parcel 16";
        Odpovez(w, {});
    });
    EXPECT_EQ(Waits, 2);
    EXPECT_EQ(d.dily.Count(), 3);
    EXPECT_EQ(d.GplPk->Count(), 2) << "a PK parcel already there is not added again";
}

TEST_F(TvorGP1Test, ThePlanDataOfAnotherDrawingAreNotTheWindows) {
    WorkGdsCtx().UGpDataGds = nullptr;
    W->BtnTyp[2]->click();
    EXPECT_EQ(Data().FAgp->TypGP, 0) << "nothing written";
    WorkGdsCtx().UGpDataGds = G.get();
    W->NastavTyp(0);
    W->NastavTyp(6);
    EXPECT_EQ(W->Stranky().TypGP, 3) << "kinds out of 1 to 5 are ignored";
}

TEST_F(TvorGP1Test, TheDrawingsEndClosesTheWindow) {
    W->Show();
    W->ReleaseGds(nullptr);
    EXPECT_TRUE(W->isVisible()) << "another drawing";
    W->ReleaseGds(G.get());
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(W->FGds(), nullptr);
}

TEST_F(TvorGP1Test, WithoutADatabaseTheAffectedParcelsCannotBeListed) {
    try {
        W->DotceneDoCSV();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Chybí MDB !!!");
    }
}

} // namespace
} // namespace tarvo::test
