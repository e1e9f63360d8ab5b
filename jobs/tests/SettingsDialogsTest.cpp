/*
 * Operates the settings dialogs and checks what reaches the caller, the shared state or the
 * settings file on OK and on cancel. The actions are queued with OnDialog before the blocking call
 * and run inside the dialog; a question raised from within a dialog needs its own action queued
 * before the click that raises it. Some dialogs change shared state while still open, so the tests
 * set that state first and several restore it afterwards. The proxy and favourites tests pass in
 * functions in place of the real writer and file chooser.
 */
#include "appearance/pickers/Jxbutt.h"
#include "display/DgElem.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/JxDevInf.h"
#include "jobs/KoloKurz.h"
#include "jobs/MysKoleckoU.h"
#include "jobs/NastScr.h"
#include "jobs/OblibRefU.h"
#include "jobs/SelHilitecol.h"
#include "jobs/SetIndyProxy.h"
#include "jobs/XYClipForm.h"
#include "appearance/pickers/ColGr256.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"

#include "foundation/qt/QtLoops.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "jobs/tests/OnDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace tarvo::test {
namespace {

TEST(SettingsDialogs, WheelSettingsOnlyOnOk) {
    int32_t stav = 1, smer = 0;
    // Cancel keeps both, whatever was clicked.
    OnDialog<TFKoloMys>([](TFKoloMys& d) {
        d.RadioGroup1->button(2)->click();
        d.cbxKoloPo->click();
        // The dialog's own copy changes with the click, while the caller's variable is still 0
        // after the cancel below.
        EXPECT_EQ(d.smer, 1);
        d.reject();
    });
    EXPECT_FALSE(NastavKoleckoMysi(stav, smer));
    EXPECT_EQ(stav, 1);
    EXPECT_EQ(smer, 0);

    OnDialog<TFKoloMys>([](TFKoloMys& d) {
        // Opened again with 1 and 0, which proves that the cancelled clicks did not reach the
        // variables.
        EXPECT_TRUE(d.RadioGroup1->button(1)->isChecked());
        EXPECT_TRUE(d.cbxKoloProti->isChecked());
        EXPECT_FALSE(d.cbxKoloPo->isChecked());
        // The ticked box clicked again: the other one becomes ticked, never both off.
        d.cbxKoloProti->click();
        EXPECT_FALSE(d.cbxKoloProti->isChecked());
        EXPECT_TRUE(d.cbxKoloPo->isChecked());
        EXPECT_EQ(d.smer, 1);
        d.cbxKoloPo->click();
        EXPECT_TRUE(d.cbxKoloProti->isChecked());
        EXPECT_EQ(d.smer, 0);
        // The third change of direction in this run, so the value stored on OK is 1.
        d.cbxKoloPo->click();
        d.RadioGroup1->button(0)->click();
        d.BtnOK->click();
    });
    EXPECT_TRUE(NastavKoleckoMysi(stav, smer));
    EXPECT_EQ(stav, 0);
    EXPECT_EQ(smer, 1);

    OnDialog<TFKoloMys>([](TFKoloMys& d) {
        EXPECT_TRUE(d.cbxKoloPo->isChecked()) << "direction 1 shows on the second box";
        EXPECT_FALSE(d.cbxKoloProti->isChecked());
        d.reject();
    });
    NastavKoleckoMysi(stav, smer);
}

TEST(SettingsDialogs, CursorSurround) {
    // Without an element there is nothing to set: the answer is false and no dialog opens, so no
    // action is queued.
    EXPECT_FALSE(NastavOkoliKurzoru(nullptr));
    TGDSpom spom("Pom Edit");
    // The larger radius is passed first but read back as Radius2, and the dialog shows it in the
    // second box: 0.19 is in edRad1 and 0.28 in edRad2.
    TGDSpomEl* el = spom.AddCircle2({0, 0}, 0.28, 0.19, 14, 0, 0);
    // Looked up anew at each call, so no pointer to the circle is held across a run of the dialog.
    const auto kruhy = [el] { return el->EList()->ED()->E(); };

    struct Case {
        bool shown;
        std::function<void(TFKoloKurzor&)> act;
        bool result;
    };
    const Case cancels[] = {
        {true, [](TFKoloKurzor& d) { d.reject(); }, true},
        {false, [](TFKoloKurzor& d) { d.reject(); }, false},
    };
    for (const auto& c : cancels) {
        if (c.shown)
            el->ShowEl();
        else
            el->HideEl();
        OnDialog<TFKoloKurzor>([&](TFKoloKurzor& d) {
            // The element is hidden for as long as the dialog is open, so cancel has to bring back
            // the earlier visibility, which is also the return value.
            EXPECT_TRUE(el->Ehide) << "hidden while the dialog is open";
            EXPECT_EQ(d.CBxKresli->isChecked(), c.shown);
            // The box may show a decimal comma or a point; the text is brought to a point before
            // comparing.
            EXPECT_EQ(d.edRad1->text().replace(',', '.').toStdString(), "0.19");
            EXPECT_EQ(d.edRad2->text().replace(',', '.').toStdString(), "0.28");
            EXPECT_EQ(d.ColButton1->ColorIndex(), 14);
            d.edRad1->setText("5");
            c.act(d);
        });
        EXPECT_EQ(NastavOkoliKurzoru(el), c.result);
        EXPECT_EQ(el->Ehide, !c.result);
        EXPECT_DOUBLE_EQ(kruhy()->Radius(), 0.19) << "cancel keeps the values";
    }

    // OK takes the radii as typed (the inner may exceed the outer), the colour and the check.
    el->ShowEl();
    OnDialog<TFKoloKurzor>([](TFKoloKurzor& d) {
        // A decimal comma is accepted and gives 3.5. The inner radius then exceeds the outer 2,
        // and the two are not swapped.
        d.edRad1->setText("3,5");
        d.edRad2->setText("2");
        d.ColButton1->SetColorIndex(3);
        d.CBxKresli->setChecked(false);
        d.BtnOK->click();
    });
    // False although OK was pressed: the result tells whether the surround is drawn, not whether
    // the dialog was accepted.
    EXPECT_FALSE(NastavOkoliKurzoru(el));
    EXPECT_TRUE(el->Ehide);
    EXPECT_DOUBLE_EQ(kruhy()->Radius(), 3.5);
    EXPECT_DOUBLE_EQ(kruhy()->Radius2(), 2);
    EXPECT_EQ(el->ElColor(), 3);

    OnDialog<TFKoloKurzor>([](TFKoloKurzor& d) {
        d.CBxKresli->setChecked(true);
        d.BtnOK->click();
    });
    EXPECT_TRUE(NastavOkoliKurzoru(el));
    EXPECT_FALSE(el->Ehide);
}

// At 96 pixels per inch: the opening factor, then 125 %.
TEST(SettingsDialogs, MonitorPictureAndFactor) {
    DevInfCtx().ScreenPPICorrection = 1.0;
    InitScreenPPI(96);
    TFSetMonitor f;
    // The centre is at 800, 800, which leaves room for the largest circle tested, with a radius of
    // 3 * 236 = 708.
    f.resize(1600, 1600);
    // A black pixel near the point at 30 degrees on the circle of that radius about the centre, off
    // the diagonals and the squares.
    const auto onCircle = [&](double r) {
        const QImage img = f.grab().toImage();
        // The cosine of 30 degrees is about 0.866 and the sine 0.5; y is subtracted because it
        // grows downwards. A radius of 189 gives the point 964, 705, and the neighbouring pixels
        // are looked at too, to allow for rounding.
        const int x = 800 + int(std::lround(r * std::cos(M_PI / 6))), y = 800 - int(std::lround(r * 0.5));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(x + dx, y + dy).lightness() < 128)
                    return true;
        return false;
    };
    // An inch is 25.4 mm, so a pixel at 96 per inch is 25.4 / 96 = 0.265 mm, and 5 cm is 50 / 25.4
    // * 96 = 189 pixels.
    EXPECT_EQ(TFSetMonitor::TextVelikosti().toStdString(), "Velikost bodu obrazovky je 0.265 mm (PPI 96.0).");
    EXPECT_EQ(TFSetMonitor::Polomer5cm(), 189);
    EXPECT_TRUE(onCircle(189)) << "the 5 cm circle";
    // A radius with no circle, to show that onCircle does not find a dark pixel just anywhere.
    EXPECT_FALSE(onCircle(175));

