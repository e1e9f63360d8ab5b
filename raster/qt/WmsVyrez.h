// "ČÚZK WMS - uložení výřezu": a frame placed on the map over the cadastral office's WMS map, saved as
// images of a chosen pixel size with world files and opened as raster layers. The frame is an element of
// the auxiliary drawing; it moves and resizes by the pointer (resizing keeps the pixel size, so the scale
// changes), and the panel previews the map inside it.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Messages.h"        // TReceiverId

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TGDBroker;
class TGDExport;
class TGDSpomEl;
class TGDView;
class TWmsData;
class TWmsImageRequests;
class TWmsLayerData;
struct TEventRec;

namespace platform {
class TPrintDevice;
}

// The frame: centre, size in millimetres of the export device, and the map scale number.
struct TWmsFrameRec {
    TDPoint Centr;
    double XWidth = 0, YHeight = 0;
    double FVScale = 1000;
};

// The frame's transform of the unit square (-1 .. 1) onto the map: centred at the frame's centre, the
// first axis along ex, the second along ey (unit world vectors of the view's screen axes), half-sizes
// of the frame's millimetres at its scale.
T2DTransf WmsFrameTransf(const TWmsFrameRec& f, const TDPoint& ex, const TDPoint& ey);
// The save dialog's filter from the server's GetMap formats: "png|*.png|gif|*.gif|jpg|*.jpg", each
// image type once; Ext the extension of the first.
std::string WmsSaveFilter(const std::vector<std::string>& formats, std::string& Ext);

class TFWmsSaveVyrez : public QWidget {
public:
    // Raises "WMS nepodporuje SJTSK" for a server without S-JTSK.
    explicit TFWmsSaveVyrez(TGDBroker& broker, QWidget* Parent = nullptr);
    // Removes the frame and ends the command.
    ~TFWmsSaveVyrez() override;

    void GotoXY(const TDPoint& p);
    void EndCmd();
    void edSirkaChange();
    void edVyskaChange();
    void ChBxKNClick();
    void BtnStartClick();
    // The preview of the map inside the frame, made now.
    void MakePreview();

    // The save dialog (the shell's, which asks before replacing a file): Qt's filter of SaveFilter, the
    // folder; the chosen name or "".
    std::function<std::string(const std::string& filter, const std::string& folder)> ChooseFile;
    // The written files handed to the shell to open as layers.
    std::function<void(const std::vector<std::string>&)> OpenFiles;
    // The window closed: the shell ends its command.
    std::function<void()> OnClosed;

    TWmsFrameRec FMfR;
    double KWidth = 1, KHeight = 1;
    T2DTransf SubView{0, 0, 0, 0, 0, 0};
    TDRect LimList{}, LimRas{};
    TGDSpomEl* PrnWin = nullptr;
    std::string SaveFilter, DefaultExt, InitialDir;
    std::vector<std::string> jmout;
    bool FNamaluj = false;
    int32_t Handle = 0; // the frame's handle under the pointer: 1 top, 2 left, 4 bottom, 8 right, 16 inside
    QImage Preview;

    QLineEdit* edSirka = nullptr;
    QLineEdit* edVyska = nullptr;
    QCheckBox* ChBxKN = nullptr;
    QCheckBox* ChBxPK = nullptr;
    QCheckBox* CbxBile = nullptr;
    QCheckBox* CBxTransp = nullptr;
    QPushButton* BtnStart = nullptr;
    QLabel* LabKec = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void MapEvent(const TEventRec& e);
    void RebuildFrame();
    void RequestPreview();
    void ShowScale(const QRectF& screen);
    QRectF ScreenRect(const TGDView& v) const;
    // Asks for the entry's image, which SaveImage writes under Out when it has come.
    void ImageCallBack(TWmsLayerData& Sender, int32_t& Width, int32_t& Height);
    // True when the image and its world file were written.
    bool SaveImage(const TWmsLayerData& Sender, const std::string& Out, const T2DTransf& Key,
                   const std::string& Data);
    // Every image asked for has come: the saved ones open as layers and the window closes.
    void SavingDone();
    void ReadStorage();
    void WriteStorage() const;

    TGDBroker& FBroker;
    std::unique_ptr<TWmsData> FWMS;
    std::unique_ptr<platform::TPrintDevice> FDevice;
    std::unique_ptr<TGDExport> GDPrinter;
    int32_t IndexKN = -1, IndexKN_I = -1, IndexPK = -1, IndexPK_I = -1, iJtsk = 0, FFormat = 0;
    std::string FOutName;
    TGDView* FPreviewView = nullptr; // the view the preview was made for
    bool FPreviewing = false, FDragging = false, FPreviewPosted = false;
    QRectF FDragRect;
    TDPoint FDragLast;
    uint16_t FOldSearch = 0;
    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TWmsImageRequests> FRequests;
};

} // namespace tarvo
