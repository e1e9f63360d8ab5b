// Saving a point under the collision rules, rewriting the current point, renumbering and deleting
// points of a list.
#include "pointlists/SezObj0.h"

#include "pointlists/SezKolize.h"
#include "pointlists/SezObj0_Filtr.h"  // JeQYD
#include "pointlists/SezObj0_Kresba.h" // TSezPracKresba, TDokonciZmenuBodu

#include "display/DGData_S.h"            // TGDSourceS, BlObj
#include "foundation/DMath.h"            // CurRTol
#include "foundation/DPomUtil.h"         // ProgressList
#include "foundation/DSysUtil_Parcels.h" // KKEffective
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

// Bits of the collision rules.
constexpr uint32_t kCisla = 1;                // 0: number test
constexpr uint32_t kPolohy = 2;               // 1: position test
constexpr uint32_t kDialog = 4;               // 2: interactive caller
constexpr uint32_t kStary = 16;               // 4: keep the existing point
constexpr uint32_t kNovyVyska = 32;           // 5: the new point, the old height when it has none
constexpr uint32_t kPrumer = 64;              // 6: averaging allowed
constexpr uint32_t kChranKat = 128;           // 7: protect cadastral points
constexpr uint32_t kBlizkyNe = 2048;          // 11: a near point is not saved
constexpr uint32_t kBezPrvku = StatKBezPrvku; // 12: leave the drawing's elements
constexpr uint32_t kJenPoloha = 8192;         // 13: rewrite only on a position change
constexpr uint32_t kKolize = 16384;           // 14: the collision dialog
constexpr uint32_t kProtokol = 32768;         // 15: protocol
constexpr uint32_t kJenPrepis = 262144;       // 18: only rewrite
constexpr uint32_t kStareObr = 1048576;       // 20: keep the image coordinates
constexpr uint32_t kStarePol = 4194304;       // 22: keep the position coordinates

// Indexed by the outcome given to Protokol, so the order is fixed: 0 keeps the old point, 1 saves
// the new one, 2 the mean, 3 refuses against a given point. A dialog result arrives here as R -
// 1000, so 1002 picks entry 2.
const char* const Vysledek[4] = {"ponechán starý bod", "uložen nový bod", "uložen průměr",
                                 "zadaný bod, výpočet neuložen"};

// The basic coordinate error of the acceptance value: codes 3 to 8.
double ZakladniChyba(int32_t code) {
    // Any other code gives 0, and the test sxy<uxy in ProtokolPosunu can then never be met.
    return code >= 3 && code <= 8 ? StredniChybaKK(code) : 0;
}

// atrN packs two values: the low three bits are the method, the high four the attribute. 0x5E, for
// example, is method 6 and attribute 5, with bit 3 belonging to neither.
uint8_t Metoda(uint8_t atrN) {
    return atrN & 7;
}
uint8_t Atribut(uint8_t atrN) {
    return atrN >> 4;
}
// Replaces only the low three bits, so the attribute and bit 3 survive: 0x5E with m = 2 becomes
// 0x5A. m must lie in 0..7, or it would spill into the other bits.
void SetMetoda(TDSezRec_2& b, uint8_t m) {
    b.atrN = static_cast<uint8_t>((b.atrN & ~7u) | m);
}
// Z uses 0 as the mark of a missing height, while Zpol below uses UndefCoord, so a Zpol of 0
// counts as a real height. The two tests must not be swapped.
bool MaVysku(const TDSezRec_2& b) {
    return b.Z != 0;
}
bool MaVyskuPol(const TDSezRec_2& b) {
    return b.Zpol != UndefCoord;
}
TDPoint Stred(TDPoint a, TDPoint b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

} // namespace

namespace {

// The lists whose collision dialog is open: nothing else may save into them meanwhile.
class TKolizeOtevrena {
public:
    // The list is registered by its address for the lifetime of this object. The destructor takes
    // it out again, also when the dialog leaves by an exception.
    explicit TKolizeOtevrena(const TXyzObj0& l) : L(l) { Seznamy().push_back(&L); }
    ~TKolizeOtevrena() { std::erase(Seznamy(), &L); }
    TKolizeOtevrena(const TKolizeOtevrena&) = delete;
    TKolizeOtevrena& operator=(const TKolizeOtevrena&) = delete;
    static bool Je(const TXyzObj0& l) {
        return std::find(Seznamy().begin(), Seznamy().end(), &l) != Seznamy().end();
    }

private:
    // One vector serves all lists, so dialogs open over different lists at the same time each have
    // their own entry.
    static std::vector<const TXyzObj0*>& Seznamy() {
        static std::vector<const TXyzObj0*> s;
        return s;
    }
    const TXyzObj0& L;
};

} // namespace

// Either sign is enough: method 6 in atrN, or the bsVfk flag whatever the method.
bool JeZadanyBod(const TDSezRec_2& S) {
    return Metoda(S.atrN) == 6 || (S.BStatS & bsVfk) != 0;
}

// Fills only the coordinates and heights of Bod; number, code and attributes stay as the caller
// prepared them. Where S has no XYpol, Bod keeps its own, and where only S has one, that one is
// taken unchanged.
void PrumerujBod(TDSezRec_2& Bod, const TDSezRec_2& N, const TDSezRec_2& S, bool Vysky, bool VyskyPol) {
    Bod.XY = Stred(N.XY, S.XY);
    if (Vysky) {
        // Bit 0 stands for a height in N, bit 1 for one in S, and a mean is made only of two real
        // heights. With N.Z = 200 and S.Z = 0, g is 1 and the result is 200, not 100. With
        // neither, the formula gives 0, which again means no height.
        const int g = (MaVysku(N) ? 1 : 0) | (MaVysku(S) ? 2 : 0);
        Bod.Z = g == 1 ? N.Z : g == 2 ? S.Z : (N.Z + S.Z) / 2;
    }
    if (!JeNullDP(S.XYpol))
        Bod.XYpol = JeNullDP(N.XYpol) ? S.XYpol : Stred(N.XYpol, S.XYpol);
    if (VyskyPol) {
        // The same mask as for Z, but w = 0 needs its own branch: the mean of two UndefCoord marks
        // is not to be computed, so Bod.Zpol stays as it is.
        const int w = (MaVyskuPol(N) ? 1 : 0) | (MaVyskuPol(S) ? 2 : 0);
        Bod.Zpol = w == 1 ? N.Zpol : w == 2 ? S.Zpol : w == 3 ? (N.Zpol + S.Zpol) / 2 : Bod.Zpol;
    }
}

