// The DXF reader's entities: each entity becomes one element record, a header and a body of its
// kind, read from its own group-0 pair up to the next group-0 pair.
#include "formats/dxf/DxfObj.h"

#include "display/GdsResFont.h" // GdsFontLib, TextRamMP
#include "foundation/DLibType_Records.h"
#include "foundation/DMemRec_Strings.h"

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
            switch (DxfKod) {
            case dk_primtx:
                text = Udaj;
                break;
            case dk_textstyl:
                StyleLookup(Udaj);
                tx.TxStyl = int16_t(In_Styl);
                style = true;
                break;
            case dk_X:
                tx.B.X = v;
                break;
            case dk_Y:
                tx.B.Y = v;
                break;
            case dk_Z:
                tx.B.Z = v;
                break;
            case dk_Xn:
                tx.B1.X = v;
                break;
            case dk_Yn:
                tx.B1.Y = v;
                break;
            case dk_Zn:
                tx.B1.Z = v;
                break;
            case dk_rea1:
                tx.St.Vel = float(v);
                break;
            case dk_rea2:
                tx.St.Merx = float(v);
                break;
            case dk_uh1:
                tx.St.Stoc = Deg4(v);
                break;
            case dk_uh2:
                tx.St.Skos = Deg4(v);
                break;
            case dk_spe1:
                tx.TxGener = uint8_t(IntValue());
                break;
            case dk_spe2:
                tx.HJust = uint8_t(IntValue());
                break;
            case dk_spe3:
                tx.VJust = uint8_t(IntValue());
                break;
            default:
                break;
            }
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
        StoreText(tx, text, true);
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

// A TEXT or ATTRIB record: the head, the text's bytes and a zero byte. Frame: the TEXT's box also
// covers the frame the font library gives.
void TDxfObj::StoreText(TAcadTx1Rec_ Tx, const std::string& Text, bool Frame) {
    const size_t len = std::min<size_t>(Text.size(), 65535);
    Tx.TxLen = uint16_t(len);
    const int32_t bodyLen = DxfTextHeadLen + int32_t(len) + 1;
    WElem->Eh.Len = bodyLen;
    WElem->TstDatSize(bodyLen);
    uint8_t* b = WElem->PElem();
    std::memcpy(b, &Tx, sizeof Tx);
    std::memcpy(b + DxfTextHeadLen, Text.data(), len);
    b[DxfTextHeadLen + len] = 0;
    TDRect& box = WElem->Eh.Lim;
    DRectIncludePt(Tx.B.XY(), box);
    if (Frame)
        IncludeTextFrame(Tx, box);
    else
        DRectIncludePt(Tx.B1.XY(), box);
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

} // namespace tarvo
