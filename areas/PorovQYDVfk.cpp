#include "areas/PorovQYDVfk.h"
#include "areas/PorovQYD.h" // JmenoSPriponou, NovyVykresZeZdroje, Verze

#include "display/DGBroker.h"    // FindSourceName
#include "display/DgData_Dgx.h"
#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream.h"  // fmCreate
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Files.h" // RelativeFolderStored
#include "platform/Exception.h"
#include "platform/Files.h" // FindFileNoCase, ReadWholeFile, WriteFileAtomic
#include "platform/IniFile.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds.h" // NewCopy, RemoveDrawingFiles, RemoveFile

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace tarvo {

namespace {

// The parcel label's id of an identity that has one, else its identifier. Each identity is compared by
// its own, so that the order is one order whatever the labels of the identities it meets.
int64_t Klic(const TElVfkIdent& r) {
    return r.OP_ID != 0 ? r.OP_ID : r.e.value;
}

CompareType PodleDruhu(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = Cmp(a.e.kind, b.e.kind))
        return c;
    if (const CompareType c = Cmp(a.etyp, b.etyp))
        return c;
    return Cmp(Klic(a), Klic(b));
}

TElVfkIdent Identita(TFile_Rec& f, int32_t i) {
    TElVfkIdent r;
    std::memcpy(&r, f.RecIn(i), sizeof r);
    return r;
}

// A copy of the source's element added to the store; its vertices and symbols keep their numbers but not
// their links, which belong to the source's list.
void PridejKopii(TAbstractRepos& r, const TElemObj& src) {
    std::unique_ptr<TElemObj> el = NewCopy(r, src, src.TypEl(), src.IdfEl());
    for (int32_t i = 0; i < el->nVertex(); ++i)
        el->SetVePID(i, 0);
    if (const uint8_t typ = TypeCode(el->TypEl()); typ == 113 || typ == 120)
        el->SetSymbPID(0);
    r.AddObj(*el);
}

// The elements of the numbers copied from the source's store into the other one.
void PridejPrvky(TAbstractRepos& z, TAbstractRepos& r, const std::vector<int32_t>& prvky) {
    for (const int32_t n : prvky)
        if (z.GotoObj_(z.wSt, n))
            PridejKopii(r, *z.wSt.ActObj);
}

// The result drawing in the file from the source drawing, filled by fill (which posts) and closed, so that
// what it writes on closing comes before anything written over it. A drawing of the comparison closed while
// it opens, or a fault in the filling, leaves none of its files.
void VysledkovyVykres(TGdsPoly& zdroj, const TGdsPoly& jiny, const std::string& file, TSezTyp ss,
                      TDataLoadPar& dlp, const std::function<void(TAbstractRepos&)>& fill) {
    std::unique_ptr<TGdsPoly> novy = NovyVykresZeZdroje(zdroj, file, ss, dlp);
    const auto zahod = [&] {
        novy.reset();
        RemoveDrawingFiles(file);
    };
    for (const TGdsPoly* v : {static_cast<const TGdsPoly*>(&zdroj), &jiny})
        if (v->Leaving()) {
            zahod();
            throw platform::Exception(platform::Format("Výkres %s byl zavřen", {v->SourceName()}));
        }
    try {
        fill(*novy->Repos());
    } catch (...) {
        zahod();
        throw;
    }
    novy.reset();
}

// The element numbers of a file's identities that are differences (or that are none), in their order.
std::vector<int32_t> Prvky(TFile_Rec& f, bool rozdily) {
    std::vector<int32_t> n;
    for (int32_t i = 1; i <= f.NumRec(); ++i)
        if (const TElVfkIdent r = Identita(f, i); ((r.Stat & 2) != 0) == rozdily)
            n.push_back(int32_t(r.ElInd));
    std::sort(n.begin(), n.end());
    n.erase(std::unique(n.begin(), n.end()), n.end());
    return n;
}

// The points of drawing 0's work database that have a point part, in number order, into the list of the
// store r: read through drawing 0's link and transform, placed through r's.
void BodyDatabaze(TAbstractRepos& r0, TSezTyp ss, TAbstractRepos& r, TXyzObj0& sez) {
    std::vector<TVfkSezRecN> body;
    if (!r0.AdoLnk || !r0.TrObj || !r.TrObj || !r0.AdoLnk->IntitVfkSez(ss, *r0.TrObj, body))
        return;
    std::stable_sort(body.begin(), body.end(), [&sez](const TVfkSezRecN& a, const TVfkSezRecN& b) {
        return sez.CbCompare(&a.cbN, &b.cbN) < 0;
    });
    for (const TVfkSezRecN& p : body) {
        if (sez.GetVcb(p.cbN) == 0)
            continue;
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN = p.cbN;
        b.KK = p.KK;
        b.BStatS = p.StatS;
        b.BStatS1 = p.StatS1;
        b.XY = r.TrObj->LP_DP(p.XYL);
        b.XYpol = p.XYLpol.Y != UndefCoordL ? r.TrObj->LP_DP(p.XYLpol) : UndefDPoint;
        sez.PutBod1(b, 0x1021, "");
    }
}

// The element's points that the source list has, copied with their notes into the list sez.
void PridejBody(TElemObj& el, TXyzObj0& zdroj, TXyzObj0& sez, TWorkSour& ws) {
    ws.Clear();
    el.ToWorkSour(int32_t(el.ElInd), ws, false);
    TWorkSourRec2 w;
    for (int32_t i = 1; i <= ws.NumRec(); ++i) {
        if (!ws.GetWr(w, i) || !zdroj.GetBod(w.exN.cbN))
            continue;
        const TXyzActPoint& a = *zdroj.XYZData()->ActBod;
        TDSezRec_2 b = a.FBod();
        b.Ngraf = 0;
        sez.PutBod1(b, 0x1021, a.FPoznamka);
    }
}

// The elements of the numbers, or every own element, of drawing 1 with their points into the merged store.
void PridejSBody(TAbstractRepos& r1, TAbstractRepos& r, TWorkSour& ws, const std::vector<int32_t>* prvky) {
    const auto pridej = [&](TElemObj& el) {
        if (r1.XSezObj && r.XSezObj)
            PridejBody(el, *r1.XSezObj, *r.XSezObj, ws);
        PridejKopii(r, el);
    };
    if (prvky) {
        for (const int32_t n : *prvky)
            if (r1.GotoObj_(r1.wSt, n))
                pridej(*r1.wSt.ActObj);
        return;
    }
    r1.StartAll(r1.wSt);
    while (r1.NextObjektSeq(r1.wSt))
        if (!(r1.wSt.ActObj->eh().EFlag & (EFlagVfk | EFlagSystem)))
            pridej(*r1.wSt.ActObj);
}

// Drawing 1's descriptor as the merged drawing's, naming the database by its path relative to the merged
// drawing's folder.
void PopisovacSloucenehoVykresu(const std::string& dgx1, const std::string& file, const std::string& db) {
    const std::string dgx = platform::ChangeFileExt(file, ".DGX");
    RemoveFile(dgx);
    platform::WriteFileAtomic(dgx, platform::ReadWholeFile(platform::FindFileNoCase(dgx1)));
    platform::TMemIniFile ini(dgx);
    const std::string databaze = platform::ExpandFileName(db);
    ini.WriteString("START", "DATABASE",
                    RelativeFolderStored(platform::ExtractFilePath(file), platform::ExtractFilePath(databaze)) +
                        platform::ExtractFileName(databaze));
    ini.UpdateFile();
}

} // namespace

