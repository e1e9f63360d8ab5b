// Tab 1 "  LV" of the cadastral window: the ownership sheets of the work database and the extract of the
// chosen one in a text editor with the extract's character styles.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/EnHledAdo_Hledani.h"
#include "cadastre/window/VypisLV.h"
#include "foundation/qt/DataSetModel.h"
#include "printing/qt/FrRichEd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace tarvo {

namespace {

// The character format of a style of the extract.
QTextCharFormat StyleFormat(TLvStyle style) {
    QTextCharFormat f;
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(style == TLvStyle::Title ? 10 : 8);
    font.setBold(style == TLvStyle::Title || style == TLvStyle::Bold);
    font.setItalic(style == TLvStyle::Section || style == TLvStyle::ColumnHead || style == TLvStyle::Separator);
    f.setFont(font);
    if (style == TLvStyle::ColumnHead)
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    // Qt's text has no double underline: the separator's line is drawn dashed.
    if (style == TLvStyle::Separator)
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
    return f;
}

} // namespace

void TFEnHledAdo::BuildLVPage(QWidget* tab) {
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    edLV = new QLineEdit(tab);
    edLV->setObjectName("edLV");
    edLV->setMaxLength(5);
    edLV->setValidator(new QIntValidator(1, 99999, edLV));
    edLV->setMaximumWidth(60);
    NajedlV = new QPushButton("LV", tab);
    NajedlV->setObjectName("NajedlV");
    find->addWidget(edLV);
    find->addWidget(NajedlV);
    left->addLayout(find);
    DBGrid2 = new QTableView(tab);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->setDefaultSectionSize(20);
    DBGrid2->setMaximumWidth(90);
    TelModel = new TDataSetModel(DBGrid2);
    DBGrid2->setModel(TelModel);
    left->addWidget(DBGrid2, 1);
    layout->addLayout(left);
    FrEd = new TFrRichEdit(tab);
    FrEd->setObjectName("FrEd");
    FrEd->FrameInit(200);
    // The extract prints 5 mm from the sheet's top and left edges, in its own size.
    FrEd->Action("FilePageLook1")->setVisible(true);
    FrEd->FVzhledStr.JeVzhled = true;
    FrEd->FVzhledStr.OH = FrEd->FVzhledStr.OL = 5;
    // On the widget, not only the document: the editor hands its font to the document on every font
    // change, and a new text starts in it.
    QFont font = FrEd->Editor->font();
    font.setPointSize(8);
    FrEd->Editor->setFont(font);
    FrEd->SelectionChange();
    FrEd->EditDelete1->setShortcut({}); // Del is the frame's while the tab is shown
    layout->addWidget(FrEd, 1);
    connect(DBGrid2, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!FDm1 || !FDm1->TTEL.Active() || !index.isValid())
            return;
        FDm1->TTEL.MoveTo(index.row());
        VypisLV();
    });
    connect(NajedlV, &QPushButton::clicked, this, [this] { NajedLV(); });
    connect(edLV, &QLineEdit::returnPressed, this, [this] { NajedLV(); });
    connect(edLV, &QLineEdit::editingFinished, this, [this] {
        if (!NajedlV->hasFocus())
            NajedLV();
    });
}

void TFEnHledAdo::NajedLV() {
    bool ok = false;
    const int32_t typed = edLV->text().toInt(&ok);
    if (!ok || typed < 1 || !FDm1 || !FDm1->TTEL.Active())
        return;
    const int32_t sheet = NajdiLV(*FDm1, typed);
    if (sheet < 0)
        return;
    platform::TDbTable& tel = FDm1->TTEL;
    for (int32_t r = 0; r < tel.RecordCount(); ++r) {
        tel.MoveTo(r);
        if (tel.Fld("CISLO_TEL").AsInteger() == sheet &&
            (FDm1->KATUZE_KOD.empty() || tel.Fld("KATUZE_KOD").AsString() == FDm1->KATUZE_KOD)) {
            DBGrid2->setCurrentIndex(TelModel->index(r, 0));
            VypisLV();
            return;
        }
    }
}

void TFEnHledAdo::VypisLV() {
    FrEd->ReplaceWholeText([this] { FrEd->Editor->clear(); });
    if (!FDm1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<TLvLine> lines;
    try {
        TVypisLV v(*FDm1);
        lines = v.Vypis();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        if (FHost.Message)
            FHost.Message(e.what());
        return;
    }
    DBGrid2->setEnabled(false);
    ShowExtract(lines);
    DBGrid2->setEnabled(true);
    DBGrid2->setFocus();
    QApplication::restoreOverrideCursor();
}

void TFEnHledAdo::ShowExtract(const std::vector<TLvLine>& lines) {
    TRichEditor& editor = *FrEd->Editor;
    editor.setUpdatesEnabled(false);
    FrEd->OldArt = editor.currentCharFormat(); // the caret's attributes stay the user's
    QTextCursor c(editor.document());
    QTextBlockFormat block;
    block.setLineHeight(12, QTextBlockFormat::MinimumHeight);
    bool first = true;
    for (const TLvLine& line : lines) {
        if (!first)
            c.insertBlock(block);
        else
            c.setBlockFormat(block);
        first = false;
        for (const TLvRun& run : line.Runs)
            c.insertText(QString::fromStdString(run.Text), StyleFormat(run.Style));
    }
    c.movePosition(QTextCursor::Start);
    editor.setTextCursor(c);
    editor.setCurrentCharFormat(FrEd->OldArt);
    editor.document()->setModified(false);
    editor.setUpdatesEnabled(true);
}

} // namespace tarvo
