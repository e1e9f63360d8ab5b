// The link of a drawing to its coordinate list: opening or creating the list, building a new list from
// the drawing's points, moving an element's points into the list and out of it, recounting the use of
// list points and marking the points the VFK database knows.
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem, JeZnackaBodPole
#include "store/DWorkObj_Cisla.h"   // TReposParcelDb
#include "store/DWorkObj_WorkSour.h"

#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "foundation/DMath.h"      // CurRTol
#include "foundation/DPomUtil.h"   // ProgressList
#include "foundation/DStream.h"    // styBuffered
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/PrehledKU.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/SezXYZ0_Seznamy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

// The room a recount keeps its work points in memory.
constexpr int64_t RecountInMemoryMax = 1000000000;
// A drawing point links to a list point within half a millimetre.
constexpr double LinkTol = 0.0005;
constexpr uint16_t SezNewPoint = 6; // BStatS of a new list point
constexpr uint16_t StatPol = 0x8000; // StatV: a position of its own
// StatVfk marks a point whose number the database knows. StatStav1 is carried beside it, and
// together they make the 0x1200 used for the database rows and the list points further down.
constexpr uint16_t StatVfk = 0x1000;
constexpr uint16_t StatStav1 = 0x0200;

// Without a main window the text is dropped, so the methods below also run where there is no one
// to show progress to.
void ShowStatus(const std::string& text) {
    auto& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_STATUSTEXT, 0, text);
}

// The list's change notification off for a scope, restored also on failure.
class TSezNotifyOff {
public:
    // The former state is read before the notification is switched off, and it is that state which
    // comes back, not simply "on". A scope nested in another one therefore leaves the notification
    // off when it ends.
    explicit TSezNotifyOff(TXyzObj0& l) : FList(l), FOld(l.EnableCtrl()) { l.SetEnableCtrl(false); }
    ~TSezNotifyOff() { FList.SetEnableCtrl(FOld); }
    // A copy would restore the state a second time, at the end of the wrong scope.
    TSezNotifyOff(const TSezNotifyOff&) = delete;
    TSezNotifyOff& operator=(const TSezNotifyOff&) = delete;

private:
    TXyzObj0& FList;
    bool FOld;
};

// Elements of these types keep a PID, a number and codes at each vertex, so they are reached by
// vertex index. The symbol types below hold one such set for the whole element. Callers strip the
// top bit of the type with 0x7F before asking.
bool IsVertexType(uint8_t t) {
    return t == 6 || t == 111 || t == 115 || t == 121;
}

bool IsSymbolType(uint8_t t) {
    return t == 113 || t == 120;
}

// The comparison is exact, in stored units and with the height; the own position (XYpol) takes no
// part. Grouping by it works only on neighbouring records, so the work list must be in CompXY
// order first.
bool SameImage(const TWorkSourRec2& a, const TWorkSourRec2& b) {
    return a.XYL == b.XYL && a.Z == b.Z;
}

} // namespace

std::string TAbstractRepos::Seznam_Ext() const {
    return XyzFileExt(FamilyOfVersion(Hdr0.TypRepository));
}

std::string TAbstractRepos::Vykres_Ext() const {
    return QydFileExt(FamilyOfVersion(Hdr0.TypRepository));
}

namespace {

// Kinds other than ss_qyd2 and ss_qy15 get the plain TXyzObjXYZ. The caller owns the result; lok
// and orez are handed through as references, so they must be variables even where their values are
// not used afterwards.
std::unique_ptr<TXyzObj0> NewListOfKind(TSezTyp kind, const std::string& name, uint32_t mode, std::string& lok,
                                        uint8_t& orez, uint8_t typCis, uint16_t typOpen, const TDPoint& red) {
    if (kind == ss_qyd2)
        return std::make_unique<TXyzObjXYZ_2>(name, mode, lok, orez, typCis, typOpen, red);
    if (kind == ss_qy15)
        return std::make_unique<TXyzObjXYZ_M>(name, mode, lok, orez, typCis, typOpen, red);
    return std::make_unique<TXyzObjXYZ>(name, mode, lok, orez, typCis, typOpen, red);
}

} // namespace

// Creates the list file beside the given file and attaches it as XSezObj, replacing the pointer
// held before. The number type follows the number length of the drawing: 10 digits give 6, 15 give
// 8 and every other length gives 7.
void TAbstractRepos::ZalozXYZ(const std::string& fileName, int32_t NahrSK) {
    std::string lok = Lokalita().substr(0, 6);
    uint8_t orez = RoundType() != rt_mm ? 1 : 0;
    const int32_t delka = DelkaCB();
    const uint8_t typCis = delka == 10 ? 6 : (delka == 15 ? 8 : 7);
    const std::string name = platform::SideFileName(fileName, Seznam_Ext());
    XSezObj = NewListOfKind(FRepXY_2, name, fmCreate, lok, orez, typCis, 0, Hdr0.hdrM.RedXY);
    if (WGds)
        XSezObj->SetSezGds(WGds);
    // A positive NahrSK changes the drawing's own default number first, so that the list, which
    // copies that default just below, starts from the same one. With NahrSK 12 the numbering
    // starts at na 12, bo 1; with 0 the default stays as it is.
    if (NahrSK > 0) {
        DefLyxParMX.NahCbD.c3.na = uint16_t(NahrSK);
        DefLyxParMX.NahCbD.c3.bo = 1;
        FStat |= rsHdr;
    }
    XSezObj->NovCbD = DefLyxParMX.NahCbD;
    XSezObj->SetCb4Skup(DefLyxParMX.NahCbD);
    // The PID counter follows the size of the list: 120 points set MaxPID to 120, an empty list
    // sets it to 0.
    AutoInc.MaxPID = XSezObj->GetCount();
}

