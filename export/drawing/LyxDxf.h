// The export of the work drawing to an ASCII DXF file: the features the drawing uses, each switched on
// and mapped to a DXF feature of a conversion description (".FEX"), and a file made from the header
// template "ACADQYD.HDR", whose macro lines become the extent, the layer table, the line-type and
// text-style tables and blocks of the description's block library, and the entities (lines, circles,
// polylines with widths and bulges, texts and inserts). The window TFExpLyxDXF shows it.
#pragma once

#include "export/drawing/ExportRadky.h"      // TRadkyExportu
#include "foundation/DSysUtil_CompareRecs.h" // TDxfFeatureRec
#include "foundation/SIGLIB.h"               // TDPoint

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TElemObj;
class TFeatureDxf;
class TGdsPoly;
class TxFile;
struct TGdsTxParam;

// The name of the header template, looked for bare, in the program's folder and the installation folders.
inline constexpr const char* DxfSablona = "ACADQYD.HDR";

class TExpLyxDxf : public TRadkyExportu {
public:
    static constexpr const char* JmenoVykresu = "Výstupní soubor nesmí být sám výkres";

    TExpLyxDxf();
    ~TExpLyxDxf();
    TExpLyxDxf(const TExpLyxDxf&) = delete;
    TExpLyxDxf& operator=(const TExpLyxDxf&) = delete;

    // The rows of the drawing's features switched on where the description (".FEX") maps them; false
    // without a drawing. A description that cannot be read raises its error and leaves no rows.
    bool NactiPopis(const std::string& fex);
    bool MaPopis() const { return FPopis != nullptr; }
    // The proposed output: the drawing's name with ".DXF"; the scale line "Měřítko výstupu 1 : %d".
    std::string NavrhJmena() const;
    std::string TextMeritka() const;
    // An output name the drawing's own file is refused (letter case aside).
    bool JmenoPovoleno(const std::string& name) const;
    // The template: its bare name, then the program's and installation folders; "" when none.
    static std::string NajdiSablonu();

    // Writes the drawing into the file from the template (the file is replaced whole, or left as it was
    // on a failure, whose error goes on); false with "nenalezen soubor ACADQYD.HDR" in Chyba and no file
    // when there is no template, and with its text when the file is the drawing's own.
    bool Export(const std::string& file);

    int32_t XY_kvadrant = 0; // "x=-Y;y=-X", "x= Y;y= X", "x= X;y= Y"
    std::string Chyba;
    // What was left out of an export: the protocol lines of entities whose layer or line type the
    // description does not list.
    std::vector<std::string> Protokol;

    // The converted point of the drawing's (X, Y) by XY_kvadrant.
    TDPoint PrevodXY(const TDPoint& p) const;
    // The bulge of the arc from A to B about the centre with the signed radius; 0 when it cannot be had.
    static double Vyduti(const TDPoint& A, const TDPoint& B, const TDPoint& Stred, double Polomer);

private:
    struct TBeh;

    void ZrusPopis() override;

    void ZapisDxf(TxFile& tpl, TxFile& out);
    void ZapisMeze(TBeh& b);
    void ZapisHladiny(TBeh& b);
    // The block library's lines after the one equal to Od (upper case), under the groups 0 Druh and 2 Od,
    // up to and with the one equal to Konec; false, nothing written, when the library has no such line.
    bool KopirujZKnihovny(TBeh& b, std::string_view Od, std::string_view Druh, std::string_view Konec);
    // The table (LTYPE or STYLE) of the library, when there is one.
    void KopirujTabulku(TBeh& b, std::string_view Tabulka);
    // The library's blocks, when it has any: inserts may then be written.
    void KopirujBloky(TBeh& b);
    void ZapisEntity(TBeh& b);
    void ZapisPrvek(TBeh& b, TElemObj& el);
    void ZapisLinii(TBeh& b, TElemObj& el);
    void ZapisCentroid(TBeh& b, TElemObj& el);

    std::unique_ptr<TFeatureDxf> FPopis;
};

} // namespace tarvo
