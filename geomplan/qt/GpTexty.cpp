/*
 * Lets the user edit a list of text lines and insert ready-made paragraphs into it.
 * UpravTextyVyhlasky opens the editor, whose button opens the table of samples; the row chosen
 * there comes back as a record and is inserted at the caret. Stored texts are in the ANSI code
 * page while the editor works on a UTF-8 copy, so conversion happens on the way in and on the way
 * out. The caller's list changes only when the editor is confirmed.
 */
#include "geomplan/qt/GpTexty.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "foundation/qt/QtLoops.h"      // ExecDialog
#include "shell/ShellDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// The accept slot is virtual, so OK reaches the dialog's own override where it has one, as the
// editor does to write its lines back.
QDialogButtonBox* TlacitkaTextu(QDialog* d) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}
} // namespace

TFGpParagraf::TFGpParagraf(QWidget* parent) : QDialog(parent) {
    setObjectName("FGpParagraf");
    setWindowTitle("GP -paragrafy");
    auto* layout = new QVBoxLayout(this);
    LstH = new QTableWidget(this);
    LstH->setObjectName("LstH");
    LstH->setColumnCount(3);
    LstH->setHorizontalHeaderLabels({"N", "   $", "Text"});
    LstH->verticalHeader()->hide();
    LstH->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstH->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(LstH, 1);
    layout->addWidget(TlacitkaTextu(this));
    resize(640, 400);
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    const TGpTextyObj* t = GpTexty();
    if (!t || t->ParagTxtA.empty())
        return;
    // The first paragraph is the result from the start, so OK without touching the table still
    // yields a text.
    GpParagTxt = t->ParagTxtA.front();
    LstH->setRowCount(int(t->ParagTxtA.size()));
    for (int r = 0; r < LstH->rowCount(); ++r) {
        // Table row and index in ParagTxtA are the same number, which Vyber relies on; only the
        // first column counts from 1, so row 0 shows 1.
        const TGpParagTxt& p = t->ParagTxtA[size_t(r)];
        const QString text = QString::fromStdString(AnsiToUtf8(p.Txt.Str()));
        LstH->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        LstH->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(AnsiToUtf8(p.Par.Str()))));
        auto* cell = new QTableWidgetItem(text);
        cell->setToolTip(text); // the text cell's hint is the whole text
        LstH->setItem(r, 2, cell);
    }
    connect(LstH, &QTableWidget::currentCellChanged, this, [this](int row) { Vyber(row); });
}

// A row of -1, sent when no cell is current, leaves the last choice in place.
void TFGpParagraf::Vyber(int row) {
    const TGpTextyObj* t = GpTexty();
    if (t && row >= 0 && size_t(row) < t->ParagTxtA.size())
        GpParagTxt = t->ParagTxtA[size_t(row)];
}

// Without texts the dialog is not opened and the caller gets the same answer as for Cancel. The
// message is the stored error when the text object exists, and the fixed one when there is no
// object.
int TFGpParagraf::Spust() {
    const TGpTextyObj* t = GpTexty();
    if (!t || t->ParagTxtA.empty()) {
        Message(t ? t->ErrTx : std::string("GpVyhl.txt soubor nenalezen !"));
        return QDialog::Rejected;
    }
    return ExecDialog(*this);
}

// The list is held by reference: it must outlive the dialog, and accept overwrites it.
TFGpTxtVyhl::TFGpTxtVyhl(std::vector<std::string>& ATxt, QWidget* parent) : QDialog(parent), FTxt(ATxt) {
    setObjectName("FGpTxtVyhl");
    setWindowTitle(QString::fromUtf8("Texty z § vyhlášky"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const std::string& l : FTxt)
        lines << QString::fromStdString(l);
    Memo1->setPlainText(lines.join('\n'));
    layout->addWidget(Memo1, 1);
    auto* bar = new QHBoxLayout;
    BtnVzory = new QPushButton(QString::fromUtf8("Vzory textů"), this);
    BtnVzory->setObjectName("BtnVzory");
    bar->addWidget(BtnVzory);
    bar->addStretch(1);
    bar->addWidget(TlacitkaTextu(this));
    layout->addLayout(bar);
    connect(BtnVzory, &QPushButton::clicked, this, [this] { VzoryTextu(); });
    resize(640, 360);
}

void TFGpTxtVyhl::VzoryTextu() {
    TFGpParagraf p(this);
    p.move(pos() + QPoint(20, 20));
    if (p.Spust() != QDialog::Accepted)
        return;
    // The sample goes in as a line of its own above the caret's line, wherever in that line the
    // caret stands: with lines A and B and the caret inside B, the result is A, sample, B.
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText(QString::fromStdString(AnsiToUtf8(p.GpParagTxt.Txt.Str())) + "\n");
}

void TFGpTxtVyhl::accept() {
    FTxt.clear();
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        FTxt.push_back(b.text().toStdString());
    // Only one empty line is dropped: "a" followed by two line breaks gives "a", "", "" and is
    // stored as "a", "". An empty editor still has one empty block, so it yields an empty list.
    if (!FTxt.empty() && FTxt.back().empty()) // the end of the last line
        FTxt.pop_back();
    QDialog::accept();
}

// The dialog writes into the copy u8, so Cancel returns before the caller's list is touched. True
// means confirmed, even if nothing was changed, and the list may then have a different length or
// be empty.
bool UpravTextyVyhlasky(std::vector<std::string>& texty, QWidget* parent) {
    std::vector<std::string> u8;
    for (const std::string& t : texty)
        u8.push_back(AnsiToUtf8(t));
    TFGpTxtVyhl w(u8, parent);
    if (ExecDialog(w) != QDialog::Accepted)
        return false;
    texty.clear();
    for (const std::string& t : u8)
        texty.push_back(Utf8ToAnsi(t));
    return true;
}

} // namespace tarvo
