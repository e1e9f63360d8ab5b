// The export window offscreen over a list written by the list subsystem: the OK state by page and
// selection, the caption, the rounding of a list, the code and note controls and the settings kept.
#include "transform/qt/MpExport.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/qt/OpenDGN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/source/qt/FrSelCel.h"
#include "dgn/source/qt/SelCell.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "platform/Dbf.h"
#include "jobs/PrepsatU.h" // prOverwrite

#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "foundation/DbfUtil.h" // TXbaseStruct
#include "platform/Path.h"
#include "display/DGData_S.h"
#include "display/DgData.h" // GDM_GDSCLOSED
#include "display/tests/FakeFontLib.h"
#include "appearance/pickers/Jxbutt.h"
#include "foundation/tests/ProgressStubs.h"
#include "transform/EtrfKro.h"
#include "pointlists/qt/SezLst.h"
#include "pointlists/qt/SezVyb4.h"
#include "transform/qt/SezTransf.h"
#include "shell/tests/ScriptedDialogs.h"
#include "transform/pointexport/MpExportNast.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <utility>

namespace tarvo::test {

// The window over a list, with the settings file in a folder of the test and scripted dialogs.
class ExportWindow : public ExportFixture {
protected:
    // The folder provider goes in before a window can exist, because the settings file's name
    // depends on it. SetShellDialogs takes the address of the member Dialogs, so the destructor
    // has to withdraw it before the member dies.
    ExportWindow() {
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        folders->Env["LOCWS"] = Root.Dir("ws");
        InitFolders(std::move(folders));
        SetShellDialogs(&Dialogs);
    }
    // Tears down in the reverse sense: the window first, then whatever was scheduled with
    // deleteLater, and only then the dialogs and the folders, so that a closing window still finds
    // both. W is null when the window has already deleted itself, and deleting null does nothing.
    ~ExportWindow() override {
        delete W.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellDialogs(nullptr);
        ResetFolders();
    }
    // Opens the window as the program does and pumps, so that what the opening posted has been
    // handled before the test looks. With the window already open it switches that one to the
    // page: the DBF and mask test keeps using its first reference across such calls. The reference
    // is valid only as long as the window lives, and a finished export usually ends it.
    TFMpExport& Okno(TXyzObj0& l, const std::string& page = "TxtOut") {
        W = &OtevriMpExport(l, page);
        Pump();
        return *W;
    }
    // Drains the message bus until it reports nothing handled. What OK or a close posts takes
    // effect only here, so tests pump between the click and the check. Objects waiting for
    // deleteLater are not covered; tests that need them gone send the DeferredDelete events
    // themselves.
    static void Pump() {
        while (platform::MessageBus().processPendingMessages()) {
        }
    }
    // Holds the temporary and workspace folders, apart from the base class's Temp, whose folder
    // one test lists before and after a cancelled save.
    TTestDir Root;
    // Answers are queued before the click that needs them: SaveNames and OpenNames for file
    // dialogs, where nullopt means cancelled, and Answers for questions. What was asked can be
    // read afterwards in SaveSpecs, OpenSpecs, Captions and Shown. An empty SaveSpecs is how the
    // tests prove that no export got as far as its file.
    TScriptedDialogs Dialogs;
    // A QPointer, because the window deletes itself after a successful export or a close; it then
    // turns null instead of dangling.
    QPointer<TFMpExport> W;
};

namespace {

// Walks one open window through the states that decide OK: no selection, a selection, each text
// sub-page, a good and a bad mask, the other pages, and finally no list at all. Each part starts
// from the state the one before it left, so the order matters.
TEST_F(ExportWindow, OkFollowsTheSelectionAndThePagesWithAWriter) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2)});
    // Deselected before the window opens, so that the first OK state checked is the one worked out
    // at opening and not one brought by a message.
    l.DeSelectAll();
    TFMpExport& w = Okno(l);
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_EQ(w.NtbTyp->currentWidget()->objectName().toStdString(), "TxtOut");
    EXPECT_EQ(w.HelpContext(), 431);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // A new QKeyEvent starts out accepted. It is ignored here so that the acceptance checked below
    // can only come from the window.
    f1.ignore();
    QCoreApplication::sendEvent(&w, &f1);
    EXPECT_TRUE(f1.isAccepted()) << "F1 asks for the page's topic";
    EXPECT_FALSE(w.HelpRequest(w.HelpContext())) << "no help system answers it";
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "no point selected";
    l.SelectAll();
    // Selecting rows changes the list; this message announces it, and the caption and OK are
    // checked after it.
    platform::MessageBus().SendToAllForms(GDM_SEZSELCOUNT, 0, &l);
    EXPECT_EQ(w.windowTitle().toStdString(), l.FLokalita + " - 2 bodů vybráno");
    EXPECT_TRUE(w.BtnOk->isEnabled());
    // One entry per sub-page in tab order. The only false one is the mask page, which has no
    // translated mask yet. The loop runs to the tab count, so a new sub-page needs its entry here
    // too.
    const bool ok[] = {true, false, true, true, true, true, true, true, true};
    for (int i = 0; i < w.NtbTxt->count(); ++i) {
        w.NtbTxt->setCurrentIndex(i);
        EXPECT_EQ(w.BtnOk->isEnabled(), ok[i]) << w.NtbTxt->tabText(i).toStdString();
    }
    // The mask page once a mask is translated; an edit takes it back.
    w.NtbTxt->setCurrentIndex(etSpecialni);
    w.edMaska->setText("#P#C,U,8,0#");
    w.PrelozMasku();
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_EQ(w.ListMask->count(), 4);
    EXPECT_FALSE(w.btnPrelMask->isEnabled());
    EXPECT_TRUE(w.btnUlozMasku->isEnabled());
    // The last number of a field is its count of decimals, and 8 lies outside 0 to 7. The refusal
    // quotes the field, and it also takes away the OK that the good mask before it had earned.
    w.edMaska->setText("##X,U,8,8#");
    w.PrelozMasku();
    EXPECT_EQ(Dialogs.Shown.back(), "Chybný počet des.míst <0,7> \rX,U,8,8");
    EXPECT_FALSE(w.BtnOk->isEnabled());
    // Page names with their help topics, 0 where the page has none. Of the three only DbfOut keeps
    // OK disabled, as no template has been read, and the choice of text type is hidden on all of
    // them.
    const std::pair<const char*, int32_t> strany[] = {{"DgnOut", 432}, {"DbfOut", 433}, {"NewSez", 0}};
    for (const auto& [page, help] : strany) {
        w.SetStrana(page);
        EXPECT_EQ(w.NtbTyp->currentWidget()->objectName().toStdString(), page);
        EXPECT_EQ(w.HelpContext(), help) << page;
        EXPECT_EQ(w.BtnOk->isEnabled(), std::string(page) != "DbfOut") << page;
        EXPECT_TRUE(w.RgTypTxt->isHidden()) << page;
    }
    // A closed list's layer leaves the window without a list.
    platform::MessageBus().SendToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
    EXPECT_EQ(w.E.Dsez, nullptr);
    EXPECT_EQ(w.windowTitle().toStdString(), "");
}

// The rounding button follows the list's DesMist as it stands at opening, so it is set first: 0
// decimals tick "dm". The start value shows only for the numberings that count: choice 1 may start
// from 0, choice 2 from 1, and choice 6 hides the field again.
TEST_F(ExportWindow, RoundingNumberingAndTheStartValue) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    l.DesMist = 0;
    TFMpExport& w = Okno(l);
    EXPECT_EQ(w.grZaokr->checkedButton()->text().toStdString(), "dm");
    EXPECT_TRUE(w.veCitac->isHidden());
    w.cbxCislo->setCurrentIndex(1);
    EXPECT_FALSE(w.veCitac->isHidden());
    EXPECT_EQ(w.veCitac->minimum(), 0);
    EXPECT_EQ(w.veCitac->maximum(), 99999999) << "12-digit numbers";
    w.cbxCislo->setCurrentIndex(2);
    EXPECT_EQ(w.veCitac->minimum(), 1);
    w.cbxCislo->setCurrentIndex(6);
    EXPECT_TRUE(w.veCitac->isHidden());
}

// Enter in the numbering controls moves on and never presses OK; no button is the default.
TEST_F(ExportWindow, EnterInTheNumberingMovesOn) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    // Qt makes push buttons inside a dialog autoDefault on their own, and Enter in a field would
    // then press one of them. Each button has to have both properties off, including any added
    // later.
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->text().toStdString();
    w.cbxCislo->setCurrentIndex(1);
    // Without an enabled OK the missing export below would prove nothing.
    ASSERT_TRUE(w.BtnOk->isEnabled());
    w.cbxCislo->setFocus();
    QTest::keyClick(w.cbxCislo, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.veCitac);
    // Key_Return is the main key and Key_Enter the one on the keypad. Qt reports them as different
    // keys, so each of the two controls gets one of them.
    QTest::keyClick(w.veCitac, Qt::Key_Enter);
    EXPECT_NE(w.focusWidget(), w.veCitac);
    // An export started by mistake would still be waiting on the bus, so it is given the chance to
    // run before the check that it did not.
    Pump();
    EXPECT_TRUE(Dialogs.SaveSpecs.empty()) << "no export started";
    EXPECT_EQ(MpExportOkno(), &w);
}

