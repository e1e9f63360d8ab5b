// The font window's logic: the text parameters it edits (font, height, width, justification), the
// rules of its controls, its answer on OK, and the drawing source of its live preview, which writes
// three sample lines in the chosen font. The window itself lives in display/qt and is bound at
// start-up; headless, SelFontHooks().Window answers none.
#pragma once

#include "display/DgData.h"
#include "display/DgPreviewSource.h"
#include "foundation/DLibType_Records.h" // TGdsTxParam, TDispHdr
#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

// The justification code of horizontal index h (0 left, 1 centre, 2 right) and vertical index v
// (0 top, 1 middle, 2 bottom).
uint16_t FcOfJustification(int32_t h, int32_t v);
// The indexes of a code; any code outside the table reads as bottom left.
void JustificationOfFc(uint16_t fc, int32_t& h, int32_t& v);

// The parameters the window edits and what its controls do to them.
class TSelFontModel {
public:
    TSelFontModel();

    // Loads the caller's parameters: its display header is kept to be given back on OK, the
    // preview writes in colour 15 with weight and style 0. Shoda becomes whether width equals height.
    void SetTxtPar(const TGdsTxParam& Value);
    // A height typed in: false (nothing changed) for 0.001 and below; else my becomes the value
    // rounded to 0.02 within 0.1 .. 1310.7, and mx too with Shoda.
    bool SetHeight(double Value);
    // The same for the width (mx, my too with Shoda).
    bool SetWidth(double Value);
    // The font chosen; false when it is the one held.
    bool SetFont(int32_t fn);
    void SetJustification(int32_t h, int32_t v) { FTxtParam.fc = FcOfJustification(h, v); }
    // OK: the caller's display header back in the parameters, which go with GDM_TOOLPARAM and wParam 9
    // to EditForm when set, else to the main window.
    void Ok();

    const TGdsTxParam& TxtPar() const { return FTxtParam; }
    const TDispHdr& Odhdr() const { return FOdhdr; }

    bool Shoda = false;        // height and width move together
    uint32_t EditForm = 0;     // the tool window that receives the result (receiver), 0 none

private:
    TGdsTxParam FTxtParam;
    TDispHdr FOdhdr;
};

// The preview's drawing source: the digits and signs, the small and the capital letters of the
// window's font, one line each, on the window's own colour table. It has no elements to walk.
class TGDSpomFn : public TGDPreviewSource {
public:
    // Form: the parameters drawn; none draws nothing.
    explicit TGDSpomFn(const TSelFontModel* Form = nullptr);

    TEntita* GetFirstElemPrim() override;
    TDRect GetExtents() override { return DataLim; } // its own limits below

    const TColorTable256& MapColor() const { return *FMapColor; }

    // The three sample lines, in the order they are written.
    static const char* const Lines[3];

    const TSelFontModel* Form;
    TDRect DataLim{1100000, 600000, 1100030, 600050};

private:
    std::unique_ptr<TColorTable256> FMapColor;
};

// The window as its callers (settings dialogs, the drawing tools) reach it.
class TSelFontForm {
public:
    virtual ~TSelFontForm() = default;
    virtual void SetTxtPar(const TGdsTxParam& Value) = 0;
    virtual const TGdsTxParam& TxtPar() const = 0;
    // The tool window that receives the parameters on OK; cleared when the window hides.
    virtual void SetEditForm(uint32_t Receiver) = 0;
    // Shows the window beside the tool.
    virtual void Show() = 0;
    // Shows it modally; true after OK, then TxtPar holds the choice.
    virtual bool ShowModal() = 0;
};

struct TSelFontHooks {
    // The program-wide window, made on first use; none when no window is bound (headless).
    std::function<TSelFontForm*()> Window;
};
TSelFontHooks& SelFontHooks();

} // namespace tarvo
