#include "shell/app/OpenRows.h"

#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "formats/aep/ArcInPGds.h"
#include "formats/dxf/DxfGds.h"
#include "formats/gre/FytGds.h"
#include "formats/gre/GreGds.h"
#include "formats/hpgl/HpglGds.h"
#include "formats/rgt/KnGds.h"
#include "formats/rgt/RegvGds.h"
#include "formats/txx/GdsTxtSez.h"
#include "export/layer/ArcInfGds.h"
#include "foundation/DStream.h" // fmOpenReadWrite
#include "foundation/DSysUtil_Records.h" // RecordsCtx().DataLoadPar
#include "foundation/SIGLIB_Transf.h"    // TransformDRect
#include "platform/Path.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "pointlists/DGdsSez1.h"
#include "raster/DGdsRas.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTile_Geo.h" // ERasterTooLarge
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // ProgramEndRequested
#include "shell/ShellWindows.h"
#include "shell/OpenByExt.h"
#include "shell/app/DrawingImport.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

namespace {

constexpr uint32_t ModeReference = 64, ModeDgnEdit = 34, ModeListEdit = 66, ModeShpEdit = 18;
// The work drawing's open kinds of JVF, VFZE and GML files.
constexpr int32_t otImportJvf = 18, otImportVfze = 19, otImportGml = 20;
constexpr uint8_t ListNumberKind = 6;

template <class T> TGDSource* Adopt(TGDBroker& broker, std::unique_ptr<T> source) {
    return source ? broker.InsertComponent(std::move(source)) : nullptr;
}

// A work drawing opened quietly with the shared load parameters and no feature-set file.
TSourceCtor Drawing(bool flag, TSezTyp family, int32_t kindReadOnly, int32_t kindEdit) {
    return [=](TGDBroker& broker, const std::string& file, bool readOnly) {
        return Adopt(broker, TGdsPoly::CreateObj(&broker, file, {}, readOnly ? kindReadOnly : kindEdit, family, flag,
                                                 RecordsCtx().DataLoadPar, true));
    };
}

// A coordinate list as its own layer. A list that did not open leaves no empty layer behind: the list's
// own exception, or the refusal with the list's error code, goes to the opener.
TGDSource* CoordinateList(TGDBroker& broker, const std::string& file, bool readOnly,
                          uint8_t numberKind = ListNumberKind) {
    std::string locality;
    uint8_t rounding = 0;
    auto layer = TGdsSez0::CreateSez(&broker, file, readOnly ? ModeReference : ModeListEdit, locality, rounding,
                                     numberKind);
    if (!layer->XSezObj())
        throw platform::Exception(platform::Format("Seznam souřadnic nelze otevřít (chyba %d): %s", {layer->ErrorInfo(), file}));
    return Adopt(broker, std::move(layer));
}

// An image shown whole; one too large for memory is offered as a tiled raster beside it, converted
// line by line, and opened as that.
TGDSource* ImageLayer(TGDBroker& broker, const std::string& file, bool readOnly) {
    try {
        return Adopt(broker, CreateDS<TGdsRasX>(&broker, readOnly, "", file));
    } catch (const ERasterTooLarge& e) {
        const std::string tbm = platform::SideFileName(file, ".TBM");
        if (ShellDialogs().MessageDlg(nullptr, "Dotaz",
                                      std::string(e.what()) + "\rPřevést obrázek do rastru " +
                                          platform::ExtractFileName(tbm) + "?",
                                      TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
            return nullptr;
        std::string made;
        {
            TiledBitmap raster(nullptr, 4);
            raster.OpenFile(file, tbm, false);
            made = raster.GetFileName();
        }
        return Adopt(broker, CreateDS<TGdsRasR>(&broker, readOnly, "", made));
    }
}

} // namespace

void RegisterOpenRows(TOpenTable& table) {
    table.Register(".QYD", Drawing(true, ss_qyd, otReadOnly, otEdit));
    table.Register(".QYD2", Drawing(true, ss_qyd, otReadOnly, otReadOnly));
    table.Register(".QY15", Drawing(false, ss_qy15, otReadOnly, otReadOnly));
    for (const char* ext : {".QYO", ".QYO2", ".QYO5"})
        table.Register(ext, Drawing(true, ss_qyd, otReadOnly, otReadOnly));
    table.Register(".POG", [](TGDBroker& broker, const std::string& file, bool readOnly) {
        return readOnly ? Drawing(true, ss_qyd, otReadOnly, otReadOnly)(broker, file, true)
                        : Drawing(false, ss_qyd, otEditPog, otEditPog)(broker, file, false);
    });
    for (const char* ext : {".DGN", ".DGE", ".DGP", ".DMA", ".PCB", ".RDL", ".DKM", ".KMD"})
        table.Register(ext, [](TGDBroker& broker, const std::string& file, bool readOnly) {
            return Adopt(broker, TGdsDgn::CreateObj(&broker, file, readOnly ? ModeReference : ModeDgnEdit, 0));
        });
    for (const char* ext : {".XYZ", ".XYZ2", ".XY15"})
        table.Register(ext, [](TGDBroker& broker, const std::string& file, bool readOnly) {
            return CoordinateList(broker, file, readOnly);
        });
    // A .SEZ list keeps the number form of its file.
    table.Register(".SEZ", [](TGDBroker& broker, const std::string& file, bool readOnly) {
        return CoordinateList(broker, file, readOnly, 0);
    });
    // Coordinate files of other surveying programs (Geus, Groma) are always read-only.
    for (const char* ext : {".DAT", ".CRD"})
        table.Register(ext, [](TGDBroker& broker, const std::string& file, bool) {
            return CoordinateList(broker, file, true);
        });
    // GML and VFZE files are imported into a new work drawing beside them.
    table.Register(".GML", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, ImportNewDrawing(file, otImportGml, {}));
    });
    table.Register(".VFZE", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, ImportNewDrawing(file, otImportVfze, {}));
    });
    // Of XML files only the technical map's JVF files and their error reports: the table keys by the
    // last extension.
    table.Register(".XML", [](TGDBroker& broker, const std::string& file, bool) -> TGDSource* {
        const std::string name = platform::UpperCaseUtf8(platform::ExtractFileName(file));
        if (!name.ends_with(".JVF.XML") && name != "REPORT_CHYBY.XML")
            return nullptr;
        // Its points are numbered in 15 digits.
        return Adopt(broker, ImportNewDrawing(file, otImportJvf, {}, ss_qy15));
    });
    table.Register(".DXF", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TGdsDxf::CreateObj(&broker, ModeReference, file));
    });
    table.Register(".GRN", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TGreGds::CreateObj(&broker, file, ModeReference));
    });
    table.Register(".GMP", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TFytGds::CreateObj(&broker, file, ModeReference));
    });
    // Also every extension beginning ".0": the open table keys them as ".PLT".
    table.Register(".PLT", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, THpglGds::CreateObj(&broker, file));
    });
    table.Register(".AEP", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TArcInPGds::CreateObj(&broker, file, ModeReference));
    });
    // A shapefile: a reference layer, or opened for editing read and write, exclusive.
    table.Register(".SHP", [](TGDBroker& broker, const std::string& file, bool readOnly) {
        return Adopt(broker, TArcInfGds::CreateObj(&broker, readOnly ? ModeReference : ModeShpEdit, file));
    });
    table.Register(".RGT", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TRegvGds::CreateObj(&broker, file, ModeReference));
    });
    table.Register(".VRG", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TGDSKn::CreateObj(&broker, file, ModeReference));
    });
    table.Register(".TXX", [](TGDBroker& broker, const std::string& file, bool readOnly) {
        return Adopt(broker, TGdsTxtSez::CreateObj(&broker, file, readOnly ? 0 : fmOpenReadWrite));
    });
    for (const char* ext : {".TBM", ".SID"})
        table.Register(ext, [](TGDBroker& broker, const std::string& file, bool readOnly) {
            return Adopt(broker, CreateDS<TGdsRasR>(&broker, readOnly, "", file));
        });
    // A user WMS definition opens its server, or finds the layer already open for it.
    table.Register(".WMSI", [](TGDBroker& broker, const std::string& file, bool) -> TGDSource* {
        return OpenWmsiFile(broker, file);
    });
    for (const char* ext : {".JPG", ".JPEG", ".PNG", ".GIF", ".TIF", ".TIFF", ".CIT", ".BMP"})
        table.Register(ext, ImageLayer);
    // A land-take project opens its window, no layer.
    table.RegisterWindow(".PRJZ", [](const std::string& file) {
        if (auto* w = ShellWindows().Get<TProjZaborWindow>(TWinClass::TFProjZabor))
            w->ProjOpen(file);
    });
}

