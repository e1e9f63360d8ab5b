// The DXF reader of the loader: the drawing's entities that the DXF conversion table assigns to a
// feature become lines, arcs, circles, texts, centroids and symbols of the new work drawing.
#include "import/DataLoad.h"

#include "display/GdsResFont.h" // GdsFontLib
#include "formats/dxf/DxfObj.h"
#include "foundation/DAGeom.h" // LokalniNaGlobalni
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle, AngleToInt
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MinSegment = 0.0005; // metres: shorter steps are repeated points

// The justification code of a text by its vertical and horizontal justification.
uint8_t JustCode(uint8_t v, uint8_t h) {
    static constexpr uint8_t table[4][4] = {
        {0x00, 0x10, 0x20, 0x50}, // H = 0, 1, 2, 4
        {0x00, 0x10, 0x20, 0x00},
        {0x40, 0x50, 0x60, 0x00},
        {0x80, 0x90, 0xA0, 0x00},
    };
    const int col = h <= 2 ? h : h == 4 ? 3 : -1;
    return v <= 3 && col >= 0 ? table[v][col] : 0x00;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && uint8_t(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && uint8_t(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// Digits with at most one decimal point among them.
bool DecimalNumber(std::string_view s, double& value) {
    const size_t dot = s.find('.');
    const std::string_view digits = s.substr(0, dot);
    const std::string_view decimals = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    const auto allDigits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits.empty() || digits.size() > 9 || decimals.size() > 9 || !allDigits(digits) ||
        !allDigits(decimals))
        return false;
    return std::from_chars(s.data(), s.data() + s.size(), value).ec == std::errc();
}

} // namespace

void AddOpenElement(TAbstractRepos& r, bool& open) {
    if (!open)
        return;
    open = false;
    r.St.ActObj->ComputeLimits();
    r.AddObj(*r.St.ActObj);
}

double CentroidNumberOfText(std::string_view text) {
    const size_t slash = text.find('/');
    const std::string_view first = Trimmed(text.substr(0, slash));
    const std::string_view second =
        slash == std::string_view::npos ? std::string_view() : Trimmed(text.substr(slash + 1));
    double number = 99990, part = 0;
    if (!DecimalNumber(first, number))
        number = 99990;
    if (!second.empty() && DecimalNumber(second, part))
        number += part * 0.001;
    return number;
}

namespace {

// The walk over the entities: the element open in the store's buffer and the state between vertices.
class TDxfWalk {
public:
    TDxfWalk(TWorkDataLoad& ld, TDxfObj& dxf) : L(ld), D(dxf), R(*ld.XOwn), Tr(*ld.XOwn->TrObj) {}
    // A failed import leaves no half-built element to be written by the next user of the buffer.
    ~TDxfWalk() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }

    void Entity();
    void Finish() { AddOpen(); }

private:
    TElemObj& El() { return *R.St.ActObj; }
    const TDxfElemObj& W() const { return *D.WElem; }
    template <class T> T Body(size_t ofs = 0) const { return W().Body<T>(int32_t(ofs)); }
    TDPoint World(const TDPRec3D& p) const { return W().ElToWorld(p.XY()); }
    TDPoint World(const TDPRec2D& p) const { return W().ElToWorld(p.XY()); }

    void AddOpen() { AddOpenElement(R, Open); }
    void AddVertex(bool first, const TDPoint& p, double extra);
    void Line(const TDPRec3D& a, const TDPRec3D& b);
    void Closed(std::initializer_list<TDPRec3D> corners);
    void Arc();
    void Circle();
    void Face3D();
    void LwPolyline();
    void Polyline();
    void PolyVertex(bool first, const TDPoint& p, double z, float bulge);
    void Mesh(const TDxfPolyHdr& h, int64_t records);
    void Polyface(const TDxfPolyHdr& h, int64_t records);
    void Text();
    // The table's row of an entity's symbology; none when the table has no row for it.
    const TDxfFeatureRec* RowOf(const TDxfTxFeatureRec& id);
    TDxfFeatureRec* RowOfLayer(const TDxfTxFeatureRec& id, int32_t& index);
    // The table's layer of a layer name, compared as the upper-case text; -1 when none.
    int32_t LayerOf(const std::string& name);
    void Symbol(const TDPoint& at, double size, double width, double rot);

    TWorkDataLoad& L;
    TDxfObj& D;
    TAbstractRepos& R;
    const TDataTransfObj& Tr;
    TFeatureRec Fa; // the feature of the entity
    const TDxfFeatureRec* Row = nullptr;
    uint8_t EntSty = 0; // the entity's line type, ByLayer resolved
    bool Open = false;  // an element waits in the buffer
    uint8_t SegKind = 1;
    TDPoint Prev; // the last point of a polyline
    float PrevBulge = 0;
    // The table's layer names in upper case, made at the first entity that asks; the layer of the
    // name asked for last (entities come layer after layer).
    std::vector<std::string> LayerKeys;
    // The rows of the symbologies asked for last: entities of a few kinds and layers alternate, and the
    // table does not change during the walk.
    struct TRowOfId {
        TDxfTxFeatureRec Id;
        const TDxfFeatureRec* Row = nullptr;
    };
    std::array<TRowOfId, 8> RowsOf;
    size_t RowsOfUsed = 0;
    size_t RowsOfNext = 0; // the entry replaced next when all are used
    bool LayerKeysMade = false;
    std::string LastLayer;
    int32_t LastLayerIndex = -1;
};

void TDxfWalk::AddVertex(bool first, const TDPoint& p, double extra) {
    TLyxVert_2& v = L.V;
    v.PL.Z = Tr.ToLong(extra);
    v.PL.Atr.Atr_S = 0;
    v.batr = 0;
    if (first) {
        AddOpen();
        Open = true;
        L.NewActObj(L.EltLine);
        TElemObj& el = El();
        el.SetLvlEl(Fa.Lvl);
        el.SetIdfEl(Fa.IDF);
        el.ElFeat = Fa;
        v.PL.Pid = 0;
        el.SetFeatFlags(Fa);
        el.SetDHdr(Fa.dh);
        v.PL.Atr.geo = 0;
    } else {
        v.PL.Atr.geo = SegKind;
    }
    // The table's pen style of the entity's line type; the continuous line is style 1.
    uint8_t style = 1;
    if (int32_t(EntSty) != D.LtPlna && L.FeaX && Row->STY < L.FeaX->LTypeJm.size())
        style = L.FeaX->LTypeJm[Row->STY].PenS;
    v.PL.Atr.stc = uint16_t(style | Fa.dh.PenW << 8);
    v.PL.XYL = Tr.DP_LP(p);
    L.SetVertKK(3);
    if (Open)
        El().AddVertN(v);
}

void TDxfWalk::Line(const TDPRec3D& a, const TDPRec3D& b) {
    SegKind = 1;
    AddVertex(true, World(a), a.Z);
    AddVertex(false, World(b), b.Z);
}

void TDxfWalk::Closed(std::initializer_list<TDPRec3D> corners) {
    SegKind = 1;
    bool first = true;
    for (const TDPRec3D& c : corners) {
        AddVertex(first, World(c), c.Z);
        first = false;
    }
    AddVertex(false, World(*corners.begin()), corners.begin()->Z);
}

void TDxfWalk::Arc() {
    const auto a = Body<TDxfArcBody>();
    const double sweepDeg = a.Start > a.End ? a.Start - a.End - 360 : a.Start - a.End;
    double startDeg = 270 - a.Start;
    if (startDeg < 0)
        startDeg += 360;
    const double start = startDeg / (180 / Pi) + W().RotTr;
    const double sweep = sweepDeg / (180 / Pi);
    const double r = a.R * W().ScalX;
    const TDPoint c = World(a.S);
    SegKind = 2;
    for (int i = 0; i < 3; ++i) {
        const double t = start + sweep * i / 2;
        AddVertex(i == 0, {c.X + r * std::cos(t), c.Y + r * std::sin(t)}, a.S.Z);
    }
}

void TDxfWalk::Circle() {
    const auto c = Body<TDxfCircleBody>();
    AddVertex(true, World(c.S), c.R * W().ScalX);
    El().SetGeom(0, 4);
}

void TDxfWalk::Face3D() {
    const auto f = Body<TDxf3DFaceBody>();
    for (int e = 0; e < 4; ++e)
        if (!(f.Edges & (1 << e)))
            Line(f.C[e], f.C[(e + 1) % 4]);
}

void TDxfWalk::PolyVertex(bool first, const TDPoint& p, double z, float bulge) {
    if (first) {
        AddVertex(true, p, z);
    } else {
        const double d = DistDP(Prev, p);
        if (d <= MinSegment)
            return; // a repeated point, also under a bulge: its chord has no direction
        if (PrevBulge != 0) {
            SegKind = 2;
            AddVertex(false, LokalniNaGlobalni(Prev, p, {d / 2, d / 2 * PrevBulge}), z);
        } else {
            SegKind = 1;
        }
        AddVertex(false, p, z);
    }
    Prev = p;
    PrevBulge = bulge;
}

void TDxfWalk::LwPolyline() {
    const auto h = Body<TDxfLwPolyHdr>();
    const int64_t n = std::min<int64_t>(h.n, (W().Eh.Len - DxfLwHeadLen) / int64_t(sizeof(TAcadLWVert)));
    if (n < 1)
        return;
    auto vert = [&](int64_t i) { return Body<TAcadLWVert>(DxfLwHeadLen + size_t(i) * sizeof(TAcadLWVert)); };
    for (int64_t i = 0; i < n; ++i) {
        const TAcadLWVert v = vert(i);
        PolyVertex(i == 0, World(v.B2), 0, v.vyduti);
    }
    if (h.Flags & 1)
        PolyVertex(false, World(vert(0).B2), 0, 0);
}

void TDxfWalk::Polyline() {
    const auto h = Body<TDxfPolyHdr>();
    const int64_t n = std::min<int64_t>(h.n, (W().Eh.Len - DxfPolyHeadLen) / int64_t(sizeof(TAcadVert)));
    if (h.Flags & 0x10) {
        Mesh(h, n);
        return;
    }
    if (h.Flags & 0x20)
        return;
    if (h.Flags & 0x40) {
        Polyface(h, n);
        return;
    }
    if (h.Flags & 0x80 || n < 1)
        return;
    auto vert = [&](int64_t i) { return Body<TAcadVert>(DxfPolyHeadLen + size_t(i) * sizeof(TAcadVert)); };
    for (int64_t i = 0; i < n; ++i) {
        const TAcadVert v = vert(i);
        PolyVertex(i == 0, World(v.B), v.B.Z, v.vyduti);
    }
    if (h.Flags & 1) {
        const TAcadVert v = vert(0);
        PolyVertex(false, World(v.B), v.B.Z, 0);
    }
}

// M × N vertex records, (m, n) at m·N + n: a closed line around every cell.
void TDxfWalk::Mesh(const TDxfPolyHdr& h, int64_t records) {
    const int64_t M = h.G71, N = h.G72;
    if (M < 2 || N < 2 || M * N > records)
        return;
    auto at = [&](int64_t m, int64_t n) {
        return Body<TAcadVert>(DxfPolyHeadLen + size_t(m * N + n) * sizeof(TAcadVert)).B;
    };
    for (int64_t n = 0; n + 1 < N; ++n)
        for (int64_t m = 0; m + 1 < M; ++m)
            Closed({at(m, n), at(m, n + 1), at(m + 1, n + 1), at(m + 1, n)});
}

// The vertex records from 1, then the faces, each of four vertex numbers; a negative number hides the
// edge that leaves its vertex, 0 names none.
void TDxfWalk::Polyface(const TDxfPolyHdr& h, int64_t records) {
    const int64_t V = std::min<int64_t>(h.G71, records);
    auto rec = [&](int64_t r) { return Body<TAcadVert>(DxfPolyHeadLen + size_t(r) * sizeof(TAcadVert)); };
    SegKind = 1;
    for (int64_t g = V; g < records; ++g) {
        int32_t sit[4];
        rec(g).GetSit(sit);
        bool down = false;
        for (int k : {0, 1, 2, 3, 0}) {
            const int32_t num = sit[k];
            if (num == 0 || std::abs(int64_t(num)) > V)
                continue;
            const TDPRec3D p = rec(std::abs(int64_t(num)) - 1).B;
            if (down) {
                AddVertex(false, World(p), p.Z);
                down = num > 0;
            } else if (num > 0) {
                down = true;
                AddVertex(true, World(p), p.Z);
            }
        }
    }
}

void TDxfWalk::Text() {
    AddOpen();
    const auto tx = Body<TAcadTx1Rec_>();
    const TDPoint p1 = World(tx.B);
    TDPoint p2 = tx.HJust != 0 || tx.VJust != 0 ? World(tx.B1) : p1;
    std::string text = D.GetElText(W().PElem(), W().Eh.Len);
    if (text.empty())
        return;
    const double h = tx.St.Vel, w = tx.St.Merx;
    const double angle = tx.St.Stoc * 0.0001 / (180 / Pi);
    TElemObj& el = El();
    if (Fa.Typ == Fea_Centr) {
        std::erase_if(text, [](char c) { return c == '(' || c == ')' || c == '-'; });
        if (text.empty())
            return;
        L.NewActObj(L.EltCen);
    } else if (Fa.Typ == Fea_Text) {
        L.NewActObj(17);
    } else {
        return;
    }
    el.SetLvlEl(Fa.Lvl);
    el.SetDHdr(Fa.dh);
    el.SetIdfEl(Fa.IDF);
    TGdsTxParam feat;
    R.GetTxtPar(Fa.IDF, feat);
    TGdsTxParam& t = L.Txx;
    t = TGdsTxParam{};
    t.fn = feat.fn;
    t.fc = 0;
    const double my = std::max(h, 0.01), mx = std::max(h * w, 0.01);
    t.my = my;
    t.mx = mx;
    const uint8_t font = uint8_t(t.fn);
    if (Fa.Typ == Fea_Text) {
        el.SetText1(p2, JustCode(tx.VJust, tx.HJust), text, h * w, h, angle, true, font);
    } else {
        TRectRam ram;
        if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRam(t, p1, text, angle + Pi / 2, ram))
            p2 = {(ram[0].X + ram[2].X) / 2, (ram[0].Y + ram[2].Y) / 2};
        el.SetHeight(std::max(my, 0.1));
        el.SetWidth(std::max(mx, 0.1));
        el.SetElFont(font);
        el.SetXYD(p1);
        el.SetXYCTxD(p2);
        el.SetRotat(angle);
        L.SkupParc = uint16_t((Fa.KrAtr >> 8) & 0xF);
        el.SetCentrCisA(L.SkupParc, R.Hdr0.KATUZE_KOD, L.SkupParc == 4 || L.SkupParc == 5, 0,
                        CentroidNumberOfText(text));
    }
    Open = true;
}

