// The commands as the user meets them in the started program: what the menus and toolbars read, and
// which of them can be pressed.
#include "MapClick.h"
#include "StartupFixture.h"

#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/FDgnEdLnk.h"
#include "dgn/source/qt/FDgnOrtog.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "dgn/tools/qt/DgnHlTxt.h"
#include "dgn/tools/qt/DgnPcFr.h"
#include "dgn/tools/qt/EnMsl1.h"
#include "dgn/tools/qt/DgnLstMsl.h"
#include "dgn/tools/qt/ExParCis.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/SIGLIB_Transf.h"
#include "formats/dxf/qt/DxfLvl.h"
#include "formats/txx/qt/LoadTxtSez.h"
#include "formats/txx/qt/TxtSezLst.h"
#include "formats/txx/qt/TxtSezSet.h"
#include "jobs/app/MerLenAr.h"
#include "jobs/app/VytPrv1.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "raster/RasterOwner.h"
#include "raster/qt/RgbMapU.h"
#include "raster/tests/TbmBuilder.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellMessages.h"
#include "shell/TarvoVersion.h"
#include "shell/UActLst.h"
#include "shell/app/AboutTv.h"
#include "shell/app/UActLst_Qt.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QTableWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace tarvo::test {
namespace {

// The texts of every item that a menu or toolbar shows.
std::set<std::string> ShownTexts(const QWidget& main) {
    std::set<std::string> texts;
    for (const QAction* a : main.findChildren<QAction*>())
        if (!a->associatedObjects().isEmpty())
            texts.insert(a->text().remove('&').trimmed().toStdString());
    return texts;
}

class ProgramCmdsTest : public StartupTest {
protected:
    // The program with the DGN drawing shown; onStarted runs while the DGN menu shows too.
    void RunWithDrawing(const std::function<void(TMainForm&)>& onStarted) {
        const int rc = Run(
            [&](TMainForm& main) {
                QImage image;
                EXPECT_NE(ShownMapWindow(main, image), nullptr);
                TFakeSource dgn; // the menu shows while a DGN drawing is under edit
                TGDSource* const was = main.wDgn;
                main.wDgn = &dgn;
                main.UpdateMenuItems();
                onStarted(main);
                main.wDgn = was;
                MainPom().Koncim = true;
                CloseLater(main);
            },
            {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
        EXPECT_EQ(rc, 0);
    }
};

TEST_F(ProgramCmdsTest, NoShownCaptionIsACommandsName) {
    RunWithDrawing([](TMainForm& main) {
        const std::set<std::string> texts = ShownTexts(main);
        ASSERT_TRUE(texts.contains("Záměna bunek")) << "the DGN menu lists its commands";
        for (const TCmdRow& r : cmdrow::Rows) {
            const std::string name(r.Name);
            const std::string bare = name.starts_with("fn") || name.starts_with("Fn") ? name.substr(2) : name;
            // A caption given with its hint may be the name's word, as "Konec".
            const bool given = !CmdLst().Fn(r.No)->Hint.empty();
            EXPECT_FALSE(texts.contains(name) || (texts.contains(bare) && !given)) << r.No << " " << name;
        }
    });
}

TEST_F(ProgramCmdsTest, EveryCommandThatCanBePressedHasAHandler) {
    RunWithDrawing([](TMainForm& main) {
        TFCmdLst& table = CmdLst();
        // Everything that may be enabled is: the main window's rules, which the refresh applies, aside.
        const std::function<void()> refresh = std::exchange(table.OnActiveFormChange, nullptr);
        table.SetEnabledFnLock();
        table.OnActiveFormChange = refresh;
        for (const TCmdRow& r : cmdrow::Rows) {
            const bool pressable = main.Actions().Fn(TCmd(r.No))->isEnabled();
            EXPECT_TRUE(!pressable || main.CmdHasHandler(r, *table.Fn(r.No))) << r.No << " " << r.Name;
        }
        struct TCase {
            TCmd Cmd;
            bool Enabled;
        };
        const TCase cases[] = {
            {TCmd::fnTisk1, true},         // the print wizard
            {TCmd::fnWmsOpen, true},       // the WMS manager's commands
            {TCmd::fnKnWMS, true},         //
            {TCmd::fnHelpRoot, false},     // no help file beside the program
            {TCmd::fnDgnZmenaCel, true},   // the DGN commands whose tools are built
            {TCmd::fnDgnEdLnk, true},      //
            {TCmd::fnDgnOrtog, true},      //
            {TCmd::fnDgnDelMsl, true},     //
            {TCmd::fnDgnAddMsl, true},     //
            {TCmd::fnDgnPlineShape, true}, //
            {TCmd::fnDgnHledTxt, true},    //
            {TCmd::fnDgnList, true},       //
            {TCmd::fnDgnCopySel, true},    //
            {TCmd::fnDgnEnMsl1, true},     //
            {TCmd::fnDgnRadniMsl, true},   //
            {TCmd::fnDgnExParCis, true},   //
            {TCmd::fnDgnSezSour, false},   // it has no tool

            {TCmd::fnDgnListMsl, true},   //
            {TCmd::fnRasTransf, true},    // the georeferencing window of the active raster
            {TCmd::fnRasPosun, true},     // and its local shift
            {TCmd::fnUserSel, true},      // the object selection over every source
            {TCmd::fnLyxModVert, true},   // the drawing takes its events itself
            {TCmd::fnLyxJoint1, true},    //
            {TCmd::fnLyxUnJoint, true},   //
            {TCmd::fnLyxProdluzDo, true}, //
            {TCmd::fnLyxPrus2line, true}, //
            {TCmd::fnSezSelect, true},    // the selection window of the active list
            {TCmd::fnOtevrit, true},
            {TCmd::fnNoveOkno, true},
            {TCmd::fnMereni1, true},
            {TCmd::fnMerDelObj, true}, // it works on the selection and in the status line
            {TCmd::fnLupa1, true},
            {TCmd::fnInfoObj, true},
            {TCmd::fnLyxDelElem, true}, // the drawing takes its events itself
            {TCmd::fnLyxPack, true},
            {TCmd::fnQydInQyd, true}, // the merge of other open drawings
            {TCmd::fnLyxDuplicity, true},
            {TCmd::fnLyxGenerSlucky, true},
            {TCmd::fnLyxSezTest1, true}, // the point numbering test
            {TCmd::fnLyxArealToLine, true},
            {TCmd::fnLyxUzly, true},       // the nodes window of the drawing
            {TCmd::fnLyxPorovVykr, true},  // the comparison of drawings
            {TCmd::fnSelFastFn, true},     // the quick functions of the appearance editors
            {TCmd::fnLyxDuplicityDKM, true}, // the removal of duplicate VFK elements
            {TCmd::fnSelRect, true},
        };
        for (const TCase& c : cases)
            EXPECT_EQ(main.Actions().Fn(c.Cmd)->isEnabled(), c.Enabled) << CmdNo(c.Cmd);
        EXPECT_FALSE(main.findChild<QAction*>("TBItem7")->isEnabled()) << "the help's introduction neither";
    });
}

// A press and release of the left button, or a move, at the middle of the map's control.
void Mouse(QWidget& control, QEvent::Type type, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPointF at(control.width() / 2.0, control.height() / 2.0);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, at, control.mapToGlobal(at), button, held, keys);
    QCoreApplication::sendEvent(&control, &e);
    QCoreApplication::processEvents();
}

TEST_F(ProgramCmdsTest, ClicksOnADgnDrawingFindNothingWithoutAnError) {
    RunWithDrawing([&](TMainForm& main) {
        auto* map = dynamic_cast<TMpChildF_*>(main.MdiArea()->subWindowList().front());
        ASSERT_NE(map, nullptr);
        QWidget& control = map->Control();
        auto click = [&] {
            Mouse(control, QEvent::MouseButtonPress);
            Mouse(control, QEvent::MouseButtonRelease);
        };
        CmdLst().StartFn(CmdNo(TCmd::fnInfoObj));
        click();
        CmdLst().StartFn(CmdNo(TCmd::fnInfoObj));
        CmdLst().StartFn(CmdNo(TCmd::fnMereni1));
        EXPECT_EQ(MainPom().Cmd, CmdNo(TCmd::fnMereni1));
        click();
        CmdLst().StartFn(CmdNo(TCmd::fnMereni1));
        Mouse(control, QEvent::MouseMove,
              Qt::AltModifier); // the hover that shows what lies under the pointer
        EXPECT_THAT(Dialogs.Shown, ::testing::IsEmpty());
    });
}

TEST_F(ProgramCmdsTest, TheMeasureOfALineOfADgnDrawing) {
    RunWithDrawing([&](TMainForm& main) {
        const TDPoint middle{-5.89635, -2.5402}; // of the drawing's only line
        CmdLst().StartFn(CmdNo(TCmd::fnMerDelObj));
        ClickAt(main, middle);
        EXPECT_EQ(MainPom().MujHint().rfind("smalltest.dgn : Hl=2 Délka=0.35m", 0), 0u)
            << MainPom().MujHint();
        const TBlizkeGds& found = *Disp().BlizkeGlob;
        ASSERT_GT(found.nBlizObj, 0);
        TGDSource* g = GdsFromHandle(found.BlizkeObj[0].o.Source);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->HledObjInfo(found.BlizkeObj[0].o).rfind("smalltest.dgn : Hl=2 Úsečka L=0.35m", 0), 0u);
        // The length list counts the line once: the second pick of it beeps.
        EXPECT_TRUE(CmdLst().Fn(TCmd::fnMerDelObj)->Built());
        auto* list = ShellWindows().Find<TFMerLenAr>(TWinClass::TFMerLenAr);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->Showing());
        EXPECT_EQ(list->stDi->text().toStdString(), "0.351"); // the status line rounds it to 0.35
        int beeps = 0;
        platform::SetBeepHandler([&beeps] { ++beeps; });
        ClickAt(main, middle);
        platform::SetBeepHandler([] { QApplication::beep(); });
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(list->LabCount->text().toStdString(), "1");
        // Hiding the list ends the command.
        list->Hide();
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(MainPom().Cmd, 0);
        EXPECT_FALSE(CmdLst().Fn(TCmd::fnMerDelObj)->Checked());
    });
}

