// Outside checks against GDAL's VFK driver (ogrinfo, ogr2ogr), run under the CTest label "oracle". The
// driver writes a database beside its input, so it reads a copy in a temporary folder.
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VFKOBJ.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/testsupport/TestFiles.h"
#include "VfkTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

using namespace tarvo;
using tarvo::test::TTestDir;

namespace {

// GTEST_SKIP in SetUp also keeps the test body from running, so the bodies can take vfk to be the
// name of an unzipped copy in this test's own folder.
class VfkOracle : public ::testing::Test {
protected:
    TTestDir dir;
    std::string vfk;
    void SetUp() override {
        if (std::getenv("TARVO_ORACLE") == nullptr)
            GTEST_SKIP() << "outside checks run under the label oracle";
        if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no ogrinfo";
        vfk = tarvo::test::UnzipExportVse(dir.Path);
        if (vfk.empty())
            GTEST_SKIP() << "no outside test data";
    }
};

// Names are compared as lists, so the order and repeats of the blocks must agree as well as the
// names themselves.
TEST_F(VfkOracle, LayersAndFeatureCounts) {
    std::vector<std::string> names;
    std::map<std::string, int32_t> counts;
    std::istringstream in(test::RunTool("ogrinfo -ro -so -al '" + vfk + "' 2>/dev/null"));
    std::string layer;
    for (std::string l; std::getline(in, l);) {
        // The prefixes are 12 and 15 characters long. A count belongs to the layer name read last:
        // "Layer name: PAR" followed by "Feature Count: 618" gives counts["PAR"] = 618.
        if (l.rfind("Layer name: ", 0) == 0)
            names.push_back(layer = l.substr(12));
        else if (l.rfind("Feature Count: ", 0) == 0)
            counts[layer] = std::stoi(l.substr(15));
    }
    std::vector<std::string> ours;
    TVFKObj v;
    v.InitOpenOld(vfk);
    while (v.GetLine()) {
        v.Nacteno = false;
        if (v.iStat == 2)
            ours.push_back(v.IKey);
    }
    EXPECT_EQ(names, ours);
    for (const auto& [blok, n] : counts) {
        const auto it = tarvo::test::ExportVseRows.find(blok);
        // A block declared without rows is absent from ExportVseRows, and the driver must then
        // report 0 features.
        const int32_t mine = it == tarvo::test::ExportVseRows.end() ? 0 : it->second;
        if (blok == "SBP")
            EXPECT_EQ(n, 6548) << "the driver merges point rows into lines";
        else if (blok == "SBPG")
            EXPECT_EQ(n, 136);
        else
            EXPECT_EQ(n, mine) << blok;
    }
}

TEST_F(VfkOracle, ImportedParcels) {
    TFVfkImport imp;
    imp.FileName = vfk;
    imp.Makej("");
    const std::string csv = dir.Path + "/par.csv";
    test::RunTool("ogr2ogr -f CSV '" + csv + "' '" + vfk + "' PAR -select ID,KMENOVE_CISLO_PAR,VYMERA_PARCELY 2>/dev/null");
    std::vector<std::string> theirs;
    std::istringstream in(TTestDir::Read(csv));
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        // Quotes and carriage returns go, so that a line has the same form as the text the query
        // below joins with bare commas.
        std::erase(line, '\r');
        std::erase(line, '"');
        theirs.push_back(line);
    }
    // Neither side sets a row order, so both lists are sorted as text before they are compared.
    std::sort(theirs.begin(), theirs.end());
    platform::TDbConnection db(imp.JmMdb, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = db.Prepare("SELECT ID||','||KMENOVE_CISLO_PAR||','||VYMERA_PARCELY FROM PAR");
    std::vector<std::string> ours;
    while (s.Step())
        ours.push_back(s.ColumnText(0));
    std::sort(ours.begin(), ours.end());
    // 618 is the PAR count in ExportVseRows; without this check two empty lists would pass as
    // equal.
    EXPECT_EQ(ours.size(), 618u);
    EXPECT_EQ(ours, theirs);
}

} // namespace
