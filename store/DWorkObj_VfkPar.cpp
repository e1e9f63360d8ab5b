// The store's parcel data of a VFK work database: the database's parcels read for comparison, the two
// fill-in passes that bring the drawing's centroids in line with them, and the mappings of numbering
// kinds and culture codes between the drawing and the database.
#include "store/DWorkObj_Repos.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Cisla.h"
#include "store/DWorkObj_VfkPar.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t cfDbFlags = 0x3000;             // the parcel flags the database decides
constexpr int32_t cfNovaParc = 0x40;              // a parcel of the new state

// The query of the test table ended and its controls enabled, also after a failure.
class TTestQueryScope {
public:
    explicit TTestQueryScope(TReposParcelDb& db) : FDb(db) { FDb.DisableControls(); }
    ~TTestQueryScope() {
        FDb.EnableControls();
        FDb.CloseTestParCis();
    }
    TTestQueryScope(const TTestQueryScope&) = delete;
    TTestQueryScope& operator=(const TTestQueryScope&) = delete;

private:
    TReposParcelDb& FDb;
};

bool IsCentroidType(uint8_t code) {
    return code == 116 || code == 122;
}

// A parcel's centroid of the map, with its index: no text centroid, none deleted or marked plan or map.
bool ParcelCentroid(const TElemObj& el, TCentrIndex2& ci) {
    if (!IsCentroidType(TypeCode(el.eh().Typ)) || el.ElDelete() || (el.eh().EFlag & efNeexport))
        return false;
    el.ToCentrIndex2(ci);
    return !(ci.ccN.Cflag4 & cf_Text);
}

} // namespace

TEqualParcels::TEqualParcels(TMemRec& t, const TCentrIndexVfk& key) : FT(t), FKey(key) {
    FI = FT.GotoNearest(&key) ? FT.CurRec() : FT.Count();
    FAny = FI < FT.Count();
}

const TCentrIndexVfk* TEqualParcels::Next() {
    if (FI >= FT.Count())
        return nullptr;
    const auto* r = static_cast<const TCentrIndexVfk*>(FT.GetRecPtr(FI++));
    return CompareObjOrStock().CompNParCisVfk_PC0(&r->ccN, &FKey.ccN) == 0 ? r : (FI = FT.Count(), nullptr);
}

std::unique_ptr<TMemRec> TAbstractRepos::VfkParToTestMem(int32_t Typ) {
    auto t = std::make_unique<TMemRec>(uint16_t(sizeof(TCentrIndexVfk)), 0, 1024);
    if (FKnDbTyp == 3 && AdoLnk) {
        TReposParcelDb& db = *AdoLnk;
        const TTestQueryScope scope(db);
        struct TOrder {
            TMemRec& t;
            ~TOrder() { t.SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CentrIndexVfk_PC)); }
        } order{*t};
        if (Typ == 0 ? db.SelTestParCis() : db.SelTestParCisJineKU()) {
            TCentrIndexVfk rec;
            for (bool have = db.GetSelTestParCis(rec); have;
                 have = db.NextTestParCis() && db.GetSelTestParCis(rec))
                t->AppendRecord(&rec);
            t->Post();
        }
    } else {
        t->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CentrIndexVfk_PC));
    }
    return t;
}

void TAbstractRepos::Dopln_JineKUzDB() {
    if (!AdoLnk)
        return;
    const std::unique_ptr<TMemRec> table = VfkParToTestMem(1);
    const TRedrawBlock block(FGds);
    const uint16_t statBefore = FStat;
    const TStatBits bits(FStat, rsInPlace | rsNoSez);
    const std::unique_ptr<TMemRec> centroidFeats = LFeaM ? LFeaM->ToMemRec(Fea_Centr, {}) : nullptr;
    StartObjInKatTyp(NoLimits(), true, St, ElemTypes({116, 122}), Levels1To127());
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        TCentrIndex2 ci;
        if (!ParcelCentroid(el, ci))
            continue;
        const uint8_t code = TypeCode(el.eh().Typ);
        const TCentrIndexVfk key = CentrIndexToVfk(ci);
        if (key.ccN.ZDP == 0 || key.ccN.KU_P == 0)
            continue;
        TEqualParcels equal(*table, key);
        if (!equal.Any())
            continue;
        TNParCisRec cc;
        el.ToNParCisRec(cc);
        cc.Cflag4 = int32_t(el.GetPCFlag()); // the stored flags, without the marks of the element head
        bool changed = false, originChanged = false;
        if (const TCentrIndexVfk* m = equal.Next()) {
            if (m->ccN.ZDP != key.ccN.ZDP) {
                cc.KuZdpSk = m->ccN.KU * 100 + m->ccN.ZDP * 10 + m->ccN.SK12;
                changed = true;
            }
            if (m->ccN.KU_P != cc.KuPuv) {
                cc.KuPuv = m->ccN.KU_P;
                changed = originChanged = true;
            }
        } else if (cc.KuPuv != 0) {
            cc.KuPuv = 0;
            changed = originChanged = true;
        }
        if (!changed)
            continue;
        if (code == 116) {
            el.SetNParCis(cc);
            ReWriteElement_1(el, false);
            continue;
        }
        // A 12-digit centroid keeps the evidence in its type code, and its feature follows the code: the
        // catalogue lists the centroid features so that entry i - 1 is the feature of type code i.
        const uint8_t typ = NParCisTypeCode(cc, true);
        el.SetParcSkup(typ);
        if (centroidFeats && typ >= 1 && typ <= centroidFeats->Count()) {
            TFeatureRec f;
            if (centroidFeats->ReadRec(&f, typ - 1))
                PutFeature(el, f);
        }
        if (originChanged)
            el.SetKu_Puvod(cc.KuPuv);
        el.ElStat |= esAll;
        const uint16_t inPass = FStat;
        FStat = statBefore;
        SaveElement(el, false);
        FStat = inPass;
    }
}

