// Duplicate elements of the work drawing: every examined part (a segment, an arc, a text, a symbol, a
// centroid) becomes one fixed-length record of a temporary record file; one sort brings coinciding parts
// together, runs of equal records are merged or dropped, and the drawing's file is rewritten without
// them. The rewrite goes into a stream of its own and replaces the file only when it is whole.
#include "workdrawing/DWorkGds.h"

#include "foundation/DMemRec_Strings.h" // TMemPAnsiCharArray
#include "foundation/DPomUtil.h"        // ProgressList
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_Parcels.h" // TNParCisRec
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Rebuild.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

// The part kinds (low four bits of the flags) and the flags of a record.
constexpr uint16_t dkSegment = 1, dkArc = 2, dkCircle = 4, dkPoint = 8, dkKindMask = 0xF;
// These flags lie above the kind bits, so a text, symbol or centroid record has kind 0 unless kind
// bits are added.
constexpr uint16_t dfText = 16, dfSymbol = 32, dfCentroid = 64, dfSwapped = 0x100, dfRemove = 0x200;
// Longest run handled at once; ForEachRun splits a longer one and counts the cut.
constexpr int32_t MaxRun = 4095;
constexpr uint32_t GDM_SELECTIONDONE = 1345; // a batch change of the selection ended
const char* const CutMessage = "Překročeno maximum duplicity(4096)\rOpakujte vyloučení duplicit!";

#pragma pack(push, 1)

// One examined part, stored byte for byte in the record file, so it must stay free of pointers and
// of padding. The points change meaning with the flags: B.X is the text number of a text or the
// symbol number of a symbol, B is the label position of a centroid, and CollectNewLines keeps a
// VFK id in C. VertNo remembers which vertices of the element the part came from.
struct TDuplElemRec {
    int32_t ElInd = 0;
    uint16_t Flags = 0;
    uint16_t Idf = 0;
    uint16_t TopN = 0;
    uint16_t LineAtr = 0;
    uint32_t MskT = 0;
    uint8_t Unused = 0;
    int16_t VertNo[3] = {};
    TLyxVert_2 A, B, C;

    uint16_t Kind() const { return Flags & dkKindMask; }
    // A centroid's parcel-number words lie behind A's point: part and number, then area with the
    // numbering words and the former area.
    const uint8_t* ParcelWords() const { return reinterpret_cast<const uint8_t*>(&A) + sizeof(TLPoint) + 4; }
};

#pragma pack(pop)

// The fields before A take 4 + 4 * 2 + 4 + 1 + 3 * 2 = 23 bytes, which holds only with one-byte
// packing.
static_assert(sizeof(TDuplElemRec) == 170 && offsetof(TDuplElemRec, A) == 23);

bool IsLine(uint8_t code) {
    return code == 115 || code == 121;
}

// The order by X, then by Y, that decides which end of a part comes first.
bool Greater(const TLPoint& a, const TLPoint& b) {
    return a.X > b.X || (a.X == b.X && a.Y > b.Y);
}

// The first and last point of the part in their order, with flag 0x100 when they were exchanged.
void Normalise(TDuplElemRec& r) {
    // Lines drawn in opposite directions have to compare equal: a segment from (5,0) to (2,0) is
    // stored as (2,0) to (5,0) with the exchange noted. WriteSegment uses the flag to restore the
    // direction.
    r.Flags &= uint16_t(~dfSwapped);
    if (r.Kind() == dkPoint)
        return;
    // In an arc or circle B is the middle point, so the far end is C. The vertex numbers must be
    // exchanged together with the points.
    TLyxVert_2& last = r.Kind() == dkArc || r.Kind() == dkCircle ? r.C : r.B;
    const int idx = &last == &r.C ? 2 : 1;
    if (!Greater(r.A.PL.XYL, last.PL.XYL))
        return;
    // The fields of the packed record are exchanged by value.
    const TLyxVert_2 a = r.A;
    r.A = last;
    last = a;
    const int16_t v = r.VertNo[0];
    r.VertNo[0] = r.VertNo[idx];
    r.VertNo[idx] = v;
    r.Flags |= dfSwapped;
}

