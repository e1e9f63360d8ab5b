// The readers of terrain-model lines: VRS contour files (fixed-length records of commands), DMT1 point
// files with line codes, and DMT2 files of point numbers that name points of the drawing's own list.
#include "import/DataLoad.h"

#include "display/DGBroker_View.h" // DefaultDispHdr
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA, WholeNumberA
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t ModeRead = 64; // read only, others may read and write

// A record of a VRS file: its command byte and the values at their offsets.
struct TVrsRec {
    const uint8_t* b;
    char Cmd() const { return char(b[0]); }
    float Single(size_t at) const {
        float v;
        std::memcpy(&v, b + at, sizeof v);
        return v;
    }
    double Double(size_t at) const {
        double v;
        std::memcpy(&v, b + at, sizeof v);
        return v;
    }
};

// The walk over a VRS file: the scales, origins, the contour's height and feature, the kept "2" height.
class TVrsWalk {
public:
    TVrsWalk(TWorkDataLoad& ld, bool longForm) : L(ld), R(*ld.XOwn), Long(longForm) {
        Idf5 = L.IdfByName("vrstevnice 5m");
        Idf1 = L.IdfByName("vrstevnice 1m");
        Idf = Idf1;
    }
    ~TVrsWalk() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }
    void Record(const TVrsRec& r);
    void Finish() { AddOpenElement(R, Open); }

private:
    TDPoint Point(const TVrsRec& r) const {
        if (Long)
            return {r.Double(1) / Scale[0], r.Double(9) / Scale[1]};
        return {(Origin[0] + r.Single(2)) / Scale[0], (Origin[1] + r.Single(6)) / Scale[1]};
    }
    void Contour(uint16_t idf, double height) {
        AddOpenElement(R, Open);
        Idf = idf;
        Height = height;
    }
    void Vertex(const TVrsRec& r, bool newLine);
    // A scale of 0 (or not finite) would put every point at infinity: it keeps the previous one.
    static void SetScale(double& scale, float value) {
        if (std::isfinite(value) && value != 0)
            scale = value;
    }

    TWorkDataLoad& L;
    TAbstractRepos& R;
    const bool Long;
    uint16_t Idf5 = 0, Idf1 = 0, Idf = 0;
    double Scale[2] = {1, 1}, Origin[2] = {0, 0};
    double Height = 0, Extra = 0;
    uint8_t Width = 0;
    bool Open = false;
};

// The nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double v) {
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2 * std::round(v / 2);
    return r;
}

void TVrsWalk::Record(const TVrsRec& r) {
    switch (r.Cmd()) {
    case '!':
    case '[':
        SetScale(Scale[0], r.Single(2));
        SetScale(Scale[1], r.Single(6));
        return;
    case '0':
        Origin[0] = r.Single(2);
        Origin[1] = r.Single(6);
        return;
    case 'W':
        Contour(Idf5, Long ? RoundHalfEven(r.Double(1)) : r.Single(2));
        return;
    case 'U':
    case 'V':
        Contour(Idf1, Long ? r.Double(1) : r.Single(2));
        return;
    case 'M':
        Vertex(r, true);
        return;
    case 'B':
    case 'D':
        Vertex(r, false);
        return;
    case '2':
        Extra = Point(r).Y;
        return;
    default:
        return;
    }
}

void TVrsWalk::Vertex(const TVrsRec& r, bool newLine) {
    const TDPoint p = Point(r);
    const double z = Height + Extra;
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(z))
        return; // no place in the drawing's integers
    TLyxVert_2& v = L.V;
    v.PL.XYL = R.TrObj->DP_LP(p);
    v.PL.Z = R.TrObj->ToLong(z);
    v.cbN = UndefCisloBoduK;
    L.SetVertKK(L.TpDef);
    v.batr = 0;
    if (newLine) {
        AddOpenElement(R, Open);
        Width = L.NewFeatureLine(Idf, -1, false);
        Open = true;
    }
    if (Open)
        L.AddLineVertex(newLine, Width);
}

} // namespace

