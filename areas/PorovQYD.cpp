/*
 * Breaks the lines of two drawings into parts in one temporary record file, sorts them so that
 * geometrically equal parts lie side by side, and picks out those that occur once and come from
 * drawing 0. Napln builds the file, NeniVeDruhem turns it into the list ferr, and UlozChybejici
 * copies the listed parts into a new drawing, so the calls go in that order. The records hold
 * element and vertex numbers rather than the elements, so saving needs the same first drawing,
 * with its numbering unchanged.
 */
#include "areas/PorovQYD.h"

#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream.h"  // fmCreate, TEHandleStream
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h"   // FileKindByExt, FileExtVersion
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "display/DGBroker.h"            // FindSourceName
#include "platform/Exception.h"
#include "platform/Files.h" // WriteFileAtomic
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // TLyxDVert_2N
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// The radius of a circle (in its second point's X), else the last point.
TLPoint Konec(const TRozlozRec& r) {
    return r.nBod == 3 ? r.C : r.B;
}

// Orders by what makes two parts match. A circle (nBod 1) compares only the X of its second point,
// the radius; an arc (nBod 3) compares C and leaves its middle B out.
CompareType PodleKlice(const TRozlozRec& a, const TRozlozRec& b) {
    if (const CompareType c = Cmp(a.A.X, b.A.X))
        return c;
    if (const CompareType c = Cmp(a.A.Y, b.A.Y))
        return c;
    if (const CompareType c = Cmp(a.nBod, b.nBod))
        return c;
    const TLPoint ka = Konec(a), kb = Konec(b);
    if (const CompareType c = Cmp(ka.X, kb.X))
        return c;
    return a.nBod == 1 ? 0 : Cmp(ka.Y, kb.Y);
}

// Returns a copy, so a record kept by the caller does not depend on the file's buffer while
// further records are read.
TRozlozRec Cast(TFile_Rec& f, int32_t i) {
    TRozlozRec r;
    std::memcpy(&r, f.RecIn(i), sizeof r);
    return r;
}

// The line of the missing part cast of the element src in the store r: the part's first vertex (its
// geometry cleared unless it is a circle's centre), the part's other vertices with the part's geometry,
// and after a circle through three vertices the vertex that follows them. The vertices keep their
// numbers but not their links, which belong to the source drawing's list.
void PridejCast(TAbstractRepos& r, const TElemObj& src, const TRozlozRec& cast) {
    TElemObj el(&r, ToTypElem(2, r.RepXY_2() > ss_qyd ? 115 : 121));
    el.eh().Lvl = src.eh().Lvl;
    el.dh() = src.dh();
    el.SetIdfEl(cast.IDF);
    // Index of the last vertex to copy: a segment (nBod 2) starting at vertex 4 ends at 4 + 2 - 1
    // = 5, an arc (nBod 3) at 6. GeoCircle3 takes one vertex more, and the loop also stops at the
    // source's last vertex.
    const int32_t posledni = cast.iVert + cast.nBod - (cast.Geo == GeoCircle3 ? 0 : 1);
    for (int32_t i = cast.iVert; i <= posledni && i < src.nVertex(); ++i) {
        TLyxDVert_2N v;
        src.GetDVertN(v, i);
        v.Pid = 0;
        const int32_t k = el.AddVertN(v);
        const uint8_t geo = i == cast.iVert && cast.Geo != GeoCircleCentre ? 0 : cast.Geo;
        // Only the kind within the geometry code is exchanged; whatever else the code carries
        // stays.
        el.SetGeom(k, uint8_t(el.GetGeom(k) - GeoKind(el.GetGeom(k)) + geo));
    }
    el.ComputeLimits();
    r.AddObj(el);
}

} // namespace

// Starts with the key StejnaCast tests, so matching parts are always neighbours after the sort;
// the later criteria only fix the order inside such a run.
CompareType PoradiCasti(const TRozlozRec& a, const TRozlozRec& b) {
    if (const CompareType c = PodleKlice(a, b))
        return c;
    if (const CompareType c = Cmp(a.Geo, b.Geo))
        return c;
    if (const CompareType c = Cmp(a.TopN, b.TopN))
        return c;
    // TopN is equal in both here, so testing one of them is enough.
    if (a.TopN != 1)
        if (const CompareType c = Cmp(a.IDF, b.IDF))
            return c;
    return Cmp(a.VykN, b.VykN);
}

void SeradCasti(TFile_Rec& f) {
    f.Sort(TSortComp([](const void* a, const void* b) {
        return PoradiCasti(*static_cast<const TRozlozRec*>(a), *static_cast<const TRozlozRec*>(b));
    }));
}

bool StejnaCast(const TRozlozRec& a, const TRozlozRec& b) {
    return PodleKlice(a, b) == 0;
}

TPorovQyd::TPorovQyd() = default;
TPorovQyd::~TPorovQyd() = default;

