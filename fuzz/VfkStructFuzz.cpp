// The structure file of a VFK version: read, then its header's dates decoded and each block's column
// descriptors taken by its block record, as the import takes them, with the names of the header, the
// blocks and the columns.
#include "fuzz/FuzzTarget.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/tests/VfkTestData.h"

#include <array>
#include <cstring>

namespace tarvo::fuzz {
namespace {

void ReadStruct(const uint8_t* data, size_t size) {
    const TVfkStruct s = ReadVfkStruct(WriteFuzzFile("VfkStruct.bin", data, size));
    size_t names = s.Hdr.Verze.Get().size() + s.Hdr.JMENO.Get().size() + s.Hdr.PUVOD.Get().size();
    for (const double date : {s.Hdr.VYTVORENO, s.Hdr.PLATNOSTZ, s.Hdr.PLATNOSTK})
        names += static_cast<size_t>(VfkDecodeDateTime(date).Year);
    std::array<TVfkPolDsc, VfkMaxCols> polD{};
    for (const TVfkBlkRec& b : s.BlkA) {
        names += b.Kod.Get().size();
        if (b.Dsc.Len <= 0)
            continue;
        std::memcpy(static_cast<void*>(polD.data()), s.MPolD.data() + b.Data.Adr,
                    static_cast<size_t>(b.Dsc.Len));
        for (int32_t i = 0; i < b.Cols; ++i)
            names += polD[static_cast<size_t>(i)].jmeno.Get().size();
    }
    for (const std::string& d : s.Definice)
        names += d.size();
    (void)names;
}

// Structure files the reader writes, from small files of versions 4, 5.0 and 5.5 and from the sample
// export; the last also with the older header (version code 1).
std::vector<std::string> StructSeeds() {
    std::vector<std::string> sources = {
        test::VfkHeader("4.0") + "&BPAR;ID N30;KATUZE_KOD N6;TEXT T100\r\n&DPAR;1;600001;\"a\"\r\n&K\r\n",
        test::VfkHeader("5.0") +
            "&BKATUZE;KOD N6;NAZEV T48;PLATNOST_OD D\r\n&BBUD;ID N30;CENA N14.2\r\n&K\r\n",
        test::VfkHeader() +
            "&HPOLYG;1\r\n&HPOLYGDATA;1.5;2.5\r\n&BOPSUB;ID T255;ICO N8;NAZEV T255;JMENO T100\r\n&K\r\n",
    };
    if (const std::string sample = test::UnzipExportVse(FuzzFolder()); !sample.empty())
        sources.push_back(ReadFuzzFile(sample));
    std::vector<std::string> seeds;
    for (size_t i = 0; i < sources.size(); ++i) {
        TVFKObj v;
        v.InitOpenOld(WriteFuzzFile("struct.vfk", reinterpret_cast<const uint8_t*>(sources[i].data()),
                                    sources[i].size()));
        seeds.push_back(ReadFuzzFile(v.NaplnStructVfk(FuzzFolder())));
    }
    std::string older = seeds.back();
    const int32_t code = 1;
    std::memcpy(older.data() + 4, &code, 4);
    seeds.push_back(older);
    return seeds;
}

TARVO_FUZZ_TARGET("VfkStruct", ReadStruct, StructSeeds);

} // namespace
} // namespace tarvo::fuzz
