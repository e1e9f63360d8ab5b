/*
 * Holds the one vector-font library in the display context and gives callers a usable result
 * without it: a frame collapsed to the text's point, or a font list that is never empty.
 */
#include "display/GdsResFont.h"
#include "display/DgContext.h"
#include "platform/Format.h"

#include <exception>

namespace tarvo {

TGdsResFont* GdsFontLib() {
    return Disp().FontLib.get();
}

void SetGdsFontLib(std::unique_ptr<TGdsResFont> Lib) {
    // Destroys the library bound before, so pointers taken earlier from GdsFontLib must not be
    // kept across this call.
    Disp().FontLib = std::move(Lib);
}

TRectRam TextRamNeboBod(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                        double Rot) {
    if (TGdsResFont* lib = GdsFontLib())
        return lib->GdsTextRamMP(gds, TxPar, P, Tx, Rot);
    TRectRam ram;
    ram.fill(P);
    return ram;
}

std::vector<std::pair<std::string, int32_t>> TextFontNumbers() {
    std::vector<std::pair<std::string, int32_t>> fonts;
    if (TGdsResFont* lib = GdsFontLib()) {
        try {
            // Entries (3, 0) and (7, 16) give only "  3" with 3, padded to width three.
            for (const auto& [number, typ] : lib->FontTypes())
                if (typ == 0)
                    fonts.emplace_back(platform::Format("%3d", {number}), number);
        } catch (const std::exception&) {
            fonts.clear(); // an unreadable library offers font 1
        }
    }
    if (fonts.empty())
        fonts.emplace_back("1", 1);
    return fonts;
}

} // namespace tarvo
