/*
 * Checks the window that links a text with a line: it takes one pick of each, offers OK when it
 * has both, and gives the link the next free id. The fixture adds a text to the drawing, finds a
 * line already there and sets snap mode 3 before the command starts, so that the return to that
 * mode on closing can be seen. PressOn hands picks straight to the window through the shared
 * search result.
 */
#include "ToolFixture.h"

#include "store/tests/TestRepos.h" // Full
#include "tools/VlozAsoc.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <set>

namespace tarvo::test {
namespace {

class VlozAsocTest : public ToolTest {
protected:
    TFVlozAsoc& Started() {
        Start(true, {Feature(1, 2, "Hranice")});
        TElemObj text(Q->Repos(), Full(17));
        text.LoadFromPel(TextRecordABC());
        Text = Q->Repos()->AddObj(text);
        TAbstractRepos& r = *Q->Repos();
        // Numbers below Text belong to elements that were there before it; the first one of type
        // 115 is taken, and Line stays 0 if there is none.
        for (int32_t n = 1; n < Text && !Line; ++n)
            if (r.GotoObj_(r.i_St, n) && r.i_St.ActObj->TypEl() == 115)
                Line = n;
        MainPom().SetSnap(3); // the user's mode, which ends of commands go back to
        MainPom().aC.HledPar = 3;
        Drain();
        Run(TCmd::fnLyxAsocTxt);
        auto* w = ShellWindows().Find<TFVlozAsoc>(TWinClass::TFVlozAsoc);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // A left press on element n of the drawing, as the drawing forwards it.
    void PressOn(TFVlozAsoc& w, int32_t n) {
        TBlizkeGds& found = *Disp().BlizkeGlob;
        // Earlier hits are cleared, so element n is the only candidate when the window handles the
        // press.
        found.Clear();
        TBlizObj b;
        b.o.Source = Q->GdsHandle();
        b.o.Data.IDO4 = n;
        found.AddBlizObj(b, THledRec{});
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evBroker = &Broker();
        e.evShift = {platform::ssLeft};
        w.CmdEvent(e);
        Drain();
    }
    // The painted colours inside a child's rectangle of the grab.
    static size_t Colours(const QImage& shot, const QWidget& c) {
        std::set<QRgb> colours;
        // The geometry is relative to the parent, so it fits the grab only for a direct child of
        // the grabbed window, at one image pixel per widget pixel.
        const QRect r = c.geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                colours.insert(shot.pixel(x, y));
        return colours.size();
    }

    int32_t Text = 0, Line = 0; // the drawing's own line
};

TEST_F(VlozAsocTest, TheWindowFollowsThePicksAndGivesTheSnapBack) {
    TFVlozAsoc& w = Started();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Propojení popisu a kresby");
    EXPECT_EQ(Disp().HledGlob.HledPar, 1) << "snap mode 1 while the window is open";
    EXPECT_EQ(w.OldSnap, 3);
    // Read before any pick: the window shows this id in advance, and OK must use exactly this one.
    const uint32_t next = Q->Repos()->MaxAsocID() + 1;
    EXPECT_EQ(w.LabText->text().toStdString(), "Nezadán");
    EXPECT_EQ(w.LabLine->text().toStdString(), "Nezadána");
    EXPECT_EQ(w.LabAsoc->text().toStdString(), std::to_string(next));
    EXPECT_FALSE(w.BtnOK->isVisible());
    EXPECT_FALSE(w.BtnStorno->isVisible());
    std::vector<std::string> captions;
    for (QLabel* l : w.findChildren<QLabel*>())
        captions.push_back(l->text().toStdString());
    for (const char* c : {"Text: ", "Linie: ", "ID propojení="})
        EXPECT_NE(std::find(captions.begin(), captions.end(), c), captions.end()) << c;

    PressOn(w, Text);
    EXPECT_TRUE(w.BtnStorno->isVisible());
    EXPECT_FALSE(w.BtnOK->isVisible());
    PressOn(w, Line);
    ASSERT_TRUE(w.BtnOK->isVisible());
    // The 21 counts bytes: ů takes two in UTF-8, so the fixed part has 19, leaving room for a
    // one-digit element number and the space.
    EXPECT_EQ(w.LabLine->text().toStdString().substr(0, 21), "2 vrcholů - ElInd=" + std::to_string(Line) + " ");
    const QImage shot = w.grab().toImage();
    EXPECT_LT(w.BtnOK->x(), w.BtnStorno->x()) << "OK, then Storno";
    for (QWidget* c : std::initializer_list<QWidget*>{w.LabText, w.LabLine, w.LabAsoc, w.BtnOK, w.BtnStorno}) {
        EXPECT_TRUE(shot.rect().contains(c->geometry())) << c->objectName().toStdString();
        // A bare background would give a single colour; more than two means that something is
        // drawn there.
        EXPECT_GT(Colours(shot, *c), 2u) << c->objectName().toStdString() << " is painted";
    }

    w.BtnOK->click();
    Drain();
    EXPECT_EQ(Q->Repos()->MaxAsocID(), next) << "OK confirms through the broker";
    EXPECT_EQ(w.LabAsoc->text().toStdString(), std::to_string(next + 1));
    EXPECT_FALSE(w.BtnOK->isVisible());

    w.close();
    Drain();
    EXPECT_EQ(Disp().HledGlob.HledPar, 3) << "the mode before the window opened";
    EXPECT_EQ(MainPom().Cmd, 0) << "closing ends the command";
}

} // namespace
} // namespace tarvo::test
