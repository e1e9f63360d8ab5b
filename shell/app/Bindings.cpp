/*
 * Ties the program's libraries to its screen, dialogs and settings by filling their global hooks
 * and ports. TProgramBindings does it in two steps: Bind, which needs no main window, and
 * BindMainWindow for what needs the window and the helper; Unbind takes handlers back. Objects
 * lent to the ports by plain pointer live in TImpl, so a port has to be cleared before its object
 * is freed. Many handlers look up the helper or the command table at the moment of the call, which
 * lets them be bound before those exist. The small classes translate between a library's interface
 * and the program's dialogs, windows and data modules.
 */
#include "shell/app/Bindings.h"

#include "foundation/qt/QtLoops.h"
#include "shell/app/AscToSezWindow.h"
#include "shell/app/PrintWizardWindow.h"
#include "shell/app/RedKrovWindow.h"
#include "shell/OpenByExt.h"
#include "shell/app/OpenRows.h"
#include "shell/app/MpChild.h"
#include "shell/app/AboutTV1.h"
#include "shell/app/AboutTv.h"
#include "shell/app/KnImport.h"
#include "printing/XlsFiller.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TXlsFiller
#include "shell/MpMain_Settings.h"        // UcetNeuveden, HesloNeuvedeno
#include "landtake/project/ZaborOverlay.h"
#include "landtake/qt/FProjZabor.h"
#include "consolidation/qt/PozuXlsF.h" // RegisterConsolidationWindows
#include "shell/app/VfzeWorkDbs.h"        // NewVfzeImportDb, NewVfzeDrawingDb

#include "appearance/qt/LyxFeat1.h" // BindAppearanceWindows
#include "appearance/qt/UMenuSelFn.h" // InitMenuFastFn, GetProjKresFn
#include "appearance/qt/LyxZbFea.h" // CreateLyxFeaZb
#include "appearance/qt/ActGDS.h"   // ZobrazZdrojeOkna, ZavriZdrojeOkna
#include "appearance/qt/NovyPog.h"  // ZalozPoznamky
#include "appearance/qt/QydHesla.h" // TestujHeslaDialogem
#include "appearance/qt/ExtEnLnk.h" // TExtEnLink
#include "appearance/qt/Klad2880.h" // OtevriRohy2880
#include "appearance/qt/MalujKlad.h" // OtevriMalJTSK
#include "appearance/qt/SetColFi.h" // NastavBarvyAVyplne
#include "appearance/qt/SetVFlag.h" // NastavVFlag
#include "areas/qt/KrizTopo.h"      // TFKrizTopoWindow
#include "areas/qt/DuplParCis.h"
#include "areas/qt/Plochy1.h"       // TFPlochy1
#include "areas/qt/DulpDkmObj.h"    // TDulpDkmObj
#include "areas/qt/NahrBlizke.h"    // TFNahrBlizke
#include "areas/qt/CentrInfo.h"     // TFCentrInfo, RegisterCentrInfoReceiver
#include "areas/qt/LyxHledNvfID.h"  // TFLyxHledNvfID
#include "areas/qt/ParC_KU.h"       // TFParC_KU
#include "areas/qt/PorovQYD.h"      // TFPorovQYD
#include "areas/qt/SelParCisEx.h"   // TFSelParCisEx
#include "areas/qt/TestPacCisel.h"  // TFTestPacCisel
#include "areas/qt/PorovQYDVfk.h"   // TFPorovQYDVfk
#include "areas/qt/QydBodyRes.h"    // TFQydBodyRes
#include "areas/qt/QydTestSez.h"    // TFQydTestSez
#include "areas/qt/QydTestSezMdb.h" // TFQydTestSezMdb
#include "areas/qt/TestKN1Qt.h"
#include "tools/VlozCent.h" // CentDragPort
#include "jobs/app/MerLenAr.h"
#include "jobs/app/DatEditWindow.h"
#include "jobs/app/SelStrList.h"
#include "jobs/app/SettingsWindows.h"
#include "jobs/app/TotBodF.h"
#include "jobs/app/VytPrv1.h"
#include "areas/qt/UNyspComp.h"     // TFNyspaComp
#include "areas/qt/TestSpR_Tr.h"    // TFTestSpR_Tr
#include "areas/qt/VybActFeat.h"    // BindVybActFeat
#include "areas/qt/VybFeat.h"       // BindVybFeat
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/qt/FEnParcAdo.h"
#include "cadastre/parcel/qt/FPrehledLV.h"
#include "cadastre/register/LyxDm.h"
#include "cadastre/register/qt/LyxTxFea.h"
#include "cadastre/register/qt/VybParCisN.h"
#include "cadastre/register/EnLinks.h"
#include "cadastre/register/qt/DbParc1.h"
#include "cadastre/register/qt/EnHled1.h"
#include "cadastre/parcel/qt/FEnParc.h"
#include "cadastre/parcel/qt/SelDbCol.h"
#include "shell/app/VrgKnLink.h"
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/qt/VFKValidation.h" // OdpseudonymizujVFK
#include "foundation/qt/ChoiFrmJx.h"       // ZobrazVolbu

