#include "shell/app/MpChildTB3d_Model.h"

#include "display/DGBroker_View.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Step3d = 5.0 / 3; // metres per timer step, three steps to a wheel notch
constexpr double Deg = std::numbers::pi / 180;

} // namespace

void T3dScene::Widen(const T3dPoint& p) {
    Extent.X1 = std::min(Extent.X1, p.X);
    Extent.Y1 = std::min(Extent.Y1, p.Y);
    Extent.X2 = std::max(Extent.X2, p.X);
    Extent.Y2 = std::max(Extent.Y2, p.Y);
}

void T3dScene::AddPoint(const T3dPoint& p, const TCisloBoduKM& number) {
    Points.push_back({p, Pick3dPoints + int32_t(Points.size())});
    PointNumbers.push_back(number);
    Widen(p);
    MinH = std::min(MinH, p.H);
    MaxH = std::max(MaxH, p.H);
}

void T3dScene::Finish() {
    if (Points.empty())
        MinH = MaxH = 0;
}

TDPoint ViewCentre3d(const TGDView& v) {
    const platform::TRect& r = v.VClipRect();
    return TransformDP(v.CanToWorld, {(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0});
}

T3dScene Build3dScene(TGdsPoly* q, int32_t picked) {
    T3dScene s;
    TAbstractRepos* r = q ? q->Repos() : nullptr;
    if (!r) {
        s.Finish();
        return s;
    }
    s.Drawing = true;
    const TColorTable256& colors = r->MapColor();
    const bool inView = q->CurrentView != nullptr; // without a view the whole drawing
    const TDRect work = inView ? q->WorkRect() : NoLimits();
    TRepStatRec& c = r->wSt;
    r->StartObjekty(work, !inView, c);
    while (r->NextObjektRO(c)) {
        const TElemObj& el = *c.ActObj;
        if (q->viditelnostPodleVrstev && el.LvlEl() == 100)
            continue;
        const uint8_t t = TypeCode(el.TypEl());
        const int32_t ind = int32_t(el.ElInd);
        if ((t == 115 || t == 121) && el.nVertex() >= 2) {
            T3dScene::TLine line;
            line.ElInd = ind;
            line.Rgb = colors[el.ColEl()];
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                const TPDVert v = el.GetPDVert(i);
                line.V.push_back({v.XYD.X, v.XYD.Y, v.ZD});
                s.Widen(line.V.back());
            }
            if (ind == picked) {
                s.PickMet = true;
                s.PickPos = {el.Centr().X, el.Centr().Y, line.V.front().H};
            }
            s.Lines.push_back(std::move(line));
        } else if (t == 113 && el.Height() != 0) {
            const TDPoint p = el.XYD();
            s.Symbols.push_back({{p.X, p.Y, el.Height()}, ind});
            if (ind == picked)
                s.PickMet = true, s.PickPos = s.Symbols.back().P;
        }
    }
    TXyzObj0* list = r->XSezObj.get();
    if (TGdsHledXY* index = list ? list->HledInd() : nullptr) {
        index->StartInRect(inView ? work : list->LimB);
        TObjIdent2 o;
        while (index->NextFromRect(o)) {
            if (!list->GetBod(o.cbN()))
                continue;
            const TDSezRec_2& b = list->XYZData()->ActBod->FBod();
            if (b.Z == 0)
                continue;
            if (Pick3dPoints + int32_t(s.Points.size()) == picked)
                s.PickMet = true, s.PickPos = {b.XY.X, b.XY.Y, b.Z};
            s.AddPoint({b.XY.X, b.XY.Y, b.Z}, o.cbN());
        }
    }
    s.Finish();
    return s;
}

int32_t Decode3dPick(const std::array<uint8_t, 36>& rgba) {
    const uint8_t* c = rgba.data() + 16; // the middle pixel of the box
    int32_t same = 0;
    for (size_t i = 0; i < 9; ++i)
        same += std::equal(c, c + 4, rgba.data() + i * 4);
    if (same < 4)
        return 0;
    return c[0] + 256 * c[1] + 65536 * c[2];
}

std::array<int32_t, 2> Pick3dBox(int32_t x, int32_t row, int32_t w, int32_t h) {
    auto start = [](int32_t v, int32_t size) { return v <= 0 ? 0 : v >= size - 1 ? v - 2 : v - 1; };
    return {start(x, w), start(row, h)};
}

