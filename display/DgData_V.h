// Vector source: the common base of the sources that draw vector elements (own drawings, DGN
// drawings, the vector layers of other subsystems). It adds what kinds of content are drawn, the
// state that complex elements and cells share while they draw, the pen weight of an element weight
// and the drawing of a text with its frame, background and underlines.
#pragma once

#include "display/DgData.h"
#include "display/DgData_SelDef.h" // TElem_Set
#include "display/GdsResFont.h"    // TGdsSymRec

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TElemObj; // the element store's element buffer
class TMemRec;

// A text kept aside while the other elements draw, drawn at the end by DrawTextQYD.
class TDrawTextObj {
public:
    TDrawTextObj(const TGdsTxParam& ATxx, const TDPoint& AP, const std::string& ATx, double ARot,
                 int32_t ANerus_Znaku)
        : Txx(ATxx), P(AP), Tx(ATx), Rot(ARot), Nerus_Znaku(ANerus_Znaku) {}

    TGdsTxParam Txx;
    TDPoint P; // the anchor
    std::string Tx;
    double Rot = 0;
    int32_t Nerus_Znaku = 0; // leading characters that set the length of underlines 48 and 64
};

// Overrides the display header of each element; the element store asks it when the source's
// FeatMode is 3 or 4.
class TUserDhdrObj {
public:
    explicit TUserDhdrObj(TGDSource* aOwner) : Owner(aOwner) {}
    virtual ~TUserDhdrObj() = default;
    virtual void SetDh(TElemObj* aObj, TDispHdr& Dh) = 0; // 1

protected:
    TGDSource* Owner;
};

// Bits of TGDSourceV::KompStat.
constexpr uint8_t KompInComplex = 1;
constexpr uint8_t KompInCell = 2;
constexpr uint8_t KompFill1 = 4;
constexpr uint8_t KompFill2 = 8;

class TGDSourceV : public TGDSource {
public:
    explicit TGDSourceV(std::string aSourceType);
    ~TGDSourceV() override;

    // Pen weight for an element weight: 2 for every weight while weights are off.
    uint8_t MapPenW(uint8_t w) const;
    // A text with the frame, background and underlines of TxPar.TypRam: bits 0-2 the shape (1 circle,
    // 2 rectangle, 3 rounded ends, 0 the plain rectangle of a background), bit 3 the frame in colour
    // ColRam, bits 4-6 the underline kind (16, 32, 48, 64), bit 7 the background. Nerus_Znaku leading
    // characters set the length of underlines 48 and 64; Vzhled2014 above 9 draws kind 48 in colour 12.
    void DrawTextQYD(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                     int32_t Vzhled2014, int32_t Nerus_Znaku);

    // The property Cti_Bez_Limit: elements are read without the view's limit box (cells whole).
    virtual bool GetCti_Bez_Limit();           // 105
    virtual void SetCti_Bez_Limit(bool Value); // 106

    // Appearance taken by level, weight, style, colour.
    bool VzhledLvl = false;
    bool VzhledTl = false;
    bool VzhledSt = false;
    bool VzhledCo = false;
    // What is drawn.
    bool PltZnb = false;  // symbols and cells
    bool PltFill = false; // fills
    bool PltZns = false;
    bool PltPatt = false;  // pattern components
    bool PltPopis = false; // texts
    bool PltPcb = false;   // point numbers
    bool PltVys = false;   // heights
    bool PltZnKul = false;
    bool PltCparc = false; // parcel numbers
    bool PltDim = false;   // dimensions
    bool PltStyl = false;  // line styles
    bool PltSil = false;   // line weights
    bool PltConstruct = false;
    // Drawing state of complex elements and cells.
    bool Vybrany = false;
    bool Dvakrat = false; // the current figure is drawn twice: fill, then outline
    bool Plosny = false;
    bool AFill = false;       // fills are active
    bool DelatTecky = false;  // drawn vertices go to MTecky
    bool Prvni = false;       // the next component starts a polyline
    bool CellDva = false;     // a cell asks for a second pass
    bool CastiZnacky = false; // the components of a cell or symbol are drawing
    bool Line_Dany0 = false;
    uint16_t ActMode = 0; // drawing mode of the pass
    uint16_t NasStyl = 0; // forced line style; NasStylSmer draws direction marks on lines
    uint8_t KompStat = 0; // Komp* bits
    uint8_t hil_pen1 = 0;
    uint8_t PosAtr1 = 0;
    double SymbVel = 0;
    double TextFaktor = 1; // the source's text unit in world units: frame margins, underline offsets
    TGdsSymRec SymPar;
    std::unique_ptr<TMemRec> MTecky; // collected vertices (TDPoint)
    std::unique_ptr<TMemRec> MZnS;   // collected symbols
    TElem_Set HledETyp;              // element types searched
    TSelObjVert_2 VertN;

private:
    struct TUnderline {
        TDPoint A, B;
    };
    // The underlines of the kind on the plain frame; the count.
    int32_t UnderlinePoints(const TGdsTxParam& TxPar, const std::string& Tx, int32_t Nerus_Znaku,
                            const TRectRam& Fr, std::array<TUnderline, 2>& U);
    // The outline of the shape around the text, or false for none; Circle gives centre and radius.
    bool FrameShape(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot2,
                    const TRectRam& Fr, const TUnderline* LastU, const TUnderline* RadiusU, TRectRam& G,
                    double& Radius);
    void DrawFrameShape(int32_t Shape, const TRectRam& G, double Radius, const TDispHdr& Hdr);
};

constexpr uint16_t NasStylSmer = 100;

} // namespace tarvo
