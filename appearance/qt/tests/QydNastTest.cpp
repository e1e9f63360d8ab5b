// The properties of a work drawing through the real request of its layer in a map window's view: the page
// it opens on, the appearance written to the view and the drawing's defaults on OK only, the point images
// that the drawing content chooses, the visibility filter and its count, the commands while it is open, and
// a failure inside OK or while it opens, which leaves everything as it was.
#include "appearance/qt/QydNast.h"

#include "appearance/qt/UVidetObj.h"
#include "display/DGBroker_View.h"     // EditViewParams
#include "foundation/DClasses.h"       // TEBits
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Files.h"            // SideFileName
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "platform/Exception.h"
#include "store/tests/CatalogueBuilder.h"
#include "tools/tests/ToolFixture.h"

#include "foundation/qt/tests/WhenShown.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tarvo::test {
namespace {

class QydNastTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start(true, {Described(1, Fea_Line, "Pa", 1), Described(2, Fea_Line, "Pb", 2)});
    }
    TGdsPolyParLvl2& Record() {
        for (const auto& p : View().ParView()->GDSV)
            if (p->GDS == Q)
                return *Q->LvlOf(p.get());
        throw platform::Exception("no record");
    }
    static TFQydNast* Open() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TFQydNast*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // The layer's properties asked for by the view, the dialog handled by act; the request's answer.
    bool Request(const std::function<void(TFQydNast&)>& act) {
        // The request pumps once before the dialog shows: the test waits for it to appear.
        const TWhenShown<TFQydNast> shown(act);
        return EditViewParams(View(), *Q);
    }
};

TEST_F(QydNastTest, TheViewsRequestOpensTheAppearanceAndOkStoresIt) {
    const int32_t scale = Record().MerKresby;
    const bool lockedBefore = CmdLst().Fn(TCmd::fnLyxDelElem)->Enabled();
    const bool f11Before = CmdLst().Fn(TCmd::fnLyxShowQyd2)->Enabled();
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        EXPECT_EQ(d.Stranka(), TFQydNast::stVzhled);
        EXPECT_EQ(d.Pages->count(), 5) << "Info, the list's three and the appearance";
        EXPECT_FALSE(CmdLst().Fn(TCmd::fnLyxDelElem)->Enabled()) << "commands locked";
        EXPECT_EQ(CmdLst().Fn(TCmd::fnLyxShowQyd2)->Enabled(), f11Before) << "F11 kept";
        d.RgBody->button(2)->click();
        d.EdMerBody->setValue(2500);
        d.EdMerKresby->setValue(scale + 500);
        d.CbxOrMapa->setChecked(!d.CbxOrMapa->isChecked());
        d.BtnOK->click();
    }));
    EXPECT_EQ(Record().ParN.BodyZobraz, 2);
    EXPECT_EQ(Record().ParN.BodyMerVse, 2500);
    EXPECT_EQ(Q->Repos()->DrawScale(), scale + 500) << "the drawing's defaults";
    EXPECT_EQ(CmdLst().Fn(TCmd::fnLyxDelElem)->Enabled(), lockedBefore) << "commands back";
    EXPECT_NE(TTestDir::Read(platform::SideFileName(File, ".dgx")).find("OVK=$(APP)\\Default.ovk"),
              std::string::npos)
        << "a drawing switch rewrote the parameter file";

    // Storno: nothing. A read-only drawing shows Info and the appearance only.
    Q->SetGds_RO(true);
    EXPECT_FALSE(Request([](TFQydNast& d) {
        EXPECT_EQ(d.Pages->count(), 2);
        d.RgBody->button(0)->click();
        d.BtnStorno->click();
    }));
    Q->SetGds_RO(false);
    EXPECT_EQ(Record().ParN.BodyZobraz, 2);
}

TEST_F(QydNastTest, TheDrawingContentChoosesThePointImages) {
    Request([](TFQydNast& d) {
        d.ObsahKresby(0);
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(d.RgBody->checkedId(), 1) << "Mapu: points without drawing";
        d.CBxGp2014->setChecked(true);
        d.ObsahKresby(2);
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(d.RgBody->checkedId(), 0) << "ZPMZ: none";
        EXPECT_EQ(d.CbxAlterBlackWhite->text(), QString::fromUtf8("ZPMZ nad rámec"));
        EXPECT_EQ(d.CbxAlterBlackWhite->toolTip(), "Soubor ZpmzNadRamec.TXT");
        d.BtnStorno->click();
    });
}

