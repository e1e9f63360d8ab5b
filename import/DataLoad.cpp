// The loader's frame: its life, the feature translation table with its look-ups, the symbol collector,
// the current vertex, point numbers read from text, and the matching of imported points to the drawing's
// list; the readers are dispatched by the loader kind.
#include "import/DataLoad.h"

#include "foundation/DMath.h"           // MathCtx
#include "foundation/DMemRec.h"         // TMemRec
#include "foundation/DSort.h"           // SortAsQuickSort
#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // TXyzActPoint
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Hooks.h"   // ReposPorts
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "dgn/model/DgnObjN.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// Gives the first non-zero result, so {0, -1, 1} yields -1 and a full tie yields 0. The arguments
// are all computed before the call, so a later comparison may not rely on an earlier one having
// been equal.
CompareType FirstOf(std::initializer_list<CompareType> cs) {
    for (const CompareType c : cs)
        if (c != 0)
            return c;
    return 0;
}

// Copies the entry out byte by byte, so the untyped pointer need not be aligned for the record.
TInpLyxFeatRec Entry(const void* p) {
    TInpLyxFeatRec r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

// The fields the collected symbols are ordered by, copied out of record Rec (from 1).
struct TZnbItem {
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Znb = 0;
    // Keeps the tie to the source record while the items are reordered; SortZnb reads the record
    // back from place Rec - 1.
    int32_t Rec = 0;
};

// The symbols' order: position, then code.
CompareType CompMZnb(const TZnbItem& a, const TZnbItem& b) {
    return FirstOf({Cmp(a.X, b.X), Cmp(a.Y, b.Y), Cmp(a.Znb, b.Znb)});
}

// The n records of m (posted, its cursor reset) into the order of CompMZnb as the records' own
// quicksort leaves them: copies of the compared fields are sorted, then each record moved once.
void SortZnb(TMemRec& m, int32_t n) {
    constexpr size_t len = sizeof(TAbstSymbRec1N);
    uint8_t* base = m.Memory();
    std::vector<TZnbItem> items(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TAbstSymbRec1N rec;
        std::memcpy(&rec, base + size_t(i) * len, len);
        const TAbstSymbRec0 head = rec.Body<TAbstSymbRec0>();
        items[size_t(i)] = {head.p.XYL.X, head.p.XYL.Y, head.Znb, i + 1};
    }
    // Symbols equal in position and code may still differ in level or body. FlushZnb keeps the
    // first of such a run, so the order this sort gives to equals decides which one reaches the
    // drawing.
    SortAsQuickSort(items, &TZnbItem::Rec, true, CompMZnb);
    // The reordered records need a buffer of their own: moved in place, one would overwrite
    // another not yet copied.
    std::vector<uint8_t> sorted(size_t(n) * len);
    for (size_t k = 0; k < items.size(); ++k)
        std::memcpy(sorted.data() + k * len, base + size_t(items[k].Rec - 1) * len, len);
    std::memcpy(base, sorted.data(), sorted.size());
}

// Role flags and the code substitutes of the features with a role, by their exact names.
struct TRoleRow {
    const char* Name; // UTF-8
    uint16_t Flags;
    uint16_t NoCode; // fea3 of the feature without a code, 0 none
};
// The two NoCode values also serve as marks: InitFeat tells by them whether the final code goes to
// IDF_Sk_9 (0xFFFF) or IDF_Sk_8 (0xFFFE), so changing them here means changing the tests there.
constexpr TRoleRow RoleRows[] = {
    {"Prodl.šipky", rfArrow, 0}, {"PK prodl.šipky", rfArrow, 0}, {"PK šipka", rfArrow, 0},
    {"Šipka", rfArrow, 0},       {"PK parc.popis", 8, 0},        {"Parcela popis", 2, 0},
    {"Parcela pozem.", 1, 0},    {"Parcela staveb.", 1, 0},      {"PK parc.pozem.", 4, 0},
    {"PK parc.staveb.", 4, 0},   {"Jiné KU pozem.", 4, 0xFFFF},  {"Jiné KU staveb.", 4, 0xFFFE},
};

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// The variant of a feature by its name.
uint8_t VariantOf(std::string_view name) {
    // Tested before the plus sign, so a name holding both " Z" and " +" gets variant 2.
    if (Contains(name, " Z"))
        return 2;
    if (Contains(name, " +"))
        return 1;
    static const std::string zNames = Utf8ToAnsi("1.05Z,1.05bez,1.05nova,1.05zpřes,");
    // The name is sought inside the list, not the other way round. An empty name is kept out
    // because an empty string is found in every string.
    if (!name.empty() && Contains(zNames, name))
        return 2;
    // This name has no blank before its plus sign, so the " +" test above misses it.
    return name == "2.18+" ? 1 : 0;
}

// A run of digits as a number; false when a character is not a digit (pos its 1-based position).
bool Digits(std::string_view s, size_t at, size_t len, uint16_t& value, int32_t& pos) {
    // The range at..at+len must lie within s. On failure value keeps its old content. The callers
    // pass at most four digits, so 9999 is the largest result and the narrowing to 16 bits loses
    // nothing.
    uint32_t v = 0;
    for (size_t i = at; i < at + len; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            pos = int32_t(i + 1);
            return false;
        }
        v = v * 10 + uint32_t(s[i] - '0');
    }
    value = uint16_t(v);
    return true;
}

} // namespace

