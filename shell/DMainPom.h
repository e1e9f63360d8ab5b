// The global helper: the state every subsystem shares while the program runs (the broker, the drawing
// under edit, the running command and its record, the nested input function, snapping), and the
// status-line, protocol and dialog services.
#pragma once

#include "display/DGBroker_Blizke.h"   // TBlizObj, THledRec
#include "foundation/DLibType.h"       // TKrStat
#include "foundation/DSysUtil_Records.h" // TIndyProxyRec
#include "foundation/DSysUtil_Types.h" // TVariant
#include "foundation/SIGLIB.h"         // TDPoint, TDRect
#include "platform/Controls.h"         // TCursor
#include "platform/Messages.h"         // TReceiverId
#include "shell/ShellDialogs.h"
#include "workdrawing/MainPomPort.h" // TMainPomPort, TCmdDataRec

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarvo::platform {
struct TPrinterChoice;
}

namespace tarvo {

namespace platform {
class TBitmap;
class TDataSet;
} // namespace platform

class TCmdAction;
class TCuzkTestVlakno0;
class TEtrfKro2000;
class TGDBroker;
class TGDSource;
class TGDSpom;
class TGDView;
class TGdsComplexElem;
class TGdsPoly;
struct T2DTransf;
struct TEntita;
struct TEventRec;
using THandleMessage = std::function<void(TEventRec& T)>;

// The active direction of line input; the line tools read it.
struct TFixSmerStav {
    uint16_t Mode = 0;              // 0 none, 1 along a picked element, 2 perpendicular to it
    uint32_t Flags = 0;             // Fix* bits
    double Smer = 0;                // the fixed direction, radians in 0..2π
    std::array<double, 4> Hlavni{}; // it and it plus π/2, π, 3π/2, each normalised, ascending
    TDPoint Bod1, Bod2;             // the point picked on the element, one 100 m along it
    double SmerSipky = 0;           // the direction the arrow mark shows
};
constexpr uint32_t FixPicked = 0x1;        // the element is picked; the confirming press is awaited
constexpr uint32_t FixPickStarted = 0x100; // picking the element has started
constexpr uint32_t FixPickEnded = 0x200;   // it has ended (1378 follows)
constexpr uint32_t FixSetBySmer = 0x400;   // SetFix_Smer set a direction
constexpr uint32_t FixSmerChanged = 0x800; // it differs from the broker's previous one
constexpr uint32_t FixInputStarted = 0x10000, FixInputEnded = 0x20000;
constexpr uint32_t FixInputDone = 0x80440000; // ended with a direction and a length

// The allowed map commands of the inputs.
inline constexpr TKrStat KrCancel = TKrStat::FromBits(1);         // cancel only
inline constexpr TKrStat KrCancelRestart = TKrStat::FromBits(17); // cancel, restart
inline constexpr TKrStat KrCancelBlock = TKrStat::FromBits(33);   // cancel, editing blocked

// What a nested input function saved of the command state.
struct TOldFnStatRec {
    platform::TCursor oCur = 0;
    std::string oHint;
    uint16_t HledPar = 0;
    uint16_t HledTypN = 0;
    uint16_t HledDyna = 0;
    uint16_t DynSnap = 0;
    TKrStat KrStat;
    bool SnapEdi = false;
    bool Digitalizace = false;
    TCmdDataRec aC;
};

// The printer set-up of the print layer, kept beside the settings file as INI text.
struct TPrinterSetup {
    std::string PrinterName; // "" the default printer
    int32_t Copies = 1;
    bool Landscape = false;
    std::string PaperSize; // Qt's page-size key, "" the printer's default
};
platform::TPrinterChoice PrinterChoice(const TPrinterSetup& s);

// A file to open: the open kind and the name (at most 255 code points).
struct TOpenListRec {
    uint8_t Kind = 0;
    std::string Name;
};

// The fence operations of the command table's fence commands; the fence module binds them.
struct TFenceOps {
    std::function<void()> ClearFence;
    std::function<void()> ZadejRectFence;
    std::function<void()> ZadejPolyFence;
    std::function<void()> ZadejPolyFenceG;
    std::function<void()> NajednaOhradu;
    std::function<void()> NactiOhradu;
    std::function<void(const std::string& FileName)> UlozOhradu; // "" asks for the name
    std::function<void()> UlozOhraduISKN;
};

// The site options read from the options file beside the program.
struct TSiteOptions {
    bool AboutInHtml = false;
    bool AboutMaxim = false;
    bool LongPopup = false;
    int32_t AboutDelay = 0;
    std::string MessageHost; // the vendor's message page; empty: none is asked
};
// "AboutInHtml" and "AboutMaxim" are true when present and not "0", "AboutDelay" an integer else 2200,
// "LongPopup" only for "1", "MessageHost" as it stands. Without the file everything stays false, 0 and
// empty.
TSiteOptions ReadSiteOptions(const std::string& fileName);

// The height factor of the statement grids' rows the program starts with.
inline constexpr double DefaultVyskaBunkyKoef = 1.07;

// The helper is the work drawing's view of the shell (TMainPomPort: Cmd, aC, wQyd, xQyd, wSezObj).
struct TDSezMsg;

class TMainPom : public TMainPomPort {
public:
    // Creation in its fixed order (see DMainPom.cpp); the command table exists already when there is one.
    TMainPom();
    ~TMainPom() override;
    TMainPom(const TMainPom&) = delete;
    TMainPom& operator=(const TMainPom&) = delete;

