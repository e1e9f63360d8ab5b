// The frame and the designation of an S-JTSK map sheet drawn into the work drawing, each left out where
// the drawing already has it.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ToolPorts.h"
#include "workdrawing/DWorkGds_Windows.h"

#include "foundation/DClasses.h" // TEBits
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"
#include "store/FeatQyd.h"
#include "transform/ListJTSK.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvo {

namespace {

// The two features of a sheet scale: its frame lines and its designation.
struct TSheetFeatures {
    int32_t Mer;
    std::string_view Frame, Label;
};
constexpr TSheetFeatures SheetFeatures[] = {
    {500, "Krovak rám05", "Krovak popis05"},   {1000, "Krovak rám1", "Krovak popis1"},
    {2000, "Krovak rám2", "Krovak popis2"},    {5000, "Krovak rám5", "Krovak popis5"},
    {50000, "Krovak rám50", "Krovak popis50"},
};

// Boxes of existing frame lines remembered per sheet; the walk stops at this many.
constexpr size_t MaxFrameBoxes = 4096;

// The cursor over the elements of the feature alone within the box; the set is given back by the caller.
void StartFeature(TAbstractRepos& r, const TDRect& box, TEBits& bits) {
    TRepStatRec& c = r.wSt;
    c.TPR.ltyp.set();
    c.TPR.lkat = Levels1To127();
    r.StartObjektyF(box, false, c, 0, &bits);
}

struct TFeatureBits {
    TAbstractRepos& R;
    std::unique_ptr<TEBits> Bits;
    TFeatureBits(TAbstractRepos& r, uint16_t idf) : R(r), Bits(r.LFeaM->CreateFBits()) {
        Bits->SetBit(idf, true);
    }
    ~TFeatureBits() { R.TestFreeSEBits(Bits.get()); }
};

bool SameBox(const TDRect& a, const TDRect& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

// The boxes that the two-vertex lines of the feature within the search box span.
std::vector<TDRect> FrameBoxes(TAbstractRepos& r, const TFeatureRec& f, const TDRect& box) {
    std::vector<TDRect> boxes;
    TFeatureBits bits(r, f.IDF);
    StartFeature(r, box, *bits.Bits);
    while (boxes.size() < MaxFrameBoxes && r.NextObjekt(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (el.nVertex() == 2)
            boxes.push_back(DRectFromTwoPts(el.GetXY(0), el.GetXY(1)));
    }
    r.wSt.ActObj->Post();
    return boxes;
}

// A frame side: a line of the feature from a to b, its vertices drawn with the feature's pen.
void AddSide(TAbstractRepos& r, const TFeatureRec& f, const TDPoint& a, const TDPoint& b) {
    TElemObj line(&r, ToTypElem(2, 121));
    r.PutFeature(line, f);
    line.SetBezCisel(true);
    const TDPoint ends[] = {a, b};
    for (uint8_t i = 0; i < 2; ++i) {
        TLyxVert_2 v{};
        v.PL.XYL = r.TrObj->DP_LP(ends[i]);
        v.PL.Atr.geo = i;
        v.PL.Atr.stc = uint16_t(uint8_t(f.dh.PenS) | f.dh.PenW << 8);
        v.KK = TKK2Rec{3, 0};
        v.batr = 4;
        line.AddVertN(v);
    }
    line.ComputeLimits();
    r.AddObj(line);
}

// The four sides of the sheet not yet drawn as lines of their own; the count inserted.
int32_t InsertFrame(TAbstractRepos& r, const TFeatureRec& f, const std::array<TDPoint, 4>& c,
                    const TDRect& box) {
    const std::vector<TDRect> existing = FrameBoxes(r, f, box);
    int32_t n = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const TDPoint& a = c[i];
        const TDPoint& b = c[(i + 1) % c.size()];
        const TDRect side = DRectFromTwoPts(a, b);
        bool drawn = false;
        for (const TDRect& e : existing)
            drawn = drawn || SameBox(e, side);
        if (drawn)
            continue;
        AddSide(r, f, a, b);
        ++n;
    }
    return n;
}

bool HasText(TAbstractRepos& r, const TFeatureRec& f, const TDRect& box, const std::string& text) {
    TFeatureBits bits(r, f.IDF);
    StartFeature(r, box, *bits.Bits);
    bool found = false;
    while (!found && r.NextObjekt(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        found = TypeCode(el.eh().Typ) == 17 && el.ElTxt() == text;
    }
    r.wSt.ActObj->Post();
    return found;
}

// The designation written a metre inside the sheet's north-west corner; 1 when inserted.
int32_t InsertLabel(TAbstractRepos& r, const TFeatureRec& f, const TDPoint& nw, const TDRect& box,
                    const std::string& text) {
    if (HasText(r, f, box, text))
        return 0;
    TGdsTxParam p;
    r.GetTxtPar(f.IDF, p);
    p.fc = 128;
    p.TypRam = 0;
    TElemObj el(&r, ToTypElem(2, 17));
    r.PutFeature(el, f);
    el.SetJenNacrt(false);
    el.SetBezCisel(true);
    el.SetText({nw.X + 1, nw.Y - 1}, p, text, 0, false);
    el.ElStat |= esSize;
    el.ComputeLimits();
    r.AddObj(el);
    return 1;
}

} // namespace

int32_t TGdsPoly::VlozListKrov(const TListKrovak1& LK, int32_t Mer, int32_t Typ) {
    TAbstractRepos* r = FObj.get();
    const TSheetFeatures* sheet = nullptr;
    for (const TSheetFeatures& s : SheetFeatures)
        if (s.Mer == Mer)
            sheet = &s;
    if (!r || !r->LFeaM || !sheet)
        return 0;
    const std::string name = NazevListuSM5(LK, Mer);
    const std::array<TDPoint, 4> c = RohyListuSM5(LK, Mer);
    const TDRect box = InflateDRect(DRectFromTwoPts(c[0], c[2]), 1);
    TFeatureQYD& cat = *r->LFeaM;
    int32_t n = 0;
    if ((Typ & 1) && cat.GotoName(sheet->Frame)) {
        const TFeatureRec frame = cat.aFeat();
        n += InsertFrame(*r, frame, c, box);
    }
    if ((Typ & 2) && !name.empty() && cat.GotoName(sheet->Label)) {
        const TFeatureRec label = cat.aFeat();
        n += InsertLabel(*r, label, c[0], box, name);
    }
    return n;
}

void TGdsPoly::VlozListKrov1(int32_t Typ) {
    const auto* sheets = AppWindowAs<TKrovKladWindow>(TWinClass::TFKrovKlad);
    if (sheets && VlozListKrov(sheets->List(), sheets->FMer(), Typ) > 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

} // namespace tarvo
