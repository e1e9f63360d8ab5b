/*
 * Composes the text of a label from a table of items for one record and packs the label's numeric
 * settings. SestavText walks the items in table order, takes the column values from the caller's
 * function and the separators from the table below, so it needs no database of its own.
 */
#include "cadastre/parcel/SelDbCol.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <array>

namespace tarvo {

namespace {

constexpr std::array<const char*, 10> OdList = {"Mezera", ";", ",", ".",          ":",
                                                "/",      "-", "_", "Nový řádek", "Nic"};
// Index for index the same order as OdList; changing one alone would make the menu name a
// separator other than the one written.
constexpr std::array<std::string_view, 10> OdChars = {" ", ";", ",", ".", ":", "/", "-", "_", "\r", ""};

} // namespace

const char* SelDbOddelName(int32_t index) {
    return index >= 0 && index < int32_t(OdList.size()) ? OdList[size_t(index)] : "";
}

std::string_view SelDbOddelChar(int32_t index) {
    return index >= 0 && index < int32_t(OdChars.size()) ? OdChars[size_t(index)] : std::string_view();
}

std::unique_ptr<TMemRec> NewSelDbCollItems() {
    return std::make_unique<TMemRec>(uint16_t(sizeof(TSelDbCollItem)), 8, 8);
}

std::string SestavText(TMemRec& items, const std::function<std::string(const std::string& column)>& value) {
    std::string text;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const auto& item = *static_cast<const TSelDbCollItem*>(items.GetRecPtr(i));
        text += AnsiToUtf8(item.Text.Str());
        if (const std::string pol = item.Pol.Str(); !pol.empty())
            text += value(AnsiToUtf8(pol));
        text += SelDbOddelChar(item.Oddel);
    }
    return text;
}

double RotaceZGon(double gon) {
    // 100 gon gives a quarter turn, pi/2; 400 gon itself gives 0.
    return gon > -400 && gon < 400 ? gon * RadZGonu : 0;
}

uint8_t SelDbTypRam(int32_t frame, int32_t underline, bool opaque) {
    // The masks keep an oversized value out of its neighbour's bits: frame 2, underline 1, opaque
    // gives 0x02 | 0x10 | 0x80 = 0x92.
    return uint8_t((frame & 0x0F) | (underline & 0x07) << 4 | (opaque ? 0x80 : 0));
}

} // namespace tarvo
