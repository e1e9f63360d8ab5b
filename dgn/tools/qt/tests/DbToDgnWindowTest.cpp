/*
 * Walks through the export wizard TFDbToDGN over a small table in memory: page 0 takes the fields,
 * page 1 assigns library cells to the codes, page 2 holds the text settings and starts the export.
 * What is typed on page 0 decides whether page 1 is visited and whether the text group on page 2
 * is enabled. Settings go through an ini file named in the global files context, and the last test
 * writes into a copy of a real drawing and reads it back. The table is declared before the window
 * in each test, so it outlives it.
 */
#include "dgn/tools/qt/DbToDgn.h"
#include "appearance/pickers/Jxbutt.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/qt/FrKodToCell.h"
#include "dgn/model/qt/OpenDGN.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "display/DgData_DbList.h"
#include "dgn/source/KodToCell.h"
#include "foundation/DContexts.h"
#include "platform/IniFile.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/DataSet.h"
#include "platform/Files.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::test;
using platform::TFieldType;

// Points in centimetres with a code field or not; the fourth without a text.
platform::TDataSet Points(bool WithCode) {
    // The code column stands before the text, so Popis is column 4 with it and column 3 without
    // it.
    platform::TDataSet t;
    t.FieldDefs = {{"XSOURA", TFieldType::ftFloat, 0},
                   {"YSOURA", TFieldType::ftFloat, 0},
                   {"CISLO", TFieldType::ftInteger, 0}};
    if (WithCode)
        t.FieldDefs.push_back({"ZNACKA", TFieldType::ftString, 30});
    t.FieldDefs.push_back({"Popis", TFieldType::ftString, 20});
    t.CreateDataSet();
    // A and B twice and X once: five records but three distinct codes, which is the count the
    // cells page must show. The empty fourth text leaves four texts to export.
    const char* codes[] = {"A", "A", "X", "B", "B"};
    const char* texts[] = {"t1", "t2", "t3", "", "t5"};
    for (int i = 0; i < 5; ++i) {
        const int32_t r = t.Append();
        // A running column number, because the optional code shifts the text behind it by one.
        int32_t f = 0;
        t.SetValue(r, f++, 100000.0 + 100 * i);
        t.SetValue(r, f++, 200000.0 + 100 * i);
        t.SetValue(r, f++, 101 + i);
        if (WithCode)
            t.SetValue(r, f++, std::string(codes[i]));
        t.SetValue(r, f, std::string(texts[i]));
    }
    // Appending leaves the last record current; the wizard's list is expected to show the first,
    // with CISLO 101.
    t.SetRecNo(0);
    return t;
}

class DbToDgnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellDialogs(&dialogs);
        // The drawing dialog reaches the shell through these three functions. They are global, so
        // TearDown empties them again for the tests that follow.
        OpenDgnPorts() = {&OpenDgnShellSeed, &OpenDgnShellPrepsat, &OpenDgnShellPotvrdit};
    }
    void TearDown() override {
        OpenDgnPorts() = {};
        SetShellDialogs(nullptr);
    }

    // The link is a member of the fixture and so lives longer than the window returned here.
    std::unique_ptr<TFDbToDGN> Open(platform::TDataSet& t) {
        auto w = std::make_unique<TFDbToDGN>(link);
        w->SetTable(t);
        w->show();
        return w;
    }
    TTempDirGuard temp;
    TScriptedDialogs dialogs;
    TTempFolder folder;
    TGdsDbLink link{nullptr, 0, 12};
};