// The lines of a file written by the window, without their CR LF.
std::vector<std::string> Radky(const std::string& file) {
    // Binary mode keeps the CR on every platform, and it is then cut off by hand. A line break at
    // the end of the file adds no empty line, and a file that cannot be opened gives an empty
    // vector, which a comparison with the expected lines catches.
    std::ifstream f(file, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);)
        r.push_back(l.ends_with('\r') ? l.substr(0, l.size() - 1) : l);
    return r;
}

// The total-station types in their order: the third is the one written as a Topcon text file; OK writes the
// type chosen.
TEST_F(ExportWindow, TheTotalStationTypes) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    // The group box is no member of the window, so it is reached as the parent of its first
    // button.
    const auto* box = qobject_cast<QGroupBox*>(w.RgTotal->button(0)->parentWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title().toStdString(), " Typ ");
    std::vector<std::string> typy;
    for (int i = 0; i < 3; ++i)
        typy.push_back(w.RgTotal->button(i)->text().toStdString());
    EXPECT_EQ(typy, (std::vector<std::string>{"GSI  Leica 8", "GSI  Leica 16", "GPT 700 Topcon"}));
    // The flag picks between the two kinds of total-station file: true gives the text file with
    // TXT, false a GSI file. It is checked directly because the run through OK below covers only
    // GSI.
    EXPECT_EQ(VystupSpec(etTotalni, true).DefaultExt, "TXT");
    EXPECT_EQ(VystupSpec(etTotalni, false).DefaultExt, "GSI");
    // "GSI  Leica 16" through OK: a GSI file of one block per point.
    w.NtbTxt->setCurrentIndex(etTotalni);
    w.RgTotal->button(1)->setChecked(true);
    ASSERT_TRUE(w.BtnOk->isEnabled());
    Dialogs.SaveNames.push_back(Path("out.gsi"));
    w.BtnOk->click();
    Pump();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "GSI");
    const std::vector<std::string> radky = Radky(Path("out.gsi"));
    ASSERT_EQ(radky.size(), 1u);
    // In GSI the leading asterisk marks the 16-character form, which tells this type from the
    // 8-character one. Word index 11 carries the point number, here in block 0001.
    EXPECT_TRUE(radky[0].starts_with("*110001+")) << radky[0];
}

TEST_F(ExportWindow, CodesAndNotesAreNeverBothTicked) {
    TBodSpec a(84, 1);
    a.pozn = "kryt";
    MakeList({a}, "body.XYZ");
    // The note and this companion file with the list's base name are in place before the window
    // opens. Both boxes are then asserted enabled, because click() on a disabled box does nothing
    // and the exclusion would go untested.
    std::ofstream(Path("body.JXD"), std::ios::binary) << std::string(32, '\0');
    WriteTextLines(Path("kody.txt"), {"KV=vpusť"});
    TFMpExport& w = Okno(*List);
    ASSERT_TRUE(w.CbxKodZap->isEnabled());
    ASSERT_TRUE(w.CbxPoznamka->isEnabled());
    w.CbxPoznamka->click();
    Pump();
    EXPECT_TRUE(w.CbxPoznamka->isChecked());
    // Real clicks are used throughout, since the two boxes untick each other in answer to the
    // user. Each is clicked while the other is ticked, so both directions are covered.
    w.CbxKodZap->click();
    Pump();
    EXPECT_FALSE(w.CbxPoznamka->isChecked()) << "codes untick the notes";
    EXPECT_TRUE(w.KodRename->isEnabled());
    EXPECT_FALSE(w.ChbxPrelKod->isEnabled()) << "no translation file";
    w.CbxPoznamka->click();
    Pump();
    EXPECT_FALSE(w.CbxKodZap->isChecked()) << "notes untick the codes";
    EXPECT_FALSE(w.ChbxPrelKod->isEnabled());
    // A chosen translation file ticks the translation.
    w.CbxKodZap->click();
    Pump();
    // The name is queued before the button asks for it. Until a file has been chosen, the
    // translation box stays disabled even with the codes ticked.
    Dialogs.OpenNames.push_back(Path("kody.txt"));
    w.BtnKodRename->click();
    Pump();
    EXPECT_TRUE(w.ChbxPrelKod->isEnabled());
    EXPECT_TRUE(w.ChbxPrelKod->isChecked());
    EXPECT_TRUE(w.ChBxPouzePrel->isEnabled());
}

TEST_F(ExportWindow, SettingsWrittenAndReadGiveTheSameControls) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    {
        // The values set here differ from the defaults, so that the second window can only show
        // them by having read them. Closing and pumping comes before the settings are read,
        // because the close is what writes them.
        TFMpExport& w = Okno(l);
        w.RGObsahTxt->button(7)->setChecked(true);
        w.rgSepTxt->button(4)->setChecked(true);
        w.KodSep->setText(" ");
        w.RgEtrf->button(1)->setChecked(true);
        w.cbxCislo->setCurrentIndex(5);
        w.DgnRadky[1].Flag->setChecked(true);
        w.DgnRadky[1].Level->setValue(12);
        w.lvlBody->setText("BODY");
        w.close();
        Pump();
    }
    const platform::TMemIniFile ini(IniFileName());
    // This row was not touched and shows the stored form of its defaults: the flag, the level, the
    // colour and a size with two decimals. The sketch row below differs in its flag and in level
    // 12.
    EXPECT_EQ(ini.ReadString("Export", "DgnTecka", ""), "Ano,40,4,0.00");
    // A separator of one blank is stored between tildes and has to come back as the bare blank,
    // which is checked on the second window.
    EXPECT_EQ(ini.ReadString("Export", "KodSep", ""), "~ ~");
    EXPECT_EQ(ini.ReadString("Export", "DgnNacrt", ""), "Ano,12,4,0.00");
    // Read once without a window, so that a failure tells whether the file or the filling of the
    // controls went wrong.
    TMpExportNast n;
    n.Read(ini, "Export");
    EXPECT_EQ(n.RGObsahTxt, 7);
    EXPECT_EQ(n.DxfCisTyp, 5);
    TFMpExport& w = Okno(l);
    EXPECT_EQ(w.RGObsahTxt->checkedId(), 7);
    EXPECT_EQ(w.rgSepTxt->checkedId(), 4);
    EXPECT_FALSE(w.ESepTxt->isHidden());
    EXPECT_EQ(w.KodSep->text().toStdString(), " ");
    EXPECT_EQ(w.RgEtrf->checkedId(), 1);
    EXPECT_EQ(w.cbxCislo->currentIndex(), 5);
    EXPECT_TRUE(w.DgnRadky[1].Flag->isChecked());
    EXPECT_EQ(w.DgnRadky[1].Level->value(), 12);
    EXPECT_EQ(w.lvlBody->text().toStdString(), "BODY");
    EXPECT_EQ(w.RGXmlXY->checkedId(), 2);
    w.close();
    Pump();
    // A stored scale of 0 stands for 1:1000.
    platform::TMemIniFile nula(IniFileName());
    // Changed while no window is open, since a closing window writes its own values over these.
    nula.WriteInteger("Export", "DgnMerCis", 0);
    nula.UpdateFile();
    EXPECT_EQ(Okno(l).DgnMer->value(), 1000);
}

// OK on the page "NewSez": a new list of the list's kind with the selected points.
TEST_F(ExportWindow, TheNewListPageWritesANewList) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3)}, "body.XYZ2");
    l.First();
    // Drops the first of three points from the selection, so a list that copied every point would
    // show in the size of the file.
    l.SetSelectRow(l.CurRec(), false);
    TFMpExport& w = Okno(l);
    w.SetStrana("NewSez");
    const auto* popis = w.NtbTyp->currentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(popis);
    EXPECT_EQ(popis->text().toStdString(), "Export vybraných bodu do nového seznamu");
    ASSERT_TRUE(w.BtnOk->isEnabled());
    Dialogs.SaveNames.push_back(Path("novy.XYZ2"));
    w.BtnOk->click();
    Pump();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Výstup do nového seznamu");
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "XYZ2");
    // 512 bytes plus 67 for each of the two selected points, 646 in all. With the third point it
    // would be 713.
    EXPECT_EQ(std::filesystem::file_size(Path("novy.XYZ2")), 512u + 2u * 67u);
    EXPECT_EQ(MpExportOkno(), nullptr) << "the window closes after the export";
}

// A 15-digit list is refused before the file is asked for; the window stays ready.
TEST_F(ExportWindow, TheNewListPageRefusesA15DigitListBeforeAskingForTheFile) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)}, "body.XYZ");
    TFMpExport& w = Okno(l);
    w.SetStrana("NewSez");
    // Set in the open window after the opening, so the list itself remains an ordinary one and
    // only the check made on OK is exercised.
    w.E.FSezTyp = ss_qy15;
    w.BtnOk->click();
    Pump();
    // The refusal has to come before the dialog, otherwise the user would pick a file, or agree to
    // overwrite one, for nothing.
    EXPECT_TRUE(Dialogs.SaveSpecs.empty()) << "no file asked for";
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "15 mistne cislo neni podporovano !");
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_TRUE(w.BtnOk->isEnabled());
}

