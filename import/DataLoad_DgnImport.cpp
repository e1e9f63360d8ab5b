// The DGN readers of the loader: design files by the DGN conversion table with the list of converted
// and not converted symbologies (open kind 8), graphic notes with the DGN's own symbology (16) and
// DIKAT drawings (4) with their circles drawn as arcs and their parcel labels joined to the parcels.
#include "import/DataLoad_Dgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_SelDef.h" // TDgnLvl
#include "display/GdsResFont.h"    // GdsFontLib
#include "foundation/DStream.h"    // fmOpenRead
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_FastFn.h" // TSelFastFnObj
#include "store/DWorkObj_Repos.h"  // MProj
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr uint32_t DgnOpenRead = 64;
constexpr size_t LabelGroupMax = 1024; // parts of one text joined at a time

// The whole coordinate range and every level.
void StartWholeWalk(TDgnObj& d) {
    d.Cti_Bez_Limit = true;
    TDgnLvl all;
    all.set();
    // The bounds of plus and minus 1e300 stand in for having no spatial filter, so an element is
    // not left out for where it lies.
    d.StartObjekty(TDRect{-1e300, -1e300, 1e300, 1e300}, all);
}

// Each graphic element of the whole file; the converter's pending element is closed before the next one
// is read and after the last.
template <class F> void WalkGraphics(TDgnConvert& c, TDgnObj& d, F&& Each) {
    StartWholeWalk(d);
    while (d.NextObjekt()) {
        // NextObjekt has already moved on, so d.Elem no longer describes the element being closed
        // here; EndDgnElem has to finish it from what the converter kept. It also runs when the
        // element just read is non-graphic and gets no Each call.
        c.EndDgnElem();
        if (!d.Elem.ElNoGraf)
            Each();
    }
    c.EndDgnElem();
}

// The end of every DGN reader, also on failure: the file freed, the store's import bit cleared.
class TDgnScope {
public:
    // The destructor body frees the file before the member Bits is destroyed, so the import bit
    // outlasts the file. A TDgnConvert keeps a reference to the TDgnObj, so the readers declare
    // this scope before the converter, which is then destroyed first.
    TDgnScope(TWorkDataLoad& ld, TAbstractRepos& r) : L(ld), Bits(r.FStat, rsNoSez) {}
    ~TDgnScope() { L.aDgn.reset(); }
    TDgnScope(const TDgnScope&) = delete;
    TDgnScope& operator=(const TDgnScope&) = delete;

private:
    TWorkDataLoad& L;
    TStatBits Bits;
};

// The arc comparison of the circle pass, without (same circle) or with the element number.
CompareType CompArc(const TDgnArcR& a, const TDgnArcR& b, bool withIndex) {
    auto cmp = [](double x, double y) -> CompareType { return x < y ? -1 : x > y ? 1 : 0; };
    CompareType c = 0;
    if (DistDP(a.P, b.P) > DgnArcJoint) {
        c = cmp(a.P.X, b.P.X);
        if (c == 0)
            c = cmp(a.P.Y, b.P.Y);
    }
    if (c == 0)
        c = cmp(a.PA, b.PA);
    if (c == 0)
        c = cmp(a.PB, b.PB);
    if (c == 0 && withIndex)
        c = a.IndEl < b.IndEl ? -1 : a.IndEl > b.IndEl ? 1 : 0;
    return c;
}

// The joints among a group's end points: each pair within the joint distance counts once.
int32_t CountJoints(const std::vector<TDgnArcR>& arcs, size_t from, size_t n) {
    std::vector<TDPoint> ends;
    for (size_t i = from; i < from + n; ++i) {
        const TDgnArcR& a = arcs[i];
        const double s = a.ST + a.ROT;
        ends.push_back({a.P.X + a.PA * std::cos(s), a.P.Y + a.PA * std::sin(s)});
        ends.push_back({a.P.X + a.PA * std::cos(s + a.SW), a.P.Y + a.PA * std::sin(s + a.SW)});
    }
    std::vector<bool> used(ends.size(), false);
    int32_t joints = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        if (used[i])
            continue;
        for (size_t k = 1; k < ends.size(); ++k) {
            const size_t j = (i + k) % ends.size();
            if (!used[j] && DistDP(ends[i], ends[j]) <= DgnArcJoint) {
                used[i] = used[j] = true;
                ++joints;
                break;
            }
        }
    }
    return joints;
}

} // namespace

