// Test support of the shapefile import: the writer of small shapefiles, and the binding of the import's
// port to the program's shapefile layer with a fixed dialog choice.
#pragma once

#include "export/shp/tests/ShpTestWriter.h"
#include "import/ShpLayer.h"
#include "platform/Dbf.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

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