TEST_F(ProgramCmdsTest, TheSettingOutWindowTakesThePicksOfItsCommand) {
    RunWithDrawing([&](TMainForm& main) {
        ASSERT_TRUE(CmdLst().Fn(TCmd::fnVytycPrv1)->Built());
        CmdLst().StartFn(CmdNo(TCmd::fnVytycPrv1));
        auto* w = ShellWindows().Find<TFVytPrv1>(TWinClass::TFVytPrv1);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Showing());
        EXPECT_EQ(w->Notebook->currentWidget(), w->PageNastaveni);
        w->BtnPrimka->click(); // "&Pokračuj"
        Dialogs.Inputs.push_back("");
        w->BtnPrimka->click(); // "&Přímka"
        ClickAt(main, {-5.89635, -2.5402}, Qt::ControlModifier);
        ASSERT_EQ(w->Radky().Count(), 3) << "the reduction note, the empty row and the line's first point";
        EXPECT_EQ(w->Radky()[2]->Typ, rv_Bod1);
        EXPECT_GE(Disp().SpomGlob->IndexOfEl(w->Radky()[2]->SymbXY), 0) << "its marker";
        // Closing the window ends the command and unticks it.
        w->close();
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(MainPom().Cmd, 0);
        EXPECT_FALSE(CmdLst().Fn(TCmd::fnVytycPrv1)->Checked());
        EXPECT_EQ(w->Radky().Count(), 0);
    });
}

