/*
 * Runs the group dialog against small lists: which groups it accepts, how picking or confirming
 * one changes the list, and which messages follow. Seznam creates a list of the wanted number
 * form; where a test needs a current group, it sets that first, then binds the dialog with SetDxyz
 * and shows it. Messages queue on the bus, so Pocet pumps it before counting what the fixture's
 * receiver collected.
 */
#include "pointlists/qt/SkcEdit.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SkcEdit.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tarvo::test {
namespace {

// Lists of both number forms written by their own kinds; a receiver keeps the messages all forms get.
class SkcEdit : public SezFixture {
protected:
    SkcEdit() {
        Forms = platform::MessageBus().Register([this](platform::TMessage& m) { Got.push_back(m.Msg); });
    }
    std::unique_ptr<TXyzObj0> Seznam(const std::string& jm, const std::vector<TCisloBoduKM>& cisla) {
        std::string lok = "Lhota";
        uint8_t orez = 0;
        // The extension chooses the number form: kind 8 for .XY15, kind 7 for anything else.
        const bool m = jm.ends_with(".XY15");
        auto l = CreateSezObj(Path(jm), fmCreate, lok, orez, m ? 8 : 7, 0, {});
        for (const TCisloBoduKM& c : cisla) {
            // The points share one position; only their numbers differ.
            TDSezRec_2 b = Bod(0, 0, 0, 1000, 2000);
            b.CbN = c;
            // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return l;
    }
    int Pocet(uint32_t msg) {
        platform::MessageBus().processPendingMessages();
        return static_cast<int>(std::count(Got.begin(), Got.end(), msg));
    }

    platform::TReceiverId Forms = 0;
    std::vector<uint32_t> Got;
};

TEST_F(SkcEdit, ShowsTheListsGroupWithItsLocalityAndFieldLength) {
    auto l = Seznam("a.XYZ2", {KM(6930, 12, 1)});
    l->SetCb4Skup(MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    TFSkcEdit f;
    f.SetDxyz(l.get());
    f.show();
    EXPECT_EQ(f.windowTitle(), "Skupina [LHOTA]");
    EXPECT_EQ(f.EdSkc->maxLength(), 8);
    EXPECT_EQ(f.EdSkc->text(), "69300012");
    EXPECT_TRUE(f.BtnOK->isEnabled());
    EXPECT_EQ(f.height(), 24) << "the group list starts hidden";

    auto m = Seznam("a.XY15", {});
    TFSkcEdit g;
    g.SetDxyz(m.get());
    g.show();
    EXPECT_EQ(g.EdSkc->maxLength(), 11);
}

TEST_F(SkcEdit, ValidityByNumberForm) {
    auto k = Seznam("k.XYZ2", {});
    auto m = Seznam("m.XY15", {});
    struct Case {
        TXyzObj0* l;
        const char* text;
        bool jiny; // the store allows territory parts of another district
        bool ok;
    };
    // In the eight-digit form 0120|0001 passes, 0121|0001 needs the other-district flag, sketch
    // 0000 is refused, and territory 9 passes where 8 fails. In the eleven-digit form 600001|89999
    // passes, but territories 600000 and 699999 and sketch 90000 fail.
    const Case cases[] = {
        {k.get(), "01200001", false, true},  {k.get(), "01210001", false, false},
        {k.get(), "01210001", true, true},   {k.get(), "00090000", false, false},
        {k.get(), "00090003", false, true},  {k.get(), "00080003", false, false},
        {m.get(), "60000000001", false, false}, {m.get(), "60000189999", false, true},
        {m.get(), "60000190000", false, false}, {m.get(), "69999900001", false, false},
        {m.get(), "00000900012", false, true},
    };
    for (const Case& c : cases) {
        c.l->XYZData()->CB_JinyOkres = c.jiny;
        TFSkcEdit f;
        f.SetDxyz(c.l);
        f.show();
        f.EdSkc->setText(c.text);
        EXPECT_EQ(f.BtnOK->isEnabled(), c.ok) << c.text << " " << c.jiny;
        EXPECT_EQ(f.EdSkc->palette().color(QPalette::Base), c.ok ? QColor(Qt::white) : QColor(Qt::yellow)) << c.text;
        c.l->XYZData()->CB_JinyOkres = false;
    }
}

TEST_F(SkcEdit, APickedGroupDoubleClickedClosesWithOkAndNumbersAfterItsPoints) {
    auto l = Seznam("p.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2), KM(6930, 12, 3), KM(6930, 40, 1)});
    l->SetCb4Skup(MakeCisloBoduM2(-1, 6930, 40, 0, 0));
    TFSkcEdit f;
    f.SetDxyz(l.get());
    f.show();
    f.JvBitBtn1->click();
    // Four points but two groups, 12 and 40.
    ASSERT_EQ(f.ListBox1->count(), 2);
    EXPECT_EQ(f.height(), 2 * 14 + 24 + 4);
    EXPECT_TRUE(f.ListBox1->font().fixedPitch());
    QListWidgetItem* row = f.ListBox1->item(0);
    EXPECT_EQ(row->text().trimmed(), "69300012");
    const QPoint at = f.ListBox1->visualItemRect(row).center();
    // A real double click begins with a single click, which selects the row.
    QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.ListBox1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.Zmena());
    EXPECT_EQ(l->TiskCbSkup(), "69300012");
    EXPECT_EQ(l->NovCbD, MakeCisloBoduM2(-1, 6930, 12, 4, 0)) << "points 1 to 3 exist";
    // The button toggles the group list, so a second click folds the form back.
    f.JvBitBtn1->click();
    EXPECT_EQ(f.height(), 24);
}

TEST_F(SkcEdit, ConfirmingTheCurrentGroupOnlyTellsTheForms) {
    auto l = Seznam("c.XYZ2", {KM(6930, 12, 1)});
    l->SetCb4Skup(MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    // Point 2 would be the next free number; a 7 that survives shows that confirming recomputes
    // nothing.
    l->NovCbD = MakeCisloBoduM2(-1, 6930, 12, 7, 0);
    // Drains whatever the setup queued, so that after the clear the count covers the dialog alone.
    Pocet(GDM_SEZSKUPINA);
    Got.clear();
    QWidget control;
    control.show();
    // EditSkcSez blocks in a modal loop, so the click is queued beforehand and runs inside it.
    QTimer::singleShot(0, [] {
        auto* f = dynamic_cast<TFSkcEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->BtnOK->click();
    });
    EXPECT_TRUE(EditSkcSez(l.get(), &control));
    EXPECT_EQ(Pocet(GDM_SEZSKUPINA), 1);
    EXPECT_EQ(l->NovCbD, MakeCisloBoduM2(-1, 6930, 12, 7, 0));
}

TEST_F(SkcEdit, FifteenDigitGroupsTakeTheirTerritoryAndNextNumber) {
    auto l = Seznam("z.XY15", {KM15(693936, 84, 1), KM15(693936, 84, 2), KM15(693936, 84, 3)});
    // True means the group changed. Points 1 to 3 exist, so the next number is 4.
    EXPECT_TRUE(SkcNastav(*l, 693936, 84));
    EXPECT_EQ(l->TiskCbSkup(), "69393600084");
    EXPECT_EQ(l->TiskCisBod(l->NovCb()), "693936000840004");
    EXPECT_FALSE(SkcNastav(*l, 693936, 84)) << "the group it has";
}

} // namespace
} // namespace tarvo::test
