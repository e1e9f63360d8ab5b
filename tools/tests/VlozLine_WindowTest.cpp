/*
 * Checks the line tool's window from the user's side: which panels show, what the level, colour
 * and line type controls set, and how point numbers typed or dropped into its field are handled.
 * Pickers are modal, so the object that answers one is created before the click that opens it, and
 * the result is read once the click returns. A choice is then followed from the control to the
 * tool's settings or the stored element. The text, dimension, shape and fill tools go through
 * similar picker checks, where the colours have to come from the drawing's own table.
 */
#include "ToolFixture.h"
#include "appearance/pickers/ColGr256.h"
#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/LvlGr127.h"
#include "appearance/pickers/MLvl127.h"
#include "appearance/pickers/MFill9.h"
#include "appearance/pickers/Mcol256.h"
#include "appearance/pickers/SetTypC.h"
#include "foundation/qt/LsCombo.h"
#include "foundation/qt/tests/ModalAnswer.h"

#include "pointlists/SezObj0.h"
#include "tools/VlozDim.h"
#include "tools/VlozFill.h"
#include "tools/VlozTxt.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QDragEnterEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QImage>
#include <QLineEdit>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class VlozLineWindowTest : public ToolTest {
protected:
    // Without a catalogue the level and colour are set by hand in the window; with one, the
    // feature panel takes the place of those controls.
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
        // Sorted by their position on the screen, so the lists in the tests state the visible
        // order from top to bottom and not the order of the loop above.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (QWidget* p : shown) {
            const QRect r = p->geometry();
            EXPECT_TRUE(shot.rect().contains(r)) << p->objectName().toStdString();
            std::set<QRgb> colours;
            // Every second pixel in both directions is enough, about a quarter of the panel. An
            // unpainted panel would give one colour, and a bare frame on a background two, hence
            // the demand for more than two.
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
    // The check box drives both the digitising panel and the mode of the main window, so each is
    // checked in both states. PanelDole stays at the bottom either way.
    w.CBxVektor->setChecked(true);
    EXPECT_EQ(ShownPanels(w), (std::vector<QWidget*>{w.PanelHorni, w.PanDigit, w.PanelDole}));
    EXPECT_TRUE(MainPom().Digitalizace());
    w.CBxVektor->setChecked(false);
    EXPECT_EQ(ShownPanels(w), (std::vector<QWidget*>{w.PanelHorni, w.PanelDole}));
    EXPECT_FALSE(MainPom().Digitalizace());
}

// The pick list that a click opened, by its name.
template <class T = QListWidget> T* Popup(const char* name) {
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return dynamic_cast<T*>(w);
    return nullptr;
}

// Clicks the picker button and answers the picker window of type T that it opens.
template <class T> void PickIn(QWidget* button, std::function<void(T&)> act) {
    // The answer has to be in place before the click, because the click does not return while the
    // modal picker is open. The callers' act makes its choice and then confirms it, which closes
    // the picker.
    TModalAnswer<T> answer(std::move(act));
    QTest::mouseClick(button, Qt::LeftButton);
    // Without this check a button that opens nothing would show up only later, as a wrong value,
    // since act would never have run.
    EXPECT_TRUE(answer.Seen) << "the button opens its picker";
}

