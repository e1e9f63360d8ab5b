// A print device that records its one page as a picture (the program's metafile): the page is a sheet
// of paper of a size in millimetres at a resolution, BeginDoc starts a new picture and EndDoc closes it.
// The picture is shown at any size (a preview) or written as a vector file of the paper's size.
#pragma once

#include "platform/Print.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPicture;
class QRectF;

namespace tarvo::platform {

class TPainterCanvas;

class TPictureDevice final : public TPagePrintDevice {
public:
    // The largest paper a picture read from outside may have, mm.
    static constexpr double MaxPaperMM = 100000;
    TPictureDevice(double WidthMM, double HeightMM, int32_t Dpi = 600);
    ~TPictureDevice() override;
    // A picture of the paper with what Draw drew on its canvas, closed also when Draw raises; none when no
    // picture can be started.
    static std::unique_ptr<TPictureDevice> Record(double WidthMM, double HeightMM, int32_t Dpi,
                                                  const std::function<void(TCanvas&)>& Draw);
    // A new picture of this device's paper the same way; false when it cannot be started.
    bool Record(const std::function<void(TCanvas&)>& Draw);
    // The same drawn on the picture's painter (page pixels), for what a canvas does not draw: images
    // scaled, documents.
    bool RecordPainting(const std::function<void(QPainter&)>& Draw);

    // A new paper size; ignored while a picture is recorded.
    void SetPaper(double WidthMM, double HeightMM);
    double WidthMM() const { return FWidthMM; }
    double HeightMM() const { return FHeightMM; }
    int32_t PageWidth() const { return FPageWidth; }
    int32_t Dpi() const { return FDpi; }
    int32_t PageHeight() const { return FPageHeight; }

    bool BeginDoc() override;
    void EndDoc() override;
    bool Printing() const override { return FPainter != nullptr; }
    TCanvas* Canvas() override;

    // Nothing recorded yet.
    bool Empty() const { return !FPicture; }
    // A picture of the same paper with what this one recorded.
    std::unique_ptr<TPictureDevice> Copy() const;
    // The recorded page stretched over Target of the painter's device.
    void Play(QPainter& Painter, const QRectF& Target) const;
    // The recorded page as a PDF page (".pdf") or an SVG drawing (any other name) of the paper's size,
    // written whole through the atomic writer; raises EFCreateError when it cannot be written and
    // EPrintError when nothing was recorded.
    void SaveToFile(const std::string& FileName) const;

    // The recorded page drawn over a transparent image of Width x Height pixels, as PNG bytes; empty
    // when nothing was recorded.
    std::string PngBytes(int32_t Width, int32_t Height) const;

    // The picture's EMF form: a header with the paper as frame (0.01 mm) and the page as reference
    // device, one comment carrying the recorded picture, the end record. An empty picture gives the
    // empty EMF: header and end record, zero frame.
    std::string EmfBytes() const;
    static std::string EmptyEmf();
    // The length of the EMF that starts at Data: its header's byte count, when the header is whole,
    // the count lies within Size and the records fill it exactly; 0 otherwise.
    static size_t EmfLength(const uint8_t* Data, size_t Size);
    // The picture of the EMF at Data (EmfLength bytes of it): one of ours exactly as recorded, the
    // empty EMF as an empty picture, another program's replayed from its SVG form; none when the
    // bytes are no EMF or cannot be replayed.
    static std::unique_ptr<TPictureDevice> FromEmf(const uint8_t* Data, size_t Size);

protected:
    bool OutputPage(const TBitmap&) override { return true; }

private:
    // Replays a foreign EMF of Size bytes onto a new picture.
    static std::unique_ptr<TPictureDevice> FromForeignEmf(const uint8_t* Data, size_t Size);

    double FWidthMM, FHeightMM;
    std::unique_ptr<QPicture> FPicture;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
};

} // namespace tarvo::platform
