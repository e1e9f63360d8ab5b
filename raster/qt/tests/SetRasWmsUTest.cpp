// The layer tree of a WMS layer's settings: nesting by level, branches switched together into the
// active-layer list, the description lines, the opacity and the saved user definition.
#include "raster/qt/SetRasWmsU.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/qt/tests/QtTestApp.h"
#include "raster/UWmsData.h"
#include "raster/UWmsPom.h"
#include "raster/tests/RasterTestDir.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace tarvo {
namespace {

// A root with S-JTSK over the country, the group g with a (queryable, scales) and an untitled b, and c.
std::string Capabilities(const std::string& version) {
    const std::string sys = version == "1.3.0" ? "CRS" : "SRS";
    const std::string root = version == "1.3.0" ? "WMS_Capabilities" : "WMT_MS_Capabilities";
    const std::string scale = version == "1.3.0"
                                  ? "<MinScaleDenominator>500</MinScaleDenominator><MaxScaleDenominator>10000</MaxScaleDenominator>"
                                  : "<ScaleHint min=\"0.198\" max=\"0\"/>";
    return "<?xml version=\"1.0\"?><" + root + " version=\"" + version +
           "\"><Service><Name>WMS</Name></Service><Capability><Request><GetMap><Format>image/png</Format>"
           "</GetMap></Request><Layer><Title>vse</Title><" + sys + ">EPSG:5514</" + sys + "><BoundingBox " + sys +
           "=\"EPSG:5514\" minx=\"-900000\" miny=\"-1230000\" maxx=\"-430000\" maxy=\"-930000\"/>"
           "<Layer><Name>g</Name><Title>Skupina</Title><Layer queryable=\"1\"><Name>a</Name><Title>A</Title>"
           "<Abstract>Parcely</Abstract>" + scale + "</Layer><Layer><Name>b</Name></Layer></Layer>"
           "<Layer><Name>c</Name><Title>C</Title></Layer></Layer></Capability></" + root + ">";
}

std::unique_ptr<TWmsData> Server(const std::string& version) {
    auto wms = std::make_unique<TWmsData>(false);
    wms->SetXmlCapabilities(Capabilities(version));
    const char sep = static_cast<char>(RecordsCtx().UserFormatSettings.ListSeparator);
    wms->SetActLayers(std::string("a") + sep);
    return wms;
}

bool Active(const TWmsData& wms, const char* name) {
    int32_t index = -1;
    const TWmsLayer* layer = wms.LayerByName(name, index);
    const int32_t entry = layer ? wms.ActLayers().IndexOfLayer(layer) : -1;
    return entry >= 0 && wms.ActLayers().Data(entry).Active();
}

struct TFakeLayer : IWmsUserDef {
    std::string WmsSourceName() const override { return "http://s/wms"; }
    std::string WmsTitle() const override { return "Moje"; }
    bool WmsTransparent() const override { return true; }
    bool WmsCernePozadi() const override { return false; }
    int32_t WmsMaxPixW() const override { return 4096; }
    int32_t WmsMaxPixH() const override { return 4096; }
    std::vector<std::string> WmsActiveLayerNames() const override { return {"a"}; }
};

class WmsLayerSettings : public test::TRasterDirTest {
protected:
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        ResetProgramState();
        FilesCtx().DataDir = dir + "/";
        FilesCtx().TempDir = dir + "/";
    }
    void TearDown() override {
        ResetProgramState();
        test::TRasterDirTest::TearDown();
    }
};

TEST_F(WmsLayerSettings, TreeNestingStatesAndBranches) {
    const auto wms = Server("1.3.0");
    TWmsLayerTree tree;
    tree.Build(*wms, true);
    ASSERT_EQ(tree.Nodes.size(), 5u);
    std::vector<std::string> texts;
    std::vector<int32_t> parents, states;
    for (const TWmsTreeNode& n : tree.Nodes) {
        texts.push_back(n.Text);
        parents.push_back(n.Parent);
        states.push_back(n.State);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"vse  *", "Skupina", "A", "??_1", "C"}));
    EXPECT_EQ(parents, (std::vector<int32_t>{-1, 0, 1, 1, 0}));
    EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 2, 1, 1}));
    tree.Build(*wms, false);
    EXPECT_EQ(tree.Nodes[0].Text, "vse") << "no group marks in the layer settings";

    tree.Toggle(1); // the group on: every layer below it too, b that was off included
    EXPECT_TRUE(Active(*wms, "g") && Active(*wms, "a") && Active(*wms, "b"));
    EXPECT_FALSE(Active(*wms, "c"));
    tree.Toggle(1);
    EXPECT_FALSE(Active(*wms, "g") || Active(*wms, "a") || Active(*wms, "b"));
    EXPECT_EQ(tree.Nodes[2].State, 1);

    EXPECT_EQ(WmsLayerInfo(tree.Nodes[2].Layer, true),
              (std::array<std::string, 3>{"Název: A (I)", "Popis: Parcely", "Meřítko 1:500 - 1:10000"}));
    EXPECT_EQ(WmsLayerInfo(nullptr, true)[0], "Název:");
    const auto old = Server("1.1.1");
    tree.Build(*old, false);
    EXPECT_EQ(WmsLayerInfo(tree.Nodes[2].Layer, false)[2], "Meřítko 1:500 - bez omezení") << "a scale hint";
}

TEST_F(WmsLayerSettings, TreeOpacityAndUserDefinition) {
    const auto wms = Server("1.3.0");
    const TFakeLayer layer;
    TFSetRasWms w(*wms, &layer, "http://s/wms");
    EXPECT_EQ(w.windowTitle(), "http://s/wms");
    EXPECT_EQ(w.BtnSaveDef->text(), "Vytvořit popisovač (*.wmsi)");
    QTreeWidgetItem* group = w.TreeView1->topLevelItem(0)->child(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(0), "Skupina");
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Checked);
    group->setCheckState(0, Qt::Checked); // as a click on its check box
    EXPECT_EQ(group->child(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(Active(*wms, "b"));
    group->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(Active(*wms, "a"));
    w.TreeView1->setCurrentItem(group->child(0));
    EXPECT_EQ(w.LabNazev->text(), "Název: A (I)");

    // Saved while the map-service dialog never existed: the file, and no notice.
    std::string folder;
    w.ChooseFile = [&](const std::string& f) {
        folder = f;
        return f + "moje.wmsi";
    };
    w.BtnSaveDef->click();
    EXPECT_EQ(folder, dir + "/WmsUziv/");
    EXPECT_EQ(test::ReadTestFile(folder + "moje.wmsi").substr(0, 30), "[SERVER]\r\nURL=http://s/wms|Moj");
    int notices = 0;
    WmsPomCtx().Ports.UserDefsChanged = [&] { ++notices; };
    w.BtnSaveDef->click();
    EXPECT_EQ(notices, 1);
}

TEST_F(WmsLayerSettings, EditTakesTheOpacityBack) {
    const auto wms = Server("1.3.0");
    double alpha = 1.0;
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<TFSetRasWms*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_DOUBLE_EQ(d->EdAlpha->value(), 1.0);
        d->EdAlpha->setValue(0.5);
        d->BtnOK->click();
    });
    EditRasWms(*wms, nullptr, "x", alpha);
    EXPECT_DOUBLE_EQ(alpha, 0.5);
    EXPECT_TRUE(wms->IsWmsInfo()) << "a is queryable and active";
}

} // namespace
} // namespace tarvo
