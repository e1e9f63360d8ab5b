// "Mísropisný náčrt": the location sketch window. It cuts a rectangle of paper at a scale out of the active
// map view into a picture, shows the rectangle as a frame that the user moves in any map view, previews
// the picture and hands it back to the window that opened it.
#pragma once

#include "platform/Messages.h"
#include "printing/OknoEmf.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QSize;

namespace tarvo {

namespace platform {
class TPictureDevice;
}
struct TEventRec;

// The picture fitted into the area with its paper's aspect, on white.
QImage SketchImage(const platform::TPictureDevice& MF, const QSize& Area);

class TFOknoEmf : public QWidget, public TSketchFrame {
public:
    // A tool window over the main form; Own hears GDM_SKETCHDONE when it closes. Freed on close.
    explicit TFOknoEmf(platform::TReceiverId Own = 0);
    // Forgets the program-wide reference when it is this window.
    ~TFOknoEmf() override;

    // Showing: the sketch's show steps over the main broker.
    void FormShow();
    // The picture from the active map view, shown in Image1.
    void VykresliNacrt();
    void Render() override { VykresliNacrt(); }
    // A view event (1365): those of the main broker's screen views are the frame's.
    void ViewEvent(const TEventRec& e) override;
    platform::TPictureDevice& Picture() const { return *MF; }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* OvcSimpleField1 = nullptr;
    QCheckBox* ChBxRastry = nullptr;
    QPushButton* Button1 = nullptr;

    double spRot = 0;
    platform::TReceiverId Own = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFields() override;
    // The view of the last picture, else the active one.
    const TGDView* AxisView() override;
    void SaveClick();
    void ShowPreview();

    std::unique_ptr<platform::TPictureDevice> MF;
    std::unique_ptr<TGDExport> GDPrinter;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