TEST_F(QydNastTest, AFilterThatHidesNothingIsNone) {
    TAbstractRepos& r = *Q->Repos();
    const int32_t n = r.nTopF;
    EXPECT_TRUE(Request([](TFQydNast& d) {
        d.CBxJeTopoF->setChecked(true);
        EXPECT_TRUE(d.BtnJeTopoF->isEnabled());
        d.BtnOK->click();
    }));
    EXPECT_FALSE(Record().JeTopoF);
    EXPECT_EQ(r.nTopF, n);

    // One type hidden in the visibility window: the filter holds, and is counted once.
    EXPECT_TRUE(Request([](TFQydNast& d) {
        d.CBxJeTopoF->setChecked(true);
        QTimer::singleShot(0, [] {
            auto* v = dynamic_cast<TFVidetObj*>(QApplication::activeModalWidget());
            ASSERT_NE(v, nullptr);
            v->SetZap(0, false);
            v->accept();
        });
        d.BtnJeTopoF->click();
        d.BtnOK->click();
    }));
    EXPECT_TRUE(Record().JeTopoF);
    ASSERT_TRUE(Record().wBits);
    EXPECT_FALSE(Record().wBits->GetBit(1));
    EXPECT_EQ(r.nTopF, n + 1);
    EXPECT_TRUE(Request([](TFQydNast& d) {
        d.CBxJeTopoF->setChecked(false);
        d.BtnOK->click();
    }));
    EXPECT_EQ(r.nTopF, n);
}