// Turns a collision choice into the record to be saved. It starts from N, so any value without a
// case of its own gives the new point; the inputs are not changed.
TDSezRec_2 KolizeZaznam(int32_t R, const TDSezRec_2& N, const TDSezRec_2& S) {
    TDSezRec_2 b = N;
    switch (R) {
    case kvPonechatStary:
    case kvZadanyBod:
    case kvBlizkyPonechat:
        b = S;
        break;
    case kvUlozitPrumer:
    case kvBlizkyZrusitPrumer:
        PrumerujBod(b, N, S, true, true);
        break;
    // The old point keeps its number, heights and attributes and only moves to the new place. Its
    // XYpol is replaced only when the new point has one, so an existing position is not wiped out.
    case kvBlizkyNaNovy:
        b = S;
        b.XY = N.XY;
        if (!JeNullDP(N.XYpol))
            b.XYpol = N.XYpol;
        break;
    case kvBlizkyNaPrumer:
        b = S;
        // Both height flags are false, so the old point keeps its own heights and only the
        // coordinates are averaged.
        PrumerujBod(b, N, S, false, false);
        break;
    case kvBlizkyPrecislovat:
        b = S;
        b.CbN = N.CbN;
        break;
    default:
        break;
    }
    return b;
}

// One run of PutBod1: the new point N, the existing one S, what differs between them, and the steps.
class TUkladaniBodu {
public:
    // Bod stays a reference to the caller's record, so what the steps change in it is what gets
    // saved and what the caller sees afterwards. The object is meant for a single Proved call.
    TUkladaniBodu(TXyzObj0& l, TDSezRec_2& bod, uint32_t statK, std::string pozn)
        : L(l), Bod(bod), StatK(statK), APozn(std::move(pozn)), Kresba(l.PracKresba()) {}

    int32_t Proved();

private:
    bool Bit(uint32_t b) const { return (StatK & b) != 0; }
    bool Prot() const { return Bit(kProtokol); }
    std::string Cislo() const { return L.TiskCisBod(N.CbN); }
    // The number of decimals comes from the list: DesMist = 2 builds the format "%0.2f".
    std::string Des(double v) const { return Format("%0." + std::to_string(L.DesMist) + "f", {v}); }
    TObjSelect Ident(const TDSezRec_2& b, int64_t index) const;

    void Porovnej();
    // The decision steps; true goes on to saving, false ends with Vysl.
    bool Rozhodni();
    bool KolizeCisla();
    // The new point wins (with the parts of the old one that the rules keep).
    void NovyBod();
    bool KolizePolohy();
    bool Dialog(const TDSezRec_2& stary, int32_t index, int32_t& R);
    // The note of the save; PrepisS writes S again with its new note (its result becomes the result).
    void Poznamka(bool PrepisS);
    void PoznamkaPrimo();
    void Protokol(int32_t outcome);
    void ProtokolPosunu(const char* pripona, TDPoint s, TDPoint n, int32_t outcome);
    void ProtokolAtrMet();
    void ProtokolVysky();
    int32_t Uloz();

    TXyzObj0& L;
    TDSezRec_2& Bod;
    const uint32_t StatK;
    std::string APozn;
    TSezPracKresba* const Kresba;

    // N is the input as it came, kept for comparing and for the protocol while Bod is being
    // changed. S is the point with the same number, or the near point found by KolizePolohy.
    TDSezRec_2 N, S;
    int32_t SIndex = -1;
    std::string StaraPozn;
    uint32_t Politika = 0;
    bool Existuje = false, Blizky = false, BlizkyZrusen = false, BlizkyPouzity = false;
    bool m6 = false, vfk = false;
    double dXY = 0;
    // Masks of which heights exist, for Z and Zpol: 1 only in N, 2 only in S, 3 in both, 0 in
    // neither.
    int32_t g = 0, w = 0;
    // Porovnej sets these and the flags below, and it runs only when the number exists. Otherwise
    // they keep their initial values, which say that nothing differs.
    bool posDiff = false, hDiff = false, kkDiff = false, phDiff = false, polDiff = false;
    bool same = true, sameKK = true, methDiff = false, atrDiff = false, onlyAttr = false, onlyHeight = false;
    // The result when Rozhodni ends the run. The 2 stands for a point not saved; Poznamka and
    // several branches of KolizeCisla put another value here.
    int32_t Vysl = 2;
};

TObjSelect TUkladaniBodu::Ident(const TDSezRec_2& b, int64_t index) const {
    TObjSelect r;
    r.Source = L.SezGds() ? L.SezGds()->GdsHandle() : 0;
    TXyzActPoint::DSezToObjIdent(b, r.Data, index);
    return r;
}

