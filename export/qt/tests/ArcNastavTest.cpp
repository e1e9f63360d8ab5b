// The theme dialogs of a shapefile layer, offscreen: unique values, graduated classes, the label font and
// what OK and cancelling leave in the layer's theme and its shapes.
#include "export/qt/ArcNastav.h"

#include "display/DGBroker.h"
#include "display/SelFont.h"
#include "display/tests/DisplayFakes.h"
#include "export/layer/ArcInfGds.h"
#include "export/shp/EsriFea.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Dbf.h"
#include "platform/DbfUpdate.h"
#include "platform/Messages.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

using namespace tarvo;
using namespace tarvo::test;

namespace {

const std::string Shapes = TARVO_TESTDATA "/pyshp-shapefiles";

// Points with a number V and a text NAME (one of them empty).
const std::vector<std::pair<double, std::string>> Rows = {
    {0, "a"}, {24.9, "b"}, {25, ""}, {50, "a"}, {100, "c"}};

// The font dialog's stand-in: OK with right/top justification, font 3, size 2.5.
class TRightTopFont : public TSelFontForm {
public:
    void SetTxtPar(const TGdsTxParam& v) override { P = v; }
    const TGdsTxParam& TxtPar() const override { return P; }
    void SetEditForm(uint32_t) override {}
    void Show() override {}
    bool ShowModal() override {
        P.fn = 3;
        P.fc = FcOfJustification(2, 0);
        P.mx = P.my = 2.5;
        return true;
    }
    TGdsTxParam P;
};

class ArcNastavTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        EsriFeaCtx().Reset();
        broker = std::make_unique<TGDBroker>();
    }
    void TearDown() override {
        gds.reset();
        broker.reset();
        SelFontHooks().Window = nullptr;
        platform::MessageBus().Reset();
    }
    void OpenBlockgroups() {
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(Shapes + "/blockgroups" + ext, dir.Path + "/blockgroups" + ext);
        gds = TArcInfGds::CreateObj(broker.get(), 64, dir.Path + "/blockgroups.shp");
    }
    void OpenPoints() {
        const std::string file = dir.Path + "/body.shp";
        {
            TEsriObj l(file, 1, 254);
            l.SetNewFields({{"V", 'N', 8, 1}, {"NAME", 'C', 10, 0}});
            TEsriShape s(l);
            for (size_t i = 0; i < Rows.size(); ++i) {
                s.SetElTyp(1);
                s.Clear();
                s.AddPoint({-700000.0 - double(i), -1000000}, 0, 0);
                char v[16];
                std::snprintf(v, sizeof v, "%.1f", Rows[i].first);
                const std::string row = std::string("V=") + v + ";NAME=" + Rows[i].second;
                l.AppendX(s, &row, l.ToKrovak(s.FPPoints[0]));
            }
        }
        gds = TArcInfGds::CreateObj(broker.get(), 64, file);
    }
    static void Choose(QComboBox& box, const char* text) {
        const int i = box.findText(text);
        ASSERT_GE(i, 0) << text;
        box.setCurrentIndex(i);
    }
    TEsriFeatObj& Theme() { return *gds->Obj().Feat(); }
    std::vector<uint8_t> Colours(TFArcNastav& d) {
        std::vector<uint8_t> c;
        TMemRec& t = const_cast<TEsriFeatObj&>(d.Working()).mDh();
        for (int32_t i = 0; i < t.Count(); ++i) {
            TCoverItem it;
            t.ReadRec(&it, i);
            c.push_back(it.Dh.PenC);
        }
        return c;
    }

    TTempDirGuard temp;
    TTestDir dir;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TArcInfGds> gds;
};