#include "dgn/source/DgnGds.h"     // BindDgnSourceHooks
#include "dgn/model/qt/OpenDGN.h" // ZvolDgn, OpenDgnPorts
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_Dgx.h" // ResetDgxHooks
#include "display/DgFontMetrics.h"
#include "display/DgLvlColor.h"    // LvlColorGlob
#include "display/PixHled_Lists.h" // TIntersectObj
#include "display/qt/SelFont.h"
#include "display/qt/SezElem.h"
#include "foundation/DCisBod.h"  // StrToCisloBoduTyp
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/DClasses.h" // TEBits
#include "foundation/DPomUtil.h" // CreateProgressList, ProgressList
#include "foundation/DSort.h"    // SortNotify
#include "foundation/DStream.h"  // SetStreamNotice
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h" // SetTextMeasurer
#include "foundation/qt/QtDeviceCaps.h"
#include "geomplan/UGpDataObj.h" // BindGeomPlan
#include "geomplan/qt/SezTiskXls.h"
#include "geomplan/qt/TvorGP1.h"
#include "dgn/dblink/DgnDbLnk.h"      // NewDgnDbLink
#include "dgn/dblink/DgnSourceLink.h" // CreateDgnSourceLink
#include "dgn/dblink/qt/DbDgnF0.h"    // BindDgnDbLinkWindows
#include "dblayers/qt/FGpsDataN.h"    // BindGpsWindow
#include "dblayers/qt/FHledAdr.h"     // BindHledAdr
#include "dblayers/qt/FPrehledKU.h"   // BindPrehledKU
#include "dgn/tools/qt/DbToDgn.h"     // CreateDbToDgn
#include "dgn/tools/qt/DgnDavka.h"    // DgnDavkaCmd, DgnDavkaProvadi, DgnDavkaAddMsl
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtHyperlink.h" // WebLinkViewer
#include "display/DgData_WebBrow.h"    // WebBrow08
#include "foundation/qt/QtViewControl.h" // SetCursorResolver
#include "formats/GdsResF_Lib.h"         // SetFontLibMessageProc
#include "formats/dxf/qt/DxfLvl.h"
#include "formats/txx/qt/LoadTxtSez.h"
#include "formats/txx/qt/TxtSezLst.h"
#include "formats/txx/qt/TxtSezSet.h"
#include "formats/gre/FytObj.h"     // GsezPort
#include "formats/gre/qt/InfoHDR.h" // ShowInfoHDR
#include "formats/hpgl/HpglObj.h"   // HpglPorts
#include "formats/rgt/RgtPorts.h"   // ResetRgtPorts
#include "formats/shx/Dshx.h"       // ShxZnxCtx
#include "import/DataLoad.h"        // NewWorkDataLoad, NewKnCadastralDb, DgnOriginOfFile, OpenFytObrSource
#include "import/JvfA.h"            // NewJvfWorkDb
#include "import/ShpLayer.h"        // ShpImportPorts
#include "import/VfzeWorkDb.h"      // VfzeImportPorts
#include "import/qt/ArcImpTxt.h"    // BindArcSelTxtDialog
#include "jobs/InfoObj.h"
#include "platform/Bitmap.h"
#include "printing/DataSetManager.h" // ResultOutputPort, ExportResultXLS
#include "printing/qt/CtiTXT.h"      // RegisterCtiTxtWindow
#include "printing/qt/DSetPrin.h"    // PrintResultTable
#include "printing/qt/OLEEd.h"       // TFLoadOLE
#include "printing/qt/SetDtSet.h"    // ShowResultLookDialog
#include "platform/Canvas_Image.h"   // BitmapImage
#include "shell/DMainPom_Cursors.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/Screen.h"
#include "platform/Secrets.h"
#include "platform/Sound.h"
#include "platform/qtprint/QtPrinter.h"
#include "pointlists/DGdsSez1.h" // BindSezLayerHooks
#include "pointlists/DGse.h"     // TGsez
#include "pointlists/SezDaneBody.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezClipQt.h"
#include "pointlists/qt/SezLst.h"  // BindSezLstWindow
#include "pointlists/qt/SezNast.h" // BindSezNastOkna
#include "pointlists/qt/SezSrov.h" // BindSezSrov
#include "transform/qt/ActRas.h"          // RegisterActRasWindow
#include "transform/qt/PointExportBind.h"
#include "transform/qt/TrData1.h"           // RegisterTrDataWindow
#include "transform/qt/TrKresli.h"          // OznacBod
#include "pointlists/qt/SezVyb4.h" // BindSezPrehVyb
#include "pointlists/SezXYZ0.h"
#include "raster/DGdsRas_WmTs.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/LumoraFns.h"
#include "raster/UWmsPom.h" // WmsPomCtx
#include "raster/qt/RasWinHost.h"
#include "raster/qt/RgbMapU.h"
#include "raster/qt/SetRasWmTs.h"
#include "raster/qt/SetRasWmsU.h"
#include "raster/qt/UZalozDir.h"
#include "shell/DMainPom.h"
#include "transform/EtrfKro.h"               // SetEtrfKroFactory
#include "transform/S42ToJtsk.h"             // S42ToJtskHook
#include "export/layer/ArcInfGds.h"           // ShpLayerPorts
#include "export/qt/ArcNastav.h"             // EditThemeSettings
#include "import/ShpEsriLayer.h"             // OpenShpEsriLayer
#include "export/shp/EsriObj.h"              // EsriObjCtx
#include "formats/aep/ArcIAep.h"             // NewEsriAEPobj
#include "workdrawing/DWorkGds_EsriWriter.h" // NewEsriWriter
#include "shell/app/ExportWindows.h"
#include "shell/app/FenceFrm.h"
#include "shell/app/MpChildTB3d.h"
#include "shell/app/ViewScale.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h"
#include "shell/MapWinDialogs.h"
#include "shell/ShellWindows.h"
#include "tools/NovyQyd.h"
#include "tools/PopisBodu.h" // TvorPcbPorts
#include "tools/Tools.h"
#include "tools/UpravPlo.h" // EvidovanaVymeraHook
#include "tools/VybCisBodF.h"
#include "tools/VybPrus2Line.h"
#include "webviewing/qt/PasswFrm.h" // TPasswWindow
#include "webviewing/qt/FKnCuCSV.h"  // TKnCuCSVWindow
#include "webviewing/qt/WebBrow08.h"
#include "transform/ListJTSK.h" // NazevListuBodu, KodyListuBodu
#include "transform/Klad2880.h"
#include "transform/qt/KrovKlad.h"
#include "cadastre/vfkexp/VfkExp.h" // VfkMapSheetPort
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Web.h" // ZobrazHtml
#include "shell/app/StandIns.h"
#include "shell/app/UActLst_Qt.h" // MainCmdAction
#include "shell/app/WmsRegistry.h"
#include "store/DWorkObj_Hooks.h"
#include "store/FeatObj.h"                // FeatureFytPorts
#include "workdrawing/DWorkGds.h"         // BindWorkGdsHooks
#include "workdrawing/DWorkGds_FeatMap.h" // LoadFeatureMapping
#include "workdrawing/DWorkGds_Ports.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <utility>
#include <QToolTip>

#include <charconv>
#include <array>
#include <memory>
#include <optional>
#include <fstream>

