/*
 * Tests the points of a work drawing against the drawing's coordinate list, repairs the groups its
 * rules can decide and keeps the rest for the user. VyberBody gathers the drawing points into
 * wsez, which is then sorted by image position. DalsiSkupina takes one position at a time together
 * with the list points found there, and TestSkupiny turns the findings into status bits and
 * records a faulty group in mErr as ranges of record indexes. Those ranges hold only while wsez
 * keeps its order, so a new sort calls for a new TestVazeb. SezTest2 runs the whole sequence.
 */
#include "areas/QydTestSez.h"

#include "display/DGBroker_Blizke.h"     // TBlizkeGds
#include "foundation/DPomUtil.h"         // TProgressRun
#include "foundation/DStream.h"          // styMemory
#include "foundation/DStream_TxFile.h"   // WriteTextLines
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "foundation/SIGLIB.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"  // JeZnackaBodPole
#include "store/DWorkObj_Progress.h" // TControlsOff
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

// FCount has to equal the size of FErr after Clear, AddErr and Pack. maxE is only the room
// reserved, not a limit on the number of groups.
void TCbTestObj::Clear() {
    maxE = 128;
    FCount = 0;
    FErr.clear();
    FErr.reserve(size_t(maxE));
}

// The room grows in steps: the 129th group raises maxE from 128 to 640. Growth moves the vector's
// elements, so a reference into FErr taken before the call may dangle after it.
void TCbTestObj::AddErr(const TCbTestErr& e) {
    if (FCount >= maxE) {
        maxE += 512;
        FErr.reserve(size_t(maxE));
    }
    FErr.push_back(e);
    ++FCount;
}

// Drops the groups marked as done by a negative Zac. The groups behind them move up, which changes
// their indexes, so the loops over groups only mark and the packing waits until the loop has
// ended.
void TCbTestObj::Pack() {
    std::erase_if(FErr, [](const TCbTestErr& e) { return e.Zac < 0; });
    FCount = int32_t(FErr.size());
}

// Looks the point up by exact position and by number. The result is 1 when both are known, -2 for
// the position only, -1 for the number only and 0 for neither. IndDat follows the position
// whenever that is known, so with 1 it need not be the record that holds the number; with 0 it is
// left as it was.
int32_t TTestMemSez::GotoBod(const TDSezRec_2& value, int32_t& IndDat) const {
    const TDPoint p = value.XY;
    const auto xy = FIndXY.find({p.X, p.Y});
    const auto cb = FIndCB.find(value.CbN.Words());
    if (xy != FIndXY.end()) {
        IndDat = xy->second;
        return cb != FIndCB.end() ? 1 : -2;
    }
    if (cb != FIndCB.end()) {
        IndDat = cb->second;
        return -1;
    }
    return 0;
}

// Stores the point only when both its position and its number are new. Otherwise the code of
// GotoBod comes back, with IndDat at the point already held, and nothing is added.
int32_t TTestMemSez::AddBod(const TDSezRec_2& value, int32_t& IndDat) {
    if (const int32_t r = GotoBod(value, IndDat))
        return r;
    IndDat = int32_t(FSez.size());
    FSez.push_back(value);
    const TDPoint p = value.XY;
    FIndXY.emplace(TKlicXY{p.X, p.Y}, IndDat);
    FIndCB.emplace(value.CbN.Words(), IndDat);
    return 0;
}

void TTestMemSez::Clear() {
    FSez.clear();
    FIndXY.clear();
    FIndCB.clear();
}

int32_t TTestMemSez::GetBodD(TDSezRec_2& Value, int32_t IndDat) const {
    if (IndDat < 0 || size_t(IndDat) >= FSez.size())
        return -1;
    Value = FSez[size_t(IndDat)];
    return 0;
}

namespace {

constexpr uint16_t PolZObrazu = 0x8000; // BStatS1: the position was taken over from the image

bool Def(double v) {
    return v != UndefCoord;
}

// The image code that points without an accurate one get: the list's own, 8 when that is accurate.
int8_t VychoziKod(const TXyzObj0& list) {
    return int8_t(list.iTpObr() < 4 ? 8 : list.iTpObr());
}

// A height of 0 is none.
double VyskaNeboNedef(double z) {
    return z == 0 ? UndefCoord : z;
}

void PolohaNedef(TDSezRec_2& b) {
    b.XYpol = UndefDPoint;
    b.Zpol = UndefCoord;
}

// One point made consistent; true when anything changed.
bool NormalizujBod(TDSezRec_2& b, int8_t kod) {
    const TDSezRec_2 old = b;
    TKK2Rec& kk = b.KK;
    // A position Y of exactly 0 counts as missing only when the image lies more than 100000 away
    // from it. The position codes are cleared and an image code that claimed accuracy falls back
    // to kod: K_O -3 with kod 8 becomes 8, while K_O -5 becomes 5.
    if (b.XYpol.Y == 0 && std::abs(b.XY.Y - b.XYpol.Y) > 100000) {
        // A zero instead of a position.
        PolohaNedef(b);
        kk.K_O = int8_t(std::abs(kk.K_O));
        kk.K_P = 0;
        if (kk.K_O < 4)
            kk.K_O = kod;
        b.BStatS1 &= uint16_t(~bs1PolZmena);
    } else if (std::abs(kk.K_O) < 4) {
        // An accurate image is the position.
        if (!Def(b.XYpol.Y)) {
            // The accuracy moves from the image to the position: K_O 2 with kod 8 gives K_P 2 and
            // K_O -8. K_P must be set first, because the next line overwrites the code it is taken
            // from.
            b.XYpol = b.XY;
            b.Zpol = VyskaNeboNedef(b.Z);
            kk.K_P = int8_t(std::abs(kk.K_O));
            kk.K_O = int8_t(-kod);
            b.BStatS1 |= PolZObrazu;
        } else {
            if (kk.K_P == 0) {
                // With a position present but no code for it, the sign of the image code decides.
                // K_O 3 with kod 8 becomes K_P -3 and K_O 8, whereas K_O -3 becomes K_P 3 and K_O
                // -8.
                const bool kladny = kk.K_O > 0;
                kk.K_P = int8_t(kladny ? -3 : 3);
                kk.K_O = int8_t(kladny ? kod : -kod);
            } else {
                if (kk.K_P > 0)
                    kk.K_P = 3;
                kk.K_O = int8_t(-kod);
            }
            if (b.Zpol == 0 && b.Z == 0)
                b.Zpol = UndefCoord;
        }
    } else if (!Def(b.XYpol.Y)) {
        // Without a position its height, code and change bit have no meaning, and the image code
        // loses its minus sign.
        b.Zpol = UndefCoord;
        kk.K_P = 0;
        kk.K_O = int8_t(std::abs(kk.K_O));
        b.BStatS1 &= uint16_t(~bs1PolZmena);
    } else {
        b.BStatS1 |= PolZObrazu;
        if (kk.K_P == 0)
            kk.K_P = -3;
    }
    // Whichever branch was taken, a defined position ends with the height of the image point, or
    // with none when that height is 0.
    if (Def(b.XYpol.Y))
        b.Zpol = VyskaNeboNedef(b.Z);
    // Only the codes, the status and the position can differ here, as the branches above leave the
    // number, XY and Z alone. A field changed by a new rule has to join this comparison, or the
    // caller will not write the point back.
    return b.KK != old.KK || b.BStatS1 != old.BStatS1 || b.XYpol.X != old.XYpol.X ||
           b.XYpol.Y != old.XYpol.Y || b.Zpol != old.Zpol;
}

} // namespace