void BindSheetOpeners(const TOpenTable& table) {
    for (int32_t kind : {VykTbm, VykDgn, VykQyd})
        RgtPorts().Open[size_t(kind)] = [&table](TGDBroker& broker, const std::string& file) -> TGDSource* {
            const TSourceCtor* row = table.Find(OpenTableKey(platform::ExtractFileExt(file)));
            return row ? (*row)(broker, file, true) : nullptr;
        };
    RgtPorts().TbmExtent = [](const std::string& file) {
        TiledBitmap raster(nullptr, 4);
        raster.OpenFile(file, "", true);
        TDRect pixels{0, 0, double(raster.TbmWidth()), double(raster.TbmHeight())};
        return TransformDRect(raster.ToWorld(), pixels);
    };
}

std::optional<bool> AskSaveShp(const std::string& text) {
    TShellDialogs& dialogs = ShellDialogs();
    const bool endBefore = ProgramEndRequested();
    const TModalResult r = dialogs.MessageDlg(nullptr, "Dotaz", text, TMsgDlgType::mtInformation, mbYes | mbNo);
    // Nobody answers the dialogs of an end cut short, nor a box the program's end closed while it showed;
    // a box the user closed without a button declines.
    if (&dialogs == &EndingShellDialogs() || (!endBefore && ProgramEndRequested()))
        return std::nullopt;
    return r == mrYes;
}

void ShowShpMessage(const std::string& text) {
    ShellDialogs().ShowMessage(text);
}

} // namespace tarvo