    // The helper's receiver on the message bus.
    platform::TReceiverId Receiver() const override { return FReceiver; }

    std::unique_ptr<TGDBroker> GDB;
    TGdsPoly* FAGds = nullptr;
    TGDSpom* PomEdit = nullptr;                       // the auxiliary drawing source, owned by the broker
    std::unique_ptr<TGdsComplexElem> GlobComplexElem; // the fence
    std::vector<TOpenListRec> OpenList;
    std::vector<std::string> SoubList;
    std::string JmSoubList;
    std::vector<TGDSource*> QYOList;

    TOldFnStatRec FOldFnStat;
    uint16_t DynSnap = 32769; // 32769: no temporary snap change pending
    TDRect RZoom;
    double ActSmer = 0;
    double ActDel = 0;
    TDPoint GlobXY;
    const platform::TBitmap* BmpSip = nullptr; // the display core's "SIPKAV"
    std::unique_ptr<platform::TBitmap> BmpGps;
    int32_t PocTbm = 0;
    int32_t PocTbmPos = 0;
    int32_t PocDbfInfo = 0;
    int32_t DesMerD = 2;
    int32_t FTypPisSour = 1;
    std::string FTypPisSourName = "JTSK";
    int32_t IRadiusOkoli = 0;
    double VyskaBunkyKoef = DefaultVyskaBunkyKoef;
    bool Koncim = false;
    bool CloseMain = false;
    bool Jede_smd = false;
    // Whether a land take is being processed is the element store's flag (ReposPorts), which reads it.
    bool AutoExpoVFKtoQYD = false;
    bool LongPopup = false;
    bool AboutMaxim = false;
    bool AboutInHtml = false;
    int32_t AboutDelay = 0;
    std::string MessageHost;
    std::string ShutupKec = "Konec programu ?";
    std::string DataPath;
    std::string LastFence;
    std::string ReOpenName;
    // The point a list window offers for dragging into a point-number field; its index -1 when none.
    TDSezMsg& DragBod() { return *FDragBod; }
    std::string MessageId;
    std::string VersionId;
    std::string Version;
    std::string WSDPUcet;
    std::string WSDPHeslo;      // in memory only; the settings keep it in the per-user secret store
    std::string WSDPRelayUrl;   // "https://host" of the de-pseudonymisation relay; "" when not set
    bool TestovaciData = false; // a developer's switch: the VFK import scrambles the owners of test files
    std::string PrnBuf;
    int32_t Prn_Start = 0;
    std::string PrnName; // the file the protocol was saved to last
    TIndyProxyRec FIndyProxy;
    TPrinterSetup PrinterSetup;
    // Defaults that the technical-map import gives the features it adds.
    TVariant defPresnost, defPresVyska, defLevel, defIcs, defIdVlastnika, defIdProvZak, defIdSpravce,
        defIdProv, defIdExterni, defNeuplnaData, defEvCislo, defPopis;
    // The main window owns the helper from message 1024 on.
    bool OwnedByMainWindow = false;

