/*
 * Porovnej walks the old list, writes a record of each accepted pair to a scratch file and sorts
 * it; the rows, colours, switching and protocol then address a pair by its place in that sorted
 * file. The records hold point numbers, not their printed text, so the later calls need the same
 * lists again. Walking and looking up move the current point of the lists, which callers share.
 * DoIdentickych ends the cycle: it turns the pairs into rows of the key and frees the table.
 */
#include "transform/TrData1_DvaSez.h"

#include "display/DGBroker_Blizke.h" // TBlizkeGds
#include "display/DgData.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Records.h" // WithUserDecimalSep
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "transform/DatKlice_L.h"

#include <cmath>
#include <cstdlib>

namespace tarvo {

using platform::Format;

namespace {

// The list's current point.
const TDSezRec_2& Akt(const TXyzObj0& l) {
    // Gives whatever point the list stands on now, so First, Next or a successful GetBod has to
    // come before it.
    return l.XYZData()->ActBod->FBod();
}

} // namespace

// Defined here, where TFile_Rec is complete; the header only declares it, and the unique_ptr needs
// the full type to delete the file.
TDvaSez::TDvaSez() = default;
TDvaSez::~TDvaSez() = default;

double TDvaSez::MezXY() const {
    // The product may miss the decimal by a last bit. Rounded to a whole number and divided once,
    // 0.06 x 2.5 gives 150000000 / 1e9, the same double as a written 0.15.
    return std::round(StrXY * MezKoef * 1e9) / 1e9;
}

const char* TDvaSez::Podstatne(int32_t n) {
    return n == 1 ? "bod" : n >= 2 && n <= 4 ? "body" : "bodů";
}

void TDvaSez::Zrus() {
    FDifSez.reset();
}

int32_t TDvaSez::Porovnej(const TDvaSezStrany& s, const TListDatKlice& Radky) {
    // The scratch file of the pairs lies in the private temporary folder.
    FDifSez = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, static_cast<int32_t>(sizeof(TDifSezRec)),
                                          styBuffered);
    // The class counts belong to one comparison. Only this method changes them, so they still
    // count the pairs as found after the user switches some.
    ne1 = ne2 = ne3 = 0;
    TXyzObj0& stary = *s.XyzS;
    TXyzObj0& novy = *s.XyzN;
    const TDRect box = InflateDRect(TransformDRect(s.GdsN->TrKlic(), novy.LimB), 1);
    for (stary.First(); !stary.Eof(); stary.Next()) {
        TDifSezRec r;
        r.CbS = Akt(stary).CbN;
        r.PS = s.GdsS->DPToRef(Akt(stary).XY);
        if (!DPointInDRectTol(r.PS, box, 1e-8))
            continue;
        // The new list is searched in its own coordinates; a new drawing placed by a key of its own
        // compares in world coordinates all the same.
        if (novy.NejBlizsiBl(TransformDP(s.GdsN->TrKlicInv, r.PS), aTol) < 0 || !novy.BlXyz ||
            novy.BlXyz->nBlizObj < 1)
            continue;
        r.CbN = novy.BlXyz->BlizkeObj[0].o.Data.cbN();
        // Makes the found point current in the new list, which the next read of its coordinates
        // relies on.
        if (!novy.GetBod(r.CbN))
            continue;
        r.PN = s.GdsN->DPToRef(Akt(novy).XY);
        r.Dist = DistDP(r.PS, r.PN);
        // Measured again between world coordinates, because the search ran in the new drawing's
        // own; with a key that changes the scale the two distances differ.
        if (r.Dist > aTol)
            continue;
        // With the default 0.06 and 2.5, a distance of 0.05 counts in ne1, 0.06 in ne2, and 0.15
        // in ne3.
        if (!NadMezi(r.Dist)) {
            ++(r.Dist < StrXY ? ne1 : ne2);
        } else {
            // Such a pair starts excluded but stays in the table, so that the user can still take
            // it with Prepni.
            r.Flag = dsVyloucen | dsNadMezi;
            ++ne3;
        }
        // Compared by the printed number, the form in which DoIdentickych hands the source to
        // SetZdroj; the two must keep the same form.
        if (Radky.ZdrojJePouzit(stary.TiskCisBod(r.CbS)))
            r.Flag |= dsIdenticky;
        FDifSez->AddRec(&r);
    }
    // Equal distances in the old list's number order.
    FDifSez->Sort(TSortComp([&stary](const void* a, const void* b) -> CompareType {
        const auto* x = static_cast<const TDifSezRec*>(a);
        const auto* y = static_cast<const TDifSezRec*>(b);
        if (x->Dist != y->Dist)
            return x->Dist < y->Dist ? -1 : 1;
        return stary.CbCompareKM(&x->CbS, &y->CbS);
    }));
    return Count();
}

int32_t TDvaSez::Count() const {
    return FDifSez ? FDifSez->NumRec() : 0;
}

TDifSezRec TDvaSez::Zaznam(int32_t i) const {
    TDifSezRec r;
    // Pairs count from 0 and the file's records from 1, hence i + 1 here and in Prepni.
    if (FDifSez && i >= 0 && i < Count())
        FDifSez->ReadRecNum(r, i + 1);
    return r;
}

void TDvaSez::Prepni(int32_t i) {
    if (!FDifSez || i < 0 || i >= Count())
        return;
    TDifSezRec r = Zaznam(i);
    if (r.Flag & dsVyloucen)
        r.Flag &= ~(dsVyloucen | dsNadMezi);
    else
        r.Flag |= dsVyloucen | dsUzivatel;
    // Rewritten in place without a new sort, so the indices of the other pairs stay valid.
    FDifSez->WriteRecNum(&r, i + 1);
}

