// Coordinate files of two other surveying programs opened as read-only lists: Geus (.DAT, 33-byte
// records with 6-byte reals) and Groma (.CRD, version 1 "GRMF" and version 2 "GRM2"). Their stores read
// the foreign file record by record; nothing is ever written to it.
#pragma once

#include "pointlists/SezObj0_Soubor.h"
#include "pointlists/SezXYZ0.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TBufStream;

// What both stores share: the file opened read-only and exclusively, records by offset.
class TXyzDataCizi : public TXyzData0 {
public:
    ~TXyzDataCizi() override;

    std::string GetFileName() const override;
    int32_t GetCount() const override { return FCount; }
    // Nothing is written to these files.
    void FlushData() override {}
    bool ReadBodA(TXyzActPoint& Bod, int32_t Index) override;
    // Records 0 .. count - 1 into the current point; deleted records are passed over.
    void FisrtLastExec(const TFirstLastFunc& fn) override;
    void LimRecalc() override;
    // The stored form alone (no transform: coordinates only scaled), as a lookup by number gives it.
    virtual bool ReadBodL(TLSezRec_2& L, int32_t Index) = 0;

    TBufStream* soub() const { return F.get(); }

protected:
    TXyzDataCizi() = default;
    // Opens the file; "%s nenalezen" when it is missing.
    void Otevri(const std::string& FileName, int32_t BufSize);
    // Closes the file and refuses it with ErrorInfo -1 and Text.
    [[noreturn]] void Odmitni(const std::string& Text);
    // The record at ofs, null when the file ends before its end.
    const uint8_t* Zaznam(int64_t ofs, int32_t len);
    // The locality from the file name, the read-only state and the transform.
    void Dokonci(std::string& LOKALI);
    // The working form from the first bytes of the stored form, the coordinates through the transform.
    void ZeZaznamu(const TLSezRec_2& L, TDSezRec_2& Bod) const;

    std::unique_ptr<TBufStream> F;
    std::string FJmeno;
    int32_t FCount = 0;
};

// Geus .DAT: a header of two records, then points at 66 + 33 × i.
class TXyzDataGeus : public TXyzDataCizi {
public:
    static constexpr int32_t RecLen = 33;

    TXyzDataGeus(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                 uint8_t aTypCis, const TDPoint& RedXY);

    bool ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) override;
    bool ReadBodL(TLSezRec_2& L, int32_t Index) override;

    uint8_t wgeus[RecLen] = {}; // the record last read
};

// Groma .CRD: a header, then fixed-length records of version 1 or 2.
class TXyzDataGroma : public TXyzDataCizi {
public:
    static constexpr int32_t RecLenMax = 128;

    TXyzDataGroma(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                  uint8_t aTypCis, const TDPoint& RedXY);

    bool ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) override;
    bool ReadBodL(TLSezRec_2& L, int32_t Index) override;
    // A 15-digit file compares its numbers in 15 digits.
    CompareType CbCompareKM(const TCisloBoduKM& p1, const TCisloBoduKM& p2) const override;

    int32_t FGromaHdrLen = 0;
    int32_t FGromaRecLen = 0;
    uint8_t fverze = 0;
    uint8_t Rec[RecLenMax] = {}; // the record last read, of either version

private:
    // The record at Index into Rec; false when the file ends before it.
    bool CtiRec(int32_t Index);
    // The working form of Rec (the number in the list's form) and its note.
    void Pracovni(TDSezRec_2& Bod, std::string& Poznamka) const;
};

// The list over one of these stores: opened as the .XYZ kinds open, read-only, its number index built
// through the store's ReadBodA. TBase is the file-backed list of the number form.
template <class TBase> class TXyzObjCizi : public TBase {
public:
    void SetJenIdx_0(bool) override {}
    void Backup(int32_t) override {}
    int32_t ZmenaResem(const TWorkSourRec2&, const TWorkSourRec2&) override { return 0; }
    bool SaveAsJineZaokr(const std::string&, TRoundType) override { return false; }
    TXyzDataCizi& Store() const { return static_cast<TXyzDataCizi&>(*this->FXyz); }

protected:
    TXyzObjCizi(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
        : TBase(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {}
    // The opening steps after the store is made.
    void Otevri(std::unique_ptr<TXyzDataCizi> st, std::string& LOKALI, const char* typ);
    // Every readable record that is not deleted, with its record index, into a new index.
    template <class TIdx, class FCislo> void Indexuj(std::unique_ptr<TIdx>& Cb4, bool NoMessage, FCislo cislo);
};

extern template class TXyzObjCizi<TXyzObj1>;
extern template class TXyzObjCizi<TXyzObj1M>;

// 12-digit lists of both programs.
class TXyzObjCizi12 : public TXyzObjCizi<TXyzObj1> {
public:
    void CreateFilter(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage) override;
    bool GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) override;
    // Free numbers of CbN's sketch, from the number index.
    void VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) override;
    bool GetNearestBodM(TCisloBoduM&) override { return false; }
    bool JeBodPoleM(const TCisloBoduM&) override { return false; }
    bool CbFilterM(TXyzObj1M*, const TCisloBoduM&) override { return false; }
    int32_t FindBodM(const TCisloBoduM&) override { return -1; }
    void MaxKlicM(TCisloBoduM&) override {}
    void CbModifyNgrafM(const TCisloBoduM&, int32_t) override {}

protected:
    using TXyzObjCizi::TXyzObjCizi;
};

class TXyzObjGeus : public TXyzObjCizi12 {
public:
    TXyzObjGeus(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".DAT"; }
};

class TXyzObjGroma : public TXyzObjCizi12 {
public:
    // Over a store already open (see CreateGromaObj).
    TXyzObjGroma(std::unique_ptr<TXyzDataGroma> st, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                 uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".CRD"; }
};

// A 15-digit Groma file (number kind 8): the 15-digit file-backed list.
class TXyzObjGromaM : public TXyzObjCizi<TXyzObj1M> {
public:
    TXyzObjGromaM(std::unique_ptr<TXyzDataGroma> st, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                  uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".CRD"; }
    void CreateFilterM(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage) override;
    bool GetXYLM(const TCisloBoduM& Cb, TLSezRec_2& L) override;
    void VolnaCislaM(const TCisloBoduM& CbN, std::vector<std::string>& s) override;
};

// The Groma list of a file: the store decides between the 12- and the 15-digit list.
std::unique_ptr<TXyzObj0> CreateGromaObj(const std::string& aFileName, uint32_t mode, std::string& LOKALI,
                                         uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);

// The free-number lines of a sketch whose point numbers are body (ascending): "   1..%4.4d" before the
// first, the gaps between them, and "%4.4d..9999" after the last unless it is 9998 or higher.
void VolnaCislaSkici(const std::vector<int32_t>& body, std::vector<std::string>& s);

} // namespace tarvo