    f.edRozmer->setValue(125);
    // The shared factor follows the box at once, before OK. The effective density is 96 * 1.25 =
    // 120, which makes 5 cm 236 pixels.
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPICorrection, 1.25);
    EXPECT_EQ(TFSetMonitor::TextVelikosti().toStdString(), "Velikost bodu obrazovky je 0.212 mm (PPI 120.0).");
    EXPECT_EQ(TFSetMonitor::Polomer5cm(), 236);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(onCircle(k * 236)) << k;
        // The circles of the old scale, at 189, 378 and 567, must be gone after the change.
        EXPECT_FALSE(onCircle(k * 189)) << k;
    }

    f.btnOriginal->click();
    EXPECT_EQ(f.edRozmer->value(), 100);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPICorrection, 1.0);
}

TEST(SettingsDialogs, MonitorEscAndStornoBringBackTheOpeningFactor) {
    InitScreenPPI(96);
    for (const bool esc : {true, false}) {
        // Neither 1.0 nor a value entered below, so bringing back the opening factor can be told
        // from a plain reset. It is set before the dialog is built.
        DevInfCtx().ScreenPPICorrection = 1.1;
        OnDialog<TFSetMonitor>([esc](TFSetMonitor& d) {
            d.edRozmer->setValue(150);
            // A second change, so that going back a single step, to 1.5, would fail the test.
            d.edRozmer->setValue(75.5);
            if (esc)
                QTest::keyClick(d.edRozmer, Qt::Key_Escape);
            else
                d.btnStorno->click();
        });
        TFSetMonitor d;
        ExecDialog(d);
        EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPICorrection, 1.1) << esc;
    }
    OnDialog<TFSetMonitor>([](TFSetMonitor& d) {
        d.edRozmer->setValue(120);
        QTest::keyClick(d.edRozmer, Qt::Key_Return);
    });
    TFSetMonitor d;
    EXPECT_EQ(ExecDialog(d), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPICorrection, 1.2);
    // The factor is shared with other tests, so the accepted 1.2 must not stay behind.
    DevInfCtx().ScreenPPICorrection = 1.0;
    InitScreenPPI(96);
}