uint8_t TWorkDataLoad::NewFeatureLine(uint16_t idf, int32_t lvl, bool marks) {
    NewActObj(EltLine);
    TElemObj& el = *XOwn->St.ActObj;
    V.PL.Pid = 0;
    TFeatureRec f;
    if (idf == 0 || !FeaM || !FeaM->GetFeat(idf, f)) {
        el.SetIdfEl(0);
        el.SetDHdr(defdh);
        el.SetLvlEl(uint8_t(lvl < 0 ? 100 : lvl));
        if (marks) {
            el.SetJenNacrt(false);
            el.SetBezCisel(true);
        }
        return 0;
    }
    FeaM->SetIDF(idf);
    el.SetIdfEl(idf);
    el.ElFeat = f;
    el.SetDHdr(f.dh);
    el.SetLvlEl(uint8_t(lvl < 0 ? f.Lvl : lvl));
    if (marks) {
        el.SetFeatFlags(f);
    }
    return f.dh.PenW;
}

void TWorkDataLoad::AddLineVertex(bool first, uint8_t width) {
    V.PL.Atr.geo = first ? 0 : 1;
    V.PL.Atr.Atr_S = 0;
    V.PL.Atr.stc = uint16_t(1 | width << 8);
    XOwn->St.ActObj->AddVertN(V);
}

void TWorkDataLoad::LoadVRS(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TEFileStream file(jmi, ModeRead);
    const int64_t size = file.Size();
    const size_t len = size % 17 == 0 ? 17 : 10;
    ClearVert();
    IndexSezPoints();
    TVrsWalk walk(*this, len == 17);
    constexpr size_t Batch = 4096; // records read at once
    std::vector<uint8_t> buf(Batch * len);
    for (int64_t left = size / int64_t(len); left > 0;) {
        const int32_t n = int32_t(std::min<int64_t>(left, Batch));
        file.ReadBuffer(buf.data(), n * int32_t(len));
        for (int32_t i = 0; i < n; ++i)
            walk.Record({buf.data() + size_t(i) * len});
        left -= n;
    }
    walk.Finish();
}

namespace {

// The walk over a DMT1 file: the line open in the store's buffer and whether it is spoiled.
class TDmt1Walk {
public:
    explicit TDmt1Walk(TWorkDataLoad& ld) : L(ld), R(*ld.XOwn), Idf(ld.IdfByName("Vn")) {}
    ~TDmt1Walk() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }
    void Line(std::string_view text);
    // A spoiled line is dropped, not written by the buffer's next use.
    void EndLine() {
        if (Spoiled && Open) {
            R.St.ActObj->ElStat = 0;
            Open = false;
        }
        AddOpenElement(R, Open);
        Spoiled = false;
    }

private:
    void Vertex(const TDPoint& p, double z, const TCisloBoduK& cb, bool first);

    TWorkDataLoad& L;
    TAbstractRepos& R;
    const uint16_t Idf;
    uint8_t Width = 0;
    bool Open = false, Spoiled = false;
};

void TDmt1Walk::Line(std::string_view text) {
    const std::string line = TrimA(text);
    if (line.starts_with(';'))
        return;
    const std::vector<std::string> t = SplitBlanks(line);
    double y = 0, x = 0, z = 0;
    std::optional<int32_t> code;
    TCisloBoduK cb = UndefCisloBoduK;
    const bool good = t.size() == 6 && ReadNumber(t[1], y) && ReadNumber(t[2], x) && ReadNumber(t[3], z) &&
                      (code = WholeNumberA(t[4])) && L.ParseCisloB(cb, t[5]) == 0;
    if (good && *code == 1) {
        EndLine();
        Width = L.NewFeatureLine(Idf, L.Lvl, false);
        Open = true;
        Vertex({-x, -y}, z, cb, true);
    } else if (good && *code == 0) {
        if (Open && !Spoiled)
            Vertex({-x, -y}, z, cb, false);
    } else {
        Spoiled = true;
    }
}

