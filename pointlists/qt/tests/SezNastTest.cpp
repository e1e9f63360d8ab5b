/*
 * Drives the find window, the list settings, the quality colours and the collision dialog over
 * real lists opened as layers. Vrstva opens a layer with or without its list window, and the
 * fixture keeps the layers until the test ends. Settings tests press OK or cancel and then read
 * the list or the view's parameters, often through a newly made dialog that has to load the stored
 * values. Where a call runs a modal dialog and blocks, a zero timer set beforehand does the
 * clicking. Bus messages carry typed pointers, and posted ones have to be processed before their
 * effect can be checked.
 */
#include "pointlists/qt/SezNast.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker_View.h"     // TGdsVParam
#include "display/tests/DrawFixture.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Bitmap.h"
#include "pointlists/DGdsSez1.h"
#include "pointlists/qt/BarvyDleKK.h"
#include "pointlists/qt/HledCb4.h"
#include "pointlists/qt/RedKrov1.h"
#include "pointlists/qt/SezKolize.h"
#include "pointlists/qt/SezLst.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h"
#include "pointlists/tests/SezVfkSobr.h"
#include "transform/RedDel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tarvo::test {
namespace {

// Lists written by their own kinds and opened as layers with their list windows; the list window finds
// points for the find window (its grid receiver is bound).
class SezNastOkna : public SezFixture {
protected:
    SezNastOkna() {
        StartDrawing();
        SezLstPorts() = {};
        // Lets a list reach its own window over the bus; 0 means that the layer has no list
        // window.
        SezObjHooks().GridReceiver = [](const TGDSource& g) -> platform::TReceiverId {
            const auto* w = dynamic_cast<const TFsezLst*>(g.GridObj());
            return w ? w->Receiver() : 0;
        };
    }
    ~SezNastOkna() override {
        // The find window works on a list and its window, so it is deleted before the layers. The
        // windows that the layers close are then freed by the deferred deletions, before the font
        // library and the drawing go.
        delete HledCb4Okno();
        for (auto& v : Vrstvy)
            v.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetGdsFontLib(nullptr);
        StopDrawing();
    }

