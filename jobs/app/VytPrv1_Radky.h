// The rows of the setting-out protocol: base lines given by a station and an orientation point, the
// points to be set out from them with their polar elements, notes and the reduction note.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduK
#include "foundation/ListColl.h"
#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

class TGDSpom0;
class TGDSpomEl;
class TRadkyVytyc;
class TBodVytyc1;

enum TypRadVytyc : uint8_t {
    rv_Mezera, // empty line before a new base line
    rv_Oddel,  // the column header of a base line
    rv_Koment, // a note
    rv_Inter,  // the reduction note at the top of the list
    rv_Bod1,   // the station of a base line
    rv_Bod2,   // the orientation point of a base line
    rv_BodX,   // a point to be set out
};

inline constexpr std::string_view VytycHlavicka =
    "---Označení----|-----Y-----|-----X-----|-Jižník-|--Úhel--|--Délka--";

// What the rows need of their window.
class TVytycOkno {
public:
    virtual void PisHint(const std::string& text) = 0;
    // A row was added: the window selects the last row (message 3025).
    virtual void RadekPridan() = 0;

protected:
    ~TVytycOkno() = default;
};

class TBodVytyc1 {
public:
    TBodVytyc1(TRadkyVytyc& aOwn, int32_t aCisUlo, TypRadVytyc aTyp) : own(aOwn), Typ(aTyp), CisUlo(aCisUlo) {}
    ~TBodVytyc1(); // removes the marker
    TBodVytyc1(const TBodVytyc1&) = delete;
    TBodVytyc1& operator=(const TBodVytyc1&) = delete;

    // The row's text; a set-out row leaves its stationing text in the owner's PomTisk.
    std::string RadekToStr();

    TRadkyVytyc& own;
    TypRadVytyc Typ;
    int32_t CisUlo;
    std::string Cislo; // the point name or the note's text
    TDPoint FXY{};
    uint32_t FGDS = 0; // the handle of the source of a picked list point, 0 when none
    int32_t FIDO = 0;
    TCisloBoduK Fcb{};
    std::string Poznamka; // the note of that point, taken when the row was added
    TGDSpomEl* SymbXY = nullptr;
    TBodVytyc1* Vazba = nullptr; // the first point for a second point, the second point for a set-out point

private:
    // P1 and P2 of the row's base line; false without a complete link.
    bool Primka(TDPoint& P1, TDPoint& P2) const;
};

class TRadkyVytyc : public TListCollection<TBodVytyc1> {
public:
    // Markers go to the auxiliary drawing that Spom gives at the time, none when it gives none.
    TRadkyVytyc(TVytycOkno& aForm, std::function<TGDSpom0*()> aSpom) : mform(aForm), FSpom(std::move(aSpom)) {}
    ~TRadkyVytyc() override { TListCollection::Clear(); } // the window may be gone: no hint

    void Clear() override;
    void AddUlo(const std::string& text);
    TBodVytyc1* AddRadek(TypRadVytyc typ);
    void InsertKec(const std::string& text, int32_t index);
    void AddBod(const std::string& name, const TDPoint& xy);
    void DelRadek(int32_t index);
    void SetActRad(int32_t index);
    TBodVytyc1* GetRadek(int32_t index) const;
    std::string GetRadekStr(int32_t index) const;

    uint16_t Stat() const { return FStat; }
    void SetStat(uint16_t value);
    TGDSpom0* Spom() const { return FSpom ? FSpom() : nullptr; }

    TVytycOkno& mform;
    double OprZobr = 1;
    int32_t CisUlo = 0, MaxUlo = 0;
    int32_t DesM = 2, DesU = 4;
    int32_t ActIndex = -1;
    TBodVytyc1* ActRad = nullptr;
    TBodVytyc1 *RadB1 = nullptr, *RadB2 = nullptr;
    std::string PomTisk;
    bool JeTisk = false;

private:
    std::function<TGDSpom0*()> FSpom;
    uint16_t FStat = 0;
};

} // namespace tarvo
