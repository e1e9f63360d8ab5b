// The DXF reader's entities: each entity becomes one element record, a header and a body of its
// kind, read from its own group-0 pair up to the next group-0 pair.
#include "formats/dxf/DxfObj.h"

#include "display/GdsResFont.h" // GdsFontLib, TextRamMP
#include "foundation/DLibType_Records.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "foundation/DSysUtil_Text.h" // TrimA

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// An angle of degrees in units of 1e-4 degree, halves to even.
int32_t Deg4(double Degrees) {
    const double v = std::nearbyint(Degrees * 10000);
    return std::isfinite(v) ? int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX))) : 0;
}

// The axis points (0°, 90°, 180°, 270°) an arc from a to b (counter-clockwise, radians) passes.
void IncludeArcAxes(const TDPoint& S, double R, double a, double b, TDRect& box) {
    const double turn = 2 * std::numbers::pi;
    double sweep = std::fmod(b - a, turn);
    if (sweep < 0)
        sweep += turn;
    for (int k = 0; k < 4; ++k) {
        const double axis = k * std::numbers::pi / 2;
        double d = std::fmod(axis - a, turn);
        if (d < 0)
            d += turn;
        if (d <= sweep)
            DRectIncludePt({S.X + R * std::cos(axis), S.Y + R * std::sin(axis)}, box);
    }
}
} // namespace

// The object coordinate system of a 2D entity from its extrusion (groups 210, 220, 230), by DXF's
// arbitrary-axis rule. The extrusion (0, 0, 1), and one of no length, leave points as they are.
class TDxfOcs {
public:
    bool Group(TDxfKod Kod, double V) {
        if (Kod < dk_vectx || Kod > dk_vectz)
            return false;
        N[Kod - dk_vectx] = V;
        return true;
    }
    // The extrusion is read: the axes.
    void Finish() {
        const double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
        Plain = (N[0] == 0 && N[1] == 0 && N[2] > 0) || !(len > 0) || !std::isfinite(len);
        if (Plain)
            return;
        for (double& v : N)
            v /= len;
        constexpr double Near = 1.0 / 64;
        if (std::fabs(N[0]) < Near && std::fabs(N[1]) < Near)
            Ax = {N[2], 0, -N[0]}; // the world's Y axis across the extrusion
        else
            Ax = {-N[1], N[0], 0}; // the world's Z axis across the extrusion
        const double a = std::sqrt(Ax.X * Ax.X + Ax.Y * Ax.Y + Ax.Z * Ax.Z);
        Ax = {Ax.X / a, Ax.Y / a, Ax.Z / a};
        Ay = {N[1] * Ax.Z - N[2] * Ax.Y, N[2] * Ax.X - N[0] * Ax.Z, N[0] * Ax.Y - N[1] * Ax.X};
    }
    bool IsPlain() const { return Plain; }
    // A point of the entity's plane in drawing coordinates.
    TDPRec3D Point(const TDPRec3D& P) const {
        if (Plain)
            return P;
        return {P.X * Ax.X + P.Y * Ay.X + P.Z * N[0], P.X * Ax.Y + P.Y * Ay.Y + P.Z * N[1],
                P.X * Ax.Z + P.Y * Ay.Z + P.Z * N[2]};
    }
    // A direction of the plane as an angle on the drawing, both in degrees.
    double Angle(double Deg) const {
        if (Plain)
            return Deg;
        const double t = Deg * RadZeStupne, x = std::cos(t) * Ax.X + std::sin(t) * Ay.X,
                     y = std::cos(t) * Ax.Y + std::sin(t) * Ay.Y;
        return x == 0 && y == 0 ? Deg : std::atan2(y, x) * StupneZRad;
    }
    // The plane is seen from below: turns run the other way.
    bool Mirrored() const { return !Plain && N[2] < 0; }

private:
    double N[3] = {0, 0, 1};
    TDPRec3D Ax, Ay;
    bool Plain = true;
};

