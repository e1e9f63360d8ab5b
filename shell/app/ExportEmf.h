// "Export SVG/PDF": a map window's export of a rectangle of its map at a chosen scale and paper size. A
// frame in the auxiliary source shows the exported area; the user jumps it to a click and drags it in
// the map, sets scale and paper size, sees a preview of the page and saves it as an SVG or PDF file.
#pragma once

#include "platform/Messages.h"
#include "printing/OknoEmf.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

namespace platform {
class TPictureDevice;
}
class TMpChildF_;
struct TEventRec;

// The export cuts its page out of the map as a sketch: GDM_SKETCHRENDER and GDM_SKETCHSCALE are its
// messages to itself, and stat bit 0 of its settings tells that "Ulož" was pressed.
class TFExportEmf : public QDialog, public TSketchFrame {
public:
    // The export of the map window Own, which must outlive it.
    explicit TFExportEmf(TMpChildF_& Own);
    // Releases the picture, the frame and the target, tells the map window (1330 with JeUloz), puts the
    // snap mode back and resets the main cursor.
    ~TFExportEmf() override;

    // Showing: the sketch's show steps, and the black-and-white box from the settings.
    void FormShow();
    // The page drawn into the picture from the map view, and the preview; nothing without an active
    // screen view or while a rendering runs.
    void Render() override;
    // A view event of the broker (1365): only those of the map window's view are the frame's.
    void ViewEvent(const TEventRec& e) override;
    // "Ulož": the save dialog, the file, and the window closes either way.
    void SaveClick();
    // The grip code (display/GdsPm.h) of the canvas pixel in the view.
    int32_t GripAt(const TGDView& v, int32_t x, int32_t y);
    platform::TPictureDevice& Picture() const { return *MF; }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    TMpChildF_* Own;

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Shape1 = nullptr;
    QCheckBox* ChBxRastry = nullptr;
    QCheckBox* ChkxCernoBile = nullptr;
    QLineEdit* OvcSimpleField1 = nullptr;
    QLineEdit* edSirka = nullptr;
    QLineEdit* edVyska = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A size field left: a valid changed value is stored, the frame and the preview follow.
    void SizeLeft(QLineEdit* field, double& value);
    void ShowPreview();
    void ShowFields() override;
    // The map window's view.
    const TGDView* AxisView() override;

    std::unique_ptr<platform::TPictureDevice> MF;
    std::unique_ptr<TGDExport> GDPrinter;
    platform::TReceiverId FReceiver = 0;
    platform::TReceiverId FOwnReceiver = 0;
    std::string FInitialDir;
};

} // namespace tarvo
