// The geometry writer of the drawing's export to DGN V7: a line or polygon of the work drawing as line
// strings of at most 101 vertices, grouped in a complex chain or shape when it needs more or holds arcs,
// its arcs and circles as arc and ellipse elements; a line drawn at an offset as its parallel; an area
// as its rings, holes grouped with the outline in an orphan cell; a slope hatch as its strokes; all
// through the design file's model.
#pragma once

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Komplex.h"
#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec
#include "workdrawing/DWorkGds_DgnGeom.h"      // DgnVlastnostiPrvku

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TElemObj;
class TFeatureDgn;
struct TDgnKruh;
struct TDgnOblouk;
struct TLyxDVert_2N;

// How the lines of a fence feature are written ("&Ploty").
enum class TPlotVolba { Vsechny, PouzeViditelne, PouzeNeviditelne, Zadne };

class TDgnGeomWriter {
public:
    // The writer of one export run into Dgn; Popis gives the user line styles' names.
    TDgnGeomWriter(TDgnObj& Dgn, const TFeatureDgn& Popis);

    // The next element's record B and its copy R, whose STY the line styles follow, and the variant text
    // of B's name (behind "&" and then behind "_").
    void NastavZaznam(const TDgnFeatureRec& B, const TDgnFeatureRec& R, const std::string& Varianta);
    // The DGN style of a segment of the drawing's line style s; a listed user style adds its linkage.
    int32_t StylZCary(uint8_t s);
    // The DGN style of elements that take the record's own: its low byte; a negative number names a user
    // line style (through a linkage of lines only) or none, and gives the solid style here.
    static int32_t StylZaznamu(const TDgnFeatureRec& B);
    // A line or polygon (Uzavrena: a polygon); Plot: of a fence feature, written by the choice Ploty.
    void ZapisLinieDgn(const TElemObj& El, bool Uzavrena, bool Plot, TPlotVolba Ploty);
    // A polyline segment by segment: lines, its arcs and its circle each an element of its own.
    void ZapisRozlozene(const TElemObj& El);
    // An area: its outline a shape with the fill linkage of Vypln (none when not above 0), its holes
    // shapes of properties 130; two rings or more in an orphan cell at the area's definition point.
    void ZapisOblast(TElemObj& El, int32_t Vypln);
    // A slope hatch: its strokes lines of one new graphic group; none when its top edge is not longer
    // than its step.
    void ZapisSrafu(const TElemObj& El);

    // The work drawing's text factor: a line's offset in metres is offset × TextFaktor.
    double TextFaktor = 1;

private:
    uint16_t Symbologie() const;
    // The weight of the element: the record's, or with "V" in the variant the first vertex's pen width.
    void Vaha(const TLyxDVert_2N& Prvni);
    // Appends the point; a full buffer is written and goes on from its last vertex.
    void PridejVrchol(const TDPoint& P, double Z);
    // Writes the buffer as one line string (two vertices at least) and empties it; a shape when the
    // element is closed and no break came before.
    void UkonciRetezec();
    // A break inside the element (a move, a hidden segment, an arc): the buffer written as it is.
    void Preruseni();
    // The complex element asked for is opened before its first component.
    void PredKomponentou();
    void ZacniKomplex(uint8_t Typ);
    void UkonciKomplex();
    // The arc as a component.
    void Oblouk(const TDgnOblouk& O);
    // The circle K through three points as three arcs.
    void Kruh(const TDgnKruh& K, const TDPoint& P1, const TDPoint& P2, const TDPoint& P3);
    // A line with an offset as its parallel, cut into line strings as a line is.
    void ZapisOdsazenou(const TElemObj& El);
    // The circle of El's radius around its first vertex.
    void KruhStred(const TElemObj& El, const TLyxDVert_2N& Stred);
    // The words, count and range of a component written into the open complex element.
    void Komponenta(int32_t Slova, const TLRect& Lim);

    TDgnObj& FDgn;
    const TFeatureDgn& FPopis;
    TDgnFeatureRec FB, FR;
    std::string FVarianta;
    bool FUzavrena = false;
    int32_t FVaha = 0, FStyl = 0;
    std::vector<TLPoint> FBuf;
    std::vector<TLPoint3D> FBuf3;
    TLRect FRetezecLim{};
    uint8_t FKomplexTyp = 0; // asked for, not yet opened
    std::optional<TDgnKomplex> FKomplex;
    bool FPreruseno = false;
};

} // namespace tarvo
