// The drawing file store: appending, the write protocol, deleting and undeleting, edits, features.
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkLyx_Repos.h"

#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Format.h"

#include <cstring>
#include <exception>
#include <utility>

namespace tarvo {

namespace {

bool IsLine(uint8_t code) {
    return code == 115 || code == 121;
}

template <class T> T BodyAt(const TElemObj& el, size_t off) {
    T v{};
    if (el.eh().DLen >= 0 && off + sizeof v <= size_t(el.eh().DLen))
        std::memcpy(&v, el.PEL() + ElemHeadLen + off, sizeof v);
    return v;
}

// A line without a vertex, with one vertex that is no point vertex, or with two equal vertices.
bool RefusedLine(const TElemObj& el, int32_t plHdrLen) {
    if (!IsLine(TypeCode(el.eh().Typ)))
        return false;
    const uint8_t size = BodyAt<uint8_t>(el, 0);
    const uint16_t n = BodyAt<uint16_t>(el, 2);
    auto vertex = [&](int32_t i) { return size_t(plHdrLen) + size_t(i) * size; };
    switch (n) {
    case 0:
        return true;
    case 1:
        return (BodyAt<uint8_t>(el, vertex(0) + 16) & 0x0F) != 4;
    case 2:
        return BodyAt<int32_t>(el, vertex(0) + 4) == BodyAt<int32_t>(el, vertex(1) + 4) &&
               BodyAt<int32_t>(el, vertex(0) + 8) == BodyAt<int32_t>(el, vertex(1) + 8) &&
               BodyAt<int32_t>(el, vertex(0) + 12) == BodyAt<int32_t>(el, vertex(1) + 12);
    default:
        return false;
    }
}

// A line drawn with no weight while its feature has one gets weight 1, on every vertex too.
void FixLineWeight(TElemObj& el, int32_t plHdrLen) {
    if (!IsLine(TypeCode(el.eh().Typ)) || el.dh().PenW != 0 || el.ElFeat.dh.PenW == 0)
        return;
    el.dh().PenW = 1;
    const uint8_t size = BodyAt<uint8_t>(el, 0);
    const uint16_t n = BodyAt<uint16_t>(el, 2);
    for (int32_t i = 0; i < n && size >= 20; ++i) {
        const size_t at = size_t(plHdrLen) + size_t(i) * size + 19;
        if (at < size_t(el.eh().DLen))
            el.ed()[at] = 1;
    }
}

bool TypeMayBeEdited(uint8_t code) {
    return code == 6 || code == 17 || code == 33 || (code >= 108 && code <= 113) ||
           (code >= 115 && code <= 117) || (code >= 119 && code <= 122) || code == 125;
}

// The pair-table key of a line feature's counterpart: the mask word (high half) with the cancelled
// bit set or cleared, then the mask value.
uint32_t PairKey(const TFeatureRec& f, bool cancelled) {
    const uint16_t w = f.MskT.w2();
    const uint16_t word = cancelled ? uint16_t((w & ~0x40) | 0x200) : uint16_t(w & ~0x200);
    return uint32_t(word) << 16 | f.MskT.w1();
}

} // namespace

bool TLyxRepos::IsVfkEdit(const TElemObj& el) const {
    return FModEditVFK && (el.eh().EFlag & EFlagVfk);
}

void TLyxRepos::SetEntry(TElemObj& el) {
    el.ElIdx.eid.Typ = el.eh().Typ;
    el.ElIdx.eid.Lvl = el.eh().Lvl;
    el.ElIdx.eid.IDF = el.eh().IDF;
    el.ElIdx.eLimO = el.eh().EFlag & EFlagSystem ? TOkoLim{} : OkoLimOfDRect(ToLimD(el.eh().LimL));
    el.ElIdx.eStat = 0;
}

void TLyxRepos::WidenLimits(const TElemObj& el) {
    if (el.eh().EFlag & EFlagSystem)
        return;
    DRectUnion(ToLimD(el.eh().LimL), Hdr0.hdrM.LimD);
    FStat |= rsHdr;
}

void TLyxRepos::TellLimitChange(const TElemObj& el) {
    TElemRecHdr old;
    if (!FGds || !ReadHeadAt(el.ElIdx.eAdr, old) || EqualLRect(old.eh.LimL, el.eh().LimL))
        return;
    ViewTree(ToLimD(old.eh.LimL), false);
    ViewTree(ToLimD(el.eh().LimL), true);
}

void TLyxRepos::WriteHead(const TElemObj& el) {
    WriteAt(el.ElIdx.eAdr, el.PEL(), ElemHeadLen);
}

void TLyxRepos::Append(TElemObj& el) {
    MakeVisible(el.eh().IDF);
    const auto pel = el.PelSpan();
    const auto atr = el.AtrSpan();
    const int64_t end = int64_t(FDataSize) + int64_t(pel.size()) + int64_t(atr.size());
    if (end + 4 > INT32_MAX)
        throw EReposError("Výkres nelze dále zvětšovat");
    try {
        WriteAt(FDataSize, pel.data(), int32_t(pel.size()));
        WriteAt(FDataSize + int64_t(pel.size()), atr.data(), int32_t(atr.size()));
        WriteAt(end, &FEndMark, 4);
    } catch (...) {
        // The data ends where it did: its end mark back over what was written of the element.
        try {
            WriteAt(FDataSize, &FEndMark, 4);
        } catch (...) {
        }
        throw;
    }
    el.ElIdx.eAdr = FDataSize;
    FDataSize = int32_t(end);
    AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
    LastSaveElInd = el.ElInd;
    el.ElStat &= uint16_t(~esAll);
    FStat |= rsData;
    ++FCount;

    const uint8_t code = TypeCode(el.eh().Typ);
    if ((CetntrTyp == 0 && (code == 116 || code == 122)) || (CetntrTyp == 1 && code == 17))
        if (CentrId->EnterElem(el, el.ElInd, CetntrTyp))
            CentrIndexChanged(el, el.ElInd, true);
    ViewTree(ToLimD(el.eh().LimL), true);
}

// Rewrites head, body, attributes and entry where the record stands; a record whose length changed
// would overwrite its neighbour, so that is refused.
void TLyxRepos::RewriteInPlace(TElemObj& el) {
    TElemRecHdr old;
    if (!ReadHeadAt(el.ElIdx.eAdr, old) ||
        int64_t(old.eh.DLen) + old.eh.ALen_ != int64_t(el.eh().DLen) + el.eh().ALen_)
        throw EReposError(
            platform::Format("Element %d nelze přepsat na místě: změnila se jeho délka", {el.ElInd}));
    const auto pel = el.PelSpan();
    WriteAt(el.ElIdx.eAdr, pel.data(), int32_t(pel.size()));
    WriteAt(el.ElIdx.eAdr + int64_t(pel.size()), el.AtrSpan().data(), int32_t(el.AtrSpan().size()));
    AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
    el.ElStat &= uint16_t(~esAll);
    FStat |= rsData;
}

void TLyxRepos::ReWriteElement_1(TElemObj& el, bool) {
    RewriteInPlace(el);
}

int32_t TLyxRepos::AddObj(TElemObj& el) {
    el.ElInd = 0;
    el.ComputeDataLen();
    if (RefusedLine(el, FPlHdrLen))
        return -1;
    FixLineWeight(el, FPlHdrLen);
    if (!(FStat & rsNoSez))
        BodyDoSeznamu(el, true);
    const int32_t n = AdrF->NumRec() + 1;
    if (el.eh().OID == 0)
        el.eh().OID = NewOID();
    if (el.eh().Typ == 255 && el.eh().Lvl == 255) {
        el.ElStat = 0;
        return n;
    }
    SetEntry(el);
    el.ElInd = n;
    Append(el);
    WidenLimits(el);
    return n;
}

// The original of a stored change marked cancelled or deleted; a failure leaves both versions in the
// drawing, which the user is told.
void TLyxRepos::OznacOriginal(int64_t ofs, const void* data, int32_t n, int32_t prvek) {
    try {
        WriteAt(ofs, data, n);
    } catch (const std::exception& e) {
        throw EReposError(platform::Format("Změna prvku %d je uložena, jeho původní verze ale zůstala platná: %s",
                                           {prvek, std::string(e.what())}));
    }
}

void TLyxRepos::SaveElement(TElemObj& el, bool ParBool) {
    const uint16_t s = el.ElStat;
    // 1: the head alone changed.
    if (el.ElInd > 0 && (s & esHead) && !(s & (esBody | esAtr | esLim))) {
        TellLimitChange(el);
        WriteHead(el);
        AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
        el.ElStat &= uint16_t(~esAll);
        return;
    }
    // 2: the element must be a drawable one.
    if (RefusedLine(el, FPlHdrLen)) {
        el.ElStat = 0;
        return;
    }
    el.ComputeDataLen();
    el.ElStat &= uint16_t(~esLim);
    if (!(FStat & rsNoSez) && (s & esAll) != esAtr)
        BodyDoSeznamu(el, false);

    const uint16_t inPlaceFast = rsInPlace | rsNoSez | rsNoLimCmp;
    std::exception_ptr neoznacen; // the original of a stored copy could not be marked deleted
    if (el.ElInd == 0) {
        // 3: a new element.
        const int32_t n = AdrF->NumRec() + 1;
        const int32_t edIndex = std::exchange(EdIndex, n);
        el.eh().OID = NewOID();
        SetEntry(el);
        el.ElInd = n;
        try {
            Append(el);
        } catch (...) {
            // Still a new element: a second save appends it again.
            el.ElInd = 0;
            EdIndex = edIndex;
            throw;
        }
    } else if ((FStat & inPlaceFast) == inPlaceFast) {
        // 4: in place, limits not compared.
        RewriteInPlace(el);
        return;
    } else if ((FStat & rsInPlaceVfk) || ((FStat & rsInPlace) && !IsVfkEdit(el))) {
        // 5: in place.
        TellLimitChange(el);
        RewriteInPlace(el);
    } else if (IsVfkEdit(el) && ParBool) {
        // 6: the stored VFK element stays, cancelled; the change becomes a new element. The change is
        // written first: when that fails, the original stays as it was and the buffer holds the change.
        const TObjIndex stary = el.ElIdx;
        const int32_t ind = el.ElInd;
        const uint16_t flag = el.eh().EFlag;
        TElemRecHdr old;
        if (!ReadHeadAt(stary.eAdr, old))
            throw EReposError(platform::Format("Element %d nelze přečíst", {el.ElInd}));
        el.eh().EFlag &= uint16_t(~(EFlagVfk | EFlagVfkZrus));
        try {
            const TStatBits noSez(FStat, rsNoSez);
            AddObj(el);
        } catch (...) {
            el.ElIdx = stary;
            el.ElInd = ind;
            el.eh().EFlag = flag;
            throw;
        }
        old.eh.EFlag |= EFlagVfkZrus;
        OznacOriginal(stary.eAdr, &old.eh, int32_t(sizeof old.eh), ind);
    } else {
        // 7: copy-on-write. The change is appended first: when that fails, the original stays as it was.
        const TObjIndex stary = el.ElIdx;
        const int32_t oid = el.eh().OID;
        const uint16_t flag = el.eh().EFlag;
        TElemRecHdr old;
        const bool haveOld = ReadHeadAt(stary.eAdr, old);
        const uint8_t typ = uint8_t((haveOld ? old.eh.Typ : el.eh().Typ) | TypDeleted);
        el.eh().OID = NewOID();
        if (IsVfkEdit(el) && !ParBool)
            el.eh().EFlag |= EFlagVfkZrus;
        SetEntry(el);
        try {
            Append(el);
        } catch (...) {
            el.ElIdx = stary;
            el.eh().OID = oid;
            el.eh().EFlag = flag;
            throw;
        }
        // The change is stored: the index and the limits follow it also when the original cannot be
        // marked, and then the original keeps its live entry, as the next opening finds it.
        try {
            OznacOriginal(stary.eAdr, &typ, 1, el.ElInd);
        } catch (...) {
            neoznacen = std::current_exception();
        }
        TObjIndex copy = stary;
        if (!neoznacen) {
            if (haveOld)
                ViewTree(ToLimD(old.eh.LimL), false);
            copy.eid.Typ |= TypDeleted;
        }
        AdrF->AddRec(&copy);
    }
    // 8
    WidenLimits(el);
    if (neoznacen)
        std::rethrow_exception(neoznacen);
}

bool TLyxRepos::DeleteElement(TRepStatRec& cursor) {
    TElemObj& el = *cursor.ActObj;
    const int32_t n = el.ElInd;
    if (n < 2 || (el.ElIdx.eid.Typ & TypDeleted) || (el.eh().Typ & TypDeleted))
        return false;
    const uint8_t code = TypeCode(el.eh().Typ);
    if (IsVfkEdit(el)) {
        SetaIDF(el.eh().IDF);
        el.eh().EFlag |= EFlagVfkZrus;
        TFeatureRec f;
        if (IsLine(code) && FAFeat.TopN == 1 && !(FAFeat.MskT.w2() & 0x200)) {
            if (PairCounterpart(PairKey(FAFeat, true), f))
                PutFeature(el, f);
        } else if (IsLine(code) && FAFeat.TopN == 3 && LFeaM && LFeaM->GotoName("Bonity_Sh")) {
            PutFeature(el, LFeaM->aFeat());
        }
        WriteHead(el);
        AdrF->WriteRecNum(&el.ElIdx, n);
        el.ElStat = 0;
        FStat |= rsData;
        if ((code == 113 || code == 120) && ReposPorts().DokonciDeleteZnKult)
            ReposPorts().DokonciDeleteZnKult(*this, el, true);
        return true;
    }
    if (XSezObj && !(FStat & rsNoSez)) {
        try {
            BodyZeSeznamu(el);
        } catch (const std::exception&) {
            // The points stay in the list; the element goes all the same.
        }
    }
    if ((CetntrTyp == 0 && (code == 116 || code == 122)) || (CetntrTyp == 1 && code == 17))
        if (CentrId->RemoveElem(el, n, CetntrTyp))
            CentrIndexChanged(el, n, false);
    if (el.ElSelected()) {
        el.ElIdx.eStat &= ~eStatSelected;
        --FSelObjCount;
    }
    ViewTree(ToLimD(el.eh().LimL), false);
    el.eh().Typ |= TypDeleted;
    WriteAt(el.ElIdx.eAdr, &el.eh().Typ, 1);
    el.ElIdx.eid.Typ |= TypDeleted;
    AdrF->WriteRecNum(&el.ElIdx, n);
    SetLastDelElem(n);
    el.ElStat = 0;
    FStat |= rsData;
    return true;
}

bool TLyxRepos::UnDeleteElement(TRepStatRec& cursor) {
    TElemObj& el = *cursor.ActObj;
    const int32_t n = el.ElInd;
    if (n < 2 || !(el.eh().Typ & TypDeleted))
        return false;
    el.eh().Typ &= uint8_t(~TypDeleted);
    WriteAt(el.ElIdx.eAdr, &el.eh().Typ, 1);
    el.ElIdx.eid.Typ &= uint8_t(~TypDeleted);
    AdrF->WriteRecNum(&el.ElIdx, n);
    el.ElStat = 0;
    FStat |= rsData;
    if (XSezObj && !(FStat & rsNoSez)) {
        // As a new element, so that no stored version is consulted.
        el.ElInd = 0;
        try {
            BodyDoSeznamu(el, false);
        } catch (...) {
            el.ElInd = n;
            throw;
        }
        el.ElInd = n;
    }
    const uint8_t code = TypeCode(el.eh().Typ);
    if ((CetntrTyp == 0 && (code == 116 || code == 122)) || (CetntrTyp == 1 && code == 17))
        if (CentrId->EnterElem(el, n, CetntrTyp))
            CentrIndexChanged(el, n, true);
    ViewTree(ToLimD(el.eh().LimL), true);
    if (FLastDelElem != -1)
        SetLastDelElem(-1);
    return true;
}

bool TLyxRepos::PairCounterpart(uint32_t key, TFeatureRec& f) {
    uint16_t idf = 0;
    if (!LFeaM)
        return false;
    FeatPop.SetFeaM(LFeaM.get());
    return FeatPop.Find(key, idf) >= 0 && LFeaM->GetFeat(idf, f);
}

bool TLyxRepos::UndelVFK(TRepStatRec& cursor) {
    TElemObj& el = *cursor.ActObj;
    if (el.ElInd <= 1 || !(el.eh().EFlag & EFlagVfkZrus))
        return false;
    SetaIDF(el.eh().IDF);
    el.eh().EFlag &= uint16_t(~(EFlagVfkZrus | 0x0001));
    if (FAFeat.MskT.w2() & 0x200) {
        TFeatureRec f;
        const bool found = FAFeat.TopN == 1
                               ? PairCounterpart(PairKey(FAFeat, false), f)
                               : FAFeat.IDF > 3 && LFeaM && LFeaM->GetFeat(uint16_t(FAFeat.IDF - 3), f);
        if (found) {
            PutFeature(el, f);
            AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
        }
    }
    WriteHead(el);
    el.ElStat = 0;
    if (!(FStat & rsNoSez))
        BodyDoSeznamu(el, false);
    return true;
}

bool TLyxRepos::UndelVFK_ID(TRepStatRec& cursor, const TFeatureRec& feat) {
    TElemObj& el = *cursor.ActObj;
    if (el.ElInd <= 1 || !(el.eh().EFlag & EFlagVfkZrus))
        return false;
    el.eh().EFlag &= uint16_t(~(EFlagVfkZrus | 0x0001));
    PutFeature(el, feat);
    AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
    WriteHead(el);
    el.ElStat = 0;
    if (!(FStat & rsNoSez))
        BodyDoSeznamu(el, false);
    return true;
}

bool TLyxRepos::StartEditElem(const TObjIdent2& ident) {
    TElemObj& el = *St.ActObj;
    el.Post();
    EdIndex = 0;
    FStat &= uint16_t(~rsEdit);
    if (ident.IDO4 == 0)
        return true;
    if (ident.IDO4 < 1 || ident.IDO4 > FCount || !GotoElInd(int32_t(ident.IDO4), St) ||
        (el.eh().Typ & TypDeleted) || !TypeMayBeEdited(TypeCode(el.eh().Typ)))
        return false;
    EdIndex = el.ElInd;
    el.ElIdx.eStat |= eStatEdit;
    FStat |= rsEdit;
    AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
    return true;
}

// The current feature follows every walk over the elements, so the open tool window is not told: its
// feature is the user's choice.
void TLyxRepos::SetaIDF(uint16_t value) {
    if (value == FIDF)
        return;
    if (LFeaM)
        LFeaM->RefreshIDF(value); // the catalogue tells the store through SynchronIDF
    else
        SynchronIDF(0, TFeatureRec{});
}

bool TLyxRepos::FeatGotoName(std::string_view name) {
    if (!LFeaM || !LFeaM->GotoName(name))
        return false;
    SynchronIDF(LFeaM->aFeat().IDF, LFeaM->aFeat());
    return true;
}

bool TLyxRepos::ObjToMemObj(TElemObj& el) {
    DhElem = el.dh();
    switch (FGds ? FGds->FeatMode() : 0) {
    case 1:
        DhElem.PenC = DhElem.BruC = FGds->LevelColor(127 - (el.eh().Lvl & 0x7F));
        break;
    case 2:
        DhElem.PenC = DhElem.BruC = OneColor;
        break;
    case 3:
    case 4:
        FGds->AdjustDispHdr(el, DhElem);
        break;
    default:
        break;
    }
    FFillAtrRec = FillAtrObj ? FillAtrObj->GetFillAtrRec(el.ElInd) : TFillAtrRec{};
    return !(FFillAtrRec.fStat & 0x80);
}

void TLyxRepos::Repair() {
    TDRect none;
    InitDRectEmpty(none);
    StartObjekty(none, true, St);
    TElemObj& el = *St.ActObj;
    while (NextObjekt(St)) {
        const uint8_t code = TypeCode(el.eh().Typ);
        if (code == 33 || code == 112) {
            const uint8_t kind = BodyAt<uint8_t>(el, 2);
            const int32_t value = BodyAt<int32_t>(el, 120);
            if ((kind == 10 || kind == 11) && (value > 50000 || value < -50000)) {
                const int32_t v = value < 0 ? -200 : 200;
                std::memcpy(el.ed() + 120, &v, sizeof v);
                RewriteInPlace(el);
            }
        } else if (IsLine(code) && (el.eh().EFlag & EFlagVfkZrus)) {
            SetaIDF(el.eh().IDF);
            TFeatureRec f;
            if (FAFeat.TopN == 1 && !(FAFeat.MskT.w2() & 0x200) &&
                PairCounterpart(PairKey(FAFeat, true), f)) {
                PutFeature(el, f);
                AdrF->WriteRecNum(&el.ElIdx, el.ElInd);
                WriteHead(el);
            }
        }
        el.ElStat = 0;
    }
}

} // namespace tarvo