CompareType ShodaVfk(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = PodleDruhu(a, b))
        return c;
    return Cmp(a.RIZENI_ID_VZNIKU, b.RIZENI_ID_VZNIKU);
}

CompareType PoradiVfk(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = ShodaVfk(a, b))
        return c;
    return Cmp(a.ElInd, b.ElInd);
}

TPorovQydVfk::TPorovQydVfk() = default;
TPorovQydVfk::~TPorovQydVfk() = default;

void TPorovQydVfk::Napln(TAbstractRepos& vyk0, const std::string& file0, TAbstractRepos& vyk1,
                         const std::string& file1) {
    // Nothing of an earlier comparison stays, also when this one is refused.
    fA.reset();
    fB.reset();
    ferr.clear();
    nCast0 = nCast1 = 0;
    if (Verze(file0) != Verze(file1))
        throw platform::Exception("Porovnavat lze pouze vykresy stejneho typu!");
    if (!vyk0.AdoLnk || !vyk1.AdoLnk)
        throw platform::Exception("Porovnání kresby z VFK potřebuje oba výkresy připojené k databázi VFK");
    const auto soubor = [] {
        return std::make_unique<TFile_Rec>("$.$", platform::fmCreate, 0, int32_t(sizeof(TElVfkIdent)),
                                           styBuffered);
    };
    const TSortComp poradi([](const void* a, const void* b) {
        return PoradiVfk(*static_cast<const TElVfkIdent*>(a), *static_cast<const TElVfkIdent*>(b));
    });
    try {
        const TProgressRun progress("Porovnání kresby VFK", 2);
        fA = soubor();
        fB = soubor();
        const auto vyber = [&](TAbstractRepos& r, uint8_t vykN, TFile_Rec& f, int32_t& n) {
            r.AdoLnk->InitGetRIZENI_ID_VZNIKU(r.FeatGotoName("Kód BPEJ") ? r.aIDF() : 0);
            r.VybElemVfk(vykN, f, n);
            f.Sort(poradi);
            progress.Step();
        };
        vyber(vyk0, 0, *fA, nCast0);
        vyber(vyk1, 1, *fB, nCast1);
    } catch (...) {
        fA.reset();
        fB.reset();
        throw;
    }
}