// The bytes of a theme's three records and its unique-value rows.
std::string ThemeBytes(TEsriFeatObj& f) {
    std::string b(reinterpret_cast<const char*>(&f.cvr), sizeof f.cvr);
    b.append(reinterpret_cast<const char*>(&f.txtDsc), sizeof f.txtDsc);
    b.append(reinterpret_cast<const char*>(&f.cvrEx), sizeof f.cvrEx);
    for (int32_t i = 0; i < f.mDh().Count(); ++i) {
        TCoverItem it;
        f.mDh().ReadRec(&it, i);
        b.append(reinterpret_cast<const char*>(&it), sizeof it);
    }
    return b;
}

} // namespace

// MOBILEHOME of the outside test file has 16 distinct values, as GDAL counts them; a new symbol keeps the
// rows' colours while their number stays.
TEST_F(ArcNastavTest, UniqueValuesOfAColumn) {
    if (!std::filesystem::exists(Shapes + "/blockgroups.shp"))
        GTEST_SKIP() << "no outside test data";
    OpenBlockgroups();
    TFArcNastav d(*gds, nullptr);
    EXPECT_EQ(d.windowTitle().toStdString(), "Charakteristiky tématu - blockgroups.shp");
    EXPECT_EQ(d.LabInfo->text().toStdString(), "Typ=Polygon  663 objektů");
    Choose(*d.CbField, "MOBILEHOME");
    EXPECT_EQ(d.LstValues->count(), 16);
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        std::istringstream out(RunTool("ogrinfo -ro -q -sql \"SELECT DISTINCT MOBILEHOME FROM blockgroups\" '" +
                                       dir.Path + "/blockgroups.shp'"));
        int distinct = 0;
        for (std::string line; std::getline(out, line);)
            distinct += line.starts_with("OGRFeature") ? 1 : 0;
        EXPECT_EQ(distinct, 16);
    }
    const std::vector<uint8_t> before = Colours(d);
    d.CbSymbol2->setCurrentIndex(4);
    EXPECT_EQ(Colours(d), before) << "the same rows with their colours";
}

// OK gives every shape the class of its value: the empty value hides its shape; cancelling changes nothing.
TEST_F(ArcNastavTest, OkClassifiesTheShapesAndCancelLeavesTheTheme) {
    OpenPoints();
    const std::string untouched = ThemeBytes(Theme());
    {
        TFArcNastav d(*gds, nullptr);
        d.PgRender->setCurrentIndex(1);
        Choose(*d.CbField, "NAME");
        EXPECT_EQ(d.LstValues->count(), 4) << "the empty value, a, b and c";
        d.reject();
    }
    EXPECT_EQ(ThemeBytes(Theme()), untouched);

    TFArcNastav d(*gds, nullptr);
    d.PgRender->setCurrentIndex(1);
    Choose(*d.CbField, "NAME");
    d.Ok();
    EXPECT_EQ(Theme().cvr.RenderTyp & 15, 1);
    EXPECT_EQ(Theme().mDh().Count(), 4);
    for (int32_t i = 1; i <= int32_t(Rows.size()); ++i)
        EXPECT_EQ(bool(gds->Obj().AdrRec(i).eStat & esHidden), Rows[size_t(i - 1)].second.empty()) << i;
    EXPECT_EQ(gds->Obj().AdrRec(1).FID, gds->Obj().AdrRec(4).FID) << "one value, one class";

    // A value given in the attribute table since (saved into the work copy) counts on the next OK, and its
    // shape shows again.
    {
        const platform::TDbfTable work(gds->Obj().DbfWjm());
        platform::UpdateDbfRecord(work, 2, {{work.FieldIndex("NAME"), platform::TFieldValue(std::string("c"))}});
    }
    TFArcNastav again(*gds, nullptr);
    Choose(*again.CbField, "V");
    Choose(*again.CbField, "NAME");
    EXPECT_EQ(again.LstValues->count(), 3) << "a, b and c";
    again.Ok();
    EXPECT_EQ(gds->Obj().AdrRec(3).eStat & esHidden, 0);
    EXPECT_EQ(gds->Obj().AdrRec(3).FID, gds->Obj().AdrRec(5).FID);
}

