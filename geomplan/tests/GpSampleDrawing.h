// A plan on the drawing of the outside VFK sample, linked to its work database (texts in the ANSI code page
// 1250, the statement layouts beside the program), and the plan a surveyor draws there: parcel 1444 of
// 693936 divided by a new boundary between two of its boundary points.
#pragma once

#include "areas/tests/ExportVseDrawing.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "platform/AnsiCodec.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarvo::test {

class GpSampleTest : public ExportVseDrawingTest {
protected:
    void SetUp() override {
        platform::SetAnsiCodec(&Cp1250);
        ExportVseDrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FilesCtx().DataDir = Root.Dir("data") + "/";
        for (const char* f : {"GPVYKAZ.bgr", "GPPOPIS.bgr"})
            std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/" + f, Root.Dir("app") + "/" + f,
                                       std::filesystem::copy_options::overwrite_existing);
        G->SetAKatuze_Kod(693936); // the surveyor's area
    }
    void TearDown() override {
        ExportVseDrawingTest::TearDown();
        platform::SetAnsiCodec(nullptr);
    }

    // The two boundary points of 1444 the new boundary joins (stored units).
    static constexpr TLPoint DivideFrom{116319930, 78157807}, DivideTo{116325015, 78158131};
    // Inside the northern and the southern part.
    static constexpr TLPoint North{116323134, 78159650}, South{116322805, 78157049};

    // On a copy of the drawing: the new boundary across 1444 (feature "HP nová"), the new parcels 1444/1 in
    // the north and 1444/2 in the south (mark "+"), and 1444 marked as ceasing (mark "-").
    void Divide1444() {
        OpenCopy("Export_vse_gp");
        if (HasFatalFailure())
            return;
        G->SetAKatuze_Kod(693936);
        TAbstractRepos& r = *G->Repos();
        ASSERT_TRUE(r.LFeaM->GotoName("HP nová"));
        TElemObj line(&r, ToTypElem(2, 115));
        MakeLine(line, {r.TrObj->LP_DP(DivideFrom), r.TrObj->LP_DP(DivideTo)});
        line.SetTypEl(115);
        line.SetLvlEl(10);
        line.SetIdfEl(r.LFeaM->aFeat().IDF);
        line.ComputeLimits();
        r.AddObj(line);

        int32_t marked = 0;
        for (int32_t i = 0; i < r.CentrId->Count(); ++i) {
            TCentrIndex2 c;
            const TParCisVFKA v = r.CentrId->ReadRec(c, i) ? NParCisToVfkA(c.ccN) : TParCisVFKA{};
            if (v.KU != 693936 || v.PC != 1444 || v.POD != 0 || v.SK12 != 2 || !r.GotoObj_(r.St, c.ind))
                continue;
            TNParCisRec cc;
            r.St.ActObj->ToNParCisRec(cc);
            cc.Cflag4 |= cf_Minus;
            r.St.ActObj->SetNParCis(cc);
            r.SaveElement(*r.St.ActObj, false);
            ++marked;
        }
        ASSERT_EQ(marked, 1);
        AddCentroid(r, MakeNParCis(cf_Plus, 693936, 0, 0, 0, 1, 1444, 2), r.TrObj->LP_DP(North));
        AddCentroid(r, MakeNParCis(cf_Plus, 693936, 0, 0, 0, 2, 1444, 2), r.TrObj->LP_DP(South));
    }

    TAnsiCodePageCodec Cp1250;
};

} // namespace tarvo::test
