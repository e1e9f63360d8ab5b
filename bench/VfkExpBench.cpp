// The VFK change-file export of a drawing that cancels every boundary line (HP) of the sample export
// with its SBP points, beside our VFK reader reading the file written, in paired runs; and the export's
// peak memory for the sample's work database and for ones of 3 and 10 times its rows.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/VfkDbCopies.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfkexp/tests/VfkExpTestSupport.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

struct TExportSetup {
    test::TTestDir Dir;
    std::string Out;
    TDmKnAdo Dm;
    TTYPPPDMem Types;
    std::vector<int64_t> Hp;
    bool Ok = false;

    // The sample's work database, or a copy of it with times as many rows.
    explicit TExportSetup(int32_t times = 1) {
        if (test::ExportVseDb().empty())
            return;
        std::string db = test::ExportVseDb();
        if (times > 1) {
            const std::string copy = Dir.Path + "/Export_x" + std::to_string(times) + ".sqlite";
            std::filesystem::copy_file(db, copy);
            bench::MultiplyVfkDb(copy, times);
            db = copy;
        }
        auto folders = std::make_unique<test::TTestFolderProvider>();
        folders->Documents = Dir.Dir("docs");
        InitFolders(std::move(folders));
        FilesCtx().TempDir = Dir.Dir("tmp"); // where the export's rows move on
        TVFKObj v;
        v.InitOpenOld(test::UnzipExportVse(Dir.Dir("vfk")));
        const std::string s = v.NaplnStructVfk(Dir.Dir("struct"));
        std::filesystem::copy_file(s, DataSubDir("Vfk") + "VfkStruct.bin");
        Dm.OpenDb(db);
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
        test::LoadTypes(c, Types);
        platform::TDbStatement q = c.Prepare("SELECT ID FROM HP WHERE STAV_DAT = 0 ORDER BY ID");
        while (q.Step())
            Hp.push_back(q.ColumnInt64(0));
        Out = Dir.Path + "/zmena.vfk";
        Ok = true;
    }

    void Export() {
        TVfkExpSource src;
        src.DM1 = &Dm;
        src.JeVfk2 = ss_qyd2;
        src.TypPPD = &Types;
        TFExportVfkObj x(src);
        if (x.ActivateObj() != 0)
            throw std::runtime_error("export not ready");
        TVfkExpRead read(x);
        x.Hlavicka1("", true);
        x.el_St = 1;
        TVfkExpElem el;
        el.Feature = 219;
        el.Atr.resize(1);
        for (int64_t id : Hp) {
            el.Atr[0] = {vfkAtrHP, id};
            x.GetVfkAtr(el, 1);
            x.ExportLinie(el);
        }
        x.ZapisDat();
        x.WriteLine("&K");
        x.SaveOutput(Out);
    }

    // Every line and every value of the file, as the import reads it.
    int64_t Read() const {
        TVFKObj v;
        v.InitOpenOld(Out);
        int64_t values = 0;
        while (v.GetLine()) {
            v.Nacteno = false;
            if (v.iStat == 3)
                values += int64_t(VfkSplitValues(v.IBuf).size());
        }
        return values;
    }
};

TExportSetup& Setup() {
    static TExportSetup s;
    return s;
}

// The peak of the export, in a child process each iteration, for the sample and 3 and 10 times its rows
// (the argument). Goal: within 40 MiB (peak_MB_added) at ten times.
void BM_VfkExportPeak(benchmark::State& state) {
    TExportSetup s(int32_t(state.range(0)));
    if (!s.Ok) {
        state.SkipWithError("no outside test data");
        return;
    }
    bench::ReportPeaksInChild(state, [&] {
        s.Export();
        return true;
    });
    state.counters["hp_rows"] = double(s.Hp.size());
    state.counters["file_MB"] = double(std::filesystem::file_size(s.Out)) / 1e6;
}

void BM_VfkExportVsRead(benchmark::State& state) {
    TExportSetup& s = Setup();
    if (!s.Ok) {
        state.SkipWithError("no outside test data");
        return;
    }
    s.Export();
    int64_t values = 0;
    bench::TPairedRuns::Run(state, {"read", "export"}, {[&] { values = s.Read(); }, [&] { s.Export(); }});
    state.counters["hp_rows"] = double(s.Hp.size());
    state.counters["values_read"] = double(values);
}

} // namespace

BENCHMARK(BM_VfkExportVsRead)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_VfkExportPeak)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
