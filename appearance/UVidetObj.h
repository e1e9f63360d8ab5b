// The visible feature types of a work drawing: the types its elements use, sorted into fixed groups, and
// the visibility file ".ovk" that keeps the hidden ones by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TEBits;
class TGDSource;
struct TFeatureRec;

// One feature type the drawing uses.
struct TVidetRow {
    uint16_t Skupina = 0; // 1 .. 22
    uint16_t IDF = 0;
    bool Zap = false; // visible
    uint8_t Typ = 0;
    uint16_t TopN = 0;
    std::string Name, Hint; // UTF-8
};

constexpr int32_t VidetSkupiny = 22;
// The group's name, "" outside 1 .. 22.
std::string SkupinaJmeno(int32_t skupina);
// The group of a feature type by its catalogue record.
uint16_t SkupinaFeat(const TFeatureRec& f);

// Every feature type the elements of the store use (feature 0 left out), once, sorted by group and
// number; visible as its bit in bits. A pending edit of the store's element buffer is written first.
std::vector<TVidetRow> VidetRadky(TAbstractRepos& r, const TEBits& bits);
// Clears every bit and sets those of the visible rows.
void VidetBity(const std::vector<TVidetRow>& rows, TEBits& bits);

// "[Not_Visible]" and the names of the hidden rows in their order, in the ANSI code page with CR LF.
void UlozOvk(const std::string& fileName, const std::vector<TVidetRow>& rows);
// Every row visible, then each line neither empty nor starting with "[" hides the first row of that
// name. A file that cannot be opened raises the text file's error and changes nothing; one that fails
// while read raises it with the rows changed so far.
void NactiOvk(const std::string& fileName, std::vector<TVidetRow>& rows);
// The path of a file as a drawing's parameter file keeps it: relative to the drawing's folder.
std::string CestaVDgx(const TGDSource& g, const std::string& file);
// The key OVK of section Start in the drawing's parameter file set to the visibility file (empty for none),
// written straight into that file.
void ZapisOvk(TGDSource& g, const std::string& ovk);

} // namespace tarvo
