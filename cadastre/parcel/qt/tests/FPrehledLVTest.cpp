// The ownership-sheet overview headless, over the work database of the outside sample Export_vse and an
// object drawing built in the test with areas and centroids for some parcels of one sheet.
#include "cadastre/parcel/qt/FPrehledLV.h"

#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/MFill9.h"
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "display/DGBroker_Blizke.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/IniFile.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QListWidget>
#include <QTableWidget>

#include <cmath>

namespace tarvo::test {
namespace {

// The queries below spell out the same number, so both have to change together.
constexpr int32_t Ku = 693936;

// The order of the fields matters, as rows are brace-initialised from the query in SetUp: stem
// number, subdivision, kind of numbering and registered area. A subdivision of 0 means that there
// is none.
struct TParcel {
    int32_t pc = 0, pod = 0, sk = 0, vymera = 0;
};

// Each test draws its areas first, then calls Bind and then Choose. Bind builds the centroid index
// and attaches the window to the drawing, and Choose loads a sheet through the combos. Messages to
// the main window, message texts and beeps are recorded, so a test can see what the window would
// have shown or reported.
class PrehledLVTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        // Takes the lowest sheet number with at least three current parcels, so the choice is the
        // same on each run and the tests can use Parcels[0] to Parcels[2]. The result is indexed
        // directly, so the sample must contain such a sheet.
        Sheet = Query(
            "SELECT T.CISLO_TEL FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID AND P.STAV_DAT = T.STAV_DAT "
            "WHERE P.STAV_DAT < 1 AND P.KATUZE_KOD = 693936 AND P.ZDPAZE_KOD IS NULL AND "
            "P.DRUPOZ_KOD <> 13 GROUP BY T.CISLO_TEL HAVING COUNT(*) >= 3 ORDER BY T.CISLO_TEL LIMIT 1")[0]
                                                                                                        [0];
        // Reads the parcels of that sheet without the two extra conditions above, so there can be
        // more of them than were counted, but not fewer than three. A null subdivision becomes 0.
        // The order is by kind of numbering, then number, then subdivision.
        for (const auto& r :
             Query("SELECT P.KMENOVE_CISLO_PAR, COALESCE(P.PODDELENI_CISLA_PAR, 0), "
                   "P.DRUH_CISLOVANI_PAR, P.VYMERA_PARCELY FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID "
                   "AND P.STAV_DAT = T.STAV_DAT WHERE P.STAV_DAT < 1 AND P.KATUZE_KOD = 693936 AND "
                   "T.CISLO_TEL = " +
                   std::to_string(Sheet) + " ORDER BY 3, 1, 2"))
            Parcels.push_back({int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3])});
        OpenNew("P.QYD", {Feature(1, 2, "Hranice")});
        G->JeQYO = true;
        platform::TMessageBus& bus = platform::MessageBus();
        // The test registers itself as the main window, so requests to show a place end up in Main
        // in the order they were sent.
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) { Main.push_back(m); }));
    }
    void TearDown() override {
        // The window was given a pointer to the drawing, so it has to go before the base class
        // takes the drawing down.
        W.reset();
        WorkGdsDrawingTest::TearDown();
    }
    // Opens its own read-only connection for each call and reads all columns as integers, so it
    // suits numbers and counts but not text.
    static std::vector<std::vector<int64_t>> Query(const std::string& sql) {
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        std::vector<std::vector<int64_t>> rows;
        for (platform::TDbStatement s = db.Prepare(sql); s.Step();) {
            rows.emplace_back();
            for (int c = 0; c < s.ColumnCount(); ++c)
                rows.back().push_back(s.ColumnInt64(c));
        }
        return rows;
    }
    TParCisVFKA Number(const TParcel& p) const {
        // The subdivision comes before the stem number here, the reverse of their order in
        // TParcel.
        return MakeParCisVfkA(0, Ku, 0, 0, 0, p.pod, p.pc, uint8_t(p.sk));
    }
    // An area of the parcel, the square of side a at (x, y), with its centroid in the middle.
    int32_t AreaWithCentroid(const TParcel& p, double x, double y, double a) {
        TElemObj line(&R(), Full(115));
        line.LoadFromPel(Line115({{0, 0, 0, 0}}));
        // The element is created from a template that needs a vertex. Setting the count to zero
        // drops it, so that only the square's own points remain.
        line.SetnVertex(0);
        // The first corner is repeated as the fifth point, which closes the ring. A side of 10
        // gives an area of 100.
        for (const TDPoint& q : {TDPoint{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}})
            line.AddDPoint(q, 1);
        line.ComputeLimits();
        TElemObj area(&R(), Full(114));
        area.SetLvlEl(40);
        area.AreaAddPl(line);
        // Area and centroid carry the same parcel number in two forms, the area's being converted
        // from the centroid's. That is how both lead back to one parcel.
        area.SetNParCis(VfkAToNParCis(Number(p)));
        area.ComputeLimits();
        R().AddObj(area);
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD({x + a / 2, y + a / 2});
        c->SetNParCisVfk(Number(p));
        c->ComputeLimits();
        // The value returned is the one for the centroid, not the area. The click test uses it as
        // the element that was hit.
        return R().AddObj(*c);
    }
    // The drawing linked to the sample's database with a link of the type, the overview bound to it.
    TFPrehledLV& Bind(uint16_t type = 3) {
        auto link = std::make_shared<TAdoEnLink>(G.get(), 2, type);
        link->SetDbPath(ExportVseDb());
        G->SetDbLink(link);
        // The index is built from what is already in the drawing, so the areas have to be added
        // before Bind is called.
        R().CreateCentrIdx();
        W = std::make_unique<TFPrehledLV>();
        // The callbacks are replaced before SetOwn, because attaching the drawing can already
        // produce a message, as with a link of type 2.
        W->Message = [this](const std::string& t) { Messages.push_back(t); };
        W->Beep = [this] { ++Beeps; };
        W->SetOwn(G.get());
        return *W;
    }
    // Moves the window to the territory and sheet through its combos.
    void Choose(int32_t sheet) {
        // The entry holds more than the number, so its beginning is matched, while a sheet number
        // is matched whole. Setting an index from code doesn't emit activated, which Qt keeps for
        // the user's own choice, so it is emitted by hand.
        W->ComboKU->setCurrentIndex(W->ComboKU->findText(QString::number(Ku), Qt::MatchStartsWith));
        W->ComboKU->activated(W->ComboKU->currentIndex());
        W->ComboLV->setCurrentIndex(W->ComboLV->findText(QString::number(sheet)));
        W->ComboLV->activated(W->ComboLV->currentIndex());
    }
    // The position in the model's list is also the row in the grid. The result is -1 when no sheet
    // is loaded or the parcel isn't on it.
    int32_t RowOf(const TParcel& p) const {
        const prehledlv::TLvParcObj* lv = W->Model().LvPa();
        for (size_t i = 0; lv && i < lv->PO.size(); ++i)
            if (lv->PO[i]->r.ccV.PC == p.pc && lv->PO[i]->r.ccV.POD == p.pod && lv->PO[i]->r.ccV.SK12 == p.sk)
                return int32_t(i);
        return -1;
    }
    // A sheet of the territory other than the test's.
    int32_t OtherSheet() const {
        // The sheet must have at least one current parcel, so that choosing it really loads
        // something.
        return int32_t(
            Query("SELECT MIN(T.CISLO_TEL) FROM TEL T WHERE T.KATUZE_KOD = 693936 AND T.STAV_DAT < 1 "
                  "AND T.CISLO_TEL <> " +
                  std::to_string(Sheet) + " AND T.ID IN (SELECT TEL_ID FROM PAR WHERE STAV_DAT < 1)")[0][0]);
    }
    // Counts from the start of the test, as Main isn't cleared in between. The tests expect mode 0
    // for a single parcel and mode 2 for the whole sheet.
    int32_t Shown(int64_t mode) const {
        return int32_t(std::count_if(Main.begin(), Main.end(), [&](const platform::TMessage& m) {
            return m.Msg == GDM_SHOWPLACE && m.WParam == mode;
        }));
    }
    // Red pixels of the grid row as painted.
    int32_t RedPixels(int32_t row) {
        W->show();
        QApplication::processEvents();
        const QImage img = W->Lst1->viewport()->grab().toImage();
        // The rectangle is relative to the viewport, the same origin as the grabbed picture. Only
        // columns 1 and 2 are measured, and the row has to be in view.
        QRect rect = W->Lst1->visualRect(W->Lst1->model()->index(row, 1));
        rect = rect.united(W->Lst1->visualRect(W->Lst1->model()->index(row, 2)));
        int32_t n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Text edges are blended with the background, so a pixel counts as red within
                // these limits and not only at the pure colour.
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    }

    int64_t Sheet = 0;
    std::vector<TParcel> Parcels;
    std::vector<platform::TMessage> Main;
    std::vector<std::string> Messages;
    int32_t Beeps = 0;
    std::unique_ptr<TFPrehledLV> W;
};

