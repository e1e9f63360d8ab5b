// What the VFK change-file export reads of a drawing element, decoded by its caller from the element
// store and the work drawing: geometry with vertex kinds and point numbers, the feature and line
// style, the exchange-file identities, the text, and the parcel label of a centroid. Texts are UTF-8;
// coordinates are those the file holds (X = SOURADNICE_X, Y = SOURADNICE_Y), after the drawing's output
// transform.
#pragma once

#include "cadastre/vfk/VFKOBJ.h" // TVfkPoint
#include "foundation/DSysUtil_Parcels.h" // TVfkIdRec

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Identity attributes of drawing elements that name a stored row.
constexpr uint32_t vfkAtrHP = 4101, vfkAtrOB = 4102, vfkAtrDPM = 4103, vfkAtrPAR = 4104, vfkAtrOBBP = 4105,
                   vfkAtrBPEJ = 4106, vfkAtrZVB = 4107;

// A point of the drawing's list. A 12-digit number: G1 territory group, G2 second group, G3 point
// group; a 15-digit number: G1 territory code, G2 territory part, G3 ZPMZ number, G4 point number.
// A territory group (code or part) of 9 marks a number formed on a map sheet.
struct TVfkExpBod {
    bool HasNumber = false;
    int32_t G1 = 0, G2 = 0, G3 = 0, G4 = 0;
    int32_t KatuzeKod = 0;   // 12-digit numbers: the list's territory table for the number and position
    double X = 0, Y = 0;     // coordinates (SOBR)
    double PX = 0, PY = 0;   // position (SPOL)
    bool HasPos = false;     // a defined position
    int8_t K_O = 0, K_P = 0; // quality codes of the coordinates and the position
    bool ChangedPos = false; // the top two bits of the second status word
    std::string Protokol;    // the point's position-error protocol line
};

struct TVfkExpVertex {
    double X = 0, Y = 0;
    int32_t Kind = 1; // 1 and 5 straight, 2 curve, 3 arc through three points; 0 starts a part (pen up)
    TVfkExpBod Bod;
};

struct TVfkExpElem {
    int32_t Index = 0;      // element index in the drawing
    int32_t Feature = 0;    // the drawing's feature code of the element
    int32_t LineStyle = 0;
    int32_t AsocFeature = 0; // the feature named by the element's association record; 0 none
    std::vector<TVfkIdRec> Atr; // attributes: exchange-file identities and others
    std::vector<TVfkExpVertex> V;
    bool HasArc = false;          // holds a circular arc
    bool VfkPartPoints = false;   // its part points come from the exchange file
    bool Circle = false;          // a circle of centre V[0]
    double Radius = 0;
    int32_t Bpej1 = 0, Bpej2 = 0; // attribute 4201: the two soil-valuation codes
    bool HasBpej = false;
    std::string Text;
    double Height = 0;
    double Rot = 0; // radians
    int32_t Just = 0;
    int32_t KatuzeZdroje = 0; // cadastral area of the element's drawing source
    TVfkExpBod Bod;           // the point a symbol or point-number label stands on
};

// The parcel-number label of a centroid as written.
struct TVfkNovePcRec {
    TVfkPoint P;
    int64_t Id_Par = 0;
    std::string cislo; // at most 15 characters
    std::string OparT; // "PC", "PPC"
    double vel = 0;
    double Rot = 0;
    int32_t uch = 1;   // reference point
    int32_t typppd = 0;
};

// A parcel centroid: its parcel number, label and arrow.
struct TVfkExpCentroid {
    int32_t Katuze = 0;
    int32_t DruhCislovani = 1;
    int32_t Kmen = 0;
    int32_t Zdpaze = 0;
    int32_t Poddeleni = 0;
    bool Flags40 = false, Flags10 = false; // 0x40 of the first flag byte, 0x10 of the second
    std::string Cislo;                     // the number text
    TVfkPoint Centr;                       // the centroid
    TVfkPoint Label;                       // the label point
    double Height = 0;
    double Rot = 0;
    int32_t Just = 0;
    bool HasArrow = false;
    TVfkPoint ArrowStart, ArrowEnd;
    int64_t ParId = 0;
};

// The land record of an area.
struct TVfkExpArea {
    int32_t Druh = 0;   // land kind
    int32_t Vyuz = 0;   // land use
    int32_t Zpurvy = 0; // quality code
    double Vymera = 0;
    int32_t Katuze = 0;
    int32_t LV = 0; // title-deed number
};

} // namespace tarvo