void TDxfWalk::Symbol(const TDPoint& at, double size, double width, double rot) {
    AddOpen();
    auto mul = [](double v) { return uint16_t(std::clamp<long>(std::lround(v * 50), 0, 65535)); };
    TAbstSymbRec1N& s = L.syN;
    TAbstSymbRec0 head;
    head.fn = 203;
    head.Znb = Fa.MskT.w1();
    head.p.Hmul = mul(size);
    head.p.Wmul = mul(width);
    head.p.rot = AngleToInt(NormAngle(rot));
    head.p.XYL = Tr.DP_LP(at);
    head.Z = 0;
    s.lvl = Fa.Lvl;
    s.sid = Fa.IDF;
    if (s.styp == 1) {
        TAbstSymbRec_N b;
        b.s = head;
        UnnumberedSymbol(b);
        s.SetBody(b);
    } else {
        s.SetBody(TAbstSymbRec{head, {}});
    }
    L.MznbN->AppendRecord(&s);
    L.MznbN->Post();
}

// A drawing of entities alone has no line types, and neither has a table made from such a drawing:
// the row is the one of the entity's layer with the entity's own line-type number then.
TDxfFeatureRec* TDxfWalk::RowOfLayer(const TDxfTxFeatureRec& id, int32_t& index) {
    const int32_t i = LayerOf(id.Layer.Str());
    if (i < 0)
        return nullptr;
    TDxfFeatureRec key;
    std::memcpy(static_cast<void*>(&key), &id, sizeof key);
    key.LVL = uint8_t(i);
    return L.FeaX->FindFeat(key, index);
}