// The middle point is taken out of the selection, so the file must skip a record and go on after
// it instead of stopping there.
TEST_F(ExportWindow, OkWritesOneLinePerSelectedPoint) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2100), TBodSpec(84, 3, 1200, 2200)}, "body.XYZ");
    l.First();
    l.Next();
    l.SetSelectRow(l.CurRec(), false);
    TFMpExport& w = Okno(l);
    w.RGObsahTxt->button(2)->setChecked(true);
    Dialogs.SaveNames.push_back(Path("out.txt"));
    w.BtnOk->click();
    Pump();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Výstup do TXT");
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "TXT");
    // The dialog starts in the folder of the list.
    EXPECT_EQ(Dialogs.SaveSpecs[0].InitialDir, platform::ExtractFileDir(l.FileName()));
    // The expected numbers are printed by the list itself, so the test does not tie the line to
    // one layout of a point number. Content 2 writes the number and both coordinates with three
    // decimals, separated by blanks.
    const std::string n1 = l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0)));
    const std::string n3 = l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 3, 0)));
    EXPECT_EQ(Radky(Path("out.txt")),
              (std::vector<std::string>{n1 + " 1000.000 2000.000", n3 + " 1200.000 2200.000"}));
    EXPECT_EQ(MpExportOkno(), nullptr) << "the window closes after the export";
}

TEST_F(ExportWindow, ACancelledSaveWritesNothingAndKeepsTheWindowReady) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    // The names are sorted because a directory iterator promises no order, and two equal folders
    // could otherwise compare as different.
    const auto soubory = [&] {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(Temp.Root.Path))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    // Taken after the window has opened, so that anything the opening itself creates does not
    // count as written by the export.
    const std::vector<std::string> pred = soubory();
    Dialogs.SaveNames.push_back(std::nullopt);
    w.BtnOk->click();
    Pump();
    EXPECT_EQ(soubory(), pred) << "nothing written";
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_TRUE(w.BtnOk->isEnabled()) << "OK again, not a dead button";
}

// Numbering 4 leaves only the last part of the number, so points 84/1 and 81/1 both become 1.
// Answering No ends before the file dialog and leaves the window open. With Yes both lines are
// written, repeated number and all.
TEST_F(ExportWindow, RepeatedNumbersAreAskedAbout) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1, 1000, 2000), TBodSpec(81, 1, 1100, 2100)}, "body.XYZ");
    TFMpExport& w = Okno(l);
    w.cbxCislo->setCurrentIndex(4);
    w.RGObsahTxt->button(2)->setChecked(true);
    Dialogs.Answers.push_back(mrNo);
    w.BtnOk->click();
    Pump();
    EXPECT_EQ(Dialogs.Captions, std::vector<std::string>{"Dotaz"});
    EXPECT_TRUE(Dialogs.SaveSpecs.empty()) << "no file is asked for";
    EXPECT_EQ(MpExportOkno(), &w);
    // The second OK goes through the question again, so it needs an answer of its own along with
    // the file name.
    Dialogs.Answers.push_back(mrYes);
    Dialogs.SaveNames.push_back(Path("dupl.txt"));
    w.BtnOk->click();
    Pump();
    // The point of 81 comes out first although it was given second, so the lines do not follow the
    // order in which the points were made.
    EXPECT_EQ(Radky(Path("dupl.txt")),
              (std::vector<std::string>{"1 1100.000 2100.000", "1 1000.000 2000.000"}));
}

// "Čti masku" reads and translates a mask file; "Ulož masku" writes the translated mask, once, until the
// mask is edited, which also takes OK away.
TEST_F(ExportWindow, TheMaskFilesThroughTheWindow) {
    TXyzObj0& l = MakeList({TBodSpec(84, 4321, 600000.12, 2000)}, "body.XYZ");
    TFMpExport& w = Okno(l);
    w.NtbTxt->setCurrentIndex(etSpecialni);
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "no mask yet";
    // The line with the semicolon is a comment and has to be skipped; only the second line may
    // reach the mask field.
    WriteTextLines(Path("cti.MSK"), {"; komentář", "#P#C,U,8,0#"});
    Dialogs.OpenNames.push_back(Path("cti.MSK"));
    w.btnCtiMask->click();
    EXPECT_EQ(Dialogs.Shown.back(), "Načtení masky");
    EXPECT_EQ(w.edMaska->text().toStdString(), "#P#C,U,8,0#");
    EXPECT_TRUE(w.E.JeMaska);
    EXPECT_GT(w.ListMask->count(), 0) << "the preview";
    EXPECT_TRUE(w.BtnOk->isEnabled());
    ASSERT_TRUE(w.btnUlozMasku->isEnabled());
    Dialogs.SaveNames.push_back(Path("uloz.MSK"));
    w.btnUlozMasku->click();
    EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Uložení masky");
    // The saved file holds the mask alone: the comment of the file it was read from is not carried
    // over.
    EXPECT_EQ(Radky(Path("uloz.MSK")), std::vector<std::string>{"#P#C,U,8,0#"});
    EXPECT_FALSE(w.btnUlozMasku->isEnabled()) << "saved";
    // A typed key changes the mask as a user would. The translation then no longer belongs to the
    // text shown, so OK goes and the button that translates comes back.
    QTest::keyClick(w.edMaska, Qt::Key_X);
    EXPECT_FALSE(w.E.JeMaska);
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "an edited mask is translated again first";
    EXPECT_TRUE(w.btnPrelMask->isEnabled());
}

// Three exports, each with a window of its own, since a successful one closes its window. The
// settings written by one closing are read by the next, so each block chooses its sub-page and its
// numbering where they matter.
TEST_F(ExportWindow, MaskCsvAndEtrfThroughTheWindow) {
    TXyzObj0& l = MakeList({TBodSpec(84, 4321, 600000.12, 2000)}, "body.XYZ");
    {
        TFMpExport& w = Okno(l);
        w.NtbTxt->setCurrentIndex(etSpecialni);
        w.cbxCislo->setCurrentIndex(4);
        // The constant P is followed by point 4321 in eight places, 00004321. Then come a blank
        // and Y in millimetres: 600000.12 times 1000 is 600000120.000, filled with a zero to 14
        // characters, and the sign stands in front of them.
        w.edMaska->setText("#P#C,U,8,0# #Y,S,14,3,MM#");
        w.PrelozMasku();
        Dialogs.SaveNames.push_back(Path("maska.txt"));
        w.BtnOk->click();
        Pump();
        EXPECT_EQ(Radky(Path("maska.txt")), std::vector<std::string>{"P00004321 +0600000120.000"});
    }
    {
        TFMpExport& w = Okno(l);
        w.NtbTxt->setCurrentIndex(etCsv);
        w.cbxCislo->setCurrentIndex(4);
        Dialogs.SaveNames.push_back(Path("body.csv"));
        w.BtnOk->click();
        Pump();
        EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Výstup do CSV");
        EXPECT_EQ(Radky(Path("body.csv")).size(), 2u);
    }
    {
        // Without the transformer's tables the export is refused before a file is asked for.
        SetEtrfKroFactory([](uint32_t) { return std::make_unique<TEtrfKro2000>(); });
        TFMpExport& w = Okno(l);
        w.NtbTxt->setCurrentIndex(etEtrf);
        // Counted here because the two exports above have already left their requests in
        // SaveSpecs.
        const size_t asked = Dialogs.SaveSpecs.size();
        w.BtnOk->click();
        Pump();
        // The factory is shared by the whole process, so it is put back before the checks.
        SetEtrfKroFactory(nullptr);
        EXPECT_EQ(Dialogs.SaveSpecs.size(), asked);
        EXPECT_NE(Dialogs.Shown.back().find("Chybí model kvazigeoidu CR-2005"), std::string::npos);
        EXPECT_EQ(MpExportOkno(), &w);
        EXPECT_TRUE(w.BtnOk->isEnabled());
    }
}

