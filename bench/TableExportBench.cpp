// The exports of a query result: a generated table of N rows × 20 columns (integers, reals, texts and dates)
// to delimited text, SYLK, a workbook and a dBase table. The text export is measured against sqlite3's own
// CSV output of the same table, the workbook against a bare libzip write of the same sheet XML; the SYLK,
// workbook and dBase exports run in a child process for their peak memory (flat: 400,000 rows add little
// to what 200,000 add).
#include "bench/BenchPeak.h"
#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Db.h"
#include "platform/DataSetText.h"
#include "printing/DataSetManager.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tarvo {
namespace {

using platform::TFieldType;

constexpr int32_t Columns = 20;

// Five each of integers, reals, texts and dates, with the values of row r.
std::unique_ptr<platform::TDataSet> Table(int64_t rows) {
    auto d = std::make_unique<platform::TDataSet>();
    for (int32_t c = 0; c < Columns; ++c) {
        static const TFieldType kinds[] = {TFieldType::ftInteger, TFieldType::ftFloat, TFieldType::ftString,
                                           TFieldType::ftDate};
        d->FieldDefs.push_back({"SLOUPEC_" + std::to_string(c), kinds[c % 4], c % 4 == 2 ? 24 : 0});
    }
    d->CreateDataSet();
    for (int64_t r = 0; r < rows; ++r) {
        const int32_t i = d->Append();
        for (int32_t c = 0; c < Columns; ++c)
            switch (c % 4) {
            case 0:
                d->SetValue(i, c, int32_t(r * 7 + c));
                break;
            case 1:
                d->SetValue(i, c, double(r) * 0.25 + c);
                break;
            case 2:
                d->SetValue(i, c, "parcela č. " + std::to_string(r + c));
                break;
            default:
                d->SetValue(
                    i, c, platform::TDate{int16_t(1990 + r % 30), uint8_t(1 + r % 12), uint8_t(1 + r % 28)});
            }
    }
    return d;
}

void BM_ExportCsv(benchmark::State& state) {
    const auto d = Table(state.range(0));
    test::TTestDir dir;
    for (auto _ : state)
        DataSetManager().ExportCSV(*d, dir.Path + "/t.csv", true, '"', ';');
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCsv)->Arg(200000)->Unit(benchmark::kMillisecond);

// The floor: sqlite3's CSV of the same table, from a database written ahead.
void BM_ExportCsvFloor(benchmark::State& state) {
    const auto d = Table(state.range(0));
    test::TTestDir dir;
    const std::string db = dir.Path + "/t.sqlite";
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::Create);
        std::string create = "CREATE TABLE t (", insert = "INSERT INTO t VALUES (";
        for (int32_t col = 0; col < Columns; ++col) {
            create += (col ? ", " : "") + d->Field(col).Name;
            insert += col ? ", ?" : "?";
        }
        c.Exec(create + ")");
        c.Exec("BEGIN");
        platform::TDbStatement s = c.Prepare(insert + ")");
        for (int32_t r = 0; r < d->RecordCount(); ++r) {
            s.Reset();
            for (int32_t col = 0; col < Columns; ++col) {
                const platform::TFieldValue& v = d->Value(r, col);
                if (const auto* i = std::get_if<int32_t>(&v))
                    s.BindInt64(col + 1, *i);
                else if (const auto* f = std::get_if<double>(&v))
                    s.BindDouble(col + 1, *f);
                else
                    s.BindText(col + 1, platform::FieldText(v));
            }
            s.Step();
        }
        c.Exec("COMMIT");
    }
    const std::string command = "sqlite3 -csv -header " + db + " 'SELECT * FROM t' > " + dir.Path + "/t.csv";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCsvFloor)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ExportXlsx(benchmark::State& state) {
    const auto d = Table(state.range(0));
    test::TTestDir dir;
    for (auto _ : state)
        DataSetManager().ExportXLS(*d, dir.Path + "/t.xlsx", true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportXlsx)->Arg(200000)->Unit(benchmark::kMillisecond);

// The floor: the sheet XML of the same cells, made ahead, packed by libzip alone.
void BM_ExportXlsxFloor(benchmark::State& state) {
    const auto d = Table(state.range(0));
    test::TTestDir dir;
    std::string xml = "<worksheet><sheetData>";
    for (int32_t r = 0; r < d->RecordCount(); ++r) {
        xml += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (int32_t c = 0; c < Columns; ++c)
            xml += c % 4 == 2 ? "<c t=\"inlineStr\"><is><t>" + std::get<std::string>(d->Value(r, c)) +
                                    "</t></is></c>"
                              : "<c><v>" + std::to_string(r * 7 + c) + "</v></c>";
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    const std::string file = dir.Path + "/t.zip";
    for (auto _ : state) {
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        const zip_int64_t k =
            zip_file_add(z, "xl/worksheets/sheet1.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), 0);
        zip_set_file_compression(z, zip_uint64_t(k), ZIP_CM_DEFLATE, 0);
        zip_close(z);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportXlsxFloor)->Arg(200000)->Unit(benchmark::kMillisecond);

// The peak memory an export adds to the table it writes, in a child process.
template <class Export> void ExportPeaks(benchmark::State& state, Export exportTo) {
    const auto d = Table(state.range(0));
    test::TTestDir dir;
    bench::ReportPeaksInChild(state, [&] {
        exportTo(*d, dir.Path);
        return true;
    });
}

void BM_ExportSylkPeak(benchmark::State& state) {
    ExportPeaks(state, [](const platform::TDataSet& d, const std::string& dir) {
        DataSetManager().ExportCSV(d, dir + "/t.XLS", true, '"', ';');
    });
}
BENCHMARK(BM_ExportSylkPeak)->Arg(200000)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExportXlsxPeak(benchmark::State& state) {
    ExportPeaks(state, [](const platform::TDataSet& d, const std::string& dir) {
        DataSetManager().ExportXLS(d, dir + "/t.xlsx", true);
    });
}
BENCHMARK(BM_ExportXlsxPeak)->Arg(200000)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExportDbfPeak(benchmark::State& state) {
    ExportPeaks(state, [](const platform::TDataSet& d, const std::string& dir) {
        DataSetManager().ExportDBF(d, dir + "/t.dbf");
    });
}
BENCHMARK(BM_ExportDbfPeak)->Arg(200000)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
