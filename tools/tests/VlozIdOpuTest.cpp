/*
 * Drives the window that gives ID numbers to the closed areas of a drawing, from the command that
 * opens it to the labels it leaves in the store. A test first draws a grid of boundary lines, then
 * may write labels, and only then opens the window, because the entries read right after opening
 * already reflect both. From there it works through the window's own actions, table cells and
 * button, and compares the entry list, the table and the stored elements. Entry i of the list
 * stands in table row i + 1.
 */
#include "ToolFixture.h"

#include "platform/Sound.h"
#include "store/DWorkObj_VfpId.h"
#include "tools/VlozIdOpu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::test {
namespace {

// Grid registers the label feature under this number, Labels writes with it and the scan of the
// store filters on it, so the three have to agree.
constexpr uint16_t OpuIdFeature = 3;

// A drawing of cols x rows squares of 10 m bounded by lines of "Hranice" (a boundary of the area topology),
// with perimeter labels of "ID PÚ" in some of them.
class VlozIdOpuTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it is emptied before the object goes; a
        // later beep would otherwise count into a destroyed Beeps.
        platform::SetBeepHandler({});
        ToolTest::TearDown();
    }
    void Grid(int cols, int rows) {
        Start(true, {Feature(1, Fea_Line, "Osa"), Feature(2, Fea_Line, "Hranice", 1, 1),
                     Feature(OpuIdFeature, Fea_Text, "ID PÚ")});
        // Every edge of the grid is a line of its own between two nodes, kinked by a centimetre so that
        // none has limits of no width.
        for (int c = 0; c <= cols; ++c)
            for (int r = 0; r < rows; ++r)
                Boundary({{10.0 * c, 10.0 * r}, {10.0 * c + 0.01, 10.0 * r + 5}, {10.0 * c, 10.0 * r + 10}});
        // With the loop above, a grid of 3 x 1 gets 4 upright and 6 level lines, ten in all.
        // Neighbouring squares share the one line between them.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                Boundary({{10.0 * c, 10.0 * r}, {10.0 * c + 5, 10.0 * r + 0.01}, {10.0 * c + 10, 10.0 * r}});
    }
    void Boundary(const std::vector<TDPoint>& pts) {
        TElemObj el(Q->Repos(), ToTypElem(2, 115));
        // The one-vertex line only gives the element a filled header; its vertex is dropped again
        // so that the real points start at index 0.
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el.AddDPoint(pts[i], i == 0 ? 0 : 1);
        el.SetIdfEl(2);
        el.SetLvlEl(10);
        // The limits depend on the vertices, so they are computed after the last AddDPoint and
        // before the element goes to the store.
        el.ComputeLimits();
        Q->Repos()->AddObj(el);
    }
    // Perimeter labels written as the store writes them, each at the centre of square (col, 0).
    void Labels(const std::vector<std::pair<int, int32_t>>& colIds) {
        TVfpIdList l(Q->Repos(), 4204);
        for (const auto& [col, id] : colIds) {
            TVfpIdRec r;
            r.id = id;
            r.IdTyp = OpuIdFeature;
            // Column 1 gives (15, 5), the middle of the second square in the bottom row.
            r.Def = {10.0 * col + 5, 5};
            l.AddRec(r);
        }
        l.UpdateVfk();
    }
    // Callers read Opu as soon as this returns, so the areas are already built when the command
    // has run.
    TFVlozIdOpu* Open() {
        Run(TCmd::fnLyxIdOpu);
        TFVlozIdOpu* w = Win<TFVlozIdOpu>(TWinClass::TFVlozIdOpu);
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    // IDs in list order: a positive number is a real ID, a negative one is generated and 0 marks
    // an excluded area.
    static std::vector<int32_t> Ids(const TFVlozIdOpu& w) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < w.Opu.Count(); ++i)
            v.push_back(w.Opu.Entry(i)->ID());
        return v;
    }
    // Setting the cell's text stands for a finished edit: the table reports the change and the
    // tool accepts or rejects it before this call returns.
    static void Type(TFVlozIdOpu& w, int row, const char* text) { w.Lst1->item(row, 1)->setText(text); }
    int Beeps = 0;
};