namespace tarvo {

using platform::MessageBus;
using platform::TMessageBus;

// Screen text measured on a bitmap's canvas, which is what the views draw with.
class TCanvasFontMetrics : public TGdFontMetrics {
public:
    // The bitmap is there for its canvas alone; nothing is drawn on it. The font is set anew for
    // each text, so the result does not depend on the call before, and width, ascent and descent
    // come from the same font.
    bool MeasureText(const platform::TFont& Font, std::string_view Text, TTextMeasure& M) override {
        platform::TCanvas& c = FBitmap.Canvas();
        c.Font = Font;
        const platform::TPoint size = c.TextExtent(Text);
        const platform::TTextMetric tm = c.GetTextMetrics();
        M.Width = size.X;
        M.Ascent = tm.Ascent;
        M.Descent = tm.Descent;
        return true;
    }

private:
    platform::TBitmap FBitmap;
};

// "O aplikaci" from the menu: the box of the site's choice, modal.
class TAboutShellWindow : public TShellWindow {
public:
    // Delay 0 makes either box modal. Show thus returns after the box has ended, which is why
    // Showing can answer false and Hide has nothing to do.
    void Show() override {
        if (MainPom().AboutInHtml)
            ShowAboutFormHtml(0);
        else
            ShowAboutForm(0);
    }
    void Hide() override {}
    bool Showing() const override { return false; }
};

// The work drawing's dialogs through the shell's one dialogs port.
class TWorkDialogs : public TWorkGdsDialogs {
public:
    TDlgAnswer YesNoCancel(const std::string& title, const std::string& text) override {
        // Whatever the dialog returns besides Yes and No counts as Cancel, so an unforeseen result
        // does not pass for a decision.
        switch (ShellDialogs().MessageDlg(nullptr, title, text, TMsgDlgType::mtConfirmation,
                                          mbYes | mbNo | mbCancel)) {
        case mrYes:
            return TDlgAnswer::Yes;
        case mrNo:
            return TDlgAnswer::No;
        default:
            return TDlgAnswer::Cancel;
        }
    }
    bool SaveFile(TSaveFileDlg& dlg) override {
        TFileDialogSpec spec;
        spec.Title = dlg.Title;
        spec.DefaultExt = dlg.DefaultExt;
        spec.Filter = QtFilter(dlg.Filter);
        spec.FileName = dlg.FileName;
        // The caller's FileName is overwritten after a choice; when the dialog is cancelled, dlg
        // stays as it came and the answer is false.
        const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
        if (!name)
            return false;
        dlg.FileName = *name;
        return true;
    }
    bool ZvolDgn(const std::string& startDir, std::string& seed, std::string& fileName,
                 const std::string& defaultName) override {
        // The prefix tarvo:: names the free function; inside the class the bare name would find
        // this method instead. The fixed true is the one argument the caller cannot set.
        return tarvo::ZvolDgn(startDir, seed, true, fileName, defaultName);
    }
    bool NovyPog(std::string& fileName, TReposHdrM1& hdr, std::string& hint) override {
        return ZalozPoznamky(TQtPlacementTarget::MainForm(), fileName, hdr, hint);
    }
    bool NovyQyd(const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                 int32_t defScale) override {
        return NovyQydDialog(TQtPlacementTarget::MainForm(), fileName, keepsList, hdr, hint, defScale);
    }
    void ShowMessage(const std::string& text) override { ShellDialogs().ShowMessage(text); }
    void Warning(const std::string& caption, const std::string& text) override {
        ShellDialogs().MessageDlg(nullptr, caption, text, TMsgDlgType::mtWarning, mbOK);
    }
    void ShowMessagePos(const std::string& text, int32_t x, int32_t y) override {
        ShellDialogs().ShowMessagePos(text, x, y);
    }
    int32_t Choose(const std::string& caption, const std::vector<std::string>& items,
                   int32_t preset) override {
        // The list is shown without a cancel button. A negative index, meaning no choice, falls
        // back to the preset, so the caller gets an index it proposed itself and needs no case for
        // a cancelled question.
        const int32_t i = ZobrazVolbu(caption, items, {}, preset, false);
        return i < 0 ? preset : i;
    }
    std::vector<TGdsPoly*> VyberGdsPolyList(const TGdsPoly* drawing, bool include, const std::string& prompt,
                                            const TGDSource* skip) override {
        // Here the prefix matters even more: the free function takes the same four arguments, so
        // the bare name would call this method again without end.
        return tarvo::VyberGdsPolyList(drawing, include, prompt, skip);
    }
    // The drawing tools' pickers of a crossing and of the way an extension ends.
    int32_t VybPrus2Line(TIntersectObj& crossings) override { return VyberPrusecik(crossings); }
    // The two numbers change places: the caller passes obr and then pol, the picker takes pol
    // first. Both are double, so the compiler would not notice a mix-up.
    int32_t VybCisBodF(double obr, double pol) override { return VyberDotazeni(pol, obr); }

private:
    // "Caption|*.EXT;Caption|*.EXT" as Qt's "Caption (*.EXT);;Caption (*.EXT)"; a piece without a
    // caption is one more pattern of the entry before it.
    static std::string QtFilter(const std::string& filter) {
        // The pieces between semicolons are first gathered into entries, then the entries are
        // written out. "Výkres|*.DGN;*.CEL;Vše|*.*" gives the entry Výkres with "*.DGN *.CEL" and
        // the entry Vše with "*.*", so the result is "Výkres (*.DGN *.CEL);;Vše (*.*)". This is
        // not the form used by the coordinate import, where "|" also parts one entry from the
        // next. A bare pattern before the first caption is dropped.
        std::vector<std::pair<std::string, std::string>> entries;
        size_t pos = 0;
        while (pos <= filter.size()) {
            size_t end = filter.find(';', pos);
            if (end == std::string::npos)
                end = filter.size();
            const std::string piece = filter.substr(pos, end - pos);
            const size_t bar = piece.find('|');
            if (bar != std::string::npos)
                entries.push_back({piece.substr(0, bar), piece.substr(bar + 1)});
            else if (!entries.empty() && !piece.empty())
                entries.back().second += " " + piece;
            // After the last piece end is the filter's length, so pos passes it and the loop
            // stops. An empty filter makes one empty round and gives an empty result.
            pos = end + 1;
        }
        std::string out;
        for (const auto& [caption, patterns] : entries)
            out += (out.empty() ? "" : ";;") + caption + " (" + patterns + ")";
        return out;
    }
};

// Gives the caller a set of dialogs of its own beside the one in TImpl; the class adds no fields,
// so the two behave alike.
std::unique_ptr<TWorkGdsDialogs> NewWorkDialogs() {
    return std::make_unique<TWorkDialogs>();
}

// The VFK library's questions and windows through the program's dialogs.
class TVfkUi : public IVfkUi {
public:
    void MessageBox(const std::string& caption, const std::string& text) override {
        ShellDialogs().MessageDlg(nullptr, caption, text, TMsgDlgType::mtWarning, mbOK);
    }
    bool Confirm(const std::string& caption, const std::string& text) override {
        // A plain Yes confirms; whatever else comes back gives false.
        return ShellDialogs().MessageDlg(nullptr, caption, text, TMsgDlgType::mtConfirmation, mbYes | mbNo) ==
               mrYes;
    }
    int32_t ZobrazVolbu(const std::string& text, const std::vector<std::string>& items,
                        const std::vector<std::string>& descriptions, int32_t itemIndex,
                        bool showCancel) override {
        // Without tarvo:: this would call itself, as the argument lists are the same; so would the
        // method below.
        return tarvo::ZobrazVolbu(text, items, descriptions, itemIndex, showCancel);
    }
    int32_t OdpseudonymizujVFK(const std::string& fileName) override {
        return tarvo::OdpseudonymizujVFK(fileName);
    }
};

namespace {

// A value of the helper's settings; the marker of a value not set reads as empty.
std::string MainPomValue(std::string TMainPom::*field, const char* unset = "") {
    // The setting is named by a pointer to a member, so one function serves several fields. No
    // helper, an empty field and the marker of a value not set all end as an empty string: a
    // WSDPUcet equal to UcetNeuveden reads as "". The caller has one case to test instead of
    // three.
    const TMainPom* pom = MainPomPtr();
    const std::string value = pom ? pom->*field : std::string();
    return value == unset ? std::string() : value;
}

// The work database that the parameter file of the drawing under edit links (an EN_ADO link); empty
// without one.
std::string DrawingWorkDb() {
    // The tests stand in order of need: DgxObj is used after DgxLoaded has confirmed that the
    // parameter file is there. A link of another kind gives an empty string as well, so the result
    // is a database of the EN_ADO kind or nothing.
    const TMainPom* pom = MainPomPtr();
    TGdsPoly* drawing = pom ? pom->FAGds : nullptr;
    if (!drawing || !drawing->DgxLoaded() || drawing->DgxObj()->iDbt() != DbTypIndex("EN_ADO"))
        return {};
    return drawing->DgxObj()->Databaze();
}

// The type of an easement from the drawing's work database; false without one or without the easement.
bool DrawingBremenoTyp(int64_t id, int32_t& typppdKod) {
    const std::string db = DrawingWorkDb();
    if (db.empty())
        return false;
    try {
        // The module is local to the call and separate from the drawing's own link. QmalBremena1
        // has to stand before the reading of QMal, and the chain of || keeps that order and stops
        // at the first failure. typppdKod is written on success alone, so the caller's value
        // survives a false.
        TDmKnAdo dm;
        dm.OpenDb(db);
        if (!dm.IsOpened() || !dm.QmalBremena1(id, false) || dm.QMal.Fld("TYPPPD_KOD").IsNull())
            return false;
        typppdKod = dm.QMal.Fld("TYPPPD_KOD").AsInteger();
        return true;
    } catch (const platform::Exception&) {
        // A database error is answered like an easement that was not found; exceptions of other
        // kinds pass on to the caller.
        return false;
    }
}

// The program's own cursor of that number from the screen's table, fuchsia transparent.
std::optional<QCursor> ShellCursor(platform::TCursor n) {
    const TCursorImage* c = ScreenCursors().Find(n);
    // A number without an entry, or an entry without an image, gives an empty result, and the
    // choice of a cursor is left to the asker.
    if (!c || !c->Image)
        return std::nullopt;
    // The conversion makes a pixel 32 bits with alpha, which the QRgb row below relies on. The
    // mask leaves alpha out of the comparison, so fuchsia of whatever opacity becomes 0, a fully
    // transparent pixel.
    QImage image = platform::BitmapImage(*c->Image).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFF00FF)
                row[x] = 0;
    }
    return QCursor(QPixmap::fromImage(image), c->HotSpot.X, c->HotSpot.Y);
}

// Free physical memory from the kernel's account, in bytes.
int64_t FreePhysicalMemory() {
    // Reads in threes of name, number and unit, as in "MemAvailable: 8000000 kB", which gives
    // 8192000000 bytes. The lines before it must have the three parts too, or the reading would
    // stop or slip. Where the file or the line is absent the answer is 0.
    std::ifstream in("/proc/meminfo");
    std::string key;
    int64_t kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024;
    return 0;
}

} // namespace

