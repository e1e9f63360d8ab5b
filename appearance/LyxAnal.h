// The drawing analysis: every live element of a work drawing sorted into groups of equal feature and
// appearance (feature, kind, level, font, symbol, colour, style, weight, for fills also the fill), the
// elements of each group found by the number of its first index record and its count, the group table's
// rows and the overview files of the groups.
#pragma once

#include "foundation/SIGLIB_CodePage.h" // TRecodeTable
#include "store/DWorkObj_Records.h"     // TAnalFeatRecA, TMenuFastFnRec
#include "store/FeatQyd.h"              // TFeatureRec

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TFeatureQYD;

#pragma pack(push, 1)
// An analysed element: its group, the low byte of its marks, whether the window keeps it selected.
struct TIndexTypEl {
    uint16_t IndDfm = 0;
    uint8_t Sta = 0;
    uint8_t Sel = 0;
    int32_t IndEl = 0;
    int32_t imem = -1; // after the sort, the record's own number
};
#pragma pack(pop)
static_assert(sizeof(TIndexTypEl) == 12);

// The group order: marks, feature, kind, level, font, symbol, colour, style, weight; fill colour and
// pattern only for fills, the version only for centroids. -1, 0, 1.
int CompFeatID(const TAnalFeatRecA& a, const TAnalFeatRecA& b);

// The groups, one record each, kept in the group order.
class TAnalQyd {
public:
    // The group of the record, -1 for none.
    int32_t Find(const TAnalFeatRecA& rec) const;
    // Stored unless its group exists.
    void Add(const TAnalFeatRecA& rec);
    void Clear() { DFM.clear(); }
    std::vector<TAnalFeatRecA> DFM;
};

// The element's record: its marks 0x08 and 0x20, its feature key, its feature name ("^%d" after it for a
// centroid of a version), the project entry of the drawing's list (-2 without a list, -1 not in it).
void NaplnAnalRec(TAbstractRepos& r, TElemObj& el, TAnalFeatRecA& rec);

struct TQydAnalysis {
    TAnalQyd Groups;
    std::vector<int32_t> Counts; // by group
    // By group, then marks, then element number; a group's entries follow each other.
    std::vector<TIndexTypEl> Index;
    std::vector<int32_t> Start; // by group, the number (from 1) of its first index record
};

// Two walks of the store: the groups, then every element's index record.
TQydAnalysis Analyzuj(TAbstractRepos& r);

// A row of the group table.
struct TAnalRow {
    uint16_t Typ = 0, Lvl = 0, Col = 0, Styl = 0, Tloustka = 0, IDF = 0;
    std::string Jmeno; // UTF-8
    int32_t Pocet = 0, Start = 0, N = 0;
    std::string Flag; // "gp", "or" or empty
    int32_t ProjID = -2;
    std::string Projekt; // UTF-8
};
// The rows in group order; a feature name only for a feature of a drawing with a catalogue.
std::vector<TAnalRow> AnalRows(const TQydAnalysis& a, bool catalogue);

// The row's feature in the catalogue, none when it has none of that name.
const TFeatureRec* RowFeature(TFeatureQYD* feaM, const TAnalRow& row);

// The change parameters that the change dialogs fill.
struct TZmenaParam {
    int32_t TypZtx = 0;  // size: 0 keep, 1 all, 2 those above tstZtx, 3 those below it
    double tstZtx = 0;
    double VysZtx = 0;   // the new size
    TDispHdr NewDh{};    // colour, weight and style
    bool JeBarva = false, JeSila = false, JeRotace = false;
    double NovaRotace = 0; // radians
    bool JenSelObj = false; // only the selected elements of the group
    int32_t ObvodFill = 0;  // the outline of fills: 0 keep, 1 drawn, 2 not drawn
    double SirZtx = 0;      // the new width of labels
    int32_t NewFn = -1;     // the new font, -1 keep
    // Point-number labels: the look (1 number only, 2 sketch and number, 3 full number) and the switches
    // opaque, cancelled, underlined, position only (1 on, 2 off, else keep).
    int32_t xTypCentr = 0, Nepruhledne = 0, Zrusene = 0, Podtrzeno = 0, JenPoloha = 0;
    // Texts: the frame kind + 1 (0 keep; Podtrzeno is then the underline kind + 1), the new justification
    // (-1 keep) and whether the text stays where it is then, the shifts of the position.
    int32_t Oramovano = 0, SjednotitCentraci = -1;
    bool CentraceNemenPolohu = false, JeHorPos = false, JeVertPos = false;
    double HorPos = 0, VertPos = 0;
    // Centroids: "SK1->SK2" and " Závorky " (1 on, 2 off, else keep); xTypCentr is their kind (1 normal, 2 new,
    // 3 cancelled); the label put on its centroid (1 a label with an arrow, 2 any label off the centroid).
    int32_t TypSk12 = 0, TypZavorek = 0, TypZrusitSipky = 0;
    // Dimension texts: the distance into the protocol only from coordinates, the value in brackets (1 on, 2 off,
    // else keep); Nepruhledne is their opaque switch.
    int32_t OmerJenXY = 0, OmerZavorky = 0;
};

// The change of one element: whether it changed; it sets kept when its geometry stayed (it starts false).
using TZmenaElementu = std::function<bool(TElemObj& el, bool& kept)>;

