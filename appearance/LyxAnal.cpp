/*
 * Sorts the elements of a store into groups of equal kind and appearance, changes the elements of
 * one group, and writes the groups out as two text lists. Analyzuj builds the sorted groups and an
 * element index in which each group is one run; AnalRows turns them into rows that carry the run's
 * start and length. The functions that change a group's properties hand a callback to ZmenSkupinu,
 * which walks that run over the store's cursor. The analysis itself is not updated by a change, so
 * regrouping needs a new Analyzuj.
 */
#include "appearance/LyxAnal.h"

#include "foundation/DSysUtil_DateTime.h" // FormatDateTime
#include "foundation/SIGLIB.h"            // EqualLPoint, EqualLRect
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"               // WriteFileAtomic
#include "platform/Format.h"
#include "platform/Path.h" // ChangeFileExt
#include "store/DWorkObj.h"
#include "store/DWorkObj_Progress.h" // TStoreProgress
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace tarvo {

namespace {

constexpr uint16_t AnalMarks = 0x28;       // 0x08 "gp", 0x20 "or"
constexpr uint16_t EFlagNoOutline = 0x4000; // a fill drawn without its outline

// The size mode: 1 every element, 2 those above the limit, 3 those below it.
bool MeniVelikost(const TZmenaParam& p, double h) {
    // The margin makes a height that differs from the limit by rounding alone count as equal: with
    // a limit of 2.5, a height of 2.5000004 is changed in neither mode 2 nor mode 3. Any other
    // mode changes no size.
    return p.TypZtx == 1 || (p.TypZtx == 2 && h > p.tstZtx + 1e-6) || (p.TypZtx == 3 && h < p.tstZtx - 1e-6);
}

// Whether the colour changes; the row shows the new colour at once.
bool NovaBarva(TAnalRow& row, const TZmenaParam& p) {
    // The answer has to be taken once, before the run, and kept: after this call the row already
    // holds the new colour, and a second call would return false.
    const bool colour = p.JeBarva && p.NewDh.PenC != row.Col;
    if (colour)
        row.Col = p.NewDh.PenC;
    return colour;
}

// The fields of the group order, up to the kind-dependent ones.
auto Key(const TAnalFeatRecA& r) {
    const TLyxFeatId& f = r.FeaID;
    return std::tuple(r.FlagA, r.IDF, f.Typ, f.Lvl, f.fn, f.Znb, f.dh.PenC, f.dh.PenS, f.dh.PenW);
}

bool Less(const TAnalFeatRecA& a, const TAnalFeatRecA& b) {
    return CompFeatID(a, b) < 0;
}

// The name of a row's feature: the part before "^".
std::string FeatureName(const std::string& jmeno) {
    // "ABC^2" gives "ABC"; without "^" the find returns npos and the whole name is taken.
    return jmeno.substr(0, jmeno.find('^'));
}

// The row's appearance is not its feature's.
bool Differs(const TFeatureRec& f, const TAnalRow& row) {
    return f.dh.PenC != row.Col || f.dh.PenS != row.Styl || f.dh.PenW != row.Tloustka;
}

std::string Head(const std::string& drawing, const std::string& when) {
    return "#" + drawing + "\r\n#" + when + "\r\n";
}

} // namespace

// Both the order and the equality of groups. The fields compared last depend on the kind: fill
// colour and style for fills, the version for centroids. Typ is part of Key, so once the keys are
// equal both records are of the same kind and testing a's is enough. Two lines that differ just in
// their fill fields therefore share a group.
int CompFeatID(const TAnalFeatRecA& a, const TAnalFeatRecA& b) {
    if (const int c = Cmp(Key(a), Key(b)))
        return c;
    if (a.FeaID.Typ == Fea_Fill)
        if (const int c = Cmp(std::tuple(a.FeaID.dh.BruC, a.FeaID.dh.BruS), std::tuple(b.FeaID.dh.BruC, b.FeaID.dh.BruS)))
            return c;
    return a.FeaID.Typ == Fea_Centr ? Cmp(a.PrVerze, b.PrVerze) : 0;
}

// Gives the zero-based position in DFM, or -1 when no group equals the record. The binary search
// relies on DFM being sorted by CompFeatID, which Add keeps up.
int32_t TAnalQyd::Find(const TAnalFeatRecA& rec) const {
    const auto it = std::lower_bound(DFM.begin(), DFM.end(), rec, Less);
    return it != DFM.end() && CompFeatID(*it, rec) == 0 ? int32_t(it - DFM.begin()) : -1;
}

// The first record of a group stays and lends the group its name, project and caption; later equal
// ones are dropped. An insertion shifts the groups behind it, so positions from Find hold only
// until the next Add.
void TAnalQyd::Add(const TAnalFeatRecA& rec) {
    const auto it = std::lower_bound(DFM.begin(), DFM.end(), rec, Less);
    if (it == DFM.end() || CompFeatID(*it, rec) != 0)
        DFM.insert(it, rec);
}

// Fills the record that places an element in its group. Both passes of Analyzuj must build it the
// same way, or the second would not find the groups made by the first.
void NaplnAnalRec(TAbstractRepos& r, TElemObj& el, TAnalFeatRecA& rec) {
    el.GetFeatRec0(rec);
    // Other bits of EFlag are masked off so that they do not split a group.
    rec.FlagA = el.eh().EFlag & AnalMarks;
    rec.PrVerze = el.CentrVerze();
    // The version goes into the name as a suffix, such as "^2", which FeatureName cuts off again
    // before a lookup in the catalogue.
    if (rec.PrVerze > 0)
        rec.Name.Assign(rec.Name.Str() + platform::Format("^%d", {rec.PrVerze}));
    TMenuFastFnRec entry;
    rec.ProjID = r.FindInProjekt(rec, &entry);
    // Without an entry the element's own version keeps the centroids of a version apart.
    if (rec.ProjID >= 0) {
        rec.PrVerze = entry.Verze_C;
        rec.ProjCapt = entry.Caption;
    }
}

TQydAnalysis Analyzuj(TAbstractRepos& r) {
    TQydAnalysis a;
    TAnalFeatRecA rec;
    // The first pass only collects the groups. Elements can be counted and indexed by group
    // position only when no further insertion can move a group, hence the second pass.
    r.ForEach_([&](TAbstractRepos& s, TRepStatRec& c) {
        NaplnAnalRec(s, *c.ActObj, rec);
        if (rec.FeaID.Typ != Fea_None)
            a.Groups.Add(rec);
    });
    if (a.Groups.DFM.empty())
        return a;
    a.Counts.assign(a.Groups.DFM.size(), 0);
    r.ForEach_([&](TAbstractRepos& s, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        NaplnAnalRec(s, el, rec);
        if (rec.FeaID.Typ == Fea_None)
            return;
        const int32_t g = a.Groups.Find(rec);
        if (g < 0)
            return;
        ++a.Counts[size_t(g)];
        a.Index.push_back({uint16_t(g), uint8_t(rec.FlagA), uint8_t(el.ElSelected() ? 1 : 0), el.ElInd, -1});
    });
    // Brings each group's elements together in one run, which Start and Counts then describe;
    // within the run they are ordered by Sta and then by IndEl.
    std::sort(a.Index.begin(), a.Index.end(), [](const TIndexTypEl& x, const TIndexTypEl& y) {
        return std::tuple(x.IndDfm, x.Sta, x.IndEl) < std::tuple(y.IndDfm, y.Sta, y.IndEl);
    });
    a.Start.assign(a.Groups.DFM.size(), 0);
    // Runs backwards so that the last write to a group's Start is its lowest position. Positions
    // count from 1: for the groups 0, 0, 1 the writes are 3 for group 1, then 2 and 1 for group 0,
    // which leaves Start as 1 and 3.
    for (size_t i = a.Index.size(); i-- > 0;) {
        a.Index[i].imem = int32_t(i + 1);
        a.Start[a.Index[i].IndDfm] = int32_t(i + 1);
    }
    return a;
}

std::vector<TAnalRow> AnalRows(const TQydAnalysis& a, bool catalogue) {
    std::vector<TAnalRow> rows;
    for (size_t i = 0; i < a.Groups.DFM.size(); ++i) {
        const TAnalFeatRecA& g = a.Groups.DFM[i];
        TAnalRow row;
        row.N = int32_t(i + 1);
        row.Typ = g.FeaID.Typ;
        row.Lvl = g.FeaID.Lvl;
        row.IDF = g.IDF;
        row.Col = g.FeaID.dh.PenC;
        row.Tloustka = g.FeaID.dh.PenW;
        row.Styl = g.FeaID.dh.PenS;
        row.Pocet = a.Counts[i];
        row.Start = a.Start[i];
        row.ProjID = g.ProjID;
        row.Projekt = AnsiToUtf8(g.ProjCapt.Str());
        // The text is set for exactly one mark; a group with both marks, 0x28, gets an empty text
        // like a group with none.
        row.Flag = g.FlagA == 0x08 ? "gp" : g.FlagA == 0x20 ? "or" : "";
        // Without a catalogue or an IDF the name stays empty, and RowFeature takes an empty name
        // as a row without a feature.
        if (g.IDF != 0 && catalogue)
            row.Jmeno = AnsiToUtf8(g.Name.Str());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs zmen over the elements of the row and returns how many it saved. The callback returns true
// to have the element saved here, and sets kept when its change leaves the geometry as it was;
// kept starts as false for each element. With jenSel, elements that are not selected never reach
// the callback.
int32_t ZmenSkupinu(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, bool jenSel, const char* caption,
                    const TZmenaElementu& zmen) {
    if (r.wSt.ActObj)
        r.wSt.ActObj->Post();
    const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
    // The store's "geometry kept" bit is set per element; as before afterwards, also on failure.
    struct TKeptBit {
        uint16_t& Stat;
        const uint16_t Was;
        // Puts back this one bit and leaves the rest of the status word as it is at that moment.
        ~TKeptBit() { Stat = uint16_t((Stat & ~rsNoLimCmp) | Was); }
    } keptBit{r.FStat, uint16_t(r.FStat & rsNoLimCmp)};
    const TStoreProgress run(true, caption, row.Pocet);
    int32_t written = 0;
    for (int32_t k = 0; k < row.Pocet; ++k) {
        // Start counts from 1: a row with Start 4 and Pocet 3 covers the index entries 3, 4 and 5.
        const size_t at = size_t(row.Start - 1 + k);
        if (at < a.Index.size() && r.GotoObj_(r.wSt, a.Index[at].IndEl)) {
            TElemObj& el = *r.wSt.ActObj;
            // A copy taken before the callback runs, because the callback may recompute the
            // element's limits.
            const TLRect box = el.eh().LimL;
            bool kept = false;
            if ((!jenSel || el.ElSelected()) && zmen(el, kept)) {
                // Kept geometry is rewritten without a look at the element's place; a box that moved all the
                // same (a new font, a label put on its centroid) has its place brought up to date.
                kept = kept && EqualLRect(box, el.eh().LimL);
                // Set or cleared for each saved element, since the bit may still stand from the
                // one before.
                r.FStat = kept ? uint16_t(r.FStat | rsNoLimCmp) : uint16_t(r.FStat & ~rsNoLimCmp);
                r.SaveElement(el, true);
                ++written;
            }
        }
        run.Step();
    }
    return written;
}

int32_t ZmenCary(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    // The new values are compared with the row, not with each element: the group key contains
    // colour, style and weight, so its elements had the same ones when analysed. The row is
    // brought up to date only after the run.
    const bool colour = p.NewDh.PenC != row.Col, weight = p.NewDh.PenW != row.Tloustka,
               style = p.NewDh.PenS != row.Styl;
    const int32_t n = ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností čar", [&](TElemObj& el, bool&) {
        if (colour)
            el.SetColEl(p.NewDh.PenC);
        // The header too, so that the analysis shows the line's new style and weight.
        if (style)
            el.dh().PenS = p.NewDh.PenS;
        if (weight)
            el.dh().PenW = p.NewDh.PenW;
        if (style || weight) {
            el.ElStat |= esAll;
            // Type and weight are also held per vertex, so the header alone would leave the edges
            // as they were.
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                if (style)
                    el.SetTypCary(i, uint8_t(p.NewDh.PenS));
                if (weight)
                    el.SetSilaCary(i, p.NewDh.PenW);
            }
        }
        // The three flags are fixed before the run, so either every element visited is saved or
        // none is.
        return colour || style || weight;
    });
    if (colour)
        row.Col = p.NewDh.PenC;
    if (weight)
        row.Tloustka = p.NewDh.PenW;
    if (style)
        row.Styl = p.NewDh.PenS;
    return n;
}