// Returns true only when a new list was created; opening a file, or finding a list already
// attached, gives false. With RO and no file present the result is also false and XSezObj stays
// null, so callers must test XSezObj and not the result.
bool TAbstractRepos::TestOpenSez(bool RO, uint16_t aTypOpen) {
    bool created = false;
    if (!XSezObj) {
        const std::string name = platform::SideFileName(GetFileName(), Seznam_Ext());
        const std::string found = platform::FindFileNoCase(name);
        if (!found.empty()) {
            std::string lok;
            uint8_t orez = 0;
            const uint8_t typCis = FRepXY_2 == ss_qy15 ? 8 : (FRepXY_2 == ss_qyd2 ? 7 : 0);
            const uint32_t mode = (RO ? fmOpenRead : fmOpenReadWrite) | fmShareDenyNone;
            XSezObj = NewListOfKind(FRepXY_2, found, mode, lok, orez, typCis, aTypOpen, TDPoint{});
            if (WGds)
                XSezObj->SetSezGds(WGds);
            XSezObj->NovCbD = DefLyxParMX.NahCbD;
            // Only the copy given to the group setting loses its point part; NovCbD, set just
            // above, keeps the full default number.
            TCisloBoduK skup = DefLyxParMX.NahCbD;
            skup.c3.bo = 0;
            XSezObj->SetCb4Skup(skup);
            AutoInc.MaxPID = XSezObj->GetCount();
        } else if (!RO) {
            ZalozXYZ(name, 0);
            created = true;
        }
    }
    // This part also runs for a list attached earlier, so a repeated call refreshes its display
    // source and its collision flag.
    if (XSezObj) {
        XSezObj->SetSezGds(WGds);
        if (FModEditVFK)
            XSezObj->StatKolize |= 0x80;
    }
    return created;
}

// The callback is remembered in FBodVeVFK0 even when no list is attached, because TestCbWork asks
// it directly. The list data get their own wrapper only if they are of the TXyzDataXYZ_0 family.
// An empty function clears both.
void TAbstractRepos::SetBodVeVFK(const TFuncBoolCBKU& f) {
    FBodVeVFK0 = f;
    if (!XSezObj || !XSezObj->XYZData())
        return;
    auto* data = dynamic_cast<TXyzDataXYZ_0*>(XSezObj->XYZData());
    if (!data)
        return;
    // The wrapper holds its own copy of f, so it stays valid after the caller's function object is
    // gone. The list asks only yes or no, hence the status goes into a local variable and is
    // dropped.
    if (f)
        data->BodVeVFK = [f](const TCisloBoduK& cb, int32_t ku) {
            uint16_t stat = 0;
            return f(&cb, ku, stat);
        };
    else
        data->BodVeVFK = nullptr;
}

// Returns 0 for element types that carry no list point; the index is ignored for symbols.
int32_t TAbstractRepos::GetElemPid(const TElemObj& el, int32_t i) {
    const uint8_t t = el.TypEl() & 0x7F;
    if (IsVertexType(t))
        return el.GetVePID(i);
    if (IsSymbolType(t))
        return el.SymbPID();
    return 0;
}

void TAbstractRepos::WorkSourToElem(const TWorkSourRec2& r, TElemObj& el) const {
    const uint8_t t = el.TypEl() & 0x7F;
    // The number is written back only if the linking gave a new one or took one from the list;
    // otherwise the element keeps its own. PID, codes and attribute are written in every case, the
    // own position and its height only when Zmena is set.
    const bool number = WsLow(r) & (wsNoveCb | wsCbSez);
    if (IsVertexType(t)) {
        const int32_t i = r.Idv;
        el.SetVePID(i, r.Pid);
        if (number)
            el.SetVeCbN(i, ToCisloK(r.exN.cbN));
        el.SetVeKKop(i, r.exN.KK);
        el.SetVeBatr(i, r.exN.batr);
        if (r.Zmena) {
            el.SetLXYpol(i, r.XYpol);
            el.SetVeZLpol(i, r.Zpol);
        }
    } else if (IsSymbolType(t)) {
        el.SetSymbPID(r.Pid);
        if (number)
            el.SetSymbCBNK(ToCisloK(r.exN.cbN));
        el.SetSymbKK(r.exN.KK);
        el.SetSymbBatr(r.exN.batr);
        if (r.Zmena) {
            el.SetXYLpol(r.XYpol);
            el.SetSymbZpol(r.Zpol);
        }
    }
}

// Builds a new list point from a work record, turning stored units into coordinates. Of the
// record's status bits only the two database marks pass into BStatS; the own position is marked
// separately in BStatS1. For an undefined own position Zpol stays as InitBodrs left it.
TDSezRec_2 ListPointOf(const TWorkSourRec2& r, const TDataTransfObj& tr) {
    TDSezRec_2 b;
    InitBodrs(b);
    b.BStatS = SezNewPoint | (WsHigh(r) & (StatVfk | StatStav1));
    b.XY = tr.LP_DP(r.XYL);
    b.Z = tr.ToDouble(r.Z);
    if (IsUndefLPoint(r.XYpol)) {
        b.XYpol = UndefDPoint;
    } else {
        b.XYpol = tr.LP_DP(r.XYpol);
        b.Zpol = tr.ToDouble(r.Zpol);
        b.BStatS1 = StatPol;
    }
    b.KK = r.exN.KK;
    b.atrN = r.exN.batr;
    b.CbN = r.exN.cbN;
    return b;
}

namespace {

// Labels and sights give the work points of the list points of their numbers (see ToWorkSour).
bool GivesListPoints(uint8_t t) {
    return t == 108 || t == 110 || t == 125;
}

// Every element's points into a new work list, in a temporary file when the drawing is large; an
// element that fails is left out when skipFailed. listPoints, where given, is set when an element
// gives the points of list points.
std::unique_ptr<TWorkSour> FillWorkSour(TAbstractRepos& r, uint8_t typ, bool skipFailed,
                                        bool* listPoints = nullptr) {
    // The walk uses the shared cursor x_St, so a caller must not be in the middle of its own walk
    // with that cursor.
    auto ws = std::make_unique<TWorkSour>(&r, typ);
    TRepStatRec& c = r.x_St;
    r.StartAll(c);
    while (r.NextObjektSeq(c)) {
        TElemObj& el = *c.ActObj;
        if (listPoints && GivesListPoints(el.TypEl() & 0x7F))
            *listPoints = true;
        // Without skipFailed every exception leaves the function. CreateWorkSez depends on this:
        // it catches std::bad_alloc from the memory variant and starts again with a file.
        if (!skipFailed) {
            el.ToWorkSour(el.ElInd, *ws, true);
            continue;
        }
        try {
            el.ToWorkSour(el.ElInd, *ws, true);
        } catch (const std::exception&) {
            // The next element follows.
        }
    }
    return ws;
}

} // namespace