TEST_F(ProgramCmdsTest, QtsOwnDialogsAndTheDatesReadCzech) {
    const int rc = Run([&](TMainForm& main) {
        QFileDialog dialog(&main);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text().toStdString(), "Hledat v:");
        const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "Zrušit");

        ShowAboutForm(1200); // shown for a while, as at the start
        QCoreApplication::processEvents();
        ASSERT_NE(AboutFormTarvo(), nullptr);
        const QString release =
            QString("%1.%2.%3").arg(TarvoReleaseDay).arg(TarvoReleaseMonth).arg(TarvoReleaseYear);
        EXPECT_EQ(AboutFormTarvo()->RxLabel2->text(), release);
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

// The pixels of the image that differ from its corner's background.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != image.pixel(0, 0) ? 1 : 0;
    return n;
}

TEST_F(ProgramCmdsTest, ADxfLayerSwitchedOffInItsWindowLeavesTheView) {
    const std::string leica = TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf";
    const int rc = Run(
        [&](TMainForm& main) {
            QImage before;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, before));
            ASSERT_NE(map, nullptr);
            QAction* item = map->Item("mnVrstvyDxf");
            ASSERT_TRUE(item && item->menu());
            QMenu& layers = *item->menu();
            emit layers.aboutToShow();
            ASSERT_EQ(layers.actions().size(), 1);
            EXPECT_EQ(layers.actions()[0]->text().toStdString(), "Leica_Disto_S910.dxf");
            std::string caption, layer;
            QTimer::singleShot(0, [&] { // the layer window runs modally: the first layer off, then OK
                auto* w = dynamic_cast<TFDxfLvl*>(QApplication::activeModalWidget());
                if (!w)
                    return;
                caption = w->windowTitle().toStdString();
                layer = w->LstH->item(0, 2)->text().toStdString();
                w->LstH->item(0, 1)->setCheckState(Qt::Unchecked);
                w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            layers.actions()[0]->trigger();
            EXPECT_EQ(caption.substr(0, 3), "DXF");
            EXPECT_EQ(layer, "LEICA_DISTO_3D");
            QCoreApplication::processEvents();
            const QImage after = map->Control().grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_GT(Ink(after), 0) << "the other layers stay";
            EXPECT_LT(Ink(after), Ink(before)) << "the layer's lines are gone";
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {leica});
    EXPECT_EQ(rc, 0);
}

// A 256-colour tiled raster opened with the program: the map window's "Rastry" opens its information
// window, and a palette changed there is what the view draws next.
TEST_F(ProgramCmdsTest, ARastersPaletteChangedInItsWindowRedrawsTheView) {
    const std::string tbm = Home.Path + "/pal.tbm";
    TTbmFileHdr h = TbmHeaderOf(200, 100, 8, 2);
    h.Hdr.Palette[90] = RGBQUAD{128, 128, 128, 0};
    WriteTbmHeader(tbm, h);
    {
        TSilentRasterOwner own;
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(tbm, "", false);
        FillTiles(tb, TTbmLines(100, std::vector<uint8_t>(200, 90)));
    }
    const int rc = Run(
        [&](TMainForm& main) {
            QImage before;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, before));
            ASSERT_NE(map, nullptr);
            QAction* item = map->Item("mnRastry");
            ASSERT_TRUE(item && item->menu());
            QMenu& rasters = *item->menu();
            emit rasters.aboutToShow();
            ASSERT_EQ(rasters.actions().size(), 1);
            EXPECT_EQ(rasters.actions()[0]->text().toStdString(), "pal.tbm");
            std::string caption, tab;
            size_t colours = 0;
            QTimer::singleShot(0, [&] { // the information window runs modally
                auto* w = dynamic_cast<TFRgbMap*>(QApplication::activeModalWidget());
                if (!w)
                    return;
                caption = w->windowTitle().toStdString();
                tab = w->Tabs->tabText(1).toStdString();
                colours = w->PalGrid->Colours.size();
                w->EditPalette = [](int32_t, std::array<RGBQUAD, 256>& p, const std::string&) {
                    p[90] = RGBQUAD{0, 0, 255, 0};
                    return true;
                };
                w->ZmenaBarev();
                w->Ok();
            });
            rasters.actions()[0]->trigger();
            EXPECT_EQ(platform::ExtractFileName(caption), "pal.tbm");
            EXPECT_EQ(tab, "Paleta");
            EXPECT_EQ(colours, 256u);
            QCoreApplication::processEvents();
            const QImage after = map->Control().grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint c(after.width() / 2, after.height() / 2);
            EXPECT_EQ(QColor(before.pixel(c)), QColor(128, 128, 128));
            EXPECT_EQ(QColor(after.pixel(c)), QColor(255, 0, 0)) << "drawn again in the new colour";
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {tbm});
    EXPECT_EQ(rc, 0);
}

