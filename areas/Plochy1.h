// The rules of the area window without widgets: the kinds of boundary it builds areas of, a run that
// builds the drawing's area set and numbers its areas, the caption of a run's outcome, the written forms of
// an area's parcel designation and the balancing protocol, which rounds every area to whole square metres and
// distributes the difference to the rounded block area over them.
#pragma once

#include "platform/Exception.h"

#include "foundation/DSysUtil_Types.h" // TSelectType
#include "foundation/SIGLIB.h"    // TDRect
#include "store/DWorkObj_Repos.h" // TDefTopoRec

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TArealObj;
class TDgnObj;
struct TCentrKutlRec0;
class TEsriWriter;
class TLinkedTable;
class TEtrfKro2000;
class TEBits;
class TMemRec;
class TMProjSelObj;
struct TPlochaRec2;
struct TVyrovnani;

class EAreasError : public platform::Exception {
public:
    using Exception::Exception;
};

// Kinds of boundary by their indexes: the inner drawing, the crossing of two topologies, the
// land-consolidation perimeters, their land-kind map and soil qualities.
constexpr int32_t KindVnitrni = 7, KindKrizeni = 13, KindPuObvody = 14, KindPuMdp = 15, KindPuBonity = 16;
// The captions of the 17 kinds of boundary, in the order of their indexes.
const std::vector<std::string>& TypHrCaptions();
// The area kind of the new area set for a kind index (17 and on: a project); 14 for land-take buildings.
uint8_t TypPlochyOfTypHr(int32_t index, bool jeZabStavba);

// The orders of the table ("Seřadit podle …"): numbers, areas, centroids, land-use symbols, outer-boundary
// areas, vertices, ownership sheets.
enum class TRazeni { Cisla, Vymery, Centroidy, Kultury, Vymery0, Vrcholy, LV };

// One drawing's area building: the kind of boundary, a run over it and what the run found.
class TPlochy1 {
public:
    // The store of the drawing (it keeps the area set as PloA) with its line projects.
    explicit TPlochy1(TAbstractRepos& repos);
    ~TPlochy1();
    TPlochy1(const TPlochy1&) = delete;
    TPlochy1& operator=(const TPlochy1&) = delete;

    // The kind list: the 17 kinds, then "projekt-" + the name of every line project.
    std::vector<std::string> Kinds() const;
    // Chooses the kind of the index (the catalogue's boundary definition); 0 when it can run ("&Start"),
    // -1 unknown or cancelled, -2 failed.
    int32_t NastavTyp(int32_t index);
    bool StartEnabled() const { return FNastaveno == 0; }

    // A run: the areas of the boundaries (inside Lima when Okno), as the store's new area set, numbered
    // unless bezCisel; raises what the store raises, the progress list's cancel control back in every case.
    void Plochuj(bool bezCisel);
    TArealObj* WActPl() const;
    // The set the table shows: the last run's, or the part set of "Dílky PK" after it.
    TArealObj* VtActPl() const;
    TAbstractRepos& Repos() const { return FRepos; }
    // Orders the set and rebuilds its spatial index: by number the building or land-consolidation number
    // for such sets, by centroids the labels for sets of labels.
    void Serad(TArealObj& P, TRazeni r) const;
    // The order a numbering run left: by number when every area has exactly one number and one centroid,
    // else by centroids (the land-consolidation perimeters and land-use maps keep theirs).
    TRazeni Razeni = TRazeni::Cisla;
    // "Nalezeno …" of the last run; empty before one.
    const std::string& Caption() const { return FCaption; }
    // Milliseconds the last run took.
    uint32_t Ms() const { return FMs; }

    bool Okno = false;
    TDRect Lima{};

    int32_t TypHr = 0;
    TDefTopoRec Topo1{};
    int32_t FTypPloch = 0;
    bool JeBon = false, JeZabStavba = false, JePKStav = false;
    std::vector<std::unique_ptr<TMProjSelObj>> ProjList;
    // Centroids without an area and conflicting pairs (TCentrPolohaRec and two of them).
    std::unique_ptr<TMemRec> BezPlochy, NekorCentr;
    int32_t PocParCis = 0;
    // The numbering used a selected centroid ("(vybrané)" outputs).
    bool VybranyCentroid = false;

