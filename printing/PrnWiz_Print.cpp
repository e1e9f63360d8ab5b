#include "printing/PrnWiz_.h"
#include "printing/PrnWiz_Draw.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // Disp: the print targets' raster pass
#include "display/GdsPm.h" // TGDSpomEl
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace tarvo {

namespace {

// Millimetres to printer pixels: to the nearest, ties to even.
int32_t Px(double mm, double perMM) {
    return int32_t(std::nearbyint(mm * perMM));
}

QRect ToQRect(const platform::TRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// One sheet of the composition on the job's painter: whole, or a tile of the output page whose items are
// cut by the sheet and shifted by its corner.
class TSheetPrint {
public:
    TSheetPrint(TPrnWizObj& w, platform::TPrintJob& job, bool tile, const platform::TRect& sheet)
        : W(w), Job(job), P(job.Painter()), Tile(tile), Sheet(sheet), PxX(w.FOutPa.XPixelsPerInchNom / 25.4),
          PxY(w.FOutPa.YPixelsPerInchNom / 25.4) {}

    void Run() {
        if (W.PrnWin)
            Window = W.PrnWin->PageTransf();
        ForEachItem(
            W,
            [this](TLogPg& page) {
                LogPage(page);
                Spool();
            },
            [this](TTextPg& t) { TextField(t); });
    }

private:
    // The item's rectangle on the sheet; false when a tile misses it.
    bool Place(const TPrnPg_& item, platform::TRect& r) const {
        r = {Px(item.XOfset, PxX), Px(item.YOfset, PxY), Px(item.XOfset + item.XWidth, PxX),
             Px(item.YOfset + item.YHeight, PxY)};
        if (!Tile)
            return true;
        if (r.Right <= Sheet.Left || r.Left >= Sheet.Right || r.Bottom <= Sheet.Top || r.Top >= Sheet.Bottom)
            return false;
        r = {r.Left - Sheet.Left, r.Top - Sheet.Top, r.Right - Sheet.Left, r.Bottom - Sheet.Top};
        return true;
    }
    int32_t ShiftY(int32_t y) const { return Tile ? y - Sheet.Top : y; }

    // What the sheet has so far leaves memory, so that a large sheet needs no more of it than a small one.
    void Spool() {
        if (!Job.Spool())
            throw platform::Exception("Tisk se nezdařil");
    }

    // At its own size, or a table stretched by q.
    void Picture(const platform::TPictureDevice& mf, int32_t x, int32_t y, bool table, double q) {
        const double w = mf.PageWidth(), h = mf.PageHeight();
        mf.Play(P, table ? QRectF(x, y, std::nearbyint(w * q), std::nearbyint(h * q)) : QRectF(x, y, w, h));
    }
    void Frame(const platform::TRect& r) {
        DrawFrame(P, r.Left, r.Top, r.Right, r.Bottom, Px(0.2, PxX), QColor(128, 128, 128), Qt::SolidLine);
    }

    // What went wrong with a map picture is told as it prints.
    void Tell(const std::string& failed) {
        if (!failed.empty() && W.OwnForm)
            W.OwnForm->PrnMessage(failed);
    }

    // The print window shows the transform.
    void ShowWindow(const T2DTransf& t) {
        if (!W.PrnWin)
            return;
        W.PrnWin->HideEl();
        W.PrnWin->SetPageTransf(t);
        W.PrnWin->ShowEl();
    }

    // The page's rasters in bands no higher than the target's strip, each rendered as a map area of its own
    // (no heading or footing) with its window moved along the page's height; a failed band is reported and
    // the others printed. The page's geometry and the print window come back afterwards, and the map picture
    // is cleared so that the vectors are rendered afresh.
    void RasterBands(TLogPg& page, const platform::TRect& r) {
        ShowWindow(page.SubView); // the map shows the page being printed
        if (page.IsRam() || !page.MF || page.VScale <= 0)
            return;
        struct TRestore {
            TSheetPrint& S;
            TLogPg& Page;
            const double YOfset, YHeight, Heading, Footing;
            const T2DTransf SubView;
            ~TRestore() {
                Page.YOfset = YOfset;
                Page.YHeight = YHeight;
                Page.HeadingHeight = Heading;
                Page.FootingHeight = Footing;
                Page.SubView = SubView;
                S.ShowWindow(S.Window);
                Page.MF = Page.Own->NewPicture();
                Page.SetMFIsFill(false);
            }
        } restore{*this,       page, page.YOfset, page.YHeight, page.HeadingHeight, page.FootingHeight,
                  page.SubView};
        const std::vector<TPrnWizObj::TRasterBand> bands = W.RasterBandsOf(page, PxY);
        // Each band is a map area of its own: no heading or footing.
        double y0 = page.YOfset;
        if (page.IsHeading()) {
            y0 -= page.HeadingHeight / 2;
            page.HeadingHeight = 0;
        }
        if (page.IsFooting()) {
            y0 += page.FootingHeight / 2;
            page.FootingHeight = 0;
        }
        const auto n = int32_t(bands.size());
        for (int32_t i = 0; i < n; ++i) {
            const TPrnWizObj::TRasterBand& b = bands[size_t(i)];
            page.YOfset = y0 + b.Pos;
            if (W.OwnForm)
                W.OwnForm->PrnCaption(platform::Format("Tisk rastru: %d/%d pás", {i + 1, n}));
            const int32_t top = b.Top, rows = b.Rows;
            // A tile leaves out the bands that miss its sheet: they would only be recorded.
            if (Tile && (r.Top + top + rows <= 0 || r.Top + top >= Sheet.Bottom - Sheet.Top))
                continue;
            page.YHeight = b.Height;
            ShowWindow(b.Window);
            page.SubView = b.Window;
            std::unique_ptr<platform::TBitmap> band;
            try {
                Tell(W.DrawBand(page, band));
            } catch (const std::exception&) {
                if (W.OwnForm)
                    W.OwnForm->PrnMessage("Chyba: DrawMF(LPr, Prn_Rastr)");
            }
            // A transparent page's band leaves the pages under it where it is white (a vector device has
            // no raster operation to AND it with them). The band goes to the job as pixels, with what the
            // sheet has so far, and leaves memory.
            if (band && !Job.DrawBitmap(r.Left, r.Top + top, *band,
                                        page.IsTransp() ? std::optional(platform::clWhite) : std::nullopt))
                throw platform::Exception("Tisk se nezdařil");
        }
    }

    void LogPage(TLogPg& page) {
        platform::TRect r;
        if (!Place(page, r))
            return;
        const double q = W.FOutPa.HSize > 0 ? page.XWidth / W.FOutPa.HSize : 1;
        if (!page.IsTransp())
            P.fillRect(ToQRect(r), Qt::white);
        if (&page != W.PagesList.front().get())
            RasterBands(page, r);
        if (page.IsHeading() && HasHeight(page.MFzah))
            Picture(*page.MFzah, r.Left, r.Top, page.HeadIsTable(), q);
        if (page.MF) {
            Tell(RenderIfStale(W, page));
            const int32_t top = r.Top + (page.IsHeading() ? Px(page.HeadingHeight, PxY) : 0);
            if (!page.MF->Empty())
                Picture(*page.MF, r.Left, top, false, 1);
        }
        if (page.IsFooting() && HasHeight(page.MFzap)) {
            const int32_t y = ShiftY(Px(page.YOfset + page.YHeight - page.FootingHeight, PxY));
            Picture(*page.MFzap, r.Left, y, page.FootIsTable(), q);
        }
        if (page.IsFrame())
            Frame(r);
    }

    void TextField(TTextPg& t) {
        platform::TRect r;
        if (!Place(t, r))
            return;
        if (HasHeight(t.MFtext)) {
            if (t.IsTransp()) {
                // Played over the page without blanking it: a vector device has no raster operations, and
                // dark content on white paper looks the same.
                t.MFtext->Play(P, QRectF(r.Left + Px(t.ofs, PxX), r.Top + Px(t.ofs, PxY), Px(t.XWidth, PxX),
                                         Px(t.YHeight, PxY)));
            } else {
                P.fillRect(ToQRect(r), Qt::white);
                t.MFtext->Play(P, QRectF(ToQRect(r)));
            }
        }
        if (t.IsFrame())
            Frame(r);
    }

    TPrnWizObj& W;
    platform::TPrintJob& Job;
    QPainter& P;
    const bool Tile;
    const platform::TRect Sheet;
    const double PxX, PxY;
    T2DTransf Window{}; // the print window's transform when the sheet began
};

} // namespace

void TPrnWizObj::WithPrintView(TLogPg& page, uint16_t printState,
                               const std::function<void(TGDView&, int32_t, int32_t, double)>& Draw) {
    TGDBroker* broker = SourceView() ? spGDVA->BRO() : nullptr;
    if (!page.MF || !broker || !GDPrinter)
        return;
    const THourGlass wait;
    TGDExport& target = *GDPrinter;
    target.GetPrinterParameters(); // the printer may have been chosen again
    if (broker->GDVA() != spGDVA)
        RenderActivated = spGDVA;
    const TPrintViewScope scope(*broker, target, spGDVA);
    TGDView& view = scope.View();
    // The target's main view is the map's view for the time of the picture (its sheet crosses and grids
    // print over it), so that it never outlives a map window that closes.
    struct TPrintView {
        TGDView*& Kept;
        TGDView*& Main;
        ~TPrintView() { Kept = Main = nullptr; }
    } kept{PrintGDVA, target.v0};
    PrintGDVA = &view;
    target.v0 = spGDVA;
    view.IsBlackAndWhite = IsBlackAndWhite;
    view.ClearAllGDS();
    page.SetMFIsFill(false);
    // A layer closed since the page was made leaves it, also when another one took its address; a
    // parameter of a freed source forgets it as it goes.
    std::erase_if(page.VParams, [broker](const std::unique_ptr<TGdsVParam>& p) {
        return broker->IndexOf(p->GDS) < 0 || GdsFromHandle(p->GdsHandle) != p->GDS;
    });
    if (page.VParams.empty())
        return;
    view.VFlag = page.VFlags;
    view.SetScale(page.VScale);
    view.ForceScale = true;
    view.SetRotation(page.VRotation);
    const double mm = page.YHeight - (page.IsHeading() ? page.HeadingHeight : 0) -
                      (page.IsFooting() ? page.FootingHeight : 0);
    const int32_t w = target.XMMToPixels(page.XWidth), h = target.YMMToPixels(mm);
    view.SetClipRect({0, 0, w, h});
    // The window's centre in the middle of the clip.
    const TDPoint centre = TransformDP(view.WorldToCan, {page.SubView.A10, page.SubView.A20});
    view.WorldToCan.A10 += target.XMMToPixels(page.XWidth / 2) - centre.X;
    view.WorldToCan.A20 += target.YMMToPixels(mm / 2) - centre.Y;
    view.ComputeReferLimits();
    for (const auto& p : page.VParams)
        view.AddGDS(TGdsVParam::CopyFrom(*p));
    view.PrnState = printState;
    Draw(view, w, h, mm);
}

std::string TPrnWizObj::DrawMF(TLogPg* page) {
    if (!page)
        return {};
    std::string failed;
    WithPrintView(*page, 2, [&](TGDView& view, int32_t w, int32_t h, double mm) {
        // The picture in the target's pixels, whatever resolution it was made at.
        const TGDExport& target = *GDPrinter;
        if (const int32_t dpi = int32_t(std::lround(target.HPixelsForInch_E()));
            dpi > 0 && page->MF->Dpi() != dpi)
            page->MF = std::make_unique<platform::TPictureDevice>(page->XWidth, mm, dpi);
        platform::TPictureDevice& mf = *page->MF;
        mf.SetPaper(page->XWidth, mm);
        const bool recorded = mf.Record([&](platform::TCanvas& canvas) {
            canvas.SetClipRect(platform::TRect{0, 0, w + 1, h + 1});
            view.Print(&canvas);
        });
        if (recorded && !mf.Empty() && mf.PageWidth() > 0 && mf.PageHeight() > 0) {
            page->SetMFIsFill(true);
            return;
        }
        failed = StripSize(w, h);
    });
    return failed;
}

std::string TPrnWizObj::DrawBand(TLogPg& page, std::unique_ptr<platform::TBitmap>& Band) {
    Band.reset();
    std::string failed;
    WithPrintView(page, 1, [&](TGDView& view, int32_t w, int32_t h, double) {
        if (w <= 0 || h <= 0) {
            failed = StripSize(w, h);
            return;
        }
        // The raster pass's own bitmap is the band: nothing goes onto the canvas.
        TPrnRasterPass& pass = Disp().PrnRaster;
        // A band that fails leaves no bitmap behind either.
        struct TKeep {
            TPrnRasterPass& Pass;
            ~TKeep() {
                Pass.KeepBitmap(false);
                Pass.Free();
            }
        } keep{pass};
        pass.KeepBitmap(true);
        platform::TBitmap none;
        view.Print(&none.Canvas());
        Band = pass.TakeBitmap();
    });
    return failed;
}

std::vector<TPrnWizObj::TRasterBand> TPrnWizObj::RasterBandsOf(const TLogPg& page, double pxY) const {
    const double strip = GDPrinter ? GDPrinter->StripHeight : 0;
    const double B = std::max(1.0, std::trunc(strip / pxY));
    const double h0 = page.IsHeading() ? page.HeadingHeight : 0, f0 = page.IsFooting() ? page.FootingHeight : 0;
    const double H = page.YHeight - h0 / 2 - f0 / 2;
    const double k = 0.0005 / page.VScale, th = -page.VRotation;
    std::vector<TRasterBand> bands;
    for (double pos = 0; pos < H; pos += B) {
        const double b = std::min(B, H - pos);
        const int32_t top = Px(pos, pxY), rows = Px(pos + b, pxY) - top;
        const double d = (2 * pos + b - page.YHeight - h0 + f0) * k;
        bands.push_back({pos, top, rows, rows / pxY,
                         page.Okno(page.SubView.A10 + d * std::cos(th), page.SubView.A20 + d * std::sin(th), b)});
    }
    return bands;
}

std::string TPrnWizObj::StripSize(int32_t w, int32_t h) const {
    const int32_t bytes = GDPrinter && GDPrinter->BitsPerPix > 7 ? GDPrinter->BitsPerPix / 8 : 1;
    return platform::Format("Velikost stripu: %0.3f MByte", {double(w) * h * bytes / 1048576.0});
}

bool TPrnWizObj::TiskVseho() {
    // Sheets that overlap by their whole size would never move on.
    if (FractPrint && ((ColA4 > 1 && Overlap >= PrnPa.HSize) || (RowA4 > 1 && Overlap >= PrnPa.Vsize)))
        throw platform::Exception(
            platform::Format("Překryv listů %d mm není menší než list tiskárny", {Overlap}));
    platform::TPrintDevice* device = GDPrinter ? GDPrinter->Device() : nullptr;
    const std::unique_ptr<platform::TPrintJob> job = device ? device->BeginJob("Kartol") : nullptr;
    if (!job)
        return false;
    // The job is handed on also after a failure, with the two captions; a hand-over that fails (a file that
    // cannot be put in place) is reported unless the print's own failure is.
    const auto handOn = [&] {
        if (OwnForm)
            OwnForm->PrnCaption("Předání tisku do tiskové fronty");
        bool handedOn = false;
        try {
            handedOn = job->End();
        } catch (...) {
            if (OwnForm)
                OwnForm->PrnCaption("Tisk dokončen");
            throw;
        }
        if (OwnForm)
            OwnForm->PrnCaption("Tisk dokončen");
        return handedOn;
    };
    try {
        const double pxX = FOutPa.XPixelsPerInchNom / 25.4, pxY = FOutPa.YPixelsPerInchNom / 25.4;
        if (!FractPrint) {
            TSheetPrint(*this, *job, false, {0, 0, Px(FOutPa.HSize, pxX), Px(FOutPa.Vsize, pxY)}).Run();
        } else {
            const int32_t w = Px(PrnPa.HSize, pxX), h = Px(PrnPa.Vsize, pxY);
            const int32_t stepX = w - Px(Overlap, pxX), stepY = h - Px(Overlap, pxY);
            for (int32_t i = 0; i < RowA4; ++i)
                for (int32_t j = 0; j < ColA4; ++j) {
                    if ((i > 0 || j > 0) && !job->NewPage())
                        throw platform::Exception("Tisk se nezdařil");
                    TSheetPrint(*this, *job, true, {j * stepX, i * stepY, j * stepX + w, i * stepY + h})
                        .Run();
                }
        }
    } catch (...) {
        try {
            handOn();
        } catch (...) {
        }
        throw;
    }
    if (!handOn())
        throw platform::Exception("Tisk se nezdařil");
    return true;
}

} // namespace tarvo