// A text point list opened with the program shows its list window, which follows the point clicked in
// the map; the map window's menu opens its display settings for the view.
TEST_F(ProgramCmdsTest, ATextPointListWithItsListAndSettings) {
    Home.Write("body.txt", "1 100 200\r\n2 110 210\r\n3 120 220\r\n");
    TTxxSezDsc d;
    d.PolDsc = {5, 1, 3, 2, -4, -5, 0, 0};
    WriteTxxDescriptor(Home.Path + "/body.txx", "body.txt", d, TTxtSezParLvl{});
    const int rc = Run(
        [&](TMainForm& main) {
            QImage before;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, before));
            ASSERT_NE(map, nullptr);
            QCoreApplication::processEvents();
            TFTxtSezLst* list = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = dynamic_cast<TFTxtSezLst*>(w); l && l->isVisible())
                    list = l;
            ASSERT_NE(list, nullptr) << "the list window opens with the layer";
            EXPECT_EQ(list->windowTitle().toStdString(), "body.txt");
            EXPECT_EQ(list->Lst1->model()->rowCount(), 3);
            // A click on the middle point of the map chooses its row.
            Mouse(map->Control(), QEvent::MouseButtonPress);
            Mouse(map->Control(), QEvent::MouseButtonRelease);
            EXPECT_EQ(list->ActRow(), 1);
            QAction* item = map->Item("mnTextoveSeznamy");
            ASSERT_TRUE(item && item->menu());
            QMenu& lists = *item->menu();
            emit lists.aboutToShow();
            ASSERT_EQ(lists.actions().size(), 1);
            EXPECT_EQ(lists.actions()[0]->text().toStdString(), "body.txt");
            std::string caption;
            QTimer::singleShot(0, [&] {
                auto* w = dynamic_cast<TFTxtSezSet*>(QApplication::activeModalWidget());
                if (!w)
                    return;
                caption = w->windowTitle().toStdString();
                w->edZnaku->setValue(7);
                w->CBxDbf->setChecked(false);
                w->accept();
            });
            lists.actions()[0]->trigger();
            EXPECT_EQ(caption, "Zobrazení - body.txt");
            EXPECT_FALSE(list->isVisible()) << "hidden by the dialog";
            auto* layer = dynamic_cast<TGdsTxtSez*>(Layer(Home.Path + "/body.txt"));
            ASSERT_NE(layer, nullptr);
            int znaku = -1;
            for (TGDView* v : MainPom().GDB->GDV)
                for (const auto& p : v->ParView()->GDSV)
                    if (p->GDS == layer)
                        znaku = layer->ParLvl(p.get())->TxtZnaku;
            EXPECT_EQ(znaku, 7) << "the view's settings";
            EXPECT_EQ(int{ReadTxxDescriptor(Home.Path + "/body.txx").Set.TxtZnaku}, 4)
                << "opened read-only: the descriptor stays";
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {Home.Path + "/body.txx"});
    EXPECT_EQ(rc, 0);
}

