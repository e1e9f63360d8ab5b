// The point export's settings kept from one use to the next in the section "Export" of the program's
// settings file: the choices of its pages, the DXF layers and the DGN labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

// One DGN label: shown, level, colour and its value (size, digits or radius by the label).
struct TDgnParam {
    bool Flag = false;
    int32_t Level = 0;
    int32_t Color = 0;
    double Value = 0;
    bool operator==(const TDgnParam&) const = default;
};
// "%s,%d,%d,%0.2f" with "Ano" or "Ne".
std::string DgnParamStr(const TDgnParam& p);
// Cut at commas; the flag is set by a first character A, a, Y or y. Missing parts keep Def's.
TDgnParam CtiDgnParam(std::string_view s, const TDgnParam& Def);

// A DGN text font: the font list's text and the height.
struct TDgnFont {
    std::string Font;
    double Vyska = 1.7;
    bool operator==(const TDgnFont&) const = default;
};

struct TMpExportNast {
    // Choices the window keeps as its controls' values.
    int32_t RGObsahTxt = 0;
    int32_t rgSepTxt = 0;
    int32_t grZaokr = 0;
    bool cbDxfC = true;
    bool cbDxfV = true;
    int32_t rgCentrace = 0;
    int32_t cbxTloustka = 3; // line weight 4
    int32_t RGXmlXY = 2;     // -X -Y
    int32_t RgEtrf = 0;

    std::string KodSep;
    std::string PrelKody;
    std::string DxfBody = "BOD", DxfCisla = "CISLO", DxfVysky = "VYSKA";
    int32_t DxfCisTyp = 0; // the numbering mode
    int32_t DxfColBod = 7, DxfColCis = 5, DxfColVys = 2;
    int32_t DxfMerCis = 1000;
    int32_t DxfVysPred = 0, DxfVysZa = 2;
    double DxfVysCis = 1.7, DxfVysVys = 1.7;
    std::string DgnVzorVykres;
    bool DgnZavisleTexty = true;
    TDgnFont DgnFontCislo{"1", 1.7}, DgnFontVyska{"23", 1.7}, DgnFontPozn{"1", 1.7};
    TDgnParam DgnTecka{true, 40, 4, 0};
    TDgnParam DgnNacrt{false, 42, 4, 0};
    TDgnParam DgnCislo{true, 43, 4, 0};
    TDgnParam DgnPoznam{false, 45, 9, 0};
    int32_t DgnSep = 0;
    TDgnParam DgnVyska{false, 44, 6, 0.2};
    TDgnParam DgnKolecko{false, 41, 4, 0.5};
    std::string DgnJmBunka;
    std::string DgnJmCelLib;
    TDgnParam DgnBunka{false, 41, 4, 1.0};
    int32_t DgnMerCis = 1000;

    // A missing key keeps the default; the readings of the labels follow their rules (a radius or cell
    // size of 0 gives the default, the cell is shown only with a name).
    void Read(const platform::TMemIniFile& ini, std::string_view Section);
    void Write(platform::TMemIniFile& ini, std::string_view Section) const;
    bool operator==(const TMpExportNast&) const = default;
};

} // namespace tarvo
