// The conversion table of the Fyt and OBR drawings of the older drawing program: its comparisons, the
// table generated from such a drawing through the port of their readers, and the link to a catalogue.
#include "store/FeatObj.h"

#include "foundation/DContexts.h" // RegisterStateReset
#include "platform/Exception.h"
#include "platform/Format.h"
#include "store/FeatQyd.h" // TFeaTyp

namespace tarvo {

namespace {

TFytFeatureRec Fyt(const void* p) {
    return LoadFrom<TFytFeatureRec>(p);
}

} // namespace

// The ports live in one function-local static. The comma expression registers ResetFeatureFytPorts
// once, on the first call, before the empty ports are built.
TFeatureFytPorts& FeatureFytPorts() {
    static TFeatureFytPorts ports = (RegisterStateReset(ResetFeatureFytPorts), TFeatureFytPorts{});
    return ports;
}

void ResetFeatureFytPorts() {
    FeatureFytPorts() = {};
}

// An Open port that is not set and one that returns null end alike in the exception, so a caller
// gets a source it can use without a null check.
std::unique_ptr<TFeatureFytSource> OpenFeatureFytSource(const std::string& file, bool obr) {
    const auto& open = FeatureFytPorts().Open;
    std::unique_ptr<TFeatureFytSource> source = open ? open(file, obr) : nullptr;
    if (!source)
        throw platform::Exception(platform::Format("Import způsobem %d není k dispozici", {12}));
    return source;
}

TFeatureFyt::TFeatureFyt()
    : TFeatureObj0(uint16_t(sizeof(TFytFeatureRec)), offsetof(TFytFeatureRec, Name)),
      wfe(std::make_unique<TMemRec>(uint16_t(sizeof(TFytFeatureRec)), 0, 32)) {
    FExact = FeatComp();
    FNear = MethodComp(*this, &TFeatureFyt::CompTyp);
    wfe->SetComp(FeatComp());
}

TFeatureFyt::~TFeatureFyt() = default;

void TFeatureFyt::BuildNameIndex() {
    BuildNameIndexBy(MethodComp(*this, &TFeatureFyt::CompName));
}

int32_t TFeatureFyt::FindNameIndex(const std::string& name) {
    return FindNameIndexBy(name);
}

CompareType TFeatureFyt::CompIDF(const void* p1, const void* p2) const {
    return CompRowIDF(p1, p2);
}

CompareType TFeatureFyt::CompName(const void* p1, const void* p2) const {
    return CompRowName(p1, p2);
}

// Order by Typ, LVL, SIL and STY, then by Znb for points and by font for texts. Name, Hint and IDF
// take no part, so two line rows that differ in name alone are equal here and LoadFromDrawing
// keeps the first.
CompareType TFeatureFyt::CompFeat(const void* p1, const void* p2) const {
    const TFytFeatureRec a = Fyt(p1), b = Fyt(p2);
    if (const CompareType c =
            FirstOf({Cmp(a.Typ, b.Typ), Cmp(a.LVL, b.LVL), Cmp(a.SIL, b.SIL), Cmp(a.STY, b.STY)}))
        return c;
    return a.Typ == Fea_Point ? CompBytes(a.Znb, b.Znb) : a.Typ == Fea_Text ? Cmp(a.font, b.font) : 0;
}

// The first argument is the key: its LVL 0 matches a row of any level, while a key of LVL 5 does
// not match a row of LVL 0. SIL and STY are ignored. The comparison is therefore not symmetric and
// must not be used for sorting; FindNearRow scans with it.
CompareType TFeatureFyt::CompTyp(const void* p1, const void* p2) const {
    const TFytFeatureRec a = Fyt(p1), b = Fyt(p2);
    if (const CompareType c = FirstOf({Cmp(a.Typ, b.Typ), a.LVL != 0 ? Cmp(a.LVL, b.LVL) : CompareType(0)}))
        return c;
    return a.Typ == Fea_Point ? CompBytes(a.Znb, b.Znb) : a.Typ == Fea_Text ? Cmp(a.font, b.font) : 0;
}

TSortComp TFeatureFyt::FeatComp() const {
    return MethodComp(*this, &TFeatureFyt::CompFeat);
}

TFytFeatureRec* TFeatureFyt::FindFeat(const TFytFeatureRec& p, int32_t& index) {
    return static_cast<TFytFeatureRec*>(FindRow(&p, index));
}

TFytFeatureRec* TFeatureFyt::FindNearFeat(const TFytFeatureRec& p, int32_t& index) {
    return static_cast<TFytFeatureRec*>(FindNearRow(&p, index));
}

void TFeatureFyt::LoadFromObr(const std::string& jm) {
    LoadFromDrawing(jm, true);
}

void TFeatureFyt::LoadFromFyt(const std::string& jm) {
    LoadFromDrawing(jm, false);
}

// The source is opened before Clear, so a drawing that cannot be opened leaves the rows in place,
// though FAnalFileName already names it.
void TFeatureFyt::LoadFromDrawing(const std::string& jm, bool obr) {
    FAnalFileName = jm;
    std::unique_ptr<TFeatureFytSource> source = OpenFeatureFytSource(jm, obr);
    FAnalFileName = source->FileName();
    Clear();
    // Set while the table is empty, after Clear has removed the comparator: FindRow uses its
    // binary search when the table is in this order.
    DFM->SetComp(FeatComp());
    // Moves the work rows into the table, one for each symbology. A row that wfe still holds from
    // an earlier call is found again and skipped.
    auto takeRows = [this] {
        const int32_t n = wfe->Count();
        for (int32_t i = 0; i < n; ++i) {
            const void* row = wfe->GetRecPtr(i);
            int32_t at = -1;
            if (!FindRow(row, at)) {
                DFM->AppendRecord(row);
                DFM->Post();
            }
        }
    };
    // What was read before a failure stays, numbered.
    try {
        source->AnalFeature(*wfe, takeRows);
    } catch (...) {
        // The reader goes before the rows are numbered and indexed; the exception then continues
        // to the caller.
        source.reset();
        FinishRows(true);
        throw;
    }
    source.reset();
    FinishRows(true);
}

// The key is the name up to "&": "A&x" links to the feature "A", and a name without "&" is used
// whole. Afterwards the rows are in IDF order, so FindFeat scans them.
void TFeatureFyt::LinkLyx(TFeatureQYD* VFea) {
    LinkRows(VFea, MethodComp(*this, &TFeatureFyt::CompName), MethodComp(*this, &TFeatureFyt::CompIDF),
             [](const std::string& name) { return name.substr(0, name.find('&')); });
}

} // namespace tarvo
