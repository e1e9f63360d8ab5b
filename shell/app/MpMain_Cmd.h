// What runs the main window's commands: a drawing, shapefile or GRE/OBR drawing under edit takes the
// edit commands and their input events through this port.
#pragma once

#include <any>
#include <cstdint>

namespace tarvo {

struct TEventRec;

class TCmdReceiver {
public:
    virtual ~TCmdReceiver() = default;
    virtual void StartCmd(uint16_t cmd, const std::any& param) = 0;
    virtual void EndCmd(uint16_t cmd) = 0;
    // An input event of the running command.
    virtual void CmdEvent(uint16_t cmd, TEventRec& e) = 0;
};

// Edit commands of the drawing under edit: started and ended on it, and their events go to it.
bool IsDrawingCmd(uint16_t cmd);
// Commands that a shapefile under edit takes before the drawing.
bool IsShapeFirstCmd(uint16_t cmd);

} // namespace tarvo