// Covers the whole way round: OK hides the export and opens the transformation window, its OK
// sends the key back over the bus, and the export then writes the transformed coordinates.
TEST_F(ExportWindow, TheTransformationRunsBetweenOkAndTheExport) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 10, 0), TBodSpec(84, 3, 200, 100), TBodSpec(84, 4, 200, 110)},
        "body.XYZ");
    // The layer lives on the stack while the list belongs to the fixture and outlives it. They are
    // therefore separated again in the last line of the test, before the layer goes.
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    // The main window passes 1371 on to the list's window, which hands it to the export.
    platform::TMessageBus& bus = platform::MessageBus();
    bus.SetMainWindow(bus.Register([&](platform::TMessage& m) {
        // Stands in for the main window and the list's window. Without the export window there is
        // nobody to pass the message to, so it is dropped.
        if (m.Msg == MsgSezExport && MpExportOkno())
            bus.Send(MpExportOkno()->Receiver(), m.Msg, 0, m.LParam);
    }));
    TFMpExport& w = Okno(l);
    w.RGObsahTxt->button(2)->setChecked(true);
    w.CBxTransf->setChecked(true);
    w.BtnOk->click();
    Pump();
    TFSezTransf* t = SezTransfOkno();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(w.isHidden());
    // Enters one pair of points: a number into each field, each followed by the lookup that fills
    // in its coordinates. The first argument is the point in the old system, the second its
    // counterpart in the new one.
    const auto radek = [&](uint16_t a, uint16_t b) {
        t->oeCisBod1->setText(
            QString::fromStdString(l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, a, 0)))));
        t->HledejCislo(1);
        t->oeCisBod2->setText(
            QString::fromStdString(l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, b, 0)))));
        t->HledejCislo(2);
    };
    // Pairs 1 with 3 and 2 with 4, so (0, 0) goes to (200, 100) and (10, 0) to (200, 110). Both
    // distances are 10, which makes the key a quarter turn with a shift and no change of scale.
    // NovyBod opens the second row between the two entries.
    radek(1, 3);
    t->NovyBod();
    radek(2, 4);
    Dialogs.SaveNames.push_back(Path("tr.txt"));
    t->btnOK->click();
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto r = Radky(Path("tr.txt"));
    // All four points are written, those that served as targets too. Only the first two are
    // compared, as their images are exactly the points they were paired with.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].ends_with(" 200.000 100.000")) << r[0] << ": point 1 through the preview key";
    EXPECT_TRUE(r[1].ends_with(" 200.000 110.000")) << r[1];
    l.SetSezGds(nullptr);
}

TEST_F(ExportWindow, ATransformationClosedWithoutOkBringsTheExportBack) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    w.CBxTransf->setChecked(true);
    w.BtnOk->click();
    Pump();
    ASSERT_NE(SezTransfOkno(), nullptr);
    // Closing without OK counts as giving up. The deferred deletion is delivered before the
    // checks, so that the return of the export is seen with the other window gone.
    SezTransfOkno()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(w.BtnOk->isEnabled());
}

// The export repaints its progress label and lets messages through while it runs. The hook uses
// such a moment to throw in everything that could disturb it, and none of it may take effect until
// the file is finished.
TEST_F(ExportWindow, WhatThePumpBringsDuringTheExportWaitsForItsEnd) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2100), TBodSpec(84, 3, 1200, 2200)}, "body.XYZ");
    std::string lok = "Jinde";
    uint8_t orez = 0;
    auto druhy = CreateSezObj(Path("druhy.XYZ"), fmCreate, lok, orez, 7, 0, {});
    TProgressStubs progress;
    TFMpExport& w = Okno(l);
    w.RGObsahTxt->button(2)->setChecked(true);
    // Each starts with the opposite of what is expected, so a hook that never ran fails the test
    // instead of passing it.
    bool okBehem = true, zije = false, stranyBehem = true;
    int stranaBehem = -1;
    platform::TMessageBus& bus = platform::MessageBus();
    // Runs inside the export, once for each repaint, and captures locals by reference. The second
    // list and the stubs are therefore made before the window is used and stay until the end of
    // the test. The results kept are those of the last repaint.
    progress.Label.OnRepaint = [&] {
        // Another list activated, the selection changed, the window closed and OK asked again.
        bus.PostToAllForms(MsgSezPreh, 0, druhy.get());
        bus.PostToAllForms(GDM_SEZSELCOUNT, 0, &l);
        bus.Post(w.Receiver(), MsgSezExport, 0, int64_t{2});
        OtevriMpExport(l, "DbfOut"); // the list window's command: its table dialog waits too
        stranaBehem = w.NtbTyp->currentIndex();
        w.close();
        w.reject();
        // Delivers a deletion that close() or reject() might already have scheduled. If the window
        // did not hold it back, it would be destroyed here, under its own running export.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        zije = MpExportOkno() == &w;
        // Pumps from within the export, so the messages posted above reach the window now and have
        // to be put off by it.
        bus.processPendingMessages();
        okBehem = w.BtnOk->isEnabled();
        stranyBehem = w.NtbTyp->isEnabled() || w.CBxTransf->isEnabled();
    };
    Dialogs.SaveNames.push_back(Path("out.txt"));
    w.BtnOk->click();
    Pump();
    EXPECT_TRUE(zije) << "the window waits for the export";
    EXPECT_FALSE(okBehem) << "one export at a time";
    EXPECT_FALSE(stranyBehem) << "the pages' choices wait for the end";
    EXPECT_EQ(stranaBehem, esTxtOut) << "the running export keeps its page";
    // One request proves two things: the repeated OK started nothing, and the DBF page asked for
    // no table in the middle of the export.
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u) << "no second export";
    const auto r = Radky(Path("out.txt"));
    ASSERT_EQ(r.size(), 3u) << "the first list's points";
    EXPECT_TRUE(r[2].ends_with(" 1200.000 2200.000"));
    // The close held back during the export is carried out afterwards, and its deferred deletion
    // is delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MpExportOkno(), nullptr) << "closed after the export";
}

TEST_F(ExportWindow, AFreedLayerLeavesTheWindowWithoutAList) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    TFMpExport& w = Okno(l);
    ASSERT_TRUE(w.BtnOk->isEnabled());
    // As the program frees a layer: its list first, then the closing is announced.
    l.SetSezGds(nullptr);
    // From here on l refers to a destroyed list and must not be used. The same holds for the
    // window: when the closing is announced it can tell the layer by its address, but may no
    // longer reach into the list.
    List.reset();
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&gds));
    EXPECT_EQ(w.E.Dsez, nullptr);
    EXPECT_EQ(w.windowTitle().toStdString(), "");
    EXPECT_FALSE(w.BtnOk->isEnabled());
}

// Escape leaves by another way than close(), so it is checked that the settings are written on
// this way as well.
TEST_F(ExportWindow, EscKeepsTheSettingsAndLetsTheWindowGo) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    w.RGObsahTxt->button(5)->setChecked(true);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(MpExportOkno(), nullptr);
    const platform::TMemIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadInteger("Export", "RGObsahTxt.ItemIndex", -1), 5);
}

// A list closed during the export (its window's 1226 with none, then its layer freed) stops the export:
// nothing is written, the window stays ready without a list.
TEST_F(ExportWindow, AListClosedDuringTheExportStopsIt) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3), TBodSpec(84, 4), TBodSpec(84, 5)}, "body.XYZ");
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    TProgressStubs progress;
    TFMpExport& w = Okno(l);
    platform::TMessageBus& bus = platform::MessageBus();
    int zapisy = 0;
    // In the middle of the walk, as the program frees a layer: its window's 1226 with none, the list, then
    // the closing.
    progress.Label.OnCaption = [&] {
        // Acts on the third caption alone. By then the walk over the points has begun, and later
        // captions have to return at once, because the list and its layer link are already gone.
        if (++zapisy != 3)
            return;
        // This one is posted and the closing below is sent, so the window hears of the freed layer
        // first and gets the message without a list later. It has to cope with that order.
        bus.PostToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
        l.SetSezGds(nullptr);
        List.reset();
        bus.SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&gds));
    };
    // The name is given before the list is closed, so the missing file below is due to the stop
    // and not to a cancelled dialog.
    Dialogs.SaveNames.push_back(Path("out.txt"));
    w.BtnOk->click();
    Pump();
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
    EXPECT_EQ(Dialogs.Shown.back(), "Seznam souřadnic byl během exportu zavřen");
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_EQ(w.E.Dsez, nullptr);
    EXPECT_FALSE(w.BtnOk->isEnabled());
    EXPECT_GE(zapisy, 3) << "closed after the walk had begun";
}

// Checks the page as it opens with the defaults, then changes some values, closes, and looks at
// them twice: as text in the settings file and in a new window.
TEST_F(ExportWindow, TheDgnPageHoldsItsRowsAndTheirSettings) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    {
        TFMpExport& w = Okno(l, "DgnOut");
        std::vector<std::string> radky;
        for (const auto& r : w.DgnRadky)
            radky.push_back(r.Flag->text().toStdString());
        EXPECT_EQ(radky, (std::vector<std::string>{"Tečka", "Náčrt", "Číslo", "Výška", "Kolečko", "Buňka",
                                                   "Poznám"}));
        // Colour 255 is open to the note's row alone; the dot's row, checked here, ends at 254.
        EXPECT_EQ(w.DgnRadky[0].Color->maximum(), 254);
        EXPECT_EQ(w.DgnRadky[6].Color->maximum(), 255) << "the note's colour";
        EXPECT_EQ(w.cbVyska0->text().toStdString(), "i Z=0");
        EXPECT_FALSE(w.cbVyska0->isChecked());
        EXPECT_EQ(w.oeBunka->maxLength(), 6);
        EXPECT_FALSE(w.BtnSelCel->isEnabled()) << "no writer, no picker";
        EXPECT_EQ(w.DgnVysPred->value(), 0);
        // The height row packs two counts into one number: the whole part is the places before the
        // decimal mark and the first decimal the places after it. So 0.20 reads as 0 and 2.
        EXPECT_EQ(w.DgnVysZa->value(), 2) << "the default 0.20";
        EXPECT_EQ(w.DgnKoRad->value(), 0.5);
        w.DgnRadky[3].Flag->setChecked(true);
        w.DgnVysPred->setValue(3);
        w.DgnVysZa->setValue(1);
        w.DgnMistCis->setValue(7);
        w.cbxTecka->setCurrentIndex(1);
        w.DgnVysCis->setValue(2.25);
        w.close();
        Pump();
    }
    const platform::TMemIniFile ini(IniFileName());
    // The packing the other way: 3 places before and 1 after are stored as 3.10. The number row
    // below has a single count, so 7 becomes 7.00.
    EXPECT_EQ(ini.ReadString("Export", "DgnVyska", ""), "Ano,44,6,3.10");
    EXPECT_EQ(ini.ReadString("Export", "DgnCislo", ""), "Ano,43,4,7.00");
    // The font's number and the text height share one entry; the next one holds the position of
    // the chosen decimal mark in its list, 1 being the comma.
    EXPECT_EQ(ini.ReadString("Export", "DgnFontCislo", ""), "1,2.25");
    EXPECT_EQ(ini.ReadInteger("Export", "DgnSep", -1), 1);
    TFMpExport& w = Okno(l, "DgnOut");
    EXPECT_EQ(w.DgnVysPred->value(), 3);
    EXPECT_EQ(w.DgnVysZa->value(), 1);
    EXPECT_EQ(w.lbTecka->text().toStdString(), ",");
}

