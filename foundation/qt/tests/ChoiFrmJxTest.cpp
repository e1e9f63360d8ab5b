#include "foundation/qt/ChoiFrmJx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace tarvo;

namespace {

// Acts on the modal choice window once it is open.
void WhenShown(std::function<void(TFChoiceJx*)> act) {
    QTimer::singleShot(0, [act] {
        if (auto* form = dynamic_cast<TFChoiceJx*>(QApplication::activeModalWidget()))
            act(form);
    });
}

const std::vector<std::string> Items = {"Rozbalit a otevřít (importovat)", "Jen rozbalit", "Nic"};

TEST(ChoiFrmJx, FirstChoiceSelectedForNegativeIndex) {
    TFChoiceJx form;
    form.Setup("Archiv", Items, {}, -1, true);
    EXPECT_EQ(form.SelectedIndex(), 0);
    form.Setup("Archiv", Items, {}, 7, true);
    EXPECT_EQ(form.SelectedIndex(), 2);
    EXPECT_EQ(form.windowTitle().toStdString(), "Archiv");
}

// The question is read in the window as well as in its caption.
TEST(ChoiFrmJx, TheQuestionIsShownAboveTheChoices) {
    const std::string question =
        "Vstupní vfk soubor obsahuje psedonymizovaná data. Zvolte proto další postup";
    TFChoiceJx form;
    form.Setup(question, {"Převést VFK", "VFK nepřevádět", "Zastavit import"}, {}, 0, true);
    form.show();
    EXPECT_EQ(form.Question()->text().toStdString(), question);
    EXPECT_TRUE(form.Question()->isVisible());
    EXPECT_GE(form.Question()->width(), form.Question()->sizeHint().width()) << "the line is not cut";
    EXPECT_LT(form.Question()->geometry().bottom(),
              form.findChild<QRadioButton*>()->mapTo(&form, QPoint()).y());
}

TEST(ChoiFrmJx, OneDescriptionLineHasNoList) {
    TFChoiceJx form;
    form.Setup("Archiv", Items, {"jen jedna"}, 0, false);
    EXPECT_EQ(form.Lbox()->height(), 0);
    EXPECT_TRUE(form.BtnCancel()->isHidden());
    form.Setup("Archiv", Items, {"a", "b", "c"}, 0, true);
    EXPECT_EQ(form.Lbox()->maximumHeight(), 3 * 13 + 4);
    EXPECT_FALSE(form.BtnCancel()->isHidden());
}

TEST(ChoiFrmJx, OnlyOkReturnsTheChoice) {
    WhenShown([](TFChoiceJx* f) { f->BtnOK()->click(); });
    EXPECT_EQ(ZobrazVolbu("Archiv", Items, {}, 1, true), 1);

    WhenShown([](TFChoiceJx* f) { f->BtnCancel()->click(); });
    EXPECT_EQ(ZobrazVolbu("Archiv", Items, {}, 1, true), -1);

    WhenShown([](TFChoiceJx* f) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f, &esc);
    });
    EXPECT_EQ(ZobrazVolbu("Archiv", Items, {}, 2, false), -1);
}

} // namespace
