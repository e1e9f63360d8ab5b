// One point of a description sheet page, and what a finished page writes besides its print: the names of
// its workbook, ISKN CSV and GIF files, the CSV lines of its points and the GIF pictures of their sketches.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString
#include "foundation/SIGLIB.h"         // TDPoint

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One point of the page; the texts are 8-bit in the program's code page, their lines apart by CR LF.
struct TBodMistopRec {
    uint16_t ku = 0, na = 0, bo = 0; // territory part, sketch number, point number
    TDPoint bod;                     // X, Y of S-JTSK
    double Z = 0;                    // 0: no height
    uint16_t verze = 0;              // 0: no version
    double platna = 0;               // valid from, days since 30 December 1899
    bool MaNacrt = false;            // a situation sketch was accepted
    bool MaDetail = false;           // a detail was accepted
    uint8_t kk = 0;
    bool PisZ = false;
    TShortString<25> smo;
    TShortString<5> rok1;
    TShortString<23> zridil1;
    TShortString<149> MistPopis;
    TShortString<39> Urceni_XY;
    TShortString<39> Stabil;
    TShortString<80> Poznam;
    TShortString<40> Upres_Z;
    TShortString<39> Urceni_Z;
};

// The typed area code is digits only (1 to 6 of them); only then are names built from it.
bool JeKodKU(std::string_view Kod);
// Area code, "_PPBP_", the number with at least four digits, "_", the version with at least two.
std::string KmenMistopisu(std::string_view Kod, uint16_t Bo, uint16_t Verze);
// The page's workbook and CSV in the output folder, which must be given (outside PPBP mode the version part
// is "00"); the folder of the GIF pictures, "gif_" and the area code in it.
std::string JmenoSesitu(const std::string& DirOut, std::string_view Kod, const TBodMistopRec& Prvni,
                        bool Ppbp);
std::string JmenoCsv(const std::string& DirOut, std::string_view Kod, const TBodMistopRec& Prvni);
std::string SlozkaGif(const std::string& DirOut, std::string_view Kod);
// The GIF of a point's situation sketch ("_M.gif") or detail ("_D.gif"), without a folder.
std::string JmenoGif(std::string_view Kod, const TBodMistopRec& Bod, bool Detail);
// Where the cadastral system imports the pictures from (its own path, not where they are written).
constexpr const char* IsknImport = "c:\\ISKN_Home\\temp\\Import\\";
constexpr int32_t GifNacrt = 762;  // edge of a situation sketch's picture
constexpr int32_t GifDetail = 526; // of a detail's

// The CR LF lines of a text trimmed and joined with "," where a line adds something.
std::string SpojCarkou(std::string_view Text);
// A text field of the CSV: quoted with inner quotes doubled when it holds ";", a quote or a line break.
std::string PoleCsv(std::string_view Utf8);
// The point's B line, then an M line with its sketch and a D line with its detail (UTF-8).
std::vector<std::string> RadkyCsv(const TBodMistopRec& Bod, std::string_view Kod);

// The lines appended to the CSV (made when missing): UTF-8 without a byte-order mark, CR LF, the whole
// file written anew through the atomic writer. A failure passes on and leaves the file as it was.
void PripojCsv(const std::string& FileName, const std::vector<std::string>& Lines);

// A picture of 8 bits per pixel: its palette (256 colours, R G B) and its rows of palette indices.
struct TObraz8 {
    int32_t Sirka = 0, Vyska = 0;
    std::array<uint8_t, 256 * 3> Paleta{};
    std::vector<uint8_t> Body; // Sirka × Vyska
};
// The picture as a GIF89a file with its palette as the colour table, through the atomic writer.
void UlozGif(const std::string& FileName, const TObraz8& Obraz);

} // namespace tarvo
