// Table structure files: a file read into the dBASE structure editor's rows and index tags, then
// validated and laid out as the table it would write.
#include "fuzz/FuzzTarget.h"

#include "dgn/tools/Db4Creat.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxCrtInput = 64 * 1024;

void ReadStructure(const uint8_t* data, size_t size) {
    if (size > MaxCrtInput)
        return;
    TDb4Create e;
    e.LoadCrtText(std::string(reinterpret_cast<const char*>(data), size));
    e.IndexableFields();
    if (e.Validate()) {
        TXbaseStruct s;
        e.FillStruct(s);
    }
}

std::vector<std::string> CrtSeeds() {
    return {"[Table]\r\n; comment\r\ncislo n\r\n\tjmeno\tc  20\r\nDATUM D 0\r\nABCDEFGHIJK C 5\r\nH F 8 3\r\n"
            "[Mdx]\r\n\r\n[INDEX]\r\ncis ; CISLO ; u,x\r\nbad\r\n",
            "[Table]\ncislo n\nnazev c 20\n[Mdx]\n[Index]\nCIS;CISLO;\n",
            "[TABLE]\nA C 300 999\nB N 99999999999 -1\nC\n[mdx]\nT;A+B;e,p,d,c\n;x;\n"};
}

TARVO_FUZZ_TARGET("Crt", ReadStructure, CrtSeeds);

} // namespace
} // namespace tarvo::fuzz
