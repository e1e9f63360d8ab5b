// Changes of the element under edit by the line tools: lines, areas, fills, fences, shapes, parallels
// and circles (LineParamChange) with the refusal of identical points and the split of a circle, hatches
// (SrafParamChange), and the state of line input that the broker offers (NewPolyStat). The frame that
// every change operation shares lives here too.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "foundation/DAGeom.h"     // StredKr3B, PolarniBod
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {
namespace linechange {

constexpr uint32_t FixSmerExplicit = 0x800; // the reference direction was set explicitly
constexpr double NaKruznici = 0.005;        // how far a point may lie off the circle it splits
constexpr uint16_t KodVrcholu = 10000;      // 10000 + i sets vertex i

uint8_t SGeo(uint8_t geo, uint8_t code) {
    return uint8_t((geo & 0xF0) | (code & 0x0F));
}

TCisloBoduK BezCisla() {
    TCisloBoduK k;
    k.Kat = -1;
    return k;
}

void Zprava(const std::string& text) {
    WorkGdsPorts().Dialogs->ShowMessagePos(text, -1, -1);
}

// "Uzavřít objekt": 2 close the object, 1 refuse the point.
int32_t Uzavrit() {
    return WorkGdsPorts().Dialogs->YesNo("Dotaz", "Uzavřít objekt") ? 2 : 1;
}

bool NaBode(const TElemObj& el, int32_t i, const TDPoint& P) {
    const TDPoint v = el.GetXY(i);
    return v.X == P.X && v.Y == P.Y;
}

// The first vertex of el on P; -1 without one.
int32_t PrvniNaBode(const TElemObj& el, const TDPoint& P) {
    for (int32_t i = 0; i < el.nVertex(); ++i)
        if (NaBode(el, i, P))
            return i;
    return -1;
}

bool StejnaVyska(double a, double b) {
    return std::round(a * 100) == std::round(b * 100);
}

// The picked point tested against the line under input with k the vertex being set: 0 no identical
// point, 1 refused (the user was told), 2 the user closes the object. The parts before and after the
// part under edit decide first; then every vertex of the element counts, or only the one before the
// moving end when onlyLastButOne.
int32_t TotoznyBod(const TAbstractRepos& r, const TSelObjVert_2& sv, int32_t k, bool onlyLastButOne) {
    const TDPoint P = sv.XY;
    if (r.PrecObj) {
        if (const int32_t i = PrvniNaBode(*r.PrecObj, P); i >= 0) {
            if (!r.SuccObj && i == 0)
                return Uzavrit();
            Zprava(platform::Format("Totožný bod (P:%d)", {i + 1}));
            return 1;
        }
    }
    if (r.SuccObj) {
        if (const int32_t i = PrvniNaBode(*r.SuccObj, P); i >= 0) {
            if (!r.PrecObj && i == r.SuccObj->nVertex() - 1)
                return Uzavrit();
            Zprava(platform::Format("Totožný bod (S:%d)", {i + 1}));
            return 1;
        }
    }
    const TElemObj& ed = *r.EdObj;
    const int32_t n = ed.nVertex();
    int32_t result = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i == k || !NaBode(ed, i, P) || !StejnaVyska(r.TrObj->ToDouble(ed.GetVeZL(i)), sv.Z))
            continue;
        if (!r.PrecObj && !r.SuccObj && i == 0 && n > 3) {
            result = Uzavrit();
            continue;
        }
        if (onlyLastButOne && i != n - 2)
            continue;
        Zprava(platform::Format("Totožný bod (E:%d)", {i + 1}));
        result = 1;
    }
    return result;
}

// The vertex that the identical-point test of a code protects; -1 for codes without the test.
int32_t TestovanyVrchol(uint16_t code, int32_t n) {
    if (code == 2)
        return n - 1;
    if (code == 7 || code >= KodVrcholu)
        return n - 2;
    if (code == 10)
        return 0;
    if (code == 11)
        return 1;
    return -1;
}

