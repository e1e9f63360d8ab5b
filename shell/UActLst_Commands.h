// The program's numbered commands: the Tag of each action of the command table's main list, with the
// action's name and its handler family. Every other folder names commands through TCmd.
#pragma once

#include <cstdint>

namespace tarvo {

// How an action of the main list is carried out: posted to the main window with one of the command
// messages, handled by a handler of its own, or not at all.
enum class TCmdFamily : uint8_t {
    // Being the first enumerator this has value 0, so a value-initialised TCmdFamily reads as this
    // family and not as None. The third column of the table decides the family, not the prefix of
    // the name: fnLyxUnDel (152) belongs here although its neighbours by name are LyxEdit or
    // LyxDavka.
    Soubory,    // 1156 files, windows and services
    // FamilyMessage turns this into GDM_CMD_SEZDOPOCET. fnLyxTestDelek (198) is in this family
    // too, so moving a row to the family its name suggests would send its command under another
    // message.
    SezDopocet, // 1157 point computations
    // Shares the fnSez prefix with the families before and after it; a new fnSez row must
    // therefore pick its family by the message whose receiver carries the command out.
    SezSluzby,  // 1158 point-list services
    // Also holds a row without the usual prefix, fnDyboMini (211).
    SezDavka,   // 1159 point-list batches
    // Its numbers are scattered (25 to 30, 72, 78, 102 and further on), so test for it with
    // CmdFamilyOf and not with a number range.
    DgnDavka,   // 1160 DGN commands
    // Takes in exports and one fnSez command as well, for example fnExpVfkPozem (229) and
    // fnSezMerPoDoVFK (147): they travel with GDM_CMD_LYXEDIT like the drawing edits.
    LyxEdit,    // 1161 interactive drawing edits
    // The menu commands fnSelFastFn (194) and fnMenuSelFn (263) are posted with this family's
    // message too.
    LyxDavka,   // 1162 drawing batches, imports and exports
    // Four rows use it: 157, 158, 159 and 167. Its message is GDM_WLIND, which lacks the GDM_CMD_
    // prefix of the other family messages.
    WLind,      // 1248 route commands
    // FamilyMessage gives 0 for it, so the family loop of TFCmdLst::BindHandlers leaves the action
    // without a handler. Each such row needs its own bind call further down in that method; a new
    // Single row without one compiles, but its action gets no OnExecute.
    Single,     // a handler of its own
    // Used by rows 22, 23 and 193, which keep their number and action but get no handler in
    // BindHandlers. CmdFamilyOf also returns it for numbers outside the table.
    None        // no handler
};

// X(number, action name, family) for every command, in number order.
#define TARVO_COMMANDS(X) \
    X(1, fnSelect1, Soubory) \
    X(2, fnInfoObj, Single) \
    X(3, fnNoveOkno, Soubory) \
    X(4, fnSelClearFence, Single) \
    X(5, fnOtevrit, Soubory) \
    X(6, fnZalozit, Soubory) \
    X(7, fnReference, Soubory) \
    X(8, fnUlozit, Soubory) \
    X(9, fnUzavrit, Soubory) \
    X(10, fnTisk1, Soubory) \
    X(11, fnSetprinter, Single) \
    X(12, fnTiskSoubor, Single) \
    X(13, fnDatEditor, Single) \
    X(14, fnKrovPrehled, Single) \
    X(15, fnKrovRedukce, Single) \
    X(16, fnKonec, Soubory) \
    X(17, fnMereni1, Soubory) \
    X(18, fnVytycPrv1, Soubory) \
    X(19, fnDbInfo1, Soubory) \
    X(20, fnDbFind1, Soubory) \
    X(21, fnWindowTileV, Soubory) \
    X(22, fnWindowArrange1, None) \
    X(23, WindowMinimizeAll1, None) \
    X(24, fnLupa1, Soubory) \
    X(25, fnDgnList, DgnDavka) \
    X(26, fnDgnDelMsl, DgnDavka) \
    X(27, fnDgnEnMsl1, DgnDavka) \
    X(28, fnDgnAddMsl, DgnDavka) \
    X(29, fnDgnCopySel, DgnDavka) \
    X(30, fnDgnZmenaCel, DgnDavka) \
    X(31, fnSelRect, Single) \
    X(32, fnSelFence, Single) \
    X(33, fnImportRastru, Soubory) \
    X(34, fnRasTransf, Soubory) \
    X(35, fnRasSluc, Soubory) \
    X(36, fnSezPrehBod, SezSluzby) \
    X(37, fnSezSelect, SezSluzby) \
    X(38, fnSezLim, SezDavka) \
    X(39, fnSezInpKeyb, SezDopocet) \
    X(40, fnSezInpTxt, SezDavka) \
    X(41, fnSezInpSez, SezDavka) \
    X(42, fnSezInpSpec1, SezDavka) \
    X(43, fnSezInpDbf, SezDavka) \
    X(44, fnSezInpZap1, SezDavka) \
    X(45, fnSezEditBod, SezDavka) \
    X(46, fnSezOutTxt, SezSluzby) \
    X(47, fnSezOutDgn, SezSluzby) \
    X(48, fnSezOutDbf, SezSluzby) \
    X(49, fnSezHromadne, SezDavka) \
    X(50, fnSezDelCurrent, SezDavka) \
    X(51, fnSezDelSelect, SezDavka) \
    X(52, fnSezClearSelect, SezSluzby) \
    X(53, fnSezMetOrtog, SezDopocet) \
    X(54, fnSezMetPolar, SezDopocet) \
    X(55, fnSezMetDoPrimky, SezDopocet) \
    X(56, fnSezMetPrusPrim, SezDopocet) \
    X(57, fnSezMetKonstOm, SezDopocet) \
    X(58, fnSezMetProtDel, SezDopocet) \
    X(59, fnSezMetOmerky, SezDopocet) \
    X(60, fnSezVlastnosti, SezSluzby) \
    X(61, fnSezDigitalizace, SezDopocet) \
    X(62, fnLyxPline, LyxEdit) \
    X(63, fnLyxRect, LyxEdit) \
    X(64, fnLyxModVert, LyxEdit) \
    X(65, fnLyxInsVert, LyxEdit) \
    X(66, fnLyxDelVert, LyxEdit) \
    X(67, fnLyxVlozTxt, LyxEdit) \
    X(68, fnLyxJoint1, LyxEdit) \
    X(69, fnLyxUnJoint, LyxEdit) \
    X(70, fnLyxDelElem, LyxEdit) \
    X(71, fnLyxEditTxt, LyxEdit) \
    X(72, fnDgnPlineShape, DgnDavka) \
    X(73, fnLyxKrizeni, LyxDavka) \
    X(74, fnLyxSpojHran, LyxDavka) \
    X(75, fnLyxTvorAreal, LyxDavka) \
    X(76, fnSezHledBod, SezSluzby) \
    X(77, fnHelpRoot, Soubory) \
    X(78, fnDgnHledTxt, DgnDavka) \
    X(79, fnUserFind, Soubory) \
    X(80, fnExportLyx, LyxDavka) \
    X(81, fnImportLyx, LyxDavka) \
    X(82, fnLyxPack, LyxDavka) \
    X(83, fnLyxDeleteAll, LyxDavka) \
    X(84, fnLyxSezTest1, LyxDavka) \
    X(85, fnLyxZnbVloz, LyxEdit) \
    X(86, fnSezCtiLst, SezDopocet) \
    X(87, fnLyxTestPresah, LyxDavka) \
    X(88, fnLyxTestPrusec, LyxDavka) \
    X(89, fnLyxVlozOmer, LyxEdit) \
    X(90, fnLyxTiskOmer, LyxDavka) \
    X(91, fnRadniPripojit, Soubory) \
    X(92, fnLyxTvorPcb, LyxEdit) \
    X(93, fnLyxEditPCB, LyxEdit) \
    X(94, fnLyxVlozCentr, LyxEdit) \
    X(95, fnLyxEditCentr, LyxEdit) \
    X(96, fnLyxFill, LyxEdit) \
    X(97, fnLyxListElem, LyxEdit) \
    X(98, fnLyxPloty, LyxEdit) \
    X(99, fnLyxMerPloch, LyxEdit) \
    X(100, fnImportDikat, LyxDavka) \
    X(101, fnSezKodyZap, SezDavka) \
    X(102, fnDgnRadniMsl, DgnDavka) \
    X(103, fnPoznZaloz, Soubory) \
    X(104, fnPoznOpen, Soubory) \
    X(105, fnSezTransf, SezSluzby) \
    X(106, fnDgnExParCis, DgnDavka) \
    X(107, fnKoloKurzor, Soubory) \
    X(108, fnSezKodOut, SezSluzby) \
    X(109, fnRasResetTransf, Soubory) \
    X(110, fnSezMetDelUs, SezDopocet) \
    X(111, fnExpLyxDikat, LyxDavka) \
    X(112, fnZnovuPripojit, Soubory) \
    X(113, fnLyxLimRecalc, LyxDavka) \
    X(114, fnLyxEdLine, LyxEdit) \
    X(115, fnImportTopArc, LyxDavka) \
    X(116, fnLyxTestLine, LyxDavka) \
    X(117, fnLyxVybObj, LyxEdit) \
    X(118, fnExpToQYD, LyxDavka) \
    X(119, fnLyxPlochyGP, LyxDavka) \
    X(120, fnLyxPopisGP, LyxDavka) \
    X(121, fnExpLyxDgn, LyxDavka) \
    X(122, fnImportDgnSp, LyxDavka) \
    X(123, fnSezEditVlast, SezSluzby) \
    X(124, fnLyxUzly, LyxDavka) \
    X(125, fnSezVolneStan, SezDopocet) \
    X(126, fnLyxParLine, LyxEdit) \
    X(127, fnUserSel, Soubory) \
    X(128, fnUserUnSel, Soubory) \
    X(129, fnMerDelObj, Soubory) \
    X(130, fnLyxVlozDim, LyxEdit) \
    X(131, fnLyxKruhy, LyxEdit) \
    X(132, fnRasSetAct, Soubory) \
    X(133, fnImportDmt1, LyxDavka) \
    X(134, fnExpAtlasDMT, LyxDavka) \
    X(135, fnLyxElMove, LyxEdit) \
    X(136, fnLyxKmdPrZme, LyxEdit) \
    X(137, fnLyxKmdNaZme, LyxEdit) \
    X(138, fnTempTransf, Soubory) \
    X(139, fnLyxUzlyGP, LyxDavka) \
    X(140, fnImportDMT2, LyxDavka) \
    X(141, fnLyxShape, LyxEdit) \
    X(142, fnQydInQyd, LyxDavka) \
    X(143, fnLyxCastGP, LyxEdit) \
    X(144, fnOrezaniMl, Soubory) \
    X(145, fnRasFillFence, Soubory) \
    X(146, fnDgnEdLnk, DgnDavka) \
    X(147, fnSezMerPoDoVFK, LyxEdit) \
    X(148, fnLyxNahradBl, LyxEdit) \
    X(149, fnSezPorovnej, SezSluzby) \
    X(150, fnLyxPosunBod, LyxEdit) \
    X(151, fnExpLyxGP, LyxDavka) \
    X(152, fnLyxUnDel, Soubory) \
    X(153, fnLyxDelPlochu, LyxEdit) \
    X(154, fnLyxParalely, LyxEdit) \
    X(155, fnLyxVlozDimS, LyxEdit) \
    X(156, fnLyxVlozOmRet, LyxEdit) \
    X(157, fnLindNova, WLind) \
    X(158, fnLindPrelozka, WLind) \
    X(159, fnLindOprava, WLind) \
    X(160, fnDgnOrtog, DgnDavka) \
    X(161, fnPripojList, Soubory) \
    X(162, fnLyxTvorPvb, LyxEdit) \
    X(163, fnLyxEditPVB, LyxEdit) \
    X(164, fnLyxDuplicity, LyxDavka) \
    X(165, fnLyxGenerSlucky, LyxDavka) \
    X(166, fnImportFyt3, LyxDavka) \
    X(167, fnLindZrus1, WLind) \
    X(168, fnGreEdTxt, Single) \
    X(169, fnZnovuOpen, Soubory) \
    X(170, fnImport0, Soubory) \
    X(171, fnImportArcInf1, LyxDavka) \
    X(172, fnSezPrecisSkup, SezSluzby) \
    X(173, fnImportObr, LyxDavka) \
    X(174, fnImortBodDb, LyxDavka) \
    X(175, fnSelFenEx, Single) \
    X(176, fnSelSetFocus, Single) \
    X(177, fnSelCtiFence, Single) \
    X(178, fnSelPisFence, Single) \
    X(179, fnSelPisISKN, Single) \
    X(180, fnLyxSelCentroid, LyxEdit) \
    X(181, fnImportKt2Pre, LyxDavka) \
    X(182, fnLyxProdluzDo, LyxEdit) \
    X(183, fnImortBodDbAdo, LyxDavka) \
    X(184, fnSezClipBOut, SezSluzby) \
    X(185, fnSezClipBIn, SezSluzby) \
    X(186, fnLyxAtrAnal, LyxEdit) \
    X(187, fnLyxMM_CM, LyxDavka) \
    X(188, fnLyxPrus2line, LyxEdit) \
    X(189, fnExpLyxObr, LyxDavka) \
    X(190, fnImportDxf, LyxDavka) \
    X(191, fnExpLyxDxf, LyxDavka) \
    X(192, fnLyxSraf, LyxEdit) \
    X(193, fnAscToWSez, None) \
    X(194, fnSelFastFn, LyxDavka) \
    X(195, fnImportAtlasVrs, LyxDavka) \
    X(196, fnSezMistopis, SezSluzby) \
    X(197, fnBodyNaKruznici, Soubory) \
    X(198, fnLyxTestDelek, SezDopocet) \
    X(199, fnSezMistopisB, SezSluzby) \
    X(200, fnSezPolVytyc, SezSluzby) \
    X(201, fnLyxUpravPlochu, LyxEdit) \
    X(202, fnInfoKnCUZK, Soubory) \
    X(203, fnLyxDleElem, LyxEdit) \
    X(204, fnExportLyxZrus, LyxDavka) \
    X(205, fnUlozNast, Soubory) \
    X(206, fnSezZnQYD, SezSluzby) \
    X(207, fnKolchozGPS, Soubory) \
    X(208, fnSezVlozVysku, SezSluzby) \
    X(209, fnLyxPopisZPMZ, LyxDavka) \
    X(210, fnImportDgnPog, LyxDavka) \
    X(211, fnDyboMini, SezDavka) \
    X(212, fnSezSezOut, SezSluzby) \
    X(213, fnGPSNavig, Soubory) \
    X(214, fnSezPoznHromadne, SezSluzby) \
    X(215, fnLyxBodyRES, LyxEdit) \
    X(216, fnPrehledKU, Soubory) \
    X(217, fnSezInpCSV, SezDavka) \
    X(218, fnExpLyxAreal, LyxDavka) \
    X(219, fnSezPoznamkaDoQYD, SezSluzby) \
    X(220, fnExportVFK, LyxDavka) \
    X(221, fnDgnSezSour, DgnDavka) \
    X(222, fnDgnListMsl, DgnDavka) \
    X(223, fnLyxNaJinyBod, LyxEdit) \
    X(224, fnLyxBonityGP, LyxDavka) \
    X(225, fnLyxUnDelVFK, LyxEdit) \
    X(226, fnLyxSpecTxt, LyxEdit) \
    X(227, fnLyxSpecLine, LyxEdit) \
    X(228, fnLyxSelCentrEx, LyxEdit) \
    X(229, fnExpVfkPozem, LyxEdit) \
    X(230, fnNvfGrafMap, LyxEdit) \
    X(231, fnLyxHledNvfID, LyxDavka) \
    X(232, fnLyxRotPopis, LyxEdit) \
    X(233, fnPorovnaniBodu, Soubory) \
    X(234, fnRasPosun, Soubory) \
    X(235, fnZnovuPripoj, Soubory) \
    X(236, fnLyxOtocLine, LyxEdit) \
    X(237, fnLyxNaznacMer, LyxEdit) \
    X(238, fnLyxNaznacMerEd, LyxEdit) \
    X(239, fnLyxSplitPoly, LyxDavka) \
    X(240, FnLyxOrMapaDoKresby, LyxDavka) \
    X(241, fnLyxPorovVykr, LyxDavka) \
    X(242, fnLyxDuplicityDKM, LyxDavka) \
    X(243, fnLyxTestCentrKul13, LyxDavka) \
    X(244, fnDigitalizace, Single) \
    X(245, fnLyxSpecParCis, Single) \
    X(246, fnSezOrtVytyc, SezSluzby) \
    X(247, fnLyxUzlyGPKN, LyxDavka) \
    X(248, fn_F9, Single) \
    X(249, fnLyxZnToLine, LyxDavka) \
    X(250, fnKnWMS, Soubory) \
    X(251, fnImportWmsCuzk, LyxDavka) \
    X(252, fn_F10, Single) \
    X(253, fnWmsInfo, Single) \
    X(254, fnSezHromXY_2, SezSluzby) \
    X(255, fnImportWmsOrto, LyxDavka) \
    X(256, fnSezPrecisVyber, SezSluzby) \
    X(257, fnLyxAnal, LyxEdit) \
    X(258, fnLyxTextOmer, LyxEdit) \
    X(259, fnLyxShowQyd2, Single) \
    X(260, fnLyxSezTestMdb, LyxDavka) \
    X(261, fnLyxTestParCis, LyxEdit) \
    X(262, fnExpVfkBonity, LyxEdit) \
    X(263, fnMenuSelFn, LyxDavka) \
    X(264, fnLyxTestKresbyMdb, LyxDavka) \
    X(265, fn_F12, Single) \
    X(266, fnLyxKmdDotransf, LyxDavka) \
    X(267, fnOpenOblibene, Soubory) \
    X(268, fnWmsVyrez, Soubory) \
    X(269, fnWmsOpen, Soubory) \
    X(270, fnLyxVylBodPr, LyxDavka) \
    X(271, fnLyxOrtog, LyxEdit) \
    X(272, fnLyxKrizeniF, LyxDavka) \
    X(273, fnLyxVytycProt, LyxEdit) \
    X(274, fnLyxSouhlasProhl, LyxEdit) \
    X(275, fnLyxLineInParc, LyxDavka) \
    X(276, fnLyxBonDily, LyxDavka) \
    X(277, fnLyxUndel_ID, LyxEdit) \
    X(278, fnLyxPloDily, LyxDavka) \
    X(279, fnLyxLinPloSum, LyxDavka) \
    X(280, fnLyxTestArc, LyxEdit) \
    X(281, fnLyxTestArc1, LyxEdit) \
    X(282, fnLyxAsocTxt, LyxEdit) \
    X(283, fnExpQyd1512, LyxDavka) \
    X(284, fnSezKKQyd, SezSluzby) \
    X(285, fnLyxIdOpu, LyxEdit) \
    X(286, fnSezInpExcelKU, SezDavka) \
    X(287, fnLyxKrizBrem, LyxDavka) \
    X(288, fnWSGP, Single) \
    X(289, fnLyxArealToShape, LyxDavka) \
    X(290, fnSezInpDmr5g, SezDavka) \
    X(291, fnLyxArealToLine, LyxDavka)

// Each table row becomes one enumerator whose value is its number, so a TCmd and the Tag of its
// action are the same number: X(62, fnLyxPline, LyxEdit) yields fnLyxPline = 62. A name used twice
// fails to compile here. A number used twice would pass here, since enumerators may share a value,
// but then fails in CmdFamilyOf as a duplicate case label. A gap in the numbers is not caught by
// the compiler in either place.
enum class TCmd : uint16_t {
// The family is ignored in this expansion. The helper macro is undefined right after use because
// macros ignore namespaces and would otherwise reach every file that includes this header.
#define TARVO_CMD_ENUM(n, name, family) name = n,
    // The expansion ends in a comma after the last row, which an enumerator list allows, so the
    // final row needs no special form.
    TARVO_COMMANDS(TARVO_CMD_ENUM)
#undef TARVO_CMD_ENUM
};

// The highest command number, kept by hand: nothing derives it from the table, so a row added at
// the end needs this raised too. Numbers start at 1, therefore an array indexed by command number
// needs CmdCount + 1 = 292 elements, with index 0 belonging to no command. The numbering rule
// stated at CheckNumbering in UActLst.h names 290 and 291 itself and is affected by a new row as
// well.
constexpr uint16_t CmdCount = 291;

// A scoped enum does not convert to an integer by itself, so callers that need the plain number,
// such as lists of commands to enable, go through here: CmdNo(TCmd::fnLyxPline) is 62. The cast
// loses nothing because uint16_t is the underlying type of TCmd.
constexpr uint16_t CmdNo(TCmd c) { return static_cast<uint16_t>(c); }

// The handler family of a command number; None for a number without a command.
constexpr TCmdFamily CmdFamilyOf(int32_t n) {
    // The parameter is as wide as an action's Tag, so a stray Tag reaches the default branch
    // unchanged. Narrowed to 16 bits first, 65598 would become 62 and be taken for fnLyxPline.
    // Negative numbers end in the default branch too.
    switch (n) {
// One case label per row, taken from the same table as TCmd, so enum and families cannot drift
// apart. Two rows with the same number stop the build at this switch.
#define TARVO_CMD_FAMILY(n, name, family) \
    case n:                                \
        return TCmdFamily::family;
        // Row 157 expands to a case that returns TCmdFamily::WLind, and BindHandlers then gives
        // that action the GDM_WLIND message.
        TARVO_COMMANDS(TARVO_CMD_FAMILY)
#undef TARVO_CMD_FAMILY
    default:
        // The same answer as for the rows marked None: 0, 292 and 22 all give None. The result
        // therefore cannot tell whether a command exists, just that no family message or handler
        // of its own is declared for it.
        return TCmdFamily::None;
    }
}

// Snap modes: the Tags of the snap actions.
enum class TSnapMode : uint16_t {
    // Here 0 is a real mode with a Tag of its own, unlike in TCmd, where numbers start at 1. It is
    // also the initial value of TFCmdLst::UserDefSnap, so the table starts out with this mode
    // recorded.
    fnSnapNone = 0,
    // Snap Tags overlap the command numbers: 1 is fnSelect1 in the main list and this mode in
    // ActionUchyt. The number has a meaning just together with its list or with the message that
    // carries it, GDM_CMD_SNAP.
    fnSnapNear = 1,
    fnSnapVert = 2,
    fnSnapMidP = 3,
    fnSnapCentr = 4,
    fnSnapOrigin = 5,
    fnSnapInters = 6,
    fnSnapPulka = 7,
    fnSnapDotah = 8,
    // A further mode also needs an action with its Tag in ActionUchyt; TFCmdLst::Snap looks the
    // mode up there by Tag and has nothing to return otherwise.
    fnSnapSeznam = 9
};

// The result is a bare uint16_t, so the compiler no longer sees which enum it came from. Pass it
// to TFCmdLst::Snap and not to Fn: fnSnapMidP gives 3, and Fn(3) would be the action of
// fnNoveOkno.
constexpr uint16_t CmdNo(TSnapMode m) { return static_cast<uint16_t>(m); }

// View commands: the Tags of the view actions.
enum class TViewCmd : uint16_t {
    // Numbering starts at 1, again overlapping TCmd and TSnapMode. The handlers in BindHandlers
    // send this number as the content of a GDM_VIEWCMD message to the helper, not as its first
    // parameter, which is 0 for view commands.
    fnOknoAll = 1,
    fnOkno = 2,
    fnOknoMinule = 3,
    fnOknoMinus = 4,
    fnOknoPlus = 5,
    fnOknoPosun = 6,
    fnOknoPrekresli = 7,
    // The values are written out because they must match the Tags of the actions in
    // ActionListOkna; inserting a command in the middle and renumbering would change what the
    // existing buttons ask for.
    fnOknoStred = 8
};

// As with snap modes, the plain number does not belong in TFCmdLst::Fn: fnOknoStred gives 8, which
// in the main list is fnUlozit. View actions are found through ActionListOkna.
constexpr uint16_t CmdNo(TViewCmd c) { return static_cast<uint16_t>(c); }

} // namespace tarvo