// Groups 8, 6, 62, 48 and 67 of every entity. Poly: group 8 sets only the layer. False when the pair
// is none of them.
bool TDxfObj::CommonGroup(bool Poly, bool& Paper) {
    TAcadDispHdr& dh = WElem->Eh.dh;
    switch (DxfKod) {
    case dk_layer:
        LayerLookup(Udaj);
        dh.Lvl = LayerRef(In_layer);
        if (!Poly) {
            dh.Color = uint8_t(In_Color);
            dh.Ltype = uint8_t(std::min(In_Ltype, 255));
        }
        return true;
    case dk_Ltype:
        LTypeLookup(Udaj);
        dh.Ltype = uint8_t(std::min(In_Ltype, 255));
        return true;
    case dk_color:
        dh.Color = uint8_t(IntValue());
        return true;
    case dk_ltscale: {
        const double v = std::nearbyint(RealValue() * 1000);
        dh.LtScale = uint16_t(std::isfinite(v) ? std::clamp(v, 0.0, 65535.0) : 1000);
        return true;
    }
    case dk_PaperSpace:
        Paper = Paper || IntValue() != 0;
        return true;
    default:
        return false;
    }
}

// The groups of a TEXT, or of an ATTRIB (its text trimmed, flags from 70, vertical justification
// from 74 in place of 73).
void TDxfObj::ReadTextGroup(TAcadTx1Rec_& Tx, std::string& Text, bool& Style, bool Attrib, TDxfOcs& Ocs) {
    const double v = RealValue();
    if (Ocs.Group(DxfKod, v))
        return;
    switch (DxfKod) {
    case dk_primtx:
        Text = Attrib ? TrimA(Udaj) : Udaj;
        break;
    case dk_textstyl:
        StyleLookup(Udaj);
        Tx.TxStyl = int16_t(In_Styl);
        Style = true;
        break;
    case dk_X:
        Tx.B.X = v;
        break;
    case dk_Y:
        Tx.B.Y = v;
        break;
    case dk_Z:
        Tx.B.Z = v;
        break;
    case dk_Xn:
        Tx.B1.X = v;
        break;
    case dk_Yn:
        Tx.B1.Y = v;
        break;
    case dk_Zn:
        Tx.B1.Z = v;
        break;
    case dk_rea1:
        Tx.St.Vel = float(v);
        break;
    case dk_rea2:
        Tx.St.Merx = float(v);
        break;
    case dk_uh1:
        Tx.St.Stoc = Deg4(v);
        break;
    case dk_uh2:
        Tx.St.Skos = Deg4(v);
        break;
    case dk_spe0:
        if (Attrib)
            Tx.xxx = uint8_t(IntValue());
        break;
    case dk_spe1:
        Tx.TxGener = uint8_t(IntValue());
        break;
    case dk_spe2:
        Tx.HJust = uint8_t(IntValue());
        break;
    case dk_spe3:
        if (!Attrib)
            Tx.VJust = uint8_t(IntValue());
        break;
    case dk_spe4:
        if (Attrib)
            Tx.VJust = uint8_t(IntValue());
        break;
    default:
        break;
    }
}

// POINT, LINE, CIRCLE, ARC, SHAPE and TEXT: the groups into the members of the kind's body, which is
// then stored whole.
void TDxfObj::ReadSimpleEntity(TDxfKey Kind) {
    WElem->InitEh(Kind);
    TDPRec3D p, q;                // groups 10, 20, 30 and 11, 21, 31
    double r = 0, a1 = 0, a2 = 0; // 40, 50, 51
    TDxfShapeBody shape;
    shape.WidthF = 1;
    TAcadTx1Rec_ tx;
    tx.St.Merx = 1;
    std::string text;
    bool style = false, paper = false;
    TDxfOcs ocs;
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(false, paper))
            continue;
        if (Kind == TEXT_) {
            ReadTextGroup(tx, text, style, false, ocs);
            continue;
        }
        const double v = RealValue();
        if (ocs.Group(DxfKod, v))
            continue;
        switch (DxfKod) {
        case dk_X:
            p.X = v;
            break;
        case dk_Y:
            p.Y = v;
            break;
        case dk_Z:
            p.Z = v;
            break;
        case dk_Xn:
            q.X = v;
            break;
        case dk_Yn:
            q.Y = v;
            break;
        case dk_Zn:
            q.Z = v;
            break;
        case dk_rea1:
            r = v;
            break;
        case dk_rea2:
            shape.WidthF = float(v);
            break;
        case dk_uh1:
            a1 = v;
            break;
        case dk_uh2:
            a2 = v;
            break;
        case dk_jmeno:
            if (Kind == SHAPE_)
                shape.iName = uint16_t(std::max(FShapeName->AddStringI(Udaj), 0));
            break;
        default:
            break;
        }
    }
    if (paper)
        return;
    ocs.Finish();
    if (Kind == TEXT_) {
        if (!style) {
            StyleLookup("STANDARD");
            tx.TxStyl = int16_t(In_Styl);
        }
        PlaceText(tx, ocs);
        StoreText(tx, text);
        return;
    }
    TDRect& box = WElem->Eh.Lim;
    switch (Kind) {
    case LINE_: {
        const TDxfLineBody l{p, q};
        DRectIncludePt(l.A.XY(), box);
        DRectIncludePt(l.B.XY(), box);
        PutBody(l);
        break;
    }
    case CIRCLE_: {
        const TDxfCircleBody c{ocs.Point(p), r};
        box = DRectAroundPtR(c.S.XY(), std::fabs(c.R));
        PutBody(c);
        break;
    }
    case ARC_: {
        TDxfArcBody a{ocs.Point(p), r, ocs.Angle(a1), ocs.Angle(a2)};
        if (ocs.Mirrored())
            std::swap(a.Start, a.End); // the arc runs counter-clockwise on the drawing too
        const double s = a.Start / StupneZRad, e = a.End / StupneZRad;
        double m = (s + e) / 2;
        if (a.Start > a.End)
            m += std::numbers::pi;
        for (double t : {s, e, m})
            DRectIncludePt({a.S.X + a.R * std::cos(t), a.S.Y + a.R * std::sin(t)}, box);
        // The three points alone miss most of an arc over half a turn.
        IncludeArcAxes(a.S.XY(), a.R, s, e, box);
        PutBody(a);
        break;
    }
    case SHAPE_:
        shape.B = ocs.Point(p);
        shape.Size = float(r);
        shape.Rot = Deg4(ocs.Angle(a1));
        shape.Skos = Deg4(a2);
        DRectIncludePt(shape.B.XY(), box);
        PutBody(shape);
        break;
    default:
        DRectIncludePt(p.XY(), box);
        PutBody(p);
        break;
    }
    StoreElement();
}

