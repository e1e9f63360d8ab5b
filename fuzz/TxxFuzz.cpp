// Text point lists: a descriptor and the text file it names, both from one input, opened as a layer and
// drawn into a headless view.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "formats/txx/GdsTxtSez.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxTxxInput = 64 * 1024;

void DrawTxx(const uint8_t* data, size_t size) {
    if (size > MaxTxxInput)
        return;
    const std::vector<std::string> parts = FuzzParts(data, size, 2);
    WriteFuzzFile("body.txt", reinterpret_cast<const uint8_t*>(parts[1].data()), parts[1].size());
    const std::string txx =
        WriteFuzzFile("body.txx", reinterpret_cast<const uint8_t*>(parts[0].data()), parts[0].size());
    TFuzzMap map;
    map.Draw(map.Adopt(TGdsTxtSez::CreateObj(&map.Broker(), txx, 0)));
}

// Semicolons with decimal commas under CB Y X {Z} {KK}, and blanks under the same order.
std::vector<std::string> TxxSeeds() {
    return {JoinFuzzParts({"[START]\r\nFILENAME=body.txt\r\nTXX=C2B350103020CFBF0000\r\n"
                           "SET=100050F010404F1000008E30000000000CF3\r\n",
                           "1;100,5;200,5\r\n2;;110;210;5,5;3\r\n;comment\r\n\r\n3;1\r\n"}),
            JoinFuzzParts({"[START]\r\nTXX=E20250103020CFBF0000\r\n", "1 100.5 200.5\n2 1e2 -3 4\n"})};
}

TARVO_FUZZ_TARGET("Txx", DrawTxx, TxxSeeds);

} // namespace
} // namespace tarvo::fuzz
