// Fyt drawings: one input is the drawing file, read with an in-memory coordinate list behind the port;
// every object walked, described and asked for its feature keys, and the graphic part walked.
#include "fuzz/FuzzTarget.h"

#include "formats/gre/FytObj.h"
#include "formats/gre/ObjFeat.h"
#include "formats/gre/dGreObj.h"
#include "formats/gre/tests/FytWriter.h"
#include "foundation/DMemRec.h"
#include "platform/Files.h"

namespace tarvo::fuzz {
namespace {

const test::TMemGsezData& List() {
    static const test::TMemGsezData d = [] {
        test::TMemGsezData l;
        for (uint16_t i = 1; i <= 8; ++i)
            l.Add(12, 3, i, 1000 * i, 2000 * i);
        return l;
    }();
    return d;
}

void LoadFyt(const uint8_t* data, size_t size) {
    const test::TGsezBinding bind(List());
    TFytObj f(WriteFuzzFile("FUZZ.GMP", data, size), platform::fmOpenRead);
    TMemRec fe(FeatKeyLen, 0, 16);
    std::vector<std::string> ss;
    f.StartObjekty(EmptyLimita, true);
    while (f.NextObjekt()) {
        f.ObjToStrings(ss, {1, 2}, true, true);
        f.TiskObjektu();
        f.GetFeatId(fe);
    }
    if (!f.GreF)
        return;
    TGre_Obj& g = *f.GreF;
    g.StartGrefAdr(EmptyLimita, 0, true, true);
    g.StartElemAdr();
    while (g.NextElem())
        g.GetGrTelo();
}

// Drawings of the test writer: a version-4 drawing of two objects sharing an edge, and a version-3
// drawing with old graphic records.
std::vector<std::string> FytSeeds() {
    test::TFytWriter w;
    const uint16_t s = w.Skupina(12, 3);
    w.Objekt(-1, 10000, 2, {test::FytBod(s, 1), test::FytBod(s, 2, 4), test::FytBod(s, 3), test::FytKonec()});
    w.Objekt(-2, 20000, 1,
             {test::FytBod(s, 2), test::FytBod(s, 1, -1), test::FytKonec(0), test::FytBod(s, 4, 4),
              test::FytKonec()});
    const std::vector<uint8_t> nova = w.Bytes();
    w.Zak.mag2 = 0xABCDEF03;
    std::vector<uint8_t> text(15, 0);
    text.insert(text.end(), {2, 'A', 'B'});
    test::FytStaryZaznam(w.Grafika, -2, etxt, text);
    std::vector<uint8_t> label(22, 0);
    label[0] = 12, label[2] = 3, label[4] = 1;
    test::FytStaryZaznam(w.Grafika, -3, epocb, label);
    std::vector<uint8_t> tie(28, 0);
    tie[0] = 12, tie[2] = 3, tie[4] = 1, tie[6] = 12, tie[8] = 3, tie[10] = 2;
    tie.insert(tie.end(), {1, '7'});
    test::FytStaryZaznam(w.Grafika2, -4, eomer, tie);
    test::FytStaryZaznam(w.Grafika2, -4, esraf, std::vector<uint8_t>(35, 0));
    return {Bytes(nova), Bytes(w.Bytes())};
}

TARVO_FUZZ_TARGET("Fyt", LoadFyt, FytSeeds);

} // namespace
} // namespace tarvo::fuzz
