/*
 * Edits a working copy of a level table by painting grid cells, and reads and writes the text
 * files that go with it. Start must come first, as it takes both the working copy and the original
 * that Obnov returns to. Stisk anchors a drag, and Tah then paints rectangles through Maluj, which
 * alone decides whether a cell is a level and whether its byte changes. The file functions share
 * no state with the painting.
 */
#include "appearance/ColKat.h"

#include "foundation/DStream_TxFile.h"  // TxFile, WriteTextFile
#include "foundation/SIGLIB_CodePage.h" // RecodeHighChars, AnsiToUtf8
#include "platform/Format.h"

#include <algorithm>
#include <charconv>

namespace tarvo {

// The active colour and pattern are not reset, so they carry over from one table to the next.
void TColKatStav::Start(const TKatCol& orig, bool fill) {
    OrigCol = orig;
    WorkKat = orig;
    JeFill = fill;
    Obnovit = false;
    kresli = false;
    zac = kon = -1;
}

bool TColKatStav::Maluj(int32_t cell) {
    if (cell < 0 || cell >= KatVrstvy)
        return false;
    // In the fill kind colour 3 with pattern 5 gives 3 * 16 + 5 = 53; otherwise the byte is the
    // colour alone.
    const uint8_t b = JeFill ? uint8_t(nColor * 16 + nVzor % 16) : nColor;
    uint8_t& at = WorkKat[size_t(KatIndex(cell))];
    if (at == b)
        return false;
    at = b;
    Obnovit = true;
    return true;
}

void TColKatStav::Stisk(int32_t cell) {
    kresli = true;
    zac = kon = cell;
}

bool TColKatStav::Tah(int32_t cell, bool left) {
    if (!kresli && left)
        Stisk(cell);
    // Cells up to the end of the grid are accepted as corners, including the last three that are
    // no level; Maluj refuses those one by one.
    if (!kresli || cell < 0 || cell >= KatBunky)
        return false;
    kon = cell;
    // Rows and columns are ordered separately, so the drag may run in any direction: 12 to 34 and
    // 14 to 32 both cover rows 1 to 3 and columns 2 to 4.
    const int32_t r1 = std::min(zac, kon) / KatSloupce, r2 = std::max(zac, kon) / KatSloupce;
    const int32_t c1 = std::min(zac % KatSloupce, kon % KatSloupce),
                  c2 = std::max(zac % KatSloupce, kon % KatSloupce);
    // Maluj stands left of the || below so that it runs for every cell, also once a change was
    // found. Cells painted by an earlier, larger rectangle stay painted when the drag shrinks.
    bool changed = false;
    for (int32_t r = r1; r <= r2; ++r)
        for (int32_t c = c1; c <= c2; ++c)
            changed = Maluj(r * KatSloupce + c) || changed;
    return changed;
}

void TColKatStav::Obnov() {
    WorkKat = OrigCol;
    Obnovit = false;
}

void TColKatStav::PrepniPozadi(bool wasBlack) {
    ZamenBarvyLvl(WorkKat, 0, 15);
    nColor = wasBlack ? 0 : 15;
}

uint8_t ViditelnaBarva(uint8_t colour, bool black) {
    if (black && colour == 0)
        return 15;
    if (!black && colour == 15)
        return 0;
    return colour;
}

void UlozMapovani(const std::string& fileName, const TMapovani& m) {
    WriteTextFile(fileName, [&](TxFile& out) {
        for (size_t i = 0; i < m.size(); ++i)
            out.Writeln(platform::Format("%d=%d", {int32_t(i), int32_t(m[i])}));
    });
}

namespace {

// A whole number of the text, in lo .. hi.
bool Cislo(std::string_view t, int32_t lo, int32_t hi, int32_t& v) {
    // The whole text must be the number: a leading blank, a plus sign or anything after the digits
    // fails it, as does overflow. v may be overwritten even when the result is false.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && v >= lo && v <= hi;
}

} // namespace

void NactiMapovani(const std::string& fileName, TMapovani& mapping) {
    // Taken only when the whole file was read.
    TMapovani m = mapping;
    const auto in = TxFile::openR(fileName);
    while (!in->eof()) {
        const std::string line = in->ReadlnA();
        const size_t eq = line.find('=');
        int32_t c = 0, v = 0;
        if (eq == std::string::npos || eq + 1 == line.size())
            continue;
        // "3=200" sets entry 3 to 200, while "16=1" and "3=256" are skipped. A repeated colour
        // takes its last valid line, and colours not named keep the caller's value.
        if (Cislo(std::string_view(line).substr(0, eq), 0, 15, c) &&
            Cislo(std::string_view(line).substr(eq + 1), 0, 255, v))
            m[size_t(c)] = uint8_t(v);
    }
    mapping = m;
}

std::vector<std::string> PopisVrstev(const std::string& fileName) {
    std::vector<std::string> lines;
    const auto in = TxFile::openR(fileName);
    while (!in->eof()) {
        const std::string line = in->ReadlnA();
        // Drops only an empty line at the very end of the file. Blank lines in between are kept,
        // so the descriptions after them do not move up.
        if (in->eof() && line.empty())
            break;
        // The inner table is applied first and its result is the input of the outer one. UTF-8
        // comes last, since the tables work on single bytes.
        lines.push_back(AnsiToUtf8(RecodeHighChars(TabKam1250, RecodeHighChars(Tab852Kam, line))));
    }
    return lines;
}

} // namespace tarvo