// Compares, decides and saves, in this order. The rewrite-only modes skip the decision and give up
// with -9999 when there is no drawing, when the number is absent, or when kJenPoloha finds the
// same position.
int32_t TUkladaniBodu::Proved() {
    // The reference to a note is cleared before N is copied, so neither record carries one brought
    // by the caller. The note steps set it anew.
    Bod.RefPoz = -1;
    N = Bod;
    const bool jenPrepis = Bit(kJenPoloha) || Bit(kJenPrepis);
    if (Kresba)
        Kresba->DokonciZmenuBoduRec().StZmen = jenPrepis ? 128 : 0;
    else if (jenPrepis)
        return -9999;
    Politika = (StatK >> 16) & 3;
    Existuje = L.GetBodPresne(N.CbN);
    if (Existuje) {
        // ActBod is the store's current record and later reads refill it, so the point, its index
        // and its note are copied out at once.
        const TXyzActPoint& a = *L.XYZData()->ActBod;
        S = a.FBod();
        SIndex = a.FDIndex;
        StaraPozn = a.FPoznamka;
        Porovnej();
        // Only XYpol counts here, not a shift of XY. Porovnej sets polDiff only for lists with
        // JeXY_2, so in the others this mode always ends here.
        if (Bit(kJenPoloha) && !polDiff)
            return -9999;
    } else if (jenPrepis) {
        return -9999;
    }
    // The marker StaraPoznamka asks for the existing note to be kept. It is replaced before any
    // step could write the marker itself as text, and policy 1 makes Poznamka reuse the old
    // reference instead of appending a copy.
    if (APozn == StaraPoznamka) {
        APozn = StaraPozn;
        Politika = 1;
    }
    if (!jenPrepis && !Rozhodni())
        return Vysl;
    return Uloz();
}

// Needs S filled. A distance or height difference of exactly the tolerance t already counts as a
// change, and a height present in only one of the points always does.
void TUkladaniBodu::Porovnej() {
    const double t = MathCtx().CurRTol;
    m6 = Metoda(S.atrN) == 6;
    vfk = (S.BStatS & bsVfk) != 0;
    dXY = DistDP(N.XY, S.XY);
    posDiff = dXY >= t;
    g = (MaVysku(N) ? 1 : 0) | (MaVysku(S) ? 2 : 0);
    hDiff = g == 1 || g == 2 || (g == 3 && std::fabs(N.Z - S.Z) >= t);
    kkDiff = N.KK.TpObr() != S.KK.TpObr();
    if (L.JeXY_2()) {
        w = (MaVyskuPol(N) ? 1 : 0) | (MaVyskuPol(S) ? 2 : 0);
        phDiff = w == 1 || w == 2 || (w == 3 && std::fabs(N.Zpol - S.Zpol) >= t);
        const bool nPol = !JeNullDP(N.XYpol), sPol = !JeNullDP(S.XYpol);
        // A position present in only one of the points is a difference; with both present the
        // distance decides, and with neither there is none.
        polDiff = nPol ? !sPol || DistDP(N.XYpol, S.XYpol) >= t : sPol;
    }
    // Must come before methDiff is worked out, as that compares Bod, not N. For a protected old
    // point with atrN 0x16 and a new one with 0x12, Bod becomes 0x16 and no change of method is
    // seen.
    if (vfk || (m6 && Bit(kChranKat)))
        SetMetoda(Bod, Metoda(S.atrN));
    // Heights are left out of same and sameKK, which is why onlyHeight can build on sameKK.
    // onlyAttr and onlyHeight can both be true at once.
    same = !posDiff && !polDiff;
    sameKK = same && !kkDiff;
    methDiff = Metoda(Bod.atrN) != Metoda(S.atrN);
    atrDiff = Atribut(Bod.atrN) != Atribut(S.atrN);
    onlyAttr = sameKK && (methDiff || atrDiff);
    onlyHeight = sameKK && (hDiff || phDiff);
}

// The number test goes first: when the number exists and both tests are asked for, the position
// test is not run. A number new to the list falls through to the position test.
bool TUkladaniBodu::Rozhodni() {
    if (Existuje && Bit(kCisla))
        return KolizeCisla();
    if (Bit(kPolohy))
        return KolizePolohy();
    if (Existuje && vfk) {
        if (!Prot())
            return true;
        Protokol(3);
        return false;
    }
    PoznamkaPrimo();
    return true;
}

