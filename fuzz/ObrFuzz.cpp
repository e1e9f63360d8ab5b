// OBR drawings: one input is the drawing file; every object walked with its outline and feature keys,
// every text walked, objects reached by number and identifiers looked up in the index.
#include "fuzz/FuzzTarget.h"

#include "formats/gre/ObjFeat.h"
#include "formats/gre/dKdObj.h"
#include "formats/gre/tests/ObrWriter.h"
#include "foundation/DMemRec.h"
#include "platform/Files.h"

namespace tarvo::fuzz {
namespace {

void LoadObr(const uint8_t* data, size_t size) {
    TObrN o(WriteFuzzFile("FUZZ.OBR", data, size), platform::fmOpenRead);
    const TDRect all{-1e12, -1e12, 1e12, 1e12};
    TMemRec fe(FeatKeyLen, 0, 16);
    std::vector<TDPoint> ml;
    o.StartObjekty(all);
    for (int32_t n = 0; n < 10000 && o.NextObjekt(); ++n) {
        o.ConvertToPolyPoint(0.01, ml, false);
        o.GetFeatId(fe);
        for (const TUzObr& u : o.UzObr)
            o.GetCisBod(u);
    }
    for (int32_t i = 0; i <= o.nObj + 1 && i < 100; ++i)
        o.GotoObj(i, 0);
    o.StartGrElementy(all);
    for (int32_t n = 0; n < 10000 && o.NextGrElement(); ++n) {
    }
    o.PocetTextu();
    for (const int32_t oid : {0, 1, 7, 1000})
        o.BinSearchIndex(oid);
    for (int32_t t = 0; t <= 3; ++t) {
        o.TypDb = t;
        o.FindKn_Link(7);
    }
}

// A drawing of the test writer: two groups, live and dead objects with arcs and circles, texts,
// embedded fonts, symbol tables and an index.
std::vector<std::string> ObrSeeds() {
    test::TObrWriter w;
    test::TObrWriter::TSkupinaW& g = w.Skupina(1, 0x30012);
    test::TObrWriter::Objekt(g, -1, 10000,
                             {test::ObrUzel(0x10001, 0, 0, 2), test::ObrUzel(0x10002, 1000, 1000),
                              test::ObrUzel(0x10003, 0, 2000), test::ObrUzel(0, 0, 0)})
        .oid = 7;
    test::TObrWriter::Objekt(g, 0, 2, {test::ObrUzel(1, 0, 0)});
    test::TObrWriter::TSkupinaW& h = w.Skupina(2, 0x40012);
    test::TObrWriter::Objekt(
        h, -2, 30000, {test::ObrUzel(0x20001, 0, 0, 4), test::ObrUzel(500, 0, 0), test::ObrUzel(-3, 0, 0)})
        .oid = 7;
    w.Text(-1, {100, 200}, "Dlouhy text pres dva zaznamy");
    w.Fonty.push_back(test::ObrFont("ZNAKY", {{65, "2.18", {0x40, 0}}}));
    w.Fonty.push_back(test::ObrFont("TEXT1", {{65, "A", {0x44, 0}}}));
    w.Znx.assign(ObrZnxLen, 0);
    w.Index = {{7, 1}, {7, 3}};
    return {Bytes(w.Bytes())};
}

TARVO_FUZZ_TARGET("Obr", LoadObr, ObrSeeds);

} // namespace
} // namespace tarvo::fuzz
