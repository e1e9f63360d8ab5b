// Three services of the drawing that other operations lean on: the printout of its check measurements
// with the list of measured point pairs, the links of elements to the JVF work database and its
// attribute window, and the reversal of a line (command 236).
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_HourGlass.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <sstream>

namespace tarvo {

namespace {

constexpr platform::TCursor CurConfirm = 9;
constexpr platform::TCursor CurPick = 4;
constexpr uint16_t SnapVert = 2;

// One group of the printout: a dimension feature (group 0 takes the rest) and its lines.
struct TOmerGroup {
    std::string Name;
    int32_t Idf = -1;
    std::vector<std::string> Lines;
};

std::vector<TOmerGroup> OmerGroups(TAbstractRepos& r) {
    std::vector<TOmerGroup> groups(1);
    if (!r.LFeaM)
        return groups;
    TFeatNameList names;
    r.LFeaM->ToStrList(Fea_Dim, {}, &names, true);
    if (names.empty())
        return groups;
    groups[0].Name = names[0].first;
    groups[0].Idf = names[0].second;
    for (size_t i = 1; i < names.size(); ++i)
        groups.push_back({names[i].first, names[i].second, {}});
    return groups;
}

// The last group of the element's feature, searched down to group 1; group 0 takes everything else.
TOmerGroup& GroupOf(std::vector<TOmerGroup>& groups, int32_t idf) {
    for (size_t i = groups.size(); i-- > 1;)
        if (groups[i].Idf == idf)
            return groups[i];
    return groups[0];
}

std::string NoLeadingZeros(const std::string& s) {
    const size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
}

bool HasDecimal(const std::string& s) {
    return s.find('.') != std::string::npos;
}

void PrintGroups(const std::vector<TOmerGroup>& groups, bool digits15, const TAddPrn& Prn) {
    for (const TOmerGroup& g : groups) {
        if (g.Lines.empty())
            continue;
        Prn(true, "9 - Kontrolní oměrné  " + g.Name);
        Prn(true, digits15 ? "    První bod      Druhý bod     Výpočet    Měřená   Rozdíl  Mezní"
                           : "  První bod    Druhý bod   Výpočet    Měřená   Rozdíl  Mezní");
        for (const std::string& l : g.Lines)
            Prn(true, l);
    }
}

void PrintPairs(const std::vector<std::string>& pairs, const TAddPrn& Prn) {
    if (pairs.empty())
        return;
    Prn(true, "--------------");
    Prn(false, "9 ");
    for (const std::string& p : pairs)
        Prn(true, p);
    Prn(true, "/");
    Prn(true, "--------------");
}

bool English() {
    return Disp().ShellSettings.English;
}

} // namespace

void OmerPair(const std::string& line, std::vector<std::string>& pairs) {
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string w; t.size() < 4 && in >> w;)
        t.push_back(w);
    if (t.empty() || HasDecimal(t[0]) || t.size() < 2 || HasDecimal(t[1]))
        return;
    std::string a = NoLeadingZeros(t[0]), b = NoLeadingZeros(t[1]);
    const std::string value = t.size() >= 4 ? t[3] : std::string();
    if (a.empty() || b.empty())
        return;
    if (b < a)
        std::swap(a, b);
    pairs.push_back(a);
    pairs.push_back(b + " " + value);
}

int32_t TGdsPoly::TiskOmerek(const TAddPrn& Prn) {
    if (!Prn || !FObj)
        return 0;
    TAbstractRepos& r = *FObj;
    std::vector<TOmerGroup> groups = OmerGroups(r);
    std::vector<std::string> pairs;
    int32_t count = 0;
    {
        const THourGlass busy;
        TElem_Set dims;
        dims.set(33);
        dims.set(112);
        TRepStatRec& c = r.wSt;
        r.StartObjInKatTyp(NoLimits(), true, c, dims, Levels1To127());
        while (r.NextObjektRO(c)) {
            const TElemObj& el = *c.ActObj;
            const TDimElemHdr h = el.DimHdr();
            if (h.nDimV < 2 || (h.ktyp != 1 && h.ktyp != 2))
                continue;
            std::vector<int32_t> order;
            if (h.ktyp == 2)
                for (int32_t i = 2; i < h.nDimV; ++i)
                    order.push_back(i);
            order.push_back(1);
            TOmerGroup& g = GroupOf(groups, el.IdfEl());
            for (int32_t i : order) {
                const std::string s = el.OmerToStr(i);
                if (s.empty())
                    continue;
                g.Lines.push_back(s);
                ++count;
                OmerPair(s, pairs);
            }
        }
    }
    TMainPomPort& pom = MainPomPort();
    pom.PrnBeginUpdate();
    try {
        PrintGroups(groups, r.RepXY_2() == ss_qy15, Prn);
        PrintPairs(pairs, Prn);
    } catch (...) {
        pom.PrnEndUpdate();
        throw;
    }
    pom.PrnEndUpdate();
    return count;
}