// Prepares the codes and status bits of a work record that has a number; a record without one is
// left untouched and gives false. An attached list can override the record's attribute and class,
// and the database callback, if set, adds its marks.
bool TAbstractRepos::TestCbWork(TWorkSourRec2& r, uint8_t typ) {
    if (JeBezCb(r.exN.cbN))
        return false;
    uint16_t low = WsLow(r) | wsProtokol;
    const bool n15 = typ == 111 || typ == 113 || typ == 115;
    // Writes a class code into the record. For the n15 types, class 3 with no own position gives
    // the pair (3, 3) and copies the image position into XYpol. Class 8 with no own position gives
    // (8, 0) and an undefined Zpol. Class 8 with an own position changes nothing. The other types
    // just get (c, 0).
    auto fromClass = [&](int32_t c) {
        if (!n15) {
            r.exN.KK = TKK2Rec{int8_t(c), 0};
            return;
        }
        if (c <= 3) {
            r.exN.KK = TKK2Rec{int8_t(c), int8_t(c)};
            if (IsUndefLPoint(r.XYpol)) {
                r.XYpol = r.XYL;
                r.Zpol = r.Z;
                SetWsHigh(r, WsHigh(r) | StatPol);
            }
        } else if (IsUndefLPoint(r.XYpol)) {
            r.Zpol = UndefCoordL;
            SetWsHigh(r, WsHigh(r) & 0x3FFF);
            r.exN.KK = TKK2Rec{int8_t(c), 0};
        }
    };
    bool has = false;
    const int32_t eff = KKEffective(r.exN.KK.TpObr(), has);
    if (XSezObj && XSezObj->JeBodPole(r.exN.cbN)) {
        low |= wsZnacka;
        r.exN.batr = 6;
        fromClass(XSezObj->TestTrigas(r.exN.cbN) ? 3 : eff);
    } else if (typ != 108 && typ != 111 && typ != 113 && typ != 115 && typ != 125) {
        fromClass(eff);
    }
    SetWsLow(r, low);
    // Only StatStav1 is taken from the returned status; StatVfk follows from the answer itself. A
    // number the callback does not know leaves bit 0x0004 in FBylTestMdbSez for the whole drawing.
    if (FBodVeVFK0) {
        uint16_t stat = 0;
        const TCisloBoduK k = ToCisloK(r.exN.cbN);
        if (FBodVeVFK0(&k, k.Kat, stat))
            SetWsHigh(r, WsHigh(r) | StatVfk | (stat & StatStav1));
        else
            FBylTestMdbSez |= 0x0004;
    }
    return true;
}

