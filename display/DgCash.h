// Drawing cache: every vector figure of every source ends here as integer device points. Pen moves
// and segments collect into polylines that share one display header; a change of header, a full
// buffer or a flush hands the whole batch to the device in one call (PolyPolyline for lines,
// PolyPolygon for filled figures, the hatch fill for hatched ones). From the header's weight and the
// view's pixel size the cache decides whether lines are thin (one device pixel) or wide (polygons
// built by the wide-line module).
//
// The cache is one program-wide state: one source draws into one view at a time, and every drawing
// pass ends with FlushCash.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/SIGLIB.h"           // TDPoint
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

namespace platform {
class TCanvas;
}
class TGDSource;
class TGDView;

constexpr int32_t CashPoints = 8000; // capacity N of the shared buffers; polylines N / 2

// What the cache reads and sets of the source that draws into it.
class TCashClient {
public:
    virtual ~TCashClient() = default;
    // The shared point and count buffers of the broker (AP, ADesc); none for a source without one.
    virtual platform::TPoint* CashPointBuffer() = 0;
    virtual int32_t* CashCountBuffer() = 0;
    // Size of one device pixel in metres of presentation (PixSize).
    virtual double CashPixSize() = 0;
    virtual bool CashXorMod() = 0;
    // Open thin lines get their last pixel (CorrectEndLine).
    virtual bool CashCorrectEndLine() = 0;
    // Wide lines get round joins and caps: the line is not dashed (Obloucky).
    virtual bool CashRoundEnds() = 0;
    // 0 none, 1 first ring of a fill object, 2 further rings (PrFillObjectState).
    virtual uint8_t& CashFillObjectState() = 0;
    // ALTERNATE or WINDING (RequestedFillMode).
    virtual int32_t& CashRequestedFillMode() = 0;
    // The current view and the canvas it draws on (WCan); none draws nothing.
    virtual TGDView* CashView() = 0;
    virtual platform::TCanvas* CashCanvas() = 0;
    // Pen and brush of the canvas for a header (SetCanProperties).
    virtual void CashSetCanProperties(const TDispHdr& Hdr, uint8_t Cerna) = 0;
    // The drawing source behind the client, for the hatch fill; none for other clients.
    virtual TGDSource* CashSource() { return nullptr; }
};

// The one batch. Counts[NCounts - 1] is the open polyline (it may be empty).
struct TCashSlot {
    TDispHdr Hdr; // compared as one 64-bit value
    int32_t* Counts = nullptr;
    int32_t MaxCounts = 0;
    int32_t NCounts = 0;
    platform::TPoint* Points = nullptr;
    int32_t MaxPoints = 0;
    int32_t NPoints = 0;
    bool OnePoint = false; // the last finished polyline had one point and was widened to two
    uint8_t Cerna = 0;     // colour override of black-and-white views, taken when the batch starts
};

// The hatch fill's entry: a hatched batch (fill word bit 15) is handed over with its header (flag
// cleared, pen colour = fill colour). The batch is no longer in the cache when this runs, so the
// hatch fill may draw through the cache again; it must copy the points and counts first, since the
// cache reuses their storage. Bound to HatchFill (DFillPol) from the start; tests may bind their own.
using TCashHatchFill =
    std::function<void(TGDSource* Source, TGDView* View, const TDispHdr& Hdr, uint8_t Cerna,
                       const platform::TPoint* Points, const int32_t* Counts, int32_t NCounts)>;

class TDrawCash {
public:
    // Makes a header current: keeps the batch (same header, room left), or finishes it, flushes it
    // and opens a new one. Thin headers differing only in weight are one batch; Cerna is no part
    // of the key.
    void SetCashProperties(TCashClient& S, const TDispHdr& Hdr, uint8_t Cerna);
    // Finishes the open polyline and draws the batch; afterwards no batch is open.
    void FlushCash(TCashClient& S);
    // Ends a figure. A batch of thin solid lines stays open for the next figure, which continues it
    // only with the same header and colour override (else it is flushed first): consecutive figures
    // of one pen reach the device in one call, in their order. Any other batch is flushed.
    void EndFigure(TCashClient& S);
    // Ends the open polyline (in wide mode: draws the collected wide line).
    void FinishSegments(TCashClient& S);
    void MoveTo_(TCashClient& S, const platform::TPoint& P);
    void LineTo_(TCashClient& S, const platform::TPoint& P);
    void Line_(TCashClient& S, const platform::TPoint& P1, const platform::TPoint& P2);
    // The following rings form one filled figure with holes, until PrEndFillObject.
    void PrStartFillObject(TCashClient& S);
    void PrEndFillObject(TCashClient& S);

    // Fractional device points: collected for the wide line in wide mode, else rounded.
    void WMoveTo_(TCashClient& S, const TDPoint& P);
    void WLineTo_(TCashClient& S, const TDPoint& P);
    // Emits the collected wide line as one polygon batch filled under WINDING and flushes it.
    void DrawWideLine(TCashClient& S);

    const TCashSlot& Slot() const { return FSlot; }
    int32_t OpenBatches() const { return FOpen ? 1 : 0; }
    const platform::TPoint& PenPos() const { return FPenPos; }
    const TDispHdr& CurrentHdr() const { return FCurHdr; }
    uint8_t CurrentCerna() const { return FCurCerna; }
    // While true the work rectangles of the sources grow by WideWidth pixels (kept in CashWide).
    bool Wide() const;
    double WideWidth() const; // pixels, in halves
    double WideWidthRaw() const { return FWideRaw; }
    // Reductions of dense outlines, switched by the styled-line code.
    bool ReduceCollinear = false;
    bool RemoveSpikes = false;

    // Back to the start: no batch, pen at (0, 0), empty header, grown storage released.
    void Reset();

private:
    bool OpenLineBatch() const { return FSlot.Hdr.BruS == 1; }
    int32_t& OpenCount() { return FSlot.Counts[FSlot.NCounts - 1]; }
    void OpenBatch(TCashClient& S, const TDispHdr& Hdr, uint8_t Cerna);
    // Room for n points or polylines in all: a filled figure beyond the buffers moves the batch to
    // storage of the cache's own, which only grows.
    void EnsurePoints(int32_t n);
    void EnsureCounts(int32_t n);
    void Append(const platform::TPoint& P);
    void MakeHole();
    void Reduce();

    TCashSlot FSlot;
    bool FOpen = false;
    bool FEnded = false; // the open batch's last figure has ended (EndFigure)
    platform::TPoint FPenPos;
    TDispHdr FCurHdr;
    uint8_t FCurCerna = 0;
    double FWideRaw = 0;
    int32_t FPointRoom = 0; // storage behind Points and Counts
    int32_t FCountRoom = 0;
    std::vector<platform::TPoint> FOwnPoints;
    std::vector<int32_t> FOwnCounts;
};

// The header of a wide line's polygon: filled with the pen colour, weight and style 0; below one
// pixel of width not filled, so that the outline alone is drawn.
TDispHdr WidePolygonHdr(const TDispHdr& Hdr, double W);

// The program's one cache.
TDrawCash& DrawCash();
// Start-up state of the cache, the hatch entry and the wide-line buffers.
void ResetDrawCash();

} // namespace tarvo
