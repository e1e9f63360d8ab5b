/*
 * Turns a plot into a record that a test can compare. The bytes go to a file, a THpglObj decodes
 * it while the message and caption ports append to the result, and the stored commands are then
 * walked from the first one to Eof. The folders belong to one global test environment, so Decode
 * and TTempFolder need its SetUp to have run.
 */
#include "formats/hpgl/tests/HpglTestFiles.h"

#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo::test {

namespace {

namespace fs = std::filesystem;

// The decoders' temporary files go to a TempDir of the tests' own; inputs lie in a folder beside it.
class TTempDirEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        FGuard = std::make_unique<TTempDirGuard>();
        FInputs = std::make_unique<TTestDir>();
    }
    void TearDown() override {
        FInputs.reset();
        FGuard.reset();
    }
    std::unique_ptr<TTempDirGuard> FGuard;
    std::unique_ptr<TTestDir> FInputs;
};
// The test framework owns and deletes the environment; this pointer only gives the helpers access
// to its folders.
TTempDirEnvironment* const TempEnvironment =
    static_cast<TTempDirEnvironment*>(::testing::AddGlobalTestEnvironment(new TTempDirEnvironment));

std::string Words(THpglObj& o) {
    std::string s = HpglMnemonic(o.HpI);
    if (o.HpI == hpLB) {
        std::string text;
        o.GetParTX(text);
        return s + " " + text;
    }
    int32_t w = 0;
    while (o.GetPar(w))
        s += " " + std::to_string(w);
    return s;
}

} // namespace

TDecoded DecodeFile(const std::string& file, int64_t pieceBytes, int32_t workers) {
    TDecoded d;
    HpglPorts().Message = [&d](const std::string& text) { d.Messages.push_back(text); };
    HpglPorts().Caption = [&d](const std::string& text) { d.Captions.push_back(text); };
    d.Obj = std::make_unique<THpglObj>(file, pieceBytes, workers);
    // The port functions refer to the local d, so they are taken off before it is returned.
    HpglPorts() = {};
    THpglObj& o = *d.Obj;
    for (o.StartCmd(); !o.Eof; o.StartNextCmd()) {
        ++d.Kinds[HpglMnemonic(o.HpI)];
        if (o.HpI == hpPE) {
            int32_t k = 0, x = 0, y = 0;
            // A group that ends after one or two values is dropped.
            while (o.GetPar(k) && o.GetPar(x) && o.GetPar(y))
                d.Triples.push_back({k, x, y});
            d.Stored.push_back("PE");
        } else
            d.Stored.push_back(Words(o));
    }
    // The walk has ended at Eof, so the caller gets Obj back at its first command.
    o.StartCmd();
    return d;
}

TDecoded Decode(const std::string& bytes, int64_t pieceBytes) {
    const std::string file = TempEnvironment->FInputs->Write("plot.plt", bytes);
    return DecodeFile(file, pieceBytes);
}

std::string OutsidePlot(const char* name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/" + name;
    return fs::exists(p) ? p : std::string();
}

TTempFolder::TTempFolder() : Folder(TempEnvironment->FInputs->Dir("inputs")) {}

size_t TTempFolder::TempFiles() const {
    return FileCount(FilesCtx().TempDir);
}

} // namespace tarvo::test