    // A list of kind typCis (.XYZ2 7, .XYZ 1, .XY15 8) with points 1, 2 and 40 of sketch 84.
    std::string Zapis(const std::string& jm, uint8_t typCis) {
        const std::string name = Path(jm);
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(name, fmCreate, lok, orez, typCis, 0, {});
        for (uint16_t bo : {1, 2, 40}) {
            // The X values are 11, 12 and 20 for the points 1, 2 and 40, and Y is 15 for each of
            // them.
            TDSezRec_2 b = Bod(6930, 84, bo, 10 + bo % 30, 15);
            // The form of the number depends on the list: one form for 15 digits, one for lists
            // that report 10 digits, and otherwise the one Bod has made.
            if (l->SezTyp() == ss_qy15)
                b.CbN.SetC15(MakeCisloBoduM(693000, 0, 84, bo));
            else if (l->DelCB() == 10)
                b.CbN.SetC12(MakeCisloBoduM2(-1, 0, 84, bo, 0));
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return name;
    }
    // The layer of the list, with its window (which the layer frees).
    TGdsSez0& Vrstva(const std::string& name, bool okno = true) {
        std::string lok;
        uint8_t orez = 0;
        // The vector holds pointers, so a layer reference returned earlier stays valid when
        // another layer is added.
        Vrstvy.push_back(std::make_unique<TGdsSez0>(name, OpenRW, lok, orez, 0));
        TGdsSez0& g = *Vrstvy.back();
        EXPECT_NE(g.XSezObj(), nullptr);
        if (okno) {
            auto* w = new TFsezLst;
            w->SetXYZ(g.XSezObj());
            g.SetGridObj(w);
            w->show();
        }
        return g;
    }
    static TFsezLst& Okno(TGdsSez0& g) { return *dynamic_cast<TFsezLst*>(g.GridObj()); }
    static void Enter(QWidget& w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
        // Whatever the key press posted is carried out before the helper returns, so the tests can
        // check at once.
        platform::MessageBus().processPendingMessages();
    }

    std::vector<std::unique_ptr<TGdsSez0>> Vrstvy;
};

// Find point

TEST_F(SezNastOkna, FindPointTakesAGroupFindsAPointAndHides) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7));
    TXyzObj0& l = *g.XSezObj();
    TFHledCb4& w = ShowHledCb4(l, Okno(g), nullptr);
    // Tells a window that is only hidden from one that has been deleted.
    QPointer<TFHledCb4> hlidac(&w);
    EXPECT_EQ(w.windowTitle().toStdString(), "PRAHA  sk=" + l.TiskCbSkup());
    std::vector<TXyzObj0*> skupiny;
    const auto vsem = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZSKUPINA)
            skupiny.push_back(std::any_cast<TXyzObj0*>(m.LParam));
    });

    // The point part is 0000, so this sets the group and searches for nothing; the title then
    // shows 6930 and 0012 joined as 69300012.
    w.oeCisBod->setText("693000120000");
    Enter(*w.oeCisBod);
    EXPECT_EQ(l.Cb4Skup(), MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    EXPECT_EQ(w.windowTitle().toStdString(), "PRAHA  sk=69300012");
    EXPECT_EQ(w.oeCisBod->text().toStdString(), "1");
    EXPECT_FALSE(skupiny.empty());
    // The messages may be more than one, but each of them must carry this list.
    EXPECT_EQ(std::count(skupiny.begin(), skupiny.end(), &l), std::ssize(skupiny)) << "every form hears of the list";

    // The list ends in group 84, so there is no number at or after this one in group 99.
    w.oeCisBod->setText("693000990001");
    Enter(*w.oeCisBod);
    EXPECT_FALSE(hlidac.isNull()) << "no number from there on: the window stays";
    EXPECT_FALSE(w.Nasel());

    w.BtnStorno->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(hlidac.isNull()) << "Storno only hides";
    w.show();
    // Point 3 does not exist. The next number is 40, which is the third point and so row 2.
    w.oeCisBod->setText("693000840003");
    Enter(*w.oeCisBod);
    EXPECT_TRUE(w.Nasel()) << "the nearest number, 40";
    EXPECT_EQ(Okno(g).ActRow(), 2);
    // The window asks for its own deletion when a point is found, and that happens only when the
    // deferred deletions are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hlidac.isNull()) << "a found point closes the window";
    EXPECT_EQ(HledCb4Okno(), nullptr);
    platform::MessageBus().Unregister(vsem);
}

TEST_F(SezNastOkna, FindPointFollowsTheActiveListAndItsNumberLength) {
    TGdsSez0& a = Vrstva(Zapis("a.XYZ2", 7));
    TGdsSez0& b = Vrstva(Zapis("b.XYZ2", 2));
    TFHledCb4& w = ShowHledCb4(*a.XSezObj(), Okno(a), nullptr);
    EXPECT_EQ(w.oeCisBod->maxLength(), 12) << "kind 7 showing main numbers only";
    // Without the restriction to main numbers, kind 7 takes four digits more, 12 and 4 making 16.
    // The window learns of it from the change message.
    a.XSezObj()->SetJenIdx_0(false);
    platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 1, a.XSezObj());
    EXPECT_EQ(w.oeCisBod->maxLength(), 16) << "kind 7 with the version digits";

    // Text left from the first list shows that switching to another list empties the box.
    w.oeCisBod->setText("6930");
    platform::MessageBus().SendToAllForms(MsgSezPreh, 0, b.XSezObj()); // the other list window is active
    EXPECT_EQ(w.XYZ(), b.XSezObj());
    EXPECT_TRUE(w.oeCisBod->text().isEmpty());
    EXPECT_EQ(w.oeCisBod->maxLength(), 12) << "kind 2";
    b.XSezObj()->SetJenIdx_0(false);
    platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 1, b.XSezObj());
    EXPECT_EQ(w.oeCisBod->maxLength(), 12);
    // The message holds its pointer as std::any, which is read back by exact type, so even a null
    // has to be sent as a TXyzObj0 pointer.
    platform::MessageBus().SendToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
    EXPECT_EQ(w.XYZ(), b.XSezObj()) << "a list window that closes leaves it";

    QPointer<TFHledCb4> hlidac(&w);
    // Here the layer is announced, not its list, and the window has to recognise that its list
    // belongs to it.
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&b));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hlidac.isNull()) << "its list's layer goes";
}

// Settings

