#include "printing/qt/PrnWizContent.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DStream.h"
#include "foundation/JxDevInf.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DeviceCaps.h"
#include "platform/Exception.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/PrnWiz_.h"
#include "printing/qt/OLEEd.h"
#include "printing/qt/ParaAttributes.h"
#include "printing/qt/RichEd.h"
#include "printing/qt/RichEditing.h" // PrintLayout
#include "shell/ShellDialogs.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace tarvo {

namespace {

constexpr int MinTextPixels = 7; // an empty text field's size, screen pixels

double ScreenPpi() {
    return DevInfCtx().ScreenPPIX;
}

platform::TPoint OutDpi(const TPrnWizObj& own) {
    return {std::max(1, own.FOutPa.XPixelsPerInchNom), std::max(1, own.FOutPa.YPixelsPerInchNom)};
}

// A picture of w x h pixels at dpi with the document rendered into (0, 0, r, b).
std::unique_ptr<platform::TPictureDevice> Rendered(const QTextDocument& doc, platform::TPoint size,
                                                   platform::TPoint dpi, const QRect& rect,
                                                   platform::TPoint renderDpi) {
    // The picture's pixels are square at the x resolution: the rendering is scaled to them on each axis.
    auto picture =
        std::make_unique<platform::TPictureDevice>(size.X * 25.4 / dpi.X, size.Y * 25.4 / dpi.Y, dpi.X);
    picture->RecordPainting([&](QPainter& painter) {
        painter.scale(double(dpi.X) / renderDpi.X, double(dpi.X) / renderDpi.Y);
        RenderActText(doc, painter, rect, renderDpi);
    });
    return picture;
}

// The map views are not redrawn for a scope.
class TRedrawBlocked {
public:
    explicit TRedrawBlocked(TGDBroker* broker) : FBroker(broker) {
        if (FBroker)
            FBroker->IncRedrawBlocked();
    }
    ~TRedrawBlocked() {
        if (FBroker)
            FBroker->DecRedrawBlocked();
    }
    TRedrawBlocked(const TRedrawBlocked&) = delete;
    TRedrawBlocked& operator=(const TRedrawBlocked&) = delete;

private:
    TGDBroker* FBroker;
};

// On the paper page, the map's height is what its heading and footing leave of the page; the print
// window and the active page's picture follow.
void CompositionChanged(TPrnWizObj& own) {
    if (own.ActPgNum() == 0)
        own.AvailHeight = platform::PixelsToMm(own.FOutPa.PageHeight, OutDpi(own).Y) - own.HeadingHeight() -
                          own.FootingHeight();
    own.PrnWinRepaint();
    if (own.actLogPg)
        own.actLogPg->SetMFIsFill(false);
}

// The editor area of w x h screen pixels: its text wraps at the width also when the window is another size.
void SizeEditor(TRichEdMainF& editor, int w, int h) {
    TRichEditor& re = editor.RE();
    editor.SetClientWidth(w - 2 * re.frameWidth());
    re.resize(w, h);
    re.setMinimumHeight(std::min(h, 400));
}

// An item worked on while a modal window is open: its going meanwhile is noticed (Gone), and drop runs
// then, so that the window lets go of what belonged to it.
class TEditedItem {
public:
    explicit TEditedItem(TPrnPg_& item, std::function<void()> drop = {})
        : FItem(&item), FKept(std::move(item.OnGone)) {
        item.OnGone = [this, drop = std::move(drop)] {
            if (drop)
                drop();
            FItem = nullptr;
            if (FKept)
                FKept();
        };
    }
    ~TEditedItem() {
        if (FItem)
            FItem->OnGone = std::move(FKept);
    }
    TEditedItem(const TEditedItem&) = delete;
    TEditedItem& operator=(const TEditedItem&) = delete;
    bool Gone() const { return !FItem; }

private:
    TPrnPg_* FItem;
    std::function<void()> FKept;
};

// The editor shown on the item's stream; false when the item went meanwhile (the editor wrote nothing into
// its stream after that).
bool EditedModally(TRichEdMainF& editor, TPrnPg_& item) {
    TEditedItem edited(item, [&editor] { editor.DropData(); }); // not const: the item's going changes it
    editor.ShowModal();
    return !edited.Gone();
}

// A heading or footing: sized to the active page, rendered over its width.
void RenderHeading(TPrnWizObj& own, TLogPg& page, bool heading, bool showEditor) {
    const double s = ScreenPpi();
    TRichEdMainF editor;
    SizeEditor(editor, static_cast<int>(std::lround(s * page.XWidth / 25.4)),
               static_cast<int>(std::lround(s * page.YHeight / 25.4)));
    editor.Nazev = heading ? "Záhlaví" : "Zápatí";
    std::unique_ptr<TEMemoryStream>& stream = heading ? page.Zahlavi : page.Zapati;
    if (!stream)
        stream = std::make_unique<TEMemoryStream>("", fmCreate);
    if (heading ? page.HeadIsTable() : page.FootIsTable()) {
        stream->Clear();
        heading ? page.SetHeadIsTable(false) : page.SetFootIsTable(false);
    }
    editor.SetData(stream.get());
    if (showEditor && !EditedModally(editor, page))
        return;
    int hg = 0, wi = 0;
    editor.GetText_H_W(hg, wi);
    (heading ? page.HeadingHeight : page.FootingHeight) = hg * 25.4 / s;
    const platform::TPoint dpi = OutDpi(own);
    const QRect rect(0, 0, static_cast<int>(dpi.X * page.XWidth / 25.4), static_cast<int>(dpi.Y * hg / s));
    (heading ? page.MFzah : page.MFzap) =
        Rendered(*editor.RE().document(), {rect.width(), rect.height()}, dpi, rect, dpi);
    CompositionChanged(own);
}

// A text field: sized to the printable page, then to its text (7 pixels each when it has none).
void RenderTextField(TPrnWizObj& own, TTextPg& field, bool showEditor) {
    const double s = ScreenPpi();
    const platform::TPoint out = OutDpi(own);
    TRichEdMainF editor;
    SizeEditor(editor, static_cast<int>(std::lround(own.FOutPa.PageWidth * s / out.X)),
               static_cast<int>(std::lround(own.FOutPa.PageHeight * s / out.Y)));
    editor.Nazev = "Textové pole";
    if (field.TextStream && platform::TPictureDevice::EmfLength(field.TextStream->Memory(),
                                                                size_t(field.TextStream->BufSize())) > 0) {
        // A picture put in through the object dialog: it is not text, and is changed there.
        if (showEditor)
            ShellDialogs().ShowMessage("Textové pole obsahuje obrázek. Obrázek se mění tlačítkem \"Vložit "
                                       "obrázek nebo objekt přes OLE\".");
        return;
    }
    if (!field.TextStream)
        field.TextStream = std::make_unique<TEMemoryStream>("", fmCreate);
    if (field.IsTable()) {
        field.TextStream->Clear();
        field.SetIsTable(false);
    }
    editor.SetData(field.TextStream.get());
    if (showEditor && !EditedModally(editor, field))
        return;
    TRichEditor& re = editor.RE();
    {
        QTextCursor c = re.textCursor();
        const TParaAttributes before = ParaAttributesOf(c);
        TParaAttributes para = before;
        para.RightIndent = 0;
        SetParaAttributes(c, before, para);
    }
    int hg = 0, width = 0;
    editor.GetText_H_W(hg, width);
    // At most the editor's text width: a wide picture or indent does not make the field wider than the page.
    int wi = std::clamp(editor.RichWidthText() - editor.CharX(0), 0, re.lineWrapColumnOrWidth());
    if (hg == 0 && wi == 0)
        hg = wi = MinTextPixels;
    const platform::TPoint dpi = PrinterResolution();
    const platform::TPoint size{static_cast<int32_t>(dpi.X * wi / s), static_cast<int32_t>(dpi.Y * hg / s)};
    field.YHeight = hg * 25.4 / s + 2 * field.ofs;
    field.XWidth = wi * 25.4 / s + 2 * field.ofs;
    const QRect rect(0, 0, static_cast<int>(out.X * wi / s), static_cast<int>(out.Y * hg / s));
    field.MFtext = Rendered(*re.document(), size, dpi, rect, out);
}

} // namespace

