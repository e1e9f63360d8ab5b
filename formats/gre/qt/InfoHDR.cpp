/*
 * Fills a text memo with lines and lets a pop-up menu save them to a file or clear them.
 * ShowInfoHDR builds the dialog on the stack, NaplnInfoHDR puts the heading and the rule before
 * the listing, and ExecDialog then runs the window. Saving reads back through Lines, so the file
 * gets what the memo holds at that moment, including text typed by the user.
 */
#include "formats/gre/qt/InfoHDR.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Files.h"

#include <QAction>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* Filtr = "Textové soubory (*.txt)|*.txt|Všechny soubory (*.*)|*.*";

// "Name|mask|Name|mask" as Qt's "Name;;Name".
QString QtFilter(const std::string& filter) {
    // Even parts are names and odd parts are masks; the masks are dropped because Qt reads them
    // from the parentheses in each name. Filtr has four parts and gives "Textové soubory
    // (*.txt);;Všechny soubory (*.*)".
    const QStringList parts = QString::fromUtf8(filter).split('|');
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << parts[i];
    return names.join(";;");
}

std::optional<std::string> QtSaveDialog(const std::string& fileName, const std::string& filter) {
    const QString name = SaveFileNameCz(nullptr, QString(), QString::fromUtf8(fileName), QtFilter(filter));
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

} // namespace

TFInfoHDR::TFInfoHDR(QWidget* parent)
    : QDialog(parent), SaveDialog1(QtSaveDialog), Memo1(new QPlainTextEdit(this)), PopupMenu1(new QMenu(this)),
      SaveAs(new QAction(QString::fromUtf8("Uložit jako ..."), this)),
      Vymazat1(new QAction(QString::fromUtf8("Vymazat"), this)) {
    setObjectName("FInfoHDR");
    setWindowTitle("Info HDR");
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(520, 400);

    SaveAs->setObjectName("SaveAs");
    Vymazat1->setObjectName("Vymazat1");
    PopupMenu1->addAction(SaveAs);
    PopupMenu1->addSeparator()->setObjectName("N1");
    PopupMenu1->addAction(Vymazat1);
    connect(SaveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
    connect(Vymazat1, &QAction::triggered, this, [this] { Vymazat1Click(); });
    // With this policy the editor emits a signal instead of opening its standard edit menu, so
    // PopupMenu1 can take its place.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });
}

void TFInfoHDR::AddLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        Memo1->appendPlainText(QString::fromUtf8(line));
}

std::vector<std::string> TFInfoHDR::Lines() const {
    std::vector<std::string> lines;
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    // A Qt text document keeps one block even when it is empty. Without this step a cleared memo
    // would count as one blank line and be saved as a lone CR LF.
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
    return lines;
}

void TFInfoHDR::SaveAsClick() {
    const std::optional<std::string> name = SaveDialog1("InfoHDR.txt", Filtr);
    if (!name)
        return;
    std::string text;
    // The memo holds Unicode but the file is written in the ANSI code page. Each line, the last
    // one too, ends in CR LF; an empty memo gives an empty file.
    for (const std::string& line : Lines())
        text += Utf8ToAnsi(line) + "\r\n";
    platform::WriteFileAtomic(*name, text);
}

void TFInfoHDR::Vymazat1Click() {
    Memo1->clear();
}

void NaplnInfoHDR(TFInfoHDR& w, const std::string& heading, const std::string& rule,
                  const std::vector<std::string>& lines) {
    w.AddLines({heading, rule});
    w.AddLines(lines);
}

void ShowInfoHDR(const std::string& heading, const std::string& rule, const std::vector<std::string>& lines) {
    TFInfoHDR w;
    NaplnInfoHDR(w, heading, rule, lines);
    ExecDialog(w);
}

} // namespace tarvo
