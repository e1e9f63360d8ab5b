// Point numbers of the drawing: the elements keep the 12-digit form, the drawing's list works in its
// own form (15 digits for the list kind ss_qy15).
#include "store/DWorkLyx.h" // PredcisliHdr
#include "store/DWorkObj_Repos.h"

#include "platform/Format.h"
#include "pointlists/SezObj0.h"

#include <cstring>

namespace tarvo {

// A TCisloBoduKM does not say which form it holds; the list kind does. The caller must pass the
// kind under which the value was made, or the bytes are read in the wrong form.
TCisloBoduK ToCisloK(TSezTyp sezTyp, const TCisloBoduKM& value) {
    return sezTyp == ss_qy15 ? CisloBoduMNaK(value.c15()) : value.c12();
}

TCisloBoduK TAbstractRepos::ToCisloK(const TCisloBoduKM& value) const {
    return tarvo::ToCisloK(FRepXY_2, value);
}

TCisloBoduK TAbstractRepos::ToCisloK(const TCisloBoduM& value) const {
    return CisloBoduMNaK(value);
}

// The counterpart of ToCisloK: brings a 12-digit number into the form of the drawing's list, so
// that it can be compared with the numbers held there.
TCisloBoduKM TAbstractRepos::ToCislo(const TCisloBoduK& value) const {
    return CisloBoduKDleTypu(FRepXY_2, value);
}

TCisloBoduKM TAbstractRepos::ToCislo(const TCisloBoduM& value) const {
    return CisloBoduToKM(FRepXY_2, value);
}

void TAbstractRepos::ObnovPredcisliHdr() {
    FPredcisliHdr = tarvo::PredcisliHdr(Hdr0);
}

TCisloBoduKM TAbstractRepos::ToCislo(int32_t Kat, uint16_t aKu, uint16_t aCb, int32_t aZpmz) const {
    if (FRepXY_2 == ss_qy15)
        return TCisloBoduKM::Of(MakeCisloBoduM(Kat, aKu, aZpmz, aCb));
    return TCisloBoduKM::Of(MakeCisloBoduM2(Kat, aKu, uint16_t(aZpmz), aCb, 0));
}

bool TAbstractRepos::JeBezCb(const TCisloBoduKM& value) const {
    return FRepXY_2 == ss_qy15 ? value.c15().vcb == 0 : value.c12().c3.bo == 0;
}

bool TAbstractRepos::TestVcbNotNul(const TCisloBoduKM& value) const {
    return !JeBezCb(value);
}

// A number belongs to the point field when its area part is 9 or when its sketch part is 0, in
// both forms.
bool TAbstractRepos::JeBodPole(const TCisloBoduKM& value) const {
    if (FRepXY_2 == ss_qy15) {
        const TCisloBoduM m = value.c15();
        return m.Kat == 9 || m.Zpmz() == 0;
    }
    const TCisloBoduK k = value.c12();
    return k.c3.ku == 9 || k.c3.na == 0;
}

// Returns a bit mask: 1 for a point part, 2 for a sketch part, 4 for an area part. In the 12-digit
// form bit 2 is always set and bit 4 needs an area from 1 to 9999. So area 123 with point 5 gives
// 7, and area 0 with point 5 gives 3.
int32_t TAbstractRepos::TestCisla(const TCisloBoduKM& value) const {
    if (Hdr0.TypRepository == 3) {
        const TCisloBoduM m = value.c15();
        return (m.vcb != 0 ? 1 : 0) | (m.Zpmz() >= 0 ? 2 : 0) | (m.Kat > 0 ? 4 : 0);
    }
    const GseTklc c = value.c12().c3;
    if (c.ku == 0)
        return c.bo != 0 ? 3 : 2;
    return 2 + (c.bo != 0 ? 1 : 0) + (c.ku < 10000 ? 4 : 0);
}

// Without a list there is nothing to look at, and the answer is true.
bool TAbstractRepos::C3KuJe0(const TDSezRec_2& p) const {
    if (!XSezObj)
        return true;
    return FRepXY_2 == ss_qy15 ? p.CbN.c15().Kup == 0 : p.CbN.c12().c3.ku == 0;
}

int64_t TAbstractRepos::Predcisli(const TCisloBoduKM& value) const {
    return FRepXY_2 == ss_qy15 ? PredcisliM(value.c15()) : PredcisliK(value.c12());
}

// Joins area and sketch into one key: ku 123 and na 45 give 1230045.
int64_t TAbstractRepos::PredcisliK(const TCisloBoduK& value) {
    return int64_t(value.c3.ku) * 10000 + value.c3.na;
}

// Kup 9 with sketch 12 gives 90012, the same key that PredcisliK makes from ku 9 and na 12. Kat -1
// goes to the negative range, here -100012, so it cannot meet a real area. Kat 600001 gives
// 60000100012, which is why the product is computed in 64 bits.
int64_t TAbstractRepos::PredcisliM(const TCisloBoduM& value) {
    if (value.Kup == 9)
        return int64_t(value.Zpmz()) + 90000;
    if (value.Kat == -1)
        return -100000 - int64_t(value.Zpmz());
    return int64_t(value.Kat) * 100000 + value.Zpmz();
}

// With a list its count overrides the stored counter: 41 points give PID 42. Until the list grows,
// further calls return the same PID, so the point has to be added before the next one is asked
// for.
int32_t TAbstractRepos::NewPID() {
    if (XSezObj)
        AutoInc.MaxPID = XSezObj->GetCount();
    ++AutoInc.MaxPID;
    FlushAutoInc();
    return AutoInc.MaxPID;
}

// Number texts

std::string TAbstractRepos::TiskCisBodK(const TCisloBoduK& value) {
    // A zero point part means that there is no number, so the text is empty and not a row of
    // zeros.
    if (value.c3.bo == 0)
        return {};
    // Each part is padded to four digits: 123, 45 and 6 give "012300450006".
    return platform::Format("%4.4d%4.4d%4.4d", {int(value.c3.ku), int(value.c3.na), int(value.c3.bo)});
}

std::string TAbstractRepos::TiskCisBodM(const TCisloBoduM& value) {
    if (value.vcb == 0)
        return {};
    // Both patterns give 15 digits but split them differently: Kat 600001, sketch 45, point 6 give
    // "600001000450006", while Kat 9 with the same sketch and point gives "000000900450006".
    return platform::Format(value.Kat == 9 ? "%7.7d%4.4d%4.4d" : "%6.6d%5.5d%4.4d",
                            {value.Kat, value.Zpmz(), int(value.vcb)});
}

std::string TAbstractRepos::TiskCisBod(const TCisloBoduKM& value) const {
    return FRepXY_2 == ss_qy15 ? TiskCisBodM(value.c15()) : TiskCisBodK(value.c12());
}

std::string TAbstractRepos::TiskCisBodD(const TCisloBoduK& value) const {
    return FRepXY_2 == ss_qy15 ? TiskCisBodM(CisloBoduKNaM(value)) : TiskCisBodK(value);
}

std::string TAbstractRepos::Tisk_Vcb(const TCisloBoduKM& value) const {
    const bool m = FRepXY_2 == ss_qy15;
    const int32_t part = m ? value.c15().vcb : value.c12().c3.bo;
    const bool pole = m ? value.c15().Kat == 9 : value.c12().c3.ku == 9;
    if (!pole)
        return platform::Format("%d", {part});
    // Point-field numbers keep the point part in tenths.
    if (part % 10 != 0)
        return platform::Format("%0.1f", {part / 10.0});
    // A whole number of tenths is printed without a decimal: 120 gives "12", while 125 has left
    // above as "12.5".
    return platform::Format("%d", {part / 10});
}

std::string TAbstractRepos::TiskZpmz_Vcb(const TCisloBoduKM& value) const {
    const int32_t sketch = FRepXY_2 == ss_qy15 ? value.c15().Zpmz() : value.c12().c3.na;
    return platform::Format("%d-%s", {sketch, Tisk_Vcb(value)});
}

std::string TAbstractRepos::TiskKU_Zpmz_Vcb(const TCisloBoduKM& value) const {
    if (FRepXY_2 == ss_qy15)
        return platform::Format("%d-%d-%s", {value.c15().Kat, value.c15().Zpmz(), Tisk_Vcb(value)});
    return platform::Format("%d-%d-%s", {int(value.c12().c3.ku), int(value.c12().c3.na), Tisk_Vcb(value)});
}

// Next numbers: the first number from the counter on that the list does not hold (and, for the
// substitute series, that is no database point); stored back, not consumed.

TCisloBoduK TAbstractRepos::NewIntCbK() {
    TCisloBoduK cb = DefLyxParMX.IntCbD;
    // GseIklK moves cb to the next number and returns false when it cannot, so MaxBoNumbering
    // bounds the search. Without a list the counter is returned as it stands.
    while (XSezObj && XSezObj->FindBodK(cb) >= 0 && XSezObj->GseIklK(cb, MaxBoNumbering)) {
    }
    DefLyxParMX.IntCbD = cb;
    // The counter is kept in the drawing's parameters, so rsHdr is set along with it.
    FStat |= rsHdr;
    return cb;
}

TCisloBoduK TAbstractRepos::NewNahCbK() {
    TCisloBoduK cb = DefLyxParMX.NahCbD;
    uint16_t stat = 0;
    // The list is asked first and the database table only for numbers that the list does not hold.
    while (XSezObj && (XSezObj->FindBodK(cb) >= 0 || TestBodSezVfk(FRepXY_2, cb, stat)) &&
           XSezObj->GseIklK(cb, MaxBoNumbering)) {
    }
    DefLyxParMX.NahCbD = cb;
    FStat |= rsHdr;
    return cb;
}

// Searches in the 15-digit form, but the counter is kept in the 12-digit form, hence the
// conversion on the way in and out. With emptyPartToOne a zero point part, which stands for no
// number, starts at 1.
TCisloBoduM TAbstractRepos::NextFreeM(bool emptyPartToOne) {
    TCisloBoduM cb = CisloBoduKNaM(DefLyxParMX.NahCbD);
    if (emptyPartToOne && cb.vcb == 0)
        cb.vcb = 1;
    uint16_t stat = 0;
    while (XSezObj && (XSezObj->FindBodM(cb) >= 0 || TestBodSezVfkM(FRepXY_2, cb, stat)) &&
           TXyzObj0::GseIklM(cb, MaxBoNumbering)) {
    }
    DefLyxParMX.NahCbD = CisloBoduMNaK(cb);
    FStat |= rsHdr;
    return cb;
}

TCisloBoduM TAbstractRepos::NewNahCbM() {
    return NextFreeM(true);
}

TCisloBoduM TAbstractRepos::NewIntCbM() {
    return NextFreeM(false);
}

TCisloBoduKM TAbstractRepos::NewIntCb() {
    return FRepXY_2 == ss_qy15 ? TCisloBoduKM::Of(NewIntCbM()) : TCisloBoduKM::Of(NewIntCbK());
}

TCisloBoduKM TAbstractRepos::NewNahCb() {
    return FRepXY_2 == ss_qy15 ? TCisloBoduKM::Of(NewNahCbM()) : TCisloBoduKM::Of(NewNahCbK());
}

// Database points

bool TAbstractRepos::FindMdbSez(const TCisloBoduKM& cb, uint16_t& stat) const {
    // The table is consulted only for database type 3 and when both low bits of FBylTestMdbSez are
    // set. In all other cases the answer is false and stat keeps its value.
    return FKnDbTyp == 3 && (FBylTestMdbSez & 3) == 3 && LookupMdbSez(cb, stat);
}

// A binary search over records made of the raw number followed by a 2-byte state. stat is written
// only on a hit, so callers must look at the result first.
bool TAbstractRepos::LookupMdbSez(const TCisloBoduKM& cb, uint16_t& stat) const {
    if (!FMCisloBodu0_S)
        return false;
    TMemRec& t = *FMCisloBodu0_S;
    // Sorted by the list's number order; without a list only equal bytes match.
    int32_t lo = 0, hi = t.Count() - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const auto* rec = static_cast<const uint8_t*>(t.GetRecPtr(mid));
        TCisloBoduKM key;
        std::memcpy(key.Raw, rec, sizeof key.Raw);
        const int c = XSezObj ? XSezObj->CbCompare(&cb, &key) : std::memcmp(cb.Raw, key.Raw, sizeof key.Raw);
        if (c == 0) {
            std::memcpy(&stat, rec + sizeof key.Raw, 2);
            return true;
        }
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

bool TAbstractRepos::TestBodSezVfk(TSezTyp sezTyp, const TCisloBoduK& cb, uint16_t& stat) const {
    return FindMdbSez(CisloBoduKDleTypu(sezTyp, cb), stat);
}

bool TAbstractRepos::TestBodSezVfkM(TSezTyp sezTyp, const TCisloBoduM& cb, uint16_t& stat) const {
    return FindMdbSez(CisloBoduToKM(sezTyp, cb), stat);
}

bool TAbstractRepos::TestBodSezVfkKM(TSezTyp sezTyp, const TCisloBoduKM& cb, uint16_t& stat) const {
    return sezTyp == ss_qy15 ? TestBodSezVfkM(sezTyp, cb.c15(), stat) : TestBodSezVfk(sezTyp, cb.c12(), stat);
}

// The conditions run from the table look-up to the database query, so the database is asked only
// about points the table knows, and only when both the database and TrObj exist.
bool TAbstractRepos::GetBodSezVfk(TSezTyp sezTyp, const TCisloBoduK& cb, TVfkSezRecN& rec) {
    uint16_t stat = 0;
    ICadastralDb* db = ReposPorts().CadastralDb;
    return TestBodSezVfk(sezTyp, cb, stat) && db && TrObj && db->GetBodSezVfk(WGdsSource(), sezTyp, *TrObj, rec, cb);
}

// The database takes the 12-digit form, so the number is converted back for the query after the
// test in its own form.
bool TAbstractRepos::GetBodSezVfkM(TSezTyp sezTyp, const TCisloBoduM& cb, TVfkSezRecN& rec) {
    uint16_t stat = 0;
    ICadastralDb* db = ReposPorts().CadastralDb;
    return TestBodSezVfkM(sezTyp, cb, stat) && db && TrObj &&
           db->GetBodSezVfk(WGdsSource(), sezTyp, *TrObj, rec, CisloBoduMNaK(cb));
}

bool TAbstractRepos::GetBodSezVfkKM(TSezTyp sezTyp, const TCisloBoduKM& cb, TVfkSezRecN& rec) {
    return sezTyp == ss_qy15 ? GetBodSezVfkM(sezTyp, cb.c15(), rec) : GetBodSezVfk(sezTyp, cb.c12(), rec);
}

} // namespace tarvo