// The DXF sub-page: ranges and defaults, each box enabling its layer's fields, the settings kept.
// OK on the DXF page writes the layers the page names, upper case, with its colours.
TEST_F(ExportWindow, TheDxfPageWritesItsLayers) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2)});
    TFMpExport& w = Okno(l);
    w.NtbTxt->setCurrentIndex(etDxf);
    // Typed in lower case on purpose: the file has to name the layer BODY.
    w.lvlBody->setText("body");
    w.cbDxfV->setChecked(false);
    w.colBod->setValue(3);
    ASSERT_TRUE(w.BtnOk->isEnabled());
    Dialogs.SaveNames.push_back(Path("out.dxf"));
    w.BtnOk->click();
    Pump();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "DXF");
    const std::vector<std::string> r = Radky(Path("out.dxf"));
    const auto layers = std::count(r.begin(), r.end(), "LAYER");
    // The word stands once for the table and once for each layer in it. With the heights unticked
    // only the points and the numbers remain, which makes three.
    EXPECT_EQ(layers, 3) << "the table and its two layers";
    EXPECT_NE(std::find(r.begin(), r.end(), "BODY"), r.end());
    EXPECT_EQ(std::count(r.begin(), r.end(), "POINT"), 2);
    EXPECT_EQ(std::count(r.begin(), r.end(), "VYSKA"), 0);
}

TEST_F(ExportWindow, TheDxfPagesFieldsAndTheirBoxes) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    {
        TFMpExport& w = Okno(l);
        // One row per whole-number field: the control, its lowest and highest value and its
        // default. A new field on the page needs only another row in the table below.
        struct TPole {
            const QSpinBox* Pole;
            int Od, Do, Hodnota;
        };
        const TPole cisla[] = {{w.colBod, 0, 255, 7},      {w.colCis, 0, 255, 5},   {w.colVys, 0, 255, 2},
                               {w.DxfMistCis, 0, 12, 0},   {w.DxfVysPred, 0, 5, 0}, {w.DxfVysZa, 0, 3, 2},
                               {w.DxfMer, 1, 100000, 1000}};
        for (const TPole& c : cisla)
            EXPECT_EQ(std::make_tuple(c.Pole->minimum(), c.Pole->maximum(), c.Pole->value()),
                      std::make_tuple(c.Od, c.Do, c.Hodnota));
        for (const QDoubleSpinBox* e : {w.DxfVysCis, w.DxfVysVys})
            EXPECT_EQ(std::make_tuple(e->minimum(), e->maximum(), e->value(), e->decimals()),
                      std::make_tuple(0.05, 999.0, 1.7, 2));
        EXPECT_EQ(w.lvlBody->text().toStdString() + w.LvlCisla->text().toStdString() +
                      w.LvlVysky->text().toStdString(),
                  "BODCISLOVYSKA");
        EXPECT_EQ(w.Hladiny->tabText(0).toStdString(), "Hladiny 1");
        EXPECT_EQ(w.Hladiny->tabText(1).toStdString(), "Hladiny 2");
        const auto* skupiny = w.Hladiny->widget(1)->findChild<QLabel*>();
        ASSERT_TRUE(skupiny);
        EXPECT_EQ(skupiny->text().toStdString(), "Každá skupina do samostatné hladiny");

        const std::vector<QWidget*> cislo = {w.LvlCisla, w.DxfVysCis, w.DxfMistCis, w.colCis};
        const std::vector<QWidget*> vyska = {w.LvlVysky, w.DxfVysVys, w.DxfVysPred, w.DxfVysZa, w.colVys};
        const auto zapnute = [](const std::vector<QWidget*>& ws) {
            return std::all_of(ws.begin(), ws.end(), [](const QWidget* e) { return e->isEnabled(); });
        };
        // A test of its own and not the negation of the one above: that negation would already
        // hold with a single field disabled, while here all of them have to be.
        const auto vypnute = [](const std::vector<QWidget*>& ws) {
            return std::none_of(ws.begin(), ws.end(), [](const QWidget* e) { return e->isEnabled(); });
        };
        EXPECT_TRUE(zapnute(cislo) && zapnute(vyska)) << "both ticked at first";
        w.cbDxfC->setChecked(false);
        EXPECT_TRUE(vypnute(cislo) && zapnute(vyska));
        w.cbDxfV->setChecked(false);
        EXPECT_TRUE(vypnute(vyska));
        EXPECT_TRUE(w.lvlBody->isEnabled() && w.colBod->isEnabled()) << "the points' layer always";
        w.colCis->setValue(11);
        w.DxfVysZa->setValue(3);
        w.DxfVysCis->setValue(2.5);
        w.close();
        Pump();
    }
    const platform::TMemIniFile ini(IniFileName());
    // The number's box was unticked before the close, yet its values are stored all the same, so
    // ticking it again later brings them back.
    EXPECT_EQ(ini.ReadInteger("Export", "DxfColCis", -1), 11);
    EXPECT_EQ(ini.ReadInteger("Export", "DxfVysZa", -1), 3);
    EXPECT_EQ(ini.ReadString("Export", "DxfVysCis", ""), "2.50");
    TFMpExport& w = Okno(l);
    EXPECT_EQ(w.colCis->value(), 11);
    EXPECT_EQ(w.DxfVysZa->value(), 3);
    EXPECT_EQ(w.DxfVysCis->value(), 2.5);
    EXPECT_FALSE(w.colCis->isEnabled() || w.DxfVysZa->isEnabled())
        << "the boxes as kept, their fields with them";
}

// Enter (and Tab) on the DXF page go along each row, then to the layer names and the scale.
TEST_F(ExportWindow, EnterGoesAlongEachDxfRow) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    w.NtbTxt->setCurrentIndex(etDxf);
    // The expected way of the focus, the tab bar of the layer names included. Both boxes are
    // ticked by default here; with one unticked its fields would be disabled and the focus would
    // pass over them.
    const std::vector<QWidget*> retez = {
        w.colBod,   w.cbDxfC,    w.colCis,     w.DxfVysCis, w.DxfMistCis,        w.cbDxfV,
        w.colVys,   w.DxfVysVys, w.DxfVysPred, w.DxfVysZa,  w.Hladiny->tabBar(), w.lvlBody,
        w.LvlCisla, w.LvlVysky,  w.DxfMer};
    retez.front()->setFocus();
    for (size_t i = 1; i < retez.size(); ++i) {
        // The key goes to whatever has the focus at that moment, so after one wrong step the
        // following ones are reported as well. The first index reported is the one to look at.
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), retez[i]) << i;
    }
}

// The GPX sub-page's controls (and the KML page's title), and LandXML written through OK.
TEST_F(ExportWindow, TheGpxPagesControls) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    // Each label is compared together with its buddy, because the letter marked with & moves the
    // focus only through the buddy. The heading has none.
    std::vector<std::pair<std::string, QWidget*>> popisky;
    for (const QLabel* t : w.NtbTxt->widget(etGpx)->findChildren<QLabel*>())
        popisky.emplace_back(t->text().toStdString(), t->buddy());
    EXPECT_EQ(popisky, (std::vector<std::pair<std::string, QWidget*>>{{"GPS eXchange Format", nullptr},
                                                                      {"&Název akce", w.edGpxProjekt},
                                                                      {"&Poznámka", w.EdGpxKoment}}));
    const auto* kml = w.NtbTxt->widget(etKml)->findChild<QLabel*>();
    ASSERT_TRUE(kml);
    EXPECT_EQ(kml->text().toStdString(), "Keyhole Markup Language (Google Earth)");
    const auto* obsah = qobject_cast<QGroupBox*>(w.ChBxPoznGpx->parentWidget());
    ASSERT_TRUE(obsah);
    EXPECT_EQ(obsah->title().toStdString(), " Volitelný obsah  ");
    EXPECT_EQ(w.ChBxPoznGpx->text().toStdString(), "Poznámky k bodům");
    EXPECT_EQ(w.ChBxVyskaGpx->text().toStdString(), "Výšky bodů");
    EXPECT_EQ(w.ChBxVyskaGpx->parentWidget(), obsah);
    w.NtbTxt->setCurrentIndex(etGpx);
    EXPECT_TRUE(w.BtnOk->isEnabled());
    // LandXML through OK in the order chosen on its page.
    w.NtbTxt->setCurrentIndex(etLandXml);
    // Button 0 writes 2000.000 before 1000.000. It is chosen explicitly, since the page opens with
    // button 2 ticked.
    w.RGXmlXY->button(0)->setChecked(true);
    Dialogs.SaveNames.push_back(Path("out.xml"));
    w.BtnOk->click();
    Pump();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "XML");
    const std::vector<std::string> r = Radky(Path("out.xml"));
    EXPECT_EQ(std::count_if(r.begin(), r.end(),
                            [](const std::string& x) {
                                return x.find(">2000.000 1000.000 0.000<") != std::string::npos;
                            }),
              1);
}

