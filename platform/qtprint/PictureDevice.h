// A print device that records its one page as a picture (the program's metafile): the page is a sheet
// of paper of a size in millimetres at a resolution, BeginDoc starts a new picture and EndDoc closes it.
// The picture is shown at any size (a preview) or written as a vector file of the paper's size.
#pragma once

#include "platform/Print.h"

#include <memory>
#include <string>

class QPainter;
class QPicture;
class QRectF;

namespace tarvo::platform {

class TPainterCanvas;

class TPictureDevice final : public TPagePrintDevice {
public:
    TPictureDevice(double WidthMM, double HeightMM, int32_t Dpi = 600);
    ~TPictureDevice() override;

    // A new paper size; ignored while a picture is recorded.
    void SetPaper(double WidthMM, double HeightMM);
    double WidthMM() const { return FWidthMM; }
    double HeightMM() const { return FHeightMM; }
    int32_t PageWidth() const { return FPageWidth; }
    int32_t PageHeight() const { return FPageHeight; }

    bool BeginDoc() override;
    void EndDoc() override;
    bool Printing() const override { return FPainter != nullptr; }
    TCanvas* Canvas() override;

    // Nothing recorded yet.
    bool Empty() const { return !FPicture; }
    // The recorded page stretched over Target of the painter's device.
    void Play(QPainter& Painter, const QRectF& Target) const;
    // The recorded page as a PDF page (".pdf") or an SVG drawing (any other name) of the paper's size,
    // written whole through the atomic writer; raises EFCreateError when it cannot be written and
    // EPrintError when nothing was recorded.
    void SaveToFile(const std::string& FileName) const;

protected:
    bool OutputPage(const TBitmap&) override { return true; }

private:
    double FWidthMM, FHeightMM;
    std::unique_ptr<QPicture> FPicture;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
};

} // namespace tarvo::platform
