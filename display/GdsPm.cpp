/*
 * Keeps a collection of temporary elements (lines, circles, texts, symbols, images) and draws them
 * directly over the views, without a full redraw. An add operation builds a raw record in a TRec
 * buffer, wraps it in an element that the source then owns, and in most cases paints it at once.
 * Later changes go through an element's hide, change, show sequence, so the old picture is erased
 * before the data differ. Painting ends in RedrawElemW, which visits the broker's views and obeys
 * ExView, the single view an element may be tied to. The last part adds the XOR variant with named
 * element slots and the function that creates the global instance.
 */
#include "display/GdsPm.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_Forms.h"  // MainFormDestroying
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/SIGLIB_Transf.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace tarvo {

using namespace platform;

namespace {
constexpr int32_t MaxText = 8192;
// Two less than MaxText because AddRectText stores the text length plus 2 in NVert, which then
// reaches 8192 at most.
constexpr int32_t MaxRectText = 8190;
constexpr uint16_t MaxPunktSymb = 16;
constexpr uint8_t TxAtrFollowsView = 16;
constexpr double UndefinedCoord = -2147483647.0;

// A zeroed record of a kind and size, with room for the bytes beyond the declared record.
class TRec {
public:
    // The buffer is never smaller than TEntita, so E() can be read as a whole record even when
    // Size is less. EntSize keeps the requested size, not the buffer size.
    TRec(uint8_t Kind, int32_t Size) : FBuf(size_t(std::max<int32_t>(Size, sizeof(TEntita)))) {
        E().eh.EntTyp = Kind;
        E().eh.EntSize = Size;
        E().eh.RL = {0, 0, 0, 0};
        E().dhdr = {};
    }
    // The reference points into FBuf and is valid only as long as this TRec lives.
    TEntita& E() { return *reinterpret_cast<TEntita*>(FBuf.data()); }
    void EmptyLimit() { InitDRectEmpty(E().eh.RL); }
    // The limit has to be emptied first: the constructor leaves it at 0,0,0,0, and including
    // points into that would stretch each box to the origin.
    void Box(std::initializer_list<TDPoint> pts) {
        EmptyLimit();
        for (const TDPoint& p : pts)
            DRectIncludePt(p, E().eh.RL);
    }
    void LineHdr(uint8_t Col, uint8_t Wid, uint16_t Sty, uint8_t BruC = 1) {
        E().dhdr = {Col, Wid, Sty, 0, BruC, 1};
    }

private:
    std::vector<uint8_t> FBuf;
};

// The brush value is reversed on its way into the header: Bru 0 gives 1 and any other value gives
// 0.
TDispHdr PunktHdr(uint8_t Col, uint8_t Wid, uint8_t ColB, int32_t Bru) {
    return {Col, Wid, 0, 0, ColB, static_cast<uint16_t>(Bru == 0 ? 1 : 0)};
}

// Copies the bare bytes with no terminator and no bounds check, so the record must have been
// created with room for ofs plus the text length.
void SetText(TRec& r, size_t ofs, std::string_view text) {
    std::memcpy(r.E().Bytes() + ofs, text.data(), text.size());
}

// A record of kind Kind given by its two points, as lines and rectangles are.
TRec TwoPointRec(uint8_t Kind, const TDPoint& b1, const TDPoint& b2) {
    // 84 bytes are the 52 in front of the points, as in the polyline records, and two points of 16
    // bytes; ThreePointRec has 100 for three.
    TRec r(Kind, 84);
    r.E().SetA1(b1);
    r.E().SetA2(b2);
    r.Box({b1, b2});
    r.E().eh.NVert = 2;
    return r;
}

// A circle or an arc through three points.
TRec ThreePointRec(uint8_t Kind, const TDPoint& b1, const TDPoint& b2, const TDPoint& b3) {
    TRec r(Kind, 100);
    r.E().SetA1(b1);
    r.E().SetA2(b2);
    r.E().SetA3(b3);
    r.Box({b1, b2, b3});
    r.E().eh.NVert = 3;
    return r;
}

// A row of point symbols through the points, at most 65535 of them.
TRec SymbolRowRec(int32_t aVert, const TDPoint* pVert, uint16_t aSymb, double aVel, double aRot, uint8_t Col,
                  uint8_t Wid, uint8_t ColB, int32_t Bru) {
    // NVert has 16 bits, so the count is cut before the size is computed. A negative count becomes
    // 0 and gives a record without points; 3 points give 70 + 48 = 118 bytes.
    const int32_t n = std::clamp<int32_t>(aVert, 0, 0xFFFF);
    TRec r(et_SymbolRow, 70 + 16 * n);
    r.E().Set(TEntita::BodyOfs, T_PunktRec{aSymb, aVel, aRot});
    if (n > 0)
        std::memcpy(r.E().ABod(), pVert, size_t(n) * sizeof(TDPoint));
    r.E().eh.RL = DRectOfPoints(pVert, n);
    r.E().eh.NVert = uint16_t(n);
    r.E().dhdr = PunktHdr(Col, Wid, ColB, Bru);
    return r;
}
} // namespace

// Opposite edges and opposite corners share a cursor because they are dragged along the same axis.
// A grip that matches no case gets 6.
platform::TCursor GripCursor(int32_t grip) {
    switch (grip) {
    case GripTop:
    case GripBottom:
        return -7; // north-south
    case GripLeft:
    case GripRight:
        return -9; // west-east
    case GripTop | GripLeft:
    case GripBottom | GripRight:
        return -8; // north-west/south-east
    case GripLeft | GripBottom:
    case GripTop | GripRight:
        return -6; // north-east/south-west
    case GripInside:
        return 12;
    default:
        return 6;
    }
}

// Elements

TGDSpomEl::TGDSpomEl(TGDSpom0* aOwn) : Fown(aOwn), FEList(std::make_unique<TGdsComplexElem>(-1)) {}

// The delegated constructor creates the empty list first, so the record can be added to it
// straight away.
TGDSpomEl::TGDSpomEl(TGDSpom0* aOwn, const TEntita* pEl) : TGDSpomEl(aOwn) {
    FEList->AddElData(pEl);
}

std::unique_ptr<TGDSpomEl> TGDSpomEl::CreateElFence(TGDSpom0* aOwn, int32_t AID, uint32_t AFeTyp) {
    std::unique_ptr<TGDSpomEl> el(new TGDSpomEl(aOwn));
    // Replaces the list with id -1 made by the constructor, since the fence needs its own id.
    el->FEList = std::make_unique<TGdsComplexElem>(AID);
    el->FEList->InitElFence(AFeTyp);
    return el;
}

TGDSpomEl::~TGDSpomEl() = default;

void TGDSpomEl::DrawParts() {
    for (int32_t i = 0; i < FEList->ElCount(); ++i)
        Fown->RedrawElemW(FEList->GetElDataPel(i));
}

// Runs Change on the active part between HideEl and ShowEl, so the erasing still sees the old data
// and the painting the new. Inside BeginUpdate/EndUpdate both calls do nothing and the picture is
// renewed once at the end. Outside such a block, an element that was hidden before the edit is
// shown after it.
template <class F> auto TGDSpomEl::Edit(F&& Change) {
    using R = decltype(Change(*FEList->ED()));
    TGdsSimpleElem* part = FEList->ED();
    // Without an active part nothing is drawn and the caller gets a default value: 0 from AddVert,
    // false from ChangeGeom.
    if (!part) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    HideEl();
    try {
        if constexpr (std::is_void_v<R>) {
            Change(*part);
            ShowEl();
        } else {
            R r = Change(*part);
            ShowEl();
            return r;
        }
    } catch (...) {
        // The element has to come back on the screen even when the change fails; the exception
        // then goes on to the caller.
        ShowEl();
        throw;
    }
}

// Does nothing for an element already hidden. That matters in XOR mode, where one more drawing
// would make the element appear again instead of erasing it.
void TGDSpomEl::HideEl() {
    if (Ehide || FUpdateCount > 0)
        return;
    Fown->ExView = ExclusiveView;
    // The state changes even when there is no current view to erase from, so a later ShowEl still
    // works and the walks skip the element.
    Ehide = true;
    TGDView* v = Fown->CurrentView;
    if (!v)
        return;
    Fown->SetDrawParam(0);
    if (Fown->XorMod) {
        DrawParts(); // the second drawing in XOR erases
        return;
    }
    // Without XOR the parts are painted in the background colour: entry 255 of the view's table
    // (an entry equal to the background draws in the contrast colour).
    const uint8_t background = 255;
    // The colours live in the element's own records, so they are kept here for the time the
    // background colour is in them.
    std::vector<std::pair<uint8_t, uint8_t>> saved;
    for (int32_t i = 0; i < FEList->ElCount(); ++i) {
        TEntita* e = FEList->GetElDataPel(i);
        saved.push_back({e->dhdr.PenC, e->dhdr.BruC});
        e->dhdr.PenC = background;
        e->dhdr.BruC = background;
    }
    // Puts the colours back when the function is left, after DrawParts has painted or has thrown;
    // otherwise the element would stay in the background colour for good.
    struct TRestore {
        TGdsComplexElem& l;
        const std::vector<std::pair<uint8_t, uint8_t>>& s;
        ~TRestore() {
            for (size_t i = 0; i < s.size(); ++i) {
                TEntita* e = l.GetElDataPel(int32_t(i));
                e->dhdr.PenC = s[i].first;
                e->dhdr.BruC = s[i].second;
            }
        }
    } restore{*FEList, saved};
    DrawParts();
}

// The mirror of HideEl: it paints only an element marked as hidden, so repeated calls do not draw
// twice and cancel each other in XOR.
void TGDSpomEl::ShowEl() {
    if (!Ehide || FUpdateCount > 0)
        return;
    Fown->ExView = ExclusiveView;
    Ehide = false;
    if (Fown->CurrentView)
        DrawParts();
}

void TGDSpomEl::BeginUpdate() {
    // Hiding must come before the count is raised, because HideEl refuses to work while the count
    // is above zero. Nested calls only raise the count.
    if (FUpdateCount == 0)
        HideEl();
    ++FUpdateCount;
}

void TGDSpomEl::EndUpdate() {
    if (FUpdateCount <= 0)
        return;
    // The count must be back at zero before ShowEl is called, for the same reason. With two nested
    // blocks the inner end lowers it from 2 to 1 and shows nothing.
    if (--FUpdateCount == 0)
        ShowEl();
}

void TGDSpomEl::LoadFromEntList(const TGdsComplexElem* DL) {
    BeginUpdate();
    // Ends the update on each way out, so an exception while loading cannot leave the count raised
    // and the element hidden.
    struct TEnd {
        TGDSpomEl& e;
        ~TEnd() { e.EndUpdate(); }
    } end{*this};
    FEList->LoadFromEntList(DL);
    // Makes the first loaded part the active one, which the edit methods then work on.
    FEList->SetActEntity(0);
}

uint8_t TGDSpomEl::ElColor() const {
    return FEList->ED() && FEList->ED()->E() ? FEList->ED()->E()->dhdr.PenC : 0;
}

void TGDSpomEl::SetElColor(uint8_t Value) {
    // An unchanged colour returns early and saves the erasing and repainting.
    if (!FEList->ED() || !FEList->ED()->E() || Value == ElColor())
        return;
    Edit([Value](TGdsSimpleElem& p) { p.E()->dhdr.PenC = Value; });
}

int32_t TGDSpomEl::ElSize() const {
    return FEList->ED() ? FEList->ED()->ElSize() : 0;
}

int32_t TGDSpomEl::nVertex() const {
    return FEList->ED() ? FEList->ED()->nVert() : 0;
}

void TGDSpomEl::MoveDXY(const TDPoint& DXY) {
    Edit([&](TGdsSimpleElem& p) { p.MoveDXY(DXY); });
}

void TGDSpomEl::CentrToXY(const TDPoint& Value) {
    Edit([&](TGdsSimpleElem& p) {
        // The shift is the target minus the present centre: from centre (10, 20) to (13, 18) the
        // part moves by (3, -2).
        const TDPoint c = p.Center();
        p.MoveDXY({Value.X - c.X, Value.Y - c.Y});
    });
}

void TGDSpomEl::ClearPoly() {
    Edit([](TGdsSimpleElem& p) { p.ClearPoly(); });
}

int32_t TGDSpomEl::AddVert(const TDPoint& aXY, uint8_t aGeom) {
    return Edit([&](TGdsSimpleElem& p) { return p.AddDVert(aXY, aGeom); });
}

int32_t TGDSpomEl::AddVert(const TGDPoint& GXY) {
    return AddVert(GXY.XY, GXY.atr.geo);
}

int32_t TGDSpomEl::AddVert(const TDPoint& aXY) {
    return AddVert(aXY, 0);
}

void TGDSpomEl::InsertVert(int32_t Index, const TDPoint& XY) {
    Edit([&](TGdsSimpleElem& p) { p.InsertVert(Index, XY, 1); });
}

void TGDSpomEl::DelVert(int32_t Index) {
    Edit([&](TGdsSimpleElem& p) { p.DelVert(Index); });
}

void TGDSpomEl::ChangeVert(int32_t Index, const TDPoint& XY) {
    Edit([&](TGdsSimpleElem& p) { p.ChangeVert(Index, XY); });
}

void TGDSpomEl::Change2Vert(int32_t Index, const TDPoint& XY1, const TDPoint& XY2) {
    Edit([&](TGdsSimpleElem& p) { p.Change2Vert(Index, XY1, XY2); });
}

void TGDSpomEl::Change2VertColor(int32_t Index, const TDPoint& XY1, const TDPoint& XY2, uint8_t color) {
    Edit([&](TGdsSimpleElem& p) {
        // Colour and vertices change within one edit, so the element is repainted once, and the
        // colour changes only after the old picture was erased with the old one.
        p.E()->dhdr.PenC = color;
        p.Change2Vert(Index, XY1, XY2);
    });
}

bool TGDSpomEl::ChangeGeom(int32_t Value) {
    return Edit([&](TGdsSimpleElem& p) { return p.ChangeGeom(Value); });
}

void TGDSpomEl::ClosePolyg() {
    Edit([&](TGdsSimpleElem& p) {
        p.ClosePolyg();
        // Finishing belongs inside the edit, so that the element is shown again only in its
        // finished form.
        FEList->FinishElem();
    });
}

T2DTransf TGDSpomEl::PageTransf() const {
    return FEList->ED() ? FEList->ED()->E()->TR() : T2DTransf{};
}

// Unlike the vertex edits this neither hides nor repaints the element; a caller who needs the
// screen renewed must do so itself.
void TGDSpomEl::SetPageTransf(const T2DTransf& t) {
    TGdsSimpleElem* part = FEList->ED();
    if (!part)
        return;
    TEntita* e = part->E();
    e->SetTR(t);
    // The limit is the square from -1 to 1 carried through the transformation. The root limit is
    // computed afterwards because it depends on the limits of the parts.
    e->eh.RL = TransformDRect(t, {-1, -1, 1, 1});
    FEList->ComputeRootLim();
}

double TGDSpomEl::ComputeArea() const {
    return FEList->ED() ? FEList->ED()->ComputeArea() : 0;
}

double TGDSpomEl::ComputeAreaErr(double mxy) const {
    return FEList->ED() ? FEList->ED()->ComputeAreaErr(mxy) : 0;
}

double TGDSpomEl::ComputeLength() const {
    return FEList->ED() ? FEList->ED()->ComputeLength() : 0;
}

bool TGDSpomEl::IsClosed() const {
    return FEList->ED() && FEList->ED()->IsClosed();
}

// The source

TGDSpom0::TGDSpom0(std::string aSourceType) : TGDSource(std::move(aSourceType)) {
    FGdsType = gds_Pm;
    PrUnitsMM = true;
}

TGDSpom0::~TGDSpom0() {
    Clear();
}

void TGDSpom0::SetDrawParam(int32_t) {
    if (CurrentView)
        CurrentView->SetMapColor(nullptr);
}

namespace {
// In XOR mode the pen has to show its own colour on the background and vanish when drawn twice. On
// black plain XOR does that; on white the inverted form does: FF0000 on FFFFFF gives FF0000, and a
// second pass gives FFFFFF again.
void SetWalkPenMode(const TGDSource& g, TGDView& v) {
    if (v.WCan)
        v.WCan->Pen.Mode = !g.XorMod ? pmCopy : v.FCerneOkno ? pmXor : pmNotXor;
}
} // namespace

TEntita* TGDSpom0::GetFirstElemPrim() {
    // Starts one before the first element, since GetNextElemPrim advances before it reads. The two
    // share CurrElem and ActEl, so only one walk can run at a time.
    CurrElem = -1;
    SetDrawParam(0);
    return GetNextElemPrim();
}

TEntita* TGDSpom0::GetNextElemPrim() {
    while (++CurrElem < int32_t(FElColl.size())) {
        ActEl = FElColl[size_t(CurrElem)].get();
        if (ActEl->ExclusiveView && ActEl->ExclusiveView != CurrentView)
            continue;
        // Without a canvas the whole walk ends here, not just this element.
        if (!CurrentView || !CurrentView->WCan)
            return nullptr;
        SetWalkPenMode(*this, *CurrentView);
        if (ActEl->Ehide)
            continue;
        // Gives the root record of the element, whereas RedrawElem goes through its parts one by
        // one.
        return ActEl->EList()->RootEntita();
    }
    return nullptr;
}

TEntita* TGDSpom0::GetSelObj(const TObjSelect&) {
    return nullptr;
}

int32_t TGDSpom0::CompSelObj(const TObjSelect&, const TObjSelect&) {
    return 0;
}

int32_t TGDSpom0::CountEnt() {
    // Counts the hidden elements and those tied to another view as well, so the number may exceed
    // what a walk returns.
    return int32_t(FElColl.size());
}

void TGDSpom0::InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) {}
void TGDSpom0::RedrawElemMode_ID(int32_t, uint16_t, bool) {}

