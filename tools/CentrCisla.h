// The number rules of the centroid tool: what a typed number may look like, the packed identifier it
// becomes, the number proposed before and after each save, and the search of the drawing's centroid
// index for numbers that must not stand beside it. The window owns the state and mirrors its controls
// into it; nothing here touches an element or a widget.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2, TNParCisRec

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TAbstractRepos;

// Flag bits a centroid's identifier gets from the tool's boxes.
constexpr int32_t cc_Transp = 0x0008;
constexpr int32_t cc_JakoText = 0x0010;
constexpr int32_t cc_Sipka = 0x0020;
constexpr int32_t cc_Kolo = 0x0040;
constexpr int32_t cc_Zrus = 0x0080;
constexpr int32_t cc_Zavorky = 0x0100;
constexpr int32_t cc_Carka = 0x0200;
constexpr int32_t cc_ZrusVfk = 0x0400; // deleted in VFK edit mode (the store's)
constexpr int32_t cc_Sk1ToSk2 = 0x1000;
constexpr int32_t cc_Preskoc = 0x20000; // an index entry the search passes over (the store's)

// The results of HledejDuplicitu.
enum : int32_t {
    dup_Zadna = 0,       // nothing against it
    dup_Cislo = 1,       // the number (or a part of it) exists
    dup_Podlomeni = 2,   // a plain and a subdivided number would stand together
    dup_StavPozem = 4,   // one series: a building number beside the same land number
    dup_PozemStav = 5,   // one series: a land number beside the same building number
    dup_Dil = 6,         // a part of an existing number
};

class TCentrCisla {
public:
    // Controls as the rules read them.
    std::string Text;          // the number field, UTF-8
    bool CisloJeDil = false;   // text form: a part letter in place of a number
    uint16_t SkupParc = 0;     // parcel group of the active feature
    int32_t wKU = 0;           // the chosen cadastral area
    int32_t wSk_13 = 2;        // 1 two number series, 2 one
    bool StartEditMod = false; // editing existing labels
    bool PodEditaci = false;   // a label is under edit
    int32_t KuPuv = 0;         // "KU původu"
    int32_t Dil = 0;           // the part field
    bool DilOn = false, JakoText = true, Kolo = false, Sipka = false, Zrus = false, Transp = false,
         Zavorky = false, Carka = false;
    bool Sk1ToSk2 = false; // "Sk1Gr->Sk2Db" shown and on

    // Working records of the search; OrigCis the proposal, or the label under edit as it began.
    TCentrIndex2 ci, cip, ci_0, ci_00, OrigCis;

    // Questions (true for Yes) and the refusal; unbound, every question is answered No.
    std::function<bool(const std::string&)> Dotaz;
    std::function<void(const std::string&)> Zprava;

    int32_t MaxDelka() const { return CisloJeDil ? 5 : 9; }
    bool KuPuvodPovinne() const { return SkupParc >= 8 && SkupParc <= 14; }

    // The length of a valid number, minus the length of an invalid one, 0 for an empty text.
    int32_t KontrolaCisla(std::string_view text) const;
    // A typed key ('\b' Backspace) at the caret with the selection; true when it was taken (text, caret
    // and selection then changed), false when it is refused with a beep.
    bool Klavesa(char key, std::string& text, int32_t& selStart, int32_t& selLength) const;
    // 0 complete, 1 the number is invalid or empty, 2 the area of origin is missing.
    int32_t StavVstupu() const;

    TNParCisRec TextNaCislo(std::string_view text, int32_t part) const;
    TNParCisRec KlicCislaBezPriznaku() const;
    TNParCisRec KlicCisla() const;
    // The proposal from the field (an invalid one becomes "1" or "a") into OrigCis and back to the field.
    void NavrhCisla();
    // OrigCis advanced past the saved number.
    void DalsiCislo();
    // The field's text of an identifier: the number with "/" and a non-zero sub-number, or the text.
    static std::string CisloText(const TNParCisRec& c);

    int32_t HledejDuplicitu(TAbstractRepos& r);
    // True when the label must not be placed.
    bool TestDuplicity(TAbstractRepos& r);
    // 1 when another centroid bears the typed number.
    int32_t TestDuplicityEdit(TAbstractRepos& r);

    // Whether a part or a sub-number of the plain number n stands in the index.
    static bool MaDely(TAbstractRepos& r, const TNParCisRec& n);

    // Per area of the list: whether the area overview knows it to have two number series.
    static std::vector<bool> NactiRadyKU(const std::vector<std::string>& areas);

private:
    bool Ask(const std::string& text) const { return Dotaz && Dotaz(text); }
};

} // namespace tarvo