TEST_F(DbToDgnWindow, ThePagesCarryTheirCaptionsHintsAndDefaults) {
    platform::TDataSet t = Points(true);
    auto w = Open(t);
    EXPECT_EQ(w->windowTitle().toStdString(), "Export bodové databáze do DGN");
    EXPECT_EQ(w->BtnZpet->text().toStdString(), "< Zpět");
    EXPECT_EQ(w->BtnDale->text().toStdString(), "Dále >");
    EXPECT_FALSE(w->BtnZpet->isEnabled());
    // These labels are looked for by their caption among all labels of the window, so a caption
    // that is missing is named in the failure.
    std::vector<std::string> labels;
    for (const QLabel* l : w->findChildren<QLabel*>())
        labels.push_back(l->text().toStdString());
    for (const char* caption :
         {"Souřadnice  Y", "Souřadnice  X", "MSLINK ", "Kód značky", "Text", "Dělitel souřadnic",
          "Poznámka:", "Můžete zadat kód značky,text nebo oba údaje", "&Typ databáze", "Číslo &entity",
          "Vrstva", "Barva", "Font", "Výška", "mm * měřítko / 1000"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), caption), labels.end()) << caption;
    EXPECT_EQ(w->Lst1->horizontalHeaderItem(0)->text().toStdString(), "Položka");
    EXPECT_EQ(w->Lst1->horizontalHeaderItem(1)->text().toStdString(), "Hodnota");
    EXPECT_EQ(w->Lst1->rowCount(), 5);
    // Row 2 is CISLO, and 101 is its value in the first record.
    EXPECT_EQ(w->Lst1->item(2, 1)->text().toStdString(), "101");
    // The fields found by their usual names, in the table's spelling.
    EXPECT_EQ(w->JmPolY->text().toStdString(), "YSOURA");
    EXPECT_EQ(w->JmPolX->text().toStdString(), "XSOURA");
    EXPECT_EQ(w->JmMsl->text().toStdString(), "CISLO");
    EXPECT_EQ(w->JmSym->text().toStdString(), "ZNACKA");
    EXPECT_EQ(w->JmPopis->text().toStdString(), "Popis");
    EXPECT_EQ(w->JmPolY->maxLength(), 10);
    EXPECT_EQ(w->DivXY->text().toStdString(), "1");
    // isHidden asks for the button's own state. The cells page is not the current one here, so
    // isVisible would be false even for a button that had not been hidden.
    EXPECT_TRUE(w->FrKodCell->BtnDgnOut->isHidden());
    EXPECT_EQ(w->CbxDbTyp->count(), 8);
    EXPECT_EQ(w->CbxDbTyp->currentText().toStdString(), "ODBC");
    EXPECT_EQ(w->EdEntity->text().toStdString(), "1");
    EXPECT_EQ(w->GbText->title().toStdString(), "Textový element");
    EXPECT_EQ(w->DgnLevVyska->text().toStdString(), "10");
    EXPECT_EQ(w->DgnLevVyska->toolTip().toStdString(), "Vrstva pro popis výšky");
    EXPECT_EQ(w->DgnColNac->toolTip().toStdString(), "Barva pro náčrt");
    EXPECT_EQ(w->cbxFontCis->toolTip().toStdString(), "Font pro číslo bodu");
    EXPECT_EQ(w->cbxFontCis->currentText().toStdString(), "1") << "no font library";
    EXPECT_EQ(w->DgnVysCis->text().toStdString(), "1.70");
    EXPECT_EQ(w->DgnVysCis->toolTip().toStdString(), "Výška popisu čísla bodu");
    EXPECT_EQ(w->rgCentrace->toolTip().toStdString(), "LT- vlevo nahoře\nLB- vlevo dole ");
    EXPECT_TRUE(w->RbLB->isChecked());
    EXPECT_EQ(w->Button1->text().toStdString(), "Start exportu");

    // The colour field and its button follow each other.
    w->DgnColNac->setText("");
    w->DgnColNac->insert("7");
    EXPECT_EQ(w->ColNacrt->ColorIndex(), 7);
    w->ColNacrt->SetColorIndex(12);
    EXPECT_EQ(w->DgnColNac->text().toStdString(), "12");
}

TEST_F(DbToDgnWindow, TheCellsPageIsPassedOverWithoutACodeAndADivisorOf0StopsTheWay) {
    platform::TDataSet t = Points(false);
    auto w = Open(t);
    EXPECT_TRUE(w->JmSym->text().isEmpty());
    // No code field was found, yet the way is open: a text field alone is enough.
    ASSERT_TRUE(w->BtnDale->isEnabled());
    w->DivXY->setText("0");
    EXPECT_FALSE(w->BtnDale->isEnabled()) << "a divisor of 0";
    w->DivXY->setText("100");
    // NIC is no column of the table, so it counts the same as an empty entry.
    w->JmPopis->setText("NIC");
    EXPECT_FALSE(w->BtnDale->isEnabled()) << "neither a code nor a text field";
    w->JmPopis->setText("popis");
    // Counted from 0: XSOURA, YSOURA, CISLO, Popis.
    EXPECT_EQ(w->FI_TXT, 3) << "letter case aside";
    w->Dale();
    EXPECT_EQ(w->Page(), 2);
    EXPECT_TRUE(w->GbText->isEnabled());
    // The way back skips the cells page as well, from 2 straight to 0.
    w->Zpet();
    EXPECT_EQ(w->Page(), 0);
    w->JmPopis->clear();
    // A number column will do as the code field; it need not be one of the usual names.
    w->JmSym->setText("CISLO"); // a code field: the cells page comes first
    w->Dale();
    EXPECT_EQ(w->Page(), 1);
    w->JmSym->clear();
    w->JmPopis->clear();
    // Both entries were emptied while page 1 was open: that shuts the way on but not the way back.
    w->Zpet();
    w->JmSym->setText("CISLO");
    w->Dale();
    // The first step arrives at page 1, the second must stay there, as no cell library was chosen.
    w->Dale();
    EXPECT_EQ(w->Page(), 1) << "no library: the cells page keeps the way shut";
}

