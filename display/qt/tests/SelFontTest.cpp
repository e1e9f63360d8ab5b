/*
 * Drives the font window through its handlers and controls and checks the parameters, the controls
 * that follow them and the pixels of the preview. The fixture starts a broker, loads the font
 * library at TARVO_GDSFONT and takes the window from SelFontHooks; tests then set known parameters
 * with Caller, act, and read TxtPar or a grabbed image. Where Qt emits no signal for a change made
 * by code, the tests call the handler themselves. The last test listens on the message bus to see
 * who receives the parameters on OK.
 */
#include "display/qt/SelFont.h"

#include "display/DGBroker_View.h"
#include "display/DisplayMsg.h"
#include "display/GdsResFont.h"
#include "display/tests/DisplayFakes.h"
#include "formats/GdsResF_Layout.h" // GdsSigFn
#include "formats/GdsResF_Lib.h"
#include "foundation/qt/QtViewControl.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

std::vector<std::string> Items(const QComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i)
        out.push_back(c.itemText(i).toStdString());
    return out;
}

class FSelFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        // The library must be there before the window, whose constructor fills its lists from it
        // once.
        SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
        BindSelFontWindow(nullptr);
        w = dynamic_cast<TFSelFont*>(SelFontHooks().Window());
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        // The window goes first, while the library and the message bus it was made with still
        // stand.
        UnbindSelFontWindow();
        SetGdsFontLib(nullptr);
        platform::MessageBus().Reset();
    }
    // The caller's parameters: font 0, height 1.7, width 1.5, a header of its own.
    static TGdsTxParam Caller(uint16_t fc = 0) {
        TGdsTxParam p;
        p.my = 1.7;
        p.mx = 1.5;
        p.fc = fc;
        // None of these values is 15, the preview's pen colour, so a header that comes back like
        // this is plainly the caller's.
        p.dhdr = {7, 3, 0, 0, 9, 1};
        return p;
    }
    // The preview as the screen shows it.
    QImage Preview() const { return w->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TFSelFont* w = nullptr;
};

TEST_F(FSelFontTest, TheWindowHoldsItsControls) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Texty");
    EXPECT_EQ(w->GroupBox1->title().toStdString(), "Font");
    EXPECT_EQ(w->Label1->text().toStdString(), "&Výška");
    EXPECT_EQ(w->Label2->text().toStdString(), "Šíř&ka");
    EXPECT_EQ(w->CBxShoda->text().toStdString(), "Shoda");
    EXPECT_EQ(w->Label3->title().toStdString(), " Zarovnání ");
    EXPECT_EQ(w->Label4->text().toStdString(), "Vertikální");
    EXPECT_EQ(w->Label5->text().toStdString(), "Horizontální");
    EXPECT_EQ(Items(*w->TxCv), (std::vector<std::string>{"Nahoře", "Střed", "Dole"}));
    EXPECT_EQ(Items(*w->TxCh), (std::vector<std::string>{"Vlevo", "Střed", "Vpravo"}));
    EXPECT_EQ(w->BitBtn1->text().toStdString(), "OK");
    struct Range {
        QDoubleSpinBox* e;
        double min, value;
    };
    for (const Range& r : {Range{w->oTxVys, 0.02, 1.7}, Range{w->oTxSir, 0.1, 1.5}}) {
        EXPECT_DOUBLE_EQ(r.e->minimum(), r.min) << r.e->objectName().toStdString();
        EXPECT_DOUBLE_EQ(r.e->maximum(), 1310.7);
        EXPECT_DOUBLE_EQ(r.e->singleStep(), 0.02);
        EXPECT_DOUBLE_EQ(r.e->value(), r.value);
    }
    EXPECT_EQ(w->DrawGrid1->rowCount(), 3);
    EXPECT_EQ(w->DrawGrid1->columnCount(), 3);
    EXPECT_EQ(w->DrawGrid1->rowHeight(0), 12);
    EXPECT_EQ(w->DrawGrid1->columnWidth(0), 12);
    EXPECT_EQ(w->PreviewView().ViewName, "Fonty");
    EXPECT_TRUE(w->PreviewView().ForceScale);
    EXPECT_EQ(SelFontHooks().Window(), w) << "one window";
}

