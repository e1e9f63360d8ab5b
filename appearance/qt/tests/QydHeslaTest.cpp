// "Hesla": entering both passwords (the confirmations, the question, closing without OK) and checking the
// one an opening asks for (by the passwords set, three attempts).
#include "appearance/qt/QydHesla.h"

#include "store/DWorkObj_Hooks.h" // hesloOdmitnuto, hesloCteni, hesloEditace
#include "tools/tests/ToolFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace tarvo::test {
namespace {

THesloVyk Zaznam(const char* text) {
    THesloVyk r;
    CreateHeslo(text, r);
    return r;
}

// The outcome table: which password is asked and what an accepted one gives.
TEST(QydHesla, TheCheckByThePasswordsSet) {
    const THesloVyk none = Zaznam(""), set = Zaznam("tajne");
    const struct {
        bool open, edit, ro;
        THesloDotaz asks;
        int32_t accepted;
    } cases[] = {{false, false, true, THesloDotaz::Nic, hesloEditace},
                 {false, false, false, THesloDotaz::Nic, hesloEditace},
                 {false, true, true, THesloDotaz::Nic, hesloCteni},
                 {false, true, false, THesloDotaz::Editace, hesloEditace},
                 {true, false, true, THesloDotaz::Otevreni, hesloCteni},
                 {true, false, false, THesloDotaz::Otevreni, hesloEditace},
                 {true, true, true, THesloDotaz::Otevreni, hesloCteni},
                 {true, true, false, THesloDotaz::Editace, hesloEditace}};
    for (const auto& c : cases) {
        const TKontrolaHesel k = KontrolaHesel(c.open ? set : none, c.edit ? set : none, c.ro);
        EXPECT_EQ(k.Dotaz, c.asks) << c.open << c.edit << c.ro;
        EXPECT_EQ(k.Prijato, c.accepted) << c.open << c.edit << c.ro;
    }
    // Both set, read-only: the edit password opens too; the open one does not edit.
    const THesloVyk open = Zaznam("otevri"), edit = Zaznam("edituj");
    const TKontrolaHesel ro = KontrolaHesel(open, edit, true), rw = KontrolaHesel(open, edit, false);
    EXPECT_TRUE(HesloPrijato(ro, open, edit, "edituj"));
    EXPECT_TRUE(HesloPrijato(ro, open, edit, " otevri "));
    EXPECT_FALSE(HesloPrijato(rw, open, edit, "otevri"));
    // A password longer than 16 characters is its first 16, typed in full or so.
    const THesloVyk dlouhe = Zaznam("abcdefghijklmnopqrs");
    const TKontrolaHesel k = KontrolaHesel(dlouhe, none, false);
    EXPECT_TRUE(HesloPrijato(k, dlouhe, none, "abcdefghijklmnopqrs"));
    EXPECT_TRUE(HesloPrijato(k, dlouhe, none, "abcdefghijklmnop"));
    EXPECT_FALSE(HesloPrijato(k, dlouhe, none, "abcdefghijklmno"));
}

class QydHeslaTest : public ToolTest {
protected:
    // The dialog's fields filled and OK pressed (again while it stays), the last step for what follows.
    static void Vypln(const std::function<void(TFQydHesla&)>& fill, int oks) {
        QTimer::singleShot(0, [=] {
            auto* d = dynamic_cast<TFQydHesla*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            fill(*d);
            for (int i = 0; i < oks && d->isVisible(); ++i)
                d->accept();
            if (d->isVisible())
                d->reject();
        });
    }
};

TEST_F(QydHeslaTest, EnteringBothPasswords) {
    TFQydHesla d;
    THesloVyk open, edit;
    // A confirmation that differs keeps the dialog; Cancel then sets neither.
    Vypln([](TFQydHesla& w) { w.EdOtevreni->setText("a"), w.EdOtevreni2->setText("b"); }, 1);
    EXPECT_FALSE(d.ZadejHesla(open, edit));
    EXPECT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Heslo pro otevření výkresu \nse neshoduje s kontrolnim zadáním");
    EXPECT_FALSE(JeHeslo(open));
    // "Ne" to the question stores both without a password.
    Dialogs.Answers.push_back(mrNo);
    Vypln([](TFQydHesla& w) { w.EdEditace->setText("e"), w.EdEditace2->setText("e"); }, 1);
    EXPECT_FALSE(d.ZadejHesla(open, edit));
    EXPECT_FALSE(JeHeslo(edit));
    Dialogs.Answers.push_back(mrYes);
    Vypln([](TFQydHesla& w) {
        w.EdOtevreni->setText("o"), w.EdOtevreni2->setText("o");
        w.EdEditace->setText(" e "), w.EdEditace2->setText(" e ");
    }, 1);
    EXPECT_TRUE(d.ZadejHesla(open, edit));
    EXPECT_TRUE(HesloShoda(open, "o"));
    EXPECT_TRUE(HesloShoda(edit, "e"));
}

// The check: two wrong entries keep the dialog, the third refuses; the right one gives the opening asked.
TEST_F(QydHeslaTest, ThreeAttempts) {
    const THesloVyk open = Zaznam("otevri"), none = Zaznam("");
    {
        TFQydHesla d;
        Vypln([](TFQydHesla& w) { w.EdOtevreni->setText("spatne"); }, 3);
        EXPECT_EQ(d.TestujHesla(false, open, none), hesloOdmitnuto);
        EXPECT_EQ(d.Pokusy, 3);
    }
    {
        TFQydHesla d;
        Vypln([](TFQydHesla& w) {
            EXPECT_FALSE(w.EdEditace->isEnabled());
            EXPECT_FALSE(w.EdOtevreni2->isVisibleTo(&w));
            w.EdOtevreni->setText("spatne");
            w.accept();
            w.EdOtevreni->setText("otevri");
        }, 1);
        EXPECT_EQ(d.TestujHesla(true, open, none), hesloCteni);
        EXPECT_EQ(d.Pokusy, 1);
        // Nothing of the check stays: the field is empty and the kept records are zero.
        const THesloVyk zero{};
        EXPECT_TRUE(d.EdOtevreni->text().isEmpty());
        EXPECT_EQ(std::memcmp(&d.FOpen, &zero, sizeof zero), 0);
        EXPECT_EQ(std::memcmp(&d.FEdit, &zero, sizeof zero), 0);
        // Entering passwords on the same dialog after a check offers every field again, and wipes them after.
        Dialogs.Answers.push_back(mrYes);
        Vypln([](TFQydHesla& w) {
            EXPECT_TRUE(w.EdOtevreni2->isVisibleTo(&w));
            EXPECT_TRUE(w.EdEditace->isEnabled());
            w.EdEditace->setText("e"), w.EdEditace2->setText("e");
        }, 1);
        THesloVyk o, e;
        EXPECT_TRUE(d.ZadejHesla(o, e));
        EXPECT_TRUE(HesloShoda(e, "e"));
        EXPECT_TRUE(d.EdEditace->text().isEmpty());
    }
    EXPECT_EQ(TestujHeslaDialogem(none, none, false), hesloEditace) << "nothing asked";
}

} // namespace
} // namespace tarvo::test