// Fills the list from the drawing in three passes. Points of one position, height and number form
// a group, each group is tied to one list point, and the results go back into the elements. The
// use counts are then either left to TestBodySezN or made here, as recountFollows says.
void TAbstractRepos::CreateWorkSez(const TDataLoadPar& par, bool recountFollows) {
    if (!XSezObj)
        return;
    TXyzObj0& list = *XSezObj;
    THourGlass hourGlass;
    TSezNotifyOff notifyOff(list);
    const TDataTransfObj& tr = *TrObj;

    ShowStatus("Wsez");
    std::unique_ptr<TWorkSour> ws;
    bool listPoints = false;
    if (WorkSourTyp(FCount) == styBuffered) {
        ws = FillWorkSour(*this, styBuffered, false, &listPoints);
    } else {
        try {
            ws = FillWorkSour(*this, styMemory, false, &listPoints);
        } catch (const std::bad_alloc&) {
            // The partly filled memory list is released before the second attempt, so that the
            // file variant does not have to run beside it.
            ws.reset();
            ws = FillWorkSour(*this, styBuffered, false, &listPoints);
        }
    }
    // Before a recount, the uses are counted here, group by group, while the points the recount would
    // read are these work points with their final numbers and it counts each number's points together:
    // a new list, no labels or sights (their points depend on the list), no database marks (the recount
    // takes its marks from the first point of a number), every number kept together by the number
    // order and every element written back. Anything else leaves the counts to the recount.
    bool counting = recountFollows && list.GetCount() == 0 && !listPoints && !FBodVeVFK0;
    TiskProt(true, "%Body kresby se stejnou polohou a různým číslem");

    ShowStatus("TestCB");
    // A work list in memory is walked in position order through the order of its records, which stay
    // in the element order for the writing back; one in a file is sorted into that order and back.
    std::vector<int32_t> byXY;
    bool inElementOrder = false;
    const bool walkOrder = ws->SortedOrder(&TWorkSour::CompXY, byXY, inElementOrder);
    if (!walkOrder)
        ws->Sort(&TWorkSour::CompXY);
    const bool perArea = par.TypQy_Open == 4 || par.TypQy_Open == 8;
    std::map<int32_t, TCisloBoduKM> areaNext;
    // The image code given to points whose own code is below 4. A list with code 3 yields 8, a
    // list with code 5 yields 5.
    const uint8_t listImg = list.iTpObr() < 4 ? 8 : list.iTpObr();

    // A new number for a group: by area, from the substitute or from the internal series.
    auto newNumber = [&](const TWorkSourRec2& g) {
        // Groups without wsNahCb take the internal series and never reach the numbering by area.
        // If no area is found near the point, the substitute series serves instead.
        if (!(WsLow(g) & wsNahCb))
            return NewIntCb();
        if (perArea) {
            const int32_t por = PrehledKU().PorCis();
            const int32_t kat = PrehledKU().BlizkeKATUZEN(tr.LP_DP(g.XYL), por);
            if (kat > 0) {
                auto it = areaNext.find(kat);
                if (it == areaNext.end())
                    it = areaNext
                             .emplace(kat, list.ToCislo(kat, por * 10, list.GetZpmz(par.MinCB), list.GetVcb(par.MinCB)))
                             .first;
                // The number is copied out before the stored one is advanced, so the first group
                // of an area gets the starting number itself. The map lives for this one call.
                const TCisloBoduKM cb = it->second;
                list.GseIkl(it->second, MaxBoNumbering);
                return cb;
            }
        }
        return NewNahCb();
    };

    // Position merging of a member into its group.
    auto merge = [&](TWorkSourRec2& g, const TWorkSourRec2& m) {
        // Equal X means there is nothing to take over, and this also covers two undefined
        // positions. The first explicit position wins: once the group has one, later members with
        // a different one do not change it.
        if (m.XYpol.X == g.XYpol.X)
            return;
        if (IsUndefLPoint(g.XYpol)) {
            g.XYpol = m.XYpol;
            g.Zpol = m.Zpol;
            SetWsHigh(g, WsHigh(g) | StatPol);
            if (g.exN.KK.K_P != 0)
                return;
            if (m.exN.KK.K_P != 0) {
                g.exN.KK = m.exN.KK;
            } else if (g.exN.KK.K_O > 0) {
                // Neither side has a position code, so one is derived with the sign opposite to
                // the image code. With K_O 2, listImg 8 and a number that fails TestTrigas the
                // pair becomes K_O 8, K_P -3. With K_O -2, or 0 in the same way, the branch below
                // gives K_O -8, K_P 3.
                g.exN.KK.K_P = int8_t(list.TestTrigas(g.exN.cbN) ? -1 : -3);
                if (g.exN.KK.K_O < 4)
                    g.exN.KK.K_O = int8_t(listImg);
            } else {
                g.exN.KK.K_P = int8_t(list.TestTrigas(g.exN.cbN) ? 1 : 3);
                if (std::abs(g.exN.KK.K_O) < 4)
                    g.exN.KK.K_O = int8_t(-listImg);
            }
        } else if (g.XYpol.X == 0 && !IsUndefLPoint(m.XYpol)) {
            // X equal to 0 stands for "same as the image", so a member with a defined position
            // replaces it, together with its height and codes.
            g.XYpol = m.XYpol;
            g.Zpol = m.Zpol;
            g.exN.KK = m.exN.KK;
            SetWsHigh(g, WsHigh(g) | StatPol);
        }
    };

    // A group whose position stayed equal to its image: made explicit or undefined by its image code.
    auto settle = [&](TWorkSourRec2& g) {
        if (IsUndefLPoint(g.XYpol) || g.XYpol.X != 0)
            return;
        // With K_O 3 the image position is copied into XYpol, and a zero height becomes undefined.
        // With K_O -5 and listImg 8 the own position is dropped and the code becomes (8, 0); the
        // mask then clears StatPol and the bit below it.
        if (std::abs(g.exN.KK.K_O) < 4) {
            g.XYpol = g.XYL;
            g.Zpol = g.Z == 0 ? UndefCoordL : g.Z;
            SetWsHigh(g, WsHigh(g) | StatPol);
        } else {
            g.XYpol = UndefLPoint;
            g.exN.KK = TKK2Rec{int8_t(std::max<int32_t>(listImg, std::abs(g.exN.KK.K_O))), 0};
            SetWsHigh(g, WsHigh(g) & 0x3FFF);
        }
    };

    ShowStatus("TestXY");
    // The pass searches no list point by position: the new points enter the position index together.
    TIndexXYNakonec indexLater(list);
    std::vector<TWorkSourRec2> members;
    // Runs parallel to members: at[k] is the number of the work record that members[k] was read
    // from, needed to store it back.
    std::vector<int32_t> at;
    auto finishGroup = [&]() {
        TWorkSourRec2 g = members.front();
        for (size_t k = 1; k < members.size(); ++k)
            merge(g, members[k]);
        settle(g);
        TCisloBoduKM cb = g.exN.cbN;
        uint16_t mark = 0;
        int32_t pid = 0;
        // Four outcomes are possible. No number: a new one is made. A number the list lacks: it is
        // kept. A number whose list point rounds to the same stored position: that point is
        // reused. A number found at another position: the group gets a new one. GetBod must come
        // first, since it makes the point current in ActBod.
        if (JeBezCb(cb)) {
            cb = newNumber(g);
            mark = wsNoveCb;
        } else if (!list.GetBod(cb)) {
            mark = wsCbSez;
        } else if (tr.DP_LP(list.XYZData()->ActBod->FBod().XY) == g.XYL) {
            pid = list.XYZData()->ActBod->FDIndex;
        } else {
            cb = (WsLow(g) & wsNahCb) ? NewNahCb() : NewIntCb();
            mark = wsNoveCb;
        }
        const bool reused = pid > 0;
        if (!reused)
            pid = NewPID();
        // The recount finds the point by the number it reads back from the element.
        if (counting && mark != 0) {
            const TCisloBoduKM back = ToCislo(ToCisloK(cb));
            counting = std::memcmp(&cb, &back, sizeof cb) == 0 && KeptTogetherByNumber(FRepXY_2, cb);
        }
        // The counter has 16 bits, so it stops at the top instead of wrapping: 70000 members are
        // counted as 65535.
        const uint16_t uses = uint16_t(std::min<size_t>(members.size(), 65535));
        for (size_t k = 0; k < members.size(); ++k) {
            TWorkSourRec2& m = members[k];
            m.Pid = pid;
            // A member that already has the final number gets no mark, so this step does not ask
            // WorkSourToElem to rewrite it. The PID is stored in either case.
            if (list.CbCompare(&m.exN.cbN, &cb) != 0) {
                if (WsLow(m) & wsProtokol)
                    TiskProt(true, platform::Format("%s -> %s %0.2f %0.2f",
                                                    {TiskCisBod(m.exN.cbN), TiskCisBod(cb),
                                                     tr.LP_DP(m.XYL).Y, tr.LP_DP(m.XYL).X}));
                m.exN.cbN = cb;
                SetWsLow(m, WsLow(m) | mark);
            }
            ws->PutWr(m, at[k]);
        }
        if (reused && counting)
            list.XYZData()->ModifyNGraf(pid, uses);
        // A reused point is in the list already. In a ss_qy15 list a number with Kat below 9 is
        // not saved either; the elements still receive the PID and the number.
        if (reused || (FRepXY_2 == ss_qy15 && list.GetKat(cb) < 9))
            return;
        g.exN.cbN = cb;
        TDSezRec_2 b = ListPointOf(g, tr);
        b.yxzp = 1;
        if (counting)
            b.Ngraf = uses;
        // The link has decided the collisions: saved by number, a note kept, the elements left alone.
        // Anything but a new point (a point of the number kept its count, or none was saved) leaves
        // the counts to the recount.
        if (list.PutBod1(b, StatKBezPrvku, StaraPoznamka) != 0)
            counting = false;
    };
    TWorkSourRec2 r;
    for (int32_t k = 1, n = ws->NumRec(); k <= n; ++k) {
        const int32_t i = walkOrder ? byXY[size_t(k - 1)] : k;
        ws->GetWr(r, i);
        // The counting flag only ever goes from true to false, so a single unsuitable record
        // anywhere in the drawing hands all counts to the recount.
        if ((WsHigh(r) & (StatVfk | StatStav1)) || !KeptTogetherByNumber(FRepXY_2, r.exN.cbN))
            counting = false;
        if (!members.empty() &&
            !(SameImage(members.front(), r) && list.CbCompare(&members.front().exN.cbN, &r.exN.cbN) == 0)) {
            finishGroup();
            members.clear();
            at.clear();
        }
        members.push_back(r);
        at.push_back(i);
    }
    // Groups are closed by the first record of the next one, so the last group has to be closed
    // here.
    if (!members.empty())
        finishGroup();

    ShowStatus("Pid->Elem");
    // The loop below loads an element when OID changes, so all records of one element must stand
    // together. Otherwise the same element would be read and posted again and again.
    if (!walkOrder || !inElementOrder)
        ws->Sort(&TWorkSour::CompZpet1);
    {
        TStatBits bits(FStat, rsInPlace | rsInPlaceVfk | rsNoSez);
        TElemObj& el = *St.ActObj;
        el.Post();
        int32_t cur = 0;
        bool ok = false;
        for (int32_t i = 1, n = ws->NumRec(); i <= n; ++i) {
            ws->GetWr(r, i);
            if (r.OID != cur) {
                // Pending changes must be stored before ReadElInd loads another element into the
                // same object. If that read fails, all records of the element are passed over and
                // the counts are left to the recount.
                el.Post();
                cur = r.OID;
                ok = ReadElInd(cur, el);
            }
            if (ok)
                WorkSourToElem(r, el);
            else
                counting = false;
        }
        el.Post();
    }

    if (recountFollows) {
        // Tells TestBodySezN whether it can accept the counts made here or has to make them all
        // itself.
        FSezPocty = counting ? TSezPocty::ZeStavby : TSezPocty::Chybi;
        list.FlushData();
        return;
    }
    ShowStatus("NGraf");
    // The writing back needed the element order; the count needs equal positions next to each
    // other. Three records of one position and height, the first numbered 12, set Ngraf of point
    // 12 to 3.
    ws->Sort(&TWorkSour::CompXY);
    TWorkSourRec2 first;
    int32_t run = 0;
    auto finishRun = [&]() {
        if (run > 0 && list.GetBod(first.exN.cbN)) {
            TXyzActPoint& a = *list.XYZData()->ActBod;
            a.Bod().Ngraf = uint16_t(std::min(run, 65535));
            list.PutBodA(a);
        }
    };
    for (int32_t i = 1, n = ws->NumRec(); i <= n; ++i) {
        ws->GetWr(r, i);
        if (run > 0 && SameImage(first, r)) {
            ++run;
            continue;
        }
        finishRun();
        first = r;
        run = 1;
    }
    finishRun();
    list.FlushData();
}

