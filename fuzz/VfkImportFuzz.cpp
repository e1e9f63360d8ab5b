// The VFK reader with the import: a file imported as a supplementary import into a database in memory
// (tables, area rows, duplicate boundary rows, indexes, header), every value decoded on the way.
#include "fuzz/FuzzTarget.h"

#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/tests/VfkTestData.h"

namespace tarvo::fuzz {
namespace {

void ImportVfk(const uint8_t* data, size_t size) {
    TFVfkImport imp;
    imp.FileName = WriteFuzzFile("fuzz.vfk", data, size);
    imp.TypImport = VfkDoplnkova;
    imp.ImportuTyp = 0;
    std::vector<std::string> err, stav;
    imp.Err = &err;
    imp.Stav = &stav;
    imp.Makej(":memory:");
}

// The sample export cut small: its header, then the definition and the first two rows (with their
// continuation lines) of each block, ten blocks to a seed.
std::vector<std::string> CutExport() {
    const std::string name = test::UnzipExportVse(FuzzFolder());
    if (name.empty())
        return {};
    const std::string vfk = ReadFuzzFile(name);
    std::string header;
    std::vector<std::string> blocks;
    int32_t rows = 0;
    bool keep = false;
    for (size_t p = 0, e; (e = vfk.find("\r\n", p)) != std::string::npos; p = e + 2) {
        const std::string line = vfk.substr(p, e - p + 2);
        if (line.rfind("&B", 0) == 0) {
            blocks.push_back(line);
            rows = 0;
            keep = false;
        } else if (blocks.empty()) {
            header += line;
        } else if (line.rfind("&D", 0) == 0) {
            keep = ++rows <= 2;
            if (keep)
                blocks.back() += line;
        } else if (line[0] != '&' && keep) {
            blocks.back() += line;
        }
    }
    std::vector<std::string> seeds;
    for (size_t i = 0; i < blocks.size(); i += 10) {
        std::string seed = header;
        for (size_t k = i; k < blocks.size() && k < i + 10; ++k)
            seed += blocks[k];
        seeds.push_back(seed + "&K\r\n");
    }
    return seeds;
}

std::vector<std::string> ImportSeeds() {
    std::vector<std::string> seeds = CutExport();
    const std::string head = test::VfkHeader();
    seeds.push_back(head +
                    "&BPAR;ID N30;STAV_DAT N2;DATUM_VZNIKU D;PRIZNAK_KONTEXTU N1;KATUZE_KOD N6;ZDPAZE_KOD N1;"
                    "PODDELENI_CISLA_PAR N3;TEXT T10;VYMERA N12.2\r\n"
                    "&DPAR;1;0;\"01.01.0015 10:11:12\";3;600001;0;0;\"a\"\"b\";12.5\r\n"
                    "&DPAR;2;1;\"\";3;600002;1;2;\"c;d\xA4\r\n  e\";1;9\r\n&DPAR;3\r\n;0;\"x\"\r\n"
                    "&BKATUZE;KOD N6;NAZEV T48;CAST T5\r\n&DKATUZE;600001;\"J\xE1ma\";\"c\"\r\n"
                    "&DKATUZE;600001;\"Jin\xE1\";\"d\"\r\n"
                    "&BHP;ID N30;STAV_DAT N2;PRIZNAK_KONTEXTU N1\r\n&DHP;5;0;1\r\n&DHP;5;0;1\r\n&K\r\n");
    seeds.push_back(
        "&HVERZE;\"3.0\"\r\n&HCODEPAGE;\"UTF-8\"\r\n&HKATUZE;KOD N6;NAZEV T48\r\n"
        "&DKATUZE;600001;\"J\xC3\xA1ma\"\r\n&HPOLYG;1\r\n&HPOLYGDATA;1.5;2.5\r\n"
        "&BOPSUB;ID T255;ICO N8;NAZEV T255;JMENO T100\r\n&DOPSUB;\"P1\";123;\"N\";\"J\"\r\n&K\r\n");
    return seeds;
}

TARVO_FUZZ_TARGET("VfkImport", ImportVfk, ImportSeeds);

} // namespace
} // namespace tarvo::fuzz