// The file is open only for this call: both results are copied out before the local model object
// goes.
void DgnOriginOfFile(const std::string& dgnFile, double& mmToE_U, TDPoint& origin) {
    const TDgnObj d(dgnFile, DgnOpenRead, nullptr);
    mmToE_U = d.mmToE_U;
    origin = {d.DgnV.GOXUOR / d.U, d.DgnV.GOYUOR / d.U};
}

// FeaD1 is filled from the design file itself and is separate from FeaD, the table in which
// MapDgnFeature looks up targets. The model must be open first, since DgnToFED takes it as its
// source.
void TWorkDataLoad::OpenDgnFeat(const std::string& FileName) {
    aDgn = std::make_unique<TDgnObj>(FileName, DgnOpenRead, nullptr);
    FeaD1 = std::make_unique<TFeatureDgn>();
    FeaD1->DgnToFED(*aDgn);
}

void TWorkDataLoad::AskSezSource(TAbstractRepos& Sender) {
    TWorkGdsDialogs* dialogs = WorkGdsPorts().Dialogs;
    if (!dialogs)
        return;
    const int32_t choice = dialogs->Choose(
        "Zdroj souřadnic", {"Textový soubor", "Soubor DBF", "Jiný seznam", "CSV pro seznam"}, 0);
    // A negative answer or one past the last item leaves the list as it is. The index is not the
    // import kind itself: the fourth item, index 3, runs kind 4.
    if (choice < 0 || choice > 3 || !Sender.XSezObj)
        return;
    // The coordinate lists' import window reads into the new list.
    static constexpr int32_t kinds[4] = {0, 1, 2, 4};
    if (auto* w = AppWindowAs<TAsctoSezWindow>(TWinClass::TFAsctoSez, true))
        w->Run(*Sender.XSezObj, kinds[choice]);
}

void TWorkDataLoad::StartDgnImport(TAbstractRepos& Sender) {
    // The side file is looked for before ZalozSeznam is called, so the flag tells whether a list
    // was there before this import. Only without one, and with FDlp.Res set, is the user asked for
    // a source.
    const bool had = !platform::FindFileNoCase(platform::SideFileName(Sender.GetFileName(), Sender.Seznam_Ext())).empty();
    ZalozSeznam(Sender);
    if (!had && FDlp.Res) {
        Sender.TestOpenSez(false, 0);
        AskSezSource(Sender);
    }
    Sender.Hdr0.TypCentr = 2;
    // Indexing comes after the optional list import, so that points read there can be found during
    // conversion.
    IndexSezPoints();
    FindParcIdf();
}

// The project's drawing function of the feature named like the element's row, while the element has a
// target feature.
std::optional<TMenuFastFnRec> TWorkDataLoad::ProjectFunction(TAbstractRepos& Sender,
                                                             const TDgnFeatureRec* row) {
    // LyxIDF is the loader's state for the current element, so MapDgnFeature must have run for the
    // same element. The result is a copy of the list item, and is empty when the project has no
    // function of that name.
    if (LyxIDF == 0 || !row || !JeLyxProjekt)
        return std::nullopt;
    TSelFastFnObj& list = Sender.MProj();
    const int32_t i = list.FindFeatureName(AnsiToUtf8(row->Name.Str()));
    return i >= 0 ? std::optional(*list.GetItemPtr(i)) : std::nullopt;
}

// The element's row of the conversion table: its target feature made current, or none.
const TDgnFeatureRec* TWorkDataLoad::MapDgnFeature(const TDgnFeatureRec& f) {
    // Besides returning the row, this sets LyxIDF, which ProjectFunction and the converter's
    // Feature() read. A row can be found and still carry LyxIDF 0, so callers test LyxIDF and not
    // the pointer to learn whether there is a target.
    int32_t at = -1;
    const TDgnFeatureRec* row = FeaD ? FeaD->FindFeat(f, at) : nullptr;
    LyxIDF = row ? row->LyxIDF : 0;
    return row;
}