// The number of a picked point in the vertex: converted when the coordinate list is of the point's
// kind (or a 15-digit list takes a 12-digit number), else kept; none without a list.
TCisloBoduK CisloZBodu(const TAbstractRepos& r, const TSelObjVert_2& sv, const TCisloBoduK& old) {
    if (!r.XSezObj)
        return BezCisla();
    const TSezTyp list = r.XSezObj->SezTyp();
    if (list == sv.xxxxx)
        return r.ToCisloK(sv.exN.cbN);
    if (list == ss_qy15 && sv.xxxxx == ss_qyd2)
        return r.ToCisloK(CisloBoduKNaM(sv.exN.cbN.c12()));
    return old;
}

// The picked point into the record of a vertex (its line attribute stays).
void BodDoVrcholu(const TAbstractRepos& r, const TSelObjVert_2& sv, TLyxVert_2& v) {
    const TLineAtr atr = v.PL.Atr;
    const TCisloBoduK cb = CisloZBodu(r, sv, v.cbN);
    r.SelOVeToVert(sv, v, *r.TrObj);
    v.PL.Atr = atr;
    v.cbN = cb;
}

// The three-point arc a, b, c as the whole line: geometry 0 at its start, 2 at the others.
void Oblouk(TElemObj& el, TLyxVert_2 a, TLyxVert_2 b, TLyxVert_2 c) {
    el.SetnVertex(0);
    a.PL.Atr.geo = SGeo(a.PL.Atr.geo, 0);
    b.PL.Atr.geo = SGeo(b.PL.Atr.geo, 2);
    c.PL.Atr.geo = SGeo(c.PL.Atr.geo, 2);
    for (const TLyxVert_2* v : {&a, &b, &c})
        el.AddVertN(*v);
}

// Which arc of the circle through v0, v1, v2 holds the bearing a from the centre C: 0 between v0 and v1,
// 1 between v1 and v2, 2 between v2 and v0. R is the signed radius (positive counter-clockwise).
int32_t UsekKruhu(const TDPoint& C, double R, const TDPoint (&v)[3], double a) {
    const double b = AzimuthDP(C, v[0]), c = AzimuthDP(C, v[1]), d = AzimuthDP(C, v[2]);
    const double s = R > 0 ? 1 : -1; // the differences follow the circle's sense
    const double f = NormAngle(s * (a - b));
    if (NormAngle(s * (c - b)) >= f)
        return 0;
    if (NormAngle(s * (d - b)) >= f)
        return 1;
    return 2;
}

// Splits the circle under edit at the picked point (code 27 through three points, 28 by its centre):
// the element becomes the arc from the point on and a new SuccObj the arc that ends in it. 2 when split,
// 0 refused.
int32_t RozdelKruh(TAbstractRepos& r, TElemObj& ed, uint16_t code, const TSelObjVert_2& sv) {
    const TDataTransfObj& tr = *r.TrObj;
    const bool stred = code == 28;
    if (ed.nVertex() < (stred ? 1 : 3))
        return 0;
    TDPoint C;
    double R = 0;
    if (stred) {
        C = ed.GetXY(0);
        R = ed.RadiusK();
    } else {
        int32_t status = 0;
        try {
            StredKr3B(ed.GetXY(0), ed.GetXY(1), ed.GetXY(2), status, R, C);
        } catch (const EStredKr3B&) {
            return 0; // collinear: no circle
        }
    }
    const TDPoint P = sv.XY;
    if (!(std::fabs(DistDP(C, P) - std::fabs(R)) <= NaKruznici)) {
        platform::Beep();
        Zprava("Bod neleží na kružnici");
        return 0;
    }
    TLyxVert_2 V[3];
    int32_t j = 2; // P lies between V[j] and V[j + 1]
    if (stred) {
        TLyxVert_2 v0;
        ed.GetVertN(v0, 0);
        const TDPoint Cp = ed.GetXYpol(0);
        const bool polohy = !IsUndefDPoint(Cp);
        const double b = AzimuthDP(C, P), bp = polohy ? AzimuthDP(Cp, P) : 0;
        for (int32_t i = 0; i < 3; ++i) {
            const double o = (i + 1) * std::numbers::pi / 2;
            TLyxVert_2& v = V[i];
            v.PL.XYL = tr.DP_LP(PolarniBod(C, {std::fabs(R), NormAngle(b + o)}));
            v.PL.Atr = v0.PL.Atr;
            v.cbN = BezCisla();
            v.batr = 4;
            v.KK = sv.exN.KK;
            v.XYLpol = polohy ? tr.DP_LP(PolarniBod(Cp, {std::fabs(R), NormAngle(bp + o)})) : UndefLPoint;
            v.StatV = polohy ? 0x8000 : 0;
        }
    } else {
        TDPoint pts[3];
        for (int32_t i = 0; i < 3; ++i) {
            ed.GetVertN(V[i], i);
            pts[i] = ed.GetXY(i);
        }
        j = UsekKruhu(C, R, pts, AzimuthDP(C, P));
    }
    TLyxVert_2 p;
    r.SelOVeToVert(sv, p, tr);
    p.PL.Atr = V[0].PL.Atr;
    std::unique_ptr<TElemObj> succ = ed.CreateToNew();
    Oblouk(ed, p, V[(j + 1) % 3], V[(j + 2) % 3]);
    Oblouk(*succ, V[(j + 2) % 3], V[j], p);
    r.SuccObj = std::move(succ);
    return 2;
}

