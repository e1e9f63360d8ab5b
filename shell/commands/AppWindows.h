// The application's windows by class: every window class that a command, the shell or the work drawing
// asks for, and the registry's port that makes the application's one window of a class. What a window
// is asked beyond showing and hiding are small ports of its own, found on the window by its callers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tarvo {

// X(class) for every window class, in name order.
// clang-format off
#define TARVO_WINDOW_CLASSES(X) \
    X(TDulpDkmObj)      /* the duplicity processor of the cadastral map */ \
    X(TFAbout) \
    X(TFActRas) \
    X(TFAsctoSez)       /* the coordinate-file import */ \
    X(TFBonityGP)       /* "Bonity GP" */ \
    X(TFCentrInfo) \
    X(TFColEditPen) \
    X(TFColHilitePen) \
    X(TFDatZdroje)      /* "Datové zdroje" */ \
    X(TFDbToDGN)        /* "Export bodové databáze do DGN" */ \
    X(TFDeleniPloch) \
    X(TFDuplParCis) \
    X(TFEditLine) \
    X(TFEditLyx) \
    X(TFEditPcb) \
    X(TFEditPvb) \
    X(TFEditmerOmer) \
    X(TFExpLyxDXF)      /* "Export AutoCAD DXF" */ \
    X(TFExpLyxAreal)    /* the export of areals */ \
    X(TFExpLyxObr)      /* the export to OBR drawings */ \
    X(TFExpVfkBonity) \
    X(TFExpVfkPozem) \
    X(TFFenceEX)        /* "Ohrada s otvory", the fence inputs */ \
    X(TFGpHdr)          /* "Nastavení pro GP a ZPMZ" */ \
    X(TFGps) \
    X(TFGreTxt1)        /* "Texty" of GRE drawings */ \
    X(TFHledAdr)        /* the address search */ \
    X(TFHraCentr) \
    X(TFInfObj) \
    X(TFJpuData)        /* "JPU", the land-consolidation data */ \
    X(TFKlad2880)       /* the 1:2880 sheet window */ \
    X(TFKmdNaZme) \
    X(TFKmdPrZme) \
    X(TFKn)             /* the cadastral database window */ \
    X(TFKoleckoMysi)    /* mouse-wheel settings */ \
    X(TFKrizTopo)       /* land-register parcels over cadastre parcels without a title deed */ \
    X(TFKrovKlad) \
    X(TFLoadTxtSez)     /* the text point-list reader */ \
    X(TFLpisPC) \
    X(TFLstLyxEl) \
    X(TFLyxCastiGP) \
    X(TFLyxFeaTx)       /* the text-feature chooser */ \
    X(TFLyxFeaZb) \
    X(TFLyxFeat) \
    X(TFLyxHledNvfID)   /* "Hledání dle NVF ID" */ \
    X(TFLyxPlo1) \
    X(TFLyxUzly)        /* "Uzly kresby" */ \
    X(TFMalJTSK)        /* the S-JTSK sheet window */ \
    X(TFMenuFastFn) \
    X(TFMenuTxt) \
    X(TFMerLenAr)       /* the length-and-area list */ \
    X(TFMerToBodVFK) \
    X(TFMovEl1) \
    X(TFNahrBlizke) \
    X(TFNaznacMer) \
    X(TFNyspaComp) \
    X(TFParC_KU)        /* "Záměna  KATUZE  parcelních čísel " */ \
    X(TFParLine) \
    X(TFParalely) \
    X(TFPlochy1) \
    X(TFPogDgn)         /* the DGN export of graphic notes */ \
    X(TFPorovQYD)       /* "Porovnání výkresů" */ \
    X(TFPorovQYDVfk) \
    X(TFPosBod) \
    X(TFPozUprXls)      /* the land-consolidation documents */ \
    X(TFPrehledKU)      /* the cadastral-area overview */ \
    X(TFPrehledLV) \
    X(TFProjZabor)      /* "Projekt zábor", the land-take project */ \
    X(TFProtoGps)       /* "Protokol o měření plochy" */ \
    X(TFQydAnal) \
    X(TFPogZnb)         /* "Značky", the symbol picker */ \
    X(TFQydAtlDMT)      /* "QYD -> Atlas" */ \
    X(TFQydBodyRes) \
    X(TFQydDgn)         /* "QYD -> DGN" */ \
    X(TFQydDgnZeqB)     /* "QYD -> DGN bremeno Zeq" */ \
    X(TFQydDikat)       /* "QYD -> DIKAT" */ \
    X(TFQydHesla)       /* "Hesla", the drawing's passwords */ \
    X(TFQydOrtogon) \
    X(TFQydTestSez) \
    X(TFQydTestSezMdb) \
    X(TFQyoObjSel)      /* "Výběr parcel" */ \
    X(TFRedukce)        /* scale reduction of the map projection */ \
    X(TFRotacePopisu) \
    X(TFSelFastFn) \
    X(TFSelLyxFeat)     /* "QYD Feat DKM", the feature chooser by kind */ \
    X(TFSelParCisEx) \
    X(TFSetMonitor) \
    X(TFSetPrn)         /* "Průvodce tiskem" */ \
    X(TFSpravceZakazek) /* the job manager */ \
    X(TFShpExportXYZ) \
    X(TFTestKN1) \
    X(TFTestPacCisel) \
    X(TFTestSpR_Tr)     /* "Test spojnic" */ \
    X(TFTiskSoubor)     /* text-file printing */ \
    X(TFTrData)         /* temporary transformation */ \
    X(TFTrObrKMD) \
    X(TFTvorGP1) \
    X(TFTvorPCB) \
    X(TFTvorPVB) \
    X(TFUpravPlo) \
    X(TFUserFind)       /* "Hledání" */ \
    X(TFUserHeslo)      /* "Zadání uživatele a hesla" */ \
    X(TFUserSel)        /* "Výběr objektů" */ \
    X(TFViewScale)      /* "Měřítko okna" */ \
    X(TFVlOmRetez) \
    X(TFVlozAsoc) \
    X(TFVlozCent) \
    X(TFVlozDim) \
    X(TFVlozFill) \
    X(TFVlozIdOpu) \
    X(TFVlozKruh) \
    X(TFVlozLine) \
    X(TFVlozOmer) \
    X(TFVlozPlot) \
    X(TFVlozShape) \
    X(TFVlozSraf) \
    X(TFVlozTxt1) \
    X(TFVlozXY)         /* "Vložte souřadnice bodu" */ \
    X(TFVlozZnb1) \
    X(TFVybParCis)      /* "Výběr centroidů", one per drawing */ \
    X(TFVytPrv1)        /* "Vytyčovací prvky" */ \
    X(TFWmsCuzk)        /* map sheets of the cadastral office's WMS */ \
    X(TFWmsInfo) \
    X(TFWmsManager) \
    X(TFWmsProxy) \
    X(TFWmsVyrez)       /* a cut-out of the cadastral office's WMS */ \
    X(TFXY_ClipFormat) \
    X(TFXlsDbf)         /* the XLS-to-DBF converter of the land consolidation */ \
    X(TFZmenZaokr)      /* "Změna zaokrouhlování" */ \
    X(TFZnToLine)       /* "Značka do spojnic" */ \
    X(TLpisWork)        /* the shell's LPIS work object */ \
    X(TMpChild3dF)      /* the 3D map window */
