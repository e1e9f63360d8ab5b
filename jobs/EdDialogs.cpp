#include "jobs/EdDialogs.h"

#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h"
#include "jobs/FindDialog.h"
#include "jobs/NenalezlDialog.h"
#include "jobs/ReplaceDialog.h"
#include "jobs/ReplacePromptDialog.h"
#include "platform/Messages.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace tarvo {

namespace {
TEdDialogs* Bound = nullptr;
} // namespace

// The desktop has one beep; an information box sounds it too.
void TQtEdDialogs::InformationBeep() {
    platform::Beep();
}

void TQtEdDialogs::ShowMessageCentred(const std::string& text) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("OK");
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    ExecDialog(box);
}

bool TQtEdDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(value), &ok);
    if (ok)
        value = text.toStdString();
    return ok;
}

bool TQtEdDialogs::FindDialog(TEdSearchRequest& request, bool hideRegularExpr) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    return RunFindDialog(request, hideRegularExpr);
}

int32_t TQtEdDialogs::ReplaceDialog(TEdSearchRequest& request, bool hideRegularExpr) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    return RunReplaceDialog(request, hideRegularExpr);
}

void TQtEdDialogs::NotFound(const std::string& text) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    ZobrazNenalezeno(QApplication::activeWindow(), text);
}

TReplaceAnswer TQtEdDialogs::ReplacePrompt(const std::string& found, const std::string& replacement) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    TdlgReplacePrompt dialog;
    return dialog.Ask(found, replacement);
}

TEdAnswer TQtEdDialogs::YesNoCancel(const std::string& caption, const std::string& text) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText("Ano");
    box.button(QMessageBox::No)->setText("Ne");
    box.button(QMessageBox::Cancel)->setText("Storno");
    switch (ExecDialog(box)) {
    case QMessageBox::Yes:
        return TEdAnswer::Yes;
    case QMessageBox::No:
        return TEdAnswer::No;
    default:
        return TEdAnswer::Cancel;
    }
}

std::string TQtEdDialogs::OpenFileName(const std::string& filter) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    return OpenFileNameCz(QApplication::activeWindow(), {}, {}, QString::fromStdString(QtFilter(filter)))
        .toStdString();
}

std::string TQtEdDialogs::SaveFileName(const std::string& defaultExt, const std::string& filter) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    TCzechFileDialog dialog(QApplication::activeWindow(), {}, {}, QString::fromStdString(QtFilter(filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the editor asks itself
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

TEdDialogs& EdDialogs() {
    static TQtEdDialogs qt;
    return Bound ? *Bound : qt;
}

void SetEdDialogs(TEdDialogs* dialogs) {
    Bound = dialogs;
}

bool TQtEdDialogs::PrintDialog(QPrinter& printer, int pages, int& from, int& to) {
    QPrintDialog d(&printer, QApplication::activeWindow());
    d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    d.setMinMax(1, pages);
    d.setFromTo(1, pages);
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    from = 1;
    to = 0;
    if (d.printRange() == QAbstractPrintDialog::PageRange) {
        from = d.fromPage();
        to = d.toPage();
    }
    return true;
}

void TQtEdDialogs::PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog d(&printer, QApplication::activeWindow());
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&paint](QPrinter* p) { paint(*p); });
    ExecDialog(d);
}

} // namespace tarvo