class CoordinateFormat : public ::testing::Test {
protected:
    void SetUp() override {
        FilesCtx().CachedIniName = Dir.Path + "/tarvo.ini";
        platform::SetBeepHandler([this] { ++Beeps; });
        // The format is shared by the whole program. It is reset before and after each test, so
        // that one test's choices do not reach the next.
        TextCtx().XYFormatDesc = {};
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        FilesCtx().CachedIniName.clear();
        TextCtx().XYFormatDesc = {};
    }
    TTestDir Dir;
    int Beeps = 0;
};

TEST_F(CoordinateFormat, ACommaSeparatesEitherTheItemsOrTheDecimals) {
    const TXYFormatDesc& f = TextCtx().XYFormatDesc;
    // The clash is produced from both sides. Whichever group is clicked last, the list keeps its
    // comma, the decimals go back to the point, and there is one beep.
    for (const bool listFirst : {true, false}) {
        TFXY_ClipFormat d;
        Beeps = 0;
        d.RgDecSep->button(0)->click();
        if (listFirst) {
            d.RgListSep->button(1)->click();
            d.RgDecSep->button(1)->click();
        } else {
            d.RgDecSep->button(1)->click();
            EXPECT_EQ(f.DecSep, u',');
            d.RgListSep->button(1)->click();
        }
        EXPECT_EQ(d.RgDecSep->checkedId(), 0) << listFirst;
        EXPECT_EQ(Beeps, 1) << listFirst;
        EXPECT_EQ(f.ListSep, u',');
        EXPECT_EQ(f.DecSep, u'.');
        // Once the list uses a semicolon the comma is free, so the decimals may take it without
        // another beep.
        d.RgListSep->button(2)->click();
        d.RgDecSep->button(1)->click();
        EXPECT_EQ(f.ListSep, u';');
        EXPECT_EQ(f.DecSep, u',');
        EXPECT_EQ(Beeps, 1);
    }
}