namespace {

// Raises or lowers the use counter of the list point of a number.
void ModifyNgrafCb(TXyzObj0& list, const TCisloBoduKM& cb, int32_t dif) {
    // A number missing from the list is passed over without notice. GetBod makes the point
    // current, and its index then leads to the counter.
    if (list.GetBod(cb))
        list.XYZData()->ModifyNGraf(list.XYZData()->ActBod->FDIndex, dif);
}

TWorkSour& ReusedWorkSour(TAbstractRepos& r) {
    // One work list is kept by the repository and emptied for each use. The returned reference is
    // therefore good only until the next call, which clears the records.
    if (!r.eSez1)
        r.eSez1 = std::make_unique<TWorkSour>(&r, styMemory);
    r.eSez1->Clear();
    return *r.eSez1;
}

} // namespace

// Links the element's points to the list and adjusts the use counts by difference. The uses of the
// stored version of the element are taken off first, then each point of the present version is
// linked and counted, so a repeated save does not inflate the counters.
void TAbstractRepos::BodyDoSeznamu(TElemObj& ActObj, bool natvrdo) {
    if (!XSezObj || ActObj.BezCisel())
        return;
    TXyzObj0& list = *XSezObj;
    const TDataTransfObj& tr = *TrObj;
    TWorkSour& ws = ReusedWorkSour(*this);
    TWorkSourRec2 r;
    // The stored version is read into the separate cursor wSt, because ActObj holds the edited
    // state that is still to be linked. An element with no index yet has no former uses to take
    // off.
    if (ActObj.ElInd > 0 && ReadElInd(ActObj.ElInd, *wSt.ActObj)) {
        wSt.ActObj->ToWorkSour(ActObj.ElInd, ws, false);
        for (int32_t i = 1, n = ws.NumRec(); i <= n; ++i)
            if (ws.GetWr(r, i) && !JeBezCb(r.exN.cbN))
                ModifyNgrafCb(list, r.exN.cbN, -1);
        ws.Clear();
    }
    const bool closed = ActObj.ToWorkSour(ActObj.ElInd, ws, natvrdo);
    const uint8_t t = ActObj.TypEl() & 0x7F;
    int32_t firstPid = 0;
    TCisloBoduKM firstCb;
    const int32_t n = ws.NumRec();

    auto newListPoint = [&](TWorkSourRec2& w, const TCisloBoduKM& cb) {
        // The PID and number must be in the record before the list point is built from it and
        // before it is written to the element. The use is not counted here; that happens once, at
        // the end of the loop, for every kind of link.
        w.exN.cbN = cb;
        w.Pid = NewPID();
        SetWsLow(w, WsLow(w) | wsNoveCb);
        TDSezRec_2 b = ListPointOf(w, tr);
        list.PutBod1(b, StatKBezPrvku, StaraPoznamka);
        WorkSourToElem(w, ActObj);
    };
    for (int32_t i = 1; i <= n; ++i) {
        ws.GetWr(r, i);
        if (r.Pid > 0) {
            // Linked already.
        } else if (closed && i == n) {
            // The closing point of a closed line is the first point again, so it takes that
            // point's PID and number instead of being searched or numbered on its own.
            r.Pid = firstPid;
            r.exN.cbN = firstCb;
            SetWsLow(r, WsLow(r) | wsCbSez);
            WorkSourToElem(r, ActObj);
        } else if (TestVcbNotNul(r.exN.cbN)) {
            // A numbered point missing from the list enters it under its own number. If the list
            // has the number within LinkTol, the two are linked; if it lies farther away, the
            // drawing point gets a new substitute number and the list point stays as it was.
            if (!list.GetBod(r.exN.cbN))
                newListPoint(r, r.exN.cbN);
            else if (DistDP(list.XYZData()->ActBod->FBod().XY, tr.LP_DP(r.XYL)) <= LinkTol)
                r.Pid = list.XYZData()->ActBod->FDIndex;
            else
                newListPoint(r, NewNahCb());
        } else {
            bool taken = false;
            // The search radius CurRTol only finds a candidate; the link itself needs the much
            // tighter LinkTol. A list point 0.0004 away is taken, one 0.0006 away is not, and the
            // drawing point gets a new number. Points with attribute 5 skip the search.
            if (r.exN.batr != 5 && list.NejBlizsiBl(tr.LP_DP(r.XYL), MathCtx().CurRTol) >= 0) {
                TSelObjVert_2 v;
                list.BlXyz->SelObjVert(0, v, nullptr);
                if (list.GetBod(v.exN.cbN)) {
                    const TDSezRec_2& b = list.XYZData()->ActBod->FBod();
                    // A list point with this bit set can be taken only by a symbol for which
                    // JeZnackaBodPole is false, not by a line vertex.
                    const bool reserved = b.BStatS & 0x0100;
                    taken = DistDP(b.XY, tr.LP_DP(r.XYL)) <= LinkTol &&
                            (!reserved || (IsSymbolType(t) && !JeZnackaBodPole(ActObj.Symb())));
                    if (taken) {
                        r.Pid = list.XYZData()->ActBod->FDIndex;
                        r.exN.cbN = b.CbN;
                        r.exN.batr = b.atrN;
                        r.exN.KK = b.KK;
                        SetWsLow(r, wsCbSez);
                        WorkSourToElem(r, ActObj);
                    }
                }
            }
            if (!taken)
                newListPoint(r, NewNahCb());
        }
        // Kept for the closing point handled above, which comes last in the work list.
        if (i == 1) {
            firstPid = r.Pid;
            firstCb = r.exN.cbN;
        }
        // If the counter cannot be raised through the PID, a point is saved from the record with
        // its first use already counted.
        if (r.Pid > 0 && !list.XYZData()->ModifyNGraf(r.Pid, 1)) {
            TDSezRec_2 b = ListPointOf(r, tr);
            b.Ngraf = 1;
            list.PutBod1(b, StatKBezPrvku, StaraPoznamka);
        }
    }
    list.NovCbD = DefLyxParMX.NahCbD;
    list.SetCb4Skup(DefLyxParMX.NahCbD);
}

