#include "areas/QydBodyRes.h"

#include "areas/QydTestSez.h"             // tb* bits
#include "foundation/DPomUtil.h"          // TProgressRun
#include "foundation/DStream.h"           // styMemory
#include "foundation/DStream_TxFile.h"    // TxFile
#include "foundation/DSysUtil_DateTime.h" // FormatDateTime
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tarvo {

namespace {

constexpr uint8_t AtrZamenen = 0x80; // the attribute bit of a point that replaced a place

// The store's switch for points without number on for a scope.
class TSBezCisla {
public:
    explicit TSBezCisla(TAbstractRepos& r) : R(r), Old(r.FTakeBezCisla) { r.FTakeBezCisla = true; }
    ~TSBezCisla() { R.FTakeBezCisla = Old; }
    TSBezCisla(const TSBezCisla&) = delete;
    TSBezCisla& operator=(const TSBezCisla&) = delete;

private:
    TAbstractRepos& R;
    bool Old;
};

bool JeBodSeznamu(const TWorkSourRec2& w) {
    return w.TopN < 0;
}

// Equal number, image position, height and quality codes.
bool Totozne(const TWorkSourRec2& a, const TWorkSourRec2& b) {
    const TLPoint pa = a.XYL, pb = b.XYL;
    const TKK2Rec ka = a.exN.KK, kb = b.exN.KK;
    return a.exN.cbN == b.exN.cbN && pa == pb && a.Z == b.Z && ka == kb;
}

// Found points by distance, then list, then place in the list.
bool PredNalezeny(const TWorkSourRec2& a, const TWorkSourRec2& b) {
    const auto klic = [](const TWorkSourRec2& w) {
        return std::tuple<int32_t, int32_t, int32_t>{int32_t(w.IndP), int32_t(w.Pid), int32_t(w.OID)};
    };
    return klic(a) < klic(b);
}

// A list point as a work record of a list (TopN -1) in the drawing's stored units, under the number cb.
TWorkSourRec2 ZaznamBodu(const TDSezRec_2& p, const TCisloBoduKM& cb, const TDataTransfObj& tr) {
    TWorkSourRec2 w;
    w.TopN = -1;
    w.exN.cbN = cb;
    w.XYL = tr.DP_LP(p.XY);
    w.Z = tr.ToLong(p.Z);
    w.exN.KK = p.KK;
    w.exN.batr = p.atrN;
    const bool pol = JeDefBod(p.XYpol);
    w.XYpol = pol ? tr.DP_LP(p.XYpol) : UndefLPoint;
    w.Zpol = pol ? tr.ToLong(p.Zpol) : UndefCoordL;
    SetWsHigh(w, p.BStatS1);
    return w;
}

} // namespace

TQydBodyRes::TQydBodyRes(TGdsPoly& g, const std::vector<TXyzObj0*>& jine)
    : FGds(g), wsez(std::make_unique<TWorkSour>(g.Repos(), styMemory)) {
    SetJine(jine);
    if (FResXyzA[0])
        DesM = FResXyzA[0]->DesMist;
}

void TQydBodyRes::SetJine(const std::vector<TXyzObj0*>& jine) {
    TXyzObj0* vlastni = FGds.Repos()->XSezObj.get();
    FResXyzA.assign(1, vlastni);
    for (TXyzObj0* l : jine)
        if (l && l != vlastni && int32_t(FResXyzA.size()) < MaxResXyz)
            FResXyzA.push_back(l);
}

TQydBodyRes::~TQydBodyRes() {
    if (FPrnL) {
        try {
            FPrnL->Writeln("");
        } catch (const std::exception&) {
            // The protocol's end is not worth a failure of the window's end.
        }
    }
}

void TQydBodyRes::OtevriPrn() {
    if (FPrnL)
        return;
    const std::string jm = platform::ChangeFileExt(FGds.SourceName(), "") + "_RES.PRN";
    FPrnL = TxFile::openA(jm);
    Prn("Import bodu z RESu: " + FormatDateTime("dd.MM.yyyy hh:mm:ss", LocalNow()));
    for (size_t i = 0; i < FResXyzA.size(); ++i)
        if (FResXyzA[i])
            Prn(platform::Format("%d - %s", {int32_t(i), FResXyzA[i]->FileName()}));
    Prn("U bodů změněných RESem bude nastaveno Atr=8");
    Prn("");
}

void TQydBodyRes::Prn(const std::string& s) {
    if (FPrnL)
        FPrnL->Writeln(s);
}

// Every point of every list in the tree, at its image position in the drawing's stored units.
void TQydBodyRes::Index() {
    const TDataTransfObj& tr = *FGds.Repos()->TrObj;
    FBody.clear();
    std::vector<TBranch> entries;
    for (size_t s = 0; s < FResXyzA.size(); ++s) {
        TXyzData0* data = FResXyzA[s] ? FResXyzA[s]->XYZData() : nullptr;
        for (int32_t i = 1; data && i <= data->GetCount(); ++i) {
            TXyzActPoint& a = *data->ActBod;
            if (!data->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
                continue;
            const TLPoint p = tr.DP_LP(a.FBod().XY);
            FBody.push_back({int32_t(s), i});
            entries.push_back({{p.X, p.Y, p.X, p.Y}, int32_t(FBody.size())});
        }
    }
    tree.Init();
    tree.RTreeLoad(std::move(entries));
}

// The drawing's points, also those without number, then the points of its own list, sorted by position.
void TQydBodyRes::Vyber() {
    TAbstractRepos& r = *FGds.Repos();
    wsez->Clear();
    {
        const TSBezCisla bezCisla(r);
        const TProgressRun progress("Výběr bodů z kresby", r.Count());
        TRepStatRec& c = r.St;
        r.StartAll(c);
        while (r.NextObjektSeq(c)) {
            try {
                c.ActObj->ToWorkSour(int32_t(c.ActObj->ElInd), *wsez, false);
            } catch (const std::exception&) {
                // The next element follows.
            }
        }
    }
    const TDataTransfObj& tr = *r.TrObj;
    TXyzData0* data = FResXyzA[0] ? FResXyzA[0]->XYZData() : nullptr;
    for (int32_t i = 1; data && i <= data->GetCount(); ++i) {
        TXyzActPoint& a = *data->ActBod;
        if (!data->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
            continue;
        wsez->Wr = ZaznamBodu(a.FBod(), a.FBod().CbN, tr);
        wsez->Wr.OID = i;
        SetWsLow(wsez->Wr, tbCislo);
        wsez->AddWr(false);
    }
    wsez->Sort(&TWorkSour::CompXY);
}

// A found point as a record in the drawing's stored units, its number in the own list's form: Pid its list,
// OID its place in the list, TopN -1.
bool TQydBodyRes::Nalezeny(const TBodRes& b, TWorkSourRec2& w) const {
    if (b.Seznam >= int32_t(FResXyzA.size()) || !FResXyzA[size_t(b.Seznam)])
        return false;
    TXyzObj0& l = *FResXyzA[size_t(b.Seznam)];
    TXyzData0* data = l.XYZData();
    if (!data || !data->ReadBodA(*data->ActBod, b.Index))
        return false;
    const TDSezRec_2& p = data->ActBod->FBod();
    w = ZaznamBodu(p, FResXyzA[0] ? FResXyzA[0]->ToCislo(l.ToCisloK(p.CbN)) : p.CbN, *FGds.Repos()->TrObj);
    w.Pid = b.Seznam;
    w.OID = b.Index;
    return true;
}

bool TQydBodyRes::JeBodPole(const TWorkSourRec2& w) const {
    TXyzObj0* own = FResXyzA[0];
    return own && !own->JeBezCb(w.exN.cbN) && own->JeBodPole(w.exN.cbN);
}

void TQydBodyRes::Start(double polomer1, double polomer2, bool jeAuto) {
    nn0 = nn1 = nn2 = nn3 = 0;
    mErr.clear();
    OtevriPrn();
    Prn(jeAuto ? platform::Format("Vyhledat do %0.3fm, automaticky zaměnit do %0.3f", {polomer1, polomer2})
               : platform::Format("Vyhledat do %0.3fm, automaticky neměnit", {polomer1}));
    Index();
    Vyber();
    Hledej(polomer1, polomer2, jeAuto);
}

void TQydBodyRes::Hledej(double polomer1, double polomer2, bool jeAuto) {
    const TDataTransfObj& tr = *FGds.Repos()->TrObj;
    TXyzObj0* own = FResXyzA[0];
    const int32_t nSez = wsez->NumRec();
    const TProgressRun progress("Totozné body kresby", nSez);
    if (jeAuto)
        Prn("Start automatické záměny bodů");
    const int32_t polomer = tr.ToLong(polomer1);
    TWorkSourRec2 w;
    int32_t iSez = 1;
    while (iSez <= nSez) {
        // The place: the records at one image position, each flagged by what the own list has.
        std::vector<TWorkSourRec2> misto;
        const int32_t zA = iSez;
        wsez->GetWr(w, iSez);
        const TLPoint xy = w.XYL;
        bool bodPole = false;
        const auto naMiste = [&xy](const TWorkSourRec2& r) {
            const TLPoint p = r.XYL;
            return p == xy;
        };
        while (iSez <= nSez && wsez->GetWr(w, iSez) && naMiste(w)) {
            uint16_t w1 = WsLow(w);
            if (!JeBodSeznamu(w) && w.Pid == 0)
                w1 |= tbBezVazby;
            if (!own || own->JeBezCb(w.exN.cbN)) {
                w1 |= tbBezCisla;
            } else if (!own->GetBod(w.exN.cbN)) {
                w1 |= tbNeniVSez;
            } else {
                const TLPoint p = tr.DP_LP(own->XYZData()->ActBod->FBod().XY);
                w1 |= p == xy ? tbVSez : tbJineSour;
            }
            SetWsLow(w, w1);
            w.IndP = iSez;
            wsez->PutWr(w, iSez);
            bodPole = bodPole || JeBodPole(w);
            misto.push_back(w);
            ++iSez;
        }
        progress.Step();
        ++nn0;
        const TDPoint P = tr.LP_DP(xy);
        std::vector<TWorkSourRec2> wrB;
        int32_t blizRes = 0, blizSez = 0;
        bool auto1 = jeAuto;
        tree.RTreeSearch(tree.Root, {xy.X - polomer, xy.Y - polomer, xy.X + polomer, xy.Y + polomer},
                         [&](int32_t id) {
                             TWorkSourRec2 b;
                             if (id < 1 || id > int32_t(FBody.size()) || !Nalezeny(FBody[size_t(id - 1)], b))
                                 return true;
                             const double d = DistDP(P, tr.LP_DP(b.XYL));
                             if (d > polomer1)
                                 return true;
                             b.IndP = tr.ToLong(d);
                             wrB.push_back(b);
                             if (b.Pid == 0) {
                                 ++blizSez;
                             } else {
                                 ++blizRes;
                                 auto1 = auto1 && d <= polomer2;
                             }
                             return true;
                         });
        if (blizRes == 0)
            continue;
        std::sort(wrB.begin(), wrB.end(), PredNalezeny);
        if (JeBodSeznamu(misto[0]) &&
            ((misto[0].exN.batr & AtrZamenen) || (wrB.size() > 1 && Totozne(wrB[0], wrB[1])))) {
            ++nn3;
            continue;
        }
        const bool bodPoleB =
            std::any_of(wrB.begin(), wrB.end(), [&](const TWorkSourRec2& b) { return JeBodPole(b); });
        if (!auto1 || bodPole || bodPoleB || blizRes > 1 || blizSez > 1) {
            ++nn2;
            const int32_t zB = wsez->NumRec() + 1;
            for (const TWorkSourRec2& b : wrB)
                if (b.Pid > 0) {
                    wsez->Wr = b;
                    wsez->AddWr(false);
                }
            if (wsez->NumRec() >= zB)
                mErr.push_back({zA, iSez - 1, zB, wsez->NumRec(), 0});
            continue;
        }
        std::erase_if(wrB, [](const TWorkSourRec2& b) { return b.Pid == 0; });
        if (Nahrad(misto, wrB[0]))
            ++nn1;
    }
    if (jeAuto)
        Prn(platform::Format("Automaticky zaměněno %d bodů.", {nn1}));
}

std::string TQydBodyRes::RadekPrn(const TWorkSourRec2& w, int32_t seznam, const std::string& text) const {
    const TDataTransfObj& tr = *FGds.Repos()->TrObj;
    const TDPoint p = tr.LP_DP(w.XYL);
    TXyzObj0* own = FResXyzA[0];
    return platform::Format("%d: %-12s %10.*f %11.*f %7.*f %d %s",
                            {seznam, own ? own->TiskCisBod(w.exN.cbN) : std::string(), DesM, p.Y, DesM, p.X,
                             DesM, tr.ToDouble(w.Z), int32_t(w.exN.KK.K_O), text});
}

// The records of a place take the found point b, marked as a replacement so that a later run skips the place:
// the list's point through the list, the drawing's through their elements. Whatever was replaced gets its two
// protocol lines, a record refused by the list or its element the error line.
bool TQydBodyRes::Nahrad(const std::vector<TWorkSourRec2>& misto, TWorkSourRec2 b) {
    OtevriPrn();
    b.exN.batr |= AtrZamenen;
    const TDataTransfObj& tr = *FGds.Repos()->TrObj;
    TXyzObj0* own = FResXyzA[0];
    int32_t zameneno = 0;
    bool odmitnuto = false;
    for (const TWorkSourRec2& s : misto) {
        if (JeBodSeznamu(s)) {
            if (!own)
                continue;
            // The list takes the point in its own stored units.
            TXyzData0& st = *own->XYZData();
            TWorkSourRec2 bs = b;
            bs.XYL = st.DP_LP(tr.LP_DP(b.XYL));
            bs.Z = st.ToLong(tr.ToDouble(b.Z));
            if (!IsUndefLPoint(b.XYpol)) {
                bs.XYpol = st.DP_LP(tr.LP_DP(b.XYpol));
                bs.Zpol = st.ToLong(tr.ToDouble(b.Zpol));
            }
            const int32_t chyba = own->ZmenaResem(s, bs);
            if (chyba != 0) {
                odmitnuto = odmitnuto || chyba != 1;
                break;
            }
        } else if (!FGds.ZmenaResem(s, b)) {
            odmitnuto = true;
            continue;
        } else {
            // The element is left changed in the main cursor; it is written now, not at the cursor's next move.
            FGds.Repos()->St.ActObj->Post();
        }
        ++zameneno;
    }
    nZmen += zameneno;
    if (zameneno > 0) {
        Prn(RadekPrn(misto[0], 0, ""));
        Prn(RadekPrn(b, b.Pid, platform::Format(" - %0.*f", {DesM, tr.ToDouble(b.IndP)})));
    }
    if (odmitnuto) {
        Prn("Chyba při vkládání bodu:");
        Prn(RadekPrn(b, b.Pid, ""));
    }
    return zameneno == int32_t(misto.size());
}

std::vector<TWorkSourRec2> TQydBodyRes::MistoA(int32_t i) {
    return wsez->GetWrs(mErr[size_t(i)].zA, mErr[size_t(i)].kA);
}

std::vector<TWorkSourRec2> TQydBodyRes::MistoB(int32_t i) {
    return wsez->GetWrs(mErr[size_t(i)].zB, mErr[size_t(i)].kB);
}

bool TQydBodyRes::Zamen(int32_t i, int32_t k) {
    if (i < 0 || i >= int32_t(mErr.size()))
        return false;
    const std::vector<TWorkSourRec2> b = MistoB(i);
    if (k < 0 || k >= int32_t(b.size()))
        return false;
    TWorkSourRec2 bod = b[size_t(k)];
    bod.exN.batr |= AtrZamenen;
    wsez->PutWr(bod, mErr[size_t(i)].zB + k);
    return Nahrad(MistoA(i), bod);
}

std::string TQydBodyRes::Caption() const {
    return platform::Format("%d  %d - %d/%d", {nn0, nn3, nn1, nn2});
}

} // namespace tarvo
