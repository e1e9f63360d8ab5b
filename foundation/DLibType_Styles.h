// The program-wide registries of line styles and hatch patterns, numbered from 1, with the
// predefined entries registered at start-up. Sources that bring their own line types and hatches
// add to them at run time; nothing is ever removed.
#pragma once

#include <array>
#include <cstdint>

namespace tarvo {

constexpr int32_t MaxStylCary = 64;
constexpr int32_t MaxSrafa = 64;

// A dash pattern: cumulative positions in millimetres; an odd element ends a dash, an even one the gap
// after it, the last is the period.
struct TStylCary {
    int32_t Pocet = 0; // number of elements (low 16 bits), even, at most 8
    std::array<float, 8> Prvky{};
};

// Up to three families of parallel lines.
struct TSrafa {
    int32_t Pocet = 0;                // number of families (low 16 bits), at most 3
    std::array<double, 3> Rozestup{}; // spacing, millimetres of presentation
    std::array<double, 3> Smer{};     // direction on the device, gon counterclockwise from horizontal
    std::array<int32_t, 3> Styl{};    // line style of each family, 0 solid
};

// Number of the equal registered style, else of the newly appended one; 0 when the registry is full
// or the style holds more elements than it has room for.
int32_t PridejStylCary(const TStylCary& styl);
// The same for hatch patterns; the first pattern ever added gets number 3.
int32_t PridejSrafu(const TSrafa& srafa);

int32_t PocetStyluCary();
// The style of a number from 1 to PocetStyluCary(), else null.
const TStylCary* StylCary(int32_t cislo);
// Entries 1 to 64 all exist (unregistered ones are empty); null outside that range.
const TSrafa* Srafa(int32_t cislo);
int32_t PocetSraf();

// The registries, with the predefined styles and patterns from the start.
struct TStylesContext {
    // The numbers of the 21 styles registered for the foreign drawing formats, and four of them that
    // the line tools offer as defaults.
    std::array<uint16_t, 21> StylyCaryFormatu{};
    std::array<uint8_t, 4> VychoziStylyCary{};
    std::array<TStylCary, MaxStylCary> StylyCary{};
    int32_t PocetStylu = 0;
    std::array<TSrafa, MaxSrafa> Srafy{};
    int32_t PocetSrafRegistr = 0;
    // Display length of one pattern millimetre in screen pixels is about 1 / FaktorDelky.
    double FaktorDelky = 0.29;

    TStylesContext() { Reset(); }
    // Empties both registries and registers the predefined styles and patterns, as at start-up.
    void Reset();
};
TStylesContext& StylesCtx();

// The number of line types a line-type choice offers: entries 0 to 22.
constexpr int32_t PocetTypuCary = 23;
// The registered style of a line-type entry: entries 0 and 1 are solid (0), entries 2 to 22 the
// styles of the foreign drawing formats; 0 outside the table. The number may lie above PocetStyluCary().
uint16_t KodTypuCary(int32_t typ);

// The boundary kinds "(0)normální" … "(5)podzemní" by their line types, and the kind of a line type
// (−1 for a line type that is no boundary kind).
constexpr std::array<uint16_t, 6> BoundaryLineTypes{1, 2, 10, 12, 13, 5};
int32_t BoundaryKindOf(int32_t typ);

// StylesCtx().Reset().
void InitStylyASrafy();

} // namespace tarvo