int32_t ZmenZnacky(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    const bool colour = p.JeBarva && p.NewDh.PenC != row.Col, weight = p.JeSila && p.NewDh.PenW != row.Tloustka;
    const int32_t n = ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností značek", [&](TElemObj& el, bool&) {
        const uint8_t code = TypeCode(el.TypEl());
        // A group can hold elements of other type codes; they are left untouched and not counted.
        if (code != 113 && code != 120) // only symbols take a symbol's size
            return false;
        bool changed = false;
        const double h = el.Height();
        // Sizes are stored in steps of 0.02: a size equal to the limit is neither above nor below it.
        if (MeniVelikost(p, h)) {
            el.SetSymbVel(p.VysZtx);
            changed = true;
        }
        if (colour) {
            el.SetColEl(p.NewDh.PenC);
            changed = true;
        }
        if (weight) {
            el.dh().PenW = p.NewDh.PenW;
            el.ElStat |= esAll;
            changed = true;
        }
        // The rotation is not compared with the old one, so with JeRotace each symbol visited is
        // rewritten.
        if (p.JeRotace) {
            el.SetRotat(p.NovaRotace);
            changed = true;
        }
        if (changed) // a new size or rotation moves the symbol's box
            el.ComputeLimits();
        return changed;
    });
    if (colour)
        row.Col = p.NewDh.PenC;
    if (weight)
        row.Tloustka = p.NewDh.PenW;
    return n;
}