// The limits of the parts of the shown elements; the walk's canvas condition does not apply, so that
// views that have not drawn yet get the extents too.
TDRect TGDSpom0::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    for (const auto& el : FElColl) {
        if (el->Ehide || OutOfExtents(el.get()) || (el->ExclusiveView && el->ExclusiveView != CurrentView))
            continue;
        for (int32_t i = 0; i < el->EList()->ElCount(); ++i) {
            const TDRect l = el->EList()->GetElDataPel(i)->eh.RL;
            // Parts with an inverted or undefined limit are left out; a single one of them would
            // pull the extents out to its meaningless coordinates.
            if (l.X2 < l.X1 || l.X1 == UndefinedCoord)
                continue;
            DRectIncludePt(DPToRef(l.P1()), r);
            DRectIncludePt(DPToRef(l.P2()), r);
        }
    }
    return r;
}

void TGDSpom0::RedrawElem(TGDSpomEl* El) {
    if (!El)
        return;
    for (int32_t i = 0; i < El->EList()->ElCount(); ++i)
        RedrawElemW(El->EList()->GetElDataPel(i));
}

// Paints one record in the broker's views at once. The cursor drawn by the broker is taken off
// first and put back at the end only if it was showing, so that the two drawings do not mix.
void TGDSpom0::RedrawElemW(TEntita* El) {
    if (!El || !FBRO || FBRO->Destroying())
        return;
    const bool cursor = FBRO->HidePomCur();
    for (TGDView* v : FBRO->GDV) {
        // Checked again for each view, so the loop stops once this source is no longer in the
        // broker.
        if (FBRO->IndexOf(this) < 0)
            break;
        // Views marked invalid, printer views and views without a canvas are passed over.
        if (v->invalid != 0 || v->CTRIsPrinter || !v->Can)
            continue;
        TKeepWCan keep(*v);
        v->WCan = v->Can;
        SetView(v);
        // ExView is left over from the last add, hide or show. A caller that draws an element by
        // itself gets the view restriction set at that time.
        if (ExView && ExView != v)
            continue;
        SetDrawParam(0);
        CurrentElem = El;
        DrawCurrentElem(0);
        FlushCash();
        if (v->CTR)
            v->CTR->Update();
    }
    if (cursor)
        FBRO->ShowPomCur();
}