// A text's points and rotation from the plane of its extrusion onto the drawing.
void TDxfObj::PlaceText(TAcadTx1Rec_& Tx, const TDxfOcs& Ocs) {
    if (Ocs.IsPlain())
        return;
    Tx.B = Ocs.Point(Tx.B);
    Tx.B1 = Ocs.Point(Tx.B1);
    Tx.St.Stoc = Deg4(Ocs.Angle(Tx.St.Stoc * 1e-4));
}

void TDxfObj::PutText(TAcadTx1Rec_ Tx, const std::string& Text) {
    std::string tail = Text.substr(0, 65535);
    Tx.TxLen = uint16_t(tail.size());
    tail.push_back('\0');
    PutBody(Tx, tail.data(), tail.size());
}

// A TEXT's box also covers the frame the font library gives.
void TDxfObj::StoreText(TAcadTx1Rec_ Tx, const std::string& Text) {
    PutText(Tx, Text);
    TDRect& box = WElem->Eh.Lim;
    DRectIncludePt(Tx.B.XY(), box);
    IncludeTextFrame(Tx, box);
    StoreElement();
}

void TDxfObj::IncludeTextFrame(const TAcadTx1Rec_& Tx, TDRect& Box) {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    TGdsTxParam par;
    par.fn = 1;
    par.fc = DxfJustCode(Tx.HJust, Tx.VJust);
    const double h = Tx.St.Vel != 0 ? double(Tx.St.Vel) : 1e-7;
    par.my = h;
    par.mx = h * double(Tx.St.Merx);
    const TDPoint at = TransformDP(TrObj->ToWorld, (Tx.HJust != 0 || Tx.VJust != 0 ? Tx.B1 : Tx.B).XY());
    const std::string text = GetElText(WElem->PElem(), WElem->Eh.Len);
    TRectRam ram{};
    if (!lib->TextRamMP(par, at, text, Tx.St.Stoc * 1e-4 * RadZeStupne, ram))
        return;
    for (int k = 0; k < 4; ++k)
        DRectIncludePt(TransformDP(TrObj->FromWorld, ram[size_t(k)]), Box);
}

// Polylines

namespace {
constexpr size_t MaxVertices = 65535; // the counts are 16-bit
constexpr size_t VertexStep = 128;

template <class T> void PushVertex(std::vector<T>& Buffer, const T& V) {
    if (Buffer.size() == Buffer.capacity())
        Buffer.reserve(Buffer.capacity() + VertexStep);
    Buffer.push_back(V);
}
} // namespace