TEST_F(SezNastOkna, CollisionChoicesAreStoredAndShownAgain) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7), false);
    TXyzObj0& l = *g.XSezObj();
    // The starting value is 32768 + 128 + 16 + 1.
    EXPECT_EQ(l.StatKolize, 32913u);
    {
        TFSezNast f(g, nullptr);
        f.show();
        EXPECT_EQ(f.VolbaCisel->checkedId(), 1) << "Ponechat starý bod";
        EXPECT_EQ(f.CbKontrolaCisel->text().toStdString(), "&Kontrola zapnuta");
        EXPECT_EQ(f.CbKontrolaPolohy->text().toStdString(), "&Kontrola vypnuta");
        EXPECT_FALSE(f.GbVolbaPolohy->isEnabled());
        f.BtnOK->click();
    }
    // 34833 is 32768 + 2048 + 16 + 1: compared with the start, 128 is gone and 2048 has been
    // added.
    EXPECT_EQ(l.StatKolize, 34833u) << "bit 128 has no control, the position choice adds 2048";
    {
        TFSezNast f(g, nullptr);
        f.show();
        EXPECT_TRUE(f.CbPrumer->isEnabled());
        // Button 0 stands for the dialog and sets bit 16384; button 1 of the position group gives
        // bit 2048.
        f.VolbaCisel->button(0)->click();
        EXPECT_FALSE(f.CbPrumer->isEnabled()) << "no average with the dialog";
        f.VolbaPolohy->button(1)->click();
        f.BtnOK->click();
    }
    EXPECT_EQ(l.StatKolize & (16384 | 2048), 16384u | 2048u);
    TFSezNast f(g, nullptr);
    f.show();
    EXPECT_EQ(f.VolbaCisel->checkedId(), 0);
    // Bit 16384 decides for both groups, so the position group shows button 0 although button 1
    // was clicked before OK.
    EXPECT_EQ(f.VolbaPolohy->checkedId(), 0) << "both show Vyvolat dialog";
    EXPECT_EQ(f.Poznamka->checkedId(), 0);
    f.CbKontrolaCisel->setChecked(false);
    EXPECT_EQ(f.CbKontrolaCisel->text().toStdString(), "&Kontrola vypnuta (Přepíše stávající body)");
    EXPECT_FALSE(f.GbVolbaCisel->isEnabled());
    EXPECT_FALSE(f.GbPoznamka->isEnabled());
}

TEST_F(SezNastOkna, OpeningSetsTheQualityDefaultAndShowsJinyOkresFor12Digits) {
    struct TCase {
        const char* Jm;
        uint8_t TypCis;
        bool JinyOkres;
    };
    for (const TCase& c : {TCase{"a.XYZ2", 7, true}, {"b.XYZ", 1, false}, {"c.XY15", 8, false}}) {
        TGdsSez0& g = Vrstva(Zapis(c.Jm, c.TypCis), false);
        // Set to 5 beforehand, so that the 8 found later must come from opening the dialog.
        // Cancelling does not bring the 5 back.
        g.XSezObj()->SetiTpObr(5);
        TFSezNast f(g, nullptr);
        f.show();
        // isHidden is used because a widget on a tab page that is not in front is never visible,
        // even when nobody has hidden it.
        EXPECT_EQ(!f.CbJinyOkres->isHidden(), c.JinyOkres) << c.Jm;
        EXPECT_EQ(g.XSezObj()->iTpObr(), 8) << c.Jm << ": set on opening";
        EXPECT_EQ(f.CbKKVekt->currentText().toStdString(), "8");
        EXPECT_EQ(!f.GbPoloha->isHidden(), g.XSezObj()->JeXY_2()) << c.Jm;
        f.reject();
        EXPECT_EQ(g.XSezObj()->iTpObr(), 8) << c.Jm << ": also when cancelled";
    }
}

