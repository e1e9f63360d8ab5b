// The feature chooser as the shapefile import's dialog "Výběr textu pro import" opens it.
#include "appearance/qt/SelLyxFe.h"

#include "appearance/qt/BoundaryPanel.h"
#include "export/shp/EsriObj.h"
#include "import/DataLoad.h"
#include "import/ShpEsriLayer.h"
#include "import/qt/ArcImpTxt.h"
#include "store/tests/CatalogueBuilder.h"
#include "tools/tests/ToolFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

namespace tarvo::test {
namespace {

class SelLyxFeWindowTest : public ToolTest {};

TEST_F(SelLyxFeWindowTest, TheShapefileDialogsFeatureComesFromTheChooser) {
    Start();
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(
        CatalogueBodyOf({Described(10, Fea_Line, "Parcela", 1, 32), Described(100, Fea_Line, "Plot", 2, 0),
                         Described(101, Fea_Line, "Mez", 3, 0)}));
    const std::string shp = Root.Dir("shp") + "/cary.shp";
    {
        TEsriObj l(shp, 3, 2);
        TEsriShape s(l);
        s.SetElTyp(3);
        s.Clear();
        s.AddPart();
        s.AddVert({0, 0}, 0, 0, false);
        s.AddVert({10, 0}, 0, 0, false);
        const std::string kod = "A";
        l.AppendX(s, &kod, {5, 0});
    }
    const std::unique_ptr<IShapeLayer> layer = OpenShpEsriLayer(shp, ShpModeRead);
    ASSERT_NE(layer, nullptr);
    TWorkDataLoad load{TDataLoadPar{}};
    // A plain pointer: cat keeps ownership and has to outlive the dialog that works with load.
    load.FeaM = cat.get();
    auto dialog = std::make_unique<TFArcSelTxt>(load, *layer);
    TFArcSelTxt& w = *dialog;
    // The form's steps are called directly, since the test never shows the dialog itself; the
    // chooser is looked up only after them.
    w.SetJm();
    w.FormShow();
    auto* c = ShellWindows().Find<TFSelLyxFeat>(TWinClass::TFSelLyxFeat);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Showing()) << "\"QYD typ=\" opens the chooser";
    EXPECT_EQ(c->Model().Typ(), 2) << "a line layer";
    EXPECT_EQ(c->Pages()->currentIndex(), SpParc);
    EXPECT_FALSE(c->Pages()->isTabVisible(SpPopis));
    EXPECT_EQ(w.stTyp->text().toStdString(), "10: Parcela");
    EXPECT_EQ(c->Edit()->text().toStdString(), "Parcela");

    c->Pages()->setCurrentIndex(SpDalsi);
    QListWidget* l = c->List(SpDalsi);
    ASSERT_EQ(l->count(), 2);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list. Row 1 is Plot (100) and row 0 is Mez (101), which is why Key_Up below moves from
    // 100 to 101.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
    EXPECT_EQ(w.stTyp->text().toStdString(), "100: Plot");
    EXPECT_EQ(c->windowTitle().toStdString(), "Plot");
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(w.stTyp->text().toStdString(), "101: Mez") << "the arrow keys choose as a click does";
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(w.stTyp->text().toStdString(), "100: Plot");
    // mimeData() hands a new object to its caller, hence the delete below. The payload is the
    // chooser's name, a line feed and the feature's name.
    const QMimeData* dragged = l->model()->mimeData({l->model()->index(1, 0)});
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->data(FeatureMimeType).toStdString(), "FSelLyxFeat\nPlot");
    delete dragged;
    TArcSelTxt choice;
    w.TakeChoice(choice, true);
    EXPECT_EQ(choice.Idf, 100) << "the import takes the chosen feature";
    // The dialog gone, the chooser closes and a later click reaches nobody.
    dialog.reset();
    // From here w and layer's dialog are gone, but c stays valid: the chooser is not owned by the
    // dialog.
    EXPECT_FALSE(c->Showing());
    EXPECT_EQ(c->Model().FeaM(), nullptr) << "the catalogue is forgotten";
    cat.reset(); // the drawing closes after the import
    // Nothing is expected of this click except that it returns: dialog and catalogue are both
    // freed by now, so a pointer kept to either would be followed here.
    c->Model().ClickRow(SpDalsi, 0);
}

} // namespace
} // namespace tarvo::test