// Corrects the list point by point and returns one text line for each point whose image and
// position are still further apart than MaxObrazPoloha. Without list data the result is empty.
std::vector<std::string> NormalizujSeznam(TXyzObj0& list) {
    std::vector<std::string> lines;
    TXyzData0* data = list.XYZData();
    if (!data)
        return lines;
    const TBezZmen bezZmen(list);
    const int8_t kod = VychoziKod(list);
    TXyzActPoint& a = *data->ActBod;
    for (int32_t i = 1; i <= data->GetCount(); ++i) {
        a.FDIndex = i;
        if (!data->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
            continue;
        // The work is done on a copy, so that a point that needs no change causes no write.
        TDSezRec_2 b = a.FBod();
        if (NormalizujBod(b, kod)) {
            list.RewriteBod(b, nullptr);
            data->ReadBodA(a, i);
        }
        // The distance is measured on the corrected copy. A position just copied from the image
        // therefore gives 0 and no line, and one dropped as a zero is not measured at all.
        if ((Def(b.XYpol.X) || Def(b.XYpol.Y)) && DistDP(b.XY, b.XYpol) > MaxObrazPoloha)
            lines.push_back(
                platform::Format("%s obraz_poloha=%0.2f m", {list.TiskCisBod(b.CbN), DistDP(b.XY, b.XYpol)}));
    }
    return lines;
}

// A negative OID marks a row that came from the list, as BodySeznamu sets it, and such a row gets
// a fixed text. For a drawing point the texts of all its set bits are joined in the order of the
// table; each begins with a space, which serves as the separator.
std::string PopisChyby(const TWorkSourRec2& w) {
    if (w.OID < 0)
        return " Bod seznamu souřadnic";
    static constexpr std::pair<uint16_t, const char*> texty[] = {
        {tbBezVazby, " Chybí vazba na seznam"},
        {tbNeuplne, " Chybné číslo bodu"},
        {tbRuznaCisla, " Různa čísla pro stejné souř. obrazu "},
        {tbJineSour, " Bod ma v seznamu jiné souřadnice"},
        {tbJineCislo, " V seznamu je bod s jiným číslem"},
        {tbNeniVSez, " Bod není v seznamu souřadnic"},
        {tbBezCisla, " Chybí číslo bodu"},
        {tbChybaKK, " Chyba v kódu kvality"},
        {tbBodPole, " Duplicitní značka bod.pole"},
    };
    std::string s;
    for (const auto& [bit, text] : texty)
        if (WsLow(w) & bit)
            s += text;
    return s;
}

// True when each row is a drawing point that has all three bits set; further bits do not matter.
// One list row in the group, with its negative OID, is enough for false, and so is an empty group.
bool DoSeznamuLze(const std::vector<TWorkSourRec2>& rows) {
    constexpr uint16_t bity = tbBezCisla | tbNeniVSez | tbBezVazby;
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const TWorkSourRec2& w) {
        return w.OID > 0 && (WsLow(w) & bity) == bity;
    });
}

// Works only on points with Ngraf 0, so the counts of drawing points have to be up to date before
// the call.
void NormalizujNepouzite(TXyzObj0& list) {
    TXyzData0* data = list.XYZData();
    if (!data)
        return;
    const TBezZmen bezZmen(list);
    TXyzActPoint& a = *data->ActBod;
    for (int32_t i = 1; i <= data->GetCount(); ++i) {
        a.FDIndex = i;
        if (!data->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp) || a.FBod().Ngraf != 0)
            continue;
        TDSezRec_2 b = a.FBod();
        const bool nulaPoloha = b.XYpol.Y == 0;
        // Here the result is fixed, unlike in NormalizujBod: an image code of 1, 2 or 3 ends as
        // K_O -8 and K_P 3 whatever the list's own code is.
        if (std::abs(b.KK.K_O) < 4 && !Def(b.XYpol.Y)) {
            b.KK = {-8, 3};
            b.XYpol = b.XY;
            b.Zpol = VyskaNeboNedef(b.Z);
            b.BStatS1 |= PolZObrazu;
        } else if (nulaPoloha && (std::abs(b.KK.K_O) < 4 || b.XY.Y > 400000)) {
            // An accurate code becomes 8 and another one keeps its size without the sign, so -5
            // gives 5. The mask below clears the two top status bits, PolZObrazu among them.
            b.KK = {int8_t(std::abs(b.KK.K_O) < 4 ? 8 : std::abs(b.KK.K_O)), 0};
            PolohaNedef(b);
            b.BStatS1 &= 0x3FFF;
        } else {
            continue;
        }
        list.RewriteBod(b, nullptr);
        data->ReadBodA(a, i);
    }
}