TEST_F(DbToDgnWindow, PageTwoWithoutATextFieldShowsTheTextGroupDisabled) {
    platform::TDataSet t = Points(true);
    auto w = Open(t);
    // One fixed size for both pictures, so that they can be compared pixel by pixel.
    w->resize(520, 420);
    // Without a code the wizard goes straight to page 2 with the text group enabled; this is the
    // picture to compare with.
    w->JmSym->clear();
    w->Dale();
    ASSERT_EQ(w->Page(), 2);
    const QImage on = w->grab().toImage();
    w->Zpet();
    w->JmPopis->clear();
    w->JmSym->setText("ZNACKA");
    w->FrKodCell->JmCell->setText(QString::fromStdString(folder.Write("lib.cel", TestLibrary())));
    // The handler is called by hand after the path is set, so that the library is taken in before
    // the step to the cells page.
    w->FrKodCell->JmCellChange();
    w->Dale();
    ASSERT_EQ(w->Page(), 1);
    EXPECT_EQ(w->FrKodCell->Table().Count(), 3) << "A, B and X once each";
    ASSERT_TRUE(w->BtnDale->isEnabled());
    w->Dale();
    ASSERT_EQ(w->Page(), 2);
    EXPECT_FALSE(w->GbText->isEnabled());
    EXPECT_FALSE(w->DgnLevVyska->isEnabled());
    const QImage off = w->grab().toImage();
    const char* shot = std::getenv("TARVO_SCREENSHOT_DIR");
    if (shot)
        off.save(QString::fromUtf8(shot) + "/dbtodgn_page2.png");
    // The group's caption drawn in the disabled colour.
    const QRect r = w->GbText->geometry().translated(w->Notebook->mapTo(w.get(), QPoint(0, 0)));
    ASSERT_TRUE(on.rect().contains(r));
    // Only the top 24 lines are compared, where the caption is. The state of the group was checked
    // above; this shows that the user can see it too.
    int differ = 0;
    for (int y = r.top(); y < r.top() + 24; ++y)
        for (int x = r.left(); x < r.right(); ++x)
            differ += on.pixel(x, y) != off.pixel(x, y);
    EXPECT_GT(differ, 20) << "the disabled caption looks the same as the enabled one";
}

// The settings under "BodDb_Dgn\": restored when the wizard opens, the remembered description read on
// arriving at the cells page, and saved when it closes (the height in hundredths).
TEST_F(DbToDgnWindow, TheSettingsComeBackAndTheRememberedDescriptionIsRead) {
    const std::string lib = folder.Write("lib.cel", TestLibrary());
    // A single row, A assigned to ABC, written to a description file of its own; finding it again
    // on the cells page proves that the file was read.
    TKodCellTable rows;
    TKodyZapMap a;
    a.k.Assign("A");
    a.znb.Assign("ABC");
    a.zapnut = true;
    rows.Add(a);
    const std::string kdd = folder.Dir + "/body.kdd";
    // The 2 is the cell size, which comes back from Settings() below.
    WriteKdd(kdd, lib, 2, rows, false);
    const std::string ini = folder.Dir + "/tarvo.ini";
    {
        // The block closes the ini object before the wizard reads the same file.
        platform::TMemIniFile f(ini);
        for (const auto& [key, value] :
             {std::pair{"TxtLvl", 12}, {"TxtColor", 5}, {"TxtCentr", 0}, {"TxtVyska", 250}})
            f.WriteInteger("BodDb_Dgn", key, value);
        f.WriteString("BodDb_Dgn", "JmKodyDgn", kdd);
        f.UpdateFile();
    }
    // Must be set before Open, since the wizard restores its settings while opening. From the
    // file, 250 becomes 2.50 and centring 0 becomes LT.
    FilesCtx().CachedIniName = ini;
    platform::TDataSet t = Points(true);
    auto w = Open(t);
    EXPECT_EQ(w->DgnLevVyska->text().toStdString(), "12");
    EXPECT_EQ(w->DgnColNac->text().toStdString(), "5");
    EXPECT_EQ(w->ColNacrt->ColorIndex(), 5);
    EXPECT_TRUE(w->RbLT->isChecked());
    EXPECT_EQ(w->DgnVysCis->text().toStdString(), "2.50");
    // The description is not needed before this step: it is the arrival at page 1 that must bring
    // it in.
    w->Dale();
    ASSERT_EQ(w->Page(), 1);
    const int32_t i = w->FrKodCell->Table().Find("A");
    ASSERT_GE(i, 0);
    EXPECT_EQ(w->FrKodCell->Table().Row(i).znb.Str(), "ABC");
    EXPECT_EQ(w->FrKodCell->JmCell->text().toStdString(), lib);
    EXPECT_DOUBLE_EQ(w->Settings().CellSize, 2);
    // In hundredths 1.234 is 123.4, and the whole number 123 is what gets stored.
    w->DgnVysCis->setText("1.234");
    w->RbLB->setChecked(true);
    // Leaving without an export saves the settings too. The file is then read by a new object, so
    // the values checked are those on the disk.
    w->reject();
    const platform::TMemIniFile f(ini);
    EXPECT_EQ(f.ReadInteger("BodDb_Dgn", "TxtVyska", 0), 123);
    EXPECT_EQ(f.ReadInteger("BodDb_Dgn", "TxtCentr", 0), 1);
    FilesCtx().CachedIniName.clear();
}