// The branches run from the most protected case to the most general, and later ones rely on the
// earlier having been ruled out. False does not always mean that nothing was written:
// Poznamka(true) may have rewritten the old point with its new note.
bool TUkladaniBodu::KolizeCisla() {
    if (Bit(kChranKat) && m6) {
        // Porovnej has already given Bod the protected method, so only a changed attribute leads
        // here. The point is written at once, without Uloz, and -8764 is returned instead of
        // PutBod's result.
        if (Bit(kDialog) && sameKK && (methDiff || atrDiff)) {
            if (L.PutBod(Bod) >= 0) {
                ProtokolAtrMet();
                if (Kresba)
                    Kresba->ZmenaTpBodu(Bod);
            }
            Vysl = -8764;
            return false;
        }
        // A protected point may take a new height as long as its XY and quality code agree. The
        // flag and method are restored first, since Bod comes from the caller and may lack them.
        if (hDiff && !posDiff && !kkDiff) {
            if (vfk) {
                Bod.BStatS |= bsVfk;
                SetMetoda(Bod, 6);
            }
            Poznamka(false);
            if (Prot())
                L.TiskProt(true, Format("%s - změna výšky %s->%s", {Cislo(), Des(S.Z), Des(Bod.Z)}));
            return true;
        }
        // The new coordinates are refused, but the note may still go to the old point.
        Poznamka(true);
        if (Prot()) {
            if (!Bit(kDialog)) {
                // A RefPoz other than -1 shows that Poznamka gave Bod a note reference, which
                // separates the note-only result -8766 from the plain refusal -8765.
                Protokol(3);
            } else if (Bod.RefPoz != -1) {
                L.TiskProt(true, Cislo() + " Dialog: Zadaný bod, změněna jen poznámka!");
                Vysl = -8766;
            } else {
                L.TiskProt(true, Cislo() + " Dialog: Zadaný bod, změna neuložena !");
                Vysl = -8765;
            }
        }
        return false;
    }
    // Bod is saved whole, so a changed attribute or method goes along with the height.
    if (onlyHeight) {
        Poznamka(false);
        if (Prot())
            ProtokolVysky();
        return true;
    }
    // Heights need no test here: with sameKK true, any height difference has already left through
    // the branch above. Only the note can still be new.
    if (sameKK && N.znb == S.znb && Bod.atrN == S.atrN) {
        Poznamka(true);
        if (Prot())
            L.TiskProt(true, Cislo() + "  Totožný bod, neuložen");
        return false;
    }
    if (Bit(kKolize)) {
        int32_t R = 2;
        if (!Dialog(S, SIndex, R))
            return false;
        if (Prot())
            Protokol(R - 1000);
        return true;
    }
    // The code range is tested before the last condition, so StredniChybaKK is asked only for
    // codes 1 to 8. If it gave 0.14 and KoefPrum were 2, points 0.28 apart would still be averaged
    // and points 0.29 apart would not.
    const int32_t kod = std::abs(N.KK.K_O);
    const bool bezPrumeru =
        !Bit(kPrumer) || kkDiff || kod < 1 || kod > 8 || dXY > L.KoefPrum * StredniChybaKK(kod);
    if (bezPrumeru) {
        // With both the image and the position coordinates of the old point to be kept, the new
        // one has no coordinates to contribute, so the old point stays.
        if (L.JeXY_2() && Bit(kStareObr) && Bit(kStarePol)) {
            Poznamka(true);
            if (Prot())
                Protokol(0);
            return false;
        }
        if (L.JeXY_2() || Bit(kNovyVyska)) {
            NovyBod();
            return true;
        }
        // A lower code wins: an old point with code 3 stays against a new one with code 4. With
        // equal codes the new point goes on to saving, unless kStary is set.
        if (Bit(kStary) || std::abs(S.KK.K_O) < kod) {
            Poznamka(true);
            if (Prot())
                Protokol(0);
            return false;
        }
        return true;
    }
    // The difference flags serve as the height switches, so heights within the tolerance are not
    // averaged and Bod keeps the new ones.
    PrumerujBod(Bod, N, S, hDiff, phDiff);
    L.OrizniDP(Bod.XY);
    // XYpol is a mean only when both points had one; otherwise it is a coordinate taken over from
    // one of them and needs no adjusting.
    if (!JeNullDP(S.XYpol) && !JeNullDP(N.XYpol))
        L.OrizniDP(Bod.XYpol);
    Poznamka(false);
    if (Prot())
        Protokol(2);
    return true;
}

void TUkladaniBodu::NovyBod() {
    // The copy must precede Poznamka, because N carries RefPoz -1 and would wipe out a reference
    // already set.
    Bod = N;
    if (L.JeXY_2()) {
        if (Bit(kStareObr))
            Bod.XY = S.XY;
        if (Bit(kStarePol))
            Bod.XYpol = S.XYpol;
    } else if (!MaVysku(Bod) && MaVysku(S)) {
        Bod.Z = S.Z;
    }
    Poznamka(false);
    if (Prot()) {
        if (sameKK && (methDiff || atrDiff))
            ProtokolAtrMet();
        else
            Protokol(1);
    }
}

bool TUkladaniBodu::KolizePolohy() {
    // The margin of 0.0005 keeps a point lying exactly TestBliz away within the search. The result
    // is an index into BlizkeObj, negative when nothing is near.
    const int32_t r = L.BlizkeBodyXYobr(Bod.XY, L.TestBliz + 0.0005, false);
    if (r < 0 || !L.SezGds()) {
        PoznamkaPrimo();
        return true;
    }
    const TBlizObj& kand = L.SezGds()->BlObj->BlizkeObj[static_cast<size_t>(r)];
    const TCisloBoduKM cb = kand.o.Data.cbN();
    if (Bit(kBlizkyNe)) {
        L.TiskProt(true, Cislo() + "-" + L.TiskCisBod(cb) + "  Blízký bod, neuložen");
        Vysl = 2;
        return false;
    }
    if (L.GetBodPresne(cb)) {
        S = L.XYZData()->ActBod->FBod();
        SIndex = L.XYZData()->ActBod->FDIndex;
        StaraPozn = L.XYZData()->ActBod->FPoznamka;
    } else {
        // The position index knows a point that the list cannot read by number, so S is put
        // together from the identity alone, which carries no heights and no count of uses.
        InitBodrs(S);
        S.CbN = cb;
        S.XY = kand.o.Data.P[0];
        S.XYpol = kand.o.Data.P[1];
        S.KK = kand.o.Data.KK;
        S.Z = S.Zpol = 0;
        S.BStatS = 6;
        S.Ngraf = 0;
        SIndex = static_cast<int32_t>(kand.o.Data.IDO4);
    }
    Blizky = true;
    // Without the dialog a near point does not stop the save; it has only been noted in S and
    // Blizky.
    if (!Bit(kKolize)) {
        PoznamkaPrimo();
        return true;
    }
    int32_t R = 2;
    if (!Dialog(S, SIndex, R))
        return false;
    static const char* const Ponechat[3] = {"Ponechán starý bod", "Starý bod má polohu nového bodu",
                                            "Starý bod má průměrnou polohu"};
    static const char* const Zrusit[3] = {"Starý bod byl přečíslován na nový",
                                          "Starý bod zrušen, uložen nový",
                                          "Starý bod zrušen, nový má průměrnou polohu"};
    const char* text = nullptr;
    // The last digit picks the text: 11001 says that the old point took the new position, 21001
    // that the old one was removed and the new one saved. Other results leave text null, and
    // nothing is logged.
    if (R >= 11000 && R <= 11002) {
        text = Ponechat[R - 11000];
    } else if (R >= 21000 && R <= 21002) {
        text = Zrusit[R - 21000];
        // The old point leaves the position index first, as a renumbering lets it go.
        if (TGdsHledXY* ind = L.HledInd())
            ind->DelObj(Ident(S, SIndex).Data, ind->XYOkoID(S.XY));
        // The old point has to go before Uloz writes the new one. S is a copy, so the protocol and
        // the drawing can still use it after the record is deleted.
        L.DelBodKM(S.CbN);
        BlizkyZrusen = true;
        // Remembered only when the removed point was used by the drawing; Uloz passes it on as bit
        // 64 of StZmen.
        BlizkyPouzity = Kresba && S.Ngraf != 0;
    }
    if (text && Prot()) {
        L.TiskProt(true, "Starý:" + L.TiskBodu(S));
        L.TiskProt(true, " Nový:" + L.TiskBodu(N));
        L.TiskProt(true, text);
    }
    return true;
}

