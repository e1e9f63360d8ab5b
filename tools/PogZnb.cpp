/*
 * Lists the symbols of the program's symbol font in sorted order, draws the clicked one into a
 * private image and passes its parameters to the symbol tool. The constructor fills the list and
 * makes row 0 current, but nothing is drawn or sent until a click or a caller reaches Announce.
 * Announce stores the choice in Chosen, Draw renders from it, and the message to the tool goes out
 * last. The preview widget fetches the finished image through a callback, so a new drawing ends
 * with an update request.
 */
#include "tools/PogZnb.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Palette.h" // MapColors
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "foundation/qt/QtViewControl.h"
#include "formats/GdsResF_Lib.h" // TGdsFontLib, ZnanFontID
#include "platform/Bitmap.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "tools/VlozXXX_.h"

#include <QHBoxLayout>
#include <QListWidget>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr const char* PickerStorage = "LyxFeat_KM";
constexpr int32_t PreviewSide = 96;
constexpr uint8_t PreviewWhite = 15;

} // namespace

TFPogZnb::TFPogZnb() : FBroker(std::make_unique<TGDBroker>()), FImage(std::make_unique<platform::TBitmap>()) {
    setObjectName("FPogZnb");
    setWindowTitle("Značky");
    setWindowFlags(Qt::Tool);
    auto* row = new QHBoxLayout(this);
    List = new QListWidget(this);
    List->setSortingEnabled(true);
    Preview = new TQtViewControl(this);
    Preview->setObjectName("ZNBX");
    Preview->setFixedSize(PreviewSide, PreviewSide);
    row->addWidget(List);
    row->addWidget(Preview);

    // One view on the preview box, centred on the symbol's insertion point.
    FView = std::make_unique<TGDView>(Preview);
    FView->ViewName = "ZNBX";
    FView->ForceScale = true;
    FBroker->AddGDV(FView.get());
    // The broker owns the source; FSource is a plain pointer, valid only while FBroker lives.
    FSource = static_cast<TMalujZnb_Y*>(FBroker->InsertComponent(std::make_unique<TMalujZnb_Y>()));
    FBroker->AddGDS(FSource);
    FImage->SetSize(PreviewSide, PreviewSide);
    FImage->FillRect({0, 0, PreviewSide, PreviewSide}, platform::clBlack);
    Preview->FrontImage = [this]() -> const platform::TBitmap* { return FImage.get(); };

    Chosen.fn = ZnanFontID();
    Chosen.mx = Chosen.my = 1;
    Chosen.dhdr.PenC = PreviewWhite;
    Chosen.dhdr.PenW = 1;
    // Without this kind of font library, or when its font fails to initialise, the list stays
    // empty.
    if (auto* lib = dynamic_cast<TGdsFontLib*>(GdsFontLib()); lib && lib->InitFont(Chosen.fn)) {
        TGdsStrList symbols;
        lib->FontPtr->PisZnb(symbols);
        for (const auto& [name, id] : symbols) {
            auto* item = new QListWidgetItem(QString::fromStdString(name));
            // Sorting moves the rows, so a row number does not identify a symbol; the item carries
            // its id.
            item->setData(Qt::UserRole, id);
            List->addItem(item);
        }
        List->sortItems();
        if (List->count() > 0)
            List->setCurrentRow(0);
    }
    connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        List->setCurrentItem(item);
        Announce();
    });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, PickerStorage, {fpLocation});
    }
}

TFPogZnb::~TFPogZnb() {
    // The view goes before the broker it was added to, and both go while the image and the preview
    // widget still exist.
    FView.reset();
    FBroker.reset();
}

void TFPogZnb::Show() {
    if (!isVisible())
        QDialog::show();
    raise();
}

void TFPogZnb::Announce() {
    const QListWidgetItem* item = List->currentItem();
    if (!item)
        return;
    const auto id = uint16_t(item->data(Qt::UserRole).toInt());
    Chosen.fn = ZnanFontID();
    Chosen.symb = uint16_t(id - 0x8000);
    Chosen.mx = Chosen.my = 1.0;
    Draw();
    if (FForm)
        platform::MessageBus().Send(FForm->Receiver(), GDM_SYMFEATCHANGE, 0, Chosen);
}

// The chosen symbol white on black in the preview's own image, which no redraw of the view clears.
void TFPogZnb::Draw() {
    platform::TBitmap& bmp = *FImage;
    bmp.FillRect({0, 0, bmp.Width(), bmp.Height()}, platform::clBlack);
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    // Chosen.symb is the list's id less 0x8000; taking 0x8000 away again wraps in 16 bits back to
    // the id, as in 0x8005, 0x0005, 0x8005. A negative index is raised to 0.
    const int32_t index = std::max(0, lib->IndexOfMpSymbID(Chosen.fn, uint16_t(Chosen.symb - 0x8000)));
    TGdsSymRec s;
    s.S = Chosen;
    s.S.symb = uint16_t(index);
    s.P = {0, 0};
    // The view centred on the insertion point and fitted to the symbol's frame.
    TArrDP8 ram{};
    // Half the side of a square round the insertion point: frame points (-1, -2) and (3, 2) give
    // 3, so the view spans -3 to 3 both ways.
    double half = 0;
    if (lib->SymbRam(s, ram))
        for (size_t i = 0; i < 5; ++i)
            half = std::max({half, std::abs(ram[i].X), std::abs(ram[i].Y)});
    if (half > 0) {
        FView->ReferLimitsIn = {-half, -half, half, half};
        FView->FitLimits();
    }
    const TKeepWCan keep(*FView);
    FView->WCan = &bmp.Canvas();
    FSource->SetView(FView.get());
    // The palette on the black image, for this drawing only (the view itself follows the map windows).
    const TColorTable256 kept = PaletteCtx().MapColors;
    MapColorsOnBackground(PaletteCtx().MapColors = PaletteCtx().MapColorsSaved, platform::clBlack);
    lib->DrawZn(FSource, s);
    FSource->FlushCash();
    // The palette is shared with the other views, so it is put back here, after the flush, which
    // still needs the colours for black.
    PaletteCtx().MapColors = kept;
    Preview->update();
}

} // namespace tarvo
