// What runs the main window's commands: a drawing, shapefile or GRE/OBR drawing under edit takes the
// edit commands and their input events through this port.
#pragma once

#include "platform/Controls.h" // vk
#include "platform/Messages.h" // TMessage

#include <any>
#include <cstdint>

namespace tarvo {

class TArcInfGds;
class TGDSource;
class TGdsPoly;
struct TEventRec;

class TCmdReceiver {
public:
    virtual ~TCmdReceiver() = default;
    virtual void StartCmd(uint16_t cmd, const std::any& param) = 0;
    virtual void EndCmd(uint16_t cmd) = 0;
    // An input event of the running command.
    virtual void CmdEvent(uint16_t cmd, TEventRec& e) = 0;
    // The feature settings read again (1244).
    virtual void FeatUpdate() {}
    // A message for the tool window of the running command (1245).
    virtual void ToolMessage(platform::TMessage&) {}
    // The drawing-by-element command finished with the chosen element (1180 with 5).
    virtual void DokonciDleElem(const std::any&) {}
};

// A work drawing as the receiver: the drawing under edit (the helper's wQyd), or the one a command's
// message named. Its own command machine starts and ends the commands and forwards their events to the
// command's window.
class TWorkDrawingCmds : public TCmdReceiver {
public:
    explicit TWorkDrawingCmds(TGdsPoly* drawing = nullptr) : FDrawing(drawing) {}
    void StartCmd(uint16_t cmd, const std::any& param) override;
    void EndCmd(uint16_t cmd) override;
    void CmdEvent(uint16_t cmd, TEventRec& e) override;
    void ToolMessage(platform::TMessage& m) override;
    void DokonciDleElem(const std::any& cmd) override;

private:
    TGdsPoly* Drawing() const;
    TGdsPoly* FDrawing; // none: the drawing under edit
};

// The shapefile layer under edit as the receiver: its vertex commands and their events. The events of the
// move-point command go to the work drawing, whose tool takes them while it runs.
class TShapeCmds : public TCmdReceiver {
public:
    explicit TShapeCmds(TGDSource* const& shape) : FShape(shape) {}
    // The layer under edit when it is a shapefile layer.
    TArcInfGds* Shape() const;
    void StartCmd(uint16_t cmd, const std::any& param) override;
    void EndCmd(uint16_t cmd) override;
    void CmdEvent(uint16_t cmd, TEventRec& e) override;

private:
    TGDSource* const& FShape;
};

// The hourglass for the scope; nested ones restore in turn.
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

namespace vk = platform::vk; // the map keys' codes

} // namespace tarvo
