// The side files that carry a raster's georeference beside it.
#include "raster/RasHdrA.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "transform/DatKlice.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace tarvo {
namespace {

using platform::Format;

std::string CommasToPoints(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// The first Count lines read as numbers by Read; false when the file is missing or a line is no number.
template <typename TRead>
bool ReadNumberLines(const std::string& fileName, double* values, int count, TRead read) {
    // The values read before a bad line stay in the caller's array, which is why the callers read
    // into a local array and set the key only on true.
    const std::string name = platform::FindFileNoCase(fileName);
    if (name.empty())
        return false;
    try {
        std::unique_ptr<TxFile> f = TxFile::openR(name);
        for (int i = 0; i < count; ++i)
            if (!read(f->Readln(), values[i]))
                return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "rohy.jts" and "rohy.Imp" lie beside the image, in any case.
std::unique_ptr<TxFile> OpenFolderFile(const std::string& imageName, const char* name) {
    // Gives null when there is no such file; an exception from opening passes on to the caller's
    // try block.
    const std::string found = platform::FindFileNoCase(platform::ExtractFilePath(imageName) + name);
    return found.empty() ? nullptr : TxFile::openR(found);
}

// "X Y": the first number, a blank, the rest trimmed; a comma reads as a decimal point.
bool ParseCorner(const std::string& line, TDPoint& p) {
    // Commas are replaced before the split, so "1,5 2,5" gives 1.5 and 2.5. After trimming, a line
    // with a single number has no blank left and is refused.
    const std::string s = CommasToPoints(TrimA(line));
    const size_t blank = s.find(' ');
    return blank != std::string::npos && SideFileNumber(std::string_view(s).substr(0, blank), p.X) &&
           SideFileNumber(TrimA(std::string_view(s).substr(blank + 1)), p.Y);
}

} // namespace

bool SideFileNumber(std::string_view s, double& v) {
    // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (s.starts_with('+'))
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use; comparing the end makes "12abc" fail
    // instead of giving 12. Leading blanks fail too, so callers trim where blanks may occur.
    return ec == std::errc() && end == s.data() + s.size();
}

void WriteWorldFile(const std::string& FileName, const T2DTransf& Tr) {
    WriteTextFile(FileName, [&](TxFile& out) {
        for (double v : {Tr.A12, Tr.A11, Tr.A22, Tr.A21, -Tr.A20, -Tr.A10})
            out.Writeln(Format("%g", {v}));
    });
}

bool ReadWorldFileKey(const std::string& FileName, T2DTransf& Tr) {
    double v[6];
    if (!ReadNumberLines(FileName, v, 6, [](const std::string& line, double& x) {
            return SideFileNumber(CommasToPoints(TrimA(line)), x);
        }))
        return false;
    // Undoes the order and signs of WriteWorldFile: the sixth line, negated, is A10 and the first
    // line is A12.
    Tr = {-v[5], v[1], v[0], -v[4], v[3], v[2]};
    return true;
}

void WriteSidWorldFile(const std::string& FileName, int32_t H0, const T2DTransf& Tr) {
    WriteTextFile(FileName, [&](TxFile& out) {
        // The last line moves the origin by H0 rows. With H0 = 100, A10 = 1000 and A12 = -2 it is
        // -1000 + 200 = -800.
        for (double v : {-Tr.A21, -Tr.A22, Tr.A11, Tr.A12, -Tr.A20, -Tr.A10 - H0 * Tr.A12})
            out.Writeln(Format("%30.15f", {v}));
    });
}

bool ReadSidWorldFile(const std::string& FileName, int32_t H0, T2DTransf& Tr) {
    double v[6];
    // Commas are not replaced here, so a line such as "1,5" makes the whole read fail.
    if (!ReadNumberLines(FileName, v, 6,
                         [](const std::string& line, double& x) { return SideFileNumber(TrimA(line), x); }))
        return false;
    // Takes the shift of H0 rows back: -800 on the sixth line with H0 = 100 and A12 = -2 gives 800
    // + 200 = 1000 for A10.
    Tr = {-v[5] - H0 * v[3], v[2], v[3], -v[4], -v[0], -v[1]};
    return true;
}

int32_t ReadCornerFile(const std::string& FileName, int32_t Width, int32_t Height, T2DTransf& Key) {
    TDPoint corners[4];
    bool found = false;
    try {
        std::unique_ptr<TxFile> f = OpenFolderFile(FileName, "rohy.jts");
        if (!f)
            return -1;
        const std::string image = platform::ExtractFileName(FileName);
        bool cut = false;
        // The search goes on after a match, so a later block replaces an earlier one. A block with
        // a line that is no corner ends it, and the corners found before remain in use.
        while (!cut && !f->eof()) {
            if (!platform::SameTextUtf8(TrimA(f->Readln()), image))
                continue;
            TDPoint block[4];
            for (int i = 0; i < 4 && !cut; ++i)
                cut = !ParseCorner(f->Readln(), block[i]);
            if (!cut) {
                // Copied only after all four lines were read, so corners never mixes two blocks.
                std::copy(block, block + 4, corners);
                found = true;
            }
        }
    } catch (const std::exception&) {
        // An unreadable list gives what was read before.
    }
    if (!found)
        return -1;
    const double w = Width, h = Height;
    // The list has to give the corners in this order: upper left, lower left, lower right, upper
    // right. For 100 by 50 pixels these are (0.5, 0.5), (0.5, 49.5), (99.5, 49.5) and (99.5, 0.5).
    const TDPoint pixels[4] = {{0.5, 0.5}, {0.5, h - 0.5}, {w - 0.5, h - 0.5}, {w - 0.5, 0.5}};
    TDPoint res[4];
    TKlicErr err;
    T2DTransf key;
    if (PocitejKlicAfinni(pixels, corners, res, key, err, 4) != 0)
        return 1;
    // Key is set only after a successful fit; on the other returns the caller's key is untouched.
    Key = key;
    return 0;
}

int32_t ReadImpCornerFile(const std::string& FileName, int32_t Width, int32_t Height, T2DTransf& Key) {
    try {
        std::unique_ptr<TxFile> f = OpenFolderFile(FileName, "rohy.Imp");
        if (!f)
            return -1;
        const std::string image = platform::ExtractFileName(FileName);
        while (!f->eof()) {
            const std::string line = f->Readln();
            std::vector<std::string_view> fields;
            // Cuts the line at each comma, keeping empty fields so that the positions hold. The
            // views point into line and are valid only within this pass of the outer loop.
            for (size_t start = 0;;) {
                const size_t comma = line.find(',', start);
                fields.push_back(std::string_view(line).substr(start, comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            // Counted from 0, fields 2 to 5 hold the two corners and field 7 the image name;
            // further fields are ignored.
            if (fields.size() < 8 || !platform::SameTextUtf8(fields[7], image))
                continue;
            TDPoint c1, c2;
            // A bad number in the line of this image ends the search with 1; no later line is
            // tried.
            if (!SideFileNumber(fields[2], c1.X) || !SideFileNumber(fields[3], c1.Y) ||
                !SideFileNumber(fields[4], c2.X) || !SideFileNumber(fields[5], c2.Y))
                return 1;
            // The first corner in the file belongs to the upper right of the image and the second
            // to the lower left. Two points are enough, since a similarity has four unknowns.
            const TDPoint pixels[2] = {{Width - 0.5, -0.5}, {-0.5, Height - 0.5}};
            const TDPoint corners[2] = {c1, c2};
            TDPoint res[2];
            TKlicErr err;
            T2DTransf key;
            if (PocitejKlicPodobny(pixels, corners, res, key, err, 2) != 0)
                return 1;
            Key = key;
            return 0;
        }
    } catch (const std::exception&) {
    }
    return -1;
}

} // namespace tarvo
