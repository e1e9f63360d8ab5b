// What a tool started by a sample element takes over from it, in the units of the tool's controls
// (metres, indices, boxes); the tool maps the values onto its own controls.
#pragma once

#include "store/DWorkObj_Dim.h" // TDimElemHdr

#include <cstdint>
#include <string>

namespace tarvo {

struct TDleElemValues {
    uint16_t Cmd = 0;
    uint16_t Idf = 0; // the sample's feature
    uint8_t PenC = 0;
    uint8_t Lvl = 0;
    // Line style and pen width of vertex 0 (lines, areas, fences, parallel lines); -1 without a vertex.
    int32_t LineStyle = -1;
    int32_t LineWidth = -1;
    // 62 with the feature window's page "Parcely": the index of "Atribut spojnice"; -1 otherwise.
    int32_t AtributSpojnice = -1;
    // Texts and symbols.
    double Rotation = 0;
    int32_t FrameBox = 0;
    int32_t UnderlineBox = 0;
    bool Transparent = false;
    std::string Text;
    double Vel = 0; // symbol size
    // Dimensions and check measurements: the header with no vertices, sizes in metres.
    TDimElemHdr OmHdr{};
    bool FixDist = false;
    int32_t OdchRadio = 0;
    int32_t OdchClass = 0;
    std::string Pred, Prip;
    double TeVys = 0, TeDel = 0, VcOdsaz = 0, VcPresah = 0, TxOdsKc = 0;
    uint8_t TxColor = 0, TeColor = 0, TeType = 0;
    // Areas and shapes, fences.
    bool Outline = false;
    uint8_t BruC = 0;
    uint8_t FillIndex = 0;
    // Centroids: the label's flag bits, its offset from the fraction line in metres, and whether the
    // label stands on the centroid.
    uint32_t CentrFlag = 0;
    double TxOds = 0;
    bool SameTextPos = false;
    // Parallel lines: the offset in metres.
    double Odsaz = 0;
    // Hatches: the step and the share of the short strokes.
    double Mez = 0, Pomer = 0;
};

} // namespace tarvo