// The counterpart of BodyDoSeznamu: takes off one use for each point of the element as given.
// Neither the element nor the position of a list point changes, and a point whose count drops
// stays in the list.
void TAbstractRepos::BodyZeSeznamu(TElemObj& ActObj) {
    if (!XSezObj || ActObj.BezCisel())
        return;
    TXyzObj0& list = *XSezObj;
    TWorkSour& ws = ReusedWorkSour(*this);
    ActObj.ToWorkSour(ActObj.ElInd, ws, false);
    TWorkSourRec2 r;
    for (int32_t i = 1, n = ws.NumRec(); i <= n; ++i) {
        ws.GetWr(r, i);
        // The PID leads straight to the point. The number is the fallback when there is no PID or
        // the counter cannot be changed through it; the continue keeps a use from being taken off
        // twice.
        if (r.Pid > 0 && list.XYZData()->ModifyNGraf(r.Pid, -1))
            continue;
        if (!JeBezCb(r.exN.cbN))
            ModifyNgrafCb(list, r.exN.cbN, -1);
    }
}

namespace {

// The fixed query of the database's point numbers; nothing from a file or a user enters it.
const std::vector<std::string> SobrQuery = {"SELECT S.KATUZE_KOD,S.UPLNE_CISLO,S.STAV_DAT",
                                            "FROM SOBR S WHERE S.UPLNE_CISLO IS NOT  NULL",
                                            "ORDER BY S.KATUZE_KOD,S.UPLNE_CISLO"};

struct TMdbCisloRec {
    TCisloBoduKM cb;
    uint16_t stat = 0;
};
// The records go into a TMemRec created with this record size, so the layout must hold exactly the
// number and the two status bytes, without padding at the end.
static_assert(sizeof(TMdbCisloRec) == 14);

// The abort flag is consumed by the pass that saw it, also on failure.
class TAbortConsumer {
public:
    ~TAbortConsumer() { ProgressList().Abort = 0; }
};

} // namespace

// Recounts how many drawing points use each list point and marks the points the database knows.
// The counts are gathered aside while the pass can still be stopped and reach the list only at the
// end.
void TAbstractRepos::TestBodySezN() {
    if (!XSezObj)
        return;
    TXyzObj0& list = *XSezObj;
    THourGlass hourGlass;
    ICadastralDb* db = FKnDbTyp == 3 ? ReposPorts().CadastralDb : nullptr;

    ShowStatus("Připojuji seznam - body z VFK");
    bool withDb = false;
    // Bit 1 means the database numbers are loaded, and then the query is not repeated. A failed
    // query leaves the flag at 0, so the next call tries again.
    if (!(FBylTestMdbSez & 1)) {
        std::vector<TSobrCislo> rows;
        if (db && db->CislaBoduSOBR(WGdsSource(), FRepXY_2, SobrQuery, rows)) {
            FMCisloBodu0_S = std::make_unique<TMemRec>(uint16_t(sizeof(TMdbCisloRec)), 0, 1024);
            // The rows are put into the order of the list's own comparison, which need not be the
            // order the query returned.
            std::sort(rows.begin(), rows.end(), [&](const TSobrCislo& a, const TSobrCislo& b) {
                return list.CbCompare(&a.cbN, &b.cbN) < 0;
            });
            for (const TSobrCislo& row : rows) {
                // StavDat 1 gives StatVfk and StatStav1 together, any other value StatVfk alone.
                const TMdbCisloRec rec{row.cbN, uint16_t(row.StavDat == 1 ? 0x1200 : 0x1000)};
                FMCisloBodu0_S->AppendRecord(&rec);
            }
            FBylTestMdbSez = 1;
        } else {
            FMCisloBodu0_S.reset();
            FBylTestMdbSez = 0;
        }
    }
    withDb = FBylTestMdbSez & 1;
    if (withDb)
        SetBodVeVFK([this](const TCisloBoduK* cb, int32_t, uint16_t& stat) {
            stat = 0;
            return LookupMdbSez(ToCislo(*cb), stat) && (stat & StatVfk);
        });

    // The building counted the uses from the points this recount would read: nothing to add.
    const TSezPocty built = std::exchange(FSezPocty, TSezPocty::Hotove);
    if (built == TSezPocty::ZeStavby && !withDb && !FBodVeVFK0) {
        // The abort flag is cleared by hand on this path, because the object that does it
        // otherwise is created further down.
        ProgressList().Abort = 0;
        list.FlushData();
        return;
    }

    ShowStatus("Připojuji seznam - body z kresby");
    const uint8_t typ = WorkSourTyp(FCount, RecountInMemoryMax);
    std::unique_ptr<TWorkSour> ws = FillWorkSour(*this, typ, true);
    if (FBylTestMdbSez & 1)
        FBylTestMdbSez |= 2;
    // While the work list was being filled, the callback answered from the loaded database table.
    // From here on it answers from the marks stored in the list points themselves.
    if (withDb)
        SetBodVeVFK([this](const TCisloBoduK* cb, int32_t, uint16_t& stat) {
            stat = 0;
            if (!XSezObj->GetBod(ToCislo(*cb)))
                return false;
            stat = XSezObj->XYZData()->ActBod->FBod().BStatS & 0x1200;
            return (stat & StatVfk) != 0;
        });

    const int32_t n = ws->NumRec();
    ShowStatus(platform::Format("Připojuji seznam -  řadím body %d", {n}));
    // The counting below compares each record only with the first of its run, so equal numbers
    // have to be neighbours.
    ws->Sort(&TWorkSour::CompCB);

    // The counts go into a side table first: an abort leaves every counter as it was.
    struct TCount {
        int32_t index;
        uint16_t ngraf, bits;
    };
    std::vector<TCount> counts;
    TAbortConsumer abortConsumer;
    ProgressList().Start("Kontrola seznamu (ESC)", n, "");
    bool aborted = false;
    TWorkSourRec2 r, first;
    int32_t run = 0;
    auto finishRun = [&]() {
        // Points without a number and numbers missing from the list are not counted. The database
        // marks come from the first record of the run, and the count stops at 65535.
        if (run > 0 && !JeBezCb(first.exN.cbN) && list.GetBod(first.exN.cbN))
            counts.push_back({list.XYZData()->ActBod->FDIndex, uint16_t(std::min(run, 65535)),
                              uint16_t(WsHigh(first) & (StatVfk | StatStav1))});
    };
    // A list built without its counts has none to keep: the recount sets them all.
    const bool abortable = built == TSezPocty::Hotove;
    try {
        for (int32_t i = 1; i <= n; ++i) {
            if (abortable && ProgressList().Abort == 1) {
                aborted = true;
                break;
            }
            ws->GetWr(r, i);
            ProgressList().IncHotovo();
            if (run > 0 && list.CbCompare(&first.exN.cbN, &r.exN.cbN) == 0) {
                ++run;
                continue;
            }
            finishRun();
            first = r;
            run = 1;
        }
    } catch (...) {
        ProgressList().Stop(-1);
        throw;
    }
    ProgressList().Stop(-1);
    // Leaves before the last run is closed and before ClearNgraf, so the list is not touched.
    if (aborted)
        return;
    finishRun();

    TSezNotifyOff notifyOff(list);
    // Every counter is cleared first, so points no longer used by the drawing end with 0. The
    // table below holds only the points that are used.
    list.ClearNgraf();
    TXyzActPoint& a = *list.XYZData()->ActBod;
    for (const TCount& c : counts) {
        if (!list.XYZData()->ReadBodA(a, c.index))
            continue;
        a.FDIndex = c.index;
        a.Bod().Ngraf = c.ngraf;
        // Marks are only added here; a point that already has one keeps it even if this recount
        // did not find it.
        a.Bod().BStatS |= c.bits;
        list.PutBodA(a);
    }
    list.FlushData();
}

