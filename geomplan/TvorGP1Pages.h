// The page logic of the plan window: which map kinds a drawing allows, which controls of the start page
// and of the page buttons show, and what a page change recomputes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGpPloMem;
class TUGpDataObj;

class TTvorGP1Pages {
public:
    enum TPage : int32_t { pgStart = 0, pgDotceneKN = 1, pgLvKult = 2, pgDalsi = 3 };
    // What entering a page asks of the window.
    enum class TAkce { Nic, Kandidati, Tabulky, Vykaz };

    // A drawing edited as VFK data takes "DKM", "Grafická s návazností na DKM" and "KMD" (1, 4, 5), any
    // other drawing "KM-D" and "Grafickou" (2, 3).
    static bool KindEnabled(int32_t kind, bool editVfk);
    // The map kind the window opens with: the stored one when the drawing allows it, else 0.
    static int32_t StartKind(int32_t typGP, bool editVfk);

    // The prompt "Zvolte typ mapy " shows exactly while no kind is chosen; the options with "Pokračuj >".
    bool PromptVisible() const { return TypGP == 0; }
    bool OptionsVisible() const { return !PromptVisible(); }
    // The older land register is offered for the graphic kinds only.
    bool PkVisible() const { return TypGP != 1 && TypGP != 5; }
    bool BackVisible() const { return Page > pgStart; }
    bool NextVisible() const { return Page == pgStart ? OptionsVisible() : Page < LastPage; }

    // Moves to the page: a lower page only records it; entering the parcel page from the start page
    // re-runs the candidates, entering the tables always rebuilds them.
    TAkce Prejdi(int32_t page);

    int32_t Page = pgStart;
    int32_t OldPg = pgStart;
    int32_t TypGP = 0;
    // The last page the window has.
    int32_t LastPage = pgDalsi;
};

// A finding of the statement's checks: its text and the index of its row, centroid or part.
struct TGpNalez {
    std::string Text;
    int32_t Index = 0;
};

// The checks of the new state once the new parcels and the parts are built: old parcels that neither end
// nor continue, circled numbers of the drawing left out of it, new parcels without parts or whose area
// differs from their parts', parts without title deed or new parcel. Flag 8 of a part's DstatX is set anew
// for an old parcel without title deed.
std::vector<TGpNalez> KontrolyStavu(TUGpDataObj& d);

// With the areas taken from the drawing: of two adjacent new PK rows of one parcel (scanning from the end)
// the earlier keeps no area of its own, so the parcel counts once.
void NulujDvojicePK(TGpPloMem& t);

} // namespace tarvo