bool TUkladaniBodu::Dialog(const TDSezRec_2& stary, int32_t index, int32_t& R) {
    const auto& kolize = SezObjHooks().Kolize;
    // The dialog works on a separate record, so cancelling leaves the caller's Bod untouched.
    TDSezRec_2 vysledek = Bod;
    // Unbound, nobody can decide for the user: as cancelled.
    if (!kolize) {
        R = 2;
    } else {
        // Lives to the end of this block, so PutBod1 refuses the list for exactly as long as the
        // dialog runs.
        const TKolizeOtevrena otevrena(L);
        R = kolize(L, N, stary, index, StaraPozn, APozn, vysledek);
    }
    // 2 is the cancelled dialog. It ends the run with -9999 and nothing is saved.
    if (R == 2) {
        Vysl = -9999;
        return false;
    }
    Bod = vysledek;
    L.OrizniDP(Bod.XY);
    L.OrizniDP(Bod.XYpol);
    return true;
}

void TUkladaniBodu::Poznamka(bool PrepisS) {
    TSezPozn* pozn = L.XYZData()->SezPozn.get();
    const bool soubor = pozn && pozn->HasFile();
    bool zapsat = false;
    if (!Existuje) {
        zapsat = !APozn.empty();
    } else {
        // With policy 0 an existing point gets no note from here. Policy 1 shares the old
        // reference, 2 replaces the note and 3 joins both, so "a" and "b" give "a;b".
        switch (Politika) {
        case 1:
            Bod.RefPoz = S.RefPoz;
            break;
        case 2:
            // An empty new note is still written when there was an old one, otherwise a note could
            // not be emptied.
            zapsat = !APozn.empty() || !StaraPozn.empty();
            break;
        case 3:
            if (!StaraPozn.empty())
                APozn = APozn.empty() ? StaraPozn : StaraPozn + ";" + APozn;
            zapsat = !APozn.empty();
            break;
        default:
            break;
        }
    }
    if (!zapsat || !soubor)
        return;
    Bod.RefPoz = pozn->AppendP(Bod.CbN, APozn);
    // Used where the old point wins: the text was appended for Bod, and S has to be saved again to
    // point to it.
    if (PrepisS && Existuje) {
        S.RefPoz = Bod.RefPoz;
        Vysl = L.PutBod(S);
    }
}

// Ignores the policy and the old note: with a note file it appends an entry even for an empty
// text, without one the reference is -1.
void TUkladaniBodu::PoznamkaPrimo() {
    TSezPozn* pozn = L.XYZData()->SezPozn.get();
    Bod.RefPoz = pozn && pozn->HasFile() ? pozn->AppendP(Bod.CbN, APozn) : -1;
}

// Logs both points and the outcome, then the details. When only the quality code differs it stops
// after that line, since there is no shift to report.
void TUkladaniBodu::Protokol(int32_t outcome) {
    const std::string vysledek = outcome >= 0 && outcome <= 3 ? Vysledek[outcome] : "";
    L.TiskProt(true, "Starý:" + L.TiskBodu(S));
    L.TiskProt(true, " Nový:" + L.TiskBodu(N));
    L.TiskProt(true, vysledek);
    const std::string cb = Cislo();
    if (same && kkDiff) {
        bool polS = false, polN = false;
        const int32_t kS = KKEffective(S.KK.TpObr(), polS), kN = KKEffective(N.KK.TpObr(), polN);
        if (!L.JeXY_2())
            L.TiskProt(true, Format("%s změna kódu kvality %d -> %d", {cb, kS, kN}));
        else if (polS == polN)
            L.TiskProt(true,
                       Format("%s změna kódu kvality %d -> %d", {cb + (polS ? "_pol" : "_obr"), kS, kN}));
        else
            L.TiskProt(true, Format("%s kk=%d (GPU)", {cb + (polN ? "_pol" : "_obr"), kN}));
        return;
    }
    if (posDiff)
        ProtokolPosunu(L.JeXY_2() ? "_obr" : "", S.XY, N.XY, outcome);
    if (polDiff) {
        // polDiff means that at least one of the positions exists, so the branches after "both"
        // are only "removed or kept" and "inserted". Bod tells the first two apart, as it already
        // holds the final state.
        const bool sPol = !JeNullDP(S.XYpol), nPol = !JeNullDP(N.XYpol);
        if (sPol && nPol)
            ProtokolPosunu("_pol", S.XYpol, N.XYpol, outcome);
        else if (sPol)
            L.TiskProt(true, JeNullDP(Bod.XYpol)
                                 ? Format("%s - zrušena poloha ", {L.TiskCisBod(S.CbN) + "_pol"})
                                 : Format("%s - ponechána poloha ", {L.TiskCisBod(Bod.CbN) + "_pol"}));
        else if (outcome == 3)
            L.TiskProt(true, Format("%s - vložena poloha  - %s", {cb + "_pol", vysledek}));
        else
            L.TiskProt(true, Format("%s - vložena poloha ", {cb + "_pol"}));
    }
    if (!posDiff && !polDiff && outcome == 3)
        L.TiskProt(true, cb + "  Totožný zadaný bod, neuložen");
}

