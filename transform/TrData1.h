// The drawing transformation apart from its window: the result lines of a key, the key taken from the clipboard (the protocol form or single numbers), the keys of
// GROMA and Kartol files, and the key written as a six-line text key with its commented protocol.
#pragma once

#include "foundation/SIGLIB_Transf.h" // T2DTransf

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TListDatKlice;

// The six coefficient fields in the order A10, A11, A12, A20, A21, A22; a field not read stays empty.
using TKoefPole = std::array<std::optional<double>, 6>;

// The fields of a key.
TKoefPole KoefPole(const T2DTransf& Key);
// A key from fields that are all filled.
std::optional<T2DTransf> KlicZPoli(const TKoefPole& Pole);

// One line of the protocol form "X=1267942,4890+ x* 0,9938220000+y *-0,1104750000": an "X" before "="
// fills the first three fields, anything else the last three, each as soon as its number is read. False
// at the first thing that fails (the fields read before keep their values).
bool CtiRadekKlice(std::string_view Line, TKoefPole& Pole);
// Both lines of the protocol form (in either order) around the first carriage return of the trimmed text.
bool CtiKlicProtokolu(std::string_view Text, TKoefPole& Pole);
// The first word of the text (words apart by tab, blank or ";") as a number, a decimal comma accepted.
std::optional<double> CtiPolozku(std::string_view Text);

// The five result lines: the two equations, the scales with the rotation and M0, the suspect point (empty
// when Ich < 0) and the shift.
std::array<std::string, 5> VysledekKlice(const T2DTransf& Key, double M0, int32_t Ich, double M0r,
                                         const TDPoint& Posun);

// The GROMA key file (INI form): a "user" key by its formulas or a matrix key with one identical point.
// Nothing when the file cannot be read, a key is missing or a number does not convert.
std::optional<T2DTransf> CtiKlicGroma(const std::string& FileName);

// One key of the Kartol key list.
struct TKlicKartol {
    std::string Jmeno; // UTF-8
    T2DTransf Klic;
};
constexpr size_t KartolRecSize = 73;
// The whole records of a "sez.klc" image (a trailing part of a record is not read).
std::vector<TKlicKartol> CtiKliceKartol(std::string_view Bytes);
// The file's keys; nothing when it cannot be opened.
std::optional<std::vector<TKlicKartol>> CtiSouborKartol(const std::string& FileName);
// The chooser's three lines of a key: Y, X and the scales with the rotation.
std::array<std::string, 3> PopisKliceKartol(const T2DTransf& Key);

// The text key: A12, A11, A22, A21, -A20, -A10 as "%g", then ";" and the heading (";" alone for an
// undefined key), ";" lines of the active identical points, ";" dashes and ";" with the scale line.
std::vector<std::string> TextKlice(const T2DTransf& Key, const std::string& Jmeno, const TListDatKlice& Radky,
                                   const std::string& Label18);

} // namespace tarvo
