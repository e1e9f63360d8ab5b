// The Lyx text export of the work drawing: the whole drawing, or the selected parts of a geometric plan,
// as the line records of the older exchange format ("&V" header, "&R" range, "&D" date, "&G" plan, layer
// blocks "&U" with line "&L", symbol and text "&T" records, "&K" end), coordinates relative to the
// rounded centre of the range.
#include "workdrawing/DWorkGds.h"

#include "foundation/DAGeom.h"            // LokalniNaGlobalni
#include "foundation/DStream.h"           // TEMemoryStream
#include "foundation/DStream_TxFile.h"    // WriteTextFile
#include "foundation/DSysUtil_DateTime.h" // LocalNow
#include "foundation/DSysUtil_Numbers.h"  // NormAngle
#include "foundation/DSysUtil_Text.h"     // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Hrana.h"   // TCestaRec
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace tarvo {

namespace {

using platform::Format;

constexpr double ToGon = 200.0 / std::numbers::pi;
// Flags of the path records that the chain writer reads: written, and the ends where the line goes on.
constexpr uint32_t ChainWritten = 0x0002;
constexpr uint32_t ChainEnds = 0x30000;
constexpr uint32_t ChainAtFirst = 0x10000;
constexpr uint32_t ChainAtLast = 0x20000;

// The alignment number of a centring code.
int32_t AlignNo(uint8_t fc) {
    switch (fc) {
    case 16:
        return 2;
    case 32:
        return 3;
    case 128:
        return 4;
    case 144:
        return 5;
    case 160:
        return 6;
    case 64:
        return 7;
    case 80:
        return 8;
    case 96:
        return 9;
    default:
        return 1;
    }
}

std::string GeoName(uint8_t geo, bool start) {
    switch (geo & 0x8F) {
    case 0:
        return "P";
    case 1:
        return start ? "P" : "L";
    case 2:
    case 3:
        return "R";
    case 4:
        return "K";
    case 5:
        return "C";
    case 0x81:
        return "NL";
    case 0x82:
        return "NR";
    case 0x84:
        return "NK";
    case 0x85:
        return "NC";
    default:
        return "P ";
    }
}

// The line code with the class of the vertex's line style; codes of 1000 and more stand as they are.
int32_t LineCode(int32_t code, uint8_t penS) {
    if (code >= 1000)
        return code;
    int32_t s = 0;
    switch (penS) {
    case 2:
        s = 10;
        break;
    case 5:
        s = 50;
        break;
    case 10:
        s = 20;
        break;
    case 12:
        s = 30;
        break;
    case 13:
        s = 40;
        break;
    default:
        break;
    }
    return code * 100 + s;
}

// Empty for no rotation, else the rotation in gon rounded to 0.02.
std::string RotField(double rad) {
    if (rad == 0)
        return {};
    return Format(" U=%0.4f", {std::trunc(rad * ToGon * 50 + 0.25) * 0.02});
}

// A centre coordinate to whole hundreds: Int((c + 50) / 100) × 100, the fraction dropped toward zero.
double RoundCentre(double c) {
    return std::trunc((c + 50) / 100) * 100 + 0.0; // no negative zero
}

std::string Recode852(std::string_view utf8) {
    return RecodeHighChars(Tab1250852, Utf8ToAnsi(utf8));
}

// One run of the export: the records in the order of the layers, with the writer's state.
class TLyxExport {
public:
    TLyxExport(TGdsPoly& g, TxFile& f, int32_t zpmz, bool zrusVse)
        : G(g), R(*g.Repos()), F(f), Zpmz(zpmz), ZrusVse(zrusVse), B(R.DelkaCB() - 8) {
        TextF = R.DrawScale() > 0 ? R.DrawScale() * 0.001 : R.MapScale() * 0.001;
    }

    void Header(const std::string& name, const TDRect& range);
    void Layer(int32_t lvl);
    // Lines deferred to a layer-9 block that never came.
    void DeferredTo9();

private:
    void Write(const std::string& ansi) { F.WritelnA(ansi); }
    // A line record to the file, or to the deferred list.
    void Out(const std::string& ansi) {
        if (Defer)
            Deferred.push_back(ansi);
        else
            Write(ansi);
    }
    TDPoint Rel(const TDPoint& p) const {
        const TDPoint o = G.OutTr(p);
        return {o.X - Cen.X, o.Y - Cen.Y};
    }
    void LayerHeader(TElemObj& el);
    void Element(TElemObj& el, uint8_t typ);
    void Lines(TElemObj& el);
    void LineRecord(const TLyxDVert_2N& v, bool start);
    void Symbol(TElemObj& el);
    void Text(TElemObj& el);
    void PointLabel(TElemObj& el);
    void ParcelLabel(TElemObj& el);
    void Chains();
    void ChainRecord(TCestaRec& c, bool reversed, platform::TStream& paths);
    void FollowChain(int32_t link, platform::TStream& paths);

    TGdsPoly& G;
    TAbstractRepos& R;
    TxFile& F;
    const int32_t Zpmz;
    const bool ZrusVse;
    const int32_t B; // digits of the territory part of a point number
    double TextF = 1;
    TDPoint Cen;
    int32_t L = 0;
    bool UHdr = false; // the layer's header is still to be written
    int32_t Code = 0;
    uint16_t LyxFea = 0;
    bool Mark = false, Defer = false;
    bool ChainStart = false; // the next chain vertex starts a record "&L"
    GseTklc Prev;
    int32_t PrevCode = 0;
    std::vector<std::string> Deferred;
    TDefTopoRec Chain; // the boundary chains of layer 1
};

void TLyxExport::Header(const std::string& name, const TDRect& range) {
    const TDPoint a = G.OutTr({range.X1, range.Y1}), b = G.OutTr({range.X2, range.Y2});
    Cen = {RoundCentre((a.X + b.X) / 2), RoundCentre((a.Y + b.Y) / 2)};
    const TReposHdrM1& h = R.Hdr0;
    std::string v = Format("&V %s %5.0f %6.0f %d",
                           {Utf8ToAnsi(name), Cen.Y, Cen.X, h.hdrM.VykPres ? int32_t(h.hdrM.VykPres) : 3});
    if (const std::string ku = std::to_string(h.KATUZE_KOD); h.KATUZE_KOD != 0 && ku.size() == 6)
        v += " " + ku;
    Write(v);
    Write(Format("&R %9.2f %10.2f %9.2f %10.2f %d R", {a.Y, a.X, b.Y, b.X, h.hdrM.MerVyk}));
    const std::tm t = LocalNow();
    Write(Format("&D D=%-2.2d%-2.2d%-4.4d P=%d V=1.3 C=%d",
                 {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, h.hdrM.TypParCis ? int32_t(h.hdrM.TypParCis) : 1,
                  R.DelkaCB()}));
    if (Zpmz != 0)
        Write(Format("&G G=%-4.4d", {Zpmz}));
}

void TLyxExport::Layer(int32_t lvl) {
    L = lvl;
    UHdr = true;
    TLvl_Set lvls;
    lvls.set(size_t(lvl));
    TRepStatRec& c = R.wSt;
    R.StartObjInKat(NoLimits(), true, c, lvls);
    while (R.NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if (Zpmz != 0 && !el.ElSelected())
            continue;
        const uint16_t idf = el.IdfEl();
        if (idf == 0)
            continue;
        R.SetaIDF(idf);
        LyxFea = R.aFeat().LyxFea;
        if (R.aIDF() == 0 || (LyxFea == 0 && L != 17))
            continue;
        Mark = L == 17;
        Code = LyxFea;
        if (UHdr)
            LayerHeader(el);
        Defer = false;
        Element(el, TypeCode(el.TypEl()));
    }
    if (R.mObjIndX && R.mObjIndX->Count() > 0 && (Chain.StatF & 0x20))
        Chains();
}

void TLyxExport::LayerHeader(TElemObj&) {
    UHdr = false;
    Write(Format("&U %d", {L == 17 ? 4 : L}));
    if (L == 17)
        Code = 218;
    if (L == 9) {
        for (const std::string& d : Deferred)
            Write(d);
        Deferred.clear();
    }
}

void TLyxExport::DeferredTo9() {
    if (Deferred.empty())
        return;
    Write("&U 9");
    for (const std::string& d : Deferred)
        Write(d);
    Deferred.clear();
}

void TLyxExport::Element(TElemObj& el, uint8_t typ) {
    switch (typ) {
    case 17:
        Text(el);
        break;
    case 113:
    case 120:
        if (el.Symb() != 0)
            Symbol(el);
        break;
    case 115:
    case 121:
        Lines(el);
        break;
    case 116:
    case 122:
        ParcelLabel(el);
        break;
    case 125:
        if (L == 8)
            PointLabel(el);
        break;
    default:
        break;
    }
}

void TLyxExport::Lines(TElemObj& el) {
    const std::string name = R.aFeat().Name.Str();
    if (L == 1 && el.JsouBodyDilu() && name.find("Nh") != std::string::npos) {
        if (!(Chain.StatF & 0x20))
            R.StartMObjInd(Chain);
        R.mObjIndX->AppendRecord(&el.ElInd);
        R.mObjIndX->Post();
        return;
    }
    if (name.find("Sh") != std::string::npos)
        Mark = true;
    else if (name.find("Zj") != std::string::npos) {
        const bool xp = name.find("Xp") != std::string::npos, xk = name.find("Xk") != std::string::npos;
        if (xp && xk)
            Mark = true;
        else if (xk)
            Defer = true;
    } else if (name.find("Xk") != std::string::npos)
        Mark = true;
    struct TDeferOff {
        bool& d;
        ~TDeferOff() { d = false; }
    } off{Defer};
    TLyxDVert_2N v;
    for (int32_t i = 0; i < el.nVertex(); ++i)
        if (el.GetDVertN(v, i) >= 0)
            LineRecord(v, i == 0);
}

void TLyxExport::LineRecord(const TLyxDVert_2N& v, bool start) {
    const TDPoint p = Rel(v.XYD);
    const GseTklc cb = R.ToCisloK(v.cbN).c3;
    const std::string bf = !start && cb.ku == Prev.ku && cb.na == Prev.na
                               ? std::string()
                               : Format(" B=%-*.*d%-4.4d", {B, B, cb.ku, cb.na});
    const int32_t k = LineCode(Code, uint8_t(v.Atr.stc & 0xFF));
    const std::string kf = !start && k == PrevCode ? std::string() : Format(" K=%d", {k});
    std::string line =
        Format("%s %s %0.2f %0.2f%s%s%s%s%s%s", {start ? "&L" : "  ", GeoName(v.Atr.geo, start), p.Y, p.X, bf,
                                                 Format(" C=%-4.4d", {cb.bo}), kf, "", "", ""});
    if (start && (Mark || ZrusVse))
        line += " X=D";
    Prev = cb;
    PrevCode = k;
    Out(line);
}

void TLyxExport::Symbol(TElemObj& el) {
    const TDPoint p = Rel(el.XYD());
    std::string cb;
    if (el.SymbPID() != 0) {
        const GseTklc c = R.ToCisloK(el.SymbCBN()).c3;
        cb = Format(" B=%-*.*d%-4.4d C=%-4.4d", {B, B, c.ku, c.na, c.bo});
    }
    const std::string size = el.Height() == 1 ? std::string() : Format(" M=%0.2f", {el.Height()});
    std::string line =
        Format("&L P %0.2f %0.2f%s S=%d%s%s", {p.Y, p.X, cb, int32_t(el.Symb()), RotField(el.Rotat()), size});
    if (ZrusVse)
        line += " X=D";
    Write(line);
}

void TLyxExport::Text(TElemObj& el) {
    const TDPoint p = Rel(el.XYD());
    const double h = el.Height() == 0 ? 0.1 : el.Height();
    std::string line = Format("&T %0.2f %0.2f '%s' D=%d F=%d H=%1.1f K=%d%s",
                              {p.Y, p.X, Recode852(el.ElTxt()), AlignNo(el.ElTxCentr()),
                               int32_t(R.aFeat().MskT.w1()), h, int32_t(LyxFea), RotField(el.Rotat())});
    if (ZrusVse)
        line += " X=D";
    Write(line);
}

void TLyxExport::PointLabel(TElemObj& el) {
    const TDPoint p = Rel(el.XYD());
    std::string pred, text;
    el.GetPcbTxt(pred, text);
    const double h = el.Height() == 0 ? 0.1 : el.Height();
    std::string line = Format("&T %0.2f %0.2f '%s' D=%d F=%d H=%1.1f K=%d%s",
                              {p.Y, p.X, Utf8ToAnsi(text), AlignNo(el.ElTxCentr()),
                               int32_t(R.aFeat().MskT.w1()), h, int32_t(LyxFea), RotField(el.Rotat())});
    if (ZrusVse)
        line += " X=D";
    Write(line);
}

void TLyxExport::ParcelLabel(TElemObj& el) {
    // The layout of the label's own buffer, which the walk never writes back.
    el.SetPC_CFlag(16);
    TWorkCentrRecM m;
    el.CentrToMem(m, 0, 0, TextF);
    el.ElStat = 0;
    int32_t d = AlignNo(m.txxm.fc);
    const int32_t flags = m.ccV.Cflag4;
    double smer = 0, del = 0, k = 0;
    bool displaced = false;
    if (flags & cf_Sipka) {
        double dist = 0;
        AzimDistDP(m.ppCen, m.ppTxt, smer, dist);
        del = dist * el.CentrSipkaPodil();
        k = del / TextF;
        displaced = k >= 1.7;
    }
    const std::string rot = RotField(m.rota);
    const double hl = el.Height() == 0 ? 0.2 : el.Height();
    double h = hl;
    TDPoint at = m.ppTxt;
    if (displaced) {
        at = el.XYD();
        h = 0.2;
        d = 1;
    }
    const TDPoint p = Rel(at);
    std::string line = Format(
        "&T %0.2f %0.2f '%s' D=%d F=%d H=%1.1f K=%-4.4d%s",
        {p.Y, p.X, Utf8ToAnsi(TrimA(m.txhm)), d, int32_t(R.aFeat().MskT.w1()), h, int32_t(LyxFea), rot});
    if ((flags & 0x80) || ZrusVse)
        line += " X=D";
    Write(line);
    if (!displaced || ZrusVse)
        return;
    // The leader: an arrow from the parcel's point towards its number, in a block of layer 7.
    UHdr = true;
    Write("&U 7");
    TDPoint arrow = el.XYD();
    double size = 1;
    if (k > 3) {
        arrow = LokalniNaGlobalni(m.ppCen, m.ppTxt, {del - 3 * TextF, 0});
        const TDPoint o = Rel(el.XYD()), a = Rel(arrow);
        Write(Format("&L P %0.2f %0.2f K=1028", {o.Y, o.X}));
        Write(Format("   L %0.2f %0.2f", {a.Y, a.X}));
    } else if (k != 3) {
        size = k / 3;
    }
    const TDPoint a = Rel(arrow);
    Write(Format("&L P %0.2f %0.2f M=%0.2f S=1029 U=%0.4f",
                 {a.Y, a.X, size, NormAngle(std::numbers::pi - smer) * ToGon}));
    const TDPoint t = Rel(m.ppTxt);
    Write(Format("&T %0.2f %0.2f '%s' D=%d F=%d H=%1.1f K=%d%s",
                 {t.Y, t.X, Recode852(m.txhm), 8, 1, hl, 1018, rot}));
}

// The collected boundary lines joined through their neighbours in the store's path graph: a chain starts
// at a line that goes on at one end only and follows the links to where it stops.
void TLyxExport::Chains() {
    Chain.StatF |= sfDefined;
    Chain.Ityp = 1;
    TEMemoryStream unused("", fmCreate), nodes("", fmCreate), paths("", fmCreate);
    int32_t nc = 0, n2 = 0, nUzlu = 0;
    bool zpres = false;
    uint32_t ms = 0;
    R.Cesty(&Chain, nc, zpres, &unused, nodes, paths, false, false, ms, n2, nUzlu);
    Chain = {};
    R.mObjIndX->Clear();
    Defer = false;
    Mark = false;
    TCestaRec c;
    auto each = [&](const std::function<void(TCestaRec&)>& start) {
        for (int32_t id = 1; id <= nc; ++id)
            if (ReadCesta(paths, id, c) && !(c.StatH & ChainWritten))
                start(c);
    };
    each([&](TCestaRec& r) {
        const uint32_t ends = r.StatH & ChainEnds;
        if (ends == ChainAtFirst) {
            ChainStart = true;
            ChainRecord(r, true, paths);
            FollowChain(r.StartPrev, paths);
        } else if (ends == ChainAtLast) {
            ChainStart = true;
            ChainRecord(r, false, paths);
            FollowChain(r.EndPrev, paths);
        }
    });
    // A line that goes on at neither end is a chain of its own, and what is left is closed rings, each
    // written from its first record forward until it returns.
    each([&](TCestaRec& r) {
        if ((r.StatH & ChainEnds) != 0)
            return;
        ChainStart = true;
        ChainRecord(r, false, paths);
    });
    each([&](TCestaRec& r) {
        ChainStart = true;
        ChainRecord(r, false, paths);
        FollowChain(r.EndPrev, paths);
    });
}

void TLyxExport::FollowChain(int32_t link, platform::TStream& paths) {
    TCestaRec c;
    while (link != 0 && ReadCesta(paths, std::abs(link), c) && !(c.StatH & ChainWritten)) {
        const uint32_t ends = c.StatH & ChainEnds;
        const bool reversed = link < 0;
        if (ends == ChainAtFirst || ends == ChainAtLast) {
            ChainRecord(c, reversed, paths);
            return;
        }
        if (ends != ChainEnds)
            return;
        ChainRecord(c, reversed, paths);
        link = reversed ? c.StartPrev : c.EndPrev;
    }
}

void TLyxExport::ChainRecord(TCestaRec& c, bool reversed, platform::TStream& paths) {
    c.StatH |= ChainWritten;
    WriteCesta(paths, c);
    TElemObj& el = *R.St.ActObj;
    el.Post();
    if (!R.ReadElInd(c.ElInd, el))
        return;
    const int32_t n = el.nVertex();
    TLyxDVert_2N v;
    for (int32_t k = 0; k < n; ++k) {
        if (el.GetDVertN(v, reversed ? n - 1 - k : k) < 0 || (v.Atr.geo & 0x40))
            continue;
        LineRecord(v, ChainStart);
        ChainStart = false;
    }
}

// The name of the file without folder, up to its first dot, trimmed and cut to eight characters.
std::string LyxName(const std::string& jm) {
    std::string n = platform::ExtractFileName(jm);
    n = TrimA(n.substr(0, n.find('.')));
    return platform::Utf8Left(n, 8);
}

} // namespace

void TGdsPoly::ExportToLyx(const std::string& jm, int32_t zpmz, bool ZrusVse) {
    TAbstractRepos& r = *FObj;
    if (r.RepXY_2() == ss_qy15)
        throw platform::Exception(" 15 mistne cislo neni podporovano!");
    TDRect range = r.Limits();
    if (zpmz != 0) {
        if (r.SelObjCount() == 0) {
            WorkGdsPorts().Dialogs->ShowMessage("Musíte vybrat součásti GP");
            return;
        }
        range = r.ComputeSelLimits();
    }
    // A failing layer still leaves a file that ends with "&K"; the failure is raised afterwards.
    std::exception_ptr failed;
    WriteTextFile(jm, [&](TxFile& f) {
        TLyxExport x(*this, f, zpmz, ZrusVse);
        x.Header(LyxName(jm), range);
        try {
            for (int32_t lvl : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17})
                x.Layer(lvl);
            x.DeferredTo9();
        } catch (...) {
            failed = std::current_exception();
        }
        f.WritelnA("&K");
    });
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace tarvo
