// The symbol-feature chooser over a catalogue built in the test: its four pages by the features' groups, the
// position SetToIDF reports, a second attachment of the same catalogue, and the symbol parameters it keeps.
#include "appearance/qt/LyxZbFea.h"

#include "display/GdsResFont.h"
#include "display/tests/DisplayFakes.h" // StartBroker
#include "platform/Messages.h"
#include "formats/GdsResF_Layout.h" // GdsSigFn
#include "formats/GdsResF_Lib.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/qt/QtViewControl.h"
#include "workdrawing/DWorkGds.h"        // WorkGdsCtx
#include "workdrawing/DWorkGds_Znacky.h" // FnZnanCisla
#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QTabWidget>

namespace tarvo::test {
namespace {

TFeatureRec Znacka(uint16_t idf, const char* name, uint8_t mu1, uint16_t symb = 0) {
    TFeatureRec f = Feature(idf, Fea_Point, name, 0, symb, mu1);
    f.Hint.Assign(std::string(name) + " (hint)");
    return f;
}

using TSeznam = TFLyxFeaZb::TSeznam;

// Feature numbers from 1 in the catalogue's order, as a drawing's catalogue keeps them.
TEST(LyxFeaZb, ThePagesHoldThePointFeaturesOfTheirGroupsByName) {
    TFeatureQYD c;
    c.Add(Znacka(1, "3.01", 6, 301));
    c.Add(Znacka(2, "4.04 SPI", 7));
    c.Add(Znacka(3, "2.18", 4));
    c.Add(Znacka(4, "B", 21));
    c.Add(Znacka(5, "A", 21));
    for (uint16_t k = 0; k < 5; ++k)
        c.Add(Znacka(uint16_t(6 + k), ("L" + std::to_string(k + 1)).c_str(), 22));
    c.Add(Feature(11, Fea_Line, "L0", 0, 0, 22)); // a line feature of the group stays out
    c.Add(Znacka(12, "1.09M", 28, 109));
    TFLyxFeaZb w;
    w.SetFeaM(&c);
    EXPECT_EQ(w.Seznamy[0], (TSeznam{{"1.09M", 12}, {"3.01", 1}})) << "without \"4.04 SPI\"";
    EXPECT_EQ(w.Seznamy[1], (TSeznam{{"2.18", 3}}));
    EXPECT_EQ(w.Seznamy[2], (TSeznam{{"A", 5}, {"B", 4}}));
    ASSERT_EQ(w.Seznamy[3].size(), 5u);
    EXPECT_EQ(w.ActIDF, 12) << "the first row of the first page, as a click";
    EXPECT_EQ(w.aSypar.symbtyp, 1);
    EXPECT_DOUBLE_EQ(w.aSypar.mx, 2.0 / 3.0) << "\"1.09M\" at two thirds";
    EXPECT_EQ(w.windowTitle().toStdString(), "1.09M (hint)");

    EXPECT_EQ(w.SetToIDF(10), 40004) << "the fifth line symbol";
    EXPECT_EQ(w.Pages->currentIndex(), 3);
    EXPECT_EQ(w.Vlb[3]->currentRow(), 4);
    EXPECT_EQ(w.aSypar.symbtyp, 4);
    EXPECT_DOUBLE_EQ(w.aSypar.mx, 1.0);
    EXPECT_EQ(w.SetToIDF(1), 10001);
    EXPECT_EQ(w.aSypar.symb, 301) << "the symbol code of the feature";
    EXPECT_EQ(w.SetToIDF(11), -1) << "no page lists a line feature";
    EXPECT_EQ(w.ActIDF, 1);

    w.SetFeaM(&c);
    EXPECT_EQ(w.ActIDF, 1) << "the same catalogue keeps the choice";
    EXPECT_EQ(w.Pages->currentIndex(), 0);
}

TEST(LyxFeaZb, AnEmptyPageChoosesNothing) {
    TFeatureQYD c;
    c.Add(Znacka(1, "B", 21));
    c.Add(Znacka(2, "A", 21));
    TFLyxFeaZb w;
    w.SetFeaM(&c);
    EXPECT_TRUE(w.Seznamy[0].empty() && w.Seznamy[1].empty() && w.Seznamy[3].empty());
    EXPECT_EQ(w.ActIDF, 0) << "the first page is empty";
    w.Pages->setCurrentIndex(2);
    EXPECT_EQ(w.ActIDF, 2);
    w.Pages->setCurrentIndex(3);
    EXPECT_EQ(w.ActIDF, 2) << "the empty \"&Liniové\" changes nothing";
    EXPECT_EQ(w.aSypar.symbtyp, 3);

    // Another catalogue of the same numbers, with the first page empty too: no feature of the last one stays.
    TFeatureQYD other;
    other.Add(Feature(1, Fea_Line, "Hranice"));
    other.Add(Znacka(2, "C", 21));
    w.SetFeaM(&other);
    EXPECT_EQ(w.ActIDF, 0);
    EXPECT_EQ(w.aSypar.symbtyp, 0);
    w.ForgetFeaM(&c);
    EXPECT_EQ(w.AFeaM(), &other) << "a catalogue not shown is not forgotten";
    w.ForgetFeaM(&other);
    EXPECT_EQ(w.AFeaM(), nullptr);
    EXPECT_EQ(w.Vlb[2]->count(), 0);
}

// F1 asks for help topic 117. A choice on "&Zn KN" delivers what waits on the bus (the tool's answer to
// 1247), the other pages leave it queued.
TEST(LyxFeaZb, HelpAndTheCadastralPageDeliveringWhatWaits) {
    TFeatureQYD c;
    c.Add(Znacka(1, "2.18", 4));
    c.Add(Znacka(2, "2.19", 5));
    c.Add(Znacka(3, "A", 21));
    TFLyxFeaZb w;
    EXPECT_EQ(w.HelpContext(), 117);
    w.SetFeaM(&c);
    for (QWidget* target : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.Vlb[0])}) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        f1.ignore();
        QApplication::sendEvent(target, &f1);
        EXPECT_TRUE(f1.isAccepted()) << "F1 asks for the topic, from the lists too";
    }
    EXPECT_FALSE(w.HelpRequest(w.HelpContext())) << "no help system answers it";
    int delivered = 0;
    const platform::TReceiverId r = platform::MessageBus().Register([&](platform::TMessage&) { ++delivered; });
    platform::MessageBus().Post(r, 4000);
    w.Pages->setCurrentIndex(2);
    EXPECT_EQ(delivered, 0);
    w.Pages->setCurrentIndex(1);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(w.ActIDF, 1);
    platform::MessageBus().Unregister(r);
}

