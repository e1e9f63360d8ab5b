// The geometric plan's tests: texts in the ANSI code page 1250, the user's data folder in a fresh folder.
#pragma once

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/tests/TestFolders.h"
#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

namespace tarvo::test {

class GpTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetAnsiCodec(&Cp1250);
        FilesCtx().DataDir = Root.Dir("data") + "/";
    }
    void TearDown() override {
        ResetFolders();
        platform::SetAnsiCodec(nullptr);
    }
    TAnsiCodePageCodec Cp1250;
    TTestDir Root;
};

} // namespace tarvo::test