std::string TDvaSez::Polozka(const TDvaSezStrany& s, int32_t i) const {
    const TDifSezRec r = Zaznam(i);
    // The mark is four characters wide in every case, which keeps the columns of the list aligned.
    const std::string znacka =
        std::string(r.Flag & dsVyloucen ? "x" : " ") + (r.Flag & dsIdenticky ? " Id" : "   ");
    return Format("%s %s %s %5.2f %5.2f %0.3f", {znacka, s.XyzS->TiskCisBod(r.CbS), s.XyzN->TiskCisBod(r.CbN),
                                                 r.PS.Y - r.PN.Y, r.PS.X - r.PN.X, r.Dist});
}

TBarvaDvojice TDvaSez::Barva(int32_t i) const {
    // Judged by the distance and not by the flags, so a pair over the limit keeps its colour after
    // the user takes it.
    const double d = Zaznam(i).Dist;
    return NadMezi(d) ? TBarvaDvojice::Fuchsie : d > StrXY ? TBarvaDvojice::Zluta : TBarvaDvojice::Vlastni;
}

std::array<std::string, 4> TDvaSez::Vysledky() const {
    const int32_t n = Count();
    // The shares in the user's number format.
    const auto procent = [n](int32_t k) {
        // The share is of all pairs, the excluded ones too: 6 of 8 gives 75.0. An empty table
        // gives 0.0 instead of a division by zero.
        return WithUserDecimalSep(Format("%0.1f", {n > 0 ? 100.0 * k / n : 0.0}));
    };
    return {Format("%4d blízkých bodů", {n}),
            Format("%4d %s do střední chyby (%s%s)", {ne1, Podstatne(ne1), procent(ne1), "%"}),
            Format("%4d %s do mezní odchylky (%s%s)", {ne2, Podstatne(ne2), procent(ne2), "%"}),
            Format("%4d %s překracuje mezní odchylku", {ne3, Podstatne(ne3)})};
}

bool TDvaSez::DoIdentickych(const TDvaSezStrany& s, TListDatKlice& Radky) {
    // Without a table the rows of the key stay untouched; the other false, at the end, comes after
    // they were cleared.
    if (!FDifSez)
        return false;
    Radky.ClearRadky();
    Radky.Disabled = true;
    // In every case, a failure on the way too: the rows recomputed once and the table gone.
    const auto konec = [&] {
        Radky.Disabled = false;
        FDifSez.reset();
        Radky.PocitejKlic();
    };
    int32_t prevzato = 0;
    try {
        for (int32_t i = 0; i < Count(); ++i) {
            const TDifSezRec r = Zaznam(i);
            // A pair whose old point has left the list is passed over; otherwise GetBod makes that
            // point current for the next read.
            if ((r.Flag & dsVyloucen) || !s.XyzS->GetBod(r.CbS))
                continue;
            // The source is the point as its list holds it, not the world position PS, which
            // already went through the old drawing's key.
            const TDPoint ps = Akt(*s.XyzS).XY;
            if (!s.XyzN->GetBod(r.CbN))
                continue;
            const TDPoint pn = Akt(*s.XyzN).XY;
            // The list starts with one empty row, which takes the first pair.
            TRadekDatKlice* row = prevzato++ == 0 ? Radky.ActRad : Radky.AddRadek();
            row->SetZdroj(s.XyzS->TiskCisBod(r.CbS), ps);
            row->SetCil(s.XyzN->TiskCisBod(r.CbN), pn);
        }
    } catch (...) {
        konec();
        throw;
    }
    konec();
    return prevzato > 0;
}

std::vector<std::string> TDvaSez::ProtokolPorovnani(const TDvaSezStrany& s) const {
    std::vector<std::string> r = {Format("Porovnání blízkých bodů do vzdálenosti %0.1f m", {aTol}),
                                  "Id.bod  Číslo stará   Číslo nová   Vy    Vx   Vxy"};
    for (int32_t i = 0; i < Count(); ++i) {
        const TDifSezRec z = Zaznam(i);
        // The warning follows the distance alone, so a pair the user took despite the limit still
        // carries it in the protocol.
        const bool pres = NadMezi(z.Dist);
        const std::string znacka = std::string(pres ? "!" : " ") + (z.Flag & dsIdenticky ? " x " : "   ");
        r.push_back(Format("%s   %s %s %5.2f %5.2f %0.3f%s",
                           {znacka, s.XyzS->TiskCisBod(z.CbS), s.XyzN->TiskCisBod(z.CbN), z.PS.Y - z.PN.Y,
                            z.PS.X - z.PN.X, z.Dist, pres ? " Překročena odchylka!" : ""}));
    }
    r.push_back(std::string(70, '-'));
    const auto v = Vysledky();
    // The first result line, the total, is left out.
    r.insert(r.end(), v.begin() + 1, v.end());
    return r;
}

std::vector<std::string> TDvaSez::VystupBodu(const TDvaSezStrany& s) {
    std::vector<std::string> r;
    TXyzObj0& l = *s.XyzS;
    const int d = l.DesMist;
    for (l.First(); !l.Eof(); l.Next()) {
        const TDSezRec_2& b = Akt(l);
        const TDPoint p = s.GdsS->DPToRef(b.XY);
        // The list's DesMist sets the decimals of Y, X and Z through "*". Z is written as stored,
        // and the accuracy code loses its sign: -3 prints as 3.
        r.push_back(Format("%s %0.*f %0.*f %0.*f %d",
                           {l.TiskCisBod(b.CbN), d, p.Y, d, p.X, d, b.Z, std::abs(int32_t{b.KK.K_O})}));
    }
    return r;
}

} // namespace tarvo
