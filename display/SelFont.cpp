/*
 * Carries one text-parameter record from a caller through the font window's edits and back.
 * SetTxtPar loads it and swaps in a display header for the preview, the setters change it, and Ok
 * restores the caller's header before sending. The preview source holds a bare pointer to the
 * model and reads the parameters at each draw, so the model must outlive it.
 */
#include "display/SelFont.h"

#include "display/DGBroker_View.h"
#include "display/DisplayMsg.h"
#include "display/GdsResFont.h"
#include "foundation/DSysUtil_Numbers.h" // RoundSize002
#include "platform/Messages.h"

namespace tarvo {

using platform::MessageBus;

// Top left gives 128, centre middle 80, bottom left 0; h adds at most 32, less than one step of v,
// so the nine codes differ.
uint16_t FcOfJustification(int32_t h, int32_t v) {
    return uint16_t(16 * h - 64 * v + 128);
}

void JustificationOfFc(uint16_t fc, int32_t& h, int32_t& v) {
    // The reference parameters are the loop counters, so a match leaves the answer in them;
    // without one both end at 3 and must be reset.
    for (v = 0; v < 3; ++v)
        for (h = 0; h < 3; ++h)
            if (FcOfJustification(h, v) == fc)
                return;
    h = 0;
    v = 2;
}

// ---- the window's parameters -------------------------------------------------------------------

TSelFontModel::TSelFontModel() {
    FTxtParam.mx = 1;
    FTxtParam.my = 1;
    FTxtParam.dhdr.PenC = 0;
    FTxtParam.dhdr.PenW = 1;
    FTxtParam.dhdr.BruS = 1;
}

void TSelFontModel::SetTxtPar(const TGdsTxParam& Value) {
    FTxtParam = Value;
    FOdhdr = Value.dhdr;
    FTxtParam.dhdr.PenC = 15;
    FTxtParam.dhdr.PenW = 0;
    FTxtParam.dhdr.PenS = 0;
    // Decided only at loading, by exact equality; the setters read it but leave it as it is.
    Shoda = FTxtParam.mx == FTxtParam.my;
}

namespace {

// A size typed in: values of 0.001 and below are ignored.
bool TakeSize(double Value, double& Own, double& Other, bool Both) {
    if (Value <= 0.001)
        return false;
    // Rounding comes before the copy, so linked sizes stay exactly equal; 0.05 passes the test and
    // is raised to 0.1.
    Own = RoundSize002(Value);
    if (Both)
        Other = Own;
    return true;
}

} // namespace

bool TSelFontModel::SetHeight(double Value) {
    return TakeSize(Value, FTxtParam.my, FTxtParam.mx, Shoda);
}

bool TSelFontModel::SetWidth(double Value) {
    return TakeSize(Value, FTxtParam.mx, FTxtParam.my, Shoda);
}

bool TSelFontModel::SetFont(int32_t fn) {
    if (fn < 0 || fn == FTxtParam.fn)
        return false;
    FTxtParam.fn = uint16_t(fn);
    return true;
}

void TSelFontModel::Ok() {
    // From here the preview header is gone until the next SetTxtPar.
    FTxtParam.dhdr = FOdhdr;
    const uint32_t to = EditForm ? EditForm : MessageBus().MainWindow();
    // The message carries the address of the model's own record, not a copy.
    MessageBus().Send(to, GDM_TOOLPARAM, 9, static_cast<const TGdsTxParam*>(&FTxtParam));
}

// ---- the preview source ------------------------------------------------------------------------

const char* const TGDSpomFn::Lines[3] = {
    "0123456789 +-*/\\.,;'\"",
    "abcčdďeěfghijklmnopqrřsštťuvwxyzž",
    "ABCČDĎEĚFGHIJKLMNOPQRŘsŠTŤUVWXYZŽ",
};

TGDSpomFn::TGDSpomFn(const TSelFontModel* aForm)
    : TGDPreviewSource("FNT"), Form(aForm), FMapColor(std::make_unique<TColorTable256>()) {
    // The palette's colours; entry 255 is the place of the background the view puts there.
    const TColorTable256& palette = PaletteCtx().MapColorsSaved;
    std::copy(palette.begin(), palette.begin() + 255, FMapColor->begin());
    (*FMapColor)[255] = 0;
    SetSourceName("FONTY");
    SetGdsScale(1000);
}

TEntita* TGDSpomFn::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    TGdsResFont* lib = GdsFontLib();
    if (!Form || !v)
        return nullptr;
    // Set before the library test, so the view gets these colours even when no font is loaded.
    v->SetMapColor(FMapColor.get());
    if (!lib)
        return nullptr;
    const TGdsTxParam& tx = Form->TxtPar();
    // With mx 2 the lines start at x 1100004, 1100008 and 1100012, all at y 600049.
    for (int i = 0; i < 3; ++i)
        lib->GdsText(this, tx, {DataLim.X1 + 2 * (i + 1) * tx.mx, DataLim.Y2 - 1}, Lines[i], 0);
    FlushCash();
    return nullptr;
}

TSelFontHooks& SelFontHooks() {
    static TSelFontHooks hooks;
    return hooks;
}

} // namespace tarvo