TWorkDataLoad::TWorkDataLoad(const TDataLoadPar& dlp)
    : MznbN(std::make_unique<TMemRec>(uint16_t(sizeof(TAbstSymbRec1N)), 128, 128)), FDlp(dlp) {
    GlobScaleCell = dlp.ScaleCell;
    GlobScaleTxt = dlp.ScaleTxt;
    // FiKK is the code SetVertKK gets when no listed point matches: 3 for a positive K_P,
    // otherwise K_O without its sign, so -8 becomes 8.
    FiKK = dlp.KK.K_P > 0 ? 3 : uint8_t(std::abs(int32_t(dlp.KK.K_O)));
    // Must come before V.KK is set, since it replaces the whole of V.
    ClearVert();
    V.KK = dlp.KK;
    // The starting group for ParseCisloB, which fills the missing leading parts of a short number
    // from it until a group header replaces it.
    Cb4Skup = MakeCisloBoduKey(10, 1, 0, 0);
    Operator_ID = {{8, 4196}, -1};
    KATUZE_PUV = {{8, 4197}, 0};
    Geom4Atr = {{8, 4199}, -2147483647};
}

TWorkDataLoad::~TWorkDataLoad() = default;

void TWorkDataLoad::InitFeat(TFeatureQYD* catalogue, TImportMapping* mapping, int32_t kind) {
    InitFeat(catalogue, mapping ? mapping->Table() : nullptr, kind);
}

// Typ decides which of the three table pointers takes the mapping: -2 FeaX, -1 FeaK, anything else
// FeaD. A table of another class makes that pointer null; the other two stay as they were.
void TWorkDataLoad::InitFeat(TFeatureQYD* aFeaM, TFeatureObj0* aFeaD, int32_t Typ) {
    JeLyxProjekt = false;
    FeaM = aFeaM;
    if (Typ == -2)
        FeaX = dynamic_cast<TFeatureDxf*>(aFeaD);
    else if (Typ == -1)
        FeaK = dynamic_cast<TFeatureFyt*>(aFeaD);
    else
        FeaD = dynamic_cast<TFeatureDgn*>(aFeaD);
    // Emptied before the early return, so a missing or empty catalogue leaves an empty table and
    // every look-up misses.
    PFea.clear();
    if (!aFeaM || aFeaM->Count() == 0)
        return;
    static const std::string gps = "GPS";
    for (const TFeatureRec& f : aFeaM->Features()) {
        const std::string name = f.Name.Str();
        if (f.Typ == Fea_None || !(f.StatX & 1) || Contains(name, gps))
            continue;
        TInpLyxFeatRec e;
        e.idf = f.IDF;
        e.fea3 = f.LyxFea;
        e.lvl = f.Lvl;
        e.typ = f.Typ;
        e.fea4 = VariantOf(name);
        for (const TRoleRow& row : RoleRows) {
            // Catalogue names are held in the ANSI code page, so the UTF-8 row name is converted
            // before the comparison.
            if (name != Utf8ToAnsi(row.Name))
                continue;
            e.MFlaD1 = row.Flags;
            // The substitute goes in first, so the member set below receives the code the entry
            // really carries: the catalogue's own if there is one, else 0xFFFF or 0xFFFE.
            if (row.NoCode != 0 && e.fea3 == 0)
                e.fea3 = row.NoCode;
            if (row.NoCode == 0xFFFF)
                IDF_Sk_9 = e.fea3;
            else if (row.NoCode == 0xFFFE)
                IDF_Sk_8 = e.fea3;
            break;
        }
        PFea.push_back(e);
    }
    // The sort keys run typ, fea3, lvl, fea4, idf. CompFea1 and CompFea compare leading parts of
    // that same order, which is what lets both binary searches work on the one table.
    std::sort(PFea.begin(), PFea.end(),
              [this](const TInpLyxFeatRec& a, const TInpLyxFeatRec& b) { return CompFeaX(&a, &b) < 0; });
}