// The frame of a bulk change of the row's group: the store's current element posted, the store rewriting
// changed elements in place and leaving the coordinate list alone for the run (as before afterwards, also on
// failure), a progress run of the caption; every element found (with JenSelObj only the selected ones) is
// given to Zmen and written back when Zmen changed it, an element of kept geometry and box without a look at its
// place. The count written.
int32_t ZmenSkupinu(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, bool jenSel, const char* caption,
                    const TZmenaElementu& zmen);
// Lines: the colour, and at every vertex the line type and weight, each only when it differs from the row's;
// the row takes the new values.
int32_t ZmenCary(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);
// Symbols: the size by its mode, the colour and weight when ticked and differing from the row's, the
// rotation when ticked; the row takes the colour and weight applied.
int32_t ZmenZnacky(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);

// Fills: the outline switch and the display header (lines and rings follow it), each fill rewritten in place
// only when something changed. The count rewritten.
int32_t ZmenVyplne(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TZmenaParam& p);

// Point-number labels: the font, the size by its mode (height and width), the colour when ticked and differing
// from the row's, the switches and the look of their flag word; the row takes the colour.
int32_t ZmenPcb(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);

// Height labels: as point-number labels the font, size and colour; opaque (bit 512); the look 1 clears bit 256
// and puts the label on its point with justification 80 when Bod finds the point, 2 sets bit 256.
int32_t ZmenPvb(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p,
                const std::function<bool(const TCisloBoduKM&, TDPoint&)>& bod);

// Texts: as labels the font, size and colour; the justification (moving the position to the point of the
// frame that the new justification stands for when the text is to stay), opaque (bit 7 of the frame byte), the
// frame and underline kinds, the shifts and the rotation; the row takes the colour.
int32_t ZmenTexty(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);

// Centroids: as labels the font, size and colour; their kind, opaque (8), "SK1->SK2" (4096) and brackets (256)
// in the centroid flags, their labels put on the centroid. A VFK centroid with a parcel id stays as it is for
// "Normální "; a VFK parcel centroid made cancelled has its parcel's land-use symbol deleted once the group is
// written. The row takes the colour.
int32_t ZmenCentroidy(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);

// Dimension texts: the font, the size by its mode (height and width in steps of 0.02), the colour (the text and
// end-mark symbol words take it in their high byte), the brackets about the value, the protocol's distance only
// from coordinates and opaque; the row takes the colour.
int32_t ZmenOmerne(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p);

// The element class of a feature kind, which picks the change and the conversion of its groups: 0 symbols,
// 1 texts, centroids and height labels, 2 lines and fills, 7 dimensions, 8 point-number labels, -1 none.
int32_t TridaElementu(uint8_t typ);

// The target of a change of feature type: the feature, its partner for building parcels (IDF 0 none) and in
// project mode the project entry whose header (a centroid's version, a line's type and weight at its vertices)
// the elements take.
struct TZmenaFid {
    TFeatureRec Feat, Feat1;
    const TMenuFastFnRec* Prj = nullptr;
    bool JenSelObj = false;
};
// The number of the coordinate list's point within tol of the point; false when none.
using TBlizkyBod = std::function<bool(const TDPoint& at, double tol, TCisloBoduK& cb)>;

// A centroid feature's partner of the other parcel kind: "KN pozem." gives "KN staveb." and back, else empty.
std::string NazevPartnera(const std::string& name);
// The parcel number a text holds: a leading "." for a building parcel, then "(" for brackets, a trailing ")"
// dropped; main, main/sub or main/sub/part as main + sub × 0.001 + part × 0.0001, whole numbers, the main one
// up to 99999, the sub-number up to 999, the part up to 9 (a sub-number or part beyond them, or no number, leaves
// the main number alone). False when the main one is no such number.
bool TextNaCisloParcely(const std::string& text, double& cislo, bool& zavorka, bool& stavebni);

// Every element of the row's group (with JenSelObj only the selected ones) re-created as an element of the new
// feature in place of the old one, converted by the group's class (a text holding a parcel number becomes a
// centroid, a centroid a text, a line's vertices take the numbers of list points on them); the count converted.
int32_t ZmenTypElementu(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TZmenaFid& z,
                        const TBlizkyBod& bod);

// The texts of the row's group, or with allTexts every text of the drawing, recoded through the table (their
// ANSI bytes from 0x80 on); only a text that changes is rewritten, in place. The count rewritten.
int32_t PrekodujTexty(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TRecodeTable& table,
                      bool allTexts);
// The text recoded as PrekodujTexty recodes it (UTF-8).
std::string PrekodujText(const TRecodeTable& table, const std::string& text);

// The overview files beside the drawing ("a.qyd" gives "a_anal.Txt" and "a_anal.Fed"), ANSI with CR LF.
std::string AnalFileName(const std::string& drawing, const char* ending);
std::string AnalTxt(const std::string& drawing, const std::string& when, const std::vector<TAnalRow>& rows,
                    TFeatureQYD* feaM);
std::string AnalFed(const std::string& drawing, const std::string& when, const std::vector<TAnalRow>& rows,
                    TFeatureQYD* feaM);
// Both written whole; the time as the overview heads it.
void PisPrehled(const std::string& drawing, const std::vector<TAnalRow>& rows, TFeatureQYD* feaM, const std::tm& now);

} // namespace tarvo