// The element store's cadastral hooks: the code lists are the program's one instance; buildings and
// points come from the work database of the asking store's drawing (already while it opens, before it is
// the drawing under edit), through that drawing's own link. Without one the answers are empty.
class TCadastralCodeLists : public ICadastralDb {
public:
    void NactiCislnikyVFK() override { DmLyx().NactiCislnikyVFK(); }
    std::vector<int64_t> Par_IdToBud_Id(TGDSource* owner, int64_t parId) override {
        // The module answers with a text of numbers parted by ";": "12;15;" gives 12 and 15. A
        // piece that does not start with a number is left out, and a ";" at the end adds nothing,
        // because the loop stops when b reaches the length. Without an open database the list is
        // empty.
        std::vector<int64_t> ids;
        TDmKnAdo* dm = Module(owner);
        if (!dm)
            return ids;
        int32_t n = 0;
        std::string list;
        dm->Par_IdToBud_Id(parId, n, list);
        for (size_t b = 0; b < list.size();) {
            // When no further ";" follows, find gives npos, which min cuts down to the length, so
            // the last number ends with the text.
            const size_t e = std::min(list.find(';', b), list.size());
            int64_t v = 0;
            if (std::from_chars(list.data() + b, list.data() + e, v).ec == std::errc())
                ids.push_back(v);
            b = e + 1;
        }
        return ids;
    }
    bool GetBodSezVfk(TGDSource* owner, TSezTyp sezTyp, const TDataTransfObj& tr, TVfkSezRecN& rec,
                      const TCisloBoduK& cb) override {
        TDmKnAdo* dm = Module(owner);
        // The module takes the point before the record, the other way round than this interface.
        // Without a module the answer is false and rec is left alone.
        return dm && dm->GetBodSezVfk(sezTyp, tr, cb, rec);
    }
    bool CislaBoduSOBR(TGDSource* owner, TSezTyp sezTyp, const std::vector<std::string>& sql,
                       std::vector<TSobrCislo>& rows) override {
        TDmKnAdo* dm = Module(owner);
        // The statement is run if the module reports JeSobrT; otherwise rows stays as it was and
        // the answer is false.
        if (!dm || !dm->JeSobrT)
            return false;
        // The store's own statement: territory, full number, state.
        std::string text;
        // The blank after a line keeps its last word from running into the first word of the next.
        for (const std::string& line : sql)
            text += line + " ";
        // Rows are added behind what the caller already has. A null territory or state reads as 0.
        // True is returned for a query without rows too, so it means that the database was asked,
        // not that something was found.
        for (platform::TDbStatement s = dm->DbKN->Prepare(text); s.Step();) {
            const int32_t kat = s.ColumnNull(0) ? 0 : int32_t(s.ColumnInt64(0));
            rows.push_back({StrToCisloBoduTyp(sezTyp, kat, TrimA(s.ColumnText(1))),
                            s.ColumnNull(2) ? 0 : int32_t(s.ColumnInt64(2))});
        }
        return true;
    }

private:
    // The data module of the asking drawing's own link to its work database, whichever of its links is
    // current; none without one.
    static TDmKnAdo* Module(TGDSource* owner) {
        // Goes step by step from the store to the module: a failed cast or a null link makes the
        // rest null, so one test at the end is enough. A module whose database is not open counts
        // as none, which spares the three callers that test. The pointer is borrowed from the
        // link, which goes on owning the module.
        auto* poly = dynamic_cast<TGdsPoly*>(owner);
        TAbstractRepos* r = poly ? poly->Repos() : nullptr;
        auto* link = r ? dynamic_cast<TAdoEnLink*>(r->AdoLnk) : nullptr;
        TDmKnAdo* dm = link ? link->DM1.get() : nullptr;
        return dm && dm->IsOpened() ? dm : nullptr;
    }
};

// Holds what the ports borrow. The members held by value exist from the constructor on; the
// printer comes with Bind, the three windows with BindMainWindow. ScreenCaps asks Qt for the
// primary screen at once, so the application object must be there before TProgramBindings is
// created.
struct TProgramBindings::TImpl {
    TQtScreenSet Screen;
    TQtScreenCaps ScreenCaps{QGuiApplication::primaryScreen()};
    TQtTextMeasurer TextMeasurer;
    TCanvasFontMetrics FontMetrics;
    std::unique_ptr<platform::TQtPrinterDevice> Printer;
    TWorkDialogs WorkDialogs;
    TStandIns StandIns;
    TVfkUi VfkUi;
    TCadastralCodeLists CadastralDb;
    std::unique_ptr<TFInfObj> InfObj;    // the resident object-information window
    std::unique_ptr<TTotBodF> TotBod;    // the resident chooser among objects on top of each other
    std::unique_ptr<TFLoadOLE> LoadOle;  // the object dialog of prints, kept between uses
    platform::TReceiverId CentrTool = 0; // the store's notices to the centroid tool
    platform::TReceiverId CentrInfo = 0; // the store's notices to the centroid list
    // True from the first posted message until its drain starts; it keeps the many posts of one
    // event down to one timer.
    bool DrainScheduled = false;
    QObject DrainContext; // a drain scheduled on it is dropped with the bindings
};

namespace {
// The coordinate list of a Fyt drawing: its .SEZ store, read by number.
class TFytSezList final : public IGsezPort {
public:
    // The store is owned here and freed together with this port.
    explicit TFytSezList(std::unique_ptr<TGsez> store) : F(std::move(store)) {}
    bool GseCti(const GseTklc& cb, GseRec& rec) override {
        bool found = false;
        // The store reports through its last argument, the port by its result. found starts as
        // false, so a store that leaves it alone counts as not having the point.
        F->GseCti(cb, rec, found);
        return found;
    }
    bool JeDvanact() const override { return F->JeDvanact(); }

private:
    std::unique_ptr<TGsez> F;
};

std::unique_ptr<IGsezPort> OpenFytSezList(const std::string& name, uint32_t mode) {
    std::string locality;
    uint8_t rounding = 0;
    // A store that reports an error is freed here and the caller gets null, so a port that is
    // handed out had opened without one. The constructor wants variables for locality and
    // rounding; their values are not passed on.
    auto store = std::make_unique<TGsez>(name, mode, locality, rounding, 0, TDPoint{0, 0});
    if (store->ErrorInfo != 0)
        return nullptr;
    return std::make_unique<TFytSezList>(std::move(store));
}
} // namespace

namespace {
// "Barvy a výplň" over the older drawings' block: its two tables and, after them, its two local scales.
bool NastavBarvyAVyplneBloku(TObrLvlBlock& b, const std::string& name, bool black, bool scales) {
    // The dialog works on a record of its own, and the block is written back after acceptance, so
    // a cancelled dialog leaves it untouched. The scales have no named fields in the block: the
    // text scale lies at the start of Rest and the symbol scale right behind it. memcpy moves them
    // as bytes, so their place in Rest need not be aligned. Reading here and writing below must
    // use the same two offsets.
    TKt2ParLvl p;
    p.ColKat = b.Col;
    p.FilKat = b.Fill;
    std::memcpy(&p.TextScale, b.Rest.data(), sizeof p.TextScale);
    std::memcpy(&p.SymbScale, b.Rest.data() + sizeof p.TextScale, sizeof p.SymbScale);
    if (!NastavBarvyAVyplne(p, name, black, scales, ObrGlobScales().Text, ObrGlobScales().Symb))
        return false;
    b.Col = p.ColKat;
    b.Fill = p.FilKat;
    std::memcpy(b.Rest.data(), &p.TextScale, sizeof p.TextScale);
    std::memcpy(b.Rest.data() + sizeof p.TextScale, &p.SymbScale, sizeof p.SymbScale);
    return true;
}
} // namespace

namespace {
// The file a print goes to on a machine without a printer. The dialog adds ".pdf" to a name without an
// extension and asks before the file it returns is replaced.
std::optional<std::string> PrintPdfFileName() {
    return ShellDialogs().SaveFileName({"Tisk do souboru PDF", "Soubor PDF (*.pdf)", "", "", "pdf"});
}
} // namespace

namespace {
// The resident object-information window as the registry's window.
class TInfObjShellWindow : public TShellWindow {
public:
    // Borrows the window, which TImpl owns: when the registry frees this entry, the window stays
    // with its content.
    explicit TInfObjShellWindow(TFInfObj& w) : FWindow(w) {}
    void Show() override { FWindow.show(); }
    void Hide() override { FWindow.hide(); }
    bool Showing() const override { return FWindow.isVisible(); }

private:
    TFInfObj& FWindow;
};
} // namespace

// Making the object binds nothing yet; that waits for Bind.
TProgramBindings::TProgramBindings() : F(std::make_unique<TImpl>()) {}

TProgramBindings::~TProgramBindings() {
    // Withdraws the hooks before F and the objects they point to are freed. After an explicit
    // Unbind this is a second run; the zeroed receiver ids keep it from unregistering them twice.
    Unbind();
}