// Changes fill and outline. The return value of ZmenSkupinu is not used, because it counts only
// the elements saved there: with three fills written by ChangeDHdr and one where just the outline
// was switched, it gives 1, while rewritten gives 4.
int32_t ZmenVyplne(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TZmenaParam& p) {
    int32_t rewritten = 0;
    ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností čar", [&](TElemObj& el, bool&) {
        const uint16_t before = el.eh().EFlag;
        if (p.ObvodFill == 1)
            el.eh().EFlag &= uint16_t(~EFlagNoOutline);
        else if (p.ObvodFill == 2)
            el.eh().EFlag |= EFlagNoOutline;
        const bool flag = el.eh().EFlag != before;
        if (flag)
            el.ElStat |= esHead;
        // The header writes the fill itself; a switched outline alone is written here.
        const bool written = el.ChangeDHdr(p.NewDh);
        rewritten += written || flag;
        // True only for a switched outline that ChangeDHdr has not already written, so that no
        // element is saved twice.
        return flag && !written;
    });
    return rewritten;
}

namespace {

// A switch sets its bit with 1 and clears it with 2.
uint16_t Prepni(uint16_t f, int32_t v, uint16_t bit) {
    // Any other value leaves the bits alone: 0x0C with bit 8 becomes 0x04 for 2 and stays 0x0C for
    // 0.
    return v == 1 ? uint16_t(f | bit) : v == 2 ? uint16_t(f & ~bit) : f;
}

// What labels, texts and centroids share: the font, the size by its mode (their geometry then not kept) and the
// colour.
bool ZmenPopis(TElemObj& el, const TZmenaParam& p, bool colour, bool& kept) {
    bool changed = false;
    // -1 keeps the font; any other number counts as a change even if the element already has that
    // font.
    if (p.NewFn != -1) {
        el.SetElFont(uint8_t(p.NewFn));
        changed = true;
    }
    const double h = el.Height();
    if (MeniVelikost(p, h)) {
        el.SetHeight(p.VysZtx);
        el.SetWidth(p.SirZtx);
        el.ComputeLimits();
        changed = true;
        // ZmenTexty and ZmenCentroidy set kept to true before calling, so a new size has to take
        // that back.
        kept = false;
    }
    if (colour) {
        el.SetColEl(p.NewDh.PenC);
        changed = true;
    }
    return changed;
}

} // namespace