    // Protocol callbacks, bound by the main window's protocol pane.
    std::function<void(bool crlf, const std::string& text)> DoAddPrn;
    std::function<void(int32_t index, const std::string& text)> DoPrnAddToLine;
    std::function<void(const std::string& title)> DoPrnStart;
    std::function<void()> DoPrnPost, DoPrnEnd, DoPrnCancel, DoPrnLastDel, DoPrnEditDisable, DoPrnEditEnable,
        DoPrnBeginUpdate, DoPrnEndUpdate;
    TFenceOps Fence;
    bool FixAutoSmer = false; // the automatic direction lock of line input (SetFixAutoSmer)
    // Replaces the feature set of the drawing under edit from a project drawing (message 1275).
    std::function<void(TGdsPoly& Qyd, const std::string& ProjectName)> ChangeQydFeaFromProj;
    // The helper's share of the view commands (1271).
    std::function<void(uint16_t ViewCmd)> OnViewCmd;
    // The magnifier (DMainPom_Lupa.cpp): on makes it for the active view, else the first map view
    // (MapView, bound by the main window), unless one exists; off frees it. fnLupa1 is checked
    // while one exists, and the main window hears of it (1173).
    void SetLupa(bool on);
    bool LupaShowing() const override;
    // The point goes to the display's pointer target that the magnifier's views read (1262).
    void SetLupaPoint(const TDPoint& p) override;
    platform::TReceiverId LupaReceiver() const override;
    // The view of the n-th map window in creation order (0 the first); none beyond the last.
    std::function<TGDView*(size_t n)> MapView;

    // Status line and protocol
    void PisStatus(const std::string& text) override;
    void SetMujHint(const std::string& text) { PisStatus(text); }
    const std::string& MujHint() const { return FMujHint; }
    void TmpStatus(const std::string& text) override;
    // crlf not 0 ends the protocol line.
    void AddPrn(int32_t crlf, const std::string& text) override;
    void AddToPrnLine(int32_t index, const std::string& text);
    void PrnStart(const std::string& title);
    void PrnPost();
    void PrnEnd();
    void PrnCancel();
    void PrnLastDel();
    void PrnEditDisable();
    void PrnEditEnable();
    void PrnBeginUpdate() override;
    void PrnEndUpdate() override;

    void Set_Cursor(platform::TCursor cursor) override;
    void ToFront();
    TModalResult mujDialog(QWidget* owner, const std::string& title, TMsgDlgButtons buttons, TMsgDlgType type,
                           const std::string& message);
    // The printer set-up dialog; a confirmed choice is kept beside the settings file and handed to
    // PrinterSetupChanged.
    void PrinterSetupDialog();
    // Bound by the program: applies PrinterSetup to its printer.
    std::function<void()> PrinterSetupChanged;
    // A map window's "Lomové body" changed: the open print wizard's pages take the view's flags again.
    void SetMalujTecky(bool value);

    // Nested input: installing saves the command state, removing (none) restores it; the main window
    // calls it with each map event before the running command, which gets the event only on true. Any
    // change ends a running area pick, so FAGds names a drawing only while its pick is the input.
    void SetVnorena_Fn(TVnorenaFn fn) override;
    bool HasVnorena_Fn() const override { return static_cast<bool>(FVnorena_Fn); }
    void GdsFreed(TGdsPoly& q) override;
    // The nested input running now by its number, a new one for each installed; 0 for none. A window tells by
    // it whether its own input still runs.
    uint32_t Vnorena_Cislo() const { return FVnorena_Fn ? FVnorenaCislo : 0; }
    bool CallVnorena_Fn(TEventRec& e);
    bool Can_Close();

    int32_t PocetGrOken() const { return FPocetGrOken; }
    void SetPocetGrOken(int32_t value);
    bool Digitalizace() const override { return FDigitalizace; }
    void SetDigitalizace(bool value) override;
    bool JeQYDMain() const { return FJeQYDMain; }
    void SetJeQYDMain(bool value);
    // The drawing under edit, opened, replaced or gone (nullptr): the main drawing is a work drawing exactly
    // while one is under edit. The digitizing mode stays as the user has it; JeQYDMain's setter chooses it
    // once, at start-up.
    void SetwQyd(TGdsPoly* drawing) override;
    const TIndyProxyRec& IndyProxy() const { return FIndyProxy; }
    void SetProxyRec(const TIndyProxyRec& value);