// The active feature changed during input: the last segments take its geometry and line type and the
// element its display head.
void ZmenaPrvku(const TActFeature& af, TElemObj& ed) {
    const int32_t n = ed.nVertex();
    if (n >= 2) {
        const TLineAtr A = ed.GetLineAtr(n - 1);
        int32_t oblouky = 0;
        if (af.LGeo() != A.geo && (A.geo & 0x0F) == 2)
            for (int32_t i = n - 1; i > 0 && (ed.GetGeom(i) & 0x0F) == 2; --i)
                ++oblouky;
        TLineAtr B = ed.GetLineAtr(n - 2);
        if (oblouky > 0 && oblouky % 2 == 0) // a whole arc has been entered
            B.geo = af.LGeo();
        B.stc = af.LAtr().stc;
        if (n == 2)
            B.geo = SGeo(B.geo, 0);
        ed.SetLineAtr(n - 2, B);
        B.geo = af.LGeo();
        ed.SetLineAtr(n - 1, B);
    }
    ed.dh() = af.Dhdr();
    ed.ElStat |= esHead;
}

void SetEFlag(TElemObj& ed, uint16_t bit, bool on) {
    ed.eh().EFlag = uint16_t(on ? ed.eh().EFlag | bit : ed.eh().EFlag & ~bit);
    ed.ElStat |= esHead;
}

uint8_t Bit80(uint8_t geo, bool on) {
    return uint8_t(on ? geo | 0x80 : geo & ~0x80);
}

} // namespace linechange
} // namespace

void TGdsPoly::ZmenEdObj(uint16_t mode, const std::function<void(TElemObj&)>& change) {
    TElemObj& ed = *FObj->EdObj;
    struct TKurzory {
        TGDBroker* b;
        bool shown;
        ~TKurzory() {
            if (shown)
                b->ReCreatePomCur();
        }
    } kurzory{BRO(), BRO() && BRO()->HidePomCur()};
    DrawEdElem(&ed, mode);
    change(ed);
    DrawEdElem(&ed, mode);
}