// Does nothing without a list or when the drawing's RepXY_2 is not above ss_qyd. The points too
// far apart go to a file named after the drawing, and the user is told only when a dialog port is
// set; the file is written either way.
void NormalizujSeznamKresby(TAbstractRepos& r) {
    if (!r.XSezObj || r.RepXY_2() <= ss_qyd)
        return;
    const std::vector<std::string> lines = NormalizujSeznam(*r.XSezObj);
    if (lines.empty())
        return;
    const std::string file = platform::ChangeFileExt(r.GetFileName(), "_ErrObrPol.txt");
    WriteTextLines(file, lines);
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
        d->ShowMessage("Body s rozdílem obraz_poloha větším než 15 m\nbyly zapsány do souboru\n" + file);
}

namespace {

constexpr int32_t CisloUplne = 7; // TestCisla: territory, sketch and point part

constexpr uint8_t TypLinie = 's';
constexpr uint8_t TypPopis = 'l';
constexpr uint8_t TypPopis15 = '}';
constexpr uint8_t TypZnacka = 'q';
constexpr uint8_t TypZnackaX = 'x';
constexpr int32_t TypBDetail = 3;

constexpr uint16_t bsNovyBod = 6;
constexpr uint16_t bsNovyBodZ = 14;
constexpr uint32_t PutBodOprava = 0x1020;
// Closer than this a list point lies at the place of a new one.
constexpr double NaMiste = 0.0005;

} // namespace

// The low seven bits are ignored and the rest must equal one of the listed values as a whole.
// 0x0985 is reduced to 0x0980 and accepted, while 0x2800 is refused although 0x2000 and 0x0800 are
// both listed.
bool Opravitelna(uint16_t w1) {
    static constexpr uint16_t hodnoty[] = {0x0800, 0x0880, 0x0980, 0x2000, 0x2080, 0x2180,
                                           0x4000, 0x4080, 0x4100, 0x4200, 0x4300, 0x6000,
                                           0x6080, 0x6100, 0x6180, 0xC000, 0xE000, 0xE080};
    const uint16_t v = w1 & uint16_t(~0x7F);
    return std::find(std::begin(hodnoty), std::end(hodnoty), v) != std::end(hodnoty);
}

namespace {
constexpr uint16_t efBodPole = 0x0800;

bool DefL(int32_t v) {
    return v != UndefCoordL;
}

// The window's grid off for the scope, on again on every path; the hook is held as it was at the start.
class TMrizkaVypnuta {
public:
    // An empty hook is allowed and makes both ends of the scope do nothing; calling an empty
    // std::function would throw. Copying is barred below, as each copy would switch the grid on
    // again at its own end.
    explicit TMrizkaVypnuta(std::function<void(bool)> povol) : FPovol(std::move(povol)) {
        if (FPovol)
            FPovol(false);
    }
    ~TMrizkaVypnuta() {
        if (FPovol)
            FPovol(true);
    }
    TMrizkaVypnuta(const TMrizkaVypnuta&) = delete;
    TMrizkaVypnuta& operator=(const TMrizkaVypnuta&) = delete;

private:
    const std::function<void(bool)> FPovol;
};

} // namespace

// FXYZ is a plain pointer to the list owned by the store, so the list has to outlive this object
// and must not be replaced meanwhile. The store for the drawing's points is chosen by the number
// of elements; the list rows are held in memory.
TQydTestSez::TQydTestSez(TAbstractRepos& r, bool nemalNeprovGP)
    : R(r), FXYZ(r.XSezObj.get()), FJeXY2(r.RepXY_2()), FNemalNeprovGP(nemalNeprovGP) {
    wsez = std::make_unique<TWorkSour>(&r, WorkSourTyp(r.Count()));
    wsezSez = std::make_unique<TWorkSour>(&r, styMemory);
    wrA.reserve(128);
}

TQydTestSez::~TQydTestSez() = default;

// The list's number check, 0 also for a number without a point part: a 12-digit number always has its
// sketch part, so the list's check alone never tells a point without number.
int32_t TQydTestSez::TestCisla(const TCisloBoduKM& cb) const {
    return FXYZ->JeBezCb(cb) ? 0 : FXYZ->TestCisla(cb);
}

// Every point of the drawing that the test takes into the work list.
void TQydTestSez::VyberBody() {
    const TProgressRun progress("Výběr bodů z kresby", R.Count());
    TRepStatRec& c = R.St;
    R.StartAll(c);
    while (R.NextObjektSeq(c)) {
        TElemObj& el = *c.ActObj;
        const uint16_t flag = el.eh().EFlag;
        // Elements with efPotvrzenyGP are left out only if the object was created with
        // nemalNeprovGP, the others with these flags in any case.
        if ((flag & (0x8000 | efOrMapa)) || ((flag & efPotvrzenyGP) && FNemalNeprovGP))
            continue;
        TFeatureRec feat;
        if (R.JeFeat && R.LFeaM && R.LFeaM->GetFeat(el.IdfEl(), feat)) {
            // Only the low three bits select the mode: KrAtr 12 gives 4 and switches numbers on,
            // KrAtr 9 gives 1 and switches them off. The other modes leave the element's setting
            // as it is. This has to come before ToWorkSour collects the element's points.
            const int32_t mode = feat.KrAtr & 7;
            if (mode == 0 || mode == 4)
                el.SetBezCisel(false);
            else if (mode == 1)
                el.SetBezCisel(true);
        }
        const uint8_t typ = TypeCode(el.TypEl());
        if ((typ == TypZnacka || typ == TypZnackaX) && JeZnackaBodPole(el.Symb()) && (flag & efBodPole) &&
            FXYZ->GetKat(el.SymbCBN()) < 1)
            continue;
        // An element that throws does not end the selection. Rows it added before the exception
        // stay in the work list.
        try {
            el.ToWorkSour(int32_t(el.ElInd), *wsez, false);
        } catch (const std::exception&) {
            // The next element follows.
        }
    }
    // The count bounds the walk in DalsiSkupina, so it is taken after the last row has been added.
    nSez = wsez->NumRec();
}

