// The selection filter of a coordinate list: the criteria that the selection windows set, the test of
// one point against them, and (in the list) the selection of every point that passes.
#pragma once

#include "pointlists/SezObj0.h" // TSezCompanion, TDSezRec_2, TCisloBoduKM

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

namespace platform {
class TRegEx;
}

class TGdsComplexElem;
class TXyzActPoint;
class TXyzSelFiltr;

// The criteria, in their order.
enum TypXyzSel : uint8_t {
    gsKeySel,
    gsLimSel,
    gsVysSel,
    gsTpSel,
    gsKodSel,
    gsAtrSel,
    gsMetSel,
    gsTraSel,
    gsOhrada,
    gsUserSel,
    gsIntVysek,
    gsJeKresba,
    gsQydSelObj,
    gsPoznSel,
    gsXY2,
    gsVfkTyp,
    gsJednoLV,
};

// A set of criteria.
class TXyzSetSel {
public:
    bool Contains(TypXyzSel s) const { return FBits.test(s); }
    void Include(TypXyzSel s) { FBits.set(s); }
    void Exclude(TypXyzSel s) { FBits.reset(s); }
    void Set(TypXyzSel s, bool on) { FBits.set(s, on); }
    bool Empty() const { return FBits.none(); }
    void Clear() { FBits.reset(); }

private:
    std::bitset<gsJednoLV + 1> FBits;
};

using TSetByte = std::bitset<256>;
using TXyzUserSel = std::function<bool(TXyzSelFiltr& Filtr, TDSezRec_2& Bod)>;

class TXyzSelFiltr : public TSezCompanion {
public:
    explicit TXyzSelFiltr(TXyzObj0& aOwner);
    ~TXyzSelFiltr() override;
    TXyzSelFiltr(const TXyzSelFiltr&) = delete;
    TXyzSelFiltr& operator=(const TXyzSelFiltr&) = delete;

    TXyzObj0& SezObj() const { return FSezObj; }
    bool JeQYD() const { return FJeQYD; }
    // JeQYD := the owner's drawing source is a work drawing.
    void SetJeQYD();

    // Every criterion off; the work drawing drops the point sets it built for the filter.
    void ClearBodSel();

    void SetKeySel(const void* minkl, const void* maxkl);
    void SetLimSel(const TDRect& Lim);
    void SetVysSel(bool VysSel);
    // False keeps the criterion as it was.
    void SetIntVysek(bool Value, double Zmi, double Zma);
    void SetTPSel(uint16_t val);
    void SetKodSel(const TSetByte& KodSet);
    void SetAtrSel(uint16_t val);
    void SetMetSel(uint16_t val);
    void SetOhrada(TGdsComplexElem* aOhrada);
    void SetUserSel(TXyzUserSel fn);
    void SetJeKresba(bool Value);
    void SetQydSelObj(bool Value);
    void SetJednoLvObj(bool Value);
    // These two leave JeFiltr as it was.
    void SetVfkTyp(int32_t Value);
    void SetXY2(int32_t Value, double ds1, double ds2, double ds3);
    // 1 the note matches PoznStr ("*" any note), 2 no note, 0 off. A pattern that does not compile
    // raises platform::Exception with the library's message; the criterion stays set.
    void SetPoznSel(int32_t Value, const std::string& PoznStr);

    void EndKeySel() { End(gsKeySel); }
    void EndLimSel() { End(gsLimSel); }
    void EndVysSel() { End(gsVysSel); }
    void EndTPSel() { End(gsTpSel); }
    void EndArtSel() { End(gsAtrSel); }
    void EndMetSel() { End(gsMetSel); }
    void EndKodSel() { End(gsKodSel); }
    void EndOhrada() { End(gsOhrada); }
    void EndUserSel() { End(gsUserSel); }

    // The point with note Pozn (UTF-8) passes every active criterion.
    bool BodInSel(TDSezRec_2& Bod, const std::string& Pozn);
    bool BodInSelA(TXyzActPoint& Bod, const std::string& Pozn);

    TXyzSetSel ActSel;
    int32_t XY2Sel = 0;
    int32_t VfkTyp = 0;
    TCisloBoduKM StartKey;
    TCisloBoduKM EndKey;
    TDRect LimSel;
    TGdsComplexElem* Ohrada = nullptr; // not owned
    double ZMin = 0;
    double ZMax = 0;
    double XY2ds1 = 0;
    double XY2ds2 = 0;
    double XY2ds3 = 0;
    uint16_t TrPres = 0; // quality codes 0..15
    TSetByte KodBod;
    uint16_t MetBod = 0;
    uint16_t AtrBod = 0; // attributes 0..15
    bool VysBod = false;
    bool IntVysek = false;
    bool JeFiltr = false;
    TXyzUserSel UserSel;
    int32_t FPoznTst = 0;
    std::string FPoznStr;

private:
    void End(TypXyzSel s);
    void Add(TypXyzSel s);
    void Follow() { JeFiltr = !ActSel.Empty(); }
    bool TestXY2(const TDSezRec_2& Bod) const;
    bool TestTp(const TDSezRec_2& Bod) const;
    bool TestOhrada(const TDSezRec_2& Bod) const;
    bool TestPozn(const std::string& Pozn) const;

    TXyzObj0& FSezObj;
    bool FJeQYD = false;
    std::unique_ptr<platform::TRegEx> FRegEx;
};

} // namespace tarvo