void RichToPrintCanv(TPrnWizObj& own, int32_t kam, bool showEditor,
                     const std::function<void()>& repaintPanel) {
    if (kam == 0 && own.actTextPg)
        RenderTextField(own, *own.actTextPg, showEditor);
    else if ((kam == 1 || kam == 2) && own.actLogPg)
        RenderHeading(own, *own.actLogPg, kam == 1, showEditor);
    else
        return;
    if (repaintPanel)
        repaintPanel();
}

void RenderActText(const QTextDocument& doc, QPainter& painter, const QRect& rect, platform::TPoint dpi) {
    const double tx = 1440.0 / dpi.X, ty = 1440.0 / dpi.Y;
    const int left = static_cast<int>(rect.left() * tx), top = static_cast<int>(rect.top() * ty);
    const int right = static_cast<int>((rect.left() + rect.width()) * tx + 120);
    const int bottom = static_cast<int>((rect.top() + rect.height()) * ty + 120);
    // Twips to layout pixels, layout pixels to printer pixels.
    const double twipsPerPixel = 1440.0 / LayoutDpi;
    const QSizeF page((right - left) / twipsPerPixel, (bottom - top) / twipsPerPixel);
    const std::unique_ptr<QTextDocument> layout = PrintLayout(doc, page);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.translate(left / tx, top / ty);
    painter.scale(dpi.X / LayoutDpi, dpi.Y / LayoutDpi);
    layout->drawContents(&painter, QRectF(QPointF(0, 0), page));
    painter.restore();
}