// The list points at the position into Cb_A, and the rows of those the list finds by their own numbers
// into the second work list.
void TQydTestSez::BodySeznamu(const TDPoint& p) {
    FXYZ->NejBlizsiBl(p, 0);
    const TBlizkeGds& bl = *FXYZ->BlXyz;
    for (int32_t k = 0; k < bl.nBlizObj; ++k) {
        const TObjIdent2& d = bl.BlizkeObj[size_t(k)].o.Data;
        const TCisloBoduKM cb = d.cbN();
        // The search may return one number several times. Only its first find enters Cb_A, which
        // lets DalsiSkupina match a drawing point to a single entry.
        bool uz = false;
        for (const TCbCisTestErr& e : Cb_A) {
            const TCisloBoduKM ecb = e.oi.cbN();
            uz = uz || FXYZ->CbCompare(&ecb, &cb) == 0;
        }
        if (uz)
            continue;
        // The entry is made before the record is checked. A find whose record is deleted or
        // carries another number still counts as a number at this position, but gets no row in
        // wsezSez. The use count starts at 0 and is raised in DalsiSkupina.
        Cb_A.push_back({d, 0, FXYZ->GseTypb(cb), d.P[1].X != UndefCoord});
        const int32_t tc = TestCisla(cb);
        // The find's record read by its index: the list's point of the number when it carries it (a list
        // holds a number once), without a look-up by number.
        TXyzData0& data = *FXYZ->XYZData();
        TXyzActPoint& a = *data.ActBod;
        if (!data.ReadBodA(a, int32_t(d.IDO4)) || JeSmazany(a.FBod().RTyp) || FXYZ->CbCompare(&a.FBod().CbN, &cb) != 0)
            continue;
        a.FDIndex = int32_t(d.IDO4);
        const TDSezRec_2& b = a.FBod();
        TWorkSourRec2& w = wsezSez->Wr;
        // The row buffer is shared by all additions, so it is reset first and nothing of the
        // previous row survives.
        w = TWorkSourRec2{};
        // The sign tells list rows from drawing rows: list record 57 gets OID -57 and Pid 57.
        w.OID = -int32_t(d.IDO4);
        w.Pid = int32_t(d.IDO4);
        w.XYL = R.TrObj->DP_LP(b.XY);
        w.XYpol = JeDefBod(b.XYpol) ? R.TrObj->DP_LP(b.XYpol) : UndefLPoint;
        w.exN.KK = b.KK;
        w.exN.cbN = b.CbN;
        w.TopN = -1;
        uint16_t w1 = b.BStatS;
        if (tc == 0)
            w1 |= tbBezCisla;
        else if (tc != CisloUplne)
            w1 |= tbNeuplne;
        SetWsLow(w, w1);
        SetWsHigh(w, b.BStatS1);
        wsezSez->AddWr(false);
        const int32_t n = wsezSez->NumRec();
        // wsezSez is filled group after group and is not sorted, so the rows of one group lie
        // together and a first and last index describe them. Both stay -1 for a group without list
        // rows.
        if (serr.ZacSez < 0)
            serr.ZacSez = n;
        serr.KonSez = n;
    }
}

// Collects the next run of records with equal image position into wrA, its range into serr and the
// list points there into Cb_A. On entry wr0 must already hold record iSez and wsez must be sorted
// by position, otherwise one place would fall into several groups. False means that the records
// are used up.
bool TQydTestSez::DalsiSkupina() {
    wrA.clear();
    serr = TCbTestErr{iSez, iSez, -1, -1, 0};
    Cb_A.clear();
    nDetail = nPole = 0;
    if (iSez > nSez)
        return false;
    const TLPoint xy = wr0.XYL;
    BodySeznamu(R.TrObj->LP_DP(xy));
    do {
        TWorkSourRec2 w = wr0;
        const int32_t tc = TestCisla(w.exN.cbN);
        // PomInd tells how the point stands to the list: -2 no list point at this position, -1
        // only points with other numbers, 0 or more the index of its own number in Cb_A.
        int32_t pom = Cb_A.empty() ? -2 : -1;
        for (size_t k = 0; k < Cb_A.size(); ++k) {
            const TCisloBoduKM ecb = Cb_A[k].oi.cbN();
            if (FXYZ->CbCompare(&ecb, &w.exN.cbN) == 0) {
                pom = int32_t(k);
                ++Cb_A[k].nGra;
            }
        }
        w.PomInd = pom;
        uint16_t w1 = WsLow(w), w2 = WsHigh(w);
        if (pom == -2) {
            w1 |= tbNeniVSez;
        } else if (pom == -1) {
            w1 |= tbJineCislo;
        } else {
            w1 |= tbVSez;
            const TCbCisTestErr& e = Cb_A[size_t(pom)];
            // Positions are compared exactly, after conversion from the drawing's units. The bit
            // is cleared as well as set, so a value brought along by the record does not survive
            // the comparison.
            if (FJeXY2 > ss_qyd && e.JePol) {
                const bool jina = !DefL(w.XYpol.Y) || R.TrObj->LP_DP(w.XYpol).X != e.oi.P[1].X ||
                                  R.TrObj->LP_DP(w.XYpol).Y != e.oi.P[1].Y;
                w2 = jina ? uint16_t(w2 | tbJinaPoloha) : uint16_t(w2 & ~tbJinaPoloha);
            }
        }
        if (tc != CisloUplne)
            w1 |= tc == 0 ? tbBezCisla : tbNeuplne;
        SetWsLow(w, w1);
        SetWsHigh(w, w2);
        serr.stat4 |= w.stat4;
        serr.Kon = iSez;
        wrA.push_back(w);
        ++iSez;
        // One record is read ahead to see whether the position goes on. After the last record iSez
        // is nSez + 1, and the loop condition tests that before it looks at wr0. IndP keeps the
        // record's place, where TestSkupiny writes it back.
        wsez->GetWr(wr0, iSez);
        wr0.IndP = iSez;
    } while (iSez <= nSez && wr0.XYL == xy);
    // nDetail counts the different detail numbers in use at this place, nPole the other numbers
    // used more than once. Two detail points with numbers 5 and 6 give nDetail 2, one control
    // point drawn twice gives nPole 1.
    for (const TCbCisTestErr& e : Cb_A) {
        if (e.nGra > 0 && e.typB == TypBDetail)
            ++nDetail;
        else if (e.nGra > 1)
            ++nPole;
    }
    return !wrA.empty();
}