// Fills the ports that need no main window. The lines cannot be moved freely: some binders replace
// a hook set by an earlier one, and some values are taken from a port filled further up.
void TProgramBindings::Bind() {
    // Platform.
    TMessageBus& bus = MessageBus();
    // The loop is bound first and unbound last, so it is there for the whole life of the other
    // bindings.
    BindShellLoop();
    // However many messages are posted before the loop turns, one timer is started: three posts in
    // one handler lead to one drain. The zero delay puts the work off until the posting code has
    // returned to the event loop.
    bus.SetPostNotifier([this] {
        if (F->DrainScheduled)
            return;
        F->DrainScheduled = true;
        QTimer::singleShot(0, &F->DrainContext, [this] {
            // Cleared before the messages are handled, so that one posted by a handler can start
            // the next drain; cleared afterwards, such a message could be left waiting.
            F->DrainScheduled = false;
            MessageBus().processPendingMessages();
        });
    });
    // The answers of the transfers beside the event loop are handed over here, in the event loop; the
    // worker thread only posts the call.
    platform::HttpQueue().SetWake([context = &F->DrainContext] {
        QMetaObject::invokeMethod(
            context, [] { platform::HttpQueue().Deliver(); }, Qt::QueuedConnection);
    });
    platform::SetBeepHandler([] { QApplication::beep(); });
    platform::SetCancelHintHandler([] { QToolTip::hideText(); });
    // From here on the platform layer holds plain pointers into F, this one and the next; Unbind
    // sets both back to null before F goes.
    platform::SetScreen(&F->Screen);
    platform::SetBitmapDeviceCaps(&F->ScreenCaps);
    // On a machine without a printer the device writes to a file named through PrintPdfFileName,
    // and the code below counts on having one or the other. The temporary folder is given before
    // the device is published, so FilesCtx().TempDir must be settled by then.
    F->Printer = platform::DefaultPrinterDevice();
    if (!F->Printer)
        F->Printer = platform::PdfFilePrinterDevice(PrintPdfFileName);
    F->Printer->SetTempFolder(FilesCtx().TempDir);
    platform::SetPrinter(F->Printer.get());
    // An empty name means there is no folder to use, and the setting is then left alone.
    if (const std::string folder = platform::SecretsFolderIn(FolderProvider().ConfigDir()); !folder.empty())
        platform::SetSecretsFolder(folder);

    SetCursorResolver(ShellCursor);

    // Foundation.
    SetTextMeasurer(&F->TextMeasurer);
    // The helper is looked up when a message comes, not here; a message that comes without one is
    // dropped.
    SetStreamNotice([](const std::string& message) {
        if (TMainPom* pom = MainPomPtr())
            pom->AddPrn(1, message);
    });
    // A long sort reports to the progress list and lets waiting events run at its ticks. Other
    // handlers can thus run in the middle of a sort and must not change what is being sorted.
    SortNotify().Text = [](const std::string& text) { ProgressList().SetStatLine(text); };
    SortNotify().Tick = platform::PumpEvents;
    SortNotify().Count = [](int32_t, int32_t value) { ProgressList().SetHotovo(value); };
    // SezObjHooks().AppDestroying below reads this flag, so it has to be false before lists are in
    // use.
    FormsCtx().MainFormDestroying = false;

    // Display core.
    TDisplayContext& d = Disp();
    SetFontMetrics(&F->FontMetrics);
    // Starts as the identity: entry 0 holds 0, entry 1 holds 1, and so on.
    for (size_t i = 0; i < d.MarkColors.size(); ++i)
        d.MarkColors[i] = static_cast<uint8_t>(i);
    d.GdbHilitePens = {13, 11};
    SetGlobDrawModes(false);
    // Drawings of older formats without a colour file show every level in the foreground colour
    // (white on black; on white its contrast), not hidden by an empty table.
    LvlColorGlob().Default.fill(15);
    // The path is used after an explicit Yes; a No or another result refuses it.
    d.DgxHooks.ConfirmPath = [](const std::string& key, const std::string& path) {
        return ShellDialogs().MessageDlg(
                   nullptr, "Dotaz", "Cesta " + key + " vede mimo složku výkresu:\n" + path + "\nPoužít ji?",
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    };
    d.DgxHooks.SaveFailed = [](const std::string& message) { ShellDialogs().ShowMessage(message); };
    BindDgnSourceHooks();
    OpenDgnPorts() = {&OpenDgnShellSeed, &OpenDgnShellPrepsat, &OpenDgnShellPotvrdit};
    BindDxfLvlWindow();
    BindTxtSezSetWindow();
    BindTxtSezLstWindow();
    BindLoadTxtSezWindow();
    SetFontInfoProc(ShowInfoHDR);
    // The flag becomes the first argument of AddPrn, 1 or 0, and the text is dropped while there
    // is no helper. The shape fonts below take this handler over from d.Protocol, so it has to be
    // assigned before them; Unbind clears the two separately.
    d.Protocol = [](bool crlf, const std::string& text) {
        if (TMainPom* pom = MainPomPtr())
            pom->AddPrn(crlf ? 1 : 0, text);
    };
    // Shape fonts and symbol libraries.
    ShxZnxCtx().Protocol = d.Protocol;
    // Plot files.
    HpglPorts().Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };

    // Element store.
    TReposPorts& r = ReposPorts();
    BindVybFeat();
    BindVybActFeat();
    BindAppearanceWindows();
    MapWinDialogs().NastavVFlag = NastavVFlag;
    MapWinDialogs().ZobrazZdrojeOkna = ZobrazZdrojeOkna;
    MapWinDialogs().OtevriMalJTSK = OtevriMalJTSK;
    MapWinDialogs().ZavriMalJTSK = ZavriMalJTSK;
    MapWinDialogs().OtevriRohy2880 = OtevriRohy2880;
    MapWinDialogs().ZavriRohy2880 = ZavriRohy2880;
    MapWinDialogs().ZavriZdrojeOkna = ZavriZdrojeOkna;
    r.InitMenuFastFn = InitMenuFastFn;
    r.TestujHesla = TestujHeslaDialogem;
    r.GetProjKresFn = GetProjKresFn;
    r.ShowMessage = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    r.Ask = [](const std::string& text) {
        return ShellDialogs().MessageDlg(nullptr, AppTitle(), text, TMsgDlgType::mtConfirmation,
                                         mbYes | mbNo) == mrYes;
    };
    r.FreeMemory = FreePhysicalMemory;
    // 0 stands for no command while there is no helper.
    r.RunningCommand = [] {
        const TMainPom* pom = MainPomPtr();
        return pom ? pom->Cmd : uint16_t(0);
    };
    // Without a command table the request is dropped and the store is not told.
    r.StartFn = [](uint16_t cmd) {
        if (TFCmdLst* cmds = CmdLstPtr())
            cmds->StartFn(cmd);
    };

    // Coordinate lists.
    SezUi().Beep = [] { QApplication::beep(); };
    SezUi().ShowMessageCentred = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    // Either sign is enough: the main form's flag or Qt's own state. closingDown also covers an
    // end that does not go by way of the main form.
    SezObjHooks().AppDestroying = [] {
        return FormsCtx().MainFormDestroying || QCoreApplication::closingDown();
    };
    BindSezClipboard();
    // A function is stored here, not a list; the .SEZ file is opened when a Fyt drawing asks for
    // it, and a null result means it could not be opened.
    GsezPort() = OpenFytSezList;
    ResultOutputPort().Excel = ExportResultXLS;
    ResultOutputPort().Print = PrintResultTable;
    ResultOutputPort().Look = ShowResultLookDialog;
    SezObjHooks().KatKu = MakeKatKu;
    SezObjHooks().MemSez = MakeDaneMemSez;
    SezObjHooks().DaneBody = MakeDaneBody;

    // The work drawing: its hooks, dialogs and windows (the helper binds itself as it is created).
    BindWorkGdsHooks();
    BindGeomPlan();
    // Goes through MainPom() directly, so it may be called once the helper exists and not before.
    GeomPlanPorts().VyskaBunkyKoef = [] { return MainPom().VyskaBunkyKoef; };
    BindSezLayerHooks(); // after the drawing's: a list layer redraws its own points
    BindSezLstWindow();
    BindAscToSez();
    BindPrintWizard();
    TSezLstPorts& lst = SezLstPorts();
    // Fills out when the table has the command. Otherwise it returns false with out unchanged, be
    // it that there is no table yet or that the table does not know the number.
    lst.CmdInfo = [](uint16_t cmd, TSezLstCmd& out) {
        const TFCmdLst* table = CmdLstPtr();
        const TCmdAction* a = table ? table->Fn(cmd) : nullptr;
        if (!a)
            return false;
        out = {a->Caption, a->Hint, a->Built()};
        return true;
    };
    lst.RunCmd = [](uint16_t cmd) {
        if (TFCmdLst* table = CmdLstPtr())
            table->StartFn(cmd);
    };
    lst.TiskXls = SezTiskXls;
    TvorPcbPorts().TiskXls = SezTiskXlsPcb;
    // The pointer leads into the helper and is not the list's to free; it is null without a
    // helper.
    lst.DragBod = []() -> TDSezMsg* {
        TMainPom* pom = MainPomPtr();
        return pom ? &pom->DragBod() : nullptr;
    };
    BindSezPrehVyb();
    BindSezNastOkna();
    BindSezSrov();
    BindPointExport();
    BindRedKrovWindow();
    // The sheet-corners window is resident: made at start-up and kept.
    ShellWindows().Register(TWinClass::TFKrovKlad, [] { return std::make_unique<TFKrovKlad>(); });
    ShellWindows().Get(TWinClass::TFKrovKlad);
    // Before the helper, whose start-up loads the stored coordinate format through its window.
    BindSettingsWindows();
    BindDatEditWindow();
    // WorkDialogs belongs to F, and ResetWorkGdsPorts in Unbind ends the loan while F still
    // exists. The lines that follow hand over functions, which the drawing can call when it needs
    // a loader, a database or an origin.
    WorkGdsPorts().Dialogs = &F->WorkDialogs;
    WorkGdsPorts().Windows = &ShellWindows();
    WorkGdsPorts().NewXlsFiller = NewXlsFiller;
    WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
    WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    FeatureFytPorts().Open = OpenFytObrSource;
    WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
    WorkGdsPorts().DgnOrigin = DgnOriginOfFile;
    WorkGdsPorts().NewJvfDb = NewJvfWorkDb;
    WorkGdsPorts().NewVfzeA = NewVfzeDrawingDb;
    ZaborOverlayPorts().NovyBeh = KrizTopoBeh;
    VfzeImportPorts().NewVfzeWorkDb = NewVfzeImportDb;
    BindArcSelTxtDialog();
    SetEtrfKroFactory(NewShellEtrfKro);
    S42ToJtskHook() = S42ToJTSK;
    ShpImportPorts().OpenLayer = OpenShpEsriLayer;
    WorkGdsPorts().NewEsriObj = NewEsriWriter;
    aep::SetAepReaderFactory(aep::NewEsriAEPobj);
    EsriObjCtx().AskSave = AskSaveShp;
    EsriObjCtx().ShowMessage = ShowShpMessage;
    ShpLayerPorts().EditTheme = EditThemeSettings;
    // Null without a helper, so the import has to test the pointer; a pointer that is given
    // remains the helper's.
    ShpImportPorts().GetVgsKrov0 = []() -> TEtrfKro2000* {
        TMainPom* pom = MainPomPtr();
        return pom ? pom->GetVgsKrov0() : nullptr;
    };
    ShellWindows().Register(TWinClass::TFFenceEX, CreateFenceWindow);
    RegisterToolWindows(ShellWindows());
    // The receiver's id goes to two places: the store takes the one in ReposPorts for its notices,
    // Unbind uses the one in F to unregister. The same holds for the centroid list below.
    F->CentrTool = RegisterCentrToolReceiver();
    ReposPorts().CentrToolWindow = F->CentrTool;
    F->CentrInfo = RegisterCentrInfoReceiver();
    ReposPorts().CentrInfoWindow = F->CentrInfo;
    RegisterExportWindows(ShellWindows());
    RegisterConsolidationWindows(ShellWindows());
    RegisterOpenRows(OpenTable());
    BindSheetOpeners(OpenTable());
    VendorPorts().Show = [](const std::string& html) { ZobrazHtml(nullptr, html); };

    // Cadastral data: the VFK import with the user's account, the relay and the developer's switch.
    TVfkPorts& v = VfkPorts();
    // Read at the moment of the question, so an account changed in the settings counts for the
    // next one without binding again.
    v.Account.WSDPUcet = [] { return MainPomValue(&TMainPom::WSDPUcet, UcetNeuveden); };
    v.Account.WSDPHeslo = [] { return MainPomValue(&TMainPom::WSDPHeslo, HesloNeuvedeno); };
    v.RelayUrl = [] { return MainPomValue(&TMainPom::WSDPRelayUrl); };
    v.TestovaciData = [] {
        const TMainPom* pom = MainPomPtr();
        return pom && pom->TestovaciData;
    };
    // Ui and CadastralDb point into F. ResetVfkPorts and ResetReposPorts take them back, and
    // Unbind calls both before F is freed.
    v.Ui = &F->VfkUi;
    ReposPorts().CadastralDb = &F->CadastralDb;
    WorkGdsPorts().TYPPPD_LIST = [] { return DmLyx().TYPPPD_LIST(); };
    WorkGdsPorts().BremenoTyp = DrawingBremenoTyp;
    WorkGdsPorts().MapSheets.NazevListuBodu = NazevListuBodu;
    WorkGdsPorts().MapSheets.List2880 = List2880Bodu;
    // The VFK export's map sheets: the 1:2880 index of the old systems, its messages told by the program,
    // and the S-JTSK sheets.
    Klad2880Zprava() = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    VfkMapSheetPort().List2880 = List2880Bodu;
    VfkMapSheetPort().ListJTSK = KodyListuBodu;
    WorkGdsPorts().SetClipboardText = [](const std::string& text) {
        // fromStdString reads the text as UTF-8, so the drawing has to pass it in that encoding.
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    };
    ShellWindows().Register(TWinClass::TFKn, [] { return std::make_unique<TFKnImport>(); });
    // A drawing's link to a VFK work database, to its parcel tables, to an outside register viewer, or to the
    // dBASE tables its link file names (the DGN kinds); table layers are not in the program.
    WorkGdsPorts().NewDbLink = [](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
        // Kind alone decides, and what no test catches goes to the DGN link: kind 2 opens the work
        // database, 1 the parcel tables, 3 the outside viewer, 5 ends with null, and 4, say,
        // reaches NewDgnDbLink with its SubTyp. The caller has to accept a null link.
        if (s.Kind == 2)
            return NewAdoEnLink(&g, s);
        if (s.Kind == 1)
            return NewEnLink(&g, s.NysKatal, s.Database, s.DbID, s.PorCis);
        if (s.Kind == 3) {
            // The constructor takes no path, so SetDbPath gives it before the link is handed out.
            auto link = std::make_shared<TExtEnLink>(&g, uint16_t(0), uint16_t(s.Kind));
            link->SetDbPath(s.Database);
            return link;
        }
        if (s.Kind == 5)
            return nullptr;
        // DbID is not among the arguments of NewDgnDbLink, so SetPriID hands it over afterwards.
        auto link = NewDgnDbLink(&g, 0, uint16_t(s.Kind), s.SubTyp, s.Database, s.LinkColumn);
        link->SetPriID(s.DbID);
        return link;
    };
    BindDgnDbLinkWindows();
    BindPrehledKU();
    BindHledAdr();
    BindGpsWindow();
    BindDbParc1Window();
    BindEnHled1Window();
    EvidovanaVymeraHook() = EvidovanaVymera;
    RgtPorts().NewVrgKnLink = NewVrgKnLink;
    RgtPorts().NastavBarvyAVyplne = NastavBarvyAVyplneBloku;
    EnLinkWindows().NewEnParc = [](TGdsDbLink*, TDmEn2& dm) -> TEnParcWindow* {
        // InitDS is run before the window is handed out, so the caller need not call it.
        auto* w = new TFEnParc(dm, TQtPlacementTarget::MainForm());
        w->InitDS();
        return w;
    };
    DbParc1LabelDialog() = [](QWidget* parent, platform::TDataSet& table, TGDSource* own, TMemRec& items,
                              TSelDbCollPar& par) {
        // The dialog lives for one question. par is taken from it after acceptance; on cancel it
        // keeps its former values. If own is null or not a TGdsPoly, the dialog gets null for the
        // drawing.
        TFSelDbCollN d(&table, dynamic_cast<TGdsPoly*>(own), items, parent);
        if (ExecDialog(d) != QDialog::Accepted)
            return false;
        par = d.Parametry();
        return true;
    };
    DgnGdsHooks().CreateDbLink = CreateDgnSourceLink;
    DgnSourceLinkKinds().EnLink = [](TGdsDgn& g, const TDgxObject& x,
                                     uint16_t) -> std::shared_ptr<TGdsDbLink> {
        // The same NewEnLink as for kind 1 above, but the values come from the TDgxObject and the
        // id is DgnDbLinkPriID instead of the DbID of the settings.
        return NewEnLink(&g, x.NysKatal(), x.Databaze(), DgnDbLinkPriID, x.PorCis());
    };
    AdoEnLinkWindows().NewKnWindow = NewLinkKnWindow;
    AdoEnLinkWindows().NewParcInfo = NewAdoParcInfo;
    // A registration is a recipe for making a window. In contrast to TFKrovKlad above, no Get
    // follows here, so the window waits until someone asks the registry for it.
    ShellWindows().Register(TWinClass::TFPrehledLV, [] { return std::make_unique<TFPrehledLV>(); });
    ShellWindows().Register(TWinClass::TFPlochy1, [] { return std::make_unique<TFPlochy1>(); });
    RegisterGeomPlanWindows(ShellWindows());
    RegisterCtiTxtWindow(ShellWindows());
    RegisterActRasWindow(ShellWindows());
    RegisterTrDataWindow(ShellWindows());
    ShellWindows().Register(TWinClass::TFNyspaComp, [] { return std::make_unique<TFNyspaComp>(); });
    ShellWindows().Register(TWinClass::TFTestSpR_Tr, [] { return std::make_unique<TFTestSpR_Tr>(); });
    ShellWindows().Register(TWinClass::TFQydTestSez, [] { return std::make_unique<TFQydTestSez>(); });
    ShellWindows().Register(TWinClass::TFQydTestSezMdb, [] { return std::make_unique<TFQydTestSezMdb>(); });
    ShellWindows().Register(TWinClass::TFQydBodyRes, [] { return std::make_unique<TFQydBodyRes>(); });
    ShellWindows().Register(TWinClass::TFNahrBlizke, [] { return std::make_unique<TFNahrBlizke>(); });
    ShellWindows().Register(TWinClass::TFPorovQYD, [] { return std::make_unique<TFPorovQYD>(); });
    ShellWindows().Register(TWinClass::TFPorovQYDVfk, [] { return std::make_unique<TFPorovQYDVfk>(); });
    ShellWindows().Register(TWinClass::TDulpDkmObj, [] { return std::make_unique<TDulpDkmObj>(); });
    ShellWindows().Register(TWinClass::TFKrizTopo, [] { return std::make_unique<TFKrizTopoWindow>(); });
    ShellWindows().Register(TWinClass::TFDuplParCis,
                            [] { return std::make_unique<TFDuplParCis>(MainCmdAction); });
    ShellWindows().Register(TWinClass::TFTestKN1, [] { return std::make_unique<TFTestKN1>(); });
    // The centroid tool takes a free number dragged from the parcel check's grid.
    CentDragPort().DragCC = [](TCentrIndex2& r) {
        // Looks up the parcel check at the moment of the drag; without that window there is no
        // number to take and the answer is false.
        const auto* w = ShellWindows().Find<TFTestKN1>(TWinClass::TFTestKN1);
        return w && w->TazenyRadek(r);
    };
    ShellWindows().Register(TWinClass::TFParC_KU, [] { return std::make_unique<TFParC_KU>(); });
    ShellWindows().Register(TWinClass::TFCentrInfo, [] { return std::make_unique<TFCentrInfo>(); });
    ShellWindows().Register(TWinClass::TFSelParCisEx, [] { return std::make_unique<TFSelParCisEx>(); });
    ShellWindows().Register(TWinClass::TFLyxHledNvfID, [] { return std::make_unique<TFLyxHledNvfID>(); });
    ShellWindows().Register(TWinClass::TFTestPacCisel, [] { return std::make_unique<TFTestPacCisel>(); });
    ShellWindows().Register(TWinClass::TFProjZabor, [] { return std::make_unique<TFProjZabor>(); });
    ShellWindows().Register(TWinClass::TFLyxFeaTx, CreateLyxFeaTx);
    ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
    // The point table's export to DGN, opened by the window of a database layer with its link and table.
    ShellWindows().Register(TWinClass::TFDbToDGN, CreateDbToDgn);
    WorkGdsPorts().FeaActions = LyxFeaActions;

    // Rasters: the georeferencing and local-shift windows on the command table and the helper.
    TRasWinHost& ras = RasWinHost();
    // GetEnabledFn and SetEnabledFn form a pair: a caller can keep the set, switch the commands
    // off by DisabledAllFn and put the set back later. Without a command table the pointer is
    // empty, so it has to be tested before the set is passed back by reference.
    ras.GetEnabledFn = [] {
        const TFCmdLst* table = CmdLstPtr();
        return table ? table->GetEnabledFn() : std::unique_ptr<TEBits>();
    };
    ras.DisabledAllFn = [] {
        if (TFCmdLst* table = CmdLstPtr())
            table->DisabledAllFn();
    };
    ras.SetEnabledFn = [](const TEBits& bits) {
        if (TFCmdLst* table = CmdLstPtr())
            table->SetEnabledFn(&bits);
    };
    ras.EnableResetTransf = [](bool on) {
        // fnRasResetTransf must stay in the command table, since the result of Fn is used
        // directly.
        if (TFCmdLst* table = CmdLstPtr())
            table->Fn(TCmd::fnRasResetTransf)->SetEnabled(on);
    };
    ras.TestTbmLocalPos = [] {
        if (TMainPom* pom = MainPomPtr())
            pom->TestTbmLocalPos();
    };
    ras.ShowPoint = [](const TDPoint& p) { OznacBod(p); };
    // SID images through the SID library, linked by import.
    LumoraFns() = {Lumora_OpenFile,    Lumora_GetNumLevels, Lumora_GetColorSpace, Lumora_GetDimensionsAtLevel,
                   Lumora_GetTagValue, Lumora_GetData,      Lumora_DestroyHandle};
    ZalozDirHook() = ZalozDir;
    EditRasWmsHook() = EditRasWmsLayer;
    EditWmTsMapHook() = EditWmTsMap;
    EditRasInfoHook() = EditRasInfo;
    // Map servers: the registry's ports and the feature-information window.
    BindWmsRegistry();

    // Runs last, when the ports above already have their handlers.
    F->StandIns.Bind();
}