int32_t TGdsPoly::LineParamChange(uint16_t code, const TParamValue& value) {
    using namespace linechange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return -1;
    const TSelObjVert_2* sv = value.As<TSelObjVert_2>();
    const int32_t* num = value.As<int32_t>();
    const TDPoint* pt = value.As<TDPoint>();
    int32_t result = 0;
    if (const int32_t k = TestovanyVrchol(code, r->EdObj->nVertex()); sv && (k >= 0 || code >= KodVrcholu)) {
        const bool onlyLastButOne = NeTestTotBod || MainPomPort().Digitalizace();
        result = TotoznyBod(*r, *sv, k, onlyLastButOne);
        if (result == 1)
            return 1;
    }
    // Vertex k from the point; with append or insertAt the working vertex built from it follows.
    auto zBodu = [&](TElemObj& ed, int32_t k, const TSelObjVert_2& bod, bool append, int32_t insertAt = -1) {
        TLyxVert_2 v;
        const bool exists = ed.GetVertN(v, k) >= 0;
        BodDoVrcholu(*r, bod, v);
        if (exists)
            ed.PutVertN(v, k);
        if (!append && insertAt < 0)
            return;
        wVert.PL.XYL = v.PL.XYL;
        wVert.PL.Z = v.PL.Z;
        wVert.XYLpol = v.XYLpol;
        wVert.Zpol = v.Zpol;
        wVert.StatV = v.StatV;
        if (r->ActFeat) {
            wVert.PL.Atr.geo = SGeo(wVert.PL.Atr.geo, r->ActFeat->LGeo());
            wVert.PL.Atr.stc = r->ActFeat->LAtr().stc;
        }
        if (append)
            ed.AddVertN(wVert);
        else
            ed.InsVertN(wVert, insertAt);
    };
    auto posun = [&](TElemObj& ed, int32_t i) {
        if (pt)
            ed.SetXY(i, *pt);
    };
    ZmenEdObj(3, [&](TElemObj& ed) {
        const int32_t n = ed.nVertex();
        switch (code) {
        case 1:
            if (r->ActFeat)
                ZmenaPrvku(*r->ActFeat, ed);
            break;
        case 2:
            if (!sv)
                break;
            MainPomPort().SetFixAutoSmer(false);
            zBodu(ed, n - 1, *sv, true);
            if (r->ActFeat && (r->ActFeat->LGeo() & 0x0F) == 3 && ed.nVertex() == 4) {
                TLyxVert_2 v0;
                ed.GetVertN(v0, 0);
                v0.PL.Atr.geo = SGeo(v0.PL.Atr.geo, 3);
                ed.PutVertN(v0, 3);
                ed.AddVertN(v0);
                result = 2;
            }
            break;
        case 3: case 25:
            posun(ed, n - 1);
            break;
        case 4:
            posun(ed, n - 2);
            break;
        case 5:
            // An index outside the element would write past the vertex table.
            if (num && *num >= 0 && *num < n) {
                const TLineAtr a = ed.GetLineAtr(*num);
                ed.DelVert(*num);
                if (ed.nVertex() > 0 && *num > 0)
                    ed.SetLineAtr(*num - 1, a);
            }
            break;
        case 6:
            if (n > 0) {
                TLyxVert_2 v0, mov;
                ed.GetVertN(v0, 0);
                ed.GetVertN(mov, n - 1);
                v0.PL.Atr.geo = SGeo(v0.PL.Atr.geo, mov.PL.Atr.geo);
                ed.PutVertN(v0, n - 1);
                ed.AddVertN(v0);
            }
            break;
        case 7:
            if (sv && n >= 2)
                zBodu(ed, n - 2, *sv, false, n - 1);
            break;
        case 8: posun(ed, 0); break;
        case 9: posun(ed, 1); break;
        case 20: posun(ed, 2); break;
        case 10: case 11: case 22: case 24:
            if (const int32_t i = code == 10 ? 0 : code == 11 ? 1 : code == 22 ? 2 : 3; sv && i < n)
                zBodu(ed, i, *sv, false);
            break;
        case 12:
            if (num)
                SetEFlag(ed, 0x4000, *num != 0);
            break;
        case 13:
            if (num) {
                ed.dh().BruC = uint8_t(*num);
                ed.dh().BruS = uint16_t(*num / 256);
                ed.ElStat |= esHead;
            }
            break;
        case 14:
            if (num) {
                ed.dh().PenC = uint8_t(*num);
                ed.ElStat |= esHead;
            }
            break;
        case 15:
            if (num)
                wVert.PL.Atr.geo = Bit80(wVert.PL.Atr.geo, *num != 0);
            break;
        case 16:
            if (r->SuccObj && r->SuccObj->nVertex() > 0) {
                TPlVert v = r->SuccObj->GetPlVert(r->SuccObj->nVertex() - 1);
                v.Atr.geo = SGeo(v.Atr.geo, 0);
                ed.SetPlVert(0, v);
            }
            break;
        case 17:
            if (r->PrecObj && r->PrecObj->nVertex() > 0) {
                TPlVert v = r->PrecObj->GetPlVert(0);
                v.Atr.geo = SGeo(v.Atr.geo, 1);
                ed.SetPlVert(1, v);
            }
            break;
        case 18:
            if (const double* d = value.As<double>())
                ed.SetPlOdsaz(*d);
            break;
        case 19:
            if (num)
                ed.SetR_KruhL(*num);
            break;
        case 23:
            posun(ed, n - 4);
            break;
        case 26:
            if (num)
                for (int32_t i = 0; i < n; ++i)
                    ed.SetGeom(i, Bit80(ed.GetGeom(i), *num != 0));
            break;
        case 27: case 28:
            result = sv ? RozdelKruh(*r, ed, code, *sv) : 0;
            break;
        case 108: case 109: case 125:
            if (const TPrusPomRec* pr = value.As<TPrusPomRec>()) {
                const int32_t i = code == 108 ? 0 : code == 109 ? 1 : n - 1;
                if (pr->PrvniNaJinyBod == -1) {
                    ed.SetXY(i, pr->Bpr.Obr);
                    if (TypeCode(ed.TypEl()) == 115)
                        ed.SetXYpol(i, pr->Bpr.Pol);
                    if (code != 125)
                        ed.SetVeKKop(i, pr->KKpr);
                } else if (pr->PrvniNaJinyBod >= 0 && pr->PrvniNaJinyBod < int32_t(pr->e[1].Body.size()) &&
                           r->XSezObj && i >= 0 && i < n) {
                    zBodu(ed, i, r->XSezObj->GetObjVert(pr->e[1].Body[size_t(pr->PrvniNaJinyBod)].CbN),
                          false);
                }
            }
            break;
        default:
            if (code >= KodVrcholu && sv) {
                const int32_t i = code - KodVrcholu;
                if (i < n)
                    zBodu(ed, i, *sv, i == n - 1);
                else
                    result = 1; // no such vertex: nothing changes
            }
            break;
        }
        SendToEditForm(100, 0);
    });
    return result;
}