// A text file of points chosen under the open dialog's "Textový" filter goes through the import wizard
// into a layer with its list window and its descriptor.
TEST_F(ProgramCmdsTest, ATextFileOfPointsOpensThroughTheWizard) {
    const std::string body = Home.Write("data/body.txt", "1;100,5;200,5\r\n2;110,5;210,5\r\n");
    Dialogs.OpenChoices = {TOpenChoice{{body}, true, "Textový seznam souřadnic (*.*)"}};
    std::vector<std::string> pages;
    const int rc = Run([&](TMainForm& main) {
        QTimer::singleShot(0, [&] { // the wizard runs modally: on through its pages, then "Otevřít"
            auto* w = dynamic_cast<TFLoadTxtSez*>(QApplication::activeModalWidget());
            if (!w)
                return;
            for (int i = 0; i < 2; ++i) {
                pages.push_back(w->Notebook->currentWidget()->objectName().toStdString());
                w->BtnVpred->click();
            }
            pages.push_back(w->Notebook->currentWidget()->objectName().toStdString());
            w->BtnOK->click();
        });
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        QImage image;
        EXPECT_NE(ShownMapWindow(main, image), nullptr) << "the points drawn in a map window";
        auto* layer = dynamic_cast<TGdsTxtSez*>(Layer(body));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Obj().Count(), 2);
        EXPECT_NE(dynamic_cast<TFTxtSezLst*>(layer->GridObj()), nullptr) << "with its list window";
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"Default", "Seznam", "uloz"}));
    const TTxxDescriptor d = ReadTxxDescriptor(Home.Path + "/data/body.txx");
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.Dsc.Sep, ';');
    EXPECT_EQ(d.Dsc.DecSep, ',');
}