// Level 7 and colour 12 picked with the buttons are the stored line's.
TEST_F(VlozLineWindowTest, TheLevelAndColourButtonsPickTheStoredLine) {
    TFVlozLine& w = Started(false);
    ASSERT_TRUE(w.Lvl1271->isVisible() && w.ColBtn->isVisible());
    PickIn<TFLvl127>(w.Lvl1271, [](TFLvl127& f) {
        // SetSelection only moves the mark in the grid; the Return key after it confirms the
        // choice.
        f.LvlGr->SetSelection(7);
        QTest::keyClick(f.LvlGr, Qt::Key_Return);
    });
    EXPECT_EQ(w.oeLvl->value(), 7);
    PickIn<TFcolor256>(w.ColBtn, [](TFcolor256& f) {
        f.ColGr->SetSelection(12);
        QTest::keyClick(f.ColGr, Qt::Key_Return);
    });
    EXPECT_EQ(w.oeColDim->value(), 12);
    // Level and colour are picked before the first point, so the whole line is drawn with them.
    Click({2, 2});
    Click({20, 8});
    Fed(GDM_ACCEPT);
    // The second start ends the tool before the store is scanned.
    Run(TCmd::fnLyxPline);
    TElem_Set lines;
    lines.set(115);
    int stored = 0;
    ForStored(lines, [&](const TElemObj& el) {
        ++stored;
        // The values are read from the stored element itself, so they prove that the choice got
        // past the window's fields and into the drawing.
        EXPECT_EQ(el.LvlEl(), 7);
        EXPECT_EQ(el.dh().PenC, 12);
    });
    EXPECT_EQ(stored, 1);
}

// The colour buttons of the text, dimension, shape and fill tools show the store's colours, and the
// index picked with them is the tool's.
TEST_F(VlozLineWindowTest, TheOtherToolsPickTheirColoursWithTheColourButton) {
    Start(false);
    // Kept as a pointer because the checks compare addresses: a button has to use the store's own
    // table, and a copy with equal colours would not pass.
    const TColorTable256* store = &Q->Repos()->MapColor();
    auto pick = [store](TColButton* b, int index) {
        // A failing ASSERT leaves only this lambda, so the test goes on with the next tool.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ColPtr(), store);
        TModalAnswer<TFcolor256> answer([index](TFcolor256& f) {
            f.ColGr->SetSelection(index);
            QTest::keyClick(f.ColGr, Qt::Key_Return);
        });
        b->Click();
        EXPECT_TRUE(answer.Seen) << "the button opens the colour picker";
        EXPECT_EQ(b->ColorIndex(), index);
    };
    // The fill button opens the fill picker; its pattern and inner colour button come back.
    auto pickFill = [store](TFillButton* b, int colour, int pattern) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ColPtr(), store);
        TModalAnswer<TFfill9> answer([&](TFfill9& f) {
            // Colour and pattern are both set inside the one picker before its button confirms
            // them, so a single visit has to bring back the two values.
            f.ColFill->SetColorIndex(uint8_t(colour));
            f.FilGrid->SetSelection(pattern);
            f.BitBtn1->click();
        });
        b->Click();
        EXPECT_TRUE(answer.Seen) << "the button opens the fill picker";
        EXPECT_EQ(b->ColorIndex(), colour);
        EXPECT_EQ(b->FillIndex(), pattern);
    };
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* txt = Win<TFVlozTxt1>(TWinClass::TFVlozTxt1);
    ASSERT_NE(txt, nullptr);
    pick(txt->ColBtn, 12);
    EXPECT_EQ(txt->oeCol->value(), 12);

    Run(TCmd::fnLyxVlozDim);
    TFVlozDim* dim = Win<TFVlozDim>(TWinClass::TFVlozDim);
    ASSERT_NE(dim, nullptr);
    pick(dim->ColBtn, 9);
    EXPECT_EQ(dim->oeCol->value(), 9);
    // The colour lies above the low eight bits of the symbol word, so shifting by 8 leaves the
    // colour index alone.
    EXPECT_EQ(dim->Tool.OmHdr.TxSymb >> 8, 9) << "the dimension's colour is its text's too";
    EXPECT_EQ(dim->TxColBtn->ColorIndex(), 9);
    // The order of the two picks matters. The dimension's colour also overwrites the text's, so 9
    // comes first; picked the other way round, the text's 12 would be lost.
    pick(dim->TxColBtn, 12);
    EXPECT_EQ(dim->Tool.OmHdr.TxSymb >> 8, 12);
    EXPECT_EQ(dim->Tool.OmHdr.TeSymb >> 8, 9) << "the text keeps its own colour";

    Run(TCmd::fnLyxShape);
    TFVlozShape* shape = Win<TFVlozShape>(TWinClass::TFVlozShape);
    ASSERT_NE(shape, nullptr);
    pick(shape->ColObvod, 12);
    EXPECT_EQ(shape->Shape.V.ColObvod, 12);
    EXPECT_EQ(shape->FillBtn->FillIndex(), 4) << "the shape's pattern at start";
    // Pattern 6 differs from the 4 the button starts with, so a match afterwards can only come
    // from the picker.
    pickFill(shape->FillBtn, 9, 6);
    EXPECT_EQ(shape->Shape.V.ColFill, 9);
    EXPECT_EQ(shape->Shape.V.Vzor, 6);

    Run(TCmd::fnLyxFill);
    TFVlozFill* fill = Win<TFVlozFill>(TWinClass::TFVlozFill);
    ASSERT_NE(fill, nullptr);
    pick(fill->ColObvod, 12);
    pickFill(fill->FillBtn, 9, 2);
    EXPECT_EQ(fill->Fill.V.ColObvod, 12);
    EXPECT_EQ(fill->Fill.V.ColFill, 9);
    EXPECT_EQ(fill->Fill.V.Vzor, 2);
}