// Each group 10 closes the vertex being built and starts the next; the end of the entity closes the
// last. The body keeps as many vertices as group 90 announces, and never more than were read.
void TDxfObj::ReadLwPolyline() {
    WElem->InitEh(LWPOLYLINE_);
    PolyB.clear();
    if (PolyB.capacity() < 1024)
        PolyB.reserve(1024);
    TDxfLwPolyHdr head;
    int32_t announced = 0;
    TAcadLWVert v;
    bool building = false, paper = false;
    double elevation = 0;
    TDxfOcs ocs;
    auto close = [&] {
        if (building)
            PushVertex(PolyB, v);
    };
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(true, paper) || ocs.Group(DxfKod, RealValue()))
            continue;
        switch (DxfKod) {
        case dk_fient:
            elevation = RealValue();
            break;
        case dk_nVert90:
            announced = IntValue();
            break;
        case dk_rea4:
            head.Width = float(RealValue());
            break;
        case dk_spe0:
            head.Flags = uint8_t(IntValue());
            break;
        case dk_X:
            close();
            v = TAcadLWVert{};
            v.B2.X = RealValue();
            building = true;
            break;
        case dk_Y:
            v.B2.Y = RealValue();
            break;
        case dk_rea1:
            v.tl1 = float(RealValue());
            break;
        case dk_rea2:
            v.tl2 = float(RealValue());
            break;
        case dk_rea3:
            v.vyduti = float(RealValue());
            break;
        default:
            break;
        }
    }
    close();
    if (paper)
        return;
    ocs.Finish();
    TDRect& box = WElem->Eh.Lim;
    for (TAcadLWVert& w : PolyB) {
        if (!ocs.IsPlain()) {
            const TDPRec3D at = ocs.Point({w.B2.X, w.B2.Y, elevation});
            w.B2 = {at.X, at.Y};
            if (ocs.Mirrored())
                w.vyduti = -w.vyduti;
        }
        DRectIncludePt(w.B2.XY(), box);
    }
    const size_t n = std::min({size_t(std::max(announced, 0)), PolyB.size(), MaxVertices});
    if (n == 0 && !CtuBloky)
        return;
    head.n = uint16_t(n);
    PutBody(head, PolyB.data(), n * sizeof(TAcadLWVert));
    StoreElement();
}

// The pairs of one vertex up to the next group-0 pair; Face: group 71 was nonzero.
void TDxfObj::ReadVertex(TAcadVert& V, bool& HasX, bool& Face) {
    V = TAcadVert{};
    HasX = Face = false;
    int32_t sit[4] = {};
    while (ReadPairOn() && kod_num != 0) {
        switch (DxfKod) {
        case dk_X:
            V.B.X = RealValue();
            HasX = true;
            break;
        case dk_Y:
            V.B.Y = RealValue();
            break;
        case dk_Z:
            V.B.Z = RealValue();
            break;
        case dk_layer:
            LayerLookup(Udaj);
            V.vh.Lvl = LayerRef(In_layer);
            break;
        case dk_color:
            V.vh.Color = uint8_t(IntValue());
            break;
        case dk_Ltype:
            LTypeLookup(Udaj);
            V.vh.Ltype = uint8_t(std::min(In_Ltype, 255));
            break;
        case dk_ltscale: {
            const double s = std::nearbyint(RealValue() * 1000);
            V.vh.LtScale = uint16_t(std::isfinite(s) ? std::clamp(s, 0.0, 65535.0) : 1000);
            break;
        }
        case dk_spe0:
            V.Atr = uint8_t(IntValue());
            break;
        case dk_rea1:
            V.tl1 = float(RealValue());
            break;
        case dk_rea2:
            V.tl2 = float(RealValue());
            break;
        case dk_rea3:
            V.vyduti = float(RealValue());
            break;
        case dk_uh1:
            V.zakriv = float(RealValue());
            break;
        case dk_spe1:
        case dk_spe2:
        case dk_spe3:
        case dk_spe4:
            sit[DxfKod - dk_spe1] = IntValue();
            break;
        default:
            break;
        }
    }
    Face = sit[0] != 0;
    if (Face)
        V.SetSit(sit);
}

