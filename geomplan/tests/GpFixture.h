// The geometric plan's tests: texts in the ANSI code page 1250, the user's data folder in a fresh folder.
#pragma once

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "foundation/tests/TestFolders.h"
#include "foundation/DSysUtil_Startup.h"
#include "geomplan/GpRecords.h" // TGpBdpMemRecN
#include "platform/AnsiCodec.h"
#include "platform/Sound.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tarvo::test {

// A field of a packed record as a value (gtest binds its arguments by reference).
template <class T> T Val(T v) {
    return v;
}

// The offset where two byte strings first differ; -1 when they are equal.
inline int64_t FirstDiff(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return int64_t(i);
    return a.size() == b.size() ? -1 : int64_t(n);
}

// A land parcel of the cadastre in 693936.
inline TNParCisRec Cislo(int32_t pc, int32_t pod = 0, int32_t flags = 0) {
    return MakeNParCis(flags, 693936, 0, 0, 0, pod, pc, 2);
}

// A soil-quality part of a new parcel as the plan stores it.
inline TGpBdpMemRecN BdpDil(const TNParCisRec& cc, int32_t kod, int32_t plo) {
    TGpBdpMemRecN d;
    d.Kod = kod;
    d.Plo = plo;
    d.ccN = cc;
    return d;
}

// Two records of the same bytes.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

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

// The work drawing's dialogs recorded: every question declined.
class TGpRecordingDialogs : public TWorkGdsDialogs {
public:
    TDlgAnswer YesNoCancel(const std::string& title, const std::string& text) override {
        Shown.push_back(title + ": " + text);
        return TDlgAnswer::Cancel;
    }
    bool SaveFile(TSaveFileDlg&) override { return false; }
    bool NovyPog(std::string&, TReposHdrM1&, std::string&) override { return false; }
    bool NovyQyd(const std::string&, bool, TReposHdrM1&, std::string&, int32_t) override { return false; }
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    void Warning(const std::string& caption, const std::string& text) override {
        Shown.push_back(caption + ": " + text);
    }
    std::vector<std::string> Shown;
};

// The plan's tables: the layouts beside the program, the dialogs recorded and the beeps counted.
class GpTablesTest : public GpTest {
protected:
    void SetUp() override {
        GpTest::SetUp();
        SavedProgram = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/tarvo";
        WorkGdsPorts().Dialogs = &Dialogs;
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        ResetWorkGdsPorts();
        StartupCtx().ProgramFileName = SavedProgram;
        GpTest::TearDown();
    }
    std::string SavedProgram;
    TGpRecordingDialogs Dialogs;
    int32_t Beeps = 0;
};

} // namespace tarvo::test
