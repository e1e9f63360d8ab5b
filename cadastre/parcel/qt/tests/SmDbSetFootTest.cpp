// The footer dialog over a grid with footers: the rows it offers, the popup's commands, and what OK
// and cancel leave in the grid's footer.
#include "cadastre/parcel/qt/SmDbSetFoot.h"

#include "foundation/qt/DbGridFoot.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>

namespace tarvo::test {
namespace {

using platform::TFieldType;

// Parcels with a text, two numeric columns, a memo and a null area.
struct TParcels {
    // The dataset must outlive the grid footer that gets its address, so each test declares this
    // struct first; locals are destroyed in reverse order.
    platform::TDataSet d;
    TParcels() {
        d.FieldDefs = {{"KMENOVE", TFieldType::ftInteger},
                       {"DRUH", TFieldType::ftString, 20},
                       {"VYMERA", TFieldType::ftFloat},
                       {"POZNAMKA", TFieldType::ftMemo},
                       {"ID", TFieldType::ftLargeint}};
        d.CreateDataSet();
        // The empty TFieldValue in the second row is the null area that sums, counts and averages
        // have to pass over.
        const struct {
            int32_t Kmen;
            const char* Druh;
            platform::TFieldValue Vymera;
            int64_t Id;
        } rows[] = {{12, "orná půda", 1250.5, 7001},
                    {7, "zahrada", platform::TFieldValue{}, 7002},
                    {30, "les", 40.25, 7003}};
        for (const auto& r : rows) {
            const int32_t i = d.Append();
            d.SetValue(i, 0, r.Kmen);
            d.SetValue(i, 1, std::string(r.Druh));
            d.SetValue(i, 2, r.Vymera);
            // Column index 3, the memo, is never set, so it stays null in each record.
            d.SetValue(i, 4, r.Id);
        }
    }
};

TEST(SmDbSetFoot, OffersTheListOfEachKindAndLeavesOutBlobs) {
    TParcels p;
    TDbGridFoot g;
    g.SetDataSet(&p.d);
    g.SetFooterType(0, TFooterType::fvtAvg);
    g.SetFooterType(1, TFooterType::fvtSum); // not in the text list
    TFSmDbSetFoot f(g);
    // Five fields less the memo leave four rows. From there on row and field numbers differ: row 3
    // of the dialog stands for field 4, which is why a row carries DbInd.
    ASSERT_EQ(f.Par().size(), 4u) << "the memo column has no row";
    EXPECT_EQ(f.Par()[3].Jmeno, "ID");
    EXPECT_EQ(f.Par()[3].DbInd, 4);
    EXPECT_EQ(f.Par()[0].SelInd, 3) << "Průměr";
    EXPECT_EQ(f.Par()[1].Typ, 1);
    EXPECT_EQ(f.Par()[1].SelInd, -1) << "a text column whose footer is a sum shows no method";
    auto* pick = qobject_cast<QComboBox*>(f.Grid()->cellWidget(1, 1));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->count(), 4);
    EXPECT_EQ(pick->currentIndex(), -1);
    EXPECT_EQ(pick->itemText(1), QString::fromUtf8("Počet"));
    EXPECT_FALSE(f.Grid()->item(0, 0)->flags() & Qt::ItemIsSelectable) << "only the method column is chosen";

    // OK writes the rows back to the grid. Row 1 still has SelInd -1, and that is stored as
    // fvtNon, so the sum the text column could not offer is gone afterwards.
    EXPECT_TRUE(f.Zaver(true)) << "the first column keeps its average";
    EXPECT_EQ(g.FooterType(1), TFooterType::fvtNon);
    EXPECT_EQ(g.FooterType(0), TFooterType::fvtAvg) << "the numeric column keeps its average";
}

// The text column starts with a count, so the test can tell that ZrusitVse clears it and that
// SouctyCiselnych then sets sums without touching text rows.
TEST(SmDbSetFoot, SumsOfNumericColumnsThenOkShowTheTotals) {
    TParcels p;
    TDbGridFoot g;
    g.SetDataSet(&p.d);
    g.SetFooterType(1, TFooterType::fvtCount);
    TFSmDbSetFoot f(g);
    f.ZrusitVse();
    f.SouctyCiselnych();
    EXPECT_EQ(f.Par()[1].SelInd, 0) << "the text row stays at Žádná";
    EXPECT_TRUE(f.Zaver(true));
    EXPECT_TRUE(g.ShowFooter());
    EXPECT_EQ(g.FooterType(1), TFooterType::fvtNon);
    double area = 0;
    int64_t ids = 0, kmen = 0;
    // The expected totals come from the records themselves: 12 + 7 + 30 = 49, 1250.5 + 40.25 =
    // 1290.75 and 7001 + 7002 + 7003 = 21006.
    for (int32_t r = 0; r < p.d.RecordCount(); ++r) {
        kmen += std::get<int32_t>(p.d.Value(r, 0));
        // get_if gives a null pointer for the null area, so that record adds nothing. The value is
        // held in v because a points into it.
        if (const platform::TFieldValue v = p.d.Value(r, 2); const auto* a = std::get_if<double>(&v))
            area += *a;
        ids += std::get<int64_t>(p.d.Value(r, 4));
    }
    EXPECT_DOUBLE_EQ(g.FooterValue(0).toDouble(), double(kmen));
    EXPECT_DOUBLE_EQ(g.FooterValue(2).toDouble(), area);
    EXPECT_DOUBLE_EQ(g.FooterValue(4).toDouble(), double(ids));
    EXPECT_EQ(g.FooterText(2), "1290.75");
    EXPECT_FALSE(g.FooterValue(1).isValid());

    // A second dialog over the same grid takes its selection from the stored footer types. Cancel
    // then hides the footer but keeps those types.
    TFSmDbSetFoot again(g);
    EXPECT_EQ(again.Par()[2].SelInd, 1) << "the sum is preselected next time";
    EXPECT_FALSE(again.Zaver(false));
    EXPECT_FALSE(g.ShowFooter()) << "cancel switches the footer off";
    EXPECT_EQ(g.FooterType(2), TFooterType::fvtSum) << "cancel changes no footer type";
}

// Two of three areas are set, so the count is 2 and the average is 1290.75 / 2 = 645.375, not a
// third of the sum. Texts have a minimum and maximum but no sum, which gives an invalid QVariant.
TEST(DbGridFoot, AggregatesSkipNullsAndCompareTexts) {
    TParcels p;
    const struct {
        int32_t Field;
        TFooterType Type;
        QVariant Want;
    } cases[] = {
        {2, TFooterType::fvtCount, 2},
        {2, TFooterType::fvtAvg, (1250.5 + 40.25) / 2},
        {2, TFooterType::fvtMin, 40.25},
        {0, TFooterType::fvtMax, 30.0},
        {1, TFooterType::fvtMin, QString("les")},
        {1, TFooterType::fvtMax, QString("zahrada")},
        {1, TFooterType::fvtSum, QVariant()},
        {3, TFooterType::fvtCount, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FooterAggregate(p.d, c.Field, c.Type), c.Want) << c.Field << " " << int(c.Type);
}

} // namespace
} // namespace tarvo::test
