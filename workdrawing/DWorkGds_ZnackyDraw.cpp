// Map symbols and point marks of the work drawing: symbol elements and the symbols along lines are
// collected per element, drawn at its end or kept for after the pass (clearances first, cancelled
// symbols last); vertex marks are drawn once per screen pixel.
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsResFont.h"
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Znacky.h"

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;

// fmod keeps the sign of its argument, so a negative rest gets a full turn: -Pi/2 becomes 3 Pi/2.
double NormalAngle(double a) {
    a = std::fmod(a, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}

// Blanked areas: the background colour, solid, filled.
constexpr TDispHdr OchrHdr = {255, 0, 0, 0, 255, 0};

constexpr int32_t FillAlternate = 1;

// The dot colour of views on a black background.
constexpr uint8_t BlackViewDotColor = 14;

// Looks the name up as a part of one list. The caller appends the comma, without which a mere
// beginning such as 1.09 would match too.
bool SpecialPlanFeature(const std::string& n) {
    return std::string("1.09nova,1.09zpřes,1.05nova,1.05zpřes,").find(n) != std::string::npos;
}

} // namespace

void TGdsPoly::AddZnacka(const TGdsSymRec& r) {
    MZnS->AppendRecord(&r);
}

// Only builds the record and collects it; VyprazdniZnacky or KresliOdlozeneZnacky draws it later.
// Symbol number 0, features hidden in the current appearance and, in the numbered font, codes
// without a name add nothing.
void TGdsPoly::KresliZnacku(TElemObj& el) {
    const TAbstSymbRecM s = el.SymbolM();
    if (s.Znb == 0)
        return;
    const TDispHdr& dh = FObj->DhElem;
    uint8_t col = dh.PenC;
    const TFeatureRec& f = FObj->aFeat();
    const std::string name = AnsiToUtf8(f.Name.Str());
    const std::string N = name + ",";
    const bool special = SpecialPlanFeature(N);
    const int32_t v = FVzhled;
    const bool hidden1 = f.KrAtr & 0x8000;
    const bool hidden23 = f.KrAtr & 0x4000;
    if (((v == 1 || v == 11) && hidden1) || ((v == 2 || v == 3 || v == 12 || v == 13) && hidden23))
        return;
    if (v >= 11 && !special)
        col = FBarvaC;

    TGdsSymRec r;
    r.S.CernaS = FCernaB;
    r.S.dhdr.PenS = 0;
    r.Rot = float(s.rotace);
    r.P = s.XYD;
    const double scale = FObj->DrawScale();
    if (s.fn == WorkGdsCtx().FnZnan && WorkGdsCtx().FnZnan != 0) {
        TZnackaJmeno z;
        if (s.Znb <= 32768)
            z = JmenoZnackyDleKodu(s.fn, s.Znb, FVlvl ? FVlvl->QydVzhled : 0, KrZnac);
        else
            z.Name = JmenoZnackyDleId(s.fn, s.Znb);
        if (z.Name.empty())
            return;
        r.S.fn = s.fn;
        r.S.dhdr.PenC = col;
        if (v < 10)
            r.S.dhdr.PenW = MapPenW(dh.PenW);
        else {
            r.S.dhdr.PenW = MapPenW(f.dh.PenW);
            if (!special && dh.PenW > 2)
                r.S.dhdr.PenC = 12;
        }
        const bool zpres105 = N.find("1.05zpřes,") != std::string::npos;
        if (zpres105)
            r.S.dhdr.PenW = 4;
        // Scale 1000 and height 1 give m 5. For 1.09zpřes it grows to 8 while OchX shrinks to 0.8
        // of its value, so the blanked circle, whose radius follows their product, grows only 1.28
        // times.
        double m = scale * s.H * 0.005;
        if (N.find("1.09zpřes,") != std::string::npos) {
            m *= 1.6;
            z.OchX *= 0.8f;
        } else if (name.find("1.09nova") != std::string::npos)
            m *= 0.8;
        else if (N.find("1.05nova,") != std::string::npos)
            m *= 0.9;
        r.S.mx = r.S.my = (m);
        TGdsResFont* lib = GdsFontLib();
        r.S.symb = lib ? lib->IndexOfMpSymb(s.fn, z.Name) : 0;
        r.och_xy.X = z.OchX;
        r.och_xy.Y = z.OchY;
        // Two records at the same place: the symbol itself, then symbol 10 with pen 4. If they
        // have a clearance, both wait in the deferred list, where all blanking comes before the
        // first symbol, so the second can't erase the first.
        if (zpres105 && (v == 12 || v == 13)) {
            r.S.dhdr.PenW = MapPenW(1);
            AddZnacka(r);
            r.S.dhdr.PenW = 4;
            r.S.symb = 10;
        }
        AddZnacka(r);
    } else if (s.fn == FnZnanIndex) {
        r.S.fn = s.fn;
        r.S.dhdr.PenW = MapPenW(dh.PenW);
        r.S.dhdr.PenC = dh.PenC;
        r.S.mx = r.S.my = (scale * s.H * 0.0006);
        r.S.symb = s.Znb;
        AddZnacka(r);
    }
}

