// The program's commands, one row each: the number (the Tag of the command table's action), the action's
// name, its handler family, who carries it out, its window class, and, for a command that runs until it
// ends, what its start prepares and what its end takes down. The command table's actions, the shell's
// routing, the work drawing's start and end and the window registry are all read off these rows.
#pragma once

#include "shell/commands/AppWindows.h"

#include <cstdint>
#include <string_view>

namespace tarvo {

// How an action of the main list is carried out: posted to the main window with one of the command
// messages, handled by a handler of its own, or not at all.
enum class TCmdFamily : uint8_t {
    Soubory,    // 1156 files, windows and services
    SezDopocet, // 1157 point computations
    SezSluzby,  // 1158 point-list services
    SezDavka,   // 1159 point-list batches
    DgnDavka,   // 1160 DGN commands
    LyxEdit,    // 1161 interactive drawing edits
    LyxDavka,   // 1162 drawing batches, imports and exports
    WLind,      // 1248 route commands
    Single,     // a handler of its own
    NoHandler   // no handler
};

// Who carries a command out.
enum class TCmdRecv : uint8_t {
    Nobody,       // no window of this program takes its message
    Table,        // the command table's own handler acts at once
    Main,         // the main window's handler of its message acts at once
    Helper,       // the global helper acts at once
    MainCmd,      // the main window runs it as a command of its own
    Drawing,      // the work drawing under edit runs it
    ShapeFirst,   // a shapefile under edit runs it, else the work drawing
    GreObr,       // the GRE/OBR drawing under edit runs it
    NamedDrawing, // the work drawing that its message names runs it
};

// Receivers that keep the command running until it ends (TMainPom::Cmd).
constexpr bool RunsUntilEnded(TCmdRecv r) {
    return r == TCmdRecv::MainCmd || r == TCmdRecv::Drawing || r == TCmdRecv::ShapeFirst ||
           r == TCmdRecv::GreObr || r == TCmdRecv::NamedDrawing;
}

// A row's window: its class, and whether this program has it. A command whose window the program lacks
// is never enabled.
struct TCmdWin {
    TWinClass Class = TWinClass::None;
    bool Built = false;
};

// The element types that picking in the drawing may return while the command runs.
enum class TCmdFilt : uint8_t { NoFilter, Lines, Polylines, Texts, Measures, BySample, AllBut100, ListPoints };

// Where the view events of the running command go.
enum class TCmdEv : uint8_t {
    NoEvents,  // the command takes none
    Forward,   // handed unchanged to the row's window
    IfShown,   // to the row's window while it exists and shows
    IfExists,  // to the row's window while it exists
    ShowFirst, // the row's window is shown when hidden, then handed the event
    Own,       // the receiver's own handler of the command
};

enum class TStartKind : uint8_t {
    None,      // the command acts at once and does not run
    Row,       // the work drawing prepares it by the row
    Main,      // the main window's own command: its start shows the row's window
    Receiver,  // the receiver prepares it by its own rules
    Elsewhere, // another operation makes it the running command, not its action
};

enum class TEndKind : uint8_t {
    None,       // the command does not run
    Row,        // the row's end steps, then the common ones
    NoEndRow,   // the common steps only: nothing of its own to take down
    EndsItself, // it ends itself (1332) once done; an earlier end takes the common steps
    Receiver,   // the receiver ends it by its own rules
};

// What the end does with the row's window.
enum class TEndWin : uint8_t { Nothing, Hide, Close };

// The value passed to NastavGlobFlags: none, or 50 with a coordinate list and else 18.
constexpr int16_t NoFlags = -1;
constexpr int16_t FlagsL = -2;

// Steps of a start with the row's window.
enum : uint16_t {
    wEditForm = 0x0001,   // the store's EditForm
    wNotShown = 0x0002,   // not shown
    wBindOnce = 0x0004,   // bound only when created
    wFormFirst = 0x0008,  // EditForm set before binding
    wOldSnap = 0x0010,    // OldSnap := aC.HledPar
    wFocusMemo = 0x0020,  // aC.CmdFocusX := Memo1
    wFeaLine = 0x0040,    // SetActTypIDF Fea_Line
    wFeaPoint = 0x0080,   // SetActTypIDF Fea_Point
    wFeaCentr = 0x0100,   // SetActTypIDF Fea_Centr
    wBindExtGds = 0x0200, // bound as the selection's drawing (ExtGds), its broker once
    wBindRepos = 0x0400,  // bound to the element store, not to the drawing
    wSnapFirst = 0x0800,  // the snap before the flags
    wIdentAfter = 0x1000, // IdentOnlyGds after creating the window
    wNoWindow = 0x2000,   // the start opens no window; the end takes down one that is open
    wOwnWindow = 0x4000,  // the drawing's own window of the class, not the application's
    wOnlyNew = 0x8000,    // created, bound and shown only when none exists
};

// Steps of an end.
enum : uint8_t {
    eCancelPicked = 0x01, // Cancel when aC.Obj.Source is set
    eCancelBusy = 0x02,   // Cancel when aC.Stat is not 0
    eNoRecord = 0x04,     // LastEndCmd stays 0
    eDrain = 0x08,        // pending messages processed
    eDrainTwice = 0x10,   // pending messages processed twice after the close
    eWaitDrain = 0x20,    // 20 ms after the close, then pending messages processed
    eOldSnap = 0x40,      // the snap mode the window kept comes back
    eSnap2 = 0x80,        // snap mode 2
};

struct TCmdStart {
    TStartKind Kind = TStartKind::None;
    int16_t Flags = NoFlags; // NastavGlobFlags
    int8_t Snap = -1;        // the snap action ticked, its predecessor kept in aC.HledPar; -1 none
    bool Kr = false;         // KrStat {kr_LzeStorno}
    int8_t Cursor = 0;       // 0 unchanged
    bool Ident = false;      // IdentOnlyGds := the drawing
    TCmdFilt Typ = TCmdFilt::NoFilter;
    uint16_t Steps = 0;
    TCmdEv Event = TCmdEv::NoEvents;
};

struct TCmdEnd {
    TEndKind Kind = TEndKind::None;
    uint8_t Steps = 0;
    TEndWin Win = TEndWin::Nothing;
};

struct TCmdRow {
    uint16_t No = 0;
    std::string_view Name;
    TCmdFamily Family = TCmdFamily::NoHandler;
    TCmdRecv Recv = TCmdRecv::Nobody;
    TCmdWin Win;
    TCmdStart Start;
    TCmdEnd End;
};

// The words of the rows below.
namespace cmdrow {
using enum TCmdFamily;
using enum TCmdRecv;
using enum TCmdFilt;
using enum TCmdEv;
using enum TEndWin;
using enum TWinClass;

constexpr TCmdWin NoWin{};
// A window class the program has, and one it lacks yet.
constexpr TCmdWin Win(TWinClass c) { return {c, true}; }
constexpr TCmdWin Planned(TWinClass c) { return {c, false}; }

constexpr bool Kr = true, NoKr = false, Ident = true, NoIdent = false;

constexpr TCmdStart NoStart{};
constexpr TCmdStart S(int16_t flags, int8_t snap, bool kr, int8_t cursor, bool ident, TCmdFilt typ, uint16_t steps,
                      TCmdEv ev) {
    return {TStartKind::Row, flags, snap, kr, cursor, ident, typ, steps, ev};
}
constexpr TCmdStart ByMain(TCmdEv ev) {
    TCmdStart s;
    s.Kind = TStartKind::Main;
    s.Event = ev;
    return s;
}
constexpr TCmdStart ByReceiver{TStartKind::Receiver, NoFlags, -1, false, 0, false, NoFilter, 0, Own};
constexpr TCmdStart Elsewhere(TCmdEv ev) {
    TCmdStart s;
    s.Kind = TStartKind::Elsewhere;
    s.Event = ev;
    return s;
}

constexpr TCmdEnd NoEnd{};
constexpr TCmdEnd E(uint8_t steps, TEndWin win) { return {TEndKind::Row, steps, win}; }
constexpr TCmdEnd NoEndRow{TEndKind::NoEndRow, 0, Nothing};
constexpr TCmdEnd EndsItself{TEndKind::EndsItself, 0, Nothing};
constexpr TCmdEnd EndByReceiver{TEndKind::Receiver, 0, Nothing};
} // namespace cmdrow

// X(number, action name, family, receiver, window, start, end) for every command, in number order.
// clang-format off
#define TARVO_COMMANDS(X) \
    X(1, fnSelect1, Soubory, MainCmd, Win(TFQyoObjSel), ByMain(Own), E(0, Hide)) \
    X(2, fnInfoObj, Single, Table, Win(TFInfObj), NoStart, NoEnd) \
    X(3, fnNoveOkno, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(4, fnSelClearFence, Single, Table, NoWin, NoStart, NoEnd) \
    X(5, fnOtevrit, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(6, fnZalozit, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(7, fnReference, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(8, fnUlozit, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(9, fnUzavrit, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(10, fnTisk1, Soubory, MainCmd, Win(TFSetPrn), ByMain(NoEvents), E(0, Close)) \
    X(11, fnSetprinter, Single, Table, NoWin, NoStart, NoEnd) \
    X(12, fnTiskSoubor, Single, Table, Win(TFTiskSoubor), NoStart, NoEnd) \
    X(13, fnDatEditor, Single, Table, Win(TFEditLyx), NoStart, NoEnd) \
    X(14, fnKrovPrehled, Single, Table, Win(TFKrovKlad), NoStart, NoEnd) \
    X(15, fnKrovRedukce, Single, Table, Win(TFRedukce), NoStart, NoEnd) \
    X(16, fnKonec, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(17, fnMereni1, Soubory, MainCmd, NoWin, ByMain(Own), E(0, Nothing)) \
    X(18, fnVytycPrv1, Soubory, MainCmd, Win(TFVytPrv1), ByMain(Forward), E(0, Hide)) \
    X(19, fnDbInfo1, Soubory, MainCmd, NoWin, ByMain(Own), E(0, Nothing)) \
    X(20, fnDbFind1, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(21, fnWindowTileV, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(22, fnWindowArrange1, NoHandler, Main, NoWin, NoStart, NoEnd) \
    X(23, WindowMinimizeAll1, NoHandler, Main, NoWin, NoStart, NoEnd) \
    X(24, fnLupa1, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(25, fnDgnList, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(26, fnDgnDelMsl, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(27, fnDgnEnMsl1, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(28, fnDgnAddMsl, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(29, fnDgnCopySel, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(30, fnDgnZmenaCel, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(31, fnSelRect, Single, Table, Win(TFFenceEX), NoStart, NoEnd) \
    X(32, fnSelFence, Single, Table, Win(TFFenceEX), NoStart, NoEnd) \
    X(33, fnImportRastru, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(34, fnRasTransf, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(35, fnRasSluc, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(36, fnSezPrehBod, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(37, fnSezSelect, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(38, fnSezLim, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(39, fnSezInpKeyb, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(40, fnSezInpTxt, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(41, fnSezInpSez, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(42, fnSezInpSpec1, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(43, fnSezInpDbf, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(44, fnSezInpZap1, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(45, fnSezEditBod, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(46, fnSezOutTxt, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(47, fnSezOutDgn, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(48, fnSezOutDbf, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(49, fnSezHromadne, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(50, fnSezDelCurrent, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(51, fnSezDelSelect, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(52, fnSezClearSelect, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(53, fnSezMetOrtog, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(54, fnSezMetPolar, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(55, fnSezMetDoPrimky, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(56, fnSezMetPrusPrim, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(57, fnSezMetKonstOm, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(58, fnSezMetProtDel, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(59, fnSezMetOmerky, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(60, fnSezVlastnosti, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(61, fnSezDigitalizace, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(62, fnLyxPline, LyxEdit, ShapeFirst, Win(TFVlozLine), \
      S(FlagsL, 2, Kr, 2, NoIdent, NoFilter, wEditForm | wFeaLine, Forward), E(eCancelPicked, Hide)) \
    X(63, fnLyxRect, LyxEdit, Drawing, Win(TFVlozLine), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, wNoWindow, NoEvents), E(eCancelPicked, Hide)) \
    X(64, fnLyxModVert, LyxEdit, ShapeFirst, NoWin, \
      S(NoFlags, 2, Kr, 4, Ident, Lines, 0, Own), E(eCancelPicked, Nothing)) \
    X(65, fnLyxInsVert, LyxEdit, ShapeFirst, NoWin, \
      S(NoFlags, 2, Kr, 4, Ident, Lines, 0, Own), E(eCancelPicked, Nothing)) \
    X(66, fnLyxDelVert, LyxEdit, ShapeFirst, NoWin, \
      S(NoFlags, 2, Kr, 4, Ident, Lines, 0, Own), E(eCancelPicked, Nothing)) \
    X(67, fnLyxVlozTxt, LyxEdit, Drawing, Win(TFVlozTxt1), \
      S(2, 0, Kr, 2, NoIdent, NoFilter, wOldSnap | wFeaCentr | wEditForm | wFocusMemo, Forward), \
      E(eCancelBusy | eOldSnap, Hide)) \
    X(68, fnLyxJoint1, LyxEdit, Drawing, NoWin, \
      S(130, 2, Kr, 4, Ident, Polylines, 0, Own), E(eCancelPicked, Nothing)) \
    X(69, fnLyxUnJoint, LyxEdit, Drawing, NoWin, \
      S(130, 2, Kr, 4, Ident, Polylines, 0, Own), E(eCancelPicked, Nothing)) \
    X(70, fnLyxDelElem, LyxEdit, ShapeFirst, NoWin, \
      S(NoFlags, 1, Kr, 5, Ident, NoFilter, 0, Own), E(eCancelPicked, Nothing)) \
    X(71, fnLyxEditTxt, LyxEdit, Drawing, Win(TFVlozTxt1), \
      S(2, 5, Kr, 4, Ident, Texts, wOldSnap | wEditForm | wNotShown, Forward), \
      E(eCancelBusy | eOldSnap, Hide)) \
    X(72, fnDgnPlineShape, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(73, fnLyxKrizeni, LyxDavka, Main, Win(TFTestSpR_Tr), NoStart, NoEnd) \
    X(74, fnLyxSpojHran, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(75, fnLyxTvorAreal, LyxDavka, Main, Win(TFPlochy1), NoStart, NoEnd) \
    X(76, fnSezHledBod, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(77, fnHelpRoot, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(78, fnDgnHledTxt, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(79, fnUserFind, Soubory, Main, Planned(TFUserFind), NoStart, NoEnd) \
    X(80, fnExportLyx, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(81, fnImportLyx, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(82, fnLyxPack, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(83, fnLyxDeleteAll, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(84, fnLyxSezTest1, LyxDavka, Main, Win(TFQydTestSez), NoStart, NoEnd) \
    X(85, fnLyxZnbVloz, LyxEdit, Drawing, Win(TFVlozZnb1), \
      S(FlagsL, 2, Kr, 0, NoIdent, NoFilter, wFeaPoint | wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(86, fnSezCtiLst, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(87, fnLyxTestPresah, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(88, fnLyxTestPrusec, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(89, fnLyxVlozOmer, LyxEdit, Drawing, Win(TFVlozOmer), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(90, fnLyxTiskOmer, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(91, fnRadniPripojit, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(92, fnLyxTvorPcb, LyxEdit, Drawing, Win(TFTvorPCB), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(93, fnLyxEditPCB, LyxEdit, Drawing, Win(TFEditPcb), \
      S(NoFlags, 5, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(94, fnLyxVlozCentr, LyxEdit, Drawing, Win(TFVlozCent), \
      S(NoFlags, 0, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(95, fnLyxEditCentr, LyxEdit, Drawing, Win(TFVlozCent), \
      S(NoFlags, 5, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(96, fnLyxFill, LyxEdit, Drawing, Win(TFVlozFill), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(97, fnLyxListElem, LyxEdit, Drawing, Win(TFLstLyxEl), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(98, fnLyxPloty, LyxEdit, Drawing, Win(TFVlozPlot), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(99, fnLyxMerPloch, LyxEdit, Drawing, Win(TFLyxPlo1), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(100, fnImportDikat, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(101, fnSezKodyZap, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(102, fnDgnRadniMsl, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(103, fnPoznZaloz, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(104, fnPoznOpen, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(105, fnSezTransf, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(106, fnDgnExParCis, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(107, fnKoloKurzor, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(108, fnSezKodOut, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(109, fnRasResetTransf, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(110, fnSezMetDelUs, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(111, fnExpLyxDikat, LyxDavka, Main, Win(TFQydDikat), NoStart, NoEnd) \
    X(112, fnZnovuPripojit, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(113, fnLyxLimRecalc, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(114, fnLyxEdLine, LyxEdit, Drawing, Win(TFEditLine), \
      S(NoFlags, 1, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(115, fnImportTopArc, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(116, fnLyxTestLine, LyxDavka, Main, Win(TFTestSpR_Tr), NoStart, NoEnd) \
    X(117, fnLyxVybObj, LyxEdit, Drawing, Win(TFUserSel), \
      S(NoFlags, 1, NoKr, 0, NoIdent, NoFilter, wBindExtGds, Forward), E(0, Hide)) \
    X(118, fnExpToQYD, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(119, fnLyxPlochyGP, LyxDavka, Main, Win(TFTvorGP1), NoStart, NoEnd) \
    X(120, fnLyxPopisGP, LyxDavka, Main, Win(TFGpHdr), NoStart, NoEnd) \
    X(121, fnExpLyxDgn, LyxDavka, Main, Win(TFQydDgn), NoStart, NoEnd) \
    X(122, fnImportDgnSp, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(123, fnSezEditVlast, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(124, fnLyxUzly, LyxDavka, Main, Win(TFLyxUzly), NoStart, NoEnd) \
    X(125, fnSezVolneStan, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(126, fnLyxParLine, LyxEdit, Drawing, Win(TFParLine), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(127, fnUserSel, Soubory, MainCmd, Win(TFUserSel), ByMain(Forward), E(0, Hide)) \
    X(128, fnUserUnSel, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(129, fnMerDelObj, Soubory, MainCmd, Win(TFMerLenAr), ByMain(Own), E(0, Hide)) \
    X(130, fnLyxVlozDim, LyxEdit, Drawing, Win(TFVlozDim), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(131, fnLyxKruhy, LyxEdit, Drawing, Win(TFVlozKruh), \
      S(FlagsL, 2, Kr, 2, NoIdent, NoFilter, wSnapFirst | wFeaLine | wEditForm, Forward), \
      E(eCancelPicked, Hide)) \
    X(132, fnRasSetAct, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(133, fnImportDmt1, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(134, fnExpAtlasDMT, LyxDavka, Main, Win(TFQydAtlDMT), NoStart, NoEnd) \
    X(135, fnLyxElMove, LyxEdit, Drawing, Win(TFMovEl1), \
      S(NoFlags, 5, NoKr, 4, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(136, fnLyxKmdPrZme, LyxEdit, Drawing, Win(TFKmdPrZme), \
      S(50, 2, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(137, fnLyxKmdNaZme, LyxEdit, Drawing, Win(TFKmdNaZme), \
      S(50, 2, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(138, fnTempTransf, Soubory, Main, Win(TFTrData), NoStart, NoEnd) \
    X(139, fnLyxUzlyGP, LyxDavka, Main, Win(TFLyxUzly), NoStart, NoEnd) \
    X(140, fnImportDMT2, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(141, fnLyxShape, LyxEdit, Drawing, Win(TFVlozShape), \
      S(18, 2, NoKr, 0, NoIdent, NoFilter, wSnapFirst | wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(142, fnQydInQyd, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(143, fnLyxCastGP, LyxEdit, Drawing, Win(TFLyxCastiGP), \
      S(NoFlags, 1, NoKr, 0, NoIdent, NoFilter, wBindOnce, Own), NoEndRow) \
    X(144, fnOrezaniMl, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(145, fnRasFillFence, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(146, fnDgnEdLnk, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(147, fnSezMerPoDoVFK, LyxEdit, Drawing, Win(TFMerToBodVFK), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, Forward), E(eCancelPicked, Close)) \
    X(148, fnLyxNahradBl, LyxEdit, Drawing, Win(TFNahrBlizke), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(149, fnSezPorovnej, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(150, fnLyxPosunBod, LyxEdit, ShapeFirst, Win(TFPosBod), \
      S(50, 2, NoKr, 0, NoIdent, NoFilter, 0, Forward), E(0, Close)) \
    X(151, fnExpLyxGP, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(152, fnLyxUnDel, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(153, fnLyxDelPlochu, LyxEdit, Drawing, Win(TFDeleniPloch), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wFormFirst | wEditForm, IfExists), E(eCancelBusy, Hide)) \
    X(154, fnLyxParalely, LyxEdit, Drawing, Win(TFParalely), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wFormFirst | wEditForm, IfExists), E(eCancelBusy, Hide)) \
    X(155, fnLyxVlozDimS, LyxEdit, Drawing, Win(TFVlozDim), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(156, fnLyxVlozOmRet, LyxEdit, Drawing, Win(TFVlOmRetez), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(157, fnLindNova, WLind, Nobody, NoWin, NoStart, NoEnd) \
    X(158, fnLindPrelozka, WLind, Nobody, NoWin, NoStart, NoEnd) \
    X(159, fnLindOprava, WLind, Nobody, NoWin, NoStart, NoEnd) \
    X(160, fnDgnOrtog, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(161, fnPripojList, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(162, fnLyxTvorPvb, LyxEdit, Drawing, Win(TFTvorPVB), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(163, fnLyxEditPVB, LyxEdit, Drawing, Win(TFEditPvb), \
      S(NoFlags, 5, NoKr, 0, NoIdent, NoFilter, wFormFirst | wEditForm, Forward), E(eCancelBusy, Hide)) \
    X(164, fnLyxDuplicity, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(165, fnLyxGenerSlucky, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(166, fnImportFyt3, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(167, fnLindZrus1, WLind, Nobody, NoWin, NoStart, NoEnd) \
    X(168, fnGreEdTxt, Single, GreObr, NoWin, ByReceiver, EndByReceiver) \
    X(169, fnZnovuOpen, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(170, fnImport0, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(171, fnImportArcInf1, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(172, fnSezPrecisSkup, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(173, fnImportObr, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(174, fnImortBodDb, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(175, fnSelFenEx, Single, Table, Win(TFFenceEX), NoStart, NoEnd) \
    X(176, fnSelSetFocus, Single, Table, NoWin, NoStart, NoEnd) \
    X(177, fnSelCtiFence, Single, Table, NoWin, NoStart, NoEnd) \
    X(178, fnSelPisFence, Single, Table, NoWin, NoStart, NoEnd) \
    X(179, fnSelPisISKN, Single, Table, NoWin, NoStart, NoEnd) \
    X(180, fnLyxSelCentroid, LyxEdit, NamedDrawing, Win(TFVybParCis), \
      S(NoFlags, 5, NoKr, 4, NoIdent, NoFilter, wOwnWindow | wEditForm, Forward), \
      E(eCancelBusy | eDrain, Close)) \
    X(181, fnImportKt2Pre, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(182, fnLyxProdluzDo, LyxEdit, Drawing, NoWin, \
      S(2, 1, Kr, 4, Ident, Polylines, 0, Own), E(eCancelBusy, Nothing)) \
    X(183, fnImortBodDbAdo, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(184, fnSezClipBOut, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(185, fnSezClipBIn, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(186, fnLyxAtrAnal, LyxEdit, Drawing, NoWin, \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), NoEndRow) \
    X(187, fnLyxMM_CM, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(188, fnLyxPrus2line, LyxEdit, Drawing, NoWin, \
      S(2, 1, Kr, 4, Ident, Polylines, 0, Own), E(eCancelBusy, Nothing)) \
    X(189, fnExpLyxObr, LyxDavka, Main, Win(TFExpLyxObr), NoStart, NoEnd) \
    X(190, fnImportDxf, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(191, fnExpLyxDxf, LyxDavka, Main, Win(TFExpLyxDXF), NoStart, NoEnd) \
    X(192, fnLyxSraf, LyxEdit, Drawing, Win(TFVlozSraf), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(193, fnAscToWSez, NoHandler, Nobody, NoWin, NoStart, NoEnd) \
    X(194, fnSelFastFn, LyxDavka, Main, Win(TFSelFastFn), NoStart, NoEnd) \
    X(195, fnImportAtlasVrs, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(196, fnSezMistopis, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(197, fnBodyNaKruznici, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(198, fnLyxTestDelek, SezDopocet, Nobody, NoWin, NoStart, NoEnd) \
    X(199, fnSezMistopisB, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(200, fnSezPolVytyc, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(201, fnLyxUpravPlochu, LyxEdit, Drawing, Win(TFUpravPlo), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wEditForm | wIdentAfter, Forward), E(eCancelBusy, Hide)) \
    X(202, fnInfoKnCUZK, Soubory, MainCmd, NoWin, ByMain(Own), E(0, Nothing)) \
    X(203, fnLyxDleElem, LyxEdit, Drawing, NoWin, \
      S(2, 1, Kr, 4, Ident, BySample, 0, Own), E(eNoRecord, Nothing)) \
    X(204, fnExportLyxZrus, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(205, fnUlozNast, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(206, fnSezZnQYD, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(207, fnKolchozGPS, Soubory, MainCmd, Planned(TFProtoGps), ByMain(NoEvents), E(0, Close)) \
    X(208, fnSezVlozVysku, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(209, fnLyxPopisZPMZ, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(210, fnImportDgnPog, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(211, fnDyboMini, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(212, fnSezSezOut, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(213, fnGPSNavig, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(214, fnSezPoznHromadne, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(215, fnLyxBodyRES, LyxEdit, Drawing, Win(TFQydBodyRes), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(eDrainTwice, Close)) \
    X(216, fnPrehledKU, Soubory, Main, Win(TFPrehledKU), NoStart, NoEnd) \
    X(217, fnSezInpCSV, SezDavka, Main, NoWin, NoStart, NoEnd) \
    X(218, fnExpLyxAreal, LyxDavka, Main, Win(TFExpLyxAreal), NoStart, NoEnd) \
    X(219, fnSezPoznamkaDoQYD, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(220, fnExportVFK, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(221, fnDgnSezSour, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(222, fnDgnListMsl, DgnDavka, Main, NoWin, NoStart, NoEnd) \
    X(223, fnLyxNaJinyBod, LyxEdit, Drawing, NoWin, \
      S(66, 9, Kr, 4, Ident, ListPoints, 0, Own), E(eCancelPicked, Nothing)) \
    X(224, fnLyxBonityGP, LyxDavka, Main, Win(TFBonityGP), NoStart, NoEnd) \
    X(225, fnLyxUnDelVFK, LyxEdit, Drawing, NoWin, \
      S(2, 1, NoKr, 4, Ident, AllBut100, 0, Own), E(eCancelBusy, Nothing)) \
    X(226, fnLyxSpecTxt, LyxEdit, Drawing, Win(TFMenuTxt), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, Forward), E(eCancelBusy | eSnap2, Hide)) \
    X(227, fnLyxSpecLine, LyxEdit, Drawing, NoWin, Elsewhere(Own), E(eSnap2, Nothing)) \
    X(228, fnLyxSelCentrEx, LyxEdit, Drawing, Win(TFSelParCisEx), \
      S(NoFlags, 5, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(eCancelBusy, Hide)) \
    X(229, fnExpVfkPozem, LyxEdit, Drawing, Planned(TFExpVfkPozem), \
      S(NoFlags, 1, NoKr, 0, NoIdent, NoFilter, wBindOnce, IfShown), E(eWaitDrain, Close)) \
    X(230, fnNvfGrafMap, LyxEdit, Nobody, NoWin, NoStart, NoEnd) \
    X(231, fnLyxHledNvfID, LyxDavka, Main, Win(TFLyxHledNvfID), NoStart, NoEnd) \
    X(232, fnLyxRotPopis, LyxEdit, Drawing, Win(TFRotacePopisu), \
      S(2, -1, NoKr, 0, Ident, NoFilter, 0, ShowFirst), E(0, Close)) \
    X(233, fnPorovnaniBodu, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(234, fnRasPosun, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(235, fnZnovuPripoj, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(236, fnLyxOtocLine, LyxEdit, Drawing, NoWin, \
      S(NoFlags, -1, NoKr, 4, NoIdent, Lines, 0, Own), E(eCancelPicked, Nothing)) \
    X(237, fnLyxNaznacMer, LyxEdit, Drawing, Win(TFNaznacMer), \
      S(50, 2, NoKr, 2, NoIdent, NoFilter, wSnapFirst | wEditForm, Forward), E(eCancelPicked, Hide)) \
    X(238, fnLyxNaznacMerEd, LyxEdit, Drawing, Win(TFNaznacMer), \
      S(50, 2, NoKr, 4, NoIdent, NoFilter, wSnapFirst | wEditForm | wNotShown, Forward), \
      E(eCancelBusy, Hide)) \
    X(239, fnLyxSplitPoly, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(240, FnLyxOrMapaDoKresby, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(241, fnLyxPorovVykr, LyxDavka, Main, Win(TFPorovQYD), NoStart, NoEnd) \
    X(242, fnLyxDuplicityDKM, LyxDavka, Main, Win(TDulpDkmObj), NoStart, NoEnd) \
    X(243, fnLyxTestCentrKul13, LyxDavka, Main, Win(TFTestKN1), NoStart, NoEnd) \
    X(244, fnDigitalizace, Single, Helper, NoWin, NoStart, NoEnd) \
    X(245, fnLyxSpecParCis, Single, Drawing, Win(TFLpisPC), \
      S(2, -1, NoKr, 0, NoIdent, NoFilter, wOwnWindow | wNoWindow, Forward), E(eCancelBusy | eSnap2, Hide)) \
    X(246, fnSezOrtVytyc, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(247, fnLyxUzlyGPKN, LyxDavka, Main, Win(TFLyxUzly), NoStart, NoEnd) \
    X(248, fn_F9, Single, Main, NoWin, NoStart, NoEnd) \
    X(249, fnLyxZnToLine, LyxDavka, Main, Win(TFZnToLine), NoStart, NoEnd) \
    X(250, fnKnWMS, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(251, fnImportWmsCuzk, LyxDavka, MainCmd, Win(TFWmsCuzk), ByMain(NoEvents), E(0, Close)) \
    X(252, fn_F10, Single, Main, NoWin, NoStart, NoEnd) \
    X(253, fnWmsInfo, Single, Table, NoWin, NoStart, NoEnd) \
    X(254, fnSezHromXY_2, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(255, fnImportWmsOrto, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(256, fnSezPrecisVyber, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(257, fnLyxAnal, LyxEdit, Drawing, Win(TFQydAnal), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(eDrainTwice, Close)) \
    X(258, fnLyxTextOmer, LyxEdit, Drawing, Win(TFEditmerOmer), \
      S(2, -1, Kr, 4, Ident, Measures, wEditForm | wNotShown, Forward), E(eCancelBusy | eOldSnap, Hide)) \
    X(259, fnLyxShowQyd2, Single, Main, NoWin, NoStart, NoEnd) \
    X(260, fnLyxSezTestMdb, LyxDavka, Main, Win(TFQydTestSezMdb), NoStart, NoEnd) \
    X(261, fnLyxTestParCis, LyxEdit, Drawing, Win(TFTestPacCisel), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, wBindOnce, NoEvents), NoEndRow) \
    X(262, fnExpVfkBonity, LyxEdit, Drawing, Win(TFExpVfkBonity), \
      S(NoFlags, 1, NoKr, 0, NoIdent, NoFilter, wBindOnce, IfShown), E(eWaitDrain, Close)) \
    X(263, fnMenuSelFn, LyxDavka, Main, Win(TFMenuFastFn), NoStart, NoEnd) \
    X(264, fnLyxTestKresbyMdb, LyxDavka, Main, Win(TFNyspaComp), NoStart, NoEnd) \
    X(265, fn_F12, Single, Main, NoWin, NoStart, NoEnd) \
    X(266, fnLyxKmdDotransf, LyxDavka, Drawing, Win(TFTrObrKMD), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), E(0, Close)) \
    X(267, fnOpenOblibene, Soubory, Nobody, NoWin, NoStart, NoEnd) \
    X(268, fnWmsVyrez, Soubory, MainCmd, Win(TFWmsVyrez), ByMain(NoEvents), E(0, Close)) \
    X(269, fnWmsOpen, Soubory, Main, NoWin, NoStart, NoEnd) \
    X(270, fnLyxVylBodPr, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(271, fnLyxOrtog, LyxEdit, Drawing, Win(TFQydOrtogon), \
      S(50, 2, Kr, 2, NoIdent, NoFilter, wBindRepos | wEditForm, IfExists), E(eCancelBusy, Close)) \
    X(272, fnLyxKrizeniF, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(273, fnLyxVytycProt, LyxEdit, Drawing, Planned(TFHraCentr), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wOnlyNew, NoEvents), E(eWaitDrain, Close)) \
    X(274, fnLyxSouhlasProhl, LyxEdit, Drawing, Planned(TFHraCentr), \
      S(NoFlags, 2, NoKr, 0, NoIdent, NoFilter, wOnlyNew, NoEvents), E(eWaitDrain, Close)) \
    X(275, fnLyxLineInParc, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(276, fnLyxBonDily, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(277, fnLyxUndel_ID, LyxEdit, Drawing, NoWin, \
      S(2, 1, NoKr, 4, Ident, AllBut100, 0, Own), E(eCancelBusy, Nothing)) \
    X(278, fnLyxPloDily, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(279, fnLyxLinPloSum, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(280, fnLyxTestArc, LyxEdit, Drawing, NoWin, \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), EndsItself) \
    X(281, fnLyxTestArc1, LyxEdit, Drawing, NoWin, \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, NoEvents), EndsItself) \
    X(282, fnLyxAsocTxt, LyxEdit, Drawing, Win(TFVlozAsoc), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, Forward), E(eCancelBusy | eNoRecord, Hide)) \
    X(283, fnExpQyd1512, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(284, fnSezKKQyd, SezSluzby, Main, NoWin, NoStart, NoEnd) \
    X(285, fnLyxIdOpu, LyxEdit, Drawing, Win(TFVlozIdOpu), \
      S(NoFlags, -1, NoKr, 0, NoIdent, NoFilter, 0, Forward), E(eCancelBusy | eNoRecord, Close)) \
    X(286, fnSezInpExcelKU, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(287, fnLyxKrizBrem, LyxDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(288, fnWSGP, Single, Nobody, NoWin, NoStart, NoEnd) \
    X(289, fnLyxArealToShape, LyxDavka, Main, NoWin, NoStart, NoEnd) \
    X(290, fnSezInpDmr5g, SezDavka, Nobody, NoWin, NoStart, NoEnd) \
    X(291, fnLyxArealToLine, LyxDavka, Main, NoWin, NoStart, NoEnd)
// clang-format on

enum class TCmd : uint16_t {
#define TARVO_CMD_ENUM(n, name, ...) name = n,
    TARVO_COMMANDS(TARVO_CMD_ENUM)
#undef TARVO_CMD_ENUM
};

constexpr uint16_t CmdCount = 291;

constexpr uint16_t CmdNo(TCmd c) { return static_cast<uint16_t>(c); }

namespace cmdrow {
inline constexpr TCmdRow Rows[] = {
#define TARVO_CMD_ROW(n, name, family, recv, win, start, end) {n, #name, family, recv, win, start, end},
    TARVO_COMMANDS(TARVO_CMD_ROW)
#undef TARVO_CMD_ROW
};
static_assert(std::size(Rows) == CmdCount);
} // namespace cmdrow

// The row of command N; none for a number without a command.
constexpr const TCmdRow* CmdRow(int32_t n) {
    return n >= 1 && n <= CmdCount && cmdrow::Rows[n - 1].No == n ? &cmdrow::Rows[n - 1] : nullptr;
}
constexpr const TCmdRow* CmdRow(TCmd c) { return CmdRow(CmdNo(c)); }

// The handler family of a command number; NoHandler for a number without a command.
constexpr TCmdFamily CmdFamilyOf(int32_t n) {
    const TCmdRow* r = CmdRow(n);
    return r ? r->Family : TCmdFamily::NoHandler;
}

// Snap modes: the Tags of the snap actions.
enum class TSnapMode : uint16_t {
    fnSnapNone = 0,
    fnSnapNear = 1,
    fnSnapVert = 2,
    fnSnapMidP = 3,
    fnSnapCentr = 4,
    fnSnapOrigin = 5,
    fnSnapInters = 6,
    fnSnapPulka = 7,
    fnSnapDotah = 8,
    fnSnapSeznam = 9
};

constexpr uint16_t CmdNo(TSnapMode m) { return static_cast<uint16_t>(m); }

// View commands: the Tags of the view actions.
enum class TViewCmd : uint16_t {
    fnOknoAll = 1,
    fnOkno = 2,
    fnOknoMinule = 3,
    fnOknoMinus = 4,
    fnOknoPlus = 5,
    fnOknoPosun = 6,
    fnOknoPrekresli = 7,
    fnOknoStred = 8
};

constexpr uint16_t CmdNo(TViewCmd c) { return static_cast<uint16_t>(c); }

} // namespace tarvo
