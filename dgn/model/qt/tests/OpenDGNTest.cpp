#include "dgn/model/qt/OpenDGN.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "jobs/PrepsatU.h"             // prOverwrite, prAppend, prNewName
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

// The dialog's asks answered by script, what they showed recorded.
struct TScriptedAsks {
    std::deque<std::string> OpenNames;
    std::deque<int32_t> PrepsatAnswers;
    std::deque<bool> Answers;
    std::vector<std::string> Shown;

    void Bind() {
        OpenDgnPorts().OpenSeed = [this](QWidget*, const std::string& title, const std::string&,
                                         const std::string&) {
            Shown.push_back(title);
            if (OpenNames.empty())
                return std::optional<std::string>();
            std::optional<std::string> name = OpenNames.front();
            OpenNames.pop_front();
            return name;
        };
        OpenDgnPorts().DotazPrepsat = [this](const std::string& file) {
            Shown.push_back(file);
            const int32_t a = PrepsatAnswers.empty() ? prNewName : PrepsatAnswers.front();
            if (!PrepsatAnswers.empty())
                PrepsatAnswers.pop_front();
            return a;
        };
        OpenDgnPorts().Potvrdit = [this](QWidget*, const std::string&, const std::string& text) {
            Shown.push_back(text);
            const bool a = !Answers.empty() && Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            return a;
        };
    }
};

// The dialog over a test folder with scripted asks and the settings file of the test.
class OpenDGNTest : public ::testing::Test {
protected:
    OpenDGNTest() {
        platform::MessageBus().Reset();
        Dialogs.Bind();
        FilesCtx().CachedIniName = Path("tarvo.ini");
        FilesCtx().DefaultInstallDirs.clear();
        Seed = Path("seed2d.dgn");
        std::ofstream(Seed, std::ios::binary) << DgnSeed2D();
    }
    ~OpenDGNTest() override {
        FilesCtx().CachedIniName.clear();
        OpenDgnPorts() = {};
        platform::MessageBus().Reset();
    }
    std::string Path(const std::string& name) const { return Temp.Root.Path + "/" + name; }
    std::string Ini(const char* key) const {
        return platform::TMemIniFile(Path("tarvo.ini")).ReadString(DgnOpenSekce, key, "");
    }

    TTempDirGuard Temp;
    TScriptedAsks Dialogs;
    std::string Seed;
};

TEST_F(OpenDGNTest, ANewNameInCreateModeBecomesACopyOfTheSeed) {
    TOpenDGN d(true, Seed);
    d.SetSlozka(Temp.Root.Path);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Otevření DGN");
    d.edName->setText("pokus");
    EXPECT_EQ(d.Stav().Info, "Nový soubor");
    for (const char* bad : {"a;b", "a,b", "a=b", "a<b", "a>b", "a\"b", "a[b", "a]b", "a|b", "a*b"}) {
        d.edName->setText(bad);
        EXPECT_FALSE(d.OkBtn->isEnabled()) << bad;
    }
    // Enter on a name in another existing folder shows that folder.
    std::filesystem::create_directories(Path("sub"));
    d.edName->setText(QString::fromStdString(Path("sub/pokus")));
    d.Enter();
    EXPECT_EQ(d.Slozka(), Path("sub/"));
    EXPECT_EQ(d.edName->text(), "pokus");
    EXPECT_FALSE(d.result() == QDialog::Accepted);
    d.SetSlozka(Temp.Root.Path);
    Dialogs.Answers.push_back(true);
    d.OkBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.FileName(), Path("pokus.DGN"));
    EXPECT_EQ(Dialogs.Shown.back(), "Založit nový soubor\r" + Path("pokus.DGN"));
    EXPECT_EQ(platform::ReadWholeFile(Path("pokus.DGN")), DgnSeed2D());
    EXPECT_EQ(Ini("SeedHist"), Seed);
    EXPECT_EQ(Ini("SeedFile"), Seed);
}

TEST_F(OpenDGNTest, AnExistingFileByTheAnswerOfTheFileExistsPrompt) {
    const std::string stary = Path("stary.dgn");
    struct Case {
        int32_t answer;
        bool closes;
        bool replaced;
    };
    for (const Case c :
         {Case{prOverwrite, true, true}, Case{prNewName, false, false}, Case{prAppend, true, false}}) {
        std::ofstream(stary, std::ios::binary) << "old";
        TOpenDGN d(true, Seed);
        d.SetSlozka(Temp.Root.Path);
        d.show();
        d.edName->setText("stary.dgn");
        Dialogs.PrepsatAnswers.push_back(c.answer);
        d.OkBtn->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.closes) << c.answer;
        EXPECT_EQ(platform::ReadWholeFile(stary) == DgnSeed2D(), c.replaced) << c.answer;
    }
}

