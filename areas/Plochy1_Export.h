// The area window's export of areas into a DGN drawing: its kinds (the menu items' tags), the rows that
// say per kind which areas go on which level, colour and fill, the rules the rows' grid keeps while it is
// edited, their template file, and the area range of "Plochy s výměrou v rozmezí".
#pragma once
#include "store/DWorkObj_Cisla.h" // TCentrKutlRec0

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

struct TKultRec;

// The kinds written into a DGN drawing: all areas, with a land use, with a number, with a chosen text, in an
// area range, selected with a number, without a land use.
enum TExpDgn : int32_t {
    expDgnVse = 1,
    expDgnKultura = 2,
    expDgnCislo = 3,
    expDgnText = 4,
    expDgnRozmezi = 5,
    expDgnVybrane = 9,
    expDgnBezKultury = 19
};
bool JeExportDgn(int32_t expTyp);

// A row's parameters in TCentrKutlRec0::df, in the template's order.
enum TExpParam : size_t { epZap, epLvl, epCol, epSila, epStyl, epColF };
// Whether a row's parameter may take the value: enabled 0 or 1, level 1 to 62 (its texts go one above),
// colours 0 to 255, weight 0 to 31, style 0 to 7: what the DGN's level and symbology hold.
bool PlatnyParametr(TExpParam k, int32_t v);
// Fill types of a row.
constexpr int32_t VyplnZadna = 0, VyplnPlna = 1, VyplnObrys = 2;
// The captions of the fill types, by type.
const std::vector<std::string>& VyplnTexty();

// The rows of the kind: one for 1, 3, 5, 9 and 19; for 2 a copy of every land-use entry with a symbol
// found (pocet, by entry), level and fill colour its place from 1, fill type 2; for 4 one per chosen text
// (texty, 8-bit), named by it, colour its place mod 62, level and fill colour one more, fill type 2.
std::vector<TCentrKutlRec0> RadkyExportu(int32_t expTyp, const std::vector<TKultRec>& kultury,
                                         const std::vector<int32_t>& pocet,
                                         const std::vector<std::string>& texty = {});
// After a change of a row's outline colour, fill type or fill colour: filled whole, the outline takes the
// fill's colour; filled with an outline, an outline of the fill's colour becomes the next one (the one
// before above 126).
void PravidloBarev(TCentrKutlRec0& r);

// The template file: its header line and a line of each row's name and parameters, lines ending CR LF.
std::string VzorExportu(const std::vector<TCentrKutlRec0>& radky);
// A template's lines read into the rows: a line of exactly 7 non-empty pieces (split at ";", blanks and
// control characters trimmed) whose first is a row's name (the first such row) sets the parameters that
// read as whole numbers the parameter may take. Whether any line matched.
bool CtiVzorExportu(const std::string& text, std::vector<TCentrKutlRec0>& radky);

// An area typed into the range questions (a decimal comma accepted); none unless it reads as a number.
std::optional<double> PlochaZTextu(const std::string& text);

} // namespace tarvo
