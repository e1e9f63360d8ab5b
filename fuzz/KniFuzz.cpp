// The parcel list's state files of every version, loaded into a list and appended to another one that
// holds rows already; whatever loads is walked whole.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "webviewing/KnCuCSV.h"
#include "webviewing/NahlizeniDoKn.h"

#include <memory>

namespace tarvo::fuzz {
namespace {

void Walk(TKnCuCSVData& d) {
    for (int32_t i = 0; i < d.Count(); ++i) {
        const TFKnCuCSVRec r = *d.Row(i);
        d.ExportLines(TKnExport::Excel, r);
        d.ExportLines(TKnExport::Excel3, r);
    }
    d.ParcelListText();
}

void LoadKni(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TKnCuCSVData d;
    if (d.LoadStateBytes(bytes, false))
        Walk(d);
    TKnCuCSVData e;
    TNahlizeniDoKnCuzk n;
    n.Res = "x";
    n.txt_ku = "600001";
    n.txt_parcis = "1";
    n.Vlast = "Novák Jan";
    int32_t i;
    e.AddRec(n, -1, i);
    if (e.LoadStateBytes(bytes, true))
        Walk(e);
}

std::vector<std::string> KniSeeds() {
    TKnCuCSVData d;
    TNahlizeniDoKnCuzk n;
    n.Res = "x";
    n.txt_ku = "600001";
    n.txt_Skup = "2";
    n.Vlast = "Novák Jan|Svoboda Petr";
    n.Podil = "1/2|1/2";
    n.nVlast = 2;
    int32_t i;
    for (const char* c : {"12", "7"}) {
        n.txt_parcis = c;
        d.AddRec(n, -1, i);
    }
    const std::string f = FuzzFolder() + "/seed.KNI";
    d.SaveState(f);
    std::vector<std::string> seeds{ReadFuzzFile(f)};
    // The same rows as a version-3 file of 114-byte rows.
    std::unique_ptr<TMemRec> t = TMemRec::CreateCopy(d.Mwr);
    t->ChangeRecSize(114);
    TEMemoryStream s("$.$", fmCreate);
    s.WriteBuffer(seeds[0].data(), KniHlavicka);
    t->SaveToStream(s);
    d.Txt.SaveToStream(s);
    std::string v3(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
    v3[2] = 3;
    seeds.push_back(v3);
    return seeds;
}

} // namespace

TARVO_FUZZ_TARGET("Kni", LoadKni, KniSeeds);

} // namespace tarvo::fuzz
