/*
 * Composes the 32-bit mask of a parcel boundary from a level, ten property flags and a coincidence
 * flag, and takes such a mask apart again. Changes of level or coincidence and the loading of a
 * mask all end in PovolVlastnosti, which works out what is allowed, unticks what no longer fits
 * and calls Evaluate, where the derived class reacts. SetBox calls Evaluate too, so one user
 * action can run it several times, also on states in between. Two free functions group line
 * features by topology number and sort list rows.
 */
#include "appearance/BoundaryChoice.h"

#include "foundation/DSysUtil_Compare.h" // UserCollator

#include <algorithm>
#include <bit>

namespace tarvo {

const std::array<const char*, PolohopisCount> PolohopisItems{
    "&Stát", "K&raj", "&Okres", "Ob&ec", "&Kat.úz.", "&Parcela", "&Zjed.parc", "&Vnitř.kresba"};
const std::array<const char*, PropertyCount> PropertyItems{
    "&Budova",  "Bo&nita",     "O&chr.pásmo", "Chrán.úze&mí", "B&řemeno",
    "&Nová KN", "Z&rušená KN", "Z&rušená PK", "&Nová PK",     "Pů&vodní hranice"};

const char* LsCaption(int32_t item) {
    static constexpr const char* Captions[] = {"Hranice normální",  "Hranice shora neviditelná",
                                               "Hranice pohyblivá", "Hranice neznatelná",
                                               "Hranice sporná",    "Hranice podzemní"};
    return Captions[std::clamp(item, 0, 5)];
}

// The rules are held by reference and must outlive this object. Evaluate does not run here,
// because the derived part does not exist yet.
TBoundaryChoice::TBoundaryChoice(const TBoundaryRules& Rules) : FRules(Rules), FMskVn(Rules.MskVnLevel) {
    FBoxEnabled.fill(true);
}

// Ticked properties outside FMskVn stay ticked but are left out. Level 5 with property 0 allowed
// and ticked gives 32 + 65536 = 65568, and coincidence adds 64.
uint32_t TBoundaryChoice::BoundaryKey() const {
    return (1u << FPolohopis) + (uint32_t(FMaskDalsi & FMskVn) << 16) + (FSoubeh ? SoubehBit : 0);
}

void TBoundaryChoice::SetPolohopis(int32_t item) {
    FPolohopis = std::clamp(item, 0, PolohopisCount - 1);
    // Starts again from the level's own mask; PovolVlastnosti adds the coincidence's properties
    // back if it still holds.
    FMskVn = FPolohopis == PolZjedParc ? FRules.MskVnZjed : FRules.MskVnLevel;
    LevelChosen();
    PovolVlastnosti();
}

void TBoundaryChoice::SetSoubeh(bool on) {
    FSoubeh = on && FSoubehEnabled;
    PovolVlastnosti();
}

void TBoundaryChoice::PovolVlastnosti() {
    // Level 6 has the bit value 64, the same as SoubehBit, so coincidence is possible only with
    // the levels below it.
    FSoubehEnabled = FPolohopis <= 5;
    if (!FSoubehEnabled)
        FSoubeh = false;
    if (FSoubeh)
        FMskVn = uint16_t(FMskVn | FRules.SoubehAdds);
    for (int32_t i = 0; i < PropertyCount; ++i) {
        bool en = (FMskVn >> i) & 1;
        if (i == BoxZrusenaKN)
            en = en && FPolohopis != PolZjedParc;
        if (i == BoxZrusenaPK || i == BoxNovaPK)
            en = en && (FPolohopis == PolZjedParc || FSoubeh);
        FBoxEnabled[size_t(i)] = en;
        // These boxes can be disabled while their bit is still in FMskVn, so BoundaryKey would let
        // them through; they have to be unticked. The other boxes are disabled only by FMskVn
        // itself and may keep their tick.
        if (!en && i >= BoxNovaKN && i <= BoxNovaPK)
            SetBox(i, false);
    }
    Evaluate();
}

// The return on an unchanged box avoids needless evaluations. Only a tick runs the Unticks list,
// and it only unticks, so two properties that exclude each other cannot recurse without end.
void TBoundaryChoice::SetBox(int32_t i, bool on) {
    if (i < 0 || i >= PropertyCount || FBox[size_t(i)] == on)
        return;
    FBox[size_t(i)] = on;
    if (on)
        FMaskDalsi = uint16_t(FMaskDalsi | (1u << i));
    else
        FMaskDalsi = uint16_t(FMaskDalsi & ~(1u << i));
    Evaluate();
    if (on)
        for (const int32_t other : FRules.Unticks[size_t(i)])
            SetBox(other, false);
}

void TBoundaryChoice::VypniVse() {
    for (int32_t i = 0; i < PropertyCount; ++i)
        SetBox(i, false);
}

void TBoundaryChoice::ShowMask(uint32_t msk) {
    uint32_t m = msk & 0xFFFF;
    // Bit 64 means coincidence only beside another low bit: 96 is level 5 with coincidence, 64
    // alone is level 6.
    FSoubeh = (m & SoubehBit) && (m & ~SoubehBit);
    if (FSoubeh)
        m &= ~SoubehBit;
    if (m != 0)
        SetPolohopis(int32_t(std::bit_width(m)) - 1);
    // Loaded after SetPolohopis, whose enabling rule could otherwise untick some of these
    // properties. Written past SetBox, so the Unticks rules do not alter a stored combination.
    FMaskDalsi = uint16_t((msk >> 16) & 1023);
    for (int32_t i = 0; i < PropertyCount; ++i)
        FBox[size_t(i)] = (FMaskDalsi >> i) & 1;
    PovolVlastnosti();
}

TLineGroup LineGroupOf(uint16_t topN) {
    if (topN == 2 || topN == 3)
        return TLineGroup::Dalsi;
    if (topN >= 8 && topN <= 14)
        return TLineGroup::Bremena;
    switch (topN) {
    case 1:
        return TLineGroup::Parcel;
    case 4:
        return TLineGroup::Uziv1;
    case 5:
        return TLineGroup::Uziv2;
    case 6:
        return TLineGroup::Site;
    case 16:
        return TLineGroup::Zabor;
    default:
        return TLineGroup::None;
    }
}

// Rows with equal texts keep the order they came in.
void SortRows(std::vector<TLyxFeatRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TLyxFeatRow& a, const TLyxFeatRow& b) {
        return UserCollator().CompareW(a.Hint, b.Hint) < 0;
    });
}

} // namespace tarvo
