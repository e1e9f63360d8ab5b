/*
 * Keeps the rows of the protocol and turns picked points into them by a state: 0 waits for a new
 * line, 1 and 2 take its base points, 3 takes points to stake out. Rows store positions and links,
 * a staked point to the second base point and that one to the first, and the figures are
 * calculated each time a row is formatted. Each row also owns its symbol in the map overlay.
 */
#include "jobs/app/VytPrv1_Radky.h"

#include "display/GdsPm.h"     // TGDSpom0
#include "foundation/DAGeom.h" // UsekOdsazeniBodu
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <algorithm>
#include <numbers>

namespace tarvo {

namespace {

double Gon(double rad) {
    return rad * GonyZRad;
}

// The name right-aligned in 15 characters, as "%15s" in the protocol's one-byte code page.
std::string Jmeno(const std::string& name) {
    // Counts characters, not bytes: "Bodč" has 4 characters in 5 bytes and gets 11 spaces. A
    // longer name is kept whole and shifts the columns after it.
    const size_t n = platform::Utf8Length(name);
    return n < 15 ? std::string(15 - n, ' ') + name : name;
}

} // namespace

TBodVytyc1::~TBodVytyc1() {
    if (SymbXY && own.Spom())
        own.Spom()->DelElem_(SymbXY);
}

bool TBodVytyc1::Primka(TDPoint& P1, TDPoint& P2) const {
    // A second base point is its own end of the line; other rows reach it through Vazba. A missing
    // link gives false, and the row then prints just its name and coordinates.
    const TBodVytyc1* b2 = Typ == rv_Bod2 ? this : Vazba;
    if (!b2 || !b2->Vazba || (Typ == rv_BodX && b2->Typ != rv_Bod2))
        return false;
    P1 = b2->Vazba->FXY;
    P2 = b2->FXY;
    return true;
}

std::string TBodVytyc1::RadekToStr() {
    using platform::Format;
    // Cleared first, so rows without sta and kol do not leave those of an earlier row behind.
    own.PomTisk.clear();
    switch (Typ) {
    case rv_Mezera:
        return {};
    case rv_Oddel:
        return std::string(VytycHlavicka);
    case rv_Koment:
    case rv_Inter:
        return Cislo;
    case rv_Bod1:
        return Format("%s %11.3f %11.3f,%s", {Jmeno(Cislo), FXY.Y, FXY.X, Poznamka});
    case rv_Bod2:
    case rv_BodX:
        break;
    }
    TDPoint P1, P2;
    if (!Primka(P1, P2))
        return Format("%s %11.3f %11.3f", {Jmeno(Cislo), FXY.Y, FXY.X});
    double o, s, angle, dirP, distP, l;
    UsekOdsazeniBodu(FXY, P1, P2, o, s, angle, dirP, distP, l);
    // Scales lengths only, not angles or coordinates: s = 100 with k = 1.0001 and three decimals
    // prints sta=100.010.
    const double k = own.OprZobr;
    const int u = own.DesU, m = own.DesM;
    const std::string note = Poznamka;
    if (Typ == rv_Bod2)
        return Format("%s %11.3f %11.3f %8.*f %8.*f %8.*f%s",
                      {Jmeno(Cislo), FXY.Y, FXY.X, u, Gon(dirP), u, 0.0, m, distP * k, note});
    std::string text = Format("%s %11.3f %11.3f %8.*f %8.*f %8.*f %s",
                              {Jmeno(Cislo), FXY.Y, FXY.X, u, Gon(dirP), u, Gon(angle), m, distP * k, note});
    own.PomTisk = Format("sta=%0.*f kol=%0.*f", {m, s * k, m, o * k});
    if (!own.JeTisk)
        text += own.PomTisk;
    return text;
}

void TRadkyVytyc::Clear() {
    ActIndex = -1;
    ActRad = RadB1 = RadB2 = nullptr;
    TListCollection::Clear();
    CisUlo = MaxUlo = 0;
    // Comes last because a changed state shows a hint, which runs messages, and those must find
    // the collection already empty.
    SetStat(0);
}

void TRadkyVytyc::SetStat(uint16_t value) {
    if (value == FStat)
        return;
    // Stored before the hint, since messages run by PisHint may read the state.
    FStat = value;
    switch (value) {
    case 1:
        mform.PisHint("Označte první bod přímky");
        break;
    case 2:
        mform.PisHint("Označte druhý bod přímky");
        break;
    case 3:
        mform.PisHint("Označte vytyčovaný bod");
        break;
    default:
        mform.PisHint("Vložte novou přímku");
    }
}

TBodVytyc1* TRadkyVytyc::AddRadek(TypRadVytyc typ) {
    // Below the active row: with row 3 active the new one becomes 4. With none active it goes to
    // the end.
    const int32_t at = ActRad ? ActIndex + 1 : Count();
    auto row = std::make_unique<TBodVytyc1>(*this, CisUlo, typ);
    TBodVytyc1* r = row.get();
    Insert(at, std::move(row));
    ActIndex = at;
    ActRad = r;
    mform.RadekPridan();
    return r;
}

void TRadkyVytyc::InsertKec(const std::string& text, int32_t index) {
    auto row = std::make_unique<TBodVytyc1>(*this, CisUlo, rv_Koment);
    row->Cislo = text;
    Insert(std::clamp(index, 0, Count()), std::move(row));
    // Positions have shifted, so no row stays active and the next AddRadek appends at the end.
    ActIndex = -1;
    ActRad = nullptr;
}

void TRadkyVytyc::AddUlo(const std::string& text) {
    if (Count() > 0)
        AddRadek(rv_Mezera);
    // Counts on from the highest number so far. The blank row above is created earlier and still
    // carries the previous number.
    CisUlo = ++MaxUlo;
    if (!text.empty())
        AddRadek(rv_Koment)->Cislo = text;
    FStat = 0; // a new line from any state starts at 1 with its hint
    SetStat(1);
}

void TRadkyVytyc::AddBod(const std::string& name, const TDPoint& xy) {
    auto add = [&](TypRadVytyc typ) {
        TBodVytyc1* r = AddRadek(typ);
        r->Cislo = name;
        r->FXY = xy;
        return r;
    };
    TGDSpom0* spom = Spom();
    // State 1 leads to 2 and 2 to 3, where it stays, so one base line serves any number of staked
    // points. State 0 adds nothing.
    switch (FStat) {
    case 1:
        RadB1 = add(rv_Bod1);
        if (spom)
            RadB1->SymbXY = spom->AddPunkt(xy, 4, 1, std::numbers::pi / 4, 15, 0, 0, 0);
        SetStat(2);
        break;
    case 2: {
        TBodVytyc1* r = add(rv_Bod2);
        r->Vazba = RadB1;
        if (spom && RadB1)
            r->SymbXY = spom->AddStraightL(RadB1->FXY, xy, 15, 0, 2, 0, 0, 0, 0, 0, 0, 0);
        RadB2 = r;
        AddRadek(rv_Oddel);
        SetStat(3);
        break;
    }
    case 3: {
        TBodVytyc1* r = add(rv_BodX);
        r->Vazba = RadB2;
        if (spom)
            r->SymbXY = spom->AddPunkt(xy, 5, 2, 0, 13, 0, 0, 0);
        break;
    }
    default:
        break;
    }
}

void TRadkyVytyc::DelRadek(int32_t index) {
    TBodVytyc1* row = GetRadek(index);
    if (!row)
        return;
    // No row keeps a link to the row that goes.
    for (int32_t i = 0; i < Count(); ++i)
        if (Items(i)->Vazba == row)
            Items(i)->Vazba = nullptr;
    if (RadB1 == row)
        RadB1 = nullptr;
    if (RadB2 == row)
        RadB2 = nullptr;
    // Remembered before Delete destroys the row.
    const bool wasAct = row == ActRad;
    Delete(index);
    // If the active row went, its neighbour takes over, or none when the list is empty. Otherwise
    // only the index is found again: active row 5 becomes 4 after row 2 goes.
    if (wasAct)
        SetActRad(std::min(index, Count() - 1));
    else if (ActRad)
        ActIndex = IndexOf(ActRad);
}

void TRadkyVytyc::SetActRad(int32_t index) {
    ActRad = GetRadek(index);
    ActIndex = ActRad ? index : -1;
}

TBodVytyc1* TRadkyVytyc::GetRadek(int32_t index) const {
    // Any index may be passed, including the -1 that stands for no selection.
    return index >= 0 && index < Count() ? Items(index) : nullptr;
}

std::string TRadkyVytyc::GetRadekStr(int32_t index) const {
    TBodVytyc1* r = GetRadek(index);
    return r ? r->RadekToStr() : std::string();
}

} // namespace tarvo
