// Test support of the shapefile import: the tests' shapefile reader (formats/shp/testsupport) behind the
// import's port, the attribute table through the DBF layer and the label point the centre of the first
// ring's box, and a writer of small shapefiles.
#pragma once

#include "formats/shp/testsupport/ShpTestFile.h"
#include "import/ShpLayer.h"
#include "platform/Dbf.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class TShpTestLayer : public IShapeLayer {
public:
    // Raises "SHP nelze vytvořit" with the reason for a file that is missing or damaged.
    explicit TShpTestLayer(const std::string& fileName);

    const std::string& FileName() const override { return FFileName; }
    int32_t FShType() const override;
    const platform::TDbfTable* FDbf() const override { return FTable.get(); }
    std::string DbfWorkCopy() override;
    int32_t InitPopisJm(const std::string& PolName, bool Nedupl) override;
    const TShpLabel* Popis(int32_t elInd) const override;
    std::string DbfAddMsLink(int32_t, const std::string&) override { return {}; }
    void StartObjekty(const TDRect&) override { FAt = 0; }
    bool NextObj() override;
    const TShpShape& wobj() const override { return FShape; }
    bool DefBod(TDPoint& P) const override;
    bool TstWGSKrov() const override;
    void SetTrWgs(TEtrfKro2000*) override {}
    TDPoint ToKrovak(const TDPoint& P) const override { return P; }

    // The records' offsets in the main file, as the index file gives them.
    const std::vector<uint32_t>& Offsets() const { return FFile.Offsets(); }

private:
    std::string FFileName;
    shptest::TShpTestFile FFile;
    std::unique_ptr<platform::TDbfTable> FTable;
    std::vector<TShpLabel> FLabels;
    size_t FAt = 0;
    TShpShape FShape;
};

// A shapefile built in code: records of one type, written with their index file and attribute table.
class TShpTestWriter {
public:
    explicit TShpTestWriter(int32_t shapeType) : FType(shapeType) {}
    // A record of parts (each a run of points) with the heights of the Z types.
    void Add(const std::vector<std::vector<TDPoint>>& parts, const std::vector<double>& z = {});
    // Writes name.shp, name.shx and, with fields, name.dbf (rows of strings, one per record).
    void Save(const std::string& base, const std::vector<platform::TDbfField>& fields = {},
              const std::vector<std::vector<std::string>>& rows = {}) const;

private:
    int32_t FType;
    std::vector<std::string> FRecords; // contents without their headers
    double FBox[4] = {1e300, 1e300, -1e300, -1e300};
};

// Binds the import's opener to the test layer and, while it lives, the dialog to a fixed choice.
class TShpTestBinding {
public:
    TShpTestBinding(const TArcSelTxt& choice = {}, bool labels = false, bool disableCsv = true);
    ~TShpTestBinding();
    TArcSelTxt Choice;
    bool Labels;
    bool DisableCsv;
};

} // namespace tarvo::test