    // Text centroids: the labels of the features become the text centroids of the areas under them (in a
    // drawing whose centroids are labels, its centroids with their numbers), the first of an area its
    // centroid, every one counted; those under no area or empty go to BezTxtCent, which the list of
    // centroids without an area then shows. True when the first label of some area is selected.
    bool TextCentroidy(const std::vector<uint16_t>& idfs, TArealObj& P);
    // "Text centroid": the labels of "Výměra" as text centroids of the store's set, ordered by their count;
    // false, nothing done, without the feature or a set.
    bool TextCentroid();
    std::vector<std::pair<std::string, int32_t>> BezTxtCent; // the text and the element of each label
    bool VybranyTxtCentr = false; // a selected label is an area's text centroid ("Vybrané plochy s číslem")

    // "Vyhledat čísla LV": the ownership-sheet numbers of the labels of feature mi (with a prefix only the
    // labels beginning with it) become the LvCis of the areas under them: the label's digits read as a
    // number, a label of no such number passed over. Once a run (JeGetUser1); the areas numbered.
    int32_t CislaLV(uint16_t mi, const std::string& prefix);
    bool JeGetUser1 = false;
    // The sheets of the table ("Přehled  LV"), sorted without duplicates: "%d %5d" of the cadastral area
    // and the sheet of every area with descriptions and a sheet, with the first such area; only with a
    // database.
    std::vector<std::pair<std::string, int32_t>> LvList(TArealObj& P) const;
    // The sheet text of "Vyplňuj LV" for area i ("%d %5d" of its cadastral area and the sheet of its first
    // description); empty, the item hidden, unless the area has a sheet and descriptions.
    std::string VyplnujLV(TArealObj& P, int32_t i) const;

    // "Dohledat čísla parcel": a text or symbol number anchored at its text point (and higher than 0.2)
    // whose frame has its centre in another area than its lower-left corner moves to the frame's centre,
    // centred; with any moved, the run again. The numbers moved.
    int32_t DohledejCisla();
    // Offered after a run unless the kind is "Bonity", no area lacks a number, or neither a centroid lies
    // outside the areas nor an area has more numbers.
    bool DohledatEnabled() const;

    // "Dílky PK": the KN areas, the PK areas and the parts (areas of the PK and KN boundaries together),
    // each part given the first description of the PK and of the KN area under it ("  neleží v PK" / " neleží
    // v KN" without one) and evaluated; the parts ordered by their centroids. Raises EAreasError "Není
    // databáze !" without a database.
    void DilkyPK();
    std::unique_ptr<TArealObj> PlKN, PlPK, PlDil;

    // "Očísluj": every part whose first description is marked to be numbered and whose second (its PK
    // parcel) has a sheet above 0 gets a copy of the PK parcel's number at its first description, generated
    // (flag 16, the number flags 0x1E8 cleared), lettered smaller under 30 m²; in drawings of framed
    // numbers placed by the frame. The elements added.
    std::vector<int32_t> Ocisluj(TArealObj& dil);

    // The boundary elements of area i as the edge lists of its rings give them (at most 32 attribute records
    // a ring); none when the area cannot be read.
    std::vector<int32_t> HranicePlochy(TArealObj& P, int32_t i) const;
    // "Vyber elementy ve výkrese": each of them that exists selected (or given mode); the elements changed.
    int32_t VyberElementy(TArealObj& P, int32_t i, TSelectType mode = elSelect);

    // The soil-quality codes the last soil-quality run found.
    std::vector<std::string> VybBpej;

    // The drawing's land-use table (its land-use symbol features), the symbols of each found by the last
    // assignment and all of them.
    std::vector<TKultRec> CentrKutl;
    std::vector<int32_t> PocetKult;
    int32_t PocKultur = 0;
    // The land-use symbols inside the areas of the set; below kind 2 the symbols of the other state (0x1000)
    // are passed over, symbols never used (0x08, 0x20) always.
    void NactiKultury(TArealObj& P, int32_t typPloch);
    // The land-use name of a symbol feature; empty and index -1 when it is not in the table.
    std::string JmenoKultury(uint16_t idf, int32_t* index = nullptr) const;
    // The land-use feature of the n-th symbol of area i of the set; 0 without one.
    static uint16_t KultIdf(TArealObj& P, int32_t i, int32_t n);
    // "Kultura" of area i of the set: its first land use, a blank and the second one's when it has more.
    std::string Kultury(TArealObj& P, int32_t i) const;
    // "Součty dle kultur" of the set: a line per land use with areas, one for areas without any, the total.
    std::vector<std::string> SoucetKultur(TArealObj& P) const;

