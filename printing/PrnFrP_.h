// The page editor's rules without its widgets: which item of the composition lies under the pointer on
// the paper panel, dragging it, choosing, adding and deleting windows and text fields, and the editors'
// texts written into the composition. The frame fills its controls from here (under Update) and hands
// the user's input in; the composition itself stays the print object's.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect
#include "platform/Types.h"    // TPoint, TRect

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

class TPrnPg_;
class TPrnWizObj;
struct TDeviceParam1;

// The sheet and its printable area on a paper panel of w x h pixels, K the panel's pixels per inch of
// paper under the area; all empty for a page without a size or a resolution.
struct TPaperLayout {
    platform::TRect Sheet, Area;
    double K = 0;
};
TPaperLayout PaperLayout(const TDeviceParam1& pa, int32_t w, int32_t h);

// The scale box's items, denominators.
inline constexpr int32_t ScaleItems[] = {500,   1000,  2000,  5000,  1440,   2880,   2500,   10000,
                                         15000, 20000, 25000, 50000, 100000, 200000, 500000, 1000000};

// The rectangle of an item on the paper panel at a pixels a millimetre, halves rounded to even.
platform::TRect PanelRect(const TPrnPg_& item, double a);
// The left and top edges belong to the rectangle, the right and bottom ones do not.
bool PanelContains(const platform::TRect& r, platform::TPoint p);

// What the window editors show of the active window.
struct TWindowEditors {
    bool Zahlavi = false, Zapati = false, Prizpusobit = false, Ramecek = false, Transp = false;
    double OdsazL = 0, OdsazH = 0, Sirka = 0, Vyska = 0; // mm
    double Rota = 0;                                     // gon
    int64_t Meritko = 0;                                 // 1 : Meritko
};

// Which window editors take input: the position, the size, and the rotation, scale and switches.
struct TWindowEnables {
    bool Position = false, Size = false, Others = false;
};

// What the text-field editors show of the active text field.
struct TTextEditors {
    double Left = 0, Top = 0; // mm
    bool Align = false, Frame = false, Transp = false;
    platform::TPoint Cell; // column and row of the alignment grid
};

// The window editors' position and size fields.
enum class TWindowField : uint8_t { OdsazL, OdsazH, Sirka, Vyska };

// One step of a drag: the outline drawn at Before (the start's mark, or the last step's outline removed
// by drawing it again) and then at After.
struct TDragStep {
    platform::TRect Before, After;
    bool TextField = false; // blue; a window's outline is grey
    bool Solid = false;     // the item has a frame; dotted otherwise
};

// The map-sheet frame the map frame window confirmed (Stav 1) or not.
struct TMapFrameChoice {
    int32_t Stav = 0;
    TDRect Extents; // the frame on paper, mm
    int32_t Scale = 0;
    TDPoint CentrMapy; // world
    TDPoint FLT;       // the frame's top-left corner on paper, mm
    double FSirka = 0, FVyska = 0;
};

class TPrnPapEdit {
public:
    explicit TPrnPapEdit(TPrnWizObj& own) : Own(own) {}

    // Screen pixels a millimetre of paper on the panel; 0 until the panel is laid out.
    double PixelsPerMm() const;

    // The pointer over the panel while not dragging: the smallest item under it (among equal ones the
    // later window, the earlier text field) becomes actPg. True while the panel shows the move cursor.
    bool Hover(platform::TPoint p);
    // True when a drag starts. A map-sheet window is chosen but not dragged.
    bool MouseDown(platform::TPoint p);
    // The outlines to draw for the move; none unless dragging.
    std::optional<TDragStep> MouseMove(platform::TPoint p);
    // True when the panel is to be repainted. A window moved off its starting pixel is rendered anew.
    bool MouseUp();

    // The window-number spinner: v is clamped to the windows there are; window 0 is the text layer.
    void ChooseWindow(int32_t v);
    void AddWindow();
    // Window 0 stays. After the last window the one before becomes active, else the next one.
    void DeleteWindow();
    // Between the text layer and window 1.
    void ToggleTextGraphics();
    // All text fields and windows but the paper page go; window 0 becomes active.
    void ClearAllPage();

    // The print window of the active window shown on the map (hidden for window 0).
    void NastavEditory();
    TWindowEditors WindowEditors() const;
    TWindowEnables PovolEditoryOkna(bool e) const;
    // "&Přizpůsobit formátu": a map-sheet window is never fitted; a checked box fits anew.
    void Prizpusobit(bool checked);
    // "Záhlaví" / "Zápatí": on the paper page the available height follows.
    void SetHeadFoot(bool footing, bool checked);
    // "Rámeček" refits as "&Přizpůsobit formátu" stands; "Průhledně".
    void SetWindowFrame(bool checked, bool fitChecked);
    void SetWindowTransp(bool checked);
    // A field left with text: the value the field shows afterwards (a position below the margin shows the
    // margin and stores 0); nothing for text that is no number, and the model keeps its value.
    std::optional<double> WindowFieldLeft(TWindowField field, std::string_view text);
    // The rotation shown in gon.
    void SetRotation(double gon);
    // An arrow key over the rotation: the new value, 1 gon a step (10 with a modifier), a full turn
    // giving 0; nothing for other keys.
    static std::optional<double> RotationKey(double gon, int32_t key, bool modifier);
    // The scale box's text; text that is no integer raises the conversion error, the scale stays.
    void SetScaleText(const std::string& text);

    // The text-field spinner: 1-based, 0 only without text fields.
    void ChooseText(int32_t v);
    void AddText();
    // After the last field the one before becomes active, else the next one.
    void DeleteText();
    TTextEditors TextEditors() const;
    // The text field's position field left with text, as for a window's.
    std::optional<double> TextFieldLeft(bool top, std::string_view text);
    // The field placed by the grid's cell in the available area.
    void ZarovnejText(platform::TPoint cell);
    // "Zarovnání", with the grid's cell.
    void SetTextAlign(bool checked, platform::TPoint cell);
    void SetTextFrame(bool checked);
    void SetTextTransp(bool checked);

    // The active window becomes the map under the confirmed map-sheet frame, and a window of the frame is
    // added above it; false, and nothing changes, when the frame was not confirmed.
    bool VlozMapl(const TMapFrameChoice& c);

    TPrnWizObj& Own;
    double ScreenPPI = 96;
    // Set while the frame fills its controls: the user handlers leave the model alone.
    bool Update = false;
    // Renders the active window's heading (1) or footing (2) again without the editor.
    std::function<void(int32_t kam)> RenderHeadFoot;

    // The controls' state the rules give.
    int32_t seVyrez = 0, seVyrezMax = 0;
    int32_t seText = 0, seTextMax = 0;
    bool MoveCursor = false;
    int32_t EditorPage = 1; // 0 the text fields' page, 1 the windows'
    bool DelWindowEnabled = false;
    bool TextEnabled = false;
    std::string TxGrCaption = "Text.pole";

private:
    platform::TRect DragRect() const;
    TPrnPg_* DragItem() const;
    // The one position rule of windows and text fields.
    std::optional<double> Position(double& ofset, double margin, std::string_view text) const;
};

} // namespace tarvo
