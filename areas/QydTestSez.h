// The point numbering test of a work drawing against its coordinate list: the list's quality codes and
// position coordinates made consistent first, then every point of the drawing checked for its number, its
// link and its list point, grouped by image position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TXyzObj0;

// One error group: its drawing points Zac..Kon (1-based records of the sorted work list; Zac -1 once the
// group was corrected), its list-point rows ZacSez..KonSez (-1 when none) and the OR of all its flags.
struct TCbTestErr {
    int32_t Zac = 0;
    int32_t Kon = 0;
    int32_t ZacSez = -1;
    int32_t KonSez = -1;
    uint32_t stat4 = 0;
};

// The error groups of one run.
class TCbTestObj {
public:
    TCbTestObj() { Clear(); }
    void Clear();
    void AddErr(const TCbTestErr& e);
    const TCbTestErr& ReadFErrI(int32_t Index) const { return FErr[size_t(Index)]; }
    TCbTestErr& FErrI(int32_t Index) { return FErr[size_t(Index)]; }
    int32_t Count() const { return FCount; }
    // Keeps, in order, the groups not yet corrected.
    void Pack();

private:
    int32_t maxE = 0;
    int32_t FCount = 0;
    std::vector<TCbTestErr> FErr;
};

// Points farther apart in image and position than this are reported by the list normalisation.
constexpr double MaxObrazPoloha = 15.0;

// The list's quality codes and position coordinates made consistent, point by point in list order, for a
// list that keeps both image and position (changed points rewritten, change notification off meanwhile).
// The lines "%s obraz_poloha=%0.2f m" of the points whose image and position lie more than 15 m apart.
std::vector<std::string> NormalizujSeznam(TXyzObj0& list);

// The normalisation of the drawing's list when it keeps both image and position: the lines it reports are
// written beside the drawing as "<name>_ErrObrPol.txt" and the user is told where.
void NormalizujSeznamKresby(TAbstractRepos& r);

} // namespace tarvo