void T3dCamera::Place(const T3dScene& s, bool reposition, const TDPoint* viewCentre) {
    if (!s.Drawing)
        return;
    minVyska = s.MinH;
    maxVyska = s.MaxH;
    if (!reposition)
        return;
    if (viewCentre) {
        posX = viewCentre->X;
        posZ = viewCentre->Y;
    } else if (!s.Empty()) {
        posX = (s.Extent.X1 + s.Extent.X2) / 2;
        posZ = (s.Extent.Y1 + s.Extent.Y2) / 2;
    }
    const double h = maxVyska - minVyska;
    posY = std::round(minVyska + h / 2 + (h < 4 ? 4 : std::min(h, maxOdstup)));
}

bool T3dCamera::Step(const T3dKeys& k, bool active) {
    if (FSteps > 0) {
        posX += FStepX;
        posZ += FStepZ;
        --FSteps;
        return true;
    }
    if (!active)
        return false;
    bool moved = false;
    const double a = -posRot1 * Deg;
    if ((k.Up || k.Down) && Picked == 0) {
        const double sign = k.Up ? 1 : -1;
        posX += sign * std::sin(a) * Step3d;
        posZ += sign * std::cos(a) * Step3d;
        moved = true;
    }
    if (k.Left || k.Right) {
        posRot1 += k.Left ? -1 : 1;
        moved = true;
    }
    if (k.A) {
        if (Picked == 0 && posY < maxVyska + maxOdstup)
            posY += 1, moved = true;
        else if (Picked != 0 && Odstup < maxOdstup)
            Odstup += 1, moved = true;
    }
    if (k.Y) {
        if (Picked == 0 && posY > minVyska - maxOdstup)
            posY -= 1, moved = true;
        else if (Picked != 0 && Odstup > 1)
            Odstup -= 1, moved = true;
    }
    return moved;
}

void T3dCamera::Wheel(bool up, bool shiftOnly) {
    if (Picked != 0) {
        if (up && Odstup > 1)
            Odstup -= 1;
        else if (!up && Odstup < maxOdstup)
            Odstup += 1;
    } else if (shiftOnly) {
        if (up && posY > minVyska - maxOdstup + 1)
            posY -= 1;
        else if (!up && posY < maxVyska + maxOdstup - 1)
            posY += 1;
    } else {
        const double a = -posRot1 * Deg, sign = up ? 1 : -1;
        FStepX = sign * std::sin(a) * Step3d;
        FStepZ = sign * std::cos(a) * Step3d;
        FSteps = 3;
    }
}

void T3dCamera::Drag(int32_t x, int32_t y, int32_t w) {
    if (!FDragging) {
        FDragging = true;
        FDragStart = {x, y};
    }
    const double width = std::max(w, 1);
    Rot1Drag = (FDragStart[0] - x) * 45.0 / width;
    Rot2Drag = std::clamp((FDragStart[1] - y) * 45.0 / width, -90 - posRot2, 90 - posRot2);
}

void T3dCamera::EndDrag() {
    posRot1 += Rot1Drag;
    posRot2 += Rot2Drag;
    Rot1Drag = Rot2Drag = 0;
    if (posRot1 < 0)
        posRot1 += 360;
    else if (posRot1 > 360)
        posRot1 -= 360;
    posRot2 = std::clamp(posRot2, -90.0, 90.0);
    FDragging = false;
}

void T3dCamera::PickChanged(const T3dScene& s) {
    if (!s.PickMet)
        Picked = 0;
    if (Picked > 0) {
        FSaved = {posX, posY, posZ, posRot1, posRot2};
        FSavedValid = true;
        PickPos = s.PickPos;
        posX = PickPos.X;
        posZ = PickPos.Y;
        posY = PickPos.H;
    } else if (FSavedValid) {
        posX = FSaved.X, posY = FSaved.Y, posZ = FSaved.Z, posRot1 = FSaved.R1, posRot2 = FSaved.R2;
    }
}

std::string T3dCamera::Readout() const {
    double hz = posRot1 + Rot1Drag - 90;
    if (hz < 0)
        hz += 360;
    const double v = -(posRot2 + Rot2Drag);
    auto n = [](double x) { return platform::Format("%.1f", {x}); };
    std::string s = (Picked ? "3D objekt: Y = " : "3D pohled: Y = ") + n(posZ) + "; X = " + n(posX) + "; Z = " +
                    n(posY) + "m; Hz = " + n(hz) + "°; V = " + n(v) + "°";
    if (Picked)
        s += "; s = " + n(Odstup) + "m";
    return s;
}

TDPoint T3dCamera::MarkerEnd() const {
    const double b = (posRot1 + Rot1Drag + 90) * Deg;
    if (Picked == 0)
        return {posX + std::cos(b) * 10, posZ + std::sin(b) * 10};
    const double len = std::cos((posRot2 + Rot2Drag) * Deg) * Odstup;
    return {posX + std::cos(b + std::numbers::pi) * len, posZ + std::sin(b + std::numbers::pi) * len};
}

} // namespace tarvo
