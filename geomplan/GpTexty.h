// The program's catalogues of standard plan texts: the boundary markings the surveyor picks
// ("GpStabHran.txt", kept in the user's data folder and written back when a new one was added) and the texts
// of the decree's paragraphs ("GpVyhl.txt", lines "paragraph|text"). One holder for the program's run.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TGpParagTxt {
    TShortString<19> Par;  // the paragraph as the file writes it (ANSI)
    TShortString<255> Txt; // its text (ANSI)
};
#pragma pack(pop)
static_assert(sizeof(TGpParagTxt) == 276);

class TGpTextyObj {
public:
    // The markings from "GpStabHran.txt" of the user's data folder, else of the program's folder, else the
    // three defaults (to be written at the end); the decree texts from the first "GpVyhl.txt" of the user's
    // data folder, the program's folder and the installation folders (never the current folder), ErrTx
    // telling when there are none.
    TGpTextyObj();
    // Writes the markings to the user's data folder when they changed.
    ~TGpTextyObj();
    TGpTextyObj(const TGpTextyObj&) = delete;
    TGpTextyObj& operator=(const TGpTextyObj&) = delete;

    // A marking not empty and not yet in the list (letter case aside) is appended.
    void DoplnHrStab(const std::string& text);

    bool FHrStabMod = false;
    std::string ErrTx; // UTF-8; empty when the decree texts are there
    std::vector<TGpParagTxt> ParagTxtA;
    std::vector<std::string> HrStabTx; // UTF-8
};

// The program's holder; none before the start-up made it or after the end freed it.
TGpTextyObj* GpTexty();
// The start-up's and the end's (BindGeomPlan, UnbindGeomPlan).
void VytvorGpTexty();
void ZrusGpTexty();

} // namespace tarvo
