// The JVF DTM import of a generated file of 100,000 objects (points, lines and areas of the tests'
// catalogue) into a new drawing and its work database, paired with its floor: the same file read
// through the streaming XML reader with every element's name and namespace looked at.
#include "bench/BenchPaired.h"
#include "bench/WorkImport.h"
#include "bench/XmlFloor.h"
#include "import/JvfA.h"
#include "import/tests/JvfSchemas.h"
#include "platform/Path.h"
#include "store/FeatQyd.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace tarvo;

namespace {

constexpr int32_t Objects = 100000;
constexpr int32_t PerElement = 100; // records of one object element

// The records of the three kinds in turn: a point, a line of three vertices, a square area.
std::string JvfFile(int32_t objects) {
    std::string data;
    const auto pos = [](int32_t i, double dx, double dy) {
        return std::to_string(-600000 - (i % 1000) * 10 - dx) + " " + std::to_string(-1100000 - (i / 1000) * 10 - dy);
    };
    const char* kinds[3] = {"PodrobnyBodZPS", "HraniceBudovy", "PlochaLesa"};
    for (int32_t from = 0; from < objects; from += PerElement) {
        const int32_t kind = (from / PerElement) % 3;
        data += std::string("<objtyp:") + kinds[kind] + "><ZaznamyObjektu>";
        for (int32_t i = from; i < from + PerElement && i < objects; ++i) {
            std::string geom;
            if (kind == 0)
                geom = "<gml:pointProperty><gml:Point><gml:pos>" + pos(i, 0, 0) + "</gml:pos></gml:Point></gml:pointProperty>";
            else if (kind == 1)
                geom = "<gml:curveProperty><gml:LineString><gml:posList>" + pos(i, 0, 0) + " " + pos(i, 3, 0) + " " +
                       pos(i, 3, 3) + "</gml:posList></gml:LineString></gml:curveProperty>";
            else
                geom = "<gml:MultiSurface><gml:surfaceMember><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>" +
                       pos(i, 0, 0) + " " + pos(i, 5, 0) + " " + pos(i, 5, 5) + " " + pos(i, 0, 5) + " " + pos(i, 0, 0) +
                       "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>";
            data += "<ZaznamObjektu><AtributyObjektu><atr:SpolecneAtributyVsechObjektu><atr:ID>o" + std::to_string(i) +
                    "</atr:ID></atr:SpolecneAtributyVsechObjektu></AtributyObjektu><GeometrieObjektu>" + geom +
                    "</GeometrieObjektu></ZaznamObjektu>\n";
        }
        data += std::string("</ZaznamyObjektu></objtyp:") + kinds[kind] + ">\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JVFDTM xmlns:objtyp=\"objtyp\" xmlns:atr=\"atr\" "
           "xmlns:gml=\"http://www.opengis.net/gml/3.2\"><DataJVFDTM><VerzeJVFDTM>1.4.3</VerzeJVFDTM>"
           "<DatumZapisu>2024-03-01</DatumZapisu><TypZapisu>kompletní</TypZapisu><Data>\n" +
           data + "</Data></DataJVFDTM></JVFDTM>\n";
}

// The import in the work-drawing tests' environment, with the catalogue built from the tests' schemas.
class TJvfImport : public bench::TWorkImport {
public:
    TJvfImport() {
        test::NapsatSchemata(
            [](const std::string& f, const std::string& t) {
                std::filesystem::create_directories(std::filesystem::path(f).parent_path());
                std::ofstream(f, std::ios::binary) << t;
            },
            Path("xsd"), "1.4.3", test::TestAtributy(), test::TestObjekty());
        Ok = TJvfA::vytvoritKatalog("1.4.3", false, Path("xsd")).empty();
        Feats = Catalogue({Usable(1, Fea_Point, "1.07"), Usable(2, Fea_Line, "Pomocná 1"),
                           Usable(3, Fea_Area, "DTM Les A"), Usable(4, Fea_Area, "DTM Komplet ZPS A")});
        File = Path("bench.jvf.xml");
        std::ofstream(File, std::ios::binary) << JvfFile(Objects);
    }
    // One import into a new drawing and work database; the elements it made.
    int64_t Import() {
        // The last import's drawing, list and work database go first.
        for (const auto& e : std::filesystem::directory_iterator(Root.Path))
            if (e.path().filename().string().starts_with("J."))
                std::filesystem::remove(e.path());
        std::unique_ptr<TGdsPoly> g = Open(Path("J.QY15"), otNew, Feats, ss_qy15);
        TAbstractRepos& r = *g->Repos();
        TWorkDataLoad ld(Dlp);
        ld.InitFeat(r.LFeaM.get(), static_cast<TFeatureObj0*>(nullptr), 0);
        r.ReposLoadData(Dlp, File, r.GetFileName(), [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
            ld.Load(TImportLoader::Jvf, s, jmi, jmo);
        });
        int64_t n = 0;
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            ++n;
        return n;
    }
    std::string File;
    bool Ok = false;
};

void BM_JvfImport(benchmark::State& state) {
    TJvfImport imp;
    if (!imp.Ok) {
        state.SkipWithError("the catalogue was not built");
        return;
    }
    int64_t elements = 0;
    const auto floor = [&] { benchmark::DoNotOptimize(bench::ReadXmlFloor(imp.File)); };
    bench::TPairedRuns::Run(state, {"floor", "jvf"}, {floor, [&] { elements = imp.Import(); }});
    // Points go into the drawing's list; each group of lines or areas gives its elements.
    const int32_t groups = Objects / PerElement, pointGroups = (groups + 2) / 3;
    if (elements < int64_t(groups - pointGroups) * PerElement)
        state.SkipWithError("objects were lost");
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_JvfImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