TEST_F(DbToDgnWindow, StartExportuWritesTheDrawingAndItsLinkAndCloses) {
    // The test needs a real drawing to write into and is skipped where there is none. It works on
    // a copy, as the export changes the file.
    const std::string seed = OutsideDgn("seed_2d.dgn");
    if (seed.empty())
        GTEST_SKIP() << "no outside seed";
    const std::string out = folder.Copy(seed, "body.dgn");
    platform::TDataSet t = Points(true);
    // The database lies in a folder db below the start path, so the link file must name it
    // relative to that path, as DATABASE=db\.
    link.ActDb = folder.Dir + "/db/body.dbf";
    link.ActTable = "BODY";
    link.SetStartPath(folder.Dir);
    auto w = Open(t);
    // Emptied so that the step to the cells page fills it with this table's codes only.
    w->FrKodCell->Table().Clear();
    w->FrKodCell->JmCell->setText(QString::fromStdString(folder.Write("lib.cel", TestLibrary())));
    w->Dale();
    ASSERT_EQ(w->Page(), 1);
    for (int32_t i = 0; i < w->FrKodCell->Table().Count(); ++i) {
        TKodyZapMap r = w->FrKodCell->Table().Row(i);
        // A gets the cell ABC, B gets PT1 and X none. With two records each for A and B that makes
        // the 4 cells of the closing message.
        r.znb.Assign(r.k.Str() == "A" ? "ABC" : r.k.Str() == "B" ? "PT1" : "");
        w->FrKodCell->Table().SetRow(i, r);
    }
    w->Dale();
    w->RbLT->setChecked(true);
    const std::vector<uint8_t> garbage(1024, 0x5A);
    const std::string bad = folder.Write("bad.dgn", garbage);
    std::string chosen = "bad.dgn";
    // A repeating timer rather than a single shot: the drawing dialog opens once for each of the
    // two attempts, and ticks that find another window on top do nothing. The chosen name is
    // captured by reference, so changing it between the clicks is enough.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget())) {
            d->SetSlozka(folder.Dir);
            d->edName->setText(QString::fromStdString(chosen));
            d->OkClick();
        }
    });
    timer.start(10);
    // A file that is not a DGN drawing: the error shown, the file as it was, the wizard still open.
    dialogs.PrepsatAnswers.push_back(10002); // into the drawing as it is
    w->Button1->click();
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Shown.back().substr(0, 14), "Chybný soubor") << dialogs.Shown.back();
    EXPECT_EQ(ReadBytes(bad), garbage);
    EXPECT_TRUE(w->isVisible());
    // A failed export must not leave a link file behind either.
    EXPECT_FALSE(platform::FileExists(folder.Dir + "/bad.dgx"));
    chosen = "body.dgn";
    dialogs.PrepsatAnswers.push_back(10002);
    w->Button1->click();
    timer.stop();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Shown.back(), "Do souboru " + out + "\nbylo vloženo 4 buněk");
    // Looked up without regard to letter case, as the file system may tell body.dgx from body.DGX.
    // Binary mode keeps the \r\n that the searches below include.
    std::ifstream in(platform::FindFileNoCase(folder.Dir + "/body.dgx"), std::ios::binary);
    std::stringstream dgx;
    dgx << in.rdbuf();
    EXPECT_NE(dgx.str().find("DATABASE=db\\\r\n"), std::string::npos) << dgx.str();
    EXPECT_NE(dgx.str().find("TableName=BODY\r\n"), std::string::npos) << dgx.str();
    TDgnObj d(out, platform::fmOpenRead, nullptr);
    int texts = 0;
    // Elements are numbered from 1, so the count itself is a valid number. Type 17 is the DGN text
    // element.
    for (int32_t i = 1; i <= d.CountRec(); ++i) {
        TDgnElement e;
        if (d.GetElement(i, e) && e.ElTyp == 17 && !e.ElKom) {
            ++texts;
            EXPECT_EQ(e.E[37], 0) << "LT";
        }
    }
    // The texts t1, t2, t3 and t5. The X record has no cell but still gets its text, and the
    // fourth record has a cell but no text, so both counts are 4 for different records.
    EXPECT_EQ(texts, 4);
}

} // namespace
} // namespace tarvo