// The coarse key: entries that differ just in level, variant or identifier count as equal and
// stand side by side in the sorted table.
CompareType TWorkDataLoad::CompFea1(const void* p1, const void* p2) const {
    const TInpLyxFeatRec a = Entry(p1), b = Entry(p2);
    return FirstOf({Cmp(a.typ, b.typ), Cmp(a.fea3, b.fea3)});
}

CompareType TWorkDataLoad::CompFea(const void* p1, const void* p2) const {
    const TInpLyxFeatRec a = Entry(p1), b = Entry(p2);
    return FirstOf({CompFea1(p1, p2), Cmp(a.lvl, b.lvl), Cmp(a.fea4, b.fea4)});
}

// The identifier as last key settles the order of entries that CompFea finds equal, so it does not
// depend on the catalogue's order.
CompareType TWorkDataLoad::CompFeaX(const void* p1, const void* p2) const {
    const TInpLyxFeatRec a = Entry(p1), b = Entry(p2);
    return FirstOf({CompFea(p1, p2), Cmp(a.idf, b.idf)});
}

// Gives the index of a match or, on a miss, -lo - 1, where lo is the place the key would take. A
// key belonging before index 3 gives -4 and one before index 0 gives -1, so a miss is negative
// even there. Among entries equal but for idf, the one the halving meets first is returned.
int32_t TWorkDataLoad::FindPFea(const TInpLyxFeatRec& Key) const {
    int32_t lo = 0, hi = nFea() - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const CompareType c = CompFea(&Key, &PFea[size_t(mid)]);
        if (c < 0)
            hi = mid - 1;
        else if (c > 0)
            lo = mid + 1;
        else
            return mid;
    }
    return -lo - 1;
}

int32_t TWorkDataLoad::FindPFea1(const TInpLyxFeatRec& Key) const {
    int32_t lo = 0, hi = nFea() - 1;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        const CompareType c = CompFea1(&Key, &PFea[size_t(mid)]);
        if (c < 0) {
            hi = mid - 1;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            // Steps back to the start of the run of equals, so a caller can walk forward from the
            // result through all levels and variants of the code.
            while (mid > 0 && CompFea1(&Key, &PFea[size_t(mid - 1)]) == 0)
                --mid;
            return mid;
        }
    }
    return -lo - 1;
}

// Binds the loader to a drawing and picks the element types and the symbol body layout by the
// drawing's kind. VertToSym and FlushZnb depend on both, so this must run before them.
void TWorkDataLoad::SetFOwn(TAbstractRepos& r) {
    XOwn = &r;
    FDbAtrElem.reset();
    FDesM = r.DesMist;
    JeXY2 = r.RepXY_2();
    syN = {};
    TAbstSymbRec0 head;
    // The hook may be unset; the symbol font number is then 0.
    head.fn = ReposPorts().ZnanSymbolID ? ReposPorts().ZnanSymbolID() : 0;
    head.p.Hmul = head.p.Wmul = 50;
    if (JeXY2 == ss_xxx || JeXY2 == ss_qyd) {
        EltLine = 121;
        EltCen = 122;
        EltSym = 120;
        syN.SetBody(TAbstSymbRec{head, {}});
    } else {
        EltLine = 115;
        EltCen = 116;
        EltSym = 113;
        // styp tells VertToSym which body syN holds: 1 for TAbstSymbRec_N, anything else for
        // TAbstSymbRec. It must change together with the body.
        syN.styp = 1;
        TAbstSymbRec_N n;
        n.s = head;
        syN.SetBody(n);
    }
    // Built last because it needs the EltSym chosen above.
    FDbAtrElem = std::make_unique<TElemObj>(&r, ToTypElem(2, EltSym));
}

void TWorkDataLoad::ZalozSeznam(TAbstractRepos& Sender) {
    const std::string drawing = Sender.GetFileName();
    // A list is created only when no side file is found, with letter case ignored, so existing
    // points are kept. Seznam is set in both cases.
    if (platform::FindFileNoCase(platform::SideFileName(drawing, Sender.Seznam_Ext())).empty())
        Sender.ZalozXYZ(drawing, 0);
    Seznam = true;
}

