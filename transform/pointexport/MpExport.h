// The point export's state and per-point loop, apart from its window: the list handed over, the output
// number and output values of each selected point, the output file and the line writers plugged into it.
#pragma once

#include "foundation/DSysUtil_Types.h"            // TSezTyp
#include "platform/DataSet.h"                    // TFieldValue
#include "pointlists/SezXYZ0.h"                   // TDSezRec_2
#include "transform/pointexport/MpExport_Maska.h" // TSpecMaskOut

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TEtrfKro2000;
class TGDSource;
struct TDPoint;
struct TDRect;
class TDgnObj;
class TXbaseStruct;
namespace platform {
class TDbfWriter;
}
class TLeicaZap;
class TMemRec;
class TxFile;
class TXyzObj0;
class TZapMapa;

// The user's answer Yes (true) or No to a question with its caption.
using TDotaz = std::function<bool(const std::string& Text, const std::string& Caption)>;

// The choices of the standard text sub-page.
struct TTxtVolby {
    int32_t Sep = 0; // "Oddělovač položek": blank, tab, ";", ",", JinySep
    std::string JinySep = "_";
    int32_t Zaokr = 0;   // "Zaokrouhlit na": mm, cm, dm
    bool KodZap = false; // "Kódy zápisník"
    std::string KodSep;
    bool PrelKod = false;  // "Překlad kódů" from the file KodRename
    bool PouzePrel = true; // "Pouze přeložené kódy"
    bool Poznamky = false;
    std::string KodRename;
};

// The choices of the DXF sub-page.
struct TDxfVolby {
    bool Cislo = true, Vyska = true; // "číslo", "výšku": the number and the height as texts
    int32_t ColBod = 7, ColCis = 5, ColVys = 2;
    double VysCis = 1.7, VysVys = 1.7; // text heights, millimetres at the scale
    int32_t MistCis = 0;               // digits of the number label, 0 all
    int32_t VysPred = 0, VysZa = 2;    // digits of the height before (0 all) and after (0: 3) the point
    int32_t Mer = 1000;                // the scale's denominator
    bool Skupiny = false;              // "Hladiny 2": three layers per group of points
    std::string Body = "BOD", Cisla = "CISLO", Vysky = "VYSKA";
};

// The choices of the GPX sub-page.
struct TGpxVolby {
    std::string Nazev, Popis; // "&Název akce", "&Poznámka"
    bool Poznamky = false;    // "Poznámky k bodům"
    bool Vysky = false;       // "Výšky bodů"
};

// The choices of the DGN page: a row's box, level and colour, and the rows' own fields.
struct TDgnRadekVolba {
    bool Flag = false;
    int32_t Level = 1;
    int32_t Color = 0;
};
enum TDgnRadekIdx : int32_t { drTecka, drNacrt, drCislo, drVyska, drKolecko, drBunka, drPozn };
struct TDgnVolby {
    std::array<TDgnRadekVolba, 7> Radky{};
    int32_t Tloustka = 4;                     // the dot's line weight, 1 to 15
    int32_t MistNac = 0, MistCis = 0;         // digits of the sketch and number labels, 0 all
    int32_t VysPred = 0, VysZa = 2;           // digits of the height before (0 all) and after (0: 3) the mark
    std::string Tecka = ".";                  // the height's decimal mark
    bool Vyska0 = false, JakoCislo = false;   // "i Z=0", "Jako číslo"
    int32_t FontCis = 1, FontVys = 1, FontPozn = 1;
    double VysCis = 1.7, VysVys = 1.7, VysPozn = 1.7; // text heights, millimetres at the scale
    double KoRad = 0.5, CelRad = 1;           // circle radius and cell size, metres at 1:1000
    std::string Bunka;                        // the cell's name and its library
    std::string JmLib;
    int32_t Mer = 1000;                       // the scale's denominator, 0 taken as 1000
    int32_t Centrace = 0;                     // "LT", "LB"
    bool Zavisle = true;                      // "Texty závislé na pohledu"
};

// The height label of the DGN page: Z with Za decimals, its whole part cut to the last Pred digits (0 all),
// the mark between; Cela the whole part as written.
std::string DgnVyskaText(double Z, int32_t Pred, int32_t Za, char Mark, std::string& Cela);

// "%s - %d bodů vybráno": the list's locality and its selected points (empty without a list).
std::string SeznamVybrano(const TXyzObj0* List);