bool OpenInWebViewer(const std::string& url) {
    // The viewer comes from the factory set in BindMainWindow. False tells the caller that there
    // is no viewer and the address was not opened.
    TFWebBrow08* w = WebBrow08();
    if (!w)
        return false;
    // An address the viewer already has is not set again, so a repeated click on the same link
    // just brings the window forward.
    if (w->URLsText() != url)
        w->SetHomePg(url);
    // The viewer's type is not a widget by itself here; the cast reaches across to the window
    // behind it. True is returned even if there is none, since the address has been passed on.
    if (auto* q = dynamic_cast<QWidget*>(w)) {
        q->show();
        q->raise();
    }
    return true;
}

void ApplyPrinterSetup() {
    // The cast gives null when no printer is bound or it is of another kind, and then nothing
    // happens. Choose is asked with the stored setup and the user is told when it refuses; the
    // function returns in the same way in both cases, so the start goes on.
    auto* printer = dynamic_cast<platform::TQtPrinterDevice*>(platform::Printer());
    const TPrinterSetup& setup = MainPom().PrinterSetup;
    if (printer && !printer->Choose(PrinterChoice(setup)))
        ShellDialogs().ShowMessage("Tiskárna \"" + setup.PrinterName +
                                   "\" není k dispozici, tiskne se na výchozí tiskárnu.");
}