    // The cadastral database kind of the drawing; 0 or less without one.
    int32_t FTypDb() const;
    // Columns 6 and 7 ("Plocha.Db", "LV") show: with a database, for area kinds other than 9, 10, 11 and 15.
    bool SloupceDb(const TArealObj& P) const;
    // The texts of the table's columns 0 to 8 for area i of the set: the root row (desc 0) or the child
    // row of its description desc (1, 2, ...).
    std::array<std::string, 9> Radek(TArealObj& P, int32_t i, int32_t desc) const;

    // The background (0xRRGGBB) of column col of the row of area i and its description desc that marks a
    // doubtful number, -1 none: several numbers, none, a duplicate, one foreign to the kind, no database
    // area or sheet.
    int32_t BarvaBunky(TArealObj& P, int32_t i, int32_t desc, int32_t col) const;

    // The error lists of the last run, as their entries read: centroids without an area, lines that close
    // no area, conflicting centroids.
    std::vector<std::string> BezPlochyTexty() const;
    std::vector<std::string> LasoTexty() const;
    std::vector<std::string> NekorTexty() const;
    // The place an entry shows (for a conflicting pair its first or second centroid; for a line its first
    // vertex, the point of a line string, else the centre of its box); false without one.
    bool PolohaBezPlochy(int32_t i, TDPoint& p) const;
    bool PolohaLaso(int32_t i, TDPoint& p) const;
    bool PolohaNekor(int32_t i, bool second, TDPoint& p) const;

    // The point of a table row: the description desc (0 the first) of area i, the area's definition point
    // without one; false when the area cannot be read.
    bool BodRadku(TArealObj& P, int32_t i, int32_t desc, TDPoint& p) const;
    // The area under a map point, -1 none, and in desc its description nearest to the point (the first of
    // equally near ones).
    int32_t NajedZGrafiky(TArealObj& P, const TDPoint& p, int32_t& desc) const;

    // The parcel list of the last run's numbered areas, in the set's order: "Přehled parcel" (body false)
    // or "Výpočet výměr" with every parcel's points; vse false takes only the areas whose number element is
    // selected ("(vybrané)").
    std::vector<std::string> ProtokolVymer(bool vse, bool body);

    // "Plochy do SHP": the areas of the last run into a new polygon shapefile with the attribute structure
    // of the kind of boundary: kind 14 every area, 15 those with a centroid, 16 those whose centroid element
    // is also selected; coordinates 0 as S-JTSK, 1 x = -Y and y = -X, 2 WGS 1984 through wgs (raises
    // EAreasError without it). One part per ring: outer rings go clockwise, holes the other way; the
    // definition point is the label point. The pieces of "Křížení Topo1-Topo2" take their columns from
    // dilky, the table of the drawing's link of numbered parts, by their labels' links. The number of
    // areas written.
    int32_t PlochyDoShp(TEsriWriter& w, const std::string& file, int32_t kind, int32_t souradnice,
                        TEtrfKro2000* wgs, TLinkedTable* dilky = nullptr);

    // "Plochy s textem": the chosen texts (8-bit, trimmed) and the labels of them in the areas of the last
    // run, by the drawing's texts whose trimmed text is one of them and that lie in an area: per text their
    // number, per area its labels, the text of its last one and the point of its first.
    void PopisyTextu(std::vector<std::string> texty);
    std::vector<std::string> VybTxt;
    std::vector<int32_t> PocetTxt;
    struct TPopisPlochy {
        int32_t Pocet = 0, Index = -1;
        TDPoint Bod;
    };
    std::vector<TPopisPlochy> PopisyPloch;

    // "Plochy do DGN" of kind (TExpDgn): the areas of the last run the kind takes (all; by their first
    // land use's row; numbered, for "Vnitřní kresba" all and for "Křížení Topo1-Topo2" those with a
    // caption; with a label of a chosen text, by its row (PopisyTextu); of plMin to plMax m²; whose centroid
    // is selected; without a land use), each on the level and symbology of its row of expo when the row is
    // enabled, its outline filled by the row's fill type; two rings or more in a cell; on the level above
    // for "Plochy  s číslem" the numbers at their centroids (for "Křížení Topo1-Topo2" the captions, for
    // "Vnitřní kresba" the areas' labels as they stand), sized by the DGN's text scale × 0.001 × the drawing
    // scale, and for "Plochy s textem" the text at the area's first label in the DGN's active text size
    // (that size where the file has none). The number of areas written.
    int32_t PlochyDoDgn(TDgnObj& dgn, int32_t kind, const std::vector<TCentrKutlRec0>& expo, double plMin,
                        double plMax);
    // "Vyrovnání výměr na obvod" of the last run's set to its first block; the corrections are written into
    // the areas. Raises EAreasError without a block.
    TVyrovnani Vyrovnani();
    // The same protocol into the file "Plochy.txt" the user chose: ANSI text, CR LF, written whole.
    void UlozVyrovnani(const std::string& file);