void TUkladaniBodu::ProtokolPosunu(const char* pripona, TDPoint s, TDPoint n, int32_t outcome) {
    bool pol = false;
    // The limit is twice the basic error of the old point's code, and it is compared with half the
    // distance. For dY = 0.03 and dX = 0.04, dS is 0.05 and sxy 0.025. The verdict is only
    // printed; it does not decide about saving.
    const double uxy = 2 * ZakladniChyba(KKEffective(S.KK.TpObr(), pol));
    const double dY = s.Y - n.Y, dX = s.X - n.X, dS = std::sqrt(dY * dY + dX * dX), sxy = dS / 2;
    const std::string vysledek = outcome >= 0 && outcome <= 3 ? Vysledek[outcome] : "";
    L.TiskProtX(true, Cislo() + pripona +
                          Format(" dY=%s dX=%s dS=%s sxy=%s uxy=%s [sxy<uxy %s] - %s",
                                 {Des(dY), Des(dX), Des(dS), Des(sxy), Des(uxy),
                                  std::string(sxy < uxy ? "splněno" : "nesplněno"), vysledek}));
}

// Compares S with Bod, not N, because Porovnej may have put the old method back into Bod.
void TUkladaniBodu::ProtokolAtrMet() {
    if (atrDiff)
        L.TiskProt(true, Format("%s - změna atributu %d na %d",
                                {Cislo(), int32_t(Atribut(S.atrN)), int32_t(Atribut(Bod.atrN))}));
    if (methDiff) {
        std::string stara, nova;
        MetodaUrceniText(Metoda(S.atrN), false, stara);
        MetodaUrceniText(Metoda(Bod.atrN), false, nova);
        L.TiskProt(true, Format("%s - změna metody určení %s na %s", {Cislo(), stara, nova}));
    }
}

void TUkladaniBodu::ProtokolVysky() {
    if (hDiff)
        L.TiskProt(true, Format("%s - změna výšky %s->%s",
                                {Cislo() + (L.JeXY_2() ? "_obr" : ""), Des(S.Z), Des(Bod.Z)}));
    if (!phDiff)
        return;
    // Past the phDiff test w cannot be 0, so the last branch is the case of both heights present.
    const std::string cb = Cislo() + "_pol";
    if (w == 1)
        L.TiskProt(true, Format("%s - vložena výška %s", {cb, Des(N.Zpol)}));
    else if (w == 2)
        L.TiskProt(true, Format("%s - zrušena výška (%s)", {cb, Des(S.Zpol)}));
    else
        L.TiskProt(true, Format("%s - změna výšky %s->%s", {cb, Des(S.Zpol), Des(N.Zpol)}));
}

int32_t TUkladaniBodu::Uloz() {
    // The count of uses belongs to the list, not to the caller's record, and must survive the
    // rewrite. Method 6 is likewise carried over, except in rewriting, in interactive saves and
    // when only the attributes changed.
    if (Existuje) {
        Bod.Ngraf = S.Ngraf;
        if (!Bit(kJenPoloha) && !Bit(kJenPrepis) && !Bit(kDialog) && !onlyAttr && Metoda(S.atrN) == 6)
            SetMetoda(Bod, 6);
    }
    const int32_t h = L.PutBod(Bod);
    if (h < 0)
        return h;
    // A save that replaced a removed near point is treated as a change of that point, with S as
    // the old state.
    const bool isNew = !Existuje && !BlizkyZrusen;
    bool moved = false, heightChanged = false, codeChanged = false;
    bool methodChanged = false, attributeChanged = false, pointCodeChanged = false;
    if (!isNew) {
        moved = posDiff || polDiff;
        heightChanged = hDiff || phDiff;
        codeChanged = Bod.KK.TpObr() != S.KK.TpObr();
        methodChanged = Metoda(Bod.atrN) != Metoda(S.atrN);
        attributeChanged = Atribut(Bod.atrN) != Atribut(S.atrN);
        pointCodeChanged = Bod.znb != S.znb;
    }
    const TObjSelect stary = Ident(S, SIndex);
    if ((moved || codeChanged) && L.EnableCtrl()) {
        L.RedrawElemMode(stary, 1, true);
        L.RedrawElemMode(stary, 1, false);
    }
    DRectIncludePt(Bod.XY, L.LimB);
    if (L.EnableCtrl()) {
        // The kind's PutBod has entered or moved the point in the position index.
        const TObjSelect novy = Ident(Bod, L.FindBodPresne(Bod.CbN));
        // A result of 0 is a point added to the list, which has to be drawn even though nothing
        // moved.
        if (moved || codeChanged || h == 0) {
            L.RedrawElemMode(novy, 0, true);
            L.RedrawElemMode(novy, 0, false);
        }
        L.SendToGrid(GDM_SEZCHANGE, h == 0 ? 1 : 0);
    }
    if (Kresba) {
        TDokonciZmenuBodu& z = Kresba->DokonciZmenuBoduRec();
        // The bits add up: a move with a new height gives 2 | 8 = 10, and the lowest bit, set
        // below, makes it 11.
        z.StZmen = (Bit(kJenPoloha) || Bit(kJenPrepis) ? 128u : 0u) | (moved ? 2u : 0u) |
                   (heightChanged ? 8u : 0u) | (codeChanged ? 16u : 0u) | (methodChanged ? 256u : 0u) |
                   (attributeChanged ? 512u : 0u) | (pointCodeChanged ? 1024u : 0u) |
                   (BlizkyPouzity ? 64u : 0u);
        // A changed znb alone (1024) does not concern the drawing, while a rewrite-only save (128)
        // always passes.
        if (z.StZmen != 0 && z.StZmen != 1024) {
            z.StZmen |= 1;
            z.VyloucenyElem = 0;
            z.APid = L.DIndex();
            z.BodS = S;
            z.BodN = Bod;
            if (!Bit(kBezPrvku)) {
                // The drawing's work may move the list's cursor, so it is put back, and only if it
                // really moved.
                const int32_t kurzor = L.CurRec();
                Kresba->ZmenaPolohyBoduN(z);
                if (L.CurRec() != kurzor)
                    L.SetCurRec(kurzor);
            }
        }
    }
    return h;
}