// Sets the error bits of each row and of the group as a whole. Only whether err is 0 matters, not
// how far it has risen.
void TQydTestSez::TestSkupiny() {
    int32_t err = 0;
    uint16_t g1 = uint16_t(serr.stat4 & 0xFFFF);
    uint16_t g2 = uint16_t(serr.stat4 >> 16);
    for (TWorkSourRec2& w : wrA) {
        uint16_t w1 = WsLow(w);
        const TKK2Rec kk = w.exN.KK;
        if (w.eltyp != TypPopis && w.eltyp != TypPopis15 && FJeXY2 > ss_qyd) {
            // Three separate faults of the codes: an accurate image code or a position code
            // without a position, a position code outside -3 to 3, and a position that differs
            // from the list's. K_O -8 with K_P 3 and no position falls under the first.
            const bool a = std::abs(kk.K_O) < 4 || (kk.K_P != 0 && !DefL(w.XYpol.Y));
            const bool b = kk.K_P > 3 || kk.K_P < -3;
            const bool c = !(w1 & tbNeniVSez) && (WsHigh(w) & tbJinaPoloha);
            if (a || b || c)
                g1 |= tbChybaKK;
            err += int32_t(a) + int32_t(b);
            if (c) {
                g2 |= tbJinaPoloha;
                err += !a && !b;
            }
        }
        const uint16_t bity[] = {tbNeniVSez, tbJineCislo};
        for (uint16_t bit : bity)
            if (w1 & bit) {
                g1 |= bit;
                ++err;
            }
        if (w1 & tbBezCisla) {
            g1 |= tbBezCisla;
            ++err;
        } else if (w1 & tbNeuplne) {
            g1 |= tbNeuplne;
            ++err;
        }
        if (w.Pid == 0) {
            ++err;
            g1 |= tbBezVazby;
            w1 |= tbBezVazby;
        }
        SetWsLow(w, w1);
    }
    // Two detail numbers at one position put all rows of the group in doubt, so each of them gets
    // the bit, also those that match a list point.
    if (nDetail > 1)
        for (TWorkSourRec2& w : wrA) {
            SetWsLow(w, WsLow(w) | tbRuznaCisla);
            g1 |= tbRuznaCisla;
            ++err;
        }
    if (nPole > 0)
        for (const TCbCisTestErr& e : Cb_A) {
            if (e.typB >= TypBDetail)
                continue;
            const TCisloBoduKM ecb = e.oi.cbN();
            for (TWorkSourRec2& w : wrA)
                if (FXYZ->CbCompare(&ecb, &w.exN.cbN) == 0) {
                    SetWsLow(w, WsLow(w) | tbBodPole);
                    g1 |= tbBodPole;
                    ++err;
                }
        }
    // The rows go back before the test for errors, so a group without any also keeps its findings
    // in the work list.
    for (const TWorkSourRec2& w : wrA)
        wsez->PutWr(w, w.IndP);
    serr.stat4 = uint32_t(g1) | uint32_t(g2) << 16;
    if (err == 0)
        return;
    // The comparison is exact: any further bit keeps the group out of this count. AutokorekceVazeb
    // selects its groups by the same value.
    if (g1 == tbJenBezVazby)
        ++JenNePID;
    if (g1 & tbChybaKK)
        ++JeKKerr;
    mErr.AddErr(serr);
}

// Starts from empty results, so without a list no group is left from an earlier run. Pending
// changes are posted before the drawing is read and again after the corrections.
void TQydTestSez::TestVazeb(bool autokorekce) {
    FMemSez.Clear();
    mErr.Clear();
    wsez->Clear();
    wsezSez->Clear();
    JenNePID = JeKKerr = 0;
    if (!FXYZ)
        return;
    R.Post();
    VyberBody();
    const TUpdateBatch batch(R);
    const TBezZmen bezZmen(*FXYZ);
    const TProgressRun progress("Kontrola vazby na seznam", nSez);
    wsez->Sort(&TWorkSour::CompXY);
    // The first record has to be loaded here, because DalsiSkupina expects its first record in wr0
    // and itself reads only the following ones.
    iSez = 1;
    wsez->GetWr(wr0, iSez);
    wr0.IndP = iSez;
    while (DalsiSkupina()) {
        ProgressList().SetHotovo(iSez);
        TestSkupiny();
    }
    if (autokorekce)
        Autokorekce();
    R.Post();
}

// A new list point from a drawing point; noveCislo: it took a substitute number, its own being incomplete.
TDSezRec_2 TQydTestSez::NovyBod(const TWorkSourRec2& w, bool& noveCislo) {
    const TDataTransfObj& tr = *R.TrObj;
    TDSezRec_2 b{};
    b.RTyp = RTypBod;
    b.yxzp = 1;
    b.DT = NowDT();
    b.ZapRef = b.RefPoz = -1;
    b.atrN = w.exN.batr;
    noveCislo = WsLow(w) & (tbBezCisla | tbNeuplne);
    if (noveCislo) {
        // The substitute number comes with an attribute whose lower half is set to 7 and whose
        // upper half is kept: 0x83 becomes 0x87.
        b.CbN = R.NewNahCb();
        b.atrN = uint8_t((b.atrN & 0xF0) | 7);
    } else {
        b.CbN = w.exN.cbN;
    }
    b.XY = tr.LP_DP(w.XYL);
    b.Z = tr.ToDouble(w.Z);
    const bool pol = DefL(w.XYpol.Y);
    b.XYpol = pol ? tr.LP_DP(w.XYpol) : UndefDPoint;
    b.Zpol = pol && DefL(w.Zpol) ? tr.ToDouble(w.Zpol) : UndefCoord;
    b.KK = w.exN.KK;
    b.BStatS = bsNovyBod;
    // A height of 0 counts as none, so only a point with another height gets the status and yxzp
    // value for a point with height.
    if (b.Z != 0) {
        b.BStatS = bsNovyBodZ;
        b.yxzp = 17;
    }
    if (pol)
        b.BStatS1 = PolZObrazu;
    return b;
}