// Drops the elements without erasing them from the screen. The mark lists and ActEl hold plain
// pointers into the collection, so they must be emptied together with it.
void TGDSpom0::Clear() {
    FElColl.clear();
    ElDebug.clear();
    ElBedny.clear();
    ElFind.clear();
    ActEl = nullptr;
}

void TGDSpom0::ClearMarks(std::vector<TGDSpomEl*>& Marks) {
    // Empties the list even if DelElem_ returned early, as it does while the main form is being
    // destroyed.
    struct TEmpty {
        std::vector<TGDSpomEl*>& m;
        ~TEmpty() { m.clear(); }
    } empty{Marks};
    for (size_t i = Marks.size(); i-- > 0;) {
        // A copy of the pointer is needed: DelElem_ takes it by reference, sets it to null and
        // removes the entry from this very list.
        TGDSpomEl* el = Marks[i];
        DelElem_(el);
    }
}

void TGDSpom0::ClearDebug() {
    ClearMarks(ElDebug);
}

void TGDSpom0::ClearBedny() {
    ClearMarks(ElBedny);
}

// Compares addresses only and does not read El, so null or an element of another source simply
// gives -1.
int32_t TGDSpom0::IndexOfEl(const TGDSpomEl* El) const {
    for (size_t i = 0; i < FElColl.size(); ++i)
        if (FElColl[i].get() == El)
            return int32_t(i);
    return -1;
}

