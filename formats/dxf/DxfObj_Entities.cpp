// The DXF reader's entities: each entity becomes one element record, a header and a body of its
// kind, read from its own group-0 pair up to the next group-0 pair.
#include "formats/dxf/DxfObj.h"

#include "display/GdsResFont.h" // GdsFontLib, TextRamMP
#include "foundation/DLibType_Records.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DSysUtil_Text.h" // TrimA

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {
constexpr double DegPerRad = 57.29577951308232;
constexpr double RadPerDeg = 0.017453292519943295769;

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

// Starts the record of a kind with a zeroed body of Len bytes.
void TDxfObj::StartRecord(uint8_t Kind, int32_t Len) {
    WElem->InitEh(Kind);
    WElem->Eh.Len = Len;
    WElem->TstDatSize(Len);
    std::memset(WElem->PElem(), 0, size_t(Len));
}

// The groups of a TEXT, or of an ATTRIB (its text trimmed, flags from 70, vertical justification
// from 74 in place of 73).
void TDxfObj::ReadTextGroup(TAcadTx1Rec_& Tx, std::string& Text, bool& Style, bool Attrib) {
    const double v = RealValue();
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

void TDxfObj::ReadSimpleEntity(TDxfKey Kind) {
    switch (Kind) {
    case POINT_:
        StartRecord(Kind, DxfPointLen);
        break;
    case LINE_:
        StartRecord(Kind, DxfLineLen);
        break;
    case CIRCLE_:
        StartRecord(Kind, DxfCircleLen);
        break;
    case ARC_:
        StartRecord(Kind, DxfArcLen);
        break;
    case SHAPE_:
        StartRecord(Kind, DxfShapeLen);
        break;
    default:
        StartRecord(Kind, DxfTextHeadLen);
        break;
    }
    uint8_t* b = WElem->PElem();
    auto setD = [b](int32_t ofs, double v) { std::memcpy(b + ofs, &v, sizeof v); };
    auto setF = [b](int32_t ofs, float v) { std::memcpy(b + ofs, &v, sizeof v); };
    auto setI = [b](int32_t ofs, int32_t v) { std::memcpy(b + ofs, &v, sizeof v); };
    TAcadTx1Rec_ tx;
    std::string text;
    bool style = false;
    if (Kind == SHAPE_)
        setF(offsetof(TDxfShapeBody, WidthF), 1.0f);
    tx.St.Merx = 1;
    bool paper = false;
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(false, paper))
            continue;
        const double v = RealValue();
        if (Kind == TEXT_) {
            ReadTextGroup(tx, text, style, false);
            continue;
        }
        switch (DxfKod) {
        case dk_X:
            setD(0, v);
            break;
        case dk_Y:
            setD(8, v);
            break;
        case dk_Z:
            setD(16, v);
            break;
        case dk_Xn:
            if (Kind == LINE_)
                setD(24, v);
            break;
        case dk_Yn:
            if (Kind == LINE_)
                setD(32, v);
            break;
        case dk_Zn:
            if (Kind == LINE_)
                setD(40, v);
            break;
        case dk_rea1:
            if (Kind == CIRCLE_ || Kind == ARC_)
                setD(24, v);
            else if (Kind == SHAPE_)
                setF(offsetof(TDxfShapeBody, Size), float(v));
            break;
        case dk_rea2:
            if (Kind == SHAPE_)
                setF(offsetof(TDxfShapeBody, WidthF), float(v));
            break;
        case dk_uh1:
            if (Kind == ARC_)
                setD(32, v);
            else if (Kind == SHAPE_)
                setI(offsetof(TDxfShapeBody, Rot), Deg4(v));
            break;
        case dk_uh2:
            if (Kind == ARC_)
                setD(40, v);
            else if (Kind == SHAPE_)
                setI(offsetof(TDxfShapeBody, Skos), Deg4(v));
            break;
        case dk_jmeno:
            if (Kind == SHAPE_) {
                const uint16_t n = uint16_t(std::max(FShapeName->AddStringI(Udaj), 0));
                std::memcpy(b + offsetof(TDxfShapeBody, iName), &n, sizeof n);
            }
            break;
        default:
            break;
        }
    }
    if (paper)
        return;
    if (Kind == TEXT_) {
        if (!style) {
            StyleLookup("STANDARD");
            tx.TxStyl = int16_t(In_Styl);
        }
        StoreText(tx, text);
        return;
    }
    TDRect& box = WElem->Eh.Lim;
    b = WElem->PElem();
    TDPRec3D p;
    std::memcpy(&p, b, sizeof p);
    switch (Kind) {
    case LINE_: {
        TDxfLineBody l;
        std::memcpy(&l, b, sizeof l);
        DRectIncludePt(l.A.XY(), box);
        DRectIncludePt(l.B.XY(), box);
        break;
    }
    case CIRCLE_: {
        TDxfCircleBody c;
        std::memcpy(&c, b, sizeof c);
        box = DRectAroundPtR(c.S.XY(), std::fabs(c.R));
        break;
    }
    case ARC_: {
        TDxfArcBody a;
        std::memcpy(&a, b, sizeof a);
        const double s = a.Start / DegPerRad, e = a.End / DegPerRad;
        double m = (s + e) / 2;
        if (a.Start > a.End)
            m += std::numbers::pi;
        for (double t : {s, e, m})
            DRectIncludePt({a.S.X + a.R * std::cos(t), a.S.Y + a.R * std::sin(t)}, box);
        // The three points alone miss most of an arc over half a turn.
        IncludeArcAxes(a.S.XY(), a.R, s, e, box);
        break;
    }
    default:
        DRectIncludePt(p.XY(), box);
        break;
    }
    StoreElement();
}

