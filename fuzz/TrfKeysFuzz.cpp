// The point export's readers of outside files from one input (cut at "----"): a saved-key block, a mask
// file with the translation of its mask, and a code-translation file with a few codes translated.
#include "fuzz/FuzzTarget.h"

#include "transform/DatKlice_Res.h"
#include "transform/pointexport/MpExport.h"
#include "transform/pointexport/MpExport_Maska.h"

namespace tarvo::fuzz {
namespace {

void ReadKeys(const std::string& bytes) {
    const std::string file =
        WriteFuzzFile("keys.TRF", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    TTrKliceRes keys;
    keys.LoadFromFile(file);
    for (int32_t i = 0; i < keys.Count(); ++i)
        keys.LoadKey(i);
    keys.NewPorCis(file);
}

void ReadMask(const std::string& bytes) {
    const std::string file =
        WriteFuzzFile("mask.MSK", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    TMpExport e;
    try {
        e.PrelozMasku(CtiMaskuSoubor(file));
        e.Fbo.XY = {-1e300, 12.5};
        e.MaskaZaznam();
    } catch (const ESezOutError&) {
        // A refused mask is a clean answer.
    }
}

void ReadTranslation(const std::string& bytes) {
    const std::string file =
        WriteFuzzFile("codes.txt", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    TMpExport e;
    e.NactiPreklad(file);
    for (const char* code : {"KV", "kv,XY", "a.b;c d", ""})
        e.PrelozKod(code);
}

void Read(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 3);
    ReadKeys(parts[0]);
    ReadMask(parts[1]);
    ReadTranslation(parts[2]);
}

// Two keys of three and four pairs.
std::string KeyBlock() {
    TTrKliceRes keys;
    for (uint16_t k = 0; k < 2; ++k) {
        TTransfHdr h;
        h.Typ = static_cast<uint8_t>(k + 1);
        h.PorCis = k;
        h.Soubor.Assign("C:\\plan.dgn");
        std::vector<TTransfBod> pairs(3u + k);
        for (size_t i = 0; i < pairs.size(); ++i) {
            pairs[i].CbS.Assign(std::to_string(i + 1));
            pairs[i].CbN.Assign(std::to_string(i + 1));
            pairs[i].BoS[0] = 10.0 * i, pairs[i].BoS[1] = 3.0 * i * i;
            pairs[i].BoN[0] = 10.0 * i + 5, pairs[i].BoN[1] = 3.0 * i * i - 2;
        }
        keys.AddKey(h, pairs);
    }
    const std::string file = FuzzFolder() + "/seed.TRF";
    keys.SaveToFile(file);
    return ReadFuzzFile(file);
}

std::vector<std::string> Seeds() {
    return {JoinFuzzParts(
        {KeyBlock(), "; mask\n#P#C,U,8,0# #Y,S,14,3,MM#~#X,U,20,9,CX#\n", "# codes\nKV=vpust;x\nXY = a\n"})};
}

} // namespace

TARVO_FUZZ_TARGET("TrfKeys", Read, Seeds);

} // namespace tarvo::fuzz