// The collection takes over ownership; the returned pointer stays valid until the element is
// deleted or the source cleared.
TGDSpomEl* TGDSpom0::Append(std::unique_ptr<TGDSpomEl> El) {
    FElColl.push_back(std::move(El));
    return FElColl.back().get();
}

TGDSpomEl* TGDSpom0::AddElem(const TEntita* e, TGDView* ActGdv) {
    TGDSpomEl* el = Append(std::make_unique<TGDSpomEl>(this, e));
    // A null ActGdv leaves the element to all views. ExView has to be set before RedrawElem, which
    // would otherwise use the view of the previous element.
    el->ExclusiveView = ActGdv;
    ExView = ActGdv;
    if (!FBRO || FBRO->RedrawBlocked() == 0) {
        SetDrawParam(0);
        RedrawElem(el);
    }
    return el;
}

// Differs from AddElem in that it paints even while the broker has redrawing blocked.
TGDSpomEl* TGDSpom0::AppendDrawn(std::unique_ptr<TGDSpomEl> El, TGDView* aExView) {
    TGDSpomEl* el = Append(std::move(El));
    el->ExclusiveView = aExView;
    ExView = aExView;
    SetDrawParam(0);
    RedrawElem(el);
    return el;
}

void TGDSpom0::DelElem_(TGDSpomEl*& aEl) {
    if (FormsCtx().MainFormDestroying || !aEl)
        return;
    const int32_t i = IndexOfEl(aEl);
    if (i < 0)
        return;
    // Must come first: hiding needs the records to erase the picture, and after the erase below
    // the element no longer exists.
    aEl->HideEl();
    std::erase(ElDebug, aEl);
    std::erase(ElBedny, aEl);
    std::erase(ElFind, aEl);
    if (ActEl == aEl)
        ActEl = nullptr;
    FElColl.erase(FElColl.begin() + i);
    // The caller's own pointer is cleared too, so it cannot be used after the deletion. It keeps
    // its value when the element was not found here.
    aEl = nullptr;
}

