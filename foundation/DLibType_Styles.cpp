/*
 * Keeps the registries of line styles and hatches, where an entry's number is its position plus
 * one and equal entries share a number. Reset empties the tables and registers the built-in
 * entries in a fixed order, so their numbers are the same each time. Callers' additions take the
 * same path through Pridej and are lost on the next reset. KodTypuCary turns a line type into a
 * style number, which StylCary resolves to the entry.
 */
#include "foundation/DLibType_Styles.h"

#include <algorithm>
#include <initializer_list>

namespace tarvo {

namespace {

// Hatches 1 and 2 stay empty: registration starts after them.
constexpr int32_t PrvniSrafa = 3;

uint16_t Low16(int32_t v) {
    return uint16_t(v & 0xFFFF);
}

bool StejnyStyl(const TStylCary& a, const TStylCary& b) {
    const uint16_t n = Low16(a.Pocet);
    // Values past the count are ignored. The count must fit the array, which PridejStylCaryDo
    // checks before it searches.
    return n == Low16(b.Pocet) && std::equal(a.Prvky.begin(), a.Prvky.begin() + n, b.Prvky.begin());
}

bool StejnaSrafa(const TSrafa& a, const TSrafa& b) {
    const uint16_t n = Low16(a.Pocet);
    if (n != Low16(b.Pocet))
        return false;
    for (uint16_t f = 0; f < n; ++f)
        if (a.Rozestup[f] != b.Rozestup[f] || a.Smer[f] != b.Smer[f] || a.Styl[f] != b.Styl[f])
            return false;
    return true;
}

// Finds an equal entry among the first `used` or appends; 1-based number, 0 when full.
template <class T, size_t N, class Eq>
int32_t Pridej(std::array<T, N>& table, int32_t& used, const T& entry, Eq equal) {
    for (int32_t i = 0; i < used; ++i)
        if (equal(table[i], entry))
            return i + 1;
    if (used >= int32_t(N))
        return 0;
    table[used++] = entry;
    // After the increment the count equals the 1-based number of the new entry.
    return used;
}

TStylCary NovyStyl(std::initializer_list<float> prvky) {
    TStylCary s;
    s.Pocet = int32_t(prvky.size());
    // Nothing limits the copy, so a list must not be longer than Prvky.
    std::copy(prvky.begin(), prvky.end(), s.Prvky.begin());
    return s;
}

struct TRodina {
    double Rozestup, Smer;
};

TSrafa NovaSrafa(std::initializer_list<TRodina> rodiny) {
    TSrafa s;
    s.Pocet = int32_t(rodiny.size());
    int f = 0;
    for (const TRodina& r : rodiny) {
        s.Rozestup[f] = r.Rozestup;
        s.Smer[f] = r.Smer;
        ++f;
    }
    return s;
}

int32_t PridejStylCaryDo(TStylesContext& c, const TStylCary& styl) {
    // Refuses a count that would make the comparison read past the array. The result 0 is the same
    // as for a full table, so callers can't tell the two apart.
    if (Low16(styl.Pocet) > styl.Prvky.size())
        return 0;
    return Pridej(c.StylyCary, c.PocetStylu, styl, StejnyStyl);
}

int32_t PridejSrafuDo(TStylesContext& c, const TSrafa& srafa) {
    if (Low16(srafa.Pocet) > srafa.Rozestup.size())
        return 0;
    return Pridej(c.Srafy, c.PocetSrafRegistr, srafa, StejnaSrafa);
}

void RegistrujPredem(TStylesContext& c) {
    // These come first and all differ, so on an empty registry they take the numbers 1 to 7.
    const TStylCary zakladni[7] = {
        NovyStyl({0.3f, 1.6f}),
        NovyStyl({1.8f, 2.6f}),
        NovyStyl({3.0f, 4.0f}),
        NovyStyl({2.2f, 3.2f, 3.4f, 4.4f}),
        NovyStyl({1.0f, 2.0f}),
        NovyStyl({2.1f, 2.9f, 3.3f, 4.1f, 4.5f, 5.3f}),
        NovyStyl({2.2f, 3.2f, 4.2f, 5.2f}),
    };
    for (const TStylCary& s : zakladni)
        PridejStylCaryDo(c, s);

    const TStylCary formaty[21] = {
        NovyStyl({1.0f, 2.0f}),
        NovyStyl({2.0f, 3.0f}),
        NovyStyl({2.0f, 4.0f}),
        NovyStyl({3.0f, 4.0f}),
        NovyStyl({5.0f, 6.0f}),
        NovyStyl({5.0f, 7.0f}),
        NovyStyl({7.0f, 10.0f}),
        NovyStyl({0.3f, 1.0f}),
        NovyStyl({0.3f, 1.3f}),
        NovyStyl({0.3f, 2.3f}),
        NovyStyl({1.0f, 1.8f, 2.1f, 2.9f}),
        NovyStyl({2.0f, 2.8f, 3.1f, 3.9f}),
        NovyStyl({3.0f, 4.3f, 4.6f, 5.9f}),
        NovyStyl({5.0f, 5.3f, 5.6f, 6.9f}),
        NovyStyl({6.0f, 6.8f, 7.1f, 7.9f, 8.2f, 9.9f}),
        NovyStyl({2.0f, 7.0f, 8.0f, 9.0f, 11.0f, 14.0f}),
        NovyStyl({3.0f, 5.0f, 8.0f, 9.3f, 9.6f, 10.9f}),
        NovyStyl({5.0f, 7.0f, 12.0f, 13.3f, 13.6f, 14.9f}),
        NovyStyl({5.0f, 7.0f, 12.0f, 12.8f, 13.1f, 13.9f, 14.2f, 15.0f}),
        NovyStyl({0.6f, 1.2f}),
        NovyStyl({2.0f, 3.0f, 4.0f, 5.0f, 7.0f, 10.0f}),
    };
    // The order of formaty is the order of line types from 2 up, so inserting a style in the
    // middle shifts the later types. Duplicates reuse a number: {1, 2} gets 5 and {3, 4} gets 3
    // from the basic styles, while {2, 3} is new and gets 8.
    for (size_t i = 0; i < c.StylyCaryFormatu.size(); ++i)
        c.StylyCaryFormatu[i] = uint16_t(PridejStylCaryDo(c, formaty[i]));
    size_t k = 0;
    // Positions in formaty, not style numbers; with the lists above they yield the styles 5, 8, 14
    // and 16.
    for (size_t i : {0, 1, 8, 10})
        c.VychoziStylyCary[k++] = uint8_t(c.StylyCaryFormatu[i]);

    // Must be set before the first hatch is added, so that the six below get the numbers 3 to 8.
    c.PocetSrafRegistr = PrvniSrafa - 1;
    const TSrafa srafy[6] = {
        NovaSrafa({{1.5, 0}}),  NovaSrafa({{1.5, 100}}),           NovaSrafa({{1.5, 150}}),
        NovaSrafa({{1.5, 50}}), NovaSrafa({{1.5, 0}, {1.5, 100}}), NovaSrafa({{1.5, 50}, {1.5, 150}}),
    };
    for (const TSrafa& s : srafy)
        PridejSrafuDo(c, s);
}

} // namespace

int32_t PridejStylCary(const TStylCary& styl) {
    return PridejStylCaryDo(StylesCtx(), styl);
}

int32_t PridejSrafu(const TSrafa& srafa) {
    return PridejSrafuDo(StylesCtx(), srafa);
}

uint16_t KodTypuCary(int32_t typ) {
    // Types 0 and 1 have no entry in the format table and give 0, which is no valid style number.
    if (typ < 2 || typ >= PocetTypuCary)
        return 0;
    return StylesCtx().StylyCaryFormatu[size_t(typ - 2)];
}

int32_t PocetStyluCary() {
    return StylesCtx().PocetStylu;
}

const TStylCary* StylCary(int32_t cislo) {
    TStylesContext& c = StylesCtx();
    // The pointer leads into the registry itself: later additions leave it in place, but a reset
    // overwrites the entry behind it.
    return cislo >= 1 && cislo <= c.PocetStylu ? &c.StylyCary[cislo - 1] : nullptr;
}

const TSrafa* Srafa(int32_t cislo) {
    // The limit is the table's, not the registered count, so 1, 2 and numbers not yet used give a
    // pointer to an unfilled entry instead of null.
    return cislo >= 1 && cislo <= MaxSrafa ? &StylesCtx().Srafy[cislo - 1] : nullptr;
}

int32_t PocetSraf() {
    return StylesCtx().PocetSrafRegistr;
}

void TStylesContext::Reset() {
    StylyCaryFormatu = {};
    VychoziStylyCary = {};
    StylyCary = {};
    PocetStylu = 0;
    Srafy = {};
    PocetSrafRegistr = 0;
    FaktorDelky = 0.29;
    // Runs last, because it searches and appends to the tables cleared above; leftover entries
    // would shift the built-in numbers.
    RegistrujPredem(*this);
}

int32_t BoundaryKindOf(int32_t typ) {
    // The kind is the position of the first match in BoundaryLineTypes; -1 marks a type that is no
    // boundary.
    for (size_t i = 0; i < BoundaryLineTypes.size(); ++i)
        if (BoundaryLineTypes[i] == typ)
            return int32_t(i);
    return -1;
}

void InitStylyASrafy() {
    StylesCtx().Reset();
}

} // namespace tarvo