void TDxfObj::ReadPolyline() {
    WElem->InitEh(POLYLINE_);
    TDxfPolyHdr head;
    bool paper = false;
    double elevation = 0; // the Z of the header's point
    TDxfOcs ocs;
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(true, paper) || ocs.Group(DxfKod, RealValue()))
            continue;
        switch (DxfKod) {
        case dk_Z:
            elevation = RealValue();
            break;
        case dk_spe0:
            head.Flags = uint8_t(IntValue());
            break;
        case dk_spe5:
            head.G75 = uint8_t(IntValue());
            break;
        case dk_spe1:
            head.G71 = uint16_t(IntValue());
            break;
        case dk_spe2:
            head.G72 = uint16_t(IntValue());
            break;
        case dk_rea1:
            head.W1 = float(RealValue());
            break;
        case dk_rea2:
            head.W2 = float(RealValue());
            break;
        default:
            break;
        }
    }
    PolyA.clear();
    if (PolyA.capacity() < 1024)
        PolyA.reserve(1024);
    int32_t faces = 0;
    std::vector<bool> isFace;
    // Every group-0 pair up to SEQEND closes the vertex being built when its X was given.
    while (kod_num == 0 && !IsKey(SEQEND_)) {
        TAcadVert v;
        bool hasX = false, face = false;
        ReadVertex(v, hasX, face);
        if (!hasX || PolyA.size() >= MaxVertices)
            continue;
        PushVertex(PolyA, v);
        isFace.push_back(face);
        faces += face;
    }
    if (paper)
        return;
    // A 2D polyline lies in the plane of its extrusion at the header's height; 3D polylines and
    // meshes are in drawing coordinates.
    ocs.Finish();
    const bool plane = (head.Flags & (8 | 16 | 64)) == 0 && !ocs.IsPlain();
    TDRect& box = WElem->Eh.Lim;
    for (size_t i = 0; i < PolyA.size(); ++i) {
        if (isFace[i])
            continue;
        TAcadVert& v = PolyA[i];
        if (plane) {
            v.B = ocs.Point({v.B.X, v.B.Y, elevation});
            if (ocs.Mirrored())
                v.vyduti = -v.vyduti;
        }
        DRectIncludePt(v.B.XY(), box);
    }
    head.n = uint16_t(PolyA.size());
    if (faces > 0 && head.G72 == 0) {
        head.G72 = uint16_t(faces);
        head.G71 = uint16_t(int32_t(PolyA.size()) - faces);
    }
    PutBody(head, PolyA.data(), PolyA.size() * sizeof(TAcadVert));
    StoreElement();
}

// 3DFACE, TRACE and SOLID: four corners. Every X group moves to the next corner (a SOLID's group 10
// only to the first), Y and Z write the current one.
void TDxfObj::ReadFace(TDxfKey Kind) {
    WElem->InitEh(Kind);
    TDPRec3D c[4];
    int32_t at = -1;
    uint16_t edges = 0;
    double thick = 0, ext[3] = {};
    bool paper = false;
    const bool solid = Kind == SOLID_;
    TDxfOcs ocs;
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(false, paper))
            continue;
        const double v = RealValue();
        switch (DxfKod) {
        case dk_X:
        case dk_Xn:
            if (solid ? (DxfKod == dk_X ? at == -1 : at >= 0 && at < 3) : at < 3) {
                ++at;
                c[at].X = v;
            } else if (!solid && at < 4) {
                at = 4; // X groups beyond the fourth corner are ignored
            }
            break;
        case dk_Y:
        case dk_Yn:
            if (at >= 0 && at < 4 && (!solid || DxfKod == dk_Yn || at == 0))
                c[at].Y = v;
            break;
        case dk_Z:
            if (at >= 0 && at < 4)
                c[at].Z = v;
            break;
        case dk_spe0:
            if (Kind == A3FACE_)
                edges = uint16_t(IntValue());
            break;
        case dk_vysent:
            thick = v;
            break;
        case dk_vectx:
        case dk_vecty:
        case dk_vectz:
            ext[DxfKod - dk_vectx] = v;
            ocs.Group(DxfKod, v);
            break;
        default:
            break;
        }
    }
    if (paper)
        return;
    if (solid)
        for (int32_t k = std::max(at, 0) + 1; k < 4; ++k)
            c[k] = c[0];
    // The corners of a TRACE or SOLID lie in the plane of its extrusion; the body keeps the
    // extrusion as read and the corners on the drawing.
    ocs.Finish();
    if (Kind != A3FACE_)
        for (TDPRec3D& p : c)
            p = ocs.Point(p);
    TDRect& box = WElem->Eh.Lim;
    for (const TDPRec3D& p : c)
        DRectIncludePt(p.XY(), box);
    if (Kind == A3FACE_) {
        TDxf3DFaceBody b;
        b.Edges = edges;
        std::copy(std::begin(c), std::end(c), b.C);
        b.Thick = thick;
        PutBody(b);
    } else {
        TDxfTraceBody b;
        std::copy(std::begin(c), std::end(c), b.C);
        b.Thick = thick;
        std::copy(std::begin(ext), std::end(ext), b.Ext);
        PutBody(b);
    }
    StoreElement();
}

