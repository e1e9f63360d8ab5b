// Test fixture of the drawing file store: a temporary folder with TempDir and the secret store inside,
// the headless ports, a main window on the message bus, and helpers over sample drawings.
#pragma once

#include "foundation/DContexts.h"
#include "foundation/DMath.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"
#include "platform/Secrets.h"
#include "store/DWorkLyx.h"
#include "store/DWorkLyx_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/QuietSource.h"
#include "store/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <any>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace tarvo::test {

inline TBuf ReadAllBytes(const std::string& name) {
    const std::string s = TTestDir::Read(name);
    return {s.begin(), s.end()};
}

inline void WriteAllBytes(const std::string& name, const TBuf& b) {
    WriteBytes(name, std::string(b.begin(), b.end()));
}

inline int32_t I32At(const TBuf& b, size_t ofs = 0) {
    int32_t v;
    std::memcpy(&v, b.data() + ofs, 4);
    return v;
}

// Offset of the sample's line record: after the header and the catalogue.
inline const size_t LineOfs = 2048 + CatalogueRecord().size();

inline std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// A drawing source that does nothing but count the blocks of its redraws.
struct TRedrawCounter : TQuietSource {
    void BlockRedraw() override { ++Blocked; }
    void UnblockRedraw() override { --Blocked; }
    int32_t Blocked = 0;
};

class ReposTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetReposPorts();
        ResetRoundState();
        platform::MessageBus().Reset();
        MainWindow = platform::MessageBus().Register(
            [this](platform::TMessage& m) {
                if (m.Msg == 1381)
                    LastDel.push_back(std::any_cast<int64_t>(m.LParam));
            },
            platform::TOwnerGroup::MainForm);
        platform::MessageBus().SetMainWindow(MainWindow);
        platform::SetSecretsFolder(Tmp.Root.Path + "/secrets");
    }
    void TearDown() override { ResetProgramState(); }

    std::string Path(const std::string& name) const { return Tmp.Root.Path + "/" + name; }
    std::string Write(const std::string& name, const TBuf& b) const {
        WriteAllBytes(Path(name), b);
        return Path(name);
    }
    std::vector<int64_t> Deleted() {
        platform::MessageBus().processPendingMessages();
        return LastDel;
    }
    static TObjIndex Entry(TAbstractRepos& r, int32_t n) {
        TObjIndex e;
        r.AdrF->ReadRecNum(&e, n);
        return e;
    }
    // The bytes that the store's buffered file holds now.
    static TBuf DatBytes(TLyxRepos& r, int64_t ofs, int32_t n) {
        TBuf b(static_cast<size_t>(n));
        r.DatF()->Seek(ofs, platform::TSeekOrigin::soBeginning);
        r.DatF()->Read(b.data(), n);
        return b;
    }
    // Element n in the main cursor's buffer.
    static TElemObj& Load(TLyxRepos& r, int32_t n) {
        EXPECT_TRUE(r.ReadElInd(n, *r.St.ActObj)) << n;
        return *r.St.ActObj;
    }

    TTempDirGuard Tmp;
    platform::TReceiverId MainWindow = 0;
    std::vector<int64_t> LastDel;
};

} // namespace tarvo::test