TEST_F(OpenDGNTest, WithoutSeedsTheChooserOpensAtOnceAndOpenModeKeepsTheHistory) {
    std::filesystem::remove(Path("tarvo.ini"));
    {
        TOpenDGN d(true, "");
        d.SetSlozka(Temp.Root.Path);
        Dialogs.OpenNames.push_back(Seed);
        d.show();
        platform::MessageBus().processPendingMessages();
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.back(), "Vyberte vzorový výkres (Seed)");
        EXPECT_EQ(d.CbxSeed->currentText().toStdString(), Seed);
        d.close();
        EXPECT_EQ(d.FileName(), "") << "closing by the frame is Storno";
    }
    EXPECT_EQ(Ini("SeedHist"), Seed);
    platform::TMemIniFile f(Path("tarvo.ini"));
    f.WriteString(DgnOpenSekce, "SeedHist", "");
    f.UpdateFile();
    TOpenDGN o(false, "");
    o.SetSlozka(Temp.Root.Path);
    o.show();
    platform::MessageBus().processPendingMessages();
    EXPECT_FALSE(o.CbxSeed->isEnabled());
    o.edName->setText("chybi");
    EXPECT_EQ(o.Stav().Info, "Nový soubor nelze založit");
    o.OkBtn->click();
    EXPECT_NE(o.result(), QDialog::Accepted) << "open mode needs an existing file";
    o.reject();
    EXPECT_EQ(Ini("SeedHist"), "") << "only create mode writes the history";
}

// A dialog whose program left an ask unbound is not made: its buttons would do nothing.
TEST_F(OpenDGNTest, AnUnboundAskRaises) {
    for (int unbound = 0; unbound < 3; ++unbound) {
        Dialogs.Bind();
        TOpenDgnPorts& p = OpenDgnPorts();
        if (unbound == 0)
            p.OpenSeed = nullptr;
        else if (unbound == 1)
            p.DotazPrepsat = nullptr;
        else
            p.Potvrdit = nullptr;
        EXPECT_THROW(TOpenDGN(true, Seed), platform::Exception) << unbound;
        std::string file, seed = Seed;
        EXPECT_THROW(ZvolDgn(Temp.Root.Path, seed, true, file, ""), platform::Exception) << unbound;
    }
}

// A program without dialogs of its own asks through Qt's: the file-exists prompt shows nothing for a
// file that is not there, the question reads "Ano" and "Ne".
TEST(OpenDgnQtAsks, PromptAndQuestion) {
    TTempDirGuard temp;
    EXPECT_EQ(OpenDgnQtPrepsat(temp.Root.Path + "/none.dgn"), 1);
    for (const bool yes : {true, false}) {
        std::vector<std::string> buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            buttons = {box->windowTitle().toStdString(), box->text().toStdString(),
                       box->button(QMessageBox::Yes)->text().toStdString(),
                       box->button(QMessageBox::No)->text().toStdString()};
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(OpenDgnQtPotvrdit(nullptr, "Dotaz", "Založit nový soubor"), yes);
        EXPECT_EQ(buttons, (std::vector<std::string>{"Dotaz", "Založit nový soubor", "Ano", "Ne"}));
    }
}

// The seed's open dialog gives the file chosen as it is, also without an extension; none when cancelled.
TEST(OpenDgnQtAsks, SeedOpenDialog) {
    TTempDirGuard temp;
    const std::string seed = temp.Root.Path + "/seed";
    std::ofstream(seed) << "x";
    for (const bool choose : {true, false}) {
        QWidget owner;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            parent = d->parentWidget();
            if (choose) {
                d->selectFile(QString::fromStdString(seed));
                static_cast<QDialog*>(d)->accept(); // through the dialog, as its OK button
            } else {
                d->reject();
            }
        });
        const std::optional<std::string> s =
            OpenDgnQtSeed(&owner, "Vyberte vzorový výkres (Seed)", "Vzorový výkres DGN (*.dgn)", "DGN");
        EXPECT_EQ(parent, &owner) << "owned by the dialog that asks";
        EXPECT_EQ(s, choose ? std::optional<std::string>(seed) : std::nullopt);
    }
}

} // namespace
} // namespace tarvo::test