void TWorkDataLoad::LoadDgnSp(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    FPrnList.clear();
    FnErrList = 0;
    // The list of the file's symbologies with what became of their elements, also after a failure.
    struct TListOnExit {
        // Declared before the scope, so it runs after the file is freed; it needs only FeaD1,
        // which can be null if opening the file fails.
        TWorkDataLoad& L;
        ~TListOnExit() {
            if (L.FeaD1)
                L.FeaD1->ListCount(&L.FPrnList, L.FnErrList);
        }
    } list{*this};
    const TDgnScope scope(*this, Sender);
    OpenDgnFeat(jmi);
    // From here CountEl is a signed tally: each converted element adds one and each element
    // without a target takes one away. A symbology with five unconverted elements and no others
    // ends at -5.
    for (int32_t i = 0; i < FeaD1->Count(); ++i)
        static_cast<TDgnFeatureRec*>(FeaD1->GetFeat(i))->CountEl = 0;
    StartDgnImport(Sender);
    TDgnObj& d = *aDgn;
    TDgnConvert c(*this, d);
    c.JeSpDgn = true;
    WalkGraphics(c, d, [&] {
        const TDgnFeatureRec key = d.GetDgnFeatRec();
        int32_t at = -1;
        // The same key is looked up twice: in the file's own table for the tally, and in the
        // conversion table for the target.
        TDgnFeatureRec* own = FeaD1->FindFeat(key, at);
        const TDgnFeatureRec* row = MapDgnFeature(key);
        c.SetFeature(row);
        c.PrjFe = ProjectFunction(Sender, row);
        if (LyxIDF != 0) {
            if (own)
                ++own->CountEl;
            c.ReadDgnLinks();
            c.Convert();
        } else {
            if (own)
                --own->CountEl;
            c.EndDgnElem();
            // A cell's components belong to it.
            const int32_t typ = d.Elem.ElTyp;
            // Without a target Convert is not called, so the components must be passed over here
            // or the walk would treat them as elements of their own.
            if (typ == 2 || typ == 102)
                while (d.NextObjekt())
                    if (!d.Elem.ElKom) {
                        // The first element that is not a component lies past the cell and has
                        // already been read, so the position goes back by one for the walk to read
                        // it again. With a cell at 10 and components 11 and 12, element 13 ends
                        // the loop and the index returns to 12.
                        --d.Elem.El_Ind;
                        break;
                    }
        }
    });
}

void TWorkDataLoad::LoadDgnPog(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    // Drops the symbology table of an earlier import, since this reader builds none.
    FeaD1.reset();
    const TDgnScope scope(*this, Sender);
    aDgn = std::make_unique<TDgnObj>(jmi, DgnOpenRead, nullptr);
    Sender.Hdr0.TypCentr = 2;
    TDgnObj& d = *aDgn;
    TDgnConvert c(*this, d);
    c.JeSpDgn = true;
    WalkGraphics(c, d, [&] {
        // With LyxIDF at 0 Feature() returns null, which selects the DGN's own symbology. It is
        // reset for each element because it is shared loader state.
        LyxIDF = 0;
        c.SetFeature(nullptr);
        c.Convert();
    });
}

void TWorkDataLoad::LoadDgn(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    if (FeaD) {
        struct TRole {
            const char* Name;
            uint16_t Flags;
        };
        static constexpr TRole roles[] = {
            {"Prodl.šipky", 0x8000}, {"PK prodl.šipky", 0x8000}, {"PK šipka", 0x8000}, {"Šipka", 0x8000},
            {"PK parc.popis", 8},    {"Parcela popis", 2},       {"Parcela pozem.", 1}, {"Parcela staveb.", 1},
            {"PK parc.pozem.", 4},   {"PK parc.staveb.", 4}};
        for (const TRole& r : roles) {
            const int32_t i = FeaD->FindNameIndex(r.Name);
            // The flags go into the conversion table's rows, which MapDgnFeature later hands to
            // the converter, so this must precede the walk. Names that the table lacks are
            // skipped.
            if (i >= 0)
                static_cast<TDgnFeatureRec*>(FeaD->GetFeat(i))->MFlaD = r.Flags;
        }
    }
    // A map scale of 500 gives 0.5 and 1000 gives 1; a scale of zero or less falls back to 1.
    TxMerKoef = Sender.MapScale() * 0.001;
    if (TxMerKoef <= 0)
        TxMerKoef = 1;
    const TDgnScope scope(*this, Sender);
    OpenDgnFeat(jmi);
    StartDgnImport(Sender);
    TDgnObj& d = *aDgn;
    TDgnConvert c(*this, d);
    c.JeSpDgn = false;
    // The circle pass walks the whole file on the same model, so it must finish before the
    // conversion walk starts over. The arcs have to be grouped beforehand because a circle's parts
    // may lie far apart in the file.
    c.marc3 = CirclePass(d);
    WalkGraphics(c, d, [&] {
        TDgnFeatureRec key = d.GetDgnFeatRec();
        // Colours from 144 up mark cancelled elements: colour 147 is looked up as 3 with the
        // cancelled flag set, so both states share one table row.
        const bool cancelled = key.COL >= 144;
        if (cancelled)
            key.COL = uint8_t(key.COL - 144);
        c.SetFeature(MapDgnFeature(key));
        c.DikZrus = cancelled;
        c.Convert();
    });
    // Joining waits for the end of the walk, when the last pending element is closed and parcels
    // and labels are all known, whichever came first.
    JoinParcelLabels(c.PaEl, false);
}