TEST_F(SezNastOkna, WithoutViewParametersTheAppearanceStaysAsItWas) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7), false);
    TFakeControl control;
    TFakeView view{&control};
    // Adding the layer to a view creates the parameters whose bytes are compared at the end.
    view.AddGDS(&g);
    TGdsSezParamN& p = *g.ParamOf(view.Param(&g));
    p.BodyMerCisla = 2000;
    p.PopisZobraz = 1;
    const TGdsSezParamN before = p;
    // No view parameters are passed, so the dialog has nothing to load the appearance from or
    // store it to.
    TFSezNast f(g, nullptr);
    f.show();
    for (QWidget* w : {static_cast<QWidget*>(f.CbPopis), static_cast<QWidget*>(f.EdMerCisla),
                       static_cast<QWidget*>(f.GbBarvaBodu), static_cast<QWidget*>(f.BtnObrColor),
                       static_cast<QWidget*>(f.BtnPopisColor)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // Setting the text from code works on a disabled field too, so this checks that OK does not
    // carry the 500 over the stored 2000.
    f.EdMerCisla->setText("500");
    f.BtnOK->click();
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    view.ClearAllGDS();
}

TEST_F(SezNastOkna, TheLabelScaleOfAViewDecidesWhereNumbersAreDrawn) {
    auto* lib = new TFakeFontLib;
    // The library is handed over here, and the fixture's destructor takes it out again.
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7), false);
    TFakeControl control;
    TFakeView view{&control};
    view.SetClipRect({0, 0, 400, 300});
    // Ten pixels per unit without a shift puts the points between 110 and 200 pixels, well inside
    // the 400 by 300 bitmap.
    view.WorldToCan = {0, 10, 0, 0, 0, 10};
    view.PresentToCan = {0, 10000, 0, 0, 0, 10000};
    platform::TBitmap bmp;
    bmp.SetSize(400, 300);
    view.WCan = &bmp.Canvas();
    view.AddGDS(&g);
    TGdsVParam* vp = view.Param(&g);
    g.ParamOf(vp)->PopisColor = 5;

    bool zmena = false;
    // Set before the layer is asked for its properties, because that call returns only after this
    // function has closed the dialog.
    QTimer::singleShot(0, [&] {
        auto* f = dynamic_cast<TFSezNast*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->oNtb->currentIndex(), 4) << "the appearance page";
        EXPECT_EQ(f->BtnPopisColor->ColorIndex(), 5);
        EXPECT_EQ(f->BtnPopisColor->Color(), PaletteCtx().MapColors[5])
            << "a button of the program's colours";
        // The scale field is usable only while the labels are switched on, so the box is ticked
        // first.
        f->CbPopis->setChecked(true);
        EXPECT_TRUE(f->EdMerCisla->isEnabled());
        f->EdMerCisla->setText("500");
        f->BtnOK->click();
    });
    std::vector<TXyzObj0*> ohlaseno;
    // Collects the lists announced by GDM_SEZDIGIT; one OK must announce this list exactly once.
    const auto vsem = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZDIGIT)
            ohlaseno.push_back(std::any_cast<TXyzObj0*>(m.LParam));
    });
    // Without this hook the request for the layer's properties would not lead to the settings
    // dialog.
    SezNastHook() = SezNastGdsPar;
    g.FeatProc1()(vp, 1); // the view's layer list asks for the properties
    // Bit 2 of Stat tells the view that the parameters were changed.
    zmena = (vp->Stat & 2) != 0;
    EXPECT_TRUE(zmena);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(ohlaseno, std::vector<TXyzObj0*>{g.XSezObj()});
    EXPECT_EQ(g.ParamOf(vp)->BodyMerCisla, 500);

    // Draws the layer at the scale 1 : denominator and counts the pixels in the label colour. The
    // bitmap is cleared first, so labels from an earlier scale do not count, and only the lower 24
    // bits of the colours are compared.
    auto popisu = [&](double denominator) {
        view.FQScale = 1 / denominator;
        bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
        g.SetView(&view);
        g.GetFirstElemPrim();
        const platform::TColor want = PaletteCtx().MapColors[5] & 0xFFFFFF;
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                n += (bmp.Pixel(x, y) & 0xFFFFFF) == want;
        return n;
    };
    // The limit itself still counts: with 500 stored, labels are drawn at 1 : 500 and 1 : 200 but
    // not at 1 : 501.
    EXPECT_GT(popisu(500), 0);
    EXPECT_GT(popisu(200), 0);
    EXPECT_EQ(popisu(501), 0);
    EXPECT_EQ(popisu(1000), 0);
    SezNastHook() = nullptr;
    platform::MessageBus().Unregister(vsem);
    view.ClearAllGDS();
}

