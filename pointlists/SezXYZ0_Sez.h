// The coordinate list of a .SEZ file: the list model answered through the number-based operations of its
// block store; what needs record indexes, 15-digit numbers, backups or side files gives its neutral
// result.
#pragma once

#include "pointlists/SezObj0.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGsez;
struct TGsePreEntry;

class TXyzObjSEZ : public TXyzObj0 {
public:
    TXyzObjSEZ(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
               uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    ~TXyzObjSEZ() override;

    TGsez& Gsez() const { return *FGsez; }

    std::string SezExt() override { return ".SEZ"; }
    int32_t GetCount() const override;
    int32_t GetCurRec() const override;
    void SetCurRec(int32_t Value) override;
    bool GetBof() const override;
    bool GetEof() const override;
    int32_t GetDIndex() const override;
    bool GetJenIdx_0() override { return true; }
    void SetJenIdx_0(bool) override {}
    void First() override;
    void Next() override;
    void Last() override;
    void Prior() override {}
    int32_t FindBodK(const TCisloBoduK& Cb) override;
    bool GetBodK(const TCisloBoduK& Cb) override;
    bool GetBod1(const TCisloBoduK& Cb) override;
    bool GetNearestBodK(TCisloBoduK& Cb) override;
    bool JeBodPoleK(const TCisloBoduK& Cb) override;
    int32_t PutBod(TDSezRec_2& Bod) override;
    int32_t AddBod(TDSezRec_2& Bod) override;
    int32_t PutBodA(TXyzActPoint& Bod) override;
    bool DelBod(const TCisloBoduK& Cb) override;
    bool DeleteVybrane() override;
    void OnNumIdxChange(void* Source) override;
    TGdsHledXY* HledIndBlizke() override;
    void ObnovLimitu() override;
    void NastavDelCisla() override;
    void DalsiCisloK(const TCisloBoduK& cb) override;
    void MaxKlic(TCisloBoduK& Cb) override;
    CompareType CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const override;
    CompareType CbMinMax() override;
    bool CbFilter(TXyzObj0* Source, const TCisloBoduK& Cb3);
    void VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) override;
    void PrehledCisel(const TCisloBoduK& c4, std::vector<std::string>& s) override;
    void PrehledNac(const TCisloBoduK& c4, std::vector<std::string>& s) override;
    void PrehledKuX(std::vector<std::string>& s) override;
    void PrehledSkupin(std::vector<std::string>& s) override;

    // Not available for this kind.
    void SaveToDbTxt(const std::string&, const std::string&) override {}
    void CreateFilter(std::unique_ptr<TMemKl4>&, bool) override {}
    void Backup(int32_t) override {}
    void LoadSezObj(std::unique_ptr<TMemRec>&) override {}
    void MaxKlicM(TCisloBoduM&) override {}
    void CbModifyNgrafM(const TCisloBoduM&, int32_t) override {}
    int32_t ZmenaResem(const TWorkSourRec2&, const TWorkSourRec2&) override { return 0; }
    bool GetXYLK(const TCisloBoduK&, TLSezRec_2&) override { return false; }
    bool GetXYL(const TCisloBoduKM&, TLSezRec_2&) override { return false; }
    bool GetNearestBodM(TCisloBoduM&) override { return false; }
    bool JeBodPoleM(const TCisloBoduM&) override { return false; }
    bool CbFilterM(TXyzObj1M*, const TCisloBoduM&) override { return false; }
    bool AddKatKuD(TDSezRec_2&) override { return false; }
    bool AddKatKuL(TLSezRec_2&) override { return false; }
    bool SaveAsJineZaokr(const std::string&, TRoundType) override { return false; }
    int32_t FindBodM(const TCisloBoduM&) override { return -1; }
    int32_t GotoNearCbKM(TCisloBoduKM&) override { return -1; }

    // The number and record being written.
    GseTklc Wcb;
    GseRec Wrec;

private:
    // The cursor point into the current point.
    void NactiKurzor();
    int32_t Zapis(TDSezRec_2& Bod, bool Oznamit);
    void SkupinyKu(const TCisloBoduK& c4, const std::function<void(const TGsePreEntry&)>& fn);

    // Whether the nearest search's index holds the points as the store has them now.
    bool PolohyPlatne() const;
    // The point cb of the index: from stary (null: none) to novy (null: gone).
    void PolohyZmena(const GseTklc& cb, const GseRec* stary, const GseRec* novy);

    std::unique_ptr<TGsez> FGsez;
    // The points by position for the nearest search, made at the first search and never stored in the
    // file; the list's own writes keep it, any other change of the points makes it anew.
    std::unique_ptr<TGdsHledXY> FPolohy;
    uint64_t FPolohyZmen = 0; // the store's point changes the index holds
};

} // namespace tarvo
