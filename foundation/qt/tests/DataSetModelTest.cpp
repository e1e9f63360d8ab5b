// The grid model over a dataset: its columns are the shown fields, it takes the records again only
// while the controls are enabled and stands on the current record.
#include "foundation/qt/DataSetModel.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <QTableView>

namespace tarvo::test {
namespace {

using platform::TFieldType;

platform::TDataSet Parcels() {
    platform::TDataSet d;
    d.FieldDefs = {{"ID", TFieldType::ftLargeint},
                   {"CISLO", TFieldType::ftInteger},
                   {"NAZEV", TFieldType::ftString, 20},
                   {"VYMERA", TFieldType::ftFloat}};
    d.CreateDataSet();
    d.SetValue(d.Append(), 0, int64_t{7000000001});
    d.SetValue(0, 1, 12);
    d.SetValue(0, 2, std::string("Záhoří"));
    d.SetValue(0, 3, 12.5);
    d.Append(); // nulls
    return d;
}

TEST(DataSetModel, ShowsTheVisibleFieldsAndFollowsOnRefresh) {
    platform::TDataSet d = Parcels();
    d.SetFieldVisible(3, false);
    TDataSetModel m;
    m.SetDataSet(&d);
    ASSERT_EQ(m.columnCount(), 3);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("NAZEV"));
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "7000000001");
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), QString::fromUtf8("Záhoří"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "") << "null";
    d.SetRecNo(1);
    EXPECT_EQ(m.CurrentRow(), 1);

    d.Append();
    {
        const platform::TDisableControlsGuard quiet(d);
        EXPECT_FALSE(m.Refresh());
        EXPECT_EQ(m.rowCount(), 2) << "stopped while the controls are disabled";
    }
    EXPECT_TRUE(m.Refresh());
    EXPECT_EQ(m.rowCount(), 3);
    d.Close();
    m.Refresh();
    EXPECT_EQ(m.rowCount(), 0) << "a closed dataset shows nothing";
    EXPECT_EQ(m.CurrentRow(), -1);
}

} // namespace
} // namespace tarvo::test

namespace tarvo {
namespace {

TEST(DataSetModel, DisplayWidthsSetTheViewsColumns) {
    platform::TDataSet d;
    d.FieldDefs = {{"A", platform::TFieldType::ftString, 10}, {"B", platform::TFieldType::ftInteger, 0}};
    d.FieldDefs[1].DisplayWidth = 20;
    d.CreateDataSet();
    TDataSetModel m;
    m.SetDataSet(&d);
    m.Refresh();
    QTableView v;
    v.setModel(&m);
    const int before = v.columnWidth(0);
    ApplyDisplayWidths(v, m);
    EXPECT_EQ(v.columnWidth(1), 20 * v.fontMetrics().averageCharWidth() + 8);
    EXPECT_EQ(v.columnWidth(0), before) << "no display width: the view's own";
}

} // namespace
} // namespace tarvo