TEST_F(SezNastOkna, TheNewPointNumberAndTheInputDefaults) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7), false);
    TXyzObj0& l = *g.XSezObj();
    TFSezNast f(g, nullptr);
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), l.XYZCaption());
    f.EdNovyBod->setText("693000840007");
    // Setting the text from code does not count as finished editing, so the check of the number is
    // called by hand.
    f.NovyBodValid();
    EXPECT_TRUE(f.JeNewCb());
    f.EdNovyBod->setText("6930.x");
    f.NovyBodValid();
    EXPECT_FALSE(f.JeNewCb()) << "a number that does not parse";
    // The point part 0000 names group 85, and the check completes it to point 1 and writes it back
    // to the field.
    f.EdNovyBod->setText("693000850000");
    f.NovyBodValid();
    EXPECT_TRUE(f.JeNewCb()) << "a group takes point 1";
    EXPECT_EQ(f.EdNovyBod->text().toStdString(), "693000850001");
    // Index 4 of the box is stored as 5.
    f.CbPresnost->setCurrentIndex(4);
    f.CbDigit->setChecked(true);
    EXPECT_TRUE(f.CbPotvrd->isEnabled());
    f.BtnOK->click();
    const TCisloBoduK novy = l.NovCbD;
    // The braces make a plain int of each field, so EXPECT_EQ does not have to bind a reference to
    // a packed one.
    EXPECT_EQ(int{novy.c3.ku}, 6930);
    EXPECT_EQ(int{novy.c3.na}, 85);
    EXPECT_EQ(int{novy.c3.bo}, 1);
    EXPECT_EQ(l.iTpPol(), 5);
    EXPECT_TRUE(l.Digitalizace());
}

TEST_F(SezNastOkna, TheListWindowOpensAndClosesWithTheCheckBox) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7), false);
    bool vytvoreno = false;
    // The settings dialog makes the list window through this factory, which here also notes that
    // it was used. It is removed at the end because it writes to a local variable.
    SetCreateFsezLst([&](TGdsXyzList* list) -> TGdsWindow* {
        vytvoreno = true;
        auto* w = new TFsezLst;
        w->SetXYZ(dynamic_cast<TXyzObj0*>(list));
        return w;
    });
    {
        TFSezNast f(g, nullptr);
        f.show();
        EXPECT_FALSE(f.CbTextOkno->isChecked());
        f.CbTextOkno->setChecked(true);
        f.BtnOK->click();
    }
    EXPECT_TRUE(vytvoreno);
    ASSERT_NE(g.GridObj(), nullptr);
    QPointer<QWidget> okno(dynamic_cast<QWidget*>(g.GridObj()));
    {
        TFSezNast f(g, nullptr);
        f.show();
        EXPECT_TRUE(f.CbTextOkno->isChecked());
        f.CbTextOkno->setChecked(false);
        f.BtnOK->click();
    }
    // Unticking the box only posts the closing. The first call below delivers it and the second
    // frees the window, after which the layer no longer has one.
    EXPECT_NE(g.GridObj(), nullptr) << "posted";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g.GridObj(), nullptr);
    SetCreateFsezLst(nullptr);
}

// The quality colours

TEST_F(SezNastOkna, OneColourForAllCodesAndAChangeOnlyWhenAValueDiffers) {
    TBarvyDleKK barvy{1, 2, 3, 4, 5, 6, 7, 8};
    // Each call of EditBarvyDleKK needs a timer of its own, set beforehand, since a single shot
    // serves just one dialog.
    QTimer::singleShot(0, [] {
        auto* f = dynamic_cast<TFBarvyDleKK*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle().toStdString(), "Barvy dle KK");
        EXPECT_EQ(f->Pole[2]->text().toStdString(), "3");
        f->JednaPole->setText("12");
        // QLineEdit does not signal finished editing when its text is set from code, so the signal
        // is sent by hand for the value to be taken.
        emit f->JednaPole->editingFinished();
        // Copies the one value into the eight fields; OK alone is not what spreads it.
        f->BtnNastav->click();
        f->BtnOK->click();
    });
    EXPECT_TRUE(EditBarvyDleKK({100, 100}, barvy));
    EXPECT_EQ(barvy, (TBarvyDleKK{12, 12, 12, 12, 12, 12, 12, 12}));

    QTimer::singleShot(0, [] {
        auto* f = dynamic_cast<TFBarvyDleKK*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->Pole[0]->setText("12"); // the value it has
        emit f->Pole[0]->editingFinished();
        f->BtnOK->click();
    });
    EXPECT_FALSE(EditBarvyDleKK({100, 100}, barvy)) << "nothing differs";
    QTimer::singleShot(0, [] {
        auto* f = dynamic_cast<TFBarvyDleKK*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->Pole[7]->setText("40");
        emit f->Pole[7]->editingFinished();
        // The field already holds 40, but after a cancel the caller's array must still hold 12.
        f->reject();
    });
    EXPECT_FALSE(EditBarvyDleKK({100, 100}, barvy)) << "cancelled";
    EXPECT_EQ(barvy[7], 12);
}