// The record order of the duplicity runs under the run's parameter bits.
CompareType CompDuplElem(const TDuplElemRec& a, const TDuplElemRec& b, int32_t par) {
    // Position decides first, then kind, and only then the features. ForEachRun finds runs with
    // this same function, so sorting by another order would scatter equal records and leave
    // duplicates unnoticed.
    if (auto c = Cmp(a.A.PL.XYL.X, b.A.PL.XYL.X))
        return c;
    if (auto c = Cmp(a.A.PL.XYL.Y, b.A.PL.XYL.Y))
        return c;
    if (auto c = Cmp(a.B.PL.XYL.X, b.B.PL.XYL.X))
        return c;
    if (auto c = Cmp(a.B.PL.XYL.Y, b.B.PL.XYL.Y))
        return c;
    if (auto c = Cmp(a.Kind(), b.Kind()))
        return c;
    // Arcs and circles through the same two points differ by their third.
    if (a.Kind() == dkArc || a.Kind() == dkCircle)
        if (auto c = Cmp(a.C.PL.XYL.Y, b.C.PL.XYL.Y))
            return c;
    // With this bit geometry alone makes a duplicate, whatever the features are.
    if (par & 0x40)
        return 0;
    // Under bit 0x20 a TopN of 3 counts as 1, so coinciding lines of both sorts fall into one run
    // for Decide to settle.
    auto topo = [par](uint16_t t) { return (par & 0x20) && t == 3 ? uint16_t(1) : t; };
    const uint16_t ta = topo(a.TopN), tb = topo(b.TopN);
    if (auto c = Cmp(ta, tb))
        return c;
    // Lines of TopN 1 are equal even with different features, which lets MergeByStyle join them;
    // other parts must have the same feature.
    if (ta == 1)
        return 0;
    if (auto c = Cmp(a.Idf, b.Idf))
        return c;
    if (a.Flags == dfCentroid)
        return CompareObjOrStock().CompCb3(a.ParcelWords(), b.ParcelWords());
    return 0;
}

// The feature name of a style class from the union of the members' line-style masks.
std::string StyleClassName(uint32_t u) {
    static const std::pair<uint32_t, const char*> first[] = {{1, "St"}, {2, "Kr"},    {4, "Ok"},
                                                             {8, "Ob"}, {0x10, "Ka"}, {0x20, "Pa"}};
    static const char* const high[] = {"Bu", "Bo", "Oc", "Ch", "Br"};
    std::string name;
    if (u & 0x7F) {
        // Only the lowest of the six bits gives the name, so 0x22 yields "Kr". The additions
        // follow: 0x41 gives "StZj", 0x10002 gives "KrBu", and a mask of zero gives "Vn".
        for (const auto& [bit, text] : first)
            if (u & bit) {
                name = text;
                break;
            }
        if (u & 0x40)
            name += "Zj";
    } else {
        name = "Vn";
    }
    for (int32_t b = 16; b <= 20; ++b)
        if (u & (1u << b))
            name += high[b - 16];
    return name;
}

// The duplicity run over one drawing's store.
class TDuplicity {
public:
    TDuplicity(TGdsPoly& g, TAbstractRepos& r, int32_t par)
        : G(g), R(r), Par(par),
          Recs("$.$", platform::fmCreate, 0, int32_t(sizeof(TDuplElemRec)), styBuffered) {}

    // Collect, Decide and Rewrite run in this order over one record file: the first fills it, the
    // second sorts it and flags what is to go, the third sorts it again by element and writes the
    // drawing. CollectNewLines and SelectRuns form a second path that uses the same sort and runs
    // but changes only the selection.
    void Collect();
    // Sorts and marks the runs; the number of duplicates.
    int32_t Decide();
    void Rewrite(bool bak, const TGdsPoly::TDuplStream& make);
    // SelDuplNoveLine's records and selection.
    void CollectNewLines();
    int32_t SelectRuns();

