// DGN points: every selected point into a design file made from a seed, as a dot (a line of no length),
// a circle, a cell and up to four labels, each kind on its own level and in its own colour. A 3D file
// takes the points at their heights and holds no cells.
#include "transform/pointexport/MpExport.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "foundation/DStream.h"       // fmOpenReadWrite
#include "foundation/DSysUtil_Text.h" // CutFirstW
#include "foundation/SIGLIB.h"        // DPointToLPoint
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h" // FileExists
#include "pointlists/SezObj0.h"

namespace tarvo {

using platform::Format;

std::string DgnVyskaText(double Z, int32_t Pred, int32_t Za, char Mark, std::string& Cela) {
    std::string f = Format("%0.*f", {Za == 0 ? 3 : Za, Z});
    Cela = TMpExport::OrezCislo(CutFirstW(f, "."), Pred);
    return Cela + Mark + f;
}

void TMpExport::DgnParam() {
    TDgnObj& d = *FDgn;
    TDgnVolby& v = DgnOut;
    if (v.Mer == 0)
        v.Mer = 1000;
    d.SetMerDgn(v.Mer);
    const double st = d.ScaleText;
    TDgnPar& p = FDgnPar;
    p = {};
    for (size_t i = 0; i < v.Radky.size(); ++i) {
        p.lv[i] = static_cast<uint8_t>(v.Radky[i].Level);
        p.co[i] = static_cast<uint8_t>(v.Radky[i].Color);
    }
    p.silTec = static_cast<uint8_t>(v.Tloustka);
    p.faktC = v.VysCis * st;
    p.faktV = v.VysVys * st;
    p.faktP = v.VysPozn * st;
    const bool lb = v.Centrace == 1;
    p.juNac = lb ? 14 : 12;
    p.juCis = lb ? 2 : 0;
    p.juPozn = lb ? 0 : 2;
    p.fntC = static_cast<uint8_t>(v.FontCis);
    p.fntV = static_cast<uint8_t>(v.FontVys);
    p.fntP = static_cast<uint8_t>(v.FontPozn);
    p.KolRad = v.KoRad * v.Mer;
    p.Mark = v.Tecka.empty() ? '.' : v.Tecka[0];
    p.DelTec = (p.Mark == ' ' ? 0.5 : 0.1) * st;
    p.DelMezery = v.Radky[drKolecko].Flag ? 0.3 * st + p.KolRad : 0;
    p.scalecell = v.CelRad * v.Mer * 0.001;
    if (v.VysZa == 0)
        v.VysZa = 3;
    // A number label of more than four digits carries the sketch number already.
    if (v.MistCis > 4)
        v.Radky[drNacrt].Flag = false;
    p.ViewDep = !v.Zavisle;
}

void TMpExport::DgnText(bool is3D, int32_t Row, uint8_t Just, uint8_t Font, double Fakt, const TDPoint& P,
                        double Z, const std::string& Tx) {
    TDgnObj& d = *FDgn;
    const auto r = static_cast<size_t>(Row);
    const uint16_t sym = TDgnObj::WriteSymbology(FDgnPar.co[r], 0, 0);
    if (is3D)
        d.OutText3D(0, FDgnPar.lv[r], 0, 2, sym, Just, Font, 0, FDgnPar.ViewDep, Fakt, Fakt, 0, {P.X, P.Y, Z}, Tx,
                    true);
    else
        d.OutText(0, FDgnPar.lv[r], 0, 2, sym, Just, Font, 0, FDgnPar.ViewDep, Fakt, Fakt, 0, P, Tx, true);
}

void TMpExport::PisDgn(bool is3D) {
    TDgnObj& d = *FDgn;
    const TDgnVolby& v = DgnOut;
    const TDgnPar& p = FDgnPar;
    const auto on = [&v](TDgnRadekIdx r) { return v.Radky[static_cast<size_t>(r)].Flag; };
    const auto sym = [&p](TDgnRadekIdx r) { return TDgnObj::WriteSymbology(p.co[r], 0, 0); };
    TDPoint P;
    TDPoint3D P3{};
    if (is3D) {
        d.WorldToDgn3D({Fbo.XY.X, Fbo.XY.Y, Fbo.Z}, P3);
        P = {P3.X, P3.Y};
        const TLPoint3D Pi = DPoint3DToLPoint3D(P3);
        d.Line3dAtr(0, p.lv[drTecka], 0, 2, TDgnObj::WriteSymbology(p.co[drTecka], p.silTec, 0), Pi, Pi);
        if (on(drKolecko))
            d.Elip3Datr(0, p.lv[drKolecko], 0, 2, sym(drKolecko), p.KolRad, p.KolRad, 0, P3);
    } else {
        d.WorldToDgn(TDPoint{Fbo.XY}, P);
        const TLPoint Pi = DPointToLPoint(P);
        d.Line2dAtr(0, p.lv[drTecka], 0, 2, TDgnObj::WriteSymbology(p.co[drTecka], p.silTec, 0), Pi, Pi);
        if (on(drKolecko))
            d.Elip2dAtr(0, p.lv[drKolecko], 0, 2, sym(drKolecko), p.KolRad, p.KolRad, 0, P);
        // A cell the library lacks places nothing (reported once when the export starts).
        if (on(drBunka) && d.CelLib && d.CelLib->ActCel.celi >= 0 &&
            d.CelLib->GetCel(d.CelLib->ActCel.celi, d.CelLib->ActCel)) {
            int32_t ier = 0;
            d.PlaceCell2d(*d.CelLib, Pi, p.scalecell, p.scalecell, 0, 0, p.lv[drBunka], sym(drBunka), 0, ier);
        }
    }
    const double st = d.ScaleText, Z = P3.Z;
    if (on(drVyska) && (Fbo.Z != 0 || (!is3D && v.Vyska0))) {
        std::string cela;
        const std::string t = DgnVyskaText(Fbo.Z, v.VysPred, v.VysZa, p.Mark, cela);
        if (v.JakoCislo) {
            DgnText(is3D, drVyska, p.juCis, p.fntV, p.faktV, {P.X + p.DelMezery, P.Y}, Z, t);
        } else {
            // The whole part and the mark end just right of the point, the label centred over its bottom.
            const double w1 = DgnTextSize(p.fntV, is3D ? cela : cela + p.Mark).X * p.faktV;
            const double w2 = DgnTextSize(p.fntV, t).X * p.faktV;
            const TDPoint o = is3D ? TDPoint{P.X - w1 - p.DelTec + w2 / 2, P.Y - 0.1 * st}
                                   : TDPoint{P.X - w1 + p.DelTec + w2 / 2, P.Y - 0.12 * st};
            DgnText(is3D, drVyska, 8, p.fntV, p.faktV, o, Z, t);
        }
    }
    if (on(drCislo)) {
        std::string t = v.MistCis > 4 ? Dsez->TiskCisBod(Fbo.CbN)
                        : is3D        ? std::to_string(Dsez->VlastniCislo(&Fbo.CbN))
                                      : Dsez->Tisk_Vcb(Fbo.CbN);
        t = OrezCislo(t, v.MistCis);
        DgnText(is3D, drCislo, p.juCis, p.fntC, p.faktC, {P.X + p.DelMezery, P.Y}, Z, t);
    }
    if (on(drNacrt))
        DgnText(is3D, drNacrt, p.juNac, p.fntC, p.faktC, {P.X - p.DelMezery, P.Y}, Z,
                OrezCislo(std::to_string(Dsez->Predcisli(Fbo.CbN)), v.MistNac));
    if (on(drPozn) && !Fpo.empty())
        DgnText(is3D, drPozn, p.juPozn, p.fntP, p.faktP, P, Z, Fpo);
}

void TMpExport::PisDgn2D() {
    PisDgn(false);
}

void TMpExport::PisDgn3D() {
    PisDgn(true);
}

void TMpExport::OverDgn() const {
    if (!DgnOut.Radky[drBunka].Flag)
        return;
    if (DgnOut.Bunka.empty())
        throw platform::Exception("Chybí jméno buňky");
    if (DgnOut.JmLib.empty() || !platform::FileExists(DgnOut.JmLib))
        throw platform::Exception("Knihovna buněk nenalezena: " + DgnOut.JmLib);
    TDgnCells knihovna(DgnOut.JmLib); // raises for a file that is not a cell library
}

void TMpExport::ExportDgn(const std::string& DgnName) {
    OverDgn();
    FDgn = std::make_unique<TDgnObj>(DgnName, fmOpenReadWrite | fmShareExclusive, nullptr);
    struct TZavri {
        std::unique_ptr<TDgnObj>& D;
        ~TZavri() { D.reset(); }
    } zavri{FDgn};
    TDgnObj& d = *FDgn;
    const bool is3D = d.Is3D();
    DgnParam();
    if (DgnOut.Radky[drBunka].Flag && !is3D) {
        d.SetCelLib(DgnOut.JmLib);
        if (!d.CelLib->GetCelName(DgnOut.Bunka, d.CelLib->ActCel) && Protokol)
            Protokol(Format("Buňka %s není v knihovně %s: body jsou bez buňky", {DgnOut.Bunka, DgnOut.JmLib}));
    }
    if (is3D)
        OutLine = [this] { PisDgn3D(); };
    else
        OutLine = [this] { PisDgn2D(); };
    // The view windows over what was written, also when a point fails; a file with nothing new keeps its
    // seed's views.
    const int64_t konecSeedu = d.AdrEnd;
    const auto okna = [&d, konecSeedu] {
        int32_t ier = 0;
        if (d.AdrEnd != konecSeedu)
            d.SetDgnWin(d.Lim_Dgn, ier);
    };
    try {
        ProjdiBody('.', platform::ExtractFileName(DgnName));
    } catch (...) {
        try { // the failure's own message is the one reported
            okna();
        } catch (...) {
        }
        throw;
    }
    okna();
    if (!d.SyncFile() || d.ErrWriteDgn) {
        d.DropUnsynced(); // this error alone: the close does not report the write-back again
        throw platform::Exception("Výkres nelze zapsat: " + DgnName);
    }
}

} // namespace tarvo
