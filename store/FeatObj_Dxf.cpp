// The DXF conversion table: rows that hold indexes into the table's layer, text-style and line-type
// lists, the table generated from a DXF file (which becomes its block library), rows found by the
// names of their layer and line type, and the pen styles of the line types.
#include "store/FeatObj.h"

#include "formats/dxf/DxfObj.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Utf8.h" // UpperCaseUtf8

#include <charconv>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

TDxfFeatureRec Dxf(const void* p) {
    return LoadFrom<TDxfFeatureRec>(p);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Two 8-bit names equal without regard to letter case; the code page's letters are mapped only where
// the bytes differ beyond ASCII.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if ((uint8_t(a[i]) | uint8_t(b[i])) & 0x80)
            return platform::UpperCaseUtf8(AnsiToUtf8(a)) == platform::UpperCaseUtf8(AnsiToUtf8(b));
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

constexpr size_t TxNameLen = 29; // the names of the text form of a row

template <class T, class N> int32_t PosOfName(const std::vector<T>& list, N name, std::string_view key) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameNameNoCase(name(list[i]).substr(0, TxNameLen), key))
            return int32_t(i);
    return -1;
}

// "MP_n": the pen style n.
bool MpPenStyle(const std::string& upper, uint8_t& pen) {
    const size_t us = upper.find('_');
    if (us == std::string::npos || upper.compare(0, us, "MP") != 0 || us + 1 == upper.size())
        return false;
    int v = 0;
    const char* end = upper.data() + upper.size();
    const auto [p, ec] = std::from_chars(upper.data() + us + 1, end, v);
    if (ec != std::errc() || p != end || v < 0 || v > 255)
        return false;
    pen = uint8_t(v);
    return true;
}

} // namespace

TFeatureDxf::TFeatureDxf()
    : TFeatureObj0(uint16_t(sizeof(TDxfFeatureRec)), offsetof(TDxfFeatureRec, Name)),
      wfe(std::make_unique<TMemRec>(uint16_t(sizeof(TDxfFeatureRec)), 0, 32)) {
    FExact = FeatComp();
    FNear = MethodComp(*this, &TFeatureDxf::CompTyp);
    wfe->SetComp(FeatComp());
    aDFeat.ZnScale = 1.0f;
}

TFeatureDxf::~TFeatureDxf() = default;

void TFeatureDxf::BuildNameIndex() {
    BuildNameIndexBy(MethodComp(*this, &TFeatureDxf::CompName));
}

int32_t TFeatureDxf::FindNameIndex(const std::string& name) {
    return FindNameIndexBy(name);
}

CompareType TFeatureDxf::CompIDF(const void* p1, const void* p2) const {
    return CompRowIDF(p1, p2);
}

CompareType TFeatureDxf::CompName(const void* p1, const void* p2) const {
    return CompRowName(p1, p2);
}

CompareType TFeatureDxf::CompFeat(const void* p1, const void* p2) const {
    const TDxfFeatureRec a = Dxf(p1), b = Dxf(p2);
    if (const CompareType c =
            FirstOf({Cmp(a.TypX, b.TypX), Cmp(a.LVL, b.LVL), Cmp(a.Col, b.Col), Cmp(a.STY, b.STY)}))
        return c;
    return a.TypX == 0 ? CompBytes(a.Znb, b.Znb) : a.TypX == 1 ? Cmp(a.font, b.font) : 0;
}

CompareType TFeatureDxf::CompTyp(const void* p1, const void* p2) const {
    const TDxfFeatureRec a = Dxf(p1), b = Dxf(p2);
    if (const CompareType c = FirstOf({Cmp(a.TypX, b.TypX), a.LVL != 0 ? Cmp(a.LVL, b.LVL) : CompareType(0)}))
        return c;
    return a.TypX == 1 ? Cmp(a.font, b.font) : a.TypX == 0 ? CompBytes(a.Znb, b.Znb) : 0;
}

TSortComp TFeatureDxf::FeatComp() const {
    return MethodComp(*this, &TFeatureDxf::CompFeat);
}

TDxfFeatureRec* TFeatureDxf::FindFeat(const TDxfFeatureRec& p, int32_t& index) {
    return static_cast<TDxfFeatureRec*>(FindRow(&p, index));
}

TDxfFeatureRec* TFeatureDxf::FindNearFeat(const TDxfFeatureRec& p, int32_t& index) {
    return static_cast<TDxfFeatureRec*>(FindNearRow(&p, index));
}

