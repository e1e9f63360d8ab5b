/*
 * Sorts a catalogue's line features into two lists and turns the boxes of one page into a topology
 * record. SetFeaM has to attach a catalogue first, since without one OK returns before it touches
 * the target. OK resets the masks and the hint, lets OkKN or OkList fill the work record WTopo,
 * then copies its bits and Ityp to the target. WTopo.EBits only borrows the set that FBits owns,
 * so SetFeaM changes both together.
 */
#include "areas/VybFeat.h"

#include "foundation/DClasses.h"        // TEBits
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

// Offered on "Jiná kresba" whatever their topology role.
constexpr const char* NamedDalsi[] = {"Chrán. území",  "Chrán. území_Nh",  "Chrán. území_Sh",
                                      "Ochran. pásmo", "Ochran. pásmo_Nh", "Ochran. pásmo_Sh",
                                      "Bonity",        "Bonity_Nh",        "Bonity_Sh",
                                      "Bonitní díly",  "rozh.kultur"};

constexpr const char* HraniceHint[] = {"St;", "Kr;", "Ok;", "Ob;", "Ku;", "Pa;", "Zj;", "Vn;"};
constexpr const char* DvHint[] = {"Bu;", "Bo;", "Oc;", "Ch;", "Br;"};

TVybFeatItem ItemOf(const TFeatureRec& f) {
    return {AnsiToUtf8(f.Hint.Str()), f.IDF};
}

void SortByText(std::vector<TVybFeatItem>& list) {
    // The order is by UTF-8 bytes, so a text starting with an accented letter comes after those
    // starting with A to Z. Equal texts keep the order in which they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const TVybFeatItem& a, const TVybFeatItem& b) { return a.Text < b.Text; });
}

} // namespace

TVybFeat::TVybFeat() = default;
// Defined here because the header only declares TEBits, and unique_ptr needs the full type to
// delete it.
TVybFeat::~TVybFeat() = default;

void TVybFeat::SetFeaM(TFeatureQYD* catalogue) {
    if (catalogue == FFeaM)
        return;
    FFeaM = catalogue;
    FBits = catalogue ? catalogue->CreateFBits() : nullptr;
    WTopo.EBits = FBits.get();
    FBremena.clear();
    FDalsi.clear();
    if (!catalogue)
        return;
    for (const TFeatureRec& f : catalogue->Features()) {
        if (f.Typ != Fea_Line)
            continue;
        if (f.TopN >= 8 && f.TopN <= 14)
            FBremena.push_back(ItemOf(f));
        else if (f.TopN == 4 || f.TopN == 15 || f.TopN == 16)
            FDalsi.push_back(ItemOf(f));
    }
    // GotoName positions the catalogue on the feature and aFeat reads it from there, so no other
    // lookup may come between them.
    for (const char* name : NamedDalsi)
        if (catalogue->GotoName(name))
            FDalsi.push_back(ItemOf(catalogue->aFeat()));
    SortByText(FBremena);
    SortByText(FDalsi);
}

uint16_t TVybFeat::IdfOf(const char* name) const {
    return FFeaM && FFeaM->GotoName(name) ? FFeaM->aFeat().IDF : 0;
}

void TVybFeat::OkKN(const TVybFeatBoxes& boxes) {
    // Typ below 0 becomes 0 and Typ above 4 becomes 3.
    const uint16_t kind = boxes.Typ == 4 ? 21 : uint16_t(std::clamp(boxes.Typ, 0, 3));
    // Box i sets bit i: the default boxes, the first six checked, give PMask 63 and the hint
    // "St;Kr;Ok;Ob;Ku;Pa;".
    for (size_t i = 0; i < boxes.Hranice.size(); ++i)
        if (boxes.Hranice[i]) {
            PMask |= uint16_t(1u << i);
            SelHint += HraniceHint[i];
        }
    for (size_t i = 0; i < boxes.Dv.size(); ++i)
        if (boxes.Dv[i]) {
            DMask |= uint16_t(1u << i);
            SelHint += DvHint[i];
        }
    std::vector<uint16_t> extra;
    if (boxes.Pomocna3)
        if (const uint16_t idf = IdfOf("Pomocná 3")) {
            extra.push_back(idf);
            SelHint += "Pomocná 3;";
        }
    if (boxes.Bonity) {
        // Kinds 2 and 21 take their soil-quality lines without counting as a soil-quality choice.
        const bool bon = kind <= 1 || kind == 3;
        // Kind 0 takes "Bonity" alone, kind 1 adds "_Nh", kinds 2 and 21 add "_Sh", and kind 3
        // adds both.
        std::vector<const char*> names{"Bonity"};
        if (kind == 1 || kind == 3)
            names.push_back("Bonity_Nh");
        if (kind != 0 && kind != 1)
            names.push_back("Bonity_Sh");
        for (const char* name : names)
            if (const uint16_t idf = IdfOf(name)) {
                extra.push_back(idf);
                JeBon |= bon;
            }
    }
    FFeaM->SetFBitsLineArr(kind, PMask, DMask, &WTopo, extra);
}

void TVybFeat::OkList(const TVybFeatBoxes& boxes) {
    const auto& list = boxes.Page == vfBremena ? FBremena : FDalsi;
    std::vector<uint16_t> ids;
    // Walking the list rather than Checked keeps the hint in list order and drops checked
    // identifiers that are not on this page.
    for (const TVybFeatItem& it : list) {
        if (std::find(boxes.Checked.begin(), boxes.Checked.end(), it.Idf) == boxes.Checked.end())
            continue;
        ids.push_back(it.Idf);
        SelHint += it.Text + ";";
        if (boxes.Page == vfDalsi) {
            JeBon |= it.Text.find("bonit") != std::string::npos;
            JeZabStavba |= it.Text.find("Zábor stavební objekty") != std::string::npos;
        }
    }
    FFeaM->SetFBitsArr(ids, WTopo.EBits, true);
}

void TVybFeat::OK(const TVybFeatBoxes& boxes, TDefTopoRec& target) {
    JeOk = true;
    JeZabStavba = false;
    SelHint.clear();
    PMask = DMask = 0;
    if (!FFeaM || !WTopo.EBits)
        return;
    if (boxes.Page == vfKN)
        OkKN(boxes);
    else
        OkList(boxes);
    // Assigned, not added, so flags left from an earlier choice are gone.
    target.StatF = sfDefined | sfFeat;
    if (target.EBits)
        target.EBits->AssignFrom(WTopo.EBits);
    target.Ityp = WTopo.Ityp;
    // 0x40 is bit 6, the seventh box of Hranice. On the list pages PMask stays 0, so the flag is
    // not added there.
    if (PMask & 0x40)
        target.StatF |= 0x80;
}

} // namespace tarvo