    int32_t Cuts = 0;

private:
    TDuplElemRec Base(const TElemObj& el, int32_t n) const;
    void AddLine(const TElemObj& el, TDuplElemRec rec);
    // Every record enters the file through here, so every stored part has its ends in order before
    // the sort.
    void Add(TDuplElemRec& rec) {
        Normalise(rec);
        Recs.AddRec(&rec);
    }
    // Returns a copy; a change lasts only after WriteRecNum. Record numbers begin at 1.
    TDuplElemRec Rec(int32_t i) {
        TDuplElemRec r;
        Recs.ReadRecNum(r, i);
        return r;
    }
    // The runs of equal records in the sorted file, at most MaxRun long; a cut run counts in Cuts.
    void SortByParts() {
        const int32_t par = Par;
        Recs.Sort(TSortComp([par](const void* a, const void* b) {
            return CompDuplElem(*static_cast<const TDuplElemRec*>(a), *static_cast<const TDuplElemRec*>(b),
                                par);
        }));
    }
    template <class F> void ForEachRun(F&& f);
    void MergeByStyle(std::vector<TDuplElemRec>& run);
    void WriteSegment(TDatRebuild& s, const TElemObj& el, const TDuplElemRec& rec);

    TGdsPoly& G;
    TAbstractRepos& R;
    // Bits 4, 8 and 0x10 admit texts, symbols and centroids. Bits 1, 2, 0x20 and 0x40 admit lines
    // according to TopN, and 0x20 and 0x40 also loosen the comparison.
    int32_t Par;
    TFile_Rec Recs;
    TMemPAnsiCharArray Texts;
    // Gives equal texts one number, so the fixed-length record can hold and compare a text of any
    // length.
    std::unordered_map<std::string, int32_t> TextIndex;
};

TDuplElemRec TDuplicity::Base(const TElemObj& el, int32_t n) const {
    TDuplElemRec rec;
    rec.ElInd = n;
    rec.Idf = el.IdfEl();
    TFeatureRec f;
    // For a feature that is not in the list TopN and MskT stay 0, so its lines are compared by
    // feature and not merged by style.
    if (R.LFeaM && R.LFeaM->GetFeat(el.IdfEl(), f)) {
        rec.TopN = f.TopN;
        rec.MskT = f.MskT.M;
    }
    // The attribute exists only where the line header is longer than four bytes, and the data must
    // reach over its two bytes. WriteSegment puts it back at the same offset.
    if (IsLine(TypeCode(el.eh().Typ)) && R.FPlHdrLen > 4 && el.eh().DLen >= 6)
        std::memcpy(&rec.LineAtr, el.ed() + 4, 2);
    return rec;
}

void TDuplicity::AddLine(const TElemObj& el, TDuplElemRec rec) {
    const int32_t n = el.nVertex();
    auto geo = [&](int32_t i) { return el.GetGeom(i) & dkKindMask; };
    // A point element is recorded by its vertex 0 alone.
    if (n > 0 && geo(0) == 4) {
        rec.Flags = dkPoint;
        el.GetVertN(rec.A, 0);
        Add(rec);
        return;
    }
    for (int32_t j = 1; j < n; ++j) {
        TDuplElemRec r = rec;
        el.GetVertN(r.A, j - 1);
        el.GetVertN(r.B, j);
        r.VertNo[0] = int16_t(j - 1);
        r.VertNo[1] = int16_t(j);
        const int32_t g = geo(j);
        // An arc uses three vertices, so j moves on by two. With five vertices and an arc code at
        // vertex 2 the parts are segment 0-1, arc 1-2-3 and segment 3-4. A code on the last vertex
        // lacks its third point and is taken as a segment.
        if ((g == 2 || g == 3) && j + 1 < n) {
            r.Flags = g == 2 ? dkArc : dkCircle;
            el.GetVertN(r.C, j + 1);
            r.VertNo[2] = int16_t(j + 1);
            Add(r);
            if (g == 3)
                return; // the rest of a circle's element is not examined
            ++j;
            continue;
        }
        r.Flags = dkSegment;
        Add(r);
    }
}