// The model's operations

TGdsHledXY* TXyzObj0::HledInd() const {
    // Additions held back by HledIndUloz are entered at the first use of the index, so a caller
    // never sees it without them. The queue is emptied before AddObjs_S, so a nested call cannot
    // enter them twice.
    if (!FHledNove.empty()) {
        std::vector<TGdsHledNovy> nove = std::move(FHledNove);
        FHledNove.clear();
        FHledInd->AddObjs_S(nove);
    }
    return FHledInd.get();
}

// Old is null for a point new to the list. Otherwise it must be the state as it was entered, since
// the index looks for that identity in the cell of the old position.
void TXyzObj0::HledIndUloz(const TDSezRec_2* Old, const TDSezRec_2& Bod, int32_t Index) {
    if (!FHledInd)
        return;
    TObjIdent2 novy;
    TXyzActPoint::DSezToObjIdent(Bod, novy, Index);
    const TOkoID oko = FHledInd->XYOkoID(Bod.XY);
    // A point new to the list has a number the list's number index has just not found, and the position
    // index compares by that number: searching its cell (all of a dense drawing's points) would find
    // nothing.
    if (!Old) {
        // While FHledOdklad is above zero, new points are only queued, to be entered together by
        // HledInd.
        if (FHledOdklad > 0)
            FHledNove.push_back({novy, oko});
        else
            HledInd()->AddObj_S(novy, oko);
        return;
    }
    TObjIdent2 stary;
    TXyzActPoint::DSezToObjIdent(*Old, stary, Index);
    // The index changes nothing for an identity that stays (a new count of uses, say).
    if (std::memcmp(&stary, &novy, sizeof stary) != 0)
        HledInd()->ChangeObj(stary, novy, FHledInd->XYOkoID(Old->XY), oko);
}

// Bod is also an output: after a save it holds what was stored, such as an averaged position or
// the reference to the note.
int32_t TXyzObj0::PutBod1(TDSezRec_2& Bod, uint32_t StatK, std::string APozn) {
    // The list is in the middle of saving a point while its collision dialog is open.
    if (TKolizeOtevrena::Je(*this))
        return -9999;
    return TUkladaniBodu(*this, Bod, StatK, std::move(APozn)).Proved();
}

// Works on a copy of the record and puts it back whatever the result.
int32_t TXyzObj0::PutBod1A(TXyzActPoint& Bod, uint32_t StatK, const std::string& APozn) {
    TDSezRec_2 b = Bod.FBod();
    const int32_t r = PutBod1(b, StatK, APozn);
    Bod.SetFBod(b);
    return r;
}

int32_t TXyzObj0::GsePisAuto1(TDSezRec_2& bod, uint32_t Stat, const std::string& APozn) {
    // The number moves on for any result that is not negative, so also for the 2 returned when the
    // old point stays.
    const int32_t r = PutBod1(bod, Stat, APozn);
    if (r >= 0)
        DalsiCislo(bod.CbN);
    return r;
}

// PErrCb, when given, is the number under which the point is looked up, in place of the one in
// Bod.
bool TXyzObj0::RewriteBod(TDSezRec_2& Bod, const TCisloBoduKM* PErrCb) {
    TCisloBoduK k;
    FXyz->ToCisloK(PErrCb ? *PErrCb : Bod.CbN, k);
    if (!FXyz->TstActKey(k))
        return false;
    TXyzActPoint& a = *FXyz->ActBod;
    const int32_t index = a.FDIndex;
    // A list reached by number alone (.SEZ, index -1) has the point that TstActKey found in its cursor;
    // the others read it again by its record index.
    if (index >= 0 && !FXyz->ReadBodA(a, index))
        return false;
    // Copied before the store rewrites the point, because a refers to the store's current record.
    const TDSezRec_2 S = a.FBod();
    TObjSelect stary, novy;
    stary.Source = novy.Source = FSezGds ? FSezGds->GdsHandle() : 0;
    TXyzActPoint::DSezToObjIdent(S, stary.Data, index);
    TXyzActPoint::DSezToObjIdent(Bod, novy.Data, index);
    if (!FXyz->RewriteBod(Bod, PErrCb))
        return false;
    const bool moved = DistDP(Bod.XY, S.XY) > 0.0005;
    const bool codeChanged = Bod.KK.TpObr() != S.KK.TpObr();
    if (EnableCtrl() && moved) {
        RedrawElemMode(stary, 1, true);
        RedrawElemMode(stary, 1, false);
    }
    // Done also without a move, since the identity holds the number and quality code besides the
    // position.
    if (TGdsHledXY* ind = HledInd())
        ind->ChangeObj(stary.Data, novy.Data, ind->XYOkoID(S.XY), ind->XYOkoID(Bod.XY));
    if (EnableCtrl()) {
        if (moved) {
            RedrawElemMode(novy, 0, true);
            RedrawElemMode(novy, 0, false);
        }
        SendToGrid(GDM_SEZCHANGE, 0);
    }
    if (moved || codeChanged)
        if (TSezPracKresba* k2 = PracKresba())
            k2->ZmenaPolohyBodu(S, Bod);
    return true;
}

// Renumbering

int32_t TXyzObj0::ZmenaCislaB(TCisloBoduK& OldCb, TCisloBoduK& NewCb, TKK2Rec NovyKK) {
    // The numbers are converted into local copies, so the caller's variables stay unchanged.
    TCisloBoduKM o = ToCislo(OldCb), n = ToCislo(NewCb);
    return ZmenaCislaBKM(o, n, NovyKK);
}

