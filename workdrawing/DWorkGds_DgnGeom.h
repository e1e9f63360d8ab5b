// What the writers of the drawing's design files share: an element's vertices and codes, ranges, the
// arcs and circles (through three points, by the centre) and the closed rings of areas as DGN elements
// of a level, properties and symbology.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TLRect

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
class TElemObj;
struct TLyxDVert_2N;

// The properties byte of the elements the exports write, and of an area's holes (the hole bit with it).
constexpr uint8_t DgnVlastnostiPrvku = 2;
constexpr uint8_t DgnVlastnostiDiry = 130;

// The element's vertices in order.
std::vector<TLyxDVert_2N> DgnVrcholy(const TElemObj& El);
// A vertex's code: 0 a move, 1 and 5 straight, 2 an arc's middle, 3 a circle's point, 4 a centre.
uint8_t DgnKod(const TLyxDVert_2N& V);
// The drawing's line style of the segment that starts at the vertex.
uint8_t DgnPenS(const TLyxDVert_2N& V);
// The circle through three points (design coordinates): its centre and its radius, positive when the
// points run counter-clockwise.
struct TDgnKruh {
    TDPoint Stred;
    double Polomer = 0;
};
// The circle through A, B and C; none when they are collinear.
std::optional<TDgnKruh> DgnKruhZ3B(const TDPoint& A, const TDPoint& B, const TDPoint& C);
// The circle K through A, B and C as three arcs in the points' sense, each given to Oblouk with its words
// and range.
void DgnZapisKruh(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDgnKruh& K,
                  const TDPoint& A, const TDPoint& B, const TDPoint& C,
                  const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk);
// The circle through A, B and C written by DgnZapisKruh; false, nothing written, without a circle.
bool DgnKruh3B(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDPoint& A,
               const TDPoint& B, const TDPoint& C,
               const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk);
// The circle of El's radius around the vertex Stred: an ellipse, in a 3D file a 3D one; its words, its
// range added to Lim when given.
int32_t DgnKruhStred(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TElemObj& El,
                     const TLyxDVert_2N& Stred, TLRect* Lim = nullptr);

// Where an arc element's angles put the arc's first point: the easement export starts the arc at that
// point's direction and leaves it unturned, the drawing's export starts it at 0 and turns it by that
// direction. The same arc either way; each export keeps the bytes it has always written.
enum class TDgnTvarOblouku { Start, Rotace };

// How the rings of one export are written: level, properties, symbology, the arc form and the most
// vertices a ring may have to be one shape rather than a complex shape of runs.
struct TDgnObrysPar {
    uint8_t Level = 0;
    uint8_t Prop = 0;
    uint16_t Symbology = 0;
    TDgnTvarOblouku Tvar = TDgnTvarOblouku::Start;
    int32_t MaxTvar = 100;
};

// An arc element's angles in degrees, its radius and centre (design coordinates).
struct TDgnOblouk {
    double Start = 0, Sweep = 0, Rotace = 0, Polomer = 0;
    TDPoint Stred;
};
// The arc from A through M to B in the form Tvar; none when the points have no circle.
std::optional<TDgnOblouk> DgnObloukZ3B(const TDPoint& A, const TDPoint& M, const TDPoint& B,
                                       TDgnTvarOblouku Tvar);
// The arc as one arc element, its range added to Lim; its words.
int32_t DgnZapisOblouk(TDgnObj& Dgn, const TDgnObrysPar& Par, const TDgnOblouk& Oblouk, TLRect& Lim);
// The arc from A through M to B (design coordinates) as one arc element, its range added to Lim; its
// words, -1 (nothing written) when the points have no circle.
int32_t DgnOblouk3B(TDgnObj& Dgn, const TDgnObrysPar& Par, const TDPoint& A, const TDPoint& M,
                    const TDPoint& B, TLRect& Lim);
// A polyline segment by segment, each its own element: a line from the previous vertex; at an arc's middle
// (code 2) before the last vertex the arc over it and the next vertex; at a circle's point (code 3) before
// the last vertex the circle through it, the previous and the next vertex, which ends the line; an arc or
// circle form without a circle its straight segments. In a 3D file every segment is a 3D line. Usek gives
// the level, properties, symbology and arc form of the segment from the vertex First, asked just before
// it is written.
void DgnZapisUseky(TDgnObj& Dgn, const std::vector<TLyxDVert_2N>& V,
                   const std::function<TDgnObrysPar(int32_t First)>& Usek);
// A closed ring (a line element): one shape, or a complex shape of straight and arc runs that share
// their ends; one vertex of code 4 an ellipse, four vertices with a code 3 second one three arcs. The
// linkages pending when it starts go with its first element only; in a 3D file its runs are 3D line
// strings through every vertex. Its words, its range added to Lim.
int32_t DgnZapisObrys(TDgnObj& Dgn, const TDgnObrysPar& Par, const TElemObj& Obrys, TLRect& Lim);

// An area's rings (the outline first), each as a line element of the area's store.
std::vector<std::unique_ptr<TElemObj>> DgnPrstenyOblasti(const TElemObj& Oblast);
// An area of the rings: the outline with Par's properties and, when Vypln is 0 or more, the fill linkage
// of that colour; the holes with PropDiry; two rings or more in an orphan cell on Par's level at the
// definition point Def. Its range added to Lim.
void DgnZapisOblast(TDgnObj& Dgn, const TDgnObrysPar& Par, uint8_t PropDiry,
                    const std::vector<std::unique_ptr<TElemObj>>& Prsteny, const TDPoint& Def, int32_t Vypln,
                    TLRect& Lim);
// The text Tx at its justification point P (world; without PosCen its lower left corner) in design-unit
// sizes, turned by Rotace radians; in a 3D design file at height 0. The words written, 0 when the model
// refused it.
int32_t ZapisTextDgn(TDgnObj& Dgn, uint8_t Level, uint16_t Symbology, uint8_t Centr, uint8_t Font,
                     double Sirka, double Vyska, double Rotace, const TDPoint& P, const std::string& Tx,
                     bool PosCen = true);
// The text Tx at the element's point, justified and turned as the element (a text or a label), its width
// and height × the model's ScaleText × Faktor.
int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, const std::string& Tx, uint8_t Level,
                     uint16_t Symbology, uint8_t Font, double Faktor);
// A text element (17) in Font at its point, justified and turned as the drawing shows it, its width and
// height × the model's ScaleText × Faktor (the store's text factor, or 1 for sizes kept as they are); in
// a 3D design file at height 0. The words written, 0 when the model refused it.
int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, uint8_t Level, uint16_t Symbology, uint8_t Font,
                     double Faktor);
// The design file's view windows over the range of all written elements.
void NastavOkna(TDgnObj& Dgn);

// Runs Zapis, a pass writing elements into Dgn, and then sets the view windows, also when the pass
// fails: its error goes on after them (set in no destructor, as setting them writes the file).
template <class F> void ZapisSOkny(TDgnObj& Dgn, F&& Zapis) {
    try {
        Zapis();
    } catch (...) {
        NastavOkna(Dgn);
        throw;
    }
    NastavOkna(Dgn);
}

} // namespace tarvo
