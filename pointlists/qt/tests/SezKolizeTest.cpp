/*
 * Saves points into a list through PutBod1 while the real collision dialog is open, and checks the
 * return code, the stored record and the protocol lines. Uloz queues the test's answer before the
 * save starts, because the save comes back only after the dialog has closed. Ulozeny then reads
 * the list again, so the checks see what was stored and not what was passed in. The last test
 * needs no dialog: it calls KolizeZaznam directly and compares the record built for seven results.
 */
#include "pointlists/qt/SezKolize.h"

#include "display/DGData_S.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SezKolize.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace tarvo::test {
namespace {

constexpr uint32_t CislaDialog = 1 | 16384 | 32768;  // numbers checked, the dialog, the protocol
constexpr uint32_t PolohyDialog = 2 | 16384 | 32768; // positions checked, the dialog, the protocol

// A 12-digit list with positions in centimetres whose protocol lines are collected; the real dialog
// decides its collisions, answered by what the test does to it once it is open.
class SezKolize : public SezFixture {
protected:
    SezKolize() {
        std::string lok = "Praha";
        uint8_t orez = 1;
        L = CreateSezObj(Path("k.XYZ2"), fmCreate, lok, orez, 7, 0, {});
        L->ExtTiskProt = [this](bool, const std::string& s) { Prot.push_back(s); };
        SezObjHooks().Kolize = SezKolizeDialog;
    }
    // Members are destroyed in reverse order, so Gds goes before L. Detaching it here keeps the
    // list from holding a pointer to a source that no longer exists.
    ~SezKolize() override { L->SetSezGds(nullptr); }

    TDSezRec_2 B(uint16_t p, double x, double y, double z = 0) const {
        TDSezRec_2 b = Bod(6930, 12, p, x, y);
        // The number is converted by the list's own ToCislo, and Ulozeny builds its search key
        // through here too, so saving and searching use the same form.
        b.CbN = L->ToCislo(MakeCisloBoduM2(-1, 6930, 12, p, 0));
        b.Z = z;
        return b;
    }
    std::optional<TDSezRec_2> Ulozeny(uint16_t p) const {
        // A successful search leaves the list on the record found, which is then copied out. The
        // zero coordinates only fill the arguments; the search takes just CbN. A missing number
        // gives nullopt.
        if (!L->GetBodPresne(B(p, 0, 0).CbN))
            return std::nullopt;
        return L->XYZData()->ActBod->FBod();
    }
    // Saves b under the rules while Answer acts on the open dialog.
    int32_t Uloz(TDSezRec_2 b, uint32_t rules, const std::function<void(TFSezKolize&)>& Answer) {
        // Opened is cleared for each save, so it tells whether this one brought up a dialog. The
        // timer has to be set before PutBod1, which blocks while the modal dialog runs; the
        // dialog's own event loop fires it. Answer must close the dialog, or PutBod1 does not
        // return.
        Opened = 0;
        QTimer::singleShot(0, [&] {
            if (auto* d = dynamic_cast<TFSezKolize*>(QApplication::activeModalWidget())) {
                ++Opened;
                Answer(*d);
            }
        });
        return L->PutBod1(b, rules, "");
    }
    static std::function<void(TFSezKolize&)> Klik(int32_t vysledek) {
        // The result code is captured by value, so the returned function stays valid after Klik
        // has ended.
        return [vysledek](TFSezKolize& d) {
            ASSERT_NE(d.Tlacitko(vysledek), nullptr) << vysledek;
            d.Tlacitko(vysledek)->click();
        };
    }
    // A position index, so that near points can be searched.
    void SIndexem() {
        L->SetSezGds(&Gds);
        L->InitHledInd(-1);
    }

    std::unique_ptr<TXyzObj0> L;
    TGDSourceS Gds{"Sez"};
    std::vector<std::string> Prot;
    int Opened = 0;
};

TEST_F(SezKolize, AnExistingNumberOffersItsChoicesAndTheAverageIsSaved) {
    TDSezRec_2 b = B(5, 1000, 2000, 10);
    // Rules 0 carry neither check bit, so this save needs no answer from a dialog.
    ASSERT_EQ(L->PutBod1(b, 0, ""), 0);
    // Starts as true so that the check below fails if the answer never ran.
    bool zadany = true;
    const int32_t r = Uloz(B(5, 1000.25, 2000.0, 10.1), CislaDialog, [&](TFSezKolize& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Kolize bodu");
        zadany = d.Tlacitko(kvZadanyBod) != nullptr;
        EXPECT_NE(d.Tlacitko(kvPonechatStary), nullptr);
        EXPECT_NE(d.Tlacitko(kvUlozitNovy), nullptr);
        EXPECT_EQ(d.Tlacitko(kvBlizkyPrecislovat), nullptr) << "no near-point choices for a number";
        d.Tlacitko(kvUlozitPrumer)->click();
    });
    EXPECT_EQ(Opened, 1);
    EXPECT_FALSE(zadany) << "the old point is not a given point";
    EXPECT_EQ(r, 1);
    const auto s = Ulozeny(5);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->XY.X, 1000.13) << "the midpoint 1000.125 rounded to centimetres";
    EXPECT_DOUBLE_EQ(s->Z, 10.05);
    ASSERT_FALSE(Prot.empty());
    EXPECT_TRUE(Prot.back().ends_with("uložen průměr")) << Prot.back();
}

