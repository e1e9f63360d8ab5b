#include "ToolFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class VlozLineWindowTest : public ToolTest {
protected:
    TFVlozLine& Started(bool catalogue) {
        Start(catalogue);
        Run(TCmd::fnLyxPline);
        return *Tool();
    }
    // The shown panels from the top, each painted in the window's grab.
    static std::vector<QWidget*> ShownPanels(TFVlozLine& w) {
        const QImage shot = w.grab().toImage();
        std::vector<QWidget*> shown;
        for (QWidget* p : {w.PanelHorni, w.PanDigit, w.PanelDole, w.PanNeFeat})
            if (p->isVisible())
                shown.push_back(p);
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (QWidget* p : shown) {
            const QRect r = p->geometry();
            EXPECT_TRUE(shot.rect().contains(r)) << p->objectName().toStdString();
            std::set<QRgb> colours;
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2)
                    colours.insert(shot.pixel(x, y));
            EXPECT_GT(colours.size(), 2u) << p->objectName().toStdString() << " is painted";
        }
        return shown;
    }
};

TEST_F(VlozLineWindowTest, WithoutACatalogueTheLevelAndColourPanelFollowsTheFixes) {
    TFVlozLine& w = Started(false);
    EXPECT_EQ(ShownPanels(w), (std::vector<QWidget*>{w.PanelHorni, w.PanDigit, w.PanNeFeat}));
}

TEST_F(VlozLineWindowTest, WithACatalogueTheFeaturePanelIsLastAndTheFixesFollowDigitising) {
    TFVlozLine& w = Started(true);
    EXPECT_TRUE(w.CBxVektor->isEnabled());
    w.CBxVektor->setChecked(true);
    EXPECT_EQ(ShownPanels(w), (std::vector<QWidget*>{w.PanelHorni, w.PanDigit, w.PanelDole}));
    EXPECT_TRUE(MainPom().Digitalizace());
    w.CBxVektor->setChecked(false);
    EXPECT_EQ(ShownPanels(w), (std::vector<QWidget*>{w.PanelHorni, w.PanelDole}));
    EXPECT_FALSE(MainPom().Digitalizace());
}

TEST_F(VlozLineWindowTest, TypedPointNumbersBecomeVertices) {
    TFVlozLine& w = Started(true);
    TXyzObj0* list = Q->Repos()->XSezObj.get();
    ASSERT_NE(list, nullptr);
    for (const auto& [bo, x, y] : {std::tuple{5, 12.0, 14.0}, std::tuple{6, 22.0, 14.0}}) {
        TDSezRec_2 b = Bod(6930, 12, uint16_t(bo), x, y);
        b.CbN = list->ToCislo(MakeCisloBoduM2(-1, 6930, 12, uint16_t(bo), 0));
        ASSERT_GE(list->PutBod(b), 0);
    }
    auto type = [&](const char* text) {
        w.oeCisBod->setText(text);
        MessageBus().Send(w.Receiver(), GDM_SEZCBENTER);
        Drain();
    };
    type("693000120005");
    ASSERT_EQ(Vertices(), 2) << "the line starts at the point";
    EXPECT_EQ(Q->Repos()->EdObj->GetXY(0).X, 12);
    EXPECT_EQ(Q->Repos()->EdObj->GetXY(0).Y, 14);
    EXPECT_EQ(w.oeCisBod->selectedText(), w.oeCisBod->text()) << "the field is ready for the next number";
    type("693000120006");
    EXPECT_EQ(Vertices(), 3);
    EXPECT_EQ(Q->Repos()->EdObj->GetXY(1).X, 22);

    type("693000120099");
    EXPECT_EQ(w.oeCisBod->palette().color(QPalette::Base), QColor(Qt::yellow)) << "not in the list";
    type("abc");
    EXPECT_EQ(w.oeCisBod->palette().color(QPalette::Base), QColor(Qt::red)) << "no number";
    EXPECT_EQ(Vertices(), 3);

    w.oeCisBod->setText("7");
    w.oeCisBod->deselect();
    EXPECT_EQ(Q->SendToEditForm(1, 0), 0) << "the drawing's notice reaches the tool";
    EXPECT_EQ(w.oeCisBod->selectedText().toStdString(), "7") << "and hands it the point-number field";

    std::vector<int64_t> groups;
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZSKUPINA)
            groups.push_back(m.WParam);
    });
    type("693000130000");
    MessageBus().Unregister(form);
    EXPECT_EQ(w.oeCisBod->text().toStdString(), "1") << "a group: the field starts its numbers";
    EXPECT_EQ(groups.size(), 1u);
}

} // namespace
} // namespace tarvo::test
