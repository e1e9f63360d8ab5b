// The label composition of query results: items of a fixed text, a column and a separator, the text a
// record makes of them, and the label parameters the composer hands the caller.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

#pragma pack(push, 1)
// One item of a label: a fixed text (ANSI), the column whose value follows it, and the separator after.
struct TSelDbCollItem {
    TShortString<79> Text;
    TShortString<31> Pol;
    int32_t Oddel = 0; // SelDbOddel index
};
#pragma pack(pop)
static_assert(sizeof(TSelDbCollItem) == 116 && offsetof(TSelDbCollItem, Pol) == 80 &&
              offsetof(TSelDbCollItem, Oddel) == 112);

// The label parameters: the text feature, the separator of the values, the frame word (bits 0-3 the
// frame kind, 4-6 the underline, 7 opaque), the offsets in millimetres and the rotation in radians.
struct TSelDbCollPar {
    uint16_t IDF = 0;
    char PolSep = 0;
    uint8_t TypRam = 0;
    double VerPos = 0;
    double HorPos = 0;
    double Rotace = 0;
};

// Separators by index: blank, ";", ",", ".", ":", "/", "-", "_", carriage return, none.
constexpr int32_t SelDbOddelNic = 9;
// The names the separator menu shows.
const char* SelDbOddelName(int32_t index);
// The separator's characters; empty for none or an unknown index.
std::string_view SelDbOddelChar(int32_t index);

// An item table of TSelDbCollItem records.
std::unique_ptr<TMemRec> NewSelDbCollItems();

// The text of the items for one record: each item's text, the value of its column (when it names one,
// through value: UTF-8 by column name), then its separator. UTF-8.
std::string SestavText(TMemRec& items, const std::function<std::string(const std::string& column)>& value);

// A rotation typed in gon: radians when it lies strictly between -400 and 400 gon, else 0.
double RotaceZGon(double gon);

// The frame word of the frame kind, the underline kind and the opaque switch.
uint8_t SelDbTypRam(int32_t frame, int32_t underline, bool opaque);

} // namespace tarvo
