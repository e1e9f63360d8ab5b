/*
 * Opens six tool windows one after another, each by its command, and checks that they are visible,
 * can be drawn and carry their Czech captions. Captions gathers the texts of a window into a set,
 * and the test looks up the expected ones from its table there.
 */
#include "ToolFixture.h"

#include "tools/EditPcb.h"
#include "tools/MovEl1.h"
#include "tools/RotacePopisu.h"
#include "tools/TvorPcb.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <set>

namespace tarvo::test {
namespace {

// The captions a window shows: its title, its labels, buttons, group boxes and pages.
std::set<std::string> Captions(QWidget& w) {
    // The set drops order and repeats. findChildren goes through all levels and does not ask for
    // visibility, so captions of hidden controls and of pages at the back count too. Page titles
    // belong to the tab widget, not to a label, and are read separately.
    std::set<std::string> s{w.windowTitle().toStdString()};
    for (const QLabel* l : w.findChildren<QLabel*>())
        s.insert(l->text().toStdString());
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        s.insert(b->text().toStdString());
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        s.insert(g->title().toStdString());
    for (const QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            s.insert(t->tabText(i).toStdString());
    return s;
}

class LabelWindowsTest : public ToolTest {};

// Each command opens its window; the offscreen grab is drawn and the window carries its Czech captions.
TEST_F(LabelWindowsTest, TheWindowsShowTheirCzechCaptions) {
    Start();
    // The lists need not be complete, as extra captions in a window do no harm. Texts are compared
    // whole, with the & of the shortcut letter, so moving a shortcut fails the test.
    const struct {
        TCmd cmd;
        TWinClass cls;
        std::vector<std::string> captions;
    } cases[] = {
        {TCmd::fnLyxElMove, TWinClass::TFMovEl1, {"Posun", "P&oloha", "Centr.", "Není", "Stočení", "&Uzamčeno", "Odsazení", "OK", "Zpět", "Storno"}},
        {TCmd::fnLyxTvorPcb, TWinClass::TFTvorPCB, {"Pro body", "&S kresbou", "&Založit", "&Vypsat", "O&znač body", "U akt.ZPMZ jen číslo", "Vložit jako zrušené"}},
        {TCmd::fnLyxTvorPvb, TWinClass::TFTvorPVB, {"PVB", "Výška=&0", "&Pozice tečky =poloha bodu", "&Metry", "&Desetiny"}},
        {TCmd::fnLyxEditPCB, TWinClass::TFEditPcb, {"&Poloha", "&Stoč:", "Zrušeno", "Podtrženo", "Ok", "Storno"}},
        {TCmd::fnLyxEditPVB, TWinClass::TFEditPvb, {"&Poloha", "&Pozice tečky =poloha bodu", "&Neprůhledně"}},
        {TCmd::fnLyxRotPopis, TWinClass::TFRotacePopisu, {"&Nastav rotaci", "&Vyber stočené", "Rotace=Stočení", "Pouze je-li rotace=", "&Nové stočení :", "Storno"}},
    };
    for (const auto& c : cases) {
        Run(c.cmd);
        auto* w = dynamic_cast<QWidget*>(ShellWindows().AppWindow(c.cls, false));
        // A missing window ends the whole test here, while a missing caption is reported and the
        // loop goes on.
        ASSERT_NE(w, nullptr) << int(c.cls);
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const std::set<std::string> have = Captions(*w);
        for (const std::string& caption : c.captions)
            EXPECT_TRUE(have.contains(caption)) << w->objectName().toStdString() << ": " << caption;
        Run(c.cmd);
    }
}

} // namespace
} // namespace tarvo::test
