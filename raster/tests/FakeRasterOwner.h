// A raster layer that records what its raster asks of it, and a placed raster with pixels in memory.
#pragma once

#include "raster/RastrObjA_Base.h"

#include <string>
#include <vector>

namespace tarvo::test {

class TFakeRasterOwner : public IRasterOwner {
public:
    TBaseBitmap* Ras() override { return Raster; }
    double XAlpha() const override { return Alpha; }
    std::string SourceName() const override { return Name; }
    void SetTrKlicR(const T2DTransf&) override { Calls.push_back("SetTrKlicR"); }
    void SetKlicWe() override { Calls.push_back("SetKlicWe"); }
    void SetPosRot(const T2DTransf&, const TPosRotMerDataM&) override { Calls.push_back("SetPosRot"); }
    void ResetPosRot() override { Calls.push_back("ResetPosRot"); }
    void PisProtokol(int32_t Kind) override { Calls.push_back("PisProtokol " + std::to_string(Kind)); }
    bool IsRasterFileLayer() const override { return FileLayer; }
    void TmpStatus(const std::string& Text) override { Status.push_back(Text); }
    void AnswerArrived() override { ++Answers; }

    TBaseBitmap* Raster = nullptr;
    double Alpha = 1;
    std::string Name;
    bool FileLayer = true;
    std::vector<std::string> Calls;
    std::vector<std::string> Status;
    int32_t Answers = 0;
};

// A placed raster of a given kind whose drawing operations the tests do not need.
class TPlainRaster : public TBaseBitmap {
public:
    explicit TPlainRaster(IRasterOwner* Own, TRasTyp Typ = rext_TIF) : TBaseBitmap(Own) { FRasTyp = Typ; }
    // The byte a print's empty target holds: pixels are then written whole.
    void SetEmptyByte(int32_t Byte) { FEmptyByte = Byte; }
    std::string GetFileName() override { return {}; }
    bool GetData(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }
    int32_t GetPixel(const TLPoint&, TColor&) override { return -1; }
    void WriteXXw() override {}
    void DejRastr(TDibBitmap&, const TDibBits*, TColor, const T2DTransf&, int32_t) override {}
    void GetRectToBits(const TLRect&, uint8_t*, int32_t) override {}
};

} // namespace tarvo::test