// Add operations

TGDSpomEl* TGDSpom0::AddLine(const TDPoint& b1, const TDPoint& b2, uint8_t Col, uint8_t Wid, uint16_t Sty) {
    TRec r = TwoPointRec(et_Line, b1, b2);
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddStraightL(const TDPoint& b1, const TDPoint& b2, uint8_t Col, uint8_t Wid,
                                  uint16_t Sty, uint16_t Atr, int32_t as1, int32_t as2, double av1,
                                  double av2, uint8_t aC1, uint8_t aC2) {
    TRec r(et_StraightLine, 124);
    // Both points go into one rectangle in the order given, so b1 stays the first; only the limit
    // is sorted into a box.
    T_SAtr a;
    a.R = {b1.X, b1.Y, b2.X, b2.Y};
    a.options = Atr;
    a.s1 = as1;
    a.s2 = as2;
    a.vel1 = av1;
    a.vel2 = av2;
    a.scol1 = aC1;
    a.scol2 = aC2;
    r.E().Set(TEntita::BodyOfs, a);
    r.Box({b1, b2});
    r.E().eh.NVert = 2;
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddCircle(const TDPoint& Sk, double rk, uint8_t Col, uint8_t Wid, uint16_t Sty) {
    TRec r(et_Circle, 84);
    r.E().SetA1(Sk);
    r.E().Set(TEntita::RadiusOfs, rk);
    // The limit comes from the radius, as the centre alone would give a point: centre (10, 5) with
    // radius 2 gives (8, 3) to (12, 7).
    r.Box({{Sk.X - rk, Sk.Y - rk}, {Sk.X + rk, Sk.Y + rk}});
    r.E().eh.NVert = 2;
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddCircle2(const TDPoint& Sk, double r_1, double r_2, uint8_t Col, uint8_t Wid,
                                uint16_t Sty) {
    TRec r(et_TwoCircles, 84);
    // The radii may come in either order. The smaller is stored first and the larger one sets the
    // limit, so 0.28 and 0.19 are stored as 0.19 and 0.28.
    const double inner = std::min(r_1, r_2), outer = std::max(r_1, r_2);
    r.E().SetA1(Sk);
    r.E().Set(TEntita::RadiusOfs, inner);
    r.E().Set(TEntita::Radius2Ofs, outer);
    r.Box({{Sk.X - outer, Sk.Y - outer}, {Sk.X + outer, Sk.Y + outer}});
    r.E().eh.NVert = 2;
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddCirc3B(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, uint8_t Col,
                               uint8_t Wid, uint16_t Sty) {
    TRec r = ThreePointRec(et_Circle3B, b1, b2, b3);
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddArc3B(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, uint8_t Col,
                              uint8_t Wid, uint16_t Sty) {
    TRec r = ThreePointRec(et_Arc3B, b1, b2, b3);
    r.LineHdr(Col, Wid, Sty);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddEllipseA(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr) {
    TRec r(et_Ellipse, 84);
    r.E().SetA1(b1);
    r.E().SetA2(b2);
    r.Box({b1, b2});
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddEllipse(const TDPoint& b1, const TDPoint& b2, const T2DTransf& TrKl,
                                const TDispHdr& aDhdr) {
    TRec r(et_EllipseTR, 132);
    r.E().SetTR(TrKl);
    // The limit follows from the transformation alone; b1 and b2 are stored beside it and do not
    // widen it.
    r.E().eh.RL = EllipseDRect(TrKl);
    r.E().Set(TEntita::R2Ofs, TDRect{b1.X, b1.Y, b2.X, b2.Y});
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddArcA(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, const TDPoint& b4,
                             const TDispHdr& aDhdr) {
    TRec r(et_EllipseArc, 116);
    const TDPoint pts[4] = {b1, b2, b3, b4};
    std::memcpy(r.E().PAPoint(), pts, sizeof pts);
    // Only the first two points make the limit; the other two are just stored with the record.
    r.Box({b1, b2});
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddRectA(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr) {
    TRec r = TwoPointRec(et_Rect2P, b1, b2);
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddRect(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr) {
    TRec r(et_RectTR, 132);
    r.Box({b1, b2});
    // The transformation is derived from the limit, so Box must run before it. Corners (5, 1) and
    // (2, 4) become the limit 2, 1 to 5, 4, and the order in which they were given is lost.
    r.E().SetTR(TransfOfDRect(r.E().eh.RL));
    r.E().eh.NVert = 2;
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddRectv(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr) {
    TRec r = TwoPointRec(et_Rect2C, b1, b2);
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddPunkt(const TDPoint& b1, uint16_t aSymb, double aVel, double aRot, uint8_t Col,
                              uint8_t Wid, uint8_t ColB, int32_t Bru) {
    TRec r(et_Symbol, 70);
    r.E().eh.RL = {b1.X, b1.Y, b1.X, b1.Y};
    r.E().dhdr = PunktHdr(Col, Wid, ColB, Bru);
    // Symbol numbers above 16 are brought down to 16.
    r.E().Set(TEntita::BodyOfs, T_PunktRec{std::min(aSymb, MaxPunktSymb), aVel, aRot});
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddPolyB(int32_t aVert, const TDPoint* pVert, uint16_t aSymb, double aVel, double aRot,
                              uint8_t Col, uint8_t Wid, uint8_t ColB, int32_t Bru) {
    TRec r = SymbolRowRec(aVert, pVert, aSymb, aVel, aRot, Col, Wid, ColB, Bru);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddPolyB_ex(int32_t aVert, const TDPoint* pVert, uint16_t aSymb, double aVel,
                                 double aRot, uint8_t Col, uint8_t Wid, uint8_t ColB, int32_t Bru,
                                 TGDView* aExView) {
    TRec r = SymbolRowRec(aVert, pVert, aSymb, aVel, aRot, Col, Wid, ColB, Bru);
    return AppendDrawn(std::make_unique<TGDSpomEl>(this, &r.E()), aExView);
}

namespace {
// A polyline or polygon record of n points.
void PolyRec(TRec& r, int32_t n, const TDPoint* pVert) {
    if (n > 0)
        std::memcpy(r.E().PAPoint(), pVert, size_t(n) * sizeof(TDPoint));
    r.E().eh.RL = DRectOfPoints(pVert, n);
    r.E().eh.NVert = uint16_t(n);
}
} // namespace

TGDSpomEl* TGDSpom0::AddPolyL(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty) {
    // Without the cut 70000 points would be stored in the 16-bit NVert as 4464 while the record
    // held them all; now both say 65535.
    const int32_t n = std::clamp<int32_t>(aVert, 0, 0xFFFF);
    TRec r(et_Polyline, 52 + 16 * n);
    PolyRec(r, n, pVert);
    r.LineHdr(Col, Wid, Sty, 0);
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddPolyL_ex(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                                 TGDView* aExView) {
    const int32_t n = std::clamp<int32_t>(aVert, 0, 0xFFFF);
    TRec r(et_Polyline, 52 + 16 * n);
    PolyRec(r, n, pVert);
    r.LineHdr(Col, Wid, Sty, 0);
    return AppendDrawn(std::make_unique<TGDSpomEl>(this, &r.E()), aExView);
}

TGDSpomEl* TGDSpom0::AddPolyG(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                              uint8_t ColB, uint16_t Bru) {
    const int32_t n = std::clamp<int32_t>(aVert, 0, 0xFFFF);
    TRec r(et_Polygon, 52 + 16 * n);
    PolyRec(r, n, pVert);
    // The header is written directly because LineHdr sets the brush to a fixed 1 and this polygon
    // brings its own.
    r.E().dhdr = {Col, Wid, Sty, 0, ColB, Bru};
    return AppendDrawn(std::make_unique<TGDSpomEl>(this, &r.E()), nullptr);
}

TGDSpomEl* TGDSpom0::AddPolyG_G(int32_t aVert, const TGDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                                uint8_t, uint16_t) {
    const int32_t n = std::clamp<int32_t>(aVert, 0, 0xFFFF);
    // Points with attributes take 20 bytes instead of 16, so three of them need 52 + 60 = 112
    // bytes.
    TRec r(et_StructLine, 52 + 20 * n);
    if (n > 0)
        std::memcpy(r.E().GPoint(), pVert, size_t(n) * sizeof(TGDPoint));
    r.EmptyLimit();
    r.E().eh.NVert = uint16_t(n);
    r.LineHdr(Col, Wid, Sty, 0);
    return AppendDrawn(std::make_unique<TGDSpomEl>(this, &r.E()), nullptr);
}

// Starts a polyline without points, which AddVert fills later. It is not painted here; the first
// edit makes it appear.
TGDSpomEl* TGDSpom0::AddPolyL0(uint8_t Col, uint8_t Wid, uint16_t Sty) {
    TRec r(et_Polyline, 52);
    r.EmptyLimit();
    r.LineHdr(Col, Wid, Sty, 0);
    return Append(std::make_unique<TGDSpomEl>(this, &r.E()));
}

TGDSpomEl* TGDSpom0::AddPolyLG(uint8_t Col, uint8_t Wid, uint16_t Sty) {
    TRec r(et_StructLine, 52);
    r.EmptyLimit();
    r.LineHdr(Col, Wid, Sty, 0);
    return Append(std::make_unique<TGDSpomEl>(this, &r.E()));
}

TGDSpomEl* TGDSpom0::AddGrid(const TDPoint& b1, const TDPoint& b2, TGDView* ActGdv, int32_t typ) {
    TRec r(et_Grid, 132);
    // Only the distances between the two points count, not their position or order: (0, 0) and
    // (-5, 10) give steps of 5 and 10 from the origin.
    r.E().SetTR(MakeTransfRS(0, 0, std::abs(b2.X - b1.X), std::abs(b2.Y - b1.Y), 0));
    r.E().Set(TEntita::R2Ofs, double(typ));
    r.EmptyLimit();
    r.E().eh.NVert = 2;
    r.E().dhdr = {Disp().MarkColors[7], 1, 0, 0, 1, 1};
    return AddElem(&r.E(), ActGdv);
}

namespace {
// A text record of kind 21 with the characters cut at 8192; the header and font set by the caller.
TRec TextRec(const TDPoint& b, const std::string& text) {
    // The cut counts bytes, not characters, and both the record size and NVert follow from it.
    const int32_t n = std::min<int32_t>(int32_t(text.size()), MaxText);
    TRec r(et_Text, 81 + n);
    r.E().Set(TEntita::TextXYOfs, b);
    SetText(r, TEntita::TxtOfs, std::string_view(text).substr(0, size_t(n)));
    r.E().eh.NVert = uint16_t(n);
    r.E().eh.RL = {b.X, b.Y, b.X, b.Y};
    return r;
}

void SetTx(TRec& r, const TFontDesc& fd, uint8_t Centr, uint8_t Transp, uint8_t TxAtr) {
    // The block is read back, changed and written whole, so that what TextRec stored in it before,
    // and fields not given here, are kept.
    TGDTextElem t = r.E().TX();
    t.FontDesc = fd;
    t.Centr = Centr;
    t.Transp = Transp;
    t.TxAtr = TxAtr;
    r.E().Set(TEntita::BodyOfs, t);
}
} // namespace

// The text's limit is measured from its font once the element holds it.
TGDSpomEl* TGDSpom0::AddText(const TDPoint& b, const std::string& text, const TDispHdr& aDhdr) {
    TRec r = TextRec(b, text);
    SetTx(r, TFontDesc{0, 1, 200, 0, 0}, 0, 0, 0);
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddTxt(const TDPoint& b, const std::string& text, double Vel, double Rot, uint8_t Fnt,
                            uint8_t Cent, uint8_t PenC, uint8_t PenW, uint8_t BruC, uint8_t BruM,
                            bool Dependent) {
    TRec r = TextRec(b, text);
    // Size is stored in hundredths and rotation in tenths: 2.5 becomes 250 and 45 degrees become
    // 450. PenW goes into the font description, while the header's pen width stays 0.
    const TFontDesc fd{Fnt, PenW, static_cast<uint16_t>(std::nearbyint(Vel * 100)), 0,
                       static_cast<int16_t>(std::nearbyint(Rot * 10))};
    SetTx(r, fd, Cent, BruM, Dependent ? 0 : TxAtrFollowsView);
    r.E().dhdr = {PenC, 0, 0, 0, BruC, 0};
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddTxtD(const TDPoint& b, const std::string& text, const TDispHdr& dh,
                             const TFontDescEx& fd) {
    TRec r = TextRec(b, text);
    SetTx(r, fd.Fd, fd.Centr, fd.Transp, fd.Depend ? 0 : TxAtrFollowsView);
    r.E().dhdr = dh;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddRectText(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr,
                                 const std::string& text) {
    const int32_t n = std::min<int32_t>(int32_t(text.size()), MaxRectText);
    TRec r(et_TextRect, 161 + n);
    r.Box({b1, b2});
    // As in AddRect, the transformation is taken from the limit, so the box must be ready.
    r.E().SetTR(TransfOfDRect(r.E().eh.RL));
    SetText(r, TEntita::TXRTxtOfs, std::string_view(text).substr(0, size_t(n)));
    r.E().eh.NVert = uint16_t(n + 2);
    r.E().dhdr = aDhdr;
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddTxRam(const std::array<TDPoint, 10>& R, uint8_t Col, uint8_t Wid, uint16_t Sty) {
    // Takes every second of the first seven points as corners and repeats R[0] at the end to close
    // the outline.
    const TDPoint outline[5] = {R[0], R[2], R[4], R[6], R[0]};
    return AddPolyL_ex(5, outline, Col, Wid, Sty, nullptr);
}

// The file is looked for as the image renderer finds it. The record keeps the name in the legacy
// code page, as all stored texts.
TGDSpomEl* TGDSpom0::AddImage(const TDPoint& b, const std::string& FileName, double ascale, uint8_t centr) {
    // An empty name or a file that is not found adds nothing, so callers must be ready for null.
    if (FileName.empty() || !FileExists(ImageFileName(FileName)))
        return nullptr;
    const std::string stored = Utf8ToAnsi(FileName);
    // The length is that of the converted name; characters beyond ASCII may take a different
    // number of bytes in UTF-8.
    const int32_t n = std::min<int32_t>(int32_t(stored.size()), 0xFFFF);
    TRec r(et_Image, 74 + n);
    TGDImageElem img;
    img.XY = b;
    img.scale = ascale == 0 ? 1.0f : static_cast<float>(ascale);
    // A scale of 0 means 1, and a position code outside 1 to 9 is replaced by 7.
    img.centr = centr >= 1 && centr <= 9 ? centr : 7;
    r.E().Set(TEntita::BodyOfs, img);
    SetText(r, TEntita::ImgNameOfs, std::string_view(stored).substr(0, size_t(n)));
    r.E().eh.NVert = uint16_t(n);
    r.E().eh.RL = {b.X, b.Y, b.X, b.Y};
    return AddElem(&r.E());
}

TGDSpomEl* TGDSpom0::AddElFence(int32_t AID, uint32_t AFeTyp) {
    // The fence is only appended, not painted, as it has no drawn content yet at this point.
    return Append(TGDSpomEl::CreateElFence(this, AID, AFeTyp));
}

// The auxiliary source with XOR drawing and the slots

TGDSpom::TGDSpom(std::string aSourceType) : TGDSpom0(std::move(aSourceType)) {
    XorMod = true;
}

TGDSpom::~TGDSpom() {
    // The slots are emptied here, while this part of the object still exists; the base destructor
    // then drops the remaining elements. A null slot is skipped by DelElem_.
    for (TGDSpomEl** slot : {&PomKurzor, &Fence0El, &GpsBod, &Bod0El, &Mer0El, &SipSel, &PomVdkEl, &Sez0El})
        DelElem_(*slot);
    // The global pointer is cleared only if it still names this object, so a newer instance is
    // left in place.
    if (Disp().SpomGlob == this)
        Disp().SpomGlob = nullptr;
}

std::string TGDSpom::SelObjInfo(const TObjSelect& oi) {
    const int32_t kind = oi.Data.iPoz();
    const char* lead = kind == 0 ? "Klad -" : kind == 1 ? "Křížky -" : ".";
    // Y is printed before X, both with two decimals.
    return lead + Format("  Y=%0.2f X=%0.2f", {oi.Data.P[0].Y, oi.Data.P[0].X});
}

void TGDSpom::ReDraw(bool CanInterrupt) {
    SetDrawParam(0);
    TGDView* v = CurrentView;
    if (!v) {
        TGDSource::ReDraw(CanInterrupt);
        FlushCash();
        return;
    }
    TKeepWCan keep(*v);
    // The walk stops at a view without a working canvas, so the canvas must be set before the base
    // class starts it.
    v->WCan = v->Can;
    SetWalkPenMode(*this, *v);
    TGDSource::ReDraw(CanInterrupt);
    SetTrView(v->WorldToCan);
    FlushCash();
}

// Draws one element of this source into the given view with a temporary pen of colour 15 and width
// 4. An element that does not belong to this source is refused.
void TGDSpom::TiskKr1(TGDView* av, TGDSpomEl* KrokKrizku) {
    if (!av || IndexOfEl(KrokKrizku) < 0)
        return;
    TGdsComplexElem& l = *KrokKrizku->EList();
    auto setHdr = [&l](uint8_t col, uint8_t wid) {
        for (int32_t i = 0; i < l.ElCount(); ++i) {
            TDispHdr& h = l.GetElDataPel(i)->dhdr;
            h.PenC = col;
            h.PenW = wid;
            // The pen style is reset only on the way back to colour 7, so the drawing itself still
            // uses the element's own style.
            if (col == 7)
                h.PenS = 0;
        }
    };
    setHdr(15, 4);
    // Runs on each way out, after the cached drawing was flushed. It sets the fixed pen 7 and 0,
    // not the values the element had before.
    struct TAfter {
        std::function<void()> f;
        ~TAfter() { f(); }
    } after{[&] { setHdr(7, 0); }};
    SetView(av);
    SetDrawParam(0);
    for (int32_t i = 0; i < l.ElCount(); ++i) {
        CurrentElem = l.GetElDataPel(i);
        DrawCurrentElem(0);
    }
    FlushCash();
}

TGDSpom* CreateSpomGlob(TGDBroker& b) {
    auto* g = static_cast<TGDSpom*>(b.InsertComponent(CreateDS<TGDSpom>(&b, "Pom Edit")));
    Disp().SpomGlob = g;
    // Keeps helper drawings from enlarging the extents and from being snapped to.
    g->DSFlag |= DsfNoExtent;
    g->SetDsfNoSnap(true);
    g->Mer0El = g->AddPolyL0(8, 9, 0);
    // Both helper elements start hidden and wait in their slots until an edit or ShowEl brings
    // them up.
    g->Mer0El->HideEl();
    g->PomKurzor = g->AddCircle2({0, 0}, 0.28, 0.19, 14, 0, 0);
    g->PomKurzor->HideEl();
    return g;
}

} // namespace tarvo