TEST_F(FSelFontTest, TheListsHoldTheLibrarysFontsSortedEachWithItsNumber) {
    std::vector<std::pair<std::string, int32_t>> names, numbers;
    GdsFontLib()->ListFont(names, 1, false);
    GdsFontLib()->ListFont(numbers, 2, false);
    ASSERT_GT(names.size(), 1u);
    ASSERT_EQ(w->FnList->count(), int(names.size()));
    ASSERT_EQ(w->FnNumList->count(), int(numbers.size()));
    for (int i = 0; i < w->FnList->count(); ++i) {
        if (i > 0) {
            EXPECT_LE(QString::compare(w->FnList->itemText(i - 1), w->FnList->itemText(i), Qt::CaseInsensitive), 0);
        }
        const std::pair<std::string, int32_t> item{w->FnList->itemText(i).toStdString(), w->FnList->itemData(i).toInt()};
        EXPECT_NE(std::find(names.begin(), names.end(), item), names.end()) << item.first;
    }
    // The numbers must rise strictly, so a duplicate fails here, while two names may compare equal
    // above.
    for (int i = 1; i < w->FnNumList->count(); ++i)
        EXPECT_LT(w->FnNumList->itemData(i - 1).toInt(), w->FnNumList->itemData(i).toInt());
    EXPECT_EQ(w->FnList->currentIndex(), 0) << "the first font is chosen";
    EXPECT_EQ(w->FnNumList->currentData(), w->FnList->currentData());

    w->SetTxtPar(Caller());
    w->show();
    const QImage before = Preview();
    const int last = w->FnList->count() - 1;
    // setCurrentIndex emits no activated, so the handler is called by hand. The last entry is not
    // the first, which was chosen at the start, as the list is known to hold at least two.
    w->FnList->setCurrentIndex(last);
    w->FnListClick();
    const int32_t fn = w->FnList->itemData(last).toInt();
    EXPECT_EQ(w->TxtPar().fn, fn);
    EXPECT_EQ(w->FnNumList->currentData().toInt(), fn) << "the number follows the name";
    EXPECT_NE(Preview(), before) << "the preview is drawn in the new font";

    // setEditText emits editTextChanged itself, so FnNumListChange runs without a call.
    w->FnNumList->setEditText(QString::number(w->FnNumList->itemData(0).toInt()));
    EXPECT_EQ(w->TxtPar().fn, w->FnNumList->itemData(0).toInt()) << "a typed number in the list";
    EXPECT_EQ(w->FnList->currentData().toInt(), w->TxtPar().fn);
}

TEST_F(FSelFontTest, TheJustificationControlsShowAndSetTheCode) {
    w->SetTxtPar(Caller(200));
    EXPECT_EQ(w->TxCh->currentText().toStdString(), "Vlevo") << "an unknown code shows bottom left";
    EXPECT_EQ(w->TxCv->currentText().toStdString(), "Dole");
    EXPECT_EQ(w->DrawGrid1->currentRow(), 2);
    EXPECT_EQ(w->DrawGrid1->currentColumn(), 0);
    // Rows run from top to bottom and columns from left to right, with code 64 * (2 - row) + 16 *
    // column: top centre is 128 + 16 = 144.
    const uint16_t table[3][3] = {{128, 144, 160}, {64, 80, 96}, {0, 16, 32}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            w->DrawGrid1SelectCell(r, c);
            EXPECT_EQ(w->TxtPar().fc, table[r][c]) << r << "," << c;
            EXPECT_EQ(w->TxCv->currentIndex(), r);
            EXPECT_EQ(w->TxCh->currentIndex(), c);
        }
    // Both boxes change without running a handler; TxChClick then takes the two indices together,
    // horizontal 1 and vertical 0, which is the table's 144.
    w->TxCh->setCurrentIndex(1);
    w->TxCv->setCurrentIndex(0);
    w->TxChClick();
    EXPECT_EQ(w->TxtPar().fc, 144);
    EXPECT_EQ(w->DrawGrid1->currentRow(), 0);
    EXPECT_EQ(w->DrawGrid1->currentColumn(), 1);
}

TEST_F(FSelFontTest, TheSizeEditsRoundAndShodaMovesBoth) {
    w->SetTxtPar(Caller());
    EXPECT_FALSE(w->CBxShoda->isChecked());
    // Passed to the handler directly, because the edit would raise 0.001 to its minimum of 0.02
    // and hide that Model refuses it.
    w->TxVysChange(0.001);
    EXPECT_DOUBLE_EQ(w->TxtPar().my, 1.7) << "ignored";
    // Through the edit: valueChanged brings 0.05 to Model, which holds 0.1, and ShowSizes writes
    // that back.
    w->oTxVys->setValue(0.05);
    EXPECT_DOUBLE_EQ(w->TxtPar().my, 0.1);
    EXPECT_DOUBLE_EQ(w->oTxVys->value(), 0.1) << "written back";
    // The edit would round 1.735 to two decimals itself; called directly, the handler shows that
    // Model does the rounding.
    w->TxVysChange(1.735);
    EXPECT_DOUBLE_EQ(w->TxtPar().my, 1.74);
    EXPECT_DOUBLE_EQ(w->oTxVys->value(), 1.74);
    EXPECT_DOUBLE_EQ(w->TxtPar().mx, 1.5) << "without Shoda the width stays";
    w->CBxShoda->setChecked(true);
    w->oTxSir->setValue(2.4);
    EXPECT_DOUBLE_EQ(w->TxtPar().mx, 2.4);
    EXPECT_DOUBLE_EQ(w->TxtPar().my, 2.4) << "with Shoda the height follows";
    EXPECT_DOUBLE_EQ(w->oTxVys->value(), 2.4);
}

} // namespace