// The appearance page of a list of images and positions: the positions and F11's switch kept while the page
// redraws, the drawing's switch for points on a straight line kept in the parameter file too; Info's line
// copied by Ctrl+C; a point typed into a decimal edit of a comma locale.
TEST_F(QydNastTest, TheAppearanceOfPositionsAndTheDrawingsSwitches) {
    TXyzObj0& z = *Q->Repos()->XSezObj;
    ASSERT_TRUE(z.JeXY_2());
    const bool primka = Q->BodyNaPrimce();
    Record().ParN.ZobrazPolohu = 0;
    Record().MalujPolohu = false;
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        ASSERT_TRUE(d.GbPoloha->isVisibleTo(&d));
        EXPECT_EQ(d.CbShowQyd2->text(), "Zobrazuj polohu(QYD2)");
        d.RgPoloha->button(1)->click();
        d.CbNeDleObrazu->setChecked(true);
        d.CbShowQyd2->click();
        platform::MessageBus().processPendingMessages();
        EXPECT_TRUE(Record().MalujPolohu) << "the command's box switches the view at once";
        EXPECT_TRUE(d.CbShowQyd2->isEnabled());
        EXPECT_EQ(d.CbShowQyd2->isChecked(), Record().MalujPolohu) << "read back from the view";
        d.RgBody->button(2)->click();
        EXPECT_TRUE(d.CbNeDleObrazu->isChecked()) << "the page redrawn from the working record";
        // F11 meanwhile: OK keeps what it made.
        CmdLst().Fn(TCmd::fnLyxShowQyd2)->Execute();
        platform::MessageBus().processPendingMessages();
        d.CbxBodyNaPrimce->setChecked(!primka);
        d.LbInfo->setCurrentRow(0);
        QTest::keySequence(d.LbInfo, QKeySequence::Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), File);
        // A typed point or comma becomes the edit's separator.
        const struct {
            QDoubleSpinBox* edit;
            QLocale::Language language;
            const char* typed;
            const char* shown;
        } keys[] = {{d.EdKoefPrum, QLocale::Czech, "2.5", "2,5"},
                    {d.EdKoefPrum, QLocale::C, "2,5", "2.5"},
                    {d.EdRadOkoli, QLocale::Czech, "1.5", "1,5"}};
        for (const auto& k : keys) {
            k.edit->setLocale(QLocale(k.language));
            k.edit->setEnabled(true);
            k.edit->selectAll();
            QTest::keyClicks(k.edit, k.typed);
            EXPECT_EQ(k.edit->text(), k.shown) << k.typed;
        }
        d.BtnOK->click();
    }));
    EXPECT_EQ(+Record().ParN.ZobrazPolohu, 17);
    EXPECT_FALSE(Record().MalujPolohu) << "as F11 left it";
    EXPECT_EQ(Q->BodyNaPrimce(), !primka);
    EXPECT_NE(TTestDir::Read(platform::SideFileName(File, ".dgx"))
                  .find(primka ? "BodyNaPrimce=0" : "BodyNaPrimce=1"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(z.KoefPrum, 2.5);
}

// F11 switches the active view: for another view the box stays disabled.
TEST_F(QydNastTest, ThePositionsBoxServesOnlyTheActiveView) {
    NewWindow();
    ASSERT_NE(Broker().GDVA(), &View());
    EXPECT_FALSE(Request([](TFQydNast& d) {
        EXPECT_FALSE(d.CbShowQyd2->isEnabled());
        d.BtnStorno->click();
    }));
}

// A failure inside OK: its message, the request false, the view and the drawing's defaults as they were.
TEST_F(QydNastTest, AFailureInsideOkChangesNothing) {
    const int32_t scale = Q->Repos()->DrawScale();
    const uint8_t body = Record().ParN.BodyZobraz;
    EXPECT_FALSE(Request([body](TFQydNast& d) {
        d.PredUlozenim = [] { throw platform::Exception("porucha"); };
        d.RgBody->button(body == 2 ? 1 : 2)->click();
        d.EdMerKresby->setValue(d.EdMerKresby->value() + 100);
        d.BtnOK->click();
    }));
    EXPECT_EQ(Dialogs.Shown.back(), "porucha");
    EXPECT_EQ(Record().ParN.BodyZobraz, body);
    EXPECT_EQ(Q->Repos()->DrawScale(), scale);
}

// A drawing with its list: the list's pages, its collision word read and made anew (an older position action
// saved as not storing the new point), its input settings, and the digitising settings kept in thousandths.
TEST_F(QydNastTest, TheListsPagesReadAndWriteTheList) {
    TXyzObj0* z = Q->Repos()->XSezObj.get();
    ASSERT_NE(z, nullptr);
    z->StatKolize = 0x80 | 0x2 | 0x100;
    z->SetiTpObr(3);
    z->SetiTpPol(5);
    EXPECT_TRUE(Request([](TFQydNast& d) {
        EXPECT_EQ(d.Pages->count(), 5);
        EXPECT_EQ(d.Stranka(), TFQydNast::stVzhled);
        EXPECT_EQ(d.RgAkcePolohy->checkedId(), 1) << "Neuložit nový bod";
        EXPECT_EQ(d.CbxKKdigit->currentText(), "8") << "forced into 6 to 8";
        EXPECT_EQ(d.CbxTP->currentText(), "5");
        d.CbxTP->setCurrentIndex(1);
        d.CbAutoClose1->setChecked(true);
        d.EdAutoClose1->setValue(0.14);
        d.BtnOK->click();
    }));
    EXPECT_EQ(z->StatKolize, 0x80u | 0x2u | 0x800u);
    EXPECT_EQ(z->iTpPol(), 2);
    EXPECT_EQ(z->iTpObr(), 8);
    EXPECT_EQ(platform::TMemIniFile(IniFileName()).ReadString("QydNast", "eAutoClose1", ""), "140");
    EXPECT_DOUBLE_EQ(Q->Ortog_maxAutoClose1, 0.14);
}

// The input page: a typed new-point number taken (the list proposes it after OK), a group set elsewhere
// proposing its first free number, the input reduction, the centroid and deviation kinds, future points and
// the drawing project, which goes into the parameter file.
TEST_F(QydNastTest, TheInputPageSetsTheListAndTheDrawing) {
    TAbstractRepos& r = *Q->Repos();
    TXyzObj0& z = *r.XSezObj;
    TCisloBoduKM typed = z.NovCb();
    for (int i = 0; i < 5; ++i)
        z.NextCBod(typed);
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stVstup);
        EXPECT_EQ(d.OeCisBod->text().toStdString(), z.TiskCisBod(z.NovCb()));
        EXPECT_EQ(d.ChBxJinyOkres->isVisibleTo(&d), z.SezTyp() != ss_qy15);
        d.OeCisBod->setText(QString::fromStdString(z.TiskCisBod(typed)));
        d.NovyBodValid();
        TCisloBoduKM cb;
        EXPECT_TRUE(d.NoveCislo(cb));
        EXPECT_EQ(z.TiskCisBod(cb), z.TiskCisBod(typed));
        d.CbRedVstup->setChecked(true);
        d.OeYR->setValue(-745000.5);
        d.OeXR->setValue(-1045000.25);
        d.RgCentrTyp->button(2)->click();
        d.RgTypOdchylek->button(1)->click();
        d.CbBodyBudounost->setChecked(!r.FBodyBudoucnost);
        d.FilenameEdKrlU->setText(QString::fromStdString(Root.Path + "/proj/Kresba.krlU"));
        d.BtnOK->click();
    }));
    EXPECT_EQ(z.TiskCisBod(z.NovCb()), z.TiskCisBod(typed));
    EXPECT_TRUE(z.RedVstup);
    EXPECT_DOUBLE_EQ(z.XYRedVstup.Y, -745000.5);
    EXPECT_DOUBLE_EQ(z.XYRedVstup.X, -1045000.25);
    EXPECT_EQ(+r.Hdr0.TypCentr, 2);
    EXPECT_EQ(Q->TypOdchylek(), 1);
    const bool budoucnost = r.FBodyBudoucnost;
    const std::string dgx = TTestDir::Read(platform::SideFileName(File, ".dgx"));
    EXPECT_NE(dgx.find("Kresleni=proj\\Kresba.krlU"), std::string::npos) << dgx;

    // The group editor's notice: the new group's first number, taken on OK; Storno keeps the switches.
    TCisloBoduKM group =
        r.ToCislo(r.Hdr0.KATUZE_KOD, uint16_t(r.Hdr0.hdrM.ZpmzD.ku), 1, r.Hdr0.SkcM.Zpmz + 7);
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        z.SetCb4Skup(z.ToCisloK(group));
        platform::MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, &z);
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(d.OeCisBod->text().toStdString(), z.TiskCisBod(group));
        EXPECT_EQ(d.CbBodyBudounost->isChecked(), budoucnost);
        d.BtnOK->click();
    }));
    EXPECT_EQ(z.TiskCisBod(z.NovCb()), z.TiskCisBod(group));
}