// OK on the DGN page: a cell ticked without its name is refused at once; then the design file chosen in
// the DGN file dialog, made from the seed, gets the selected points and the window closes.
TEST_F(ExportWindow, TheDgnPageWritesTheSelectedPointsIntoTheFileChosen) {
    const std::string seed = Path("seed2d.dgn");
    std::ofstream(seed, std::ios::binary) << DgnSeed2D();
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3)});
    l.First();
    // Leaves points 2 and 3 selected, the two that are looked for in the finished design file.
    l.SetSelectRow(l.CurRec(), false);
    TFMpExport& w = Okno(l, "DgnOut");
    ASSERT_TRUE(w.BtnOk->isEnabled());
    w.DgnRadky[drBunka].Flag->setChecked(true);
    w.oeBunka->clear();
    w.CBxTransf->setChecked(true); // refused before the transformation is asked for
    w.BtnOk->click();
    Pump();
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Chybí jméno buňky");
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_EQ(SezTransfOkno(), nullptr);
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(w.BtnOk->isEnabled());
    w.CBxTransf->setChecked(false);
    w.DgnRadky[drBunka].Flag->setChecked(false);
    w.DgnRadky[drCislo].Flag->setChecked(true);
    w.DgnVzorVykres->setText(QString::fromStdString(seed));
    OpenDgnPorts() = {[](QWidget*, const std::string&, const std::string&, const std::string&) {
                          return std::optional<std::string>();
                      },
                      [](const std::string&) { return prOverwrite; },
                      [](QWidget*, const std::string&, const std::string&) { return true; }};
    const std::string dir = Root.Dir("dgn");
    // The click on OK does not return while the DGN dialog is open, so the dialog has to be served
    // from inside its own event loop. The timer is therefore started before the click. Ticks that
    // find no such dialog do nothing and leave it to the next one.
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget())) {
            d->SetSlozka(dir);
            d->edName->setText("body.dgn");
            d->OkClick();
        }
    });
    ok.start(10);
    w.BtnOk->click();
    Pump();
    ok.stop();
    OpenDgnPorts() = {};
    EXPECT_EQ(MpExportOkno(), nullptr) << "the window closes after the export";
    // Opened only after the window has closed, so the points are read back from the file as the
    // export left it.
    TDgnObj r(dir + "/body.dgn", fmOpenRead | fmShareDenyNone, nullptr);
    int32_t teckyLv = 0;
    std::vector<std::string> cisla;
    // Records are numbered from 1, so the last one equals the count.
    for (int32_t n = 1; n <= r.CountRec(); ++n) {
        TDgnElement el;
        if (!r.GetElement(n, el) || el.ElNoGraf)
            continue;
        // Type 3 is a line in the DGN format, used here for the dot, and 40 is the level the dot's
        // row has by default. Type 17 below is a text.
        teckyLv += el.ElTyp == 3 && el.ElLev == 40;
        if (el.ElTyp == 17)
            cisla.push_back(r.GetTxtText(el));
    }
    EXPECT_EQ(teckyLv, 2) << "a dot per selected point";
    EXPECT_EQ(cisla, (std::vector<std::string>{"2", "3"}));
}

// The DBF page asks for its table when it shows; a template read through its dialog fills the grid with
// the items proposed; OK writes a record per selected point and waits for a template again.
TEST_F(ExportWindow, TheDbfPageWritesARecordPerSelectedPoint) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3)}, "body.XYZ");
    l.First();
    l.SetSelectRow(l.CurRec(), false);
    const std::string out = Path("body.DBF"), vzor = Path("vzor.CRT");
    std::ofstream(vzor, std::ios::binary) << "CISLO N 5 0\nSTAV N 1 0\nPOZN C 8 0\n";
    // Queued before the window opens, because the page asks for its output table as soon as it
    // shows.
    Dialogs.SaveNames.push_back(out);
    TFMpExport& w = Okno(l, "DbfOut");
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Výstup do DBF");
    EXPECT_EQ(w.StaticText1->text().toStdString(), out);
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "no template yet";
    Dialogs.OpenNames.push_back(vzor);
    w.BtnVzor->click();
    EXPECT_EQ(Dialogs.OpenSpecs.back().Title, "Vzor pro vytvoření tabulky");
    EXPECT_EQ(w.Jm_Vzor->text().toStdString(), vzor);
    // The template has one line per field with its name, type, length and decimals, so three lines
    // give three rows. Column 5 holds a box with the list's items and column 6 the constant.
    ASSERT_EQ(w.Lst2->rowCount(), 3);
    EXPECT_EQ(w.Lst2->horizontalHeaderItem(5)->text().toStdString(), "Položka seznamu");
    // The item is proposed by the field's name, CISLO. A row fed by an item takes no typed
    // constant, while the row POZN gets one below.
    const auto* polozka = qobject_cast<QComboBox*>(w.Lst2->cellWidget(0, 5));
    ASSERT_TRUE(polozka);
    EXPECT_EQ(polozka->currentText().toStdString(), "CISLO");
    EXPECT_EQ(w.Lst2->item(1, 6)->text().toStdString(), "1");
    EXPECT_FALSE(w.Lst2->item(0, 6)->flags() & Qt::ItemIsEditable) << "only a constant is typed";
    w.Lst2->item(2, 6)->setText("bod");
    ASSERT_TRUE(w.BtnOk->isEnabled());
    w.BtnOk->click();
    Pump();
    EXPECT_EQ(MpExportOkno(), &w) << "the window stays";
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "until a template is read again";
    // The window is still open here, so the export must have finished with the table before it can
    // be read.
    const platform::TDbfTable t(out);
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_EQ(t.AsString(0, 0), "2");
    EXPECT_EQ(t.AsString(1, 2), "bod");
    // A cancelled output table closes the window.
    w.close();
    Pump();
    Dialogs.SaveNames.push_back(std::nullopt);
    // The reference is not kept: with the table refused the page has nothing to write to, and the
    // window goes away once the posted events are delivered.
    Okno(l, "DbfOut");
    QCoreApplication::sendPostedEvents();
    Pump();
    EXPECT_EQ(MpExportOkno(), nullptr);
}

