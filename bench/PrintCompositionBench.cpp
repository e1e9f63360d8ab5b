// An A1 composition printed at 600 dpi into a PDF file through the program's print job: a map page over a
// generated raster (a square TBM of 12,000 pixels in JPEG tiles, a metre a pixel, at 1:1000) and a generated
// drawing of 100,000 polylines, with a frame page beside it keeping its frame picture. The rasters print in
// bands of the target's strip height, the vectors as one picture. The floor places a band image of the
// same raster (the first band, rendered beforehand) at every band and plays the same vector picture into a
// QPdfWriter directly. Peak memory of the print is measured at A1 and at A0, where the map page is larger:
// the raster's bands stay one strip high.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/TbmFiles.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/JxDevInf.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DeviceCaps.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/qtprint/QtPrinter.h"
#include "printing/PrnWiz_.h"
#include "raster/DGdsRas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t Lines = 100000;
constexpr int32_t RasterSide = 12000;

void Photo(int64_t x, int64_t y, uint8_t* bgr) {
    bgr[0] = static_cast<uint8_t>((x >> 3) ^ (y >> 4));
    bgr[1] = static_cast<uint8_t>((x + y) >> 5);
    bgr[2] = static_cast<uint8_t>(((x * y) >> 14) + ((x ^ y) & 15));
}

// 100,000 zigzags of 2 to 6 vertices in the cells of a 400 × 250 grid over 1,200 m about the centre.
class TLinesSource : public test::TFakeSource {
public:
    explicit TLinesSource(const TDPoint& c) {
        Extent = {c.X - 600, c.Y - 600, c.X + 600, c.Y + 600};
        for (int32_t i = 0; i < Lines; ++i) {
            const double x0 = c.X - 600 + (i % 400) * 3.0, y0 = c.Y - 600 + (i / 400) * 4.8;
            std::vector<TDPoint> pts;
            for (int32_t k = 0; k < 2 + i % 5; ++k)
                pts.push_back({x0 + k * 0.6, y0 + (k % 2) * 3.5});
            Polylines.push_back(std::move(pts));
        }
    }
    void ReDraw(bool) override {
        TGDView* v = CurrentView;
        if (!v || !v->WCan)
            return;
        platform::TCanvas& c = *v->WCan;
        c.Pen = {platform::clBlack, 1, platform::psSolid};
        std::vector<platform::TPoint> px;
        for (const auto& line : Polylines) {
            px.clear();
            for (const TDPoint& p : line) {
                const TDPoint d = TransformDP(v->WorldToCan, p);
                px.push_back({int32_t(std::lround(d.X)), int32_t(std::lround(d.Y))});
            }
            c.Polyline(px.data(), int32_t(px.size()));
        }
    }
    std::vector<std::vector<TDPoint>> Polylines;
};

class TCaptions : public TPrnWizOwner {
public:
    void PrnCaption(const std::string& text) override { Bands += text.rfind("Tisk rastru: ", 0) == 0; }
    void PrnMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    int32_t Bands = 0;
};

