#include "shell/app/QtShellDialogs.h"

#include "dgn/model/qt/OpenDGN.h" // OpenDgnQtPrepsat
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "jobs/EdDialogs.h"
#include "shell/app/CustomOpenDialog.h"
#include "shell/DMainPom.h" // TPrinterSetup, AppTitle
#include "platform/Messages.h"
#include "platform/qtprint/QtPrinter.h" // SetUpPrinter

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace tarvo {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

struct TButtonDef {
    TMsgDlgBtn Btn;
    QMessageBox::StandardButton Qt;
    const char* Text;
    TModalResult Result;
};

// The buttons in the order the dialogs show them, with the program's own texts.
constexpr TButtonDef Buttons[] = {
    {mbYes, QMessageBox::Yes, "Ano", mrYes},
    {mbNo, QMessageBox::No, "Ne", mrNo},
    {mbOK, QMessageBox::Ok, "OK", mrOk},
    {mbCancel, QMessageBox::Cancel, "Storno", mrCancel},
    {mbAbort, QMessageBox::Abort, "Přerušit", mrAbort},
    {mbRetry, QMessageBox::Retry, "Opakovat", mrRetry},
    {mbIgnore, QMessageBox::Ignore, "Ignorovat", mrIgnore},
};

QWidget* DialogParent(QWidget* owner) {
    return owner ? owner : QApplication::activeWindow();
}

} // namespace

void TQtShellDialogs::ShowMessage(const std::string& text) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    QMessageBox box(QMessageBox::NoIcon, Q(AppTitle()), Q(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("OK");
    ExecDialog(box);
}

void TQtShellDialogs::ShowMessagePos(const std::string& text, int32_t x, int32_t y) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    QMessageBox box(QMessageBox::NoIcon, Q(AppTitle()), Q(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("OK");
    box.move(x == -1 && y == -1 ? QCursor::pos() : QPoint(x, y));
    ExecDialog(box);
}

void TQtShellDialogs::ShowError(const std::string& text) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    ExecError(QApplication::activeWindow(), "Chyba", Q(text));
}

TModalResult TQtShellDialogs::MessageDlg(QWidget* owner, const std::string& title, const std::string& text,
                                         TMsgDlgType type, TMsgDlgButtons buttons) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    // An error with its one button is the counted error box (Esc presses the only button).
    if (type == TMsgDlgType::mtError && buttons == mbOK) {
        ExecError(DialogParent(owner), Q(title), Q(text));
        return mrOk;
    }
    QMessageBox box(IconOf(type), Q(title), Q(text), QMessageBox::NoButton, DialogParent(owner));
    for (const TButtonDef& b : Buttons)
        if (buttons & b.Btn)
            box.addButton(b.Qt)->setText(QString::fromUtf8(b.Text));
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    ExecDialog(box);
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const TButtonDef& b : Buttons)
        if (b.Qt == pressed)
            return b.Result;
    return mrCancel; // closed without a button
}

bool TQtShellDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    return TQtEdDialogs().InputQuery(caption, prompt, value);
}

namespace {
QString StartPath(const TFileDialogSpec& spec) {
    if (spec.InitialDir.empty())
        return Q(spec.FileName);
    return Q(spec.InitialDir) + "/" + Q(spec.FileName);
}
// The default extension without its dot.
QString Suffix(const TFileDialogSpec& spec) {
    QString ext = Q(spec.DefaultExt);
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    return ext;
}
} // namespace

std::optional<std::string> TQtShellDialogs::OpenFileName(const TFileDialogSpec& spec) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    const QString name =
        OpenFileNameCz(QApplication::activeWindow(), Q(spec.Title), StartPath(spec), Q(spec.Filter));
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> TQtShellDialogs::SaveFileName(const TFileDialogSpec& spec) {
    const auto choice = SaveFileChoice(spec);
    return choice ? std::optional<std::string>(choice->FileName) : std::nullopt;
}

