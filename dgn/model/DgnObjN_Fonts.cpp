/*
 * Reads a packed font table into memory and measures texts with it. Both constructors go through
 * Load, which leaves the object without fonts when the table cannot be read; the queries then
 * answer with an empty list, 0 or a factor of 1. TxWidth remembers the last font asked for and its
 * record, so a run of texts in one font searches the table once, and the call therefore changes
 * the object.
 */
#include "dgn/model/DgnObjN_Fonts.h"

#include "foundation/DSysUtil_Files.h" // FindInstallFile
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

TDgnFonty::TDgnFonty() {
    Load(FindInstallFile("DGN_FONT.REG"));
}

TDgnFonty::TDgnFonty(const std::string& RegFile) {
    Load(RegFile);
}

void TDgnFonty::Load(const std::string& RegFile) {
    std::string b;
    int err = 0;
    if (RegFile.empty() || platform::ReadFileInto(RegFile, b, err) != platform::TReadFail::None ||
        b.size() < sizeof freg)
        return;
    std::memcpy(&freg, b.data(), sizeof freg);
    // The header lists 20 font numbers; records beyond what the file holds whole are not read.
    const size_t n = std::min<size_t>({freg.nf, freg.fid.size(), (b.size() - sizeof freg) / sizeof(TDgnFontPop)});
    // Stored back so that nf, fid and fdsc agree: the loops of the other methods index both arrays
    // by it.
    freg.nf = static_cast<uint16_t>(n);
    fdsc.resize(n);
    if (n)
        std::memcpy(fdsc.data(), b.data() + sizeof freg, n * sizeof(TDgnFontPop));
}

void TDgnFonty::ListFont(std::vector<std::string>& lst) const {
    for (int32_t i = 0; i < freg.nf; ++i)
        lst.push_back(std::to_string(freg.fid[static_cast<size_t>(i)]));
}

uint8_t TDgnFonty::GetFontNum(int32_t index) const {
    return index >= 1 && index <= freg.nf ? static_cast<uint8_t>(freg.fid[static_cast<size_t>(index - 1)]) : 0;
}

double TDgnFonty::TxWidth(int32_t fn, std::string_view Atx, double Vel, double& Koef) {
    if (fn != aFn) {
        aFn = fn;
        // An unlisted font is measured with the first record; of equal numbers the last one wins.
        ifn = freg.nf > 0 ? 1 : 0;
        for (int32_t i = 0; i < freg.nf; ++i)
            if (freg.fid[static_cast<size_t>(i)] == fn)
                ifn = i + 1;
        aKoef = ifn > 0 ? fdsc[static_cast<size_t>(ifn - 1)].koef : 1;
    }
    const std::string a = Utf8ToAnsi(Atx);
    if (ifn <= 0) {
        Koef = 1;
        return Vel * static_cast<double>(a.size());
    }
    const TDgnFontPop& f = fdsc[static_cast<size_t>(ifn - 1)];
    Koef = f.koef;
    double w = Vel * f.koef;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto c = static_cast<uint8_t>(a[i]);
        // Other characters repeat the width of the one before, and a closing blank counts two
        // thirds of it. With koef 1 and 6000 for A, "A A" sums to 18000 and "A " to 10000, so at
        // height 10 they are 18 and 10 wide.
        if (c >= 33 && c <= 126) {
            w = f.koef * f.znsz[c - 32];
            sum += w;
        } else if (c == ' ' && i + 1 == a.size()) {
            sum += w * 2 / 3;
        } else {
            sum += w;
        }
    }
    return Vel * sum / 10000;
}

} // namespace tarvo
