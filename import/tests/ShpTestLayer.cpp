/*
 * Points the shapefile import's two ports at the real layer, opened for reading, and at a dialog
 * answered from the binding's own fields, until the binding is destroyed.
 */
#include "import/tests/ShpTestLayer.h"

#include "import/ShpEsriLayer.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>

namespace tarvo::test {

TShpTestBinding::TShpTestBinding(const TArcSelTxt& choice, bool labels, bool disableCsv)
    : Choice(choice), Labels(labels), DisableCsv(disableCsv) {
    ShpImportPorts().OpenLayer = [](const std::string& fileName, int32_t) {
        return OpenShpEsriLayer(fileName, ShpModeRead);
    };
    ShpImportPorts().ShowDialog = [this](TWorkDataLoad&, IShapeLayer& layer, TArcSelTxt& c) {
        c = Choice;
        layer.FDisabledDbf = DisableCsv;
        return Labels;
    };
}

TShpTestBinding::~TShpTestBinding() {
    // The dialog port captures this, so it must not outlive the binding.
    ShpImportPorts() = {};
}

} // namespace tarvo::test