int32_t ZmenPcb(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    const bool colour = NovaBarva(row, p);
    return ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností PČB", [&](TElemObj& el, bool& kept) {
        bool changed = ZmenPopis(el, p, colour, kept);
        uint16_t f = el.LabelFlag();
        const uint16_t before = f;
        f = Prepni(Prepni(Prepni(Prepni(f, p.Nepruhledne, 8), p.Podtrzeno, 16), p.Zrusene, 4), p.JenPoloha, 32);
        // The lowest two bits hold the choice less one. With flags 0x09, underline switched on
        // gives 0x19, and choice 3 then gives 0x1A; choices outside 1 to 3 leave the two bits
        // alone.
        if (p.xTypCentr >= 1 && p.xTypCentr <= 3)
            f = uint16_t((f & ~3) | (p.xTypCentr - 1));
        if (f != before) {
            el.SetLabelFlag(f);
            changed = true;
        }
        return changed;
    });
}

int32_t ZmenPvb(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p,
                const std::function<bool(const TCisloBoduKM&, TDPoint&)>& bod) {
    const bool colour = NovaBarva(row, p);
    return ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností PVB", [&](TElemObj& el, bool& kept) {
        bool changed = ZmenPopis(el, p, colour, kept);
        const uint16_t before = el.LabelFlag();
        uint16_t f = Prepni(before, p.Nepruhledne, 512);
        if (p.xTypCentr == 1)
            f = uint16_t(f & ~256);
        else if (p.xTypCentr == 2)
            f = uint16_t(f | 256);
        if (f != before) {
            el.SetLabelFlag(f);
            changed = true;
        }
        // "Pozice tečky=poloha bodu": on its point from the coordinate list, centred.
        TDPoint at;
        // The label is moved only when a lookup was passed in and it finds the point. Otherwise
        // the label stays where it is, though bit 256 has been cleared above.
        if (p.xTypCentr == 1 && bod && bod(el.ToPvbCb(), at)) {
            el.SetXYD(at);
            el.SetElTxCentr(80);
            el.ComputeLimits();
            changed = true;
        }
        return changed;
    });
}

