#include "areas/qt/VybFeat.h" // TFVybFeat1
#include "foundation/qt/tests/ModalAnswer.h"
#include "jobs/app/MerLenAr.h"
#include "jobs/app/TotBodF.h"
#include "jobs/app/VytPrv1.h"
#include "store/FeatQyd.h"
#include "appearance/qt/LyxFeat1.h" // TFLyxFeat
#include "appearance/qt/LyxZbFea.h"
#include "appearance/qt/ActGDS.h"   // ZobrazZdrojeOkna, ZavriZdrojeOkna
#include "appearance/qt/Klad2880.h"  // OtevriRohy2880
#include "appearance/qt/MalujKlad.h" // OtevriMalJTSK
#include "appearance/qt/QydHesla.h" // TestujHeslaDialogem
#include "appearance/qt/DgnLvl.h"   // EditDgnLvlZdroje, EditDgnLvlRegistru
#include "appearance/qt/SetVFlag.h" // NastavVFlag
#include "appearance/qt/ColKat.h"   // BarvyVrstev
#include "appearance/qt/QydNast.h"  // NastaveniQyd
#include "formats/gre/GreGds.h"     // GrePorts
#include "appearance/qt/UMenuSelFn.h" // InitMenuFastFn, GetProjKresFn
#include "cadastre/register/LyxDm.h"
#include "cadastre/register/qt/LyxTxFea.h"
#include "dgn/dblink/DgnDbLnk.h"          // DgnDbLinkWindows
#include "cadastre/register/EnLinks.h"    // EnLinkWindows
#include "cadastre/register/qt/DbParc1.h" // DbParc1LabelDialog
#include "shell/MapWinDialogs.h"
#include "shell/app/Bindings.h"           // ApplyPrinterSetup
#include "tools/VlozCent.h" // CentDragPort
#include "tools/PopisBodu.h"              // TvorPcbPorts
#include "tools/UpravPlo.h"               // EvidovanaVymeraHook
#include "printing/DataSetManager.h"      // ResultOutputPort, ExportResultXLS
#include "printing/qt/DSetPrin.h"         // PrintResultTable
#include "printing/qt/OLEEd.h"            // PrintQtCtx
#include "printing/qt/SetDtSet.h"         // ShowResultLookDialog
#include "shell/app/VrgKnLink.h"
#include "shell/TarvoVersion.h"
#include "foundation/qt/QtHyperlink.h" // WebLinkViewer
#include "dgn/dblink/DgnSourceLink.h"
#include "dgn/model/qt/OpenDGN.h" // OpenDgnPorts
#include "shell/ShellDialogs.h"   // OpenDgnShellSeed
#include "dgn/source/DgnGds.h"
#include "dgn/tools/qt/DgnDavka.h" // DgnDavkaProvadi
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_Dgx.h"
#include "display/DgFontMetrics.h"
#include "display/DgLvlColor.h"
#include "display/GdsResFont.h"
#include "display/SelFont.h"
#include "display/SezElem.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSort.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/qtprint/QtPrinter.h" // TQtPrinterDevice
#include "foundation/DSysUtil_Forms.h"
#include "foundation/DSysUtil_Web.h"
#include "foundation/tests/TestFolders.h"
#include "geomplan/GpTexty.h"    // GpTexty
#include "geomplan/GpDataN.h"    // NewGpDataN
#include "geomplan/UGpDataObj.h" // NewUGpData
#include "import/DataLoad.h"
#include "import/JvfA.h"
#include "landtake/project/ZaborOverlay.h"
#include "import/VfzeWorkDb.h"
#include "formats/aep/AepPorts.h"
#include "formats/aep/ArcIAep.h"
#include "formats/GdsResF.h" // FontInfoProc
#include "formats/GdsResF_Lib.h"
#include "formats/gre/FytObj.h" // GsezPort
#include "formats/gre/tests/GreWriter.h"
#include "formats/gre/qt/InfoHDR.h"
#include "formats/dxf/DxfGds.h"
#include "formats/hpgl/HpglObj.h"
#include "formats/rgt/RgtPorts.h"
#include "formats/txx/GdsTxtSez.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "formats/shx/tests/ShxCompile.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Print.h"
#include "platform/Screen.h"
#include "pointlists/SezDaneBody.h"
#include "pointlists/DGdsSez1.h" // SezNastHook
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/qt/AsctoSez.h" // AscToSezPorts
#include "geomplan/qt/SezTiskXls.h"
#include "pointlists/qt/SezLst.h"   // SezLstPorts
#include "transform/qt/PointExportBind.h"
#include "pointlists/qt/SezKolize.h" // SezKolizeDialog
#include "pointlists/qt/SezNast.h"   // SezNastGdsPar
#include "raster/DGdsRas_WmTs.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/LumoraFns.h"
#include "raster/UWmsPom.h"
#include "raster/qt/RgbMapU.h"
#include "raster/qt/SetRasWmTs.h"
#include "raster/qt/SetRasWmsU.h"
#include "raster/qt/UZalozDir.h"
#include "printing/XlsFiller.h"
#include "workdrawing/DWorkGds_GpPorts.h"
#include "lumora/tests/TestContainer.h"
#include "shell/DMainPom.h"
#include "transform/EtrfKro.h"
#include "transform/S42ToJtsk.h"
#include "export/shp/EsriObj.h"
#include "shell/app/OpenRows.h"
#include "import/ShpEsriLayer.h"
#include "workdrawing/DWorkGds_EsriWriter.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellContext.h"
#include "shell/ShellLoop.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "foundation/qt/QtViewControl.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Web.h"
#include "shell/app/VfzeWorkDbs.h"
#include "shell/app/StandIns.h"
#include "shell/app/TarvoStartup.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/commands/UActLst_Rows.h"
#include "shell/tests/ScriptedDialogs.h"
#include "cadastre/vfkexp/VfkExp.h" // VfkMapSheetPort
#include "transform/Klad2880.h"     // List2880Bodu, Klad2880Zprava
#include "export/layer/ArcInfGds.h"
#include "export/qt/ArcNastav.h"
#include "export/qt/LyxDxf.h"
#include "import/ShpLayer.h"
#include "store/DWorkObj_Hooks.h"
#include "store/FeatObj.h"
#include "store/tests/QydBuilder.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/DWorkObj_Repos.h"
#include "transform/ListJTSK.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_FeatMap.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"
#include "webviewing/qt/FKnCuCSV.h"
#include "webviewing/qt/WebBrow08.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrinterInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Goes through the bindings made by the start-up while the program is running. A hook that is a
// plain function is compared by its address; others are tested for being set, or called to see
// their effect.
TEST_F(StartupTest, EveryHookIsBoundAfterTheStartUp) {
    std::vector<std::string> unbound;
    // Collects the names instead of failing at once, so that one run lists every binding that is
    // missing. The list is compared with an empty one after the program has ended.
    auto check = [&](bool bound, const char* name) {
        if (!bound)
            unbound.push_back(name);
    };
    const int rc = Run([&](TMainForm& main) {
        check(platform::MessageBus().MainWindow() == main.Receiver(), "MessageBus.MainWindow");
        // The event loop is the shell's guarded pump, which the sorts' tick goes through too.
        const platform::TEventLoopHooks& loop = platform::EventLoop();
        // target() gives a pointer to the stored callable if its type is exactly the one asked
        // for, and null otherwise. A null therefore covers an empty hook as well as a lambda or a
        // function of another signature, and it must be tested before the address is compared. The
        // same pattern is used for the plain functions below.
        const auto* pump = loop.Pump.target<void (*)()>();
        const auto* wait = loop.WaitUntil.target<void (*)(const std::function<bool()>&)>();
        const auto* tick = SortNotify().Tick.target<void (*)()>();
        check(pump && *pump == &ShellPump && wait && *wait == &ShellWaitUntil && loop.Frame, "EventLoop");
        check(tick && *tick == &platform::PumpEvents, "SortNotify.Tick");
        check(platform::HttpQueue().WakeBound(), "HttpQueue.Wake");
        check(platform::Printer() != nullptr, "Printer"); // a PDF file on a machine without printers
        check(FontMetrics() != nullptr, "FontMetrics");
        // The cast gives null for an unset library and for one of another class, so one test
        // covers both.
        check(dynamic_cast<TGdsFontLib*>(GdsFontLib()) != nullptr, "GdsFontLib");
        check(SortNotify().Text && SortNotify().Tick && SortNotify().Count, "SortNotify");
        TDisplayContext& d = Disp();
        check(d.InfObjWindow != nullptr, "InfObjWindow");
        check(dynamic_cast<TTotBodF*>(BlizObjPorts().Choice) && BlizObjPorts().CursorTo, "BlizObjPorts");
        check(PrintQtCtx().LoadOle != nullptr, "LoadOle");
        check(static_cast<bool>(d.MapWindowOf), "MapWindowOf");
        check(static_cast<bool>(d.Protocol), "Protocol");
        // The protocol hook is compared by the type of its callable, since a lambda has a type of
        // its own but cannot be compared by value. The first operand is needed: two empty
        // functions would have equal target types.
        check(ShxZnxCtx().Protocol && ShxZnxCtx().Protocol.target_type() == d.Protocol.target_type(),
              "ShxZnxCtx.Protocol");
        check(CursorResolverBound(), "CursorResolver");
        check(static_cast<bool>(MainPom().OnViewCmd), "ViewCommand");
        check(static_cast<bool>(MainPom().ChangeQydFeaFromProj), "ChangeQydFeaFromProj");
        // The addresses are compared, not the texts: the display has to read the very string the
        // main object writes, or later hints would not reach it. The search radius on the next
        // line is shared in the same way.
        check(d.ShellStatusText == &MainPom().MujHint(), "ShellStatusText");
        check(d.RadiusOkoli == &MainPom().IRadiusOkoli, "RadiusOkoli");
        check(SezElemHooks().Window && SezElemHooks().Hide, "SezElemHooks");
        check(bool(SelFontHooks().Window), "SelFontHooks");
        check(d.SpomGlob == MainPom().PomEdit && d.SpomGlob, "SpomGlob");
        check(d.MarkColors[7] == 7, "MarkColors");
        check(d.GdbHilitePens.Pen == 13 && d.GdbHilitePens.New == 11, "GdbHilitePens");
        const TDgxHooks& x = d.DgxHooks;
        check(x.ReposSetDbLnk0 && x.ReposSetJeToVFK && x.DgnSetDbLnk0 && x.ConfirmPath && x.SaveFailed,
              "DgxHooks");
        check(static_cast<bool>(d.WebBrow08Factory) && static_cast<bool>(d.KnCuCSVFactory),
              "WebBrow08Factory");
        // The factory is called once and the class of its window checked. The window is held by a
        // temporary and goes at the end of the statement. The test for an empty factory comes
        // first, because calling an empty function throws.
        check(d.WebBrow08Factory && dynamic_cast<TWebBrow08*>(d.WebBrow08Factory().get()),
              "WebBrow08Factory makes the browser window");
        check(d.KnCuCSVFactory && dynamic_cast<TKnCuCSVWindow*>(d.KnCuCSVFactory().get()),
              "KnCuCSVFactory makes the parcel list window");
        check(static_cast<bool>(d.CreateFsezLst) && static_cast<bool>(d.GetGlobSezName), "FsezLst");
        const TReposPorts& r = ReposPorts();
        check(r.InitIsEdLineVFK && r.VybFeat && r.VybAktFeat && r.RunningCommand && r.StartFn &&
                  r.JmenoZnackyDleKodu && r.JmenoZnackyDleID && r.StdCatalogVerze && r.InitDefParams &&
                  r.TestDefParams && r.ZnanSymbolID && r.DokonciDeleteZnKult && r.TestujHesla &&
                  r.ShowMessage && r.Ask && r.FreeMemory && r.CreateAuxDrawing,
              "ReposPorts functions");
        check(r.CadastralDb && r.CentrInfoWindow && r.CentrToolWindow, "ReposPorts objects");
        {
            // The feature chooser is the areas' window "Výběr objektů" (cancelled here).
            TModalAnswer<TFVybFeat1> cancel([](TFVybFeat1& f) { f.reject(); });
            TFeatureQYD cat;
            TDefTopoRec topo;
            TFeatChooserAnswer a;
            // The dialog opens inside VybFeat, so Seen has to be read after the call; the
            // left-to-right order of && provides for that. A rejected dialog must come back as
            // false.
            check(!r.VybFeat(cat, topo, a) && cancel.Seen, "ReposPorts.VybFeat");
        }
        // The code lists are those shipped beside the program, for the store and the work drawing alike.
        r.CadastralDb->NactiCislnikyVFK();
        // The lists are loaded through the store's port but read through DmLyx(), so a right name
        // shows that both reach the same data.
        check(DmLyx().DruPoz_Nazev(13) == "zastavěná plocha a nádvoří", "CadastralDb.NactiCislnikyVFK");
        // The list must not be empty, since two empty lists would agree as well.
        check(!DmLyx().TYPPPD_LIST().empty() && WorkGdsPorts().TYPPPD_LIST() == DmLyx().TYPPPD_LIST(),
              "WorkGdsPorts.TYPPPD_LIST");
        check(SezUi().Beep && SezUi().ShowMessageCentred, "SezUi");
        // An empty record is enough here: what is checked is that Put reaches Qt's clipboard under
        // the program's own format.
        SezClipboard().Put(TLSezClipBRecN{});
        check(QGuiApplication::clipboard()->mimeData()->hasFormat(SezClipMime), "SezClipboard");
        const TSezObjHooks& s = SezObjHooks();
        check(s.KatKu && s.MemSez && s.DaneBody && s.GridReceiver && s.JeSeznamVrstva && s.SezPreh &&
                  s.SelVyb && s.RedrawElem && s.AppDestroying && s.Kolize,
              "SezObjHooks");
        {
            using TKolizeFn = int32_t (*)(TXyzObj0&, const TDSezRec_2&, const TDSezRec_2&, int32_t,
                                          const std::string&, const std::string&, TDSezRec_2&);
            using TNastFn = bool (*)(TGdsSez0&, int32_t, TGdsVParam*);
            // The pointer types above are written out in full because target() matches the stored
            // type exactly; one differing parameter would give null even for the right function.
            const auto* kolize = s.Kolize.target<TKolizeFn>();
            const auto* nast = SezNastHook().target<TNastFn>();
            check(kolize && *kolize == &SezKolizeDialog && nast && *nast == &SezNastGdsPar,
                  "SezObjHooks.Kolize, SezNastHook");
        }
        {
            using TKatKuFn = std::unique_ptr<TKuToKatuzeObjX> (*)(TXyzObj0&);
            using TSpolecnikFn = std::unique_ptr<TSezCompanion> (*)(TXyzObj0&);
            // MemSez and DaneBody take functions of the same signature, so swapping the two would
            // compile and would pass a mere test for being set. Comparing the addresses tells them
            // apart.
            const auto* katKu = s.KatKu.target<TKatKuFn>();
            const auto* memSez = s.MemSez.target<TSpolecnikFn>();
            const auto* daneBody = s.DaneBody.target<TSpolecnikFn>();
            check(katKu && *katKu == &MakeKatKu && memSez && *memSez == &MakeDaneMemSez && daneBody &&
                      *daneBody == &MakeDaneBody,
                  "SezObjHooks companions");
        }
        check(UnboundDxfHooks().empty(), "DxfHooks");
        check(TxtSezSetEditorBound(), "TxtSezSetEditor");
        check(TxtSezLstBound(), "CreateTxtSezLst");
        check(ShellWindows().Get<TTxtSezReaderWindow>(TWinClass::TFLoadTxtSez) != nullptr, "TFLoadTxtSez");
        {
            using TNewAep = std::unique_ptr<aep::TEsriAEPobj> (*)(TGDSource*);
            const auto* aepReader = aep::AepReaderFactory().target<TNewAep>();
            check(aepReader && *aepReader == &aep::NewEsriAEPobj, "AepReaderFactory");
        }
        const TRgtPorts& rgt = RgtPorts();
        check(rgt.Open[VykObr] && rgt.Open[VykTbm] && rgt.Open[VykDgn] && rgt.Open[VykQyd] && rgt.TbmExtent &&
                  rgt.NewVrgKnLink && rgt.NastavBarvyAVyplne && rgt.EditDgnLvl,
              "RgtPorts");
        {
            using TNewVrgKnLinkFn = std::unique_ptr<TVrgKnLinkPort> (*)(TGDSource&);
            const auto* vrg = rgt.NewVrgKnLink.target<TNewVrgKnLinkFn>();
            check(vrg && *vrg == &NewVrgKnLink, "RgtPorts.NewVrgKnLink");
        }
        check(HpglPorts().Caption && HpglPorts().Message, "HpglPorts");
        using TInfoHDR = void (*)(const std::string&, const std::string&, const std::vector<std::string>&);
        const auto* info = FontInfoProc().target<TInfoHDR>();
        check(info && *info == &ShowInfoHDR, "FontInfoProc");
        using TProvadi = bool (*)(uint16_t);
        const auto* davka = main.DgnDavka.Provadi.target<TProvadi>();
        using TAddMsl = std::string (*)(TGDSource&, QWidget*);
        const auto* addMsl = main.DgnDavka.AddMsl.target<TAddMsl>();
        using TCopySel = void (*)(TGDSource&, QWidget*);
        const auto* copySel = main.DgnDavka.CopySel.target<TCopySel>();
        // These hooks belong to the main window and not to a global context, so they are reached
        // through main. Run is tested for being set; the other three must be the named functions.
        check(davka && *davka == &DgnDavkaProvadi && main.DgnDavka.Run && addMsl &&
                  *addMsl == &DgnDavkaAddMsl && copySel && *copySel == &DgnDavkaCopySel,
              "DgnDavka");
        const TDgnGdsHooks& g = DgnGdsHooks();
        check(g.EditDgnLvl && g.Registry, "DgnGdsHooks");
        {
            using TLvl = bool (*)(TGdsDgn&, TDgnParLvl&, double&, const std::string&,
                                  const std::array<int32_t, 64>&, const TColorTable256&);
            using TLvlRgt = bool (*)(TDgnParLvl&, double&, const std::string&, const std::array<int32_t, 64>&,
                                     const TColorTable256&);
            // The two level editors differ in their first parameter: the one for an open DGN
            // source takes the source, the one for the registry does not. Hence two pointer types
            // and two functions.
            const auto* lvl = g.EditDgnLvl.target<TLvl>();
            const auto* lvlRgt = rgt.EditDgnLvl.target<TLvlRgt>();
            check(lvl && *lvl == &EditDgnLvlZdroje && lvlRgt && *lvlRgt == &EditDgnLvlRegistru,
                  "DgnGdsHooks.EditDgnLvl, RgtPorts.EditDgnLvl");
        }
        using TCreateDbLink = void (*)(TGdsDgn&);
        const auto* create = g.CreateDbLink.target<TCreateDbLink>();
        check(create && *create == &CreateDgnSourceLink, "DgnGdsHooks.CreateDbLink");
        const TDgnSourceLinkKinds& kinds = DgnSourceLinkKinds();
        check(kinds.EnLink && kinds.HrobLink && kinds.TableLink, "DgnSourceLinkKinds");
        check(DgnDbLinkWindows().NewRecordWindow && DgnDbLinkWindows().NewSearchWindow, "DgnDbLinkWindows");
        check(EnLinkWindows().NewEnParc && EnLinkWindows().NewDbParc1 && EnLinkWindows().NewEnHled &&
                  DbParc1LabelDialog(),
              "EnLinkWindows, DbParc1LabelDialog");
        {
            using TEvidovana = bool (*)(TGDSource&, const TNParCisRec&, int32_t&);
            const auto* evid = EvidovanaVymeraHook().target<TEvidovana>();
            check(evid && *evid == &EvidovanaVymera, "EvidovanaVymeraHook");
        }
        // The query windows' table print, result look and workbook.
        {
            const TResultOutputPort& out = ResultOutputPort();
            using TExcel = void (*)(platform::TDataSet&, const std::string&);
            using TPrint = void (*)(QWidget*, platform::TDataSet&, const std::string&);
            // Print and Look open windows, so the three are compared by address and not called.
            const auto* excel = out.Excel.target<TExcel>();
            using TLook = void (*)(platform::TDataSet&);
            const auto* print = out.Print.target<TPrint>();
            const auto* look = out.Look.target<TLook>();
            check(excel && *excel == &ExportResultXLS && print && *print == &PrintResultTable && look &&
                      *look == &ShowResultLookDialog,
                  "ResultOutputPort");
        }
        // The port must be the main object itself: its address is compared as that of the port's
        // base class.
        check(&MainPomPort() == &MainPom(), "MainPomPort");
        check(MainPomPort().ProgramVersion() == TarvoFileVersion, "TMainPom.ProgramVersion");
        using TWebViewer = bool (*)(const std::string&);
        const auto* viewer = WebLinkViewer().target<TWebViewer>();
        check(viewer && *viewer == &OpenInWebViewer, "WebLinkViewer");
        // The coordinate conversions: the transformer, the displayed systems and the S-42 input.
        using TNewEtrf = std::unique_ptr<TEtrfKro2000> (*)(uint32_t);
        const auto* etrf = EtrfKroCtx().Factory.target<TNewEtrf>();
        check(etrf && *etrf == &NewShellEtrfKro, "SetEtrfKroFactory");
        using TConvert = TDPoint (*)(int32_t, const TDPoint&, bool);
        const auto* convert = MainPom().ConvertSystem.target<TConvert>();
        check(convert && *convert == &ConvertSystemCoords, "TMainPom.ConvertSystem");
        using TApply = void (*)();
        const auto* apply = MainPom().PrinterSetupChanged.target<TApply>();
        check(apply && *apply == &ApplyPrinterSetup, "TMainPom.PrinterSetupChanged");
        using TS42 = void (*)(double, double, double&, double&);
        const auto* s42 = S42ToJtskHook().target<TS42>();
        check(s42 && *s42 == &S42ToJTSK, "S42ToJtskHook");
        using TOpenShp = std::unique_ptr<IShapeLayer> (*)(const std::string&, int32_t);
        const auto* shp = ShpImportPorts().OpenLayer.target<TOpenShp>();
        check(shp && *shp == &OpenShpEsriLayer, "ShpImportPorts.OpenLayer");
        using TNewWriter = std::unique_ptr<TEsriWriter> (*)();
        const auto* writer = WorkGdsPorts().NewEsriObj.target<TNewWriter>();
        check(writer && *writer == &NewEsriWriter, "WorkGdsPorts.NewEsriObj");
        using TAsk = std::optional<bool> (*)(const std::string&);
        using TTell = void (*)(const std::string&);
        const auto* ask = EsriObjCtx().AskSave.target<TAsk>();
        // The two functions differ in their result. AskSave returns an optional, which can hold
        // yes, no or nothing, while the message returns nothing.
        const auto* tell = EsriObjCtx().ShowMessage.target<TTell>();
        check(ask && *ask == &AskSaveShp && tell && *tell == &ShowShpMessage, "EsriObjCtx");
        using TEditTheme = bool (*)(TArcInfGds&, TGdsVParam*);
        const auto* theme = ShpLayerPorts().EditTheme.target<TEditTheme>();
        check(theme && *theme == &EditThemeSettings, "ShpLayerPorts.EditTheme");
        check(WorkGdsPorts().Windows == &ShellWindows(), "WorkGdsPorts.Windows");
        using TVFlag = bool (*)(uint16_t&);
        const auto* vflag = MapWinDialogs().NastavVFlag.target<TVFlag>();
        check(vflag && *vflag == &NastavVFlag, "MapWinDialogs.NastavVFlag");
        using TBarvy = bool (*)(TKatCol&, const std::string&);
        const auto* barvy = GrePorts().EditLevelColors.target<TBarvy>();
        check(barvy && *barvy == &BarvyVrstev, "GrePorts.EditLevelColors");
        using TNastaveni = bool (*)(TGdsPoly&, int32_t, TGdsVParam*);
        const auto* nastaveni = WorkGdsPorts().NastaveniQyd.target<TNastaveni>();
        check(nastaveni && *nastaveni == &NastaveniQyd, "WorkGdsPorts.NastaveniQyd");
        using THesla = int32_t (*)(const THesloVyk&, const THesloVyk&, bool);
        const auto* hesla = ReposPorts().TestujHesla.target<THesla>();
        check(hesla && *hesla == &TestujHeslaDialogem, "ReposPorts.TestujHesla");
        check(ShellWindows().Registered(TWinClass::TFQydHesla), "TFQydHesla");
        check(ShellWindows().Registered(TWinClass::TFZmenZaokr), "TFZmenZaokr");
        check(ShellWindows().Get<TActRasWindow>(TWinClass::TFActRas) != nullptr, "TFActRas");
        check(ShellWindows().Registered(TWinClass::TFTrData), "TFTrData");
        // The windows of the setting-out and the measuring commands, of their own classes.
        check(dynamic_cast<TFVytPrv1*>(ShellWindows().Get(TWinClass::TFVytPrv1)) != nullptr, "TFVytPrv1");
        check(dynamic_cast<TFMerLenAr*>(ShellWindows().Get(TWinClass::TFMerLenAr)) != nullptr, "TFMerLenAr");
        // The plan's export windows of commands 262, 124 / 139 / 247 and 143 (the VFK exporter linked).
        for (const auto& [c, name] : {std::pair{TWinClass::TFExpVfkBonity, "TFExpVfkBonity"},
                                      std::pair{TWinClass::TFLyxUzly, "TFLyxUzly"},
                                      std::pair{TWinClass::TFLyxCastiGP, "TFLyxCastiGP"}})
            check(ShellWindows().Registered(c), name);
        using TZdroje = bool (*)(TGDView&);
        const auto* zdroje = MapWinDialogs().ZobrazZdrojeOkna.target<TZdroje>();
        check(zdroje && *zdroje == &ZobrazZdrojeOkna, "MapWinDialogs.ZobrazZdrojeOkna");
        using TZavri = void (*)();
        const auto* zavri = MapWinDialogs().ZavriZdrojeOkna.target<TZavri>();
        check(zavri && *zavri == &ZavriZdrojeOkna, "MapWinDialogs.ZavriZdrojeOkna");
        using TKlad = void (*)(TMapWinKlad&);
        const auto* klad = MapWinDialogs().OtevriMalJTSK.target<TKlad>();
        check(klad && *klad == &OtevriMalJTSK, "MapWinDialogs.OtevriMalJTSK");
        // Opening the sheet window and opening and closing the corner window share one signature,
        // so a mix-up between them shows only in the addresses.
        const auto* rohy = MapWinDialogs().OtevriRohy2880.target<TKlad>();
        const auto* zavriRohy = MapWinDialogs().ZavriRohy2880.target<TKlad>();
        check(rohy && *rohy == &OtevriRohy2880 && zavriRohy && *zavriRohy == &ZavriRohy2880,
              "MapWinDialogs.OtevriRohy2880");
        {
            const TOpenDgnPorts& o = OpenDgnPorts();
            using TSeed = std::optional<std::string> (*)(QWidget*, const std::string&, const std::string&,
                                                         const std::string&);
            using TPrepsat = int32_t (*)(const std::string&);
            using TPotvrdit = bool (*)(QWidget*, const std::string&, const std::string&);
            const auto* seed = o.OpenSeed.target<TSeed>();
            const auto* prepsat = o.DotazPrepsat.target<TPrepsat>();
            const auto* potvrdit = o.Potvrdit.target<TPotvrdit>();
            check(seed && *seed == &OpenDgnShellSeed && prepsat && *prepsat == &OpenDgnShellPrepsat &&
                      potvrdit && *potvrdit == &OpenDgnShellPotvrdit,
                  "OpenDgnPorts");
        }
        // A print that cannot spool in the user's cache spools in the program's private temporary folder.
        const auto* printer = dynamic_cast<const platform::TQtPrinterDevice*>(platform::Printer());
        // The folder must not be empty, because a printer without one and a context without one
        // would otherwise count as equal.
        check(printer && !FilesCtx().TempDir.empty() && printer->TempFolder() == FilesCtx().TempDir,
              "the printer's temporary folder");
        check(WorkGdsUnboundPorts().empty(), "WorkGdsPorts");
        // The map-server registry: an answer shows in "Wms info", a query empties it, the check mark goes.
        const TWmsPomPorts& wp = WmsPomCtx().Ports;
        check(wp.CuzkConfirmed && wp.TestInternetCUZK, "WmsPomPorts");
        // Tested before the call, since an empty function would throw and end the body before the
        // close is asked for. The other branch records the name, so the rest of the hooks are
        // still looked at.
        if (wp.AddWmsInfo) {
            wp.AddWmsInfo("<p>Parcela</p>", "CUZK_KN");
            auto* info = ShellWindows().Find<TWmsInfoWindow>(TWinClass::TFWmsInfo);
            check(info && info->Showing(), "WmsPomPorts.AddWmsInfo");
        } else {
            check(false, "WmsPomPorts.AddWmsInfo");
        }
        // The tick is set first, so that the port has something to take away; on an unticked
        // command the check would pass without the port doing anything. CheckKnWMS is then tried
        // from the unticked state.
        CmdLst().Fn(TCmd::fnKnWMS)->SetChecked(true);
        if (wp.UncheckKnWMS)
            wp.UncheckKnWMS();
        check(!CmdLst().Fn(TCmd::fnKnWMS)->Checked(), "WmsPomPorts.UncheckKnWMS");
        if (wp.CheckKnWMS)
            wp.CheckKnWMS();
        check(CmdLst().Fn(TCmd::fnKnWMS)->Checked(), "WmsPomPorts.CheckKnWMS");
        CmdLst().Fn(TCmd::fnWmsInfo)->SetChecked(true);
        // The mode is read from the tick of the command set just before. The main-drawing hook is
        // tested for its target before that target is read, which the order of && guarantees.
        check(wp.WmsInfoMode && wp.WmsInfoMode() && wp.JeQYDMain.target<bool (*)()>() &&
                  *wp.JeQYDMain.target<bool (*)()>() == &WorkDrawingIsMain,
              "WmsPomPorts.WmsInfoMode, JeQYDMain");
        // Both commands go back to unticked, so that the ticks set for these checks do not stay on
        // for the rest of the run.
        CmdLst().Fn(TCmd::fnWmsInfo)->SetChecked(false);
        CmdLst().Fn(TCmd::fnKnWMS)->SetChecked(false);
        check(ShpImportPorts().OpenLayer && ShpImportPorts().ShowDialog && ShpImportPorts().ChooseFeature &&
                  ShpImportPorts().EndChooseFeature && ShpImportPorts().GetVgsKrov0,
              "ShpImportPorts");
        using TSheetName = std::string (*)(const TDPoint&);
        // Called per point to name a map sheet. The 1:2880 function two lines below also takes a
        // number in front, and the VFK export's port further down has to hold that same function.
        const auto* sheet = WorkGdsPorts().MapSheets.NazevListuBodu.target<TSheetName>();
        check(sheet && *sheet == &NazevListuBodu, "WorkGdsPorts.MapSheets.NazevListuBodu");
        using TSheet2880 = std::string (*)(int32_t, const TDPoint&);
        const auto* sheet2880 = WorkGdsPorts().MapSheets.List2880.target<TSheet2880>();
        check(sheet2880 && *sheet2880 == &List2880Bodu, "WorkGdsPorts.MapSheets.List2880");
        // Called for real and read back through Qt, which shows that the text arrives unchanged in
        // the clipboard the user pastes from.
        WorkGdsPorts().SetClipboardText("PK 7;15/2");
        check(QGuiApplication::clipboard()->text() == "PK 7;15/2", "WorkGdsPorts.SetClipboardText");
        using TLoadMapping = std::unique_ptr<TImportMapping> (*)(TImportMappingKind, const std::string&);
        // The import's three makers are compared and not called: calling them would need a mapping
        // file, loading parameters or a database.
        const auto* mapping = WorkGdsPorts().Import.LoadMapping.target<TLoadMapping>();
        check(mapping && *mapping == &LoadFeatureMapping, "WorkGdsPorts.Import.LoadMapping");
        using TNewLoader = std::unique_ptr<TWorkDataLoadPort> (*)(const TDataLoadPar&);
        const auto* loader = WorkGdsPorts().Import.NewLoader.target<TNewLoader>();
        check(loader && *loader == &NewWorkDataLoad, "WorkGdsPorts.Import.NewLoader");
        using TNewDb = std::unique_ptr<TCadastralDb> (*)();
        const auto* kn = WorkGdsPorts().Import.NewCadastralDb.target<TNewDb>();
        check(kn && *kn == &NewKnCadastralDb, "WorkGdsPorts.Import.NewCadastralDb");
        using TDgnOrigin = void (*)(const std::string&, double&, TDPoint&);
        const auto* origin = WorkGdsPorts().DgnOrigin.target<TDgnOrigin>();
        check(origin && *origin == &DgnOriginOfFile, "WorkGdsPorts.DgnOrigin");
        using TNewXls = std::unique_ptr<TXlsFiller> (*)();
        const auto* xls = WorkGdsPorts().NewXlsFiller.target<TNewXls>();
        check(xls && *xls == &NewXlsFiller, "WorkGdsPorts.NewXlsFiller");
        using TNewJvf = std::unique_ptr<TJvfWorkDb> (*)();
        const auto* jvf = WorkGdsPorts().NewJvfDb.target<TNewJvf>();
        check(jvf && *jvf == &NewJvfWorkDb, "WorkGdsPorts.NewJvfDb");
        using TNewVfzeA = std::unique_ptr<TVfzeWorkDb> (*)();
        // Drawing and import each have a maker of their own for the VFZE database. They return
        // different interfaces, as the pointer types show, so one cannot stand in for the other.
        const auto* vfzeA = WorkGdsPorts().NewVfzeA.target<TNewVfzeA>();
        check(vfzeA && *vfzeA == &NewVfzeDrawingDb, "WorkGdsPorts.NewVfzeA");
        using TNovyBeh = TZaborBeh (*)();
        const auto* zabor = ZaborOverlayPorts().NovyBeh.target<TNovyBeh>();
        check(zabor && *zabor == &KrizTopoBeh, "ZaborOverlayPorts.NovyBeh");
        using TNewVfzeImport = std::unique_ptr<IVfzeWorkDb> (*)();
        const auto* vfzeImport = VfzeImportPorts().NewVfzeWorkDb.target<TNewVfzeImport>();
        check(vfzeImport && *vfzeImport == &NewVfzeImportDb, "VfzeImportPorts.NewVfzeWorkDb");
        using TNewGp = std::unique_ptr<TGpDataPort> (*)();
        const auto* gp = WorkGdsPorts().NewGpData.target<TNewGp>();
        check(gp && *gp == &NewUGpData, "WorkGdsPorts.NewGpData");
        using TNewGpN = std::unique_ptr<TGpHdrPort> (*)(TGdsPoly&, const std::string&);
        const auto* gpN = WorkGdsPorts().NewGpDataN.target<TNewGpN>();
        check(gpN && *gpN == &NewGpDataN, "WorkGdsPorts.NewGpDataN");
        check(GpTexty() != nullptr, "GpTexty");
        // The port is a function and not a copied number, so it is called and its value compared
        // with the main object's current one.
        check(GeomPlanPorts().VyskaBunkyKoef && GeomPlanPorts().VyskaBunkyKoef() == MainPom().VyskaBunkyKoef,
              "GeomPlanPorts.VyskaBunkyKoef");
        using TOpenFyt = std::unique_ptr<TFeatureFytSource> (*)(const std::string&, bool);
        const auto* fyt = FeatureFytPorts().Open.target<TOpenFyt>();
        check(fyt && *fyt == &OpenFytObrSource, "FeatureFytPorts.Open");
        check(static_cast<bool>(GsezPort()), "GsezPort");
        const TLumoraFns& sid = LumoraFns();
        // These are plain function pointers, so they compare directly and need no target(). Seven
        // entries are tested by address; SidImagesOpenThroughTheLinkedLibrary calls four of them
        // on a real container.
        check(sid.OpenFile == &Lumora_OpenFile && sid.GetNumLevels == &Lumora_GetNumLevels &&
                  sid.GetColorSpace == &Lumora_GetColorSpace &&
                  sid.GetDimensionsAtLevel == &Lumora_GetDimensionsAtLevel &&
                  sid.GetTagValue == &Lumora_GetTagValue && sid.GetData == &Lumora_GetData &&
                  sid.DestroyHandle == &Lumora_DestroyHandle,
              "LumoraFns");
        using TZaloz = bool (*)(const std::string&, std::string&);
        const auto* folder = ZalozDirHook().target<TZaloz>();
        check(folder && *folder == &ZalozDir, "ZalozDirHook");
        using TEditWms = void (*)(TGdsRasWms&, double&);
        const auto* wmsEdit = EditRasWmsHook().target<TEditWms>();
        check(wmsEdit && *wmsEdit == &EditRasWmsLayer, "EditRasWmsHook");
        using TEditWmts = bool (*)(TBaseBitmap*, const TDRect&);
        const auto* wmtsEdit = EditWmTsMapHook().target<TEditWmts>();
        check(wmtsEdit && *wmtsEdit == &EditWmTsMap, "EditWmTsMapHook");
        using TEditInfo = bool (*)(TBaseBitmap&, const TDRect&);
        const auto* infoEdit = EditRasInfoHook().target<TEditInfo>();
        check(infoEdit && *infoEdit == &EditRasInfo, "EditRasInfoHook");
        check(static_cast<bool>(SezLstPorts().Porovnani), "SezLstPorts.Porovnani");
        const TSezLstPorts& lp = SezLstPorts();
        // Four hooks of one port with four different signatures, given in place because they are
        // used once. The last continues an export and takes no arguments.
        const auto* exp = lp.Export.target<void (*)(TXyzObj0&, const std::string&)>();
        const auto* strana = lp.ExportStrana.target<bool (*)(const std::string&)>();
        const auto* transf = lp.Transformace.target<void (*)(TXyzObj0&)>();
        const auto* dal = lp.ExportPokracuj.target<void (*)()>();
        check(exp && *exp == &OtevriExport && strana && *strana == &MaExportStranu && transf &&
                  *transf == &OtevriTransformaci && dal && *dal == &PokracujExport,
              "SezLstPorts.Export");
        const auto* tiskXls = lp.TiskXls.target<void (*)(TXyzObj0&)>();
        check(tiskXls && *tiskXls == &SezTiskXls, "SezLstPorts.TiskXls");
        const auto* pcbXls = TvorPcbPorts().TiskXls.target<void (*)(TXyzObj0&, TFile_Rec&, bool, bool)>();
        check(pcbXls && *pcbXls == &SezTiskXlsPcb, "TvorPcbPorts.TiskXls");
        check(CmdLstPtr() != nullptr, "CmdLst");
        // The VFK export's map sheets come from the 1:2880 index and the S-JTSK sheets.
        using TList2880 = std::string (*)(int32_t, const TDPoint&);
        using TListJTSK = std::vector<std::string> (*)(const TDPoint&);
        const auto* l2880 = VfkMapSheetPort().List2880.target<TList2880>();
        // KodyListuBodu returns several sheets for a point, while List2880Bodu returns one text.
        const auto* jtsk = VfkMapSheetPort().ListJTSK.target<TListJTSK>();
        check(l2880 && *l2880 == &List2880Bodu && jtsk && *jtsk == &KodyListuBodu &&
                  static_cast<bool>(Klad2880Zprava()),
              "VfkMapSheetPort");
        // The corner files ship beside the program.
        check(List2880Bodu(1, {1045000, 740000}) == "GUST2880,V.S.IV-16-01", "List2880Bodu");
        check(dynamic_cast<TFLyxFeaTx*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaTx, true)) != nullptr,
              "TFLyxFeaTx");
        check(dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, true)) != nullptr,
              "TFLyxFeaZb");
        using TFeaActions = const std::vector<TFeaAction>* (*)();
        const auto* actions = WorkGdsPorts().FeaActions.target<TFeaActions>();
        check(actions && *actions == &LyxFeaActions, "WorkGdsPorts.FeaActions");
        check(ShellWindows().Get<TPointEntryWindow>(TWinClass::TFVlozXY) != nullptr, "TFVlozXY");
        check(dynamic_cast<TFLyxFeat*>(ShellWindows().NewWindow(TWinClass::TFLyxFeat).get()) != nullptr,
              "TFLyxFeat");
        {
            // The DXF export's window is the export subsystem's form, made by the registry for the drawing.
            const auto forms = [] {
                // Counts the export forms among the application's top-level widgets. The count is
                // taken before and after, so a form made earlier does not matter; exactly one more
                // must exist once the registry has made the window, which is freed at the end of
                // the block.
                const QWidgetList tops = QApplication::topLevelWidgets();
                return std::count_if(tops.begin(), tops.end(),
                                     [](QWidget* w) { return dynamic_cast<TFExpLyxDXF*>(w) != nullptr; });
            };
            const auto before = forms();
            const std::unique_ptr<TAppWindow> dxf = ShellWindows().NewWindow(TWinClass::TFExpLyxDXF);
            check(dynamic_cast<TDrawingExportWindow*>(dxf.get()) != nullptr && forms() == before + 1,
                  "TFExpLyxDXF");
        }
        TCentrIndex2 dragged;
        check(CentDragPort().DragCC && !CentDragPort().DragCC(dragged), "CentDragPort"); // nothing dragged yet
        const TAscToSezPorts& asc = AscToSezPorts();
        // Checks seven entries as one group under one name, so a report of "AscToSezPorts" says
        // that at least one of them is missing, but not which.
        check(asc.OpenFile && asc.GetEnabledFn && asc.SetEnabledFn && asc.SetFnEnabled && asc.Spom &&
                  asc.NaznacBod && asc.ShowMessage,
              "AscToSezPorts");
        using TGet = std::string (*)(const std::string&);
        const auto* get = VendorPorts().Get.target<TGet>();
        check(get && *get == &HttpGetText && VendorPorts().Show, "VendorPorts");
        // A command's window is registered exactly when its row says the program has it.
        for (const TCmdRow& row : cmdrow::Rows)
            if (row.Win.Class != TWinClass::None && ShellWindows().Registered(row.Win.Class) != row.Win.Built)
                unbound.push_back("window of command " + std::to_string(row.No));
        check(main.windowTitle() == QString::fromStdString(AppNameUpper()), "caption");

        // The user-facing ports answer through the program's dialogs.
        Dialogs.Answers = {mrYes, mrYes};
        // Takes the first of the two queued answers; the path question on the next line takes the
        // second. Both ports must hand the dialog's yes back as true.
        check(ReposPorts().Ask("Přepsat?"), "ReposPorts.Ask");
        check(Disp().DgxHooks.ConfirmPath("Cesta", "/jinde/x.dbf"), "ConfirmPath");
        SezUi().ShowMessageCentred("Bod nenalezen");
        // The list must not be empty before back() is read. The text has to be the last one shown,
        // as the two questions above may have left theirs before it.
        check(!Dialogs.Shown.empty() && Dialogs.Shown.back() == "Bod nenalezen", "ShowMessageCentred");

        // The close asks whether to end the program, so its answer is queued before the close is
        // scheduled.
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(unbound, ::testing::IsEmpty());
    // Run has returned, so the command list and the main object's port must be gone. That is why
    // everything above was looked at inside the body.
    EXPECT_EQ(CmdLstPtr(), nullptr) << "the end frees the shell's objects";
    EXPECT_FALSE(MainPomPortBound());
}