// The mask and the template are each their own page's: switching the open window between the two pages
// enables OK only where its own is ready. The output table's dialog opens where the last table went, a
// constant is typed up to its field's length, and a new list brings its own items into the grid.
TEST_F(ExportWindow, TheDbfPageAndTheMaskPageKeepTheirOwnReadiness) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2)});
    // The table goes into another folder than the list, so the two checks of the dialog's starting
    // folder cannot both pass with the same one.
    const std::string vzor = Path("vzor.CRT"), out = Root.Dir("tabulky") + "/body.DBF";
    std::ofstream(vzor, std::ios::binary) << "CISLO N 5 0\nKKPOL N 2 0\nPOZN C 4 0\n";
    Dialogs.SaveNames.push_back(out);
    TFMpExport& w = Okno(l, "DbfOut");
    EXPECT_EQ(Dialogs.SaveSpecs.back().InitialDir, platform::ExtractFileDir(l.FileName()))
        << "the list's folder";
    w.Jm_Vzor->setText(QString::fromStdString(vzor));
    // Enter in the name field reads the template without a dialog, the other way to it besides the
    // button.
    QTest::keyClick(w.Jm_Vzor, Qt::Key_Return);
    ASSERT_TRUE(w.BtnOk->isEnabled());
    // Switches the open window to the other page, so w stays valid.
    Okno(l, "TxtOut");
    w.NtbTxt->setCurrentIndex(etSpecialni);
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "a template is no mask";
    w.edMaska->setText("#P#C,U,8,0#");
    w.PrelozMasku();
    EXPECT_TRUE(w.BtnOk->isEnabled());
    // Every return to the DBF page asks for the table anew, so another name has to be waiting.
    Dialogs.SaveNames.push_back(out);
    Okno(l, "DbfOut");
    EXPECT_EQ(Dialogs.SaveSpecs.back().InitialDir, platform::ExtractFileDir(out))
        << "the last table's folder";
    ASSERT_TRUE(w.BtnOk->isEnabled()) << "the template is still read";

    // The constant of POZN (C 4) takes four characters.
    QTableWidgetItem* pozn = w.Lst2->item(2, 6);
    w.Lst2->setCurrentItem(pozn);
    // The line editor exists only while the cell is being edited, as a child of the grid's
    // viewport, so it is opened first and then looked up.
    w.Lst2->editItem(pozn);
    auto* editor = w.Lst2->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "abcdefgh");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(); // the view commits an edit posted
    EXPECT_EQ(w.E.st1->GetPomStr(2), "abcd");

    w.BtnOk->click();
    Pump();
    EXPECT_EQ(platform::TDbfTable(out).RecordCount(), 2u);
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "the DBF page waits for a template";
    Okno(l, "TxtOut");
    w.NtbTxt->setCurrentIndex(etSpecialni);
    EXPECT_TRUE(w.BtnOk->isEnabled()) << "the mask is still translated";
    // Emptied and then typed into, so that the mask counts as edited. This takes OK from the mask
    // page only; the template is read again further down on the other page.
    w.edMaska->setText("");
    QTest::keyClick(w.edMaska, Qt::Key_X);
    EXPECT_FALSE(w.BtnOk->isEnabled());
    Dialogs.SaveNames.push_back(out);
    Okno(l, "DbfOut");
    // The template's name is still in its field, so Enter alone reads it again.
    QTest::keyClick(w.Jm_Vzor, Qt::Key_Return);
    ASSERT_TRUE(w.BtnOk->isEnabled());

    // A list without positions: its 18 items in the grid, KKPOL none of them.
    const auto* kk = qobject_cast<QComboBox*>(w.Lst2->cellWidget(1, 5));
    ASSERT_TRUE(kk);
    EXPECT_EQ(kk->currentText().toStdString(), "KKPOL");
    // MakeList puts the new list into List, which would free the first one while the window still
    // uses it. Holding it here keeps it alive until the message below has moved the window on.
    const std::unique_ptr<TXyzObj0> prvni = std::move(List);
    TXyzObj0& bez = MakeList({TBodSpec(84, 3)}, "body.XYZ");
    platform::MessageBus().Send(w.Receiver(), MsgSezPreh, 0, &bez);
    // Fetched again because the change of list may have put new boxes into the grid, and the
    // pointer from before must not be used.
    kk = qobject_cast<QComboBox*>(w.Lst2->cellWidget(1, 5));
    ASSERT_TRUE(kk);
    EXPECT_EQ(kk->count(), 18);
    // The name KKPOL has no counterpart in this list, so the row falls back to position 0, and the
    // field's stored index has to follow the box.
    EXPECT_EQ(kk->currentIndex(), 0);
    EXPECT_EQ(w.E.st1->GetPomInd(1), 0);
}

// "Buňka" clicked asks for a missing library (a cancel unticks it) and shows the picker on the library while
// the cell named is not in it; unticked, the picker hides.
TEST_F(ExportWindow, TheCellBoxShowsThePickerOnTheLibrary) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l, "DgnOut");
    QCheckBox* bunka = w.DgnRadky[drBunka].Flag;
    ASSERT_FALSE(bunka->isChecked());
    // With no library named, ticking the box has to ask for one. The first dialog is cancelled,
    // the second brings the library written below.
    w.DgnJmCelLib->clear();
    Dialogs.OpenNames.push_back(std::nullopt);
    bunka->click();
    EXPECT_FALSE(bunka->isChecked()) << "no library chosen";
    const std::vector<uint8_t> b = TestLibrary();
    const std::string lib = Path("lib.cel");
    std::ofstream(lib, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    Dialogs.OpenNames.push_back(lib);
    w.oeBunka->setText("XYZ");
    bunka->click();
    EXPECT_TRUE(bunka->isChecked());
    EXPECT_EQ(w.DgnJmCelLib->text().toStdString(), lib);
    EXPECT_TRUE(w.BtnSelCel->isEnabled());
    ASSERT_NE(SelCellWindow(), nullptr);
    EXPECT_TRUE(SelCellWindow()->isVisible()) << "the cell named is not in the library";
    EXPECT_EQ(SelCellWindow()->LibName(), lib);
    // A cell dragged from the picker names itself in the field; a text from elsewhere is refused.
    TDgnCells& cells = *SelCellWindow()->CelLib();
    // Makes ABC the current cell of the library, the one the picker's drag data is taken from.
    ASSERT_TRUE(cells.GetCelName("ABC", cells.ActCel));
    // During a real drag Qt would own the data; here no drag is started, so the test frees it
    // itself.
    const std::unique_ptr<QMimeData> cell(SelCellWindow()->FrSCB->CellMimeData());
    QMimeData other;
    other.setText("PT1");
    const QPoint at = w.oeBunka->rect().center();
    // The foreign text comes first and the cell second. The drop is sent even after a refused
    // enter, which Qt would not do with a mouse, so the field is tested on both events.
    for (QMimeData* data : {&other, cell.get()}) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(w.oeBunka, &enter);
        EXPECT_EQ(enter.isAccepted(), data == cell.get());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {}, QEvent::Drop);
        QApplication::sendEvent(w.oeBunka, &drop);
    }
    EXPECT_EQ(w.oeBunka->text().toStdString(), "ABC");
    bunka->click();
    EXPECT_FALSE(SelCellWindow()->isVisible());
    EXPECT_FALSE(w.BtnSelCel->isEnabled());
    // The picker is a window of its own that the fixture does not know, so the test closes it and
    // has it deleted.
    SelCellWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every range and text of the DGN page.
TEST_F(ExportWindow, TheDgnPagesRangesAndTexts) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l, "DgnOut");
    const std::pair<const QSpinBox*, std::pair<int, int>> cisla[] = {
        {w.DgnRadky[0].Level, {1, 63}},  {w.DgnRadky[6].Level, {1, 63}},  {w.DgnRadky[0].Color, {0, 254}},
        {w.DgnRadky[5].Color, {0, 254}}, {w.DgnRadky[6].Color, {0, 255}}, {w.DgnMistNac, {0, 8}},
        {w.DgnMistCis, {0, 12}},         {w.DgnVysPred, {0, 5}},          {w.DgnVysZa, {0, 3}},
        {w.DgnMer, {1, 100000}}};
    for (const auto& [e, r] : cisla)
        EXPECT_EQ(std::make_pair(e->minimum(), e->maximum()), r) << e->value();
    const std::pair<const QDoubleSpinBox*, std::pair<double, double>> delky[] = {{w.DgnVysCis, {0.05, 1000}},
                                                                                 {w.DgnVysVys, {0.05, 1000}},
                                                                                 {w.DgnVysPozn, {0.05, 1000}},
                                                                                 {w.DgnKoRad, {0.1, 100}},
                                                                                 {w.DgnCelRad, {0.1, 100}}};
    for (const auto& [e, r] : delky) {
        EXPECT_EQ(std::make_pair(e->minimum(), e->maximum()), r);
        EXPECT_EQ(e->decimals(), 2);
    }
    EXPECT_EQ(w.cbxTloustka->count(), 15);
    EXPECT_EQ(w.cbxTloustka->itemText(14).toStdString(), "15");
    EXPECT_EQ(w.cbxTecka->itemText(2).toStdString(), " ");
    EXPECT_EQ(w.cbVyska0->toolTip().toStdString(), "Včetně nulových výšek");
    EXPECT_EQ(w.cbxVyskaJakoCislo->text().toStdString(), "Jako číslo");
    EXPECT_EQ(w.cbxVyskaJakoCislo->toolTip().toStdString(), "Úchtný bod výšky totožný s číslem bodu");
    EXPECT_EQ(w.cbDependent->text().toStdString(), "Texty závislé na pohledu");
    EXPECT_EQ(w.rgCentrace->button(1)->text().toStdString(), "LB");
    const auto* centrace = qobject_cast<QGroupBox*>(w.rgCentrace->button(0)->parentWidget());
    ASSERT_TRUE(centrace);
    EXPECT_EQ(centrace->title().toStdString(), "Centrace");
    EXPECT_EQ(centrace->toolTip().toStdString(), "LT- vlevo nahoře\r\nLB- vlevo dole ");
    EXPECT_EQ(w.BtnSelCel->text().toStdString(), "Vybrat");
    std::vector<std::string> popisky;
    // Texts are gathered from the whole page and searched without regard to order, so moving a
    // label does no harm. The label with the decimal mark is left out, since its text depends on a
    // setting.
    for (const QLabel* t : w.NtbTyp->widget(esDgnOut)->findChildren<QLabel*>())
        if (t != w.lbTecka)
            popisky.push_back(t->text().toStdString());
    for (const char* t : {" Export bodů do DGN ", "Tloušťka čáry", "Poloměr ", "Velikost", "Měřítko 1:"})
        EXPECT_NE(std::find(popisky.begin(), popisky.end(), t), popisky.end()) << t;
}