namespace {

// The point of a text's frame that a justification stands for: the frame runs from the bottom-left corner up,
// across the top and back along the bottom; 9 is its centre.
int32_t BodRamu(int32_t cen) {
    switch (cen) {
    case 64: return 1;
    case 128: return 2;
    case 144: return 3;
    case 160: return 4;
    case 96: return 5;
    case 32: return 6;
    case 16: return 7;
    case 80: return 9;
    default: return 0;
    }
}

} // namespace

int32_t ZmenTexty(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    const bool colour = NovaBarva(row, p);
    return ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností textů", [&](TElemObj& el, bool& kept) {
        // Geometry counts as kept until a new size, a new insertion point, a shift or a rotation
        // says otherwise.
        kept = true;
        bool changed = ZmenPopis(el, p, colour, kept);
        // With CentraceNemenPolohu the text stays in place: its insertion point moves to the frame
        // point of the new justification. The frame has to be taken before SetElTxCentr, while the
        // old justification still applies. Without the switch only the justification changes, and
        // the text shifts about its unchanged point. -1 leaves the justification alone.
        if (p.SjednotitCentraci != -1 && p.SjednotitCentraci != el.ElTxCentr()) {
            TRectRam ram;
            // A text whose frame cannot be worked out keeps its justification rather than jump.
            const bool ramec = p.CentraceNemenPolohu && el.TextFrame(ram, el.ElTxt());
            if (ramec) {
                el.SetXYD(ram[size_t(BodRamu(p.SjednotitCentraci))]);
                kept = false;
            }
            if (ramec || !p.CentraceNemenPolohu) {
                el.SetElTxCentr(uint8_t(p.SjednotitCentraci));
                changed = true;
            }
        }
        uint8_t ram = el.ElTxRam();
        const uint8_t before = ram;
        // Bit 0x80 is the opaque switch, the low four bits the frame, and bits 4 to 6 the
        // underline, the last two stored less one. From 0x80, Oramovano 3 gives 0x82 and Podtrzeno
        // 2 then gives 0x92.
        ram = uint8_t(Prepni(ram, p.Nepruhledne, 0x80));
        if (p.Oramovano > 0)
            ram = uint8_t((ram & ~0x0F) | ((p.Oramovano - 1) & 0x0F));
        if (p.Podtrzeno > 0)
            ram = uint8_t((ram & ~0x70) | (((p.Podtrzeno - 1) & 7) << 4));
        // A frame or underline asked for rewrites the text even when its byte stays.
        if (ram != before || p.Oramovano > 0 || p.Podtrzeno > 0) {
            el.SetElTxRam(ram);
            changed = true;
        }
        // The shift is relative and starts from the point as the justification step left it;
        // running the change again moves the text again. The horizontal part goes to Y and the
        // vertical part to X.
        if (p.JeHorPos || p.JeVertPos) {
            TDPoint at = el.XYD();
            if (p.JeHorPos)
                at.Y += p.HorPos;
            if (p.JeVertPos)
                at.X += p.VertPos;
            el.SetXYD(at);
            changed = true;
            kept = false;
        }
        if (p.JeRotace) {
            el.SetRotat(p.NovaRotace);
            changed = true;
            kept = false;
        }
        // Done once after all steps, so that ZmenSkupinu compares the old box with the final one.
        if (changed)
            el.ComputeLimits();
        return changed;
    });
}