// The second step, taken after Bind and once the helper exists, since MainPom() is used directly
// here. main is captured by reference in several handlers, so it has to outlive their use.
void TProgramBindings::BindMainWindow(TMainForm& main) {
    Disp().MapWindowOf = [](const TGDView& v) -> platform::TPlacementTarget* {
        // A view that belongs to no map window gives null, so the caller must be ready to place
        // its dialog without one.
        TMpChildF_* w = TMpChildF_::Of(v);
        return w ? &w->Placement() : nullptr;
    };
    CreateProgressList(main.ProgressLabel(), main.ProgressGauge());
    // The object-information window, the chooser and the object dialog are made first and then
    // published by plain pointer; Unbind goes the other way, pointer first and window after.
    F->InfObj = std::make_unique<TFInfObj>();
    Disp().InfObjWindow = F->InfObj.get();
    F->TotBod = std::make_unique<TTotBodF>();
    BlizObjPorts().Choice = F->TotBod.get();
    BlizObjPorts().CursorTo = [](const platform::TPoint& p) { QCursor::setPos(p.X, p.Y); };
    F->LoadOle = std::make_unique<TFLoadOLE>();
    PrintQtCtx().LoadOle = F->LoadOle.get();
    // The cadastral-area overview is resident: the main window asks it to load its table.
    BindPrehledKUWindow();
    // The address search is created once and keeps its results between shows.
    BindHledAdrWindow();
    // The registry gets a thin wrapper around the window made above, so what it frees is the
    // wrapper. The pointer is copied into the lambda and is good for as long as F->InfObj lives.
    ShellWindows().Register(TWinClass::TFInfObj,
                            [w = F->InfObj.get()] { return std::make_unique<TInfObjShellWindow>(*w); });
    ShellWindows().Register(TWinClass::TFMerLenAr, [] { return std::make_unique<TFMerLenAr>(); });
    ShellWindows().Register(TWinClass::TFVytPrv1, [] { return std::make_unique<TFVytPrv1>(); });
    ShellWindows().Register(TWinClass::TFAbout, [] { return std::make_unique<TAboutShellWindow>(); });
    ShellWindows().Register(TWinClass::TFUserHeslo, [] { return std::make_unique<TPasswWindow>(); });
    SetWebBrow08Factory([] { return std::make_unique<TWebBrow08>(); });
    SetKnCuCSVFactory([] { return std::make_unique<TKnCuCSVWindow>(); });
    // OpenInWebViewer relies on the viewer factory set just above.
    WebLinkViewer() = &OpenInWebViewer;
    ShellWindows().Register(TWinClass::TFViewScale, [] { return std::make_unique<TViewScaleShellWindow>(); });
    ShellWindows().Register(TWinClass::TMpChild3dF,
                            [&main] { return std::make_unique<TMpChild3dShellWindow>(*main.MdiArea()); });
    // The display core shares the text with the helper by address, as it does with RadiusOkoli
    // below, so a change on one side is seen on the other without a call. Unbind sets both
    // pointers to null; the helper has to live until then.
    Disp().ShellStatusText = &MainPom().MujHint();
    MainPom().ChangeQydFeaFromProj = [](TGdsPoly& q, const std::string& project) {
        q.ChangeQydFeaFromProj(project);
    };
    Disp().RadiusOkoli = &MainPom().IRadiusOkoli;
    MainPom().ConvertSystem = ConvertSystemCoords;
    // The hook serves later changes; the call right after it applies the setup that is already
    // stored.
    MainPom().PrinterSetupChanged = ApplyPrinterSetup;
    ApplyPrinterSetup();
    BindSezElemWindow(&main);
    BindSelFontWindow(&main);
    SezLstPorts().Owner = [&main]() -> QWidget* { return &main; };
    RasWinHost().SetKrovKlad = [&main](int32_t scale) {
        // The scale goes to the map windows open at this moment; one opened later is not reached
        // from here.
        for (TMpChildF* w : main.MapWindows())
            w->SetKrovKlad(scale);
    };
    // The DGN commands open their tools for the DGN drawing under edit.
    main.DgnDavka.Provadi = DgnDavkaProvadi;
    main.DgnDavka.AddMsl = DgnDavkaAddMsl;
    main.DgnDavka.CopySel = DgnDavkaCopySel;
    main.DgnDavka.Run = [&main](TGDSource& dgn, uint16_t cmd, int32_t katuze) {
        // The command gets null if the drawing is not a TGdsDgn. main is the parent for its
        // windows, and katuze goes back to the caller unchanged.
        DgnDavkaCmd(cmd, dynamic_cast<TGdsDgn*>(&dgn), katuze, &main);
        return katuze;
    };
    main.MarkUnbuiltCmds();
    // The decoder's progress stands in the caption; an empty text gives the caption back.
    HpglPorts().Caption = [&main, saved = std::make_shared<QString>()](const std::string& text) {
        // saved is null while the caption is the window's own. With the title "Tarvo", the text
        // "10 %" stores "Tarvo" and replaces the caption, "20 %" replaces it without storing
        // again, and "" puts "Tarvo" back and makes saved null. Without the isNull test the second
        // text would store "10 %" as the title. The shared pointer keeps one state for copies of
        // the handler.
        if (text.empty()) {
            if (!saved->isNull())
                main.setWindowTitle(std::exchange(*saved, QString()));
            return;
        }
        if (saved->isNull())
            *saved = main.windowTitle();
        main.setWindowTitle(QString::fromStdString(text));
    };
}