// Turns the elements that Par admits into records. Deleted elements and those flagged efPominute
// get none, and Rewrite later copies the flagged ones unchanged because it finds no record for
// them.
void TDuplicity::Collect() {
    TElemObj el(&R, ToTypElem(2, 115));
    for (int32_t n = 1, last = R.AdrF->NumRec(); n <= last; ++n) {
        if (!R.ReadElInd(n, el) || el.ElDelete() || (el.eh().EFlag & efPominute))
            continue;
        const uint8_t code = TypeCode(el.eh().Typ);
        TDuplElemRec rec = Base(el, n);
        rec.A.PL.XYL = el.XYL();
        if (code == 17 && (Par & 4)) {
            rec.Flags = dfText;
            const std::string ansi = Utf8ToAnsi(el.ElTxt());
            // Only a text not met before is added to Texts; a repeated one reuses its number, so
            // equal texts at the same point coincide.
            auto [it, fresh] = TextIndex.try_emplace(ansi, 0);
            if (fresh)
                it->second = Texts.AddString(ansi);
            rec.B.PL.XYL.X = it->second;
            Add(rec);
        } else if ((code == 113 || code == 120) && (Par & 8)) {
            rec.Flags = dfSymbol;
            rec.B.PL.XYL.X = el.Symb();
            Add(rec);
        } else if ((code == 116 || code == 122) && (Par & 0x10)) {
            rec.Flags = dfCentroid;
            // The label position is converted to the integer coordinates of the store so that it
            // can be compared exactly.
            if (R.TrObj)
                rec.B.PL.XYL = R.TrObj->DP_LP(el.XYCTxD());
            TNParCisRec p;
            el.ToNParCisRec(p);
            // These ten bytes overwrite the vertex fields behind A's point, so A of a centroid
            // cannot be read as a whole vertex.
            uint8_t* behind = reinterpret_cast<uint8_t*>(&rec.A) + sizeof(TLPoint);
            std::memcpy(behind, &p.ParPodDil, 4);
            std::memcpy(behind + 4, &p.KuZdpSk, 4);
            std::memcpy(behind + 8, &p.KuPuv, 2);
            Add(rec);
        } else if (IsLine(code) && (Par & 0x63)) {
            // TopN 1 needs bit 1 or 0x20, TopN 3 needs bit 2 or 0x20, and other lines need bit 2
            // or 0x40.
            const bool take = rec.TopN == 1   ? (Par & 0x21) != 0
                              : rec.TopN == 3 ? (Par & 0x22) != 0
                                              : (Par & 0x42) != 0;
            if (take)
                AddLine(el, rec);
        }
        ProgressList().IncHotovo();
    }
}

template <class F> void TDuplicity::ForEachRun(F&& f) {
    std::vector<TDuplElemRec> run;
    std::vector<int32_t> at;
    const int32_t n = Recs.NumRec();
    for (int32_t i = 1; i <= n;) {
        run.assign(1, Rec(i));
        at.assign(1, i);
        int32_t k = i + 1;
        // Members are compared with the first record of the run. That suffices because the file is
        // sorted by the same comparison.
        for (; k <= n && int32_t(run.size()) < MaxRun; ++k) {
            TDuplElemRec next = Rec(k);
            if (CompDuplElem(run.front(), next, Par) != 0)
                break;
            run.push_back(next);
            at.push_back(k);
        }
        // Reached with equal records still left over: 5000 equal ones give a run of 4095 and
        // another of 905 and raise Cuts by one. Decide then keeps one record in both, so the user
        // is asked to repeat. Exactly 4095 equal records are not a cut.
        if (k <= n && int32_t(run.size()) == MaxRun && CompDuplElem(run.front(), Rec(k), Par) == 0)
            ++Cuts;
        f(run, at);
        i = k;
    }
}