std::optional<TSaveChoice> TQtShellDialogs::SaveFileChoice(const TFileDialogSpec& spec) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    TCzechFileDialog dlg(QApplication::activeWindow(), Q(spec.Title), StartPath(spec), Q(spec.Filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, spec.NoOverwritePrompt);
    dlg.setDefaultSuffix(Suffix(spec));
    if (ExecDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    const int filter = static_cast<int>(dlg.nameFilters().indexOf(dlg.selectedNameFilter()));
    return TSaveChoice{dlg.selectedFiles().front().toStdString(), std::max(filter, 0)};
}

std::optional<std::string> TQtShellDialogs::SelectFolder(const std::string& caption,
                                                         const std::string& initialDir) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    const QString dir = ExistingDirectoryCz(QApplication::activeWindow(), Q(caption), Q(initialDir));
    return dir.isEmpty() ? std::nullopt : std::optional<std::string>(dir.toStdString());
}

std::optional<TOpenChoice> TQtShellDialogs::OpenFiles(const TFileDialogSpec& spec, bool readOnly) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    TCustomOpenDialog dlg(QApplication::activeWindow(), Q(spec.Title), StartPath(spec), Q(spec.Filter));
    dlg.setFileMode(spec.CreatePrompt ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
    if (spec.CreatePrompt)
        dlg.setDefaultSuffix(Suffix(spec));
    auto* box = new QCheckBox("Otevřít jen pro čtení", &dlg);
    box->setChecked(readOnly);
    dlg.AddControl(box);
    for (;;) {
        if (ExecDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        // A new name comes back only when its creation is confirmed; otherwise the dialog shows again.
        const QString first = dlg.selectedFiles().front();
        if (!spec.CreatePrompt || QFileInfo::exists(first) ||
            MessageDlg(&dlg, spec.Title, first.toStdString() + "\rSoubor neexistuje.\rChcete jej vytvořit?",
                       TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
            break;
    }
    TOpenChoice c;
    for (const QString& f : dlg.selectedFiles())
        c.Files.push_back(f.toStdString());
    c.ReadOnly = box->isChecked();
    c.Filter = dlg.selectedNameFilter().toStdString();
    return c;
}

namespace {
// The set-up a system printer stands for: "" for the default printer.
void ReadSetup(const QPrinter& printer, TPrinterSetup& setup) {
    const bool isDefault = printer.printerName() == QPrinterInfo::defaultPrinterName();
    setup.PrinterName = isDefault ? std::string() : printer.printerName().toStdString();
    setup.Copies = printer.copyCount();
    setup.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    setup.PaperSize = printer.pageLayout().pageSize().key().toStdString();
}
} // namespace

// Opens on the program's current printer; a file output cannot be kept in the set-up, so it is refused.
bool TQtShellDialogs::PrinterSetup(TPrinterSetup& setup) {
    const platform::TLoopFrame frame; // the dialog runs an event loop of its own
    TPrinterSetup start = setup;
    if (auto* device = dynamic_cast<platform::TQtPrinterDevice*>(platform::Printer());
        device && device->QtPrinter().outputFormat() == QPrinter::NativeFormat)
        ReadSetup(device->QtPrinter(), start);
    QPrinter printer;
    platform::SetUpPrinter(printer, PrinterChoice(start), true);
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    dlg.setWindowTitle("Nastavení tiskárny");
    for (;;) {
        if (ExecDialog(dlg) != QDialog::Accepted)
            return false;
        if (printer.outputFormat() == QPrinter::NativeFormat)
            break;
        MessageDlg(&dlg, "Nastavení tiskárny", "Tisk do souboru zde nelze nastavit.\rZvolte tiskárnu.",
                   TMsgDlgType::mtError, mbOK);
    }
    ReadSetup(printer, setup);
    return true;
}

int32_t TQtShellDialogs::DotazPrepsat(const std::string& fileName) {
    const platform::TLoopFrame frame;  // the dialog runs an event loop of its own
    return OpenDgnQtPrepsat(fileName); // the prompt in the program's language
}

// The editors' boxes are the ones of jobs.
bool TQtShellDialogs::FindDialog(TEdSearchRequest& request) {
    return TQtEdDialogs().FindDialog(request, true);
}

int32_t TQtShellDialogs::ReplaceDialog(TEdSearchRequest& request) {
    return TQtEdDialogs().ReplaceDialog(request, true);
}

TReplaceAnswer TQtShellDialogs::ReplacePrompt(const std::string& found, const std::string& replacement) {
    return TQtEdDialogs().ReplacePrompt(found, replacement);
}

} // namespace tarvo
