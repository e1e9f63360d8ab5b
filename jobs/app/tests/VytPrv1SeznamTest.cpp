#include "tools/tests/ToolFixture.h"

#include "jobs/app/VytPrv1.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h"         // GDM_ACTXYZ
#include "display/DgData.h"              // GDM_GDSCLOSED

#include <QPushButton>

#include <filesystem>

namespace tarvo::test {
namespace {

// The window over a work drawing whose list holds points 1 to 5 of its group 6930-12.
class VytPrv1SeznamTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start(true);
        List = Q->Repos()->XSezObj.get();
        ASSERT_NE(List, nullptr);
        List->SetCb4Skup(Cb(1).c12());
        for (uint16_t bo = 1; bo <= 5; ++bo) {
            TDSezRec_2 b = Bod(6930, 12, bo, 10 + bo, 20);
            b.CbN = Cb(bo);
            ASSERT_GE(List->PutBod(b), 0);
        }
        Okno = std::make_unique<TFVytPrv1>();
    }
    void TearDown() override {
        Okno.reset();
        ToolTest::TearDown();
    }
    TCisloBoduKM Cb(uint16_t bo) const { return List->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0)); }
    void Napis(const TCisloBoduKM& cb) {
        Okno->oeCisBod->setText(QString::fromStdString(List->TiskCisBod(cb)));
        Okno->KontrolaCislaBodu();
    }
    TXyzObj0* List = nullptr;
    std::unique_ptr<TFVytPrv1> Okno;
};

TEST_F(VytPrv1SeznamTest, TypedNumbersOfTheBoundList) {
    Okno->Show();
    Drain();
    platform::MessageBus().Send(Okno->Receiver(), GDM_ACTXYZ, 0, List);
    const std::string name = std::filesystem::path(List->FileName()).stem().string();
    EXPECT_EQ(Okno->windowTitle().toStdString(),
              "Vytyčovací prvky - " + name + " [" + List->FLokalita + "]  " + std::to_string(List->Count()) + " bodů");
    EXPECT_TRUE(Okno->oeCisBod->isEnabled());
    EXPECT_EQ(Okno->SkupPan->text().toStdString(), "Skupina=" + List->TiskCbSkup());

    Okno->BtnPrimka->click();
    Napis(Cb(3));
    EXPECT_FALSE(Okno->BtnUlBod->isEnabled()) << "no base line expected yet";
    Dialogs.Inputs.push_back("");
    Okno->BtnPrimka->click();
    Napis(Cb(3));
    ASSERT_TRUE(Okno->BtnUlBod->isEnabled());
    Okno->BtnUlBod->click();
    TRadkyVytyc& r = Okno->Radky();
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r[2]->Typ, rv_Bod1);
    EXPECT_EQ(r[2]->FXY, List->GetObjVert(Cb(3)).XY);
    EXPECT_EQ(Okno->oeCisBod->text().toStdString(), List->TiskCisBod(Cb(4))) << "the next number";
    EXPECT_TRUE(Okno->BtnUlBod->isEnabled());
    Napis(Cb(9));
    EXPECT_FALSE(Okno->BtnUlBod->isEnabled()) << "no such point";
    Okno->BtnUlBod->click();
    EXPECT_EQ(r.Count(), 3);
}

TEST_F(VytPrv1SeznamTest, PointsDraggedFromTheListWindow) {
    Okno->Show();
    Drain();
    platform::MessageBus().Send(Okno->Receiver(), GDM_ACTXYZ, 0, List);
    Okno->BtnPrimka->click();
    Dialogs.Inputs.push_back("");
    Okno->BtnPrimka->click();
    // One dragged point goes in and the entry moves on.
    MainPom().DragBod().Source = List;
    MainPom().DragBod().Bod.CbN = Cb(4);
    Okno->BodPretazen();
    TRadkyVytyc& r = Okno->Radky();
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r[2]->FXY, List->GetObjVert(Cb(4)).XY);
    EXPECT_EQ(Okno->oeCisBod->text().toStdString(), List->TiskCisBod(Cb(5)));
    // With a selection in the list window its points go in, in list order, and the selection goes.
    const auto zaznam = [&](const TCisloBoduKM& cb) {
        for (int32_t i = 0; i < List->Count(); ++i) {
            List->SetCurRec(i);
            if (List->XYZData()->ActBod->FBod().CbN == cb)
                return i;
        }
        return -1;
    };
    const int32_t i5 = zaznam(Cb(5)), i2 = zaznam(Cb(2));
    List->SetSelectRow(i5, true);
    List->SetSelectRow(i2, true);
    ASSERT_GT(List->SelCount(), 0);
    Okno->BodPretazen();
    ASSERT_EQ(r.Count(), 6); // the second point, the header, a set-out point
    EXPECT_EQ(r[3]->FXY, List->GetObjVert(i2 < i5 ? Cb(2) : Cb(5)).XY);
    EXPECT_EQ(r[5]->FXY, List->GetObjVert(i2 < i5 ? Cb(5) : Cb(2)).XY);
    EXPECT_FALSE(List->GetSelectRow(i5) || List->GetSelectRow(i2));
}

// Adding a row runs the posted messages; one that unbinds the list stops the entry there.
TEST_F(VytPrv1SeznamTest, AListUnboundWhileARowGoesIn) {
    Okno->Show();
    Drain();
    platform::MessageBus().Send(Okno->Receiver(), GDM_ACTXYZ, 0, List);
    Okno->BtnPrimka->click();
    Dialogs.Inputs.push_back("");
    Okno->BtnPrimka->click();
    TRadkyVytyc& r = Okno->Radky();
    const auto zavri = [&] {
        platform::MessageBus().Post(Okno->Receiver(), GDM_GDSCLOSED, 0, static_cast<TGDSource*>(Q));
    };
    // A typed point: it goes in, the next number is not looked for in a list no longer bound.
    Napis(Cb(2));
    ASSERT_TRUE(Okno->BtnUlBod->isEnabled());
    zavri();
    Okno->BtnUlBod->click();
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(Okno->windowTitle().toStdString(), "Vytyčovací prvky - seznam bodů neaktivní");
    EXPECT_EQ(Okno->oeCisBod->text().toStdString(), List->TiskCisBod(Cb(2)));
    // A selection taken from the list window: after the first point nothing more of the old list.
    platform::MessageBus().Send(Okno->Receiver(), GDM_ACTXYZ, 0, List);
    for (int32_t i = 0; i < List->Count(); ++i)
        List->SetSelectRow(i, true);
    zavri();
    Okno->BodPretazen();
    EXPECT_EQ(r.Count(), 5) << "the second point and the header, then the list was gone";
}

} // namespace
} // namespace tarvo::test