// The pages of the export window and the sub-pages of its text page.
enum TExportStrana : int32_t { esTxtOut, esDgnOut, esDbfOut, esNewSez };
enum TExportTxt : int32_t {
    etStandard,
    etSpecialni,
    etDxf,
    etTotalni,
    etLandXml,
    etCsv,
    etGpx,
    etKml,
    etEtrf,
};
// The page names as the list window asks for them.
int32_t StranaZJmena(std::string_view Page);

// The fields of a text cut at every comma (an empty text is one empty field).
std::vector<std::string_view> CastiZaCarkou(std::string_view s);

// What the save dialog of a text sub-page shows; Filter in the dialog's "Name (*.EXT)" form.
struct TVystupSpec {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
    std::string FileName;
};
// Gpt: the total-station page writes the Topcon text, not GSI.
TVystupSpec VystupSpec(int32_t SubPage, bool Gpt = false);
// The save dialog of a new list: ".XYZ2" for a list with positions, else ".XYZ".
TVystupSpec NovySeznamSpec(bool Xy2);

class TMpExport {
public:
    TMpExport();
    ~TMpExport();
    TMpExport(const TMpExport&) = delete;
    TMpExport& operator=(const TMpExport&) = delete;

    // The highest own number of a block of 10 000 in numbering mode 2.
    static constexpr int32_t iMaxSk = 3999;

    // Hands the list over (none empties it): its kind, code file, notes, decimals and DBF items.
    void WmSeznam(TXyzObj0* List);
    // The selected count of the list.
    void ObnovPocet();
    // "%s - %d bodů vybráno" with the list's locality; empty without a list.
    std::string Caption() const;
    // A line writer exists for the page (and sub-page of the text page).
    static bool MaZapisovac(int32_t Page, int32_t SubPage);
    // OK may be pressed: points selected, a writer for the page, a valid start value where its field is
    // shown, a translated mask on the mask page, a template read on the DBF page.
    bool OkPovolen(int32_t Page, int32_t SubPage, bool StartVisible, bool StartValid) const;
    // The start-value field: shown for modes 1 and 2, its upper bound by the list's numbers.
    static bool CitacViditelny(int32_t Mode) { return Mode == 1 || Mode == 2; }
    int32_t CitacMax() const;

    // Numbering: the start value of modes 1 and 2 taken at the start of an export.
    void ZacniCislovani(double Start);
    // The output number of the current point Fbo in mode ctyp (12 digits without a list).
    std::string CisloVystup();
    // Modes 4 to 8 only: false when a number repeats and Dotaz (the user's Yes) says no.
    bool TestDuplicit(const TDotaz& Dotaz);

    // The output values o_X, o_Y, o_Z, o_KK of Fbo; Inside: the point lies in the test circle.
    void VyberVystup(bool Inside);
    // Runs OutLine for every selected point in list order, transformed by the source's preview key
    // (Transformace) or its own key, with the progress run named ProgressText. Dec is the decimal
    // separator of the numbers the writers format.
    void ProjdiBody(char Dec, const std::string& ProgressText);
    // The line written in the ANSI code page with CR LF; an empty text writes nothing.
    void PisRadek(std::string_view Utf8);
    void PisRadekA(std::string_view Ansi);

    // The export of a text sub-page: Priprav before the output file is asked for (numbering from Start,
    // separator and decimals; false when the user stops at repeated numbers), then Zapis writes the file
    // whole. Zapis's failures reach the caller; the file is then as it was.
    bool Priprav(int32_t SubPage, double Start, const TDotaz& Dotaz);
    void Zapis(int32_t SubPage, const std::string& FileName);

    // The standard layouts: the header of the layout or of a list with positions, and one point's line.
    void HlavickaTxt();
    void PisTxt();
    // A note of the network operator's layout cut into the pipeline height P and the description D.
    static void RozdelPoznamku(const std::string& Note, std::string& P, std::string& D);
    // The code translation file into ZapPrelKod; Prel_Kody when it holds an entry. Raises when the file
    // cannot be read.
    void NactiPreklad(const std::string& FileName);
    // The translated words of an 8-bit code joined by KodSepar1; the code itself when none is found
    // (nothing with JenPrelKody).
    std::string PrelozKod(const std::string& Kod) const;