// A new point to be added, reconciled with the points of this run and of the list: one at its place is
// taken over whole, its number taken elsewhere gives way to a further substitute number. The run records
// it once the list took it.
void TQydTestSez::UkladanyBod(TDSezRec_2& bod) {
    // Each new number is checked again from the start, since it may be taken as well. With its
    // number in the list 3 m away, the point gets a substitute number and goes round once more;
    // with the list point 0.0002 away it becomes that list point.
    for (;;) {
        int32_t i = -1;
        const int32_t g = FMemSez.GotoBod(bod, i);
        if (g == 1 || g == -2) {
            FMemSez.GetBodD(bod, i);
            return;
        }
        if (g == 0 && FXYZ->GetBod(bod.CbN)) {
            const TDSezRec_2& s = FXYZ->XYZData()->ActBod->FBod();
            if (DistDP(s.XY, bod.XY) >= NaMiste) {
                bod.CbN = R.NewNahCb();
                continue;
            }
            bod = s;
        } else if (g == -1) {
            bod.CbN = R.NewNahCb();
            continue;
        }
        return;
    }
}

// How a group is corrected: 1 the point added to the list, 2 the list point rewritten, 3 the list point of
// the chosen row rewritten under the new number (cbSez its number now), 0 not at all. rows: the group's
// drawing points then its list rows, each list row with the count of drawing points referring to it.
int32_t TQydTestSez::Rozhodni(const TCbTestErr& e, std::vector<TWorkSourRec2>& rows, TDSezRec_2& bod,
                              TCisloBoduKM& cbSez) {
    const int32_t n = e.Kon - e.Zac + 1;
    // From here on PomInd of a list row is a counter, and that of a drawing row becomes an index
    // into rows. The value stored by DalsiSkupina pointed into Cb_A, which has since been filled
    // for other groups.
    for (size_t k = size_t(n); k < rows.size(); ++k)
        rows[k].PomInd = 0;
    for (int32_t k = 0; k < n; ++k) {
        TWorkSourRec2& d = rows[size_t(k)];
        if (d.PomInd < 0)
            continue;
        d.PomInd = -1;
        for (size_t j = size_t(n); j < rows.size(); ++j)
            if (FXYZ->CbCompare(&rows[j].exN.cbN, &d.exN.cbN) == 0) {
                d.PomInd = int32_t(j);
                ++rows[j].PomInd;
                break;
            }
    }
    // A complete number weighs 10000, a position taken from the image 4000, and the drawing points
    // that refer to the list row are added. A complete number with the position bit and three
    // references scores 14003, an incomplete one without the bit and with one reference scores 1.
    const auto skore = [&](size_t k) {
        const TWorkSourRec2& w = rows[k];
        int32_t s = (WsLow(w) & (tbBezCisla | tbNeuplne)) ? 0 : 10000;
        if (WsHigh(w) & PolZObrazu)
            s += 4000;
        if (int32_t(k) >= n)
            s += w.PomInd;
        else if (w.PomInd >= 0)
            s += rows[size_t(w.PomInd)].PomInd;
        return s;
    };
    // The first row wins a tie. The result is -1 for an empty range and also when no row scores
    // above 0.
    const auto nejlepsi = [&](size_t od, size_t po) {
        int32_t best = -1, bestS = 0;
        for (size_t k = od; k < po; ++k)
            if (skore(k) > bestS) {
                bestS = skore(k);
                best = int32_t(k);
            }
        return best;
    };
    // The drawing always supplies a row, its first one if none scores. iwra is a member because
    // Oprav later takes the coordinates from the same row.
    iwra = std::max(nejlepsi(0, size_t(n)), 0);
    const int32_t iwraS = nejlepsi(size_t(n), rows.size());
    bool noveCislo = false;
    bod = NovyBod(rows[size_t(iwra)], noveCislo);
    if (iwraS < 0) {
        UkladanyBod(bod);
        return 1;
    }
    const TWorkSourRec2& sez = rows[size_t(iwraS)];
    // The look-up also moves the list's cursor to the point, and the record read below as well as
    // a rewrite in Oprav depend on that.
    if (!FXYZ->GetBod(sez.exN.cbN))
        return 0;
    if (noveCislo) {
        cbSez = sez.exN.cbN;
        return 3;
    }
    const TDSezRec_2 bodSez = FXYZ->XYZData()->ActBod->FBod();
    const TWorkSourRec2& d = rows[size_t(iwra)];
    // The list point is kept as it is when it scores higher or when both sides have the same upper
    // status, and the drawing's lines are then fitted to it.
    if (skore(size_t(iwraS)) > skore(size_t(iwra)) || WsHigh(d) == WsHigh(sez)) {
        bod = bodSez;
        return 2;
    }
    // Only the drawing has the position, so the list point takes the drawing's data but stays
    // under its own number.
    if (WsHigh(d) == PolZObrazu && WsHigh(sez) != PolZObrazu) {
        bod.CbN = bodSez.CbN;
        return 2;
    }
    return 0;
}

