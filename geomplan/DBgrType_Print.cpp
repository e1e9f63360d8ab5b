// The statement's pages: their count for a printer, one page of statement rows with the lines below it,
// the description block with the lines above it, and a page recorded as a picture.
#include "geomplan/DBgrType.h"

#include "foundation/DSysUtil_Palette.h" // FontNameIndex
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "geomplan/DGridAtr.h"
#include "platform/Canvas.h"
#include "platform/DeviceCaps.h" // PixelsToMm
#include "platform/Print.h"      // EPrintError
#include "platform/qtprint/PictureDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {
constexpr double RadekTextu = 3.9;   // mm between free text lines
constexpr double OdsazeniTextu = 5;  // mm of their indent
constexpr double Okraj = 7;          // mm the tables keep from the top and right edges
constexpr double RadekPopisu = 4.15; // mm of a statement row, to fit the description block
constexpr int32_t MaxNadPopisem = 3; // lines above the description block that are drawn
} // namespace

void TGpDataObj::SetPixSize(double X, double Y) {
    Foot.SetPixSize(X, Y);
    VykazBun->SetPixSize(X, Y);
}

void TGpDataObj::Scale(double value) {
    VykazBun->SetScale(value);
    Foot.SetScale(value);
}

double TGpDataObj::Scale() const {
    return VykazBun->Scale();
}

void TGpDataObj::GetNumPages(int32_t& nPages, int32_t& nLastRows) {
    const int32_t n = Vykaz.Count() + int32_t(PodVykaz.size()) + 1;
    nPages = n / RadkuNaStranku + (n % RadkuNaStranku > 0 ? 1 : 0);
    nLastRows = n % RadkuNaStranku;
}

void TGpDataObj::PocetStranek(const platform::TDeviceCaps* dc) {
    OutPar = GetDeviceParam1(dc);
    const double t = platform::PixelsToMm(OutPar.OTop, OutPar.YPixelsPerInchNom);
    TopA4 = t < Okraj ? Okraj - t : 0;
    const double r = platform::PixelsToMm(OutPar.ORight, OutPar.XPixelsPerInchNom);
    const double c = r < Okraj ? Okraj - r : 0;
    LeftA4 = OutPar.HSize - c - std::max(VykazBun->GetWidth(), Foot.Width());
    NumPages = NumLastRow = 0;
    if (TiskVykaz)
        GetNumPages(NumPages, NumLastRow);
    NumLastRow0 = NumLastRow;
    if (!TiskPopis)
        return;
    const int32_t d = int32_t(std::nearbyint(Foot.Height() / RadekPopisu));
    if (d + int32_t(NadPopis.size()) + NumLastRow + 1 > RadkuNaStranku)
        ++NumPages;
    else if (NumPages == 0)
        NumPages = 1;
}

void TGpDataObj::SetFontTx(platform::TCanvas& mfc) {
    TFontDesc f;
    f.iFont = uint8_t(FontNameIndex("Arial"));
    f.Height = 600;
    f.Styl = 16;
    const double kx = VykazBun->PixPerMw() * 25.4 / 72;
    const double ky = kx * VykazBun->GetVKoefH() / VykazBun->GetVKoefW();
    mfc.Font = VykazBun->CreateMujFont(VykazBun->AF, f, kx, ky);
}

double TGpDataObj::PopisHeight() {
    return Foot.Height() + double(NadPopis.size()) * RadekTextu;
}

int32_t TGpDataObj::PisVolneRadky(platform::TCanvas& Canv, int32_t X0, int32_t Y,
                                  const std::vector<TShortString<149>>& lines, size_t count) {
    SetFontTx(Canv);
    Canv.BkMode = platform::TRANSPARENT;
    Canv.TextAlign = platform::TA_LEFT | platform::TA_TOP;
    const int32_t x = X0 + VykazBun->MmToPixW(OdsazeniTextu);
    for (size_t i = 0; i < std::min(count, lines.size()); ++i) {
        Canv.TextOut(x, Y, AnsiToUtf8(lines[i].Str()));
        Y += VykazBun->MmToPixH(RadekTextu);
    }
    return Y;
}

void TGpDataObj::DrawPopis(int32_t X0, int32_t Y0, platform::TCanvas& Canv) {
    if (!NadPopis.empty())
        Y0 = PisVolneRadky(Canv, X0, Y0, NadPopis, MaxNadPopisem);
    Foot.Draw(X0, Y0, Canv);
}

int32_t TGpDataObj::TiskVykaz0(int32_t X0, int32_t Y0, int32_t TopLine, int32_t Poc,
                               platform::TCanvas& Canv) {
    int32_t y = Y0;
    const int32_t rows = Vykaz.Count();
    Poc = std::min({Poc, RadkuNaStranku, rows - TopLine});
    if (Poc > 0 && TopLine >= 0) {
        VykazBun->DrawRows(0, VykazBun->HdrRowCount() - 1, X0, Y0, Canv);
        y = VykazBun->DrawDataCols(Poc, X0, Y0, Canv);
        for (int32_t i = 0; i < Poc; ++i) {
            Vykaz.SetCurRec(TopLine + i);
            VykazBun->DrawDataRow(DruhRadku(static_cast<const uint8_t*>(Vykaz.WorkRec())), i, X0, Y0, Canv);
        }
    }
    // The lines below follow the statement's last row, once, on the page that ends it.
    const bool konec = Poc > 0 ? TopLine + Poc >= rows : rows == 0 && TopLine == 0;
    if (!konec || PodVykaz.empty())
        return y;
    return PisVolneRadky(Canv, X0, y + VykazBun->MmToPixH(RadekTextu), PodVykaz, PodVykaz.size());
}

int32_t TGpDataObj::TiskNabyv0(int32_t, int32_t Y0, int32_t, platform::TCanvas&) {
    return Y0;
}

void TGpDataObj::GpVykStr(int32_t x0, int32_t y0, int32_t page) {
    auto mf = platform::TPictureDevice::Record(
        OutPar.HSize, OutPar.Vsize, std::max(OutPar.XPixelsPerInchNom, 1), [&](platform::TCanvas& c) {
            if (TiskVykaz) {
                const int32_t poc = Vykaz.Count() - page * RadkuNaStranku;
                if (poc + int32_t(PodVykaz.size()) > 0)
                    TiskVykaz0(x0, y0, page * RadkuNaStranku, poc, c);
            }
            if (TiskPopis && page + 1 == NumPages)
                DrawPopis(x0, VykazBun->MmToPixH(OutPar.Vsize - PopisHeight()), c);
        });
    if (!mf)
        throw platform::EPrintError("Stránku výkazu nelze vytvořit");
    MF = std::move(mf);
}

void TGpDataObj::StrankaVykazu(int32_t page) {
    // The screen's grid and heading keep their pixels and zoom, also when the page fails.
    struct TZpet {
        TGpDataObj& gp;
        double x, y, scale;
        ~TZpet() {
            gp.SetPixSize(x, y);
            gp.Scale(scale);
        }
    } zpet{*this, VykazBun->PixPerMw() * 25.4, VykazBun->PixPerMh() * 25.4, Scale()};
    SetPixSize(OutPar.XPixelsPerInchNom, OutPar.YPixelsPerInchNom);
    Scale(1.0);
    GpVykStr(VykazBun->MmToPixW(LeftA4), VykazBun->MmToPixH(TopA4), page);
}

} // namespace tarvo