    // CSV: the header and a point's line in the separators SepStr and FDec.
    void HlavickaCsv();
    void PisCsv();
    // ETRF2000 text in the notation RgEtrf; a point the transformer refuses ends the export.
    void PisEtrf();
    // DXF: the header with the extent of the stored coordinates and the layer table (fixed layers, or
    // three per group of Skup), one layer entry, and the entities of the current point.
    void DxfHlavicka(const TDRect& Lim, const std::vector<int32_t>& Skup);
    void DxfHladina(const std::string& Name, int32_t Color);
    void PisDxf();
    // The last n characters of a longer text, leading zeros removed while two characters remain.
    static std::string OrezCislo(std::string s, int32_t n);
    // XML: the LandXML head and point line in the order RGXmlXY; the KML head with its view of the extent
    // and a placemark; the GPX head with the bounds of the extent and a waypoint. KML and GPX give
    // ETRF2000 positions through BodNaEtrf.
    void XmlHlavicka(const std::string& Projekt, const std::string& Titul);
    void PisXml();
    void KmlHlavicka(const std::string& Slozka, const TDRect& Lim);
    void PisKml();
    void GpxHlavicka(const std::string& Nazev, const std::string& Popis, const TDRect& Lim);
    void PisGpx();
    // ETRF2000 latitude B, longitude L (radians) and height H of an S-JTSK point; a height of 0 is converted
    // as 150 m and gives 0. A point the transformer refuses ends the export with its message.
    static void BodNaEtrf(const TDPoint& P, double Z, double& B, double& L, double& H);
    // The program's ETRF2000 transformer; raises ETransfError naming the tables it lacks.
    static TEtrfKro2000& EtrfSTabulkami();
    // The page "NewSez": the selected points into the new list Chosen of the list's own kind (".XYZ" or
    // ".XYZ2" with its notes, the kind's extension put in place of the typed one), through the export's
    // transformation; a 15-digit list is refused. The files of the name are replaced only by a whole list.
    void ZapisSeznam(const std::string& Chosen);
    // Refuses a 15-digit list, which the new list cannot hold (before its name is asked for).
    void OverNovySeznam() const;
    void PisSeznam();
    // The page "DgnOut": the selected points into the design file DgnName, made from its seed already, as
    // dots, circles, cells and labels (PisDgn2D or PisDgn3D by the file's dimension), checked by OverDgn
    // first. What was written stays when a point fails; the failure reaches the caller.
    void ExportDgn(const std::string& DgnName);
    // The cell ticked: "Chybí jméno buňky" without its name, and a library that is missing or not a cell
    // library is refused; the window asks before the design file is chosen, so nothing is written then.
    void OverDgn() const;
    // The page's choices in design-file units (after the file is open); a scale of 0 becomes 1000.
    void DgnParam();
    void PisDgn2D();
    void PisDgn3D();
    // The page "DbfOut": the template (".DBF" or ".CRT" by its extension) read into st1 with every field's
    // item proposed by its name, JeVzor set; false for a missing file or another extension. A template
    // that cannot be read leaves st1 empty and raises.
    bool CtiVzor(const std::string& FileName);
    // The item proposed for a field name and its constant (set for CHKRESBA and STAV).
    int32_t NavrhPolozky(std::string_view Name, std::string& Konst) const;
    // Every field of the template read gets the item proposed for its name among the list's items.
    void NavrhniVzor();
    // The selected points into the table FileName, one record each (a 15-digit list is refused); JeVzor
    // is cleared. A value a field cannot take ends the export with the layer's message, the records
    // before it written.
    void ExportDbf(const std::string& FileName);
    void PisDbf();
    // The value of field Field for the current point by its item (null where the point has none).
    platform::TFieldValue HodnotaDbf(int32_t Field);
    // The template's fields with each one's item (PomInd) and constant (PomStr).
    std::unique_ptr<TXbaseStruct> st1;
    // The total-station formats of TotalTyp: a GSI block (8 or 16) of the point with its height, or the
    // Topcon line "number,-Y,-X,Z,KK,".
    void PisGsi();
    void PisTopcon();
    // The per-point loops of the total-station page: GSI 8 (Typ 0) or 16 (Typ 1), and Topcon.
    void ExportGsi(int32_t Typ, const std::string& Jmeno);
    void ExportTopcon(const std::string& Jmeno);
    // An angle in radians in the notation (0 degrees, minutes, seconds; 1 the same as one number; 2 decimal
    // degrees), the last one of the line with its trailing separator.
    static std::string EtrfUhel(double u, int32_t Notation, bool Last);

    // Masks: the translated items PopC and their preview lines (raises ESezOutError, the table then empty),
    // the record of the current point, and its line writer.
    void SmazMasku();
    std::vector<std::string> PrelozMasku(const std::string& Maska);
    std::string MaskaZaznam();
    void PisMasku();

