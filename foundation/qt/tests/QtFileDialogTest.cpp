#include "foundation/qt/QtFileDialog.h"

#include "QtTestApp.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <map>

#include <utime.h>

namespace tarvo {
namespace {

// A folder with a sub-folder and a file of 2048 bytes, both last changed on 5 March 2024 at 14:07.
struct CzechFileDialog : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        QDir(dir.path()).mkdir("Mapy");
        QFile file(dir.filePath("plan.qyd"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        file.close();
        const utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
        for (const char* name : {"plan.qyd", "Mapy"})
            ASSERT_EQ(::utime(dir.filePath(name).toLocal8Bit().constData(), &times), 0) << name;
    }
    QTemporaryDir dir;
};

TEST_F(CzechFileDialog, TheFileListShowsItsSizesTypesAndDatesInCzech) {
    TCzechFileDialog dialog(nullptr, "Otevřít", dir.path(), "Vše (*)");
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    std::map<QString, QStringList> rows;
    QElapsedTimer clock;
    clock.start();
    while (rows.size() < 2 && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        rows.clear();
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << m->index(r, c, view->rootIndex()).data().toString();
            rows[cells[0]] = cells;
        }
    }
    EXPECT_EQ(rows["Mapy"], (QStringList{"Mapy", "", "Složka", "05.03.24 14:07"}));
    EXPECT_EQ(rows["plan.qyd"], (QStringList{"plan.qyd", "2,00 KiB", "Soubor QYD", "05.03.24 14:07"}));
}

// The three ways in: an existing file, a new name to save under, a folder.
TEST_F(CzechFileDialog, TheDialogsGiveWhatWasChosen) {
    struct Case {
        QString (*Run)(const QString& folder);
        QString Choose, Want;
    };
    const QString folder = dir.path();
    const Case cases[] = {
        {[](const QString& f) { return OpenFileNameCz(nullptr, "Otevřít", f, "Výkres (*.qyd)"); }, "plan.qyd",
         folder + "/plan.qyd"},
        {[](const QString& f) { return SaveFileNameCz(nullptr, "Uložit", f, "Výkres (*.qyd)"); }, "novy.qyd",
         folder + "/novy.qyd"},
        {[](const QString& f) { return ExistingDirectoryCz(nullptr, "Složka", f); }, "Mapy",
         folder + "/Mapy"},
    };
    for (const Case& c : cases) {
        bool czech = false;
        int tries = 0;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (auto* d = dynamic_cast<TCzechFileDialog*>(QApplication::activeModalWidget());
                d && d->isVisible()) {
                czech = d->locale().language() == QLocale::Czech;
                d->selectFile(c.Choose);
                // selectFile leaves the name field alone once it has the focus, as a shown save
                // dialog gives it sooner or later.
                if (auto* name = d->findChild<QLineEdit*>("fileNameEdit"))
                    name->setText(c.Choose);
                // A dialog that still refuses after five seconds is closed: the test fails, never hangs.
                QMetaObject::invokeMethod(d, ++tries < 250 ? "accept" : "reject");
            }
        });
        step.start(20);
        const QString got = c.Run(folder);
        step.stop();
        EXPECT_EQ(got, c.Want);
        EXPECT_TRUE(czech) << c.Want.toStdString();
    }
}

} // namespace
} // namespace tarvo
