/*
 * Puts the text lines returned by the logic member F into a list and passes clicks on a row and on
 * the button back to F. A show requested by the program refills the list; the ini file supplies
 * the window's size and place on construction and takes its placement on destruction. Closing the
 * widget also deletes it, so a caller must not use the pointer afterwards.
 */
#include "workdrawing/qt/LyxDgnZeqBrem.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* PlacementSection = "Qyd_DgnZeq";

} // namespace

TFQydDgnZeqB::TFQydDgnZeqB(QWidget* parent) : QDialog(parent) {
    setObjectName("FQydDgnZeqB");
    setWindowTitle(QString::fromUtf8("QYD -> DGN bremeno Zeq"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    layout->addWidget(ListBox1);
    Button1 = new QPushButton(QString::fromUtf8("Vytvoř DGN"), this);
    Button1->setObjectName("Button1");
    layout->addWidget(Button1);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, PlacementSection, {fpSize, fpLocation});
    }
}

TFQydDgnZeqB::~TFQydDgnZeqB() {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
}

void TFQydDgnZeqB::Show() {
    show();
    raise();
}

void TFQydDgnZeqB::Close() {
    // The drawing's areas go at once; the window itself when its loop runs again.
    F.SetGds(nullptr);
    close();
}

void TFQydDgnZeqB::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; the list is kept then, and with it the selected row.
    if (e->spontaneous())
        return;
    ListBox1->clear();
    const std::vector<std::string> lines = F.FormShow();
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(lines[i]), ListBox1);
        // The row carries its index in the lines F returned, and ListBox1Click hands that number
        // back to F.
        item->setData(Qt::UserRole, int(i));
    }
}

void TFQydDgnZeqB::ListBox1Click() {
    if (const QListWidgetItem* item = ListBox1->currentItem())
        F.ListBox1Click(item->data(Qt::UserRole).toInt());
}

// The window closes only when F returns true; otherwise it stays open with its list.
void TFQydDgnZeqB::Button1Click() {
    if (F.Button1Click())
        close();
}

} // namespace tarvo
