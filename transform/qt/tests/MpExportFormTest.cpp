// The export window offscreen over a list written by the list subsystem: the OK state by page and
// selection, the caption, the rounding of a list, the code and note controls and the settings kept.
#include "transform/qt/MpExport.h"

#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "display/DGData_S.h"
#include "display/DgData.h" // GDM_GDSCLOSED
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
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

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

// The lines of a file written by the window, without their CR LF.
std::vector<std::string> Radky(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);)
        r.push_back(l.ends_with('\r') ? l.substr(0, l.size() - 1) : l);
    return r;
}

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
    EXPECT_EQ(Dialogs.SaveSpecs[0].InitialDir, platform::ExtractFileDir(l.FileName()));
    const std::string n1 = l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0)));
    const std::string n3 = l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 3, 0)));
    EXPECT_EQ(Radky(Path("out.txt")),
              (std::vector<std::string>{n1 + " 1000.000 2000.000", n3 + " 1200.000 2200.000"}));
    EXPECT_EQ(MpExportOkno(), nullptr) << "the window closes after the export";
}

TEST_F(ExportWindow, ACancelledSaveWritesNothingAndKeepsTheWindowReady) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
    const auto soubory = [&] {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(Temp.Root.Path))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::vector<std::string> pred = soubory();
    Dialogs.SaveNames.push_back(std::nullopt);
    w.BtnOk->click();
    Pump();
    EXPECT_EQ(soubory(), pred) << "nothing written";
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(MpExportOkno(), &w);
    EXPECT_TRUE(w.BtnOk->isEnabled()) << "OK again, not a dead button";
}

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
    Dialogs.Answers.push_back(mrYes);
    Dialogs.SaveNames.push_back(Path("dupl.txt"));
    w.BtnOk->click();
    Pump();
    EXPECT_EQ(Radky(Path("dupl.txt")),
              (std::vector<std::string>{"1 1100.000 2100.000", "1 1000.000 2000.000"}));
}

TEST_F(ExportWindow, MaskCsvAndEtrfThroughTheWindow) {
    TXyzObj0& l = MakeList({TBodSpec(84, 4321, 600000.12, 2000)}, "body.XYZ");
    {
        TFMpExport& w = Okno(l);
        w.NtbTxt->setCurrentIndex(etSpecialni);
        w.cbxCislo->setCurrentIndex(4);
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
        const size_t asked = Dialogs.SaveSpecs.size();
        w.BtnOk->click();
        Pump();
        SetEtrfKroFactory(nullptr);
        EXPECT_EQ(Dialogs.SaveSpecs.size(), asked);
        EXPECT_NE(Dialogs.Shown.back().find("Chybí model kvazigeoidu CR-2005"), std::string::npos);
        EXPECT_EQ(MpExportOkno(), &w);
        EXPECT_TRUE(w.BtnOk->isEnabled());
    }
}

TEST_F(ExportWindow, TheTransformationRunsBetweenOkAndTheExport) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 10, 0), TBodSpec(84, 3, 200, 100), TBodSpec(84, 4, 200, 110)},
        "body.XYZ");
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    // The main window passes 1371 on to the list's window, which hands it to the export.
    platform::TMessageBus& bus = platform::MessageBus();
    bus.SetMainWindow(bus.Register([&](platform::TMessage& m) {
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
    const auto radek = [&](uint16_t a, uint16_t b) {
        t->oeCisBod1->setText(
            QString::fromStdString(l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, a, 0)))));
        t->HledejCislo(1);
        t->oeCisBod2->setText(
            QString::fromStdString(l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, b, 0)))));
        t->HledejCislo(2);
    };
    radek(1, 3);
    t->NovyBod();
    radek(2, 4);
    Dialogs.SaveNames.push_back(Path("tr.txt"));
    t->btnOK->click();
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto r = Radky(Path("tr.txt"));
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
    SezTransfOkno()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(w.BtnOk->isEnabled());
}