namespace {

// The centroid flags by the switch: 1 sets, 2 clears the mask.
void PrepniCFlag(TElemObj& el, int32_t sw, uint32_t mask) {
    if (sw == 1)
        el.SetPC_CFlag(mask);
    else if (sw == 2)
        el.NulPC_CFlag(mask);
}

constexpr uint32_t cfNeprusvitny = 8, cfSipka = 32, cfNovy = 64, cfZruseny = 128, cfZavorky = 256, cfSk12 = 4096;

} // namespace

int32_t ZmenCentroidy(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    const bool colour = NovaBarva(row, p);
    const bool sk = r.TypParCis() == 1;
    // Parcels whose symbols are to be deleted, gathered during the walk.
    std::vector<int64_t> zrusitZnak;
    const int32_t n = ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností textů", [&](TElemObj& el, bool& kept) {
        kept = true;
        bool changed = ZmenPopis(el, p, colour, kept);
        // Read before the flag switches, so that the comparison further down notices what
        // PrepniCFlag changed, as that function reports nothing.
        const uint32_t before = el.GetPCFlag();
        const bool vfk = el.ElZVFK();
        const int64_t parId = el.GetFPar_ID();
        // An element with ElZVFK and a parcel ID keeps its new and cancelled flags here; the
        // choice does nothing for it.
        if (p.xTypCentr == 1 && !(vfk && parId != 0)) {
            el.NulPC_CFlag(cfNovy | cfZruseny);
            changed = true;
            kept = false;
        } else if (p.xTypCentr == 2) {
            // The opposite flag is cleared before the chosen one is set, so choices 2 and 3 never
            // leave new and cancelled standing together.
            el.NulPC_CFlag(cfZruseny);
            el.SetPC_CFlag(el.GetParcSkup() == 1 && sk ? cfNovy | cfSk12 : cfNovy);
            changed = true;
            kept = false;
        } else if (p.xTypCentr == 3) {
            el.NulPC_CFlag(cfNovy);
            el.SetPC_CFlag(cfZruseny);
            changed = true;
            kept = false;
            if (vfk && parId != 0)
                zrusitZnak.push_back(parId);
        }
        PrepniCFlag(el, p.Nepruhledne, cfNeprusvitny);
        // Comes after the choice of state, so TypSk12 has the last word: 2 also clears a cfSk12
        // that choice 2 has just set.
        PrepniCFlag(el, p.TypSk12, cfSk12);
        PrepniCFlag(el, p.TypZavorek, cfZavorky);
        // "Se šipkou": a label with an arrow, "Vždy ": any label off its centroid, put on the centroid.
        if ((p.TypZrusitSipky == 1 && (el.GetPCFlag() & cfSipka)) ||
            (p.TypZrusitSipky == 2 && !EqualLPoint(el.XYTL(), el.XYL()))) {
            // The arrow flag and the label position are reset together; a label back on its
            // centroid needs no arrow.
            el.NulPC_CFlag(cfSipka);
            el.SetXYTL(el.XYL());
            changed = true;
        }
        changed = changed || el.GetPCFlag() != before;
        if (changed)
            el.ComputeLimits();
        return changed;
    });
    // The symbols are looked up over the walk's cursor, so only after the run.
    for (const int64_t parId : zrusitZnak)
        r.DeleteZnKult(parId);
    return n;
}

