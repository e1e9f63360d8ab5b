// The elements of a work drawing that belong to the export of a geometric plan, marked with their plan-part
// flag: marked automatically by the plan's map kind (drawings under VFK editing by their VFK state), picked
// one by one, cleared, and shown as the drawing's selection. Free of Qt; the window is
// geomplan/qt/LyxCastiGP.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

class TElemObj;
class TGdsPoly;
struct TFeatureRec;

// Whether the cadastral code list names an element kind for the feature (its code in the older product
// line, its kind, and whether the element is cancelled).
using TTestPrvku = std::function<bool(int32_t lyxFea, int32_t typ, bool zruseny)>;
// The program's code list (T_PRV_DOTAZ).
TTestPrvku TestPrvkuCiselniku();
// The selection of every source of the drawing's broker cleared (the drawing's own without a broker).
void ZrusVyberZdroju(TGdsPoly& g);
// That, in one selection change, and the plan's part flags of the drawing's elements cleared.
void ZrusVyberACasti(TGdsPoly& g);

class TLyxCastiGP {
public:
    // typGP the plan's map kind (1 DKM, 2 KM-D, 3 graphic, 4 graphic with DKM, 5 KMD).
    TLyxCastiGP(TGdsPoly& g, int32_t typGP, TTestPrvku test = TestPrvkuCiselniku());

    int32_t TypGP() const { return FTypGP; }
    // The marking by the map kind; in VFK editing by the elements' VFK state.
    void AutoVyber();
    void AutoVyberVfk();
    // The selection made anew from the flags (elements the checks no longer accept lose theirs); true
    // when the views need a redraw.
    bool SynchronizujVyber();
    // A picked element added (mod 1), removed (2) or inverted (3); removed whatever the mode when the code
    // list rejects its feature. Its flag follows its selection; true when it changed.
    bool Vyber(int32_t elInd, int32_t mod);
    // "Zruš výběr": no selection and no flag in the drawing.
    void ZrusVyber();
    // The drawing's selected elements.
    int32_t Pocet() const;

private:
    bool Prvek(const TFeatureRec& f, bool zruseny) const;

    TGdsPoly& G;
    int32_t FTypGP;
    TTestPrvku FTest;
};

} // namespace tarvo