namespace {

QRgb ToRgb(platform::TColor c) {
    // TColor holds red in the low byte and blue in the third, so 0x0000FF becomes qRgb(255, 0, 0).
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The runs of rows that hold ink: first and last row, leftmost and rightmost ink column.
struct TBand {
    int Top, Bottom, Left, Right;
};

// A row with ink extends the last band if that ended one row above, widening its sides, else it
// starts a new one; a row without ink is skipped. Ink in rows 3, 4 and 7 gives the bands 3 to 4
// and 7 to 7. Text lines that touch would count as one band. The mask keeps alpha out of the
// comparison.
std::vector<TBand> InkBands(const QImage& img, QRgb ink) {
    std::vector<TBand> bands;
    for (int y = 0; y < img.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        if (left < 0)
            continue;
        if (!bands.empty() && bands.back().Bottom == y - 1) {
            TBand& b = bands.back();
            b.Bottom = y;
            b.Left = std::min(b.Left, left);
            b.Right = std::max(b.Right, right);
        } else {
            bands.push_back({y, y, left, right});
        }
    }
    return bands;
}

TEST_F(FSelFontTest, ThePreviewWritesTheThreeSampleLinesInColour15) {
    w->SetTxtPar(Caller());
    w->show();
    const QImage img = Preview();
    const TGDView& v = w->PreviewView();
    const QRgb ink = ToRgb(v.FVColTab[15]), background = ToRgb(v.FVColTab[255]);
    // With equal colours ink could not be told from background and the counts below would mean
    // nothing.
    ASSERT_NE(ink & 0xFFFFFF, background & 0xFFFFFF);
    // Pixels of neither colour are counted, so a smoothed edge or a frame line would fail the
    // test.
    int other = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            other += (img.pixel(x, y) & 0xFFFFFF) != (ink & 0xFFFFFF) && (img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    EXPECT_EQ(other, 0) << "nothing but the lines on the background";
    const std::vector<TBand> bands = InkBands(img, ink);
    ASSERT_EQ(bands.size(), 3u) << "three lines apart";
    // The 21 digits and signs make the shortest line, the capitals are wider than the small letters.
    EXPECT_LT(bands[0].Right, bands[1].Right);
    EXPECT_LT(bands[1].Right, bands[2].Right);
    EXPECT_LT(bands[2].Right, img.width() - 1) << "the longest line ends inside the box";
    for (const TBand& b : bands) {
        EXPECT_GT(b.Left, 0) << "each line starts inside the box";
        // One pixel of play, since the lines start with different characters.
        EXPECT_NEAR(b.Left, bands[0].Left, 1) << "all three from one margin";
    }
}

} // namespace

namespace {

TEST_F(FSelFontTest, OkGivesTheCallersHeaderBackToTheToolOrTheMainWindowAndEndsAModalShow) {
    struct TGot {
        std::string To;
        int64_t WParam;
        TGdsTxParam Par;
    };
    std::vector<TGot> got;
    auto listener = [&got](const char* name) {
        return platform::MessageBus().Register([&got, name](platform::TMessage& m) {
            // The pointer form of any_cast gives null for another type instead of throwing, so
            // foreign messages pass by. The parameters are copied, not the pointer, to be compared
            // after the call.
            const auto* p = std::any_cast<const TGdsTxParam*>(&m.LParam);
            if (m.Msg == GDM_TOOLPARAM && p && *p)
                got.push_back({name, m.WParam, **p});
        });
    };
    // Two named receivers show which of them an OK reaches.
    const uint32_t tool = listener("tool");
    platform::MessageBus().SetMainWindow(listener("main"));

    w->SetTxtPar(Caller());
    w->SetEditForm(tool);
    w->Show();
    EXPECT_EQ(w->TxtPar().dhdr.PenC, 15) << "the preview writes in colour 15";
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].To, "tool");
    EXPECT_EQ(got[0].WParam, 9);
    EXPECT_EQ(got[0].Par.dhdr, Caller().dhdr) << "the caller's header back";
    EXPECT_TRUE(w->isVisible()) << "beside a tool window it stays";

    // hideEvent sets the receiver to 0, after which OK goes to the main window.
    w->hide(); // lets the tool window go
    w->SetTxtPar(Caller(144));
    // Queued beforehand because ShowModal does not return until the dialog ends; the click runs
    // once its event loop turns.
    QTimer::singleShot(0, w->BitBtn1, &QPushButton::click);
    EXPECT_TRUE(w->ShowModal());
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].To, "main");
    EXPECT_EQ(w->TxtPar().fc, 144) << "a modal caller reads the choice";
    EXPECT_EQ(w->TxtPar().dhdr, Caller().dhdr);
}

} // namespace
