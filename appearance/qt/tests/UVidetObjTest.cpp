// "Viditelnost objektů" over a drawing under edit: the feature types used, once each, in their groups; the
// group items; OK and Storno on the set; the visibility file saved and read back; the drawing's default file.
#include "appearance/qt/UVidetObj.h"

#include "foundation/DClasses.h"        // TEBits
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/tests/TestFolders.h"
#include "platform/Path.h" // ExtractFilePath, ChangeFileExt
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/TestRepos.h" // Full
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class UVidetObjTest : public ToolTest {
protected:
    // Parcel lines 1 and 6 (the drawing's line is of 1), an inner line 2, a BPEJ code 3 on three texts and
    // a text type 4; type 5 is in the catalogue only.
    TGdsPoly& Drawing() {
        TGdsPoly& q =
            Start(true, {Described(1, Fea_Line, "Pa", 1), Described(2, Fea_Line, "Vn", 1, 0x80),
                         Described(3, Fea_Text, "Kód BPEJ", 0, 0, 10), Described(4, Fea_Text, "Popis"),
                         Described(5, Fea_Text, "Nic"), Described(6, Fea_Line, "Pb", 1)});
        for (uint16_t idf : {3, 6, 3, 2, 3, 4})
            Element(q, idf);
        return q;
    }
    void Element(TGdsPoly& q, uint16_t idf) {
        TAbstractRepos& r = *q.Repos();
        TElemObj t(&r, Full(17));
        t.LoadFromPel(TextRecordABC());
        TGdsTxParam p;
        p.mx = p.my = 1;
        t.SetText({10.0 + idf, 10}, p, "t", 0, false);
        t.eh().IDF = idf;
        t.ComputeLimits();
        r.AddObj(t);
    }
    // The dialog shown over the drawing with the features of visible set.
    std::unique_ptr<TFVidetObj> Shown(TGdsPoly& q, std::initializer_list<uint16_t> visible) {
        auto d = std::make_unique<TFVidetObj>();
        d->Gds = &q;
        TEBits bits;
        bits.SetSize(10);
        for (uint16_t i : visible)
            bits.SetBit(i, true);
        d->SetF_Bits(bits);
        d->show();
        return d;
    }
    static std::vector<uint16_t> Idfs(const TFVidetObj& d, bool onlyVisible = false) {
        std::vector<uint16_t> v;
        for (const TVidetRow& r : d.Radky())
            if (r.Zap || !onlyVisible)
                v.push_back(r.IDF);
        return v;
    }
    static std::vector<uint16_t> Bits(const TEBits& b) {
        std::vector<uint16_t> v;
        for (int32_t i = 0; i < b.Size(); ++i)
            if (b.GetBit(i))
                v.push_back(uint16_t(i));
        return v;
    }
    static QAction* Group(TFVidetObj& d, const char* caption) {
        for (QAction* a : d.MnSkupiny->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        return nullptr;
    }
};

TEST_F(UVidetObjTest, TheTypesUsedAreListedOnceInTheirGroups) {
    auto d = Shown(Drawing(), {1, 2, 3, 4, 5});
    EXPECT_EQ(Idfs(*d),
              (std::vector<uint16_t>{1, 6, 2, 3, 4})); // Parcely, Vnitřní kresba, Bonity, Popis další
    ASSERT_EQ(d->Grid->rowCount(), 5);
    EXPECT_EQ(d->Grid->item(1, 3)->text(), "Pb");
    EXPECT_EQ(d->Grid->item(1, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d->Grid->item(3, 4)->text(), QString::fromUtf8("Kód BPEJ"));
    std::vector<std::string> groups;
    for (QAction* a : d->MnSkupiny->actions())
        groups.push_back(a->text().toStdString() + (a->isChecked() ? "+" : ""));
    EXPECT_EQ(groups, (std::vector<std::string>{" 2 Parcely+", " 3 Vnitřní kresba+", " 5 Bonity+",
                                                "11 Popis další+"}));

    // One of the two parcel types visible: the group item is checked, and choosing it hides both.
    Group(*d, " 2 Parcely")->trigger();
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{2, 3, 4}));
    EXPECT_FALSE(Group(*d, " 2 Parcely")->isChecked());
    Group(*d, " 2 Parcely")->trigger();
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{1, 6, 2, 3, 4}));

    // The grid's box of a row, then OK: the visible rows' bits only; feature 5, set but unused, is cleared.
    d->SetZap(3, false);
    EXPECT_FALSE(Group(*d, " 5 Bonity")->isChecked());
    d->accept();
    EXPECT_EQ(Bits(d->F_Bits()), (std::vector<uint16_t>{1, 2, 4, 6}));
}