TEST_F(VlozLineWindowTest, TheParameterControlsSetTheActiveLine) {
    TFVlozLine& w = Started(false);
    const TActFeature& a = *Q->Repos()->ActFeat;

    // Remembered before the chooser opens, because the chooser has to start from the type in use.
    const int before = w.edTc->value();
    TModalAnswer<TFSetTypC> answer([before](TFSetTypC& d) {
        EXPECT_EQ(d.Typcary(), before) << "the chooser shows the current type";
        // Rows count from 0 and are RowHeight high, so this point lies eight pixels into row 7.
        // Releasing the button there picks line type 7.
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(50, 7 * TFSetTypC::RowHeight + 8));
    });
    QTest::mouseClick(w.LabTc, Qt::LeftButton);
    EXPECT_TRUE(answer.Seen) << "the label opens the line types";
    EXPECT_EQ(w.edTc->value(), 7);
    EXPECT_EQ(a.LPenS(), 7);
    EXPECT_NE(w.windowTitle().indexOf("Tc=7"), -1);

    w.edTc->setFocus();
    QTest::keyClick(w.edTc, Qt::Key_Up);
    EXPECT_EQ(a.LPenS(), 8) << "an arrow applies the type when it is released";

    // XOR with 0xFFFFFF flips all 24 colour bits, so the entry is sure to differ from the store's
    // until the button puts it right.
    PaletteCtx().MapColors[4] = Q->Repos()->MapColor()[4] ^ 0xFFFFFF; // another table in force
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.ColBtn, &enter);
    EXPECT_EQ(PaletteCtx().MapColors[4], Q->Repos()->MapColor()[4])
        << "entered, the button gives the view the store's colours";
    const TColor want = Q->Repos()->MapColor()[4];
    // The expected colour is passed in by value and compared inside the open picker, the only time
    // its grid can be looked at.
    PickIn<TFcolor256>(w.ColBtn, [want](TFcolor256& f) {
        EXPECT_EQ(f.ColGr->CellColor(4), want) << "the picker shows the store's colours";
        f.ColGr->SetSelection(4);
        QTest::keyClick(f.ColGr, Qt::Key_Return);
    });
    EXPECT_EQ(w.oeColDim->value(), 4);
    EXPECT_EQ(a.EPenC(), 4);
    EXPECT_EQ(a.LineColor(), 4);
    EXPECT_EQ(w.ColBtn->Color(), Q->Repos()->MapColor()[4]) << "the store's colours";

    w.activateWindow();
    // A widget reports focus only while its window is active, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.oeLvl->setFocus();
    w.oeLvl->setValue(12);
    QTest::keyClick(w.oeLvl, Qt::Key_Return);
    EXPECT_TRUE(w.oeColDim->hasFocus()) << "Enter goes on to the colour";
    EXPECT_EQ(a.ELVL(), 12);
    QTest::keyClick(w.oeColDim, Qt::Key_Return);
    EXPECT_TRUE(w.oeLvl->hasFocus()) << "and back to the level";
}