std::vector<TDgnArcR> TWorkDataLoad::CirclePass(TDgnObj& d) {
    std::vector<TDgnArcR> arcs;
    const double rdiv = d.TrObj->rRec().Rdiv;
    StartWholeWalk(d);
    while (d.NextObjekt()) {
        const TDgnElement& e = d.Elem;
        // The last field read below starts at byte 72 and is 8 bytes long, hence the minimum of
        // 80. Components of complex elements are left out, as they belong to their chain or shape.
        if (e.ElTyp != 16 || e.ElNoGraf || e.ElKom || e.ElLen < 80)
            continue;
        const uint8_t* b = e.E.data();
        TDgnArcR a;
        a.PA = VaxDToDouble(b + 44) * rdiv;
        a.PB = VaxDToDouble(b + 52) * rdiv;
        // The tests are written in the negative so that a NaN axis is rejected too. Axes 5.0000
        // and 5.0005 pass as a circle, 5.0000 and 5.0008 do not.
        if (!(a.PA >= DgnArcMinRadius) || !(std::fabs(a.PA - a.PB) <= DgnArcAxisTol))
            continue;
        // The angles are mirrored and turned for world axes: a DGN direction of 30 degrees with no
        // rotation gives start 330 and rotation 270, together 240 degrees, so DGN (x, y) points to
        // (-y, -x). The sweep changes sign with the mirroring. This has to agree with ToWorld,
        // which places the centre.
        a.ST = NormAngle(2 * std::numbers::pi - DgnAngleToRad(DgnLoadU32(b + 36)));
        a.SW = -DgnAngleToRad(DgnLoadU32(b + 40));
        a.ROT = NormAngle(3 * std::numbers::pi / 2 - DgnAngleToRad(DgnLoadU32(b + 60)));
        a.P = TransformDP(d.TrObj->ToWorld, {VaxDToDouble(b + 64), VaxDToDouble(b + 72)});
        a.IndEl = e.El_Ind;
        arcs.push_back(a);
    }
    if (arcs.empty())
        return arcs;
    std::sort(arcs.begin(), arcs.end(), [](const TDgnArcR& x, const TDgnArcR& y) { return CompArc(x, y, true) < 0; });
    for (size_t i = 0; i < arcs.size();) {
        size_t n = 1;
        while (i + n < arcs.size() && CompArc(arcs[i], arcs[i + n], false) == 0)
            ++n;
        const int32_t joints = n >= 2 && n <= 3 ? CountJoints(arcs, i, n) : 0;
        if (n == 2 && (joints == 1 || joints == 2)) {
            // The leading arc gets Stat 2 for two arcs with one joint, 3 for two arcs that close,
            // and 4 below for three that close; the other arcs of the group get 1. Single arcs,
            // groups of four or more, and groups with too few joints keep 0.
            arcs[i].Stat = joints + 1;
            arcs[i + 1].Stat = 1;
            arcs[i].i2 = arcs[i + 1].IndEl;
        } else if (n == 3 && joints == 3) {
            arcs[i].Stat = 4;
            arcs[i].i2 = arcs[i + 1].IndEl;
            arcs[i].i3 = arcs[i + 2].IndEl;
            arcs[i + 1].Stat = arcs[i + 2].Stat = 1;
        }
        i += n;
    }
    // The order by element number serves lookup during conversion. It does not disturb the groups,
    // because i2 and i3 hold element numbers and not positions in the table.
    std::sort(arcs.begin(), arcs.end(), [](const TDgnArcR& x, const TDgnArcR& y) { return x.IndEl < y.IndEl; });
    return arcs;
}

