// What a placed raster needs of the map layer that owns it: its raster, the layer's drawing
// transparency, its source name (which names the key file beside the raster), the georeference and
// outline updates it makes when the raster's transformation changes, its protocol and status lines, and
// the redraw that a server's answer for its drawing asks for.
#pragma once

#include "foundation/SIGLIB_Transf.h"

#include <cstdint>
#include <string>

namespace tarvo {

class TBaseBitmap;
struct TPosRotMerDataM;

class IRasterOwner {
public:
    virtual ~IRasterOwner() = default;

    // The layer's raster; none while it has not made one.
    virtual TBaseBitmap* Ras() = 0;
    // Drawing transparency; 1 is opaque.
    virtual double XAlpha() const = 0;
    virtual std::string SourceName() const = 0;
    // The transformation becomes the raster's bitmap-to-map transformation and the outline is renewed.
    virtual void SetTrKlicR(const T2DTransf& Tr) = 0;
    // Rebuilds the raster's outline from its extent and transformation.
    virtual void SetKlicWe() = 0;
    virtual void SetPosRot(const T2DTransf& Tr, const TPosRotMerDataM& Def) = 0;
    virtual void ResetPosRot() = 0;
    // 1: the local transformation was cancelled, 2: the local shift was.
    virtual void PisProtokol(int32_t Kind) = 0;
    // Whether the layer is a layer of raster image files.
    virtual bool IsRasterFileLayer() const = 0;
    // A temporary text of the status line.
    virtual void TmpStatus(const std::string& Text) = 0;
    // A server's answer for the layer's drawing is in: the views that show the layer are to be drawn
    // again, once for all answers that come before that redraw.
    virtual void AnswerArrived() = 0;
};

// An owner that takes nothing up: for a raster opened outside any layer (walks and benchmarks).
class TSilentRasterOwner : public IRasterOwner {
public:
    TBaseBitmap* Ras() override { return Raster; }
    double XAlpha() const override { return 1; }
    std::string SourceName() const override { return Name; }
    void SetTrKlicR(const T2DTransf&) override {}
    void SetKlicWe() override {}
    void SetPosRot(const T2DTransf&, const TPosRotMerDataM&) override {}
    void ResetPosRot() override {}
    void PisProtokol(int32_t) override {}
    bool IsRasterFileLayer() const override { return true; }
    void TmpStatus(const std::string&) override {}
    void AnswerArrived() override {}

    TBaseBitmap* Raster = nullptr;
    std::string Name;
};

} // namespace tarvo
