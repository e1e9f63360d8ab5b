/*
 * Runs the dialog that pairs texts of a drawing with cells of a library and then writes a drawing
 * with the replacements made. LibCel holds the open library, ActCelI the index of the chosen cell
 * and Rows the texts with their assigned cells; the two lists are views of these. Choosing a cell
 * loads it into LibCel->ActCel, and dropping it on a text records the pair in Rows. The pairs can
 * be saved to and loaded from a pattern file. A library must be open before a drop, a load or OK
 * has any effect.
 */
#include "dgn/tools/qt/ZmenaCel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* CetTitle = "Vzor pro převod TEXT->CELL";
constexpr const char* CetFilter = "Text->Cell (*.cet)|*.cet";

// Converts the ANSI text of cells and rows to UTF-8 for display in the lists.
QString FromAnsi(const std::string& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

// The text list takes a cell dragged from the cell list onto one of its rows.
class TTextList : public QListWidget {
public:
    TTextList(TFZmenaCel& Owner, QWidget* Parent) : QListWidget(Parent), FOwner(Owner) {
        setAcceptDrops(true);
        setDropIndicatorShown(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    // Accepts the drag just while it is over a row, so the blank area below the rows is no target.
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (itemAt(e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // The dragged data is not read: the drop stands for the owner's current cell, which pressing
    // the mouse in the cell list has already selected. The base class is not called, as it would
    // insert the dragged item as a new row.
    void dropEvent(QDropEvent* e) override {
        if (QListWidgetItem* i = itemAt(e->position().toPoint())) {
            // DropCell rebuilds the list and so destroys the item i; the row number is taken
            // before that and i is not used again.
            FOwner.DropCell(row(i));
            e->acceptProposedAction();
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Delete) {
            FOwner.ZrusitZamenu();
            return;
        }
        QListWidget::keyPressEvent(e);
    }

private:
    TFZmenaCel& FOwner;
};

} // namespace

TFZmenaCel::TFZmenaCel(TDgnObj& aDgn, QWidget* Parent) : QDialog(Parent), Dgn(aDgn) {
    setWindowTitle(QString::fromUtf8("Buňky"));
    resize(640, 460);
    auto* top = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    auto* grid = new QGridLayout(page);
    auto* tools = new QToolBar(page);
    TBprehled = tools->addAction(QString::fromUtf8("Přehled textů"));
    TBuloz = tools->addAction(QString::fromUtf8("Ulož vzor"));
    TBnacti = tools->addAction(QString::fromUtf8("Načti vzor"));
    grid->addWidget(tools, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("Vstupní soubor"), page), 1, 0);
    LabVstup = new QLabel(page);
    grid->addWidget(LabVstup, 1, 1, 1, 2);
    auto* labOut = new QLabel(QString::fromUtf8("&Výstupní soubor"), page);
    OutName = new QLineEdit(page);
    labOut->setBuddy(OutName);
    BtnOutName = new QToolButton(page);
    BtnOutName->setText("...");
    grid->addWidget(labOut, 2, 0);
    grid->addWidget(OutName, 2, 1);
    grid->addWidget(BtnOutName, 2, 2);
    auto* labCel = new QLabel(QString::fromUtf8("&Knihovna buněk"), page);
    CelName = new QLineEdit(page);
    labCel->setBuddy(CelName);
    BtnCelName = new QToolButton(page);
    BtnCelName->setText("...");
    grid->addWidget(labCel, 3, 0);
    grid->addWidget(CelName, 3, 1);
    grid->addWidget(BtnCelName, 3, 2);
    auto* lists = new QHBoxLayout;
    ListCell = new QListWidget(page);
    ListCell->setDragEnabled(true);
    // A fixed-width font keeps the columns of the padded list texts aligned.
    ListCell->setFont(QFont("Monospace"));
    TextList = new TTextList(*this, page);
    TextList->setFont(QFont("Monospace"));
    TextList->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActZrusit = new QAction(QString::fromUtf8("Zrušit záměnu"), TextList);
    TextList->addAction(ActZrusit);
    lists->addWidget(ListCell);
    lists->addWidget(TextList, 1);
    grid->addLayout(lists, 4, 0, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("Velikost"), page), 5, 0);
    CelKoef = new QLineEdit("1.000", page);
    grid->addWidget(CelKoef, 5, 1);
    pages->addTab(page, QString::fromUtf8("Text->Cell"));
    top->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnCancel = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    LabVstup->setText(QString::fromStdString(Dgn.fName));
    connect(OutName, &QLineEdit::textChanged, this, &TFZmenaCel::UpdateButtons);
    // Sent when the user leaves the field or presses Enter, not by setText; code that fills the
    // field therefore calls OutNameExit itself. The same holds for CelName and CelNameChange.
    connect(OutName, &QLineEdit::editingFinished, this, [this] { OutNameExit(); });
    connect(CelName, &QLineEdit::editingFinished, this, &TFZmenaCel::CelNameChange);
    connect(BtnOutName, &QToolButton::clicked, this, &TFZmenaCel::ChooseOutName);
    connect(BtnCelName, &QToolButton::clicked, this, &TFZmenaCel::ChooseCelName);
    connect(ListCell, &QListWidget::currentRowChanged, this, &TFZmenaCel::ListCellClick);
    connect(ActZrusit, &QAction::triggered, this, &TFZmenaCel::ZrusitZamenu);
    connect(TBprehled, &QAction::triggered, this, &TFZmenaCel::TBprehledClick);
    connect(TBuloz, &QAction::triggered, this, &TFZmenaCel::TBulozClick);
    connect(TBnacti, &QAction::triggered, this, &TFZmenaCel::TBnactiClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFZmenaCel::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateButtons();
}

// Defined here, where TDgnCells is a complete type, as deleting the object behind LibCel requires.
TFZmenaCel::~TFZmenaCel() = default;

std::string TFZmenaCel::StartFolder() const {
    return platform::ExtractFilePath(Dgn.fName);
}

// Checks merely that an output name and an open library are there; whether the name is usable is
// left to OutNameExit. Saving and loading a pattern both need rows to work with.
void TFZmenaCel::UpdateButtons() {
    BtnOK->setEnabled(!OutName->text().isEmpty() && LibCel != nullptr);
    TBuloz->setEnabled(Rows.Count() > 0);
    TBnacti->setEnabled(Rows.Count() > 0);
}

void TFZmenaCel::ChooseOutName() {
    const auto name = ChooseDgnOut(Dgn.fName, OutName->text().toStdString());
    if (!name)
        return;
    OutName->setText(QString::fromStdString(*name));
    OutNameExit();
}

// Normalises and checks the output name, and returns true when it can be used. "plan" becomes
// "plan.dgn" and is then expanded, so the comparison with the source drawing and the folder test
// see the full name. An empty name returns false without a message.
bool TFZmenaCel::OutNameExit() {
    std::string name = OutName->text().toStdString();
    if (name.empty())
        return false;
    if (platform::ExtractFileExt(name).empty())
        name += ".dgn";
    name = platform::ExpandFileName(name);
    OutName->setText(QString::fromStdString(name));
    std::string error;
    if (SameDgnFile(name, Dgn.fName))
        error = DgnSameName;
    else if (!platform::DirectoryExists(platform::ExtractFileDir(name)))
        error = "Složka '" + platform::ExtractFileDir(name) + "' neexistuje !";
    if (error.empty()) {
        UpdateButtons();
        return true;
    }
    ShellDialogs().ShowMessage(error);
    // Has to come after the setText above, whose textChanged runs UpdateButtons and may enable OK
    // again.
    BtnOK->setEnabled(false);
    OutName->setFocus();
    return false;
}

void TFZmenaCel::ChooseCelName() {
    const auto name = ShellDialogs().OpenFileName(
        {"Vyberte knihovnu buněk", QtFilter("cell|*.cel"), StartFolder(), CelName->text().toStdString(), "cel"});
    if (!name)
        return;
    CelName->setText(QString::fromStdString(*name));
    CelNameChange();
}

// Drops the old library, its list and the chosen cell before trying the new name, so a failure
// leaves no library open and OK disabled. The extension is replaced for the lookup alone: "lib"
// and "lib.txt" both open "lib.cel", while the field keeps its text. An empty name or a file that
// does not exist gives no message.
void TFZmenaCel::CelNameChange() {
    LibCel.reset();
    ListCell->clear();
    // An index from the old library means nothing in the next one; -1 makes DropCell refuse until
    // a cell is chosen again.
    ActCelI = -1;
    const std::string name = CelName->text().toStdString();
    if (!name.empty()) {
        const std::string cel = platform::ChangeFileExt(name, ".cel");
        if (platform::FileExists(cel)) {
            try {
                LibCel = std::make_unique<TDgnCells>(cel);
                std::vector<std::pair<std::string, int32_t>> cells;
                LibCel->ListCell(cells);
                for (const auto& [text, index] : cells) {
                    auto* item = new QListWidgetItem(FromAnsi(text), ListCell);
                    // The item carries the cell's library index, so later code does not have to
                    // assume that list rows and library indexes agree.
                    item->setData(Qt::UserRole, index);
                }
            } catch (const platform::Exception& e) {
                // The library may have opened before the listing failed, so it is closed again
                // here.
                LibCel.reset();
                ShellDialogs().ShowMessage(e.what());
            }
        }
    }
    UpdateButtons();
}

void TFZmenaCel::ListCellClick(int Row) {
    // Also called with -1 when the list is cleared or has no current row.
    if (!LibCel || Row < 0 || Row >= ListCell->count())
        return;
    ActCelI = ListCell->item(Row)->data(Qt::UserRole).toInt();
    // Loads the cell into LibCel->ActCel, from which DropCell later takes the name.
    if (LibCel->GetCel(ActCelI, LibCel->ActCel))
        setWindowTitle(QString::asprintf("%d - %s", ActCelI, LibCel->ActCel.CelInd.Name.Str().c_str()));
}

void TFZmenaCel::DropCell(int Row) {
    if (!LibCel || ActCelI < 0 || Row < 0 || Row >= Rows.Count())
        return;
    // Makes the target row current, so that ShowRows restores the cursor to it after rebuilding
    // the list.
    TextList->setCurrentRow(Row);
    Rows.Assign(Row, LibCel->ActCel.CelInd.Name.Str(), ActCelI);
    ShowRows();
}

// Reached from both the Delete key in the text list and its context menu; it works on the current
// row and does nothing without one.
void TFZmenaCel::ZrusitZamenu() {
    const int row = TextList->currentRow();
    if (row < 0 || row >= Rows.Count())
        return;
    Rows.Unassign(row);
    ShowRows();
}

// Rebuilds the text list from Rows in the same order, so a list row is also an index into Rows.
// The cell name is padded to six characters: "DUB" is followed by four blanks before the key, and
// an empty name leaves seven. The current row is read before clear and limited to the new length.
void TFZmenaCel::ShowRows() {
    const int row = TextList->currentRow();
    TextList->clear();
    for (int32_t i = 0; i < Rows.Count(); ++i)
        TextList->addItem(FromAnsi(platform::Format("%-6s %s", {Rows.Row(i).Cell, Rows.Row(i).Key})));
    TextList->setCurrentRow(std::min(row, TextList->count() - 1));
    UpdateButtons();
}

void TFZmenaCel::TBprehledClick() {
    ListTexts(Dgn, Rows);
    ShowRows();
}

void TFZmenaCel::TBulozClick() {
    const auto name = ShellDialogs().SaveFileName({CetTitle, QtFilter(CetFilter), StartFolder(), {}, "cet"});
    if (!name)
        return;
    try {
        // Names the open library by its own file name; with none open the text of the field is
        // written instead.
        WriteCet(*name, LibCel ? LibCel->FileName() : CelName->text().toStdString(), Rows);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFZmenaCel::TBnactiClick() {
    if (!LibCel) {
        ShellDialogs().ShowMessage("Zadejte knihovnu buněk(cell)!");
        return;
    }
    const auto name = ShellDialogs().OpenFileName({CetTitle, QtFilter(CetFilter), StartFolder(), {}, "cet"});
    if (!name)
        return;
    // The library's cell names as the cell list shows them, each up to its first blank.
    std::vector<std::string> cells(static_cast<size_t>(LibCel->Count()));
    // Places the names by library index: an item "DUB strom" with index 3 sets cells[3] to "DUB".
    // Indexes with no list item keep an empty name.
    for (int i = 0; i < ListCell->count(); ++i) {
        const int index = ListCell->item(i)->data(Qt::UserRole).toInt();
        if (index >= 0 && index < LibCel->Count())
            cells[static_cast<size_t>(index)] = ListCell->item(i)->text().section(' ', 0, 0).toStdString();
    }
    try {
        ReadCet(*name, Rows, cells);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    // Runs after a failed read too, so the list shows whatever Rows holds by then.
    ShowRows();
}

void TFZmenaCel::BtnOKClick() {
    // The name is checked again because typing in the field enables OK without testing the folder
    // or the source name. The check also rewrites the field, so its text is read afterwards.
    if (!LibCel || !OutNameExit())
        return;
    bool ok = false;
    // Accepts a decimal comma: "1,5" gives 1.5. Text that is no number, zero and negative values
    // all fall back to 1 in the call below.
    const double koef = CelKoef->text().replace(',', '.').toDouble(&ok);
    try {
        ZmenaCel(Dgn, OutName->text().toStdString(), Rows, *LibCel, ok && koef > 0 ? koef : 1);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
        // After a failure the dialog stays open with its pairs, so the user can change something
        // and try again.
        return;
    }
    accept();
}

void ShowZmenaCel(TDgnObj* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    TFZmenaCel w(*Dgn, Owner);
    ExecDialog(w);
}

} // namespace tarvo