// The program links the SID library by import, and its table reaches the library's decoders: the
// project's test container opens with its levels and pixels, a file that no decoder takes does not.
TEST(ProgramLinks, TheSidLibraryByImport) {
    // Reads the dynamic section of the built program file without starting it. The tool's error
    // output is dropped, so a machine without readelf shows in the exit status.
    FILE* p = popen("readelf -d " TARVO_PROGRAM_DIR "/tarvo 2>/dev/null", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    // The output is read to its end before pclose; closing early could stop readelf with a broken
    // pipe and a status that looks like a failure.
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    // A status other than 0 means that there is no listing to judge, so the test is skipped and
    // not failed.
    if (pclose(p) != 0)
        GTEST_SKIP() << "readelf cannot be run";
    const size_t at = out.find("[liblumora.so.1]");
    ASSERT_NE(at, std::string::npos) << out;
    // Start of the line holding the name. If the name is on the first line, rfind returns npos and
    // adding 1 wraps to 0, which is the right start as well.
    const size_t line = out.rfind('\n', at) + 1;
    // The text between the start of the line and the name must hold the tag (NEEDED). Finding the
    // name alone would not do, since other entries of the section can print a library's name too.
    EXPECT_NE(out.substr(line, at - line).find("(NEEDED)"), std::string::npos) << out;
}

// Adds a marking to the texts in the running program, ends the program and reads the list file to
// see the marking written there.
TEST_F(StartupTest, ANewBoundaryMarkingIsKeptWhenTheProgramEnds) {
    std::string data;
    ASSERT_EQ(Run([&](TMainForm& main) {
                  // Copied while the program runs, for use after its end. The name is appended
                  // below without a separator, so the folder's path ends with one.
                  data = FilesCtx().DataDir;
                  EXPECT_TRUE(GpTexty()) << "made at start-up";
                  if (GpTexty())
                      GpTexty()->DoplnHrStab("kolíky");
                  Dialogs.Answers.push_back(mrYes);
                  CloseLater(main);
              }),
              0);
    EXPECT_FALSE(GpTexty()) << "freed with the program";
    ASSERT_FALSE(data.empty());
    // Opened in binary so that the bytes and the line ends are compared just as they were written.
    std::ifstream in(data + "GpStabHran.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The source text is UTF-8, where the í takes two bytes; in CP1250 it is the single byte ED.
    // The k after the escape is no hexadecimal digit, so the escape ends there. Searching for
    // "plotem" and the new word together proves the order as well.
    EXPECT_NE(bytes.find("plotem\r\nkol\xEDky\r\n"), std::string::npos) << "after the defaults, in CP1250";
}

TEST_F(StartupTest, TheEndReleasesEveryShapeFontAndSymbolLibrary) {
    // The files are written in capitals and opened as "znak", so the lookup has to find them
    // whatever the case, also on a file system that tells the cases apart.
    Home.Write("ZNAK.ZNX", "12 0 1 1 2.18\n");
    Home.Write("ZNAK.SHX", ShxFileBytes({{10, "", {0}}, {65, "2.18", {0x40, 0}}}));
    int32_t f = 0, l = 0;
    ASSERT_EQ(Run([&](TMainForm& main) {
                  // Fills in the numbers of the opened font and library, which are checked after
                  // the run together with the slots.
                  OtevriShxZnx("znak", f, l, Home.Path);
                  Dialogs.Answers.push_back(mrYes);
                  CloseLater(main);
              }),
              0);
    // Both were 0 before the call. A 1 shows that a font and a library were really open; without
    // that, empty slots after the end would prove nothing.
    EXPECT_EQ(f, 1);
    EXPECT_EQ(l, 1);
    const TShxZnxContext& c = ShxZnxCtx();
    // The context itself outlives the program run, so its slots can be looked at here. Each one
    // must be empty, not just the two that were used.
    EXPECT_TRUE(std::all_of(c.ShxFonty.begin(), c.ShxFonty.end(), [](const auto& s) { return !s; }));
    EXPECT_TRUE(std::all_of(c.ZnxSloty.begin(), c.ZnxSloty.end(), [](const auto& s) { return !s; }));
}

// Calls the functions through the table the raster layers use, on a container built in the test
// with two levels of 6 by 4 and 3 by 2 pixels.
TEST_F(StartupTest, SidImagesOpenThroughTheLinkedLibrary) {
    lumora::test::TestContainer c;
    c.Code = 3;
    c.Levels = {lumora::test::PatternLevel(6, 4, 1, 1), lumora::test::PatternLevel(3, 2, 1, 2)};
    const std::string sid = Home.Write("mapa.SID", c.Bytes());
    const std::string foreign = Home.Write("jina.SID", "not a SID image");
    int32_t levels = 0, width = 0, height = 0, got = 0;
    // Room for level 1 in full: 3 by 2 pixels of one byte each make 6. GetData gets a bare
    // pointer, so the buffer must have its size beforehand.
    std::vector<uint8_t> pixels(6);
    bool foreignRefused = false;
    const int rc = Run([&](TMainForm& main) {
        const TLumoraFns& fns = LumoraFns();
        if (LumoraNavigator* h = fns.OpenFile(sid.c_str())) {
            levels = fns.GetNumLevels(h);
            // Level 0 is the full image of 6 by 4; level 1 is the one asked for here and in
            // GetData, so 3 by 2 is expected below.
            fns.GetDimensionsAtLevel(h, &width, &height, 1);
            got = fns.GetData(h, 0, 0, 3, 2, 1, pixels.data());
            // The handle is given back after the last read; the pixels are the test's own copy by
            // then.
            fns.DestroyHandle(h);
        }
        // A refused file gives null, so there is no handle to destroy.
        foreignRefused = fns.OpenFile(foreign.c_str()) == nullptr;
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(pixels, c.Levels[1].Pixels);
    EXPECT_TRUE(foreignRefused);
}

// The hooks still served by stand-ins, each with the subsystem that will bind the real one. A hook whose
// owner comes into the program leaves this list and the stand-ins' table together.
TEST(StandIns, OnlyHooksWithoutAnOwnerInTheProgram) {
    // The comparison below is one of whole vectors, so the order counts too: it must be that of
    // TStandIns::Names().
    const std::vector<std::string> expected = {
        "coordinate lists: GetGlobSezName",
        "database layers and registers: DgnSourceLinkKinds.HrobLink",
        "database layers and registers: DgnSourceLinkKinds.TableLink",
        "database layers and registers: DgnGdsHooks.Registry",
        "drawing tools: WorkGdsPorts.JvfAttrWindow",
        "database layers and registers: WorkGdsPorts.LinkTables",
        "database layers and registers: RgtPorts.Open.OBR",
    };
    std::vector<std::string> actual;
    for (const TStandInName& n : TStandIns::Names()) {
        actual.push_back(n.Owner + ": " + n.Hook);
        // Printed as well as compared, so that the log of a passing run names the hooks still
        // waiting for their owner.
        std::cout << "stand-in  " << actual.back() << "\n";
    }
    EXPECT_EQ(actual, expected);
}

// The store's own hooks stay the store's after the start-up: a drawing opened through the program gets
// the defaults of its file (the next number's territory from the header, the text sizes checked), and
// the store's plain hooks are the very functions the store binds itself; the project menu's two are the
// menu's own entries over the store's window-free defaults.
TEST_F(StartupTest, TheStoresOwnHooksStayBound) {
    // A small drawing with one line, built in memory. Its bytes are written unchanged and the file
    // is named on the command line, so the program opens it by itself.
    TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("line.QYD2", std::string(b.begin(), b.end()));
    int32_t territory = 0;
    double mx = 0, my = 0;
    std::vector<std::string> replaced;
    bool (*menuInit)(TAbstractRepos&) = nullptr;
    bool (*menuEntry)(TAbstractRepos&, TMenuFastFnRec&) = nullptr;
    const int rc = Run(
        [&](TMainForm& main) {
            // A copy, since the reset on the next line overwrites the global ports. A reference
            // would show the store's own hooks on both sides, and the comparison could not fail.
            const TReposPorts bound = ReposPorts();
            ResetReposPorts();
            // This one is a reference on purpose: it shows the defaults the reset has just bound,
            // and does so until the saved ports are put back. The comparisons therefore have to
            // stand in between.
            const TReposPorts& own = ReposPorts();
            auto same = [&](const auto& a, const auto& b, const char* name) {
                if (a.target_type() != b.target_type())
                    replaced.push_back(name);
            };
            same(bound.InitDefParams, own.InitDefParams, "InitDefParams");
            same(bound.TestDefParams, own.TestDefParams, "TestDefParams");
            same(bound.InitIsEdLineVFK, own.InitIsEdLineVFK, "InitIsEdLineVFK");
            same(bound.DokonciDeleteZnKult, own.DokonciDeleteZnKult, "DokonciDeleteZnKult");
            // Stays null if the hook is not a plain function of this type, and the comparison
            // after the run then fails.
            if (const auto* f = bound.InitMenuFastFn.target<bool (*)(TAbstractRepos&)>())
                menuInit = *f;
            if (const auto* f = bound.GetProjKresFn.target<bool (*)(TAbstractRepos&, TMenuFastFnRec&)>())
                menuEntry = *f;
            // Put back before WaitFor lets the event loop run, so that the drawing is opened with
            // the program's own bindings and not with the bare defaults.
            ReposPorts() = bound;
            WaitFor([&] { return Layer(qyd) != nullptr; });
            // The layer may be missing or of another class. The values then stay 0 and the checks
            // below fail, without a null being used here.
            if (auto* poly = dynamic_cast<TGdsPoly*>(Layer(qyd)); poly && poly->Repos()) {
                const TDefLyxParamN& d = poly->Repos()->DefLyxParMX;
                territory = d.NahCbD.Kat;
                mx = double(d.aTxtPar.mx);
                my = double(d.aTxtPar.my);
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(replaced, ::testing::IsEmpty());
    EXPECT_EQ(menuInit, &InitMenuFastFn) << "the project menu's own entry";
    EXPECT_EQ(menuEntry, &GetProjKresFn);
    // These three values come from the opened drawing. The start values were 0, so a drawing that
    // did not open cannot pass.
    EXPECT_EQ(territory, 727181);
    EXPECT_DOUBLE_EQ(mx, 1.5);
    EXPECT_DOUBLE_EQ(my, 1.7);
}

// On a machine without printers the program prints into a PDF file whose name each print asks for: none
// given, nothing is printed.
TEST_F(StartupTest, WithoutAPrinterAPrintAsksForAPdfFile) {
    // With a printer in place no file would be asked for, so there is nothing to test on such a
    // machine.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "the machine has a printer";
    const std::string file = Home.Path + "/tisk.pdf";
    const int rc = Run([&](TMainForm& main) {
        // The close is asked for first in this body. A failed ASSERT leaves the body at once, and
        // the program must still end then.
        MainPom().Koncim = true;
        CloseLater(main);
        platform::TPrintDevice* printer = platform::Printer();
        ASSERT_NE(printer, nullptr);
        // One entry for each BeginJob below: the first question is cancelled and gives no job, the
        // second names the file.
        Dialogs.SaveNames = {std::nullopt, file};
        EXPECT_EQ(printer->BeginJob("Kartol"), nullptr);
        const std::unique_ptr<platform::TPrintJob> job = printer->BeginJob("Kartol");
        ASSERT_NE(job, nullptr);
        // The job has to be ended before the file is read below, since a PDF is complete only once
        // it is closed.
        EXPECT_TRUE(job->End());
    });
    EXPECT_EQ(rc, 0);
    // Two questions show that the name is asked for at each print and that the cancelled one is
    // not remembered. The size is asserted because the first entry is read next.
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 2u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Tisk do souboru PDF");
    // A PDF file begins with these four characters, so the file was written as one and not merely
    // created.
    EXPECT_EQ(TTestDir::Read(file).substr(0, 4), "%PDF");
}

TEST_F(StartupTest, WithoutAMessageHostNothingIsAsked) {
    int asked = 0;
    // A copy of the global ports, kept to be put back after the run.
    const TVendorPorts saved = VendorPorts();
    VendorPorts().Get = [&](const std::string&) {
        ++asked;
        return std::string();
    };
    const int rc = Run([&](TMainForm& main) {
        // Gives the work queued by the start-up a turn before the close is asked for, so that a
        // question waiting in the event queue would be counted.
        QApplication::processEvents();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    // The ports outlive this test and the counting function refers to a local of it, so they must
    // be put back before the test returns.
    VendorPorts() = saved;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(asked, 0);
}

// Closes the window twice in one run, first refused and then confirmed, and then looks at what the
// end of the program stored.
TEST_F(StartupTest, CloseAskedAnoEndsNeKeepsRunning) {
    int questionsSeen = 0;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.Answers = {mrNo};
        // Called directly and not scheduled, so the question has been answered and the window's
        // state can be read on the next line.
        main.close();
        EXPECT_TRUE(main.isVisible()) << "Ne keeps it running";
        // Counted between the two closes: a single question must belong to the refused one, and
        // the list after the run then holds two.
        questionsSeen = static_cast<int>(Dialogs.Shown.size());
        Dialogs.Answers = {mrYes};
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(questionsSeen, 1);
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Konec programu ?", "Konec programu ?"));
    const std::string ini = TTestDir::Read(Home.Path + "/Documents/OrvanCz/tarvo/tarvo.ini");
    // The section's name ends with a backslash, which is doubled here just for the string literal;
    // the file holds it once.
    EXPECT_NE(ini.find("[main\\]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NormPos="), std::string::npos);
}

// Puts two plain windows into the map area, ends the program with Koncim set and records the order
// in which they are destroyed.
TEST_F(StartupTest, EndingProgramClosesWithoutAskingAndMapWindowsLastFirst) {
    std::vector<std::string> closed;
    bool destroyingWhileClosing = true;
    const int rc = Run([&](TMainForm& main) {
        for (const char* name : {"první", "druhé"}) {
            auto* w = main.MdiArea()->addSubWindow(new QWidget);
            w->setObjectName(name);
            // Runs when the window is really destroyed. The locals are captured by reference,
            // which works because they outlive Run; the name is a pointer to a literal and is
            // copied.
            QObject::connect(w, &QObject::destroyed, [&closed, name, &destroyingWhileClosing] {
                closed.push_back(name);
                // One window destroyed outside the main form's destruction turns the flag to false
                // for good. It starts as true, so the list of both names below is needed to show
                // that the function ran at all.
                destroyingWhileClosing = destroyingWhileClosing && FormsCtx().MainFormDestroying;
            });
        }
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(Dialogs.Shown, ::testing::IsEmpty());
    // Created as "první" and then "druhé", destroyed the other way round.
    EXPECT_THAT(closed, ElementsAre("druhé", "první"));
    EXPECT_TRUE(destroyingWhileClosing);
}

TEST_F(StartupTest, CommandSixteenAsksAndTheStartUpRunsAgain) {
    // Two full runs in one process: the second can start only if the first has left the global
    // state fit for a new start-up.
    for (int round = 0; round < 2; ++round) {
        const int rc = Run([&](TMainForm&) {
            Dialogs.Answers = {mrYes};
            // The command closes the program by itself, so CloseLater is not needed, but its
            // question is, and the answer is queued first.
            CmdLst().StartFn(CmdNo(TCmd::fnKonec));
        });
        EXPECT_EQ(rc, 0) << round;
    }
    // One question from each round; the fixture's record of dialogs runs on across both.
    EXPECT_EQ(Dialogs.Shown.size(), 2u);
}

// A drawing built in code and named on the command line: one map window "W1" fitted to it, its line
// across the window.
TEST_F(StartupTest, ADrawingOnTheCommandLineShowsInTheFirstMapWindow) {
    TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("line.QYD2", std::string(b.begin(), b.end()));
    std::string title;
    QImage image;
    const int rc = Run(
        [&](TMainForm& main) {
            // Gives the map window and fills the image with what it shows; with no window the
            // title stays empty and the image null, and both are checked after the run. The
            // caption goes on after its first word, so just "W1" is kept.
            if (QMdiSubWindow* w = ShownMapWindow(main, image))
                title = w->windowTitle().section(' ', 0, 0).toStdString();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(title, "W1");
    ASSERT_FALSE(image.isNull());
    // The ink: one band along the diagonal of its box, which spans the window (fitted).
    const QRgb bg = image.pixel(0, 0);
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    std::vector<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != bg) {
                ink.push_back({x, y});
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_FALSE(ink.empty()) << "no line drawn";
    // In an image of 400 by 300 the shorter side is 300, so the box must be more than 240 pixels
    // wide and high. A line left small in a corner, or one lying flat, would fail.
    const int side = std::min(image.width(), image.height());
    EXPECT_GT(std::min(x1 - x0, y1 - y0), side * 8 / 10) << "fitted to the drawing";
    size_t near = 0;
    for (const QPoint& p : ink) {
        // The pixel's place across the box, from 0 at the left to 1 at the right. The divisor is
        // at least 1, so a box one pixel wide does not divide by zero.
        const double t = double(p.x() - x0) / std::max(1, x1 - x0);
        // The heights of the two diagonals at that place; y grows downwards, so "up" starts at y1.
        // Either is accepted. In a box from 10 to 110 both ways, the pixel (60, 62) has t = 0.5
        // and both heights are 60; it lies 2 away and counts, as up to 3 are allowed.
        const double up = y1 - t * (y1 - y0), down = y0 + t * (y1 - y0);
        near += std::min(std::abs(p.y() - up), std::abs(p.y() - down)) <= 3 ? 1 : 0;
    }
    // A few stray pixels are allowed: of 200 ink pixels more than 190 must lie on a diagonal. Two
    // crossing lines would pass this count, but the drawing holds one.
    EXPECT_GT(near, ink.size() * 95 / 100) << "one diagonal line";
}

// A GRE drawing with neither its ".COL" nor "lokalita.col" beside it draws in the default level colours.
TEST_F(StartupTest, AGreDrawingWithoutAColourFileShows) {
    const std::string name = Home.Dir("gre") + "/BEZBAREV.GRN";
    {
        // The object lives in its own block, so it is gone before the program is started on the
        // file it wrote.
        TGre_Obj g(name, GreZapis, true, false, false);
        GtPolyl pl{};
        // The number of vertices; it has to agree with the entries filled in below and with the
        // factor 2 in the record's length.
        pl.vrch = 2;
        pl.v[0].yx = {10000, 10000};
        pl.v[0].AtrS.geo = 1;
        pl.v[1].yx = {120000, 120000};
        // The limits are handed over and not worked out from the polyline, so they repeat its two
        // vertices, (10000, 10000) and (120000, 120000). The length is 2 + 2 * 22 = 46.
        test::TGreWriter(g).Add(-1, epline, &pl, 2 + 2 * 22, {},
                                ReducedLim({{10000, 10000}, {120000, 120000}}));
    }
    QImage image;
    // Kept to be compared with null after the run. The window itself is gone by then, so the
    // pointer must not be followed.
    QMdiSubWindow* shown = nullptr;
    const int rc = Run(
        [&](TMainForm& main) {
            shown = ShownMapWindow(main, image);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {name});
    EXPECT_EQ(rc, 0);
    EXPECT_NE(shown, nullptr) << "the map shows the polyline";
    EXPECT_NE(LvlColorGlob().Default[126], 0) << "level -1 has a colour";
}

// A DXF drawing on the command line is one read-only layer in "W1", in its layers' colours; a binary
// DXF attached through command 7 is refused with the reader's message and leaves nothing behind.
TEST_F(StartupTest, DxfDrawingsThroughTheOpenPath) {
    // The pair covers both outcomes: the first file is named on the command line and opens, the
    // second is chosen in the dialog of command 7 and is refused.
    const std::string leica = TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf";
    const std::string binary = TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/bin_dxf_r12.dxf";
    if (!platform::FileExists(leica) || !platform::FileExists(binary))
        GTEST_SKIP() << "no outside test data";
    QImage image;
    std::string title;
    // Both start with the value that fails, so a body that does not get as far as setting them
    // cannot pass.
    bool again = true, progress = true;
    size_t layers = 0, layersAfter = 0, temps = 0, tempsAfter = 0;
    std::vector<std::string> type;
    const int rc = Run(
        [&](TMainForm& main) {
            if (QMdiSubWindow* w = ShownMapWindow(main, image))
                title = w->windowTitle().section(' ', 0, 0).toStdString();
            // The properties are gathered as texts, so that one comparison covers them and a
            // failure prints them side by side. The two truth values become "1".
            if (auto* dxf = dynamic_cast<TGdsDxf*>(Layer(leica)))
                type = {dxf->SourceType(),
                        std::to_string(dxf->GdsType() == gds_Dxf),
                        std::to_string(int(dxf->GdsScale())),
                        dxf->SName(),
                        std::to_string(dxf->CountEnt()),
                        std::to_string(dxf->Gds_RO())};
            // The file is already a layer from the command line, so asking for it again must give
            // false and add nothing.
            again = main.Open().OpenFileByExt(leica, true);
            layers = MainPom().GDB->GDS_L.size();
            // The entries of the temporary folder are counted before the refused file is chosen
            // and again after it; the difference shows anything the reader left behind.
            temps = std::distance(std::filesystem::directory_iterator(Home.Path + "/tmp"),
                                  std::filesystem::directory_iterator());
            Dialogs.OpenChoices = {TOpenChoice{{binary}, true, "Všechny podporované formáty"}};
            // The command runs to its end within this call, file dialog included, so the counts on
            // the next lines already show the result of the refusal.
            CmdLst().StartFn(CmdNo(TCmd::fnReference));
            layersAfter = MainPom().GDB->GDS_L.size();
            progress = ProgressList().Aktivni;
            tempsAfter = std::distance(std::filesystem::directory_iterator(Home.Path + "/tmp"),
                                       std::filesystem::directory_iterator());
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {leica});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(title, "W1");
    EXPECT_THAT(type, ElementsAre("Dxf", "1", "1000", "Leica_Disto_S910", "32", "1"));
    EXPECT_FALSE(again) << "a file open already is not opened twice";
    bool blue = false;
    // Looks for one pixel of pure blue and stops at the first. The mask takes away the alpha byte,
    // which is set in an opaque image and would spoil the comparison.
    for (int y = 0; y < image.height() && !blue; ++y)
        for (int x = 0; x < image.width() && !blue; ++x)
            blue = (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
    EXPECT_TRUE(blue) << "the lines of layer colour 5";
    // Looked for among the texts shown, as the question at the close is recorded there too.
    EXPECT_THAT(Dialogs.Shown, ::testing::Contains("Binární DXF není podporováno: " + binary));
    EXPECT_EQ(layersAfter, layers) << "no layer";
    EXPECT_FALSE(progress) << "the progress run stopped";
    EXPECT_EQ(tempsAfter, temps) << "no temporary file left";
}

// A DGN drawing opened through the shell's open path is a DGN layer of a map window.
TEST_F(StartupTest, ADgnDrawingThroughTheOpenPath) {
    const std::string dgn = TARVO_TESTDATA "/gdal-dgn/smalltest.dgn";
    if (!platform::FileExists(dgn))
        GTEST_SKIP() << "no outside test data";
    bool isDgn = false;
    std::string title;
    QImage image;
    const int rc = Run([&](TMainForm& main) {
        // The choice is queued before the command runs, because the command opens the file dialog
        // at once and takes its answer from here.
        Dialogs.OpenChoices = {TOpenChoice{{dgn}, true, "Microstation (DGN,RDL,DGE,DGP,DKM,DMA,PCB)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        // The layer must be there as soon as the command returns; its map window is then asked for
        // separately.
        isDgn = dynamic_cast<TGdsDgn*>(Layer(dgn)) != nullptr;
        if (QMdiSubWindow* w = ShownMapWindow(main, image))
            title = w->windowTitle().section(' ', 0, 0).toStdString();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(isDgn);
    EXPECT_EQ(title, "W1");
    for (const TStandInName& n : TStandIns::Names())
        EXPECT_NE(n.Hook, "DgxHooks.DgnSetDbLnk0") << "bound by the DGN source itself";
}

// The drawing under edit reaches the easements, buildings and point numbers of the work database its
// parameter file links; the drawing's own link reads that database's points, also while it is not under edit.
TEST_F(StartupTest, EasementsBuildingsAndPointsFromTheDrawingsWorkDatabase) {
    {
        // The block closes the connection, so the program finds a finished database. The rows are
        // chosen to be followed: easement 4107000001 has type 30500; parcel 5 leads through BUD_ID
        // 50 to two objects; point 21 is numbered 693900120005.
        platform::TDbConnection db(Home.Path + "/kn.sqlite", platform::TDbConnection::TOpen::Create);
        db.Exec(
            "CREATE TABLE ZVB (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD BIGINT, "
            "KATUZE_KOD INTEGER, HJPV_ID BIGINT);"
            "CREATE TABLE SBP (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, BP_ID BIGINT, "
            "PORADOVE_CISLO_BODU INTEGER, OB_ID BIGINT, HP_ID BIGINT, DPM_ID BIGINT, PARAMETRY_SPOJENI "
            "CHAR(10), "
            "ZVB_ID BIGINT);"
            "INSERT INTO ZVB VALUES (4107000001, 0, 2, 30500, 693936, NULL);"
            "INSERT INTO SBP VALUES (1, 0, 2, 11, 1, NULL, NULL, NULL, NULL, 4107000001);"
            "CREATE TABLE PAR (ID BIGINT, STAV_DAT SMALLINT, BUD_ID BIGINT);"
            "CREATE TABLE OB (ID BIGINT, BUD_ID BIGINT, TYPPPD_KOD BIGINT);"
            "CREATE TABLE SOBR (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_ZPMZ INTEGER, "
            "CISLO_TL SMALLINT, CISLO_BODU BIGINT, UPLNE_CISLO BIGINT, SOURADNICE_Y FLOAT, "
            "SOURADNICE_X FLOAT, KODCHB_KOD SMALLINT);"
            "INSERT INTO PAR VALUES (5, 0, 50);"
            "INSERT INTO OB VALUES (4102000007, 50, 404), (4102000008, 50, 404);"
            "INSERT INTO SOBR VALUES (21, 0, 693936, 12, NULL, 5, 693900120005, 700000.5, 1100000.5, 3);");
    }
    TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    // The parameter file written next has the same base name, vfk, and lies beside the drawing.
    // That is how the drawing comes by its database, which the file names without a folder.
    const std::string qyd = Home.Write("vfk.QYD2", std::string(b.begin(), b.end()));
    // As the VFK import of a drawing writes it.
    Home.Write("vfk.DGX", "[START]\r\nDATABASE=kn.sqlite\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\n");
    // The values expected to end as false start as true and the other way round, so that a step
    // which did not run is seen as a failure.
    bool before = true, found = false, missing = true, answersBefore = true, ownPoints = false, numbers = false;
    int32_t type = 0;
    std::vector<int64_t> buildings;
    std::vector<TVfkSezRecN> own;
    std::vector<TSobrCislo> sobr;
    const TDataTransfObj tr({0, 0}, rt_cm, false);
    const int rc = Run(
        [&](TMainForm& main) {
            int32_t t = 0;
            ICadastralDb& kn = *ReposPorts().CadastralDb;
            // Asked before a drawing is set as the one under edit. The answer must be false and
            // not an error, as the program has no work database to look into yet.
            before = WorkGdsPorts().BremenoTyp(4107000001, t);
            // Without a drawing neither the point numbers nor the buildings may give anything; one
            // answer from either makes the whole true and fails the test.
            answersBefore =
                kn.CislaBoduSOBR(nullptr, ss_qyd, {"SELECT 1"}, sobr) || !kn.Par_IdToBud_Id(nullptr, 5).empty();
            WaitFor([&] { return Layer(qyd) != nullptr; });
            // Done before FAGds is set, so the drawing's own link is shown to work without the
            // drawing being under edit.
            if (auto* g = dynamic_cast<TGdsPoly*>(Layer(qyd)); g && g->Repos() && g->Repos()->AdoLnk)
                ownPoints = g->Repos()->AdoLnk->IntitVfkSez(ss_qyd, tr, own);
            TGdsPoly* drawing = dynamic_cast<TGdsPoly*>(Layer(qyd));
            MainPom().FAGds = drawing;
            // With FAGds set, the same call as before finds the easement and fills in its type.
            found = WorkGdsPorts().BremenoTyp(4107000001, type);
            // This easement is not in the table. Its type goes into t, so that the 30500 just read
            // is not overwritten.
            missing = WorkGdsPorts().BremenoTyp(4107000002, t);
            // Cleared before the next two queries, so that they can succeed only by the drawing
            // handed to them as an argument.
            MainPom().FAGds = nullptr;
            // The store's drawing answers by its own database, under edit or not.
            buildings = kn.Par_IdToBud_Id(drawing, 5);
            // The query is given as a list of lines. It selects the full number and not the
            // separate point number, so the result has to be taken apart from the former.
            numbers = kn.CislaBoduSOBR(
                drawing, ss_qyd, {"SELECT S.KATUZE_KOD, S.UPLNE_CISLO, S.STAV_DAT", "FROM SOBR S"}, sobr);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(before) << "no drawing under edit";
    EXPECT_TRUE(found);
    EXPECT_EQ(type, 30500);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(answersBefore) << "empty answers without a work database";
    // Parcel 5 has BUD_ID 50, and the rows with that BUD_ID in OB are these two, in the order they
    // were inserted.
    EXPECT_EQ(buildings, (std::vector<int64_t>{4102000007, 4102000008}));
    EXPECT_TRUE(ownPoints);
    ASSERT_EQ(own.size(), 1u);
    // The ID of the row in SOBR, which shows that the point was read from this database.
    EXPECT_EQ(own[0].BP_ID, 21);
    EXPECT_TRUE(numbers);
    ASSERT_EQ(sobr.size(), 1u);
    // The point number within the full one: 693900120005 ends in 0005, which gives 5.
    EXPECT_EQ(sobr[0].cbN.c12().c3.bo, 5);
}

} // namespace
} // namespace tarvo::test