// The cadastral page: the parcel table of the order number in the folder, an area code the overview does not
// know marked and kept out, a new sketch number giving the next new point its group, and the geometric-plan
// mode ended at once by its "Zrušit", also under Storno.
TEST_F(QydNastTest, TheCadastralPage) {
    const std::string db = Root.Dir("db");
    Root.Write("db/NYSPA007.DBF", "");
    TAbstractRepos& r = *Q->Repos();
    r.Hdr0.JeToVFK = 0; // the parcel table of the cadastral files
    const int32_t kod = r.Hdr0.KATUZE_KOD;
    const int32_t zpmz = r.Hdr0.SkcM.Zpmz == 5 ? 6 : 5;
    int64_t prefix = 0;
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        EXPECT_EQ(d.Stranka(), TFQydNast::stKN);
        d.OeZPMZ->setValue(zpmz);
        d.EdDatabaze->setText(QString::fromStdString(db));
        d.OePorCis->setValue(8);
        EXPECT_FALSE(d.CbxNyspa->isEnabled());
        d.OePorCis->setValue(7);
        EXPECT_TRUE(d.CbxNyspa->isEnabled());
        EXPECT_TRUE(d.CbxNyspa->isChecked());
        d.EdKATUZE_KOD->setText("700001");
        d.ZmenaKATUZE();
        EXPECT_TRUE(d.EdKATUZE_KOD->property("cervene").toBool()) << "no overview knows it";
        prefix = d.PredcisliHdr();
        d.BtnOK->click();
    }));
    EXPECT_EQ(r.Hdr0.hdrM.En_KU, 7);
    EXPECT_EQ(r.DbParc1R.jmtb, "nyspa007.dbf");
    EXPECT_EQ(r.DbDir(), db);
    EXPECT_EQ(r.Hdr0.KATUZE_KOD, kod);
    EXPECT_EQ(+r.Hdr0.SkcM.Zpmz, zpmz);
    EXPECT_EQ(r.Predcisli(r.XSezObj->NovCb()), prefix) << "the next new point in the new sketch";
    EXPECT_EQ(r.PredcisliHdr(), prefix) << "the store's prefix follows the header";
    const std::string dgx = TTestDir::Read(platform::SideFileName(File, ".dgx"));
    EXPECT_NE(dgx.find("KU_Cis=" + std::to_string(kod)), std::string::npos) << dgx;
    EXPECT_EQ(dgx.find("700001"), std::string::npos) << "the refused code is not written";
    EXPECT_FALSE(Request([](TFQydNast& d) {
        EXPECT_EQ(d.OeCisBod->palette().color(QPalette::Text), QColor(Qt::black))
            << "a number of the drawing's group";
        d.BtnStorno->click();
    }));

    r.Hdr0.JeToVFK = 1;
    r.Hdr0.hdrM.VFlagV &= uint16_t(~VFlagEditVfkOff);
    r.SetModEditVFK(true);
    ASSERT_TRUE(r.ModEditVFK());
    Dialogs.Answers.push_back(mrYes);
    EXPECT_FALSE(Request([](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        EXPECT_TRUE(d.BtnZrusitGP->isVisibleTo(&d));
        d.BtnZrusitGP->click();
        EXPECT_FALSE(d.BtnZrusitGP->isVisibleTo(&d));
        d.BtnStorno->click();
    }));
    EXPECT_FALSE(r.ModEditVFK()) << "irreversible, at once";
    EXPECT_EQ(Dialogs.Captions.back(), "Varování");
}