// Copies the StatStav1 mark from the drawing's database to the list points of the same numbers. It
// only sets marks and does not clear one; numbers missing from the list are skipped.
void TAbstractRepos::DoplnXYStavDat() {
    TReposParcelDb* db = FKnDbTyp == 3 ? AdoLnk : nullptr; // this drawing's own database
    if (!XSezObj || !db || !TrObj)
        return;
    std::vector<TVfkSezRecN> table;
    if (!db->IntitVfkSez(FRepXY_2, *TrObj, table))
        return;
    TXyzObj0& list = *XSezObj;
    std::sort(table.begin(), table.end(), [&](const TVfkSezRecN& a, const TVfkSezRecN& b) {
        return list.CbCompare(&a.cbN, &b.cbN) < 0;
    });
    TSezNotifyOff notifyOff(list);
    {
        const TProgressRun run("Kontrola vazby Seznam - ISKN", int64_t(table.size()));
        for (const TVfkSezRecN& p : table) {
            run.Step();
            if (!(p.StatS & StatStav1) || !list.GetBod(p.cbN))
                continue;
            TXyzActPoint& a = *list.XYZData()->ActBod;
            // A point already marked is not written again, so a repeated run changes nothing.
            if (a.FBod().BStatS & StatStav1)
                continue;
            a.Bod().BStatS |= StatStav1;
            list.PutBodA(a);
        }
    }
    list.FlushData();
}


