// Land-consolidation and soil-valuation numbering: the areas of an areal list are identified by the
// identifier elements (BPEJ units, MDP units, perimeters) and the soil-valuation code texts placed inside
// them; the codes of the areas on both sides of every boundary line go onto the line as attribute 4201.
#include "foundation/DClasses.h" // TEBits
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Cisla.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Records.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_VfpId.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// A named namespace: the store's modules are compiled together.
namespace cislapu {

using platform::Format;

constexpr int32_t MaxLiveAtrPerRing = 32;

// An identifier found in the drawing: the text of its entry, its element and position.
struct TIdentifier {
    std::string text; // UTF-8
    int32_t ElInd = 0;
    TDPoint xy;
};

std::string EntryText(const TVfpIdRec& r, uint16_t kind) {
    if (kind == atIdBpej)
        return Format("id=%-4.4d kod=%s cena=%0.2f", {r.id, AnsiToUtf8(r.poz), r.cena});
    return Format("id=%-4.4d dp=%d zv=%d", {r.id, int32_t(r.dp), int32_t(r.zv)});
}

// The identifier elements of the feature that carry the attribute of the kind.
std::vector<TIdentifier> IdentifierElements(TAbstractRepos& r, uint16_t idf, uint16_t kind) {
    std::vector<TIdentifier> ids;
    if (idf == 0)
        return ids; // an empty set would take every feature
    TFeatureCursor cursor(r, {idf});
    while (TElemObj* el = cursor.Next()) {
        if (el->eh().IDF != idf)
            continue;
        TVfpIdRec rec;
        rec.IdTyp = idf;
        if (el->GetOpuIdRec(rec))
            ids.push_back({EntryText(rec, kind), el->ElInd, el->XYD()});
    }
    return ids;
}

// Each identifier inside an area becomes a text entry of the area's centroid list; areas without one get
// their marker entry. The number of centroid lists made.
int32_t NumberByIdentifiers(TAbstractRepos& r, TArealObj& P, const std::vector<TIdentifier>& ids) {
    int32_t made = 0;
    for (const TIdentifier& id : ids) {
        const int32_t a = P.DpInAreal(id.xy, nullptr, true, false);
        if (a < 0)
            continue;
        TPlochaRec2* rec = P.Rec(a);
        if (!rec->CO) {
            P.AddCOList(*rec, id.xy);
            ++made;
        }
        rec->CO->AddCiTx(id.text, id.ElInd, id.xy);
        rec->nCent = uint16_t(rec->nCent + 1);
    }
    r.DoplnNecentr(P);
    P.COListDokonci();
    if (P.BezCentr + P.VicCentr < 1)
        P.SortZabStavba();
    else
        P.SortPuNum();
    return made;
}

// The numeric value of a code; a text that is not a whole number gives 0.
int32_t CodeValue(const std::string& code) {
    int32_t v = 0;
    const char* end = code.data() + code.size();
    const auto [p, ec] = std::from_chars(code.data(), end, v);
    return ec == std::errc() && p == end ? v : 0;
}

// The code of the area on the side of line n: side 1 where the ring runs against the line (n < 0).
void SetSideCode(TMemRec& strany, int32_t n, int32_t code) {
    TBpejStranaRec key;
    key.ElInd = n < 0 ? -n : n;
    const int32_t side = n < 0 ? 0 : 1;
    int32_t iz = -1, ik = -1;
    if (strany.FindObj(&key, iz, ik)) {
        auto* rec = static_cast<TBpejStranaRec*>(strany.GetRecPtr(iz));
        rec->kody.side[side].ElInd = code;
        return;
    }
    key.kody.side[side].ElInd = code;
    strany.AppendRecord(&key);
    strany.Post();
}

} // namespace cislapu

void EachRingEdge(const TElemObj& areal, const std::function<void(int32_t ring, int32_t n)>& f) {
    for (int32_t k = 0; const uint8_t* ring = areal.GetAreaPl(k); ++k) {
        const uint8_t* atr = areal.GetAreaAtr(k);
        if (!atr)
            continue;
        TElemHdr h;
        std::memcpy(&h, ring, sizeof h);
        size_t at = 0;
        for (int32_t live = 0; live < cislapu::MaxLiveAtrPerRing && at + sizeof(TElAtr_hdr) <= h.ALen_;) {
            TElAtr_hdr a;
            std::memcpy(&a, atr + at, sizeof a);
            if (a.len < sizeof a || at + a.len > h.ALen_)
                break; // a damaged block ends the ring
            if (!(a.atyp & atDeleted)) {
                ++live;
                if (a.atyp == atEdgeList)
                    for (size_t p = sizeof a; p + 4 <= a.len; p += 4) {
                        int32_t n = 0;
                        std::memcpy(&n, atr + at + p, 4);
                        f(k, n);
                    }
            }
            at += a.len;
        }
    }
}

int32_t TAbstractRepos::CislaBpejPU(TArealObj& P) {
    return cislapu::NumberByIdentifiers(*this, P, cislapu::IdentifierElements(*this, IdfIdBpej, atIdBpej));
}

