// The areas of the work drawing's topology as the exports over it build them: area lists of the boundary
// lines of a kind mask, their parcel numbers from the centroids inside, the culture symbols inside, the
// parcels that enclose others in their holes, and the buildings standing on parcels.
#pragma once

#include "foundation/DClasses.h" // TEBits
#include "foundation/DPomUtil.h" // TControlsOff
#include "store/DWorkObj_Areal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
struct TDefTopoRec;
struct TFeatureRec;

// The line masks of the catalogue's boundaries: the cadastral boundary, parcels, buildings, other parcels.
constexpr uint16_t MaskaHraniceKU = 31, MaskaParcely = 63, MaskaBudovy = 191, MaskaParcelyPK = 64;

// The whole export, however it ends: the progress list's control stays disabled and the global search-mode
// words come back as they were.
class TExportLock {
public:
    TExportLock();
    ~TExportLock();
    TExportLock(const TExportLock&) = delete;
    TExportLock& operator=(const TExportLock&) = delete;

private:
    const TControlsOff FControls;
    uint16_t FAkt, FZakl;
};

// An export's output name: given, and not the drawing's own file (compared without regard to case).
bool JinyNezVykres(const std::string& jmeno, const std::string& vykres);

// f for every element of the drawing.
void KazdyPrvek(TAbstractRepos& R, const std::function<void(TElemObj&)>& f);

class TPlochyVykresu {
public:
    explicit TPlochyVykresu(TAbstractRepos& r);
    ~TPlochyVykresu();

    // The closed areas of the boundary lines whose kind mask matches, for the area type; marks, when
    // given, gets the bits of the lines used.
    std::unique_ptr<TArealObj> Seznam(int32_t typPloch, uint16_t maska, TEBits* marks = nullptr);
    // The catalogue's lines of the mask for the area type, as the text of their feature bits; empty
    // without one.
    std::string CaryMasky(int32_t typPloch, uint16_t maska);
    // The parcel numbers of the centroids inside the areas (progress "Čísla ploch"), the list then
    // ordered by area.
    void Cisla(TArealObj& P, int32_t typPloch);
    // The symbols of the point features that kulturni accepts, inside the areas (progress "Kultury"):
    // each area's cultures then in their order of rank; each symbol taken also marked in marks.
    void Kultury(TArealObj& P, const std::function<bool(const TFeatureRec&)>& kulturni, TEBits* marks = nullptr);
    // From the largest area down, the areas whose defining point lies in a hole of an area (its edge
    // counts) are enclosed by it, unless that point lies in a hole of another of them too; -1 none. The
    // candidates of a hole come from the list's limit index, which is built anew.
    std::vector<int32_t> Vnejsi(TArealObj& P);
    // The parcel of Parcely each building of B with a building culture stands on (the first of its
    // cultures of the features stavby that lies in a parcel), -1 none; the outline lines of every building
    // standing on a parcel marked in marks.
    std::vector<int32_t> BudovyParcel(TArealObj& B, TArealObj& Parcely, std::span<const uint16_t> stavby,
                                      TEBits& marks);

    // The feature of area i's first culture, 0 without one.
    static uint16_t PrvniKultura(TArealObj& P, int32_t i);
    // A building is an area whose first culture is a building of K402 to K405.
    static bool JeBudova(TArealObj& B, int32_t i);

private:
    bool CaryDoBitu(int32_t typPloch, uint16_t maska, TDefTopoRec& topo);
    std::vector<std::unique_ptr<TElemObj>> Diry(TArealObj& P, int32_t i);

    TAbstractRepos& R;
    std::unique_ptr<TEBits> FBits;
};

} // namespace tarvo