// Each row's box enables the row's own controls; "Náčrt" keeps the number short enough to leave room for
// it; "Výška" shows its decimal mark; a colour goes between a row's field and its button both ways.
TEST_F(ExportWindow, TheDgnRowsEnableTheirOwnControls) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l, "DgnOut");
    const auto zaskrtni = [&](size_t row, bool on) { w.DgnRadky[row].Flag->setChecked(on); };
    // Starts from row 1, as the dot in row 0 cannot be switched off and its controls are checked
    // separately.
    for (size_t row = 1; row < w.DgnRadky.size(); ++row)
        zaskrtni(row, false);
    struct TPripad {
        size_t Row;
        std::vector<QWidget*> Own;
    };
    // The number's font and height belong to both the sketch row and the number row. Each row is
    // therefore ticked alone and unticked again, otherwise one would keep the shared controls
    // enabled for the other.
    const TPripad pripady[] = {
        {1, {w.DgnMistNac, w.cbxFontCis, w.DgnVysCis}},
        {2, {w.DgnMistCis, w.cbxFontCis, w.DgnVysCis}},
        {3, {w.cbVyska0, w.cbxFontVys, w.DgnVysVys, w.DgnVysPred, w.DgnVysZa}},
        {4, {w.DgnKoRad}},
        {5, {w.DgnCelRad, w.oeBunka}},
        {6, {w.cbxFontPozn, w.DgnVysPozn}},
    };
    for (const TPripad& c : pripady) {
        const TFMpExport::TDgnRadek& r = w.DgnRadky[c.Row];
        std::vector<QWidget*> vse = c.Own;
        vse.insert(vse.end(), {r.Level, r.Color, r.Barva});
        for (QWidget* e : vse)
            EXPECT_FALSE(e->isEnabled()) << c.Row;
        zaskrtni(c.Row, true);
        for (QWidget* e : vse)
            EXPECT_TRUE(e->isEnabled()) << c.Row;
        zaskrtni(c.Row, false);
    }
    EXPECT_TRUE(w.DgnRadky[0].Level->isEnabled() && w.DgnRadky[0].Barva->isEnabled()) << "the dot always";
    EXPECT_FALSE(w.cbxTecka->isVisibleTo(&w)) << "no height, no decimal mark";
    zaskrtni(3, true);
    EXPECT_TRUE(w.cbxTecka->isVisibleTo(&w));
    zaskrtni(2, true);
    // Four digits leave room for the sketch label and stay as they are. With seven, ticking the
    // sketch sets the count back to 0. The sketch is unticked in between because the adjustment is
    // made when it is ticked.
    w.DgnMistCis->setValue(4);
    zaskrtni(1, true);
    EXPECT_EQ(w.DgnMistCis->value(), 4);
    zaskrtni(1, false);
    w.DgnMistCis->setValue(7);
    zaskrtni(1, true);
    EXPECT_EQ(w.DgnMistCis->value(), 0) << "a sketch label beside a number of seven digits";

    TFMpExport::TDgnRadek& kolo = w.DgnRadky[4];
    kolo.Barva->SetColorIndex(12);
    EXPECT_EQ(kolo.Color->value(), 12) << "the button's colour in the field";
    kolo.Color->setValue(30);
    // setValue does not emit editingFinished, which a user causes by leaving the field, so the
    // signal is given by hand.
    emit kolo.Color->editingFinished();
    EXPECT_EQ(kolo.Barva->ColorIndex(), 30) << "the field's colour on the button";
    // The field of this row ends at 254, so 255 cannot be taken over. It keeps 30, and the button
    // has to return to it, or the two would show different colours.
    kolo.Barva->SetColorIndex(255);
    EXPECT_EQ(kolo.Color->value(), 30);
    EXPECT_EQ(kolo.Barva->ColorIndex(), 30) << "255 is the note's alone: the button goes back";
    w.DgnRadky[6].Barva->SetColorIndex(255);
    EXPECT_EQ(w.DgnRadky[6].Color->value(), 255);
    w.close();
    Pump();
    const platform::TMemIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadString("Export", "DgnNacrt", ""), "Ano,42,4,0.00");
    // An unticked row is stored with all its values: level 41, the colour 30 chosen above and the
    // radius 0.50.
    EXPECT_EQ(ini.ReadString("Export", "DgnKolecko", ""), "Ne,41,30,0.50");
    TFMpExport& w2 = Okno(l, "DgnOut");
    EXPECT_EQ(w2.DgnRadky[4].Barva->ColorIndex(), 30) << "the settings' colour on the button";
}

// Enter (and Tab) go along a row, its own controls included, before the next row.
TEST_F(ExportWindow, EnterGoesAlongEachDgnRow) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l, "DgnOut");
    // Disabled controls are passed over by the focus, so every row has to be on for its own
    // controls to appear in the chain.
    for (size_t row = 1; row < w.DgnRadky.size(); ++row)
        w.DgnRadky[row].Flag->setChecked(true);
    const std::vector<QWidget*> retez = {
        w.DgnRadky[0].Level, w.DgnRadky[0].Color, w.DgnRadky[0].Barva, w.cbxTloustka, w.DgnRadky[1].Flag,
        w.DgnRadky[1].Level, w.DgnRadky[1].Color, w.DgnRadky[1].Barva, w.DgnMistNac,  w.DgnRadky[2].Flag};
    retez.front()->setFocus();
    for (size_t i = 1; i < retez.size(); ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), retez[i]) << i;
    }
    w.DgnRadky[6].Barva->setFocus();
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cbxFontPozn) << "the note's font after its colour";
}

// The font lists hold the library's text fonts by number; the settings choose by the number's text.
TEST_F(ExportWindow, TheDgnFontListsHoldTheLibrarysTextFonts) {
    // Four fonts, of which the second pair, 16 with 16, is the symbol font. The lists therefore
    // hold three: 1, 23 and 105.
    struct TKnihovna : TFakeFontLib {
        std::vector<std::pair<int32_t, int32_t>> FontTypes() override {
            return {{1, 0}, {16, 16}, {23, 0}, {105, 0}}; // the symbol font is not offered
        }
    };
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    SetGdsFontLib(std::make_unique<TKnihovna>());
    {
        TFMpExport& w = Okno(l, "DgnOut");
        for (const QComboBox* c : {w.cbxFontCis, w.cbxFontVys, w.cbxFontPozn})
            EXPECT_EQ(c->count(), 3);
        // Compared by the font number stored with the entry and not by its position, as positions
        // change with the library.
        EXPECT_EQ(w.cbxFontVys->currentData().toInt(), 23) << "the default 23,1.7";
        EXPECT_EQ(w.cbxFontCis->currentData().toInt(), 1);
        w.cbxFontPozn->setCurrentIndex(2);
        w.close();
        Pump();
    }
    EXPECT_EQ(platform::TMemIniFile(IniFileName()).ReadString("Export", "DgnFontPozn", ""), "105,1.70");
    platform::TMemIniFile ini(IniFileName());
    // Font 7 is not in the library, so the list falls back to its first entry. The height in the
    // same setting is still good and has to be kept.
    ini.WriteString("Export", "DgnFontCislo", "7,1.5");
    ini.UpdateFile();
    TFMpExport& w = Okno(l, "DgnOut");
    EXPECT_EQ(w.cbxFontPozn->currentData().toInt(), 105);
    EXPECT_EQ(w.cbxFontCis->currentData().toInt(), 1) << "a font the library lacks: the first";
    EXPECT_EQ(w.DgnVysCis->value(), 1.5);
    w.close();
    Pump();
    // Taking the library away serves the last part of the test and also leaves none behind for the
    // tests that follow.
    SetGdsFontLib(nullptr);
    TFMpExport& bez = Okno(l, "DgnOut");
    EXPECT_EQ(bez.cbxFontCis->count(), 1);
    EXPECT_EQ(bez.cbxFontCis->currentText().toStdString(), "1") << "font 1 without a library";
    EXPECT_EQ(bez.cbxFontCis->currentData().toInt(), 1);
    EXPECT_FALSE(bez.cbxFontCis->isEditable());
}

// The list's selection window shows with the export and closes with it, but only when it is still this
// list's.
TEST_F(ExportWindow, TheSelectionWindowOfTheListGoesWithTheExport) {
    // Connects the lists with the selection window through hooks shared by the whole process. The
    // last two lines of the test reset them, so that other tests run without that window.
    BindSezPrehVyb();
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    // A QPointer, so that the deletion of the window can be seen without touching it.
    QPointer<TFSezVybN> v = SezVybCtx().N;
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Sez(), &l);
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v) << "closed with the export";

    TFMpExport& w2 = Okno(l);
    QPointer<TFSezVybN> v2 = SezVybCtx().N;
    ASSERT_TRUE(v2);
    std::string lok = "Jinde";
    uint8_t orez = 0;
    auto druhy = CreateSezObj(Path("druhy.XYZ"), fmCreate, lok, orez, 7, 0, {});
    // Moves the selection window to another list behind the export's back. On closing, the export
    // has to compare the lists first and may not close whatever selection window is open.
    platform::MessageBus().Send(v2->Receiver(), MsgSezPreh, 0, druhy.get());
    w2.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v2) << "another list's window stays";
    // The window is told to let the second list go and is then deleted, all before that list is
    // destroyed at the end of the test.
    if (v2)
        platform::MessageBus().Send(v2->Receiver(), MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
    delete v2.data();
    SezObjHooks() = TSezObjHooks{};
    SezLstPorts() = TSezLstPorts{};
}

} // namespace
} // namespace tarvo::test
