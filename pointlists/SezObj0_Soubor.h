// The file-backed lists: TXyzObj1 (12-digit numbers) and TXyzObj1M (15-digit numbers) keep the numbers
// of their points in an index in memory over the kind's record store, and while a number filter is set
// a second index of the numbers it accepts, over which the cursor, the count and the lookups run.
#pragma once

#include "pointlists/SezObj0.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TMemCbM;
class TMemKl4;
struct TXyzSeznamy;

// The part that does not depend on the number form. TIdx is the index, TCb its number.
template <class TIdx, class TCb> class TXyzObjIdx : public TXyzObj0 {
public:
    // True for the numbers that the filtered index keeps.
    using TFiltr = std::function<bool(TXyzObj0* Source, const TCb& Cb)>;

    using TXyzObj0::TXyzObj0;
    // The filtered index, the primary index and the store go before the model.
    ~TXyzObjIdx() override;

    bool GetBof() const override;
    bool GetEof() const override;
    int32_t GetCount() const override;
    int32_t GetCurRec() const override;
    void SetCurRec(int32_t Value) override;
    // Also kept as the current point's index.
    int32_t GetDIndex() const override;
    void First() override;
    void Next() override;
    void Last() override;
    void Prior() override;
    // The count changed: the selection is cleared and 1224 posted.
    void OnNumIdxChange(void* Source) override;

    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);
    const TFiltr& Filter() const { return FFilter; }
    // An unassigned filter drops the filtered index.
    void SetFilter(TFiltr Value);
    TIdx* MCb4() const { return FMCb4; }

protected:
    friend struct TXyzSeznamy;
    // The kind's CreateFilter or CreateFilterM.
    virtual void VytvorIndex(std::unique_ptr<TIdx>& Cb4, bool NoMessage) = 0;
    // The last step of building an index: it becomes the current one.
    void Zapoj(std::unique_ptr<TIdx>& Cb4, bool NoMessage);
    // The filtered index goes; the primary one is current again.
    void ZrusFiltr();
    void CtiKurzor(bool off);
    bool GetBodCb(const TCb& Cb);
    bool GetNearestCb(TCb& Cb);
    int32_t GotoNearCb(TCb& Cb);
    int32_t FindCb(const TCb& Cb);
    // PutBod with the number k; CtiVzdy reads the point back also with notification off.
    int32_t PutBodCb(TDSezRec_2& Bod, const TCb& k, bool CtiVzdy);
    int32_t AddBodCb(TDSezRec_2& Bod, const TCb& k);
    void DelBodCb(const TCb& k);
    void CbModifyNgrafCb(const TCb& k, int32_t dif);
    // The filter accepts k (or there is none).
    bool Prijme(const TCb& k);
    void Oznam(int64_t wParam);

    std::unique_ptr<TXyzData0> FData; // the store (FXyz)
    std::unique_ptr<TIdx> FPCb4;
    std::unique_ptr<TIdx> FFCb4;
    TIdx* FMCb4 = nullptr;
    bool FFiltered = false;
    TFiltr FFilter;
};

extern template class TXyzObjIdx<TMemKl4, TCisloBoduK>;
extern template class TXyzObjIdx<TMemCbM, TCisloBoduM>;

using TXyzFiltr = TXyzObjIdx<TMemKl4, TCisloBoduK>::TFiltr;
using TXyzFiltrM = TXyzObjIdx<TMemCbM, TCisloBoduM>::TFiltr;

// 12-digit numbers.
class TXyzObj1 : public TXyzObjIdx<TMemKl4, TCisloBoduK> {
public:
    using TXyzObjIdx::TXyzObjIdx;

    bool GetJenIdx_0() override;
    int32_t GotoNearCbKM(TCisloBoduKM& Value) override;
    bool GetBodK(const TCisloBoduK& Cb) override { return GetBodCb(Cb); }
    bool GetBod1(const TCisloBoduK& Cb) override { return GetBodCb(Cb); }
    bool GetNearestBodK(TCisloBoduK& Cb) override { return GetNearestCb(Cb); }
    int32_t FindBodK(const TCisloBoduK& Cb) override { return FindCb(Cb); }
    int32_t FindBodPresne(const TCisloBoduKM& Cb) override;
    // The first word 9 or the second 0: a control-network number.
    bool JeBodPoleK(const TCisloBoduK& Cb) override;
    int32_t PutBod(TDSezRec_2& Bod) override;
    int32_t PutBodA(TXyzActPoint& Bod) override;
    int32_t AddBod(TDSezRec_2& Bod) override;
    // Always false, also when it deleted.
    bool DelBod(const TCisloBoduK& Cb) override;
    void CbModifyNgraf(const TCisloBoduK& Cb, int32_t dif) override { CbModifyNgrafCb(Cb, dif); }
    bool GetXYL(const TCisloBoduKM& Cb, TLSezRec_2& L) override { return GetXYLK(Cb.c12(), L); }
    CompareType CbMinMax() override;
    CompareType CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const override;
    void MaxKlic(TCisloBoduK& Cb) override;
    bool AddKatKuD(TDSezRec_2& Bod) override;
    bool AddKatKuL(TLSezRec_2& Bod) override;
    void PrehledCisel(const TCisloBoduK& cb, std::vector<std::string>& s) override;
    void PrehledNac(const TCisloBoduK& cb, std::vector<std::string>& s) override;
    void PrehledKuX(std::vector<std::string>& s) override;
    void PrehledSkupin(std::vector<std::string>& s) override;
    void SaveToDbTxt(const std::string& FileName, const std::string& sep) override;
    void LoadSezObj(std::unique_ptr<TMemRec>& err) override { LoadSezObjKM(err); }
    // Numbers of the other length are absent.
    bool JeBodPoleM(const TCisloBoduM&) override { return false; }
    int32_t FindBodM(const TCisloBoduM&) override { return -1; }
    bool GetNearestBodM(TCisloBoduM&) override { return false; }
    bool CbFilterM(TXyzObj1M*, const TCisloBoduM&) override { return false; }
    void MaxKlicM(TCisloBoduM&) override {}
    void CbModifyNgrafM(const TCisloBoduM&, int32_t) override {}

