// The comparison of the elements two work drawings took over from VFK data, by their VFK identities: every
// element of either drawing without a counterpart in the other, found by one sort of each drawing's
// identities and one merge of the two.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType
#include "store/DWorkObj_Cisla.h"      // TElVfkIdent

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TFile_Rec;
class TGdsPoly;
struct TDataLoadPar;

// The full order of two identities: kind, element type, the parcel label's id of each that has one, else
// its identifier, the creating proceeding, the element.
CompareType PoradiVfk(const TElVfkIdent& a, const TElVfkIdent& b);
// The match: the full order without the element.
CompareType ShodaVfk(const TElVfkIdent& a, const TElVfkIdent& b);

class TPorovQydVfk {
public:
    TPorovQydVfk();
    ~TPorovQydVfk();
    TPorovQydVfk(const TPorovQydVfk&) = delete;
    TPorovQydVfk& operator=(const TPorovQydVfk&) = delete;

    // The identities of drawing 0 and drawing 1, each in a temporary record file, sorted. Raises
    // "Porovnavat lze pouze vykresy stejneho typu!" for two versions of the family, before anything is
    // read, and refuses drawings without their VFK work database.
    void Napln(TAbstractRepos& vyk0, const std::string& file0, TAbstractRepos& vyk1,
               const std::string& file1);
    // The identities of either drawing without a counterpart in the other, each marked by 2 in its Stat,
    // in the order of kind, element type, identifier and drawing.
    void NeniVeDruhem();
    const std::vector<TElVfkIdent>& Rozdily() const { return ferr; }
    // " rozdílů " after the count.
    std::string Popis() const;
    // The result drawings beside the inputs, when there are differences: "<name>_difS" after drawing 1's
    // name with drawing 1's differences, "<name>_difN" after drawing 0's with drawing 0's, and the merged
    // "<name>_N" after drawing 1's (SlouceneVykres). Each is written from its source drawing's store
    // without drawing data (drawing 1's for "_N"), opened as a work drawing with the image quality code -8
    // and the position code 3 (on a copy of the program's load parameters, which stay as they were), gets
    // the copies of its elements and is closed again. A name of an open drawing is refused before anything
    // is written. An input drawing closed while a result drawing opens ("Výkres %s byl zavřen") or a fault
    // while one is filled stops the writing and leaves none of that drawing's files; the ones before it
    // stay.
    void ZapisRozdily(TGdsPoly& vyk0, TGdsPoly& vyk1) const;
    // A difference as the list shows it: drawing, feature, element type, kind, identifier, proceeding,
    // element.
    static std::string Radek(const TElVfkIdent& r);

    int32_t nCast0 = 0, nCast1 = 0;

private:
    // The merged drawing: the work database's points that have a point part in its list, then drawing
    // 1's unchanged VFK elements, drawing 0's differing ones and drawing 1's own elements, drawing 1's
    // with their points from its list (the list's notices off meanwhile); drawing 1's descriptor as its
    // own, naming drawing 0's database relative to its folder, written after the merged drawing is closed.
    // rozdily0 are drawing 0's differing elements. Raises "Chybí soubor %s, výkres %s je bez odkazu na
    // databázi" when drawing 1 has no descriptor.
    void SlouceneVykres(TGdsPoly& vyk0, TGdsPoly& vyk1, const std::vector<int32_t>& rozdily0,
                        const std::string& file, TSezTyp ss, TDataLoadPar& dlp) const;

    std::unique_ptr<TFile_Rec> fA, fB;
    std::vector<TElVfkIdent> ferr;
};

} // namespace tarvo
