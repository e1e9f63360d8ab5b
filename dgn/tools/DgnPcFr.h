// The parcel groups of a cadastral DGN drawing: for up to nine groups the attributes (level, colour,
// weight, style) that tell their parcel-number texts apart, the checks that the description is usable
// and the nine test records it gives. One model for the whole family of windows that describe
// parcel texts; each passes its groups, pairs, initial enabling and ambiguity rule.
#pragma once

#include "dgn/source/DgnGds.h" // TFeatTstRecParcA

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// How two groups' records are found ambiguous.
enum class TPcAmbig {
    Own,   // each record masked by its own attribute mask
    Other, // each record masked by the other record's mask
    None,  // not tested
};

// How the controls react: the frame enables a group's fields with its box; the town-hall tool keeps
// level fields and attribute boxes enabled and lets group boxes only start the test.
enum class TPcHandlers { Frame, RadniMsl };

struct TDgnPcCfg {
    uint16_t Groups = 0;   // bit n: group n is shown
    uint16_t DvoPairs = 0; // bit n: the pair whose first column is n has "Dvojí číslování"
    uint16_t GraPairs = 0; // bit n: the pair whose first column is n has "Různě zobraz."
    bool Gra12 = false;    // "Různě zobraz." of pair 1/2 acts on the columns (the frame only)
    TPcAmbig Ambig = TPcAmbig::Own;
    TPcHandlers Handlers = TPcHandlers::Frame;
};

// The frame of the cadastral MSLINK tool: groups 1-9, four pairs, own-mask ambiguity.
TDgnPcCfg DgnPcFrameCfg();
// The parcel-number export: groups 1, 2, 4, 5, 6, 7, pairs 1/2, 4/5, 6/7, the other record's mask.
TDgnPcCfg DgnPcExportCfg();
// The town-hall MSLINK tool: groups 1, 2, 4, 5, pairs 1/2 and 4/5, no ambiguity test.
TDgnPcCfg DgnPcRadniCfg();

struct TPcCtl {
    bool Checked = false;
    bool Enabled = false;
};

// One column: the group box, the three attribute boxes and the four fields (their texts; empty is 0).
struct TPcGroup {
    TPcCtl Box, Col, Sil, Sty;
    bool LvlEn = false, ColEn = false, SilEn = false, StyEn = false;
    std::string Lvl, Colour, Weight, Style;
};

// The first columns of the pairs, and the pair a group belongs to (0 for group 3).
constexpr std::array<int32_t, 4> PcPairs{1, 4, 6, 8};
int32_t PcPairOf(int32_t g);

// The messages of the group test.
inline constexpr const char* PcErrNone = "Povolte minimálně jednu skupinu parcel";
inline constexpr const char* PcErrDvo = "Při dvojím číslování nastavte oba sloupce";
inline constexpr const char* PcErrAmbig = "Identifikace parcelních čísel je nedostatečná (%dx)";

class TDgnPcModel {
public:
    explicit TDgnPcModel(const TDgnPcCfg& Cfg);

    const TDgnPcCfg& Cfg() const { return FCfg; }
    bool Shown(int32_t g) const { return g >= 1 && g <= 9 && (FCfg.Groups >> g & 1); }

    // The controls, indexed by group 1..9; Dvo and Gra by the pair's first column.
    std::array<TPcGroup, 10> G{};
    std::array<TPcCtl, 10> Dvo{}, Gra{};

    // The handlers: each is called after the control's Checked (or text) changed. The attribute a of
    // AtrClick: 0 colour, 1 weight, 2 style.
    void GroupClick(int32_t g);
    void AtrClick(int32_t g, int32_t a);
    void FieldChanged();
    void DvoClick(int32_t first);
    void GraClick(int32_t first);

    // Fills ErrTx, SetSkup and Masky from the controls; true when the description is usable.
    bool TestParSkup();
    // The test once, as the owner runs it on show (OK then holds its result).
    void RunTest();

    std::string ErrTx;
    uint16_t SetSkup = 0; // bit n: group n
    TFeatTstRecParcA Masky;
    bool OK() const { return FOK; }
    std::function<void()> OnChange;

    // The field's value: its digits, 0 when empty or not a number.
    static int32_t FieldValue(const std::string& Text);
    // The ambiguous pairs of the records under a rule.
    static int32_t AmbiguousPairs(const TFeatTstRecParcA& Masky, TPcAmbig Rule);

private:
    // Raised while a handler changes several controls, lowered also when one fails.
    struct TTestGuard {
        explicit TTestGuard(TDgnPcModel& m) : M(m) { ++M.JeTest; }
        ~TTestGuard() { --M.JeTest; }
        TDgnPcModel& M;
    };
    // A group box set by a handler, with the effect its own click has.
    void SetBox(int32_t g, bool checked);
    void EnableFields(int32_t g, bool on);
    void GraEffects(int32_t first);

    TDgnPcCfg FCfg;
    int32_t JeTest = 0;
    bool FOK = false;
};

} // namespace tarvo
