// The feature table files of the DGN, Fyt and DXF conversion tables, each read whole, then every row
// looked up again by its symbology, its text form and its name.
#include "fuzz/FuzzTarget.h"

#include "foundation/SIGLIB_CodePage.h"
#include "store/FeatObj.h"

namespace tarvo::fuzz {
namespace {

template <class T, class R> void LookUpRows(T& table) {
    for (int32_t i = 0; i < table.Count(); ++i) {
        const R row = *static_cast<const R*>(table.GetFeat(i));
        int32_t at = -1;
        table.FindFeat(row, at);
        R copy;
        table.GetByName(AnsiToUtf8(row.Name.Str()), &copy);
    }
}

void ReadFeatureTables(const uint8_t* data, size_t size) {
    const std::string file = WriteFuzzFile("fuzz.fed", data, size);
    TFeatureDgn dgn;
    dgn.LoadFromFeaTxt(file);
    LookUpRows<TFeatureDgn, TDgnFeatureRec>(dgn);
    TFeatureFyt fyt;
    fyt.LoadFromFeaTxt(file);
    LookUpRows<TFeatureFyt, TFytFeatureRec>(fyt);
    TFeatureDxf dxf;
    dxf.LoadFromFeaTxt(file);
    LookUpRows<TFeatureDxf, TDxfFeatureRec>(dxf);
    for (int32_t i = 0; i < dxf.Count(); ++i) {
        int32_t at = -1;
        dxf.FindTxFeat(dxf.FeatToTxFeat(*static_cast<const TDxfFeatureRec*>(dxf.GetFeat(i))), at);
    }
}

std::vector<std::string> FeatTableSeeds() {
    return {
        "[STYLENAME]\n-3;Carkovana\n[INIT]\nROUNDING=CM\nCELLIBSCALE=500\n[OBJEKTY]\n"
        "@;HRANICE;Hranice parcely;2;10;3;1;-3;0;0;0;;\n7;BUNKA;;0;1;2;0;0;0;0;0;ZN1\n",
        "[LAYERS]\nCOUNT=2\nLvl_0=  7; 1;0\nLvl_1=3;0;Hranice\n[STYLES]\nCOUNT=1\nFnt_0=Standard\n[LTYPES]\n"
        "COUNT=1\nSty_0=MP_3\n[OBJEKTY]\n@;ZNACKA;Blok;0;1;7;0;0;;;;FLAG;0.0000;1.000000\n"
        "@;CARA;;2;1;3;0;0;;;;;;\n",
        "[OBJEKTY]\n@;Sachta;;1;3;1;0;2;2.01\n"};
}

TARVO_FUZZ_TARGET("FeatTable", ReadFeatureTables, FeatTableSeeds);

} // namespace
} // namespace tarvo::fuzz