TEST_F(VlozLineWindowTest, TypedPointNumbersBecomeVertices) {
    TFVlozLine& w = Started(true);
    TXyzObj0* list = Q->Repos()->XSezObj.get();
    ASSERT_NE(list, nullptr);
    for (const auto& [bo, x, y] : {std::tuple{5, 12.0, 14.0}, std::tuple{6, 22.0, 14.0}}) {
        // Points 5 and 6 share the same leading parts, 6930 and 12. Typed in full, point 5 is
        // 6930, 0012 and 0005 in a row, as used below.
        TDSezRec_2 b = Bod(6930, 12, uint16_t(bo), x, y);
        // The list converts the number to its own form, and the point needs it set before PutBod
        // so that typing the number can find it.
        b.CbN = list->ToCislo(MakeCisloBoduM2(-1, 6930, 12, uint16_t(bo), 0));
        ASSERT_GE(list->PutBod(b), 0);
    }
    // Setting the text alone starts nothing; the message stands for Enter in the field, and Drain
    // lets the work it posts finish.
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
    // The two colours tell two failures apart: yellow for a number that reads well but has no
    // point, as 99 was never put in the list, and red for text that is no number. Neither adds a
    // vertex.
    EXPECT_EQ(w.oeCisBod->palette().color(QPalette::Base), QColor(Qt::yellow)) << "not in the list";
    type("abc");
    EXPECT_EQ(w.oeCisBod->palette().color(QPalette::Base), QColor(Qt::red)) << "no number";
    EXPECT_EQ(Vertices(), 3);

    // A point dragged from the list window.
    MainPom().DragBod() = {list, Bod(6930, 12, 6, 22, 14), 1};
    MainPom().DragBod().Bod.CbN = list->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 6, 0));
    QMimeData dragged;
    dragged.setData("application/x-tarvo-sezlst-point", "1");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.oeCisBod, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the field takes the list's point";
    // Cleared first, so that the status bits tested below can only come from the drop.
    Q->VertN = {};
    w.PointDropped(); // a drop outside a real drag never reaches the field
    EXPECT_EQ(w.oeCisBod->text().toStdString(), list->TiskCisBod(MainPom().DragBod().Bod.CbN));
    // The mask 6 covers two bits, and both have to be set; one alone would give 2 or 4.
    EXPECT_EQ(Q->VertN.StatQ & 6, 6) << "checked: the point's vertex data is ready";
    EXPECT_EQ(Vertices(), 3) << "a drop only fills the field";

    w.oeCisBod->setText("7");
    // With nothing selected beforehand, the selected 7 below proves that the notice reached the
    // field.
    w.oeCisBod->deselect();
    EXPECT_EQ(Q->SendToEditForm(1, 0), 0) << "the drawing's notice reaches the tool";
    EXPECT_EQ(w.oeCisBod->selectedText().toStdString(), "7") << "and hands it the point-number field";

    std::vector<int64_t> groups;
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZSKUPINA)
            groups.push_back(m.WParam);
    });
    // The last four digits are 0000, so the number names group 13 and no point in it. One
    // GDM_SEZSKUPINA message goes out, and the field is set to 1.
    type("693000130000");
    MessageBus().Unregister(form);
    EXPECT_EQ(w.oeCisBod->text().toStdString(), "1") << "a group: the field starts its numbers";
    EXPECT_EQ(groups.size(), 1u);
}

} // namespace
} // namespace tarvo::test
