// The record frame: which fields it lists, when it edits, and where edits and links go.
#include "cadastre/parcel/qt/FrDb2Edi.h"

#include "foundation/qt/QtHyperlink.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace tarvo::test {
namespace {

using platform::TFieldType;

// One record with a field of each kind that the tests need. While nothing is hidden, the field
// index equals the grid row, so row 2 is C and row 3 is the link. The blanks around the text are
// there to check trimming.
platform::TDataSet Record() {
    platform::TDataSet d;
    d.FieldDefs = {{"A", TFieldType::ftInteger},
                   {"B", TFieldType::ftString, 20},
                   {"C", TFieldType::ftFloat},
                   {"URL_DOC", TFieldType::ftString, 200}};
    d.CreateDataSet();
    d.Append();
    d.SetValue(0, 0, 1);
    d.SetValue(0, 1, std::string(" Lhota "));
    d.SetValue(0, 2, 2.5);
    d.SetValue(0, 3, std::string("https://example.org/a"));
    return d;
}

QStringList Names(const TFrDb2Edit& f) {
    QStringList names;
    for (int r = 0; r < f.LstB()->rowCount(); ++r)
        names << f.LstB()->item(r, 0)->text();
    return names;
}

TEST(FrDb2Edit, ServiceFieldsHideByEitherSeparator) {
    platform::TDataSet d = Record();
    // The third list also has blanks, mixed separators and the name X, which is no field of the
    // record and must not disturb the others.
    for (const char* list : {"A,B", "A;B", " A ; X;B "}) {
        TFrDb2Edit f;
        f.SetDataSet(&d, list, true);
        EXPECT_EQ(Names(f), QStringList({"C", "URL_DOC"})) << list;
        EXPECT_TRUE(f.IsHide());
        // With A and B hidden, the first grid row stands for field 2, so a row must be translated
        // before it is used as a field index.
        EXPECT_EQ(f.GetFIndPol(0), 2);
        EXPECT_TRUE(f.pmSkryte()->isEnabled());
        EXPECT_EQ(f.pmSkryte()->text(), QString::fromUtf8("Zobraz služební položky"));
        // The action's text names what the next trigger will do, so it changes together with the
        // state.
        f.pmSkryte()->trigger();
        EXPECT_EQ(f.ColCount(), 4) << list;
        EXPECT_EQ(f.pmSkryte()->text(), QString::fromUtf8("Skryj služební položky"));
    }
    TFrDb2Edit plain;
    plain.SetDataSet(&d, "", true);
    plain.SetIsHide(true);
    EXPECT_FALSE(plain.IsHide()) << "nothing to hide without a list";
    EXPECT_FALSE(plain.pmSkryte()->isEnabled());
    EXPECT_EQ(plain.LstB()->item(1, 1)->text(), "Lhota") << "values are trimmed";
    plain.SetDataSet(nullptr, "", true);
    EXPECT_EQ(plain.ColCount(), 0);
    EXPECT_EQ(plain.LstB()->rowCount(), 1) << "one empty row without a dataset";
}

TEST(FrDb2Edit, ReadOnlyNeverEditsAndAnEditReachesTheDataset) {
    platform::TDataSet d = Record();
    TFrDb2Edit ro;
    ro.SetDataSet(&d, "", true);
    EXPECT_TRUE(ro.DBNavigator2()->isHidden());
    EXPECT_EQ(ro.LstB()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(ro.EditRow(1));
    // An open editor would be a child of the grid, so finding none shows that the refused edit
    // left nothing behind.
    EXPECT_FALSE(ro.LstB()->findChild<QLineEdit*>()) << "no editor was created";

    TFrDb2Edit f;
    // The rule gets the index of the field. It comes on top of the read-only switch, which is off
    // here.
    f.FieldIsRO = [](int field) { return field == 0; };
    f.SetDataSet(&d, "", false);
    EXPECT_FALSE(f.DBNavigator2()->isHidden());
    EXPECT_FALSE(f.EditRow(0)) << "the user's rule keeps A read-only";
    ASSERT_TRUE(f.EditRow(2));
    auto* editor = f.LstB()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // Typed with a decimal comma, stored as the number 7.25 and shown again with a point.
    editor->setText("7,25");
    const auto buttons = f.DBNavigator2()->findChildren<QToolButton*>();
    // The navigator's buttons are told apart by their tooltips. Clicking this one while the editor
    // is still open must first take over the typed text and then post it.
    auto post = std::find_if(buttons.begin(), buttons.end(),
                             [](QToolButton* b) { return b->toolTip() == QString::fromUtf8("Uložit"); });
    ASSERT_NE(post, buttons.end());
    (*post)->click();
    EXPECT_EQ(d.Value(0, 2), platform::TFieldValue(7.25));
    EXPECT_EQ(f.LstB()->item(2, 1)->text(), "7.25");

    f.SelectRow(1);
    // What is copied is the trimmed value as displayed, not the stored one with its blanks.
    f.Kopirovat();
    EXPECT_EQ(QApplication::clipboard()->text(), "Lhota");
}

TEST(FrDb2Edit, TheLinkButtonOpensOnlySafeAddresses) {
    platform::TDataSet d = Record();
    TFrDb2Edit f;
    f.SetDataSet(&d, "", true);
    f.SelectRow(0);
    EXPECT_TRUE(f.SpUrlBtn()->isHidden());
    f.SelectRow(3);
    EXPECT_FALSE(f.SpUrlBtn()->isHidden()) << "a field named URL…";

    // The opener is shared by the whole program. It is replaced so that no browser starts and the
    // addresses can be counted, and put back at the end.
    const auto saved = HyperlinkOpener();
    std::vector<QUrl> opened;
    HyperlinkOpener() = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    // An empty result means success, otherwise the text of the error is returned.
    EXPECT_EQ(f.OpenLink(), "");
    EXPECT_EQ(f.LstB()->toolTip(), "https://example.org/a") << "the address is shown first";

    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    std::ofstream(base + "/plan.pdf") << "x";
    std::ofstream(base + "/run.sh") << "#!/bin/sh\n";
    ::chmod((base + "/run.sh").c_str(), 0755);
    // The codes are errno values, with 0 for an opened link. Plain names are looked up in the base
    // folder: plan.pdf is there, chybi.pdf isn't and gives ENOENT. The script exists but is
    // refused with EACCES, like the schemes that aren't accepted.
    const struct {
        const char* Link;
        int Code;
    } cases[] = {{"mailto:urad@example.org", 0},  {"plan.pdf", 0},
                 {"javascript:alert(1)", EACCES}, {"run.sh", EACCES},
                 {"ftp://host/x", EACCES},        {"chybi.pdf", ENOENT}};
    for (const auto& c : cases)
        EXPECT_EQ(OpenHyperlink(c.Link, base), c.Code) << c.Link;
    // One address from OpenLink above plus the two accepted cases, so refused links never reached
    // the opener.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(dir.filePath("plan.pdf")));
    d.SetValue(0, 3, std::string("run.sh"));
    f.exPath = base;
    // The record was changed behind the frame's back, so the grid has to read it again before the
    // link is opened.
    f.Refresh();
    f.SelectRow(3);
    EXPECT_EQ(f.OpenLink(), QString::fromLocal8Bit(std::strerror(EACCES)));
    HyperlinkOpener() = saved;
}

} // namespace
} // namespace tarvo::test