// The element of a work point in the main cursor, when it still has the point: a symbol, or a vertex of its
// index.
TElemObj* TQydTestSez::PrvekBodu(const TWorkSourRec2& w) {
    // The cursor is moved only when it stands on another element, so successive points of one
    // element need a single look-up.
    TElemObj& el = *R.St.ActObj;
    if (el.ElInd != w.OID && !R.GotoObj_(R.St, w.OID))
        return nullptr;
    const uint8_t typ = TypeCode(el.TypEl());
    if (typ == TypZnacka || typ == TypZnackaX)
        return &el;
    return w.Idv >= 0 && w.Idv < el.nVertex() ? &el : nullptr;
}

// A line vertex of the group takes the number, codes and status of the corrected point, its link and the
// coordinates of the chosen drawing point; other elements keep theirs.
void TQydTestSez::ZapisBod(const TWorkSourRec2& w, const TWorkSourRec2& vybrany, const TDSezRec_2& bod,
                           int32_t cil) {
    TElemObj* prvek = PrvekBodu(w);
    if (!prvek || TypeCode(prvek->TypEl()) != TypLinie)
        return;
    TElemObj& el = *prvek;
    const int32_t i = w.Idv;
    el.SetVeCbN(i, R.ToCisloK(bod.CbN));
    el.SetVeKKop(i, bod.KK);
    el.SetVePID(i, cil);
    el.SetLXY(i, vybrany.XYL);
    el.SetVeZL(i, vybrany.Z);
    el.SetLXYpol(i, vybrany.XYpol);
    el.SetVeZLpol(i, vybrany.Zpol);
    el.SetVeStat2(i, bod.BStatS1);
    R.ReWriteElement_1(el, false);
    // A changed element makes the collected work records out of date, which Autokorekce and
    // SezTest2 learn from this flag.
    FJeOpakuj = true;
}

// A correction carried out: the point added to the list (1) or the list point rewritten (2, 3 under the
// new number, cbSez the number it had), the group's line vertices linked to it and the group done.
bool TQydTestSez::Oprav(TCbTestErr& e, const std::vector<TWorkSourRec2>& rows, int32_t rozhodnuti,
                        TDSezRec_2& bod, const TCisloBoduKM& cbSez) {
    const int32_t n = e.Kon - e.Zac + 1;
    bod.Ngraf = uint16_t(n);
    if (rozhodnuti == 1) {
        // The second look-up is not only a check: it sets the cursor to the added point, whose
        // index becomes the link target below.
        if (FXYZ->PutBod1(bod, PutBodOprava, "") < 0 || !FXYZ->GetBod(bod.CbN))
            return false;
        int32_t i = -1;
        FMemSez.AddBod(bod, i);
    } else {
        // The list point first takes the new number through the list's renumbering, which keeps its number
        // index, then the record.
        TCisloBoduKM stare = cbSez, nove = bod.CbN;
        if (rozhodnuti == 3 && (FXYZ->ZmenaCislaBKM(stare, nove, TKK2Rec{}) != 0 || !FXYZ->GetBod(bod.CbN)))
            return false;
        // For decision 2 no look-up is made here. The cursor still stands where Rozhodni left it,
        // so nothing may move it between the two calls.
        if (!FXYZ->RewriteBod(bod, nullptr))
            return false;
    }
    const int32_t cil = FXYZ->XYZData()->ActBod->FDIndex;
    const TWorkSourRec2 vybrany = rows[size_t(iwra)];
    for (int32_t k = 0; k < n; ++k)
        ZapisBod(rows[size_t(k)], vybrany, bod, cil);
    // Marks the group as done without removing it, as callers go through mErr by index. On a
    // failed write the method returns earlier and the group stays listed.
    e.Zac = -1;
    return true;
}

// Each listed group with one sound correction corrected.
void TQydTestSez::Autokorekce() {
    FJeOpakuj = false;
    for (int32_t g = 0; g < mErr.Count(); ++g) {
        TCbTestErr& e = mErr.FErrI(g);
        if (!Opravitelna(uint16_t(e.stat4 & 0xFFFF)))
            continue;
        std::vector<TWorkSourRec2> rows = RadkySkupiny(g);
        TDSezRec_2 bod;
        TCisloBoduKM cbSez;
        if (const int32_t rozhodnuti = Rozhodni(e, rows, bod, cbSez))
            Oprav(e, rows, rozhodnuti, bod, cbSez);
    }
    // A repeated test is asked for only when an element was changed and some groups still remain;
    // if all were corrected, the flag goes back to false.
    if (FJeOpakuj) {
        mErr.Pack();
        FJeOpakuj = mErr.Count() > 0;
    }
}

// Adds the first drawing point of a group to the list at the user's wish. A group already done has
// Zac -1 and is refused. Points added earlier since the last TestVazeb are still in FMemSez, so
// their numbers and places are respected.
bool TQydTestSez::DoSeznamu(int32_t g) {
    if (g < 0 || g >= mErr.Count() || mErr.ReadFErrI(g).Zac <= 0)
        return false;
    const std::vector<TWorkSourRec2> rows = RadkySkupiny(g);
    // Has to name the row that the new point is made from, as Oprav gives the coordinates of row
    // iwra to the lines.
    iwra = 0;
    bool noveCislo = false;
    TDSezRec_2 bod = NovyBod(rows[0], noveCislo);
    UkladanyBod(bod);
    return Oprav(mErr.FErrI(g), rows, 1, bod, {});
}