// The DGN commands open their tools for the DGN drawing under edit, each once; the orthogonalisation
// window leaves only actions 3 and 24 enabled while it is open, and its closing gives the rest back.
TEST_F(ProgramCmdsTest, TheDgnCommandsOpenTheirToolsForTheDrawingUnderEdit) {
    const std::string dgn = Home.Dir("work") + "/small.dgn";
    std::filesystem::copy_file(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn", dgn);
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenDgnForEdit(dgn, false));
        auto* g = dynamic_cast<TGdsDgn*>(main.wDgn);
        ASSERT_NE(g, nullptr);
        const bool opened = CmdLst().Fn(TCmd::fnOtevrit)->Enabled();
        for (uint16_t c :
             {uint16_t{146}, uint16_t{160}, uint16_t{160}, uint16_t{221}, uint16_t{222}, uint16_t{222}})
            platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, c);
        ASSERT_NE(OpenLstMslink(), nullptr);
        EXPECT_EQ(OpenLstMslink()->Dgn(), g);
        EXPECT_EQ(OpenLstMslink()->LstGroups->count(), 1) << "the filled shape's linkage group";
        TFDgnEdLnk* e = DgnEdLnk();
        TFDgnOrtogon* o = DgnOrtogon();
        ASSERT_TRUE(e && o);
        EXPECT_EQ(e->Dgn(), g);
        EXPECT_EQ(o->Dgn(), g);
        EXPECT_TRUE(e->isVisible() && o->isVisible());
        const QWidgetList all = QApplication::allWidgets();
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const QWidget* w) { return w->windowTitle() == "Ortogonalizace"; }),
                  1)
            << "a second press opens no second window";
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const QWidget* w) { return w->windowTitle() == "Přehled MSLINKu"; }),
                  1);
        OpenLstMslink()->close();
        EXPECT_TRUE(CmdLst().Fn(TCmd::fnNoveOkno)->Enabled());
        EXPECT_FALSE(CmdLst().Fn(TCmd::fnOtevrit)->Enabled());
        o->close();
        e->close();
        EXPECT_TRUE(WaitFor([] { return !DgnOrtogon() && !DgnEdLnk(); }));
        EXPECT_EQ(CmdLst().Fn(TCmd::fnOtevrit)->Enabled(), opened);
        EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr) << "the search takes every source again";
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

// The copies with changed links and the text search: the modal ones show and are closed, the search
// window opens once, and the filter of the addition with its OK leads to the addition's dialog.
TEST_F(ProgramCmdsTest, TheDgnCopyCommandsOpenTheirWindows) {
    const std::string dgn = Home.Dir("work") + "/small.dgn";
    std::filesystem::copy_file(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn", dgn);
    std::vector<std::string> modal;
    QTimer closer; // every modal dialog that shows is noted and closed
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* w = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal.push_back(w->windowTitle().toStdString());
            w->reject();
        }
    });
    closer.start(10);
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenDgnForEdit(dgn, false));
        for (uint16_t c : {uint16_t{26}, uint16_t{72}, uint16_t{102}, uint16_t{25}, uint16_t{221},
                           uint16_t{999}, uint16_t{78}, uint16_t{78}})
            platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, c);
        EXPECT_EQ(modal, (std::vector<std::string>{"Rušení databázových linků", "Pline -> Shape",
                                                   "Vytvoření linků RADNÍ ", "Dgn list"}));
        EXPECT_TRUE(main.Actions().Fn(TCmd::fnDgnList)->isEnabled());
        EXPECT_FALSE(main.Actions().Fn(TCmd::fnDgnSezSour)->isEnabled()) << "no tool for it";
        ASSERT_TRUE(DgnHlTxtOkno());
        const QWidgetList all = QApplication::allWidgets();
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const QWidget* w) { return w->windowTitle() == "Vyhledání textu"; }),
                  1)
            << "a second search opens no second window";
        DgnHlTxtOkno()->close();
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 28);
        TFSelDgnEl& filter = SharedSelDgnEl(&main);
        EXPECT_TRUE(filter.isVisible());
        EXPECT_EQ(filter.Cmd, 2);
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 29);
        EXPECT_EQ(&SharedSelDgnEl(&main), &filter) << "the one filter";
        EXPECT_EQ(filter.Cmd, 1);
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 28);
        filter.OkClick();
        EXPECT_TRUE(WaitFor([&] { return modal.size() == 5; }));
        EXPECT_EQ(modal.back(), "Vytvoření Mslinků");
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

