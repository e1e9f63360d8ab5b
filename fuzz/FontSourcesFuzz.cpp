// The font compiler's sources, each a part of the input (FuzzParts): the manifest, the accent marks, a
// stroke font "f.jhf" and a symbol source "s.sym", compiled into a library written as the build writes
// it. The fonts' folder also holds a folder "d.jhf" that a manifest may name.
#include "fuzz/FuzzTarget.h"

#include "formats/fontc/Compiler.h"

#include <filesystem>

namespace tarvo::fuzz {
namespace {

enum { PartManifest, PartAccents, PartStrokes, PartSymbols, PartCount };

void Compile(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, PartCount);
    const auto write = [](const std::string& name, const std::string& bytes) {
        return WriteFuzzFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    const std::string dir = FuzzFolder() + "/fontc";
    std::filesystem::create_directories(dir + "/d.jhf");
    fontc::TCompileArgs args;
    args.Manifest = write("fontc/gdsfont.manifest", parts[PartManifest]);
    args.Accents = write("fontc/accents.txt", parts[PartAccents]);
    write("fontc/f.jhf", parts[PartStrokes]);
    write("fontc/s.sym", parts[PartSymbols]);
    args.FontsDir = args.AssetsDir = dir;
    args.Output = dir + "/gdsfont.drs";
    fontc::CompileLibrary(args);
}

std::vector<std::string> SourcesSeeds() {
    const std::string manifest = "# number text-id Typ CodePg FontVel source\n"
                                 "0 FUTURAL 1 1250 300 f.jhf\n203 ZNAN 17 1250 1852 s.sym\n"
                                 "204 ZNAK 17 1250 222 s.sym@codes\n";
    const std::string accents = "mark acute -1,-2 2,-6\nmark caron -3,-5 0,-2 3,-5 | 1,1 2,2\n"
                                "letter á a acute x\nletter Č C caron cap\nletter í i acute dotless\n";
    const std::string strokes = "12345  1JZ\n  608  3NVRF\nR[\n  609  6NVRFRG RRMR[\n";
    const std::string symbols =
        "symbol 1 2.01\nfigure a cross between two dots\ncode 201\nline -600 0 600 0\n"
        "circle 1300 0 200\nearc 0 0 300 200 90 0 360\npline 0 0 10 10 20 0\n"
        "closed 0 0 10 0 10 10\nend\nsymbol 2 \"a b\"\ncode 202\nline 0 0 1 1\nend\n";
    std::vector<std::string> seeds = {JoinFuzzParts({manifest, accents, strokes, symbols}),
                                      JoinFuzzParts({"1 A 1 1250 300 d.jhf\n", accents, strokes, symbols})};
    // The stroke fonts of the build, as the program's library is compiled from them.
    for (const char* font : {"futural.jhf", "rowmans.jhf", "timesi.jhf"})
        if (const std::string jhf = ReadFuzzFile(std::string(TARVO_HERSHEY_DIR) + "/" + font); !jhf.empty())
            seeds.push_back(JoinFuzzParts({manifest, accents, jhf, symbols}));
    return seeds;
}

TARVO_FUZZ_TARGET("FontSources", Compile, SourcesSeeds);

} // namespace
} // namespace tarvo::fuzz