// The grabs of the four windows, with their Czech captions and page titles.
TEST_F(SezNastOkna, TheWindowsShowTheirCaptionsAndPages) {
    TGdsSez0& g = Vrstva(Zapis("a.XYZ2", 7));
    TFSezNast f(g, nullptr);
    f.show();
    std::vector<std::string> stranky;
    for (int i = 0; i < f.oNtb->count(); ++i)
        stranky.push_back(f.oNtb->tabText(i).toStdString());
    EXPECT_EQ(stranky, (std::vector<std::string>{"&Info", "&Vstup", "Vý&počty", "&Kolize", "&Vzhled"}));
    TFBarvyDleKK b;
    b.show();
    TFHledCb4& h = ShowHledCb4(*g.XSezObj(), Okno(g), nullptr);
    TRedDel red;
    TFRedKrov1 r(red);
    r.show();
    TDSezRec_2 n = Bod(6930, 84, 2, 20.5, 15), s = Bod(6930, 84, 2, 20, 15);
    // The collision dialog is built directly from two records that differ by 0.5 in X, so no save
    // and no timer are needed.
    TFSezKolize k(*g.XSezObj(), n, s, 1, "stará", "nová");
    k.show();
    for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(&b), static_cast<QWidget*>(&h),
                       static_cast<QWidget*>(&r), static_cast<QWidget*>(&k)}) {
        const QImage grab = w->grab().toImage();
        ASSERT_FALSE(grab.isNull());
        // The pictures are written to a directory only when the environment variable names one;
        // the checks do not depend on it.
        if (const char* dir = std::getenv("TARVO_GRABS"))
            grab.save(QString(dir) + "/" + w->objectName() + ".png");
        // A window counts as painted once a pixel differs from the top left one; the search stops
        // at the first such pixel.
        const QRgb first = grab.pixel(0, 0);
        bool vzor = false;
        for (int y = 0; y < grab.height() && !vzor; ++y)
            for (int x = 0; x < grab.width() && !vzor; ++x)
                vzor = grab.pixel(x, y) != first;
        EXPECT_TRUE(vzor) << w->objectName().toStdString();
    }
    EXPECT_EQ(b.windowTitle().toStdString(), "Barvy dle KK");
    EXPECT_EQ(r.windowTitle().toStdString(), "Red. SJTSK");
    EXPECT_EQ(k.windowTitle().toStdString(), "Kolize bodu");
    // Page 3 is the collision page, which is grabbed on its own because only the current page is
    // painted.
    f.oNtb->setCurrentIndex(3);
    if (const char* dir = std::getenv("TARVO_GRABS"))
        f.grab().save(QString(dir) + "/FSezNast_Kolize.png");
}

// The info page of the survey points of the outside VFK sample.
TEST_F(SezNastOkna, TheSampleInfoPageCountsItsPoints) {
    // The list is made from an outside sample. When that gives no file name, the test is skipped
    // with the reason it reports and does not fail.
    const TSobrXY15 sobr = ZapisSobrXY15(FTemp.Root.Path);
    if (sobr.Name.empty())
        GTEST_SKIP() << sobr.Skip;
    TGdsSez0& g = Vrstva(sobr.Name, false);
    TFSezNast f(g, nullptr);
    f.show();
    const std::string info = f.Info->toPlainText().toStdString();
    EXPECT_NE(info.find("Počet bodů     : 5434"), std::string::npos) << info;
    EXPECT_NE(info.find("Čísla bodů     : 15 míst"), std::string::npos) << info;
}

} // namespace
} // namespace tarvo::test
