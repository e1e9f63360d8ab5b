// The list kinds of the program's own files, .XYZ, .XYZ2 and .XY15, over their record stores: opening
// with the number index built from the file, free numbers, backups and copies of a list to a file,
// with another rounding or into a stream.
#pragma once

#include "pointlists/SezObj0_Soubor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TXyzDataXYZ_0;

// The stream form and the copies of a list of the .XYZ family.
struct TZapisSeznam {
    platform::TStream& St;
    TSezPozn* Pozn = nullptr; // the notes copy, none
    bool SelOnly = false;
    TRoundType Art = rt_none; // none keeps the rounding
    T2DTransf Tr;
    TMemKatuzeKu12* Mku = nullptr;
    bool ToQyd2 = false; // an .XY15 list written as .XYZ2
};

// .XYZ and .XYZ2.
class TXyzObjXYZ_0 : public TXyzObj1 {
public:
    void CreateFilter(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage) override;
    void SetJenIdx_0(bool Value) override;
    void VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) override;
    void Backup(int32_t BackT) override;
    bool SaveToStream(platform::TStream& st, TSezPozn* stp, bool ToQyd2, TMemKatuzeKu12* mku) override;
    bool SaveAs(const std::string& FileName, const T2DTransf& tr, bool ToQyd2, TMemKatuzeKu12* mku,
                bool SelOnly) override;
    bool SaveAsJineZaokr(const std::string& FileName, TRoundType art) override;
    // 0, -1 the point of S is absent, -2 B's number exists, -3 not saved.
    int32_t ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B) override;

protected:
    TXyzObjXYZ_0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                 uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
};

class TXyzObjXYZ : public TXyzObjXYZ_0 {
public:
    TXyzObjXYZ(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
               uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".XYZ"; }
    bool GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) override;
};

class TXyzObjXYZ_2 : public TXyzObjXYZ_0 {
public:
    TXyzObjXYZ_2(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                 uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".XYZ2"; }
    bool GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) override;
};

// .XY15.
class TXyzObjXYZ_M : public TXyzObj1M {
public:
    TXyzObjXYZ_M(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                 uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    std::string SezExt() override { return ".XY15"; }
    void CreateFilterM(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage) override;
    void VolnaCislaM(const TCisloBoduM& CbN, std::vector<std::string>& s) override;
    bool GetXYLM(const TCisloBoduM& Cb, TLSezRec_2& L) override;
    void Backup(int32_t BackT) override;
    bool SaveToStream(platform::TStream& st, TSezPozn* stp, bool ToQyd2, TMemKatuzeKu12* mku) override;
    // Writes only to .XYZ2 (a 12-digit copy) and .XY15; true when it wrote.
    bool SaveAs(const std::string& FileName, const T2DTransf& tr, bool ToQyd2, TMemKatuzeKu12* mku,
                bool SelOnly) override;
    bool SaveAsJineZaokr(const std::string& FileName, TRoundType art) override;
    int32_t ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B) override;
};

} // namespace tarvo
