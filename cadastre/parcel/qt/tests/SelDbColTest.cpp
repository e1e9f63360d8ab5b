// The label composer over a small result table: composing items by drops and edits, the preview of the
// current record, the rotation's range and the frame word of OK.
#include "cadastre/parcel/qt/SelDbCol.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <numbers>

namespace tarvo::test {
namespace {

using platform::TFieldType;

// Two records with the cursor on the first. Append returns the number of the new record, which is
// used at once as the row to fill. The tests declare this before the composer, which works
// directly on its items and dataset.
struct TResults {
    platform::TDataSet d;
    std::unique_ptr<TMemRec> items = NewSelDbCollItems();
    TResults() {
        d.FieldDefs = {{"PARCIS", TFieldType::ftString, 12}, {"VYMERA", TFieldType::ftInteger}};
        d.CreateDataSet();
        d.SetValue(d.Append(), 0, std::string("15/2"));
        d.SetValue(0, 1, 740);
        d.SetValue(d.Append(), 0, std::string("16"));
        d.SetValue(1, 1, 1200);
        d.SetRecNo(0);
    }
};

TEST(SelDbCollN, ItemsComposeThePreviewOfTheCurrentRecord) {
    TResults t;
    TFSelDbCollN f(&t.d, nullptr, *t.items);
    EXPECT_EQ(f.Nahled(), QString::fromUtf8("Nic není vybrano"));
    EXPECT_EQ(f.LstH()->rowCount(), 1) << "one empty row";
    f.SetText(0, "Parc. ");
    f.DropColumn("PARCIS", 0, 2); // onto the column cell: the text stays
    f.SetOddel(0, 8);             // "Nový řádek"
    f.DropColumn("VYMERA", 1, 2); // below the rows: a new item
    ASSERT_EQ(t.items->Count(), 2);
    // The first item gives "Parc. " and 15/2 and ends with its separator, here a carriage return.
    // The second has no text and adds only 740.
    EXPECT_EQ(f.Nahled(), "Parc. 15/2\r740");
    EXPECT_EQ(f.LstH()->item(0, 3)->text(), QString::fromUtf8("Nový řádek"));
    EXPECT_EQ(f.LabResult()->text(), "Parc. 15/2\r740");
    // The preview is worked out at each call from the current record, so moving the cursor is
    // enough to change it.
    t.d.SetRecNo(1);
    EXPECT_EQ(f.Nahled(), "Parc. 16\r1200");

    f.DropColumn("VYMERA", 1, 1); // onto the text cell: "column=" and the column
    EXPECT_EQ(f.LstH()->item(1, 1)->text(), "VYMERA=");
    EXPECT_EQ(f.Nahled(), "Parc. 16\rVYMERA=1200");

    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    EXPECT_FALSE(f.SetPol(1, "PLOCHA")) << "not a field of the table";
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(f.LstH()->item(1, 2)->text(), "VYMERA");
    // An empty name is accepted, unlike an unknown one: it removes the column and leaves the
    // item's text.
    EXPECT_TRUE(f.SetPol(1, ""));
    platform::SetBeepHandler(nullptr);
    EXPECT_EQ(f.Nahled(), "Parc. 16\rVYMERA=");

    f.LstH()->setCurrentCell(1, 1);
    // Moves the current item up by one, from row 1 to row 0, with its text.
    f.Posun(-1);
    EXPECT_EQ(f.LstH()->item(0, 1)->text(), "VYMERA=");
    f.Smaz();
    f.Smaz(); // the last item cannot be deleted: all are cleared
    EXPECT_EQ(t.items->Count(), 0);
}

TEST(SelDbCollN, RotationRangeAndTheFrameWordOfOk) {
    TResults t;
    TFSelDbCollN f(&t.d, nullptr, *t.items);
    // Angles are typed in gons, 400 to the full circle, so 100 is a quarter turn. A full turn in
    // either direction becomes 0, while -399,9999 is still inside the range and keeps its sign.
    const struct {
        const char* Typed;
        double Radians;
    } rotations[] = {{"400", 0},
                     {"-400", 0},
                     {"-399,9999", -399.9999 * std::numbers::pi / 200},
                     {"100", std::numbers::pi / 2}};
    for (const auto& r : rotations) {
        f.SetRotaceGon(r.Typed);
        EXPECT_NEAR(f.Rotace(), r.Radians, 1e-12) << r.Typed;
    }
    // A value set in radians is normalised, unlike a typed one: minus a quarter turn becomes three
    // quarters, shown as 300 gons.
    f.SetRotace(-std::numbers::pi / 2);
    EXPECT_NEAR(f.Rotace(), 1.5 * std::numbers::pi, 1e-12) << "normalised into 0 to 2 pi";
    EXPECT_EQ(f.edRotace()->text(), "300.0000");

    f.CbxRam()->setCurrentIndex(2);       // Obdélník
    f.CbxPodtrzeni()->setCurrentIndex(3); // Přeškrtnutí 1x
    f.CbxTransp()->setChecked(true);
    f.edHoriz()->setText("1,5");
    f.edVert()->setText("-2");
    const TSelDbCollPar p = f.Parametry();
    // The frame sits in the lowest bits, the underline starts at bit 4 and the transparency is bit
    // 7: 2 + 48 + 128 = 178. With the frame and transparency off, 48 remains.
    EXPECT_EQ(p.TypRam, 2 | 3 << 4 | 0x80);
    EXPECT_EQ(p.PolSep, ' ');
    EXPECT_DOUBLE_EQ(p.HorPos, 1.5);
    EXPECT_DOUBLE_EQ(p.VerPos, -2);
    EXPECT_NEAR(p.Rotace, 1.5 * std::numbers::pi, 1e-12);
    f.CbxTransp()->setChecked(false);
    f.CbxRam()->setCurrentIndex(0);
    EXPECT_EQ(f.Parametry().TypRam, 3 << 4);

    // Filled with values other than zero, so that the check can see the parameters being cleared
    // even though the call fails.
    TSelDbCollPar zeroed{7, 'x', 1, 1, 1, 1};
    EXPECT_FALSE(SestavPopis(&t.d, nullptr, nullptr, zeroed)) << "no item table";
    EXPECT_EQ(zeroed.IDF, 0);
    EXPECT_EQ(zeroed.PolSep, 0);
}

} // namespace
} // namespace tarvo::test
