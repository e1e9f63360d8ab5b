// The drawing of the outside VFK sample as the soil-quality export takes it: a copy with the exporter's support
// files in the data folder (the structure file made from the sample, the drawing-object types of its work
// database) and its BPEJ boundaries as soil-quality boundary lines; one of them can be cancelled in VFK
// editing and new code texts added.
#pragma once

#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfkexp/tests/VfkExpTestSupport.h" // LoadTypes
#include "geomplan/ExpVfkBonity.h"
#include "geomplan/tests/GpSampleDrawing.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace tarvo::test {

class GpBonExportTest : public GpSampleTest {
protected:
    void SetUp() override {
        GpSampleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenCopy("bon");
        if (IsSkipped() || HasFatalFailure())
            return;
        TVFKObj v;
        v.InitOpenOld(UnzipExportVse(Root.Dir("vfk")));
        const std::string made = v.NaplnStructVfk(Root.Dir("struct"));
        for (const char* name : {"VfkStruct.bin", "VfkStruct6.bin"})
            std::filesystem::copy_file(made, DataSubDir("Vfk") + name, std::filesystem::copy_options::overwrite_existing);
        // The BPEJ boundaries as soil-quality boundary lines: topology kind 3, bit 0x20 of the second mask word.
        const int32_t pos = R().LFeaM->FindLyxFea(1040);
        ASSERT_GE(pos, 0);
        auto* f = static_cast<TFeatureRec*>(R().LFeaM->FM_().GetRecPtr(pos));
        f->TopN = 3;
        f->MskT.M |= 0x20u << 16;
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        TTYPPPDMem types;
        LoadTypes(db, types);
        types.SaveToFile(DataSubDir("Vfk") + "VfkTYPPPD.bin");
    }

    TAbstractRepos& R() { return *G->Repos(); }
    TFeatureRec Feature(uint16_t idf) {
        TFeatureRec f;
        EXPECT_TRUE(R().LFeaM->GetFeat(idf, f));
        return f;
    }
    // The boundary lines of the soil-quality map: element numbers and their HBPEJ ids.
    std::vector<std::pair<int32_t, int64_t>> Hranice() {
        std::vector<std::pair<int32_t, int64_t>> lines;
        R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({115, 121}), Levels1To127());
        while (R().NextObjektRO(R().wSt)) {
            const TElemObj& el = *R().wSt.ActObj;
            if (HraniceBon(Feature(el.IdfEl())))
                lines.emplace_back(int32_t(el.ElInd), el.GetElAtrI64(4106));
        }
        return lines;
    }
    void Flag(int32_t n, uint16_t bits) {
        ASSERT_TRUE(R().GotoObj_(R().St, n));
        R().St.ActObj->eh().EFlag |= bits;
        R().St.ActObj->ElStat |= esAll;
        R().SaveElement(*R().St.ActObj, false);
    }
    // A new code text of the feature with code 1042.
    void NovyKod(const std::string& text, const TDPoint& at) {
        const int32_t pos = R().LFeaM->FindLyxFea(1042);
        ASSERT_GE(pos, 0);
        const TFeatureRec f = R().LFeaM->Features()[size_t(pos)];
        TElemObj el(&R(), ToTypElem(2, 17));
        R().InitFeatText(el, f);
        el.SetXYD(at);
        el.SetElTxt(text);
        el.ElStat |= esAll;
        ASSERT_GT(R().AddObj(el), 0);
    }
};

} // namespace tarvo::test
