#include "workdrawing/tests/GpToolsFakes.h"
#include "workdrawing/tests/QydBuilder.h"

#include "store/DWorkObj.h"
#include "store/FeatQyd.h" // TFeaTyp
#include "workdrawing/DWorkGds_Msg.h"

#include <functional>

namespace tarvo::test {
namespace {

// The 1:1000 sheet PRAHA 5-3/24, from (1046500, 737500) to (1047000, 738125), and its corners in the order
// of its sides: (Xmin, Ymax), (Xmin, Ymin), (Xmax, Ymin), (Xmax, Ymax).
const TListKrovak1 Sheet = XYToListJTSK({1046600, 737900});
constexpr TDPoint C0{1046500, 738125}, C1{1046500, 737500}, C2{1047000, 737500}, C3{1047000, 738125};

// A drawing under edit with the frame and designation features of 1:1000 (or only the frame's) and a
// boundary feature, and the sheet-layout window showing the sheet.
class WorkGdsKrovakTest : public WorkGdsDrawingTest {
protected:
    void Make(const std::string& file = "K.QYD2", bool withLabel = true) {
        std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Krovak rám1"),
                                          Feature(3, Fea_Line, "Hranice")};
        feats[0].dh.PenS = 3;
        feats[0].dh.PenW = 5;
        if (withLabel) {
            TFeatureRec label = Feature(2, Fea_Text, "Krovak popis1", 0, 2);
            label.MskK.M = 250 | 180 << 16; // height 2.5, width 1.8
            feats.push_back(label);
        }
        OpenNew(file, feats);
        WorkGdsPorts().Windows = &Tools;
        Tools.List = Sheet;
        Tools.Mer = 1000;
        Tools.Open(TWinClass::TFKrovKlad);
    }
    void AddLine(uint16_t idf, const std::vector<TDPoint>& pts) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        R().AddObj(el);
    }
    // The elements in the order inserted: the feature, the text and the vertices of each.
    std::vector<std::string> Elements() {
        std::vector<std::string> out;
        Each([&](TElemObj& el) {
            std::string s =
                std::to_string(el.eh().IDF) + ":" + (TypeCode(el.eh().Typ) == 17 ? el.ElTxt() : "");
            for (int32_t i = 0; i < el.nVertex(); ++i)
                s += " " + std::to_string(int64_t(el.GetXY(i).X)) + "," +
                     std::to_string(int64_t(el.GetXY(i).Y));
            out.push_back(s);
        });
        return out;
    }
    // The elements of features, past the drawing's own records.
    void Each(const std::function<void(TElemObj&)>& f) {
        R().StartObjekty(NoLimits(), true, R().x_St);
        while (R().NextObjekt(R().x_St))
            if (R().x_St.ActObj->eh().IDF != 0)
                f(*R().x_St.ActObj);
    }
    int32_t Redraws() {
        platform::MessageBus().processPendingMessages();
        int32_t n = 0;
        for (const auto& m : Main->Messages)
            n += m.Msg == GDM_REDRAWALL;
        Main->Messages.clear();
        return n;
    }

    TLog Log;
    TToolWindows Tools{Log};
};

TEST_F(WorkGdsKrovakTest, TheSheetGetsItsFourSidesAndDesignationOnceInTheLookOfTheirFeatures) {
    Make();
    G->VlozListKrov1(3);
    EXPECT_EQ(Redraws(), 1);
    EXPECT_EQ(Elements(), (std::vector<std::string>{"1: 1046500,738125 1046500,737500",
                                                    "1: 1046500,737500 1047000,737500",
                                                    "1: 1047000,737500 1047000,738125",
                                                    "1: 1047000,738125 1046500,738125", "2:PRAHA 5-3/24"}));
    Each([](TElemObj& el) {
        if (TypeCode(el.eh().Typ) == 17) {
            EXPECT_EQ(el.XYD(), (TDPoint{C0.X + 1, C0.Y - 1})) << "a metre inside the corner";
            EXPECT_EQ(el.ElTxCentr(), 128);
            EXPECT_EQ(el.ElTxRam(), 0);
            EXPECT_EQ(el.ElFont(), 1) << "the font of the feature's text mask";
            EXPECT_DOUBLE_EQ(el.Height(), 2.5);
            EXPECT_DOUBLE_EQ(el.Width(), 1.8);
            return;
        }
        EXPECT_TRUE(el.BezCisel());
        EXPECT_EQ(el.eh().Lvl, 11) << "the feature's level";
        TLyxDVert_2N v;
        for (int32_t i = 0; i < 2; ++i) {
            el.GetDVertN(v, i);
            EXPECT_EQ(v.Atr.geo, i);
            EXPECT_EQ(v.Atr.stc, 3 | 5 << 8) << "the feature's pen style and width";
            EXPECT_EQ(v.KK.K_O, 3);
            EXPECT_EQ(v.batr, 4);
        }
    });

    G->VlozListKrov1(3);
    EXPECT_EQ(Elements().size(), 5u) << "the second run inserts nothing";
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(WorkGdsKrovakTest, ExistingSidesAreRecognisedByTheBoxTheySpan) {
    struct TCase {
        const char* Name;
        uint16_t Idf; // of the lines drawn before
        std::vector<std::vector<TDPoint>> Lines;
        int32_t Typ, Mer, Inserted;
    };
    const TDPoint mid{C0.X, 737800};
    const TCase cases[] = {
        {"a side drawn the other way round", 1, {{C1, C0}}, 3, 1000, 4},
        {"a side split in two", 1, {{C0, mid}, {mid, C1}}, 1, 1000, 4},
        {"a side of another feature", 3, {{C0, C1}}, 1, 1000, 4},
        {"the designation alone", 1, {}, 2, 1000, 1},
        {"a scale without its features", 1, {}, 3, 25000, 0},
    };
    int32_t k = 0;
    for (const TCase& c : cases) {
        Make("K" + std::to_string(++k) + ".QYD2");
        for (const auto& l : c.Lines)
            AddLine(c.Idf, l);
        EXPECT_EQ(G->VlozListKrov(Sheet, c.Mer, c.Typ), c.Inserted) << c.Name;
        G.reset();
    }
}

TEST_F(WorkGdsKrovakTest, ADrawingWithoutTheDesignationFeatureStillGetsTheFrame) {
    Make("K.QYD2", false);
    EXPECT_EQ(G->VlozListKrov(Sheet, 1000, 3), 4);
}

} // namespace
} // namespace tarvo::test