// Works in two passes: the list's codes and positions are first written into the work records,
// then the changed records are carried to their elements. True means that there were such groups,
// even if no record was changed, and leads SezTest2 to test again.
bool TQydTestSez::AutokorekceKK() {
    if (JeKKerr <= 0)
        return false;
    const TProgressRun progress("Autokorekce KK", mErr.Count());
    R.Post();
    R.InvalidateMainCursor();
    const TDataTransfObj& tr = *R.TrObj;
    int32_t opraveno = 0;
    for (int32_t g = 0; g < mErr.Count(); ++g) {
        progress.Step();
        const TCbTestErr& e = mErr.ReadFErrI(g);
        if (!(e.stat4 & tbChybaKK))
            continue;
        for (int32_t k = e.Zac; k > 0 && k <= e.Kon; ++k) {
            TWorkSourRec2 w;
            wsez->GetWr(w, k);
            if (!FXYZ->GetBod(w.exN.cbN))
                break;
            const TDSezRec_2& b = FXYZ->XYZData()->ActBod->FBod();
            const bool jinaPoloha = WsHigh(w) & tbJinaPoloha;
            // The record is left alone when its codes equal the list's, its position is not marked
            // as different and a positive position code has a position to go with it.
            if (!jinaPoloha && !(w.exN.KK.K_P > 0 && !DefL(w.XYpol.Y)) && w.exN.KK == b.KK)
                continue;
            w.exN.KK = b.KK;
            const bool pol = JeDefBod(b.XYpol);
            w.XYpol = pol ? tr.DP_LP(b.XYpol) : UndefLPoint;
            w.Zpol = pol && Def(b.Zpol) ? tr.ToLong(b.Zpol) : UndefCoordL;
            SetWsHigh(w, pol ? uint16_t(WsHigh(w) | PolZObrazu) : uint16_t(WsHigh(w) & ~PolZObrazu));
            w.Zmena = 1;
            wsez->PutWr(w, k);
            ++opraveno;
        }
    }
    if (opraveno > 0) {
        // This sort breaks the ranges kept in mErr, which refer to the order by position. They
        // must not be used again before TestVazeb has rebuilt them.
        wsez->Sort(&TWorkSour::CompZpet1);
        const TStatBits naMiste(R.FStat, rsInPlace | rsNoSez | rsInPlaceVfk);
        TElemObj* el = nullptr;
        TWorkSourRec2 w;
        for (int32_t k = 1; k <= wsez->NumRec(); ++k) {
            wsez->GetWr(w, k);
            if (!w.Zmena)
                continue;
            // An element is posted once, when the next record belongs to another one, and the last
            // element after the loop. This needs the records of one element to stand together.
            // Records whose element cannot be found are passed over.
            if (!el || el->ElInd != w.OID) {
                if (el)
                    el->Post();
                el = R.GotoObj_(R.St, w.OID) ? R.St.ActObj.get() : nullptr;
            }
            if (el)
                R.WorkSourToElem(w, *el);
        }
        if (el)
            el->Post();
    }
    return true;
}

// Links the groups whose only fault is the missing link to the list point with the number of their
// first record, then corrects the unused list points.
void TQydTestSez::AutokorekceVazeb() {
    if (JenNePID > 0) {
        const TMrizkaVypnuta mrizka(PovolMrizku);
        const TProgressRun progress("Autokorekce vazeb", mErr.Count());
        R.Post();
        R.InvalidateMainCursor();
        for (int32_t g = 0; g < mErr.Count(); ++g) {
            progress.Step();
            TCbTestErr& e = mErr.FErrI(g);
            if (e.Zac <= 0 || (e.stat4 & 0xFFFF) != tbJenBezVazby)
                continue;
            TWorkSourRec2 w;
            wsez->GetWr(w, e.Zac);
            if (!FXYZ->GetBod(w.exN.cbN))
                continue;
            TXyzActPoint& a = *FXYZ->XYZData()->ActBod;
            // The list point records how many drawing points the group has: records 11 to 13 give
            // 3.
            a.Bod().Ngraf = uint16_t(e.Kon - e.Zac + 1);
            FXYZ->PutBodA(a);
            const int32_t cil = a.FDIndex;
            for (int32_t k = e.Zac; k <= e.Kon; ++k) {
                wsez->GetWr(w, k);
                TElemObj* prvek = PrvekBodu(w);
                if (!prvek)
                    continue;
                TElemObj& el = *prvek;
                // A symbol has one link and one number for the whole element, while other elements
                // hold them for each vertex.
                if (TypeCode(el.TypEl()) == TypZnacka || TypeCode(el.TypEl()) == TypZnackaX) {
                    el.SetSymbPID(cil);
                    el.SetSymbCBNK(R.ToCisloK(w.exN.cbN));
                } else {
                    el.SetVePID(w.Idv, cil);
                    el.SetVeCbN(w.Idv, R.ToCisloK(w.exN.cbN));
                }
                el.Post();
                w.stat4 = 0;
                wsez->PutWr(w, k);
            }
            e.stat4 = 0;
            e.Zac = -1;
        }
        R.Post();
        mErr.Pack();
    }
    // Comes after the linking, so that a list point that has just received its Ngraf above is not
    // treated as unused.
    if (FJeXY2 > ss_qyd)
        NormalizujNepouzite(*FXYZ);
}

// Returns the number of groups left for the user. The list is normalised before the first test
// because the test compares the drawing with its codes and positions.
int32_t TQydTestSez::SezTest2() {
    FJeOpakuj = false;
    NormalizujSeznamKresby(R);
    {
        const TControlsOff controlsOff(true);
        TestVazeb();
    }
    // If the first test already changed elements and left groups, the condition is met without
    // calling AutokorekceKK, and the test is simply repeated. A true result of AutokorekceKK needs
    // the repeat too, since its sort may have made the ranges invalid.
    if (FJeOpakuj || AutokorekceKK()) {
        const TControlsOff controlsOff(true);
        TestVazeb();
    }
    AutokorekceVazeb();
    mErr.Pack();
    return mErr.Count();
}

std::vector<TWorkSourRec2> TQydTestSez::RadkySkupiny(int32_t i) {
    // The drawing rows come first and the list rows after them, and Rozhodni relies on this order
    // when it splits them by the count Kon - Zac + 1. Both ranges are 1-based and include their
    // last record.
    const TCbTestErr& e = mErr.ReadFErrI(i);
    // A corrected group (Zac -1) has no drawing points left to show.
    std::vector<TWorkSourRec2> rows = e.Zac > 0 ? wsez->GetWrs(e.Zac, e.Kon) : std::vector<TWorkSourRec2>{};
    if (e.ZacSez > 0) {
        const std::vector<TWorkSourRec2> sez = wsezSez->GetWrs(e.ZacSez, e.KonSez);
        rows.insert(rows.end(), sez.begin(), sez.end());
    }
    return rows;
}

} // namespace tarvo