TEST_F(PrehledLVTest, TheSheetCountsAParcelOfTwoAreasOnceAndBothAreasInTheDrawing) {
    ASSERT_GE(Parcels.size(), 3u);
    // Parcel 0 gets 100 + 25 = 125 and parcel 1 gets 400, together the 525.0 expected below.
    // Parcel 2 stays undrawn on purpose.
    AreaWithCentroid(Parcels[0], 0, 0, 10);
    AreaWithCentroid(Parcels[0], 100, 0, 5);
    AreaWithCentroid(Parcels[1], 200, 0, 20);
    TFPrehledLV& w = Bind();
    EXPECT_TRUE(Messages.empty());
    Choose(int32_t(Sheet));
    int64_t db = 0;
    for (const TParcel& p : Parcels)
        db += p.vymera;
    ASSERT_GE(w.ListBoxLv->count(), 1);
    EXPECT_EQ(w.ListBoxLv->item(0)->text().toStdString(),
              std::to_string(Parcels.size()) + " parcel (2 ve výkrese), Db=" + std::to_string(db) +
                  " m2  Gr=525.0 m2");
    EXPECT_EQ(
        w.ListBoxLv->count(),
        1 + Query(
                "SELECT COUNT(*) FROM (SELECT DISTINCT V.TEL_ID, V.OPSUB_ID, V.TYPRAV_KOD, V.PODIL_CITATEL, "
                "V.PODIL_JMENOVATEL FROM VLA V JOIN TEL T ON V.TEL_ID = T.ID AND T.STAV_DAT < 1 WHERE "
                "V.STAV_DAT IN (-1, 0) AND T.KATUZE_KOD = 693936 AND T.CISLO_TEL = " +
                std::to_string(Sheet) + ")")[0][0]);
    EXPECT_EQ(w.Lst1->rowCount(), int(Parcels.size()));
    EXPECT_EQ(w.Lst1->item(RowOf(Parcels[0]), 3)->text().toStdString(), "125.0");
    EXPECT_EQ(w.Lst1->item(RowOf(Parcels[2]), 3)->text().toStdString(), "");
    EXPECT_EQ(w.GrElements(RowOf(Parcels[0])).size(), 2u) << "both areas are filled";

    // A parcel without elements is red; one in the drawing is not.
    EXPECT_GT(RedPixels(RowOf(Parcels[2])), 0);
    EXPECT_EQ(RedPixels(RowOf(Parcels[1])), 0);

    // Showing a parcel, and all of the sheet around its extent.
    w.ShowRow(RowOf(Parcels[2]));
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Shown(0), 0);
    w.ShowRow(RowOf(Parcels[1]));
    EXPECT_EQ(Shown(0), 1);
    w.Button2->click();
    ASSERT_EQ(Shown(2), 1);
    // The pointer form of any_cast gives null on another type instead of throwing, so a wrong
    // payload fails the assertion. The request must be the last message received.
    const auto* place = std::any_cast<TShowPlace>(&Main.back().LParam);
    ASSERT_NE(place, nullptr);
    // The drawn areas reach from 0 to 220 in x and from 0 to 20 in y. That puts the middle at 110,
    // 10 and the diagonal at about 220.9, of which 0.4 is a radius of about 88.4.
    EXPECT_NEAR(place->Radius, 0.4 * std::hypot(220.0, 20.0), 1e-9);
    EXPECT_EQ(place->Osel.Data.P[0], (TDPoint{110, 10}));

    // "Vyber" selects the three linked centroids.
    w.Button1->click();
    // Three centroids for two parcels, as parcel 0 has one in each of its areas.
    EXPECT_EQ(G->CountSelection(), 3);
    EXPECT_EQ(w.LabSel->text().toStdString(), "(3)");
}