void TWorkDataLoad::FindParcIdf(const std::string& shapeFile) {
    // Index 0 is a null filler so that the places match IDFParSkup, which is filled from 1; it
    // must not reach the name look-up.
    static constexpr const char* groups[13] = {
        nullptr,           "Parcela staveb.",  "Parcela pozem.",   "Evid.nemovitostí", "PK parc.staveb.",
        "PK parc.pozem.",  "Příděl staveb.",   "Příděl pozem.",    "Jiné KU staveb.",  "Jiné KU pozem.",
        "Jiné KU GP stav.", "Jiné KU GP pozem.", "Jiné KU EN"};
    // All results are cleared before the catalogue is tested, so nothing from an earlier call
    // survives when there is none.
    SlucFea = {};
    SlucKod = 0;
    std::fill(std::begin(IDFParSkup), std::end(IDFParSkup), uint16_t(0));
    IDFPa = IDFPk = IDFPopisObj = IDFZnacka = IDFZnacka301 = 0;
    if (!FeaM)
        return;
    // Each look-up moves the catalogue's current feature, and a name not found gives 0.
    auto idf = [this](const char* name) -> uint16_t { return FeaM->GotoName(name) ? FeaM->aFeat().IDF : 0; };
    if (FeaM->GotoName("2.18")) {
        // Copied now, as the look-ups below move the current feature away.
        SlucFea = FeaM->aFeat();
        SlucKod = SlucFea.MskT.w1();
    }
    for (int32_t g = 1; g <= 12; ++g)
        IDFParSkup[g] = idf(groups[g]);
    IDFPa = idf("Pa");
    IDFPk = idf("Zj");
    IDFZnacka301 = idf("3.01");
    if (!shapeFile.empty()) {
        // Letter case is ignored: "xcp_1.shp" selects "Číslo popisné" and "4.02", while other
        // names select "Popis objektu" and "6.56". With no file name both identifiers stay 0.
        const bool cp = platform::UpperCaseUtf8(platform::ExtractFileName(shapeFile)).starts_with("XCP");
        IDFPopisObj = idf(cp ? "Číslo popisné" : "Popis objektu");
        IDFZnacka = idf(cp ? "4.02" : "6.56");
    }
}

// Resets the vertex; the second position and height get the undefined marks, because a zero could
// be taken for a coordinate.
void TWorkDataLoad::ClearVert() {
    V = TLyxVert_2{};
    V.cbN.Kat = -1;
    V.XYLpol = UndefLPoint;
    V.Zpol = UndefCoordL;
}

void TWorkDataLoad::NewActObj(uint8_t typ) {
    XOwn->St.ActObj->InitObj(ToTypElem(2, typ));
}

// The body is copied out, changed and put back, so fields not assigned here, such as the font
// number and the size factors from SetFOwn, carry over to the next symbol. The shorter body has
// room for the number's c3 part but not for the code, second position or status.
void TWorkDataLoad::VertToSym() {
    if (syN.styp == 1) {
        TAbstSymbRec_N b = syN.Body<TAbstSymbRec_N>();
        b.s.p.XYL = V.PL.XYL;
        b.s.Pid = V.PL.Pid;
        b.s.Z = V.PL.Z;
        b.s.Ats_ = 0;
        b.cbN = V.cbN;
        b.KK = V.KK;
        b.XYLpol = V.XYLpol;
        b.Zpol = V.Zpol;
        b.StatV = V.StatV;
        syN.SetBody(b);
    } else {
        TAbstSymbRec b = syN.Body<TAbstSymbRec>();
        b.s.p.XYL = V.PL.XYL;
        b.s.Pid = V.PL.Pid;
        b.s.Z = V.PL.Z;
        b.s.Ats_ = 0;
        b.cb = V.cbN.c3;
        syN.SetBody(b);
    }
}

void TWorkDataLoad::FlushZnb() {
    const int32_t n = MznbN->Count();
    if (n == 0)
        return;
    TElemObj el(XOwn, ToTypElem(2, EltSym));
    MznbN->SetComp({});
    if (n > 1)
        SortZnb(*MznbN, n);
    TAbstSymbRec0 prev{}; // the first record is compared with an all-zero one
    for (int32_t i = 0; i < n; ++i) {
        TAbstSymbRec1N rec;
        MznbN->ReadRec(&rec, i);
        const TAbstSymbRec0 head = rec.Body<TAbstSymbRec0>();
        // Sorting has put equal symbols next to each other, so comparing with the previous one
        // finds all repeats. The level is not compared: the same symbol on two levels is written
        // once.
        if (head.p.XYL == prev.p.XYL && head.Znb == prev.Znb)
            continue;
        prev = head;
        el.InitObj(ToTypElem(2, EltSym));
        el.SetLvlEl(rec.lvl);
        // The key's variant stays at its default, so the feature must agree in type, code, level
        // and that variant.
        FKey = {};
        FKey.fea3 = head.Znb;
        FKey.lvl = rec.lvl;
        FKey.typ = Fea_Point;
        const int32_t at = FindPFea(FKey);
        bool arrow = false;
        // With no matching feature the symbol is still written, on its own level, with identifier
        // 0 and the default header.
        if (at < 0) {
            el.SetIdfEl(0);
            el.SetDHdr(defdh);
            el.SetBezCisel(true);
            el.SetJenNacrt(false);
        } else {
            const TInpLyxFeatRec& e = PFea[size_t(at)];
            // Makes the feature current in the catalogue; aFeat below refers to that current one.
            FeaM->SetIDF(e.idf);
            const TFeatureRec& f = FeaM->aFeat();
            el.SetIdfEl(e.idf);
            el.SetDHdr(f.dh);
            el.SetFeatFlags(f);
            arrow = e.MFlaD1 & rfArrow;
        }
        TAbstSymbRecX raw;
        // Copies just the bytes the record's kind uses, as BodyLen reports them.
        std::memcpy(raw.Raw, rec.s, size_t(rec.BodyLen()));
        el.SetSymbRecX(raw);
        // Symbols of arrow features are dropped here: they are prepared but not added to the
        // drawing.
        if (arrow) {
            el.ElStat = 0;
            continue;
        }
        el.ElStat |= esSize;
        XOwn->AddObj(el);
    }
}

