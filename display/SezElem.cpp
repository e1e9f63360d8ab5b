/*
 * Lists a drawing's marked elements and moves the map to the one clicked. Fill stores the text
 * lines and element indexes in two parallel vectors; Click turns a line into its index and passes
 * it to UkazSezElem, which drops the previous highlight, fits the view and records the new object.
 * The program-wide list keeps a raw pointer to the drawing, so SezElemGdsFreed has to be called
 * before a listed drawing goes away.
 */
#include "display/SezElem.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/DgData_DbList.h" // TDbSelRec1
#include "display/ChybyKrok.h"
#include "display/GdsPm.h" // SpomGlob
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace tarvo {


void TSezElemList::Fill(TSezElemGds& g, bool Atr) {
    // Clears the heading too, so a caller has to set Heading after filling.
    Clear();
    Gds = &g;
    g.ForEachMarked([&](const TSezElemItem& it) {
        std::string line = platform::Format("%s %d", {it.Feature, it.ElInd});
        if (Atr && (it.Kind == 's' || it.Kind == 'y') && it.HasAtr)
            line += platform::Format(" B1=%d B2=%d", {it.B1, it.B2});
        // Both vectors grow together; Click relies on equal positions in them.
        Lines.push_back(std::move(line));
        ElInds.push_back(it.ElInd);
    });
}

void TSezElemList::Clear() {
    Lines.clear();
    ElInds.clear();
    Heading.clear();
    Gds = nullptr;
}

std::string TSezElemList::Caption() const {
    return platform::Format("Elementy (%d)", {int32_t(Lines.size())});
}

double SezElemRadius(const TDRect& Box, int32_t RadiusOkoli) {
    if (RadiusOkoli < 1)
        return RadiusOkoli;
    // A box of 300 by 400 has the diagonal 500 and gives 350; a program radius of 400 would win
    // over that.
    return std::max(0.7 * std::hypot(Box.X2 - Box.X1, Box.Y2 - Box.Y1), double(RadiusOkoli));
}

void NajedNaBox(TGDSource& Src, const TDRect& Box, double Radius) {
    if (TGDBroker* bro = Src.BRO(); bro && !bro->GDV.empty())
        bro->GDV[0]->FitPunkt({(Box.X1 + Box.X2) / 2, (Box.Y1 + Box.Y2) / 2}, Radius);
}

void UkazPrvekNaMape(TGDSource& Src, const TDbSelRec1& El, int32_t Ido, double Radius, TObjSelect& Osel) {
    // Unlike UkazSezElem, this neither resets the object found before nor draws a highlight.
    NajedNaBox(Src, El.Okno, Radius);
    Osel = {};
    Osel.Source = Src.GdsHandle();
    Osel.Data.IDO4 = Ido;
    Osel.Data.P[0] = El.Centr;
    Osel.Data.P[1] = UndefDPoint;
    Osel.Data.KK = {8, 8};
    TChybyKrok::UkazNaMape(Osel);
}

namespace {

// The object found before goes back to its normal look.
void ForgetFound() {
    TDisplayContext& d = Disp();
    if (d.BlizkeGlob && d.BlizkeGlob->nBlizObj > 0) {
        if (d.SpomGlob && d.SpomGlob->Bod0El)
            d.SpomGlob->Bod0El->HideEl();
        const TObjSelect found = d.BlizkeGlob->BlizkeObj[0].o;
        // The source is looked up by its handle; when none answers, only the redraw is skipped and
        // the record is still cleared.
        if (TGDSource* src = GdsFromHandle(found.Source))
            src->DrawSelObj(found, 0);
        d.BlizkeGlob->Clear();
    }
}

} // namespace

bool UkazSezElem(TSezElemGds& Gds, int32_t ElInd, const std::function<double(const TDRect&)>& Radius,
                 TObjSelect& Selo) {
    // Runs before anything can fail, so the old highlight goes even when the result is false.
    ForgetFound();
    TGDSource& src = Gds.SezSource();
    Selo = {};
    Selo.Source = src.GdsHandle();
    Selo.Data.IDO4 = ElInd;
    TSezElemPos pos;
    if (!Gds.PositionElem(ElInd, pos))
        return false;
    // A deleted element also takes the arrow off the map; one that cannot be positioned on leaves
    // the arrow alone.
    if (pos.Deleted) {
        TChybyKrok::NicNaMape();
        return false;
    }
    const TDRect& b = pos.Box;
    const TDPoint centre{(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2};
    NajedNaBox(src, b, Radius(b));
    // Only kind 's' carries a second position; kinds other than 's' and 'y' are pointed at by the
    // centre of their box.
    switch (pos.Kind) {
    case 's':
        Selo.Data.P[0] = pos.First;
        Selo.Data.P[1] = pos.XYpol;
        Selo.Data.KK = pos.KK;
        break;
    case 'y':
        Selo.Data.P[0] = pos.First;
        Selo.Data.P[1] = UndefDPoint;
        Selo.Data.KK = pos.KK;
        break;
    default:
        Selo.Data.P[0] = centre;
        Selo.Data.P[1] = UndefDPoint;
        Selo.Data.KK = {8, 8};
        break;
    }
    TDisplayContext& d = Disp();
    if (d.BlizkeGlob) {
        // ForgetFound reads this entry on the next call to take the highlight off again.
        THledRec hl;
        ClearHledRec(hl);
        d.BlizkeGlob->AddBlizObj({Selo, 0, 0}, hl);
    }
    TChybyKrok::UkazNaMape(Selo);
    src.DrawSelObj(Selo, 2);
    PisBlizke();
    return true;
}

void TSezElemList::Click(int32_t i) {
    if (i < 0 || i >= int32_t(Lines.size()))
        return;
    // The line's own text is the deleted mark: the suffix added below makes later clicks stop here
    // without asking the drawing.
    if (Lines[size_t(i)].find("zruš") != std::string::npos) {
        ForgetFound();
        TChybyKrok::NicNaMape();
        return;
    }
    if (!Gds) {
        ForgetFound();
        return;
    }
    TSezElemPos pos;
    // Asked separately because UkazSezElem returns false both for a deleted element and for one it
    // cannot position on.
    const bool deleted = Gds->PositionElem(ElInds[size_t(i)], pos) && pos.Deleted;
    const int32_t radius = Disp().RadiusOkoli ? *Disp().RadiusOkoli : 0;
    UkazSezElem(*Gds, ElInds[size_t(i)], [radius](const TDRect& b) { return SezElemRadius(b, radius); }, Selo);
    if (deleted)
        Lines[size_t(i)] += "-zrušený";
}

TSezElemList& SezElemList() {
    static TSezElemList list;
    return list;
}

TSezElemHooks& SezElemHooks() {
    static TSezElemHooks hooks;
    return hooks;
}

namespace {

uint32_t Zobraz(TSezElemGds& g, bool atr) {
    // Filling comes first, since the window shows the lines already in the list; it happens even
    // when no window is bound.
    SezElemList().Fill(g, atr);
    return SezElemHooks().Window ? SezElemHooks().Window() : 0;
}

} // namespace

uint32_t ZobrazSezElem(TSezElemGds& Gds) {
    return Zobraz(Gds, false);
}

uint32_t ZobrazSezElemAtr(TSezElemGds& Gds) {
    return Zobraz(Gds, true);
}

void SezElemGdsFreed(const TSezElemGds& Gds) {
    // Only the address is compared, so the drawing is not used here; a list bound to another
    // drawing stays.
    if (SezElemList().Gds != &Gds)
        return;
    SezElemList().Clear();
    if (SezElemHooks().Hide)
        SezElemHooks().Hide();
}

} // namespace tarvo