// clang-format on

enum class TWinClass : uint16_t {
    None,
#define TARVO_WIN_ENUM(c) c,
    TARVO_WINDOW_CLASSES(TARVO_WIN_ENUM)
#undef TARVO_WIN_ENUM
};

// The window class's name as the command table writes it; empty for None.
constexpr std::string_view WinClassName(TWinClass c) {
    constexpr std::string_view names[] = {
        "",
#define TARVO_WIN_NAME(c) #c,
        TARVO_WINDOW_CLASSES(TARVO_WIN_NAME)
#undef TARVO_WIN_NAME
    };
    const auto i = static_cast<size_t>(c);
    return i < std::size(names) ? names[i] : std::string_view();
}

// A window of the registry: the application's one window of its class.
class TAppWindow {
public:
    virtual ~TAppWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Showing() const = 0;
    // As the window's close request; a window that is kept hides.
    virtual void Close() { Hide(); }
};

// The registry as the libraries below the shell see it.
class TAppWindows {
public:
    virtual ~TAppWindows() = default;
    // The application's one window of the class: the existing one, or (create) a new one; none when
    // there is none and none can be made.
    virtual TAppWindow* AppWindow(TWinClass c, bool create) = 0;
    // A window of the class that the caller owns (one per drawing); none when none can be made.
    virtual std::unique_ptr<TAppWindow> NewWindow(TWinClass c) = 0;
    // Frees the application's window of the class when it exists.
    virtual void FreeWindow(TWinClass) {}
};

} // namespace tarvo