    // The map-key filter: posts the keys of map commands to the main window (1163); a consumed key
    // comes back 0.
    void TestKeyDown(uint16_t& key, platform::TShiftState shift);
    // The Ctrl key released alone posts 1166 to the main window.
    void TestKeyUp(uint16_t key, platform::TShiftState shift);
    // A wheel turn over the active view's form becomes a wheel event of that view.
    void TestMouseWheel(platform::TShiftState shift, int32_t delta, platform::TPoint screenPos);
    // Displayed coordinates by FTypPisSour: 1 (and unknown systems) unchanged, 6 "JEDU" X := -Y, Y := X;
    // 2 to 5 through ConvertSystem. The height passes unchanged. ScreenToWorld is the reverse.
    void WorldToScreen(const TDPoint& in, TDPoint& out, double& outH, double inH) const;
    void ScreenToWorld(const TDPoint& in, TDPoint& out, double& outH, double inH) const;
    // The transformations' conversion of systems 2 ("S42- XY"), 3 ("S42-BL"), 4 ("WGS") and 5 ("UTM"),
    // toScreen from the working system; unbound those systems are not offered.
    std::function<TDPoint(int32_t system, const TDPoint& p, bool toScreen)> ConvertSystem;
    bool SystemAvailable(int32_t system) const;
    // The ETRS89 converter in use: on first use the program-wide one, taken unowned; none while the
    // transformations register none, and then the conversions answer false and leave their outputs.
    TEtrfKro2000* GetVgsKrov0();
    bool ETRF_Krov(double& Y, double& X, bool radians, double& outH, double h, double L, double B);
    bool ETRF_Krov05(double& Y, double& X, bool radians, double& outH, double h, double L, double B);
    bool Krov_ETRF(double& B, double& L, bool radians, double h, double X, double Y, double& outH);
    TEtrfKro2000* VgsKrov0() const { return FVgsKrov0; }
    // Replaces the converter in use, freeing an owned one: the program-wide one (or none) is never owned,
    // any other is passed in owned.
    void SetVgsKrov0(TEtrfKro2000* shared);
    void SetVgsKrov0(std::unique_ptr<TEtrfKro2000> owned);

    // The test of the connection to the cadastral office's web viewing and its WMS (DMainPom_Web.cpp),
    // run on the calling thread; CuzkTest is set while it runs.
    void TestInternetCUZK();
    // The parcel-list window of the web viewing given the drawing under edit; false without the window.
    bool InitKnCuCSV();
    TCuzkTestVlakno0* CuzkTest = nullptr;

    // Snap modes: the previous mode is returned.
    uint16_t SetSnap1(TCmdAction* action);
    uint16_t SetSnap(uint16_t mode) override;
    uint16_t SetSnap_tmp(TCmdAction* action);

    // Modal map input (DMainPom_Input.cpp). Each returns only when the user has finished or
    // cancelled; false when refused (redraw blocked or running, no free status level), cancelled or
    // abandoned.
    // One raw point, without snapping.
    bool ZadejBodOkna(platform::TCursor cursor, const std::string& hint, TDPoint& p);
    // One snapped point, marked on screen.
    bool XY_DoSchranky(TDPoint& p);
    // The point the last search snapped to (its first candidate), else jinak.
    static TDPoint NalezenyBod(const TDPoint& jinak);
    // A rectangle by two clicks or a drag, into RZoom.
    bool ZadejRectV();
    // Pans the active view by an arrow drawn from its centre.
    void ZadejPanSip();
    // A wait with the caller's handler, which sets status 5 (done, RZoom from the rubber band) or 0.
    bool CekejNeco(THandleMessage handler);
    // A start and an end point (the start given when firstGiven); p gets the length (X) and the
    // direction (Y), also ActDel and ActSmer.
    bool ZadejSmDel(TDPoint& p, bool firstGiven);
    // ZadejSmDel without a first point; a second call while one runs cancels it.
    bool GetSmer2DP();
    // Picks two objects and confirms their intersection; the snap mode previousMode comes back.
    void Intersection(uint16_t previousMode);
    // Centres the active view on typed coordinates.
    void StredOknaYX();
    // The event handler of the distance measuring.
    void MerDel(TEventRec& e);
    // Picking a point inside an area of the drawing; false (with a beep) without a usable area object.
    bool Start_TopoArea(TGdsPoly& q, TVnorenaFn fn);
    void Stop_TopoArea();
    TEntita* ppu = nullptr;       // the rubber band of the running input
    std::vector<TDPoint> MerBody; // the vertices of the distance measuring
    // The two objects and their snap details of the intersection input.
    std::array<TBlizObj, 2> FirstObj{};
    std::array<THledRec, 2> FirstHle{};

