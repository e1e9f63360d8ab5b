// The export of the work drawing to DIKAT ("QYD -> DIKAT"): the export to DGN by the fixed description
// "zezirez.txt" of the program's folder, in the drawing's own coordinates, lines segment by segment with a
// variant of their record per segment (by its line style and the symbols associated with it), parcel
// labels in the DIKAT manner (or as one text for POZEM), and "PČB,oměrky" writing only point-number and
// height labels and dimension values. The window TFQydDikat shows it.
#pragma once

#include "export/drawing/LyxDgn.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TQydDikat : public TQydDgn {
public:
    static constexpr const char* SouborPopisu = "zezirez.txt";
    // The export's refusal of a three-dimensional design file, which it leaves as it was.
    static constexpr const char* ChybaSeed3D =
        "Výstup do DIKAT zapisuje jen dvourozměrné prvky: zvolte dvourozměrný zárodečný výkres.";

    // FormShow: the rows and "zezirez.txt" of the program's folder (its exception when it cannot be read),
    // then the symbols associated with the lines ("Příprava sluček"). False without a drawing.
    bool FormShow();
    // "PČB,oměrky": point-number labels (level 62), height labels and dimension values (level 61), colour 0,
    // into a new design file; false when the dialog was cancelled.
    bool Button1Click();
    // Refuses a 3D design file (EDgnError ChybaSeed3D) before writing anything.
    void ExportDgn(TDgnObj& dgn) override;

    // The record of a segment drawn in line style s: the variant 1 to 5 of the base name (styles 10, 2, 5,
    // 12, 13), "_S" with an associated symbol 218, else (or without that record) the element's own E.
    TDgnFeatureRec VyberSegment(uint8_t s, const std::string& zaklad, const TDgnFeatureRec& E,
                                bool s218) const;
    // Its colour: 144 more for a colour up to 111 of a segment with a symbol 290 or of a feature flagged
    // 0x240.
    static uint8_t BarvaSegmentu(const TDgnFeatureRec& S, bool s290, bool flag240);

    bool Pozem = false;    // "Parcelní čísla pro POZEM"
    bool SkupPozem = true; // ".**()""!!"

protected:
    void ZapisPrvek(TBeh& b, const TRadekZaznam& row, TElemObj& el) override;

private:
    void ZapisLinii(TBeh& b, TElemObj& el);
    void ZapisPopis(TBeh& b, TElemObj& el);
    // The associations by line and segment: (line, segment, symbol, code), ordered.
    using TAsoc = std::array<int32_t, 4>;
    std::vector<TAsoc> FAsoc;
    // The order of the store's associations (CompAsocEl: by line, then segment), for sorting and searching.
    auto PoradiAsoc() const;
};

} // namespace tarvo
