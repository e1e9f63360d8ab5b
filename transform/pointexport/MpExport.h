// The point export's state and per-point loop, apart from its window: the list handed over, the output
// number and output values of each selected point, the output file and the line writers plugged into it.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "pointlists/SezXYZ0.h"        // TDSezRec_2

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TxFile;
class TXyzObj0;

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

// What the save dialog of a text sub-page shows; Filter in the dialog's "Name (*.EXT)" form.
struct TVystupSpec {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
    std::string FileName;
};
// Gpt: the total-station page writes the Topcon text, not GSI.
TVystupSpec VystupSpec(int32_t SubPage, bool Gpt = false);

class TMpExport {
public:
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
    // shown, a translated mask on the mask page.
    bool OkPovolen(int32_t Page, int32_t SubPage, bool StartVisible, bool StartValid, bool JeMaska) const;
    // The start-value field: shown for modes 1 and 2, its upper bound by the list's numbers.
    static bool CitacViditelny(int32_t Mode) { return Mode == 1 || Mode == 2; }
    int32_t CitacMax() const;

    // Numbering: the start value of modes 1 and 2 taken at the start of an export.
    void ZacniCislovani(double Start);
    // The output number of the current point Fbo in mode ctyp.
    std::string CisloVystup();
    // Modes 4 to 8 only: false when a number repeats and Dotaz (the user's Yes) says no.
    bool TestDuplicit(const std::function<bool(const std::string& Text, const std::string& Caption)>& Dotaz);

    // The output values o_X, o_Y, o_Z, o_KK of Fbo; Inside: the point lies in the test circle.
    void VyberVystup(bool Inside);
    // Runs OutLine for every selected point in list order, transformed by the source's preview key
    // (Transformace) or its own key, with the progress run named ProgressText. Dec is the decimal
    // separator of the numbers the writers format.
    void ProjdiBody(char Dec, const std::string& ProgressText);
    // The line written in the ANSI code page with CR LF; an empty text writes nothing.
    void PisRadek(std::string_view Utf8);
    void PisRadekA(std::string_view Ansi);

    // The list being exported and its facts.
    TXyzObj0* Dsez = nullptr;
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

    // Numbering state.
    int32_t ipre = 0;
    int32_t IBO = 1;
    int32_t ISK = 1;
    int64_t minsk = -1;

    // The running format's line writer, the output file and the decimal separator of the loop.
    std::function<void()> OutLine;
    TxFile* Out = nullptr;
    char FDec = '.';
};

} // namespace tarvo
