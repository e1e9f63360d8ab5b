// A plan on the drawing of the outside VFK sample, linked to its work database (texts in the ANSI code page
// 1250, the statement layouts beside the program), and the plan dividing parcel 1444 drawn there.
#pragma once

#include "areas/tests/ExportVseDrawing.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "geomplan/tests/GpSample1444.h"
#include "platform/AnsiCodec.h"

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
    }
    void TearDown() override {
        ExportVseDrawingTest::TearDown();
        platform::SetAnsiCodec(nullptr);
    }

    // The plan dividing 1444, on a copy of the drawing.
    void Divide1444() {
        OpenCopy("Export_vse_gp");
        if (HasFatalFailure())
            return;
        test::Divide1444(*G);
    }

    TAnsiCodePageCodec Cp1250;
};

} // namespace tarvo::test
