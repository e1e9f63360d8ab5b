/*
 * Reads line-based sources and turns manifest lines into font descriptions. ReadSourceLines splits
 * off the first word and hands the rest to a callback; ReadManifest checks the line there and
 * stores it with its number, which later errors can quote. ManifestDrsFont then makes the font
 * without glyphs or symbols that the converters fill.
 */
#include "formats/fontc/Manifest.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <sstream>

namespace tarvo::fontc {

void ReadSourceLines(const std::string& fileName, const TSourceLineProc& Each) {
    std::istringstream in(platform::ReadWholeFile(fileName));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines count too, so that the numbers in messages match the file.
        ++n;
        std::istringstream words(line);
        std::string first;
        if (words >> first && first[0] != '#')
            Each(first, words, n);
    }
}

TDrsFont ManifestDrsFont(const TManifestFont& m) {
    TDrsFont f;
    f.ID = static_cast<uint16_t>(m.Number);
    f.TxID = m.TxID;
    // The name area is converted to Windows-1250 here, while TxID stays UTF-8 until the directory
    // is written.
    f.NameArea = DrsNameArea(m.TxID);
    f.Typ = m.Typ;
    f.CodePg = m.CodePg;
    f.FontVel = m.FontVel;
    return f;
}

std::vector<TManifestFont> ReadManifest(const std::string& fileName) {
    std::vector<TManifestFont> fonts;
    ReadSourceLines(fileName, [&](const std::string& first, std::istringstream& words, int n) {
        TManifestFont f;
        f.Line = n;
        // Read wide and narrowed after the range check, so that 70000 is refused instead of being
        // cut to 4464.
        int64_t typ = 0, cp = 0, vel = 0;
        std::string rest;
        bool ok = false;
        try {
            size_t used = 0;
            f.Number = std::stoi(first, &used);
            // stoi stops at the first character that is no digit, so comparing used with the
            // length refuses "12a".
            ok = used == first.size() && f.Number >= 0 && f.Number <= 255 &&
                 bool(words >> f.TxID >> typ >> cp >> vel >> f.Source) && !(words >> rest) && typ >= 0 &&
                 typ <= 0xFFFF && cp >= 0 && cp <= 0xFFFF && vel > 0 && vel <= 0x7FFF && f.TxID.size() < 64 &&
                 // A NUL would cut the source's path short (to the folder itself).
                 f.TxID.find('\0') == std::string::npos && f.Source.find('\0') == std::string::npos;
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok)
            throw platform::EConvertError(platform::Format("%s:%d: chybný řádek manifestu", {fileName, n}));
        f.Typ = static_cast<uint16_t>(typ);
        f.CodePg = static_cast<uint16_t>(cp);
        f.FontVel = static_cast<uint16_t>(vel);
        fonts.push_back(std::move(f));
    });
    return fonts;
}

} // namespace tarvo::fontc
