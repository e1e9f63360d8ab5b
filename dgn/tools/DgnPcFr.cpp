/*
 * Models a dialog that describes groups of parcel texts: click handlers keep the boxes and fields
 * consistent, then a test turns them into nine records and an error text. The configuration
 * decides which groups and pairs exist and how strongly the controls influence one another.
 * Handlers that change several controls hold the test back with a counter, so it runs once on the
 * final state. Each completed run stores its result and then calls OnChange.
 */
#include "dgn/tools/DgnPcFr.h"

#include "platform/Format.h"

#include <algorithm>
#include <charconv>

namespace tarvo {

namespace {

// Sets bit n for each number n: {1, 4, 6, 8} gives 2 + 16 + 64 + 256 = 0x152. Bit 0 stays free, as
// groups count from 1.
constexpr uint16_t Bits(std::initializer_list<int32_t> ns) {
    uint16_t b = 0;
    for (int32_t n : ns)
        b = static_cast<uint16_t>(b | 1u << n);
    return b;
}

int32_t Clamped(const std::string& t, int32_t hi) {
    // Only the upper limit is needed, since FieldValue never returns a negative number: with the
    // limit 63, "70" gives 63 and "-5" gives 0.
    return std::min(TDgnPcModel::FieldValue(t), hi);
}

} // namespace

TDgnPcCfg DgnPcFrameCfg() {
    return {Bits({1, 2, 3, 4, 5, 6, 7, 8, 9}),
            Bits({1, 4, 6, 8}),
            Bits({1, 4, 6, 8}),
            true,
            TPcAmbig::Own,
            TPcHandlers::Frame};
}

TDgnPcCfg DgnPcExportCfg() {
    return {Bits({1, 2, 4, 5, 6, 7}), Bits({1, 4, 6}), 0, false, TPcAmbig::Other, TPcHandlers::Frame};
}

TDgnPcCfg DgnPcRadniCfg() {
    return {Bits({1, 2, 4, 5}), Bits({1, 4}), 0, false, TPcAmbig::None, TPcHandlers::RadniMsl};
}

int32_t PcPairOf(int32_t g) {
    for (int32_t first : PcPairs)
        if (g == first || g == first + 1)
            return first;
    return 0;
}

TDgnPcModel::TDgnPcModel(const TDgnPcCfg& Cfg) : FCfg(Cfg) {
    const bool radni = Cfg.Handlers == TPcHandlers::RadniMsl;
    for (int32_t g = 1; g <= 9; ++g) {
        if (!Shown(g))
            continue;
        TPcGroup& c = G[static_cast<size_t>(g)];
        // The first column of a pair is on only through its pair's boxes, except in the town-hall tool.
        c.Box.Enabled = radni || PcPairOf(g) != g;
        // In the frame these start disabled and are opened by the group's box through
        // EnableFields.
        c.LvlEn = c.Col.Enabled = c.Sil.Enabled = c.Sty.Enabled = radni;
    }
    for (int32_t first : PcPairs) {
        Dvo[static_cast<size_t>(first)].Enabled = Cfg.DvoPairs >> first & 1;
        Gra[static_cast<size_t>(first)].Enabled = Cfg.GraPairs >> first & 1;
    }
}

int32_t TDgnPcModel::FieldValue(const std::string& Text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // The whole text must be a number: "12a", " 12", "-3" and a value too large for 32 bits all
    // give 0.
    return ec == std::errc() && end == Text.data() + Text.size() && v >= 0 ? v : 0;
}

void TDgnPcModel::EnableFields(int32_t g, bool on) {
    TPcGroup& c = G[static_cast<size_t>(g)];
    c.LvlEn = c.Col.Enabled = c.Sil.Enabled = c.Sty.Enabled = on;
    // The three symbol fields need both the group and their own attribute box; the level field
    // needs only the group.
    c.ColEn = on && c.Col.Checked;
    c.SilEn = on && c.Sil.Checked;
    c.StyEn = on && c.Sty.Checked;
}

void TDgnPcModel::SetBox(int32_t g, bool checked) {
    G[static_cast<size_t>(g)].Box.Checked = checked;
    if (FCfg.Handlers == TPcHandlers::Frame)
        EnableFields(g, checked);
}

void TDgnPcModel::GroupClick(int32_t g) {
    // Sets the box to the state it already has, for the effect on the fields.
    SetBox(g, G[static_cast<size_t>(g)].Box.Checked);
    RunTest();
}

void TDgnPcModel::AtrClick(int32_t g, int32_t a) {
    TPcGroup& c = G[static_cast<size_t>(g)];
    if (a == 0)
        c.ColEn = c.Col.Checked;
    else if (a == 1)
        c.SilEn = c.Sil.Checked;
    else
        c.StyEn = c.Sty.Checked;
    RunTest();
}

void TDgnPcModel::FieldChanged() {
    RunTest();
}

void TDgnPcModel::DvoClick(int32_t first) {
    {
        // The inner block ends the guard before RunTest; were it still alive there, JeTest would
        // make RunTest return at once.
        TTestGuard guard(*this);
        const size_t f = static_cast<size_t>(first);
        if (FCfg.Handlers == TPcHandlers::Frame) {
            if (Dvo[f].Checked) {
                if (Gra[f].Checked) {
                    // The two boxes of a pair exclude each other. GraEffects must run before the
                    // lines below, because for pair 1/2 it unchecks and disables the first column,
                    // which they then switch on again.
                    Gra[f].Checked = false;
                    GraEffects(first);
                }
                G[f].Box.Enabled = true;
                SetBox(first, true);
                SetBox(first + 1, true);
            } else {
                // Only the first column is switched off; the second keeps its state.
                SetBox(first, false);
                G[f].Box.Enabled = false;
            }
        }
    }
    RunTest();
}

// Column 1 takes part through "Různě zobraz." without its own group box.
void TDgnPcModel::GraEffects(int32_t first) {
    if (!FCfg.Gra12 || first != 1)
        return;
    const bool on = Gra[1].Checked;
    if (on && Dvo[1].Checked)
        Dvo[1].Checked = false;
    // Unchecking the box also closes the fields of column 1, so EnableFields has to follow to
    // reopen them when the box "Různě zobraz." is on.
    SetBox(1, false);
    G[1].Box.Enabled = false;
    SetBox(2, true);
    EnableFields(1, on);
}

void TDgnPcModel::GraClick(int32_t first) {
    if (!FCfg.Gra12 || first != 1)
        return; // the boxes of the other pairs only tell the register codes apart
    {
        TTestGuard guard(*this);
        GraEffects(first);
    }
    RunTest();
}

void TDgnPcModel::RunTest() {
    if (JeTest > 0)
        return;
    FOK = TestParSkup();
    // Called after every test, even when the result has not changed.
    if (OnChange)
        OnChange();
}

int32_t TDgnPcModel::AmbiguousPairs(const TFeatTstRecParcA& Masky, TPcAmbig Rule) {
    if (Rule == TPcAmbig::None)
        return 0;
    // Counts each pair of records once, with i below k, so three records that all clash give 3.
    int32_t n = 0;
    for (size_t i = 0; i < Masky.Rec.size(); ++i)
        for (size_t k = i + 1; k < Masky.Rec.size(); ++k) {
            const TFeatTstRec& ri = Masky.Rec[i];
            const TFeatTstRec& rk = Masky.Rec[k];
            // Records whose Maska() is 0 take no part.
            if (ri.Maska() == 0 || rk.Maska() == 0)
                continue;
            const uint32_t mi = DgnAtrMaska(Rule == TPcAmbig::Own ? ri.Atr : rk.Atr);
            const uint32_t mk = DgnAtrMaska(Rule == TPcAmbig::Own ? rk.Atr : ri.Atr);
            const uint32_t ki = ri.Maska() & mi;
            // A pair is ambiguous when both masked values agree, or when the first record has
            // nothing left under its mask.
            if (ki == 0 || ki == (rk.Maska() & mk))
                ++n;
        }
    return n;
}

bool TDgnPcModel::TestParSkup() {
    // All results are reset first, so nothing remains from an earlier run. The first two errors
    // leave Masky empty; the ambiguity error leaves it filled although the result is false.
    ErrTx.clear();
    Masky = {};
    SetSkup = 0;
    // Group 1 can also count through its "Různě zobraz." box, as its own box is then unchecked.
    for (int32_t g = 1; g <= 9; ++g)
        if (Shown(g) && (G[static_cast<size_t>(g)].Box.Checked || (g == 1 && FCfg.Gra12 && Gra[1].Checked)))
            SetSkup = static_cast<uint16_t>(SetSkup | 1u << g);
    if (SetSkup == 0) {
        ErrTx = PcErrNone;
        return false;
    }
    for (int32_t first : PcPairs)
        if ((FCfg.DvoPairs >> first & 1) && Dvo[static_cast<size_t>(first)].Checked &&
            !(G[static_cast<size_t>(first)].Box.Checked && G[static_cast<size_t>(first + 1)].Box.Checked)) {
            ErrTx = PcErrDvo;
            return false;
        }
    for (int32_t g = 1; g <= 9; ++g) {
        if (!(SetSkup >> g & 1))
            continue;
        const TPcGroup& c = G[static_cast<size_t>(g)];
        TFeatTstRec& r = Masky.Rec[static_cast<size_t>(g - 1)];
        // The level bit is set for every group in use; colour, weight and style add 4, 2 and 1
        // when their boxes are checked.
        r.Atr = 8;
        r.Lvl = static_cast<uint8_t>(Clamped(c.Lvl, 63));
        uint32_t symb = 0;
        if (c.Col.Checked) {
            r.Atr |= 4;
            symb = static_cast<uint32_t>(Clamped(c.Colour, 255)) * 256;
        }
        if (c.Sil.Checked) {
            r.Atr |= 2;
            symb += static_cast<uint32_t>(Clamped(c.Weight, 31)) * 8;
        }
        if (c.Sty.Checked) {
            r.Atr |= 1;
            symb += static_cast<uint32_t>(Clamped(c.Style, 7));
        }
        // Colour 3, weight 2 and style 1 give 3 * 256 + 2 * 8 + 1 = 785. The limits 255, 31 and 7
        // keep the parts from running into each other, and the greatest sum, 65535, just fits 16
        // bits.
        r.Symb = static_cast<uint16_t>(symb);
    }
    if (const int32_t n = AmbiguousPairs(Masky, FCfg.Ambig); n > 0) {
        ErrTx = platform::Format(PcErrAmbig, {n});
        return false;
    }
    return true;
}

} // namespace tarvo
