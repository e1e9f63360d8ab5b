#include "formats/aep/AepPorts.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvo::aep {

namespace {
TAepReaderFactory& BoundFactory() {
    static TAepReaderFactory factory;
    return factory;
}
} // namespace

void SetAepReaderFactory(TAepReaderFactory Factory) {
    BoundFactory() = std::move(Factory);
}

const TAepReaderFactory& AepReaderFactory() {
    return BoundFactory();
}

int32_t ShapeBaseType(int32_t Type) {
    if (Type <= 0 || Type > 28)
        return 0;
    const int32_t base = Type % 10;
    return base == ShpPoint || base == ShpPolyLine || base == ShpPolygon || base == ShpMultiPoint ? base : 0;
}

std::string ShapeTypeName(int32_t Type) {
    std::string name;
    switch (ShapeBaseType(Type)) {
    case ShpPoint:
        name = "Point";
        break;
    case ShpPolyLine:
        name = "PolyLine";
        break;
    case ShpPolygon:
        name = "Polygon";
        break;
    case ShpMultiPoint:
        name = "MultiPoint";
        break;
    default:
        return Type == 0 ? "Null" : "Unknown";
    }
    if (Type > 20)
        name += "M";
    else if (Type > 10)
        name += "Z";
    return name;
}

int32_t TEsriShape::PartEnd(int32_t i) const {
    const int32_t n = static_cast<int32_t>(FPPoints.size());
    return i + 1 < PartCount() ? std::min(FPParts[size_t(i) + 1], n) : n;
}

bool TEsriShape::InAreal(const TDPoint& P) const {
    bool inside = false;
    for (int32_t k = 0; k < PartCount(); ++k) {
        const int32_t s = PartStart(k), e = PartEnd(k);
        for (int32_t i = s, j = e - 1; i < e; j = i++) {
            const TDPoint& a = FPPoints[size_t(i)];
            const TDPoint& b = FPPoints[size_t(j)];
            if ((a.Y > P.Y) != (b.Y > P.Y) && P.X < (b.X - a.X) * (P.Y - a.Y) / (b.Y - a.Y) + a.X)
                inside = !inside;
        }
    }
    return inside;
}

double TEsriShape::GetLength() const {
    double l = 0;
    for (int32_t k = 0; k < PartCount(); ++k)
        for (int32_t i = PartStart(k) + 1; i < PartEnd(k); ++i)
            l += std::hypot(FPPoints[size_t(i)].X - FPPoints[size_t(i) - 1].X,
                            FPPoints[size_t(i)].Y - FPPoints[size_t(i) - 1].Y);
    return l;
}

double TEsriShape::GetArea() const {
    double a = 0; // twice the area, positive counter-clockwise
    for (int32_t k = 0; k < PartCount(); ++k) {
        const int32_t s = PartStart(k), e = PartEnd(k);
        if (s >= e)
            continue;
        // About the ring's first vertex: the products of far coordinates would cancel their digits.
        const TDPoint o = FPPoints[size_t(s)];
        for (int32_t i = s, j = e - 1; i < e; j = i++) {
            const TDPoint& p = FPPoints[size_t(j)];
            const TDPoint& q = FPPoints[size_t(i)];
            a += (p.X - o.X) * (q.Y - o.Y) - (q.X - o.X) * (p.Y - o.Y);
        }
    }
    return std::fabs(a) / 2;
}

void TEsriAEPobj::LoadFromAEP(const std::string& FileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec))
        throw platform::Exception("Nenalezen " + FileName);
    ReadProject(FileName);
}

bool TEsriAEPobj::StartLayer(const TDRect& Rect, TGDView*) {
    FRect = Rect;
    FNext = std::min(Mapa.LAYERCOUNT, static_cast<int32_t>(Layers.size())) - 1;
    return FOwner != nullptr;
}

bool TEsriAEPobj::NextLayer() {
    const bool all = IsDRectEmpty(FRect);
    for (; FNext >= 0; --FNext) {
        const TAepLayerRec& l = Layers[size_t(FNext)];
        if (l.BASE.ThemeType != 0 || !l.VISIBLE || !l.FObj)
            continue;
        if (!all && !DRectsOverlap(l.FObj->GetLimits(), FRect))
            continue;
        ActIObj = FNext--;
        return true;
    }
    return false;
}

TDRect TEsriAEPobj::GetExtens(TGDView* View) {
    TDRect r;
    InitDRectEmpty(r);
    TDRect empty;
    InitDRectEmpty(empty);
    if (!StartLayer(empty, View))
        return r;
    while (NextLayer()) {
        const TDRect l = ActLayer().FObj->GetLimits();
        if (l.X1 <= l.X2 && l.Y1 <= l.Y2)
            DRectUnion(l, r);
    }
    return r;
}

std::string TEsriAEPobj::GetStrA(int32_t Index) const {
    return Index >= 0 && size_t(Index) < Strings.size() ? Strings[size_t(Index)] : std::string();
}

} // namespace tarvo::aep