void TDxfObj::ReadInsert() {
    WElem->InitEh(INSERT_);
    TDxfInsertBody b;
    bool paper = false;
    TDxfOcs ocs;
    while (ReadPairOn() && kod_num != 0) {
        if (paper && (DxfKod == dk_layer || DxfKod == dk_Ltype || DxfKod == dk_jmeno))
            continue; // the element is dropped anyway
        if (CommonGroup(false, paper))
            continue;
        const double v = RealValue();
        if (ocs.Group(DxfKod, v))
            continue;
        switch (DxfKod) {
        case dk_jmeno:
            b.iName = uint16_t(std::max(FBlockName->AddStringI(Udaj), 0));
            break;
        case dk_X:
            b.B.X = v;
            break;
        case dk_Y:
            b.B.Y = v;
            break;
        case dk_Z:
            b.B.Z = v;
            break;
        case dk_rea2:
            b.ScaleX = v;
            break;
        case dk_rea3:
            b.ScaleY = v;
            break;
        case dk_rea4:
            b.ScaleZ = v;
            break;
        case dk_rea_:
            b.ColSp = v;
            break;
        case dk_rea_1:
            b.RowSp = v;
            break;
        case dk_uh1:
            b.Rot = v;
            break;
        case dk_label:
            b.AttFollow = IntValue();
            break;
        case dk_spe0:
            b.Cols = uint16_t(IntValue());
            break;
        case dk_spe1:
            b.Rows = uint16_t(IntValue());
            break;
        default:
            break;
        }
    }
    if (paper)
        return;
    // From the plane of the extrusion onto the drawing: the block's X axis by the turned rotation; a
    // plane seen from below mirrors the block's Y axis and the rows of its array.
    ocs.Finish();
    if (!ocs.IsPlain()) {
        b.B = ocs.Point(b.B);
        b.Rot = ocs.Angle(b.Rot);
        if (ocs.Mirrored()) {
            b.ScaleY = -(b.ScaleY != 0 ? b.ScaleY : 1);
            b.RowSp = -b.RowSp;
        }
    }
    if (FOutlinesReady) {
        WElem->Eh.Lim = InsertBox(b);
    } else {
        // Before the block table the box is the insertion point; the end of reading mends it.
        DRectIncludePt(b.B.XY(), WElem->Eh.Lim);
        FLateInserts = FLateInserts || !CtuBloky;
    }
    PutBody(b);
    StoreElement();
}

// An ATTRIB and those that follow it up to SEQEND: each group-0 pair stores the attribute being
// built and begins the next. Attributes go to the element store, also while a block is read, but
// do not enlarge the drawing's extent.
void TDxfObj::ReadAttribRun() {
    bool paperRun = false;
    while (kod_num == 0 && !IsKey(SEQEND_)) {
        WElem->InitEh(uint8_t(NovaEnt ? DxfTyp : NONE_));
        TAcadTx1Rec_ tx;
        tx.St.Merx = 1;
        std::string text;
        bool style = false, paper = false;
        TDxfOcs ocs;
        while (ReadPairOn() && kod_num != 0) {
            if (paperRun && DxfKod == dk_layer)
                continue;
            if (CommonGroup(false, paper)) {
                paperRun = paperRun || paper;
                continue;
            }
            ReadTextGroup(tx, text, style, true, ocs);
        }
        if (paper)
            continue;
        if (!style) {
            StyleLookup("STANDARD");
            tx.TxStyl = int16_t(In_Styl);
        }
        ocs.Finish();
        PlaceText(tx, ocs);
        PutText(tx, text);
        DRectIncludePt(tx.B.XY(), WElem->Eh.Lim);
        DRectIncludePt(tx.B1.XY(), WElem->Eh.Lim);
        // The attributes of the drawing are drawn where their texts stand, so the extent holds them.
        if (!CtuBloky) {
            TDRect drawn;
            InitDRectEmpty(drawn);
            DRectIncludePt((tx.HJust != 0 || tx.VJust != 0 ? tx.B1 : tx.B).XY(), drawn);
            IncludeTextFrame(tx, drawn);
            DRectUnion(drawn, FLimDxf);
        }
        if (!JenAnal)
            StoreRecord();
    }
}

} // namespace tarvo