    // The filter of the number bounds Cb4Min..Cb4Max.
    bool CbFilter(TXyzObj0* Source, const TCisloBoduK& Cb4);

protected:
    friend struct TXyzSeznamy;
    void VytvorIndex(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage) override { CreateFilter(Cb4, NoMessage); }
};

// 15-digit numbers.
class TXyzObj1M : public TXyzObjIdx<TMemCbM, TCisloBoduM> {
public:
    using TXyzObjIdx::TXyzObjIdx;

    bool GetJenIdx_0() override { return false; }
    void SetJenIdx_0(bool) override {}
    int32_t GotoNearCbKM(TCisloBoduKM& Value) override;
    bool GetBodM(const TCisloBoduM& Cb) override { return GetBodCb(Cb); }
    bool GetBod1M(const TCisloBoduM& Cb) override { return GetBodCb(Cb); }
    bool GetBodK(const TCisloBoduK& Cb) override { return GetBodCb(CisloBoduKNaM(Cb)); }
    bool GetBod1(const TCisloBoduK& Cb) override { return GetBodCb(CisloBoduKNaM(Cb)); }
    bool GetNearestBodM(TCisloBoduM& Cb) override { return GetNearestCb(Cb); }
    bool GetNearestBodK(TCisloBoduK& Cb) override;
    int32_t FindBodM(const TCisloBoduM& Cb) override { return FindCb(Cb); }
    int32_t FindBodK(const TCisloBoduK&) override { return -1; }
    int32_t FindBodPresne(const TCisloBoduKM& Cb) override;
    // Territory 9 or no sketch: a control-network number.
    bool JeBodPoleM(const TCisloBoduM& Cb) override;
    bool JeBodPoleK(const TCisloBoduK& Cb) override { return JeBodPoleM(CisloBoduKNaM(Cb)); }
    int32_t PutBod(TDSezRec_2& Bod) override;
    int32_t PutBodA(TXyzActPoint& Bod) override;
    int32_t AddBod(TDSezRec_2& Bod) override;
    bool DelBodM(const TCisloBoduM& Cb) override;
    bool DelBod(const TCisloBoduK&) override { return false; }
    void CbModifyNgrafM(const TCisloBoduM& Cb, int32_t dif) override { CbModifyNgrafCb(Cb, dif); }
    bool GetXYL(const TCisloBoduKM& Cb, TLSezRec_2& L) override { return GetXYLM(Cb.c15(), L); }
    bool GetXYLK(const TCisloBoduK&, TLSezRec_2&) override { return false; }
    CompareType CbMinMax() override;
    CompareType CbCompareM(const TCisloBoduM* p1, const TCisloBoduM* p2) const override;
    CompareType CbCompareK(const TCisloBoduK*, const TCisloBoduK*) const override { return -1; }
    void MaxKlicM(TCisloBoduM& Cb) override;
    void MaxKlic(TCisloBoduK&) override {}
    bool CbFilterM(TXyzObj1M* Source, const TCisloBoduM& Cb4) override;
    bool AddKatKuD(TDSezRec_2& Bod) override;
    bool AddKatKuL(TLSezRec_2& Bod) override;
    uint16_t KatToKupM(int32_t Kat) override;
    void PrehledCiselM(const TCisloBoduM& c4, std::vector<std::string>& s) override;
    void PrehledNacM(const TCisloBoduM& c4, std::vector<std::string>& s) override;
    void PrehledKuM(std::vector<std::string>& s) override;
    void PrehledKuX(std::vector<std::string>& s) override { PrehledKuM(s); }
    void PrehledSkupinM(std::vector<std::string>& s) override;
    void VolnaCisla(const TCisloBoduK&, std::vector<std::string>&) override {}
    void PrehledCisel(const TCisloBoduK&, std::vector<std::string>&) override {}
    void PrehledNac(const TCisloBoduK&, std::vector<std::string>&) override {}
    void PrehledSkupin(std::vector<std::string>&) override {}
    void CreateFilter(std::unique_ptr<TMemKl4>&, bool) override {}
    // Raises: the delimited text has no 15-digit form.
    void SaveToDbTxt(const std::string& FileName, const std::string& sep) override;
    void LoadSezObj(std::unique_ptr<TMemRec>& err) override { LoadSezObjKM(err); }

protected:
    friend struct TXyzSeznamy;
    void VytvorIndex(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage) override { CreateFilterM(Cb4, NoMessage); }
};

} // namespace tarvo
