/*
 * Checks that the dialog offers only the text features of categories 11 and 25, those of 11 first
 * and otherwise in table order. The features are built in memory and passed to SetFeatures, which
 * fills the combo box from which Idf takes its answer.
 */
#include "cadastre/parcel/qt/FVyberLV.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace tarvo::test {
namespace {

TFeatureRec TextFeature(uint16_t idf, uint16_t category, const char* name, uint8_t typ = Fea_Text) {
    TFeatureRec f;
    f.IDF = idf;
    f.Typ = typ;
    f.TopN = category;
    f.Name.Assign(name);
    return f;
}

TEST(FVyberLV, TheTextFeaturesOfTheTwoCategoriesInTheirOrder) {
    TFeatureQYD fea;
    fea.Add(TextFeature(1, 25, "Pozn"));
    fea.Add(TextFeature(2, 11, "Parc. B"));
    // Feature 3 fails by its category and feature 4 by its type.
    fea.Add(TextFeature(3, 10, "Jiny"));
    fea.Add(TextFeature(4, 11, "Hranice", Fea_Line));
    fea.Add(TextFeature(5, 11, "LV"));
    TFVyberLV dlg;
    dlg.SetFeatures(&fea);
    ASSERT_EQ(dlg.CbxFeat->count(), 3);
    EXPECT_EQ(dlg.CbxFeat->itemText(0), "Parc. B");
    EXPECT_EQ(dlg.CbxFeat->itemText(1), "LV");
    EXPECT_EQ(dlg.CbxFeat->itemText(2), "Pozn") << "category 25 after 11";
    EXPECT_EQ(dlg.Idf(), 2) << "the first item without a stored name";
    dlg.CbxFeat->setCurrentIndex(1);
    dlg.EdPredp->setText("LV č.");
    EXPECT_EQ(dlg.Idf(), 5);
    EXPECT_EQ(dlg.Predpona(), "LV č.");
    // Without a feature table there is nothing to choose, and Idf returns 0.
    dlg.SetFeatures(nullptr);
    EXPECT_EQ(dlg.Idf(), 0);
}

} // namespace
} // namespace tarvo::test