void TDmt1Walk::Vertex(const TDPoint& p, double z, const TCisloBoduK& cb, bool first) {
    TLyxVert_2& v = L.V;
    v.PL.XYL = R.TrObj->DP_LP(p);
    v.PL.Z = R.TrObj->ToLong(z);
    v.cbN.c3 = cb.c3;
    L.AddLineVertex(first, Width);
}

} // namespace

void TWorkDataLoad::LoadDmt1(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    defdh = DefaultDispHdr;
    defdh.PenC = 8;
    const std::unique_ptr<TxFile> f = TxFile::openR(jmi);
    TxMerKoef = 1;
    ClearVert();
    V.cbN.Kat = -1;
    Lvl = 1;
    ZalozSeznam(Sender);
    const TStatBits importing(Sender.FStat, rsNoSez);
    TDmt1Walk walk(*this);
    for (std::string line; NextTextLine(*f, line);)
        walk.Line(line);
    walk.EndLine();
}

namespace {

// The walk over a DMT2 file: the kind of the lines that follow a command line, the open line.
class TDmt2Walk {
public:
    explicit TDmt2Walk(TWorkDataLoad& ld) : L(ld), R(*ld.XOwn) {
        const char* names[] = {"Vn", "VnBr", "VnBo", "VnBu", "VnOc"};
        for (size_t i = 0; i < 5; ++i)
            Idf[i] = L.IdfByName(names[i]);
    }
    ~TDmt2Walk() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }
    void Line(std::string_view text);
    void EndLine() { AddOpenElement(R, Open); }

private:
    TWorkDataLoad& L;
    TAbstractRepos& R;
    uint16_t Idf[5] = {};
    int32_t Kind = 0; // 1 to 5 after a command line; 0 before the first
    uint8_t Width = 0;
    bool Open = false;
};

void TDmt2Walk::Line(std::string_view text) {
    const std::string line = TrimA(text);
    if (line.empty())
        return;
    if (line[0] == '.') {
        EndLine();
        const char c = line.size() > 1 ? char(std::toupper(uint8_t(line[1]))) : 0;
        Kind = c == 'L' ? 2 : c == 'R' ? 3 : c == 'O' ? 4 : c == 'U' ? 5 : 1;
        return;
    }
    TXyzObj0* list = R.XSezObj.get();
    if (Kind == 0 || !list)
        return; // no kind yet, or no list to take the points from
    TCisloBoduK cb;
    const int32_t parsed = L.ParseCisloB(cb, line);
    if (parsed == 4 && R.DelkaCB() == 12 && cb.c3.ku * 10 <= 0xFFFF)
        cb.c3.ku = uint16_t(cb.c3.ku * 10);
    else if (parsed != 0)
        return;
    if (!list->GetBodK(cb))
        return;
    const TDSezRec_2& b = list->XYZData()->ActBod->FBod();
    TLyxVert_2& v = L.V;
    v.PL.XYL = R.TrObj->DP_LP(b.XY);
    v.PL.Z = R.TrObj->ToLong(b.Z);
    v.cbN = cb;
    L.SetVertKK(L.TpDef);
    v.batr = 0;
    const bool first = !Open;
    if (first) {
        Width = L.NewFeatureLine(Idf[Kind - 1], -1, false);
        Open = true;
    }
    L.V.PL.Pid = list->XYZData()->ActBod->FDIndex;
    L.AddLineVertex(first, Width);
}

} // namespace

void TWorkDataLoad::LoadDmt2(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    defdh = DefaultDispHdr;
    defdh.PenC = 8;
    TxMerKoef = 1;
    ClearVert();
    IndexSezPoints();
    const std::unique_ptr<TxFile> f = TxFile::openR(jmi);
    TDmt2Walk walk(*this);
    for (std::string line; NextTextLine(*f, line);)
        walk.Line(line);
    walk.EndLine();
}

} // namespace tarvo
