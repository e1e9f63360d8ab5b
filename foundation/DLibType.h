// Types shared by the display core, the element store and the tools, and the process-wide state
// that goes with them.
#pragma once

#include "foundation/DLibType_Colors.h"
#include "foundation/DLibType_Records.h"
#include "foundation/DLibType_Styles.h"
#include "platform/Set.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace tarvo {

// What the current construction input offers (the shell enables its pop-up commands from it).
enum TKr_Stat : uint8_t {
    kr_LzeStorno,  // cancel allowed
    kr_MaVrcholy,  // the input has vertices
    kr_LzeZpet,    // taking back the last vertex allowed
    kr_LzeUzavrit, // closing allowed
    kr_Restart,
    Kr_BlokujEdit,  // editing blocked
    kr_LzeUzavrit1, // further closing variants
    kr_LzeUzavrit2,
    kr_LzeUzavrit3,
    kr_NovyBodKlice // a next key point can be given
};
using TKrStat = platform::TSet<TKr_Stat>;

constexpr uint16_t HledTypNoPomCur = 0x2000; // set while the symbol-insertion tool is shown

// Search-mode words: tools set the current word, snapping and object search read its bits.
struct TLibTypeContext {
    uint16_t HledTypZakl = 1; // base word
    uint16_t HledTypAkt = 3;  // current word
    // The work arrays of the drawing calls (AlokujPracPole), 4096 entries at start.
    std::vector<platform::TPoint> PracPoleBody = std::vector<platform::TPoint>(4096);
    std::vector<int32_t> PracPolePocty = std::vector<int32_t>(4096);
};
TLibTypeContext& LibTypeCtx();

// The shared polygon work arrays of one common capacity: device points and one count per polyline.
// They only grow, so addresses taken after the largest request stay valid.
void AlokujPracPole(int32_t N);
platform::TPoint* PracPoleBodu();
int32_t* PracPolePoctu();
int32_t PracPoleKapacita();

// Puts this module's state back to its start-up values (tests): the search-mode words, the work
// arrays, the style and hatch registries and the colour tables.
void ResetDLibType();

} // namespace tarvo