// The cadastral MSLINK tool opens for the drawing under edit and the opener waits for it; a run gives
// the drawing the area code entered.
TEST_F(ProgramCmdsTest, TheCadastralMslinkToolRunsForTheDrawingUnderEdit) {
    const std::string dgn = Home.Dir("work") + "/small.dgn";
    std::filesystem::copy_file(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn", dgn);
    const std::string out = Home.Path + "/work/linked.dgn";
    bool seen = false;
    QImage grab;
    int columns = 0;
    QTimer user; // the user's part in the open window; a window still open on the next tick is closed
    QObject::connect(&user, &QTimer::timeout, [&] {
        TFEnMsl1* w = OpenEnMsl1();
        if (!w)
            return;
        if (seen) {
            w->close();
            return;
        }
        seen = true;
        grab = w->FrDgnPc1->grab().toImage();
        for (int g = 1; g <= 9; ++g)
            columns += w->FrDgnPc1->Col[size_t(g)].Box->isVisible();
        w->RbFunkce[0]->click();
        w->FilenameEdit1->setText(QString::fromStdString(out));
        w->edKATUZE_KOD->setText("693936");
        w->BtnOK->click();
    });
    user.start(10);
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenDgnForEdit(dgn, false));
        auto* g = dynamic_cast<TGdsDgn*>(main.wDgn);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(CmdLst().Fn(27)->Enabled());
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 27);
        EXPECT_TRUE(seen);
        EXPECT_EQ(OpenEnMsl1(), nullptr);
        EXPECT_EQ(g->AKatuze_Kod(), 693936);
        EXPECT_TRUE(std::filesystem::exists(out));
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_FALSE(grab.isNull());
    EXPECT_EQ(columns, 9) << "the frame's nine columns on the page shown";
    EXPECT_GT(grab.width(), 9 * 20);
}

// The parcel-number export is opened once and keeps only four commands enabled while it is open.
TEST_F(ProgramCmdsTest, TheParcelNumberExportHoldsTheCommandTable) {
    const std::string dgn = Home.Dir("work") + "/small.dgn";
    std::filesystem::copy_file(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn", dgn);
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenDgnForEdit(dgn, false));
        const bool enMsl = CmdLst().Fn(27)->Enabled();
        EXPECT_TRUE(enMsl && CmdLst().Fn(106)->Enabled() && CmdLst().Fn(102)->Enabled());
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 106);
        TFParCisla* w = OpenParCisla();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        for (uint16_t n : {3, 16, 17, 77})
            EXPECT_TRUE(CmdLst().Fn(n)->Enabled()) << n;
        EXPECT_FALSE(CmdLst().Fn(27)->Enabled());
        EXPECT_FALSE(CmdLst().Fn(106)->Enabled());
        platform::MessageBus().Send(main.Receiver(), GDM_CMD_DGNDAVKA, 106);
        EXPECT_EQ(OpenParCisla(), w);
        const QWidgetList all = QApplication::allWidgets();
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const QWidget* x) { return x->windowTitle() == "Parcelní čísla"; }),
                  1);
        w->close();
        EXPECT_TRUE(WaitFor([] { return !OpenParCisla(); }));
        EXPECT_EQ(CmdLst().Fn(27)->Enabled(), enMsl) << "the states before come back";
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace tarvo::test