    // The active direction of line input (DMainPom_FixSmer.cpp).
    TFixSmerStav FixSmerStav;
    void SetFix_Smer(double d) override;
    void StartStoc(TGDSource* src);
    void StopStoc(TGDSource* src);
    // The event handler of picking the active direction from an element of src.
    bool GetFixSmer(TEventRec& e, TGDSource* src) override;
    bool ZadavaSmer() const override {
        return (FixSmerStav.Flags & FixInputStarted) && !(FixSmerStav.Flags & FixInputEnded);
    }
    bool VybiraSmer() const override { return FixSmerStav.Mode != 0; }
    // The current coordinate list's point group.
    std::string PisCisBod() const override;
    TJvfDefaults JvfDefaults() const override {
        return {defPresnost,  defPresVyska, defLevel,     defIcs,         defIdVlastnika, defIdProvZak,
                defIdSpravce, defIdProv,    defIdExterni, defNeuplnaData, defEvCislo,     defPopis};
    }
    std::string ProgramVersion() const override { return Version; }
    // The fence element while it has vertices; ClearFence (DMainPom_Fence.h) deletes it.
    TGdsComplexElem* GlobFence() override;
    void DeleteFence() override;
    void SetFixAutoSmer(bool on) override;
    bool FixAutoSmerOn() const override { return FixAutoSmer; }
    uint32_t FixSmerStavFlags() const override { return FixSmerStav.Flags; }
    void ClearFixSmerFlags(uint32_t bits) override { FixSmerStav.Flags &= ~bits; }
    // The active-direction commands (1264) and the one-key fix toggles (1282).
    void FixSmerCmd(uint16_t cmd, TCmdAction* action);
    void FixKey(int64_t key);

    // Point input (DMainPom_Input.cpp).
    // The snap search for one event of a view into the application's nearby-object finder. The main
    // window's own search takes only sources drawable now, filters by the single source only while a
    // command runs and falls back to the raw point in digitizing mode only without the bit 0x400.
    void Identifikace0(TGDView& v, const TEventRec& e, bool mainWindowSearch = false);
    // The point as the finder's only candidate.
    void PseudoBlizkyBod(const TDPoint& p);
    // The identification mark moved to the point.
    void NaznacIdent(const TDPoint& p);
    // The current-point mark at the point, the views of its source centred on it, or only the given view
    // (nothing for an undefined point).
    void NaznacAktBod(const TDPoint& p, TGDView* view = nullptr);
    // The map window's grid snap of a view (the map windows bind it).
    std::function<void(TGDView& v, const TDPoint& p, double radius)> GridSnap;
    // The fix flags of line input, kept in the broker: 1 direction, 2 automatic direction, 16 length.
    uint8_t FixEdLineStat() const;
    void SetFixEdLineStat(uint8_t flags) override;
    // The command table's locks and check marks as the work drawing asks for them (DMainPom_Locks.cpp).
    void SetFnLock(const std::vector<uint16_t>& except, uint8_t bits) override;
    void FnLockEnabled(uint8_t bits) override;
    void SetEnabledFnLock() override;
    void SetFnChecked(uint16_t cmd, bool checked) override;

    // Recounts the work drawings of kind "DKMO" and the tiled rasters after a drawing source closed
    // (message 0: nothing), then posts 1409 with the rasters carrying a local shift.
    void GdsUzavren(uint32_t msg, const TGDSource* closed);
    void TestTbmLocalPos();
    // "WMS feature info" is enabled exactly when a source of the active view can give it.
    void SetIsWmsFeatureInfoX();