int32_t TDxfWalk::LayerOf(const std::string& name) {
    if (LayerKeysMade && name == LastLayer)
        return LastLayerIndex;
    if (!LayerKeysMade) {
        const std::vector<TLayer>& layers = L.FeaX->Layers;
        for (size_t i = 0; i < layers.size() && i <= 255; ++i)
            LayerKeys.push_back(platform::UpperCaseUtf8(AnsiToUtf8(layers[i].jmeno.Str())));
        LayerKeysMade = true;
    }
    const std::string key = platform::UpperCaseUtf8(AnsiToUtf8(name));
    const auto at = std::find(LayerKeys.begin(), LayerKeys.end(), key);
    LastLayer = name;
    LastLayerIndex = at == LayerKeys.end() ? -1 : int32_t(at - LayerKeys.begin());
    return LastLayerIndex;
}

const TDxfFeatureRec* TDxfWalk::RowOf(const TDxfTxFeatureRec& id) {
    for (size_t k = 0; k < RowsOfUsed; ++k)
        if (std::memcmp(&RowsOf[k].Id, &id, sizeof id) == 0)
            return RowsOf[k].Row;
    int32_t index = -1;
    const TDxfFeatureRec* row = L.FeaX->FindTxFeat(id, index);
    if (!row && id.STY >= D.LTypeCount() && L.FeaX->LTypeJm.empty())
        row = RowOfLayer(id, index);
    TRowOfId& e = RowsOfUsed < RowsOf.size() ? RowsOf[RowsOfUsed++] : RowsOf[RowsOfNext++ % RowsOf.size()];
    e.Id = id;
    e.Row = row;
    return row;
}