namespace {

constexpr uint32_t ZnZavorky = 0x00290028; // "(" before the value, ")" after it
constexpr uint16_t kfNepruhledne = 0x40;
constexpr uint16_t kfxJenXY = 0x01;
constexpr uint16_t MulChybny = 65500; // a size that does not fit its field

// A size in steps of 0.02 as the dimension body keeps it.
uint16_t Mul50(double v) {
    // 2.5 gives 125. A negative size, one that is not finite, or one above 1310.7, such as 1311
    // with its 65550 steps, gives MulChybny instead of wrapping round in 16 bits.
    const double m = std::round(v * 50);
    return std::isfinite(m) && m >= 0 && m <= 65535 ? uint16_t(m) : MulChybny;
}

} // namespace

int32_t ZmenOmerne(TAbstractRepos& r, const TQydAnalysis& a, TAnalRow& row, const TZmenaParam& p) {
    const bool colour = NovaBarva(row, p);
    return ZmenSkupinu(r, a, row, p.JenSelObj, "Změna vlastností textů", [&](TElemObj& el, bool& kept) {
        kept = true;
        // The steps work on a copy of the header, which goes back to the element in one piece at
        // the end and only if something changed.
        TDimElemHdr h = el.DimHdr();
        bool changed = false;
        if (p.NewFn != -1) {
            h.fnt = uint8_t(p.NewFn);
            changed = true;
        }
        if (MeniVelikost(p, h.Hmul * 0.02)) {
            h.Hmul = Mul50(p.VysZtx);
            h.Wmul = Mul50(p.SirZtx);
            changed = true;
            kept = false;
        }
        if (colour) {
            el.SetColEl(p.NewDh.PenC);
            // The colour is the high byte: 0x0312 with colour 5 becomes 0x0512. Both words receive
            // the same value, with the low byte taken from TxSymb.
            h.TxSymb = h.TeSymb = uint16_t((h.TxSymb & 0x00FF) | p.NewDh.PenC << 8);
            changed = true;
        }
        uint32_t zn = 0;
        // Both characters are read as one 32-bit value, so one comparison covers the pair; any
        // switch value but 1 and 2 writes back the same value.
        std::memcpy(&zn, &h.Zn, sizeof zn);
        const uint32_t znNew = p.OmerZavorky == 1 ? ZnZavorky : p.OmerZavorky == 2 ? 0 : zn;
        if (znNew != zn) {
            std::memcpy(static_cast<void*>(&h.Zn), &znNew, sizeof znNew);
            changed = true;
        }
        const uint8_t kflagEx = uint8_t(Prepni(h.kflagEx, p.OmerJenXY, kfxJenXY));
        const uint16_t kflag = Prepni(h.kflag, p.Nepruhledne, kfNepruhledne);
        if (kflagEx != h.kflagEx || kflag != h.kflag) {
            h.kflagEx = kflagEx;
            h.kflag = kflag;
            changed = true;
        }
        if (changed) {
            // The header is stored before the limits are computed, so that they follow the new
            // size and font.
            el.SetDimHdr(h);
            el.ComputeLimits();
        }
        return changed;
    });
}

std::string PrekodujText(const TRecodeTable& table, const std::string& text) {
    // The table is applied to the ANSI form of the text, so the UTF-8 text is converted there and
    // back.
    return AnsiToUtf8(RecodeHighChars(table, Utf8ToAnsi(text)));
}

// With allTexts the whole store is walked and the row is ignored; otherwise just the row's run in
// the index. Only elements of type code 17 are touched, and a text that recoding leaves the same
// is neither posted nor counted.
int32_t PrekodujTexty(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TRecodeTable& table,
                      bool allTexts) {
    const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
    int32_t n = 0;
    auto prekoduj = [&](TElemObj& el) {
        if (TypeCode(el.TypEl()) != 17)
            return;
        const std::string text = el.ElTxt(), recoded = PrekodujText(table, text);
        if (recoded == text)
            return;
        el.SetElTxt(recoded);
        el.Post();
        ++n;
    };
    if (allTexts) {
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjekt(r.St))
            prekoduj(*r.St.ActObj);
    } else {
        for (int32_t k = 0; k < row.Pocet; ++k)
            if (const size_t at = size_t(row.Start - 1 + k); at < a.Index.size() && r.GotoObj_(r.St, a.Index[at].IndEl))
                prekoduj(*r.St.ActObj);
    }
    if (r.St.ActObj)
        r.St.ActObj->Post();
    return n;
}