void TAbstractRepos::Dopln_PCzDB() {
    if (!AdoLnk)
        return;
    const std::unique_ptr<TMemRec> table = VfkParToTestMem(0);
    const TRedrawBlock block(FGds);
    const TStatBits bits(FStat, rsInPlace | rsNoSez);
    StartObjInKatTyp(NoLimits(), true, St, ElemTypes({116, 122}), Levels1To127());
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        TCentrIndex2 ci;
        if (!ParcelCentroid(el, ci))
            continue;
        const TCentrIndexVfk key = CentrIndexToVfk(ci);
        const uint32_t stored = el.GetPCFlag();
        uint32_t flags = stored;
        uint8_t druPoz = ci.DRUPOZ, zpVyPa = ci.ZPVYPA;
        bool byId = false;
        TEqualParcels equal(*table, key);
        while (const TCentrIndexVfk* r = equal.Next()) {
            if (ci.ID_PAR <= 0 || ci.ID_PAR != r->ID_PAR)
                continue;
            druPoz = r->DRUPOZ;
            zpVyPa = r->ZPVYPA;
            // The database decides both flags: the centroid takes them as they are there.
            flags = (flags & ~uint32_t(cfDbFlags)) | (uint32_t(r->ccN.Cflag4) & cfDbFlags);
            byId = true;
            break;
        }
        if (!byId && el.GetPC_CFlag(cfNovaParc) && el.GetParcSkup() == 1 && TypParCis() == 1 &&
            !(flags & cf_Sk1To2))
            flags |= cf_Sk1To2;
        if (flags == stored && druPoz == ci.DRUPOZ && zpVyPa == ci.ZPVYPA)
            continue;
        el.NulPC_CFlag(cfDbFlags);
        el.SetPC_CFlag(flags & cfDbFlags);
        el.SetDruPoz(druPoz);
        el.SetZpVyPa(zpVyPa);
        ReWriteElement_1(el, false);
    }
}

bool TAbstractRepos::IdToParCisVFKA(TMdbParcRec& rec, int64_t id) {
    if (FKnDbTyp == 3 && AdoLnk)
        return AdoLnk->IdToParCisVFKA(id, rec);
    return false;
}

void TAbstractRepos::CentrCisloToDbCislo(int32_t ku, const TCentrCisloX& value, TCentrCisloX& result) const {
    result = value;
    const bool single =
        AdoLnk ? !AdoLnk->JeDvojiCis(ku, Hdr0.KATUZE_KOD, TypParCis() != 1) : TypParCis() == 1;
    if (single && !(value.CflagX & cf_Text) && value.PSkN == 1)
        result.PSkN = 2;
}

int32_t TAbstractRepos::DbZdpSkToQydSK(int32_t ZDPAZE_KOD, int32_t DRUH_CISLOVANI_PAR,
                                       int32_t DRUPOZ_KOD) const {
    switch (ZDPAZE_KOD) {
    case 0:
        // Land kind 13 is a building parcel whatever numbering kind the row gives.
        return DRUPOZ_KOD == 13 && !Hdr0.JePOZEM_2_13 ? 1 : DRUH_CISLOVANI_PAR;
    case 3:
        return 3;
    case 4:
        return DRUH_CISLOVANI_PAR + 3;
    case 6:
        return DRUH_CISLOVANI_PAR + 5;
    default:
        return DRUH_CISLOVANI_PAR;
    }
}

int32_t TAbstractRepos::IdfToKnKultura(uint16_t idf) const {
    // Feature 0 is no feature, also where a culture has no symbol feature in the catalogue.
    if (idf == 0)
        return 0;
    for (size_t i = 0; i < ZnKultIDF.size(); ++i)
        if (ZnKultIDF[i] == idf)
            return int32_t(i) + 2;
    return 0;
}

CompareType TAbstractRepos::CompCentrFlag(const void* P1, const void* P2) const {
    if (const CompareType c = CompCentr(P1, P2))
        return c;
    const auto flags = [](const void* p) { return LoadFrom<int32_t>(p, offsetof(TCentrIndex2, ccN)); };
    return Cmp(flags(P1), flags(P2));
}

CompareType TAbstractRepos::CompAsocEl(const void* P1, const void* P2) const {
    return CompareObjOrStock().Comp2LongInt(P1, P2);
}

} // namespace tarvo
