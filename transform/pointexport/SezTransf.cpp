/*
 * Keeps the working state of a point-list transformation and turns it into the lines shown and
 * logged. A typed number is looked up in the list, and its print form and point go into the old or
 * new side of the current row in Radky. The key computed from those rows becomes result lines,
 * which the protocol repeats under its heading. The list is set first, because lookup, marking and
 * the drawing source of the rows depend on it. Texts are UTF-8 outside and ANSI in the rows, so
 * they are converted on the way in and out.
 */
#include "transform/pointexport/SezTransf.h"

#include "display/DGData_S.h"            // TGDSourceS
#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::Format;

void TSezTransfStav::SetXYZ(TXyzObj0* List) {
    Fxyz = List;
    DesM = List ? List->DesMist : 2;
    Radky.SetGds(List ? List->SezGds() : nullptr);
}

int32_t TSezTransfStav::CisDelka() const {
    return Fxyz ? Fxyz->CbMaxLength() : 10;
}

TNalez TSezTransfStav::Vyhledej(const std::string& Text, std::string& Tisk, TDPoint& P) {
    return VyhledejBod(Fxyz, Text, Tisk, P);
}

TNalez VyhledejBod(TXyzObj0* Fxyz, const std::string& Text, std::string& Tisk, TDPoint& P) {
    if (!Fxyz)
        return TNalez::Chyba;
    TCisloBoduKM cb;
    const int32_t r = Fxyz->StrToCb(cb, Text, false);
    if (r == -1)
        return TNalez::Skupina;
    if (r != 0)
        return TNalez::Chyba;
    // Set before the search, so a number missing from the list still returns its print form, while
    // P stays untouched.
    Tisk = Fxyz->TiskCisBod(cb);
    if (!Fxyz->GetBod(cb))
        return TNalez::Chybi;
    // Relies on the successful GetBod above, which makes the found point the current one.
    P = Fxyz->XYZData()->ActBod->FBod().XY;
    return TNalez::Nalezen;
}

bool TSezTransfStav::Oznac(int32_t Skupina) {
    const TRadekDatKlice* r = Radky.ActRad;
    if (!Fxyz || !r || !r->akt())
        return false;
    TCisloBoduKM cb;
    return Fxyz->StrToCb(cb, AnsiToUtf8((Skupina == 0 ? r->cb1 : r->cb2).Str()), true) == 0 &&
           Fxyz->ZobrazBod(cb);
}

bool TSezTransfStav::DoStare(const std::string& Cislo, const TDPoint& P) {
    TRadekDatKlice* r = Radky.ActRad;
    if (!r)
        return false;
    r->SetZdroj(Utf8ToAnsi(Cislo), P);
    // Read after SetZdroj, so the answer describes the row with the new source already in it.
    return (r->stav & 2) == 0;
}

void TSezTransfStav::DoNove(const std::string& Cislo, const TDPoint& P) {
    if (TRadekDatKlice* r = Radky.ActRad)
        r->SetCil(Utf8ToAnsi(Cislo), P);
}

std::vector<std::string> TSezTransfStav::Vysledek(const T2DTransf& k, const TAnal2DTransf& a, double m0,
                                                  const TDPoint& Posun) {
    // The angle is printed in gon: a rotation of π/2 gives fi=100.0000g.
    return {Format("X=%12.3f + x * %0.6f + y * %0.6f", {k.A10, k.A11, k.A12}),
            Format("Y=%12.3f + x * %0.6f + y * %0.6f", {k.A20, k.A21, k.A22}),
            Format("qx=%0.8f qy=%0.8f fi=%0.4fg M0=%0.3f", {a.Qx, a.Qy, a.rot * GonyZRad, m0}),
            Format("dx=%0.3f dy=%0.3f ", {Posun.X, Posun.Y})};
}

std::vector<std::string> TSezTransfStav::VysledekKlice() const {
    const TKlicErr& e = Radky.Err;
    if (e.ier != 0)
        return {};
    return Vysledek(Radky.Klic(), Radky.AnalKlic(), e.m0, TDPoint{e.tn.X - e.ts.X, e.tn.Y - e.ts.Y});
}

T2DTransf TSezTransfStav::KlicPosunRotace(const TDPoint& Old, const TDPoint& New, double Rot) {
    // The rotation about Old is applied first and leaves Old in place, then the shift carries it
    // to New. With Old (10, 20) and New (110, 220) the shift is (100, 200), and Old lands on New
    // for any Rot.
    return ComposeTransf(T2DTransfShift(New.X - Old.X, New.Y - Old.Y), T2DTransfRotAt(Old, Rot));
}

std::vector<std::string> TSezTransfStav::Protokol(int32_t Tab, const std::vector<std::string>& Lines,
                                                  const TDpTestKrSR& Circle) const {
    std::vector<std::string> r;
    const std::string jmeno = Fxyz ? Fxyz->FileName() : std::string();
    const std::string cara(70, '-');
    // Tabs other than stPosun get the table of identical points, the keyboard tab included.
    if (Tab == stPosun)
        r.push_back(Format("Otočení a posunutí %s", {jmeno}));
    else {
        const std::vector<std::string> radky = ProtokolIdentickych(Radky, jmeno, 2, 2);
        r.insert(r.end(), radky.begin(), radky.end());
    }
    r.push_back(cara);
    r.insert(r.end(), Lines.begin(), Lines.end());
    if (Circle.RK > 0)
        r.push_back(
            Format("Testovací kružnice SK=(%0.2f %0.2f) RK=%0.2f", {Circle.SK.Y, Circle.SK.X, Circle.RK}));
    return r;
}

} // namespace tarvo
