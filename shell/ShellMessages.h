// Window messages of the application shell: the command messages of the command table and the
// messages of the main window and the global helper. Numbers the lower libraries name already
// (display/DGBroker.h, display/DGBroker_View.h, display/DisplayMsg.h, workdrawing/DWorkGds_Msg.h: 1161,
// 1245, 1275, 1332, 1346) are used from there.
#pragma once

#include "display/DisplayMsg.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <cstdint>

namespace tarvo {

constexpr uint32_t WM_USER = 1024; // the helper posts it to itself when its creation ends

// Posted by the command table, wParam the command, lParam the action (TCmdAction*).
constexpr uint32_t GDM_CMD_SOUBORY = 1156; // to the main window; 244 goes to the helper
constexpr uint32_t GDM_CMD_SEZDOPOCET = 1157;
constexpr uint32_t GDM_CMD_SEZSLUZBY = 1158;
constexpr uint32_t GDM_CMD_SEZDAVKA = 1159;
constexpr uint32_t GDM_CMD_DGNDAVKA = 1160;
constexpr uint32_t GDM_CMD_LYXDAVKA = 1162;
constexpr uint32_t GDM_MAPKEY = 1163;      // wParam key code, lParam shift state
constexpr uint32_t GDM_CMD_SNAP = 1164;    // wParam snap mode
constexpr uint32_t GDM_SNAPCHANGED = 1165; // sent to the main window, lParam the snap action
constexpr uint32_t GDM_LUPA = 1173;        // the magnifier was switched
constexpr uint32_t GDM_CTRLUP = 1166;
constexpr uint32_t GDM_WLIND = 1248;     // route commands; no window handles them
constexpr uint32_t GDM_GREEDTXT = 1249;  // command 168
constexpr uint32_t GDM_LPIS = 1263;      // agricultural-parcel actions; no window handles them
constexpr uint32_t GDM_FIXCMD = 1264;    // to the helper: active-direction commands, wParam the command
constexpr uint32_t GDM_FIXSTAT = 1265;  // posted to all forms: the fix flags of line input changed
constexpr uint32_t GDM_FKEY = 1270;      // commands 248, 252 and 265
constexpr uint32_t GDM_SHOWQYD2 = 1272;  // command 259
constexpr uint32_t GDM_FIXKEY = 1282;      // to the helper: one-key fix toggles, wParam 'A', 'D' or 'S'
constexpr uint32_t GDM_FENCEINPUT = 1261; // to the fence window: wParam 1 rectangle, 2 polygon, 4 with holes
constexpr uint32_t GDM_FIXSMEREND = 1378; // to all forms: a direction pick or input ended (wParam result, lParam flags)
constexpr uint32_t GDM_TBMPOS = 1409;

// Messages of the main window.
constexpr uint32_t GDM_FEATUPDATE = 1244;     // the drawing under edit reads its feature settings again
constexpr uint32_t GDM_TOOLMSG = GDM_TOOLPARAM; // for the tool window of the drawing under edit
constexpr uint32_t GDM_SEZGRID = 1371;        // for the grid window of the active coordinate list
constexpr uint32_t GDM_ACTXYZ = 1226;         // lParam the active coordinate list (TXyzObj0*) or none
constexpr uint32_t GDM_CLEARSELECTION = 1250; // clear the selection in all drawings
constexpr uint32_t GDM_MARKIDENT = 1143;      // wParam not 0: the identification mark at lParam's event (TEventRec*)
constexpr uint32_t GDM_COPYDATAIN = 1284;     // sent: a block of the partner, lParam the channel window
constexpr uint32_t GDM_NEWMAPWIN = 1327;      // a new map window
constexpr uint32_t GDM_ZOOMRECT = 1338;       // lParam the rectangle (TDRect) the map view shows
constexpr uint32_t GDM_NAJEZD = GDM_POINTAT;   // the arrow: wParam 0 centre, 2 fit; lParam the object (TObjSelect) or none
constexpr uint32_t GDM_NAJEZDIDX = 1424;     // to all forms: lParam the marked element's index (int64_t) or none
constexpr uint32_t GDM_GPSSYMBOL = 1376;      // lParam the object (TObjSelect) or none
constexpr uint32_t GDM_FITNEWVIEW = 1384;     // lParam the new map window (QWidget*)
constexpr uint32_t GDM_WMSINFOTEST = 1406;    // whether WMS feature information is possible
constexpr uint32_t GDM_SELECTIONDONE = 1345;  // a batch change of the selection ended

// The main window's start-up.
constexpr uint32_t GDM_FONTCHANGED = 1153;  // sent to all forms, lParam the font (QFont)
constexpr uint32_t GDM_PREHLEDKU_LOAD = 1279; // to the cadastral-area overview: load its table
constexpr uint32_t GDM_STARTTASKS = 1280;   // wParam a message to post first, then the idle tasks run
constexpr uint32_t GDM_STARTDONE = 1335;
constexpr uint32_t GDM_OPENLIST = 1369;     // open the entries of the helper's open list
constexpr uint32_t GDM_RESTOREWORKSPACE = 1253;
constexpr uint32_t GDM_WSGP = 1416; // command 288; no window handles it

} // namespace tarvo
