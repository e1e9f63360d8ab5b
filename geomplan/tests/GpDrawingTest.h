// A plan over a work drawing: texts in the ANSI code page 1250, the user's data folder in a fresh folder,
// the statement layouts beside the program and the drawings in "plan".
#pragma once
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "platform/AnsiCodec.h"
#include "workdrawing/tests/QydBuilder.h"
#include <filesystem>
#include <string>
namespace tarvo::test {
class GpDrawingTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        platform::SetAnsiCodec(&Cp1250);
        FilesCtx().DataDir = Root.Dir("data") + "/";
        for (const char* f : {"GPVYKAZ.bgr", "GPPOPIS.bgr"})
            std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/" + f, Root.Dir("app") + "/" + f);
        Root.Dir("plan");
    }
    void TearDown() override {
        WorkGdsDrawingTest::TearDown();
        platform::SetAnsiCodec(nullptr);
    }
    std::string PlanFile(const char* name) const { return Path(std::string("plan/") + name); }
    TAnsiCodePageCodec Cp1250;
};
} // namespace tarvo::test