void TGdsPoly::SrafParamChange(uint16_t code, const TParamValue& value) {
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (code == 0) {
            if (r->ActFeat) {
                ed.dh() = r->ActFeat->Dhdr();
                ed.ElStat |= esHead;
            }
            return;
        }
        ed.SetDataMemL(int32_t(ElemHeadLen + sizeof(TSrafaRec)));
        TSrafaRec h;
        std::memcpy(&h, ed.ed(), sizeof h);
        const TDPoint* pt = value.As<TDPoint>();
        const int32_t* num = value.As<int32_t>();
        TLPoint* body[] = {&h.pa, &h.pb, &h.pa1, &h.pb1};
        if (code >= 1 && code <= 4 && pt)
            *body[code - 1] = r->TrObj->DP_LP(*pt);
        else if (code == 5 && num)
            h.mez = uint8_t(*num);
        else if (code == 6 && num)
            h.dil = uint8_t(*num);
        else if (const TSrafaRec* whole = value.As<TSrafaRec>(); code == 7 && whole)
            h = *whole;
        else
            return;
        std::memcpy(ed.ed(), &h, sizeof h);
        ed.ComputeDataLen();
        ed.ElStat |= esGeom;
    });
}

void TGdsPoly::NewPolyStat(int32_t, const TDPoint& point) {
    TElemObj* ed = FObj ? FObj->EdObj.get() : nullptr;
    TMainPomPort& pom = MainPomPort();
    TGDBroker* b = BRO();
    const int32_t n = ed ? ed->nVertex() : 0;
    if (n > 1)
        pom.ClearFixSmerFlags(linechange::FixSmerExplicit);
    if (b) {
        TKrStat s;
        if (ed) {
            s = {kr_LzeStorno};
            if (n >= 2)
                s.Include(kr_MaVrcholy);
            if (n >= 3)
                s.Include(kr_LzeZpet).Include(kr_Restart);
            if (n > 3)
                s.Include(kr_LzeUzavrit);
        }
        b->KrStat = s;
    }
    platform::TMessageBus& bus = platform::MessageBus();
    if (pom.MysVLupe && pom.LupaShowing()) {
        pom.SetLupaPoint(point);
        const TEventRec& e = b ? b->Events[0] : TEventRec{};
        bus.Post(pom.LupaReceiver(), GDM_MAGNIFIER, e.evx, int64_t{e.evy});
    } else if (ed) {
        bus.Post(bus.MainWindow(), GDM_VIEWCMD, 0, int64_t{-1});
    }
}

} // namespace tarvo