int32_t TGdsPoly::NovyJvfa(int32_t typElem, const std::string& featName) {
    const auto& window = WorkGdsPorts().JvfAttrWindow;
    TJvfAttrWindow* w = window ? window() : nullptr;
    return w && w->Showing() ? w->NovyPrvek(typElem, featName) : -1;
}

void TGdsPoly::NovyJvfaDokoncit(int32_t noveIdVyk) {
    const auto& window = WorkGdsPorts().JvfAttrWindow;
    if (TJvfAttrWindow* w = window ? window() : nullptr; w && w->Showing())
        w->NovyPrvekHotov(noveIdVyk);
}

TJvfLease TGdsPoly::GetJvfA() {
    TJvfLease lease;
    const auto& window = WorkGdsPorts().JvfAttrWindow;
    if (TJvfAttrWindow* w = window ? window() : nullptr)
        lease.Db = w->JvfA();
    if (lease.Db)
        return lease;
    if (WorkGdsPorts().NewJvfDb)
        lease.Temp = WorkGdsPorts().NewJvfDb();
    if (lease.Temp) {
        lease.Temp->Nove(FSourceName);
        lease.Db = lease.Temp.get();
    }
    return lease;
}

void TGdsPoly::ReleaseJvfA(TJvfLease& db, bool refresh, int32_t secondId, int32_t idVyk) {
    if (db.Temp) {
        db.Temp->zavrit();
        db = {};
        return;
    }
    const auto& window = WorkGdsPorts().JvfAttrWindow;
    TJvfAttrWindow* w = window ? window() : nullptr;
    if (refresh && w && db.Db && w->JvfA() == db.Db)
        w->Obnovit(idVyk, secondId);
    db = {};
}

void TGdsPoly::ZmenaJvfa(int32_t idVyk) {
    TJvfLease db = GetJvfA();
    if (!db.Open())
        return;
    const bool changed = db.Db->zmenaPrvku(idVyk);
    ReleaseJvfA(db, changed, -1, idVyk);
}

bool TGdsPoly::ZmenaJvfaDel(int32_t idVyk, bool& zachovat) {
    zachovat = false;
    TJvfLease db = GetJvfA();
    if (!db.Open())
        return false;
    const bool done = db.Db->zmenaPrvkuDel(idVyk, zachovat);
    ReleaseJvfA(db, done && zachovat, -1, idVyk);
    return done;
}

namespace {

const TElem_Set& LineTypes() {
    static const TElem_Set lines = ElemTypes({6, 111, 115, 121});
    return lines;
}

void OtocLinePrompt(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    const bool en = English();
    TGDBroker* b = g.BRO();
    if (g.FObj && g.FObj->EdObj) {
        pom.Set_Cursor(CurConfirm);
        pom.PisStatus(en ? "Confirm/cancel command" : "Podvrďte/stornujte otočení");
        if (b)
            b->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
        Disp().HledGlob.OnlyGds = nullptr;
        return;
    }
    if (b)
        b->KrStat = {};
    pom.Set_Cursor(CurPick);
    g.HledETyp = LineTypes();
    pom.SetSnap(SnapVert);
    NastavGlobFlags(2);
    Disp().HledGlob.OnlyGds = &g;
    pom.PisStatus(en ? "Choose line" : "Vyberte linii pro otočení");
}

// The stored element of the pick, erased, reversed, written in place and drawn again; nothing when it
// has gone meanwhile.
void OtocPicked(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    const int32_t id = int32_t(MainPomPort().aC.Obj.Data.IDO4);
    if (!r.GotoObj_(r.St, id))
        return;
    TElemObj& el = *r.St.ActObj;
    g.RedrawElemMode(&el, nullptr, 1, false);
    g.RedrawElemMode(&el, nullptr, 1, true);
    el.Reverse();
    {
        const TStatBits inPlace(r.FStat, rsInPlace | rsNoSez);
        r.SaveElement(el, true);
    }
    g.RedrawElemMode(&el, nullptr, 0, true);
    g.RedrawElemMode(&el, nullptr, 0, false);
}

} // namespace

void TGdsPoly::LyxOtocLine(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TMainPomPort& pom = MainPomPort();
    const TEventRec& e = *TER;
    const bool press = e.ev == GDM_MOUSEDOWN && e.evButton == platform::mbLeft;
    if (press && pom.aC.Stat == 0) {
        if (VybranEdObj(LineTypes())) {
            PosAtr1 = 5;
            if (StartEditElem(pom.aC.Obj))
                pom.aC.Stat = 1;
            PosAtr1 = 0;
        }
    } else if ((press && pom.aC.Stat == 1) || e.ev == GDM_ACCEPT) {
        Cancel();
        pom.aC.Stat = 0;
        OtocPicked(*this);
    } else if (e.ev == GDM_FINISH) {
        Cancel();
        pom.aC.Stat = 0;
    } else if (e.ev != GDM_MOUSEMOVE) {
        return;
    }
    OtocLinePrompt(*this);
}

} // namespace tarvo