TEST_F(VlozIdOpuTest, UnlabelledAreaBesideIdsIsExcludedUntilIncluded) {
    Grid(3, 1);
    Labels({{0, 1}, {1, 2}});
    TFVlozIdOpu& w = *Open();
    ASSERT_EQ(w.Opu.Areas(), 3);
    // Once some area has an ID, one without a label counts as excluded and shows 0. With no labels
    // at all, the areas get generated negative numbers instead, as the next test shows.
    EXPECT_EQ(Ids(w), (std::vector<int32_t>{1, 2, 0}));
    const TVfpIdPlo_0& excluded = *w.Opu.Entry(2);
    EXPECT_TRUE(excluded.IsIgnor());
    EXPECT_EQ(w.Lst1->item(3, 3)->text().toStdString(), "není součastí PÚ");
    EXPECT_EQ(w.Lst1->item(3, 1)->text().toStdString(), "");
    EXPECT_FALSE(w.Lst1->item(3, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.BtnZapis->isEnabled()) << "nothing changed";

    w.SelectRow(3);
    // Emitting the menu's signal by hand sets the actions for the selected row without opening the
    // menu, so the row has to be selected first.
    w.Popup->aboutToShow();
    EXPECT_FALSE(w.VylucAkt->isEnabled());
    ASSERT_TRUE(w.ZaradAkt->isEnabled());
    w.ZaradAkt->trigger();
    EXPECT_TRUE(w.Opu.Entry(2)->IsGener());
    EXPECT_TRUE(w.Lst1->item(3, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.Lst1->item(3, 1)->background().color(), QColor(0xFF, 0xFF, 0x00));

    Type(w, 3, "2");
    EXPECT_EQ(Beeps, 1) << "2 is taken";
    EXPECT_EQ(w.Lst1->item(3, 1)->text().toStdString(), "-1") << "the old value back";
    // Unlike 2, which belongs to the second entry, 7 is free, so it replaces the generated -1 and
    // gives the window something to write.
    Type(w, 3, "7");
    EXPECT_EQ(Ids(w), (std::vector<int32_t>{1, 2, 7}));
    EXPECT_TRUE(w.BtnZapis->isEnabled());
}

TEST_F(VlozIdOpuTest, AreasWithoutIdsAreNumberedInListOrderAndWritten) {
    Grid(3, 1);
    TFVlozIdOpu& w = *Open();
    EXPECT_EQ(Ids(w), (std::vector<int32_t>{-1, -2, -3}));
    EXPECT_FALSE(w.BtnZapis->isEnabled());
    w.Ocisluj->trigger();
    const std::vector<int32_t> numbered = Ids(w);
    EXPECT_EQ(numbered, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(w.BtnZapis->isEnabled());

    // A click inside an area selects its row.
    const int32_t third = w.Opu.EntryAt({25, 5});
    ASSERT_GE(third, 0);
    // The message carries only a pointer to this local record. That works because Send delivers
    // before it returns, which is also why the row can be checked on the next line.
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = {platform::ssLeft};
    e.evP = e.evP_id = {25, 5};
    platform::MessageBus().Send(w.Receiver(), GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(w.Lst1->currentRow(), third + 1);

    w.BtnZapis->click();
    Drain();
    EXPECT_FALSE(w.isVisible());
    std::vector<std::pair<int32_t, TDPoint>> stored;
    ForStored(ElemTypes({17}), [&](const TElemObj& el) {
        TVfpIdRec r;
        // The feature is named before the call, as in Labels; the call then gives the ID in r.id,
        // and its result tells whether the element yielded one.
        r.IdTyp = OpuIdFeature;
        if (el.IdfEl() == OpuIdFeature && el.GetOpuIdRec(r))
            stored.emplace_back(r.id, el.XYD());
    });
    ASSERT_EQ(stored.size(), 3u);
    std::vector<int32_t> ids;
    for (const auto& [id, at] : stored) {
        ids.push_back(id);
        EXPECT_TRUE(at.X > 0 && at.X < 30 && at.Y > 0 && at.Y < 10) << id;
    }
    // Only the set of written IDs matters here, not the order in which the store returns the
    // elements.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(VlozIdOpuTest, NumberingSkipsUsedIds) {
    Grid(3, 2);
    Labels({{0, 1}, {1, 2}, {2, 4}});
    TFVlozIdOpu& w = *Open();
    ASSERT_EQ(w.Opu.Areas(), 6);
    ASSERT_EQ(w.Opu.Count(), 6);
    // Entries 3 to 5 are the unlabelled squares, excluded because other areas have IDs; each is
    // included before the numbering.
    for (int32_t i = 3; i < 6; ++i) {
        w.SelectRow(i + 1);
        w.ZaradAkt->trigger();
    }
    w.Ocisluj->trigger();
    // 1, 2 and 4 are taken, so the three included areas get the free numbers in rising order: 3
    // fills the gap, then come 5 and 6.
    EXPECT_EQ(Ids(w), (std::vector<int32_t>{1, 2, 4, 3, 5, 6}));
}

TEST_F(VlozIdOpuTest, GrabShowsTheThreeEntryKinds) {
    Grid(3, 1);
    Labels({{0, 1}});
    TFVlozIdOpu& w = *Open();
    ASSERT_EQ(Ids(w), (std::vector<int32_t>{1, 0, 0}));
    w.SelectRow(3);
    w.ZaradAkt->trigger();
    // The current cell moves away from the sampled rows, so that the selection colour does not
    // cover the background being checked.
    w.Lst1->setCurrentCell(0, 0);
    const QImage shot = w.grab().toImage();
    const auto colour = [&](int row, int col) {
        const QRect r = w.Lst1->visualItemRect(w.Lst1->item(row, col));
        const QPoint at = w.Lst1->viewport()->mapTo(&w, r.topLeft() + QPoint(2, 2));
        return QColor(shot.pixel(at));
    };
    EXPECT_EQ(colour(2, 3), QColor(0xC0, 0xC0, 0xC0)) << "excluded";
    EXPECT_EQ(colour(3, 1), QColor(0xFF, 0xFF, 0x00)) << "generated";
    EXPECT_NE(colour(1, 1), QColor(0xFF, 0xFF, 0x00)) << "a real ID";
    ExpectShown(w, {"Zapsat změny do výkresu"});
    EXPECT_EQ(w.windowTitle().toStdString(), "Vlož ID obvodu PÚ");
    const QStringList heads = {w.Lst1->horizontalHeaderItem(1)->text(), w.Lst1->horizontalHeaderItem(2)->text(),
                               w.Lst1->horizontalHeaderItem(3)->text()};
    EXPECT_EQ(heads, (QStringList{"ID", "Řešené", "Poznámka"}));
    EXPECT_EQ(w.VylucAkt->toolTip().toStdString(), "Plocha není součástí PÚ");
}

} // namespace
} // namespace tarvo::test
