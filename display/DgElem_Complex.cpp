// The complex element: its parts, their iteration and limit, and the fence built from them.
#include "display/DgElem.h"

#include <limits>

namespace tarvo {

// Holds the parts of a complex element in a list that owns them, with one part marked as active,
// and a root record that carries the common limits. Adding a part makes it the active one and
// drops the limit-valid bit, so the limits are recomputed when GetLimD next needs them. The fence
// tests rest on the same state: they answer only once the fence has been marked complete and its
// limits are not empty. The first part is the outline and the parts after it are holes.
TGdsComplexElem::TGdsComplexElem(int32_t AID) : FID(AID) {
    FRoot.eh.EntTyp = et_Complex;
    FRoot.eh.EntSize = int32_t(sizeof(TEntita0));
    FRoot.O = this;
    Clear();
}

TGdsComplexElem::~TGdsComplexElem() = default;

// The fence type survives, while the complete and active bits go. The number and the root's
// display header also stay as they were.
void TGdsComplexElem::Clear() {
    FElStat = es_Cleared;
    FStat &= fs_TypeMask;
    FElList.clear();
    FItem = nullptr;
    FItemIndex = -1;
    FWorkIndex = -1;
    TDRect r;
    InitDRectEmpty(r);
    FRoot.eh.RL = r;
}

TGdsSimpleElem* TGdsComplexElem::AddElData(const TEntita* pEl) {
    if (!pEl)
        return nullptr;
    return Append(std::make_unique<TGdsSimpleElem>(this, pEl));
}

TGdsSimpleElem* TGdsComplexElem::Append(std::unique_ptr<TGdsSimpleElem> part) {
    FElList.push_back(std::move(part));
    // The stored root limits no longer cover the new part, so GetLimD has to recompute them.
    FElStat = (FElStat & ~uint32_t(es_Cleared | es_LimValid)) | es_Changed;
    FItemIndex = ElCount() - 1;
    FItem = FElList.back().get();
    // The header comes from the first part, so later parts never change how the root is displayed.
    FRoot.dhdr = FElList.front()->E()->dhdr;
    return FItem;
}

TEntita* TGdsComplexElem::GetElDataPel(int32_t Index) const {
    const TGdsSimpleElem* part = GetElItem(Index);
    return part ? part->E() : nullptr;
}

TGdsSimpleElem* TGdsComplexElem::GetElItem(int32_t Index) const {
    return Index >= 0 && Index < ElCount() ? FElList[size_t(Index)].get() : nullptr;
}

TGdsSimpleElem* TGdsComplexElem::SetActEntity(int32_t Index) {
    TGdsSimpleElem* part = GetElItem(Index);
    if (part) {
        FItem = part;
        FItemIndex = Index;
    }
    return part;
}

bool TGdsComplexElem::StartWElem() {
    FWorkIndex = -1;
    return ElCount() > 0;
}

// The position is kept in the element itself, so only one walk can run at a time; StartWElem
// rewinds it.
bool TGdsComplexElem::NextWElem(TEntita*& PE) {
    if (FWorkIndex + 1 >= ElCount()) {
        PE = nullptr;
        return false;
    }
    PE = FElList[size_t(++FWorkIndex)]->E();
    return true;
}

int32_t TGdsComplexElem::VertCount() const {
    int32_t n = 0;
    for (const auto& part : FElList)
        n += part->nVert();
    return n;
}

// Index counts within the active part only, unlike VertCount, which sums over the whole list.
TDPoint TGdsComplexElem::GetVertexXY(int32_t Index) const {
    return FItem ? FItem->GetVertex(Index) : TDPoint{};
}

TDPoint TGdsComplexElem::CenterD() const {
    if (FElList.empty()) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return FElList.front()->Center();
}

TDRect TGdsComplexElem::GetLimD() {
    if ((FElStat & es_LimValid) == 0)
        ComputeRootLim();
    return FRoot.eh.RL;
}

void TGdsComplexElem::FinishElem() {
    ComputeRootLim();
}

// Joins the limits stored in the parts' heads without recomputing them from vertices. Without
// parts the result is an empty rectangle, still marked valid.
void TGdsComplexElem::ComputeRootLim() {
    TDRect lim;
    InitDRectEmpty(lim);
    for (const auto& part : FElList) {
        const TDRect r = part->E()->eh.RL;
        if (!IsDRectEmpty(r))
            DRectUnion(r, lim);
    }
    FRoot.eh.RL = lim;
    FElStat |= es_LimValid;
}

bool TGdsComplexElem::LoadFromEntList(const TGdsComplexElem* DL) {
    Clear();
    if (!DL)
        return false;
    FStat = (FStat & ~uint32_t(fs_TypeMask)) | (DL->FStat & fs_TypeMask);
    for (const auto& part : DL->FElList)
        AddElData(part->E());
    // Must follow the loop, because Append overwrites the root's display header. The limits copied
    // here are replaced by FinishElem.
    FRoot.eh = DL->FRoot.eh;
    FRoot.dhdr = DL->FRoot.dhdr;
    FinishElem();
    return false;
}

void TGdsComplexElem::ElStatBit(uint32_t B, bool OrMode) {
    if (OrMode)
        FElStat |= B;
    else
        FElStat &= ~B;
}

// Adds a part without clearing the earlier ones, which is how LoadFromTxt opens a hole.
void TGdsComplexElem::InitElFence(uint32_t AFeTyp) {
    auto part = std::make_unique<TGdsSimpleElem>(this, nullptr);
    TEntita* e = part->E();
    switch (AFeTyp & fs_TypeMask) {
    case fs_Rect:
        part->SetSize(132);
        // SetSize may replace the buffer, so the record pointer is fetched again. The 132 bytes
        // are the 52 before the body, 48 of TR and 32 of R2.
        e = part->E();
        e->eh.EntTyp = et_RectTR;
        e->eh.EntSize = 132;
        e->eh.NVert = 2;
        e->SetTR({0, 0, 0, 0, 0, 0});
        break;
    case fs_Polygon:
        e->eh.EntTyp = et_Polyline;
        break;
    case fs_General:
        e->eh.EntTyp = et_StructLine;
        break;
    default:
        break;
    }
    TDRect r;
    InitDRectEmpty(r);
    e->eh.RL = r;
    e->dhdr.PenC = 7;
    e->dhdr.BruS = 1; // no fill
    Append(std::move(part));
    // Assignment also drops the complete and active bits, so callers set fs_Complete after this
    // call.
    FStat = AFeTyp;
}

bool TGdsComplexElem::InitFenceKrSR(const TDPoint& SK, double RK) {
    Clear();
    InitElFence(fs_General);
    FItem->AddDVert(SK, geo_Start);
    // The circle is stored as its centre and a point on it: centre (100, 200) with radius 5 gives
    // (105, 200).
    FItem->AddDVert({SK.X + RK, SK.Y}, geo_Radius);
    FItem->ClosePolyg();
    FStat |= fs_Complete;
    return ActiveFence();
}

// Never grants completeness by itself. A fence whose limits turn out empty loses fs_Complete too
// and must have it set again.
void TGdsComplexElem::CheckActiveFence() {
    if ((FStat & fs_Complete) != 0 && !FElList.empty() && !IsDRectEmpty(GetLimD()))
        FStat |= fs_Complete | fs_Active;
    else
        FStat &= ~uint32_t(fs_Complete | fs_Active);
}

bool TGdsComplexElem::ActiveFence() {
    CheckActiveFence();
    return (FStat & (fs_Complete | fs_Active)) == (fs_Complete | fs_Active);
}

bool TGdsComplexElem::In_Fence(const TDPoint& a, int32_t& typ) {
    typ = 0;
    if (!IsActive() || FElList.empty() || !FElList.front()->InPolygon(a, typ))
        return false;
    for (size_t i = 1; i < FElList.size(); ++i) {
        int32_t hole = 0;
        if (FElList[i]->InPolygon(a, hole)) {
            // The hole's boundary flags are added to those of the outline, so typ can be nonzero
            // although the result is false.
            typ |= hole;
            return false;
        }
    }
    return true;
}

bool TGdsComplexElem::In_fenceKt2(int32_t y, int32_t x, int32_t& typ) {
    return In_Fence({x / 1000.0, y / 1000.0}, typ);
}

int32_t TGdsComplexElem::TestLine(const TDPoint& p1, const TDPoint& p2) {
    if (!IsActive() || FElList.empty())
        return 0;
    const int32_t r = FElList.front()->TestLine(p1, p2, false);
    // Only a result of 2 can be cancelled by a hole; 0, 1 and 3 are returned without looking at
    // the holes.
    if (r == 2)
        for (size_t i = 1; i < FElList.size(); ++i)
            if (FElList[i]->TestLine(p1, p2, true) == 2)
                return 0;
    return r;
}

bool PlatnaEntita(const TEntita* pEl) {
    return pEl && pEl->eh.EntTyp != 0 && pEl->eh.EntSize != 0;
}

} // namespace tarvo