void TDuplicity::MergeByStyle(std::vector<TDuplElemRec>& run) {
    uint32_t u = 0;
    // The union covers the members whose TopN is not 3, so the surviving line carries the styles
    // of all the lines it replaces.
    for (const TDuplElemRec& m : run)
        if (m.TopN != 3)
            u |= m.MskT;
    const std::string name = StyleClassName(u);
    const bool found = R.LFeaM && R.LFeaM->GotoName(name);
    // If the list has no feature of the combined name, the survivor keeps its own feature.
    const uint16_t idf = found ? R.LFeaM->aFeat().IDF : 0;
    bool first = true;
    for (TDuplElemRec& m : run) {
        // Members with TopN 3 give way to the others. Decide calls this only for runs that have a
        // member of TopN 1, so one record survives.
        if (m.TopN == 3) {
            m.Flags |= dfRemove;
            continue;
        }
        if (!first)
            m.Flags |= dfRemove;
        first = false;
        if (found)
            m.Idf = idf;
    }
}

// Runs of one record are left alone. Otherwise either the styles are merged or the first record
// stays and the rest are flagged. The result counts the flagged records, and DuplicityKn rewrites
// the drawing only when it is above zero.
int32_t TDuplicity::Decide() {
    SortByParts();
    int32_t duplicates = 0;
    ForEachRun([&](std::vector<TDuplElemRec>& run, const std::vector<int32_t>& at) {
        if (run.size() < 2)
            return;
        bool style = false, kind3 = false;
        if (Par & 0x20)
            for (const TDuplElemRec& m : run) {
                style |= m.TopN == 1 && (m.MskT & 0x3F);
                kind3 |= m.TopN == 3;
            }
        // Merging needs a line of TopN 1 with one of the six low style bits, or a run led by TopN
        // 1 in which no TopN 3 was noted.
        if (style || (!kind3 && run.front().TopN == 1)) {
            MergeByStyle(run);
        } else {
            for (size_t i = 1; i < run.size(); ++i)
                run[i].Flags |= dfRemove;
        }
        for (size_t i = 0; i < run.size(); ++i) {
            duplicates += (run[i].Flags & dfRemove) ? 1 : 0;
            // Writing back during the pass is harmless to it, since the next run is read from
            // behind this one.
            Recs.WriteRecNum(&run[i], at[i]);
        }
    });
    return duplicates;
}

// A part of a line as an element of its own, in the line's direction, with the record's feature.
void TDuplicity::WriteSegment(TDatRebuild& s, const TElemObj& el, const TDuplElemRec& rec) {
    std::vector<TLyxVert_2> v = {rec.A, rec.B};
    if (rec.Kind() == dkArc)
        v.push_back(rec.C);
    // Restores the drawn direction. An arc's middle point stays in place because only the ends are
    // exchanged.
    if (rec.Flags & dfSwapped)
        std::swap(v.front(), v.back());
    // A segment whose ends coincide has no length and is left out of the new drawing.
    if (rec.Kind() == dkSegment && v[0].PL.XYL == v[1].PL.XYL)
        return;
    TElemObj nw(&R, ToTypElem(2, R.RepXY_2() <= ss_qyd ? 121 : 115));
    nw.SetVertSize(el.VertSize());
    nw.SetnVertex(0);
    for (size_t i = 0; i < v.size(); ++i) {
        // The low four bits are set anew because the part now begins an element: 0 for the first
        // vertex, then 1 for a segment or 2 for both further arc points. The high bits are kept.
        v[i].PL.Atr.geo = uint8_t((v[i].PL.Atr.geo & 0xF0) | (i == 0 ? 0 : rec.Kind() == dkArc ? 2 : 1));
        nw.AddVertN(v[i]);
    }
    nw.eh().IDF = rec.Idf;
    nw.eh().Lvl = el.eh().Lvl;
    nw.dh() = el.dh();
    TFeatureRec f;
    // The feature may have been changed by MergeByStyle, so its level and appearance replace those
    // copied from the old element; without a catalogue entry the copied ones remain.
    if (R.LFeaM && R.LFeaM->GetFeat(rec.Idf, f)) {
        nw.eh().Lvl = f.Lvl;
        nw.dh() = f.dh;
        nw.SetFeatFlags(f);
    }
    if (R.FPlHdrLen > 4)
        std::memcpy(nw.ed() + 4, &rec.LineAtr, 2);
    // Limits, length and data length depend on the vertices and are renewed after the last of
    // them, before the element is written.
    nw.ComputeLimits();
    nw.GetLengthL();
    nw.ComputeDataLen();
    s.Write(nw);
}