    // An area set of the kind from the boundaries of the line kind and the state mask, numbered and given
    // its land uses by that kind (the former state's numbers with pk): "Dílky PK" (line kind 2), the
    // database comparison (its area kind, each state numbered by its own register only: ownRegister).
    std::unique_ptr<TArealObj> SadaDilku(uint8_t typPlochy, uint16_t maska, bool pk, int32_t lineKind = 2,
                                         bool ownRegister = false);

    // The centroid element elInd read into centroid: 0 missing or deleted, 1 there, 2 there and selected.
    int32_t StavCentroidu(int32_t elInd, TElemObj& centroid);

private:
    void Cisluj();
    // Land-take buildings: every closed line of the boundary features is an area of its own; a line that
    // closes none, or that no text is associated with, goes to the list of incorrect lines.
    void ArealyStaveb(TArealObj& P);
    // The texts associated with the buildings' lines describe their areas; the other texts of "Označení
    // stavby" are listed as centroids without an area.
    void PopisyStaveb(TArealObj& P);
    bool FDilky = false;    // the table shows PlDil
    bool FTxtCentr = false; // the list of centroids without an area shows BezTxtCent
    // The feature "Výměra" of the catalogue; false without it.
    bool Vymera(uint16_t& idf) const;
    TAbstractRepos& FRepos;
    std::unique_ptr<TEBits> FBits;
    int32_t FNastaveno = -1;
    std::string FCaption;
    uint32_t FMs = 0;
};

// The live elements of the numbers given the selection mode, with one update of the selection; the elements
// changed.
int32_t OznacElementy(TAbstractRepos& r, const std::vector<int32_t>& elements, TSelectType mode);

// "Export do CSV" of the sums: each line's fields split at ";" and trimmed, the second between double quotes
// after one blank, joined by ";".
std::vector<std::string> SoucetCsv(const std::vector<std::string>& soucet);

// The text height and width of a number "Očísluj" generates for a part of pg m².
std::pair<double, double> VelikostCislaDilu(double pg);

// "Nalezeno %d ploch" with ", %d bez čísla", ", %d více čísel" and "  (%d x nekorektní spojnice)" where
// they are not 0.
std::string NalezenoCaption(int32_t ploch, int32_t bezCisla, int32_t viceCisel, int32_t nekorektnich);

// The designation of an area in the parcel lists ("  st. 125/3", "  (12)" for simplified evidence, the
// trimmed text of a text number); empty for an area without a number, which the lists leave out.
std::string OznaceniParcely(const TPlochaRec2& r);
// The designation in the balancing protocol: "chybné číslo" for an area with centroids but no number,
// "bez čísla   " without either, the text of a text number, else "%8.3f" of number + subdivision × 0.001
// (negative for a building parcel) after "* " when marked, in "(" ")" for simplified evidence.
std::string OznaceniVyrovnani(const TPlochaRec2& r);

// Rounds to the nearest whole number, halves to the even one.
int32_t Rnd(double x);

// One area of the balancing, in the set's order.
struct TVyrovnaniPlocha {
    double PG = 0;        // its area, m²
    std::string Oznaceni; // OznaceniVyrovnani
    std::string Kultura;  // the land-use name of its first land-use symbol, empty without one
};
struct TVyrovnani {
    int32_t B = 0, D = 0;           // the rounded block area and the whole square metres distributed
    std::vector<int32_t> Opr;       // the correction of every area
    std::vector<std::string> Lines; // the protocol, without line ends
};
// The balancing to the block of area blokPG (the block record's PG, negative); raises EAreasError when
// there is no block (blokPG 0). The corrections make the adjusted areas add up to B.
TVyrovnani VyrovnaniVymer(const std::vector<TVyrovnaniPlocha>& plochy, double blokPG);

} // namespace tarvo
