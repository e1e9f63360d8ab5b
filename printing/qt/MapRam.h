// "Mapový rám", the map frame window: the map sheet of a framed print chosen by its scale and
// designation, the frame's place on the page, its description with a help page, and a preview of the
// painted frame in a broker of its own. Its owner hears of the choice by GDM_MAPFRAME notices.
#pragma once

#include "foundation/SIGLIB.h"  // TDPoint, TDRect
#include "platform/Messages.h"  // TReceiverId
#include "transform/ListJTSK.h" // TListKrovak1

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace tarvo {

class TFrDatEdit;
class TGDBroker;
class TGDSource;
class TGDSourceV;
class TGDView;
class TMalRamCl0;
class TMalRamNacrt;
class TSpecKladGds;
struct TEventRec;
class TQtViewControl;

// To the owner, with the word parameters below; to the print wizard also its own commands.
constexpr uint32_t GDM_MAPFRAME = 1377;
enum : int64_t {
    MapFrameHidden = 1, // lParam Stav
    MapFrameScale = 2,  // lParam the scale
    MapFrameCentre = 3,
    MapFrameKlnLimits = 110, // the sketch index covers the limits set
    MapFrameKlnDraw = 111,   // lParam 1 before and 2 after the sketch index is drawn again
};

// The kinds of frame.
enum : int32_t { MapFrameNone = -1, MapFrameSheet = 0, MapFrameSketch = 1 };

class TFMapListy : public QWidget {
public:
    explicit TFMapListy(QWidget* parent = nullptr);
    ~TFMapListy() override;

    int32_t Typ() const { return FTyp; }
    // A new kind frees the frame and its source and builds those of the kind.
    void SetTyp(int32_t Value);
    int32_t Scale() const;
    // The frame's scale; the owner is told (2).
    void SetScale(int32_t Value);
    // The frame's centre, (0, 0) until one is set.
    TDPoint CentrMapy() const;
    // The frame's centre on the sheet holding Value; the owner is told (3).
    void SetCentrMapy(const TDPoint& Value);
    // The painted frame on paper (mm).
    TDRect GetExtents() const;
    TMalRamCl0* Ml() const { return FMl.get(); }
    // The sketch index over the source's data, shown in the source's broker (kind 1).
    void SetKladGDS(TGDSource* src);
    // The sketch index covers r; the owner is told (110).
    void SetLimToKln(const TDRect& r);
    TSpecKladGds* Kln() const { return Fkln.get(); }
    TMalRamNacrt* Nacrt() const;
    // "Načíst klad náčrtů", "Uložit klad náčrtů", "Vložit rámy náčrtů do výkresu".
    void NacistKladClick();
    void UlozitKladClick();
    void VlozitClick();

    // The preview's broker.
    TGDBroker* Broker() const { return xBro.get(); }
    TGDView* Gdv() const { return XGdv.get(); }
    // "Vidět vše", "Zoom +" and "Zoom -" of the preview.
    void FitPreview();
    void ZoomPlus();
    void ZoomMinus();

    // "OK !" and "Storno": Stav, then the window hides.
    void OkClick();
    void StornoClick();
    // "Načíst rám" / "Uložit rám".
    void NacistRamClick();
    void UlozitRamClick();
    // The description compiled and painted at the margins' left-top corner.
    void Paint();
    // The help page's lines.
    static const std::vector<std::string>& HelpLines();

    QTabWidget* PageControl1;
    QComboBox* CbMeritko;
    QStackedWidget* Notebook1;
    QComboBox* CbList50;
    QLineEdit* EdList;
    QLabel* LbRozmer;
    QDoubleSpinBox* EdLevyKraj;
    QDoubleSpinBox* EdHorniKraj;
    QCheckBox* CbGrafika;
    TFrDatEdit* FrDatEdit;
    QLabel* StatusPanel;
    TQtViewControl* PaintBox1;
    QPlainTextEdit* MemoHelp;
    QAction* MnNacistRam;
    QAction* MnUlozitRam;
    QAction* MnOk;
    QAction* MnStorno;
    QAction* MnKladSep;
    QAction* MnNacistKlad;
    QAction* MnUlozitKlad;
    // The page "Nacrty".
    QDoubleSpinBox* EdLevyNac;
    QDoubleSpinBox* EdHorniNac;
    QDoubleSpinBox* EdY0;
    QDoubleSpinBox* EdX0;
    QDoubleSpinBox* EdSirka;
    QDoubleSpinBox* EdVyska;
    QSpinBox* EdSloupcu;
    QSpinBox* EdRadku;
    QCheckBox* CbPosouvat;
    QPushButton* BtnVlozit;

    platform::TReceiverId OwnHandle = 0; // the owner told of the changes; 0 none
    int32_t Stav = 0;                    // 1 left by "OK !", 0 by "Storno"
    TListKrovak1 list;                   // the sheet the controls show
    double x50 = 0, y50 = 0;             // right-top corner of the base sheet
    double X5000 = 0, Y5000 = 0;         // right-top corner of the 1:5000 sheet
    double LHY = 0, LHX = 0;             // right-top corner of the sheet
    double dYl = 0, dXl = 0;             // the sheet's extent
    bool NePis = false;                  // while set, the designation is not evaluated
    std::string FKlnName;                // the sketch-index file last used
    TGDSourceV* wQYD = nullptr;          // the drawing that takes the sketch frames

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildControls();
    void ConnectControls();
    void MakePreview();
    void ReadSettings();
    void WriteSettings() const;
    void LoadDescription(const std::string& fileName);
    std::vector<std::string> Description() const;
    void EditorStatus(unsigned changes);
    void PageChanged();
    void HandleMessage(platform::TMessage& m);
    void ViewEvent(const TEventRec& e);
    void PreviewKey(int32_t key);
    // The preview at 1 : u, repainted.
    void Zoom(double u);
    // The sheet choice: the scale list, the base-sheet list, the designation, the controls from a point.
    void MeritkoChange();
    void List50Change();
    void ChooseBase(uint16_t iy50, uint16_t ix50);
    void DesignationChange();
    void ControlsFromPoint(const TDPoint& p);
    void MarginChange();
    void Notify(int64_t what, int64_t value) const;
    // Sent rather than posted, while the sketch index is drawn again.
    void Tell(int64_t what, int64_t value) const;
    QWidget* BuildNacrty(QWidget* parent);
    void ConnectNacrty();
    void MakeSketch();
    void FreeSketch();
    void ForgetDrawing();
    void RedrawKlad();
    // The fields from the grid; no field's change counts as an edit meanwhile.
    void FillNacrty();
    void SketchChanged();
    // A map event with "Posouvat myší": the grid follows the pointer. Whether it was taken.
    bool SketchEvent(const TEventRec& e);

    int32_t FTyp = MapFrameNone;
    std::unique_ptr<TGDBroker> xBro;
    std::unique_ptr<TGDView> XGdv;
    std::unique_ptr<TMalRamCl0> FMl;
    std::unique_ptr<TSpecKladGds> Fkln; // in FKladBro while the kind is 1
    TGDBroker* FKladBro = nullptr;      // the broker of the drawing the sketch index covers
    bool FRefresh = false;              // the sketch fields are being filled from the grid
    std::string FFileName;              // the description file last opened
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