TEST_F(ExportWindow, WhatThePumpBringsDuringTheExportWaitsForItsEnd) {
    TXyzObj0& l = MakeList(
        {TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2100), TBodSpec(84, 3, 1200, 2200)}, "body.XYZ");
    std::string lok = "Jinde";
    uint8_t orez = 0;
    auto druhy = CreateSezObj(Path("druhy.XYZ"), fmCreate, lok, orez, 7, 0, {});
    TProgressStubs progress;
    TFMpExport& w = Okno(l);
    w.RGObsahTxt->button(2)->setChecked(true);
    bool okBehem = true, zije = false, stranyBehem = true;
    platform::TMessageBus& bus = platform::MessageBus();
    progress.Label.OnRepaint = [&] {
        // Another list activated, the selection changed, the window closed and OK asked again.
        bus.PostToAllForms(MsgSezPreh, 0, druhy.get());
        bus.PostToAllForms(GDM_SEZSELCOUNT, 0, &l);
        bus.Post(w.Receiver(), MsgSezExport, 0, int64_t{2});
        w.close();
        w.reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        zije = MpExportOkno() == &w;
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
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u) << "no second export";
    const auto r = Radky(Path("out.txt"));
    ASSERT_EQ(r.size(), 3u) << "the first list's points";
    EXPECT_TRUE(r[2].ends_with(" 1200.000 2200.000"));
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
    List.reset();
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&gds));
    EXPECT_EQ(w.E.Dsez, nullptr);
    EXPECT_EQ(w.windowTitle().toStdString(), "");
    EXPECT_FALSE(w.BtnOk->isEnabled());
}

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
        if (++zapisy != 3)
            return;
        bus.PostToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
        l.SetSezGds(nullptr);
        List.reset();
        bus.SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&gds));
    };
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

TEST_F(ExportWindow, TheDgnPageHoldsItsRowsAndTheirSettings) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    {
        TFMpExport& w = Okno(l, "DgnOut");
        std::vector<std::string> radky;
        for (const auto& r : w.DgnRadky)
            radky.push_back(r.Flag->text().toStdString());
        EXPECT_EQ(radky, (std::vector<std::string>{"Tečka", "Náčrt", "Číslo", "Výška", "Kolečko", "Buňka",
                                                   "Poznám"}));
        EXPECT_EQ(w.DgnRadky[0].Color->maximum(), 254);
        EXPECT_EQ(w.DgnRadky[6].Color->maximum(), 255) << "the note's colour";
        EXPECT_EQ(w.cbVyska0->text().toStdString(), "i Z=0");
        EXPECT_FALSE(w.cbVyska0->isChecked());
        EXPECT_EQ(w.oeBunka->maxLength(), 6);
        EXPECT_FALSE(w.BtnSelCel->isEnabled()) << "no writer, no picker";
        EXPECT_EQ(w.DgnVysPred->value(), 0);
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
    EXPECT_EQ(ini.ReadString("Export", "DgnVyska", ""), "Ano,44,6,3.10");
    EXPECT_EQ(ini.ReadString("Export", "DgnCislo", ""), "Ano,43,4,7.00");
    EXPECT_EQ(ini.ReadString("Export", "DgnFontCislo", ""), "1,2.25");
    EXPECT_EQ(ini.ReadInteger("Export", "DgnSep", -1), 1);
    TFMpExport& w = Okno(l, "DgnOut");
    EXPECT_EQ(w.DgnVysPred->value(), 3);
    EXPECT_EQ(w.DgnVysZa->value(), 1);
    EXPECT_EQ(w.lbTecka->text().toStdString(), ",");
}

// The list's selection window shows with the export and closes with it, but only when it is still this
// list's.
TEST_F(ExportWindow, TheSelectionWindowOfTheListGoesWithTheExport) {
    BindSezPrehVyb();
    TXyzObj0& l = MakeList({TBodSpec(84, 1)});
    TFMpExport& w = Okno(l);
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
    platform::MessageBus().Send(v2->Receiver(), MsgSezPreh, 0, druhy.get());
    w2.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v2) << "another list's window stays";
    if (v2)
        platform::MessageBus().Send(v2->Receiver(), MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
    delete v2.data();
    SezObjHooks() = TSezObjHooks{};
    SezLstPorts() = TSezLstPorts{};
}

} // namespace
} // namespace tarvo::test