class TComposition {
public:
    explicit TComposition(const std::string& paper) {
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        const std::string photo = bench::TempFile("tarvo-bench-print-12000.tbm");
        bench::MakeTbm(photo, RasterSide, tcdJpeg, Photo);
        Printer =
            platform::PdfFilePrinterDevice([this]() -> std::optional<std::string> { return File; }, 600);
        Printer->Choose({"", 1, false, paper});
        platform::SetPrinter(Printer.get());
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<test::TTestMainWindow>(*Broker);
        CreateSpomGlob(*Broker);
        View = std::make_unique<TGDView>(&Control);
        Broker->AddGDV(View.get());
        Raster = CreateDS<TGdsRasR>(Broker.get(), true, "", photo);
        const TDRect e = Raster->GetExtents();
        const TDPoint c{(e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2};
        Vectors = CreateDS<TLinesSource>(Broker.get(), c);
        View->ShowAt(c, 0, 0.001);
        platform::MessageBus().processPendingMessages();
        Wiz = std::make_unique<TPrnWizObj>(&Owner);
        Wiz->spGDVA = View.get();
        const TDeviceParam1 caps = GetDeviceParam1(&Printer->Caps());
        Wiz->PrnPa = caps;
        Wiz->SetOutPa(caps);
        Wiz->SetAvailSpace();
        Wiz->CreateNewPage();
        Map = Wiz->CreateNewPage();
        Map->SetIsAllPage(true);
        Map->XWidth -= 120; // the frame page beside it
        Map->SubView = MakeTransfRS(c.X, c.Y, 0.0005 / Map->VScale * Map->AvailH(),
                                    0.0005 / Map->VScale * Map->XWidth, 0);
        TLogPg* frame = Wiz->CreateNewPage();
        frame->SetIsRam(true);
        frame->XOfset = Map->XOfset + Map->XWidth + 10, frame->YOfset = Map->YOfset;
        frame->XWidth = 100, frame->YHeight = 100;
        frame->MF = platform::TPictureDevice::Record(100, 100, 600, [](platform::TCanvas& c) {
            c.Pen = {platform::clBlack, 5, platform::psSolid};
            c.MoveTo(0, 0);
            c.LineTo(2362, 2362);
        });
    }
    ~TComposition() {
        Wiz.reset();
        FreeGdv(std::move(View));
        Vectors.reset();
        Raster.reset();
        Main.reset();
        Broker.reset();
        platform::SetPrinter(nullptr);
        std::remove(File.c_str());
        ResetProgramState();
    }

    // The composition through the print job.
    void Print() {
        Map->SetMFIsFill(false);
        Owner.Bands = 0;
        if (!Wiz->TiskVseho())
            throw std::runtime_error("no print job");
    }
    static void Drawn(const std::string& failed) {
        if (!failed.empty())
            throw std::runtime_error(failed);
    }
    // The floor's material: the first raster band as the print renders it (the page narrowed to the band,
    // its window moved to the band's middle), and the vectors of the map area as a picture.
    void Prepare() {
        const double height = Map->YHeight;
        const T2DTransf sub = Map->SubView;
        const TPrnWizObj::TRasterBand first = Wiz->RasterBandsOf(*Map, Px).front();
        Map->SubView = first.Window;
        Map->YHeight = first.Height;
        std::unique_ptr<platform::TBitmap> band;
        Drawn(Wiz->DrawBand(*Map, band));
        Map->SubView = sub;
        Map->YHeight = height;
        if (!band)
            throw std::runtime_error("no raster band");
        BandImage = QImage(band->Width(), band->Height(), QImage::Format_RGB32);
        for (int32_t y = 0; y < band->Height(); ++y)
            std::memcpy(BandImage.scanLine(y), band->ScanLine(y), size_t(band->Width()) * 4);
        Map->SetMFIsFill(false);
        Drawn(Wiz->DrawMF(Map));
        VectorPicture = std::move(Map->MF);
        Map->MF = Wiz->NewPicture();
    }
    // A band image at each band of the map area and the vector picture, placed on a PDF page of the same
    // size directly.
    void Floor() {
        QPdfWriter pdf(QString::fromStdString(File));
        pdf.setResolution(600);
        pdf.setPageSize(Printer->Caps().GetDeviceCaps(platform::HORZSIZE) > 700 ? QPageSize(QPageSize::A0)
                                                                                : QPageSize(QPageSize::A1));
        QPainter p(&pdf);
        const int x = int(std::nearbyint(Map->XOfset * Px)), y = int(std::nearbyint(Map->YOfset * Px));
        for (const TPrnWizObj::TRasterBand& b : Wiz->RasterBandsOf(*Map, Px))
            // An image of its own at each band, as the print reads each back: the PDF writer writes an
            // image drawn again only once.
            p.drawImage(x, y + b.Top,
                        BandImage.copy(0, 0, BandImage.width(), std::min(b.Rows, BandImage.height())));
        VectorPicture->Play(p, QRectF(x, y, VectorPicture->PageWidth(), VectorPicture->PageHeight()));
    }

    static constexpr double Px = 600 / 25.4; // the printer's pixels a millimetre
    const std::string File = bench::TempFile("tarvo-bench-print.pdf");
    test::TFakeControl Control{true, 1600, 1200};
    std::unique_ptr<platform::TQtPrinterDevice> Printer;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<test::TTestMainWindow> Main;
    std::unique_ptr<TGDView> View;
    std::unique_ptr<TGDSource> Raster;
    std::unique_ptr<TLinesSource> Vectors;
    TCaptions Owner;
    std::unique_ptr<TPrnWizObj> Wiz;
    TLogPg* Map = nullptr;
    QImage BandImage;
    std::unique_ptr<platform::TPictureDevice> VectorPicture;
};

struct TGuiApp {
    int argc = 1;
    char name[12] = "tarvo_bench";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

void BM_PrintComposition(benchmark::State& state) {
    // The print job's spool in the benchmark's temporary folder, not in the user's cache.
    ::setenv("XDG_CACHE_HOME", bench::TempFile("tarvo-bench-cache").c_str(), 1);
    TGuiApp gui;
    double peakA1 = 0, peakA0 = 0;
    int32_t bandsA1 = 0, bandsA0 = 0;
    {
        TComposition a0("A0");
        const bench::TPeakMemory peak;
        a0.Print();
        peakA0 = peak.AddedMegabytes();
        bandsA0 = a0.Owner.Bands;
    }
    TComposition c("A1");
    {
        const bench::TPeakMemory peak;
        c.Print();
        peakA1 = peak.AddedMegabytes();
        bandsA1 = c.Owner.Bands;
    }
    c.Prepare();
    bench::TPairedRuns::Run(state, {"floor", "print"}, {[&] { c.Floor(); }, [&] { c.Print(); }},
                            bench::WallMs);
    state.counters["bands_A1"] = bandsA1;
    state.counters["bands_A0"] = bandsA0;
    state.counters["peak_MB_A1"] = peakA1;
    state.counters["peak_MB_A0"] = peakA0;
    state.counters["strip_MB"] =
        double(c.Wiz->GDPrinter->StripHeight) * c.Wiz->GDPrinter->PageWidth * 4 / 1048576;
}

} // namespace

BENCHMARK(BM_PrintComposition)->Unit(benchmark::kMillisecond)->Iterations(2);