TEST_F(CoordinateFormat, TheChoicesComeBackAfterARestart) {
    // Stored designed choices leave the separator the start-up set.
    platform::TMemIniFile ini(Dir.Path + "/tarvo.ini");
    for (const auto& [key, index] : {std::pair{"RgFormat", 0}, {"RgZaokr", 2}, {"RgListSep", 0}, {"RgDecSep", 1}})
        ini.WriteInteger("YX_Format", key, index);
    ini.UpdateFile();
    TextCtx().XYFormatDesc.DecSep = u'.';
    { TFXY_ClipFormat restore; }
    // Stored index 1 stands for the comma, as the clicks below show, yet the point set beforehand
    // remains: building the dialog does not apply this stored choice.
    EXPECT_EQ(TextCtx().XYFormatDesc.DecSep, u'.');

    {
        TFXY_ClipFormat d;
        d.show();
        d.RgFormat->button(4)->click();
        d.RgZaokr->button(3)->click();
        d.RgListSep->button(2)->click();
        d.RgDecSep->button(1)->click();
        d.hide();
    }
    // Wiped in memory, so the values checked below can only come from the stored settings, applied
    // just by building the dialog.
    TextCtx().XYFormatDesc = {};
    { TFXY_ClipFormat restore; }
    const TXYFormatDesc& f = TextCtx().XYFormatDesc;
    EXPECT_EQ(f.Format, 4);
    EXPECT_EQ(f.Rounding, 3);
    EXPECT_EQ(f.ListSep, u';');
    EXPECT_EQ(f.DecSep, u',');
    // Format 4 puts the second coordinate first and negates both, and rounding 3 gives three
    // decimals. Its comma and points are fixed: the chosen semicolon and decimal comma do not
    // appear.
    EXPECT_EQ(FormatXYText({1000.126, 2000.5}, f), "XY=-2000.500,-1000.126");
}

TEST(SettingsDialogs, ObjectColours) {
    uint8_t pen = 13;
    TFColHilitePen d(PenNovych, pen);
    EXPECT_EQ(d.windowTitle().toStdString(), "Barva nových objektů");
    d.SetPenIndex(PenVybranych);
    EXPECT_EQ(d.windowTitle().toStdString(), "Barva vybíraných objektů");
    // Cell 255 is shown black, whereas cell 9 takes its colour from the map palette. The grid also
    // refuses 255 as a selection.
    EXPECT_EQ(d.Grid->CellColor(255), platform::clBlack);
    const TRGBQuad q = PaletteCtx().MapPalette[9];
    EXPECT_EQ(d.Grid->CellColor(9), platform::MakeColor(q.Red, q.Green, q.Blue));

    // OK takes the selection, cancel nothing; 255 never becomes the selection.
    OnDialog<TFColHilitePen>([](TFColHilitePen& d) {
        EXPECT_EQ(d.Grid->Selection(), 13);
        EXPECT_EQ(d.LabIndex->text().toStdString(), "13");
        d.Grid->SetSelection(255);
        EXPECT_EQ(d.Grid->Selection(), 13);
        d.Grid->SetSelection(200);
        // The label follows the selection at once, but the caller's pen is still 13 after the
        // cancel.
        EXPECT_EQ(d.LabIndex->text().toStdString(), "200");
        d.BtnCancel->click();
    });
    EXPECT_EQ(ExecDialog(d), QDialog::Rejected);
    EXPECT_EQ(pen, 13);
    OnDialog<TFColHilitePen>([](TFColHilitePen& d) {
        d.Grid->SetSelection(42);
        d.BtnOK->click();
    });
    EXPECT_EQ(ExecDialog(d), QDialog::Accepted);
    EXPECT_EQ(pen, 42);
}