// Null when there is no catalogue, the row has no name or the name is not found. The pointer
// refers to the catalogue's current record, so it should be used before the next lookup moves on.
const TFeatureRec* RowFeature(TFeatureQYD* feaM, const TAnalRow& row) {
    return feaM && !row.Jmeno.empty() && feaM->GotoName(FeatureName(row.Jmeno)) ? &feaM->aFeat() : nullptr;
}

std::string AnalFileName(const std::string& drawing, const char* ending) {
    return platform::ChangeFileExt(drawing, ending);
}

std::string AnalTxt(const std::string& drawing, const std::string& when, const std::vector<TAnalRow>& rows,
                    TFeatureQYD* feaM) {
    std::string out = Head(drawing, when);
    for (const TAnalRow& row : rows) {
        const std::string a = platform::Format("%-25s", {row.Jmeno});
        // The first column is the project caption, or the row's own name again when there is none.
        const std::string start =
            row.Projekt.empty() ? a + ";" + a : platform::Format("%-25s", {row.Projekt}) + ";" + a;
        const TFeatureRec* f = RowFeature(feaM, row);
        // A row whose appearance differs from its feature carries a 1 with its colour, style and
        // weight; other rows, including those without a feature, end after the names.
        out += f && Differs(*f, row) ? platform::Format("%s;1   ;%5d;%4d;%4d", {start, int32_t(row.Col),
                                                                               int32_t(row.Styl), int32_t(row.Tloustka)})
                                     : start + ";";
        out += "\r\n";
    }
    return out;
}

std::string AnalFed(const std::string& drawing, const std::string& when, const std::vector<TAnalRow>& rows,
                    TFeatureQYD* feaM) {
    std::string out = Head(drawing, when);
    out += "[INIT]\r\nCelLibName=C:\\LYXN\\dikat\\KATASTR.CEL\r\nCelLibScale=1000\r\n#LyxProjekt=xxxxx.krlU\r\n"
           "[OBJEKTY]\r\n"
           "#IDF;Jmeno               ;Hint                                    ;Typ;Lvl;Col;Sil;Sty;Fnt;TxVys ;TxSir ;"
           "Cell  ;\r\n";
    for (const TAnalRow& row : rows) {
        const TFeatureRec* f = RowFeature(feaM, row);
        if (!f)
            continue;
        // The kind written to the list: 0 for points, 1 for texts and centroids, 2 for lines.
        // Features of other types stay at -1 and are left out, as are rows without a feature.
        int32_t kind = -1;
        if (f->Typ == Fea_Point)
            kind = 0;
        else if (f->Typ == Fea_Line)
            kind = 2;
        else if (f->Typ == Fea_Centr || f->Typ == Fea_Text)
            kind = 1;
        if (kind < 0)
            continue;
        const std::string hint =
            !row.Projekt.empty() ? row.Projekt
                                 : platform::Format("%d   ,%5d,%4d,%4d", {int32_t(Differs(*f, row) ? 1 : 0),
                                                                         int32_t(row.Col), int32_t(row.Styl),
                                                                         int32_t(row.Tloustka)});
        const std::string t = platform::Format("@  ;%-21s", {row.Jmeno});
        out += platform::Format("%s;%-40s;%d  ;   ;   ;   ;   ;   ;      ;      ;      ;", {t, hint, kind});
        out += "\r\n";
    }
    return out;
}

void PisPrehled(const std::string& drawing, const std::vector<TAnalRow>& rows, TFeatureQYD* feaM,
                const std::tm& now) {
    // Formatted once, so that both files carry the same time. Their text is built in UTF-8 and
    // converted to ANSI on writing.
    const std::string when = FormatDateTime("d.M.yyyy h:mm:ss", now);
    platform::WriteFileAtomic(AnalFileName(drawing, "_anal.Txt"), Utf8ToAnsi(AnalTxt(drawing, when, rows, feaM)));
    platform::WriteFileAtomic(AnalFileName(drawing, "_anal.Fed"), Utf8ToAnsi(AnalFed(drawing, when, rows, feaM)));
}

} // namespace tarvo