int32_t TXyzObj0::ZmenaCislaBM(TCisloBoduM& OldCb, TCisloBoduM& NewCb, TKK2Rec NovyKK) {
    TCisloBoduKM o = ToCislo(OldCb), n = ToCislo(NewCb);
    return ZmenaCislaBKM(o, n, NovyKK);
}

// Returns 0 when renumbered, -5 for equal numbers, -2 when the new number is taken, -1 when the
// old one is missing, -4 when the point is used and JenSeznam holds, and -3 when the save failed.
int32_t TXyzObj0::ZmenaCislaBKM(TCisloBoduKM& OldCb, TCisloBoduKM& NewCb, TKK2Rec NovyKK) {
    if (CbCompare(&OldCb, &NewCb) == 0)
        return -5;
    if (FindBodPresne(NewCb) >= 0)
        return -2;
    if (!GetBodPresne(OldCb))
        return -1;
    const TXyzActPoint& a = *FXyz->ActBod;
    if (a.FBod().Ngraf > 0 && JenSeznam)
        return -4;
    // The point, its identity and its cell are taken before PutBod, which works over the same
    // store.
    const TDSezRec_2 stary = a.FBod();
    TObjIdent2 ident;
    TXyzActPoint::DSezToObjIdent(stary, ident, a.FDIndex);
    TGdsHledXY* ind = HledInd();
    const TOkoID oko = ind ? ind->XYOkoID(stary.XY) : TOkoID{};
    TDSezRec_2 kopie = stary;
    // A zero code means that the point keeps its own.
    if (NovyKK.TpObr() != 0)
        kopie.KK = NovyKK;
    kopie.CbN = NewCb;
    TBezZmen bezZmen(*this);
    // The new record is written before the old one is deleted, so a failure here leaves the point
    // under its old number. Only 0, an added point, is accepted.
    if (PutBod(kopie) != 0)
        return -3;
    if (FXyz->SezPozn && FXyz->SezPozn->HasFile() && stary.RefPoz >= 0)
        FXyz->SezPozn->ZmenaCislaB(OldCb, NewCb);
    // PutBod entered the new number; the index lets the old one go.
    if (!ind || ind->DelObj(ident, oko))
        DelBodKM(OldCb);
    return 0;
}

bool TXyzObj0::DelBodKM(const TCisloBoduKM& Cb) {
    // The result is no sign of success: DelBod of the 12-digit list returns false also after
    // deleting. The callers here ignore it.
    return FSezTyp == ss_qy15 ? DelBodM(Cb.c15()) : DelBod(Cb.c12());
}

void TXyzObj0::CbModifyNgrafKM(const TCisloBoduKM& Cb, int32_t dif) {
    if (FSezTyp == ss_qy15)
        CbModifyNgrafM(Cb.c15(), dif);
    else
        CbModifyNgraf(Cb.c12(), dif);
}

// Deleting

bool TXyzObj0::GseDel1(TObjSelect& oi) {
    TGdsHledXY* ind = HledInd();
    const TOkoID oko = ind ? ind->XYOkoID(oi.Data.P[0]) : TOkoID{};
    if (FSezGds) {
        RedrawElemMode(oi, 1, true);
        RedrawElemMode(oi, 1, false);
    }
    // The position index decides: without one, or when it does not find the object, the note and
    // the record stay and false is returned.
    if (!ind || !ind->DelObj(oi.Data, oko))
        return false;
    const TCisloBoduKM cb = oi.Data.cbN();
    if (FXyz->SezPozn && FXyz->SezPozn->HasFile())
        FXyz->SezPozn->DelPoznIdx(cb);
    DelBodKM(cb);
    ObnovLimitu();
    return true;
}

namespace {

// The closing steps of DeleteVybrane, also after a failure.
class TKonecMazani {
public:
    explicit TKonecMazani(TXyzObj0& l) : L(l) {}
    // Made only after the progress and the disabled controls are set, so the early return for an
    // empty selection does not run it. The limits are renewed while the controls are still off.
    ~TKonecMazani() {
        L.ObnovLimitu();
        ProgressList().Stop(-1);
        L.SetEnableCtrl(true);
    }
    TKonecMazani(const TKonecMazani&) = delete;
    TKonecMazani& operator=(const TKonecMazani&) = delete;

private:
    TXyzObj0& L;
};

} // namespace

bool TXyzObj0::DeleteVybrane() {
    if (SelCount() == 0)
        return false;
    ProgressList().Start("Ruším body", SelCount(), "");
    SetEnableCtrl(false);
    TKonecMazani konec(*this);
    // For a drawing, points with method 6 and points in use are passed over even when selected.
    const bool kresba = BodSel->JeQYD();
    std::vector<TCisloBoduKM> cisla;
    TDRect lim;
    InitDRectEmpty(lim);
    const TXyzActPoint& a = *FXyz->ActBod;
    // The numbers are collected first and deleted in a second pass, because deleting would shift
    // the records under the cursor and the selected rows.
    for (First(); !Eof(); Next()) {
        const TDSezRec_2& b = a.FBod();
        if (kresba && (Metoda(b.atrN) == 6 || b.Ngraf != 0))
            continue;
        if (GetSelectRow(CurRec())) {
            cisla.push_back(b.CbN);
            DRectIncludePt(b.XY, lim);
        }
    }
    // The selection goes by rows, which would no longer fit the points once the deleting starts.
    DeSelectAll();
    for (const TCisloBoduKM& cb : cisla) {
        ProgressList().IncHotovo();
        if (FXyz->SezPozn && FXyz->SezPozn->HasFile())
            FXyz->SezPozn->DelPoznIdx(cb);
        DelBodKM(cb);
    }
    // The position index is cleaned in one call over the rectangle of the deleted points, not
    // point by point as in GseDel1.
    if (HledInd() && !cisla.empty())
        HledInd()->DelBezVazby(lim);
    return true;
}

} // namespace tarvo