// Divides the straight segments of a polyline that are longer than MaxDel by added points. The
// result is built in a separate element, and the drawing changes only at the very end. False means
// that nothing was replaced: a wrong type, a circle, or no segment long enough.
bool TAbstractRepos::VlozBody(TRepStatRec& c, const TTiskProt& prot, double MaxDel, int32_t elInd) {
    if (MaxDel <= 0 || !GotoObj_(c, elInd))
        return false;
    TElemObj& old = *c.ActObj;
    const uint8_t t = old.TypEl() & 0x7F;
    const int32_t n = old.nVertex();
    auto kind = [&](const TLyxVert_2& v) { return v.PL.Atr.geo & 0x0F; };
    TLyxVert_2 v;
    if ((t != 115 && t != 121) || n < 2 || old.GetVertN(v, 0) < 0 || kind(v) == 4)
        return false;
    // The new line starts as a full copy, so attributes and header carry over, and then its
    // vertices are removed to be added one by one. OID is reset so that it does not carry the
    // identity of the old element.
    auto nw = TElemObj::CreateFromPel(this, old.AtrSpan(), old.PelSpan());
    nw->SetnVertex(0);
    nw->eh().OID = 0;
    nw->AddVertN(v);
    const TDataTransfObj& tr = *TrObj;
    auto number = [](const TCisloBoduK& cb) {
        return std::to_string(cb.c3.ku) + std::to_string(cb.c3.na) + std::to_string(cb.c3.bo);
    };
    bool inserted = false;
    TLyxVert_2 prev = v;
    for (int32_t k = 1; k < n; ++k) {
        old.GetVertN(v, k);
        const uint8_t g = kind(v);
        // The kind stands on the middle vertex of an arc and the next vertex is its end, so both
        // are copied and none is put between them. With an arc marked at vertex 1, vertices 1 and
        // 2 are copied and the loop goes on at 3.
        if ((g == 2 || g == 3) && k < n - 1) {
            if (g == 3)
                return false; // a circle through three points: the line stays as it was
            TLyxVert_2 end;
            old.GetVertN(end, k + 1);
            nw->AddVertN(v);
            nw->AddVertN(end);
            prev = end;
            ++k;
            continue;
        }
        // An arc kind on the last vertex has no end point after it; the vertex is then just copied
        // and the segment is not divided.
        if (g != 2 && g != 3) {
            const TDPoint a = tr.LP_DP(prev.PL.XYL), b = tr.LP_DP(v.PL.XYL);
            const double d = DistDP(a, b);
            if (d > MaxDel) {
                // One part more than the whole quotient keeps every part below MaxDel. A length of
                // 25 with MaxDel 10 gives 3 parts of 8.33 and two new points; a length of 20 also
                // gives 3 parts, not 2.
                const int32_t parts = int32_t(d / MaxDel) + 1;
                if (prot)
                    prot(true, platform::Format("%s %10.2f %10.2f : %s %10.2f %10.2f",
                                                {number(prev.cbN), a.X, a.Y, number(v.cbN), b.X, b.Y}));
                const bool bothPol = (prev.StatV & StatPol) && (v.StatV & StatPol);
                for (int32_t m = 1; m < parts; ++m) {
                    const double f = double(m) / parts;
                    const TDPoint p{a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f};
                    // The new vertex inherits from the segment's end vertex whatever is not set
                    // below. Its PID, height and number are reset, since it is not that point, and
                    // the geometry kind becomes 1 while the upper four bits stay.
                    TLyxVert_2 w = v;
                    w.PL.Pid = 0;
                    w.PL.XYL = tr.DP_LP(p);
                    w.PL.Z = 0;
                    w.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | 1);
                    w.cbN = TCisloBoduK{};
                    w.cbN.Kat = -1;
                    // The added point gets an own position only if both ends have one, and then it
                    // equals the interpolated image position with an undefined height. Otherwise
                    // the own position is undefined, K_P is 0, K_O is made non-negative and
                    // StatPol is cleared.
                    if (bothPol) {
                        w.XYLpol = w.PL.XYL;
                        w.Zpol = UndefCoordL;
                        w.StatV = StatPol;
                    } else {
                        w.XYLpol = UndefLPoint;
                        w.KK.K_O = int8_t(std::abs(w.KK.K_O));
                        w.KK.K_P = 0;
                        w.StatV = uint16_t(w.StatV & 0x7FFF);
                    }
                    nw->AddVertN(w);
                    inserted = true;
                    if (prot)
                        prot(true, platform::Format("%10.2f %10.2f", {p.Y, p.X}));
                }
            }
        }
        nw->AddVertN(v);
        prev = v;
    }
    if (!inserted)
        return false;
    // The old line is removed only now, when its replacement is complete; every earlier return
    // leaves it in place.
    DelObj(c, elInd);
    AddObj(*nw);
    return true;
}

// Replaces point symbols after opening, once: the request bit is cleared before anything else, so
// a second call returns at once. Symbols of type 120 are all rebuilt as type 113; those of type
// 113 only where their codes differ from the list point's.
void TAbstractRepos::DoPostOpenErr() {
    if (!(FPostOpenErr & 1))
        return;
    FPostOpenErr &= ~1;
    if (FRepXY_2 == ss_xxx || FRepXY_2 == ss_qyd || !TrObj)
        return;
    struct TSymbolPoint {
        int32_t elInd;
        bool found;
        TDSezRec_2 bod;
    };
    // The symbols are collected first and replaced after the walk, because adding and deleting
    // elements during it would change the very sequence being read.
    std::vector<TSymbolPoint> symbols;
    // The new symbols take the active feature as it was before the walk made each element's current.
    const uint16_t idf = FIDF;
    const uint8_t lvl = FAFeat.Lvl;
    TRepStatRec& c = x_St;
    StartAll(c);
    while (NextObjektSeq(c)) {
        const TElemObj& el = *c.ActObj;
        const uint8_t t = el.TypEl() & 0x7F;
        if (!IsSymbolType(t) || (el.eh().EFlag & EFlagVfk))
            continue;
        TSymbolPoint s{el.ElInd, false, {}};
        if (XSezObj && XSezObj->NejBlizsiBl(el.XYD(), MathCtx().CurRTol) >= 0) {
            TSelObjVert_2 v;
            XSezObj->BlXyz->SelObjVert(0, v, nullptr);
            if (XSezObj->GetBod(v.exN.cbN)) {
                s.found = true;
                // The list point is copied by value, since ActBod holds a different point after
                // the next GetBod.
                s.bod = XSezObj->XYZData()->ActBod->FBod();
            }
        }
        symbols.push_back(s);
    }
    TElemObj& old = *c.ActObj;
    for (const TSymbolPoint& s : symbols) {
        if (!ReadElInd(s.elInd, old))
            continue;
        // A symbol of type 113 stays when no list point lies near it or when the codes already
        // agree.
        if ((old.TypEl() & 0x7F) == 113 && (!s.found || old.SymbKK() == s.bod.KK))
            continue;
        TElemObj nw(this, ToTypElem(2, 113));
        nw.SetXYL(old.XYL());
        nw.SetHeight(old.Height());
        nw.SetWidth(old.Width());
        nw.SetRotS(old.RotS());
        nw.SetSymbFont(old.SymbFont());
        nw.SetSymb(old.Symb());
        nw.SetSymbAts(old.SymbAts());
        nw.SetSymbPID(old.SymbPID());
        nw.SetSymbZ(old.SymbZ());
        nw.dh() = old.dh();
        nw.eh().Lvl = lvl;
        nw.eh().IDF = idf;
        nw.SetBezCisel(old.BezCisel());
        nw.SetJenNacrt(old.JenNacrt());
        if (s.found) {
            // With a list point found, number, codes and own position come from the list. Without
            // one the symbol keeps its number and codes, but its own position is set undefined.
            nw.SetSymbCBNK(ToCisloK(s.bod.CbN));
            nw.SetSymbKK(s.bod.KK);
            nw.SetXYLpol(IsUndefDPoint(s.bod.XYpol) ? UndefLPoint : TrObj->DP_LP(s.bod.XYpol));
            nw.SetSymbZpol(IsUndefDPoint(s.bod.XYpol) ? UndefCoordL : TrObj->ToLong(s.bod.Zpol));
        } else {
            nw.SetSymbCBNK(old.SymbCBNK());
            nw.SetSymbKK(old.SymbKK());
            nw.SetXYLpol(UndefLPoint);
            nw.SetSymbZpol(UndefCoordL);
        }
        nw.ComputeLimits();
        // The bit is set only for the adding and taken off right after. The old symbol is deleted
        // last, so an exception from AddObj leaves it in the drawing.
        nw.ElStat |= esSize;
        AddObj(nw);
        nw.ElStat &= uint16_t(~esSize);
        DelObj(c, s.elInd);
    }
}

} // namespace tarvo