TDxfFeatureRec* TFeatureDxf::FindTxFeat(const TDxfTxFeatureRec& p, int32_t& index) {
    index = -1;
    const int32_t layer = PosOfName(
        Layers, [](const TLayer& l) { return l.jmeno.Str(); }, p.Layer.Str());
    const int32_t ltype = PosOfName(
        LTypeJm, [](const TLTypeJm& l) { return l.Name.Str(); }, p.TxSTY.Str());
    // Rows keep both positions in a byte: a list entry beyond it has no row.
    if (layer < 0 || ltype < 0 || layer > 255 || ltype > 255)
        return nullptr;
    TDxfFeatureRec key;
    std::memcpy(static_cast<void*>(&key), &p, sizeof key);
    key.LVL = uint8_t(layer);
    key.STY = uint8_t(ltype);
    return FindFeat(key, index);
}

TDxfTxFeatureRec TFeatureDxf::FeatToTxFeat(const TDxfFeatureRec& p) const {
    TDxfTxFeatureRec r;
    std::memcpy(static_cast<void*>(&r), &p, sizeof p);
    r.Layer.Assign(p.LVL < Layers.size() ? Layers[p.LVL].jmeno.Str().substr(0, TxNameLen) : std::string());
    r.TxSTY.Assign(p.STY < LTypeJm.size() ? LTypeJm[p.STY].Name.Str() : std::string());
    return r;
}

void TFeatureDxf::LoadFromDxf(const std::string& jm) {
    // A file that cannot be read leaves the table and its block library as they were.
    auto dxf = std::make_unique<TDxfObj>(jm);
    dxf->DxfAnal(false, true);
    LibName = jm;
    CelDxf = std::move(dxf);
    FCelDxfRead = true;
    FAnalFileName = jm;
    Clear();
    DFM->SetComp(FeatComp());
    CelDxf->AnalFeature(
        [this](void*, TDxfObj& d) {
            TDxfFeatureRec r;
            int32_t at = -1;
            if (d.GetFeatId(r) && !FindRow(&r, at)) {
                DFM->AppendRecord(&r);
                DFM->Post();
            }
        },
        nullptr);
    LayerCount = CelDxf->LayerCount();
    Layers.assign(CelDxf->TabLayer(), CelDxf->TabLayer() + LayerCount);
    StyleCount = std::min<int32_t>(CelDxf->StyleCount(), int32_t(Styles.size()));
    Styles = {};
    std::copy_n(CelDxf->TabStyle().begin(), StyleCount, Styles.begin());
    LTypeCount = CelDxf->LTypeCount();
    LTypeJm.assign(size_t(LTypeCount), TLTypeJm{});
    for (int32_t i = 0; i < LTypeCount; ++i)
        LTypeJm[size_t(i)].Name.Assign(CelDxf->GetLTypeName(i).substr(0, TxNameLen));
    ResolvePenStyles();
    FinishRows(true);
}

TDxfObj* TFeatureDxf::BlockLibrary() {
    if (!FCelDxfRead) {
        // Asked once: a library that cannot be read fails this first ask and is none afterwards.
        FCelDxfRead = true;
        // The blocks with their elements, the entities passed over.
        auto lib = std::make_unique<TDxfObj>(LibName);
        lib->DxfAnal(false, false);
        CelDxf = std::move(lib);
    }
    return CelDxf.get();
}

void TFeatureDxf::ResolvePenStyles() {
    const std::vector<TMapTypCarRec> map =
        !LibName.empty() ? TDxfObj::InitMapTypCar() : std::vector<TMapTypCarRec>{};
    for (TLTypeJm& lt : LTypeJm) {
        const std::string name = platform::UpperCaseUtf8(AnsiToUtf8(lt.Name.Str()));
        const auto m = std::find_if(map.begin(), map.end(), [&](const TMapTypCarRec& r) {
            return platform::UpperCaseUtf8(r.Name) == name;
        });
        if (m != map.end())
            lt.PenS = m->Style;
        else
            MpPenStyle(name, lt.PenS);
    }
}

void TFeatureDxf::LinkLyx(TFeatureQYD* VFea) {
    LinkRows(VFea, MethodComp(*this, &TFeatureDxf::CompName), MethodComp(*this, &TFeatureDxf::CompIDF),
             [](const std::string& name) { return name.substr(0, name.find('&')); });
}

} // namespace tarvo