// The arrow keys choose as a click does: the current row is the choice.
TEST(LyxFeaZb, TheKeysChooseTheRowTheyMoveTo) {
    TFeatureQYD c;
    c.Add(Znacka(1, "A", 6));
    c.Add(Znacka(2, "B", 6));
    TFLyxFeaZb w;
    w.SetFeaM(&c);
    ASSERT_EQ(w.ActIDF, 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.Vlb[0], &down);
    EXPECT_EQ(w.Vlb[0]->currentRow(), 1);
    EXPECT_EQ(w.ActIDF, 2);
}

// The preview draws the chosen feature's map symbol; "1.09M" the same symbol at two thirds of "1.09"'s size.
TEST(LyxFeaZb, ThePreviewDrawsTheSymbolAndTheMarkerAtTwoThirds) {
    StartBroker();
    SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
    WorkGdsCtx().FnZnan = FnZnanCisla;
    TFeatureQYD c;
    c.Add(Znacka(1, "1.09", 28, 109));
    c.Add(Znacka(2, "1.09M", 28, 109));
    TFLyxFeaZb w;
    w.show();
    w.SetFeaM(&c);
    // The width of what is drawn in the preview, in pixels.
    const auto sirka = [&](uint16_t idf) {
        EXPECT_GT(w.SetToIDF(idf), 0);
        const QImage img = w.Nahled->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb pozadi = img.pixel(0, 0);
        int x0 = img.width(), x1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != pozadi)
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
        return x1 - x0 + 1;
    };
    const int plna = sirka(1), mensi = sirka(2);
    EXPECT_GT(plna, 6) << "the symbol is drawn";
    EXPECT_NEAR(double(mensi) / plna, 2.0 / 3.0, 0.12);
    WorkGdsCtx().Reset();
    SetGdsFontLib(nullptr);
    platform::MessageBus().Reset();
}

} // namespace
} // namespace tarvo::test
