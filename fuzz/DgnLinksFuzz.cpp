// A DGN drawing with the files its link file names, applied as the layer opens and drawn: the link
// file (.dgx), a user feature file (.dgv), a feature text file, a transformation key and the drawing
// itself, each a part of the input (FuzzParts); an empty drawing part stands for a small drawing of
// two lines.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "dgn/source/DgnGds.h"
#include "foundation/DSysUtil_Startup.h"

namespace tarvo::fuzz {
namespace {

enum { PartDgx, PartDgv, PartFeaTxt, PartKey, PartDgn, PartCount };

void ApplyLinks(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = FuzzParts(data, size, PartCount);
    if (parts[PartDgn].empty())
        parts[PartDgn] = SmallDgn();
    const auto write = [](const char* name, const std::string& bytes) {
        return WriteFuzzFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    write("fuzz.dgx", parts[PartDgx]);
    write("feat.dgv", parts[PartDgv]);
    write("feat.txt", parts[PartFeaTxt]);
    write("klic.txt", parts[PartKey]);
    const std::string dgn = write("fuzz.dgn", parts[PartDgn]);
    StartupCtx().ProgramFileName = FuzzFolder() + "/app/tarvo";
    TFuzzMap map;
    map.Draw(map.Adopt(TGdsDgn::CreateObj(&map.Broker(), dgn, 64, 0)));
}

std::vector<std::string> DgnLinksSeeds() {
    const std::string dgv =
        "[OBJEKTY]\r\n#;Lv;Col;W;St   ;F;FCo;Cell  ;Stat;T;Lv;Col;W;St   ;F;Fco;Cell  ;Name ;Hint\r\n"
        "3; 1;  5;0;    0;0;  0;      ;   1;3; 1; 44;2;    1;0;  0;      ;Hranice            ;Plot\r\n";
    const std::string txt =
        "x;Plot;Hint1;3;1;5;0;0;0;x;x;\r\n[OBJEKTY]\r\nx;Bunka;;0;4;3;0;0;0;x;x;abc;1;0;4;3;0;0;0;x;x;\r\n";
    const std::string key = "1\r\n0\r\n0\r\n0\r\n1\r\n-740000\r\n";
    return {JoinFuzzParts({"[START]\r\nUSERFEAT=feat.dgv\r\nTRANSFORMACE=klic.txt\r\nDOS852=1\r\n"
                           "[DgnParcInfo]\r\nKATUZE_KOD=600001\r\nMASKY=0A0B0C0D\r\n",
                           dgv, txt, key, ""}),
            JoinFuzzParts(
                {"[START]\r\nUSERFEAT=feat.txt\r\n", dgv, txt, key, OutsideFile("gdal-dgn/smalltest.dgn")})};
}

TARVO_FUZZ_TARGET("DgnLinks", ApplyLinks, DgnLinksSeeds);

} // namespace
} // namespace tarvo::fuzz