// "Vytvoř DGX" writes the link at once, so Storno keeps it: the cadastral files' folder relative to the
// drawing. A VFK drawing links its work database by file, and a file name that is no file is refused.
TEST_F(QydNastTest, TheParameterFileLinksTheCadastralDatabase) {
    TAbstractRepos& r = *Q->Repos();
    r.Hdr0.JeToVFK = 0;
    const uint16_t enKu = r.Hdr0.hdrM.En_KU;
    const std::string dgx = platform::SideFileName(File, ".dgx");
    const std::string kn = Root.Dir("kn");
    ASSERT_FALSE(std::filesystem::exists(dgx));
    EXPECT_FALSE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        ASSERT_TRUE(d.BtnISKN->isVisibleTo(&d));
        EXPECT_FALSE(d.EdMdb->isVisibleTo(&d)) << "the folder, not the VFK file";
        d.EdDatabaze->setText(QString::fromStdString(kn));
        d.OePorCis->setValue(enKu == 7 ? 8 : 7);
        d.BtnISKN->click();
        d.BtnStorno->click();
    }));
    std::string text = TTestDir::Read(dgx);
    EXPECT_NE(text.find("Db_TYP=EN_CUZAK"), std::string::npos) << text;
    EXPECT_NE(text.find("kn\\"), std::string::npos) << "relative: " << text;
    EXPECT_EQ(text.find(Root.Path), std::string::npos) << text;
    EXPECT_NE(text.find(enKu == 7 ? "KU_PorCis=8" : "KU_PorCis=7"), std::string::npos) << text;
    EXPECT_EQ(r.Hdr0.hdrM.En_KU, enKu) << "Storno: the header as it was";

    // A VFK drawing: its work database by file. The drawing's own folder names no file: OK is refused and
    // neither the header nor the parameter file changes.
    r.Hdr0.JeToVFK = 1;
    EXPECT_FALSE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        EXPECT_EQ(d.EdDatabaze->text().toStdString(), kn + "/") << "read back from the file";
        EXPECT_FALSE(d.BtnISKN->isVisibleTo(&d));
        EXPECT_TRUE(d.EdMdb->isVisibleTo(&d));
        d.EdMdb->setText(QString::fromStdString(Root.Path + "/"));
        d.OePorCis->setValue(enKu == 9 ? 10 : 9);
        d.BtnOK->click();
    }));
    EXPECT_EQ(Dialogs.Shown.back(), "MDB name = ????");
    EXPECT_EQ(TTestDir::Read(dgx), text);
    EXPECT_EQ(Q->DgxObj()->Dbt(), "EN_CUZAK") << "the loaded block as it was";
    EXPECT_EQ(Q->DgxObj()->iDbt(), 1);
    EXPECT_EQ(r.Hdr0.hdrM.En_KU, enKu);

    const std::string mdb = Root.Write("kn/vfk.mdb", "");
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        d.EdMdb->setText(QString::fromStdString(mdb));
        d.BtnOK->click();
    }));
    text = TTestDir::Read(dgx);
    EXPECT_NE(text.find("Db_TYP=EN_ADO"), std::string::npos) << text;
    EXPECT_NE(text.find("kn\\vfk.mdb"), std::string::npos) << text;
    EXPECT_TRUE(Request([&](TFQydNast& d) {
                    EXPECT_EQ(d.EdMdb->text().toStdString(), mdb);
                    d.BtnStorno->click();
                }) == false);
}