int32_t TAbstractRepos::CislaMdpPU(TArealObj& P) {
    return cislapu::NumberByIdentifiers(*this, P, cislapu::IdentifierElements(*this, IdfIdMdp, atIdMdp));
}

int32_t TAbstractRepos::CislaBonit(TArealObj& P, std::vector<std::string>& kody, TMemRec* mimo,
                                   std::unique_ptr<TMemRec>& strany) {
    kody.clear();
    strany = std::make_unique<TMemRec>(uint16_t(sizeof(TBpejStranaRec)), 0, 1024);
    strany->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CompLongInt));
    if (mimo)
        mimo->Count0();
    uint16_t idfKod = 0, idfNeKod = 0;
    if (!LFeaM || !LFeaM->GotoName("Kód BPEJ"))
        return 0;
    idfKod = LFeaM->aFeat().IDF;
    if (!LFeaM->GotoName("Kód ne BPEJ"))
        return 0;
    idfNeKod = LFeaM->aFeat().IDF;
    P.CentrTyp = 2;

    // The code texts, trimmed and at most 31 characters, in 8 bits.
    auto codeOf = [](const TElemObj& el) { return Utf8ToAnsi(platform::Utf8Left(TrimA(el.ElTxt()), 31)); };
    {
        TFeatureCursor cursor(*this, {idfKod, idfNeKod});
        while (TElemObj* el = cursor.Next())
            if (const std::string code = codeOf(*el); !code.empty()) {
                const auto at = std::lower_bound(kody.begin(), kody.end(), code);
                if (at == kody.end() || *at != code)
                    kody.insert(at, code);
            }
    }
    int32_t placed = 0;
    {
        TFeatureCursor cursor(*this, {idfKod, idfNeKod});
        while (TElemObj* el = cursor.Next()) {
            const std::string code = codeOf(*el);
            if (code.empty() || (el->eh().EFlag & EFlagVfkZrus))
                continue;
            const TDPoint xy = el->XYD();
            const int32_t a = P.DpInAreal(xy, nullptr, true, true);
            ++placed;
            if (a < 0) {
                if (mimo) {
                    TCentrPolohaRec out;
                    out.ind = el->ElInd;
                    out.XY = xy;
                    out.ccN = TextToNParCis(AnsiToUtf8(code), 0); // the code as it reads, not a parcel number
                    mimo->AppendRecord(&out);
                    mimo->Post();
                }
                continue;
            }
            TPlochaRec2* rec = P.Rec(a);
            if (!rec->CO)
                P.AddCOList(*rec, P.DefPoint(*rec));
            rec->CO->AddCiTx(AnsiToUtf8(code), el->ElInd, xy);
            rec->nCent = uint16_t(rec->nCent + 1);
            if (rec->nCent == 1) {
                rec->DefTx = el->XYL();
                rec->SetPrev(int32_t(std::lower_bound(kody.begin(), kody.end(), code) - kody.begin()));
                rec->SetNext(el->ElInd);
            }
        }
    }

    // The side codes of the boundary lines of the areas with one code.
    for (int32_t i = 0; i < P.Count(); ++i) {
        const TPlochaRec2 rec = *P.Rec(i);
        const int32_t k = rec.Pom1_.Prev();
        if (rec.nCent != 1 || k < 0 || k >= int32_t(kody.size()) || !P.NactiPlochu(i))
            continue;
        const int32_t code = cislapu::CodeValue(kody[size_t(k)]);
        EachRingEdge(*P.wObj, [&](int32_t, int32_t n) {
            if (n != 0)
                cislapu::SetSideCode(*strany, n, code);
        });
    }
    return placed;
}

int32_t TAbstractRepos::SetKodyBpej(TMemRec& strany) {
    TElemObj& line = *x_St.ActObj;
    int32_t written = 0;
    for (int32_t i = 0; i < strany.Count(); ++i) {
        TBpejStranaRec s;
        if (!strany.ReadRec(&s, i) || !ReadElInd(s.ElInd, line) || line.ElDelete() ||
            (line.eh().EFlag & EFlagVfk))
            continue;
        const uint8_t* old = nullptr;
        if (line.GetPElAtr(atLineCentr, old) >= 0 && old &&
            LoadFrom<uint16_t>(old) >= sizeof(TElAtr_hdr) + sizeof(TLineCentrID)) {
            TLineCentrID now;
            std::memcpy(&now, old + sizeof(TElAtr_hdr), sizeof now);
            if (now.side[0].ElInd == s.kody.side[0].ElInd && now.side[1].ElInd == s.kody.side[1].ElInd)
                continue;
        }
        uint8_t atr[sizeof(TElAtr_hdr) + sizeof(TLineCentrID)];
        const TElAtr_hdr h{uint16_t(sizeof atr), atLineCentr};
        std::memcpy(atr, &h, sizeof h);
        std::memcpy(atr + sizeof h, &s.kody, sizeof s.kody);
        line.AddElAtr(atr);
        SaveElement(line, false);
        ++written;
    }
    return written;
}

} // namespace tarvo