// Must be called segment by segment in line order, with first set on the first one: FZnS, FZnAlt,
// FZnCount and FZnSkip carry the spacing over the corners. k counts from 1.
void TGdsPoly::ZnackyNaUseku(const TDPoint& a, const TDPoint& b, int32_t k, bool first, uint8_t segCol) {
    if (FVlvl && FVlvl->QydVzhled == 1)
        return;
    const TFeatureQYD* cat = FObj->LFeaM.get();
    if (!cat || k < 1 || k > int32_t(cat->PLS.size()) || cat->PLS[k - 1].ISY == 0)
        return;
    const TLineSymbRec& d = cat->PLS[k - 1];
    TGdsSymRec r;
    r.S.fn = d.fnt;
    r.S.symb = d.ISY;
    r.S.CernaS = FCernaB;
    r.S.dhdr.PenC = FVzhled < 10 ? FObj->DhElem.PenC : segCol;
    r.S.dhdr.PenW = 2;
    r.S.mx = r.S.my = (FObj->DrawScale() * 0.004);
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double L = std::hypot(dx, dy);
    if (L < 0.1 || L > 99999)
        return;
    const double phi = std::atan2(dy, dx);
    if (d.Typ == 2) {
        r.Rot = float(2 * Pi - phi);
        r.P = {a.X + dx / 2, a.Y + dy / 2};
        AddZnacka(r);
        return;
    }
    if (d.Typ != 1)
        return;
    // pos gives the distance to the first symbol; on a shorter segment the symbol goes to the
    // middle, so 5 on a length of 4 becomes 2. A negative per asks for symbols turned alternately
    // by half a turn.
    if (first) {
        FZnS = d.pos * 0.01 * TextFaktor;
        if (L < FZnS)
            FZnS = L / 2;
        FZnAlt = d.per < 0;
        FZnCount = 0;
        FZnSkip = FZnS <= 0 || L / FZnS > 2000;
    }
    if (FZnSkip)
        return;
    const double step = std::fabs(d.per * 0.01 * TextFaktor);
    double rot = NormalAngle(Pi - phi);
    // rot starts afresh on each segment, so after an odd number of turns the half turn is put back
    // and the alternation goes on over the corner.
    if (FZnAlt && (FZnCount & 1))
        rot = NormalAngle(rot + Pi);
    while (L > FZnS) {
        if (FZnAlt) {
            ++FZnCount;
            rot = NormalAngle(rot + Pi);
        }
        // No symbol is put within 0.7 of the segment's end; the carry below is then negative and
        // is raised to 1.0.
        if (L - FZnS < 0.7)
            break;
        r.Rot = float(rot);
        r.P = {a.X + dx * FZnS / L, a.Y + dy * FZnS / L};
        AddZnacka(r);
        if (step <= 0)
            break;
        FZnS += step;
    }
    // The rest of the step moves to the next segment: with length 10, a first symbol at 3 and step
    // 5, symbols stand at 3 and 8, FZnS reaches 13 and the next segment starts at 3.
    FZnS = std::max(FZnS - L, 1.0);
}

