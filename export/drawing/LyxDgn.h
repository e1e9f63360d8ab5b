// The export of the work drawing to a new DGN V7 design file ("QYD -> DGN"): the features the drawing
// uses, each switched on and mapped to a DGN feature of a conversion description, and the export of
// every element of a switched-on feature (lines, areas and hatches through the geometry writer; texts,
// point-number and height labels, dimension values, symbol cells and parcel-number labels with their
// arrows) into a file made from a seed. The window TFQydDgn shows it.
#pragma once

#include "export/drawing/ExportRadky.h"      // TRadkyExportu
#include "export/drawing/LyxDgn_Geom.h"      // TPlotVolba
#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
class TElemObj;
class TFeatureDgn;
class TGdsPoly;
struct TWorkCentrRecM;

class TQydDgn : public TRadkyExportu {
public:
    static constexpr const char* NeniPopis = "Není načten popis převodu";

    TQydDgn();
    virtual ~TQydDgn();
    TQydDgn(const TQydDgn&) = delete;
    TQydDgn& operator=(const TQydDgn&) = delete;

    // FormShow with the description file chosen: the rows of the features the drawing uses, the
    // description loaded and linked to the drawing's catalogue, the options it sets; the rows of
    // features the description maps are switched on. False (no description) for an empty name or a
    // drawing without a store.
    bool NactiPopis(const std::string& fed);
    bool MaPopis() const { return FPopis != nullptr; }
    const TFeatureDgn* Popis() const { return FPopis.get(); }

    // BtnOKClick: the output file made from the seed by the creation dialog (in the data folder, the
    // drawing's name with ".dgn" proposed), the drawing exported into it. False when the dialog was
    // cancelled or no description is loaded. The model is freed and the cursor restored also when the
    // export fails; the failure passes to the caller, the file stays as far as it was written.
    bool BtnOKClick();
    // The export into a design file opened for writing.
    virtual void ExportDgn(TDgnObj& dgn);

    // The options of the form.
    std::string JmCel; // cell library
    int32_t LibScale = 1000;
    bool StylyDlePopisu = false; // "Styly čar dle popisu převodu"
    bool RozlozPoly = false;     // "Rozlož polyline"
    TPlotVolba Ploty = TPlotVolba::Vsechny;
    bool Final = false;   // "Parcelní čísla pro FINAL"
    bool GpPotvr = false; // "GP potvrz."
    bool OrMapa = false;  // "Orient.mapa"
    bool ZrusQYD = false; // "Zrušené ve VFK"
    bool Centroidy = false;
    std::string DataPath; // the program's data folder, where the new file is proposed
    std::string DgnName, SeedName;
    double ScaleCell = 1;

protected:
    void ZrusPopis() override;
    struct TBeh;
    // The symbology of a record's own colour, weight and style.
    static uint16_t Symbologie(const TDgnFeatureRec& r);
    struct TRadekZaznam;
    // The run's state over the design file: the rows switched on with their records, the six named
    // records, the text factor.
    std::unique_ptr<TBeh> ZacniBeh(TDgnObj& dgn);
    // Every element of a switched-on row that the options admit, a copy of it to ZapisPrvek; the view
    // windows set to what was written, also after a failure.
    void Projdi(TBeh& b);
    void ZapisPrvky(TBeh& b);
    virtual void ZapisPrvek(TBeh& b, const TRadekZaznam& row, TElemObj& el);
    // A parcel label's text frame (without a font library: the text point alone).
    std::array<TDPoint, 10> RamPopisu(const TWorkCentrRecM& cm, const std::string& text) const;
    // The arrow of a displaced label at p toward its frame (direction phi, distance dist): beyond 3 m its
    // extension line and the arrow at scale 1, else the arrow at p at scale 1 (3 m) or pod (nearer).
    // The record of the label's text, "PK parc.popis" or "Parcela popis" by B's name.
    const TDgnFeatureRec& ZapisSipku(TBeh& b, const TDgnFeatureRec& B, const TDPoint& p, double phi,
                                     double dist, double pod);
    // The description's record of a DGN feature number; none without one.
    const TDgnFeatureRec* Zaznam(uint16_t dgnFeat) const;
    // Whether a row switched on needs the cell library: labels, or a cell record.
    bool PotrebujeBunky() const;
    // The element's feature is a fence.
    bool JePlot(const TElemObj& el) const;
    // A text at its justification point p (world; without PosCen its lower left corner), sizes in metres,
    // rotation in radians.
    void ZapisText(TBeh& b, const TDgnFeatureRec& r, const std::string& text, uint8_t font, const TDPoint& p,
                   double sirka, double vyska, double rotace, uint8_t fc, bool PosCen = true);
    // The library holds the record's cell, made its active one.
    bool MaBunku(TDgnObj& d, const TDgnFeatureRec& r) const;
    void ZapisZnacku(TBeh& b, TElemObj& el);
    void ZapisCentroid(TBeh& b, TElemObj& el);

    std::unique_ptr<TFeatureDgn> FPopis;
    bool FJeCell = false;
};

// The turn of a symbol cell to the element's rotation, in degrees.
double OdsazeniBunky(const std::string& cell);

} // namespace tarvo
