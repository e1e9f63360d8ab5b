// The state of the main window's menus and commands as a rule over the window's state: which menus
// show, which commands are visible or enabled, and the auxiliary drawing colours.
#pragma once

#include <cstdint>

namespace tarvo {

struct TMenuItemsInput {
    bool Destroying = false;
    bool Windows = false; // at least one map window
    bool DrawingUnderEdit = false, ShpUnderEdit = false, DgnUnderEdit = false, ObrUnderEdit = false;
    int32_t NumZxl = 0;     // protocol templates
    int32_t PocTbm = 0;     // tiled rasters
    bool CuzkOK = false;    // the connection to the cadastral office is known to be up
    bool WmsAllowed = false;
    int32_t ViewToolbarTag = 0;
    bool ViewToolbarVisible = false;
    int32_t QyoCount = 0;   // object drawings
    bool KuDbConnected = false;
    int32_t PocDbfInfo = 0; // database information sources
    bool Selection = false; // the broker has a selection
    bool CernaOkna = false;
    int32_t WorkDrawings = 0; // open work drawings, the one under edit among them
};

struct TMenuItemsState {
    bool Cmd77Enabled = false; // set only while the window is not being destroyed
    bool DrawToolbar = false;
    bool Protokoly = false, Dgn = false, Obr = false, Shp = false, Rastr = false, Sluzby = false, Okna = false,
         Poznamky = false;
    bool Cmd202Enabled = false;
    bool ViewToolbarEnabled = false, ZmenaPohleduChecked = false;
    bool Cmd1Visible = false, Cmd216Visible = false, Cmd19Visible = false, Cmd20Visible = false;
    bool Cmd251Enabled = false, Cmd268Enabled = false, Cmd250Enabled = false;
    bool FKeysVisible = false; // F9, F10, F12
    bool Cmd128Enabled = false;
    bool Cmd241Enabled = false; // the comparison of two drawings: another open beside the one under edit
    uint8_t PomColor = 15;        // 14 on black windows
    uint32_t PomBackground = 0;   // colour values, red in the low byte
    uint32_t PomSecond = 0;       // silver on black windows, else grey
};

TMenuItemsState MenuItemsState(const TMenuItemsInput& in);
// The work drawings open in the program, the one under edit among them.
int32_t OpenWorkDrawings();

} // namespace tarvo