    // Services on the drawing under edit for windows of other subsystems (DMainPom_Drawing.cpp); each does
    // nothing without one unless said otherwise. An element is identified by an attribute of the type given
    // (absent: none).
    // Moves to and marks the element whose attribute has the value; none found removes the mark.
    void najezd(uint16_t atrTyp, int64_t atrValue);
    // Moves to and marks the point of the drawing's coordinate list; an unknown number removes the mark.
    void najezdBod(const std::string& cislo);
    // Clears the finder's candidate and its highlight; with remove the main window's arrow goes too.
    void smazatNajezd(bool remove);
    void zmenaNajezdu(bool on, std::optional<int64_t> id, const std::string& cisloBodu, uint16_t atrTyp);
    // The element takes the feature (by name), the weight and the colour; -1 (or out of 0..255) keeps them.
    void zmenaAtrFeat(std::optional<int64_t> id, uint16_t atrTyp, int32_t weight, int32_t colour,
                      const std::string& featName);
    // On: only the elements whose attribute value the dataset's first field lists stay visible.
    void zmenaViditelnosti(bool on, const platform::TDataSet* ds, uint16_t atrTyp);
    // The colours of the technical map's states and sketch values.
    static int32_t barvyDtmStav(const std::string& stav);
    static int32_t barvyDtmNacrt(const std::string& stav);
    // On: colours by the dataset's value (variant 0 states, 1 sketch values); off: the listed appearance.
    void zmenaBarevStav(bool on, const platform::TDataSet& ds, int32_t variant, uint16_t atrTyp);
    // The height labels of feature "zs_výška bodu" into a point list file the user names.
    void VystupVysekZTextu();
    std::string GetVlasMapFileName(const std::string& fileName) const;
    bool OpenListIsEdit() const;
    // A second work drawing on the base drawing into xQyd; -1 on failure.
    int32_t CreatexQyd(TGdsPoly* base);
    void OpenJpuLV();
    void FJpuLV(const std::string& fileName);
    // Asks the active job manager to show the path; 0 without one or a missing path.
    int64_t navigovatSpravceZakazek(const std::string& path, bool isFolder);

    // The window messages the helper handles.
    void HandleMessage(platform::TMessage& m);

private:
    std::unique_ptr<TDSezMsg> FDragBod;
    std::unique_ptr<TGdsPoly> FxQyd; // the second work drawing of CreatexQyd
    TEtrfKro2000* FVgsKrov0 = nullptr;
    std::unique_ptr<TEtrfKro2000> FVgsKrov0Own; // FVgsKrov0 when it is not the program-wide one
    void CreateAuxiliarySource();
    void DrawFixArrow(const TDPoint& pointer);
    void ReadProxySettings(const std::string& iniName);
    void ReadPrinterSetup(const std::string& iniName);
    void SetFenceActions();
    void EndAreaPick();

    platform::TReceiverId FReceiver = 0;
    std::string FMujHint;
    TVnorenaFn FVnorena_Fn;
    uint32_t FVnorenaCislo = 0;
    // What picking a direction from an element saved, put back when it stops.
    struct TStocSaved {
        bool Running = false;
        uint16_t Cmd = 0;
        bool Bit12 = false;
        bool SnapEdi = false;
        bool Digitalizace = false;
        TKrStat KrStat;
        std::bitset<128> HledETyp;
        uint16_t HledPar = 0;
        uint16_t HledTypN = 0;
        TGDSource* OnlyGds = nullptr;
    } FStoc;
    int32_t FPocetGrOken = -1;
    bool FDigitalizace = false;
    bool FJeQYDMain = false;
};

// The distance measuring's protocol header and the label of a vertex.
std::string MerDelHeader(bool english, bool hectares);
std::string MerDelLabel(const std::string& number, const TDPoint& p, int32_t decimals, int32_t quality);

// The pointer readout of a world point in a view of that world-to-canvas transform: a quarter pixel
// rounded up to a nice step (at most 3 decimals), in the helper's displayed system.
std::string PointerReadoutText(const TMainPom& pom, const T2DTransf& worldToCan, const TDPoint& p);

// The conversion of the displayed systems 2 to 5 that the start-up binds to ConvertSystem.
TDPoint ConvertSystemCoords(int32_t system, const TDPoint& p, bool toScreen);
// The program's ETRF2000 transformer: a missing table is reported once, in the protocol and the status line.
std::unique_ptr<TEtrfKro2000> NewShellEtrfKro(uint32_t Verze);

// The application's title: its Qt name, "Tarvo" without one.
std::string AppTitle();
// The site options file beside the program: its name with the extension ".opt".
std::string SiteOptionsFileName();
// The printer set-up file of a settings file: its name with the extension ".prsW".
std::string PrinterSetupFileName(const std::string& iniName);
// The proxy password's key in the per-user secret store.
inline constexpr const char* ProxyPassSecret = "SETPROXY/ProxyPass";

} // namespace tarvo