void AddTab(TPrnWizObj& own, uint8_t kind, const std::function<void()>& repaintPanel) {
    TFLoadOLE* dialog = PrintQtCtx().LoadOle;
    TTextPg* field = own.actTextPg;
    if (kind != 255 || !dialog || !field)
        return;
    {
        // Held across the dialog: the source view may go meanwhile, its broker cannot (the program's one
        // broker lives as long as the main window, which outlives every dialog).
        const TRedrawBlocked blocked(own.spGDVA ? own.spGDVA->BRO() : nullptr);
        if (field->MFtext && !field->MFtext->Empty() && field->MFtext->PageWidth() > 0 &&
            field->MFtext->PageHeight() > 0) {
            dialog->BMP = TOlePicture::OfMetafile(field->MFtext->Copy());
            dialog->Dopocitej();
            dialog->Dopocti2("");
            dialog->PrintScale = field->YHeight / dialog->ViewSize.Y * 100;
            dialog->SetPrintScale();
        } else {
            dialog->DoOpen = true;
        }
        TEditedItem edited(*field); // not const: the field's going changes it
        if (ExecDialog(*dialog) == QDialog::Accepted && !edited.Gone() && dialog->MF &&
            !dialog->MF->Empty()) {
            // Checked before the field changes, so a refused picture leaves its text.
            const std::string emf = dialog->MF->EmfBytes();
            if (emf.size() > PrintQtCtx().MaxPictureBytes)
                throw platform::Exception("Obrázek je příliš velký");
            auto stream = std::make_unique<TEMemoryStream>("", fmCreate);
            stream->WriteBuffer(emf.data(), static_cast<int32_t>(emf.size()));
            field->YHeight = dialog->ViewSize.Y / 100.0 * dialog->PrintScale;
            field->XWidth = dialog->ViewSize.X / 100.0 * dialog->PrintScale;
            field->MFtext = dialog->MF->Copy();
            field->TextStream = std::move(stream);
        }
    }
    CompositionChanged(own);
    if (repaintPanel)
        repaintPanel();
}

} // namespace tarvo