    // The list being exported and its facts.
    TXyzObj0* Dsez = nullptr;
    // The list's layer, compared with the one a closing announces (the list is freed before it).
    const TGDSource* DsezGds = nullptr;
    TSezTyp FSezTyp = ss_xxx;
    std::string FJmKod; // the list's code file, empty when it has none
    bool MaPoznamky = false;
    std::vector<std::string> PolSez;
    int32_t desmist = 2;
    int32_t VybranoBodu = 0;

    // The current point of the loop after the output transformation, its note, and its output values.
    TDSezRec_2 Fbo;
    std::string Fpo;
    bool TestPar = true;
    double o_X = 0, o_Y = 0, o_Z = 0;
    uint8_t o_KK = 0;

    // The choices of the window at OK.
    int32_t ctyp = 0;
    int32_t styp = 0;
    bool Transformace = false;
    int32_t RGObsahTxtInd = 0;
    std::string SepStr = " ";
    TTxtVolby Txt;
    int32_t RgEtrf = 0;
    TDxfVolby Dxf;
    TGpxVolby Gpx;
    TDgnVolby DgnOut;
    int32_t RGXmlXY = 2; // "Pořadi souřadnic": X Y, Y X, -X -Y, -Y -X
    int32_t TotalTyp = 0; // " Typ " of the total stations: GSI 8, GSI 16, Topcon GPT 700
    std::vector<TSpecMaskOut> PopC;
    bool JeMaska = false; // a mask was translated (sub-page "S&peciální")
    bool JeVzor = false;  // a DBF template was read (the open window goes between the pages)

    // The GSI encoder while a GSI export runs.
    std::unique_ptr<TLeicaZap> zGSI;
    // The list's code map while a standard export with codes runs, and the code translation.
    std::unique_ptr<TZapMapa> Zm;
    std::unique_ptr<TMemRec> ZapPrelKod;
    bool Prel_Kody = false;
    bool JenPrelKody = false;
    std::string KodSepar1 = " ";
    // The protocol pane's line writer; the window binds it.
    std::function<void(const std::string& Line)> Protokol;

    // Numbering state.
    int32_t ipre = 0;
    int32_t IBO = 1;
    int32_t ISK = 1;
    int64_t minsk = -1;

    // The running format's line writer, the output file and the decimal separator of the loop.
    std::function<void()> OutLine;
    TxFile* Out = nullptr;
    char FDec = '.';

private:
    // The whole LandXML, KML or GPX file, and one of its lines (UTF-8).
    void ZapisXml(int32_t SubPage, const std::string& Jmeno);
    void PisXmlRadek(std::string_view Utf8);
    std::string FSekceName;
    // The new list while it is written, and the extent of its points.
    std::unique_ptr<TXyzObj0> FNovy;
    TDRect FNovyLim;
    // The table while a DBF export runs.
    std::unique_ptr<platform::TDbfWriter> FDbf;
    // The design file while a DGN export runs, and its choices in design-file units.
    std::unique_ptr<TDgnObj> FDgn;
    struct TDgnPar {
        uint8_t lv[7]{}, co[7]{};
        uint8_t silTec = 4, fntC = 1, fntV = 1, fntP = 1, juNac = 12, juCis = 0, juPozn = 2;
        double faktC = 0, faktV = 0, faktP = 0, KolRad = 0, scalecell = 0, DelMezery = 0, DelTec = 0;
        char Mark = '.';
        bool ViewDep = false, Bunka = false;
    } FDgnPar;
    // One label of a DGN point; Z its height in a 3D file.
    void DgnText(bool is3D, int32_t Row, uint8_t Just, uint8_t Font, double Fakt, const TDPoint& P, double Z,
                 const std::string& Tx);
    // The elements of the current point, in a 3D file at its height.
    void PisDgn(bool is3D);
    // The whole DXF file.
    void ZapisDxf(const std::string& Jmeno);
    void DxfRadky(std::initializer_list<std::string_view> lines);
    // The layers of the current point and the text heights in drawing units.
    std::string txn, txpcb, txpvys;
    double VysPopCis = 0, VysPopVys = 0;
    // The list's point of the index into Fbo and Fpo; false when it is not selected.
    bool VezmiBod(int32_t Index);
    // '.' of a formatted number as FDec.
    std::string Carka(std::string s) const;
};

} // namespace tarvo
