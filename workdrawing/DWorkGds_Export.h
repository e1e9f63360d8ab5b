// What the drawing's exports ask of the export windows: the windows of the export subsystem (DIKAT, DGN,
// the DGN of graphic notes, Atlas DMT, DXF, OBR, areals), each performing its export when shown, and the
// easement export to DGN. The drawing binds a window to itself at every call, and lets it go when it is
// freed.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TGdsPoly;

// The plan a Lyx export of the drawing writes: its survey-record number while elements (the parts of
// the plan) are selected, else 0, the whole drawing.
int32_t LyxExportZpmz(const TGdsPoly& drawing);

class TDrawingExportWindow {
public:
    virtual ~TDrawingExportWindow() = default;
    // The drawing it exports; none lets the drawing go.
    virtual void SetGds(TGdsPoly* drawing) = 0;
    virtual TGdsPoly* Gds() const = 0;
};

// The DGN export (TFQydDgn): the own-map mode and the land-parcel-register mode.
class TQydDgnWindow : public virtual TDrawingExportWindow {
public:
    virtual void SetJeVlastMap(bool on) = 0;
    virtual void SetJeToLpis(bool on) = 0;
};

// The easement export (TFQydDgnZeqB): binding can fail, the drawing then stays none and the error text
// tells why.
class TDgnZeqBWindow : public virtual TDrawingExportWindow {
public:
    virtual std::string Errs() const = 0;
};

// The OBR and areal exports (TFExpLyxObr, TFExpLyxAreal): whether the new window could not start.
class TExpLyxWindow : public virtual TDrawingExportWindow {
public:
    virtual bool JeChyba() const = 0;
};

} // namespace tarvo
