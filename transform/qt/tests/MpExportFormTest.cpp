// The export window offscreen over a list written by the list subsystem: the OK state by page and
// selection, the caption, the rounding of a list, the code and note controls and the settings kept.
#include "transform/qt/MpExport.h"

#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "shell/tests/ScriptedDialogs.h"
#include "transform/pointexport/MpExportNast.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <fstream>

namespace tarvo::test {

// The window over a list, with the settings file in a folder of the test and scripted dialogs.
class ExportWindow : public ExportFixture {
protected:
    ExportWindow() {
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        folders->Env["LOCWS"] = Root.Dir("ws");
        InitFolders(std::move(folders));
        SetShellDialogs(&Dialogs);
    }
    ~ExportWindow() override {
        delete W.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellDialogs(nullptr);
        ResetFolders();
    }
    TFMpExport& Okno(TXyzObj0& l, const std::string& page = "TxtOut") {
        W = &OtevriMpExport(l, page);
        Pump();
        return *W;
    }
    static void Pump() {
        while (platform::MessageBus().processPendingMessages()) {
        }
    }
    TTestDir Root;
    TScriptedDialogs Dialogs;
    QPointer<TFMpExport> W;
};

namespace {

TEST_F(ExportWindow, OkFollowsTheSelectionAndThePagesWithAWriter) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1), TBodSpec(84, 2)});
    l.DeSelectAll();
    TFMpExport& w = Okno(l);
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_EQ(w.NtbTyp->currentWidget()->objectName().toStdString(), "TxtOut");
    EXPECT_FALSE(w.BtnOk->isEnabled()) << "no point selected";
    l.SelectAll();
    platform::MessageBus().SendToAllForms(GDM_SEZSELCOUNT, 0, &l);
    EXPECT_EQ(w.windowTitle().toStdString(), l.FLokalita + " - 2 bodů vybráno");
    EXPECT_TRUE(w.BtnOk->isEnabled());
    const bool ok[] = {true, false, false, false, false, true, false, false, true};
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
    w.edMaska->setText("##X,U,8,8#");
    w.PrelozMasku();
    EXPECT_EQ(Dialogs.Shown.back(), "Chybný počet des.míst <0,7> \rX,U,8,8");
    EXPECT_FALSE(w.BtnOk->isEnabled());
    for (const char* page : {"DgnOut", "DbfOut", "NewSez"}) {
        w.SetStrana(page);
        EXPECT_EQ(w.NtbTyp->currentWidget()->objectName().toStdString(), page);
        EXPECT_FALSE(w.BtnOk->isEnabled()) << page;
        EXPECT_TRUE(w.RgTypTxt->isHidden()) << page;
    }
    // A closed list's layer leaves the window without a list.
    platform::MessageBus().SendToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
    EXPECT_EQ(w.E.Dsez, nullptr);
    EXPECT_EQ(w.windowTitle().toStdString(), "");
}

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

TEST_F(ExportWindow, CodesAndNotesAreNeverBothTicked) {
    TBodSpec a(84, 1);
    a.pozn = "kryt";
    MakeList({a}, "body.XYZ");
    std::ofstream(Path("body.JXD"), std::ios::binary) << std::string(32, '\0');
    WriteTextLines(Path("kody.txt"), {"KV=vpusť"});
    TFMpExport& w = Okno(*List);
    ASSERT_TRUE(w.CbxKodZap->isEnabled());
    ASSERT_TRUE(w.CbxPoznamka->isEnabled());
    w.CbxPoznamka->click();
    Pump();
    EXPECT_TRUE(w.CbxPoznamka->isChecked());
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
        TFMpExport& w = Okno(l);
        w.RGObsahTxt->button(7)->setChecked(true);
        w.rgSepTxt->button(4)->setChecked(true);
        w.KodSep->setText(" ");
        w.RgEtrf->button(1)->setChecked(true);
        w.cbxCislo->setCurrentIndex(5);
        w.DgnRadky[1].Flag->setChecked(true);
        w.DgnRadky[1].Level->setValue(12);
        w.DxfBody->setText("BODY");
        w.close();
        Pump();
    }
    const platform::TMemIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadString("Export", "DgnTecka", ""), "Ano,40,4,0.00");
    EXPECT_EQ(ini.ReadString("Export", "KodSep", ""), "~ ~");
    EXPECT_EQ(ini.ReadString("Export", "DgnNacrt", ""), "Ano,12,4,0.00");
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
    EXPECT_EQ(w.DxfBody->text().toStdString(), "BODY");
    EXPECT_EQ(w.RGXmlXY->checkedId(), 2);
}

} // namespace
} // namespace tarvo::test