void TDuplicity::Rewrite(bool bak, const TGdsPoly::TDuplStream& make) {
    // By element, and within one by the number its part's first point had in it.
    auto firstVertex = [](const TDuplElemRec& r) {
        // An exchanged segment has its original first vertex in VertNo[1]. For an exchanged arc
        // this is the middle vertex, which still sorts correctly: arc 1-2-3 gives 2, between the
        // neighbours that start at 0 and 3.
        return (r.Flags & dfSwapped) ? r.VertNo[1] : r.VertNo[0];
    };
    Recs.Sort(TSortComp([&](const void* pa, const void* pb) -> CompareType {
        const auto& a = *static_cast<const TDuplElemRec*>(pa);
        const auto& b = *static_cast<const TDuplElemRec*>(pb);
        if (auto c = Cmp(a.ElInd, b.ElInd))
            return c;
        return Cmp(firstVertex(a), firstVertex(b));
    }));
    const std::string folder = platform::ExtractFilePath(R.GetFileName());
    TDatRebuild out(R, make ? make(folder)
                            : std::make_unique<TBufStream>(folder + "$.$", platform::fmCreate, 1 << 16));

    TElemObj el(&R, ToTypElem(2, 115));
    std::vector<TDuplElemRec> mine;
    const int32_t nrec = Recs.NumRec();
    int32_t k = 1;
    for (int32_t n = 1, last = R.AdrF->NumRec(); n <= last; ++n) {
        // Deleted elements are not carried over, so the rewrite also compacts the drawing.
        if (!R.ReadElInd(n, el) || el.ElDelete())
            continue;
        mine.clear();
        // Records and elements both ascend by element number, so k moves forward once through the
        // whole file. A record of a later element stops the loop and is read again when that
        // element comes.
        for (; k <= nrec; ++k) {
            TDuplElemRec r = Rec(k);
            if (r.ElInd > n)
                break;
            if (r.ElInd == n)
                mine.push_back(r);
        }
        // Elements with no records are copied as they are. Texts, symbols, centroids and points
        // are kept or dropped whole, as their first record says.
        if (mine.empty() || !IsLine(TypeCode(el.eh().Typ)) || mine.front().Kind() == dkPoint) {
            if (mine.empty() || !(mine.front().Flags & dfRemove))
                out.Write(el);
            continue;
        }
        for (const TDuplElemRec& r : mine) {
            if (r.Kind() == dkCircle) {
                out.Write(el);
                break;
            }
            // The kept parts of a line become separate elements: a line of three segments comes
            // out as three even if none of them was a duplicate.
            if (!(r.Flags & dfRemove))
                WriteSegment(out, el, r);
        }
    }
    // Finish reports failure by its result; the exception carries it to DuplicityKn, which still
    // shows its report before passing it on.
    if (!out.Finish(bak))
        throw platform::Exception(platform::Format("Výkres %s nelze přepsat", {R.GetFileName()}));
}