void TPorovQydVfk::NeniVeDruhem() {
    ferr.clear();
    if (!fA || !fB)
        return;
    const auto rozdil = [this](TFile_Rec& f, int32_t i, TElVfkIdent r) {
        r.Stat |= 2;
        f.WriteRecNum(&r, i);
        ferr.push_back(r);
    };
    const int32_t nA = fA->NumRec(), nB = fB->NumRec();
    int32_t i = 1, j = 1;
    while (i <= nA && j <= nB) {
        const TElVfkIdent a = Identita(*fA, i), b = Identita(*fB, j);
        const CompareType c = ShodaVfk(a, b);
        if (c < 0)
            rozdil(*fA, i++, a);
        else if (c > 0)
            rozdil(*fB, j++, b);
        else
            ++i, ++j;
    }
    for (; i <= nA; ++i)
        rozdil(*fA, i, Identita(*fA, i));
    for (; j <= nB; ++j)
        rozdil(*fB, j, Identita(*fB, j));
    std::stable_sort(ferr.begin(), ferr.end(), [](const TElVfkIdent& a, const TElVfkIdent& b) {
        const CompareType c = PodleDruhu(a, b);
        return c != 0 ? c < 0 : a.VykN < b.VykN;
    });
}

void TPorovQydVfk::ZapisRozdily(TGdsPoly& vyk0, TGdsPoly& vyk1) const {
    if (ferr.empty() || !fA || !fB)
        return;
    const std::string difS = platform::ExpandFileName(JmenoSPriponou(vyk1.SourceName(), "_difS"));
    const std::string difN = platform::ExpandFileName(JmenoSPriponou(vyk0.SourceName(), "_difN"));
    const std::string sloucene = platform::ExpandFileName(JmenoSPriponou(vyk1.SourceName(), "_N"));
    for (const std::string& f : {difS, difN, sloucene})
        if (vyk0.BRO() && vyk0.BRO()->FindSourceName(f) >= 0)
            throw platform::Exception(platform::Format("Výkres %s je otevřen", {f}));
    const std::vector<int32_t> z0 = Prvky(*fA, true), z1 = Prvky(*fB, true);
    TDataLoadPar dlp = RecordsCtx().DataLoadPar;
    dlp.KK = {-8, 3};
    const TSezTyp ss = TSezTyp(Verze(vyk0.SourceName()));
    // The caller holds both drawings: one closed meanwhile stops the writing.
    const auto rozdilovy = [&](TGdsPoly& zdroj, TGdsPoly& jiny, const std::string& file,
                               const std::vector<int32_t>& prvky) {
        VysledkovyVykres(zdroj, jiny, file, ss, dlp, [&](TAbstractRepos& r) {
            PridejPrvky(*zdroj.Repos(), r, prvky);
            r.Post();
        });
    };
    rozdilovy(vyk1, vyk0, difS, z1);
    rozdilovy(vyk0, vyk1, difN, z0);
    SlouceneVykres(vyk0, vyk1, z0, sloucene, ss, dlp);
}

void TPorovQydVfk::SlouceneVykres(TGdsPoly& vyk0, TGdsPoly& vyk1, const std::vector<int32_t>& rozdily0,
                                  const std::string& file, TSezTyp ss, TDataLoadPar& dlp) const {
    TAbstractRepos& r0 = *vyk0.Repos();
    TAbstractRepos& r1 = *vyk1.Repos();
    VysledkovyVykres(vyk1, vyk0, file, ss, dlp, [&](TAbstractRepos& r) {
        std::optional<TBezZmen> bezZmen;
        if (r.XSezObj) {
            bezZmen.emplace(*r.XSezObj);
            BodyDatabaze(r0, ss, r, *r.XSezObj);
        }
        TWorkSour ws(&r1, styMemory);
        const std::vector<int32_t> nezmenene = Prvky(*fB, false);
        PridejSBody(r1, r, ws, &nezmenene);
        PridejPrvky(r0, r, rozdily0);
        PridejSBody(r1, r, ws, nullptr);
        r.Post();
    });
    if (!vyk0.DgxLoaded())
        return;
    const std::string db = vyk0.DgxObj()->Databaze();
    if (platform::ExtractFileName(db).empty())
        return;
    const std::string dgx1 = platform::ChangeFileExt(vyk1.SourceName(), ".DGX");
    if (platform::FindFileNoCase(dgx1).empty())
        throw platform::Exception(
            platform::Format("Chybí soubor %s, výkres %s je bez odkazu na databázi", {dgx1, file}));
    PopisovacSloucenehoVykresu(dgx1, file, db);
}

std::string TPorovQydVfk::Popis() const {
    return std::to_string(ferr.size()) + " rozdílů ";
}

std::string TPorovQydVfk::Radek(const TElVfkIdent& r) {
    return platform::Format("%d;%d;%d;%d;%d;%d;%d",
                            {int32_t(r.VykN), int32_t(r.IDF), int32_t(r.etyp), int64_t(r.e.kind), r.e.value,
                             r.RIZENI_ID_VZNIKU, r.ElInd});
}

} // namespace tarvo