TEST_F(UVidetObjTest, StornoLeavesTheSetAndAnEmptyDrawingClearsIt) {
    TGdsPoly& q = Drawing();
    auto d = Shown(q, {1, 5});
    d->ZapniVse(false);
    d->reject();
    EXPECT_EQ(Bits(d->F_Bits()), (std::vector<uint16_t>{1, 5}));

    TAbstractRepos& r = *q.Repos();
    std::vector<int32_t> all;
    r.ForEach_([&](TAbstractRepos&, TRepStatRec& c) { all.push_back(c.ActObj->ElInd); });
    for (int32_t n : all)
        r.DelObj(r.wSt, n); // the catalogue's own record stays
    auto e = Shown(q, {1, 5});
    EXPECT_EQ(e->Grid->rowCount(), 0);
    EXPECT_TRUE(e->MnSkupiny->actions().isEmpty());
    e->accept();
    EXPECT_TRUE(Bits(e->F_Bits()).empty());
}

TEST_F(UVidetObjTest, AVisibilityFileKeepsTheHiddenTypesByName) {
    auto d = Shown(Drawing(), {1, 3, 4});
    const std::string ovk = Root.Dir("vid") + "/sada.ovk";
    Dialogs.SaveNames.push_back(ovk);
    d->findChild<QPushButton*>("BtnUloz")->click();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Uloží nastavení viditelnosti objektů");
    EXPECT_EQ(Dialogs.SaveSpecs[0].InitialDir, platform::ExtractFilePath(File));
    EXPECT_EQ(TTestDir::Read(ovk), "[Not_Visible]\r\nPb\r\nVn\r\n");

    // Read back after every type was switched on: the same set.
    d->ZapniVse(true);
    Dialogs.OpenNames.push_back(ovk);
    d->findChild<QPushButton*>("BtnNacti")->click();
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{1, 3, 4}));

    // Without the section line, with a name of no type and a name in another case: read alike, the others
    // ignored.
    const std::string other =
        Root.Write("jina.ovk", Utf8ToAnsi("Pa\r\n\r\nNeni\r\npopis\r\n[X]\r\nKód BPEJ\r\n"));
    Dialogs.OpenNames.push_back(other);
    d->Nacti();
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{6, 2, 4}));
    EXPECT_TRUE(d->Grid->isEnabled());

    // A file that cannot be opened: its error shown, the rows as they were, the grid usable.
    Dialogs.OpenNames.push_back(Root.Path + "/chybi.ovk");
    d->Nacti();
    EXPECT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{6, 2, 4}));
    EXPECT_TRUE(d->Grid->isEnabled());
    // A line longer than any name names none.
    Dialogs.OpenNames.push_back(
        Root.Write("dlouhy.ovk", "[Not_Visible]\r\n" + std::string(300, 'P') + "\r\nPa\r\n"));
    d->Nacti();
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{6, 2, 3, 4}));
}

TEST_F(UVidetObjTest, TheDefaultFileIsNamedInTheParameterFile) {
    TGdsPoly& q = Drawing();
    const std::string dgx = platform::ChangeFileExt(File, ".DGX");
    Root.Write("a.DGX", "[START]\r\nNeprovGP=0\r\n");
    const std::string ovk = Root.Write("vid/sada.ovk", "[Not_Visible]\r\nPa\r\n");
    auto d = Shown(q, {1, 2, 3, 4, 6});
    Dialogs.OpenNames.push_back(ovk);
    d->ImplicitniViditelnost();
    EXPECT_EQ(Dialogs.Shown.back(), "Implicitní nastavení viditelnosti objektů");
    EXPECT_EQ(Idfs(*d, true), (std::vector<uint16_t>{6, 2, 3, 4}));
    EXPECT_EQ(TTestDir::Read(dgx), "[START]\r\nNeprovGP=0\r\nOVK=vid\\sada.ovk\r\n");

    // Cancelled: the key is written empty.
    Dialogs.OpenNames.push_back(std::nullopt);
    d->ImplicitniViditelnost();
    EXPECT_EQ(TTestDir::Read(dgx), "[START]\r\nNeprovGP=0\r\nOVK=\r\n");

    // A file that cannot be read never becomes the default.
    Dialogs.OpenNames.push_back(Root.Path + "/vid/chybi.ovk");
    d->ImplicitniViditelnost();
    EXPECT_EQ(TTestDir::Read(dgx), "[START]\r\nNeprovGP=0\r\nOVK=\r\n");
}

} // namespace
} // namespace tarvo::test
