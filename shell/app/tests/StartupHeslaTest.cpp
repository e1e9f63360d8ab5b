// The passwords of a drawing through the program: entered over the drawing under edit, kept scrambled in
// the drawing's header (decoded here from the record layout alone), asked for when the drawing is opened
// again through the open dialog, and written out in the clear nowhere.
#include "appearance/qt/QydHesla.h"
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

// The text a 40-byte password record of the header holds: bytes 22 to 39 combined with the key at 5 (16
// bytes, cyclic), the length Len + LenA - LenB (bytes 38, 4 and 39).
std::string Decode(const std::string& file, size_t ofs) {
    std::ifstream in(file, std::ios::binary);
    std::string b(40, '\0');
    in.seekg(std::streamoff(ofs));
    in.read(b.data(), 40);
    for (size_t i = 22; i < 40; ++i)
        b[i] = char(uint8_t(b[i]) ^ uint8_t(b[5 + (i - 22) % 16]));
    const uint8_t len = uint8_t(uint8_t(b[38]) + uint8_t(b[4]) - uint8_t(b[39]));
    return b.substr(22, std::min<size_t>(len, 16));
}

class StartupHeslaTest : public StartupTest {
protected:
    // The file opened as the open dialog of reference drawings opens it; the drawing, none when refused.
    TGdsPoly* Otevri(const std::string& file, bool readOnly) {
        Dialogs.OpenChoices.push_back(TOpenChoice{{file}, readOnly, ""});
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        const int32_t i = MainPom().GDB->FindSourceName(file);
        return i >= 0 ? dynamic_cast<TGdsPoly*>(MainPom().GDB->GDS_L[size_t(i)]) : nullptr;
    }
    void Zavri(TGdsPoly* g) {
        if (g)
            MainPom().GDB->DelGDS(g, true);
    }
    // The password dialog answered with the texts in turn, one per OK; Asked counts its checks.
    void Odpovidej(std::vector<QString> texts) {
        QTimer::singleShot(0, [this, texts] {
            auto* d = dynamic_cast<TFQydHesla*>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++Asked;
            for (const QString& t : texts) {
                if (!d->isVisible())
                    break;
                (d->EdEditace->isEnabled() ? d->EdEditace : d->EdOtevreni)->setText(t);
                d->accept();
            }
            if (d->isVisible())
                d->reject();
        });
    }
    // Both passwords entered over the drawing, confirmed.
    void Zadej(TGdsPoly& g, const QString& open, const QString& edit) {
        QTimer::singleShot(0, [=] {
            auto* d = dynamic_cast<TFQydHesla*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->EdOtevreni->setText(open), d->EdOtevreni2->setText(open);
            d->EdEditace->setText(edit), d->EdEditace2->setText(edit);
            d->accept();
        });
        Dialogs.Answers.push_back(mrYes);
        g.ZadejHesla();
    }
    // Every file of the home folder, whether it holds the text.
    bool AnywhereInHome(const std::string& text) const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(Home.Path))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                const std::string s{std::istreambuf_iterator<char>(in), {}};
                if (s.find(text) != std::string::npos)
                    return true;
            }
        return false;
    }
    int Asked = 0;
};

TEST_F(StartupHeslaTest, PasswordsAreAskedForThroughTheRealOpen) {
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string both = Home.Write("hesla/Obe.QYD", std::string(b.begin(), b.end()));
    const std::string editOnly = Home.Write("hesla/Edit.QYD", std::string(b.begin(), b.end()));
    std::string openText, editText, editOnlyText;
    bool editOpensRo = false, wrongThrice = false, editOnlyRo = false, firstSixteen = false, rw = false;
    int askedEditOnly = -1;
    std::vector<std::string> protocol;
    const int rc = Run([&](TMainForm& main) {
        const auto prn = MainPom().DoAddPrn;
        MainPom().DoAddPrn = [&protocol, prn](bool crlf, const std::string& text) {
            protocol.push_back(text);
            if (prn)
                prn(crlf, text);
        };
        // 18 characters with blanks around: the first 16 are the password.
        if (TGdsPoly* g = Otevri(both, false)) {
            Zadej(*g, "  Otevreni-heslo-XY  ", "Editace-heslo");
            Zavri(g);
        }
        openText = Decode(both, 784);
        editText = Decode(both, 824);
        // Both set, read-only: the edit password opens.
        Odpovidej({"Editace-heslo"});
        TGdsPoly* g = Otevri(both, true);
        editOpensRo = g && g->Gds_RO() && Asked == 1;
        Zavri(g);
        // For editing only the edit password; three wrong ones refuse the drawing.
        Odpovidej({"Otevreni-heslo-X", "spatne", "Otevreni-heslo-XY"});
        g = Otevri(both, false);
        wrongThrice = !g && Asked == 2;
        Zavri(g);
        // The open password typed in full or by its first 16 characters.
        Odpovidej({" Otevreni-heslo-X "});
        g = Otevri(both, true);
        firstSixteen = g && g->Gds_RO();
        Zavri(g);
        Odpovidej({"Editace-heslo"});
        g = Otevri(both, false);
        rw = g && !g->Gds_RO();
        Zavri(g);
        // An edit password alone: read-only without a question.
        if (TGdsPoly* e = Otevri(editOnly, false)) {
            Zadej(*e, "", "jen-editace");
            Zavri(e);
        }
        editOnlyText = Decode(editOnly, 824);
        const int before = Asked;
        Odpovidej({});
        g = Otevri(editOnly, true);
        editOnlyRo = g && g->Gds_RO();
        askedEditOnly = Asked - before;
        Zavri(g);
        MainPom().DoAddPrn = prn;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(openText, "Otevreni-heslo-X");
    EXPECT_EQ(editText, "Editace-heslo");
    EXPECT_TRUE(editOpensRo);
    EXPECT_TRUE(wrongThrice);
    EXPECT_TRUE(firstSixteen);
    EXPECT_TRUE(rw);
    EXPECT_EQ(editOnlyText, "jen-editace");
    EXPECT_TRUE(editOnlyRo);
    EXPECT_EQ(askedEditOnly, 0);
    // Nothing of the passwords in the protocol, the messages or any file of the home folder.
    for (const std::string secret : {"Otevreni-heslo", "Editace-heslo", "jen-editace", "spatne"}) {
        for (const std::string& line : protocol)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const std::string& line : Dialogs.Shown)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_FALSE(AnywhereInHome(secret)) << secret;
    }
}

} // namespace
} // namespace tarvo::test