// A link the parameter file names outside the folders it may name shows an empty field; an OK that rewrites
// the file for something else leaves that link in it.
TEST_F(QydNastTest, ALinkThePageMayNotShowStays) {
    const std::string dgx =
        Root.Write("a.dgx", "[START]\nDb_TYP=EN_CUZAK\nDATABASE=/nikde-mimo/kn/\nDGN_Entity=3\n");
    Q->Repos()->Hdr0.JeToVFK = 0;
    const std::string kn = Root.Dir("kn0");
    Q->Repos()->SetDbDir(kn);
    EXPECT_TRUE(Request([&](TFQydNast& d) {
        d.SetStranka(TFQydNast::stKN);
        EXPECT_TRUE(d.EdDatabaze->text().isEmpty());
        d.CbxOrMapa->setChecked(!d.CbxOrMapa->isChecked());
        d.BtnOK->click();
    }));
    const std::string text = TTestDir::Read(dgx);
    EXPECT_NE(text.find("nikde-mimo"), std::string::npos) << text;
    EXPECT_NE(text.find("Db_TYP=EN_CUZAK"), std::string::npos) << text;
    EXPECT_NE(text.find("DGN_Entity=3"), std::string::npos) << text;
    EXPECT_EQ(Q->Repos()->DbDir(), kn) << "the store's folder as it was";
}

// The parameter file cannot be written when OK rewrites it: the error, no OK, the view and the header as they
// were.
TEST_F(QydNastTest, AParameterFileThatFailsChangesNothing) {
    TAbstractRepos& r = *Q->Repos();
    const uint8_t body = Record().ParN.BodyZobraz;
    const uint16_t enKu = r.Hdr0.hdrM.En_KU;
    const std::string dgx = platform::SideFileName(File, ".dgx");
    EXPECT_FALSE(Request([&](TFQydNast& d) {
        std::filesystem::remove(dgx);
        std::filesystem::create_directory(dgx);
        d.RgBody->button(body == 2 ? 1 : 2)->click();
        d.CbxOrMapa->setChecked(!d.CbxOrMapa->isChecked());
        d.OePorCis->setValue(enKu == 7 ? 8 : 7);
        d.BtnOK->click();
    }));
    EXPECT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Record().ParN.BodyZobraz, body);
    EXPECT_EQ(r.Hdr0.hdrM.En_KU, enKu);

    std::filesystem::remove(dgx);
}

// The drawing's parameter file cannot be read while the dialog opens (it is no plain file): its message, no
// dialog left, the request false, the view's record, the drawing's defaults and the commands as they were.
TEST_F(QydNastTest, ADrawingFailingWhileTheDialogOpensChangesNothing) {
    const std::string dgx = platform::SideFileName(File, ".dgx");
    std::filesystem::remove(dgx);
    std::filesystem::create_symlink("/dev/null", dgx);
    const std::unique_ptr<const std::string, void (*)(const std::string*)> odkaz(
        &dgx, [](const std::string* f) { std::filesystem::remove(*f); });
    const uint8_t body = Record().ParN.BodyZobraz;
    const int32_t scale = Q->Repos()->DrawScale();
    const bool lockedBefore = CmdLst().Fn(TCmd::fnLyxDelElem)->Enabled();
    const size_t shown = Dialogs.Shown.size();
    bool opened = false, behind = false;
    Dialogs.WhileShowing = [&](const std::string&) { behind = Open() != nullptr; };
    EXPECT_FALSE(Request([&](TFQydNast& d) {
        opened = true;
        d.BtnOK->click();
    }));
    Dialogs.WhileShowing = nullptr;
    EXPECT_FALSE(opened || behind) << "the dialog never showed, not even behind its message";
    ASSERT_EQ(Dialogs.Shown.size(), shown + 1);
    EXPECT_NE(Dialogs.Shown.back().find(dgx), std::string::npos) << Dialogs.Shown.back();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Record().ParN.BodyZobraz, body);
    EXPECT_EQ(Q->Repos()->DrawScale(), scale);
    EXPECT_EQ(CmdLst().Fn(TCmd::fnLyxDelElem)->Enabled(), lockedBefore) << "commands back";
    EXPECT_TRUE(std::filesystem::is_symlink(dgx)) << "the file is left alone";
}

// The view frees its parameter while the dialog waits: OK neither reads nor writes the freed record.
TEST_F(QydNastTest, AViewLettingGoOfTheDrawingUnderTheDialogIsLeftAlone) {
    EXPECT_FALSE(Request([&](TFQydNast& d) {
        View().ParView()->DelGDS(Q);
        d.RgBody->button(2)->click();
        d.BtnOK->click();
    }));
    for (const auto& p : View().ParView()->GDSV)
        EXPECT_NE(p->GDS, Q);
}

} // namespace
} // namespace tarvo::test
