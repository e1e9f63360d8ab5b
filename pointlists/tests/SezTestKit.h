// The fixture of the list tests: a private temporary folder, the comparator object, the rounding state
// and the message bus reset; a small 12-digit test kind over a store of the .XYZ family with a number
// index; and builders of point records.
#pragma once

#include "pointlists/SezObj0.h"
#include "pointlists/SezObj0_Kresba.h"

#include "display/DGData_S.h"

#include "foundation/DMath.h"
#include "foundation/DMemRec_CbTree.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DSysUtil_Compare.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// How the tests open an existing list: for editing, and read-only.
constexpr uint32_t OpenRW = fmOpenReadWrite | fmShareDenyWrite;
// And for reading, shared with others.
constexpr uint32_t OpenRO = fmOpenRead | fmShareDenyNone;

// A 12-digit point number of sketch na in territory part ku.
inline TCisloBoduKM KM(uint16_t ku, uint16_t na, uint16_t bo) {
    return TCisloBoduKM::Of(MakeCisloBoduM2(-1, ku, na, bo, 0));
}
// A 15-digit point number of survey record zpmz in cadastral territory kat.
inline TCisloBoduKM KM15(int32_t kat, int32_t zpmz, uint16_t bo) {
    return TCisloBoduKM::Of(MakeCisloBoduM(kat, 0, zpmz, bo));
}

class SezFixture : public ::testing::Test {
protected:
    SezFixture() {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
    }
    ~SezFixture() override {
        SezObjHooks() = TSezObjHooks{};
        platform::MessageBus().Reset();
        ResetRoundState();
    }
    std::string Path(const std::string& name) const { return FTemp.Root.Path + "/" + name; }

    TTempDirGuard FTemp;
};

inline TDSezRec_2 Bod(uint16_t ku, uint16_t na, uint16_t bo, double x, double y, int8_t ko = 3) {
    TDSezRec_2 b;
    InitBodrs(b);
    b.CbN.SetC12(MakeCisloBoduM2(-1, ku, na, bo, 0));
    b.XY = {x, y};
    b.KK.K_O = ko;
    b.BStatS = bsXY;
    return b;
}

// A store of the kind that the extension names.
inline std::unique_ptr<TXyzDataXYZ_0> NewStore(const std::string& name) {
    const std::string ext = platform::ExtractFileExt(name);
    if (ext == ".XYZ")
        return std::make_unique<TXyzDataXYZ>();
    if (ext == ".XY15")
        return std::make_unique<TXyzDataXYZ_M>();
    return std::make_unique<TXyzDataXYZ_2>();
}

// A 12-digit list kind over its store with a number index.
class TXyzObjTest : public TXyzObj0 {
public:
    TXyzObjTest(const std::string& name, uint32_t mode, std::string lok = "Praha", uint8_t orez = 1,
                uint8_t typCis = 7, uint16_t typOpen = 0)
        : TXyzObj0(name, mode, lok, orez, typCis, typOpen, {}) {
        FData = NewStore(name);
        FData->InitHdr(name, mode, lok, orez, typCis, {});
        FXyz = FData.get();
        ErrorInfo = FData->ErrorInfo;
        Fstat = FData->Fstat;
        FReadOnly = FData->ReadOnly();
        FJeXY_2 = FData->TypSez != tse_XYZ;
        TLSezRec_2 L;
        TDSezRec_2 B;
        std::string note;
        for (int32_t i = 1; i <= FData->GetCount(); ++i)
            if (FData->ReadBod(L, B, note, i) && !JeSmazany(B.RTyp))
                Idx.AddKey(L.CbN.c12(), i);
        LoadSezObj(ErrCb);
    }
    ~TXyzObjTest() override { FData.reset(); }
    // What a change of the list's number index does.
    using TXyzObj0::ObnovVyber;

    void LoadSezObj(std::unique_ptr<TMemRec>& err) override { LoadSezObjKM(err); }
    bool GetBof() const override { return FBof; }
    bool GetEof() const override { return FEof; }
    int32_t GetCount() const override { return Idx.NumIdx(); }
    int32_t GetCurRec() const override { return Idx.CurIdx(); }
    void SetCurRec(int32_t Value) override {
        Idx.SetCurIdx(Value);
        Read();
    }
    int32_t GetDIndex() const override { return Idx.DIndex(); }
    void First() override {
        Idx.First();
        FBof = false;
        Read();
    }
    void Next() override {
        Idx.Next();
        Read();
    }
    bool GetJenIdx_0() override { return Idx.JenIdx_0; }
    void SetJenIdx_0(bool Value) override { Idx.JenIdx_0 = Value; }
    int32_t FindBodK(const TCisloBoduK& Cb) override { return Idx.FindKl4(Cb); }
    bool GetBodK(const TCisloBoduK& Cb) override {
        const int32_t i = Idx.GotoKl4(Cb);
        return i > 0 && FData->ReadBodA(*FData->ActBod, i);
    }
    CompareType CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const override {
        return CompareCtx().CompareObj->CompCb4(&p1->c3, &p2->c3);
    }
    int32_t Pridej(const TDSezRec_2& b) {
        const int32_t i = FData->AddBod(b);
        Idx.AddKey(b.CbN.c12(), i);
        return i;
    }
    TXyzDataXYZ_0& Data() { return *FData; }

    TMemKl4 Idx;

private:
    void Read() {
        FEof = Idx.DIndex() < 0;
        if (!FEof)
            FData->ReadBodA(*FData->ActBod, Idx.DIndex());
    }

    std::unique_ptr<TXyzDataXYZ_0> FData;
    bool FBof = true;
    bool FEof = true;
};

// A work drawing that records what the list asks of it; points 1 and 2 lie on selected elements,
// points 2 and up on the chosen ownership sheet.
class TKresba : public TGDSourceS, public TSezPracKresba {
public:
    TKresba() : TGDSourceS("Kresba") {}
    void InitBodyInSelObj() override { Log.push_back("init"); }
    void ClearBodyInSelObj() override { Log.push_back("clear"); }
    bool BodInSelObj(const TDSezRec_2& Bod) override { return Bod.CbN.c12().c3.bo <= 2; }
    void InitBodyJednoLvObj() override { Log.push_back("initLV"); }
    void ClearBodyJednoLvObj() override { Log.push_back("clearLV"); }
    bool BodInJednoLV(const TDSezRec_2& Bod) override { return Bod.CbN.c12().c3.bo >= 2; }
    TDokonciZmenuBodu& DokonciZmenuBoduRec() override { return Rec; }
    void ZmenaPolohyBoduN(TDokonciZmenuBodu& r) override { Zmeny.push_back(r); }
    void ZmenaPolohyBodu(const TDSezRec_2& Old, const TDSezRec_2& New) override { Posuny.push_back({Old, New}); }
    void ZmenaTpBodu(const TDSezRec_2& Bod) override { Kody.push_back(Bod); }

    std::vector<std::string> Log;
    TDokonciZmenuBodu Rec;
    std::vector<TDokonciZmenuBodu> Zmeny;
    std::vector<std::pair<TDSezRec_2, TDSezRec_2>> Posuny;
    std::vector<TDSezRec_2> Kody;
};

} // namespace tarvo::test
