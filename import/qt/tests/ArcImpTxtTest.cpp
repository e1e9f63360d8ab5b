/*
 * Drives the label dialog of a shapefile import as a user would: a layer is opened from a file in
 * the test folder, the dialog is built on it, SetJm and then FormShow fill it, and the public
 * controls are set and read. TakeChoice carries the state of the controls into the choice that the
 * first test compares. The dialog keeps a reference to the layer, so wherever a dialog is built
 * the layer is declared first and outlives it.
 */
#include "import/qt/ArcImpTxt.h"

#include "import/DataLoad.h"
#include "import/ShpEsriLayer.h"
#include "import/tests/ShpTestLayer.h"
#include "platform/Path.h"
#include "platform/Files.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// QApplication keeps references to argc and argv, so they are static like the object itself. The
// object is built on the first call and shared by later tests, since a process may hold only one
// application object.
QApplication& App() {
    static int argc = 1;
    static char name[] = "import_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class ArcImpTxtTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    // A copy of the sample polygons in the test folder, so that the working copy lands there.
    std::string BlockGroups() {
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(std::string(TARVO_TESTDATA) + "/pyshp-shapefiles/blockgroups" + ext,
                                       Dir.Path + "/blockgroups" + ext);
        return Dir.Path + "/blockgroups.shp";
    }
    // A one-record layer of the type with the fields.
    std::string Layer(const std::string& name, int32_t type, const std::vector<platform::TDbfField>& fields,
                      const std::vector<std::string>& row, int32_t records = 1) {
        TShpTestWriter w(type);
        std::vector<std::vector<std::string>> rows;
        // Each record repeats the same closed ring and the same row; the count only makes the
        // table larger.
        for (int32_t i = 0; i < records; ++i) {
            w.Add({{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
            rows.push_back(row);
        }
        w.Save(Dir.Path + "/" + name, fields, rows);
        return Dir.Path + "/" + name + ".shp";
    }

    // The attribute copies "A_*.dbf" in the program's temporary folder.
    static int32_t WorkCopies() {
        // Counts by name alone, so the expected figures hold only while one layer and at most one
        // dialog are open.
        int32_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(FilesCtx().TempDir))
            n += e.path().filename().string().starts_with("A_");
        return n;
    }

    // Declared first and so destroyed last, after the folder and the load data.
    TTempDirGuard Temp;
    TTestDir Dir;
    TWorkDataLoad Load{TDataLoadPar{}};
};

TEST_F(ArcImpTxtTest, APolygonLayerListsItsColumnsAndTheValuesOfTheChosenOne) {
    const std::unique_ptr<IShapeLayer> opened = OpenShpEsriLayer(BlockGroups(), ShpModeRead);
    IShapeLayer& layer = *opened;
    {
        // The inner block ends the dialog while the layer stays open, so the count of working
        // copies falls from 2 to 1.
        TFArcSelTxt w(Load, layer);
        ASSERT_TRUE(w.SetJm());
        w.FormShow();
        EXPECT_TRUE(w.windowTitle().endsWith(" - typ:plochy")) << w.windowTitle().toStdString();
        EXPECT_FALSE(w.CentrIskn->isEnabled()) << "a plain table";
        EXPECT_FALSE(w.CheckBoxVytCSV->isChecked()) << "not a point layer";
        EXPECT_EQ(w.stTyp->text(), "0: nezadán");
        const auto items = w.ListBox1->findItems("BKG_KEY", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Selecting the row by code is enough to caption the check box and fill the value tree;
        // ListBox1Click is not called here.
        w.ListBox1->setCurrentItem(items[0]);
        EXPECT_EQ(w.CbxTxt->text(), "BKG_KEY");
        ASSERT_EQ(w.OvcDbColumnList2->topLevelItemCount(), 663);
        EXPECT_EQ(w.OvcDbColumnList2->topLevelItem(0)->text(0).toStdString(),
                  layer.FDbf()->AsString(0, layer.FDbf()->FieldIndex("BKG_KEY")));
        // click() acts as the user's click, where setChecked would emit no clicked signal.
        w.CbxTxt->click();
        EXPECT_TRUE(w.edVelSD->isEnabled());
        w.edVelSD->setText("1.5");
        w.CheckBoxVytCSV->setChecked(true);
        w.edEntity->setValue(7);
        TArcSelTxt choice;
        w.TakeChoice(choice, true);
        EXPECT_EQ(choice.PolName, "BKG_KEY");
        EXPECT_EQ(choice.Height, 1.5);
        EXPECT_EQ(choice.Entity, 7);
        EXPECT_FALSE(layer.FDisabledDbf);
        EXPECT_EQ(WorkCopies(), 2) << "the layer's and the dialog's";
    }
    EXPECT_EQ(WorkCopies(), 1) << "the dialog's working copy goes with the dialog";
}

TEST_F(ArcImpTxtTest, AParcelTableEnablesTheCentroidsAndPointLayersTheCsvBelowFiveMegabytes) {
    const std::vector<platform::TDbfField> parcel = {{"KATUZE", 'N', 6, 0, 0},     {"ZDP", 'N', 1, 0, 0},
                                                     {"SK12", 'N', 1, 0, 0},       {"PARCIS", 'N', 5, 0, 0},
                                                     {"PARPOD", 'N', 3, 0, 0},     {"PARDIL", 'N', 1, 0, 0},
                                                     {"KATUZE_PUV", 'N', 6, 0, 0}, {"DRUHPOZ", 'N', 2, 0, 0}};
    {
        const std::unique_ptr<IShapeLayer> opened = OpenShpEsriLayer(
            Layer("parc", 5, parcel, {"600016", "0", "2", "1", "0", "0", "0", "2"}), ShpModeRead);
        IShapeLayer& layer = *opened;
        TFArcSelTxt w(Load, layer);
        ASSERT_TRUE(w.SetJm());
        w.FormShow();
        EXPECT_TRUE(w.CentrIskn->isEnabled());
        EXPECT_EQ(w.edEntity->value(), 1);
    }
    // One character column of 254 bytes makes a record of 255 with the deletion mark: 24000
    // records come to about 6.1 million bytes, over the limit, and 10 records to about 2.5
    // thousand.
    const std::vector<platform::TDbfField> wide = {{"TEXT", 'C', 254, 0, 0}};
    struct Case {
        const char* name;
        int32_t records;
        bool csv;
    };
    // The third case is as small as the first. Only its name differs, and that turns the CSV
    // default off and gives the height 1.3 in place of 2.0.
    for (const Case& c : {Case{"small", 10, true}, Case{"big", 24000, false}, Case{"XCPsmall", 10, false}}) {
        const std::unique_ptr<IShapeLayer> opened =
            OpenShpEsriLayer(Layer(c.name, 1, wide, {"x"}, c.records), ShpModeRead);
        IShapeLayer& layer = *opened;
        TFArcSelTxt w(Load, layer);
        ASSERT_TRUE(w.SetJm());
        w.FormShow();
        EXPECT_TRUE(w.windowTitle().endsWith(" - typ:body"));
        EXPECT_EQ(w.CheckBoxVytCSV->isChecked(), c.csv) << c.name;
        // The edit may show the separator of the locale, so a comma is turned into a point before
        // comparing.
        EXPECT_EQ(w.edVelSD->text().replace(',', '.'), c.name[0] == 'X' ? "1.3" : "2.0");
    }
}

TEST_F(ArcImpTxtTest, TheDecimalKeyBecomesTheSeparator) {
    EXPECT_EQ(TFArcSelTxt::edVelSDKey('.', ','), QChar(','));
    EXPECT_EQ(TFArcSelTxt::edVelSDKey(',', '.'), QChar('.'));
    EXPECT_EQ(TFArcSelTxt::edVelSDKey('.', '.'), QChar('.'));
    EXPECT_EQ(TFArcSelTxt::edVelSDKey('5', ','), QChar('5'));
}

// The controls stand in the order of the dialog's table, top to bottom, with their captions.
TEST_F(ArcImpTxtTest, TheGrabShowsTheControlsInOrder) {
    const std::unique_ptr<IShapeLayer> opened = OpenShpEsriLayer(BlockGroups(), ShpModeRead);
    IShapeLayer& layer = *opened;
    TFArcSelTxt w(Load, layer);
    ASSERT_TRUE(w.SetJm());
    w.FormShow();
    w.show();
    // The events are run so that the layout has placed the controls before their geometry is read.
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), w.size());
    // geometry() is relative to the parent, so the tops compare only while these controls share
    // one.
    const QWidget* order[] = {w.ListBox1, w.CbxTxt,         w.edVelSD, w.edEntity,
                              w.stTyp,    w.CheckBoxVytCSV, w.Button1};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1]->geometry().top(), order[i]->geometry().top()) << i;
    EXPECT_EQ(w.OvcDbColumnList2->headerItem()->text(0), "Hodnoty vybrané položky");
    EXPECT_EQ(w.ColFontD->toolTip(), "Barva písma");
    EXPECT_EQ(w.CentrIskn->text(), "Centroidy ISKN");
    EXPECT_EQ(w.CheckBoxVytCSV->text(), "Vytvoř CSV");
    EXPECT_EQ(w.Button1->text(), "OK");
    QStringList labels;
    for (const QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    for (const char* caption : {"&Výška popisu", "Db.Entity=", "QYD typ="})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    // The list's area is painted: its pixels are not all of one colour.
    const QRect list = w.ListBox1->geometry();
    const QImage part = shot.copy(list);
    bool varied = false;
    // Stops at the first pixel that differs from the corner one; an empty cut-out would leave
    // varied false and fail the test.
    for (int y = 0; y < part.height() && !varied; ++y)
        for (int x = 0; x < part.width() && !varied; ++x)
            varied = part.pixel(x, y) != part.pixel(0, 0);
    EXPECT_TRUE(varied);
}

} // namespace
