// The text-feature chooser over a catalogue built in the test: its two pages, the position SetToIDF
// reports, and the lettering it sends the editing tool.
#include "cadastre/register/qt/LyxTxFea.h"

#include "display/DisplayMsg.h" // GDM_TOOLPARAM
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>

namespace tarvo::test {
namespace {

// sizes packs the height in its low 16 bits and the width above them, both in hundredths: 250 and
// 180 mean 2.5 and 1.8. Zero leaves the sizes unset.
TFeatureRec Text(uint16_t idf, uint16_t topN, const char* name, uint32_t sizes = 0) {
    TFeatureRec f;
    f.IDF = idf;
    f.Typ = Fea_Text;
    f.TopN = topN;
    f.Name.Assign(name);
    f.Hint.Assign(std::string(name) + " (popis)");
    f.MskT.M = 1 | 3u << 16; // font mask 1, justification 3
    f.MskK.M = sizes;
    return f;
}

// Names and numbers are out of order to test the sorting. TopN 10 and 11 go to the first page and
// 25 to the second; 3 appears on neither, and the line feature is left out despite its TopN 11.
struct TCatalogue {
    TFeatureQYD FeaM;
    TCatalogue() {
        FeaM.Add(Text(1, 11, "Parc. B"));
        FeaM.Add(Text(2, 10, "Parc. A"));
        FeaM.Add(Text(3, 25, "Pozn"));
        FeaM.Add(Text(4, 25, "Adresa", 250 | 180u << 16)); // height 2.5, width 1.8
        TFeatureRec line = Text(5, 11, "Hranice");
        line.Typ = Fea_Line;
        FeaM.Add(line);
        FeaM.Add(Text(6, 3, "Jiny"));
    }
};

// Receives what the main window would relay to the editing tool.
struct TMainWindow {
    std::vector<std::pair<int64_t, TGdsTxParam>> Got;
    // The pointer form of any_cast gives null for another payload, so other messages pass by
    // without an exception.
    platform::TReceiverId Id = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (const auto* p = std::any_cast<TGdsTxParam>(&m.LParam); p && m.Msg == GDM_TOOLPARAM)
            Got.emplace_back(m.WParam, *p);
    });
    // Read before the constructor body replaces the main window, so the destructor can put the
    // former one back.
    platform::TReceiverId Old = platform::MessageBus().MainWindow();
    TMainWindow() { platform::MessageBus().SetMainWindow(Id); }
    ~TMainWindow() {
        platform::MessageBus().SetMainWindow(Old);
        platform::MessageBus().Unregister(Id);
    }
};

// The chooser only asks whether an edit form is set; it never reaches into it.
TFVlozXXX_* SomeEditForm() {
    // Static, so the address is not null and stays valid for the whole run.
    static int marker;
    return reinterpret_cast<TFVlozXXX_*>(&marker);
}

TEST(LyxFeaTx, PagesHoldTheCadastralThenTheOtherLabelsByName) {
    TCatalogue c;
    TMainWindow main;
    TFLyxFeaTx w;
    w.SetEditForm(SomeEditForm());
    w.SetFeaM(&c.FeaM);
    using TList = std::vector<std::pair<std::string, uint16_t>>;
    EXPECT_EQ(w.PopList(), (TList{{"Parc. A", 2}, {"Parc. B", 1}}));
    EXPECT_EQ(w.PopDal(), (TList{{"Adresa", 4}, {"Pozn", 3}}));
    EXPECT_EQ(w.VlbPop()->item(0)->text(), "Parc. A");
    EXPECT_EQ(w.ActIDF, 2) << "the first item of the first page, as a click";
    ASSERT_EQ(main.Got.size(), 1u);
    EXPECT_EQ(main.Got[0].first, -1);

    // The result is 10000 times the page, counted from 1, plus the row from 0: "Adresa" is row 0
    // of page 2, hence 20000, and "Parc. B" is row 1 of page 1, hence 10001.
    EXPECT_EQ(w.SetToIDF(4), 20000);
    EXPECT_EQ(w.SetToIDF(3), 20001);
    EXPECT_EQ(w.Pages()->currentIndex(), 1);
    EXPECT_EQ(w.VlbDal()->currentRow(), 1);
    EXPECT_EQ(w.SetToIDF(1), 10001);
    EXPECT_EQ(w.SetToIDF(5), -1) << "a line feature";
    // The failed call for 5 leaves the previous choice, feature 1, in place.
    EXPECT_EQ(w.ActIDF, 1);

    w.SetToIDF(4);
    EXPECT_EQ(c.FeaM.IDF(), 4) << "the catalogue's current feature";
    EXPECT_EQ(w.windowTitle(), "Adresa (popis)");
    const auto& [wParam, par] = main.Got.back();
    EXPECT_EQ(wParam, 0) << "chosen by the program";
    EXPECT_DOUBLE_EQ(par.my, 2.5);
    EXPECT_DOUBLE_EQ(par.mx, 1.8);
    EXPECT_EQ(par.fn, 23);
    EXPECT_EQ(par.fc, 3);
    EXPECT_EQ(par.TypRam, 0);
}

TEST(LyxFeaTx, TheAttachedCatalogueWithoutFeatureAndAnEmptyOne) {
    TCatalogue c;
    TMainWindow main;
    TFLyxFeaTx w;
    w.SetEditForm(SomeEditForm());
    w.SetFeaM(&c.FeaM);
    w.SetToIDF(3);
    const size_t sent = main.Got.size();
    // Feature 3 was the last one chosen in this catalogue. Attaching it again with no active
    // feature must leave the lists on its row, but neither set ActIDF nor send lettering.
    w.ActIDF = 0;
    w.SetFeaM(&c.FeaM);
    EXPECT_EQ(w.Pages()->currentIndex(), 1);
    EXPECT_EQ(w.VlbDal()->currentRow(), 1);
    EXPECT_EQ(w.ActIDF, 0);
    EXPECT_EQ(main.Got.size(), sent) << "nothing changed, nothing sent";

    TFeatureQYD lines;
    TFeatureRec line = Text(9, 11, "Hranice");
    line.Typ = Fea_Line;
    lines.Add(line);
    w.SetFeaM(&lines);
    EXPECT_TRUE(w.PopList().empty());
    EXPECT_TRUE(w.PopDal().empty());
    EXPECT_EQ(w.VlbPop()->count(), 0);
    // A leftover number that the catalogue does not hold: a click on the empty list must reset it
    // to 0.
    w.ActIDF = 7;
    w.ListClick();
    EXPECT_EQ(w.ActIDF, 0);
    EXPECT_EQ(main.Got.size(), sent) << "no feature, no lettering";
}

} // namespace
} // namespace tarvo::test