// Puts one symbol in the middle of a segment of kind 2. With TopN 1 the mask chooses it, otherwise
// SymPar gives it; with TopN 2 that holds only for IDF 0xFFFD.
void TGdsPoly::ZnackaHraniceUsek(const TDPoint& a, const TDPoint& b, int32_t kind) {
    const TFeatureRec& f = FObj->aFeat();
    int32_t symb = SymPar.S.symb;
    if (f.TopN == 1) {
        const TWorkGdsContext& ctx = WorkGdsCtx();
        // Exactly one of the five low bits must be set; a mix such as 3 draws nothing.
        switch (f.MskT.M & 0x1F) {
        case 1:
            symb = ctx.Zn201;
            break;
        case 2:
            symb = ctx.Zn203;
            break;
        case 4:
            symb = ctx.Zn204;
            break;
        case 8:
            symb = ctx.Zn205;
            break;
        case 16:
            symb = ctx.Zn2062;
            break;
        default:
            return;
        }
    } else if (f.TopN == 2 && f.IDF != 0xFFFD)
        return;
    if (symb == 0)
        return;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double L = std::hypot(dx, dy);
    if (L < 0.1 || L > 99999 || kind != 2)
        return;
    TGdsSymRec r;
    r.S.fn = uint16_t(WorkGdsCtx().FnZnan);
    r.S.symb = symb;
    r.S.CernaS = FCernaB;
    r.S.dhdr.PenC = FVzhled >= 10 ? FBarvaC : FObj->DhElem.PenC;
    r.S.dhdr.PenW = 2;
    r.S.mx = r.S.my = (FObj->DrawScale() * 0.004);
    r.Rot = float(NormalAngle(Pi - std::atan2(dy, dx)));
    r.P = {a.X + dx / 2, a.Y + dy / 2};
    AddZnacka(r);
}

bool TGdsPoly::JeZrusenaZnacka(const TGdsSymRec& r) const {
    return r.S.symb == FObj->symbZrus1 || r.S.symb == FObj->symbZrus2;
}

// Symbols without a clearance are drawn at once, except cancelled ones, which wait in MPresOchr.
// Those with a clearance wait in MOchr, but output device 2 gets no blanking, so there the
// clearance holds nothing back.
void TGdsPoly::VyprazdniZnacky() {
    const bool device2 = CurrentView && CurrentView->OutDevice == 2;
    TGdsResFont* lib = GdsFontLib();
    for (int32_t i = 0; i < MZnS->Count(); ++i) {
        const auto& r = *static_cast<const TGdsSymRec*>(MZnS->GetRecPtr(i));
        if (device2 || r.och_xy.X == 0) {
            if (JeZrusenaZnacka(r))
                MPresOchr->AppendRecord(&r);
            else if (lib)
                lib->DrawZn(this, r);
        } else
            MOchr->AppendRecord(&r);
    }
    MZnS->Clear();
}