TEST(SettingsDialogs, SystemProxyList) {
    struct Case {
        std::optional<std::string> list;
        bool on;
        const char* server;
        int32_t port;
    };
    // Of several entries the HTTP one is taken, and a bare entry is taken as it stands. The server
    // name comes out in upper case, and no list at all means that the proxy is off.
    const Case cases[] = {
        {"FTP=a:1 HTTP=proxy.local:3128", true, "PROXY.LOCAL", 3128},
        {"proxy:8080", true, "PROXY", 8080},
        {"HTTP=proxy", true, "PROXY", 80}, // no port: the box's designed one
        {std::nullopt, false, "", 0},
    };
    for (const auto& c : cases) {
        const TSystemProxy p = ParseProxyList(c.list);
        EXPECT_EQ(p.On, c.on) << c.list.value_or("-");
        EXPECT_EQ(p.Server, c.server) << c.list.value_or("-");
        EXPECT_EQ(p.Port, c.port) << c.list.value_or("-");
    }
    // The environment's proxies, kept for the tests after this one.
    std::vector<std::pair<const char*, std::optional<std::string>>> kept;
    for (const char* name : {"https_proxy", "http_proxy"}) {
        const char* v = std::getenv(name);
        // Copied into a string, because the pointer from getenv may become invalid once the
        // environment changes.
        kept.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        ::unsetenv(name);
    }
    ::setenv("https_proxy", "http://proxy.local:3128/", 1);
    // The scheme and the closing slash are dropped, which leaves the form that ParseProxyList
    // reads.
    EXPECT_EQ(SystemProxyList(), "HTTP=proxy.local:3128");
    ::unsetenv("https_proxy");
    ::setenv("http_proxy", "cache:8080", 1);
    // With https_proxy removed, http_proxy is used instead.
    EXPECT_EQ(ParseProxyList(SystemProxyList()).Port, 8080);
    // A variable that was not set before is removed, not left as an empty one.
    for (const auto& [name, v] : kept)
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
}

