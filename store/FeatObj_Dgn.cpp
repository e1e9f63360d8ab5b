// The DGN conversion table: its rows, the table generated from a DGN drawing with the element count of
// each symbology, its default files and the conversion report.
#include "store/FeatObj.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DStream.h"          // fmOpenRead
#include "foundation/DSysUtil_Compare.h" // TCompareObject
#include "foundation/DSysUtil_Files.h"   // AppDir
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Format.h"

#include <cstdlib>

namespace tarvo {

namespace {

// The stock comparisons need no state: one object serves every table, so that tables can tell the
// comparison in force.
const TCompareObject& StockComparators() {
    static const TCompareObject cmp;
    return cmp;
}

} // namespace

TFeatureDgn::TFeatureDgn()
    : TFeatureObj0(uint16_t(sizeof(TDgnFeatureRec)), offsetof(TDgnFeatureRec, Name)),
      StyleName(std::make_unique<TMemRec>(uint16_t(sizeof(TDgnStyleName)), 0, 4)),
      LibName(FindDgnFile("KATASTR.CEL", {}, "KATASTR.CEL")) {
    // Set before any row is looked up, since FindRow compares through FExact.
    FExact = FeatComp();
    // The comparator is bound to this object, which stays valid because tables cannot be copied.
    StyleName->SetComp(MethodComp(*this, &TFeatureDgn::CompUStyl));
}

TFeatureDgn::~TFeatureDgn() = default;

void TFeatureDgn::BuildNameIndex() {
    BuildNameIndexBy(MethodComp(*this, &TFeatureDgn::CompName));
}

int32_t TFeatureDgn::FindNameIndex(const std::string& name) {
    return FindNameIndexBy(name);
}

CompareType TFeatureDgn::CompIDF(const void* p1, const void* p2) const {
    return CompRowIDF(p1, p2);
}

CompareType TFeatureDgn::CompName(const void* p1, const void* p2) const {
    return CompRowName(p1, p2);
}

// Reads the first four bytes of each record as a signed number, so TDgnStyleName has to begin with
// its style number; style -2 sorts before 0.
CompareType TFeatureDgn::CompUStyl(const void* p1, const void* p2) const {
    return Cmp(LoadFrom<int32_t>(p1), LoadFrom<int32_t>(p2));
}

TSortComp TFeatureDgn::FeatComp() const {
    return MethodComp(StockComparators(), &TCompareObject::CompDgnFeat);
}

TDgnFeatureRec* TFeatureDgn::FindFeat(const TDgnFeatureRec& p, int32_t& index) {
    return static_cast<TDgnFeatureRec*>(FindRow(&p, index));
}

// Rebuilds the table in one pass over the drawing: an element whose symbology already has a row
// raises that row's count, any other adds a row. Three elements of one symbology end as one row
// with CountEl 3.
void TFeatureDgn::DgnToFED(TDgnObj& dgn) {
    Clear();
    // Clear drops the comparator, so it is set again before rows arrive; without it FindRow could
    // not use its binary search.
    DFM->SetComp(FeatComp());
    StyleName->Clear();
    // A drawing without a style table counts as one with no styles.
    const int32_t styles = dgn.StyleName ? dgn.StyleName->Count() : 0;
    for (int32_t i = 0; i < styles; ++i)
        StyleName->AppendRecord(dgn.StyleName->GetRecPtr(i));
    StyleName->Post();
    dgn.AnalFeature([this](TDgnObj& d) {
        TDgnFeatureRec r = d.GetDgnFeatRec();
        int32_t i = -1;
        if (TDgnFeatureRec* found = FindFeat(r, i)) {
            // FindFeat gives the row in place, so this changes the table itself.
            ++found->CountEl;
            return;
        }
        r.CountEl = 1;
        DFM->AppendRecord(&r);
        // Posted row by row, because the search for the next element has to find this one.
        DFM->Post();
    });
    FAnalFileName = dgn.FileName();
    // MaxFea is 0 after Clear, so rows without a number get 1, 2, 3 and on in row order.
    Finish(true);
}

void TFeatureDgn::LoadFromDgn(const std::string& jm) {
    TDgnObj dgn(jm, fmOpenRead | fmShareDenyNone, nullptr);
    DgnToFED(dgn);
}

// "ROAD&2" is linked as "ROAD"; a name with neither character is used whole, and one that begins
// with either gives an empty key, which leaves the row out.
void TFeatureDgn::LinkLyx(TFeatureQYD* VFea) {
    // The key is the name up to "&" or "^", without blanks and control characters at its ends.
    LinkRows(VFea, MethodComp(*this, &TFeatureDgn::CompName), MethodComp(*this, &TFeatureDgn::CompIDF),
             [](const std::string& name) { return TrimA(name.substr(0, name.find_first_of("&^"))); });
}

void TFeatureDgn::ListCount(std::vector<std::string>* st, int32_t& nErr) {
    nErr = 0;
    if (!st)
        return;
    const char* columns = "Typ Vrstva Barva Sila Styl Fn/Cell Pocet";
    // The sign of CountEl splits the rows: above 0 is converted, 0 or below is not, so each row
    // appears in exactly one of the two lists.
    auto rowLines = [&](bool converted) {
        const int32_t n = Count();
        for (int32_t i = 0; i < n; ++i) {
            const auto& r = *static_cast<const TDgnFeatureRec*>(GetFeat(i));
            if ((r.CountEl > 0) != converted)
                continue;
            // Counts here are 0 or negative, so subtracting adds their size: -5 raises nErr by 5.
            if (!converted)
                nErr -= r.CountEl;
            const std::string what = r.Typ == 0   ? AnsiToUtf8(r.Cell.Str())
                                     : r.Typ == 1 ? std::to_string(r.font)
                                                  : std::string();
            // Widened before abs, since the size of the lowest 32-bit value does not fit in 32
            // bits.
            st->push_back(
                platform::Format("%d     %2d    %3d   %d  %4d  %6s %6d",
                                 {r.Typ, r.LVL, r.COL, r.SIL, r.STY, what, std::abs(int64_t(r.CountEl))}));
        }
    };
    st->clear();
    st->push_back("Nepřevedené elementy:");
    st->push_back(columns);
    rowLines(false);
    st->push_back("");
    st->push_back("Převedené elementy:");
    st->push_back(columns);
    rowLines(true);
    st->push_back("Typ 0=buňka 1=text 2=linie");
}

void TFeatureDgn::Finish(bool autoNum) {
    // SeedName is replaced by the path found. When nothing is found it becomes empty, and the next
    // call starts from the default name again.
    SeedName = FindDgnFile(SeedName.empty() ? "SDMAPM2D.DGN" : SeedName, {}, "SDMAPM2D.DGN");
    FinishRows(autoNum);
}

std::string TFeatureDgn::FindDgnFile(const std::string& name, const std::string& folder,
                                     const std::string& fallback) {
    const std::string path = ReplaceCharA(name, '\\', '/');
    if (!path.empty()) {
        // Only an absolute name as it stands: a relative one is never taken from the current folder.
        if (path.front() == '/')
            if (std::string f = platform::FindFileNoCase(path); !f.empty())
                return f;
        // "\cells\A.CEL" is first tried as "/cells/A.CEL", then as "cells/A.CEL" below each
        // folder.
        const std::string rel = path.front() == '/' ? path.substr(1) : path;
        // The caller's folder goes before the program's; an empty one is skipped, so the name is
        // not looked up relative to the current folder.
        for (const std::string& dir : {folder, AppDir()})
            if (!dir.empty() && !rel.empty())
                if (std::string f = platform::FindFileNoCase(AddPathDelim(dir) + rel); !f.empty())
                    return f;
    }
    // Reached for an empty name too, so a caller without a name still gets the fallback file if it
    // exists.
    return AppDir().empty() ? std::string() : platform::FindFileNoCase(AppDir() + "Dikat/" + fallback);
}

} // namespace tarvo
