/*
 * Drives the folder dialog in two ways: as a form built directly, whose OK button must follow the
 * text of the edit, and through the modal ZalozDir call, which changes the caller's string when OK
 * is clicked and leaves it as it was when the window is closed.
 */
#include "raster/qt/UZalozDir.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "raster/tests/RasterTestDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tarvo {
namespace {

class FolderDialog : public test::TRasterDirTest {};

TEST_F(FolderDialog, OkOnlyForAnExistingFolder) {
    TFZalozDir d("Zvolte pracovní adresář", dir + "/missing");
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Založení adresáře"));
    EXPECT_EQ(d.LabKec->text(), QString::fromUtf8("Zvolte pracovní adresář"));
    const QImage shot = d.grab().toImage();
    EXPECT_GT(shot.width(), 0);
    EXPECT_FALSE(d.BtnOK->isEnabled()) << "a folder that does not exist";
    d.JvDirectoryEdit1->setText(QString::fromStdString(dir));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    d.JvDirectoryEdit1->setText("");
    EXPECT_FALSE(d.BtnOK->isEnabled()) << "an empty edit";
    Write("file.txt", "x");
    d.JvDirectoryEdit1->setText(QString::fromStdString(Path("file.txt")));
    EXPECT_FALSE(d.BtnOK->isEnabled()) << "a file";
}

TEST_F(FolderDialog, OkGivesTheFolderAndClosingLeavesItAsItWas) {
    std::string chosen = "/nowhere";
    // ZalozDir does not return until its dialog ends, so the lambda must be queued before the
    // call. The zero timer fires inside the dialog's own event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [this] {
        auto* d = dynamic_cast<TFZalozDir*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->JvDirectoryEdit1->setText(QString::fromStdString(dir));
        d->BtnOK->click();
    });
    EXPECT_TRUE(ZalozDir("?", chosen));
    EXPECT_EQ(chosen, dir);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ZalozDir("?", chosen));
    EXPECT_EQ(chosen, dir);
}

} // namespace
} // namespace tarvo