TEST(SettingsDialogs, ProxyWrittenOnlyWhenAValueDiffers) {
    TIndyProxyRec inForce;
    inForce.Server = "PROXY";
    inForce.Port = 8080;
    inForce.UseProxy = true;
    inForce.CodePassword = "tajne";
    std::vector<TIndyProxyRec> written;
    // Each run starts with an empty record and a new dialog on the same settings in force, so what
    // is written in one run does not affect the next.
    const auto run = [&](const TSystemProxy& system, std::function<void(TPasswordDlg&)> act) {
        written.clear();
        OnDialog<TPasswordDlg>(act);
        TPasswordDlg d(inForce, system, [&](const TIndyProxyRec& r) { written.push_back(r); });
        ExecDialog(d);
    };
    const auto ok = [](TPasswordDlg& d) { d.OKBtn->click(); };

    run({true, "PROXY", 8080}, [](TPasswordDlg& d) {
        EXPECT_TRUE(d.cbxInternet->isChecked());
        EXPECT_FALSE(d.cbxInternet->isEnabled());
        EXPECT_EQ(d.edPassword->text().toStdString(), "tajne");
        EXPECT_EQ(d.edPassword->echoMode(), QLineEdit::Password);
        d.OKBtn->click();
    });
    EXPECT_TRUE(written.empty()) << "the system agrees with the settings in force";

    // OK alone is enough to write: the dialog starts from the system's proxy, which differs from
    // the settings in force. The password, which the system does not give, is kept from the
    // settings.
    run({true, "OTHER", 3128}, ok);
    ASSERT_EQ(written.size(), 1u) << "the system's proxy is adopted";
    EXPECT_EQ(written[0].Server, "OTHER");
    EXPECT_EQ(written[0].Port, 3128);
    EXPECT_EQ(written[0].CodePassword, "tajne");

    run({false, "", 0}, [](TPasswordDlg& d) {
        // The system's state wins over UseProxy in the settings, which is true. The server box
        // follows the check box.
        EXPECT_FALSE(d.cbxUseProxy->isChecked());
        EXPECT_FALSE(d.edServer->isEnabled());
        d.cbxUseProxy->click();
        EXPECT_TRUE(d.edServer->isEnabled());
        d.edPassword->setText("nove");
        d.OKBtn->click();
    });
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].CodePassword, "nove");
    EXPECT_TRUE(written[0].UseProxy);

    run({false, "", 0}, [](TPasswordDlg& d) {
        d.edServer->setText("JINY");
        d.CancelBtn->click();
    });
    EXPECT_TRUE(written.empty()) << "cancel stores nothing";

    run({true, "OTHER", 3128}, [](TPasswordDlg& d) {
        d.edPort->setText("x");
        // Queued before the click, because the message box opens inside the click and holds it
        // until it is closed.
        OnDialog<QMessageBox>([](QMessageBox& box) { box.accept(); });
        d.OKBtn->click();
    });
    EXPECT_TRUE(written.empty()) << "a port that is not a number stores nothing";
}

TEST(SettingsDialogs, FavouriteListFiles) {
    std::vector<std::string> entries{"/a/A.TXT", "/b/B.TXT"};
    int32_t index = 7;
    std::optional<std::string> chosen = "/a/A.TXT";
    // Stands in for the file chooser and reads "chosen" at the time of the call, so a test can
    // change the file between two clicks.
    const TOblibRefOpen open = [&] { return chosen; };

    // Cancel leaves the list and the caller's index whatever was done.
    OnDialog<TFOblibRef>([&](TFOblibRef& d) {
        // The caller's index 7 lies beyond the two entries, and the dialog then starts on the
        // first row.
        EXPECT_EQ(d.ListBox1->currentRow(), 0);
        EXPECT_TRUE(d.BtnZrusit->isEnabled());
        d.BtnNovy->click();
        EXPECT_EQ(d.ListBox1->count(), 2) << "a listed file is not added again";
        chosen = "/c/C.TXT";
        d.BtnNovy->click();
        EXPECT_EQ(d.ListBox1->count(), 3);
        d.reject();
    });
    // The dialog works on its own copy: the third file added there does not reach the caller's two
    // entries, and the index stays 7.
    EXPECT_FALSE(NastavOblibene(entries, index, open));
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(index, 7);

    OnDialog<TFOblibRef>([](TFOblibRef& d) {
        d.ListBox1->setCurrentRow(1);
        d.BtnOK->click();
    });
    EXPECT_TRUE(NastavOblibene(entries, index, open));
    EXPECT_EQ(index, 1);

    // Removing every entry, each after the question, disables "Zrušit"; OK empties the list and gives 0.
    OnDialog<TFOblibRef>([](TFOblibRef& d) {
        for (int i = 0; i < 2; ++i) {
            // A new answer is queued in each round, since each click on "Zrušit" asks once and
            // does not return until the question is answered.
            OnDialog<QMessageBox>([](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle().toStdString(), "Dotaz");
                EXPECT_TRUE(box.text().startsWith(QString::fromUtf8("Opravdu chcete odstranit\n")));
                box.button(QMessageBox::Yes)->click();
            });
            d.BtnZrusit->click();
        }
        EXPECT_EQ(d.ListBox1->count(), 0);
        EXPECT_FALSE(d.BtnZrusit->isEnabled());
        d.BtnOK->click();
    });
    EXPECT_TRUE(NastavOblibene(entries, index, open));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace tarvo::test
