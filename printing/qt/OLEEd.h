// "Vložení objektu do tisku": the dialog through which the print wizard puts a picture onto a print
// page. The picture comes from a file or the clipboard and becomes a printer-referenced picture; the user
// looks at it, pans and zooms it, and chooses the print scale or the printed width or height. One dialog
// lives for the whole run, so the last picture and the view scale carry over.
#pragma once

#include "platform/Types.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvo {

namespace platform {
class TPictureDevice;
}
class TFOknoEmf;

// The object as loaded: a bitmap, or a metafile with its frame (0.01 mm).
struct TOlePicture {
    QImage Bitmap;
    std::unique_ptr<platform::TPictureDevice> Metafile;
    platform::TPoint Frame{0, 0};

    // A metafile, its frame its paper.
    static TOlePicture OfMetafile(std::unique_ptr<platform::TPictureDevice> picture);
    bool IsMetafile() const { return Metafile != nullptr; }
    // Its width and height in pixels.
    platform::TPoint Pixels() const;
};

class TFLoadOLE : public QDialog {
public:
    explicit TFLoadOLE(QWidget* parent = nullptr);
    ~TFLoadOLE() override;

    // Sizes and MF from BMP.
    void Dopocitej();
    // Shows the natural size, sets the print scale to 1, rebuilds the quick preview and shows text.
    void Dopocti2(const std::string& text);
    // Shows PrintScale in its box and the printed sizes from it.
    void SetPrintScale();
    // "Načti ze souboru".
    void LoadFromFile();
    // "Ze schránky" and Ctrl+V.
    void LoadFromClipboard();
    // "Ulož jako metafile".
    void SaveMetafile();
    // Double click in the view: the whole object in the view.
    void FitView();
    // The view scale box read and applied ("Proveď").
    void ApplyViewScale();

    std::string err;
    double Scale = 1;
    int32_t nreq = 0;
    int32_t MouseX = 0, MouseY = 0;
    int32_t XOfset = 0, YOfset = 0;
    bool DoOpen = false;
    std::unique_ptr<platform::TPictureDevice> MF;
    TOlePicture BMP;
    QImage InternalBMP;
    platform::TPoint ViewSize{0, 0};
    platform::TPoint AdjustedSize{0, 0};
    platform::TPoint AdjustedSizeScr{0, 0};
    double PrintScale = 1;

    QLabel *LabW, *LabH, *LabWmm, *LabHmm, *LabWpx, *LabHpx, *Result;
    QLineEdit *EdWidth, *EdHeight, *EdScale, *EdPrintScale;
    QPushButton *BtnApply, *BtnScale1, *BtnPrintScale1, *BtnFile, *BtnClipboard, *BtnSave, *BtnCancel, *BtnOK;
    QWidget* View;
    QTimer* Timer;
    // The start-up choice (replaced by tests): the chosen item, -1 for Cancel.
    std::function<int32_t(const std::string& text, const std::vector<std::string>& items)> Choose;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TView;
    friend class TView;
    // A picture file into BMP and MF; 0, or -1 with err when it cannot be read.
    int32_t LoadPicture(const std::string& fileName);
    void PrintScaleChanged();
    void SizeBoxLeft(bool width);
    void SetViewScale(double scale, const std::string& text);
    void UpdateResultButtons();
    void RequestRepaint();
    void TimerTick();
    void StartupChoice();
    void PaintView(QPainter& painter);
    void ViewMouse(QMouseEvent& event, bool press);

    std::string FLastFile; // the last picture file, where saving starts
    bool FStartup = false; // the timer's next tick makes the start-up choice
};

// The object dialog of the run, made once at the program's start (none before and after), and the location
// sketch window that its opener made last (cleared when that window goes).
struct TPrintQtContext {
    TFLoadOLE* LoadOle = nullptr;
    TFOknoEmf* OknoEmf = nullptr;
    size_t MaxPictureBytes = INT32_MAX; // a field's picture goes into its stream as one 32-bit block
    void Reset() { *this = {}; }
};
TPrintQtContext& PrintQtCtx();

} // namespace tarvo