// Returns 0 for a usable number, -1 for a group header and a positive value for a refusal. With 12
// digits and the starting group 10, 1, the text "12" is padded to 000000000012, splits into 0, 0,
// 12 and becomes 10, 1, 12.
int32_t TWorkDataLoad::ParseCisloB(TCisloBoduK& cb, std::string_view text) {
    // The cast keeps characters above 127 from counting as negative and being trimmed as blanks.
    while (!text.empty() && uint8_t(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && uint8_t(text.back()) <= ' ')
        text.remove_suffix(1);
    const int32_t len = XOwn ? XOwn->DelkaCB() : 12;
    if (int32_t(text.size()) > len)
        return int32_t(text.size());
    // A 15-digit number has no split into these parts: refused as too long for them.
    if (len != 12 && len != 10)
        return int32_t(text.size());
    // Padding to full length gives each part a fixed place. An error position therefore counts in
    // the padded text: "1a" with 12 digits reports 12, not 2.
    const std::string s = std::string(size_t(len) - text.size(), '0') + std::string(text);
    uint16_t ku = 0, na = 0, bo = 0;
    int32_t pos = 0;
    const size_t kuLen = len == 12 ? 4 : 2;
    if (!Digits(s, 0, kuLen, ku, pos) || !Digits(s, kuLen, 4, na, pos) || !Digits(s, kuLen + 4, 4, bo, pos))
        return pos;
    // The second part is borrowed only when the first is missing too. "20005" splits into 0, 2, 5
    // and becomes 10, 2, 5 under the starting group, keeping its own 2.
    if (ku == 0 && na == 0) {
        ku = Cb4Skup.Part1;
        na = Cb4Skup.Part2;
    } else if (ku == 0) {
        ku = Cb4Skup.Part1;
    }
    // Stored before the range checks, so cb is changed even when one of them refuses the number; a
    // non-digit leaves it untouched.
    cb.c3 = {ku, na, bo};
    cb.ver = 0;
    if (ku <= 8)
        return 1;
    if (len == 12 && ku >= 10 && s[3] != '0')
        return 4;
    // Two digits cannot reach 100, but a first part borrowed from the group can.
    if (len == 10 && ku >= 100)
        return 1;
    // A zero last part names a group rather than a point. After "001000020000" the group is 10, 2,
    // and a following "7" reads as 10, 2, 7. An empty text also ends here and keeps the current
    // group.
    if (bo == 0) {
        Cb4Skup.Part1 = ku;
        Cb4Skup.Part2 = na;
        Cb4Skup.Part3 = 0;
        return -1;
    }
    return 0;
}

// Acts only when the mapping table names a project. Without the menu hook the name is still set,
// but JeLyxProjekt becomes false.
void TWorkDataLoad::SetProjKres() {
    if (!FeaD || FeaD->LYXPROJEKT.empty() || !XOwn)
        return;
    XOwn->SetProjKresName(FeaD->LYXPROJEKT);
    JeLyxProjekt = ReposPorts().InitMenuFastFn && ReposPorts().InitMenuFastFn(*XOwn);
}

void TWorkDataLoad::IndexSezPoints() {
    SetProjKres();
    // Reset before the list is tested, so without a list the searches do not meet points of an
    // earlier one.
    r_t.Init();
    XOwn->TestOpenSez(false, 0);
    TXyzObj0* list = XOwn->XSezObj.get();
    if (!list)
        return;
    // Points by their records in the file: the list's order shifts as the import adds points. The walk
    // steps along the number index, in the order of its places, each place not sought from the root.
    const int32_t n = list->Count();
    list->First();
    for (int32_t i = 0; i < n && !list->Eof(); ++i, list->Next()) {
        const TLPoint p = XOwn->TrObj->DP_LP(list->ActBodXY());
        // A point goes in as a rectangle of zero size. The stored id is the record index plus 1,
        // which TakeBest undoes; 0 is thus free to mean no point.
        r_t.RTreeInsertRect({p.X, p.Y, p.X, p.Y}, list->DIndex() + 1, r_t.Root);
    }
}

// Bit 1 of the result reports a match in r_sr, bit 2 one in r_srb, which takes the points
// JeBodPole accepts. With z given, a point must also have that height.
int32_t TWorkDataLoad::FindSezBodIn(const TLPoint& p, const int32_t* z) {
    r_sr = r_srb = {};
    TXyzObj0* list = XOwn ? XOwn->XSezObj.get() : nullptr;
    if (!list)
        return 0;
    const TDataTransfObj& tr = *XOwn->TrObj;
    // The look-up's values in one place: its callback then fits into the search's std::function as it
    // is, not allocated once per vertex.
    const struct {
        const TDataTransfObj& tr;
        TXyzObj0& list;
        TDPoint q;
        const int32_t* z;
    } s{tr, *list, tr.LP_DP(p), z};
    // The window is in the drawing's integer units and merely selects candidates; the distance
    // itself is measured in the list's coordinates.
    const TLRect window{p.X - 2, p.Y - 2, p.X + 2, p.Y + 2};
    r_t.RTreeSearch(r_t.Root, window, [this, &s](int32_t id) {
        // Loads the candidate into ActBod and passes over deleted ones. After the search ActBod
        // holds the last candidate read, not the best, so callers call TakeBest again with the
        // chosen id.
        if (!TakeBest(id))
            return true;
        const TDSezRec_2& b = s.list.XYZData()->ActBod->FBod();
        // Heights are compared after conversion to integer units, so they must be equal there; no
        // tolerance applies.
        if (s.z && s.tr.ToLong(b.Z) != *s.z)
            return true;
        TSezMatch& best = s.list.JeBodPole(b.CbN) ? r_srb : r_sr;
        const double d = std::hypot(b.XY.X - s.q.X, b.XY.Y - s.q.Y);
        // The strict comparison keeps the candidate met first when two are equally far.
        if (d < best.dist)
            best = {d, id};
        return true;
    });
    // The best candidate may lie beyond the tolerance: its id is then still in r_sr or r_srb, so
    // callers test the bit before using the id.
    const double tol = 1.4 * MathCtx().CurRTol;
    return (r_sr.dist < tol ? 1 : 0) | (r_srb.dist < tol ? 2 : 0);
}

int32_t TWorkDataLoad::FindSezBod(const TLPoint& p) {
    return FindSezBodIn(p, nullptr);
}

int32_t TWorkDataLoad::FindSezBodZ(const TLPoint& p, int32_t z) {
    const int32_t f = FindSezBodIn(p, &z);
    // Copied so that a later FindSezBod, which resets r_sr and r_srb, leaves the result of the
    // height search intact.
    r_srz = r_sr;
    r_srzb = r_srb;
    return f;
}

// Removes number, code and second position from a symbol; its own position, height and attribute
// stay.
void UnnumberedSymbol(TAbstSymbRec_N& b) {
    b.cbN = UndefCisloBoduK;
    b.KK.K_O = 8;
    b.KK.K_P = 0;
    b.XYLpol = UndefLPoint;
    b.Zpol = UndefCoordL;
}

std::vector<int32_t> TWorkDataLoad::SezPointsNear(const TDPoint& p, double dist) {
    std::vector<std::pair<double, int32_t>> near;
    TXyzObj0* list = XOwn ? XOwn->XSezObj.get() : nullptr;
    if (!list)
        return {};
    const TDataTransfObj& tr = *XOwn->TrObj;
    // The transformation may reverse an axis, so the window is built from the smaller and larger
    // values of both corners, widened by one unit against rounding.
    const TLPoint a = tr.DP_LP({p.X - dist, p.Y - dist}), b = tr.DP_LP({p.X + dist, p.Y + dist});
    const TLRect window{std::min(a.X, b.X) - 1, std::min(a.Y, b.Y) - 1, std::max(a.X, b.X) + 1,
                        std::max(a.Y, b.Y) + 1};
    r_t.RTreeSearch(r_t.Root, window, [&](int32_t id) {
        if (!TakeBest(id))
            return true;
        const double d = DistDP(list->XYZData()->ActBod->FBod().XY, p);
        // The window is a square, so its corners are cut off here: with dist 1, a point offset by
        // 0.9 in both axes is about 1.27 away and is dropped.
        if (d < dist)
            near.push_back({d, id});
        return true;
    });
    // Pairs sort by distance, then by id, so the ids come out nearest first and equal distances
    // have a fixed order.
    std::sort(near.begin(), near.end());
    std::vector<int32_t> ids;
    for (const auto& [d, id] : near)
        ids.push_back(id);
    return ids;
}

// On success the matched point is left in ActBod for the caller to read. A match of the other kind
// does not count.
bool TWorkDataLoad::TakeSymbolPoint(const TLPoint& p, bool controlPoint) {
    const int32_t hit = FindSezBod(p);
    return controlPoint ? (hit & 2) && TakeBest(r_srb.id) : (hit & 1) && TakeBest(r_sr.id);
}

// The order of the tests matters: the record must be read before its deleted mark can be checked.
// A refused deleted point has therefore already replaced the content of ActBod.
bool TWorkDataLoad::TakeBest(int32_t id) {
    TXyzObj0* list = XOwn ? XOwn->XSezObj.get() : nullptr;
    return list && id >= 1 && list->XYZData()->ReadBodA(*list->XYZData()->ActBod, id - 1) &&
           !JeSmazany(list->XYZData()->ActBod->FBod().RTyp);
}

void TWorkDataLoad::VertFromSez(bool keepPosition) {
    if (!XOwn || !XOwn->XSezObj)
        return;
    const TLPoint at = V.PL.XYL;
    if (!(FindSezBod(at) & 1) || !TakeBest(r_sr.id)) {
        // Without a match the vertex keeps its position and height and gets the import's default
        // attribute, shifted up four bits (3 becomes 48), and code.
        V.cbN = UndefCisloBoduK;
        V.batr = uint8_t(FDlp.atr * 16);
        SetVertKK(FiKK);
        return;
    }
    TXyzObj0& list = *XOwn->XSezObj;
    const TDataTransfObj& tr = *XOwn->TrObj;
    // A reference into ActBod, which any further search or TakeBest overwrites; read all fields
    // before calling either.
    const TDSezRec_2& b = list.XYZData()->ActBod->FBod();
    V.cbN = list.ToCisloK(b.CbN);
    if (!keepPosition)
        V.PL.XYL = tr.DP_LP(b.XY);
    V.PL.Z = tr.ToLong(b.Z);
    V.KK = b.KK;
    V.batr = b.atrN;
    V.XYLpol = IsUndefDPoint(b.XYpol) ? UndefLPoint : tr.DP_LP(b.XYpol);
    // The second height follows the second position: if that is undefined, the stored height is
    // ignored.
    V.Zpol = IsUndefDPoint(b.XYpol) ? UndefCoordL : tr.ToLong(b.Zpol);
    V.StatV = b.BStatS1;
}

// Matches by position and height together. A hit fills in number, code, attribute and status,
// while the vertex keeps its own position, even when the listed point lies slightly off.
void TWorkDataLoad::VertFromSezZ(TLyxVert_2& v) {
    if (!XOwn || !XOwn->XSezObj)
        return;
    const TLPoint at = v.PL.XYL;
    if (!(FindSezBodZ(at, v.PL.Z) & 1) || !TakeBest(r_srz.id)) {
        v.cbN = UndefCisloBoduK;
        v.batr = uint8_t(FDlp.atr * 16);
        SetVertKK(FiKK);
        return;
    }
    TXyzObj0& list = *XOwn->XSezObj;
    const TDSezRec_2& b = list.XYZData()->ActBod->FBod();
    v.cbN = list.ToCisloK(b.CbN);
    v.KK = b.KK;
    v.batr = b.atrN;
    v.StatV = b.BStatS1;
}

void TWorkDataLoad::SymFromSezZ(TAbstSymbRec_N& s) {
    if (!XOwn || !XOwn->XSezObj)
        return;
    const TLPoint at = s.s.p.XYL;
    if (!(FindSezBodZ(at, s.s.Z) & 1) || !TakeBest(r_srz.id)) {
        s.cbN = UndefCisloBoduK;
        s.batr = uint8_t(FDlp.atr * 16);
        SetVertKK(FiKK);
        return;
    }
    TXyzObj0& list = *XOwn->XSezObj;
    // Points into ActBod, so no other search may come between here and the last field read.
    const TDSezRec_2& b = list.XYZData()->ActBod->FBod();
    s.cbN = list.ToCisloK(b.CbN);
    s.KK = b.KK;
    s.batr = b.atrN;
    s.StatV = b.BStatS1;
}

// Uses the low four bits of code. Drawings of the two kinds tested below take the code alone.
// Otherwise a code above 3 clears the second position, while 3 makes that position a copy of the
// vertex and gives K_P 3, K_O -8.
void TWorkDataLoad::SetVertKK(uint8_t code) {
    V.KK.K_O = int8_t(code & 15);
    if (JeXY2 == ss_xxx || JeXY2 == ss_qyd)
        return;
    if ((code & 15) > 3) {
        V.XYLpol = UndefLPoint;
        V.Zpol = UndefCoordL;
        V.StatV = 0;
        return;
    }
    V.XYLpol = V.PL.XYL;
    // A height of zero counts as not given.
    V.Zpol = V.PL.Z != 0 ? int32_t(V.PL.Z) : UndefCoordL;
    // K_P must take the code before K_O is overwritten.
    V.KK.K_P = V.KK.K_O;
    V.KK.K_O = -8;
    V.StatV = 0x8000;
}

void TWorkDataLoad::Load(TImportLoader loader, TAbstractRepos& sender, const std::string& jmi,
                         const std::string& jmo) {
    // There is no default branch, so a loader kind without a case here would load nothing and
    // report nothing.
    switch (loader) {
    case TImportLoader::Dxf:
        LoadDxf(sender, jmi, jmo);
        return;
    case TImportLoader::VKFADO:
        LoadVKFADO(sender, jmi, jmo);
        return;
    case TImportLoader::Dgn:
        LoadDgn(sender, jmi, jmo);
        return;
    case TImportLoader::DgnSp:
        LoadDgnSp(sender, jmi, jmo);
        return;
    case TImportLoader::DgnPog:
        LoadDgnPog(sender, jmi, jmo);
        return;
    case TImportLoader::Jvf:
        LoadJvf(sender, jmi, jmo);
        return;
    case TImportLoader::Vfze:
        LoadVfze(sender, jmi, jmo);
        return;
    case TImportLoader::Gml:
        LoadGml(sender, jmi, jmo);
        return;
    case TImportLoader::Obr:
        LoadObr(sender, jmi, jmo);
        return;
    case TImportLoader::Fyt3:
        LoadFyt3(sender, jmi, jmo);
        return;
    case TImportLoader::Lyx:
        LoadLyx(sender, jmi, jmo);
        return;
    case TImportLoader::TopArc:
        LoadTopArc(sender, jmi, jmo);
        return;
    case TImportLoader::Dmt1:
        LoadDmt1(sender, jmi, jmo);
        return;
    case TImportLoader::Dmt2:
        LoadDmt2(sender, jmi, jmo);
        return;
    case TImportLoader::VRS:
        LoadVRS(sender, jmi, jmo);
        return;
    case TImportLoader::JmpXML:
        LoadJmpXML(sender, jmi, jmo);
        return;
    case TImportLoader::ArcIShp:
        LoadArcIShp(sender, jmi, jmo);
        return;
    }
}

// Cuts at the first underscore before looking for brackets, so "(123/4)_x" gives "123/4" with
// bracketed set. Only the opening bracket sets the flag: "123)" also loses its bracket but reports
// false.
std::string ParcelLabelText(std::string_view text, bool& bracketed) {
    text = text.substr(0, text.find('_'));
    bracketed = text.starts_with('(');
    if (bracketed)
        text.remove_prefix(1);
    if (text.ends_with(')'))
        text.remove_suffix(1);
    return std::string(text);
}

bool NextTextLine(TxFile& f, std::string& line) {
    if (f.eof())
        return false;
    line = f.ReadlnA();
    // A last line without a line break still counts, while the empty rest after a final break does
    // not. Empty lines in the middle are returned as lines.
    return !f.eof() || !line.empty();
}

// Runs of blanks and tabs separate once and give no empty tokens. Reading stops at maxTokens and
// the rest is dropped: " a  b c" with 2 gives "a" and "b".
std::vector<std::string> SplitBlanks(std::string_view line, size_t maxTokens) {
    std::vector<std::string> t;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (size_t i = 0; i < line.size() && t.size() < maxTokens;) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const size_t from = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > from)
            t.emplace_back(line.substr(from, i - from));
    }
    return t;
}

bool ReadNumber(std::string_view s, double& value) {
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (s.starts_with('+'))
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "1,5" and "12m" are refused, and so are the words for
    // infinity and not-a-number, which from_chars would accept. On refusal value is unchanged.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The new loader knows just its parameters; InitFeat must supply the features and SetFOwn the
// drawing before symbols can be written.
std::unique_ptr<TWorkDataLoadPort> NewWorkDataLoad(const TDataLoadPar& dlp) {
    return std::make_unique<TWorkDataLoad>(dlp);
}

} // namespace tarvo
