// The print composition: logical pages (map windows with a heading and a footing, page 0 the paper
// itself) and text fields placed on the paper in millimetres, the print object that owns them with the
// printer's page, the print window outlining the active page in the map, and the composition file
// (the last state and the user's saved prints share one format).
#pragma once

#include "foundation/JxDevInf.h"      // TDeviceParam1
#include "foundation/SIGLIB.h"        // TDPoint
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Types.h"           // TPoint

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace tarvo {

namespace platform {
class TBitmap;
class TPictureDevice;
class TStream;
} // namespace platform
class TEMemoryStream;
class TGDExport;
class TGDSpomEl;
class TGDView;
class TGdsVParam;
class TPrnWizObj;
class TFMapListy;

// What the print object needs of the wizard form that owns it.
class TPrnWizOwner {
public:
    virtual ~TPrnWizOwner() = default;
    // A progress caption.
    virtual void PrnCaption(const std::string& text) = 0;
    // A message box.
    virtual void PrnMessage(const std::string& text) = 0;
};

// The boxes a composition is painted on: the page editor's paper panel ("PanPap"), where the items are
// outlined and labelled for editing, and the print preview's box ("pbPreView"), where it looks as it prints;
// any other box gets only what both have in common.
enum class TPreviewBox : uint8_t { PaperPanel, PreviewBox, Other };

// Bits of TPrnPg_::FStat.
enum : uint32_t {
    psAllPage = 1,
    psFixSize = 2,
    psAlign = 16,
    psFrame = 32,
    psTransp = 64,
    psHeading = 256,
    psHeadIsTable = 512,
    psFooting = 1024,
    psFootIsTable = 2048,
    psTable = 4096,
    psMapl = 8192,
    psRam = 16384,
    psMFIsFill = 65536,
    psLoc = 131072,
};

constexpr uint16_t WizardSearchFlag = 8; // set in the search flag word while the wizard is open

constexpr int32_t PrnFileSignature = 8122;
constexpr int32_t PrnFileVersion = 1;
constexpr int32_t PrnHeadSize = 543;
constexpr int32_t PrnCommonSize = 44;  // the common part of an item record
constexpr int32_t PrnLogPgFixed = 130; // the fixed part of a logical page record

class TPrnPg_ {
public:
    // An item with its empty streams and pictures only, to be read into (the file reader's).
    struct TBare {};

    explicit TPrnPg_(TPrnWizObj* aOwn) : Own(aOwn) {}
    virtual ~TPrnPg_();
    TPrnPg_(const TPrnPg_&) = delete;
    TPrnPg_& operator=(const TPrnPg_&) = delete;

    // The item's record; these write and read its common part.
    virtual void SaveToStream(platform::TStream& s);
    virtual void LoadFromStream(platform::TStream& s);
    // A sized block: the length, then the bytes. Reading resizes m and fills it without moving its
    // position; a length outside the bytes left raises the read error.
    static void WriteSizedStream(TEMemoryStream& m, platform::TStream& s);
    static void ReadSizedStream(platform::TStream& s, TEMemoryStream& m);

    // Sets or clears exactly the bits.
    void SetStatBits(uint32_t bits, bool value);
    // The common part of a record read into another item.
    void TakeCommon(const TPrnPg_& From);
    bool IsAlign() const { return FStat & psAlign; }
    void SetIsAlign(bool v) { SetStatBits(psAlign, v); }
    bool IsFrame() const { return FStat & psFrame; }
    void SetIsFrame(bool v) { SetStatBits(psFrame, v); }
    bool IsTransp() const { return FStat & psTransp; }
    void SetIsTransp(bool v) { SetStatBits(psTransp, v); }
    bool IsTable() const { return FStat & psTable; }
    void SetIsTable(bool v) { SetStatBits(psTable, v); }

    uint32_t FStat = 0;
    TPrnWizObj* Own;              // not owned
    std::function<void()> OnGone; // called when the item goes (its content may be in an editor meanwhile)
    double XOfset = 0, YOfset = 0, XWidth = 0, YHeight = 0; // mm
    platform::TPoint Align;                                 // cell of the 3 x 3 grid
};

class TTextPg : public TPrnPg_ {
public:
    // Placed below and right of the fields before it (the owner's margins and available area).
    explicit TTextPg(TPrnWizObj* aOwn);
    TTextPg(TPrnWizObj* aOwn, TBare);
    ~TTextPg() override;
    // The stored fields of an item read from a file.
    void TakeStored(TTextPg& From);

    void SaveToStream(platform::TStream& s) override;
    void LoadFromStream(platform::TStream& s) override;

    std::unique_ptr<TEMemoryStream> TextStream;       // rich text, or a copy of an inserted picture
    std::unique_ptr<platform::TPictureDevice> MFtext; // rendered content, printer pixels
    uint8_t ofs = 0;                                  // inner margin, whole mm
};

class TLogPg : public TPrnPg_ {
public:
    // The creation steps: layers of the source view (the edited drawing left out), placement by the
    // number of pages before it, the view's rotation and flags, the print window's transform.
    explicit TLogPg(TPrnWizObj* aOwn);
    TLogPg(TPrnWizObj* aOwn, TBare);
    ~TLogPg() override;
    // The stored fields of a page read from a file.
    void TakeStored(TLogPg& From);

    void SaveToStream(platform::TStream& s) override;
    // Also clears MFIsFill.
    void LoadFromStream(platform::TStream& s) override;

    bool IsAllPage() const { return FStat & psAllPage; }
    // True places the page over the available area (nothing when the bit is set already).
    void SetIsAllPage(bool v);
    // The bit alone.
    void SetIsAllPage0(bool v) { SetStatBits(psAllPage, v); }
    bool IsFixSize() const { return FStat & psFixSize; }
    void SetIsFixSize(bool v) { SetStatBits(psFixSize, v); }
    bool IsHeading() const { return FStat & psHeading; }
    void SetIsHeading(bool v) { SetStatBits(psHeading, v); }
    bool HeadIsTable() const { return FStat & psHeadIsTable; }
    void SetHeadIsTable(bool v) { SetStatBits(psHeadIsTable, v); }
    bool IsFooting() const { return FStat & psFooting; }
    void SetIsFooting(bool v) { SetStatBits(psFooting, v); }
    bool FootIsTable() const { return FStat & psFootIsTable; }
    void SetFootIsTable(bool v) { SetStatBits(psFootIsTable, v); }
    bool IsMapl() const { return FStat & psMapl; }
    void SetIsMapl(bool v) { SetStatBits(psMapl, v); }
    bool IsRam() const { return FStat & psRam; }
    void SetIsRam(bool v) { SetStatBits(psRam, v); }
    bool MFIsFill() const { return FStat & psMFIsFill; }
    void SetMFIsFill(bool v) { SetStatBits(psMFIsFill, v); }
    bool IsLoc() const { return FStat & psLoc; }
    void SetIsLoc(bool v) { SetStatBits(psLoc, v); }

    // The map's height: the page less its heading and footing.
    double AvailH() const;
    // The page's window in the world about the centre, heightMM of the page high (its full width) at its
    // scale and rotation.
    T2DTransf Okno(double cx, double cy, double heightMM) const;
    void SetAvailH(double Value);
    // YOfset below the paper page's heading, inside the top margin.
    void PlaceBelowHeading();

    double HeadingHeight = 0, FootingHeight = 0;     // mm
    std::unique_ptr<TEMemoryStream> Zahlavi, Zapati; // rich-text heading and footing
    std::unique_ptr<platform::TPictureDevice> MFzah, MFzap;
    std::unique_ptr<platform::TPictureDevice> MF; // the map; none on the paper page
    std::vector<std::unique_ptr<TGdsVParam>> VParams;
    uint16_t VFlags = 0;
    TGDView* OrigGDV = nullptr; // not owned
    double VScale = 0;          // 1/M
    double VRotation = 0;       // radians
    T2DTransf SubView{};        // the page's map area in the world
    int32_t idx = 0;            // pages before it; 0 the paper page
};

class TPrnWizObj {
public:
    // The print target on the printer: raises the target's error without a usable printer. The print
    // window joins the global auxiliary source (when there is one).
    explicit TPrnWizObj(TPrnWizOwner* aOwnForm);
    // Restores the snap mode taken at the first activation, clears the wizard's search flag and takes
    // the print window out of the map.
    ~TPrnWizObj();
    TPrnWizObj(const TPrnWizObj&) = delete;
    TPrnWizObj& operator=(const TPrnWizObj&) = delete;

    // The composition file. Reading parses the whole stream first: a stream that is not a composition,
    // or ends early, raises "Soubor %s není uložený tisk" (Name) and the composition is kept.
    void SaveToStream(platform::TStream& s);
    void LoadFromStream(platform::TStream& s, const std::string& Name = {});
    // Whole files: written through the atomic writer; a file that cannot be read raises its error.
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

    // New items become the active ones; a failure shows "Chyba TLogPg.Create" / "Chyba TTextPg.Create",
    // leaves none active and appends nothing.
    TLogPg* CreateNewPage();
    TTextPg* CreateNewTxPage();
    void ClearLogPages();
    void ClearTextPages();

    const TDeviceParam1& OutPa() const { return FOutPa; }
    // The output page: the printer's margins raise the user's.
    void SetOutPa(const TDeviceParam1& Value);
    // The available area from the output page, less the paper page's heading and footing.
    void SetAvailSpace();
    double scale() const { return FScale; }
    void Setscale(double Value);
    int32_t ActPgNum() const { return FActPgNum; }
    void SetActPgNum(int32_t n) { FActPgNum = n; }

    // Of the paper page; the flags read false while no page exists.
    bool IsHeading() const;
    bool IsFooting() const;
    double HeadingHeight() const;
    double FootingHeight() const;

    // The print window and the active page's SubView from the active page (not redrawn).
    void CalculateR1();
    // CalculateR1 between erasing and drawing the window, unless the paper page is active.
    void PrnWinRepaint();
    // A map-sheet page follows the frame page after it.
    void TestIsmapl();
    // The new scale 1 : M of the active page; RepaintPanel repaints the paper panel, when given.
    void ZmenaMeritka(int32_t M, const std::function<void()>& RepaintPanel = {});
    // The pages take the source view's flags again and are rendered anew.
    void SetMalujTecky(bool Value);
    // The source view; once it has left the map's broker (its map window closed) the map's active view
    // takes its place, or none.
    TGDView* SourceView();

    // A new empty picture of the output page.
    std::unique_ptr<platform::TPictureDevice> NewPicture() const;
    // The page's map area rendered into its MF by a print view on GDPrinter (kept in PrintGDVA meanwhile)
    // in the source view's broker, with the page's layers, scale and rotation and its window's centre in
    // the middle: its vectors (the rasters print as bands, DrawBand). Nothing for no page, the paper page or
    // no source view; a page without layers keeps its picture. An empty picture leaves MFIsFill clear and
    // gives "Velikost stripu: %0.3f MByte" (the strip the rendering needed) for the caller to report; else "".
    [[nodiscard]] std::string DrawMF(TLogPg* page);
    // The page's rasters as the bitmap they drew into (the page's map area in the target's pixels, white
    // where no raster drew), so that the band's pixels stay pixels; none when no raster drew into it (a
    // band with nothing to draw is not told). A map area without pixels gives DrawMF's "Velikost stripu"
    // text; else "".
    [[nodiscard]] std::string DrawBand(TLogPg& page, std::unique_ptr<platform::TBitmap>& Band);
    // One band of a map page's rasters: Pos mm down the map area (below a heading), its rows on the page
    // from the map area's top in the target's pixels (from the pixel edges, so that bands meet), its height
    // in mm and the page's window moved to the band's middle.
    struct TRasterBand {
        double Pos;
        int32_t Top, Rows;
        double Height;
        T2DTransf Window;
    };
    // The bands, each no higher than the target's strip, down the page's map area at pxY pixels a mm.
    std::vector<TRasterBand> RasterBandsOf(const TLogPg& page, double pxY) const;
    // The whole composition as one print job "Kartol" on GDPrinter's printer: the output page on one sheet,
    // or (FractPrint) RowA4 × ColA4 sheets of the printer's page overlapping by Overlap, in row order. On
    // each sheet the map pages, then the paper page over them, then the text fields. False when the printer
    // gives no job (nothing is printed). The job is handed on also after a failure, which passes on; the
    // owner's caption says "Předání tisku do tiskové fronty", then "Tisk dokončen". A job the printer
    // cannot take raises "Tisk se nezdařil".
    bool TiskVseho();
    // The composition on the box at the zoom (the screen's pixels per millimetre × zoom): the map pages, the
    // paper page over them, the text fields. The preview box shows the pictures (a map picture not current
    // is rendered first) and darkens under a transparent field, which needs a painter on an image. Gives the
    // first map picture's failure (see DrawMF), for the box to report once its paint is over; else "".
    [[nodiscard]] std::string DrawPreView(QPainter& p, TPreviewBox box, double zoom);

    int32_t FActPgNum = 0;
    TDeviceParam1 FOutPa{};
    double FScale = 0.5;
    TPrnWizOwner* OwnForm = nullptr; // not owned
    int32_t FVScale = 1000;
    TLogPg* actLogPg = nullptr;
    TTextPg* actTextPg = nullptr;
    double PanPapScale = 0;
    TDeviceParam1 PrnPa{};
    TDeviceParam1 RasPa{}; // carried in the file only
    std::unique_ptr<TGDExport> GDPrinter;
    TGDView* PrintGDVA = nullptr;
    // The bound view a rendering made the map's active one (its announcement is the wizard's own, not the user's)
    const TGDView* RenderActivated = nullptr;
    uint8_t Prn_Ori = 0; // 0 portrait, 1 landscape
    TDPoint oxy;
    int16_t OldCur = 0;
    int32_t OldErrorMode = 0; // no system error mode here: kept 0
    uint16_t OldHledPar = 0;
    bool Start = true;
    bool IsBlackAndWhite = false;
    bool Dragging = false;
    platform::TPoint Mpos, Mpos0;
    int32_t actPg = 0;
    bool ZmenaGDVAEnabled = false;
    bool NastavOkno = false;
    bool Jedu = false;
    bool FractPrint = false;
    int32_t CurT = 0;
    int32_t ColA4 = 0, RowA4 = 0;
    int32_t Overlap = 0; // mm
    double PrnHeight = 0, PrnWidth = 0, PrnFHeight = 0, PrnFWidth = 0;
    double MinPgLeftHW = 0, MinPgTopHW = 0;
    double MinPgLeftU = 0, MinPgTopU = 0;
    double MinPgLeft = 0, MinPgTop = 0;
    double AvailHeight = 0, AvailWidth = 0;
    std::vector<std::unique_ptr<TLogPg>> PagesList;
    std::vector<std::unique_ptr<TTextPg>> TextsList;
    TGDSpomEl* PrnWin = nullptr; // in the global auxiliary source, which owns it
    TGDView* spGDVA = nullptr;   // the source view, not owned
    double spRot = 0;
    TFMapListy* MaplX = nullptr; // the wizard's map-sheet dialog
    int32_t ReservedCount = 0;   // the head's counter, carried

private:
    // The paper page; none before the first page.
    TLogPg* Paper() const { return PagesList.empty() ? nullptr : PagesList.front().get(); }
    // DrawMF's print view set up for the page and the print state: Draw(view, w, h, mm) renders with it
    // the map area of w × h target pixels, mm high. Draw is not called for a page without a picture, no
    // source view or target, or no layers.
    void WithPrintView(TLogPg& page, uint16_t printState,
                       const std::function<void(TGDView& view, int32_t w, int32_t h, double mm)>& Draw);
    // "Velikost stripu: %0.3f MByte": what a map area of w × h target pixels needs.
    std::string StripSize(int32_t w, int32_t h) const;
};

} // namespace tarvo