void TDxfWalk::Entity() {
    TDxfTxFeatureRec id;
    if (!D.GetTxFeatId(id) || !L.FeaX || !L.FeaM)
        return;
    Row = RowOf(id);
    if (!Row || Row->LyxIDF == 0)
        return;
    L.FeaM->SetIDF(Row->LyxIDF);
    Fa = L.FeaM->aFeat();
    EntSty = id.STY;
    switch (W().Eh.Typ) {
    case A3FACE_:
        Face3D();
        break;
    case ARC_:
        Arc();
        break;
    case CIRCLE_:
        Circle();
        break;
    case INSERT_: {
        const auto b = Body<TDxfInsertBody>();
        Symbol(World(b.B), b.ScaleX, b.ScaleX, (b.Rot - Row->ZnRot) / (180 / Pi));
        break;
    }
    case LINE_: {
        const auto l = Body<TDxfLineBody>();
        if (DistDP(World(l.A), World(l.B)) > MinSegment)
            Line(l.A, l.B);
        break;
    }
    case LWPOLYLINE_:
        LwPolyline();
        break;
    case POLYLINE_:
        Polyline();
        break;
    case SHAPE_: {
        const auto s = Body<TDxfShapeBody>();
        Symbol(World(s.B), s.Size, s.Size * s.WidthF, s.Rot * 0.0001 / (180 / Pi));
        break;
    }
    case SOLID_:
    case TRACE_: {
        const auto t = Body<TDxfTraceBody>();
        Closed({t.C[0], t.C[1], t.C[3], t.C[2]});
        break;
    }
    case TEXT_:
        Text();
        break;
    default:
        break; // points, attributes, dimensions and hatches are not imported
    }
}

} // namespace

void TWorkDataLoad::LoadDxf(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    ZalozSeznam(Sender);
    IndexSezPoints();
    const TStatBits importing(Sender.FStat, rsNoSez);
    TDxfObj dxf(jmi);
    dxf.Protocol = [](const std::string& Line) { MainPomPort().AddPrn(1, Line); };
    dxf.DxfAnal(false, true);
    dxf.StartObjekty(TDRect{}, true);
    TDxfWalk walk(*this, dxf);
    while (dxf.NextObjekt())
        walk.Entity();
    walk.Finish();
    FlushZnb();
}

} // namespace tarvo