void TWorkDataLoad::JoinParcelLabels(std::vector<TPartElemRec>& parts, bool firstTwo) {
    if (parts.size() < 2)
        return;
    // Equal texts become neighbours, and within a text the roles rise from 1 to 8, an order that
    // JoinParcelGroup relies on for pairs. The element number makes the result independent of the
    // input order.
    std::sort(parts.begin(), parts.end(), [](const TPartElemRec& a, const TPartElemRec& b) {
        const std::string x = a.Txt.Str(), y = b.Txt.Str();
        if (x != y)
            return x < y;
        if (a.ParcElem != b.ParcElem)
            return a.ParcElem < b.ParcElem;
        return a.ElInd < b.ElInd;
    });
    for (size_t i = 0; i < parts.size();) {
        size_t n = 1;
        while (i + n < parts.size() && parts[i + n].Txt == parts[i].Txt)
            ++n;
        // A larger group is joined in runs of the group buffer's size.
        for (size_t k = 0; k < n; k += LabelGroupMax)
            JoinParcelGroup(parts.data() + i + k, std::min(LabelGroupMax, n - k), firstTwo);
        i += n;
    }
}

void TWorkDataLoad::JoinParcelGroup(TPartElemRec* g, size_t n, bool firstTwo) {
    auto parcel = [](const TPartElemRec& p) { return (p.ParcElem & (1 | 4)) != 0; };
    if (n < 2)
        return;
    if (n == 2 || firstTwo) {
        // Since roles are sorted, a parcel usually stands first, as in 1 and 2 or 4 and 8. The
        // exception is a label 2 before a PK parcel 4, which the second branch turns round. Two
        // parcels or two labels are left alone.
        if (parcel(g[0]) && !parcel(g[1]))
            JoinLabel(g[0].ElInd, g[1].ElInd, firstTwo);
        else if (!parcel(g[0]) && (g[0].ParcElem & 2) && (g[1].ParcElem & 4))
            JoinLabel(g[1].ElInd, g[0].ElInd, firstTwo);
        return;
    }
    TAbstractRepos& r = *XOwn;
    std::vector<bool> used(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (parcel(g[i]) || !r.GotoObj_(r.sSt, g[i].ElInd))
            continue;
        // The position is copied because the search below moves the same cursor to other elements.
        const TDPoint at = r.sSt.ActObj->XYD();
        double best = 1e300;
        size_t chosen = n;
        for (size_t k = 0; k < n; ++k) {
            if (!parcel(g[k]) || used[k])
                continue;
            if (!r.GotoObj_(r.sSt, g[k].ElInd)) {
                // A parcel that cannot be reached is marked as used, so later labels do not try it
                // again.
                used[k] = true;
                continue;
            }
            const double dist = DistDP(at, r.sSt.ActObj->XYD());
            if (dist < best) {
                best = dist;
                chosen = k;
            }
        }
        // Labels choose in sorted order, each taking the nearest parcel still free, so a parcel
        // gets at most one label and an earlier label can take the one nearest to a later label.
        // Surplus labels stay as separate elements.
        if (chosen < n) {
            used[chosen] = true;
            JoinLabel(g[chosen].ElInd, g[i].ElInd, false);
        }
    }
}

void TWorkDataLoad::JoinLabel(int32_t parcel, int32_t label, bool textDrawing) {
    TAbstractRepos& r = *XOwn;
    // The parcel through the store's own cursor, whose element Post writes back.
    if (!r.GotoObj_(r.St, parcel) || !r.GotoObj_(r.dSt, label))
        return;
    TElemObj& a = *r.St.ActObj;
    TElemObj& b = *r.dSt.ActObj;
    // A parcel with a height of 1.0 or more is left unchanged, and its label stays in the store.
    if (a.Height() >= 1.0)
        return;
    a.SetRotat(b.Rotat());
    Txx = TGdsTxParam{};
    Txx.fn = b.ElFont();
    Txx.fc = b.ElTxCentr();
    Txx.my = b.Height();
    Txx.mx = b.Width();
    if (textDrawing)
        a.SetXYCTxD(b.XYD()); // where the frame cannot be measured
    TRectRam ram;
    // The midpoint of two opposite corners is the text's centre at any rotation: corners (0, 0)
    // and (4, 2) give (2, 1). If the frame cannot be measured, the position set so far remains.
    if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(Txx, b.XYD(), b.ElTxt(), b.Rotat(), ram))
        a.SetXYCTxD({(ram[0].X + ram[2].X) / 2, (ram[0].Y + ram[2].Y) / 2});
    a.SetHeight(b.Height());
    a.SetWidth(b.Width());
    a.SetPC_CFlag(0x20);
    a.CentrKsipka(TxMerKoef);
    if (!textDrawing)
        a.eh().EFlag &= uint16_t(~4);
    // The label is deleted last, after its values have been taken over and the parcel written, so
    // an exception before that does not lose it.
    a.Post();
    r.DeleteElement(r.dSt);
}

} // namespace tarvo