// Needs the complete lists, so it runs after the elements. All clearances are painted before the
// waiting symbols, otherwise the area of one could cover a neighbour already drawn; the cancelled
// ones in MPresOchr come last and stay on top.
void TGdsPoly::KresliOdlozeneZnacky() {
    if (!FVlvl)
        return;
    if (FVlvl->LomBody)
        KresliLomBody();
    if (MOchr->Count() == 0 && MPresOchr->Count() == 0)
        return;
    const bool device2 = CurrentView && CurrentView->OutDevice == 2;
    for (int32_t i = 0; i < MOchr->Count(); ++i) {
        const auto& r = *static_cast<const TGdsSymRec*>(MOchr->GetRecPtr(i));
        if (device2 || r.och_xy.X == 0)
            continue;
        SetPolyFillMode_(FillAlternate);
        const TDPoint P = r.P; // the record is packed
        if (r.och_xy.Y != 0) {
            // These are half sizes: with a symbol scale of 5, a clearance of 8 by 0.7 gives 4 and
            // 0.35.
            const double ax = r.och_xy.X * r.S.my * 0.1, by = r.och_xy.Y * r.S.mx * 0.1;
            // Undoes the Pi - angle form in which the boundary symbols store Rot, so Rot Pi leaves
            // the rectangle along the X axis.
            const double t = Pi - r.Rot, c = std::cos(t), s = std::sin(t);
            const TDPoint corners[4] = {{ax, -by}, {ax, by}, {-ax, by}, {-ax, -by}};
            const auto at = [&](const TDPoint& q) { return TDPoint{P.X + q.X * c - q.Y * s, P.Y + q.X * s + q.Y * c}; };
            PrStartLine_(at(corners[0]), OchrHdr, 0, 1);
            for (int32_t k = 1; k <= 4; ++k)
                PrLineTo_(at(corners[k % 4]));
            PrFinishLine_();
        } else
            PrCircle(P, OchrHdr, 0, 1, r.och_xy.X * r.S.mx * 0.22);
        FlushCash();
    }
    TGdsResFont* lib = GdsFontLib();
    for (TMemRec* list : {MOchr.get(), MPresOchr.get()}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            if (lib)
                lib->DrawZn(this, *static_cast<const TGdsSymRec*>(list->GetRecPtr(i)));
            FinishSegments();
            FlushCash();
        }
        list->Clear();
    }
}

// Goes over the points twice: all surroundings are blanked first, so that the circle of one point
// can't cover the mark of a close neighbour.
void TGdsPoly::KresliLomBody() {
    const double r = FObj->DrawScale() * (FVlvl ? FVlvl->RadOkoli : 0) * 0.001;
    for (int32_t i = 0; i < MTecky->Count(); ++i) {
        PrCircle(*static_cast<const TDPoint*>(MTecky->GetRecPtr(i)), OchrHdr, 0, 1, r);
        FlushCash();
    }
    const TDispHdr mark = {15, 1, 0, 0, 0, 1};
    for (int32_t i = 0; i < MTecky->Count(); ++i) {
        SetPunktAttr(5, mark, 0, 0, FVlvl ? FVlvl->VelKriz : 0);
        DrawPunkt(ToScrD(*static_cast<const TDPoint*>(MTecky->GetRecPtr(i))));
        FlushCash();
    }
    MTecky->Clear();
}

void TGdsPoly::KresliTecky() {
    const bool black = CurrentView && CurrentView->FCerneOkno;
    const uint8_t col = black ? BlackViewDotColor : 9;
    const TDispHdr mark = {col, 1, 0, 0, 0, 1};
    SetPunktAttr(5, mark, 0, 0, 0.528);
    // Ordering by X and then Y brings equal points together, which the loop needs because it
    // compares a pixel only with the last one drawn.
    MTecky->SetComp([](const void* p1, const void* p2) -> CompareType {
        const auto& a = *static_cast<const TDPoint*>(p1);
        const auto& b = *static_cast<const TDPoint*>(p2);
        if (a.X != b.X)
            return a.X < b.X ? -1 : 1;
        return a.Y < b.Y ? -1 : a.Y > b.Y ? 1 : 0;
    });
    platform::TPoint last{INT32_MIN, INT32_MIN};
    for (int32_t i = 0; i < MTecky->Count(); ++i) {
        const TDPoint& p = *static_cast<const TDPoint*>(MTecky->GetRecPtr(i));
        const platform::TPoint s = ToScr(p);
        if (s.X == last.X && s.Y == last.Y)
            continue;
        last = s;
        DrawPunkt(ToScrD(p));
    }
    FlushCash();
    MTecky->Clear();
    MTecky->SetComp({});
}

} // namespace tarvo
