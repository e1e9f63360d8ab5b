// Window messages and broker event codes of the work drawing. The numbers that the display core names
// already keep their one constant there: GDM_EVENT 1144 (DGBroker.h), GDM_UNDOVERT 1130, GDM_CLOSEPOLY
// 1131, GDM_FINISH 1132, GDM_FEATCHANGE 1246, GDM_SYMFEATCHANGE 1247, GDM_ACCEPT 1360 (DGBroker.h) and
// GDM_DBLINK 1362 (DgData_DbList.h).
#pragma once

#include <cstdint>

namespace tarvo {

// Window messages.
constexpr uint32_t GDM_CMD_LYXEDIT = 1161;  // to the main window: start the drawing-edit command in wParam
constexpr uint32_t GDM_EDITFORM = 1177;     // to the running command's tool window: wParam change code, lParam value
constexpr uint32_t GDM_PICKACTION = 1180;   // to the main window: wParam 4 cadastral information, 5 command by sample
constexpr uint32_t GDM_QYDOPENED = 1251;    // to the main window: another window opened a drawing for edit
constexpr uint32_t GDM_WORKGDSFREED = 1252; // posted to every form: an editable work drawing is freed
constexpr uint32_t GDM_MAGNIFIER = 1262;    // posted to the magnifier's view with a point to show
constexpr uint32_t GDM_FIXSMER = 1266;      // sent to every form with a new active direction
constexpr uint32_t GDM_EDITOPENED = 1273;   // posted to the main window with the element under edit
constexpr uint32_t GDM_PROJFEAT = 1275;     // posted to TMainPom with a project drawing's name
constexpr uint32_t GDM_EDITSTARTS = 1276;   // sent to every form when an edit opens
constexpr uint32_t GDM_ODCHYLKY = 1283;     // posted to every form after a drawing's deviation rule changed
constexpr uint32_t GDM_REDRAWALL = 1328;    // sent to the main window: redraw every view
constexpr uint32_t GDM_ENDCMD = 1332;       // sent to the main window: wParam 0 ends the command, 1 only lParam's,
                                           // 2 only lParam's, whose receiver was freed and is not told
constexpr uint32_t GDM_INSERTCENTR = 1388; // posted to the main window: insert the centroid of lParam (TCentrIndex2)
constexpr uint32_t GDM_SETSNAP = 1367;      // sent to the main window, wParam the snap mode
constexpr uint32_t GDM_VIEWEVENT = 1365;    // sent to all forms with every view event, lParam the event (TEventRec*)
constexpr uint32_t GDM_DIMREFRESH = 1404;   // posted to the tool window: reload its values

// Broker event codes that close a line by the closing kinds 1 to 3.
constexpr uint16_t GDM_CLOSEPOLY1 = 1267;
constexpr uint16_t GDM_CLOSEPOLY2 = 1268;
constexpr uint16_t GDM_CLOSEPOLY3 = 1269;

// Drawing-edit commands sent with GDM_CMD_LYXEDIT.
constexpr int64_t CmdSeznamParcel = 180; // the drawing's parcel list, the drawing in lParam

} // namespace tarvo