// OK on the classes page before any column was chosen keeps the rendering; a class number past the
// classes draws with the one symbol.
TEST_F(ArcNastavTest, ClassesWithoutAColumnApplyNothing) {
    OpenPoints();
    {
        TFArcNastav d(*gds, nullptr);
        EXPECT_EQ(d.CbNumField->currentIndex(), -1);
        d.PgRender->setCurrentIndex(2);
        d.Ok();
    }
    EXPECT_EQ(Theme().cvr.RenderTyp & 15, 0);
    Theme().cvr.RenderTyp = 2;
    Theme().cvrEx.nTrid = 2;
    Theme().cvr.FDh.PenC = 7;
    Theme().cvrEx.tridy[5].Dh.PenC = 9;
    TEsriShape s(gds->Obj());
    ASSERT_TRUE(gds->Obj().GotoObj(s, 1));
    s.FElemA.FID = 5;
    gds->Obj().GeteDh(s);
    EXPECT_EQ(gds->Obj().eDh.PenC, 7);
}

// 0 to 100 in four classes: bounds 100, 75, 50 and 25 from the top, labelled "<=…"; 25 falls into class 1,
// 24.9 into class 0 and the maximum into class 3.
TEST_F(ArcNastavTest, GraduatedClassesOfANumber) {
    OpenPoints();
    TFArcNastav d(*gds, nullptr);
    d.PgRender->setCurrentIndex(2);
    d.EdTridy->setValue(4);
    Choose(*d.CbNumField, "V");
    const TCoverRecEx& ex = d.Working().cvrEx;
    ASSERT_EQ(ex.nTrid, 4);
    const char* labels[] = {"<=25.0", "<=50.0", "<=75.0", "<=100.0"};
    for (int a = 0; a < 4; ++a) {
        const double bound = ex.Meze[a]; // packed
        EXPECT_EQ(bound, 25.0 * (a + 1)) << a;
        EXPECT_EQ(std::string(ex.tridy[a].Value.Text, ex.tridy[a].Value.Len), labels[a]);
    }
    EXPECT_EQ(d.LstClasses->item(3)->text().toStdString(), "<=100.0");
    d.Ok();
    const int32_t classes[] = {0, 0, 1, 2, 3}; // 0, 24.9, 25, 50, 100
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(gds->Obj().AdrRec(i).FID, classes[i - 1]) << Rows[size_t(i - 1)].first;
}

// A right/top justification from the font dialog is kept as right/top; a letter symbol without a character
// stores "?"; the theme file written at the close reads back equal.
TEST_F(ArcNastavTest, LabelFontLetterSymbolAndTheThemeFile) {
    OpenPoints();
    TRightTopFont font;
    SelFontHooks().Window = [&font]() -> TSelFontForm* { return &font; };
    std::string kept;
    {
        TFArcNastav d(*gds, nullptr);
        d.CbxPopisy->setChecked(true);
        Choose(*d.CbTxtField, "NAME");
        d.BtnFontDClick();
        Choose(*d.CbSymbol, "Písmeno");
        d.EdChar->clear();
        d.Ok();
        const TCoverTxtRec t = Theme().txtDsc;
        EXPECT_EQ(t.HorAlig, 2) << "right";
        EXPECT_EQ(t.VerAlig, 2) << "top";
        EXPECT_EQ(t.Font, 3);
        const float size = t.VelScaled; // packed
        EXPECT_FLOAT_EQ(size, 2.5f);
        EXPECT_EQ(Theme().cvr.RenderTyp & 0xF0, 0x20);
        EXPECT_EQ(Theme().cvrEx.SymbChar, '?');
        const TDispHdr dh = Theme().cvr.FDh;
        EXPECT_EQ(dh.PenS, 0x1FF);
        kept = ThemeBytes(Theme());
    }
    gds.reset();
    TEsriFeatObj back(1);
    back.LoadFromFile(dir.Path + "/body.SHINI");
    EXPECT_EQ(ThemeBytes(back), kept);
}