// Takes hooks back and frees the windows made in BindMainWindow. The rule is that a global pointer
// is cleared before the object behind it goes. The platform's services come near the end, because
// the steps before may still use them.
void TProgramBindings::Unbind() {
    VfkMapSheetPort() = {};
    Klad2880Zprava() = nullptr;
    SetEtrfKroFactory(nullptr);
    S42ToJtskHook() = nullptr;
    UnbindPrehledKU();
    GsezPort() = nullptr;
    ResultOutputPort() = {};
    // exchange hands the id over and leaves 0 behind, so a further run skips the receiver.
    if (F->CentrTool)
        MessageBus().Unregister(std::exchange(F->CentrTool, 0));
    if (F->CentrInfo)
        MessageBus().Unregister(std::exchange(F->CentrInfo, 0));
    // The plain pointer goes first, so the display core is not left with the address of a freed
    // window.
    Disp().InfObjWindow = nullptr;
    F->InfObj.reset();
    BlizObjPorts() = {};
    F->TotBod.reset();
    SetWebBrow08Factory(nullptr);
    SetKnCuCSVFactory(nullptr);
    WebLinkViewer() = nullptr;
    // Clears the context that points at LoadOle before the object is freed in the next line.
    PrintQtCtx().Reset();
    F->LoadOle.reset();
    OpenTable().Clear();
    ResetRgtPorts();
    ResetLumoraFns();
    // Drops SetKrovKlad too, which holds a reference to the main window.
    RasWinHost() = {};
    ZalozDirHook() = nullptr;
    EditRasWmsHook() = nullptr;
    EditWmTsMapHook() = nullptr;
    EditRasInfoHook() = nullptr;
    WmsPomCtx().Ports = {};
    ResetVfkPorts();
    VfkContext().Reset();
    // Stands before ResetWorkGdsPorts, so the writing still finds the work drawing's ports filled.
    UnbindGeomPlan(); // writes the plan's new boundary markings
    ResetWorkGdsPorts();
    ResetZaborOverlayPorts();
    EnLinkWindows() = {};
    EvidovanaVymeraHook() = nullptr;
    DbParc1LabelDialog() = nullptr;
    ResetFeatureFytPorts();
    SezUi() = {};
    SezClipboard().Unbind();
    SezObjHooks() = {};
    SezLstPorts() = {};
    SezNastHook() = nullptr;
    ResetAscToSez();
    SetCreateFsezLst(nullptr);
    ResetReposPorts();
    SetFontLibMessageProc({});
    SetFontInfoProc({});
    SetDxfLvlEditor({});
    SetTxtSezSetEditor({});
    SetCreateTxtSezLst({});
    // The caption handler goes with these ports, and with it the stored window title and the
    // reference to the main window.
    HpglPorts() = {};
    ShpImportPorts() = {};
    VfzeImportPorts() = {};
    EsriObjCtx().Reset();
    aep::SetAepReaderFactory({});
    DgnGdsHooks() = {};
    OpenDgnPorts() = {};
    ResetDgxHooks();
    // The display core would otherwise keep pointing at F->FontMetrics after F is gone.
    SetFontMetrics(nullptr);
    Disp().ShellStatusText = nullptr;
    Disp().RadiusOkoli = nullptr;
    UnbindSezElemWindow();
    UnbindSelFontWindow();
    Disp().MapWindowOf = nullptr;
    Disp().Protocol = nullptr;
    ShxZnxCtx().Protocol = nullptr;
    FreeProgressList();
    SortNotify() = {};
    SetStreamNotice({});
    SetTextMeasurer(nullptr);
    // The platform's pointer goes before the device it points to; these two lines must not change
    // places.
    platform::SetPrinter(nullptr);
    F->Printer.reset();
    platform::SetBitmapDeviceCaps(nullptr);
    platform::SetScreen(nullptr);
    platform::SetCancelHintHandler({});
    SetCursorResolver({});
    platform::SetBeepHandler({});
    platform::HttpCtx().Reset(); // the transfers under way end with the program
    // The notifier holds this, so it must not outlive the bindings. From here on a posted message
    // schedules no drain.
    MessageBus().SetPostNotifier({});
    UnbindShellLoop();
}

} // namespace tarvo