void TDuplicity::CollectNewLines() {
    TElemObj el(&R, ToTypElem(2, 115));
    for (int32_t n = 1, last = R.AdrF->NumRec(); n <= last; ++n) {
        if (!R.ReadElInd(n, el) || el.ElDelete() || (el.eh().EFlag & EFlagSystem))
            continue;
        const uint8_t code = TypeCode(el.eh().Typ);
        TDuplElemRec rec = Base(el, n);
        if (code == 113 || code == 120) {
            rec.Flags = dfSymbol;
            // A fixed TopN and a fixed B.X make all symbols at one point equal, whatever their
            // feature or symbol number.
            rec.TopN = 1;
            rec.A.PL.XYL = el.XYL();
            rec.B.PL.XYL.X = 105;
            // C takes no part in comparing symbols, so the id can ride along without splitting a
            // run. It stays 0 when the symbol has none.
            if ((el.eh().EFlag & EFlagVfk) && el.PAtrVfk >= 0)
                std::memcpy(static_cast<void*>(&rec.C), el.PAtrD() + el.PAtrVfk + 4, 8);
            // Only straight lines of exactly two vertices and TopN 1 are taken, so one record
            // stands for the whole element and selecting it selects nothing else.
            Add(rec);
        } else if (IsLine(code) && rec.TopN == 1 && el.nVertex() == 2 && (el.GetGeom(1) & dkKindMask) == 1) {
            rec.Flags = dkSegment;
            el.GetVertN(rec.A, 0);
            el.GetVertN(rec.B, 1);
            rec.VertNo[1] = 1;
            Add(rec);
        }
    }
}

int32_t TDuplicity::SelectRuns() {
    SortByParts();
    int32_t selected = 0;
    auto select = [&](const TDuplElemRec& m) {
        // Counts only elements that were found and whose selection succeeded.
        if (R.GotoElInd(m.ElInd, R.St) && G.SetSelection(R.St, elSelect))
            ++selected;
    };
    auto vfk = [](const TDuplElemRec& m) {
        int64_t v = 0;
        std::memcpy(&v, &m.C, 8);
        return v;
    };
    ForEachRun([&](std::vector<TDuplElemRec>& run, const std::vector<int32_t>&) {
        if (run.size() < 2)
            return;
        if (run.front().Kind() == dkSegment) {
            // Among coinciding segments those whose style mask has bit 21 are selected, possibly
            // all or none of them.
            for (const TDuplElemRec& m : run)
                if (m.MskT & (1u << 21))
                    select(m);
            return;
        }
        bool anyVfk = false;
        for (const TDuplElemRec& m : run)
            anyVfk |= vfk(m) != 0;
        // If one symbol has a VFK id, those without one are selected: ids 0, 77, 0 select the
        // first and third. If none has an id, all but the first are selected.
        for (size_t i = 0; i < run.size(); ++i)
            if (anyVfk ? vfk(run[i]) == 0 : i > 0)
                select(run[i]);
    });
    return selected;
}

} // namespace

void TGdsPoly::DuplicityKn(bool Bak, int32_t par, const TDuplStream& Rewrite) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    // Kept for SelDuplNoveLine, which compares under the bits of the last run.
    DuplPar = par;
    int32_t duplicates = 0;
    int32_t cuts = 0;
    // Used on success and on failure. It captures the counters by reference, so after an exception
    // it shows what had been found by then and still stops the progress display.
    auto report = [&] {
        ProgressList().Stop(-1);
        MainPomPort().TmpStatus(platform::Format("Nalezeno %d duplicit", {duplicates}));
        if (cuts > 0)
            WorkGdsPorts().Dialogs->ShowMessage(CutMessage);
    };
    ProgressList().Start("Duplicity kresby", r.AdrF ? r.AdrF->NumRec() : 0, "");
    try {
        // Buffered changes are written out before the elements are read and the file is replaced.
        r.FlushData();
        TDuplicity d(*this, r, par);
        d.Collect();
        duplicates = d.Decide();
        cuts = d.Cuts;
        // Without duplicates the drawing's file is not touched.
        if (duplicates > 0)
            d.Rewrite(Bak, Rewrite);
    } catch (...) {
        report();
        throw;
    }
    report();
}

void TGdsPoly::SelDuplNoveLine() {
    if (!FObj)
        return;
    // The old selection is cleared first, so the count sent to the forms at the end covers this
    // run alone.
    ClearSelection();
    TDuplicity d(*this, *FObj, DuplPar);
    d.CollectNewLines();
    d.SelectRuns();
    platform::MessageBus().SendToAllForms(GDM_SELECTIONDONE, CountSelection());
}

} // namespace tarvo