TEST_F(PrehledLVTest, AllOnASheetWithoutDrawnParcelsDoesNothing) {
    // The drawing isn't empty: its one area belongs to the test's sheet, so the other sheet must
    // be told apart by parcel and not by an empty drawing.
    AreaWithCentroid(Parcels[0], 0, 0, 10);
    TFPrehledLV& w = Bind();
    const int32_t other = OtherSheet();
    Choose(other);
    ASSERT_EQ(w.Model().LvPa()->LV, other);
    EXPECT_NE(w.ListBoxLv->item(0)->text().toStdString().find("(0 ve výkrese)"), std::string::npos);
    EXPECT_EQ(w.ListBoxLv->item(0)->text().toStdString().find("Gr="), std::string::npos);
    w.Button2->click();
    EXPECT_EQ(Shown(2), 0);
}

// The fill button over the drawing's colours: a stored index it does not know is solid, a picked pattern
// and colour are what the drawing fills with and what is stored.
TEST_F(PrehledLVTest, TheFillButtonGivesTheSheetsFill) {
    // The path is shared by the whole program, so it is set before the window reads its settings
    // and emptied again at the end of the test.
    FilesCtx().CachedIniName = Path("tarvo.ini");
    {
        platform::TMemIniFile f(FilesCtx().CachedIniName);
        f.WriteInteger("PrehledLV\\", "FillIndex", 8);
        f.WriteInteger("PrehledLV\\", "FillColor", 9);
        f.UpdateFile();
    }
    TFPrehledLV& w = Bind();
    EXPECT_EQ(w.FillBtn->ColPtr(), &R().MapColor());
    EXPECT_EQ(w.FillBtnSel().Fill, platform::bsSolid);
    // Only the unknown pattern is replaced, while the stored colour is kept.
    EXPECT_EQ(w.FillBtnSel().Color, 9);
    {
        // Click blocks while the modal dialog is open, so the answer has to be in place
        // beforehand. Seen proves that the dialog came up at all.
        TModalAnswer<TFfill9> answer([](TFfill9& f) {
            f.ColFill->SetColorIndex(12);
            f.FilGrid->SetSelection(6);
            f.BitBtn1->click();
        });
        w.FillBtn->Click();
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_EQ(w.FillBtnSel().Fill, 6);
    EXPECT_EQ(w.FillBtnSel().Color, 12);
    w.show();
    // The settings are read back after the window is hidden. It is shown first because a widget
    // that was never shown gets no hide event.
    w.hide();
    const platform::TMemIniFile f(FilesCtx().CachedIniName);
    EXPECT_EQ(f.ReadInteger("PrehledLV\\", "FillIndex", 0), 6);
    EXPECT_EQ(f.ReadInteger("PrehledLV\\", "FillColor", 0), 12);
    FilesCtx().CachedIniName.clear();
}

TEST_F(PrehledLVTest, ALinkOfTheDgnTypeIsNoCadastralDatabase) {
    TFPrehledLV& w = Bind(2);
    // The message arises during Bind. Without a usable database the territories stay empty and the
    // grid shows a placeholder.
    EXPECT_EQ(Messages, std::vector<std::string>{"Není připojena KN databáze !"});
    EXPECT_EQ(w.ComboKU->count(), 0);
    EXPECT_EQ(w.Lst1->item(0, 1)->text().toStdString(), "???");
}

TEST_F(PrehledLVTest, AClickOnAParcelNumberFollowsItButNotInAnotherDrawing) {
    AreaWithCentroid(Parcels[0], 0, 0, 10);
    const int32_t centroid = AreaWithCentroid(Parcels[1], 200, 0, 20);
    TFPrehledLV& w = Bind();
    // Starts on a different sheet, so that following the click has to change the visible choice.
    Choose(OtherSheet());
    const int32_t start = w.ComboLV->currentIndex();
    // Imitates a click in a view: the shared list of nearest objects gets one hit, the centroid in
    // the given drawing, and then a left button press is sent to all forms. The list is cleared
    // each time so that the hit of the previous click doesn't remain.
    auto click = [&](uint32_t source) {
        TBlizkeGds& near = *Disp().BlizkeGlob;
        near.Clear();
        TBlizObj bl;
        bl.o.Source = source;
        bl.o.Data.IDO4 = centroid;
        near.AddBlizObj(bl, THledRec{});
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    };
    // The element number is the right one and only the drawing's handle differs, so the window
    // must compare the source as well.
    click(G->GdsHandle() + 1000);
    EXPECT_EQ(w.ComboLV->currentIndex(), start) << "another drawing";
    click(G->GdsHandle());
    EXPECT_EQ(w.ComboKU->currentText().left(6).toStdString(), std::to_string(Ku));
    EXPECT_EQ(w.ComboLV->currentText().toStdString(), std::to_string(Sheet));
    EXPECT_EQ(w.Lst1->currentRow(), RowOf(Parcels[1]));
    w.CbxNajedBox->setChecked(false);
    // Sheet and row are set by hand, and the click on parcel 1 must then leave this selection
    // alone.
    Choose(int32_t(Sheet));
    w.Lst1->selectRow(0);
    click(G->GdsHandle());
    EXPECT_EQ(w.Lst1->currentRow(), 0) << "not followed while unchecked";
}

} // namespace
} // namespace tarvo::test
