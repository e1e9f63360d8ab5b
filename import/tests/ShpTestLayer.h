// Test support of the shapefile import: a writer of small shapefiles, and the binding of the import's
// port to the program's shapefile layer with a fixed dialog choice.
#pragma once

#include "import/ShpLayer.h"
#include "platform/Dbf.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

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

// Binds the import's opener to the shapefile layer and, while it lives, the dialog to a fixed choice.
class TShpTestBinding {
public:
    TShpTestBinding(const TArcSelTxt& choice = {}, bool labels = false, bool disableCsv = true);
    ~TShpTestBinding();
    TArcSelTxt Choice;
    bool Labels;
    bool DisableCsv;
};

} // namespace tarvo::test