TEST_F(SezKolize, StornoEscapeAndTheCloseBoxSaveNothing) {
    TDSezRec_2 b = B(5, 1000, 2000);
    ASSERT_EQ(L->PutBod1(b, 0, ""), 0);
    const std::function<void(TFSezKolize&)> ways[] = {
        Klik(kvStorno),
        [](TFSezKolize& d) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
        },
        [](TFSezKolize& d) { d.close(); },
    };
    // One stored point serves the three ways: each refusal leaves it at X 1000, so the next save
    // at 1003 meets the same collision.
    for (const auto& way : ways) {
        Prot.clear();
        EXPECT_EQ(Uloz(B(5, 1003, 2000), CislaDialog, way), -9999);
        EXPECT_EQ(Opened, 1);
        EXPECT_DOUBLE_EQ(Ulozeny(5)->XY.X, 1000);
        EXPECT_TRUE(Prot.empty());
    }
}

TEST_F(SezKolize, AGivenPointCanBeKept) {
    TDSezRec_2 g = B(5, 1000, 2000);
    // This attribute is what brings up the kvZadanyBod button; the point of the first test does
    // not set it and gets no such button.
    g.atrN = 6; // determined from the cadastral data
    ASSERT_EQ(L->PutBod1(g, 0, ""), 0);
    EXPECT_EQ(Uloz(B(5, 1001, 2000), CislaDialog, Klik(kvZadanyBod)), 1);
    EXPECT_DOUBLE_EQ(Ulozeny(5)->XY.X, 1000);
    EXPECT_TRUE(Prot.back().ends_with("zadaný bod, výpočet neuložen")) << Prot.back();
}

TEST_F(SezKolize, WhileTheDialogIsOpenNothingElseIsSavedIntoTheList) {
    TDSezRec_2 b = B(5, 1000, 2000);
    ASSERT_EQ(L->PutBod1(b, 0, ""), 0);
    // Starts at 0, the code of a successful save, so -9999 can come only from the nested PutBod1.
    int32_t jiny = 0;
    Uloz(B(5, 1001, 2000), CislaDialog, [&](TFSezKolize& d) {
        TDSezRec_2 x = B(9, 10, 10);
        jiny = L->PutBod1(x, 0, "");
        d.Tlacitko(kvUlozitNovy)->click();
    });
    EXPECT_EQ(jiny, -9999);
    EXPECT_FALSE(Ulozeny(9));
    EXPECT_DOUBLE_EQ(Ulozeny(5)->XY.X, 1001);
}

TEST_F(SezKolize, ANearPointRenumberedToTheNewNumber) {
    SIndexem();
    // The new point lies 0.02 from the stored one, 1000.02 against 1000, and so within the 0.05
    // set here.
    L->TestBliz = 0.05;
    TDSezRec_2 stary = B(5, 1000, 2000, 12.5);
    ASSERT_EQ(L->PutBod1(stary, 0, ""), 0);
    int32_t zadany = 0;
    const int32_t r = Uloz(B(6, 1000.02, 2000), PolohyDialog, [&](TFSezKolize& d) {
        zadany = d.Tlacitko(kvZadanyBod) != nullptr;
        for (int32_t v : {kvBlizkyPonechat, kvBlizkyNaNovy, kvBlizkyNaPrumer, kvBlizkyZrusit, kvBlizkyZrusitPrumer})
            EXPECT_NE(d.Tlacitko(v), nullptr) << v;
        d.Tlacitko(kvBlizkyPrecislovat)->click();
    });
    EXPECT_EQ(zadany, 0);
    // Renumbering returns 0, while saving the average and keeping the given point return 1.
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(Ulozeny(5)) << "the old number is gone";
    const auto n = Ulozeny(6);
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->XY.X, 1000) << "at the old point's place";
    EXPECT_DOUBLE_EQ(n->Z, 12.5);
    EXPECT_NE(std::find(Prot.begin(), Prot.end(), "Starý bod byl přečíslován na nový"), Prot.end());
}

// The records of the near-point results, from the new point N and the existing point S.
TEST(SezKolizeZaznam, EachResultBuildsItsRecord) {
    TDSezRec_2 n, s;
    InitBodrs(n);
    InitBodrs(s);
    n.CbN = KM(6930, 12, 6);
    s.CbN = KM(6930, 12, 5);
    // The values differ between the two records, so each expected field shows which one it came
    // from; (11, 22) is the midpoint of (10, 20) and (12, 24).
    n.XY = {10, 20};
    s.XY = {12, 24};
    n.XYpol = UndefDPoint;
    s.XYpol = {13, 25};
    // The new point has height 0 and no image position. The averaging results therefore keep 7,
    // not 3.5, and take XYpol from the existing point.
    n.Z = 0;
    s.Z = 7;
    struct TCase {
        int32_t R;
        TCisloBoduKM Cb;
        TDPoint XY, XYpol;
        double Z;
    };
    const TCase cases[] = {
        {kvBlizkyPonechat, s.CbN, s.XY, s.XYpol, 7},
        {kvBlizkyNaNovy, s.CbN, n.XY, s.XYpol, 7},
        {kvBlizkyNaPrumer, s.CbN, {11, 22}, s.XYpol, 7},
        {kvBlizkyPrecislovat, n.CbN, s.XY, s.XYpol, 7},
        {kvBlizkyZrusit, n.CbN, n.XY, UndefDPoint, 0},
        {kvBlizkyZrusitPrumer, n.CbN, {11, 22}, s.XYpol, 7},
        {kvUlozitPrumer, n.CbN, {11, 22}, s.XYpol, 7},
    };
    for (const TCase& c : cases) {
        const TDSezRec_2 r = KolizeZaznam(c.R, n, s);
        EXPECT_TRUE(r.CbN == c.Cb) << c.R;
        EXPECT_EQ(r.XY, c.XY) << c.R;
        EXPECT_EQ(r.XYpol, c.XYpol) << c.R;
        EXPECT_DOUBLE_EQ(r.Z, c.Z) << c.R;
    }
}

} // namespace
} // namespace tarvo::test
