/*
 * Drives the frame of parcel-number groups inside a plain dialog, by clicks on its boxes, and
 * reads the result back from its fields and its check. The second test looks at the drawn picture
 * and at the variants that other configurations give. Groups are numbered from 1, so the index 0
 * of the arrays is not used here.
 */
#include "dgn/tools/qt/DgnPcFr.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(DgnPcFrWindow, ClicksDriveTheGroupsInAHostDialog) {
    QDialog host;
    auto* fr = new TFrDgnPc(DgnPcFrameCfg(), true, &host);
    (new QVBoxLayout(&host))->addWidget(fr);
    int changes = 0;
    fr->OnChange = [&] { ++changes; };
    host.show();
    EXPECT_EQ(fr->title().toStdString(), " Vlastnosti centroidů ");
    EXPECT_EQ(fr->findChild<QCheckBox*>("CbxGra12")->toolTip().toStdString(),
              "Jednotné číslování, stavební a pozemkové parcely různě zobrazeny");
    for (const char* name : {"elvl1", "cbxCol4", "esty4", "CBxSty3", "CBxDvo89", "CbxCol8"})
        EXPECT_NE(fr->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_FALSE(fr->Col[4].Box->isEnabled());

    // One click checks both columns 4 and 5 and unlocks column 4, yet the host is told only once.
    // The second click takes back column 4 alone; column 5 stays checked.
    fr->CbxDvo[4]->click();
    EXPECT_TRUE(fr->Col[4].Box->isChecked() && fr->Col[4].Box->isEnabled() && fr->Col[5].Box->isChecked());
    EXPECT_TRUE(fr->Col[4].Lvl->isEnabled());
    EXPECT_EQ(changes, 1);
    fr->CbxDvo[4]->click();
    EXPECT_FALSE(fr->Col[4].Box->isChecked() || fr->Col[4].Box->isEnabled());
    EXPECT_TRUE(fr->Col[5].Box->isChecked());

    fr->Col[3].Box->click();
    fr->Col[3].CbxCol->click();
    EXPECT_TRUE(fr->Col[3].eCol->isEnabled());
    EXPECT_FALSE(fr->Col[2].eCol->isEnabled());
    // Columns 3 and 5 are switched off again so that only groups 1 and 2 are left for the check
    // below.
    fr->Col[3].Box->click();
    fr->Col[5].Box->click();

    fr->CbxGra[1]->click();
    fr->Col[1].Lvl->setText("19");
    fr->Col[2].Lvl->setText("18");
    EXPECT_TRUE(fr->OK()) << fr->ErrTx();
    // The mask has bit n for group n, so groups 1 and 2 give 2 + 4 = 6. The records of Masky count
    // from zero, and record 0 holds the level 19 of column 1.
    EXPECT_EQ(fr->SetSkup(), 1 << 1 | 1 << 2);
    EXPECT_EQ(fr->Masky().Rec[0].Lvl, 19);
    // With level 19 in both columns nothing tells the two groups apart, so the check has to report
    // one conflict.
    fr->Col[2].Lvl->setText("19");
    EXPECT_EQ(fr->ErrTx(), "Identifikace parcelních čísel je nedostatečná (1x)");
}

TEST(DgnPcFrWindow, TheGrabShowsTheNineColumns) {
    QDialog host;
    auto* fr = new TFrDgnPc(DgnPcFrameCfg(), true, &host);
    (new QVBoxLayout(&host))->addWidget(fr);
    host.show();
    const QImage img = fr->grab().toImage();
    ASSERT_FALSE(img.isNull());
    int headings = 0;
    for (QLabel* l : fr->findChildren<QLabel*>()) {
        if (l->text().contains("KN") || l->text().contains("PK") || l->text().contains("Příděl") ||
            l->text().contains("Jiné")) {
            ++headings;
            const QRect r(l->mapTo(fr, QPoint(0, 0)), l->size());
            EXPECT_TRUE(img.rect().contains(r)) << l->text().toStdString();
            // Looks for a first dark pixel inside the label and stops both loops there; a heading
            // that is laid out but not painted fails.
            bool ink = false;
            for (int y = r.top(); y <= r.bottom() && !ink; ++y)
                for (int x = r.left(); x <= r.right() && !ink; ++x)
                    ink = qGray(img.pixel(x, y)) < 128;
            EXPECT_TRUE(ink) << l->text().toStdString();
        }
    }
    EXPECT_EQ(headings, 9);
    int boxes = 0;
    for (int g = 1; g <= 9; ++g)
        boxes += fr->Col[static_cast<size_t>(g)].Box != nullptr;
    EXPECT_EQ(boxes, 9);
    // The export has six columns and no "Různě zobraz."; the town-hall tool plain captions.
    TFrDgnPc expo(DgnPcExportCfg(), true, nullptr);
    EXPECT_EQ(expo.Col[3].Box, nullptr);
    EXPECT_EQ(expo.findChild<QCheckBox*>("CbxGra12"), nullptr);
    EXPECT_EQ(expo.CbxDvo[8], nullptr);
    TFrDgnPc radni(DgnPcRadniCfg(), false, nullptr);
    // In this variant the level field is open without a click on any box.
    EXPECT_EQ(radni.Col[4].Box->text().toStdString(), "4");
    EXPECT_TRUE(radni.Col[4].Lvl->isEnabled());
}

} // namespace
} // namespace tarvo
