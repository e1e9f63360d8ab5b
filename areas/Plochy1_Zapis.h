// The area window's outputs that write the last run's areas back into the work drawing ("Vložit údaje do
// kresby"): texts and symbols at the areas' definition points, centroids moved there, the boundaries of
// chosen areas selected, chosen areas filled, the user's fill slots, and one separate drawing per area with
// the names it takes from the texts inside the areas.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSelectType

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TGdsPoly;
class TPlochy1;

// The text features the area texts and the definition-point texts take: the drawing's text features of the
// sub-kinds 11, 10 and 25, by name (UTF-8) with their identifiers.
std::vector<std::pair<std::string, uint16_t>> TextoveFeatury(TAbstractRepos& r);

// "Výměru jako text" (tag 7): every area's "%0.*f" of its area with desetin decimals, in the text feature
// aidf at its definition point. The texts added; raises EAreasError, nothing written, when aidf is no text
// feature of the drawing.
int32_t VymeraJakoText(TPlochy1& p, uint16_t aidf, int32_t desetin);
// "Text do def.bodu" (tag 12): the text at every area's definition point, with bezLV only at areas without
// an ownership sheet; an empty text adds none.
int32_t TextDoDefBodu(TPlochy1& p, uint16_t aidf, const std::string& text, bool bezLV);
// "Značku do def.bodu" (tag 8): a symbol of the feature "4.02" at the definition point of every area that
// holds none yet; none without the feature.
int32_t ZnackaDoDefBodu(TPlochy1& p);

// "Centroidy do def. bodu" (tag 18): the centroid of every numbered area (not one of the parcel-number flag
// 32) moved to the area's definition point, point and text point; in a drawing of framed numbers a centroid
// of frame type 1 whose number's frame, placed there, has its corner inside the area takes that corner and
// the frame's centre as text point, any other the definition point and the corner, and both become framed
// (Dikat) centroids; elsewhere they are not. The centroids changed.
int32_t CentroidyDoDefBodu(TPlochy1& p);

// A user fill slot: the drawing's feature "Výplň uživ. %d" (0: the drawing has none) and the outline colour,
// fill colour and pattern its fills take.
struct TUzivVypln {
    uint16_t Idf = 0;
    uint8_t ColO = 0, ColF = 0, Vzor = 0;
};
// The four slots of the drawing's features "Výplň uživ. 1" to "4", each with its feature's own colours.
std::array<TUzivVypln, 4> UzivatelskeVyplne(TAbstractRepos& r);
// A slot as the storage keeps it: "%d;%d;%d" of the outline colour, the fill colour and the pattern.
std::string UzivVyplnText(const TUzivVypln& s);
// The three numbers read back into the slot; one that does not read as a byte stays as it was.
void CtiUzivVypln(TUzivVypln& s, const std::string& text);

// "Vyplnit vybrané" (tag 21): the fill of every area whose first centroid exists and is selected.
struct TVyplnVybranych {
    uint16_t Idf = 0; // the fill feature: its identifier, level and display header
    uint8_t ColO = 0, ColF = 0, Vzor = 0;
    bool Obvod = true; // false: no outline (head flag 0x4000)
};
// Each such area's element, of the fill, added to the drawing as a new element; the elements added.
int32_t VyplnVybrane(TPlochy1& p, const TVyplnVybranych& v);

// "Označ plochy s vybranými čísly ve QYD" (vse false) and "Označ všechny plochy ve QYD" (vse true): the
// boundary lines of the areas (for vse false those whose number's centroid exists and is selected) given
// the mode; with dalsi also every further element on level 3 or higher, neither unused nor of the other
// state (head flags efPominute), whose definition point lies in an area of a selected number. The elements
// changed.
int32_t OznacPlochy(TPlochy1& p, bool vse, TSelectType mode, bool dalsi);

// The names of the separate drawings ("Plochy do výkresů QYD"): per text feature found in the areas, the
// first text of each area.
class TPopisyPloch {
public:
    // Walks the drawing's texts over the areas of the last run.
    void Napln(TPlochy1& p);
    // The choices: "Interní popis - %d" with the number of areas, then "%s - %d" of each text feature found
    // with the areas that hold one, by feature.
    std::vector<std::string> Druhy(TAbstractRepos& r) const;
    // A name per area by the choice: 0 the area's first centroid caption unless empty or "bez čísla",
    // another the text of that choice's feature in the area; an area without one "nahr_%d" from 0.
    std::vector<std::string> Jmena(TPlochy1& p, int32_t volba) const;

private:
    int32_t FPloch = 0;
    // Feature: area → its first text element.
    std::map<uint16_t, std::map<int32_t, int32_t>> FTexty;
};

// The folder of the separate drawings: sub, one plain component (not empty, no separator, not "." or ".."),
// under the folder of the drawing file; raises EAreasError ("Název podadresáře nesmí být prázdný" for an
// empty one).
std::string SlozkaVykresu(const std::string& drawingFile, const std::string& sub);
// The file name of an area's drawing in the folder: "*" dropped, "/" as "_", and "_1", "_2", … before the
// extension while such a file exists.
std::string JmenoVykresu(const std::string& slozka, const std::string& jmeno, const std::string& ext);
// "Plochy do výkresů QYD" (tag 23): the drawings open from the folder (of SlozkaVykresu) asked and closed,
// the folder made or emptied of its regular files (a refusal or a file that stays raises EAreasError before
// any drawing is made), then for each area a new drawing of the work drawing's family named by jmena,
// holding the area's boundary lines with the points of their vertices from the coordinate list. An area
// that fails is passed over. The drawings made.
int32_t PlochyDoVykresu(TPlochy1& p, TGdsPoly& g, const std::string& slozka, const std::vector<std::string>& jmena);

} // namespace tarvo
