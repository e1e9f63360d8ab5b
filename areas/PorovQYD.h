// The comparison of the line work of two work drawings of the own format: every straight segment, arc and
// circle of the first drawing's lines without an identical part in the second, found by one sort of all
// parts of both and one pass over it.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType
#include "store/DWorkObj_Rozloz.h"     // TRozlozRec

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TFile_Rec;
class TGdsPoly;
struct TDataLoadPar;

// A longer run of equal parts is cut there and goes on as a group of its own.
constexpr int32_t MaxSkupinaCasti = 4095;

// The full order of the parts: first point, kind, the radius of a circle or the last point of the others,
// geometry code, TopN, the feature unless TopN is 1, the drawing.
CompareType PoradiCasti(const TRozlozRec& a, const TRozlozRec& b);
// A record file of parts sorted in their full order.
void SeradCasti(TFile_Rec& f);
// The match of two parts: first point, kind, and the radius or the last point; an arc's middle, the
// feature and the drawing aside.
bool StejnaCast(const TRozlozRec& a, const TRozlozRec& b);

class TPorovQyd {
public:
    TPorovQyd();
    ~TPorovQyd();
    TPorovQyd(const TPorovQyd&) = delete;
    TPorovQyd& operator=(const TPorovQyd&) = delete;

    // The parts of drawing 1 (number 0) and drawing 2 (number 1) in one temporary record file, sorted.
    // Raises "Porovnavat lze pouze vykresy typu QYD !" unless both files are drawings of the own family,
    // "Porovnavat lze pouze QYD stejneho typu" for two versions of it.
    void Napln(TAbstractRepos& vyk1, const std::string& file1, TAbstractRepos& vyk2,
               const std::string& file2);
    // The parts of drawing 1 that drawing 2 lacks, by element and part index. A part twice in drawing 1
    // is no single part and is not listed.
    void NeniVeDruhem();
    const std::vector<TRozlozRec>& Chybejici() const { return ferr; }
    // " částí čar 1 nenalezené ve 2 " after the count.
    std::string Popis() const;
    // The file of the missing parts: the name with the extension of drawing 1's version.
    std::string SouborDif(const std::string& file) const;
    // The missing parts as lines of a new drawing in SouborDif(file): drawing 1's store without drawing
    // data is written there, opened as a work drawing of drawing 1's version in its broker, gets one line
    // per part (of the source element's level, feature and appearance, its vertices of the part) and is
    // closed again, also when adding fails. A drawing open under the name is refused ("Výkres %s je
    // otevřen") before anything changes; an earlier one's point list and descriptor go.
    void UlozChybejici(TGdsPoly& vyk1, const std::string& file) const;

    int32_t nCast0 = 0, nCast1 = 0;
    TSezTyp ssVkdA = ss_xxx; // drawing 1's version

private:
    std::unique_ptr<TFile_Rec> f1;
    std::vector<TRozlozRec> ferr;
};

// A new work drawing in the file from the source drawing's store without drawing data (its header and data
// records), opened in the source's broker with the load parameters. A drawing open under the name is
// refused ("Výkres %s je otevřen") before anything changes; an earlier one's point list and descriptor go.
std::unique_ptr<TGdsPoly> NovyVykresZeZdroje(TGdsPoly& zdroj, const std::string& file, TSezTyp ss,
                                             TDataLoadPar& dlp);
// The version of the family a drawing's file is of, by its extension (0 none).
int32_t Verze(const std::string& file);
// The drawing's path with the suffix after its name ("_dif" for the proposed name of the saved parts).
std::string JmenoSPriponou(const std::string& file, const std::string& pripona);

} // namespace tarvo
