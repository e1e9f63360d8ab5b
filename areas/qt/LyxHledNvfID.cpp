/*
 * Searches the drawing's store for a typed identifier and shows the element of the chosen row in
 * the map. Hledej fills the list and keeps each element's index in its row, and Ukaz reads it back
 * from there. The first show or activation checks the database link found by SetGDS, so the
 * drawing must be bound before the window is shown. Closing drops the drawing and frees the
 * window.
 */
#include "areas/qt/LyxHledNvfID.h"

#include "areas/LyxHledNvfID.h"
#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "display/DGBroker.h" // TPassHold
#include "display/SezElem.h"  // UkazSezElem
#include "platform/Sound.h"
#include "shell/ShellContext.h" // ShellWindows
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

TFLyxHledNvfID::TFLyxHledNvfID() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FLyxHledNvfID");
    setWindowTitle(QString::fromUtf8("Hledání dle NVF ID"));
    auto* lay = new QVBoxLayout(this);
    edID = new QLineEdit(this);
    edID->setObjectName("edID");
    edID->setMaxLength(28);
    edID->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edID));
    lay->addWidget(edID);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    lay->addWidget(ListBox1);
    // Enter searches, and so does leaving the box with another text than the one searched last (the box is
    // left also for a click into the list, whose rows must stay).
    connect(edID, &QLineEdit::returnPressed, this, [this] { Hledej(); });
    // Enter raises returnPressed and then editingFinished; by then Hledej has stored the text in
    // FHledano, so one Enter searches once.
    connect(edID, &QLineEdit::editingFinished, this, [this] {
        if (edID->text() != FHledano)
            Hledej();
    });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { Ukaz(row); });
    // A click on the row already chosen changes no row: it shows the element again.
    ListBox1->viewport()->installEventFilter(this);
    // With row 2 current, a press on row 5 is shown by currentRowChanged, and 5 differs from the
    // remembered 2, so nothing is shown twice. A second press on row 5 finds 5 remembered and
    // shows it again.
    connect(ListBox1, &QListWidget::pressed, this, [this](const QModelIndex& i) {
        if (i.row() == FRadekPredStiskem)
            Ukaz(i.row());
    });
}

TFLyxHledNvfID::~TFLyxHledNvfID() = default;

void TFLyxHledNvfID::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
    // A null link also gives false, as dynamic_cast of a null pointer is null.
    FAdoLnk = drawing && dynamic_cast<TAdoEnLink*>(drawing->DbLink()) != nullptr;
}

void TFLyxHledNvfID::ReleaseGds(TGdsPoly* drawing) {
    // The release of another drawing leaves the window open.
    if (drawing == FGDS)
        close();
}

void TFLyxHledNvfID::Show() {
    show();
    raise();
}

bool TFLyxHledNvfID::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !BylStart)) {
        if (!BylStart) {
            // Set before the message is shown: the window may be activated again when the message
            // closes, and the check must not repeat.
            BylStart = true;
            if (!FAdoLnk) {
                if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
                    d->ShowMessage("Není připojena databáze ISKN");
                // The close waits for the event loop, because the window must not be closed and
                // freed inside its own event handler. With this as the timer's context, nothing is
                // called if the window is gone by then.
                QTimer::singleShot(0, this, [this] { close(); });
            }
        }
    }
    return QWidget::event(e);
}

void TFLyxHledNvfID::Hledej() {
    // Stored even when the search fails, so leaving the box with the same text does not beep
    // again.
    FHledano = edID->text();
    ListBox1->clear();
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    const std::optional<int64_t> id = NvfID(edID->text().toStdString());
    if (!r || !id) {
        platform::Beep();
        return;
    }
    // Filling the list must not select a row and move the map; the signals return when the
    // function ends.
    const QSignalBlocker block(ListBox1);
    for (const TNvfNalez& n : HledejNvfID(*r, *id)) {
        auto* item = new QListWidgetItem(QString::fromStdString(n.Text), ListBox1);
        item->setData(Qt::UserRole, n.ElInd);
    }
}

void TFLyxHledNvfID::Ukaz(int row) {
    // For row -1, as after clearing the list, item gives null and nothing is shown.
    const QListWidgetItem* item = ListBox1->item(row);
    if (!FGDS || !FGDS->Repos() || !item)
        return;
    // Fitting the map pumps: the drawing stays while it is shown.
    TPassHold<TGDSource> hold(*FGDS);
    UkazSezElem(*FGDS, item->data(Qt::UserRole).toInt(), NvfPolomer, Selo);
}

bool TFLyxHledNvfID::eventFilter(QObject* o, QEvent* e) {
    // The filter sees the press before the list handles it, so currentRow is still the old row.
    // The event itself is passed on.
    if (o == ListBox1->viewport() && e->type() == QEvent::MouseButtonPress)
        FRadekPredStiskem = ListBox1->currentRow();
    return QWidget::eventFilter(o, e);
}

void TFLyxHledNvfID::keyPressEvent(QKeyEvent* e) {
    if (!HelpKey(*e, HelpContext()))
        QWidget::keyPressEvent(e);
}

void TFLyxHledNvfID::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    FGDS = nullptr;
    ShellWindows().FreeWindow(TWinClass::TFLyxHledNvfID);
}

} // namespace tarvo