void TDxfObj::PutText(TAcadTx1Rec_ Tx, const std::string& Text) {
    const size_t len = std::min<size_t>(Text.size(), 65535);
    Tx.TxLen = uint16_t(len);
    const int32_t bodyLen = DxfTextHeadLen + int32_t(len) + 1;
    WElem->Eh.Len = bodyLen;
    WElem->TstDatSize(bodyLen);
    uint8_t* b = WElem->PElem();
    std::memcpy(b, &Tx, sizeof Tx);
    std::memcpy(b + DxfTextHeadLen, Text.data(), len);
    b[DxfTextHeadLen + len] = 0;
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
    if (!lib->TextRamMP(par, at, text, Tx.St.Stoc * 1e-4 * RadPerDeg, ram))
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
    TDRect& box = WElem->Eh.Lim;
    auto close = [&] {
        if (!building)
            return;
        PushVertex(PolyB, v);
        DRectIncludePt(v.B2.XY(), box);
    };
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(true, paper))
            continue;
        switch (DxfKod) {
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
    const size_t n = std::min({size_t(std::max(announced, 0)), PolyB.size(), MaxVertices});
    if (n == 0 && !CtuBloky)
        return;
    head.n = uint16_t(n);
    const int32_t len = DxfLwHeadLen + int32_t(n * sizeof(TAcadLWVert));
    WElem->Eh.Len = len;
    WElem->TstDatSize(len);
    std::memcpy(WElem->PElem(), &head, sizeof head);
    if (n > 0)
        std::memcpy(WElem->PElem() + DxfLwHeadLen, PolyB.data(), n * sizeof(TAcadLWVert));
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
    while (ReadPairOn() && kod_num != 0) {
        if (CommonGroup(true, paper))
            continue;
        switch (DxfKod) {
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
    TDRect& box = WElem->Eh.Lim;
    // Every group-0 pair up to SEQEND closes the vertex being built when its X was given.
    while (kod_num == 0 && !IsKey(SEQEND_)) {
        TAcadVert v;
        bool hasX = false, face = false;
        ReadVertex(v, hasX, face);
        if (!hasX || PolyA.size() >= MaxVertices)
            continue;
        PushVertex(PolyA, v);
        if (face)
            ++faces;
        else
            DRectIncludePt(v.B.XY(), box);
    }
    if (paper)
        return;
    head.n = uint16_t(PolyA.size());
    if (faces > 0 && head.G72 == 0) {
        head.G72 = uint16_t(faces);
        head.G71 = uint16_t(int32_t(PolyA.size()) - faces);
    }
    const int32_t len = DxfPolyHeadLen + int32_t(PolyA.size() * sizeof(TAcadVert));
    WElem->Eh.Len = len;
    WElem->TstDatSize(len);
    std::memcpy(WElem->PElem(), &head, sizeof head);
    if (!PolyA.empty())
        std::memcpy(WElem->PElem() + DxfPolyHeadLen, PolyA.data(), PolyA.size() * sizeof(TAcadVert));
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
    while (ReadPairOn() && kod_num != 0) {
        if (paper && (DxfKod == dk_layer || DxfKod == dk_Ltype || DxfKod == dk_jmeno))
            continue; // the element is dropped anyway
        if (CommonGroup(false, paper))
            continue;
        const double v = RealValue();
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
    DRectIncludePt(b.B.XY(), WElem->Eh.Lim);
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
        while (ReadPairOn() && kod_num != 0) {
            if (paperRun && DxfKod == dk_layer)
                continue;
            if (CommonGroup(false, paper)) {
                paperRun = paperRun || paper;
                continue;
            }
            ReadTextGroup(tx, text, style, true);
        }
        if (paper)
            continue;
        if (!style) {
            StyleLookup("STANDARD");
            tx.TxStyl = int16_t(In_Styl);
        }
        PutText(tx, text);
        DRectIncludePt(tx.B.XY(), WElem->Eh.Lim);
        DRectIncludePt(tx.B1.XY(), WElem->Eh.Lim);
        if (!JenAnal)
            StoreRecord();
    }
}

} // namespace tarvo