void TPorovQyd::Napln(TAbstractRepos& vyk1, const std::string& file1, TAbstractRepos& vyk2,
                      const std::string& file2) {
    // Nothing of an earlier comparison stays, also when this one is refused.
    f1.reset();
    ferr.clear();
    nCast0 = nCast1 = 0;
    ssVkdA = ss_xxx;
    if (FileKindByExt(file1) != 2 || FileKindByExt(file2) != 2)
        throw platform::Exception("Porovnavat lze pouze vykresy typu QYD !");
    if (Verze(file1) != Verze(file2))
        throw platform::Exception("Porovnavat lze pouze QYD stejneho typu");
    ssVkdA = TSezTyp(Verze(file1));
    f1 = std::make_unique<TFile_Rec>("$.$", platform::fmCreate, 0, int32_t(sizeof(TRozlozRec)), styBuffered);
    try {
        const TProgressRun progress("Porovnání kresby", 2);
        vyk1.RozlozLine(0, *f1, nCast0);
        progress.Step();
        vyk2.RozlozLine(1, *f1, nCast1);
        progress.Step();
        // Sorted only once both drawings are in, since a match is found by neighbourhood across
        // the two.
        SeradCasti(*f1);
    } catch (...) {
        // A half-filled file must not be compared; without f1, NeniVeDruhem gives an empty list.
        f1.reset();
        throw;
    }
}

void TPorovQyd::NeniVeDruhem() {
    ferr.clear();
    if (!f1)
        return;
    const int32_t n = f1->NumRec();
    // Records count from 1. With sorted parts P(0), P(1), Q(0), R(1), i goes 1, 3, 4, 5: P is a
    // pair, Q is listed, R stands alone but belongs to drawing 1.
    for (int32_t i = 1; i <= n;) {
        const TRozlozRec prvni = Cast(*f1, i);
        int32_t k = i + 1;
        while (k <= n && k - i < MaxSkupinaCasti && StejnaCast(prvni, Cast(*f1, k)))
            ++k;
        if (k == i + 1 && prvni.VykN == 0)
            ferr.push_back(prvni);
        i = k;
    }
    // From geometric order back to the drawing's own, which also keeps the parts of one element
    // together for saving.
    std::sort(ferr.begin(), ferr.end(), [](const TRozlozRec& a, const TRozlozRec& b) {
        return a.ElInd != b.ElInd ? a.ElInd < b.ElInd : a.iVert < b.iVert;
    });
}

std::string TPorovQyd::Popis() const {
    return std::to_string(ferr.size()) + " částí čar 1 nenalezené ve 2 ";
}

// Uses the version set by Napln, so it is meaningful only after a successful one.
std::string TPorovQyd::SouborDif(const std::string& file) const {
    return platform::ChangeFileExt(file, QydFileExt(ssVkdA));
}

void TPorovQyd::UlozChybejici(TGdsPoly& vyk1, const std::string& jmeno) const {
    const std::unique_ptr<TGdsPoly> novy =
        NovyVykresZeZdroje(vyk1, SouborDif(jmeno), ssVkdA, RecordsCtx().DataLoadPar);
    TAbstractRepos& zdroj = *vyk1.Repos();
    TAbstractRepos& r = *novy->Repos();
    // A reference, so the search moves the source store's own working position.
    TRepStatRec& c = zdroj.wSt;
    for (const TRozlozRec& cast : ferr)
        if (zdroj.GotoObj_(c, cast.ElInd))
            PridejCast(r, *c.ActObj, cast);
    r.Post();
}

std::unique_ptr<TGdsPoly> NovyVykresZeZdroje(TGdsPoly& zdroj, const std::string& jmeno, TSezTyp ss,
                                             TDataLoadPar& dlp) {
    const std::string file = platform::ExpandFileName(jmeno);
    // Checked on the expanded path and ahead of the removals below, so a refusal leaves the files
    // of that name untouched.
    if (zdroj.BRO() && zdroj.BRO()->FindSourceName(file) >= 0)
        throw platform::Exception(platform::Format("Výkres %s je otevřen", {file}));
    TAbstractRepos& z = *zdroj.Repos();
    z.Post();
    // An earlier drawing of the name keeps neither its point list nor its descriptor.
    RemovePointListFiles(file);
    RemoveFile(platform::ChangeFileExt(file, ".DGX"));
    // The stream ends with the callback, before the drawing is opened from the finished file.
    platform::WriteFileAtomic(file, [&](const platform::TFileHandle& f) {
        TEHandleStream out(f.Fd());
        z.CopyToStream(out, true);
    });
    return TGdsPoly::CreateObj(zdroj.BRO(), file, {}, otEdit, ss, false, dlp, true);
}

// Upper case first, so ".qyd" and ".QYD" give the same version.
int32_t Verze(const std::string& file) {
    return FileExtVersion(platform::UpperCaseUtf8(platform::ExtractFileExt(file)));
}

// "plan.qyd" with "_dif" gives "plan_dif.qyd"; without an extension the suffix simply ends the
// name.
std::string JmenoSPriponou(const std::string& file, const std::string& pripona) {
    const std::string ext = platform::ExtractFileExt(file);
    return file.substr(0, file.size() - ext.size()) + pripona + ext;
}

} // namespace tarvo
